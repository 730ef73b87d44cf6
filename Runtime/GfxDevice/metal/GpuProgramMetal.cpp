/*
 * Turns shader text or an entry point of a compiled library into a Metal function, and later feeds
 * that program its parameters. The creation functions end in LoadBinary, which stores the
 * function, and all but the library one compile text first. At draw time values come either from a
 * packed stream or from the built-in parameters, and both routes meet in ApplyValueParams, which
 * writes them into the stage's constant block. The stream carries no names, so it must be read in
 * exactly the order of the parameter lists: loose values, first constant buffer, other buffers,
 * textures.
 */
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/metal/BuffersMetal.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The function name looked up in tagged shader text; the other creation functions are given a name
// by their caller.
const char* const kEntryPoint = "xlatMtlMain";

// The text line by line, numbered, never past its end.
void DebugTextLineByLine(const std::string& text)
{
    size_t start = 0;
    int line = 1;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        printf_console("%4d: %.*s\n", line++, int(end - start), text.data() + start);
        start = end + 1;
    }
}

}  // namespace

namespace metal
{
// These sizes must match the strides used in WriteToCB, because the bounds checks in this file are
// computed from them.
size_t ComponentBytes(int type)
{
    switch (type)
    {
        case 2: return 1;
        case 3:
        case 4: return 2;
        default: return 4;
    }
}

// Converts floats to the parameter's type, packs them without gaps and returns the bytes written.
// It does not know how much room there is, so the caller has to check that first. Copying with
// memcpy lets the destination have any alignment.
size_t WriteToCB(uint8_t* destination, int type, const float* source, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const float v = source[i];
        switch (type)
        {
            case 0: std::memcpy(destination + i * 4, &v, 4); break;
            case 2: destination[i] = v != 0.0f ? 1 : 0; break;
            case 3:
            {
                const uint16_t h = FloatToHalf(v);
                std::memcpy(destination + i * 2, &h, 2);
                break;
            }
            case 4:
            {
                // Going through a signed 32-bit integer gives negative values a defined result:
                // -1.5 becomes -1 and is stored as 65535.
                const uint16_t s = uint16_t(int32_t(v));
                std::memcpy(destination + i * 2, &s, 2);
                break;
            }
            default:
            {
                const int32_t n = int32_t(v);
                std::memcpy(destination + i * 4, &n, 4);
                break;
            }
        }
    }
    return ComponentBytes(type) * size_t(count);
}

size_t SetVectorVal(uint8_t* destination, int type, const float* values, int count)
{
    // Unlike WriteToCB, a boolean vector is written as 32-bit integers.
    return WriteToCB(destination, type == 2 ? 1 : type, values, count);
}

size_t SetMatrixVal(uint8_t* destination, int type, const float* matrix)
{
    // Any type but 0 is written as halves, so a matrix takes either 64 or 32 bytes.
    return WriteToCB(destination, type != 0 ? 3 : 0, matrix, 16);
}

// Looks at the first constant buffer only, the one ApplyValueParams fills. The reason is set just
// when the result is false, and having no constant buffers counts as valid.
bool CheckConstantLayout(const GpuProgramParameters& params, std::string& reason)
{
    const auto& buffers = params.GetConstantBuffers();
    if (buffers.empty())
        return true;
    const GpuProgramParameters::ConstantBuffer& cb = buffers[0];
    if (cb.size < 0 || cb.size > ConstantBuffersMetal::kBufferSize)
    {
        reason = "constant buffer of " + std::to_string(cb.size) + " bytes (at most " +
                 std::to_string(ConstantBuffersMetal::kBufferSize) + ")";
        return false;
    }
    for (const GpuProgramParameters::ValueParameter& p : cb.valueParams)
    {
        const int count = p.rowCount == 1 ? p.colCount : 16;
        // Summed in 64 bits so that a huge offset cannot wrap round and appear to fit. Four floats
        // at offset 240 end at 256 and fit a 256-byte buffer; at offset 244 they end at 260 and
        // are refused.
        const int64_t end = int64_t(p.index) + int64_t(ComponentBytes(p.type)) * count;
        if (p.index < 0 || end > cb.size)
        {
            reason = "parameter at offset " + std::to_string(p.index) + " ends at " + std::to_string(end) +
                     ", past its constant buffer of " + std::to_string(cb.size) + " bytes";
            return false;
        }
    }
    return true;
}
}  // namespace metal

