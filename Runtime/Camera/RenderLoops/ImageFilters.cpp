/*
 * Carries a camera's picture through its list of filters and on to a destination, where a null
 * texture stands for the back buffer. A frame calls Prepare first, to take the pooled targets,
 * then DoRender for the opaque list and again for the final list, which reads what the opaque pass
 * left and ends by giving the targets up. DoRender records the running chain in gChain, and the
 * surface lookup behind SetCurrentRenderTarget reads it there, so a blit made from a filter's
 * callback gets the scene's depth without being told of the chain. The blits are static and also
 * work with no chain running.
 */
#include "Runtime/Camera/RenderLoops/ImageFilters.h"

#include <algorithm>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TextureSizing.h"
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

// The chain that is running, saved and restored around each chain, so that a
// chain started inside a filter's callback leaves the outer one as it was.
struct ImageFilterChainState
{
    // True just while a filter's callback and the set-up for it run; the depth sharing in
    // GetDestRenderTargetSurfaces depends on it.
    bool insideChain = false;
    // The texture the first filter reads. It stays the same while DoRender's local source moves on
    // from filter to filter.
    RenderTexture* source = nullptr;
    RenderTexture* destination = nullptr;
};
// At file level because the static SetCurrentRenderTarget, called from within callbacks, has no
// ImageFilters object to ask.
ImageFilterChainState gChain;
bool gUnsupportedReported = false;

constexpr int kFilterDepthWithStencil = 2;
constexpr int kFilterReadWriteLinear = 1;
constexpr int kFilterReadWriteSRGB = 2;

bool FilterColorSpaceIsLinear()
{
    return Texture::GetActiveColorSpace() == 1;
}

// A pooled texture of the camera's viewport size for the chain.
RenderTexture* TakeFilterTarget(bool depth, bool hdr, bool sRGB, int antiAliasing)
{
    // Without a device there are no default formats to ask for, so callers have to accept null.
    if (!IsGfxDevice())
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    const int format = hdr ? device.GetDefaultHDRRTFormat() : device.GetDefaultRTFormat();
    // An sRGB target is asked for when the colour space is linear and the format is LDR; an HDR
    // target is linear in either colour space.
    const int readWrite = sRGB && !hdr ? kFilterReadWriteSRGB : kFilterReadWriteLinear;
    RenderTexture* texture = GetRenderBufferManager().GetTempBuffer(-1, -1, depth ? kFilterDepthWithStencil : 0,
                                                                    format, 0, readWrite, antiAliasing);
    if (texture != nullptr)
    {
        texture->CorrectVerticalTexelSize(true);
        texture->SetName("ImageEffects Temp");
    }
    return texture;
}

void ReturnFilterTarget(RenderTexture* texture)
{
    if (texture != nullptr)
        GetRenderBufferManager().ReleaseTempBuffer(texture);
}

// The order of a filter among its game object's: the place of its component.
int FilterOrderKey(const ImageFilter& filter)
{
    // The result is -1 when there is no component, no game object or no match, which sorts such a
    // filter ahead of those with a place.
    const GameObject* go = filter.component != nullptr ? filter.component->GetGameObjectPtr() : nullptr;
    if (go == nullptr)
        return -1;
    for (int i = 0; i < go->GetComponentCount(); ++i)
        if (go->GetComponentPtrAtIndex(i) == filter.component)
            return i;
    return -1;
}

bool SameFilter(const ImageFilter& a, const ImageFilter& b)
{
    // The opaque and transformsToLDR flags do not count, so a filter can be removed without
    // repeating the flags it was added with.
    return a.component == b.component && a.callback == b.callback;
}

bool IsBackBufferSurface(RenderSurfaceHandle surface)
{
    return surface != nullptr && surface->backBuffer;
}

// The colour and depth surfaces a target is drawn with: inside a chain, the
// chain's destination keeps the scene's depth from the chain source when the
// two are of one size.
void GetDestRenderTargetSurfaces(RenderTexture* texture, RenderSurfaceHandle& color, RenderSurfaceHandle& depth)
{
    GfxDevice& device = GetGfxDevice();
    if (texture == nullptr)
    {
        color = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
        return;
    }
    if (!texture->IsCreated())
        texture->Create();
    color = texture->GetColorSurface();
    depth = texture->GetDepthSurface();
    RenderTexture* source = gChain.source;
    // The size test is needed because a colour surface cannot be paired with a depth surface of
    // another size. A destination that fails it keeps its own depth, as do the chain's
    // temporaries.
    if (gChain.insideChain && texture == gChain.destination && source != nullptr &&
        source->GetDataWidth() == texture->GetDataWidth() && source->GetDataHeight() == texture->GetDataHeight())
    {
        if (!source->IsCreated())
            source->Create();
        depth = source->GetDepthSurface();
    }
}

