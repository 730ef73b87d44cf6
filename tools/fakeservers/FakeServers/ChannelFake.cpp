#include "tools/fakeservers/FakeServers/ChannelFake.h"

#include <openssl/evp.h>

#include <cstdio>
#include <optional>
#include <utility>

#include "TarnwelSDK/External/Encodings.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelBuildSettings.h"

namespace fakeservers
{
namespace
{
// The values a login or its follow-ups carry that must never travel in clear.
const char* const kCredentials[] = {"info", "access_token", "token", "password", "pwd", "oldPassword", "rePass"};

fakehttp::Reply Refusal(const std::string& why)
{
    return fakehttp::JsonReply("{\"msg_code\":" + std::to_string(kChannelSignatureRefused) +
                ",\"msg_desc\":" + fakehttp::JsonText(why) + "}");
}
}  // namespace

const char* const kChannelSignedCommon[8] = {"version", "cid", "ss", "pf", "appid", "sov", "di", "sinfo"};

ChannelSettings ChannelSettings::FromScenario(const Scenario& scenario)
{
    ChannelSettings settings;
    settings.appID = scenario.channelAppID;
    std::optional<tarnwel::TarnwelBuildSettings> sdk = tarnwel::TarnwelBuildSettings::Parse(scenario.channelSettings);
    if (sdk && sdk->Problem().empty())
    {
        settings.appKey = sdk->appKey;
        settings.saltHead = sdk->signatureSalt.substr(0, 4);
        settings.saltTail = sdk->signatureSalt.substr(4);
        settings.scramblerKey = sdk->scramblerKey;
        settings.scramblerAlphabet = sdk->scramblerAlphabet;
    }
    return settings;
}

std::string Md5Hex(std::string_view text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr) != 1)
        return std::string();
    std::string hex;
    for (unsigned int i = 0; i < size; ++i)
    {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

std::string ChannelSignature(const ChannelSettings& settings, const std::vector<std::string>& values)
{
    std::string text = settings.saltHead;
    for (const std::string& v : values)
        text += v;
    return Md5Hex(text + settings.saltTail);
}

std::optional<std::string> UnscrambledText(const ChannelSettings& settings, std::string_view text)
{
    if (text.empty() || settings.scramblerKey.size() != 8 || settings.scramblerAlphabet.size() != 64)
        return std::nullopt;
    std::string swapped(text);
    std::swap(swapped[0], swapped[swapped.size() / 2]);
    std::string standard;
    for (char c : swapped)
    {
        if (c == '=')
        {
            standard += c;
            continue;
        }
        const size_t at = settings.scramblerAlphabet.find(c);
        if (at == std::string::npos)
            return std::nullopt;
        standard += tarnwel::kBase64Alphabet[at];
    }
    std::string bytes = tarnwel::Base64DecodeBytes(standard);
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        const unsigned k = static_cast<unsigned char>(settings.scramblerKey[i % 8]);
        const unsigned c = (static_cast<unsigned char>(bytes[i]) - i) & 0xFF;
        bytes[i] = static_cast<char>(~(c ^ k) & 0xFF);
    }
    return bytes;
}

bool ChannelSignedParameters(const std::string& path, std::vector<std::string>& names)
{
    static const std::map<std::string, std::vector<std::string>> signedOperations = {
        {"api/common/init", {}},
        {"api/common/checkUpdate", {"pkg_name", "game_version"}},
        {"api/user/login", {"info"}},
        {"api/user/logout", {"access_token"}},
        {"api/user/getRemark", {"idInfos"}},
        {"api/user/remark", {"mid", "remark"}},
    };
    auto found = signedOperations.find(path);
    if (found == signedOperations.end())
        return false;
    names = found->second;
    return true;
}

ChannelFake::ChannelFake(const std::vector<ChannelAnswer>& answers, const ChannelSettings& settings, int securePort,
                         int plainPort, const std::vector<HttpHostile>& hostile)
    : m_Answers(answers),
      m_Settings(settings),
      m_Hostile(hostile),
      m_Secure([this](const fakehttp::Request& r) { return Answer(r, true); }, securePort),
      m_Plain([this](const fakehttp::Request& r) { return Answer(r, false); }, plainPort)
{
}

void ChannelFake::SetLog(std::function<void(const std::string&)> log)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Log = std::move(log);
}

std::vector<std::string> ChannelFake::PlainCredentials()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_PlainCredentials;
}

std::vector<std::string> ChannelFake::LoginAccounts()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_LoginAccounts;
}

fakehttp::Reply ChannelFake::Answer(const fakehttp::Request& request, bool secure)
{
    std::string path(fakehttp::PathOf(request.path));
    if (!path.empty() && path[0] == '/')
        path.erase(0, 1);
    std::map<std::string, std::string> params;
    // The common query's values travel as they are: a '+' in them is a '+'.
    const bool read = fakehttp::ParseQuery(fakehttp::QueryOf(request.path), params, false) &&
                      (request.method != "POST" || fakehttp::ParseQuery(request.body, params, false));
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Log)
            m_Log(std::string("channel ") + (secure ? "secure " : "plain ") + request.method + " " + path + " (" +
                  std::to_string(request.body.size()) + " bytes)");
        if (!secure)
            for (const char* name : kCredentials)
                if (params.count(name) != 0)
                {
                    m_PlainCredentials.push_back(path + " " + name);
                    if (m_Log)
                        m_Log("a credential (" + std::string(name) + ") reached the plain base: " + path);
                }
    }
    if (!read)
        return Refusal("the query cannot be read");
    if (path == "api/user/login" && params.count("info") != 0)
    {
        // "account&digest" or "account&&emi": only the account is kept.
        std::optional<std::string> information = UnscrambledText(m_Settings, params["info"]);
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_LoginAccounts.push_back(information ? information->substr(0, information->find('&')) : std::string());
    }
    if (params.count("sig") != 0 && params["sig"] != Md5Hex(m_Settings.appID + "|" + m_Settings.appKey))
        return Refusal("the application signature is wrong");
    std::vector<std::string> own;
    if (ChannelSignedParameters(path, own))
    {
        std::vector<std::string> values;
        for (const char* name : kChannelSignedCommon)
            values.push_back(params[name]);
        for (const std::string& name : own)
            values.push_back(params[name]);
        if (params.count("par_sig") == 0 || params["par_sig"] != ChannelSignature(m_Settings, values))
            return Refusal("the parameters' signature is wrong");
    }
    for (const ChannelAnswer& a : m_Answers)
        if (a.path == path)
        {
            fakehttp::Reply reply = fakehttp::JsonReply(a.json);
            reply.silent = a.silent;
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (HttpHostile* h = TakeHostile(m_Hostile, path))
            {
                if (m_Log)
                    m_Log("channel answers " + path + " " + h->form);
                fakehttp::Damage(reply, h->form);
            }
            return reply;
        }
    return fakehttp::NotFound();
}
}  // namespace fakeservers
