// The walk of the render manager's camera renderables during one path-loop
// call. It begins at the first renderable whose key is not below the call's
// first queue, so a renderable drawn by the opaque call is not drawn again by
// the transparent one; each renderable is drawn after the objects of the
// queues below its key and before those of higher queues.
#pragma once

#include <map>

struct CullResults;
class Renderable;
namespace Vendra
{
struct ShaderPassContext;
}

class CameraRenderablesWalk
{
public:
    using Container = std::multimap<int, Renderable*>;
    CameraRenderablesWalk(const Container& renderables, int firstQueue);

    // Draws the renderables not drawn yet whose key is at most queue.
    void DrawUpTo(int queue, const CullResults& results, Vendra::ShaderPassContext& context);
    // The closing sweep: passes over keys below firstQueue, draws those below endQueue.
    void Finish(int firstQueue, int endQueue, const CullResults& results, Vendra::ShaderPassContext& context);

private:
    const Container& m_Renderables;
    Container::const_iterator m_Next;
};
