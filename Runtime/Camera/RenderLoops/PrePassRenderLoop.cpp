/*
 * Draws the opaque objects of a camera in two deferred ways that share one class. Both sort the
 * objects, draw their surface data with a stencil mark per pixel, and then draw the lights as
 * volumes or quads that test those marks. The light pre-pass collects light in a buffer and draws
 * the objects again with it; deferred shading lights its own target and combines it with one blit,
 * or needs no blit for an HDR camera. Objects without a fitting sub-shader go to remaining for the
 * forward loop. The camera's depth and stencil must survive from the first pass to the last light.
 */
#include "Runtime/Camera/RenderLoops/PrePassRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightmapSettingsInterface.h"
#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/Camera/RenderLoops/BasicShaderRenderState.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/ObjectLightmaps.h"
#include "Runtime/Camera/RenderLoops/RenderLoopStats.h"
#include "Runtime/Camera/RenderLoops/ReplacementRenderLoop.h"
#include "Runtime/Camera/ShaderReplaceData.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Culling/VisibleNode.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"
#include "Runtime/Graphics/Mesh/Asset/DrawUtil.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/ShaderState.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/LightShadowMap.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"

namespace
{
constexpr int kPrePassPathSubShader = 3;
constexpr int kDeferredPathSubShader = 4;
// The stencil byte of a drawn pixel: 128 says an opaque object is there, 64 that it has neither
// lightmap nor light probes, 32 that it lies beyond the shadow distance, and 16 is lent to one
// light volume at a time. The low four bits go to layers, handed out by LightingLayers.
constexpr int kStencilNonBackground = 128;
constexpr int kStencilUnlit = 64;
constexpr int kStencilNoShadows = 32;
constexpr int kStencilLightVolume = 16;
constexpr int kMeshClassID = 43;
const char* const kDeferredShaderName = "Hidden/Internal-DeferredShading";

uint32_t FloatBits(float f)
{
    // Copying the bytes reads the float's representation without breaking the language's aliasing
    // rules, which a pointer cast would do.
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof(bits));
    return bits;
}

// Lights and sorting keys first, then coarse depth, so the base pass draws
// material runs front to back.
bool PrePassObjectBefore(const RenderObjectData& a, const RenderObjectData& b)
{
    if (a.sortingKey != b.sortingKey)
        return a.sortingKey < b.sortingKey;
    if (a.queue != b.queue)
        return a.queue < b.queue;
    // The top eight bits hold the sign and most of the exponent, so a bucket spans a factor of
    // four: distances from 2 up to just under 8 share bucket 64, and 8 up to just under 32 share
    // 65. Within a bucket, lightmaps, batches and materials decide before the exact distance does,
    // which keeps runs of equal state together.
    const uint32_t coarseA = FloatBits(a.sortDistance) >> 24, coarseB = FloatBits(b.sortDistance) >> 24;
    if (coarseA != coarseB)
        return coarseA < coarseB;
    if (a.lightmapIndices != b.lightmapIndices)
        return a.lightmapIndices < b.lightmapIndices;
    if (a.staticBatchIndex != b.staticBatchIndex)
        return a.staticBatchIndex > b.staticBatchIndex;
    // Instance IDs rather than pointers give an order that does not depend on where the materials
    // lie in memory.
    if (a.material != b.material)
        return a.material->GetInstanceID() < b.material->GetInstanceID();
    if (a.sortDistance != b.sortDistance)
        return a.sortDistance > b.sortDistance;
    // Compared as unsigned 16-bit numbers with the largest first, so a priority of -1 would count
    // as 65535 and come before 0.
    return uint16_t(a.distanceSortPriority) > uint16_t(b.distanceSortPriority);
}

// As the pre-pass order, but for the distance sort priority, which deferred
// shading does not read.
bool DeferredObjectBefore(const RenderObjectData& a, const RenderObjectData& b)
{
    // Objects that differ in nothing but the priority count as equal here, and the stable sort
    // then keeps them in the order they were collected.
    if (a.sortDistance == b.sortDistance && a.material == b.material && a.sortingKey == b.sortingKey &&
        a.queue == b.queue && a.lightmapIndices == b.lightmapIndices && a.staticBatchIndex == b.staticBatchIndex)
        return false;
    return PrePassObjectBefore(a, b);
}

// The paths' built-in values, each looked up once: a lookup searches the
// built-in names, and these are set for every light.
enum class PathVector
{
    kLightmapFade,
    kLightShadowData,
    kShadowFadeCenterAndType,
    kAmbient,
    kCount
};

int PathVectorIndex(PathVector which)
{
    // The entries must stand in the order of PathVector, which indexes this array. A new
    // enumerator without its lookup here would read a zero, and zero passes for a valid index.
    static const int indices[int(PathVector::kCount)] = {
        FindBuiltinVectorParam("ludra_LightmapFade"), FindBuiltinVectorParam("_LightShadowData"),
        FindBuiltinVectorParam("ludra_ShadowFadeCenterAndType"), FindBuiltinVectorParam("ludra_Ambient")};
    return indices[int(which)];
}

void SetBuiltinVector(GfxDevice& device, PathVector which, const Vector4f& value)
{
    // A negative index means the built-in name is unknown, and the value is dropped.
    const int index = PathVectorIndex(which);
    if (index >= 0)
        device.GetBuiltinParamValues().SetVectorParam(index, value);
}

void SetLightMatrix(GfxDevice& device, const Matrix4x4f& value)
{
    // Looked up on the first call and kept, with -1 for a name that is not found, because this
    // runs for each light drawn.
    static const int index = [] {
        int found = -1;
        return IsMatrixBuiltinParam("_LightMatrix0", &found) ? found : -1;
    }();
    if (index >= 0)
        device.GetBuiltinParamValues().SetMatrixParam(index, value);
}

// Kept by reference: a project that replaces the shader's object makes it anew.
Material* KeptLightingMaterial(PPtr<Material>& kept, BuiltinShaderSettings& (GraphicsSettings::*setting)())
{
    Material* material = kept;
    // Without graphics settings the material kept from earlier calls is returned, which is null if
    // none was made yet. Callers therefore have to check the result.
    if (GraphicsSettings* settings = GetGraphicsSettingsPtr())
        (settings->*setting)().CreateMaterialIfNeeded(material, 2);
    kept = material;
    return material;
}

RenderTexture* MakeTempBuffer(const char* name, int width, int height, int depthFormat, int colorFormat,
                              uint32_t flags, int readWrite = 1)
{
    // Null comes back when no buffer could be had, and each caller has to handle that. The buffer
    // belongs to the pool; the loops register the ones they keep with AddRenderLoopTempBuffer.
    RenderTexture* texture =
        GetRenderBufferManager().GetTempBuffer(width, height, depthFormat, colorFormat, flags, readWrite, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    texture->SetFilterMode(0);
    // Its surfaces exist once it is created: the loops bind them by hand.
    EnsureRenderTextureIsCreated(texture);
    return texture;
}

// color (null: the back buffer) with the depth of target (null: the back buffer's).
void BindWithDepth(RenderTexture* color, RenderTexture* target, uint32_t flags)
{
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle surface = color != nullptr ? color->GetColorSurface() : device.GetBackBufferColorSurface();
    RenderSurfaceHandle depth = target != nullptr ? target->GetDepthSurface() : device.GetBackBufferDepthSurface();
    // Changing the colour while keeping the camera's depth buffer is what ties the passes
    // together: the first pass writes depth and stencil marks there, and the lights test against
    // them.
    RenderTexture::SetActive(1, &surface, depth, color, 0, -1, flags);
}

GfxStencilState BaseStencilState()
{
    GfxStencilState state;
    state.stencilEnable = 1;
    state.readMask = 255;
    // 239 is 255 without 16, so the base passes write all their marks but leave the light volume
    // bit alone.
    state.writeMask = 239;
    state.stencilFuncFront = state.stencilFuncBack = kFuncAlways;
    state.stencilPassOpFront = state.stencilPassOpBack = 2;
    return state;
}

float ExtentAlongView(const Matrix4x4f& view, const AABB& bounds)
{
    const Vector3f extent = bounds.GetExtent();
    // Half the depth of the box as the camera sees it: the view matrix's third row, taken without
    // signs, times the extents. For a row of (0.6, 0, -0.8) and extents (1, 2, 3) that is 0.6 + 0
    // + 2.4 = 3.
    return std::fabs(view.Get(2, 0)) * extent.x + std::fabs(view.Get(2, 1)) * extent.y +
           std::fabs(view.Get(2, 2)) * extent.z;
}

// The record's sub-shader, else the shader's for the path (3 light
// pre-pass, 4 deferred shading); -1 for none.
int PathSubShader(const RenderObjectData& o, int path)
{
    // The first pass writes its choice into the record, so the later passes over the same objects
    // take it from there and agree with it without asking the shader again.
    if (o.GetSubShaderIndex() >= 0)
        return o.GetSubShaderIndex();
    const Vendra::IntShader* runtime = o.shader != nullptr ? o.shader->GetIntShader() : nullptr;
    return runtime != nullptr && runtime->GetSubShaderCount() > 0 ? runtime->GetPathSubShader(path) : -1;
}

int PrePassSubShader(const RenderObjectData& o)
{
    return PathSubShader(o, kPrePassPathSubShader);
}

// A pass of the material's own shader, in its active sub-shader.
const ChannelAssigns* SetMaterialPass(Material& material, int pass, Vendra::ShaderPassContext& context)
{
    Shader* shader = material.GetShader();
    // Null channels mean that nothing can be drawn, and RenderLightGeom accepts them by returning
    // at once.
    return shader != nullptr ? material.SetPass(pass, context, shader->GetActiveSubShaderIndex()) : nullptr;
}

struct LightMeshes
{
    Mesh* coarseSphere = nullptr;
    Mesh* fineSphere = nullptr;
    Mesh* pyramid = nullptr;
    bool loaded = false;
};

LightMeshes& InitLightMeshes()
{
    static LightMeshes meshes;
    // The flag is set after the first attempt whatever it found. A mesh that is missing stays
    // null, and RenderLightGeom then draws nothing for the shape that needs it.
    if (!meshes.loaded)
    {
        meshes.coarseSphere = dynamic_pptr_cast<Mesh*>(GetBuiltinResourceObject(kMeshClassID, "icosahedron.fbx"));
        meshes.fineSphere = dynamic_pptr_cast<Mesh*>(GetBuiltinResourceObject(kMeshClassID, "icosphere.fbx"));
        meshes.pyramid = dynamic_pptr_cast<Mesh*>(GetBuiltinResourceObject(kMeshClassID, "pyramid.fbx"));
        meshes.loaded = true;
    }
    return meshes;
}

// A light as a screen quad over its rectangle: each corner's normal is the
// camera-space point it covers just past the near plane, which the light
// shader extends to the pixel's depth.
void DrawLightQuad(Camera& camera, const ActiveLight& active, const ChannelAssigns& channels)
{
    GfxDevice& device = GetGfxDevice();
    const Rectf& r = active.screenRect;
    // The corners are in viewport units from 0 to 1, and the orthographic matrix below spans the
    // same range, so they serve directly as vertex positions.
    const float corners[4][2] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height},
                                 {r.x + r.width, r.y}};
    // Slightly beyond the near plane, 0.3003 for a near distance of 0.3, so that rounding does not
    // put the points in front of it.
    const float depth = camera.GetNear() * 1.001f;
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f projection = device.GetProjectionMatrix();
    Matrix4x4f ortho;
    ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, camera.GetFar());
    // The quad is placed by its own matrices. The camera's projection and view are put back at the
    // end because the next light may be drawn as a mesh in world space.
    device.SetProjectionMatrix(ortho);
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);
    device.ImmediateBegin(kPrimitiveQuads, &channels);
    for (const auto& c : corners)
    {
        // The vertex stays flat on the screen while its normal carries the camera-space ray, which
        // is interpolated across the quad.
        const Vector3f point = camera.ViewportToCameraPoint(Vector3f(c[0], c[1], depth));
        device.ImmediateNormal(point.x, point.y, point.z);
        device.ImmediateVertex(c[0], c[1], 0.0f);
    }
    device.ImmediateEnd();
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
}

