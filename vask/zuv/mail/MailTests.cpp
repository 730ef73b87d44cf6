// The mail module without screens: the mailbox's visible list (expiry on
// the server clock, read states, order), its questions and red dot, a
// mail's text from its template and parameters, and the module's handlers:
// the mail building, the new-mail signal of a reply's block and the
// mailbox replies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/ManorClickSupport.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/BaseDTO.h"
#include "vask/dto/GainAllMailResultDTO.h"
#include "vask/dto/MailBoxDTO.h"
#include "vask/dto/MailDTO.h"
#include "vask/dto/NewMailDTO.h"
#include "vask/dto/RemindDTO.h"
#include "vask/dto/TextAttributeDTO.h"
#include "vask/dto/TextPlayerDTO.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/mail/MailDomain.h"
#include "vask/zuv/mail/MailModule.h"
#include "vask/zuv/ZuvClock.h"

// The type belongs to the shared test support; its class definition is placed here under a name of
// this test's own.
KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "MailNeverLoadedRoot")

using namespace vask::zuv::mail;
using vask::zuv::basal::ViewKeys;
using vask::zuv::testing::ClickBuilding;
using vask::zuv::testing::TestClock;
using Kelto::testing::S;
template <class T>
using List = System::Collections::Generic::List<T>;

namespace
{
// Server time in milliseconds at which the fixture starts its clock; Record dates its mails from
// it.
constexpr int64_t kStart = 1'700'000'000'000;

// The default lifetime keeps a mail visible even when it was sent at 0: 10,000,000,000,000 ms is
// well above the start time of 1,700,000,000,000. Tests of order and text can therefore use small
// sending times.
Mail* NewMail(int64_t id, int64_t sent, MailStatus status, int64_t lifetime = 10'000'000'000'000)
{
    auto* mail = Kelto::New<Mail>();
    mail->MailID = id;
    mail->SendTime = sent;
    mail->ExistTime = lifetime;
    mail->Status = status;
    return mail;
}

std::string Ids(List<Mail*>* mails)
{
    std::string ids;
    // Joins the ids in list order, so that one comparison checks both content and order. The
    // parentheses matter: without them the id would belong to the second branch alone and later
    // entries would add only a comma.
    for (int32_t i = 0; i < mails->get_Count(); ++i)
        ids += (i > 0 ? "," : "") + std::to_string(mails->get_Item(i)->MailID);
    return ids;
}

dto::MailDTO* Record(int64_t id, int32_t state, const char* content)
{
    auto* record = Kelto::New<dto::MailDTO>();
    record->set_mailID(id);
    // Sent 10 ms before the start with a lifetime of 1,000,000 ms, so the mail stays visible until
    // 999,990 ms after it.
    record->set_time(kStart - 10);
    record->set_existTime(1'000'000);
    record->set_mailState(state);
    record->set_contentType(1053012);
    record->set_content(S(content));
    return record;
}

dto::MailBoxDTO* Box(std::initializer_list<dto::MailDTO*> records)
{
    auto* box = Kelto::New<dto::MailBoxDTO>();
    // The list is set even for no records, so Box({}) is a mailbox with an empty list and not one
    // with a null list.
    auto* list = Kelto::New<List<dto::MailDTO*>>();
    for (dto::MailDTO* r : records)
        list->Add(r);
    box->set_mailList(list);
    return box;
}

// In these tests the default result 100 counts as success and 200 as failure. The handlers are
// called directly, so handlerID does not choose which of them runs.
vask::zuv::basal::ZuvResponse* Reply(int32_t handlerID, System::Object* body, int32_t result = 100)
{
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->handlerID = handlerID;
    response->result = result;
    response->body = body;
    return response;
}
}  // namespace

