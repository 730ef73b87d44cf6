// The ordinary image texture: the CPU pixels of one or more images, each with
// an optional mip chain, in a shared store; its stored form; pixel access for
// readable textures.
#pragma once

#include <cstdint>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"

class ImageReference;
class SharedTextureData;

class Texture2D : public Texture
{
public:
    static constexpr int32_t kClassID = ClassID_Texture2D;
    using Super = Texture;
    static const ObjectTransferRedirects<Texture2D> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<Texture2D>("Texture2D", false); }

    // Creation flags of InitTexture.
    enum
    {
        kMipmapMask = 0x01,
        kDeviceUploadFlag = 0x08,
        kNoInitialize = 0x10,
        kKeepDeviceTextures = 0x20,
        kNoCPUData = 0x40
    };

    Texture2D(MemLabelId label, ObjectCreationMode mode);
    ~Texture2D() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    void Reset() override;
    size_t GetRuntimeMemorySize() const override { return sizeof(Texture2D); }
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;
    void ApplySettings() override;
    TextureID GetUnscaledTextureID() const override;
    void UnloadFromGfxDevice(bool force) override;
    void UploadToGfxDevice() override;
    bool IsNPOTAllowed() const override;

    virtual void UploadTexture(bool forceNew);
    void UpdateImageData();
    void UpdateImageDataDontTouchMipmap();
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    bool ReadPixels(int image, int left, int bottom, int width, int height, int destX, int destY, bool flip,
                    bool rebuildMips);
    bool IsUploaded() const { return m_TextureUploaded; }
    bool IsUnscaledUploaded() const { return m_UnscaledTextureUploaded; }
    // Uploads the textures the loading thread queued, before their objects awake.
    static void IntegrateLoadedImmediately();
    // Whether the last integration held the queue's lock for its whole batch.
    static bool LastIntegrationHeldLock();

    int GetDimension() const override { return m_TextureDimension; }
    int GetDataWidth() const override { return m_DataWidth; }
    int GetDataHeight() const override { return m_DataHeight; }
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    int CountMipmaps() const override;
    int CountDataMipmaps() const;
    int GetImageCount() const;
    int GetDataFormat() const;
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool GetIsUnreloadable() const { return m_IsUnreloadable; }
    // For textures whose contents exist on the device only.
    void SetIsUnreloadable(bool unreloadable) { m_IsUnreloadable = unreloadable; }
    bool IsPowerOfTwo() const { return m_PowerOfTwo; }
    const SharedTextureData* GetTextureData() const { return m_TexData; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    virtual bool InitTexture(int width, int height, int format, int flags, int imageCount,
                             intptr_t nativeTexture = 0);
    bool ResizeWithFormat(int width, int height, int format, int flags);
    // Replaces a shared store by a private copy.
    void UnshareTextureData();

    bool CheckHasPixelData() const;
    bool GetWriteImageReference(ImageReference& out, int image, int mip);
    // Level 0 of an image in the (unshared) store, any format; null without one.
    uint8_t* GetWritableImageData(int image);
    bool ExtractImage(ImageReference& destination, int image) const override;
    void SetPixel(int image, int x, int y, const ColorRGBAf& color);
    ColorRGBAf GetPixelBilinear(int image, float u, float v) const;
    bool SetPixels(int x, int y, int width, int height, int pixelCount, const ColorRGBAf* colors, int mip, int image);
    bool GetPixels(int x, int y, int width, int height, int mip, ColorRGBA32* colors, int image) const;
    bool GetPixels32(int mip, ColorRGBA32* colors, int capacity) const;
    void SetPixels32(int mip, const ColorRGBA32* colors, int count);
    virtual void RebuildMipMap();

protected:
    void ReleaseTextureData();
    void DeleteDeviceTextures();
    // The copies a device that cannot take the data as it is gets.
    void CreateScaledAndPaddedData(SharedTextureData*& scaled, SharedTextureData*& padded);
    void SetDataSize(int width, int height);
    // Out of the loading's integration list, if it is there.
    void LeavePendingIntegration();
    // Pixel operations bound levels by the data's own chain.
    bool CheckMip(int mip) const;

    SharedTextureData* m_TexData = nullptr;
    int32_t m_TextureDimension = 0;
    int32_t m_DataWidth = 0;
    int32_t m_DataHeight = 0;
    int32_t m_GLWidth = 0;
    int32_t m_GLHeight = 0;
    int32_t m_CreationFlags = 0;
    bool m_PowerOfTwo = true;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_IsUnreloadable = false;
    bool m_TextureUploaded = false;
    bool m_UnscaledTextureUploaded = false;
    TextureID m_UnscaledTexID = 0;
};

void RegisterClass_Texture2D();
