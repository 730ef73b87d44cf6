/*
 * Turns a camera's stored settings into view, projection and clip matrices, pixel rectangles,
 * target surfaces and the choice of rendering path and HDR. Field setters mark matrices dirty and
 * the getters rebuild them on demand, the clip matrix pulling in the other two. A matrix or aspect
 * set by hand stays until its reset method is called, which the m_Implicit flags record. While
 * registered, the camera sits in the render manager's order, so a change of depth or target takes
 * it out and adds it again. The point and ray conversions at the end all build on these matrices
 * and on the zero-origin pixel rectangle.
 */
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Shadows.h"

#include <cmath>

#include "PlatformDependent/CommonApple/DisplayQueries.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Camera/CameraGrabPass.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Culling/IntermediateRenderer.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderTags.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Holds optional function pointers. The accessors below test each one for null and fall back to a
// fixed value or to the quality settings, so a camera works before an environment is set.
CameraEnvironment gCameraEnvironment;

// The default HDR render-texture format (half floats per channel).
constexpr int kDefaultHDRRenderTextureFormat = 2;

Matrix4x4f Inverse(const Matrix4x4f& m)
{
    return InverseOrIdentity(m);
}

// The product applies b first and a second, so the clip matrix is projection times view, in that
// order.
Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out = a;
    out *= b;
    return out;
}

// A binding of the back buffer takes the window as its viewport.
bool RenderManagerWindowRect(RectT<int>& rect, bool asViewport)
{
    // On false the caller's rect is left untouched. With a manager but no graphics device the
    // window rect is still delivered, just without the flip.
    RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr)
        return false;
    rect = RectfToRectInt(manager->GetWindowRect());
    if (asViewport && IsGfxDevice())
        FlipScreenRectIfNeeded(GetGfxDevice(), rect);
    return true;
}

// Temporary textures sized by viewport fraction follow the current camera.
bool CurrentCameraViewport(RectT<int>& viewport)
{
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
    if (camera == nullptr)
        return false;
    viewport = camera->GetScreenViewportRectInt();
    return true;
}
}  // namespace

// --- Environment ---

void SetCameraEnvironment(const CameraEnvironment& environment)
{
    // Replaces the whole set: a pointer left null in the new environment brings its fallback back,
    // even if the previous environment had one.
    gCameraEnvironment = environment;
}

int GetCameraRenderingPathSetting()
{
    return gCameraEnvironment.renderingPath != nullptr ? gCameraEnvironment.renderingPath()
                                                       : Camera::kRenderPathForward;
}

float GetCameraInverseFrameDelta()
{
    return gCameraEnvironment.inverseFrameDelta != nullptr ? gCameraEnvironment.inverseFrameDelta() : 0.0f;
}

const CameraEnvironment& GetCameraEnvironment()
{
    return gCameraEnvironment;
}

int GetCameraQualityAntiAliasing()
{
    // An installed function wins over the quality settings. With neither present the answer is 0,
    // which CalculateUsingHDR takes as no antialiasing.
    if (gCameraEnvironment.antiAliasing != nullptr)
        return gCameraEnvironment.antiAliasing();
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().antiAliasing : 0;
}

// --- Class ---

void Camera::RegisterClass()
{
    RegisterObjectClass<Camera>("Camera", false);
}

void Camera::InitializeClass()
{
    // These two sources let render textures and the buffer pool ask for window and viewport sizes
    // through plain function pointers. CleanupClass sets them back to null, so keep the two
    // methods in step.
    RenderTexture::SetWindowRectSource(&RenderManagerWindowRect);
    RenderBufferManager::SetCameraViewportSource(&CurrentCameraViewport);
    InstallCameraGrabPassServices();
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &Camera::OnTransformChanged,
                                       kMessageParameterInt);
    // Data stored under the older spelling of the field still loads into the name that Transfer
    // uses.
    RegisterAllowNameConversion("Camera", "is ortho graphic", "orthographic");
}

void Camera::CleanupClass()
{
    RenderTexture::SetWindowRectSource(nullptr);
    RenderBufferManager::SetCameraViewportSource(nullptr);
    RemoveCameraGrabPassServices();
}

void RegisterClass_Camera()
{
    RegisterInitializeClassCallback(ClassID_Camera, &Camera::RegisterClass, &Camera::InitializeClass, nullptr,
                                    &Camera::CleanupClass);
}

void Camera::OnTransformChanged(Object* receiver, int, MessageData&)
{
    // The cast holds because the handler is registered for this class ID. Only flags are set, so
    // many moves between two reads cost one rebuild. A view matrix set by hand is not replaced,
    // since GetWorldToCameraMatrix rebuilds only an implicit one.
    Camera* camera = static_cast<Camera*>(receiver);
    camera->m_DirtyWorldToCameraMatrix = true;
    camera->m_DirtyWorldToClipMatrix = true;
}

