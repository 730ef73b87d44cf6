/*
 * Steps one iterator forward through the key-ordered multimap: the constructor places m_Next,
 * DrawUpTo and the closing Finish move it on, and no entry is drawn twice by one walk.
 */
#include "Runtime/Camera/RenderLoops/CameraRenderables.h"

#include "Runtime/Camera/Renderable.h"

CameraRenderablesWalk::CameraRenderablesWalk(const Container& renderables, int firstQueue)
    : m_Renderables(renderables), m_Next(renderables.lower_bound(firstQueue))
{
}

void CameraRenderablesWalk::DrawUpTo(int queue, const CullResults& results, Vendra::ShaderPassContext& context)
{
    while (m_Next != m_Renderables.end() && m_Next->first <= queue)
    {
        Renderable* renderable = m_Next->second;
        // Moved on before the draw, so m_Next no longer names this entry should the call take it
        // out of the container.
        ++m_Next;
        renderable->RenderRenderable(results, context);
    }
}

void CameraRenderablesWalk::Finish(int firstQueue, int endQueue, const CullResults& results,
                                   Vendra::ShaderPassContext& context)
{
    while (m_Next != m_Renderables.end() && m_Next->first < firstQueue)
        ++m_Next;
    while (m_Next != m_Renderables.end() && m_Next->first < endQueue)
    {
        Renderable* renderable = m_Next->second;
        ++m_Next;
        renderable->RenderRenderable(results, context);
    }
}
