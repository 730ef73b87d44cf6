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

// What a camera reads from layers above it: the project's rendering path (a
// camera whose own path is -1 uses it; unset, forward rendering), and what
// stands in for the current quality level's anti-aliasing (unset, the
// quality settings' current level, or none without them).
struct CameraEnvironment
{
    int (*renderingPath)() = nullptr;
    int (*antiAliasing)() = nullptr;
};
void SetCameraEnvironment(const CameraEnvironment& environment);
int GetCameraRenderingPathSetting();
int GetCameraQualityAntiAliasing();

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
    bool GetOcclusionCulling() const { return m_OcclusionCulling; }
    float GetStereoSeparation() const { return m_StereoSeparation; }
    float GetStereoConvergence() const { return m_StereoConvergence; }
    uint32_t GetTargetDisplay() const { return m_TargetDisplay; }
    void SetTargetDisplay(uint32_t display) { m_TargetDisplay = display; }
    int GetSortMode() const { return m_SortMode; }
    uint32_t GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(uint32_t mode) { m_DepthTextureMode = mode; }
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }

    // The render texture drawn into, or null for the screen.
    RenderTexture* GetTargetTexture() const;
    // Moves the camera between the render manager's lists.
    void SetTargetTexture(RenderTexture* texture);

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

    // --- One-frame requests only this camera sees ---
    IntermediateRenderers& GetIntermediateRenderers() { return *m_IntermediateRenderers; }
    const IntermediateRenderers& GetIntermediateRenderers() const { return *m_IntermediateRenderers; }
    // Destroys them; the end of the camera's render calls it.
    void ClearIntermediateRenderers();

private:
    static void OnTransformChanged(Object* receiver, int messageID, MessageData& data);
    void MarkProjectionDirty()
    {
        m_DirtyProjectionMatrix = true;
        m_DirtyWorldToClipMatrix = true;
        m_DirtySkyboxProjectionMatrix = true;
    }
    bool IsRegistered() const { return IsActiveAndEnabled(); }
    bool ProjectionIsSkewed() const;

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
};

void RegisterClass_Camera();
