/*
 * Draws renderers and terrains flat into lightmap space with their shaders' meta passes and turns
 * the result into the albedo and emission texels of a GI system. UpdateAlbedo drives the full
 * path: it collects the system's objects, renders them at twice the texture size, reads the image
 * back, fills empty texels from their neighbours, halves the size and copies the texels out.
 * RenderAlbedo and RenderEmissive share that path and differ in target and in which materials
 * draw. The drawing changes shared device state, which RenderObjects saves and puts back.
 * FastUpdateEmissive skips rendering and sets one colour for an instance.
 */
#include "Runtime/GI/AlbedoRendering.h"

#include <cstring>
#include <utility>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GI/ChartMask.h"
#include "Runtime/GI/EnvironmentInput.h"
#include "Runtime/GI/GIUtilities.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BakedLighting/LightmapSettings.h"
#include "Runtime/Interfaces/ITerrainManager.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Mesh/Asset/DrawUtil.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Utilities/LogAssert.h"

// --- Texture operations ---

void Swizzle(ColorRGBA32* pixels, int width, int height)
{
    // The readback is in ARGB order, so the struct's r field holds alpha, g red, b green and a
    // blue. Bytes 255, 10, 20, 30 become 10, 20, 30, 255. The loop runs over consecutive pixels,
    // so rows must have no padding between them.
    for (int i = 0; i < width * height; ++i)
    {
        const ColorRGBA32 c = pixels[i];
        pixels[i] = ColorRGBA32(c.g, c.b, c.a, c.r);
    }
}

void Downsample(ColorRGBA32* pixels, int width, int height, int stride)
{
    // The result is written over the input with rows of half the stride: in a 4x4 image the block
    // at (2, 2) lands at index 3. A write never gets ahead of the reads, because the target index
    // is at most that of the block's first pixel, which has already been copied.
    const int half = stride / 2;
    // An odd last row or column has no partner and is dropped (the halved
    // size drops it too), so no read passes the buffer.
    for (int y = 0; y + 1 < height; y += 2)
    {
        for (int x = 0; x + 1 < width; x += 2)
        {
            const ColorRGBA32* a = pixels + y * stride + x;
            const ColorRGBA32* b = a + stride;
            const ColorRGBA32 four[4] = {a[0], a[1], b[0], b[1]};
            int sum[4] = {0, 0, 0, 0};
            for (const ColorRGBA32& c : four)
                sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
            // A plain average of each channel, alpha included, rounded down: alphas 255, 255, 255
            // and 0 give 191. Colours are not weighted by alpha here, so empty texels darken the
            // result unless Dilate has filled them before.
            pixels[(y / 2) * half + x / 2] = ColorRGBA32(uint8_t(sum[0] / 4), uint8_t(sum[1] / 4), uint8_t(sum[2] / 4),
                                                         uint8_t(sum[3] / 4));
        }
    }
}

namespace
{
// Sets dst to the average of the neighbours weighted by their alpha. When chart is given it points
// at the centre texel's entry, and only neighbours with the same chart value count, so colour does
// not bleed between charts. The same offsets index both pixels and chart, so the two need equal
// row lengths.
void ExtrapolateFrom(const ColorRGBA32* src, ColorRGBA32* dst, const int* offsets, int count, const uint32_t* chart)
{
    float sumA = 0.0f, sumR = 0.0f, sumG = 0.0f, sumB = 0.0f;
    float n = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        if (chart != nullptr && chart[offsets[i]] != *chart)
            continue;
        const ColorRGBA32& c = src[offsets[i]];
        const float a = c.a / 255.0f;
        sumA += a;
        sumR += c.r / 255.0f * a;
        sumG += c.g / 255.0f * a;
        sumB += c.b / 255.0f * a;
        // Counts neighbours that hold something, since n later divides the alpha sum; empty ones
        // must not dilute it.
        n += a > 0.0f ? 1.0f : 0.0f;
    }
    // No usable neighbour: dst keeps what it held, and the division by a zero sumA is avoided.
    // Otherwise, opaque red 200 next to red 100 at alpha 0.2 gives (200 + 20) / 1.2, stored as
    // 183, with an alpha of about 0.6.
    if (n <= 0.5f)
        return;
    *dst = ColorRGBA32(uint8_t(sumR / sumA * 255.0f), uint8_t(sumG / sumA * 255.0f), uint8_t(sumB / sumA * 255.0f),
                       uint8_t(sumA / n * 255.0f));
}
}  // namespace