// The helper objects made here are held by raw pointer and freed in the destructor.
// CreateRenderLoop receives a camera whose constructor has not finished, so it cannot count on the
// camera's state yet.
Camera::Camera(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode), m_BackGroundColor(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f),
      m_IntermediateRenderers(new IntermediateRenderers()),
      m_RenderLoop(CreateRenderLoop(*this)), m_ShadowMapCache(CreateShadowMapCache()),
      m_RenderEvents(new RenderEventsContext())
{
}

Camera::~Camera()
{
    delete m_RenderEvents;
    DeleteRenderLoop(m_RenderLoop);
    DestroyShadowMapCache(m_ShadowMapCache);
    delete m_IntermediateRenderers;
}

// The pool's buffers go back here, not in the destructor: batch deletion
// runs destructors on its own thread, and the pool is the main thread's.
void Camera::MainThreadCleanup()
{
    m_RenderEvents->RemoveAllCommandBuffers();
    // Only a target already in memory: tearing down loads nothing.
    if (Object* object = Object::IDToPointer(m_TargetTexture.GetInstanceID()))
    {
        if (RenderTexture* target = dynamic_pptr_cast<RenderTexture*>(object))
            target->Release();
    }
    CleanupAfterRendering();
    Super::MainThreadCleanup();
}

RenderTexture* Camera::GetBuiltinRenderTexture(int type) const
{
    if (type == 2)
        return m_CurrentTargetTexture;
    return GetRenderLoopTempBuffer(m_RenderLoop, type);
}

void Camera::ClearIntermediateRenderers()
{
    m_IntermediateRenderers->Clear(0);
}

// The strings are the stored field names, some with spaces, and the binary form depends on the
// order of the calls. Renaming or moving one changes what existing data loads into. The Align
// calls follow the flags and pad the stream before the wider values that come next.
template <class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", 0x800);
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", 0x800);
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", 0x800);
    transfer.Transfer(m_Orthographic, "orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
    transfer.Align();
    transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
    transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
}
const ObjectTransferRedirects<Camera> Camera::kTransferRedirects;
// Tests and tools write and read the stored form directly.
template void Camera::Transfer(StreamedBinaryWrite<false>&);
template void Camera::Transfer(StreamedBinaryRead<false>&);

// The numbers are repeated elsewhere: CheckConsistency uses the same ones as fallbacks, and the
// constructor has the same background colour. Change them together. The dirty flags at the end are
// needed because the fields are written directly, without the setters.
void Camera::Reset()
{
    Super::Reset();
    m_ClearFlags = kSkybox;
    m_BackGroundColor = ColorRGBAf(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_FieldOfView = 60.0f;
    m_Orthographic = false;
    m_OrthographicSize = 5.0f;
    m_Depth = 0.0f;
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
    m_RenderingPath = kRenderPathUsePlayerSettings;
    m_TargetDisplay = 0;
    m_HDR = false;
    m_SortMode = 0;
    m_Aspect = 1.0f;
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = true;
    m_DirtySkyboxProjectionMatrix = true;
}

void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    // Values from files may be NaN or infinite, which no clamp below catches
    // and which the pixel conversion cannot represent: the default comes back.
    bool repaired = false;
    // Shares one repaired flag among all fields, so a camera with several bad values logs a single
    // warning.
    auto finite = [&repaired](float& value, float fallback) {
        if (!IsFinite(value))
        {
            value = fallback;
            repaired = true;
        }
    };
    finite(m_NearClip, 0.3f);
    finite(m_FarClip, 1000.0f);
    finite(m_FieldOfView, 60.0f);
    finite(m_OrthographicSize, 5.0f);
    finite(m_Depth, 0.0f);
    finite(m_StereoConvergence, 10.0f);
    finite(m_StereoSeparation, 0.022f);
    Rectf& v = m_NormalizedViewPortRect;
    // One bad component replaces the whole rectangle, since the remaining three make little sense
    // beside a default. The colour below is treated the same way.
    if (!IsFinite(v.x) || !IsFinite(v.y) || !IsFinite(v.width) || !IsFinite(v.height))
    {
        v = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
        repaired = true;
    }
    ColorRGBAf& c = m_BackGroundColor;
    if (!IsFinite(c.r) || !IsFinite(c.g) || !IsFinite(c.b) || !IsFinite(c.a))
    {
        c = ColorRGBAf(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);
        repaired = true;
    }
    if (repaired)
        WarningStringObject("Camera has values that are not finite numbers; their defaults are used.",
                            GetInstanceID());

    if (m_RenderingPath < kRenderPathUsePlayerSettings)
        m_RenderingPath = kRenderPathUsePlayerSettings;
    if (m_RenderingPath > kRenderPathDeferred)
        m_RenderingPath = kRenderPathDeferred;
    // A perspective projection needs a near plane in front of the eye, while an orthographic one
    // may start at or behind the camera and keeps its value.
    if (!m_Orthographic && m_NearClip < 0.01f)
        m_NearClip = 0.01f;
    // Has to follow the near clamp, because the limit is built from the final near value. A
    // perspective camera loaded with near -5 and far 0 ends with near 0.01 and far 0.02.
    if (m_FarClip < m_NearClip + 0.01f)
        m_FarClip = m_NearClip + 0.01f;
}

