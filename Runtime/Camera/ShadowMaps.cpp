// Drawing one light's shadow map: the map's size and format, the cascade
// fit of a directional light, the cube faces of a point light, the spot
// light's frustum, the casters sorted and batched, and the screen-space
// collection of a directional map.
#include "Runtime/Camera/Shadows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/RenderLoopStats.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/BoundingUtils.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/LOD/LODGroupManager.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderImpl/ShaderTags.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The kFormat values index gGraphicsCaps.supportsRenderTextureFormat and are handed to
// GetTempBuffer as the format, so they have to keep the numbering the rest of the engine uses.
constexpr int kFormatARGB32 = 0;
constexpr int kFormatDepth = 1;
constexpr int kFormatShadowMap = 3;
constexpr int kFormatRGFloat = 12;
constexpr int kFormatRFloat = 14;
constexpr int kFormatRHalf = 15;
constexpr int kDepth16 = 1;
constexpr int kReadWriteLinear = 1;
// Skip restoring colour and depth: the map is cleared right after.
constexpr uint32_t kSetActiveNoRestore = 12;
// Up to 124 sort records live in a stack array inside RenderCasters; the 125th sends the whole set
// to a temporary heap block.
constexpr size_t kCasterSortOnStack = 124;
const char* const kCollectShaderName = "Hidden/Internal-PrePassCollectShadows";

// Callers keep the result in a function-local static, so each name is looked up on first use and
// not once per frame. A negative index means the parameter is absent.
int BuiltinVector(const char* name)
{
    return FindBuiltinVectorParam(name);
}

// Skips a negative index, so a parameter that was not found is passed over without a check at the
// call site.
void SetBuiltinVector(GfxDevice& device, int index, const Vector4f& value)
{
    if (index >= 0)
        device.GetBuiltinParamValues().SetVectorParam(index, value);
}

// The name is built on the first call instead of during static initialisation, so it does not
// depend on the order in which globals are constructed.
const Vendra::FastPropertyName& ShadowProjectionParamsName()
{
    static const Vendra::FastPropertyName name("_ShadowProjectionParams");
    return name;
}

const Vendra::FastPropertyName& ShadowMapTextureName()
{
    static const Vendra::FastPropertyName name("_ShadowMapTexture");
    return name;
}

// The dot products are true coordinates only while the axes are unit length and perpendicular. A
// point two units from origin along axes[0] gives (2, 0, 0).
Vector3f LightSpace(const Vector3f& p, const Vector3f& origin, const Vector3f axes[3])
{
    const Vector3f d = p - origin;
    return Vector3f(Dot(d, axes[0]), Dot(d, axes[1]), Dot(d, axes[2]));
}

// Texture space from clip space: x, y and z scaled by 0.5 and moved by 0.5.
Matrix4x4f ClipToTexture()
{
    // Clip coordinate -1 becomes 0.5 * -1 + 0.5 = 0, and 1 becomes 1.
    Matrix4x4f m = Matrix4x4f::identity;
    m.Get(0, 0) = m.Get(1, 1) = m.Get(2, 2) = 0.5f;
    m.Get(0, 3) = m.Get(1, 3) = m.Get(2, 3) = 0.5f;
    return m;
}

// Works on a copy, so neither argument changes. The right-hand matrix acts on a point first:
// Product(projection, view) applies the view and then the projection.
Matrix4x4f Product(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out = a;
    out *= b;
    return out;
}

// A world-to-view matrix from a light camera's light-to-world matrix: its
// inverse with the z axis negated (views look down -z).
Matrix4x4f ViewFromLightMatrix(const Matrix4x4f& lightMatrix)
{
    Matrix4x4f inverse = InverseOrIdentity(lightMatrix);
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    return Product(flip, inverse);
}

// Returns x, y and z before the perspective divide, with w handed back separately. The caller has
// to divide, and has to guard against a w of zero first.
Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& p, float& w)
{
    const float x = m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3);
    const float y = m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3);
    const float z = m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3);
    w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    return Vector3f(x, y, z);
}

// The member pointer lets one helper read any integer setting of the current quality level. The
// fallback applies when there are no quality settings at all.
int QualityInt(int QualitySetting::*field, int fallback)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().*field : fallback;
}

// A caster names its parts by a half-open index range, partsStart up to but not including
// partsEnd. Indices stay valid when the parts array grows and moves, which pointers would not.
struct CasterArrays
{
    CasterArrays() : casters(kMemShadow), parts(kMemShadow)
    {
        casters.reserve(64);
        parts.reserve(64);
    }
    dynamic_array<ShadowCasterData> casters;
    dynamic_array<ShadowCasterPartData> parts;
};

// Decides whether two fades can share one batch. Opposite signs never match. Non-negative fades
// are compared in steps of a sixteenth: 0.50 and 0.55 both give 8 and match, while 0.57 gives 9
// and does not. Negative fades have to be equal to within 1e-6.
bool SameLODFade(float a, float b)
{
    if ((a < 0.0f) != (b < 0.0f))
        return false;
    if (a >= 0.0f)
        return static_cast<int>(16.0f * a) == static_cast<int>(16.0f * b);
    return std::fabs(a - b) <= 1e-6f;
}

// Zero stands for no property block, so two renderers without one compare equal and can share a
// batch.
uint32_t PropertyBlockHash(const BaseRenderer& renderer)
{
    const MaterialPropertyBlock* block = renderer.GetPropertyBlock();
    return block != nullptr ? block->GetHash() : 0u;
}

