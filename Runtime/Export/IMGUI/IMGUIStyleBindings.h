// The GUI bindings' shared parts: the script content in its native form,
// and the calls of the style classes (registered with the others).
#pragma once

#include "Runtime/IMGUI/Runtime/GUIStyleDrawing.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class GUIState;
class GUIStyle;

namespace IMGUIBindings
{
// The script content's text, tooltip and image; a null one logs "GUIContent
// is null. Use GUIContent.none." and is empty.
IMGUI::GUIContent ContentToNative(ScriptingObject* content);
// The native style of a handle's pointer; null raises the null-reference error.
const GUIStyle& StyleOf(void* style);
// The GUI state; outside a running GUI the null-reference error.
GUIState& RunningState();
void RegisterStyleInternalCalls();
}  // namespace IMGUIBindings
