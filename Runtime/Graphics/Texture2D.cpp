/*
 * Keeps a 2D texture's pixels in a shared, reference-counted store and copies them to the device
 * under one or two identifiers. InitTexture or a reading Transfer makes the store, pixel writers
 * first make it unshared, and UploadTexture sends a version in a size the device takes plus, when
 * the sizes differ, a padded one under the unscaled identifier. A non-readable texture drops its
 * store after the upload and goes back to its file for a later one. Textures awoken on the loading
 * thread wait in a locked queue until IntegrateLoadedImmediately uploads them.
 */
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/RenderTexture.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/SparseTexture.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/PixelAccess.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TextureSizing.h"
#include "Runtime/Serialize/Persistent/PersistentManager.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// InitTexture and the reading Transfer both test against this before they work out any byte size.
constexpr int kMaxTextureSide = 16384;


// Textures the loading thread queued for upload; the lock order is this lock
// alone (the uploads under it take no other engine lock).
Mutex gPendingMutex;
// These pointers own nothing, so a texture has to take itself out before it goes away.
std::vector<Texture2D*> gPending;
bool gLastIntegrationHeldLock = false;
// A batch of more than this many bytes keeps the loading thread waiting until it is uploaded.
constexpr int64_t kIntegrateUnderLockBytes = 524288;

// The format must have exactly one integer conversion; text beyond 255 characters is cut off.
std::string Formatted(const char* format, int value)
{
    char text[256];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}
}

// The second identifier is for the padded copy and is reserved even if that copy is never
// uploaded.
Texture2D::Texture2D(MemLabelId label, ObjectCreationMode mode)
    : Texture(label, mode), m_UnscaledTexID(GfxDevice::CreateTextureID())
{
}

// Only the store is released here. Device textures, identifiers and the queue entry are given up
// earlier, in MainThreadCleanup.
Texture2D::~Texture2D()
{
    ReleaseTextureData();
}

void Texture2D::Reset()
{
    Super::Reset();
    m_TextureSettings.Reset();
}

// Gives up this texture's reference; another holder keeps the store alive. The pointer is cleared,
// so a second call does nothing.
void Texture2D::ReleaseTextureData()
{
    if (m_TexData != nullptr)
        m_TexData->Release(kMemTexture);
    m_TexData = nullptr;
}

void Texture2D::SetDataSize(int width, int height)
{
    m_DataWidth = width;
    m_DataHeight = height;
    // The format comes from the store and the sizes below also depend on m_MipMap, so callers set
    // both before this call. Without a store the format counts as ARGB32.
    const int format = GetDataFormat();
    const bool compressedNeedsPOT = gGraphicsCaps.padCompressedTextures;
    m_GLWidth = GetNextAllowedTextureSize(width, m_MipMap, format, gGraphicsCaps.npot, compressedNeedsPOT);
    m_GLHeight = GetNextAllowedTextureSize(height, m_MipMap, format, gGraphicsCaps.npot, compressedNeedsPOT);
    // One texel's share of the device texture: a width of 256 gives 0.00390625. A zero size gives
    // 1 instead of a division by zero.
    m_TexelSizeX = m_GLWidth > 0 ? 1.0f / static_cast<float>(m_GLWidth) : 1.0f;
    m_TexelSizeY = m_GLHeight > 0 ? 1.0f / static_cast<float>(m_GLHeight) : 1.0f;
    // A power of two has a single bit set: 64 x 256 passes, while 96 is 64 + 32 and fails.
    m_PowerOfTwo =
        width > 0 && height > 0 && std::has_single_bit(unsigned(width)) && std::has_single_bit(unsigned(height));
    // This overwrites the stored wrap mode, not just what the device is told.
    if (!m_PowerOfTwo && !m_MipMap && gGraphicsCaps.npot == kNPOTRestricted)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

void Texture2D::DeleteDeviceTextures()
{
    if (IsGfxDevice())
    {
        if (m_TextureUploaded)
            GetGfxDevice().DeleteTexture(m_TexID);
        if (m_UnscaledTextureUploaded)
            GetGfxDevice().DeleteTexture(m_UnscaledTexID);
    }
    // The flags are cleared even without a device, so the next upload counts as a first one. The
    // identifiers stay reserved.
    m_TextureUploaded = false;
    m_UnscaledTextureUploaded = false;
}

void Texture2D::MainThreadCleanup()
{
    // The device textures go while their identifiers are still valid. The base class comes last
    // because it frees and zeroes m_TexID.
    DeleteDeviceTextures();
    ForgetUploadedID(m_UnscaledTexID);
    GfxDevice::FreeTextureID(m_UnscaledTexID);
    m_UnscaledTexID = 0;
    LeavePendingIntegration();
    Super::MainThreadCleanup();
}

void Texture2D::LeavePendingIntegration()
{
    Mutex::AutoLock lock(gPendingMutex);
    // Entries are set to null rather than erased, and the search does not stop at the first match
    // because a texture awoken twice is queued twice.
    for (Texture2D*& pending : gPending)
        if (pending == this)
            pending = nullptr;
}

void Texture2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    const int bits = static_cast<int>(mode);
    if ((bits & 0x20) != 0 || m_TexData == nullptr || !IsGfxDevice())
        return;
    // Bit 0x20 skips the upload in any state, but bit 0x02 only when the texture is already on the
    // device.
    if ((bits & 0x02) != 0 && m_TextureUploaded)
        return;
    UploadTexture(false);
}

