/*
 * Draws sprites, one at a time through Render or many at once through RenderMultiple, which cuts
 * its instances into runs for RenderBatch. Both ways ask GetGeometrySize first and touch the
 * sprite's data only if it returns true, and both build the vertex layout from the same channel
 * mask. Changing the sprite marks the bounds as changed and rewrites the texture entries of the
 * renderer's property block, which the draws then hand to the device. InitializeClass hooks up the
 * default material, the animation binding and the sizing of rect transforms, and CleanupClass
 * undoes all three.
 */
#include "Runtime/Graphics/Renderer/SpriteRenderer.h"

#include <cstring>
#include <string>
#include <utility>

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/BatchRendering.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Mesh/VertexData.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/BaseClasses/RectTransform/RectTransform.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"

namespace
{
// Clips swap a sprite renderer's sprite frame by frame through "m_Sprite";
// nothing else of it is animated this way.
class SpriteRendererAnimationBinding final : public IAnimationBinding
{
public:
    // A sprite is an object reference, so the float half of the interface has nothing to read or
    // write.
    float GetFloatValue(const LudraEngine::Animation::BoundCurve&) const override { return 0; }
    void SetFloatValue(const LudraEngine::Animation::BoundCurve&, float) const override {}
    void SetPPtrValue(const LudraEngine::Animation::BoundCurve& curve, int32_t instanceID) const override
    {
        // Going through SetSprite refreshes the bounds and the texture as well, and costs almost
        // nothing while a clip holds the same frame. The cast is unchecked and relies on the
        // binding being registered for sprite renderers only.
        static_cast<SpriteRenderer*>(curve.targetObject)->SetSprite(PPtr<Sprite>::FromInstanceID(instanceID));
    }
    int32_t GetPPtrValue(const LudraEngine::Animation::BoundCurve& curve) const override
    {
        return static_cast<SpriteRenderer*>(curve.targetObject)->GetSprite().GetInstanceID();
    }
    bool GenerateBinding(const std::string& attribute, bool isObjectReferenceCurve,
                         LudraEngine::Animation::GenericBinding& out) const override
    {
        // Both conditions must hold: a float curve named "m_Sprite" is refused just like any other
        // attribute.
        if (attribute != "m_Sprite" || !isObjectReferenceCurve)
            return false;
        // There is only one attribute to bind, so no hash is needed to tell it from others.
        out.attribute = 0;
        return true;
    }
    int32_t BindValue(Object&, const LudraEngine::Animation::GenericBinding&,
                      LudraEngine::Animation::BoundCurve&) const override
    {
        // Does not look at the object or the curve; the result is the class of the objects that
        // SetPPtrValue assigns.
        return ClassID_Sprite;
    }
};

// Registration and removal must use the same number, or the route set up at start would not be the
// one cleared.
constexpr int32_t kSpriteRendererBindingType = 23;
// Owned here. Non-null means that the binding is registered, which is what both functions below
// test.
SpriteRendererAnimationBinding* gSpriteRendererBinding = nullptr;

void InitializeSpriteRendererAnimationBindingInterface()
{
    IAnimation* animation = GetIAnimation();
    // Without an animation interface nothing is created, so the cleanup has nothing to undo
    // either. A second call changes nothing.
    if (animation == nullptr || gSpriteRendererBinding != nullptr)
        return;
    gSpriteRendererBinding = NewWithLabel<SpriteRendererAnimationBinding>(kMemAnimation);
    animation->RegisterIAnimationBinding(ClassID_SpriteRenderer, kSpriteRendererBindingType, gSpriteRendererBinding);
}

void CleanupSpriteRendererAnimationBindingInterface()
{
    if (gSpriteRendererBinding == nullptr)
        return;
    // The module must not keep routing curves to a freed binding.
    if (IAnimation* animation = GetIAnimation())
        animation->RegisterIAnimationBinding(ClassID_SpriteRenderer, kSpriteRendererBindingType, nullptr);
    // The pointer is set to null as the binding is freed, so a later initialization can create and
    // register a new one.
    DeleteWithLabel(std::exchange(gSpriteRendererBinding, nullptr), kMemAnimation);
}

// By instance: a material unloaded since is no dangling pointer.
PPtr<Material> gDefaultSpriteMaterial;

// Position, colour and the first texture coordinate always; a normal and a
// tangent when the pass's shader reads them (lit sprites).
constexpr ShaderChannelMask kSpriteChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
constexpr ShaderChannelMask kSpriteOptionalChannels = (1u << kShaderChannelNormal) | (1u << kShaderChannelTangent);

// For a shader that reads position and normal, the mask holds position, colour, texture coordinate
// and normal, but no tangent. The first three are there even if the shader ignores them, which
// lets WriteSpriteVertices write them without a test.
ShaderChannelMask CalculateSpriteChannelMask(const ChannelAssigns& channels)
{
    return kSpriteChannels | (channels.GetSourceMap() & kSpriteOptionalChannels);
}

// An unchecked downcast: the batch may hold only sprite renderers, and the renderer pointer must
// not be null.
SpriteRenderer& InstanceSpriteRenderer(const BatchInstanceData& instance)
{
    return static_cast<SpriteRenderer&>(*instance.renderer);
}

// The sprite's vertices with the tint, in the layout of the channels, into a
// chunk. They are written untransformed, so the normal is the identity's -z
// and the tangent its x axis with w = -1.
void WriteSpriteVertices(uint8_t* out, uint32_t stride, ShaderChannelMask mask, const uint32_t* offsets,
                         const SpriteRenderData& data, const ColorRGBA32& color)
{
    constexpr float kNormal[3] = {0.0f, 0.0f, -1.0f};
    constexpr float kTangent[4] = {1.0f, 0.0f, 0.0f, -1.0f};
    // Needs room for one stride per vertex, and offsets that were computed from the same mask as
    // the stride.
    for (const SpriteRenderVertex& v : data.vertices)
    {
        std::memcpy(out + offsets[kShaderChannelVertex], &v.pos, sizeof(v.pos));
        // Without its bit in the mask the normal has no room in the stride, so writing it would
        // overwrite other data. The same goes for the tangent.
        if ((mask & (1u << kShaderChannelNormal)) != 0)
            std::memcpy(out + offsets[kShaderChannelNormal], kNormal, sizeof(kNormal));
        std::memcpy(out + offsets[kShaderChannelColor], &color, sizeof(color));
        std::memcpy(out + offsets[kShaderChannelTexCoord0], &v.uv, sizeof(v.uv));
        if ((mask & (1u << kShaderChannelTangent)) != 0)
            std::memcpy(out + offsets[kShaderChannelTangent], kTangent, sizeof(kTangent));
        out += stride;
    }
}
}  // namespace

