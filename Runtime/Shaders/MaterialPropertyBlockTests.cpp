/*
 * Exercises the property block through its public methods: hashing, replacing, texture ids, colour
 * conversion and growth past caller storage. Tests that depend on process-wide hooks, the log
 * handler and the colour space source, install them for their own run and take them out again.
 */
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Tests/Runtime/Core/LogCapture.h"

using Vendra::FastPropertyName;

namespace
{
// The colour space hook is a plain function without arguments, so the value it reports has to live
// in a global that tests can set.
int gSpace = kGammaColorSpace;
int Space()
{
    return gSpace;
}

// Captures log output for one scope. The destructor removes the handler even when a failed ASSERT
// returns from the test early.
struct Logged
{
    Logged()
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
    }
    ~Logged() { SetLogEntryHandler(nullptr); }
};
}  // namespace

TEST(MaterialPropertyBlock, EmptyBlockHashesToTheZeroHashAndHashesOnlyValues)
{
    MaterialPropertyBlock empty;
    EXPECT_EQ(empty.ComputeHash(), MaterialPropertyBlock::s_ZeroHash);
    MaterialPropertyBlock a, b;
    a.AddPropertyFloat(FastPropertyName("_A"), 2.0f);
    b.AddPropertyFloat(FastPropertyName("_B"), 2.0f);
    EXPECT_EQ(a.ComputeHash(), b.ComputeHash());
    // Reads the stored value, which shows that ComputeHash saved its result as well as returning
    // it.
    EXPECT_NE(a.GetHash(), MaterialPropertyBlock::s_ZeroHash);
}

TEST(MaterialPropertyBlock, ReplaceKeepsOneEntryAndRefusesAnotherShape)
{
    Logged log;
    MaterialPropertyBlock block;
    const FastPropertyName f("_F");
    block.ReplacePropertyFloat(f, 1.0f);
    block.ReplacePropertyFloat(f, 3.0f);
    EXPECT_EQ(block.GetPropertyCount(), 1u);
    EXPECT_EQ(*block.FindFloat(f), 3.0f);
    // A 1x4 write to a 1x1 entry must log the error and change nothing, so the float is still 3
    // and no vector entry appears.
    block.ReplacePropertyVector(f, Vector4f(1, 2, 3, 4));
    EXPECT_TRUE(testlog::Contains("The material property is different from already stored property."));
    EXPECT_EQ(*block.FindFloat(f), 3.0f);
    EXPECT_EQ(block.FindVector(f), nullptr);

    const FastPropertyName v("_V");
    // The name is new, so the entry is created with four components and those not named are zero.
    block.ReplacePartialFloatProperty(v, 2.0f, 4, 1);
    const float* values = block.FindVector(v);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values[0], 0.0f);
    EXPECT_EQ(values[1], 2.0f);
    EXPECT_EQ(values[2], 0.0f);
    EXPECT_EQ(values[3], 0.0f);
}

TEST(MaterialPropertyBlock, TextureIdsAreKeptAsBits)
{
    MaterialPropertyBlock block;
    const FastPropertyName t("_T");
    // An id whose bits as a float are a NaN must come back unchanged.
    const TextureID id = 0x7FC00001u;
    block.AddPropertyTexture(t, kTexDim2D, id);
    TextureID back = 0;
    // Compared as integer bits because a NaN never equals itself as a float. The all-ones id used
    // below is a NaN pattern too.
    std::memcpy(&back, block.FindFloat(t), sizeof(back));
    EXPECT_EQ(back, id);
    EXPECT_EQ(block.GetProperty(0).textureDimension, uint8_t(kTexDim2D));
    block.ReplacePropertyTexture(t, kTexDimCUBE, 0xFFFFFFFFu);
    std::memcpy(&back, block.FindFloat(t), sizeof(back));
    EXPECT_EQ(back, 0xFFFFFFFFu);
}

TEST(MaterialPropertyBlock, ColoursInLinearSpace)
{
    Texture::SetActiveColorSpaceSource(&Space);
    gSpace = kLinearColorSpace;
    MaterialPropertyBlock block;
    const FastPropertyName c("_C");
    block.AddPropertyColor(c, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    const float* v = block.FindVector(c);
    EXPECT_NEAR(v[0], 0.21404f, 1e-4f);
    EXPECT_NEAR(v[2], 0.21404f, 1e-4f);
    // Alpha is not converted, so it can be compared exactly, while the colour channels need a
    // tolerance.
    EXPECT_EQ(v[3], 0.5f);
    ColorRGBAf back;
    ASSERT_TRUE(block.GetColor(c, back));
    EXPECT_NEAR(back.r, 0.5f, 1e-4f);
    EXPECT_FALSE(block.GetColor(FastPropertyName("_None"), back));
    Texture::SetActiveColorSpaceSource(nullptr);
}

TEST(MaterialPropertyBlock, GrowingPastCallerStorageKeepsEveryValue)
{
    // Two records and three floats are just enough for both float entries, with one float to
    // spare. The first vector needs 2 + 4 = 6 floats and a third record, so both arrays move to
    // the heap at that point.
    MaterialPropertyBlock::Property properties[2];
    float buffer[3];
    MaterialPropertyBlock block(properties, 2, buffer, 3);
    block.AddPropertyFloat(FastPropertyName("_P0"), 1.0f);
    block.AddPropertyFloat(FastPropertyName("_P1"), 2.0f);
    EXPECT_TRUE(block.UsesCallerStorage());
    for (int i = 2; i < 10; ++i)
        block.AddPropertyVector(FastPropertyName(("_P" + std::to_string(i)).c_str()), Vector4f(float(i), 0, 0, 1));
    Matrix4x4f m = Matrix4x4f::identity;
    m.Get(0, 3) = 7.0f;
    block.AddPropertyMatrix(FastPropertyName("_M"), m);
    EXPECT_FALSE(block.UsesCallerStorage());
    EXPECT_EQ(*block.FindFloat(FastPropertyName("_P0")), 1.0f);
    EXPECT_EQ(*block.FindFloat(FastPropertyName("_P1")), 2.0f);
    for (int i = 2; i < 10; ++i)
        EXPECT_EQ(block.FindVector(FastPropertyName(("_P" + std::to_string(i)).c_str()))[0], float(i));
    // Row 0, column 3 lies at 3 * 4 + 0 = 12, as the matrix is stored column by column.
    EXPECT_EQ(block.Find(FastPropertyName("_M"), 4, 4, 1)[12], 7.0f);
    MaterialPropertyBlock copy(block);
    // The hash covers the raw values, so equal hashes show that the float array was copied.
    EXPECT_EQ(copy.ComputeHash(), block.ComputeHash());
}
