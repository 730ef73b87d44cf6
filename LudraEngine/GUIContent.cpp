/*
 * Fills, copies and recycles the text, image and tooltip that a GUI control shows. The text
 * constructor and the setters turn a null string into an empty one, while Temp stores its argument
 * as given in one shared object. ClearStaticCache drops what the shared objects refer to but keeps
 * the objects themselves for the next call.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/GUIContent.h"

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
void GUIContent::Ctor()
{
    m_Text = System::String::Empty();
    m_Tooltip = System::String::Empty();
}

void GUIContent::Ctor(System::String* text)
{
    Ctor();
    set_text(text);
}

void GUIContent::Ctor(GUIContent* src)
{
    Ctor();
    if (src == nullptr)
        Kelto::Raise<System::NullReferenceException>("The content to copy is null.");
    m_Text = src->m_Text;
    m_Image = src->m_Image;
    m_Tooltip = src->m_Tooltip;
}

void GUIContent::set_text(System::String* value)
{
    m_Text = value != nullptr ? value : System::String::Empty();
}

void GUIContent::set_tooltip(System::String* value)
{
    m_Tooltip = value != nullptr ? value : System::String::Empty();
}

GUIContent* GUIContent::get_none()
{
    if (s_None == nullptr)
        s_None = Kelto::New<GUIContent>();
    return s_None;
}
GUIContent* GUIContent::Temp(System::String* t)
{
    if (s_Text == nullptr)
        s_Text = Kelto::New<GUIContent>();
    // Each call overwrites the same object, so a content kept from an earlier Temp call shows this
    // text too.
    s_Text->m_Text = t;
    s_Text->m_Tooltip = System::String::Empty();
    return s_Text;
}

void GUIContent::ClearStaticCache()
{
    if (s_Text != nullptr)
        s_Text->m_Text = nullptr;
    if (s_Image != nullptr)
        s_Image->m_Image = nullptr;
    if (s_TextImage != nullptr)
    {
        s_TextImage->m_Text = nullptr;
        s_TextImage->m_Image = nullptr;
    }
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::GUIContent)

