/*
 * Maps a canvas to its set of graphics through one shared registry, created on first use; lookups
 * hand out the live set, so a caller holding it sees later registrations and removals.
 */
#include "LudraUI/UI/Core/GraphicRegistry.h"

#include "LudraUI/UI/Core/Graphic.h"

namespace LudraEngine::UI
{
void GraphicRegistry::Ctor()
{
    m_Graphics = Kelto::New<ByCanvas>();
}

GraphicRegistry* GraphicRegistry::get_instance()
{
    if (s_Instance == nullptr)
        s_Instance = Kelto::New<GraphicRegistry>();
    return s_Instance;
}

void GraphicRegistry::RegisterGraphicForCanvas(LudraEngine::Canvas* c, Graphic* graphic)
{
    if (c == nullptr)
        return;
    ByCanvas* graphics = get_instance()->m_Graphics;
    GraphicSet* set = nullptr;
    if (!graphics->TryGetValue(c, set))
    {
        set = Kelto::New<GraphicSet>();
        // The map and the local variable share one set, so the Add below fills the stored one.
        graphics->Add(c, set);
    }
    set->Add(graphic);
}

void GraphicRegistry::UnregisterGraphicForCanvas(LudraEngine::Canvas* c, Graphic* graphic)
{
    if (c == nullptr)
        return;
    GraphicSet* set = nullptr;
    if (get_instance()->m_Graphics->TryGetValue(c, set))
        set->Remove(graphic);
}

GraphicRegistry::GraphicSet* GraphicRegistry::GetGraphicsForCanvas(LudraEngine::Canvas* canvas)
{
    GraphicSet* set = nullptr;
    // Null is tested first because a dictionary lookup throws on a null key. A miss adds no entry,
    // so queries never grow the map.
    if (canvas != nullptr && get_instance()->m_Graphics->TryGetValue(canvas, set))
        return set;
    if (s_EmptyList == nullptr)
        s_EmptyList = Kelto::New<GraphicSet>();
    return s_EmptyList;
}
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::GraphicRegistry)