mtl::Ref<mtl::Library> CreateMTLLibraryFromSource(const std::string& source)
{
    if (metal::g_Device == nullptr)
        return nullptr;
    mtl::Error error;
    // Set beforehand so that the message below has some text even if the compiler supplies none.
    error.localizedDescription = "<unknown>";
    mtl::Ref<mtl::Library> library = metal::g_Device->NewLibraryWithSource(source, &error);
    // The missing library decides, not the error object, which Metal may also fill with warnings
    // on success. The numbered source lets the lines named in the compiler's message be found.
    if (library == nullptr)
    {
        printf_console("%s\n%s\n\n", error.localizedDescription.c_str(), error.localizedFailureReason.c_str());
        DebugTextLineByLine(source);
    }
    return library;
}

GpuProgramMetal::GpuProgramMetal(ShaderType stage) : m_ShaderType(stage)
{
    m_GpuProgramType = stage == kShaderVertex ? kShaderGpuProgramVertex : kShaderGpuProgramFragment;
    m_Reserved = 2;
}

bool GpuProgramMetal::LoadBinary(const mtl::Library& library, const char* entryName)
{
    m_Function = library.NewFunctionWithName(entryName);
    if (m_Function == nullptr)
        printf_console("Metal: Failed to get shader entry point '%s'\n", entryName);
    return m_Function != nullptr;
}

bool GpuProgramMetal::CompileSource(const std::string& source, const char* entryName)
{
    mtl::Ref<mtl::Library> library = CreateMTLLibraryFromSource(source);
    return library != nullptr && LoadBinary(*library, entryName);
}

// The text is an eight-character tag, one separator and then the source, which starts at index 9.
// The tag overrides the stage given to the constructor, and any tag other than "metal_vs" means
// fragment.
void GpuProgramMetal::CreateFromVendraSource(const std::string& text)
{
    const bool vertex = text.compare(0, 8, "metal_vs") == 0;
    m_ShaderType = vertex ? kShaderVertex : kShaderFragment;
    m_GpuProgramType = vertex ? kShaderGpuProgramVertex : kShaderGpuProgramFragment;
    // The length is tested first because substr throws when its start lies past the end. A failure
    // is recorded on the program, which stays a valid object.
    if (text.size() < 9 || !CompileSource(text.substr(9), kEntryPoint))
        m_NotSupported = true;
}

// A non-null cursor selects the packed stream and is moved along for the caller; otherwise the
// built-ins are used. If the stream runs short, the remaining parameters are left unwritten.
void GpuProgramMetal::ApplyValueParams(const GpuProgramParameters& params, const BuiltinShaderParamValues* builtins,
                                       const uint8_t*& cursor, const uint8_t* end)
{
    auto& device = *metal::GetMetalDevice();
    ConstantBuffersMetal& ring = device.GetConstantBuffers();
    const auto& buffers = params.GetConstantBuffers();
    if (buffers.empty() || buffers[0].valueParams.empty())
        return;
    uint8_t* base = ring.StageBlockForWrite(m_ShaderType);
    const int space = ring.StageSize(m_ShaderType);
    for (const GpuProgramParameters::ValueParameter& p : buffers[0].valueParams)
    {
        const bool vector = p.rowCount == 1;
        // A vector fills 16 bytes of the stream whatever its width, but only its own components
        // are written: three floats consume 16 bytes and store 12.
        const int count = vector ? std::min<int>(p.colCount, 4) : 16;
        // Starts at zero, so a short matrix is padded with zeros and a parameter with no matching
        // built-in is written as zeros.
        float values[16] = {};
        if (cursor != nullptr)
        {
            if (vector)
            {
                if (end - cursor < 16)
                    return;
                std::memcpy(values, cursor, 16);
                cursor += 16;
            }
            else
            {
                if (end - cursor < 4)
                    return;
                int32_t n = 0;
                std::memcpy(&n, cursor, 4);
                // A matrix is a count followed by that many floats, so a full one takes 4 + 64 =
                // 68 bytes. The count is checked before it is multiplied or used as a copy size.
                if (n < 0 || n > 16 || end - cursor < 4 + n * 4)
                    return;
                std::memcpy(values, cursor + 4, size_t(n) * 4);
                cursor += 4 + n * 4;
            }
        }
        else if (builtins != nullptr)
        {
            // For built-ins the name is a bit field holding a kind and an index. The kind must
            // agree with the parameter's shape and the index lie within the table before anything
            // is read.
            const uint32_t index = uint32_t(p.name) & kShaderPropBuiltinIndexMask;
            const uint32_t kind = uint32_t(p.name) & kShaderPropBuiltinMask;
            if (vector && kind == kShaderPropBuiltinVector && index < uint32_t(kShaderVecCount))
                std::memcpy(values, &builtins->GetVectorParam(int(index)), 16);
            else if (!vector && kind == kShaderPropBuiltinMatrix && index < uint32_t(kShaderMatCount))
                std::memcpy(values, builtins->GetMatrixParam(int(index)).GetPtr(), 64);
        }
        // Nothing is written outside the stage's space in the block.
        const int64_t bytes = int64_t(metal::ComponentBytes(p.type)) * count;
        // Skips this parameter rather than returning, because the cursor has already passed its
        // value and the next ones are still in step.
        if (base == nullptr || p.index < 0 || p.index + bytes > space)
            continue;
        metal::WriteToCB(base + p.index, p.type, values, count);
    }
}

