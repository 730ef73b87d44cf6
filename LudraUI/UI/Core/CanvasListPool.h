// Lists of canvases for the walks that collect them (a graphic's canvas, the
// masks above it), handed back empty.
#pragma once

#include "LudraEngine/Canvas.h"
#include "LudraUI/UI/Core/ObjectPool.h"
#include "LudraUI/UI/UIAssembly.h"

namespace LudraEngine::UI
{
class CanvasListPool : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using CanvasList = System::Collections::Generic::List<LudraEngine::Canvas*>;
    using Pool = ObjectPool<CanvasList*>;

    KELTO_METHOD_DECL(static CanvasList*, Get, ());
    KELTO_METHOD_DECL(static void, Release, (CanvasList * toRelease));

private:
    // Made on first use, with a release action that empties the list.
    KELTO_STATIC_MEMBER(Pool*, s_CanvasListPool, .Flags(Kelto::kFieldPrivate));
    static Pool* ThePool();
};
}  // namespace LudraEngine::UI