// The spot's pyramid is placed by the light's own frame: its projection
// matrix ("_LightMatrix0") maps into cookie space, not into the world.
void RenderLightGeom(Camera& camera, const ActiveLight& active, bool asQuad, const ChannelAssigns* channels)
{
    if (channels == nullptr)
        return;
    const Light& light = *active.light;
    LightMeshes& meshes = InitLightMeshes();
    const float range = light.GetRange();
    if (!asQuad && active.lightType == Light::kPoint)
    {
        // A light that covers more than a quarter of the screen's height gets the finer sphere,
        // whose outline fits a large light more closely; a small one gets by with fewer triangles.
        Mesh* mesh = active.screenRect.height > 0.25f ? meshes.fineSphere : meshes.coarseSphere;
        if (mesh == nullptr)
            return;
        Matrix4x4f matrix;
        matrix.SetTranslate(active.position);
        // Scaling after the translation applies to the mesh first, so the sphere grows to the
        // light's range around its own centre and then moves to the light.
        matrix.Scale(Vector3f(range, range, range));
        DrawUtil::DrawMesh(*channels, *mesh, matrix);
        return;
    }
    if (!asQuad && active.lightType == Light::kSpot)
    {
        if (meshes.pyramid == nullptr)
            return;
        // Dividing by the cotangent of the half angle gives the half width of the cone at full
        // range. A 90 degree spot has a cotangent of 1, so a range of 10 gives 10; a 60 degree one
        // has about 1.73 and gives about 5.8.
        const float side = range / light.GetCotanHalfSpotAngle();
        Matrix4x4f matrix = InverseOrIdentity(light.GetWorldToLocalMatrix());
        matrix.Scale(Vector3f(side, side, range));
        DrawUtil::DrawMesh(*channels, *meshes.pyramid, matrix);
        return;
    }
    DrawLightQuad(camera, active, *channels);
}

void AssignCookieToMaterial(const Light& light, Material& material)
{
    static const Vendra::FastPropertyName cookieName("_LightTexture0");
    Texture* cookie = light.GetCookie();
    // A spot without a cookie of its own takes the default spot cookie from the render settings,
    // which is looked up once and then kept.
    if (cookie == nullptr && light.GetType() == Light::kSpot)
    {
        static Texture2D* defaultSpot = nullptr;
        static bool looked = false;
        if (!looked)
        {
            const RenderSettings* settings = GetRenderSettingsPtr();
            defaultSpot = settings != nullptr ? settings->GetDefaultSpotCookie() : nullptr;
            looked = true;
        }
        cookie = defaultSpot;
    }
    if (cookie != nullptr)
        material.SetTexture(cookieName, cookie);
}

// The passes of one light mode that the base and G-buffer passes draw with
// their stencil reference; a pass and reference are set again only when
// they or the object's state change.
class MarkedPasses
{
public:
    explicit MarkedPasses(const DeviceStencilState* stencil) : m_Stencil(stencil) {}

    // lightmaps: set up each object's lightmaps with its pass (null: not).
    void Draw(const RenderObjectData& o, int sub, int lightMode, int reference, bool changed,
              const ILightmapSettings* lightmaps, BatchRenderer& batch)
    {
        Vendra::ShaderPassContext& passContext = Vendra::GetSharedPassContext();
        // The caller must have a sub-shader index that is not negative, as PathSubShader returns
        // it; the shader is not checked again here.
        const Vendra::SubShader& subShader = o.shader->GetIntShader()->GetSubShader(sub);
        for (int p = 0; p < subShader.GetPassCount(); ++p)
        {
            if (subShader.GetPass(p)->GetLightMode() != lightMode)
                continue;
            // The reference belongs to the device state and not to the object, so two objects with
            // the same material but different marks, say 128 and 192, cannot share a batch. With
            // two passes of this light mode the pass number alternates, and each object then sets
            // its state anew.
            if (changed || p != m_Pass || reference != m_Reference)
            {
                // The order matters: the collected objects are drawn under the old state, the
                // keywords are chosen next because the pass context carries them into
                // SetPassWithShader, and the stencil state comes last so that it holds over
                // whatever the pass set.
                batch.Flush();
                if (lightmaps != nullptr)
                    SetupObjectLightmaps(lightmaps, o.lightmapIndices, passContext.keywords);
                m_Channels = o.material->SetPassWithShader(p, o.shader, passContext, sub);
                GetGfxDevice().SetStencilState(m_Stencil, reference);
                m_Pass = p;
                m_Reference = reference;
            }
            // The channels are those of the last pass that was set, so an object that changes
            // nothing joins the batch with the previous object's channels. A pass that could not
            // be set draws nothing.
            if (m_Channels != nullptr)
                batch.Add(o.visibleNode->renderer, *o.visibleNode, o.subsetIndex, m_Channels);
        }
    }

private:
    const DeviceStencilState* m_Stencil;
    // No pass or reference is negative, so these values force the first object to set its state.
    int m_Pass = -1;
    int m_Reference = -1;
    const ChannelAssigns* m_Channels = nullptr;
};

// One call of either deferred path; deferred shading (deferred true) draws
// its lights straight into its light target instead of a light buffer.
class PrePassRenderLoop
{
public:
    PrePassRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, bool deferred)
        : m_Context(context), m_Objects(objects), m_Device(GetGfxDevice()),
          m_PassContext(Vendra::GetSharedPassContext()), m_Deferred(deferred)
    {
    }

    // Returns the normals buffer that the lights read, or null when it could not be made. Objects
    // without a pre-pass sub-shader are appended to remaining.
    RenderTexture* RenderBasePass(RenderTexture* target, const LightingLayers& layers,
                                  RenderObjectDataContainer& remaining);
    RenderTexture* RenderLighting(ActiveLights& lights, RenderTexture* target, TextureID depth,
                                  RenderTexture* normals, const Vector4f& fade, const LightingLayers& layers);
    void RenderFinalPass(RenderTexture* target, RenderTexture* lightBuffer, bool hdr, bool linearLighting);

    // Deferred shading: the G-buffer pass into targets (target 3 null for an
    // HDR camera, which the camera target stands in for).
    void RenderGBuffer(RenderTexture* target, const LightingLayers& layers, RenderObjectDataContainer& remaining,
                       RenderTexture* targets[4], bool hdr, bool linearLighting);
    void RenderDeferredLighting(ActiveLights& lights, Material& material, RenderTexture* target,
                                RenderTexture* targets[4], RenderTexture* lightTarget, const Vector4f& fade,
                                const LightingLayers& layers);
    void RenderDeferredFinalPass(Material& material, RenderTexture* target, RenderTexture* light,
                                 bool linearLighting);