void Camera::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // Read before the base class call, which may itself register the camera. A camera added during
    // that call is already sorted by its new values, so only one registered both before and after
    // needs to be taken out and put back.
    const bool wasRegistered = IsRegistered();
    Super::AwakeFromLoad(mode);
    // Its depth or target may have changed: sort it in again.
    if ((mode & kDidLoadFromDisk) == 0 && wasRegistered && IsRegistered())
    {
        RemoveFromManager();
        AddToManager();
    }
    // Loading writes the fields without going through the setters, so every cached matrix has to
    // count as stale here.
    m_DirtyWorldToClipMatrix = m_DirtyWorldToCameraMatrix = true;
    MarkProjectionDirty();
    if (m_ImplicitAspect)
        ResetAspect();
    if (m_HDR)
        DisplayHDRWarnings();
}

void Camera::AddToManager()
{
    // Before the render manager exists the camera waits: the manager takes
    // every enabled camera when it is made.
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->AddCamera(this);
    if (m_ImplicitAspect)
        ResetAspect();
    // Starts motion tracking afresh, so that a move made while the camera was out of the manager
    // does not count as speed. Calls that re-register the camera, such as SetDepth, pass through
    // here too and clear the velocity.
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
    // A camera aimed at a display that is not connected turns itself off,
    // which takes it out of the render manager again.
    const int displays = GetConnectedDisplayCount();
    // The test for zero or less comes first because the cast would turn -1 into 4294967295 and let
    // every display index through. With one display connected, only index 0 passes.
    if (displays <= 0 || m_TargetDisplay >= uint32_t(displays))
        SetEnabled(false);
}

void Camera::RemoveFromManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(this);
}

void Camera::WindowSizeHasChanged()
{
    if (m_ImplicitAspect)
        ResetAspect();
}

// --- Setters ---

void Camera::SetFov(float fov)
{
    m_FieldOfView = fov;
    MarkProjectionDirty();
}

// Stores the value as given: the limits in CheckConsistency are not applied here. IsValidToRender
// later refuses a near plane that is not below the far plane.
void Camera::SetNear(float value)
{
    m_NearClip = value;
    MarkProjectionDirty();
}

void Camera::SetFar(float value)
{
    m_FarClip = value;
    MarkProjectionDirty();
}

void Camera::SetOrthographicSize(float size)
{
    m_OrthographicSize = size;
    MarkProjectionDirty();
}

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    MarkProjectionDirty();
}

// From here on, changes of window, viewport or target leave the aspect alone, until ResetAspect
// makes it implicit again.
void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    MarkProjectionDirty();
    m_ImplicitAspect = false;
}

// Derives the aspect from the pixel rectangle: a viewport of half the width on a 1920 by 1080
// target gives 960 / 1080, about 0.89. It also turns the implicit flag on, so callers that merely
// react to a size change must test that flag first or they would discard an aspect set by hand.
void Camera::ResetAspect()
{
    const Rectf rect = GetCameraRect(true);
    m_Aspect = rect.height != 0.0f ? rect.width / rect.height : 1.0f;
    MarkProjectionDirty();
    m_ImplicitAspect = true;
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    // Writing the new depth alone would leave the camera at its old place in the manager's order.
    // An unregistered camera is sorted when it is added.
    if (IsRegistered())
    {
        RemoveFromManager();
        AddToManager();
    }
}

RenderTexture* Camera::GetTargetTexture() const
{
    return m_TargetTexture;
}

void Camera::SetTargetTexture(RenderTexture* texture)
{
    // No texture means the back buffer: one colour slot holding null, no depth and no origin,
    // which is what TargetsBackBuffer looks for.
    if (texture == nullptr)
    {
        SetTargetTextureBuffers(nullptr, 1, nullptr, nullptr, nullptr);
        return;
    }
    RenderSurfaceBase* color = texture->GetColorSurface();
    // Naming the texture as its own origin lets the surface getters ask it for its current
    // surfaces instead of the pointers stored now.
    SetTargetTextureBuffers(texture, 1, &color, texture->GetDepthSurface(), texture);
}