void RemoveFilterFrom(std::vector<ImageFilter>& list, const ImageFilter& filter)
{
    list.erase(std::remove_if(list.begin(), list.end(), [&](const ImageFilter& f) { return SameFilter(f, filter); }),
               list.end());
}
}  // namespace

// --- The lists ---

void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    std::vector<ImageFilter>& list = filter.opaque ? m_OpaqueFilters : m_FinalFilters;
    const int key = FilterOrderKey(filter);
    size_t at = list.size();
    // Walks back from the end past larger keys. With keys 2 and 4 listed, a new 3 stops after the
    // 2 and goes between them; a new 4 does not pass the old 4, so equal keys keep the order in
    // which they were added.
    while (at > 0 && FilterOrderKey(list[at - 1]) > key)
        --at;
    list.insert(list.begin() + long(at), filter);
}

void ImageFilters::RemoveImageFilter(const ImageFilter& filter)
{
    // Both lists are searched whatever filter.opaque says, so one call also removes the same
    // component and callback from the other list.
    RemoveFilterFrom(m_OpaqueFilters, filter);
    RemoveFilterFrom(m_FinalFilters, filter);
}

// --- Targets ---

bool ImageFilters::CanUseImageFilters()
{
    return gGraphicsCaps.npotRT != kNPOTNone && gGraphicsCaps.hasRenderToTexture;
}

void ImageFilters::Prepare(bool forceIntoRT, bool hdr, int antiAliasing)
{
    // Comes before the early returns, so that a frame without filters or without support is left
    // with null targets and not with last frame's.
    ReleasePreparedTargets();
    if (!HasAnyFilters() && !forceIntoRT)
        return;
    if (!CanUseImageFilters())
    {
        if (!gUnsupportedReported)
            ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        gUnsupportedReported = true;
        return;
    }
    const bool sRGB = FilterColorSpaceIsLinear();
    bool opaqueToLDR = false;
    // One converting filter anywhere in the opaque list is enough: the picture is LDR from there
    // on, so the target after the list needs no HDR format.
    for (const ImageFilter& filter : m_OpaqueFilters)
        opaqueToLDR = opaqueToLDR || filter.transformsToLDR;
    // This is the target with depth, since the scene is drawn into it. The other is taken without
    // depth and borrows this one's when it is the chain's destination.
    m_TargetBeforeOpaque = TakeFilterTarget(true, hdr, sRGB, antiAliasing);
    m_TargetAfterOpaque = TakeFilterTarget(false, hdr && !opaqueToLDR, sRGB, antiAliasing);
}

void ImageFilters::ReleasePreparedTargets()
{
    // Must run before the textures go back, or GetTargetFinal would go on handing out a texture
    // the pool may give to someone else. A destination from outside is kept.
    if (m_TargetFinal == m_TargetAfterOpaque || m_TargetFinal == m_TargetBeforeOpaque)
        m_TargetFinal = nullptr;
    ReturnFilterTarget(m_TargetBeforeOpaque);
    ReturnFilterTarget(m_TargetAfterOpaque);
    m_TargetBeforeOpaque = nullptr;
    m_TargetAfterOpaque = nullptr;
}

RenderTexture* ImageFilters::GetTargetAfterOpaque(bool forceIntoRT, bool usingScreenToComposite) const
{
    // DoRender picks its opaque target by the same test, so change the two together; otherwise the
    // final pass would read a texture the opaque pass did not write. With opaque and final
    // filters, usingScreenToComposite alone gives the first target, but forceIntoRT overrides it
    // and gives the second.
    if (HasOpaqueFilters() && (HasFinalFilters() || forceIntoRT) && !(usingScreenToComposite && !forceIntoRT))
        return m_TargetAfterOpaque;
    return m_TargetBeforeOpaque;
}

RenderTexture* ImageFilters::SwitchTargetToLDR(RenderTexture* texture, bool sRGB)
{
    if (texture == nullptr)
        return nullptr;
    // Taken before the old texture is returned, so the pool cannot hand the same one straight
    // back.
    RenderTexture* ldr = TakeFilterTarget(false, false, sRGB, 1);
    ReturnFilterTarget(texture);
    if (m_TargetBeforeOpaque == texture)
        m_TargetBeforeOpaque = ldr;
    if (m_TargetAfterOpaque == texture)
        m_TargetAfterOpaque = ldr;
    return ldr;
}

