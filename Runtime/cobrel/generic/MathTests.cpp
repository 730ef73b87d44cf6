/*
 * Tests the base layer of the animation runtime: allocators, four-lane math and blobs. The
 * allocator tests cover empty, overflowing and refused requests as well as alignment. The math
 * tests mostly check one formula against another, such as rotate against the quaternion sandwich
 * product, with tolerances because normalize rests on a refined estimate. The blob tests copy
 * structures into one block and check that pointers, alignment and element stride survive.
 */
#include <cmath>
#include <cstring>

#include "Runtime/cobrel/generic/Math.h"
#include "Runtime/cobrel/generic/Memory.h"
#include "Runtime/cobrel/generic/ValueArray.h"
#include "Runtime/Serialize/Blobification/BlobWrite.h"
#include "Tests/Runtime/cobrel/CobrelMathTestSupport.h"
#include "Tests/Runtime/cobrel/CobrelTestSupport.h"

using math::float4;
using cobreltest::ExpectNear;

namespace
{
// The non-zero default shows whether ConstructArray ran the constructors or only handed out
// memory.
struct Counted
{
    int value = 7;
};

// A minimal blob root: count gives TransferOffsetPtr the length of axes, and its default of 2
// matches the array used below.
struct Joints
{
    uint32_t count = 2;
    OffsetPtr<math::Axes> axes;
    static const char* GetTypeString() { return "Joints"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferOffsetPtr(axes, "axes", count, transfer);
    }
};

// The scale differs per axis and the rotation is not about a single axis, so a swapped lane or a
// wrong order of steps shows up in the results.
math::xform SomeTransform()
{
    math::xform x;
    x.t = {1.0f, -2.0f, 0.5f, 0.0f};
    x.q = math::normalize({0.2f, 0.4f, -0.1f, 0.9f});
    x.s = {2.0f, 0.5f, 1.5f, 1.0f};
    return x;
}
}  // namespace

TEST(CobrelAllocatorTest, ConstructArrayOfNothingAsksForNothing)
{
    CountingAllocator allocator;
    EXPECT_EQ(allocator.ConstructArray<Counted>(0, 4), nullptr);
    EXPECT_EQ(allocator.allocations, 0);
    // A byte size that overflows is refused before any allocation too.
    EXPECT_EQ(allocator.ConstructArray<Counted>(SIZE_MAX / 2, 4), nullptr);
    EXPECT_EQ(allocator.allocations, 0);

    Counted* three = allocator.ConstructArray<Counted>(3, 4);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three[2].value, 7);
    // Refuses from the next allocation on, so Construct has to pass the null on instead of
    // constructing into it.
    allocator.refuseFrom = allocator.allocations;
    EXPECT_EQ(allocator.Construct<Counted>(4), nullptr);
    allocator.Deallocate(three);
}

TEST(CobrelAllocatorTest, EngineHeapBlocksAreAlignedAndGivenBack)
{
    cobrel::memory::CobrelAllocator allocator(kMemAnimation);
    auto* transforms = allocator.ConstructArray<math::xform>(5, 16);
    ASSERT_NE(transforms, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(transforms) % 16, 0u);
    // The scale of 1 comes from the xform constructor, and the last element shows that the whole
    // array was constructed.
    EXPECT_EQ(transforms[4].s, float4(1, 1, 1, 1));
    allocator.Deallocate(transforms);
    // Null is accepted and skipped.
    allocator.Deallocate(nullptr);
}

TEST(CobrelMathTest, NormalizeOfZeroIsNotANumberInEveryLane)
{
    // The squared length is 0, for which rsqrt returns infinity, and 0 times infinity is not a
    // number.
    const float4 n = math::normalize(float4(0, 0, 0, 0));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(std::isnan(n[i])) << "lane " << i;
    // The squared length is 9 + 16 = 25, so each lane is scaled by 1/5.
    ExpectNear(math::normalize(float4(0, 3, 0, 4)), float4(0, 0.6f, 0, 0.8f), 1e-7f);
}

TEST(CobrelMathTest, QuaternionFormsAgreeWithTheirDefinitions)
{
    const float4 a = math::normalize({0.3f, -0.2f, 0.5f, 0.7f});
    const float4 b = math::normalize({-0.1f, 0.6f, 0.2f, 0.4f});
    // With w at 0 the vector doubles as a pure quaternion, as the sandwich product needs.
    const float4 v(0.3f, 1.0f, -2.0f, 0.0f);
    // rotate is the vector part of q v q*.
    const float4 sandwich = math::quatMul(math::quatMul(a, v), math::conj(a));
    ExpectNear(math::rotate(a, v), {sandwich.x, sandwich.y, sandwich.z, 0.0f}, 1e-5f);
    // Hamilton product: (a b) v (a b)* = a (b v b*) a*.
    ExpectNear(math::rotate(math::quatMul(a, b), v), math::rotate(a, math::rotate(b, v)), 1e-5f);
    // nlerp takes the short way: -b blends like b.
    ExpectNear(math::nlerp(a, -b, 0.3f), math::nlerp(a, b, 0.3f), 1e-6f);
    // Exact equality holds because a weight of 1 leaves the input of normalize unchanged. A weight
    // of 0 leaves only w, which normalizes to the identity.
    EXPECT_EQ(math::weightedRotation(a, 1.0f), math::normalize(a));
    ExpectNear(math::weightedRotation(a, 0.0f), math::quatIdentity(), 1e-7f);
}

