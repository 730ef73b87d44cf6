#include "Runtime/Camera/RenderLoops/ImageFilters.h"

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/GraphicsHelper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Kept for the life of the process once made.
PPtr<Ludra::Material> gBlitCopyMaterial;

// A usage mode whose picture fills only part of the device texture.
constexpr int kTexUsageAlwaysPadded = 6;
}  // namespace

Ludra::Material* ImageFilters::GetBlitCopyMaterial()
{
    if (Ludra::Material* existing = gBlitCopyMaterial; existing != nullptr)
        return existing;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/BlitCopy") : nullptr;
    if (shader == nullptr)
    {
        ErrorString("Unable to use Blit. Shader is not yet initialized!");
        return nullptr;
    }
    Ludra::Material* made = Ludra::Material::CreateMaterial(*shader, ::Object::kHideFlagsHideAndDontSave);
    gBlitCopyMaterial = made;
    return made;
}

void ImageFilters::SetCurrentRenderTarget(RenderTexture* texture, uint32_t setActiveFlags, int cubeFace)
{
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle color = device.GetBackBufferColorSurface();
    RenderSurfaceHandle depth = device.GetBackBufferDepthSurface();
    if (texture != nullptr)
    {
        if (!texture->IsCreated())
            texture->Create();
        color = texture->GetColorSurface();
        depth = texture->GetDepthSurface();
    }
    RenderTexture::SetActive(1, &color, depth, texture, 0, cubeFace, setActiveFlags);
    RenderTexture::FindAndSetSRGBWrite(texture);
}

void ImageFilters::Blit(Texture* source, RenderTexture* destination, Ludra::Material* material, int pass,
                        bool setRenderTarget, int cubeFace)
{
    if (material == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const RenderTexture* active = RenderTexture::GetActive();
    const bool multisampled = active != nullptr && active->GetAntiAliasing() > 1;
    if (setRenderTarget || multisampled)
        SetCurrentRenderTarget(destination, multisampled ? 2u : 0u, cubeFace);

    static const Vendra::FastPropertyName mainTex("_MainTex");
    bool setMainTex = false;
    bool invertY = false;
    float u = 1.0f, v = 1.0f;
    if (source != nullptr)
    {
        if (material->HasProperty(mainTex))
        {
            material->SetTexture(mainTex, source);
            setMainTex = true;
        }
        invertY = source->GetTexelSizeY() < 0.0f;
        if (source->GetUsageMode() == kTexUsageAlwaysPadded && source->GetGLWidth() > 0 && source->GetGLHeight() > 0)
        {
            u = float(source->GetDataWidth()) / float(source->GetGLWidth());
            v = float(source->GetDataHeight()) / float(source->GetGLHeight());
        }
    }
    {
        DeviceMVPMatricesState matrices(device);
        LoadFullScreenOrthoMatrix(-1.0f, 100.0f, false, device);
        const int passCount = material->GetPassCount();
        if (pass >= passCount || pass < -1)
        {
            ErrorString(Format("Invalid pass number (%d) for Graphics.Blit. Material=%s, npasses=%d", pass,
                               material->GetName(), passCount)
                            .c_str());
        }
        else
        {
            Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
            const int first = pass == -1 ? 0 : pass;
            const int end = pass == -1 ? passCount : pass + 1;
            for (int p = first; p < end; ++p)
            {
                Shader* shader = material->GetShader();
                const int sub = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
                if (const ChannelAssigns* channels = material->SetPass(p, context, sub))
                    GraphicsHelper::DrawQuad(device, channels, invertY, u, v);
            }
        }
    }
    if (setMainTex)
        material->SetTexture(mainTex, nullptr);
}

void ImageFilters::Blit(Texture* source, RenderTexture* destination)
{
    if (source == nullptr && destination != nullptr)
    {
        Rectf rect(0.0f, 0.0f, float(destination->GetGLWidth()), float(destination->GetGLHeight()));
        if (const Camera* camera = GetRenderManager().GetCurrentCameraPtr())
            rect = camera->GetRenderRectangle();
        const RectInt pixels = RectfToRectInt(rect);
        destination->GrabPixels(pixels.x, pixels.y, pixels.width, pixels.height);
        return;
    }
    if (Ludra::Material* copy = GetBlitCopyMaterial())
        Blit(source, destination, copy, -1, true, -1);
}
