// What an immediate-mode GUI control shows: a text, an image and a tooltip.
// The GUI reads it when it draws; the text editor edits its text.
#pragma once

#include "LudraEngine/Object.h"

namespace LudraEngine
{
class GUIContent : public System::Object
{
    KELTO_CLASS(GUIContent, System::Object)
public:
    KELTO_MEMBER(System::String*, m_Text, .Flags(Kelto::kFieldPrivate));
    // The image is held as the engine object it is (a texture).
    KELTO_MEMBER(Object*, m_Image, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, m_Tooltip, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(GUIContent*, s_None);

    // An empty text and tooltip.
    void Ctor();
    void Ctor(System::String* text);
    System::String* get_text() { return m_Text; }
    // Null reads back as "".
    void set_text(System::String* value);
    Object* get_image() { return m_Image; }
    void set_image(Object* value) { m_Image = value; }
    System::String* get_tooltip() { return m_Tooltip; }
    void set_tooltip(System::String* value);
    // A content with text "", made once.
    static GUIContent* get_none();
};

// The GUI's utilities; so far the clipboard text.
class GUIUtility : public System::Object
{
    KELTO_CLASS(GUIUtility, System::Object)
public:
    // The process's copy buffer ("" until set).
    static System::String* get_systemCopyBuffer();
    static void set_systemCopyBuffer(System::String* value);
};
}  // namespace LudraEngine
