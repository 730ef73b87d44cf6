// The component that turns the scene into an image: view, projection,
// viewport, target, clearing, layers, order among cameras and rendering
// path, and conversions between world, screen and viewport space.
#pragma once

#include <cstdint>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/BitField.h"

class RenderTexture;
class Plane;
struct CullingParameters;
class IntermediateRenderers;
class Texture;
class RenderLoop;
class RenderEventsContext;
struct ImageFilter;
struct CullResults;
struct CameraCullingParameters;
struct SceneNode;
struct IndexList;
class AABB;
class Shader;
namespace Ludra
{
class Material;
}
namespace Vendra
{
struct ShaderPassContext;
}

// What a camera reads from layers above it: the project's rendering path (a
// camera whose own path is -1 uses it; unset, forward rendering), and what
// stands in for the current quality level's anti-aliasing (unset, the
// quality settings' current level, or none without them).
struct CameraEnvironment
{
    int (*renderingPath)() = nullptr;
    int (*antiAliasing)() = nullptr;
    // The time manager's 1 / frame delta (unset, 0: cameras then report no velocity).
    float (*inverseFrameDelta)() = nullptr;
    // The player loop's canvas hooks a render on demand runs first (align
    // the canvases with their cameras, then their will-render step).
    void (*alignCanvasesWithCameras)() = nullptr;
    void (*willRenderCanvases)() = nullptr;
};
void SetCameraEnvironment(const CameraEnvironment& environment);
const CameraEnvironment& GetCameraEnvironment();
int GetCameraRenderingPathSetting();
int GetCameraQualityAntiAliasing();
float GetCameraInverseFrameDelta();

class Camera;

// The script runtime's static camera callbacks ("FireOnPreCull",
// "FireOnPreRender", "FireOnPostRender"), installed by the script bridge;
// unset, nothing is called.
struct CameraScriptCallbacks
{
    void (*fireOnPreCull)(Camera&) = nullptr;
    void (*fireOnPreRender)(Camera&) = nullptr;
    void (*fireOnPostRender)(Camera&) = nullptr;
};
void SetCameraScriptCallbacks(const CameraScriptCallbacks& callbacks);

// Called after every camera has rendered, its GUI layer included (the GI
// debug overlays install it); null calls nothing.
using CameraRenderedHook = void (*)();
void SetCameraRenderedHook(CameraRenderedHook hook);

// The scene culling's custom test (the same as CustomCullFunction of the
// culling parameters): keeps what it wants of each range's list.
using CameraCustomCullFunction = void (*)(const SceneNode* nodes, const AABB* bounds, IndexList& list, void* userData);

// What standalone and cubemap rendering put back when they are done.
struct CameraRenderOldState
{
    RectInt viewport;
    RenderTexture* activeRenderTexture = nullptr;
    bool sRGBWrite = false;
    PPtr<Camera> currentCamera;
    Matrix4x4f worldMatrix;
    Matrix4x4f viewMatrix;
    Matrix4x4f projectionMatrix;
};

