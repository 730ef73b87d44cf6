/*
 * Runs sprites and their renderers against a recording graphics device, then reads back the draws,
 * buffer bytes, calls and property values that result. The shared fixture swaps in that device
 * before a test and puts the global state back afterwards. Its two factory methods build sprites
 * and renderers and keep the pointers in lists, which the teardown destroys. Tests that change
 * other global state, such as the built-in resource service or the animation module, restore it in
 * their own last lines. Draw counts are taken after clearing the device's log, so calls made
 * during set-up don't count.
 */
#include "Runtime/Graphics/Renderer/SpriteRenderer.h"

#include <cstring>
#include <string>

#include "Runtime/BaseClasses/RectTransform/RectTransform.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Tests/Runtime/Culling/RendererTestSupport.h"

using namespace rendertest;

namespace
{
// Stands in as the colour space source. Its answer of 1 makes GetDrawColor convert the tint to
// linear.
int LinearSpace()
{
    return 1;
}

// A test that destroys a tracked sprite itself must also take it out of the list, or the teardown
// would destroy it a second time.
class SpriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        // The capabilities are saved before the recording device goes in, so the teardown can
        // bring back the values from before the test.
        m_Caps = gGraphicsCaps;
        device = InstallRecordingGfxDevice();
    }
    void TearDown() override
    {
        // Game objects go first, taking their renderers with them, so no renderer still refers to
        // a sprite when the sprites are destroyed.
        for (GameObject* go : objects)
            DestroyObjectHighLevel(go);
        for (Sprite* s : sprites)
            DestroySingleObject(s);
        Renderer::UpdateAllRenderersInternal();
        // The colour space source is global. Left set, it would make the tints of later tests
        // linear too.
        Texture::SetActiveColorSpaceSource(nullptr);
        DestroyMeshVertexFormatManager();
        // This ends the device the fixture's pointer refers to, so everything that may still call
        // the device, such as a sprite waiting on its fence, has to be destroyed above.
        DestroyRealGfxDevice();
        gGraphicsCaps = m_Caps;
    }
    // A sprite of `triangles` triangles over one quad's four corners.
    Sprite& MakeSprite(uint32_t indexCount = 6)
    {
        Sprite* sprite = MakeObject<Sprite>();
        SpriteRenderData& rd = sprite->GetRenderData();
        rd.vertices = {{{0, 0, 0}, {0, 0}}, {{1, 0, 0}, {1, 0}}, {{0, 1, 0}, {0, 1}}, {{1, 1, 0}, {1, 1}}};
        // The indices cycle through 0, 1, 2, so they stay within the four vertices however many
        // are asked for. The default 6 gives 0, 1, 2, 0, 1, 2. A count that is no multiple of
        // three ends in an incomplete triangle.
        for (uint32_t i = 0; i < indexCount; ++i)
            rd.indices.push_back(uint16_t(i % 3));
        sprites.push_back(sprite);
        return *sprite;
    }
    // Builds an active game object with a transform and a renderer, and takes the renderer through
    // SmartReset and then AwakeFromLoad. The default material is picked up along the way, so a
    // test that wants one must have it loaded before this call. The reference is good until the
    // teardown destroys the game object.
    SpriteRenderer& MakeSpriteRenderer()
    {
        GameObject* go = MakeObject<GameObject>();
        Transform* transform = MakeObject<Transform>();
        GameObject::AddComponentInternal(*go, *transform);
        transform->Reset();
        go->Activate();
        SpriteRenderer* r = MakeObject<SpriteRenderer>();
        GameObject::AddComponentInternal(*go, *r);
        r->SmartReset();
        r->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        objects.push_back(go);
        return *r;
    }
    // Not owned through this pointer: DestroyRealGfxDevice in the teardown ends the device.
    RecordingGfxDevice* device = nullptr;
    std::vector<GameObject*> objects;
    std::vector<Sprite*> sprites;
    GraphicsCaps m_Caps;
};

TEST_F(SpriteTest, BoundsFromTheRectangleAndPixelsPerUnit)
{
    Sprite& sprite = MakeSprite();
    sprite.SetRect(Rectf(0, 0, 100, 50));
    sprite.SetPixelsToUnits(100);
    // The box is given as centre and half size: 100 x 50 pixels at 100 a unit is 1 x 0.5 units, so
    // the extents are 0.5 and 0.25. The flat sprite still gets a depth extent of 0.1.
    EXPECT_EQ(sprite.GetBounds(), AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.25f, 0.1f)));
    // Without a texture the UV queries give the whole texture and the UVs stay dirty.
    EXPECT_EQ(sprite.GetOuterUVs().z, 1.0f);
    sprite.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_TRUE(sprite.GetRenderDataForPlayMode().uvsDirty);
}

