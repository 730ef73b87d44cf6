// The real shell, engine and script runtime in a test: the headless host on
// its virtual clock, the player's own start-up over a data folder the test
// describes, input through the shell's touch tracker and input handler, and
// logs of what the scene heard, drew and played, frame by frame (ScreenLog.h).
//
// The engine starts once per process, so each scenario runs in a child of
// its own (a death test): the scenario's function returns Finish(), which is
// 0 when nothing failed, and the failures and the log go to stderr.
#pragma once

#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Tests/ScreenHarness/HeadlessPlayerData.h"
#include "Tests/ScreenHarness/ScreenLog.h"

class HeadlessHost;
namespace LudraEngine
{
class GameObject;
}

// A behaviour that logs each message it receives as "<path> <message>", its
// path the names of its transform and the parents above it ("Root/Panel/OK").
// Screen tests derive their own behaviours from it and log with Record.
class EventRecorder : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    // It and the tests' behaviours derived from it are of the game's
    // assembly (a class outside every namespace names its own).
    static constexpr const char* kKeltoAssembly = ::Kelto::kGameAssembly;
public:
    KELTO_METHOD_DECL(void, Awake, ()) { Record("Awake"); }
    KELTO_METHOD_DECL(void, OnDestroy, ()) { Record("OnDestroy"); }
    KELTO_METHOD_DECL(void, OnApplicationPause, (bool paused)) { Record("OnApplicationPause", paused ? "true" : "false"); }
    KELTO_METHOD_DECL(void, OnApplicationFocus, (bool focused)) { Record("OnApplicationFocus", focused ? "true" : "false"); }
    KELTO_METHOD_DECL(void, OnLevelWasLoaded, (int32_t level)) { Record("OnLevelWasLoaded", std::to_string(level).c_str()); }
    KELTO_METHOD_DECL(void, OnBecameVisible, ()) { Record("OnBecameVisible"); }
    KELTO_METHOD_DECL(void, OnBecameInvisible, ()) { Record("OnBecameInvisible"); }
    KELTO_METHOD_DECL(void, OnTransformParentChanged, ()) { Record("OnTransformParentChanged"); }
    KELTO_METHOD_DECL(void, OnEnable, ()) { Record("OnEnable"); }
    KELTO_METHOD_DECL(void, Start, ()) { Record("Start"); }
    KELTO_METHOD_DECL(void, OnDisable, ()) { Record("OnDisable"); }
    KELTO_METHOD_DECL(void, OnMouseDown, ()) { Record("OnMouseDown"); }
    KELTO_METHOD_DECL(void, OnMouseDrag, ()) { Record("OnMouseDrag"); }
    KELTO_METHOD_DECL(void, OnMouseUp, ()) { Record("OnMouseUp"); }
    KELTO_METHOD_DECL(void, OnMouseUpAsButton, ()) { Record("OnMouseUpAsButton"); }
    KELTO_METHOD_DECL(void, OnMouseEnter, ()) { Record("OnMouseEnter"); }
    KELTO_METHOD_DECL(void, OnMouseOver, ()) { Record("OnMouseOver"); }
    KELTO_METHOD_DECL(void, OnMouseExit, ()) { Record("OnMouseExit"); }

protected:
    // Logs "<path> <message>[ <arguments>]" in the current frame.
    void Record(const char* message, const char* arguments = nullptr);
};

// What draws: the recording device (calls logged, no pixels), OpenGL ES 3
// or 2 on Mesa's software renderer, whose frames golden checks read, or the
// Metal device on our substitute (what its encoders are told is logged,
// nothing is rasterised: MetalCommands).
enum class ScreenGraphics
{
    Recording,
    Gles3,
    Gles2,
    Metal,
};

