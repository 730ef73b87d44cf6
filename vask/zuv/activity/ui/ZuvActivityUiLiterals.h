// The open texts of zuv_activity_ui that another side spells alike (code and
// the data the content builder writes): Runtime/Literals/README.md says how
// they are kept. Included by zuv_activity_ui's files and by those that use
// its texts: a new text here rebuilds only them. Keep it free of includes but
// Literal.h and the literals it builds on.
#pragma once

#include "Runtime/Literals/Literal.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace LudraLiterals
{
// --- The sign-in calendar: the two pop-up prefabs of the activity bundle
// --- (the claim box, the rules), the VIP badge's sprite prefix (the level
// --- follows), the count line (the count between) and the tip of a cell
// --- not claimable (the count needed follows).
inline constexpr const char* kSignAwardPrefab = "SignAwardBox";
inline constexpr const char* kSignDescPrefab = "SignDescBox";
inline constexpr const char* kSignVipBadgePrefix = "sign_vip_";
inline constexpr const char* kSignCountText[2] = {"Signed in ", " times this month"};
inline constexpr const char* kSignTipText = "Claimable after sign-in ";
// The claim box's name line (the award's name and count after each), its
// doubled mark and closing text, and its condition line: doubled at the
// player's VIP level, or the VIP level that doubles it.
inline constexpr const char* kSignAwardName[2] = {"Claim ", " x "};
inline constexpr const char* kSignAwardDoubled = " (doubled)";
inline constexpr const char* kSignAwardClosing = " now";
// The VIP caption is the condition's first part.
inline constexpr const char* kSignVipDoubled = ": rewards doubled";
inline constexpr const char* kSignVipCondition[2] = {"VIP ", " and above: rewards doubled"};
inline constexpr const char* kSignRules = "Sign in once a day. Each sign-in brings the next reward of the calendar.";

// --- The opening gift's row: its title around the sign-ins needed.
inline constexpr const char* kOpenGiftTitle[2] = {"Sign in on ", " days"};

// --- The mission activities and the switch tab: the time line's caption,
// --- the month and day marks of a date, the range between two dates, the
// --- key prefix of the game properties that show a mission type's
// --- progress, the switch's description caption, its value's placeholder
// --- and the tip of a level below the link's.
inline constexpr const char* kActivityTimeCaption = "Time: ";
// (The month's mark is the slash of the guild's counts.)
inline constexpr const char* kActivityDayMark = " ";
inline constexpr const char* kActivityDateRange = " until ";
inline constexpr const char* kMissionConditionKeyPrefix = "activity_condition_";
inline constexpr const char* kSwitchIntroCaption = "Offer: ";
inline constexpr const char* kSwitchValuePlaceholder = "{0}";
inline constexpr const char* kSwitchLevelTip = " level needed";

// --- The growth funds: the sprite prefixes of the VIP digits (a digit
// --- follows) and of a row's quality background (the quality's lower-case
// --- name follows); the purchase count line (the count between); the buy
// --- line (the VIP level between its caption and the rest); the award
// --- summary (claimed, then still to claim); the VIP question (the level
// --- needed between) and its button; the price question ({0} the amount,
// --- {1} the currency); the purchase tip; the welfare count ({0} the
// --- buyers).
inline constexpr const char* kFundVipDigitPrefix = "fund_vip_";
inline constexpr const char* kFundQualityPrefix = "fund_quality_";
inline constexpr const char* kFundBuyNumText[2] = {"Bought ", " times so far"};
// (The buy line's VIP caption is the sign-in's.)
inline constexpr const char* kFundBuyInfo = " and above can buy the growth fund";
inline constexpr const char* kFundAwardSummary[3] = {"Claimed ", " diamonds, ", " diamonds still to come"};
inline constexpr const char* kFundVipQuestion[2] = {"The growth fund needs VIP ", ". Charge now?"};
inline constexpr const char* kFundChargeCaption = "Charge now";
inline constexpr const char* kFundPriceQuestion = "Buy the growth fund for {0} {1}?";
inline constexpr const char* kFundBoughtTip = "The growth fund is yours";
inline constexpr const char* kWelfareBuyNumText = "{0} players have bought the growth fund";

// Between a count and its most, and a month and its day: the toolkit's
// path separator.
inline constexpr const char* kActivityCountSeparator = kWidgetFileSeparator;

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvActivityUiLiterals[] = {
    {"kSignAwardPrefab", kSignAwardPrefab, "sign-in: prefab name", true},
    {"kSignDescPrefab", kSignDescPrefab, "sign-in: prefab name", true},
    {"kSignVipBadgePrefix", kSignVipBadgePrefix, "sign-in: sprite name prefix", true},
    {"kSignCountText0", kSignCountText[0], "sign-in: count line", true},
    {"kSignCountText1", kSignCountText[1], "sign-in: count line", true},
    {"kSignTipText", kSignTipText, "sign-in: cell tip", true},
    {"kSignAwardName0", kSignAwardName[0], "sign-in: claim box name line", true},
    {"kSignAwardName1", kSignAwardName[1], "sign-in: claim box count mark; too short to scan", false},
    {"kSignAwardDoubled", kSignAwardDoubled, "sign-in: claim box doubled mark", true},
    {"kSignAwardClosing", kSignAwardClosing, "sign-in: claim box closing; a common word", false},
    {"kSignVipDoubled", kSignVipDoubled, "sign-in: claim box condition line", true},
    {"kSignVipCondition0", kSignVipCondition[0], "sign-in: VIP caption; a common word", false},
    {"kSignVipCondition1", kSignVipCondition[1], "sign-in: claim box condition line", true},
    {"kSignRules", kSignRules, "sign-in: rules text", true},
    {"kOpenGiftTitle0", kOpenGiftTitle[0], "opening gift: row title", true},
    {"kOpenGiftTitle1", kOpenGiftTitle[1], "opening gift: row title", true},
    {"kActivityTimeCaption", kActivityTimeCaption, "activities: time caption", true},
    {"kActivityDateRange", kActivityDateRange, "activities: date range; a common word", false},
    {"kMissionConditionKeyPrefix", kMissionConditionKeyPrefix, "activities: property key prefix", true},
    {"kSwitchIntroCaption", kSwitchIntroCaption, "activity switches: description caption", true},
    {"kSwitchValuePlaceholder", kSwitchValuePlaceholder, "activity switches: placeholder; a format's first slot",
     false},
    {"kSwitchLevelTip", kSwitchLevelTip, "activity switches: level tip", true},
    {"kFundVipDigitPrefix", kFundVipDigitPrefix, "growth funds: sprite name prefix", true},
    {"kFundQualityPrefix", kFundQualityPrefix, "growth funds: sprite name prefix", true},
    {"kFundBuyNumText0", kFundBuyNumText[0], "growth funds: purchase count; a common word", false},
    {"kFundBuyNumText1", kFundBuyNumText[1], "growth funds: purchase count", true},
    {"kFundBuyInfo", kFundBuyInfo, "growth funds: buy line", true},
    {"kFundAwardSummary0", kFundAwardSummary[0], "growth funds: award summary; a common word", false},
    {"kFundAwardSummary1", kFundAwardSummary[1], "growth funds: award summary", true},
    {"kFundAwardSummary2", kFundAwardSummary[2], "growth funds: award summary", true},
    {"kFundVipQuestion0", kFundVipQuestion[0], "growth funds: VIP question", true},
    {"kFundVipQuestion1", kFundVipQuestion[1], "growth funds: VIP question", true},
    {"kFundChargeCaption", kFundChargeCaption, "growth funds: button caption", true},
    {"kFundPriceQuestion", kFundPriceQuestion, "growth funds: price question", true},
    {"kFundBoughtTip", kFundBoughtTip, "growth funds: purchase tip", true},
    {"kWelfareBuyNumText", kWelfareBuyNumText, "welfare fund: purchase count", true},
};
}  // namespace LudraLiterals
