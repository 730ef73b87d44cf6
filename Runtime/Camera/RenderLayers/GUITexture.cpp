/*
 * Draws textures in screen space as a plain quad or a nine-slice grid, either for a GUI element
 * placed by its transform or directly from a rectangle. The element path caches a property sheet,
 * rebuilds it when the texture's size or mip limit changes, sets a pixel matrix and then draws its
 * box. The free path writes the texture into a material's own sheet for each call. Both write one
 * chunk of the device's dynamic buffer, release it, and then draw it once per shader pass. They
 * share one built-in material, made on first use and forgotten in CleanupClass.
 */
#include "Runtime/Camera/RenderLayers/GUITexture.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/TexEnv.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Position, colour, first texture coordinate: 24 bytes a vertex.
constexpr ShaderChannelMask kGUIChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
// Pins the channel set to bits 0, 2 and 3, because the vertex declaration requested with it has to
// describe GUIVertex field for field.
static_assert(kGUIChannels == 13);
// Textures with this usage mode keep a scale of 1 on the sheet, whatever their size.
constexpr int kGUITexUsageAlwaysPadded = 6;

// Written straight into the dynamic buffer, so the order and size of the fields are what the
// device reads.
struct GUIVertex
{
    float x, y, z;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(GUIVertex) == 24);

// State shared by the elements and the free functions: the built-in material and whether its
// absence has been logged.
struct GUIDrawingState
{
    PPtr<Ludra::Material> material;
    bool missingReported = false;
};
GUIDrawingState gGUIDrawing;

const Vendra::FastPropertyName& MainTexName()
{
    // Made on the first call, not during static initialisation, when the property name system may
    // not be ready.
    static const Vendra::FastPropertyName name("_MainTex");
    return name;
}

// Halves go up: 10.5 is 11, -0.5 is 0.
float SnapToPixel(float value)
{
    // std::round would take -0.5 to -1. Rounding halves in one direction keeps a box the same size
    // when it moves across zero by whole pixels.
    return std::floor(value + 0.5f);
}

bool IsPow2(int value)
{
    // A power of two has a single bit set: 64 & 63 is 0, while 48 & 47 is 32. Zero and negative
    // sizes are refused first, as 0 would pass the bit test.
    return value > 0 && (value & (value - 1)) == 0;
}

// The share of the device texture the data covers along one axis, at the
// texture limit's shift; 1 where the shifted device size is below 1.
float PaddedFactor(int data, int device, int shift)
{
    // With data 48, device 64 and shift 1 the result is 24/32 = 0.75. With shift 7 the device size
    // becomes 0, and the guard returns 1 instead of dividing by it.
    const int shiftedDevice = device >> shift;
    return shiftedDevice < 1 ? 1.0f : float(data >> shift) / float(shiftedDevice);
}

int TextureLimitShift(const Texture& texture)
{
    // The global limit drops top mip levels, so a texture without mipmaps is not affected and uses
    // shift 0.
    return texture.HasMipMap() ? Texture::GetMasterTextureLimit() : 0;
}

bool AllowsNPOT(const Texture& texture)
{
    // Textures that are not a Texture2D count as allowed, which keeps them off the padded path.
    const auto* texture2D = dynamic_cast<const Texture2D*>(&texture);
    return texture2D == nullptr || texture2D->IsNPOTAllowed();
}

// A padded copy on the device: the sheet binds the unscaled texture and scales
// the coordinates down to the picture.
void BindPadded(Vendra::PropertySheet& sheet, Texture& texture, int width, int height, int shift, float baseX,
                float baseY)
{
    // The base scale is the texture's UV scale; each axis is reduced separately, so a 48 x 16
    // picture in a 64 x 16 device texture is scaled in x alone.
    const float sx = baseX * PaddedFactor(width, texture.GetGLWidth(), shift);
    const float sy = baseY * PaddedFactor(height, texture.GetGLHeight(), shift);
    // The texture must already be set on the sheet, since the override is applied to the entry
    // found under _MainTex; without an entry or its environment it is skipped.
    const auto& envs = sheet.GetTexEnvsMap();
    if (auto found = envs.find(MainTexName()); found != envs.end() && found->second.env != nullptr)
        found->second.env->OverrideTextureInfo(texture.GetUnscaledTextureID(), sx, sy);
    // The slot multiplies its own scale by the texture scale it binds with.
    sheet.SetTextureScale(MainTexName(), 1.0f, 1.0f);
}

