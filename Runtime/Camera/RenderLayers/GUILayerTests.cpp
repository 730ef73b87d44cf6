/*
 * Checks the GUI layer, its textures and the free drawing functions through the draws they leave
 * on a recording device. The fixture serves a two-pass shader under the built-in name, so one
 * visible element gives two draws. Its device copies the vertices at each draw, and tests read
 * those copies by the same index as the draw log. Order matters in the layer tests: new and
 * disabled elements wait in a queue until RenderGUILayer runs, and hit tests see the old set until
 * then.
 */
#include "Runtime/Camera/RenderLayers/GUILayer.h"

#include <cmath>
#include <cstring>
#include <vector>
#include <string>

#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TextureSizing.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
// Filled by SetUp before the lookup below is installed, since GetGUIMaterial builds its material
// from what that lookup returns.
Shader* gGUIShader = nullptr;
// Answers for the one class and name that GetGUIMaterial asks for; other requests get null, as if
// the resource did not exist.
Object* GUIShaderResource(int32_t classID, const char* name)
{
    return classID == ClassID_Shader && std::string(name) == "Internal-GUITexture.shader" ? gGUIShader : nullptr;
}

// Mirrors the vertex layout the drawing code writes: 12 bytes of position, 4 of colour, 8 of
// texture coordinates. The two must change together, or the copied bytes are read as the wrong
// fields.
struct GUIVertexBytes
{
    float x, y, z;
    uint8_t color[4];
    float u, v;
};
static_assert(sizeof(GUIVertexBytes) == 24);

// The dynamic buffer's chunks share one region, so each draw's vertices are
// kept as they were when it was made.
class SnapshotDevice : public RecordingGfxDevice
{
public:
    // Copies the vertices of the first range from the first stream, then lets the base class
    // handle the draw.
    void DrawBuffers(IndexBuffer* indices, const VertexStreamSource* streams, int streamCount,
                     const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* declaration,
                     const ChannelAssigns& channels) override
    {
        // Starts zeroed, so a draw with another stride or too few bytes still yields the right
        // vertex count, but with zeros that the value checks can catch.
        std::vector<GUIVertexBytes> vertices(ranges[0].vertexCount);
        const std::vector<uint8_t>& bytes = GetBufferBytes(streams[0].buffer);
        // The range counts in vertices and the buffer in bytes: a chunk that starts at vertex 16
        // is read from byte 16 * 24 = 384.
        const size_t first = size_t(ranges[0].baseVertex + ranges[0].firstVertex) * sizeof(GUIVertexBytes);
        if (streams[0].stride == sizeof(GUIVertexBytes) && bytes.size() >= first + vertices.size() * 24)
            std::memcpy(vertices.data(), bytes.data() + first, vertices.size() * sizeof(GUIVertexBytes));
        // One entry per draw, even when nothing could be copied, which keeps this list in step
        // with the draw log.
        drawnVertices.push_back(vertices);
        RecordingGfxDevice::DrawBuffers(indices, streams, streamCount, ranges, rangeCount, declaration, channels);
    }
    std::vector<std::vector<GUIVertexBytes>> drawnVertices;
};

// Sets up a device, a shader and the resource lookup for GUI drawing, with helpers that make
// textures, elements and layers.
class GUILayerTest : public cameratest::RecordingDeviceTest
{
protected:
    void SetUp() override
    {
        // Calls CameraTest's version directly, because this body installs its own recording
        // device.
        CameraTest::SetUp();
        snapshots = new SnapshotDevice();
        InstallGfxDevice(snapshots);
        // Both pointers name the same device: one is used for the draw log and refusals, the other
        // for the copied vertices.
        device = snapshots;
        Shader::InitializeClass();
        Ludra::Material::InitializeClass();
        gGUIShader = Produce<Shader>();
        gGUIShader->Reset();
        // Two passes let the tests tell one draw per pass from one draw per element. The _MainTex
        // property gives the sheet the slot that the texture is bound to.
        EXPECT_TRUE(gGUIShader->SetScript("Shader \"Hidden/GUITest\" { Properties { _MainTex (\"T\", 2D) = "
                                          "\"white\" {} } SubShader { Pass { } Pass { } } }"));
        m_Objects.push_back(gGUIShader);
        ShaderAssetServices services;
        services.getBuiltinResource = &GUIShaderResource;
        SetShaderAssetServices(services);
    }
    void TearDown() override
    {
        // The material goes first: CleanupClass forgets the reference to it, and GetGUIMaterial
        // may still need the resource lookup that is reset afterwards.
        if (Ludra::Material* material = GUITexture::GetGUIMaterial())
            DestroySingleObject(material);
        GUITexture::CleanupClass();
        SetShaderAssetServices(ShaderAssetServices());
        RecordingDeviceTest::TearDown();
    }
    void ReleaseDeviceResources() override { DestroyMeshVertexFormatManager(); }

