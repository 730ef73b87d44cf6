// The automatically laid-out immediate-mode GUI: each control asks the
// layout for its rectangle, then draws and reacts through the fixed-position
// control in it; groups and areas open and close layout groups; the option
// makers limit and stretch a node.
#pragma once

#include "LudraEngine/GUI.h"
#include "LudraEngine/GUILayoutUtility.h"

namespace LudraEngine
{
class GUILayout : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Exactly that size: no stretch.
    KELTO_METHOD_DECL(static GUILayoutOption*, Width, (float width));
    KELTO_METHOD_DECL(static GUILayoutOption*, Height, (float height));
    KELTO_METHOD_DECL(static GUILayoutOption*, MinWidth, (float minWidth));
    KELTO_METHOD_DECL(static GUILayoutOption*, MaxWidth, (float maxWidth));
    KELTO_METHOD_DECL(static GUILayoutOption*, MaxHeight, (float maxHeight));
    // A stretch weight of 1 (true) or 0 (false).
    KELTO_METHOD_DECL(static GUILayoutOption*, ExpandWidth, (bool expand));
    KELTO_METHOD_DECL(static GUILayoutOption*, ExpandHeight, (bool expand));

    KELTO_METHOD_DECL(static void, Label, (System::String * text, GUILayoutOptions* options));
    KELTO_METHOD_DECL(static void, DoLabel, (GUIContent * content, GUIStyle* style, GUILayoutOptions* options));
    KELTO_METHOD_DECL(static bool, Button, (System::String * text, GUILayoutOptions* options));
    KELTO_METHOD_DECL(static bool, DoButton, (GUIContent * content, GUIStyle* style, GUILayoutOptions* options));
    KELTO_METHOD_DECL(static bool, Toggle,
                      (bool value, System::String* text, GUIStyle* style, GUILayoutOptions* options));
    KELTO_METHOD_DECL(static bool, DoToggle,
                      (bool value, GUIContent* content, GUIStyle* style, GUILayoutOptions* options));
    // The text after this event's editing; measured with any text the input
    // method is still composing, so the field widens as it is typed.
    KELTO_METHOD_DECL(static System::String*, TextField, (System::String * text, GUILayoutOptions* options));
    KELTO_METHOD_DECL(static System::String*, DoTextField,
                      (System::String * text, int32_t maxLength, bool multiline, GUIStyle* style,
                       GUILayoutOptions* options));
    KELTO_METHOD_DECL(static float, HorizontalSlider,
                      (float value, float leftValue, float rightValue, GUILayoutOptions* options));
    KELTO_METHOD_DECL(static float, DoHorizontalSlider,
                      (float value, float leftValue, float rightValue, GUIStyle* slider, GUIStyle* thumb,
                       GUILayoutOptions* options));
    // A gap of exactly that size along the open group's axis.
    KELTO_METHOD_DECL(static void, Space, (float pixels));
    // A gap that takes nearly all surplus space (weight 10000).
    KELTO_METHOD_DECL(static void, FlexibleSpace, ());

    KELTO_STATIC_OVERLOAD_DECL(void, BeginHorizontal, (GUILayoutOptions * options));
    // Draws a box for a style other than none or a content other than none.
    KELTO_STATIC_OVERLOAD_DECL(void, BeginHorizontal,
                               (GUIContent * content, GUIStyle* style, GUILayoutOptions* options));
    KELTO_METHOD_DECL(static void, EndHorizontal, ()) { GUILayoutUtility::EndLayoutGroup(); }
    KELTO_STATIC_OVERLOAD_DECL(void, BeginVertical, (GUILayoutOptions * options));
    // Draws a box for a style other than none only.
    KELTO_STATIC_OVERLOAD_DECL(void, BeginVertical, (GUIContent * content, GUIStyle* style, GUILayoutOptions* options));
    KELTO_METHOD_DECL(static void, EndVertical, ()) { GUILayoutUtility::EndLayoutGroup(); }
    // A free-floating group at that screen rectangle; its children are laid
    // out from its corner, inside a GUI group of the same rectangle.
    KELTO_STATIC_OVERLOAD_DECL(void, BeginArea, (Rect screenRect));
    KELTO_STATIC_OVERLOAD_DECL(void, BeginArea, (Rect screenRect, GUIContent* content, GUIStyle* style));
    KELTO_METHOD_DECL(static void, EndArea, ());
};

// An option array for a layout call (C++ callers' params list).
template <class... Options>
GUILayoutOptions* LayoutOptions(Options*... options)
{
    GUILayoutOptions* array = GUILayoutOptions::New(int32_t(sizeof...(Options)));
    int32_t i = 0;
    ((void)((*array)[i++] = options), ...);
    return array;
}
}  // namespace LudraEngine
