/*
 * Runs the real player inside a test process on a headless host and records what it does. Prepare
 * sets the process-wide options, Build collects descriptions, and Launch turns them into a data
 * folder through the asset writer, starts the player and runs its first frame. From then on
 * StepFrame refreshes the host's display until a frame runs, while input, script events and engine
 * errors become lines of the frame logs. Failures gather in static storage, and Finish shuts the
 * player down, prints them and gives the exit code. That static state is not reset, so a process
 * serves one run.
 */
#include "Tests/ScreenHarness/ScreenHarness.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "Classes/Ludra/RenderingSurfaceMTL.h"
#include "Classes/LudraAppController.h"
#include "Classes/UI/Keyboard.h"
#include "LudraEngine/AssetBundle.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/WWW.h"
#include "Platform/Native/UIKit/Host.h"
#include "Platform/Native/UIKit/Touches.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "PlatformDependent/CommonApple/PlayerPrefs.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Input/KeyboardOnScreen.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/ScriptStoredFields.h"
#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/WebStream/LudraWebStream.h"
#include "Runtime/WWW/WWWConnection.h"
#include "Tests/ScreenHarness/CanvasQuads.h"
#include "Tests/ScreenHarness/FrameLogs.h"
#include "Tests/ScreenHarness/GoldenFrames.h"
#include "tools/assetwriter/AssetWriter/AssetBundleWriter.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/PlayerDataFolder.h"

KELTO_DEFINE_NAMED(EventRecorder, "Tests", "EventRecorder")

namespace
{
// Failures and announced errors in static storage, as the logs are
// (ScreenLog.h); the lock covers both.
constexpr int kLineRoom = 240;
// A std::mutex is not recursive: code that holds it must not call AddFailure, TakeExpected or
// Failures, which lock it themselves.
std::mutex gLogMutex;

// Texts beyond this many are not stored, but they are still counted.
constexpr int kFailures = 64;
char gFailures[kFailures][kLineRoom];
// May grow past kFailures: after 70 failures the first 64 texts are kept and this reads 70. Code
// that walks gFailures has to stop at both limits.
int gFailureCount = 0;

constexpr int kExpected = 16;
char gExpected[kExpected][kLineRoom];
// One announced error covers one error line. A test that expects the same error twice has to
// announce it twice.
bool gExpectedSeen[kExpected];
int gExpectedCount = 0;

// The test's own class declarations, set by Prepare and called when the game assembly's classes
// are declared.
void (*gTestClasses)() = nullptr;

// The bundles Instantiate loaded, by name, and the assets it loaded out of
// them, by bundle and asset name (kept as the game's asset storage keeps a
// prefab it clones); forgotten before the player shuts down.
Kelto::TracedMap<std::string, LudraEngine::AssetBundle*>& LoadedBundles()
{
    // Allocated once and not deleted, so no destructor touches script objects at process exit.
    // Finish empties the map while the engine still runs.
    static auto* bundles = new Kelto::TracedMap<std::string, LudraEngine::AssetBundle*>();
    return *bundles;
}

// The key is the bundle name, a line break and the asset name, so assets of the same name in two
// bundles keep separate entries.
Kelto::TracedMap<std::string, LudraEngine::Object*>& LoadedPrefabs()
{
    static auto* prefabs = new Kelto::TracedMap<std::string, LudraEngine::Object*>();
    return *prefabs;
}

// Copies the text, cut to 239 characters and a terminator, so callers may pass a temporary buffer.
void AddFailure(const char* text)
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    if (gFailureCount < kFailures)
        std::snprintf(gFailures[gFailureCount], kLineRoom, "%s", text);
    ++gFailureCount;
}

// True when the line was expected (and is now used up).
bool TakeExpected(const char* text)
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    // The first unused entry that occurs anywhere in the text is taken, in the order of
    // announcement. With "missing" and "missing shader" announced, the line "missing shader X"
    // uses up "missing", and a later "missing texture" is then unexpected.
    for (int i = 0; i < gExpectedCount; ++i)
        if (!gExpectedSeen[i] && std::strstr(text, gExpected[i]) != nullptr)
        {
            gExpectedSeen[i] = true;
            return true;
        }
    return false;
}

// True from the host's launch in Launch until Finish has terminated the player. Calls that need a
// live engine test it first.
bool gEngineRunning = false;

// Gives -1 outside the engine's running time, when the script-side frame count must not be asked
// for.
int32_t CurrentFrame()
{
    return gEngineRunning ? LudraEngine::Time::get_frameCount() : -1;
}

// The frame count is the main thread's; other threads' lines carry -1.
int32_t LogFrame()
{
    return Thread::CurrentThreadIsMainThread() ? CurrentFrame() : -1;
}

// Each frame's draws and sounds become lines of that frame as it ends.
class HarnessController final : public LudraAppController
{
public:
    void repaint() override
    {
        // The frame count moves on as a frame starts: after the repaint it is
        // the frame that ran.
        LudraAppController::repaint();
        CollectFrameLogs(CurrentFrame());
    }
};

// The options' device over the host's facts; its screen is the player's.
void SwitchDeferredPathsOn()
{
    // Prepare registers this for the end of the engine's graphics start-up, so both flags are set
    // on the capabilities the engine has just worked out.
    gGraphicsCaps.hasPrePassRenderLoop = true;
    gGraphicsCaps.hasDeferredShading = true;
}

void UseDevice(const ScreenHarnessOptions& options, HeadlessPlayerSetup& setup)
{
    const DeviceProfile& given = options.device;
    // Starts from the present profile, so whatever the test leaves empty keeps the host's value.
    DeviceProfile device = GetDeviceProfile();
    // Pairs of pointers let one loop treat the four strings alike: a given string that is not
    // empty replaces the device's.
    for (const auto& [from, to] : {std::pair{&given.model, &device.model}, std::pair{&given.name, &device.name},
                                   std::pair{&given.systemName, &device.systemName},
                                   std::pair{&given.systemVersion, &device.systemVersion}})
        if (!from->empty())
            *to = *from;
    // A negative idiom stands for "not given", since 0 is a value a test may ask for.
    if (given.idiom >= 0)
        device.idiom = given.idiom;
    // The size counts only when both sides are given: 1024 by 0 leaves the player's setup as it
    // is. A given size without a scale gets scale 1.
    if (given.screenWidth > 0 && given.screenHeight > 0)
    {
        setup.width = int(given.screenWidth);
        setup.height = int(given.screenHeight);
        setup.scale = given.scale > 0 ? given.scale : 1.0f;
    }
    // Taken from the setup whether or not it was changed above, so the device profile and the
    // player's screen agree.
    device.screenWidth = float(setup.width);
    device.screenHeight = float(setup.height);
    device.scale = setup.scale;
    if (given.cpuCount > 0)
        device.cpuCount = given.cpuCount;
    // Comes after the given CPU count and so wins over it. The count is one more than the workers:
    // 0 workers report 1 CPU, 3 report 4.
    if (options.jobWorkers >= 0)
        device.cpuCount = options.jobWorkers + 1;
    SetDeviceProfile(&device);
    // The version flags follow the profile only when the test named a version; otherwise they stay
    // as they were.
    if (!given.systemVersion.empty())
        SetSystemVersionFlags(given.systemVersion.c_str());
}

