#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Export/Objects/ObjectBindings.h"  // the host's coroutines run through the object bindings
#include "Tests/GameHostTestSupport.h"
#include "Tests/KeltoTestSupport.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/basal/fiber/Fiber.h"
#include "vask/zuv/battlestage/StageElementManager.h"
#include "vask/zuv/context/Zuv.h"

using namespace vask::zuv::battlestage;
using vask::zuv::Zuv;

KELTO_DEFINE_IN(gamehost::Host, ::Kelto::kGameAssembly, "Tests", "GameHost")
void gamehost::DeclareHostClasses()
{
    Kelto::ClassOf<gamehost::Host>();
}

namespace StageElementTests
{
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

namespace
{
using StageElementTests::Piece;

class StageElementManagerTest : public gamehost::GameHostTest
{
protected:
    void SetUp() override
    {
        GameHostTest::SetUp();
        vask::zuv::LogContext::Reset();
        vask::zuv::LogContext::set_DefaultLogTarget(nullptr);
        Zuv::Init();
        Zuv::SetupLudraRoot(NewHost());
        // The engine's half of a full collection (unloading unused assets)
        // is not registered for these tests: collections are counted instead.
        collections = 0;
        StageElementManager::fullCollect = [] { ++collections; };
    }
    void TearDown() override
    {
        StageElementManager::fullCollect = nullptr;
        if (Zuv::fiberManager != nullptr)
            Zuv::Dispose();
        vask::zuv::LogContext::Reset();
        GameHostTest::TearDown();
    }
    Piece* NewPiece(const std::string& name, int32_t loadFrames = 0)
    {
        return Kelto::New<Piece>(&log, name, loadFrames);
    }
    // Loads through the manager as a caller does: a fiber waited for, then its return taken.
    Piece* LoadThrough(StageElementManager* manager, Piece* piece)
    {
        vask::zuv::basal::Fiber* fiber = vask::zuv::basal::Fiber::ForEnumerator(manager->LoadElement(piece));
        Zuv::get_FiberManager()->RunFiber(fiber);
        for (int i = 0; i < 10 && piece->get_State() != StageElementState::LOADED; ++i)
            RunFrames(1);
        RunFrames(1);
        System::Object* returned = nullptr;
        EXPECT_TRUE(fiber->TakeReturn<System::Object*>(returned, nullptr));
        EXPECT_EQ(returned, static_cast<System::Object*>(piece));
        return piece;
    }
    std::vector<std::string> log;
    static inline int collections = 0;
};
}  // namespace

TEST_F(StageElementManagerTest, IdsCountFromOneAndAnElementLoadsOnceAndIsKeptUnderItsId)
{
    // Each id is one more than the last given (the first a process gives is 1).
    const int32_t last = StageElementID::lastID;
    Piece* first = NewPiece("first", 2);
    EXPECT_EQ(first->get_ID(), last + 1);
    Piece* second = NewPiece("second");
    EXPECT_EQ(second->get_ID(), last + 2);

    StageElementManager* manager = StageElementManager::Create();
    EXPECT_NE(manager->backLoopID, 0u);
    LoadThrough(manager, first);
    LoadThrough(manager, second);
    EXPECT_EQ(manager->elementMap->get_Count(), 2);
    // A second load of a loaded element changes nothing, and it is still kept once.
    LoadThrough(manager, first);
    EXPECT_EQ(manager->elementMap->get_Count(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"first loaded", "second loaded"}));
    manager->Dispose();
}

TEST_F(StageElementManagerTest, HandedBackElementsUnloadOneEachThreeTenthsOfASecondInTheOrderTheyCame)
{
    StageElementManager* manager = StageElementManager::Create();
    Piece* pieces[] = {LoadThrough(manager, NewPiece("a")), LoadThrough(manager, NewPiece("b")),
                       LoadThrough(manager, NewPiece("c"))};
    // One that never went through this manager is queued and "unloaded" all the same.
    Piece* stranger = NewPiece("stranger");
    log.clear();
    const double start = clocks.frameTime;
    for (Piece* piece : pieces)
        manager->Back(piece);
    manager->Back(stranger);
    manager->Back(pieces[0]);  // twice: the second unload finds it unloaded
    EXPECT_EQ(manager->elementMap->get_Count(), 0);
    EXPECT_EQ(pieces[0]->get_State(), StageElementState::LOADED);  // shown until the loop comes to it

    std::vector<double> at;
    for (int frame = 0; frame < 100 && log.size() < 5; ++frame)
    {
        const size_t before = log.size();
        RunFrames(1);
        for (size_t i = before; i < log.size(); ++i)
            at.push_back(clocks.frameTime - start);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"a unload", "b unload", "c unload", "stranger unload (not loaded)",
                                             "a unload (not loaded)"}));
    ASSERT_EQ(at.size(), 5u);
    // Each 0.3 s after the one before, in the first 0.02 s frame that ends
    // the wait (the first also waits out the frame the hand-backs came in).
    for (size_t i = 0; i < at.size(); ++i)
    {
        const double gap = at[i] - (i == 0 ? 0.0 : at[i - 1]);
        EXPECT_GE(gap, 0.3 - 1e-6) << i;
        EXPECT_LE(gap, 0.3 + (i == 0 ? 0.04 : 0.02) + 1e-6) << i;
    }
    manager->Dispose();
}

TEST_F(StageElementManagerTest, DisposeUnloadsTheWaitingThenTheKeptAtOnceCollectsOnceAndStopsTheLoop)
{
    StageElementManager* manager = StageElementManager::Create();
    Piece* waiting = LoadThrough(manager, NewPiece("waiting"));
    Piece* kept = LoadThrough(manager, NewPiece("kept"));
    manager->Back(waiting);
    log.clear();
    manager->Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"waiting unload", "kept unload"}));
    EXPECT_EQ(collections, 1);
    EXPECT_EQ(manager->backLoopID, 0u);
    EXPECT_EQ(manager->elementMap->get_Count(), 0);
    EXPECT_EQ(kept->get_State(), StageElementState::NOT_LOADED);

    // The loop no longer runs: a later hand-back stays queued.
    manager->Back(kept);
    RunFrames(40);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(manager->backQueue->get_Count(), 1);
}
