// Who the player is to the game server's login, read from the context: the
// open id, and the open key and ticket of the games token this login got;
// the login's answer records there whether the player has a role.
#pragma once

#include "vask/zuv/basal/server/ZuvAuthorizer.h"

namespace vask::zuv::login
{
class ZuvLoginIdentity : public System::Object, public basal::LoginIdentity
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::basal::LoginIdentity>()))
public:
    KELTO_METHOD_DECL(System::String*, get_OpenID, ()) override;
    // Null before the games token.
    KELTO_METHOD_DECL(System::String*, get_OpenKey, ()) override;
    KELTO_METHOD_DECL(System::String*, get_Ticket, ()) override;
    KELTO_METHOD_DECL(void, set_HasRole, (bool value)) override;
};
}  // namespace vask::zuv::login
