#include "Tests/ScreenHarness/FrameLogs.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "LudraEngine/ShakeReport.h"
#include "LudraEngine/TweenReport.h"
#include "Platform/Native/FMOD/fmod.h"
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
// The device's cast is kept while the device stays (a note comes for each
// renderer drawn) and looked at again each frame, so that a device made in
// a freed one's place is never taken for it beyond the frame it came in.
GfxDevice* gCastDevice = nullptr;
RecordingGfxDevice* gCastRecording = nullptr;

RecordingGfxDevice* RecordingDevice()
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device != gCastDevice)
    {
        gCastDevice = device;
        gCastRecording = device != nullptr ? dynamic_cast<RecordingGfxDevice*>(device) : nullptr;
    }
    return gCastRecording;
}

void ForgetDeviceCast()
{
    gCastDevice = nullptr;
    gCastRecording = nullptr;
}

const char* NameOrDash(const char* name)
{
    return name != nullptr && *name != '\0' ? name : "-";
}

// What the observers saw, each with the number of draws the device had
// recorded when it came: kept beside the device's records, so that its logs
// stay as they are, with names copied into fixed room, so that a note costs
// no allocation. A pass's line part is formatted once, for all its draws.
struct PassNote
{
    uint32_t drawIndex;
    uint32_t sequence;  // among all notes of the frame
    std::string text;  // "camera=... pass=... shader=... material=... queue=..."
};

struct RendererNote
{
    uint32_t drawIndex;
    uint32_t sequence;
    int32_t order;
    uint8_t length;
    char name[55];
};

// Appends to fixed room; what does not fit is cut.
class LineWriter
{
public:
    LineWriter(char* begin, size_t room) : m_Begin(begin), m_At(begin), m_End(begin + room - 1) {}
    void Put(const char* text, size_t length)
    {
        length = std::min(length, size_t(m_End - m_At));
        std::memcpy(m_At, text, length);
        m_At += length;
    }
    void Put(const char* text) { Put(text, std::strlen(text)); }
    void Put(const std::string& text) { Put(text.data(), text.size()); }
    void Put(char c) { Put(&c, 1); }
    void Number(long long value)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value);
        Put(digits, size_t(end.ptr - digits));
    }
    void Rect(const RectT<int>& rect)
    {
        Number(rect.x);
        Put(' ');
        Number(rect.y);
        Put(' ');
        Number(rect.width);
        Put(' ');
        Number(rect.height);
    }
    char Last() const { return m_At == m_Begin ? '\0' : m_At[-1]; }
    const char* Finish()
    {
        *m_At = '\0';
        return m_Begin;
    }

private:
    char* m_Begin;
    char* m_At;
    char* m_End;
};

// Made at the start and freed before the player stops: the engine's memory
// manager, which serves operator new, is gone by the time statics die.
struct DrawState
{
    std::vector<PassNote> passes;
    std::vector<RendererNote> renderers;
    uint32_t sequence = 0;
    std::string pass = "camera=- pass=- shader=- material=- queue=-";
    // The last texture named, which most draws share.
    TextureID lastTexture = 0;
    const char* lastTextureName = "-";
    char line[8192];
};
DrawState* gDraw = nullptr;

RecordingGfxDevice* NotingDevice()
{
    RecordingGfxDevice* device = RecordingDevice();
    return gDraw != nullptr ? device : nullptr;
}

void NotePass(const Ludra::Material& material, const Shader& shader, int pass)
{
    RecordingGfxDevice* device = NotingDevice();
    if (device == nullptr)
        return;
    const Camera* camera = GetRenderManager().GetCurrentCameraPtr();
    char text[512];
    LineWriter line(text, sizeof text);
    line.Put("camera=");
    line.Put(camera != nullptr ? NameOrDash(camera->GetGameObject().GetName()) : "-");
    line.Put(" pass=");
    line.Number(pass);
    line.Put(" shader=");
    line.Put(NameOrDash(shader.GetName()));
    line.Put(" material=");
    line.Put(NameOrDash(material.GetName()));
    line.Put(" queue=");
    line.Number(material.GetActualRenderQueue());
    gDraw->passes.push_back({uint32_t(device->GetDraws().size()), gDraw->sequence++, line.Finish()});
}

void NoteRenderer(const BaseRenderer& renderer, int)
{
    RecordingGfxDevice* device = NotingDevice();
    if (device == nullptr)
        return;
    const auto* component = dynamic_cast<const Renderer*>(&renderer);
    RendererNote& note = gDraw->renderers.emplace_back();
    note.drawIndex = uint32_t(device->GetDraws().size());
    note.sequence = gDraw->sequence++;
    note.order = component != nullptr ? int(component->GetSortingOrder()) : 0;
    const char* name = NameOrDash(component != nullptr ? component->GetGameObject().GetName() : nullptr);
    size_t length = 0;
    for (; length < sizeof note.name && name[length] != '\0'; ++length)
        note.name[length] = name[length];
    note.length = uint8_t(length);
}

const char* TextureName(const RecordingGfxDevice& device, TextureID texture)
{
    DrawState& state = *gDraw;
    if (texture != state.lastTexture)
    {
        state.lastTexture = texture;
        state.lastTextureName = NameOrDash(device.GetTextureName(texture));
    }
    return state.lastTextureName;
}

