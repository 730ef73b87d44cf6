// ShieldWord over 1,000 chat messages of 200 characters against 5,000
// blocked words. The anchor is one multi-pattern scan of the same texts: a
// bare automaton over the same words in plain arrays (the same layout: a
// table by code unit at the root, one open-addressed table of the other
// transitions, fall-back links, a flag per node), answering only whether
// each text holds a word. ShieldWord does that scan too, and then, for the
// texts that hold one, the masking's replaces in list order.
//
// The texts are drawn like chat in the game's language: ideographs from a
// set of 3,000, the words two to four of them, so that a few messages in a
// hundred hold a blocked word.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/basal/filter/ShieldWordUtil.h"

using vask::zuv::main::ShieldWordUtil;

namespace
{
// Builds one seeded data set and times two ways of scanning it. Make() draws the words and texts
// once, and both benchmarks read that same copy. BM_AnchorOneScan builds a BareScan from the words
// and asks it about each text, while BM_ShieldWord first turns the same data into script strings.
// One iteration covers all the texts, so a reported time is for 1,000 messages.
constexpr int kWords = 5000;
constexpr int kMessages = 1000;
constexpr int kLength = 200;

struct Data
{
    std::vector<std::u16string> words;
    std::vector<std::u16string> texts;
};

const Data& Make()
{
    static const Data data = [] {
        Data d;
        std::mt19937 random(7);
        // The three lengths are equally likely, so about 1,667 words have two ideographs. A text
        // has 199 adjacent pairs out of 9,000,000 possible ones: 199 * 1,667 / 9,000,000 is about
        // 0.037, or some 37 texts in 1,000. Longer words add next to nothing.
        std::uniform_int_distribution<int> ideograph(0, 2999), wordLength(2, 4);
        for (int i = 0; i < kWords; ++i)
        {
            std::u16string w;
            for (int n = wordLength(random); n > 0; --n)
                w += static_cast<char16_t>(0x4E00 + ideograph(random));
            d.words.push_back(w);
        }
        for (int i = 0; i < kMessages; ++i)
        {
            std::u16string t;
            for (int n = 0; n < kLength; ++n)
                t += static_cast<char16_t>(0x4E00 + ideograph(random));
            d.texts.push_back(t);
        }
        return d;
    }();
    return data;
}

// The anchor's automaton.
class BareScan
{
public:
    explicit BareScan(const std::vector<std::u16string>& words)
    {
        // Upper bound on the nodes: the root plus one for each letter, reached only if no two
        // words share a prefix.
        size_t letters = 1;
        for (const auto& w : words)
            letters += w.size();
        size_t capacity = 16;
        // A power of two lets mask_ replace a modulo, and twice the bound keeps the table at most
        // half full, so a probe always meets an empty slot. With 15,000 letters, 2 * 15,001 =
        // 30,002 gives 32,768 slots.
        while (capacity < 2 * letters)
            capacity *= 2;
        root_.assign(1 << 16, -1);
        keys_.assign(capacity, -1);
        targets_.assign(capacity, 0);
        mask_ = static_cast<uint32_t>(capacity - 1);
        // Node 0 is the root. ends_, fail_ and children grow together, so the size of ends_ is the
        // next node's number.
        ends_.assign(1, 0);
        fail_.assign(1, 0);
        std::vector<std::vector<std::pair<char16_t, int32_t>>> children(1);
        for (const auto& w : words)
        {
            int32_t node = 0;
            for (char16_t c : w)
            {
                int32_t next = Next(node, c);
                if (next < 0)
                {
                    next = static_cast<int32_t>(ends_.size());
                    ends_.push_back(0);
                    fail_.push_back(0);
                    children.emplace_back();
                    Add(node, c, next);
                    children[static_cast<size_t>(node)].emplace_back(c, next);
                }
                node = next;
            }
            ends_[static_cast<size_t>(node)] = 1;
        }
        std::vector<int32_t> queue;
        for (auto [c, child] : children[0])
            queue.push_back(child);
        // Breadth-first, so a node's fall-back, which is always shallower, is finished before the
        // node is. The loop goes by index because the body appends to the queue.
        for (size_t head = 0; head < queue.size(); ++head)
        {
            const int32_t node = queue[head];
            // Takes over the flag of a word that ends here as a suffix. With words ABCD and BC,
            // the node for ABC falls back to the one for BC and is flagged too; without this the
            // text ABC would be missed.
            ends_[static_cast<size_t>(node)] |= ends_[static_cast<size_t>(fail_[static_cast<size_t>(node)])];
            for (auto [c, child] : children[static_cast<size_t>(node)])
            {
                fail_[static_cast<size_t>(child)] = Step(fail_[static_cast<size_t>(node)], c);
                queue.push_back(child);
            }
        }
    }