bool NeedsPaddedScale(const Texture& texture, int width, int height)
{
    // Both sides have to be powers of two to avoid the scale: 64 x 16 does, 48 x 16 does not.
    return texture.GetDimension() == kTexDim2D && !(IsPow2(width) && IsPow2(height)) && !AllowsNPOT(texture) &&
           texture.GetUsageMode() != kGUITexUsageAlwaysPadded;
}

VertexDeclaration* GUIDeclaration(const ChannelAssigns& channels)
{
    // The declaration depends on the pass, because the channels the shader asks for decide the
    // source map. Null is passed on when there is no format.
    MeshVertexFormat* format = GetMeshVertexFormatManager().GetDefault(kGUIChannels);
    return format != nullptr ? format->GetVertexDeclaration(channels.GetSourceMap(), nullptr) : nullptr;
}

// The nine-slice triangles of a 4 x 4 grid whose vertex (row r, column c) is 4r + c.
void WriteGridIndices(uint16_t* out)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            // The centre cell has a = 5 and gives the triangles 5, 9, 6 and 6, 9, 10. The buffer
            // needs room for all 54 indices.
            const uint16_t a = uint16_t(4 * r + c);
            const uint16_t cell[6] = {a, uint16_t(a + 4), uint16_t(a + 1), uint16_t(a + 1), uint16_t(a + 4),
                                      uint16_t(a + 5)};
            std::copy(cell, cell + 6, out);
            out += 6;
        }
}

void WriteGrid(GUIVertex* out, const float xs[4], const float us[4], const float ys[4], const float vs[4],
               ColorRGBA32 color)
{
    // Row r pairs ys[r] with vs[r], so the caller decides whether row 0 is the smaller or the
    // larger y.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[4 * r + c] = GUIVertex {xs[c], ys[r], 0.0f, color, us[c], vs[r]};
}

constexpr uint32_t kGridVertices = 16;
// 3 x 3 cells with six indices each; WriteGridIndices fills exactly this many.
constexpr uint32_t kGridIndices = 54;
}  // namespace

// --- The component ---

GUITexture::GUITexture(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode), m_CachedTextureLimit(uint32_t(Texture::GetMasterTextureLimit()))
{
}

// Covers an element whose sheet is still held; after MainThreadCleanup the pointer is null and
// nothing happens.
GUITexture::~GUITexture()
{
    ReleaseSheet();
}

// Gives up this element's reference and clears the pointer, so a second call does nothing.
void GUITexture::ReleaseSheet()
{
    if (m_Sheet == nullptr)
        return;
    m_Sheet->Release();
    m_Sheet = nullptr;
}

void GUITexture::MainThreadCleanup()
{
    // The sheet's own cleanup has to come before ReleaseSheet, which drops the pointer to it.
    if (m_Sheet != nullptr)
        m_Sheet->MainThreadCleanup();
    ReleaseSheet();
    Super::MainThreadCleanup();
}

template <class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The names and order define the stored layout. The sheet and the cached size are left out, as
    // they are rebuilt from the texture.
    transfer.Transfer(m_Texture, "m_Texture");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_PixelInset, "m_PixelInset");
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}
const ObjectTransferRedirects<GUITexture> GUITexture::kTransferRedirects;
// The template's body is in this source file, so other files that use these two streams link to
// the instantiations made here.
template void GUITexture::Transfer(StreamedBinaryWrite<false>&);
template void GUITexture::Transfer(StreamedBinaryRead<false>&);