TEST_F(SpriteTest, ARectTransformAddedBesideASpriteTakesItsSizeAndOrigin)
{
    // Builds the pair by hand rather than through MakeSpriteRenderer, because the rect transform
    // takes the place of the plain transform.
    auto rectBesideRenderer = [&](Sprite* sprite) -> UI::RectTransform& {
        GameObject* go = MakeObject<GameObject>();
        auto* rect = MakeObject<UI::RectTransform>();
        GameObject::AddComponentInternal(*go, *rect);
        rect->Reset();
        SpriteRenderer* r = MakeObject<SpriteRenderer>();
        GameObject::AddComponentInternal(*go, *r);
        r->SetSprite(sprite);
        objects.push_back(go);
        // Must come last: SmartReset looks at the renderer beside it at the time of the call, so
        // the renderer has to be attached and hold its sprite by then.
        rect->SmartReset();
        return *rect;
    };
    // 100 x 50 pixels at 100 a unit, its origin a quarter in from the left.
    Sprite& sprite = MakeSprite();
    sprite.SetRect(Rectf(0, 0, 100, 50));
    sprite.SetPixelsToUnits(100);
    sprite.SetOffset(Vector2f(-25, 0));
    UI::RectTransform& sized = rectBesideRenderer(&sprite);
    EXPECT_EQ(sized.GetSizeDelta(), Vector2f(1, 0.5f));
    // The offset moves the pivot from the centre by its share of the size: 0.5 - 25/100 = 0.25
    // across, and 0.5 unchanged in height.
    EXPECT_EQ(sized.GetPivot(), Vector2f(0.25f, 0.5f));
    // No sprite: a unit square about the default pivot.
    UI::RectTransform& empty = rectBesideRenderer(nullptr);
    EXPECT_EQ(empty.GetSizeDelta(), Vector2f(1, 1));
    EXPECT_EQ(empty.GetPivot(), Vector2f(0.5f, 0.5f));
    // No sprite renderer: nothing changes.
    GameObject* plain = MakeObject<GameObject>();
    auto* alone = MakeObject<UI::RectTransform>();
    GameObject::AddComponentInternal(*plain, *alone);
    alone->Reset();
    objects.push_back(plain);
    alone->SmartReset();
    // The 100 x 100 is what Reset gave. SmartReset leaves it alone when no sprite renderer sits
    // beside the transform.
    EXPECT_EQ(alone->GetSizeDelta(), Vector2f(100, 100));
}

TEST_F(SpriteTest, GeometryPastItsArraysIsDroppedWithAWarning)
{
    const struct
    {
        std::vector<uint16_t> indices;
        bool kept;
    } cases[] = {{{0, 1, 2, 1, 3, 2}, true}, {{0, 1, 4}, false}, {{0, 1, 2, 3}, false}};
    // The sprite has four vertices, so indices 0 to 3 are valid. The first case is two whole
    // triangles and is kept. The second names vertex 4, and the third has four indices, which is
    // no whole number of triangles. Either one drops all the indices, not just the bad ones.
    for (const auto& c : cases)
    {
        // The log is cleared for each case, or the warning from the second would still be found in
        // the third.
        testlog::Clear();
        Sprite& sprite = MakeSprite();
        sprite.GetRenderData().indices = c.indices;
        sprite.AwakeFromLoad(kDidLoadFromDisk);
        EXPECT_EQ(sprite.GetRenderDataForPlayMode().indices.empty(), !c.kept) << c.indices.size();
        EXPECT_EQ(testlog::Contains("its geometry is dropped"), !c.kept);
    }
}

// What FakeBuiltin hands out for the default sprite material. Null outside the one test that sets
// it.
Object* gBuiltinMaterial = nullptr;
// Matches both the class and the exact name, so a lookup with another class or spelling gets null
// and the test's material comparison fails.
Object* FakeBuiltin(int32_t classID, const char* name)
{
    return classID == ClassID_Material && std::string(name) == "Sprites-Default.mat" ? gBuiltinMaterial : nullptr;
}

