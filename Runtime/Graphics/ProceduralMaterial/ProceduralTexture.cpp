/*
 * Keeps one output texture of a procedural material in step with its pixels, from a one-texel
 * placeholder to baked or generated data on the device. AwakeFromLoad chooses between baked pixels
 * and the placeholder, and UploadSubstanceTexture later replaces either with the engine's result.
 * m_UploadState and a flag record what the device holds, and m_TextureParameters lets a result of
 * the same shape reuse the texture. A clone starts on the placeholder and takes its source's place
 * in the material at its first generated upload. GetPixels32 and ExtractImage read the CPU copy in
 * m_BakedData, not the device.
 */
#include "Runtime/Graphics/ProceduralMaterial/ProceduralTexture.h"

#include <cstring>

#include "Platform/Native/Substance/SubstanceKit.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralMaterial.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceSystem.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Serialize/Persistent/PersistentManager.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/TexEnv.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// UploadWaitingTexture sends these four bytes as a single 1x1 ARGB32 texel, so the array's size
// and that call's format belong together.
const uint8_t kPlaceholder[4] = {0xFF, 0x00, 0x00, 0xFF};
}  // namespace

int GetSubstanceTextureFormat(int substanceFormat, bool)
{
    if (substanceFormat == 0)
        return kTexFormatPVRTC_RGBA4;
    if (substanceFormat == 2)
        return kTexFormatPVRTC_RGB4;
    // Formats 1 and 3 end here. GetPixels32 insists on format 1, and its RGBA32 upload is what
    // lets UploadSubstanceTexture keep a CPU copy.
    return kTexFormatRGBA32;
}

template <class TransferFunction>
void ProceduralTexture::TextureParameters::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(width, "width");
    transfer.Transfer(height, "height");
    transfer.Transfer(mipLevels, "mipLevels");
    transfer.Transfer(textureFormat, "textureFormat");
}

ProceduralTexture::ProceduralTexture(MemLabelId label, ObjectCreationMode mode) : Texture(label, mode)
{
}

template <class TransferFunction>
void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    // The order of these calls and their name strings are the stored layout, so both must stay as
    // they are even where a name differs from its member, as with m_UsageMode under
    // "m_LightmapFormat".
    Super::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    transfer.Transfer(m_SubstanceTextureUID, "m_SubstanceTextureUID");
    transfer.Transfer(m_Type, "Type");
    transfer.Transfer(m_AlphaSource, "AlphaSource");
    transfer.Transfer(m_AlphaSourceUID, "m_AlphaSourceUID");
    transfer.Transfer(m_AlphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
    // The bools take less than a full word, so the stream is realigned before the next field;
    // reading and writing share this step and stay in step.
    transfer.Align();
    transfer.Transfer(m_AlphaSourceIsInverted, "m_AlphaSourceIsInverted");
    transfer.Align();
    transfer.Transfer(m_Mipmaps, "m_Mipmaps");
    transfer.Transfer(m_Format, "Format");
    // A stored format beyond the four outputs the engine knows is raw-less 0.
    if (m_Format > 3 || m_Format < 0)
        m_Format = 0;
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_BakedData, "m_BakedData");
    transfer.Transfer(m_BakedParameters, "m_BakedParameters");
    transfer.Transfer(m_UsageMode, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
}

template <>
void ProceduralTexture::Transfer(RemapPPtrTransfer& transfer)
{
    // Remapping only concerns object references, so this specialization visits the material
    // pointer and leaves the plain values out.
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    if (m_Format > 3 || m_Format < 0)
        m_Format = 0;
}

const ObjectTransferRedirects<ProceduralTexture> ProceduralTexture::kTransferRedirects;

void ProceduralTexture::SetOwner(ProceduralMaterial* owner)
{
    // The first owner wins: a later call changes nothing until ForgetOwner has cleared the
    // pointer.
    if (m_OwnerMaterial == nullptr)
        m_OwnerMaterial = owner;
}