void GUITexture::RegisterClass()
{
    RegisterObjectClass<GUITexture>("GUITexture", false);
}

void GUITexture::CleanupClass()
{
    // Forgets the shared material without destroying it, and allows a missing shader to be
    // reported again.
    gGUIDrawing = GUIDrawingState();
}

void RegisterClass_GUITexture()
{
    RegisterClass_GUIElement();
    RegisterInitializeClassCallback(ClassID_GUITexture, &GUITexture::RegisterClass, nullptr, nullptr,
                                    &GUITexture::CleanupClass);
}

void GUITexture::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // The cached size is not refreshed here. If it differs from the texture's, the next
    // RenderGUIElement notices and builds the sheet again.
    BuildSheet();
}

void GUITexture::Reset()
{
    // The texture is left as it was; the borders, tint and inset go back to their defaults.
    Super::Reset();
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
    m_Color = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    m_PixelInset = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
}

Texture* GUITexture::GetTexture() const
{
    return m_Texture;
}

void GUITexture::SetTexture(Texture* texture)
{
    m_Texture = texture;
}

// Borders are in texture pixels and cover the same number of screen pixels, so the corners keep
// their size while the middle stretches.
void GUITexture::SetBorders(int left, int right, int top, int bottom)
{
    m_LeftBorder = left;
    m_RightBorder = right;
    m_TopBorder = top;
    m_BottomBorder = bottom;
}

// Returns the shared material, making it on the first successful call. While the shader is
// missing, each call looks it up again and returns null, but the error is logged once.
Ludra::Material* GUITexture::GetGUIMaterial()
{
    if (Ludra::Material* existing = gGUIDrawing.material; existing != nullptr)
        return existing;
    Shader* shader = dynamic_pptr_cast<Shader*>(GetBuiltinResourceObject(Shader::kClassID, "Internal-GUITexture.shader"));
    ParseShaderIfNeeded(shader);
    if (shader == nullptr)
    {
        if (!gGUIDrawing.missingReported)
            ErrorString("Unable to draw GUI textures: the built-in shader Internal-GUITexture.shader is missing");
        gGUIDrawing.missingReported = true;
        return nullptr;
    }
    // The flags keep this internal material out of the user's view and out of saved scenes.
    Ludra::Material* made = Ludra::Material::CreateMaterial(*shader, ::Object::kHideFlagsHideAndDontSave);
    gGUIDrawing.material = made;
    return made;
}

void GUITexture::BuildSheet()
{
    Ludra::Material* material = GetGUIMaterial();
    Texture* texture = m_Texture;
    // Leaves an existing sheet in place; it is replaced only once a new one has been made.
    if (material == nullptr || texture == nullptr)
        return;
    Shader* shader = material->GetShader();
    Vendra::PropertySheet* sheet = shader != nullptr ? shader->MakeProperties() : nullptr;
    if (sheet == nullptr)
        return;
    ReleaseSheet();
    m_Sheet = sheet;
    // Comes before the scaling, because BindPadded looks up the entry that this call fills.
    m_Sheet->SetTexture(MainTexName(), texture);
    // The cached size decides, as it is what the sheet is built for.
    const bool plain = texture->GetDimension() != kTexDim2D || (IsPow2(m_CachedWidth) && IsPow2(m_CachedHeight)) ||
                       AllowsNPOT(*texture) || texture->GetUsageMode() == kGUITexUsageAlwaysPadded;
    if (plain)
        m_Sheet->SetTextureScale(MainTexName(), 1.0f, 1.0f);
    else
        BindPadded(*m_Sheet, *texture, texture->GetDataWidth(), texture->GetDataHeight(), TextureLimitShift(*texture),
                   texture->GetUVScaleX(), texture->GetUVScaleY());
    // Needed on both paths, as neither of them sets the offset.
    m_Sheet->SetTextureOffset(MainTexName(), 0.0f, 0.0f);
}