// Graphics start-up fetches "Sprites-Default.mat" from the built-in
// resources; new renderers take it, and without it they hold slot 0 empty.
TEST_F(SpriteTest, ANewRendererIsWhiteWithoutShadowsWithTheDefaultMaterial)
{
    // Made before any default material is loaded, so it shows the empty case: one material slot
    // whose instance ID is 0.
    SpriteRenderer& plain = MakeSpriteRenderer();
    EXPECT_EQ(plain.GetRendererType(), 4);
    EXPECT_EQ(plain.GetColor().r, 1.0f);
    EXPECT_EQ(plain.GetColor().a, 1.0f);
    EXPECT_EQ(plain.GetShadowCastingMode(), 0);
    EXPECT_FALSE(plain.GetReceiveShadows());
    ASSERT_EQ(plain.GetMaterialCount(), 1);
    EXPECT_EQ(plain.GetMaterial(0).GetInstanceID(), 0);

    Ludra::Material* material = MakeObject<Ludra::Material>();
    gBuiltinMaterial = material;
    ShaderAssetServices services;
    services.getBuiltinResource = &FakeBuiltin;
    SetShaderAssetServices(services);
    // Invoking the start-up callback by hand makes the default material load. The fake service
    // must be installed first, since the load asks it for the resource.
    GlobalCallbacks::Get().initializedEngineGraphics.Invoke();
    SpriteRenderer& r = MakeSpriteRenderer();
    ASSERT_EQ(r.GetMaterialCount(), 1);
    EXPECT_EQ(r.GetMaterial(0).GetInstanceID(), material->GetInstanceID());

    // A material gone since is not reached through a stale pointer.
    DestroySingleObject(material);
    // The default is held as a PPtr, which resolves through the instance ID at each use. A new
    // renderer therefore gets null here, not the address of the destroyed material.
    Ludra::Material* gone = MakeSpriteRenderer().GetMaterial(0);
    EXPECT_EQ(gone, nullptr);
    // Service, default material and fake resource are all global, so they are cleared for the
    // tests that follow.
    SetShaderAssetServices(ShaderAssetServices());
    SpriteRenderer::SetDefaultSpriteMaterial(nullptr);
    gBuiltinMaterial = nullptr;
}

TEST_F(SpriteTest, ALinearTintReachesTheVerticesLinear)
{
    SpriteRenderer& r = MakeSpriteRenderer();
    r.SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    Texture::SetActiveColorSpaceSource(&LinearSpace);
    // The sRGB curve takes 0.5 to ((0.5 + 0.055) / 1.055) ^ 2.4, about 0.214. Alpha is coverage,
    // not light, and stays 0.5.
    EXPECT_NEAR(r.GetDrawColor().r, 0.214f, 0.001f);
    EXPECT_EQ(r.GetDrawColor().a, 0.5f);
    r.SetSprite(&MakeSprite());
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    device->ClearLog();
    r.Render(0, channels);
    ASSERT_EQ(device->GetDraws().size(), 1u);
    EXPECT_EQ(device->GetDraws()[0].ranges[0].indexCount, 6u);
}

