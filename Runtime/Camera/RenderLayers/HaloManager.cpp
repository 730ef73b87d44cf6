/*
 * Draws camera-facing glow discs from a flat list of entries. A Halo takes an entry when it is
 * added to the manager and keeps the returned handle, with 0 meaning none. It rewrites that entry
 * when its transform changes and gives it up on removal. At draw time the manager moves the
 * entries into camera space on the CPU, fades and filters them, and writes one triangle strip into
 * the dynamic buffer. That strip is drawn under an identity view matrix, and the previous matrices
 * are then put back.
 */
#include "Runtime/Camera/RenderLayers/HaloManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Position, colour, first texture coordinate: 24 bytes a vertex.
constexpr ShaderChannelMask kHaloChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
constexpr int kHaloRendererKey = 3000;
constexpr uint32_t kHideAndDontSaveMeta = 2048;

struct HaloVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u, v;
};
// The position takes 12 bytes, the packed colour 4 and the coordinates 8. This size is passed to
// GetChunk as the stride, so the struct has to keep matching the layout of kHaloChannels.
static_assert(sizeof(HaloVertex) == 24);

PPtr<Ludra::Material> gHaloMaterial;

// Shifting a 32-bit value by 32 or more is undefined, so such a layer gives 0, which matches no
// culling mask and leaves the halo undrawn. Layer 4 gives 16.
uint32_t HaloLayerBit(const GameObject& go)
{
    const uint32_t layer = go.GetLayer();
    return layer < 32 ? 1u << layer : 0u;
}

// Within two sizes of the camera the halo fades out to black and clear at one
// size: integer arithmetic on the packed channels.
ColorRGBA32 FadedHaloColor(ColorRGBA32 c, float z, float size)
{
    // This early return also covers a size of 0: the caller passes only z <= -size, so the
    // division below is never reached with a zero divisor.
    if (z <= -2.0f * size)
        return c;
    // k runs from 0 at one size to 255 at two, given the caller's z <= -size. At z = -1.5 and size
    // 1 it is floor(382.5 - 255 + 0.5) = 128, and a channel of 255 becomes 255 * 129 >> 8 = 128.
    // Multiplying by k + 1 lets the shift by 8 stand in for a division by 255.
    const int k = int(std::floor(-255.0f * z / size - 255.0f + 0.5f));
    auto fade = [k](uint8_t channel) { return uint8_t((uint32_t(channel) * uint32_t(k + 1)) >> 8); };
    return ColorRGBA32(fade(c.r), fade(c.g), fade(c.b), fade(c.a));
}

// Alpha is put back from the input, so only red, green and blue end up converted.
ColorRGBA32 LinearHaloColor(ColorRGBA32 c)
{
    const ColorRGBAf linear = GammaToLinearSpace(ToColorRGBAf(c));
    ColorRGBA32 out = ToColorRGBA32(linear);
    out.a = c.a;
    return out;
}

// Eight triangles fanned around the centre as one strip; the doubled centre
// at both ends joins consecutive halos by degenerate triangles.
HaloVertex* WriteOneHalo(HaloVertex* out, const Vector3f& p, float s, ColorRGBA32 c)
{
    // The camera looks along -z, so adding to z pulls the centre towards the viewer and makes the
    // disc a shallow cone. With z <= -s the centre stays at or beyond 0.667 sizes in front of the
    // camera.
    const HaloVertex centre {Vector3f(p.x, p.y, p.z + 0.333f * s), c, 0.5f, 0.5f};
    // The first rim point is repeated as the ninth to close the fan. One leading centre, nine
    // centre and rim pairs and two trailing centres add up to kVerticesPerHalo, which the buffer
    // sizes rely on.
    const HaloVertex rim[9] = {
        {Vector3f(p.x - s, p.y, p.z), c, 0.0f, 0.5f},     {Vector3f(p.x - s, p.y - s, p.z), c, 0.0f, 0.0f},
        {Vector3f(p.x, p.y - s, p.z), c, 0.5f, 0.0f},     {Vector3f(p.x + s, p.y - s, p.z), c, 1.0f, 0.0f},
        {Vector3f(p.x + s, p.y, p.z), c, 1.0f, 0.5f},     {Vector3f(p.x + s, p.y + s, p.z), c, 1.0f, 1.0f},
        {Vector3f(p.x, p.y + s, p.z), c, 0.5f, 1.0f},     {Vector3f(p.x - s, p.y + s, p.z), c, 0.0f, 1.0f},
        {Vector3f(p.x - s, p.y, p.z), c, 0.0f, 0.5f}};
    *out++ = centre;
    for (const HaloVertex& r : rim)
    {
        *out++ = centre;
        *out++ = r;
    }
    *out++ = centre;
    *out++ = centre;
    return out;
}
}  // namespace

