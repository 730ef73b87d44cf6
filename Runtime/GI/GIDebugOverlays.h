// A debugging aid for realtime GI: after each camera has rendered, one GI
// view (albedo, emission, irradiance, …) of the selected object's system in
// a corner of the window, a box around the object and its lightmap
// coordinates laid over the view as a wireframe. The selection can cycle
// through the objects of the GI scene on a timer.
//
// Nothing in the player turns it on: callers (tests, a debugging menu) set
// the instance, the view and the cycling through the setters.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/Hash128.h"

class AABB;
class Object;
class Texture;
class Texture2D;
class GfxDevice;

struct GIOverlayRects
{
    RectInt box;   // the frame behind the view
    RectInt view;  // the view itself
};
// Where a view of that size goes in a window rectangle: 5 pixels in from
// the lower left, as large as fits, keeping its aspect.
GIOverlayRects ComputeGIOverlayRects(const Rectf& window, int textureWidth, int textureHeight);

class OverlayManager
{
public:
    struct InstanceEntry
    {
        Object* object;
        Hash128 systemHash;
    };

    static void Initialize();
    static void Cleanup();
    static bool IsAvailable() { return s_Instance != nullptr; }
    static OverlayManager& Get() { return *s_Instance; }

    ~OverlayManager();
    void RenderOverlays();
    void DoCycleSkipInstances(int step);
    void UpdateCachedTexture();
    // Every object of the GI scene mapping, a terrain split into chunks once.
    void BuildInstanceList(dynamic_array<InstanceEntry>& out) const;

    void SetInstance(Object* object, const Hash128& systemHash);
    void SetTextureType(GITextureType type) { m_TextureType = type; }
    void SetCycle(bool cycle, bool paused = false)
    {
        m_Cycle = cycle;
        m_CyclePaused = paused;
    }
    void SetCycleInterval(float seconds) { m_CycleInterval = seconds; }
    void SetFilterMode(int mode) { m_FilterMode = mode; }
    int GetCurrentIndex() const { return m_CurrentIndex; }
    Object* GetInstance() const;
    const Texture2D* GetCachedTexture() const { return m_CachedTexture; }

private:
    static OverlayManager* s_Instance;
    void DoRenderUVOverlay(Texture2D* texture, Object* object, GITextureType type);
    void DoRenderBoundingBox(const AABB& box);

    PPtr<Object> m_Instance;
    GITextureType m_TextureType = kGITextureTypeIrradiance;
    Hash128 m_SystemHash;
    Hash128 m_CachedTextureHash;
    Texture2D* m_CachedTexture = nullptr;
    int m_FilterMode = 0;
    bool m_Cycle = false;
    bool m_CyclePaused = false;
    int m_CurrentIndex = 0;
    float m_CycleInterval = 2.0f;
    double m_NextCycleTime = 0.0;
};

void RenderBoundingBox(GfxDevice& device, const AABB& box);
