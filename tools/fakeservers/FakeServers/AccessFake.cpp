#include "tools/fakeservers/FakeServers/AccessFake.h"

#include <cstdio>
#include <random>
#include <vector>

namespace fakeservers
{
namespace
{
std::vector<std::string> Segments(std::string_view path)
{
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= path.size())
    {
        size_t end = path.find('/', at);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > at)
            parts.emplace_back(path.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

fakehttp::Reply Result(int32_t result, const std::string& body = "null")
{
    return fakehttp::JsonReply("{\"result\":" + std::to_string(result) + ",\"body\":" + body + "}");
}

std::string EntryTexts(const AccessEntry& e)
{
    return fakehttp::JsonText(std::to_string(e.id)) + "," + fakehttp::JsonText(e.name) + "," +
           fakehttp::JsonText(std::to_string(e.state)) + "," + fakehttp::JsonText(std::to_string(e.online));
}

std::string RandomHex(size_t bytes)
{
    static std::random_device device;
    std::string text;
    for (size_t i = 0; i < bytes; ++i)
    {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(device() & 0xFF));
        text += pair;
    }
    return text;
}
}  // namespace

AccessFake::AccessFake(const AccessPart& part, int gamePort, int port)
    : m_Part(part), m_GamePort(gamePort), m_Http([this](const fakehttp::Request& r) { return Answer(r); }, port)
{
}

void AccessFake::SetLog(std::function<void(const std::string&)> log)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Log = std::move(log);
}

std::string AccessFake::Issue(const AccessAccount& account)
{
    const std::string token = RandomHex(16);
    m_Tokens[token] = account.pf;
    const uint64_t id = ++m_Issued;
    return "{\"tokenID\":" + std::to_string(id) + ",\"account\":" + fakehttp::JsonText(account.account) +
           ",\"pf\":" + fakehttp::JsonText(account.pf) + ",\"timeout\":86400000,\"checkKey\":" +
           fakehttp::JsonText(RandomHex(8)) + ",\"token\":" + fakehttp::JsonText(token) + "}";
}

// The answer, damaged as the scenario's hostile line for the operation asks
// while it has times left.
fakehttp::Reply AccessFake::Answer(const fakehttp::Request& request)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const std::string_view path = fakehttp::PathOf(request.path);
    if (m_Log)
        m_Log("access " + request.method + " " + std::string(path) + " (" + std::to_string(request.body.size()) +
              " bytes)");
    std::string operation;
    fakehttp::Reply reply = Answered(request, operation);
    if (HttpHostile* h = TakeHostile(m_Part.hostile, operation))
    {
        if (m_Log)
            m_Log("access answers " + operation + " " + h->form);
        fakehttp::Damage(reply, h->form);
    }
    return reply;
}

fakehttp::Reply AccessFake::Answered(const fakehttp::Request& request, std::string& operation)
{
    const std::string_view path = fakehttp::PathOf(request.path);
    std::map<std::string, std::string> params;
    if (!fakehttp::ParseQuery(fakehttp::QueryOf(request.path), params) ||
        (request.method == "POST" && !fakehttp::ParseQuery(request.body, params)))
        return Result(kAccessBadRequest);
    const std::vector<std::string> parts = Segments(path);
    if (parts.size() < 3 || parts[0] != m_Part.name)
        return fakehttp::NotFound();
    if (parts.size() == 3 && parts[2] == "auth")
    {
        operation = "auth";
        for (const AccessAccount& a : m_Part.accounts)
            if (a.channel == parts[1] && a.sid == params["sid"] && a.uid == params["uid"])
                return Result(kAccessOK, Issue(a));
        return Result(kAccessUnknownLogin);
    }
    auto token = m_Tokens.find(params["pf_token"]);
    if (token == m_Tokens.end())
        return Result(kAccessBadToken);
    if (parts.size() == 4 && parts[1] == "platforms")
    {
        operation = parts[3] == "last" || parts[3] == "all" ? parts[3] : "entry";
        if (parts[2] != token->second)
            return Result(kAccessBadToken);
        std::string list;
        for (const AccessEntry& e : m_Part.entries)
        {
            const bool wanted = parts[3] == "all" || (parts[3] == "last" && e.id == m_Part.last) ||
                                parts[3] == std::to_string(e.id);
            if (wanted)
                list += (list.empty() ? "" : ",") + EntryTexts(e);
        }
        if (list.empty() && parts[3] != "all")
            return Result(kAccessNoEntry);
        return Result(kAccessOK, "[" + list + "]");
    }
    if (parts.size() == 4 && parts[1] == "entries" && parts[3] == "auth")
    {
        operation = "games";
        for (const GamesGrant& g : m_Part.grants)
            if (std::to_string(g.entry) == parts[2])
                return Result(kAccessOK, "{\"ip\":\"127.0.0.1\",\"port\":" + std::to_string(m_GamePort) +
                                             ",\"ticket\":" + fakehttp::JsonText(g.ticket) +
                                             ",\"openKey\":" + fakehttp::JsonText(g.openKey) + "}");
        return Result(kAccessNoEntry);
    }
    return fakehttp::NotFound();
}
}  // namespace fakeservers