struct ScreenHarnessOptions
{
    // The screen, the byte order, and (when no content is given) a scene
    // built in code.
    HeadlessPlayerSetup player;
    // Called inside the game assembly's declaration, beside the harness's
    // own classes: the test's script classes (Kelto::ClassOf<T>()).
    void (*classes)() = nullptr;
    // A description for Build, when not null.
    const char* content = nullptr;
    ScreenGraphics graphics = ScreenGraphics::Recording;
    // The device the player believes it runs on, over the host's facts:
    // what is given of its model, name, system and idiom, its screen in
    // points and scale (a zero width keeps player's screen), its processors.
    DeviceProfile device;
    // Job workers beside the main thread (the device's processors less
    // one); -1 leaves the device's.
    int jobWorkers = -1;
    // The seed of the scripts' random generator (which would start from the
    // calendar).
    uint32_t randomSeed = 1;
    // The content's build version (BuildSettings' m_Version), which some
    // behaviour follows (focus messages come after 2.6.1f3); empty keeps the
    // engine's default.
    const char* contentVersion = nullptr;
    // False: the device shows no on-screen keyboard (a hardware keyboard is
    // attached): each TouchScreenKeyboard.Open is logged, the keyboard never
    // comes up, and Type and Key reach the engine's typed text and keys.
    bool onScreenKeyboard = true;
    // The player preferences' file, when not null: a later scenario given
    // the same file starts a player that reads what this one's quit stored
    // (a restart of the player); null keeps the data folder's own.
    const char* playerPrefsFile = nullptr;
    // True: the script mapper also names the text shader and its clipped
    // variant, as the game's data does, so that labels draw (off, a label
    // makes no draw call), in a clipped panel too.
    bool textShader = false;
    // The asset writer's sample shaders (by sample name) the script mapper
    // also names, under the names their texts declare: the camera layers'
    // shaders ("Halo", "Flare") that the engine finds by name.
    std::vector<const char*> mappedShaders;
    // True: the device's light pre-pass and deferred shading loops are
    // switched on at graphics start (the OpenGL ES devices have neither),
    // and the graphics settings name the built-in lighting shaders of both.
    bool deferredPaths = false;
    // True: the script mapper also names the built-in blit copy
    // ("Hidden/BlitCopy"), which a lower rendering resolution is drawn to
    // the screen with (the deferred paths name it too).
    bool blitCopy = false;
    // True: the built-in resources also hold the GUI's built-in skin and its
    // textures (GUIUtility.GetDefaultSkin finds it).
    bool guiSkin = false;
    // Lines under mainData's NetworkManager (its "set" and "ref" lines, in
    // the writer's language; a "ref" may name the first scene's objects, or
    // with "1:" the shared assets'), when not null.
    const char* networkSettings = nullptr;
    // Lines under mainData's QualitySettings ("set antiAliasing 0"), when
    // not null; the default levels draw the current one's, 2 samples.
    const char* qualitySettings = nullptr;
    // Objects of sharedassets0.assets, mainData's first external file (any
    // local identifier but 1, the harness's own), when not null: assets,
    // such as prefabs, that the first scene's and the settings' "ref <field>
    // 1:<id>" lines name.
    const char* sharedAssets = nullptr;
};

class ScreenHarness
{
public:
    // Prepare, Build of options.content when given, and Launch.
    static ScreenHarness& Start(const ScreenHarnessOptions& options);

    // A harness over a new data folder, the player not started yet. The
    // harness, like the host and the controller it owns, outlives the engine
    // and is never freed.
    static ScreenHarness& Prepare(const ScreenHarnessOptions& options);
    // Content for the data folder, in the asset writer's description
    // language (tools/assetwriter/AssetWriter/DataDescription.h): lines
    // before the first "file" or "bundle" line describe the first scene,
    // which joins mainData beside the player's settings (one Build may do
    // that); "bundle" files land in the streaming assets, where Instantiate
    // finds them. The built-in resources and the settings come with the
    // folder. Every Build is written at Launch, by the asset writer, as one
    // description: a refused line fails the test with the writer's error,
    // numbered within its own Build ("content 2, line 4: expected ..."), and
    // the player does not start. False (and a failure) after Launch.
    bool Build(const char* description);
    // Writes the data folder and starts the player (launched, active, its
    // first turn run); false, with the reason as a failure, when it did not.
    bool Launch();

