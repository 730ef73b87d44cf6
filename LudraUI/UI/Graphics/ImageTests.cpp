// Images over real sprites: which shape each type hands on, sizes taken
// from the sprite, stored values brought back into range, pointer hits
// judged by the sprite's alpha, and the sprites of an atlas the asset
// writer wrote.
#include "LudraUI/UI/Graphics/Image.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "LudraEngine/Canvas.h"
#include "Runtime/Serialize/Persistent/SerializedFile.h"
#include "Runtime/UI/UIClasses.h"
#include "Tests/LudraUI/CanvasSpriteTestSupport.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/SpriteDescription.h"
#include "tools/assetwriter/AssetWriter/TextureDescription.h"

namespace
{
namespace LE = LudraEngine;
using LE::Color;
using LE::Color32;
using LE::RectTransform;
using LE::UIVertex;
using LE::Vector2;
using namespace LudraEngine::UI;
using FillMethod = Image::FillMethod;

class UIImageTest : public canvasuitest::CanvasSpriteTest
{
protected:
    // An image of `size` centred on its pivot, under a canvas whose
    // reference pixels per unit is 100.
    Image* NewImage(Vector2 size, bool onCanvas = true)
    {
        LE::Transform* parent = nullptr;
        if (onCanvas)
        {
            RectTransform* root = NewRect("Canvas");
            AddNative(root->get_gameObject(), ClassID_Canvas);
            parent = root;
        }
        RectTransform* rect = NewRect("Image", parent);
        rect->set_sizeDelta(size);
        AddNative(rect->get_gameObject(), ClassID_CanvasRenderer);
        return AddScript<Image>(rect);
    }
    // A 10 x 10 sprite with 3-pixel borders (pixels per unit 100, as the
    // canvas: one sprite pixel is one unit).
    LE::Sprite* BorderedSprite()
    {
        return MakeSprite(MakeTexture(10, 10, [](int, int) { return 1.0f; }), Vector2f(10, 10), Vector4f(3, 3, 3, 3));
    }
    System::Collections::Generic::List<UIVertex>* Fill(Image* image)
    {
        auto* vertices = Kelto::New<System::Collections::Generic::List<UIVertex>>();
        image->OnFillVBO(vertices);
        return vertices;
    }
};

TEST_F(UIImageTest, SettersActOnRealChangesAndLoadingBringsValuesIntoRange)
{
    Image* image = NewImage(Vector2(10, 10));
    image->set_fillMethod(FillMethod::Radial90);
    image->set_fillOrigin(2);
    image->set_fillMethod(FillMethod::Radial180);
    EXPECT_EQ(image->get_fillOrigin(), 0) << "a new method starts from its first origin";
    image->set_fillAmount(1.5f);
    EXPECT_EQ(image->get_fillAmount(), 1.0f);
    image->set_fillAmount(-2.0f);
    EXPECT_EQ(image->get_fillAmount(), 0.0f);

    struct Case
    {
        int32_t type, method, origin;
        float amount;
        int32_t wantType, wantMethod, wantOrigin;
        float wantAmount;
        int warnings;
    };
    const Case cases[] = {
        {0, 0, 3, 1.5f, 0, 0, 0, 1.0f, 0},    // a horizontal fill has origins 0 and 1
        {0, 2, 3, 0.5f, 0, 2, 3, 0.5f, 0},    // a quarter pie has four
        {3, 1, -1, -0.5f, 3, 1, 0, 0.0f, 0},
        {0, 4, 4, 0.25f, 0, 4, 0, 0.25f, 0},
        {7, 4, 1, 1.0f, 0, 4, 1, 1.0f, 1},    // no such type: simple
        {1, 9, 2, 1.0f, 1, 4, 2, 1.0f, 1},    // no such method: radial 360
        {3, 0, 0, std::nanf(""), 3, 0, 0, 1.0f, 0},  // no amount: the whole
    };
    for (const Case& c : cases)
    {
        bridgetest::Entries().clear();
        image->m_Type = static_cast<Image::Type>(c.type);
        image->m_FillMethod = static_cast<FillMethod>(c.method);
        image->m_FillOrigin = c.origin;
        image->m_FillAmount = c.amount;
        image->OnAfterDeserialize();
        EXPECT_EQ(static_cast<int32_t>(image->m_Type), c.wantType);
        EXPECT_EQ(static_cast<int32_t>(image->m_FillMethod), c.wantMethod);
        EXPECT_EQ(image->m_FillOrigin, c.wantOrigin) << "method " << c.method << " origin " << c.origin;
        EXPECT_EQ(image->m_FillAmount, c.wantAmount);
        EXPECT_EQ(bridgetest::CountEntries("is not one of its values"), c.warnings);
    }
}

TEST_F(UIImageTest, EachTypeHandsItsShapeOn)
{
    Image* image = NewImage(Vector2(4, 20));
    image->set_color(Color(1, 0, 0, 1));
    // Without a sprite: the plain quad over the rectangle, uv 0 to 1.
    System::Collections::Generic::List<UIVertex>* vertices = Fill(image);
    ASSERT_EQ(vertices->get_Count(), 4);
    EXPECT_EQ(vertices->get_Item(0).position.x, -2.0f);
    EXPECT_EQ(vertices->get_Item(2).uv0.y, 1.0f);
    EXPECT_EQ(image->get_mainTexture(), LE::Texture2D::get_whiteTexture());

    LE::Sprite* bordered = BorderedSprite();
    LE::Sprite* plain = MakeSprite(MakeTexture(10, 10, [](int, int) { return 1.0f; }), Vector2f(10, 10));
    image->set_sprite(bordered);
    EXPECT_EQ(image->get_mainTexture(), bordered->get_texture());
    struct Case
    {
        const char* what;
        Image::Type type;
        LE::Sprite* sprite;
        bool fillCenter;
        float fillAmount;
        int32_t vertices;
        float firstRight;  // x of the first quad's right edge
    };
    const Case cases[] = {
        {"sliced, borders shrunk to 2 + 2", Image::Type::Sliced, bordered, true, 1, 36, 0},
        {"sliced without the centre", Image::Type::Sliced, bordered, false, 1, 32, 0},
        {"sliced without borders draws simple", Image::Type::Sliced, plain, true, 1, 4, 2},
        // The borders leave no width inside: 4 rows of left and right edges
        // and the corners.
        {"tiled", Image::Type::Tiled, bordered, true, 1, 4 * (4 * 2 + 4), 0},
        {"filled a quarter across", Image::Type::Filled, bordered, true, 0.25f, 4, -1},
        {"filled below the least amount", Image::Type::Filled, bordered, true, 0.0005f, 0, 0},
        {"simple", Image::Type::Simple, bordered, true, 1, 4, 2},
    };
    image->set_fillMethod(FillMethod::Horizontal);
    for (const Case& c : cases)
    {
        image->set_sprite(c.sprite);
        image->set_type(c.type);
        image->set_fillCenter(c.fillCenter);
        image->set_fillAmount(c.fillAmount);
        vertices = Fill(image);
        ASSERT_EQ(vertices->get_Count(), c.vertices) << c.what;
        if (c.vertices == 0)
            continue;
        EXPECT_FLOAT_EQ(vertices->get_Item(2).position.x, c.firstRight) << c.what;
        const Color32 red = vertices->get_Item(0).color;
        EXPECT_TRUE(red.r == 255 && red.g == 0 && red.a == 255) << c.what;
    }
}

TEST_F(UIImageTest, SizesComeFromTheSprite)
{
    Image* image = NewImage(Vector2(5, 5));
    EXPECT_EQ(image->get_preferredWidth(), 0.0f);
    image->SetNativeSize();
    auto* rect = static_cast<RectTransform*>(image->get_transform());
    EXPECT_EQ(rect->get_sizeDelta().x, 5.0f) << "no sprite: nothing to size to";

    // A 40 x 20 sprite of 200 pixels per unit with 3-pixel borders on a
    // canvas of 100: each sprite pixel is half a unit.
    LE::Sprite* sprite = MakeSprite(MakeTexture(40, 20, [](int, int) { return 1.0f; }), Vector2f(40, 20),
                                Vector4f(3, 4, 5, 6), Vector4f(0, 0, 0, 0), 200.0f);
    image->set_sprite(sprite);
    EXPECT_EQ(image->get_pixelsPerUnit(), 2.0f);
    EXPECT_EQ(image->get_preferredWidth(), 20.0f);
    EXPECT_EQ(image->get_preferredHeight(), 10.0f);
    image->set_type(Image::Type::Sliced);
    EXPECT_EQ(image->get_preferredWidth(), 4.0f) << "the borders' width, 3 + 5";
    EXPECT_EQ(image->get_preferredHeight(), 5.0f);
    EXPECT_EQ(image->get_flexibleWidth(), -1.0f);

    rect->set_anchorMin(Vector2(0.25f, 0.25f));
    rect->set_anchorMax(Vector2(0.75f, 0.75f));
    image->SetNativeSize();
    EXPECT_EQ(rect->get_anchorMax(), Vector2(0.25f, 0.25f));
    EXPECT_EQ(rect->get_sizeDelta(), Vector2(20, 10));

    // Without a canvas a unit is 100 reference pixels.
    Image* loose = NewImage(Vector2(5, 5), false);
    loose->set_sprite(sprite);
    EXPECT_EQ(loose->get_pixelsPerUnit(), 2.0f);
    loose->set_sprite(nullptr);
    loose->set_overrideSprite(sprite);
    EXPECT_EQ(loose->get_pixelsPerUnit(), 1.0f) << "the override sprite's own scale is not consulted";
}

TEST_F(UIImageTest, AlphaThresholdLetsHitsThroughTransparentPixels)
{
    // An 8 x 8 sprite, transparent in its left half, drawn 80 x 80 around
    // (0, 0) without a canvas (the screen is the plane z = 0).
    Texture2D* texture = MakeTexture(8, 8, [](int x, int) { return x < 4 ? 0.0f : 1.0f; });
    Image* image = NewImage(Vector2(80, 80), false);
    image->set_sprite(MakeSprite(texture, Vector2f(8, 8)));
    const Vector2 transparent(-30, 0), opaque(30, 0);

    EXPECT_TRUE(image->IsRaycastLocationValid(transparent, nullptr)) << "a threshold of 1 accepts every hit";
    image->set_eventAlphaThreshold(0.5f);
    EXPECT_FALSE(image->IsRaycastLocationValid(transparent, nullptr));
    EXPECT_TRUE(image->IsRaycastLocationValid(opaque, nullptr));

    // A texture the scripts cannot read: the hit stands, with one error.
    texture->SetIsReadable(false);
    EXPECT_TRUE(image->IsRaycastLocationValid(transparent, nullptr));
    EXPECT_EQ(bridgetest::CountEntries("cannot be read for the alpha hit test"), 1);
}

// The writer's sprite atlas: four 16-texel cells side by side (64 x 16) cut
// into a 10 x 10 sprite with 3-texel borders, a 2:1 sprite of 20 x 10 and a
// packed 16 x 16 sprite whose transparent edges (1, 2, 3, 4) were cut off;
// each read back from the written file. One sprite pixel is one unit.
class AtlasImageTest : public UIImageTest
{
protected:
    enum Cell : int64_t
    {
        kBordered = 2,
        kWide = 3,
        kPacked = 4,
    };
    void SetUp() override
    {
        UIImageTest::SetUp();
        RegisterSpriteDescriptionSetters();
        RegisterTextureDescriptionSetters();
        std::istringstream description(
            "file atlas\n"
            "object 1 Texture2D\nset stripe 16 250 250 250 255 200 60 60 255 60 200 60 255 60 60 200 255\n"
            "object 2 Sprite\nset rect 0 0 10 10\nset border 3 3 3 3\nset pixelsToUnits 100\nref texture 1\n"
            "object 3 Sprite\nset rect 16 0 20 10\nset pixelsToUnits 100\nref texture 1\n"
            "object 4 Sprite\nset rect 48 0 16 16\nset pixelsToUnits 100\nset padding 1 2 3 4\nref texture 1\n");
        std::string folder = ::testing::TempDir() + "canvas_atlas_XXXXXX";
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        DataDescriptionResult result;
        const bool written = WriteDataFolderFromDescription(description, folder, result);
        std::ifstream in(folder + "/atlas", std::ios::binary);
        m_File.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        ASSERT_TRUE(written) << result.error;
        m_Texture = ReadBack<Texture2D>(1);
    }
    // Object `id` of the written file, read as a loaded object.
    template <class T>
    T* ReadBack(int64_t id)
    {
        SerializedFile* file = SerializedFile::Create();
        EXPECT_TRUE(file->InitializeReadFromMemory("atlas", m_File.data(), m_File.size(), 0));
        T* read = Make<T>();
        file->ReadObject(id, kCreateAndRegister, true, nullptr, nullptr, *read);
        file->Release();
        return read;
    }
    // The sprite with its texture: the reference between them is the
    // loader's, which these tests do not run.
    LE::Sprite* AtlasSprite(Cell id)
    {
        ::Sprite* sprite = ReadBack<::Sprite>(id);
        sprite->GetRenderData().texture = m_Texture;
        return Wrap<LE::Sprite>(sprite);
    }
    // The first quad's corners, uvs as texels of the atlas.
    struct Quad
    {
        float left, bottom, right, top;
        float u0, v0, u1, v1;
    };
    static void ExpectFirstQuad(System::Collections::Generic::List<UIVertex>* vertices, Quad want, const char* what)
    {
        ASSERT_GE(vertices->get_Count(), 4) << what;
        const UIVertex& low = vertices->get_Item(0);
        const UIVertex& high = vertices->get_Item(2);
        EXPECT_FLOAT_EQ(low.position.x, want.left) << what;
        EXPECT_FLOAT_EQ(low.position.y, want.bottom) << what;
        EXPECT_FLOAT_EQ(high.position.x, want.right) << what;
        EXPECT_FLOAT_EQ(high.position.y, want.top) << what;
        EXPECT_FLOAT_EQ(low.uv0.x * 64, want.u0) << what;
        EXPECT_FLOAT_EQ(low.uv0.y * 16, want.v0) << what;
        EXPECT_FLOAT_EQ(high.uv0.x * 64, want.u1) << what;
        EXPECT_FLOAT_EQ(high.uv0.y * 16, want.v1) << what;
    }

