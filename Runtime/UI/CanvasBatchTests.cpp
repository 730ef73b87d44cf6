/*
 * Checks canvas batching from depth assignment to finished meshes. Small rectangles become
 * instructions with their own quads, which then go through the depth, sort, batch and geometry
 * steps directly, without a mesh. The fixture at the end runs the complete rebuild instead and
 * examines the meshes, the batch lists and the captured log. Vertex storage is static and outlives
 * the tests, because instructions hold plain pointers into it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/UI/CanvasBatch.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
// The vertices of quads, kept for the instructions that point at them.
std::vector<UI::UIVertex>& Quads(int32_t count)
{
    // Growing the outer vector moves the inner ones, whose buffers stay where they are, so vertex
    // pointers handed out earlier remain valid. The returned reference does not: use it before the
    // next call.
    static std::vector<std::vector<UI::UIVertex>> kept;
    UI::UIVertex v{};
    v.color = ColorRGBA32(255, 255, 255, 255);
    v.normal = Vector3f(0, 0, -1);
    v.tangent = Vector4f(1, 0, 0, -1);
    kept.emplace_back(size_t(count) * 4, v);
    return kept.back();
}

// One row of a test table. The rectangle serves both as the overlap area and as the corners of the
// quads.
struct Element
{
    Rectf rect;
    int32_t material;  // 0: none
    int32_t quads = 1;
    bool nested = false;
};

std::vector<UI::UIInstruction> Instructions(const std::vector<Element>& elements)
{
    std::vector<UI::UIInstruction> out;
    for (size_t i = 0; i < elements.size(); ++i)
    {
        const Element& e = elements[i];
        UI::UIInstruction in;
        in.material = e.material;
        // The sort index is the position in the list, which lets a test recognise an element after
        // sorting.
        in.sortIndex = int32_t(i);
        in.canvasRect = e.rect;
        in.nestedCanvas = e.nested;
        // Nested canvases and elements with zero quads keep a null vertex pointer and a count of
        // 0.
        if (!e.nested && e.quads > 0)
        {
            std::vector<UI::UIVertex>& v = Quads(e.quads);
            for (int32_t q = 0; q < e.quads; ++q)
            {
                // Corners run (x, y), (x, y + h), (x + w, y + h), (x + w, y), so vertex 2 is the
                // far corner that later tests look at. All quads of an element lie on the same
                // rectangle.
                v[q * 4 + 0].position = Vector3f(e.rect.x, e.rect.y, 0);
                v[q * 4 + 1].position = Vector3f(e.rect.x, e.rect.y + e.rect.height, 0);
                v[q * 4 + 2].position = Vector3f(e.rect.x + e.rect.width, e.rect.y + e.rect.height, 0);
                v[q * 4 + 3].position = Vector3f(e.rect.x + e.rect.width, e.rect.y, 0);
            }
            in.vertices = v.data();
            in.vertexCount = e.quads * 4;
        }
        out.push_back(in);
    }
    return out;
}

// Instance identifiers that are compared and stored but need not resolve to a material. A is the
// smaller, so at equal depth its batch is expected first.
constexpr int32_t A = 10;
constexpr int32_t B = 20;

TEST(CanvasBatchTest, DepthsAndBatchesKeepThePaintersOrderWithFewestDraws)
{
    struct Case
    {
        const char* name;
        std::vector<Element> elements;
        std::vector<int32_t> depths;
        std::vector<std::vector<int32_t>> batches;  // element indices of each batch, in drawing order
    };
    // r0 spans 0 to 10, r1 5 to 15 and r2 12 to 22 on both axes, so r2 meets r1 but not r0.
    const Rectf r0(0, 0, 10, 10);
    const Rectf r1(5, 5, 10, 10);  // over r0
    const Rectf r2(12, 12, 10, 10);  // over r1 only
    const Rectf apart1(100, 0, 10, 10);
    const Rectf apart2(200, 0, 10, 10);
    const std::vector<Case> cases = {
        {"apart A B A", {{r0, A}, {apart1, B}, {apart2, A}}, {0, 0, 0}, {{0, 2}, {1}}},
        {"stacked A B A", {{r0, A}, {r1, B}, {r2, A}}, {0, 1, 2}, {{0}, {1}, {2}}},
        {"A over the first A only", {{r0, A}, {apart1, B}, {r1, A}}, {0, 0, 0}, {{0, 2}, {1}}},
        {"a shared edge overlaps", {{Rectf(0, 0, 10, 10), A}, {Rectf(10, 0, 10, 10), B}}, {0, 1}, {{0}, {1}}},
        {"a shared corner overlaps", {{Rectf(0, 0, 10, 10), A}, {Rectf(10, 10, 5, 5), B}}, {0, 1}, {{0}, {1}}},
        // Dropped elements make no batch and raise nothing above them.
        {"no vertices, no material",
         {{r0, A}, {r1, B, 0}, {r1, 0}, {r2, A}},
         {0, -1, -1, 0},
         {{0, 3}}},
        {"a nested canvas splits what overlaps it",
         {{r0, A}, {r1, 0, 0, true}, {r2, A}, {apart1, A}},
         {0, 1, 2, 0},
         {{0, 3}, {1}, {2}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<UI::UIInstruction> in = Instructions(c.elements);
        std::vector<UI::DepthSortEntry> entries(in.size());
        UI::PrepareDepthEntries(in.data(), int32_t(in.size()), entries.data());
        std::vector<int32_t> depths;
        for (const UI::DepthSortEntry& e : entries)
            depths.push_back(e.depth);
        EXPECT_EQ(depths, c.depths);

        std::vector<UI::UIInstruction> sorted(in.size());
        const int32_t kept = UI::SortForBatching(in.data(), int32_t(in.size()), sorted.data());
        std::vector<UI::BatchInstructions> batches(size_t(std::max(kept, 1)));
        const int32_t n = UI::PrepareBatches(sorted.data(), kept, batches.data());
        std::vector<std::vector<int32_t>> got;
        for (int32_t b = 0; b < n; ++b)
        {
            got.emplace_back();
            // The sort indices read back are element positions, directly comparable with the
            // table.
            for (int32_t i = 0; i < batches[b].count; ++i)
                got.back().push_back(batches[b].first[i].sortIndex);
            EXPECT_EQ(batches[b].drawable, !batches[b].first->nestedCanvas);
        }
        EXPECT_EQ(got, c.batches);
    }
}

TEST(CanvasBatchTest, EntriesEqualInEveryKeyKeepListOrder)
{
    // A mask's closing instruction shares its main one's sort index.
    std::vector<UI::UIInstruction> in = Instructions({{Rectf(0, 0, 1, 1), A}, {Rectf(50, 0, 1, 1), A}, {Rectf(90, 0, 1, 1), A}});
    // Same material, no texture, no overlap and one sort index: all four keys tie and the list
    // position has to decide.
    in[0].sortIndex = in[1].sortIndex = in[2].sortIndex = 3;
    // The mask mode is not a sort key, so it must not move the element.
    in[1].maskMode = UI::kMaskModeUnmask;
    std::vector<UI::UIInstruction> sorted(3);
    ASSERT_EQ(UI::SortForBatching(in.data(), 3, sorted.data()), 3);
    // Every element has its own vertex array, so the pointer identifies it.
    EXPECT_EQ(sorted[0].vertices, in[0].vertices);
    EXPECT_EQ(sorted[1].vertices, in[1].vertices);
    EXPECT_EQ(sorted[2].vertices, in[2].vertices);
}

TEST(CanvasBatchTest, GeometryIsTransformedTintedAndIndexedByQuad)
{
    std::vector<UI::UIInstruction> in = Instructions({{Rectf(0, 0, 10, 10), A, 2}});
    // Scale 2 and a shift of 100 in x take the corner (10, 10) to (120, 20).
    in[0].transform.SetScale(Vector3f(2, 2, 2));
    in[0].transform.Get(0, 3) = 100;
    in[0].color = ColorRGBAf(0.5f, 1, 1, 1);
    in[0].inheritedAlpha = 0.5f;
    UI::BatchInstructions batch = UI::PrepareBatchData(in.data(), in.data() + 1);
    std::vector<UI::UIVertex> vertices(8);
    std::vector<uint16_t> indices(12);
    int32_t indexCount = 0;
    struct Run
    {
        float alpha;
        bool linear;
        uint8_t red;
        uint8_t vertexAlpha;
    };
    // The sRGB decoding of 0.5, about 0.214, which becomes byte 55.
    const float linearHalf = std::pow((0.5f + 0.055f) / 1.055f, 2.4f);
    // Red 0.5 is 127.5, rounded to 128. Alpha is the inherited 0.5 times the canvas alpha: 128 at
    // full canvas alpha, and 0.5 * 128 = 64 at half.
    for (const Run& run : {Run{1.0f, false, 128, 128}, Run{0.5f, false, 128, 64},
                           Run{1.0f, true, uint8_t(linearHalf * 255 + 0.5f), 128}})
    {
        // A new empty box for each run, since WriteBatchGeometry extends the one it receives.
        UI::BatchGeometry g{vertices.data(), indices.data(), &indexCount, MinMaxAABB()};
        ASSERT_EQ(UI::WriteBatchGeometry(&batch, 1, run.alpha, run.linear, g), 8);
        EXPECT_EQ(vertices[2].color.r, run.red);
        // The canvas alpha goes through a byte first: 0.5 is 128 / 255.
        EXPECT_EQ(vertices[2].color.a, run.vertexAlpha) << run.alpha;
        EXPECT_EQ(vertices[2].position, Vector3f(120, 20, 0));
        EXPECT_EQ(g.bounds.GetMin(), Vector3f(100, 0, 0));
        EXPECT_EQ(g.bounds.GetMax(), Vector3f(120, 20, 0));
    }
    // The scale comes out of normals and tangents.
    EXPECT_EQ(vertices[0].normal, Vector3f(0, 0, -1));
    EXPECT_EQ(vertices[0].tangent, Vector4f(1, 0, 0, -1));
    EXPECT_EQ(indexCount, 12);
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
}

class CanvasBatchOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::RecordProblems);
    }
    void TearDown() override
    {
        // The map's own destructor would leave the meshes and property blocks behind, as the
        // outputs hold plain pointers.
        UI::DestroyBatchOutput(outputs);
        SetLogEntryHandler(nullptr);
    }
    UI::BatchOutputs outputs;
};

TEST_F(CanvasBatchOutputTest, MeshesHoldAtMost65535VerticesEach)
{
    // Two batches of 40 000 vertices: one mesh each.
    std::vector<UI::UIInstruction> in =
        Instructions({{Rectf(0, 0, 1, 1), A, 10000}, {Rectf(5, 0, 1, 1), B, 10000}, {Rectf(9, 0, 1, 1), 0, 1}});
    in[1].texture = 12345;  // resolves to no texture: no property block
    UI::CreateBatchOutput(in.data(), int32_t(in.size()), 1.0f, outputs);
    ASSERT_EQ(outputs.size(), 2u);
    for (uint32_t m = 0; m < 2; ++m)
    {
        const UI::BatchOutput& o = outputs[m];
        ASSERT_EQ(o.GetBatchCount(), 1u);
        EXPECT_EQ(o.materials[0].GetInstanceID(), m == 0 ? A : B);
        EXPECT_EQ(o.propertyBlocks[0], nullptr);
        EXPECT_FALSE(o.nestedFlags[0]);
        ASSERT_NE(o.mesh, nullptr);
        EXPECT_EQ(o.mesh->GetVertexCount(), 40000u);
        // 10000 quads at 6 indices each.
        EXPECT_EQ(o.mesh->GetSubMesh(0).indexCount, 60000u);
        // Vertex numbering restarts in each mesh, so the second quad reads the same in both.
        const uint16_t* ix = o.mesh->GetSubMeshBuffer16(0);
        EXPECT_EQ(std::vector<uint16_t>(ix + 6, ix + 12), (std::vector<uint16_t>{4, 5, 6, 6, 7, 4}));
        EXPECT_STREQ(o.mesh->GetName(), "BatchedMesh");
        // Written in place: the mesh's layout is the vertex record's.
        EXPECT_EQ(o.mesh->GetVertexData().GetStream(0).stride, sizeof(UI::UIVertex));
        std::vector<Vector3f> positions(40000);
        o.mesh->ExtractVertexArray(positions.data());
        // Vertex 2 is the far corner: (0 + 1, 1) for the first element and (5 + 1, 1) for the
        // second.
        EXPECT_EQ(positions[2], m == 0 ? Vector3f(1, 1, 0) : Vector3f(6, 1, 0));
    }
    EXPECT_TRUE(testlog::Lines().empty());

    // One batch of 80 000: the first mesh stays without batches, the second
    // gets the batch but no geometry, and one error says why.
    in = Instructions({{Rectf(0, 0, 1, 1), A, 10000}, {Rectf(5, 0, 1, 1), A, 10000}});
    // Rebuilds into the outputs filled above, so the earlier meshes and batches must be gone as
    // well.
    UI::CreateBatchOutput(in.data(), int32_t(in.size()), 1.0f, outputs);
    EXPECT_EQ(outputs[0].GetBatchCount(), 0u);
    EXPECT_EQ(outputs[1].GetBatchCount(), 1u);
    EXPECT_EQ(outputs[1].mesh->GetVertexCount(), 0u);
    EXPECT_EQ(outputs[1].mesh->GetSubMeshCount(), 0u);
    // The log was still empty after the first rebuild, so this one line comes from the oversized
    // batch.
    EXPECT_EQ(testlog::Lines().size(), 1u);
    EXPECT_EQ(testlog::Count("Canvas element contains more than 65535 vertices. This is not supported"), 1);

    // Nothing passed: the outputs stay, emptied.
    UI::CreateBatchOutput(in.data(), 0, 1.0f, outputs);
    // The first output has a fresh mesh without batches, while the second keeps its map entry but
    // has lost its mesh.
    EXPECT_EQ(outputs[0].GetBatchCount(), 0u);
    EXPECT_EQ(outputs[1].mesh, nullptr);
}
}  // namespace
