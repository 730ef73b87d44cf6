// Shared by the particle tests: stored-form round trips in both byte orders
// and seeded stores.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"

namespace particletest
{
// Writes source, reads it back natively and from the other byte order into
// fresh objects, and expects each to write the same bytes again.
template <class T>
void ExpectRoundTrip(T& source)
{
    const std::vector<uint8_t> bytes = transfertest::Write(source);
    TypeTree tree(kMemTypeTree);
    GenerateTypeTree(source, tree, 0);
    std::vector<uint8_t> swapped = bytes;
    ASSERT_TRUE(SwapObjectBytesByTypeTree(tree, swapped.data(), swapped.size()));
    for (bool big : {false, true})
    {
        T read;
        if (big)
            ReadStreamedFromMemory<true>(swapped.data(), swapped.size(), [&](auto& r) { read.Transfer(r); });
        else
            transfertest::Read(read, bytes);
        const std::vector<uint8_t> again = transfertest::Write(read);
        size_t first = 0;
        while (first < again.size() && first < bytes.size() && again[first] == bytes[first])
            ++first;
        EXPECT_EQ(first, bytes.size()) << (big ? "swapped" : "native") << ", " << again.size() << " bytes";
    }
}

// n particles at the origin, at rest, of lifetime 1 and age `age`, seeds 1..n.
inline void MakeStore(ParticleSystemParticles& ps, size_t n, float age = 0.0f)
{
    ps.array_resize(n);
    ps.ModuleVelocitiesWrittenFrom(0);
    for (size_t i = 0; i < n; ++i)
    {
        ps.position[i] = Vector3f::zero;
        ps.velocity[i] = Vector3f::zero;
        ps.moduleVelocity[i] = Vector3f::zero;
        ps.rotation[i] = 0.0f;
        ps.size[i] = 1.0f;
        ps.color[i] = ColorRGBA32(255, 255, 255, 255);
        ps.randomSeed[i] = uint32_t(i + 1);
        ps.startLifetime[i] = 1.0f;
        ps.lifetime[i] = 1.0f - age;
    }
}
}  // namespace particletest