void Camera::SetTargetTextureBuffers(RenderTexture* texture, int colorCount, RenderSurfaceBase* const* colors,
                                     RenderSurfaceBase* depth, RenderTexture* originatedFrom)
{
    // The camera has eight colour slots, so a count of 12 becomes 8 and a negative one becomes 0.
    const int count = colorCount < 0 ? 0 : (colorCount > 8 ? 8 : colorCount);
    const PPtr<RenderTexture> reference(texture);
    bool sameBuffers = count == m_TargetColorBufferCount && depth == m_TargetDepthBuffer;
    for (int i = 0; sameBuffers && i < count; ++i)
        sameBuffers = (colors != nullptr ? colors[i] : nullptr) == m_TargetColorBuffers[i];
    // For a non-null texture the same reference is enough to stop here, whatever surfaces were
    // passed. With no texture, only the surfaces can tell two targets apart, so count, depth and
    // every colour slot must match.
    if (reference == m_TargetTexture && (texture != nullptr || sameBuffers))
        return;
    RenderManager* manager = GetRenderManagerPtr();
    // Must be worked out before m_TargetTexture is overwritten and before the camera leaves the
    // manager, as both change the answer.
    const bool wasCurrentWithoutTarget =
        manager != nullptr && manager->GetCurrentCameraPtr() == this && m_TargetTexture.IsNull();
    m_TargetTexture = reference;
    // Slots past the count are set to null, so no pointer from an earlier target survives.
    // TargetsBackBuffer relies on this for slot 0.
    for (int i = 0; i < 8; ++i)
        m_TargetColorBuffers[i] = i < count && colors != nullptr ? colors[i] : nullptr;
    m_TargetColorBufferCount = count;
    m_TargetDepthBuffer = depth;
    m_TargetBuffersOriginatedFrom = PPtr<RenderTexture>(originatedFrom);
    if (m_ImplicitAspect)
        ResetAspect();
    if (IsRegistered())
    {
        RemoveFromManager();
        AddToManager();
    }
    // Runs after the camera has been added again, so that it ends up as the current camera. The
    // flag can be true only with a manager present, which makes the call valid without another
    // null test.
    if (wasCurrentWithoutTarget)
        manager->SetCurrentCamera(this);
}

bool Camera::TargetsBackBuffer() const
{
    // All three have to be empty: a camera given surfaces but no texture, or a depth surface
    // alone, does not draw to the back buffer.
    return m_TargetTexture.IsNull() && m_TargetColorBuffers[0] == nullptr && m_TargetDepthBuffer == nullptr;
}

RenderSurfaceBase* Camera::GetTargetColorBuffer(int index) const
{
    if (index < 0 || index >= 8)
        return nullptr;
    if (index == 0 && TargetsBackBuffer())
        return IsGfxDevice() ? GetGfxDevice().GetBackBufferColorSurface() : nullptr;
    // A render texture rebuilds its surfaces when it is released and made
    // again: its own are read now, not the ones it had when it was set.
    if (index == 0 && TargetIsItsTexturesSurfaces())
        return GetTargetTexture()->GetColorSurface();
    return m_TargetColorBuffers[index];
}

RenderSurfaceBase* Camera::GetTargetDepthBuffer() const
{
    if (TargetsBackBuffer())
        return IsGfxDevice() ? GetGfxDevice().GetBackBufferDepthSurface() : nullptr;
    if (TargetIsItsTexturesSurfaces())
        return GetTargetTexture()->GetDepthSurface();
    return m_TargetDepthBuffer;
}

bool Camera::TargetIsItsTexturesSurfaces() const
{
    // The last test matters when the reference is still set but its texture can no longer be
    // found: both surface getters use the pointer without checking it again. Several colour
    // buffers, or surfaces from another texture, fail the earlier tests and are served from the
    // stored pointers.
    return !m_TargetTexture.IsNull() && m_TargetBuffersOriginatedFrom == m_TargetTexture &&
           m_TargetColorBufferCount == 1 && GetTargetTexture() != nullptr;
}

RenderTexture* Camera::GetTargetBuffersOriginatedFrom() const
{
    return m_TargetBuffersOriginatedFrom;
}

void Camera::SetReplacementShader(Shader* shader, const char* tag)
{
    m_ReplacementShader = PPtr<Shader>(shader);
    // The -1 marks a replacement without a tag, so a null or empty tag never reaches the lookup.
    m_ReplacementTagID = tag == nullptr || tag[0] == '\0' ? -1 : Vendra::GetShaderTagID(tag);
}

Shader* Camera::GetReplacementShader() const
{
    return m_ReplacementShader;
}

