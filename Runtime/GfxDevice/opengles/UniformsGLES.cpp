/*
 * Moves shader uniform values between the engine's parameter tables and OpenGL ES.
 * FillParamsBaseGLES turns the active blocks and uniforms of a linked program into parameters,
 * using the type table and UniformRegistrationNames to decide what each is stored as and called.
 * ApplyValuesBaseGLES later walks those parameters in the same order as the value stream: plain
 * vectors go through UniformCacheGLES, other loose values straight to GL, and block members into
 * the CPU copies of ConstantBuffersGLES. Those copies reach the driver when UpdateBuffers runs, so
 * it has to follow ApplyValuesBaseGLES and come before the draw. GL calls go through the global
 * table gCoreFuncGLES and act on the current context and program.
 */
#include "Runtime/GfxDevice/opengles/UniformsGLES.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr int kMaxUniformArraySize = 99;

// Pairs a complete GLSL name, index and member included, with the name the parameter is registered
// under. The match is exact, so an array element that has no row of its own keeps its GLSL name.
struct RemapEntry
{
    const char* glslName;
    const char* engineName;
};
constexpr RemapEntry kGlslRemap[] = {
    {"_glesLightSource[0].diffuse", "ludra_LightColor0"},
    {"_glesLightSource[1].diffuse", "ludra_LightColor1"},
    {"_glesLightSource[2].diffuse", "ludra_LightColor2"},
    {"_glesLightSource[3].diffuse", "ludra_LightColor3"},
    {"_glesLightSource[0].position", "ludra_LightPosition0"},
    {"_glesLightSource[1].position", "ludra_LightPosition1"},
    {"_glesLightSource[2].position", "ludra_LightPosition2"},
    {"_glesLightSource[3].position", "ludra_LightPosition3"},
    {"_glesLightSource[0].spotDirection", "ludra_SpotDirection0"},
    {"_glesLightSource[1].spotDirection", "ludra_SpotDirection1"},
    {"_glesLightSource[2].spotDirection", "ludra_SpotDirection2"},
    {"_glesLightSource[3].spotDirection", "ludra_SpotDirection3"},
    {"_glesLightSource[0].atten", "ludra_LightAtten0"},
    {"_glesLightSource[1].atten", "ludra_LightAtten1"},
    {"_glesLightSource[2].atten", "ludra_LightAtten2"},
    {"_glesLightSource[3].atten", "ludra_LightAtten3"},
    {"_glesLightModel.ambient", "glstate_lightmodel_ambient"},
};

constexpr int kMaxGlslNameLength = 1024;

// Decides which path a parameter takes: true means four floats in the stream and a send through
// the cache. UniformCacheGLES::Create and ApplyValuesBaseGLES must agree on this test, or the
// cache would have no slots for locations it is asked to send.
bool IsPlainVector(const GpuProgramParameters::ValueParameter& p)
{
    return !p.isMatrix && p.rowCount == 1 && p.arraySize <= 1;
}

// The name doubles as a tagged number: the mask picks the bits that tell the kind of built-in, the
// rest index its table. -1 has every bit set and could pass a mask test, so it is ruled out first.
bool IsBuiltinOfKind(int32_t name, uint32_t kind)
{
    return name != -1 && (uint32_t(name) & kShaderPropBuiltinMask) == kind;
}

