// The abstract engine object behind every sampled image: sampler settings,
// the stored colour space and usage mode, the UV scale and texel size shaders
// read, and the shader texture slots that point at it.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Graphics/TextureSettings.h"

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

    Texture(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    void MainThreadCleanup() override;
    void CheckConsistency() override { m_TextureSettings.CheckConsistency(); }
    void Reset() override;
    bool ShouldIgnoreInGarbageDependencyTracking() override { return true; }

    virtual int GetDimension() const = 0;
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual bool HasMipMap() const { return m_MipMap; }
    // Sampler changes reach the device and the slots that use this texture.
    virtual void ApplySettings() { NotifyMipBiasChanged(); }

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

    void AddTexEnvUser(TextureUserSlot* slot);
    void RemoveTexEnvUser(TextureUserSlot* slot, int index);
    void NotifyMipBiasChanged();
    void NotifyUVScaleChanged();
    void ClearTexEnvUsers();
    size_t GetTexEnvUserCount() const { return m_TexEnvUsers.size(); }

protected:
    TextureSettings m_TextureSettings;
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
