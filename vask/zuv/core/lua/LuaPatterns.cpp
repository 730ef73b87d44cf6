// A backtracking matcher of Lua patterns (single-character classes, sets,
// the four repetitions, anchors, captures and position captures, back
// references, %b and %f), written from the language's definition. Errors
// raise Lua errors (no C++ object with a destructor is alive here), and
// every step of the matching is counted, charged to the budget in batches.
#include "vask/zuv/core/lua/LuaPatterns.h"

#include <lauxlib.h>
#include <lua.h>

#include <cctype>
#include <cstddef>
#include <cstring>

#include "vask/zuv/core/lua/LuaInterpreter.h"

namespace vask::core::luaimpl
{
namespace
{
constexpr char kEscape = '%';
constexpr int kMaxCaptures = 32;  // as the library allows
// Counts Match calls on the C++ stack. The pattern "(a)" needs three: the outer one, one begun by
// OpenCapture and one by CloseCapture. Plain items without a repetition stay in Match's loop and
// add none.
constexpr int kMaxDepth = 200;  // nested repetitions and captures of one match
// Both markers are negative, so they cannot be mistaken for a real capture length, which is zero
// or more.
constexpr ptrdiff_t kUnfinished = -1;
constexpr ptrdiff_t kPosition = -2;
constexpr int kChargeEvery = 1024;  // steps between two charges to the budget

// State of one matching run. The pointers lead into strings owned by Lua, so those strings must
// stay on the stack or in upvalues while the matcher is used. Only captures below level hold
// meaning; Start leaves the array unset. The struct must stay free of destructors, because a Lua
// error can leave through it from nearly every function here.
struct Matcher
{
    lua_State* L;
    const char* subject;
    const char* subjectEnd;
    const char* patternEnd;
    int depth;
    int level;  // captures opened so far
    int steps;  // not charged yet
    struct
    {
        const char* start;
        ptrdiff_t length;  // or kUnfinished, kPosition
    } captures[kMaxCaptures];
};

void Step(Matcher& m, int steps = 1)
{
    m.steps += steps;
    if (m.steps >= kChargeEvery)
    {
        // The counter is cleared first, since ChargeSteps may raise and not come back.
        const int due = m.steps;
        m.steps = 0;
        ChargeSteps(m.L, due);
    }
}

// Charges the remainder below one batch. The entry points call it once their matching is over, and
// AddReplacement calls it before handing control to a Lua function; without it, many short matches
// would cost nothing.
void Settle(Matcher& m)
{
    const int due = m.steps;
    m.steps = 0;
    ChargeSteps(m.L, due);
}

// Where the single-character item at p ends.
const char* ItemEnd(Matcher& m, const char* p)
{
    // The result points just past the item, where a repetition mark may stand: for "%a+" it is the
    // address of '+'. The caller guarantees that p is before the pattern's end.
    const char c = *p++;
    if (c == kEscape)
    {
        if (p >= m.patternEnd)
            luaL_error(m.L, "malformed pattern (ends with '%%')");
        return p + 1;
    }
    if (c == '[')
    {
        if (p < m.patternEnd && *p == '^')
            ++p;
        // The first character of a set is itself even when it is ']'.
        do
        {
            if (p >= m.patternEnd)
                luaL_error(m.L, "malformed pattern (missing ']')");
            const char d = *p++;
            // An escaped character is skipped as a pair, so the ']' of "%]" does not close the
            // set. In "[]a]" the loop takes the first ']' before its condition is tested, then
            // 'a', and stops at the last ']'. Running off the end keeps looping, so that the check
            // at the top raises the error.
            if (d == kEscape && p < m.patternEnd)
                ++p;
        } while (p >= m.patternEnd || *p != ']');
        return p + 1;
    }
    return p;
}

// Takes unsigned characters because the ctype functions are undefined for negative values.
bool InClass(unsigned char c, char kind)
{
    bool in;
    switch (std::tolower(static_cast<unsigned char>(kind)))
    {
        case 'a': in = std::isalpha(c) != 0; break;
        case 'c': in = std::iscntrl(c) != 0; break;
        case 'd': in = std::isdigit(c) != 0; break;
        case 'g': in = std::isgraph(c) != 0; break;
        case 'l': in = std::islower(c) != 0; break;
        case 'p': in = std::ispunct(c) != 0; break;
        case 's': in = std::isspace(c) != 0; break;
        case 'u': in = std::isupper(c) != 0; break;
        case 'w': in = std::isalnum(c) != 0; break;
        case 'x': in = std::isxdigit(c) != 0; break;
        case 'z': in = c == 0; break;  // still understood by 5.2
        // Not a class letter: the escaped character stands for itself, so "%." accepts just a dot.
        // This returns before the upper-case inversion below, which keeps "%B" a literal 'B'.
        default: return static_cast<unsigned char>(kind) == c;
    }
    // An upper-case letter is the complement of its class: for '7', "%d" gives true and "%D"
    // false.
    return std::isupper(static_cast<unsigned char>(kind)) ? !in : in;
}

// The set from '[' at p to its closing ']' at close.
bool InSet(unsigned char c, const char* p, const char* close)
{
    // ItemEnd must have accepted the set first; the reads here rely on close being its real end
    // and on an escape having a character after it.
    bool complement = false;
    ++p;
    if (*p == '^')
    {
        complement = true;
        ++p;
    }
    for (; p < close; ++p)
    {
        if (*p == kEscape)
        {
            ++p;
            if (InClass(c, *p))
                return !complement;
        }
        else if (p + 2 < close && p[1] == '-')
        {
            // A range needs its upper end before close: in "[a-z]" the 'z' qualifies, while in
            // "[a-]" the third position is close itself, so 'a' and '-' are compared as plain
            // characters. The comparison is unsigned, which orders bytes above 127 after ASCII. A
            // reversed range accepts nothing.
            if (static_cast<unsigned char>(p[0]) <= c && c <= static_cast<unsigned char>(p[2]))
                return !complement;
            p += 2;
        }
        else if (static_cast<unsigned char>(*p) == c)
            return !complement;
    }
    return complement;
}

bool Single(const Matcher& m, const char* s, const char* p, const char* itemEnd)
{
    // The subject's end fails even for '.', so callers may test there without a check of their
    // own, and Greedy and Lazy are sure to stop.
    if (s >= m.subjectEnd)
        return false;
    const unsigned char c = static_cast<unsigned char>(*s);
    switch (*p)
    {
        case '.': return true;
        case kEscape: return InClass(c, p[1]);
        case '[': return InSet(c, p, itemEnd - 1);
        default: return static_cast<unsigned char>(*p) == c;
    }
}

const char* Match(Matcher& m, const char* s, const char* p);

const char* Greedy(Matcher& m, const char* s, const char* p, const char* itemEnd)
{
    // Takes as many characters as the item accepts, then gives them back one at a time until the
    // rest of the pattern fits. With "a*ab" on "aaab" the count reaches 3, "ab" fails at the 'b',
    // and with count 2 it matches. itemEnd is the repetition mark, hence the rest at itemEnd + 1.
    ptrdiff_t count = 0;
    while (Single(m, s + count, p, itemEnd))
    {
        ++count;
        Step(m);
    }
    for (; count >= 0; --count)
    {
        if (const char* end = Match(m, s + count, itemEnd + 1))
            return end;
        Step(m);
    }
    return nullptr;
}

const char* Lazy(Matcher& m, const char* s, const char* p, const char* itemEnd)
{
    // Tries the rest of the pattern before taking another character, so the shortest run wins:
    // ".-b" on "aab" fails at offsets 0 and 1, then matches the 'b' at 2.
    for (;;)
    {
        if (const char* end = Match(m, s, itemEnd + 1))
            return end;
        if (!Single(m, s, p, itemEnd))
            return nullptr;
        ++s;
        Step(m);
    }
}

const char* OpenCapture(Matcher& m, const char* s, const char* p, ptrdiff_t kind)
{
    // Checked before the write, as the array has exactly this many slots.
    if (m.level >= kMaxCaptures)
        luaL_error(m.L, "too many captures");
    m.captures[m.level].start = s;
    m.captures[m.level].length = kind;
    ++m.level;
    // The rest of the pattern is matched from inside this call, so a failure returns here and the
    // slot can be released for the next attempt. The same scheme lets CloseCapture reopen its
    // capture.
    const char* end = Match(m, s, p);
    if (end == nullptr)
        --m.level;
    return end;
}

const char* CloseCapture(Matcher& m, const char* s, const char* p)
{
    // The innermost capture still open is the one to close. In "((a)b)" the first ')' ends capture
    // 1; the second skips it, now that it has a length, and ends capture 0. Position captures are
    // skipped as well.
    int open = m.level - 1;
    while (open >= 0 && m.captures[open].length != kUnfinished)
        --open;
    if (open < 0)
        luaL_error(m.L, "invalid pattern capture");
    m.captures[open].length = s - m.captures[open].start;
    const char* end = Match(m, s, p);
    // Reopened so that a shorter attempt can close it again. With "(a*)ab" on "aaab" the capture
    // is first closed with length 3, fails, and is then closed with length 2.
    if (end == nullptr)
        m.captures[open].length = kUnfinished;
    return end;
}

const char* Balanced(Matcher& m, const char* s, const char* p)
{
    // Tested before the subject is looked at, so a malformed pattern raises even where the text
    // would not match.
    if (p + 1 >= m.patternEnd)
        luaL_error(m.L, "malformed pattern (missing arguments to '%%b')");
    if (s >= m.subjectEnd || *s != p[0])
        return nullptr;
    const char open = p[0], close = p[1];
    int nesting = 1;
    while (++s < m.subjectEnd)
    {
        Step(m);
        // The closing character is tested first, so that with two equal delimiters the next
        // occurrence ends the match instead of nesting deeper. For "%b()" on "(a(b)c)d" the
        // nesting goes 1, 2, 1, 0 and the result is offset 7.
        if (*s == close)
        {
            if (--nesting == 0)
                return s + 1;
        }
        else if (*s == open)
            ++nesting;
    }
    return nullptr;
}

int CaptureIndex(Matcher& m, char digit)
{
    const int index = digit - '1';
    // "%1" becomes index 0, and "%0" becomes -1 and is refused. A capture cannot be referred to
    // from inside itself, as in "(a%1)", since its length is not known yet.
    if (index < 0 || index >= m.level || m.captures[index].length == kUnfinished)
        luaL_error(m.L, "invalid capture index %%%d", index + 1);
    return index;
}

const char* BackReference(Matcher& m, const char* s, char digit)
{
    const int index = CaptureIndex(m, digit);
    const auto length = static_cast<size_t>(m.captures[index].length);
    Step(m, 1 + static_cast<int>(length / 64));
    // The length test guards memcmp against reading past the subject. A position capture's
    // negative marker turns into a huge unsigned length here, so it fails this test and never
    // reaches memcmp.
    if (static_cast<size_t>(m.subjectEnd - s) >= length && std::memcmp(m.captures[index].start, s, length) == 0)
        return s + length;
    return nullptr;
}

// Matches the pattern from p at s and returns the end of the match, or nullptr. Items with one
// possible outcome are handled in the loop; where a choice may have to be undone, the rest of the
// pattern is matched by a nested call. Leave the loop by break, not return, or depth would not be
// given back; an error may skip that because it abandons the matcher.
const char* Match(Matcher& m, const char* s, const char* p)
{
    if (++m.depth > kMaxDepth)
        luaL_error(m.L, "pattern too complex");
    const char* result = nullptr;
    for (;;)
    {
        Step(m);
        if (p == m.patternEnd)
        {
            result = s;
            break;
        }
        if (*p == '(')
        {
            // "()" is recognised by looking one character ahead, and is complete as soon as it is
            // opened.
            result = p + 1 < m.patternEnd && p[1] == ')' ? OpenCapture(m, s, p + 2, kPosition)
                                                          : OpenCapture(m, s, p + 1, kUnfinished);
            break;
        }
        if (*p == ')')
        {
            result = CloseCapture(m, s, p + 1);
            break;
        }
        // Special only as the pattern's last character; elsewhere '$' falls through and is matched
        // as itself.
        if (*p == '$' && p + 1 == m.patternEnd)
        {
            result = s == m.subjectEnd ? s : nullptr;
            break;
        }
        if (*p == kEscape && p + 1 < m.patternEnd)
        {
            const char next = p[1];
            if (next == 'b')
            {
                s = Balanced(m, s, p + 2);
                if (s == nullptr)
                    break;
                // Past '%', 'b' and the two delimiters.
                p += 4;
                continue;
            }
            if (next == 'f')
            {
                p += 2;
                if (p >= m.patternEnd || *p != '[')
                    luaL_error(m.L, "missing '[' after '%%f' in pattern");
                const char* setEnd = ItemEnd(m, p);
                // A frontier consumes nothing: the character before s must be outside the set and
                // the one at s inside it. Both ends of the subject read as '\0', so "%f[%w]" holds
                // before a leading letter and "%f[%W]" after a final one. When a search starts
                // further in, the real preceding character is used, as subject is the start of the
                // whole string.
                const unsigned char before = s == m.subject ? 0 : static_cast<unsigned char>(s[-1]);
                const unsigned char at = s < m.subjectEnd ? static_cast<unsigned char>(*s) : 0;
                if (InSet(before, p, setEnd - 1) || !InSet(at, p, setEnd - 1))
                    break;
                p = setEnd;
                continue;
            }
            if (std::isdigit(static_cast<unsigned char>(next)))
            {
                s = BackReference(m, s, next);
                if (s == nullptr)
                    break;
                p += 2;
                continue;
            }
        }
        const char* itemEnd = ItemEnd(m, p);
        // The zero at the pattern's end equals no repetition mark and avoids reading past it.
        const char repetition = itemEnd < m.patternEnd ? *itemEnd : 0;
        if (repetition == '?')
        {
            // The nested call tries with the character taken; if that fails, the loop goes on
            // without it. With "a?ab" on "ab", taking the 'a' leaves "ab" facing 'b', so the item
            // is skipped and the match succeeds from offset 0.
            if (Single(m, s, p, itemEnd))
                if (const char* end = Match(m, s + 1, itemEnd + 1))
                {
                    result = end;
                    break;
                }
            p = itemEnd + 1;
            continue;
        }
        if (repetition == '+')
        {
            // The first character is required here, so Greedy may come down to zero further ones.
            result = Single(m, s, p, itemEnd) ? Greedy(m, s + 1, p, itemEnd) : nullptr;
            break;
        }
        if (repetition == '*')
        {
            result = Greedy(m, s, p, itemEnd);
            break;
        }
        if (repetition == '-')
        {
            result = Lazy(m, s, p, itemEnd);
            break;
        }
        if (!Single(m, s, p, itemEnd))
            break;
        ++s;
        p = itemEnd;
    }
    --m.depth;
    return result;
}

void Start(Matcher& m, lua_State* L, const char* s, size_t ls, const char* p, size_t lp)
{
    m.L = L;
    m.subject = s;
    m.subjectEnd = s + ls;
    m.patternEnd = p + lp;
    m.depth = 0;
    m.level = 0;
    m.steps = 0;
}

// Capture i of the match [s, e): the whole match when the pattern has none.
void PushCapture(Matcher& m, int i, const char* s, const char* e)
{
    // Index 0 is allowed without captures, which is why "%1" in a gsub replacement then means the
    // whole match.
    if (i >= m.level)
    {
        if (i != 0)
            luaL_error(m.L, "invalid capture index %%%d", i + 1);
        lua_pushlstring(m.L, s, static_cast<size_t>(e - s));
        return;
    }
    const ptrdiff_t length = m.captures[i].length;
    // A pattern such as "(a" can match to its end with the capture still open; the mistake is
    // reported only here.
    if (length == kUnfinished)
        luaL_error(m.L, "unfinished capture");
    if (length == kPosition)
        lua_pushinteger(m.L, m.captures[i].start - m.subject + 1);
    else
        lua_pushlstring(m.L, m.captures[i].start, static_cast<size_t>(length));
}

// The captures, or the whole match when there are none and wholeIfNone.
int PushCaptures(Matcher& m, const char* s, const char* e, bool wholeIfNone)
{
    const int count = m.level == 0 && wholeIfNone ? 1 : m.level;
    luaL_checkstack(m.L, count, "too many captures");
    for (int i = 0; i < count; ++i)
        PushCapture(m, i, s, e);
    return count;
}

// A start position as given (negative from the end) made 1-based within [1, length + 1]; 0 past the end.
size_t StartAt(lua_Integer position, size_t length)
{
    // Adding 1 before negating keeps the most negative integer from overflowing. With length 5, -2
    // gives 5 - 1 = 4, -9 is clamped to 1, 6 is kept as the empty place after the text, and 7
    // gives 0.
    size_t at;
    if (position >= 0)
        at = static_cast<size_t>(position);
    else if (static_cast<size_t>(-(position + 1)) >= length)
        at = 0;
    else
        at = length - static_cast<size_t>(-(position + 1));
    if (at < 1)
        at = 1;
    return at > length + 1 ? 0 : at;
}

bool HasSpecials(const char* p, size_t lp)
{
    // strchr also finds the terminating zero of its list, so a zero byte in the pattern has to be
    // excluded explicitly.
    for (size_t i = 0; i < lp; ++i)
        if (std::strchr("^$*+?.([%-", p[i]) != nullptr && p[i] != 0)
            return true;
    return false;
}

// The first occurrence of needle in haystack, each candidate charged.
const char* FindPlain(lua_State* L, const char* haystack, size_t lh, const char* needle, size_t ln)
{
    // Must come first: the code below reads needle[0] and compares ln - 1 further bytes.
    if (ln == 0)
        return haystack;
    if (ln > lh)
        return nullptr;
    // A failed candidate costs more for a longer needle: 40 bytes make 1 + 2 = 3 steps. The bytes
    // memchr skips are charged separately at the end, one step for 256.
    const int cost = 1 + static_cast<int>(ln / 16);
    int steps = 0;
    const char* last = haystack + (lh - ln);
    for (const char* at = haystack; at <= last; ++at)
    {
        at = static_cast<const char*>(std::memchr(at, needle[0], static_cast<size_t>(last - at) + 1));
        if (at == nullptr)
            break;
        if (std::memcmp(at + 1, needle + 1, ln - 1) == 0)
        {
            ChargeSteps(L, steps + static_cast<int>((at - haystack) / 256));
            return at;
        }
        steps += cost;
        if (steps >= kChargeEvery)
        {
            ChargeSteps(L, steps);
            steps = 0;
        }
    }
    ChargeSteps(L, steps + static_cast<int>(lh / 256));
    return nullptr;
}

int FindOrMatch(lua_State* L, bool find)
{
    size_t ls = 0, lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    const size_t init = StartAt(luaL_optinteger(L, 3, 1), ls);
    if (init == 0)
    {
        lua_pushnil(L);
        return 1;
    }
    // Plain search avoids the matcher when the caller asks for it or the pattern has no special
    // character. Finding "ll" in "hello" gives offset 2, returned as the inclusive range 3 to 4.
    if (find && (lua_toboolean(L, 4) || !HasSpecials(p, lp)))
    {
        if (const char* at = FindPlain(L, s + init - 1, ls - init + 1, p, lp))
        {
            lua_pushinteger(L, at - s + 1);
            lua_pushinteger(L, static_cast<lua_Integer>(at - s + lp));
            return 2;
        }
        lua_pushnil(L);
        return 1;
    }
    const bool anchored = lp > 0 && *p == '^';
    if (anchored)
    {
        ++p;
        --lp;
    }
    Matcher m;
    Start(m, L, s, ls, p, lp);
    const char* from = s + init - 1;
    for (;;)
    {
        // Captures of the previous start are dropped, since an attempt must number its own from
        // zero.
        m.level = 0;
        if (const char* end = Match(m, from, p))
        {
            Settle(m);
            if (!find)
                return PushCaptures(m, from, end, true);
            lua_pushinteger(L, from - s + 1);
            // The exclusive 0-based end equals the inclusive 1-based one. An empty match at the
            // start thus gives 1 and 0.
            lua_pushinteger(L, end - s);
            return PushCaptures(m, nullptr, nullptr, false) + 2;
        }
        // Tested after the attempt, so that a pattern able to match nothing still gets its try at
        // the subject's end.
        if (anchored || from >= m.subjectEnd)
            break;
        ++from;
    }
    Settle(m);
    lua_pushnil(L);
    return 1;
}

int Find(lua_State* L)
{
    return FindOrMatch(L, true);
}

int MatchFunction(lua_State* L)
{
    return FindOrMatch(L, false);
}

// The iterator of gmatch: the subject, the pattern and the next start (0-based) as upvalues.
int NextMatch(lua_State* L)
{
    size_t ls = 0, lp = 0;
    const char* s = lua_tolstring(L, lua_upvalueindex(1), &ls);
    const char* p = lua_tolstring(L, lua_upvalueindex(2), &lp);
    Matcher m;
    // The pattern is passed on whole, so a leading '^' is an ordinary character in gmatch, unlike
    // in the other functions.
    Start(m, L, s, ls, p, lp);
    for (const char* from = s + lua_tointeger(L, lua_upvalueindex(3)); from <= m.subjectEnd; ++from)
    {
        m.level = 0;
        if (const char* end = Match(m, from, p))
        {
            Settle(m);
            // After an empty match the next one starts a character further on.
            lua_pushinteger(L, (end == from ? end + 1 : end) - s);
            lua_replace(L, lua_upvalueindex(3));
            return PushCaptures(m, from, end, true);
        }
    }
    Settle(m);
    // A start past the end makes later calls of a finished iterator skip the loop and return
    // nothing again.
    lua_pushinteger(L, static_cast<lua_Integer>(ls) + 1);
    lua_replace(L, lua_upvalueindex(3));
    return 0;
}

int Gmatch(lua_State* L)
{
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    // Extra arguments are dropped so that the subject, the pattern and the start are exactly the
    // three values the closure takes. The checks above have already turned numbers into strings in
    // place, and the closure keeps both strings alive between calls.
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, &NextMatch, 3);
    return 1;
}

// The replacement text for the match [s, e) given as a string (at index 3).
void AddReplacementText(Matcher& m, luaL_Buffer& b, const char* s, const char* e)
{
    size_t length = 0;
    const char* text = lua_tolstring(m.L, 3, &length);
    Step(m, 1 + static_cast<int>(length / 64));
    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] != kEscape)
        {
            luaL_addchar(&b, text[i]);
            continue;
        }
        ++i;
        // A '%' at the end of the text gives zero here, which is no digit and so raises the error.
        const char c = i < length ? text[i] : 0;
        if (c == kEscape)
            luaL_addchar(&b, c);
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            luaL_error(m.L, "invalid use of '%c' in replacement string", kEscape);
        else if (c == '0')
            luaL_addlstring(&b, s, static_cast<size_t>(e - s));
        else
        {
            // The pushed value is taken off again by luaL_addvalue. The buffer may keep storage on
            // the Lua stack, so the stack must be level whenever it is added to.
            PushCapture(m, c - '1', s, e);
            lua_tolstring(m.L, -1, nullptr);  // a position capture as its number's text
            luaL_addvalue(&b);
        }
    }
}