void Texture2D::AwakeFromLoadThreaded()
{
    Super::AwakeFromLoadThreaded();
    {
        Mutex::AutoLock lock(gPendingMutex);
        gPending.push_back(this);
    }
    // A pause after the hand-over leaves the main thread room to take the
    // texture before the loader queues the next.
    Thread::Sleep(0.001);
}

void Texture2D::IntegrateLoadedImmediately()
{
    // Locked by hand because the unlock comes at one of two places, depending on the size of the
    // batch.
    gPendingMutex.Lock();
    std::vector<Texture2D*> batch;
    // The swap empties the queue, so whatever the loader adds later belongs to the next batch.
    batch.swap(gPending);
    int64_t bytes = 0;
    for (Texture2D* t : batch)
        if (t != nullptr && t->m_TexData != nullptr)
            bytes += t->m_TexData->GetImageSize();
    // One 512 x 512 image at 4 bytes a pixel has 1048576 bytes and keeps the lock; a 256 x 256 one
    // has 262144 and lets it go. Exactly 524288 bytes does not hold it.
    const bool hold = bytes > kIntegrateUnderLockBytes;
    gLastIntegrationHeldLock = hold;
    if (!hold)
        gPendingMutex.Unlock();
    // The store is tested again because an upload can drop it: a non-readable texture queued twice
    // has none left at its second entry.
    for (Texture2D* t : batch)
        if (t != nullptr && t->m_TexData != nullptr && IsGfxDevice())
            t->UploadTexture(false);
    if (hold)
        gPendingMutex.Unlock();
}

bool Texture2D::LastIntegrationHeldLock()
{
    return gLastIntegrationHeldLock;
}

TextureID Texture2D::GetUnscaledTextureID() const
{
    // The second identifier has content only when the padded copy was uploaded; otherwise the main
    // one serves for both.
    return m_UnscaledTextureUploaded ? m_UnscaledTexID : m_TexID;
}

bool Texture2D::IsNPOTAllowed() const
{
    return IsNPOTTextureAllowed(m_MipMap, gGraphicsCaps.npot, GetDataFormat(), gGraphicsCaps.padCompressedTextures);
}

// Replaces the base version so that the padded copy samples with the same settings as the main
// one.
void Texture2D::ApplySettings()
{
    if (IsGfxDevice())
    {
        m_TextureSettings.Apply(GetGfxDevice(), m_TexID, GetDimension(), HasMipMap(), GetDeviceColorSpace());
        if (m_UnscaledTextureUploaded)
            m_TextureSettings.Apply(GetGfxDevice(), m_UnscaledTexID, GetDimension(), HasMipMap(),
                                    GetDeviceColorSpace());
    }
    NotifyMipBiasChanged();
}

void Texture2D::UnloadFromGfxDevice(bool force)
{
    // Apply marks a texture this way when it gives up its pixels, and the device copy may then be
    // the last one. Only a forced unload deletes it.
    if (m_IsUnreloadable && !force)
        return;
    DeleteDeviceTextures();
}

void Texture2D::UploadToGfxDevice()
{
    if (m_IsUnreloadable)
        return;
    if (m_TexData != nullptr)
    {
        UploadTexture(true);
        return;
    }
    // A readable texture without a store still goes to UploadTexture, which reports the missing
    // data.
    if (m_IsReadable)
    {
        UploadTexture(true);
        return;
    }
    // A non-readable texture dropped its pixels at its upload: its file has
    // them. The file's sampler settings give way to the current ones.
    PersistentManager* persistent = GetPersistentManagerPtr();
    if (persistent == nullptr)
        return;
    const TextureSettings settings = m_TextureSettings;
    if (persistent->ReloadFromDisk(this))
    {
        m_TextureSettings = settings;
        ApplySettings();
    }
}

