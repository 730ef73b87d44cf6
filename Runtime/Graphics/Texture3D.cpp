/*
 * Keeps the pixels of a volume texture in one CPU buffer sized for its mip levels and sends them
 * to the graphics device. The buffer comes from InitTexture or from reading in Transfer; both
 * replace the old one, drop the device copy and leave the upload to a later call. UploadTexture is
 * the way to the device, reached from AwakeFromLoad, UpdateImageData and UploadToGfxDevice. m_Data
 * and m_DataSize describe the CPU copy, m_Uploaded the device copy, and the pixels stay in memory
 * after an upload so that it can be repeated.
 */
#include "Runtime/Graphics/Texture3D.h"

#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TextureSizing.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr int kMaxVolumeSide = 1024;

bool IsPowerOfTwoVolumeSide(int v)
{
    // v & (v - 1) clears the lowest set bit: 64 & 63 is 0, but 12 & 11 is 8. Zero would pass that
    // test, hence v > 0.
    return v > 0 && (v & (v - 1)) == 0;
}

bool IsVolumeFormat(int format)
{
    return format >= 1 && format <= 9;
}

// Sides shrink separately and stop at 1: at level 2, a side of 8 gives 2, while a side of 2 shifts
// to 0 and is raised to 1.
int VolumeLevelSide(int side, int level)
{
    const int v = side >> level;
    return v > 0 ? v : 1;
}
}  // namespace

Texture3D::Texture3D(MemLabelId label, ObjectCreationMode mode) : Texture(label, mode) {}

Texture3D::~Texture3D()
{
    DeleteDeviceTexture();
    FreeData();
}

// Returns the bytes of all levels, 0 if a side is zero, and -1 for other unusable input or a total
// that is too large. A 4x4x4 volume at 4 bytes a texel with mips has 64 + 8 + 1 texels, so 292
// bytes.
int64_t Texture3D::ComputeDataSize(int width, int height, int depth, int format, bool mipMaps)
{
    const int bytes = GetBytesFromTextureFormat(format);
    if (bytes <= 0 || width <= 0 || height <= 0 || depth <= 0)
        return width == 0 || height == 0 || depth == 0 ? 0 : -1;
    const int levels = mipMaps ? CalculateMipMapCount3D(width, height, depth) : 1;
    int64_t total = 0;
    for (int i = 0; i < levels; ++i)
    {
        total += int64_t(VolumeLevelSide(width, i)) * VolumeLevelSide(height, i) * VolumeLevelSide(depth, i) * bytes;
        // UploadTexture passes the size as an int. The margin of 16 leaves room for an extra texel
        // of up to 16 bytes.
        if (total > 0x7FFFFFFF - 16)
            return -1;
    }
    return total;
}

// Adds one texel beyond size, which m_DataSize does not count. The result can be null, so callers
// check it.
uint8_t* Texture3D::AllocateData(int64_t size, int format)
{
    const int64_t slack = GetBytesFromTextureFormat(format);
    return static_cast<uint8_t*>(
        malloc_internal(size_t(size + (slack > 0 ? slack : 0)), 32, kMemTexture, 0, __FILE__, __LINE__));
}

// May be called repeatedly. m_DataSize is not reset here; callers that go on using the object set
// it.
void Texture3D::FreeData()
{
    if (m_Data != nullptr)
        free_alloc_internal(m_Data, kMemTexture);
    m_Data = nullptr;
}

// m_TexID is kept, so a later upload uses the same ID. The flag is cleared even when no device
// exists any more.
void Texture3D::DeleteDeviceTexture()
{
    if (m_Uploaded && IsGfxDevice())
        GetGfxDevice().DeleteTexture(m_TexID);
    m_Uploaded = false;
}

void Texture3D::MainThreadCleanup()
{
    DeleteDeviceTexture();
    Super::MainThreadCleanup();
}

void Texture3D::Reset()
{
    Super::Reset();
    m_TextureSettings.Reset();
}

