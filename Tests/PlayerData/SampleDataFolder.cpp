/*
 * Builds a small player data folder by starting the engine's class system, producing live objects
 * and serializing them: a main file with the global managers, then a file for each level after the
 * first. The start-up changes process-wide state, so the second entry point does the same work in
 * a forked child and learns only success or failure from its exit status.
 */
#include "Tests/PlayerData/SampleDataFolder.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Serialize/Persistent/PersistentManager.h"
#include "Tests/AssetWriter/SerializedFileWriter.h"

namespace
{
Object* Make(int32_t classID)
{
    return Object::Produce(classID, 0, kMemBaseObject, kCreateAndRegister);
}
}  // namespace

bool WriteSampleDataFolder(const std::string& folder, const SampleDataOptions& options)
{
    RuntimeInitialize();
    RegisterPlayerClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
    ManagerContextInitializeClasses();
    InitPathNamePersistentManager();
    // An already existing folder is fine; missing parent folders are not created.
    mkdir(folder.c_str(), 0755);

    SerializedFileWriter mainData;
    int64_t fileID = 1;
    for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot)
    {
        // Slots without a class or an object use up no file ID, so the IDs stay consecutive from
        // 1.
        const int32_t classID = GetManagerContext().m_ManagerClassIDs[slot];
        if (classID < 0)
            continue;
        Object* manager = Make(classID);
        if (manager == nullptr)
            continue;
        if (classID == ClassID_BuildSettings)
        {
            auto* build = static_cast<BuildSettings*>(manager);
            build->m_Version = options.contentVersion;
            for (int i = 0; i < options.levelCount; ++i)
                build->levels.push_back("Assets/Scenes/Level" + std::to_string(i) + ".level");
        }
        mainData.AddObject(fileID++, *manager);
    }
    SerializedFileWriteOptions writeOptions;
    if (!mainData.WriteToFile((folder + "/" + kMainData).c_str(), writeOptions))
        return false;
    // With levelCount 3 the build settings list Level0 to Level2, but only level0 and level1 are
    // written; with 1, no level file is.
    for (int i = 1; i < options.levelCount; ++i)
    {
        SerializedFileWriter level;
        // A scene's own settings: each replacing load brings a fresh one.
        Object* settings = Make(ClassID_RenderSettings);
        if (settings != nullptr)
            level.AddObject(1, *settings);
        if (!level.WriteToFile((folder + "/level" + std::to_string(i - 1)).c_str(), writeOptions))
            return false;
    }
    return true;
}

bool WriteSampleDataFolderInChild(const std::string& folder, const SampleDataOptions& options)
{
    // Output still buffered here would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return false;
    // _exit skips the exit handlers and static destructors inherited from the parent.
    if (child == 0)
        _exit(WriteSampleDataFolder(folder, options) ? 0 : 1);
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    // A child ended by a signal has no exit status and counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