// Gives each test a mailbox owner that starts empty, a single template row and a clock set by
// hand.
class MailTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Expiry is tested to the millisecond, so the time must not run on between reading the
        // server time and checking the list.
        TestClock::Install();
        TestClock::Now() = 10.0f;
        vask::zuv::ZuvClock::set_ServerStartTime(kStart);
        auto* rows = Kelto::New<MailModelOwner::Rows>();
        auto* row = Kelto::New<MailModel>();
        // The only row, so a mail of another type has no template. Its content uses {0} twice to
        // show that each occurrence is filled, and {1} once for the null and missing cases.
        row->ContentType = S("UNION_JOIN");
        row->Title = S("Welcome");
        row->Content = S("{0} took you into {1}; {0} says hello");
        rows->Add(row);
        // Built from rows given here, so the tests do not depend on the template table's file.
        ctx.host.Register(Kelto::New<MailModelOwner>(rows));
        owner = ctx.host.Register(Kelto::New<MailOwner>());
    }
    void TearDown() override
    {
        // The events are shared by the whole process and outlive the fixture. A lambda left in
        // them would still refer to a finished test's local variables, such as a counter.
        MailEvents::get_INS()->OnMailOwnerChange->RemoveAll();
        MailEvents::get_INS()->OnNewMail->RemoveAll();
        vask::zuv::manor::ManorEvents::get_INS()->onBuildingClick->RemoveAll();
        vask::zuv::basal::ViewEvents::get_Instance()->onViewRootLoaded->RemoveAll();
        // The step slot also outlives the fixture; left set, it would trigger OnNewMail in later
        // tests.
        vask::zuv::main::DTOHandler::SetStep(MailConfig::kNewMailStep, nullptr);
    }
    vask::zuv::testing::FeatureTestContext ctx;
    MailOwner* owner = nullptr;
};

TEST_F(MailTest, AMailIsVisibleUntilItsLifetimeHasRunOutOnTheServerClock)
{
    const int64_t now = vask::zuv::ZuvClock::GetServerTime();
    // The mail is exactly as old as its lifetime, 100 ms each, and this still counts as visible.
    Mail* mail = NewMail(4294967301, now - 100, MailStatus::UNREAD, 100);
    owner->AddMail(mail);
    // The id is 2^32 + 5, so an id cut to 32 bits would become 5 and not be found.
    EXPECT_EQ(owner->GetMail(4294967301), mail);  // 64 bits kept
    EXPECT_TRUE(owner->HasUnreadMail());
    // One millisecond later, as a lifetime one shorter.
    mail->ExistTime -= 1;
    // The lifetime is now 99 ms at an age of 100 ms. The mail is still stored, but the list, the
    // questions and the lookup by id all pass over it.
    EXPECT_EQ(owner->GetMailList()->get_Count(), 0);
    EXPECT_FALSE(owner->HasUnreadMail());
    EXPECT_FALSE(owner->HasAward());
    EXPECT_EQ(owner->GetMail(4294967301), nullptr);
    EXPECT_FALSE(owner->IsShowTip());
    // The server's flag alone is enough for the red dot, with no visible mail behind it.
    owner->NewMail = true;
    EXPECT_TRUE(owner->IsShowTip());
}

TEST_F(MailTest, ReadStatesOrderAndAwardsAreAsTheServerKeepsThem)
{
    // Plain numbers, since the state arrives as one from the server: 1 and 4 count as read, 0, 2
    // and 3 do not.
    const struct
    {
        int32_t state;
        bool read;
    } states[] = {{1, true}, {4, true}, {3, false}, {0, false}, {2, false}};
    for (const auto& c : states)
        EXPECT_EQ(NewMail(1, 0, static_cast<MailStatus>(c.state))->get_Readed(), c.read) << c.state;
    owner->AddMail(NewMail(1, 1000, MailStatus::UNREAD));
    owner->AddMail(NewMail(3, 3000, MailStatus::READED));
    owner->AddMail(NewMail(2, 2000, MailStatus::UNREAD));
    // Unread mails come first and the newer one leads among them, 2 (sent at 2000) before 1 (at
    // 1000). Mail 3 is the newest but read, so it is last.
    EXPECT_EQ(Ids(owner->GetMailList()), "2,1,3");
    owner->Clear();
    // A claimed mail counts as read, so on its own it gives no red dot.
    owner->AddMail(NewMail(3, 3000, MailStatus::GAINED));
    EXPECT_FALSE(owner->IsShowTip());
    EXPECT_FALSE(owner->HasAward());  // no appendix
}

