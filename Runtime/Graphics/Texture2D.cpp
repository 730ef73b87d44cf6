#include "Runtime/Graphics/Texture2D.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/PixelAccess.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TextureSizing.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr int kMaxTextureSide = 16384;

bool IsPow2(int v) { return v > 0 && (v & (v - 1)) == 0; }

std::string Formatted(const char* format, int value)
{
    char text[256];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}
}

Texture2D::Texture2D(MemLabelId label, ObjectCreationMode mode) : Texture(label, mode) {}

Texture2D::~Texture2D()
{
    ReleaseTextureData();
}

void Texture2D::Reset()
{
    Super::Reset();
    m_TextureSettings.Reset();
}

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
    // The device's size rule (GetNextAllowedTextureSize) applies when the
    // texture is uploaded; until then the device size is the data size.
    m_GLWidth = width;
    m_GLHeight = height;
    m_TexelSizeX = width > 0 ? 1.0f / static_cast<float>(width) : 1.0f;
    m_TexelSizeY = height > 0 ? 1.0f / static_cast<float>(height) : 1.0f;
    m_PowerOfTwo = IsPow2(width) && IsPow2(height);
}

int Texture2D::CountMipmaps() const
{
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
    return m_TexData != nullptr ? m_TexData->GetFormat() : kTexFormatARGB32;
}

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
    if (imageCount < 0 || imageSize > 0x7FFFFFFF || total > 0x7FFFFFFF ||
        total + GetBytesForOnePixel(format) > 0x7FFFFFFF)
        return false;
    if (nativeTexture != 0)
        flags |= kNoCPUData;
    ReleaseTextureData();
    if (!(flags & kNoCPUData))
        m_TexData = SharedTextureData::Create(kMemTexture, width, height, format, static_cast<int>(imageSize),
                                              imageCount, (flags & kMipmapMask) != 0, !(flags & kNoInitialize));
    m_CreationFlags = flags;
    m_TextureDimension = 2;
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
    return InitTexture(width, height, format, flags, 1);
}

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
    UnshareTextureData();
    return m_TexData->GetImageReference(out, image, mip);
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
    if (!GetWriteImageReference(level, image, 0))
    {
        if (IsAnyCompressedTextureFormat(GetDataFormat()))
            ErrorStringObject(kUnsupportedSetPixelOpFormatMessage, GetInstanceID());
        else
            ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return;
    }
    SetImagePixel(level, x, y, m_TextureSettings.m_WrapMode, color);
}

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
    const uint8_t* level = m_TexData->GetLevelData(image, mip);
    if (level == nullptr)
        return false;
    return GetImagePixelBlock(level, m_TexData->GetLevelWidth(mip), m_TexData->GetLevelHeight(mip), GetDataFormat(), x,
                              y, width, height, colors);
}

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
        const ImageReference source(w, h, w * GetBytesFromTextureFormat(format), format, const_cast<uint8_t*>(level));
        ImageReference target(w, h, w * 4, kTexFormatRGBA32, colors);
        target.BlitImage(source, ImageReference::BLIT_COPY);
        return source.GetImageData() != nullptr;
    }
    const int minimum = GetMinimumTextureMipSizeForFormat(format);
    const int dw = w > minimum ? w : minimum;
    const int dh = h > minimum ? h : minimum;
    const int64_t levelBytes = CalculateImageSize(w, h, format);
    if (dw % minimum == 0 && dh % minimum == 0 && dw == w && dh == h)
        return DecompressNativeTextureFormat(format, dw, dh, level, levelBytes, w, h,
                                             reinterpret_cast<uint8_t*>(colors));
    const int pw = (dw + minimum - 1) / minimum * minimum;
    const int ph = (dh + minimum - 1) / minimum * minimum;
    Image decoded(pw, ph, kTexFormatRGBA32, kMemTempAlloc);
    if (!DecompressNativeTextureFormat(format, pw, ph, level, levelBytes, pw, ph, decoded.GetImageData()))
        return false;
    for (int row = 0; row < h; ++row)
        std::memcpy(colors + static_cast<int64_t>(row) * w, decoded.GetRowPtr(row), static_cast<size_t>(w) * 4);
    return true;
}

void Texture2D::SetPixels32(int mip, const ColorRGBA32* colors, int count)
{
    ImageReference level;
    if (!GetWriteImageReference(level, 0, mip))
        return;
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
    for (int image = 0; image < m_TexData->GetImageCount(); ++image)
        CreateMipMap(m_TexData->GetData() + m_TexData->GetLevelOffset(image, 0), m_TexData->GetWidth(),
                     m_TexData->GetHeight(), 1, m_TexData->GetFormat());
}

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
    transfer.Align();
    transfer.Transfer(imageCount, "m_ImageCount", 0x10);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", 0x01);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_UsageMode, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");

    uint32_t blockSize = m_TexData != nullptr ? static_cast<uint32_t>(imageSize) * static_cast<uint32_t>(imageCount) : 0;
    transfer.TransferTypeless(&blockSize, "image data", 0x01);
    if constexpr (!TransferFunction::kIsReading)
    {
        transfer.TransferTypelessData(blockSize, m_TexData != nullptr ? m_TexData->GetData() : nullptr);
        return;
    }
    else
    {
        ReleaseTextureData();
        m_MipMap = mip;
        // Everything the file says about the store is checked before the store is made.
        const char* refusal = nullptr;
        int64_t expected = 0;
        if (width < 0 || width > kMaxTextureSide || height < 0 || height > kMaxTextureSide)
            refusal = "Texture has out of range width / height";
        else if (!IsValidTextureFormat(format))
            refusal = "TextureFormat is invalid!";
        else if (imageCount < 0 || imageSize < 0)
            refusal = "Texture2D has a negative image size or count";
        else
        {
            expected = mip ? CalculateImageMipMapSize(width, height, format) : CalculateImageSize(width, height, format);
            const bool empty = (width == 0 || height == 0) && imageSize == 0;
            if (!empty && imageSize != expected)
                refusal = "Texture2D stored image size does not match its width, height, format and mip maps";
            else if (static_cast<int64_t>(imageSize) * imageCount + GetBytesForOnePixel(format) > 0x7FFFFFFF)
                refusal = "Texture2D image data does not fit a texture";
            else if (blockSize > static_cast<int64_t>(imageSize) * imageCount + GetBytesForOnePixel(format))
                refusal = "Texture2D image data is longer than its images";
        }
        if (refusal != nullptr)
        {
            ErrorStringObject(refusal, GetInstanceID());
            transfer.TransferTypelessData(blockSize, nullptr);
            SetDataSize(0, 0);
            return;
        }
        m_TexData = SharedTextureData::Create(kMemTexture, width, height, format, imageSize, imageCount, mip, true);
        SetDataSize(width, height);
        transfer.TransferTypelessData(blockSize, m_TexData->GetData());
        bool swap = transfer.ConvertEndianess();
        if constexpr (TransferFunction::kSwapsStream)
            swap = true;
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
}
}

void RegisterGraphicsClasses()
{
    RegisterModuleClassRegistration(&RegisterGraphicsClassesWithContext);
}

const ObjectTransferRedirects<Texture2D> Texture2D::kTransferRedirects;
