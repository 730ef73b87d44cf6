/*
 * Builds a data folder for the player and points this process's shell at it. PrepareHeadlessPlayer
 * runs the whole path: MakeHeadlessPlayerRoot creates the folders, WriteScriptedData fills them
 * from a forked child, and InstallHeadlessPlayer sets paths, screen, clock, scripts and device.
 * AddCamera and AddBoxWidget are for use inside a scene callback, which runs in that child once
 * the classes are registered, because they produce objects by class name. The parent learns of the
 * child's result through its exit status alone.
 */
#include "Tests/ScreenHarness/HeadlessPlayerData.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/Ludra/RecordingDeviceOption.h"
#include "Classes/LudraAppController.h"
#include "Classes/PlayerScripts/PlayerScripts.h"
#include "LudraUI/UI/UIAssembly.h"
#include "Platform/Native/UIKit/Host.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"
#include "Runtime/AI/NavMeshModule.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Network/NetworkModule.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/TerrainPhysics/TerrainPhysicsModule.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/Player.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"

// The game object is added before the camera is produced, so a return of 0 can leave a bare object
// in `scene`; treat the build as failed then.
int64_t AddCamera(BundleFileBuilder& scene, const char* name, const Vector3f& position, std::string& error)
{
    const int64_t eye = scene.AddGameObject(name);
    scene.SetLocalPose(eye, position, Vector3f(1, 1, 1));
    Object* camera = Object::Produce(Object::StringToClassID("Camera"), 0, kMemBaseObject, kCreateAndRegister);
    if (camera == nullptr)
    {
        error = "no camera class";
        return 0;
    }
    camera->Reset();
    return scene.AddComponent(eye, *camera, error) != 0 ? eye : 0;
}

int64_t AddBoxWidget(BundleFileBuilder& scene, const char* name, const char* scriptClass, float x, float width,
                     float height, std::string& error)
{
    const int64_t widget = scene.AddGameObject(name);
    // The collider's size is given in points and the scale shrinks it: a width of 200 spans 200 x
    // 0.0025 = 0.5 units. `x` is a position in those units, not in points.
    scene.SetLocalPose(widget, Vector3f(x, 0, 0), Vector3f(0.0025f, 0.0025f, 1));
    auto* box = static_cast<BoxCollider*>(
        Object::Produce(Object::StringToClassID("BoxCollider"), 0, kMemBaseObject, kCreateAndRegister));
    if (box == nullptr)
    {
        error = "no box collider class";
        return 0;
    }
    box->Reset();
    box->SetSize(Vector3f(width, height, 0));
    if (scene.AddComponent(widget, *box, error) == 0)
        return 0;
    scene.AddBehaviour(widget, scene.AddScript(::Kelto::kGameAssembly, "Tests", scriptClass), {});
    return widget;
}