private:
    // Every light of a lighting pass, the main directional light last, after
    // the command buffers of event 6; FinishLights runs those of event 7 and
    // gives the device back the matrices and wireframe DrawLights found.
    void DrawLights(ActiveLights& lights, Material& material, RenderTexture*& lightBuffer, RenderTexture* target,
                    const Vector4f& fade, const LightingLayers& layers);
    // Must follow DrawLights, which fills the saved state that this gives back.
    void FinishLights();
    void RenderLight(const ActiveLight& active, Material& material, RenderTexture*& lightBuffer,
                     RenderTexture* target, const Vector4f& fade, const LightingLayers& layers);
    // The light's map for the receivers, from the camera's cache or drawn,
    // set up for its light passes; no texture when it throws no shadow here.
    void PrepareLightShadow(const ActiveLight& active, Material& material, RenderTexture* lightBuffer,
                            RenderTexture* target, LightShadowMap& shadow);
    void NoteReceiver(const VisibleNode& node, bool within)
    {
        // An object beyond the shadow distance, or one that takes no shadows, must not stretch the
        // bounds, because the shadow maps are drawn for exactly this box.
        if (!within || !node.renderer->GetReceiveShadows())
            return;
        GrowReceivers(m_Receivers, node.worldAABB);
        m_HasReceivers = true;
    }

    // Whether o's basic state differs from current; a new one draws the
    // batch, becomes current and sets o's LOD fade.
    bool EnterObjectState(const RenderObjectData& o, BasicShaderRenderState& current, BatchRenderer& batch)
    {
        BasicShaderRenderState state;
        // The fade is set here once per state and not per object, so objects added to the batch
        // afterwards share the fade of the object that opened it.
        state.Init(o);
        if (!IsDifferent(state, current))
            return false;
        batch.Flush();
        current = state;
        SetupLODFade(m_Device, m_PassContext, o.visibleNode->lodFade);
        return true;
    }

    RenderLoopContext& m_Context;
    // Sorted by the caller before the loop is built. The first pass also writes the chosen
    // sub-shader into these records.
    RenderObjectDataContainer& m_Objects;
    GfxDevice& m_Device;
    Vendra::ShaderPassContext& m_PassContext;
    // Set for deferred shading. It decides whether RenderLight makes a light buffer on demand or
    // draws into m_LightTarget.
    const bool m_Deferred;
    // Where deferred shading adds its light; null there means the back buffer. The light pre-pass
    // leaves it unset and passes its light buffer along instead.
    RenderTexture* m_LightTarget = nullptr;
    // The bounds of the objects within the shadow distance that receive
    // shadows, grown by the base or G-buffer pass.
    MinMaxAABB m_Receivers;
    bool m_HasReceivers = false;
    // Set by DrawLights for its lights' shadow maps.
    struct LightingShadows
    {
        // Stays false without shadow culling data or for a camera that cannot do shadows, and the
        // other members are then not filled in.
        bool allowed = false;
        int quality = 0;
        ShadowFadeRange fade;
        ShadowCameraData data;
        const DeviceStencilState* stencilOff = nullptr;
    } m_Shadows;
    // The device's matrices as they were before the first light. PrepareLightShadow also returns
    // to the view and projection after a map has been drawn.
    struct SavedLightingState
    {
        Matrix4x4f world, view, projection;
        bool wireframe = false;
    } m_Saved;
    // 1 when the lightmaps are dual, else 0. It has to be set before DrawLights, because
    // RenderLight derives its number of passes from it.
    int m_LegacyMode = 0;
};

