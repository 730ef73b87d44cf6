// The native immediate-mode controls the script-facing GUI calls: a label
// that only draws, a button that is clicked by a press and release inside
// it (or space while it has the keyboard), and a toggle that flips so.
#pragma once

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/Runtime/GUIStyleDrawing.h"
#include "Runtime/Math/Rect.h"

class GUIState;

namespace IMGUI
{
// The buttons' control-ID hint.
inline constexpr int kButtonHint = 2001146706;

void GUILabel(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
// Takes its ID for the rectangle (hint kButtonHint, native focus).
bool GUIButton(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
bool GUIButton(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style, int id);
// The new value.
bool GUIToggle(GUIState& state, const Rectf& rect, bool value, const GUIContent& content, const GUIStyle& style,
               int id);
}  // namespace IMGUI