// The keyboard service takes plain functions without a context argument, so the host whose clock
// stamps the openings is kept here.
HeadlessHost* gKeyboardHost = nullptr;

// Has the signature of the service's show function, so it can stand in for it when no keyboard is
// to appear. Null texts are logged as empty, because printf's %s must not be given null.
void LogKeyboardOpen(uint32_t type, int autocorrection, int multiline, int secure, int alert, const char* text,
                     const char* placeholder)
{
    Events().Add("keyboard open text=%s type=%u autocorrection=%d multiline=%d secure=%d alert=%d placeholder=%s "
                 "time=%.6g",
                 text != nullptr ? text : "", type, autocorrection, multiline, secure, alert,
                 placeholder != nullptr ? placeholder : "", gKeyboardHost != nullptr ? gKeyboardHost->Now() : 0.0);
}

// The shell's keyboard, each opening logged first.
void ShowKeyboard(uint32_t type, int autocorrection, int multiline, int secure, int alert, const char* text,
                  const char* placeholder)
{
    LogKeyboardOpen(type, autocorrection, multiline, secure, alert, text, placeholder);
    LudraKeyboard_Show(type, autocorrection, multiline, secure, alert, text, placeholder);
}

// The shell's keyboard, or one that never comes up: its openings are logged
// and nothing shows, so it never becomes active or edits.
void InstallLoggedKeyboard(HeadlessHost& host, bool onScreen)
{
    gKeyboardHost = &host;
    // Begins with the shell's whole service and replaces only show, so the other keyboard calls
    // still reach the shell.
    KeyboardService service = LudraKeyboardService();
    service.show = onScreen ? &ShowKeyboard : &LogKeyboardOpen;
    SetKeyboardService(service);
}

// Clock callback for the audio output. Its argument has to be the HeadlessHost that Launch hands
// over with it.
double HostSeconds(void* host)
{
    return static_cast<HeadlessHost*>(host)->Now();
}

// Error and warning lines of the engine join the log; an error nobody
// expected is a failure naming it.
void (*gLogListener)(const char* text, int32_t mode) = nullptr;

void ObserveLogEntry(const char* condition, const char*, int32_t mode, int32_t)
{
    // The listener comes before the filter below, so it also hears plain log lines that are
    // neither errors nor warnings.
    if (gLogListener != nullptr)
        gLogListener(condition, mode);
    const LogType type = ModeToLogType(mode);
    const bool error = type == LogType_Error || type == LogType_Assert || type == LogType_Exception;
    if (!error && type != LogType_Warning)
        return;
    // The frame count is the main thread's; other threads' lines carry -1.
    const int32_t frame = LogFrame();
    // An expected error is logged as well: announcing it only keeps it from becoming a failure.
    Events().AddAt(frame, "%s %s", error ? "error" : "warning", condition);
    // The left side is tested first, so a warning whose text happens to match does not use up an
    // announced error.
    if (error && !TakeExpected(condition))
    {
        char text[kLineRoom];
        // The prefix takes 25 characters, so with 200 of the message and the terminator the line
        // needs 226 of the 240 bytes.
        std::snprintf(text, sizeof text, "unexpected engine error: %.200s", condition);
        AddFailure(text);
    }
}

// Whether a description's first line that says something is not a "file"
// or "bundle" line: its lines up to the first of those are the first scene.
bool DescribesFirstScene(const std::string& text)
{
    std::istringstream lines(text);
    std::string line, keyword;
    while (std::getline(lines, line))
    {
        // Blank lines and lines starting with '#' do not decide. "# props" followed by "bundle
        // toys" gives false, "object 1 GameObject" gives true, and a text with nothing but
        // comments gives false.
        std::istringstream words(line);
        if (!(words >> keyword) || keyword[0] == '#')
            continue;
        return keyword != "file" && keyword != "bundle";
    }
    return false;
}

// The whole description the writer reads, and where each Build's lines start.
struct DescribedData
{
    // Built by AppendPart alone, so it is either empty or ends in a line break, which the line
    // numbers below depend on.
    std::string text;
    std::vector<int> firstLines;  // per Build, the line its first line becomes
    std::vector<int> lineCounts;
};

// Counts an unfinished last line too: "a\nb" and "a\nb\n" both have 2 lines, and an empty text has
// 0. This agrees with AppendPart, which adds the missing line break.
int CountLines(const std::string& text)
{
    return int(std::count(text.begin(), text.end(), '\n')) + (text.empty() || text.back() == '\n' ? 0 : 1);
}

// Ends a part with a line break, so the next one starts on its own line and the counted lines stay
// right.
void AppendPart(DescribedData& described, const std::string& part)
{
    described.text += part;
    if (!part.empty() && part.back() != '\n')
        described.text += '\n';
}

// A set line under the first object of the class in settings.
void SetInSettings(std::string& settings, const char* className, const std::string& line)
{
    // The space before the name and the line break after it match a whole class name at the end of
    // an object line. The settings must contain such an object, as the position found is used
    // directly.
    const std::string object = std::string(" ") + className + "\n";
    // Goes in right under the object's line, ahead of earlier additions, so of two calls for one
    // class the later line comes first.
    settings.insert(settings.find(object) + object.size(), line + "\n");
}

// The built-in font's material with the text shader, as the game's data
// gives it (the font's own lines name the material when it is there).
constexpr const char* kFontMaterial = "object 10100 Material\nset name Font Material\nref shader 10101\n"
                                      "ref texture 10103\nobject 10101 Shader\nset sample Text\n";

