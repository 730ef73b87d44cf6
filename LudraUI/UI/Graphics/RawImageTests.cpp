// Raw images: the one quad over the rectangle, pulled in by a texel on an
// axis with an odd pixel count, the uv rectangle at its corners, the native
// size of the shown part, and which changes mark what.
#include <gtest/gtest.h>

#include <vector>

#include "LudraEngine/Texture.h"
#include "LudraUI/UI/Graphics/RawImage.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Tests/LudraUI/CanvasSpriteTestSupport.h"

namespace RawImageTests
{
using LudraEngine::Rect;
using LudraEngine::Vector2;
using LudraEngine::UI::Graphic;
using LudraEngine::UI::RawImage;

// Plain globals, because the callbacks bound to them are free functions that carry no state of
// their own.
int g_VerticesMarked = 0;
int g_MaterialMarked = 0;
void CountVertices()
{
    ++g_VerticesMarked;
}
void CountMaterial()
{
    ++g_MaterialMarked;
}

// Supplies a raw image with counting callbacks, textures of a chosen size, and a way to fill a
// vertex list directly, without waiting for a canvas rebuild.
class RawImageTest : public canvasuitest::CanvasSpriteTest
{
protected:
    // A raw image on a rectangle of 256 x 128, pivot (0, 0).
    RawImage* NewImage()
    {
        LudraEngine::RectTransform* rect = NewRect("Picture");
        // With the pivot at (0, 0) the quad starts at the origin, so its right and top edges equal
        // the lengths a test expects.
        rect->set_pivot(Vector2(0, 0));
        rect->set_sizeDelta(Vector2(256, 128));
        AddNative(rect->get_gameObject(), ClassID_CanvasRenderer);
        RawImage* image = AddScript<RawImage>(rect);
        image->RegisterDirtyVerticesCallback(Graphic::DirtyCallback::Bind<&CountVertices>());
        image->RegisterDirtyMaterialCallback(Graphic::DirtyCallback::Bind<&CountMaterial>());
        // Zeroed last, so a test counts only the marks that its own changes cause.
        g_VerticesMarked = g_MaterialMarked = 0;
        return image;
    }
    LudraEngine::Texture2D* NewTexture(int width, int height)
    {
        // The fill value makes no difference here: these tests look at sizes, positions and uvs,
        // not at texels.
        return Wrap<LudraEngine::Texture2D>(MakeTexture(width, height, [](int, int) { return 1.0f; }));
    }
    static Graphic::VertexList* Fill(RawImage* image)
    {
        // A vertex left in the list is dropped: the quad is all it holds.
        auto* verts = Kelto::New<Graphic::VertexList>();
        verts->Add(LudraEngine::UIVertex::simpleVert);
        image->OnFillVBO(verts);
        return verts;
    }
};

TEST_F(RawImageTest, OneQuadSpansTheRectangleLessATexelOnOddAxes)
{
    struct Case
    {
        const char* what;
        int32_t width, height;
        Rect uv;
        float right, top;  // of the 256 x 128 rectangle
    };
    // For 255 x 255 each edge spans 255/256 of its side: 256 * 255/256 = 255 and 128 * 255/256 =
    // 127.5. The last case shows 64 * 0 = 0 pixels across, which counts as the whole side. These
    // fractions are exact in a float, so the edges can be compared with plain equality.
    const Case cases[] = {
        {"256 x 256, whole", 256, 256, Rect(0, 0, 1, 1), 256, 128},
        {"255 x 255: 1/256 left at right and top", 255, 255, Rect(0, 0, 1, 1), 255, 127.5f},
        {"zero-width uv spans the whole side", 64, 64, Rect(0.5f, 0, 0, 1), 256, 128},
    };
    for (const Case& c : cases)
    {
        // A new image for each case, so that no texture or uv rectangle carries over from the case
        // before.
        RawImage* image = NewImage();
        image->set_texture(NewTexture(c.width, c.height));
        image->set_uvRect(c.uv);
        Graphic::VertexList* verts = Fill(image);
        ASSERT_EQ(verts->get_Count(), 4) << c.what;
        // Corner 0 is bottom left and corner 2 top right; together they fix the whole extent of
        // the quad.
        const LudraEngine::UIVertex corner0 = verts->get_Item(0), corner2 = verts->get_Item(2);
        EXPECT_EQ(corner0.position, LudraEngine::Vector3(0, 0, 0)) << c.what;
        EXPECT_EQ(corner2.position.x, c.right) << c.what;
        EXPECT_EQ(corner2.position.y, c.top) << c.what;
        EXPECT_EQ(corner0.uv0, Vector2(c.uv.m_XMin, c.uv.m_YMin)) << c.what;
        // The uvs reach the full far edge even where the position is pulled in: an odd size
        // shortens the quad, not the part of the texture it shows.
        EXPECT_EQ(corner2.uv0, Vector2(c.uv.m_XMin + c.uv.m_Width, c.uv.m_YMin + c.uv.m_Height)) << c.what;
        // Corner 1 is top left and corner 3 bottom right. They mix a minimum with a maximum, so
        // swapped axes or a reversed corner order would show up here.
        EXPECT_EQ(verts->get_Item(1).uv0, Vector2(c.uv.m_XMin, c.uv.m_YMin + c.uv.m_Height)) << c.what;
        EXPECT_EQ(verts->get_Item(3).uv0, Vector2(c.uv.m_XMin + c.uv.m_Width, c.uv.m_YMin)) << c.what;
    }
}

TEST_F(RawImageTest, WithoutATextureTheWhiteOneIsDrawnTintedOverTheWhole)
{
    // The white texture is one of the built-in ones, so they are generated before the image is
    // asked for its fallback.
    builtintex::GenerateBuiltinTextures([](float) { return 1.0f; });
    RawImage* image = NewImage();
    image->set_color(LudraEngine::Color(1, 0, 0, 1));
    ASSERT_NE(image->get_mainTexture(), nullptr);
    EXPECT_EQ(image->get_mainTexture(), static_cast<LudraEngine::Texture*>(LudraEngine::Texture2D::get_whiteTexture()));
    Graphic::VertexList* verts = Fill(image);
    ASSERT_EQ(verts->get_Count(), 4);
    // The full 256 means that no texel was taken off for the white texture.
    EXPECT_EQ(verts->get_Item(2).position.x, 256);
    // The float colour (1, 0, 0, 1) reaches the vertices as bytes, so red is 255 and green 0.
    EXPECT_EQ(verts->get_Item(2).color.g, 0);
    EXPECT_EQ(verts->get_Item(2).color.r, 255);
    builtintex::CleanupBuiltinTextures();
}

TEST_F(RawImageTest, NativeSizeIsTheShownPartsPixelsAndOnlyChangesMark)
{
    RawImage* image = NewImage();
    auto* texture = NewTexture(512, 64);
    image->set_texture(texture);
    EXPECT_EQ(g_VerticesMarked, 1);
    EXPECT_EQ(g_MaterialMarked, 1);
    image->set_texture(texture);
    // Equal to the rectangle Ctor sets, so this call returns early just as the repeated texture
    // does.
    image->set_uvRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(g_VerticesMarked, 1) << "the same texture and an equal rectangle";
    image->set_uvRect(Rect(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(g_VerticesMarked, 2);
    EXPECT_EQ(g_MaterialMarked, 1) << "a uv change leaves the material";

    image->SetNativeSize();
    LudraEngine::RectTransform* rect = image->get_rectTransform();
    // Half of 512 across and all of 64 down. The earlier size of 256 x 128 is replaced, not
    // scaled.
    EXPECT_EQ(rect->get_sizeDelta(), Vector2(256, 64));
    EXPECT_EQ(rect->get_anchorMax(), rect->get_anchorMin());
}
}  // namespace RawImageTests