// One row of the table that translates a GL type into the arguments of the Add calls in
// FillParamsBaseGLES. The kind decides which call is made and how size is read; paramType is not
// used for textures.
struct UniformTypeGLES
{
    GLenum type;
    int kind;  // 0 vector, 1 matrix, 2 texture
    ShaderParamType paramType;
    int size;  // columns, matrix rows, or texture dimension
};
constexpr UniformTypeGLES kUniformTypes[] = {
    {GL_FLOAT, 0, kShaderParamFloat, 1},
    {GL_FLOAT_VEC2, 0, kShaderParamFloat, 2},
    {GL_FLOAT_VEC3, 0, kShaderParamFloat, 3},
    {GL_FLOAT_VEC4, 0, kShaderParamFloat, 4},
    {GL_INT, 0, kShaderParamInt, 1},
    {GL_INT_VEC2, 0, kShaderParamInt, 2},
    {GL_INT_VEC3, 0, kShaderParamInt, 3},
    {GL_INT_VEC4, 0, kShaderParamInt, 4},
    {GL_BOOL, 0, kShaderParamBool, 1},
    {GL_BOOL_VEC2, 0, kShaderParamBool, 2},
    {GL_BOOL_VEC3, 0, kShaderParamBool, 3},
    {GL_BOOL_VEC4, 0, kShaderParamBool, 4},
    {GL_FLOAT_MAT3, 1, kShaderParamFloat, 3},
    {GL_FLOAT_MAT4, 1, kShaderParamFloat, 4},
    {GL_SAMPLER_2D, 2, kShaderParamFloat, kTexDim2D},
    {0x8B62 /*SAMPLER_2D_SHADOW*/, 2, kShaderParamFloat, kTexDim2D},
    {0x8B5F /*SAMPLER_3D*/, 2, kShaderParamFloat, kTexDim3D},
    {GL_SAMPLER_CUBE, 2, kShaderParamFloat, kTexDimCUBE},
    {0x8DC5 /*SAMPLER_CUBE_SHADOW*/, 2, kShaderParamFloat, kTexDimCUBE},
};

// A linear search; null for a type without a row, such as GL_FLOAT_MAT2, which makes
// FillParamsBaseGLES leave that uniform out.
const UniformTypeGLES* FindUniformType(GLenum type)
{
    for (const UniformTypeGLES& t : kUniformTypes)
        if (t.type == type)
            return &t;
    return nullptr;
}

// One matrix value: 16 floats of the stream or of the built-in table.
bool ReadMatrixValue(const GpuProgramParameters::ValueParameter& p, const BuiltinShaderParamValues* builtins,
                     const uint8_t*& stream, float out[16])
{
    if (stream != nullptr)
    {
        // A matrix in the stream is an int32 count followed by that many floats. With a count of
        // 9, nine floats are copied, the other seven stay zero and the stream moves on 40 bytes. A
        // count above 16 fills only the 16 floats of out, but the stream still skips them all, so
        // the next value is read from the right place.
        int32_t count = 0;
        std::memcpy(&count, stream, 4);
        count = count < 0 ? 0 : count;
        std::memset(out, 0, 64);
        std::memcpy(out, stream + 4, size_t(count < 16 ? count : 16) * 4);
        stream += 4 + size_t(count) * 4;
        return true;
    }
    // Without a stream only built-in matrices have a value. The index is checked against the table
    // size before use, and false tells the caller to leave the uniform as it is.
    const uint32_t index = uint32_t(p.name) & kShaderPropBuiltinIndexMask;
    if (builtins == nullptr || !IsBuiltinOfKind(p.name, kShaderPropBuiltinMatrix) || index >= uint32_t(kShaderMatCount))
        return false;
    std::memcpy(out, builtins->GetMatrixParam(int(index)).GetPtr(), 64);
    return true;
}

bool ReadVectorValue(const GpuProgramParameters::ValueParameter& p, const BuiltinShaderParamValues* builtins,
                     const uint8_t*& stream, float out[4])
{
    if (stream != nullptr)
    {
        // A vector takes 16 bytes in the stream whatever its column count, so a float advances it
        // as far as a vec4 does.
        std::memcpy(out, stream, 16);
        stream += 16;
        return true;
    }
    const uint32_t index = uint32_t(p.name) & kShaderPropBuiltinIndexMask;
    if (builtins == nullptr || !IsBuiltinOfKind(p.name, kShaderPropBuiltinVector) || index >= uint32_t(kShaderVecCount))
        return false;
    std::memcpy(out, builtins->GetVectorParam(int(index)).GetPtr(), 16);
    return true;
}