    Texture2D* MakeTexture(int width, int height)
    {
        auto* texture = Produce<Texture2D>();
        texture->Reset();
        texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1);
        m_Objects.push_back(texture);
        return texture;
    }
    // A GUI texture at viewport (x, y), local z, scale, on a layer.
    GUITexture& MakeElement(float x, float y, float z, float scale, int layer = 0, Texture* texture = nullptr)
    {
        // The position is in viewport units, so (0.5, 0.5) is the camera's centre, and scale 1
        // spans the camera. An element left without a texture draws nothing but can still be hit.
        GUITexture& element = MakeComponent<GUITexture>();
        Transform& transform = *element.GetGameObject().QueryComponentTransform();
        transform.SetLocalPosition(Vector3f(x, y, z));
        transform.SetLocalScale(Vector3f(scale, scale, 1.0f));
        element.GetGameObject().SetLayer(uint32_t(layer));
        element.SetTexture(texture);
        return element;
    }
    GUILayer& AddLayer(Camera& camera)
    {
        GUILayer* layer = Produce<GUILayer>();
        layer->Reset();
        camera.GetGameObject().AddComponentInternal(layer);
        return *layer;
    }
    // The vertices of draw i as they were drawn.
    std::vector<GUIVertexBytes> Vertices(size_t i) const
    {
        // An index past the last draw gives an empty list, so a missing draw shows as a failed
        // size check instead of a read out of bounds.
        return i < snapshots->drawnVertices.size() ? snapshots->drawnVertices[i] : std::vector<GUIVertexBytes>();
    }
    // Clears both records at once; clearing one alone would make Vertices(i) describe a different
    // draw from GetDraws()[i].
    void ClearDraws()
    {
        device->ClearLog();
        snapshots->drawnVertices.clear();
    }
    SnapshotDevice* snapshots = nullptr;
};

TEST_F(GUILayerTest, TheBoxIsTheViewportPlacementPlusTheInsetWhateverTheCameraOffset)
{
    // With scale 0 the box is the inset moved to the element's point: 480 * 0.5 - 32 = 208 and 320
    // * 0.5 - 32 = 128, with the inset's own size of 64 x 64.
    GUITexture& element = MakeElement(0.5f, 0.5f, 0.0f, 0.0f);
    element.SetPixelInset(Rectf(-32.0f, -32.0f, 64.0f, 64.0f));
    for (const Rectf& camera : {Rectf(0.0f, 0.0f, 480.0f, 320.0f), Rectf(100.0f, 40.0f, 480.0f, 320.0f)})
    {
        const Rectf box = element.CalculateDrawBox(camera);
        EXPECT_EQ(Rectf(208.0f, 128.0f, 64.0f, 64.0f), box);
        EXPECT_EQ(box, element.GetScreenRect(camera));
    }
    // Scale 1 at the centre with no inset covers the whole camera.
    GUITexture& full = MakeElement(0.5f, 0.5f, 0.0f, 1.0f);
    // The edges are 480 * (0.5 - 0.5) = 0 and 480 * (0.5 + 0.5) = 480, and likewise 0 and 320
    // vertically.
    EXPECT_EQ(Rectf(0.0f, 0.0f, 480.0f, 320.0f), full.CalculateDrawBox(Rectf(0.0f, 0.0f, 480.0f, 320.0f)));
}

