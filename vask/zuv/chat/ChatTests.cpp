// The chat module without screens: the channel store's limit, order and
// flags, the channel replies and the reminder's chat part, the texts of a
// message with the link markup and the escaping of other players' texts,
// and the event handler's views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/ChannelDTO.h"
#include "vask/dto/ChatDTO.h"
#include "vask/dto/RemindDTO.h"
#include "vask/dto/TextAttributeDTO.h"
#include "vask/dto/TextPlayerDTO.h"
#include "vask/dto/TextUnionDTO.h"
#include "vask/zuv/basal/filter/ShieldWordUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/chat/ChatConfig.h"
#include "vask/zuv/chat/ChatDomain.h"
#include "vask/zuv/chat/ChatEvents.h"
#include "vask/zuv/chat/ChatMessageProcessor.h"
#include "vask/zuv/chat/ChatSOHandler.h"
#include "vask/zuv/chat/ZuvChatLiterals.h"
#include "vask/zuv/contentTip/ContentTip.h"
#include "vask/zuv/ZuvClock.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "ChatNeverLoadedRoot")


using namespace vask::zuv::chat;
using vask::zuv::basal::ViewKeys;
using vask::zuv::basal::domain::ZuvColor;
using vask::zuv::main::TextContentType;
using vask::zuv::testing::TestClock;
using Kelto::testing::S;
namespace L = LudraLiterals;
template <class T>
using List = System::Collections::Generic::List<T>;

namespace
{
// The server time in milliseconds at the moment SetUp sets it.
constexpr int64_t kStart = 1'700'000'000'000;
// The own player's ID: lines with this speaker count as the player's own, others as someone
// else's.
constexpr int64_t kMe = 1;

template <class T>
List<T>* ListOf(std::initializer_list<T> items)
{
    auto* list = Kelto::New<List<T>>();
    for (T item : items)
        list->Add(item);
    return list;
}

// A notice row with one process and one kind for each path. Colours and operations may be fewer
// than the paths, which is how the tests reach the defaults for a missing entry.
ChatSystemNoticeModel* Row(const char* type, const char* content, std::initializer_list<System::String*> paths,
                           std::initializer_list<System::String*> colors, std::initializer_list<System::String*> operations)
{
    auto* row = Kelto::New<ChatSystemNoticeModel>();
    row->ContentType = S(type);
    row->Content = S(content);
    row->DataFormatList = ListOf<System::String*>(paths);
    row->ColorList = ListOf<System::String*>(colors);
    row->OperationParamList = ListOf<System::String*>(operations);
    auto* processes = Kelto::New<List<System::String*>>();
    auto* kinds = Kelto::New<List<System::String*>>();
    for (size_t i = 0; i < paths.size(); ++i)
    {
        processes->Add(S("NONE"));
        kinds->Add(S("UNION_DTO"));
    }
    row->ProcessTypes = processes;
    row->AttributeTypeList = kinds;
    return row;
}

dto::TextAttributeDTO* PlayerRecord(int64_t id, const char* name)
{
    auto* player = Kelto::New<dto::TextPlayerDTO>();
    player->set_playerID(id);
    player->set_playerName(S(name));
    auto* record = Kelto::New<dto::TextAttributeDTO>();
    record->set_key(1);
    record->set_player(player);
    return record;
}

dto::TextAttributeDTO* GuildRecord(const char* guildName)
{
    auto* guild = Kelto::New<dto::TextUnionDTO>();
    guild->set_unionName(S(guildName));
    auto* record = Kelto::New<dto::TextAttributeDTO>();
    record->set_key(4);
    record->set_union(guild);
    return record;
}

// A line as the server sends it, without attribute records; tests that need records set the list
// themselves.
dto::ChatDTO* Line(int64_t speaker, const char* name, int64_t time, const char* content, int32_t contentType = 1053001)
{
    auto* line = Kelto::New<dto::ChatDTO>();
    line->set_speakerID(speaker);
    line->set_speakerName(S(name));
    line->set_time(time);
    line->set_content(S(content));
    line->set_contentType(contentType);
    line->set_speakerVipLevel(3);
    return line;
}

// Without withList the reply's list stays unset rather than empty, which is a case of its own for
// ApplyChannel.
dto::ChannelDTO* Channel(ChatChannelType type, int64_t time, std::initializer_list<dto::ChatDTO*> lines, bool withList = true)
{
    auto* channel = Kelto::New<dto::ChannelDTO>();
    channel->set_typeID(static_cast<int32_t>(type));
    channel->set_time(time);
    // Differs from the channel's time, so a test can tell which of the two was stored: a time of
    // kStart + 100 gives the private channel kStart + 600.
    channel->set_chatNewRecordTime(time + 500);
    if (withList)
        channel->set_chatList(ListOf<dto::ChatDTO*>(lines));
    return channel;
}

// In these tests a result of 100 reaches the handlers as a success and 200 does not.
vask::zuv::basal::ZuvResponse* Reply(int32_t handlerID, System::Object* body, int32_t result = 100)
{
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->handlerID = handlerID;
    response->result = result;
    response->body = body;
    return response;
}

// A null text prints as a marker of its own, so it is not mistaken for an empty one.
std::string U(System::String* text)
{
    return text != nullptr ? text->ToUTF8() : "<none>";
}
}  // namespace