// The upper 3x3 of a column-major 4x4, columns packed.
void UpperMatrix3(const float in[16], float out[9])
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out[c * 3 + r] = in[c * 4 + r];
}
}  // namespace

void UniformCacheGLES::Create(int maxLocation)
{
    // Emptying the array first makes the fill reach every slot, so no value of an earlier program
    // survives. A maxLocation of 3 gives 4 slots of 4 words; a negative one gives none, and
    // CachedUniform then refuses every location.
    m_Slots.clear();
    m_Slots.resize_initialized(size_t(maxLocation < 0 ? 0 : maxLocation + 1) * 4, 0xFFFFFFFFu);
}

void UniformCacheGLES::Create(const GpuProgramParameters& params)
{
    int maxLocation = -1;
    for (const GpuProgramParameters::ValueParameter& p : params.GetValueParamsAsIs())
        if (IsPlainVector(p) && p.index > maxLocation)
            maxLocation = p.index;
    Create(maxLocation);
}

void UniformCacheGLES::Destroy()
{
    m_Slots.clear();
}

bool UniformCacheGLES::CachedUniform(int location, int count, const float* values, bool integer)
{
    if (location < 0 || location >= GetSlotCount() || count < 1 || count > 4)
        return false;
    uint32_t* slot = &m_Slots[size_t(location) * 4];
    // The comparison is on the raw floats, before any conversion. For an integer uniform 2.2 after
    // 2.7 is therefore sent again although both become 2, and 0.0 after -0.0 counts as a change.
    // An unchanged value returns true as well: the result tells whether the location was accepted,
    // not whether GL was called.
    if (std::memcmp(slot, values, size_t(count) * 4) == 0)
        return true;
    // The slot records what the program now holds. As glUniform calls write to the current
    // program, the program this cache belongs to must be the one in use.
    std::memcpy(slot, values, size_t(count) * 4);
    const CoreFuncGLES& gl = gCoreFuncGLES;
    if (!integer)
    {
        switch (count)
        {
            case 1: gl.glUniform1fv(location, 1, values); break;
            case 2: gl.glUniform2fv(location, 1, values); break;
            case 3: gl.glUniform3fv(location, 1, values); break;
            default: gl.glUniform4fv(location, 1, values); break;
        }
        return true;
    }
    GLint ints[4] = {};
    // The conversion drops the fraction towards zero: 2.7 becomes 2 and -1.5 becomes -1. Bool
    // uniforms take this path too, since GL accepts integer values for them.
    for (int i = 0; i < count; ++i)
        ints[i] = GLint(values[i]);
    switch (count)
    {
        case 1: gl.glUniform1iv(location, 1, ints); break;
        case 2: gl.glUniform2iv(location, 1, ints); break;
        case 3: gl.glUniform3iv(location, 1, ints); break;
        default: gl.glUniform4iv(location, 1, ints); break;
    }
    return true;
}