// A pass whose shader reads normals and tangents (a lit sprite) gets them,
// drawn singly or batched: the normal faces -z, the tangent is +x with w -1.
TEST_F(SpriteTest, AShaderReadingNormalsAndTangentsGetsThem)
{
    SpriteRenderer& r = MakeSpriteRenderer();
    r.SetSprite(&MakeSprite());
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    // The tangent is read from the second texture coordinate component, which is where the
    // renderer's vertex layout carries it.
    channels.Bind(kShaderChannelTangent, kVertexCompTexCoord1);
    device->ClearLog();
    r.Render(0, channels);
    BatchInstanceData instance;
    instance.renderer = &r;
    // Batched vertices are in world space: their basis is the matrix's.
    instance.xform.SetIdentity();
    RenderMultipleMeshData batch;
    batch.instances = &instance;
    batch.count = 1;
    r.RenderMultiple(&batch, channels);
    const std::vector<RecordedDraw>& draws = device->GetDraws();
    // One draw from Render and one from RenderMultiple. The loop holds both to the same layout and
    // values, so the single and the batched path can't drift apart.
    ASSERT_EQ(draws.size(), 2u);
    for (const RecordedDraw& draw : draws)
    {
        // Position 12, normal 12, colour 4, uv 8, tangent 16.
        ASSERT_EQ(draw.streams[0].stride, 52u);
        const std::vector<uint8_t>& bytes = RecordingGfxDevice::GetBufferBytes(draw.streams[0].buffer);
        // Both draws may share one dynamic buffer, so the draw's first vertex is found from its
        // base and first vertex, times the 52-byte stride.
        const size_t first = size_t(draw.ranges[0].baseVertex + draw.ranges[0].firstVertex) * 52;
        ASSERT_GE(bytes.size(), first + 52);
        float normal[3];
        std::memcpy(normal, bytes.data() + first + 12, sizeof(normal));
        EXPECT_EQ(normal[2], -1.0f);
        EXPECT_EQ(normal[0], 0.0f);
        // Drawn alone or batched without a turn, the sprite has one tangent basis.
        float tangent[4];
        // The tangent starts after position, normal, colour and uv: 12 + 12 + 4 + 8 = 36.
        std::memcpy(tangent, bytes.data() + first + 36, sizeof(tangent));
        EXPECT_EQ(tangent[0], 1.0f);
        EXPECT_EQ(tangent[1], 0.0f);
        EXPECT_EQ(tangent[3], -1.0f);
    }
}

TEST_F(SpriteTest, BatchesHoldAtMost2048Indices)
{
    std::vector<BatchInstanceData> instances;
    for (int i = 0; i < 3; ++i)
    {
        SpriteRenderer& r = MakeSpriteRenderer();
        // Three sprites of 999 indices: two make 1998, which fits in 2048, and a third would make
        // 2997. So the expected split is two sprites, then one.
        r.SetSprite(&MakeSprite(999));
        BatchInstanceData instance;
        instance.renderer = &r;
        instances.push_back(instance);
    }
    RenderMultipleMeshData batch;
    batch.instances = instances.data();
    batch.count = uint32_t(instances.size());
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    device->ClearLog();
    instances[0].renderer->RenderMultiple(&batch, channels);
    const std::vector<RecordedDraw>& draws = device->GetDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].ranges[0].indexCount, 1998u);
    EXPECT_EQ(draws[1].ranges[0].indexCount, 999u);

    // Each batch's sprites wait for the fence inserted after it before their
    // arrays go.
    ASSERT_EQ(device->CountCalls("InsertCPUFence"), 2u);
    const Sprite& first = *static_cast<SpriteRenderer&>(*instances[0].renderer).GetSprite();
    const Sprite& third = *static_cast<SpriteRenderer&>(*instances[2].renderer).GetSprite();
    EXPECT_TRUE(first.IsInUseByRenderThread());
    // The first two sprites share the first batch's fence. The third belongs to the second batch,
    // so its fence is the next number.
    EXPECT_EQ(third.GetRenderThreadFence(), first.GetRenderThreadFence() + 1);
    device->ClearLog();
    // The fence number is kept as text now, because the sprite that holds it is destroyed on the
    // next line.
    const std::string fence = std::to_string(third.GetRenderThreadFence());
    // The last sprite made is the third one, from the second batch. With the log just cleared, the
    // wait counted below comes from this destruction alone.
    DestroySingleObject(sprites.back());
    sprites.pop_back();
    ASSERT_EQ(device->CountCalls("WaitOnCPUFence"), 1u);
    for (const RecordedCall& call : device->GetCalls())
    {
        if (call.name == "WaitOnCPUFence")
        {
            EXPECT_EQ(call.detail, fence);
        }
    }
}
// The sprite's texture and its texel size go into the renderer's property
// block; setting the same sprite again touches nothing, and clearing the
// sprite draws nothing but keeps the last texture's values.
TEST_F(SpriteTest, TheSpritesTextureReachesThePropertyBlock)
{
    Texture2D* texture = MakeObject<Texture2D>();
    texture->Reset();
    ASSERT_TRUE(texture->InitTexture(8, 4, kTexFormatRGBA32, 0, 1));
    Sprite& sprite = MakeSprite();
    // The texture has to be in place before SetSprite, after which the property block is read.
    sprite.GetRenderData().texture = texture;
    SpriteRenderer& r = MakeSpriteRenderer();
    r.SetSprite(&sprite);
    const Vendra::FastPropertyName texelSize("_MainTex_TexelSize");
    ASSERT_NE(r.GetPropertyBlock(), nullptr);
    const float* texel = r.GetPropertyBlock()->FindVector(texelSize);
    ASSERT_NE(texel, nullptr);
    // The texel size holds 1/width, 1/height, width and height: 1/8, 1/4, 8 and 4.
    EXPECT_EQ(Vector4f(texel[0], texel[1], texel[2], texel[3]), Vector4f(0.125f, 0.25f, 8, 4));
    EXPECT_NE(r.GetPropertyBlock()->Find(Vendra::FastPropertyName("_MainTex"), 1, 1, 1), nullptr);

    // A marker value no real texture gives. If setting the same sprite again rewrote the block,
    // the 9 would be gone.
    r.GetPropertyBlockRememberToUpdateHash().ReplacePropertyVector(texelSize, Vector4f(9, 9, 9, 9));
    r.SetSprite(&sprite);
    EXPECT_EQ(r.GetPropertyBlock()->FindVector(texelSize)[0], 9.0f);
    // The real values go back, so the check after clearing the sprite looks at the texture's own
    // width of 8.
    r.GetPropertyBlockRememberToUpdateHash().ReplacePropertyVector(texelSize, Vector4f(0.125f, 0.25f, 8, 4));

    r.SetSprite(PPtr<Sprite>());
    EXPECT_EQ(r.GetPropertyBlock()->FindVector(texelSize)[2], 8.0f);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    device->ClearLog();
    r.Render(0, channels);
    EXPECT_TRUE(device->GetDraws().empty());
    // The fixture doesn't track textures, so the test destroys this one itself.
    DestroySingleObject(texture);
}