// Sets up the chat's rows, channel store and reply handler on a test host, with a clock that the
// tests move by hand. The events and the word list are shared by the whole process, so SetUp and
// TearDown put them back around each test.
class ChatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestClock::Install();
        TestClock::Now() = 10.0f;
        // Set while the clock stands at 10 seconds, so a test that moves it to 15 gets a server
        // time of kStart + 5000. In a test that leaves the clock alone, new channels are created
        // at kStart.
        vask::zuv::ZuvClock::set_ServerStartTime(kStart);
        ctx.host.playerID = kMe;
        ctx.SetProperty(L::kChatLinkPrefixKey, "<link=");
        ctx.SetProperty(L::kChatLinkSuffixKey, "</link>");
        ctx.SetProperty(L::kChatColorPrefixKey, "<color=");
        ctx.SetProperty(L::kChatColorSuffixKey, "</color>");
        // UNION_JOIN has two parameters but one colour and one operation, and uses {0} twice.
        // RENAME has a path that leads to no value.
        auto* rows = ListOf<ChatSystemNoticeModel*>(
            {Row("UNION_JOIN", "{0} joined {0}, {1}", {S("union|unionName"), S("union|unionName")}, {S("RED")}, {S("SHOW|7")}),
             Row("RENAME", "renamed", {S("union|noSuchName")}, {S("GREEN")}, {})});
        notices = ctx.host.Register(Kelto::New<ChatSystemNoticeModelOwner>(rows));
        channels = ctx.host.Register(Kelto::New<ChatChannelOwner>());
        vask::zuv::main::ShieldWordUtil::SetWordList(nullptr);
        auto* changed = ChatEvents::get_INS()->OnChannelChange.Get();
        // Records the channel of each announced change in order, so a test can also see that
        // nothing was announced.
        changed->Add(ChatEvents::E<ChatEventArgs*>::Handler::FromLambda(
            [this](ChatEvents::E<ChatEventArgs*>::Info* info) { changes.push_back(info->Args->ChannelType); }));
    }
    void TearDown() override
    {
        // The recording handler holds a pointer to this fixture, which is gone after the test;
        // left in place, it would be called by the next one.
        ChatEvents::get_INS()->OnChannelChange->RemoveAll();
        ChatEvents::get_INS()->OnSpeakToSomeone->RemoveAll();
        vask::zuv::main::ShieldWordUtil::SetWordList(nullptr);
    }
    // Goes through ToMessage but not through the store, so it sets no flag and announces nothing.
    ChatMessage* Message(ChatChannelType type, int64_t speaker, int64_t time, const char* content = "hi")
    {
        return ChatSOHandler::ToMessage(static_cast<int32_t>(type), Line(speaker, "Bo", time, content));
    }
    // Sent through Handle and not straight to ApplyChannel, so that the listening for successful
    // replies is tested as well.
    void Apply(dto::ChannelDTO* channel, int32_t result = 100)
    {
        handler->Handle(Reply(vask::zuv::server::ChatService::OPERATION_ID_GetChannel, channel, result));
    }

    vask::zuv::testing::FeatureTestContext ctx;
    ChatSystemNoticeModelOwner* notices = nullptr;
    ChatChannelOwner* channels = nullptr;
    // Members are built in order and destroyed in reverse, so the handler comes after the context
    // and goes before it.
    Kelto::Handle<ChatSOHandler> handler{Kelto::New<ChatSOHandler>()};
    std::vector<ChatChannelType> changes;
};