namespace gles
{
const char* GetGLSLPropertyNameRemapGLES(const char* glslName)
{
    if (glslName == nullptr)
        return nullptr;
    for (const RemapEntry& entry : kGlslRemap)
        if (std::strcmp(entry.glslName, glslName) == 0)
            return entry.engineName;
    return nullptr;
}

std::vector<UniformNameGLES> UniformRegistrationNames(const std::string& glslName, int arraySize)
{
    std::vector<UniformNameGLES> names;
    // An empty list makes the loop in FillParamsBaseGLES run zero times, so these uniforms get no
    // parameter.
    if (glslName.compare(0, 3, "gl_") == 0 || glslName == "_ludra_FogParams" || glslName == "_ludra_FogColor")
        return names;
    const char* remapped = GetGLSLPropertyNameRemapGLES(glslName.c_str());
    std::string name = remapped != nullptr ? remapped : glslName;
    bool endsWithIndexZero = false;
    if (!IsShaderParameterArray(name.c_str(), name.size(), arraySize, &endsWithIndexZero))
    {
        names.push_back({glslName, name});
        return names;
    }
    // Elements past the limit get no entry, so they have no parameter through which a value could
    // be set.
    if (arraySize > kMaxUniformArraySize)
    {
        ErrorString("GLSL: array sizes larger than 99 not supported");
        arraySize = kMaxUniformArraySize;
    }
    std::string base = glslName;
    // GL reports an array as "Colors[0]". Cutting the three characters gives "Colors", from which
    // the loop below builds lookup "Colors[7]" and registered name "Colors7". A remapped name
    // loses its suffix only if it has one, since it need not end the way the GLSL name does.
    if (endsWithIndexZero)
    {
        base.resize(base.size() - 3);
        if (remapped == nullptr)
            name = base;
        else if (name.size() > 3 && name.compare(name.size() - 3, 3, "[0]") == 0)
            name.resize(name.size() - 3);
    }
    // An array of one element keeps its name without a number, while the lookup stays exactly what
    // GL reported.
    if (arraySize <= 1)
    {
        names.push_back({glslName, name});
        return names;
    }
    for (int i = 0; i < arraySize; ++i)
        names.push_back({base + "[" + std::to_string(i) + "]", name + std::to_string(i)});
    return names;
}
}  // namespace gles

// Also run by the destructor, so the context that owns the buffers should still be current then.
// Records without a GL buffer are skipped.
void ConstantBuffersGLES::Clear()
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    for (Buffer& buffer : m_Buffers)
        if (buffer.buffer != 0 && gl.glDeleteBuffers != nullptr)
            gl.glDeleteBuffers(1, &buffer.buffer);
    m_Buffers.clear();
}

void ConstantBuffersGLES::SetCBInfo(int name, int size)
{
    if (size <= 0)
        return;
    // Declaring the same pair again changes nothing, so programs that share a block share one
    // record and its contents.
    for (const Buffer& buffer : m_Buffers)
        if (buffer.name == name && buffer.size == size)
            return;
    const CoreFuncGLES& gl = gCoreFuncGLES;
    Buffer record;
    record.name = name;
    record.size = size;
    record.contents.assign(size_t(size), 0);
    gl.glGenBuffers(1, &record.buffer);
    gl.glBindBuffer(GL_UNIFORM_BUFFER, record.buffer);
    // This only reserves the storage. The record starts out dirty with zeroed contents, so the
    // first UpdateBuffers uploads defined bytes even if no constant was ever set.
    gl.glBufferData(GL_UNIFORM_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
    gl.glBindBuffer(GL_UNIFORM_BUFFER, 0);
    m_Buffers.push_back(std::move(record));
}

int ConstantBuffersGLES::FindAndBindCB(int name, int bindingPoint, int size)
{
    for (size_t i = 0; i < m_Buffers.size(); ++i)
    {
        if (m_Buffers[i].name != name || m_Buffers[i].size != size)
            continue;
        // Only remembered here; the GL binding is made by UpdateBuffers. A negative point keeps
        // the one stored before.
        if (bindingPoint >= 0)
            m_Buffers[i].bindingPoint = bindingPoint;
        return int(i);
    }
    return -1;
}

// Records without a binding point are still uploaded by UpdateBuffers but not bound, until
// FindAndBindCB gives them a point again. No GL binding is undone here.
void ConstantBuffersGLES::ResetBinds()
{
    for (Buffer& buffer : m_Buffers)
        buffer.bindingPoint = -1;
}

bool ConstantBuffersGLES::SetCBConstant(int index, int offset, const void* data, int size)
{
    if (index < 0 || size_t(index) >= m_Buffers.size() || offset < 0 || size < 0 || data == nullptr)
        return false;
    Buffer& buffer = m_Buffers[size_t(index)];
    // Added in 64 bits, so a large offset plus size cannot wrap around and pass. A range that ends
    // exactly at the buffer's size is accepted.
    if (int64_t(offset) + size > buffer.size)
        return false;
    uint8_t* target = buffer.contents.data() + offset;
    // Writing the bytes already there leaves the record clean and spares the upload of the whole
    // buffer.
    if (std::memcmp(target, data, size_t(size)) != 0)
    {
        std::memcpy(target, data, size_t(size));
        buffer.dirty = true;
    }
    return true;
}

void ConstantBuffersGLES::UpdateBuffers()
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    for (Buffer& buffer : m_Buffers)
    {
        if (buffer.dirty)
        {
            gl.glBindBuffer(GL_UNIFORM_BUFFER, buffer.buffer);
            gl.glBufferData(GL_UNIFORM_BUFFER, buffer.size, buffer.contents.data(), GL_DYNAMIC_DRAW);
            gl.glBindBuffer(GL_UNIFORM_BUFFER, 0);
        }
        // Done for clean records too, because FindAndBindCB may have moved a record to another
        // point without changing its contents.
        if (buffer.bindingPoint >= 0 && gl.glBindBufferBase != nullptr)
            gl.glBindBufferBase(GL_UNIFORM_BUFFER, GLuint(buffer.bindingPoint), buffer.buffer);
        buffer.dirty = false;
    }
}