void Extrapolate(const ColorRGBA32* src, ColorRGBA32* dst, const int* offsets, int count)
{
    ExtrapolateFrom(src, dst, offsets, count, nullptr);
}

void Extrapolate(const ColorRGBA32* src, ColorRGBA32* dst, const int* offsets, int count, const uint32_t* chart)
{
    ExtrapolateFrom(src, dst, offsets, count, chart);
}

// Grows the drawn area by one texel per call, reading one buffer and writing the other so that
// texels filled in this pass do not feed their neighbours. The two pointers are swapped at the
// end, so the caller finds the result in *src and can call again with the same arguments.
void Dilate(ColorRGBA32** src, ColorRGBA32** dst, int width, int height, int stride, const ChartMask* mask)
{
    const int s = stride;
    // A mask of another size is ignored, and texels are then filled without regard to charts.
    const bool masked = mask != nullptr && mask->data != nullptr && mask->width == width && mask->height == height;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const int at = y * s + x;
            const ColorRGBA32* from = *src + at;
            ColorRGBA32* to = *dst + at;
            // Alpha 0 marks a texel nothing was drawn to; anything else is copied unchanged. A
            // texel still empty after several passes was empty in each earlier one, so leaving dst
            // alone cannot bring back an older drawn colour.
            if (from->a != 0)
            {
                *to = *from;
                continue;
            }
            const bool top = y == 0, bottom = y == height - 1, left = x == 0, right = x == width - 1;
            // Offsets are clipped at the borders: a corner of a larger image gets 4, an edge 6 and
            // the interior all 9. The centre itself is among them but adds nothing, as its alpha
            // is 0.
            int offsets[9];
            int count = 0;
            for (int dy = top ? 0 : -1; dy <= (bottom ? 0 : 1); ++dy)
                for (int dx = left ? 0 : -1; dx <= (right ? 0 : 1); ++dx)
                    offsets[count++] = dy * s + dx;
            if (masked)
                Extrapolate(from, to, offsets, count, mask->data + y * width + x);
            else
                Extrapolate(from, to, offsets, count);
        }
    }
    std::swap(*src, *dst);
}

// Writes tightly packed rows to out, which must have room for the halved size: a 128x64 image with
// one downsample gives 64x32 pixels. Dilating comes first so that the averages at chart borders
// take in filled texels instead of empty black ones.
void DilateAndDownsample(const Image& image, int downsampleCount, int dilateCount, ColorRGBA32* out,
                         const ChartMask* mask)
{
    int width = image.GetWidth(), height = image.GetHeight();
    const size_t count = size_t(width) * height;
    dynamic_array<ColorRGBA32> first(count, ColorRGBA32(0, 0, 0, 0), kMemTempAlloc);
    dynamic_array<ColorRGBA32> second(count, ColorRGBA32(0, 0, 0, 0), kMemTempAlloc);
    // Rows are copied one at a time because the image's row length in bytes may exceed width * 4,
    // while the work buffers are packed.
    for (int y = 0; y < height; ++y)
        std::memcpy(first.data() + size_t(y) * width, image.GetImageData() + size_t(y) * image.GetRowBytes(),
                    size_t(width) * 4);
    ColorRGBA32* a = first.data();
    ColorRGBA32* b = second.data();
    for (int i = 0; i < dilateCount; ++i)
        Dilate(&a, &b, width, height, width, mask);
    int stride = width;
    for (int i = 0; i < downsampleCount; ++i)
    {
        Downsample(a, width, height, stride);
        // Width and stride start equal and are halved together, so the rows stay packed after
        // every step.
        width /= 2, height /= 2, stride /= 2;
    }
    for (int y = 0; y < height; ++y)
        std::memcpy(out + size_t(y) * width, a + size_t(y) * stride, size_t(width) * 4);
}

// --- Textures ---

