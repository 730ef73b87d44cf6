/*
 * Feeds scenario texts and single messages to their readers and checks what comes out, both for
 * good input and for faults. Whole scenarios go through the local Read helper, while message texts
 * go straight to ReadMessageText after the same registration of classes. Bodies are checked by
 * decoding them with ProtoEx, so the tests cover the encoded bytes as well as the parsed members.
 * Faults are compared as complete strings, so rewording an error or shifting a reported offset or
 * line breaks a test here.
 */
#include "tools/fakeservers/FakeServers/Scenario.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>

#include "Tests/vask/zuv/FrameTestServer.h"
#include "tools/fakeservers/FakeServers/FrameServer.h"
#include "tools/fakeservers/FakeServers/MessageText.h"
#include "vask/core/ProtoEx.h"
#include "vask/dto/FormationDTO.h"
#include "vask/dto/FormationListDTO.h"
#include "vask/dto/GameDTO.h"
#include "vask/dto/PlayerDTO.h"
#include "vask/dto/ResourcesDTO.h"
#include "vask/dto/ResourcesListDTO.h"
#include "vask/dto/VipDTO.h"
#include "vask/zuv/basal/server/Services.h"

using fakeservers::ReadScenario;
using fakeservers::Scenario;
using fakeservers::StepKind;

namespace
{
// Parses under the name s.txt, which is why the expected errors below begin with it. The fixtures
// folder is where secrets and channel-settings lines look for their files.
bool Read(const std::string& text, Scenario& s, std::string& error)
{
    // ReadScenario needs the message classes registered before it can turn a body's text into a
    // message.
    vask::zuv::testing::RegisterEnvelopes();
    return ReadScenario(text, "s.txt", LUDRA_TEST_FIXTURES "/scenarios", s, error);
}
}  // namespace

// A message written as text is the message the catalogue's class holds:
// nested messages with or without their class name, lists, 64-bit numbers,
// texts with escapes.
TEST(ScenarioTest, MessagesWrittenAsTextHoldTheirMembers)
{
    vask::zuv::testing::RegisterEnvelopes();
    // The text mixes the accepted forms: a class name given (PlayerDTO) or left to the member's
    // type (vip), and negative numbers. The playerID is 2^33 + 1, which would come back as 1 if it
    // passed through 32 bits.
    const std::string text =
        "GameDTO(player=PlayerDTO(playerID=8589934593, name=\"A \\\"b\\\" \xE6\x96\x87\", openFuncSyses=[3, -4]), "
        "vip=(level=2), unionWar=true, unionID=-5)  ";
    size_t at = 0;
    fakeservers::TextError error;
    Kelto::Ref<System::Object> o = fakeservers::ReadMessageText(text, at, error);
    ASSERT_NE(o, nullptr) << error.message << " at " << error.offset;
    // The text ends in two blanks, so the reader has to move the offset past trailing blanks for
    // this to hold.
    EXPECT_EQ(at, text.size());
    auto* game = Kelto::ObjectCast<dto::GameDTO>(o.Get());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->get_player()->get_playerID(), 8589934593);
    // The escaped quotes lose their backslashes, and the three UTF-8 bytes after them come through
    // unchanged.
    EXPECT_EQ(game->get_player()->get_name()->ToUTF8(), "A \"b\" \xE6\x96\x87");
    ASSERT_EQ(game->get_player()->get_openFuncSyses()->get_Count(), 2);
    EXPECT_EQ(game->get_player()->get_openFuncSyses()->get_Item(1), -4);
    EXPECT_EQ(game->get_vip()->get_level(), 2);
    EXPECT_TRUE(game->get_unionWar());
    EXPECT_EQ(game->get_unionID(), -5);

    struct Bad
    {
        const char* text;
        const char* message;
    };
    // Each text breaks one rule. 4294967296 is 2^32, one more than even an unsigned 32-bit number
    // holds, so it must be refused rather than cut to 0.
    const Bad bad[] = {
        {"NoSuchDTO(a=1)", "no message class NoSuchDTO"},
        {"VipDTO(grade=1)", "VipDTO has no member grade"},
        {"VipDTO(level=\"x\")", "a number expected"},
        {"VipDTO(level=4294967296)", "'4294967296' is not an integer of the member's size"},
        {"VipDTO(level=1", "')' or ',' expected"},
        {"GameDTO(player=VipDTO())", "VipDTO is not a PlayerDTO"},
        {"PlayerDTO(name=\"open)", "a text is not closed"},
        {"PlayerDTO(openFuncSyses=1)", "a list in square brackets expected"},
    };
    for (const Bad& b : bad)
    {
        size_t end = 0;
        fakeservers::TextError e;
        EXPECT_EQ(fakeservers::ReadMessageText(b.text, end, e), nullptr) << b.text;
        EXPECT_EQ(e.message, b.message) << b.text;
    }
    // Each repetition opens two parentheses, so 40 of them would nest 80 deep. None is closed,
    // which means the depth limit has to stop the reader before it reaches the end of the text and
    // complains of a missing parenthesis.
    std::string deep;
    for (int i = 0; i < 40; ++i)
        deep += "GameDTO(player=(name=";
    size_t end = 0;
    fakeservers::TextError e;
    EXPECT_EQ(fakeservers::ReadMessageText(deep, end, e), nullptr);
    EXPECT_EQ(e.message, "nested deeper than 32 levels");
}

