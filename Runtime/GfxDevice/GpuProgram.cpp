/*
 * Picks a program builder by the prefix of a shader text, and keeps the parameters that a program
 * reads. Parameters are added while a program is reflected, then MakeReady sorts them and builds a
 * name index. PrepareValues resolves them into one flat byte buffer, taking built-in values from
 * the device and the others through the property services. Builders and services are file-wide
 * tables of function pointers that other layers install, and they are tested for null before use.
 * The last part cuts #ifdef blocks out of GLSL text.
 */
#include "Runtime/GfxDevice/GpuProgram.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
GpuProgramBuilders gBuilders;
ShaderPropertyServices gPropertyServices;

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Texts with these prefixes are turned down for whichever real renderer is running.
const char* const kForeignPrefixes[] = {
    "vs_2_0", "vs_3_0", "ps_2_0", "ps_3_0", "vs_4_0_level_9", "ps_4_0_level_9", "vs_dx11", "vs_4_0", "vs_5_0",
    "ps_dx11", "ps_4_0", "ps_5_0", "gs_4_0", "gs_5_0", "hs_5_0", "ds_5_0", "vs_360", "ps_360", "sce_vp_rsx",
    "sce_fp_rsx", "sce_vp_psp2", "sce_fp_psp2", "sce_vp_psm", "sce_fp_psm", "sce_vs", "sce_ps", "sce_hs", "sce_ds",
    "sce_gs"};
const char* const kArbPrefixes[] = {"!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0"};

bool StartsWithAny(const char* text, const char* const* prefixes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (StartsWith(text, prefixes[i]))
            return true;
    return false;
}

// Without a device this reports the null renderer, for which CheckGpuProgramUsable accepts any
// text while creation yields no program.
GfxDeviceRenderer CurrentRenderer()
{
    GfxDevice* device = GetUncheckedRealGfxDevice();
    return device != nullptr ? device->GetRenderer() : kGfxRendererNull;
}

bool IsBuiltinName(int32_t name)
{
    // The value -1 stands for no name, yet it has all bits set and would pass the mask test, so it
    // is excluded by itself.
    return (uint32_t(name) & kShaderPropBuiltinMask) != 0 && name != -1;
}

const BuiltinShaderParamValues* BuiltinValues()
{
    GfxDevice* device = GetUncheckedGfxDevice();
    return device != nullptr ? &device->GetBuiltinParamValues() : nullptr;
}

// Gives a reference in every case: to the device's value, to the property's own storage, or to a
// shared zero when nothing is found. A built-in name never reaches the property services, and one
// of another kind or with an index out of range reads as zero.
const Vector4f& ReadVector(const void* sheet, const void* context, int32_t name)
{
    static const Vector4f zero;
    if (IsBuiltinName(name))
    {
        const uint32_t index = uint32_t(name) & kShaderPropBuiltinIndexMask;
        const BuiltinShaderParamValues* values = BuiltinValues();
        if ((uint32_t(name) & kShaderPropBuiltinMask) == kShaderPropBuiltinVector && values != nullptr &&
            index < uint32_t(kShaderVecCount))
            return values->GetVectorParam(int(index));
        return zero;
    }
    if (gPropertyServices.getVector != nullptr)
        if (const Vector4f* v = gPropertyServices.getVector(sheet, context, name))
            return *v;
    return zero;
}

const Matrix4x4f& ReadMatrix(const void* sheet, const void* context, int32_t name)
{
    static const Matrix4x4f zero;
    if (IsBuiltinName(name))
    {
        const uint32_t index = uint32_t(name) & kShaderPropBuiltinIndexMask;
        const BuiltinShaderParamValues* values = BuiltinValues();
        if ((uint32_t(name) & kShaderPropBuiltinMask) == kShaderPropBuiltinMatrix && values != nullptr &&
            index < uint32_t(kShaderMatCount))
            return values->GetMatrixParam(int(index));
        return zero;
    }
    if (gPropertyServices.getMatrix != nullptr)
        if (const Matrix4x4f* m = gPropertyServices.getMatrix(sheet, context, name))
            return *m;
    return zero;
}

