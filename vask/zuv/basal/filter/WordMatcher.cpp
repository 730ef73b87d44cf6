/*
 * Builds an Aho-Corasick automaton from a word list and runs texts through it. Ctor inserts the
 * words into a trie with Next and AddEdge, then links the nodes breadth first with Step. Contains
 * and FirstOccurring feed a text's code units to Step and read the per-node arrays, which are not
 * written after Ctor.
 */
#include "vask/zuv/basal/filter/WordMatcher.h"

#include "Runtime/Kelto/Runtime/Kelto.h"

namespace vask::zuv::main
{
namespace
{
constexpr int32_t kAlphabet = 1 << 16;

// The node sits above the 16 bits of the code unit, so two edges never share a key: node 3 with
// 'a' (97) gives 3 * 65536 + 97 = 196705. No key is negative, which leaves -1 free to mark an
// empty slot.
int64_t EdgeKey(int32_t node, char16_t c)
{
    return (static_cast<int64_t>(node) << 16) | c;
}

uint32_t EdgeHash(int64_t key)
{
    // The low 16 bits of the product depend only on the code unit; masking those would start one
    // letter at the same slot for every node. The upper half mixes the node in.
    return static_cast<uint32_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 32);
}
}  // namespace

WordMatcher* WordMatcher::Create(Kelto::Array<System::String*>* words)
{
    return Kelto::New<WordMatcher>(words);
}

int32_t WordMatcher::Next(int32_t node, char16_t c) const
{
    if (node == 0)
        return rootNext->begin()[c];
    const int64_t key = EdgeKey(node, c);
    const int64_t* keys = edgeKeys->begin();
    // Linear probing ends because the table is at most half full. Slots are never emptied, so
    // meeting an empty one proves that the edge is absent.
    for (uint32_t slot = EdgeHash(key) & static_cast<uint32_t>(edgeMask);;
         slot = (slot + 1) & static_cast<uint32_t>(edgeMask))
    {
        if (keys[slot] == key)
            return edgeTargets->begin()[slot];
        if (keys[slot] < 0)
            return -1;
    }
}

// The edge must not exist yet: for nodes other than the root, filled slots are skipped without
// comparing keys. Ctor asks Next first.
void WordMatcher::AddEdge(int32_t node, char16_t c, int32_t target)
{
    if (node == 0)
    {
        rootNext->begin()[c] = target;
        return;
    }
    const int64_t key = EdgeKey(node, c);
    int64_t* keys = edgeKeys->begin();
    uint32_t slot = EdgeHash(key) & static_cast<uint32_t>(edgeMask);
    while (keys[slot] >= 0)
        slot = (slot + 1) & static_cast<uint32_t>(edgeMask);
    keys[slot] = key;
    edgeTargets->begin()[slot] = target;
}

// The node after reading c in node: its child, else the child of the first
// fall-back node that has one, else the root.
int32_t WordMatcher::Step(int32_t node, char16_t c) const
{
    for (;;)
    {
        const int32_t next = Next(node, c);
        if (next > 0)
            return next;
        if (node == 0)
            return 0;
        node = nodeFail->begin()[node];
    }
}

