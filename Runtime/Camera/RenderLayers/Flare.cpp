/*
 * Draws lens flares as textured quads and fades them by whether their source can be seen. A
 * LensFlare component takes a slot in the one FlareManager and rewrites it when its data or
 * transform changes, while a FlareLayer gives the camera beside it a row of visibilities, one for
 * each slot. RenderFlares first calls Update, which moves the current camera's row toward the
 * result of a screen and ray test, then brings the slots into camera space and hands each visible
 * one to its Flare asset. Flare::Render lays the asset's elements along the line from the source
 * through the screen's centre. A camera without a row draws no flares.
 */
#include "Runtime/Camera/RenderLayers/Flare.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"

namespace
{
// Position, colour, first texture coordinate: 24 bytes a vertex.
constexpr ShaderChannelMask kFlareChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
// A directional source has no distance, so its ray runs this far; a collider beyond that does not
// hide the flare.
constexpr float kDirectionalRayLength = 10000.0f;

// Written straight into the dynamic vertex buffer, so the order of the fields has to match
// kFlareChannels: 12 bytes of position, 4 of colour, 8 of texture coordinates. Padding would shift
// what the device reads.
struct FlareVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(FlareVertex) == 24);

// State shared by the manager and the material lookup. The manager is made on first use, the
// material is checked at each use, and without a time source every update counts as 1.
struct FlareDrawingState
{
    FlareManager* manager = nullptr;
    PPtr<Ludra::Material> material;
    FlareManager::DeltaTimeSource deltaTime = nullptr;
};
FlareDrawingState gFlares;

Ludra::Material* FlareMaterial()
{
    if (Ludra::Material* existing = gFlares.material; existing != nullptr)
        return existing;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-Flare") : nullptr;
    // Nothing is stored on failure, so a later call tries again once the shader can be found.
    if (shader == nullptr)
        return nullptr;
    Ludra::Material* made = Ludra::Material::CreateMaterial(*shader, ::Object::kHideFlagsHideAndDontSave);
    gFlares.material = made;
    return made;
}

// The brightness the colours are scaled by, in the display's curve.
float DisplayBrightness(float b)
{
    if (b <= 0.0f)
        return 0.0f;
    if (b <= 0.0031308f)
        return 12.92f * b;
    // The three pieces form the sRGB curve; 0.5 gives about 0.735.
    if (b < 1.0f)
        return 1.055f * std::pow(b, 0.41666f) - 0.055f;
    // Brightness above 1 is not cut off: 2 gives about 1.37. Both formulas give 1 at 1, so there
    // is no jump.
    return std::pow(b, 0.45454547f);
}

ColorRGBA32 FlareColor(const ColorRGBAf& color, bool linear)
{
    ColorRGBA32 c = ToColorRGBA32(color);
    if (!linear)
        return c;
    // The conversion starts from the byte colour, so it works on already rounded values. Alpha is
    // not a colour on the curve and is put back unchanged.
    ColorRGBA32 out = ToColorRGBA32(GammaToLinearSpace(ToColorRGBAf(c)));
    out.a = c.a;
    return out;
}

Camera* CurrentFlareCamera()
{
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
}

// Whether the flare of a slot can be seen from the camera this frame.
float FlareTarget(const FlareManager::Slot& slot, Camera& camera)
{
    const Vector3f eye = camera.GetPosition();
    Vector3f viewport;
    Vector3f direction;
    float length = 0.0f;
    // For a directional slot, position holds the light's forward direction as WriteSlot stores it,
    // so the ray toward the source runs the opposite way.
    if (slot.directional)
    {
        viewport = camera.WorldToViewportPoint(eye + slot.position);
        direction = -slot.position;
        length = kDirectionalRayLength;
    }
    else
    {
        viewport = camera.WorldToViewportPoint(slot.position);
        // Past the far plane, or behind the camera, it cannot be seen.
        if (!(viewport.z < camera.GetFar()) || viewport.z <= 0.0f)
            return 0.0f;
        // The ray ends at the flare itself, so what stands behind it cannot hide it.
        direction = slot.position - eye;
        length = Magnitude(direction);
    }
    // The edges count as outside. Written as a negated test, it also turns away a NaN, for which
    // every comparison is false.
    if (!(viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f))
        return 0.0f;
    IRaycast* raycast = GetRaycastInterface();
    // Without a raycast interface nothing can hide a flare, so being on screen is enough.
    if (raycast == nullptr)
        return 1.0f;
    const float magnitude = Magnitude(direction);
    // A zero direction cannot be normalised; such a flare counts as seen.
    if (magnitude <= 0.0f)
        return 1.0f;
    const Ray ray(eye, direction / magnitude);
    RaycastHit hit;
    // The bits name layers the ray passes through, so they are inverted into the mask of layers
    // that block. The answer is 0 or 1, and Update does the fading.
    return raycast->Raycast(ray, length, int(~slot.ignoreLayers), hit) ? 0.0f : 1.0f;
}
}  // namespace

