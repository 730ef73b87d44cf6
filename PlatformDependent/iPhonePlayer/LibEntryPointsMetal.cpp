/*
 * Wraps the shell's Metal textures in engine surface records and passes target and frame calls on
 * to the metal layer. The colour and depth variants share one creation path and then add their
 * second texture to the record. The blit is done here on the CPU: it finishes the current target,
 * reads the source texture, scales it by nearest texel and writes the result into the target's
 * colour texture. Installing the device comes first, since it supplies the shell's functions and
 * registers the device creator.
 */
#include "PlatformDependent/iPhonePlayer/LibEntryPointsMetal.h"

#include <algorithm>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"

namespace
{
// Counts completed copies only; a refused or failed one doesn't raise it.
int gMetalBlits = 0;

RenderSurfaceDesc MetalDescription(const LudraRenderSurfaceDesc& d)
{
    return RenderSurfaceDesc {d.width, d.height, d.samples, d.backBuffer != 0};
}

// The surface's texture id, or a new one for a given texture; the texture
// is registered under it (the shell keeps owning it).
TextureID MetalTextureIDFromSurface(RenderSurfaceBase* surface, const mtl::Ref<mtl::Texture>& texture)
{
    // An existing id is kept, so a surface updated with a new texture is still found under its old
    // id, which is registered again for the new texture.
    TextureID id = surface != nullptr ? surface->textureID : 0;
    // A new id is made only for a surface without one that is given a texture; with neither id nor
    // texture the result stays 0.
    if (id == 0 && texture != nullptr)
        id = GfxDevice::CreateTextureID();
    if (id != 0 && texture != nullptr)
        if (TexturesMetal* textures = metal::GetTextureRegistry())
            textures->AddCreatedTexture(id, texture, true);
    return id;
}
}  // namespace

RenderSurfaceBase* LudraCreateExternalSurfaceMTL(RenderSurfaceBase* surface, bool isColor,
                                                 const mtl::Ref<mtl::Texture>& texture,
                                                 const LudraRenderSurfaceDesc& description)
{
    // The id is settled before the update, because it is read from the surface as it was passed
    // in.
    const TextureID id = MetalTextureIDFromSurface(surface, texture);
    auto* record = metal::CreateUpdateRenderSurface(static_cast<RenderSurfaceMetal*>(surface), isColor, id, 0,
                                                    MetalDescription(description));
    // Stored even when null, so an update without a texture replaces the one the record held.
    record->texture = texture;
    return record;
}

RenderSurfaceBase* LudraCreateExternalColorSurfaceMTL(RenderSurfaceBase* surface, const mtl::Ref<mtl::Texture>& texture,
                                                      const mtl::Ref<mtl::Texture>& second,
                                                      const LudraRenderSurfaceDesc& description)
{
    // The cast back is valid because the shared function returns the record that the metal layer
    // made.
    auto* record = static_cast<RenderSurfaceMetal*>(LudraCreateExternalSurfaceMTL(surface, true, texture, description));
    record->extraTexture = second;
    return record;
}

RenderSurfaceBase* LudraCreateExternalDepthSurfaceMTL(RenderSurfaceBase* surface, const mtl::Ref<mtl::Texture>& depth,
                                                      const mtl::Ref<mtl::Texture>& stencil,
                                                      const LudraRenderSurfaceDesc& description)
{
    auto* record = static_cast<RenderSurfaceMetal*>(LudraCreateExternalSurfaceMTL(surface, false, depth, description));
    // Depth surfaces keep their stencil in the same field that colour surfaces use for their
    // second texture, so its meaning depends on the kind of surface.
    record->extraTexture = stencil;
    return record;
}

void LudraSetAsDefaultFBOMetal(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    metal::SetAsDefaultFBO(color, depth);
}

void LudraSetFBOMetal(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Always names one colour attachment, in slot 0, whether or not the colour surface is null.
    FramebufferAttachmentsMetal attachments;
    attachments.color[0] = color;
    attachments.colorCount = 1;
    attachments.depth = depth;
    metal::SetRenderTarget(attachments);
}

