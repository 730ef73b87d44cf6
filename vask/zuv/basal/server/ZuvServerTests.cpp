#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/ServerTestSupport.h"
#include "vask/dto/LoginDTO.h"
#include "vask/dto/VipDTO.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/basal/server/SOHandler.h"
#include "vask/zuv/basal/server/ZuvAuthorizer.h"
#include "vask/zuv/ZuvClock.h"

using namespace vask::zuv::basal;
using vask::zuv::testing::Frame;
using vask::zuv::testing::FrameTestServer;
using vask::zuv::testing::Response;
using vask::zuv::testing::ServerContext;
using vask::zuv::testing::TestClock;

namespace
{
// The main module's side of the login, as a test sets it.
class TestIdentity : public System::Object, public LoginIdentity
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<vask::zuv::basal::LoginIdentity>()))
public:
    System::String* get_OpenID() override { return Kelto::Str("u1"); }
    System::String* get_OpenKey() override { return Kelto::Str("ok"); }
    System::String* get_Ticket() override { return Kelto::Str("t1"); }
    void set_HasRole(bool value) override { hasRole = value; }
    bool hasRole = false;
};

std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

SOListener::Callback* Record(std::string text)
{
    return SOListener::Callback::FromLambda([text](ZuvResponse*) { Log().push_back(text); });
}

// Listens to each of its identifiers with one BOTH listener named after it.
class NamedHandler : public SOHandler
{
    KELTO_SCRIPT_CLASS(SOHandler)
public:
    void Ctor(System::String* handlerName, Kelto::Array<int32_t>* ids)
    {
        label = handlerName;
        listened = ids;
        SOHandler::Ctor();
    }
    void OnInit() override
    {
        for (int32_t i = 0; i < listened->m_Length; ++i)
            AddListen(listened->Elements()[i], Record(label->ToUTF8() + std::to_string(listened->Elements()[i])), SOListenType::BOTH);
    }
    KELTO_MEMBER(System::String*, label);
    KELTO_MEMBER(Kelto::Array<int32_t>*, listened);
};

// One listener of each type on operation 100102.
class TypedHandler : public SOHandler
{
    KELTO_SCRIPT_CLASS(SOHandler)
public:
    void OnInit() override
    {
        AddListen(100102, Record("succeed"));
        AddListen(100102, Record("fault"), SOListenType::FAULT);
        AddListen(100102, Record("both"), SOListenType::BOTH);
    }
};

// Raises for every answer to operation 100104.
class RaisingHandler : public SOHandler
{
    KELTO_SCRIPT_CLASS(SOHandler)
public:
    void OnInit() override
    {
        AddListen(100104, SOListener::Callback::FromLambda([](ZuvResponse*) {
            Log().push_back("raising handler");
            Kelto::Raise<System::InvalidOperationException>("a feature's fault");
        }), SOListenType::BOTH);
    }
};

// Fails the first writes that reach it, then passes every message on.
class FailingWrites : public vask::zuv::basal::netx::NetHandler
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::netx::NetHandler)
public:
    bool OnMessage(vask::zuv::basal::netx::NetClient*, vask::zuv::basal::netx::NetStreamType, System::Object*&,
                   bool& error) override
    {
        if (remaining.load() > 0)
        {
            --remaining;
            error = true;
            return false;
        }
        return true;
    }
    std::atomic<int32_t> remaining;
};

// Holds the writes of one operation until the test opens it.
class GatedWrites : public vask::zuv::basal::netx::NetHandler
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::netx::NetHandler)
public:
    bool OnMessage(vask::zuv::basal::netx::NetClient*, vask::zuv::basal::netx::NetStreamType, System::Object*& message,
                   bool&) override
    {
        auto* request = Kelto::ObjectCast<ZuvRequest>(message);
        if (request != nullptr && request->get_HandlerID() == gated)
        {
            entered = true;
            while (!open.load())
                std::this_thread::yield();
        }
        return true;
    }
    int32_t gated = 0;
    std::atomic<bool> entered{false};
    std::atomic<bool> open{false};
};

struct Seen
{
    int32_t id;
    int32_t handler;
    int64_t time;
    std::vector<std::string> params;
};

std::string ParamText(System::Object* p)
{
    if (p == nullptr)
        return "null";
    if (p->GetKeltoClass() == Kelto::ClassOf<int32_t>())
        return std::to_string(*Kelto::Unbox<int32_t>(p));
    return p->ToString()->ToUTF8();
}

