// The intermediate form of one shader text: what the grammar read, in the
// order it read it, with property references interned and render-state
// values kept as bound values (a constant or a material property). The
// converter reads it once and frees it.
#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ShaderErrors;

namespace Vendra
{
// A constant when id is -1, else the value of the named property.
struct ParserBoundFloat
{
    // Read only for a constant. When `id` names a property, ConvertFloat ignores this and stores 0
    // as the runtime value.
    float val;
    int32_t id;
};

// With one argument it makes a constant: MakeBoundFloat(2.0f) gives {2, -1}. Passing an id binds
// the value to that property.
inline ParserBoundFloat MakeBoundFloat(float v, int32_t id = -1) { return ParserBoundFloat{v, id}; }

struct ParserVectorValue
{
    // Unset components read as (0, 0, 0, 1). Each part is a bound float of its own, so one vector
    // can mix constants and named properties, as long as `id` stays -1.
    ParserBoundFloat x{0.0f, -1}, y{0.0f, -1}, z{0.0f, -1}, w{1.0f, -1};
    int32_t id = -1;  // the whole vector's property, -1 when given by components
};

struct ParsedStencilOp
{
    ParserBoundFloat pass{0.0f, -1}, fail{0.0f, -1}, zFail{0.0f, -1}, comp{8.0f, -1};
};

// Components are bits of the 32-bit `sourceMap`, so this count can't grow past 32 without widening
// the map.
inline constexpr int kVertexComponentCount = 28;

// An entry of `channels` counts only where `sourceMap` has the bit of that component. CopyChannels
// tests the bit before it reads the entry, so both must be changed together.
class ParserBindChannels
{
public:
    ParserBindChannels();
    // With check set, a pair CheckChannelBinding rejects binds nothing.
    void Bind(int channel, int component, bool check, ShaderErrors* errors);
    void MergeWith(const ParserBindChannels& other);
    static bool CheckChannelBinding(int channel, int component, ShaderErrors* errors);

    // Indexed by vertex component, holding the mesh channel bound to it. The conversion takes
    // values from 0 to 254 and skips others.
    int channels[kVertexComponentCount];
    uint32_t sourceMap = 0;   // bound components
    uint32_t channelMap = 0;  // used channels
};

// The mesh channel a "Bind" text names (upper-cased), -1 when none.
int ShaderChannelFromName(const std::string& name);

using ParserTagMap = std::map<int, int>;

// The fixed state of one pass. FromParsedShaderState converts the render values, while
// CreateFromParsedPass takes the name, the channels and the tags itself. A new render value needs
// a matching line in FromParsedShaderState, or it is lost without a message.
struct ParserShaderState
{
    ParserShaderState();
    // Inserts the pairs whose key is not present yet.
    void AddTags(const ParserTagMap& tags);

    std::string name;
    ParserBoundFloat zTest{4.0f, -1};
    ParserBoundFloat zWrite{1.0f, -1};
    ParserBoundFloat alphaTest{0.0f, -1};
    ParserBoundFloat alphaRef{0.0f, -1};
    ParserBoundFloat shininess{0.0f, -1};
    ParserBoundFloat culling{2.0f, -1};
    ParserBoundFloat offsetFactor{0.0f, -1};
    ParserBoundFloat offsetUnits{0.0f, -1};
    bool lighting = false;
    ParserBoundFloat alphaToMask{0.0f, -1};
    ParserBoundFloat srcBlend{1.0f, -1}, destBlend{0.0f, -1}, srcBlendAlpha{1.0f, -1}, destBlendAlpha{0.0f, -1};
    ParserBoundFloat blendOp{0.0f, -1}, blendOpAlpha{0.0f, -1};
    ParserBoundFloat colMask{15.0f, -1};
    ParserVectorValue color, matDiffuse, matAmbient, matSpecular, matEmission;
    bool separateSpecular = false;
    ParsedStencilOp stencilOp, stencilOpFront, stencilOpBack;
    ParserBoundFloat stencilReadMask{255.0f, -1}, stencilWriteMask{255.0f, -1}, stencilRef{0.0f, -1};
    ParserBoundFloat fogStart{0.0f, -1}, fogEnd{0.0f, -1}, fogDensity{0.0f, -1};
    ParserVectorValue fogColor;
    int32_t fogMode = -1;
    // Copied into the runtime state first, then given to the programs created for the pass.
    int32_t gpuProgramID = -1;
    int32_t colorMaterial = 0;
    ParserBindChannels channels;
    // Keys and values are both tag ids. GetShaderTagName turns a value back into its text.
    ParserTagMap tags;
    int32_t lod = 0;
};

// The root record of a parse: the defaults with the fog values bound to the
// global fog properties.
void CreateDefaultShaderState(ParserShaderState& state);

// One texture stage of a pass. The stages are converted in list order, and each becomes one
// TextureStage.
struct ParserSetTexture
{
    int32_t texturePropertyID = -1;
    uint32_t combColor = 0x01010000u;
    uint32_t combAlpha = 0x01050004u;
    ParserVectorValue constantColor;
    // Must be set for `constantColor` to have an effect: without it the conversion neither copies
    // the colour nor records its property names.
    bool hasConstantColor = false;
    bool usesLightmapMatrix = false;

