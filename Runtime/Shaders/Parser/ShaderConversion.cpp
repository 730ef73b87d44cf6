/*
 * Builds the runtime shader from the parser tree, from the top down: shader, sub-shaders, passes,
 * then state, programs and texture stages. ParseShader runs the pre-parser, hands the tree to its
 * caller and starts the conversion only when parsing left no errors. Each normal pass owns a set
 * of property names, which is passed by reference through the helpers so that a bound value adds
 * its name where it is converted. Fallback and linking come last because they work on the finished
 * list of sub-shaders. Failures below the shader level drop a pass, a variant or a whole
 * sub-shader, and the rest goes on.
 */
#include "Runtime/Shaders/Parser/ShaderConversion.h"

#include <strings.h>

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/Parser/ShaderParser.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderErrors.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/ShaderProgram.h"
#include "Runtime/Shaders/ShaderImpl/ShaderTags.h"
#include "Runtime/Shaders/ShaderImpl/TexEnv.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace Vendra
{
namespace
{
// A longer shader part of a UsePass text names no shader.
constexpr size_t kMaxUsePassShaderName = 255;

// Bytes that a named value adds to the pass's PropertyNamesSet. Two named blend factors and one
// named colour count 4 + 4 + 16 = 24.
constexpr uint32_t kFloatBytes = 4;
constexpr uint32_t kVectorBytes = 16;
constexpr uint32_t kTextureStageBytes = 12;

// Having no device counts as the null device. That test comes first, so GetGfxDevice is called
// only when there is one.
bool IsNullDevice()
{
    return !IsGfxDevice() || GetGfxDevice().GetRenderer() == kGfxRendererNull;
}

// Records a property the pass reads, with its size in bytes. Constants (-1) and ids with one of
// the two top bits set are left out: 0x40000005 & 0xC0000000 is 0x40000000, not zero, so that id
// is skipped.
void AddName(PropertyNamesSet& names, int32_t id, uint32_t bytes)
{
    if (id == -1 || (uint32_t(id) & 0xC0000000u) != 0)
        return;
    names.Insert(id, bytes);
}

// Converts one bound value and records its name. A named value gets 0 as its number, whatever the
// tree held: "Offset 1, [_U]" leaves units with a valid name and the value 0.
FloatVal ConvertFloat(const ParserBoundFloat& parsed, PropertyNamesSet& names)
{
    FloatVal v;
    v.name.index = parsed.id;
    v.value = parsed.id == -1 ? parsed.val : 0.0f;
    AddName(names, parsed.id, kFloatBytes);
    return v;
}

// A property for the whole vector wins over the components: it is recorded once with 16 bytes and
// the components are not looked at. Otherwise the four parts are converted one by one, and each
// named part adds 4 bytes.
VectorVal ConvertParserVecVal(const ParserVectorValue& parsed, PropertyNamesSet& names)
{
    VectorVal v;
    if (parsed.id != -1)
    {
        v.name.index = parsed.id;
        AddName(names, parsed.id, kVectorBytes);
        return v;
    }
    const ParserBoundFloat* parts[4] = {&parsed.x, &parsed.y, &parsed.z, &parsed.w};
    for (int i = 0; i < 4; ++i)
        v.components[i] = ConvertFloat(*parts[i], names);
    return v;
}

StencilOpVals ConvertParserStencilOp(const ParsedStencilOp& parsed, PropertyNamesSet& names)
{
    StencilOpVals ops;
    ops.comparison = ConvertFloat(parsed.comp, names);
    ops.pass = ConvertFloat(parsed.pass, names);
    ops.fail = ConvertFloat(parsed.fail, names);
    ops.zFail = ConvertFloat(parsed.zFail, names);
    return ops;
}

// False when the tag is absent. Letter case is ignored, so a pass tagged "ShadowCaster" matches
// "SHADOWCASTER".
bool TagIs(const ParserTagMap& tags, int key, const char* text)
{
    auto it = tags.find(key);
    return it != tags.end() && strcasecmp(GetShaderTagName(it->second).c_str(), text) == 0;
}

// Fills the runtime state and collects the names it depends on. The slots of `blend`, `depth`,
// `raster` and `stencilOps` have fixed meanings shared with the code that reads the state, so the
// order of these assignments may change but the indices may not.
void FromParsedShaderState(const ParserShaderState& in, ShaderState& out, PropertyNamesSet& names)
{
    auto f = [&](const ParserBoundFloat& v) { return ConvertFloat(v, names); };
    auto vec = [&](const ParserVectorValue& v) { return ConvertParserVecVal(v, names); };
    out.blend[0] = f(in.srcBlend);
    out.blend[1] = f(in.destBlend);
    out.blend[2] = f(in.srcBlendAlpha);
    out.blend[3] = f(in.destBlendAlpha);
    out.blend[4] = f(in.blendOp);
    out.blend[5] = f(in.blendOpAlpha);
    out.blend[6] = f(in.colMask);
    out.blend[7] = f(in.alphaTest);
    out.blend[8] = f(in.alphaToMask);
    out.depth[0] = f(in.zWrite);
    out.depth[1] = f(in.zTest);
    out.raster[0] = f(in.culling);
    // Copies, because the tree is const and the offset may be replaced below. Both values must be
    // constants equal to 1: a caster with "Offset 1, [_U]" keeps its factor of 1.
    ParserBoundFloat factor = in.offsetFactor, units = in.offsetUnits;
    // Casters get their depth offset from the shadow code: the usual
    // "Offset 1, 1" of a caster pass would only add to it.
    if (factor.id == -1 && units.id == -1 && factor.val == 1.0f && units.val == 1.0f &&
        TagIs(in.tags, shadertag::LightMode(), "SHADOWCASTER"))
        factor.val = units.val = 0.0f;
    // The slots run opposite to the text: "Offset factor, units" puts units in slot 1 and factor
    // in slot 2.
    out.raster[1] = f(units);
    out.raster[2] = f(factor);
    out.stencilReadMask = f(in.stencilReadMask);
    out.stencilWriteMask = f(in.stencilWriteMask);
    out.stencilRef = f(in.stencilRef);
    out.stencilOps[0] = ConvertParserStencilOp(in.stencilOp, names);
    out.stencilOps[1] = ConvertParserStencilOp(in.stencilOpFront, names);
    out.stencilOps[2] = ConvertParserStencilOp(in.stencilOpBack, names);
    out.alphaTestRef = f(in.alphaRef);
    out.color = vec(in.color);
    out.ambient = vec(in.matAmbient);
    out.diffuse = vec(in.matDiffuse);
    out.specular = vec(in.matSpecular);
    out.emission = vec(in.matEmission);
    out.shininess = f(in.shininess);
    out.lighting = in.lighting;
    out.separateSpecular = in.separateSpecular;
    out.colorMaterial = in.colorMaterial;
    out.fogMode = in.fogMode;
    out.fogColor = vec(in.fogColor);
    out.fogDensity = f(in.fogDensity);
    out.fogStart = f(in.fogStart);
    out.fogEnd = f(in.fogEnd);
    out.gpuProgramID = in.gpuProgramID;
}

// Used for passes and for sub-programs. A component is bound only when its bit is set and its
// channel lies in 0 to 254; others are passed over without an error.
void CopyChannels(const ParserBindChannels& parsed, ChannelAssigns& out)
{
    for (int component = 0; component < kVertexComponentCount; ++component)
        if ((parsed.sourceMap & (1u << component)) != 0 && parsed.channels[component] >= 0 &&
            parsed.channels[component] < 255)
            out.Bind(ShaderChannel(parsed.channels[component]), VertexComponent(component));
}

// Makes one runtime variant. The constructor and the parameter calls all receive the pass's name
// set, so the names a variant uses end up with those of the state.
SubProgram* CreateFromParsedSubProgram(const ParserSubProgram& parsed, PropertyNamesSet& names)
{
    auto* sub = new SubProgram(parsed.programText, &names);
    ShaderKeywordSet keywords;
    for (int i = 0; i < 128; ++i)
        if (parsed.keywords.test(size_t(i)))
            keywords.Enable(i);
    sub->SetKeywords(keywords);
    // The parsed channels are used only when the new sub-program has none yet. If the text bound
    // nothing either, the vertex position is bound so that the variant has at least one input.
    if (sub->GetChannels().IsEmpty())
    {
        CopyChannels(parsed.channels, sub->GetChannels());
        if (parsed.channels.sourceMap == 0)
            sub->GetChannels().Bind(kShaderChannelVertex, kVertexCompVertex);
    }
    GpuProgramParameters& params = sub->GetParams();
    // The -1 after the name is the constant buffer position: these parameters belong to no buffer.
    for (const auto& v : parsed.vectorParams)
        params.AddVectorParam(v.index, ShaderParamType(v.type), v.dim, v.name.c_str(), -1, &names);
    for (const auto& m : parsed.matrixParams)
        params.AddMatrixParam(m.index, ShaderParamType(m.type), m.name.c_str(), m.rowCount, 4, -1, &names);
    for (size_t i = 0; i < parsed.constantBuffers.size(); ++i)
    {
        const auto& cb = parsed.constantBuffers[i];
        // Stays -1 when no binding carries the buffer's name. With duplicate bindings the first
        // one wins.
        int bindIndex = -1;
        for (const auto& binding : parsed.constantBufferBindings)
            if (binding.name == cb.name)
            {
                bindIndex = binding.index;
                break;
            }
        // A stored size is bounded by the largest buffer a device takes, then
        // rounded up to whole vectors.
        const int size = (std::clamp(cb.size, 0, GpuProgramParameters::kMaxConstantBufferBytes) + 15) & ~15;
        // The returned position is what ties the vectors and matrices below to this buffer, so the
        // buffer has to be added before them.
        const int position = params.AddConstantBuffer(cb.name.c_str(), bindIndex, size);
        // The device gets the same rounded size as the parameters, so the two agree. Without a
        // device this step is skipped.
        if (IsGfxDevice())
            GetGfxDevice().SetConstantBufferInfo(InternShaderPropertyName(cb.name.c_str()), size);
        for (const auto& v : cb.vectorParams)
            params.AddVectorParam(v.index, ShaderParamType(v.type), v.dim, v.name.c_str(), position, &names);
        for (const auto& m : cb.matrixParams)
            params.AddMatrixParam(m.index, ShaderParamType(m.type), m.name.c_str(), m.rowCount, 4, position, &names);
    }
    // Called once the vectors, matrices and constant buffers are all in; textures and plain
    // buffers are added after it.
    params.MakeReady();
    for (const auto& t : parsed.textureParams)
        params.AddTextureParam(t.index, t.samplerIndex, t.name.c_str(), TextureDimension(t.dim), &names);
    // A variant with too many textures is only marked and still returned, so it keeps its place in
    // the program.
    if (int(parsed.textureParams.size()) > gGraphicsCaps.maxTexUnits)
        sub->MarkTooManyTextures();
    for (const auto& b : parsed.bufferParams)
        params.AddBufferParam(b.index, b.name.c_str(), &names);
    return sub;
}

// Converts the variants the device can use and keeps their order. Skipped variants leave no gap,
// so the program may hold fewer than were parsed, or none; RemoveUnsupportedPrograms looks at the
// result later.
Program* CreateFromParsedProgram(const ParserProgram& parsed, ShaderType kind, int gpuProgramID,
                                 PropertyNamesSet& names)
{
    auto* program = new Program(int(parsed.subPrograms.size()), kind);
    program->SetGpuProgramID(gpuProgramID);
    // Marks the first variant kept, not the first one parsed. If variant 0 is skipped, variant 1
    // is the one compiled at once.
    bool first = true;
    for (const auto& parsedSub : parsed.subPrograms)
    {
        // Native shadow variants need samplers that some devices lack. The null device keeps them
        // whatever the capabilities say.
        if (parsedSub->keywords.test(kKeywordShadowsNative) && !IsNullDevice() &&
            !gGraphicsCaps.hasNativeShadowSamplers)
            continue;
        // A result other than 0 means the text is not for this device, as with a "!!GLES" text on
        // an ES3 device.
        if (CheckGpuProgramUsable(parsedSub->programText.c_str()) != 0)
            continue;
        SubProgram* sub = CreateFromParsedSubProgram(*parsedSub, names);
        if (first)
            sub->EnsureCompiled();
        first = false;
        program->AddSubProgram(sub);
    }
    return program;
}

// Null means the pass was left out on purpose, and the caller just goes on. The state is converted
// before the programs because they take `gpuProgramID` from it.
Pass* CreateFromParsedPass(const ParserPass& parsed, const Shader* owner)
{
    // Without deferred shading on the device its passes are left out.
    if (!gGraphicsCaps.hasDeferredShading && TagIs(parsed.state.tags, shadertag::LightMode(), "Deferred"))
        return nullptr;
    auto* pass = new Pass(Pass::kPassNormal);
    // References into the new pass: the helpers below fill its name set and state in place.
    PropertyNamesSet& names = pass->GetPropertyNames();
    ShaderState& state = pass->GetState();
    FromParsedShaderState(parsed.state, state, names);
    ShaderPassContext& context = GetSharedPassContext();
    // Needs the converted values, so it must stay behind FromParsedShaderState.
    state.BuildDeviceStates(0, *context.properties, context);
    CopyChannels(parsed.state.channels, pass->GetChannels());
    for (const auto& [key, value] : parsed.state.tags)
        pass->GetTags()[key] = value;
    pass->SetName(parsed.state.name);
    // The index doubles as the ShaderType value, so the slots of the tree and that enum must keep
    // the same order. Slot 0 is passed over.
    for (int kind = 1; kind < kProgramKindCount; ++kind)
    {
        if (!parsed.programs[kind])
            continue;
        Program* program = CreateFromParsedProgram(*parsed.programs[kind], ShaderType(kind), state.gpuProgramID, names);
        state.SetProgram(ShaderType(kind), program, owner);
        // Gives up this function's own reference. It has to follow SetProgram, after which the
        // state keeps the program alive.
        program->Release();
    }
    // Runs after the loop so that it sees all programs of the pass together.
    state.RemoveUnsupportedPrograms(owner);
    for (const ParserSetTexture& parsedStage : parsed.textureSetup)
    {
        TextureStage stage;
        stage.texture.index = parsedStage.texturePropertyID;
        AddName(names, parsedStage.texturePropertyID, kTextureStageBytes);
        stage.combColor = parsedStage.combColor;
        stage.combAlpha = parsedStage.combAlpha;
        stage.hasConstantColor = parsedStage.hasConstantColor;
        // Without the flag the colour is not converted, so its property names don't enter the set
        // and don't add to its size.
        if (parsedStage.hasConstantColor)
            stage.constantColor = ConvertParserVecVal(parsedStage.constantColor, names);
        stage.usesLightmapMatrix = parsedStage.usesLightmapMatrix;
        pass->GetTextureStages().push_back(stage);
    }
    return pass;
}

// False when the UsePass finds no pass (the caller drops its sub-shader).
bool AppendUsedPasses(const std::string& text, SubShader& sub, ShaderDependencies& deps, bool baked,
                      ShaderErrors& errors)
{
    // The last slash separates the parts: "A/B/BASE" means pass "BASE" of shader "A/B".
    const size_t slash = text.rfind('/');
    // Only a text without a shader part is reported here. A shader or pass that can't be found
    // makes the function return false with no error of its own.
    if (slash == std::string::npos || slash == 0)
    {
        errors.AddShaderError("UsePass: unable to separate shader/passname part in '" + text + "'", -1, false, false);
        return false;
    }
    // The position of the slash equals the length of the shader part, so 255 bytes still pass and
    // 256 do not.
    if (slash > kMaxUsePassShaderName)
        return false;
    // A shader can be known and still have no runtime shader, for instance while its own parse is
    // under way. That is why the pointer is tested.
    const FoundShader found = LookupIntShader(text.substr(0, slash), deps, baked);
    if (found.shader == nullptr || found.shader->GetSubShaderCount() == 0)
        return false;
    std::vector<Pass*> passes;
    // Only the first sub-shader of the other shader is searched.
    found.shader->GetSubShader(0).FindNamedPasses(text.substr(slash + 1), passes);
    // The passes are shared, not copied. Both shaders hold the same Pass and its reference count
    // keeps it alive, so changing it through one shader changes the other.
    for (Pass* pass : passes)
        sub.AddPass(pass);
    return !passes.empty();
}

// A pass drawn under a light mode nothing knows would be drawn as an always
// lit one: the shader's text is wrong (or its file damaged), so it fails.
void CheckLightMode(const Pass& pass, ShaderErrors& errors)
{
    // -1 means the pass has no LightMode tag, which is fine and gives no error.
    const int tag = pass.GetTag(shadertag::LightMode());
    // The error doesn't stop the conversion: the caller still adds the pass, and ParseShader has
    // tested the error list before this point. The shader comes back together with the error.
    if (tag != -1 && LightModeOfName(GetShaderTagName(tag)) == -1)
        errors.AddShaderError("Invalid lightMode: " + GetShaderTagName(tag), -1, false, false);
}

// Adds the passes in text order. A normal pass that comes back null is left out alone, but a
// UsePass that finds nothing gives up the whole sub-shader, including passes already added.
SubShader* CreateFromParsedSubShader(const ParserSubShader& parsed, ShaderDependencies& deps, bool baked,
                                     ShaderErrors& errors, const Shader* owner)
{
    auto* sub = new SubShader();
    for (const auto& basePass : parsed.passes)
    {
        if (basePass->kind == ParserBasePass::kPass)
        {
            if (Pass* pass = CreateFromParsedPass(static_cast<const ParserPass&>(*basePass), owner))
            {
                CheckLightMode(*pass, errors);
                sub->AddPass(pass);
            }
        }
        else if (basePass->kind == ParserBasePass::kUsePass)
        {
            if (!AppendUsedPasses(static_cast<const ParserUsePass&>(*basePass).name, *sub, deps, baked, errors))
            {
                // No shader holds the half-built sub-shader yet, so it has to be freed here.
                delete sub;
                return nullptr;
            }
        }
        else if (basePass->kind == ParserBasePass::kGrabPass)
        {
            const auto& grab = static_cast<const ParserGrabPass&>(*basePass);
            // A grab pass takes only its name, tags and optional texture name from the tree. It
            // has no parsed state or programs to convert.
            auto* pass = new Pass(Pass::kPassGrab);
            pass->SetName(grab.name);
            pass->GetTags() = grab.tags;
            if (!grab.textureName.empty())
                pass->SetGrabTextureName(FastPropertyName(grab.textureName.c_str()));
            CheckLightMode(*pass, errors);
            sub->AddPass(pass);
        }
    }
    for (const auto& tag : parsed.tags)
        sub->GetTags().insert(tag);
    sub->lod = parsed.lod;
    return sub;
}

// Builds the sheet of default values that the new shader is given. Each property is stored by its
// type; the attributes and description stay in the tree.
PropertySheet* BuildDefaultProperties(const ParserShader& parsed)
{
    auto* sheet = new PropertySheet();
    for (const ParserProperty& prop : parsed.properties)
    {
        const FastPropertyName name(prop.name.c_str());
        // Colours always get the gamma tag. Other types get it only when the property carries the
        // gamma flag.
        if (prop.type == ParserProperty::kColor || (prop.flags & ParserProperty::kGamma) != 0)
            sheet->SetGammaTag(name);
        switch (prop.type)
        {
        case ParserProperty::kTexture:
            sheet->AddTextureSlot(name, new TexEnv(TextureDimension(prop.texDim), prop.defTexture.c_str()));
            break;
        case ParserProperty::kFloat:
        case ParserProperty::kRange:
            // Only the default goes into the sheet, so a Range(0, 2) property with default 1.5 is
            // stored as the plain float 1.5.
            sheet->SetFloat(name, prop.defValue[0]);
            break;
        case ParserProperty::kColor:
        case ParserProperty::kVector:
            sheet->SetVector(name, Vector4f(prop.defValue[0], prop.defValue[1], prop.defValue[2], prop.defValue[3]));
            break;
        }
    }
    return sheet;
}
}  // namespace

// Always returns a shader, which may have no sub-shaders at all; ParseShader checks for that. The
// order counts: own sub-shaders first, then the fallback's, then linking over the full list.
IntShader* CreateFromParsedShader(const ParserShader& parsed, ShaderDependencies& deps, bool baked,
                                  ShaderErrors& errors, const Shader* owner)
{
    // A fresh parse collects its references into an empty list. With `baked` set, the caller's
    // list is kept and passed to the lookups.
    if (!baked)
        deps.clear();
    auto* shader = new IntShader();
    shader->name = parsed.name;
    // A shader naming itself is reported and left with an empty fallback name. The test for an
    // empty name comes first, so a nameless shader without a fallback isn't taken for one that
    // names itself.
    if (!parsed.fallbackName.empty() && parsed.fallbackName == parsed.name)
        errors.AddShaderError("can't fallback to the same shader name '" + parsed.name + "'", 0, true, false);
    else
        shader->fallbackName = parsed.fallbackName;
    shader->customEditorName = parsed.customEditorName;
    shader->dependencies = parsed.dependencies;
    shader->SetDefaultProperties(BuildDefaultProperties(parsed));
    for (const auto& parsedSub : parsed.subShaders)
        if (SubShader* sub = CreateFromParsedSubShader(*parsedSub, deps, baked, errors, owner))
            shader->GetSubShaders().push_back(sub);
    // Comes after the loop so that the fallback's sub-shaders stand behind the shader's own and
    // are chosen later.
    shader->ResolveFallback(GetParsingShaderName(), deps, baked);
    shader->LinkShader(deps, baked);
    return shader;
}

// Null when parsing fails or no sub-shader is left. The caller owns a returned shader, and should
// still read `errors`, since the conversion can add errors to a shader it returns.
IntShader* ParseShader(const char* text, size_t length, ShaderDependencies& deps, bool baked,
                       std::unique_ptr<ParserShader>& tree, ShaderErrors& errors, int renderer, const Shader* owner)
{
    errors.ClearNonProgramErrors();
    // Emptied first, so a name left by an earlier parse can't be taken for the name of this text.
    SetParsingShaderName(std::string());
    PreParseResult parsed = PreParseShader(text, length, renderer, errors);
    SetParsingShaderName(parsed.lastParsedName);
    // Moved out before the checks below, so the caller gets the tree even when no shader is made.
    tree = std::move(parsed.shader);
    if (!tree || errors.HasErrors())
        return nullptr;
    IntShader* shader = CreateFromParsedShader(*tree, deps, baked, errors, owner);
    // Counted after fallback and linking: a shader whose own sub-shaders were all dropped can
    // still live on those of its fallback.
    if (shader->GetSubShaderCount() > 0)
        return shader;
    if (!tree->fallbackOff)
        errors.AddShaderError("No subshaders can run on this graphics card", -1, true, false);
    delete shader;
    return nullptr;
}
}  // namespace Vendra