void FillParamsBaseGLES(uint32_t program, GpuProgramParameters& params, PropertyNamesSet* names, bool withTextures)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    char name[kMaxGlslNameLength + 1];
    if (gGraphicsCaps.gles.hasUniformBuffers && gl.glGetActiveUniformBlockiv != nullptr)
    {
        GLint blockCount = 0;
        gl.glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blockCount);
        for (GLint block = 0; block < blockCount; ++block)
        {
            GLsizei length = 0;
            name[0] = '\0';
            gl.glGetActiveUniformBlockName(program, GLuint(block), kMaxGlslNameLength, &length, name);
            // The reported length is clamped to the array, so the terminator always lands inside
            // its 1025 characters.
            name[length < 0 ? 0 : (length > kMaxGlslNameLength ? kMaxGlslNameLength : length)] = '\0';
            GLint size = 0;
            gl.glGetActiveUniformBlockiv(program, GLuint(block), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
            params.AddConstantBuffer(name, block, size);
            // Binding point and block index are the same number. ApplyValuesBaseGLES hands it to
            // FindAndBindCB as bindIndex, which is how the buffer and the block meet.
            gl.glUniformBlockBinding(program, GLuint(block), GLuint(block));
        }
    }

    GLint uniformCount = 0;
    gl.glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniformCount);
    int textureCount = 0;
    for (GLint i = 0; i < uniformCount; ++i)
    {
        GLsizei length = 0;
        GLint arraySize = 0;
        GLenum type = 0;
        name[0] = '\0';
        gl.glGetActiveUniform(program, GLuint(i), kMaxGlslNameLength, &length, &arraySize, &type, name);
        name[length < 0 ? 0 : (length > kMaxGlslNameLength ? kMaxGlslNameLength : length)] = '\0';
        const UniformTypeGLES* kind = FindUniformType(type);
        if (kind == nullptr)
            continue;
        for (const gles::UniformNameGLES& entry : gles::UniformRegistrationNames(name, arraySize))
        {
            // Each element is asked for separately, as its location is taken from GL rather than
            // computed from that of element 0.
            int location = gl.glGetUniformLocation(program, entry.lookup.c_str());
            int cbIndex = -1;
            if (location == -1)
            {
                // Inside a block: its byte offset stands for the location.
                if (gl.glGetActiveUniformsiv == nullptr)
                    continue;
                const GLuint index = GLuint(i);
                GLint offset = -1;
                GLint block = -1;
                gl.glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &offset);
                gl.glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &block);
                // Uniforms outside any block report -1 for both queries and are dropped here. The
                // block number also indexes the parameters' constant buffers, which were added in
                // block order above.
                if (offset < 0 || block < 0 || size_t(block) >= params.GetConstantBuffers().size())
                    continue;
                location = offset;
                cbIndex = block;
                // Elements after the first lie one array stride further each.
                if (entry.lookup != name && entry.lookup.back() == ']')
                {
                    GLint stride = 0;
                    gl.glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_ARRAY_STRIDE, &stride);
                    const size_t open = entry.lookup.rfind('[');
                    // The query describes the whole array, so its offset is that of element 0.
                    // With offset 80 and stride 16, "_Arr[2]" ends up at 80 + 2 * 16 = 112; atoi
                    // stops at the closing bracket.
                    location += stride * std::atoi(entry.lookup.c_str() + open + 1);
                }
            }
            const char* registered = entry.registered.c_str();
            if (kind->kind == 0)
                params.AddVectorParam(location, kind->paramType, kind->size, registered, cbIndex, names);
            else if (kind->kind == 1)
                params.AddMatrixParam(location, kind->paramType, registered, kind->size, kind->size, cbIndex, names);
            else if (withTextures && cbIndex < 0)
            {
                // The unit is written into the program once, here, which is why the program must
                // be current. Units are counted over registered samplers only, so they have no
                // gaps.
                gl.glUniform1i(location, textureCount);
                params.AddTextureParam(textureCount, textureCount, registered, TextureDimension(kind->size), names);
                ++textureCount;
            }
            if (kind->kind == 2)
                break;  // one unit for a sampler, arrays included
        }
    }
}

