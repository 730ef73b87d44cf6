/*
 * Tests the system configuration from its argument checks to a full start of the game. The first
 * test calls Install directly with bad arguments. The other two start the engine in a process of
 * their own: StartGame writes the bundles, installs the configuration and starts GameInitiator,
 * and the run then looks at what the context holds. One run leaves out a single sound bundle and
 * goes on to play music and to lose and regain the game server; the other leaves out the audio
 * manager, which has to stop the configuration.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/LudraEngine/EngineApiTestSupport.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/FrameTestServer.h"
#include "Tests/vask/zuv/MusicFadeSupport.h"
#include "tools/fakeservers/FakeServers/FrameServer.h"
#include "vask/core/MessageMapping.h"
#include "vask/dto/DTORegistration.h"
#include "vask/dto/LoginDTO.h"
#include "vask/dto/RemindDTO.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/server/ZuvAuthorizer.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/shared/MainAssetBundleName.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/GameInitiator.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/login/AccessService.h"
#include "vask/zuv/main/audio/ZuvAudioClip.h"
#include "vask/zuv/main/audio/ZuvAudioManager.h"
#include "vask/zuv/main/system/SystemConfig.h"

using vask::zuv::Zuv;
using vask::zuv::main::SystemConfig;

namespace SystemConfigTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// A player with fixed login answers. The C++ base lets Install's dynamic_cast succeed, and the
// Implements option tells the script class of the same interface.
class TestIdentity : public System::Object, public vask::zuv::basal::LoginIdentity
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<vask::zuv::basal::LoginIdentity>()))
public:
    System::String* get_OpenID() override { return Kelto::Str("u1"); }
    System::String* get_OpenKey() override { return Kelto::Str("ok"); }
    System::String* get_Ticket() override { return Kelto::Str("t1"); }
    // The login may report whether the player has a role; this test has no use for it.
    void set_HasRole(bool) override {}
};
}  // namespace SystemConfigTests
KELTO_DEFINE_NAMED(SystemConfigTests::TestIdentity, "Tests", "TestIdentity")

namespace
{
// Takes the name from the runtime class, so an element held as a plain Object still shows what it
// is.
std::string ClassName(System::Object* o)
{
    return o->GetKeltoClass()->name.c_str();
}
}  // namespace

TEST(SystemConfigTest, InstallingNeedsAnIdentityAndTheAccessService)
{
    LudraEngine::testing::StartScripting();
    auto* factory = SystemConfig::ServiceFactory::FromLambda(
        []() -> vask::zuv::basal::Service* { return vask::zuv::login::AccessService::Create(); });
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { SystemConfig::Install(nullptr, factory); }), "ArgumentNullException");
    // A string is an object but no LoginIdentity, so this passes the null test and has to fail at
    // the cast.
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { SystemConfig::Install(Kelto::Str("not an identity"), factory); }),
              "ArgumentNullException");
    EXPECT_EQ(Kelto::testing::RaisedClass(
                  [&] { SystemConfig::Install(Kelto::New<SystemConfigTests::TestIdentity>(), nullptr); }),
              "ArgumentNullException");
    // None of the three refused calls may have left a configuration behind, as Install checks its
    // arguments before it sets anything.
    EXPECT_EQ(vask::zuv::GameInitiator::systemConfig.Get(), nullptr);
}

// The configuration on the real engine (the screen harness), over the
// bundles it loads: the audio manager's prefab and the sound bundles.
namespace
{
// A prefab of one game object and its transform, the behaviour given on it.
std::string Prefab(int id, const std::string& name, const std::string& behaviour, const std::string& fields = "")
{
    // A prefab takes three numbers in a row: with id 20 the game object is 20, the transform 21
    // and the behaviour 22. The fields text has to end with a line break, since the asset line
    // follows it directly.
    const std::string go = std::to_string(id), tr = std::to_string(id + 1), be = std::to_string(id + 2);
    return "object " + go + " GameObject\nset name " + name + "\nset active 1\nref component " + tr +
           "\nref component " + be + "\nobject " + tr + " Transform\nbehaviour " + be + " Vask.dll " + behaviour +
           "\n" + fields + "asset Assets/" + name + ".prefab " + go + "\n";
}

// The sound bundles but the one left out, one clip object each, named after
// its bundle; and the audio manager's bundle unless it is left out.
std::string Content(ScreenHarness& harness, bool withManager, const char* leftOut)
{
    using vask::zuv::main::MainAssetBundleName;
    // The bundle names come from MainAssetBundleName, the same source the configuration loads by,
    // so the two can't drift apart.
    std::string text;
    if (withManager)
    {
        const std::string name = MainAssetBundleName::AudioManager()->ToUTF8();
        text += "bundle " + name + "\n" + Prefab(2, name, "vask.zuv.main ZuvAudioManager");
    }
    // The step of ten comes before the first use, so the bundles start at 20, 30 and so on up to
    // 70, clear of the manager's 2 to 4. A bundle left out still uses up its ten, and the others
    // keep their numbers.
    int id = 10;
    for (System::String* (*bundle)() : {&MainAssetBundleName::Audio_BGM, &MainAssetBundleName::Audio_BGM_Battle,
                                        &MainAssetBundleName::Audio_Drama, &MainAssetBundleName::Audio_Effect,
                                        &MainAssetBundleName::Audio_Fighter, &MainAssetBundleName::Audio_UI})
    {
        const std::string name = bundle()->ToUTF8();
        id += 10;
        if (name == leftOut)
            continue;
        // The first number after the prefab's three: for id 20 the clip is object 23.
        const std::string clip = std::to_string(id + 3);
        // The clip object bears the bundle's own name, which is how FindClip is asked for it
        // later; only the game object gets the "Clip" ending.
        text += "bundle " + name + "\n" +
                Prefab(id, name + "Clip", "vask.zuv.main __ZuvAudioClip",
                       "field isIgnoreTimescale bool false\nfield audioClip ref " + clip + " AudioClip\n") +
                "object " + clip + " AudioClip\nset name " + name + "\nset resource " +
                harness.WriteTone(name.c_str(), 0.1f) + "\n";
    }
    return text;
}

// Starts the game up to GameInitiator::Init and returns before the configuration has ended.
// launched tells the caller whether there is anything to examine. called is captured by reference
// and set by the callback, so it has to outlive the frames the caller runs.
ScreenHarness& StartGame(bool withManager, const char* leftOut, bool& called, bool& launched)
{
    launched = false;
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<vask::zuv::GameInitiator>();
        Kelto::ClassOf<vask::zuv::main::ZuvAudioManager>();
        Kelto::ClassOf<vask::zuv::main::AudioClipBehaviour>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(Content(harness, withManager, leftOut).c_str());
    if (!harness.Launch())
        return harness;
    vask::zuv::LogContext::set_DefaultLogTarget(nullptr);
    SystemConfig::Install(Kelto::New<SystemConfigTests::TestIdentity>(),
                          SystemConfig::ServiceFactory::FromLambda([]() -> vask::zuv::basal::Service* {
                              return vask::zuv::login::AccessService::Create();
                          }));
    // The callback reports the end of the configuration, the moment RunStandingElements waits for
    // and RunWithoutTheAudioManager must not see.
    vask::zuv::GameInitiator::Init(vask::zuv::GameInitiator::Callback::FromLambda([&called] { called = true; }));
    launched = true;
    return harness;
}

// One long scenario in which each part builds on the one before: the elements and sounds are
// checked first, then the connection is lost and restored, and the server is removed at the very
// end because everything before needs it.
int RunStandingElements()
{
    bool called = false;
    // Kept in a local so that the pointer from c_str stays valid during the call to StartGame.
    const std::string leftOut = vask::zuv::main::MainAssetBundleName::Audio_Drama()->ToUTF8();
    bool launched = false;
    ScreenHarness& harness = StartGame(true, leftOut.c_str(), called, launched);
    if (!launched)
        return harness.Finish();
    harness.RunUntil([&called] { return called; }, "the system configuration ends", 1200);

    auto* services = vask::zuv::server::ServiceImporter::get_SERVICES();
    // The expected order follows the adds in DoConfigOther: server object, domain manager, the
    // services in the importer's order, access service, view manager.
    std::vector<std::string> expected{"ZuvServer", "DomainManager"};
    for (int32_t i = 0; i < services->get_Count(); ++i)
        expected.push_back(ClassName(services->get_Item(i)));
    expected.push_back("AccessService");
    expected.push_back("ViewManager");
    std::vector<std::string> seen;
    Kelto::Cast<vask::core::AppContextImpl>(Zuv::get_Context())
        ->ForeachElement(vask::core::AppContextImpl::Visitor::FromLambda(
            [&seen](System::Object* element) { seen.push_back(ClassName(element)); }));
    // Comparing the whole lists catches a missing or extra element as well as a wrong order.
    harness.Check(seen == expected, "the container's elements in the order it updates them");

    harness.Check(Zuv::ChannelType == SystemConfig::CURRENT_CHANNEL, "the build's channel");
    // Searching backwards from position 0 can only match at the very start, so this tests for the
    // prefix.
    harness.Check(Zuv::AccessServerHost->ToUTF8().rfind("https://", 0) == 0, "the access server");
    harness.Check(Zuv::get_AS()->get_Inited(), "the storage has read its files");
    vask::zuv::basal::ZuvServer* server = Zuv::get_Server();
    harness.Check(server != nullptr && Zuv::get_Events()->get_Server() == server->get_Events(), "the server object");
    harness.Check(server != nullptr && !server->get_Client()->get_Connected(), "not connected: the login road connects");
    harness.Check(Zuv::get_ViewManager() != nullptr, "the view manager");
    // Plain strings stand for owner and domain here: the point is only that the container's domain
    // manager takes an entry and gives it back.
    harness.Check(Zuv::RegisterDomain(Kelto::Str("owner"), Kelto::Str("domain")) &&
                      Zuv::GetDomain<System::String>(Kelto::Str("owner")) != nullptr,
                  "the domain manager");
    for (int32_t i = 0; i < services->get_Count(); ++i)
    {
        // Looked up by its runtime class, each service has to come back as the very object the
        // importer holds.
        vask::zuv::basal::Service* service = services->get_Item(i);
        harness.Check(Zuv::GetElement<vask::zuv::basal::Service>(System::TypeOfClass(service->GetKeltoClass())) ==
                          service,
                      ClassName(service).c_str());
    }
    harness.Check(Zuv::GetService<vask::zuv::login::AccessService>() != nullptr, "the access service");
    using vask::core::MessageMapping;
    harness.Check(MessageMapping::Has(Kelto::ClassOf<vask::zuv::basal::ZuvRequest>()) &&
                      MessageMapping::Has(Kelto::ClassOf<vask::zuv::basal::ZuvResponse>()),
                  "the envelopes are registered");
    bool all = true;
    for (Kelto::ScriptClass* type : dto::DTORegistration::GetDTOTypes())
        all = all && MessageMapping::Has(type);
    harness.Check(all, "every message class is registered");

    // The sounds of the five bundles that loaded, and none of the missing one.
    auto* manager = dynamic_cast<vask::zuv::main::ZuvAudioManager*>(Zuv::AudioManager.Get());
    harness.Check(manager != nullptr, "the audio manager is the prefab's");
    using vask::zuv::main::MainAssetBundleName;
    int found = 0;
    // Asks for one sound per bundle by the bundle's name, as Content named the clips; a missing
    // manager counts as nothing found.
    for (System::String* (*bundle)() : {&MainAssetBundleName::Audio_BGM, &MainAssetBundleName::Audio_BGM_Battle,
                                        &MainAssetBundleName::Audio_Drama, &MainAssetBundleName::Audio_Effect,
                                        &MainAssetBundleName::Audio_Fighter, &MainAssetBundleName::Audio_UI})
        found += manager != nullptr && manager->FindClip(bundle()) != nullptr ? 1 : 0;
    // Six bundles less the one left out make five. The count is tested first: it can only be 5
    // with a manager, so the call after it never meets a null one.
    harness.Check(found == 5 && manager->FindClip(MainAssetBundleName::Audio_Drama()) == nullptr,
                  "five bundles' sounds, not the missing one's");

    // A music by name reaches the sound kit's output, fading in over 13
    // values in 26 frames.
    if (manager != nullptr)
    {
        manager->PlayMusic(MainAssetBundleName::Audio_BGM(), false, true);
        // Thirty frames cover the fade's 26, with a few to spare.
        harness.RunFrames(30);
        const std::vector<int> music = musicfade::ChannelsOf(MainAssetBundleName::Audio_BGM()->ToUTF8().c_str());
        harness.Check(music.size() == 1 &&
                          musicfade::Runs(musicfade::VolumesOf(music[0]), musicfade::Steps(0, 12, 12), 0),
                      "the music fades in over 13 values in 26 frames");
    }

    // The game server away on 127.0.0.1 (its port closed): a request waits,
    // and the waiting view shows all the while.
    int closedPort = 0;
    {
        // The server lives only to the end of this block, which leaves a port number that was just
        // in use and that it no longer listens on.
        fakeservers::FrameServer gone;
        closedPort = gone.Port();
    }
    System::String* waiting = Kelto::Str(vask::zuv::basal::ViewKeys::RECONNECTING_VIEW);
    // The handle keeps the object across the frames below; whether it is active shows if the view
    // is really on screen.
    Kelto::Handle<LudraEngine::GameObject> waitingRoot(Kelto::New<LudraEngine::GameObject>(Kelto::Str("Waiting")));
    vask::zuv::basal::ViewManager* views = Zuv::get_ViewManager();
    if (server != nullptr && views != nullptr)
    {
        // Registered under the key that AddServer's waiting delegate asks for. Before this HasView
        // is false there and requests go without a view.
        views->Register(Kelto::New<vask::zuv::basal::View>(
            waiting, Kelto::New<vask::zuv::basal::GameObjectViewRootLoader>(waitingRoot.Get()),
            vask::zuv::basal::ViewType::TOOLTIP));
        // AddServer made the client with no address, so the test fills one in, as the login road
        // would.
        server->get_Client()->set_Host(Kelto::Str("127.0.0.1"));
        server->get_Client()->set_Port(closedPort);
        // Any request would do; this one has a handler id by which the peer below can tell it from
        // the login.
        Kelto::NotNull(Zuv::GetService<vask::zuv::server::PlayerService>())->CheckRemind(nullptr);
        harness.RunFrames(120);
        // A residual count of 1 means the request is still held, neither answered nor dropped.
        harness.Check(views->IsOpened(waiting) && waitingRoot->get_activeSelf() && server->get_ResidualRequest() == 1,
                      "the waiting view shows while the game server is away");

        // The game server back on 127.0.0.1: the connection opens, the
        // login goes through, the waiting request is answered and the
        // waiting view closes. The server answers two requests.
        vask::zuv::testing::FrameTestServer back;
        // Atomic because the peer thread counts up while the main thread reads it between frames.
        std::atomic<int> answered{0};
        std::thread peer([&back, &answered] {
            // The peer makes Kelto objects of its own, so its thread is attached to the runtime
            // for as long as it runs.
            Kelto::ThreadScope attach;
            back.Accept();
            while (answered.load() < 2)
            {
                // Each answer is chosen by the request's handler id, so it doesn't matter whether
                // the login or the waiting request arrives first.
                vask::zuv::basal::ZuvRequest* request = back.ReadRequest();
                // Null means there is nothing more to read, for instance after the client hung up;
                // the thread then ends instead of waiting for a second request.
                if (request == nullptr)
                    break;
                System::Object* body = nullptr;
                if (request->get_HandlerID() == vask::zuv::server::PlayerService::OPERATION_ID_CheckRemind)
                    body = Kelto::New<dto::RemindDTO>();
                else
                {
                    auto* login = Kelto::New<dto::LoginDTO>();
                    login->set_serverTime(1420041600000);
                    body = login;
                }
                // The response carries the request's own id and handler id, which ties it to the
                // request it answers.
                back.Write(vask::zuv::testing::Frame(
                    vask::zuv::testing::Response(request->get_ID(), request->get_HandlerID(), 100, body)));
                // Counted after the write, so a count of 2 means that both answers have been sent.
                ++answered;
            }
        });
        // Only the port changes; the host set above still holds.
        server->get_Client()->set_Port(back.Port());
        harness.Check(server->get_Client()->Connect(), "the client connects again");
        // The result is held in a handle because it is read only after many more frames.
        Kelto::Handle<vask::zuv::basal::SimpleCResult> login(server->Authorized());
        // The peer answers in real time while frames run as fast as they
        // can: a frame that finds it still busy gives it a little time.
        harness.RunUntil(
            [&] {
                // Both conditions are needed: the first says the peer has sent its answers, the
                // second that the client has taken them in.
                if (answered.load() == 2 && server->get_ResidualRequest() == 0)
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return false;
            },
            "the login and the waiting request are answered", 600);
        harness.Check(login.Get() != nullptr && login->get_IsSucceed(), "logged in again");
        harness.Check(!views->IsOpened(waiting) && !waitingRoot->get_activeSelf(),
                      "the waiting view closes once the request is answered");
        // Hanging up from this side ends the peer's read if it still waits.
        if (answered.load() < 2)
            server->get_Client()->Disconnect();
        // The thread uses back and answered by reference, so it has to end before they go out of
        // scope; a std::thread destroyed without a join would also end the whole program.
        peer.join();
    }

    // The server's loop is a fiber of the context's, stopped with the server.
    const uint32_t loop = server != nullptr ? server->loopID : 0;
    // Pausing works only while the fiber exists, which makes it the probe here; it is resumed at
    // once so that the loop goes on as before.
    harness.Check(loop != 0 && Zuv::PauseFiber(loop) && Zuv::ResumeFiber(loop), "the server's loop is a fiber");
    Zuv::RemoveElement(vask::zuv::basal::ZuvServer::ContextKey());
    // The same probe now has to fail: the removed server stopped its loop through the Stop
    // delegate that AddServer gave it.
    harness.Check(!Zuv::PauseFiber(loop), "removing the server stopped its loop");
    return harness.Finish();
}

// The storage, the server and the views are set up as usual, but the audio manager's bundle is
// missing, so DoConfigOther raises its exception at that point.
int RunWithoutTheAudioManager()
{
    bool called = false;
    bool launched = false;
    ScreenHarness& harness = StartGame(false, "", called, launched);
    if (!launched)
        return harness.Finish();
    // Announced before the frames run, with the opening words of the message DoConfigOther raises.
    harness.ExpectError("The audio manager's prefab");
    // A fixed number of frames, not RunUntil, because what is to be shown is that the callback
    // does not come.
    harness.RunFrames(120);
    harness.Check(!called, "the configuration does not end");
    // The manager is published by the coroutine's last line, which this run doesn't reach.
    harness.Check(Zuv::AudioManager == nullptr, "no audio manager");
    // The view manager is the last element added before the prefab is loaded, so finding it shows
    // that the steps up to there were done.
    harness.Check(Zuv::get_ViewManager() != nullptr, "the steps before the prefab ran");
    return harness.Finish();
}
}  // namespace

TEST(SystemConfigGame, AddsTheStandingElementsInOrderAndTheSoundsOfEveryBundleThatLoads)
{
    // The run fills static fields of the context and of SystemConfig, so it gets a freshly started
    // process and leaves nothing behind for other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunStandingElements()), ::testing::ExitedWithCode(0), "");
}

TEST(SystemConfigGame, WithoutTheAudioManagersPrefabTheConfigurationStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunWithoutTheAudioManager()), ::testing::ExitedWithCode(0), "");
}
