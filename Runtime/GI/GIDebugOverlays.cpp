/*
 * Draws a debug view of realtime GI over each rendered camera: a box round the chosen object, and
 * its system's texture in a framed corner rectangle with the object's lightmap coordinates as
 * wireframe on top. Initialize installs a hook that calls RenderOverlays after a camera. That
 * steps to the next instance when cycling is due, refreshes the cached texture, then draws the box
 * and the overlay. The manager owns the cached texture and remakes it when its content hash
 * changes. Device state changed for the drawing is put back before control returns to the camera.
 */
#include "Runtime/GI/GIDebugOverlays.h"

#include <algorithm>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GI/GIUtilities.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/BakedLighting/LightmapSettings.h"
#include "Runtime/Graphics/Mesh/Asset/DrawUtil.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Interfaces/ITerrainManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"

// Made by Initialize and deleted by Cleanup; it is null outside that span, so code that may run
// then has to ask IsAvailable first.
OverlayManager* OverlayManager::s_Instance = nullptr;

namespace
{
const ColorRGBAf kFrameColor(1.0f, 1.0f, 1.0f, 1.0f);
const ColorRGBAf kObjectColor(125 / 255.0f, 176 / 255.0f, 250 / 255.0f, 95 / 255.0f);

// Made once from its shader; null (and its drawing skipped) without one.
Ludra::Material* HiddenMaterial(const char* shaderName, Ludra::Material*& slot, bool& looked)
{
    // The flag is kept apart from the slot so that a missing shader is looked up once and not on
    // each frame. A null result is final, so the first call has to come after the script mapper
    // and its shaders are loaded.
    if (!looked)
    {
        looked = true;
        ScriptMapper* mapper = GetScriptMapper();
        Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
        slot = shader != nullptr ? Ludra::Material::CreateMaterial(*shader, 61) : nullptr;
    }
    return slot;
}

// Each material function needs its own slot and flag; with a shared pair, the second shader name
// would get back the first one's material.
Ludra::Material* ColoredMaterial()
{
    static Ludra::Material* material = nullptr;
    static bool looked = false;
    return HiddenMaterial("Unlit/Color", material, looked);
}

Ludra::Material* TextureUVMaterial()
{
    static Ludra::Material* material = nullptr;
    static bool looked = false;
    return HiddenMaterial("Hidden/GIDebug/TextureUV", material, looked);
}

Ludra::Material* UVsAsPositionsMaterial()
{
    static Ludra::Material* material = nullptr;
    static bool looked = false;
    return HiddenMaterial("Hidden/GIDebug/UV1sAsPositions", material, looked);
}

// Both names get the same value, so it holds for whichever of the two the shader reads. A name the
// device does not know as a vector parameter is passed over.
void SetStaticAndDynamicLightmapScaleAndOffset(const Vector4f& st)
{
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    for (const char* name : {"ludra_LightmapST", "ludra_DynamicLightmapST"})
    {
        int index = -1;
        if (IsVectorBuiltinParam(name, &index))
            values.SetVectorParam(index, st);
    }
}

// Null tells the caller to skip its drawing. Otherwise the result is the channel layout that the
// following draw has to use, valid for the pass just set.
const ChannelAssigns* ApplyColoredShader(const ColorRGBAf& color)
{
    Ludra::Material* material = ColoredMaterial();
    if (material == nullptr)
        return nullptr;
    material->SetColor(Vendra::FastPropertyName("_Color"), color);
    return material->SetPass(0, Vendra::GetSharedPassContext(), 0, true);
}

const ChannelAssigns* ApplyTextureUVShader(Texture* texture, GITextureType type, const Vector4f& st)
{
    Ludra::Material* material = TextureUVMaterial();
    if (material == nullptr)
        return nullptr;
    const bool gamma = Texture::GetActiveColorSpace() != 1;
    // Emissive gets 97 and irradiance 5, and both are converted to linear only in the gamma colour
    // space. Type 5 gets 5 and is never converted; the other types keep −1 and no conversion.
    float decode = -1.0f;
    bool toLinear = false;
    if (type == kGITextureTypeEmissive)
        decode = 97.0f, toLinear = gamma;
    else if (type == kGITextureTypeIrradiance)
        decode = 5.0f, toLinear = gamma;
    else if (type == 5)
        decode = 5.0f;
    material->SetTexture(Vendra::FastPropertyName("_MainTex"), texture);
    // Types 5 and 6 are shown with the static lightmap coordinates, the rest with the dynamic
    // ones.
    material->SetFloat(Vendra::FastPropertyName("_StaticUV1"), type == 5 || type == 6 ? 1.0f : 0.0f);
    material->SetColor(Vendra::FastPropertyName("_Decode_HDR"), ColorRGBAf(decode, 1.0f, 0.0f, 0.0f));
    material->SetFloat(Vendra::FastPropertyName("_ConvertToLinearSpace"), toLinear ? 1.0f : 0.0f);
    SetStaticAndDynamicLightmapScaleAndOffset(st);
    return material->SetPass(0, Vendra::GetSharedPassContext(), 0, true);
}

// The wireframe uses the dynamic coordinates, with st moving them to the object's place in the
// system's texture.
const ChannelAssigns* ApplyUVsAsPositionsShader(const ColorRGBAf& color, const Vector4f& st)
{
    Ludra::Material* material = UVsAsPositionsMaterial();
    if (material == nullptr)
        return nullptr;
    material->SetColor(Vendra::FastPropertyName("_Color"), color);
    material->SetFloat(Vendra::FastPropertyName("_StaticUV1"), 0.0f);
    SetStaticAndDynamicLightmapScaleAndOffset(st);
    return material->SetPass(0, Vendra::GetSharedPassContext(), 0, true);
}

void UnitQuad(GfxDevice& device, const ChannelAssigns* channels)
{
    device.ImmediateBegin(kPrimitiveQuads, channels);
    // Texture coordinates equal positions, so the quad fills the viewport only under the 0 to 1
    // orthographic projection that DoRenderUVOverlay sets.
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners)
    {
        device.ImmediateTexCoordAll(c[0], c[1], 0.0f);
        device.ImmediateVertex(c[0], c[1], 0.0f);
    }
    device.ImmediateEnd();
}