TEST_F(ChatTest, AChannelKeepsTheNewestUpToItsLimitAndSortsWhenRead)
{
    // The case without a property has to come first: the later ones set it, and it stays set. A
    // limit of zero, below zero or not a number falls back to 50.
    const struct
    {
        const char* limit;
        int32_t kept;
    } limits[] = {{nullptr, 50}, {"0", 50}, {"-4", 50}, {"many", 50}, {"3", 3}};
    for (const auto& c : limits)
    {
        if (c.limit != nullptr)
            ctx.SetProperty(L::kChatMessageLimitKey, c.limit);
        auto* channel = Kelto::New<ChatChannel>(ChatChannelType::WORLD);
        // Out of order: the earliest is dropped, not the first added.
        for (int64_t t : {5, 1, 9, 3})
            channel->AddMessage(Message(ChatChannelType::WORLD, 2, t));
        // Adds the 47 times from 10 to 56, which makes 51 messages with the four above: one more
        // than the default limit.
        for (int64_t t = 10; t < 57; ++t)
            channel->AddMessage(Message(ChatChannelType::WORLD, 2, t));
        auto* list = channel->GetMessageList();
        ASSERT_EQ(list->get_Count(), c.kept) << (c.limit ? c.limit : "none");
        EXPECT_EQ(list->get_Item(0)->Time, 56) << "newest first by default";
        // With 50 kept, the message of time 1 is the one dropped and 3 is the oldest left.
        // Dropping the first added, 5, would leave 1 here. With 3 kept, the list is 56, 55, 54.
        EXPECT_EQ(list->get_Item(c.kept - 1)->Time, c.kept == 50 ? 3 : 54);
    }
    ctx.SetProperty(L::kChatAscendingKey, "true");
    auto* channel = Kelto::New<ChatChannel>(ChatChannelType::WORLD);
    for (int64_t t : {5, 1, 9})
        channel->AddMessage(Message(ChatChannelType::WORLD, 2, t));
    // The limit is still 3 from the last case above, and the three messages just fit, so 1 is
    // there to be first.
    EXPECT_EQ(channel->GetMessageList()->get_Item(0)->Time, 1);
}

TEST_F(ChatTest, ReadingClearsTheNewFlagButNotTheOwnAndANewChannelHasItsCreationTime)
{
    TestClock::Now() = 15.0f;
    // The channel is created by this first access, five seconds after the start, and takes that
    // moment as its time.
    EXPECT_EQ(channels->GetChannelTime(ChatChannelType::UNION), kStart + 5000);
    EXPECT_FALSE(channels->HasNewMessage(ChatChannelType::UNION));
    channels->AddMessage(Message(ChatChannelType::UNION, kMe, 1));
    // The message's time of 1 lies far before the channel's, so it is the adding that sets the
    // flag and not a comparison of times.
    EXPECT_TRUE(channels->HasNewMessage(ChatChannelType::UNION));
    // Called for its side effect: reading the list clears the flag.
    channels->GetMessageList(ChatChannelType::UNION);
    EXPECT_FALSE(channels->HasNewMessage(ChatChannelType::UNION));
    // The flag for the player's own message is kept apart and survives the reading.
    EXPECT_TRUE(channels->HasMyNewMessage(ChatChannelType::UNION));
    channels->UpdateChannelNewMessageTime(ChatChannelType::UNION, kStart + 6000);
    // The flag returns without a new message: the newest time, kStart + 6000, is now past the
    // channel's kStart + 5000.
    EXPECT_TRUE(channels->HasNewMessage(ChatChannelType::UNION));
    // An empty content reads the template; an own one stays.
    auto* notice = Message(ChatChannelType::NOTICE, 0, 2, "");
    notice->ContentType = TextContentType::RENAME;
    // Comes from the RENAME row, since the notice's own content is empty.
    EXPECT_EQ(U(notice->get_Content()), "renamed");
    EXPECT_EQ(U(Message(ChatChannelType::NOTICE, 0, 2, "own")->get_Content()), "own");
}