// A list of messages written as text is a list of those messages: it encodes
// and decodes back to the same members, as does a list of 64-bit numbers
// inside one.
TEST(ScenarioTest, ListsOfMessagesWrittenAsTextEncodeAndDecode)
{
    vask::zuv::testing::RegisterEnvelopes();
    // The three resources cover an element without a class name, one with it, and an empty one.
    // The L suffix marks 9 as a 64-bit number, and indexList holds one value too large for 32
    // bits.
    const std::string text =
        "GameDTO(resourcesList=(resourcesList=[(resType=3, number=70), ResourcesDTO(resType=-1, addUpNumber=9L), "
        "()]), formationList=(formationList=[(itemID=2, indexList=[8589934593, -2])]))";
    size_t at = 0;
    fakeservers::TextError error;
    Kelto::Ref<System::Object> o = fakeservers::ReadMessageText(text, at, error);
    ASSERT_NE(o, nullptr) << error.message << " at " << error.offset;
    // The bytes are copied into a ByteArray because Deserialize reads from one.
    const std::vector<uint8_t> bytes = fakeservers::MessageBytes(o.Get());
    auto* body = vask::core::ByteArray::New(static_cast<int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), body->Elements());
    dto::GameDTO* game = nullptr;
    vask::core::ProtoEx::Deserialize<dto::GameDTO>(body, 0, game);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->get_resourcesList(), nullptr);
    auto* list = game->get_resourcesList()->get_resourcesList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->get_Count(), 3);
    EXPECT_EQ(list->get_Item(0)->get_resType(), 3);
    EXPECT_EQ(list->get_Item(0)->get_number(), 70);
    EXPECT_EQ(list->get_Item(1)->get_resType(), -1);
    EXPECT_EQ(list->get_Item(1)->get_addUpNumber(), 9);
    // The empty parentheses still count as an element, whose members keep their defaults.
    EXPECT_EQ(list->get_Item(2)->get_resType(), 0);
    ASSERT_NE(game->get_formationList(), nullptr);
    auto* formations = game->get_formationList()->get_formationList();
    ASSERT_EQ(formations->get_Count(), 1);
    EXPECT_EQ(formations->get_Item(0)->get_itemID(), 2);
    auto* indexes = formations->get_Item(0)->get_indexList();
    ASSERT_EQ(indexes->get_Count(), 2);
    EXPECT_EQ(indexes->get_Item(0), 8589934593);
    EXPECT_EQ(indexes->get_Item(1), -2);
    // Encoding the decoded message again must give the same bytes, which also catches a change in
    // members that the checks above don't look at.
    EXPECT_EQ(fakeservers::MessageBytes(game), bytes);
}

