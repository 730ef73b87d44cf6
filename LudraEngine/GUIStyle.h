// How the immediate-mode GUI draws and measures a control: a style (one
// native record each), the look of one of its states, and the offsets of a
// rectangle's edges. A wrapper made by its own constructor owns its native
// record; one made for a part of a style (normal, margin, padding) points
// into the style's record, keeps the style alive and frees nothing.
#pragma once

#include "LudraEngine/Color.h"
#include "LudraEngine/GUIContent.h"
#include "LudraEngine/Rect.h"
#include "LudraEngine/Vector2.h"

namespace LudraEngine
{
class Font;
class GUIStyle;
class Texture2D;

enum class ImagePosition : int32_t
{
    ImageLeft = 0,
    ImageAbove = 1,
    ImageOnly = 2,
    TextOnly = 3,
};
KELTO_ENUM(ImagePosition)

class RectOffset : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_FINALIZER()
public:
    // Four int32 offsets: left, right, top, bottom (the serializer's first field).
    KELTO_MEMBER(void*, m_Ptr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(GUIStyle*, m_SourceStyle, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_OVERLOAD_DECL(void, Ctor, ()) { Init(); }
    KELTO_OVERLOAD_DECL(void, Ctor, (int32_t left, int32_t right, int32_t top, int32_t bottom));
    KELTO_OVERLOAD_DECL(void, Ctor, (GUIStyle * sourceStyle, void* source));
    KELTO_METHOD_DECL(void, Finalize, ()) override;

    KELTO_PROPERTY_DECL(int32_t, left, ;, ;)
    KELTO_PROPERTY_DECL(int32_t, right, ;, ;)
    KELTO_PROPERTY_DECL(int32_t, top, ;, ;)
    KELTO_PROPERTY_DECL(int32_t, bottom, ;, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, horizontal, { return get_left() + get_right(); })
    KELTO_PROPERTY_GET_DECL(int32_t, vertical, { return get_top() + get_bottom(); })
    // x + left, y + top, width - horizontal, height - vertical.
    KELTO_METHOD_DECL(Rect, Remove, (Rect rect)) { return INTERNAL_CALL_Remove(this, rect); }
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;

private:
    KELTO_METHOD_DECL(void, Init, ());
    KELTO_METHOD_DECL(void, Cleanup, ());
    KELTO_METHOD_DECL(static Rect, INTERNAL_CALL_Remove, (RectOffset * self, Rect& rect));
};

class GUIStyleState : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_FINALIZER()
public:
    KELTO_MEMBER(void*, m_Ptr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(GUIStyle*, m_SourceStyle, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(Texture2D*, m_Background, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    // No background, text colour opaque black.
    KELTO_OVERLOAD_DECL(void, Ctor, ()) { Init(); }
    KELTO_OVERLOAD_DECL(void, Ctor, (GUIStyle * sourceStyle, void* source));
    KELTO_METHOD_DECL(void, Finalize, ()) override;

    KELTO_PROPERTY_GET_DECL(Texture2D*, background, { return m_Background; })
    KELTO_PROPERTY_DECL(Color, textColor, ;, { INTERNAL_set_textColor(this, value); })

private:
    KELTO_METHOD_DECL(void, Init, ());
    KELTO_METHOD_DECL(void, Cleanup, ());
    KELTO_METHOD_DECL(Texture2D*, GetBackgroundInternal, ());
    KELTO_METHOD_DECL(static void, INTERNAL_set_textColor, (GUIStyleState * self, Color& value));
    KELTO_METHOD_DECL(static void, INTERNAL_get_textColor, (GUIStyleState * self, Color& value));
};

class GUIStyle : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_FINALIZER()
public:
    // The native style (the serializer's first field).
    KELTO_MEMBER(void*, m_Ptr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(GUIStyleState*, m_Normal, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(RectOffset*, m_Margin, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(RectOffset*, m_Padding, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_STATIC_MEMBER(GUIStyle*, s_None, .Flags(Kelto::kFieldPrivate));

    KELTO_METHOD_DECL(void, Ctor, ()) { Init(); }
    KELTO_METHOD_DECL(void, Finalize, ()) override;
    // After the serializer filled the native record: the part wrappers
    // made before it point at the old parts no longer.
    KELTO_METHOD_DECL(void, InternalOnAfterDeserialize, ());

    KELTO_PROPERTY_DECL(System::String*, name, ;, ;)
    KELTO_PROPERTY_GET_DECL(GUIStyleState*, normal, ;)
    KELTO_PROPERTY_GET_DECL(RectOffset*, margin, ;)
    KELTO_PROPERTY_GET_DECL(RectOffset*, padding, ;)
    KELTO_PROPERTY_GET_DECL(ImagePosition, imagePosition, ;)
    KELTO_PROPERTY_GET_DECL(bool, wordWrap, ;)
    // 0: not fixed.
    KELTO_PROPERTY_GET_DECL(float, fixedWidth, ;)
    KELTO_PROPERTY_GET_DECL(float, fixedHeight, ;)
    KELTO_PROPERTY_DECL(bool, stretchWidth, ;, ;)
    KELTO_PROPERTY_DECL(bool, stretchHeight, ;, ;)
    // The font's line height at the style's size, rounded.
    KELTO_PROPERTY_GET_DECL(float, lineHeight, ;)
    KELTO_PROPERTY_GET_DECL(bool, isHeightDependantOnWidth, ;)

    // A null content logs "GUIStyle.Draw was given no content." and draws nothing.
    KELTO_OVERLOAD_DECL(void, Draw, (Rect position, GUIContent* content, int32_t controlID))
    {
        Draw(position, content, controlID, false);
    }
    KELTO_OVERLOAD_DECL(void, Draw, (Rect position, GUIContent* content, int32_t controlID, bool on));
    KELTO_METHOD_DECL(Vector2, CalcSize, (GUIContent * content));
    KELTO_METHOD_DECL(float, CalcHeight, (GUIContent * content, float width));
    KELTO_METHOD_DECL(void, CalcMinMaxWidth, (GUIContent * content, float& minWidth, float& maxWidth));
    // Where the cursor before that character is drawn.
    KELTO_METHOD_DECL(Vector2, GetCursorPixelPosition, (Rect position, GUIContent* content, int32_t cursorStringIndex));

    KELTO_STATIC_PROPERTY_GET_DECL(GUIStyle*, none, ;)
    // The font of styles without their own; null: the built-in one.
    KELTO_METHOD_DECL(static void, SetDefaultFont, (Font * font));
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;

    // The native record of a style, raising the null-reference error for a null one.
    static void* NativeOf(GUIStyle* style);

private:
    KELTO_METHOD_DECL(void, Init, ());
    KELTO_METHOD_DECL(void, Cleanup, ());
    KELTO_METHOD_DECL(void*, GetStyleStatePtr, (int32_t index));
    KELTO_METHOD_DECL(void*, GetRectOffsetPtr, (int32_t index));
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_Internal_Draw2,
                      (void* style, Rect& position, GUIContent* content, int32_t controlID, bool on));
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_Internal_CalcSize, (void* style, GUIContent* content, Vector2& size));
    KELTO_METHOD_DECL(static float, Internal_CalcHeight, (void* style, GUIContent* content, float width));
    KELTO_METHOD_DECL(static void, Internal_CalcMinMaxWidth,
                      (void* style, GUIContent* content, float& minWidth, float& maxWidth));
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_Internal_GetCursorPixelPosition,
                      (void* style, Rect& position, GUIContent* content, int32_t index, Vector2& result));
    KELTO_METHOD_DECL(static float, Internal_GetLineHeight, (void* style));
};
}  // namespace LudraEngine