// Puts the writer's input together in a fixed order: mainData with the settings and mapped
// shaders, the Builds, sharedassets0, then the built-in resources. The settings text is changed in
// memory first, since its lines have to be complete before mainData is appended.
DescribedData DescribeData(const std::vector<std::string>& content, bool bigEndian, bool gles2,
                           const std::string& contentVersion, bool textShader,
                           const std::vector<const char*>& mappedShaders, bool deferredPaths, bool blitCopy,
                           bool guiSkin,
                           const std::string& networkSettings, const std::string& qualitySettings,
                           const std::string& sharedAssets)
{
    DescribedData described;
    // Byte order is stated per file, so the line is repeated in both files whose headers are
    // written here.
    const std::string byteOrder = bigEndian ? "byteorder big\n" : "";
    // The settings managers take identifiers far above any a test would use.
    std::string settings = playerdata::PlayerSettingsObjects(1000000001, {"Assets/Main.level"});
    if (gles2)
        SetInSettings(settings, "PlayerSettings", "set targetGraphics 2");
    if (!contentVersion.empty())
        SetInSettings(settings, "BuildSettings", "set m_Version " + contentVersion);
    // The text may span several set lines. One line break at its end is dropped because
    // SetInSettings adds its own.
    if (!qualitySettings.empty())
        SetInSettings(settings, "QualitySettings",
                      qualitySettings.back() == '\n' ? qualitySettings.substr(0, qualitySettings.size() - 1)
                                                     : qualitySettings);
    if (!networkSettings.empty())
        SetInSettings(settings, "NetworkManager",
                      networkSettings.back() == '\n' ? networkSettings.substr(0, networkSettings.size() - 1)
                                                     : networkSettings);
    // The text shader and its clipped variant, as the game's data has them
    // (the writer's samples).
    std::string text;
    if (textShader)
    {
        // Added in reverse: the next line goes in above this one, so the mapper lists 1000000089
        // before 1000000090.
        SetInSettings(settings, "ScriptMapper", "ref shader 1000000090");
        SetInSettings(settings, "ScriptMapper", "ref shader 1000000089");
        text = "object 1000000090 Shader\nset sample Text\nobject 1000000089 Shader\nset sample Text 1\n";
    }
    for (size_t i = 0; i < mappedShaders.size(); ++i)
    {
        // Identifiers count up from 1000000091, above those used for the harness's other shaders:
        // two mapped shaders get 1000000091 and 1000000092.
        const std::string id = std::to_string(1000000091 + i);
        SetInSettings(settings, "ScriptMapper", "ref shader " + id);
        text += "object " + id + " Shader\nset sample " + mappedShaders[i] + "\n";
    }
    if (deferredPaths)
    {
        // The paths draw into a texture that the blit copy puts on the screen.
        SetInSettings(settings, "GraphicsSettings", "ref legacyDeferredShader 1000000085");
        SetInSettings(settings, "GraphicsSettings", "ref deferredShader 1000000086");
        SetInSettings(settings, "ScriptMapper", "ref shader 1000000088");
        text += "object 1000000085 Shader\nset builtin Internal-PrePassLighting.shader\n"
                "object 1000000086 Shader\nset builtin Internal-DeferredShading.shader\n"
                "object 1000000088 Shader\nset builtin Internal-CombineDepthNormals.shader\n";
    }
    // A single condition for both options, so shader 1000000087 is defined once even when a test
    // asks for both.
    if (deferredPaths || blitCopy)
    {
        SetInSettings(settings, "ScriptMapper", "ref shader 1000000087");
        text += "object 1000000087 Shader\nset builtin Internal-BlitCopy.shader\n";
    }
    std::string font = playerdata::BuiltinFontData();
    if (textShader)
    {
        const std::string texture = "ref texture 10103\n";
        // Links the font to its material right after its texture line. kFontMaterial uses the same
        // texture 10103, and the font's text must contain that line for the position to be valid.
        font.insert(font.find(texture) + texture.size(), "ref material 10100\n");
        font += kFontMaterial;
    }
    // No "file" line follows this part, so a first scene that comes next continues mainData. That
    // is why Build keeps the first scene at the front of the content.
    AppendPart(described, "file mainData\n" + byteOrder + "external sharedassets0.assets\n" + settings +
                              "object 1000000019 RenderSettings\n" + text);
    for (const std::string& part : content)
    {
        described.firstLines.push_back(CountLines(described.text) + 1);
        described.lineCounts.push_back(CountLines(part));
        AppendPart(described, part);
    }
    // Identifiers 1 and 2 are taken in this file, also when the test adds nothing to it, so its
    // shared assets need other numbers.
    AppendPart(described, "file sharedassets0.assets\n" + byteOrder + "object 1 GameObject\nref component 2\nobject 2 Transform\n" + sharedAssets);
    AppendPart(described, playerdata::BuiltinResourcesData() + font +
                              (guiSkin ? playerdata::BuiltinSkinData() : std::string()));
    return described;
}

// "line N:" of the whole description as "content K, line M:" of its Build.
std::string NumberedWithinBuild(const std::string& error, const DescribedData& described)
{
    // An error that names no line is passed on unchanged.
    const size_t at = error.find("line ");
    if (at == std::string::npos)
        return error;
    // Skips the five characters of "line "; atoi stops at the colon after the number.
    const int line = std::atoi(error.c_str() + at + 5);
    for (size_t k = 0; k < described.firstLines.size(); ++k)
    {
        const int first = described.firstLines[k];
        if (line >= first && line < first + described.lineCounts[k])
        {
            const size_t colon = error.find(':', at);
            return "content " + std::to_string(k + 1) + ", line " + std::to_string(line - first + 1) +
                   error.substr(colon);
        }
    }
    // The line belongs to a part the harness wrote itself, so it keeps its number in the whole
    // description.
    return error.substr(at);
}

