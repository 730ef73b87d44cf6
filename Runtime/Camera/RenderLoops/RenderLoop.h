// The per-camera render loop: after culling, the camera hands its cull
// results here; the visible renderers become per-material draw records,
// drawn opaque first by the rendering path's loop, then the skybox, then the
// transparent ones by a forward loop.
#pragma once

class Camera;
struct CullResults;
class ImageFilters;
class RenderTexture;
struct ShadowMapCache;

class RenderLoop;
class RenderLoopFrameCache;

// Slots of the per-frame temporary render textures; 1 stands for the active
// render texture and is never stored.
inline constexpr int kRenderLoopTempBufferCount = 14;
inline constexpr int kBuiltinRTCurrentTarget = 1;

RenderLoop* CreateRenderLoop(Camera& camera);
void DeleteRenderLoop(RenderLoop* loop);
ImageFilters& GetRenderLoopImageFilters(RenderLoop& loop);
// What the loop kept of its last frame (RenderLoopFrameCache.h).
RenderLoopFrameCache* GetRenderLoopFrameCache(RenderLoop& loop);

// Draws the frame of results. renderingPath: 0 vertex lit, 1 forward, 2 light
// pre-pass, 3 deferred shading; other values draw vertex lit. The camera
// passes skipCameraRenderables false. cache may be null (no shadow maps).
void DoRenderLoop(RenderLoop& loop, int renderingPath, CullResults& results, ShadowMapCache* cache,
                  bool skipCameraRenderables);

// Runs the opaque or the final image filters of the loop's camera with the
// command buffers around them (events 12 and 13, or 18 and 19); the chain
// writes into destination (null: the screen).
void RenderImageFilters(RenderLoop& loop, RenderTexture* destination, bool opaquePass);

// Releases the frame's temporary render textures to the pool and forgets the
// frame's grab-pass textures; the camera calls it when it has rendered.
void CleanupAfterRenderLoop(RenderLoop& loop);

// Stores texture in slot type (a texture already there is overwritten, not released).
void AddRenderLoopTempBuffer(RenderLoop* loop, int type, RenderTexture* texture);
// Type 1 answers the active render texture; any other type its slot.
RenderTexture* GetRenderLoopTempBuffer(RenderLoop* loop, int type);
