/*
 * Implements textures that can be drawn into: their description, the device surfaces behind them
 * and their binding as render target. The setters and AwakeFromLoad settle the description while
 * no surfaces exist, then Create checks it against the device's abilities and makes color, depth
 * and, where needed, resolve surfaces. SetActive creates a texture on demand, gathers its surfaces
 * into a target setup and hands that to SetActiveFinal, which resolves the previous target and
 * binds the new one. Release and DestroySurfaces drop the surfaces but keep the description, so
 * Create can be called again. The set of awakened textures and the memory total are shared by all
 * instances.
 */
#include "Runtime/Graphics/RenderTexture.h"

#include <set>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr int kFormatCount = 22;
constexpr int kDepthFormatCount = 3;
constexpr int kFormatDepth = 1;
constexpr int kFormatShadowMap = 3;
constexpr int kFormatDefault = 7;
constexpr int kFormatDefaultHDR = 9;
// Bytes per pixel, indexed by color format; kFormatCount must match its length, as the range
// checks before each lookup rely on it.
const int kFormatBytes[kFormatCount] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4, 4, 4};
const int kDepthBytes[kDepthFormatCount] = {0, 2, 4};

std::set<RenderTexture*>& AllRenderTextures()
{
    // Built on first use, so it exists however early a texture is awakened. Textures enter in
    // AwakeFromLoad and leave in MainThreadCleanup or the destructor, so ReleaseAll finds no
    // dangling pointers.
    static std::set<RenderTexture*> textures;
    return textures;
}
// Sum of m_RegisteredMemory over the textures that have surfaces: Create adds to it and
// DestroySurfaces takes away.
uint64_t gTotalMemory = 0;
RenderTexture::WindowRectSource gWindowRect = nullptr;

bool IsPow2(int v)
{
    return v > 0 && (v & (v - 1)) == 0;
}

int MipCount(int width, int height)
{
    // The chain runs until the longer side reaches 1: 1024 by 768 takes ten halvings of 1024,
    // hence 11 levels.
    int size = width > height ? width : height;
    int count = 1;
    while (size > 1)
    {
        size >>= 1;
        ++count;
    }
    return count;
}

bool RenderTexturesAvailable()
{
    return gGraphicsCaps.hasRenderToTexture && IsGfxDevice();
}

bool MipMappedAllowed(int dimension)
{
    return gGraphicsCaps.hasAutoMipMapGeneration &&
           !(dimension == kTexDimCUBE && gGraphicsCaps.noMipsOnCubemapRenderTextures) &&
           !(dimension == kTexDim3D && gGraphicsCaps.noMipsOn3DRenderTextures);
}

bool IsNativeDepth(int colorFormat)
{
    // True when the depth surface itself serves as the texture. Without the matching device
    // ability the same formats are handled as ordinary color surfaces.
    return (colorFormat == kFormatDepth && gGraphicsCaps.hasNativeDepthTexture) ||
           (colorFormat == kFormatShadowMap && gGraphicsCaps.hasNativeShadowSamplers);
}

int DefaultFormat()
{
    return IsGfxDevice() ? GetGfxDevice().GetDefaultRTFormat() : 0;
}

int DefaultHDRFormat()
{
    return IsGfxDevice() ? GetGfxDevice().GetDefaultHDRRTFormat() : 2;
}
}  // namespace

uint64_t EstimateRenderTextureSize(int width, int height, int volumeDepth, int colorFormat, int depthFormat,
                                   int dimension, bool mipMap)
{
    // A format outside the table counts as zero bytes. Native depth formats have no color storage
    // either; their cost comes from the depth part at the end.
    uint64_t bytes = colorFormat >= 0 && colorFormat < kFormatCount ? uint64_t(kFormatBytes[colorFormat]) : 0;
    if (IsNativeDepth(colorFormat))
        bytes = 0;
    // Widened before multiplying, so large sizes do not overflow int; negative sides count as 0.
    const uint64_t pixels = uint64_t(width > 0 ? width : 0) * uint64_t(height > 0 ? height : 0);
    uint64_t size = pixels * bytes;
    if (dimension == kTexDimCUBE)
        size *= 6;
    else if (dimension == kTexDim3D)
        size *= uint64_t(volumeDepth > 0 ? volumeDepth : 1);
    // Each level has a quarter of the pixels of the one above, and 1/4 + 1/16 + ... approaches
    // 1/3. For 256 by 256 at 4 bytes, 262144 grows by 87381.
    if (mipMap && gGraphicsCaps.hasAutoMipMapGeneration)
        size += size / 3;
    // Depth is counted once, without cube faces, slices or mips. A 64 by 64 cube at 4 bytes of
    // color and 4 of depth gives 98304 + 16384 = 114688.
    const int depth = depthFormat >= 0 && depthFormat < kDepthFormatCount ? kDepthBytes[depthFormat] : 0;
    return size + pixels * uint64_t(depth);
}

