// Compiled shader programs: which program texts the running device can use,
// the back end's program object, and the parameter table every program
// carries with the flat value buffer it is fed from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ChannelAssigns;
class GpuProgramParameters;
class PropertyNamesSet;

// Built-in property identifiers carry their kind in the top two bits.
inline constexpr uint32_t kShaderPropBuiltinMask = 0xC0000000u;
inline constexpr uint32_t kShaderPropBuiltinVector = 0x40000000u;
inline constexpr uint32_t kShaderPropBuiltinMatrix = 0x80000000u;
inline constexpr uint32_t kShaderPropBuiltinTexEnv = 0xC0000000u;
inline constexpr uint32_t kShaderPropBuiltinIndexMask = 0x3FFFFFFFu;

enum ShaderParamType : int32_t
{
    kShaderParamFloat = 0,
    kShaderParamInt = 1,
    kShaderParamBool = 2
};

enum GpuProgramType : int32_t
{
    kShaderGpuProgramUnknown = -1,
    kShaderGpuProgramVertex = 1,
    kShaderGpuProgramFragment = 2,
    kShaderGpuProgramGLSLCombined = 6
};

class GpuProgram
{
public:
    GpuProgram() = default;
    virtual ~GpuProgram() = default;
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    // Binds the program and uploads the prepared values.
    virtual void ApplyGpuProgram(const GpuProgramParameters& params, const uint8_t* values) = 0;
    virtual bool IsSupported() const { return !m_NotSupported; }

    int32_t GetGpuProgramType() const { return m_GpuProgramType; }
    void SetNotSupported(bool notSupported) { m_NotSupported = notSupported; }

protected:
    int32_t m_GpuProgramType = kShaderGpuProgramUnknown;
    bool m_NotSupported = false;
    uint32_t m_Reserved = 0;
};

struct CreateGpuProgramOutput
{
    CreateGpuProgramOutput() = default;
    ~CreateGpuProgramOutput();
    CreateGpuProgramOutput(const CreateGpuProgramOutput&) = delete;
    CreateGpuProgramOutput& operator=(const CreateGpuProgramOutput&) = delete;

    GpuProgramParameters& CreateParams();
    ChannelAssigns& CreateChannelAssigns();

    GpuProgramParameters* params = nullptr;
    ChannelAssigns* channelAssigns = nullptr;
    void* shaderErrors = nullptr;
    // Given by the caller: where the program's property names are
    // collected (may stay null) and the shader's name for messages.
    PropertyNamesSet* propertyNames = nullptr;
    std::string shaderName;
};

// 0: usable on the running device; 1: made for another interface.
int CheckGpuProgramUsable(const char* text);
int CheckGpuProgramUsableForRenderer(const char* text, GfxDeviceRenderer renderer);
// Null for unusable or unrecognised texts.
GpuProgram* CreateGpuProgram(const std::string& text, CreateGpuProgramOutput& output);
GpuProgram* CreateGpuProgramForRenderer(const std::string& text, CreateGpuProgramOutput& output,
                                        GfxDeviceRenderer renderer);

// Program builders the back ends install: the GLSL text (after its prefix)
// and the Metal text.
struct GpuProgramBuilders
{
    GpuProgram* (*createGLSL)(const std::string& source, CreateGpuProgramOutput& output) = nullptr;
    GpuProgram* (*createMetal)(const std::string& source) = nullptr;
};
void SetGpuProgramBuilders(const GpuProgramBuilders& builders);

// The prepared record of a texture slot: 12 bytes.
struct TexEnvData
{
    TextureID textureID = 0;
    float mipBias = 0.0f;
    uint32_t dimension = 0;  // low 4 bits
};
static_assert(sizeof(TexEnvData) == 12);

// One texture stage of a fixed-function pass, as the pass describes it when
// the device makes its combiners: the stage's texture property and its
// colour and alpha combiner words.
struct TextureCombinerBinding
{
    int32_t textureName = -1;
    uint32_t colorCombiner = 0;
    uint32_t alphaCombiner = 0;
    // The stage's coordinates take the lightmap's scale and offset.
    bool usesLightmapMatrix = false;
};

// What a pass prepares for each of its stages before binding its combiners
// (SetTextureCombinersThreadable takes an array of one per stage): the
// texture, the constant colour and the texture's scale (xy) and offset (zw).
struct TextureCombinerStageValues
{
    TexEnvData texture;
    Vector4f constantColor;
    Vector4f scaleOffset {1.0f, 1.0f, 0.0f, 0.0f};
};

// The shader code's services the parameter table calls: name interning and
// property reads from a material's sheet with the pass context's fallback.
// Installed by the shader layer; sheet and context are its own objects.
struct ShaderPropertyServices
{
    int32_t (*internName)(const char* name) = nullptr;
    const char* (*getName)(int32_t name) = nullptr;
    const float* (*getFloat)(const void* sheet, const void* context, int32_t name) = nullptr;
    const Vector4f* (*getVector)(const void* sheet, const void* context, int32_t name) = nullptr;
    const Matrix4x4f* (*getMatrix)(const void* sheet, const void* context, int32_t name) = nullptr;
    bool (*getTexEnvData)(const void* sheet, const void* context, int32_t name, TextureDimension dimension,
                          TexEnvData& out) = nullptr;
    ComputeBufferID (*getComputeBuffer)(const void* sheet, const void* context, int32_t name) = nullptr;
};
void SetShaderPropertyServices(const ShaderPropertyServices& services);
const ShaderPropertyServices& GetShaderPropertyServices();