void AddReplacement(Matcher& m, luaL_Buffer& b, const char* s, const char* e, int kind)
{
    lua_State* L = m.L;
    if (kind == LUA_TNUMBER || kind == LUA_TSTRING)
    {
        AddReplacementText(m, b, s, e);
        return;
    }
    if (kind == LUA_TFUNCTION)
    {
        lua_pushvalue(L, 3);
        const int count = PushCaptures(m, s, e, true);
        // Charged before the call, so the function starts with the matching done so far already
        // counted.
        Settle(m);
        lua_call(L, count, 1);
    }
    else
    {
        // A table is looked up by the first capture, or by the whole match when there is none.
        PushCapture(m, 0, s, e);
        lua_gettable(L, 3);
    }
    if (!lua_toboolean(L, -1))
    {
        // Popped before adding, because the buffer expects its own storage at the top.
        lua_pop(L, 1);
        luaL_addlstring(&b, s, static_cast<size_t>(e - s));  // false or nil keeps the match
        return;
    }
    if (!lua_isstring(L, -1))
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    luaL_addvalue(&b);
}

int Gsub(lua_State* L)
{
    size_t ls = 0, lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    const int kind = lua_type(L, 3);
    // The default cannot cut the work short: a match starts at most once at each of the ls + 1
    // places, the end included.
    lua_Integer most = luaL_optinteger(L, 4, static_cast<lua_Integer>(ls) + 1);
    if (most < 0)
        most = static_cast<lua_Integer>(ls) + 1;  // the library reads the count unsigned
    luaL_argcheck(L, kind == LUA_TNUMBER || kind == LUA_TSTRING || kind == LUA_TFUNCTION || kind == LUA_TTABLE, 3,
                  "string/function/table expected");
    const bool anchored = lp > 0 && *p == '^';
    if (anchored)
    {
        ++p;
        --lp;
    }
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    Matcher m;
    Start(m, L, s, ls, p, lp);
    const char* from = s;
    lua_Integer count = 0;
    while (count < most)
    {
        m.level = 0;
        const char* end = Match(m, from, p);
        if (end != nullptr)
        {
            ++count;
            AddReplacement(m, b, from, end, kind);
        }
        // After an empty match one character is copied and passed over, otherwise the loop would
        // stay in place. "x*" replaced by "-" in "ab" gives "-a-b-" with a count of 3; the last
        // match is at the end, where the loop stops.
        if (end != nullptr && end > from)
            from = end;
        else if (from < m.subjectEnd)
            luaL_addchar(&b, *from++);
        else
            break;
        if (anchored)
            break;
    }
    Settle(m);
    // Copies what was not visited, which is left over when the count runs out or the pattern is
    // anchored.
    luaL_addlstring(&b, from, static_cast<size_t>(m.subjectEnd - from));
    luaL_pushresult(&b);
    lua_pushinteger(L, count);
    return 2;
}
}  // namespace

void InstallBoundedPatterns(lua_State* L)
{
    // The string library's table must be at the top of the stack; luaL_setfuncs overwrites the
    // entries of these names there and leaves the others as they are.
    const luaL_Reg functions[] = {
        {"find", &Find},
        {"match", &MatchFunction},
        {"gmatch", &Gmatch},
        {"gsub", &Gsub},
        {nullptr, nullptr},
    };
    luaL_setfuncs(L, functions, 0);
}
}  // namespace vask::core::luaimpl