TEST_F(GUILayerTest, ResetGivesAHalfGreyTintAndKeepsTheTexture)
{
    GUITexture& element = MakeElement(0.5f, 0.5f, 0.0f, 1.0f, 0, MakeTexture(8, 8));
    element.SetColor(ColorRGBAf(1, 0, 0, 1));
    element.SetBorders(1, 2, 3, 4);
    element.Reset();
    EXPECT_EQ(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f), element.GetColor());
    EXPECT_NE(nullptr, element.GetTexture());
    TypeTree tree;
    GenerateTypeTree(element, tree, 0);
    std::vector<std::string> names;
    for (TypeTreeIterator child = tree.Root().Children(); child; child = child.Next())
        names.push_back(child.Name());
    // The names and their order are the serialized layout, so reordering the transfer calls has to
    // fail here. Just the tail is compared, as the base classes' fields come first.
    const std::vector<std::string> tail = {"m_Texture",    "m_Color",       "m_PixelInset", "m_LeftBorder",
                                           "m_RightBorder", "m_TopBorder",  "m_BottomBorder"};
    ASSERT_GE(names.size(), tail.size());
    EXPECT_EQ(tail, std::vector<std::string>(names.end() - long(tail.size()), names.end()));
    EXPECT_STREQ("ColorRGBA", cameratest::FindChild(tree, "m_Color").Type());
    EXPECT_STREQ("Rectf", cameratest::FindChild(tree, "m_PixelInset").Type());
}

// Edges snap to whole pixels, halves up; with no borders the grid's inner
// rows and columns fall on its edges, and every pass of the GUI shader draws.
TEST_F(GUILayerTest, TheElementDrawsASnappedSixteenVertexGridOncePerPass)
{
    Texture2D* texture = MakeTexture(16, 16);
    GUITexture& element = MakeElement(0.0f, 0.0f, 0.0f, 0.0f, 0, texture);
    element.SetColor(ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
    // The edges before snapping are x -0.5 and 19.5, y 10.5 and 19.5; halves go up, which gives 0,
    // 20, 11 and 20.
    element.SetPixelInset(Rectf(-0.5f, 10.5f, 20.0f, 9.0f));
    element.RenderGUIElement(Rectf(0.0f, 0.0f, 100.0f, 100.0f));
    const std::vector<RecordedDraw>& draws = device->GetDraws();
    ASSERT_EQ(2u, draws.size());
    for (size_t i = 0; i < draws.size(); ++i)
    {
        const RecordedDraw& draw = draws[i];
        ASSERT_EQ(24u, draw.streams[0].stride);
        // Nine cells of two triangles each: 9 * 6 = 54 indices.
        ASSERT_EQ(54u, draw.ranges[0].indexCount);
        const std::vector<GUIVertexBytes> v = Vertices(i);
        ASSERT_EQ(16u, v.size());
        EXPECT_EQ(0.0f, v[0].x);
        EXPECT_EQ(11.0f, v[0].y);
        // Column 1 lies at the left edge plus a left border of 0, so it coincides with column 0.
        EXPECT_EQ(0.0f, v[1].x);
        EXPECT_EQ(20.0f, v[3].x);
        EXPECT_EQ(20.0f, v[15].y);
        EXPECT_EQ(1.0f, v[15].u);
        EXPECT_EQ(1.0f, v[15].v);
        EXPECT_EQ(255, v[5].color[0]);
        EXPECT_EQ(128, v[5].color[1]);
        // The first cell's two triangles.
        const std::vector<uint16_t> firstCell(draw.indices.begin(), draw.indices.begin() + 6);
        EXPECT_EQ((std::vector<uint16_t> {0, 4, 1, 1, 4, 5}), firstCell);
    }
    // A full dynamic buffer skips the draw and says nothing.
    ClearDraws();
    testlog::Clear();
    // Makes the next chunk request fail; the element must then return before it sets a pass.
    device->SetDynamicChunkRefusals(1);
    element.RenderGUIElement(Rectf(0.0f, 0.0f, 100.0f, 100.0f));
    EXPECT_TRUE(device->GetDraws().empty());
    EXPECT_TRUE(testlog::Lines().empty());
}

TEST_F(GUILayerTest, BordersSplitTheGridByTexturePixels)
{
    GUITexture& element = MakeElement(0.0f, 0.0f, 0.0f, 0.0f, 0, MakeTexture(32, 16));
    element.SetPixelInset(Rectf(0.0f, 0.0f, 100.0f, 50.0f));
    // Left 8, right 4, top 2, bottom 4. The columns are 8 and 100 - 4 = 96, with u 8/32 = 0.25 and
    // 1 - 4/32 = 0.875. Rows run upwards from the bottom: 4 and 50 - 2 = 48, with v 4/16 = 0.25
    // and 1 - 2/16 = 0.875.
    element.SetBorders(8, 4, 2, 4);
    // DrawGUITexture returns without a sheet, and RenderGUIElement, which would build one, is
    // bypassed here.
    element.BuildSheet();
    element.DrawGUITexture(element.CalculateDrawBox(Rectf(0, 0, 200, 200)));
    ASSERT_FALSE(device->GetDraws().empty());
    const std::vector<GUIVertexBytes> v = Vertices(0);
    ASSERT_EQ(16u, v.size());
    const float columns[4] = {0, 8, 96, 100}, us[4] = {0, 0.25f, 0.875f, 1};
    const float rows[4] = {0, 4, 48, 50}, vs[4] = {0, 0.25f, 0.875f, 1};
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_EQ(columns[c], v[c].x) << c;
        EXPECT_EQ(us[c], v[c].u) << c;
        // Row c begins at vertex 4 * c, so the same counter walks the rows along the first column.
        EXPECT_EQ(rows[c], v[4 * c].y) << c;
        EXPECT_EQ(vs[c], v[4 * c].v) << c;
    }
}