    std::vector<uint8_t> m_File;
    Texture2D* m_Texture = nullptr;
};

TEST_F(AtlasImageTest, SlicedPreservedAndPackedSpritesOfTheWrittenAtlas)
{
    ASSERT_NE(m_Texture, nullptr);
    ASSERT_EQ(m_Texture->GetGLWidth(), 64);
    struct Case
    {
        const char* what;
        Cell sprite;
        Image::Type type;
        bool preserveAspect;
        Vector2 size;
        int32_t vertices;
        Quad first;
    };
    const Case cases[] = {
        // 3-texel borders in 4 units of width shrink to 2 and 2; the height
        // holds them whole.
        {"sliced in a 4-wide rectangle", kBordered, Image::Type::Sliced, false, {4, 20}, 36,
         {-2, -10, 0, -7, 0, 0, 3, 3}},
        {"2:1 in a square, aspect kept: half the height, centred", kWide, Image::Type::Simple, true, {10, 10}, 4,
         {-5, -2.5f, 5, 2.5f, 16, 0, 36, 10}},
        {"2:1 stretched", kWide, Image::Type::Simple, false, {10, 10}, 4, {-5, -5, 5, 5, 16, 0, 36, 10}},
        // The cut edges stay empty, and the uvs are the pixels left.
        {"packed with padding", kPacked, Image::Type::Simple, false, {16, 16}, 4, {-7, -6, 5, 4, 49, 2, 61, 12}},
    };
    for (const Case& c : cases)
    {
        Image* image = NewImage(c.size);
        image->set_sprite(AtlasSprite(c.sprite));
        image->set_type(c.type);
        image->set_preserveAspect(c.preserveAspect);
        System::Collections::Generic::List<UIVertex>* vertices = Fill(image);
        ASSERT_EQ(vertices->get_Count(), c.vertices) << c.what;
        ExpectFirstQuad(vertices, c.first, c.what);
    }

    // A packed sprite's native size is its cell's, cut edges included.
    Image* packed = NewImage(Vector2(5, 5));
    packed->set_sprite(AtlasSprite(kPacked));
    packed->SetNativeSize();
    EXPECT_EQ(static_cast<RectTransform*>(packed->get_transform())->get_sizeDelta(), Vector2(16, 16));
}
}  // namespace