// --- The asset ---

const ObjectTransferRedirects<Flare> Flare::kTransferRedirects;

template <class TransferFunction>
void Flare::FlareElement::Transfer(TransferFunction& transfer)
{
    // One function serves reading and writing, so the order of these calls is the order of the
    // stored fields; moving a line changes the format.
    transfer.Transfer(m_ImageIndex, "m_ImageIndex");
    transfer.Transfer(m_Position, "m_Position");
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_UseLightColor, "m_UseLightColor");
    transfer.Transfer(m_Rotate, "m_Rotate");
    transfer.Transfer(m_Zoom, "m_Zoom");
    transfer.Transfer(m_Fade, "m_Fade");
}

template <class TransferFunction>
void Flare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FlareTexture, "m_FlareTexture");
    transfer.Transfer(m_TextureLayout, "m_TextureLayout");
    transfer.Transfer(m_Elements, "m_Elements");
    transfer.Transfer(m_UseFog, "m_UseFog");
    // Pads after the flag, so that what is stored next starts aligned.
    transfer.Align();
}
// The template's body is in this source file, so the instantiations that other code links to have
// to be named here.
template void Flare::Transfer(StreamedBinaryWrite<false>&);
template void Flare::Transfer(StreamedBinaryRead<false>&);

void Flare::RegisterClass()
{
    RegisterObjectClass<Flare>("Flare", false);
}

void Flare::Reset()
{
    Super::Reset();
    m_Elements.assign(1, FlareElement());
    m_TextureLayout = 0;
    m_UseFog = true;
}

void Flare::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // A negative value means not measured yet. Render measures on the next draw, since loading may
    // have changed the texture.
    m_HalfTexelX = m_HalfTexelY = -1.0f;
}

Texture* Flare::GetTexture() const
{
    return m_FlareTexture;
}

void Flare::SetTexture(Texture* texture)
{
    m_FlareTexture = texture;
    // The old half texel belongs to the previous texture and would inset the image wrongly.
    m_HalfTexelX = m_HalfTexelY = -1.0f;
}

