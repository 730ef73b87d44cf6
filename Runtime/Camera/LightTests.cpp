/*
 * Checks how a light repairs its stored values, derives its render values, joins the global light
 * list and reads older serialized forms. Tests create a component, change it through its setters
 * and then read the results, calling CheckConsistency where a bad value must be repaired and
 * Precalc where derived values must follow a change. Messages are counted in a shared test log,
 * which is cleared just before the step under test.
 */
#include <cmath>
#include <limits>

#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
class LightTest : public cameratest::CameraTest
{
protected:
    template <class T>
    T* MakeTexture(int width, int height)
    {
        T* texture = Produce<T>();
        texture->Reset();
        // A cubemap needs six images, one per face, and a 2D texture one; the class ID of T picks
        // the count.
        texture->InitTexture(width, height, kTexFormatRGBA32, 0, T::kClassID == ClassID_Cubemap ? 6 : 1);
        m_Objects.push_back(texture);
        return texture;
    }
    // Counts lines that contain the text, so a line with two matches still counts once.
    static int CountLines(const std::string& part)
    {
        int n = 0;
        for (const std::string& line : testlog::Lines())
            n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(LightTest, ConsistencyClampsConeRangeAndModes)
{
    Light& light = MakeComponent<Light>();
    light.SetType(Light::kSpot);
    struct Angle
    {
        float stored, clamped;
    };
    // The cone is held to 1 to 179 degrees: 0 rises to 1, 200 falls to 179, and 45 is kept.
    for (Angle a : {Angle{0.0f, 1.0f}, Angle{200.0f, 179.0f}, Angle{45.0f, 45.0f}})
    {
        light.SetSpotAngle(a.stored);
        light.CheckConsistency();
        EXPECT_EQ(light.GetSpotAngle(), a.clamped) << a.stored;
    }
    struct Mode
    {
        int32_t stored, kept;
    };
    // The values 1, 2 and 4 are kept and the others tried become 4. The value is not treated as a
    // set of bits: 3 also becomes 4, although it combines 1 and 2.
    for (Mode m : {Mode{3, 4}, Mode{0, 4}, Mode{1, 1}, Mode{2, 2}, Mode{4, 4}, Mode{9, 4}, Mode{8, 4}})
    {
        light.SetLightmapping(m.stored);
        light.CheckConsistency();
        EXPECT_EQ(light.GetLightmapping(), m.kept) << m.stored;
    }
    light.SetRange(-3.0f);
    light.CheckConsistency();
    EXPECT_EQ(light.GetRange(), 0.0f);
    EXPECT_FALSE(light.IsValidToRender());

    testlog::Clear();
    // Infinity and NaN go back to the defaults, 1 for intensity and 10 for range, instead of to a
    // bound. NaN compares false with any limit, so a plain comparison would not catch it. Two bad
    // fields still give one message.
    light.SetIntensity(std::numeric_limits<float>::infinity());
    light.SetRange(std::numeric_limits<float>::quiet_NaN());
    light.CheckConsistency();
    EXPECT_EQ(light.GetIntensity(), 1.0f);
    EXPECT_EQ(light.GetRange(), 10.0f);
    EXPECT_EQ(CountLines("not finite"), 1);
}

TEST_F(LightTest, CookiesMustFitTheLightType)
{
    Light& spot = MakeComponent<Light>();
    spot.SetType(Light::kSpot);
    testlog::Clear();
    // A spot light takes a square 2D texture, so the 128 by 64 one is dropped with a message; the
    // square cubemap after it is dropped for its kind.
    spot.SetCookie(MakeTexture<Texture2D>(128, 64));
    spot.CheckConsistency();
    EXPECT_EQ(spot.GetCookie(), nullptr);
    EXPECT_EQ(CountLines("Spotlight cookies must be square (width and height must be equal)"), 1);
    spot.SetCookie(MakeTexture<Cubemap>(32, 32));
    spot.CheckConsistency();
    EXPECT_EQ(spot.GetCookie(), nullptr);

    // No type is set: a new light is a point light, which accepts a cubemap and drops even a
    // square 2D texture.
    Light& point = MakeComponent<Light>();
    point.SetCookie(MakeTexture<Texture2D>(64, 64));
    point.CheckConsistency();
    EXPECT_EQ(point.GetCookie(), nullptr);
    Cubemap* cube = MakeTexture<Cubemap>(32, 32);
    point.SetCookie(cube);
    point.CheckConsistency();
    EXPECT_EQ(point.GetCookie(), cube);
    // Derives the keyword and the attenuation texture from the cookie that passed the check; the
    // cookie itself then serves as that texture.
    point.Precalc();
    EXPECT_EQ(point.GetKeywordMode(), Light::kKeywordPointCookie);
    EXPECT_EQ(point.GetAttenuationTextureInstanceID(), cube->GetInstanceID());
}

TEST_F(LightTest, AttenuationFadesOverTheLastFifth)
{
    // The argument is the squared distance over the squared range, and the curve is 1 / (1 + 25x).
    // At 0.64, which is 0.8 of the range, it gives 1/17, not yet faded. At 1 it would still give
    // 1/26, so the fade has to bring it down to 0 there.
    EXPECT_FLOAT_EQ(Light::AttenuateNormalized(0.64f), 1.0f / 17.0f);
    EXPECT_EQ(Light::AttenuateNormalized(1.0f), 0.0f);
    EXPECT_EQ(Light::AttenuateNormalized(1.01f), 0.0f);
    EXPECT_FLOAT_EQ(Light::AttenuateNormalized(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(Light::AttenuateNormalized(0.2f), 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(Light::CalcQuadFac(5.0f), 1.0f);
}

TEST_F(LightTest, DerivedValuesAndKeywords)
{
    Light& light = MakeComponent<Light>();
    light.SetType(Light::kSpot);
    light.SetSpotAngle(90.0f);
    light.SetIntensity(2.0f);
    light.SetColor(ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f));
    // Intensity scales alpha as well as colour: 0.5 * 2 is 1 for red, and 1 * 2 is 2 for alpha.
    // These values are read without an explicit Precalc after the setters.
    EXPECT_FLOAT_EQ(light.GetFinalColor().r, 1.0f);
    EXPECT_FLOAT_EQ(light.GetFinalColor().a, 2.0f);
    // Half of the 90 degree cone is 45 degrees, whose cotangent is 1.
    EXPECT_NEAR(light.GetCotanHalfSpotAngle(), 1.0f, 1e-5f);
    EXPECT_EQ(light.GetKeywordMode(), Light::kKeywordSpot);
    EXPECT_EQ(light.GetAttenuationTextureInstanceID(), 0);  // no cookie and no default spot cookie
    light.SetType(Light::kDirectional);
    light.Precalc();
    EXPECT_EQ(light.GetKeywordMode(), Light::kKeywordDirectional);
    EXPECT_EQ(light.GetProjectionMode(), 3);
    light.GetShadowsForEditing().m_Resolution = 2;
    EXPECT_EQ(light.GetFinalShadowResolution(), 2);
}

// Multiplies the matrix by a column vector and does not divide by w, so the tests can check w
// itself.
Vector4f ApplyLightMatrix(const Matrix4x4f& m, const Vector4f& p)
{
    const float in[4] = {p.x, p.y, p.z, p.w};
    float out[4] = {};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r] += m.Get(r, c) * in[c];
    return Vector4f(out[0], out[1], out[2], out[3]);
}

int LightTestLinearSpace()
{
    return 1;
}

TEST_F(LightTest, InLinearSpaceTheFinalColourIsConvertedButNotItsAlpha)
{
    // The source is removed again before the colours are read, so the conversion must already
    // happen inside SetColor.
    Texture::SetActiveColorSpaceSource(&LightTestLinearSpace);
    Light& light = MakeComponent<Light>();
    light.SetColor(ColorRGBAf(0.04f, 0.5f, 2.0f, 0.5f));
    Texture::SetActiveColorSpaceSource(nullptr);
    // The channels cover three branches of the conversion: 0.04 lies on the linear part of the
    // sRGB curve, 0.5 on its power part, and 2, being above 1, uses a plain power of 2.2.
    EXPECT_FLOAT_EQ(light.GetFinalColor().r, 0.04f / 12.92f);
    EXPECT_FLOAT_EQ(light.GetFinalColor().g, std::pow(0.555f / 1.055f, 2.4f));
    EXPECT_FLOAT_EQ(light.GetFinalColor().b, std::pow(2.0f, 2.2f));
    EXPECT_EQ(light.GetFinalColor().a, 0.5f);
}

// The texture matrix of each projection, applied to a point in the light's
// space (world to light is the identity here).
TEST_F(LightTest, TheLightMatrixFollowsTheProjection)
{
    Light& light = MakeComponent<Light>();
    light.SetRange(10.0f);
    const Vector4f p(2.0f, 4.0f, 5.0f, 1.0f);
    Matrix4x4f untouched;
    // A scale of 7 marks a matrix that GetMatrix left alone: a directional light without a cookie
    // gives 2 * 7 = 14, 4 * 7 = 28 and 5 * 7 = 35.
    untouched.SetScale(Vector3f(7.0f, 7.0f, 7.0f));
    struct Case
    {
        int32_t type;
        Vector4f expected;
    };
    // Half of the default 30 degree cone is 15 degrees, and 0.5 is the depth 5 over the range 10,
    // so w is about 0.268. It grows with depth, which makes the divide by w follow the cone.
    const float spotW = 2.0f * std::tan(15.0f / 180.0f * 3.14159265f) * 0.5f;
    for (Case c : {Case{Light::kSpot, Vector4f(0.2f, 0.4f, 0.5f, spotW)},
                   Case{Light::kPoint, Vector4f(0.2f, 0.4f, 0.5f, 1.0f)},
                   Case{Light::kDirectional, Vector4f(14.0f, 28.0f, 35.0f, 1.0f)}})
    {
        light.SetType(c.type);
        light.Precalc();
        // A fresh copy for each case; otherwise the directional case would show the point light's
        // matrix.
        Matrix4x4f m = untouched;
        light.GetMatrix(Matrix4x4f::identity, m);
        const Vector4f out = ApplyLightMatrix(m, p);
        EXPECT_NEAR(out.x, c.expected.x, 1e-5f) << c.type;
        EXPECT_NEAR(out.y, c.expected.y, 1e-5f) << c.type;
        EXPECT_NEAR(out.z, c.expected.z, 1e-5f) << c.type;
        EXPECT_NEAR(out.w, c.expected.w, 1e-5f) << c.type;
    }
    // A directional cookie: a tile of the cookie's size, centred, flat in z.
    light.SetCookie(MakeTexture<Texture2D>(16, 16));
    // The light is still directional from the last case. Its cookie size is the default 10, so x
    // becomes 2 / 10 + 0.5 = 0.7.
    light.Precalc();
    Matrix4x4f m;
    light.GetMatrix(Matrix4x4f::identity, m);
    const Vector4f out = ApplyLightMatrix(m, p);
    EXPECT_FLOAT_EQ(out.x, 0.5f + 0.2f);
    EXPECT_FLOAT_EQ(out.y, 0.5f + 0.4f);
    EXPECT_EQ(out.z, 0.0f);
}

TEST_F(LightTest, EnabledLightsAreInTheLightList)
{
    Light& light = MakeComponent<Light>();
    EXPECT_TRUE(light.GetListNode().IsInList());
    const size_t count = GetLightManager().GetLightCount();
    light.SetEnabled(false);
    EXPECT_FALSE(light.GetListNode().IsInList());
    EXPECT_EQ(GetLightManager().GetLightCount(), count - 1);
    light.SetEnabled(true);
    EXPECT_EQ(GetLightManager().GetLightCount(), count);
    // Moving the light is seen by the list's users.
    light.GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(light.GetWorldPosition(), Vector3f(1.0f, 2.0f, 3.0f));
}

TEST_F(LightTest, StoredLayoutAndOlderForms)
{
    Light& light = MakeComponent<Light>();
    light.SetType(Light::kSpot);
    light.SetSpotAngle(30.0f);
    light.SetIntensity(0.75f);
    TypeTree tree;
    GenerateTypeTree(light, tree, 0);
    EXPECT_EQ(tree.Root().GetNode().m_Version, 6);
    EXPECT_EQ(cameratest::FindChild(tree, "m_ActuallyLightmapped").GetNode().m_MetaFlag, 0x800001u | 0x4000u);
    EXPECT_STREQ(cameratest::FindChild(tree, "m_Flare").Type(), "PPtr<Flare>");

    // Version 2: the cookie size follows the cone; below 6 the intensity doubles.
    Light& old = MakeComponent<Light>();
    // The data is written in the current layout and just the version in its tree is lowered, so
    // the reader takes its upgrade steps: the cookie size becomes twice the 30 degree cone, and
    // 0.75 becomes 1.5.
    cameratest::SafeReadThroughTree(light, old, [](TypeTree& t) { t.GetNodeMutable(t.Root()).m_Version = 2; });
    EXPECT_EQ(old.GetCookieSize(), 60.0f);
    EXPECT_FLOAT_EQ(old.GetIntensity(), 1.5f);

    // The bounce intensity under its old name.
    Light& renamed = MakeComponent<Light>();
    Light& source = MakeComponent<Light>();
    source.SetBounceIntensity(3.0f);
    // Renaming the tree's node makes the stored field appear under its old name, while the version
    // stays current and no other upgrade applies.
    cameratest::SafeReadThroughTree(source, renamed, [](TypeTree& t) {
        t.AssignNameString(cameratest::FindChild(t, "m_BounceIntensity"), "m_IndirectIntensity");
    });
    EXPECT_EQ(renamed.GetBounceIntensity(), 3.0f);
}
}  // namespace
