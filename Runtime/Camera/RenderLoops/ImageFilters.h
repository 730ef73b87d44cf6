// A camera's image effects: the filters that run on the opaque picture and
// those that run on the final one, the pooled textures that carry the
// picture between the camera and the filters, the chain that runs one list
// with two alternating textures, and the blits that copy one texture into
// another through a material (command buffers and the deferred loops use
// them too).
#pragma once

#include <cstdint>
#include <vector>

class RenderTexture;
class Texture;
namespace Ludra
{
class Component;
class Material;
}  // namespace Ludra

// Runs one filter: reads source, writes destination (null: the screen).
using ImageFilterCallback = void (*)(Ludra::Component* component, RenderTexture* source, RenderTexture* destination);

struct ImageFilter
{
    Ludra::Component* component = nullptr;
    ImageFilterCallback callback = nullptr;
    // The filter turns an HDR picture into a low-dynamic-range one.
    bool transformsToLDR = false;
    // The filter runs after the opaque objects, before the transparent ones.
    bool opaque = false;
};

class ImageFilters
{
public:
    ImageFilters() = default;
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;

    bool HasOpaqueFilters() const { return !m_OpaqueFilters.empty(); }
    bool HasFinalFilters() const { return !m_FinalFilters.empty(); }
    bool HasAnyFilters() const { return HasOpaqueFilters() || HasFinalFilters(); }
    const std::vector<ImageFilter>& GetOpaqueFilters() const { return m_OpaqueFilters; }
    const std::vector<ImageFilter>& GetFinalFilters() const { return m_FinalFilters; }

    // Filters of one game object run in the order of their components; one
    // of an equal place runs after those already listed.
    void AddImageFilter(const ImageFilter& filter);
    // Every entry of that component and callback, from both lists.
    void RemoveImageFilter(const ImageFilter& filter);

    // Takes the two pooled targets the camera draws into when filters (or
    // forceIntoRT) need them; targets a previous frame left are returned first.
    void Prepare(bool forceIntoRT, bool hdr, int antiAliasing);
    RenderTexture* GetTargetBeforeOpaque() const { return m_TargetBeforeOpaque; }
    RenderTexture* GetTargetAfterOpaque(bool forceIntoRT, bool usingScreenToComposite) const;
    RenderTexture* GetTargetFinal() const { return m_TargetFinal; }
    // Runs the opaque or the final list. The final pass returns both
    // prepared targets to the pool.
    void DoRender(RenderTexture* destination, bool forceIntoRT, bool opaquePass, bool usingScreenToComposite,
                  bool hdr);
    // An LDR temporary in place of texture (in whichever prepared slot held
    // it), texture returned to the pool; null for null.
    RenderTexture* SwitchTargetToLDR(RenderTexture* texture, bool sRGB);
    // Returns the slot's texture to the pool, forgetting it everywhere.
    void ReleaseTargetForLDR(RenderTexture*& slot);
    // Returns the prepared targets a frame did not finish with.
    void ReleasePreparedTargets();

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
    // Binds texture (null the back buffer) with its surfaces (inside a chain,
    // the chain destination with the chain source's depth) and sets sRGB
    // writing to suit it.
    static void SetCurrentRenderTarget(RenderTexture* texture, uint32_t setActiveFlags, int cubeFace);
    // Whether the device can run filters at all: non-power-of-two render
    // textures and render textures themselves.
    static bool CanUseImageFilters();

private:
    std::vector<ImageFilter> m_OpaqueFilters;
    std::vector<ImageFilter> m_FinalFilters;
    RenderTexture* m_TargetBeforeOpaque = nullptr;
    RenderTexture* m_TargetAfterOpaque = nullptr;
    RenderTexture* m_TargetFinal = nullptr;
};
