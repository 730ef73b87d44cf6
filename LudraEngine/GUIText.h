// The legacy screen overlay's text as scripts see it: a GUI element whose
// text a script sets.
#pragma once

#include "LudraEngine/Component.h"

namespace LudraEngine
{
class GUIElement : public Behaviour
{
    KELTO_SCRIPT_CLASS(Behaviour)
};

class GUIText : public GUIElement
{
    KELTO_SCRIPT_CLASS(GUIElement)
public:
    // Null sets the empty text.
    KELTO_METHOD_DECL(void, set_text, (System::String* value));
};
}  // namespace LudraEngine
