/*
 * Draws a string at its transform's position, read as fractions of the viewport, and reports the
 * box it covers. Both paths share their first steps: GetFontAndMaterial picks what to draw with,
 * Layout fetches the text mesh entry, and TextOffset and WorldPosition place it. RenderGUIElement
 * turns that into a world matrix, while GetScreenRect repeats the arithmetic on a rectangle, so a
 * change of placement in one must be mirrored in the other. The pixel-correct flag chooses between
 * whole-pixel placement and sizes relative to the viewport.
 */
#include "Runtime/TextRendering/GUIText.h"

#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/DrawUtil.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/Utilities/LogAssert.h"

namespace TextRenderingPrivate
{
namespace
{
// Position, colour and first texture coordinate: what a text mesh holds.
constexpr ShaderChannelMask kTextChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

// Rounds to the nearest whole number with halves going up: 2.5 gives 3 and -2.5 gives -2, where
// std::round would give -3.
float Snap(float value)
{
    return std::floor(value + 0.5f);
}

// Non-pixel-correct text is sized in fractions of the viewport: a twentieth
// of the font's pixel scale per unit of the transform's scale.
constexpr float kViewportTextScale = 0.05f;
}  // namespace

GUIText::GUIText(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}

GUIText::~GUIText() = default;

template <class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    // Streamed transfers carry the fields in this order; writing and reading stay in step because
    // both run this one function.
    transfer.Transfer(m_Text, "m_Text");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_PixelOffset, "m_PixelOffset");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
    transfer.Transfer(m_RichText, "m_RichText");
}
const ObjectTransferRedirects<GUIText> GUIText::kTransferRedirects;
// Called directly as well as through the redirects, which may inline it.
template void GUIText::Transfer(StreamedBinaryWrite<false>&);
template void GUIText::Transfer(StreamedBinaryRead<false>&);
template void GUIText::Transfer(RemapPPtrTransfer&);
template void GUIText::Transfer(ProxyTransfer&);
template void GUIText::Transfer(StreamedBinaryRead<true>&);
template void GUIText::Transfer(SafeBinaryRead&);

void GUIText::RegisterClass()
{
    RegisterObjectClass<GUIText>("GUIText", false);
}

// Restores placement and spacing only. Text, font, material, size, style, colour and rich text
// keep their values.
void GUIText::Reset()
{
    Super::Reset();
    m_PixelCorrect = true;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1;
    m_TabSize = 4;
    m_PixelOffset = Vector2f(0, 0);
}

std::pair<Font*, Ludra::Material*> GUIText::GetFontAndMaterial()
{
    Font* font = m_Font;
    Ludra::Material* material = m_Material;
    if (material == nullptr && font != nullptr)
        material = font->GetMaterial();
    // A complete pair returns here without touching the built-in font. Past this point only the
    // missing half is replaced: an element with a material but no font keeps its material.
    if (font != nullptr && material != nullptr)
        return {font, material};
    Font* fallback = GetBuiltinFont();
    if (fallback == nullptr)
    {
        LogString("Couldn't load default font!");
        return {nullptr, nullptr};
    }
    Ludra::Material* fallbackMaterial = fallback->GetMaterial();
    if (fallbackMaterial == nullptr)
    {
        LogString("Couldn't load default font material!");
        return {nullptr, nullptr};
    }
    return {font != nullptr ? font : fallback, material != nullptr ? material : fallbackMaterial};
}

// Takes the font GetFontAndMaterial resolved, which may differ from m_Font. The settings are
// passed on each call, so the setters have nothing to invalidate.
TextMeshGenerator* GUIText::Layout(Font* font) const
{
    if (m_Text.empty() || font == nullptr)
        return nullptr;
    return TextMeshGenerator::Get(DecodeUTF8Lenient(m_Text), font, m_Anchor, m_Alignment, 0, m_TabSize, m_LineSpacing,
                                  m_RichText, m_PixelCorrect, m_Color, m_FontSize, m_FontStyle);
}

Vector2f GUIText::TextOffset(const TextMeshGenerator& entry) const
{
    const float w = entry.GetRect().width, h = entry.GetRect().height;
    return entry.GetTextOffset(Rectf(0, 0, -w, 2 * h));
}

Vector3f GUIText::WorldPosition() const
{
    const GameObject* go = GetGameObjectPtr();
    const Transform* transform = go != nullptr ? go->QueryComponentTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

// Without a transform the scale is one, not zero, so the text keeps its size.
Vector3f GUIText::WorldScale() const
{
    const GameObject* go = GetGameObjectPtr();
    const Transform* transform = go != nullptr ? go->QueryComponentTransform() : nullptr;
    return transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1, 1, 1);
}