// The game server's side: a thread reads every request of one connection
// and records it; the test answers from its own thread. On cue the peer
// closes the connection after the next request it reads.
class Peer
{
public:
    ~Peer() { Join(); }
    int32_t Port() const { return m_Server.Port(); }
    void Start()
    {
        Join();
        m_Thread = std::thread([this] {
            Kelto::ThreadScope attach;
            m_Server.Accept();
            while (ZuvRequest* r = m_Server.ReadRequest())
            {
                Seen s{r->get_ID(), r->get_HandlerID(), r->get_Time(), {}};
                for (int32_t i = 0; i < r->get_ParamList()->get_Count(); ++i)
                    s.params.push_back(ParamText(r->get_ParamList()->get_Item(i)));
                bool close = false;
                {
                    std::lock_guard<std::mutex> lock(m_Lock);
                    m_Seen.push_back(s);
                    close = m_Seen.size() == m_CloseAt;
                }
                if (close)
                {
                    m_Server.Close();
                    break;
                }
            }
        });
    }
    void Join()
    {
        if (m_Thread.joinable())
            m_Thread.join();
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Seen.size();
    }
    Seen At(size_t i)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Seen.at(i);
    }
    void Answer(const std::vector<uint8_t>& bytes) { m_Server.Write(bytes); }
    // Closes the connection once it has read the next request.
    void CloseAfterNext()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_CloseAt = m_Seen.size() + 1;
    }
    // Ends the stream toward the client at once and goes on reading (a
    // shutdown, safe beside the blocked read).
    void CloseOutput() { m_Server.CloseOutput(); }

private:
    FrameTestServer m_Server;
    std::thread m_Thread;
    std::mutex m_Lock;
    std::vector<Seen> m_Seen;
    size_t m_CloseAt = 0;
};

std::vector<uint8_t> LoginAnswer(int32_t id, int32_t handler, int32_t result, int64_t serverTime, bool body = true)
{
    dto::LoginDTO* login = nullptr;
    if (body)
    {
        login = Kelto::New<dto::LoginDTO>();
        login->set_serverTime(serverTime);
    }
    return Frame(Response(id, handler, result, login));
}

struct Fixture
{
    Fixture()
        : identity(Kelto::New<TestIdentity>()),
          c(peer.Port(), ZuvAuthorizer::Create(identity.Get()))
    {
        Log().clear();
        TestClock::Now() = 1.0f;
    }
    // Connects and answers the authorization's request, which must be `id`.
    Kelto::Ref<SimpleCResult> Login(int32_t id, int32_t result, int64_t serverTime = 1420041600000, bool body = true)
    {
        if (!c.client->get_Connected())
        {
            peer.Start();
            EXPECT_TRUE(c.client->Connect());
        }
        Kelto::Ref<SimpleCResult> auth = c.server->Authorized();
        EXPECT_NE(auth, nullptr);
        size_t before = peer.Count();
        EXPECT_TRUE(c.RunUntil([&] { return peer.Count() > before; }));
        Seen login = peer.At(before);
        EXPECT_EQ(login.id, id);
        EXPECT_EQ(login.handler, id == 1 ? 100001 : 100002);
        EXPECT_EQ(login.params, (std::vector<std::string>{"u1", "ok", "7", "t1"}));
        peer.Answer(LoginAnswer(id, login.handler, result, serverTime, body));
        EXPECT_TRUE(c.RunUntil([&] { return auth->get_IsFinished(); }));
        return auth;
    }
    int32_t Written() { return c.server->sendedQueue->get_Count(); }

    Peer peer;
    Kelto::Ref<TestIdentity> identity;
    ServerContext c;
};

ZuvRequest::ResponseCallback* Callback(std::string text)
{
    return ZuvRequest::ResponseCallback::FromLambda([text](ZuvResponse*) { Log().push_back(text); });
}

