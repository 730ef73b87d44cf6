/*
 * Lends temporary render textures by description and takes them back for reuse. A texture moves
 * between two containers: GetTempBuffer puts it in m_Taken, and ReleaseTempBuffer moves it to the
 * end of m_Free with the current collection count as its stamp. GarbageCollect advances that count
 * and destroys free textures whose stamp has grown too old. InitRenderBufferManager has to run
 * before GetRenderBufferManager is used, and Cleanup before CleanupRenderBufferManager, which
 * deletes the manager without destroying the textures itself.
 */
#include "Runtime/Graphics/RenderBufferManager.h"

#include <cstdio>
#include <utility>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr int kHideAndDontSave = 61;
RenderBufferManager* gManager = nullptr;
RenderBufferManager::CameraViewportSource gCameraViewport = nullptr;
RenderBufferManager::ClearedAllListener gClearedAll = nullptr;

bool PoolSideIsPowerOfTwo(int v)
{
    // Clearing the lowest set bit leaves zero only for a power of two: 128 & 127 is 0, while 100 &
    // 99 is 96.
    return v > 0 && (v & (v - 1)) == 0;
}

// -n gives the viewport's size divided by n; 0 the full size.
int FromViewport(int requested, int viewport)
{
    // GetTempBuffer converts both sides as soon as one is 0 or less, so a positive size lands here
    // too and is replaced by the full viewport side.
    if (requested >= 0)
        return viewport;
    // -INT_MIN does not exist: such a divisor leaves nothing of the viewport.
    const long long divisor = -static_cast<long long>(requested);
    return int(viewport / divisor);
}
}  // namespace

void RenderBufferManager::InitRenderBufferManager()
{
    if (gManager == nullptr)
        gManager = new RenderBufferManager();
}

void RenderBufferManager::CleanupRenderBufferManager()
{
    delete gManager;
    gManager = nullptr;
}

RenderBufferManager& GetRenderBufferManager()
{
    // Dereferences without a check; callers that may run before initialization or after cleanup
    // need the pointer version below.
    return *gManager;
}

RenderBufferManager* GetRenderBufferManagerPtr()
{
    return gManager;
}

RenderBufferManager::CameraViewportSource RenderBufferManager::SetCameraViewportSource(CameraViewportSource source)
{
    return std::exchange(gCameraViewport, source);
}

void RenderBufferManager::SetClearedAllListener(ClearedAllListener listener)
{
    gClearedAll = listener;
}

