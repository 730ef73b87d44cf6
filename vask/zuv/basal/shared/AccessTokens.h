// The two tokens the access server issues, as the context keeps them: the
// platform token (who the player is to the game) and the games token (where
// and with what the player enters one game server), with the reply bodies
// they are read from. Their one-line descriptions leave out every secret.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::main
{
// The body of the platform-token reply (member names as on the wire).
class PFTokenDTO : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int64_t, tokenID);
    KELTO_MEMBER(System::String*, account);
    KELTO_MEMBER(System::String*, pf);
    KELTO_MEMBER(int64_t, timeout);
    KELTO_MEMBER(System::String*, checkKey);
    KELTO_MEMBER(System::String*, token);
};

// The body of the games-token reply.
class GamesTokenDTO : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::String*, ip);
    KELTO_MEMBER(int32_t, port);
    KELTO_MEMBER(System::String*, ticket);
    KELTO_MEMBER(System::String*, openKey);
};

class PFToken : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Field by field; a null body raises NullReferenceException.
    KELTO_METHOD_DECL(static PFToken*, ForDTO, (PFTokenDTO * dto));
    KELTO_METHOD_DECL(static PFToken*, ForValues,
                      (int64_t tokenID, System::String* account, System::String* pf, int64_t timeout,
                       System::String* checkKey, System::String* token));
    // Id, account, platform and time-out: never the check key or the token.
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;

    KELTO_MEMBER(int64_t, TokenID);
    KELTO_MEMBER(System::String*, Account);
    KELTO_MEMBER(System::String*, PF);
    KELTO_MEMBER(int64_t, Timeout);
    KELTO_MEMBER(System::String*, CheckKey);
    KELTO_MEMBER(System::String*, Token);
};

class GamesToken : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // EntryName empty, EntryID 0.
    KELTO_METHOD_DECL(static GamesToken*, ForValue,
                      (System::String * ip, int32_t port, System::String* ticket, System::String* openKey));
    KELTO_METHOD_DECL(static GamesToken*, ForDTO, (GamesTokenDTO * dto));
    // Address and port: never the ticket or the open key.
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;

    KELTO_MEMBER(System::String*, IP);
    KELTO_MEMBER(int32_t, Port);
    KELTO_MEMBER(System::String*, Ticket);
    KELTO_MEMBER(System::String*, OpenKey);
    KELTO_MEMBER(System::String*, EntryName);
    KELTO_MEMBER(int32_t, EntryID);
};
}  // namespace vask::zuv::main
