// The camera's frame: culling the scene for it, rendering it (target,
// matrices, shader globals, clears, depth textures, the render loop, what is
// drawn after it), rendering on demand and into cubemaps.
#include <cmath>
#include <type_traits>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Camera/CameraCullingParameters.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLayers/Flare.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/ReplacementRenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Culling/Scene.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Interfaces/ITerrainManager.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Shaders/ShaderImpl/GlobalShaderProperties.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/ShaderTags.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/LogAssert.h"

// Takes a camera from culling to finished picture. Culling fills a CullResults, which Render then
// requires: it draws the depth textures, sets up target, matrices and shader globals, runs the
// render loop, and follows with flares, image filters, GUI and command buffers before releasing
// the frame's temporaries. The on-demand entry points wrap that same cull and render pair in
// saving and restoring the device state, once for a plain render and once per cubemap face. The
// stages share the camera's current target texture, its depth textures and the shared pass
// context, so their order matters. Separate flags refuse a second cull or render of the same
// camera while one is under way.
static_assert(std::is_same_v<CameraCustomCullFunction, CustomCullFunction>);

namespace
{
CameraScriptCallbacks gCameraScriptCallbacks;
CameraRenderedHook gCameraRenderedHook = nullptr;

const char* const kRecursiveCull = "Recursive culling with the same camera is not possible.";
const char* const kRenderingAlready =
    "Attempting to render from a camera that is currently rendering. Create a copy of the camera "
    "(Camera.CopyFrom) if you wish to do this.";

// One of the camera's messages to its game object, then the script
// runtime's callback of the same name when it is installed.
void SendCameraMessage(Camera& camera, const MessageIdentifier& message, void (*scriptCallback)(Camera&))
{
    // A camera without a game object skips the message, but the script callback still runs.
    if (camera.GetGameObjectPtr() != nullptr)
    {
        MessageData data;
        camera.SendMessageAny(message, data);
    }
    if (scriptCallback != nullptr)
        scriptCallback(camera);
}

void SetCameraBuiltinVector(GfxDevice& device, int index, const Vector4f& value)
{
    // A negative index means the built-in was not found, and the value is dropped without a
    // message.
    if (index >= 0)
        device.GetBuiltinParamValues().SetVectorParam(index, value);
}

int FindCameraBuiltinMatrix(const char* name)
{
    for (int i = 0; i < kShaderMatCount; ++i)
    {
        const char* candidate = GetBuiltinMatrixParamName(i);
        // Names are compared by content, and matrix slots that have no name are passed over.
        if (candidate != nullptr && std::string(candidate) == name)
            return i;
    }
    return -1;
}

void SetCameraBuiltinMatrix(GfxDevice& device, int index, const Matrix4x4f& value)
{
    if (index >= 0)
        device.GetBuiltinParamValues().SetMatrixParam(index, value);
}

// The camera's built-in values by index, looked up once: the tables are
// fixed at build time, and a lookup by name costs more than the camera's
// whole set-up.
struct CameraBuiltins
{
    // The initializer in GetCameraBuiltins fills these by position, five vector indices and then
    // four matrix indices. Reordering the fields without reordering the lookups would send values
    // to the wrong shader parameters.
    int cameraPosition, projectionParams, screenParams, zBufferParams, orthoParams;
    int worldToCamera, cameraToWorld, projection, inverseProjection;
};

const CameraBuiltins& GetCameraBuiltins()
{
    static const CameraBuiltins builtins = {
        FindBuiltinVectorParam("_WorldSpaceCameraPos"), FindBuiltinVectorParam("_ProjectionParams"),
        FindBuiltinVectorParam("_ScreenParams"),        FindBuiltinVectorParam("_ZBufferParams"),
        FindBuiltinVectorParam("ludra_OrthoParams"),    FindCameraBuiltinMatrix("_WorldToCamera"),
        FindCameraBuiltinMatrix("_CameraToWorld"),      FindCameraBuiltinMatrix("ludra_CameraProjection"),
        FindCameraBuiltinMatrix("ludra_CameraInvProjection")};
    return builtins;
}

Matrix4x4f CameraRenderInverse(const Matrix4x4f& m)
{
    return InverseOrIdentity(m);
}

Matrix4x4f CameraRenderScale(float x, float y, float z)
{
    Matrix4x4f m = Matrix4x4f::identity;
    m.Get(0, 0) = x;
    m.Get(1, 1) = y;
    m.Get(2, 2) = z;
    return m;
}

int TagIDOf(const char* tag)
{
    // Both null and an empty tag give -1, so neither reaches the tag lookup.
    return tag == nullptr || tag[0] == '\0' ? -1 : Vendra::GetShaderTagID(tag);
}


// One of the camera's screen-size depth textures in slot, whose previous
// texture goes back to the pool first: named, point-sampled, bound and
// cleared to clearColor, depth 1. False when the pool gives none.
bool TakeCameraTexture(RenderTexture*& slot, int depthFormat, int colorFormat, const char* name,
                       const ColorRGBAf& clearColor)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (pool == nullptr)
        return false;
    // The old texture is returned before a new one is requested, which lets the pool hand the same
    // one out again and keeps the camera from holding two for one slot.
    if (slot != nullptr)
        pool->ReleaseTempBuffer(slot);
    slot = pool->GetTempBuffer(-1, -1, depthFormat, colorFormat, 0, 1, 1);
    // The slot is null at this point, so callers can tell from the pointer alone that there is no
    // texture.
    if (slot == nullptr)
        return false;
    slot->SetName(name);
    slot->SetFilterMode(kTexFilterNearest);
    // The texture stays the active target on return, and the caller's pass relies on that: it sets
    // up the camera without choosing a target.
    RenderTexture::SetActive(slot);
    GetGfxDevice().Clear(kGfxClearAll, clearColor, 1.0f, 0);
    return true;
}

// After a depth texture's pass: the last mirrored object's flip goes, and the
// texture becomes the global one the shaders read.
void PublishCameraTexture(const Vendra::FastPropertyName& name, RenderTexture* texture)
{
    GetGfxDevice().SetBackfaceMode(false);
    Vendra::GetSharedPassContext().properties->SetTexture(name, texture);
}

