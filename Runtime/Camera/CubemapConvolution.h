// How a realtime reflection probe's cube map is made: the probe renderer
// draws the scene from the probe into a cube map (a 2D texture for a quad
// probe); the convolution filters that map into a chain of ever blurrier
// mip levels, for rougher surfaces; the blend copies or mixes finished maps.
// The filters draw one full-screen quad per face and level with the hidden
// shaders "Hidden/CubeBlur", "Hidden/CubeCopy" and "Hidden/CubeBlend" (the
// built-in resources hold them); without them nothing is drawn.
#pragma once

#include <cstdint>

class ReflectionProbe;
class RenderTexture;
class Texture;

// What a pooled renderer's textures were made for; equal keys share them.
struct ProbeRendererKey
{
    int32_t gpu = 0;
    int32_t type = 0;
    int32_t resolution = 0;
    int32_t colorSpace = 0;
    bool hdr = false;
    bool sRGB = false;

    bool operator==(const ProbeRendererKey&) const = default;
};

class ProbeRenderer
{
public:
    // A cube probe renders the faces of the mask, a quad probe its plane,
    // into the result texture.
    void Render(ReflectionProbe& probe, int faceMask, bool useOcclusionCulling);
    // Blurs levels firstMip to lastMip of a result with mip maps (finish:
    // and builds the final chain from them).
    bool Convolve(int faceMask, unsigned firstMip, unsigned lastMip, bool finish);

    ProbeRendererKey key;
    bool available = true;
    RenderTexture* result = nullptr;
    RenderTexture* scratch = nullptr;
};

// Blurs each level from the one above into the result or the scratch
// texture in turn; with finish, once the chain reaches 1 × 1, resamples every
// level of the result from the whole pyramid. True when the final chain of
// face 5 was written.
bool CubemapGPUConvolution(RenderTexture* result, RenderTexture* scratch, int faceMask, unsigned firstMip,
                           unsigned lastMip, bool finish);
// Every face and level of target from a and b mixed by t (clamped to [0, 1]);
// false without the blend shader.
bool CubemapGPUBlend(Texture* a, Texture* b, float t, RenderTexture* target);

// Destroys the filter materials (they are made again on first use).
void CleanupCubemapConvolution();

// The pyramid level the final chain samples for level j of a width-wide map
// whose last level is lastLevel: a piecewise linear log2 of the blur radius,
// 7 for the 1 × 1 level.
float ConvolutionSamplingLevel(int width, unsigned level, unsigned lastLevel);
// The texture coordinate of a full-screen quad's corner (0 to 3 for screen
// (0, 0), (1, 0), (1, 1), (0, 1)) on a cube face.
void CubeFaceCornerDirection(int face, int corner, float out[3]);