// Finds the part of the texture that holds an image. It gives false and leaves out untouched when
// the layout has no such image. The half texel insets keep filtering from picking up neighbouring
// images.
bool Flare::GetImageRect(uint32_t image, Rectf& out) const
{
    // A stored layout below 0 is read as layout 0.
    const int64_t layout = std::max<int64_t>(m_TextureLayout, 0);
    // Sizes that are not measured yet count as 0, so the rectangle then has no inset.
    const float hx = std::max(m_HalfTexelX, 0.0f), hy = std::max(m_HalfTexelY, 0.0f);
    auto span = [&](float u0, float u1, float v0, float v1) {
        out = Rectf(u0, v0, u1 - u0, v1 - v0);
        return true;
    };
    if (layout == 0)
    {
        if (image == 0)
            return span(hx, 1.0f - hx, hy, 0.5f - hy);
        if (image > 4)
            return false;
        // Images 1 to 4 share the second half of the texture, two to a row. Image 4 has column 3 %
        // 2 = 1 and row 3 / 2 = 1, so it covers u 0.5 to 1 and v 0.75 to 1 before the inset.
        const float column = float((image - 1) % 2), row = float((image - 1) / 2);
        return span(0.5f * column + hx, 0.5f * (column + 1.0f) - hx, 0.5f + 0.25f * row + hy,
                    0.5f + 0.25f * (row + 1.0f) - hy);
    }
    if (layout == 1)
    {
        if (image == 0)
            return span(0.0f, 1.0f - hx, 0.0f, 0.5f - hy);
        if (image == 1)
            return span(0.0f, 0.5f - hx, 0.5f, 0.75f - hy);
        if (image == 2)
            return span(0.0f, 0.5f - hx, 0.75f, 1.0f - hy);
        if (image > 10)
            return false;
        // Images 3 to 10 fill the remaining quarter in two columns and four rows. Image 10 has
        // column 7 % 2 = 1 and row 7 / 2 = 3: u 0.75 to 1, v 0.875 to 1.
        const float column = float((image - 3) % 2), row = float((image - 3) / 2);
        return span(0.5f + 0.25f * column + hx, 0.5f + 0.25f * (column + 1.0f) - hx, 0.5f + 0.125f * row + hy,
                    0.5f + 0.125f * (row + 1.0f) - hy);
    }
    // From layout 2 on the texture is an even grid. Layout 4 has 3 x 3 cells, and image 5 falls in
    // column 2, row 1: u 2/3 to 1, v 1/3 to 2/3.
    const int64_t side = layout - 1;
    // The 64-bit product keeps the square of a very large stored layout from overflowing a 32-bit
    // integer.
    if (int64_t(image) >= side * side)
        return false;
    const float c = 1.0f / float(side);
    const float column = float(int64_t(image) % side), row = float(int64_t(image) / side);
    return span(c * column + hx, c * (column + 1.0f) - hx, c * row + hy, c * (row + 1.0f) - hy);
}

// Expects the position in camera space with an identity view matrix, and a brightness already
// multiplied by the visibility, as RenderFlares passes them.
void Flare::Render(const Vector3f& position, float brightness, const ColorRGBAf& lightColor,
                   const ChannelAssigns& channels)
{
    if (m_Elements.empty() || !IsGfxDevice())
        return;
    if (m_HalfTexelX < 0.0f || m_HalfTexelY < 0.0f)
    {
        const Texture* texture = m_FlareTexture;
        m_HalfTexelX = texture != nullptr ? 0.5f * std::fabs(texture->GetTexelSizeX()) : 0.0f;
        m_HalfTexelY = texture != nullptr ? 0.5f * std::fabs(texture->GetTexelSizeY()) : 0.0f;
    }
    const float x = position.x, y = position.y, z = position.z;
    // The unit direction from the screen's centre to the flare, used by rotating elements. Close
    // to the centre the division would be unstable, so it stays (1, 0).
    float dx = 1.0f, dy = 0.0f;
    if (x * x + y * y > 1e-5f)
    {
        const float length = std::sqrt(x * x + y * y);
        dx = x / length;
        dy = y / length;
    }
    float b = brightness;
    if (m_UseFog)
        if (const RenderSettings* settings = GetRenderSettingsPtr())
            b *= 1.0f - settings->CalcFogFactor(std::fabs(z));

    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* chunk = nullptr;
    // Room for all the elements is asked for at once. Those without an image are skipped later, so
    // the count that was really written is passed on release.
    if (!vbo.GetChunk(sizeof(FlareVertex), uint32_t(m_Elements.size() * 4), 0, kPrimitiveQuads, &chunk, nullptr))
        return;
    const float shown = DisplayBrightness(b);
    const bool linear = Texture::GetActiveColorSpace() == 1;
    auto* out = static_cast<FlareVertex*>(chunk);
    uint32_t written = 0;
    for (const FlareElement& element : m_Elements)
    {
        Rectf uv;
        if (!GetImageRect(element.m_ImageIndex, uv))
            continue;
        const float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
        // Growing with depth cancels the perspective, so an element keeps its size on screen. With
        // m_Size 50 and z = -2 the result is -1: in front of the camera it is negative, which
        // makes cx - c the right edge and is why the first vertex takes u1.
        const float size = element.m_Size * z * (element.m_Zoom ? b * 0.01f : 0.01f);
        const float t = element.m_Position;
        // Position 0 lies on the flare, 1 on the screen's centre and 2 as far again on the other
        // side.
        const float cx = (1.0f - t) * x, cy = (1.0f - t) * y;
        float a = size, c = size;
        if (element.m_Rotate)
        {
            // 1.4 is about the square root of 2, the distance from the centre to a corner of a
            // square with half side 1. For a flare at 45 degrees both offsets are about 0.99 x
            // size, nearly the upright quad; straight to the right it stands on a corner.
            a = 1.4f * size * dy;
            c = 1.4f * size * dx;
        }
        ColorRGBAf tint = element.m_Color;
        // Brightness scales the colour in two cases: with the light's colour only if m_Fade is
        // set, and without it regardless of m_Fade.
        if (element.m_UseLightColor)
            tint = element.m_Fade ? tint * lightColor * shown : tint * lightColor;
        else
            tint = tint * shown;
        const ColorRGBA32 color = FlareColor(tint, linear);
        // The image rectangles count v from the top of the texture, hence 1 - v for each corner.
        out[0] = FlareVertex {Vector3f(cx - c, cy - a, z), color, u1, 1.0f - v0};
        out[1] = FlareVertex {Vector3f(cx + a, cy - c, z), color, u0, 1.0f - v0};
        out[2] = FlareVertex {Vector3f(cx + c, cy + a, z), color, u0, 1.0f - v1};
        out[3] = FlareVertex {Vector3f(cx - a, cy + c, z), color, u1, 1.0f - v1};
        out += 4;
        written += 4;
    }
    vbo.ReleaseChunk(written, 0);
    MeshVertexFormat* format = GetMeshVertexFormatManager().GetDefault(kFlareChannels);
    vbo.DrawChunk(channels, format != nullptr ? format->GetVertexDeclaration(channels.GetSourceMap(), nullptr) : nullptr);
}

