#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/basal/fiber/Fiber.h"
#include "vask/zuv/basal/fiber/FiberManager.h"
#include "vask/zuv/battlestage/StageElementManager.h"
#include "vask/zuv/context/Zuv.h"

using namespace vask::zuv::battlestage;
using vask::zuv::Zuv;

namespace StageElementTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// An element whose load takes `loadFrames` frames; what it did goes to the
// test's log as "name action@frame time".
class Piece : public System::Object, public StageElement
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<StageElement>()))
public:
    void Ctor(std::vector<std::string>* log, const std::string& name, int32_t loadFrames)
    {
        id = StageElementID::NewID();
        this->log = log;
        this->name = Kelto::Str(name.c_str());
        frames = loadFrames;
    }
    int32_t get_ID() override { return id; }
    StageElementState get_State() override { return state; }
    LudraEngine::GameObject* get_View() override { return nullptr; }
    System::Collections::IEnumerator* Load() override { return Loading(); }
    void Unload() override
    {
        log->push_back(name->ToUTF8() + (state == StageElementState::LOADED ? " unload" : " unload (not loaded)"));
        state = StageElementState::NOT_LOADED;
    }
    Kelto::Enumerator Loading()
    {
        if (state != StageElementState::NOT_LOADED)
            co_return;
        state = StageElementState::LOADING;
        for (int32_t i = 0; i < frames; ++i)
            co_yield nullptr;
        state = StageElementState::LOADED;
        log->push_back(name->ToUTF8() + " loaded");
    }
    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(StageElementState, state);
    KELTO_MEMBER(int32_t, frames);
    KELTO_MEMBER(System::String*, name);
    std::vector<std::string>* log = nullptr;
};
}  // namespace StageElementTests
KELTO_DEFINE_NAMED(StageElementTests::Piece, "Tests", "Piece")

namespace managertest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

using StageElementTests::Piece;

// A behaviour with nothing of its own, to host the context's fibers.
class ManagerHost : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
};
}  // namespace managertest
KELTO_DEFINE_NAMED(managertest::ManagerHost, "Tests", "ManagerHost")

namespace managertest
{
std::vector<std::string> gLog;
int gCollections = 0;

void DeclareClasses()
{
    Kelto::ClassOf<ManagerHost>();
    Kelto::ClassOf<Piece>();
}

// The player started with the context's fibers on a behaviour. The
// engine's half of a full collection (unloading unused assets) is not
// what these scenarios look at: collections are counted instead.
ScreenHarness& Launch()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    vask::zuv::LogContext::Reset();
    vask::zuv::LogContext::set_DefaultLogTarget(nullptr);
    Zuv::Init();
    auto* root = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Root"));
    Zuv::SetupLudraRoot(root->AddComponent<ManagerHost>());
    StageElementManager::fullCollect = [] { ++gCollections; };
    return harness;
}

Piece* NewPiece(const std::string& name, int32_t loadFrames = 0)
{
    return Kelto::New<Piece>(&gLog, name, loadFrames);
}

// Loads through the manager as a caller does: a fiber waited for, then its return taken.
Piece* LoadThrough(ScreenHarness& harness, StageElementManager* manager, Piece* piece)
{
    Kelto::Handle<vask::zuv::basal::Fiber> fiber(vask::zuv::basal::Fiber::ForEnumerator(manager->LoadElement(piece)));
    Zuv::get_FiberManager()->RunFiber(fiber.Get());
    for (int i = 0; i < 10 && piece->get_State() != StageElementState::LOADED; ++i)
        harness.RunFrames(1);
    harness.RunFrames(1);
    System::Object* returned = nullptr;
    harness.Check(fiber->TakeReturn<System::Object*>(returned, nullptr), "the load returns");
    harness.Check(returned == static_cast<System::Object*>(piece), "the load returns its element");
    return piece;
}

int RunIdsAndLoads()
{
    ScreenHarness& harness = Launch();
    // Each id is one more than the last given (the first a process gives is 1).
    const int32_t last = StageElementID::lastID;
    Piece* first = NewPiece("first", 2);
    harness.Check(first->get_ID() == last + 1, "the next id");
    Piece* second = NewPiece("second");
    harness.Check(second->get_ID() == last + 2, "one more");

    Kelto::Handle<StageElementManager> manager(StageElementManager::Create());
    harness.Check(manager->backLoopID != 0u, "the back loop runs");
    LoadThrough(harness, manager.Get(), first);
    LoadThrough(harness, manager.Get(), second);
    harness.Check(manager->elementMap->get_Count() == 2, "both kept");
    // A second load of a loaded element changes nothing, and it is still kept once.
    LoadThrough(harness, manager.Get(), first);
    harness.Check(manager->elementMap->get_Count() == 2, "still two kept");
    harness.Check(gLog == std::vector<std::string>{"first loaded", "second loaded"}, "each loaded once");
    manager->Dispose();
    return harness.Finish();
}

