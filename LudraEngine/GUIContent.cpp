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
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::GUIContent)