void LudraBlitToSystemFBOMetal(const mtl::Ref<mtl::Texture>& texture, int sourceWidth, int sourceHeight, int destWidth,
                               int destHeight)
{
    // Read before the target is finished, so the copy goes to the surface that was current on
    // entry.
    auto* target = static_cast<RenderSurfaceMetal*>(metal::g_LudraFBO.color[0]);
    // Runs ahead of the checks, so the target is finished even when no copy follows.
    metal::FinishCurrentRenderTarget();
    if (texture == nullptr || target == nullptr || target->texture == nullptr || sourceWidth <= 0 ||
        sourceHeight <= 0 || destWidth <= 0 || destHeight <= 0)
        return;
    mtl::Texture& to = *target->texture;
    // Texels are copied as raw bytes, so the two formats must be the same. The size limits keep
    // the read and the write inside their textures; the sizes are already known to be positive, so
    // the casts to size_t keep their values.
    if (texture->PixelFormat() != to.PixelFormat() || size_t(sourceWidth) > texture->Width() ||
        size_t(sourceHeight) > texture->Height() || size_t(destWidth) > to.Width() || size_t(destHeight) > to.Height())
        return;
    // The substitute records draws without rasterising them, so the target
    // is copied here, nearest texel of the source for each pixel of the
    // target, rather than drawn through the screen manager's blit texture.
    const size_t pixel = mtl::GetFormatBlock(to.PixelFormat()).bytes;
    // Both buffers are tightly packed, without row padding: 640 by 480 at 4 bytes a pixel takes
    // 1,228,800 bytes.
    std::vector<uint8_t> source(size_t(sourceWidth) * size_t(sourceHeight) * pixel);
    std::vector<uint8_t> scaled(size_t(destWidth) * size_t(destHeight) * pixel);
    // A failed read leaves the target's pixels and the count as they were.
    if (!texture->GetBytes(source.data(), size_t(sourceWidth) * pixel,
                           mtl::Region::Make2D(0, 0, size_t(sourceWidth), size_t(sourceHeight)), 0))
        return;
    for (int y = 0; y < destHeight; ++y)
    {
        // Integer division rounds down to the source row: with 4 source rows and 8 target rows,
        // row 5 reads 5 * 4 / 8 = 2. The last row, 7, reads 3, so the index stays below the source
        // height.
        const size_t sy = size_t(y) * size_t(sourceHeight) / size_t(destHeight);
        for (int x = 0; x < destWidth; ++x)
        {
            const size_t sx = size_t(x) * size_t(sourceWidth) / size_t(destWidth);
            // Offsets are in bytes: in a source 4 wide at 4 bytes a pixel, row 2, column 1 starts
            // at (2 * 4 + 1) * 4 = 36.
            std::copy_n(&source[(sy * size_t(sourceWidth) + sx) * pixel], pixel,
                        &scaled[(size_t(y) * size_t(destWidth) + size_t(x)) * pixel]);
        }
    }
    // Writes the scaled rows in one go from the top-left corner; target pixels beyond the
    // destination size keep their contents.
    to.ReplaceRegion(mtl::Region::Make2D(0, 0, size_t(destWidth), size_t(destHeight)), 0, scaled.data(),
                     size_t(destWidth) * pixel);
    ++gMetalBlits;
}

int LudraBlitToSystemFBOMetalCount()
{
    return gMetalBlits;
}

void LudraStartMetalFrame(RenderSurfaceBase* color, RenderSurfaceBase* depth, int frame)
{
    metal::StartFrame(color, depth, frame);
}

mtl::Ref<mtl::CommandBuffer> LudraPrepareEndMetalFrame()
{
    return metal::PrepareEndFrame();
}

void LudraFinishedMetalFrame(int frame)
{
    metal::FinishedFrame(frame);
}

mtl::Ref<mtl::CommandBuffer> LudraCurrentMTLCommandBuffer()
{
    return metal::CurrentCommandBuffer();
}

void LudraInstallMetalDevice(const metal::ShellFunctions& shell)
{
    // The shell's functions are set before the creator is registered, so they are in place for any
    // device it makes.
    metal::SetShellFunctions(shell);
    RegisterGfxDeviceMetalCreator();
}