RenderTexture* EnsureRenderTextureIsCreated(RenderTexture* texture)
{
    if (texture == nullptr || !RenderTexturesAvailable())
        return nullptr;
    // The result is read back through IsCreated, so a failed creation gives null and callers need
    // no second check.
    texture->Create();
    return texture->IsCreated() ? texture : nullptr;
}

RenderTexture::RenderTexture(MemLabelId label, ObjectCreationMode mode)
    : Texture(label, mode), m_SecondaryTexID(GfxDevice::CreateTextureID())
{
    m_MipMap = false;
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

RenderTexture::~RenderTexture()
{
    // Harmless after MainThreadCleanup: the handles are then null, the registered memory is 0 and
    // erasing an absent pointer does nothing.
    DestroySurfaces();
    AllRenderTextures().erase(this);
    GfxDevice::FreeTextureID(m_SecondaryTexID);
}

void RenderTexture::MainThreadCleanup()
{
    // Release, unlike DestroySurfaces, also detaches the texture from the device if it is the
    // active one.
    Release();
    AllRenderTextures().erase(this);
    m_InList = false;
    ForgetUploadedID(m_SecondaryTexID);
    Super::MainThreadCleanup();
}

void RenderTexture::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // Brings loaded or freshly set values into the range the rest of the class expects. Sizes
    // below 1 become 1, so a pooled request that came out as 0 pixels still gives a valid texture.
    Super::AwakeFromLoad(mode);
    m_Width = m_Width < 2 ? 1 : m_Width;
    m_Height = m_Height < 2 ? 1 : m_Height;
    m_VolumeDepth = m_VolumeDepth < 2 ? 1 : m_VolumeDepth;
    m_AntiAliasing = m_AntiAliasing <= 0 ? 1 : m_AntiAliasing > 8 ? 8 : m_AntiAliasing;
    if (IsDepthRTFormat(m_ColorFormat))
        m_MipMap = false;
    // Comes before the power-of-two test below, which has to see the final height.
    if (m_Dimension == kTexDimCUBE)
        m_Height = m_Width;
    // Repeat wrapping is kept for power-of-two sizes alone; 640 by 480 falls back to clamping.
    if ((!IsPow2(m_Width) || !IsPow2(m_Height)) && m_TextureSettings.m_WrapMode == kTexWrapRepeat)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    if (IsDepthRTFormat(m_ColorFormat))
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    // Half-float formats are sampled without filtering where the device cannot filter them
    // linearly.
    if (IsHalfRTFormat(m_ColorFormat) && !gGraphicsCaps.gles.hasHalfFloatLinearFiltering)
        m_TextureSettings.m_FilterMode = kTexFilterNearest;
    // Being a set, it holds the texture once even if it is awakened again.
    AllRenderTextures().insert(this);
    m_InList = true;
    UpdateTexelSize();
}

size_t RenderTexture::GetRuntimeMemorySize() const
{
    return size_t(EstimateRenderTextureSize(m_Width, m_Height, m_VolumeDepth, m_ColorFormat, m_DepthFormat,
                                            m_Dimension, m_MipMap) *
                  uint64_t(m_AntiAliasing));
}

int RenderTexture::CountMipmaps() const
{
    return m_MipMap ? MipCount(m_Width, m_Height) : 1;
}