// On-demand rendering begins a device frame when none is running; a device
// in an invalid state ends it again at once. False when there is nothing to
// render into.
bool BeginFrameUnlessInside(GfxDevice& device, bool& beganFrame)
{
    // beganFrame tells the caller whether it owes the device an EndFrame. It is false when a frame
    // was already running and also when this function returns false.
    beganFrame = !device.IsInsideFrame();
    if (!beganFrame)
        return true;
    device.BeginFrame();
    if (device.IsValidState())
        return true;
    device.EndFrame();
    beganFrame = false;
    return false;
}

// The rotations that turn a camera towards each cubemap face; rows of the
// view matrix's rotation part.
const float kCubemapFaceRows[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};

// Builds rotation times translation, so the camera's position is moved to the origin before
// turning. For face 0 and a camera at (1, 2, 3), the world point (2, 2, 3) becomes the offset (1,
// 0, 0) and then (0, 0, -1): straight ahead, as the view looks down negative z. Faces 0 to 5
// therefore look along +x, -x, +y, -y, +z and -z.
Matrix4x4f CubemapFaceView(int face, const Vector3f& position)
{
    Matrix4x4f rotation = Matrix4x4f::identity;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            rotation.Get(row, column) = kCubemapFaceRows[face][row][column];
    Matrix4x4f translation = Matrix4x4f::identity;
    translation.Get(0, 3) = -position.x;
    translation.Get(1, 3) = -position.y;
    translation.Get(2, 3) = -position.z;
    Matrix4x4f view = rotation;
    view *= translation;
    return view;
}
}  // namespace

void SetCameraScriptCallbacks(const CameraScriptCallbacks& callbacks)
{
    gCameraScriptCallbacks = callbacks;
}

void SetCameraRenderedHook(CameraRenderedHook hook)
{
    gCameraRenderedHook = hook;
}

// --- Culling ---

void Camera::CustomCull(const CameraCullingParameters& parameters, CullResults& results)
{
    // A cull started from inside CullScene, for instance by the custom cull function, would reuse
    // state that is in use, so it is refused and its results stay without the isCulled mark that
    // Render asks for.
    if (m_IsCulling)
    {
        ErrorStringObject(kRecursiveCull, GetInstanceID());
        return;
    }
    if (!IsValidToRender())
        return;
    // The message goes out before the active check, so a handler that disables the camera stops
    // this cull, unless kCullIgnoreActive is set.
    SendCameraMessage(*this, kPreCull, gCameraScriptCallbacks.fireOnPreCull);
    if (!(IsActive() && GetEnabled()) && (parameters.cullFlag & kCullIgnoreActive) == 0)
        return;

    m_IsCulling = true;
    // Terrains build and queue their patches for this camera before the scene is culled.
    if (ITerrainManager* terrains = GetITerrainManager(); terrains != nullptr && GetCullingMask() != 0)
        terrains->CullAllTerrains(GetCullingMask());
    // Bounds are brought up to date before the culling parameters are prepared and the scene is
    // tested against them.
    if (Ludra::Scene* scene = Ludra::GetScenePtr())
        scene->RecalculateDirtyBounds();
    PrepareSceneCullingParameters(parameters, CalculateRenderingPath(), results);
    // The function pointer is passed on unchanged, which is why the assertion at the top demands
    // that the two function types are identical. Outside a cubemap render that sets one, it is
    // null.
    results.sceneCullParameters.customCull = m_CustomCull;
    results.sceneCullParameters.customCullUserData = m_CustomCullUserData;
    // The replacement is reset first, so reused results do not keep an earlier one. A shader given
    // with the parameters wins over the camera's own.
    results.shaderReplaceData = ShaderReplaceData();
    if (parameters.explicitShaderReplace.replacementShader != nullptr)
        results.shaderReplaceData = parameters.explicitShaderReplace;
    else if (Shader* own = GetReplacementShader())
    {
        results.shaderReplaceData.replacementShader = own;
        results.shaderReplaceData.replacementTagID = m_ReplacementTagID;
    }
    if (results.sceneCullParameters.cullLights)
    {
        // Shadow culling data is made only when lights are culled. It points into these results,
        // both at the scene parameters and possibly at the occlusion output, so the results must
        // stay in place while it is used.
        ShadowCullData& shadowData = results.CreateShadowCullData();
        SetupShadowCullData(*this, GetPosition(), results.shaderReplaceData, &results.sceneCullParameters,
                            shadowData);
        const CullingOutput& output = results.cullingOutput;
        if (output.useOcclusionCulling && output.occlusionVisibility != nullptr)
            shadowData.cameraVisibility = &output;
    }
    // The render loop's cache is lent for the length of CullScene only. The pointer is cleared
    // afterwards, so results that outlive the loop hold nothing of it.
    results.frameCache = m_RenderLoop != nullptr ? GetRenderLoopFrameCache(*m_RenderLoop) : nullptr;
    CullScene(results.sceneCullParameters, results);
    results.frameCache = nullptr;
    // Set only after the scene has been culled. The early returns above never reach it, and Render
    // does nothing with results that lack it.
    results.isCulled = true;
    m_IsCulling = false;
}

void Camera::Cull(CullResults& results)
{
    CameraCullingParameters parameters;
    parameters.camera = this;
    parameters.cullFlag = kCullLighting | (m_OcclusionCulling ? uint32_t(kCullOcclusion) : 0u);
    CustomCull(parameters, results);
}

void Camera::StandaloneCull(Shader* replacementShader, const char* replacementTag, CullResults& results)
{
    CameraCullingParameters parameters;
    parameters.camera = this;
    // Unlike Cull, this ignores whether the camera is active or enabled, so that a disabled camera
    // can still be rendered on demand.
    parameters.cullFlag = kCullIgnoreActive | kCullLighting | (m_OcclusionCulling ? uint32_t(kCullOcclusion) : 0u);
    // Without a shader the tag is ignored too, and the camera's own replacement, if it has one,
    // applies in CustomCull.
    if (replacementShader != nullptr)
    {
        parameters.explicitShaderReplace.replacementShader = replacementShader;
        parameters.explicitShaderReplace.replacementTagID = TagIDOf(replacementTag);
    }
    CustomCull(parameters, results);
}

