// The volume texture: width x height x depth texels in a plain pixel format,
// optionally with a chain in which all three sides halve. Its pixels stay in
// one buffer for the object's life (no shared store, never rescaled); it is
// uploaded only where the device has volume textures.
#pragma once

#include <cstdint>

#include "Runtime/Graphics/Texture.h"

class ImageReference;

class Texture3D : public Texture
{
public:
    static constexpr int32_t kClassID = ClassID_Texture3D;
    using Super = Texture;
    static const ObjectTransferRedirects<Texture3D> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<Texture3D>("Texture3D", false); }

    Texture3D(MemLabelId label, ObjectCreationMode mode);
    ~Texture3D() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    size_t GetRuntimeMemorySize() const override { return m_DataSize; }
    int GetDimension() const override { return 3; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    void UnloadFromGfxDevice(bool force) override;
    void UploadToGfxDevice() override;

    // Sides powers of two up to 1024, a plain format (1 to 9); the buffer is
    // filled with 205. False (with the reason logged) otherwise.
    bool InitTexture(int width, int height, int depth, int format, bool mipMaps);
    // Slice 0, scaled to the destination.
    bool ExtractImage(ImageReference& destination, int image) const override;
    int CountMipmaps() const override;
    void UpdateImageData(bool rebuildMips);
    void RebuildMipMap();
    // False without volume-texture support.
    bool UploadTexture(bool forceNew);

    int GetDepth() const { return m_Depth; }
    int GetFormat() const { return m_Format; }
    uint8_t* GetData() { return m_Data; }
    const uint8_t* GetData() const { return m_Data; }
    uint32_t GetDataSize() const { return m_DataSize; }
    bool IsUploaded() const { return m_Uploaded; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Bytes of the whole chain (or level 0 alone); -1 for a format without a
    // pixel size or a size that does not fit 31 bits.
    static int64_t ComputeDataSize(int width, int height, int depth, int format, bool mipMaps);

private:
    void FreeData();
    void DeleteDeviceTexture();
    // Buffer of size plus the format's slack bytes; null when it cannot be had.
    static uint8_t* AllocateData(int64_t size, int format);

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Depth = 0;
    int32_t m_Format = 5;
    uint8_t* m_Data = nullptr;
    uint32_t m_DataSize = 0;
    bool m_MipMap = false;
    bool m_Uploaded = false;
};

void RegisterClass_Texture3D();