SpriteRenderer::SpriteRenderer(MemLabelId label, ObjectCreationMode mode) : Renderer(kRendererSprite, label, mode)
{
    m_CastShadows = 0;
    m_ReceiveShadows = false;
}

// Makes the same two refreshes as SetSprite, for a sprite that was loaded and not set through it.
void SpriteRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    BoundsChanged();
    SetupMaterialProperties();
}

void SpriteRenderer::SmartReset()
{
    Super::SmartReset();
    // The slot has to exist before a material can be put into index 0. If no default has been
    // loaded or set yet, the slot gets an empty reference.
    SetMaterialCount(1);
    SetMaterial(gDefaultSpriteMaterial, 0);
}

void SpriteRenderer::SetSprite(PPtr<Sprite> sprite)
{
    // Compares the reference only, so setting the same sprite again does not pick up changes made
    // inside it.
    if (sprite == m_Sprite)
        return;
    // Has to be assigned before the two calls below, because SetupMaterialProperties reads the new
    // sprite from the member.
    m_Sprite = sprite;
    BoundsChanged();
    SetupMaterialProperties();
}

void SpriteRenderer::SetupMaterialProperties()
{
    const Sprite* sprite = m_Sprite;
    // With no sprite the block keeps its earlier entries. They are not used for drawing, since
    // GetGeometrySize then reports nothing to draw.
    if (sprite == nullptr)
        return;
    // Function statics, so the names are looked up on the first call only.
    static const Vendra::FastPropertyName kMainTex("_MainTex");
    static const Vendra::FastPropertyName kMainTexTexelSize("_MainTex_TexelSize");
    MaterialPropertyBlock& block = GetPropertyBlockRememberToUpdateHash();
    const Texture2D* texture = sprite->GetRenderDataForPlayMode().texture;
    if (texture != nullptr)
    {
        block.ReplacePropertyTexture(kMainTex, kTexDim2D, texture->GetUnscaledTextureID());
        // Texel size in x and y, then the data width and height in z and w.
        block.ReplacePropertyVector(kMainTexTexelSize,
                                    Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(),
                                             float(texture->GetDataWidth()), float(texture->GetDataHeight())));
    }
    else
    {
        // Written even without a texture, so that the block does not go on showing the texture of
        // the previous sprite.
        block.ReplacePropertyTexture(kMainTex, kTexDim2D, TextureID());
        block.ReplacePropertyVector(kMainTexTexelSize, Vector4f(0, 0, 0, 0));
    }
    // Must follow the last replaced entry, as the block was fetched on the condition that its hash
    // is brought up to date.
    block.ComputeHash();
}