void Texture3D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    const int bits = static_cast<int>(mode);
    // Mode 0 or 0x04 alone uploads only if there are pixels; with any other bit set, as in mode 3,
    // the upload is tried regardless.
    if ((bits & ~0x04) != 0 || m_Data != nullptr)
        UploadTexture(false);
}

void Texture3D::UnloadFromGfxDevice(bool)
{
    DeleteDeviceTexture();
}

void Texture3D::UploadToGfxDevice()
{
    // Forces the flag for a new texture, whatever m_Uploaded says from before.
    UploadTexture(true);
}

bool Texture3D::InitTexture(int width, int height, int depth, int format, bool mipMaps)
{
    if (!IsPowerOfTwoVolumeSide(width) || !IsPowerOfTwoVolumeSide(height) || !IsPowerOfTwoVolumeSide(depth))
    {
        ErrorStringObject("Texture3D has non-power of two size", GetInstanceID());
        return false;
    }
    if (!IsVolumeFormat(format))
    {
        ErrorStringObject("Invalid texture format for Texture3D", GetInstanceID());
        return false;
    }
    if (width > kMaxVolumeSide || height > kMaxVolumeSide || depth > kMaxVolumeSide)
    {
        ErrorStringObject("Texture3D has out of range width / height / depth", GetInstanceID());
        return false;
    }
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    m_MipMap = mipMaps;
    const int64_t size = ComputeDataSize(width, height, depth, format, mipMaps);
    uint8_t* data = size >= 0 ? AllocateData(size, format) : nullptr;
    if (data == nullptr)
        return false;
    // The fill includes the extra texel, so pixels nobody has set have the same value on every
    // run.
    std::memset(data, 205, size_t(size + GetBytesFromTextureFormat(format)));
    // The old buffer goes only once the new one exists. Dropping the device copy clears
    // m_Uploaded, so the next upload creates the texture with its new size.
    FreeData();
    DeleteDeviceTexture();
    m_Data = data;
    m_DataSize = uint32_t(size);
    m_TexelSizeX = 1.0f / float(width);
    m_TexelSizeY = 1.0f / float(height);
    return true;
}

bool Texture3D::ExtractImage(ImageReference& destination, int) const
{
    if (m_Data == nullptr)
        return false;
    // Describes one m_Width x m_Height slice at the start of the buffer, so the result shows the
    // first depth slice of the top level.
    const ImageReference slice(m_Width, m_Height, GetRowBytesFromWidthAndFormat(m_Width, m_Format), m_Format,
                               m_Data);
    destination.BlitImage(slice, ImageReference::BLIT_BILINEAR_SCALE);
    return true;
}

int Texture3D::CountMipmaps() const
{
    // Uses the same count as ComputeDataSize, so the levels announced to the device match the
    // bytes in the buffer.
    return m_MipMap ? CalculateMipMapCount3D(m_Width, m_Height, m_Depth) : 1;
}

void Texture3D::UpdateImageData(bool rebuildMips)
{
    // Levels are rebuilt before the upload, otherwise the device would receive the old ones.
    if (rebuildMips)
        RebuildMipMap();
    UploadTexture(false);
}

void Texture3D::RebuildMipMap()
{
    if (!m_MipMap || m_Data == nullptr)
        return;
    if (IsAnyCompressedTextureFormat(m_Format))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    // Works in place, since the buffer was sized for all levels when m_MipMap was set.
    CreateMipMap(m_Data, m_Width, m_Height, m_Depth, m_Format);
}

bool Texture3D::UploadTexture(bool forceNew)
{
    if (!gGraphicsCaps.has3DTexture || !IsGfxDevice())
        return false;
    GfxDevice& device = GetGfxDevice();
    // 0x02 is passed when the device has no copy yet or the caller insists; otherwise the existing
    // texture is updated.
    const uint32_t flags = (forceNew || !m_Uploaded) ? 0x02u : 0u;
    device.UploadTexture3D(m_TexID, m_Data, int(m_DataSize), m_Width, m_Height, m_Depth, m_Format, CountMipmaps(),
                           flags);
    RecordUploadedID(m_TexID, this);
    ApplySettings();
    device.SetTextureName(m_TexID, GetName());
    m_Uploaded = true;
    return true;
}

