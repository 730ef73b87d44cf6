// The open texts of zuv_main_text that another side spells alike (code and
// the content builder's properties): Runtime/Literals/README.md says how they
// are kept. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- Rich text: the pieces of the tunable-text keys a display text is
// --- looked up under (an activity's or card's name, a card's award number,
// --- an action's or guild-war result's description, a campaign type's
// --- name) and the value path of an arena award record.
inline constexpr const char* kTextNameSuffix = "_NAME";
inline constexpr const char* kTextCardPrefix = "TEXT_CARD_";
inline constexpr const char* kTextAwardNumSuffix = "_AWARD_NUM";
inline constexpr const char* kTextDescPrefix = "TEXT_DESC_";
inline constexpr const char* kTextDescSuffix = "_DESC";
inline constexpr const char* kTextCampaignTypePrefix = "TEXT_CAMPAIGN_";
inline constexpr const char* kTextColosseoAwardPath = "awardList|rank";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvMainTextLiterals[] = {
    {"kTextNameSuffix", kTextNameSuffix, "rich text: properties key piece; too short to scan", false},
    {"kTextCardPrefix", kTextCardPrefix, "rich text: properties key piece", true},
    {"kTextAwardNumSuffix", kTextAwardNumSuffix, "rich text: properties key piece", true},
    {"kTextDescPrefix", kTextDescPrefix, "rich text: properties key piece", true},
    {"kTextDescSuffix", kTextDescSuffix, "rich text: properties key piece; too short to scan", false},
    {"kTextCampaignTypePrefix", kTextCampaignTypePrefix, "rich text: properties key piece", true},
    {"kTextColosseoAwardPath", kTextColosseoAwardPath, "rich text: value path", true},
};
}  // namespace LudraLiterals