// --- Rendering ---

void Camera::Render(CullResults& results, Vendra::ShaderPassContext& passContext, int flags)
{
    // Results that were never culled are turned away quietly, which covers a camera that was
    // inactive when CustomCull looked at it.
    if (!IsValidToRender() || !results.isCulled)
        return;
    if (m_IsRendering)
    {
        WarningStringObject(kRenderingAlready, GetInstanceID());
        return;
    }
    GfxDevice& device = GetGfxDevice();
    if (!device.IsInsideFrame())
        device.BeginFrame();
    // Raised before any callback or message runs, so a handler that renders this same camera again
    // gets the warning above and no nested frame.
    m_IsRendering = true;

    const Vector3f position = GetPosition();
    const float inverseDelta = GetCameraInverseFrameDelta();
    // Distance since the last render times the inverse frame time: moving 0.5 units with an
    // inverse delta of 60 gives a velocity of 30 units per second.
    m_Velocity = Vector3f((position.x - m_LastPosition.x) * inverseDelta, (position.y - m_LastPosition.y) * inverseDelta,
                          (position.z - m_LastPosition.z) * inverseDelta);
    m_LastPosition = position;

    GetRenderManager().SetCurrentCamera(this);
    GlobalCallbacks::Get().cameraWillRender.Invoke(*this);
    // A render with a replacement shader sends neither the pre-render nor the post-render message,
    // and draws no GUI layer.
    if ((flags & kRenderWithReplacement) == 0)
        SendCameraMessage(*this, kPreRender, gCameraScriptCallbacks.fireOnPreRender);

    // The depth textures come first because their passes run SetupRender with their own target
    // bound. The full SetupRender that follows puts the camera's state in place for the main loop.
    UpdateDepthTextures(results);
    SetupRender(passContext, flags | kRenderPrepareFilters);
    DoRender(results, flags);
    // A disabled camera still runs its render loop here, but layers, filters and the final command
    // buffers are left out unless the render is standalone.
    const bool drawsLayers = (flags & kRenderStandalone) != 0 || GetEnabled();
    if (drawsLayers)
    {
        // Flares and render-object callbacks are skipped when the scene was culled with a
        // replacement shader, whether it came with the call or from the camera itself.
        if (results.shaderReplaceData.replacementShader == nullptr)
            DoRenderPostLayers();
        if (m_RenderLoop != nullptr)
            RenderImageFilters(*m_RenderLoop, GetTargetTexture(), false);
    }
    // During the loop this may have been one of the filters' textures. With the filters done it
    // goes back to the camera's own target, which GetRenderRectangle compares against.
    m_CurrentTargetTexture = GetTargetTexture();
    // Lowered before the GUI layer, the command buffers and the hook, so a render of this camera
    // requested from those is no longer refused.
    m_IsRendering = false;
    if (drawsLayers)
    {
        if ((flags & kRenderWithReplacement) == 0)
            DoRenderGUILayer();
        m_RenderEvents->ExecuteCommandBuffers(kRenderEventAfterEverything, passContext);
        if (gCameraRenderedHook != nullptr)
            gCameraRenderedHook();
    }

    // The results are synced before the intermediate renderers and the temporaries are released;
    // what still uses the culled nodes has to finish first.
    SyncFenceCullResults(results);
    // The flag lets a caller keep the intermediate renderers for a further render in the same
    // frame.
    if ((flags & kRenderKeepIntermediates) == 0)
        ClearIntermediateRenderers();
    CleanupAfterRendering();
}

void Camera::DoRender(CullResults& results, int flags)
{
    // Asked again because the messages sent since Render's own check can have changed the camera.
    if (!IsValidToRender())
        return;
    if (m_RenderLoop != nullptr)
        DoRenderLoop(*m_RenderLoop, results.sceneCullParameters.renderPath, results, m_ShadowMapCache, false);
    if ((flags & kRenderWithReplacement) == 0)
        SendCameraMessage(*this, kPostRender, gCameraScriptCallbacks.fireOnPostRender);
    // No overlay manager exists. The last mirrored object's flip goes; a
    // caller's culling inversion (cubemap faces) stays.
    GetGfxDevice().SetBackfaceMode(false);
    Shader::HandleShadersWithErrors();
}

void Camera::DoRenderPostLayers()
{
    const GameObject* go = GetGameObjectPtr();
    // The lookup matches the exact type, so a component of a derived class is not found here. No
    // game object means no flares, but the render-object callbacks still run.
    const auto* flares = go != nullptr ? static_cast<const Behaviour*>(go->QueryComponentExactTypeImplementation(ClassID_FlareLayer))
                                       : nullptr;
    if (flares != nullptr && flares->GetEnabled())
        FlareManager::Get().RenderFlares();
    GetRenderManager().InvokeOnRenderObjectCallbacks();
}

void Camera::DoRenderGUILayer()
{
    const GameObject* go = GetGameObjectPtr();
    auto* layer = go != nullptr ? static_cast<GUILayer*>(go->QueryComponentExactTypeImplementation(ClassID_GUILayer))
                                : nullptr;
    if (layer != nullptr && layer->GetEnabled())
        layer->RenderGUILayer();
}

void Camera::AddImageFilter(const ImageFilter& filter)
{
    // The filters belong to the render loop. Without a loop the call has no effect, and the filter
    // is not remembered for later.
    if (m_RenderLoop != nullptr)
        GetRenderLoopImageFilters(*m_RenderLoop).AddImageFilter(filter);
}

void Camera::RemoveImageFilter(const ImageFilter& filter)
{
    if (m_RenderLoop != nullptr)
        GetRenderLoopImageFilters(*m_RenderLoop).RemoveImageFilter(filter);
}

void Camera::CleanupAfterRendering()
{
    // Temporaries go back in turn: those of the command buffers, those of the render loop, the
    // shadow maps, and last the depth textures that earlier stages may have sampled.
    m_RenderEvents->ReleaseTempRTs();
    if (m_RenderLoop != nullptr)
        CleanupAfterRenderLoop(*m_RenderLoop);
    ClearShadowMapCache(m_ShadowMapCache);
    CleanupDepthTextures();
}


