// The open texts of zuv_treasurebox_ui that another side spells alike (code
// and the data the content builder writes): Runtime/Literals/README.md says
// how they are kept. Included by zuv_treasurebox_ui's files and by those
// that use its texts: a new text here rebuilds only them. Keep it free of
// includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The box screens' sprite names: the box's background, picture and
// --- information sprites (prefix and the kind's lower-case name), the
// --- diamond price's and the alternative information sprite, the award
// --- screen's closed and open boxes and the award frames (prefix and the
// --- quality's lower-case name, or the default suffix).
inline constexpr const char* kTreasureBoxBgPrefix = "treasure_bg_";
inline constexpr const char* kTreasureBoxIconPrefix = "treasure_box_";
inline constexpr const char* kTreasureBoxInfoPrefix = "treasure_info_";
inline constexpr const char* kTreasureBoxDiamondSprite = "treasure_cost_diamond";
inline constexpr const char* kTreasureBoxInfoAltSprite = "treasure_info_sure";
inline constexpr const char* kTreasureAwardBoxPrefix = "treasure_closed_";
inline constexpr const char* kTreasureAwardOpenBoxPrefix = "treasure_open_";
inline constexpr const char* kTreasureAwardFramePrefix = "treasure_frame_";
inline constexpr const char* kTreasureAwardDefaultFrame = "plain";

// --- The box screens' texts: the ten-diamond question and the diamond
// --- box's line under the awards.
inline constexpr const char* kTreasureBoxTenConfirm = "Draw ten times for {0}?";
inline constexpr const char* kTreasureAwardNeedLead = "A fighter at the latest in ";
inline constexpr const char* kTreasureAwardNeedTail = " more draws";
inline constexpr const char* kTreasureAwardNextIsSure = "The next draw brings a fighter";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvTreasureboxUiLiterals[] = {
    {"kTreasureBoxBgPrefix", kTreasureBoxBgPrefix, "box screens: sprite name prefix", true},
    {"kTreasureBoxIconPrefix", kTreasureBoxIconPrefix, "box screens: sprite name prefix", true},
    {"kTreasureBoxInfoPrefix", kTreasureBoxInfoPrefix, "box screens: sprite name prefix", true},
    {"kTreasureBoxDiamondSprite", kTreasureBoxDiamondSprite, "box screens: sprite name", true},
    {"kTreasureBoxInfoAltSprite", kTreasureBoxInfoAltSprite, "box screens: sprite name", true},
    {"kTreasureAwardBoxPrefix", kTreasureAwardBoxPrefix, "box screens: sprite name prefix", true},
    {"kTreasureAwardOpenBoxPrefix", kTreasureAwardOpenBoxPrefix, "box screens: sprite name prefix", true},
    {"kTreasureAwardFramePrefix", kTreasureAwardFramePrefix, "box screens: sprite name prefix", true},
    {"kTreasureAwardDefaultFrame", kTreasureAwardDefaultFrame, "box screens: sprite name suffix; a common word", false},
    {"kTreasureBoxTenConfirm", kTreasureBoxTenConfirm, "box screens: question", true},
    {"kTreasureAwardNeedLead", kTreasureAwardNeedLead, "box screens: text", true},
    {"kTreasureAwardNeedTail", kTreasureAwardNeedTail, "box screens: text", true},
    {"kTreasureAwardNextIsSure", kTreasureAwardNextIsSure, "box screens: text", true},
};
}  // namespace LudraLiterals
