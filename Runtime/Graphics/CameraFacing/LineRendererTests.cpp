/*
 * Tests the renderer of a stored polyline from creation through bounds, scene entry, drawing and
 * loading. The fixture builds lines from point lists, and its shared base supplies the components,
 * the camera and a device whose draws and vertices can be read back. Drawing tests call
 * CurrentCamera before Render, because without a camera nothing is drawn. Loading tests write one
 * line to bytes, alter the bytes or the type tree, and read the result into a second line. A
 * disabled test writes seed files for a fuzz target instead of checking behaviour.
 */
#include "Runtime/Graphics/CameraFacing/LineRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Graphics/CameraFacing/BillboardAsset.h"
#include "Runtime/Graphics/CameraFacing/BillboardRenderer.h"
#include "Runtime/Graphics/CameraFacing/TrailRenderer.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Graphics/CameraFacing/CameraFacingTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

namespace
{
using camerafacingtest::CameraFacingTest;

class LineRendererTest : public CameraFacingTest
{
protected:
    // The number of points also decides visibility, so a list of one point gives an invisible line
    // and a list of two a visible one.
    LineRenderer& MakeLine(const std::vector<Vector3f>& points, bool world)
    {
        LineRenderer& line = MakeComponent<LineRenderer>();
        line.SetUseWorldSpace(world);
        line.SetPositions(points.data(), int(points.size()));
        return line;
    }
    // Raises the transform change by hand and then recomputes, so that bounds read afterwards
    // belong to the position just set.
    static void Refresh(LineRenderer& line)
    {
        line.TransformChanged(0);
        line.UpdateTransformInfo();
    }
};

// Reversed floats are compared as bit patterns, since a reversed value may be a NaN, which is
// unequal even to itself.
uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// The bits a float has after its four bytes are turned round: 5.0f is 0x40A00000 and becomes
// 0x0000A040.
uint32_t Swapped(float f)
{
    return __builtin_bswap32(Bits(f));
}
}  // namespace

TEST_F(LineRendererTest, AddedAtRunTimeItTakesTheDefaultsAndIsVisible)
{
    LineRenderer& line = MakeComponent<LineRenderer>();
    // The member initialiser in the header is false, so true here shows that creating the
    // component applied further defaults.
    EXPECT_TRUE(line.GetUseWorldSpace());
    EXPECT_EQ(line.GetPositions().size(), 2u);
    EXPECT_EQ(line.GetParameters().m_EndColor, ColorRGBA32(255, 255, 255, 255));
    EXPECT_TRUE(line.GetVisible());
}

TEST_F(LineRendererTest, ALocalLineFollowsItsTransformAWorldLineOnlyInItsLocalBounds)
{
    // The points centre on (1, 0, 0). With the object at y = 10 the local line's world bounds
    // centre on (1, 10, 0); the world line's stay put, and seen from the object they lie 10 lower,
    // at (1, -10, 0).
    const std::vector<Vector3f> points = {Vector3f(0, 0, 0), Vector3f(2, 0, 0)};
    LineRenderer& local = MakeLine(points, false);
    LineRenderer& world = MakeLine(points, true);
    for (LineRenderer* line : {&local, &world})
        line->QueryComponent<Transform>()->SetPosition(Vector3f(0, 10, 0));
    Refresh(local);
    Refresh(world);
    EXPECT_EQ(local.GetTransformInfo().worldAABB.GetCenter(), Vector3f(1, 10, 0));
    EXPECT_EQ(world.GetTransformInfo().worldAABB.GetCenter(), Vector3f(1, 0, 0));
    EXPECT_EQ(world.GetTransformInfo().localAABB.GetCenter(), Vector3f(1, -10, 0));

    // Drawn: the local line's points reach the builder moved, in the camera's space.
    CurrentCamera();
    local.Render(0, channels);
    std::vector<LineVertex> v = LastLineVertices();
    ASSERT_EQ(v.size(), 4u);
    // The first two vertices are the two sides of the ribbon at the first point, so their mean is
    // the point itself whatever the width.
    EXPECT_FLOAT_EQ((v[0].position.y + v[1].position.y) * 0.5f, 10.0f);
    world.Render(0, channels);
    v = LastLineVertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ((v[0].position.y + v[1].position.y) * 0.5f, 0.0f);
}

TEST_F(LineRendererTest, OnePointIsInvisibleNeverEntersTheSceneAndDrawsNothing)
{
    LineRenderer& line = MakeLine({Vector3f(1, 2, 3)}, true);
    EXPECT_FALSE(line.GetVisible());
    // Visibility alone does not put a renderer into the scene or take it out; UpdateRenderer has
    // to run after the points change. That is why it is called again once the second point is
    // there.
    line.UpdateRenderer();
    EXPECT_FALSE(line.IsInScene());
    CurrentCamera();
    // Render is called directly, past the scene, to show that it also checks the number of points
    // itself.
    line.Render(0, channels);
    EXPECT_TRUE(device->GetDraws().empty());
    // Two points: it enters.
    const Vector3f two[2] = {Vector3f(0, 0, 0), Vector3f(0, 0, 1)};
    line.SetPositions(two, 2);
    line.UpdateRenderer();
    EXPECT_TRUE(line.IsInScene());
}