// The interned identifier of a name; without a shader layer installed the
// built-in names' fixed identifiers, -1 for any other.
int32_t InternShaderPropertyName(const char* name);

class PropertyNamesSet
{
public:
    // True when the name was new.
    bool Insert(int32_t name, uint32_t size);
    bool Contains(int32_t name) const;
    uint32_t GetByteSize() const { return m_ByteSize; }
    size_t Count() const { return m_Names.size(); }

private:
    std::vector<int32_t> m_Names;  // sorted
    uint32_t m_ByteSize = 0;
};

class GpuProgramParameters
{
public:
    struct ValueParameter
    {
        int32_t name = -1;
        int32_t index = -1;
        int32_t arraySize = 1;
        ShaderParamType type = kShaderParamFloat;
        uint8_t rowCount = 1;
        uint8_t colCount = 1;
        bool isMatrix = false;
    };
    struct NameIndexEntry
    {
        int32_t name;
        int16_t cbIndex;
        uint16_t position;
    };
    struct TextureParameter
    {
        int32_t name;
        int32_t index;
        int32_t samplerIndex;
        TextureDimension dimension;
    };
    struct BufferParameter
    {
        int32_t name;
        int32_t index;
    };
    struct ConstantBuffer
    {
        int32_t name = -1;
        std::vector<ValueParameter> valueParams;
        int16_t bindIndex = 0;
        int32_t size = 0;
        int32_t GetID() const { return name | (int32_t(bindIndex) << 16); }
    };

    static constexpr uint32_t kVectorBytes = 16;
    // The largest constant buffer any device takes (4096 vectors).
    static constexpr int32_t kMaxConstantBufferBytes = 65536;
    static constexpr uint32_t kMatrixBytes = 68;
    static constexpr uint32_t kTextureBytes = 12;
    static constexpr uint32_t kBufferBytes = 4;

    void AddVectorParam(int gpuIndex, ShaderParamType type, int columns, const char* name, int cbIndex,
                        PropertyNamesSet* names);
    void AddMatrixParam(int gpuIndex, ShaderParamType type, const char* name, int rows, int columns, int cbIndex,
                        PropertyNamesSet* names);
    void AddTextureParam(int gpuIndex, int samplerIndex, const char* name, TextureDimension dimension,
                         PropertyNamesSet* names);
    void AddBufferParam(int gpuIndex, const char* name, PropertyNamesSet* names);
    // Adds a constant buffer; returns its position for the Add operations.
    int AddConstantBuffer(const char* name, int bindIndex, int size);

    void MakeReady();
    const std::vector<ValueParameter>& GetValueParams();
    // The same list without preparing it: in the order of the prepared
    // values only once IsReady().
    const std::vector<ValueParameter>& GetValueParamsAsIs() const { return m_ValueParams; }
    const ValueParameter* FindParam(int32_t name, int* cbIndex = nullptr) const;
    const TextureParameter* FindTextureParam(int32_t name, TextureDimension dimension) const;
    // Writes the prepared values; the buffer holds GetValuesSize() bytes.
    uint8_t* PrepareValues(const void* sheet, const void* context, uint8_t* buffer);

    uint32_t GetValuesSize() const { return m_ValuesSize; }
    const std::vector<TextureParameter>& GetTextureParams() const { return m_TextureParams; }
    const std::vector<BufferParameter>& GetBufferParams() const { return m_BufferParams; }
    const std::vector<ConstantBuffer>& GetConstantBuffers() const { return m_ConstantBuffers; }
    const BuiltinShaderParamIndices& GetBuiltinParams() const { return m_BuiltinParams; }
    bool IsReady() const { return m_Status == 2; }

private:
    void AddValue(const ValueParameter& value, int cbIndex, uint32_t size, PropertyNamesSet* names);

    std::vector<ValueParameter> m_ValueParams;
    std::vector<NameIndexEntry> m_NamedParams;
    std::vector<TextureParameter> m_TextureParams;
    std::vector<BufferParameter> m_BufferParams;
    std::vector<ConstantBuffer> m_ConstantBuffers;
    BuiltinShaderParamIndices m_BuiltinParams;
    uint32_t m_ValuesSize = 0;
    int m_Status = 1;  // 1 changed, 2 ready
};

// True for names ending in "[0]" (at least 4 characters) or an array size above 1.
bool IsShaderParameterArray(const char* name, size_t nameLength, int arraySize, bool* endsWithIndexZero);

namespace glsl
{
// Every block a line "#ifdef <name>" opens, without the #ifdef line itself;
// rest (when given) receives the source with those blocks cut out.
std::string ExtractDefineBlock(const std::string& name, const std::string& source, std::string* rest);
}