// On success each output carries a reference of its own that the caller has to release, even where
// it is this texture's own store. On refusal both stay null.
void Texture2D::CreateScaledAndPaddedData(SharedTextureData*& scaled, SharedTextureData*& padded)
{
    scaled = padded = nullptr;
    if (m_TextureDimension == 1)
        m_TextureDimension = 2;
    const int format = GetDataFormat();
    const int multiple = GetTextureSizeAllowedMultiple(format);
    // A resize is needed when a side is no multiple of what the format asks for, or when the size
    // is no power of two and the device does not take that. With a multiple of 4, a width of 10
    // leaves 2 and needs one.
    const bool needed = m_DataWidth % multiple != 0 || m_DataHeight % multiple != 0 ||
                        (!m_PowerOfTwo && !IsNPOTAllowed());
    if (!needed)
    {
        // Retained once for each output, so the caller can release both without touching this
        // texture's own reference.
        m_TexData->Retain();
        m_TexData->Retain();
        scaled = padded = m_TexData;
        m_TexelSizeX = m_DataWidth > 0 ? 1.0f / static_cast<float>(m_DataWidth) : 1.0f;
        m_TexelSizeY = m_DataHeight > 0 ? 1.0f / static_cast<float>(m_DataHeight) : 1.0f;
        return;
    }
    // The scaled copy of a compressed texture is made as RGBA32, while the padded copy keeps the
    // format. Their sizes therefore differ and are worked out separately.
    const int scaledFormat = IsAnyCompressedTextureFormat(format) ? kTexFormatRGBA32 : format;
    const int images = m_TexData->GetImageCount();
    auto sizeOf = [&](int f) {
        return m_MipMap ? CalculateImageMipMapSize(m_GLWidth, m_GLHeight, f) : CalculateImageSize(m_GLWidth, m_GLHeight, f);
    };
    const int64_t scaledSize = sizeOf(scaledFormat);
    const int64_t paddedSize = sizeOf(format);
    // Both sizes are narrowed to int further down, so the larger one, over all images, has to fit
    // 31 bits. One 16384 x 16384 image at 4 bytes a pixel has 1073741824 bytes and fits, two of
    // them do not.
    if ((scaledSize > paddedSize ? scaledSize : paddedSize) * images + 16 > 0x7FFFFFFF)
    {
        ErrorStringObject("Texture is too large to be resized for the graphics device", GetInstanceID());
        return;
    }
    // In usage mode 6 no scaled store is made; the padded one takes its place after the loop.
    if (m_UsageMode != 6)
        scaled = SharedTextureData::Create(kMemTexture, m_GLWidth, m_GLHeight, scaledFormat,
                                           static_cast<int>(scaledSize), images, m_MipMap, true);
    padded = SharedTextureData::Create(kMemTexture, m_GLWidth, m_GLHeight, format, static_cast<int>(paddedSize),
                                       images, m_MipMap, true);
    // Counted from the device size, which is the size of the new stores, so each of their levels
    // gets filled.
    const int levels = CountMipmaps();
    for (int image = 0; image < images; ++image)
        for (int mip = 0; mip < levels; ++mip)
        {
            if (scaled != nullptr)
                m_TexData->ExtractMipLevel(*scaled, image, mip, false, true);
            m_TexData->ExtractMipLevel(*padded, image, mip, true, false);
        }
    if (m_UsageMode == 6)
    {
        // The enlarged copy becomes the main upload and the original store takes the other output,
        // with a reference of its own to match the caller's release.
        scaled = padded;
        m_TexData->Retain();
        padded = m_TexData;
    }
}

// With forceNew the device texture is made anew even if one exists. A non-readable texture has
// given up its store when this returns, so callers must not count on m_TexData afterwards.
void Texture2D::UploadTexture(bool forceNew)
{
    if (m_TexData == nullptr)
    {
        ErrorStringObject("No texture data available to upload", GetInstanceID());
        return;
    }
    if (m_TexData->GetWidth() == 0 || m_TexData->GetHeight() == 0 || !IsGfxDevice())
        return;
    SharedTextureData* scaled = nullptr;
    SharedTextureData* padded = nullptr;
    CreateScaledAndPaddedData(scaled, padded);
    // A failed resize can leave one output set, so each is released on its own.
    if (scaled == nullptr || padded == nullptr)
    {
        if (scaled != nullptr)
            scaled->Release(kMemTexture);
        if (padded != nullptr)
            padded->Release(kMemTexture);
        return;
    }
    // In this mode the size can come from the enlarged copy, so the device size and texel size are
    // taken from what is really uploaded.
    if (m_UsageMode == 6)
    {
        m_GLWidth = scaled->GetWidth();
        m_GLHeight = scaled->GetHeight();
        m_TexelSizeX = 1.0f / static_cast<float>(m_GLWidth);
        m_TexelSizeY = 1.0f / static_cast<float>(m_GLHeight);
    }
    GfxDevice& device = GetGfxDevice();
    const int colorSpace = GetDeviceColorSpace();
    // Bit 0x02 is added for a first or forced upload; a plain update of an existing texture goes
    // without it.
    uint32_t flags = (forceNew || !m_TextureUploaded) ? 0x03u : 0x01u;
    if (m_CreationFlags & kDeviceUploadFlag)
        flags |= 0x04u;
    if (m_IsReadable)
        flags |= 0x10u;
    const int levels = scaled->CountDataMipmaps();
    UploadTexture2DData(m_TexID, scaled->GetData(), scaled->GetImageSize(), scaled->GetWidth(), scaled->GetHeight(),
                        levels, scaled->GetFormat(), flags, m_UsageMode, colorSpace, GetMasterTextureLimit());
    // Makes FindTextureByID lead back to this texture.
    RecordUploadedID(m_TexID, this);
    m_TextureSettings.Apply(device, m_TexID, GetDimension(), scaled->HasMipMaps(), colorSpace);
    m_TextureUploaded = true;
    // This reference goes back through the device, which was given the store's pixels; a padded
    // store that is not uploaded is released directly below.
    device.ReleaseSharedTextureData(scaled);

    // With equal sizes the main upload already shows the pixels at their own size, so a second
    // device texture would add nothing.
    const bool sameSize = m_TexData->GetWidth() == m_GLWidth && m_TexData->GetHeight() == m_GLHeight;
    if (sameSize || m_UsageMode == 6)
        padded->Release(kMemTexture);
    else
    {
        // Tracked apart from the main texture, since the padded copy may be uploaded for the first
        // time when the main one already exists.
        uint32_t unscaledFlags = (forceNew || !m_UnscaledTextureUploaded) ? 0x03u : 0x01u;
        if (m_CreationFlags & kDeviceUploadFlag)
            unscaledFlags |= 0x04u;
        const int paddedLevels = padded->CountDataMipmaps();
        UploadTexture2DData(m_UnscaledTexID, padded->GetData(), padded->GetImageSize(), padded->GetWidth(),
                            padded->GetHeight(), paddedLevels, padded->GetFormat(), unscaledFlags, m_UsageMode,
                            colorSpace, GetMasterTextureLimit());
        RecordUploadedID(m_UnscaledTexID, this);
        m_TextureSettings.Apply(device, m_UnscaledTexID, GetDimension(), padded->HasMipMaps(), colorSpace);
        device.ReleaseSharedTextureData(padded);
        m_UnscaledTextureUploaded = true;
    }
    device.SetTextureName(m_TexID, GetName());
    // From here the pixels are on the device only; a later reload goes back to the file.
    if (!m_IsReadable)
        ReleaseTextureData();
}