void ImageFilters::ReleaseTargetForLDR(RenderTexture*& slot)
{
    ReturnFilterTarget(slot);
    // Slot may be a local variable, as in DoRender, so the members are compared and cleared too;
    // otherwise ReleasePreparedTargets would return the same texture a second time. Slot itself is
    // cleared last because the comparisons need its value.
    if (m_TargetBeforeOpaque == slot)
        m_TargetBeforeOpaque = nullptr;
    if (m_TargetAfterOpaque == slot)
        m_TargetAfterOpaque = nullptr;
    slot = nullptr;
}

// --- The chain ---

void ImageFilters::DoRender(RenderTexture* destination, bool forceIntoRT, bool opaquePass,
                            bool usingScreenToComposite, bool hdr)
{
    if (!CanUseImageFilters())
        return;
    GfxDevice& device = GetGfxDevice();
    // The answer for a pass that writes nothing: the picture is still in the target that was
    // active on entry. It is replaced below once a filter or the copy has run.
    m_TargetFinal = RenderTexture::GetActive();

    RenderTexture* source = nullptr;
    RenderTexture* target = destination;
    if (opaquePass)
    {
        source = m_TargetBeforeOpaque;
        if (forceIntoRT || (HasFinalFilters() && !usingScreenToComposite))
            target = m_TargetAfterOpaque;
    }
    else
        source = GetTargetAfterOpaque(forceIntoRT, usingScreenToComposite);
    RenderTexture* const chainDestination = target;

    // There is no return between here and the restore at the end; one added in between would leave
    // gChain describing a finished chain.
    const ImageFilterChainState saved = gChain;
    gChain.insideChain = false;
    gChain.source = source;
    gChain.destination = chainDestination;

    // A copy: a callback that adds or removes filters changes the lists, not this walk.
    const std::vector<ImageFilter> filters = opaquePass ? m_OpaqueFilters : m_FinalFilters;
    const bool sRGB = FilterColorSpaceIsLinear();
    bool currentHDR = hdr;
    RenderTexture* spare = nullptr;
    for (size_t i = 0; i < filters.size(); ++i)
    {
        const ImageFilter& filter = filters[i];
        RenderTexture* writeTo = chainDestination;
        // The last filter writes straight to the destination, so a single filter needs no
        // temporary. With three filters and no LDR change the picture goes from the scene's target
        // to a temporary, back into the scene's target, and then to the destination.
        if (i + 1 < filters.size())
        {
            // The spare would be written next but is still HDR, so it is swapped for an LDR one.
            // If the first filter converts there is no spare yet: the swap returns null and the
            // request below takes an LDR texture, because currentHDR is already false.
            if (filter.transformsToLDR && currentHDR)
            {
                spare = SwitchTargetToLDR(spare, sRGB);
                currentHDR = false;
            }
            if (spare == nullptr)
                spare = TakeFilterTarget(false, currentHDR, sRGB, 1);
            writeTo = spare;
        }
        // Set before the surfaces are looked up, because the lookup lends out the scene's depth
        // just while this is true.
        gChain.insideChain = true;
        RenderSurfaceHandle color = nullptr, depth = nullptr;
        GetDestRenderTargetSurfaces(writeTo, color, depth);
        if (color != nullptr && !IsBackBufferSurface(color))
            device.DiscardContents(color);
        // While the chain has a source, its depth and the back buffer's are kept, since later
        // drawing may still test against them. Depth that belongs to a temporary holds nothing
        // worth keeping and is discarded.
        if (gChain.source != nullptr && depth != nullptr &&
            (depth == gChain.source->GetDepthSurface() || IsBackBufferSurface(depth)))
            device.IgnoreNextUnresolveOnRS(depth);
        else if (depth != nullptr)
            device.DiscardContents(depth);

        if (filter.callback != nullptr)
            filter.callback(filter.component, source, writeTo);
        gChain.insideChain = false;

        // After the change to LDR the texture just read is not wanted as the next spare, so it
        // goes back at once to save memory. A converting filter that comes last on an HDR picture
        // does not get here, as currentHDR is still true.
        if (hdr && filter.transformsToLDR && !currentHDR)
            ReleaseTargetForLDR(source);
        // The release above may have set source to null.
        if (source != nullptr)
            source->CorrectVerticalTexelSize(true);
        // The texture just written becomes the next source and the one just read becomes the
        // spare, which is how two textures can alternate.
        RenderTexture* next = writeTo;
        spare = source;
        source = next;
    }
    // With no final filter to write the destination, a forced camera's picture would stay in the
    // prepared target, so it is copied across.
    const bool copied = !opaquePass && forceIntoRT && filters.empty();
    if (copied)
        Blit(source, chainDestination);

    RenderTexture* chainSource = gChain.source;
    if (chainSource != nullptr && chainDestination != nullptr && chainSource->GetDepthSurface() != nullptr)
    {
        RenderSurfaceHandle sourceDepth = chainSource->GetDepthSurface();
        RenderSurfaceHandle activeDepth = device.GetActiveRenderDepthSurface();
        const int w = activeDepth != nullptr ? activeDepth->width : 0;
        const int h = activeDepth != nullptr ? activeDepth->height : 0;
        const int samples = activeDepth != nullptr ? activeDepth->samples : 1;
        // Size and sample count have to agree for the scene's depth to be bound with the active
        // colour. With no depth bound, width and height count as 0 and match no real surface.
        if (activeDepth != sourceDepth && w == sourceDepth->width && h == sourceDepth->height &&
            samples == sourceDepth->samples)
        {
            RenderSurfaceHandle activeColor = device.GetActiveRenderColorSurface(0);
            RenderTexture::SetActive(1, &activeColor, sourceDepth, chainDestination, 0, -1, 0);
        }
    }
    if (!filters.empty() || copied)
        m_TargetFinal = chainDestination;

    for (RenderTexture* left : {source, spare})
        if (left != nullptr && left != m_TargetBeforeOpaque && left != m_TargetAfterOpaque && left != chainDestination)
            ReturnFilterTarget(left);
    // The opaque pass keeps the targets because the final pass still has to read them.
    if (!opaquePass)
        ReleasePreparedTargets();
    device.SetSRGBWrite(false);
    gChain = saved;
}