    // The node carries over from one character to the next, so the text is never reread. The scan
    // stops at the first hit.
    bool Contains(const char16_t* text, size_t length) const
    {
        int32_t node = 0;
        for (size_t i = 0; i < length; ++i)
        {
            node = Step(node, text[i]);
            if (ends_[static_cast<size_t>(node)])
                return true;
        }
        return false;
    }

private:
    static uint32_t Hash(int64_t key) { return static_cast<uint32_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 32); }
    int32_t Next(int32_t node, char16_t c) const
    {
        if (node == 0)
            return root_[c];
        // The node sits above the 16 bits of the code unit, so pairs can't collide: node 3 with
        // 0x4E00 gives 0x34E00. Keys are never negative, which leaves -1 free to mark an empty
        // slot.
        const int64_t key = (static_cast<int64_t>(node) << 16) | c;
        for (uint32_t slot = Hash(key) & mask_;; slot = (slot + 1) & mask_)
        {
            if (keys_[slot] == key)
                return targets_[slot];
            if (keys_[slot] < 0)
                return -1;
        }
    }
    // Doesn't look for an existing entry: the constructor calls it only after Next has found none.
    void Add(int32_t node, char16_t c, int32_t target)
    {
        if (node == 0)
        {
            root_[c] = target;
            return;
        }
        const int64_t key = (static_cast<int64_t>(node) << 16) | c;
        uint32_t slot = Hash(key) & mask_;
        while (keys_[slot] >= 0)
            slot = (slot + 1) & mask_;
        keys_[slot] = key;
        targets_[slot] = target;
    }
    int32_t Step(int32_t node, char16_t c) const
    {
        for (;;)
        {
            const int32_t next = Next(node, c);
            // No transition leads to the root, so a found target is above 0 and -1 means none.
            if (next > 0)
                return next;
            if (node == 0)
                return 0;
            node = fail_[static_cast<size_t>(node)];
        }
    }
    std::vector<int32_t> root_;
    std::vector<int64_t> keys_;
    std::vector<int32_t> targets_;
    std::vector<uint8_t> ends_;
    std::vector<int32_t> fail_;
    uint32_t mask_ = 0;
};

void BM_ShieldWord(benchmark::State& state)
{
    Kelto::Initialize();
    const Data& data = Make();
    auto* words = Kelto::Array<System::String*>::New(kWords);
    for (int i = 0; i < kWords; ++i)
        (*words)[i] = System::String::FromUTF16(data.words[static_cast<size_t>(i)].data(), static_cast<int32_t>(data.words[static_cast<size_t>(i)].size()));
    Kelto::Handle<Kelto::Array<System::String*>> texts(Kelto::Array<System::String*>::New(kMessages));
    for (int i = 0; i < kMessages; ++i)
        (*texts.Get())[i] = System::String::FromUTF16(data.texts[static_cast<size_t>(i)].data(), kLength);
    ShieldWordUtil::SetWordList(words);
    int64_t masked = 0;
    for (auto _ : state)
        for (System::String* text : *texts.Get())
        {
            System::String* out = ShieldWordUtil::ShieldWord(text);
            // Compares pointers, not characters: a text counts when the call returns another
            // String object.
            masked += out != text;
            benchmark::DoNotOptimize(out);
        }
    state.counters["masked_per_pass"] = static_cast<double>(masked) / static_cast<double>(state.iterations());
    ShieldWordUtil::SetWordList(nullptr);
}
BENCHMARK(BM_ShieldWord)->Unit(benchmark::kMicrosecond);

void BM_AnchorOneScan(benchmark::State& state)
{
    const Data& data = Make();
    const BareScan scan(data.words);
    int64_t found = 0;
    for (auto _ : state)
        for (const std::u16string& text : data.texts)
        {
            const bool hit = scan.Contains(text.data(), text.size());
            benchmark::DoNotOptimize(hit);
            found += hit;
        }
    state.counters["found_per_pass"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AnchorOneScan)->Unit(benchmark::kMicrosecond);
}  // namespace