TEST_F(ChatTest, AnAnswerMovesTheTimesAddsItsLinesAndIsAnnounced)
{
    // Without lines: the time moves, the change is still announced.
    Apply(Channel(ChatChannelType::WORLD, kStart + 100, {}, false));
    EXPECT_EQ(channels->GetChannelTime(ChatChannelType::WORLD), kStart + 100);
    EXPECT_FALSE(channels->HasNewMessage(ChatChannelType::WORLD));
    // The WORLD reply carried this time for the private channel: kStart + 100 + 500.
    EXPECT_EQ(channels->GetChannel(ChatChannelType::PERSON)->NewMessageTime, kStart + 600);
    ASSERT_EQ(changes, std::vector<ChatChannelType>{ChatChannelType::WORLD});

    // Private lines: the target is the first record's player, also for the
    // own lines; a line without records has none.
    auto* mine = Line(kMe, "Ann", kStart + 1, "to you");
    // Two players, so that the check for 7 shows the first record is used and not the last.
    mine->set_attributeList(ListOf<dto::TextAttributeDTO*>({PlayerRecord(7, "Cai"), PlayerRecord(8, "Dan")}));
    auto* bare = Line(9, "Eve", kStart + 2, "hm");
    Apply(Channel(ChatChannelType::PERSON, kStart + 200, {mine, bare}));
    auto* list = channels->GetMessageList(ChatChannelType::PERSON);
    ASSERT_EQ(list->get_Count(), 2);
    // Newest first puts the own line, at kStart + 1, at index 1 and the bare one, at kStart + 2,
    // at index 0.
    EXPECT_EQ(list->get_Item(1)->Target->PlayerID, 7);
    EXPECT_EQ(U(list->get_Item(1)->Target->get_Name()), "Cai");
    EXPECT_EQ(list->get_Item(0)->Target.Get(), nullptr);
    // An own line names its target, while a line from someone else names its speaker.
    EXPECT_EQ(U(ChatMessageProcessor::GetMessageSpeakerInfo(list->get_Item(1))), "Me to Cai:");
    EXPECT_EQ(U(ChatMessageProcessor::GetMessageSpeakerInfo(list->get_Item(0))), "Eve:");
    EXPECT_TRUE(channels->HasMyNewMessage(ChatChannelType::PERSON));

    // A failed reply changes nothing and announces nothing.
    Apply(Channel(ChatChannelType::WORLD, kStart + 900, {Line(2, "Bo", 1, "x")}), 200);
    // The failed reply carried kStart + 900; the time is still that of the first reply.
    EXPECT_EQ(channels->GetChannelTime(ChatChannelType::WORLD), kStart + 100);
    EXPECT_EQ(channels->GetMessageList(ChatChannelType::WORLD)->get_Count(), 0);
    // The two entries are the WORLD and PERSON replies above.
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ChatTest, ANoticeTakesItsParametersFromItsRecordsAndAFailingPathIsEmpty)
{
    // The content is empty, so the text has to come from the row that belongs to the content type.
    auto* join = Line(0, "", kStart + 1, "", 1053012);
    join->set_attributeList(ListOf<dto::TextAttributeDTO*>({GuildRecord("Oaks")}));
    auto* rename = Line(0, "", kStart + 2, "", 1053002);
    rename->set_attributeList(ListOf<dto::TextAttributeDTO*>({GuildRecord("Elms")}));
    // The log is counted below, so what earlier tests wrote has to go first.
    testlog::Clear();
    Apply(Channel(ChatChannelType::NOTICE, kStart + 300, {join, rename}));
    auto* list = channels->GetMessageList(ChatChannelType::NOTICE);
    ASSERT_EQ(list->get_Count(), 2);
    ChatMessage* joined = list->get_Item(1);
    // The template uses three placeholders, but the row has two paths, and the paths decide the
    // count.
    ASSERT_EQ(joined->ParamList->get_Count(), 2);
    EXPECT_EQ(U(joined->ParamList->get_Item(1)->ToString()), "Oaks");
    ChatMessage* renamed = list->get_Item(0);
    ASSERT_EQ(renamed->ParamList->get_Count(), 1);
    // The failed path still leaves an entry, so the count above is 1 and not 0.
    EXPECT_EQ(U(renamed->ParamList->get_Item(0)->ToString()), "");
    EXPECT_EQ(testlog::Count("has no value; shown empty"), 1);

    // Placeholder 0 twice is replaced twice; parameter 1 has no operation
    // entry (a link of one empty parameter) and no colour (WHITE).
    const std::string body = U(ChatMessageProcessor::GetMessageContent(joined));
    // Parameter 0 has the operation SHOW|7 and the colour RED: the operation is followed by a bar
    // and the close mark, then come the colour span, the text and both suffixes.
    EXPECT_EQ(body, "<link=SHOW|7|]<color=RED]Oaks</color></link> joined <link=SHOW|7|]<color=RED]Oaks</color></link>, "
                    "<link=]<color=WHITE]Oaks</color></link>");
    bool isLink = false;
    ChatMessageProcessor::Texts* params = nullptr;
    ZuvColor color = ZuvColor::RED;
    // The colour starts as RED and the flag as false, so both have to be written by the call.
    EXPECT_EQ(U(ChatMessageProcessor::AnalyseString(S("<link=]<color=WHITE]Oaks</color></link>"), isLink, params, color)), "Oaks");
    EXPECT_TRUE(isLink);
    // Nothing between the prefix and the close mark still splits into one part, an empty one.
    ASSERT_EQ(params->get_Count(), 1);
    EXPECT_EQ(U(params->get_Item(0)), "");
    // The ticker's form: the toolkit's colour tags, no links.
    EXPECT_EQ(U(ChatMessageProcessor::GetPromptMessageContent(joined)), "[ff0000]Oaks[-] joined [ff0000]Oaks[-], [ffffff]Oaks[-]");
    // A type without a row shows its own content, logged once.
    auto* unknown = Message(ChatChannelType::NOTICE, 0, 3, "plain notice");
    unknown->ContentType = TextContentType::VIP_LEVEL;
    EXPECT_EQ(U(ChatMessageProcessor::GetMessageContent(unknown)), "plain notice");
    ChatMessageProcessor::GetMessageContent(unknown);
    // The content was asked for twice, and the second call does not log again.
    EXPECT_EQ(testlog::Count("no notice row for the content type 1053022"), 1);
}