void Camera::CleanupDepthTextures()
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    // Both slots end up null even when there is no pool. A pointer left behind would be released a
    // second time when TakeCameraTexture next fills the slot.
    for (RenderTexture** texture : {&m_DepthTexture, &m_DepthNormalsTexture})
    {
        if (*texture != nullptr && pool != nullptr)
            pool->ReleaseTempBuffer(*texture);
        *texture = nullptr;
    }
}

// Called with different flags by each user. With 0 it refreshes keywords, the current target
// texture, the matrices and the shader globals but binds no target, as the depth passes and
// RestoreRenderState need. kRenderSetTarget adds the target and viewport, kRenderPrepareFilters
// the filters' own preparation.
void Camera::SetupRender(Vendra::ShaderPassContext& passContext, int flags)
{
    GfxDevice& device = GetGfxDevice();
    // Keywords live in the pass context that cameras share, so each is switched off explicitly
    // when unwanted; otherwise the previous camera's choice would carry over.
    m_UsingHDR = CalculateUsingHDR();
    if (m_UsingHDR)
        passContext.keywords.Enable(kKeywordHDROn);
    else
        passContext.keywords.Disable(kKeywordHDROn);
    static const int gammaKeyword = keywords::Create("LUDRA_COLORSPACE_GAMMA");
    if (Texture::GetActiveColorSpace() != kLinearColorSpace)
        passContext.keywords.Enable(gammaKeyword);
    else
        passContext.keywords.Disable(gammaKeyword);

    const bool needsRT = CalculateNeedsToRenderIntoRT();
    ImageFilters* filters = m_RenderLoop != nullptr ? &GetRenderLoopImageFilters(*m_RenderLoop) : nullptr;
    // Preparation comes before the filters are asked for a target below, and is left out for the
    // nested set-ups with flags 0.
    if (filters != nullptr && (flags & kRenderPrepareFilters) != 0)
        filters->Prepare(needsRT, m_UsingHDR, CalculateAntiAliasingForRT());
    RenderTexture* filterTarget = nullptr;
    // When the camera composites straight onto the screen, filterTarget stays null and the
    // camera's own target is used.
    if (filters != nullptr && !GetUsesScreenForCompositing(needsRT))
    {
        if ((flags & kRenderToFinalTarget) != 0)
            filterTarget = filters->GetTargetFinal();
        else
        {
            filterTarget = filters->GetTargetBeforeOpaque();
            // A camera that draws over its target texture's picture starts from it.
            RenderTexture* own = GetTargetTexture();
            // With either of these clear modes the colour is not cleared, so without the copy the
            // filters' texture would show its old contents where nothing is drawn.
            if (filterTarget != nullptr && own != nullptr &&
                (m_ClearFlags == kDepthOnly || m_ClearFlags == kDontClear))
                ImageFilters::Blit(own, filterTarget);
        }
    }
    // A filter texture takes precedence over the camera's target. The clears, the viewport and the
    // target binding below all go by this member.
    m_CurrentTargetTexture = filterTarget != nullptr ? filterTarget : GetTargetTexture();
    RenderManager& manager = GetRenderManager();
    manager.SetCurrentViewPort(RectfToRectInt(GetCameraRect(false)));

    if ((flags & kRenderSetTarget) != 0)
    {
        // Secondary displays have no device of their own here.
        RenderTexture* target = EnsureRenderTextureIsCreated(m_CurrentTargetTexture);
        if (target == nullptr && !TargetsBackBuffer())
        {
            // Explicit surfaces without a target texture: their render
            // texture, if any, is what this render draws into.
            m_CurrentTargetTexture = target = GetTargetBuffersOriginatedFrom();
            RenderTexture::SetActive(m_TargetColorBufferCount, m_TargetColorBuffers, m_TargetDepthBuffer, target, 0,
                                     -1, 0);
        }
        else
            RenderTexture::SetActive(target, 0, m_CurrentTargetFace);
        if (m_TargetDisplay == 0)
        {
            // With no render texture the camera's rectangle applies. A filter texture is covered
            // whole, since GetRenderRectangle gives its full size when it is not the camera's own
            // target.
            RectInt viewport = RectfToRectInt(target == nullptr ? GetCameraRect(false) : GetRenderRectangle());
            FlipScreenRectIfNeeded(device, viewport);
            device.SetViewport(viewport);
        }
    }
    device.SetProjectionMatrix(GetProjectionMatrix());
    device.SetViewMatrix(GetWorldToCameraMatrix());
    // Comes after the matrices are set, as it reads the device's projection inversion and
    // publishes values derived from the same view and projection.
    SetCameraShaderProps();
}