RenderTexture* PrePassRenderLoop::RenderBasePass(RenderTexture* target, const LightingLayers& layers,
                                                 RenderObjectDataContainer& remaining)
{
    Camera& camera = *m_Context.camera;
    const QualitySettings* quality = GetQualitySettingsPtr();
    const float shadowDistance = quality != nullptr ? quality->GetShadowDistanceForRendering() : 0.0f;
    m_Device.SetBackfaceMode(false);
    const DeviceStencilState* stencil = m_Device.CreateStencilState(BaseStencilState());

    RenderTexture* normals = MakeTempBuffer("Deferred NormalsSpec", -1, -1, 0, 0, 0);
    if (normals == nullptr)
        return nullptr;
    // A camera that clears nothing keeps its depth and stencil, and just the new normals buffer is
    // cleared. Otherwise all of it is cleared together.
    const bool keepContents = camera.GetClearFlags() == Camera::kDontClear;
    BindWithDepth(normals, target, keepContents ? 4 : 12);
    AddRenderLoopTempBuffer(m_Context.renderLoop, 7, normals);
    m_Device.Clear(keepContents ? kGfxClearColor : kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    m_Device.SetViewMatrix(m_Context.worldToCamera);
    camera.GetRenderEventsContext().ExecuteCommandBuffers(kRenderEventBeforeGBuffer, m_PassContext);

    const bool probesInUse = AreLightProbesBaked();
    const bool probesUsable = probesInUse && HasLightProbeTetrahedra();
    // Room for one object in sixteen, on the expectation that few lack a pre-pass sub-shader; the
    // container grows if there are more.
    remaining.reserve(m_Objects.size() / 16);

    RenderLoopStats stats;
    BatchRenderer batch(stats);
    ReflectionProbeCache reflections(batch);
    const ReflectionProbes* probes = GetReflectionProbesPtr();
    const ReflectionSample defaultSample = probes != nullptr ? probes->GetDefaultSample() : ReflectionSample();
    ReflectionSample sample;
    BasicShaderRenderState current;
    MarkedPasses marked(stencil);
    const Matrix4x4f& view = m_Context.worldToCamera;

    for (RenderObjectData& o : m_Objects)
    {
        VisibleNode& node = *o.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        // The object counts as near when its closest part is. With a shadow distance of 100, a
        // depth of 105 and a half depth of 6, it is tested at 99 and is within. The plain
        // comparison comes first and spares the extent for objects that are clearly near.
        const bool within = o.viewDepth <= shadowDistance ||
                            o.viewDepth - ExtentAlongView(view, node.worldAABB) <= shadowDistance;
        // Noted before the sub-shader test, so objects left to the forward loop also count as
        // receivers and the maps drawn here cover them.
        NoteReceiver(node, within);
        const int sub = PrePassSubShader(o);
        if (sub < 0)
        {
            remaining.push_back(o);
            continue;
        }
        // Stored for the final pass, which draws the same records with the same sub-shader.
        o.subShaderIndex = uint16_t(sub);
        const bool changed = EnterObjectState(o, current, batch);
        GetReflectionSample(renderer, node.worldAABB, defaultSample, &sample);
        reflections.Apply(sample);

        // 0xFFFE is 65534, the first index that stands for no static lightmap.
        const bool lightmapped = o.GetStaticLightmapIndex() < 0xFFFE;
        const bool lit = lightmapped || IsUsingLightProbesForRendering(renderer, probesUsable, probesInUse);
        // The mark sums up how the object may be lit, and RenderLight later picks its pixels by
        // testing these bits.
        const int reference = CalculateBaseStencilReference(lit, within, layers, int(renderer.GetLayer()));

        marked.Draw(o, sub, Vendra::kLightModePrePassBase, reference, changed, nullptr, batch);
    }
    // The last batch has to be in the normals buffer before the camera's command buffers run,
    // since they may read it.
    batch.Flush();
    camera.GetRenderEventsContext().ExecuteCommandBuffers(kRenderEventAfterGBuffer, m_PassContext);
    return normals;
}

void PrePassRenderLoop::RenderLight(const ActiveLight& active, Material& material, RenderTexture*& lightBuffer,
                                    RenderTexture* target, const Vector4f& fade, const LightingLayers& layers)
{
    Camera& camera = *m_Context.camera;
    const Light& light = *active.light;
    const int type = active.lightType;
    const int bakeMode = type == 3 ? 2 : (active.bakedState == kLightRealtime ? 0 : (active.bakedState == 1 ? 1 : 2));

    // The buffer is made by the first light that is drawn, and RenderLighting supplies a small one
    // when no light was. Without a buffer the light is skipped before any shadow map is taken.
    if (lightBuffer == nullptr && !m_Deferred)
    {
        lightBuffer = MakeTempBuffer("Light Buffer", -1, -1, 0, camera.GetUsingHDR() ? m_Device.GetDefaultHDRRTFormat() : 0, 0);
        if (lightBuffer == nullptr)
            return;
        BindWithDepth(lightBuffer, target, 4);
        // The buffer starts without light. An HDR buffer adds light up from 0, while the other
        // kind holds it encoded and starts from 1; the final pass falls back on a black or a white
        // texture for the same reason.
        const float c = camera.GetUsingHDR() ? 0.0f : 1.0f;
        m_Device.Clear(kGfxClearColor, ColorRGBAf(c, c, c, c), 1.0f, 0);
    }

    // The map first: drawing it sets matrices and values the light passes need their own of.
    LightShadowMap shadow;
    PrepareLightShadow(active, material, lightBuffer, target, shadow);

    light.SetLightKeyword();
    const Matrix4x4f& worldToLight = light.GetWorldToLocalMatrix();
    Matrix4x4f lightMatrix = worldToLight;
    if (type == Light::kDirectional)
    {
        // A cookie of size 10 spans ten units of the light's frame: a point 5 to the right lands
        // at 5 / 10 + 0.5 = 1, the cookie's edge, and one on the axis at 0.5. A size of zero maps
        // the whole world to the centre.
        const float inverse = light.GetCookieSize() != 0.0f ? 1.0f / light.GetCookieSize() : 0.0f;
        lightMatrix.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        lightMatrix.Scale(Vector3f(inverse, inverse, 0.0f));
        lightMatrix *= worldToLight;
    }
    else if (type == Light::kSpot)
    {
        // The light's cone is projected like a camera's view. After the divide by w, a coordinate
        // of -1 becomes 1 and a coordinate of 1 becomes 0, which turns the range around as it
        // moves it into the cookie's 0 to 1.
        Matrix4x4f perspective;
        perspective.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), 0.0f, light.GetRange());
        lightMatrix.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        lightMatrix.Scale(Vector3f(-0.5f, -0.5f, 1.0f));
        lightMatrix *= perspective;
        lightMatrix *= worldToLight;
    }
    SetLightMatrix(m_Device, lightMatrix);
    AssignCookieToMaterial(light, material);

    // A light that reaches through both the near and the far plane has no face that could bound it
    // on screen, and a directional light has no shape at all; both are drawn over their screen
    // rectangle. The shader is told through the flag below.
    const bool asQuad = (active.intersectsNear && active.intersectsFar) || type == Light::kDirectional;
    Vendra::PropertySheet& globals = *m_PassContext.properties;
    static const Vendra::FastPropertyName asQuadName("_LightAsQuad"), posName("_LightPos"), dirName("_LightDir"),
        colorName("_LightColor"), attenName("_LightTextureB0");
    globals.SetFloat(asQuadName, asQuad ? 1.0f : 0.0f);
    const float range = light.GetRange();
    const Vector3f position = active.position;
    // The world-to-light matrix's third row is the light's forward axis.
    Vector3f forward(worldToLight.Get(2, 0), worldToLight.Get(2, 1), worldToLight.Get(2, 2));
    // The row need not have length 1, so it is normalised; a zero row is left as it is rather than
    // divided by zero.
    const float length = Magnitude(forward);
    if (length > 0.0f)
        forward = forward / length;
    // The w component is the inverse of the squared range, 0.01 for a range of 10, and 0 when
    // there is no range.
    globals.SetVector(posName, Vector4f(position.x, position.y, position.z, range != 0.0f ? 1.0f / (range * range) : 0.0f));
    globals.SetVector(dirName, Vector4f(forward.x, forward.y, forward.z, 0.0f));
    const ColorRGBAf& color = light.GetFinalColor();
    globals.SetVector(colorName, Vector4f(color.r, color.g, color.b, color.a));
    material.SetTexture(attenName, builtintex::GetAttenuationTexture());

    if (m_Deferred)
    {
        // Drawing a shadow map leaves another target active. PrepareLightShadow binds the light
        // buffer again for the pre-pass, while deferred shading does the same here for its own
        // light target.
        if (RenderTexture::GetActive() != m_LightTarget)
            BindWithDepth(m_LightTarget, target, 0);
        // Multiplied into the encoded light of an LDR target, added into an HDR one.
        static const Vendra::FastPropertyName srcBlend("_SrcBlend"), dstBlend("_DstBlend");
        material.SetFloat(srcBlend, camera.GetUsingHDR() ? 1.0f : 2.0f);
        material.SetFloat(dstBlend, camera.GetUsingHDR() ? 1.0f : 0.0f);
    }

    // The stencil bits of the layers this light leaves out, 0 when it leaves out none that has a
    // bit.
    const uint32_t lightMask = LightMask(light, layers);
    // Marking pays for a point or spot light whose volume lies wholly between the near and far
    // planes. It also needs bakeMode 0, which means one lit pass, so the marks are made once and
    // used once.
    const bool volume = !active.intersectsNear && !active.intersectsFar && bakeMode == 0 &&
                        (type == Light::kPoint || type == Light::kSpot);
    if (volume)
    {
        // Mark the pixels in front of the volume's back and behind its front:
        // only those can be lit.
        const ChannelAssigns* channels = SetMaterialPass(*Material::GetDefault(), 0, m_PassContext);
        GfxBlendState noColor;
        // The marking draw changes nothing but the stencil; colour writes are off here and depth
        // writes just below.
        noColor.renderTargetWriteMask = 0;
        m_Device.SetBlendState(m_Device.CreateBlendState(noColor), 0.0f);
        GfxRasterState raster;
        // Both the front and the back faces take part in the marking, so neither side may be
        // culled.
        raster.cullMode = kCullOff;
        m_Device.SetRasterState(m_Device.CreateRasterState(raster));
        GfxDepthState depth;
        depth.depthWrite = 0;
        depth.depthFunc = kFuncLEqual;
        m_Device.SetDepthState(m_Device.CreateDepthState(depth));
        GfxStencilState mark;
        mark.stencilEnable = 1;
        mark.readMask = 255;
        // Restricted to bit 16, so the marks of the base pass stay as they are for the lights
        // still to come.
        mark.writeMask = kStencilLightVolume;
        mark.stencilFuncFront = mark.stencilFuncBack = lightMask != 0 ? kFuncNotEqual : kFuncAlways;
        // Acting on depth failures tells the inside from the outside: a surface within the volume
        // hides its back face alone, one in front of the volume hides both faces, and one behind
        // it hides neither.
        mark.stencilZFailOpFront = mark.stencilZFailOpBack = 5;
        m_Device.SetStencilState(m_Device.CreateStencilState(mark), int(lightMask | 192));
        RenderLightGeom(camera, active, false, channels);
        // The default blend state brings colour writes back before the light itself is drawn.
        GfxBlendState allColor;
        m_Device.SetBlendState(m_Device.CreateBlendState(allColor), 0.0f);
    }

    // With bakeMode 1 and dual lightmaps the light is drawn twice. The first pass compares with 64
    // + 128 = 192 under a read mask of 192 and finds objects without lightmap or probes. The
    // second compares with 128 under 192 | 32 = 224 and finds the lightmapped or probe-lit ones
    // within the shadow distance. Without dual lightmaps the first pass stands alone.
    const int passCount = bakeMode == 0 || (bakeMode == 1 && m_LegacyMode != 1) ? 1 : 2;
    const int firstValue = bakeMode == 0 ? 0 : 64;
    const int readBase = bakeMode == 1 ? 192 : 128;
    const float strength = light.GetShadows().m_Strength;
    for (int i = 0; i < passCount; ++i)
    {
        // The two passes use opposite halves of the fade: the first keeps z and w in the shadow
        // data and clears them in the lightmap fade, the second does the reverse.
        const bool first = i == 0 || bakeMode == 0;
        SetBuiltinVector(m_Device, PathVector::kLightmapFade,
                         first ? Vector4f(fade.x, fade.y, 0, 0) : Vector4f(fade.x, fade.y, fade.z, fade.w));
        // The x component is the light that remains in full shadow, so a strength of 0.75 gives
        // 0.25.
        SetBuiltinVector(m_Device, PathVector::kLightShadowData,
                         first ? Vector4f(1 - strength, fade.y, fade.z, fade.w) : Vector4f(1 - strength, fade.y, 0, 0));
        const ChannelAssigns* channels =
            SetMaterialPass(material, !m_Deferred && camera.GetUsingHDR() ? 1 : 0, m_PassContext);

        const int value = i == 0 ? firstValue : 0;
        GfxStencilState lit;
        lit.stencilEnable = 1;
        lit.writeMask = 255;
        lit.stencilFuncFront = lit.stencilFuncBack = kFuncEqual;
        // The reference carries no layer bits, so reading the bits of the excluded layers makes
        // the test fail on any pixel that has one of them set.
        int readMask = readBase | int(lightMask);
        if (bakeMode == 1 && i == 1)
            readMask |= kStencilNoShadows;
        int reference = value + kStencilNonBackground;
        // The light now also requires the volume mark, 128 + 16 = 144 for a realtime light. Writes
        // are limited to that one bit, so handling the mark here cannot disturb the others.
        if (volume)
        {
            reference |= kStencilLightVolume;
            readMask |= kStencilLightVolume;
            lit.writeMask = kStencilLightVolume;
            lit.stencilPassOpFront = lit.stencilPassOpBack = 1;
            lit.stencilFailOpFront = lit.stencilFailOpBack = 1;
            lit.stencilZFailOpFront = lit.stencilZFailOpBack = 1;
        }
        lit.readMask = uint8_t(readMask);
        m_Device.SetStencilState(m_Device.CreateStencilState(lit), reference);

        GfxDepthState depth;
        depth.depthWrite = 0;
        depth.depthFunc = kFuncLEqual;
        GfxRasterState raster;
        raster.cullMode = kCullBack;
        // The near plane cuts away the volume's front faces, so the back faces are drawn instead,
        // and they pass where they lie behind the scene's surface.
        if ((type == Light::kPoint || type == Light::kSpot) && active.intersectsNear && !active.intersectsFar)
        {
            // The camera is inside the volume: its back faces bound the light.
            depth.depthFunc = kFuncGreater;
            raster.cullMode = kCullFront;
        }
        m_Device.SetDepthState(m_Device.CreateDepthState(depth));
        m_Device.SetRasterState(m_Device.CreateRasterState(raster));
        RenderLightGeom(camera, active, asQuad, channels);
    }
    // Returned after the last pass because the material samples the map until then. A map the
    // cache holds stays with the cache.
    ReleaseLightShadowMap(shadow);
}

void PrePassRenderLoop::PrepareLightShadow(const ActiveLight& active, Material& material, RenderTexture* lightBuffer,
                                           RenderTexture* target, LightShadowMap& shadow)
{
    const Light& light = *active.light;
    // Every reason against a shadow is settled here, before a map is looked for. The keywords must
    // still be set, or the light would run with those of the light before it.
    if (!m_Shadows.allowed || m_Shadows.quality == 0 || !CastsShadows(active) || !m_Receivers.IsValid())
    {
        SetNoShadowsKeywords(m_PassContext);
        return;
    }
    Camera& camera = *m_Context.camera;
    const int type = light.GetType();
    // At shadow quality 1 the type is 1 for all lights; above that the light's own type counts.
    const int shadowType = m_Shadows.quality == 1 ? 1 : light.GetShadows().m_Type;
    const bool soft = light.GetShadows().m_Type == 2 && GetSoftShadowsEnabled();
    // The stencil state of the previous light would otherwise also test the pixels drawn into the
    // shadow map.
    m_Device.SetStencilState(m_Shadows.stencilOff, 0);
    // A directional map the device cannot collect in screen space serves
    // this path's depth alone: the forward loop draws its own.
    const bool store = m_HasReceivers && (gGraphicsCaps.hasScreenSpaceShadows || type != Light::kDirectional);
    shadow.light = &active;
    // A copy, because RenderLightShadowMap widens the bounds by a margin and the next light needs
    // them unchanged.
    shadow.receivers = m_Receivers;
    RenderLightShadowMap(m_Context, shadow, m_Shadows.data, shadowType, soft, m_Shadows.fade, false, store,
                         m_PassContext);
    if (shadow.texture == nullptr)
    {
        // With no map drawn, the light is still added, just without its shadow.
        SetNoShadowsKeywords(m_PassContext);
        return;
    }
    SetLightShadowProps(camera, shadow, m_Shadows.fade, false, m_PassContext);
    if (type == Light::kDirectional && !shadow.cached)
        SetCascadedShadowShaderParams(shadow.matrices, m_Shadows.data, m_PassContext);
    static const Vendra::FastPropertyName shadowMapName("_ShadowMapTexture");
    material.SetTexture(shadowMapName, shadow.texture);
    // Set after the map is known: the choice depends on whether it was collected in screen space,
    // and drawing a fresh map ends with the no-shadow keywords.
    SetShadowsKeywords(m_PassContext, type, shadowType, shadow.screenSpace, soft);
    // A fresh map was drawn into its own target with its own matrices.
    if (!m_Deferred)
        BindWithDepth(lightBuffer, target, 0);
    // These come from m_Saved, which DrawLights fills before the first light. The light volumes
    // are placed in world space and would land in the wrong spot under the map's matrices.
    m_Device.SetViewMatrix(m_Saved.view);
    m_Device.SetProjectionMatrix(m_Saved.projection);
    m_Device.SetWorldMatrix(Matrix4x4f::identity);
    m_Device.SetBackfaceMode(false);
}