// Runs the project's asset writer over the description; its error line
// (without the program's and the file's names) when it refused it.
bool RunAssetWriter(const std::string& description, const std::string& root, const std::string& data,
                    std::string& error)
{
    const std::string input = root + "/content.txt";
    const std::string output = root + "/assetwriter.log";
    {
        // The block ends the stream's life, so the text is flushed and the file closed before the
        // asset writer opens it.
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out << description;
        if (!out)
        {
            error = "cannot write " + input;
            return false;
        }
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order matters: standard output is sent to the log first, then standard error is made a
    // copy of it. The other way round, errors would go to the test's own output.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const char* program = LUDRA_ASSETWRITER;
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(input.c_str()), const_cast<char*>(data.c_str()),
                    nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // posix_spawn returns an error number when it fails. There is no child to wait for then, and
    // the test stops before waitpid.
    if (spawned != 0 || waitpid(child, &status, 0) != child)
    {
        // Appended, not concatenated: GCC's bounds warning misreads the temporary.
        error = "cannot run ";
        error += program;
        return false;
    }
    // A writer ended by a signal is treated like one that exits with an error: both go on to read
    // the log.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    std::ifstream log(output);
    std::string line;
    // Used when the log is empty. Otherwise the first line naming the input file wins, and without
    // one the last line that is not empty.
    error = "the asset writer failed";
    while (std::getline(log, line))
    {
        const std::string prefix = input + ": ";
        const size_t at = line.find(prefix);
        if (at != std::string::npos)
        {
            error = line.substr(at + prefix.size());
            break;
        }
        if (!line.empty())
            error = line;
    }
    return false;
}

// Handed to the player's setup in Prepare. The test's classes join the harness's own in the game
// assembly, and gTestClasses is read when the declaration runs, so it has to be set by then.
void DeclareClasses()
{
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] {
        Kelto::ClassOf<EventRecorder>();
        Kelto::ClassOf<CanvasQuad>();
        Kelto::ClassOf<CanvasQuads>();
        if (gTestClasses != nullptr)
            gTestClasses();
    });
}
}  // namespace



void EventRecorder::Record(const char* message, const char* arguments)
{
    // The path from the root down, built from the transform upwards.
    std::string path;
    // Parents are put in front: for Child under Parent the path is first "Child", then
    // "Parent/Child".
    for (LudraEngine::Transform* t = get_transform(); t != nullptr; t = t->get_parent())
        path = path.empty() ? t->get_name()->ToUTF8() : t->get_name()->ToUTF8() + "/" + path;
    // Null and empty arguments are left out, so the line has no trailing space that would break an
    // exact CountOf.
    if (arguments != nullptr && *arguments != '\0')
        Events().Add("%s %s %s", path.c_str(), message, arguments);
    else
        Events().Add("%s %s", path.c_str(), message);
}

ScreenHarness::ScreenHarness(HeadlessHost& host) : m_Host(host)
{
}

// The short way for tests with one description. The harness comes back even if Build or Launch
// failed; the failure shows in Finish's result.
ScreenHarness& ScreenHarness::Start(const ScreenHarnessOptions& options)
{
    ScreenHarness& harness = Prepare(options);
    if (options.content != nullptr)
        harness.Build(options.content);
    harness.Launch();
    return harness;
}

// Sets up all that has to stand before the engine starts. Only options are stored and hooks
// installed here: the data folder's content is written and the player started by Launch.
ScreenHarness& ScreenHarness::Prepare(const ScreenHarnessOptions& options)
{
    gTestClasses = options.classes;
    // Like the front's, the host and the controller outlive the engine.
    HeadlessHost& host = *new HeadlessHost();
    ScreenHarness& harness = *new ScreenHarness(host);
    harness.m_Setup = options.player;
    // Replaces any declareClasses in the given player setup; a test adds its classes through
    // options.classes.
    harness.m_Setup.declareClasses = &DeclareClasses;
    harness.m_Graphics = options.graphics;
    harness.m_ContentVersion = options.contentVersion != nullptr ? options.contentVersion : "";
    harness.m_OnScreenKeyboard = options.onScreenKeyboard;
    harness.m_TextShader = options.textShader;
    // The list holds pointers to names, so the strings have to live until Launch has described the
    // data.
    harness.m_MappedShaders = options.mappedShaders;
    harness.m_GUISkin = options.guiSkin;
    harness.m_NetworkSettings = options.networkSettings != nullptr ? options.networkSettings : "";
    harness.m_QualitySettings = options.qualitySettings != nullptr ? options.qualitySettings : "";
    harness.m_SharedAssets = options.sharedAssets != nullptr ? options.sharedAssets : "";
    harness.m_DeferredPaths = options.deferredPaths;
    harness.m_BlitCopy = options.blitCopy;
    // Before any shader loads: shaders keep their deferred passes only on a
    // device with the path.
    if (options.deferredPaths)
        GlobalCallbacks::Get().initializedEngineGraphics.Register(&SwitchDeferredPathsOn);
    harness.m_Setup.recordingDevice = options.graphics == ScreenGraphics::Recording;
    const bool mesa = options.graphics == ScreenGraphics::Gles3 || options.graphics == ScreenGraphics::Gles2;
    // Only golden checks read frames back.
    host.keepFrames = mesa;
    // Called for every kind of graphics, so the request is also turned off explicitly when the
    // test does not want Metal.
    LudraRequestMetalSubstitute(options.graphics == ScreenGraphics::Metal);
    if (mesa)
    {
        // Mesa's software renderer, named rather than probed for; its version
        // override is read once, at the process's first context.
        setenv("GALLIUM_DRIVER", "llvmpipe", 0);
        setenv("MESA_SHADER_CACHE_DISABLE", "1", 0);
        if (options.graphics == ScreenGraphics::Gles2)
            setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);
    }
    // Installed before the engine starts, so errors during its start-up are logged and counted
    // too.
    SetLogEntryObserver(&ObserveLogEntry);
    SetScreenLogFrameSource(&LogFrame);
    UseDevice(options, harness.m_Setup);
    GetScriptingRand().SetSeed(options.randomSeed);
    harness.m_Root = MakeHeadlessPlayerRoot();
    // The harness is still returned. Launch refuses to run without a folder, and Finish reports
    // this failure.
    if (harness.m_Root.empty())
        harness.Fail("the test's data folder could not be made");
    if (options.playerPrefsFile != nullptr)
        SetPlayerPrefsPath(options.playerPrefsFile);
    return harness;
}