void Camera::SetCameraShaderProps()
{
    GfxDevice& device = GetGfxDevice();
    const CameraBuiltins& builtins = GetCameraBuiltins();
    Vendra::UpdateGlobalShaderProperties(-1.0f);
    const Vector3f position = GetPosition();
    SetCameraBuiltinVector(device, builtins.cameraPosition, Vector4f(position.x, position.y, position.z, 0.0f));

    // The view matrix looks down negative z, and this scale turns the axis round: a point 5 units
    // ahead has z -5 in the view and +5 in the published matrix. The inverse is taken of the
    // flipped matrix, so the two stay a pair.
    Matrix4x4f worldToCamera = CameraRenderScale(1.0f, 1.0f, -1.0f);
    worldToCamera *= GetWorldToCameraMatrix();
    SetCameraBuiltinMatrix(device, builtins.worldToCamera, worldToCamera);
    SetCameraBuiltinMatrix(device, builtins.cameraToWorld, CameraRenderInverse(worldToCamera));
    // The extra scale is applied to the world position first, mirroring it in the plane y = 0: a
    // point at height 2 is transformed as though it were at -2.
    Matrix4x4f reflection = worldToCamera;
    reflection *= CameraRenderScale(1.0f, -1.0f, 1.0f);
    static const Vendra::FastPropertyName reflectionName("_Reflection");
    Vendra::GetSharedPassContext().properties->SetMatrix(reflectionName, reflection);
    SetClippingPlaneShaderProps(device);

    const float nearPlane = GetProjectionNear();
    const float farPlane = GetProjectionFar();
    // A plane at distance 0 gets an inverse of 1, so no division by zero reaches the shaders.
    const float inverseNear = nearPlane == 0.0f ? 1.0f : 1.0f / nearPlane;
    const float inverseFar = farPlane == 0.0f ? 1.0f : 1.0f / farPlane;
    const float flip = device.GetInvertProjectionMatrix() ? -1.0f : 1.0f;
    SetCameraBuiltinVector(device, builtins.projectionParams, Vector4f(flip, nearPlane, farPlane, inverseFar));

    const Rectf rect = GetCameraRect(true);
    // The last two components are one plus a pixel's share of the size. A rectangle of 120 by 80
    // gives 120, 80, 1.00833 and 1.0125.
    SetCameraBuiltinVector(device, builtins.screenParams,
                     Vector4f(rect.width, rect.height, 1.0f + 1.0f / rect.width, 1.0f + 1.0f / rect.height));
    const float farOverNear = farPlane * inverseNear;
    // With near 1 and far 100 this is (-99, 100, -0.99, 1). A shader gets the eye distance as 1 /
    // (z * depth + w): depth 0 gives 1, the near plane, and depth 1 gives 1 / 0.01 = 100, the far
    // plane.
    SetCameraBuiltinVector(device, builtins.zBufferParams,
                     Vector4f(1.0f - farOverNear, farOverNear, (1.0f - farOverNear) * inverseFar,
                              farOverNear * inverseFar));
    const Matrix4x4f& projection = GetProjectionMatrix();
    // Whether the projection is orthographic is read from its bottom row, (0, 0, 0, 1), and not
    // from the camera's setting, so a matrix assigned by hand is classified by what it does.
    const bool orthographicProjection = projection.Get(3, 0) == 0.0f && projection.Get(3, 1) == 0.0f &&
                                        projection.Get(3, 2) == 0.0f && projection.Get(3, 3) == 1.0f;
    // The first two components are half extents: an orthographic size of 5 with an aspect of 1.5
    // gives 7.5 and 5. They are filled for perspective cameras as well, and the last component
    // tells the two apart.
    SetCameraBuiltinVector(device, builtins.orthoParams,
                     Vector4f(m_OrthographicSize * m_Aspect, m_OrthographicSize, 0.0f,
                              orthographicProjection ? 1.0f : 0.0f));
    SetCameraBuiltinMatrix(device, builtins.projection, projection);
    SetCameraBuiltinMatrix(device, builtins.inverseProjection, CameraRenderInverse(projection));
}

// --- Depth textures ---

void Camera::UpdateDepthTextures(CullResults& results)
{
    static const int softParticles = keywords::Create("SOFTPARTICLES_ON");
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    // Switched off first because the keyword is shared. It comes back only on the paths below that
    // will have a depth to fade against.
    context.keywords.Disable(softParticles);
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool softParticlesWanted =
        !m_Orthographic && quality != nullptr && quality->GetCurrent().softParticles;
    uint32_t mode = m_DepthTextureMode;
    const int path = CalculateRenderingPath();
    if (path == kRenderPathPrePass || path == kRenderPathDeferred)
    {
        if (softParticlesWanted)
            context.keywords.Enable(softParticles);
        // These paths yield depth of their own, so the extra pass is needed only without native
        // depth textures. A requested mode of 3 becomes 0 with native depth and 1 without; the
        // depth-normals bit is dropped either way.
        mode = gGraphicsCaps.hasNativeDepthTexture ? (mode & ~1u) : (mode | 1u);
        mode &= ~2u;
    }
    else if (gGraphicsCaps.hasScreenSpaceShadows && !results.shadowedLights.empty() &&
             results.shaderReplaceData.replacementShader == nullptr && CalculateCanDoShadows())
    {
        // The screen-space collection reads the directional maps against this depth.
        mode |= 1u;
    }
    // The soft particle keyword for the two paths above is already set by now, so leaving here
    // with mode 0 does not lose it.
    if (mode == 0 || !gGraphicsCaps.hasRenderToTexture || !IsValidToRender())
        return;
    // On the other paths the keyword depends on the depth bit, which may have been added just
    // above for shadows.
    if ((mode & 1u) != 0 && softParticlesWanted)
        context.keywords.Enable(softParticles);
    bool rendered = false;
    if ((mode & 1u) != 0)
    {
        RenderDepthTexture(results);
        rendered = m_DepthTexture != nullptr;
    }
    if ((mode & 2u) != 0)
    {
        RenderDepthNormalsTexture(results);
        rendered = rendered || m_DepthNormalsTexture != nullptr;
    }
    // On OpenGL ES the current target is bound again after these passes. It is the one that the
    // nested SetupRender has just worked out, including a cubemap face if one is being drawn.
    const GfxDeviceRenderer renderer = GetGfxDevice().GetRenderer();
    if (rendered && (renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x))
        RenderTexture::SetActive(m_CurrentTargetTexture, 0, m_CurrentTargetFace);
}

void Camera::RenderDepthTexture(CullResults& results)
{
    if (!TakeCameraTexture(m_DepthTexture, 2, 1, "Camera DepthTexture", ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f)))
        return;
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    // Flags 0 keep the texture just taken as the target; kRenderSetTarget here would bind the
    // camera's own instead, and the depth would be drawn there.
    SetupRender(context, 0);
    m_RenderEvents->ExecuteCommandBuffers(kRenderEventBeforeDepthTexture, context);
    // Draws the culled nodes with the same replacement data as the main pass, so the depth agrees
    // with what that pass shows.
    RenderSceneDepthPass(results.nodes.begin(), results.nodes.size(), results.shaderReplaceData, false, context);
    m_RenderEvents->ExecuteCommandBuffers(kRenderEventAfterDepthTexture, context);
    static const Vendra::FastPropertyName name("_CameraDepthTexture");
    // Published after the command buffers, so the global names this texture only once the pass is
    // complete.
    PublishCameraTexture(name, m_DepthTexture);
}