struct ShadowMapCache;
struct RenderSurfaceBase;
class Camera final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_Camera;
    using Super = Behaviour;
    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();
    static const ObjectTransferRedirects<Camera> kTransferRedirects;

    enum ClearMode : uint32_t
    {
        kSkybox = 1,
        kSolidColor = 2,
        kDepthOnly = 3,
        kDontClear = 4
    };
    enum RenderingPath : int
    {
        kRenderPathUsePlayerSettings = -1,
        kRenderPathVertex = 0,
        kRenderPathForward = 1,
        kRenderPathPrePass = 2,
        kRenderPathDeferred = 3
    };

    Camera(MemLabelId label, ObjectCreationMode mode);
    ~Camera() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Lets go of the command buffers and their temporary textures.
    void MainThreadCleanup() override;

    // --- Fields ---
    float GetFov() const { return m_FieldOfView; }
    void SetFov(float fov);
    float GetNear() const { return m_NearClip; }
    void SetNear(float value);
    float GetFar() const { return m_FarClip; }
    void SetFar(float value);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic);
    float GetAspect() const { return m_Aspect; }
    void SetAspect(float aspect);
    void ResetAspect();
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    uint32_t GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(uint32_t flags) { m_ClearFlags = flags; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth);
    int GetRenderingPath() const { return m_RenderingPath; }
    void SetRenderingPath(int path) { m_RenderingPath = path; }
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    // Whether the deferred paths clear the stencil once their lights are
    // drawn, so that later draws find none of their marks (not stored).
    bool GetClearStencilAfterLightingPass() const { return m_ClearStencilAfterLightingPass; }
    void SetClearStencilAfterLightingPass(bool clear) { m_ClearStencilAfterLightingPass = clear; }
    bool GetOcclusionCulling() const { return m_OcclusionCulling; }
    void SetOcclusionCulling(bool on) { m_OcclusionCulling = on; }
    float GetStereoSeparation() const { return m_StereoSeparation; }
    float GetStereoConvergence() const { return m_StereoConvergence; }
    uint32_t GetTargetDisplay() const { return m_TargetDisplay; }
    void SetTargetDisplay(uint32_t display) { m_TargetDisplay = display; }
    int GetSortMode() const { return m_SortMode; }
    // 0 by projection, 1 squared distance, 2 view depth (transparent objects).
    void SetSortMode(int mode) { m_SortMode = mode; }
    uint32_t GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(uint32_t mode) { m_DepthTextureMode = mode; }
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }

    // The render texture drawn into, or null for the screen.
    RenderTexture* GetTargetTexture() const;
    // Moves the camera between the render manager's lists.
    void SetTargetTexture(RenderTexture* texture);
    // Draws into the given surfaces (at most 8 colour surfaces); null colour
    // and depth surfaces with no texture are the screen. originatedFrom is
    // the render texture the surfaces belong to, if any.
    void SetTargetTextureBuffers(RenderTexture* texture, int colorCount, RenderSurfaceBase* const* colors,
                                 RenderSurfaceBase* depth, RenderTexture* originatedFrom);
    int GetTargetColorBufferCount() const { return m_TargetColorBufferCount; }
    // The explicit surface, the device's back buffer for a camera aimed at the screen.
    RenderSurfaceBase* GetTargetColorBuffer(int index) const;
    RenderSurfaceBase* GetTargetDepthBuffer() const;
    RenderTexture* GetTargetBuffersOriginatedFrom() const;
    // False with a target texture; else whether the screen is stereoscopic.
    bool GetStereoEnabled() const;

    // --- Matrices ---
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    const Matrix4x4f& GetProjectionMatrix() const;
    const Matrix4x4f& GetWorldToClipMatrix() const;
    Matrix4x4f GetCameraToWorldMatrix() const;
    Matrix4x4f GetImplicitProjectionMatrix(float nearPlane, float farPlane) const;
    Matrix4x4f GetSkyboxProjectionMatrix(float nearPlane) const;
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    void ResetProjectionMatrix();
    float GetProjectionNear() const;
    float GetProjectionFar() const;
    Vector3f GetPosition() const;

    // --- Rectangles and decisions ---
    Rectf GetCameraRect(bool zeroOrigin) const;
    RectInt GetScreenViewportRectInt() const;
    bool IsValidToRender() const;
    int CalculateRenderingPath() const;
    bool CalculateUsingHDR() const;
    // Whether the render under way (or the last one) is in HDR.
    bool GetUsingHDR() const { return m_UsingHDR; }
    void DisplayHDRWarnings() const;
    bool IsCurrentlyRendering() const { return m_IsRendering; }
    bool GetRenderImmediateObjects() const { return false; }
    void WindowSizeHasChanged();

    // --- Conversions ---
    Vector3f WorldToScreenPoint(const Vector3f& p, bool* ok = nullptr) const;
    Vector3f ScreenToWorldPoint(const Vector3f& p) const;
    Vector3f WorldToViewportPoint(const Vector3f& p) const;
    Vector3f ScreenToViewportPoint(const Vector3f& p) const;
    Vector3f ViewportToWorldPoint(const Vector3f& p) const;
    Vector3f ViewportToScreenPoint(const Vector3f& p) const;
    Vector3f ViewportToCameraPoint(const Vector3f& p) const;
    Ray ScreenPointToRay(const Vector2f& p) const;
    Ray ViewportPointToRay(const Vector2f& p) const;
    float CalculateFarPlaneWorldSpaceLength() const;

    // --- Culling input (CameraCulling.cpp) ---
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    void SetLayerCullDistances(const float distances[32]);
    // The view's LOD measure, frustum planes, mask, matrix and layer distances.
    void CalculateCullingParameters(CullingParameters& parameters) const;
    // The same with the caller's planes (the shadow code's light views).
    void CalculateCustomCullingParameters(CullingParameters& parameters, const Plane* planes, int planeCount) const;
    // Left, right, bottom, top, near, far of the matrix; unless the view is
    // explicit and exactNearFar is false, near and far are rebuilt from the
    // camera, far at baseFarDistance + farPlane along the view.
    void CalculateFrustumPlanes(Plane planes[6], const Matrix4x4f& worldToClip, float farPlane,
                                float& baseFarDistance, bool exactNearFar) const;
    // The quality level's shadow distance, at most the far plane (0 without quality settings).
    float CalculateShadowDistance() const;
    // Shadows on for rendering, and a projection without skew in depth.
    bool CalculateCanDoShadows() const;

    // Every cull of this camera without a replacement of its own draws with
    // shader (tag empty: its first sub-shader); null draws normally.
    void SetReplacementShader(Shader* shader, const char* tag);
    void ResetReplacementShader() { SetReplacementShader(nullptr, ""); }
    Shader* GetReplacementShader() const;

    // --- One-frame requests only this camera sees ---
    IntermediateRenderers& GetIntermediateRenderers() { return *m_IntermediateRenderers; }
    const IntermediateRenderers& GetIntermediateRenderers() const { return *m_IntermediateRenderers; }
    // Destroys them; the end of the camera's render calls it.
    void ClearIntermediateRenderers();
    // --- Culling and rendering (CameraRender.cpp) ---
    enum RenderFlag : int
    {
        kRenderStandalone = 1,         // post layers, filters, GUI layer even when disabled
        kRenderSetTarget = 2,          // SetupRender binds the target and sets the viewport
        kRenderPrepareFilters = 4,     // SetupRender prepares the image filters
        kRenderKeepDeviceState = 8,    // StandaloneRender leaves the device state as it is
        kRenderToFinalTarget = 16,     // SetupRender draws into the filters' final target
        kRenderWithReplacement = 32,   // no render messages, no GUI layer
        kRenderKeepIntermediates = 64  // the one-frame renderers survive the render
    };
    void CustomCull(const CameraCullingParameters& parameters, CullResults& results);
    void Cull(CullResults& results);
    void StandaloneCull(Shader* replacementShader, const char* replacementTag, CullResults& results);
    void Render(CullResults& results, Vendra::ShaderPassContext& passContext, int flags);
    void SetupRender(Vendra::ShaderPassContext& passContext, int flags);
    // Makes this the render manager's current camera and sets up its target.
    void StandaloneSetup(Vendra::ShaderPassContext& passContext);
    void SetCameraShaderProps();
    // Draws the scene on demand (scripts): culls and renders at once, putting
    // the device's state back unless kRenderKeepDeviceState.
    void StandaloneRender(int flags, Shader* replacementShader, const char* replacementTag);
    // faceMask bit i renders face i; cullFunction, when set, becomes the
    // scene culling's custom cull. False, logged, for a texture that cannot
    // be rendered into.
    bool StandaloneRenderToCubemap(Texture* texture, int faceMask, CameraCustomCullFunction cullFunction = nullptr,
                                   void* userData = nullptr);
    void StoreRenderState(CameraRenderOldState& state) const;
    static void RestoreRenderState(const CameraRenderOldState& state, Vendra::ShaderPassContext& passContext);

    void Clear();
    // flags: Skybox and SolidColor clear all, Depth depth and stencil,
    // Nothing nothing; colourOnly keeps only the colour.
    void ClearNoSkybox(bool colorOnly);
    void RenderSkybox();
    Ludra::Material* GetSkyboxMaterial() const;
    // The background as the clear writes it: converted to linear values in
    // linear colour space.
    ColorRGBAf GetClearColor() const;
    uint32_t GetClearBufferFlags() const;

    Rectf GetRenderRectangle() const;
    bool CalculateNeedsToRenderIntoRT() const;
    int CalculateAntiAliasingForRT() const;
    bool GetUsesScreenForCompositing(bool needsRT) const;
    bool IsCulling() const { return m_IsCulling; }
    RenderTexture* GetCurrentTargetTexture() const { return m_CurrentTargetTexture; }
    void SetCurrentTargetTexture(RenderTexture* texture) { m_CurrentTargetTexture = texture; }
    RenderTexture* GetDepthTexture() const { return m_DepthTexture; }
    RenderTexture* GetDepthNormalsTexture() const { return m_DepthNormalsTexture; }
    RenderLoop* GetRenderLoop() const { return m_RenderLoop; }
    ShadowMapCache* GetShadowMapCache() const { return m_ShadowMapCache; }
    // The command buffers attached to the camera's render events.
    RenderEventsContext& GetRenderEventsContext() { return *m_RenderEvents; }
    // The game object's GUI layer draws, when it has one and it is enabled.
    void DoRenderGUILayer();
    // Forwarded to the render loop's image filters.
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const ImageFilter& filter);
    // Type 2 is the texture this render draws into; the others are the
    // render loop's textures of this frame (1 the active render texture).
    RenderTexture* GetBuiltinRenderTexture(int type) const;
    const Vector3f& GetVelocity() const { return m_Velocity; }

