// The pool of temporary render textures: lent for one rendering step and
// taken back, so that a texture of the same description is reused; one that
// stays free through more collections than asked is destroyed. One manager
// for the process, main thread only.
#pragma once

#include <cstdint>
#include <list>
#include <set>
#include <utility>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Rect.h"

// Request flags of GetTempBuffer.
enum RenderBufferFlags : uint32_t
{
    kRBCubemap = 1,
    kRBDiscardContents = 2,
    kRBSampledDepth = 4
};

class RenderBufferManager
{
public:
    static void InitRenderBufferManager();
    static void CleanupRenderBufferManager();

    // Sizes of 0 or less take the current camera's viewport (-n: divided by n);
    // null without one, for a cube that is not a square power of two, or for
    // anti-aliasing other than 1, 2, 4 or 8.
    RenderTexture* GetTempBuffer(int width, int height, int depthFormat, int colorFormat, uint32_t flags,
                                 int readWrite, int antiAliasing);
    void ReleaseTempBuffer(RenderTexture* texture);
    void GarbageCollect(int frames);
    // Destroys every pooled texture, lent or free.
    void Cleanup();

    size_t GetFreeCount() const { return m_Free.size(); }
    size_t GetTakenCount() const { return m_Taken.size(); }

    // The viewport of the camera currently rendering, in whole pixels: the
    // cameras install it; without one there is no current camera. Returns
    // the source it replaces.
    using CameraViewportSource = bool (*)(RectT<int>& viewport);
    static CameraViewportSource SetCameraViewportSource(CameraViewportSource source);
    // Told after Cleanup destroyed every pooled texture, so that holders of
    // lent textures (the grab passes) forget them; the cameras install it.
    using ClearedAllListener = void (*)();
    static void SetClearedAllListener(ClearedAllListener listener);

private:
    std::list<std::pair<int32_t, PPtr<RenderTexture>>> m_Free;
    std::set<PPtr<RenderTexture>> m_Taken;
    int32_t m_CreatedCount = 0;
    int32_t m_FrameCounter = 0;
};

RenderBufferManager& GetRenderBufferManager();
RenderBufferManager* GetRenderBufferManagerPtr();