TEST_F(GUILayerTest, TheFreeFormDrawsAQuadWithoutBordersAndRefusesANullTexture)
{
    Texture2D* texture = MakeTexture(16, 16);
    DrawGUITexture(Rectf(10.0f, 20.0f, 30.0f, 40.0f), texture, Rectf(0.0f, 0.0f, 0.5f, 1.0f), 0, 0, 0, 0,
                   ColorRGBA32(1, 2, 3, 4), nullptr);
    ASSERT_EQ(2u, device->GetDraws().size());
    const RecordedDraw& quad = device->GetDraws()[0];
    const std::vector<GUIVertexBytes> v = Vertices(0);
    ASSERT_EQ(4u, v.size());
    // The first vertex is the bottom-left in GUI coordinates (the larger y).
    EXPECT_EQ(10.0f, v[0].x);
    // The bottom edge is 20 + 40 = 60, as y grows downwards in this form.
    EXPECT_EQ(60.0f, v[0].y);
    EXPECT_EQ(0.5f, v[3].u);
    EXPECT_EQ(1.0f, v[3].v);
    EXPECT_EQ(4, v[2].color[3]);
    EXPECT_EQ((std::vector<uint16_t> {0, 2, 1, 1, 2, 3}), quad.indices);

    ClearDraws();
    // A single non-zero border is enough to switch from the quad to the 16-vertex grid.
    DrawGUITexture(Rectf(0.0f, 0.0f, 30.0f, 40.0f), texture, 1, 0, 0, 0, ColorRGBA32(255, 255, 255, 255), nullptr);
    ASSERT_FALSE(device->GetDraws().empty());
    EXPECT_EQ(16u, device->GetDraws()[0].ranges[0].vertexCount);

    ClearDraws();
    testlog::Clear();
    DrawGUITexture(Rectf(0.0f, 0.0f, 30.0f, 40.0f), nullptr, ColorRGBA32(255, 255, 255, 255), nullptr);
    EXPECT_TRUE(device->GetDraws().empty());
    ASSERT_EQ(1u, testlog::Lines().size());
    EXPECT_NE(std::string::npos, testlog::Lines()[0].find("DrawGUITexture: texture is null"));
}

