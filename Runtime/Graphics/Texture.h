// The abstract engine object behind every sampled image: sampler settings,
// the stored colour space and usage mode, the UV scale and texel size shaders
// read, and the shader texture slots that point at it.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureSettings.h"

class ImageReference;
class Texture;

// A shader texture slot as a texture sees it; the shader properties' slot
// implements it.
class TextureUserSlot
{
public:
    virtual ~TextureUserSlot() = default;
    // Records the texture the slot samples and its index in the texture's list.
    virtual void SetTextureUser(Texture* texture, int index) = 0;
    virtual int GetTextureUserIndex() const = 0;
    virtual void TextureMipBiasChanged(float bias) = 0;
    virtual void TextureUVScaleChanged(float x, float y) = 0;
};

class Texture : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_Texture;
    using Super = NamedObject;
    static void RegisterClass() { RegisterObjectClass<Texture>("Texture", true); }

    Texture(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    void MainThreadCleanup() override;
    void CheckConsistency() override { m_TextureSettings.CheckConsistency(); }
    void Reset() override;
    bool ShouldIgnoreInGarbageDependencyTracking() override { return true; }

    virtual int GetDimension() const = 0;
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual bool HasMipMap() const { return m_MipMap; }
    virtual int CountMipmaps() const = 0;
    virtual bool IsNPOTAllowed() const { return false; }
    // Copies image (a face or slice where the texture has several) into the
    // destination at its size; false when there are no pixels to copy.
    virtual bool ExtractImage(ImageReference& destination, int image) const = 0;
    // The device texture's size; the data's size where the two never differ.
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    virtual TextureID GetUnscaledTextureID() const { return m_TexID; }
    virtual void UnloadFromGfxDevice(bool) {}
    virtual void UploadToGfxDevice() {}
    // Sampler changes reach the device and the slots that use this texture.
    virtual void ApplySettings();

    TextureID GetTextureID() const { return m_TexID; }
    // The stored colour space when the project renders in linear space, else 0.
    int GetDeviceColorSpace() const;

    static int GetMasterTextureLimit();
    static void SetMasterTextureLimit(int level, bool reload);
    // 0 off, 1 per texture, 2 forced minimum.
    static void SetAnisoLimit(int mode, bool force = false);
    static int GetAnisoMode();
    static void ReloadAll(bool unload, bool load, bool forceUnloadAll, bool keepTexEnvUsers);
    // Procedural textures reload through their materials, which the
    // procedural library installs.
    using ProceduralReload = void (*)(bool unload, bool load);
    static void SetProceduralReload(ProceduralReload reload);
    // The texture an uploaded identifier belongs to, or null.
    static Texture* FindTextureByID(TextureID id);
    static void RecordUploadedID(TextureID id, Texture* texture);
    static void ForgetUploadedID(TextureID id);
    // The project's colour space (1 linear, 0 gamma); the player installs it.
    using ActiveColorSpaceSource = int (*)();
    static void SetActiveColorSpaceSource(ActiveColorSpaceSource source);
    // 1 linear, 0 gamma, -1 without a source.
    static int GetActiveColorSpace();

    const TextureSettings& GetSettings() const { return m_TextureSettings; }
    TextureSettings& GetSettingsForLoad() { return m_TextureSettings; }
    void SetFilterMode(int mode);
    void SetWrapMode(int mode);
    void SetMipMapBias(float bias);
    void SetUsageMode(int mode);
    void SetStoredColorSpace(int space);
    void SetStoredColorSpaceNoDirtyNoApply(int space) { m_ColorSpace = space; }
    int GetUsageMode() const { return m_UsageMode; }
    int GetStoredColorSpace() const { return m_ColorSpace; }
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }
    // The part of the device texture the image covers; the slots follow.
    void SetUVScale(float x, float y);

    void AddTexEnvUser(TextureUserSlot* slot);
    void RemoveTexEnvUser(TextureUserSlot* slot, int index);
    void NotifyMipBiasChanged();
    void NotifyUVScaleChanged();
    void ClearTexEnvUsers();
    size_t GetTexEnvUserCount() const { return m_TexEnvUsers.size(); }

protected:
    TextureSettings m_TextureSettings;
    TextureID m_TexID = 0;
    int32_t m_UsageMode = 0;
    int32_t m_ColorSpace = 0;
    float m_UVScaleX = 1.0f;
    float m_UVScaleY = 1.0f;
    float m_TexelSizeX = 1.0f;
    float m_TexelSizeY = 1.0f;
    bool m_MipMap = false;

private:
    std::vector<TextureUserSlot*> m_TexEnvUsers;
};

void RegisterClass_Texture();

// Uploads a 2D chain, skipping the master limit's levels and the levels the
// device cannot hold; the fallback pixel when none fits.
void UploadTexture2DData(TextureID id, const uint8_t* data, int dataSize, int width, int height, int mipCount,
                         int format, uint32_t uploadFlags, int usageMode, int colorSpace, int baseLevel);