// The same calls serve reading and writing, so their order is the stream's layout. When reading,
// the size fields have already been overwritten by the time they are checked below.
template <class TransferFunction>
void Texture3D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", 0x10);
    transfer.Transfer(m_Height, "m_Height", 0x10);
    transfer.Transfer(m_Depth, "m_Depth", 0x10);
    transfer.Transfer(m_Format, "m_Format");
    transfer.Transfer(m_MipMap, "m_MipMap", 0x10);
    transfer.Align();
    transfer.Transfer(m_DataSize, "m_DataSize", 0x10);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    // Without a buffer, zero is written whatever m_DataSize says. When reading, the stream's own
    // count replaces this value.
    uint32_t blockSize = m_Data != nullptr ? m_DataSize : 0;
    transfer.TransferTypeless(&blockSize, "image data", 0x01);
    if constexpr (!TransferFunction::kIsReading)
    {
        transfer.TransferTypelessData(blockSize, m_Data);
        return;
    }
    else
    {
        FreeData();
        DeleteDeviceTexture();
        // The file's sizes must describe the block exactly before a buffer is made.
        const char* refusal = nullptr;
        // Sides of zero are accepted here, unlike in InitTexture: an empty texture needs 0 bytes
        // and matches a block of 0. A 4x4x4 volume at 4 bytes without mips must come with exactly
        // 256. The range check comes first, so the size is computed from bounded sides.
        if (m_Width < 0 || m_Width > kMaxVolumeSide || m_Height < 0 || m_Height > kMaxVolumeSide || m_Depth < 0 ||
            m_Depth > kMaxVolumeSide)
            refusal = "Texture3D has out of range width / height / depth";
        else if (!IsVolumeFormat(m_Format))
            refusal = "Invalid texture format for Texture3D";
        else if (ComputeDataSize(m_Width, m_Height, m_Depth, m_Format, m_MipMap) != int64_t(blockSize))
            refusal = "Texture3D image data does not match its width, height, depth, format and mip maps";
        uint8_t* data = nullptr;
        if (refusal == nullptr && blockSize != 0)
        {
            data = AllocateData(blockSize, m_Format);
            if (data == nullptr)
                refusal = "Texture3D image data could not be allocated";
        }
        if (refusal != nullptr)
        {
            ErrorStringObject(refusal, GetInstanceID());
            transfer.TransferTypelessData(blockSize, nullptr);
            // Leaves a consistent empty texture, with no buffer, zero sides and zero bytes.
            m_Width = m_Height = m_Depth = 0;
            m_DataSize = 0;
            return;
        }
        m_Data = data;
        m_DataSize = blockSize;
        m_TexelSizeX = m_Width > 0 ? 1.0f / float(m_Width) : 1.0f;
        m_TexelSizeY = m_Height > 0 ? 1.0f / float(m_Height) : 1.0f;
        transfer.TransferTypelessData(blockSize, m_Data);
        // Swapping happens in place after the bytes have arrived, if either the transfer object or
        // its type calls for it.
        bool swap = transfer.ConvertEndianess();
        if constexpr (TransferFunction::kSwapsStream)
            swap = true;
        if (swap && m_Data != nullptr)
            ConvertTextureEndianessRead(m_Format, m_Data, blockSize);
    }
}

void RegisterClass_Texture3D()
{
    RegisterInitializeClassCallback(ClassID_Texture3D, &Texture3D::RegisterClass, nullptr, nullptr, nullptr);
}

const ObjectTransferRedirects<Texture3D> Texture3D::kTransferRedirects;
// Transfer's body is in this source file, so each transfer type used elsewhere needs its
// instantiation here, or linking fails.
template void Texture3D::Transfer(StreamedBinaryWrite<false>&);
template void Texture3D::Transfer(StreamedBinaryRead<false>&);
template void Texture3D::Transfer(RemapPPtrTransfer&);
template void Texture3D::Transfer(ProxyTransfer&);
template void Texture3D::Transfer(StreamedBinaryRead<true>&);
template void Texture3D::Transfer(SafeBinaryRead&);
