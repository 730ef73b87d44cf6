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

System::String* GUIUtility::get_systemCopyBuffer()
{
    LUDRA_ICALL(fn, System::String* (*)(), "LudraEngine.GUIUtility::get_systemCopyBuffer()");
    return fn();
}

void GUIUtility::set_systemCopyBuffer(System::String* value)
{
    LUDRA_ICALL(fn, void (*)(System::String*), "LudraEngine.GUIUtility::set_systemCopyBuffer(System.String)");
    fn(value);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::GUIContent)

KELTO_DEFINE(LudraEngine::GUIUtility)
