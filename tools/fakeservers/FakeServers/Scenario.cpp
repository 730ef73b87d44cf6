#include "tools/fakeservers/FakeServers/Scenario.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <utility>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelBuildSettings.h"
#include "tools/fakeservers/FakeServers/FrameServer.h"
#include "tools/fakeservers/FakeServers/MessageText.h"
#include "tools/fakeservers/HttpServer/HttpServer.h"
#include "vask/zuv/basal/server/Services.h"

namespace fakeservers
{
namespace
{
enum class Section
{
    Head,
    Game,
    Access,
    Channel,
};

struct LineReader
{
    std::string_view rest;

    std::string_view Word()
    {
        size_t a = rest.find_first_not_of(" \t");
        if (a == std::string_view::npos)
        {
            rest = {};
            return {};
        }
        size_t b = rest.find_first_of(" \t", a);
        std::string_view word = rest.substr(a, b == std::string_view::npos ? std::string_view::npos : b - a);
        rest = b == std::string_view::npos ? std::string_view() : rest.substr(b);
        return word;
    }
    std::string_view Rest()
    {
        size_t a = rest.find_first_not_of(" \t");
        std::string_view all = a == std::string_view::npos ? std::string_view() : rest.substr(a);
        size_t b = all.find_last_not_of(" \t");
        rest = {};
        return b == std::string_view::npos ? std::string_view() : all.substr(0, b + 1);
    }
};

bool Int(std::string_view word, int64_t low, int64_t high, int64_t& value)
{
    std::string s(word);
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (s.empty() || *end != 0 || errno == ERANGE || v < low || v > high)
        return false;
    value = v;
    return true;
}

std::optional<StepKind> ReplyKind(std::string_view word)
{
    static constexpr std::pair<std::string_view, StepKind> kinds[] = {
        {"reply", StepKind::Reply},
        {"reply-truncated", StepKind::ReplyTruncated},
        {"reply-unasked", StepKind::ReplyUnasked},
        {"reply-wrong-type", StepKind::ReplyWrongType},
        {"reply-malformed", StepKind::ReplyMalformed},
        {"reply-huge-count", StepKind::ReplyHugeCount},
        {"reply-huge-string", StepKind::ReplyHugeString},
    };
    for (const auto& [name, kind] : kinds)
        if (word == name)
            return kind;
    return std::nullopt;
}

bool Int32(std::string_view word, int32_t& value)
{
    int64_t v = 0;
    if (!Int(word, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v))
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

class Loader
{
public:
    Loader(const std::string& name, const std::string& folder, Scenario& scenario, std::string& error)
        : m_Name(name), m_Folder(folder), m_Scenario(scenario), m_Error(error)
    {
    }

    bool Read(std::string_view text)
    {
        if (text.size() > kMaxScenarioBytes)
            return Fail(0, "the file is over 1 MiB");
        size_t at = 0;
        int line = 0;
        while (at <= text.size())
        {
            size_t end = text.find('\n', at);
            if (end == std::string_view::npos)
                end = text.size();
            std::string_view row = text.substr(at, end - at);
            if (!row.empty() && row.back() == '\r')
                row.remove_suffix(1);
            ++line;
            at = end + 1;
            if (!Line(row, line))
                return false;
        }
        if (!m_Pushes.empty())
            return Fail(m_PushLine, "a push needs a reply after it to travel with");
        return true;
    }

private:
    bool Fail(int line, const std::string& message)
    {
        m_Error = m_Name + ":" + std::to_string(line) + ": " + message;
        return false;
    }

    bool Line(std::string_view row, int line)
    {
        LineReader words{row};
        std::string_view first = words.Word();
        if (first.empty() || first[0] == '#')
            return true;
        if (first == "[game]" || first == "[access]" || first == "[channel]")
        {
            m_Section = first == "[game]" ? Section::Game : first == "[access]" ? Section::Access : Section::Channel;
            if (m_Section == Section::Access)
                m_Scenario.access.present = true;
            return words.Rest().empty() || Fail(line, "a section line holds its name alone");
        }
        switch (m_Section)
        {
            case Section::Head: return HeadLine(first, words, line);
            case Section::Game: return GameLine(first, words, line);
            case Section::Access: return AccessLine(first, words, line);
            case Section::Channel: return ChannelLine(first, words, line);
        }
        return true;
    }

    bool HeadLine(std::string_view word, LineReader& words, int line)
    {
        if (word != "secrets" && word != "channel-settings")
            return Fail(line, "'" + std::string(word) +
                                  "' outside a section (secrets, channel-settings, [game], [access], [channel])");
        std::string file(words.Rest());
        if (file.empty())
            return Fail(line, std::string(word) + " needs a file");
        // The file lies in the scenario's folder or below it, whatever the line says.
        if (file[0] == '/' || file == ".." || file.rfind("../", 0) == 0 || file.find("/../") != std::string::npos ||
            (file.size() >= 3 && file.compare(file.size() - 3, 3, "/..") == 0))
            return Fail(line, std::string(word) + " names a file in the scenario's folder");
        std::ifstream in(m_Folder + "/" + file, std::ios::binary);
        if (!in)
            return Fail(line, "cannot read the " + std::string(word) + " file " + file);
        std::string text(kMaxScenarioBytes + 1, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxScenarioBytes)
            return Fail(line, "the " + std::string(word) + " file is over 1 MiB");
        if (word == "secrets")
        {
            m_Scenario.secrets = text;
            return true;
        }
        std::optional<tarnwel::TarnwelBuildSettings> settings = tarnwel::TarnwelBuildSettings::Parse(text);
        if (!settings)
            return Fail(line, "the channel settings cannot be read");
        if (std::string problem = settings->Problem(); !problem.empty())
            return Fail(line, "the channel settings cannot serve: " + problem);
        m_Scenario.channelSettings = text;
        return true;
    }

    bool AddStep(Step step, int line)
    {
        if (m_Scenario.game.size() >= kMaxScenarioSteps)
            return Fail(line, "more than 10,000 steps");
        if (m_Ended)
            return Fail(line, "a step after end");
        step.line = line;
        m_Scenario.game.push_back(std::move(step));
        return true;
    }

    bool Handler(std::string_view word, int32_t& handler, int line)
    {
        if (!Int32(word, handler))
            return Fail(line, "'" + std::string(word) + "' is not a handler identifier");
        if (!KnownHandler(handler))
            return Fail(line, "the game server has no handler " + std::string(word));
        return true;
    }

    // A body: a message in text or hex; the pushes so far go into it.
    bool Body(std::string_view text, std::vector<uint8_t>& bytes, int line)
    {
        Kelto::Ref<System::Object> message;
        if (text.substr(0, 4) == "hex:")
        {
            TextError e;
            if (!ReadHex(text.substr(4), bytes, e))
                return Fail(line, e.message + " at offset " + std::to_string(4 + e.offset) + " of the body");
            if (m_Pushes.empty())
                return true;
            return Fail(line, "a pushed alteration needs a body written as a message, not in hex");
        }
        if (!text.empty())
        {
            size_t at = 0;
            TextError e;
            message = ReadMessageText(text, at, e);
            if (message == nullptr)
                return Fail(line, e.message + " at offset " + std::to_string(e.offset) + " of the body");
            if (at != text.size())
                return Fail(line, "text after the body at offset " + std::to_string(at));
        }
        if (message == nullptr && !m_Pushes.empty())
            message = NewMessageOfClass("BaseDTO");
        for (size_t i = 0; i < m_Pushes.size(); ++i)
            if (!SetMemberByTag(message.Get(), m_PushTags[i], m_Pushes[i]))
                return Fail(m_PushLine, "no alteration member of tag " + std::to_string(m_PushTags[i]) +
                                            " takes that message");
        m_Pushes.clear();
        m_PushTags.clear();
        if (message != nullptr)
            bytes = MessageBytes(message.Get());
        return true;
    }

    bool GameLine(std::string_view word, LineReader& words, int line)
    {
        Step step;
        if (word == "expect")
        {
            step.kind = StepKind::Expect;
            if (!Handler(words.Word(), step.handler, line))
                return false;
            std::string_view rest = words.Rest();
            if (!rest.empty() && rest[0] == '#')
            {
                LineReader ids{rest};
                std::string_view id = ids.Word();
                if (!Int32(id.substr(1), step.id) || step.id < 0)
                    return Fail(line, "'" + std::string(id) + "' is not a request identifier");
                rest = ids.Rest();
            }
            Kelto::TracedVector<System::Object*> values;
            TextError e;
            std::vector<size_t> any;
            if (!ReadParameterText(rest, values, e, &any))
                return Fail(line, e.message + " at offset " + std::to_string(e.offset) + " of the parameters");
            step.parameters = std::string(rest);
            m_Expected = true;
            m_ExpectedBesidesLogin = m_ExpectedBesidesLogin ||
                                     (step.handler != vask::zuv::server::LoginService::OPERATION_ID_Login &&
                                      step.handler != vask::zuv::server::LoginService::OPERATION_ID_Relogin);
            return AddStep(std::move(step), line);
        }
        if (word == "expect-again")
        {
            step.kind = StepKind::ExpectAgain;
            if (!m_ExpectedBesidesLogin)
                return Fail(line, "expect-again before any expected request but a login");
            if (!words.Rest().empty())
                return Fail(line, "expect-again takes nothing after it");
            return AddStep(std::move(step), line);
        }
        if (std::optional<StepKind> kind = ReplyKind(word))
        {
            step.kind = *kind;
            if (!Handler(words.Word(), step.handler, line))
                return false;
            std::string_view result = words.Word();
            if (!Int32(result, step.result))
                return Fail(line, "'" + std::string(result) + "' is not a result code");
            if (!m_Expected)
                return Fail(line, "a reply before any expected request");
            if (step.kind == StepKind::ReplyMalformed || step.kind == StepKind::ReplyHugeCount)
                return (words.Rest().empty() && m_Pushes.empty() && AddStep(std::move(step), line)) ||
                       Fail(line, std::string(word) + " <handler> <result> carries no body");
            if (step.kind == StepKind::ReplyHugeString)
            {
                int64_t megabytes = 0;
                if (!Int(words.Word(), 1, kMaxHugeStringMegabytes, megabytes) || !words.Rest().empty())
                    return Fail(line, "reply-huge-string <handler> <result> <megabytes, 1 to 200>");
                step.megabytes = static_cast<int32_t>(megabytes);
                return AddStep(std::move(step), line);
            }
            std::string_view body = words.Rest();
            if (step.kind == StepKind::ReplyWrongType && (body.empty() || body.substr(0, 4) == "hex:"))
                return Fail(line, "reply-wrong-type needs its body written as a message");
            if (!Body(body, step.body, line))
                return false;
            return AddStep(std::move(step), line);
        }
        if (word == "push")
        {
            int32_t tag = 0;
            std::string_view t = words.Word();
            if (!Int32(t, tag))
                return Fail(line, "'" + std::string(t) + "' is not a field tag");
            std::string_view text = words.Rest();
            size_t at = 0;
            TextError e;
            Kelto::Ref<System::Object> value = ReadMessageText(text, at, e);
            if (value == nullptr)
                return Fail(line, e.message + " at offset " + std::to_string(e.offset) + " of the body");
            if (at != text.size())
                return Fail(line, "text after the body at offset " + std::to_string(at));
            Kelto::Ref<System::Object> probe = NewMessageOfClass("BaseDTO");
            if (!SetMemberByTag(probe.Get(), tag, value.Get()))
                return Fail(line, "no alteration member of tag " + std::to_string(tag) + " takes that message");
            m_Pushes.push_back(value.Get());
            m_PushTags.push_back(tag);
            m_PushLine = line;
            return true;
        }
        if (word == "withhold" || word == "drop" || word == "end")
        {
            step.kind = word == "withhold" ? StepKind::Withhold : word == "drop" ? StepKind::Drop : StepKind::End;
            if (!words.Rest().empty())
                return Fail(line, std::string(word) + " takes nothing after it");
            if (!AddStep(std::move(step), line))
                return false;
            m_Ended = word == "end";
            return true;
        }
        if (word == "delay")
        {
            step.kind = StepKind::Delay;
            std::string s(words.Word());
            char* end = nullptr;
            step.seconds = std::strtod(s.c_str(), &end);
            if (s.empty() || *end != 0 || !(step.seconds >= 0 && step.seconds <= kMaxDelaySeconds))
                return Fail(line, "a delay is 0 to 60 seconds");
            return AddStep(std::move(step), line);
        }
        return Fail(line, "unknown step '" + std::string(word) + "'");
    }

    // "<where> <form> [<times>]" of a hostile line.
    static bool Hostile(LineReader& words, HttpHostile& h)
    {
        h.where = std::string(words.Word());
        h.form = std::string(words.Word());
        std::string_view times = words.Word();
        int64_t n = 1;
        if (h.where.empty() || !fakehttp::IsDamageForm(h.form) || (!times.empty() && !Int(times, 1, 100, n)) ||
            !words.Rest().empty())
            return false;
        h.times = static_cast<int32_t>(n);
        return true;
    }

    bool AccessLine(std::string_view word, LineReader& words, int line)
    {
        AccessPart& a = m_Scenario.access;
        if (word == "name")
        {
            a.name = std::string(words.Rest());
            return (!a.name.empty() && a.name.find_first_of("/?# ") == std::string::npos) ||
                   Fail(line, "a name is one path segment");
        }
        if (word == "account")
        {
            AccessAccount account{line, std::string(words.Word()), std::string(words.Word()),
                                  std::string(words.Word()), std::string(words.Word()), std::string(words.Word())};
            if (account.pf.empty() || !words.Rest().empty())
                return Fail(line, "account <channel code> <sid> <uid> <account> <pf>");
            a.accounts.push_back(account);
            return true;
        }
        if (word == "entry")
        {
            AccessEntry entry;
            if (!Int32(words.Word(), entry.id) || !Int32(words.Word(), entry.state) ||
                !Int32(words.Word(), entry.online))
                return Fail(line, "entry <id> <state> <online> <name>");
            entry.name = std::string(words.Rest());
            a.entries.push_back(entry);
            return true;
        }
        if (word == "last")
        {
            return (Int32(words.Word(), a.last) && words.Rest().empty()) || Fail(line, "last <entry id>");
        }
        if (word == "games")
        {
            GamesGrant grant;
            if (!Int32(words.Word(), grant.entry))
                return Fail(line, "games <entry id> <ticket> <open key>");
            grant.ticket = std::string(words.Word());
            grant.openKey = std::string(words.Word());
            if (grant.openKey.empty() || !words.Rest().empty())
                return Fail(line, "games <entry id> <ticket> <open key>");
            a.grants.push_back(grant);
            return true;
        }
        if (word == "hostile")
        {
            HttpHostile h;
            const bool operation = Hostile(words, h) && (h.where == "auth" || h.where == "last" || h.where == "all" ||
                                                         h.where == "entry" || h.where == "games");
            if (!operation)
                return Fail(line, "hostile auth|last|all|entry|games truncated|malformed|status|close [<times, 1 to 100>]");
            a.hostile.push_back(h);
            return true;
        }
        return Fail(line, "unknown access line '" + std::string(word) + "'");
    }

    bool ChannelLine(std::string_view word, LineReader& words, int line)
    {
        if (word == "appid")
        {
            m_Scenario.channelAppID = std::string(words.Rest());
            return (!m_Scenario.channelAppID.empty() &&
                    m_Scenario.channelAppID.find_first_of(" \t&=?%") == std::string::npos) ||
                   Fail(line, "appid <text without blanks or query characters>");
        }
        if (word == "hostile")
        {
            HttpHostile h;
            if (!Hostile(words, h))
                return Fail(line, "hostile <path> truncated|malformed|status|close [<times, 1 to 100>]");
            m_Scenario.channelHostile.push_back(h);
            return true;
        }
        if (word != "answer")
            return Fail(line, "unknown channel line '" + std::string(word) + "'");
        ChannelAnswer answer;
        answer.line = line;
        answer.path = std::string(words.Word());
        std::string_view rest = words.Rest();
        if (answer.path.empty() || rest.empty())
            return Fail(line, "answer <path> silence | <JSON object>");
        if (rest == "silence")
            answer.silent = true;
        else if (rest.front() != '{' || rest.back() != '}')
            return Fail(line, "an answer is a JSON object or silence");
        else
            answer.json = std::string(rest);
        m_Scenario.channel.push_back(answer);
        return true;
    }

    const std::string& m_Name;
    const std::string& m_Folder;
    Scenario& m_Scenario;
    std::string& m_Error;
    Section m_Section = Section::Head;
    bool m_Expected = false;
    bool m_ExpectedBesidesLogin = false;
    bool m_Ended = false;
    Kelto::TracedVector<System::Object*> m_Pushes;  // the alterations the next reply carries
    std::vector<int32_t> m_PushTags;
    int m_PushLine = 0;
};
}  // namespace

bool KnownHandler(int32_t handler)
{
    std::span<const int32_t> ids = vask::zuv::server::OperationIDs();
    return std::find(ids.begin(), ids.end(), handler) != ids.end();
}

bool ReadScenario(std::string_view text, const std::string& name, const std::string& folder, Scenario& scenario,
                  std::string& error)
{
    scenario = Scenario{};
    scenario.file = name;
    Loader loader(name, folder, scenario, error);
    return loader.Read(text);
}

bool LoadScenario(const std::string& path, Scenario& scenario, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = path + ": cannot be read";
        return false;
    }
    // One byte past the limit is enough to refuse the file.
    std::string text(kMaxScenarioBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad())
    {
        error = path + ": cannot be read";
        return false;
    }
    size_t slash = path.rfind('/');
    return ReadScenario(text, path, slash == std::string::npos ? "." : path.substr(0, slash), scenario, error);
}
HttpHostile* TakeHostile(std::vector<HttpHostile>& hostile, std::string_view where)
{
    for (HttpHostile& h : hostile)
        if (h.where == where && h.times > 0)
        {
            --h.times;
            return &h;
        }
    return nullptr;
}
}  // namespace fakeservers
