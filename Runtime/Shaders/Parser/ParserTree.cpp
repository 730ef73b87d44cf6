/*
 * Fills in the nodes that shader parsing collects: vertex channel bindings, render state defaults,
 * sub-program parameters and the property list. The methods mostly append to vectors or set bits
 * and leave the lookup of results to other code. Order matters for sub-programs, because vector
 * and matrix parameters go to the constant buffer opened last.
 */
#include "Runtime/Shaders/Parser/ParserTree.h"

#include <strings.h>

#include <cctype>

#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Shaders/ShaderImpl/ShaderErrors.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace Vendra
{
// -1 marks a component that no channel feeds.
ParserBindChannels::ParserBindChannels()
{
    for (int& c : channels)
        c = -1;
}

// Channel numbers are those of ShaderChannelFromName. Normal (1) may go only to component 2 and
// colour (2) only to component 1, apart from the components accepted for any channel, so binding 1
// to 1 is refused. A null errors suppresses the message but not the refusal.
bool ParserBindChannels::CheckChannelBinding(int channel, int component, ShaderErrors* errors)
{
    if (component == -1 || (component >= 12 && component <= 27) || (channel == 0 && component == 0))
        return true;
    if (channel == 1 && component == 2)
        return true;
    if (channel == 2 && component == 1)
        return true;
    if (((channel >= 3 && channel <= 6) || channel == 7) && component >= 3 && component <= 11)
        return true;
    if (errors)
        errors->AddShaderError("Invalid channel binding (" + std::to_string(channel) + " to " + std::to_string(component) + ")",
                               0, false, false);
    return false;
}

// With check set, a refused pair changes nothing. Component -1 is accepted but has no slot, so it
// only marks the channel as used.
void ParserBindChannels::Bind(int channel, int component, bool check, ShaderErrors* errors)
{
    if (check && !CheckChannelBinding(channel, component, errors))
        return;
    if (component >= 0 && component < kVertexComponentCount)
    {
        channels[component] = channel;
        sourceMap |= 1u << component;
    }
    // The range test keeps the shift defined, as a negative count or one of 32 or more is
    // undefined for a 32-bit value.
    if (channel >= 0 && channel < 32)
        channelMap |= 1u << channel;
}

// The other set wins where both bind a component: if component 3 comes from channel 3 here and
// from channel 4 there, the result is 4. Components the other set does not bind keep their
// channel.
void ParserBindChannels::MergeWith(const ParserBindChannels& other)
{
    for (int i = 0; i < kVertexComponentCount; ++i)
        if (other.sourceMap & (1u << i))
            channels[i] = other.channels[i];
    sourceMap |= other.sourceMap;
    channelMap |= other.channelMap;
}

// The position in the table is the channel number, so reordering the names would change every
// binding. Case is ignored: "TexCoord1" gives 4. An unknown name gives -1.
int ShaderChannelFromName(const std::string& name)
{
    static const char* const kNames[] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TEXCOORD2", "TEXCOORD3", "TANGENT"};
    std::string upper = name;
    // The cast matters because toupper is undefined for negative values, which a plain char can
    // hold.
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    for (int i = 0; i < 8; ++i)
        if (upper == kNames[i])
            return i;
    return -1;
}

ParserShaderState::ParserShaderState() = default;

void ParserShaderState::AddTags(const ParserTagMap& more)
{
    // Inserting, unlike assigning, leaves a tag that is already present with its value in a
    // standard map, so earlier tags take precedence.
    for (const auto& kv : more)
        tags.insert(kv);
}

// Replaces the whole state first, so nothing set earlier survives, then ties the four fog values
// to named properties. The ids are name indices looked up at run time.
void CreateDefaultShaderState(ParserShaderState& state)
{
    state = ParserShaderState();
    state.fogStart.id = FastPropertyName("ludra_FogStart").index;
    state.fogEnd.id = FastPropertyName("ludra_FogEnd").index;
    state.fogDensity.id = FastPropertyName("ludra_FogDensity").index;
    state.fogColor.id = FastPropertyName("ludra_FogColor").index;
}

ParserSubProgram::ParserSubProgram()
{
    // Reserves capacity only; the lists stay empty.
    vectorParams.reserve(8);
    matrixParams.reserve(4);
    textureParams.reserve(4);
}

// Replaces the earlier set instead of adding to it. Keywords whose id falls outside 0 to 127 are
// left out.
void ParserSubProgram::SetKeywords(const std::vector<std::string>& names)
{
    keywords.reset();
    for (const std::string& n : names)
    {
        // A name before :: is looked up among namespaces and types only, so this reaches the
        // namespace although a member is also called keywords.
        int id = keywords::Create(n.c_str());
        if (id >= 0 && id < 128)
            keywords.set(size_t(id));
    }
}

// Opens a new buffer even if the name was used before. Vector and matrix parameters added from now
// on belong to it.
void ParserSubProgram::SetConstBuffer(const std::string& name, int size)
{
    ConstantBuffer cb;
    cb.name = name;
    cb.size = size;
    constantBuffers.push_back(std::move(cb));
}

void ParserSubProgram::BindCB(const std::string& name, int index) { constantBufferBindings.push_back({name, index}); }

void ParserSubProgram::AddVectorParam(const std::string& name, int type, int index, int dim)
{
    // Parameters that arrive before the first SetConstBuffer go to the sub-program's own list,
    // later ones to the newest buffer.
    auto& list = constantBuffers.empty() ? vectorParams : constantBuffers.back().vectorParams;
    list.push_back({name, type, index, dim});
}

void ParserSubProgram::AddMatrixParam(const std::string& name, int type, int index, int rowCount)
{
    auto& list = constantBuffers.empty() ? matrixParams : constantBuffers.back().matrixParams;
    list.push_back({name, type, index, rowCount});
}

// Textures are kept on the sub-program itself, whether or not a constant buffer is open.
void ParserSubProgram::AddTextureParam(const std::string& name, int index, int samplerIndex, int dim)
{
    textureParams.push_back({name, index, samplerIndex, dim});
}

void ParserSubProgram::AddBufferParam(const std::string& name, int index) { bufferParams.push_back({name, index}); }

// Splits attribute words into flag bits and free text. For "hdr" and "Space(10)", the first sets
// kHDR because case is ignored, and the second is kept unchanged in attributes.
void ParserProperty::SetAttributes(const std::vector<std::string>& words)
{
    static const char* const kFlagWords[] = {"HideInInspector", "PerRendererData", "NoScaleOffset", "Normal", "HDR", "Gamma", "sRGB"};
    // Runs parallel to kFlagWords, so a new word needs its bit at the same position. Gamma and
    // sRGB share one bit.
    static const uint32_t kFlagBits[] = {kHideInInspector, kPerRendererData, kNoScaleOffset, kNormal, kHDR, kGamma, kGamma};
    for (const std::string& w : words)
    {
        bool matched = false;
        for (size_t i = 0; i < sizeof(kFlagBits) / sizeof(kFlagBits[0]); ++i)
            if (strcasecmp(w.c_str(), kFlagWords[i]) == 0)
            {
                flags |= kFlagBits[i];
                matched = true;
                break;
            }
        if (!matched)
            attributes.push_back(w);
    }
}

namespace
{
ParserProperty MakeProperty(const std::string& name, const std::string& desc, const ParserProperties::Attributes& attrs,
                            ParserProperty::Type type)
{
    ParserProperty p;
    p.name = name;
    p.description = desc;
    p.type = type;
    p.SetAttributes(attrs);
    return p;
}
}  // namespace

void ParserProperties::AddFloatProperty(const std::string& name, const std::string& desc, const Attributes& attrs, float def)
{
    ParserProperty p = MakeProperty(name, desc, attrs, ParserProperty::kFloat);
    p.defValue[0] = def;
    props.push_back(std::move(p));
}

// An array parameter is really a pointer, so the size 4 is not enforced and the caller must pass
// at least four floats.
void ParserProperties::AddVectorProperty(const std::string& name, const std::string& desc, const Attributes& attrs,
                                         const float def[4])
{
    ParserProperty p = MakeProperty(name, desc, attrs, ParserProperty::kVector);
    for (int i = 0; i < 4; ++i)
        p.defValue[i] = def[i];
    props.push_back(std::move(p));
}

void ParserProperties::AddColorProperty(const std::string& name, const std::string& desc, const Attributes& attrs,
                                        const float def[4])
{
    // The components are stored as given, with no colour space conversion at this stage.
    ParserProperty p = MakeProperty(name, desc, attrs, ParserProperty::kColor);
    for (int i = 0; i < 4; ++i)
        p.defValue[i] = def[i];
    props.push_back(std::move(p));
}

void ParserProperties::AddRangeProperty(const std::string& name, const std::string& desc, const Attributes& attrs, float def,
                                        float min, float max)
{
    ParserProperty p = MakeProperty(name, desc, attrs, ParserProperty::kRange);
    // The default comes first, then the limits: 0.5 within 0 to 1 is stored as 0.5, 0, 1. The
    // default is not clamped to the limits.
    p.defValue[0] = def;
    p.defValue[1] = min;
    p.defValue[2] = max;
    props.push_back(std::move(p));
}

void ParserProperties::AddTextureProperty(const std::string& name, const std::string& desc, const Attributes& attrs,
                                          const ParserTextureProperty& def)
{
    ParserProperty p = MakeProperty(name, desc, attrs, ParserProperty::kTexture);
    // A texture's default is a name plus a dimension, so defValue is not set here.
    p.defTexture = def.defaultName;
    p.texDim = def.dim;
    props.push_back(std::move(p));
}
}  // namespace Vendra
