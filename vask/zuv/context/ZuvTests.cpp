/*
 * Exercises the static Zuv interface, the GameInitiator that starts it, and the event sets and
 * menu operations used with both. What they hold is static, so the fixture installs a factory for
 * an empty configuration before a test and takes down context, sinks and stores after it. Some
 * tests call Zuv::Init directly and add by hand the elements they need; others go through
 * GameInitiator::Init, which spreads startup over frames. RunFrames moves the game on, and
 * handlers and elements note the fixture's frame number to show when they ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/KeyCode.h"
#include "LudraEngine/Screen.h"
#include "Runtime/Export/Objects/ObjectBindings.h"  // the host's coroutines run through the object bindings
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Threading/Thread.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/GameHostTestSupport.h"
#include "vask/zuv/basal/config/ZuvConfigManager.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/EventSets.h"
#include "vask/zuv/context/GameInitiator.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/context/ZuvContextLiterals.h"
#include "vask/zuv/Logging.h"

using vask::zuv::Zuv;

KELTO_DEFINE_IN(gamehost::Host, ::Kelto::kGameAssembly, "Tests", "GameHost")
void gamehost::DeclareHostClasses()
{
    Kelto::ClassOf<gamehost::Host>();
    Kelto::ClassOf<vask::zuv::GameInitiator>();
}

namespace ZuvTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Counts its updates, by frame.
class Counting : public vask::core::AbstractElement
{
    KELTO_SCRIPT_CLASS(vask::core::AbstractElement)
public:
    void Update() override { frames->Add(*now); }
    KELTO_MEMBER(System::Collections::Generic::List<int32_t>*, frames);
    // Borrowed from the fixture's frame counter. It and the list must be set before the first
    // Update, which dereferences both unchecked.
    int* now = nullptr;
};
}  // namespace ZuvTests
KELTO_DEFINE_NAMED(ZuvTests::Counting, "Tests", "Counting")

namespace
{
class ZuvTest : public gamehost::GameHostTest
{
protected:
    void SetUp() override
    {
        GameHostTest::SetUp();
        // The phases of an empty configuration, one frame each.
        vask::zuv::GameInitiator::SetSystemConfig(vask::zuv::GameInitiator::ConfigFactory::FromLambda(
            []() -> vask::zuv::basal::Config* { return Kelto::New<vask::zuv::basal::Config>(); }));
        vask::zuv::LogContext::Reset();
        vask::zuv::LogContext::set_DefaultLogTarget(nullptr);
    }
    // Works from the outside in: the initiator's scene object goes first because its OnDestroy
    // disposes the context, then a context made by a bare Zuv::Init, then the statics the tests
    // assigned, and last the host beneath them.
    void TearDown() override
    {
        // The scene object an Init made goes with its test (its OnDestroy
        // disposes the context), so no initiator updates in the next.
        if (vask::zuv::GameInitiator::inited && Zuv::LudraRoot != nullptr)
            LudraEngine::Object::DestroyImmediate(Zuv::LudraRoot->get_gameObject());
        // Init does nothing while this flag is set, so the next test could not start the initiator
        // if it stayed true.
        vask::zuv::GameInitiator::inited = false;
        // A fiber manager that is still there is taken as the sign of a standing context, as after
        // tests that called Zuv::Init without the initiator.
        if (Zuv::fiberManager != nullptr)
            Zuv::Dispose();
        Zuv::ConfigManager = nullptr;
        // The time-scale test's sink refers to a local vector that is gone by now, so it must not
        // be called again.
        Zuv::SetTimeScaleSink(nullptr);
        vask::zuv::GameInitiator::SetSystemConfig(nullptr);
        vask::zuv::LogContext::Reset();
        GameHostTest::TearDown();
    }
};
}  // namespace

// Five settings reach the sink as three values. 0 is raised to 0.1 and reported; -3 is raised to
// 0.1 too, which is already in force, so nothing is reported; the first 2 is reported, the second
// is not; the reset reports 1.
TEST_F(ZuvTest, TimeScaleRefusesZeroAndIgnoresTheStoredValue)
{
    std::vector<float> set;
    Zuv::SetTimeScaleSink(Zuv::TimeScaleSink::FromLambda([&set](float v) { set.push_back(v); }));
    Zuv::set_TimeScale(0);
    EXPECT_FLOAT_EQ(Zuv::get_TimeScale(), 0.1f);
    Zuv::set_TimeScale(-3);
    Zuv::set_TimeScale(2);
    Zuv::set_TimeScale(2);
    Zuv::ResetTimeScale();
    EXPECT_EQ(set, (std::vector<float>{0.1f, 2.0f, 1.0f}));
}

TEST_F(ZuvTest, TheLargerSideIsTheWidthAndValuesWithoutATextAreEmpty)
{
    for (auto [w, h] : {std::pair{1136, 640}, std::pair{640, 1136}})
    {
        Zuv::SetResolution(w, h);
        EXPECT_EQ(Zuv::ResolutionW, 1136);
        EXPECT_EQ(Zuv::ResolutionH, 640);
    }
    Zuv::Init();
    // With no store installed there is still an object to ask, and an unknown key yields the
    // caller's default, here 7.
    vask::zuv::basal::Properties* values = Zuv::GetPValue();
    EXPECT_EQ(values->GetInt(Kelto::Str("anything"), 7), 7);
    EXPECT_EQ(Zuv::GetPValue(), values);  // the same object later

    // With the store's text.
    Zuv::Init();
    auto* store = Kelto::New<vask::zuv::main::ZuvConfigManager>();
    auto* names = Kelto::Array<System::String*>::New(1);
    (*names)[0] = Kelto::Str(LudraLiterals::kPropertiesTextName);
    auto* contents = Kelto::Array<vask::core::ByteArray*>::New(1);
    const std::string text = "wait=30\n";
    (*contents)[0] = vask::core::ByteArray::New(static_cast<int32_t>(text.size()));
    std::copy(text.begin(), text.end(), (*contents)[0]->begin());
    store->PackConfigs(names, contents);
    store->Init();
    Zuv::ConfigManager = store;
    // The default is 0, so 30 can only come from the packed text: the empty object handed out
    // before the second Init is no longer the one in use.
    EXPECT_EQ(Zuv::GetPValue()->GetInt(Kelto::Str("wait"), 0), 30);
    // With a store in place an unknown name raises, while a known one gives the text's bytes
    // without a terminator: eight for "wait=30" and its line break.
    EXPECT_EQ(Kelto::testing::RaisedClass([] { Zuv::GetConfigBytes(Kelto::Str("missing")); }), "ArgumentException");
    EXPECT_EQ(Zuv::GetConfigBytes(Kelto::Str(LudraLiterals::kPropertiesTextName)).count, static_cast<int32_t>(text.size()));
}

TEST_F(ZuvTest, ElementsAreUpdatedEverySecondFrameAndDomainsKeepTheirFirstOwner)
{
    Zuv::Init();
    EXPECT_EQ(Kelto::testing::RaisedClass([] { Zuv::RegisterDomain(Kelto::Str("early"), Kelto::Str("owner")); }),
              "NullReferenceException");  // no domain manager before the system configuration adds one
    Zuv::AddElement(Zuv::KeyOf<vask::zuv::DomainManager>(), Kelto::New<vask::zuv::DomainManager>());
    Zuv::SetupLudraRoot(NewHost());
    auto* counting = Kelto::New<ZuvTests::Counting>();
    counting->now = &frame;
    counting->frames = Kelto::New<System::Collections::Generic::List<int32_t>>();
    Zuv::AddElement(Zuv::KeyOf<ZuvTests::Counting>(), counting);
    RunFrames(6);
    ASSERT_EQ(counting->frames->get_Count(), 3);
    // Six frames give three updates, in frames 1, 3 and 5, which is 2 * i + 1 for i from 0 to 2.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(counting->frames->get_Item(i), 2 * i + 1);
    EXPECT_EQ(Zuv::GetElement<ZuvTests::Counting>(), counting);
    // The key selects the element and the type argument is checked afterwards: Counting's key
    // finds the Counting, which is no DomainManager.
    EXPECT_EQ(Kelto::testing::RaisedClass([] { Zuv::GetElement<vask::zuv::DomainManager>(Zuv::KeyOf<ZuvTests::Counting>()); }),
              "InvalidCastException");

    System::Object* key = Kelto::Str("owner");
    System::Object* first = Kelto::Str("first");
    EXPECT_TRUE(Zuv::RegisterDomain(key, first));
    EXPECT_FALSE(Zuv::RegisterDomain(key, Kelto::Str("second")));
    EXPECT_EQ(Zuv::GetDomain<System::String>(key), first);
    EXPECT_EQ(Zuv::GetDomain<System::String>(Kelto::Str("nobody")), nullptr);
    // Absence and a wrong type differ: an unknown key gives null, whereas the String stored here,
    // asked for as a DomainManager, raises.
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { Zuv::GetDomain<vask::zuv::DomainManager>(key); }), "InvalidCastException");
}

TEST_F(ZuvTest, TheDomainModelsReachTheContextsDomainsTablesAndFibers)
{
    using vask::zuv::basal::domain::DomainHost;
    using vask::zuv::basal::domain::DomainUtil;
    using vask::zuv::basal::domain::ItemModelOwner;
    Zuv::Init();
    Zuv::AddElement(Zuv::KeyOf<vask::zuv::DomainManager>(), Kelto::New<vask::zuv::DomainManager>());
    // This null must not be remembered, because the same getter has to find the owner once it is
    // registered under its type's key.
    EXPECT_EQ(DomainUtil::get_ItemModelOwner(), nullptr);
    auto* owner = Kelto::New<ItemModelOwner>();
    EXPECT_TRUE(Zuv::RegisterDomain(Zuv::KeyOf<ItemModelOwner>(), owner));
    EXPECT_EQ(DomainUtil::get_ItemModelOwner(), owner);
    EXPECT_EQ(DomainUtil::get_ItemModelOwner(), DomainUtil::get_ItemModelOwner());

    EXPECT_EQ(DomainHost::GetConfigText(Kelto::Str("Goods")), nullptr);  // no store yet
    auto* store = Kelto::New<vask::zuv::main::ZuvConfigManager>();
    auto* names = Kelto::Array<System::String*>::New(1);
    (*names)[0] = Kelto::Str("Goods");
    auto* contents = Kelto::Array<vask::core::ByteArray*>::New(1);
    const std::string text = "{}";
    (*contents)[0] = vask::core::ByteArray::New(static_cast<int32_t>(text.size()));
    std::copy(text.begin(), text.end(), (*contents)[0]->begin());
    store->PackConfigs(names, contents);
    store->Init();
    Zuv::ConfigManager = store;
    EXPECT_EQ(DomainHost::GetConfigText(Kelto::Str("Goods"))->ToUTF8(), text);
    EXPECT_EQ(DomainHost::GetConfigBytes(Kelto::Str("Goods")).count, 2);

    Zuv::SetupLudraRoot(NewHost());
    int steps = 0;
    // Adds one to steps at each resumption and never finishes by itself. The coroutine reaches
    // steps through this closure object, so the closure has to outlive the fibers made from it; a
    // temporary lambda would leave them with a dangling pointer.
    auto counting = [&steps]() -> Kelto::Enumerator {
        for (;;)
        {
            ++steps;
            co_yield nullptr;
        }
    };
    const uint32_t id = DomainHost::StartFiber(counting().GetEnumeratorObject());
    RunFrames(2);
    DomainHost::EndFiber(id);
    // Taken right after EndFiber; two more frames must not move the count. The lower bound of 2
    // leaves open whether the start itself already runs a step.
    const int seen = steps;
    RunFrames(2);
    EXPECT_GE(seen, 2);
    EXPECT_EQ(steps, seen);

    const uint32_t second = DomainHost::StartFiber(counting().GetEnumeratorObject());
    ASSERT_NE(Zuv::get_AS(), nullptr);
    Zuv::Dispose();
    EXPECT_EQ(Zuv::get_AS(), nullptr);  // the asset storage went with the context
    EXPECT_FALSE(Zuv::StopFiber(second));
    // Teardown after the context went: nothing starts, nothing raises.
    EXPECT_EQ(DomainHost::StartFiber(counting().GetEnumeratorObject()), 0u);
    EXPECT_FALSE(Zuv::PauseFiber(second));
    EXPECT_FALSE(Zuv::ResumeFiber(second));
}

TEST_F(ZuvTest, TheEntryCallbackRunsOnceAFrameAfterTheSystemConfigurationAndASecondInitDoesNothing)
{
    vask::zuv::GameInitiator::ConfigFactory* installed = vask::zuv::GameInitiator::systemConfig;
    vask::zuv::GameInitiator::SetSystemConfig(nullptr);
    EXPECT_EQ(Kelto::testing::RaisedClass([] { vask::zuv::GameInitiator::Init(nullptr); }), "InvalidOperationException");
    // The failed Init must leave the flag false; were it set, the real Init below would return
    // without starting anything.
    EXPECT_FALSE(vask::zuv::GameInitiator::inited);
    vask::zuv::GameInitiator::SetSystemConfig(installed);

    int calls = 0;
    int calledIn = -1;
    vask::zuv::GameInitiator::Init(vask::zuv::GameInitiator::Callback::FromLambda([&] {
        ++calls;
        calledIn = frame;
    }));
    ASSERT_TRUE(vask::zuv::GameInitiator::inited);
    ASSERT_NE(Zuv::LudraRoot.Get(), nullptr);
    int second = 0;
    // With the initiator already started this callback is dropped and not queued: ten frames later
    // second is still 0.
    vask::zuv::GameInitiator::Init(vask::zuv::GameInitiator::Callback::FromLambda([&] { ++second; }));
    RunFrames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledIn, 6);  // five frames of phases, then one
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(Zuv::get_Context() != nullptr);
    // The initiator set the runtime's pool to 2 .. processors + 1 threads.
    int32_t minWorkers = 0, minIo = 0, maxWorkers = 0, maxIo = 0;
    System::Threading::ThreadPool::GetMinThreads(minWorkers, minIo);
    System::Threading::ThreadPool::GetMaxThreads(maxWorkers, maxIo);
    // On a machine that reports 8 processors the upper limit is 9 for worker and I/O threads
    // alike, while the lower stays 2.
    const int32_t most = LudraEngine::SystemInfo::get_processorCount() + 1;
    EXPECT_EQ(std::vector<int32_t>({minWorkers, minIo, maxWorkers, maxIo}), std::vector<int32_t>({2, 2, most, most}));
}

TEST_F(ZuvTest, EachPressOfTheBackKeyAsksTheMainModuleOnceWithTheInitiatorAsSender)
{
    vask::zuv::GameInitiator::Init(nullptr);
    auto* events = vask::zuv::MainEventsEx::GetMainEvents(dynamic_cast<System::Object*>(Zuv::get_Context()));
    EXPECT_EQ(vask::zuv::MainEventsEx::GetMainEvents(nullptr), events);
    std::vector<int> pressedIn;
    System::Object* sender = nullptr;
    events->onRequestBack->Add(vask::zuv::MainEvents::E<System::Object*>::Handler::FromLambda(
        [&](vask::zuv::MainEvents::E<System::Object*>::Info* info) {
            pressedIn.push_back(frame);
            sender = info->Sender;
            EXPECT_EQ(info->Args.Get(), nullptr);
        }));
    // Frames 1 and 2 pass before the first press, which is seen in frame 3 and not again in 4 and
    // 5. Space falls in frame 6 and the second Escape in frame 7, hence the expected 3 and 7.
    RunFrames(2);
    PressKey(int32_t(LudraEngine::KeyCode::Escape));
    RunFrames(3);
    PressKey(int32_t(LudraEngine::KeyCode::Space));  // another key asks nothing
    RunFrames(1);
    PressKey(int32_t(LudraEngine::KeyCode::Escape));
    RunFrames(1);
    EXPECT_EQ(pressedIn, (std::vector<int>{3, 7}));
    auto* initiator = Kelto::Cast<vask::zuv::GameInitiator>(sender);
    ASSERT_NE(initiator, nullptr);
    EXPECT_EQ(initiator, Zuv::LudraRoot.Get());
    // The event set is shared, while the handler refers to locals of this test, so the handler
    // must go before they do.
    events->onRequestBack->Dispose();
}

TEST_F(ZuvTest, EventSetsAreSharedAndTheirArgumentsCarryTheirValues)
{
    EXPECT_EQ(vask::zuv::SceneEventsEx::GetSceneEvents(nullptr), vask::zuv::SceneEventsEx::GetSceneEvents(Kelto::Str("any")));
    EXPECT_EQ(vask::zuv::MenuEventsEx::GetMenuEvents(nullptr), vask::zuv::MenuEventsEx::GetMenuEvents(nullptr));
    Zuv::Init();
    EXPECT_EQ(Zuv::get_Events()->get_VaskSDK(), vask::zuv::VaskSDKEvents::get_Instance());
    EXPECT_EQ(Zuv::get_Events()->get_Server(), nullptr);  // no server object yet

    auto* menu = vask::zuv::MenuEventsEx::GetMenuEvents(nullptr);
    // Starts at a value other than the one triggered, so the check below holds only if the handler
    // ran before Trigger returned.
    vask::zuv::MenuType seen = vask::zuv::MenuType::SECRET_CHAT;
    menu->OnClickMenu->Add(vask::zuv::MenuEvents::ClickEvent::Handler::FromLambda(
        [&seen](vask::zuv::MenuEvents::ClickEvent::Info* info) { seen = info->Args->Type; }));
    menu->OnClickMenu->Trigger(nullptr, vask::zuv::MenuEventArgs::Create(vask::zuv::MenuType::JOIN_UNION));
    EXPECT_EQ(seen, vask::zuv::MenuType::JOIN_UNION);
    EXPECT_NE(vask::zuv::MenuTypes::GetName(vask::zuv::MenuType::SECRET_CHAT)->get_Length(), 0);
    EXPECT_EQ(Kelto::testing::RaisedClass([] { vask::zuv::MenuTypes::GetName(static_cast<vask::zuv::MenuType>(7)); }),
              "ArgumentException");
    auto* tip = vask::zuv::TipBoxArgs::Create(Kelto::Str("hello"), 1.5f);
    EXPECT_EQ(tip->get_Tip()->ToUTF8(), "hello");
    EXPECT_FLOAT_EQ(tip->get_Time(), 1.5f);
    EXPECT_EQ(vask::zuv::SceneChangeArgs::Create(Kelto::Str("level1"))->SceneName->ToUTF8(), "level1");
    menu->OnClickMenu->RemoveAll();
}

// A player menu's private conversation: the own name gets a tip and starts
// nothing, another name starts the chat module's conversation with it; the
// guild entry hands a guild's id to the guild module's application and
// refuses anything but a number.
TEST_F(ZuvTest, TheMenusPrivateChatRefusesTheOwnNameAndStartsTheChatModulesConversation)
{
    using vask::zuv::MenuType;
    using vask::zuv::MenuTypes;
    using Host = vask::zuv::basal::domain::DomainHost;
    Zuv::Init();
    Host::SetPlayerName(Host::PlayerName::FromLambda([]() -> System::String* { return Kelto::Str("Ann"); }));
    std::string started, tips;
    MenuTypes::secretChat =
        MenuTypes::SecretChat::FromLambda([&started](System::String* name) { started += name->ToUTF8() + ";"; });
    using Tip = vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>;
    vask::zuv::MainEvents* main = vask::zuv::MainEvents::get_INS();
    main->onRequestTipBoxOpen->Add(Tip::Handler::FromLambda([&tips](Tip::Info*) { tips += "tip;"; }));
    MenuTypes::DoOperation(MenuType::SECRET_CHAT, Kelto::Str("Ann"));
    EXPECT_EQ(started + "|" + tips, "|tip;");
    MenuTypes::DoOperation(MenuType::SECRET_CHAT, Kelto::Str("Bea"));
    std::string joined;
    MenuTypes::joinUnion = MenuTypes::JoinUnion::FromLambda([&joined](int64_t guild) { joined += std::to_string(guild) + ";"; });
    // 7 << 33 is 60129542144, whose low 32 bits are all zero, so an id cut to 32 bits on its way
    // would show up as 0. The boxed int32_t 9 after it must be widened and not refused.
    MenuTypes::DoOperation(MenuType::JOIN_UNION, Kelto::Box(int64_t{7} << 33));
    MenuTypes::DoOperation(MenuType::JOIN_UNION, Kelto::Box(int32_t{9}));
    EXPECT_EQ(Kelto::testing::RaisedClass([] { MenuTypes::DoOperation(MenuType::JOIN_UNION, Kelto::Str("Bea")); }),
              "ArgumentException");
    EXPECT_EQ(started + "|" + tips + "|" + joined, "Bea;|tip;|" + std::to_string(int64_t{7} << 33) + ";9;");
    MenuTypes::joinUnion = nullptr;
    EXPECT_EQ(Kelto::testing::RaisedClass([] { MenuTypes::DoOperation(static_cast<MenuType>(7), Kelto::Str("Bea")); }),
              "ArgumentException");
    main->onRequestTipBoxOpen->RemoveAll();
    // The delegates are static and capture strings of this test by reference, so they are cleared
    // before the strings go out of scope; TearDown does not do it.
    MenuTypes::secretChat = nullptr;
    Host::SetPlayerName(nullptr);
}

// A whisper chosen from the arena's ranking closes the ranking first.
TEST_F(ZuvTest, APrivateChatFromTheArenaRankingClosesTheRankingView)
{
    using vask::zuv::MenuType;
    using vask::zuv::MenuTypes;
    using namespace vask::zuv::basal;
    Zuv::Init();
    Zuv::SetupLudraRoot(NewHost());
    auto* views = Kelto::New<ViewManager>();
    Zuv::AddElement(Zuv::KeyOf<ViewManager>(), views);
    System::String* rank = Kelto::Str(ViewKeys::COLOSSEO_RANK_VIEW);
    auto* root = Kelto::New<LudraEngine::GameObject>(rank);
    root->SetActive(false);
    views->Register(Kelto::New<View>(rank, Kelto::New<GameObjectViewRootLoader>(root)));
    views->OpenView(rank, nullptr);
    RunFrames(10);
    // Without this check a view that never opened would pass the closed check at the end as well.
    ASSERT_TRUE(views->IsOpened(rank));
    std::string started;
    MenuTypes::secretChat =
        MenuTypes::SecretChat::FromLambda([&started](System::String* name) { started += name->ToUTF8() + ";"; });
    // One call does both: it has the ranking view closed, which is checked ten frames later, and
    // starts the conversation.
    MenuTypes::DoOperation(MenuType::SECRET_CHAT, Kelto::Str("Bea"));
    RunFrames(10);
    EXPECT_FALSE(views->IsOpened(rank));
    EXPECT_EQ(started, "Bea;");
    MenuTypes::secretChat = nullptr;
}