void Texture2D::UpdateImageData()
{
    // The levels are rebuilt first, both so that the device gets the new ones and because the
    // upload may drop the store.
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::UpdateImageDataDontTouchMipmap()
{
    UploadTexture(false);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    if (makeNoLongerReadable)
    {
        // Set before the upload, which looks at m_IsReadable to decide whether the store is
        // dropped.
        m_IsReadable = false;
        m_IsUnreloadable = true;
    }
    if (m_TexData == nullptr)
    {
        // The store went with an earlier upload of a non-readable texture.
        CheckHasPixelData();
        return;
    }
    // RebuildMipMap refuses compressed formats with an error, so those go up with the levels they
    // have.
    if (IsAnyCompressedTextureFormat(GetDataFormat()) || !updateMipmaps)
        UpdateImageDataDontTouchMipmap();
    else
        UpdateImageData();
}

// Reads from the active render texture or the back buffer into level 0 of the store. Nothing is
// uploaded here; the device sees the pixels after the next Apply.
bool Texture2D::ReadPixels(int image, int left, int bottom, int width, int height, int destX, int destY, bool flip,
                           bool rebuildMips)
{
    // Only the corner has to lie inside the texture; a rectangle reaching past the far edges is
    // cut down later.
    if (destX < 0 || destY < 0 || destX >= m_DataWidth || destY >= m_DataHeight)
    {
        ErrorStringObject("Trying to read pixels out of bounds", GetInstanceID());
        return false;
    }
    if (width < 0 || height < 0)
    {
        ErrorStringObject("Negative read pixels rectangle width|height", GetInstanceID());
        return false;
    }
    if (!IsGfxDevice())
        return false;
    GfxDevice& device = GetGfxDevice();
    const bool backBuffer = device.GetActiveRenderTexture() == nullptr;
    if (backBuffer && !device.IsInsideFrame())
        WarningStringObject("ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame.",
                            GetInstanceID());
    // Without a store the image count is 0, so every index is refused here.
    if (image < 0 || image >= GetImageCount())
    {
        ErrorStringObject(Formatted("ReadPixels called on undefined image %d (valid values are 0 - ", image) +
                              std::to_string(GetImageCount() - 1),
                          GetInstanceID());
        return false;
    }
    if (m_TexData != nullptr)
    {
        const int format = GetDataFormat();
        const GfxDeviceRenderer renderer = device.GetRenderer();
        const bool alphaAllowed = renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x ||
                                  renderer == kGfxRendererMetal;
        if (!(format == kTexFormatRGB24 || format == kTexFormatARGB32 || format == kTexFormatARGBFloat ||
              format == kTexFormatRGBAHalf || format == kTexFormatRGBAFloat ||
              (format == kTexFormatAlpha8 && alphaAllowed)))
        {
            ErrorStringObject("Unsupported texture format for ReadPixels - needs to be ARGB32, RGB24, RGBAFloat or RGBAHalf",
                              GetInstanceID());
            return false;
        }
    }
    ImageReference level;
    if (!GetWriteImageReference(level, image, 0))
    {
        ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return false;
    }
    // The back buffer is read in the render manager's window.
    RectT<int> window;
    // This comes before the cuts at zero below, as the window's offset can move a start back into
    // range.
    if (backBuffer && RenderTexture::GetWindowRect(window))
    {
        left += window.x;
        bottom += window.y;
    }
    // The part below zero is cut off: a start of -10 with a height of 50 becomes 0 with a height
    // of 40.
    if (bottom < 0)
    {
        height += bottom;
        bottom = 0;
    }
    if (left < 0)
    {
        width += left;
        left = 0;
    }
    // With a texture 100 wide and destX 90, a width of 20 is cut to 10.
    if (width > m_DataWidth - destX)
        width = m_DataWidth - destX;
    if (height > m_DataHeight - destY)
        height = m_DataHeight - destY;
    // Nothing left to read counts as success, and the lower levels stay as they were.
    if (width <= 0 || height <= 0)
        return true;
    device.ReadbackImage(level, left, bottom, width, height, destX, destY);
    if (flip)
    {
        // Only the rectangle just written is turned over; the rest of the level keeps its rows.
        ImageReference written = level.ClipImage(destX, destY, width, height);
        written.FlipImageY();
    }
    if (rebuildMips && m_MipMap)
        RebuildMipMap();
    return true;
}

int Texture2D::CountMipmaps() const
{
    // Counted from the device size, whereas CountDataMipmaps goes by the pixels' own size. A side
    // of 100 halves as 100, 50, 25, 12, 6, 3, 1 and has 7 levels; one enlarged to 128 has 8.
    return m_MipMap ? CalculateMipMapCount3D(m_GLWidth, m_GLHeight, 1) : 1;
}

int Texture2D::CountDataMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount3D(m_DataWidth, m_DataHeight, 1) : 1;
}