// Saves the viewport and the three matrices; restores them when it goes.
struct RestoreVPAndMatrices
{
    explicit RestoreVPAndMatrices(GfxDevice& d)
        : device(d), viewport(d.GetViewport()), view(d.GetViewMatrix()), world(d.GetWorldMatrix()),
          projection(d.GetProjectionMatrix())
    {
    }
    // Runs on each way out of the scope, so an overlay left early still hands the camera its own
    // viewport and matrices.
    ~RestoreVPAndMatrices()
    {
        device.SetViewport(viewport);
        device.SetViewMatrix(view);
        device.SetWorldMatrix(world);
        device.SetProjectionMatrix(projection);
    }
    GfxDevice& device;
    RectInt viewport;
    Matrix4x4f view, world, projection;
};

void RenderOverlaysAfterCamera()
{
    // The hook is a plain function without an object, so it has to check that the manager exists.
    if (OverlayManager::IsAvailable())
        OverlayManager::Get().RenderOverlays();
}
}  // namespace

// Fits the texture into the window less 10 pixels each way, keeping its proportions: width first,
// then the height limit, then the width again from the final height. A 1920 × 1080 window at x 0
// and a square texture give a view of 1070 × 1070 at (5, 5) and a box of 1072 × 1072 at (4, 4), a
// one-pixel border. Both texture sides must be above zero, as each is a divisor.
GIOverlayRects ComputeGIOverlayRects(const Rectf& window, int textureWidth, int textureHeight)
{
    const int W = static_cast<int>(window.width - 10.0f + 0.5f);
    const int H = static_cast<int>(window.height - 10.0f + 0.5f);
    const int h = std::min(static_cast<int>(W * static_cast<float>(textureHeight) / textureWidth), H);
    const int w = static_cast<int>(h * static_cast<float>(textureWidth) / textureHeight);
    const int x = static_cast<int>(window.x);
    GIOverlayRects rects;
    rects.box = RectInt(x + 4, 4, w + 2, h + 2);
    rects.view = RectInt(x + 5, 5, w, h);
    return rects;
}