// --- Blits ---

Ludra::Material* ImageFilters::GetBlitCopyMaterial()
{
    // A failed lookup is not remembered, so a blit made after the shader has been loaded succeeds.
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
    RenderSurfaceHandle color = nullptr, depth = nullptr;
    GetDestRenderTargetSurfaces(texture, color, depth);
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
    // A multisampled active texture makes the destination get bound even when the caller passed
    // setRenderTarget as false.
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
        // A negative vertical texel size marks a picture stored upside down, so the quad is drawn
        // flipped to match.
        invertY = source->GetTexelSizeY() < 0.0f;
        if (source->GetUsageMode() == kTexUsageAlwaysPadded && source->GetGLWidth() > 0 && source->GetGLHeight() > 0)
        {
            // Limits the quad to the part of the texture that holds the picture. A picture of 300
            // by 200 in a texture of 512 by 256 gives u = 0.586 and v = 0.781; sampling up to 1
            // would bring in the padding.
            u = float(source->GetDataWidth()) / float(source->GetGLWidth());
            v = float(source->GetDataHeight()) / float(source->GetGLHeight());
        }
    }
    {
        DeviceMVPMatricesState matrices(device);
        LoadFullScreenOrthoMatrix(-1.0f, 100.0f, false, device);
        const int passCount = material->GetPassCount();
        // With two passes, -1, 0 and 1 are accepted, while 2 and -2 are logged and draw nothing.
        // The render target may already have been switched by then, and the texture is still
        // unbound below.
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
                // A pass that yields no channels is skipped, and the loop goes on to the next.
                if (const ChannelAssigns* channels = material->SetPass(p, context, sub))
                    GraphicsHelper::DrawQuad(device, channels, invertY, u, v);
            }
        }
    }
    // Keeps the material from holding on to a source that may be a pooled texture about to be
    // returned. Whatever the caller had set as _MainTex before is not put back.
    if (setMainTex)
        material->SetTexture(mainTex, nullptr);
}

void ImageFilters::Blit(Texture* source, RenderTexture* destination)
{
    if (source == nullptr && destination != nullptr)
    {
        Rectf rect(0.0f, 0.0f, float(destination->GetGLWidth()), float(destination->GetGLHeight()));
        // The current camera's rectangle takes the place of the destination's full size.
        if (const Camera* camera = GetRenderManager().GetCurrentCameraPtr())
            rect = camera->GetRenderRectangle();
        const RectInt pixels = RectfToRectInt(rect);
        destination->GrabPixels(pixels.x, pixels.y, pixels.width, pixels.height);
        return;
    }
    // Without the material nothing is copied and the destination keeps its contents; the error has
    // been logged by then.
    if (Ludra::Material* copy = GetBlitCopyMaterial())
        Blit(source, destination, copy, -1, true, -1);
}