// --- The manager ---

const ObjectTransferRedirects<HaloManager> HaloManager::kTransferRedirects;

void HaloManager::RegisterClass()
{
    RegisterObjectClass<HaloManager>("HaloManager", false);
}

HaloManager& GetHaloManager()
{
    return *GetHaloManagerPtr();
}

HaloManager* GetHaloManagerPtr()
{
    return static_cast<HaloManager*>(GetManagerPtrFromContext(ManagerContext::kHaloManager));
}

void HaloManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        // Removing before adding keeps a repeated awake from registering the manager twice.
        manager->RemoveCameraRenderable(this);
        manager->AddCameraRenderable(this, kHaloRendererKey);
    }
}

void HaloManager::MainThreadCleanup()
{
    // The render manager holds a plain pointer to this object, so it has to be dropped before the
    // object goes away.
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCameraRenderable(this);
    Super::MainThreadCleanup();
}

int32_t HaloManager::AddHalo()
{
    Entry entry;
    // Entries stay in ascending handle order because they are appended here and erased without
    // reordering, so last + 1 is unused by the live ones. With 1 and 3 left the next is 4, but
    // with only 1 left it is 2 again, so a handle must not be kept after its deletion. Handles
    // start at 1, which frees 0 to mean "not registered".
    entry.handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    m_Halos.push_back(entry);
    return entry.handle;
}

void HaloManager::UpdateHalo(int32_t handle, const Vector3f& position, ColorRGBA32 color, float size,
                             uint32_t layerBit)
{
    auto found = std::find_if(m_Halos.begin(), m_Halos.end(), [&](const Entry& e) { return e.handle == handle; });
    if (found == m_Halos.end())
        return;
    found->position = position;
    found->color = color;
    found->size = size;
    found->layerBit = layerBit;
}

void HaloManager::DeleteHalo(int32_t handle)
{
    auto found = std::find_if(m_Halos.begin(), m_Halos.end(), [&](const Entry& e) { return e.handle == handle; });
    if (found != m_Halos.end())
        m_Halos.erase(found);
}

// The cap counts entries looked at, not halos written, so skipped ones use it up too. The output
// needs room for kVerticesPerHalo vertices per entry considered, although skipped entries leave no
// gap in the strip.
int HaloManager::WriteHaloVertices(const Entry* entries, int count, const Matrix4x4f& worldToCamera, uint32_t mask,
                                   bool linear, void* out)
{
    auto* vertex = static_cast<HaloVertex*>(out);
    int written = 0;
    for (int i = 0; i < std::min(count, kMaxHalos); ++i)
    {
        const Entry& entry = entries[i];
        const float s = entry.size;
        const Vector3f p = worldToCamera.MultiplyPoint3(entry.position);
        if (p.z > -s || (entry.layerBit & mask) == 0)
            continue;
        // The fade works on the stored gamma values, so it has to come before the linear
        // conversion.
        ColorRGBA32 c = FadedHaloColor(entry.color, p.z, s);
        if (linear)
            c = LinearHaloColor(c);
        vertex = WriteOneHalo(vertex, p, s, c);
        ++written;
    }
    return written;
}

void HaloManager::RenderRenderable(const CullResults& results, Vendra::ShaderPassContext& context)
{
    if (m_Halos.empty() || results.shaderReplaceData.replacementShader != nullptr || !IsGfxDevice())
        return;
    Ludra::Material* material = LoadHaloMaterial();
    Camera* camera = GetRenderManager().GetCurrentCameraPtr();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    if (shader == nullptr || camera == nullptr)
        return;
    const int subShader = shader->GetActiveSubShaderIndex();
    const int n = std::min(int(m_Halos.size()), kMaxHalos);
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    // Space is reserved for all n halos because the number that survive the depth and layer tests
    // is known only after writing. ReleaseChunk then reports the count really used.
    if (!vbo.GetChunk(sizeof(HaloVertex), uint32_t(n * kVerticesPerHalo), 0, kPrimitiveTriangleStrip, &vertices,
                      nullptr))
        return;
    const int written = WriteHaloVertices(m_Halos.data(), n, camera->GetWorldToCameraMatrix(),
                                          camera->GetCullingMask(), Texture::GetActiveColorSpace() == 1, vertices);
    vbo.ReleaseChunk(uint32_t(written * kVerticesPerHalo), 0);

    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f world = device.GetWorldMatrix();
    // The vertices are already in camera space, so applying the view matrix again would transform
    // them twice.
    device.SetViewMatrix(Matrix4x4f::identity);
    if (const ChannelAssigns* channels = material->SetPassWithShader(0, shader, context, subShader))
    {
        MeshVertexFormat* format = GetMeshVertexFormatManager().GetDefault(kHaloChannels);
        vbo.DrawChunk(*channels, format != nullptr ? format->GetVertexDeclaration(channels->GetSourceMap(), nullptr)
                                                   : nullptr);
    }
    // The restore sits outside the pass check, so later drawing gets its matrices back even when
    // no pass could be set.
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
}