int Texture2D::GetImageCount() const
{
    return m_TexData != nullptr ? m_TexData->GetImageCount() : 0;
}

int Texture2D::GetDataFormat() const
{
    // The format is not remembered apart from the store, so a texture that dropped its pixels
    // reports ARGB32.
    return m_TexData != nullptr ? m_TexData->GetFormat() : kTexFormatARGB32;
}

// The size and format checks come before anything is released, so a refused call leaves the old
// store and device textures in place.
bool Texture2D::InitTexture(int width, int height, int format, int flags, int imageCount, intptr_t nativeTexture)
{
    if (width < 0 || width > kMaxTextureSide || height < 0 || height > kMaxTextureSide)
    {
        ErrorStringObject("Texture has out of range width / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorStringObject("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    const int64_t imageSize = (flags & kMipmapMask) ? CalculateImageMipMapSize(width, height, format)
                                                    : CalculateImageSize(width, height, format);
    // The store's sizes are 32-bit (and its array's capacity 31-bit).
    const int64_t total = imageSize * (imageCount > 0 ? imageCount : 0);
    // Worked out in 64 bits so that the sizes cannot wrap before the test. A 16384 x 16384 image
    // at 16 bytes a pixel has 4294967296 bytes, past 2147483647, and is refused without a message.
    if (imageCount < 0 || imageSize > 0x7FFFFFFF || total > 0x7FFFFFFF ||
        total + GetBytesForOnePixel(format) > 0x7FFFFFFF)
        return false;
    // The given texture is registered under this object's main identifier, and no store is made
    // for it.
    if (nativeTexture != 0)
    {
        if (IsGfxDevice())
            GetGfxDevice().RegisterNativeTexture(m_TexID, nativeTexture);
        flags |= kNoCPUData;
    }
    ReleaseTextureData();
    if (!(flags & kKeepDeviceTextures))
        DeleteDeviceTextures();
    // The pixels a load queued for upload are gone with the old store: a
    // texture read from a file, awoken (and uploaded) and then made anew, as
    // a font makes its atlas, must not get them back over what it holds now.
    LeavePendingIntegration();
    if (!(flags & kNoCPUData))
        m_TexData = SharedTextureData::Create(kMemTexture, width, height, format, static_cast<int>(imageSize),
                                              imageCount, (flags & kMipmapMask) != 0, !(flags & kNoInitialize));
    m_CreationFlags = flags;
    m_TextureDimension = 2;
    // Has to be set before SetDataSize, which uses it to pick the device size.
    m_MipMap = (flags & kMipmapMask) != 0;
    SetDataSize(width, height);
    return true;
}

bool Texture2D::ResizeWithFormat(int width, int height, int format, int flags)
{
    if (!m_IsReadable)
    {
        ErrorStringObject("Texture is not readable.", GetInstanceID());
        return false;
    }
    if (IsAnyCompressedTextureFormat(format))
    {
        ErrorStringObject("Can't resize to a compressed texture format", GetInstanceID());
        return false;
    }
    // The result has a single image whatever the texture held before, and the old pixels are not
    // carried over.
    return InitTexture(width, height, format, flags, 1);
}

// Copy on write: a store that others also hold is cloned, and the shared one loses this reference.
// Pixel pointers taken earlier still lead into the old store, so take them after this call.
void Texture2D::UnshareTextureData()
{
    if (m_TexData == nullptr || m_TexData->GetRefCount() <= 1)
        return;
    SharedTextureData* copy = m_TexData->Clone(kMemTexture);
    m_TexData->Release(kMemTexture);
    m_TexData = copy;
}

bool Texture2D::CheckHasPixelData() const
{
    if (m_TexData != nullptr)
        return true;
    char text[512];
    // Tells a readable texture that was never filled from one whose pixels were dropped after the
    // upload. A long name is cut so that the message fits the buffer.
    if (m_IsReadable)
        std::snprintf(text, sizeof(text), "Texture '%s' has no data", GetName());
    else
        std::snprintf(text, sizeof(text),
                      "Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can "
                      "make the texture readable in the Texture Import Settings.",
                      GetName());
    ErrorStringObject(text, GetInstanceID());
    return false;
}

bool Texture2D::GetWriteImageReference(ImageReference& out, int image, int mip)
{
    if (m_TexData == nullptr)
        return false;
    // Done before the reference is taken, so that writing through it cannot change another
    // holder's pixels.
    UnshareTextureData();
    return m_TexData->GetImageReference(out, image, mip);
}

uint8_t* Texture2D::GetWritableImageData(int image)
{
    if (m_TexData == nullptr || image < 0 || image >= m_TexData->GetImageCount())
        return nullptr;
    // The returned pointer leads into the store and is good only until the store is replaced or
    // released.
    UnshareTextureData();
    return m_TexData->GetData() + m_TexData->GetLevelOffset(image, 0);
}

bool Texture2D::ExtractImage(ImageReference& destination, int image) const
{
    if (m_TexData == nullptr)
    {
        ErrorStringObject("Texture is not accessible.", GetInstanceID());
        return false;
    }
    return m_TexData->ExtractImage(destination, true, image);
}

bool Texture2D::CheckMip(int mip) const
{
    // Both counts are tested because they differ when the device size was enlarged, and a level
    // has to exist in the pixels as well.
    if (mip >= 0 && mip < CountMipmaps() && mip < CountDataMipmaps())
        return true;
    ErrorStringObject("Invalid mip level", GetInstanceID());
    return false;
}

void Texture2D::SetPixel(int image, int x, int y, const ColorRGBAf& color)
{
    if (!CheckHasPixelData())
        return;
    if (image < 0 || image >= GetImageCount())
    {
        ErrorStringObject(Formatted("SetPixel called on an undefined image (valid values are 0 - %d", GetImageCount() - 1),
                          GetInstanceID());
        return;
    }
    ImageReference level;
    // This can also fail while there is a store, so the format decides which message is logged.
    if (!GetWriteImageReference(level, image, 0))
    {
        if (IsAnyCompressedTextureFormat(GetDataFormat()))
            ErrorStringObject(kUnsupportedSetPixelOpFormatMessage, GetInstanceID());
        else
            ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return;
    }
    // Only the store changes; the device follows with the next Apply.
    SetImagePixel(level, x, y, m_TextureSettings.m_WrapMode, color);
}

// Failures before the sampling give opaque white. A missing store does so silently, a wrong image
// index with an error.
ColorRGBAf Texture2D::GetPixelBilinear(int image, float u, float v) const
{
    if (m_TexData == nullptr)
        return ColorRGBAf(1, 1, 1, 1);
    if (image < 0 || image >= GetImageCount())
    {
        ErrorStringObject(
            Formatted("GetPixelBilinear called on an undefined image (valid values are 0 - %d", GetImageCount() - 1),
            GetInstanceID());
        return ColorRGBAf(1, 1, 1, 1);
    }
    const uint8_t* level = m_TexData->GetLevelData(image, 0);
    if (level == nullptr)
        return ColorRGBAf(1, 1, 1, 1);
    return GetImagePixelBilinear(level, m_DataWidth, m_DataHeight, GetDataFormat(), m_TextureSettings.m_WrapMode, u,
                                 v);
}

bool Texture2D::SetPixels(int x, int y, int width, int height, int pixelCount, const ColorRGBAf* colors, int mip,
                          int image)
{
    // An empty rectangle succeeds before any other check, even on a texture without pixels.
    if (width == 0 || height == 0)
        return true;
    if (!CheckHasPixelData() || !CheckMip(mip))
        return false;
    if (image < 0 || image >= GetImageCount())
    {
        ErrorStringObject(Formatted("SetPixels called on an undefined image (valid values are 0 - %d", GetImageCount() - 1),
                          GetInstanceID());
        return false;
    }
    // Has to come before the level pointer is taken, which would otherwise lead into the shared
    // store.
    UnshareTextureData();
    const uint8_t* level = m_TexData->GetLevelData(image, mip);
    if (level == nullptr)
        return false;
    return SetImagePixelBlock(const_cast<uint8_t*>(level), m_TexData->GetLevelWidth(mip), m_TexData->GetLevelHeight(mip),
                              GetDataFormat(), x, y, width, height, pixelCount, colors);
}

bool Texture2D::GetPixels(int x, int y, int width, int height, int mip, ColorRGBA32* colors, int image) const
{
    if (width == 0 || height == 0)
        return true;
    if (!CheckHasPixelData() || !CheckMip(mip))
        return false;
    if (image < 0 || image >= GetImageCount())
    {
        ErrorStringObject(Formatted("GetPixels called on an undefined image (valid values are 0 - %d", GetImageCount() - 1),
                          GetInstanceID());
        return false;
    }
    // Reading leaves a shared store shared, so no copy is made here.
    const uint8_t* level = m_TexData->GetLevelData(image, mip);
    if (level == nullptr)
        return false;
    return GetImagePixelBlock(level, m_TexData->GetLevelWidth(mip), m_TexData->GetLevelHeight(mip), GetDataFormat(), x,
                              y, width, height, colors);
}

// The capacity counts pixels, not bytes. A missing store or a wrong level returns false without a
// message.
bool Texture2D::GetPixels32(int mip, ColorRGBA32* colors, int capacity) const
{
    if (m_TexData == nullptr || mip < 0 || mip >= CountDataMipmaps())
        return false;
    const int format = GetDataFormat();
    const int w = m_TexData->GetLevelWidth(mip);
    const int h = m_TexData->GetLevelHeight(mip);
    const uint8_t* level = m_TexData->GetLevelData(0, mip);
    if (level == nullptr)
        return false;
    if (static_cast<int64_t>(capacity) < static_cast<int64_t>(w) * h)
    {
        ErrorString(Formatted("GetPixels32 failed: insufficent pixel buffer size (%d), must be at least ", capacity) +
                    std::to_string(w) + " x " + std::to_string(h));
        return false;
    }
    if (!IsAnyCompressedTextureFormat(format))
    {
        // The cast only meets the constructor's signature; the blit reads from this image.
        const ImageReference source(w, h, w * GetBytesFromTextureFormat(format), format, const_cast<uint8_t*>(level));
        ImageReference target(w, h, w * 4, kTexFormatRGBA32, colors);
        target.BlitImage(source, ImageReference::BLIT_COPY);
        return source.GetImageData() != nullptr;
    }
    // Compressed formats are decoded in whole blocks, so a small level is first raised to the
    // format's minimum. For a 2 x 2 level and a minimum of 4 both sides become 4.
    const int minimum = GetMinimumTextureMipSizeForFormat(format);
    const int dw = w > minimum ? w : minimum;
    const int dh = h > minimum ? h : minimum;
    const int64_t levelBytes = CalculateImageSize(w, h, format);
    // A level smaller than the minimum is decoded through the scratch image
    // even when the raised size is a whole multiple: decoding it straight
    // would write the raised size into a buffer sized for the level.
    if (dw % minimum == 0 && dh % minimum == 0 && dw == w && dh == h)
        return DecompressNativeTextureFormat(format, dw, dh, level, levelBytes, w, h,
                                             reinterpret_cast<uint8_t*>(colors));
    // Rounds up to a whole number of blocks: with a minimum of 4, a side of 10 gives 13 / 4 = 3
    // blocks and so 12 pixels.
    const int pw = (dw + minimum - 1) / minimum * minimum;
    const int ph = (dh + minimum - 1) / minimum * minimum;
    Image decoded(pw, ph, kTexFormatRGBA32, kMemTempAlloc);
    if (!DecompressNativeTextureFormat(format, pw, ph, level, levelBytes, pw, ph, decoded.GetImageData()))
        return false;
    // Takes the first w pixels of each row and the first h rows, which leaves out the padding. The
    // 2 x 2 level above gets 4 of the 16 decoded pixels.
    for (int row = 0; row < h; ++row)
        std::memcpy(colors + static_cast<int64_t>(row) * w, decoded.GetRowPtr(row), static_cast<size_t>(w) * 4);
    return true;
}

void Texture2D::SetPixels32(int mip, const ColorRGBA32* colors, int count)
{
    ImageReference level;
    if (!GetWriteImageReference(level, 0, mip))
        return;
    // The count must match the level exactly; a shorter or longer array is ignored without a
    // message.
    if (static_cast<int64_t>(count) != static_cast<int64_t>(level.GetWidth()) * level.GetHeight())
        return;
    const ImageReference source(level.GetWidth(), level.GetHeight(), level.GetWidth() * 4, kTexFormatRGBA32,
                                const_cast<ColorRGBA32*>(colors));
    level.BlitImage(source, ImageReference::BLIT_COPY);
}

void Texture2D::RebuildMipMap()
{
    if (!m_MipMap)
        return;
    if (m_TexData == nullptr)
    {
        // A store dropped after the texture was made non-readable.
        CheckHasPixelData();
        return;
    }
    if (IsAnyCompressedTextureFormat(GetDataFormat()))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    UnshareTextureData();
    // Each image has its own chain, rebuilt in place from its level 0.
    for (int image = 0; image < m_TexData->GetImageCount(); ++image)
        CreateMipMap(m_TexData->GetData() + m_TexData->GetLevelOffset(image, 0), m_TexData->GetWidth(),
                     m_TexData->GetHeight(), 1, m_TexData->GetFormat());
}

// One body serves writing, reading and remapping, so the locals are filled from the store first
// and a reader overwrites them. The order, names and alignment of the fields make up the stored
// format and cannot change without breaking existing files.
template <class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    UnshareTextureData();
    int32_t width = 0, height = 0, imageSize = 0, format = 0, imageCount = 0;
    bool mip = false;
    if (m_TexData != nullptr)
    {
        width = m_TexData->GetWidth();
        height = m_TexData->GetHeight();
        imageSize = m_TexData->GetImageSize();
        format = m_TexData->GetFormat();
        imageCount = m_TexData->GetImageCount();
        mip = m_TexData->HasMipMaps();
    }
    transfer.Transfer(width, "m_Width", 0x10);
    transfer.Transfer(height, "m_Height", 0x10);
    transfer.Transfer(imageSize, "m_CompleteImageSize", 0x10);
    transfer.Transfer(format, "m_TextureFormat", 0x01);
    transfer.Transfer(mip, "m_MipMap", 0x10);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", 0x10);
    // The one-byte flags before this leave the position off a multiple of four, which the integers
    // after it need.
    transfer.Align();
    transfer.Transfer(imageCount, "m_ImageCount", 0x10);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", 0x01);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_UsageMode, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");

    // The block covers every image, so two images of 64 bytes make 128.
    uint32_t blockSize = m_TexData != nullptr ? static_cast<uint32_t>(imageSize) * static_cast<uint32_t>(imageCount) : 0;
    transfer.TransferTypeless(&blockSize, "image data", 0x01);
    if constexpr (!TransferFunction::kIsReading)
    {
        transfer.TransferTypelessData(blockSize, m_TexData != nullptr ? m_TexData->GetData() : nullptr);
        return;
    }
    else
    {
        // The old pixels and device textures go before the new values are checked, so a refused
        // file leaves the texture empty rather than as it was.
        ReleaseTextureData();
        DeleteDeviceTextures();
        m_MipMap = mip;
        // Everything the file says about the store is checked before the store is made.
        const char* refusal = nullptr;
        int64_t expected = 0;
        // Size and format are tested first because the expected byte size is worked out from them.
        if (width < 0 || width > kMaxTextureSide || height < 0 || height > kMaxTextureSide)
            refusal = "Texture has out of range width / height";
        else if (!IsValidTextureFormat(format))
            refusal = "TextureFormat is invalid!";
        else if (imageCount < 0 || imageSize < 0)
            refusal = "Texture2D has a negative image size or count";
        else
        {
            expected = mip ? CalculateImageMipMapSize(width, height, format) : CalculateImageSize(width, height, format);
            // A texture with a zero side may store no bytes, whatever size the formula gives for
            // it.
            const bool empty = (width == 0 || height == 0) && imageSize == 0;
            if (!empty && imageSize != expected)
                refusal = "Texture2D stored image size does not match its width, height, format and mip maps";
            else if (static_cast<int64_t>(imageSize) * imageCount + GetBytesForOnePixel(format) > 0x7FFFFFFF)
                refusal = "Texture2D image data does not fit a texture";
            else if (blockSize > static_cast<int64_t>(imageSize) * imageCount + GetBytesForOnePixel(format))
                refusal = "Texture2D image data is longer than its images";
            // The block's length is bounded by the bytes the reader holds, so a
            // block that covers every image also bounds the store made for them.
            else if (blockSize < static_cast<int64_t>(imageSize) * imageCount)
                refusal = "Texture2D image data is shorter than its images";
        }
        if (refusal != nullptr)
        {
            ErrorStringObject(std::string(refusal) + " (texture '" + GetName() + "')", GetInstanceID());
            // The block is still passed through, without a destination, so that the stream stands
            // after it for whatever is read next.
            transfer.TransferTypelessData(blockSize, nullptr);
            SetDataSize(0, 0);
            return;
        }
        m_TexData = SharedTextureData::Create(kMemTexture, width, height, format, imageSize, imageCount, mip, true);
        // Comes after the store is made, because the device size depends on its format.
        SetDataSize(width, height);
        transfer.TransferTypelessData(blockSize, m_TexData->GetData());
        bool swap = transfer.ConvertEndianess();
        if constexpr (TransferFunction::kSwapsStream)
            swap = true;
        // The pixels arrive as raw bytes that the transfer does not convert, so they are swapped
        // here according to the format.
        if (swap)
            ConvertTextureEndianessRead(format, m_TexData->GetData(), blockSize);
    }
}

