// A camera's image effects: the filters that run on the opaque picture and
// those that run on the final one, and the blits that copy one texture into
// another through a material (the command buffers use them). No component
// adds filters yet, so both lists stay empty and the render loop skips the
// hand-off.
#pragma once

#include <cstdint>

class RenderTexture;
class Texture;
namespace Ludra
{
class Material;
}

class ImageFilters
{
public:
    bool HasOpaqueFilters() const { return m_OpaqueFilterCount > 0; }
    bool HasFinalFilters() const { return m_FinalFilterCount > 0; }
    bool HasAnyFilters() const { return HasOpaqueFilters() || HasFinalFilters(); }

    // Copies source into destination with the blit-copy material; without a
    // source, grabs the current target's pixels into destination.
    static void Blit(Texture* source, RenderTexture* destination);
    // A full-target quad through material's pass (-1 every pass), source
    // bound as _MainTex when the material has it.
    static void Blit(Texture* source, RenderTexture* destination, Ludra::Material* material, int pass,
                     bool setRenderTarget, int cubeFace);
    // "Hidden/BlitCopy"'s material, made on first use; null, logged, while
    // that shader cannot be found.
    static Ludra::Material* GetBlitCopyMaterial();
    // Binds texture (null the back buffer) with its own surfaces and sets
    // sRGB writing to suit it.
    static void SetCurrentRenderTarget(RenderTexture* texture, uint32_t setActiveFlags, int cubeFace);

private:
    int m_OpaqueFilterCount = 0;
    int m_FinalFilterCount = 0;
};
