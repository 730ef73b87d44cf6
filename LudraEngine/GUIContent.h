// What an immediate-mode GUI control shows: a text, an image and a tooltip.
// The GUI reads it when it draws; the text editor edits its text.
#pragma once

#include "LudraEngine/Object.h"

namespace LudraEngine
{
class GUIContent : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::String*, m_Text, .Flags(Kelto::kFieldPrivate));
    // The image is held as the engine object it is (a texture).
    KELTO_MEMBER(Object*, m_Image, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, m_Tooltip, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(GUIContent*, s_None);
    // Shared temporary contents the text-only controls hand the GUI.
    KELTO_STATIC_MEMBER(GUIContent*, s_Text, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(GUIContent*, s_Image, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(GUIContent*, s_TextImage, .Flags(Kelto::kFieldPrivate));

    // An empty text and tooltip.
    void Ctor();
    KELTO_OVERLOAD_DECL(void, Ctor, (System::String* text));
    // A copy of the source's text, image and tooltip.
    KELTO_OVERLOAD_DECL(void, Ctor, (GUIContent* src));
    KELTO_PROPERTY_DECL(System::String*, text, { return m_Text; }, ;)
    // Null reads back as "".
    KELTO_PROPERTY_DECL(Object*, image, { return m_Image; }, { m_Image = value; })
    KELTO_PROPERTY_DECL(System::String*, tooltip, { return m_Tooltip; }, ;)
    // A content with text "", made once.
    KELTO_STATIC_PROPERTY_GET_DECL(GUIContent*, none, ;)
    // The same object every time, holding the text (and no tooltip) until
    // the next call: callers pass it straight on.
    KELTO_METHOD_DECL(static GUIContent*, Temp, (System::String* t));
    // At the end of every OnGUI call, so the temporaries keep nothing alive.
    KELTO_METHOD_DECL(static void, ClearStaticCache, ());
};
}  // namespace LudraEngine