// Only stores the text. Mistakes in it come to light in Launch, when the asset writer reads all
// the content together.
bool ScreenHarness::Build(const char* description)
{
    if (m_Launched)
    {
        Fail("Build after Launch: the data folder is written when the player starts");
        return false;
    }
    const std::string text = description != nullptr ? description : "";
    if (DescribesFirstScene(text))
    {
        if (m_HasFirstScene)
        {
            Fail("two Builds describe the first scene: lines before a \"file\" or \"bundle\" line belong to one");
            return false;
        }
        m_HasFirstScene = true;
        // Goes to the front whatever the order of the calls, because DescribeData places the
        // content right behind mainData's lines. A bundle ahead of it would take the scene's
        // objects into the bundle.
        m_Content.insert(m_Content.begin(), text);
    }
    else
        m_Content.push_back(text);
    return true;
}

bool ScreenHarness::Launch()
{
    // A repeated Launch returns false without a new failure; a missing folder was already reported
    // by Prepare.
    if (m_Launched || m_Root.empty())
        return false;
    // Set before the data is written, so after a refused description neither Build nor Launch can
    // be tried again.
    m_Launched = true;
    if (!WriteData())
        return false;
    InstallHeadlessPlayer(m_Host, m_Setup, m_Root);
    // Has to follow the player's installation and come before the launch, so that openings during
    // start-up are logged too.
    InstallLoggedKeyboard(m_Host, m_OnScreenKeyboard);
    // The sound kit mixes inside its update, on the host's clock, and logs
    // what plays: the same run gives the same sound log.
    AudioManager::SetOutputOverride(FMOD_OUTPUTTYPE_RECORDING_NRT, &HostSeconds, &m_Host);
    // Starts before the host's launch, so what is drawn and played during start-up is in the logs.
    StartFrameLogs();
    LudraAppController& controller = *new HarnessController();
    m_Host.Launch(controller);
    // Null when there is no Metal device, and then no commands are recorded.
    if (mtl::Ref<mtl::Device> substitute = LudraGetMetalDeviceObject())
        substitute->SetCommitObserver([this](const mtl::CommandBuffer& buffer) {
            // Commits are kept with the frame count at that moment, so MetalCommands can pick one
            // frame's. Those made before the engine counts as running carry -1. The observer keeps
            // a pointer to this harness, which is not deleted.
            m_MetalCommands.emplace_back(Frame(), buffer.Log());
        });
    // From here on the frame count can be read; lines logged earlier carry -1.
    gEngineRunning = true;
    SetScriptStoredFields(&GenerateStoredScriptFields);
    m_Host.BecomeActive();
    m_Host.RunTurn();
    // The start-up runs the first frame outside a repaint.
    CollectFrameLogs(Frame());
    return true;
}

// A scene built in code when no Build was given one, else the descriptions
// around the player's settings and the built-in resources, through the asset
// writer.
bool ScreenHarness::WriteData()
{
    const std::string data = m_Root + "/app/Data";
    // Any Build, even one with an empty text, makes the content non-empty and so chooses the asset
    // writer over the scripted scene.
    if (m_Content.empty() && m_Setup.scene != nullptr)
    {
        if (WriteScriptedData(data, m_Setup.scene, m_Setup.bigEndian))
            return true;
        Fail("the data folder could not be written");
        return false;
    }
    DescribedData described = DescribeData(m_Content, m_Setup.bigEndian, m_Graphics == ScreenGraphics::Gles2, m_ContentVersion,
                                             m_TextShader, m_MappedShaders, m_DeferredPaths, m_BlitCopy, m_GUISkin,
                                             m_NetworkSettings, m_QualitySettings, m_SharedAssets);
    std::string error;
    if (RunAssetWriter(described.text, m_Root, data, error))
        return true;
    Fail(("the content was refused: " + NumberedWithinBuild(error, described)).c_str());
    return false;
}