// The draw's line: the pass's part, then the renderers noted since the
// draw before, the counts, textures, scissor and viewport.
void AddDrawLine(int32_t frame, const RecordedDraw& draw, const RendererNote* renderers, size_t rendererCount,
                 const RecordingGfxDevice& device)
{
    DrawState& state = *gDraw;
    uint32_t vertices = 0, indices = 0;
    for (const DrawBuffersRange& range : draw.ranges)
    {
        vertices += range.vertexCount;
        indices += draw.indexBuffer != nullptr ? range.indexCount : 0;
    }
    LineWriter line(state.line, sizeof state.line);
    line.Put(state.pass);
    line.Put(" renderers=");
    for (size_t i = 0; i < rendererCount; ++i)
    {
        if (i != 0)
            line.Put(',');
        line.Put(renderers[i].name, renderers[i].length);
        line.Put(':');
        line.Number(renderers[i].order);
    }
    if (rendererCount == 0)
        line.Put('-');
    line.Put(" vertices=");
    line.Number(vertices);
    line.Put(" indices=");
    line.Number(indices);
    line.Put(" textures=");
    const auto addTexture = [&](TextureID texture) {
        if (texture == 0)
            return;
        if (line.Last() != '=')
            line.Put(',');
        line.Put(TextureName(device, texture));
    };
    for (TextureID texture : draw.textures)
        addTexture(texture);
    for (int i = 0; i < draw.blockTextureCount; ++i)
        addTexture(draw.blockTextures[i]);
    if (line.Last() == '=')
        line.Put('-');
    line.Put(" scissor=");
    if (draw.scissorEnabled)
        line.Rect(draw.scissor);
    else
        line.Put("off");
    line.Put(" viewport=");
    line.Rect(draw.viewport);
    DrawCalls().AddTextAt(frame, line.Finish());
}

// Each draw record in turn, with the pass and the renderers noted before it.
void CollectDrawCalls(int32_t frame)
{
    RecordingGfxDevice* device = NotingDevice();
    if (device == nullptr)
        return;
    DrawState& state = *gDraw;
    const std::vector<RecordedDraw>& draws = device->GetDraws();
    size_t nextPass = 0, nextRenderer = 0;
    for (size_t i = 0; i < draws.size(); ++i)
    {
        size_t firstRenderer = nextRenderer;
        for (; nextPass < state.passes.size() && state.passes[nextPass].drawIndex <= i; ++nextPass)
        {
            state.pass.swap(state.passes[nextPass].text);
            // A pass's renderers are its own.
            while (firstRenderer < state.renderers.size() &&
                   state.renderers[firstRenderer].sequence < state.passes[nextPass].sequence)
                ++firstRenderer;
        }
        nextRenderer = firstRenderer;
        while (nextRenderer < state.renderers.size() && state.renderers[nextRenderer].drawIndex <= i)
            ++nextRenderer;
        AddDrawLine(frame, draws[i], state.renderers.data() + firstRenderer, nextRenderer - firstRenderer, *device);
    }
    // A pass noted after the last draw carries over to the next frame.
    for (; nextPass < state.passes.size(); ++nextPass)
        state.pass.swap(state.passes[nextPass].text);
    state.passes.clear();
    state.renderers.clear();
    state.sequence = 0;
    state.lastTexture = 0;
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
void LogShake(const LudraEngine::ShakeStart& shake)
{
    Events().Add("shake %s shakes=%d amount=%.6g %.6g %.6g rotation=%.6g %.6g %.6g distance=%.6g speed=%.6g decay=%.6g "
                 "time=%s",
                 shake.camera != nullptr ? shake.camera : "-", shake.shakes, double(shake.amount[0]),
                 double(shake.amount[1]), double(shake.amount[2]), double(shake.rotation[0]), double(shake.rotation[1]),
                 double(shake.rotation[2]), double(shake.distance), double(shake.speed), double(shake.decay),
                 shake.scaledTime ? "scaled" : "real");
}
}  // namespace

namespace
{
bool gActive = false;
const RecordingGfxDevice* gConfiguredDevice = nullptr;
}  // namespace

void StartFrameLogs()
{
    ForgetDeviceCast();
    delete gDraw;
    gDraw = new DrawState();
    SetFrameLogsActive(true);
}

void SetFrameLogsActive(bool active)
{
    gActive = active;
    Ludra::SetMaterialPassObserver(active ? &NotePass : nullptr);
    SetRendererDrawObserver(active ? &NoteRenderer : nullptr);
    LudraEngine::SetTweenListener(active ? &LogTween : nullptr);
    LudraEngine::SetShakeListener(active ? &LogShake : nullptr);
    // The device made at the start asks for call logging itself.
    // The draw lines need no indices; the bare player's device keeps them.
    if (RecordingGfxDevice* device = RecordingDevice())
    {
        device->ClearLog();
        device->SetIndexKeeping(!active);
    }
}

void CollectFrameLogs(int32_t frame)
{
    ForgetDeviceCast();
    // The device is made during the start, after the logs began.
    if (RecordingGfxDevice* device = RecordingDevice(); device != nullptr && device != gConfiguredDevice)
    {
        device->SetIndexKeeping(!gActive);
        gConfiguredDevice = device;
    }
    if (!gActive)
    {
        // Unread, the device's draws are still let go of each frame.
        if (RecordingGfxDevice* device = RecordingDevice())
            device->ClearLog();
        return;
    }
    CollectDrawCalls(frame);
    CollectSounds(frame);
}

void StopFrameLogs()
{
    ForgetDeviceCast();
    SetFrameLogsActive(false);
    delete gClipNames;
    gClipNames = nullptr;
    delete gDraw;
    gDraw = nullptr;
}