// Draws the casters whose mask holds this cascade's bit: it counts their parts, builds one sort
// record per part, sorts, and then batches neighbours that share state. The caller must already
// have set the target, viewport, matrices and light parameters. Point and spot lights pass cascade
// 0.
void RenderCasters(int cascade, const dynamic_array<ShadowCasterData>& casters,
                   const dynamic_array<ShadowCasterPartData>& parts, const ShadowCameraData& data,
                   Vendra::ShaderPassContext& passContext)
{
    GfxDevice& device = GetGfxDevice();
    DeviceMVPMatricesState savedMatrices(device);
    const uint32_t bit = 1u << cascade;
    size_t count = 0;
    // Counting first gives the buffer its exact size. The fill loop below has to use the same mask
    // test, or it would write past the end.
    for (const ShadowCasterData& caster : casters)
        if ((caster.visibleCascades & bit) != 0)
            count += size_t(caster.partsEnd - caster.partsStart);
    CompactCasterSortData onStack[kCasterSortOnStack];
    CompactCasterSortData* sorted = onStack;
    if (count > kCasterSortOnStack)
        sorted = static_cast<CompactCasterSortData*>(malloc_internal(
            sizeof(CompactCasterSortData) * count, alignof(CompactCasterSortData), kMemTempAlloc, 0, "", __LINE__));
    size_t n = 0;
    for (size_t c = 0; c < casters.size(); ++c)
    {
        const ShadowCasterData& caster = casters[c];
        if ((caster.visibleCascades & bit) == 0)
            continue;
        // The sort depth comes from the viewing camera's matrix in data, not from the light's. The
        // centre of the bounds is projected, and a w of zero falls back to depth 0.
        float w = 0.0f;
        const Vector3f clip = ProjectPoint(data.cameraWorldToClip, caster.worldAABB->GetCenter(), w);
        const float depth = w != 0.0f ? clip.z / w : 0.0f;
        const BaseRenderer& renderer = *caster.node->renderer;
        for (int p = caster.partsStart; p < caster.partsEnd; ++p)
        {
            Material& material = *parts[size_t(p)].material;
            // The shadow caster hash read below goes into the sort keys, so the properties must
            // exist and the hashes be current before it is taken. A stale hash would group the
            // wrong parts.
            if (material.GetProperties() == nullptr)
                material.BuildProperties();
            if (material.AreHashesDirty())
                material.UpdateHashes();
            CompactCasterSortData& record = sorted[n++];
            // The draw loop keeps the pass and cull mode for as long as key1 stays the same, so
            // parts that need a different pass or cull mode must come out of here with a different
            // key1.
            MakeCasterSortKeys(depth, renderer.GetMeshIDSmall(), material.GetShadowCasterHash(),
                               renderer.GetShadowCastingMode() == 2, record);
            record.casterIndex = int32_t(c);
            record.partIndex = p;
        }
    }
    // Batches form only between neighbours in this order, so the order decides how many state
    // changes the loop below makes.
    std::sort(sorted, sorted + n, CompactShadowCasterKeySorter());
    if (n > 0)
    {
        // This bias is device-wide state. It is put back to zero after the loop so that later
        // drawing is not pushed back in depth.
        device.SetGlobalDepthBias(1.0f, 1.0f);
        SetupLODFade(device, passContext, 0.0f);
        RenderLoopStats stats;
        BatchRenderer batch(stats);
        BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
        // The caller's bias is read once as the baseline, because flat renderers replace it for a
        // moment in the loop and it has to be put back afterwards.
        const Vector4f bias = values.GetVectorParam(kShaderVecLightShadowBias);
        int cullMode = kCullUnknown;
        const ChannelAssigns* channels = nullptr;
        const CompactCasterSortData* previous = nullptr;
        uint32_t previousBlock = 0;
        float previousFade = 0.0f;
        for (size_t i = 0; i < n; ++i)
        {
            const CompactCasterSortData& entry = sorted[i];
            const ShadowCasterData& caster = casters[size_t(entry.casterIndex)];
            const ShadowCasterPartData& part = parts[size_t(entry.partIndex)];
            BaseRenderer& renderer = *caster.node->renderer;
            // Brings a moved renderer up to date just before it is drawn. Clearing the flags means
            // a caster that appears in several cascades or cube faces does this work once.
            if (renderer.IsTransformDirty() || renderer.IsBoundsDirty())
            {
                renderer.UpdateTransformInfo();
                renderer.ClearDirtyFlags();
            }
            const uint32_t blockHash = PropertyBlockHash(renderer);
            // A part joins the current run only if the key, the property block and the fade all
            // match the part before it. The first entry has no predecessor, so it takes the other
            // branch and sets up the state.
            const bool continues = previous != nullptr && previous->key1 == entry.key1 &&
                                   previousBlock == blockHash && SameLODFade(previousFade, caster.lodFade);
            if (continues)
            {
                // The run's pass stays set, but a shader that disables batching must not have its
                // object merged with the ones queued before it, so those are drawn first.
                if (Shader::ShaderDisablesBatching(part.shader, caster.lodFade))
                    batch.Flush();
            }
            else
            {
                // The queued parts belong to the old fade, cull mode and pass, so they must be
                // drawn before any of the three changes.
                batch.Flush();
                SetupLODFade(device, passContext, caster.lodFade);
                // Shadow casting mode 2 draws both sides of the triangles. Other modes go back to
                // kCullUnknown, the same value the device is left with at the end, so the device
                // is called only on a change.
                const int wanted = renderer.GetShadowCastingMode() == 2 ? kCullOff : kCullUnknown;
                if (wanted != cullMode)
                {
                    device.SetForceCullMode(CullMode(wanted));
                    cullMode = wanted;
                }
                // Particles, trails and lines are flat: a normal offset would tear them apart.
                const uint8_t type = renderer.GetRendererType();
                const bool flat = type >= 5 && type <= 8;
                // The z component scales the normal offset. It is zero just while the pass is
                // being set, and the baseline returns straight after so that the next run gets its
                // full offset.
                if (flat)
                    values.SetVectorParam(kShaderVecLightShadowBias, Vector4f(bias.x, bias.y, 0.0f, bias.w));
                channels = part.material->SetShadowCasterPassWithShader(part.shader, passContext, part.subShaderIndex);
                if (flat)
                    values.SetVectorParam(kShaderVecLightShadowBias, bias);
            }
            // Null channels mean the pass could not be set, and the parts of that run are then
            // skipped. The value carries over to the parts that continue the run.
            if (channels != nullptr)
                batch.Add(&renderer, renderer.GetTransformInfo(), part.subsetIndex, channels);
            previous = &entry;
            previousBlock = blockHash;
            previousFade = caster.lodFade;
        }
        // The last run is still queued here. It has to be drawn before the depth bias and cull
        // mode are reset below.
        batch.Flush();
    }
    device.SetGlobalDepthBias(0.0f, 0.0f);
    device.SetForceCullMode(kCullUnknown);
    if (sorted != onStack)
        free_alloc_internal(sorted, kMemTempAlloc);
}