void ProceduralTexture::SetSubstanceShuffledUID(uint32_t id)
{
    // Replaces the low half and keeps the package identifier in the high half: 0x0000000500000009
    // with id 7 becomes 0x0000000500000007.
    m_SubstanceTextureUID = (m_SubstanceTextureUID & 0xFFFFFFFF00000000ull) | id;
}

void ProceduralTexture::SetSubstanceAlphaShuffledUID(uint32_t id)
{
    m_AlphaSourceUID = (m_AlphaSourceUID & 0xFFFFFFFF00000000ull) | id;
}

void ProceduralTexture::SetSubstanceAlphaBaseUID(uint32_t id)
{
    // The cast to 64 bits must come before the shift, as shifting a 32-bit value by 32 is
    // undefined. Here the low, linked half is the one kept.
    m_AlphaSourceUID = (uint64_t(id) << 32) | (m_AlphaSourceUID & 0xFFFFFFFFull);
}

void ProceduralTexture::SetSubstanceFormat(int32_t format)
{
    m_Format = format > 3 || format < 0 ? 0 : format;
    // The device texture is not touched here. The changed format makes the next
    // UploadSubstanceTexture find different parameters and recreate it.
    m_UploadFormat = GetSubstanceTextureFormat(m_Format);
}

void ProceduralTexture::SetBakedData(const std::vector<uint8_t>& data, const TextureParameters& parameters)
{
    m_BakedData = data;
    m_BakedParameters = parameters;
}

int ProceduralTexture::UploadColorSpace() const
{
    // The stored colour space counts only while the active one is 1; otherwise uploads and sampler
    // settings use 0.
    return GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
}

void ProceduralTexture::ApplySamplerSettings(bool mipMaps)
{
    if (IsGfxDevice())
        m_TextureSettings.Apply(GetGfxDevice(), m_TexID, 2, mipMaps, UploadColorSpace());
}

void ProceduralTexture::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if ((mode & kDidLoadThreaded) == 0)
    {
        // The pointer itself is unused; the conversion is there to resolve the reference, which is
        // left out when the object was loaded on another thread.
        ProceduralMaterial* material = m_SubstanceMaterial;
        (void)material;
    }
    if (m_BakedParameters.width != 0 && !m_BakedData.empty())
    {
        // States below 2 are nothing and the placeholder, so baked pixels replace those but do not
        // overwrite baked or generated pixels already on the device.
        if (m_UploadState < 2)
            UploadBakedTexture();
    }
    else if (m_UploadState == kUploadedNothing)
        UploadWaitingTexture();
    FixNormalUsageAndFormatAtRuntime();
}

void ProceduralTexture::FixNormalUsageAndFormatAtRuntime()
{
    // m_UploadFormat is not stored, so it is derived again from m_Format after loading. Usage mode
    // 3 turns into 4, which ProceduralShuffleOutputs wires to different channels, so this has to
    // happen before the material is packed.
    m_UploadFormat = GetSubstanceTextureFormat(m_Format);
    if (m_UsageMode == 3)
        m_UsageMode = 4;
}

void ProceduralTexture::UploadWaitingTexture()
{
    RemoveTexture();
    if (!IsGfxDevice())
        return;
    GetGfxDevice().UploadTexture2D(m_TexID, kTexDim2D, kPlaceholder, 4, 1, 1, kTexFormatARGB32, 1, 1, m_UsageMode, 0);
    RecordUploadedID(m_TexID, this);
    m_ProceduralFlags |= kHasDeviceTexture;
    m_UploadState = kUploadedPlaceholder;
    if (IsGfxDevice())
        m_TextureSettings.Apply(GetGfxDevice(), m_TexID, 2, false, 0);
}

