/*
 * Drives the main module's event handler through its public methods and checks what it asks of the
 * rest of the game. Failed requests are built by hand and their outcome is read from the shared
 * event hub; the back key is pressed by calling its handler directly; the reconnection runs as a
 * coroutine under a clock the test moves itself. The hub, the confirm box opener and the audio
 * manager outlive a single test, so whatever hooks into them has to unhook before it ends, or a
 * later test would call into locals that are gone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FrameTestServer.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "tools/fakeservers/FakeServers/FrameServer.h"
#include "vask/dto/TryToDoFailDTO.h"
#include "vask/zuv/basal/demand/DemandTypes.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/handler/MainEventHandler.h"
#include "vask/zuv/main/handler/ZuvMainHandlerLiterals.h"

// The feature context's view root, defined once in each test executable.
KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

namespace MainEventHandlerTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// The sounds asked for, by name.
class Sounds : public System::Object, public vask::zuv::main::AudioManager
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::main::AudioManager>()))
public:
    void PlayMusic(System::String*, bool, bool) override {}
    // Both forms of PlayAudio write to the one list, so a test sees the sound's name whichever
    // form the handler picks.
    void PlayAudio(System::String* name, bool) override { played.push_back(name->ToUTF8()); }
    void PlayAudio(System::String* name, int32_t, bool) override { played.push_back(name->ToUTF8()); }
    void StopCurrMusic() override {}
    void StopAllAudio() override {}
    void MuteMusic(bool) override {}
    void MuteAudio(bool) override {}
    bool get_IsMuteMusic() override { return false; }
    bool get_IsMuteAudio() override { return false; }
    float get_AudioSpeed() override { return 1; }
    void set_AudioSpeed(float) override {}
    void ResetAudioSpeed() override {}
    std::vector<std::string> played;
};
}  // namespace MainEventHandlerTests
KELTO_DEFINE_NAMED(MainEventHandlerTests::Sounds, "Tests", "MainHandlerSounds")

namespace
{
using namespace vask::zuv;
using main::MainEventHandler;
namespace zt = vask::zuv::testing;

constexpr int32_t kCoinID = 1010000002;
// The first test gives this code a text; 999, used beside it, gets none.
constexpr int32_t kCostCode = 200;

// What the handler shows and fires, in order: "tip <text>" and "error <code>".
struct Shown
{
    std::vector<std::string> lines;
    Kelto::Handle<MainEvents::E<TipBoxArgs*>::Handler> tip;
    Kelto::Handle<MainEvents::E<SystemErrorCodeArgs*>::Handler> error;
    Shown()
    {
        // Both lambdas hold the address of this object, so it must not be copied or moved while
        // subscribed. They share one list, which lets a test check the order of events and tips
        // and not just their presence.
        tip = Kelto::Handle<MainEvents::E<TipBoxArgs*>::Handler>(
            MainEvents::E<TipBoxArgs*>::Handler::FromLambda([this](MainEvents::E<TipBoxArgs*>::Info* info) {
                lines.push_back("tip " + info->Args->get_Tip()->ToUTF8());
            }));
        error = Kelto::Handle<MainEvents::E<SystemErrorCodeArgs*>::Handler>(
            MainEvents::E<SystemErrorCodeArgs*>::Handler::FromLambda([this](MainEvents::E<SystemErrorCodeArgs*>::Info* info) {
                lines.push_back("error " + std::to_string(info->Args->Code));
            }));
        MainEvents::get_INS()->onRequestTipBoxOpen->Add(tip.Get());
        MainEvents::get_INS()->onSystemErrorCode->Add(error.Get());
    }
    // Removes the very handlers that were added, which is why they are kept as members. Left in,
    // they would write to a destroyed list at the next tip.
    ~Shown()
    {
        MainEvents::get_INS()->onRequestTipBoxOpen->Remove(tip.Get());
        MainEvents::get_INS()->onSystemErrorCode->Remove(error.Get());
    }
};

// The body may be null: for a code with a text, that is the case in which the handler fires the
// error code's event.
basal::ZuvResponse* Failure(int32_t code, System::Object* body)
{
    auto* response = Kelto::New<basal::ZuvResponse>();
    response->set_Result(code);
    response->set_Body(body);
    return response;
}

// The demand decides whether the item matters: with COST_DEMAND the tip names the item, with
// RECV_DEMAND the code's own text is shown.
dto::TryToDoFailDTO* Lacking(int32_t itemID, basal::domain::ZuvDemandType demand)
{
    auto* fail = Kelto::New<dto::TryToDoFailDTO>();
    fail->set_itemID(itemID);
    fail->set_demandType(static_cast<int32_t>(demand));
    return fail;
}
}  // namespace

// The rows show the order of the handler's checks. Code 999 has no text, so not even the error
// event is fired although the body is missing. Code 200 with a cost demand looks for the item and
// tips its name; for item 1234, which has no model here, it stays silent and does not fall back to
// the code's text. Without a body the event comes first and the text second.
TEST(MainEventHandlerTest, AFailedRequestShowsTheLackingItemOrTheCodesTextOrNothing)
{
    zt::FeatureTestContext context;
    auto* registry = context.host.Register(Kelto::New<basal::domain::ItemModelOwner>());
    auto* coin = Kelto::New<basal::domain::ResourceModelImpl>();
    coin->ItemID = kCoinID;
    // Alias and Name differ in their first letter, so the expected tip also proves that Name is
    // the one shown.
    coin->Alias = Kelto::Str("coin");
    coin->Name = Kelto::Str("Coin");
    registry->AddModel(coin);
    auto* error = Kelto::New<main::SystemErrorModel>();
    error->set_ItemID(kCostCode);
    error->set_Desc(Kelto::Str("Not enough resources"));
    registry->AddModel(error);
    std::string lacking = LudraLiterals::kMainLackingItemFormat;
    // The mark is three characters long, so the format becomes "Not enough Coin". Building the
    // text from the literal lets the wording change without touching the test, as long as the mark
    // stays in.
    lacking.replace(lacking.find("{0}"), 3, "Coin");

    using basal::domain::ZuvDemandType;
    const struct
    {
        const char* what;
        int32_t code;
        System::Object* body;
        std::vector<std::string> shown;
    } cases[] = {
        {"a code without a text", 999, nullptr, {}},
        {"a cost failure", kCostCode, Lacking(kCoinID, ZuvDemandType::COST_DEMAND), {"tip " + lacking}},
        {"a cost failure of an unknown item", kCostCode, Lacking(1234, ZuvDemandType::COST_DEMAND), {}},
        {"another demand", kCostCode, Lacking(kCoinID, ZuvDemandType::RECV_DEMAND), {"tip Not enough resources"}},
        {"no failure body", kCostCode, nullptr, {"error 200", "tip Not enough resources"}},
    };
    auto* handler = Kelto::New<MainEventHandler>();
    for (const auto& c : cases)
    {
        Shown shown;
        handler->HandleRequestException(Failure(c.code, c.body));
        EXPECT_EQ(shown.lines, c.shown) << c.what;
    }
}

// The handler has to remember between presses that its question is open: the first press asks, the
// second closes the box instead of asking twice, and the third finds nothing open and asks anew.
TEST(MainEventHandlerTest, BackAsksBeforeQuittingAndAgainClosesTheQuestionWithTheReturnSound)
{
    zt::FeatureTestContext context;
    auto* sounds = Kelto::New<MainEventHandlerTests::Sounds>();
    Zuv::AudioManager = sounds;
    std::vector<std::string> asked;
    // Each question becomes one line: the type's number, the text, and a mark if the second
    // parameter is set. Both parameters are read without a look at their count, so a question has
    // to carry two. The lambda refers to the test's locals, so the opener is cleared at the end.
    main::ConfirmBoxManager::SetOpener(main::ConfirmBoxManager::Opener::FromLambda(
        [&](main::ConfirmBoxType type, main::ConfirmBoxManager::Params* params) {
            asked.push_back(std::to_string(static_cast<int32_t>(type)) + " " +
                            Kelto::Cast<System::String>((*params)[0].Get())->ToUTF8() +
                            ((*params)[1] != nullptr ? " with its action" : ""));
        }));
    int closes = 0;
    auto close = Kelto::Handle<MainEvents::E<vask::core::EventArgs*>::Handler>(
        MainEvents::E<vask::core::EventArgs*>::Handler::FromLambda([&](MainEvents::E<vask::core::EventArgs*>::Info*) { ++closes; }));
    MainEvents::get_INS()->onRequestConfirmBoxClose->Add(close.Get());

    auto* handler = Kelto::New<MainEventHandler>();
    handler->RequestBackHandler(nullptr);
    const std::vector<std::string> question{std::string("1 ") + LudraLiterals::kMainQuitQuestion + " with its action"};
    EXPECT_EQ(asked, question);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(sounds->played.empty());
    handler->RequestBackHandler(nullptr);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(sounds->played, std::vector<std::string>{main::ZuvAudioName::COMMON_RETURN()->ToUTF8()});
    handler->RequestBackHandler(nullptr);
    EXPECT_EQ(asked.size(), 2u) << "a third press asks again";

    // A failed EXPECT does not leave the test, so this clean-up is reached after a mismatch too.
    MainEvents::get_INS()->onRequestConfirmBoxClose->Remove(close.Get());
    main::ConfirmBoxManager::SetOpener(nullptr);
    Zuv::AudioManager = nullptr;
}

namespace MainEventHandlerTests
{
// Logging in again is refused: the reconnection's tests look at the
// connection and the views alone.
class RefusingAuthorizer : public System::Object, public vask::zuv::basal::Authorizer
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::basal::Authorizer>()))
public:
    vask::zuv::basal::CResult* Authorized(System::Object*, int32_t) override
    {
        ++asked;
        auto* result = Kelto::New<vask::zuv::basal::SimpleCResult>();
        result->SetError();
        return result;
    }
    // Ends the test's loop once it leaves zero, and shows afterwards that the login was tried
    // exactly once.
    int asked = 0;
};
}  // namespace MainEventHandlerTests
KELTO_DEFINE_NAMED(MainEventHandlerTests::RefusingAuthorizer, "Tests", "MainHandlerAuthorizer")

// The game server is away for a while (the client points at a closed port),
// then back: within the wait time nothing asks the player; past it the
// reconnect prompt opens and the next attempt waits for its retry. The game
// time stands while an attempt's socket opens on the pool, however long the
// machine takes to run it.
TEST(MainEventHandlerTest, AShortOutageReconnectsQuietlyALongerOneAsksThePlayer)
{
    // A server that is opened and closed again leaves a port number on which nothing listens any
    // more, so attempts to connect to it fail.
    int closedPort = 0;
    {
        fakeservers::FrameServer gone;
        closedPort = gone.Port();
    }
    // The two outages lie on either side of the 5 second wait set below: 3.0 is over before it,
    // while at 7.5 the wait has run out and at least one prompt must have opened.
    const struct
    {
        float outage;
        bool asks;
    } cases[] = {{3.0f, false}, {7.5f, true}};
    for (const auto& c : cases)
    {
        // Declared before the context, so it is destroyed after it and the server outlives the
        // context's client.
        zt::FrameTestServer game;
        auto* authorizer = Kelto::New<MainEventHandlerTests::RefusingAuthorizer>();
        zt::FeatureTestContext context(closedPort, authorizer);
        context.AddView(basal::ViewKeys::RECONNECT_VIEW, basal::ViewType::TOOLTIP);
        auto* handler = Kelto::New<MainEventHandler>();
        handler->reconnectWaitTime = 5.0f;
        zt::FiberTestRunner& runner = context.server.runner;
        runner.honourSeconds = true;
        basal::netx::NetClient* client = context.server.client.Get();

        const uint32_t reconnect = runner.Run(handler->DoReconnect().GetEnumeratorObject());
        const float start = zt::TestClock::Now();
        size_t prompts = 0;
        float firstPrompt = -1.0f;
        // 2000 steps of 0.05 make 100 game seconds. A turn spent waiting for a socket does not
        // count as a step, so the limit measures game time and not turns of the loop.
        for (int step = 0; step < 2000 && authorizer->asked == 0;)
        {
            const float away = zt::TestClock::Now() - start;
            if (away >= c.outage)
                client->set_Port(game.Port());
            // Each prompt is answered with the retry button.
            if (context.OpenedKeys().size() > prompts)
            {
                // The clock has not moved since the frame that opened the prompt, so away is the
                // game time of its opening. One prompt is answered a turn.
                if (prompts++ == 0)
                    firstPrompt = away;
                handler->RequestReconnectHandler(nullptr);
            }
            if (!runner.WaitsForAResult(reconnect))
            {
                // The clock and the runner's time move by the same amount; if only one moved,
                // measured time and waited time would drift apart.
                zt::TestClock::Now() += 0.05f;
                runner.time += 0.05f;
                ++step;
            }
            // Frames go on while the clock stands, so that a finished attempt can be picked up;
            // the short real sleep gives the pool time to finish it.
            runner.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The login was refused, yet the connection itself has to stand.
        EXPECT_TRUE(client->get_Connected()) << c.outage;
        EXPECT_EQ(authorizer->asked, 1) << "logged in again once the connection is back, outage " << c.outage;
        EXPECT_EQ(prompts > 0, c.asks) << c.outage;
        if (c.asks)
        {
            EXPECT_GE(firstPrompt, 5.0f) << "the first prompt waits for the wait time";
        }
        client->Disconnect();
    }
}