void RenderTexture::ApplySettings()
{
    // Called again by Create once m_DepthIsTexture is known, so the anisotropy rule and the second
    // texture name below follow the surfaces really made. Without a device the settings stay in
    // the object until then.
    if (IsDepthRTFormat(m_ColorFormat) || m_DepthIsTexture)
        m_TextureSettings.m_Aniso = 0;
    if (IsGfxDevice())
    {
        m_TextureSettings.Apply(GetGfxDevice(), m_TexID, m_Dimension, m_MipMap, GetDeviceColorSpace());
        if (m_DepthIsTexture)
            m_TextureSettings.Apply(GetGfxDevice(), m_SecondaryTexID, m_Dimension, m_MipMap, GetDeviceColorSpace());
    }
    NotifyMipBiasChanged();
}

void RenderTexture::UpdateTexelSize()
{
    // Also makes the vertical texel size positive again after CorrectVerticalTexelSize has negated
    // it. A side of 0, possible between the setters and AwakeFromLoad, keeps the old values
    // instead of dividing by zero.
    SetUVScale(1.0f, 1.0f);
    if (m_Width != 0 && m_Height != 0)
    {
        m_TexelSizeX = 1.0f / float(m_Width);
        m_TexelSizeY = 1.0f / float(m_Height);
    }
}

// --- Setters ---

void RenderTexture::SetWidth(int width)
{
    // The surfaces were allocated with the old size, so the texture must be released before it can
    // be resized. The other setters guard their fields for the same reason.
    if (IsCreated())
    {
        ErrorStringObject("Can't resize already created RenderTexture", GetInstanceID());
        return;
    }
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int height)
{
    if (IsCreated())
    {
        ErrorStringObject("Can't resize already created RenderTexture", GetInstanceID());
        return;
    }
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetAntiAliasing(int samples)
{
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
    {
        ErrorStringObject("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
        return;
    }
    // Tested before the created check, so setting the current value again on a created texture
    // raises no error.
    if (samples == m_AntiAliasing)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Setting anti-aliasing of already created render texture is not supported!", GetInstanceID());
        return;
    }
    m_AntiAliasing = samples;
}

void RenderTexture::SetDepthFormat(int format)
{
    if (IsCreated())
    {
        ErrorStringObject("Can't change depth format of already created RenderTexture", GetInstanceID());
        return;
    }
    if (format < 0 || format >= kDepthFormatCount)
    {
        ErrorString("Invalid DepthBufferFormat!");
        return;
    }
    m_DepthFormat = format;
}

void RenderTexture::SetColorFormat(int format)
{
    if (IsCreated())
    {
        ErrorStringObject("Can't change color format of already created RenderTexture", GetInstanceID());
        return;
    }
    // The plain default becomes a concrete format at once. The HDR default is stored as it is and
    // resolved in Create.
    if (format == kFormatDefault)
        format = DefaultFormat();
    if (format < 0 || format >= kFormatCount)
    {
        ErrorString("Invalid RenderTextureFormat!");
        return;
    }
    m_ColorFormat = format;
    if (IsDepthRTFormat(format))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDimension(int dimension)
{
    if (dimension == m_Dimension)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Setting dimension of already created render texture is not supported!", GetInstanceID());
        return;
    }
    m_Dimension = dimension;
}

void RenderTexture::SetMipMap(bool mipMap)
{
    if (mipMap == m_MipMap)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Setting mipmap mode of already render texture is not supported!", GetInstanceID());
        return;
    }
    // Depends on the dimension, so SetDimension should come first: a cube on a device without cube
    // mips silently stays without them. Create checks again, since the dimension may change later.
    m_MipMap = mipMap && MipMappedAllowed(m_Dimension);
}

void RenderTexture::SetGenerateMips(bool generate)
{
    if (generate == m_GenerateMips)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Can't change mipmap generation of already created RenderTexture", GetInstanceID());
        return;
    }
    // Manual mip generation is refused while the texture has both mips and a depth buffer; the old
    // setting stays.
    if (!generate && m_MipMap && m_DepthFormat != 0)
    {
        WarningStringObject("Mipmapped RenderTextures with manual mip generation can't have depth buffer",
                            GetInstanceID());
        return;
    }
    m_GenerateMips = generate;
}