    // The prefab (or other game object asset) `asset` ("Assets/UI/Panel.prefab")
    // of the bundle `bundle` of the streaming assets, loaded through a
    // download of its file as scripts load it and instantiated; null, and a
    // failure, when it cannot be. The bundle stays loaded, and the asset, so
    // that later calls clone it as the game's asset storage clones a prefab
    // it keeps. No frame runs.
    LudraEngine::GameObject* Instantiate(const char* bundle, const char* asset);
    // Writes a description of bundles into the folder Instantiate reads,
    // with this process's asset writer, once the player runs: the writer
    // then knows the test's script classes, so a bundle may be written
    // without type trees, each behaviour checked against its class's
    // stored fields (Launch installs that check for any writer call of the
    // test). A refused description is a failure with the writer's error.
    bool WriteInPlayer(const char* description);

    // The main screen's last presented frame against the golden image
    // Tests/golden/<name>.png (Mesa graphics only): true within the
    // tolerance (GoldenFrames.h); otherwise a failure naming the difference,
    // with the frame and a difference image written into FailureFolder().
    // With LUDRA_UPDATE_GOLDEN=1 in the environment it writes the frame as
    // the new golden, with the driver that drew it beside it, instead.
    bool MatchesGolden(const char* name);
    // Metal graphics only: the lines of every command buffer the substitute
    // was given to commit in that frame (the time manager's count), in order;
    // empty for other graphics.
    std::vector<std::string> MetalCommands(int32_t frame) const;
    // Lines of text (a command log) against the golden file
    // Tests/golden/<name>: true when they are the same; otherwise a failure
    // naming each line that differs. With LUDRA_UPDATE_GOLDEN=1 in the
    // environment it writes the lines as the new golden instead.
    bool MatchesGoldenText(const std::vector<std::string>& lines, const char* name);
    // The lines of Tests/golden/<name>; empty when it cannot be read.
    static std::vector<std::string> GoldenText(const char* name);
    // The test's own folder (the data folder's parent), in the run's
    // temporary folder, which goes when the tests end.
    const std::string& OutputFolder() const { return m_Root; }
    // Where a failure keeps what it writes for a look (a golden check's frame
    // and difference image, a log unlike its golden): "test-failures" in the
    // working directory (ctest's: the build folder), made when asked for.
    static std::string FailureFolder();
    // A WAV file of a 441 Hz tone (16-bit mono, 44.1 kHz) in OutputFolder(),
    // for an AudioClip's "set resource"; its path, empty when not written.
    std::string WriteTone(const char* name, float seconds);

    // The time manager's frame count: the frame the last step ran.
    int32_t Frame() const;
    // The scene's 2D rigid bodies as the physics module holds them, for
    // tests of game code that cannot see the engine's objects.
    struct Body2D
    {
        std::string name;  // the game object's
        float x, y;  // the transform's position
        bool sleeping;
    };
    std::vector<Body2D> Bodies2D() const;
    HeadlessHost& Host() { return m_Host; }

    // Runs the player's next `count` frames.
    void RunFrames(int count);
    // Steps one frame at a time until the predicate holds, true then; after
    // maxFrames frames without it, a failure naming the description. A
    // frame that finds a load under way (a download, its decoding, the
    // loading thread's work) first gives it a millisecond of real time and
    // is not counted, up to 50 such frames for each of maxFrames: a loaded
    // machine makes loads slower, not the test fail.
    bool RunUntil(const std::function<bool()>& predicate, const char* description, int maxFrames);

