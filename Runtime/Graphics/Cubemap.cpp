/*
 * Builds a cube texture from the 2D texture machinery: setup checks the face shape and fixes the
 * image count at six, and upload hands the whole store to the device in one call. Upload and mip
 * rebuilding both check for six faces first, because a released or never created store has none.
 * Transfer adds the source texture list to what the base class streams.
 */
#include "Runtime/Graphics/Cubemap.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr int kFaceCount = 6;

// Clearing the lowest set bit leaves zero only for a power of two: 64 & 63 is 0, but 48 & 47 is
// 32. The v > 0 test is needed because 0 would pass the mask.
bool IsPowerOfTwoSide(int v)
{
    return v > 0 && (v & (v - 1)) == 0;
}
}  // namespace

Cubemap::Cubemap(MemLabelId label, ObjectCreationMode mode) : Texture2D(label, mode), m_SourceTextures(kFaceCount)
{
}

bool Cubemap::InitTexture(int width, int height, int format, int flags, int, intptr_t nativeTexture)
{
    if (!IsPowerOfTwoSide(width) || !IsPowerOfTwoSide(height))
    {
        ErrorStringObject("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        ErrorStringObject("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    return Texture2D::InitTexture(width, width, format, flags, kFaceCount, nativeTexture);
}

void Cubemap::UploadTexture(bool forceNew)
{
    if (GetGLWidth() != GetGLHeight() || GetImageCount() != kFaceCount)
    {
        AssertString("GetGLWidth() != GetGLHeight() || GetImageCount() != 6");
        // Without six faces the device would read past the store.
        if (GetImageCount() != kFaceCount)
            return;
    }
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // This extra reference is the one given up through ReleaseSharedTextureData after the upload,
    // so the two calls must stay paired.
    m_TexData->Retain();
    const uint32_t flags = (forceNew || !m_TextureUploaded) ? 0x03u : 0x01u;
    const int faceSize = m_TexData->GetImageSize();
    device.UploadTextureCube(m_TexID, m_TexData->GetData(), faceSize * kFaceCount, faceSize, GetGLWidth(),
                             m_TexData->GetFormat(), CountMipmaps(), flags, GetDeviceColorSpace());
    device.ReleaseSharedTextureData(m_TexData);
    RecordUploadedID(m_TexID, this);
    // Must precede ApplySettings, which would otherwise apply whatever wrap mode was set before.
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    ApplySettings();
    m_TextureUploaded = true;
    device.SetTextureName(m_TexID, GetName());
    // Comes last because the upload above reads m_TexData.
    if (!m_IsReadable)
        ReleaseTextureData();
}

void Cubemap::RebuildMipMap()
{
    if (!m_MipMap)
        return;
    if (m_TexData == nullptr || m_TexData->GetImageCount() != kFaceCount)
    {
        ErrorStringObject("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    Texture2D::RebuildMipMap();
}

template <class TransferFunction>
void Cubemap::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    transfer.Align();
}

void RegisterClass_Cubemap()
{
    RegisterInitializeClassCallback(ClassID_Cubemap, &Cubemap::RegisterClass, nullptr, nullptr, nullptr);
}

const ObjectTransferRedirects<Cubemap> Cubemap::kTransferRedirects;
// Transfer is defined in this file, so a transfer type used elsewhere needs its instantiation here
// to link.
template void Cubemap::Transfer(StreamedBinaryWrite<false>&);
template void Cubemap::Transfer(StreamedBinaryRead<false>&);
template void Cubemap::Transfer(RemapPPtrTransfer&);
template void Cubemap::Transfer(ProxyTransfer&);
template void Cubemap::Transfer(StreamedBinaryRead<true>&);
template void Cubemap::Transfer(SafeBinaryRead&);