// --- The manager ---

FlareManager& FlareManager::Get()
{
    if (gFlares.manager == nullptr)
        gFlares.manager = new FlareManager();
    // Asked for on every call, so the material is tried again for as long as its shader could not
    // be found.
    FlareMaterial();
    return *gFlares.manager;
}

void FlareManager::SetDeltaTimeSource(DeltaTimeSource source)
{
    gFlares.deltaTime = source;
}

// Hands out the first free slot, or a new one at the end. The index is the caller's handle and
// stays valid until DeleteFlare.
int FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Slots.size(); ++i)
    {
        if (m_Slots[i].used)
            continue;
        // Clears the previous owner's data and relies on a new Slot starting out as used.
        m_Slots[i] = Slot();
        for (auto& [camera, visibilities] : m_Visibilities)
            visibilities[i] = 0.0f;
        return int(i);
    }
    m_Slots.push_back(Slot());
    for (auto& [camera, visibilities] : m_Visibilities)
        visibilities.push_back(0.0f);
    return int(m_Slots.size() - 1);
}

void FlareManager::UpdateFlare(int slot, Flare* flare, const Vector3f& position, bool directional, float brightness,
                               const ColorRGBAf& color, float fadeSpeed, uint32_t, uint32_t ignoreLayers)
{
    // Turns away -1, the handle of a component without a slot, as well as indices past the end.
    if (slot < 0 || size_t(slot) >= m_Slots.size())
        return;
    Slot& s = m_Slots[size_t(slot)];
    s.flare = flare;
    s.position = position;
    s.directional = directional;
    s.brightness = brightness;
    s.color = color;
    s.fadeSpeed = fadeSpeed;
    s.ignoreLayers = ignoreLayers;
}

void FlareManager::DeleteFlare(int slot)
{
    if (slot >= 0 && size_t(slot) < m_Slots.size())
        m_Slots[size_t(slot)].used = false;
}

void FlareManager::AddCamera(Camera& camera)
{
    // Starts the row at 0 for every slot, so flares fade in for this camera. Adding a camera again
    // starts its row over.
    m_Visibilities[camera.GetInstanceID()].assign(m_Slots.size(), 0.0f);
}

void FlareManager::RemoveCamera(Camera& camera)
{
    m_Visibilities.erase(camera.GetInstanceID());
}