// Gathers the renderers of the light's caster lists that have a shadow
// caster pass; grows inView by those of a directional light inside the view.
void GatherCasters(const ShadowedLight& shadowed, const ShadowCameraData& data, bool directional,
                   CasterArrays& out, MinMaxAABB& inView)
{
    // Each material slot with a usable shadow caster pass becomes a part, and the parts of one
    // renderer become one caster. The casters point into these cull lists, so the lists must stay
    // unchanged until the map is drawn.
    const SceneCullingParameters& parameters = shadowed.cullParameters;
    for (int l = 0; l < kVisibleListCount; ++l)
    {
        const RendererCullData& list = parameters.renderers[l];
        const IndexList& indices = shadowed.visibleCasters.visible[l];
        for (int k = 0; k < indices.size; ++k)
        {
            const int32_t index = indices.indices[k];
            if (index < 0 || index >= list.rendererCount)
                continue;
            const SceneNode& node = list.nodes[index];
            const AABB& bounds = list.bounds[index];
            BaseRenderer* renderer = node.renderer;
            if (renderer == nullptr)
                continue;
            // Tested for directional lights only, since the cascade fit is what uses the bounds
            // gathered in inView. For other lights inView is left as it came.
            const bool visible = directional && IntersectAABBFrustumFull(bounds, data.cameraCullPlanes);
            const int32_t firstPart = int32_t(out.parts.size());
            for (int m = 0, materials = renderer->GetMaterialCount(); m < materials; ++m)
            {
                Material* material = renderer->GetMaterial(m);
                if (material == nullptr)
                    continue;
                Shader* own = material->GetShader();
                if (own == nullptr)
                    continue;
                // The replacement shader, when there is one, supplies the pass, while the
                // material's own shader still takes part in choosing the sub-shader. A negative
                // index means that nothing suits this material.
                Shader* shader = data.replacementShader != nullptr ? data.replacementShader : own;
                const int sub = CalculateSubShaderIndexToUse(*own, data.replacementShader, data.replacementTagID);
                int passIndex = -1;
                if (sub < 0 || shader->GetShadowCasterPassToUse(sub, passIndex) == nullptr)
                    continue;
                ShadowCasterPartData& part = out.parts.push_back_construct();
                part.subsetIndex = renderer->GetSubsetIndex(m);
                part.subShaderIndex = sub;
                part.shader = shader;
                part.material = material;
            }
            // No material qualified, so no caster is made. Every caster in the array therefore has
            // at least one part.
            if (int32_t(out.parts.size()) == firstPart)
                continue;
            ShadowCasterData& caster = out.casters.push_back_construct();
            caster.node = &node;
            caster.worldAABB = &bounds;
            caster.partsStart = firstPart;
            caster.partsEnd = int32_t(out.parts.size());
            // Starts with bit 0 set. A spot light uses the mask as it stands and draws each
            // gathered caster; a point light overwrites it for every face.
            caster.visibleCascades = 1;
            const LODDataArray* lod = parameters.lodDataArray;
            caster.lodFade = 0.0f;
            if (lod != nullptr && node.lodMask != 0)
            {
                const LODDataArray& set = lod[node.lodDataSet];
                // The bounds check keeps a LOD group index beyond this set from reading past its
                // arrays. Such a caster keeps the fade of 0.
                if (set.masks != nullptr && node.lodGroupIndex < set.count)
                    caster.lodFade =
                        LODGroupManager::CalculateLODFade(node.lodGroupIndex, node.lodMask, set.masks, set.fades);
            }
            // Reached only by renderers that really cast, so objects without a shadow pass do not
            // stretch the bounds that cascades are fitted to.
            if (visible)
            {
                inView.Encapsulate(bounds.GetCenter() - bounds.GetExtent());
                inView.Encapsulate(bounds.GetCenter() + bounds.GetExtent());
            }
        }
    }
}

// Bits 0, 1 and 2 of the index pick the maximum in x, y and z. Index 5 is binary 101 and gives
// maximum x, minimum y, maximum z.
void Corners(const MinMaxAABB& box, Vector3f out[8])
{
    for (int i = 0; i < 8; ++i)
        out[i] = Vector3f((i & 1) ? box.m_Max.x : box.m_Min.x, (i & 2) ? box.m_Max.y : box.m_Min.y,
                          (i & 4) ? box.m_Max.z : box.m_Min.z);
}

// What the cascades of one light share. RenderShadowMaps fills the axes, direction and bounds;
// RenderDirectional fills the tile layout from the finished map size. FitCascade reads both
// groups, so it can run only after the two are done.
struct DirectionalSetup
{
    Vector3f axes[3];  // the light's x, y and z directions
    Vector3f lightDir;
    MinMaxAABB casterBounds;
    MinMaxAABB receiverBounds;
    int columns;
    int rows;
    int cascadeWidth;
    int cascadeHeight;
};

