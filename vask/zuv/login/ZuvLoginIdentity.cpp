/*
 * Answers the game server login's questions straight from the context's static fields and keeps no
 * copy, so an open id or games token replaced between two logins is seen at the next call.
 */
#include "vask/zuv/login/ZuvLoginIdentity.h"

#include "vask/zuv/basal/shared/AccessTokens.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::login
{
using namespace vask::zuv::main;

System::String* ZuvLoginIdentity::get_OpenID()
{
    return Zuv::OpenID;
}

System::String* ZuvLoginIdentity::get_OpenKey()
{
    return Zuv::GamesToken != nullptr ? Zuv::GamesToken->OpenKey.Get() : nullptr;
}

System::String* ZuvLoginIdentity::get_Ticket()
{
    return Zuv::GamesToken != nullptr ? Zuv::GamesToken->Ticket.Get() : nullptr;
}

void ZuvLoginIdentity::set_HasRole(bool value)
{
    Zuv::HasRole = value;
}
}  // namespace vask::zuv::login

KELTO_DEFINE(vask::zuv::login::ZuvLoginIdentity)