bool Camera::GetStereoEnabled() const
{
    // A camera that draws into a texture is never stereo, whatever the screen reports.
    if (GetTargetTexture() != nullptr)
        return false;
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr && screen->IsStereoscopic();
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCameraMatrix = matrix;
    // Clearing the flag keeps later transform changes from overwriting the matrix. The clip matrix
    // must be marked by hand, because GetWorldToClipMatrix checks the view's own dirty flag only
    // while the view is implicit.
    m_ImplicitWorldToCameraMatrix = false;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ImplicitProjectionMatrix = false;
    m_DirtyWorldToClipMatrix = true;
    // With these two elements at zero, clip depth does not vary with x or y, and the matrix can
    // serve the skybox as well. A skewed matrix, such as one with a tilted near plane, leaves the
    // skybox projection as it was.
    if (matrix.Get(2, 0) == 0.0f && matrix.Get(2, 1) == 0.0f)
    {
        m_ImplicitSkyboxProjection = false;
        m_SkyboxProjectionMatrix = matrix;
    }
}

void Camera::ResetWorldToCameraMatrix()
{
    // The cache still holds the matrix set by hand, so it has to be marked dirty along with the
    // switch back to implicit.
    m_ImplicitWorldToCameraMatrix = true;
    m_DirtyWorldToCameraMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjectionMatrix = true;
    // SetProjectionMatrix may have made the skybox projection explicit too, so both return to the
    // camera's fields together.
    m_ImplicitSkyboxProjection = true;
    MarkProjectionDirty();
}

// --- Matrices ---

Vector3f Camera::GetPosition() const
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponentTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    // The result is a reference to a cache that a const getter may rewrite, so copy it if it must
    // outlive a change to the camera.
    if (m_ImplicitWorldToCameraMatrix && m_DirtyWorldToCameraMatrix)
    {
        GameObject* gameObject = GetGameObjectPtr();
        Transform* transform = gameObject != nullptr ? gameObject->QueryComponentTransform() : nullptr;
        Matrix4x4f flip;
        // Camera space looks down negative z while the transform's forward is positive z: a point
        // 5 units ahead becomes z = -5. The transform's scale is left out, so a scaled object does
        // not stretch the view.
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        m_WorldToCameraMatrix =
            transform != nullptr ? Multiply(flip, transform->GetWorldToLocalMatrixNoScale()) : flip;
        m_DirtyWorldToCameraMatrix = false;
    }
    return m_WorldToCameraMatrix;
}

Matrix4x4f Camera::GetImplicitProjectionMatrix(float nearPlane, float farPlane) const
{
    Matrix4x4f m;
    // The orthographic size is half the height of the view. Size 5 with aspect 2 spans -10 to 10
    // across and -5 to 5 upwards.
    if (m_Orthographic)
        m.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize,
                   m_OrthographicSize, nearPlane, farPlane);
    else
        m.SetPerspective(m_FieldOfView, m_Aspect, nearPlane, farPlane);
    return m;
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    if (m_ImplicitProjectionMatrix && m_DirtyProjectionMatrix)
    {
        m_ProjectionMatrix = GetImplicitProjectionMatrix(m_NearClip, m_FarClip);
        m_DirtyProjectionMatrix = false;
    }
    return m_ProjectionMatrix;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    // The view and projection flags count only while their matrix is implicit. Their getters clear
    // them only in that case, so without the extra test a stale flag beside a matrix set by hand
    // would force a new product on every call.
    if (m_DirtyWorldToClipMatrix || (m_ImplicitWorldToCameraMatrix && m_DirtyWorldToCameraMatrix) ||
        (m_ImplicitProjectionMatrix && m_DirtyProjectionMatrix))
    {
        m_WorldToClipMatrix = Multiply(GetProjectionMatrix(), GetWorldToCameraMatrix());
        m_DirtyWorldToClipMatrix = false;
    }
    return m_WorldToClipMatrix;
}

Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    // The inverse is computed on each call and not cached, which is why the ray and far-plane
    // methods below keep it in a local variable.
    return Inverse(GetWorldToCameraMatrix());
}

Matrix4x4f Camera::GetSkyboxProjectionMatrix(float nearPlane) const
{
    if (m_ImplicitSkyboxProjection)
    {
        if (m_DirtySkyboxProjectionMatrix)
        {
            m_SkyboxProjectionMatrix = GetImplicitProjectionMatrix(m_NearClip, m_FarClip);
            m_DirtySkyboxProjectionMatrix = false;
        }
        // Built from the camera's fields with the caller's near plane, so the skybox can use a
        // different near distance than the scene.
        return GetImplicitProjectionMatrix(nearPlane, m_FarClip);
    }
    const Matrix4x4f& s = m_SkyboxProjectionMatrix;
    // Recovers the edges of the view at nearPlane from the explicit matrix. With element (0, 0) =
    // 2, (0, 2) = 0 and nearPlane 0.5, left is 0.5 * -1 / 2 = -0.25 and right is 0.25. A nonzero
    // (0, 2) shifts both edges and so keeps an off-centre view.
    const float left = nearPlane * (s.Get(0, 2) - 1.0f) / s.Get(0, 0);
    const float right = nearPlane * (s.Get(0, 2) + 1.0f) / s.Get(0, 0);
    const float bottom = nearPlane * (s.Get(1, 2) - 1.0f) / s.Get(1, 1);
    const float top = nearPlane * (s.Get(1, 2) + 1.0f) / s.Get(1, 1);
    Matrix4x4f m;
    m.SetPerspective(left, right, top, bottom, nearPlane, m_FarClip);
    return m;
}

