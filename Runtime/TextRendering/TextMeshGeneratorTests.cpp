/*
 * Checks the text mesh cache and the TextMesh component with a font whose characters are 10 wide
 * and whose lines are 20 high; the expected sizes and cursor positions follow from these. Entries
 * are compared by pointer to tell a hit from a new layout. Tests that count entries depend on
 * starting with an empty cache, and the frame counter is moved by hand to age them.
 */
#include "Runtime/TextRendering/TextMeshGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"
#include "Tests/Runtime/TextRendering/TextLayoutTestSupport.h"

namespace
{
using namespace TextRenderingPrivate;

class TextMeshCacheTest : public textlayouttest::TextCacheTest
{
protected:
    // Fixes wrap width 0, tab size 4, spacing 1, rich text on, pixel correction off and style 0.
    // These equal what a TextMesh with default settings passes, so the placement test below gets
    // the very entry its component used.
    TextMeshGenerator* Get(const std::string& text, int anchor = 0, int alignment = 0,
                           ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255), int fontSize = 0, Font* with = nullptr)
    {
        return TextMeshGenerator::Get(textlayouttest::Text(text), with != nullptr ? with : font, anchor, alignment, 0,
                                      4, 1, true, false, color, fontSize, 0);
    }
    // Can only move forward; a frame already reached leaves the time as it is.
    void AdvanceTo(int frame)
    {
        while (time->GetRenderFrameCount() < frame)
            time->Update();
    }
};

TEST_F(TextMeshCacheTest, EqualRequestsShareAnEntryAndAnyAnchorFindsOne)
{
    TextMeshGenerator* first = Get("hello");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Get("hello"), first);
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), 1u);
    // The colour is written into the vertices, so another colour needs another entry.
    EXPECT_NE(Get("hello", 0, 0, ColorRGBA32(255, 0, 0, 255)), first);
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), 2u);

    TextMeshGenerator* lowerRight = Get("other", 8, 2);
    // The stored alignment is 2 and the request says 0, yet the entry is found: any anchor also
    // means any alignment.
    EXPECT_EQ(Get("other", kAnyTextAnchor, 0), lowerRight);
    // Made with any anchor, an entry stores the first; alignment 3 follows
    // the anchor's column, and out-of-range values count as 0.
    TextMeshGenerator* made = Get("new", kAnyTextAnchor, 0);
    EXPECT_EQ(made->GetAnchor(), 0);
    // Anchor 5 lies in column 5 % 3 = 2.
    EXPECT_EQ(Get("aligned", 5, 3)->GetAlignment(), 2);
    TextMeshGenerator* wild = Get("wild", 42, -3);
    EXPECT_EQ(wild->GetAnchor(), 0);
    EXPECT_EQ(wild->GetAlignment(), 0);

    // The mesh: one quad per position, the text's rectangle as bounds.
    Mesh* mesh = first->GetMesh();
    ASSERT_NE(mesh, nullptr);
    // Five letters have six cursor positions, the end included, and 6 * 4 = 24 vertices.
    EXPECT_EQ(mesh->GetVertexCount(), 24u);
    EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
    // Only the five letters are drawn: 5 * 6 = 30 indices, none for the quad at the end.
    EXPECT_EQ(mesh->GetTotalIndexCount(), 30u);
    EXPECT_EQ(first->GetRect().width, 50.0f);
    EXPECT_EQ(first->GetRect().height, 20.0f);
    EXPECT_EQ(mesh->GetHideFlags(), Object::kHideFlagsHideAndDontSave);
}

TEST_F(TextMeshCacheTest, EntriesLiveFiveFramesWithoutUseAndRebuildsFlushThem)
{
    AdvanceTo(10);
    TextMeshGenerator* entry = Get("kept");
    EXPECT_EQ(entry->GetLastUsedFrame(), 10);
    // 15 - 10 = 5 is not more than five, so the entry stays; one frame later it goes. No lookup
    // may come between, since a hit would renew the stamp.
    AdvanceTo(15);
    TextMeshGenerator::GarbageCollect();
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), 1u);
    AdvanceTo(16);
    TextMeshGenerator::GarbageCollect();
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), 0u);

    Get("a");
    Get("b");
    Font::SetApplyToMeshesCallback([] { TextMeshGenerator::Flush(); });
    ApplyToMeshes();
    // The callback is shared by all fonts, so it is taken out again before other tests run.
    Font::SetApplyToMeshesCallback(nullptr);
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), 0u);

    // The engine's shutdown destroys every object before the module's
    // clean-up flushes the cache: an entry whose mesh is gone leaves it be.
    DestroySingleObject(Get("gone")->GetMesh());
    // The destructor finds that the stored ID no longer leads to the mesh and does not destroy it
    // a second time.
    TextMeshGenerator::Flush();
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), 0u);
}

