/*
 * Gives the shader system's grab passes a table of functions through which they measure, borrow,
 * fill, publish and return a copy of what has been drawn. Nothing is cached here: the current
 * camera and the texture pool are looked up again on each call that needs them, so sizing,
 * borrowing and copying depend on a camera being current. Textures cross the table as untyped
 * pointers and are cast back to render textures on the way in.
 */
#include "Runtime/Camera/CameraGrabPass.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"

namespace
{
// Pool requests of a grab: 24-bit depth, the device's default colour format
// (or its HDR one), no flags, default read-write, no anti-aliasing.
constexpr int kGrabDepthFormat = 2;
constexpr int kGrabColorFormat = 7;
constexpr int kGrabHDRColorFormat = 9;

Camera* GrabCamera()
{
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
}

// An active render texture decides the size, even if the camera covers only part of it. Otherwise
// the camera's rectangle is rounded to the nearest pixel, so a width of 63.6 gives 64. On false,
// width and height are left untouched.
bool GrabSize(int& width, int& height)
{
    Camera* camera = GrabCamera();
    if (camera == nullptr)
        return false;
    if (RenderTexture* active = RenderTexture::GetActive())
    {
        width = active->GetDataWidth();
        height = active->GetDataHeight();
        return true;
    }
    const Rectf rect = camera->GetCameraRect(true);
    width = int(rect.width + 0.5f);
    height = int(rect.height + 0.5f);
    return true;
}

// The texture is on loan from the pool and goes back through ReleaseGrabTexture. Null means no
// camera, no pool or no buffer.
void* GrabTempTexture(int width, int height)
{
    Camera* camera = GrabCamera();
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (camera == nullptr || pool == nullptr)
        return nullptr;
    // Follows the HDR state of the render under way, not the camera's HDR setting.
    const int colorFormat = camera->GetUsingHDR() ? kGrabHDRColorFormat : kGrabColorFormat;
    RenderTexture* texture = pool->GetTempBuffer(width, height, kGrabDepthFormat, colorFormat, 0, 0, 1);
    if (texture != nullptr)
        texture->SetName("GrabPass Temp");
    return texture;
}

void ReleaseGrabTexture(void* texture)
{
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
        pool->ReleaseTempBuffer(static_cast<RenderTexture*>(texture));
}

// The target must be a texture from GrabTempTexture and not null, as only the camera is checked.
// Without a camera the target keeps its old contents.
void GrabInto(void* target)
{
    Camera* camera = GrabCamera();
    if (camera == nullptr)
        return;
    RenderTexture* texture = static_cast<RenderTexture*>(target);
    const RectInt rect = RectfToRectInt(camera->GetRenderRectangle());
    texture->GrabPixels(rect.x, rect.y, rect.width, rect.height);
    texture->CorrectVerticalTexelSize(false);
}

void PublishGrabTexture(Vendra::FastPropertyName name, void* target)
{
    RenderTexture* texture = static_cast<RenderTexture*>(target);
    // Set at each publish, so sampling does not depend on the filter mode the pooled texture came
    // with.
    texture->SetFilterMode(kTexFilterBilinear);
    Vendra::GetSharedPassContext().properties->SetTexture(name, texture);
}
}  // namespace

void InstallCameraGrabPassServices()
{
    Vendra::GrabPassServices services;
    services.getGrabSize = &GrabSize;
    services.getTempTexture = &GrabTempTexture;
    services.releaseTempTexture = &ReleaseGrabTexture;
    services.grabInto = &GrabInto;
    services.setGlobalTexture = &PublishGrabTexture;
    Vendra::SetGrabPassServices(services);
    // The pool's clean-up destroys lent textures too: the grabs forget theirs.
    RenderBufferManager::SetClearedAllListener(&Vendra::Pass::DidClearAllTempRenderTextures);
}

void RemoveCameraGrabPassServices()
{
    // The passes drop their textures before the table is emptied, so none holds a pooled texture
    // once the link is gone.
    Vendra::Pass::DidClearAllTempRenderTextures();
    Vendra::SetGrabPassServices(Vendra::GrabPassServices());
    RenderBufferManager::SetClearedAllListener(nullptr);
}
