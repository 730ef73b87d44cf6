// The open texts of zuv_manor that another side spells alike (code and the
// data the content builder writes): Runtime/Literals/README.md says how they
// are kept. Included by zuv_manor's files and by those that use its texts: a
// new text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// The main city's two bundles: the city scene's and its interface's.
inline constexpr const char* kManorBundleBasic = "manor";
inline constexpr const char* kManorBundleUI = "manorui";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvManorLiterals[] = {
    {"kManorBundleBasic", kManorBundleBasic, "main city: bundle name; a common word", false},
    {"kManorBundleUI", kManorBundleUI, "main city: bundle name", true},
};
}  // namespace LudraLiterals