TEST_F(TextMeshCacheTest, OverridesOnAFixedFontWarnOncePerNewEntry)
{
    const std::string warning = "Font size and style overrides are only supported for dynamic fonts.";
    Get("x", 0, 0, ColorRGBA32(255, 255, 255, 255), 12);
    Get("x", 0, 0, ColorRGBA32(255, 255, 255, 255), 12);
    // The second request hits the first one's entry, and a hit returns before the warning.
    EXPECT_EQ(textlayouttest::Logged(warning), 1);
    Get("y", 0, 0, ColorRGBA32(255, 255, 255, 255), 12);
    EXPECT_EQ(textlayouttest::Logged(warning), 2);
    // The font's own size stands: the same entry as without a size.
    EXPECT_EQ(Get("y"), Get("y", 0, 0, ColorRGBA32(255, 255, 255, 255), 12));
}

TEST_F(TextMeshCacheTest, CursorsClampToTheTextAndPointsFindTheNearestPosition)
{
    TextMeshGenerator* entry = Get("abc\ndef");
    const Rectf rect(100, 50, 200, 100);
    // Index -1 is clamped to 0, which with anchor 0 lies at the rectangle's corner.
    EXPECT_EQ(entry->GetCursorPosition(rect, -1), Vector2f(100, 50));
    // Seven characters give eight positions, so 99 becomes 7: (30, 20) in the layout plus the
    // corner (100, 50).
    EXPECT_EQ(entry->GetCursorPosition(rect, 99), Vector2f(130, 70));
    EXPECT_EQ(entry->GetCursorPosition(rect, 2), Vector2f(120, 50));
    // Left of the second line: its first character; right of it: its last position.
    EXPECT_EQ(entry->GetCursorIndexAtPosition(rect, Vector2f(0, 75)), 4);
    // Position 7 has no right neighbour, so everything to its right in that row belongs to it.
    EXPECT_EQ(entry->GetCursorIndexAtPosition(rect, Vector2f(500, 75)), 7);
    // The point is (16, 5) in the layout. Index 3 at x 30 is tried first, then 1 at x 10, whose
    // span ends at 15; index 2 covers 15 to 25 and is returned.
    EXPECT_EQ(entry->GetCursorIndexAtPosition(rect, Vector2f(116, 55)), 2);
    // Above the first row the search runs out at -1, which is returned as 0.
    EXPECT_EQ(entry->GetCursorIndexAtPosition(rect, Vector2f(0, 0)), 0);
    // A lower right anchor puts the origin at the rectangle's far corner.
    TextMeshGenerator* corner = Get("abc\ndef", 8, 0);
    // x is 100 + 200; y is 50 + 100 less the two lines' height of 40.
    EXPECT_EQ(corner->GetTextOffset(rect), Vector2f(300, 110));
}