RenderTexture* RenderBufferManager::GetTempBuffer(int width, int height, int depthFormat, int colorFormat,
                                                  uint32_t flags, int readWrite, int antiAliasing)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    const int defaultHDR = device != nullptr ? device->GetDefaultHDRRTFormat() : 2;
    // The default formats are resolved before the search, because pooled textures are compared by
    // their concrete format.
    if (colorFormat == 7)
        colorFormat = device != nullptr ? device->GetDefaultRTFormat() : 0;
    else if (colorFormat == 9)
        colorFormat = defaultHDR;
    const bool cube = (flags & kRBCubemap) != 0;
    const int dimension = cube ? kTexDimCUBE : kTexDim2D;
    // A readWrite of 2 asks for sRGB, 0 follows the active color space and other values mean
    // linear. The default HDR format stays linear in each case.
    const bool sRGB = (readWrite == 2 || (readWrite == 0 && Texture::GetActiveColorSpace() == kLinearColorSpace)) &&
                      colorFormat != defaultHDR;
    if (width <= 0 || height <= 0)
    {
        RectT<int> viewport;
        if (cube || gCameraViewport == nullptr || !gCameraViewport(viewport))
            return nullptr;
        width = FromViewport(width, viewport.width);
        height = FromViewport(height, viewport.height);
    }
    if (cube && (width != height || !PoolSideIsPowerOfTwo(width)))
        return nullptr;
    if (antiAliasing != 1 && antiAliasing != 2 && antiAliasing != 4 && antiAliasing != 8)
        return nullptr;
    const bool sampledDepth = (flags & kRBSampledDepth) != 0;
    // The list is in release order, so the texture released first is lent first. Entries whose
    // object has been destroyed elsewhere are skipped here and leave the list when GarbageCollect
    // finds them too old.
    for (auto it = m_Free.begin(); it != m_Free.end(); ++it)
    {
        RenderTexture* texture = dynamic_pptr_cast<RenderTexture*>(Object::IDToPointer(it->second.GetInstanceID()));
        if (texture == nullptr || texture->GetDepthFormat() != depthFormat || texture->GetColorFormat() != colorFormat ||
            texture->GetDimension() != dimension || texture->GetSRGBReadWrite() != sRGB ||
            texture->GetAntiAliasing() != antiAliasing || texture->GetSampledDepth() != sampledDepth ||
            texture->GetDataWidth() != width || texture->GetDataHeight() != height)
            continue;
        m_Free.erase(it);
        m_Taken.insert(PPtr<RenderTexture>(texture));
        // The last borrower may have changed wrap, filter or anisotropy, so the settings return to
        // a known state and are sent to the device again.
        TextureSettings& settings = texture->GetSettingsForLoad();
        settings.Reset();
        settings.m_WrapMode = kTexWrapClamp;
        settings.m_Aniso = 0;
        texture->ApplySettings();
        // Set in both directions, so that a mark left by an earlier loan does not stay on a
        // texture whose new borrower wants its contents kept.
        texture->SetDiscardMark((flags & kRBDiscardContents) != 0);
        if ((flags & kRBDiscardContents) != 0)
            texture->DiscardContents();
        return texture;
    }
    ++m_CreatedCount;
    auto* texture =
        static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(kHideAndDontSave);
    char name[64];
    std::snprintf(name, sizeof(name), "TempBuffer %d %ix%i", m_CreatedCount, width, height);
    texture->SetName(name);
    texture->SetWidth(width);
    texture->SetHeight(height);
    // The color format has to precede SetSRGBReadWrite, which tests it. The setters run while
    // there are no surfaces yet, since they refuse changes on a created texture.
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(dimension);
    texture->SetSRGBReadWrite(sRGB);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetSampledDepth(sampledDepth);
    texture->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    m_Taken.insert(PPtr<RenderTexture>(texture));
    return texture;
}

void RenderBufferManager::ReleaseTempBuffer(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    // A texture released twice is no longer in m_Taken, so the second call ends in the error and
    // m_Free gets no duplicate entry.
    auto it = m_Taken.find(PPtr<RenderTexture>(texture));
    if (it == m_Taken.end())
    {
        ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer",
                          texture->GetInstanceID());
        return;
    }
    m_Taken.erase(it);
    m_Free.emplace_back(m_FrameCounter, PPtr<RenderTexture>(texture));
}

void RenderBufferManager::GarbageCollect(int frames)
{
    ++m_FrameCounter;
    for (auto it = m_Free.begin(); it != m_Free.end();)
    {
        // With frames at 15, a texture released at count 0 survives age 15 and goes at 16. With 0
        // every free texture goes, its age being at least 1. A stamp ahead of the counter counts
        // as expired.
        const int age = m_FrameCounter - it->first;
        if (age > frames || age < 0)
        {
            if (Object* texture = Object::IDToPointer(it->second.GetInstanceID()))
                DestroySingleObject(texture);
            it = m_Free.erase(it);
        }
        else
            ++it;
    }
}

void RenderBufferManager::Cleanup()
{
    for (const auto& [stamp, texture] : m_Free)
        if (Object* object = Object::IDToPointer(texture.GetInstanceID()))
            DestroySingleObject(object);
    for (const PPtr<RenderTexture>& texture : m_Taken)
        if (Object* object = Object::IDToPointer(texture.GetInstanceID()))
            DestroySingleObject(object);
    m_Free.clear();
    m_Taken.clear();
    // The listener runs last, when both containers are already empty.
    if (gClearedAll != nullptr)
        gClearedAll();
}
