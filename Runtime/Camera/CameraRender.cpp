// The camera's frame: culling the scene for it, rendering it (target,
// matrices, shader globals, clears, depth textures, the render loop, what is
// drawn after it), rendering on demand and into cubemaps.
#include <cmath>
#include <type_traits>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullingParameters.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/ReplacementRenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Culling/Scene.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/GraphicsCaps/GraphicsCaps.h"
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

static_assert(std::is_same_v<CameraCustomCullFunction, CustomCullFunction>);

namespace
{
CameraScriptCallbacks gCameraScriptCallbacks;

const char* const kRecursiveCull = "Recursive culling with the same camera is not possible.";
const char* const kRenderingAlready =
    "Attempting to render from a camera that is currently rendering. Create a copy of the camera "
    "(Camera.CopyFrom) if you wish to do this.";

void SetCameraBuiltinVector(GfxDevice& device, const char* name, const Vector4f& value)
{
    const int index = FindBuiltinVectorParam(name);
    if (index >= 0)
        device.GetBuiltinParamValues().SetVectorParam(index, value);
}

int FindCameraBuiltinMatrix(const char* name)
{
    for (int i = 0; i < kShaderMatCount; ++i)
    {
        const char* candidate = GetBuiltinMatrixParamName(i);
        if (candidate != nullptr && std::string(candidate) == name)
            return i;
    }
    return -1;
}

void SetCameraBuiltinMatrix(GfxDevice& device, const char* name, const Matrix4x4f& value)
{
    const int index = FindCameraBuiltinMatrix(name);
    if (index >= 0)
        device.GetBuiltinParamValues().SetMatrixParam(index, value);
}

Matrix4x4f CameraRenderInverse(const Matrix4x4f& m)
{
    Matrix4x4f inverse;
    if (!InvertMatrix4x4_Full(m.GetPtr(), inverse.GetPtr()))
        inverse.SetIdentity();
    return inverse;
}

Matrix4x4f CameraRenderScale(float x, float y, float z)
{
    Matrix4x4f m = Matrix4x4f::identity;
    m.Get(0, 0) = x;
    m.Get(1, 1) = y;
    m.Get(2, 2) = z;
    return m;
}

}  // namespace

void SetCameraScriptCallbacks(const CameraScriptCallbacks& callbacks)
{
    gCameraScriptCallbacks = callbacks;
}

void Camera::CleanupDepthTextures()
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    for (RenderTexture** texture : {&m_DepthTexture, &m_DepthNormalsTexture})
    {
        if (*texture != nullptr && pool != nullptr)
            pool->ReleaseTempBuffer(*texture);
        *texture = nullptr;
    }
}

void Camera::SetupRender(Vendra::ShaderPassContext& passContext, int flags)
{
    GfxDevice& device = GetGfxDevice();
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

    // No image filters exist, so nothing is prepared and no filter target is
    // chosen: the camera draws into its own target.
    m_CurrentTargetTexture = GetTargetTexture();
    RenderManager& manager = GetRenderManager();
    manager.SetCurrentViewPort(RectfToRectInt(GetCameraRect(false)));

    if ((flags & kRenderSetTarget) != 0)
    {
        // Secondary displays have no device of their own here.
        RenderTexture* target = EnsureRenderTextureIsCreated(m_CurrentTargetTexture);
        RenderTexture::SetActive(target);
        if (m_TargetDisplay == 0)
        {
            RectInt viewport = RectfToRectInt(target == nullptr ? GetCameraRect(false) : GetRenderRectangle());
            FlipScreenRectIfNeeded(device, viewport);
            device.SetViewport(viewport);
        }
    }
    device.SetProjectionMatrix(GetProjectionMatrix());
    device.SetViewMatrix(GetWorldToCameraMatrix());
    SetCameraShaderProps();
}

