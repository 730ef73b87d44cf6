#include <cstdlib>

#include "Runtime/Player/GarbageCollectSharedAssets.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Utilities/BatchDeleteObjects.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

using namespace bridgetest;

namespace
{
class UnusedAssetsScriptHeapTest : public BridgeTest
{
};

bool Called(int32_t instanceID, const char* what)
{
    const std::string call = std::to_string(instanceID) + ":" + what;
    for (const std::string& c : Calls())
        if (c == call)
            return true;
    return false;
}

// The collection destroys whatever nothing holds in the whole process: run
// in a child of its own; the exit code's bits name what failed.
int RunAnAssetHeldOnlyByAScriptStaticSurvives()
{
    InitializeBatchDelete();  // the player's start-up makes it
    ScriptingObject* held = CreateScriptableObject("Asset");
    ScriptingObject* loose = CreateScriptableObject("Asset");
    const int32_t heldID = Scripting::GetInstanceIDFromScriptingWrapper(held);
    const int32_t looseID = Scripting::GetInstanceIDFromScriptingWrapper(loose);
    SetStaticKeeper(held);
    Calls().clear();
    GarbageCollectSharedAssets(true);
    int failures = 0;
    failures += Object::IDToPointer(heldID) != nullptr ? 0 : 1;
    failures += Object::IDToPointer(looseID) == nullptr ? 0 : 2;
    // The unused one is told before it goes; the kept one is not.
    failures += Called(looseID, "OnDisable") ? 0 : 4;
    failures += Called(heldID, "OnDisable") ? 8 : 0;
    // Once the static lets go, so does the collection.
    SetStaticKeeper(nullptr);
    GarbageCollectSharedAssets(true);
    failures += Object::IDToPointer(heldID) == nullptr ? 0 : 16;
    // Its thread must not outlive the exit's destruction of what it calls.
    CleanupBatchDelete();
    return failures;
}
}  // namespace

TEST_F(UnusedAssetsScriptHeapTest, AnAssetHeldOnlyByAScriptStaticSurvivesAndAnUnheldOneIsToldBeforeItGoes)
{
    Script("Asset");
    EXPECT_EXIT(std::exit(RunAnAssetHeldOnlyByAScriptStaticSurvives()), ::testing::ExitedWithCode(0), "");
}
