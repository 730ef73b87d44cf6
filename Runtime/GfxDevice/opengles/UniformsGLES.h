// Uniform traffic of OpenGL ES programs: a cache per program that keeps the
// last values sent to each location so that only changes reach the driver,
// and the names uniforms are registered under (built-in remaps, arrays
// split into one entry per element).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Containers/dynamic_array.h"

class BuiltinShaderParamValues;
class ConstantBuffersGLES;
class GpuProgramParameters;
class PropertyNamesSet;

class UniformCacheGLES
{
public:
    // Slots for locations 0 to maxLocation; every slot starts unlike any
    // value, so the first value of a uniform is always sent.
    void Create(int maxLocation);
    // Slots up to the highest location of the parameters' plain vectors
    // (those the cache serves; matrices bypass it).
    void Create(const GpuProgramParameters& params);
    void Destroy();
    int GetSlotCount() const { return int(m_Slots.size() / 4); }

    // Sends count (1 to 4) values to the location unless they equal, bit
    // for bit, what was sent last; integer uniforms get the values
    // truncated to integers. A location outside the cache (or count out of
    // range) is refused: false, nothing sent.
    bool CachedUniform(int location, int count, const float* values, bool integer);
    // The slots are shader memory.
    MemLabelId GetMemoryLabel() const { return m_Slots.get_memory_label(); }

private:
    dynamic_array<uint32_t> m_Slots{kMemShader};
};

namespace gles
{
// The engine's built-in name a GLSL uniform is registered under, or null.
const char* GetGLSLPropertyNameRemapGLES(const char* glslName);

struct UniformNameGLES
{
    std::string lookup;      // what glGetUniformLocation is asked for
    std::string registered;  // what the parameter is called
};
// The entries of one active uniform: the remapped name for a plain one,
// name0 to nameN-1 for an array (at most 99, logging larger sizes); empty
// for the names that are never registered (gl_ and the fog built-ins).
std::vector<UniformNameGLES> UniformRegistrationNames(const std::string& glslName, int arraySize);
}  // namespace gles

// Reads the active uniforms and uniform blocks of a linked program into the
// parameters (the program must be current): blocks become constant buffers
// bound at their own index, uniforms vector, matrix or (withTextures)
// texture parameters, samplers set to consecutive units.
void FillParamsBaseGLES(uint32_t program, GpuProgramParameters& params, PropertyNamesSet* names, bool withTextures);

// Sends the values of the parameters' uniforms, plain vectors through the
// cache: from the stream the parameter table prepared (values, then the
// constant buffers' values, which go into their buffers), or, without a
// stream, the built-in values the names stand for. Returns the stream past
// the values (null without one).
const uint8_t* ApplyValuesBaseGLES(UniformCacheGLES& cache, const GpuProgramParameters& params,
                                   const BuiltinShaderParamValues* builtins, const uint8_t* stream,
                                   ConstantBuffersGLES* buffers);

// The uniform buffers of constant-buffer blocks, one record per name and
// size (the whole pair is the key: blocks may be 64 KB and more), each with
// a CPU copy uploaded before a draw when a value changed.
class ConstantBuffersGLES
{
public:
    ConstantBuffersGLES() = default;
    ~ConstantBuffersGLES() { Clear(); }
    ConstantBuffersGLES(const ConstantBuffersGLES&) = delete;
    ConstantBuffersGLES& operator=(const ConstantBuffersGLES&) = delete;

    void Clear();
    void SetCBInfo(int name, int size);
    // The record's index, or -1; a binding point of 0 or more is stored.
    int FindAndBindCB(int name, int bindingPoint, int size);
    void ResetBinds();
    // Writes size bytes at the offset; false, writing nothing, for an index
    // or a range outside the buffer.
    bool SetCBConstant(int index, int offset, const void* data, int size);
    void UpdateBuffers();

    size_t GetCount() const { return m_Buffers.size(); }
    bool IsDirty(int index) const { return index >= 0 && size_t(index) < m_Buffers.size() && m_Buffers[index].dirty; }

private:
    struct Buffer
    {
        int name = 0;
        int size = 0;
        std::vector<uint8_t> contents;
        uint32_t buffer = 0;
        int bindingPoint = -1;
        bool dirty = true;
    };
    std::vector<Buffer> m_Buffers;
};
