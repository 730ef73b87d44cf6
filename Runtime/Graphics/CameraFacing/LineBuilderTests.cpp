#include "Runtime/Graphics/CameraFacing/LineBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/CameraFacing/LineBuildPaths.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
struct Built
{
    std::vector<LineVertex> vertices;
    MinMaxAABB box;
};

Built Build(LineParameters p, const std::vector<Vector3f>& points, const Matrix4x4f& camera = Matrix4x4f::identity)
{
    Built out;
    out.vertices.resize(points.size() * 2 + 1);
    // A guard vertex after the strip: the builder must stop at 2n.
    out.vertices.back().u = 42.0f;
    p.outVertices = out.vertices.data();
    p.outAABB = &out.box;
    p.cameraTransform = camera;
    Build3DLine(p, points.data(), int(points.size()));
    return out;
}

LineParameters Widths(float start, float end)
{
    LineParameters p;
    p.startWidth = start;
    p.endWidth = end;
    p.m_StartColor = ColorRGBA32(255, 0, 0, 255);
    p.m_EndColor = ColorRGBA32(0, 0, 255, 55);
    return p;
}
}  // namespace

TEST(LineBuilder, TwoPointsMakeAStripOfFourWithTheirTextureCoordinatesInOrder)
{
    // In front of the camera, across its view: the side vector is the y axis.
    const Built b = Build(Widths(1, 0), {Vector3f(-1, 0, 5), Vector3f(1, 0, 5)});
    const float uv[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(b.vertices[i].u, uv[i][0]) << i;
        EXPECT_EQ(b.vertices[i].v, uv[i][1]) << i;
    }
    EXPECT_EQ(b.vertices[4].u, 42.0f);
    // Width 1 at the start: half a unit either side; width 0 at the end.
    EXPECT_FLOAT_EQ(std::fabs(b.vertices[0].position.y - b.vertices[1].position.y), 1.0f);
    EXPECT_EQ(b.vertices[2].position, b.vertices[3].position);
    EXPECT_EQ(b.vertices[0].color, ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(b.vertices[3].color, ColorRGBA32(0, 0, 255, 55));
    // The box holds the input points.
    EXPECT_EQ(b.box.GetMin(), Vector3f(-1, 0, 5));
    EXPECT_EQ(b.box.GetMax(), Vector3f(1, 0, 5));
}

TEST(LineBuilder, TheMiddleOfThreePointsTakesHalfTheWidthsAndTheColourHalfway)
{
    const Built b = Build(Widths(1, 3), {Vector3f(-1, 0, 5), Vector3f(0, 0, 5), Vector3f(1, 0, 5)});
    const float half = std::fabs(b.vertices[2].position.y - b.vertices[3].position.y) * 0.5f;
    EXPECT_FLOAT_EQ(half, (1.0f + 3.0f) / 4.0f);
    EXPECT_EQ(b.vertices[2].u, 0.5f);
    EXPECT_EQ(b.vertices[2].color, ColorRGBA32(128, 0, 128, 155));
}

TEST(LineBuilder, SegmentsOnARayFromTheCameraHaveNoWidthAndNoNaN)
{
    const Built b = Build(Widths(2, 2), {Vector3f(0, 0, 1), Vector3f(0, 0, 4), Vector3f(0, 0, 9)});
    for (int i = 0; i < 6; i += 2)
    {
        EXPECT_FALSE(std::isnan(b.vertices[i].position.x) || std::isnan(b.vertices[i].position.y)) << i;
        EXPECT_EQ(b.vertices[i].position, b.vertices[i + 1].position) << i;
    }
    // Coinciding points too.
    const Built same = Build(Widths(2, 2), {Vector3f(1, 1, 1), Vector3f(1, 1, 1)});
    EXPECT_EQ(same.vertices[0].position, same.vertices[1].position);
}

TEST(LineBuilder, PointsGoToCameraSpaceWhileTheBoxKeepsThemAsGiven)
{
    Matrix4x4f camera;
    camera.SetTranslate(Vector3f(0, 0, 10));
    const Built b = Build(Widths(0, 0), {Vector3f(-1, 0, 0), Vector3f(1, 0, 0)}, camera);
    EXPECT_EQ(b.vertices[0].position, Vector3f(-1, 0, 10));
    EXPECT_EQ(b.box.GetMax(), Vector3f(1, 0, 0));
}

TEST(LineBuilder, FewerThanTwoPointsWriteNothing)
{
    const Built b = Build(Widths(1, 1), {Vector3f(1, 2, 3)});
    EXPECT_EQ(b.vertices[0].u, 0.0f);
    EXPECT_EQ(b.vertices[2].u, 42.0f);
    EXPECT_FALSE(b.box.IsValid());
}

TEST(LineBuilder, TheGradientRoundsDownBetweenItsKeys)
{
    const ColorRGBA32 keys[5] = {ColorRGBA32(10, 20, 30, 40), ColorRGBA32(10, 20, 30, 40),
                                 ColorRGBA32(10, 20, 30, 40), ColorRGBA32(0, 255, 255, 255),
                                 ColorRGBA32(255, 255, 255, 0)};
    // The last point sits just short of key 4.
    EXPECT_EQ(GradientColorAt(keys, 1.0f), ColorRGBA32(254, 255, 255, 0));
    EXPECT_EQ(GradientColorAt(keys, 0.0f), keys[0]);
    // Through the builder: the gradient takes the two colours' place.
    LineParameters p = Widths(1, 1);
    p.gradient = keys;
    const Built b = Build(p, {Vector3f(0, 0, 5), Vector3f(1, 0, 5)});
    EXPECT_EQ(b.vertices[0].color, keys[0]);
    EXPECT_EQ(b.vertices[3].color, ColorRGBA32(254, 255, 255, 0));
}

// Long lines are built four points at a time where the two colours blend:
// positions, texture coordinates and the box come out bit for bit as the
// point-by-point build gives them (a gradient's line), whatever the length's
// remainder or how many runs of blocks it takes, and each colour is the blend
// rounded to the nearest byte.
TEST(LineBuilder, FourPointsAtATimeBuildWhatOneAtATimeBuilds)
{
    Matrix4x4f camera;
    camera.SetTRS(Vector3f(1, -2, 10), Quaternionf(0.1305262f, 0.0f, 0.0f, 0.9914449f), Vector3f(1, 1, 1));
    const ColorRGBA32 keys[5] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(255, 0, 0, 255), ColorRGBA32(255, 0, 0, 255),
                                 ColorRGBA32(255, 0, 0, 255), ColorRGBA32(255, 0, 0, 255)};
    for (int count : {8, 9, 10, 11, 12, 13, 21, 71, 135})
    {
        std::vector<Vector3f> points;
        for (int i = 0; i < count; ++i)
            points.push_back(Vector3f(std::sin(float(i) * 0.7f) * 4.0f, float(i) * 0.3f, std::cos(float(i) * 0.4f)));
        points[3] = points[2];  // a segment of no length keeps its side unscaled
        LineParameters blended = Widths(0.5f, 0.1f);
        LineParameters stepped = blended;
        stepped.gradient = keys;
        const Built fast = Build(blended, points, camera);
        const Built slow = Build(stepped, points, camera);
        for (size_t v = 0; v < fast.vertices.size() - 1; ++v)
        {
            const LineVertex& a = fast.vertices[v];
            const LineVertex& b = slow.vertices[v];
            ASSERT_EQ(std::memcmp(&a.position, &b.position, sizeof a.position), 0) << count << " " << v;
            ASSERT_EQ(std::memcmp(&a.u, &b.u, 8), 0) << count << " " << v;
            const float t = float(v / 2) / float(count - 1);
            auto byte = [&](uint8_t from, uint8_t to) {
                const float f = (1.0f - t) * (float(from) / 255.0f) + t * (float(to) / 255.0f);
                return int(f >= 1.0f ? 255.0f : f * 255.0f + 0.5f);
            };
            EXPECT_EQ(a.color.r, byte(255, 0)) << count << " " << v;
            EXPECT_EQ(a.color.a, byte(255, 55)) << count << " " << v;
        }
        EXPECT_EQ(fast.vertices.back().u, 42.0f);
        EXPECT_EQ(fast.box.m_Min, slow.box.m_Min);
        EXPECT_EQ(fast.box.m_Max, slow.box.m_Max);
    }
}