// Gives the box in pixels relative to the camera's corner; the camera's own x and y are not used.
// With width 480, position 0.5, scale 0.25 and an inset of x 10, width 20, left is 10 + 480 *
// 0.375 = 190 and right is 30 + 480 * 0.625 = 330.
Rectf GUITexture::CalculateDrawBox(const Rectf& cameraRect) const
{
    // Used when there is no game object or transform: a camera-sized box centred on the camera's
    // corner.
    Vector3f position(0.0f, 0.0f, 0.0f), scale(1.0f, 1.0f, 1.0f);
    const GameObject* go = GetGameObjectPtr();
    if (const Transform* transform = go != nullptr ? go->QueryComponentTransform() : nullptr)
    {
        position = transform->GetPosition();
        scale = transform->GetWorldScaleLossy();
    }
    const float w = cameraRect.width, h = cameraRect.height;
    const float left = m_PixelInset.x + w * (position.x - 0.5f * scale.x);
    const float right = m_PixelInset.x + m_PixelInset.width + w * (position.x + 0.5f * scale.x);
    const float bottom = m_PixelInset.y + h * (position.y - 0.5f * scale.y);
    const float top = m_PixelInset.y + m_PixelInset.height + h * (position.y + 0.5f * scale.y);
    return Rectf(left, bottom, right - left, top - bottom);
}

void GUITexture::RenderGUIElement(const Rectf& cameraRect)
{
    Texture* texture = m_Texture;
    // Without a texture or a device there is nothing to draw, and the cached values stay as they
    // are.
    if (texture == nullptr || !IsGfxDevice())
        return;
    const int width = texture->GetDataWidth(), height = texture->GetDataHeight();
    const uint32_t limit = uint32_t(TextureLimitShift(*texture));
    // The sheet's scale depends on these three values, so a change in one of them makes it stale.
    // A null sheet is tried again at each drawing.
    if (width != m_CachedWidth || height != m_CachedHeight || limit != m_CachedTextureLimit || m_Sheet == nullptr)
    {
        // Stored before BuildSheet, which reads the cached width and height to choose between the
        // plain and the padded scale.
        m_CachedWidth = width;
        m_CachedHeight = height;
        m_CachedTextureLimit = limit;
        BuildSheet();
    }
    GfxDevice& device = GetGfxDevice();
    // Holds the device's matrices while the pixel matrix below is in use, so this element's
    // projection does not leak into later drawing.
    DeviceMVPMatricesState saved(device);
    // Starts at 0, 0 to match the box, which is measured from the camera's corner and not from the
    // window's.
    LoadPixelMatrix(Rectf(0.0f, 0.0f, cameraRect.width, cameraRect.height), device, true, false);
    DrawGUITexture(CalculateDrawBox(cameraRect));
}

