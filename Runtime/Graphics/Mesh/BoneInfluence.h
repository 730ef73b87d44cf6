// Per-vertex bone influences as skinning reads them.
#pragma once

#include <cstdint>

// Four weights then four bone indices: 32 bytes.
struct BoneInfluence
{
    float weight[4] = {0, 0, 0, 0};
    int32_t boneIndex[4] = {0, 0, 0, 0};
};
static_assert(sizeof(BoneInfluence) == 32);

// Two weights then two bone indices: 16 bytes.
struct BoneInfluence2
{
    float weight[2] = {0, 0};
    int32_t boneIndex[2] = {0, 0};
};
static_assert(sizeof(BoneInfluence2) == 16);