void GUIText::RenderGUIElement(const Rectf& cameraRect)
{
    const auto [font, material] = GetFontAndMaterial();
    if (font == nullptr || material == nullptr || !IsGfxDevice())
        return;
    TextMeshGenerator* entry = Layout(font);
    Mesh* mesh = entry != nullptr ? entry->GetMesh() : nullptr;
    if (mesh == nullptr || mesh->GetVertexCount() == 0)
        return;
    Vector2f offset = TextOffset(*entry);
    const float w = entry->GetRect().width;
    // The offset leads to the left edge of the text, but aligned lines are laid out around their
    // centre or right edge. For centred text 20 wide and anchored at its middle, -10 becomes 0 and
    // the vertices themselves run from -10 to 10.
    if (entry->GetAlignment() == kAlignCenter)
        offset.x += entry->GetPixelCorrect() ? Snap(w / 2) : w / 2;
    else if (entry->GetAlignment() == kAlignRight)
        offset.x += w;

    GfxDevice& device = GetGfxDevice();
    // Puts the device's matrices back on leaving the scope, so later drawing does not inherit the
    // ones set below.
    DeviceMVPMatricesState saved(device);
    const Vector3f position = WorldPosition();
    Matrix4x4f world;
    if (m_PixelCorrect)
    {
        LoadPixelMatrix(Rectf(0, 0, cameraRect.width, cameraRect.height), device, true, false);
        // The pixel offset is added before snapping, so a fractional offset cannot leave the text
        // between pixels.
        const float px = Snap(position.x * cameraRect.width + m_PixelOffset.x);
        const float py = Snap(position.y * cameraRect.height + m_PixelOffset.y);
        // A vertex meets these in reverse: offset, flip, then move to the point. Layout y grows
        // downwards and screen y upwards, so a layout height v lands at py + offset.y - v.
        world.SetTranslate(Vector3f(px, py, 0));
        world.Scale(Vector3f(1, -1, 1));
        world.Translate(Vector3f(offset.x, -offset.y, 0));
    }
    else
    {
        // The view goes too: the layer draws after the camera's own pass,
        // whose view matrix would move a screen-space text with the camera.
        Matrix4x4f projection;
        projection.SetOrtho(0, 1, 0, 1, -1, 100);
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(Matrix4x4f::identity);
        const Vector3f scale = WorldScale();
        // With a transform scale of 1 and a pixel scale of 0.1 this is 0.005, so 40 layout pixels
        // cover 0.2 of the viewport. The negative sy does the flip, and m_PixelOffset plays no
        // part in this mode.
        const float sx = scale.x * font->GetPixelScale() * kViewportTextScale;
        const float sy = scale.y * font->GetPixelScale() * -kViewportTextScale;
        world.SetTranslate(Vector3f(position.x + offset.x * sx, position.y - offset.y * sy, 0));
        world.Scale(Vector3f(sx, sy, 1));
    }
    device.SetWorldMatrix(world);

    Shader* shader = material->GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    const int passCount = material->GetPassCount();
    // A pass for which SetPass returns null is skipped; the remaining ones still draw.
    for (int pass = 0; pass < passCount; ++pass)
        if (const ChannelAssigns* channels = material->SetPass(pass, Vendra::GetSharedPassContext(), subShader))
            DrawUtil::DrawTextMeshRaw(*channels, *mesh, kTextChannels);
}

// Measures against the render manager's window, not the rectangle passed in. A null font makes
// Layout return null, so the font is only dereferenced once it is known to exist.
Rectf GUIText::GetScreenRect(const Rectf&)
{
    Font* font = GetFontAndMaterial().first;
    TextMeshGenerator* entry = Layout(font);
    if (entry == nullptr)
        return Rectf(0, 0, 0, 0);
    // No alignment shift here, unlike in RenderGUIElement: the rectangle starts at the text's left
    // edge wherever the mesh has its origin.
    const float w = entry->GetRect().width, h = entry->GetRect().height;
    const Vector2f offset = TextOffset(*entry);
    const Rectf window = GetRenderManager().GetWindowRect();
    const Vector3f position = WorldPosition();
    Rectf r(offset.x, -offset.y, w, h);
    if (m_PixelCorrect)
    {
        // The two minus signs on offset.y cancel. A point at 384 with no offset and h of 40 gives
        // y 384 and height -40, which the step below turns into y 344 and height 40.
        r = Rectf(r.x + Snap(window.width * position.x + m_PixelOffset.x),
                  -r.y + Snap(window.height * position.y + m_PixelOffset.y), w, -h);
    }
    else
    {
        const Vector3f scale = WorldScale();
        const float sx = scale.x * font->GetPixelScale() * kViewportTextScale;
        const float sy = scale.y * font->GetPixelScale() * -kViewportTextScale;
        r = Rectf((position.x + r.x * sx) * window.width, (position.y + r.y * sy) * window.height,
                  w * sx * window.width, h * sy * window.height);
    }
    if (r.height < 0)
    {
        // The edge must move before the sign changes, while the height is still negative.
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}
}  // namespace TextRenderingPrivate

void RegisterClass_GUIText()
{
    using TextRenderingPrivate::GUIText;
    // The base class is registered before the class that derives from it.
    RegisterClass_GUIElement();
    RegisterInitializeClassCallback(ClassID_GUIText, &GUIText::RegisterClass, nullptr, nullptr, nullptr);
}