// The light camera of cascade i; false leaves it disabled.
bool FitCascade(int i, const ShadowCameraData& data, const DirectionalSetup& setup, ShadowCascadeInfo& cascade)
{
    const Camera& camera = *data.camera;
    // Mode 1 fits a sphere around the slice, mode 0 fits the hull of the slice and the receivers,
    // and any other value fits the eight slice corners. Without quality settings mode 1 applies.
    const int projection = QualityInt(&QualitySetting::shadowProjection, 1);
    const float nearPlane = data.projectionNear;
    const float farPlane = data.projectionFar;
    float factor = 1.0f;
    Matrix4x4f frustum = data.cameraClipToWorld;
    const bool stable = projection == 1;
    if (stable)
    {
        // The inverse of the projection alone gives frustum corners in camera space, so the fitted
        // sphere does not depend on where the camera stands or looks. The other modes work on
        // world-space corners from cameraClipToWorld.
        const Matrix4x4f implicit = camera.GetImplicitProjectionMatrix(nearPlane, farPlane);
        frustum = InverseOrIdentity(implicit);
        float w = 0.0f;
        Vector3f corner = ProjectPoint(frustum, Vector3f(1.0f, 1.0f, 1.0f), w);
        corner = std::fabs(w) > 1e-7f ? corner / w : Vector3f(0.0f, 0.0f, 0.0f);
        // r is the distance to the far corner divided by the far plane depth. With k at 0 the
        // factor is 1 / r: for r = 1.25 it is 0.8, so a shadow distance of 100 ends the slices at
        // depth 80, where the corner is exactly 100 away. A degenerate corner gives r = 0 and a
        // factor of 1.
        const float r = Magnitude(corner) / farPlane;
        const float k = CalculateShadowSphereOffset(camera);
        factor = r > 0.0f ? (k + std::sqrt(k * k + r * r * (1.0f - 2.0f * k))) / (r * r) : 1.0f;
    }
    // The part of the near-to-far range that has shadows. With near 1, far 101, distance 51 and
    // factor 1 it is 50 / 100 = 0.5. The negated comparison below also turns away a NaN.
    const float depthFraction = (data.shadowDistance * factor - nearPlane) / (farPlane - nearPlane);
    if (!(depthFraction > Vector3f::epsilon))
        return false;
    Vector3f corners[8];
    GetFrustumPoints(frustum, corners);
    // Split percentages are fractions of the shadowed part, not of the whole frustum. With a depth
    // fraction of 0.5 and splits 0, 0.25 and 1, cascade 0 covers 0 to 0.125 and cascade 1 covers
    // 0.125 to 0.5. For near 1 and far 101 the first border lies at 13.5.
    const float start = depthFraction * data.splitPercentages[i];
    const float end = depthFraction * data.splitPercentages[i + 1];
    cascade.minViewDistance = nearPlane + (farPlane - nearPlane) * start;
    cascade.maxViewDistance = nearPlane + (farPlane - nearPlane) * end;
    Vector3f slice[8];
    GetFrustumPortion(corners, start, end, slice);

    LightHullPoints hull;
    if (projection == 0)
    {
        CalculateFocusedLightHull(slice, setup.axes[2], setup.receiverBounds, hull);
        // There is nothing to fit the cascade to. It stays disabled, with a plain orthographic
        // projection in place of unset values.
        if (hull.empty())
        {
            cascade.projMatrix.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
            return false;
        }
    }

    const Vector3f center = setup.casterBounds.GetCenter();
    const float halfDiagonal = Magnitude(setup.casterBounds.GetExtent());
    // A reference point for the measurements below, not the final camera position. With a half
    // diagonal of 10 it lies 12 units back from the centre, so the casters lie between 2 and 22
    // units along the light.
    const Vector3f position = center - setup.lightDir * (1.2f * halfDiagonal);

    // The depth range covers casters and receivers together, for the whole scene part and not just
    // for this slice, so a caster outside the slice can still throw its shadow into it.
    MinMaxAABB everything = setup.casterBounds;
    everything.Encapsulate(setup.receiverBounds.m_Min);
    everything.Encapsulate(setup.receiverBounds.m_Max);
    Vector3f boxCorners[8];
    Corners(everything, boxCorners);
    float zMin = std::numeric_limits<float>::infinity();
    float zMax = -zMin;
    for (const Vector3f& p : boxCorners)
    {
        const float z = Dot(p - position, setup.axes[2]);
        zMin = std::min(zMin, z);
        zMax = std::max(zMax, z);
    }
    const float halfDepth = 0.5f * (zMax - zMin);
    const float zMid = 0.5f * (zMin + zMax);

    // Starting from infinities lets the first point set both ends of each range.
    float xMin = std::numeric_limits<float>::infinity();
    float xMax = -xMin;
    float yMin = xMin;
    float yMax = xMax;
    auto grow = [&](const Vector3f& p)
    {
        const Vector3f l = LightSpace(p, position, setup.axes);
        xMin = std::min(xMin, l.x);
        xMax = std::max(xMax, l.x);
        yMin = std::min(yMin, l.y);
        yMax = std::max(yMax, l.y);
    };
    if (stable)
    {
        Vector3f sphereCenter;
        float radius = 0.0f;
        CalculateBoundingSphereFromFrustumPoints(slice, sphereCenter, radius);
        // The sphere reaches past the slice, so the distance is widened to its far side, though
        // not beyond the shadow distance.
        cascade.maxViewDistance = std::min(std::fabs(sphereCenter.z) + radius, data.shadowDistance);
        // The sphere was found in camera space; the light axes and the shaders' split spheres need
        // it in world space. The outer sphere is filled in by this mode alone.
        const Vector3f worldCenter = camera.GetCameraToWorldMatrix().MultiplyPoint3(sphereCenter);
        cascade.outerSphereCenter = worldCenter;
        cascade.outerSphereRadius = radius;
        const Vector3f l = LightSpace(worldCenter, position, setup.axes);
        // The square has side 2 * radius whichever way the camera turns, so the texel size stays
        // steady and the snapping further down can work.
        xMin = l.x - radius;
        xMax = l.x + radius;
        yMin = l.y - radius;
        yMax = l.y + radius;
    }
    else if (projection == 0)
        for (const Vector3f& p : hull)
            grow(p);
    else
        for (const Vector3f& p : slice)
            grow(p);

    float extentX = xMax - xMin;
    float extentY = yMax - yMin;
    if (data.cascadeCount >= 2)
    {
        // Adds a border of ten texels, five on each side because the centre does not move. An
        // extent of 100 over 1000 texels becomes 101. It keeps filtering near a tile's edge from
        // running out of this cascade's depth.
        extentX += 10.0f * extentX / float(setup.cascadeWidth);
        extentY += 10.0f * extentY / float(setup.cascadeHeight);
    }
    // An empty or NaN extent would give a projection that cannot be used, so the cascade is
    // dropped before anything is derived from it.
    if (!(extentX > 0.0f) || !(extentY > 0.0f) || !(halfDepth > 0.0f))
        return false;
    cascade.texelSizeX = extentX / float(setup.cascadeWidth);
    cascade.texelSizeY = extentY / float(setup.cascadeHeight);

    // Whole texels in light space: the map does not crawl while the view moves.
    Vector3f snapped = position + setup.axes[0] * (0.5f * (xMin + xMax)) + setup.axes[1] * (0.5f * (yMin + yMax)) +
                       setup.axes[2] * zMid;
    // Removes the remainder along each axis: 10.3 with a texel of 0.25 leaves 0.05 and moves to
    // 10.25. Doubles keep the remainder meaningful when the position is large compared with a
    // texel.
    const double remX = std::fmod(double(Dot(snapped, setup.axes[0])), double(cascade.texelSizeX));
    const double remY = std::fmod(double(Dot(snapped, setup.axes[1])), double(cascade.texelSizeY));
    snapped = snapped - setup.axes[0] * float(remX) - setup.axes[1] * float(remY);

    // The snapped point is in the middle of the depth range, so the content runs from 0.1 to 2.1
    // half depths in front of the eye. With a half depth of 50 the planes are at 5 and 110 and the
    // content spans 5 to 105, which leaves slack at the far end.
    const Vector3f eye = snapped - setup.axes[2] * (1.1f * halfDepth);
    cascade.nearPlane = 0.1f * halfDepth;
    cascade.farPlane = 2.2f * halfDepth;
    cascade.projMatrix.SetOrtho(-0.5f * extentX, 0.5f * extentX, -0.5f * extentY, 0.5f * extentY, cascade.nearPlane,
                                cascade.farPlane);
    cascade.lightMatrix.SetPositionAndOrthoNormalBasis(eye, setup.axes[0], setup.axes[1], setup.axes[2]);
    // The order matters, since each matrix is built from the one before: light camera, view, clip,
    // texture. The shadow matrix maps the cascade to the full 0 to 1 range; RenderDirectional then
    // squeezes it into its tile.
    cascade.viewMatrix = ViewFromLightMatrix(cascade.lightMatrix);
    cascade.viewProjMatrix = Product(cascade.projMatrix, cascade.viewMatrix);
    cascade.shadowMatrix = Product(ClipToTexture(), cascade.viewProjMatrix);
    return true;
}

// A wide soft filter reads texels further from the receiving point, so it needs a larger normal
// offset. The light type, shader level and soft shadow conditions match the ones
// ComputeScreenSpaceShadowMap uses to look for its larger filter, and should change together with
// them.
float NormalBiasScale(const Light& light)
{
    const bool soft = light.GetShadows().m_Type == 2 && gGraphicsCaps.shaderCaps >= 30 &&
                      gGraphicsCaps.hasScreenSpaceShadows && GetSoftShadowsEnabled();
    return soft ? 2.5f : 1.0f;
}

