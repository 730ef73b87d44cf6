// The player's start-up, loop and shutdown, preloading and level loading.
// Tests that start the engine run it in a child process of their own (the
// engine's state is process-wide); the child reports through its exit code
// and prints what failed. Their locals sit in an inner block: they hold
// engine memory and must go before the engine does.
#include <cmath>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <source_location>
#include <sstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/Allocator/MemoryReport.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBinding.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/Renderable.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/cobrel/animation/AnimationSet.h"
#include "Runtime/cobrel/animation/AnimatorMemory.h"
#include "Runtime/cobrel/animation/AvatarConstant.h"
#include "Runtime/Culling/Scene.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/BakedLighting/LightmapSettings.h"
#include "Runtime/Graphics/BakedLighting/LightProbeGroup.h"
#include "Runtime/Graphics/BakedLighting/LightProbes.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/LOD/LODGroup.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Renderer/SpriteRenderer.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Input/KeyboardOnScreen.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/Player/AssetBundleManifest.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/Cursors.h"
#include "Runtime/Player/GarbageCollectSharedAssets.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerLoopSteps.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStandIns.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/ResourceManager.h"
#include "Runtime/Serialize/Persistent/PersistentManager.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/ShaderState.h"
#include "Runtime/Shaders/ShaderImpl/TexEnv.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogUtility.h"
#include "Runtime/Utilities/Word.h"
#include "Tests/Runtime/cobrel/ControllerStepSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "tools/assetwriter/AssetWriter/AssetBundleWriter.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/PlayerDataFolder.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"

