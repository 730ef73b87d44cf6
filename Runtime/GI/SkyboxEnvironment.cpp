// The skybox environment: the skybox drawn into a small render texture face
// by face and read back. Everything changed on the device is restored.
#include <cstring>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/GI/EnvironmentInput.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"

bool GenerateSkyboxEnvironment(Ludra::Material& skybox, int32_t resolution, float* output);

namespace
{
constexpr int kRTFormatARGB32 = 0;
constexpr int kRTFormatARGBHalf = 2;

// Rows of the transposed view basis of each face.
const float kFaceBases[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};
// A six-pass skybox stores its faces in another order: face 0 is drawn by pass 2, and face 4 by
// pass 0.
const int kFacePass[6] = {2, 3, 4, 5, 0, 1};

Matrix4x4f FaceView(int face)
{
    Matrix4x4f view;
    view.SetIdentity();
    // Storage is column by column, so table row 0 lands in elements 0, 4 and 8. The translation
    // stays zero, which keeps the viewpoint at the origin.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            view.m_Data[column * 4 + row] = kFaceBases[face][row][column];
    return view;
}

int BuiltinVector(const char* name)
{
    // Starting from -1 lets the caller skip the write when the name yields no index.
    int index = -1;
    IsVectorBuiltinParam(name, &index);
    return index;
}
}  // namespace

bool GenerateSkyboxEnvironment(Ludra::Material& skybox, int32_t resolution, float* output)
{
    // Without render textures nothing could be drawn: the buffer stays as it is.
    if (!IsGfxDevice() || !gGraphicsCaps.hasRenderToTexture || GetRenderBufferManagerPtr() == nullptr)
        return false;
    GfxDevice& device = GetGfxDevice();
    // Only a frame opened here may be closed here. Each later return has to repeat this check, or
    // the caller's own frame would be ended early or a new one left open.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
    {
        device.BeginFrame();
        if (!device.IsValidState())
        {
            device.EndFrame();
            return false;
        }
    }
    // Half float is preferred; the 8-bit format steps in when it is unsupported or when no such
    // buffer could be had. floatImage records which one was obtained and later picks the readback
    // format.
    const bool half = gGraphicsCaps.supportsRenderTextureFormat[kRTFormatARGBHalf];
    RenderTexture* target =
        half ? GetRenderBufferManager().GetTempBuffer(resolution, resolution, 1, kRTFormatARGBHalf, 0, 1, 1) : nullptr;
    bool floatImage = target != nullptr;
    if (target == nullptr)
        target = GetRenderBufferManager().GetTempBuffer(resolution, resolution, 1, kRTFormatARGB32, 0, 1, 1);
    if (target == nullptr)
    {
        if (beganFrame)
            device.EndFrame();
        return false;
    }
    // The old state has to be read before the first change below, since it is what the end of the
    // function puts back.
    RenderTexture* previous = RenderTexture::GetActive();
    const Matrix4x4f oldView = device.GetViewMatrix(), oldWorld = device.GetWorldMatrix(),
                     oldProjection = device.GetProjectionMatrix();
    const bool oldSRGB = device.GetSRGBWrite();
    RenderTexture::SetActive(target);
    device.SetSRGBWrite(target->GetSRGBReadWrite());
    device.SetUserBackfaceMode(true);
    Matrix4x4f projection;
    // 90 degrees at an aspect of 1 covers exactly one side of a cube, so the six views meet
    // without gap or overlap.
    projection.SetPerspective(90.0f, 1.0f, 0.1f, 10.0f);
    device.SetProjectionMatrix(projection);
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    // The indices are looked up by name on the first call only and kept for later ones.
    static const int lightPosition = BuiltinVector("_WorldSpaceLightPos0");
    static const int lightColor = BuiltinVector("_LightColor0");
    const Vector3f sun = GetEnvironmentSunDirection();
    // A w of 0 marks a direction rather than a position. The light colour is set to zero, so a
    // shader that multiplies by it adds no light of its own while still knowing where the sun
    // stands.
    if (lightPosition >= 0)
        values.SetVectorParam(lightPosition, Vector4f(sun.x, sun.y, sun.z, 0.0f));
    if (lightColor >= 0)
        values.SetVectorParam(lightColor, Vector4f(0, 0, 0, 0));

    Image image(resolution, resolution, floatImage ? kTexFormatRGBAFloat : kTexFormatRGBA32, kMemTempAlloc);
    const CalculateEnlightenEnvironmentFaceProcessor processor {output, resolution,
                                                                GetRenderSettings().GetAmbientIntensity()};
    Matrix4x4f identity;
    identity.SetIdentity();
    for (int face = 0; face < 6; ++face)
    {
        device.SetViewMatrix(FaceView(face));
        device.SetWorldMatrix(identity);
        // All six faces share one target, so the previous face has to be wiped first.
        device.Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
        // With six passes, one pass draws just the wanted face. With any other count the whole sky
        // is drawn and the view matrix decides which part lands in the target.
        if (skybox.GetPassCount() == 6)
            Skybox::RenderSingleFace(&skybox, kFacePass[face]);
        else
            Skybox::RenderAllFaces(&skybox);
        // The reference points at the pixels of image, so the readback fills the buffer that
        // processor then reads. The next face overwrites it, so processor must be finished with it
        // on return.
        ImageReference reference = image;
        if (device.ReadbackImage(reference, 0, 0, resolution, resolution, 0, 0))
            processor(image, face);
    }
    device.SetUserBackfaceMode(false);
    device.SetViewMatrix(oldView);
    device.SetWorldMatrix(oldWorld);
    device.SetProjectionMatrix(oldProjection);
    // The previous target becomes active again before the temporary one is released, so the device
    // is not left drawing into a buffer handed back to the pool.
    RenderTexture::SetActive(previous);
    device.SetSRGBWrite(oldSRGB);
    GetRenderBufferManager().ReleaseTempBuffer(target);
    if (beganFrame)
        device.EndFrame();
    return true;
}