RenderTexture* PrePassRenderLoop::RenderLighting(ActiveLights& lights, RenderTexture* target, TextureID depth,
                                                 RenderTexture* normals, const Vector4f& fade,
                                                 const LightingLayers& layers)
{
    Camera& camera = *m_Context.camera;
    m_LegacyMode = LightmapsAreDual() ? 1 : 0;

    static PPtr<Material> kept;
    Material* material = KeptLightingMaterial(kept, &GraphicsSettings::GetLegacyDeferred);
    // Null here means no light buffer. The final pass then takes a plain texture that stands for
    // no light, and since DrawLights has not run there is nothing to give back.
    if (material == nullptr)
        return nullptr;
    InitLightMeshes();

    Vendra::PropertySheet& globals = *m_PassContext.properties;
    static const Vendra::FastPropertyName depthName("_CameraDepthTexture"), normalsName("_CameraNormalsTexture");
    if (normals != nullptr)
    {
        // The lights read the depth the base pass wrote, at the normals
        // buffer's size; a back buffer's depth cannot be sampled.
        if (gGraphicsCaps.hasNativeDepthTexture && depth != 0)
        {
            const Texture& texels = target != nullptr ? static_cast<const Texture&>(*target) : *normals;
            // The size is that of the normals buffer, while texel size and UV scale follow the
            // camera's target where there is one.
            globals.SetRectTextureID(depthName, depth, normals->GetDataWidth(), normals->GetDataHeight(),
                                     texels.GetTexelSizeX(), texels.GetTexelSizeY(), texels.GetUVScaleX(),
                                     texels.GetUVScaleY());
        }
        globals.SetTexture(normalsName, normals);
    }

    RenderTexture* lightBuffer = nullptr;
    DrawLights(lights, *material, lightBuffer, target, fade, layers);
    // RenderLight left the fade of its last pass behind. The final pass draws the lightmaps and
    // needs the whole fade for dual ones, or 1 in z and w for all others.
    SetBuiltinVector(m_Device, PathVector::kLightmapFade,
                     m_LegacyMode == 1 ? fade : Vector4f(fade.x, fade.y, 1.0f, 1.0f));

    // No light was drawn, so a 16 by 16 buffer cleared to no light takes the place of a full one.
    // Its size does not matter because all its pixels are equal.
    if (lightBuffer == nullptr)
    {
        lightBuffer = MakeTempBuffer("Fake Light Buffer", 16, 16, 0, 0, 0);
        if (lightBuffer != nullptr)
        {
            RenderTexture::SetActive(lightBuffer);
            const float c = camera.GetUsingHDR() ? 0.0f : 1.0f;
            m_Device.Clear(kGfxClearColor, ColorRGBAf(c, c, c, c), 1.0f, 0);
            if (target != nullptr)
                m_Device.IgnoreNextUnresolveOnRS(target->GetDepthSurface());
        }
    }
    AddRenderLoopTempBuffer(m_Context.renderLoop, 8, lightBuffer);
    // Runs after the light buffer is settled, so the command buffers after lighting find one even
    // when no light was drawn.
    FinishLights();
    return lightBuffer;
}

void PrePassRenderLoop::DrawLights(ActiveLights& lights, Material& material, RenderTexture*& lightBuffer,
                                   RenderTexture* target, const Vector4f& fade, const LightingLayers& layers)
{
    Camera& camera = *m_Context.camera;
    // Light shapes have to be filled to reach their pixels, so wireframe is off until FinishLights
    // puts it back.
    const bool wireframe = m_Device.GetWireframe();
    m_Device.SetWireframe(false);
    m_Device.SetBackfaceMode(false);
    GfxStencilState off;
    const DeviceStencilState* stencilOff = m_Device.CreateStencilState(off);
    // Saved before the command buffers and the first light, both of which may change the matrices.
    m_Saved = SavedLightingState{m_Device.GetWorldMatrix(), m_Device.GetViewMatrix(), m_Device.GetProjectionMatrix(),
                                 wireframe};
    // The light shapes bring their own matrices, and light positions and bounds are already in
    // world space.
    m_Device.SetWorldMatrix(Matrix4x4f::identity);
    m_Shadows.allowed = m_Context.shadowCullData != nullptr && camera.CalculateCanDoShadows();
    if (m_Shadows.allowed)
    {
        const QualitySettings* quality = GetQualitySettingsPtr();
        // Without quality settings the quality is 0, and PrepareLightShadow then refuses a shadow
        // for every light.
        m_Shadows.quality = quality != nullptr ? quality->GetCurrent().shadows : 0;
        Vector4f centerAndType;
        // Called for the distance and range alone; the centre has been sent to the device by
        // SetupDeferredFrame.
        CalculateLightShadowCenterAndType(camera, centerAndType, m_Shadows.fade.distance, m_Shadows.fade.range);
        m_Shadows.data = ShadowCameraData();
        // The data starts from its defaults, and just the culling part is copied from the context.
        // All lights of this call share it.
        static_cast<ShadowCullData&>(m_Shadows.data) = *m_Context.shadowCullData;
        m_Shadows.stencilOff = stencilOff;
    }
    camera.GetRenderEventsContext().ExecuteCommandBuffers(kRenderEventBeforeLighting, m_PassContext);

    // Kept as the address of the first entry, so the loop can pass over it and the light can be
    // drawn after the others. The list must not change in between.
    const ActiveLight* mainLight = lights.hasMainLight && !lights.lights.empty() ? &lights.lights[0] : nullptr;
    for (const ActiveLight& active : lights.lights)
        if (active.isVisible && &active != mainLight && active.light != nullptr)
            RenderLight(active, material, lightBuffer, target, fade, layers);
    if (mainLight != nullptr && mainLight->isVisible && mainLight->light != nullptr)
        RenderLight(*mainLight, material, lightBuffer, target, fade, layers);

    // Neither the last light's shadow keywords nor its stencil test may reach the passes that
    // follow.
    SetNoShadowsKeywords(m_PassContext);
    m_Device.SetStencilState(stencilOff, 0);
}

void PrePassRenderLoop::FinishLights()
{
    // The command buffers run first and still see the lighting pass's matrices; only then does the
    // device return to what DrawLights found.
    m_Context.camera->GetRenderEventsContext().ExecuteCommandBuffers(kRenderEventAfterLighting, m_PassContext);
    m_Device.SetWorldMatrix(m_Saved.world);
    m_Device.SetViewMatrix(m_Saved.view);
    m_Device.SetProjectionMatrix(m_Saved.projection);
    m_Device.SetWireframe(m_Saved.wireframe);
}

void PrePassRenderLoop::RenderFinalPass(RenderTexture* target, RenderTexture* lightBuffer, bool hdr,
                                        bool linearLighting)
{
    Camera& camera = *m_Context.camera;
    m_Device.SetBackfaceMode(false);
    RenderTexture::SetActive(target);
    // The conversion is left out for HDR, and otherwise needs linear lighting and either the
    // screen or a target that stores sRGB.
    m_Device.SetSRGBWrite(!hdr && linearLighting && (target == nullptr || target->GetSRGBReadWrite()));
    camera.ClearNoSkybox(true);

    Vendra::PropertySheet& globals = *m_PassContext.properties;
    static const Vendra::FastPropertyName lightBufferName("_LightBuffer");
    if (lightBuffer != nullptr)
        globals.SetTexture(lightBufferName, lightBuffer);
    else
        globals.SetTextureWithPlacement(lightBufferName, hdr ? builtintex::GetBlackTexture() : builtintex::GetWhiteTexture(),
                                        Vector2f(1, 1), Vector2f(0, 0));
    camera.GetRenderEventsContext().ExecuteCommandBuffers(kRenderEventBeforeFinalPass, m_PassContext);
    const ILightmapSettings* lightmaps = GetILightmapSettings();
    SetupLightmaps(lightmaps, m_Device);

    const bool probesBaked = AreLightProbesBaked();
    const RenderSettings* settings = GetRenderSettingsPtr();
    const SphericalHarmonicsL2 ambient = settings != nullptr ? settings->GetFinalAmbientProbe() : SphericalHarmonicsL2{};
    RenderLoopStats stats;
    BatchRenderer batch(stats);
    SHConstantCache shCache(batch);
    LightmapSTCache lightmapST(batch);
    BasicShaderRenderState current;
    int currentPass = -1;
    const ChannelAssigns* channels = nullptr;
    m_Device.SetViewMatrix(m_Context.worldToCamera);
    for (const RenderObjectData& o : m_Objects)
    {
        // The base pass stored its choice in the record, so this finds the same sub-shader. An
        // object without one is in the forward loop's list and must not be drawn twice.
        const int sub = PrePassSubShader(o);
        if (sub < 0)
            continue;
        VisibleNode& node = *o.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const bool changed = EnterObjectState(o, current, batch);
        lightmapST.Apply(renderer, o.staticBatchIndex);
        SphericalHarmonicsL2 sh;
        GetAmbientAndLightProbeSHConstants(node, ambient, probesBaked, sh);
        shCache.Apply(sh);
        const Vendra::SubShader& subShader = o.shader->GetIntShader()->GetSubShader(sub);
        for (int p = 0; p < subShader.GetPassCount(); ++p)
        {
            if (subShader.GetPass(p)->GetLightMode() != Vendra::kLightModePrePassFinal)
                continue;
            // The channels outlive the iteration, so an object with unchanged state and pass
            // reuses those set for an earlier one.
            if (changed || p != currentPass)
            {
                batch.Flush();
                // Chosen before the pass is set, because the keywords travel in the pass context
                // it is given.
                SetupObjectLightmaps(lightmaps, o.lightmapIndices, m_PassContext.keywords);
                channels = o.material->SetPassWithShader(p, o.shader, m_PassContext, sub);
                currentPass = p;
            }
            if (channels != nullptr)
                batch.Add(&renderer, node, o.subsetIndex, channels);
        }
    }
    batch.Flush();
    camera.GetRenderEventsContext().ExecuteCommandBuffers(kRenderEventAfterFinalPass, m_PassContext);
    // Switched off again so that later targets are not written with the conversion by accident.
    m_Device.SetSRGBWrite(false);
}

