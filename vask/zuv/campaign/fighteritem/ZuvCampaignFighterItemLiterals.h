// The open texts of zuv_campaign_fighter_item that another side spells alike
// (code and the data the content builder writes): Runtime/Literals/README.md
// says how they are kept. Included by zuv_campaign_fighter_item's files and
// by those that use its texts: a new text here rebuilds only them. Keep it
// free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- A lineup's fighter item: the frame of an empty position (the graded
// --- frames and step marks are the fighter items' "fighteritem_" ones).
inline constexpr const char* kCampaignFighterEmptyFrame = "fighteritem_empty";

// The sprite prefix of a fighter item's quality frame.
inline constexpr const char* kFighterItemFramePrefix = "fighteritem_";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvCampaignFighterItemLiterals[] = {
    {"kCampaignFighterEmptyFrame", kCampaignFighterEmptyFrame, "lineup fighter item: empty frame sprite", true},
    {"kFighterItemFramePrefix", kFighterItemFramePrefix, "fighter screens: text", true},
};
}  // namespace LudraLiterals