// Clones an asset of a bundle in the running player. The bundle and prefab are loaded on first use
// and kept, so further calls only clone. On failure the result is null and a failure is recorded.
LudraEngine::GameObject* ScreenHarness::Instantiate(const char* bundle, const char* asset)
{
    if (!gEngineRunning)
    {
        Fail("Instantiate before the player runs");
        return nullptr;
    }
    const std::string url = "file://" + m_Root + "/app/Data/Raw/" + bundle + LudraLiterals::kBundleFileSuffix;
    std::string problem;
    LudraEngine::GameObject* made = nullptr;
    try
    {
        // A first use creates a null entry. A failed load leaves it null, so the next call for
        // this bundle tries again.
        LudraEngine::AssetBundle*& loaded = LoadedBundles()[bundle];
        if (loaded == nullptr)
        {
            Kelto::Ref<LudraEngine::WWW> www = Kelto::New<LudraEngine::WWW>(System::String::FromUTF8(url));
            // The download's file is read on another thread: its reports come
            // as the main loop pumps them, here without running a frame.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!www->get_isDone() && std::chrono::steady_clock::now() < until)
            {
                UpdateWWWConnections();
                UpdateAllLudraWebStreams();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // The error is asked for first, so a failed download is reported with its own text and
            // not as an unfinished one.
            if (System::String* failure = www->get_error())
                problem = failure->ToUTF8();
            else if (!www->get_isDone())
                problem = "the download did not finish";
            else
                loaded = www->get_assetBundle();
        }
        LudraEngine::Object*& prefab = LoadedPrefabs()[std::string(bundle) + '\n' + asset];
        if (!LudraEngine::Object::op_Implicit(prefab))
            prefab = loaded == nullptr ? nullptr
                                       : loaded->LoadAsset(System::String::FromUTF8(asset),
                                                           LudraEngine::TypeOfClass<LudraEngine::GameObject>());
        // Set only when the bundle is there, so that a download's error text is not overwritten.
        if (loaded != nullptr && prefab == nullptr)
            problem = "the bundle has no game object asset of that name";
        if (prefab != nullptr)
            made = Kelto::Cast<LudraEngine::GameObject>(LudraEngine::Object::Instantiate(prefab));
    }
    catch (const Kelto::ScriptThrow& raised)
    {
        // A script exception becomes a failure naming its class, and the test goes on instead of
        // ending here.
        problem = std::string(raised.Get()->GetKeltoClass()->name.c_str()) + " was raised";
    }
    if (made == nullptr)
        Fail(("Instantiate(\"" + std::string(bundle) + "\", \"" + asset + "\") failed: " +
              (problem.empty() ? std::string("nothing was made") : problem) + " (" + url + ")")
                 .c_str());
    return made;
}

// Writes further data into the running player's folder within this process, without the separate
// writer program. Nothing is put around the description, so the line numbers in an error are
// already its own.
bool ScreenHarness::WriteInPlayer(const char* description)
{
    if (!gEngineRunning)
    {
        Fail("WriteInPlayer before the player runs");
        return false;
    }
    // A static's initializer runs once, so repeated calls register the setters a single time.
    static const bool registered = (playerdata::RegisterAllDescriptionSetters(), true);
    (void)registered;
    std::istringstream input(description != nullptr ? description : "");
    DataDescriptionResult result;
    if (WriteDataFolderFromDescription(input, m_Root + "/app/Data", result))
        return true;
    Fail(("the content was refused: " + result.error).c_str());
    return false;
}

// Checks the frame last presented on the main screen, so the caller decides by RunFrames or
// RunUntil which frame that is.
bool ScreenHarness::MatchesGolden(const char* name)
{
    const HeadlessHost::Frame* frame = m_Host.GetFrame(UIScreen::MainScreen());
    const bool mesa = m_Graphics == ScreenGraphics::Gles3 || m_Graphics == ScreenGraphics::Gles2;
    // The host keeps frames only for the two Mesa kinds, so with other graphics there is nothing
    // to compare.
    if (!mesa || frame == nullptr || frame->rgba.empty())
    {
        Fail(!mesa ? "golden frames need Mesa graphics (gles3 or gles2)" : "no frame was presented");
        return false;
    }
    const char* update = std::getenv("LUDRA_UPDATE_GOLDEN");
    // Appended, not concatenated: GCC's bounds warning misreads the temporaries.
    std::string driver = MesaVersionOf(gGraphicsCaps.versionString.c_str());
    driver += ", ";
    driver += gGraphicsCaps.rendererString.c_str();
    driver += m_Graphics == ScreenGraphics::Gles2 ? ", OpenGL ES 2" : ", OpenGL ES 3";
    std::string golden = LUDRA_SOURCE_ROOT;
    golden += "/Tests/golden";
    const GoldenCheck check = CheckGoldenFrame(FrameFromRGBA(frame->rgba.data(), frame->width, frame->height), name,
                                               golden, FailureFolder(), driver,
                                               update != nullptr && std::string(update) == "1");
    // A message that comes with a match is only printed and does not fail the test.
    if (!check.matched)
        Fail(check.message.c_str());
    else if (!check.message.empty())
        std::fprintf(stderr, "%s\n", check.message.c_str());
    return check.matched;
}

std::string ScreenHarness::FailureFolder()
{
    // The overloads that take an error code do not throw. If the folder cannot be made, its path
    // is returned all the same.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error) / "test-failures";
    std::filesystem::create_directories(folder, error);
    return folder.string();
}

// An unreadable file gives an empty list, just like an empty one. MatchesGoldenText reports both
// as a golden it cannot read.
std::vector<std::string> ScreenHarness::GoldenText(const char* name)
{
    std::vector<std::string> lines;
    std::ifstream in(std::string(LUDRA_SOURCE_ROOT) + "/Tests/golden/" + name);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool ScreenHarness::MatchesGoldenText(const std::vector<std::string>& lines, const char* name)
{
    const std::string path = std::string(LUDRA_SOURCE_ROOT) + "/Tests/golden/" + name;
    const char* update = std::getenv("LUDRA_UPDATE_GOLDEN");
    // In update mode the lines become the new golden, and the result only says whether they could
    // be written.
    if (update != nullptr && std::string(update) == "1")
    {
        std::ofstream out(path);
        for (const std::string& line : lines)
            out << line << '\n';
        if (!out)
            Fail(("the golden " + path + " could not be written").c_str());
        return bool(out);
    }
    const std::vector<std::string> golden = GoldenText(name);
    if (golden.empty())
    {
        Fail(("the golden " + path + " cannot be read").c_str());
        return false;
    }
    if (lines == golden)
        return true;
    std::ostringstream shown;
    shown << lines.size() << " lines differ from the golden " << name << " (" << golden.size() << " lines):\n";
    for (size_t i = 0; i < lines.size() || i < golden.size(); ++i)
    {
        const std::string got = i < lines.size() ? lines[i] : "<none>";
        const std::string want = i < golden.size() ? golden[i] : "<none>";
        if (got != want)
            shown << "  line " << i + 1 << ": " << got << "\n    golden: " << want << "\n";
    }
    // Stored like other failures, with the first 239 characters kept, so the count of lines and
    // the earliest differences are what is printed.
    Fail(shown.str().c_str());
    return false;
}

// Joins the logs of all command buffers committed in that frame, in the order of their commits.
// Without the Metal substitute the list is empty.
std::vector<std::string> ScreenHarness::MetalCommands(int32_t frame) const
{
    std::vector<std::string> lines;
    for (const auto& [at, log] : m_MetalCommands)
        if (at == frame)
            lines.insert(lines.end(), log.begin(), log.end());
    return lines;
}

int32_t ScreenHarness::Frame() const
{
    return CurrentFrame();
}

std::vector<ScreenHarness::Body2D> ScreenHarness::Bodies2D() const
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(ClassID_Rigidbody2D, &objects);
    std::vector<Body2D> bodies;
    for (Object* object : objects)
    {
        const auto& body = *static_cast<Rigidbody2D*>(object);
        // Name and position come from the game object, so a body without one is passed over.
        if (body.GetGameObjectPtr() == nullptr)
            continue;
        const Vector3f p = body.GetGameObject().QueryComponentTransform()->GetPosition();
        bodies.push_back({body.GetGameObject().GetName(), p.x, p.y, body.IsSleeping()});
    }
    return bodies;
}

// The player's frames need not fall on every refresh of the display (its
// target frame rate may be below the host's 60 a second): refreshes until
// the frame count moves, at most a second's worth.
bool ScreenHarness::StepFrame()
{
    // Outside the engine's running time this returns false without recording a failure, and loops
    // built on it simply end.
    if (!gEngineRunning)
        return false;
    const int32_t before = Frame();
    // At a target of 30 frames a second about two refreshes are needed for a frame; 60 refreshes
    // are one second of the host's clock.
    for (int i = 0; i < 60; ++i)
    {
        m_Host.Refresh(1);
        if (Frame() != before)
            return true;
    }
    Fail("a second of refreshes ran no frame");
    return false;
}

void ScreenHarness::RunFrames(int count)
{
    // Stops at the first step that runs no frame, so a stalled player is reported once and not
    // count times.
    for (int i = 0; i < count && StepFrame(); ++i)
    {
    }
}

namespace
{
// Downloads, their web streams' decoding on its thread, and the loading
// thread's operations.
bool BackgroundLoadsUnderWay()
{
    PreloadManager* loading = GetPreloadManagerPtr();
    return GetRunningWWWConnectionCount() > 0 || GetUnfinishedLudraWebStreamCount() > 0 ||
           (loading != nullptr && loading->IsLoadingOrQueued());
}
}  // namespace

// The predicate is tested before each frame, so a condition that already holds returns without
// running one.
bool ScreenHarness::RunUntil(const std::function<bool()>& predicate, const char* description, int maxFrames)
{
    // Frames run on the virtual clock as fast as they can while loads run in
    // real time, as slowly as a loaded machine lets them: a frame that finds
    // one under way gives it a moment and is not counted against maxFrames,
    // up to kLoadingFramesEach uncounted frames for each counted one (so a
    // load that never ends still runs out of frames).
    constexpr long kLoadingFramesEach = 50;
    long loadingFrames = 0;
    for (int i = 0; i < maxFrames;)
    {
        if (predicate())
            return true;
        // With maxFrames 30, up to 1500 frames may pass uncounted while loads are under way; after
        // that each frame counts again.
        if (BackgroundLoadsUnderWay() && loadingFrames < kLoadingFramesEach * maxFrames)
        {
            ++loadingFrames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        else
            ++i;
        if (!StepFrame())
            break;
    }
    // The loop tests before it steps, so the last frame's result has not been looked at yet.
    if (gEngineRunning && predicate())
        return true;
    char text[kLineRoom];
    std::snprintf(text, sizeof text, "after %d frames, still not: %.200s", maxFrames, description);
    Fail(text);
    return false;
}

// Logs under the next frame, the first one that can see the input. False means the engine is not
// running, and the callers then send no touch.
bool ScreenHarness::Input(const char* what, int64_t pointer, float x, float y)
{
    if (!gEngineRunning)
        return false;
    Events().AddAt(Frame() + 1, "input %s %lld %.6g %.6g", what, static_cast<long long>(pointer), double(x), double(y));
    return true;
}

void ScreenHarness::Press(int64_t pointer, float x, float y)
{
    // Stamped with the host's virtual clock, so the time between touches depends on the frames run
    // and not on the machine's speed.
    if (Input("press", pointer, x, y))
        TouchTracker::Get().PointerDown(pointer, x, y, m_Host.Now());
}

void ScreenHarness::Move(int64_t pointer, float x, float y)
{
    if (Input("move", pointer, x, y))
        TouchTracker::Get().PointerMoved(pointer, x, y, m_Host.Now());
}

void ScreenHarness::Release(int64_t pointer, float x, float y)
{
    if (Input("release", pointer, x, y))
        TouchTracker::Get().PointerUp(pointer, x, y, m_Host.Now());
}

void ScreenHarness::Tap(float x, float y)
{
    // A fresh pointer for each gesture keeps its touches apart from those of earlier taps, drags
    // and holds.
    const int64_t pointer = m_NextTapPointer++;
    Press(pointer, x, y);
    // A frame between press and release lets the player see the touch down before it goes up.
    RunFrames(1);
    Release(pointer, x, y);
    RunFrames(1);
}

void ScreenHarness::Drag(float fromX, float fromY, float toX, float toY, int frames)
{
    const int64_t pointer = m_NextTapPointer++;
    Press(pointer, fromX, fromY);
    RunFrames(1);
    for (int i = 1; i <= frames; ++i)
    {
        // Ends exactly on the target: from 0 to 100 in 4 frames the moves are at 25, 50, 75 and
        // 100. With 0 frames the loop is skipped, and the release alone is at the target.
        const float t = float(i) / float(frames);
        Move(pointer, fromX + (toX - fromX) * t, fromY + (toY - fromY) * t);
        RunFrames(1);
    }
    Release(pointer, toX, toY);
    RunFrames(1);
}

void ScreenHarness::Hold(float x, float y, float seconds)
{
    const int64_t pointer = m_NextTapPointer++;
    Press(pointer, x, y);
    const double until = m_Host.Now() + seconds;
    // Holds for at least one frame, even for 0 seconds. The engine test is needed because without
    // a running engine the clock would not move and the loop would not end.
    do
        RunFrames(1);
    while (gEngineRunning && m_Host.Now() < until);
    Release(pointer, x, y);
    RunFrames(1);
}

std::vector<ScreenHarness::DeviceNotification> ScreenHarness::ScheduledNotifications() const
{
    std::vector<DeviceNotification> shown;
    // Optional fields that are not set come out as an empty text or a fire date of 0.
    for (const UILocalNotification& scheduled : UIApplication::Shared().scheduledLocalNotifications)
        shown.push_back({scheduled.alertBody.value_or(""), scheduled.fireDate.value_or(0), scheduled.repeatInterval,
                         scheduled.repeatCalendar, scheduled.applicationIconBadgeNumber, scheduled.soundName.value_or("")});
    return shown;
}

int ScreenHarness::BadgeNumber() const
{
    return UIApplication::Shared().applicationIconBadgeNumber;
}

void ScreenHarness::SetBadgeNumber(int number)
{
    UIApplication::Shared().applicationIconBadgeNumber = number;
}

bool ScreenHarness::KeyboardDone()
{
    return EndKeyboardEntry(true);
}

bool ScreenHarness::KeyboardCancel()
{
    return EndKeyboardEntry(false);
}

bool ScreenHarness::EndKeyboardEntry(bool done)
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    // With no keyboard being edited nothing is logged and no failure is recorded; the caller
    // learns it from the result.
    if (keyboard == nullptr || !keyboard->isInputViewStillEditing())
        return false;
    // Logged before the delegate is told, so the line stands ahead of whatever the end of the
    // entry causes.
    Events().AddAt(Frame() + 1, "input keyboard %s", done ? "done" : "cancel");
    if (done)
        keyboard->textInputDone();
    else
        keyboard->textInputCancel();
    return true;
}

// Sends one change of state: a key stays down until a second call with down false. A missing
// handler is recorded as a failure.
void ScreenHarness::Key(const char* name, bool down)
{
    Events().AddAt(Frame() + 1, "input key %s %s", name, down ? "down" : "up");
    const HostInputHandler& input = GetHostInputHandler();
    if (input.key == nullptr)
        Fail("the shell installed no key handler");
    else
        input.key(name, down);
}

void ScreenHarness::Type(const char* utf8)
{
    Events().AddAt(Frame() + 1, "input text %s", utf8);
    const HostInputHandler& input = GetHostInputHandler();
    if (input.text == nullptr)
        Fail("the shell installed no text handler");
    else
        input.text(utf8);
}

// Announces an error before it happens: the first error line containing this part uses it up. An
// announcement still unused at Finish counts as a failure.
void ScreenHarness::ExpectError(const char* part)
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    if (gExpectedCount < kExpected)
    {
        std::snprintf(gExpected[gExpectedCount], kLineRoom, "%s", part);
        gExpectedSeen[gExpectedCount++] = false;
    }
}

