// Per canvas, the enabled graphics that pointer hits are tested against.
#pragma once

#include "LudraEngine/Canvas.h"
#include "LudraUI/UI/Core/IndexedSet.h"
#include "LudraUI/UI/UIAssembly.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"

namespace LudraEngine::UI
{
class Graphic;

class GraphicRegistry : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using GraphicSet = IndexedSet<Graphic*>;
    using ByCanvas = System::Collections::Generic::Dictionary<LudraEngine::Canvas*, GraphicSet*>;

    KELTO_STATIC_MEMBER(GraphicRegistry*, s_Instance, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(ByCanvas*, m_Graphics, .Flags(Kelto::kFieldPrivate));
    // What a canvas without graphics reports: one empty set, never filled.
    KELTO_STATIC_MEMBER(GraphicSet*, s_EmptyList, .Flags(Kelto::kFieldPrivate));

    void Ctor();

    KELTO_METHOD_DECL(static GraphicRegistry*, get_instance, ());
    // Nothing for a null canvas; a graphic stands once in its canvas's set.
    KELTO_METHOD_DECL(static void, RegisterGraphicForCanvas, (LudraEngine::Canvas * c, Graphic* graphic));
    // An emptied set stays, for the canvas's next graphic.
    KELTO_METHOD_DECL(static void, UnregisterGraphicForCanvas, (LudraEngine::Canvas * c, Graphic* graphic));
    // The registry's own set: callers read it and never change it.
    KELTO_METHOD_DECL(static GraphicSet*, GetGraphicsForCanvas, (LudraEngine::Canvas * canvas));
};
}  // namespace LudraEngine::UI