void WordMatcher::Ctor(Kelto::Array<System::String*>* list)
{
    const int32_t count = list != nullptr ? list->m_Length : 0;
    words = Kelto::Array<System::String*>::New(count);
    int64_t letters = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        (*words)[i] = (*list)[i];
        if (System::String* w = (*list)[i])
            letters += w->get_Length();
    }
    if (letters >= INT32_MAX / 2)
        Kelto::Raise<System::ArgumentException>("The word list is too long to match");
    const int32_t maxNodes = static_cast<int32_t>(letters) + 1;
    int32_t capacity = 16;
    // A power of two lets capacity - 1 serve as the mask. With 20 letters there are at most 21
    // nodes, so 16 doubles to 64.
    while (capacity < 2 * maxNodes)
        capacity *= 2;

    nodeWord = Kelto::Array<int32_t>::New(maxNodes);
    nodeOutput = Kelto::Array<int32_t>::New(maxNodes);
    nodeEnds = Kelto::Array<uint8_t>::New(maxNodes);
    nodeFail = Kelto::Array<int32_t>::New(maxNodes);
    sameWordNext = Kelto::Array<int32_t>::New(count);
    rootNext = Kelto::Array<int32_t>::New(kAlphabet);
    edgeKeys = Kelto::Array<int64_t>::New(capacity);
    edgeTargets = Kelto::Array<int32_t>::New(capacity);
    edgeMask = capacity - 1;
    for (int32_t& k : *rootNext)
        k = -1;
    for (int64_t& k : *edgeKeys)
        k = -1;
    for (int32_t& w : *nodeWord)
        w = -1;
    for (int32_t& w : *sameWordNext)
        w = -1;

    // The trie, with each node's children kept as a list for the walk below.
    auto* firstChild = Kelto::Array<int32_t>::New(maxNodes);
    auto* nextSibling = Kelto::Array<int32_t>::New(maxNodes);
    auto* letter = Kelto::Array<char16_t>::New(maxNodes);
    for (int32_t& n : *firstChild)
        n = -1;
    nodeCount = 1;
    // The last index seen per node, so a repeated word is appended and indices rise along
    // sameWordNext.
    auto* lastOfWord = Kelto::Array<int32_t>::New(maxNodes);
    for (int32_t i = 0; i < count; ++i)
    {
        System::String* w = (*words)[i];
        // A skipped word still keeps its index, so results match the caller's list.
        if (w == nullptr || w->get_Length() == 0)
            continue;
        int32_t node = 0;
        for (char16_t c : w->View())
        {
            int32_t next = Next(node, c);
            if (next < 0)
            {
                next = nodeCount++;
                AddEdge(node, c, next);
                (*letter)[next] = c;
                (*nextSibling)[next] = (*firstChild)[node];
                (*firstChild)[node] = next;
            }
            node = next;
        }
        if ((*nodeWord)[node] < 0)
            (*nodeWord)[node] = i;
        else
            (*sameWordNext)[(*lastOfWord)[node]] = i;
        (*lastOfWord)[node] = i;
    }

    // Fall-back links breadth first: a node's link is known before its children's.
    auto* queue = Kelto::Array<int32_t>::New(nodeCount);
    int32_t head = 0, tail = 0;
    (*nodeFail)[0] = 0;
    (*nodeOutput)[0] = -1;
    // The root's children are linked by hand: Step(0, letter) would return the child itself and
    // make its link a loop.
    for (int32_t child = (*firstChild)[0]; child >= 0; child = (*nextSibling)[child])
    {
        (*nodeFail)[child] = 0;
        (*queue)[tail++] = child;
    }
    while (head < tail)
    {
        const int32_t node = (*queue)[head++];
        // The fall-back node is shallower, so its own entries are final. With "he" and "she", the
        // node of "she" falls back to that of "he", which ends a word and becomes its output.
        const int32_t fail = (*nodeFail)[node];
        (*nodeOutput)[node] = (*nodeWord)[fail] >= 0 ? fail : (*nodeOutput)[fail];
        (*nodeEnds)[node] = (*nodeWord)[node] >= 0 || (*nodeOutput)[node] >= 0;
        for (int32_t child = (*firstChild)[node]; child >= 0; child = (*nextSibling)[child])
        {
            (*nodeFail)[child] = Step(fail, (*letter)[child]);
            (*queue)[tail++] = child;
        }
    }
}

bool WordMatcher::Contains(System::String* text)
{
    if (text == nullptr || nodeCount <= 1)
        return false;
    const uint8_t* ends = nodeEnds->begin();
    int32_t node = 0;
    for (char16_t c : text->View())
    {
        node = Step(node, c);
        if (ends[node])
            return true;
    }
    return false;
}

int32_t WordMatcher::FirstOccurring(System::String* text, int32_t from)
{
    if (text == nullptr || nodeCount <= 1)
        return -1;
    const uint8_t* ends = nodeEnds->begin();
    const int32_t* word = nodeWord->begin();
    const int32_t* output = nodeOutput->begin();
    const int32_t* same = sameWordNext->begin();
    int32_t best = -1;
    int32_t node = 0;
    for (char16_t c : text->View())
    {
        node = Step(node, c);
        if (!ends[node])
            continue;
        for (int32_t n = word[node] >= 0 ? node : output[node]; n >= 0; n = output[n])
        {
            int32_t i = word[n];
            // Indices rise along the list, so the first one not below from is this word's
            // smallest. For "he", "she", "he" and from = 2, the text "she" drops 1, moves from 0
            // to 2 and returns 2.
            while (i >= 0 && i < from)
                i = same[i];
            if (i >= 0 && (best < 0 || i < best))
                best = i;
        }
        if (best == from)
            return best;  // nothing can be smaller
    }
    return best;
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::WordMatcher)