void ProceduralTexture::UploadBakedTexture()
{
    RemoveTexture();
    // Returning here without a device leaves m_BakedData in memory for a later upload.
    if (!IsGfxDevice())
        return;
    UploadTexture2DData(m_TexID, m_BakedData.data(), int(m_BakedData.size()), m_BakedParameters.width,
                        m_BakedParameters.height, m_BakedParameters.mipLevels, m_BakedParameters.textureFormat, 2,
                        m_UsageMode, UploadColorSpace(), GetMasterTextureLimit());
    RecordUploadedID(m_TexID, this);
    m_ProceduralFlags |= kHasDeviceTexture;
    m_UploadState = kUploadedBaked;
    ApplySamplerSettings(m_BakedParameters.mipLevels != 1);
    m_TextureParameters = m_BakedParameters;
    // The pixels are dropped once the device has them, but m_BakedParameters stays. A nonzero
    // width with empty data is how UploadToGfxDevice knows it must read the object from disk
    // again.
    m_BakedData.clear();
    m_BakedData.shrink_to_fit();
}

void ProceduralTexture::UploadSubstanceTexture(SubstanceTexture_& result)
{
    // A count of 0 asks for the full chain, for example 9 levels for 256x256. The value is written
    // back into the caller's result, so the code below and the caller see the same count.
    if (result.mipmapCount == 0)
        result.mipmapCount = uint8_t(CalculateMipMapCount3D(result.level0Width, result.level0Height, 1));
    const TextureParameters wanted = {result.level0Width, result.level0Height, result.mipmapCount, m_UploadFormat};
    uint32_t flags = 0;
    // A result with the same size, levels and format updates the existing texture with flags 0.
    // Any difference, such as 512x512 followed by 256x256, deletes the texture first and uploads
    // with flags 2.
    if (!(wanted == m_TextureParameters))
    {
        RemoveTexture();
        flags = 2;
    }
    // The offset of the level just past the last one is the total byte size of all levels.
    const int64_t size = CalculateMipMapOffset(result.level0Width, result.level0Height, m_UploadFormat, result.mipmapCount);
    if (IsGfxDevice())
        UploadTexture2DData(m_TexID, static_cast<const uint8_t*>(result.buffer), int(size), result.level0Width,
                            result.level0Height, result.mipmapCount, m_UploadFormat, flags, m_UsageMode,
                            UploadColorSpace(), GetMasterTextureLimit());
    RecordUploadedID(m_TexID, this);
    m_ProceduralFlags |= kHasDeviceTexture;
    m_TextureParameters = wanted;
    // Only 4-byte formats of a readable material keep a CPU copy, and only level 0 of it: 256x128
    // takes 131072 bytes. The pixels are copied because the buffer stays the caller's.
    if (m_OwnerMaterial != nullptr && m_OwnerMaterial->HasFlag(ProceduralMaterial::kReadable) &&
        (m_UploadFormat == kTexFormatRGBA32 || m_UploadFormat == kTexFormatARGB32))
    {
        const uint8_t* pixels = static_cast<const uint8_t*>(result.buffer);
        m_BakedData.assign(pixels, pixels + size_t(result.level0Width) * result.level0Height * 4);
        m_BakedParameters = wanted;
    }
    // A clone is bound only now that it has real pixels; until this point the material goes on
    // showing the source texture.
    if (m_ProceduralFlags & kAwaitingClone)
        AwakeClone();
    ApplySamplerSettings(result.mipmapCount != 1);
    m_UploadState = kUploadedGenerated;
}

void ProceduralTexture::RemoveTexture()
{
    // The flag makes repeated calls harmless and keeps DeleteTexture from running for an
    // identifier with nothing uploaded. m_TexID is kept, so the next upload uses the same
    // identifier.
    if ((m_ProceduralFlags & kHasDeviceTexture) == 0)
        return;
    if (IsGfxDevice())
        GetGfxDevice().DeleteTexture(m_TexID);
    m_ProceduralFlags &= ~uint32_t(kHasDeviceTexture);
    m_UploadState = kUploadedNothing;
}

