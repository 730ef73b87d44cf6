// The real player, headless, over a data folder a test writes: mainData with
// the player's managers and a first scene, and the shared assets, laid out
// by the asset writer from the objects' own stored forms.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Math/Vector3.h"
#include "tools/assetwriter/AssetWriter/AssetBundleWriter.h"

class HeadlessHost;

// Fills the first scene (in mainData) and the shared assets.
using SceneBuilder = void (*)(BundleFileBuilder& scene, BundleFileBuilder& shared);

struct HeadlessPlayerSetup
{
    SceneBuilder scene = nullptr;
    // Declares the test's script classes in the game assembly.
    void (*declareClasses)() = nullptr;
    // The screen in points and its scale.
    int width = 480;
    int height = 320;
    float scale = 1;
    bool bigEndian = false;
    // The recording device; otherwise the shell's own choice of OpenGL ES on
    // Mesa (EGL, surfaceless).
    bool recordingDevice = true;
};

// A game object at `position` holding a camera in its reset state; its id,
// 0 (and the reason in `error`) when the camera could not be added.
int64_t AddCamera(BundleFileBuilder& scene, const char* name, const Vector3f& position, std::string& error);

// A widget: a box collider of width x height points under the toolkit's
// 1/400 scale, centred at (x, 0, 0), carrying a behaviour of the test
// script class; its game object's id, or 0 and the reason in `error`.
int64_t AddBoxWidget(BundleFileBuilder& scene, const char* name, const char* scriptClass, float x, float width,
                     float height, std::string& error);

// Writes mainData and sharedassets0.assets into `folder`. The writing runs in
// a forked child, so that this process keeps a class registry the engine has
// not seen yet; false when the child failed (its reason on stderr).
bool WriteScriptedData(const std::string& folder, SceneBuilder scene, bool bigEndian);

// A new folder for the test's data, under the test's temporary folder
// (TEST_TMPDIR or TMPDIR, else /tmp); empty when it cannot be made.
std::string MakeTestFolder(const char* prefix);

// The shell set up as the headless front sets it up, over a new data folder:
// the host's virtual clock is the engine's clock, graphics on the recording
// device. Launching the controller on the host is the caller's.
bool PrepareHeadlessPlayer(HeadlessHost& host, const HeadlessPlayerSetup& setup);

// The same in two steps, for callers that write the data folder themselves:
// a new application folder ("<root>/app", its data in "<root>/app/Data"),
// empty when it cannot be made, then the shell set up over it (setup's scene
// is not used).
std::string MakeHeadlessPlayerRoot();
void InstallHeadlessPlayer(HeadlessHost& host, const HeadlessPlayerSetup& setup, const std::string& root);