TEST_F(MailTest, ATextFillsEveryOccurrenceOfEachPlaceholderFromItsParameters)
{
    Mail* mail = NewMail(1, 0, MailStatus::UNREAD);
    mail->ContentType = vask::zuv::main::TextContentType::UNION_JOIN;
    mail->ParamList->Add(S("Ann"));
    // A null parameter is present but empty, so {1} becomes an empty text. Once it is removed
    // below, {1} has no parameter and stays as written.
    mail->ParamList->Add(nullptr);
    EXPECT_EQ(MailMessageProcessor::GetTitle(mail)->ToUTF8(), "Welcome");
    // The four leading spaces are the indent GetContent puts before a text; GetTitle adds none.
    EXPECT_EQ(MailMessageProcessor::GetContent(mail)->ToUTF8(), "    Ann took you into ; Ann says hello");
    mail->ParamList->RemoveAt(1);
    EXPECT_EQ(MailMessageProcessor::GetContent(mail)->ToUTF8(), "    Ann took you into {1}; Ann says hello");
    // A name with markup shows as text.
    mail->ParamList->set_Item(0, S("[ff0000]Ann"));
    // The expected text is built with the same escaping function, so the next check makes sure
    // that escaping really changes the name. Otherwise a content left unescaped would pass too.
    const std::string escaped = vask::widgets::WexoText::EscapeSymbols(S("[ff0000]Ann"))->ToUTF8();
    EXPECT_NE(escaped, "[ff0000]Ann");
    EXPECT_EQ(MailMessageProcessor::GetContent(mail)->ToUTF8(), "    " + escaped + " took you into {1}; " + escaped + " says hello");
    // The mail's own content wins over the template, though its type still has a row.
    mail->content = S("own text");
    EXPECT_EQ(MailMessageProcessor::GetContent(mail)->ToUTF8(), "    own text");
    // A type without a template row: empty texts.
    mail->content = nullptr;
    mail->ContentType = vask::zuv::main::TextContentType::RENAME;
    // Only the indent is left, as there is neither an own text nor a template.
    EXPECT_EQ(MailMessageProcessor::GetContent(mail)->ToUTF8(), "    ");
    EXPECT_EQ(MailMessageProcessor::GetTitle(mail)->ToUTF8(), "");
}

TEST_F(MailTest, AMailboxReplyReplacesTheCopyWholeAndTakesTheFirstRecordsParameters)
{
    Kelto::Handle<MailSOHandler> replies(Kelto::New<MailSOHandler>());
    int changes = 0;
    MailEvents::get_INS()->OnMailOwnerChange->Add(
        MailEvents::E<vask::core::EventArgs*>::Handler::FromLambda([&](auto*) { ++changes; }));
    owner->NewMail = true;
    // Fills the mailbox first, so that the missing mails 7 and 8 after the second reply prove a
    // replacement and not a merge.
    replies->MailBoxRequestHandler(Reply(106401, Box({Record(7, 3, "first"), Record(8, 1, "second")})));
    dto::MailDTO* unread = Record(4294967301, 3, "");
    auto* records = Kelto::New<List<dto::TextAttributeDTO*>>();
    // Two records, of which only the first may supply parameters: one entry, "Bea", is expected
    // below.
    for (const char* name : {"Bea", "Cai"})
    {
        auto* player = Kelto::New<dto::TextPlayerDTO>();
        player->set_playerName(S(name));
        auto* record = Kelto::New<dto::TextAttributeDTO>();
        record->set_key(1);
        record->set_player(player);
        records->Add(record);
    }
    unread->set_attributeList(records);
    replies->MailBoxRequestHandler(Reply(106402, Box({unread})));
    EXPECT_EQ(Ids(owner->GetMailList()), "4294967301");
    EXPECT_FALSE(owner->NewMail);
    // One change for each applied reply, however many mails it holds.
    EXPECT_EQ(changes, 2);
    Mail* mail = owner->GetMail(4294967301);
    ASSERT_NE(mail, nullptr);
    ASSERT_EQ(mail->ParamList->get_Count(), 1);
    EXPECT_EQ(mail->ParamList->get_Item(0)->ToString()->ToUTF8(), "Bea");

    // A record without the data its kind names gives no parameters.
    auto* bare = Kelto::New<dto::TextAttributeDTO>();
    // Key 1 goes with the player data, as in the records above, but here no player is set. The
    // list must come back empty and no exception may reach the caller.
    bare->set_key(1);
    EXPECT_EQ(MailSOHandler::GetMailParamList(Kelto::New<List<dto::TextAttributeDTO*>>(), mail->ContentType)->get_Count(), 0);
    auto* bareList = Kelto::New<List<dto::TextAttributeDTO*>>();
    bareList->Add(bare);
    EXPECT_EQ(MailSOHandler::GetMailParamList(bareList, mail->ContentType)->get_Count(), 0);

    // A failed reply, or a failed claim of all, changes nothing.
    replies->MailBoxRequestHandler(Reply(106401, Box({}), 200));
    // The result holds no mailbox, so applying it would empty the copy. The mail still being there
    // shows that the failed reply was turned away before that.
    replies->GainAllAppendixHandler(Reply(106404, Kelto::New<dto::GainAllMailResultDTO>(), 200));
    EXPECT_EQ(Ids(owner->GetMailList()), "4294967301");
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(ctx.OpenedKeys().empty());

    // The reminder's flag.
    auto* remind = Kelto::New<dto::RemindDTO>();
    // The second mailbox reply has cleared the flag, so a true value afterwards can only come from
    // this reminder.
    remind->set_newMail(true);
    replies->RemindHandler(Reply(100105, remind));
    EXPECT_TRUE(owner->NewMail);
}