void ProceduralTexture::UnloadFromGfxDevice(bool)
{
    RemoveTexture();
}

void ProceduralTexture::UploadToGfxDevice()
{
    // A zero width means there is no baked version, so nothing can be restored here and the pixels
    // have to be generated again.
    if (m_BakedParameters.width == 0)
        return;
    if (m_BakedData.empty())
        GetPersistentManager().ReloadFromDisk(this);
    else
        UploadBakedTexture();
}

void ProceduralTexture::Invalidate()
{
    // The default format 60 matches no upload format, so the next generated result takes the
    // recreate path. The present device texture stays until then.
    m_TextureParameters = TextureParameters();
}

void ProceduralTexture::MainThreadCleanup()
{
    // The owner is filled in before the system is notified, so GetOwner can answer during that
    // call. The object found may be missing or of another class, hence the test before the cast.
    if (m_OwnerMaterial == nullptr)
    {
        Object* object = Object::IDToPointer(m_SubstanceMaterial.GetInstanceID());
        if (object != nullptr && object->IsDerivedFrom(ClassID_ProceduralMaterial))
            m_OwnerMaterial = static_cast<ProceduralMaterial*>(object);
    }
    if (SubstanceSystem* system = GetSubstanceSystemPtr())
    {
        // The caller holds the object creation lock. It is released for the notification and taken
        // back before the remaining clean-up, so the pair must stay balanced around the call.
        UnlockObjectCreation();
        system->NotifyTextureDestruction(this);
        LockObjectCreation();
    }
    RemoveTexture();
    Texture::MainThreadCleanup();
}

ProceduralTexture* ProceduralTexture::Clone(ProceduralMaterial* owner)
{
    auto* clone = static_cast<ProceduralTexture*>(
        Object::Produce(ClassID_ProceduralTexture, 0, kMemBaseObject, kCreateAndRegister));
    if (clone == nullptr)
        return nullptr;
    // Reset comes before the copying, since it would overwrite the copied values. Pixels and baked
    // parameters are not copied, so the awake at the end gives the clone the placeholder.
    clone->Reset();
    clone->m_SubstanceMaterial = owner;
    clone->m_OwnerMaterial = owner;
    clone->m_SubstanceTextureUID = m_SubstanceTextureUID;
    clone->m_Type = m_Type;
    clone->m_AlphaSource = m_AlphaSource;
    clone->m_AlphaSourceUID = m_AlphaSourceUID;
    clone->m_AlphaSourceIsGrayscale = m_AlphaSourceIsGrayscale;
    clone->m_AlphaSourceIsInverted = m_AlphaSourceIsInverted;
    clone->m_Mipmaps = m_Mipmaps;
    clone->m_Format = m_Format;
    clone->m_UploadFormat = m_UploadFormat;
    // The source's device identifier is how AwakeClone later finds the material slots to take
    // over.
    clone->m_CloneSourceTextureID = m_TexID;
    clone->SetName(GetName());
    clone->m_ProceduralFlags |= kAwaitingClone;
    clone->SetUsageMode(GetUsageMode());
    clone->SetStoredColorSpace(GetStoredColorSpace());
    clone->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return clone;
}

void ProceduralTexture::AwakeClone()
{
    if (m_OwnerMaterial != nullptr)
    {
        if (m_OwnerMaterial->GetProperties() == nullptr)
            m_OwnerMaterial->BuildProperties();
        if (Vendra::PropertySheet* sheet = m_OwnerMaterial->GetProperties())
        {
            // The names are collected first because SetTexture may change the map, which must not
            // happen while it is being walked.
            std::vector<Vendra::FastPropertyName> bound;
            for (const auto& [name, slot] : sheet->GetTexEnvsMap())
                if (slot.env != nullptr && slot.env->GetTextureID() == m_CloneSourceTextureID)
                    bound.push_back(name);
            for (const Vendra::FastPropertyName& name : bound)
                m_OwnerMaterial->SetTexture(name, this);
        }
    }
    // Cleared even when there was no owner or no matching slot, so the rebinding is tried once.
    m_ProceduralFlags &= ~uint32_t(kAwaitingClone);
}