void RegisterClass_Texture2D()
{
    RegisterInitializeClassCallback(ClassID_Texture2D, &Texture2D::RegisterClass, nullptr, nullptr, nullptr);
}

namespace
{
void RegisterGraphicsClassesWithContext(ClassRegistrationContext&)
{
    RegisterClass_Texture();
    RegisterClass_Texture2D();
    RegisterClass_Cubemap();
    RegisterClass_Texture3D();
    RegisterClass_SparseTexture();
    RegisterClass_Sprite();
    RegisterClass_RenderTexture();
}
}

void RegisterGraphicsClasses()
{
    RegisterModuleClassRegistration(&RegisterGraphicsClassesWithContext);
}

const ObjectTransferRedirects<Texture2D> Texture2D::kTransferRedirects;
// The cube map starts its Transfer with this one.
template void Texture2D::Transfer(StreamedBinaryWrite<false>&);
// The template's body is in this file, so a transfer type used from another one, as the cube map
// does, needs its instantiation here to link.
template void Texture2D::Transfer(StreamedBinaryRead<false>&);
template void Texture2D::Transfer(RemapPPtrTransfer&);
template void Texture2D::Transfer(ProxyTransfer&);
// The swapping reader is a type of its own, and for it the pixels are converted whatever
// ConvertEndianess answers.
template void Texture2D::Transfer(StreamedBinaryRead<true>&);
template void Texture2D::Transfer(SafeBinaryRead&);