    // Pointer input in points, through the shell's touch tracker, delivered
    // in the next frame (logged as "input ..." in that frame).
    void Press(int64_t pointer, float x, float y);
    void Move(int64_t pointer, float x, float y);
    void Release(int64_t pointer, float x, float y);
    // A press, one frame, a release, one frame, on a pointer of its own.
    void Tap(float x, float y);
    // On a pointer of its own: a press at `from`, then `frames` moves along
    // the straight line, a frame each, the last at `to`, then the release
    // there and one frame.
    void Drag(float fromX, float fromY, float toX, float toY, int frames);
    // A press held for `seconds` of the host's clock (whole frames), then
    // the release and one frame, on a pointer of its own.
    void Hold(float x, float y, float seconds);
    // The on-screen keyboard's toolbar: its Done and Cancel buttons end the
    // entry while the keyboard edits (Type and Key then go into its input
    // view, as the shell routes them); false when it is not editing. Each
    // TouchScreenKeyboard.Open is logged with its arguments and the host's
    // clock: "keyboard open text=... type=... autocorrection=... multiline=...
    // secure=... alert=... placeholder=... time=...".
    bool KeyboardDone();
    bool KeyboardCancel();
    // Keys by the engine's key name and typed text, through the host's input handler.
    void Key(const char* name, bool down);
    void Type(const char* utf8);

    // The device's local notifications as the application keeps them: each
    // scheduled one, in the order scheduled, and the number the
    // application's icon shows (set by hand as a delivered notification
    // would leave it).
    struct DeviceNotification
    {
        std::string alert;
        double fireDate = 0;  // seconds since 2001-01-01 00:00:00 UTC
        unsigned repeatInterval = 0;  // calendar-unit bits
        std::string repeatCalendar;
        int badge = 0;
        std::string sound;
    };
    std::vector<DeviceNotification> ScheduledNotifications() const;
    int BadgeNumber() const;
    void SetBadgeNumber(int number);

    // An engine error line containing `part` is expected (once) and logged
    // without failing; any other error line fails the test.
    void ExpectError(const char* part);
    void Fail(const char* text);
    void Check(bool condition, const char* what, std::source_location where = std::source_location::current());
    int Failures() const;

    // The coroutines a script behaviour has running (0 for a destroyed one):
    // how a test sees that a screen keeps a single timer however often it
    // redraws.
    static int CoroutinesOf(LudraEngine::KeltoBehaviour* behaviour);

    // Every log entry's text and mode also goes to the listener (null: none),
    // informational lines included, before the harness's own checks.
    static void SetLogListener(void (*listener)(const char* text, int32_t mode));

    // The draw-call, sound and tween logs on (the default) or off; off, a
    // frame costs what the bare player's does (the sound kit still records).
    void SetLogging(bool on);

    // Each log into "<folder>/<events|draws|sounds|tweens>.log"; false when a
    // file cannot be written.
    bool WriteLogs(const std::string& folder) const;

    // Shuts the player down, then prints the failures and, when any, the
    // event log; the exit status for the scenario's child.
    int Finish();

private:
    explicit ScreenHarness(HeadlessHost& host);
    bool StepFrame();
    bool WriteData();
    bool Input(const char* what, int64_t pointer, float x, float y);
    bool EndKeyboardEntry(bool done);

    HeadlessHost& m_Host;
    HeadlessPlayerSetup m_Setup;
    ScreenGraphics m_Graphics = ScreenGraphics::Recording;
    std::string m_ContentVersion;
    bool m_TextShader = false;
    std::vector<const char*> m_MappedShaders;
    bool m_GUISkin = false;
    std::string m_NetworkSettings;
    std::string m_QualitySettings;
    std::string m_SharedAssets;
    bool m_DeferredPaths = false;
    bool m_BlitCopy = false;
    bool m_OnScreenKeyboard = true;
    std::string m_Root;
    // The Build descriptions, the first scene's (if any) first.
    std::vector<std::string> m_Content;
    bool m_HasFirstScene = false;
    bool m_Launched = false;
    int64_t m_NextTapPointer = 1000;
    bool m_Finished = false;
    // Each committed command buffer's lines, with the frame it came in.
    std::vector<std::pair<int32_t, std::vector<std::string>>> m_MetalCommands;
};
