// The six-faced texture: a Texture2D whose store holds exactly six square
// images, uploaded in one call as a cube texture. It always clamps, is never
// rescaled or padded, and keeps the 2D textures its faces came from.
#pragma once

#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture2D.h"

class Cubemap : public Texture2D
{
public:
    static constexpr int32_t kClassID = ClassID_Cubemap;
    using Super = Texture2D;
    static const ObjectTransferRedirects<Cubemap> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<Cubemap>("Cubemap", false); }

    Cubemap(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    int GetDimension() const override { return 4; }
    // The image count is always 6.
    bool InitTexture(int width, int height, int format, int flags, int imageCount,
                     intptr_t nativeTexture = 0) override;
    void UploadTexture(bool forceNew) override;
    void RebuildMipMap() override;

    std::vector<PPtr<Texture2D>>& GetSourceTextures() { return m_SourceTextures; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    std::vector<PPtr<Texture2D>> m_SourceTextures;
};

void RegisterClass_Cubemap();