    // A plain ParserVectorValue starts with w at 1, so this clears it to make the stage's colour
    // start as (0, 0, 0, 0).
    ParserSetTexture() { constantColor.w.val = 0.0f; }
};

// One variant of a program: its text, the keywords that select it and its parameters. Whether it
// is converted at all depends on its text and, for native shadows, on one keyword bit.
struct ParserSubProgram
{
    struct VectorParameter { std::string name; int type; int index; int dim; };
    struct MatrixParameter { std::string name; int type; int index; int rowCount; };
    struct TextureParameter { std::string name; int index; int samplerIndex; int dim; };
    // Serves two lists. In `constantBufferBindings` the name is matched against
    // ConstantBuffer::name to find the index a buffer is bound at.
    struct BufferBinding { std::string name; int index; };
    struct ConstantBuffer
    {
        std::string name;
        std::vector<MatrixParameter> matrixParams;
        std::vector<VectorParameter> vectorParams;
        // The size in bytes as the text gave it. It may be negative or far too large here; the
        // conversion bounds and rounds it.
        int32_t size = 0;
    };

    ParserSubProgram();
    // Names the registry refuses set no bit.
    void SetKeywords(const std::vector<std::string>& names);
    void SetConstBuffer(const std::string& name, int size);
    void BindCB(const std::string& name, int index);
    void AddVectorParam(const std::string& name, int type, int index, int dim);
    void AddMatrixParam(const std::string& name, int type, int index, int rowCount);
    void AddTextureParam(const std::string& name, int index, int samplerIndex, int dim);
    void AddBufferParam(const std::string& name, int index);

    std::string programText;
    ParserBindChannels channels;
    // Bit i stands for keyword number i, and the conversion enables the same number in the runtime
    // set. Its loop runs to 128, so both widths have to change together.
    std::bitset<128> keywords;
    // These vectors and the matrices below lie outside the constant buffers, which hold parameter
    // lists of their own.
    std::vector<VectorParameter> vectorParams;
    std::vector<MatrixParameter> matrixParams;
    std::vector<TextureParameter> textureParams;
    std::vector<BufferBinding> bufferParams;
    std::vector<ConstantBuffer> constantBuffers;
    std::vector<BufferBinding> constantBufferBindings;
};

// The variants in text order. The order matters, since the first one the device can use is
// compiled during the conversion.
struct ParserProgram
{
    std::vector<std::unique_ptr<ParserSubProgram>> subPrograms;
};

inline constexpr int kProgramKindCount = 6;  // 0 unused, vertex, fragment, geometry, hull, domain

// The converter switches on `kind` and then uses static_cast, with no check at run time. A derived
// struct must therefore pass its own kind to this constructor, and a new kind needs a branch in
// CreateFromParsedSubShader.
struct ParserBasePass
{
    enum Kind { kPass = 0, kUsePass = 1, kGrabPass = 2 };
    explicit ParserBasePass(int k) : kind(k) {}
    // Virtual because the sub-shader frees its passes through pointers to this base.
    virtual ~ParserBasePass() = default;
    int32_t kind;
};

struct ParserPass : ParserBasePass
{
    ParserPass() : ParserBasePass(kPass) {}
    ParserShaderState state;
    std::vector<ParserSetTexture> textureSetup;
    // Indexed by the number of the ShaderType, null where the pass has no such program.
    std::unique_ptr<ParserProgram> programs[kProgramKindCount];
};

struct ParserUsePass : ParserBasePass
{
    ParserUsePass() : ParserBasePass(kUsePass) {}
    // Shader and pass name in one text. The last slash separates them, so the shader part may hold
    // slashes itself.
    std::string name;
};

struct ParserGrabPass : ParserBasePass
{
    ParserGrabPass() : ParserBasePass(kGrabPass) {}
    std::string name;
    std::string textureName;
    ParserTagMap tags;
};

struct ParserSubShader
{
    std::vector<std::unique_ptr<ParserBasePass>> passes;
    ParserTagMap tags;
    int32_t lod = 0;
};

struct ParserProperty
{
    enum Type { kColor = 0, kVector = 1, kFloat = 2, kRange = 3, kTexture = 4 };
    enum Flags
    {
        kHideInInspector = 1 << 0,
        kPerRendererData = 1 << 1,
        kNoScaleOffset = 1 << 2,
        kNormal = 1 << 3,
        kHDR = 1 << 4,
        kGamma = 1 << 5,
    };

    // Flag words set their bit; the others stay attributes, in order.
    void SetAttributes(const std::vector<std::string>& words);

    std::string name;
    std::string description;
    std::vector<std::string> attributes;
    Type type = kFloat;
    uint32_t flags = 0;
    // A float or a range has its default in element 0; colours and vectors use all four.
    float defValue[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::string defTexture;
    int32_t texDim = 5;
};

struct ParserTextureProperty
{
    std::string defaultName;
    int32_t dim = 5;
};

struct ParserProperties
{
    using Attributes = std::vector<std::string>;
    void AddFloatProperty(const std::string& name, const std::string& desc, const Attributes& attrs, float def);
    void AddVectorProperty(const std::string& name, const std::string& desc, const Attributes& attrs, const float def[4]);
    void AddColorProperty(const std::string& name, const std::string& desc, const Attributes& attrs, const float def[4]);
    void AddRangeProperty(const std::string& name, const std::string& desc, const Attributes& attrs, float def, float min, float max);
    void AddTextureProperty(const std::string& name, const std::string& desc, const Attributes& attrs,
                            const ParserTextureProperty& def);

    std::vector<ParserProperty> props;
};

struct ParserShader
{
    std::vector<ParserProperty> properties;
    std::vector<std::unique_ptr<ParserSubShader>> subShaders;
    std::string name;
    std::string customEditorName;
    std::string fallbackName;
    std::vector<std::pair<std::string, std::string>> dependencies;
    // Set, it silences the message ParseShader gives when no sub-shader can run.
    bool fallbackOff = false;
};
}  // namespace Vendra
