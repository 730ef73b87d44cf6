/*
 * Turns a pass's described values into device state objects and sets them, together with the
 * chosen programs, on the device. FindPropsAffectingStateBlocks lists the float properties that
 * feed the states, ComputeStateBlockValuesHash makes a key from their current values, and
 * BuildDeviceStates keeps one record per key. ApplyShaderState picks sub-programs first, then
 * sends their parameters or the fixed-function values, and last looks up the record for the key.
 * Variants the device refuses are gathered across the program kinds and removed from all of them;
 * when no usable choice remains, the installed fallback supplies error programs.
 */
#include "Runtime/Shaders/ShaderImpl/ShaderState.h"

#include <cmath>
#include <cstring>
#include <span>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/GraphicsHelper.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/ShaderProgram.h"
#include "Runtime/Utilities/MurmurHash2A.h"

namespace Vendra
{
bool g_GlobalAllowShaderStencil = true;
int g_GlobalFogMode = 0;

namespace
{
// Bounds the retries in FindSubProgramsToUse, where a round that meets an unsupported variant
// marks it and starts over.
constexpr int kMaxSelectionRounds = 10;
// Its hooks are null until installed, so each is tested before it is called.
ShaderStateFallback gFallback;

// Truncated toward zero, then clamped; NaN gives the low end.
int ToRange(float v, int low, int high)
{
    // The negated test also catches NaN, and both limits are checked before the cast because
    // converting an out-of-range float to int is undefined. In the range 0 to 8, 2.9 gives 2 and
    // 12.0 gives 8.
    if (!(v > float(low)))
        return low;
    if (v >= float(high))
        return high;
    return int(v);
}

int ToInt(float v)
{
    // 2147483520 is the largest float below 2^31. Values at or beyond it on either side give the
    // int limits, NaN gives 0, and the rest can be cast without overflow.
    if (!(v > -2147483520.0f))
        return v != v ? 0 : -2147483647 - 1;
    if (v >= 2147483520.0f)
        return 2147483647;
    return int(v);
}

// A value that names a property is never constant, even if the property currently holds the same
// number, since another material may change it.
bool IsConstant(const FloatVal& v, float value)
{
    return !v.name.IsValid() && v.value == value;
}
}  // namespace

void SetShaderStateFallback(const ShaderStateFallback& fallback)
{
    gFallback = fallback;
}

// A set with one property-fed value is not default, so its stencil stays enabled whatever that
// property holds.
bool StencilOpVals::IsDefault() const
{
    return IsConstant(comparison, 8.0f) && IsConstant(pass, 0.0f) && IsConstant(fail, 0.0f) &&
           IsConstant(zFail, 0.0f);
}

uint32_t ComputeStateBlockValuesHash(const std::vector<int>& names, const PropertySheet& sheet,
                                     const ShaderPassContext& context)
{
    // Key 0 is the record the conversion built: a state no property feeds
    // keeps that one record for every material.
    if (names.empty())
        return 0;
    // The raw bytes are hashed in list order, so keys can be compared only when they come from the
    // same list. Even 0.0 and -0.0 give different bytes.
    std::vector<float> values;
    values.reserve(names.size());
    for (int id : names)
    {
        FastPropertyName name;
        name.index = id;
        shaderprops::PropertyLocation location;
        values.push_back(shaderprops::GetFloat(sheet, context, name, location));
    }
    return MurmurHash2A(values.data(), values.size() * sizeof(float), 0x9747B28Cu);
}

bool AddPropertyToArray(const PropertySheet& defaults, std::vector<int>& list, const FloatVal& value)
{
    if (!value.name.IsValid() || value.name.IsBuiltin())
        return false;
    bool present = false;
    for (int id : list)
        present = present || id == value.name.index;
    if (!present)
        list.push_back(value.name.index);
    // The answer does not depend on whether the name was already listed: a second value naming the
    // same global-only property still reports true.
    return defaults.GetFloatsMap().count(value.name) == 0;
}

ShaderState::ShaderState()
{
    // In the order of the blend array: factors 1 and 0 for colour and again for alpha, both
    // operations 0, all four write mask bits (15), then alpha test and alpha to mask off.
    const float blendDefaults[9] = {1, 0, 1, 0, 0, 0, 15, 0, 0};
    for (int i = 0; i < 9; ++i)
        blend[i].value = blendDefaults[i];
    depth[0].value = 1.0f;
    depth[1].value = float(kFuncLEqual);
    raster[0].value = float(kCullBack);
}

// Gives back the one reference that SetProgram took for each filled slot.
ShaderState::~ShaderState()
{
    for (Program*& program : m_Programs)
        if (program != nullptr)
        {
            program->Release();
            program = nullptr;
        }
}

void ShaderState::SetProgram(ShaderType kind, Program* program, const Shader* owner)
{
    if (program == nullptr || kind <= kShaderNone || kind >= kShaderTypeCount)
        return;
    // A refused program is not stored, and nothing in this class clears the flag again, so one
    // such program marks the whole state as not supported.
    if (!program->IsSupported(owner))
    {
        m_NotSupported = true;
        return;
    }
    // The program's refused sets are copied so that RemoveUnsupportedPrograms can take the same
    // keyword combinations out of the other kinds as well.
    for (const ShaderKeywordSet& set : program->GetUnsupportedVariants())
        m_UnsupportedVariants.push_back(set);
    // Retain comes before Release so that setting the program already in the slot cannot drop its
    // last reference.
    program->Retain();
    if (m_Programs[kind] != nullptr)
        m_Programs[kind]->Release();
    m_Programs[kind] = program;
    program->ComputeSupportsShadows();
}

// Meant to run after the programs are set, as it applies the sets gathered from all of them.
// Losing variants can leave a program unsupported, so each is asked again.
void ShaderState::RemoveUnsupportedPrograms(const Shader* shader)
{
    if (m_UnsupportedVariants.empty())
        return;
    for (Program* program : m_Programs)
        if (program != nullptr)
        {
            program->RemoveVariants(m_UnsupportedVariants);
            if (!program->IsSupported(shader))
                m_NotSupported = true;
        }
}

bool ShaderState::GetSupportsFullForwardShadows() const
{
    for (Program* program : m_Programs)
        if (program != nullptr && program->GetSupportsFullForwardShadows())
            return true;
    return false;
}

// Rebuilds the state's own list and flag, but only appends to shaderList, which can so collect the
// names of several states. stencilRef and alphaTestRef are left out because they are read at apply
// time and are not part of a record.
void ShaderState::FindPropsAffectingStateBlocks(const PropertySheet& defaults, std::vector<int>& shaderList)
{
    m_StateProperties.clear();
    m_DependsOnGlobalProperties = false;
    // The |= always evaluates its right side, so names go on being added after the flag is set; a
    // short-circuiting || would stop filling the list.
    auto add = [&](const FloatVal& v) { m_DependsOnGlobalProperties |= AddPropertyToArray(defaults, m_StateProperties, v); };
    for (const FloatVal& v : blend)
        add(v);
    for (const FloatVal& v : depth)
        add(v);
    for (const FloatVal& v : raster)
        add(v);
    add(stencilReadMask);
    add(stencilWriteMask);
    for (const StencilOpVals& ops : stencilOps)
    {
        add(ops.comparison);
        add(ops.pass);
        add(ops.fail);
        add(ops.zFail);
    }
    for (int id : m_StateProperties)
    {
        bool present = false;
        for (int have : shaderList)
            present = present || have == id;
        if (!present)
            shaderList.push_back(id);
    }
}

// The returned reference points into the vector and holds only until another record is added. For
// a known key the values are not read again.
const ShaderState::DeviceStates& ShaderState::BuildDeviceStates(uint32_t key, const PropertySheet& sheet,
                                                                const ShaderPassContext& context)
{
    for (const DeviceStates& record : m_DeviceStates)
        if (record.key == key)
            return record;
    auto f = [&](const FloatVal& v) { return v.Get(sheet, context); };

    // Clamping comes before the narrowing casts: without it a factor of 300 would wrap to 44 in a
    // uint8_t, while here it becomes 10.
    GfxBlendState b;
    b.srcBlend = uint8_t(ToRange(f(blend[0]), 0, 10));
    b.dstBlend = uint8_t(ToRange(f(blend[1]), 0, 10));
    b.srcBlendAlpha = uint8_t(ToRange(f(blend[2]), 0, 10));
    b.dstBlendAlpha = uint8_t(ToRange(f(blend[3]), 0, 10));
    b.blendOp = uint8_t(ToRange(f(blend[4]), 0, 20));
    b.blendOpAlpha = uint8_t(ToRange(f(blend[5]), 0, 20));
    b.renderTargetWriteMask = uint32_t(ToRange(f(blend[6]), 0, 15));
    b.alphaTest = uint8_t(ToRange(f(blend[7]), 0, 8));
    b.alphaToMask = f(blend[8]) != 0.0f ? 1 : 0;

    GfxDepthState d;
    d.depthWrite = f(depth[0]) != 0.0f ? 1 : 0;
    d.depthFunc = uint8_t(ToRange(f(depth[1]), 0, 8));

    GfxRasterState r;
    r.cullMode = CullMode(ToRange(f(raster[0]), 0, 2));
    r.depthBias = ToInt(f(raster[1]));
    r.slopeScaledDepthBias = f(raster[2]);

    GfxStencilState s;
    s.readMask = uint8_t(ToRange(f(stencilReadMask), 0, 255));
    s.writeMask = uint8_t(ToRange(f(stencilWriteMask), 0, 255));
    // The both-faces set, when not default, replaces the set of each face that is not culled. With
    // back culling the front takes stencilOps[0] and the back keeps stencilOps[2]; with no culling
    // both take stencilOps[0].
    const StencilOpVals* front = &stencilOps[1];
    const StencilOpVals* back = &stencilOps[2];
    if (!stencilOps[0].IsDefault())
    {
        if (r.cullMode != kCullFront)
            front = &stencilOps[0];
        if (r.cullMode != kCullBack)
            back = &stencilOps[0];
    }
    // Either face alone enables the stencil; a face left at default keeps the initial values of
    // GfxStencilState.
    if (!front->IsDefault())
    {
        s.stencilEnable = 1;
        s.stencilFuncFront = uint8_t(ToRange(f(front->comparison), 0, 8));
        s.stencilPassOpFront = uint8_t(ToRange(f(front->pass), 0, 7));
        s.stencilFailOpFront = uint8_t(ToRange(f(front->fail), 0, 7));
        s.stencilZFailOpFront = uint8_t(ToRange(f(front->zFail), 0, 7));
    }
    if (!back->IsDefault())
    {
        s.stencilEnable = 1;
        s.stencilFuncBack = uint8_t(ToRange(f(back->comparison), 0, 8));
        s.stencilPassOpBack = uint8_t(ToRange(f(back->pass), 0, 7));
        s.stencilFailOpBack = uint8_t(ToRange(f(back->fail), 0, 7));
        s.stencilZFailOpBack = uint8_t(ToRange(f(back->zFail), 0, 7));
    }

    DeviceStates record;
    record.key = key;
    // Without a device the record is still kept under its key, with null state objects.
    if (IsGfxDevice())
    {
        GfxDevice& device = GetGfxDevice();
        record.blend = device.CreateBlendState(b);
        record.depth = device.CreateDepthState(d);
        record.raster = device.CreateRasterState(r);
        record.stencil = device.CreateStencilState(s);
    }
    m_DeviceStates.push_back(record);
    return m_DeviceStates.back();
}

bool ShaderState::IsShaderStateSupported() const
{
    if (m_NotSupported)
        return false;
    // Only the first record is judged, so property-fed factors count with the values they had when
    // it was built. With no record, or one built without a device, there is nothing to hold
    // against the caps.
    if (m_DeviceStates.empty() || m_DeviceStates.front().blend == nullptr)
        return true;
    const GfxBlendState& b = m_DeviceStates.front().blend->sourceState;
    const GraphicsCaps& caps = gGraphicsCaps;
    // The factors that need the capability depend on the side: 3 and 6 as a source, 2 and 4 as a
    // destination. A factor of 2 therefore passes as srcBlend but not as dstBlend.
    auto srcColor = [](int v) { return v == 3 || v == 6; };
    auto dstColor = [](int v) { return v == 2 || v == 4; };
    if (!caps.hasBlendSrcColor && (srcColor(b.srcBlend) || srcColor(b.srcBlendAlpha) || dstColor(b.dstBlend) ||
                                   dstColor(b.dstBlendAlpha)))
        return false;
    if (!caps.hasSeparateAlphaBlend &&
        (b.srcBlend != b.srcBlendAlpha || b.dstBlend != b.dstBlendAlpha || b.blendOp != b.blendOpAlpha))
        return false;
    auto sub = [](int op) { return op == 1 || op == 2; };
    auto minMax = [](int op) { return op == 3 || op == 4; };
    if (!caps.hasBlendSub && (sub(b.blendOp) || sub(b.blendOpAlpha)))
        return false;
    if (!caps.hasBlendMinMax && (minMax(b.blendOp) || minMax(b.blendOpAlpha)))
        return false;
    if (!caps.hasBlendLogicOps && b.blendOp >= 5)
        return false;
    return true;
}

bool ShaderState::FindSubProgramsToUse(const Shader* shader, const Pass* pass, SubProgram* out[kShaderTypeCount],
                                       const ShaderPassContext& context)
{
    bool failed = false;
    bool retried = false;
    // Each round picks all kinds anew, because a variant marked by a later kind may already have
    // been chosen by an earlier one. A round without a refusal ends the loop; the tenth refusal in
    // a row counts as failure.
    for (int round = 0;; ++round)
    {
        bool unsupported = false;
        for (int kind = 0; kind < kShaderTypeCount; ++kind)
        {
            out[kind] = nullptr;
            if (m_Programs[kind] == nullptr)
                continue;
            ShaderKeywordSet matched;
            ShaderSnippetResult result;
            out[kind] = m_Programs[kind]->GetMatchingSubProgram(shader, pass, context.keywords, matched, result);
            if (result == kShaderSnippetUnsupported)
            {
                unsupported = true;
                // Both the requested and the matched set are marked in every program, not just the
                // one that refused, so the stages drop the combination together.
                for (Program* program : m_Programs)
                    if (program != nullptr)
                    {
                        program->MarkVariantAsUnsupported(context.keywords);
                        program->MarkVariantAsUnsupported(matched);
                    }
            }
        }
        if (!unsupported)
            break;
        retried = true;
        if (round + 1 >= kMaxSelectionRounds)
        {
            failed = true;
            break;
        }
    }
    // The retries found a choice, so the refused sets are now removed for good; this still fails
    // if a program is left unsupported by it.
    if (retried && !failed)
    {
        for (Program* program : m_Programs)
            if (program != nullptr)
                for (const ShaderKeywordSet& set : program->GetUnsupportedVariants())
                    m_UnsupportedVariants.push_back(set);
        RemoveUnsupportedPrograms(shader);
        failed = m_NotSupported;
    }
    // A combined GLSL program picked for the fragment kind is not used without a vertex pick
    // beside it.
    if (out[kShaderVertex] == nullptr && out[kShaderFragment] != nullptr &&
        out[kShaderFragment]->GetGpuProgram() != nullptr &&
        out[kShaderFragment]->GetGpuProgram()->GetGpuProgramType() == kShaderGpuProgramGLSLCombined)
        failed = true;
    if (!failed)
        return true;
    // Cleared first, so that with no hook installed the caller gets only nulls rather than a
    // partial choice.
    for (int kind = 0; kind < kShaderTypeCount; ++kind)
        out[kind] = nullptr;
    if (gFallback.useErrorPrograms != nullptr)
    {
        gFallback.useErrorPrograms(out);
        for (SubProgram* sub : std::span(out, kShaderTypeCount))
            if (sub != nullptr)
                sub->EnsureCompiled();
    }
    // Refused variants mean the device lacks support; a failure without any retry is reported as
    // an error in the shader.
    if (retried && gFallback.markNotSupported != nullptr)
        gFallback.markNotSupported(shader);
    else if (!retried && gFallback.markHasErrors != nullptr)
        gFallback.markHasErrors(shader);
    return false;
}

// Returns the channels of the chosen vertex sub-program, or null without a device or when the
// fixed-function path is taken.
const ChannelAssigns* ShaderState::ApplyShaderState(uint32_t key, const PropertySheet& sheet,
                                                    const ShaderPassContext& context, const Shader* shader,
                                                    const Pass* pass)
{
    if (!IsGfxDevice())
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    SubProgram* subPrograms[kShaderTypeCount];
    // The result can be ignored: on failure the array already holds the error programs or nulls.
    FindSubProgramsToUse(shader, pass, subPrograms, context);

    if (GfxThreadableDevice* threadable = dynamic_cast<GfxThreadableDevice*>(&device))
    {
        GpuProgram* programs[kShaderTypeCount] = {};
        const GpuProgramParameters* params[kShaderTypeCount] = {};
        // Declared outside the loop because values points into these buffers until
        // SetShadersThreadable has been called; they are gone when this block ends.
        std::vector<uint8_t> buffers[kShaderTypeCount];
        const uint8_t* values[kShaderTypeCount] = {};
        for (int kind = 0; kind < kShaderTypeCount; ++kind)
        {
            SubProgram* sub = subPrograms[kind];
            if (sub == nullptr)
                continue;
            GpuProgramParameters& p = sub->GetParams();
            // Parameters are made ready before their size is asked, as the buffer is sized from
            // it.
            if (!p.IsReady())
                p.MakeReady();
            buffers[kind].resize(p.GetValuesSize());
            p.PrepareValues(&sheet, &context, buffers[kind].data());
            programs[kind] = sub->GetGpuProgram();
            params[kind] = &p;
            values[kind] = buffers[kind].data();
        }
        threadable->SetShadersThreadable(programs, params, values);
    }
    else
        device.SetShadersMainThread(subPrograms);

    const ChannelAssigns* channels = nullptr;
    if (subPrograms[kShaderVertex] != nullptr)
        channels = &subPrograms[kShaderVertex]->GetChannels();
    else
    {
        const int mode = fogMode == -1 ? g_GlobalFogMode : fogMode;
        GraphicsHelper::EnableFFFog(mode, fogStart, fogEnd, fogDensity, fogColor, sheet, context);
        device.SetFFLighting(lighting, separateSpecular, ColorMaterialMode(colorMaterial));
        if (lighting)
            GraphicsHelper::SetFFMaterial(ambient, diffuse, specular, emission, shininess, sheet, context);
        GraphicsHelper::SetFFColor(color, sheet, context);
    }

    // Global values can change without the caller's key following, so the key is made again from
    // the current values and its record built before the lookup below.
    if (m_DependsOnGlobalProperties)
    {
        key = ComputeStateBlockValuesHash(m_StateProperties, sheet, context);
        BuildDeviceStates(key, sheet, context);
    }
    const DeviceStates* record = nullptr;
    for (const DeviceStates& r : m_DeviceStates)
        if (r.key == key)
        {
            record = &r;
            break;
        }
    // An unknown key builds a record only when there are none; otherwise the first one is used.
    // Records for other keys therefore have to be built before the state is applied.
    if (record == nullptr)
        record = m_DeviceStates.empty() ? &BuildDeviceStates(key, sheet, context) : &m_DeviceStates.front();
    GraphicsHelper::SetBlendState(record->blend, alphaTestRef, sheet, context);
    device.SetDepthState(record->depth);
    device.SetRasterState(record->raster);
    // Read on every apply and passed beside the state object, so a material can change its
    // reference without needing a new record.
    const int reference = ToRange(stencilRef.Get(sheet, context), 0, 255);
    if (g_GlobalAllowShaderStencil)
        device.SetStencilState(record->stencil, reference);
    else
        device.SetStencilRefWhenStencilWasSkipped(reference);
    return channels;
}
}  // namespace Vendra
