/*
 * Draws one camera frame from its cull results. DoRenderLoop copies the view into the loop's
 * context, asks the frame cache whether the last records still hold, collects new ones if not,
 * then runs the opaque stage, the skybox, the opaque image filters and the transparent stage in
 * that order. The stages read the cull results, the queue range and, for a forward stage, the
 * cache slot from that shared context. A deferred path also yields depth textures, which extra
 * passes complete with the objects it left out. RenderImageFilters serves both the opaque and the
 * final filter pass.
 */
#include "Runtime/Camera/RenderLoops/RenderLoop.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoops/RenderLoopFrameCache.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/PrePassRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderLoops/ReplacementRenderLoop.h"
#include "Runtime/Camera/ShaderReplaceData.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/RenderStateVersion.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Graphics/Texture.h"

namespace
{
// Restores the device's wireframe state when the frame ends, whatever a loop left.
class WireframeRestore
{
public:
    // The state is read at construction, so the object has to exist before the first loop that may
    // switch wireframe.
    explicit WireframeRestore(GfxDevice& device) : m_Device(device), m_Wireframe(device.GetWireframe()) {}
    ~WireframeRestore() { m_Device.SetWireframe(m_Wireframe); }
    // A copy would write the saved state back a second time when it dies, so copying is ruled out.
    WireframeRestore(const WireframeRestore&) = delete;
    WireframeRestore& operator=(const WireframeRestore&) = delete;

private:
    GfxDevice& m_Device;
    bool m_Wireframe;
};
}  // namespace

// Has to run before the frame cache's BeginFrame, which compares the matrix, position and sort
// mode set here with those of the kept frame.
void RenderLoop::PrepareFrame(bool skipCameraRenderables, bool hasReplacementShader)
{
    Camera& camera = *context.camera;
    context.worldToCamera = camera.GetWorldToCameraMatrix();
    context.cameraPosition = camera.GetPosition();
    context.cameraRenderRect = camera.GetRenderRectangle();
    context.sortByViewDepth = CalculateSortByViewDepth(camera.GetSortMode(), camera.GetOrthographic());
    context.skipCameraRenderables = skipCameraRenderables;
    context.hasReplacementShader = hasReplacementShader;
    // The slots are only forgotten here, not released. CleanupAfterRenderLoop has to have returned
    // the last frame's textures to the pool by now, or the pointers to them are lost.
    for (RenderTexture*& slot : tempBuffers)
        slot = nullptr;
}