bool ProceduralTexture::GetPixels32(int, int, int, int, ColorRGBA32* out) const
{
    const char* owner = m_OwnerMaterial != nullptr ? m_OwnerMaterial->GetName() : "";
    char text[512];
    if (m_Format != 1)
    {
        std::snprintf(text, sizeof text,
                      "Substance %s should be set to RAW in order to use GetPixels32 on its texture outputs.", owner);
        WarningString(text);
        return false;
    }
    // A texture without an owner passes this test and is judged by its stored data alone.
    if (m_OwnerMaterial != nullptr && !m_OwnerMaterial->HasFlag(ProceduralMaterial::kReadable))
    {
        std::snprintf(text, sizeof text,
                      "The isReadable property of Substance %s should be set to true in order to use GetPixels32 on "
                      "its texture outputs.",
                      owner);
        WarningString(text);
        return false;
    }
    const int format = m_BakedParameters.textureFormat;
    if (m_BakedData.empty() || (format != kTexFormatRGBA32 && format != kTexFormatARGB32) || out == nullptr)
        return false;
    const int w = m_BakedParameters.width, h = m_BakedParameters.height;
    // The product is taken in 64 bits because 32768x32768x4 is 4294967296, too large for an int.
    // Data shorter than level 0 is refused instead of being read past its end.
    if (int64_t(w) * h * 4 > int64_t(m_BakedData.size()))
        return false;
    ImageReference source(w, h, w * 4, format, const_cast<uint8_t*>(m_BakedData.data()));
    // The caller's array must hold w * h entries. The blit also reorders channels when the copy is
    // ARGB32.
    ImageReference destination(w, h, w * 4, kTexFormatRGBA32, out);
    destination.BlitImage(source, ImageReference::BLIT_COPY);
    return true;
}

bool ProceduralTexture::ExtractImage(ImageReference& destination, int) const
{
    const int w = m_BakedParameters.width, h = m_BakedParameters.height;
    // A destination of the same size and format is filled in place. Otherwise the pixels go
    // through a temporary RGBA32 image, and the last blit scales and converts them.
    const bool direct = destination.GetFormat() == kTexFormatRGBA32 && destination.GetWidth() == w &&
                        destination.GetHeight() == h;
    Image temporary(kMemTempAlloc);
    ImageReference* target = &destination;
    if (!direct)
    {
        temporary.SetImage(w, h, kTexFormatRGBA32, false);
        if (temporary.GetImageData() == nullptr)
            return false;
        target = &temporary;
    }
    if (!GetPixels32(0, 0, w, h, reinterpret_cast<ColorRGBA32*>(target->GetImageData())))
    {
        ErrorStringObject("Texture data not accessible.", GetInstanceID());
        return false;
    }
    if (!direct)
        destination.BlitImage(temporary, ImageReference::BLIT_BILINEAR_SCALE);
    return true;
}

void RegisterClass_ProceduralTexture()
{
    RegisterInitializeClassCallback(ClassID_ProceduralTexture, &ProceduralTexture::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

// The template bodies live here, so other sources link against these instantiations.
// RemapPPtrTransfer is absent because it has its own specialization above.
template void ProceduralTexture::Transfer(StreamedBinaryWrite<false>&);
template void ProceduralTexture::Transfer(StreamedBinaryRead<false>&);
template void ProceduralTexture::Transfer(ProxyTransfer&);
template void ProceduralTexture::Transfer(StreamedBinaryRead<true>&);
template void ProceduralTexture::Transfer(SafeBinaryRead&);