const uint8_t* ApplyValuesBaseGLES(UniformCacheGLES& cache, const GpuProgramParameters& params,
                                   const BuiltinShaderParamValues* builtins, const uint8_t* stream,
                                   ConstantBuffersGLES* buffers)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    for (const GpuProgramParameters::ValueParameter& p : params.GetValueParamsAsIs())
    {
        if (IsPlainVector(p))
        {
            float v[4];
            // Reading advances the stream even when the cache then refuses the location, so the
            // values that follow stay aligned.
            if (ReadVectorValue(p, builtins, stream, v))
                cache.CachedUniform(p.index, p.colCount, v, p.type != kShaderParamFloat);
            continue;
        }
        float m[16];
        if (!ReadMatrixValue(p, builtins, stream, m))
            continue;
        if (p.rowCount == 3 && p.colCount == 3)
        {
            float m3[9];
            UpperMatrix3(m, m3);
            gl.glUniformMatrix3fv(p.index, 1, GL_FALSE, m3);
        }
        else
            gl.glUniformMatrix4fv(p.index, 1, GL_FALSE, m);
    }
    for (const GpuProgramParameters::ConstantBuffer& cb : params.GetConstantBuffers())
    {
        // -1 when there are no buffers or no record for this name and size. The members are still
        // read below, because their values occupy the stream either way.
        const int record = buffers != nullptr ? buffers->FindAndBindCB(cb.name, cb.bindIndex, cb.size) : -1;
        for (const GpuProgramParameters::ValueParameter& p : cb.valueParams)
        {
            if (IsPlainVector(p))
            {
                float v[4];
                if (!ReadVectorValue(p, builtins, stream, v))
                    continue;
                if (p.type != kShaderParamFloat)
                {
                    // A block member is raw memory with no conversion by GL, so the integers
                    // themselves must be stored: 2.7 becomes the bits of int 2, carried in v
                    // without a change of value.
                    int32_t ints[4];
                    for (int c = 0; c < 4; ++c)
                        ints[c] = int32_t(v[c]);
                    std::memcpy(v, ints, 16);
                }
                if (record >= 0)
                    buffers->SetCBConstant(record, p.index, v, p.colCount * 4);
                continue;
            }
            float m[16];
            // The read comes first in the condition on purpose: with no record the value is
            // dropped, but the stream has still moved past it.
            if (!ReadMatrixValue(p, builtins, stream, m) || record < 0)
                continue;
            // Block matrices keep a 16-byte column stride, 3x3 ones too.
            buffers->SetCBConstant(record, p.index, m, p.rowCount == 3 && p.colCount == 3 ? 48 : 64);
        }
    }
    return stream;
}