void PrePassRenderLoop::RenderGBuffer(RenderTexture* target, const LightingLayers& layers,
                                      RenderObjectDataContainer& remaining, RenderTexture* targets[4], bool hdr,
                                      bool linearLighting)
{
    Camera& camera = *m_Context.camera;
    const QualitySettings* quality = GetQualitySettingsPtr();
    const float shadowDistance = quality != nullptr ? quality->GetShadowDistanceForRendering() : 0.0f;
    m_Device.SetBackfaceMode(false);
    const DeviceStencilState* stencil = m_Device.CreateStencilState(BaseStencilState());

    const int wideFormat = gGraphicsCaps.supportsRenderTextureFormat[8] ? 8 : 0;
    // An HDR camera makes three buffers and uses its own target as the fourth, where the lights
    // later add to what this pass wrote. Otherwise the fourth is a temporary buffer and targets[3]
    // holds it.
    const int count = hdr ? 3 : 4;
    for (int i = 0; i < count; ++i)
    {
        // The first two buffers ask for the other read-write mode than the last two, unless the
        // device has nothing but linear targets.
        const int readWrite = i >= 2 || gGraphicsCaps.hasLinearOnlyRenderTargets ? 1 : 0;
        targets[i] = MakeTempBuffer("Deferred GBuffer", -1, -1, 0, i < 2 ? 0 : wideFormat, 0, readWrite);
        if (targets[i] == nullptr)
            return;
        AddRenderLoopTempBuffer(m_Context.renderLoop, 10 + i, targets[i]);
    }
    const bool keepContents = camera.GetClearFlags() == Camera::kDontClear;
    uint32_t flags = keepContents ? 4 : 12;
    if (hdr)
    {
        // The lights add into the camera's target: it starts from the camera's clear colour.
        RenderTexture::SetActive(target, 0, -1, 1);
        camera.ClearNoSkybox(true);
        flags |= 1;
    }
    RenderSurfaceHandle colors[4];
    for (int i = 0; i < count; ++i)
        colors[i] = targets[i]->GetColorSurface();
    // With this, four colours are bound in both cases, though targets[3] stays null for an HDR
    // camera.
    if (hdr)
        colors[3] = target != nullptr ? target->GetColorSurface() : m_Device.GetBackBufferColorSurface();
    RenderSurfaceHandle depth = target != nullptr ? target->GetDepthSurface() : m_Device.GetBackBufferDepthSurface();
    RenderTexture::SetActive(hdr ? 4 : count, colors, depth, targets[0], 0, -1, flags);
    m_Device.Clear(keepContents ? kGfxClearColor : kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    m_Device.SetSRGBWrite(linearLighting);
    m_Device.SetViewMatrix(m_Context.worldToCamera);
    camera.GetRenderEventsContext().ExecuteCommandBuffers(kRenderEventBeforeGBuffer, m_PassContext);

    const bool probesInUse = AreLightProbesBaked();
    const bool probesUsable = probesInUse && HasLightProbeTetrahedra();
    const ILightmapSettings* lightmaps = GetILightmapSettings();
    // Unlike the pre-pass, this path draws lightmaps and ambient light together with the surface
    // data, so the decode values have to be in place now.
    SetupLightmaps(lightmaps, m_Device);
    const RenderSettings* settings = GetRenderSettingsPtr();
    const SphericalHarmonicsL2 ambient = settings != nullptr ? settings->GetFinalAmbientProbe() : SphericalHarmonicsL2{};
    RenderLoopStats stats;
    BatchRenderer batch(stats);
    SHConstantCache shCache(batch);
    ReflectionProbeCache reflections(batch);
    LightmapSTCache lightmapST(batch);
    const ReflectionProbes* probes = GetReflectionProbesPtr();
    const ReflectionSample defaultSample = probes != nullptr ? probes->GetDefaultSample() : ReflectionSample();
    ReflectionSample sample;
    remaining.reserve(m_Objects.size() / 16);
    BasicShaderRenderState current;
    MarkedPasses marked(stencil);
    for (RenderObjectData& o : m_Objects)
    {
        VisibleNode& node = *o.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const bool within = o.viewDepth <= shadowDistance ||
                            o.viewDepth - ExtentAlongView(m_Context.worldToCamera, node.worldAABB) <= shadowDistance;
        // Objects left to the forward loop are noted as well, so that a map kept in the cache also
        // covers them.
        NoteReceiver(node, within);
        const int sub = PathSubShader(o, kDeferredPathSubShader);
        if (sub < 0)
        {
            remaining.push_back(o);
            continue;
        }
        o.subShaderIndex = uint16_t(sub);
        const bool changed = EnterObjectState(o, current, batch);
        lightmapST.Apply(renderer, o.staticBatchIndex);
        // Serves twice: it selects the probe lighting drawn here, and it keeps the object from
        // being marked as unlit below.
        const bool useProbes = IsUsingLightProbesForRendering(renderer, probesUsable, probesInUse);
        SphericalHarmonicsL2 sh;
        GetAmbientAndLightProbeSHConstants(node, ambient, useProbes, sh);
        shCache.Apply(sh);
        GetReflectionSample(renderer, node.worldAABB, defaultSample, &sample);
        reflections.Apply(sample);
        const bool lit = o.GetStaticLightmapIndex() < 0xFFFE || useProbes;
        const int reference = CalculateBaseStencilReference(lit, within, layers, int(renderer.GetLayer()));
        marked.Draw(o, sub, Vendra::kLightModeDeferred, reference, changed, lightmaps, batch);
    }
    batch.Flush();
    camera.GetRenderEventsContext().ExecuteCommandBuffers(kRenderEventAfterGBuffer, m_PassContext);
    // The lights come next and set up their own target, so the conversion must not stay on.
    m_Device.SetSRGBWrite(false);
}

void PrePassRenderLoop::RenderDeferredLighting(ActiveLights& lights, Material& material, RenderTexture* target,
                                               RenderTexture* targets[4], RenderTexture* lightTarget,
                                               const Vector4f& fade, const LightingLayers& layers)
{
    // RenderLight reads this to decide on its second pass, so it comes before DrawLights.
    m_LegacyMode = LightmapsAreDual() ? 1 : 0;
    InitLightMeshes();
    Vendra::PropertySheet& globals = *m_PassContext.properties;
    static const Vendra::FastPropertyName gbufferNames[4] = {
        Vendra::FastPropertyName("_CameraGBufferTexture0"), Vendra::FastPropertyName("_CameraGBufferTexture1"),
        Vendra::FastPropertyName("_CameraGBufferTexture2"), Vendra::FastPropertyName("_CameraGBufferTexture3")};
    for (int i = 0; i < 4; ++i)
    {
        // An HDR camera has no fourth buffer of its own, and that name then keeps what it had.
        if (targets[i] != nullptr)
            globals.SetTexture(gbufferNames[i], targets[i]);
    }
    static const Vendra::FastPropertyName depthName("_CameraDepthTexture"), normalsName("_CameraNormalsTexture");
    if (targets[0] != nullptr)
        globals.SetTexture(depthName, targets[0]);
    if (targets[2] != nullptr)
        globals.SetTexture(normalsName, targets[2]);
    // RenderLight binds this target, and PrepareLightShadow does not, so it has to be set before
    // the lights are drawn.
    m_LightTarget = lightTarget;
    // DrawLights wants a light buffer to fill, but RenderLight makes one for the pre-pass alone,
    // so this stays null.
    RenderTexture* unused = nullptr;
    DrawLights(lights, material, unused, target, fade, layers);
    FinishLights();
}

void PrePassRenderLoop::RenderDeferredFinalPass(Material& material, RenderTexture* target, RenderTexture* light,
                                                bool linearLighting)
{
    Camera& camera = *m_Context.camera;
    m_Device.SetBackfaceMode(false);
    RenderTexture::SetActive(target);
    // A full-screen blit in wireframe would cover just its edges, so the mode is off for the draw
    // and restored at the end.
    const bool wireframe = m_Device.GetWireframe();
    m_Device.SetWireframe(false);
    Vendra::PropertySheet& globals = *m_PassContext.properties;
    static const Vendra::FastPropertyName nonBackground("_StencilNonBackground"), lightBufferName("_LightBuffer");
    // The value 128 is the mark that the G-buffer pass gave the pixels of opaque objects. The
    // caller allows shader stencil states again before this pass, so the material's own test can
    // use it.
    globals.SetFloat(nonBackground, float(kStencilNonBackground));
    m_Device.SetSRGBWrite(linearLighting && (target == nullptr || target->GetSRGBReadWrite()));
    camera.ClearNoSkybox(true);
    if (light != nullptr)
        globals.SetTexture(lightBufferName, light);
    else
        globals.SetTextureWithPlacement(lightBufferName, builtintex::GetWhiteTexture(), Vector2f(1, 1),
                                        Vector2f(0, 0));
    camera.GetRenderEventsContext().ExecuteCommandBuffers(kRenderEventBeforeFinalPass, m_PassContext);
    ImageFilters::Blit(nullptr, target, &material, 1, true, -1);
    camera.GetRenderEventsContext().ExecuteCommandBuffers(kRenderEventAfterFinalPass, m_PassContext);
    m_Device.SetSRGBWrite(false);
    m_Device.SetWireframe(wireframe);
}

RenderTexture* CombineDepthNormalsTexture(RenderLoopContext& context)
{
    static PPtr<Material> kept;
    Material* material = kept;
    // The material is made on first use and kept. While the shader cannot be found this stays
    // null, and the next call looks for it again.
    if (material == nullptr)
    {
        ScriptMapper* mapper = GetScriptMapper();
        Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-CombineDepthNormals") : nullptr;
        if (shader != nullptr)
            material = Material::CreateMaterial(*shader, 61);
        kept = material;
    }
    if (material == nullptr)
        return nullptr;
    RenderTexture* texture = MakeTempBuffer("Camera DepthNormals", -1, -1, 0, 0, 0);
    if (texture == nullptr)
        return nullptr;
    // The new texture stays active on return, so both callers bind the camera's target again
    // afterwards.
    RenderTexture::SetActive(texture);
    GetGfxDevice().Clear(kGfxClearColor, ColorRGBAf(0.5f, 0.5f, 1.0f, 1.0f), 1.0f, 0);
    ImageFilters::Blit(nullptr, texture, material, 0, true, -1);
    AddRenderLoopTempBuffer(context.renderLoop, 4, texture);
    static const Vendra::FastPropertyName name("_CameraDepthNormalsTexture");
    Vendra::GetSharedPassContext().properties->SetTexture(name, texture);
    return texture;
}

// "ludra_ShadowFadeCenterAndType" and the flat ambient, as both deferred
// paths send them; the shadow fade vector they pass on.
Vector4f SetupDeferredFrame(Camera& camera, bool linearLighting)
{
    GfxDevice& device = GetGfxDevice();
    Vector4f centerAndType, fade;
    float shadowDistance = 0.0f, shadowRange = 0.0f;
    CalculateLightShadowCenterAndType(camera, centerAndType, shadowDistance, shadowRange);
    // The strength is 1 because this fade describes the whole frame; SetLightShadowProps computes
    // it again with the strength of one light.
    CalculateLightShadowFade(camera, 1.0f, shadowDistance, shadowRange, fade);
    SetBuiltinVector(device, PathVector::kShadowFadeCenterAndType, centerAndType);
    const RenderSettings* settings = GetRenderSettingsPtr();
    // Without render settings the ambient is black.
    const ColorRGBAf ambient =
        DeferredAmbientColor(settings != nullptr ? settings->GetFlatAmbientColor() : ColorRGBAf(0, 0, 0, 0),
                             linearLighting);
    SetBuiltinVector(device, PathVector::kAmbient, Vector4f(ambient.r, ambient.g, ambient.b, ambient.a));
    return fade;
}

// The forward loop's objects drawn into the paths' depth buffer with their
// caster passes: every one for a camera that wants its depth texture (all),
// else the shadow receivers, whose shadows the depth serves.
void RenderForwardObjectsIntoDepth(RenderObjectDataContainer& objects, RenderSurfaceHandle color,
                                   RenderSurfaceHandle depth, RenderTexture* target, bool all)
{
    if (objects.empty())
        return;
    RenderObjectDataContainer taken(kMemTempAlloc);
    const RenderObjectDataContainer* list = &objects;
    // The list is narrowed to shadow receivers whose shader has a sub-shader. The full list is
    // used in place, without a copy.
    if (!all)
    {
        taken.reserve(objects.size() / 4);
        for (const RenderObjectData& o : objects)
        {
            const Vendra::IntShader* runtime = o.shader != nullptr ? o.shader->GetIntShader() : nullptr;
            if (o.visibleNode->renderer->GetReceiveShadows() && runtime != nullptr && runtime->GetSubShaderCount() > 0)
                taken.push_back(o);
        }
        if (taken.empty())
            return;
        list = &taken;
    }
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(1, &color, depth, target, 0, -1, 0);
    if (gGraphicsCaps.depthOnlyPassBias)
        device.SetGlobalDepthBias(1.0f, 0.0f);
    RenderSceneDepthPass(*list, ShaderReplaceData(), true, Vendra::GetSharedPassContext());
    // The bias is global device state and would shift the depth of all later draws if it stayed.
    if (gGraphicsCaps.depthOnlyPassBias)
        device.SetGlobalDepthBias(0.0f, 0.0f);
}

// Whether the forward objects go into the depth buffer: a pass may draw into
// the camera depth texture's depth buffer, and a shadowed directional light
// comes first or the camera wants its depth texture.
bool WantsForwardObjectsInDepth(const Camera& camera, const ActiveLights& lights)
{
    if (!gGraphicsCaps.useDepthTextureAsRenderDepth)
        return false;
    // Just the first light is looked at, so a directional light further down the list does not
    // count.
    const bool shadowedSun = !lights.lights.empty() && lights.lights[0].light != nullptr &&
                             lights.lights[0].lightType == Light::kDirectional &&
                             lights.lights[0].light->GetShadows().m_Type != 0;
    return shadowedSun || (camera.GetDepthTextureMode() & 1) != 0;
}

// OpenGL ES 2 cannot resolve a depth buffer: the base passes draw once more
// into a depth texture of their own.
RenderTexture* RenderBasePassDepth(RenderLoopContext& context, RenderObjectDataContainer& objects)
{
    RenderTexture* depth = MakeTempBuffer("Deferred BasePassDepth", -1, -1, 2, 1, 0);
    if (depth == nullptr)
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(depth);
    AddRenderLoopTempBuffer(context.renderLoop, 6, depth);
    device.Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    // The view is set by hand because this extra draw does not go through the base pass's setup.
    device.SetViewMatrix(context.worldToCamera);
    Vendra::ShaderPassContext& passContext = Vendra::GetSharedPassContext();
    for (const RenderObjectData& o : objects)
    {
        const int sub = PrePassSubShader(o);
        if (sub < 0)
            continue;
        VisibleNode& node = *o.visibleNode;
        SetupLODFade(device, passContext, node.lodFade);
        const Vendra::SubShader& subShader = o.shader->GetIntShader()->GetSubShader(sub);
        for (int p = 0; p < subShader.GetPassCount(); ++p)
        {
            if (subShader.GetPass(p)->GetLightMode() != Vendra::kLightModePrePassBase)
                continue;
            // No batching here: each object sets its own pass, matrix and fade. The marks are not
            // written either, since this texture serves for its depth.
            const ChannelAssigns* channels = o.material->SetPassWithShader(p, o.shader, passContext, sub);
            if (channels == nullptr)
                continue;
            // The batch renderer does this for the other passes; a direct draw has to place the
            // object and report it itself.
            device.SetWorldMatrixAndType(node.worldMatrix, node.transformType);
            NotifyRendererDraw(*node.renderer, o.subsetIndex);
            node.renderer->Render(o.subsetIndex, *channels);
        }
    }
    return depth;
}

// OpenGL ES 3 samples no depth buffer it draws into: the depth is copied
// into "Deferred Depth", which then serves as the depth texture.
void ResolveDepthIntoTextureIfNeeded(RenderLoopContext& context, RenderTexture* target, RenderTexture*& depthTexture,
                                     bool& resolved)
{
    GfxDevice& device = GetGfxDevice();
    // On other devices, or for a camera that draws to the back buffer, the caller's texture and
    // flag stay as they were, so they must be initialised before the call.
    if (device.GetRenderer() != kGfxRendererOpenGLES3x || target == nullptr)
        return;
    RenderTexture* depth = MakeTempBuffer("Deferred Depth", -1, -1, target->GetDepthFormat(), 1, kRBSampledDepth);
    if (depth == nullptr)
        return;
    AddRenderLoopTempBuffer(context.renderLoop, 5, depth);
    device.ResolveDepthIntoTexture(depth->GetColorSurface(), depth->GetDepthSurface());
    // Texture and flag change together, so a caller that sees resolved set can use the texture
    // without testing it.
    depthTexture = depth;
    resolved = true;
}

}  // namespace

