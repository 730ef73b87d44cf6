// The access server's client: the platform token for a channel login, the
// game entries (one by id, the one entered last, all of them) and the games
// token of an entry. Each request answers at once with a result that a fiber
// finishes when the reply has come and been read: an error for a transport
// failure or a reply that is not the expected JSON (an entry list also when
// it is not whole groups of four), otherwise a success holding the envelope,
// whatever its code (callers look at IsSucceed).
//
// Every request argument is URL-escaped, so no token or id changes the path,
// adds a parameter or moves a form's split. Nothing here logs a reply or a
// request's address: they carry tokens.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/Service.h"
#include "vask/zuv/basal/shared/AccessModels.h"
#include "vask/zuv/basal/shared/AccessTokens.h"
#include "vask/zuv/login/ChannelTypes.h"

namespace LudraEngine
{
class WWW;
}

namespace vask::zuv::login
{
using main::GamesTokenDTO;
using main::PFTokenDTO;
using main::TextList;
using main::WebResult;

using PFTokenResult = basal::SimpleCResultOf<WebResult<PFTokenDTO*>*>;
using EntriesResult = basal::SimpleCResultOf<WebResult<TextList*>*>;
using GamesTokenResult = basal::SimpleCResultOf<WebResult<GamesTokenDTO*>*>;

class AccessService : public basal::Service
{
    KELTO_SCRIPT_CLASS(basal::Service)
public:
    // What the system configuration adds to the context.
    static AccessService* Create() { return Kelto::New<AccessService>(); }

    static constexpr const char* URL_VaskSDKAuth = "{0}/{1}/{2}/auth?sid={3}&uid={4}";
    static constexpr const char* URL_GetEntry = "{0}/{1}/platforms/{2}/{3}?pf_token={4}";
    static constexpr const char* URL_GetLastEntry = "{0}/{1}/platforms/{2}/last?pf_token={3}";
    static constexpr const char* URL_GetAllEntries = "{0}/{1}/platforms/{2}/all?pf_token={3}";
    static constexpr const char* URL_GamesAuth = "{0}/{1}/entries/{2}/auth?pf_token={3}&device={4}&deviceID={5}";

    KELTO_METHOD_DECL(PFTokenResult*, VaskSDKAuth, (ChannelType ct, System::String* sid, System::String* uid));
    KELTO_METHOD_DECL(EntriesResult*, GetEntry, (System::String* pfToken, System::String* pf, int32_t entryID));
    KELTO_METHOD_DECL(EntriesResult*, GetLastEntry, (System::String* pfToken, System::String* pf));
    KELTO_METHOD_DECL(EntriesResult*, GetAllEntries, (System::String* pfToken, System::String* pf));
    KELTO_METHOD_DECL(GamesTokenResult*, GamesAuth, (int32_t entryID, System::String* pfToken));

    // The addresses the requests go to, from the context's host and name.
    KELTO_METHOD_DECL(static System::String*, VaskSDKAuthURL, (ChannelType ct, System::String* sid, System::String* uid));
    KELTO_METHOD_DECL(static System::String*, GetEntryURL,
                      (System::String* pfToken, System::String* pf, int32_t entryID));
    KELTO_METHOD_DECL(static System::String*, GetLastEntryURL, (System::String* pfToken, System::String* pf));
    KELTO_METHOD_DECL(static System::String*, GetAllEntriesURL, (System::String* pfToken, System::String* pf));
    KELTO_METHOD_DECL(static System::String*, GamesAuthURL, (int32_t entryID, System::String* pfToken));
    // The format with {0} the host, {1} the name and {2}... the arguments,
    // each escaped (a null one as the empty text).
    static System::String* Format(const char* format, std::initializer_list<System::String*> args);

    // The transfers, for any of the payloads: a GET, a form post split at
    // the last separator of the address, a post of a JSON text.
    template <class T>
    static Kelto::Enumerator DoGet(System::String* url, basal::SimpleCResultOf<WebResult<T>*>* result);
    template <class T>
    static Kelto::Enumerator DoPostFrom(System::String* url, basal::SimpleCResultOf<WebResult<T>*>* result);
    template <class T>
    static Kelto::Enumerator DoPostJSON(System::String* url, System::String* json,
                                        basal::SimpleCResultOf<WebResult<T>*>* result);

private:
    template <class T>
    static void Complete(LudraEngine::WWW* www, System::String* url, basal::SimpleCResultOf<WebResult<T>*>* result);
};
}  // namespace vask::zuv::login