float FlareManager::GetVisibility(const Camera& camera, int slot) const
{
    const auto found = m_Visibilities.find(camera.GetInstanceID());
    if (found == m_Visibilities.end() || slot < 0 || size_t(slot) >= found->second.size())
        return -1.0f;
    return found->second[size_t(slot)];
}

void FlareManager::Update()
{
    Camera* camera = CurrentFlareCamera();
    if (camera == nullptr || m_Slots.empty())
        return;
    const auto found = m_Visibilities.find(camera->GetInstanceID());
    if (found == m_Visibilities.end())
        return;
    std::vector<float>& visibilities = found->second;
    visibilities.resize(m_Slots.size(), 0.0f);
    // Outside play, or without a time source, a frame counts as 1, and the default speed of 3 then
    // finishes a fade in either direction in one update.
    const float frame = IsWorldPlaying() && gFlares.deltaTime != nullptr ? gFlares.deltaTime() : 1.0f;
    for (size_t i = 0; i < m_Slots.size(); ++i)
    {
        const Slot& slot = m_Slots[i];
        if (!slot.used)
            continue;
        const float step = slot.fadeSpeed * frame;
        const float target = FlareTarget(slot, *camera);
        float& v = visibilities[i];
        if (target > v)
            v = std::min(v + step, 1.0f);
        else if (target < v)
            v = std::max(v - step * 0.5f, 0.0f);
    }
}

void FlareManager::RenderFlares()
{
    Ludra::Material* material = FlareMaterial();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    Camera* camera = CurrentFlareCamera();
    if (shader == nullptr || camera == nullptr || !IsGfxDevice())
        return;
    const int subShader = shader->GetActiveSubShaderIndex();
    const float nearPlane = camera->GetNear();
    // Runs before drawing, so this frame's visibility is used. It works on the current camera
    // alone, so other cameras' rows stay as they are.
    Update();
    const auto found = m_Visibilities.find(camera->GetInstanceID());
    if (found == m_Visibilities.end())
        return;
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    // The positions below are already in camera space, so the view must not be applied a second
    // time.
    device.SetViewMatrix(Matrix4x4f::identity);
    const Matrix4x4f worldToCamera = camera->GetWorldToCameraMatrix();
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    static const Vendra::FastPropertyName flareTexture("_FlareTexture");
    const Texture* lastTexture = nullptr;
    const ChannelAssigns* channels = nullptr;
    for (size_t i = 0; i < m_Slots.size() && i < found->second.size(); ++i)
    {
        const Slot& slot = m_Slots[i];
        const float v = found->second[i];
        Flare* flare = slot.flare;
        if (!slot.used || v <= 0.0f || flare == nullptr)
            continue;
        Texture* texture = flare->GetTexture();
        if (texture == nullptr)
            continue;
        // A directional flare is put at twice the near plane's distance, where it is not clipped,
        // and turned round because the slot holds the light's forward direction. Using a vector
        // instead of a point leaves out the camera's position. With a near plane of 0.3 it stands
        // 0.6 away; its size follows the depth, so it looks no larger.
        const Vector3f position = slot.directional
                                      ? -worldToCamera.MultiplyVector3(slot.position * (2.0f * nearPlane))
                                      : worldToCamera.MultiplyPoint3(slot.position);
        // The pass is set again only when the texture changes, so neighbouring slots with the same
        // texture share it. The texture has to be in the property sheet before the pass is set.
        if (texture != lastTexture)
        {
            context.properties->SetTexture(flareTexture, texture);
            channels = material->SetPassWithShader(0, shader, context, subShader);
            lastTexture = texture;
        }
        // Without channels the pass could not be set, and flares with this texture are skipped.
        if (channels != nullptr)
            flare->Render(position, slot.brightness * v, slot.color, *channels);
    }
    // What is drawn next expects the matrices it had before, so both are put back.
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

// --- The components ---

const ObjectTransferRedirects<LensFlare> LensFlare::kTransferRedirects;

template <class TransferFunction>
void LensFlare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Flare, "m_Flare");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_Brightness, "m_Brightness");
    transfer.Transfer(m_FadeSpeed, "m_FadeSpeed");
    transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
    transfer.Transfer(m_Directional, "m_Directional");
    transfer.Align();
}
template void LensFlare::Transfer(StreamedBinaryWrite<false>&);
template void LensFlare::Transfer(StreamedBinaryRead<false>&);