LightingLayers::LightingLayers(uint32_t layerMask) : mask(layerMask), count(0)
{
    // The stencil has four bits for layers, handed out from bit 3 down to the lowest layers in the
    // mask. Layers 2, 5, 8, 9 and 12 give bits 3, 2, 1 and 0 to the first four, and layer 12 keeps
    // -1.
    int next = 3;
    for (int layer = 0; layer < 32; ++layer)
    {
        stencilBit[layer] = -1;
        if ((layerMask & (1u << layer)) == 0)
            continue;
        if (next >= 0)
            stencilBit[layer] = next--;
        // Counts every layer in the mask, including those that got no bit, so it can exceed four.
        ++count;
    }
}

uint32_t CalculateLightingLayers()
{
    // Collects the layers that all lights reach and returns the rest, the ones at least one light
    // leaves out. With one light on all layers and another on all but layer 8, the result is 1 <<
    // 8 = 256.
    uint32_t lit = ~0u;
    bool any = false;
    for (ListNode<Light>& node : GetLightManager().GetLights())
    {
        const uint32_t mask = node.GetData()->GetCullingMask();
        // A light that reaches no layer would empty the common set and make every layer look
        // special, so it is passed over.
        if (mask == 0)
            continue;
        lit &= mask;
        any = true;
    }
    // With no light to consider, no layer needs a bit.
    return any ? ~lit : 0u;
}

