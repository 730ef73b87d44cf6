// A procedural texture (class 186): one output of a procedural material, a 2D
// texture whose pixels the Substance engine produces at run time or the asset
// carries baked. It shows a one-pixel placeholder until real pixels exist,
// uploads generated pixels on the main thread, keeps a CPU copy of them for
// read-back when its material is readable, and carries what the linker needs
// to build the engine output that feeds it.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"

class ImageReference;
class ProceduralMaterial;
struct SubstanceTexture_;

class ProceduralTexture : public Texture
{
public:
    static constexpr int32_t kClassID = ClassID_ProceduralTexture;
    using Super = Texture;
    static const ObjectTransferRedirects<ProceduralTexture> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<ProceduralTexture>("ProceduralTexture", false); }

    // (0, 0, 0, 60) is no texture: format 60 names none.
    struct TextureParameters
    {
        int32_t width = 0;
        int32_t height = 0;
        int32_t mipLevels = 0;
        int32_t textureFormat = 60;
        static const char* GetTypeString() { return "TextureParameters"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
        bool operator==(const TextureParameters&) const = default;
    };

    // m_ProceduralFlags
    enum
    {
        kHasDeviceTexture = 0x2,
        kAwaitingClone = 0x4
    };
    // m_UploadState
    enum
    {
        kUploadedNothing = 0,
        kUploadedPlaceholder = 1,
        kUploadedBaked = 3,
        kUploadedGenerated = 4
    };

    ProceduralTexture(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;
    bool ShouldIgnoreInGarbageDependencyTracking() override { return false; }

    int GetDimension() const override { return 2; }
    int GetDataWidth() const override { return m_TextureParameters.width; }
    int GetDataHeight() const override { return m_TextureParameters.height; }
    bool HasMipMap() const override { return m_TextureParameters.mipLevels != 1; }
    int CountMipmaps() const override { return m_TextureParameters.mipLevels; }
    void UnloadFromGfxDevice(bool force) override;
    void UploadToGfxDevice() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetOwner(ProceduralMaterial* owner);
    ProceduralMaterial* GetOwner() const { return m_OwnerMaterial; }
    // The owner going away: a texture can outlive its material (objects are
    // deleted in any order at the engine's clean-up).
    void ForgetOwner(const ProceduralMaterial* owner)
    {
        if (m_OwnerMaterial == owner)
            m_OwnerMaterial = nullptr;
    }
    PPtr<ProceduralMaterial> GetSubstanceMaterial() const { return m_SubstanceMaterial; }
    void SetSubstanceMaterial(PPtr<ProceduralMaterial> material) { m_SubstanceMaterial = material; }

    // The low half of the identifier: the engine output after linking.
    uint32_t GetSubstanceShuffledUID() const { return uint32_t(m_SubstanceTextureUID); }
    void SetSubstanceShuffledUID(uint32_t id);
    // The high half: the output's identifier in the package, which never changes.
    uint32_t GetSubstanceBaseUID() const { return uint32_t(m_SubstanceTextureUID >> 32); }
    void SetSubstanceTextureUID(uint64_t uid) { m_SubstanceTextureUID = uid; }
    uint32_t GetSubstanceAlphaShuffledUID() const { return uint32_t(m_AlphaSourceUID); }
    void SetSubstanceAlphaShuffledUID(uint32_t id);
    uint32_t GetSubstanceAlphaBaseUID() const { return uint32_t(m_AlphaSourceUID >> 32); }
    void SetSubstanceAlphaBaseUID(uint32_t id);
    uint32_t GetSourceOutputUID() const { return m_SourceOutputUID; }
    void SetSourceOutputUID(uint32_t id) { m_SourceOutputUID = id; }

    int32_t GetType() const { return m_Type; }
    void SetType(int32_t type) { m_Type = type; }
    int32_t GetAlphaSource() const { return m_AlphaSource; }
    void SetAlphaSource(int32_t source) { m_AlphaSource = source; }
    bool GetAlphaSourceIsGrayscale() const { return m_AlphaSourceIsGrayscale; }
    bool GetAlphaSourceIsInverted() const { return m_AlphaSourceIsInverted; }
    void SetAlphaSourceIsInverted(bool inverted) { m_AlphaSourceIsInverted = inverted; }
    int32_t GetMipmapCount() const { return m_Mipmaps; }
    void SetMipmapCount(int32_t mipmaps) { m_Mipmaps = mipmaps; }
    int32_t GetSubstanceFormat() const { return m_Format; }
    void SetSubstanceFormat(int32_t format);
    int32_t GetUploadFormat() const { return m_UploadFormat; }
    int32_t GetUploadState() const { return m_UploadState; }
    uint32_t GetProceduralFlags() const { return m_ProceduralFlags; }
    const TextureParameters& GetTextureParameters() const { return m_TextureParameters; }
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    const std::vector<uint8_t>& GetBakedData() const { return m_BakedData; }
    void SetBakedData(const std::vector<uint8_t>& data, const TextureParameters& parameters);

    // Steps 3 and 4 of the awake: the device format and the normal-map usage.
    void FixNormalUsageAndFormatAtRuntime();
    ProceduralTexture* Clone(ProceduralMaterial* owner);
    void AwakeClone();
    // Generated pixels, main thread; the buffer stays the caller's.
    void UploadSubstanceTexture(SubstanceTexture_& result);
    void UploadBakedTexture();
    void UploadWaitingTexture();
    void RemoveTexture();
    void Invalidate();
    // Level 0 of a raw output of a readable material; the rectangle is not used.
    bool GetPixels32(int x, int y, int width, int height, ColorRGBA32* out) const;
    bool ExtractImage(ImageReference& destination, int image) const override;

private:
    int UploadColorSpace() const;
    void ApplySamplerSettings(bool mipMaps);

    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    ProceduralMaterial* m_OwnerMaterial = nullptr;
    uint64_t m_SubstanceTextureUID = 0;
    uint32_t m_SourceOutputUID = 0;
    int32_t m_Type = 0;
    int32_t m_AlphaSource = 0;
    uint64_t m_AlphaSourceUID = 0;
    bool m_AlphaSourceIsGrayscale = true;
    bool m_AlphaSourceIsInverted = false;
    int32_t m_Mipmaps = 0;
    uint32_t m_ProceduralFlags = 0;
    int32_t m_UploadState = kUploadedNothing;
    int32_t m_Format = 0;
    int32_t m_UploadFormat = 4;
    TextureParameters m_TextureParameters;
    std::vector<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;
    TextureID m_CloneSourceTextureID = 0;
};

// The device format of a stored output format: 0 PVRTC_RGBA4, 2 PVRTC_RGB4,
// any other RGBA32.
int GetSubstanceTextureFormat(int substanceFormat, bool unused = false);

void RegisterClass_ProceduralTexture();