TEST(ZuvServer, QueuedRequestsGoOutAfterConnectAndLoginByPriorityThenIdentifier)
{
    Fixture f;
    ZuvRequest::LAST_ID = 11;
    f.c.server->Send(1001, 100105);                                                  // 11
    f.c.server->Send(1001, 100102, Kelto::New<ZuvServer::Params>());                 // 12
    f.c.server->SendRequest(f.c.server->CreateRequest(1001, 100107, nullptr, nullptr, true, RequestPriority::HIGH));  // 13, high
    f.c.runner.Frames(6);
    EXPECT_EQ(f.c.server->get_ResidualRequest(), 3);

    f.peer.Start();
    ASSERT_TRUE(f.c.client->Connect());
    f.c.runner.Frames(12);  // connected, but no credential: the first pending request holds the rest
    EXPECT_EQ(f.peer.Count(), 0u);

    Kelto::Ref<SimpleCResult> auth = f.Login(1, 100, 1420041600000);
    EXPECT_TRUE(auth->get_IsSucceed());
    EXPECT_TRUE(f.identity->hasRole);
    EXPECT_EQ(vask::zuv::ZuvClock::get_ServerStartTime(), 1420041600000);
    EXPECT_TRUE(f.c.server->get_CredentialValid());
    ASSERT_TRUE(f.c.RunUntil([&] { return f.peer.Count() == 4; }));
    std::vector<int32_t> order;
    for (size_t i = 0; i < 4; ++i)
        order.push_back(f.peer.At(i).id);
    EXPECT_EQ(order, (std::vector<int32_t>{1, 13, 11, 12}));
    EXPECT_EQ(f.peer.At(2).handler, 100105);
}

TEST(ZuvServer, TheFirstAuthorizationLogsInAndEveryLaterOneLogsInAgain)
{
    Fixture f;
    Kelto::Ref<SimpleCResult> offline = f.c.server->Authorized();
    EXPECT_TRUE(offline->get_IsError());  // not connected

    // A 100 without the login reply gives no server time: it fails.
    vask::zuv::ZuvClock::set_ServerStartTime(5);
    EXPECT_TRUE(f.Login(1, 100, 0, false)->get_IsError());
    EXPECT_FALSE(f.identity->hasRole);
    EXPECT_EQ(vask::zuv::ZuvClock::get_ServerStartTime(), 5);
    // No role yet: the login succeeds and stores nothing.
    EXPECT_TRUE(f.Login(1, ZuvAuthorizer::NO_ROLE, 99)->get_IsSucceed());
    EXPECT_FALSE(f.identity->hasRole);
    EXPECT_EQ(vask::zuv::ZuvClock::get_ServerStartTime(), 5);
    Kelto::Ref<SimpleCResult> held = f.c.server->Authorized();
    EXPECT_TRUE(held->get_IsSucceed());  // the credential is held

    f.c.client->Disconnect();
    EXPECT_FALSE(f.c.server->get_CredentialValid());
    f.peer.Join();
    f.peer.Start();
    ASSERT_TRUE(f.c.client->Connect());
    Kelto::Ref<SimpleCResult> running = f.c.server->Authorized();
    EXPECT_EQ(f.c.server->Authorized(), nullptr);  // one at a time
    ASSERT_TRUE(f.c.RunUntil([&] { return f.peer.Count() == 3; }));
    Seen relogin = f.peer.At(2);
    EXPECT_EQ(relogin.id, 2);
    EXPECT_EQ(relogin.handler, 100002);
    f.peer.Answer(LoginAnswer(2, 100002, ZuvAuthorizer::NO_ROLE, 77));
    ASSERT_TRUE(f.c.RunUntil([&] { return running->get_IsFinished(); }));
    EXPECT_TRUE(running->get_IsError());  // no role is no answer to a re-login
    EXPECT_EQ(vask::zuv::ZuvClock::get_ServerStartTime(), 5);

    EXPECT_TRUE(f.Login(2, 100, 1420041600000)->get_IsSucceed());
    EXPECT_EQ(vask::zuv::ZuvClock::get_ServerStartTime(), 1420041600000);
    EXPECT_FALSE(f.identity->hasRole);  // only the login records the role
}