namespace
{
// Stays all null on the vertex-lit and forward paths, which makes UpdateCameraDepthTextures return
// at once.
struct DeferredDepthTextures
{
    RenderTexture* depth = nullptr;
    RenderTexture* depthNormals = nullptr;
    // Picks how depth is bound for the extra depth pass: true makes the texture itself the target,
    // false binds its depth surface beside the camera's current colour.
    bool resolved = false;
};

// The depth textures a deferred path handed back, made whole with objects
// it did not draw: their depth (the transparent list, where a pass may
// draw into the camera depth texture's depth buffer) and their normals.
void UpdateCameraDepthTextures(Camera& camera, const DeferredDepthTextures& textures,
                               const RenderObjectDataContainer& objects, const ShaderReplaceData& replacement,
                               bool remaining, bool keepTarget)
{
    if (textures.depth == nullptr || objects.empty())
        return;
    GfxDevice& device = GetGfxDevice();
    Vendra::ShaderPassContext& passContext = Vendra::GetSharedPassContext();
    // Each pass below changes the render target, so SetupRender follows it with these flags. For
    // the remaining objects the skybox and the transparent stage are still to come, so
    // kRenderToFinalTarget is left out; after the transparent objects it is added.
    const int flags = keepTarget ? Camera::kRenderSetTarget : Camera::kRenderSetTarget | Camera::kRenderToFinalTarget;
    // Bit 1 of the depth texture mode asks for depth and bit 2 for normals: a mode of 3 can run
    // both passes, a mode of 2 only the second.
    if (!remaining && gGraphicsCaps.useDepthTextureAsRenderDepth && (camera.GetDepthTextureMode() & 1) != 0)
    {
        if (textures.resolved)
            RenderTexture::SetActive(textures.depth);
        else
        {
            // Without a target texture the camera draws to the back buffer, whose colour surface
            // is then paired with the depth texture's depth surface.
            RenderTexture* current = camera.GetCurrentTargetTexture();
            RenderSurfaceHandle color =
                current != nullptr ? current->GetColorSurface() : device.GetBackBufferColorSurface();
            RenderTexture::SetActive(1, &color, textures.depth->GetDepthSurface(), current, 0, -1, 0);
        }
        RenderSceneDepthPass(objects, replacement, false, passContext);
        camera.SetupRender(passContext, flags);
    }
    Shader* normalsShader = nullptr;
    // The shader is looked up last, once a normals texture exists and the mode asks for it; a null
    // shader skips the pass.
    if (textures.depthNormals != nullptr && (camera.GetDepthTextureMode() & 2) != 0 &&
        (normalsShader = GetCameraDepthNormalsTextureShader()) != nullptr)
    {
        RenderSurfaceHandle color = textures.depthNormals->GetColorSurface();
        RenderTexture::SetActive(1, &color, device.GetActiveRenderDepthSurface(), textures.depthNormals, 0, -1, 0);
        RenderSceneShaderReplacement(objects, normalsShader, "RenderType", passContext);
        camera.SetupRender(passContext, flags);
    }
}

// The objects a deferred loop could not draw go through the forward loop
// onto what it drew, without fog for deferred shading, and into its depth textures.
void RenderRemainingObjectsThatCantHandleDeferred(int renderingPath, RenderLoop& loop, CullResults& results,
                                                  bool linear, const DeferredDepthTextures& textures,
                                                  RenderObjectDataContainer& remaining)
{
    if (remaining.empty())
        return;
    // The settings may be absent; fog then counts as off and is neither changed nor put back.
    RenderSettings* settings = GetRenderSettingsPtr();
    const bool fog = settings != nullptr && settings->GetUseFog();
    if (renderingPath == 3 && settings != nullptr)
        settings->SetUseFogNoDirty(false);
    // The frame cache's stage is not handed over for this call: DoRenderLoop sets forwardStage
    // around its own forward stages only.
    DoForwardShaderRenderLoop(loop.context, remaining, true, true, results.activeLights, linear, false);
    UpdateCameraDepthTextures(*loop.context.camera, textures, remaining, results.shaderReplaceData, true, true);
    // Puts back the value read above, so a scene without fog does not gain it here.
    if (renderingPath == 3 && settings != nullptr)
        settings->SetUseFogNoDirty(fog);
}

// The deferred path's loop, then the forward loop over what it could not
// draw; the depth textures the path made.
DeferredDepthTextures DoDeferredPathAndRemaining(int renderingPath, RenderLoop& loop, CullResults& results,
                                                 bool linear)
{
    RenderObjectDataContainer remaining(kMemTempAlloc);
    DeferredDepthTextures textures;
    if (renderingPath == 2)
        DoPrePassRenderLoop(loop.context, loop.opaqueObjects, remaining, textures.depth, textures.depthNormals,
                            results.activeLights, linear, textures.resolved);
    else
        DoDeferredRenderLoop(loop.context, loop.opaqueObjects, remaining, textures.depth, textures.depthNormals,
                             results.activeLights, linear, textures.resolved);
    RenderRemainingObjectsThatCantHandleDeferred(renderingPath, loop, results, linear, textures, remaining);
    return textures;
}
}  // namespace