// Both counts are zero whenever the result is false. Vertices without indices, or indices without
// vertices, count as nothing to draw.
bool SpriteRenderer::GetGeometrySize(uint32_t& indexCount, uint32_t& vertexCount) const
{
    indexCount = vertexCount = 0;
    const Sprite* sprite = m_Sprite;
    if (sprite == nullptr)
        return false;
    const SpriteRenderData& data = sprite->GetRenderDataForPlayMode();
    if (data.vertices.empty() || data.indices.empty())
        return false;
    indexCount = static_cast<uint32_t>(data.indices.size());
    vertexCount = static_cast<uint32_t>(data.vertices.size());
    return true;
}

ColorRGBAf SpriteRenderer::GetDrawColor() const
{
    // The tint is converted only while the active colour space is 1. Both drawing paths take the
    // colour from here, so a sprite has the same tint alone and in a batch.
    return Texture::GetActiveColorSpace() == 1 ? GammaToLinearSpace(m_Color) : m_Color;
}

void SpriteRenderer::UpdateLocalAABB()
{
    const Sprite* sprite = m_Sprite;
    // Without a sprite the box is empty at the local origin, so the world box shrinks to the
    // object's position.
    m_TransformInfo.localAABB = sprite != nullptr ? sprite->GetBounds() : AABB::zero;
}

void SpriteRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    if (m_TransformDirty)
    {
        const Transform* transform = GetTransform();
        // The result's bits above the lowest three are kept and those three are replaced by 2: a
        // type of 13 becomes 8 | 2 = 10, and 0, as used without a transform, becomes 2.
        const int type = transform != nullptr ? transform->CalculateTransformMatrix(info.worldMatrix) : 0;
        if (transform == nullptr)
            info.worldMatrix = Matrix4x4f::identity;
        // Never treated as mirrored: the low bits carry the non-uniform-scale flag alone.
        info.transformType = (type & ~7) | 2;
    }
    // The local box has to be current before the next step, which builds the world box from it and
    // the matrix. That step runs on each call, whichever of the two has changed.
    if (m_BoundsDirty)
        UpdateLocalAABB();
    TransformAABBSlow(info.localAABB, info.worldMatrix, info.worldAABB);
}

// The subset index is ignored, as a sprite is drawn in one piece. Vertices go out in the sprite's
// own space, so the object's matrix has to reach the shader by other means than this method.
void SpriteRenderer::Render(int, const ChannelAssigns& channels)
{
    uint32_t indexCount = 0;
    uint32_t vertexCount = 0;
    if (!GetGeometrySize(indexCount, vertexCount))
        return;
    // The reference cannot be null here, because GetGeometrySize has returned true.
    const SpriteRenderData& data = static_cast<const Sprite*>(m_Sprite)->GetRenderDataForPlayMode();
    const ShaderChannelMask mask = CalculateSpriteChannelMask(channels);
    uint32_t offsets[kShaderChannelCount] = {};
    // The stride, the offsets and the vertex format further down all derive from the one mask and
    // have to agree.
    const uint32_t stride = CalculateVertexSize(mask, VertexLayouts::kVertexChannelsDefault, offsets);
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // If the buffer has no chunk to give, this draw is dropped without a message.
    if (!vbo.GetChunk(stride, vertexCount, indexCount, kPrimitiveTriangles, &vertices, &indices))
        return;
    WriteSpriteVertices(static_cast<uint8_t*>(vertices), stride, mask, offsets, data, ToColorRGBA32(GetDrawColor()));
    // Indices are 16 bits wide and count from the sprite's first vertex, so they are copied
    // unchanged.
    std::memcpy(indices, data.indices.data(), indexCount * sizeof(uint16_t));
    // Writing has to be finished and the chunk released before DrawChunk may use it.
    vbo.ReleaseChunk(vertexCount, indexCount);
    // Has to reach the device before the draw, or the sprite would be drawn with the properties
    // set earlier.
    if (m_CustomProperties != nullptr)
        device.SetMaterialProperties(*m_CustomProperties);
    DefaultMeshVertexFormat format(mask);
    vbo.DrawChunk(channels, format.GetVertexFormat()->GetVertexDeclaration(channels.GetSourceMap(), nullptr));
}