TEST_F(ChatTest, SpansParseBackAndMalformedOnesStayPlain)
{
    // Gives <link=p1|p2|]<color=PALE_BLUE]x</color></link>, which the call below takes apart
    // again.
    auto* span = ChatMessageProcessor::FormatString(S("x"), ListOf<System::String*>({S("p1"), S("p2")}), ZuvColor::PALE_BLUE);
    bool isLink = false;
    ChatMessageProcessor::Texts* params = nullptr;
    ZuvColor color = ZuvColor::RED;
    EXPECT_EQ(U(ChatMessageProcessor::AnalyseString(span, isLink, params, color)), "x");
    EXPECT_TRUE(isLink);
    EXPECT_EQ(color, ZuvColor::PALE_BLUE);
    // Two parameters come back as three: a bar follows each one, so splitting leaves an empty text
    // after the last.
    ASSERT_EQ(params->get_Count(), 3);
    EXPECT_EQ(U(params->get_Item(0)) + "," + U(params->get_Item(1)) + "," + U(params->get_Item(2)), "p1,p2,");
    // In order: no markup, no close mark, no link suffix, an unknown colour, no colour suffix and
    // no colour prefix. Each breaks one part of the form and has to come back unchanged.
    for (const char* bad : {"plain text", "<link=SHOW|", "<link=SHOW|]<color=RED]x</color>", "<link=SHOW|]<color=NOPE]x</color></link>",
                            "<link=SHOW|]<color=RED]x</link>", "<link=SHOW|]RED x</color></link>"})
    {
        // Set back each time, so that the WHITE below is written by this call and not left over
        // from the last one.
        color = ZuvColor::RED;
        EXPECT_EQ(U(ChatMessageProcessor::AnalyseString(S(bad), isLink, params, color)), bad);
        EXPECT_FALSE(isLink) << bad;
        EXPECT_EQ(color, ZuvColor::WHITE) << bad;
        // The list is there but empty for a plain text, so a caller can count it without a null
        // check.
        EXPECT_EQ(params->get_Count(), 0) << bad;
    }
    // Without a link prefix there are no links at all.
    ctx.SetProperty(L::kChatLinkPrefixKey, "");
    EXPECT_EQ(U(ChatMessageProcessor::FormatString(S("x"), nullptr, ZuvColor::RED)), "x");
    EXPECT_EQ(U(ChatMessageProcessor::AnalyseString(S("x"), isLink, params, color)), "x");
    EXPECT_FALSE(isLink);
}