// A scenario's steps as read: identifiers, parameters, bodies (text or hex)
// with the pushed alterations in them, and the other sections.
TEST(ScenarioTest, StepsAndSectionsAreReadAsWritten)
{
    Scenario s;
    std::string error;
    ASSERT_TRUE(Read("# head\nsecrets test-secrets.properties\n\n[game]\nexpect 100001 #1 \"u\" 7 9L true\n"
                     "push 100400 VipDTO(level=5)\nreply 100001 100\nexpect 100102\nreply 100102 -1 hex:0a 0b\n"
                     "withhold\ndrop\ndelay 0.5\nend\n[access]\nname acc\nentry 4 1 2 The Fourth\nlast 4\n"
                     "[channel]\nanswer api/user/login silence\n",
                     s, error))
        << error;
    // The scenario holds the text of the secrets file, not its name.
    EXPECT_NE(s.secrets.find("P_KEY="), std::string::npos);
    // Nine lines stand under [game], but push makes no step of its own: its message goes into the
    // body of the reply after it, which leaves eight.
    ASSERT_EQ(s.game.size(), 8u);
    EXPECT_EQ(s.game[0].kind, StepKind::Expect);
    EXPECT_EQ(s.game[0].id, 1);
    EXPECT_EQ(s.game[0].line, 5);
    // Parameters stay as text at load, because they are read again at each match.
    EXPECT_EQ(s.game[0].parameters, "\"u\" 7 9L true");
    EXPECT_EQ(s.game[1].kind, StepKind::Reply);
    // The reply line itself gives no body, so whatever decodes here was put there by the push
    // before it.
    auto* body = vask::core::ByteArray::New(static_cast<int32_t>(s.game[1].body.size()));
    std::copy(s.game[1].body.begin(), s.game[1].body.end(), body->Elements());
    System::Object* decoded = nullptr;
    vask::core::ProtoEx::Deserialize<System::Object>(body, 0, decoded);
    auto* alter = dynamic_cast<dto::WithAlterDTO*>(decoded);
    ASSERT_NE(alter, nullptr);
    ASSERT_NE(alter->get__vipAlter(), nullptr);
    EXPECT_EQ(alter->get__vipAlter()->get_level(), 5);
    // An expect without # keeps -1, which accepts the identifier of whichever request comes.
    EXPECT_EQ(s.game[2].id, -1);
    EXPECT_EQ(s.game[3].result, -1);
    // Hexadecimal bodies are stored byte for byte, and a blank between the pairs is allowed.
    EXPECT_EQ(s.game[3].body, (std::vector<uint8_t>{0x0a, 0x0b}));
    EXPECT_EQ(s.game[6].kind, StepKind::Delay);
    EXPECT_DOUBLE_EQ(s.game[6].seconds, 0.5);
    EXPECT_EQ(s.access.name, "acc");
    ASSERT_EQ(s.access.entries.size(), 1u);
    // The name runs to the end of the line, so its blank belongs to it.
    EXPECT_EQ(s.access.entries[0].name, "The Fourth");
    EXPECT_EQ(s.access.last, 4);
    ASSERT_EQ(s.channel.size(), 1u);
    EXPECT_TRUE(s.channel[0].silent);
}

