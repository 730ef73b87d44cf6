// The harness's draw-call, sound and event logs over one scene: a camera,
// a lit quad, a sprite a behaviour moves, a widget that is tapped and plays
// a one-shot, a source whose volume a behaviour steps down.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <string>

#include "LudraEngine/Audio.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/TweenReport.h"
#include "LudraEngine/Vector3.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace logstest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Moves its object right by a fixed step each frame, and reports the move
// as a tween would.
class Mover : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(float, step);
    KELTO_MEMBER(int32_t, moves);
    KELTO_METHOD_DECL(void, Update, ())
    {
        // Moved before the position is read, so the first report from -3 already says -2.98.
        get_transform()->Translate(LudraEngine::Vector3(step, 0, 0));
        const float x = get_transform()->get_position().x;
        // Counted before the report: the first move gives factor 0.01 and the third 0.03, the line
        // RunDraws looks for.
        ++moves;
        LudraEngine::ReportTween({"Spark", "position.x", float(moves) / 100.0f, &x, 1});
    }
};

// A widget that plays its clip once at half volume when pressed.
class Shooter : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    KELTO_MEMBER(LudraEngine::AudioClip*, clip);
    KELTO_METHOD_DECL(void, OnMouseDown, ())
    {
        // CheckSounds takes this line's frame as the frame of the press and expects the one-shot's
        // start and first level line in the same one.
        Record("OnMouseDown");
        GetComponent<LudraEngine::AudioSource>()->PlayOneShot(clip, 0.5f);
    }
};

// After `wait` frames, steps its source's volume down from 1 by 1/18 a
// frame, 18 times.
class Fader : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(int32_t, wait);
    KELTO_MEMBER(int32_t, steps);
    KELTO_METHOD_DECL(void, Update, ())
    {
        // A waiting frame returns without a step, so with the scene's wait of 10 the first step
        // falls in the eleventh update.
        if (wait > 0)
        {
            --wait;
            return;
        }
        // Step 18 gives exactly 0; from then on the volume is left alone.
        if (steps >= 18)
            return;
        ++steps;
        // Worked out from the step count instead of taken off the last volume, so rounding does
        // not add up: step 1 gives 17/18 (0.944444), step 9 gives 0.5 and step 17 gives 1/18
        // (0.0555556).
        GetComponent<LudraEngine::AudioSource>()->set_volume(1.0f - float(steps) / 18.0f);
    }
};
}  // namespace logstest

// The scene text names its behaviours by these two strings, as in "Tests Mover", so a change here
// needs the same change in Scene.
KELTO_DEFINE_NAMED(logstest::Mover, "Tests", "Mover")
KELTO_DEFINE_NAMED(logstest::Shooter, "Tests", "Shooter")
KELTO_DEFINE_NAMED(logstest::Fader, "Tests", "Fader")