TEST(ZuvServer, TheOldestWrittenRequestTimesOutAtTenSecondsAndGoesOutAgainAfterRelogin)
{
    Fixture f;
    ASSERT_TRUE(f.Login(1, 100, 1420041600000)->get_IsSucceed());
    float& now = TestClock::Now();
    now = 100.0f;
    int32_t id = f.c.server->Send(1001, 100105);
    ASSERT_TRUE(f.c.RunUntil([&] { return f.Written() == 1 && f.peer.Count() == 2; }));
    Kelto::Ref<ZuvRequest> request = f.c.server->sendedQueue->get_Item(0);
    EXPECT_EQ(request->get_SendCount(), 1u);
    EXPECT_FLOAT_EQ(request->get_LocalTime(), 100.0f);
    int64_t firstTime = f.peer.At(1).time;

    now = 109.99f;
    f.c.runner.Frames(9);
    EXPECT_TRUE(f.c.client->get_Connected());
    now = 110.0f;
    ASSERT_TRUE(f.c.RunUntil([&] { return !f.c.client->get_Connected(); }));
    EXPECT_EQ(f.Written(), 0);
    EXPECT_EQ(f.c.server->get_ResidualRequest(), 1);  // back in the queue
    EXPECT_FALSE(f.c.server->get_CredentialValid());
    f.peer.Join();

    now = 115.0f;
    EXPECT_TRUE(f.Login(2, 100, 1420041700000)->get_IsSucceed());
    ASSERT_TRUE(f.c.RunUntil([&] { return f.Written() == 1 && f.peer.Count() == 4; }));
    Seen again = f.peer.At(3);
    EXPECT_EQ(again.id, id);
    EXPECT_NE(again.time, firstTime);  // stamped anew before the write
    EXPECT_EQ(again.time, 1420041700000);
    EXPECT_EQ(request->get_SendCount(), 2u);

    // The server closes the connection: the next check sees it, and every
    // unanswered request waits in the queue again, in its order.
    f.peer.CloseAfterNext();
    int32_t second = f.c.server->Send(1001, 100102);
    ASSERT_TRUE(f.c.RunUntil([&] { return !f.c.client->get_Connected(); }));
    EXPECT_EQ(f.peer.At(4).id, second);
    EXPECT_EQ(f.Written(), 0);
    EXPECT_EQ(f.c.server->get_ResidualRequest(), 2);
    EXPECT_EQ(f.c.server->sendQueue->GetByIndex(0)->get_ID(), id);
    EXPECT_EQ(f.c.server->sendQueue->GetByIndex(1)->get_ID(), second);
}

TEST(ZuvServer, ARequestQueuedAgainUnderAWrittenOnesIdentifierSupersedesItOnDisconnection)
{
    Fixture f;
    Kelto::Ref<ZuvRequest> written = f.c.server->CreateRequest(0, 100105, nullptr, Callback("old"), false, RequestPriority::HIGH, 40);
    f.c.server->sendedQueue->Add(written.Get());
    Kelto::Ref<ZuvRequest> again = f.c.server->CreateRequest(0, 100105, nullptr, Callback("new"), false, RequestPriority::HIGH, 40);
    f.c.server->SendRequest(again.Get());
    Kelto::Ref<ZuvRequest> other = f.c.server->CreateRequest(0, 100102, nullptr, nullptr, false, RequestPriority::NORMAL, 41);
    f.c.server->sendedQueue->Add(other.Get());

    f.c.server->InvalidateCredential();
    EXPECT_EQ(f.Written(), 0);
    ASSERT_EQ(f.c.server->sendQueue->get_Count(), 2);
    EXPECT_EQ(f.c.server->sendQueue->GetByIndex(0), again.Get());  // the newer one keeps its place
    EXPECT_EQ(f.c.server->sendQueue->GetByIndex(1), other.Get());
}