uint32_t LightMask(const Light& light, const LightingLayers& layers)
{
    const uint32_t culling = light.GetCullingMask();
    // A light on all layers excludes nothing, which spares the loop for the common case.
    if (culling == ~0u)
        return 0;
    uint32_t bits = 0;
    for (int layer = 0; layer < 32; ++layer)
        if ((culling & (1u << layer)) == 0 && layers.stencilBit[layer] >= 0)
            bits |= 1u << layers.stencilBit[layer];
    return bits;
}

int CalculateBaseStencilReference(bool lightmappedOrProbes, bool withinShadowDistance, const LightingLayers& layers,
                                  int layer)
{
    // A lightmapped object within the shadow distance and without a layer bit gets 128. An unlit
    // one beyond it, on a layer holding bit 3, gets 128 + 64 + 32 + 8 = 232. Bit 16 is not set
    // here; it belongs to the light volumes.
    int reference = lightmappedOrProbes ? kStencilNonBackground : kStencilNonBackground | kStencilUnlit;
    if (!withinShadowDistance)
        reference |= kStencilNoShadows;
    if (layer >= 0 && layer < 32 && layers.stencilBit[layer] >= 0)
        reference |= 1 << layers.stencilBit[layer];
    return reference;
}

Material* GetDeferredShadingMaterial()
{
    // Kept apart from the light pre-pass's material, because the two paths take their shaders from
    // different settings.
    static PPtr<Material> kept;
    return KeptLightingMaterial(kept, &GraphicsSettings::GetDeferred);
}

ColorRGBAf DeferredAmbientColor(const ColorRGBAf& flat, bool linearLighting)
{
    // The colour is stored in gamma space, so it is converted when the lighting is computed in
    // linear space.
    return linearLighting ? GammaToLinearSpace(flat) : flat;
}

void DoPrePassRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects,
                         RenderObjectDataContainer& remaining, RenderTexture*& depthTexture,
                         RenderTexture*& depthNormalsTexture, ActiveLights& lights, bool linearLighting,
                         bool& depthWasResolved)
{
    // Cleared first, so that the caller sees null and false for whatever this call does not
    // produce.
    depthTexture = nullptr;
    depthNormalsTexture = nullptr;
    depthWasResolved = false;
    // The order has to be fixed before the loop is built, since both object passes walk this same
    // list to keep state changes few.
    std::stable_sort(objects.begin(), objects.end(), PrePassObjectBefore);

    Camera& camera = *context.camera;
    GfxDevice& device = GetGfxDevice();
    const Vector4f fade = SetupDeferredFrame(camera, linearLighting);
    SetBuiltinVector(device, PathVector::kLightmapFade, fade);
    RenderTexture* target = camera.GetCurrentTargetTexture();
    // Calculated once per call: the marks written by the base pass and the masks of the lights
    // must rest on the same assignment of bits.
    const LightingLayers layers(CalculateLightingLayers());
    // The passes' own stencil states would undo the marks the loop relies on.
    Vendra::g_GlobalAllowShaderStencil = false;

    PrePassRenderLoop loop(context, objects, false);
    RenderTexture* normals = loop.RenderBasePass(target, layers, remaining);
    depthTexture = normals;
    // The base pass drew into the target's depth buffer, which the lights
    // sample where it was made as a texture.
    TextureID depthID = target != nullptr && target->GetDepthIsTexture() ? target->GetSecondaryTextureID() : 0;
    const bool gles2 = device.GetRenderer() == kGfxRendererOpenGLES20;
    if (gles2)
    {
        depthTexture = RenderBasePassDepth(context, objects);
        depthWasResolved = true;
        depthID = depthTexture != nullptr ? depthTexture->GetTextureID() : 0;
    }
    if (WantsForwardObjectsInDepth(camera, lights))
    {
        // The forward objects go into whichever depth the lights will read, the separate texture
        // on OpenGL ES 2 and the target's own elsewhere. They are drawn before the depth is copied
        // below, so the copy contains them.
        RenderTexture* into = gles2 && depthTexture != nullptr ? depthTexture : target;
        RenderSurfaceHandle color = into != nullptr ? into->GetColorSurface() : device.GetBackBufferColorSurface();
        RenderSurfaceHandle depth = into != nullptr ? into->GetDepthSurface() : device.GetBackBufferDepthSurface();
        RenderForwardObjectsIntoDepth(remaining, color, depth, into, (camera.GetDepthTextureMode() & 1) != 0);
    }
    if (!gles2)
    {
        ResolveDepthIntoTextureIfNeeded(context, target, depthTexture, depthWasResolved);
        // The lights must sample the copy now, not the depth buffer that stays bound while they
        // are drawn.
        if (depthWasResolved)
            depthID = depthTexture->GetTextureID();
    }

    RenderTexture* lightBuffer = loop.RenderLighting(lights, target, depthID, normals, fade, layers);
    // Allowed again before the final pass, once no light depends on the marks any more.
    Vendra::g_GlobalAllowShaderStencil = true;
    if (camera.GetClearStencilAfterLightingPass())
        device.Clear(kGfxClearStencil, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);

    loop.RenderFinalPass(target, lightBuffer, camera.GetUsingHDR(), linearLighting);

    // Bit 2 of the mode asks for the combined depth and normals texture. Making it changes the
    // active target, hence the binding after it.
    if ((camera.GetDepthTextureMode() & 2) != 0)
    {
        depthNormalsTexture = CombineDepthNormalsTexture(context);
        RenderTexture::SetActive(target);
    }
    device.SetViewMatrix(context.worldToCamera);
    device.SetBackfaceMode(false);
}

void DoDeferredRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects,
                          RenderObjectDataContainer& remaining, RenderTexture*& depthTexture,
                          RenderTexture*& depthNormalsTexture, ActiveLights& lights, bool linearLighting,
                          bool& depthWasResolved)
{
    depthTexture = nullptr;
    depthNormalsTexture = nullptr;
    depthWasResolved = false;
    // Told once each time the shader goes missing, not every frame.
    static bool reported = false;
    // Checked before anything is sorted or bound, so the fallback leaves the frame untouched for
    // the forward loop.
    Material* material = GetDeferredShadingMaterial();
    if (material != nullptr)
        reported = false;
    else
    {
        // Drawing nothing would lose the opaque picture: the forward loop draws it all.
        if (!reported)
        {
            std::string message = "Deferred shading needs the graphics settings' deferred shader \"";
            message += kDeferredShaderName;
            message += "\", which is missing: objects are drawn by the forward loop.";
            ErrorString(message);
            reported = true;
        }
        // All objects are handed over as they are. Both textures stay null and the lights are not
        // drawn here.
        for (const RenderObjectData& o : objects)
            remaining.push_back(o);
        return;
    }
    // Stability matters because the comparison treats objects that differ just in their distance
    // priority as equal.
    std::stable_sort(objects.begin(), objects.end(), DeferredObjectBefore);

    Camera& camera = *context.camera;
    GfxDevice& device = GetGfxDevice();
    const Vector4f fade = SetupDeferredFrame(camera, linearLighting);
    RenderTexture* target = camera.GetCurrentTargetTexture();
    const LightingLayers layers(CalculateLightingLayers());
    Vendra::g_GlobalAllowShaderStencil = false;
    const bool hdr = camera.GetUsingHDR();
    // The G-buffer pass draws the lightmaps and needs this form of the fade. The light pre-pass
    // sets the same one after its lights, since there the lightmaps are drawn in the final pass.
    SetBuiltinVector(device, PathVector::kLightmapFade,
                     LightmapsAreDual() ? fade : Vector4f(fade.x, fade.y, 1.0f, 1.0f));

    PrePassRenderLoop loop(context, objects, true);
    RenderTexture* targets[4] = {};
    loop.RenderGBuffer(target, layers, remaining, targets, hdr, linearLighting);
    depthTexture = targets[0];
    if (WantsForwardObjectsInDepth(camera, lights) && targets[0] != nullptr)
    {
        RenderSurfaceHandle depth = target != nullptr ? target->GetDepthSurface() : device.GetBackBufferDepthSurface();
        // Drawn over the first G-buffer texture with the camera's depth, so the forward objects
        // are in the depth before it is copied for the lights.
        RenderForwardObjectsIntoDepth(remaining, targets[0]->GetColorSurface(), depth, targets[0],
                                      (camera.GetDepthTextureMode() & 1) != 0);
        if (hdr)
            BindWithDepth(target, target, 0);
    }
    ResolveDepthIntoTextureIfNeeded(context, target, depthTexture, depthWasResolved);

    // The plain fade replaces the one for the lightmaps, now that the objects have been drawn.
    SetBuiltinVector(device, PathVector::kLightmapFade, fade);
    // An HDR camera is lit in place. Otherwise the fourth G-buffer collects the light, and the
    // final pass brings it to the camera.
    RenderTexture* lightTarget = hdr ? target : targets[3];
    loop.RenderDeferredLighting(lights, *material, target, targets, lightTarget, fade, layers);
    Vendra::g_GlobalAllowShaderStencil = true;

    Vendra::ShaderPassContext& passContext = Vendra::GetSharedPassContext();
    if (hdr)
    {
        // The lights went straight into the camera's target: nothing to combine.
        camera.GetRenderEventsContext().ExecuteCommandBuffers(kRenderEventBeforeFinalPass, passContext);
        camera.GetRenderEventsContext().ExecuteCommandBuffers(kRenderEventAfterFinalPass, passContext);
    }
    else
        loop.RenderDeferredFinalPass(*material, target, targets[3], linearLighting);

    if ((camera.GetDepthTextureMode() & 2) != 0)
        depthNormalsTexture = CombineDepthNormalsTexture(context);
    // Neither the lights nor the combined texture is sure to leave the camera's target active, and
    // the stencil clear below has to reach its buffer.
    RenderTexture::SetActive(target);
    if (camera.GetClearStencilAfterLightingPass())
        device.Clear(kGfxClearStencil, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    // The loops that follow expect the camera's view, so it is set again after the light and blit
    // passes.
    device.SetViewMatrix(context.worldToCamera);
    device.SetBackfaceMode(false);
}
