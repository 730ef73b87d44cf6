// The two deferred paths. Light pre-pass: a base pass writes normals, depth
// and stencil marks, every light adds into a light buffer restricted by those
// marks, and a final pass draws the objects again reading the buffer.
// Deferred shading: one pass fills a G-buffer of up to four targets, the
// lights accumulate into its fourth (or straight into an HDR camera's target)
// and, for LDR, one blit combines it into the camera's target. Both share the
// stencil marks, lighting layers, light volumes and light drawing.
#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Math/Color.h"

class Light;
class RenderTexture;

// Up to four layers that some light does not light get a stencil bit each
// (3, 2, 1, 0 from the lowest layer up), so a light can skip their pixels.
struct LightingLayers
{
    explicit LightingLayers(uint32_t layerMask);

    uint32_t mask;
    int32_t stencilBit[32];
    int32_t count;
};

// The layers some light of the light manager does not light (lights with an
// empty culling mask aside); 0 without lights.
uint32_t CalculateLightingLayers();

// The stencil bits of the layers light does not light; 0 for a light of every layer.
uint32_t LightMask(const Light& light, const LightingLayers& layers);

// What the base passes write into the stencil for an object: 128 when it is
// lightmapped or lit by probes, else 192; 32 more beyond the shadow distance;
// the layer's bit when it has one.
int CalculateBaseStencilReference(bool lightmappedOrProbes, bool withinShadowDistance, const LightingLayers& layers,
                                  int layer);

// The flat ambient the deferred paths send, in linear space when lighting is.
ColorRGBAf DeferredAmbientColor(const ColorRGBAf& flat, bool linearLighting);

// Draws the opaque objects the pre-pass way; the ones whose shaders have no
// pre-pass sub-shader go to remaining for the forward loop. depthTexture and
// depthNormalsTexture are the frame's (null when not made).
void DoPrePassRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects,
                         RenderObjectDataContainer& remaining, RenderTexture*& depthTexture,
                         RenderTexture*& depthNormalsTexture, ActiveLights& lights, bool linearLighting,
                         bool& depthWasResolved);

// The material deferred shading lights with, made from the graphics
// settings' deferred shader when needed; null without one.
Ludra::Material* GetDeferredShadingMaterial();

// Deferred shading's loop, with the same arguments. Without the graphics
// settings' deferred shader it draws nothing and hands every object to remaining.
void DoDeferredRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects,
                          RenderObjectDataContainer& remaining, RenderTexture*& depthTexture,
                          RenderTexture*& depthNormalsTexture, ActiveLights& lights, bool linearLighting,
                          bool& depthWasResolved);
