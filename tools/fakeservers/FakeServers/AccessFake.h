// The access server on 127.0.0.1, answering from a scenario's [access]
// part in its reply envelope ({"result": 100, "body": ...}):
//   POST|GET /<name>/<channel>/auth       sid, uid: a platform token
//   GET /<name>/platforms/<pf>/<id>       pf_token: that entry (four texts)
//   GET /<name>/platforms/<pf>/last       pf_token: the entry entered last
//   GET /<name>/platforms/<pf>/all        pf_token: every entry
//   POST|GET /<name>/entries/<id>/auth    pf_token, device, deviceID: the
//                                         games token, naming the game fake
// Parameters come in the query or a form body. A platform token it did not
// issue, an unknown login or entry get another result and no body. The log
// names paths without their queries: no token or ticket reaches it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "tools/fakeservers/FakeServers/Scenario.h"
#include "tools/fakeservers/HttpServer/HttpServer.h"

namespace fakeservers
{
// The reply codes other than success.
inline constexpr int32_t kAccessOK = 100;
inline constexpr int32_t kAccessUnknownLogin = 201;
inline constexpr int32_t kAccessBadToken = 202;
inline constexpr int32_t kAccessNoEntry = 203;
inline constexpr int32_t kAccessBadRequest = 204;

class AccessFake
{
public:
    // gamePort: the game fake's port, named in games tokens.
    AccessFake(const AccessPart& part, int gamePort, int port = 0);

    bool Listening() const { return m_Http.Listening(); }
    const std::string& Error() const { return m_Http.Error(); }
    int Port() const { return m_Http.Port(); }
    // What the client's settings name: the host and the server's name.
    std::string Host() const { return "http://127.0.0.1:" + std::to_string(Port()); }
    const std::string& Name() const { return m_Part.name; }

    void SetLog(std::function<void(const std::string&)> log);
    size_t Refused() const { return m_Http.Refused(); }

private:
    fakehttp::Reply Answer(const fakehttp::Request& request);
    fakehttp::Reply Answered(const fakehttp::Request& request, std::string& operation);
    std::string Issue(const AccessAccount& account);

    AccessPart m_Part;  // its hostile answers counted down
    const int m_GamePort;
    std::mutex m_Mutex;                            // the tokens, the log
    std::map<std::string, std::string> m_Tokens;   // token -> pf
    uint64_t m_Issued = 0;
    std::function<void(const std::string&)> m_Log;
    fakehttp::HttpServer m_Http;  // last: its thread stops before the rest goes
};
}  // namespace fakeservers