// Gives null when there is no script mapper, when the shader is not found and when the hardware
// cannot run it, so callers have a single case to handle.
Shader* GetCameraDepthNormalsTextureShader()
{
    Shader* shader = GetScriptMapper() != nullptr ? GetScriptMapper()->FindShader("Hidden/Camera-DepthNormalTexture") : nullptr;
    return shader != nullptr && shader->IsSupported() ? shader : nullptr;
}

void Camera::RenderDepthNormalsTexture(CullResults& results)
{
    Shader* shader = GetCameraDepthNormalsTextureShader();
    // Checked before a texture is taken, so without the shader no pool texture is used up and
    // UpdateDepthTextures does not count the pass as rendered.
    if (shader == nullptr)
        return;
    if (!TakeCameraTexture(m_DepthNormalsTexture, 1, 0, "Camera DepthNormalsTexture",
                           ColorRGBAf(0.5f, 0.5f, 1.0f, 1.0f)))
        return;
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    SetupRender(context, 0);
    m_RenderEvents->ExecuteCommandBuffers(kRenderEventBeforeDepthNormalsTexture, context);
    // Objects are matched to the replacement's subshaders by their RenderType tag.
    RenderSceneShaderReplacement(results.nodes.begin(), results.nodes.size(), shader, "RenderType", context);
    m_RenderEvents->ExecuteCommandBuffers(kRenderEventAfterDepthNormalsTexture, context);
    static const Vendra::FastPropertyName name("_CameraDepthNormalsTexture");
    PublishCameraTexture(name, m_DepthNormalsTexture);
}

// --- Clearing ---

Rectf Camera::GetRenderRectangle() const
{
    // A current target that differs from the camera's own belongs to the filters and is filled
    // completely; the camera's rectangle applies when the picture reaches its real target.
    if (m_CurrentTargetTexture != nullptr && m_CurrentTargetTexture != GetTargetTexture())
        return Rectf(0.0f, 0.0f, float(m_CurrentTargetTexture->GetDataWidth()),
                     float(m_CurrentTargetTexture->GetDataHeight()));
    return GetCameraRect(false);
}

ColorRGBAf Camera::GetClearColor() const
{
    // The background colour is stored in gamma space. In linear rendering it is converted, so a
    // component of 0.5 is cleared as about 0.214.
    if (Texture::GetActiveColorSpace() != kLinearColorSpace)
        return m_BackGroundColor;
    return GammaToLinearSpace(m_BackGroundColor);
}

uint32_t Camera::GetClearBufferFlags() const
{
    switch (m_ClearFlags)
    {
        case kSkybox:
        {
            // Without a material no sky will be painted, so the colour has to be cleared here.
            // With one, the sky covers the colour and only depth and stencil need clearing.
            if (GetSkyboxMaterial() == nullptr)
                return kGfxClearAll;
            // Tiled GPUs do better when every buffer is cleared.
            return gGraphicsCaps.hasTiledGPU ? kGfxClearAll : (kGfxClearDepth | kGfxClearStencil);
        }
        case kSolidColor:
            return kGfxClearAll;
        case kDepthOnly:
            return kGfxClearDepth | kGfxClearStencil;
        default:
            return 0;
    }
}

void Camera::Clear()
{
    ClearFramebuffer(GetClearBufferFlags(), GetRenderRectangle());
    // Drawn after the clear, as it would otherwise be wiped out where the colour is cleared too.
    RenderSkybox();
}

// For callers that draw no sky: skybox mode falls into the default case and clears the colour like
// a solid background.
void Camera::ClearNoSkybox(bool colorOnly)
{
    uint32_t flags;
    switch (m_ClearFlags)
    {
        case kDepthOnly:
            flags = kGfxClearDepth | kGfxClearStencil;
            break;
        case kDontClear:
            flags = 0;
            break;
        default:
            flags = kGfxClearAll;
            break;
    }
    // Keeps the colour bit alone. In depth-only mode nothing is left, and ClearFramebuffer then
    // returns without touching the device.
    if (colorOnly)
        flags &= kGfxClearColor;
    ClearFramebuffer(flags, GetRenderRectangle());
}

