/*
 * Exercises the catchers: one that waits for an event, one that waits for a service response, and
 * an OR group that waits for whichever of several comes first. A test builds a catcher, starts it
 * with Catch and then fires the trigger or cancels it. The fixture's callback counts the reports,
 * which shows that an outcome is told once and not repeated. The event's subscriber count shows
 * whether the catcher has let go of its source.
 */
#include <gtest/gtest.h>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/basal/catcher/Catcher.h"
#include "vask/zuv/Logging.h"

using namespace vask::zuv::basal;

namespace
{
using StringEvent = vask::core::Event<System::String*>;

// Holds the report count and the last reported catcher, which SetUp clears before a test. The log
// context is reached through static calls, so TearDown resets it and the null target set here does
// not stay behind.
class CatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kelto::Initialize();
        // The group's log lines go nowhere: no engine log in these tests.
        vask::zuv::LogContext::Reset();
        vask::zuv::LogContext::set_DefaultLogTarget(nullptr);
        reports = 0;
        last = nullptr;
    }
    void TearDown() override { vask::zuv::LogContext::Reset(); }
    // The callback captures the fixture by pointer, so it must not be invoked after the test ends.
    // Counting instead of setting a flag lets a test tell one report from two.
    Catcher::Callback* Counter()
    {
        return Catcher::Callback::FromLambda([this](Catcher* c) {
            ++reports;
            last = c;
        });
    }
    int reports = 0;
    Catcher* last = nullptr;
};
System::String* S(const char* text)
{
    return System::String::FromUTF8(text);
}
}  // namespace

// The validator wants a length above 1: "x" gives 1 > 1, which is false, and "yy" gives 2 > 1,
// which passes. The catch ends the subscription, so the later "zz" changes nothing. State,
// arguments and sender can still be read after the catch, but starting the catcher again raises.
TEST_F(CatcherTest, EventCatcherTakesTheFirstPassingTriggerOnly)
{
    StringEvent* e = Kelto::New<StringEvent>(S("e"));
    auto* catcher = Catcher::ForEvent(e)->SetValidator(
        EventCatcher<System::String*>::Validator::FromLambda([](StringEvent::Info* info) {
            return info->Args->get_Length() > 1;
        }));
    catcher->Catch(Counter());
    EXPECT_EQ(e->get_Count(), 1);
    System::Object* sender = S("sender");
    e->Trigger(nullptr, S("x"));  // rejected: stays subscribed
    EXPECT_EQ(reports, 0);
    e->Trigger(sender, S("yy"));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(catcher->get_State(), CatcherState::CATCHED);
    EXPECT_EQ(catcher->get_Args()->ToUTF8(), "yy");
    EXPECT_EQ(catcher->get_Sender(), sender);
    EXPECT_EQ(e->get_Count(), 0);
    e->Trigger(nullptr, S("zz"));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { catcher->Catch(nullptr); }), "ObjectDisposedException");
    Kelto::testing::ExpectDeclaredLayouts();
}

TEST_F(CatcherTest, CancelUnsubscribesAndReportsOnce)
{
    StringEvent* e = Kelto::New<StringEvent>(S("e"));
    auto* catcher = Catcher::ForEvent(e);
    // Cancelling before Catch leaves the state at NONE, so the catcher can still be started
    // afterwards.
    catcher->Cancel();  // not started: nothing
    EXPECT_EQ(catcher->get_State(), CatcherState::NONE);
    catcher->Catch(Counter());
    catcher->Cancel();
    catcher->Cancel();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(catcher->get_State(), CatcherState::CANCELED);
    EXPECT_EQ(e->get_Count(), 0);
}

// Joining a group turns off a catcher's own auto-dispose. The winner's response therefore stays
// readable after the group has reported, until the group's Dispose clears it.
TEST_F(CatcherTest, OrGroupReportsTheFirstAndCancelsTheRest)
{
    StringEvent* e = Kelto::New<StringEvent>(S("e"));
    auto* onEvent = Catcher::ForEvent(e);
    ServiceCatcher* onResponse = Catcher::ForService();
    auto* subs = Kelto::Array<Catcher*>::New(2);
    subs->Elements()[0] = onEvent;
    subs->Elements()[1] = onResponse;
    CatcherORGroup* group = Catcher::ForCatchersOR(subs);
    EXPECT_FALSE(onEvent->get_AutoDispose());
    EXPECT_TRUE(group->get_AutoDispose());
    group->Catch(Counter());
    auto* response = Kelto::New<ZuvResponse>();
    // The response wins for the group, which then cancels the event catcher. That cancel adds no
    // second report, and the callback receives the group, not the member that was triggered.
    onResponse->get_ResponseCallback()->Invoke(response);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(last, group);
    EXPECT_EQ(group->get_State(), CatcherState::CATCHED);
    EXPECT_EQ(group->get_TriggeredCatcher(), onResponse);
    EXPECT_EQ(onResponse->Response.Get(), response);
    EXPECT_EQ(onEvent->get_State(), CatcherState::CANCELED);
    EXPECT_EQ(e->get_Count(), 0);

    group->Dispose();  // disposes its catchers
    EXPECT_EQ(onResponse->Response.Get(), nullptr);
}

TEST_F(CatcherTest, CancellingAGroupReportsCanceledOnce)
{
    StringEvent* e = Kelto::New<StringEvent>(S("e"));
    auto* subs = Kelto::Array<Catcher*>::New(2);
    subs->Elements()[0] = Catcher::ForEvent(e);
    subs->Elements()[1] = Catcher::ForService();
    CatcherORGroup* group = Catcher::ForCatchersOR(subs);
    group->Catch(Counter());
    // Cancelling the group cancels both members, yet the count is 1 and not 3: the members' own
    // cancels do not reach the group's callback. No member won, so the triggered catcher stays
    // null.
    group->Cancel();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(group->get_State(), CatcherState::CANCELED);
    EXPECT_EQ(group->get_TriggeredCatcher(), nullptr);
    EXPECT_EQ(subs->Elements()[0]->get_State(), CatcherState::CANCELED);
    EXPECT_EQ(subs->Elements()[1]->get_State(), CatcherState::CANCELED);
    EXPECT_EQ(e->get_Count(), 0);

    // A response after the cancel is kept and handed on, nothing else.
    auto* late = static_cast<ServiceCatcher*>(subs->Elements()[1].Get());
    int handled = 0;
    late->Handler = ServiceCatcher::ResponseHandler::FromLambda([&](ZuvResponse*) { ++handled; });
    late->Callback(Kelto::New<ZuvResponse>());
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(late->get_State(), CatcherState::CANCELED);
    EXPECT_EQ(reports, 1);
}