Ludra::Material* LoadHaloMaterial()
{
    if (Ludra::Material* existing = gHaloMaterial; existing != nullptr)
        return existing;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-Halo") : nullptr;
    // Nothing is cached on failure, so a later call looks for the shader again.
    if (shader == nullptr)
        return nullptr;
    Ludra::Material* made = Ludra::Material::CreateMaterial(*shader, ::Object::kHideFlagsHideAndDontSave);
    gHaloMaterial = made;
    return made;
}

// --- The component ---

const ObjectTransferRedirects<Halo> Halo::kTransferRedirects;

// The handle is left out because it only identifies a slot in the running manager, and
// AddToManager obtains a new one.
template <class TransferFunction>
void Halo::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Color, "m_Color", TransferMetaFlags(kHideAndDontSaveMeta));
    transfer.Transfer(m_Size, "m_Size", TransferMetaFlags(kHideAndDontSaveMeta));
}
// The template body is in this source file, so these instantiations make the two binary forms
// available to other translation units.
template void Halo::Transfer(StreamedBinaryWrite<false>&);
template void Halo::Transfer(StreamedBinaryRead<false>&);

void Halo::RegisterClass()
{
    RegisterObjectClass<Halo>("Halo", false);
}

void Halo::InitializeClass()
{
    // The cast in the handler holds because it is registered under Halo's own class ID.
    GameObject::RegisterMessageHandler(
        kClassID, kTransformChanged, [](Object* receiver, int, MessageData&) { static_cast<Halo*>(receiver)->TransformChanged(); },
        kMessageParameterInt);
}

void Halo::Reset()
{
    Super::Reset();
    m_Color = ColorRGBA32(128, 128, 128, 255);
    m_Size = 5.0f;
}

void Halo::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // An already registered halo refreshes its entry here to pick up changed fields. After a load
    // from disk this step is skipped, and AddToManager does the first write.
    if ((mode & kDidLoadFromDisk) == 0 && m_Handle != 0)
        WriteEntry();
    // The result is ignored: this only gets the shared material made early, and RenderRenderable
    // asks for it again.
    LoadHaloMaterial();
}

void Halo::AddToManager()
{
    HaloManager* manager = GetHaloManagerPtr();
    if (manager == nullptr)
        return;
    // The handle must be stored before WriteEntry, which uses it to find the entry.
    m_Handle = manager->AddHalo();
    WriteEntry();
}

void Halo::RemoveFromManager()
{
    // A handle of 0 matches no entry, so removing an unregistered halo changes nothing in the
    // list.
    if (HaloManager* manager = GetHaloManagerPtr())
        manager->DeleteHalo(m_Handle);
    m_Handle = 0;
}

void Halo::TransformChanged()
{
    if (m_Handle != 0)
        WriteEntry();
}

// Copies the current state into the manager, which never reads the component itself. A new colour,
// size or layer therefore shows only after the next call. Without a manager, game object or
// transform the entry keeps its previous values.
void Halo::WriteEntry()
{
    HaloManager* manager = GetHaloManagerPtr();
    const GameObject* go = GetGameObjectPtr();
    const Transform* transform = go != nullptr ? go->QueryComponentTransform() : nullptr;
    if (manager == nullptr || transform == nullptr)
        return;
    manager->UpdateHalo(m_Handle, transform->GetPosition(), m_Color, m_Size, HaloLayerBit(*go));
}

// --- The layer ---

const ObjectTransferRedirects<HaloLayer> HaloLayer::kTransferRedirects;

void HaloLayer::RegisterClass()
{
    RegisterObjectClass<HaloLayer>("HaloLayer", false);
}

void RegisterClass_Halos()
{
    RegisterInitializeClassCallback(ClassID_HaloManager, &HaloManager::RegisterClass, nullptr, nullptr, nullptr);
    // Halo alone passes an initialize callback, the one that hooks up its transform message.
    RegisterInitializeClassCallback(ClassID_Halo, &Halo::RegisterClass, &Halo::InitializeClass, nullptr, nullptr);
    RegisterInitializeClassCallback(ClassID_HaloLayer, &HaloLayer::RegisterClass, nullptr, nullptr, nullptr);
}