void Camera::ClearFramebuffer(uint32_t flags, const Rectf& rect)
{
    if (flags == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    RectInt pixels = RectfToRectInt(rect);
    FlipScreenRectIfNeeded(device, pixels);
    // The scissor confines the clear to the camera's rectangle, so that other cameras' parts of
    // the target survive. It is turned off again for the draws that follow.
    device.SetScissorRect(pixels);
    device.Clear(flags, GetClearColor(), 1.0f, 0);
    device.DisableScissor();
    // No clear time is counted: the device's statistics record has no field
    // for it (its layout belongs to the device, and nothing reads one).
}

Ludra::Material* Camera::GetSkyboxMaterial() const
{
    // An enabled Skybox component with a material wins. If it is missing, disabled or has no
    // material, the scene's render settings decide, and the result can still be null.
    if (const Skybox* skybox = QueryComponent<Skybox>(); skybox != nullptr && skybox->GetEnabled())
    {
        if (Ludra::Material* own = skybox->GetMaterial())
            return own;
    }
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetSkyboxMaterial() : nullptr;
}

void Camera::RenderSkybox()
{
    if (m_ClearFlags != kSkybox)
        return;
    Ludra::Material* material = GetSkyboxMaterial();
    if (material == nullptr)
        return;
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    // Both sky events fire only when a sky is really drawn; the returns above skip their command
    // buffers as well.
    m_RenderEvents->ExecuteCommandBuffers(kRenderEventBeforeSkybox, context);
    Skybox::RenderSkybox(material, *this);
    m_RenderEvents->ExecuteCommandBuffers(kRenderEventAfterSkybox, context);
}

// --- Render-texture decisions ---

bool Camera::CalculateNeedsToRenderIntoRT() const
{
    const int path = CalculateRenderingPath();
    // These two paths need a render texture whatever the filters or multisampling say, so they are
    // tested first.
    if (path == kRenderPathPrePass || path == kRenderPathDeferred)
        return true;
    // Unrestricted multisampling above one sample keeps the camera out of this decision even when
    // it has filters; only after that do filters count.
    if (gGraphicsCaps.hasMultiSample && GetCameraQualityAntiAliasing() > 1 && !gGraphicsCaps.hasMultiSampleRestriction)
        return false;
    return m_RenderLoop != nullptr && GetRenderLoopImageFilters(*m_RenderLoop).HasAnyFilters();
}

int Camera::CalculateAntiAliasingForRT() const
{
    RenderTexture* target = GetTargetTexture();
    if (target == nullptr)
        return 1;
    const int path = CalculateRenderingPath();
    // The target's sample count is carried over to the filters' textures except on the prepass and
    // deferred paths, which use 1.
    if (gGraphicsCaps.hasMultiSample && path != kRenderPathPrePass && path != kRenderPathDeferred)
        return target->GetAntiAliasing();
    return 1;
}

bool Camera::GetUsesScreenForCompositing(bool needsRT) const
{
    // Only a camera that draws to the back buffer can composite on the screen, so a needed render
    // texture, a target texture or another colour surface each rule it out.
    if (needsRT || GetTargetTexture() != nullptr)
        return false;
    const RenderSurfaceBase* color = GetTargetColorBuffer(0);
    if (color == nullptr || !color->backBuffer)
        return false;
    if (gGraphicsCaps.hasMultiSample && GetCameraQualityAntiAliasing() >= 2 && !gGraphicsCaps.hasMultiSampleRestriction)
        return true;
    // A camera that leaves the colour uncleared draws over what the screen already holds, and
    // going straight to it needs no copy of that picture.
    return m_ClearFlags == kDepthOnly || m_ClearFlags == kDontClear;
}

void Camera::StandaloneSetup(Vendra::ShaderPassContext& passContext)
{
    GetRenderManager().SetCurrentCamera(this);
    SetupRender(passContext, kRenderSetTarget | kRenderPrepareFilters);
}

// --- On demand ---

void Camera::StoreRenderState(CameraRenderOldState& state) const
{
    GfxDevice& device = GetGfxDevice();
    // Everything taken here is put back by RestoreRenderState. It has to run before the new camera
    // is made current, or the previous one would be lost.
    state.viewport = device.GetViewport();
    state.activeRenderTexture = RenderTexture::GetActive();
    state.sRGBWrite = device.GetSRGBWrite();
    state.currentCamera = GetRenderManager().GetCurrentCamera();
    state.worldMatrix = device.GetWorldMatrix();
    state.viewMatrix = device.GetViewMatrix();
    state.projectionMatrix = device.GetProjectionMatrix();
}

void Camera::RestoreRenderState(const CameraRenderOldState& state, Vendra::ShaderPassContext& passContext)
{
    GfxDevice& device = GetGfxDevice();
    Camera* previous = state.currentCamera;
    RenderManager& manager = GetRenderManager();
    manager.SetCurrentCamera(previous);
    // The previous camera's set-up restores the shader globals, keywords and camera members that
    // the saved state does not contain. It also writes matrices, so the saved device values go on
    // top afterwards.
    if (previous != nullptr)
        previous->SetupRender(passContext, 0);
    RenderTexture::SetActive(state.activeRenderTexture);
    device.SetSRGBWrite(state.sRGBWrite);
    // Set after the target, so that whatever switching targets does to the viewport is
    // overwritten.
    device.SetViewport(state.viewport);
    device.SetProjectionMatrix(state.projectionMatrix);
    device.SetViewMatrix(state.viewMatrix);
    device.SetWorldMatrix(state.worldMatrix);
    SetClippingPlaneShaderProps(device);
}


void Camera::StandaloneRender(int flags, Shader* replacementShader, const char* replacementTag)
{
    // Renderers are updated and canvases laid out before culling, which works with the bounds and
    // nodes these steps produce.
    RenderManager::UpdateAllRenderers();
    // Canvases changed since the frame's own hooks ran are laid out again,
    // so that a render on demand draws them as they are now.
    if (const CameraEnvironment& environment = GetCameraEnvironment(); environment.alignCanvasesWithCameras != nullptr)
        environment.alignCanvasesWithCameras();
    if (const CameraEnvironment& environment = GetCameraEnvironment(); environment.willRenderCanvases != nullptr)
        environment.willRenderCanvases();
    GlobalCallbacks::Get().standaloneCameraWillRender.Invoke(*this);
    Vendra::ShaderPassContext& passContext = Vendra::GetSharedPassContext();
    CameraRenderOldState state;
    const bool keepState = (flags & kRenderKeepDeviceState) != 0;
    if (!keepState)
        StoreRenderState(state);
    GetRenderManager().SetCurrentCamera(this);
    // An aspect nobody set by hand follows the current target, so it is worked out afresh before
    // the projection is used for culling.
    if (m_ImplicitAspect)
        ResetAspect();

    // The results live on this stack frame and cover one render; Render syncs them before it
    // returns.
    CullResults results;
    StandaloneCull(replacementShader, replacementTag, results);
    GfxDevice& device = GetGfxDevice();
    bool beganFrame = false;
    if (!BeginFrameUnlessInside(device, beganFrame))
        return;
    int renderFlags = kRenderStandalone | flags;
    if (replacementShader != nullptr)
        renderFlags |= kRenderWithReplacement;
    Render(results, passContext, renderFlags);
    // The state goes back before the frame is ended, since restoring it still issues device calls.
    if (!keepState)
        RestoreRenderState(state, passContext);
    if (beganFrame)
        device.EndFrame();
}

bool Camera::StandaloneRenderToCubemap(Texture* texture, int faceMask, CameraCustomCullFunction cullFunction,
                                       void* userData)
{
    Cubemap* cubemap = texture != nullptr && texture->IsDerivedFrom(ClassID_Cubemap) ? static_cast<Cubemap*>(texture)
                                                                                     : nullptr;
    RenderTexture* cubeTarget = texture != nullptr && texture->IsDerivedFrom(ClassID_RenderTexture)
                                    ? static_cast<RenderTexture*>(texture)
                                    : nullptr;
    // All checks on the texture come before anything is changed, so a refused call leaves the
    // camera and the device as they were.
    if (cubemap != nullptr)
    {
        if (!cubemap->IsReadable())
        {
            ErrorStringObject("Unable to render to cubemap, make sure it's marked as'Readable'", GetInstanceID());
            return false;
        }
        if (cubemap->GetDataFormat() != kTexFormatRGB24 && cubemap->GetDataFormat() != kTexFormatARGB32)
        {
            ErrorStringObject("Unsupported cubemap format - needs to be ARGB32 or RGB24", GetInstanceID());
            return false;
        }
    }
    else if (cubeTarget != nullptr)
    {
        if (cubeTarget->GetDimension() != kTexDimCUBE)
        {
            ErrorStringObject("Render texture must be a cubemap", GetInstanceID());
            return false;
        }
    }
    else
    {
        ErrorStringObject("A valid Cubemap texture or render texture must be provided", GetInstanceID());
        return false;
    }
    if (!gGraphicsCaps.hasRenderToTexture || !gGraphicsCaps.hasRenderToCubemap)
        return false;

    GfxDevice& device = GetGfxDevice();
    bool beganFrame = false;
    if (!BeginFrameUnlessInside(device, beganFrame))
        return false;
    RenderManager::UpdateAllRenderers();
    // A cubemap texture reads each face back from a square temporary
    // texture; a cube render texture is drawn into face by face directly
    // (the camera binds the face as its target), which gives the same pixels
    // without a copy.
    const int side = cubemap != nullptr ? cubemap->GetDataWidth() : cubeTarget->GetDataWidth();
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    RenderTexture* faceTarget = cubeTarget;
    if (cubemap != nullptr)
    {
        // Square and as wide as the cubemap, so each face is read back pixel for pixel. Without a
        // pool the request counts as failed.
        faceTarget = pool != nullptr ? pool->GetTempBuffer(side, side, 2, device.GetDefaultRTFormat(), 0, 0, 1) : nullptr;
        if (faceTarget == nullptr)
        {
            ErrorStringObject("Error while rendering to cubemap - failed to get temporary render texture",
                              GetInstanceID());
            if (beganFrame)
                device.EndFrame();
            return false;
        }
    }

    Vendra::ShaderPassContext& passContext = Vendra::GetSharedPassContext();
    CameraRenderOldState state;
    StoreRenderState(state);
    GetRenderManager().SetCurrentCamera(this);
    // The camera itself is borrowed for the faces, and its own settings are saved here to be put
    // back after the loop.
    const PPtr<RenderTexture> savedTarget = m_TargetTexture;
    const int savedPath = m_RenderingPath;
    const float savedFov = m_FieldOfView;
    const float savedAspect = m_Aspect;
    const bool savedImplicitAspect = m_ImplicitAspect;
    m_TargetTexture = faceTarget;
    // Six square views of 90 degrees meet at their edges and cover every direction exactly once.
    // The implicit aspect is turned off so that 1 is not replaced.
    m_FieldOfView = 90.0f;
    m_Aspect = 1.0f;
    m_ImplicitAspect = false;
    // Paths above forward are lowered to forward for the faces; a lower one is kept.
    if (m_RenderingPath > kRenderPathForward)
        m_RenderingPath = kRenderPathForward;
    // The projection is marked dirty after the field of view and aspect change, here and when they
    // are restored, so that it is rebuilt from the new values.
    MarkProjectionDirty();

    // Read once before the view matrix is overridden, so that all faces share the same centre.
    const Vector3f position = GetPosition();
    // The inversion holds for all faces. DoRender clears only the separate flip for mirrored
    // objects, so this one lasts until it is reset below.
    device.SetUserBackfaceMode(true);
    m_CustomCull = cullFunction;
    m_CustomCullUserData = userData;
    for (int i = 0; i < 6; ++i)
    {
        // One bit per face: a mask of 33, which is 1 + 32, draws faces 0 and 5, and 63 draws all
        // six.
        if ((faceMask & (1 << i)) == 0)
            continue;
        SetWorldToCameraMatrix(CubemapFaceView(i, position));
        CullResults results;
        // Each face culls anew with its own results, since a different part of the scene is
        // visible in each direction.
        StandaloneCull(nullptr, nullptr, results);
        if (cubemap != nullptr)
        {
            RenderTexture::SetActive(faceTarget);
            Render(results, passContext, kRenderStandalone | kRenderSetTarget);
            // The pixels are read at once because the next face is drawn into the same temporary
            // texture.
            cubemap->ReadPixels(i, 0, 0, side, side, 0, 0, false, false);
        }
        else
        {
            // SetupRender binds this face of the cube when kRenderSetTarget is given. It returns
            // to -1 right after, so that later renders are not sent to a single face.
            m_CurrentTargetFace = i;
            Render(results, passContext, kRenderStandalone | kRenderSetTarget);
            m_CurrentTargetFace = -1;
        }
    }
    // The function and its data belong to this call only; left in place, they would be used by the
    // camera's next ordinary cull.
    m_CustomCull = nullptr;
    m_CustomCullUserData = nullptr;

    ResetWorldToCameraMatrix();
    m_RenderingPath = savedPath;
    m_FieldOfView = savedFov;
    m_Aspect = savedAspect;
    m_ImplicitAspect = savedImplicitAspect;
    MarkProjectionDirty();
    // The camera's own fields are back before the device state is restored, because the previous
    // camera may be this one, and its SetupRender reads them.
    m_TargetTexture = savedTarget;
    RestoreRenderState(state, passContext);
    device.SetUserBackfaceMode(false);
    if (cubemap != nullptr)
    {
        // The pool cannot be null here, as a cubemap got its face texture from it. The texture
        // goes back only after the restore above has made another target active.
        pool->ReleaseTempBuffer(faceTarget);
        cubemap->SetStoredColorSpaceNoDirtyNoApply(kLinearColorSpace);
        // Called once after the loop, so the faces read back are applied together and not one at a
        // time.
        cubemap->Apply(false, false);
    }
    if (beganFrame)
        device.EndFrame();
    return true;
}
