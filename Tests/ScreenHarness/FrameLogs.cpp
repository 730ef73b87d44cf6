#include "Tests/ScreenHarness/FrameLogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "LudraEngine/TweenReport.h"
#include "Platform/FMOD/fmod.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/ScreenHarness/ScreenLog.h"

namespace
{
RecordingGfxDevice* RecordingDevice()
{
    return IsGfxDevice() ? dynamic_cast<RecordingGfxDevice*>(&GetGfxDevice()) : nullptr;
}

const char* NameOrDash(const char* name)
{
    return name != nullptr && *name != '\0' ? name : "-";
}

// The pass as the draw-call lines show it, noted before the pass is set.
void NotePass(const Ludra::Material& material, const Shader& shader, int pass)
{
    RecordingGfxDevice* device = RecordingDevice();
    if (device == nullptr)
        return;
    const Camera* camera = GetRenderManager().GetCurrentCameraPtr();
    char text[512];
    std::snprintf(text, sizeof text, "camera=%s pass=%d shader=%s material=%s queue=%d",
                  camera != nullptr ? NameOrDash(camera->GetGameObject().GetName()) : "-", pass,
                  NameOrDash(shader.GetName()), NameOrDash(material.GetName()), material.GetActualRenderQueue());
    device->Note("HarnessPass", text);
}

void NoteRenderer(const BaseRenderer& renderer, int)
{
    RecordingGfxDevice* device = RecordingDevice();
    const auto* component = dynamic_cast<const Renderer*>(&renderer);
    if (device == nullptr)
        return;
    char text[256];
    std::snprintf(text, sizeof text, "%s:%d",
                  component != nullptr ? NameOrDash(component->GetGameObject().GetName()) : "-",
                  component != nullptr ? int(component->GetSortingOrder()) : 0);
    device->Note("HarnessRenderer", text);
}

// The draw state the call log builds up between draws.
struct DrawState
{
    std::string pass = "camera=- pass=- shader=- material=- queue=-";
    std::string renderers;
    std::map<int, std::string> textures;  // by unit, since the pass
    std::string scissor = "off";
    std::string viewport = "-";
};

// Made at the start and freed before the player stops: the engine's memory
// manager, which serves operator new, is gone by the time statics die.
DrawState* gDraw = nullptr;

void AddDrawLine(int32_t frame, const RecordedDraw* draw)
{
    uint32_t vertices = 0, indices = 0;
    if (draw != nullptr)
        for (const DrawBuffersRange& range : draw->ranges)
        {
            vertices += range.vertexCount;
            indices += draw->indexBuffer != nullptr ? range.indexCount : 0;
        }
    std::string textures;
    for (const auto& [unit, name] : gDraw->textures)
        textures += (textures.empty() ? "" : ",") + name;
    if (draw != nullptr)
        for (TextureID texture : draw->blockTextures)
            if (texture != 0)
                textures += (textures.empty() ? "" : ",") +
                            std::string(NameOrDash(RecordingDevice()->GetTextureName(texture)));
    DrawCalls().AddAt(frame, "%s renderers=%s vertices=%u indices=%u textures=%s scissor=%s viewport=%s",
                      gDraw->pass.c_str(), gDraw->renderers.empty() ? "-" : gDraw->renderers.c_str(), vertices, indices,
                      textures.empty() ? "-" : textures.c_str(), gDraw->scissor.c_str(), gDraw->viewport.c_str());
    gDraw->renderers.clear();
}

void CollectDrawCalls(int32_t frame)
{
    RecordingGfxDevice* device = RecordingDevice();
    if (device == nullptr || gDraw == nullptr)
        return;
    const std::vector<RecordedDraw>& draws = device->GetDraws();
    size_t nextDraw = 0;
    for (const RecordedCall& call : device->GetCalls())
    {
        const std::string& name = call.name;
        if (name == "HarnessPass")
        {
            // A pass's renderers and textures are its own.
            gDraw->pass = call.detail;
            gDraw->textures.clear();
            gDraw->renderers.clear();
        }
        else if (name == "HarnessRenderer")
            gDraw->renderers += (gDraw->renderers.empty() ? "" : ",") + call.detail;
        else if (name == "SetTexture")
        {
            int shaderType = 0, unit = 0, sampler = 0;
            unsigned texture = 0;
            if (std::sscanf(call.detail.c_str(), "%d %d %d %u", &shaderType, &unit, &sampler, &texture) == 4)
                gDraw->textures[unit] = NameOrDash(device->GetTextureName(TextureID(texture)));
        }
        else if (name == "SetScissorRect")
            gDraw->scissor = call.detail;
        else if (name == "DisableScissor")
            gDraw->scissor = "off";
        else if (name == "SetViewport")
            gDraw->viewport = call.detail;
        else if (name == "DrawBuffers")
            AddDrawLine(frame, nextDraw < draws.size() ? &draws[nextDraw++] : nullptr);
    }
    device->ClearLog();
}

// --- Sounds ---

// The clips by the file their sound is read from, looked up again when a
// start names a file not seen yet.
std::map<std::string, std::string>* gClipNames = nullptr;

std::string ClipNameOf(const std::string& source)
{
    if (gClipNames == nullptr)
        gClipNames = new std::map<std::string, std::string>();
    auto it = gClipNames->find(source);
    if (it != gClipNames->end())
        return it->second;
    std::vector<Object*> clips;
    Object::FindObjectsOfType(Object::StringToClassID("AudioClip"), &clips, true);
    std::string name;
    for (Object* object : clips)
    {
        const auto* clip = static_cast<const SampleClip*>(object);
        if (source == clip->m_Resource.m_Source.c_str())
            name += (name.empty() ? "" : "|") + std::string(NameOrDash(clip->GetName()));
    }
    if (name.empty())
        name = source.empty() ? "-" : source.substr(source.find_last_of('/') + 1);
    (*gClipNames)[source] = name;
    return name;
}

// The kit's lines in the log's form: starts with the clip's name, stops, and
// each update's playing channels; the lines per mixed block are left out
// (their number follows the block size, not the frames).
void AddSoundLine(int32_t frame, const char* line)
{
    unsigned long long clock = 0, delay = 0;
    int channel = 0;
    char sound[1024] = "", group[256] = "", volume[64] = "", pitch[64] = "";
    if (std::sscanf(line, "start clock=%llu channel=%d sound='%1023[^']' group='%255[^']' delay=%llu", &clock, &channel,
                    sound, group, &delay) == 5 ||
        std::sscanf(line, "start clock=%llu channel=%d sound='' group='%255[^']' delay=%llu", &clock, &channel, group,
                    &delay) == 4)
        Sounds().AddAt(frame, "start channel=%d clip=%s group=%s clock=%llu delay=%llu", channel,
                       ClipNameOf(sound).c_str(), NameOrDash(group), clock, delay);
    else if (std::sscanf(line, "stop clock=%llu channel=%d", &clock, &channel) == 2)
        Sounds().AddAt(frame, "stop channel=%d clock=%llu", channel, clock);
    else if (std::sscanf(line, "update clock=%llu channel=%d volume=%63s pitch=%63s", &clock, &channel, volume, pitch) ==
             4)
        Sounds().AddAt(frame, "channel=%d volume=%s pitch=%s", channel, volume, pitch);
}

void CollectSounds(int32_t frame)
{
    AudioManager* audio = GetAudioManagerPtr();
    FMOD::System* system = audio != nullptr ? audio->GetFMODSystem() : nullptr;
    if (system == nullptr)
        return;
    unsigned length = 0;
    if (system->takeRecordingLog(nullptr, 0, &length) != FMOD_OK || length == 0)
        return;
    std::string text(length + 1, '\0');
    system->takeRecordingLog(text.data(), unsigned(text.size()), nullptr);
    size_t at = 0;
    while (at < text.size() && text[at] != '\0')
    {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        AddSoundLine(frame, line.c_str());
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
}

// --- Tweens ---

void LogTween(const LudraEngine::TweenStep& step)
{
    std::string value;
    char number[32];
    for (int i = 0; i < step.valueCount; ++i)
    {
        std::snprintf(number, sizeof number, "%.6g", double(step.values[i]));
        value += (i == 0 ? "" : " ") + std::string(number);
    }
    Tweens().Add("%s %s factor=%.6g value=%s", step.target != nullptr ? step.target : "-",
                 step.property != nullptr ? step.property : "-", double(step.factor), value.c_str());
}
}  // namespace

void StartFrameLogs()
{
    Ludra::SetMaterialPassObserver(&NotePass);
    SetRendererDrawObserver(&NoteRenderer);
    LudraEngine::SetTweenListener(&LogTween);
    delete gDraw;
    gDraw = new DrawState();
}

void CollectFrameLogs(int32_t frame)
{
    CollectDrawCalls(frame);
    CollectSounds(frame);
}

void StopFrameLogs()
{
    Ludra::SetMaterialPassObserver(nullptr);
    SetRendererDrawObserver(nullptr);
    LudraEngine::SetTweenListener(nullptr);
    delete gClipNames;
    gClipNames = nullptr;
    delete gDraw;
    gDraw = nullptr;
}