TEST_F(LineRendererTest, ARefusedChunkOrNoCameraDrawsNothing)
{
    LineRenderer& line = MakeLine({Vector3f(0, 0, 5), Vector3f(1, 0, 5)}, true);
    // No camera is current yet, so this call must return without a draw.
    line.Render(0, channels);
    EXPECT_TRUE(device->GetDraws().empty());
    CurrentCamera();
    // One refusal is used up by the next Render. The call after it draws, which shows that a
    // refused chunk leaves the line fit to be drawn again.
    device->SetDynamicChunkRefusals(1);
    line.Render(0, channels);
    EXPECT_TRUE(device->GetDraws().empty());
    line.Render(0, channels);
    EXPECT_EQ(device->GetDraws().size(), 1u);
}

TEST_F(LineRendererTest, ALongLineTakesItsPointsFromTheTemporaryAllocator)
{
    // 200 points are 2,400 bytes, past the stack buffer.
    std::vector<Vector3f> points;
    for (int i = 0; i < 200; ++i)
        points.push_back(Vector3f(float(i) * 0.01f, 0, 5));
    LineRenderer& line = MakeLine(points, true);
    CurrentCamera();
    line.Render(0, channels);
    const std::vector<LineVertex> v = LastLineVertices();
    // Each point gives two vertices, so point 199 owns vertices 398 and 399. The line runs along x
    // and its width is laid across it, which leaves x at 199 * 0.01 = 1.99.
    ASSERT_EQ(v.size(), 400u);
    EXPECT_FLOAT_EQ(v[398].position.x, 1.99f);
}

TEST_F(LineRendererTest, AByteSwappedFileReversesTheFloatsButNotTheColours)
{
    LineRenderer& source = MakeLine({Vector3f(1, 2, 3), Vector3f(4, 5, 6)}, false);
    source.GetParameters().startWidth = 0.25f;
    source.GetParameters().endWidth = 3.0f;
    // The four bytes of each colour differ, so a reversed colour could not pass for the right one.
    source.GetParameters().m_StartColor = ColorRGBA32(1, 2, 3, 4);
    source.GetParameters().m_EndColor = ColorRGBA32(5, 6, 7, 8);
    std::vector<uint8_t> bytes = transfertest::WriteVirtual(source);
    // The stream as a big-endian file holds it, but for the point count, which
    // the test turns the other way: the floats then read back reversed.
    const size_t count = transfertest::WriteWith([&](auto& w) { source.Renderer::Transfer(w); }).size();
    // The points follow the base class's data, so the size of that data alone is the offset of
    // their count. Turned beforehand, the count comes out of the swapping reader as 2; left as
    // written it would be read as 0x02000000, or 33,554,432 points.
    const int32_t swappedTwo = int32_t(__builtin_bswap32(2u));
    std::memcpy(bytes.data() + count, &swappedTwo, 4);

    LineRenderer& read = MakeComponent<LineRenderer>();
    ReadStreamedFromMemory<true>(bytes.data(), bytes.size(), [&](auto& r) { read.VirtualRedirectTransfer(r); });
    ASSERT_EQ(read.GetPositions().size(), 2u);
    EXPECT_EQ(Bits(read.GetPositions()[1].y), Swapped(5.0f));
    EXPECT_EQ(Bits(read.GetParameters().startWidth), Swapped(0.25f));
    EXPECT_EQ(Bits(read.GetParameters().endWidth), Swapped(3.0f));
    EXPECT_EQ(read.GetParameters().m_StartColor, ColorRGBA32(1, 2, 3, 4));
    EXPECT_EQ(read.GetParameters().m_EndColor, ColorRGBA32(5, 6, 7, 8));
    // A component made at run time starts with true, so false must have come from the stream.
    EXPECT_FALSE(read.GetUseWorldSpace());
}

TEST_F(LineRendererTest, AFileThatNamesTheOldWorldSpaceFieldLoadsIt)
{
    LineRenderer& source = MakeLine({Vector3f(1, 2, 3), Vector3f(4, 5, 6)}, false);
    for (bool world : {true, false})
    {
        source.SetUseWorldSpace(world);
        LineRenderer& read = MakeComponent<LineRenderer>();
        // The target starts with the opposite value, so a field that the reader skipped would fail
        // the check below. Running both values rules out a fixed result.
        read.SetUseWorldSpace(!world);
        transfertest::SafeReadThroughTree(source, read,
                                          [](TypeTree& tree)
                                          {
                                              // Renaming the node makes the tree describe a file
                                              // with the older field name, while the data stays
                                              // the same. The reader must then match that name to
                                              // the current flag.
                                              TypeTreeIterator node = cameratest::FindChild(tree, "m_UseWorldSpace");
                                              ASSERT_TRUE(node);
                                              tree.AssignNameString(node, "m_WorldSpace");
                                          });
        EXPECT_EQ(read.GetUseWorldSpace(), world);
        EXPECT_EQ(read.GetPositions().size(), 2u);
    }
}