// Gathers instances in order until the next would push the index count over kMaxBatchIndices;
// vertices are summed but do not limit a run. If the limit were 100, sprites of 60, 30 and 20
// indices would give a run of 90 and then one of 20. Order is kept throughout, so sprites are
// drawn in the order in which they were handed in.
void SpriteRenderer::RenderMultiple(const void* batchData, const ChannelAssigns& channels)
{
    const RenderMultipleMeshData& batch = *static_cast<const RenderMultipleMeshData*>(batchData);
    uint32_t runStart = 0;
    uint32_t runIndices = 0;
    uint32_t runVertices = 0;
    for (uint32_t i = 0; i < batch.count;)
    {
        uint32_t indexCount = 0;
        uint32_t vertexCount = 0;
        if (!InstanceSpriteRenderer(batch.instances[i]).GetGeometrySize(indexCount, vertexCount))
        {
            ++i;  // stays in the run and is skipped when drawn
            continue;
        }
        if (runIndices + indexCount <= kMaxBatchIndices)
        {
            runIndices += indexCount;
            runVertices += vertexCount;
            ++i;
            continue;
        }
        // Reached with an empty run, so the sprite alone exceeds the limit and gets a batch of its
        // own. Instances between runStart and i can only be empty ones here, so nothing is lost by
        // moving runStart past them.
        if (runIndices == 0)
        {
            // Larger than a batch on its own.
            RenderBatch(batch.instances + i, 1, indexCount, vertexCount, channels);
            runStart = ++i;
            continue;
        }
        RenderBatch(batch.instances + runStart, i - runStart, runIndices, runVertices, channels);
        // i is not advanced: the sprite that did not fit is looked at again with an empty run, and
        // then either starts that run or is drawn alone.
        runStart = i;
        runIndices = runVertices = 0;
    }
    // Draws the last run, which the loop never flushes itself. A count of zero means that only
    // empty instances are left.
    if (runIndices != 0)
        RenderBatch(batch.instances + runStart, batch.count - runStart, runIndices, runVertices, channels);
}

