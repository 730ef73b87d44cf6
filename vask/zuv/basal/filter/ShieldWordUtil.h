// The blocked words ("shield words") of player-chosen texts: whether a text
// holds one (names and guild texts are refused with a short tip) and the text
// with every one masked (other players' chat). Matching is by exact
// character sequence: case-sensitive, no normalisation, no word boundaries.
// Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace vask::zuv::main
{
class WordMatcher;

// The blocked-word table as the JSON reader fills it: its one column is
// WordList, stored without repeats in the order of first appearance.
class ShieldWordModel : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using WordListType = System::Collections::Generic::List<System::String*>;
    // Reading gives a new list of the stored words; writing keeps the first
    // of repeated words and drops missing entries.
    KELTO_PROPERTY_DECL(WordListType*, WordList, ;, ;)
    KELTO_PROPERTY_GET_DECL(Kelto::Array<System::String*>*, WordArray, { return wordArray; })
    KELTO_MEMBER(Kelto::Array<System::String*>*, wordArray);
};

class ShieldWordUtil : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static constexpr float TIP_SECONDS = 1.5f;

    // Reads the blocked-word table of the configuration store and uses its
    // words from now on; the reader's error propagates, and a table that is
    // missing or holds no object (JSON null) is an ArgumentException, the
    // words in use unchanged. Returns the words.
    KELTO_METHOD_DECL(static Kelto::Array<System::String*>*, ProcessConfig, ());
    // The words in use (as ProcessConfig stores them); none, or no non-empty
    // one, finds nothing.
    static void SetWordList(Kelto::Array<System::String*>* words);

    // False for a missing or empty content.
    KELTO_METHOD_DECL(static bool, ContainShieldWord, (System::String * content));
    // ContainShieldWord, and when it finds one and showTip is set, the tip.
    KELTO_METHOD_DECL(static bool, CheckContainShieldWord, (System::String * content, bool showTip));
    // Asks the main module for the blocked-word tip.
    KELTO_METHOD_DECL(static void, ShowTip, ());
    // Each word in list order replaced, wherever it occurs in the text as
    // the earlier words left it, by one copy of the mask text.
    // NullReferenceException for a missing content.
    KELTO_METHOD_DECL(static System::String*, ShieldWord, (System::String * content));
    // temp with every occurrence of its characters [startSubIndex, endIndex)
    // replaced by one mask text per character. ArgumentOutOfRangeException
    // for a stretch outside temp, ArgumentException for an empty one.
    KELTO_METHOD_DECL(static System::String*, ReplaceSingleWord,
                      (System::String * temp, int32_t startSubIndex, int32_t endIndex));
    // A developer check: logs the test of a few sample texts and returns
    // the last one masked.
    KELTO_METHOD_DECL(static System::String*, Test, ());

    KELTO_STATIC_MEMBER(Kelto::Array<System::String*>*, wordList);
    KELTO_STATIC_MEMBER(WordMatcher*, matcher);
};
}  // namespace vask::zuv::main