// Every stored colour's word carries meta flag 1 in the type tree, the
// trail's five and the line's two alike.
void CollectColourWords(TypeTreeIterator node, std::vector<uint32_t>& flags)
{
    // Walks the tree depth first and looks at names of children, so the word is found however
    // deeply a colour is nested; the starting node itself is not tested.
    for (TypeTreeIterator child = node.Children(); child; child = child.Next())
    {
        if (std::string(child.Name()) == "rgba")
            flags.push_back(child.GetNode().m_MetaFlag);
        CollectColourWords(child, flags);
    }
}

TEST_F(LineRendererTest, StoredColourWordsCarryMetaFlagOne)
{
    TypeTree line, trail;
    GenerateTypeTree(MakeLine({Vector3f(0, 0, 0), Vector3f(1, 0, 0)}, true), line, 0);
    GenerateTypeTree(MakeComponent<TrailRenderer>(), trail, 0);
    struct Case
    {
        const char* what;
        const TypeTree& tree;
        size_t colours;
    };
    for (const Case& c : {Case{"line", line, 2}, Case{"trail", trail, 5}})
    {
        std::vector<uint32_t> flags;
        CollectColourWords(c.tree.Root(), flags);
        // The count is asserted first, because the loop below would pass without checking anything
        // if no colour were found.
        ASSERT_EQ(flags.size(), c.colours) << c.what;
        for (uint32_t flag : flags)
            EXPECT_NE(flag & kHideInEditorMask, 0u) << c.what << " " << flag;
    }
}

// The fuzz target's seeds (tools/fuzz/CameraFacingFuzz.cpp): the flag byte
// (bits 0-1 the class, bit 2 the byte-swapping reader), then a stored line
// of three points, a trail, a billboard asset of two images and a billboard
// renderer, each also behind the swapping flag.
//   CAMERAFACING_FUZZ_SEEDS=<folder> ludra_camera_renderers_tests
//     --gtest_also_run_disabled_tests --gtest_filter=*WriteFuzzSeeds
TEST_F(LineRendererTest, DISABLED_WriteFuzzSeeds)
{
    // The folder comes from the environment, and the test stops here, before creating any object,
    // when the variable is not set.
    const char* folder = std::getenv("CAMERAFACING_FUZZ_SEEDS");
    ASSERT_NE(folder, nullptr);
    LineRenderer& line = MakeLine({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0)}, true);
    TrailRenderer& trail = MakeComponent<TrailRenderer>();
    // An asset is no component, so it is produced directly, reset by hand and destroyed by hand at
    // the end.
    BillboardAsset* asset = static_cast<BillboardAsset*>(
        Object::Produce(BillboardAsset::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    asset->Reset();
    Billboard& b = asset->m_Billboard;
    b.width = 2.0f;
    b.height = 3.0f;
    b.imageTexCoords.push_back(Vector4f(0, 0, 1, 1));
    b.imageTexCoords.push_back(Vector4f(0, 0, 0.5f, 1));
    b.rotated.push_back(0);
    b.rotated.push_back(1);
    // Four corners and six indices make a quad of two triangles that share the edge from corner 0
    // to corner 2.
    const Vector2f cutout[4] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)};
    b.vertices.assign(cutout, cutout + 4);
    const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
    b.indices.assign(triangles, triangles + 6);
    BillboardRenderer& renderer = MakeComponent<BillboardRenderer>();
    renderer.SetBillboard(PPtr<BillboardAsset>(asset));
    // The position in this array becomes the class number in bits 0-1 of the flag byte, so the
    // order must agree with the fuzz target, and the names must follow the same order.
    Object* objects[4] = {&line, &trail, asset, &renderer};
    const char* names[4] = {"line", "trail", "billboard-asset", "billboard-renderer"};
    for (int kind = 0; kind < 4; ++kind)
    {
        const std::vector<uint8_t> body = transfertest::WriteVirtual(*objects[kind]);
        // The body is the same for both values and only the flag byte differs: the billboard
        // renderer, kind 3, gets flag 3 and, swapped, 3 | 4 = 7.
        for (uint8_t swap : {0, 4})
        {
            const std::string path = std::string(folder) + "/" + names[kind] + (swap != 0 ? "-swapped" : "");
            ASSERT_TRUE(transfertest::WriteFuzzSeed(path, uint8_t(kind | swap), body)) << path;
        }
    }
    // Destroyed after the last write, since both the object list and the billboard renderer refer
    // to it.
    DestroySingleObject(asset);
}