int RunBackLoop()
{
    ScreenHarness& harness = Launch();
    Kelto::Handle<StageElementManager> manager(StageElementManager::Create());
    Kelto::Handle<Piece> pieces[] = {Kelto::Handle<Piece>(LoadThrough(harness, manager.Get(), NewPiece("a"))),
                                     Kelto::Handle<Piece>(LoadThrough(harness, manager.Get(), NewPiece("b"))),
                                     Kelto::Handle<Piece>(LoadThrough(harness, manager.Get(), NewPiece("c")))};
    // One that never went through this manager is queued and "unloaded" all the same.
    Piece* stranger = NewPiece("stranger");
    gLog.clear();
    const float start = LudraEngine::Time::get_time();
    for (auto& piece : pieces)
        manager->Back(piece.Get());
    manager->Back(stranger);
    manager->Back(pieces[0].Get());  // twice: the second unload finds it unloaded
    harness.Check(manager->elementMap->get_Count() == 0, "none kept");
    harness.Check(pieces[0]->get_State() == StageElementState::LOADED, "shown until the loop comes to it");

    std::vector<float> at;
    float frame = 0;
    for (int i = 0; i < 200 && gLog.size() < 5; ++i)
    {
        const size_t before = gLog.size();
        harness.RunFrames(1);
        frame = LudraEngine::Time::get_deltaTime();
        for (size_t k = before; k < gLog.size(); ++k)
            at.push_back(LudraEngine::Time::get_time() - start);
    }
    harness.Check(gLog == std::vector<std::string>{"a unload", "b unload", "c unload", "stranger unload (not loaded)",
                                                  "a unload (not loaded)"},
                  "unloaded in the order handed back");
    harness.Check(at.size() == 5u, "five unloads");
    // Each 0.3 s after the one before, in the first frame that ends the
    // wait (the first also waits out the frame the hand-backs came in).
    for (size_t i = 0; i < at.size(); ++i)
    {
        const float gap = at[i] - (i == 0 ? 0.0f : at[i - 1]);
        harness.Check(gap >= 0.3f - 1e-4f, "not before 0.3 s");
        harness.Check(gap <= 0.3f + (i == 0 ? 2 : 1) * frame + 1e-4f, "in the frame that ends the wait");
    }
    manager->Dispose();
    return harness.Finish();
}

int RunDispose()
{
    ScreenHarness& harness = Launch();
    Kelto::Handle<StageElementManager> manager(StageElementManager::Create());
    Piece* waiting = LoadThrough(harness, manager.Get(), NewPiece("waiting"));
    Kelto::Handle<Piece> kept(LoadThrough(harness, manager.Get(), NewPiece("kept")));
    manager->Back(waiting);
    gLog.clear();
    manager->Dispose();
    harness.Check(gLog == std::vector<std::string>{"waiting unload", "kept unload"}, "the waiting, then the kept");
    harness.Check(gCollections == 1, "one full collection");
    harness.Check(manager->backLoopID == 0u && manager->elementMap->get_Count() == 0, "loop stopped, nothing kept");
    harness.Check(kept->get_State() == StageElementState::NOT_LOADED, "the kept one unloaded");

    // The loop no longer runs: a later hand-back stays queued.
    manager->Back(kept.Get());
    harness.RunFrames(40);
    harness.Check(gLog.size() == 2u && manager->backQueue->get_Count() == 1, "a later hand-back stays queued");
    return harness.Finish();
}

void Expect(int (*scenario)())
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(scenario()), ::testing::ExitedWithCode(0), "");
}
}  // namespace managertest

TEST(StageElementManager, IdsCountFromOneAndAnElementLoadsOnceAndIsKeptUnderItsId)
{
    managertest::Expect(&managertest::RunIdsAndLoads);
}

TEST(StageElementManager, HandedBackElementsUnloadOneEachThreeTenthsOfASecondInTheOrderTheyCame)
{
    managertest::Expect(&managertest::RunBackLoop);
}

TEST(StageElementManager, DisposeUnloadsTheWaitingThenTheKeptAtOnceCollectsOnceAndStopsTheLoop)
{
    managertest::Expect(&managertest::RunDispose);
}