// Expects a built sheet and a matrix that maps units to pixels, both of which RenderGUIElement
// prepares.
void GUITexture::DrawGUITexture(const Rectf& box)
{
    Texture* texture = m_Texture;
    Ludra::Material* material = GetGUIMaterial();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    const Vendra::IntShader* runtime = shader != nullptr ? shader->GetIntShader() : nullptr;
    if (texture == nullptr || m_Sheet == nullptr || runtime == nullptr || runtime->GetSubShaderCount() == 0)
        return;
    // Snaps the edges, not the width, so boxes that share an edge still meet. A box at 10.4 with
    // width 5.2 becomes 10 to 16.
    const float x0 = SnapToPixel(box.x), x1 = SnapToPixel(box.x + box.width);
    const float y0 = SnapToPixel(box.y), y1 = SnapToPixel(box.y + box.height);
    // At least 1, as the borders are divided by these sizes.
    const float w = float(std::max(texture->GetDataWidth(), 1)), h = float(std::max(texture->GetDataHeight(), 1));
    const float xs[4] = {x0, x0 + float(m_LeftBorder), x1 - float(m_RightBorder), x1};
    const float us[4] = {0.0f, float(m_LeftBorder) / w, 1.0f - float(m_RightBorder) / w, 1.0f};
    // Row 0 is the bottom at the smaller y, since y grows upwards here; the free form below has it
    // the other way round.
    const float ys[4] = {y0, y0 + float(m_BottomBorder), y1 - float(m_TopBorder), y1};
    const float vs[4] = {0.0f, float(m_BottomBorder) / h, 1.0f - float(m_TopBorder) / h, 1.0f};

    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // When the buffer has no room the element is skipped for this drawing; no chunk was taken, so
    // none has to be released.
    if (!vbo.GetChunk(sizeof(GUIVertex), kGridVertices, kGridIndices, kPrimitiveTriangles, &vertices, &indices))
        return;
    WriteGrid(static_cast<GUIVertex*>(vertices), xs, us, ys, vs, ToColorRGBA32(m_Color));
    WriteGridIndices(static_cast<uint16_t*>(indices));
    // The chunk must be released before DrawChunk, and the counts must match what was written
    // above.
    vbo.ReleaseChunk(kGridVertices, kGridIndices);

    const int subShader = runtime->GetActiveSubShaderIndex();
    const int passCount = runtime->GetActiveSubShader().GetPassCount();
    // The vertices are written once and the same chunk is drawn for each pass.
    for (int pass = 0; pass < passCount; ++pass)
    {
        // Counted by hand because the pass is set on the shader directly and not through a
        // material.
        device.AddSetPassStat();
        const ChannelAssigns* channels = shader->SetPass(subShader, pass, 0, *m_Sheet, Vendra::GetSharedPassContext());
        // A pass that yields no channels is skipped, and the remaining ones still draw.
        if (channels != nullptr)
            vbo.DrawChunk(*channels, GUIDeclaration(*channels));
    }
}

// --- Free drawing ---