TEST_F(ChatTest, OtherPlayersTextIsFilteredAndEscapedAndOpensNothing)
{
    auto* words = Kelto::Array<System::String*>::New(1);
    (*words)[0] = S("bad");
    vask::zuv::main::ShieldWordUtil::SetWordList(words);
    // From speaker 2, not the own player. The text holds a shielded word, a complete link span and
    // a colour tag of the toolkit, so the filter and both kinds of escaping have something to do.
    auto* forged = Message(ChatChannelType::WORLD, 2, 1, "a bad <link=SHOW|]<color=RED]x</color></link> [ff0000]red");
    const std::string body = U(ChatMessageProcessor::GetMessageContent(forged));
    EXPECT_EQ(body.find("bad"), std::string::npos) << body;
    EXPECT_EQ(body.find("<link="), std::string::npos) << body;
    EXPECT_EQ(body.find("[ff0000]"), std::string::npos) << body;
    // What shows is what was typed: the markers are broken by invisible
    // spaces, not cut out.
    std::string shown = body;
    // These three bytes are the UTF-8 form of the zero-width space, U+200B. The loop ends when
    // none is left.
    for (size_t at; (at = shown.find("\xE2\x80\x8B")) != std::string::npos;)
        shown.erase(at, 3);
    // Compares with the filter's own result, so the test does not depend on what the filter puts
    // in place of a word. Apart from the invisible spaces, escaping must leave the text alone.
    EXPECT_EQ(shown, U(vask::zuv::main::ShieldWordUtil::ShieldWord(S("a bad <link=SHOW|]<color=RED]x</color></link> [ff0000]red"))));
    // Starts as true, so the false below has to come from the call.
    bool isLink = true;
    ChatMessageProcessor::Texts* params = nullptr;
    ZuvColor color = ZuvColor::RED;
    ChatMessageProcessor::AnalyseString(Kelto::Str(body), isLink, params, color);
    EXPECT_FALSE(isLink);
    // The ticker's form is not filtered.
    EXPECT_NE(U(ChatMessageProcessor::GetPromptMessageContent(forged)).find("bad"), std::string::npos);
    // A name is escaped too.
    auto* named = ChatSOHandler::ToMessage(105301, Line(2, "[00ff00]Bo", 1, "hi"));
    const std::string speaker = U(ChatMessageProcessor::GetMessageSpeakerInfo(named));
    EXPECT_EQ(speaker.find("[00ff00]"), std::string::npos);
    // The literal is split after \x8B because a hexadecimal escape takes in all the hex digits
    // that follow, and 00ff00 would become part of it.
    EXPECT_EQ(speaker, "[\xE2\x80\x8B" "00ff00]Bo:");
    EXPECT_EQ(ChatMessageProcessor::GetMessageColor(named), ZuvColor::PALE_BLUE);
}

