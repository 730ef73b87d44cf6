// Puts the text of its key into the label of its own object (or, for a
// sprite, the sprite of that name), at start, on
// every later enable and whenever the language changes. An empty key is
// taken from the label's text once, and kept.
#pragma once

#include "LudraEngine/Component.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace vask::widgets
{
class UILocalize : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(System::String*, key);
    KELTO_MEMBER(bool, mStarted, WEXO_STATE);

    KELTO_METHOD_DECL(void, Ctor, ()) { KeltoBehaviour::Ctor(); }
    // An empty text does nothing. A label shows it (the field's default text
    // when the label is an input field's); a sprite takes it as its name.
    KELTO_METHOD_DECL(void, set_value, (System::String * value));
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnLocalize, ());
};
}  // namespace vask::widgets