float Camera::GetProjectionNear() const
{
    if (m_ImplicitProjectionMatrix)
        return m_NearClip;
    const Matrix4x4f& m = m_ProjectionMatrix;
    // Reading the distance back is limited to matrices without these elements. An off-centre or
    // skewed projection reports the camera's own near field instead.
    const bool offDiagonal = m.Get(0, 1) != 0.0f || m.Get(0, 2) != 0.0f || m.Get(1, 0) != 0.0f ||
                             m.Get(1, 2) != 0.0f || m.Get(2, 0) != 0.0f || m.Get(2, 1) != 0.0f;
    if (offDiagonal)
        return m_NearClip;
    // The near plane in camera space is the sum of rows 2 and 3. For a perspective matrix with
    // near 1 and far 3, row 2 is (0, 0, -2, -3) and row 3 is (0, 0, -1, 0), so n.z is -3 and the
    // result is 3 / 3 = 1. A zero-length normal falls back to the field.
    const Vector3f n(m.Get(2, 0) + m.Get(3, 0), m.Get(2, 1) + m.Get(3, 1), m.Get(2, 2) + m.Get(3, 2));
    const float length = Magnitude(n);
    return length > 0.0f ? -(m.Get(2, 3) + m.Get(3, 3)) / length : m_NearClip;
}

float Camera::GetProjectionFar() const
{
    if (m_ImplicitProjectionMatrix)
        return m_FarClip;
    const Matrix4x4f& m = m_ProjectionMatrix;
    const bool offDiagonal = m.Get(0, 1) != 0.0f || m.Get(0, 2) != 0.0f || m.Get(1, 0) != 0.0f ||
                             m.Get(1, 2) != 0.0f || m.Get(2, 0) != 0.0f || m.Get(2, 1) != 0.0f;
    if (offDiagonal)
        return m_FarClip;
    // The far plane is row 3 minus row 2. In the example from GetProjectionNear, f.z is -1 + 2 = 1
    // and the result is (0 + 3) / 1 = 3.
    const Vector3f f(m.Get(3, 0) - m.Get(2, 0), m.Get(3, 1) - m.Get(2, 1), m.Get(3, 2) - m.Get(2, 2));
    const float length = Magnitude(f);
    return length > 0.0f ? (m.Get(3, 3) - m.Get(2, 3)) / length : m_FarClip;
}

// --- Rectangles and decisions ---

Rectf Camera::GetCameraRect(bool zeroOrigin) const
{
    // The size comes from the target texture first, then from the first colour surface, then from
    // the window. Only the window can have an origin other than zero, so zeroOrigin matters in
    // that case alone.
    Rectf target;
    if (RenderTexture* texture = GetTargetTexture())
    {
        target = Rectf(0.0f, 0.0f, static_cast<float>(texture->GetDataWidth()),
                       static_cast<float>(texture->GetDataHeight()));
    }
    else if (const RenderSurfaceBase* surface = TargetsBackBuffer() ? nullptr : m_TargetColorBuffers[0])
    {
        target = Rectf(0.0f, 0.0f, static_cast<float>(surface->width), static_cast<float>(surface->height));
    }
    // A secondary display's own rendering size would come next; the shell
    // here gives no display but the main screen a device, whose size is the
    // window's.
    else if (const RenderManager* manager = GetRenderManagerPtr())
    {
        target = manager->GetWindowRect();
        if (zeroOrigin)
            target.x = target.y = 0.0f;
    }
    const Rectf& v = m_NormalizedViewPortRect;
    Rectf rect(target.x + v.x * target.width, target.y + v.y * target.height, v.width * target.width,
               v.height * target.height);
    // Cuts off what lies outside the target: a viewport with x 0.5 and width 1 on a target 800
    // wide starts at 400 and keeps 400 of its 800 pixels.
    rect.Clamp(target);
    return rect;
}

RectInt Camera::GetScreenViewportRectInt() const
{
    // The point conversions below share this rectangle, so their screen points count from the
    // target's corner and not from the window's place on the display.
    return RectfToRectInt(GetCameraRect(true));
}