// The read event's argument carries its mail as the property Mail, made by
// the constructor or by Create.
TEST_F(MailTest, TheReadEventsArgumentCarriesItsMailAsTheMailProperty)
{
    Mail* mail = NewMail(7, 0, MailStatus::UNREAD);
    EXPECT_EQ(MailEventArgs::Create(mail)->get_Mail(), mail);
    EXPECT_EQ(Kelto::New<MailEventArgs>(mail)->get_Mail(), mail);
    // Looks the property up by name in the class description, which calling the C++ getter alone
    // would not prove.
    const auto& properties = Kelto::ClassOf<MailEventArgs>()->properties;
    EXPECT_TRUE(std::any_of(properties.begin(), properties.end(), [](Kelto::ScriptProperty* p) { return p->name == "Mail"; }));
}

TEST_F(MailTest, TheMailBuildingOpensTheViewAndANewMailSignalAsksForTheMailboxOnce)
{
    ctx.AddView(ViewKeys::MAIL_VIEW);
    auto* events = Kelto::New<MailEventHandler>();
    // The same handler must live through the whole test, because its asking flag is what holds
    // back the second request at the end.
    Kelto::Handle<MailEventHandler> keep(events);
    events->AfterAdded();
    // A building of another type first, to show that the type decides and not the click.
    ClickBuilding(vask::zuv::manor::BuildingType::COLOSSEO);
    EXPECT_TRUE(ctx.OpenedKeys().empty());
    ClickBuilding(vask::zuv::manor::BuildingType::MAIL);
    EXPECT_EQ(ctx.OpenedKeys(), std::vector<std::string>{ViewKeys::MAIL_VIEW});

    // The step only triggers OnNewMail; the request comes from the handler added above, so both
    // are needed for the checks that follow.
    MailConfig::InstallAlterStep();
    using vask::zuv::main::DTOHandler;
    // In a mailbox reply the signal asks for nothing: the reply is the mailbox.
    dto::MailBoxDTO* box = Box({});
    // The block is set on purpose, so that only the message being a mailbox can keep the request
    // back.
    box->set__newMail(Kelto::New<dto::NewMailDTO>());
    DTOHandler::HandleAlter(box);
    EXPECT_TRUE(ctx.RequestIDs().empty());
    // In any other reply it asks once, and not again while that waits.
    for (int i = 0; i < 2; ++i)
    {
        auto* other = Kelto::New<dto::BaseDTO>();
        other->set__newMail(Kelto::New<dto::NewMailDTO>());
        DTOHandler::HandleAlter(other);
    }
    // The first request has had no reply, so asking is still true when the second signal comes and
    // one id is recorded, not two.
    EXPECT_EQ(ctx.RequestIDs(), std::vector<int32_t>{vask::zuv::server::MailService::OPERATION_ID_GetMailList});
}
