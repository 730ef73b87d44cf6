// The queue of callbacks to the scripts alone, over the script runtime and
// the engine's assembly without a player (so that it runs under the thread
// sanitizer too): without the framework a reset is answered by a queued
// callback, which the test drives.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/SocialPlatforms/GameCenter.h"
#include "PlatformDependent/iPhonePlayer/GameCenter/GameCenter.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Scripting/KeltoManager.h"

namespace gamecenterqueue
{
using LudraEngine::SocialPlatforms::BoolCallback;
using LudraEngine::SocialPlatforms::GameCenter::GameCenterPlatform;

std::vector<std::string>& Answers()
{
    static std::vector<std::string> answers;
    return answers;
}

BoolCallback* Answered(const char* what)
{
    return BoolCallback::FromLambda(
        [what](bool ok) { Answers().push_back(std::string(what) + (ok ? " true" : " false")); });
}

// A queued callback runs with the queue's lock released: it queues again on
// its own thread, and waits for another thread that queues (which waited for
// the lock for ever while the callback held it).
TEST(GameCenterQueueTest, ACallbackMayQueueOnItsThreadAndWaitForAnotherThreadThatQueues)
{
    Kelto::Initialize();
    DeclareLudraEngineAssembly();
    static ScriptingAssemblies assemblies;
    if (assemblies.GetAssemblyCount() == 0)
    {
        assemblies.GetAssemblyNames() = {"LudraEngine.dll"};
        assemblies.LoadAssemblies();
    }
    AddEngineInternalCall("LudraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ResetAllAchievements",
                          reinterpret_cast<const void*>(&::GameCenter::GcAchievement::ResetAllAchievements));

    Answers().clear();
    static bool otherThreadQueued;
    otherThreadQueued = false;
    GameCenterPlatform::ResetAllAchievements(BoolCallback::FromLambda([](bool ok) {
        Answers().push_back(std::string("first") + (ok ? " true" : " false"));
        GameCenterPlatform::ResetAllAchievements(Answered("later"));
        auto queued = std::make_shared<std::promise<void>>();
        std::future<void> done = queued->get_future();
        std::thread other([queued] {
            ::GameCenter::TriggerCallbackOnMainThread("TriggerResetAchievementCallback", 1);
            queued->set_value();
        });
        otherThreadQueued = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        // Still waiting for the lock, it queues once this callback returns.
        if (otherThreadQueued)
            other.join();
        else
            other.detach();
    }));
    ASSERT_EQ(::GameCenter::QueuedCallbackCount(), 1);
    ::GameCenter::ExecuteGameCenterCallbacks();
    EXPECT_TRUE(otherThreadQueued);
    // One a call, in the order queued.
    ::GameCenter::ExecuteGameCenterCallbacks();
    ::GameCenter::ExecuteGameCenterCallbacks();
    EXPECT_EQ(Answers(), (std::vector<std::string>{"first false", "later false", "later true"}));
    EXPECT_EQ(::GameCenter::QueuedCallbackCount(), 0);
}
}  // namespace gamecenterqueue