// Every path this processor can take builds what the point-by-point build
// does: the same bits in every vertex (a NaN where it has a NaN) and the same
// box, over lengths that leave each lane width a different remainder or take
// several runs of blocks, and over the segments that need care: of no length,
// on a ray from the camera, and through a point that is not a number.
TEST(LineBuilder, EveryPathBuildsWhatThePointByPointBuildBuilds)
{
    Matrix4x4f turned, moved;
    turned.SetTRS(Vector3f(1, -2, 10), Quaternionf(0.1305262f, 0.0f, 0.0f, 0.9914449f), Vector3f(1, 1, 1));
    moved.SetTranslate(Vector3f(0, 0, 10));
    enum Shape { kWavy, kRepeated, kOnARay, kNaN };
    struct Case
    {
        Shape shape;
        int count;
    };
    const Case cases[] = {{kWavy, 7},      {kWavy, 8},      {kWavy, 15},   {kWavy, 16},     {kWavy, 17},
                          {kWavy, 23},     {kWavy, 24},     {kWavy, 31},   {kWavy, 135},    {kWavy, 1000},
                          {kRepeated, 40}, {kOnARay, 40},   {kNaN, 40},    {kNaN, 17}};
    auto same = [](float a, float b) {
        return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
    };
    for (const Case& c : cases)
    {
        std::vector<Vector3f> points;
        for (int i = 0; i < c.count; ++i)
            points.push_back(Vector3f(std::sin(float(i) * 0.7f) * 4.0f, float(i) * 0.3f, std::cos(float(i) * 0.4f)));
        if (c.shape == kRepeated)
            for (int i = 9; i < 21; ++i)
                points[i] = points[8];
        // Camera-space points along one direction from the eye, exactly:
        // their sides are zero.
        if (c.shape == kOnARay)
            for (int i = 5; i < 30; ++i)
                points[i] = Vector3f(3.0f * float(i), -2.0f * float(i), float(i) - 10.0f);
        const Matrix4x4f& camera = c.shape == kOnARay ? moved : turned;
        if (c.shape == kNaN)
            points[c.count / 2].y = std::nanf("");
        LineParameters p = Widths(0.5f, 0.1f);
        p.m_EndColor = ColorRGBA32(255, 255, 0, 128);
        std::vector<LineVertex> plain(points.size() * 2);
        MinMaxAABB plainBox;
        p.outVertices = plain.data();
        p.outAABB = &plainBox;
        p.cameraTransform = camera;
        Build3DLineVia(LineBuildPath::kPointByPoint, p, points.data(), c.count);
        for (LineBuildPath path : {LineBuildPath::kFourLanes, LineBuildPath::kEightLanes})
        {
            if (!LineBuildPathAvailable(path))
                continue;
            std::vector<LineVertex> fast(points.size() * 2 + 1);
            fast.back().u = 42.0f;
            MinMaxAABB box;
            p.outVertices = fast.data();
            p.outAABB = &box;
            Build3DLineVia(path, p, points.data(), c.count);
            for (size_t v = 0; v < plain.size(); ++v)
            {
                const LineVertex& a = fast[v];
                const LineVertex& b = plain[v];
                const bool equal = same(a.position.x, b.position.x) && same(a.position.y, b.position.y) &&
                                   same(a.position.z, b.position.z) && a.color == b.color && same(a.u, b.u) &&
                                   same(a.v, b.v);
                ASSERT_TRUE(equal) << "shape " << c.shape << " count " << c.count << " path " << int(path)
                                   << " vertex " << v;
            }
            EXPECT_EQ(fast.back().u, 42.0f);
            EXPECT_EQ(box.m_Min, plainBox.m_Min) << c.shape << " " << c.count << " " << int(path);
            EXPECT_EQ(box.m_Max, plainBox.m_Max) << c.shape << " " << c.count << " " << int(path);
        }
    }
}