// A repeated call keeps the existing manager with its selection and only sets the hook again.
void OverlayManager::Initialize()
{
    if (s_Instance == nullptr)
        s_Instance = new OverlayManager();
    SetCameraRenderedHook(&RenderOverlaysAfterCamera);
}

void OverlayManager::Cleanup()
{
    // The hook goes first, so no camera can call into a manager that is being deleted.
    SetCameraRenderedHook(nullptr);
    delete s_Instance;
    s_Instance = nullptr;
}

OverlayManager::~OverlayManager()
{
    if (m_CachedTexture != nullptr)
        DestroySingleObject(m_CachedTexture);
}

Object* OverlayManager::GetInstance() const
{
    return m_Instance;
}

// The hash must name the system the object belongs to, since the texture is looked up by the hash
// alone. The cached texture follows at the next RenderOverlays.
void OverlayManager::SetInstance(Object* object, const Hash128& systemHash)
{
    m_Instance = object;
    m_SystemHash = systemHash;
}

void OverlayManager::BuildInstanceList(dynamic_array<InstanceEntry>& out) const
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    if (settings == nullptr)
        return;
    const EnlightenSceneMapping& mapping = settings->GetEnlightenSceneMapping();
    for (const EnlightenRendererInformation& record : mapping.GetRenderers())
    {
        // Records without a system, or with an id past the system list, have no texture to show
        // and would index out of range below.
        if (record.systemId < 0 || size_t(record.systemId) >= mapping.GetSystems().size())
            continue;
        Object* object = record.renderer;
        int mainSystem = 0;
        // A terrain can have a record for each of its chunks; only the main chunk's is kept, so
        // cycling stops at a terrain once. When no main chunk is known, the record stays.
        if (object != nullptr && object->GetClassID() == ClassID_Terrain &&
            mapping.GetTerrainMainChunkSystemId(mainSystem, object->GetInstanceID()) && mainSystem != record.systemId)
            continue;
        out.push_back(InstanceEntry {object, mapping.GetSystems()[size_t(record.systemId)].inputSystemHash});
    }
}

void OverlayManager::DoCycleSkipInstances(int step)
{
    dynamic_array<InstanceEntry> instances(kMemTempAlloc);
    BuildInstanceList(instances);
    if (instances.empty())
        return;
    const int count = static_cast<int>(instances.size());
    // The remainder keeps the step within one turn of the list, so a single correction either way
    // is enough. With 5 entries, index 1 and step −7 give −2, then −1, then 4.
    int index = m_CurrentIndex + step % count;
    if (index < 0)
        index += count;
    if (index >= count)
        index -= count;
    // The list is rebuilt on each call and may have shrunk since the index was stored: from index
    // 9 with 5 entries left, step 1 gives 10, then 5, and is held at 4.
    index = std::clamp(index, 0, count - 1);
    m_CurrentIndex = index;
    // The index has moved on even when the entry has no object, so the old instance stays on show
    // and the next step goes past the gap.
    if (instances[size_t(index)].object != nullptr)
        SetInstance(instances[size_t(index)].object, instances[size_t(index)].systemHash);
}

void OverlayManager::UpdateCachedTexture()
{
    EnlightenRuntimeManager* runtime = EnlightenRuntimeManager::Get();
    if (runtime == nullptr)
        return;
    const Hash128 hash = runtime->GetRuntimeTextureHash(m_SystemHash, m_TextureType);
    // The texture is tested as well as the hash, so a creation that gave null is tried again on
    // the next call instead of passing for up to date.
    if (hash == m_CachedTextureHash && m_CachedTexture != nullptr)
        return;
    m_CachedTextureHash.Reset();
    if (m_CachedTexture != nullptr)
        DestroySingleObject(m_CachedTexture);
    // Assigned straight after the old texture is destroyed, so the member does not go on pointing
    // at it.
    m_CachedTexture = runtime->CreateRuntimeTexture(m_SystemHash, m_TextureType);
    m_CachedTextureHash = hash;
}

