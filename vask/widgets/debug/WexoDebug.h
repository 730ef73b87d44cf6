// The toolkit's on-screen debugging aid: the input camera's state while ray
// casts are being debugged, then the last lines logged through it, drawn in
// the top-left corner with the engine's immediate-mode GUI; and the outline
// of a bounding box as debug lines.
#pragma once

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace LudraEngine
{
struct Bounds;
}

namespace vask::widgets
{
class WexoDebug : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Lines = System::Collections::Generic::List<System::String*>;

    KELTO_STATIC_PROPERTY_DECL(bool, debugRaycast, { return mRayDebug; }, ;)
    KELTO_METHOD_DECL(static void, CreateInstance, ());
    // Outside play mode the text goes to the engine's log instead.
    // The log keeps the last 21 lines.
    KELTO_METHOD_DECL(static void, LogString, (System::String * text));
    KELTO_METHOD_DECL(static void, Log, (Kelto::Array<System::Object*> * objs));
    KELTO_METHOD_DECL(static void, Clear, ());
    KELTO_METHOD_DECL(static void, DrawBounds, (LudraEngine::Bounds b));

    // The logged lines, oldest first (never null).
    static Lines* LoggedLines();
    // The overlay object, or null before anything made it.
    static WexoDebug* Instance() { return mInstance; }

    KELTO_METHOD_DECL(void, OnGUI, ());

private:
    KELTO_STATIC_MEMBER(bool, mRayDebug);
    KELTO_STATIC_MEMBER(Lines*, mLines);
    KELTO_STATIC_MEMBER(WexoDebug*, mInstance);
};
}  // namespace vask::widgets