namespace
{
// A hidden texture made from code with its storage, or null.
template <class T>
T* MakeSystemTexture(int width, int height, int format, int flags, int images)
{
    auto* texture = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    texture->SetHideFlags(61);
    // The object already exists at this point, so an invalid size or failed storage has to destroy
    // it before null is returned.
    if (width <= 0 || height <= 0 || !texture->InitTexture(width, height, format, flags, images))
    {
        DestroySingleObject(texture);
        return nullptr;
    }
    return texture;
}
}  // namespace

Texture2D* BuildSystemTexture(int width, int height, int format, int usageMode, const char* name)
{
    auto* texture = MakeSystemTexture<Texture2D>(width, height, format, 0, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    texture->SetUsageMode(usageMode);
    texture->UnshareTextureData();
    // Clearing before the update below makes the texture start out at zero.
    if (uint8_t* pixels = texture->GetWritableImageData(0))
        std::memset(pixels, 0, size_t(GetRowBytesFromWidthAndFormat(width, format)) * height);
    texture->UpdateImageDataDontTouchMipmap();
    return texture;
}

Cubemap* BuildSystemTexture(int size, int format, int usageMode, bool mipmaps)
{
    auto* cube = MakeSystemTexture<Cubemap>(size, size, format, mipmaps ? Texture2D::kMipmapMask : 0, 6);
    if (cube == nullptr)
        return nullptr;
    cube->SetFilterMode(kTexFilterTrilinear);
    cube->SetName("Ludra GI cubemap");
    cube->SetUsageMode(usageMode);
    cube->UnshareTextureData();
    // With mipmaps, the offset of the level after the last equals the bytes of one face's whole
    // chain. For a 4x4 face of 4-byte pixels with 3 levels that is 64 + 16 + 4 = 84.
    const int64_t face = mipmaps ? CalculateMipMapOffset(size, size, format, cube->CountDataMipmaps())
                                 : CalculateImageSize(size, size, format);
    for (int i = 0; i < 6; ++i)
    {
        if (uint8_t* pixels = cube->GetWritableImageData(i))
            std::memset(pixels, 0, size_t(face));
    }
    cube->UpdateImageDataDontTouchMipmap();
    return cube;
}

// --- Drawing ---

namespace
{
// Searches from the last pass to the first, so the last meta pass wins if there are several. index
// is -1 whenever null is returned, which lets a caller go by the index alone, as is done for the
// fallback material.
const Vendra::Pass* MetaPass(const Ludra::Material& material, int& index)
{
    index = -1;
    Shader* shader = material.GetShader();
    Vendra::IntShader* intShader = shader != nullptr ? shader->GetIntShader() : nullptr;
    if (intShader == nullptr || intShader->GetSubShaderCount() == 0)
        return nullptr;
    const Vendra::SubShader& sub = intShader->GetActiveSubShader();
    for (int i = sub.GetPassCount() - 1; i >= 0; --i)
    {
        if (sub.GetPass(i)->GetLightMode() == Vendra::kLightModeMeta)
        {
            index = i;
            return sub.GetPass(i);
        }
    }
    return nullptr;
}

// Albedo is drawn for every material. Emission is drawn only if the material has a kind of
// emission that renderType asks for, so asking for realtime alone leaves out materials with just
// baked emission.
bool DrawWanted(eRenderTextureType textureType, GIRenderType renderType, const Ludra::Material& material)
{
    if (textureType == kAlbedoTexture)
        return true;
    return ((renderType & kGIRenderRealtimeEmission) != 0 && gi::HasRealtimeEmissive(material)) ||
           ((renderType & kGIRenderBakedEmission) != 0 && gi::HasBakedEmissive(material));
}

// Gives -1 for a name the device does not know; users must test for that before writing a
// parameter.
int BuiltinVectorIndex(const char* name)
{
    int index = -1;
    IsVectorBuiltinParam(name, &index);
    return index;
}

struct AlbedoDrawPart
{
    // Can be null for a renderer's material slot; RenderAllTheObjects puts the fallback in its
    // place.
    Ludra::Material* material;
    int subset;
};

// What one object draws: a mesh renderer its material slots over its mesh,
// a terrain its base material over its GI proxy mesh.
struct AlbedoDrawSource
{
    Mesh* mesh = nullptr;
    Mesh* additionalStreams = nullptr;
    // Set only after the tiling of the shared material was changed, and so tells the drawing loop
    // that it has to be put back.
    Ludra::Material* terrainMaterial = nullptr;
    dynamic_array<AlbedoDrawPart> parts{kMemTempAlloc};
};

void SetBaseTextureTiling(Ludra::Material& material, const Vector2f& scale, const Vector2f& offset)
{
    const ITerrainManager* terrains = GetITerrainManager();
    const Vendra::FastPropertyName name(terrains != nullptr ? terrains->GetSplatBaseMaterialTextureName() : "_MainTex");
    material.SetTextureScale(name, scale);
    material.SetTextureOffset(name, offset);
}

// Tries the ID as a mesh renderer first and as a terrain second. Returns false if there is no mesh
// or nothing to draw with. Terrain tiling is changed only once both base material and proxy mesh
// are known, so a false result never leaves a changed material behind.
bool FindDrawSource(const AlbedoRendererObject& object, AlbedoDrawSource& out)
{
    if (MeshRenderer* renderer = GetRendererFromInstanceId(object.instanceID))
    {
        out.mesh = renderer->GetMeshUsedForRendering();
        out.additionalStreams = renderer->GetAdditionalVertexStreams();
        for (int i = 0; i < renderer->GetMaterialCount(); ++i)
            out.parts.push_back(AlbedoDrawPart{renderer->GetMaterial(i), renderer->GetSubsetIndex(i)});
    }
    else if (Terrain* terrain = GetTerrainFromInstanceId(object.instanceID))
    {
        ITerrainManager& terrains = *GetITerrainManager();
        out.mesh = terrains.GetEnlightenProxyMesh(*terrain);
        if (Ludra::Material* base = terrains.TryGetSplatBaseMaterial(*terrain); base != nullptr && out.mesh != nullptr)
        {
            SetBaseTextureTiling(*base, object.textureScale, object.textureOffset);
            out.terrainMaterial = base;
            out.parts.push_back(AlbedoDrawPart{base, 0});
        }
    }
    return out.mesh != nullptr && !out.parts.empty();
}

// Draws each part with its own meta pass, or with the default diffuse material's if it has none.
// RenderObjects calls this twice per image, so it must leave nothing behind that would alter the
// second run.
void RenderAllTheObjects(GIRenderType renderType, const dynamic_array<AlbedoRendererObject>& objects,
                         eRenderTextureType textureType)
{
    Ludra::Material* fallback = Ludra::Material::GetDefaultDiffuseMaterial();
    int fallbackPass = -1;
    if (fallback != nullptr)
        MetaPass(*fallback, fallbackPass);
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    const float albedo = textureType == kAlbedoTexture || (renderType & kGIRenderAlbedo) != 0 ? 1.0f : 0.0f;
    const float emission = (renderType & (kGIRenderRealtimeEmission | kGIRenderBakedEmission)) != 0 ? 1.0f : 0.0f;
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    const float boost = settings != nullptr ? settings->GetGISettings().m_AlbedoBoost : 1.0f;
    static const Vendra::FastPropertyName kVertexControl("ludra_MetaVertexControl");
    static const Vendra::FastPropertyName kFragmentControl("ludra_MetaFragmentControl");
    static const Vendra::FastPropertyName kOneOverBoost("ludra_OneOverOutputBoost");
    static const Vendra::FastPropertyName kMaxOutput("ludra_MaxOutputValue");
    static const Vendra::FastPropertyName kLinear("ludra_UseLinearSpace");
    // These go into the shared pass context that every SetPass below receives, so they have to be
    // set before the loop.
    context.properties->SetVector(kVertexControl, Vector4f(0, 1, 0, 0));
    context.properties->SetVector(kFragmentControl, Vector4f(albedo, emission, 0, 0));
    // The shader gets the reciprocal: a boost of 4 is passed as 0.25. A boost of 0 is passed as 1
    // to avoid dividing by zero.
    context.properties->SetFloat(kOneOverBoost, boost != 0.0f ? 1.0f / boost : 1.0f);
    context.properties->SetFloat(kMaxOutput, 0.97f);
    context.properties->SetFloat(kLinear, Texture::GetActiveColorSpace() == 1 ? 1.0f : 0.0f);
    GfxDevice& device = GetGfxDevice();
    static const int lightmapST = BuiltinVectorIndex("ludra_LightmapST");
    static const int dynamicST = BuiltinVectorIndex("ludra_DynamicLightmapST");
    for (const AlbedoRendererObject& object : objects)
    {
        AlbedoDrawSource source;
        if (!FindDrawSource(object, source))
            continue;
        BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
        // Both lightmap transforms get the same value, so an object lands in the same place
        // whichever of the two a meta pass reads.
        if (lightmapST >= 0)
            values.SetVectorParam(lightmapST, object.lightmapST);
        if (dynamicST >= 0)
            values.SetVectorParam(dynamicST, object.lightmapST);
        for (size_t i = 0; i < source.parts.size(); ++i)
        {
            Ludra::Material* material = source.parts[i].material;
            int pass = -1;
            // Covers an empty slot as well as a shader without a meta pass. Material and pass
            // index are replaced together, since the index belongs to one shader.
            if (material == nullptr || MetaPass(*material, pass) == nullptr)
                material = fallback, pass = fallbackPass;
            if (material == nullptr || pass < 0)
            {
                printf_console("GI: material does not have Meta pass, and could not find default material. Object "
                               "will not be affecting GI.\n");
                continue;
            }
            // Tested after the replacement, so for a part drawn with the fallback it is the
            // fallback's emission that decides.
            if (!DrawWanted(textureType, renderType, *material))
                continue;
            const ChannelAssigns* channels = material->SetPass(pass, context, 0, true);
            if (channels != nullptr)
                DrawUtil::DrawMeshRaw(*channels, *source.mesh, source.parts[i].subset, source.additionalStreams);
        }
        // The terrain's base material is shared: its tiling goes back.
        if (source.terrainMaterial != nullptr)
            SetBaseTextureTiling(*source.terrainMaterial, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
    }
}

// Renders the objects into a temporary target and reads it back into image, whose pixels end up in
// RGBA order. The result is false if no target could be had or the readback failed.
bool RenderObjects(eRenderTextureType textureType, int width, int height,
                   const dynamic_array<AlbedoRendererObject>& objects, GIRenderType renderType, Image& image)
{
    image.SetImage(width, height, kTexFormatARGB32, false);
    GfxDevice& device = GetGfxDevice();
    // A frame is opened only if none is running, and only a frame opened here is closed again.
    // Both exits below must keep to that.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    RenderTexture* target =
        GetRenderBufferManagerPtr() != nullptr
            ? GetRenderBufferManager().GetTempBuffer(width, height, 0, 0, 0, textureType == kEmissiveTexture ? 1 : 2, 1)
            : nullptr;
    if (target == nullptr)
    {
        // Nothing but the frame has been changed yet, so nothing else needs undoing.
        if (beganFrame)
            device.EndFrame();
        return false;
    }
    RenderTexture* previous = RenderTexture::GetActive();
    RenderTexture::SetActive(target);
    const bool oldSRGB = device.GetSRGBWrite();
    device.SetSRGBWrite(target->GetSRGBReadWrite());
    // The clear to alpha 0 matters beyond this function: Dilate takes alpha 0 to mean that no
    // object covered the texel.
    device.Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    const Matrix4x4f oldView = device.GetViewMatrix(), oldWorld = device.GetWorldMatrix(),
                     oldProjection = device.GetProjectionMatrix();
    Matrix4x4f projection, identity;
    // The unit square of lightmap coordinates fills the whole target. View and world are identity,
    // so object transforms play no part.
    projection.SetOrtho(0, 1, 0, 1, -1, 1);
    identity.SetIdentity();
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
    RenderAllTheObjects(renderType, objects, textureType);
    {
        // The second run draws the triangle edges as lines, reaching texels that a triangle
        // touches but whose centres lie outside it, which filled drawing skips. The inner scope
        // ends wireframe mode before the readback.
        SetAndRestoreWireframeMode wire(device, true);
        RenderAllTheObjects(renderType, objects, textureType);
    }
    ImageReference reference = image;
    // Has to happen before the target is released, since its contents may be reused after that.
    const bool read = device.ReadbackImage(reference, 0, 0, width, height, 0, 0);
    device.SetViewMatrix(oldView);
    device.SetWorldMatrix(oldWorld);
    device.SetProjectionMatrix(oldProjection);
    GetRenderBufferManager().ReleaseTempBuffer(target);
    if (beganFrame)
        device.EndFrame();
    Swizzle(reinterpret_cast<ColorRGBA32*>(image.GetImageData()), width, height);
    RenderTexture::SetActive(previous);
    device.SetSRGBWrite(oldSRGB);
    return read;
}

// width and height are the rendered size, not that of out, which receives the size left after
// downsampleCount halvings. On failure out is not written.
bool Render(eRenderTextureType textureType, int width, int height, const dynamic_array<AlbedoRendererObject>& objects,
            ColorRGBA32* out, int downsampleCount, int dilateCount, GIRenderType type, const ChartMask* mask)
{
    Image image(kMemTempAlloc);
    if (!RenderObjects(textureType, width, height, objects, type, image))
        return false;
    DilateAndDownsample(image, downsampleCount, dilateCount, out, mask);
    return true;
}
}  // namespace

bool RenderAlbedo(int width, int height, const dynamic_array<AlbedoRendererObject>& objects, ColorRGBA32* out,
                  int downsampleCount, int dilateCount, GIRenderType type, const ChartMask* mask)
{
    // The null renderer is refused like a missing device, as it draws nothing that could be read
    // back.
    if (!IsGfxDevice() || GetGfxDevice().GetRenderer() == kGfxRendererNull)
    {
        ErrorString("Error: Global Illumination requires a graphics device to render albedo.");
        return false;
    }
    return Render(kAlbedoTexture, width, height, objects, out, downsampleCount, dilateCount, type, mask);
}

bool RenderEmissive(int width, int height, const dynamic_array<AlbedoRendererObject>& objects, ColorRGBA32* out,
                    int downsampleCount, int dilateCount, GIRenderType type, const ChartMask* mask)
{
    if (!IsGfxDevice())
        return false;
    return Render(kEmissiveTexture, width, height, objects, out, downsampleCount, dilateCount, type, mask);
}

// Appends one entry per renderer of the system to out, keeping what is already there.
void CollectAlbedoObjects(const EnlightenSceneMapping& mapping, const Hash128& inputSystemHash,
                          dynamic_array<AlbedoRendererObject>& out)
{
    const int systemId = mapping.GetSystemIdFromInputSystemHash(inputSystemHash);
    const EnlightenRendererInformation* renderers = mapping.GetRenderersBegin(systemId);
    // A null list ends the loop at once, so a system without renderers adds nothing.
    for (uint32_t i = 0; renderers != nullptr && i < mapping.GetRenderersSize(systemId); ++i)
    {
        AlbedoRendererObject object;
        object.instanceID = renderers[i].renderer.GetInstanceID();
        const BaseRenderer* renderer = GetRendererFromInstanceId(object.instanceID);
        object.lightmapST = EnlightenSceneMapping::GetDynamicLightmapSTInSystem(renderer, renderers[i]);
        // A terrain chunk draws its part of the terrain's base texture into
        // its part of the terrain's realtime lightmap.
        Vector4f st;
        if (const Terrain* terrain = GetTerrainFromInstanceId(object.instanceID);
            terrain != nullptr && mapping.GetTerrainChunkUVST(st, object.instanceID, inputSystemHash))
        {
            object.textureScale = Vector2f(st.x, st.y);
            object.textureOffset = Vector2f(st.z, st.w);
            const Vector4f& l = object.lightmapST;
            const Vector4f c = GetITerrainManager()->GetChunkDynamicUVST(*terrain);
            // Joins two transforms, the chunk's first and the system's second. With scale 0.5 and
            // offset 0.25 in l, and scale 0.5 and offset 0.5 in c, the result has scale 0.25 and
            // offset 0.25 + 0.5 * 0.5 = 0.5.
            object.lightmapST = Vector4f(l.x * c.x, l.y * c.y, l.z + l.x * c.z, l.w + l.y * c.w);
        }
        out.push_back(object);
    }
}

// Refreshes both textures of one system. Each is overwritten only after its own rendering
// succeeded, so a failed albedo leaves both as they were, while a failed emission returns false
// with the new albedo already in place.
bool UpdateAlbedo(const Geo::GeoGuid& system, bool renderEmission, bool includeBakedEmission)
{
    EnlightenRuntimeManager* manager = EnlightenRuntimeManager::Get();
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    if (manager == nullptr || settings == nullptr)
        return false;
    // Two keys are in use: the precomputed data is looked up by the manager's hash for the system,
    // whereas the scene mapping below takes the system's GUID converted to a hash.
    const Hash128 inputHash = manager->GetSystemHash(system);
    SystemCoreData* data = manager->GetPrecomputedData().GetSystemData(inputHash);
    if (data == nullptr)
        return false;
    uint8_t* albedo = data->GetAlbedoTextureData();
    uint8_t* emission = data->GetEmissiveTextureData();
    int32_t w = 0, h = 0;
    if (albedo == nullptr || emission == nullptr || !data->GetAlbedoSize(w, h))
        return false;
    dynamic_array<AlbedoRendererObject> objects(kMemTempAlloc);
    CollectAlbedoObjects(settings->GetEnlightenSceneMapping(), GuidToHash128(system), objects);
    dynamic_array<ColorRGBA32> buffer(size_t(w) * h, ColorRGBA32(0, 0, 0, 0), kMemTempAlloc);
    // Twice the size with one halving fills the buffer exactly: for a 64x32 texture, 128x64 is
    // rendered and 64x32 comes back. The chart mask takes effect only if it has the doubled size,
    // as Dilate compares the two.
    if (!RenderAlbedo(2 * w, 2 * h, objects, buffer.data(), 1, 1, kGIRenderAlbedo, data->chartMask))
        return false;
    std::memcpy(albedo, buffer.data(), size_t(w) * h * 4);
    if (renderEmission)
    {
        const GIRenderType type = includeBakedEmission ? GIRenderType(kGIRenderRealtimeEmission | kGIRenderBakedEmission)
                                                       : kGIRenderRealtimeEmission;
        if (!RenderEmissive(2 * w, 2 * h, objects, buffer.data(), 1, 1, type, data->chartMask))
            return false;
        std::memcpy(emission, buffer.data(), size_t(w) * h * 4);
    }
    else
    {
        // Without this, emission from an earlier update would remain.
        std::memset(emission, 0, size_t(w) * h * 4);
    }
    return true;
}

// Changes the emission of one instance through the albedo workspace, with no drawing or readback.
// Returns false if the system's data, emission texture or workspace is absent.
bool FastUpdateEmissive(const Geo::GeoGuid& instance, SystemCoreData* data, const ColorRGBAf& colour)
{
    int32_t w = 0, h = 0;
    if (data == nullptr || !data->GetAlbedoSize(w, h) || data->GetEmissiveTextureData() == nullptr ||
        data->albedoWorkspace == nullptr)
        return false;
    // Only the colour channels are converted to linear; alpha is passed on as given.
    const Geo::v128 linear = {GammaToLinearForGI(colour.r), GammaToLinearForGI(colour.g), GammaToLinearForGI(colour.b),
                              colour.a};
    const size_t size = Enlighten::CalcMaterialGuidsLookupWorkspaceSize(data->albedoWorkspace);
    // At least one byte is requested, so a null result means that the allocation failed and not
    // that the size was zero.
    void* workspace = Geo::AlignedMalloc(size ? size : 1, 8, "GI material lookup");
    if (workspace == nullptr)
        return false;
    const Geo::v128 scale = {97, 97, 97, 97}, zero;
    const bool ok = Enlighten::UpdateMaterialInAlbedoTextures(
        data->albedoWorkspace, nullptr, data->emission, scale, w, h, instance, Geo::GeoGuid::Invalid,
        Geo::GeoGuid::Invalid, zero, linear, zero, scale, workspace);
    // The lookup memory is needed only during the call above and is released whether or not that
    // succeeded.
    Geo::AlignedFree(workspace);
    return ok;
}
