// The open texts of zuv_main_ui that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_main_ui's files and by those that use its texts: a new text
// here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The main module's shared views: each one's prefab name, or for the box
// --- containers the name of its object in the scene, in registration order.
inline constexpr const char* kSharedViewRootNames[10] = {
    "GuideView",       "GuideMaskView",       "GuideAnimeView",   "WaitLoadingView", "MessageBoxContainer",
    "PopBoxContainer", "ConfirmBoxContainer", "ReconnectingView", "ReconnectView",   "UnlockSkillTipsView",
};

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvMainUiLiterals[] = {
    {"kSharedViewRootGuideView", kSharedViewRootNames[0], "main module: shared view root", true},
    {"kSharedViewRootGuideMaskView", kSharedViewRootNames[1], "main module: shared view root", true},
    {"kSharedViewRootGuideAnimeView", kSharedViewRootNames[2], "main module: shared view root", true},
    {"kSharedViewRootWaitLoadingView", kSharedViewRootNames[3], "main module: shared view root", true},
    {"kSharedViewRootMessageBoxContainer", kSharedViewRootNames[4], "main module: shared view root", true},
    {"kSharedViewRootPopBoxContainer", kSharedViewRootNames[5], "main module: shared view root", true},
    {"kSharedViewRootConfirmBoxContainer", kSharedViewRootNames[6], "main module: shared view root", true},
    {"kSharedViewRootReconnectingView", kSharedViewRootNames[7], "main module: shared view root", true},
    {"kSharedViewRootReconnectView", kSharedViewRootNames[8], "main module: shared view root", true},
    {"kSharedViewRootUnlockSkillTipsView", kSharedViewRootNames[9], "main module: shared view root", true},
};
}  // namespace LudraLiterals