// A device that holds a non-power-of-two picture in a padded power-of-two
// texture is sampled over the picture's share of it.
TEST_F(GUILayerTest, APaddedTextureIsScaledDownToItsPicture)
{
    // 48 is not a power of two, so with this setting the width takes the padded path; the height
    // of 16 needs no padding.
    gGraphicsCaps.npot = kNPOTNone;
    Texture2D* texture = MakeTexture(48, 16);
    Shader* shader = GUITexture::GetGUIMaterial()->GetShader();
    Vendra::PropertySheet* sheet = shader->MakeProperties();
    HandleGUITextureProps(*sheet, texture);
    const Vendra::FastPropertyName mainTex("_MainTex");
    const Vector4f* st = sheet->GetTexEnvsMap().at(mainTex).scaleOffset;
    ASSERT_NE(nullptr, st);
    // If the device texture is 64 wide, the picture covers 48/64 = 0.75 of it. If the device kept
    // the width of 48, the factor is 1.
    const float expectedX = texture->GetGLWidth() > 48 ? 48.0f / float(texture->GetGLWidth()) : 1.0f;
    EXPECT_FLOAT_EQ(expectedX * texture->GetUVScaleX(), st->x);
    EXPECT_EQ(0.0f, st->z);
    gGraphicsCaps.npot = kNPOTFull;
    // Uses the same sheet again, so the padded scale from the first call has to be replaced and
    // not multiplied further.
    HandleGUITextureProps(*sheet, texture);
    EXPECT_FLOAT_EQ(texture->GetUVScaleX(), sheet->GetTexEnvsMap().at(mainTex).scaleOffset->x);
    sheet->MainThreadCleanup();
    sheet->Release();
}

// The layer draws by rising z; of equal z the higher instance id first, so
// the one drawn last is the one a hit test returns. Elements outside the
// camera's culling mask are not drawn.
TEST_F(GUILayerTest, TheLayerDrawsByRisingZAndSkipsMaskedLayers)
{
    Camera& camera = MakeCamera();
    GUILayer& layer = AddLayer(camera);
    // Hides layer 5. The element on it has the lowest z, so if the mask were ignored its width
    // would come first in the list.
    camera.SetCullingMask(~(1u << 5));
    Texture2D* texture = MakeTexture(4, 4);
    GUITexture& high = MakeElement(0.5f, 0.5f, 3.0f, 0.1f, 0, texture);
    GUITexture& lowFirst = MakeElement(0.5f, 0.5f, 1.0f, 0.2f, 0, texture);
    GUITexture& lowSecond = MakeElement(0.5f, 0.5f, 1.0f, 0.3f, 0, texture);
    MakeElement(0.5f, 0.5f, 0.0f, 0.4f, 5, texture);
    layer.RenderGUILayer();
    std::vector<float> widths;
    // Steps by two because each element is drawn once per pass with the same vertices.
    for (size_t i = 0; i < device->GetDraws().size(); i += 2)
    {
        const std::vector<GUIVertexBytes> v = Vertices(i);
        // Vertices 0 and 3 are the two ends of the grid's first row, so their distance is the
        // drawn width.
        widths.push_back(v[3].x - v[0].x);
    }
    const Rectf rect = camera.GetCameraRect(true);
    // Objects made at run time take falling instance ids, so which of the two
    // of z 1 goes first is read from the ids.
    GUITexture& upper = lowFirst.GetInstanceID() > lowSecond.GetInstanceID() ? lowFirst : lowSecond;
    GUITexture& lower = &upper == &lowFirst ? lowSecond : lowFirst;
    // Boxes of 20, 40 and 60 pixels, centred on whole pixels.
    auto drawnWidth = [&](GUITexture& e) { return std::round(e.CalculateDrawBox(rect).width); };
    const std::vector<float> expected = {drawnWidth(upper), drawnWidth(lower), drawnWidth(high)};
    EXPECT_EQ(expected, widths);
    // Inside both of z 1, outside the one of z 3: the lower instance id, drawn last.
    EXPECT_EQ(&lower, layer.HitTest(Vector2f(85.0f, 50.0f)));
}