namespace
{
// --- Log capture ---

std::vector<std::string> Logged()
{
    return testlog::Lines();
}

// Counts lines and not occurrences: a line that holds the text twice still adds one. Tests compare
// the result with an exact number to show that a message was logged once and not repeated.
int CountLogged(const std::string& part)
{
    int count = 0;
    for (const std::string& line : Logged())
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

// --- Data folders ---

// Five scenes: "mainData" and level0 to level3, each with shared assets.
const std::string kTestData = playerdata::MinimalPlayerData({"Assets/Forest.level", "Assets/Cave.level",
                                                                "Assets/Castle.level", "Assets/Tower.level"}) +
                              "file sharedassets1.assets\n"
                              "object 1 GameObject\n"
                              "ref component 2\n"
                              "object 2 Transform\n"
                              "file level0\n"
                              "object 1 RenderSettings\n"
                              "file level1\n"
                              "object 1 RenderSettings\n"
                              "file level2\n"
                              "object 1 RenderSettings\n"
                              "file level3\n"
                              "object 1 RenderSettings\n";

std::string WriteTestData(const char* description, void (*registerMoreClasses)() = nullptr)
{
    // The trailing X characters are the pattern from which a unique directory name is made, so
    // tests running side by side do not share a folder. The extra registration function makes test
    // classes known to the writer, which a description naming such a class needs. An empty result
    // means the folder could not be written, and callers assert on that.
    return playerdata::WritePlayerDataFolder(description, (::testing::TempDir() + "ludra-player-XXXXXX").c_str(), registerMoreClasses);
}

// --- Checks inside a child ---

int gFailures = 0;

// The default argument is evaluated where Check is called, so the printed position is the caller's
// and not this function's. A failure is only counted: the child carries on to its clean-up, and
// FinishChild turns the count into the exit code.
void Check(bool condition, std::source_location where = std::source_location::current())
{
    if (!condition)
    {
        std::fprintf(stderr, "line %u: check failed\n", unsigned(where.line()));
        ++gFailures;
    }
}

// A stand-in for a script: answers the quit request and records the level
// loads it is told about.
class QuitListener : public Ludra::Component
{
public:
    static constexpr int32_t kClassID = 7;
    using Super = Ludra::Component;
    static void RegisterClass() { RegisterObjectClass<QuitListener>("QuitListener", false); }
    static void InitializeClass()
    {
        // The last argument states what the message carries: nothing for a quit, a bool for focus
        // and an int for a loaded level. The handlers read their data accordingly, so the two have
        // to be changed together.
        GameObject::RegisterMessageHandler(kClassID, kPlayerQuit, &OnQuit, 0);
        GameObject::RegisterMessageHandler(kClassID, kPlayerFocus, &OnFocus, kMessageParameterBool);
        GameObject::RegisterMessageHandler(kClassID, kLevelWasLoaded, &OnLevelLoaded, kMessageParameterInt);
    }
    // Counts the request before it may cancel it, so a test can tell a cancelled quit from one
    // that was never announced. Clearing the input manager's quit flag inside the handler is the
    // way a listener vetoes an ordinary shutdown.
    static void OnQuit(Object*, int, MessageData&)
    {
        ++quitRequests;
        if (cancelQuit)
            GetInputManager().SetShouldQuit(false);
    }
    static void OnLevelLoaded(Object*, int, MessageData& data) { levelsLoaded.push_back(data.GetInt()); }
    static void OnFocus(Object*, int, MessageData& data) { focusMessages.push_back(data.data != 0); }

    QuitListener(MemLabelId label, ObjectCreationMode mode) : Ludra::Component(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    static const ObjectTransferRedirects<QuitListener> kTransferRedirects;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        // Transferring the reference is what makes it visible to code that walks an object's
        // references. Without this call the collection of unused assets would not see that the
        // listener holds the asset.
        transfer.Transfer(asset, "asset");
    }

    // What a script field would hold: a reference to an asset.
    PPtr<Object> asset;

    // The handlers are static, so what they record is static too and shared by all listeners.
    // Since each engine test runs in a child process of its own, these start from their initial
    // values there and need no reset between tests.
    static inline bool cancelQuit = false;
    static inline int quitRequests = 0;
    static inline std::vector<int> levelsLoaded;
    static inline std::vector<bool> focusMessages;
};

const ObjectTransferRedirects<QuitListener> QuitListener::kTransferRedirects;

// An asset whose deletion asks, from another thread, for the object-creation
// lock: while the deleting thread holds it, the asking thread must wait.
class CreationLockProbe final : public NamedObject
{
public:
    static constexpr int32_t kClassID = 10;
    using Super = NamedObject;
    static void RegisterClass() { RegisterObjectClass<CreationLockProbe>("CreationLockProbe", false); }

    CreationLockProbe(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    static const ObjectTransferRedirects<CreationLockProbe> kTransferRedirects;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    // Runs on the deleting thread as part of the object's destruction. It starts a second thread
    // that needs the object-creation lock and gives it 300 milliseconds. If no answer has come by
    // then, the lock was held around the deletion. The test reads the outcome from
    // answeredWhileDeleting.
    void MainThreadCleanup() override
    {
        Super::MainThreadCleanup();
        // The thread is started for the first deletion only. Assigning to a std::thread that is
        // still joinable would terminate the process.
        if (asker.joinable())
            return;
        asker = std::thread([] {
            // The count itself is not wanted. The call is made because it needs the creation lock,
            // so the flag after it is set only once that lock could be taken.
            Object::GetLoadedObjectCount();
            answered.store(true);
        });
        // A free lock answers at once; a held one keeps the asker waiting.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (!answered.load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The thread is deliberately not joined here: if the deleting thread holds the lock,
        // waiting for the asker would never end. The test joins it after the shutdown has released
        // the lock.
        answeredWhileDeleting = answered.load();
        ++deletions;
    }

    static inline std::thread asker;
    static inline std::atomic<bool> answered {false};
    // Starts as true, the failing answer, so a probe that was never deleted cannot pass for one
    // deleted under the lock.
    static inline bool answeredWhileDeleting = true;
    static inline int deletions = 0;
};

const ObjectTransferRedirects<CreationLockProbe> CreationLockProbe::kTransferRedirects;

// Stored in quantity and read on the loading thread: while a watcher is on,
// every kGateEvery-th read waits (bounded) until the watcher has sampled the
// load's progress once more, so that it sees the read move whatever the
// scheduler does.
class ReadGate final : public NamedObject
{
public:
    static constexpr int32_t kClassID = 16;
    // A file with 10000 of these objects opens the gate about ten times, which leaves room above
    // the three intermediate progress values that CheckSeen asks for.
    static constexpr int kGateEvery = 1000;
    using Super = NamedObject;
    static void RegisterClass() { RegisterObjectClass<ReadGate>("ReadGate", false); }

    ReadGate(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    static const ObjectTransferRedirects<ReadGate> kTransferRedirects;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        // Writing the data and generating type trees go through this template as well, and neither
        // has a watcher to wait for.
        if constexpr (TransferFunction::kIsReading)
            WaitForWatcher();
    }

    static void WaitForWatcher()
    {
        // The order of the tests matters. The counter is reached only while a watcher is on and
        // off the main thread, so the plain int is touched by the loading thread alone. With a
        // gate at every 1000th read, the other 999 return at once.
        if (!watching.load() || Thread::CurrentThreadIsMainThread() || ++reads % kGateEvery != 0)
            return;
        // Opening a gate raises the number, and the watcher reports back the number it saw before
        // it took its sample. Once sampled has reached this epoch, a progress value was read while
        // this thread stood here. The two-second limit lets the load go on if the watcher has
        // stopped.
        const int epoch = ++opened;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (sampled.load() < epoch && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    }

    static inline std::atomic<bool> watching {false};
    static inline std::atomic<int> opened {0};
    static inline std::atomic<int> sampled {0};
    static inline int reads = 0;  // the loading thread's
};

const ObjectTransferRedirects<ReadGate> ReadGate::kTransferRedirects;

// Registers all three test classes. The listener alone passes an initialise hook, because it is
// the one that has message handlers to install.
void RegisterClass_QuitListener()
{
    RegisterInitializeClassCallback(QuitListener::kClassID, &QuitListener::RegisterClass,
                                    &QuitListener::InitializeClass, nullptr, nullptr);
    RegisterInitializeClassCallback(CreationLockProbe::kClassID, &CreationLockProbe::RegisterClass, nullptr, nullptr,
                                    nullptr);
    RegisterInitializeClassCallback(ReadGate::kClassID, &ReadGate::RegisterClass, nullptr, nullptr, nullptr);
}

// The engine's clock in these tests. It moves only when a test adds to it, so the time a frame
// sees does not depend on how fast the machine runs.
double gRealtime = 0;
double TestRealtime()
{
    return gRealtime;
}

// Starts the engine on the folder up to and including the first scene; the
// test's own classes may take the places of the player's stand-ins.
bool StartEngine(const std::string& folder, void (*registerMoreClasses)() = nullptr)
{
    SetLogEntryHandler(&testlog::Record<true>);
    SetTimeSinceStartupSource(&TestRealtime);
    RuntimeInitialize();
    RegisterClass_QuitListener();
    if (registerMoreClasses != nullptr)
        registerMoreClasses();
    // A failing step leaves the engine partly started and returns false. Callers pass the result
    // to Check, so the failure shows in the exit code even where later checks fail as well.
    if (!PlayerInitEngineNoGraphics(folder, folder + "/.."))
        return false;
    if (!PlayerInitEngineGraphics(true))
        return false;
    PlayerLoadFirstLevel();
    return true;
}

int FinishChild()
{
    // Flushes the output streams so that the printed failures are out before the process ends. The
    // count is reduced to 0 or 1 because an exit status keeps only its low eight bits, and 256
    // failures would otherwise read as success.
    std::fflush(nullptr);
    return gFailures == 0 ? 0 : 1;
}

// Gives each test a freshly written data folder. The test body does no more than start a child
// with it, and the function named Run and then the test's name holds the actual test.
class PlayerEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // In this style the child runs the test program again from its start instead of continuing
        // a forked copy, so threads of the parent cannot disturb it. SetUp therefore runs in the
        // child too, and the child uses the folder it wrote itself.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        m_Folder = WriteTestData(kTestData.c_str());
        ASSERT_FALSE(m_Folder.empty());
    }
    std::string m_Folder;
};
}  // namespace

// --- Without an engine ---

namespace
{
// The log handler is taken out before the log is read, and the whole log is compared, so a second
// message would fail the check as well. RuntimeCleanup alone is enough at the end, because
// PlayerInitEngineNoGraphics gave up before there was an engine to clean.
int RunWithoutMainData(const std::string& folder)
{
    RuntimeInitialize();
    SetLogEntryHandler(&testlog::Record<true>);
    Check(!PlayerInitEngineNoGraphics(folder, folder));
    SetLogEntryHandler(nullptr);
    Check(Logged() == std::vector<std::string>{"No mainData file was found, quitting player!\n"});
    // Nothing of the engine was set up: no classes, no persistent manager.
    Check(Object::ClassIDToRTTI(ClassID_BuildSettings) == nullptr);
    Check(GetPersistentManagerPtr() == nullptr);
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST(PlayerStartTest, AFolderWithoutMainDataQuitsBeforeTheEngineStarts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string pattern = ::testing::TempDir() + "ludra-empty-XXXXXX";
    // mkdtemp writes the chosen name over the X characters of the string it is given. That is why
    // the pattern is a mutable string and the folder's name is copied from it afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern;
    // The regular expression is empty and matches any error output, so the child's exit code alone
    // decides. What the child printed about failed checks appears in the report.
    EXPECT_EXIT(std::exit(RunWithoutMainData(folder)), ::testing::ExitedWithCode(0), "");
}

TEST(PlayerLoopTest, TargetFrameRateRules)
{
    // Without a screen manager there is no refresh rate: 60 Hz is assumed.
    struct Case
    {
        int target;
        int vSync;
        float expected;
    };
    // With a sync count of 2 at the assumed 60 Hz the rate is 60 / 2 = 30, and the target of 24 in
    // the last row does not change that. Without sync the target is used up to a ceiling of 1000,
    // which is also the answer when no target is set.
    const Case cases[] = {
        {-1, 0, 1000.0f},  // no target: as fast as allowed
        {30, 0, 30.0f},
        {5000, 0, 1000.0f},
        {-1, 1, 60.0f},
        {-1, 2, 30.0f},
        {24, 2, 30.0f},  // vertical sync wins over the target
    };
    for (const Case& c : cases)
    {
        SetTargetFrameRate(c.target);
        EXPECT_FLOAT_EQ(GetActualTargetFrameRate(c.vSync), c.expected) << c.target << " " << c.vSync;
    }
    // This test runs in the test process itself, where the target is a process-wide value, so it
    // is put back for the tests that follow.
    SetTargetFrameRate(-1);
}

namespace
{
// Their bodies do not matter. The registry compares function addresses, and two different ones are
// needed to show that a held step is refused to another function.
void OneSubsystemsStep() {}
void AnotherSubsystemsStep() {}
}  // namespace

TEST(PlayerLoopTest, AStepIsTakenOnlyInItsPhaseAndByOneFunction)
{
    using Phase = PlayerLoopPhase;
    using Step = PlayerLoopStep;
    struct Case
    {
        Phase phase;
        Step step;
        PlayerLoopStepFunction function;
        bool taken;
        const char* logged;
    };
    // The rows run in order on one registry and build on each other. The third fails because the
    // first took the step. The null registration in the fifth must leave AIUpdate free, or the
    // sixth could not take it. Registering the same function again counts as success and logs
    // nothing.
    const Case cases[] = {
        {Phase::kNetwork, Step::networkUpdate, &OneSubsystemsStep, true, nullptr},
        {Phase::kNetwork, Step::networkUpdate, &OneSubsystemsStep, true, nullptr},  // registered again
        {Phase::kNetwork, Step::networkUpdate, &AnotherSubsystemsStep, false, "networkUpdate is already registered"},
        {Phase::kFrameAnimation, Step::AIUpdate, &OneSubsystemsStep, false, "AIUpdate does not belong to that phase"},
        {Phase::kBeforeScriptUpdate, Step::AIUpdate, nullptr, false, "AIUpdate was registered without a function"},
        {Phase::kBeforeScriptUpdate, Step::AIUpdate, &AnotherSubsystemsStep, true, nullptr},
        {Phase::kRenderGUI, Step::kCount, &OneSubsystemsStep, false, "Unknown player loop step"},
    };
    SetLogEntryHandler(&testlog::Record<false>);
    for (const Case& c : cases)
    {
        // The log is emptied for each row, so a message left by an earlier row cannot satisfy or
        // spoil the check of this one.
        testlog::Clear();
        EXPECT_EQ(RegisterPlayerLoopStep(c.phase, c.step, c.function), c.taken) << int(c.step);
        if (c.logged != nullptr)
            EXPECT_TRUE(testlog::Contains(c.logged)) << c.logged;
        else
            EXPECT_TRUE(testlog::Lines().empty()) << int(c.step);
    }
    // Cleared, a step can go to another function.
    ClearPlayerLoopSteps();
    // The same step and function were refused in the table above, so success here shows that
    // clearing really gave up the old holder. The second clear leaves no test function behind in
    // the process-wide registry.
    EXPECT_TRUE(RegisterPlayerLoopStep(Phase::kNetwork, Step::networkUpdate, &AnotherSubsystemsStep));
    ClearPlayerLoopSteps();
    SetLogEntryHandler(nullptr);
}

TEST(PreloadManagerTest, IntegrationBudgetsByPriority)
{
    // The budget does not simply grow with the priority: 3 gives the same 4 as 1, while 4 gives
    // 50. A formula that rises with the number would fail this test.
    const int expected[] = {2, 4, 10, 4, 50};
    for (int priority = 0; priority < 5; ++priority)
        EXPECT_EQ(GetIntegrationBudgetForPriority(priority), expected[priority]) << priority;
}

namespace
{
// The smallest operation the manager can run. Its loading half sets a progress value, and its
// main-thread half counts its calls, so a test can see which half has run. The activation flag is
// atomic because the manager's thread may look at it while the test changes it.
class CountingOperation final : public PreloadManagerOperation
{
public:
    void Perform() override { SetProgress(0.5f); }
    void IntegrateMainThread() override { ++integrated; }
    bool GetAllowSceneActivation() const override { return allowActivation.load(); }
    void SetAllowSceneActivation(bool allow) override { allowActivation.store(allow); }
    std::atomic<bool> allowActivation{true};
    int integrated = 0;
};

// Steps the manager until the condition holds; bounded so a fault fails
// the test instead of hanging it.
template <class Condition>
bool StepUntil(PreloadManager& manager, Condition condition)
{
    // Each round sleeps 100 microseconds, so 20000 rounds give the loading thread at least two
    // seconds. The condition is evaluated once more at the end, so that a step which fulfils it in
    // the very last round still counts.
    for (int i = 0; i < 20000 && !condition(); ++i)
    {
        manager.UpdatePreloadingSingleStep(false);
        usleep(100);
    }
    return condition();
}
}  // namespace

TEST(PreloadManagerTest, AnOperationWaitingForActivationHoldsBackTheOnesBehindIt)
{
    // Both operations have finished loading when the wait ends, and the second could be integrated
    // at once if it stood alone. The manager integrates in queue order, so the first, which may
    // not activate yet, keeps the second waiting.
    PreloadManager manager;
    auto* first = NewAsyncOperation<CountingOperation>();
    auto* second = NewAsyncOperation<CountingOperation>();
    first->SetAllowSceneActivation(false);
    manager.AddToQueue(first);
    manager.AddToQueue(second);

    ASSERT_TRUE(StepUntil(manager, [&] { return second->GetStatus() == PreloadManagerOperation::kPerformed; }));
    // Fifty further steps give the manager every chance to pass the waiting operation by. A check
    // straight after the first wait could succeed merely because the manager had not got that far.
    for (int i = 0; i < 50; ++i)
        manager.UpdatePreloadingSingleStep(false);
    EXPECT_EQ(manager.PeekIntegrateQueue(), first);
    EXPECT_EQ(first->integrated, 0);
    EXPECT_EQ(second->integrated, 0);
    EXPECT_FALSE(second->IsDone());

    // Allowing the first one frees both, and each integration count must be exactly 1: the steps
    // taken while it was held back may not have integrated anything in advance.
    first->SetAllowSceneActivation(true);
    ASSERT_TRUE(StepUntil(manager, [&] { return second->IsDone(); }));
    EXPECT_EQ(first->integrated, 1);
    EXPECT_EQ(second->integrated, 1);
    EXPECT_TRUE(first->IsDone());
    EXPECT_FALSE(manager.IsLoadingOrQueued());
    // The loading thread is stopped before the test gives up its references, so the operations are
    // not released under a thread that could still be working with the queue.
    manager.Stop();
    first->Release();
    second->Release();
}

// A run paced by frames: one update finishes what was queued before it, but
// never waits on an operation held back from activating.
TEST(PreloadManagerTest, CompletingEachFrameFinishesTheQueueInOneUpdate)
{
    // A process-wide switch, set before the manager is used and taken back below. Left on, it
    // would change how the managers of later tests in this process behave.
    SetPreloadCompletesEachFrame(true);
    PreloadManager manager;
    auto* first = NewAsyncOperation<CountingOperation>();
    auto* second = NewAsyncOperation<CountingOperation>();
    manager.AddToQueue(first);
    manager.AddToQueue(second);
    // A single call has to do everything: start the loading thread, wait for both loading halves
    // and integrate both results. There is no stepping loop here, as the point is that none is
    // needed.
    manager.UpdatePreloading();
    EXPECT_TRUE(first->IsDone());
    EXPECT_TRUE(second->IsDone());
    EXPECT_FALSE(manager.IsLoadingOrQueued());

    auto* held = NewAsyncOperation<CountingOperation>();
    held->SetAllowSceneActivation(false);
    manager.AddToQueue(held);
    // If the update waited for this operation too, the call would not return, since the test
    // allows the activation only afterwards.
    manager.UpdatePreloading();
    EXPECT_FALSE(held->IsDone());
    held->SetAllowSceneActivation(true);
    ASSERT_TRUE(StepUntil(manager, [&] { return held->IsDone(); }));
    SetPreloadCompletesEachFrame(false);
    manager.Stop();
    for (auto* operation : {first, second, held})
        operation->Release();
}

namespace
{
// Records the order the loading thread performs operations in, and the
// scratch memory it performs them with.
class RecordingOperation final : public PreloadManagerOperation
{
public:
    // The order list and its lock are held by reference and shared between operations, so the test
    // has to declare them before the manager and keep them until the loading thread has stopped.
    RecordingOperation(int priority, std::vector<int>& order, Mutex& lock) : m_Order(order), m_Lock(lock)
    {
        SetPriority(priority);
    }
    void Perform() override
    {
        // Perform runs on the loading thread, so this asks for the scratch memory that thread
        // works with. The value is taken before the lock and read by the test after the operation
        // is done.
        scratchBytes = GetMemoryManager().GetTempAllocatorSize();
        Mutex::AutoLock lock(m_Lock);
        m_Order.push_back(GetPriority());
        performed = true;
    }
    size_t scratchBytes = 0;
    bool performed = false;

private:
    std::vector<int>& m_Order;
    Mutex& m_Lock;
};

// The cleanup adds 1 and the callback that must not run adds 2. A final count of 1 therefore means
// the cleanup ran once and nothing was resumed, and no mixture that includes the callback can give
// that number.
int gCoroutineCleanups = 0;
void CountCoroutineCleanup(void*)
{
    ++gCoroutineCleanups;
}
void NeverResumed(Object*, void*)
{
    ++gCoroutineCleanups;
    ++gCoroutineCleanups;
}
}  // namespace

// Among equal priorities the earliest queued goes first.
TEST(PreloadManagerTest, TheLoadingThreadTakesTheHighestPriorityFirst)
{
    std::vector<int> order;
    Mutex lock;
    PreloadManager manager;
    // The lowest priority is queued first. An order of 5, 5, 0 can then come only from choosing by
    // priority, as plain queue order would give 0, 5, 5.
    RecordingOperation* operations[] = {NewAsyncOperation<RecordingOperation>(0, order, lock),
                                        NewAsyncOperation<RecordingOperation>(5, order, lock),
                                        NewAsyncOperation<RecordingOperation>(5, order, lock)};
    for (RecordingOperation* operation : operations)
        manager.AddToQueue(operation);
    // The outcome depends on this. If queueing started the thread, it could take the first
    // operation before the others had arrived, and the recorded order would vary from run to run.
    EXPECT_FALSE(manager.IsThreadRunning());  // queueing starts nothing
    ASSERT_TRUE(StepUntil(manager, [&] { return !manager.IsLoadingOrQueued(); }));
    // The list is read without its lock, which works because the manager reports nothing loading
    // or queued, so no Perform is left that could add to it.
    EXPECT_EQ(order, (std::vector<int>{5, 5, 0}));
    manager.Stop();
    for (RecordingOperation* operation : operations)
        operation->Release();
}

TEST(PreloadManagerTest, StoppingReleasesWhatNeverStartedWithoutPerformingIt)
{
    std::vector<int> order;
    Mutex lock;
    gCoroutineCleanups = 0;
    // Allocated on the heap so that the test chooses the moment of destruction, which is the event
    // under test. No update is called in between, so the operation is still waiting in the queue
    // when the manager goes.
    auto* manager = new PreloadManager;
    auto* waiting = NewAsyncOperation<RecordingOperation>(0, order, lock);
    waiting->SetCoroutineCallback(&NeverResumed, nullptr, nullptr, &CountCoroutineCleanup);
    manager->AddToQueue(waiting);
    // One reference belongs to the test and one to the queue. Deleting the manager must drop the
    // queue's alone, which leaves 1 and lets the test still inspect the operation.
    EXPECT_EQ(waiting->GetRefCount(), 2);
    delete manager;  // stops
    EXPECT_FALSE(waiting->performed);
    EXPECT_EQ(gCoroutineCleanups, 1);
    EXPECT_FALSE(waiting->HasCoroutineCallback());
    EXPECT_EQ(waiting->GetRefCount(), 1);
    waiting->Release();
}

// --- With an engine, one child process each ---

namespace
{
// Repeats both start-up calls on a running engine. The version message is the evidence: it is
// logged during a real initialisation, so a count of 1 shows that the second round did not
// initialise again, although it reports success.
int RunStartingTwiceDoesNothingTheSecondTime(const std::string& folder)
{
    Check(StartEngine(folder));
    {
        RuntimeInitialize();
        Check(InitializeEngineGraphics(true));
        Check(CountLogged("Initialize engine version: ") == 1);
    }
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

namespace
{
// Queues an operation on the running engine's own preload manager and compares the scratch size it
// saw with the loading thread's constant. The main thread's size would show that the loading
// thread had been given no scratch memory of its own.
int RunTheLoadingThreadLoadsInItsOwnScratchMemory(const std::string& folder)
{
    Check(StartEngine(folder));
    {
        std::vector<int> order;
        Mutex lock;
        auto* operation = NewAsyncOperation<RecordingOperation>(0, order, lock);
        GetPreloadManager().AddToQueue(operation);
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        Check(operation->performed);
        Check(operation->scratchBytes == kLoadingThreadTempAllocatorSize);
        operation->Release();
    }
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST_F(PlayerEngineTest, TheLoadingThreadLoadsInItsOwnScratchMemory)
{
    EXPECT_EXIT(std::exit(RunTheLoadingThreadLoadsInItsOwnScratchMemory(m_Folder)), ::testing::ExitedWithCode(0), "");
}

TEST_F(PlayerEngineTest, StartingTwiceDoesNothingTheSecondTime)
{
    EXPECT_EXIT(std::exit(RunStartingTwiceDoesNothingTheSecondTime(m_Folder)), ::testing::ExitedWithCode(0), "");
}

namespace
{
int RunGraphicsStartUpMakesTheBuiltinTexturesAndThePerFrameValues(const std::string& folder)
{
    // The device is installed before the engine starts, so graphics start-up finds it and creates
    // its textures on it. One installed afterwards would have recorded none of that.
    RecordingGfxDevice* device = InstallRecordingGfxDevice();
    Check(StartEngine(folder));
    {
        Texture2D* white = builtintex::GetWhiteTexture();
        Check(white != nullptr);
        Check(white != nullptr && device->FindTexture(white->GetTextureID()) != nullptr);
        int grey = -1;
        // The parameter's index is looked up by name and starts at -1. The value read through it
        // shows that start-up wrote the grey for the project's colour space: the stored space is
        // 0, and all four components are one half.
        Check(IsVectorBuiltinParam("ludra_ColorSpaceGrey", &grey));
        Check(device->GetBuiltinParamValues().GetVectorParam(grey) == Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    }
    Check(PlayerCleanup(true));
    // The texture must be gone after the clean-up although the device still exists. The built-in
    // textures belong to the engine's lifetime and not to the device's.
    Check(builtintex::GetWhiteTexture() == nullptr);
    // The device goes before the runtime, as the player's own clean-up
    // orders them: the state objects the shaders made free into the live heap.
    DestroyRealGfxDevice();
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST_F(PlayerEngineTest, GraphicsStartUpMakesTheBuiltinTexturesAndThePerFrameValues)
{
    EXPECT_EXIT(std::exit(RunGraphicsStartUpMakesTheBuiltinTexturesAndThePerFrameValues(m_Folder)),
                ::testing::ExitedWithCode(0), "");
}

namespace
{
int RunTheActiveColorSpaceIsThePlayerSettings(const std::string& folder)
{
    InstallRecordingGfxDevice();
    Check(StartEngine(folder));
    {
        // Linear only where the device reads and writes sRGB.
        PlayerSettings& settings = GetPlayerSettings();
        const bool srgb = gGraphicsCaps.hasSRGBReadWrite;
        using Case = std::tuple<int, bool, int>;  // stored space, sRGB device, active space
        // Linear needs both the stored 1 and the device's support. With 1 stored and no support
        // the active space is 0, the same as for a stored 0. Each case goes through Texture, so
        // the installed source is tested along with the settings.
        for (const auto& [stored, caps, active] : {Case{0, true, 0}, Case{1, true, 1}, Case{1, false, 0}})
        {
            settings.m_ActiveColorSpace = stored;
            gGraphicsCaps.hasSRGBReadWrite = caps;
            Check(Texture::GetActiveColorSpace() == active);
        }
        // The capabilities and the stored space are put back before the shutdown, so that the
        // clean-up runs with the values the engine was started with.
        gGraphicsCaps.hasSRGBReadWrite = srgb;
        settings.m_ActiveColorSpace = 0;
    }
    Check(PlayerCleanup(true));
    // The source function stays installed after the clean-up. It finds no settings object any more
    // and answers -1 for unknown.
    Check(Texture::GetActiveColorSpace() == -1);
    DestroyRealGfxDevice();
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST_F(PlayerEngineTest, TheActiveColorSpaceIsThePlayerSettings)
{
    EXPECT_EXIT(std::exit(RunTheActiveColorSpaceIsThePlayerSettings(m_Folder)), ::testing::ExitedWithCode(0), "");
}

namespace
{
int RunAQuitCancelledByAScriptKeepsTheEngineRunningUnlessForced(const std::string& folder)
{
    Check(StartEngine(folder));
    {
        // The listener has to sit on a game object, since the quit is announced as a message and
        // messages are delivered to components.
        CreateGameObject("listener", "Transform", "QuitListener", nullptr);
        QuitListener::cancelQuit = true;
        // An unforced clean-up asks first and returns false when a listener cancels. The pause
        // state checked below must be back at running, or the next frame would belong to a player
        // that is still paused for quitting.
        Check(!PlayerCleanup(false));
        Check(QuitListener::quitRequests == 1);
        Check(GetPlayerPause() == kPlayerRunning);
        PlayerLoop(true, false, nullptr);  // the engine still runs frames
    }
    Check(PlayerCleanup(true));
    // A forced quit still asks, which makes this the second request, but it ignores the answer
    // although cancelQuit is still true.
    Check(QuitListener::quitRequests == 2);
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST_F(PlayerEngineTest, AQuitCancelledByAScriptKeepsTheEngineRunningUnlessForced)
{
    EXPECT_EXIT(std::exit(RunAQuitCancelledByAScriptKeepsTheEngineRunningUnlessForced(m_Folder)), ::testing::ExitedWithCode(0), "");
}

namespace
{
int RunLevelsByNameAndIndex(const std::string& folder)
{
    Check(StartEngine(folder));
    {
        std::string levelPath, assetPath;
        // Starts at a value no lookup produces, so a later -1 or a real index is known to have
        // been written by the call.
        int index = -2;
        // Index 0 is the main scene in mainData, so the level files run one behind: index 3 is
        // level2. The shared assets carry the index itself, hence sharedassets3.
        Check(GetLevelAndAssetPath("", 3, levelPath, assetPath, index));
        Check(levelPath == "level2" && assetPath == "sharedassets3.assets" && index == 3);
        // A name matches without its folder and extension and in any case, so forest finds the
        // scene Forest at index 1. A negative index tells the call to go by the name.
        Check(GetLevelAndAssetPath("forest", -1, levelPath, assetPath, index));
        Check(levelPath == "level0" && assetPath == "sharedassets1.assets" && index == 1);
        Check(GetLevelAndAssetPath("Main", -1, levelPath, assetPath, index));
        Check(levelPath == "mainData" && index == 0);

        testlog::Clear();
        Check(!GetLevelAndAssetPath("Swamp", -1, levelPath, assetPath, index));
        // A failed lookup clears the path and sets the index to -1. The values of the previous
        // successful lookup must not be left for a caller to load by accident.
        Check(levelPath.empty() && index == -1);
        Check(CountLogged("Level 'Swamp' (-1) couldn't be loaded because it has not been added to the "
                                 "build settings.\nTo add a level to the build settings use the menu File->Build "
                                 "Settings...") == 1);
        Check(!GetLevelAndAssetPath("", 9, levelPath, assetPath, index));

        // A kept listener hears of the load with the build index.
        Ludra::GameObject& listener = CreateGameObject("listener", "Transform", "QuitListener", nullptr);
        // The load below replaces the scene, and an unmarked object would be deleted with it
        // before the message about the new level is sent.
        DontDestroyOnLoad(listener);
        Check(GetLevelAndAssetPath("Castle", -1, levelPath, assetPath, index));
        LoadLevelOperation* operation =
            LoadLevelOperation::LoadLevel(levelPath, assetPath, index, LoadLevelOperation::kLoadLevel, false);
        // One progress value is taken before each frame while the operation is unfinished. None of
        // them may exceed 0.9, and the jump to 1 belongs to completion alone.
        std::vector<float> progress;
        // Bounded so that a load that never ends fails instead of hanging.
        for (int frame = 0; frame < 60000 && !operation->IsDone(); ++frame)
        {
            progress.push_back(operation->GetProgress());
            PlayerLoop(true, false, nullptr);
            // The short sleep lets the loading thread work between frames. Together with the bound
            // of 60000 frames it gives the load at least thirty seconds.
            usleep(500);
        }
        Check(operation->IsDone());
        for (float value : progress)
            Check(value <= 0.9f);
        Check(operation->GetProgress() == 1.0f);
        operation->Release();
        // The message arrives once and carries the build index 3, not the number in the file name
        // level2.
        Check(QuitListener::levelsLoaded == std::vector<int>{3});
        Check(PlayerGetLoadedLevel() == 3);
        Check(PlayerGetLoadedLevelName() == "Castle");
        // Quitting with a load still queued shuts down cleanly.
        LoadLevelOperation* pending =
            LoadLevelOperation::LoadLevel("level0", "sharedassets1.assets", 1, LoadLevelOperation::kLoadLevel, false);
        // Only the caller's reference is given up. The queue keeps its own, so the load is still
        // waiting when the shutdown below begins.
        pending->Release();
    }
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST_F(PlayerEngineTest, LevelsByNameAndIndex)
{
    EXPECT_EXIT(std::exit(RunLevelsByNameAndIndex(m_Folder)), ::testing::ExitedWithCode(0), "");
}

namespace
{
// A replacing load of "level0" (build index 1), finished before it returns.
void LoadLevel0()
{
    // The caller owns one reference to the returned operation. It is held across the wait so that
    // IsDone can still be asked, and released afterwards. Tests use this helper wherever they need
    // the level in place before they go on.
    LoadLevelOperation* operation =
        LoadLevelOperation::LoadLevel("level0", "sharedassets1.assets", 1, LoadLevelOperation::kLoadLevel, true);
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    Check(operation->IsDone());
    operation->Release();
}

// These counters are globals because the hooks of the script runtime are written as lambdas
// without captures, which have no other way to reach a test's state.
int gCollections = 0;
int gScriptCleanups = 0;

int RunTheCleanUpAfterALoadResetsTheLogFilterCollectsScriptsAndClosesTheFiles(const std::string& folder)
{
    Check(StartEngine(folder));
    {
        PlayerScriptRuntime scripts;
        scripts.collectAllGenerations = [] { ++gCollections; };
        SetPlayerScriptRuntime(scripts);
        testlog::Clear();
        // The flag asks for the repeat filter. The second identical call is swallowed, so the
        // count is 1 until the load resets the filter, and the same call after the load makes it
        // 2.
        LogRepeatingStringWithFlags("The same complaint", 0x4);
        LogRepeatingStringWithFlags("The same complaint", 0x4);
        Check(CountLogged("The same complaint") == 1);

        LoadLevel0();
        LogRepeatingStringWithFlags("The same complaint", 0x4);
        Check(CountLogged("The same complaint") == 2);
        // Exactly one collection: a replacing load must collect the scripts' memory, and doing so
        // more than once would lengthen the load for nothing.
        Check(gCollections == 1);
        // Both files were read and are closed again.
        PersistentManager& persistent = GetPersistentManager();
        Check(!persistent.IsStreamLoaded("level0"));
        Check(!persistent.IsStreamLoaded("sharedassets1.assets"));
        // Empties the hooks before the shutdown, so that the engine's clean-up does not call into
        // this test's functions.
        SetPlayerScriptRuntime(PlayerScriptRuntime());
    }
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}

// Builds a kept object with a child, a component and a reference to a third object, and then
// replaces the scene. The walk from the kept object must reach what belongs to it, its components
// and its children, and must not follow the reference.
int RunAKeptObjectKeepsWhatItOwnsAndNotWhatItOnlyNames(const std::string& folder)
{
    Check(StartEngine(folder));
    {
        Ludra::GameObject& kept = CreateGameObject("kept", "Transform", "QuitListener", nullptr);
        Ludra::GameObject& child = CreateGameObject("child", "Transform", nullptr);
        Ludra::GameObject& named = CreateGameObject("named", "Transform", nullptr);
        child.QueryComponent<Transform>()->SetParent(kept.QueryComponent<Transform>());
        // A plain (weak) reference, as a script field to another scene object.
        kept.QueryComponent<QuitListener>()->asset = PPtr<Object>(&named);
        // Identifiers are remembered instead of pointers, because the load deletes some of these
        // objects. Looking an identifier up afterwards gives null for a deleted object, while a
        // kept pointer would dangle.
        const int32_t keptID = kept.GetInstanceID();
        const int32_t childID = child.GetInstanceID();
        const int32_t listenerID = kept.QueryComponent<QuitListener>()->GetInstanceID();
        const int32_t namedID = named.GetInstanceID();
        DontDestroyOnLoad(kept);

        LoadLevel0();
        Check(Object::IDToPointer(keptID) != nullptr);
        Check(Object::IDToPointer(listenerID) != nullptr);
        Check(Object::IDToPointer(childID) != nullptr);
        // Only the listener's plain reference led to this object. Being named by a kept object is
        // not enough to survive, so it goes with the old scene.
        Check(Object::IDToPointer(namedID) == nullptr);
        // The marks of the walk are gone again.
        Check((Object::IDToPointer(keptID)->GetHideFlags() & 4) == 0);
        Check((Object::IDToPointer(childID)->GetHideFlags() & 4) == 0);
    }
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}

int RunShutdownDeletesUnderTheCreationLockAndStopsTheScriptRuntime(const std::string& folder)
{
    Check(StartEngine(folder));
    {
        PlayerScriptRuntime scripts;
        // The runtime goes after the engine's objects.
        scripts.cleanup = [] {
            ++gScriptCleanups;
            // Runs inside the shutdown. A count of 1 at this moment proves the order, because the
            // probe must have been deleted before the script runtime is taken down.
            Check(CreationLockProbe::deletions == 1);
        };
        SetPlayerScriptRuntime(scripts);
        // The object is registered but belongs to no scene and is referenced by nothing, so it
        // stays loaded until the shutdown deletes the remaining objects.
        Object* probe = Object::Produce(CreationLockProbe::kClassID, 0, kMemBaseObject, kCreateAndRegister);
        Check(probe != nullptr);
    }
    Check(PlayerCleanup(true));
    Check(CreationLockProbe::deletions == 1);
    // The asking thread got no answer within its time, so the lock was held while the probe was
    // being deleted.
    Check(!CreationLockProbe::answeredWhileDeleting);
    // Joined only now that the clean-up has returned and given the lock back. The check after it
    // shows that the thread did get its answer in the end, so it had been waiting for the lock and
    // for nothing else.
    if (CreationLockProbe::asker.joinable())
        CreationLockProbe::asker.join();
    Check(CreationLockProbe::answered.load());
    Check(gScriptCleanups == 1);
    SetPlayerScriptRuntime(PlayerScriptRuntime());
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST_F(PlayerEngineTest, TheCleanUpAfterALoadResetsTheLogFilterCollectsScriptsAndClosesTheFiles)
{
    EXPECT_EXIT(std::exit(RunTheCleanUpAfterALoadResetsTheLogFilterCollectsScriptsAndClosesTheFiles(m_Folder)),
                ::testing::ExitedWithCode(0), "");
}

namespace
{
// Takes the navigation settings' place (the class of a level manager slot)
// and records each awake with whether the slot held it by then.
class LevelManagerProbe final : public LevelGameManager
{
public:
    static constexpr int32_t kClassID = ClassID_NavMeshSettings;
    using Super = LevelGameManager;
    static void RegisterClass() { RegisterObjectClass<LevelManagerProbe>("NavMeshSettings", false); }
    static void Register() { RegisterInitializeClassCallback(kClassID, &RegisterClass, nullptr, nullptr, nullptr); }

    LevelManagerProbe(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    static const ObjectTransferRedirects<LevelManagerProbe> kTransferRedirects;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
    void AwakeFromLoad(AwakeFromLoadMode mode) override
    {
        Super::AwakeFromLoad(mode);
        // Compares the slot's content with this very object at the moment it awakes. Whether it
        // ends up there later is a separate question, which the test asks after the load.
        awakes.push_back({GetInstanceID(), mode, GetManagerPtrFromContext(ManagerContext::kNavMeshSettings) == this});
    }

    struct Awake
    {
        int32_t instanceID;
        AwakeFromLoadMode mode;
        bool inSlot;
    };
    static inline std::vector<Awake> awakes;
};

const ObjectTransferRedirects<LevelManagerProbe> LevelManagerProbe::kTransferRedirects;

int RunALevelsManagersAwakeBeforeTheyTakeTheirSlots(const std::string& folder)
{
    Check(StartEngine(folder, &LevelManagerProbe::Register));
    {
        // Start-up already produced a manager of this class and may have recorded its awake. Those
        // entries are dropped so that the list holds what the level load does.
        LevelManagerProbe::awakes.clear();
        LoadLevel0();
        const Object* settings = GetManagerPtrFromContext(ManagerContext::kNavMeshSettings);
        Check(settings != nullptr && settings->GetClassID() == LevelManagerProbe::kClassID);
        // Exactly one awake: the manager must not awake a second time when it is put into its
        // slot.
        Check(LevelManagerProbe::awakes.size() == 1);
        if (settings != nullptr && LevelManagerProbe::awakes.size() == 1)
        {
            const LevelManagerProbe::Awake& awake = LevelManagerProbe::awakes[0];
            Check(awake.instanceID == settings->GetInstanceID());
            // The mode tells the manager that it came from a file and was not made by code, and
            // the slot must still be without it. Code run by the awake would therefore find the
            // previous manager, or none, in the context.
            Check(awake.mode == kLoadedFromFileAwakeFromLoad);
            Check(!awake.inSlot);
        }
    }
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

// The managers a level brings awake first, as loaded from a file, and only
// then take their slots; the rest of the level awakes after that.
TEST(PlayerLevelManagersTest, ALevelsManagersAwakeBeforeTheyTakeTheirSlots)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string data = kTestData;
    const std::string level0 = "file level0\nobject 1 RenderSettings\n";
    // Adds the manager to the existing description of level0. If the searched text ever changed,
    // find would return npos and replace would throw, so the test cannot quietly run without the
    // added object.
    data.replace(data.find(level0), level0.size(), level0 + "object 2 NavMeshSettings\n");
    const std::string folder = WriteTestData(data.c_str());
    ASSERT_FALSE(folder.empty());
    EXPECT_EXIT(std::exit(RunALevelsManagersAwakeBeforeTheyTakeTheirSlots(folder)), ::testing::ExitedWithCode(0), "");
}

TEST_F(PlayerEngineTest, AKeptObjectKeepsWhatItOwnsAndNotWhatItOnlyNames)
{
    EXPECT_EXIT(std::exit(RunAKeptObjectKeepsWhatItOwnsAndNotWhatItOnlyNames(m_Folder)), ::testing::ExitedWithCode(0),
                "");
}

TEST_F(PlayerEngineTest, ShutdownDeletesUnderTheCreationLockAndStopsTheScriptRuntime)
{
    EXPECT_EXIT(std::exit(RunShutdownDeletesUnderTheCreationLockAndStopsTheScriptRuntime(m_Folder)),
                ::testing::ExitedWithCode(0), "");
}

namespace
{
// level0's shared-assets file holds only its preload data, naming the first
// object of "props.assets" and the bundle "props"; that file's other two
// objects are reached by nothing.
std::string WritePreloadTestData()
{
    // The described folder supplies the ordinary files and the one with the three objects. The
    // shared-assets file it also contains is overwritten below, because the preload object is
    // written by hand here.
    const std::string folder =
        WriteTestData((kTestData + "file props.assets\nobject 2 GameObject\nobject 3 GameObject\nobject 4 GameObject\n").c_str());
    if (folder.empty())
        return folder;
    PreloadDataDescription preload;
    // Each entry is a file index and an object. Index 1 is the first external file added to the
    // writer below, so the first entry is object 2 of props.assets. The second entry names nothing
    // and must not turn up in the list.
    preload.assets = {{1, 2}, {0, 0}};
    preload.dependencies = {"props"};
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    TypeTree tree;
    WritePreloadDataObject(preload, bytes, tree);
    SerializedFileWriter writer;
    writer.AddType(ClassID_PreloadData, &tree);
    writer.AddObject(1, ClassID_PreloadData, ClassID_PreloadData, bytes.data(), bytes.size());
    FileIdentifier props;
    props.pathName = "props.assets";
    writer.AddExternal(props);
    if (!writer.WriteToFile((folder + "/sharedassets1.assets").c_str(), SerializedFileWriteOptions()))
        return std::string();
    return folder;
}

std::vector<std::string> gCollectedNames;
std::vector<int32_t> gCollectedList;

// Stands in for the bundle registry: records its call and adds an object.
void CollectPropsPreloadData(const std::vector<std::string>& bundleNames, std::vector<int32_t>& list)
{
    // The list is copied before it is extended, so the test can check what the loader passed in
    // separately from what was added here. Adding to the list in place is how a collector makes
    // the load read more.
    gCollectedNames = bundleNames;
    gCollectedList = list;
    list.push_back(GetPersistentManager().GetInstanceIDFromPathAndFileID("props.assets", 3));
}

int RunASceneLoadsWhatItsPreloadDataNames(const std::string& folder)
{
    Check(StartEngine(folder));
    PersistentManager& persistent = GetPersistentManager();
    const int32_t first = persistent.GetInstanceIDFromPathAndFileID("props.assets", 2);
    const int32_t second = persistent.GetInstanceIDFromPathAndFileID("props.assets", 3);
    const int32_t third = persistent.GetInstanceIDFromPathAndFileID("props.assets", 4);
    // Additive loads keep what is already loaded. The object read by the first load is therefore
    // still there for the second, and an object that appears later can be credited to the
    // collector.
    const auto loadLevel0 = [] {
        LoadLevelOperation* operation =
            LoadLevelOperation::LoadLevel("level0", "sharedassets1.assets", 1, LoadLevelOperation::kLoadLevelAdditive, true);
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        Check(operation->IsDone());
        operation->Release();
    };
    // Without the registry the named assets alone are read.
    loadLevel0();
    Check(Object::IDToPointer(first) != nullptr);
    // This object is named by nothing the loader knows, so with no collector installed it stays
    // unread. That makes its later appearance the collector's doing.
    Check(Object::IDToPointer(second) == nullptr);
    // The preload data is loaded by now; the registry then completes its list.
    SetLevelPreloadCollector(&CollectPropsPreloadData);
    loadLevel0();
    SetLevelPreloadCollector(nullptr);
    Check(gCollectedNames == std::vector<std::string>{"props"});
    // The collector was given the single object the preload data names. The empty entry was
    // dropped before the call, and the bundle name came as a separate argument.
    Check(gCollectedList == std::vector<int32_t>{first});
    Check(Object::IDToPointer(second) != nullptr);
    // Neither the preload data nor the collector names this object. It lies in the same file as
    // the other two, so reading one object does not bring in its neighbours.
    Check(Object::IDToPointer(third) == nullptr);
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST(PlayerPreloadDataTest, ASceneLoadsWhatItsPreloadDataNames)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string folder = WritePreloadTestData();
    ASSERT_FALSE(folder.empty());
    EXPECT_EXIT(std::exit(RunASceneLoadsWhatItsPreloadDataNames(folder)), ::testing::ExitedWithCode(0), "");
}

namespace
{
constexpr int kBigFileObjects = 10000;

// The test data with a scene ("level1", the "Cave") and a shared-assets file
// of many objects each.
std::string WriteBigTestData()
{
    // The level's objects are numbered from 2 because object 1 is its render settings, while the
    // shared file starts at 1. Both files hold gates, so progress can be watched across the two
    // halves of a level load. The class registration passed at the end lets the writer store
    // ReadGate objects.
    std::string description = kTestData;
    std::string level = "file level1\nobject 1 RenderSettings\n";
    std::string shared = "file sharedassets2.assets\n";
    for (int i = 0; i < kBigFileObjects; ++i)
    {
        level += "object " + std::to_string(i + 2) + " ReadGate\n";
        shared += "object " + std::to_string(i + 1) + " ReadGate\n";
    }
    const std::string small = "file level1\nobject 1 RenderSettings\n";
    description.replace(description.find(small), small.size(), level);
    description += shared;
    return WriteTestData(description.c_str(), &RegisterClass_QuitListener);
}

// Samples an operation's progress on a thread of its own, keeping each
// change of value.
class ProgressWatcher
{
public:
    // Starts sampling at once and runs until CheckSeen. The operation is captured by reference, so
    // the caller has to hold its own reference to it for that long. CheckSeen must be called
    // before the watcher is destroyed, because it joins the thread, and destroying a joinable
    // std::thread terminates the process.
    explicit ProgressWatcher(const AsyncOperation& operation)
    {
        // Room for 65536 values is set aside in advance. The sampling loop then does not allocate,
        // and it stops recording when the room is used up instead of growing the list.
        m_Seen.reserve(1 << 16);
        ReadGate::watching.store(true);
        m_Thread = std::thread([this, &operation] {
            float last = -1;
            while (!m_Stop.load())
            {
                // The gate number has to be read before the progress. Read afterwards, it could
                // belong to a gate that opened after the sample, and the loading thread would be
                // let go without having been seen.
                const int epoch = ReadGate::opened.load();
                const float value = operation.GetProgress();
                ReadGate::sampled.store(epoch);
                // Only changes are kept, and since last starts at -1 the first real value always
                // counts as one. CheckSeen can therefore demand a strict rise from one entry to
                // the next.
                if (value != last && m_Seen.size() < m_Seen.capacity())
                    m_Seen.push_back(value);
                last = value;
            }
        });
    }
    // Rising only, at most 0.9 until the very end, and seen between.
    void CheckSeen(float last)
    {
        m_Stop.store(true);
        // After the join the list belongs to the calling thread, which is why the loop below reads
        // it without a lock. The gates are switched off afterwards, so later reads are not held
        // up.
        m_Thread.join();
        ReadGate::watching.store(false);
        int between = 0;
        for (size_t i = 0; i < m_Seen.size(); ++i)
        {
            Check(i == 0 || m_Seen[i] > m_Seen[i - 1]);
            Check(m_Seen[i] <= 0.9f || m_Seen[i] == last);
            between += m_Seen[i] > 0 && m_Seen[i] < 0.9f ? 1 : 0;
        }
        // With a gate at every thousandth read of many thousands, three values strictly between 0
        // and 0.9 are a modest demand. Fewer would mean that the progress jumps instead of
        // following the reads.
        Check(between >= 3);
        if (between < 3)
            std::fprintf(stderr, "%zu values seen, %d of them between 0 and 0.9\n", m_Seen.size(), between);
    }

private:
    std::vector<float> m_Seen;
    std::atomic<bool> m_Stop {false};
    std::thread m_Thread;
};

// Watches a whole level load, which reads the shared-assets file and the level file. The wait
// returns with the operation done, and only then is the watcher asked, with 1 as the one value
// allowed above 0.9.
int RunALevelLoadsProgressRisesWhileItReads(const std::string& folder)
{
    Check(StartEngine(folder));
    {
        LoadLevelOperation* operation =
            LoadLevelOperation::LoadLevel("level1", "sharedassets2.assets", 2, LoadLevelOperation::kLoadLevel, true);
        ProgressWatcher watcher(*operation);
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        Check(operation->IsDone());
        watcher.CheckSeen(1.0f);
        Check(operation->GetProgress() == 1.0f);
        operation->Release();
        Check(PlayerGetLoadedLevel() == 2);
    }
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}

int RunALoadOperationsProgressRisesWhileItReads(const std::string& folder)
{
    Check(StartEngine(folder));
    {
        PersistentManager& persistent = GetPersistentManager();
        auto* operation = NewAsyncOperation<LoadOperation>();
        // The operation takes a plain list of identifiers, here all 10000 objects of the file. The
        // first identifier is copied before the load so that the check at the end does not depend
        // on the operation still holding its list.
        for (int i = 0; i < kBigFileObjects; ++i)
            operation->objectsToLoad.push_back(persistent.GetInstanceIDFromPathAndFileID("sharedassets2.assets", i + 1));
        const int32_t first = operation->objectsToLoad.front();
        // The watcher starts before the operation is queued, so no part of the load can slip by
        // before sampling begins.
        ProgressWatcher watcher(*operation);
        GetPreloadManager().AddToQueue(operation);
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        Check(operation->IsDone());
        watcher.CheckSeen(1.0f);
        operation->Release();
        Check(Object::IDToPointer(first) != nullptr);
    }
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}

class PlayerBigDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        m_Folder = WriteBigTestData();
        ASSERT_FALSE(m_Folder.empty());
    }
    std::string m_Folder;
};
}  // namespace

TEST_F(PlayerBigDataTest, ALevelLoadsProgressRisesWhileItReads)
{
    EXPECT_EXIT(std::exit(RunALevelLoadsProgressRisesWhileItReads(m_Folder)), ::testing::ExitedWithCode(0), "");
}

TEST_F(PlayerBigDataTest, ALoadOperationsProgressRisesWhileItReads)
{
    EXPECT_EXIT(std::exit(RunALoadOperationsProgressRisesWhileItReads(m_Folder)), ::testing::ExitedWithCode(0), "");
}

namespace
{
int RunResourcesAreFoundByTheirLowerCasedPath(const std::string& folder)
{
    Check(StartEngine(folder));
    {
        ResourceManager& resources = GetResourceManager();
        // The identifiers are arbitrary numbers with no objects behind them. The lookup returns
        // identifiers without loading anything, so none are needed.
        ResourceManager::Ref a, b, c;
        a.instanceID = 11;
        b.instanceID = 12;
        c.instanceID = 13;
        resources.m_Container = {{"textures/hero", a}, {"audio/theme", c}, {"textures/hero", b}};
        // The container holds two entries under this path, and both come back in the order they
        // were added. The stored keys are lower case, and the query is lowered to match them.
        Check(resources.GetPathRange("Textures/HERO") == (std::vector<int32_t>{11, 12}));
        Check(resources.GetPathRange("audio/theme") == std::vector<int32_t>{13});
        // A folder name is no match for the entries below it, because whole paths are compared and
        // not their beginnings.
        Check(resources.GetPathRange("textures").empty());
        // Takes the made-up identifiers out again before the shutdown, since they lead to no
        // loaded object.
        resources.m_Container.clear();
    }
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST_F(PlayerEngineTest, ResourcesAreFoundByTheirLowerCasedPath)
{
    EXPECT_EXIT(std::exit(RunResourcesAreFoundByTheirLowerCasedPath(m_Folder)), ::testing::ExitedWithCode(0), "");
}

namespace
{
std::vector<std::string>& Steps()
{
    static std::vector<std::string> steps;
    return steps;
}

// Indexed by the number given to RecordStep, so the order here and those numbers have to agree: 17
// is ai and 39 is gameCenter. Names of steps that belong to engine classes keep their places
// although the table below does not use them. Removing one would shift all the names after it.
const char* const kStepNames[] = {
    "substance",      "webStreams",        "notifyInvisible",  "collectRenderBuffers", "textCollect",
    "canvasRects",    "platformEvents",    "resetInterpolation", "animatorFixedMove",  "legacyFixedAnimation",
    "physicsFixed",   "physics2DFixed",    "animatorFixedIK",  "physics",              "physics2D",
    "guiEvents",      "mouseEvents",       "ai",               "wind",                 "aiPostScript",
    "animatorMove",   "legacyAnimation",   "animatorIK",       "network",              "particlesBegin",
    "particlesLegacy", "cloth",            "particlesEnd",     "renderers",            "gi",
    "skinnedMeshes",  "sendMessages",      "alignCanvases",    "willRenderCanvases",   "canvasWorld",
    "canvasScreen",   "clearIntermediate", "guiClear",         "shaderErrors",         "gameCenter",
};

// Registered steps are plain functions without arguments. The template parameter therefore carries
// the index, and each number gives a function of its own.
template <int kIndex>
void RecordStep()
{
    Steps().push_back(kStepNames[kIndex]);
}

// The module under test's view of the frame: every hook and service of the
// loop records its name, and the delayed-call manager records its passes.
class RecordingDelayedCalls final : public DelayedCallManager
{
public:
    using DelayedCallManager::DelayedCallManager;
    void Update(int pass) override
    {
        // The pass is recorded first and then really run. The number goes into the name, so the
        // expected frame can tell one pass from another.
        Steps().push_back("delayed" + std::to_string(pass));
        DelayedCallManager::Update(pass);
    }
};

class RecordingHook final : public PlayerLoopHookEvent
{
public:
    void Invoke() override { Steps().push_back("hook"); }
};

using Phase = PlayerLoopPhase;
using Step = PlayerLoopStep;

struct RecordingStep
{
    Phase phase;
    Step step;
    PlayerLoopStepFunction record;
};

// Lists the steps this test can take for itself. A step that an engine class has already
// registered would be refused, and the check in InstallRecordingModule would fail.
const RecordingStep kRecordingSteps[] = {
    {Phase::kProceduralTextures, Step::updateSubstance, &RecordStep<0>},
    {Phase::kWebStreams, Step::updateAllWebStreams, &RecordStep<1>},
    // notifyInvisible, updateAllRenderers and clearIntermediateRenderers belong to the scene's renderers.
    // garbageCollectRenderBuffers belongs to the temporary render-texture pool from graphics start-up on.
    {Phase::kEarlyFrame, Step::TextRenderingGarbageCollect, &RecordStep<4>},
    {Phase::kEarlyFrame, Step::UpdateCanvasRectTransform, &RecordStep<5>},
    {Phase::kPlatformEvents, Step::deliverPlatformEvents, &RecordStep<6>},
    {Phase::kFirstFixedStep, Step::PhysicsResetInterpolatedTransformPosition, &RecordStep<7>},
    // The animator's four steps belong to the animator manager, the two
    // legacy animation steps to the animation manager.
    {Phase::kFixedStepPhysics, Step::PhysicsFixedUpdate, &RecordStep<10>},
    {Phase::kFixedStepPhysics, Step::Physics2DFixedUpdate, &RecordStep<11>},
    {Phase::kAfterFixedSteps, Step::PhysicsUpdate, &RecordStep<13>},
    {Phase::kAfterFixedSteps, Step::Physics2DUpdate, &RecordStep<14>},
    {Phase::kGUIEvents, Step::guiSendQueuedEvents, &RecordStep<15>},
    {Phase::kMouseEvents, Step::sendMouseEvents, &RecordStep<16>},
    {Phase::kBeforeScriptUpdate, Step::AIUpdate, &RecordStep<17>},
    {Phase::kBeforeScriptUpdate, Step::WindUpdate, &RecordStep<18>},
    {Phase::kAfterScriptUpdate, Step::AIUpdatePostScript, &RecordStep<19>},
    {Phase::kNetwork, Step::networkUpdate, &RecordStep<23>},
    {Phase::kAfterFrameAnimation, Step::ParticleSystemBeginUpdateAll, &RecordStep<24>},
    {Phase::kAfterLateUpdate, Step::ParticlesLegacyUpdateAllParticleSystems, &RecordStep<25>},
    {Phase::kBeforeRendererUpdate, Step::PhysicsSkinnedClothUpdate, &RecordStep<26>},
    {Phase::kRendererUpdate, Step::ParticleSystemEndUpdateAll, &RecordStep<27>},
    {Phase::kRendererUpdate, Step::GISceneManagerUpdate, &RecordStep<29>},
    // updateAllSkinnedMeshes belongs to the skinned renderers.
    {Phase::kSendMessages, Step::processSendMessages, &RecordStep<31>},
    {Phase::kBeforeRendering, Step::AlignCanvasRectTransformWithCamera, &RecordStep<32>},
    {Phase::kBeforeRendering, Step::WillRenderCanvases, &RecordStep<33>},
    {Phase::kBeforeRendering, Step::CanvasManagerEmitWorldGeometry, &RecordStep<34>},
    {Phase::kBeforeRendering, Step::CanvasmanagerEmitScreenSpaceCameraGeometry, &RecordStep<35>},
    {Phase::kEndOfFrame, Step::guiClearEvents, &RecordStep<37>},
    // handleShadersWithErrors belongs to the shader assets from graphics start-up on.
    {Phase::kPlatformCallbacks, Step::executeGameCenterCallbacks, &RecordStep<39>},
};

void InstallRecordingModule()
{
    for (const RecordingStep& recording : kRecordingSteps)
        Check(RegisterPlayerLoopStep(recording.phase, recording.step, recording.record));
}

std::vector<std::string> ExpectedFrame(int fixedSteps)
{
    // Builds the recorded names for a frame with the given number of fixed steps. With two,
    // resetInterpolation comes once, and then physicsFixed, physics2DFixed and delayed1 come twice
    // in a row. With none, all four are absent and the frame goes straight on to physics.
    std::vector<std::string> frame = {"substance", "webStreams", "textCollect", "canvasRects", "delayed4",
                                      "platformEvents"};
    for (int step = 0; step < fixedSteps; ++step)
    {
        if (step == 0)
            frame.push_back("resetInterpolation");
        for (const char* name : {"physicsFixed", "physics2DFixed", "delayed1"})
            frame.push_back(name);
    }
    // The part that runs once per frame. The second delayed-call pass appears twice, after the
    // scripts' update and after their late update, and the hook appears before and after
    // sendMessages.
    for (const char* name :
         {"physics",       "physics2D",      "guiEvents",       "mouseEvents",     "ai",
          "wind",          "delayed2",       "aiPostScript",
          "network",        "particlesBegin",  "delayed2",        "particlesLegacy",
          "cloth",         "particlesEnd",   "gi",              "hook",
          "sendMessages",  "hook",            "alignCanvases",   "willRenderCanvases",
          "canvasWorld",   "canvasScreen",   "delayed32",       "guiClear",
          "gameCenter"})
        frame.push_back(name);
    return frame;
}

int RunTheFrameRunsItsStepsInOrder(const std::string& folder)
{
    Check(StartEngine(folder));
    // The steps that need a valid device run on one that draws nothing.
    auto* device = new RecordingGfxDevice();
    // Several phases run only on a valid device. Without this one the cloth step, for example,
    // would be absent from the recorded frame.
    SetGfxDevice(device);
    {
        auto* recorder = NewWithLabel<RecordingDelayedCalls>(kMemBaseObject, kMemBaseObject, kCreateAndRegister);
        // The engine's own manager is remembered and put back before the recorder is destroyed, so
        // the context does not point at a deleted object at any time and the shutdown finds the
        // manager it created.
        Object* loaded = GetManagerPtrFromContext(ManagerContext::kDelayedCallManager);
        SetManagerPtrInContext(ManagerContext::kDelayedCallManager, recorder);
        InstallRecordingModule();
        GetTimeManager().SetFixedDeltaTime(0.02f);
        RecordingHook hook;
        int framesWithFixedSteps = 0;
        for (int frame = 0; frame < 4; ++frame)
        {
            // Each frame advances the clock by 0.05 against a fixed step of 0.02, which makes
            // about two and a half fixed steps a frame. The exact count varies between frames, so
            // the expected list is built from the count the frame reports.
            gRealtime += 0.05;
            Steps().clear();
            PlayerLoop(true, true, &hook);
            const int fixedSteps = GetFrameStats().fixedUpdateCount;
            framesWithFixedSteps += fixedSteps > 0 ? 1 : 0;
            Check(Steps() == ExpectedFrame(fixedSteps));
            if (Steps() != ExpectedFrame(fixedSteps))
            {
                for (const std::string& step : Steps())
                    std::fprintf(stderr, "%s ", step.c_str());
                std::fprintf(stderr, "\n");
            }
        }
        // Guards the test itself. If no frame had a fixed step, the comparisons above could all
        // pass without that part of the order having been looked at.
        Check(framesWithFixedSteps > 0);
        ClearPlayerLoopSteps();
        SetManagerPtrInContext(ManagerContext::kDelayedCallManager, loaded);
        DestroySingleObject(recorder);
    }
    Check(device->GetPresentedFrames() == 0);  // batch mode draws without presenting
    // The device is taken out of use before it is deleted, so the clean-up that follows does not
    // reach a destroyed device through the global pointer.
    SetGfxDevice(nullptr);
    delete device;
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST_F(PlayerEngineTest, TheFrameRunsItsStepsInOrder)
{
    EXPECT_EXIT(std::exit(RunTheFrameRunsItsStepsInOrder(m_Folder)), ::testing::ExitedWithCode(0), "");
}

namespace
{
// What the player tells the audio module, counted.
class CountingAudio final : public IAudio
{
public:
    void SetListenerPause(bool) override {}
    // Keeps the whole sequence instead of a count. The test can then see both the value passed and
    // that an unchanged state caused no call.
    void SetApplicationPause(bool paused) override { applicationPauses.push_back(paused); }
    void FixedUpdate() override {}
    void Update() override {}
    void StopVideoTextures() override {}
    void UpdateVideoTextures() override {}
    void PauseVideoTextures() override { ++videoPauses; }
    void SuspendVideoTextures() override {}
    void ResumeVideoTextures() override {}
    AudioClip* CreateAudioClipFromWWW(WWW&, bool, bool, int32_t) override { return nullptr; }
    bool IsFormatSupportedByPlatform(const char*) override { return false; }
    FMOD::DSP* GetOrCreateDSPFromCustomFilter(AudioCustomFilter*) override { return nullptr; }
    AudioCustomFilter* CreateAudioCustomFilter(KeltoBehaviour*) override { return nullptr; }
    void DeleteAudioCustomFilter(AudioCustomFilter*) override {}
    FMOD::DSP* GetDSPFromAudioCustomFilter(AudioCustomFilter*) override { return nullptr; }
    void SetBypassOnDSP(FMOD::DSP*, bool) override {}
    void AudioManagerAwakeFromLoad(int32_t) override {}

    std::vector<bool> applicationPauses;
    int videoPauses = 0;
};

int gKeyboardHides = 0;

// Runs one sequence through the pause state, the focus messages and a level load, with counting
// services in place of the real ones. The content version is a parameter because it decides
// whether scripts hear of focus changes at all.
int RunPauseFocusAndLoadsReachTheAudioTheCursorAndTheScripts(const std::string& folder, const char* contentVersion)
{
    Check(StartEngine(folder));
    {
        CountingAudio audio;
        IAudio* installed = GetIAudio();
        // The service lives on this block's stack, so the installed one is remembered and put back
        // before the block ends. The engine outlives the block and would otherwise call into a
        // dead object.
        SetIAudio(&audio);
        KeyboardService keyboard;
        keyboard.hide = [] { ++gKeyboardHides; };
        SetKeyboardService(keyboard);
        Ludra::GameObject& listener = CreateGameObject("listener", "Transform", "QuitListener", nullptr);
        DontDestroyOnLoad(listener);

        // An application pause is not weakened to a plain pause, and a
        // repeated state tells nobody.
        struct Case
        {
            PlayerPause requested;
            PlayerPause state;
            std::vector<bool> audioTold;
        };
        // The rows form one sequence, each starting from the state the previous one left. In the
        // second a plain pause is asked for during an application pause: the state stays as it was
        // and the audio is told nothing. Going back to running releases either kind and tells the
        // audio once.
        const Case cases[] = {
            {kPlayerPausedApplication, kPlayerPausedApplication, {true}},
            {kPlayerPaused, kPlayerPausedApplication, {}},
            {kPlayerPausedApplication, kPlayerPausedApplication, {}},
            {kPlayerRunning, kPlayerRunning, {false}},
            {kPlayerPaused, kPlayerPaused, {true}},
            {kPlayerRunning, kPlayerRunning, {false}},
        };
        for (const Case& c : cases)
        {
            audio.applicationPauses.clear();
            SetPlayerPause(c.requested);
            Check(GetPlayerPause() == c.state);
            Check(audio.applicationPauses == c.audioTold);
        }
        // The application pause leaves the cursor outside and unlockable.
        GetScreenManager().SetCursorInsideWindow(true);
        SetPlayerPause(kPlayerPausedApplication);
        Check(!GetScreenManager().GetCursorInsideWindow());
        Check(!GetScreenManager().GetAllowCursorLock());
        SetPlayerPause(kPlayerRunning);

        // The focus messages follow the content version, read at the first
        // focus change.
        BuildSettings& build = GetBuildSettings();
        build.m_Version = contentVersion;
        // Changing the field alone would not do, because the numeric form of the version is worked
        // out when the settings awake.
        build.AwakeFromLoad(kDefaultAwakeFromLoad);
        SetPlayerFocus(false);
        SetPlayerFocus(true);
        // The two versions the test is run with lie on either side of the limit. With 4.2.0f1 both
        // focus changes arrive, false and then true, and with 1.6.0 neither does.
        const bool newer = GetNumericVersion(contentVersion) > GetNumericVersion("2.6.1f3");
        Check(QuitListener::focusMessages == (newer ? std::vector<bool>{false, true} : std::vector<bool>{}));

        // A replacing load hides the keyboard and pauses the video textures.
        LoadLevel0();
        Check(gKeyboardHides == 1);
        Check(audio.videoPauses == 1);
        SetKeyboardService(KeyboardService());
        SetIAudio(installed);
    }
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}

// Presents as the device's present mode asks: counted by the recording
// device.
class PresentModeDevice final : public RecordingGfxDevice
{
public:
    // The loop asks the device how to present, so overriding this one answer lets a test switch
    // the mode between frames. Everything else is recorded as usual.
    int GetPresentMode() override { return presentMode; }
    int presentMode = 1;
};

int gRefreshesWhenPaused = 0;

int RunFramesPresentAsTheirModeAsksAndAStoppedClockRefreshesPhysics(const std::string& folder)
{
    Check(StartEngine(folder));
    auto* device = new PresentModeDevice();
    SetGfxDevice(device);
    {
        // Mode 0 presents a frame at the start of the next, except the first
        // one and the first after a resolution change.
        struct Case
        {
            int mode;
            bool changeResolution;
            int presentedAfter;
        };
        // The third column is the running total after the frame. The total stays at 1 after the
        // second frame because that frame waits for the next one's start, and the third frame
        // brings it to 2. In mode 1 each frame adds its own.
        const Case cases[] = {
            {0, false, 1}, {0, false, 1}, {0, false, 2}, {0, true, 3}, {0, false, 4},
            {1, false, 5}, {1, false, 6},
        };
        int frame = 0;
        for (const Case& c : cases)
        {
            device->presentMode = c.mode;
            if (c.changeResolution)
                GetScreenManager().RequestResolution(640, 480, false, 60);
            gRealtime += 0.02;
            PlayerLoop(false, true, nullptr);
            Check(device->GetPresentedFrames() == c.presentedAfter);
            if (device->GetPresentedFrames() != c.presentedAfter)
                std::fprintf(stderr, "frame %d presented %d\n", frame, device->GetPresentedFrames());
            ++frame;
        }
        // The clock counts as stopped up to a scale of 1e-6.
        ClearPlayerLoopSteps();
        // The step is registered alone, after a clear, so the counter can move through nothing but
        // this phase.
        Check(RegisterPlayerLoopStep(PlayerLoopPhase::kTimeStopped, PlayerLoopStep::PhysicsRefreshWhenPaused,
                                     [] { ++gRefreshesWhenPaused; }));
        // The limit belongs to the stopped side: 0 and 1e-6 refresh once in the frame, and twice
        // the limit already counts as running. The clock advances in all four cases, so it is the
        // scale that decides and not a standing clock.
        for (const float scale : {0.0f, 1e-6f, 2e-6f, 1.0f})
        {
            GetTimeManager().SetTimeScale(scale);
            gRefreshesWhenPaused = 0;
            gRealtime += 0.02;
            PlayerLoop(true, false, nullptr);
            Check(gRefreshesWhenPaused == (scale <= 1e-6f ? 1 : 0));
        }
        ClearPlayerLoopSteps();
    }
    SetGfxDevice(nullptr);
    delete device;
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST_F(PlayerEngineTest, PauseFocusAndLoadsReachTheAudioTheCursorAndTheScripts)
{
    // Each version gets a process of its own. The version is looked at on the first focus change,
    // so a second one in the same process would be judged by the first.
    for (const char* version : {"1.6.0", "4.2.0f1"})
        EXPECT_EXIT(std::exit(RunPauseFocusAndLoadsReachTheAudioTheCursorAndTheScripts(m_Folder, version)),
                    ::testing::ExitedWithCode(0), "")
            << version;
}

TEST_F(PlayerEngineTest, FramesPresentAsTheirModeAsksAndAStoppedClockRefreshesPhysics)
{
    EXPECT_EXIT(std::exit(RunFramesPresentAsTheirModeAsksAndAStoppedClockRefreshesPhysics(m_Folder)),
                ::testing::ExitedWithCode(0), "");
}

namespace
{
void UnloadUnusedAssets()
{
    // The caller holds one reference, the queue its own.
    UnloadUnusedAssetsOperation* operation = CreateUnloadUnusedAssetsOperation(false);
    // The unload runs as a queued operation like any load, so the caller has to wait for the queue
    // before looking at what is left.
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    Check(operation->IsDone());
    operation->Release();
}

int RunUnusedAssetsGoOnceNoSceneObjectHoldsThem(const std::string& folder)
{
    Check(StartEngine(folder));
    {
        Object* kept = Object::Produce(ClassID_AssetBundleManifest, 0, kMemBaseObject, kCreateAndRegister);
        Object* loose = Object::Produce(ClassID_AssetBundleManifest, 0, kMemBaseObject, kCreateAndRegister);
        // Manifests are kept by their flags; as plain assets these are not.
        kept->SetHideFlags(0);
        loose->SetHideFlags(0);
        const int32_t keptID = kept->GetInstanceID();
        const int32_t looseID = loose->GetInstanceID();
        Ludra::GameObject& holder = CreateGameObject("holder", "Transform", "QuitListener", nullptr);
        holder.QueryComponent<QuitListener>()->asset = PPtr<Object>(kept);

        UnloadUnusedAssets();
        // The scene object's component refers to one manifest and nothing refers to the other. The
        // comparison with the old pointer shows that the kept one is the same object and was not
        // dropped and made again.
        Check(Object::IDToPointer(keptID) == kept);
        Check(Object::IDToPointer(looseID) == nullptr);
        // The managers are roots of their own.
        Check(GetManagerPtrFromContext(ManagerContext::kResourceManager) != nullptr);

        // Destroying the holder removes the only reference. The asset is not deleted together with
        // it, and the next unload is what finds it unused.
        DestroyObjectHighLevel(&holder);
        UnloadUnusedAssets();
        Check(Object::IDToPointer(keptID) == nullptr);
    }
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST_F(PlayerEngineTest, UnusedAssetsGoOnceNoSceneObjectHoldsThem)
{
    EXPECT_EXIT(std::exit(RunUnusedAssetsGoOnceNoSceneObjectHoldsThem(m_Folder)), ::testing::ExitedWithCode(0), "");
}

namespace
{
// The collection's object mapping lives in the main thread's temporary
// memory: thousands of loose assets cost no heap block each.
int RunCollectingManyAssetsTakesNoHeapBlockPerAsset(const std::string& folder)
{
    Check(StartEngine(folder));
    {
        constexpr int kAssets = 3000;
        std::vector<int32_t> ids;
        for (int i = 0; i < kAssets; ++i)
        {
            Object* loose = Object::Produce(ClassID_AssetBundleManifest, 0, kMemBaseObject, kCreateAndRegister);
            loose->SetHideFlags(0);
            ids.push_back(loose->GetInstanceID());
        }
        // Taken after the objects and the list of identifiers have been made, so their allocations
        // are not counted. The counter is per thread, and the collection is called directly on
        // this thread instead of through the queue.
        const uint64_t before = GetThreadHeapAllocationCount();
        GarbageCollectSharedAssets(false);
        const uint64_t blocks = GetThreadHeapAllocationCount() - before;
        // The limit is 300 blocks for 3000 assets. Even one block for every ten assets would fail,
        // while a few blocks for the collection's own working lists pass.
        Check(blocks < kAssets / 10);
        for (int32_t id : ids)
            Check(Object::IDToPointer(id) == nullptr);
    }
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST_F(PlayerEngineTest, CollectingManyAssetsTakesNoHeapBlockPerAsset)
{
    EXPECT_EXIT(std::exit(RunCollectingManyAssetsTakesNoHeapBlockPerAsset(m_Folder)), ::testing::ExitedWithCode(0),
                "");
}

namespace
{
// "name:type" of the node and of its children, depth first.
void Describe(const TypeTreeIterator& node, std::string& out)
{
    // Produces text such as cursorHotspot:Vector2f(x:float y:float), with a node's children in
    // brackets and separated by blanks. A node without children gets no brackets. Comparing such
    // text covers names, types, order and nesting of a stored form in one step.
    out += std::string(node.Name()) + ":" + node.Type();
    TypeTreeIterator child = node.Children();
    if (!child)
        return;
    out += "(";
    for (bool first = true; child; child = child.Next(), first = false)
    {
        if (!first)
            out += " ";
        Describe(child, out);
    }
    out += ")";
}

int RunTheResourceManagerStoresItsTwoTables(const std::string& folder)
{
    Check(StartEngine(folder));
    {
        // Works on a second object and not on the manager in the context, so generating its tree
        // and destroying it leaves the running engine alone.
        Object* made = Object::Produce(ClassID_ResourceManager, 0, kMemBaseObject, kCreateAndRegister);
        ResourceManager& resources = *static_cast<ResourceManager*>(made);
        TypeTree tree;
        GenerateTypeTree(resources, tree, 0);
        std::string container, dependencies;
        Describe(FindAttributeInTypeTreeNoArrays(tree.Root(), "m_Container"), container);
        Describe(FindAttributeInTypeTreeNoArrays(tree.Root(), "m_DependentAssets"), dependencies);
        // The whole layout is spelled out because files depend on it. A renamed field, another
        // element type or a changed nesting would all alter this text.
        Check(container == "m_Container:map(Array:Array(size:int data:pair(first:string(Array:Array(size:int "
                           "data:char)) second:PPtr<Object>(m_FileID:int m_PathID:SInt64))))");
        Check(dependencies == "m_DependentAssets:vector(Array:Array(size:int data:ResourceManager_Dependency("
                              "m_Object:PPtr<Object>(m_FileID:int m_PathID:SInt64) m_Dependencies:vector(Array:Array("
                              "size:int data:PPtr<Object>(m_FileID:int m_PathID:SInt64))))))");
        if (gFailures != 0)
            std::fprintf(stderr, "%s\n%s\n", container.c_str(), dependencies.c_str());
        DestroySingleObject(made);
    }
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST_F(PlayerEngineTest, TheResourceManagerStoresItsTwoTables)
{
    EXPECT_EXIT(std::exit(RunTheResourceManagerStoresItsTwoTables(m_Folder)), ::testing::ExitedWithCode(0), "");
}

namespace
{
PlayerSettings& NewPlayerSettings()
{
    // Makes an object beside the one in the manager context, so a test can change it freely. The
    // caller has to destroy it.
    return *static_cast<PlayerSettings*>(Object::Produce(ClassID_PlayerSettings, 0, kMemBaseObject, kCreateAndRegister));
}

// Writes source and reads it into target along source's type tree as edit
// changed it, through the classes' registered transfers.
template <class Edit>
void SafeReadSettings(PlayerSettings& source, PlayerSettings& target, Edit edit)
{
    TypeTree tree;
    // The tree is generated first and then edited, while the bytes are written from the unedited
    // source. Renaming a node changes what the bytes are said to contain and not the bytes, which
    // is exactly the state of an older file whose fields had other names.
    GenerateTypeTree(source, tree, 0);
    edit(tree);
    const std::vector<uint8_t> bytes = transfertest::WriteVirtual(source);
    dynamic_array<uint8_t> data;
    data.assign(bytes.data(), bytes.data() + bytes.size());
    MemoryCacheReader cacher(data);
    // This reader goes by the tree instead of trusting the order of fields. It is the one that
    // looks up renamed fields, so a plain binary read would not exercise the registered
    // conversions.
    SafeBinaryRead read;
    CachedReader& reader = read.Init(tree.Root(), 0, data.size(), 0, kMemSerialization);
    reader.InitRead(cacher, 0, data.size());
    RedirectTransfer(target, read);
    reader.End();
}

int RunPlayerSettingsReadOlderFilesAsTheyWereMeant(const std::string& folder)
{
    Check(StartEngine(folder));
    {
        // The values of older files are carried over on every transfer.
        struct Legacy
        {
            // A pointer to member lets one loop write and check different fields.
            int32_t PlayerSettings::*field;
            int32_t stored;
            int32_t read;
        };
        // Beside the values that change, each field has a row with a value that must pass through
        // untouched, such as 3 for the resolution. A conversion that caught too much would fail on
        // those rows.
        const Legacy legacy[] = {
            {&PlayerSettings::targetResolution, 1, 6},    {&PlayerSettings::targetResolution, 2, 0},
            {&PlayerSettings::targetResolution, 3, 3},    {&PlayerSettings::targetIOSGraphics, 9000, 4},
            {&PlayerSettings::targetIOSGraphics, 3, 3},   {&PlayerSettings::targetGlesGraphics, 0, -1},
            {&PlayerSettings::targetGlesGraphics, 2, 2},
        };
        for (const Legacy& c : legacy)
        {
            PlayerSettings& source = NewPlayerSettings();
            PlayerSettings& target = NewPlayerSettings();
            source.*c.field = c.stored;
            // Writing sends the old value out before the source's own copy is converted, so the
            // target receives what an older file would hold and converts it itself.
            transfertest::ReadVirtual(target, transfertest::WriteVirtual(source));
            Check(target.*c.field == c.read);
            DestroySingleObject(&source);
            DestroySingleObject(&target);
        }

        // Fields stored under their former names land in their new ones.
        struct Former
        {
            const char* current;
            const char* former;
        };
        const Former formers[] = {{"submitAnalytics", "enableHWStatistics"},
                                  {"defaultScreenWidthWeb", "defaultWebScreenWidth"},
                                  {"bundleIdentifier", "iPhoneBundleIdentifier"}};
        for (const Former& c : formers)
        {
            PlayerSettings& source = NewPlayerSettings();
            PlayerSettings& target = NewPlayerSettings();
            // All three values differ from the defaults true, 960 and com.Company.ProductName. A
            // field that is not found keeps its default in the target, so the checks below would
            // notice it.
            source.submitAnalytics = false;
            source.defaultScreenWidthWeb = 320;
            source.bundleIdentifier = "com.example.kept";
            // Goes through the top level of the tree and gives the one matching field its former
            // name. The other fields keep their current names, so each round tests a single
            // conversion.
            SafeReadSettings(source, target, [&](TypeTree& tree) {
                for (TypeTreeIterator node = tree.Root().Children(); !node.IsNull(); node = node.Next())
                    if (std::strcmp(node.Name(), c.current) == 0)
                        tree.AssignNameString(node, c.former);
            });
            const std::string current = c.current;
            if (current == "submitAnalytics")
                Check(!target.submitAnalytics);
            else if (current == "defaultScreenWidthWeb")
                Check(target.defaultScreenWidthWeb == 320);
            else
                Check(target.bundleIdentifier == "com.example.kept");
            DestroySingleObject(&source);
            DestroySingleObject(&target);
        }

        // The cursor's hotspot is one Vector2f.
        PlayerSettings& settings = NewPlayerSettings();
        TypeTree tree;
        GenerateTypeTree(settings, tree, 0);
        std::string hotspot;
        Describe(FindAttributeInTypeTreeNoArrays(tree.Root(), "cursorHotspot"), hotspot);
        Check(hotspot == "cursorHotspot:Vector2f(x:float y:float)");
        if (hotspot != "cursorHotspot:Vector2f(x:float y:float)")
            std::fprintf(stderr, "%s\n", hotspot.c_str());

        // Consistency clamps the rendering path and the colour space.
        struct Clamp
        {
            int32_t path, space, pathAfter, spaceAfter;
        };
        // The first two rows leave the range on opposite sides for the two fields: 7 and -2 become
        // 3 and 0, and -1 and 5 become 0 and 1. The last row shows that values within the range
        // stay.
        for (const Clamp& c : {Clamp{7, -2, 3, 0}, Clamp{-1, 5, 0, 1}, Clamp{2, 1, 2, 1}})
        {
            settings.m_RenderingPath = c.path;
            settings.m_ActiveColorSpace = c.space;
            settings.CheckConsistency();
            Check(settings.m_RenderingPath == c.pathAfter && settings.m_ActiveColorSpace == c.spaceAfter);
        }
        // Linear space falls back to gamma on a device without sRGB.
        settings.m_ActiveColorSpace = 1;
        for (const bool srgb : {false, true})
        {
            gGraphicsCaps.hasSRGBReadWrite = srgb;
            Check(settings.GetValidatedColorSpace() == (srgb ? 1 : 0));
        }
        settings.allowedAutorotate[2] = false;
        testlog::Clear();
        // All four valid orientations are asked and only the one switched off may answer false.
        // The log must still be empty afterwards, so that false came from the setting and not from
        // the range check.
        for (int orientation = 0; orientation < 4; ++orientation)
            Check(settings.GetAutoRotationAllowed(orientation) == (orientation != 2));
        Check(CountLogged("orientation out of range") == 0);
        Check(!settings.GetAutoRotationAllowed(4));
        Check(CountLogged("orientation out of range") == 1);
        DestroySingleObject(&settings);
    }
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

namespace
{
int RunBuildSettingsAnswerByIndexNameAndHash(const std::string& folder)
{
    Check(StartEngine(folder));
    {
        auto& build = *static_cast<BuildSettings*>(Object::Produce(ClassID_BuildSettings, 0, kMemBaseObject, kCreateAndRegister));
        build.levels = {"Scenes/Boot.level", "Scenes/Town.level", "Scenes/Battle.level"};
        // The names and the index lookup are worked out from the list of levels when the object
        // awakes. A test that changes the list has to call this again before it asks.
        build.AwakeFromLoad(kDefaultAwakeFromLoad);
        struct Case
        {
            int index;
            const char* path;
            const char* name;
        };
        // The first scene in the list is mainData, so the second is level0 and the third level1.
        // An index below zero or past the end gives empty strings and no error.
        for (const Case& c : {Case{0, "mainData", "Boot"}, Case{1, "level0", "Town"}, Case{2, "level1", "Battle"},
                              Case{-1, "", ""}, Case{3, "", ""}})
        {
            Check(build.GetLevelPathName(c.index) == c.path);
            Check(build.GetLevelName(c.index) == c.name);
        }
        Check(build.GetLevelIndex("TOWN") == 1);
        // The extension is cut from the stored names and not from the query, so asking with it
        // finds nothing.
        Check(build.GetLevelIndex("Town.level") == -1);
        Check(build.GetLevelIndex("Cave") == -1);

        // Without levels, level 0 is "mainData" with an empty name.
        build.levels.clear();
        build.AwakeFromLoad(kDefaultAwakeFromLoad);
        // An empty list still counts as one level, because mainData is loaded whether or not the
        // list names it.
        Check(build.GetLevelCount() == 1);
        Check(build.GetLevelPathName(0) == "mainData");
        Check(build.GetLevelName(0).empty());

        SerializedHash128 hash;
        // The bytes 1 to 16 are all different and none is zero, so the found hash cannot be taken
        // for the empty one that an unknown class gives.
        for (uint8_t i = 0; i < 16; ++i)
            hash.hash.bytes[i] = uint8_t(i + 1);
        build.runtimeClassHashes = {{4, hash}, {28, hash}};
        Check(build.GetHashOfClass(28) == hash.hash);
        Check(build.GetHashOfClass(5) == Hash128());
        build.m_Version = "3.0.0";
        build.AwakeFromLoad(kDefaultAwakeFromLoad);
        // Compares with the free function of the same name applied to the same text. The object's
        // number must have been worked out again by the awake above.
        Check(build.GetNumericVersion() == GetNumericVersion("3.0.0"));
        DestroySingleObject(&build);
    }
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

namespace
{
// The default cursor is set up from the player settings once a device
// exists: at graphics start-up, or at a later load.
int RunTheDefaultCursorIsSetUpOnceADeviceExists(const std::string& folder)
{
    // This start-up has no installed device, which the first half of the test relies on: a load in
    // this state must leave the cursor alone.
    Check(StartEngine(folder));
    // Graphics start-up made the registry; the settings name no cursor.
    Check(Cursors::GetCursorManagerPtr() != nullptr);
    Check(!Cursors::GetCursorManagerPtr()->hasDefaultCursor);
    {
        PlayerSettings& settings = GetPlayerSettings();
        settings.defaultCursor.instanceID = 42;
        settings.cursorHotspot = Vector2f(3, 4);
        settings.AwakeFromLoad(kDidLoadFromDisk);
        Check(!Cursors::GetCursorManagerPtr()->hasDefaultCursor);  // no device yet
        auto* device = new RecordingGfxDevice();
        SetGfxDevice(device);
        // The device exists now, so the mode alone is what holds the cursor back. An awake that
        // does not come from loading a file must not replace a cursor already in use.
        settings.AwakeFromLoad(kDefaultAwakeFromLoad);
        Check(!Cursors::GetCursorManagerPtr()->hasDefaultCursor);  // not a load
        settings.AwakeFromLoad(kDidLoadFromDisk);
        const Cursors::CursorManager& cursors = *Cursors::GetCursorManagerPtr();
        // Setting up the default also makes it the current cursor. The number 42 belongs to no
        // texture, so the cursor must be stored by its identifier without the texture being
        // loaded.
        Check(cursors.hasDefaultCursor && cursors.defaultCursor.texture == 42 && cursors.current.texture == 42);
        Check(cursors.defaultCursor.hotspot == Vector2f(3, 4));
        SetGfxDevice(nullptr);
        delete device;
    }
    Check(PlayerCleanup(true));
    // The cursor registry goes with the engine, so a later start would make a new one.
    Check(Cursors::GetCursorManagerPtr() == nullptr);
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST_F(PlayerEngineTest, TheDefaultCursorIsSetUpOnceADeviceExists)
{
    EXPECT_EXIT(std::exit(RunTheDefaultCursorIsSetUpOnceADeviceExists(m_Folder)), ::testing::ExitedWithCode(0), "");
}

namespace
{
// One list for the device's hooks and the plug-in's event, so that the order between them shows in
// a single comparison.
std::vector<std::string> gPluginCalls;

// Records the plug-in hooks around a plug-in's render event.
class PluginHookDevice final : public RecordingGfxDevice
{
public:
    void BeforePluginRender() override { gPluginCalls.push_back("before"); }
    void AfterPluginRender() override { gPluginCalls.push_back("after"); }
};

int RunADevicesCustomMarkerReachesThePluginsRenderEvents(const std::string& folder)
{
    Check(StartEngine(folder));
    auto* device = new PluginHookDevice();
    SetGfxDevice(device);
    {
        // An empty registry: no hooks, no effect definitions.
        device->InsertCustomMarker(3);
        Check(gPluginCalls.empty());
        Check(PluginsGetCount() == 0 && GetAudioEffectDefinitions(0, nullptr) == 0);

        // An entry with no functions set stands for a plug-in that neither draws nor processes
        // audio. It still counts as registered and takes index 0, which the lookup of definitions
        // below depends on.
        LudraPluginEntry silent;
        LudraPluginEntry drawing;
        drawing.renderEvent = [](int eventID) { gPluginCalls.push_back("event " + std::to_string(eventID)); };
        drawing.audioEffectDefinitions = [](void*) { return 2; };
        Check(PluginsAdd(silent) && PluginsAdd(drawing));
        device->InsertCustomMarker(7);
        // One pair of hooks surrounds the one event. The silent entry adds neither an event nor
        // another pair, and the marker's number reaches the plug-in unchanged.
        Check(gPluginCalls == (std::vector<std::string>{"before", "event 7", "after"}));
        struct Case
        {
            int index, definitions;
        };
        // Indices outside the registry, -1 and 2 here, give 0, and so does the entry without an
        // audio function. Only index 1 reaches a function and returns its 2.
        for (const Case& c : {Case{-1, 0}, Case{0, 0}, Case{1, 2}, Case{2, 0}})
            Check(GetAudioEffectDefinitions(c.index, nullptr) == c.definitions);
    }
    SetGfxDevice(nullptr);
    delete device;
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST_F(PlayerEngineTest, ADevicesCustomMarkerReachesThePluginsRenderEvents)
{
    EXPECT_EXIT(std::exit(RunADevicesCustomMarkerReachesThePluginsRenderEvents(m_Folder)), ::testing::ExitedWithCode(0),
                "");
}

TEST_F(PlayerEngineTest, BuildSettingsAnswerByIndexNameAndHash)
{
    EXPECT_EXIT(std::exit(RunBuildSettingsAnswerByIndexNameAndHash(m_Folder)), ::testing::ExitedWithCode(0), "");
}

TEST_F(PlayerEngineTest, PlayerSettingsReadOlderFilesAsTheyWereMeant)
{
    EXPECT_EXIT(std::exit(RunPlayerSettingsReadOlderFilesAsTheyWereMeant(m_Folder)), ::testing::ExitedWithCode(0), "");
}

// --- Textures from files ---

namespace
{
// Loads one texture and, once its loading half is done, holds back its awake
// for one step, then notes whether the preload step had already put the
// texture on the device (the object itself is not reachable before it awakes).
class TextureLoadProbe final : public LoadOperation
{
public:
    explicit TextureLoadProbe(const RecordingGfxDevice& device) : m_Device(device) {}

    // Returning false tells the manager that the operation is not finished and has to be called
    // again. The first call that finds the loading half done only makes a note of it, and the
    // second counts the uploads and then lets the normal integration awake the texture. The
    // manager thus gets a full step in between to upload it.
    bool IntegrateTimeSliced(int budgetMilliseconds) override
    {
        if (GetStatus() != kPerformed)
            return false;
        if (!m_SawPerformed)
        {
            m_SawPerformed = true;
            return false;
        }
        if (!m_Noted)
        {
            m_Noted = true;
            // Counted before the base class is called, because the awake happens inside that call
            // and could upload the texture itself.
            uploadsBeforeAwake = m_Device.CountCalls("UploadTexture2D");
        }
        return LoadOperation::IntegrateTimeSliced(budgetMilliseconds);
    }

    size_t uploadsBeforeAwake = 0;

private:
    const RecordingGfxDevice& m_Device;
    bool m_SawPerformed = false;
    bool m_Noted = false;
};

struct StoredTextureCase
{
    const char* file;
    int format;
    int width;
    int height;
    bool bigEndian;
    // Byte swapping works on whole words, so this depends on the format: a 565 pixel is one word
    // of 2 bytes, and a float pixel is four words of 4 bytes each.
    int wordSize;  // of the pixel words a big-endian file swaps
};

const StoredTextureCase kStoredTextureCases[] = {
    {"rgb565-little.assets", kTexFormatRGB565, 8, 4, false, 2},
    {"rgb565-big.assets", kTexFormatRGB565, 8, 4, true, 2},
    {"argbfloat-little.assets", kTexFormatARGBFloat, 4, 2, false, 4},
    {"argbfloat-big.assets", kTexFormatARGBFloat, 4, 2, true, 4},
};

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    // A file that cannot be opened gives an empty result, and the caller's search for the pixels
    // then fails.
    if (FILE* file = std::fopen(path.c_str(), "rb"))
    {
        uint8_t buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof(buffer), file)) != 0;)
            bytes.insert(bytes.end(), buffer, buffer + got);
        std::fclose(file);
    }
    return bytes;
}

bool Contains(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

int RunATextureWrittenInEitherByteOrderReadsBackToEqualPixels(const std::string& folder)
{
    Check(StartEngine(folder));
    auto* device = new RecordingGfxDevice();
    SetGfxDevice(device);
    {
        for (const StoredTextureCase& c : kStoredTextureCases)
        {
            const int failuresBefore = gFailures;
            auto* written =
                static_cast<Texture2D*>(Object::Produce(ClassID_Texture2D, 0, kMemBaseObject, kCreateAndRegister));
            written->Reset();
            Check(written->InitTexture(c.width, c.height, c.format, 0, 1));
            // No two bytes of a word alike, so that a word in the wrong order shows.
            std::vector<uint8_t> pixels(size_t(written->GetTextureData()->GetImageSize()));
            // Within a word the bytes run like 1, 8, 15, 22, so reversing it always gives
            // something else. A fill with one value would look right in either order.
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = uint8_t(i * 7 + 1);
            ImageReference image;
            Check(written->GetWriteImageReference(image, 0, 0));
            std::memcpy(image.GetImageData(), pixels.data(), pixels.size());

            SerializedFileWriter writer;
            writer.AddObject(1, *written);
            SerializedFileWriteOptions options;
            options.bigEndian = c.bigEndian;
            const std::string path = folder + "/" + c.file;
            Check(writer.WriteToFile(path.c_str(), options));
            // The original goes before the file is read, so the pixels found afterwards can have
            // come from the file alone.
            DestroySingleObject(written);
            std::vector<uint8_t> stored = pixels;
            // Builds the bytes a big-endian file must contain by reversing each word, so that 1 8
            // becomes 8 1 for a 2-byte word. Finding them in the file shows that the writer really
            // swapped, since without a swap both orders would read back equal and prove little.
            if (c.bigEndian)
                for (size_t i = 0; i + size_t(c.wordSize) <= stored.size(); i += size_t(c.wordSize))
                    std::reverse(stored.begin() + std::ptrdiff_t(i), stored.begin() + std::ptrdiff_t(i + c.wordSize));
            Check(Contains(ReadWholeFile(path), stored));

            device->ClearLog();
            auto* load = NewAsyncOperation<TextureLoadProbe>(*device);
            const int32_t texture = GetPersistentManager().GetInstanceIDFromPathAndFileID(c.file, 1);
            load->objectsToLoad.push_back(texture);
            GetPreloadManager().AddToQueue(load);
            GetPreloadManager().WaitForAllAsyncOperationsToComplete();
            Check(load->IsDone());
            // One upload had been made before the texture awoke, and the check below allows no
            // second one. The upload is thus done ahead of the awake and not repeated by it.
            Check(load->uploadsBeforeAwake == 1);
            // Awaking does not upload it again.
            Check(device->CountCalls("UploadTexture2D") == 1);
            auto* read = dynamic_cast<Texture2D*>(Object::IDToPointer(texture));
            Check(read != nullptr && read->GetTextureData() != nullptr);
            if (read != nullptr && read->GetTextureData() != nullptr)
            {
                const SharedTextureData& data = *read->GetTextureData();
                Check(data.GetFormat() == c.format && data.GetWidth() == c.width && data.GetHeight() == c.height);
                Check(data.GetImageSize() == int(pixels.size()) &&
                      std::memcmp(data.GetData(), pixels.data(), pixels.size()) == 0);
                const RecordedTexture* uploaded = device->FindTexture(read->GetTextureID());
                // The device's copy is compared as well as the one in memory, because the pixels
                // have to be put into the machine's order before they are uploaded.
                Check(uploaded != nullptr && uploaded->bytes == pixels);
                DestroySingleObject(read);
            }
            if (gFailures != failuresBefore)
                std::fprintf(stderr, "case %s\n", c.file);
            load->Release();
        }
    }
    // Here the engine is cleaned up while the device is still set, so the textures it destroys can
    // give up their device copies.
    Check(PlayerCleanup(true));
    SetGfxDevice(nullptr);
    delete device;
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST_F(PlayerEngineTest, ATextureWrittenInEitherByteOrderReadsBackToEqualPixels)
{
    EXPECT_EXIT(std::exit(RunATextureWrittenInEitherByteOrderReadsBackToEqualPixels(m_Folder)),
                ::testing::ExitedWithCode(0), "");
}

namespace
{
// How often each texture identifier was uploaded, by the device's log.
std::map<TextureID, int> UploadsByTexture(const RecordingGfxDevice& device)
{
    // Reads the texture's number from the beginning of the recorded detail text. Calls of other
    // kinds and details without a number are skipped, so the map holds texture uploads only.
    std::map<TextureID, int> uploads;
    for (const RecordedCall& call : device.GetCalls())
    {
        unsigned id = 0;
        if ((call.name == "UploadTexture2D" || call.name == "UploadTextureCube") &&
            std::sscanf(call.detail.c_str(), "%u", &id) == 1)
            ++uploads[TextureID(id)];
    }
    return uploads;
}

int RunADeviceReloadUploadsEveryLoadedTextureOnce(const std::string& folder)
{
    RecordingGfxDevice* device = InstallRecordingGfxDevice();
    Check(StartEngine(folder));
    {
        // A readable texture and a non-readable one, which drops its pixels
        // once uploaded, stored in one file and loaded from it.
        std::vector<uint8_t> pixels[2];
        SerializedFileWriter writer;
        std::vector<Texture2D*> written;
        for (int i = 0; i < 2; ++i)
        {
            auto* t = static_cast<Texture2D*>(Object::Produce(ClassID_Texture2D, 0, kMemBaseObject, kCreateAndRegister));
            t->Reset();
            Check(t->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
            ImageReference image;
            Check(t->GetWriteImageReference(image, 0, 0));
            // The two textures are filled with 0x40 and 0x80, so an upload of one's pixels into
            // the other would show.
            pixels[i].assign(size_t(t->GetTextureData()->GetImageSize()), uint8_t(0x40 * (i + 1)));
            std::memcpy(image.GetImageData(), pixels[i].data(), pixels[i].size());
            // The first stays readable and keeps its pixels in memory, and the second gives them
            // up after its upload. A reload has to fetch the second one's pixels from the file
            // again.
            t->SetIsReadable(i == 0);
            writer.AddObject(i + 1, *t);
            written.push_back(t);
        }
        Check(writer.WriteToFile((folder + "/reload.assets").c_str(), SerializedFileWriteOptions()));
        for (Texture2D* t : written)
            DestroySingleObject(t);
        Texture2D* loaded[2] = {};
        for (int i = 0; i < 2; ++i)
            loaded[i] = dynamic_cast<Texture2D*>(ReadObjectFromPersistentManager(
                GetPersistentManager().GetInstanceIDFromPathAndFileID("reload.assets", i + 1)));
        Check(loaded[0] != nullptr && loaded[1] != nullptr);
        if (loaded[0] != nullptr && loaded[1] != nullptr)
        {
            // Confirms the precondition of the test: the pixels really are gone from memory before
            // the reload is asked for.
            Check(loaded[1]->GetTextureData() == nullptr);
            // A sampler setting changed since the load outlives the reload.
            loaded[1]->SetFilterMode(kTexFilterNearest);

            std::vector<int32_t> textures;
            // Gathers all textures that are on the device, the engine's own included, before the
            // log is cleared. The reload is then measured against this list and not against the
            // two textures of the test alone.
            Object::FindAllDerivedObjects(ClassID_Texture, &textures, false);
            std::vector<TextureID> onDevice;
            for (int32_t id : textures)
                if (auto* t = dynamic_cast<Texture*>(Object::IDToPointer(id));
                    t != nullptr && device->FindTexture(t->GetTextureID()) != nullptr)
                    onDevice.push_back(t->GetTextureID());
            Check(onDevice.size() > 2);  // the built-in textures too

            testlog::Clear();
            device->ClearLog();
            device->ReloadResources();
            const std::map<TextureID, int> uploads = UploadsByTexture(*device);
            for (TextureID id : onDevice)
            {
                const auto it = uploads.find(id);
                // Exactly one upload each. None would leave the texture empty after the device was
                // lost, and two would mean that it was reached both by the general walk and by its
                // own route.
                Check(it != uploads.end() && it->second == 1);
            }
            for (int i = 0; i < 2; ++i)
            {
                const RecordedTexture* uploaded = device->FindTexture(loaded[i]->GetTextureID());
                Check(uploaded != nullptr && uploaded->bytes == pixels[i]);
            }
            // Reading the pixels back for the reload must not turn the texture into one that keeps
            // them.
            Check(loaded[1]->GetTextureData() == nullptr);
            Check(loaded[1]->GetSettings().m_FilterMode == kTexFilterNearest);
            for (const std::string& line : Logged())
                std::fprintf(stderr, "logged: %s", line.c_str());
            Check(Logged().empty());
        }
    }
    Check(PlayerCleanup(true));
    DestroyRealGfxDevice();
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST_F(PlayerEngineTest, ADeviceReloadUploadsEveryLoadedTextureOnce)
{
    EXPECT_EXIT(std::exit(RunADeviceReloadUploadsEveryLoadedTextureOnce(m_Folder)), ::testing::ExitedWithCode(0), "");
}

namespace
{
// One described clip with a part of every kind, in files of each byte
// order, with and without type trees (the converting reader), plain and
// with compressed rotation curves.
std::string ClipDescription(bool compressed)
{
    // The same clip each time, described once with plain and once with compressed rotation curves.
    // The compression line has to come directly after the object line, because it applies to that
    // object. The two forms are compared within their own group, since compressing changes the
    // stored curves.
    return std::string("object 1 AnimationClip\n") + (compressed ? "set compressed 1\n" : "") +
           "set name walk\nset sampleRate 30\nset wrapMode 2\n"
           "set rotationKey Hips 0 0 0 0 1\nset rotationKey Hips 1 0 0.6 0 0.8\n"
           "set positionKey Hips 0 0 0 0\nset positionKey Hips 1.5 1 2 3\nset scaleKey Hips/Spine 0 1 1 1\n"
           "set floatKey 114 m_Weight 0.25 1\nset objectKey 212 m_Sprite 0\nset objectKey 212 m_Sprite 0.5\n"
           "set event 0.1 OnStep left\nset event 0.9 OnStep right\n"
           "set streamedCurves 2\nset streamedKey 0 0 0 0 0 1\nset streamedKey 0 1 0 0 0 2\n"
           "set streamedKey 1 1 0 0 0 3\nset dense 1 30 0 0.25 0.5 0.75\nset constant 7\n"
           "set channel 7 0\nset channel 8 3\nset stopTime 1.5\nset loopTime 1\n";
}

struct ClipFile
{
    const char* file;
    const char* options;
    bool compressed;
};
// Covers both readers: files without type trees are read in the fixed order of the fields, and
// files with them go through the converting reader. The first file of each kind sets the reference
// for the ones after it.
const ClipFile kClipFiles[] = {
    {"clip-little.assets", "", false},
    {"clip-big.assets", "byteorder big\n", false},
    {"clip-tree.assets", "typetrees on\n", false},
    {"clip-tree-big.assets", "typetrees on\nbyteorder big\n", false},
    {"clip-compressed.assets", "", true},
    {"clip-compressed-tree-big.assets", "typetrees on\nbyteorder big\n", true},
};

std::string ClipFilesDescription()
{
    std::string text;
    for (const ClipFile& f : kClipFiles)
        text += std::string("file ") + f.file + "\n" + f.options + ClipDescription(f.compressed);
    return text;
}

int RunADescribedClipLoadsAlikeFromEveryStoredForm(const std::string& folder)
{
    Check(StartEngine(folder));
    {
        std::vector<uint8_t> expected[2];
        for (const ClipFile& f : kClipFiles)
        {
            const int failuresBefore = gFailures;
            auto* read = dynamic_cast<AnimationClip*>(ReadObjectFromPersistentManager(
                GetPersistentManager().GetInstanceIDFromPathAndFileID(f.file, 1)));
            Check(read != nullptr);
            if (read == nullptr)
                continue;
            // Writes the loaded clip out again and compares the bytes with those of the first clip
            // of its group. That covers all stored fields at once, without a separate check for
            // each kind of curve.
            const std::vector<uint8_t> record = transfertest::WriteVirtual(*read);
            std::vector<uint8_t>& first = expected[f.compressed ? 1 : 0];
            if (first.empty())
                first = record;
            Check(record == first);
            Check(read->IsCompressed() == f.compressed && read->GetRotationCurves().size() == 1);
            // The range ends at 1.5, where the last position key and the described stop time lie,
            // and not at 1, where the rotation ends.
            Check(read->GetRange() == std::make_pair(0.0f, 1.5f));
            Check(read->GetRuntimeAsset() != nullptr && read->GetAverageDuration() == 1.5f && read->IsLooping());
            if (gFailures != failuresBefore)
                std::fprintf(stderr, "file %s\n", f.file);
        }
    }
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST(PlayerClipTest, ADescribedClipLoadsAlikeFromEveryStoredForm)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string folder = WriteTestData((kTestData + ClipFilesDescription()).c_str());
    ASSERT_FALSE(folder.empty());
    EXPECT_EXIT(std::exit(RunADescribedClipLoadsAlikeFromEveryStoredForm(folder)), ::testing::ExitedWithCode(0), "");
}

namespace
{
// Two clips, a controller playing them (Idle goes to Run when "Speed" is
// above 0.5, and Speed starts at 0.75) and a 24-node human avatar, in files
// of each byte order, with and without type trees.
std::string AnimatorFilesDescription()
{
    // The skeleton is one chain: Hips has no parent, and each following node hangs on the one
    // before it. The 24 human bones map straight onto the 24 nodes, so the counts checked after
    // loading are all 24.
    std::string avatar = "object 4 Avatar\nset name body\nset node Hips -1\n";
    for (int node = 1; node < 24; ++node)
        avatar += "set node Bone" + std::to_string(node) + " " + std::to_string(node - 1) + "\n";
    for (int bone = 0; bone < 24; ++bone)
        avatar += "set humanBone " + std::to_string(bone) + " " + std::to_string(bone) + "\n";
    avatar += "set leftHand 0 17\nset rootMotionBone 0\n";
    const std::string objects =
        "object 1 AnimationClip\nset name idle\nset constant 0\nset stopTime 1\n"
        "object 2 AnimationClip\nset name run\nset constant 1\nset stopTime 0.5\n"
        "object 3 AnimatorController\nset name hero\nset parameter Speed float 0.75\n"
        "set parameter Stop trigger 0\nset stateMachine\nset state Idle 0\nset state Run 1 2\n"
        "set transition Idle Run 0.25\nset condition 3 Speed 0.5\nset transition any Idle 0.1\n"
        "set condition 1 Stop 0\nset layer 0 1\nref clip 1\nref clip 2\n" +
        avatar;
    const std::pair<const char*, const char*> files[] = {{"anim-little.assets", ""},
                                                         {"anim-big.assets", "byteorder big\n"},
                                                         {"anim-tree.assets", "typetrees on\n"},
                                                         {"anim-tree-big.assets", "typetrees on\nbyteorder big\n"}};
    std::string text;
    for (const auto& [file, options] : files)
        text += std::string("file ") + file + "\n" + options + objects;
    // Older versions of all four, in a file with type trees: a game object
    // with an animator and a legacy component beside them.
    std::string old = objects;
    // The stored version is set on the controller, so the line is put in front of one of that
    // object's own settings. Added at the end of the text it would apply to the last object
    // instead.
    old.insert(old.find("set parameter Speed"), "set storedVersion AnimatorController 4\n");
    text += "file anim-old.assets\ntypetrees on\nbyteorder big\n" + old +
            "set storedVersion AvatarConstant 1\n"
            "object 5 GameObject\nref component 6\nref component 7\nref component 8\nobject 6 Transform\n"
            "object 7 Animator\nset storedVersion Animator 2\nset updateMode 1\nref avatar 4\nref controller 3\n"
            "object 8 Animation\nset storedVersion Animation 2\nset cullingType 3\nref clip 1\nref clip 2\n";
    return text;
}

int RunADescribedControllerAndAvatarLoadAndPlay(const std::string& folder)
{
    using LudraEngine::Animation::HashName;
    Check(StartEngine(folder));
    {
        // The names are taken from the description itself, so a file added there is tested here
        // without a second list. The count below makes sure that the parsing found all five.
        std::vector<std::string> files;
        std::istringstream lines(AnimatorFilesDescription());
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("file ", 0) == 0)
                files.push_back(line.substr(5));
        Check(files.size() == 5);
        for (const std::string& file : files)
        {
            const int failuresBefore = gFailures;
            PersistentManager& manager = GetPersistentManager();
            auto* controller = dynamic_cast<AnimatorController*>(
                ReadObjectFromPersistentManager(manager.GetInstanceIDFromPathAndFileID(file.c_str(), 3)));
            auto* avatar = dynamic_cast<Avatar*>(
                ReadObjectFromPersistentManager(manager.GetInstanceIDFromPathAndFileID(file.c_str(), 4)));
            Check(controller != nullptr && avatar != nullptr);
            if (controller == nullptr || avatar == nullptr)
                continue;
            Check(controller->GetAsset() != nullptr && controller->StringFromID(HashName("Run")) == "Run");
            const LudraEngine::Animation::AnimationSetBindings* bindings = controller->GetAnimationSetBindings();
            // The clips were stored as references. A non-null second clip shows that the
            // controller's references were followed and the clips loaded with it.
            Check(bindings != nullptr && bindings->animationSet->m_ClipCount == 2 &&
                  bindings->animationSet->m_Clips[1].m_Clip != nullptr);
            if (controller->GetAsset() != nullptr && bindings != nullptr)
            {
                const controllerstep::MachineStep step =
                    controllerstep::StepStateMachine(*controller->GetAsset(), 0, bindings->animationSet, 0.1f);
                // Speed starts at 0.75 and the condition asks for more than 0.5, so the first step
                // of 0.1 seconds already leaves Idle for Run. The machine is then still in state
                // 0, with state 1 as its next.
                Check(step.currentState == 0 && step.inTransition && step.nextState == 1 && step.clips == 1);
            }
            // The old avatar's root-motion part and reverse map were built
            // by the reader.
            Check(avatar->IsHuman() && avatar->GetAsset()->m_AvatarSkeleton->m_Count == 24 &&
                  avatar->GetAsset()->m_Human->m_LeftHand->m_HandBoneIndex[0] == 17 &&
                  avatar->GetAsset()->m_RootMotionSkeletonIndexCount == 24 &&
                  avatar->GetAsset()->m_RootMotionSkeleton->m_Count == 24 &&
                  avatar->GetAsset()->m_HumanSkeletonReverseIndexCount == 24);
            // This file alone holds the two components. The animator was described with update
            // mode 1 in a form that cannot store it that way, so it must come back as 0.
            if (file == "anim-old.assets")
            {
                auto* animator = dynamic_cast<Animator*>(
                    ReadObjectFromPersistentManager(manager.GetInstanceIDFromPathAndFileID(file.c_str(), 7)));
                auto* animation = dynamic_cast<Animation*>(
                    ReadObjectFromPersistentManager(manager.GetInstanceIDFromPathAndFileID(file.c_str(), 8)));
                Check(animator != nullptr && animation != nullptr);
                // Version 2 chose the update mode by a flag it lacks here.
                Check(animator != nullptr && animator->m_UpdateMode == 0 && animator->m_Avatar.GetInstanceID() ==
                                                                                 avatar->GetInstanceID());
                // The old culling type 3 has to be read as 1 in the current numbering, and both
                // clip references must survive the conversion.
                Check(animation != nullptr && animation->m_CullingType == 1 && animation->m_Animations.size() == 2);
            }
            if (gFailures != failuresBefore)
                std::fprintf(stderr, "file %s\n", file.c_str());
        }
    }
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST(PlayerClipTest, ADescribedControllerAndAvatarLoadFromEveryStoredFormAndPlayAFrame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string folder = WriteTestData((kTestData + AnimatorFilesDescription()).c_str());
    ASSERT_FALSE(folder.empty());
    EXPECT_EXIT(std::exit(RunADescribedControllerAndAvatarLoadAndPlay(folder)), ::testing::ExitedWithCode(0), "");
}

namespace
{
// A level of a three-bone rig under an animator whose controller walks a 1D
// tree on "Speed" (idle at 0, walk at 1) and leaves it for "Rest" on the "Go"
// trigger over 0.245 of the tree's second. Each clip holds one dense curve
// per bone axis at 2 samples a second, stopping at 1 s. Beside the rig a
// skinned triangle has one corner on each bone.
constexpr const char* kRigBones[] = {"Hips", "Hips/Spine", "Hips/Spine/Head"};
constexpr int kRigCurves = 9;
constexpr int kRigFrames = 3;

float RigSample(int clip, int frame, int curve)
{
    // The clips follow different lines so that a mixture cannot be mistaken for either of them.
    // For curve 2 at frame 1 the first clip gives 2 + 0.1 = 2.1 and the second 4 - 0.9 = 3.1, so
    // the halfway mix is 2.6.
    return clip == 0 ? float(curve) + 0.1f * float(frame) : 2.0f * float(curve) - 0.3f * float(frame * (curve + 1));
}

// The clip's own value at time t: the two dense samples around it mixed,
// held at the last one past the stop time.
float RigClipValue(int clip, float t, int curve)
{
    // Two samples a second put time 0.25 at position 0.5, halfway between samples 0 and 1. The
    // frame is limited to 1, so that a neighbour exists: at one second or later the position is 2,
    // the fraction 1, and the result exactly the last sample.
    const float at = std::min(t, 1.0f) * 2.0f;
    const int frame = std::min(int(at), kRigFrames - 2);
    const float f = at - float(frame);
    return RigSample(clip, frame, curve) * (1.0f - f) + RigSample(clip, frame + 1, curve) * f;
}

// The rig's clips, controller and bones (objects 1 to 12 of level0).
std::string RigLevelObjects()
{
    std::string clips;
    for (int clip = 0; clip < 2; ++clip)
    {
        // The samples are written frame by frame with all nine curves together, and the bindings
        // after them follow the same order, three axes for each bone. The expected curve number is
        // therefore the bone times 3 plus the axis.
        clips += "object " + std::to_string(clip + 1) + " AnimationClip\nset name " + (clip == 0 ? "idle" : "walk") +
                 "\nset stopTime 1\nset dense " + std::to_string(kRigCurves) + " 2";
        for (int frame = 0; frame < kRigFrames; ++frame)
            for (int curve = 0; curve < kRigCurves; ++curve)
                clips += " " + std::to_string(RigSample(clip, frame, curve));
        clips += "\n";
        for (const char* bone : kRigBones)
            clips += std::string("set binding ") + bone + " position\n";
    }
    // Speed starts at 0.5, halfway between the tree's thresholds 0 and 1, so both clips have equal
    // weight and the expected pose is their plain average.
    return clips +
           "object 3 AnimatorController\nset name walker\nset parameter Speed float 0.5\nset parameter Go trigger 0\n"
           "set stateMachine\nset state Move 0\nset tree Speed 0 1\nset state Rest 0\n"
           "set transition Move Rest 0.245\nset condition 1 Go 0\nset layer 0 1\nref clip 1\nref clip 2\n"
           "object 4 GameObject\nset name Rig\nset active 1\nref component 5\nref component 6\n"
           "object 5 Transform\n"
           "object 6 Animator\nref controller 3\n"
           "object 7 GameObject\nset name Hips\nset active 1\nref component 8\n"
           "object 8 Transform\nref parent 5\n"
           "object 9 GameObject\nset name Spine\nset active 1\nref component 10\n"
           "object 10 Transform\nref parent 8\n"
           "object 11 GameObject\nset name Head\nset active 1\nref component 12\n"
           "object 12 Transform\nref parent 10\n";
}

std::string RigLevelData(const std::string& objects)
{
    return playerdata::MinimalPlayerData({"Assets/Rig.level"}) +
           "file sharedassets1.assets\nobject 1 GameObject\nref component 2\nobject 2 Transform\nfile level0\n" +
               RigLevelObjects() + objects;
}

std::string AnimatorLevelDescription()
{
    // All three corners lie at the origin and the bind poses are identities. A corner with full
    // weight on one bone must then end up exactly where that bone is, which makes the expected
    // positions trivial to state.
    return RigLevelData("object 13 Mesh\nset vertices 0 0 0 0 0 0 0 0 0\nset triangles 0 1 2\n"
                        "set boneWeights 1 0 0 0 0 0 0 0 1 0 0 0 1 0 0 0 1 0 0 0 2 0 0 0\n"
                        "set bindposes 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 "
                        "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n"
                        "object 14 GameObject\nset name Skin\nset active 1\nref component 15\nref component 16\n"
                        "object 15 Transform\n"
                        "object 16 SkinnedMeshRenderer\nset quality 1\nref mesh 13\nref bone 8\nref bone 10\n"
                        "ref bone 12\n");
}

// The corners the last draw's first stream held.
std::vector<Vector3f> LastDrawnPositions(const RecordingGfxDevice& device)
{
    // Takes the position from the first 12 bytes of each vertex, so it relies on positions coming
    // first in the first stream. With nothing drawn, or a draw without streams, the result is
    // empty and the caller's check on the count fails.
    std::vector<Vector3f> out;
    if (device.GetDraws().empty() || device.GetDraws().back().streams.empty())
        return out;
    const VertexStreamSource& stream = device.GetDraws().back().streams[0];
    const std::vector<uint8_t>& bytes = RecordingGfxDevice::GetBufferBytes(stream.buffer);
    for (size_t at = 0; stream.stride > 0 && at + 12 <= bytes.size(); at += stream.stride)
    {
        Vector3f v;
        std::memcpy(&v, bytes.data() + at, 12);
        out.push_back(v);
    }
    return out;
}

// The rig's bones found under the animator's root, in order (empty unless
// there are three).
std::vector<Transform*> RigBones(Animator& animator)
{
    // Walks down from the root as long as there is exactly one child, which follows the rig's
    // chain from Hips to Head. A different number of bones gives an empty list, so callers need to
    // test only the size.
    std::vector<Transform*> bones;
    for (Transform* t = &animator.GetAvatarRoot(); t->GetChildrenCount() == 1;)
        bones.push_back(t = &t->GetChild(0));
    if (bones.size() != 3)
        bones.clear();
    return bones;
}

// Counts the bone values that are not the halfway mix of the two clips'
// own samples at time (within 1e-5), printing the first few.
void CountRigMismatches(const std::vector<Transform*>& bones, float time, int frame, int& mismatches)
{
    // The count is raised for every bad value, while only the first three are printed, so one
    // wrong frame does not flood the output.
    for (size_t b = 0; b < bones.size(); ++b)
    {
        const Vector3f p = bones[b]->GetLocalPosition();
        for (int axis = 0; axis < 3; ++axis)
        {
            const int curve = int(b) * 3 + axis;
            const float expected = 0.5f * (RigClipValue(0, time, curve) + RigClipValue(1, time, curve));
            if (std::fabs(p[axis] - expected) > 1e-5f && mismatches++ < 3)
                std::fprintf(stderr, "frame %d bone %zu axis %d: %g, not %g\n", frame, b, axis, double(p[axis]),
                             double(expected));
        }
    }
}

int RunALevelsAnimatorBlendsItsTreeAndCrossesOnItsTrigger(const std::string& folder)
{
    RecordingGfxDevice* device = InstallRecordingGfxDevice();
    Check(StartEngine(folder));
    {
        LoadLevel0();
        Check(GetAnimatorNormalList().size() == 1);
        Animator* animator = GetAnimatorNormalList().empty() ? nullptr : GetAnimatorNormalList().front();
        Check(animator != nullptr && animator->GetDataSet().m_AvatarMemory != nullptr);
        if (animator != nullptr && animator->GetDataSet().m_AvatarMemory != nullptr)
        {
            const std::vector<Transform*> bones = RigBones(*animator);
            Check(bones.size() == 3);
            // A reference into the animator's own memory, so the state read after an update is
            // current without being fetched again.
            const auto& machine =
                *animator->GetDataSet().m_AvatarMemory->m_ControllerMemory->m_StateMachineMemory[0];
            float time = 0.0f;
            int mismatches = 0;
            uint64_t allocations = 0;
            // The first half by hand, the second through the manager's frame
            // steps, as the player loop runs them: the same values either way.
            const AnimatorStepTimes step{1.0f / 60.0f, 1.0f / 60.0f, 1.0f, 0.02f};
            // Both halves must give the same poses. The direct update and the manager's two
            // separate steps are different ways through the same evaluation, and switching in the
            // middle also shows that the state carries over from one to the other.
            for (int frame = 1; frame <= 60; ++frame)
            {
                if (frame <= 30)
                    Check(animator->Update(1.0f / 60.0f));
                else
                {
                    GetAnimatorManager().UpdateFKMove(step);
                    GetAnimatorManager().UpdateRetargetIKWrite(step);
                }
                time += 1.0f / 60.0f;
                // Each way's first frame may still size what it works in; none
                // after it.
                if (frame == 30)
                    Check(GetThreadHeapAllocationCount() == allocations);
                // The count is taken after frame 1 and compared at frame 30, then taken again
                // after frame 31 and compared at the end of the transition. The first frame of
                // each way is left out, as it may allocate its working memory.
                if (frame == 1 || frame == 31)
                    allocations = GetThreadHeapAllocationCount();
                CountRigMismatches(bones, time, frame, mismatches);
            }
            Check(mismatches == 0);
            Check(animator->SetTrigger(AnimatorStringToHash("Go")) == Animator::kSetValueOK);
            // This update only takes the trigger and enters the transition. The frames counted
            // below begin after it.
            Check(animator->Update(1.0f / 60.0f));
            Check(machine.m_InTransition);
            int reached = 0;
            for (int frame = 1; frame <= 30 && reached == 0; ++frame)
            {
                Check(animator->Update(1.0f / 60.0f));
                if (machine.m_TransitionTime >= 1.0f || !machine.m_InTransition)
                    reached = frame;
                else
                    Check(machine.m_TransitionTime > 0.0f);
            }
            // The transition lasts 0.245 of the tree's one second. After 14 frames 0.2333 seconds
            // have passed, and after 15 it is 0.25, so the fifteenth is the first to reach the
            // end.
            Check(reached == 15);
            Check(GetThreadHeapAllocationCount() == allocations);

            // The skinned triangle, skinned and drawn as the frame does it,
            // has its corners where the frame steps put the bones.
            std::vector<Object*> skins;
            Check(Object::FindObjectsOfType(SkinnedMeshRenderer::kClassID, &skins) == 1);
            auto* skin = skins.size() == 1 ? static_cast<SkinnedMeshRenderer*>(skins[0]) : nullptr;
            Check(skin != nullptr && skin->GetBones().size() == 3);
            if (skin != nullptr && bones.size() == 3)
            {
                // Skinning is done for visible renderers, and no camera runs in this test to make
                // this one visible.
                skin->BecameVisible();
                ChannelAssigns channels;
                channels.Bind(kShaderChannelVertex, kVertexCompVertex);
                int far = 0;
                for (int frame = 0; frame < 10; ++frame)
                {
                    GetAnimatorManager().UpdateFKMove(step);
                    GetAnimatorManager().UpdateRetargetIKWrite(step);
                    // The order is that of a real frame: the bones move, the mesh is skinned from
                    // them, and then it is drawn. Skinning before the bones had moved would draw
                    // the corners one frame behind.
                    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
                    skin->Render(0, channels);
                    const std::vector<Vector3f> corners = LastDrawnPositions(*device);
                    Check(corners.size() == 3);
                    for (size_t b = 0; b < corners.size() && b < 3; ++b)
                        if (!CompareApproximately(corners[b], bones[b]->GetPosition(), 1e-5f) && far++ < 3)
                            std::fprintf(stderr, "frame %d corner %zu: %g %g %g\n", frame, b, double(corners[b].x),
                                         double(corners[b].y), double(corners[b].z));
                }
                Check(far == 0);
            }
        }
    }
    Check(PlayerCleanup(true));
    DestroyRealGfxDevice();
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST(PlayerClipTest, ALevelsAnimatorBlendsItsTreeAndCrossesOnItsTrigger)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string folder = WriteTestData(AnimatorLevelDescription().c_str());
    ASSERT_FALSE(folder.empty());
    EXPECT_EXIT(std::exit(RunALevelsAnimatorBlendsItsTreeAndCrossesOnItsTrigger(folder)),
                ::testing::ExitedWithCode(0), "");
}

namespace
{
// The rig with a square of side 3 around each bone, skinned on it and drawn
// white by an orthographic camera over the ground the bones cross (x from -4
// to 17, y from -1 to 20, 64 pixels each way, on blue); beside it an inactive
// mesh renderer of the same squares, which the test places by hand.
constexpr float kSquareHalf = 1.5f;
// The view is 21 units wide on 64 pixels, about three pixels to a unit. A square of side 3
// therefore covers roughly nine pixels each way, which leaves the pixel under the bone well inside
// it.
constexpr int kRigScreen = 64;
constexpr float kRigViewLeft = -4.0f;
constexpr float kRigViewBottom = -1.0f;
constexpr float kRigViewSize = 21.0f;

std::string SkinnedSquaresLevelDescription()
{
    std::string vertices, weights, triangles, poses;
    for (int b = 0; b < 3; ++b)
    {
        for (int corner = 0; corner < 4; ++corner)
        {
            // The corners go left to right and then bottom to top: 0 and 1 below, 2 and 3 above.
            // The triangles 0 1 3 and 0 3 2 share the diagonal from 0 to 3. The test builds its
            // reference squares in the same corner order.
            vertices += std::string(corner % 2 == 0 ? " -1.5" : " 1.5") + (corner < 2 ? " -1.5" : " 1.5") + " 0";
            weights += " 1 0 0 0 " + std::to_string(b) + " 0 0 0";
        }
        for (int i : {0, 1, 3, 0, 3, 2})
            triangles += " " + std::to_string(4 * b + i);
        poses += " 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1";
    }
    // The camera stands in the middle of the view at (6.5, 9.5) with a half height of 10.5, which
    // gives the ranges -4 to 17 and -1 to 20 used for finding pixels. The reference object starts
    // inactive, so it is not drawn while the skinned squares are captured.
    return RigLevelData("object 13 Mesh\nset vertices" + vertices + "\nset triangles" + triangles +
                        "\nset boneWeights" + weights + "\nset bindposes" + poses + "\n"
                        "object 14 GameObject\nset name Skin\nset active 1\nref component 15\nref component 16\n"
                        "object 15 Transform\n"
                        "object 16 SkinnedMeshRenderer\nset quality 1\nref mesh 13\nref bone 8\nref bone 10\n"
                        "ref bone 12\nref material 18\n"
                        "object 17 Shader\nset sample Text\n"
                        "object 18 Material\nref shader 17\n"
                        "object 19 Mesh\nset readable 1\nset vertices" + vertices + "\nset triangles" + triangles + "\n"
                        "object 20 GameObject\nset name Reference\nset active 0\nref component 21\n"
                        "ref component 22\nref component 23\n"
                        "object 21 Transform\nobject 22 MeshFilter\nref mesh 19\n"
                        "object 23 MeshRenderer\nref material 18\n"
                        "object 24 GameObject\nset active 1\nref component 25\nref component 26\n"
                        "object 25 Transform\nset position 6.5 9.5 -5\n"
                        "object 26 Camera\nset orthographic 1\nset orthographicSize 10.5\nset clearFlags 2\n"
                        "set backgroundColor 0 0 1 1\n");
}

template <class T>
T* OnlyLoaded()
{
    // Gives null both when there is no such object and when there are several, so a test does not
    // go on with an arbitrary one of them.
    std::vector<Object*> found;
    return Object::FindObjectsOfType(T::kClassID, &found) == 1 ? static_cast<T*>(found[0]) : nullptr;
}

std::vector<uint8_t> CaptureRigScreen(GfxDevice& device, RenderTexture& screen)
{
    // Reads back four bytes a pixel from the render texture, which has to be the active target
    // during the capture. The active target is reset afterwards, so the next frame does not
    // inherit it.
    std::vector<uint8_t> rgba(size_t(kRigScreen * kRigScreen * 4));
    RenderTexture::SetActive(&screen);
    Check(device.CaptureScreenshot(0, 0, kRigScreen, kRigScreen, rgba.data()));
    RenderTexture::SetActive(nullptr);
    return rgba;
}

// The pixel of the rig screen under a point of the view.
const uint8_t* RigPixel(const std::vector<uint8_t>& rgba, const Vector3f& at)
{
    // Maps the view linearly to pixels, with rows counted from the bottom. Nothing limits the
    // result, so the point has to lie within the view, as all the bones of this rig do.
    const int x = int((at.x - kRigViewLeft) / kRigViewSize * float(kRigScreen));
    const int y = int((at.y - kRigViewBottom) / kRigViewSize * float(kRigScreen));
    return &rgba[size_t((y * kRigScreen + x) * 4)];
}

int RunTheRigsSkinnedSquaresDrawWhereTheFrameStepsPutTheBones(const std::string& folder, int version)
{
    RuntimeInitialize();
    // The context has to exist before a device is created on it and must outlast it. That is why
    // it is held by a pointer and reset only after the device has been destroyed.
    auto mesa = std::make_unique<MesaGLES>(version);
    Check(mesa->ok);
    GfxDevice* device = !mesa->ok ? nullptr : version == 3 ? CreateGLES30GfxDevice() : CreateGLES20GfxDevice();
    Check(device != nullptr && InstallGfxDevice(device));
    // Without a device the engine is not started. The failed check above has already been counted,
    // so the child still reports a failure.
    if (device == nullptr)
        return FinishChild();
    Check(StartEngine(folder));
    {
        LoadLevel0();
        GetPlayerSettings().gpuSkinning = true;
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, float(kRigScreen), float(kRigScreen)));
        auto* screen = static_cast<RenderTexture*>(
            Object::Produce(ClassID_RenderTexture, 0, kMemBaseObject, kCreateAndRegister));
        screen->SetWidth(kRigScreen);
        screen->SetHeight(kRigScreen);
        screen->SetDepthFormat(2);
        Check(screen->Create());
        // The device's back buffer is replaced by the render texture, so what the camera draws to
        // the screen can be read back without a window.
        device->SetBackBufferColorSurface(screen->GetColorSurface());
        device->SetBackBufferDepthSurface(screen->GetDepthSurface());

        Animator* animator = GetAnimatorNormalList().size() == 1 ? GetAnimatorNormalList().front() : nullptr;
        auto* skin = OnlyLoaded<SkinnedMeshRenderer>();
        auto* reference = OnlyLoaded<MeshRenderer>();
        const std::vector<Transform*> bones = animator != nullptr ? RigBones(*animator) : std::vector<Transform*>();
        Check(bones.size() == 3 && skin != nullptr && reference != nullptr);
        if (bones.size() == 3 && skin != nullptr && reference != nullptr)
        {
            // Frame after frame, the first ten by the script's update and the
            // frame's drawing steps, the rest through the whole player loop:
            // the bones hold the clips' halfway mix at the time the frames
            // have given, and each square is drawn around its bone.
            std::vector<std::vector<Vector3f>> placed;
            std::vector<std::vector<uint8_t>> drawn;
            float time = 0.0f;
            int mismatches = 0;
            int offBone = 0;
            for (int frame = 1; frame <= 40; ++frame)
            {
                if (frame <= 10)
                {
                    Check(animator->Update(1.0f / 60.0f));
                    RenderManager::UpdateAllRenderers();
                    SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
                    GetRenderManager().RenderCameras(0);
                    time += 1.0f / 60.0f;
                }
                else
                {
                    // The clock moves by a sixtieth of a second, but the time added for the
                    // expected pose is the delta the engine reports. The two can differ on the
                    // first frame of the loop.
                    gRealtime += 1.0 / 60.0;
                    PlayerLoop(false, true, nullptr);
                    time += GetTimeManager().GetDeltaTime();
                }
                CountRigMismatches(bones, time, frame, mismatches);
                placed.emplace_back();
                for (const Transform* bone : bones)
                    placed.back().push_back(bone->GetPosition());
                drawn.push_back(CaptureRigScreen(*device, *screen));
                for (const Vector3f& at : placed.back())
                {
                    // The colour under each bone has to be the pure white of the square. The
                    // background is blue, so a square drawn elsewhere or not at all shows at once.
                    const uint8_t* pixel = RigPixel(drawn.back(), at);
                    if (!(pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255) && offBone++ < 3)
                        std::fprintf(stderr, "frame %d: no square at %g %g\n", frame, double(at.x), double(at.y));
                }
            }
            // Forty frames of a sixtieth give about 0.67 seconds. A clock that stood still would
            // keep the bones in one pose, and the checks below would then say little about
            // movement.
            Check(time > 0.6f);
            Check(mismatches == 0);
            Check(offBone == 0);
            // Skinned on the GPU where the device can, else on the CPU.
            Check(skin->DoesQualifyForGPUSkinning() == (version == 3));

            // The same squares placed by hand on a mesh renderer give the
            // same pixels, frame by frame.
            skin->GetGameObject().Deactivate(kNormalDeactivate);
            reference->GetGameObject().Activate();
            Mesh* mesh = reference->GetMeshUsedForRendering();
            Check(mesh != nullptr);
            int different = 0;
            for (size_t frame = 0; mesh != nullptr && frame < placed.size(); ++frame)
            {
                Vector3f corners[12];
                for (int b = 0; b < 3; ++b)
                    for (int corner = 0; corner < 4; ++corner)
                        corners[4 * b + corner] =
                            placed[frame][size_t(b)] + Vector3f(corner % 2 == 0 ? -kSquareHalf : kSquareHalf,
                                                                corner < 2 ? -kSquareHalf : kSquareHalf, 0.0f);
                // Each captured frame is drawn again with the corners at the recorded bone
                // positions, without any skinning. Agreement of the two pictures shows that the
                // skinning added neither an offset nor a frame of delay.
                mesh->SetVertices(corners, 12);
                RenderManager::UpdateAllRenderers();
                GetRenderManager().RenderCameras(0);
                const std::vector<uint8_t> expected = CaptureRigScreen(*device, *screen);
                for (size_t i = 0; i < expected.size(); ++i)
                    if (std::abs(int(expected[i]) - int(drawn[frame][i])) > 1 && different++ < 3)
                        std::fprintf(stderr, "frame %zu pixel %zu channel %zu: %d, not %d\n", frame + 1, i / 4, i % 4,
                                     int(drawn[frame][i]), int(expected[i]));
            }
            Check(different == 0);
        }
        // The device lets go of the surfaces before the texture that owns them is released.
        device->SetBackBufferColorSurface(nullptr);
        device->SetBackBufferDepthSurface(nullptr);
        screen->Release();
        DestroySingleObject(screen);
    }
    Check(PlayerCleanup(true));
    DestroyRealGfxDevice();
    RuntimeCleanup();
    mesa.reset();
    return FinishChild();
}
}  // namespace

TEST(PlayerClipTest, TheRigsSkinnedSquaresDrawWhereTheFrameStepsPutTheBonesOnES3)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string folder = WriteTestData(SkinnedSquaresLevelDescription().c_str());
    ASSERT_FALSE(folder.empty());
    EXPECT_EXIT(std::exit(RunTheRigsSkinnedSquaresDrawWhereTheFrameStepsPutTheBones(folder, 3)),
                ::testing::ExitedWithCode(0), "");
}

TEST(PlayerClipTest, TheRigsSkinnedSquaresDrawWhereTheFrameStepsPutTheBonesOnES2)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string folder = WriteTestData(SkinnedSquaresLevelDescription().c_str());
    ASSERT_FALSE(folder.empty());
    EXPECT_EXIT(std::exit(RunTheRigsSkinnedSquaresDrawWhereTheFrameStepsPutTheBones(folder, 2)),
                ::testing::ExitedWithCode(0), "");
}

namespace
{
// A level whose render settings set exponential squared fog and a flat sky.
std::string FogLevelData(const char* byteOrder)
{
    // The byte order applies to level0, the file with everything under test. All its values are
    // plain numbers in known fields, so a field read in the wrong order would give something
    // clearly different.
    return playerdata::MinimalPlayerData({"Assets/Fog.level"}) + "file sharedassets1.assets\n"
                                                                "object 1 GameObject\n"
                                                                "file level0\n"
                                                                "byteorder " +
           std::string(byteOrder) +
           "\n"
           "object 1 RenderSettings\n"
           "set fog 1\n"
           "set fogMode 3\n"
           "set fogDensity 0.02\n"
           "set ambientMode 3\n"
           "set ambientColors 0.2 0.3 0.4 1 0.2 0.3 0.4 1 0.2 0.3 0.4 1\n"
           // A camera and a light, each on a game object with a transform;
           // the components are described after the object that holds them.
           "object 2 GameObject\n"
           "set active 1\n"
           "ref component 3\n"
           "ref component 4\n"
           "object 3 Transform\n"
           "object 4 Camera\n"
           "set depth 2\n"
           "object 5 GameObject\n"
           "set active 1\n"
           "ref component 6\n"
           "ref component 7\n"
           "object 6 Transform\n"
           "object 7 Light\n"
           "set type 1\n"
           "set intensity 0.5\n"
           // A mesh drawn with one material.
           "object 8 Mesh\n"
           "set vertices -1 0 0 3 2 0 0 0 4\n"
           "set triangles 0 1 2\n"
           "object 9 Material\n"
           "object 10 GameObject\n"
           "set active 1\n"
           "ref component 11\n"
           "ref component 12\n"
           "ref component 13\n"
           "object 11 Transform\n"
           "object 12 MeshFilter\n"
           "ref mesh 8\n"
           "object 13 MeshRenderer\n"
           "ref material 9\n"
           // The scene's settings without occlusion data.
           "object 14 SceneSettings\n";
}

int RunALevelsRenderSettingsSetTheFogAndAmbient(const std::string& folder)
{
    RecordingGfxDevice* device = InstallRecordingGfxDevice();
    Check(StartEngine(folder));
    {
        LoadLevel0();
        RenderSettings* settings = GetRenderSettingsPtr();
        Check(settings != nullptr);
        if (settings != nullptr)
        {
            Check(settings->GetUseFog());
            Check(settings->GetFogDensity() == 0.02f);
            Check(settings->GetAmbientMode() == RenderSettings::kAmbientFlat);
            Check(settings->GetAmbientSkyColor().g == 0.3f);
            // The level names no spot cookie: spot lights get the built-in soft
            // falloff, bright in the middle and nothing at the border.
            const Texture2D* cookie = settings->GetDefaultSpotCookie();
            Check(cookie != nullptr && std::string(cookie->GetName()) == "Soft");
            if (cookie != nullptr)
            {
                Check(cookie->GetDataWidth() == cookie->GetDataHeight() && cookie->GetDataFormat() == kTexFormatAlpha8);
                std::vector<ColorRGBA32> texels(size_t(cookie->GetDataWidth() * cookie->GetDataHeight()));
                Check(cookie->GetPixels32(0, texels.data(), int(texels.size())));
                const int w = cookie->GetDataWidth();
                // Looks at the middle of the image, at a corner and at the middle of an edge:
                // opaque inside, zero at the border. The next check takes a point halfway out,
                // which must lie between the two, so the falloff is soft and not a hard disc.
                Check(texels[size_t(w / 2 * w + w / 2)].a > 250 && texels[0].a == 0 && texels[size_t(w / 2)].a == 0);
                Check(texels[size_t(w / 2 * w + w / 4)].a > 0 && texels[size_t(w / 2 * w + w / 4)].a < 250);
                // Clamped, so that lookups outside the cone read the clear border; mips for distant spots.
                Check(cookie->GetSettings().m_WrapMode == kTexWrapClamp && cookie->CountDataMipmaps() == 6);
            }
        }
        // The fog mode has to reach both the shader state and the shader keyword. If only one of
        // them followed, shaders would be chosen for a different mode than the one whose values
        // they receive.
        Check(Vendra::g_GlobalFogMode == RenderSettings::kFogExp2);
        Check(Vendra::GetSharedPassContext().keywords.IsEnabled(keywords::Create("FOG_EXP2")));
        // The project's quality levels came from mainData.
        Check(GetQualitySettingsPtr() != nullptr && GetQualitySettingsPtr()->GetQualitySettings().size() == 6);
        Check(GetRenderManagerPtr() != nullptr);
        int fogParams = -1, ambientSky = -1;
        Check(IsVectorBuiltinParam("ludra_FogParams", &fogParams));
        Check(IsVectorBuiltinParam("ludra_AmbientSky", &ambientSky));
        const Vector4f fog = device->GetBuiltinParamValues().GetVectorParam(fogParams);
        // For a density of 0.02 the first value is 0.02 divided by the square root of ln 2, about
        // 0.024022, and the second is 0.02 divided by ln 2, about 0.028854. They let the shader
        // work with powers of two instead of powers of e.
        Check(std::fabs(fog.x - 0.024022448f) < 1e-6f && std::fabs(fog.y - 0.0288539f) < 1e-6f);
        // The ambient is written by the render loops before they draw.
        if (settings != nullptr)
            settings->SetupAmbient();
        Check(device->GetBuiltinParamValues().GetVectorParam(ambientSky).y == 0.3f);

        // The level's camera is on screen and its light is in the light list.
        Camera* camera = nullptr;
        if (GetRenderManagerPtr() != nullptr)
        {
            const RenderManager::CameraContainer& cameras = GetRenderManagerPtr()->GetOnscreenCameras();
            // Exactly one camera: the level's was registered when it awoke, and there is no other
            // on screen.
            Check(cameras.size() == 1);
            camera = cameras.empty() ? nullptr : static_cast<Camera*>(cameras.front());
        }
        Check(camera != nullptr && camera->GetDepth() == 2.0f);
        Check(camera != nullptr && camera->GetGameObjectPtr() != nullptr &&
              camera->GetGameObjectPtr()->QueryComponent<Transform>() != nullptr);
        int lights = 0;
        for (ListNode<Light>& node : GetLightManager().GetLights())
        {
            ++lights;
            Check(node.GetData()->GetType() == 1 && node.GetData()->GetIntensity() == 0.5f);
        }
        Check(lights == 1);
        // The scene settings are the level's: no occlusion data, no static renderers.
        Check(GetSceneSettingsPtr() != nullptr && GetSceneSettingsPtr()->GetUmbraTome() == nullptr);

        // After a frame's walk the renderer's game object has the mesh's box
        // and its one material.
        PlayerLoop(true, false, nullptr);
        std::vector<Object*> renderers;
        Check(Object::FindObjectsOfType(MeshRenderer::kClassID, &renderers) == 1);
        if (renderers.size() == 1)
        {
            MeshRenderer& renderer = *static_cast<MeshRenderer*>(renderers[0]);
            Check(renderer.GetMaterialCount() == 1 && renderer.GetMaterial(0).GetInstanceID() != 0);
            AABB box;
            Check(renderer.GetGameObjectPtr() != nullptr && CalculateLocalAABB(*renderer.GetGameObjectPtr(), box));
            // The vertices span from (-1, 0, 0) to (3, 2, 4). The centre of that box is (1, 1, 2),
            // and half its size is (2, 1, 2).
            Check(box.GetCenter() == Vector3f(1.0f, 1.0f, 2.0f) && box.GetExtent() == Vector3f(2.0f, 1.0f, 2.0f));
            // Its scene node holds the mesh's box in the world (the object stands at the origin).
            Check(renderer.IsInScene());
            if (renderer.IsInScene())
                Check(Ludra::GetScene().GetRendererAABB(renderer.GetSceneHandle()) == box);
        }
        Ludra::GetScene().BeginCameraRender();
        // The scene's counts are asked between the begin and end of a camera's rendering, and the
        // two calls have to stay paired. One node and no static object match the single renderer
        // of the level.
        Check(Ludra::GetScene().GetStaticObjectCount() == 0 && Ludra::GetScene().GetNodeCount() == 1);
        Ludra::GetScene().EndCameraRender();
    }
    Check(PlayerCleanup(true));
    DestroyRealGfxDevice();
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST(PlayerLightingTest, ALevelsRenderSettingsSetTheFogAndAmbientInBothByteOrders)
{
    for (const char* order : {"little", "big"})
    {
        const std::string folder = WriteTestData(FogLevelData(order).c_str());
        ASSERT_FALSE(folder.empty()) << order;
        EXPECT_EXIT(std::exit(RunALevelsRenderSettingsSetTheFogAndAmbient(folder)), ::testing::ExitedWithCode(0), "")
            << order;
    }
}

namespace
{
// Built-in resources without "Soft.psd": every request for it is logged as
// missing, and spot lights without a cookie of their own get none.
int RunALevelWithoutTheSoftTextureHasNoDefaultCookie(const std::string& folder)
{
    // The level is the same as in the fog test, only the built-in texture is gone. The load has to
    // go through with a null cookie and a message, and the number of messages is left open because
    // more than one place may ask for it.
    InstallRecordingGfxDevice();
    Check(StartEngine(folder));
    {
        LoadLevel0();
        RenderSettings* settings = GetRenderSettingsPtr();
        Check(settings != nullptr && settings->GetDefaultSpotCookie() == nullptr);
        Check(CountLogged("The resource Soft.psd could not be loaded from the resource file!") >= 1);
    }
    Check(PlayerCleanup(true));
    DestroyRealGfxDevice();
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST(PlayerLightingTest, ALevelWithoutTheBuiltinSoftTextureHasNoDefaultSpotCookie)
{
    std::string data = FogLevelData("little");
    const std::string soft = "object 10001 Texture2D\nset builtin Soft.psd\n";
    const size_t at = data.find(soft);
    // Stops the test if the description no longer contains this text. Otherwise nothing would be
    // erased, and the test would run with the texture still present.
    ASSERT_NE(at, std::string::npos);
    data.erase(at, soft.size());
    const std::string folder = WriteTestData(data.c_str());
    ASSERT_FALSE(folder.empty());
    EXPECT_EXIT(std::exit(RunALevelWithoutTheSoftTextureHasNoDefaultCookie(folder)), ::testing::ExitedWithCode(0), "");
}

namespace
{
// A mesh renderer in level 0 of a LOD group, a sprite renderer in levels 0
// and 1 of it, and the sprite it draws.
std::string SpriteAndLODLevelData()
{
    // The sprite renderer is named in both levels of the group and the mesh renderer in the first
    // alone, which gives the two different level masks that the test looks for.
    return playerdata::MinimalPlayerData({"Assets/Sprites.level"}) +
           "file sharedassets1.assets\n"
           "object 1 GameObject\n"
           "file level0\n"
           "object 1 RenderSettings\n"
           "object 2 Mesh\n"
           "set vertices 0 0 0 1 0 0 0 1 0\n"
           "set triangles 0 1 2\n"
           "object 3 Material\n"
           "object 4 GameObject\n"
           "set active 1\n"
           "ref component 5\n"
           "ref component 6\n"
           "ref component 7\n"
           "ref component 8\n"
           "object 5 Transform\n"
           "object 6 MeshFilter\n"
           "ref mesh 2\n"
           "object 7 MeshRenderer\n"
           "ref material 3\n"
           "object 8 LODGroup\n"
           "set size 2\n"
           "set lod 0.6\n"
           "set lod 0.3 2 0.5\n"
           "ref lod0 7\n"
           "ref lod0 12\n"
           "ref lod1 12\n"
           "object 9 Sprite\n"
           "set name Tile\n"
           "set rect 0 0 100 50\n"
           "set pixelsToUnits 100\n"
           "set vertices -0.5 -0.25 0 0.5 -0.25 0 -0.5 0.25 0 0.5 0.25 0\n"
           "set indices 0 1 2 2 1 3\n"
           "object 10 GameObject\n"
           "set active 1\n"
           "ref component 11\n"
           "ref component 12\n"
           "object 11 Transform\n"
           "object 12 SpriteRenderer\n"
           "set color 1 0 0 1\n"
           "ref sprite 9\n";
}

int RunALevelsSpritesAndLODGroupsLoad(const std::string& folder)
{
    InstallRecordingGfxDevice();
    Check(StartEngine(folder));
    {
        // Graphics start-up took the sprites' default material from the built-in resources.
        Ludra::Material* defaultMaterial = SpriteRenderer::GetDefaultSpriteMaterial();
        Check(defaultMaterial != nullptr && defaultMaterial->GetShader() != nullptr &&
              std::string(defaultMaterial->GetShader()->GetName()) == "Sprites/Default");

        LoadLevel0();
        PlayerLoop(true, false, nullptr);
        // The one object of a class, or null.
        auto only = [](int32_t classID) -> Object* {
            // Records a failure when there is not exactly one, and gives null, which the caller
            // tests before it uses any of the three objects.
            std::vector<Object*> found;
            Object::FindObjectsOfType(classID, &found);
            Check(found.size() == 1);
            return found.size() == 1 ? found[0] : nullptr;
        };
        auto* sprite = static_cast<SpriteRenderer*>(only(SpriteRenderer::kClassID));
        auto* mesh = static_cast<MeshRenderer*>(only(MeshRenderer::kClassID));
        auto* group = static_cast<LODGroup*>(only(LODGroup::kClassID));
        Check(sprite != nullptr && mesh != nullptr && group != nullptr);
        if (sprite != nullptr && mesh != nullptr && group != nullptr)
        {
            const Sprite* tile = sprite->GetSprite();
            Check(tile != nullptr && std::string(tile->GetName()) == "Tile");
            Check(tile != nullptr && tile->GetRenderDataForPlayMode().vertices.size() == 4 &&
                  tile->GetRenderDataForPlayMode().indices.size() == 6);
            Check(sprite->GetColor().r == 1.0f && sprite->GetColor().g == 0.0f);

            // The group's levels and its renderers' nodes: the sprite renderer is in both levels.
            Check(group->GetLODCount() == 2 && group->GetLOD(1).fadeMode == 2);
            // The group has three references to renderers but only two different ones, because the
            // sprite renderer is listed in both levels. It must be counted once.
            Check(group->GetLODGroupManagerIndex() >= 1 && group->GetCachedRendererCount() == 2);
            Check(sprite->IsInScene() && mesh->IsInScene());
            if (sprite->IsInScene() && mesh->IsInScene())
            {
                Ludra::Scene& scene = Ludra::GetScene();
                const SceneNode& spriteNode = scene.GetRendererNode(sprite->GetSceneHandle());
                const SceneNode& meshNode = scene.GetRendererNode(mesh->GetSceneHandle());
                // One bit for each level: the sprite renderer is in levels 0 and 1, so 1 + 2 = 3,
                // and the mesh renderer is in level 0 alone, so 1. Both nodes get their mask from
                // the group and not from their own data.
                Check(spriteNode.lodMask == 3 && meshNode.lodMask == 1);
                Check(int(spriteNode.lodGroupIndex) == group->GetLODGroupManagerIndex());
                // The sprite is 1 by 0.5 units, so the half sizes are 0.5 and 0.25. Although it is
                // flat, its box has a depth of 0.1 each way.
                Check(scene.GetRendererAABB(sprite->GetSceneHandle()) ==
                      AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.25f, 0.1f)));
            }
        }

        // A sprite renderer added from code starts with the default material.
        GameObject* made = static_cast<GameObject*>(
            Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        // An object made by code has to be reset before it is used, since no file supplies its
        // values. The transform is added first, ahead of the renderer that is placed by it.
        made->Reset();
        AddComponent(*made, Transform::kClassID);
        auto* added = static_cast<SpriteRenderer*>(AddComponent(*made, SpriteRenderer::kClassID));
        Check(added != nullptr && added->GetMaterialCount() == 1 &&
              defaultMaterial != nullptr && added->GetMaterial(0).GetInstanceID() == defaultMaterial->GetInstanceID());
        // Destroys the object together with its components, so the added renderer does not stay in
        // the scene for the shutdown.
        DestroyObjectHighLevel(made);
    }
    Check(PlayerCleanup(true));
    DestroyRealGfxDevice();
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST(PlayerRendererTest, ALevelsSpritesAndLODGroupsLoadWithTheDefaultSpriteMaterial)
{
    const std::string folder = WriteTestData(SpriteAndLODLevelData().c_str());
    ASSERT_FALSE(folder.empty());
    EXPECT_EXIT(std::exit(RunALevelsSpritesAndLODGroupsLoad(folder)), ::testing::ExitedWithCode(0), "");
}

// Described sprites, sprite renderers, LOD groups and materials take only
// values that fit: a description that holds one that does not is refused.
TEST(PlayerRendererTest, DescribedSpritesAndLODGroupsRefuseValuesThatDoNotFit)
{
    // Most rows break a single rule, and the rows marked true show that the same kind of
    // description is accepted when it fits. A reference to a level needs that level to be
    // described, and an index of 3 with three vertices is already one too many.
    const struct
    {
        const char* text;
        bool written;
    } cases[] = {
        {"object 1 LODGroup\nset lod 0.5\nref lod0 2\nobject 2 MeshRenderer\n", true},
        {"object 1 LODGroup\nset lod 0.5\nref lod1 2\nobject 2 MeshRenderer\n", false},  // no level 1
        {"object 1 LODGroup\nset lod 0.3\nset lod 0.6\n", false},                          // heights must fall
        {"object 1 LODGroup\nset lod 0.5 3\n", false},                                     // fade modes are 0 to 2
        {"object 1 LODGroup\nset lod 0.9\nset lod 0.8\nset lod 0.7\nset lod 0.6\nset lod 0.5\nset lod 0.4\n"
         "set lod 0.3\nset lod 0.2\nset lod 0.1\n",
         false},  // eight levels at most
        {"object 1 LODGroup\nset lod 0.5\nref lod0 2\nobject 2 Mesh\n", false},
        {"object 1 Sprite\nset vertices 0 0 0 1 0 0 0 1 0\nset indices 0 1 2\n", true},
        {"object 1 Sprite\nset vertices 0 0 0 1 0 0 0 1 0\nset indices 0 1 3\n", false},  // past the vertices
        {"object 1 Sprite\nset vertices 0 0 0 1 0 0 0 1 0\nset indices 0 1\n", false},    // not whole triangles
        {"object 1 Sprite\nset pixelsToUnits 0\n", false},
        {"object 1 Sprite\nset rect 0 0 nan 1\n", false},
        {"object 1 SpriteRenderer\nref sprite 2\nobject 2 Mesh\n", false},
        {"object 1 SpriteRenderer\nset color 1 1 1\n", false},
        {"object 1 Material\nref shader 2\nobject 2 Mesh\n", false},
    };
    for (const auto& c : cases)
    {
        // A refused description yields an empty folder name, so the tests need nothing from the
        // engine and can run in this process.
        const std::string folder = WriteTestData((std::string("file a\n") + c.text).c_str());
        EXPECT_EQ(!folder.empty(), c.written) << c.text;
    }
}

// --- Baked lighting ---

namespace
{
// level0 holds lightmap settings with five lightmaps; level1 its own with
// two and renderers that name them.
std::string LightmapLevelsData()
{
    std::string text = playerdata::MinimalPlayerData({"Assets/Lit.level", "Assets/More.level"}) +
                       "file sharedassets1.assets\n"
                       "object 1 GameObject\n"
                       "file sharedassets2.assets\n"
                       "object 1 GameObject\n"
                       "file level0\n"
                       "object 1 RenderSettings\n"
                       "object 2 LightmapSettings\n"
                       "set lightmapsMode 1\n";
    // All five lightmaps refer to the same texture. Only their number matters, since it is what
    // the indices of the next level are moved by.
    for (int i = 0; i < 5; ++i)
        text += "ref lightmap 3\n";
    text += "object 3 Texture2D\n"
            "set builtin Soft.psd\n"
            "file level1\n"
            "object 1 LightmapSettings\n"
            "set lightmapsMode 2\n"
            "ref lightmap 2\n"
            "ref indirectLightmap 2\n"
            "ref lightmap 2\n"
            "object 2 Texture2D\n"
            "set builtin Soft.psd\n";
    // Renderers: static 2, realtime none; static none (65534), realtime 1;
    // no lightmaps at all.
    const char* indices[] = {"2 65535", "65534 1", "65535 65535"};
    for (int i = 0; i < 3; ++i)
    {
        // Each renderer takes three object numbers, so the groups start at 10, 13 and 16: the game
        // object, then its transform and then the renderer.
        const int go = 10 + 3 * i;
        text += "object " + std::to_string(go) + " GameObject\nset active 1\nref component " +
                std::to_string(go + 1) + "\nref component " + std::to_string(go + 2) + "\nobject " +
                std::to_string(go + 1) + " Transform\nobject " + std::to_string(go + 2) +
                " MeshRenderer\nset lightmapIndex " + indices[i] + "\n";
    }
    return text;
}

int RunAnAdditiveLoadAppendsItsLightmapsAndMovesItsRenderersIndices(const std::string& folder)
{
    Check(StartEngine(folder));
    {
        LoadLevel0();
        LightmapSettings* settings = GetLightmapSettingsPtr();
        Check(settings != nullptr && settings->GetLightmaps().size() == 5);
        Check(GetILightmapSettings() == settings);
        LoadLevelOperation* operation =
            LoadLevelOperation::LoadLevel("level1", "sharedassets2.assets", 2, LoadLevelOperation::kLoadLevelAdditive, true);
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        Check(operation->IsDone());
        operation->Release();
        // The loaded settings were merged and destroyed; the current ones stay.
        std::vector<Object*> all;
        Check(Object::FindObjectsOfType(LightmapSettings::kClassID, &all) == 1);
        Check(GetLightmapSettingsPtr() == settings && GetILightmapSettings() == settings);
        if (settings != nullptr)
        {
            // The five lightmaps of the first level come first and the two of the second follow,
            // so index 5 is the first appended one. Its indirect texture must have come along with
            // it.
            Check(settings->GetLightmaps().size() == 7);
            Check(settings->GetLightmapsMode() == 1);
            Check(settings->GetLightmapTextures(5).indirect == settings->GetLightmapTextures(5).lightmap);
        }
        Check(CountLogged("The loaded level has a different lightmaps mode than the current one. Current: 1. "
                          "Loaded: 2. Will use: 1.") == 1);
        std::vector<Object*> renderers;
        Object::FindObjectsOfType(MeshRenderer::kClassID, &renderers);
        std::multiset<std::pair<int, int>> found;
        for (Object* o : renderers)
        {
            const MeshRenderer& r = *static_cast<MeshRenderer*>(o);
            found.insert({r.GetLightmapIndexInt(kStaticLightmap), r.GetLightmapIndexInt(kDynamicLightmap)});
        }
        // Indices are moved by the five lightmaps already there: 2 becomes 7 and 1 becomes 6. The
        // reserved value 65534 stays as it is, and 65535, which stands for none, reads as -1. A
        // multiset is used because the order in which the renderers are found is not fixed.
        Check(found == std::multiset<std::pair<int, int>>{{7, -1}, {65534, 6}, {-1, -1}});
    }
    Check(PlayerCleanup(true));
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST(PlayerBakedLightingTest, AnAdditiveLoadAppendsItsLightmapsAndMovesItsRenderersIndices)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string folder = WriteTestData(LightmapLevelsData().c_str());
    ASSERT_FALSE(folder.empty());
    EXPECT_EXIT(std::exit(RunAnAdditiveLoadAppendsItsLightmapsAndMovesItsRenderersIndices(folder)),
                ::testing::ExitedWithCode(0), "");
}

namespace
{
// Coefficient i of probe p.
float ProbeCoefficient(int p, int i)
{
    // Gives every coefficient of every probe its own value, so probes or coefficients that have
    // been swapped show. For coefficient 0 the four probes hold 0.01, 0.26, 0.51 and 0.76, whose
    // average is 0.385.
    return 0.01f * float(i + 1) + 0.25f * float(p);
}

// A level lit by probes: one tetrahedron of probes (origin and the three
// axes) with its four outer cells, a triangle drawn at (0.25, 0.25, 0.25),
// equally far from all four, with the sample lit shader, a camera looking
// at it, a baked reflection probe around it and a light probe group.
std::string ProbeLitLevelData(const char* byteOrder)
{
    std::string text = playerdata::MinimalPlayerData({"Assets/Probes.level"}) + "file sharedassets1.assets\n"
                       "object 1 GameObject\nfile level0\nbyteorder " + std::string(byteOrder) + "\n"
                       "object 1 RenderSettings\n"
                       "object 2 LightmapSettings\nref lightProbes 3\n"
                       "object 3 LightProbes\n";
    const char* positions[] = {"0 0 0", "1 0 0", "0 1 0", "0 0 1"};
    for (int p = 0; p < 4; ++p)
    {
        // The probes stand at the origin and at one unit along each axis. The point (0.25, 0.25,
        // 0.25) is their centroid, so all four weigh one quarter there, and the expected blend
        // needs no search of its own.
        text += std::string("set probe ") + positions[p];
        for (int i = 0; i < 27; ++i)
            text += " " + std::to_string(ProbeCoefficient(p, i));
        text += "\n";
    }
    // Each ray is the probe's position minus the centroid, so it points outwards from the middle
    // of the tetrahedron.
    const char* rays[] = {"-0.25 -0.25 -0.25", "0.75 -0.25 -0.25", "-0.25 0.75 -0.25", "-0.25 -0.25 0.75"};
    for (const char* ray : rays)
        text += std::string("set hullRay ") + ray + "\n";
    text += "set cells 1 2 3 0 1 2 3 4 1 0 0 0 0 1 0 0 0 0 1 0"
            " 0 2 3 -2 4 2 3 0 0 0 0 0 0 0 0 0 0 0 0 0"
            " 0 3 1 -2 4 3 1 0 0 0 0 0 0 0 0 0 0 0 0 0"
            " 0 1 2 -2 4 1 2 0 0 0 0 0 0 0 0 0 0 0 0 0"
            " 1 3 2 -2 1 3 2 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
            "object 10 GameObject\nset active 1\nref component 11\nref component 12\n"
            "object 11 Transform\nset position 0.25 0.25 -3\n"
            "object 12 Camera\nset clearFlags 2\n"
            "object 20 Mesh\nset vertices 0.2 0.2 0.25 0.3 0.2 0.25 0.25 0.3 0.25\nset normals 0 0 -1 0 0 -1 0 0 -1\n"
            "set triangles 0 1 2\n"
            "object 21 Shader\nset sample Lit\n"
            "object 22 Material\nref shader 21\n"
            "object 23 GameObject\nset active 1\nref component 24\nref component 25\nref component 26\n"
            "object 24 Transform\n"
            "object 25 MeshFilter\nref mesh 20\n"
            "object 26 MeshRenderer\nref material 22\nset lightProbeUsage 1\nset reflectionProbeUsage 1\n"
            "object 30 Cubemap\nset color 4 255 128 0 255\n"
            "object 31 GameObject\nset active 1\nref component 32\nref component 33\n"
            "object 32 Transform\nset position 0.25 0.25 0.25\n"
            "object 33 ReflectionProbe\nset boxSize 4 4 4\nref bakedTexture 30\n"
            "object 40 GameObject\nset active 1\nref component 41\nref component 42\n"
            "object 41 Transform\nobject 42 LightProbeGroup\n";
    return text;
}

int BuiltinVector(const char* name)
{
    // Gives -1 for a name that is not a built-in vector, so the lookups in the snapshot do not
    // check each name separately.
    int index = -1;
    IsVectorBuiltinParam(name, &index);
    return index;
}

// Drawn after the opaque objects: what the device holds for the last one.
class DrawnStateSnapshot final : public Renderable
{
public:
    // Builtin values are overwritten from one draw to the next, so they have to be copied at the
    // right moment. This is called among the camera's draws, and the values it finds are those
    // left by the object drawn before it. Earlier vectors are dropped, so the list always
    // describes one moment.
    void RenderRenderable(const CullResults&, Vendra::ShaderPassContext&) override
    {
        const BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
        const char* const names[] = {"ludra_SHAr", "ludra_SHAg", "ludra_SHAb", "ludra_SHC", "ludra_SpecCube0_BoxMax",
                                     "ludra_SpecCube0_ProbePosition"};
        vectors.clear();
        for (const char* name : names)
            vectors.push_back(values.GetVectorParam(BuiltinVector(name)));
        int specCube = -1;
        IsTexEnvBuiltinParam("ludra_SpecCube0", &specCube);
        const Vendra::TexEnv* slot = specCube >= 0 ? Vendra::GetBuiltinTexEnv(specCube) : nullptr;
        // The cube map is reached through the built-in texture slot and kept by its device number.
        // An unknown name or an empty slot leaves 0, which the check against the level's cube map
        // rejects.
        cube = slot != nullptr ? slot->GetTextureID() : 0;
        ++taken;
    }
    std::vector<Vector4f> vectors;
    TextureID cube = 0;
    int taken = 0;
};

int RunAProbeLitRendererDrawsWithTheBlendedProbesAndItsReflectionProbe(const std::string& folder)
{
    RecordingGfxDevice* device = InstallRecordingGfxDevice();
    Check(StartEngine(folder));
    {
        LoadLevel0();
        LightmapSettings* settings = GetLightmapSettingsPtr();
        Check(settings != nullptr && settings->HasLightProbeTetrahedra() && GetILightmapSettings() == settings);
        const LightProbes* probes = settings != nullptr ? settings->GetLightProbes() : nullptr;
        Check(probes != nullptr && probes->GetData().m_Tetrahedralization.m_Tetrahedra.size() == 5);
        int groups = 0;
        for (ListNode<LightProbeGroup>& node : GetLightProbeGroups())
            groups += node.GetData() != nullptr ? 1 : 0;
        Check(groups == 1);
        std::vector<Object*> cubes;
        Object::FindObjectsOfType(ClassID_Cubemap, &cubes);
        const Texture* cube = nullptr;
        // The level's, not the engine's own black and grey ones.
        for (Object* o : cubes)
            if (std::string(o->GetName()).rfind("Ludra", 0) != 0)
                cube = static_cast<Texture*>(o);
        Check(cube != nullptr);

        DrawnStateSnapshot snapshot;
        // The queue number puts the snapshot behind the opaque objects, so the lit triangle has
        // been drawn by then. The object lives on this stack and is removed again straight after
        // the frame, before anything could call it later.
        GetRenderManager().AddCameraRenderable(&snapshot, 2400);
        const size_t drawsBefore = device->GetDrawCount();
        PlayerLoop(false, true, nullptr);
        GetRenderManager().RemoveCameraRenderable(&snapshot);
        // Exactly one snapshot means the level's one camera rendered once. More draws than before
        // show that the triangle was drawn and the snapshot did not read values left over from
        // start-up.
        Check(device->GetDrawCount() > drawsBefore && snapshot.taken == 1);

        // The renderer's harmonics: the four probes at a quarter each, in the
        // project's space, as the seven built-in vectors.
        SphericalHarmonicsL2 expected;
        expected.SetZero();
        for (int p = 0; p < 4; ++p)
        {
            SphericalHarmonicsL2 probe;
            for (int i = 0; i < 27; ++i)
                probe.sh[i] = ProbeCoefficient(p, i);
            // Repeats the blend by hand from the same coefficients, a quarter from each probe. The
            // conversion below is needed because the engine hands the shader harmonics in the
            // project's colour space.
            expected.AddWeighted(probe, 0.25f);
        }
        if (Texture::GetActiveColorSpace() == 0)
            expected.LinearToGammaSpace();
        if (snapshot.vectors.size() == 6)
        {
            for (int c = 0; c < 3; ++c)
            {
                // Each colour has nine coefficients in a row. The vector's first three components
                // are the linear ones in the order 3, 1, 2, and the last is the constant one less
                // coefficient 6.
                const float* k = &expected.sh[c * 9];
                const Vector4f& a = snapshot.vectors[size_t(c)];
                Check(std::fabs(a.x - k[3]) < 1e-5f && std::fabs(a.y - k[1]) < 1e-5f &&
                      std::fabs(a.z - k[2]) < 1e-5f && std::fabs(a.w - (k[0] - k[6])) < 1e-5f);
            }
            const Vector4f& shC = snapshot.vectors[3];
            // The last coefficient of each colour, found at 8, 17 and 26, is gathered into one
            // vector for all three.
            Check(std::fabs(shC.x - expected.sh[8]) < 1e-5f && std::fabs(shC.y - expected.sh[17]) < 1e-5f &&
                  std::fabs(shC.z - expected.sh[26]) < 1e-5f);
            // Its reflections: the probe's cube map, box (4 wide around the
            // probe) and position.
            Check(std::fabs(snapshot.vectors[4].x - 2.25f) < 1e-5f && std::fabs(snapshot.vectors[4].z - 2.25f) < 1e-5f);
            Check(snapshot.vectors[5] == Vector4f(0.25f, 0.25f, 0.25f, 0.0f));
        }
        Check(cube != nullptr && snapshot.cube == cube->GetTextureID());
    }
    Check(PlayerCleanup(true));
    DestroyRealGfxDevice();
    RuntimeCleanup();
    return FinishChild();
}
}  // namespace

TEST(PlayerBakedLightingTest, AProbeLitRendererDrawsWithTheBlendedProbesAndItsReflectionProbeInBothByteOrders)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both byte orders run because the probe data consists of long arrays of numbers, which all
    // have to be swapped in a big-endian file. The level, the expected values and the checks are
    // the same for the two.
    for (const char* order : {"little", "big"})
    {
        const std::string folder = WriteTestData(ProbeLitLevelData(order).c_str());
        ASSERT_FALSE(folder.empty()) << order;
        EXPECT_EXIT(std::exit(RunAProbeLitRendererDrawsWithTheBlendedProbesAndItsReflectionProbe(folder)),
                    ::testing::ExitedWithCode(0), "")
            << order;
    }
}