void ScreenHarness::Fail(const char* text)
{
    AddFailure(text);
}

// Records the failure with the given place and returns, so later checks still run; Finish turns it
// into the exit code.
void ScreenHarness::Check(bool condition, const char* what, std::source_location where)
{
    if (condition)
        return;
    char text[kLineRoom];
    std::snprintf(text, sizeof text, "%.100s:%u: check failed: %.120s", where.file_name(), unsigned(where.line()), what);
    Fail(text);
}

int ScreenHarness::CoroutinesOf(LudraEngine::KeltoBehaviour* behaviour)
{
    if (behaviour == nullptr)
        return 0;
    // A behaviour whose native pointer is null, or whose native object is of another class, gives
    // null here and so 0 coroutines.
    auto* native = dynamic_cast<::KeltoBehaviour*>(static_cast<Object*>(behaviour->m_CachedPtr));
    return native == nullptr ? 0 : native->GetCoroutineCount();
}

int ScreenHarness::Failures() const
{
    std::lock_guard<std::mutex> lock(gLogMutex);
    return gFailureCount;
}

// Writes a 16-bit mono WAV file of a sine tone into the player's root folder and returns its path,
// or an empty string when it cannot be written.
std::string ScreenHarness::WriteTone(const char* name, float seconds)
{
    constexpr uint32_t kRate = 44100;
    // Half a second gives 22050 samples, which is 44100 bytes of sound after the 44 bytes of
    // header.
    const uint32_t frames = uint32_t(seconds * kRate);
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + size_t(frames) * 2);
    // Copies exactly four characters, which is why the tag "fmt " needs its space.
    const auto put = [&](const char* text) { bytes.insert(bytes.end(), text, text + 4); };
    const auto put32 = [&](uint32_t v) {
        // Writes the low byte first whatever the machine's own byte order, as WAV requires.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    };
    const auto put16 = [&](uint16_t v) {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
    };
    put("RIFF");
    // Counts what follows this field: the 44 header bytes less the first 8, and the samples. For
    // half a second that is 36 + 44100 = 44136.
    put32(36 + frames * 2);
    put("WAVE");
    put("fmt ");
    // The length of the format fields that follow, up to the "data" tag.
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kRate);
    // Bytes per second: 44100 samples of 2 bytes are 88200. The next two fields are the bytes per
    // sample and the bits per sample.
    put32(kRate * 2);
    put16(2);
    put16(16);
    put("data");
    put32(frames * 2);
    // One period of 100 samples, repeated: 441 Hz, computed once.
    constexpr uint32_t kPeriod = kRate / 441;
    int16_t period[kPeriod];
    for (uint32_t i = 0; i < kPeriod; ++i)
        period[i] = int16_t(std::lround(12000.0 * std::sin(2.0 * M_PI * double(i) / kPeriod)));
    for (uint32_t i = 0; i < frames; ++i)
        put16(uint16_t(period[i % kPeriod]));
    const std::string path = m_Root + "/" + name + ".wav";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
    {
        Fail(("cannot write " + path).c_str());
        return {};
    }
    return path;
}

