// The rows both developer logins draw with the layout GUI: inside an area
// over the screen's upper 70 %, the open id with a button beside it, then
// the host and the port; each login adds its own enter buttons. Rows are a
// 3.5th of 68 % of the screen's height at most; captions 110 wide at most.
#pragma once

#include "LudraEngine/GUILayout.h"

namespace vask::zuv::login
{
class DevLoginForm : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static constexpr int32_t CAPTION_WIDTH = 110;
    static constexpr int32_t PORT_WIDTH = 200;

    KELTO_METHOD_DECL(static void, BeginForm, ());
    KELTO_METHOD_DECL(static void, EndForm, ());
    // The open id's field writes Zuv::OpenID; true when the button beside it is pressed.
    KELTO_METHOD_DECL(static bool, OpenIDRow, ());
    // The host's field writes Zuv::Host; the port's edited text, or null
    // while the field shows Zuv::Port unchanged.
    KELTO_METHOD_DECL(static System::String*, AddressRow, ());
    // An enter button of the last row: at least a fifth of the screen wide.
    KELTO_METHOD_DECL(static bool, EnterButton, (System::String* caption));
    // The row height's option.
    KELTO_METHOD_DECL(static LudraEngine::GUILayoutOption*, RowHeight, ());
};
}  // namespace vask::zuv::login
