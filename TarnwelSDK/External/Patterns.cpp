/*
 * Answers whole-text matches and match counts with ICU regular expressions. Both functions take
 * the compiled pattern from one process-wide cache, convert the UTF-8 text to ICU's UTF-16 string
 * and run a matcher made for that call. A pattern that does not compile gives false or 0.
 */
#include "TarnwelSDK/External/Patterns.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace tarnwel
{
namespace
{
// A compiled pattern is immutable; each use makes its own matcher, so the
// cache serves every thread.
const icu::RegexPattern* Compiled(std::string_view pattern, bool caseInsensitive)
{
    static std::mutex lock;
    static std::map<std::pair<std::string, bool>, std::unique_ptr<icu::RegexPattern>> cache;
    // Held through lookup, compilation and insertion, so threads asking for the same new pattern
    // compile it once.
    std::lock_guard<std::mutex> hold(lock);
    auto key = std::make_pair(std::string(pattern), caseInsensitive);
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    icu::UnicodeString source = icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size())));
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(source, caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0, parseError, status));
    if (U_FAILURE(status))
        compiled.reset();
    // A refused pattern is stored as null, so later calls find it and do not compile it again.
    // Entries are never erased, which keeps the returned pointer valid after the lock is released.
    return (cache[key] = std::move(compiled)).get();
}

icu::UnicodeString Unicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}
}  // namespace

bool MatchesWhole(std::string_view text, std::string_view pattern, bool caseInsensitive)
{
    const icu::RegexPattern* compiled = Compiled(pattern, caseInsensitive);
    if (compiled == nullptr)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    // The matcher refers to this string without copying it, so the string must be a named local
    // that outlives the matcher.
    icu::UnicodeString input = Unicode(text);
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(input, status));
    if (U_FAILURE(status))
        return false;
    bool whole = matcher->matches(status);
    return U_SUCCESS(status) && whole;
}

size_t CountMatches(std::string_view text, std::string_view pattern, bool caseInsensitive)
{
    const icu::RegexPattern* compiled = Compiled(pattern, caseInsensitive);
    if (compiled == nullptr)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString input = Unicode(text);
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(input, status));
    if (U_FAILURE(status))
        return 0;
    size_t count = 0;
    // Matches do not overlap: "aa" is found once in "aaa".
    while (matcher->find(status) && U_SUCCESS(status))
        ++count;
    return count;
}
}  // namespace tarnwel