void OverlayManager::RenderOverlays()
{
    if (!IsWorldPlaying() || !EnlightenRuntimeManager::IsAvailable() || !IsGfxDevice())
        return;
    if (m_Cycle && !m_CyclePaused && GfxDeviceStats::GetTimeSinceStartup() > m_NextCycleTime)
    {
        // Counted from the present time and not from the missed deadline, so a long pause leads to
        // one step, not a burst of them.
        m_NextCycleTime = GfxDeviceStats::GetTimeSinceStartup() + m_CycleInterval;
        DoCycleSkipInstances(1);
    }
    // Read after the cycle step, which may have chosen another instance.
    Object* instance = m_Instance;
    if (instance == nullptr)
        return;
    UpdateCachedTexture();
    if (m_CachedTexture == nullptr)
        return;
    const int oldFilter = m_CachedTexture->GetSettings().m_FilterMode;
    // The overlay's filter is only lent to the texture for this drawing; the old mode is put back
    // at the end.
    m_CachedTexture->SetFilterMode(m_FilterMode);
    if (MeshRenderer* renderer = GetRendererFromInstanceId(instance->GetInstanceID()))
        DoRenderBoundingBox(renderer->GetWorldAABB());
    else if (Terrain* terrain = GetTerrainFromInstanceId(instance->GetInstanceID()))
        DoRenderBoundingBox(GetITerrainManager()->GetWorldAABB(*terrain));
    DoRenderUVOverlay(m_CachedTexture, instance, m_TextureType);
    m_CachedTexture->SetFilterMode(oldFilter);
}

void RenderBoundingBox(GfxDevice& device, const AABB& box)
{
    // One percent larger than the bounds, so the lines do not coincide with faces that lie on
    // them.
    const Vector3f c = box.GetCenter(), e = box.GetExtent() * 1.01f;
    Vector3f corners[8];
    // Bit 0 of the index picks the side in x, bit 1 in z and bit 2 in y, so corner 5 is +x, +y,
    // −z. Indices 0 to 3 are the bottom face and adding 4 gives the corner above.
    for (int i = 0; i < 8; ++i)
        corners[i] = Vector3f(c.x + (i & 1 ? e.x : -e.x), c.y + (i & 4 ? e.y : -e.y), c.z + (i & 2 ? e.z : -e.z));
    // Neighbours in this order differ in one bit, so the strip follows edges and not diagonals;
    // the fifth point wraps to the first and closes the loop.
    const int ring[4] = {0, 1, 3, 2};
    for (int face : {0, 4})
    {
        device.ImmediateBegin(kPrimitiveLineStrip, nullptr);
        for (int i = 0; i <= 4; ++i)
        {
            const Vector3f& p = corners[face + ring[i % 4]];
            device.ImmediateVertex(p.x, p.y, p.z);
        }
        device.ImmediateEnd();
    }
    // The four upright edges join each bottom corner to the one above it.
    for (int i = 0; i < 4; ++i)
    {
        device.ImmediateBegin(kPrimitiveLines, nullptr);
        device.ImmediateVertex(corners[i].x, corners[i].y, corners[i].z);
        device.ImmediateVertex(corners[i + 4].x, corners[i + 4].y, corners[i + 4].z);
        device.ImmediateEnd();
    }
}

void OverlayManager::DoRenderBoundingBox(const AABB& box)
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f world = device.GetWorldMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    // The corners are already in world space, so the world matrix must be identity; view and
    // projection stay the camera's, which puts the box round the object in the scene.
    device.SetWorldMatrix(identity);
    if (ApplyColoredShader(kObjectColor) != nullptr)
        RenderBoundingBox(device, box);
    device.SetWorldMatrix(world);
}