void HandleGUITextureProps(Vendra::PropertySheet& sheet, Texture* texture)
{
    // Runs before the null check, so a null texture also replaces the one bound before.
    sheet.SetTexture(MainTexName(), texture);
    if (texture == nullptr)
        return;
    const auto& envs = sheet.GetTexEnvsMap();
    const auto found = envs.find(MainTexName());
    // A sheet without a scale slot for _MainTex has nothing to adjust.
    if (found == envs.end() || found->second.scaleOffset == nullptr)
        return;
    const int width = texture->GetDataWidth(), height = texture->GetDataHeight();
    // Judged by the texture's current size, as there is no cached one here. The shift is capped at
    // 31 because shifting a 32-bit int by 32 or more is undefined.
    if (NeedsPaddedScale(*texture, width, height))
        BindPadded(sheet, *texture, width, height, std::min(TextureLimitShift(*texture), 31), texture->GetUVScaleX(),
                   texture->GetUVScaleY());
    else
        sheet.SetTextureScale(MainTexName(), 1.0f, 1.0f);  // the slot holds the texture's own UV scale
    sheet.SetTextureOffset(MainTexName(), 0.0f, 0.0f);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder,
                    int rightBorder, int topBorder, int bottomBorder, ColorRGBA32 color, Ludra::Material* material)
{
    // Checked before the device, so the error is logged even when nothing could be drawn.
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    if (!IsGfxDevice())
        return;
    const float x0 = SnapToPixel(screenRect.x), x1 = SnapToPixel(screenRect.x + screenRect.width);
    const float y0 = SnapToPixel(screenRect.y), y1 = SnapToPixel(screenRect.y + screenRect.height);
    const float u0 = sourceRect.x, u1 = sourceRect.x + sourceRect.width;
    const float v0 = sourceRect.y, v1 = sourceRect.y + sourceRect.height;
    // One non-zero border selects the grid; with none, four vertices are enough.
    const bool bordered = leftBorder != 0 || rightBorder != 0 || topBorder != 0 || bottomBorder != 0;

    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    const uint32_t vertexCount = bordered ? kGridVertices : 4;
    const uint32_t indexCount = bordered ? kGridIndices : 6;
    if (!vbo.GetChunk(sizeof(GUIVertex), vertexCount, indexCount, kPrimitiveTriangles, &vertices, &indices))
        return;
    auto* out = static_cast<GUIVertex*>(vertices);
    if (bordered)
    {
        // Borders are measured against the whole texture, not the source rectangle: on a
        // 32-pixel-wide texture a left border of 8 adds 0.25 to u0 even if the source covers half
        // of it.
        const float w = float(std::max(texture->GetDataWidth(), 1)), h = float(std::max(texture->GetDataHeight(), 1));
        const float xs[4] = {x0, x0 + float(leftBorder), x1 - float(rightBorder), x1};
        const float us[4] = {u0, u0 + float(leftBorder) / w, u1 - float(rightBorder) / w, u1};
        // Row 0 is the bottom edge, which in GUI coordinates is the larger y.
        const float ys[4] = {y1, y1 - float(bottomBorder), y0 + float(topBorder), y0};
        // v rises as y falls, so the picture stands upright. For y from 20 to 60 with bottom 4 and
        // top 2, the rows lie at 60, 56, 22 and 20.
        const float vs[4] = {v0, v0 + float(bottomBorder) / h, v1 - float(topBorder) / h, v1};
        WriteGrid(out, xs, us, ys, vs, color);
        WriteGridIndices(static_cast<uint16_t*>(indices));
    }
    else
    {
        out[0] = GUIVertex {x0, y1, 0.0f, color, u0, v0};
        out[1] = GUIVertex {x1, y1, 0.0f, color, u1, v0};
        out[2] = GUIVertex {x0, y0, 0.0f, color, u0, v1};
        out[3] = GUIVertex {x1, y0, 0.0f, color, u1, v1};
        // The same winding as a grid cell: vertex 2 takes the place of a + 4, because a row here
        // has two vertices.
        const uint16_t quad[6] = {0, 2, 1, 1, 2, 3};
        std::copy(quad, quad + 6, static_cast<uint16_t*>(indices));
    }
    // Released before the material is looked up, so the early returns below leave no chunk open.
    vbo.ReleaseChunk(vertexCount, indexCount);

    Ludra::Material* drawWith = material != nullptr ? material : GUITexture::GetGUIMaterial();
    if (drawWith == nullptr)
        return;
    // A material may not have built its sheet yet; if it still has none after this, the draw is
    // dropped.
    if (drawWith->GetProperties() == nullptr)
        drawWith->BuildProperties();
    Vendra::PropertySheet* sheet = drawWith->GetProperties();
    if (sheet == nullptr)
        return;
    // The sheet is edited directly below, past the material's own setters, so the material has to
    // be told that its properties changed.
    drawWith->MarkPropertiesChanged();
    // Writes into the material's own sheet, so a material passed by the caller still holds this
    // texture after the call.
    HandleGUITextureProps(*sheet, texture);
    Shader* shader = drawWith->GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    const int passCount = drawWith->GetPassCount();
    for (int pass = 0; pass < passCount; ++pass)
    {
        // The material's own pass setting counts the set-pass.
        if (const ChannelAssigns* channels = drawWith->SetPass(pass, Vendra::GetSharedPassContext(), subShader))
            vbo.DrawChunk(*channels, GUIDeclaration(*channels));
    }
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, int leftBorder, int rightBorder, int topBorder,
                    int bottomBorder, ColorRGBA32 color, Ludra::Material* material)
{
    // Takes the whole texture as its source.
    DrawGUITexture(screenRect, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), leftBorder, rightBorder, topBorder,
                   bottomBorder, color, material);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Ludra::Material* material)
{
    // Four zero borders lead to the plain quad.
    DrawGUITexture(screenRect, texture, 0, 0, 0, 0, color, material);
}
