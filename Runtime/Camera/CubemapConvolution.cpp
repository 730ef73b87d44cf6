/*
 * Renders a reflection probe into a texture, filters a cube map into blurrier mip levels and
 * blends two finished maps. A render borrows the probes' hidden camera, while the filters go
 * through RenderFace, which draws one quad for one face of one level with the material held in a
 * MaterialStateCache. The convolution blurs back and forth between the result and a scratch
 * texture, so levels must be made in rising order, and the work can be spread over several calls.
 * Device matrices, the frame and the shadow distance are restored by scope objects.
 */
#include "Runtime/Camera/CubemapConvolution.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/ReflectionProbe.h"
#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"

namespace
{
constexpr int kAllFaces = 63;

// Corner directions by face (+X, −X, +Y, −Y, +Z, −Z), for the screen
// corners (0, 0), (1, 0), (1, 1), (0, 1).
constexpr float kFaceCorners[6][4][3] = {
    {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}},
    {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}},
    {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},
    {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},
    {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}},
    {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}},
};

struct PropertyNames
{
    Vendra::FastPropertyName mainTex{"_MainTex"}, texel{"_Texel"}, level{"_Level"}, scale{"_Scale"},
        radius{"_Radius"}, texA{"_TexA"}, texB{"_TexB"}, value{"_value"}, drawLevel{"_DrawLevel"};
};

const PropertyNames& Names()
{
    static const PropertyNames names;
    return names;
}

// The hidden materials live for the run; one whose shader went (a test that
// destroyed it) is made again.
PPtr<Ludra::Material> gBlendMaterial, gBlurMaterial, gCopyMaterial;

// By name among the build's shaders, else the built-in resource that holds it
// (the data's shader registry need not name the built-in shaders).
Ludra::Material* MaterialOf(PPtr<Ludra::Material>& material, const char* shaderName, const char* resourceName)
{
    if (Ludra::Material* existing = material; existing != nullptr && existing->GetShader() != nullptr)
        return existing;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    if (shader == nullptr)
    {
        shader = dynamic_pptr_cast<Shader*>(GetBuiltinResourceObject(Shader::kClassID, resourceName));
        ParseShaderIfNeeded(shader);
    }
    if (shader == nullptr)
        return nullptr;
    Ludra::Material* made = Ludra::Material::CreateMaterial(*shader, ::Object::kHideFlagsHideAndDontSave);
    material = made;
    return made;
}

// The drawing state of one convolution or blend.
struct MaterialStateCache
{
    explicit MaterialStateCache(GfxDevice& d) : device(d) {}

    void SetMaterial(Ludra::Material* m)
    {
        // SetPass runs only on a change of material, so the faces of one level share a single pass
        // setup. Values set on the material itself later are not applied by asking for the same
        // material again.
        if (m == material)
            return;
        material = m;
        channels = material->SetPass(0, Vendra::GetSharedPassContext(), 0, true);
    }

    GfxDevice& device;
    Ludra::Material* material = nullptr;
    const ChannelAssigns* channels = nullptr;
    MaterialPropertyBlock properties;
};

