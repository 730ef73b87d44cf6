// The texture through which a display's lower-resolution target is drawn
// onto the display: it owns no pixels and no device texture, only the size
// and texel size of the target it stands for; the blit maps its texture
// identifier to that target's device texture before each draw.
#pragma once

#include <cstdint>

#include "Runtime/Graphics/Texture.h"

class LowerResBlitTexture : public Texture
{
public:
    // Never stored or loaded, so it takes no class identifier of its own:
    // the registry knows it as a Texture.
    static constexpr int32_t kClassID = ClassID_Texture;
    using Super = Texture;

    LowerResBlitTexture(MemLabelId label, ObjectCreationMode mode) : Texture(label, mode) {}

    int GetDimension() const override { return 2; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    void ApplySettings() override {}
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    int GetStorageMemorySize() const { return 0; }

    void SetSize(int width, int height)
    {
        m_Width = width;
        m_Height = height;
    }
    void SetTexelSize(float x, float y)
    {
        m_TexelSizeX = x;
        m_TexelSizeY = y;
    }

private:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};