// With an animation module, the class start-up routes curves of custom type
// 23 to a binding that swaps the sprite through "m_Sprite" reference curves
// only; the clean-up takes the route away.
TEST_F(SpriteTest, ClipsSwapTheSpriteThroughItsAnimationBinding)
{
    // Records each route it is given, including removals, so the list grows and doesn't shrink.
    RecordingAnimation animation;
    SetIAnimation(&animation);
    SpriteRenderer::InitializeClass();
    ASSERT_EQ(animation.routes.size(), 1u);
    EXPECT_EQ(animation.routes[0].classID, SpriteRenderer::kClassID);
    EXPECT_EQ(animation.routes[0].customType, 23);
    const IAnimationBinding& binding = *animation.routes[0].binding;

    LudraEngine::Animation::GenericBinding generic;
    // Starts from a non-zero attribute, so the 0 expected below shows that GenerateBinding wrote
    // it.
    generic.attribute = 7;
    EXPECT_TRUE(binding.GenerateBinding("m_Sprite", true, generic));
    EXPECT_EQ(generic.attribute, 0u);
    // The second argument tells a reference curve from a float curve. The right name with the
    // wrong kind is refused, and so is another name with the right kind.
    EXPECT_FALSE(binding.GenerateBinding("m_Sprite", false, generic));
    EXPECT_FALSE(binding.GenerateBinding("m_Color", true, generic));

    SpriteRenderer& r = MakeSpriteRenderer();
    Sprite& sprite = MakeSprite();
    LudraEngine::Animation::BoundCurve curve;
    // The value calls take just the curve, so it must carry the renderer they act on.
    curve.targetObject = &r;
    EXPECT_EQ(binding.BindValue(r, generic, curve), ClassID_Sprite);
    binding.SetPPtrValue(curve, sprite.GetInstanceID());
    EXPECT_EQ(r.GetSprite().GetInstanceID(), sprite.GetInstanceID());
    EXPECT_EQ(binding.GetPPtrValue(curve), sprite.GetInstanceID());
    // The bound value is an object reference, so the float getter has nothing to give but 0.
    EXPECT_EQ(binding.GetFloatValue(curve), 0.0f);

    SpriteRenderer::CleanupClass();
    // Removal arrives as a second route, with a null binding, so the count goes up to 2.
    ASSERT_EQ(animation.routes.size(), 2u);
    EXPECT_EQ(animation.routes[1].binding, nullptr);
    // The module is a local of this test, so the global pointer to it must be cleared before it
    // goes out of scope.
    SetIAnimation(nullptr);
    SpriteRenderer::InitializeClass();
    EXPECT_EQ(animation.routes.size(), 2u);  // no module, no binding
}
}  // namespace