void GpuProgramMetal::ApplyGpuProgram(const GpuProgramParameters& params, const uint8_t* values)
{
    const uint8_t* cursor = values;
    const uint8_t* end = values != nullptr ? values + params.GetValuesSize() : nullptr;
    // The values of parameters outside constant buffers come first.
    if (cursor != nullptr)
        for (const GpuProgramParameters::ValueParameter& p : params.GetValueParamsAsIs())
            cursor += p.rowCount == 1 ? GpuProgramParameters::kVectorBytes : GpuProgramParameters::kMatrixBytes;
    if (cursor != nullptr && cursor > end)
        return;
    // With null values this writes zeros for the first buffer's parameters, and no textures are
    // set.
    ApplyValueParams(params, nullptr, cursor, end);
    if (cursor == nullptr)
        return;
    const auto& buffers = params.GetConstantBuffers();
    // Starts at 1 because the call above has consumed buffer 0. The other buffers are not
    // uploaded, only stepped over to reach the texture entries.
    for (size_t i = 1; i < buffers.size(); ++i)
        for (const GpuProgramParameters::ValueParameter& p : buffers[i].valueParams)
            cursor += p.rowCount == 1 ? GpuProgramParameters::kVectorBytes : GpuProgramParameters::kMatrixBytes;
    GfxDeviceMetal& device = *metal::GetMetalDevice();
    for (const GpuProgramParameters::TextureParameter& t : params.GetTextureParams())
    {
        // The difference is signed, so this also stops when the steps above have gone past the
        // end.
        if (end - cursor < 12)
            return;
        TexEnvData data;
        std::memcpy(&data, cursor, 12);
        cursor += 12;
        device.SetTexture(m_ShaderType, t.index, t.samplerIndex, data.textureID,
                          TextureDimension(data.dimension & 0xF), m_ShaderType == kShaderFragment ? data.mipBias : 0.0f);
    }
}

void GpuProgramMetal::ApplyFFPGpuProgram(const GpuProgramParameters& params, const BuiltinShaderParamValues& values)
{
    // The cursor is taken by reference, so a null one needs a variable. It makes ApplyValueParams
    // look values up among the built-ins.
    const uint8_t* none = nullptr;
    ApplyValueParams(params, &values, none, nullptr);
}

// Hands back an object even when compilation fails, so callers must look at its unsupported mark
// rather than test for null. The stage passed here is replaced once the tag is read.
GpuProgramMetal* CreateMetalShaderVendra(const std::string& text)
{
    auto* program = new GpuProgramMetal(kShaderFragment);
    program->CreateFromVendraSource(text);
    return program;
}

// Unlike the tagged form, failure deletes the program and returns null. On success the caller owns
// the result.
GpuProgramMetal* CreateMetalShaderSource(ShaderType stage, const std::string& source, const char* entryName)
{
    auto* program = new GpuProgramMetal(stage);
    if (!program->CompileSource(source, entryName))
    {
        delete program;
        return nullptr;
    }
    return program;
}

// Follows the same ownership and null rule, but skips compilation, so the only way to fail is an
// entry point the library does not have.
GpuProgramMetal* CreateMetalShaderFromLibrary(ShaderType stage, const mtl::Library& library, const char* entryName)
{
    auto* program = new GpuProgramMetal(stage);
    if (!program->LoadBinary(library, entryName))
    {
        delete program;
        return nullptr;
    }
    return program;
}