float ReadFloat(const void* sheet, const void* context, int32_t name)
{
    // A built-in scalar is the x component of a built-in vector.
    if (IsBuiltinName(name))
        return ReadVector(sheet, context, name).x;
    if (gPropertyServices.getFloat != nullptr)
        if (const float* f = gPropertyServices.getFloat(sheet, context, name))
            return *f;
    return 0.0f;
}

TexEnvData ReadTexEnv(const void* sheet, const void* context, int32_t name, TextureDimension dimension)
{
    TexEnvData data;
    // Set ahead of the service call, so the dimension is there even if no service is installed.
    // Four bits are kept, which turns kTexDimUnknown (-1) into 15.
    data.dimension = uint32_t(dimension) & 0xF;
    if (gPropertyServices.getTexEnvData != nullptr)
        gPropertyServices.getTexEnvData(sheet, context, name, dimension, data);
    return data;
}

uint8_t* WriteValue(const GpuProgramParameters::ValueParameter& p, const void* sheet, const void* context,
                    uint8_t* out)
{
    // The matrix form is a 4-byte count of 16 followed by 64 bytes of floats. Copying with memcpy
    // means that the output pointer needs no particular alignment.
    if (p.isMatrix || p.arraySize > 1)
    {
        const int32_t count = 16;
        std::memcpy(out, &count, 4);
        std::memcpy(out + 4, ReadMatrix(sheet, context, p.name).GetPtr(), 64);
        return out + GpuProgramParameters::kMatrixBytes;
    }
    // A scalar fills the first float and leaves the other three zero; a vector of two or more
    // columns is copied with all four floats. Both take 16 bytes.
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (p.colCount == 1)
        v[0] = ReadFloat(sheet, context, p.name);
    else
        std::memcpy(v, ReadVector(sheet, context, p.name).GetPtr(), 16);
    std::memcpy(out, v, 16);
    return out + GpuProgramParameters::kVectorBytes;
}

bool ValueParameterByName(const GpuProgramParameters::ValueParameter& a, const GpuProgramParameters::ValueParameter& b)
{
    return a.name < b.name;
}
}  // namespace

// The output owns both objects. Whoever takes one over must clear the pointer here first, or it is
// deleted with the output.
CreateGpuProgramOutput::~CreateGpuProgramOutput()
{
    delete params;
    delete channelAssigns;
}

// Creates the object on first use and returns the same one afterwards, so a null params means that
// no builder asked for it.
GpuProgramParameters& CreateGpuProgramOutput::CreateParams()
{
    if (params == nullptr)
        params = new GpuProgramParameters();
    return *params;
}

ChannelAssigns& CreateGpuProgramOutput::CreateChannelAssigns()
{
    if (channelAssigns == nullptr)
        channelAssigns = new ChannelAssigns();
    return *channelAssigns;
}

void SetGpuProgramBuilders(const GpuProgramBuilders& builders)
{
    gBuilders = builders;
}

void SetShaderPropertyServices(const ShaderPropertyServices& services)
{
    gPropertyServices = services;
}

const ShaderPropertyServices& GetShaderPropertyServices()
{
    return gPropertyServices;
}

// Turns a name into its identifier, with -1 for a null or unknown name. Once a naming service is
// installed its answer is final and the built-in lookup below is not reached. The fallback joins
// the kind bits with the index, which ReadVector and ReadMatrix take apart again with the two
// masks.
int32_t InternShaderPropertyName(const char* name)
{
    if (name == nullptr)
        return -1;
    if (gPropertyServices.internName != nullptr)
        return gPropertyServices.internName(name);
    // Built-in names have fixed identifiers, shader layer or not.
    int builtin = -1;
    if (IsVectorBuiltinParam(name, &builtin))
        return int32_t(kShaderPropBuiltinVector | uint32_t(builtin));
    if (IsMatrixBuiltinParam(name, &builtin))
        return int32_t(kShaderPropBuiltinMatrix | uint32_t(builtin));
    if (IsTexEnvBuiltinParam(name, &builtin))
        return int32_t(kShaderPropBuiltinTexEnv | uint32_t(builtin));
    return -1;
}

