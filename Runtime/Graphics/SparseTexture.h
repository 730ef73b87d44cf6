// A 2D texture whose device storage the device commits tile by tile. The
// class holds only its description and deletes its device texture when asked;
// it has no CPU pixels and uploads nothing itself.
#pragma once

#include <cstdint>

#include "Runtime/Graphics/Texture.h"

class SparseTexture : public Texture
{
public:
    static constexpr int32_t kClassID = ClassID_SparseTexture;
    using Super = Texture;
    static const ObjectTransferRedirects<SparseTexture> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<SparseTexture>("SparseTexture", false); }

    SparseTexture(MemLabelId label, ObjectCreationMode mode);
    ~SparseTexture() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    void MainThreadCleanup() override;
    int GetDimension() const override { return 2; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipCount > 1; }
    int CountMipmaps() const override { return m_MipCount; }
    void UnloadFromGfxDevice(bool) override { DeleteDeviceTexture(); }
    void UploadToGfxDevice() override {}
    // Its pixels live on the device only.
    bool ExtractImage(ImageReference&, int) const override { return false; }

    // A back end that commits tiles sets the created flag after making the storage.
    void SetCreated(bool created) { m_Created = created; }
    bool IsCreated() const { return m_Created; }
    void SetDescription(int width, int height, int mipCount, int format)
    {
        m_Width = width;
        m_Height = height;
        m_MipCount = mipCount;
        m_Format = format;
    }
    int GetFormat() const { return m_Format; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void DeleteDeviceTexture();

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_MipCount = 1;
    int32_t m_Format = 5;
    bool m_Created = false;
};

void RegisterClass_SparseTexture();
