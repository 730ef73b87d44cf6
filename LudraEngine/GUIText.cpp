#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/GUIText.h"

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
void GUIText::set_text(System::String* value)
{
    LUDRA_ICALL(fn, void (*)(GUIText*, System::String*), "LudraEngine.GUIText::set_text(System.String)");
    fn(this, value);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::GUIElement)
KELTO_DEFINE(LudraEngine::GUIText)