// Returns 0 when the text may be used and 1 when it may not. The null renderer accepts everything,
// and so do a null text and a prefix that is not listed here.
int CheckGpuProgramUsableForRenderer(const char* text, GfxDeviceRenderer renderer)
{
    if (renderer == kGfxRendererNull)
        return 0;
    if (text == nullptr)
        return 0;
    if (StartsWith(text, "!!GLSL"))
        return 1;
    // Must come before the shorter "!!GLES", which would match these texts too and judge them by
    // the wrong renderer.
    if (StartsWith(text, "!!GLES3"))
        return renderer == kGfxRendererOpenGLES3x ? 0 : 1;
    if (StartsWith(text, "!!GLES"))
        return renderer == kGfxRendererOpenGLES20 ? 0 : 1;
    if (StartsWithAny(text, kForeignPrefixes, std::size(kForeignPrefixes)))
        return 1;
    if (StartsWith(text, "metal_vs") || StartsWith(text, "metal_fs"))
        return renderer == kGfxRendererMetal ? 0 : 1;
    if (StartsWithAny(text, kArbPrefixes, std::size(kArbPrefixes)))
        return 1;
    return 0;
}

int CheckGpuProgramUsable(const char* text)
{
    return CheckGpuProgramUsableForRenderer(text, CurrentRenderer());
}

// Returns null whenever no program can be made. Texts meant for another platform are refused
// silently, so a shader carrying several variants does not fill the log; unrecognised ones give a
// warning.
GpuProgram* CreateGpuProgramForRenderer(const std::string& text, CreateGpuProgramOutput& output,
                                        GfxDeviceRenderer renderer)
{
    const char* s = text.c_str();
    if (StartsWith(s, "!!GLSL"))
        return nullptr;
    // The seven characters of "!!GLES3" are cut off before the builder sees the text, and six for
    // "!!GLES" below. Metal texts are passed on whole, prefix included.
    if (StartsWith(s, "!!GLES3"))
        return renderer == kGfxRendererOpenGLES3x && gBuilders.createGLSL != nullptr
                   ? gBuilders.createGLSL(text.substr(7), output)
                   : nullptr;
    if (StartsWith(s, "!!GLES"))
        return renderer == kGfxRendererOpenGLES20 && gBuilders.createGLSL != nullptr
                   ? gBuilders.createGLSL(text.substr(6), output)
                   : nullptr;
    if (StartsWithAny(s, kForeignPrefixes, std::size(kForeignPrefixes)) || StartsWith(s, "agal_vs") ||
        StartsWith(s, "agal_ps"))
        return nullptr;
    if (StartsWith(s, "metal_vs") || StartsWith(s, "metal_fs"))
        return renderer == kGfxRendererMetal && gBuilders.createMetal != nullptr ? gBuilders.createMetal(text)
                                                                                  : nullptr;
    // This compares the whole text, not a prefix.
    if (text == "!!error")
    {
        printf_console("Shader had programs with errors, disabling subshader\n");
        return nullptr;
    }
    if (text.empty())
        WarningString("GpuProgram creation error: empty shader string");
    else
        WarningString("Failed to create a shader variant (starts with '" + text.substr(0, 10) +
                      "'). You probably have precompiled shader asset from an old Ludra version.");
    return nullptr;
}

GpuProgram* CreateGpuProgram(const std::string& text, CreateGpuProgramOutput& output)
{
    return CreateGpuProgramForRenderer(text, output, CurrentRenderer());
}

// Keeps the names sorted and unique, which the binary search in Contains relies on. The size is
// counted on the first insertion only: adding name 5 with 16 bytes twice raises the total by 16
// and returns false the second time.
bool PropertyNamesSet::Insert(int32_t name, uint32_t size)
{
    auto it = std::lower_bound(m_Names.begin(), m_Names.end(), name);
    if (it != m_Names.end() && *it == name)
        return false;
    m_Names.insert(it, name);
    m_ByteSize += size;
    return true;
}

