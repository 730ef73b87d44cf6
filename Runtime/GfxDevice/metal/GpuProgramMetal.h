// Metal shading-language programs: a sub-program text of a shader asset or
// generated fixed-function text compiled into a library on the device, its
// entry function wrapped for the pipelines, and the writing of each
// program's values into its block of the constant ring, converted to the
// declared component type.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/Native/Metal/Metal.h"
#include "Runtime/GfxDevice/GpuProgram.h"

class BuiltinShaderParamValues;
class ConstantBuffersMetal;
class MaterialPropertyBlock;

// Null (after printing the messages and the numbered text) when the text
// does not compile; a library with warnings is used.
mtl::Ref<mtl::Library> CreateMTLLibraryFromSource(const std::string& source);

class GpuProgramMetal final : public GpuProgram
{
public:
    explicit GpuProgramMetal(ShaderType stage);
    ~GpuProgramMetal() override = default;

    void ApplyGpuProgram(const GpuProgramParameters& params, const uint8_t* values) override;
    // Built-in values only (the fixed-function programs).
    void ApplyFFPGpuProgram(const GpuProgramParameters& params, const BuiltinShaderParamValues& values);

    bool LoadBinary(const mtl::Library& library, const char* entryName);
    bool CompileSource(const std::string& source, const char* entryName);
    // "metal_vs" marks a vertex program, any other tag a fragment one; the
    // source starts after the 8-character tag and its separator.
    void CreateFromVendraSource(const std::string& text);

    mtl::Function* GetFunction() const { return m_Function.get(); }
    ShaderType GetShaderType() const { return m_ShaderType; }
    const std::string& GetLabel() const { return m_Label; }
    void SetLabel(const std::string& label) { m_Label = label; }
    // Checked once against the first parameters it is used with.
    int validated = 0;  // 0 not yet, 1 good, 2 refused

private:
    void ApplyValueParams(const GpuProgramParameters& params, const BuiltinShaderParamValues* builtins,
                          const uint8_t*& cursor, const uint8_t* end);

    std::string m_Label;
    mtl::Ref<mtl::Function> m_Function;
    ShaderType m_ShaderType;
};

GpuProgramMetal* CreateMetalShaderVendra(const std::string& text);
GpuProgramMetal* CreateMetalShaderSource(ShaderType stage, const std::string& source, const char* entryName);
GpuProgramMetal* CreateMetalShaderFromLibrary(ShaderType stage, const mtl::Library& library, const char* entryName);

namespace metal
{
// Component conversion into a constant block (the source is always float):
// float 4 bytes, int and any type above 4 truncated 32-bit integers, bool
// one byte, half 2 bytes, short the low 16 bits. Returns the bytes written.
size_t WriteToCB(uint8_t* destination, int type, const float* source, int count);
size_t ComponentBytes(int type);
// The functor's forms for material property blocks: bool goes as 4 bytes.
size_t SetVectorVal(uint8_t* destination, int type, const float* values, int count);
size_t SetMatrixVal(uint8_t* destination, int type, const float* matrix);
// Whether every value parameter of the first constant buffer lies inside it
// and the buffer fits the ring; the reason when not.
bool CheckConstantLayout(const GpuProgramParameters& params, std::string& reason);
}  // namespace metal
