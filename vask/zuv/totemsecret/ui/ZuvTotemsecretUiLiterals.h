// The open texts of zuv_totemsecret_ui that another side spells alike (code
// and the data the content builder writes): Runtime/Literals/README.md says
// how they are kept. Included by zuv_totemsecret_ui's files and by those
// that use its texts: a new text here rebuilds only them. Keep it free of
// includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The totem screen's texts: the attempts left, the tip without one, the
// --- give-up and purchase questions (the price, the purchases made and
// --- allowed), the note of a totem blocked by another's open challenge,
// --- and the level a totem opens at (the destroyed share's number format
// --- is the module's, its suffix the fighter screens' per-cent sign).
inline constexpr const char* kTotemAttemptsFormat = "Attempts left: {0}";
inline constexpr const char* kTotemNoAttemptsTip = "No attempts left today";
inline constexpr const char* kTotemGiveUpQuestion = "Give up the open challenge? Its progress is lost.";
inline constexpr const char* kTotemBuyFormat = "Buy one attempt for {0}? Bought {1} of {2} today.";
inline constexpr const char* kTotemChallengingNote = "Another totem's challenge is open";
inline constexpr const char* kTotemOpenLevelFormat = "Opens at level {0}";

// --- The totem screen's pop-up: the rule pop-up's prefab, title and text.
inline constexpr const char* kTotemRulePrefab = "totemsecret_rule";
inline constexpr const char* kTotemRuleTitle = "Totem challenge";
inline constexpr const char* kTotemRuleText =
    "Each attempt fights a totem's guards. What they lose stays lost until the challenge ends; "
    "one totem's challenge is open at a time.";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvTotemsecretUiLiterals[] = {
    {"kTotemAttemptsFormat", kTotemAttemptsFormat, "totem screens: text", true},
    {"kTotemNoAttemptsTip", kTotemNoAttemptsTip, "totem screens: tip", true},
    {"kTotemGiveUpQuestion", kTotemGiveUpQuestion, "totem screens: question", true},
    {"kTotemBuyFormat", kTotemBuyFormat, "totem screens: question", true},
    {"kTotemChallengingNote", kTotemChallengingNote, "totem screens: text", true},
    {"kTotemOpenLevelFormat", kTotemOpenLevelFormat, "totem screens: text", true},
    {"kTotemRulePrefab", kTotemRulePrefab, "totem screens: prefab name", true},
    {"kTotemRuleTitle", kTotemRuleTitle, "totem screens: title", true},
    {"kTotemRuleText", kTotemRuleText, "totem screens: text", true},
};
}  // namespace LudraLiterals