void RenderFace(MaterialStateCache& cache, RenderTexture* target, int mip, int face, float z)
{
    GfxDevice& device = cache.device;
    RenderTexture::SetActive(target, mip, face, 0);
    if (gGraphicsCaps.gles.hasClearOnLoad || gGraphicsCaps.gles.hasInvalidateOnLoad)
    {
        device.Clear(kGfxClearColor, ColorRGBAf(1.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    }
    // A 1 × 1 level is drawn through a 2 × 2 view (its one texel takes the
    // view's first): programs that can only bias the level they read need
    // the change across neighbouring texels. _DrawLevel is the level a view
    // of that size draws.
    int drawLevel = mip;
    // Level 7 of a 128-wide map is 1 × 1: it is drawn through the 2 × 2 view and reports level 6.
    // Without the mip > 0 test a map one texel wide would report level -1.
    if (target != nullptr && (target->GetDataWidth() >> mip) == 1 && mip > 0)
    {
        device.SetViewport(RectInt(0, 0, 2, 2));
        drawLevel = mip - 1;
    }
    LoadFullScreenOrthoMatrix(-1.0f, 100.0f, true, device);
    cache.properties.AddPropertyFloat(Names().drawLevel, float(drawLevel));
    device.SetMaterialProperties(cache.properties);
    // Emptied before the early return as well, so no value carries over into the next draw;
    // callers must therefore fill the block again for each face.
    cache.properties.Clear();
    if (cache.channels == nullptr)
        return;
    // Screen positions (0, 0), (0, 1), (1, 1), (1, 0): corners 0, 3, 2, 1.
    static constexpr int kCornerOrder[4] = {0, 3, 2, 1};
    static constexpr float kScreen[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    device.ImmediateBegin(kPrimitiveQuads, cache.channels);
    for (int corner : kCornerOrder)
    {
        // Interpolated over the quad, the four corner directions give each pixel the direction in
        // which to sample the source cube.
        const float* d = kFaceCorners[face][corner];
        device.ImmediateTexCoord(0, d[0], d[1], d[2]);
        device.ImmediateVertex(kScreen[corner][0], kScreen[corner][1], z);
    }
    device.ImmediateEnd();
}

// Draws into every face of the mask, face 0 first, stepping z down after
// each draw so that no draw is hidden behind an earlier one.
class FaceDraws
{
public:
    // One object has to serve a whole convolution: z carries on from level to level, and a level
    // can be drawn twice, by the blur and then by the final resampling.
    FaceDraws(MaterialStateCache& cache, int faceMask) : m_Cache(cache), m_FaceMask(faceMask) {}

    // The block's values hold for each face of the level.
    template <class SetProperties>
    void Level(RenderTexture* target, int mip, SetProperties&& setProperties)
    {
        for (int face = 0; face < 6; ++face)
        {
            if ((m_FaceMask & (1 << face)) == 0)
                continue;
            setProperties(m_Cache.properties);
            RenderFace(m_Cache, target, mip, face, m_Z);
            m_Z -= 1.0f / 65536.0f;
        }
    }

private:
    MaterialStateCache& m_Cache;
    int m_FaceMask;
    // 1 - 1/65536; the six faces of a level bring it down by 6/65536, about 0.00009.
    float m_Z = 0.9999847f;
};

// Opens a frame when the device is not inside one, and closes it again.
class FrameScope
{
public:
    // m_Began is settled before BeginFrame changes the answer, so a frame the caller had already
    // opened stays open after the destructor.
    explicit FrameScope(GfxDevice& device) : m_Device(device), m_Began(!device.IsInsideFrame())
    {
        if (m_Began)
        {
            device.BeginFrame();
            device.IsValidState();
        }
    }
    ~FrameScope()
    {
        if (m_Began)
            m_Device.EndFrame();
    }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    GfxDevice& m_Device;
    bool m_Began;
};

// 128 gives 7 and 100 gives 6, the level at which halving with rounding down reaches 1; widths 1
// and 0 both give 0.
unsigned LastLevelOf(int width)
{
    unsigned last = 0;
    while ((width >> (last + 1)) >= 1)
        ++last;
    return last;
}

void CopyLevel(FaceDraws& draws, MaterialStateCache& cache, Ludra::Material* copy, RenderTexture* source,
               RenderTexture* target, int level, float samplingLevel)
{
    cache.SetMaterial(copy);
    draws.Level(target, level, [&](MaterialPropertyBlock& block) {
        block.AddPropertyTexture(Names().mainTex, kTexDimCUBE, source->GetTextureID());
        block.AddPropertyFloat(Names().level, samplingLevel);
    });
}

// Near and far planes, clearing, the quantised background, the culling mask
// and the shadow distance of the probe, for both kinds of render.
void SetUpProbeCamera(Camera& camera, const ReflectionProbe& probe)
{
    camera.SetNear(probe.GetNearClip());
    camera.SetFar(probe.GetFarClip());
    camera.SetClearFlags(probe.GetClearFlags());
    const ColorRGBAf& c = probe.GetBackgroundColor();
    // Steps of 1/255: 0.5 becomes round(127.5) / 255 = 128/255, about 0.502, and anything brighter
    // than 1 is cut to 1.
    auto quantise = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; };
    camera.SetBackgroundColor(ColorRGBAf(quantise(c.r), quantise(c.g), quantise(c.b), 1.0f));
    camera.SetCullingMask(probe.GetCullingMask());
}

// Sets the probe's shadow distance for the scope and restores the level's.
class ShadowDistanceScope
{
public:
    explicit ShadowDistanceScope(float distance) : m_Quality(GetQualitySettingsPtr())
    {
        if (m_Quality == nullptr)
            return;
        // Read before the override, or the destructor would restore the probe's distance instead
        // of the level's.
        m_Saved = m_Quality->GetCurrent().shadowDistance;
        m_Quality->SetShadowDistanceTemporarily(distance);
    }
    ~ShadowDistanceScope()
    {
        if (m_Quality != nullptr)
            m_Quality->SetShadowDistanceTemporarily(m_Saved);
    }
    ShadowDistanceScope(const ShadowDistanceScope&) = delete;
    ShadowDistanceScope& operator=(const ShadowDistanceScope&) = delete;

private:
    QualitySettings* m_Quality;
    float m_Saved = 0.0f;
};

// The probes' hidden camera and the two transforms a render places it by.
struct ProbeCamera
{
    Camera* camera = nullptr;
    Transform* cameraTransform = nullptr;
    const Transform* probeTransform = nullptr;
};

// False when the camera, the probe's game object or either transform is missing; both kinds of
// render then draw nothing with the camera. out may be partly filled in that case.
bool TakeProbeCamera(const ReflectionProbe& probe, ProbeCamera& out)
{
    out.camera = GetReflectionProbes().GetCamera();
    if (out.camera == nullptr || probe.GetGameObjectPtr() == nullptr)
        return false;
    out.cameraTransform = out.camera->GetGameObject().QueryComponentTransform();
    out.probeTransform = probe.GetGameObject().QueryComponentTransform();
    return out.cameraTransform != nullptr && out.probeTransform != nullptr;
}

void RenderCube(ReflectionProbe& probe, RenderTexture& target, int faceMask, bool useOcclusionCulling)
{
    // With a partial mask the other faces may hold earlier renders, so the first flag is set only
    // when all six are drawn again.
    target.DiscardContents(faceMask == kAllFaces, true);
    ProbeCamera taken;
    if (!TakeProbeCamera(probe, taken))
        return;
    Camera* camera = taken.camera;
    Transform* cameraTransform = taken.cameraTransform;
    const Transform* probeTransform = taken.probeTransform;
    // The faces follow the world axes: only the probe's position is used, not its rotation.
    cameraTransform->SetRotation(Quaternionf::identity());
    camera->SetOrthographic(false);
    // A counter, so each raise needs its matching decrement; the early return above comes before
    // it is raised.
    ++Skybox::m_DisableSun;
    cameraTransform->SetPosition(probeTransform->GetPosition());
    {
        ShadowDistanceScope shadows(probe.GetShadowDistance());
        SetUpProbeCamera(*camera, probe);
        camera->SetAspect(1.0f);
        camera->SetOcclusionCulling(useOcclusionCulling);
        camera->StandaloneRenderToCubemap(&target, faceMask);
    }
    --Skybox::m_DisableSun;
}

void RenderQuad(ReflectionProbe& probe, RenderTexture& target, bool useOcclusionCulling)
{
    ProbeCamera taken;
    if (!TakeProbeCamera(probe, taken))
        return;
    Camera* camera = taken.camera;
    Transform* cameraTransform = taken.cameraTransform;
    const Transform* probeTransform = taken.probeTransform;
    const Matrix4x4f frame = probeTransform->GetLocalToWorldMatrixNoScale();
    const Vector3f y = frame.GetAxisY(), z = frame.GetAxisZ(), p = frame.GetPosition();
    const Vector3f scale = probeTransform->GetWorldScaleLossy();
    Quaternionf rotation = Quaternionf::identity();
    LookRotationToQuaternion(-z, -y, &rotation);
    // The camera looks along -z from one near-clip distance in front, which puts its near plane
    // right through the probe's position.
    cameraTransform->SetPosition(p + z * probe.GetNearClip());
    cameraTransform->SetRotation(rotation);
    ShadowDistanceScope shadows(probe.GetShadowDistance());
    SetUpProbeCamera(*camera, probe);
    camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    camera->SetOrthographic(true);
    // The floor of 0.01 keeps the size and the aspect's divisor above zero for flat or negatively
    // scaled probes. A scale of (4, 2) gives size 2 and aspect 2.
    const float sx = std::max(0.01f, scale.x), sy = std::max(0.01f, scale.y);
    camera->SetOrthographicSize(sy);
    camera->SetAspect(sx / sy);
    camera->SetOcclusionCulling(useOcclusionCulling);
    camera->SetTargetTexture(&target);
    camera->StandaloneRender(2, nullptr, "");
}
}  // namespace

void CleanupCubemapConvolution()
{
    for (PPtr<Ludra::Material>* material : {&gBlendMaterial, &gBlurMaterial, &gCopyMaterial})
    {
        DestroySingleObject(static_cast<Ludra::Material*>(*material));
        *material = PPtr<Ludra::Material>();
    }
}

// Reads the same table RenderFace draws with; face must be 0 to 5, corner 0 to 3, and out needs
// room for three floats.
void CubeFaceCornerDirection(int face, int corner, float out[3])
{
    std::memcpy(out, kFaceCorners[face][corner], sizeof(float) * 3);
}

float ConvolutionSamplingLevel(int width, unsigned level, unsigned lastLevel)
{
    // Also keeps a one-texel map, whose lastLevel is 0, from reaching the division below.
    if ((width >> level) <= 1)
        return 7.0f;
    const float t = float(level) / float(lastLevel);
    const float r = std::pow(t, 1.5f) * 2.0f * float(width);
    // Finds the largest power of two, from 256 down to 1, that is not above r. For level 1 of a
    // 128-wide map with last level 7, t = 1/7 and r = 0.054 × 256 = 13.8; n falls to 4 and step is
    // 8, so the result is 2 + 5.8 / 8, about 2.73.
    int n = 9;
    while (n > 1 && std::ldexp(1.0f, n - 1) > r)
        --n;
    const float step = std::ldexp(1.0f, n - 1);
    return float(n - 2) + (r - step) / step;
}

void ProbeRenderer::Render(ReflectionProbe& probe, int faceMask, bool useOcclusionCulling)
{
    if (result == nullptr)
        return;
    if (probe.GetType() == ReflectionProbe::kCube)
        RenderCube(probe, *result, faceMask, useOcclusionCulling);
    else if (probe.GetType() == ReflectionProbe::kQuad)
        RenderQuad(probe, *result, useOcclusionCulling);
}

bool ProbeRenderer::Convolve(int faceMask, unsigned firstMip, unsigned lastMip, bool finish)
{
    if (result == nullptr || !result->HasMipMap())
        return false;
    return CubemapGPUConvolution(result, scratch, faceMask, firstMip, lastMip, finish);
}

bool CubemapGPUConvolution(RenderTexture* result, RenderTexture* scratch, int faceMask, unsigned firstMip,
                           unsigned lastMip, bool finish)
{
    if (result == nullptr || scratch == nullptr)
        return false;
    Ludra::Material* blur = MaterialOf(gBlurMaterial, "Hidden/CubeBlur", "Internal-CubeBlur.shader");
    Ludra::Material* copy = blur != nullptr ? MaterialOf(gCopyMaterial, "Hidden/CubeCopy", "Internal-CubeCopy.shader") : nullptr;
    if (blur == nullptr || copy == nullptr)
        return false;
    GfxDevice& device = GetGfxDevice();
    // The blur and the plain copies read whole levels, so both textures start on nearest
    // filtering; an earlier finishing call leaves the scratch texture trilinear.
    result->SetFilterMode(kTexFilterNearest);
    scratch->SetFilterMode(kTexFilterNearest);
    DeviceMVPMatricesState savedMatrices(device);
    FrameScope frame(device);
    MaterialStateCache cache(device);
    FaceDraws draws(cache, faceMask);

    const int width = result->GetDataWidth();
    const unsigned last = LastLevelOf(width);
    bool chainComplete = false;
    // One texel of the level being written: 1/64 for level 1 of a 128-wide map, 1/32 for level 2.
    // It doubles in the loop header so that skipped levels keep it in step.
    float texel = 1.0f / float(std::max(1, width >> 1));
    for (unsigned m = 1; m <= last; ++m, texel *= 2.0f)
    {
        if (m > lastMip)
            continue;
        if (m >= firstMip)
        {
            // Odd levels go into the scratch texture, even ones into the result.
            RenderTexture* source = (m & 1) != 0 ? result : scratch;
            // Level m reads level m - 1 from the texture that level was blurred into. A call
            // starting at an even firstMip above 0 thus needs the scratch texture as the previous
            // call left it, while an odd one starts from the result.
            RenderTexture* target = (m & 1) != 0 ? scratch : result;
            cache.SetMaterial(blur);
            draws.Level(target, int(m), [&](MaterialPropertyBlock& block) {
                block.AddPropertyTexture(Names().mainTex, kTexDimCUBE, source->GetTextureID());
                block.AddPropertyFloat(Names().texel, texel);
                block.AddPropertyFloat(Names().scale, 1.0f);
                block.AddPropertyFloat(Names().radius, 3.0f);
                block.AddPropertyFloat(Names().level, float(m - 1));
            });
        }
        // Updated for levels below firstMip too, which count as finished by earlier calls. A
        // 128-wide map is complete at level 7, so lastMip must reach 7 for the final chain to be
        // built.
        chainComplete = (width >> m) == 1;
    }

    bool done = false;
    if (chainComplete && finish)
    {
        // The scratch texture gathers the whole pyramid, then every level of
        // the result is resampled from it.
        for (unsigned i = 0; i <= last; ++i)
        {
            // Odd levels from firstMip on were just blurred into the scratch texture. Level 0, the
            // other even levels and whatever earlier calls made are taken from the result.
            if (i < firstMip || (i & 1) == 0)
                CopyLevel(draws, cache, copy, result, scratch, int(i), float(i));
        }
        // The levels sampled next are fractional: 2.73 mixes levels 2 and 3, which nearest
        // filtering cannot do. Level 0 of the result is not resampled and stays as rendered.
        scratch->SetFilterMode(kTexFilterTrilinear);
        for (unsigned j = 1; j <= last; ++j)
            CopyLevel(draws, cache, copy, scratch, result, int(j), ConvolutionSamplingLevel(width, j, last));
        // A caller that finishes one face per call must leave face 5 to the end, since only that
        // call reports true and turns on trilinear filtering for the result.
        done = (faceMask & (1 << 5)) != 0;
    }
    else if (scratch != result)
    {
        // Carries the odd levels back, so that a later finishing call finds every level below its
        // firstMip in the result.
        for (unsigned m = 1; m <= last && m <= lastMip; m += 2)
        {
            if (m < firstMip)
                continue;
            CopyLevel(draws, cache, copy, scratch, result, int(m), float(m));
            done = (width >> m) == 1 && (faceMask & (1 << 5)) != 0;
        }
    }
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    if (done)
        result->SetFilterMode(kTexFilterTrilinear);
    return done;
}

bool CubemapGPUBlend(Texture* a, Texture* b, float t, RenderTexture* target)
{
    Ludra::Material* blend = MaterialOf(gBlendMaterial, "Hidden/CubeBlend", "Internal-CubeBlend.shader");
    if (blend == nullptr || target == nullptr)
        return false;
    // The textures and the weight must be on the material before SetMaterial below applies its
    // pass.
    blend->SetTexture(Names().texA, a);
    blend->SetTexture(Names().texB, b);
    blend->SetFloat(Names().value, std::clamp(t, 0.0f, 1.0f));
    GfxDevice& device = GetGfxDevice();
    DeviceMVPMatricesState savedMatrices(device);
    FrameScope frame(device);
    MaterialStateCache cache(device);
    cache.SetMaterial(blend);
    const int levels = target->HasMipMap() ? int(LastLevelOf(target->GetDataWidth())) + 1 : 1;
    for (int m = 0; m < levels; ++m)
    {
        for (int face = 0; face < 6; ++face)
        {
            // RenderFace empties the block, so the level is given again for each face. One depth
            // does for all the draws, as each face of each level is drawn just once.
            cache.properties.AddPropertyFloat(Names().level, float(m));
            RenderFace(cache, target, m, face, 0.9999847f);
        }
    }
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    return true;
}
