// The open texts of zuv_trial_ui that another side spells alike (code and
// the data the content builder writes): Runtime/Literals/README.md says how
// they are kept. Included by zuv_trial_ui's files and by those that use its
// texts: a new text here rebuilds only them. Keep it free of includes but
// Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The trial screens' sprites: the title's prefix (the family's number
// --- follows) and the trial picture's (the trial's item id follows; the
// --- fight button's is the totem items' prefix).
inline constexpr const char* kTrialTitlePrefix = "trial_title_";
inline constexpr const char* kTrialPicturePrefix = "trial_picture_";

// --- The trial screens' texts: the cost and challenges captions (the
// --- challenges left and allowed are parted as the player's box counts
// --- are), the preview's caption.
inline constexpr const char* kTrialCostCaption = "Energy: ";
inline constexpr const char* kTrialChallengesCaption = "Challenges: ";
inline constexpr const char* kTrialPreviewCaption = "Awards of this grade";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvTrialUiLiterals[] = {
    {"kTrialTitlePrefix", kTrialTitlePrefix, "trial screens: sprite name prefix", true},
    {"kTrialPicturePrefix", kTrialPicturePrefix, "trial screens: sprite name prefix", true},
    {"kTrialCostCaption", kTrialCostCaption, "trial screens: caption", true},
    {"kTrialChallengesCaption", kTrialChallengesCaption, "trial screens: caption", true},
    {"kTrialPreviewCaption", kTrialPreviewCaption, "trial screens: caption", true},
};
}  // namespace LudraLiterals
