// Regular expressions over ICU (possessive quantifiers such as "{6,16}+"
// are the validators' own and std::regex refuses them). Patterns are
// compiled once and kept; a pattern ICU refuses matches nothing.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarnwel
{
inline constexpr std::string_view kEmailPattern = "[a-zA-Z0-9_\\-\\.\\+]+@\\w+([-.]\\w+)*\\.\\w+([-.]\\w+)*";

// Whether the pattern matches the whole text (UTF-8).
bool MatchesWhole(std::string_view text, std::string_view pattern, bool caseInsensitive = false);
// How many matches the pattern finds in the text.
size_t CountMatches(std::string_view text, std::string_view pattern, bool caseInsensitive = false);
}  // namespace tarnwel