// Near goes into y and far into z. A pass context without a property sheet is left alone.
void SetShadowProjectionParams(Vendra::ShaderPassContext& passContext, float nearPlane, float farPlane)
{
    if (passContext.properties != nullptr)
        passContext.properties->SetVector(ShadowProjectionParamsName(), Vector4f(0.0f, nearPlane, farPlane, 0.0f));
}

// Colour and depth both go to 1, the far end, so a texel that no caster covers reads as lit. The
// colour value matters for point lights, whose maps use colour formats.
void ClearMap(GfxDevice& device)
{
    device.Clear(7, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 0);
}

// Goes over the cascades twice. The first pass fits them all, because CullDirectionalCascades
// takes the complete set; the second draws each one into its tile and writes its final matrix.
// setup.lightDir and the axes must be filled in beforehand.
void RenderDirectional(RenderTexture& map, const Light& light, const Quaternionf& rotation, DirectionalSetup& setup,
                       CasterArrays& arrays, ShadowCameraData& data, Vendra::ShaderPassContext& passContext,
                       Matrix4x4f out[4])
{
    GfxDevice& device = GetGfxDevice();
    static const int lightPos = BuiltinVector("_WorldSpaceLightPos0");
    // A w of 0 marks a direction; the point and spot paths write a position with w = 1.
    SetBuiltinVector(device, lightPos, Vector4f(setup.lightDir, 0.0f));
    RenderTexture::SetActive(&map, 0, -1, kSetActiveNoRestore);
    ClearMap(device);

    const int n = data.cascadeCount;
    // Two cascades lie side by side and four form a 2 by 2 grid. RenderShadowMaps halves the
    // height for two, so a 2048 by 1024 map gives two square tiles of 1024.
    static const int kColumns[4] = {1, 2, 1, 2};
    static const int kRows[4] = {1, 1, 1, 2};
    setup.columns = n >= 1 && n <= 4 ? kColumns[n - 1] : 1;
    setup.rows = n >= 1 && n <= 4 ? kRows[n - 1] : 1;
    setup.cascadeWidth = map.GetDataWidth() / setup.columns;
    setup.cascadeHeight = map.GetDataHeight() / setup.rows;

    ShadowCascadeInfo cascades[ShadowCameraData::kMaxCascades];
    for (int i = 0; i < n; ++i)
    {
        ShadowCascadeInfo& cascade = cascades[i];
        cascade.enabled = FitCascade(i, data, setup, cascade);
        if (!cascade.enabled)
        {
            cascade.lightMatrix = Matrix4x4f::identity;
            cascade.shadowMatrix = Matrix4x4f::identity;
            continue;
        }
        out[i] = cascade.shadowMatrix;
        // The radius is stored squared, so a shader can compare it with a squared distance and
        // needs no square root.
        data.splitSpheres[i] = Vector4f(cascade.outerSphereCenter, cascade.outerSphereRadius * cascade.outerSphereRadius);
    }
    CullDirectionalCascades(arrays.casters.data(), int(arrays.casters.size()), cascades, n, rotation, setup.lightDir,
                            data);

    const float normalBias = light.GetShadows().m_NormalBias * NormalBiasScale(light);
    int firstRendered = -1;
    bool rendered[4] = {};
    for (int i = 0; i < n; ++i)
    {
        const ShadowCascadeInfo& cascade = cascades[i];
        if (!cascade.enabled)
        {
            out[i] = Matrix4x4f::identity;
            continue;
        }
        // Tiles fill row by row: with two columns, cascade 2 goes to column 0 of row 1 and cascade
        // 3 to column 1 of row 1.
        const int column = i % setup.columns;
        const int row = i / setup.columns;
        device.SetProjectionMatrix(cascade.projMatrix);
        device.SetViewMatrix(cascade.viewMatrix);
        SetClippingPlaneShaderProps(device);
        // Read back from the device, so that the scale belongs to the projection in the form the
        // device holds. It turns the light's bias from world units into clip depth, and thus has
        // to follow SetProjectionMatrix.
        const float depthScale = device.GetProjectionMatrix().Get(2, 2);
        device.GetBuiltinParamValues().SetVectorParam(
            kShaderVecLightShadowBias,
            Vector4f(-light.GetShadows().m_Bias * depthScale, 1.0f,
                     normalBias * std::max(cascade.texelSizeX, cascade.texelSizeY), 0.0f));
        SetShadowProjectionParams(passContext, cascade.nearPlane, cascade.farPlane);
        // Scales the 0 to 1 range to one tile and moves it there. For cascade 3 of 4 the scale and
        // offset are both 0.5, so x and y run from 0.5 to 1.
        Matrix4x4f atlas = Matrix4x4f::identity;
        atlas.Get(0, 0) = 1.0f / float(setup.columns);
        atlas.Get(1, 1) = 1.0f / float(setup.rows);
        atlas.Get(0, 3) = float(column) / float(setup.columns);
        atlas.Get(1, 3) = float(row) / float(setup.rows);
        out[i] = Product(atlas, cascade.shadowMatrix);
        const int x = column * setup.cascadeWidth;
        const int y = row * setup.cascadeHeight;
        // A single cascade keeps a ring of clear depth: samples past the edge stay lit.
        if (n == 1)
            device.SetViewport(RectT<int>(x + 1, y + 1, setup.cascadeWidth - 2, setup.cascadeHeight - 2));
        else
            device.SetViewport(RectT<int>(x, y, setup.cascadeWidth, setup.cascadeHeight));
        RenderCasters(i, arrays.casters, arrays.parts, data, passContext);
        rendered[i] = true;
        if (firstRendered < 0)
            firstRendered = i;
    }
    // Fills the entries that were not drawn with the first drawn matrix, so a shader that reads
    // all four finds a usable one. With two cascades drawn, entries 2 and 3 repeat entry 0. If
    // none was drawn, nothing is copied.
    if (firstRendered >= 0)
        for (int i = 0; i < 4; ++i)
            if (!rendered[i])
                out[i] = out[firstRendered];
}

// Rows of the view rotation of each cube face.
const float kCubeFaceRows[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};