void RenderTexture::SetSRGBReadWrite(bool sRGB)
{
    if (IsCreated())
    {
        ErrorStringObject("Can't change sRGB mode of already created RenderTexture", GetInstanceID());
        return;
    }
    // The request is weighed against the color space and format of this moment, so the color
    // format has to be set before. In gamma space the result is false whatever was asked.
    m_SRGB = sRGB && GetActiveColorSpace() == kLinearColorSpace && m_ColorFormat != DefaultHDRFormat();
}

// --- Surfaces ---

bool RenderTexture::Create()
{
    if (!RenderTexturesAvailable())
        return false;
    // Repeated calls are cheap and leave the contents alone. If one of the two surfaces is
    // missing, the remainder is destroyed below and everything is made anew.
    if (m_ColorSurface != nullptr && m_DepthSurface != nullptr)
        return true;
    DestroySurfaces();
    const int id = GetInstanceID();
    if (m_Width < 1 || m_Height < 1)
    {
        ErrorStringObject("RenderTexture.Create failed: width & height must be larger than 0", id);
        return false;
    }
    if (m_Dimension == kTexDimCUBE && (m_Width != m_Height || !IsPow2(m_Width)))
    {
        ErrorStringObject("RenderTexture.Create failed: cube maps must be power of two and width must match height", id);
        return false;
    }
    GfxDevice& device = GetGfxDevice();
    // Sizes that are not powers of two fail here, while the others are halved until the device
    // accepts them. If it stops at 2048, 4096 by 1024 becomes 2048 by 512. The smaller size is
    // stored in the texture, so its owner sees it too.
    if (!device.IsRenderTargetConfigValid(m_Width, m_Height, m_ColorFormat, m_DepthFormat))
    {
        if (!IsPow2(m_Width) || !IsPow2(m_Height))
        {
            ErrorStringObject("RenderTexture.Create failed: requested size is too large.", id);
            return false;
        }
        if (gGraphicsCaps.maxRenderTextureSize < 4)
        {
            ErrorStringObject("RenderTexture.Create failed: maxRenderTextureSize is too small", id);
            return false;
        }
        // Ends at 4 by 4 at the latest, since no side goes below 4. Equal sides shrink equally, so
        // a cube stays square.
        while (!device.IsRenderTargetConfigValid(m_Width, m_Height, m_ColorFormat, m_DepthFormat) &&
               (m_Width > 4 || m_Height > 4))
        {
            m_Width = m_Width / 2 < 4 ? 4 : m_Width / 2;
            m_Height = m_Height / 2 < 4 ? 4 : m_Height / 2;
        }
    }
    // From here on the local colorFormat counts, while the member may still hold the HDR default.
    const int colorFormat = m_ColorFormat == kFormatDefault     ? DefaultFormat()
                            : m_ColorFormat == kFormatDefaultHDR ? DefaultHDRFormat()
                                                                 : m_ColorFormat;
    // The range tests must precede the lookup, which indexes the support table with the format.
    if (colorFormat < 0 || colorFormat >= kFormatCount || !gGraphicsCaps.supportsRenderTextureFormat[colorFormat])
    {
        ErrorStringObject("RenderTexture.Create failed: format unsupported.", id);
        return false;
    }
    // Computed after the shrinking above, from the size that will be allocated.
    const bool pow2 = IsPow2(m_Width) && IsPow2(m_Height);
    if (!pow2 && gGraphicsCaps.npotRT == 0)
    {
        ErrorStringObject("RenderTexture.Create failed: non-power-of-two sizes not supported.", id);
        return false;
    }
    if (m_Dimension == kTexDimCUBE && (!gGraphicsCaps.hasRenderToCubemap || IsDepthRTFormat(colorFormat)))
    {
        ErrorStringObject("RenderTexture.Create failed: cubemap not supported.", id);
        return false;
    }
    if (m_Dimension == kTexDim3D && !(gGraphicsCaps.has3DTexture && gGraphicsCaps.hasRenderTo3D))
    {
        ErrorStringObject("RenderTexture.Create failed: volume texture not supported.", id);
        return false;
    }
    const bool nativeDepth = IsNativeDepth(colorFormat);
    // Such a texture is its depth buffer, so having none would leave nothing to sample. The change
    // is written to the member and stays after Release.
    if (nativeDepth && m_DepthFormat == 0)
    {
        WarningStringObject("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. "
                            "Changing to a 16 bit depth buffer.",
                            id);
        m_DepthFormat = 1;
    }
    // Cubes and volumes get one sample whatever was requested, as do devices without
    // multisampling.
    const int samples = m_Dimension == kTexDim2D && gGraphicsCaps.hasMultiSample ? (m_AntiAliasing < 8 ? m_AntiAliasing : 8) : 1;
    const bool multisampled = samples >= 2;
    // Drops mips where they cannot be made, without an error and without changing m_MipMap.
    const bool mips = m_MipMap && MipMappedAllowed(m_Dimension) && pow2 && !multisampled;

    // Decides which surface backs m_TexID, the name the texture is sampled through: depth for
    // native depth formats, otherwise color. A multisampled color surface that the device does not
    // resolve by itself gets 0, and the single-sample resolve surface takes the name.
    TextureID colorID = 0, depthID = 0, resolveID = 0;
    m_DepthIsTexture = false;
    if (nativeDepth)
        depthID = multisampled ? 0 : m_TexID;
    else
    {
        if (!multisampled || gGraphicsCaps.hasMultiSampleAutoResolve)
            colorID = m_TexID;
        else
            resolveID = m_TexID;
        // A plain 2D texture can expose its depth as a second texture, provided the device samples
        // depth natively and does not want it kept apart.
        if (m_Dimension == kTexDim2D && m_DepthFormat != 0 && !multisampled && gGraphicsCaps.hasNativeDepthTexture &&
            !gGraphicsCaps.keepRenderTextureDepthApart)
        {
            depthID = m_SecondaryTexID;
            m_DepthIsTexture = true;
        }
    }
    uint32_t colorFlags = 0;
    colorFlags |= m_GenerateMips ? 0x80u : 0u;
    colorFlags |= mips ? 0x02u : 0u;
    colorFlags |= m_SRGB ? 0x04u : 0u;
    colorFlags |= m_ColorSurfaceFlag ? 0x10u : 0u;
    colorFlags |= nativeDepth ? 0x40u : 0u;
    m_ColorSurface = device.CreateRenderColorSurface(colorID, m_Width, m_Height, samples, m_VolumeDepth,
                                                     TextureDimension(m_Dimension), colorFormat, colorFlags);
    // Filled from the color surface by ResolveAntiAliasedSurface, hence the single sample.
    if (multisampled && !gGraphicsCaps.hasMultiSampleAutoResolve)
        m_ResolveSurface = device.CreateRenderColorSurface(resolveID, m_Width, m_Height, 1, m_VolumeDepth,
                                                           TextureDimension(m_Dimension), colorFormat,
                                                           colorFlags | 0x200u);
    uint32_t depthFlags = 0;
    depthFlags |= m_SampledDepth ? 0x20u : 0u;
    depthFlags |= colorFormat == kFormatShadowMap ? 0x08u : 0u;
    depthFlags |= depthID == 0 && m_DepthFormat == 0 ? 0x40u : 0u;
    m_DepthSurface = device.CreateRenderDepthSurface(depthID, m_Width, m_Height, samples,
                                                     TextureDimension(m_Dimension), m_DepthFormat, depthFlags);
    // One of the two may have succeeded; DestroySurfaces frees it, so a failed call leaves no
    // half-made texture.
    if (m_ColorSurface == nullptr || m_DepthSurface == nullptr)
    {
        ErrorStringObject("RenderTexture.Create failed", id);
        DestroySurfaces();
        return false;
    }
    // Registered after the last failure exit, so the total counts successful creations alone. The
    // amount is remembered for DestroySurfaces to take back.
    m_RegisteredMemory = int32_t(GetRuntimeMemorySize());
    gTotalMemory += uint64_t(uint32_t(m_RegisteredMemory));
    if (m_DiscardMark)
    {
        device.SetSurfaceFlags(m_ColorSurface, 2, ~3u);
        device.SetSurfaceFlags(m_DepthSurface, 2, ~3u);
    }
    device.SetRenderSurfaceName(m_ColorSurface, GetName());
    device.SetRenderSurfaceName(m_DepthSurface, GetName());
    SetStoredColorSpaceNoDirtyNoApply(m_SRGB ? 1 : 0);
    ApplySettings();
    // The size may have been halved above, which leaves the texel size from the setters out of
    // date.
    UpdateTexelSize();
    return true;
}