TEST_F(ChatTest, TheReminderSetsThePrivateTimeAndFetchesNewerNotices)
{
    auto* remind = Kelto::New<dto::RemindDTO>();
    remind->set_chatNewRecordTime(kStart + 50'000);
    // One millisecond before the notice channel's own time, which is kStart, so there is nothing
    // newer to fetch.
    remind->set_noticeLastTime(kStart - 1);
    handler->Handle(Reply(vask::zuv::server::PlayerService::OPERATION_ID_CheckRemind, remind));
    // The private time moves although no notices are fetched; the two parts of the reminder do not
    // depend on each other.
    EXPECT_EQ(channels->GetChannel(ChatChannelType::PERSON)->NewMessageTime, kStart + 50'000);
    EXPECT_TRUE(ctx.Requests().empty());
    ChatConfig::InstallContentTip();
    EXPECT_TRUE(vask::zuv::contentTip::ZuvContentTipTypes::IsShowTip(vask::zuv::contentTip::ContentTipType::CHAT));
    // The same reminder again with a newer notice; now the comparison holds.
    remind->set_noticeLastTime(kStart + 60'000);
    handler->Handle(Reply(vask::zuv::server::PlayerService::OPERATION_ID_CheckRemind, remind));
    const auto sent = ctx.Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].handlerID, vask::zuv::server::ChatService::OPERATION_ID_GetChannel);
    // The request carries the notice channel's type and its stored time, kStart, not the
    // reminder's kStart + 60'000.
    EXPECT_EQ(sent[0].params, (std::vector<int64_t>{105304, kStart}));
}

TEST_F(ChatTest, TheHandlerOpensTheScreenForAConversationAndTheTickerOverTheCity)
{
    using vask::zuv::basal::ViewState;
    // The views' roots never load: a test sets their states.
    vask::zuv::basal::View* screen = ctx.AddView(ViewKeys::CHAT_VIEW, vask::zuv::basal::ViewType::PANEL);
    ctx.AddView(ViewKeys::CHAT_PROMPT_VIEW, vask::zuv::basal::ViewType::BASE);
    auto* events = Kelto::New<ChatEventHandler>();
    Kelto::Handle<ChatEventHandler> keep(events);
    // Called by hand, as no host adds the handler here; without it the triggers below would not
    // reach the handler.
    events->AfterAdded();
    std::vector<std::string> spoken;
    // The lambda refers to the local vector, so it must be gone when the test ends; TearDown
    // empties this event.
    ChatEvents::get_INS()->OnSpeakToSomeone->Add(ChatEvents::E<SecretChatEventArgs*>::Handler::FromLambda(
        [&](ChatEvents::E<SecretChatEventArgs*>::Info* info) { spoken.push_back(U(info->Args->SpeakToName)); }));

    ChatEvents::get_INS()->OnSpeakToSomeone->Trigger(nullptr, SecretChatEventArgs::Create(S("Cai")));
    screen->state = ViewState::OPENED;
    ChatEvents::get_INS()->OnSpeakToSomeone->Trigger(nullptr, SecretChatEventArgs::Create(S("Dan")));
    // The first request opened the screen. The second found it OPENED and opened nothing, so there
    // is a single key.
    EXPECT_EQ(ctx.OpenedKeys(), std::vector<std::string>{ViewKeys::CHAT_VIEW});
    auto* opened = dynamic_cast<OpenChatEventArgs*>(ctx.opened[0].param.Get());
    ASSERT_NE(opened, nullptr);
    // The request named a player and no channel; the handler chose the private one.
    EXPECT_EQ(opened->ChannelType, ChatChannelType::PERSON);

    // The opened screen with a parameter of any channel speaks privately.
    auto* info = Kelto::New<ChatEventHandler::ViewInfo>();
    info->Sender = ctx.views->GetView(S(ViewKeys::CHAT_VIEW));
    // WORLD on purpose: the name alone has to be enough to start a private conversation.
    info->Args = Kelto::New<vask::zuv::basal::ViewEventArgs>(OpenChatEventArgs::Create(ChatChannelType::WORLD, S("Eve")));
    events->ViewOpenedHandler(info);
    // The handler raised OnSpeakToSomeone itself, and the listener above heard it.
    EXPECT_EQ(spoken.back(), "Eve");

    // Entering the city opens the ticker while no panel is open; in a battle not.
    screen->state = ViewState::CLOSED;
    // Forget the chat screen's opening, so that the lists below show the ticker's alone.
    ctx.opened.clear();
    vask::zuv::Zuv::IsInBattle = true;
    vask::zuv::MainEvents::get_INS()->onWillEnterManor->Trigger(nullptr, nullptr);
    EXPECT_TRUE(ctx.OpenedKeys().empty());
    vask::zuv::Zuv::IsInBattle = false;
    // The close of a view is enough to open the ticker once the battle is over; the city is not
    // entered a second time.
    events->ViewClosedHandler(nullptr);
    EXPECT_EQ(ctx.OpenedKeys(), std::vector<std::string>{ViewKeys::CHAT_PROMPT_VIEW});
    // TearDown does not empty these shared events, and handlers left on them would be called by
    // later tests in the same process.
    vask::zuv::MainEvents::get_INS()->onWillEnterManor->RemoveAll();
    vask::zuv::basal::ViewEvents::get_Instance()->onClosed->RemoveAll();
    vask::zuv::basal::ViewEvents::get_Instance()->onOpened->RemoveAll();
    ChatEvents::get_INS()->OnChatOperation->RemoveAll();
}

TEST(ChatOperationArgsTest, TheFirstElementIsTheOperationAndTheListIsCopied)
{
    auto* one = ListOf<System::String*>({S("SHOW")});
    ChatOperationEventArgs* args = ChatOperationEventArgs::Create(one);
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->OperationType, vask::zuv::main::TextOperationType::SHOW);
    // The operation's name is taken off, so a list with nothing else leaves no parameters.
    EXPECT_EQ(args->ParamList->get_Count(), 0);
    // The caller's list still has its element: the name was removed from the copy.
    EXPECT_EQ(one->get_Count(), 1);
    // Without a first element there is no operation, and the caller gets null instead of
    // arguments.
    EXPECT_EQ(ChatOperationEventArgs::Create(Kelto::New<List<System::String*>>()), nullptr);
}