bool PropertyNamesSet::Contains(int32_t name) const
{
    return std::binary_search(m_Names.begin(), m_Names.end(), name);
}

void GpuProgramParameters::AddValue(const ValueParameter& value, int cbIndex, uint32_t size, PropertyNamesSet* names)
{
    // An index of -1 or one past the last buffer puts the value among the loose parameters.
    if (cbIndex >= 0 && size_t(cbIndex) < m_ConstantBuffers.size())
        m_ConstantBuffers[size_t(cbIndex)].valueParams.push_back(value);
    else
        m_ValueParams.push_back(value);
    // Grows for repeated names as well, since PrepareValues writes a value for each entry, not for
    // each distinct name.
    m_ValuesSize += size;
    // Marks the sorted order and the name index as stale, so the next MakeReady rebuilds them.
    m_Status = 1;
    // Built-in values come from the device, not from properties, so the set of property names
    // leaves them out.
    if (names != nullptr && value.name != -1 && !IsBuiltinName(value.name))
        names->Insert(value.name, size);
}

void GpuProgramParameters::AddVectorParam(int gpuIndex, ShaderParamType type, int columns, const char* name,
                                          int cbIndex, PropertyNamesSet* names)
{
    ValueParameter p;
    p.name = InternShaderPropertyName(name);
    p.index = gpuIndex;
    p.arraySize = 1;
    p.type = type;
    p.rowCount = 1;
    p.colCount = uint8_t(columns);
    p.isMatrix = false;
    AddValue(p, cbIndex, kVectorBytes, names);
}

void GpuProgramParameters::AddMatrixParam(int gpuIndex, ShaderParamType type, const char* name, int rows, int columns,
                                          int cbIndex, PropertyNamesSet* names)
{
    const int cbID = (cbIndex >= 0 && size_t(cbIndex) < m_ConstantBuffers.size())
                         ? m_ConstantBuffers[size_t(cbIndex)].GetID()
                         : 0;
    // A matrix that the built-in table takes is not added to the value list, so it uses no space
    // in the prepared buffer and FindParam does not find it.
    if (m_BuiltinParams.CheckMatrixParam(name, gpuIndex, rows, columns, cbID))
    {
        int index = -1;
        // Instance matrices also record the position of their buffer in m_ConstantBuffers, which
        // is not the same as the ID passed above; -1 means no buffer.
        if (IsShaderInstanceMatrixParam(name, &index))
            m_BuiltinParams.mat[index].cbIndex =
                cbIndex >= 0 && size_t(cbIndex) < m_ConstantBuffers.size() ? cbIndex : -1;
        return;
    }
    ValueParameter p;
    p.name = InternShaderPropertyName(name);
    p.index = gpuIndex;
    p.arraySize = 1;
    p.type = type;
    p.rowCount = uint8_t(rows);
    p.colCount = uint8_t(columns);
    p.isMatrix = true;
    AddValue(p, cbIndex, kMatrixBytes, names);
}

void GpuProgramParameters::AddTextureParam(int gpuIndex, int samplerIndex, const char* name,
                                           TextureDimension dimension, PropertyNamesSet* names)
{
    const int32_t id = InternShaderPropertyName(name);
    m_TextureParams.push_back({id, gpuIndex, samplerIndex, dimension});
    m_ValuesSize += kTextureBytes;
    m_Status = 1;
    if (names != nullptr && id != -1 && !IsBuiltinName(id))
        names->Insert(id, kTextureBytes);
}

// The status stays as it was, because MakeReady neither sorts nor indexes buffer parameters.
void GpuProgramParameters::AddBufferParam(int gpuIndex, const char* name, PropertyNamesSet* names)
{
    const int32_t id = InternShaderPropertyName(name);
    m_BufferParams.push_back({id, gpuIndex});
    m_ValuesSize += kBufferBytes;
    if (names != nullptr && id != -1 && !IsBuiltinName(id))
        names->Insert(id, kBufferBytes);
}