TEST(CobrelMathTest, TransformsComposeAndRelateAsInverses)
{
    const math::xform identity;
    const math::xform a = SomeTransform();
    math::xform b;
    b.t = {-0.5f, 0.25f, 3.0f, 0.0f};
    b.q = math::normalize({-0.3f, 0.1f, 0.6f, 0.5f});
    b.s = {1.0f, 2.0f, 0.25f, 1.0f};

    const math::xform left = math::xformCompose(identity, a);
    const math::xform right = math::xformCompose(a, identity);
    for (const math::xform* x : {&left, &right})
    {
        ExpectNear(x->t, a.t, 1e-6f);
        ExpectNear(x->q, a.q, 1e-6f);
        ExpectNear(x->s, a.s, 1e-6f);
    }
    const math::xform self = math::xformRelative(a, a);
    ExpectNear(self.t, float4(0, 0, 0, 0), 1e-6f);
    ExpectNear(self.q, math::quatIdentity(), 1e-6f);
    // Exact, since a finite non-zero scale divided by itself is 1 and the w lane is copied.
    EXPECT_EQ(self.s, float4(1, 1, 1, 1));

    // xformRelative undoes the composition in reverse: subtract the translation, turn back, divide
    // by the scale. For z, 3 x 1.5 = 4.5 comes back as 3. This needs non-zero scales in a.
    const math::xform back = math::xformRelative(a, math::xformCompose(a, b));
    ExpectNear(back.t, b.t, 1e-5f);
    ExpectNear(back.q, b.q, 1e-6f);
    ExpectNear(back.s, b.s, 1e-6f);
}

TEST(CobrelMathTest, DefaultAxesHaveEmptyLimits)
{
    const math::Axes axes;
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(axes.m_Limit.m_Min[i], 1.0f);
        EXPECT_EQ(axes.m_Limit.m_Max[i], -1.0f);
    }
    EXPECT_EQ(axes.m_Type, 3u);
    EXPECT_EQ(axes.m_Length, 1.0f);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&axes) % 16, 0u);
}

// A value array copied as one block of bytes keeps every pointer valid; the
// running engine's copy has the in-memory layout.
TEST(CobrelBlobTest, ACopiedValueArrayResolvesEveryPointer)
{
    CountingAllocator allocator;
    cobrel::ValueArrayConstant* layout = cobrel::CreateValueArrayConstant(cobrel::kValueFloat, 3, allocator);
    // m_Index counts within a type, so the retyped entries restart at 0. The layout then holds one
    // float, one quaternion and one bool.
    layout->m_ValueArray[1].m_Type = cobrel::kValueQuaternion;
    layout->m_ValueArray[1].m_Index = 0;
    layout->m_ValueArray[2].m_Type = cobrel::kValueBool;
    layout->m_ValueArray[2].m_Index = 0;
    cobrel::ValueArray* values = cobrel::CreateValueArray(*layout, allocator);
    values->m_FloatValues[0] = 2.5f;
    values->m_QuaternionValues[0] = {0.0f, 0.6f, 0.0f, 0.8f};
    values->m_BoolValues[0] = true;

    size_t size = 0;
    cobrel::ValueArray* copy = CopyBlob(*values, allocator, size);
    ASSERT_NE(copy, nullptr);
    // The pointers are offsets relative to themselves, so the quaternions stay aligned only if the
    // new buffer has the alignment of the old block.
    alignas(16) uint8_t moved[512];
    // Stops the test before the copy could run past the buffer.
    ASSERT_LE(size, sizeof(moved));
    std::memcpy(moved, copy, size);
    const auto* back = reinterpret_cast<const cobrel::ValueArray*>(moved);
    ASSERT_EQ(back->m_FloatCount, 1u);
    EXPECT_EQ(back->m_FloatValues[0], 2.5f);
    EXPECT_EQ(back->m_QuaternionValues[0], float4(0.0f, 0.6f, 0.0f, 0.8f));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(back->m_QuaternionValues.Get()) % 16, 0u);
    EXPECT_TRUE(back->m_BoolValues[0]);
    // The layout has no int entry, so that array stays null, and a null offset must still resolve
    // to nullptr after the move.
    EXPECT_TRUE(back->m_IntValues.IsNull());
    EXPECT_EQ(back->m_IntValues.Get(), nullptr);
    // The first copy is still alive, so a pointer leading back into it would also read the right
    // values. Only the address range shows that the pointers moved along.
    for (const uint8_t* p : {reinterpret_cast<const uint8_t*>(back->m_FloatValues.Get()),
                             reinterpret_cast<const uint8_t*>(back->m_QuaternionValues.Get())})
        EXPECT_TRUE(p >= moved && p < moved + size);

    // The copy is one block and takes a single call; the originals go through their destroy
    // functions. An empty live list then shows that nothing was leaked.
    allocator.Deallocate(copy);
    cobrel::DestroyValueArray(values, allocator);
    cobrel::DestroyValueArrayConstant(layout, allocator);
    EXPECT_TRUE(allocator.live.empty());
}

// Structures aligned to 16 keep their alignment and size in a blob.
TEST(CobrelBlobTest, SixteenByteStructuresKeepTheirLayout)
{
    math::Axes pair[2];
    pair[1].m_Length = 3.0f;
    pair[1].m_Type = 1;
    Joints joints;
    // Only refers to the local array, which must outlive the CopyBlob call.
    joints.axes = pair;
    CountingAllocator allocator;
    size_t size = 0;
    Joints* copy = CopyBlob(joints, allocator, size);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(copy->axes.Get()) % 16, 0u);
    // The members of Axes take 88 bytes, padded to 96 by the alignment of 16. The second element
    // reads back correctly only if the blob keeps that stride.
    EXPECT_EQ(copy->axes[1].m_Length, 3.0f);
    EXPECT_EQ(copy->axes[1].m_Type, 1u);
    EXPECT_EQ(copy->axes[1].m_Limit.m_Max, float4(-1, -1, -1, -1));
    allocator.Deallocate(copy);
}
