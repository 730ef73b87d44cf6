/*
 * Pins down the arithmetic, comparison, text and conversion rules of the value types that scripts
 * use. Each test starts from a fixture that brings up scripting, because boxing, strings and class
 * lookups go through the script runtime. Many types have two comparisons, and the tests keep them
 * apart: the operators, which for several types allow a small difference, and Equals, reached
 * through the helper Same, which does not. Where the engine has its own version of a calculation,
 * results are compared bit for bit.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "LudraEngine/BoneWeight.h"
#include "LudraEngine/Bounds.h"
#include "LudraEngine/Color.h"
#include "LudraEngine/Gradient.h"
#include "LudraEngine/Matrix4x4.h"
#include "LudraEngine/Plane.h"
#include "LudraEngine/Rect.h"
#include "LudraEngine/Rendering/SphericalHarmonicsL2.h"
#include "LudraEngine/TextGenerator.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/WWW.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/LudraEngine/EngineApiTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"

namespace
{
using namespace LudraEngine;
using Kelto::testing::RaisedClass;

class ValueTypesTest : public ::testing::Test
{
protected:
    // Runs before each test, so a test can box values and make strings without setting anything up
    // itself.
    void SetUp() override { LudraEngine::testing::StartScripting(); }
};

// Equals takes an object, hence the boxing of b. The comparison is exact, except that NaN equals
// NaN and the two zeros are equal.
template <class V>
bool Same(const V& a, const V& b)
{
    return a.Equals(Kelto::Box(b));
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(ValueTypesTest, CacheIndexCrossesToNativeAsUTF8AndBack)
{
    CacheIndex index;
    // Each accented letter takes two bytes in UTF-8, so a conversion that went byte by byte or
    // through plain ASCII would show. The escape stops before the t, which is not a hex digit.
    index.name = System::String::FromUTF8("items/\xc3\xa9t\xc3\xa9");
    index.bytesUsed = 4096;
    index.expires = -7;
    // Declared here and passed in, so it is still alive while record.name is read below.
    std::string storage;
    const CacheIndexRecord record = CacheIndexToNative(index, storage);
    ASSERT_NE(record.name, nullptr);
    EXPECT_STREQ(record.name, "items/\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(record.bytesUsed, 4096);
    EXPECT_EQ(record.expires, -7);
    const CacheIndex back = CacheIndexFromNative(record);
    EXPECT_EQ(back.name->ToUTF8(), "items/\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(back.bytesUsed, 4096);
    EXPECT_EQ(back.expires, -7);

    // A null name stays null both ways.
    index.name = nullptr;
    // The storage still holds the name from the first conversion, so this also shows that old text
    // is not handed out for a null name.
    EXPECT_EQ(CacheIndexToNative(index, storage).name, nullptr);
    EXPECT_EQ(CacheIndexFromNative({nullptr, 1, 2}).name, nullptr);
}

TEST_F(ValueTypesTest, VectorsNormaliseCompareAndConvert)
{
    // A length of 0.00001 still counts as zero, while the slightly longer vector on the next line
    // becomes a unit vector.
    EXPECT_TRUE(Same(Vector3(0.00001f, 0, 0).get_normalized(), Vector3(0, 0, 0)));
    EXPECT_TRUE(Same(Vector3(0.0000101f, 0, 0).get_normalized(), Vector3(1, 0, 0)));
    // A NaN length fails the length test too, so the result is the zero vector and not NaN.
    EXPECT_TRUE(Same(Vector3(kNaN, 1, 0).get_normalized(), Vector3(0, 0, 0)));
    // The operator accepts a difference of 0.000005, which Equals on the next line rejects.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1.000005f, 2, 3));
    EXPECT_FALSE(Same(Vector3(1, 2, 3), Vector3(1.000005f, 2, 3)));
    Vector3 withNaN(kNaN, 0, 0);
    // With a NaN component both == and != are false, so neither may be written as the negation of
    // the other.
    EXPECT_FALSE(withNaN == Vector3(1, 0, 0));
    EXPECT_FALSE(withNaN != Vector3(1, 0, 0));
    EXPECT_TRUE(Same(withNaN, withNaN));
    EXPECT_FALSE(Vector3(1, 2, 3).Equals(Kelto::Box(Vector4(1, 2, 3, 0))));
    EXPECT_TRUE(Same(Vector3(0.0f, 0, 0), Vector3(-0.0f, 0, 0)));
    // The hash is taken from the bits, so the two zeros hash differently although Equals calls
    // them equal.
    EXPECT_NE(Vector3(0.0f, 0, 0).GetHashCode(), Vector3(-0.0f, 0, 0).GetHashCode());

    // The zero vector has no direction; its dot product with anything is 0, which gives 90
    // degrees.
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2(1, 0), Vector2(0, 0)), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2(1, 0), Vector2(-1, 0)), 180.0f);
    // The length is 5, so cutting it to 2 scales by 0.4: 3 becomes 1.2 and 4 becomes 1.6.
    Vector3 clamped = Vector3::ClampMagnitude(Vector3(3, 4, 0), 2);
    EXPECT_FLOAT_EQ(clamped.x, 1.2f);
    EXPECT_FLOAT_EQ(clamped.y, 1.6f);
    EXPECT_EQ(clamped.z, 0.0f);
    EXPECT_TRUE(Same(Vector3::ClampMagnitude(Vector3(3, 4, 0), 10), Vector3(3, 4, 0)));
    // The factor is held within 0 to 1: 2 gives the end point and -1 the start.
    EXPECT_TRUE(Same(Vector3::Lerp(Vector3(1, 1, 1), Vector3(3, 5, 7), 2), Vector3(3, 5, 7)));
    EXPECT_TRUE(Same(Vector3::Lerp(Vector3(1, 1, 1), Vector3(3, 5, 7), -1), Vector3(1, 1, 1)));
    // Widening fills the new components with 0; narrowing, in the two lines after, drops the extra
    // ones.
    EXPECT_TRUE(Same(Vector4::op_Implicit(Vector2(1, 2)), Vector4(1, 2, 0, 0)));
    EXPECT_TRUE(Same(Vector4::op_Implicit(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3)));
    EXPECT_TRUE(Same(Vector2::op_Implicit(Vector3(1, 2, 3)), Vector2(1, 2)));
    EXPECT_TRUE(Same(-Vector3(0.0f, 1, -2), Vector3(-0.0f, -1, 2)));
}

TEST_F(ValueTypesTest, IndexersRaiseOutsideTheirRange)
{
    // Each case is a closure, so the raise happens inside RaisedClass and the label names the case
    // that failed.
    struct Case
    {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"Vector2[2]", [] { Vector2().get_Item(2); }},
        {"Vector3[3]", [] { Vector3().get_Item(3); }},
        {"Vector3[-1] =", [] { Vector3().set_Item(-1, 0); }},
        {"Vector4[-1]", [] { Vector4().get_Item(-1); }},
        {"Quaternion[4]", [] { Quaternion().get_Item(4); }},
        {"Matrix4x4[16]", [] { Matrix4x4::get_identity().get_Item(16); }},
        {"SH[3, 0]", [] { Rendering::SphericalHarmonicsL2().get_Item(3, 0); }},
        {"SH[0, 27] =", [] { Rendering::SphericalHarmonicsL2().set_Item(0, 27, 1); }},
    };
    // Both SH cases come to a flat index of 27, three channels of nine coefficients having 0 to
    // 26: 3 * 9 + 0 and 0 * 9 + 27.
    for (const Case& c : cases)
        EXPECT_EQ(RaisedClass(c.run), "IndexOutOfRangeException") << c.what;
    Vector3 v(1, 2, 3);
    v.set_Item(2, 9);
    EXPECT_EQ(v.get_Item(2), 9.0f);
}

TEST_F(ValueTypesTest, TextFormsUseTheCompositeFormatter)
{
    // 2.25 is exact in binary and comes out as 2.3, so a half is rounded away from zero; rounding
    // to even would give 2.2.
    EXPECT_EQ(Vector2(1, 2.25f).ToString()->ToUTF8(), "(1.0, 2.3)");
    EXPECT_EQ(Vector3(1, 2, 3).ToString()->ToUTF8(), "(1.0, 2.0, 3.0)");
    EXPECT_EQ(Vector3(1, 2, 3).ToString(Kelto::Str("F2"))->ToUTF8(), "(1.00, 2.00, 3.00)");
    EXPECT_EQ(Quaternion::get_identity().ToString()->ToUTF8(), "(0.0, 0.0, 0.0, 1.0)");
    EXPECT_EQ(Color32(255, 0, 127, 255).ToString()->ToUTF8(), "RGBA(255, 0, 127, 255)");
    EXPECT_EQ(Rect(0, 0, 10, 10).ToString()->ToUTF8(), "(x:0.00, y:0.00, width:10.00, height:10.00)");
}

TEST_F(ValueTypesTest, RotationsGoThroughTheEngine)
{
    // Angles read back are not negative here: -90 returns as 270.
    Vector3 euler = Quaternion::Euler(0, -90, 0).get_eulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 270.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
    EXPECT_TRUE(Same(Quaternion::Euler(0, 0, 0), Quaternion::get_identity()));
    // The inverse flips the signs of x, y and z and does not divide by the length, so a w of 2
    // stays 2.
    EXPECT_TRUE(Same(Quaternion::Inverse(Quaternion(0, 0, 0, 2)), Quaternion(0, 0, 0, 2)));
    Quaternion q = Quaternion::Euler(10, 20, 30);
    // Both quaternions describe the same rotation, yet the operator tells them apart.
    EXPECT_TRUE(q != Quaternion(-q.x, -q.y, -q.z, -q.w));
    EXPECT_FALSE(q != q);
    // Starts at -1 so that the 0 checked below must have been written by the call; with no turn
    // the axis falls back to x.
    float angle = -1;
    Vector3 axis;
    Quaternion::get_identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_TRUE(Same(axis, Vector3(1, 0, 0)));
    EXPECT_TRUE(Same(Quaternion::Slerp(q, Quaternion::get_identity(), 5), Quaternion::get_identity()));

    // The recorder is installed for this one call and taken out before the checks, so exactly one
    // line is expected.
    testlog::Clear();
    SetLogEntryHandler(&testlog::Record<false>);
    Quaternion look = Quaternion::LookRotation(Vector3(0, 0, 0));
    SetLogEntryHandler(nullptr);
    EXPECT_TRUE(Same(look, Quaternion::get_identity()));
    ASSERT_EQ(testlog::Lines().size(), 1u);
    // rfind with a start of 0 can match at the front alone, which makes this a test for a prefix.
    EXPECT_EQ(testlog::Lines()[0].rfind("Look rotation viewing vector is zero", 0), 0u);
    // Parallel up: the from-to rotation of the forward direction.
    Vector3 forward = Quaternion::LookRotation(Vector3(0, 2, 0), Vector3(0, 1, 0)) * Vector3(0, 0, 1);
    EXPECT_TRUE(forward == Vector3(0, 1, 0));
}

TEST_F(ValueTypesTest, ProductsAgreeWithTheEngineToTheBit)
{
    Quaternion q = Quaternion::Euler(12.5f, -47, 101);
    Vector3 p(0.3f, -7.25f, 1e3f);
    Vector3 scripted = q * p;
    // bit_cast reinterprets the script value as the engine's type, which compiles only while the
    // two have the same size.
    Vector3f engine = RotateVectorByQuat(std::bit_cast<Quaternionf>(q), Vector3f(p.x, p.y, p.z));
    // Comparing the bits also separates +0 from -0, which a float comparison would let pass.
    EXPECT_EQ(std::bit_cast<uint32_t>(scripted.x), std::bit_cast<uint32_t>(engine.x));
    EXPECT_EQ(std::bit_cast<uint32_t>(scripted.y), std::bit_cast<uint32_t>(engine.y));
    EXPECT_EQ(std::bit_cast<uint32_t>(scripted.z), std::bit_cast<uint32_t>(engine.z));

    Matrix4x4 a = Matrix4x4::TRS(Vector3(1, 2, 3), q, Vector3(2, 0.5f, 3));
    Matrix4x4 b = Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000);
    Matrix4x4 scriptedProduct = a * b;
    Matrix4x4f engineProduct = std::bit_cast<Matrix4x4f>(a);
    // Multiplies a copy of a on the right by b, the same order as a * b above.
    engineProduct *= std::bit_cast<Matrix4x4f>(b);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(scriptedProduct.get_Item(i)), std::bit_cast<uint32_t>(engineProduct[i]))
            << i;
    // Sum order of one element: ((l0 r0 + l1 r1) + l2 r2) + l3 r3, no fused multiply-add.
    Vector4 v = a * Vector4(1, 2, 3, 1);
    // The last row of a TRS matrix is 0, 0, 0, 1, so w is 1 and the full product must equal the
    // 3x4 one exactly; MultiplyPoint is held to the tolerant operator.
    Vector3 point = a.MultiplyPoint3x4(Vector3(1, 2, 3));
    EXPECT_TRUE(Same(Vector4::op_Implicit(v), point));
    EXPECT_TRUE(a.MultiplyPoint(Vector3(1, 2, 3)) == point);
}

TEST_F(ValueTypesTest, MatricesIndexInvertAndCompare)
{
    Matrix4x4 m = Matrix4x4::TRS(Vector3(5, 6, 7), Quaternion::get_identity(), Vector3(1, 1, 1));
    EXPECT_EQ(m.get_Item(0, 3), m.m03);
    EXPECT_EQ(m.m03, 5.0f);
    m.m01 = 42;
    // Elements are stored by column, so the index is row + column * 4: (4, 0) is element 4, which
    // is m01.
    EXPECT_EQ(m.get_Item(4, 0), 42.0f);
    EXPECT_TRUE(Same(m.GetColumn(3), Vector4(5, 6, 7, 1)));
    EXPECT_TRUE(Same(m.GetRow(0), Vector4(1, 42, 0, 5)));
    Matrix4x4 zero = Matrix4x4::get_zero();
    // Starts as identity so that the zero matrix found below proves that a failed Invert still
    // writes its result.
    Matrix4x4 dest = Matrix4x4::get_identity();
    EXPECT_FALSE(Matrix4x4::Invert(zero, dest));
    EXPECT_TRUE(dest == zero);
    EXPECT_TRUE(zero.get_inverse() == zero);
    Matrix4x4 t = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0), Vector3(2, 2, 2));
    EXPECT_TRUE((t * t.get_inverse()).get_isIdentity());
    EXPECT_FALSE(t.get_isIdentity());
    EXPECT_TRUE(Same(t.get_transpose().get_transpose(), t));
    EXPECT_TRUE(Same(t.MultiplyVector(Vector3(0, 0, 0)), Vector3(0, 0, 0)));
    // The width runs from -2 to 2, so m00 is 2 / 4 = 0.5. The corner element m33 is 1 for this
    // projection and 0 for a perspective one.
    Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0.1f, 10);
    EXPECT_FLOAT_EQ(o.m00, 0.5f);
    EXPECT_EQ(o.m33, 1.0f);
    EXPECT_EQ(Matrix4x4::Perspective(90, 1, 1, 10).m33, 0.0f);
    Matrix4x4 nearly = Matrix4x4::get_identity();
    nearly.m00 = 1.000001f;
    EXPECT_TRUE(nearly == Matrix4x4::get_identity());
    EXPECT_FALSE(Same(nearly, Matrix4x4::get_identity()));
}

TEST_F(ValueTypesTest, RectsAreHalfOpenAndExact)
{
    Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains(Vector2(0, 0)));
    EXPECT_TRUE(r.Contains(Vector2(9.99f, 9.99f)));
    EXPECT_FALSE(r.Contains(Vector2(10, 5)));
    // The point lies on the upper edge, y = 10, which is outside; z plays no part.
    EXPECT_FALSE(r.Contains(Vector3(5, 10, -3)));
    // Moving one edge keeps the opposite one: xMin 2 leaves xMax at 10 and the width at 8, and
    // xMax 4 then makes the width 2.
    r.set_xMin(2);
    EXPECT_TRUE(Rect::op_Equality(r, Rect(2, 0, 8, 10)));
    r.set_xMax(4);
    EXPECT_TRUE(Rect::op_Equality(r, Rect(2, 0, 2, 10)));
    // The corners are not put in order, so the width is 1 - 5 = -4, and no x can be at least 5 and
    // below 1.
    Rect inverted = Rect::MinMaxRect(5, 5, 1, 1);
    EXPECT_EQ(inverted.get_width(), -4.0f);
    EXPECT_FALSE(inverted.Contains(Vector2(3, 3)));
    // Unlike the vector operators, the rectangle's are exact, and a NaN makes a rectangle unequal
    // to itself; Equals still matches it.
    EXPECT_TRUE(Rect::op_Inequality(Rect(0, 0, 1, 1), Rect(0, 0, 1.000001f, 1)));
    Rect withNaN(kNaN, 0, 1, 1);
    EXPECT_TRUE(Rect::op_Inequality(withNaN, withNaN));
    EXPECT_TRUE(Same(withNaN, withNaN));
}

TEST_F(ValueTypesTest, BoundsRaysAndPlanes)
{
    Bounds box(Vector3(0, 0, 0), Vector3(2, 2, 2));
    // The second argument is the full size, so box spans -1 to 1 and this one 1 to 3. They share
    // the single corner (1, 1, 1), which counts as meeting.
    Bounds touching(Vector3(2, 2, 2), Vector3(2, 2, 2));
    EXPECT_TRUE(box.Intersects(touching));
    EXPECT_TRUE(box.Contains(Vector3(1, 1, 1)));
    EXPECT_FALSE(box.Contains(Vector3(1.01f, 0, 0)));
    // The nearest point of the box is at x = 1, so the distance is 2 and its square 4.
    EXPECT_FLOAT_EQ(box.SqrDistance(Vector3(3, 0, 0)), 4.0f);
    EXPECT_TRUE(Same(box.ClosestPoint(Vector3(3, 0.5f, -5)), Vector3(1, 0.5f, -1)));
    Bounds grown = box;
    // x now runs from -1 to 3, which puts the centre at 1 and the half width at 2.
    grown.Encapsulate(Vector3(3, 0, 0));
    EXPECT_TRUE(Same(grown.get_center(), Vector3(1, 0, 0)));
    EXPECT_TRUE(Same(grown.get_extents(), Vector3(2, 1, 1)));
    float distance = 0;
    // From inside the box the entry point lies behind the origin, so the hit is reported with a
    // negative distance.
    EXPECT_TRUE(box.IntersectRay(Ray(Vector3(0, 0, 0), Vector3(1, 0, 0)), distance));
    EXPECT_LT(distance, 0.0f);
    EXPECT_TRUE(box.IntersectRay(Ray(Vector3(-5, 0, 0), Vector3(1, 0, 0)), distance));
    EXPECT_FLOAT_EQ(distance, 4.0f);
    EXPECT_FALSE(box.IntersectRay(Ray(Vector3(-5, 0, 0), Vector3(-1, 0, 0))));

    // The direction is normalised on construction, so GetPoint(5) is 5 units away and not 50.
    Ray ray(Vector3(0, 0, 0), Vector3(0, 0, 10));
    EXPECT_TRUE(Same(ray.get_direction(), Vector3(0, 0, 1)));
    EXPECT_TRUE(Same(ray.GetPoint(5), Vector3(0, 0, 5)));

    // The plane is y = 2. Its points satisfy dot(normal, p) + distance = 0, which makes the
    // distance -2.
    Plane plane(Vector3(0, 2, 0), Vector3(0, 1, 0));
    EXPECT_TRUE(Same(plane.get_normal(), Vector3(0, 1, 0)));
    EXPECT_EQ(plane.get_distance(), -2.0f);
    float enter = -1;
    // A parallel ray misses and sets enter to 0; the -1 before the call shows that it was written.
    EXPECT_FALSE(plane.Raycast(Ray(Vector3(0, 5, 0), Vector3(1, 0, 0)), enter));
    EXPECT_EQ(enter, 0.0f);
    // The ray points away, so the result is false, but enter still holds the signed distance (2 -
    // 5) / 1 = -3.
    EXPECT_FALSE(plane.Raycast(Ray(Vector3(0, 5, 0), Vector3(0, 1, 0)), enter));
    EXPECT_LT(enter, 0.0f);
    EXPECT_TRUE(plane.Raycast(Ray(Vector3(0, 5, 0), Vector3(0, -1, 0)), enter));
    EXPECT_FLOAT_EQ(enter, 3.0f);
    // The order of the points decides the side: (b - a) x (c - a) is (0, 1, 0), and swapping the
    // last two would turn it over.
    Plane throughThree(Vector3(0, 1, 0), Vector3(0, 1, 1), Vector3(1, 1, 0));
    EXPECT_TRUE(Same(throughThree.get_normal(), Vector3(0, 1, 0)));
    EXPECT_EQ(throughThree.get_distance(), -1.0f);
}

TEST_F(ValueTypesTest, ColoursConvertByTruncation)
{
    EXPECT_EQ(Color(1, 0, 0).a, 1.0f);
    EXPECT_TRUE(Same(Color::Lerp(Color::get_black(), Color::get_white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1)));
    // Scaling covers alpha as well, 0.5 * 2 = 1, and dividing by zero gives infinity instead of
    // raising.
    EXPECT_EQ((Color(1, 1, 1, 0.5f) * 2.0f).a, 1.0f);
    EXPECT_TRUE(std::isinf((Color(1, 1, 1, 1) / 0.0f).r));
    // Channels are held within 0 to 1, multiplied by 255 and cut off: 0.5 gives 127.5 and so 127,
    // and 0.999 gives 254.7 and so 254, where rounding would give 255. NaN becomes 0.
    struct Case
    {
        Color color;
        Color32 bytes;
    } cases[] = {
        {Color(1.2f, -0.1f, 0.5f, 1), Color32(255, 0, 127, 255)},
        {Color::get_yellow(), Color32(255, 235, 4, 255)},
        {Color(0.998f, 0.999f, kNaN, 0), Color32(254, 254, 0, 0)},
    };
    for (const Case& c : cases)
    {
        Color32 b = Color32::op_Implicit(c.color);
        EXPECT_EQ((std::array<int, 4>{b.r, b.g, b.b, b.a}),
                  (std::array<int, 4>{c.bytes.r, c.bytes.g, c.bytes.b, c.bytes.a}));
    }
    // The inner conversion goes to floats and the outer one back to bytes. Cutting off must not
    // lose a step for any of the 256 values.
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(Color32::op_Implicit(Color32::op_Implicit(Color32(uint8_t(v), 0, 0, 0))).r, v);
    EXPECT_FALSE(Color(0.5f, 0.5f, 0.5f, 1) != Color(0.500001f, 0.5f, 0.5f, 1));
}

TEST_F(ValueTypesTest, GradientsOwnTheirNativeGradient)
{
    // New runs the constructor, which has to leave a native gradient in m_Ptr.
    Gradient* gradient = Kelto::New<Gradient>();
    EXPECT_NE(gradient->m_Ptr, nullptr);
    gradient->Finalize();  // what the collector runs; frees the native gradient
}

TEST_F(ValueTypesTest, SphericalHarmonics)
{
    Rendering::SphericalHarmonicsL2 sh;
    // Gives Clear a value to erase; without it the check would pass on a fresh object.
    sh.set_Item(1, 4, 7);
    sh.Clear();
    EXPECT_EQ(sh.get_Item(1, 4), 0.0f);
    sh.AddAmbientLight(Color(0.2f, 0.4f, 0.6f, 0));
    // Ambient light goes into coefficient 0 of each channel, and the other eight stay 0.
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(sh.get_Item(c, k), k == 0 ? (c == 0 ? 0.2f : c == 1 ? 0.4f : 0.6f) : 0.0f) << c << "," << k;
    Rendering::SphericalHarmonicsL2 before = sh;
    // Intensity 0 must leave the coefficients as they are, while intensity 1 on the same light
    // must change them.
    sh.AddDirectionalLight(Vector3(0, 1, 0), Color(1, 1, 1, 1), 0);
    EXPECT_TRUE(Rendering::SphericalHarmonicsL2::op_Equality(sh, before));
    sh.AddDirectionalLight(Vector3(0, 1, 0), Color(1, 1, 1, 1), 1);
    EXPECT_FALSE(Rendering::SphericalHarmonicsL2::op_Equality(sh, before));
    // The flat index is channel * 9 + coefficient and the sum alone is checked: (-1, 9) is 0, the
    // first red one, and (0, 9) is 9, the first green one.
    EXPECT_EQ(sh.get_Item(-1, 9), sh.shr0);
    EXPECT_EQ(sh.get_Item(0, 9), sh.shg0);
    EXPECT_EQ(sh.get_Item(2, 8), sh.shb8);
    Rendering::SphericalHarmonicsL2 negativeZero = before;
    // Equality treats the two zeros alike, while the hash sees their bits.
    negativeZero.shb8 = -0.0f;
    EXPECT_TRUE(Rendering::SphericalHarmonicsL2::op_Equality(before, negativeZero));
    EXPECT_NE(before.GetHashCode(), negativeZero.GetHashCode());
}

TEST_F(ValueTypesTest, BoneWeightsCompareInTwoStrengths)
{
    BoneWeight a{};
    a.set_weight0(0.5f);
    a.set_boneIndex2(3);
    BoneWeight b = a;
    // A weight this close passes the operator but not Equals; a bone index, changed further down,
    // has to match in the operator too.
    b.set_weight0(0.500001f);
    EXPECT_TRUE(BoneWeight::op_Equality(a, b));
    EXPECT_FALSE(Same(a, b));
    b = a;
    b.set_boneIndex2(4);
    EXPECT_TRUE(BoneWeight::op_Inequality(a, b));
}

TEST_F(ValueTypesTest, ValueTypeMembersAreCalledThroughTheRegistry)
{
    // The lookup text holds the name and the parameter list, so the empty brackets belong to it.
    Kelto::ScriptMethod* magnitude = Kelto::FindOwnMethodBySignature(Kelto::ClassOf<Vector3>(), "get_magnitude()");
    ASSERT_NE(magnitude, nullptr);
    // The invoker takes the boxed value as its object, null because there are no arguments, and
    // returns a boxed float: the length of (3, 4, 0) is 5.
    System::Object* result = magnitude->invoker(Kelto::Box(Vector3(3, 4, 0)), nullptr);
    EXPECT_EQ(*Kelto::Unbox<float>(result), 5.0f);
}
}  // namespace

TEST_F(ValueTypesTest, TheSimpleUIVertexIsWhiteFacingBack)
{
    // 60 bytes are 12 each for position and normal, 4 for the colour, 8 for each of the two uv
    // pairs and 16 for the tangent, with no padding.
    static_assert(sizeof(LudraEngine::UIVertex) == 60, "scripts and the engine share UIVertex arrays as blocks");
    const LudraEngine::UIVertex& v = LudraEngine::UIVertex::simpleVert;
    // Compared as whole lists, so a failure prints all the components together.
    EXPECT_EQ(std::vector<float>({v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z}),
              std::vector<float>({0, 0, 0, 0, 0, -1}));
    EXPECT_EQ(std::vector<float>({v.tangent.x, v.tangent.y, v.tangent.z, v.tangent.w}), std::vector<float>({1, 0, 0, -1}));
    EXPECT_EQ(std::vector<int>({v.color.r, v.color.g, v.color.b, v.color.a}), std::vector<int>({255, 255, 255, 255}));
    EXPECT_EQ(std::vector<float>({v.uv0.x, v.uv0.y, v.uv1.x, v.uv1.y}), std::vector<float>({0, 0, 0, 0}));
}