// Returns the index that the value and matrix methods take as cbIndex, so a buffer has to be added
// before its members. The index stays good later, as MakeReady sorts inside the buffers but does
// not reorder them.
int GpuProgramParameters::AddConstantBuffer(const char* name, int bindIndex, int size)
{
    ConstantBuffer buffer;
    buffer.name = InternShaderPropertyName(name);
    buffer.bindIndex = int16_t(bindIndex);
    buffer.size = size;
    m_ConstantBuffers.push_back(std::move(buffer));
    m_Status = 1;
    return int(m_ConstantBuffers.size()) - 1;
}

// Sorts the parameters and builds the name index. Positions are recorded after each list is
// sorted, since sorting later would leave them pointing at other entries. With loose names 9 and
// 4, and a 4 in buffer 0, the index becomes loose 4, buffered 4, loose 9.
void GpuProgramParameters::MakeReady()
{
    if (m_Status == 2)
        return;
    m_NamedParams.clear();
    std::stable_sort(m_ValueParams.begin(), m_ValueParams.end(), ValueParameterByName);
    for (size_t i = 0; i < m_ValueParams.size(); ++i)
        m_NamedParams.push_back({m_ValueParams[i].name, -1, uint16_t(i)});
    for (size_t b = 0; b < m_ConstantBuffers.size(); ++b)
    {
        std::vector<ValueParameter>& params = m_ConstantBuffers[b].valueParams;
        std::stable_sort(params.begin(), params.end(), ValueParameterByName);
        for (size_t i = 0; i < params.size(); ++i)
            m_NamedParams.push_back({params[i].name, int16_t(b), uint16_t(i)});
    }
    // Stability matters here: for equal names the loose parameter stays ahead of those in buffers,
    // and lower buffers ahead of higher ones.
    std::stable_sort(m_NamedParams.begin(), m_NamedParams.end(),
                     [](const NameIndexEntry& a, const NameIndexEntry& b) { return a.name < b.name; });
    m_Status = 2;
}

const std::vector<GpuProgramParameters::ValueParameter>& GpuProgramParameters::GetValueParams()
{
    MakeReady();
    return m_ValueParams;
}

// Searches the index as the last MakeReady left it, so parameters added since then are not found
// reliably until it runs again. The first match wins, and cbIndex becomes -1 for a loose
// parameter. The pointer refers into the vectors and may dangle after another parameter is added.
const GpuProgramParameters::ValueParameter* GpuProgramParameters::FindParam(int32_t name, int* cbIndex) const
{
    for (const NameIndexEntry& entry : m_NamedParams)
    {
        if (entry.name != name)
            continue;
        if (cbIndex != nullptr)
            *cbIndex = entry.cbIndex;
        if (entry.cbIndex < 0)
            return entry.position < m_ValueParams.size() ? &m_ValueParams[entry.position] : nullptr;
        const ConstantBuffer& buffer = m_ConstantBuffers[size_t(entry.cbIndex)];
        return entry.position < buffer.valueParams.size() ? &buffer.valueParams[entry.position] : nullptr;
    }
    return nullptr;
}

const GpuProgramParameters::TextureParameter* GpuProgramParameters::FindTextureParam(int32_t name,
                                                                                    TextureDimension dimension) const
{
    // Name and dimension must both match, so one name may stand for textures of different
    // dimensions.
    for (const TextureParameter& p : m_TextureParams)
        if (p.name == name && p.dimension == dimension)
            return &p;
    return nullptr;
}