private:
    void DoRender(CullResults& results, int flags);
    void DoRenderPostLayers();
    void UpdateDepthTextures(CullResults& results);
    void RenderDepthTexture(CullResults& results);
    void RenderDepthNormalsTexture(CullResults& results);
    void ClearFramebuffer(uint32_t flags, const Rectf& rect);
    void CleanupAfterRendering();
    void CleanupDepthTextures();

    static void OnTransformChanged(Object* receiver, int messageID, MessageData& data);
    void MarkProjectionDirty()
    {
        m_DirtyProjectionMatrix = true;
        m_DirtyWorldToClipMatrix = true;
        m_DirtySkyboxProjectionMatrix = true;
    }
    bool IsRegistered() const { return IsActiveAndEnabled(); }
    bool ProjectionIsSkewed() const;
    bool TargetsBackBuffer() const;
    bool TargetIsItsTexturesSurfaces() const;

    // Serialized, in stored order.
    uint32_t m_ClearFlags = kSkybox;
    ColorRGBAf m_BackGroundColor;
    Rectf m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    float m_FieldOfView = 60.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0f;
    float m_Depth = 0.0f;
    BitField m_CullingMask = BitField(0xFFFFFFFFu);
    int m_RenderingPath = kRenderPathUsePlayerSettings;
    bool m_ClearStencilAfterLightingPass = false;
    PPtr<RenderTexture> m_TargetTexture;
    uint32_t m_TargetDisplay = 0;
    bool m_HDR = false;
    bool m_OcclusionCulling = true;
    float m_StereoConvergence = 10.0f;
    float m_StereoSeparation = 0.022f;

    // Runtime, derived on demand.
    mutable Matrix4x4f m_WorldToCameraMatrix = Matrix4x4f::identity;
    mutable Matrix4x4f m_ProjectionMatrix = Matrix4x4f::identity;
    mutable Matrix4x4f m_WorldToClipMatrix = Matrix4x4f::identity;
    mutable Matrix4x4f m_SkyboxProjectionMatrix = Matrix4x4f::identity;
    // Explicit targets. A null colour slot 0 with a null depth surface is the
    // device's back buffer, read when asked: the device may rebuild its
    // back-buffer surfaces after the camera is made, and a stored pointer to
    // the old ones would dangle.
    RenderSurfaceBase* m_TargetColorBuffers[8] = {};
    int m_TargetColorBufferCount = 1;
    RenderSurfaceBase* m_TargetDepthBuffer = nullptr;
    PPtr<RenderTexture> m_TargetBuffersOriginatedFrom;
    PPtr<Shader> m_ReplacementShader;
    int m_ReplacementTagID = -1;
    uint32_t m_EventMask = 0xFFFFFFFFu;
    Vector3f m_Velocity;
    Vector3f m_LastPosition;
    float m_LayerCullDistances[32] = {};
    float m_Aspect = 1.0f;
    int m_SortMode = 0;
    uint32_t m_DepthTextureMode = 0;
    mutable bool m_DirtyWorldToCameraMatrix = true;
    mutable bool m_DirtyProjectionMatrix = true;
    mutable bool m_DirtyWorldToClipMatrix = true;
    mutable bool m_DirtySkyboxProjectionMatrix = true;
    bool m_ImplicitWorldToCameraMatrix = true;
    bool m_ImplicitProjectionMatrix = true;
    bool m_ImplicitSkyboxProjection = true;
    bool m_ImplicitAspect = true;
    bool m_LayerCullSpherical = false;
    bool m_UsingHDR = false;
    bool m_IsRendering = false;
    bool m_IsCulling = false;
    IntermediateRenderers* m_IntermediateRenderers;  // owned
    // Owned; made with the camera.
    RenderLoop* m_RenderLoop = nullptr;
    ShadowMapCache* m_ShadowMapCache = nullptr;
    RenderEventsContext* m_RenderEvents;  // owned
    // What this render draws into, and the depth textures of this frame
    // (temporary textures, released after the render).
    RenderTexture* m_CurrentTargetTexture = nullptr;
    // The face of a cube target texture the target is bound with while the
    // camera renders into a cube render texture; -1 otherwise.
    int m_CurrentTargetFace = -1;
    RenderTexture* m_DepthTexture = nullptr;
    RenderTexture* m_DepthNormalsTexture = nullptr;
    // The scene culling's custom test while a cubemap is rendered.
    CameraCustomCullFunction m_CustomCull = nullptr;
    void* m_CustomCullUserData = nullptr;
};

// The replacement shader the depth-normals texture is drawn with
// ("Hidden/Camera-DepthNormalTexture"); null when missing or unsupported.
Shader* GetCameraDepthNormalsTextureShader();

void RegisterClass_Camera();
