// A scenario file: what the fake servers expect and answer, line by line.
//
//   # a comment; blank lines are skipped
//   secrets <file>        the client's test settings (a properties text, the
//                         path inside the scenario's folder): the check
//                         key's recipe, secret and random keys
//   channel-settings <file>
//                         the channel SDK's build settings (their file form,
//                         in the scenario's folder): the signature's salt
//                         and the application key the channel fake checks
//   [game]                the game server's steps, in order:
//   expect <handler> [#<id>] [<parameter> ...]
//                         the next request: its handler, its identifier (any
//                         without #), its parameters as MessageText.h writes
//                         them; time and check key are taken from the request,
//                         and so is a parameter written * (logged as taken)
//   reply <handler> <result> [<body>]
//                         answers the request expected last
//   expect-again          the request expected last (a login aside) comes
//                         again, with its identifier and parameters (written
//                         again after a reconnection)
//   The damaged and hostile replies, each in place of a reply:
//   reply-truncated <handler> <result> [<body>]
//                         the reply's head and half its envelope, and no
//                         more; the connection stays open
//   reply-unasked <handler> <result> [<body>]
//                         a whole reply to a request identifier that no
//                         request has (the last expected one's plus 1,000,000)
//   reply-wrong-type <handler> <result> <body>
//                         a reply whose body is a message of another class
//                         than the operation answers with (a reply, named so)
//   reply-malformed <handler> <result>
//                         a whole frame whose envelope's members are bytes
//                         the format cannot read
//   reply-huge-count <handler> <result>
//                         a reply whose envelope says it holds 2^31 bytes
//   reply-huge-string <handler> <result> <megabytes>
//                         a reply whose body carries a string of that many
//                         megabytes (1 to 200), written in pieces; a client
//                         that stops reading ends it
//   push <tag> <body>     the next reply carries <body> in its alteration
//                         member with that field tag
//   withhold              the request expected last is never answered
//   drop                  closes the connection; the next expect waits for
//                         the client to connect again
//   delay <seconds>       waits (0 to 60 seconds) before the next step
//   end                   no more requests are expected
//   [access]              the access server:
//   name <text>           the server's name in its paths (default "access")
//   account <ct> <sid> <uid> <account> <pf>
//                         a channel login it trades for a platform token
//   entry <id> <state> <online> <name>
//                         one game entry (the name is the rest of the line)
//   last <id>             the entry entered last
//   games <entry> <ticket> <openKey>
//                         the games token of an entry (address and port are
//                         the game fake's)
//   hostile <operation> <form> [<times>]
//                         the first times (1) requests of an operation (auth,
//                         last, all, entry, games: the platform token, the
//                         entry entered last, all entries, one entry, the
//                         games token) get a damaged answer: truncated (its
//                         length claims twice the body sent), malformed (half
//                         the JSON text), status (500 and a page), close (no
//                         answer, the connection closed)
//   [channel]             the channel API:
//   appid <text>          the application's identifier (the SDK's host sets it)
//   answer <path> silence | <JSON object>
//                         the reply to requests of that path, or none
//   hostile <path> <form> [<times>]
//                         the first times (1) requests of that path get the
//                         answer damaged, as the access server's
//
// Bodies are a message (MessageText.h) or "hex:" and hexadecimal digits of
// a top-level message. Files over 1 MiB or with more than 10,000 steps are
// refused, as are unknown handlers and message classes; every error names
// the file and the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fakeservers
{
inline constexpr size_t kMaxScenarioBytes = 1u << 20;
inline constexpr size_t kMaxScenarioSteps = 10000;
inline constexpr double kMaxDelaySeconds = 60.0;
inline constexpr int64_t kMaxHugeStringMegabytes = 200;

enum class StepKind
{
    Expect,
    ExpectAgain,
    Reply,
    ReplyTruncated,
    ReplyUnasked,
    ReplyWrongType,
    ReplyMalformed,
    ReplyHugeCount,
    ReplyHugeString,
    Withhold,
    Drop,
    Delay,
    End,
};

struct Step
{
    StepKind kind = StepKind::End;
    int line = 0;
    int32_t handler = 0;
    int32_t id = -1;            // expect: -1 takes the request's
    std::string parameters;     // expect: the parameters' text, read again at each match
    int32_t result = 0;         // reply
    std::vector<uint8_t> body;  // reply: the body's top-level form, alterations included; empty for none
    int32_t megabytes = 0;      // reply-huge-string
    double seconds = 0;         // delay
};

struct AccessAccount
{
    int line = 0;
    std::string channel;  // the code text in the path
    std::string sid, uid, account, pf;
};

struct AccessEntry
{
    int32_t id = 0;
    int32_t state = 0;
    int32_t online = 0;
    std::string name;
};

struct GamesGrant
{
    int32_t entry = 0;
    std::string ticket, openKey;
};

// A damaged answer of the access server or the channel API: where (an
// access operation, a channel path), the form (fakehttp::Damage) and how
// many of the first requests there get it.
struct HttpHostile
{
    std::string where;
    std::string form;
    int32_t times = 1;
};

// The first line of those for `where` that has times left, counted down;
// none when every one is spent.
HttpHostile* TakeHostile(std::vector<HttpHostile>& hostile, std::string_view where);

struct AccessPart
{
    bool present = false;
    std::string name = "access";
    std::vector<AccessAccount> accounts;
    std::vector<AccessEntry> entries;
    int32_t last = -1;
    std::vector<GamesGrant> grants;
    std::vector<HttpHostile> hostile;
};

struct ChannelAnswer
{
    int line = 0;
    std::string path;
    bool silent = false;
    std::string json;
};

struct Scenario
{
    std::string file;
    std::string secrets;  // the properties text, empty without a secrets line
    std::string channelSettings;  // the SDK's build settings (checked at load), empty without them
    std::string channelAppID;
    std::vector<Step> game;
    AccessPart access;
    std::vector<ChannelAnswer> channel;
    std::vector<HttpHostile> channelHostile;
};

// Reads a scenario; the message classes must be registered (RegisterMessages)
// and the script runtime running. False with "file:line: reason" in error.
bool LoadScenario(const std::string& path, Scenario& scenario, std::string& error);
// The same from text; name is the file name errors give, folder the one
// secrets files are read from.
bool ReadScenario(std::string_view text, const std::string& name, const std::string& folder, Scenario& scenario,
                  std::string& error);

// Whether the game server has an operation of that identifier.
bool KnownHandler(int32_t handler);
}  // namespace fakeservers