// Writes loose values, then those of each constant buffer in turn, then textures, then compute
// buffers, and returns the end of the written data. Whoever reads the block must walk the lists in
// the same order. The buffer must have room for all of it, as no size is checked here.
uint8_t* GpuProgramParameters::PrepareValues(const void* sheet, const void* context, uint8_t* buffer)
{
    // Sorting first fixes the order in which values are written; a sort between writing and
    // reading would mismatch them.
    MakeReady();
    uint8_t* out = buffer;
    for (const ValueParameter& p : m_ValueParams)
        out = WriteValue(p, sheet, context, out);
    for (const ConstantBuffer& cb : m_ConstantBuffers)
        for (const ValueParameter& p : cb.valueParams)
            out = WriteValue(p, sheet, context, out);
    for (const TextureParameter& t : m_TextureParams)
    {
        const TexEnvData data = ReadTexEnv(sheet, context, t.name, t.dimension);
        std::memcpy(out, &data, kTextureBytes);
        out += kTextureBytes;
    }
    for (const BufferParameter& b : m_BufferParams)
    {
        // Without a service the ID is 0, but its bytes are still written so that the layout does
        // not change.
        const ComputeBufferID id =
            gPropertyServices.getComputeBuffer != nullptr ? gPropertyServices.getComputeBuffer(sheet, context, b.name) : 0;
        std::memcpy(out, &id, kBufferBytes);
        out += kBufferBytes;
    }
    return out;
}

bool IsShaderParameterArray(const char* name, size_t nameLength, int arraySize, bool* endsWithIndexZero)
{
    // Four characters are the least that leave a name before the suffix: "a[0]" passes and a bare
    // "[0]" does not. The flag reports the suffix alone, whatever the array size.
    const bool zero = name != nullptr && nameLength >= 4 && std::strncmp(name + nameLength - 3, "[0]", 3) == 0;
    if (endsWithIndexZero != nullptr)
        *endsWithIndexZero = zero;
    return arraySize > 1 || zero;
}

namespace glsl
{
namespace
{
bool IsSpace(char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}
}  // namespace

// Joins the bodies of all "#ifdef name" blocks and, if asked, puts the text outside them into
// rest. For name X and "a\n#ifdef X\nb\n#endif\nc" the result is "\nb\n" and rest is "a\nc". The
// rest string must not be the source itself, since it is cleared before the source is copied.
std::string ExtractDefineBlock(const std::string& name, const std::string& source, std::string* rest)
{
    const std::string opener = "#ifdef " + name;
    std::string result;
    struct Block
    {
        size_t ifdef;
        size_t endif;
    };
    std::vector<Block> blocks;
    size_t search = 0;
    while (search < source.size())
    {
        const size_t at = source.find(opener, search);
        if (at == std::string::npos)
            break;
        const size_t afterName = at + opener.size();
        // The name has to end at white space, so looking for VERTEX does not stop at VERTEX2. The
        // search then goes on one character further.
        if (afterName >= source.size() || !IsSpace(source[afterName]))
        {
            search = at + 1;
            continue;
        }
        size_t pos = afterName;
        int depth = 1;
        size_t endif = std::string::npos;
        while (depth > 0)
        {
            const size_t nextEndif = source.find("#endif", pos);
            if (nextEndif == std::string::npos)
                break;
            // "#if" also matches #ifdef and #ifndef, so any nested conditional raises the depth
            // and its #endif does not close the outer block.
            const size_t nextIf = source.find("#if", pos);
            if (nextIf != std::string::npos && nextIf < nextEndif)
            {
                ++depth;
                pos = nextIf + 3;
            }
            else
            {
                --depth;
                pos = nextEndif + 6;
                if (depth == 0)
                    endif = nextEndif;
            }
        }
        if (endif == std::string::npos)
            break;  // a block without its #endif ends the search
        result.append(source, afterName, endif - afterName);
        blocks.push_back({at, endif});
        // Continues behind the closing #endif, so a nested block of the same name is not extracted
        // a second time.
        search = endif + 6;
    }
    if (rest != nullptr)
    {
        if (blocks.empty())
            *rest = source;
        else
        {
            rest->clear();
            size_t from = 0;
            for (const Block& b : blocks)
            {
                if (b.ifdef > from)
                    rest->append(source, from, b.ifdef - from);
                // Skips the six characters of #endif and the one after it, normally the line
                // break. The minimum covers a text that ends right at #endif.
                from = std::min(source.size(), b.endif + 7);
            }
            if (from < source.size())
                rest->append(source, from, std::string::npos);
        }
    }
    return result;
}
}  // namespace glsl