void ScreenHarness::SetLogListener(void (*listener)(const char* text, int32_t mode))
{
    gLogListener = listener;
}

void ScreenHarness::SetLogging(bool on)
{
    SetFrameLogsActive(on);
}

bool ScreenHarness::WriteLogs(const std::string& folder) const
{
    // Stops at the first log that cannot be written, so the ones after it are not attempted.
    return Events().WriteTo(folder + "/events.log") && DrawCalls().WriteTo(folder + "/draws.log") &&
           Sounds().WriteTo(folder + "/sounds.log") && Tweens().WriteTo(folder + "/tweens.log");
}

// Shuts the player down, adds the failures that only show at the end, prints them all and returns
// 0 or 1 for the process's exit status.
int ScreenHarness::Finish()
{
    if (!m_Finished && gEngineRunning)
    {
        // The script objects held here are let go while the engine that owns them still runs.
        LoadedPrefabs().clear();
        LoadedBundles().clear();
        // Takes in what was drawn or played since the last collection, before the logs stop.
        CollectFrameLogs(Frame());
        StopFrameLogs();
        m_Host.Terminate();
        // Cleared after the shutdown, so lines that the shutdown itself logs on the main thread
        // still carry a frame number.
        gEngineRunning = false;
    }
    m_Finished = true;
    // Removed only after Terminate, so an unexpected error during shutdown is still counted.
    SetLogEntryObserver(nullptr);
    for (int i = 0; i < gExpectedCount; ++i)
        if (!gExpectedSeen[i])
        {
            char text[kLineRoom];
            std::snprintf(text, sizeof text, "an expected engine error never came: %.200s", gExpected[i]);
            AddFailure(text);
        }
    // A log with dropped lines is incomplete, and a test that counts lines in it could pass or
    // fail wrongly, so this is a failure in itself.
    for (const ScreenLog* log : {&Events(), &DrawCalls(), &Sounds(), &Tweens()})
        if (log->Dropped() != 0)
            AddFailure("a log ran out of room (Clear it between parts of a long run)");
    const int failures = Failures();
    // The count may be above the number of stored texts, hence both limits.
    for (int i = 0; i < failures && i < kFailures; ++i)
        std::fprintf(stderr, "%s\n", gFailures[i]);
    if (failures != 0)
    {
        std::fprintf(stderr, "event log:\n");
        Events().Print();
    }
    // Flushes all open output streams, so the report is out before the caller ends the process.
    std::fflush(nullptr);
    return failures == 0 ? 0 : 1;
}
