// The open texts of zuv_package_screens that another side spells alike (code
// and the data the content builder writes): Runtime/Literals/README.md says
// how they are kept. Included by zuv_package_screens's files and by those
// that use its texts: a new text here rebuilds only them. Keep it free of
// includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The inventory screens' captions: the held count's prefix and suffix,
// --- the separator of a chosen or needed count, the price and cost
// --- captions, the sale pane's captions and its count before anything is
// --- chosen, and the compose box's success tip.
inline constexpr const char* kPackageHeldPrefix = "Held: ";
inline constexpr const char* kPackageHeldSuffix = " pcs";
inline constexpr const char* kPackageCountSeparator = "/ ";
inline constexpr const char* kPackagePriceCaption = "Sells for each";
inline constexpr const char* kPackageChipCostCaption = "Chips for the next: ";
inline constexpr const char* kPackageGoldCostCaption = "Coins needed";
inline constexpr const char* kPackageSaleCountCaption = "Goods chosen: ";
inline constexpr const char* kPackageSaleTotalCaption = "Total price";
inline constexpr const char* kPackageSaleNothingYet = "0";
inline constexpr const char* kPackageOnePriceCaption = "Price each";
inline constexpr const char* kPackageBoxTotalCaption = "Price of the chosen";
inline constexpr const char* kPackageComposedTip = "Composed";

// --- The details view: the section title sprites' prefix (before the
// --- section's kind), the fighter portraits' background and grade sprites'
// --- prefix, the text joining a material's name and count, and the tip of a
// --- level not open.
inline constexpr const char* kPackageDetailsTitlePrefix = "details_title_";
inline constexpr const char* kPackageDetailsFighterPrefix = "details_fighter_";
inline constexpr const char* kPackageDetailsCostJoin = " x";
inline constexpr const char* kPackageDetailsLevelClosedTip = "This level is not open yet";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvPackageScreensLiterals[] = {
    {"kPackageHeldPrefix", kPackageHeldPrefix, "inventory screens: text; a common word", false},
    {"kPackageHeldSuffix", kPackageHeldSuffix, "inventory screens: text; a common word", false},
    {"kPackageCountSeparator", kPackageCountSeparator, "inventory screens: separator; a common character", false},
    {"kPackagePriceCaption", kPackagePriceCaption, "inventory screens: caption; common words", false},
    {"kPackageChipCostCaption", kPackageChipCostCaption, "inventory screens: caption", true},
    {"kPackageGoldCostCaption", kPackageGoldCostCaption, "inventory screens: caption; common words", false},
    {"kPackageSaleCountCaption", kPackageSaleCountCaption, "inventory screens: caption", true},
    {"kPackageSaleTotalCaption", kPackageSaleTotalCaption, "inventory screens: caption; common words", false},
    {"kPackageSaleNothingYet", kPackageSaleNothingYet, "inventory screens: count; a common digit", false},
    {"kPackageOnePriceCaption", kPackageOnePriceCaption, "inventory screens: caption; common words", false},
    {"kPackageBoxTotalCaption", kPackageBoxTotalCaption, "inventory screens: caption", true},
    {"kPackageComposedTip", kPackageComposedTip, "inventory screens: tip; a common word", false},
    {"kPackageDetailsTitlePrefix", kPackageDetailsTitlePrefix, "inventory screens: sprite prefix", true},
    {"kPackageDetailsFighterPrefix", kPackageDetailsFighterPrefix, "inventory screens: sprite prefix", true},
    {"kPackageDetailsCostJoin", kPackageDetailsCostJoin, "inventory screens: joining text; a common word", false},
    {"kPackageDetailsLevelClosedTip", kPackageDetailsLevelClosedTip, "inventory screens: tip", true},
};
}  // namespace LudraLiterals
