// A camera's layers and effects in the real player on Mesa's ES3: a lit
// ground quad with a projector's orange decal on it, a halo, a lens flare
// that fades in, a GUI texture in the corner, and an image effect on the
// camera that turns the final picture's colours over (the GUI texture, drawn
// after it, keeps its own). Frame 30 against its golden.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLayers/Flare.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace screenlayers
{
// Nothing in the scene refers to material 55, "Invert": AttachImageEffect finds it by its name.
// The camera's own GUILayer and FlareLayer draw the badge and the flare. The badge's position is a
// fraction of the view, and its inset of -32 -24 64 48 centres 64 x 48 pixels on that point. The
// light's rotation is a unit quaternion: 0.09 + 0.09 + 0.82 = 1.
const char* const kScene =
    "object 1 GameObject\nset active 1\nref component 2\nref component 3\nref component 4\nref component 5\n"
    "object 2 Transform\nset position 0 0 -10\n"
    "object 3 Camera\nset backgroundColor 0.1 0.1 0.3 1\n"
    "object 4 GUILayer\n"
    "object 5 FlareLayer\n"
    "object 10 GameObject\nset name Ground\nset active 1\nref component 11\nref component 12\nref component 13\n"
    "object 11 Transform\nset position 0 -0.5 2\nset scale 6 4 1\n"
    "object 12 MeshFilter\nref mesh 50\n"
    "object 13 MeshRenderer\nref material 51\n"
    "object 17 GameObject\nset name Glow\nset active 1\nref component 18\nref component 19\n"
    "object 18 Transform\nset position -3 2 0\n"
    "object 19 Halo\nset color 255 200 80 255\nset size 1.5\n"
    "object 20 GameObject\nset name Sun\nset active 1\nref component 21\nref component 22\n"
    "object 21 Transform\nset position 3 2.5 10\n"
    "object 22 LensFlare\nref flare 60\nset brightness 1\nset fadeSpeed 1\n"
    "object 23 GameObject\nset name Badge\nset active 1\nref component 24\nref component 25\n"
    "object 24 Transform\nset position 0.15 0.8 1\nset scale 0 0 1\n"
    "object 25 GUITexture\nset color 0.5 0.5 0.5 0.5\nset pixelInset -32 -24 64 48\nref texture 61\n"
    "object 26 GameObject\nset active 1\nref component 27\nref component 28\n"
    "object 27 Transform\nset rotation 0.3 0.3 0 0.9055\n"
    "object 28 Light\nset type 1\nset color 1 1 1 1\nset intensity 1\n"
    "object 30 GameObject\nset name Decal\nset active 1\nref component 31\nref component 32\n"
    "object 31 Transform\nset position 1.5 -0.8 -1\n"
    "object 32 Projector\nset fieldOfView 30\nset clipPlanes 0.1 10\nref material 57\n"
    "object 57 Material\nset name Decal\nset color _Color 1 0.5 0 1\nref shader 58\n"
    "object 58 Shader\nset sample Projector\n"
    // The quad's front faces the camera: the decal's pass culls back faces.
    "object 50 Mesh\nset name Quad\nset vertices -1 -1 0 1 -1 0 1 1 0 -1 1 0\n"
    "set normals 0 0 -1 0 0 -1 0 0 -1 0 0 -1\nset uv 0 0 1 0 1 1 0 1\nset triangles 0 2 1 0 3 2\n"
    "object 51 Material\nset name Ground\nset color _Color 0.3 0.8 0.4 1\nref shader 53\n"
    "object 53 Shader\nset sample Lit\n"
    "object 55 Material\nset name Invert\nref shader 56\n"
    "object 56 Shader\nset sample Invert\n"
    "object 60 Flare\nset element 0 0 0 8 1 1 1 1\nset element 1 2 0.5 4 0.6 0.8 1 1\n"
    "set element 2 1 1.4 6 1 0.5 0.5 1\nset fog 0\nref texture 62\n"
    "object 61 Texture2D\nset stripe 4 255 255 0 255 0 255 255 255\n"
    "object 62 Texture2D\nset figures 32 disc 255 255 255 255 disc 255 255 255 255 disc 255 255 255 255 "
    "disc 255 255 255 255\n";

// Returns the first object of the class with that name, or null. The cast is unchecked, so classID
// has to be the class of T or of one derived from it.
template <class T>
T* Named(int32_t classID, const char* name)
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(classID, &objects);
    for (Object* object : objects)
        if (std::string(object->GetName()) == name)
            return static_cast<T*>(object);
    return nullptr;
}

// The filter's callback is a plain function and cannot carry the material, so it is kept here.
// AttachImageEffect sets it before it adds the filter.
Ludra::Material* gInvert = nullptr;

// Called by the camera with the picture so far as the source; what it draws into the destination
// is what goes on from here. The component is not needed, as the material comes from gInvert.
void InvertPicture(Ludra::Component*, RenderTexture* source, RenderTexture* destination)
{
    ImageFilters::Blit(source, destination, gInvert, -1, true, -1);
}

// Needs the launched scene, because it searches the live objects. On false no filter was added,
// and RunScene leaves out the golden.
bool AttachImageEffect(ScreenHarness& harness)
{
    std::vector<Object*> cameras;
    Object::FindObjectsOfType(ClassID_Camera, &cameras);
    gInvert = Named<Ludra::Material>(ClassID_Material, "Invert");
    harness.Check(cameras.size() == 1 && gInvert != nullptr, "the scene's camera and the invert material");
    // Check notes a failure and carries on, so the conditions are tested again here: with no
    // camera, cameras[0] would be out of range, and without the material the callback would draw
    // with null.
    if (cameras.size() != 1 || gInvert == nullptr)
        return false;
    auto* camera = static_cast<Camera*>(cameras[0]);
    // The camera stands in as the filter's component, so the effect needs no script of its own.
    ImageFilter filter;
    filter.component = camera;
    filter.callback = &InvertPicture;
    camera->AddImageFilter(filter);
    return true;
}

int RunScene()
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    options.mappedShaders = {"Halo", "Flare"};
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kScene);
    harness.Launch();
    // Attached between Launch and the first frames run here, so the frame compared has the effect.
    if (AttachImageEffect(harness))
    {
        // The flare's brightness depends on how long it has faded in, so the picture is taken at a
        // set frame. The 60 bounds the wait should frame 30 not come.
        harness.RunUntil([&] { return harness.Frame() >= 30; }, "frame 30", 60);
        harness.MatchesGolden("image-effects-layers");
    }
    // Reached after a failed attach too, so that its failed check still decides the exit code.
    return harness.Finish();
}

}  // namespace screenlayers

TEST(ScreenHarness, ImageEffectsLayersAndProjectorDraw)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The whole scene runs in the child process; gInvert and the camera's filter end with it.
    EXPECT_EXIT(std::exit(screenlayers::RunScene()), ::testing::ExitedWithCode(0), "");
}