TEST(ZuvServer, AnswersAreMatchedByIdentifierAndReachTheDataThenTheHandlersThenTheCallback)
{
    Fixture f;
    ASSERT_TRUE(f.Login(1, 100)->get_IsSucceed());
    f.c.server->AddSOHandler(Kelto::New<TypedHandler>());
    vask::zuv::main::DTOHandler::SetStep(10, vask::zuv::main::DTOHandler::Step::FromLambda([](System::Object*) { Log().push_back("alter"); }));
    f.c.server->get_Events()->onFaultResponse->Add(ServerEvents::FaultEvent::Handler::FromLambda(
        [server = f.c.server.Get()](ServerEvents::FaultEvent::Info* info) {
            EXPECT_EQ(info->Sender, server);
            Log().push_back("fault event " + std::to_string(info->Args->get_Result()));
        }));
    static std::vector<bool> waiting;
    waiting.clear();
    f.c.server->SetWaitingView(ServerWaitingView::FromLambda([](bool shown) { waiting.push_back(shown); }));
    int32_t a = f.c.server->Send(1001, 100102, Callback("callback a"));
    int32_t b = f.c.server->Send(1001, 100102, Callback("callback b"));
    ASSERT_TRUE(f.c.RunUntil([&] { return f.Written() == 2; }));
    EXPECT_EQ(waiting, std::vector<bool>{true});  // shown by the first request alone

    // The answer to the second written request is found by the search.
    f.peer.Answer(Frame(Response(b, 100102, 100, Kelto::New<dto::VipDTO>())));
    ASSERT_TRUE(f.c.RunUntil([&] { return Log().size() == 4; }));
    EXPECT_EQ(Log(), (std::vector<std::string>{"alter", "succeed", "both", "callback b"}));
    EXPECT_EQ(f.c.server->get_ResidualRequest(), 1);
    EXPECT_EQ(waiting, std::vector<bool>{true});  // one is still outstanding

    // An unknown identifier reaches nothing; a failure changes no data.
    Log().clear();
    std::vector<uint8_t> two = Frame(Response(999, 100102, 100, Kelto::New<dto::VipDTO>()));
    std::vector<uint8_t> failed = Frame(Response(a, 100102, 101, Kelto::New<dto::VipDTO>()));
    two.insert(two.end(), failed.begin(), failed.end());
    f.peer.Answer(two);
    ASSERT_TRUE(f.c.RunUntil([&] { return Log().size() == 4; }));
    EXPECT_EQ(Log(), (std::vector<std::string>{"fault event 101", "fault", "both", "callback a"}));
    EXPECT_EQ(f.c.server->get_ResidualRequest(), 0);
    EXPECT_EQ(waiting, (std::vector<bool>{true, false}));
    f.c.server->SetWaitingView(nullptr);

    // With nothing outstanding an answer is dropped.
    Log().clear();
    TestClock::Now() = 50.0f;
    f.peer.Answer(Frame(Response(a, 100102, 100, Kelto::New<dto::VipDTO>())));
    ASSERT_TRUE(f.c.RunUntil([&] { return f.c.client->get_LastReceivedTime() == 50.0f; }));
    f.c.runner.Frames(6);
    EXPECT_TRUE(Log().empty());

    // A raising callback is logged and the loop goes on with the next answer.
    int32_t raising = f.c.server->Send(1001, 100105, ZuvRequest::ResponseCallback::FromLambda([](ZuvResponse*) {
        Kelto::Raise<System::InvalidOperationException>("a feature's fault");
    }));
    int32_t after = f.c.server->Send(1001, 100105, Callback("after"));
    ASSERT_TRUE(f.c.RunUntil([&] { return f.Written() == 2; }));
    std::vector<uint8_t> both = Frame(Response(raising, 100105, 100));
    std::vector<uint8_t> next = Frame(Response(after, 100105, 100));
    both.insert(both.end(), next.begin(), next.end());
    f.peer.Answer(both);
    ASSERT_TRUE(f.c.RunUntil([&] { return Log().size() == 1; }));
    EXPECT_EQ(Log(), (std::vector<std::string>{"after"}));

    // A raising handler is logged as well, and its request's callback still
    // hears the answer (what waits for it is not left waiting).
    Log().clear();
    f.c.server->AddSOHandler(Kelto::New<RaisingHandler>());
    int32_t handled = f.c.server->Send(1001, 100104, Callback("heard"));
    ASSERT_TRUE(f.c.RunUntil([&] { return f.Written() == 1; }));
    f.peer.Answer(Frame(Response(handled, 100104, 100)));
    ASSERT_TRUE(f.c.RunUntil([&] { return Log().size() == 2; }));
    EXPECT_EQ(Log(), (std::vector<std::string>{"raising handler", "heard"}));
    vask::zuv::main::DTOHandler::SetStep(10, nullptr);
#if !defined(__SANITIZE_THREAD__)  // the collector cannot stop the world under the thread sanitizer
    Kelto::testing::ExpectDeclaredLayouts();  // the server, its queues, handlers and authorizer hold only declared references
#endif
}