void RenderTexture::DestroySurfaces()
{
    // Takes back the amount stored by Create instead of a new estimate, and stops at 0 since the
    // total is unsigned. Done before the device test, so the total is right even when the device
    // is already gone.
    gTotalMemory -= gTotalMemory >= uint64_t(uint32_t(m_RegisteredMemory)) ? uint64_t(uint32_t(m_RegisteredMemory)) : gTotalMemory;
    m_RegisteredMemory = 0;
    if (!IsGfxDevice())
    {
        // With no device left there is nobody to free the surfaces, so the handles are just
        // forgotten.
        m_ColorSurface = m_ResolveSurface = m_DepthSurface = nullptr;
        return;
    }
    GfxDevice& device = GetGfxDevice();
    for (RenderSurfaceHandle* surface : {&m_ColorSurface, &m_ResolveSurface, &m_DepthSurface})
        if (*surface != nullptr)
            device.DestroyRenderSurface(*surface);
    m_ColorSurface = m_ResolveSurface = m_DepthSurface = nullptr;
}

void RenderTexture::Release()
{
    // The device must not keep pointing at a texture whose surfaces are about to go, so it is
    // detached first and the caller told.
    if (IsGfxDevice() && GetGfxDevice().GetActiveRenderTexture() == this)
    {
        ErrorStringObject("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        GetGfxDevice().SetActiveRenderTexture(nullptr);
    }
    DestroySurfaces();
}

void RenderTexture::ReleaseAll()
{
    // Binds the back buffer first; otherwise the active texture would report an error when
    // released below. Release does not alter the set, so the loop stays valid and the textures
    // remain listed.
    if (IsGfxDevice())
        SetActive(nullptr, 0, -1, 0);
    for (RenderTexture* texture : AllRenderTextures())
        texture->Release();
}

uint64_t RenderTexture::GetTotalMemory()
{
    return gTotalMemory;
}

void RenderTexture::DiscardContents()
{
    DiscardContents(true, true);
}

void RenderTexture::DiscardContents(bool color, bool depth)
{
    if (!IsCreated() || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // The resolve surface holds a copy of the color, so both are discarded together.
    if (color && m_ColorSurface != nullptr)
        device.DiscardContents(m_ColorSurface);
    if (color && m_ResolveSurface != nullptr)
        device.DiscardContents(m_ResolveSurface);
    if (depth && m_DepthSurface != nullptr)
        device.DiscardContents(m_DepthSurface);
}

void RenderTextureDiscardContents(RenderTexture* texture, bool color, bool depth)
{
    // Null stands for the back buffer, as it does in SetActive.
    if (texture != nullptr)
    {
        texture->DiscardContents(color, depth);
        return;
    }
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle backColor = device.GetBackBufferColorSurface();
    RenderSurfaceHandle backDepth = device.GetBackBufferDepthSurface();
    if (color && backColor != nullptr)
        device.DiscardContents(backColor);
    if (depth && backDepth != nullptr)
        device.DiscardContents(backDepth);
}

void RenderTexture::ResolveAntiAliasedSurface()
{
    // Does nothing when the texture is not multisampled or the device resolves by itself, as
    // Create makes no resolve surface then.
    if (m_ResolveSurface != nullptr && IsGfxDevice())
        GetGfxDevice().ResolveColorSurface(m_ColorSurface, m_ResolveSurface);
}

void RenderTexture::GrabPixels(int x, int y, int width, int height)
{
    // Comes before the clipping, because Create may shrink the texture and the limits below use
    // its size.
    if (!Create())
        return;
    RenderSurfaceHandle target = m_AntiAliasing > 1 ? m_ResolveSurface : m_ColorSurface;
    if (target == nullptr)
        return;
    // A negative origin is cut off together with its share of the size: x = -10 with width 100
    // becomes x = 0 with width 90. A rectangle wholly on the negative side ends up without size
    // and is dropped below.
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    width = width > m_Width ? m_Width : width;
    height = height > m_Height ? m_Height : height;
    if (width <= 0 || height <= 0)
        return;
    GfxDevice& device = GetGfxDevice();
    device.GrabIntoRenderTexture(target, m_DepthSurface, x, y, width, height);
    device.GetFrameStats().AddGrab();
}

void RenderTexture::CorrectVerticalTexelSize(bool positive)
{
    if (!IsGfxDevice() || GetGfxDevice().UsesOpenGLTextureCoords())
        return;
    // The sign is set from the absolute value and not toggled, so repeated calls with the same
    // argument change nothing.
    const float size = m_TexelSizeY < 0.0f ? -m_TexelSizeY : m_TexelSizeY;
    m_TexelSizeY = positive ? size : -size;
}

// --- Binding ---

void RenderTexture::SetWindowRectSource(WindowRectSource source)
{
    gWindowRect = source;
}

bool RenderTexture::GetWindowRect(RectT<int>& rect)
{
    return gWindowRect != nullptr && gWindowRect(rect, false);
}

RenderTexture* RenderTexture::GetActive()
{
    return IsGfxDevice() ? GetGfxDevice().GetActiveRenderTexture() : nullptr;
}

void RenderTexture::FindAndSetSRGBWrite(const RenderTexture* texture)
{
    if (!IsGfxDevice())
        return;
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    // The back buffer, passed as null, is written as sRGB in linear space; a texture decides by
    // its own mode. In gamma space the conversion is off for both.
    GetGfxDevice().SetSRGBWrite(linear && (texture == nullptr || texture->GetSRGBReadWrite()));
}

bool RenderTexture::SetActive(RenderTexture* texture, int mipLevel, int cubeFace, uint32_t flags)
{
    // If the texture cannot be created, the null handles below select the back buffer. The call
    // still returns true when a device exists, so the result does not prove that the texture was
    // bound.
    RenderTexture* created = EnsureRenderTextureIsCreated(texture);
    RenderSurfaceHandle color = nullptr, depth = nullptr;
    if (created != nullptr)
    {
        color = created->m_ColorSurface;
        depth = created->m_DepthSurface;
        mipLevel = created->m_MipMap ? mipLevel : 0;
    }
    else
        mipLevel = 0;
    return SetActive(1, &color, depth, created, mipLevel, cubeFace, flags);
}

bool RenderTexture::SetActive(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                              RenderTexture* texture, int mipLevel, int cubeFace, uint32_t flags)
{
    if (!IsGfxDevice())
        return false;
    GfxDevice& device = GetGfxDevice();
    // Without render-to-texture support the request is redirected to the back buffer instead of
    // failing.
    if (!gGraphicsCaps.hasRenderToTexture)
    {
        count = 1;
        texture = nullptr;
        colors = nullptr;
        depth = nullptr;
    }
    count = count < 1 ? 1 : count > 8 ? 8 : count;
    GfxRenderTargetSetup setup;
    setup.colorCount = count;
    for (int i = 0; i < count; ++i)
    {
        // A missing entry falls back to the back buffer's color surface, as missing depth does
        // further down.
        RenderSurfaceHandle surface = colors != nullptr && colors[i] != nullptr ? colors[i] : device.GetBackBufferColorSurface();
        setup.color[i] = surface;
        if (surface != nullptr)
        {
            setup.colorLoadAction[i] = (flags & 4u) != 0 ? 2 : surface->loadAction;
            setup.colorStoreAction[i] = surface->storeAction;
            // The actions hold for one binding: they are copied into the setup and then reset, so
            // the next binding starts from 0.
            surface->loadAction = surface->storeAction = 0;
        }
    }
    RenderSurfaceHandle depthSurface = depth != nullptr ? depth : device.GetBackBufferDepthSurface();
    setup.depth = depthSurface;
    if (depthSurface != nullptr)
    {
        setup.depthLoadAction = (flags & 8u) != 0 ? 2 : depthSurface->loadAction;
        setup.depthStoreAction = depthSurface->storeAction;
        depthSurface->loadAction = depthSurface->storeAction = 0;
    }
    setup.cubemapFace = cubeFace;
    int maxLevel = 0;
    // Limits the level to the mip chain of the first color surface: 256 by 256 has levels 0 to 8,
    // so a request for 12 becomes 8. Without a texture the limit is 0.
    if (texture != nullptr && setup.color[0] != nullptr)
        maxLevel = MipCount(setup.color[0]->width, setup.color[0]->height) - 1;
    setup.mipLevel = mipLevel < 0 ? 0 : mipLevel > maxLevel ? maxLevel : mipLevel;
    // Translates the caller's bits into the device's: 2 becomes 8, 4 becomes 1 and 8 becomes 2, so
    // flags of 6 give 9. The resulting bit 8 makes SetActiveFinal resolve even when the color
    // surface stays the same.
    setup.flags = ((flags & 2u) != 0 ? 8u : 0u) | ((flags & 4u) != 0 ? 1u : 0u) | ((flags & 8u) != 0 ? 2u : 0u);
    SetActiveFinal(texture, setup, flags);
    return true;
}

void RenderTexture::SetActiveFinal(RenderTexture* texture, const GfxRenderTargetSetup& setup, uint32_t flags)
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture* previous = device.GetActiveRenderTexture();
    // Resolving has to happen before the targets change, and previous must be read before
    // SetActiveRenderTexture replaces it. Binding the same color surface again skips the resolve,
    // as drawing into it goes on.
    if ((setup.color[0] != device.GetActiveRenderColorSurface(0) || (setup.flags & 8u) != 0) && previous != nullptr &&
        previous->m_AntiAliasing >= 2)
        previous->ResolveAntiAliasedSurface();
    device.SetRenderTargets(setup);
    device.SetActiveRenderTexture(texture);
    // Bit 1 keeps the current viewport. Otherwise a texture gets the size of the bound level, 256
    // by 128 at level 2 giving 64 by 32, and the back buffer gets the window rectangle. If no
    // window rectangle is available, the viewport stays as it was.
    if ((flags & 1u) == 0)
    {
        if (texture == nullptr)
        {
            RectT<int> window;
            if (gWindowRect != nullptr && gWindowRect(window, true))
                device.SetViewport(window);
        }
        else if (setup.color[0] != nullptr)
            device.SetViewport(RectT<int>(0, 0, setup.color[0]->width >> setup.mipLevel,
                                          setup.color[0]->height >> setup.mipLevel));
    }
    // OpenGL ES stores render textures bottom row first, as it samples them:
    // they are drawn upright there and the projection stays.
    const bool upright = device.UsesOpenGLTextureCoords();
    device.SetInvertProjectionMatrix(texture != nullptr && texture->m_FlipProjection && !upright);
}

template <class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    // Fields are passed in a fixed order, which data read in sequence depends on, so reordering
    // them breaks what was already written. The dimension and volume depth are not passed here.
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_GenerateMips, "m_GenerateMips");
    transfer.Transfer(m_SRGB, "m_SRGB");
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    // Decided at compile time, so writing carries none of these checks. Sizes and sample count are
    // not tested here; AwakeFromLoad brings them into range.
    if constexpr (TransferFunction::kIsReading)
    {
        // Read values skip the setters' checks: formats outside the tables
        // would index them out of range, so they keep the defaults.
        if (m_ColorFormat < 0 || m_ColorFormat >= kFormatCount)
        {
            ErrorString("Invalid RenderTextureFormat!");
            m_ColorFormat = 0;
        }
        if (m_DepthFormat < 0 || m_DepthFormat >= kDepthFormatCount)
        {
            ErrorString("Invalid DepthBufferFormat!");
            m_DepthFormat = 2;
        }
    }
}
const ObjectTransferRedirects<RenderTexture> RenderTexture::kTransferRedirects;

void RegisterClass_RenderTexture()
{
    RegisterInitializeClassCallback(ClassID_RenderTexture, &RenderTexture::RegisterClass, nullptr, nullptr, nullptr);
}
