// Light probe fixtures for the probe tests: the class start-up, the unit tetrahedron with the
// four outer cells over its faces, coefficient sets that differ per probe,
// and the stored form written from plain data and swapped to the other
// byte order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/BakedLighting/LightmapSettings.h"
#include "Runtime/Graphics/BakedLighting/LightProbeGroup.h"
#include "Runtime/Graphics/BakedLighting/LightProbes.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/SerializeHash128.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

namespace lightprobetest
{
class Environment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterGraphicsClasses();
        RegisterClass_LightProbes();
        RegisterClass_LightProbeGroup();
        RegisterClass_LightmapSettings();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        GameObject::InitializeMessageHandlers();
    }
};
inline ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

inline int gColorSpace = -1;
inline int TestColorSpace()
{
    return gColorSpace;
}

// Captures the log, sets the active colour space through gColorSpace and
// destroys the assets it made.
class ProbeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
        gColorSpace = -1;
        Texture::SetActiveColorSpaceSource(&TestColorSpace);
    }
    void TearDown() override
    {
        for (LightProbes* p : m_Made)
            DestroySingleObject(p);
        Texture::SetActiveColorSpaceSource(nullptr);
        SetLogEntryHandler(nullptr);
    }
    LightProbes& Make()
    {
        auto* probes =
            static_cast<LightProbes*>(Object::Produce(ClassID_LightProbes, 0, kMemBaseObject, kCreateAndRegister));
        m_Made.push_back(probes);
        return *probes;
    }
    std::vector<LightProbes*> m_Made;
};

// Distinct hashes for distinct values.
inline Hash128 HashOf(uint8_t first)
{
    Hash128 hash;
    hash.bytes[0] = first;
    hash.bytes[15] = uint8_t(first + 1);
    return hash;
}

// Exactly equal without a tolerance.
inline void ExpectSame(const SphericalHarmonicsL2& a, const SphericalHarmonicsL2& b, float tolerance = 0.0f)
{
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
    {
        if (tolerance == 0.0f)
            EXPECT_EQ(a.sh[i], b.sh[i]) << i;
        else
            EXPECT_NEAR(a.sh[i], b.sh[i], tolerance) << i;
    }
}

inline Tetrahedron Cell(int32_t i0, int32_t i1, int32_t i2, int32_t i3, int32_t n0, int32_t n1, int32_t n2, int32_t n3)
{
    Tetrahedron cell{};
    const int32_t indices[4] = {i0, i1, i2, i3};
    const int32_t neighbors[4] = {n0, n1, n2, n3};
    std::copy(indices, indices + 4, cell.indices);
    std::copy(neighbors, neighbors + 4, cell.neighbors);
    return cell;
}

// Probes at the origin (0) and on the axes (1, 2, 3). Cell 0 has corners
// (1, 2, 3, 0), so its matrix is the identity and a point's weights are
// (x, y, z, 1 − x − y − z). Cells 1 to 4 are the outer cells over the faces
// x = 0, y = 0, z = 0 and x + y + z = 1, quadratic with zero coefficients
// (t = 0: the hull triangle itself).
inline LightProbeData UnitTetrahedron()
{
    LightProbeData data;
    data.m_Positions.push_back(Vector3f(0, 0, 0));
    data.m_Positions.push_back(Vector3f(1, 0, 0));
    data.m_Positions.push_back(Vector3f(0, 1, 0));
    data.m_Positions.push_back(Vector3f(0, 0, 1));
    Tetrahedron inner = Cell(1, 2, 3, 0, 1, 2, 3, 4);
    inner.matrix.m[0][0] = inner.matrix.m[1][1] = inner.matrix.m[2][2] = 1.0f;
    auto& cells = data.m_Tetrahedralization.m_Tetrahedra;
    cells.push_back(inner);
    cells.push_back(Cell(0, 2, 3, -2, 4, 2, 3, 0));
    cells.push_back(Cell(0, 3, 1, -2, 4, 3, 1, 0));
    cells.push_back(Cell(0, 1, 2, -2, 4, 1, 2, 0));
    cells.push_back(Cell(1, 3, 2, -2, 1, 3, 2, 0));
    for (const Vector3f& p : data.m_Positions)
        data.m_Tetrahedralization.m_HullRays.push_back(p - Vector3f(0.25f, 0.25f, 0.25f));
    return data;
}

inline dynamic_array<SphericalHarmonicsL2> DistinctCoefficients(int count)
{
    dynamic_array<SphericalHarmonicsL2> coefficients;
    coefficients.resize_initialized(size_t(count));
    for (int p = 0; p < count; ++p)
        for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
            coefficients[size_t(p)].sh[i] = 0.01f * float(i + 1) + float(p);
    return coefficients;
}

// The stored form of an asset with this name and data, checked or not.
struct StoredLightProbes
{
    std::string name;
    LightProbeData data;
    dynamic_array<SphericalHarmonicsL2> coefficients;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(data, "m_Data");
        transfer.Transfer(coefficients, "m_BakedCoefficients");
    }
};

inline std::vector<uint8_t> WriteStored(const std::string& name, const LightProbeData& data,
                                        const dynamic_array<SphericalHarmonicsL2>& coefficients)
{
    StoredLightProbes stored{name, data, coefficients};
    return transfertest::Write(stored);
}

// The stored form in the other byte order: every 4-byte word reversed, the
// name's and the hashes' bytes kept.
inline std::vector<uint8_t> SwapStoredLightProbes(const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> out = bytes;
    size_t at = 0;
    auto word = [&]() {
        std::uint32_t value = 0;
        std::memcpy(&value, &bytes[at], 4);
        std::reverse(out.begin() + long(at), out.begin() + long(at) + 4);
        at += 4;
        return value;
    };
    auto words = [&](size_t n) {
        for (size_t i = 0; i < n; ++i)
            word();
    };
    const std::uint32_t nameLength = word();
    at += (nameLength + 3) / 4 * 4;
    words(word() * 20u);  // cells
    words(word() * 3u);   // hull rays
    for (std::uint32_t sets = word(), i = 0; i < sets; ++i)
    {
        at += 16;
        words(2);
    }
    words(word() * 3u);  // positions
    for (std::uint32_t entries = word(), i = 0; i < entries; ++i)
    {
        at += 16;
        words(1);
    }
    words(word() * 27u);  // coefficients
    return out;
}

template <class T>
void ReadSwapped(T& object, const std::vector<uint8_t>& bytes)
{
    ReadStreamedFromMemory<true>(bytes.data(), bytes.size(), [&](auto& read) { object.VirtualRedirectTransfer(read); });
}
}  // namespace lightprobetest
