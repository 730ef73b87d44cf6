// A set of shader keyword identifiers: 128 bits in four words, keyword k at
// bit k % 32 of word k / 32. All four words are always stored, copied and
// compared; counting loops look at only the words in use (the keyword
// registry's word count).
#pragma once

#include <cstdint>

struct ShaderKeywordSet
{
    uint32_t words[4] = {0, 0, 0, 0};

    void Enable(int id)
    {
        if (id >= 0 && id < 128)
            words[id / 32] |= 1u << (id % 32);
    }
    void Disable(int id)
    {
        if (id >= 0 && id < 128)
            words[id / 32] &= ~(1u << (id % 32));
    }
    bool IsEnabled(int id) const { return id >= 0 && id < 128 && (words[id / 32] & (1u << (id % 32))) != 0; }
    void Reset() { words[0] = words[1] = words[2] = words[3] = 0; }
    bool operator==(const ShaderKeywordSet& o) const
    {
        return words[0] == o.words[0] && words[1] == o.words[1] && words[2] == o.words[2] && words[3] == o.words[3];
    }
    bool operator!=(const ShaderKeywordSet& o) const { return !(*this == o); }
};