bool Camera::IsValidToRender() const
{
    const Rectf& v = m_NormalizedViewPortRect;
    if (v.width <= 0.00001f || v.height <= 0.00001f)
        return false;
    // A viewport partly outside the target is still valid, since GetCameraRect clamps it. Only one
    // entirely outside is refused.
    if (v.x >= 1.0f || v.x + v.width <= 0.0f || v.y >= 1.0f || v.y + v.height <= 0.0f)
        return false;
    if (m_NearClip >= m_FarClip)
        return false;
    // Only the magnitude of the orthographic size or field of view is tested, so negative values
    // pass. The near plane has to be positive for perspective alone.
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 0.000001f;
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 0.000001f;
}

bool Camera::ProjectionIsSkewed() const
{
    const Matrix4x4f& projection = GetProjectionMatrix();
    return projection.Get(2, 0) != 0.0f || projection.Get(2, 1) != 0.0f;
}

int Camera::CalculateRenderingPath() const
{
    // The player setting is resolved first, so it goes through the same capability tests as a path
    // chosen on the camera.
    int path = m_RenderingPath == kRenderPathUsePlayerSettings ? GetCameraRenderingPathSetting() : m_RenderingPath;
    if (path == kRenderPathPrePass || path == kRenderPathDeferred)
    {
        const bool hasLoop = path == kRenderPathPrePass ? gGraphicsCaps.hasPrePassRenderLoop
                                                        : gGraphicsCaps.hasDeferredShading;
        // Any one of these conditions sends the camera to forward rendering. A deferred camera
        // switched to orthographic, for example, draws forward although m_RenderingPath still says
        // deferred.
        if (!hasLoop || m_Orthographic || !gGraphicsCaps.hasRenderToTexture || ProjectionIsSkewed())
            path = kRenderPathForward;
    }
    return path;
}

bool Camera::CalculateUsingHDR() const
{
    if (!m_HDR || !gGraphicsCaps.supportsRenderTextureFormat[kDefaultHDRRenderTextureFormat])
        return false;
    // Uses the path after any fallback, not the stored one: a deferred camera that has to draw
    // forward is judged by the forward rules.
    const int path = CalculateRenderingPath();
    if (path == kRenderPathDeferred && !gGraphicsCaps.hasRenderTargetArrayMixedBPP)
        return false;
    // Antialiasing rules HDR out except on the two deferred paths. A setting of 4 gives false in
    // forward, but true in deferred when mixed bit depths are supported.
    return GetCameraQualityAntiAliasing() == 0 || path == kRenderPathPrePass || path == kRenderPathDeferred;
}

void Camera::DisplayHDRWarnings() const
{
    // Repeats the conditions of CalculateUsingHDR to give the reason, so a new condition there
    // needs a message here. More than one warning may appear. m_HDR is not tested, which leaves
    // that check to the caller.
    const int path = CalculateRenderingPath();
    if (GetCameraQualityAntiAliasing() > 0 && path == kRenderPathForward)
        WarningStringObject("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This camera "
                            "will render without HDR buffers. Disable Antialiasing in the Quality settings if you "
                            "want to use HDR.",
                            GetInstanceID());
    if (!gGraphicsCaps.supportsRenderTextureFormat[kDefaultHDRRenderTextureFormat])
        WarningStringObject(
            "HDR RenderTexture format is not supported on this platform. This camera will render without HDR buffers.",
            GetInstanceID());
    if (path == kRenderPathDeferred && !gGraphicsCaps.hasRenderTargetArrayMixedBPP)
        WarningStringObject("HDR in combination with Deferred Shading Rendering Path requires mixed bit depth MRTs, "
                            "which are not available on this platform. This camera will render without HDR buffers.",
                            GetInstanceID());
}

// --- Conversions ---

Vector3f Camera::WorldToScreenPoint(const Vector3f& p, bool* ok) const
{
    Vector3f out;
    const bool projected =
        CameraProject(p, GetCameraToWorldMatrix(), GetWorldToClipMatrix(), GetScreenViewportRectInt(), out);
    // A point is returned even when the projection fails, so a caller that must tell the two apart
    // has to pass ok.
    if (ok != nullptr)
        *ok = projected;
    return out;
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& p) const
{
    Vector3f out;
    // The z of p is a distance in front of the camera in world units, not a depth buffer value.
    // ScreenPointToRay and CalculateFarPlaneWorldSpaceLength pass clip distances in the same
    // place.
    CameraUnProject(p, GetCameraToWorldMatrix(), Inverse(GetWorldToClipMatrix()), GetScreenViewportRectInt(), out);
    return out;
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& p) const
{
    const RectInt rect = GetScreenViewportRectInt();
    const float w = static_cast<float>(rect.width), h = static_cast<float>(rect.height);
    // With a rectangle at x 400 and 400 wide, screen x 500 gives 0.25. A side of zero length gives
    // 0 instead of a division by zero, and z passes through unchanged.
    return Vector3f(w != 0.0f ? (p.x - static_cast<float>(rect.x)) / w : 0.0f,
                    h != 0.0f ? (p.y - static_cast<float>(rect.y)) / h : 0.0f, p.z);
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& p) const
{
    return ScreenToViewportPoint(WorldToScreenPoint(p));
}