namespace
{
// A terrain's realtime lightmap coordinates: its GI proxy mesh, placed by
// the scene mapping's record when it has one, else by the terrain's own
// realtime lightmap scale and offset.
void DoRenderTerrainUVOverlay(GfxDevice& device, Terrain& terrain, int32_t instanceID)
{
    ITerrainManager& terrains = *GetITerrainManager();
    Vector4f st = terrains.GetDynamicLightmapST(terrain);
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    if (const EnlightenRendererInformation* info =
            settings != nullptr ? settings->GetEnlightenSceneMapping().GetRendererInformation(instanceID) : nullptr)
        st = info->dynamicLightmapSTInSystem;
    Mesh* proxy = terrains.GetEnlightenProxyMesh(terrain);
    if (proxy == nullptr)
        return;
    if (const ChannelAssigns* uv = ApplyUVsAsPositionsShader(kObjectColor, st))
    {
        // Wireframe lasts as long as this object does, so it has to stay in scope until the mesh
        // is drawn.
        SetAndRestoreWireframeMode wire(device, true);
        DrawUtil::DrawMeshRaw(*uv, *proxy, 0);
    }
}
}  // namespace

void OverlayManager::DoRenderUVOverlay(Texture2D* texture, Object* object, GITextureType type)
{
    if (texture == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // Declared before any state is changed. The sRGB flag is not part of it and is put back by
    // hand at the end, so a return added in between would leave that flag changed.
    RestoreVPAndMatrices restore(device);
    const bool oldSRGB = device.GetSRGBWrite();
    device.SetSRGBWrite(Texture::GetActiveColorSpace() == 1);
    const GIOverlayRects rects =
        ComputeGIOverlayRects(GetRenderManager().GetWindowRect(), texture->GetDataWidth(), texture->GetDataHeight());
    Matrix4x4f projection, identity;
    // Maps 0 to 1 onto the viewport, which suits both the unit quad and lightmap coordinates drawn
    // as positions.
    projection.SetOrtho(0, 1, 0, 1, -1, 1);
    identity.SetIdentity();
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
    const ChannelAssigns* frame = ApplyColoredShader(kFrameColor);
    if (frame != nullptr)
    {
        // Neither rectangle is flipped for devices that flip render targets:
        // flipping the frame's alone would part it from the view it frames.
        device.SetViewport(rects.box);
        // The frame is a filled quad, so it must come before the texture, which then covers all
        // but its border.
        UnitQuad(device, frame);
        // Set only after the frame is drawn, because it replaces the pass the frame's quad needs.
        // The scale of 1 and offset of 0 show the whole texture.
        const ChannelAssigns* view = ApplyTextureUVShader(texture, type, Vector4f(1, 1, 0, 0));
        if (view != nullptr)
        {
            device.SetViewport(rects.view);
            UnitQuad(device, view);
            MeshRenderer* renderer = object != nullptr ? GetRendererFromInstanceId(object->GetInstanceID()) : nullptr;
            const LightmapSettings* settings = GetLightmapSettingsPtr();
            const EnlightenRendererInformation* info =
                renderer != nullptr && settings != nullptr
                    ? settings->GetEnlightenSceneMapping().GetRendererInformation(renderer->GetInstanceID())
                    : nullptr;
            if (info != nullptr)
            {
                // Uses the object's place within its system's texture, so the wireframe lands on
                // the texels that belong to it.
                const Vector4f st = EnlightenSceneMapping::GetDynamicLightmapSTInSystem(renderer, *info);
                if (const ChannelAssigns* uv = ApplyUVsAsPositionsShader(kObjectColor, st))
                {
                    SetAndRestoreWireframeMode wire(device, true);
                    for (int i = 0; i < renderer->GetMaterialCount(); ++i)
                        renderer->Render(renderer->GetSubsetIndex(i), *uv);
                }
            }
            else if (Terrain* terrain = object != nullptr ? GetTerrainFromInstanceId(object->GetInstanceID()) : nullptr)
                DoRenderTerrainUVOverlay(device, *terrain, object->GetInstanceID());
        }
    }
    device.SetSRGBWrite(oldSRGB);
}