void RenderPoint(RenderTexture& map, const Light& light, const Vector3f& position, CasterArrays& arrays,
                 const ShadowCameraData& data, Vendra::ShaderPassContext& passContext)
{
    GfxDevice& device = GetGfxDevice();
    const float range = light.GetRange();
    static const int positionRange = BuiltinVector("_LightPositionRange");
    static const int lightPos = BuiltinVector("_WorldSpaceLightPos0");
    // w holds one over the range, so a distance can be scaled to 0 to 1 by a multiplication. A
    // range of zero stores 0 and avoids the division.
    SetBuiltinVector(device, positionRange, Vector4f(position, range > 0.0f ? 1.0f / range : 0.0f));
    SetBuiltinVector(device, lightPos, Vector4f(position, 1.0f));
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    CalculatePointShadowPlanes(range, nearPlane, farPlane);
    Matrix4x4f projection;
    // Ninety degrees with an aspect of 1 makes the six faces meet exactly at their edges, with
    // neither gap nor overlap.
    projection.SetPerspective(90.0f, 1.0f, nearPlane, farPlane);
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(&map, 0, face, kSetActiveNoRestore);
        ClearMap(device);
        Matrix4x4f view = Matrix4x4f::identity;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                view.Get(r, c) = kCubeFaceRows[face][r][c];
        Matrix4x4f translate;
        // Multiplied on the right of the rotation, so the world is first moved to put the light at
        // the origin and then turned towards the face.
        translate.SetTranslate(-position);
        view *= translate;
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(view);
        SetClippingPlaneShaderProps(device);
        Plane planes[6];
        ExtractProjectionPlanes(Product(projection, view), planes);
        // Culls anew for each face by rewriting the mask to bit 0 or nothing, which is why the
        // draw call below passes cascade 0. The plane mask 0xF tests the first four of the six
        // planes.
        for (ShadowCasterData& caster : arrays.casters)
            caster.visibleCascades = IntersectAABBFrustum(*caster.worldAABB, planes, 0xF) ? 1u : 0u;
        SetShadowProjectionParams(passContext, nearPlane, farPlane);
        RenderCasters(0, arrays.casters, arrays.parts, data, passContext);
    }
}

void RenderSpot(RenderTexture& map, const Light& light, const Vector3f& position, CasterArrays& arrays,
                const ShadowCameraData& data, Vendra::ShaderPassContext& passContext, Matrix4x4f out[4])
{
    GfxDevice& device = GetGfxDevice();
    static const int lightPos = BuiltinVector("_WorldSpaceLightPos0");
    SetBuiltinVector(device, lightPos, Vector4f(position, 1.0f));
    RenderTexture::SetActive(&map, 0, -1, kSetActiveNoRestore);
    ClearMap(device);
    Matrix4x4f view;
    // The same z flip as in ViewFromLightMatrix, but the light's own world-to-local matrix is at
    // hand and needs no inversion.
    view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    view *= light.GetWorldToLocalMatrix();
    const float range = light.GetRange();
    Matrix4x4f projection;
    // The near plane is a fixed share of the range: a range of 25 gives 1 and 25. The same two
    // values go to SetShadowProjectionParams below and must stay equal to these.
    projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), 0.04f * range, range);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    SetClippingPlaneShaderProps(device);
    // The zero in z switches the normal offset off, leaving the depth bias in x as the only one.
    device.GetBuiltinParamValues().SetVectorParam(
        kShaderVecLightShadowBias, Vector4f(CalculateSpotShadowBias(light.GetShadows().m_Bias), 0.0f, 0.0f, 0.0f));
    // Entry 0 is the only matrix a spot light writes; the other three keep what
    // SetupShadowCascades put there.
    out[0] = Product(ClipToTexture(), Product(projection, view));
    SetShadowProjectionParams(passContext, 0.04f * range, range);
    RenderCasters(0, arrays.casters, arrays.parts, data, passContext);
}

// Returns -1 when no format works, and RenderShadowMaps then makes no map. A platform that wants
// ARGB32 gets that or nothing; the float formats are tried in the order listed.
int PointShadowFormat()
{
    const GraphicsCaps& caps = gGraphicsCaps;
    if (caps.pointShadowsAsARGB32)
        return caps.supportsRenderTextureFormat[kFormatARGB32] ? kFormatARGB32 : -1;
    for (int format : {kFormatRFloat, kFormatRGFloat, kFormatRHalf})
        if (caps.supportsRenderTextureFormat[format])
            return format;
    return -1;
}
}  // namespace

void CalculatePointShadowPlanes(float range, float& nearPlane, float& farPlane)
{
    nearPlane = std::min(0.01f, 0.01f * range);
    farPlane = 1.01f * range;
}

float CalculateSpotShadowBias(float bias)
{
    // Depth runs over twice the range where clip space spans -1..1.
    return GetGfxDevice().UsesOpenGLTextureCoords() ? 2.0f * bias : bias;
}

// Sets the cascade count, splits and spheres before anything is sized or fitted, since the map's
// height and FitCascade depend on them. Entries past the last cascade are filled too, because the
// shader parameters are uploaded for four cascades whatever the count.
void SetupShadowCascades(ShadowCameraData& data, int lightType, Matrix4x4f matrices[4])
{
    const Camera& camera = *data.camera;
    int n = 1;
    // Only a directional light under a perspective camera is split. Without screen-space shadows
    // it still passes through the split calculation, but with a count of 1.
    if (lightType == Light::kDirectional && !camera.GetOrthographic())
    {
        if (gGraphicsCaps.hasScreenSpaceShadows)
            n = GetUsableShadowCascadeCount(QualityInt(&QualitySetting::shadowCascades, 1));
        CalculatePSSMDistances(camera.GetNear(), data.shadowDistance, n, data.splitDistances,
                               data.splitPercentages);
    }
    else
    {
        data.splitDistances[0] = camera.GetNear();
        data.splitDistances[1] = data.shadowDistance;
        data.splitPercentages[0] = 0.0f;
        data.splitPercentages[1] = 1.0f;
    }
    data.cascadeCount = n;
    // Entry n closes the last real cascade. Those after it grow by one percent each so that the
    // splits keep rising: with one cascade ending at 100 the next are 101 and 102.01. The arrays
    // need kMaxCascades + 1 entries.
    for (int i = n + 1; i <= ShadowCameraData::kMaxCascades; ++i)
    {
        data.splitDistances[i] = data.splitDistances[i - 1] * 1.01f;
        data.splitPercentages[i] = data.splitPercentages[i - 1] * 1.01f;
    }
    // No squared distance is below minus infinity, so a point is never inside an unused sphere.
    // RenderDirectional overwrites the spheres of the cascades it manages to fit.
    for (Vector4f& sphere : data.splitSpheres)
        sphere = Vector4f(0.0f, 0.0f, 0.0f, -std::numeric_limits<float>::infinity());
    for (int i = n; i < 4; ++i)
        matrices[i] = Matrix4x4f();
}

