// Finds which of a list of words occur in a text in one pass over the text:
// a trie of the words with a fall-back link from every node to the longest
// proper suffix that is also in the trie, so the scan never steps back.
// Words match by exact UTF-16 code units; empty and missing words are left
// out. Transitions from the root are a table by code unit, the others one
// open-addressed table keyed by node and code unit.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::main
{
class WordMatcher : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static WordMatcher* Create(Kelto::Array<System::String*>* words);
    void Ctor(Kelto::Array<System::String*>* words);

    // Whether any word occurs in text; none for a missing text.
    bool Contains(System::String* text);
    // The smallest index i >= from whose word occurs in text, or -1.
    int32_t FirstOccurring(System::String* text, int32_t from);
    int32_t get_WordCount() { return words != nullptr ? words->m_Length : 0; }
    System::String* Word(int32_t index) { return (*words)[index]; }

    KELTO_MEMBER(Kelto::Array<System::String*>*, words);
    // Per node: the first index of the word that ends here (-1 for none), the
    // next node on the fall-back chain that ends a word, whether any word
    // ends here or down the chain, and the fall-back node.
    KELTO_MEMBER(Kelto::Array<int32_t>*, nodeWord);
    KELTO_MEMBER(Kelto::Array<int32_t>*, nodeOutput);
    KELTO_MEMBER(Kelto::Array<uint8_t>*, nodeEnds);
    KELTO_MEMBER(Kelto::Array<int32_t>*, nodeFail);
    // Per word: the next index of the same word, or -1.
    KELTO_MEMBER(Kelto::Array<int32_t>*, sameWordNext);
    KELTO_MEMBER(Kelto::Array<int32_t>*, rootNext);
    KELTO_MEMBER(Kelto::Array<int64_t>*, edgeKeys);
    KELTO_MEMBER(Kelto::Array<int32_t>*, edgeTargets);
    KELTO_MEMBER(int32_t, edgeMask);
    KELTO_MEMBER(int32_t, nodeCount);

private:
    int32_t Next(int32_t node, char16_t c) const;
    int32_t Step(int32_t node, char16_t c) const;
    void AddEdge(int32_t node, char16_t c, int32_t target);
};
}  // namespace vask::zuv::main
