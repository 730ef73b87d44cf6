// Hash functions of the engine's dense hash maps. Light on purpose: owners of
// a map include this and DenseHashMap.h only where the map is used.
#pragma once

#include <cstddef>
#include <cstdint>

// Robert Jenkins' 32-bit integer mix.
constexpr uint32_t JenkinsHash32(uint32_t a)
{
    a = (a + 0x7ed55d16u) + (a << 12);
    a = (a ^ 0xc761c23cu) ^ (a >> 19);
    a = (a + 0x165667b1u) + (a << 5);
    a = (a + 0xd3a2646cu) ^ (a << 9);
    a = (a + 0xfd7046c5u) + (a << 3);
    a = (a ^ 0xb55a4f09u) ^ (a >> 16);
    return a;
}

struct InstanceIDHashFunctor
{
    size_t operator()(int instanceID) const { return JenkinsHash32(static_cast<uint32_t>(instanceID)); }
};

// Shader keyword sets: only the first two words take part (first word low).
constexpr uint32_t ShaderKeywordHash(uint32_t word0, uint32_t word1)
{
    const uint64_t k = (static_cast<uint64_t>(word1) << 32) | word0;
    uint64_t a = k + 0x7ed55d16u + (k << 12);
    a = a ^ (a >> 19);
    const uint32_t b = static_cast<uint32_t>(a) ^ 0xc761c23cu;
    return b + 0x165667b1u + (b << 5);
}

// Pairs of colliders, by the two instance identifiers.
constexpr uint32_t ColliderPairHash(int first, int second)
{
    const uint32_t a = static_cast<uint32_t>(first);
    const uint32_t b = static_cast<uint32_t>(second);
    uint32_t h = a + 0x7ed55d16u + (a << 12);
    h = h ^ (h >> 19) ^ b ^ 0xc761c23cu;
    h = h + 0x165667b1u + (h << 5);
    return (h + 0xd3a2646cu) ^ (h << 9);
}

// 64-bit keys whose high half already spreads well.
struct UInt64HashFunctor
{
    size_t operator()(uint64_t key) const { return static_cast<uint32_t>(key >> 32); }
};

// Strings: h = (h * 33) ^ c from 5381, the character taken as signed.
struct djb2_hash_t
{
    size_t operator()(const char* text) const
    {
        uint32_t h = 5381;
        for (; *text != '\0'; ++text)
            h = (h * 33u) ^ static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*text)));
        return h;
    }
    template <class String>
    size_t operator()(const String& text) const
    {
        return (*this)(text.c_str());
    }
};