void Camera::SetCameraShaderProps()
{
    GfxDevice& device = GetGfxDevice();
    Vendra::UpdateGlobalShaderProperties(-1.0f);
    const Vector3f position = GetPosition();
    SetCameraBuiltinVector(device, "_WorldSpaceCameraPos", Vector4f(position.x, position.y, position.z, 0.0f));

    Matrix4x4f worldToCamera = CameraRenderScale(1.0f, 1.0f, -1.0f);
    worldToCamera *= GetWorldToCameraMatrix();
    SetCameraBuiltinMatrix(device, "_WorldToCamera", worldToCamera);
    SetCameraBuiltinMatrix(device, "_CameraToWorld", CameraRenderInverse(worldToCamera));
    Matrix4x4f reflection = worldToCamera;
    reflection *= CameraRenderScale(1.0f, -1.0f, 1.0f);
    static const Vendra::FastPropertyName reflectionName("_Reflection");
    Vendra::GetSharedPassContext().properties->SetMatrix(reflectionName, reflection);
    SetClippingPlaneShaderProps(device);

    const float nearPlane = GetProjectionNear();
    const float farPlane = GetProjectionFar();
    const float inverseNear = nearPlane == 0.0f ? 1.0f : 1.0f / nearPlane;
    const float inverseFar = farPlane == 0.0f ? 1.0f : 1.0f / farPlane;
    const float flip = device.GetInvertProjectionMatrix() ? -1.0f : 1.0f;
    SetCameraBuiltinVector(device, "_ProjectionParams", Vector4f(flip, nearPlane, farPlane, inverseFar));

    const Rectf rect = GetCameraRect(true);
    SetCameraBuiltinVector(device, "_ScreenParams",
                     Vector4f(rect.width, rect.height, 1.0f + 1.0f / rect.width, 1.0f + 1.0f / rect.height));
    const float farOverNear = farPlane * inverseNear;
    SetCameraBuiltinVector(device, "_ZBufferParams",
                     Vector4f(1.0f - farOverNear, farOverNear, (1.0f - farOverNear) * inverseFar,
                              farOverNear * inverseFar));
    const Matrix4x4f& projection = GetProjectionMatrix();
    const bool orthographicProjection = projection.Get(3, 0) == 0.0f && projection.Get(3, 1) == 0.0f &&
                                        projection.Get(3, 2) == 0.0f && projection.Get(3, 3) == 1.0f;
    SetCameraBuiltinVector(device, "ludra_OrthoParams",
                     Vector4f(m_OrthographicSize * m_Aspect, m_OrthographicSize, 0.0f,
                              orthographicProjection ? 1.0f : 0.0f));
    SetCameraBuiltinMatrix(device, "ludra_CameraProjection", projection);
    SetCameraBuiltinMatrix(device, "ludra_CameraInvProjection", CameraRenderInverse(projection));
}

// --- Clearing ---

Rectf Camera::GetRenderRectangle() const
{
    if (m_CurrentTargetTexture != nullptr && m_CurrentTargetTexture != GetTargetTexture())
        return Rectf(0.0f, 0.0f, float(m_CurrentTargetTexture->GetDataWidth()),
                     float(m_CurrentTargetTexture->GetDataHeight()));
    return GetCameraRect(false);
}

ColorRGBAf Camera::GetClearColor() const
{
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
    RenderSkybox();
}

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
    device.SetScissorRect(pixels);
    device.Clear(flags, GetClearColor(), 1.0f, 0);
    device.DisableScissor();
}

Ludra::Material* Camera::GetSkyboxMaterial() const
{
    // No skybox component exists yet to override the scene's material.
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
    // The skybox's own drawing joins here.
}

// --- Render-texture decisions ---

bool Camera::CalculateNeedsToRenderIntoRT() const
{
    const int path = CalculateRenderingPath();
    if (path == kRenderPathPrePass || path == kRenderPathDeferred)
        return true;
    if (gGraphicsCaps.hasMultiSample && GetCameraQualityAntiAliasing() > 1)
        return false;
    // No image filters exist that would need the picture in a texture.
    return false;
}

int Camera::CalculateAntiAliasingForRT() const
{
    RenderTexture* target = GetTargetTexture();
    if (target == nullptr)
        return 1;
    const int path = CalculateRenderingPath();
    if (gGraphicsCaps.hasMultiSample && path != kRenderPathPrePass && path != kRenderPathDeferred)
        return target->GetAntiAliasing();
    return 1;
}

bool Camera::GetUsesScreenForCompositing(bool needsRT) const
{
    // Cameras draw into no explicit colour surfaces here, so never on the
    // screen's surface for compositing.
    (void)needsRT;
    return false;
}

// --- On demand ---

void Camera::StoreRenderState(CameraRenderOldState& state) const
{
    GfxDevice& device = GetGfxDevice();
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
    if (previous != nullptr)
        previous->SetupRender(passContext, 0);
    RenderTexture::SetActive(state.activeRenderTexture);
    device.SetSRGBWrite(state.sRGBWrite);
    device.SetViewport(state.viewport);
    device.SetProjectionMatrix(state.projectionMatrix);
    device.SetViewMatrix(state.viewMatrix);
    device.SetWorldMatrix(state.worldMatrix);
    SetClippingPlaneShaderProps(device);
}