// A block that a check refuses is refused whole: no step runs, and the
// answer counts as failed for the fault event, the handlers and the callback.
TEST(ZuvServer, AnAnswerWhoseAlterationsACheckRefusesChangesNoDataAndCountsAsFailed)
{
    Fixture f;
    ASSERT_TRUE(f.Login(1, 100)->get_IsSucceed());
    f.c.server->AddSOHandler(Kelto::New<TypedHandler>());
    using vask::zuv::main::DTOHandler;
    DTOHandler::SetStep(1, DTOHandler::Step::FromLambda([](System::Object*) { Log().push_back("first step"); }));
    DTOHandler::SetCheck(10, DTOHandler::Check::FromLambda([](System::Object* body) -> System::String* {
        auto* vip = dynamic_cast<dto::VipDTO*>(body);
        return vip != nullptr && vip->get_level() < 0 ? Kelto::Str("a level below zero") : nullptr;
    }));
    f.c.server->get_Events()->onFaultResponse->Add(ServerEvents::FaultEvent::Handler::FromLambda(
        [](ServerEvents::FaultEvent::Info* info) { Log().push_back("fault event " + std::to_string(info->Args->get_Result())); }));
    int32_t id = f.c.server->Send(1001, 100102, ZuvRequest::ResponseCallback::FromLambda([](ZuvResponse* r) {
        Log().push_back(std::string("callback ") + (r->get_Succeed() ? "succeeded" : "failed: ") +
                        (r->get_Refusal() != nullptr ? r->get_Refusal()->ToUTF8() : ""));
    }));
    ASSERT_TRUE(f.c.RunUntil([&] { return f.Written() == 1; }));
    auto* refused = Kelto::New<dto::VipDTO>();
    refused->set_level(-3);
    f.peer.Answer(Frame(Response(id, 100102, 100, refused)));
    ASSERT_TRUE(f.c.RunUntil([&] { return Log().size() == 4; }));
    EXPECT_EQ(Log(), (std::vector<std::string>{"fault event 100", "fault", "both", "callback failed: a level below zero"}));

    // What the checks take is applied as ever.
    Log().clear();
    id = f.c.server->Send(1001, 100102, Callback("callback"));
    ASSERT_TRUE(f.c.RunUntil([&] { return f.Written() == 1; }));
    f.peer.Answer(Frame(Response(id, 100102, 100, Kelto::New<dto::VipDTO>())));
    ASSERT_TRUE(f.c.RunUntil([&] { return Log().size() == 4; }));
    EXPECT_EQ(Log(), (std::vector<std::string>{"first step", "succeed", "both", "callback"}));
    DTOHandler::SetStep(1, nullptr);
    DTOHandler::SetCheck(10, nullptr);
}

TEST(ZuvServer, AFailedWriteLeavesTheRequestFirstAndItGoesOutLaterWithANewStamp)
{
    Fixture f;
    ASSERT_TRUE(f.Login(1, 100, 1420041600000)->get_IsSucceed());
    Kelto::Ref failing = Kelto::New<FailingWrites>();
    failing->remaining = 1;
    f.c.client->outHandlerList->Insert(0, failing.Get());
    float& now = TestClock::Now();
    now = 3.0f;
    int32_t id = f.c.server->Send(1001, 100105);
    ASSERT_TRUE(f.c.RunUntil([&] { return failing->remaining.load() == 0; }));
    now = 7.0f;
    ASSERT_TRUE(f.c.RunUntil([&] { return f.Written() == 1 && f.peer.Count() == 2; }));
    Seen seen = f.peer.At(1);
    EXPECT_EQ(seen.id, id);
    // The clock was set at 1.0 s: 6 whole seconds later.
    EXPECT_EQ(seen.time, 1420041606000);
    EXPECT_FLOAT_EQ(f.c.server->sendedQueue->get_Item(0)->get_LocalTime(), 7.0f);
    EXPECT_EQ(f.c.server->sendedQueue->get_Item(0)->get_SendCount(), 1u);
}

