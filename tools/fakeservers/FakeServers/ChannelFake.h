// The channel API on 127.0.0.1: two listeners standing in for the SDK's
// secure and plain base addresses (TLS itself is not played), answering the
// operations a scenario's [channel] part lists with its JSON texts, or not
// at all. Every request carrying the common query has its application
// signature ("sig") checked, and the signed operations their "par_sig"
// (the common values and the operation's own, salted); a wrong one gets
// {"msg_code": 5001, "msg_desc": ...}. A credential (login information, a
// token, a password) that reaches the plain listener is reported. The log
// names paths, never the values.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/fakeservers/FakeServers/Scenario.h"
#include "tools/fakeservers/HttpServer/HttpServer.h"

namespace fakeservers
{
inline constexpr int32_t kChannelSignatureRefused = 5001;

// What the fake checks against: the application's identifier, and from the
// SDK's build settings the application key, the signature salt's halves
// (4 characters each) and the scrambler's key and alphabet. A scenario
// without channel settings has none, and every signed request is refused.
struct ChannelSettings
{
    std::string appID, appKey, saltHead, saltTail, scramblerKey, scramblerAlphabet;
    static ChannelSettings FromScenario(const Scenario& scenario);
};

// The lower-case hexadecimal MD5 of a text.
std::string Md5Hex(std::string_view text);
// The common values in the order they are signed.
extern const char* const kChannelSignedCommon[8];
// The signature of a list: the salt's halves around the texts run together.
std::string ChannelSignature(const ChannelSettings& settings, const std::vector<std::string>& values);
// The text the SDK scrambled with these settings; none when it is no
// scrambled text of theirs.
std::optional<std::string> UnscrambledText(const ChannelSettings& settings, std::string_view text);
// The operation's own signed parameters, after the common ones; false for a
// path that carries no "par_sig".
bool ChannelSignedParameters(const std::string& path, std::vector<std::string>& names);

class ChannelFake
{
public:
    // hostile: the answers damaged for the first requests of their paths.
    ChannelFake(const std::vector<ChannelAnswer>& answers, const ChannelSettings& settings, int securePort = 0,
                int plainPort = 0, const std::vector<HttpHostile>& hostile = {});

    bool Listening() const { return m_Secure.Listening() && m_Plain.Listening(); }
    std::string Error() const { return m_Secure.Error() + m_Plain.Error(); }
    int SecurePort() const { return m_Secure.Port(); }
    int PlainPort() const { return m_Plain.Port(); }
    // The base addresses, with their closing "/".
    std::string SecureBase() const { return "http://127.0.0.1:" + std::to_string(SecurePort()) + "/"; }
    std::string PlainBase() const { return "http://127.0.0.1:" + std::to_string(PlainPort()) + "/"; }

    void SetLog(std::function<void(const std::string&)> log);
    // One line per credential seen on the plain listener: its path and the
    // parameter's name.
    std::vector<std::string> PlainCredentials();
    // The account of each login request, in order (the account only: the
    // rest of the login information is never kept).
    std::vector<std::string> LoginAccounts();

private:
    fakehttp::Reply Answer(const fakehttp::Request& request, bool secure);

    const std::vector<ChannelAnswer> m_Answers;
    const ChannelSettings m_Settings;
    std::mutex m_Mutex;  // the log, the report, the hostile answers left
    std::vector<HttpHostile> m_Hostile;
    std::function<void(const std::string&)> m_Log;
    std::vector<std::string> m_PlainCredentials;
    std::vector<std::string> m_LoginAccounts;
    // Last: their threads stop before the rest goes.
    fakehttp::HttpServer m_Secure;
    fakehttp::HttpServer m_Plain;
};
}  // namespace fakeservers