// Faults name the file and the line; unknown handlers and message classes,
// files over 1 MiB and more than 10,000 steps are refused at load.
TEST(ScenarioTest, BadScenariosAreRefusedNamingFileAndLine)
{
    struct Bad
    {
        std::string text;
        const char* error;
    };
    std::string many = "[game]\n";
    for (int i = 0; i < 10001; ++i)
        many += "delay 0\n";
    const Bad bad[] = {
        {"[game]\nexpect 999999\n", "s.txt:2: the game server has no handler 999999"},
        {"[game]\nexpect 100102\nreply 100102 100 NoDTO()\n", "s.txt:3: no message class NoDTO at offset 0 of the body"},
        {"[game]\nreply 100102 100\n", "s.txt:2: a reply before any expected request"},
        {"[game]\nexpect 100102 #x\n", "s.txt:2: '#x' is not a request identifier"},
        {"[game]\nexpect 100102 \"a\" [1]\n", "s.txt:2: a parameter cannot be a list at offset 4 of the parameters"},
        {"[game]\nexpect 100102\npush 100400 VipDTO()\n", "s.txt:3: a push needs a reply after it to travel with"},
        {"[game]\nexpect 100102\npush 1 VipDTO()\nreply 100102 100\n",
         "s.txt:3: no alteration member of tag 1 takes that message"},
        {"[game]\nexpect 100102\nreply 100102 100 hex:0g\n", "s.txt:3: not a hexadecimal digit at offset 5 of the body"},
        {"[game]\ndelay 61\n", "s.txt:2: a delay is 0 to 60 seconds"},
        {"[game]\nexpect 100001 #1\nexpect-again\n", "s.txt:3: expect-again before any expected request but a login"},
        {"[game]\nexpect 100102\nreply-huge-string 100102 100 201\n",
         "s.txt:3: reply-huge-string <handler> <result> <megabytes, 1 to 200>"},
        {"[game]\nexpect 100102\nreply-malformed 100102 100 VipDTO()\n",
         "s.txt:3: reply-malformed <handler> <result> carries no body"},
        {"[game]\nexpect 100102\nreply-wrong-type 100102 100 hex:00\n",
         "s.txt:3: reply-wrong-type needs its body written as a message"},
        {"[game]\nend\nwithhold\n", "s.txt:3: a step after end"},
        {"[game]\njump\n", "s.txt:2: unknown step 'jump'"},
        {"expect 100102\n", "s.txt:1: 'expect' outside a section (secrets, channel-settings, [game], [access], [channel])"},
        {"[channel]\nappid a&b\n", "s.txt:2: appid <text without blanks or query characters>"},
        {"secrets no-such-file\n", "s.txt:1: cannot read the secrets file no-such-file"},
        {"secrets ../scenarios/test-secrets.properties\n", "s.txt:1: secrets names a file in the scenario's folder"},
        {"channel-settings /etc/passwd\n", "s.txt:1: channel-settings names a file in the scenario's folder"},
        {"channel-settings test-secrets.properties\n", "s.txt:1: the channel settings cannot be read"},
        {"[access]\nentry x 1 1 A\n", "s.txt:2: entry <id> <state> <online> <name>"},
        {"[channel]\nanswer api/x [1]\n", "s.txt:2: an answer is a JSON object or silence"},
        {many, "s.txt:10002: more than 10,000 steps"},
        {std::string(fakeservers::kMaxScenarioBytes + 1, '#'), "s.txt:0: the file is over 1 MiB"},
    };
    for (const Bad& b : bad)
    {
        // A fresh scenario for each text keeps one failed read from affecting the next.
        Scenario s;
        std::string error;
        EXPECT_FALSE(Read(b.text, s, error)) << b.error;
        EXPECT_EQ(error, b.error);
    }
    // A file that cannot be read has no line to name, so the error carries only the path.
    Scenario s;
    std::string error;
    EXPECT_FALSE(fakeservers::LoadScenario("/nonexistent/x.txt", s, error));
    EXPECT_EQ(error, "/nonexistent/x.txt: cannot be read");
}

// The services' operations are the handlers a scenario may name, once each.
TEST(ScenarioTest, EveryServiceOperationIsAKnownHandlerOnce)
{
    // A set drops duplicates, so equal sizes mean that no two operations share an identifier. The
    // count is fixed too: adding or removing an operation means changing 115 here.
    std::span<const int32_t> ids = vask::zuv::server::OperationIDs();
    std::set<int32_t> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.size(), ids.size());
    EXPECT_EQ(ids.size(), 115u);
    EXPECT_TRUE(fakeservers::KnownHandler(vask::zuv::server::LoginService::OPERATION_ID_Relogin));
    EXPECT_TRUE(fakeservers::KnownHandler(vask::zuv::server::PlayerService::OPERATION_ID_LoadGame));
    // 0 is what Step::handler holds when nothing has set it, so it must not pass for an operation.
    EXPECT_FALSE(fakeservers::KnownHandler(0));
}