Vector3f Camera::ViewportToScreenPoint(const Vector3f& p) const
{
    const RectInt rect = GetScreenViewportRectInt();
    // Undoes ScreenToViewportPoint: 0.25 goes back to 400 + 0.25 * 400 = 500. Keeping z lets
    // ViewportToWorldPoint hand its distance on to the unprojection.
    return Vector3f(static_cast<float>(rect.x) + p.x * static_cast<float>(rect.width),
                    static_cast<float>(rect.y) + p.y * static_cast<float>(rect.height), p.z);
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& p) const
{
    return ScreenToWorldPoint(ViewportToScreenPoint(p));
}

Vector3f Camera::ViewportToCameraPoint(const Vector3f& p) const
{
    const Matrix4x4f inverseProjection = Inverse(GetProjectionMatrix());
    // The clip depth of the distance p.z in front of the camera.
    const Vector4f atDepth = MultiplyVector4(GetProjectionMatrix(), Vector4f(0.0f, 0.0f, -p.z, 1.0f));
    // For a perspective matrix with near 1 and far 3, a distance of 2 gives z = -2 * -2 - 3 = 1
    // and w = 2, so the depth is 0.5. A w close to zero would make the division meaningless, and 0
    // is used instead.
    const float depth = std::fabs(atDepth.w) > 0.0000001f ? atDepth.z / atDepth.w : 0.0f;
    // Viewport units of 0 to 1 become clip units of -1 to 1, with 0.5 landing on 0. The z returned
    // below is the positive distance p.z, not the negative z of camera space.
    const Vector4f v = MultiplyVector4(inverseProjection, Vector4f(2.0f * p.x - 1.0f, 2.0f * p.y - 1.0f, depth, 1.0f));
    if (std::fabs(v.w) <= 0.0000001f)
        return Vector3f(0.0f, 0.0f, p.z);
    return Vector3f(v.x / v.w, v.y / v.w, p.z);
}

Ray Camera::ScreenPointToRay(const Vector2f& p) const
{
    const RectInt viewport = GetScreenViewportRectInt();
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Matrix4x4f clipToWorld = Inverse(GetWorldToClipMatrix());
    // Returned when an unprojection fails: it starts at the camera and points along world z,
    // whichever way the camera faces, so callers cannot recognise a failure from the result.
    const Ray failed(GetPosition(), Vector3f(0.0f, 0.0f, 1.0f));
    Vector3f origin;
    if (!CameraUnProject(Vector3f(p.x, p.y, m_NearClip), cameraToWorld, clipToWorld, viewport, origin))
        return failed;
    // Orthographic rays are parallel and differ only in origin. The camera's z axis points
    // backwards in world space, hence the minus sign.
    if (m_Orthographic)
        return Ray(origin, -Normalize(cameraToWorld.GetAxisZ()));
    Vector3f second;
    // The second point only supplies a direction, so it lies 1000 units beyond the near plane and
    // does not depend on the far plane.
    if (!CameraUnProject(Vector3f(p.x, p.y, m_NearClip + 1000.0f), cameraToWorld, clipToWorld, viewport, second))
        return failed;
    return Ray(origin, Normalize(second - origin));
}

Ray Camera::ViewportPointToRay(const Vector2f& p) const
{
    // The zero z has no effect, because ScreenPointToRay reads only x and y and starts the ray on
    // the near plane.
    const Vector3f screen = ViewportToScreenPoint(Vector3f(p.x, p.y, 0.0f));
    return ScreenPointToRay(Vector2f(screen.x, screen.y));
}

float Camera::CalculateFarPlaneWorldSpaceLength() const
{
    const RectInt rect = GetScreenViewportRectInt();
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Matrix4x4f clipToWorld = Inverse(GetWorldToClipMatrix());
    Vector3f left, right;
    // Unprojects two corners that share the same y at the far distance, so the result is the width
    // of the far plane. An orthographic camera of size 5 and aspect 2 gives 20, whatever its far
    // distance.
    CameraUnProject(Vector3f(static_cast<float>(rect.x), static_cast<float>(rect.y), m_FarClip), cameraToWorld,
                    clipToWorld, rect, left);
    CameraUnProject(Vector3f(static_cast<float>(rect.x + rect.width), static_cast<float>(rect.y), m_FarClip),
                    cameraToWorld, clipToWorld, rect, right);
    return Magnitude(right - left);
}