// Sizes and creates the map, waits for culling, gathers the casters and hands over to the path for
// the light's type. The returned map is a temporary buffer that the caller must release. Null
// means the light has no shadow map, and the buffer has already gone back to the pool.
RenderTexture* RenderShadowMaps(ShadowCameraData& data, const ActiveLight& activeLight,
                                const MinMaxAABB& receiverBounds, Vendra::ShaderPassContext& passContext,
                                Matrix4x4f outShadowMatrices[4])
{
    if (!receiverBounds.IsValid() || activeLight.light == nullptr || activeLight.shadowedLight == nullptr ||
        data.camera == nullptr)
        return nullptr;
    const Light& light = *activeLight.light;
    const int lightType = light.GetType();
    const int resolution = light.GetFinalShadowResolution();
    // A higher resolution setting gives a smaller shift: 3 gives 0 and 1 gives 2. Values out of
    // range are clamped first, so -1 counts as 0 and gives 3.
    data.shadowSizeShift = 3 - (resolution < 0 ? 0 : (resolution > 3 ? 3 : resolution));
    SetupShadowCascades(data, lightType, outShadowMatrices);

    const GraphicsCaps& caps = gGraphicsCaps;
    int width = CalculateShadowMapSize(lightType, data.viewWidth, data.viewHeight, activeLight.screenRect,
                                       data.shadowSizeShift);
    int height = width;
    const bool cube = lightType == Light::kPoint;
    int format;
    if (cube)
    {
        if (!caps.hasRenderToCubemap)
            return nullptr;
        format = PointShadowFormat();
        if (format < 0)
            return nullptr;
    }
    else
    {
        format = caps.hasNativeShadowSamplers ? kFormatShadowMap : kFormatDepth;
        if (data.cascadeCount == 2)
            height = width / 2;
    }
    FitShadowMapToMemoryBudget(width, height, format, cube);
    // Checked after the budget step, so it is the final size that counts. The single-cascade
    // viewport loses two texels in each direction, and five leaves at least three to draw into.
    if (width < 5 || height < 5)
        return nullptr;

    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* map = pool.GetTempBuffer(width, height, kDepth16, format, cube ? kRBCubemap : 0u,
                                            kReadWriteLinear, 1);
    if (map == nullptr)
        return nullptr;
    map->SetName("Shadowmap");
    // Linear filtering is limited to the native shadow format, where the sampler blends comparison
    // results. Blending plain depth values would produce depths that belong to no surface.
    const bool bilinear =
        format == kFormatShadowMap &&
        (caps.forceShadowMapBilinear ||
         (!caps.forbidShadowMapBilinear && (caps.hasScreenSpaceShadows || light.GetShadows().m_Type == 2)));
    map->SetFilterMode(bilinear ? kTexFilterBilinear : kTexFilterNearest);
    map->ApplySettings();
    if (!map->Create())
    {
        pool.ReleaseTempBuffer(map);
        return nullptr;
    }

    ShadowedLight& shadowed = *activeLight.shadowedLight;
    // The culling jobs fill visibleCasters, so nothing may read it before this fence completes.
    // The callbacks and GatherCasters both come after it.
    CompleteFenceInternal(shadowed.cullFence);
    GlobalCallbacks::Get().cullingOutputReady.Invoke(shadowed.visibleCasters, shadowed.cullParameters.renderers);

    CasterArrays arrays;
    DirectionalSetup setup;
    const bool directional = lightType == Light::kDirectional;
    GatherCasters(shadowed, data, directional, arrays, setup.casterBounds);
    // With no casters the map would be blank, so it is given back. This happens before any device
    // state is changed, so there is nothing to restore.
    if (arrays.casters.empty())
    {
        pool.ReleaseTempBuffer(map);
        return nullptr;
    }

    GfxDevice& device = GetGfxDevice();
    // Wireframe would leave holes in the map. The old value is saved and restored at the end, and
    // no return may be added in between without doing the same.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    const bool backface = device.GetUserBackfaceMode();
    // The cube face rotations have determinant 1, while the other light views flip z and have -1.
    // Triangles therefore wind the other way on cube faces, and the facing test must be reversed
    // for them.
    device.SetUserBackfaceMode(cube);
    // No caster lies in the view, or the light is not directional. The receivers' bounds then give
    // FitCascade a real centre and size to work from.
    if (!setup.casterBounds.IsValid())
        setup.casterBounds = receiverBounds;
    setup.receiverBounds = receiverBounds;
    const GameObject* gameObject = light.GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->QueryComponentTransform() : nullptr;
    const Vector3f position = transform != nullptr ? transform->GetPosition() : light.GetWorldPosition();
    const Quaternionf rotation = transform != nullptr ? transform->GetRotation() : Quaternionf();
    Matrix3x3f basis;
    QuaternionToMatrix(rotation, basis);
    // The columns of a rotation matrix are the light's axes in world space. They are unit length
    // and perpendicular, as LightSpace and the cascade's light matrix require.
    for (int a = 0; a < 3; ++a)
        setup.axes[a] = Vector3f(basis.Get(0, a), basis.Get(1, a), basis.Get(2, a));
    setup.lightDir = setup.axes[2];

    if (directional)
        RenderDirectional(*map, light, rotation, setup, arrays, data, passContext, outShadowMatrices);
    else if (cube)
        RenderPoint(*map, light, position, arrays, data, passContext);
    else
        RenderSpot(*map, light, position, arrays, data, passContext, outShadowMatrices);

    device.SetUserBackfaceMode(backface);
    device.SetWireframe(wireframe);
    return map;
}