TEST_F(TextMeshCacheTest, ATextMeshPlacesItsTextByAnchorAndAlignmentForItsRenderer)
{
    Ludra::Material* material = Make<Ludra::Material>();
    font->SetMaterial(PPtr<Ludra::Material>(material));
    GameObject& go = MakeGameObject();
    MeshRenderer& renderer = Add<MeshRenderer>(go);
    // One empty slot, which SetupMeshRenderer fills with the font's material; with no slot at all
    // it would assign none.
    renderer.SetMaterialCount(1);
    TextMesh& text = Add<TextMesh>(go);
    text.SetFont(PPtr<Font>(font));
    text.SetText("ab\nc");
    text.SetCharacterSize(10);  // with the font's pixel scale 0.1: one unit a pixel
    text.SetAnchor(8);
    // The setters only store, so this call is what builds the mesh and connects the renderer.
    text.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    // The renderer must get the component's own mesh, not the one shared through the cache.
    EXPECT_EQ(renderer.GetSharedMesh().GetInstanceID(), text.GetMesh()->GetInstanceID());
    EXPECT_EQ(renderer.GetMaterial(0).GetInstanceID(), material->GetInstanceID());

    // The offsets hold the anchor's part plus the alignment's: anchor 4 with alignment 1 gives x =
    // -10 + 10 = 0, and anchor 8 with alignment 2 gives -20 + 20 = 0.
    struct Case
    {
        int anchor;
        int alignment;
        float characterSize;
        Vector2f offset;  // in the layout's pixels
    };
    // The text is 20 wide and 40 high. The mesh's own box holds every vertex
    // where it is drawn, whatever the anchor and size: the renderer culls by it.
    for (const Case& c : {Case{8, 0, 10, Vector2f(-20, 40)}, Case{4, 1, 10, Vector2f(0, 20)},
                          Case{0, 0, 10, Vector2f(0, 0)}, Case{0, 0, 0.1f, Vector2f(0, 0)},
                          Case{8, 2, 0.1f, Vector2f(0, 40)}})
    {
        text.SetAnchor(c.anchor);
        text.SetAlignment(c.alignment);
        text.SetCharacterSize(c.characterSize);
        text.ApplyToMesh();
        // 0.1 is the font's pixel scale, so the two character sizes give 1 and 0.01 units a pixel.
        const float s = c.characterSize * 0.1f;
        TextMeshGenerator* entry = Get("ab\nc", c.anchor, c.alignment);
        std::vector<Vector3f> own(text.GetMesh()->GetVertexCount());
        std::vector<Vector3f> laidOut(entry->GetMesh()->GetVertexCount());
        ASSERT_EQ(own.size(), laidOut.size());
        text.GetMesh()->ExtractVertexArray(own.data());
        entry->GetMesh()->ExtractVertexArray(laidOut.data());
        // Scaled by (s, -s) around the offset.
        EXPECT_NEAR(own[0].x - s * laidOut[0].x, s * c.offset.x, 1e-5f) << c.anchor;
        // Added rather than subtracted, because y is flipped: own y is s * offset y - s * laid-out
        // y.
        EXPECT_NEAR(own[0].y + s * laidOut[0].y, s * c.offset.y, 1e-5f) << c.anchor;
        const AABB& box = text.GetMesh()->GetLocalAABB();
        // An extent is half the box, so 10 of the 20 pixels in width and 20 of the 40 in height.
        EXPECT_NEAR(box.GetExtent().x, 10 * s, 1e-5f) << c.anchor << " " << c.characterSize;
        EXPECT_NEAR(box.GetExtent().y, 20 * s, 1e-5f) << c.anchor << " " << c.characterSize;
        // Shrinks with the text; a fixed tolerance could hide a vertex outside the box at the
        // small character size.
        const float slack = 1e-4f * s;
        int outside = 0;
        for (const Vector3f& v : own)
            outside += v.x < box.GetMin().x - slack || v.x > box.GetMax().x + slack || v.y < box.GetMin().y - slack ||
                               v.y > box.GetMax().y + slack
                           ? 1
                           : 0;
        EXPECT_EQ(outside, 0) << c.anchor << " " << c.characterSize;
    }

    // Without a renderer the mesh stays the text's own.
    GameObject& bare = MakeGameObject();
    TextMesh& alone = Add<TextMesh>(bare);
    alone.SetFont(PPtr<Font>(font));
    alone.SetText("x");
    alone.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    // ApplyToMesh fills the mesh before it looks for a renderer. One letter and the end position
    // make 2 * 4 vertices.
    EXPECT_EQ(alone.GetMesh()->GetVertexCount(), 8u);
}
}  // namespace

namespace
{
// Records the IDs in the order they are visited and returns each unchanged, so the remapping
// leaves the component's references as they were.
class ListingFunctor : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t id, uint32_t) override
    {
        seen.push_back(id);
        return id;
    }
    std::vector<int32_t> seen;
};
}  // namespace

// The order comes from Transfer: the base class runs first and visits the game object, then the
// font follows. The component's own mesh is not transferred, so its ID must not turn up in the
// list.
TEST_F(TextMeshCacheTest, RemappingATextMeshVisitsItsGameObjectThenItsFont)
{
    GameObject& go = MakeGameObject();
    TextMesh& text = Add<TextMesh>(go);
    text.SetFont(PPtr<Font>(font));
    ListingFunctor functor;
    RemapPPtrTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    text.VirtualRedirectTransfer(remap);
    EXPECT_EQ(functor.seen, (std::vector<int32_t>{go.GetInstanceID(), font->GetInstanceID()}));
}
