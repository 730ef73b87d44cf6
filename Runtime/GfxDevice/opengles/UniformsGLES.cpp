#include "Runtime/GfxDevice/opengles/UniformsGLES.h"

#include <cstring>
#include <utility>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr int kMaxUniformArraySize = 99;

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
};
}  // namespace

void UniformCacheGLES::Create(int maxLocation)
{
    m_Slots.assign(size_t(maxLocation < 0 ? 0 : maxLocation + 1) * 4, 0xFFFFFFFFu);
}

void UniformCacheGLES::Destroy()
{
    std::vector<uint32_t>().swap(m_Slots);
}

bool UniformCacheGLES::CachedUniform(int location, int count, const float* values, bool integer)
{
    if (location < 0 || location >= GetSlotCount() || count < 1 || count > 4)
        return false;
    uint32_t* slot = &m_Slots[size_t(location) * 4];
    if (std::memcmp(slot, values, size_t(count) * 4) == 0)
        return true;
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
    if (arraySize > kMaxUniformArraySize)
    {
        ErrorString("GLSL: array sizes larger than 99 not supported");
        arraySize = kMaxUniformArraySize;
    }
    std::string base = glslName;
    if (endsWithIndexZero)
    {
        base.resize(base.size() - 3);
        if (remapped == nullptr)
            name = base;
        else if (name.size() > 3 && name.compare(name.size() - 3, 3, "[0]") == 0)
            name.resize(name.size() - 3);
    }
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
        if (bindingPoint >= 0)
            m_Buffers[i].bindingPoint = bindingPoint;
        return int(i);
    }
    return -1;
}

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
    if (int64_t(offset) + size > buffer.size)
        return false;
    uint8_t* target = buffer.contents.data() + offset;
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
        if (buffer.bindingPoint >= 0 && gl.glBindBufferBase != nullptr)
            gl.glBindBufferBase(GL_UNIFORM_BUFFER, GLuint(buffer.bindingPoint), buffer.buffer);
        buffer.dirty = false;
    }
}
