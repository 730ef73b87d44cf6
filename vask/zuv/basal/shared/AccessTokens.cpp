/*
 * Copies decoded token payloads into the client's own token objects and gives those a text form.
 * ForDTO passes the payload's fields to the value factory, which fills a new object; the payload
 * must not be null, as its fields are read without a test. The text forms leave out the check key,
 * token, ticket and open key, so logging a token object does not reveal them.
 */
#include "vask/zuv/basal/shared/AccessTokens.h"

#include <string>

namespace vask::zuv::main
{
namespace
{
// A null field reads as empty text, so ToString also works on a partly filled token.
std::string TextOf(System::String* s)
{
    return s != nullptr ? s->ToUTF8() : std::string();
}
}  // namespace

PFToken* PFToken::ForDTO(PFTokenDTO* dto)
{
    return ForValues(dto->tokenID, dto->account, dto->pf, dto->timeout, dto->checkKey, dto->token);
}

PFToken* PFToken::ForValues(int64_t tokenID, System::String* account, System::String* pf, int64_t timeout,
                            System::String* checkKey, System::String* token)
{
    auto* t = Kelto::New<PFToken>();
    t->TokenID = tokenID;
    t->Account = account;
    t->PF = pf;
    t->Timeout = timeout;
    t->CheckKey = checkKey;
    t->Token = token;
    return t;
}

System::String* PFToken::ToString()
{
    return Kelto::Str("PFToken{id=" + std::to_string(TokenID) + ", account=" + TextOf(Account) + ", pf=" + TextOf(PF) +
                      ", timeout=" + std::to_string(Timeout) + "}");
}

GamesToken* GamesToken::ForValue(System::String* ip, int32_t port, System::String* ticket, System::String* openKey)
{
    auto* t = Kelto::New<GamesToken>();
    t->IP = ip;
    t->Port = port;
    t->Ticket = ticket;
    t->OpenKey = openKey;
    // Neither the payload nor the arguments supply EntryName; it starts as empty text, not null.
    t->EntryName = System::String::Empty();
    return t;
}

GamesToken* GamesToken::ForDTO(GamesTokenDTO* dto)
{
    return ForValue(dto->ip, dto->port, dto->ticket, dto->openKey);
}

// For ip "h" and port 7 the text is GamesToken{h:7}.
System::String* GamesToken::ToString()
{
    return Kelto::Str("GamesToken{" + TextOf(IP) + ":" + std::to_string(Port) + "}");
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::PFTokenDTO)
KELTO_DEFINE(vask::zuv::main::GamesTokenDTO)
KELTO_DEFINE(vask::zuv::main::PFToken)
KELTO_DEFINE(vask::zuv::main::GamesToken)