namespace
{
// Builds the scene description, with the two tone resources put in where the clips name theirs.
// Objects refer to each other by number, so a renumbered object needs its references changed too.
// The button's 200 x 60 collider, scaled by 0.0025, is 0.5 x 0.15 units at the origin, straight
// ahead of the camera, which is why the tests tap the middle of the 480 x 320 screen.
std::string Scene(const std::string& click, const std::string& theme)
{
    return "# the camera\n"
           "object 1 GameObject\nset name Eye\nset active 1\nref component 2\nref component 3\n"
           "object 2 Transform\nset position 0 0 -10\nobject 3 Camera\n"
           "# the quad, lit\n"
           "object 10 GameObject\nset name Quad\nset active 1\nref component 11\nref component 12\nref component 13\n"
           "object 11 Transform\nset position 2 0 0\n"
           "object 12 MeshFilter\nref mesh 14\nobject 13 MeshRenderer\nref material 15\n"
           "object 14 Mesh\nset name QuadMesh\nset vertices -1 -1 0 1 -1 0 1 1 0 -1 1 0\n"
           "set normals 0 0 -1 0 0 -1 0 0 -1 0 0 -1\nset triangles 0 1 2 0 2 3\n"
           "object 15 Material\nset name Sample Lit\nset color _Color 0.9 0.6 0.3 1\nref shader 16\n"
           "object 16 Shader\nset sample Lit\n"
           "object 17 GameObject\nset active 1\nref component 18\nref component 19\n"
           "object 18 Transform\nset rotation 0 0.5 0 0.8660254\nobject 19 Light\nset type 1\n"
           "# the sprite, moving\n"
           "object 20 GameObject\nset name Spark\nset active 1\nref component 21\nref component 22\nref component 23\n"
           "object 21 Transform\nset position -3 1 0\n"
           "object 22 SpriteRenderer\nref sprite 24\nref material 26\n"
           "behaviour 23 Vask.dll Tests Mover\nfield step float 0.02\nfield moves int 0\n"
           "object 24 Sprite\nset name SparkSprite\nset rect 0 0 32 32\nset pixelsToUnits 32\n"
           "set vertices -0.5 -0.5 0 0.5 -0.5 0 0.5 0.5 0 -0.5 0.5 0\nset indices 0 1 2 0 2 3\nref texture 25\n"
           "object 25 Texture2D\nset builtin Soft.psd\n"
           "object 26 Material\nset name SparkMaterial\nref shader 27\nobject 27 Shader\nset builtin Sprites-Default.shader\n"
           "# the widget, with a one-shot\n"
           "object 30 GameObject\nset name Button\nset active 1\nref component 31\nref component 32\n"
           "ref component 33\nref component 34\n"
           "object 31 Transform\nset scale 0.0025 0.0025 1\n"
           "object 32 BoxCollider\nset size 200 60 0\n"
           "object 33 AudioSource\nset spatialBlend 0\n"
           "behaviour 34 Vask.dll Tests Shooter\nfield clip ref 35 AudioClip\n"
           "object 35 AudioClip\nset name Click\nset resource " +
           click +
           "\n"
           "# the music, fading\n"
           "object 40 GameObject\nset name Music\nset active 1\nref component 41\nref component 42\nref component 43\n"
           "object 41 Transform\n"
           "object 42 AudioSource\nset spatialBlend 0\nset loop 1\nset playOnAwake 1\nref clip 44\n"
           "behaviour 43 Vask.dll Tests Fader\nfield wait int 10\nfield steps int 0\n"
           "object 44 AudioClip\nset name Theme\nset resource " +
           theme + "\n";
}

ScreenHarness& StartScene(ScreenHarnessOptions options)
{
    // Replaces any class callback the caller gave. It is set before Prepare takes the options, as
    // the scene built below uses all three behaviours.
    options.classes = [] {
        Kelto::ClassOf<logstest::Mover>();
        Kelto::ClassOf<logstest::Shooter>();
        Kelto::ClassOf<logstest::Fader>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    // The tones are written through the harness, so this comes after Prepare. The temporary scene
    // string lives until Build returns, and so does the pointer into it.
    harness.Build(Scene(harness.WriteTone("click", 0.5f), harness.WriteTone("theme", 20.0f)).c_str());
    harness.Launch();
    return harness;
}

// The channel a start line of the clip names, or -1.
int ChannelOf(const char* clip)
{
    // The spaces on both sides make the whole name match: "Click" does not find a clip called
    // "Click2".
    const std::string wanted = std::string(" clip=") + clip + " ";
    for (int i = 0; i < Sounds().Count(); ++i)
    {
        const std::string text = Sounds().Text(i);
        // The number starts right after "start channel=" and atoi stops at the space behind it, so
        // "start channel=3 clip=Click ..." gives 3. The first start of the clip wins.
        if (text.starts_with("start ") && text.find(wanted) != std::string::npos)
            return std::atoi(text.c_str() + std::strlen("start channel="));
    }
    return -1;
}

// The checks apart, so that their texts are gone before the player shuts
// down (they live in the engine's memory).
void CheckSounds(ScreenHarness& harness)
{
    // A missing line gives -1 here, and the checks below then fail on their own tests for an index
    // of 0 or more.
    const int click = ChannelOf("Click");
    const int press = Events().Find("Button OnMouseDown");
    harness.Check(click >= 0 && press >= 0, "the tap plays the one-shot");
    const std::string start = "start channel=" + std::to_string(click) + " clip=Click group=";
    const int started = Sounds().FindStarting(start.c_str());
    harness.Check(started >= 0 && Sounds().Frame(started) == Events().Frame(press),
                  "the one-shot starts in the frame of the press");
    // Find compares the whole line, so a level with any other volume or pitch is not taken. The
    // 0.5 is the scale Shooter passes to PlayOneShot.
    const std::string level = "channel=" + std::to_string(click) + " volume=0.5 pitch=1";
    const int first = Sounds().Find(level.c_str());
    harness.Check(first >= 0 && Sounds().Frame(first) == Events().Frame(press), "at half volume, from that frame");

    // The theme's volume, stepped down once a frame: each step is logged in
    // its frame, one value a frame, 17/18 down to 0. (The start-up's first
    // frames share the frame they end on, so the count starts after them.)
    const std::string theme = "channel=" + std::to_string(ChannelOf("Theme")) + " volume=";
    // Collects the theme's volumes in order, each with a space before it and runs of the same
    // value folded into one, so the whole fade can be compared as a single string.
    std::string values;
    int32_t lastFrame = -1;
    bool oneAFrame = true;
    // With no start line the index is -1, the loop is skipped and the empty list fails the
    // comparison below.
    for (int i = Sounds().FindStarting("start "); i >= 0 && i < Sounds().Count(); ++i)
    {
        const std::string text = Sounds().Text(i);
        if (!text.starts_with(theme))
            continue;
        // One repeated frame makes this false for good; the frames of neighbouring theme lines are
        // compared, whatever other channels log between them.
        oneAFrame = oneAFrame && Sounds().Frame(i) != lastFrame;
        lastFrame = Sounds().Frame(i);
        // Cuts the text from the end of the prefix to the next space: "channel=0 volume=0.944444
        // pitch=1" gives "0.944444".
        const std::string value = text.substr(theme.size(), text.find(' ', theme.size()) - theme.size());
        // Compares with the whole last value, the part after the last space. The frames Fader
        // waits at full volume thus add a single "1".
        if (values.empty() || values.substr(values.rfind(' ') + 1) != value)
            values += " " + value;
    }
    harness.Check(oneAFrame, "one theme line a frame");
    // The starting 1 and then the 18 steps, printed with six significant digits.
    harness.Check(values ==
                      " 1 0.944444 0.888889 0.833333 0.777778 0.722222 0.666667 0.611111 0.555556 0.5 0.444444 0.388889 "
                      "0.333333 0.277778 0.222222 0.166667 0.111111 0.0555556 0",
                  "18 volumes, stepped");
}

int RunSounds()
{
    ScreenHarness& harness = StartScene({});
    // Fader needs 10 updates of waiting and 18 of stepping, 28 in all, so these frames see the
    // fade through to 0.
    harness.RunFrames(30);
    harness.Tap(240, 160);
    harness.RunFrames(5);
    CheckSounds(harness);
    const int status = harness.Finish();
    // Printed after the shutdown, which the log's mapped memory outlives.
    if (status != 0)
        Sounds().Print();
    return status;
}

TEST(ScreenLogs, AOneShotIsLoggedWithItsClipAndVolumeInItsFrameAndAStepwiseFadeOneValueAFrame)
{
    // In this style the child starts the test program anew instead of going on from a fork, so the
    // player begins in a process without the state or threads of earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunSounds()), ::testing::ExitedWithCode(0), "");
}

int RunDraws()
{
    ScreenHarness& harness = StartScene({});
    harness.RunFrames(4);
    // Read after the frames have run, so the loop below looks at the draws of the last one alone.
    const int32_t frame = harness.Frame();
    // An index left at -1 makes Text return "", so a draw that is missing fails its comparison
    // instead of reading outside the log.
    int quad = -1, spark = -1, count = 0;
    for (int i = 0; i < DrawCalls().Count(); ++i)
    {
        if (DrawCalls().Frame(i) != frame)
            continue;
        ++count;
        const std::string text = DrawCalls().Text(i);
        // The ":0 " with its space ends the renderer list, so a draw that names further renderers
        // after the quad is not taken for it.
        quad = text.find("renderers=Quad:0 ") != std::string::npos ? i : quad;
        spark = text.find("renderers=Spark:0 ") != std::string::npos ? i : spark;
    }
    harness.Check(count == 2, "two draws a frame");
    harness.Check(std::string(DrawCalls().Text(quad)) ==
                      "camera=Eye pass=0 shader=Ludra/Sample Lit material=Sample Lit queue=2000 renderers=Quad:0 "
                      "vertices=4 indices=6 textures=LudraBlackCube,LudraBlackCube scissor=off viewport=0 0 480 320",
                  "the quad's draw, named");
    harness.Check(std::string(DrawCalls().Text(spark)) ==
                      "camera=Eye pass=0 shader=Sprites/Default material=SparkMaterial queue=3000 renderers=Spark:0 "
                      "vertices=4 indices=6 textures=Soft scissor=off viewport=0 0 480 320",
                  "the sprite's, after it, with its texture");
    // Lines stand in the order they were added, so a lower index means drawn earlier: queue 2000
    // before queue 3000.
    harness.Check(quad < spark, "the opaque queue first");
    // The mover's report, in the frame it moved: from -3 by 0.02 a frame.
    const int tween = Tweens().Find("Spark position.x factor=0.03 value=-2.94");
    // The first move falls in the frame of the button's Start, so the third comes two frames
    // later.
    harness.Check(tween >= 0 && Tweens().Frame(tween) == Events().Frame(Events().Find("Button Start")) + 2,
                  "the tween report of the third move, in its frame");
    const int status = harness.Finish();
    if (status != 0)
        DrawCalls().Print();
    return status;
}

TEST(ScreenLogs, EachDrawCallIsLoggedWithItsCameraPassShaderMaterialQueueRenderersCountsAndTextures)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunDraws()), ::testing::ExitedWithCode(0), "");
}
// 300 frames of the scene, tapped every 50, its logs written into folder.
int RunThreeHundredFrames(const std::string& folder, int workers)
{
    ScreenHarnessOptions options;
    options.jobWorkers = workers;
    ScreenHarness& harness = StartScene(options);
    // Goes by the player's frame and not by passes: the tap branch runs no frame itself and relies
    // on Tap to move the counter on, else the loop would stay at the same frame.
    while (harness.Frame() < 300)
    {
        // Taps are due at frames 10, 60, 110 and so on up to 260.
        if (harness.Frame() % 50 == 10)
            harness.Tap(240, 160);
        else
            harness.RunFrames(1);
    }
    const int status = harness.Finish();
    // Written after Finish, so that lines from the shutdown are included, and also when the run
    // failed. A folder that cannot be written gives 3 whatever the status was.
    return harness.WriteLogs(folder) ? status : 3;
}

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened reads as empty. Four empty logs would compare equal, which is
    // why the test also looks for known lines in run 0.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(ScreenLogs, ThreeHundredFramesGiveTheSameLogsByteForByteRunAfterRunOnNoWorkersAndOnFour)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The death tests' children run this body again in processes of their
    // own: they find the parent's folder in the environment.
    const char* given = std::getenv("LUDRA_SCREEN_LOGS_ROOT");
    // The process number keeps test programs running at the same time apart. A child has another
    // number, so it must take the folder from the environment and not build the name again.
    const std::string root =
        given != nullptr ? given : ::testing::TempDir() + "/screen-logs-" + std::to_string(getpid());
    // Set before the first child starts, since a child inherits the environment as it is at that
    // moment.
    setenv("LUDRA_SCREEN_LOGS_ROOT", root.c_str(), 1);
    // Run 0 is the one the others are compared with: run 1 shows that a plain repeat agrees, runs
    // 2 and 3 that four workers change nothing.
    const int workers[] = {0, 0, 4, 4};
    for (int i = 0; i < 4; ++i)
    {
        const std::string folder = root + "/" + std::to_string(i);
        std::filesystem::create_directories(folder);
        EXPECT_EXIT(std::exit(RunThreeHundredFrames(folder, workers[i])), ::testing::ExitedWithCode(0), "");
    }
    for (const char* log : {"events.log", "draws.log", "sounds.log"})
    {
        const std::string first = ReadFile(root + "/0/" + log);
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(ReadFile(root + "/" + std::to_string(i) + "/" + log), first)
                << log << " of run " << i << " (" << workers[i] << " workers)";
    }
    // What was compared is the scene at work.
    const std::string events = ReadFile(root + "/0/events.log");
    const std::string draws = ReadFile(root + "/0/draws.log");
    const std::string sounds = ReadFile(root + "/0/sounds.log");
    EXPECT_NE(events.find("Button OnMouseDown"), std::string::npos);
    // The line break before 299 ties the number to the start of a line, so "1299" would not do. A
    // sprite draw in that frame shows the run went its full length.
    EXPECT_NE(draws.find("\n299 camera=Eye pass=0 shader=Sprites/Default"), std::string::npos);
    EXPECT_NE(sounds.find("clip=Click"), std::string::npos);
    // Only the parent gets here, as each child exits inside its EXPECT_EXIT; the children's logs
    // are thus still there for the comparison.
    std::filesystem::remove_all(root);
    // Otherwise a repeat of the test in this process would take the old folder as given.
    unsetenv("LUDRA_SCREEN_LOGS_ROOT");
}
}  // namespace
