// The dialog that asks the player to let the application use the camera or
// the microphone. On this platform the system asks by itself, so the dialog
// draws nothing and changes nothing; it stays hidden from the menu of
// components that can be added (an empty menu path).
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Rect.h"
#include "LudraEngine/Texture.h"

namespace LudraEngine
{
class AddComponentMenu;

class UserAuthorizationDialog : public KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Attribute(HiddenFromMenu()))
public:
    KELTO_LITERAL(int32_t, width, 385, .Flags(Kelto::kFieldPublic));
    KELTO_LITERAL(int32_t, height, 155, .Flags(Kelto::kFieldPublic));
    KELTO_MEMBER(Rect, windowRect, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Texture*, warningIcon, .Flags(Kelto::kFieldPrivate));

    KELTO_METHOD_DECL(void, Start, ()) {}
    KELTO_METHOD_DECL(void, OnGUI, ()) {}
    KELTO_METHOD_DECL(void, DoUserAuthorizationDialog, (int32_t windowID)) { (void)windowID; }

private:
    static AddComponentMenu* HiddenFromMenu();
};
}  // namespace LudraEngine