void DoRenderLoop(RenderLoop& loop, int renderingPath, CullResults& results, ShadowMapCache* cache,
                  bool skipCameraRenderables)
{
    RenderLoopContext& context = loop.context;
    context.cullResults = &results;
    context.shadowCullData = results.shadowCullData;
    context.shadowMapCache = cache;
    GfxDevice& device = GetGfxDevice();
    WireframeRestore wireframe(device);

    Shader* replacement = results.shaderReplaceData.replacementShader;
    const int replacementTag = results.shaderReplaceData.replacementTagID;
    loop.PrepareFrame(skipCameraRenderables, replacement != nullptr);

    // A frame that would build what the last one built draws from that.
    RenderLoopFrameCache& kept = *loop.frameCache;
    // Read before the records are collected: a change made while they are being built leaves the
    // kept version behind the current one, and the next frame then collects anew.
    const uint64_t version = GetRenderStateVersion();
    const ForwardCollectSettings settings = GetForwardCollectSettings();
    // On true the two object lists already hold usable records that point at this frame's nodes,
    // so they must not be cleared or added to.
    const bool reuse = kept.BeginFrame(loop, renderingPath, results, settings);
    if (!reuse)
    {
        loop.opaqueObjects.resize_uninitialized(0);
        loop.transparentObjects.resize_uninitialized(0);
        RenderObjectMaterialCache materials;
        for (VisibleNode& node : results.nodes)
            AddRenderObjectsForNode(loop, node, replacement, replacementTag, materials);
    }

    const bool linear = Texture::GetActiveColorSpace() == 1;

    // Opaque stage. The camera resolves the deferred paths to forward where
    // the device lacks their loops.
    const bool shaderPath = renderingPath >= 1 && renderingPath <= 3;
    // The opaque range ends where the transparent one begins, at kQueueTransparentFirst, so the
    // two stages cover neighbouring queues without a gap.
    context.firstQueue = 0;
    context.endQueue = kQueueTransparentFirst;
    DeferredDepthTextures deferredTextures;
    if (renderingPath == 2 || renderingPath == 3)
        deferredTextures = DoDeferredPathAndRemaining(renderingPath, loop, results, linear);
    else if (shaderPath)
    {
        // Set for the length of this call only, so that no other forward loop of the frame writes
        // into the kept opaque stage.
        context.forwardStage = &kept.Stage(true);
        DoForwardShaderRenderLoop(context, loop.opaqueObjects, true, false, results.activeLights, linear, true);
        context.forwardStage = nullptr;
    }
    else
        DoForwardVertexRenderLoop(context, loop.opaqueObjects, true, results.activeLights, linear, true);

    // The skybox is drawn outside the loops, so sRGB writing is switched on for it here in linear
    // colour space and is off again for whatever follows.
    device.SetSRGBWrite(linear);
    context.camera->RenderSkybox();
    device.SetSRGBWrite(false);

    // Runs between the skybox and the transparent stage, so the opaque filters work on a picture
    // that has the sky but no transparent objects yet.
    RenderImageFilters(loop, context.camera->GetTargetTexture(), true);

    context.firstQueue = kQueueTransparentFirst;
    context.endQueue = kQueueTransparentEnd;
    // A path outside 0 to 3 is vertex lit for its transparent objects too,
    // so that one frame never mixes the two lighting models.
    if (shaderPath)
    {
        context.forwardStage = &kept.Stage(false);
        DoForwardShaderRenderLoop(context, loop.transparentObjects, false, false, results.activeLights, linear, false);
        context.forwardStage = nullptr;
    }
    else
        DoForwardVertexRenderLoop(context, loop.transparentObjects, false, results.activeLights, linear, false);

    // Only a deferred path hands back depth textures to add the transparent
    // objects to; the forward and vertex-lit paths build none.
    UpdateCameraDepthTextures(*context.camera, deferredTextures, loop.transparentObjects, results.shaderReplaceData,
                              false, false);

    // Comes after the drawing because the forward loops fill the stages during it. A reused frame
    // is already in the cache and is not recorded again.
    if (!reuse)
        kept.Record(loop, renderingPath, results, settings, version);

    // The results and the shadow cache belong to the caller, so the context, which outlives the
    // call, lets go of them.
    context.cullResults = nullptr;
    context.shadowCullData = nullptr;
    context.shadowMapCache = nullptr;
}


namespace
{
// Where the camera composites on the screen, the picture the filters read is
// first grabbed from the current target.
void GrabPictureForFilters(Camera& camera, RenderTexture* grabTarget)
{
    if (grabTarget == nullptr)
        return;
    GetGfxDevice().IgnoreNextUnresolveOnCurrentRenderTarget();
    const RectInt rect = RectfToRectInt(camera.GetCameraRect(true));
    // The grab is cut to the texture: a camera rectangle of 1920 by 1080 with a 1024 by 1024
    // texture grabs 1024 by 1024 pixels from the rectangle's corner.
    grabTarget->GrabPixels(rect.x, rect.y, std::min(rect.width, grabTarget->GetDataWidth()),
                           std::min(rect.height, grabTarget->GetDataHeight()));
    grabTarget->CorrectVerticalTexelSize(false);
}
}  // namespace

// The command buffers on both sides run even when the camera has no filters at all.
void RenderImageFilters(RenderLoop& loop, RenderTexture* destination, bool opaquePass)
{
    Camera& camera = *loop.context.camera;
    Vendra::ShaderPassContext& passContext = Vendra::GetSharedPassContext();
    RenderEventsContext& events = camera.GetRenderEventsContext();
    events.ExecuteCommandBuffers(opaquePass ? kRenderEventBeforeImageEffectsOpaque : kRenderEventBeforeImageEffects,
                                 passContext);
    ImageFilters& filters = loop.imageFilters;
    const bool needsRT = camera.CalculateNeedsToRenderIntoRT();
    // Without any filter there is nothing to composite, so no picture is grabbed and the camera's
    // current target is handled as in the plain case.
    const bool composites = filters.HasAnyFilters() && camera.GetUsesScreenForCompositing(needsRT);
    if (composites)
    {
        // The final pass grabs whenever it composites, the opaque pass only when there are opaque
        // filters to read the picture.
        if (!opaquePass)
            GrabPictureForFilters(camera, filters.GetTargetAfterOpaque(needsRT, true));
        else if (filters.HasOpaqueFilters())
            GrabPictureForFilters(camera, filters.GetTargetBeforeOpaque());
    }
    filters.DoRender(destination, needsRT, opaquePass, composites, camera.GetUsingHDR());
    // The opaque filters may leave the picture in another texture, and the transparent stage has
    // to go on drawing there. When compositing, the camera's current target stays as it is.
    if (opaquePass && !composites)
        camera.SetCurrentTargetTexture(filters.GetTargetAfterOpaque(needsRT, false));
    events.ExecuteCommandBuffers(opaquePass ? kRenderEventAfterImageEffectsOpaque : kRenderEventAfterImageEffects,
                                 passContext);
}