void LensFlare::RegisterClass()
{
    RegisterObjectClass<LensFlare>("LensFlare", false);
}

void LensFlare::InitializeClass()
{
    // Makes the component hear about moves. Without it the slot would keep the position written
    // when the component was added.
    GameObject::RegisterMessageHandler(
        kClassID, kTransformChanged,
        [](Object* receiver, int, MessageData&) { static_cast<LensFlare*>(receiver)->TransformChanged(); },
        kMessageParameterInt);
}

void LensFlare::Reset()
{
    Super::Reset();
    m_Brightness = 1.0f;
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f);
    m_Directional = false;
    m_FadeSpeed = 3.0f;
    // 6 is binary 110: colliders on layers 1 and 2 do not hide the flare, those on other layers
    // do.
    m_IgnoreLayers.m_Bits = 6;
}

void LensFlare::SetFlare(Flare* flare)
{
    m_Flare = flare;
}

void LensFlare::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // After a load from disk the slot is left to AddToManager. Otherwise a component that already
    // has one copies its changed fields there.
    if ((mode & kDidLoadFromDisk) == 0 && m_Handle != -1)
        WriteSlot();
}

void LensFlare::AddToManager()
{
    // The handle has to be stored first, because WriteSlot uses it.
    m_Handle = FlareManager::Get().AddFlare();
    WriteSlot();
}

void LensFlare::RemoveFromManager()
{
    FlareManager::Get().DeleteFlare(m_Handle);
    // With -1 a later transform message or awake no longer writes to a slot that may belong to
    // another flare by then.
    m_Handle = -1;
}

void LensFlare::TransformChanged()
{
    if (m_Handle != -1)
        WriteSlot();
}

void LensFlare::WriteSlot()
{
    const GameObject* go = GetGameObjectPtr();
    const Transform* transform = go != nullptr ? go->QueryComponentTransform() : nullptr;
    // Without a transform there is no place or direction to write, and the slot keeps its last
    // contents.
    if (transform == nullptr)
        return;
    // The slot's position has two meanings: a world position, or for a directional flare the world
    // direction of the transform's forward axis.
    const Vector3f position =
        m_Directional ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : transform->GetPosition();
    FlareManager::Get().UpdateFlare(m_Handle, m_Flare, position, m_Directional, m_Brightness, m_Color, m_FadeSpeed,
                                    1u << go->GetLayer(), m_IgnoreLayers.m_Bits);
}

const ObjectTransferRedirects<FlareLayer> FlareLayer::kTransferRedirects;

void FlareLayer::RegisterClass()
{
    RegisterObjectClass<FlareLayer>("FlareLayer", false);
}

// The layer works through the Camera on its own game object; without one nothing is added and no
// flares are drawn for it.
void FlareLayer::AddToManager()
{
    const GameObject* go = GetGameObjectPtr();
    if (auto* camera = go != nullptr ? static_cast<Camera*>(go->QueryComponentExactTypeImplementation(ClassID_Camera))
                                     : nullptr)
        FlareManager::Get().AddCamera(*camera);
}

void FlareLayer::RemoveFromManager()
{
    // Looks the camera up again instead of keeping a pointer to it. Removal goes by instance id,
    // and erasing a row that is not there does nothing.
    const GameObject* go = GetGameObjectPtr();
    if (auto* camera = go != nullptr ? static_cast<Camera*>(go->QueryComponentExactTypeImplementation(ClassID_Camera))
                                     : nullptr)
        FlareManager::Get().RemoveCamera(*camera);
}

void RegisterClass_Flares()
{
    RegisterInitializeClassCallback(ClassID_Flare, &Flare::RegisterClass, nullptr, nullptr, nullptr);
    // Of the three classes, LensFlare alone passes an initialise step, the one that registers its
    // transform handler.
    RegisterInitializeClassCallback(ClassID_LensFlare, &LensFlare::RegisterClass, &LensFlare::InitializeClass,
                                    nullptr, nullptr);
    RegisterInitializeClassCallback(ClassID_FlareLayer, &FlareLayer::RegisterClass, nullptr, nullptr, nullptr);
}
