/*
 * Prepares rendering passes, puts them on the device and hashes the values they use.
 * SetupPassOptions derives the light mode from tags and state, IsPassSupported checks the hardware
 * and builds the texture combiners, and CollectPassChannels settles the vertex bindings; ApplyPass
 * uses the combiners and channels these leave behind. Grab passes take a separate path through
 * installed callbacks, and their textures sit in globals shared by all passes until the frame
 * state is cleared. ComputePassValuesHash condenses identity, keywords and program values into one
 * number, and its variant lookup may compile a program.
 */
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/ShaderProgram.h"
#include "Runtime/Shaders/ShaderImpl/ShaderTags.h"
#include "Runtime/Shaders/ShaderImpl/TexEnv.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MurmurHash2A.h"

namespace Vendra
{
namespace
{
constexpr int kMaxTextureStages = 4;
constexpr size_t kStackHashBytes = 1984;

// Both tables are indexed by PassLightMode and must keep its order: index 5 is FORWARDADD and maps
// to path 2, index 8 is SHADOWCASTER and maps to 5, no path.
const char* const kLightModeNames[kLightModeCount] = {
    "ALWAYS",      "VERTEX",       "VERTEXLM",        "VERTEXLMRGBM", "FORWARDBASE", "FORWARDADD",
    "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR", "DEFERRED",    "META"};
const int kLightModePaths[kLightModeCount] = {5, 0, 1, 1, 2, 2, 3, 3, 5, 5, 4, 5};

uint32_t gNextPassSerial = 1;
GrabPassServices gGrab;

struct NamedGrab
{
    FastPropertyName name;
    void* texture;
};
void* gUnnamedGrab = nullptr;
std::vector<NamedGrab> gNamedGrabs;

void UnsupportedLine(const char* format, const std::string& a, const std::string& b = std::string())
{
    printf_console("WARNING: Shader ");
    printf_console(format, a.c_str(), b.c_str());
}
}  // namespace

int RenderPathOfLightMode(int lightMode)
{
    return lightMode >= 0 && lightMode < kLightModeCount ? kLightModePaths[lightMode] : 5;
}

int LightModeOfName(const std::string& name)
{
    for (int i = 0; i < kLightModeCount; ++i)
        if (strcasecmp(name.c_str(), kLightModeNames[i]) == 0)
            return i;
    return -1;
}

void SetGrabPassServices(const GrabPassServices& services)
{
    gGrab = services;
}

Pass::Pass(PassType type) : m_Type(type), m_Serial(gNextPassSerial++) {}

// Private, so a pass is deleted through Release; the combiners go back to the device if one still
// exists.
Pass::~Pass()
{
    if (m_TextureCombiners.object != nullptr && IsGfxDevice())
        GetGfxDevice().DeleteTextureCombiners(m_TextureCombiners);
}

void Pass::Release()
{
    if (--m_RefCount == 0)
        delete this;
}

int Pass::GetTag(int tag) const
{
    auto it = m_Tags.find(tag);
    return it == m_Tags.end() ? -1 : it->second;
}

bool Pass::TagEquals(int tag, const char* text) const
{
    const int value = GetTag(tag);
    return value != -1 && strcasecmp(GetShaderTagName(value).c_str(), text) == 0;
}

// Reads the tags and the lighting flag, so both must be set first. Without a LightMode tag, a pass
// with lighting on becomes kLightModeVertex (path 0) and any other kLightModeAlways (path 5).
void Pass::SetupPassOptions()
{
    const int mode = GetTag(shadertag::LightMode());
    if (mode == -1)
        m_LightMode = m_State.lighting ? kLightModeVertex : kLightModeAlways;
    else
    {
        // An unknown name is the shader's error, reported when its text converts.
        m_LightMode = LightModeOfName(GetShaderTagName(mode));
        if (m_LightMode == -1)
            m_LightMode = kLightModeAlways;
    }
    const int options = GetTag(shadertag::RequireOptions());
    std::string upper = options == -1 ? std::string() : GetShaderTagName(options);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    m_RequiresSoftVegetation = upper.find("SOFTVEGETATION") != std::string::npos;
}

// Besides answering, this builds the texture combiners; a later call repeats the checks but finds
// the handle and does not build it again.
bool Pass::IsPassSupported(const PropertySheet* defaults, const std::string& shaderName)
{
    if (m_Type == kPassUse)
        return false;
    if (m_Type == kPassGrab)
        return gGraphicsCaps.hasRenderToTexture && gGraphicsCaps.hasGrabPass;
    if (!gGraphicsCaps.hasFixedFunction &&
        (m_State.GetProgram(kShaderVertex) == nullptr || m_State.GetProgram(kShaderFragment) == nullptr))
    {
        UnsupportedLine("Unsupported: '%s' - Pass '%s' has no shader programs (Fixed-Function not supported)\n",
                        shaderName, m_Name);
        return false;
    }
    if (!m_State.IsShaderStateSupported())
        return false;
    // This must come before the combiners are built: bindings holds four entries, and a fifth
    // stage would write past it.
    if (m_TextureStages.size() > size_t(kMaxTextureStages))
    {
        printf_console("WARNING: Shader ");
        printf_console("Unsupported: '%s' - Too many SetTexture combiners used (maximum is %d)\n", shaderName.c_str(),
                       kMaxTextureStages);
        return false;
    }
    if (m_TextureCombiners.object != nullptr || m_TextureStages.empty())
        return true;
    (void)defaults;
    // The device keeps each stage's texture name and combiner words; the
    // values it samples with come at each apply.
    if (IsGfxDevice())
    {
        TextureCombinerBinding bindings[kMaxTextureStages];
        for (size_t i = 0; i < m_TextureStages.size(); ++i)
        {
            bindings[i].textureName = m_TextureStages[i].texture.index;
            bindings[i].colorCombiner = m_TextureStages[i].combColor;
            bindings[i].alphaCombiner = m_TextureStages[i].combAlpha;
            bindings[i].usesLightmapMatrix = m_TextureStages[i].usesLightmapMatrix;
        }
        m_TextureCombiners = GetGfxDevice().CreateTextureCombiners(int(m_TextureStages.size()), bindings);
    }
    // Without a device no handle was made either, so a pass with texture stages then counts as
    // unsupported.
    if (m_TextureCombiners.object == nullptr)
    {
        UnsupportedLine("Unsupported: '%s' - Invalid texture combiner\n", shaderName);
        return false;
    }
    return true;
}

// Gives each stage i the first texture coordinate set on unit i, so stages 0 and 1 both read
// kShaderChannelTexCoord0 while feeding kVertexCompTexCoord0 and the component after it.
void Pass::BuildDefaultChannels(const PropertySheet& sheet)
{
    m_Channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    if (m_State.lighting)
        m_Channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    if (m_State.colorMaterial != 0)
        m_Channels.Bind(kShaderChannelColor, kVertexCompColor);
    for (size_t i = 0; i < m_TextureStages.size(); ++i)
    {
        shaderprops::GetTexEnvInfo(sheet, GetSharedPassContext(), m_TextureStages[i].texture);
        m_Channels.Bind(kShaderChannelTexCoord0, VertexComponent(kVertexCompTexCoord0 + int(i)));
    }
}

// kVertexCompTexCoord is a generic target that is resolved here: empty bindings get the defaults,
// a pass with a vertex program just drops it, and fixed function spreads its source over the
// texture units.
void Pass::CollectPassChannels(const PropertySheet& sheet)
{
    if (m_Channels.IsEmpty())
    {
        BuildDefaultChannels(sheet);
        return;
    }
    if (m_State.GetProgram(kShaderVertex) != nullptr)
    {
        m_Channels.Unbind(kVertexCompTexCoord);
        return;
    }
    // The source is read before Unbind removes it. With the generic target fed by
    // kShaderChannelTexCoord0 and two stages of which only the first has its texture in the sheet,
    // only unit 0 is bound.
    const ShaderChannel generic = m_Channels.GetSourceForTarget(kVertexCompTexCoord);
    if (generic != kShaderChannelNone)
    {
        for (size_t i = 0; i < m_TextureStages.size(); ++i)
            if (sheet.GetTexEnvsMap().count(m_TextureStages[i].texture) != 0)
                m_Channels.Bind(generic, VertexComponent(kVertexCompTexCoord0 + int(i)));
        m_Channels.Unbind(kVertexCompTexCoord);
    }
    m_Channels.Bind(kShaderChannelVertex, kVertexCompVertex);
}

// Returns the channels to draw with: the ones the applied state supplies, else the pass's own.
// Grab passes and kPassUse give null, as they have nothing to draw.
const ChannelAssigns* Pass::ApplyPass(uint32_t stateKey, const PropertySheet& sheet, const ShaderPassContext& context,
                                      const Shader* shader, int)
{
    if (m_Type == kPassGrab)
    {
        ApplyGrab();
        return nullptr;
    }
    if (m_Type != kPassNormal)
        return nullptr;
    // The state goes first because the check after it asks the device whether a fragment program
    // is now active; if one is, the combiners are left out.
    const ChannelAssigns* channels = m_State.ApplyShaderState(stateKey, sheet, context, shader, this);
    if (IsGfxDevice() && !GetGfxDevice().IsShaderActive(kShaderFragment) && m_TextureCombiners.object != nullptr)
    {
        GfxDevice& device = GetGfxDevice();
        if (auto* threadable = dynamic_cast<GfxThreadableDevice*>(&device))
        {
            // A threadable device gets values resolved here into a local array, while other
            // devices receive the sheet itself.
            TextureCombinerStageValues stages[kMaxTextureStages];
            PrepareTextureStages(sheet, context, stages);
            threadable->SetTextureCombinersThreadable(m_TextureCombiners, stages);
        }
        else
            device.SetTextureCombiners(m_TextureCombiners, &sheet);
    }
    return channels != nullptr ? channels : &m_Channels;
}

// The count is capped at four to match the caller's array. A UV scale of 0.5 with a tiling of 4
// gives a stage scale of 2, while the offset passes through unscaled.
void Pass::PrepareTextureStages(const PropertySheet& sheet, const ShaderPassContext& context,
                                TextureCombinerStageValues* stages) const
{
    const size_t count = std::min(m_TextureStages.size(), size_t(kMaxTextureStages));
    for (size_t i = 0; i < count; ++i)
    {
        const TextureStage& stage = m_TextureStages[i];
        TexEnv* env = GetTexEnvForBinding(stage.texture, sheet, context);
        if (env != nullptr)
        {
            env->PrepareData(&stages[i].texture);
            // The texture's own coordinate scale times the slot's tiling.
            stages[i].scaleOffset = Vector4f(env->GetUVScaleX() * env->GetScale()[0],
                                             env->GetUVScaleY() * env->GetScale()[1], env->GetOffset()[0],
                                             env->GetOffset()[1]);
        }
        if (stage.hasConstantColor)
            stages[i].constantColor = stage.constantColor.Get(sheet, context);
    }
}

// A named grab copies the target once until the frame state is cleared; an unnamed one copies on
// every call. Without a size or a texture nothing is copied or published.
void Pass::ApplyGrab()
{
    int width = 0, height = 0;
    if (gGrab.getGrabSize == nullptr || gGrab.getTempTexture == nullptr || !gGrab.getGrabSize(width, height))
        return;
    void* texture = nullptr;
    FastPropertyName global = m_GrabTextureName;
    if (!m_GrabTextureName.IsValid())
    {
        // The previous unnamed texture is given back before a new one is asked for, so at most one
        // is held.
        if (gUnnamedGrab != nullptr && gGrab.releaseTempTexture != nullptr)
            gGrab.releaseTempTexture(gUnnamedGrab);
        gUnnamedGrab = texture = gGrab.getTempTexture(width, height);
        global = FastPropertyName("_GrabTexture");
    }
    else
    {
        for (const NamedGrab& grab : gNamedGrabs)
            if (grab.name == m_GrabTextureName && grab.texture != nullptr)
            {
                // The copy is skipped but the global is still set, so this pass also finds the
                // texture under its name.
                if (gGrab.setGlobalTexture != nullptr)
                    gGrab.setGlobalTexture(global, grab.texture);
                return;
            }
        texture = gGrab.getTempTexture(width, height);
        // A failed request is not recorded, so the next pass of that name tries again.
        if (texture != nullptr)
            gNamedGrabs.push_back({m_GrabTextureName, texture});
    }
    if (texture == nullptr)
        return;
    if (gGrab.grabInto != nullptr)
        gGrab.grabInto(texture);
    if (gGrab.setGlobalTexture != nullptr)
        gGrab.setGlobalTexture(global, texture);
}

void Pass::ClearGrabPassFrameState()
{
    if (gGrab.releaseTempTexture != nullptr)
    {
        if (gUnnamedGrab != nullptr)
            gGrab.releaseTempTexture(gUnnamedGrab);
        for (const NamedGrab& grab : gNamedGrabs)
            gGrab.releaseTempTexture(grab.texture);
    }
    DidClearAllTempRenderTextures();
}

void Pass::DidClearAllTempRenderTextures()
{
    gUnnamedGrab = nullptr;
    gNamedGrabs.clear();
}

// Hashes a block laid out as the 4-byte serial, 16 bytes of keywords, then each matched program's
// values in shader type order. With values of 100 and 60 bytes the total is 180: the first start
// at offset 20, the second at 120.
uint32_t Pass::ComputePassValuesHash(const ShaderKeywordSet& keywords, const PropertySheet& sheet,
                                     const ShaderPassContext& context, const Shader* shader)
{
    SubProgram* subs[kShaderTypeCount] = {};
    size_t total = 20;
    for (int kind = 0; kind < kShaderTypeCount; ++kind)
    {
        Program* program = m_State.GetProgram(ShaderType(kind));
        if (program == nullptr)
            continue;
        ShaderKeywordSet matched;
        ShaderSnippetResult result;
        subs[kind] = program->GetMatchingSubProgram(shader, this, keywords, matched, result);
        if (subs[kind] != nullptr)
        {
            GpuProgramParameters& params = subs[kind]->GetParams();
            // The size is read only once the parameters are ready, as the second loop steps the
            // cursor by the same sizes and must end at total.
            if (!params.IsReady())
                params.MakeReady();
            total += params.GetValuesSize();
        }
    }
    uint8_t stack[kStackHashBytes];
    std::vector<uint8_t> heap;
    uint8_t* buffer = stack;
    if (total > sizeof(stack))
    {
        heap.resize(total);
        buffer = heap.data();
    }
    // Zeroing gives any byte that PrepareValues leaves unwritten a fixed value, so that equal
    // input hashes equally.
    std::memset(buffer, 0, total);
    std::memcpy(buffer, &m_Serial, 4);
    std::memcpy(buffer + 4, keywords.words, 16);
    uint8_t* cursor = buffer + 20;
    for (SubProgram* sub : subs)
        if (sub != nullptr)
        {
            GpuProgramParameters& params = sub->GetParams();
            params.PrepareValues(&sheet, &context, cursor);
            cursor += params.GetValuesSize();
        }
    return MurmurHash2A(buffer, total, 0x9747B28Cu);
}
}  // namespace Vendra