TEST_F(GUILayerTest, HitTestsTakeTheGreatestZOutsideLayerTwoInsideTheViewport)
{
    Camera& camera = MakeCamera();
    GUILayer& layer = AddLayer(camera);
    // Has the greatest z and covers the whole camera, so it would win each hit if layer 2 were not
    // left out.
    GUITexture& ignored = MakeElement(0.5f, 0.5f, 9.0f, 1.0f, 2);
    GUITexture& low = MakeElement(0.5f, 0.5f, 1.0f, 1.0f);
    GUITexture& high = MakeElement(0.5f, 0.5f, 3.0f, 1.0f);
    // Not found before a drawing applies the queued additions.
    EXPECT_EQ(nullptr, layer.HitTest(Vector2f(100.0f, 50.0f)));
    layer.RenderGUILayer();
    EXPECT_EQ(&high, layer.HitTest(Vector2f(100.0f, 50.0f)));
    // Viewport x exactly 1 is outside.
    EXPECT_EQ(nullptr, layer.HitTest(Vector2f(200.0f, 50.0f)));
    EXPECT_EQ(&high, layer.HitTest(Vector2f(199.0f, 99.0f)));
    high.SetEnabled(false);
    // Disabling only queues the removal; the element stays hittable until the next drawing applies
    // it.
    EXPECT_EQ(&high, layer.HitTest(Vector2f(100.0f, 50.0f)));
    layer.RenderGUILayer();
    EXPECT_EQ(&low, layer.HitTest(Vector2f(100.0f, 50.0f)));
    EXPECT_NE(&ignored, layer.HitTest(Vector2f(100.0f, 50.0f)));
    // Leaves the layer-2 element as the one inside the mask. The result is null because hit tests
    // respect the culling mask as well as the rule for layer 2.
    camera.SetCullingMask(1u << 2);
    EXPECT_EQ(nullptr, layer.HitTest(Vector2f(100.0f, 50.0f)));
}

// A camera over the left half of a 200 x 100 window: an element at the
// centre of the camera is hit at the camera's centre, (50, 50).
TEST_F(GUILayerTest, ACameraCoveringPartOfTheWindowHitsInItsOwnPixels)
{
    Camera& camera = MakeCamera();
    // The camera is 100 x 100 pixels here, so the box of scale 0.2 spans 40 to 60. Measured
    // against the full window it would span x 80 to 120, and (50, 50) would miss.
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    GUILayer& layer = AddLayer(camera);
    GUITexture& element = MakeElement(0.5f, 0.5f, 0.0f, 0.2f);
    layer.RenderGUILayer();
    EXPECT_EQ(&element, layer.HitTest(Vector2f(50.0f, 50.0f)));
    EXPECT_EQ(nullptr, layer.HitTest(Vector2f(20.0f, 50.0f)));
}

// The camera draws its layer after the picture, unless the layer is off or
// a replacement shader renders.
TEST_F(GUILayerTest, TheCameraDrawsAnEnabledLayer)
{
    Camera& camera = MakeCamera();
    GUILayer& layer = AddLayer(camera);
    MakeElement(0.5f, 0.5f, 0.0f, 0.5f, 0, MakeTexture(4, 4));
    // Applies the queued addition first; the draws it makes are then cleared, so the count below
    // belongs to the camera's own call.
    layer.RenderGUILayer();
    ClearDraws();
    camera.DoRenderGUILayer();
    EXPECT_EQ(2u, device->GetDraws().size());
    ClearDraws();
    layer.SetEnabled(false);
    camera.DoRenderGUILayer();
    EXPECT_TRUE(device->GetDraws().empty());
}
}  // namespace