// Uploads what the shaders need to choose and read a cascade. It expects data and the matrices as
// RenderShadowMaps left them, with the unused entries filled in.
void SetCascadedShadowShaderParams(const Matrix4x4f matrices[4], const ShadowCameraData& data,
                                   Vendra::ShaderPassContext& passContext)
{
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    // _World2Shadow1..3; the render loops set _World2Shadow itself.
    for (int i = 1; i < 4; ++i)
        values.SetMatrixParam(5 + i, matrices[i]);
    static const int splitsNear = BuiltinVector("_LightSplitsNear");
    static const int splitsFar = BuiltinVector("_LightSplitsFar");
    static const int spheres = BuiltinVector("ludra_ShadowSplitSpheres0");
    static const int radii = BuiltinVector("ludra_ShadowSplitSqRadii");
    static const int scales = BuiltinVector("ludra_ShadowCascadeScales");
    // Five distances serve two vectors shifted by one entry, so component i of the near and far
    // vectors bounds cascade i.
    const float* d = data.splitDistances;
    if (splitsNear >= 0)
        values.SetVectorParam(splitsNear, Vector4f(d[0], d[1], d[2], d[3]));
    if (splitsFar >= 0)
        values.SetVectorParam(splitsFar, Vector4f(d[1], d[2], d[3], d[4]));
    // Relies on the four sphere parameters having consecutive indices, since only the first is
    // looked up by name.
    if (spheres >= 0)
        for (int i = 0; i < 4; ++i)
            values.SetVectorParam(spheres + i, data.splitSpheres[i]);
    if (radii >= 0)
        values.SetVectorParam(radii, Vector4f(data.splitSpheres[0].w, data.splitSpheres[1].w,
                                              data.splitSpheres[2].w, data.splitSpheres[3].w));
    float lengths[4];
    // The length of a matrix's x axis stands for its scale. Lengths of 0.05 and 0.0125 give
    // cascade 1 a factor of 4 against cascade 0. The small addend keeps a matrix with a zero axis
    // from causing a division by zero.
    for (int i = 0; i < 4; ++i)
        lengths[i] = Magnitude(matrices[i].GetAxisX()) + 1e-6f;
    if (scales >= 0)
        values.SetVectorParam(scales, Vector4f(1.0f, lengths[0] / lengths[1], lengths[0] / lengths[2],
                                               lengths[0] / lengths[3]));
    // Switched explicitly both ways, because the keyword set outlives this call and could still
    // carry the choice made for an earlier light.
    if (data.cascadeCount <= 1)
        passContext.keywords.Enable(kKeywordShadowsSingleCascade);
    else
        passContext.keywords.Disable(kKeywordShadowsSingleCascade);
}

namespace
{
// Returns the kept material while its shader is still the one found by name, and otherwise
// replaces it. Null comes with missing set to true when there is no shader to build from.
Material* CollectionMaterial(bool& missing)
{
    // Kept by its id: a material that went (or whose shader is no longer the
    // one the name finds) is made anew rather than used after it is gone.
    static PPtr<Material> kept;
    static bool reported = false;
    missing = false;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(kCollectShaderName) : nullptr;
    Material* material = kept;
    if (material != nullptr && shader != nullptr && material->GetShader() == shader)
        return material;
    if (shader == nullptr)
    {
        missing = true;
        // This runs for every directional map, so the message is limited to once to keep it from
        // filling the log.
        if (!reported)
        {
            // Appended in place: the optimiser warns of bounds on the
            // temporaries of a chain of + (a false alarm that -Werror makes fatal).
            std::string message = "Screen-space shadows need the shader \"";
            message += kCollectShaderName;
            message += "\", which is missing: directional lights are drawn without shadows.";
            ErrorString(message);
            reported = true;
        }
        return nullptr;
    }
    // The old material was created here and nothing else would destroy it, so it goes before its
    // replacement takes the slot.
    if (material != nullptr)
        DestroySingleObject(material);
    material = Material::CreateMaterial(*shader, 61);
    kept = material;
    return material;
}
}  // namespace

// Turns a directional shadow map into a screen-sized texture of shadow values. It takes over
// shadowMap and releases it on every path, so the caller must not use it afterwards. The result is
// a temporary buffer for the caller to release; null means the light is drawn unshadowed, with the
// keywords already set for that.
RenderTexture* ComputeScreenSpaceShadowMap(Camera& camera, RenderTexture* shadowMap, int shadowType,
                                           Vendra::ShaderPassContext& passContext)
{
    RenderBufferManager& pool = GetRenderBufferManager();
    bool missing = false;
    Material* material = CollectionMaterial(missing);
    if (material == nullptr)
    {
        // Drawn unshadowed rather than dark: the map is of no use without the collection.
        if (shadowMap != nullptr)
            pool.ReleaseTempBuffer(shadowMap);
        SetNoShadowsKeywords(passContext);
        return nullptr;
    }
    // The keywords must be in place before SetPass, which takes them through passContext. They are
    // set again with other flags at the end, for whatever is drawn with the collected result.
    SetShadowsKeywords(passContext, Light::kDirectional, shadowType, false, false);
    RenderTexture* screen = pool.GetTempBuffer(-1, -1, 0, kFormatARGB32, 0, kReadWriteLinear, 1);
    if (screen == nullptr)
    {
        pool.ReleaseTempBuffer(shadowMap);
        SetNoShadowsKeywords(passContext);
        return nullptr;
    }
    screen->SetName("Screenspace ShadowMap");
    RenderTexture::SetActive(screen, 0, -1, 0);
    GfxDevice& device = GetGfxDevice();
    device.Clear(1, ColorRGBAf(1.0f, 0.0f, 1.0f, 0.0f), 1.0f, 0);
    LoadFullScreenOrthoMatrix(-1.0f, 100.0f, false, device);
    material->SetTexture(ShadowMapTextureName(), shadowMap);

    int sub = 0;
    Shader* shader = material->GetShader();
    if (shadowType == 2 && GetSoftShadowsEnabled() && gGraphicsCaps.shaderCaps >= 30 && shader != nullptr)
    {
        // Only an index above 0 replaces the default, so a shader without the tagged sub-shader
        // falls back to sub-shader 0.
        const int found = shader->GetSubShaderWithTagValue(Vendra::GetShaderTagID("ShadowmapFilter"),
                                                           Vendra::GetShaderTagID("PCF_5x5"));
        if (found > 0)
            sub = found;
    }
    // If the pass cannot be set, no quad is drawn and the buffer keeps its cleared colour, but the
    // release and keyword steps below still run.
    if (const ChannelAssigns* channels = material->SetPass(0, passContext, sub))
    {
        Matrix4x4f toView;
        // Camera space looks down -z. The flip makes depth in front of the camera positive, so
        // with a far plane of 1000 the ray through the middle of the screen is (0, 0, 1000).
        toView.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        toView *= camera.GetWorldToCameraMatrix();
        const float far = camera.GetProjectionFar();
        device.ImmediateBegin(kPrimitiveQuads, channels);
        // The corners go round the quad in order, as a quad primitive needs. Each pair serves as
        // texture coordinate, viewport point and vertex position alike.
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const auto& corner : corners)
        {
            device.ImmediateTexCoord(0, corner[0], corner[1], 0.0f);
            // Each corner carries its far plane point in the normal slot. Interpolated over the
            // quad, this lets the shader rebuild a pixel's view position by scaling the ray with
            // the pixel's depth as a fraction of the far plane.
            const Vector3f ray = toView.MultiplyPoint3(camera.ViewportToWorldPoint(Vector3f(corner[0], corner[1], far)));
            device.ImmediateNormal(ray.x, ray.y, ray.z);
            device.ImmediateVertex(corner[0], corner[1], 0.1f);
        }
        device.ImmediateEnd();
    }
    // Released only after the quad is drawn, since the material samples this map.
    pool.ReleaseTempBuffer(shadowMap);
    SetShadowsKeywords(passContext, Light::kDirectional, shadowType, true, true);
    return screen;
}