TEST(ZuvServer, AWriteThatCompletesAfterItsConnectionWentStaysPending)
{
    Fixture f;
    ASSERT_TRUE(f.Login(1, 100)->get_IsSucceed());
    Kelto::Ref gate = Kelto::New<GatedWrites>();
    gate->gated = 100109;
    f.c.client->outHandlerList->Insert(0, gate.Get());
    int32_t held = f.c.server->Send(1001, 100109);
    ASSERT_TRUE(f.c.RunUntil([&] { return gate->entered.load(); }));
    // While the write waits, the server ends its stream: the per-frame check
    // finds the connection gone. The socket still takes the write.
    f.peer.CloseOutput();
    ASSERT_TRUE(f.c.RunUntil([&] {
        f.c.context->Update();
        return !f.c.client->get_Connected();
    }));
    gate->open = true;
    ASSERT_TRUE(f.c.RunUntil([&] { return f.peer.Count() == 2; }));
    f.c.runner.Frames(6);
    // Written, on a connection that had gone: it waits for the next one.
    EXPECT_EQ(f.Written(), 0);
    EXPECT_EQ(f.c.server->get_ResidualRequest(), 1);
    f.c.client->Disconnect();  // lets go of the socket, so the peer's read ends
    f.peer.Join();

    ASSERT_TRUE(f.Login(2, 100)->get_IsSucceed());
    ASSERT_TRUE(f.c.RunUntil([&] { return f.Written() == 1 && f.peer.Count() == 4; }));
    EXPECT_EQ(f.peer.At(1).id, held);
    EXPECT_EQ(f.peer.At(3).id, held);
}

Kelto::Array<int32_t>* Ids(std::initializer_list<int32_t> ids)
{
    auto* a = Kelto::Array<int32_t>::New(static_cast<int32_t>(ids.size()));
    std::copy(ids.begin(), ids.end(), a->Elements());
    return a;
}

ZuvResponse* Of(int32_t handlerID)
{
    return Kelto::ObjectCast<ZuvResponse>(Response(11, handlerID, 100));
}

TEST(ZuvServer, HandlerChainsShareOneListAndNeverLoop)
{
    ServerContext c;
    Log().clear();
    Kelto::Ref a = Kelto::New<NamedHandler>(Kelto::Str("A"), Ids({1}));
    Kelto::Ref b = Kelto::New<NamedHandler>(Kelto::Str("B"), Ids({2}));
    Kelto::Ref cc = Kelto::New<NamedHandler>(Kelto::Str("C"), Ids({1, 2}));
    Kelto::Ref d = Kelto::New<NamedHandler>(Kelto::Str("D"), Ids({1, 2}));
    EXPECT_TRUE(a->inited);
    for (SOHandler* h : {static_cast<SOHandler*>(a.Get()), static_cast<SOHandler*>(b.Get()), static_cast<SOHandler*>(cc.Get()),
                         static_cast<SOHandler*>(d.Get()), static_cast<SOHandler*>(a.Get())})
        c.server->AddSOHandler(h);  // A twice: it is in its chain already
    ASSERT_EQ(d->next, nullptr);  // a loop here would make Handle walk for ever
    EXPECT_EQ(a->next, cc.Get());
    EXPECT_EQ(b->next, cc.Get());
    EXPECT_EQ(cc->next, d.Get());
    c.server->opID_SOHandler_Map->get_Item(1)->Handle(Of(1));
    c.server->opID_SOHandler_Map->get_Item(2)->Handle(Of(2));
    EXPECT_EQ(Log(), (std::vector<std::string>{"A1", "C1", "D1", "B2", "C2", "D2"}));

    // One listening to 1 and 2, then one to 1 only: the chain of 2 passes
    // through the second, which ignores it.
    ServerContext other;
    Log().clear();
    Kelto::Ref e = Kelto::New<NamedHandler>(Kelto::Str("E"), Ids({1, 2}));
    Kelto::Ref g = Kelto::New<NamedHandler>(Kelto::Str("G"), Ids({1}));
    other.server->AddSOHandler(e);
    other.server->AddSOHandler(g);
    EXPECT_EQ(e->next, g.Get());
    other.server->opID_SOHandler_Map->get_Item(2)->Handle(Of(2));
    EXPECT_EQ(Log(), (std::vector<std::string>{"E2"}));
}
}  // namespace

KELTO_DEFINE_IN(TestIdentity, "ZuvServerTests.dll", "Tests", "TestIdentity")
KELTO_DEFINE_IN(NamedHandler, "ZuvServerTests.dll", "Tests", "NamedHandler")
KELTO_DEFINE_IN(TypedHandler, "ZuvServerTests.dll", "Tests", "TypedHandler")
KELTO_DEFINE_IN(RaisingHandler, "ZuvServerTests.dll", "Tests", "RaisingHandler")
KELTO_DEFINE_IN(FailingWrites, "ZuvServerTests.dll", "Tests", "FailingWrites")
KELTO_DEFINE_IN(GatedWrites, "ZuvServerTests.dll", "Tests", "GatedWrites")