bool WriteScriptedData(const std::string& folder, SceneBuilder scene, bool bigEndian)
{
    // fork copies unwritten stdio buffers, and the child flushes its own before it exits; without
    // this, pending output would appear twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0)
    {
        RuntimeInitialize();
        // The real assembly manager, before the player's stand-in would take its place.
        RegisterKeltoBridgeClasses();
        // Modules and classes are registered before InitializeAllClasses, and all of that before
        // the first Produce, which looks classes up by name.
        InstallPhysicsModule();
        InstallPhysics2DModule();
        InstallNavigationModule();
        InstallNetworkModule();
        InstallTerrainModule();
        InstallTerrainPhysicsModule();
        RegisterPlayerClasses();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        Object::CallInitializeClass();
        SerializedFileWriter mainData;
        // Incremented before use, so the managers get 1001 (PlayerSettings) to 1018
        // (Physics2DSettings), in the order of the list.
        int64_t fileID = 1000;
        for (const char* name :
             {"PlayerSettings", "InputManager", "TagManager", "TimeManager", "DelayedCallManager", "BuildSettings",
              "QualitySettings", "ResourceManager", "RuntimeInitializeOnLoadManager", "GraphicsSettings", "AudioManager",
              "ScriptMapper", "KeltoManager", "PhysicsManager", "NetworkManager", "MasterServerInterface",
              "NavMeshAreas", "Physics2DSettings"})
        {
            Object* manager = Object::Produce(Object::StringToClassID(name), 0, kMemBaseObject, kCreateAndRegister);
            // Status 2 tells a class that could not be produced from a failed write (1); the
            // parent returns false for both.
            if (manager == nullptr)
                _exit(2);
            if (auto* build = dynamic_cast<BuildSettings*>(manager))
            {
                // Assigned in place: GCC's bounds warning misreads a pushed temporary here.
                build->levels.resize(1);
                build->levels[0] = "Assets/Main.level";
            }
            if (auto* scripts = dynamic_cast<KeltoManager*>(manager))
            {
                // The last entry is the assembly that AddBoxWidget names for its scripts.
                std::vector<std::string>& assemblies = scripts->GetAssemblyNames();
                assemblies.resize(3);
                assemblies[0] = "LudraEngine.dll";
                assemblies[1] = LudraEngine::UI::kKeltoAssembly;
                assemblies[2] = ::Kelto::kGameAssembly;
            }
            mainData.AddObject(++fileID, *manager);
        }
        BundleFileBuilder first;
        BundleFileBuilder shared;
        // Without a callback both builders stay empty, and the two files are still written,
        // mainData with the managers alone.
        if (scene != nullptr)
            scene(first, shared);
        SerializedFileWriter sharedAssets;
        std::string error;
        SerializedFileWriteOptions options;
        options.bigEndian = bigEndian;
        // The first scene joins the managers in mainData, while the shared objects get a file of
        // their own. The chain stops at the first step that fails.
        const bool written = first.AddObjectsTo(mainData, error) && shared.AddObjectsTo(sharedAssets, error) &&
                             mainData.WriteToFile((folder + "/mainData").c_str(), options) &&
                             sharedAssets.WriteToFile((folder + "/sharedassets0.assets").c_str(), options);
        if (!written)
            std::fprintf(stderr, "writing the data folder failed: %s\n", error.c_str());
        // _exit flushes no stdio buffers, hence the explicit flush. It is used because exit would
        // run the atexit handlers and static destructors copied from the parent.
        std::fflush(nullptr);
        _exit(written ? 0 : 1);
    }
    int status = 0;
    // A failed fork gives -1, and the test for > 0 keeps that from waitpid, where it would mean
    // waiting for whichever child ends. A child killed by a signal has not exited normally and
    // counts as a failure too.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string MakeTestFolder(const char* prefix)
{
    const char* base = std::getenv("TEST_TMPDIR");
    // A variable that is set but empty is treated like an unset one; otherwise the folder would
    // land in the file system's root.
    if (base == nullptr || *base == '\0')
        base = std::getenv("TMPDIR");
    if (base == nullptr || *base == '\0')
        base = "/tmp";
    std::string pattern = std::string(base) + "/" + prefix + "-XXXXXX";
    // mkdtemp replaces the six X's in place, so `pattern` holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
}

namespace
{
// Not owned: the host has to live for as long as the engine may read the clock. A later install
// replaces it for the whole process.
HeadlessHost* gClockHost = nullptr;

double HostClock()
{
    return gClockHost->Now();
}
}  // namespace

std::string MakeHeadlessPlayerRoot()
{
    const std::string root = MakeTestFolder("ludra-headless-player");
    if (root.empty())
        return root;
    std::error_code error;
    // The error_code overload reports a failure as an empty result instead of throwing.
    std::filesystem::create_directories(root + "/app/Data", error);
    return error ? std::string() : root;
}

void InstallHeadlessPlayer(HeadlessHost& host, const HeadlessPlayerSetup& setup, const std::string& root)
{
    SetShellDataRoot(root);
    SetApplicationDirOverride(root + "/app");
    LudraSetDataFolder((root + "/app/Data").c_str());
    UIScreen::SetMainScreen(setup.width, setup.height, setup.scale);
    // Set before the clock source is installed, because HostClock dereferences it without a test.
    // The source is a plain function that carries no host of its own, hence the global.
    gClockHost = &host;
    SetTimeSinceStartupSource(&HostClock);
    InstallPlayerScripts(setup.declareClasses);
    if (setup.recordingDevice)
        RequestRecordingGfxDevice();
    // The engine keeps the arguments, not a copy: they outlive the call.
    static const char* argv[] = {"headless-player-test"};
    LudraParseCommandLine(1, argv);
    LudraInstallShellCallbacksForController();
    SetApplicationHost(&host);
}

bool PrepareHeadlessPlayer(HeadlessHost& host, const HeadlessPlayerSetup& setup)
{
    const std::string root = MakeHeadlessPlayerRoot();
    // Writing comes before installing, so the child is forked from a process whose shell is not
    // set up yet, and a failed write returns without changing this process's settings.
    if (root.empty() || !WriteScriptedData(root + "/app/Data", setup.scene, setup.bigEndian))
        return false;
    InstallHeadlessPlayer(host, setup, root);
    return true;
}