// The two totals must be the sums over the instances that have geometry, since the device is told
// them before the first sprite is added.
void SpriteRenderer::RenderBatch(const BatchInstanceData* instances, uint32_t count, uint32_t indexCount,
                                 uint32_t vertexCount, const ChannelAssigns& channels)
{
    if (indexCount == 0 || vertexCount == 0 || count == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    // Only the first instance's properties are applied, so the instances handed in together must
    // agree on them, the texture included.
    if (const MaterialPropertyBlock* block = InstanceSpriteRenderer(instances[0]).GetPropertyBlock())
        device.SetMaterialProperties(*block);
    const ShaderChannelMask mask = CalculateSpriteChannelMask(channels);
    const uint32_t stride = CalculateVertexSize(mask, VertexLayouts::kVertexChannelsDefault);
    DefaultMeshVertexFormat format(mask);
    VertexDeclaration* declaration = format.GetVertexFormat()->GetVertexDeclaration(channels.GetSourceMap(), nullptr);
    // Fetched before the loop so that the sprites can be marked with the fence that InsertCPUFence
    // places after the batch.
    const uint32_t fence = device.GetNextCPUFence();
    device.BeginDynamicBatching(channels, mask, stride, declaration, vertexCount, indexCount,
                                kPrimitiveTriangles);
    for (uint32_t i = 0; i < count; ++i)
    {
        SpriteRenderer& renderer = InstanceSpriteRenderer(instances[i]);
        uint32_t indices = 0;
        uint32_t vertices = 0;
        // Leaves out the same instances that RenderMultiple left out of its totals, which keeps
        // the announced and the delivered amounts equal.
        if (!renderer.GetGeometrySize(indices, vertices))
            continue;
        // The device may read the arrays until the fence inserted below.
        Sprite* sprite = renderer.m_Sprite;
        sprite->RecordRenderThreadUse(fence);
        const SpriteRenderData& data = sprite->GetRenderDataForPlayMode();
        // Passes the sprite's own arrays with the instance's matrix, unlike Render, which copies
        // untransformed vertices. The cast requires SpriteRenderVertex and SpriteVertex to have
        // the same memory layout.
        device.DynamicBatchSprite(instances[i].xform, reinterpret_cast<const SpriteVertex*>(data.vertices.data()),
                                  vertices, data.indices.data(), indices, ToColorRGBA32(renderer.GetDrawColor()));
    }
    // The batch has to be closed before the fence goes in, so that the fence lies behind all
    // reading of the sprites' arrays.
    device.EndDynamicBatching(0);
    device.InsertCPUFence();
}

// Affects renderers that are reset from now on; those that already hold a material keep it.
void SpriteRenderer::SetDefaultSpriteMaterial(Material* material)
{
    gDefaultSpriteMaterial = material;
}

PPtr<Material> SpriteRenderer::GetDefaultSpriteMaterial()
{
    return gDefaultSpriteMaterial;
}

// Runs from the initializedEngineGraphics callback and replaces whatever default was set before.
// If the resource is missing or is not a material, the default becomes empty.
void SpriteRenderer::LoadDefaultSpriteMaterial()
{
    gDefaultSpriteMaterial =
        dynamic_pptr_cast<Material*>(GetBuiltinResourceObject(ClassID_Material, kDefaultSpriteMaterialName));
}

namespace
{
// A rect transform added beside a sprite renderer takes the sprite's size in
// world units and puts its pivot on the sprite's origin.
void SizeRectTransformFromSprite(UI::RectTransform& rect)
{
    // The renderer is looked up by its exact class, so a class derived from it would not be found.
    GameObject* go = rect.GetGameObjectPtr();
    auto* renderer = go != nullptr ? static_cast<SpriteRenderer*>(
                                         go->QueryComponentExactTypeImplementation(ClassID_SpriteRenderer))
                                   : nullptr;
    if (renderer == nullptr)
        return;
    Sprite* sprite = renderer->GetSprite();
    if (sprite == nullptr)
    {
        // With no sprite to measure, the rect becomes one unit square and its pivot is left alone.
        rect.SetSizeDelta(Vector2f(1, 1));
        return;
    }
    // A sprite without a scale has no size in world units: nothing to take.
    const float pixelsToUnits = sprite->GetPixelsToUnits();
    // Written as a negated comparison so that a NaN also ends here, along with zero and negative
    // values.
    if (!(pixelsToUnits > 0))
        return;
    // A sprite of 200 by 100 pixels at 100 pixels per unit gives a rect of 2 by 1.
    const Vector2f size(sprite->GetRect().width / pixelsToUnits, sprite->GetRect().height / pixelsToUnits);
    rect.SetSizeDelta(size);
    // The size is already set at this point; only the pivot is skipped, as it would divide by
    // zero.
    if (size.x == 0 || size.y == 0)
        return;
    const AABB bounds = sprite->GetBounds(Vector2f(0, 0));
    const Vector3f low = bounds.GetCenter() - bounds.GetExtent();
    // The pivot is the share of the size that lies below the origin. With bounds from -0.5 to 1.5
    // in x the width is 2, and the pivot's x is 0.5 / 2 = 0.25.
    rect.SetPivot(Vector2f(-low.x / size.x, -low.y / size.y));
}
}  // namespace

void SpriteRenderer::InitializeClass()
{
    UI::SetSmartResetFunction(&SizeRectTransformFromSprite);
    // The material is not loaded right here but when the graphics side reports that it is
    // initialized.
    GlobalCallbacks::Get().initializedEngineGraphics.Register(&SpriteRenderer::LoadDefaultSpriteMaterial);
    // Registers only if the animation interface has been set by now, because nothing in this class
    // tries again later.
    InitializeSpriteRendererAnimationBindingInterface();
}

void SpriteRenderer::CleanupClass()
{
    UI::SetSmartResetFunction(nullptr);
    CleanupSpriteRendererAnimationBindingInterface();
    GlobalCallbacks::Get().initializedEngineGraphics.Unregister(&SpriteRenderer::LoadDefaultSpriteMaterial);
    // Cleared so that a reset after the cleanup does not hand out the old material.
    gDefaultSpriteMaterial = PPtr<Material>();
}

void RegisterClass_SpriteRenderer()
{
    RegisterInitializeClassCallback(ClassID_SpriteRenderer, &SpriteRenderer::RegisterClass,
                                    &SpriteRenderer::InitializeClass, nullptr, &SpriteRenderer::CleanupClass);
}
