/*
 * Turns an ffp::State into Metal source by appending text to a stream, and describes the matching
 * constant buffers to the device. A vertex and a fragment generator walk the stages and print
 * declarations as the state needs them; both ask IsTextureUsed the same question, so the vertex
 * output and the fragment input list the same coordinates. The public builders put the header in
 * front of one or both bodies. FillProgramParams walks the uniform tables in the order in which
 * they are printed, so that order is the memory layout.
 */
#include "Runtime/GfxDevice/ffp/FfpShaderGeneratorMetal.h"

#include <sstream>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/ffp/FfpShaderGeneratorGLES.h"
#include "Runtime/Shaders/ShaderImpl/TexEnv.h"

namespace
{
// One field of a generated uniform struct. size is in bytes and must be what Metal gives the type,
// because offsets are found by summing sizes. With 64-byte float4x4 and 16-byte float4 members no
// padding arises; a smaller type such as float would need its padding counted.
struct Member
{
    std::string type;
    std::string name;
    int size;
    bool matrix;
    int builtin;  // matrix: instance-matrix index; vector: built-in vector index
};

// The three matrices take bytes 0 to 191, textureST0 starts at 192, light0Diffuse at 400 and
// light7Atten at 896. The total is 912, exactly kUniformBufferSize, so a new member also needs a
// larger constant.
const std::vector<Member>& VProgUniform()
{
    // Allocated on first use and never freed, so the reference stays valid even while other
    // statics are destroyed.
    static const std::vector<Member>* members = []
    {
        auto* m = new std::vector<Member>();
        m->push_back({"float4x4", "mvp", 64, true, kShaderInstanceMatMVP});
        m->push_back({"float4x4", "mv", 64, true, kShaderInstanceMatMV});
        m->push_back({"float4x4", "normalMatrix", 64, true, kShaderInstanceMatNormalMatrix});
        for (int i = 0; i < 4; ++i)
            m->push_back({"float4", "textureST" + std::to_string(i), 16, false, kShaderVecFFTextureST0 + i});
        m->push_back({"float4", "fogColor", 16, false, kShaderVecFFFogColor});
        m->push_back({"float4", "fogParams", 16, false, kShaderVecFFFogParams});
        m->push_back({"float4", "lightmodel_ambient", 16, false, 32});
        m->push_back({"float4", "ff_color", 16, false, kShaderVecFFColor});
        // Relies on ambient, diffuse, specular and shininess following emission in the built-in
        // vector indices, in that order. The struct order differs: emission comes last, at byte
        // 384.
        m->push_back({"float4", "mat_ambient", 16, false, kShaderVecFFMaterialEmission + 1});
        m->push_back({"float4", "mat_diffuse", 16, false, kShaderVecFFMaterialEmission + 2});
        m->push_back({"float4", "mat_specular", 16, false, kShaderVecFFMaterialEmission + 3});
        m->push_back({"float4", "mat_shininess", 16, false, kShaderVecFFMaterialEmission + 4});
        m->push_back({"float4", "mat_emission", 16, false, kShaderVecFFMaterialEmission});
        const char* groups[4][2] = {{"Diffuse", nullptr}, {"Position", nullptr}, {"SpotDirection", nullptr},
                                    {"Atten", nullptr}};
        const int firsts[4] = {kShaderVecFFLightColor0, kShaderVecLightPosition0, kShaderVecSpotDirection0,
                               kShaderVecLightAtten0};
        // Groups by property, not by light: the eight Diffuse vectors come first, then the eight
        // Position ones, so a light's Position lies 128 bytes after its Diffuse. firsts[g] + i
        // needs the eight indices of a property to be consecutive.
        for (int g = 0; g < 4; ++g)
            for (int i = 0; i < 8; ++i)
                m->push_back({"float4", "light" + std::to_string(i) + groups[g][0], 16, false, firsts[g] + i});
        return m;
    }();
    return *members;
}

// Five float4 members, 80 bytes in all. The environment colours of four stages are present
// whatever the state uses, which keeps the layout the same for all states.
const std::vector<Member>& FShaderUniform()
{
    static const std::vector<Member>* members = []
    {
        auto* m = new std::vector<Member>();
        for (int i = 0; i < 4; ++i)
            m->push_back({"float4", "textureEnvColor" + std::to_string(i), 16, false,
                          kShaderVecFFTextureEnvColor0 + i});
        m->push_back({"float4", "alphaTestReference", 16, false, kShaderVecFFAlphaTestRef});
        return m;
    }();
    return *members;
}

// Spellings handed to the shared combiner writer. They must match the generated fragment function:
// mtl_u and mtl_i are its parameters, and v_color is a field of its input.
const ffp::combiner::Dialect& MetalDialect()
{
    static const ffp::combiner::Dialect dialect {"float4(1.0) - ", "mtl_u.textureEnvColor", "mtl_i.v_color",
                                                 "float4", "float3"};
    return dialect;
}

// Operators for the discard test, indexed by alphaFunc, so each is the opposite of the comparison
// that lets a fragment pass. Index 2 keeps alpha below the reference and hence discards on >=.
// Entries 0, 1 and 8 are empty because those values need no comparison.
const char* const kCmpOps[9] = {"", "", " >= ", " != ", " > ", " <= ", " == ", " < ", ""};

bool DescriptorReadsTexture(uint32_t descriptor)
{
    ::combiner::Operation op;
    ::combiner::Source source[3];
    ::combiner::Operand operand[3];
    int scale = 1;
    ::combiner::DecodeTextureCombinerDescriptor(descriptor, op, source, operand, scale);
    // An operation outside this set counts as reading no texture, whatever its sources say.
    const bool supported = op == 0 || op == 1 || op == 2 || op == 4 || op == 5 || op == 8;
    return supported && (source[0] == ::combiner::kSrcTexture || source[1] == ::combiner::kSrcTexture ||
                         source[2] == ::combiner::kSrcTexture);
}

// Caps the count at kMaxStages, the limit IsTextureUsed also applies before it indexes the
// combiners. With a count of zero the stage loops do not run.
int Stages(const ffp::State& state)
{
    return state.stageCount < ffp::kMaxStages ? state.stageCount : ffp::kMaxStages;
}

const char* CoordType(const ffp::State& state, int s)
{
    return state.IsCubeStage(s) ? "float3" : "float2";
}

// Prints the fields in table order, which makes the running offsets in FillProgramParams true for
// the generated struct.
void Members(std::ostringstream& o, const std::vector<Member>& members)
{
    for (const Member& m : members)
        o << "\t" << m.type << "\t" << m.name << ";\n";
}

// Writes the structs, the lighting helpers, the uniforms and then the entry function. A condition
// must be applied alike where a name is declared and where it is read, or the generated text does
// not compile.
std::string GenerateVProgBody(const ffp::State& state)
{
    using namespace ffp;
    const bool lighting = (state.flags & kFfpLighting) != 0;
    // Lighting without colour material takes its colours from the uniforms. Neither the colour
    // attribute nor vertexColor is written then, which works because emi, amb and dif all name
    // mtl_u fields in that case.
    const bool noColor =
        lighting && (state.flags & (kFfpColorMaterialAmbientDiffuse | kFfpColorMaterialEmission)) == 0;
    const bool normals = (state.flags & kFfpHasNormals) != 0;
    const char* emi = (state.flags & kFfpColorMaterialEmission) ? "vertexColor" : "mtl_u.mat_emission";
    const char* amb = (state.flags & kFfpColorMaterialAmbientDiffuse) ? "vertexColor" : "mtl_u.mat_ambient";
    const char* dif = (state.flags & kFfpColorMaterialAmbientDiffuse) ? "vertexColor" : "mtl_u.mat_diffuse";
    const int stages = Stages(state);
    std::ostringstream o;
    // Position holds attribute 0 and the optional inputs take the next free numbers without gaps.
    // With colour, normal and one textured stage, color gets 1, normal 2 and texcoord0 3. The
    // vertex descriptor must number them the same way.
    int attribute = 1;
    o << "struct ffpMtlVProgInput\n{\n\tfloat4\tpos [[attribute(0)]];\n";
    if (!noColor && (state.flags & kFfpConstantColor) == 0)
        o << "\tfloat4 color [[attribute(" << attribute++ << ")]];\n";
    if (normals)
        o << "\tfloat3 normal [[attribute(" << attribute++ << ")]];\n";
    for (int s = 0; s < stages; ++s)
        if (metal::IsTextureUsed(state, s))
            o << "\t" << CoordType(state, s) << " texcoord" << s << " [[attribute(" << attribute++ << ")]];\n";
    o << "};\n";
    // The fields from v_color to the fog pair must agree in name and type with ffpMtlFShaderInput,
    // since Metal matches them by name.
    o << "struct ffpMtlVProgOutput\n{\n\tfloat4\tscreen_pos [[position]];\n\tfloat4\tv_color;\n";
    for (int s = 0; s < stages; ++s)
        if (metal::IsTextureUsed(state, s))
            o << "\t" << CoordType(state, s) << " texcoord" << s << ";\n";
    if (state.fogMode > 0)
        o << "    float4 fogColorPreMul;\n    float4 fogVar;\n";
    o << "\tfloat\tpoint_sz [[point_size]];\n};\n\n";
    o << "struct LightSourceParameters\n{\n\tfloat4\tdiffuse;\n\tfloat4\tposition;\n\tfloat4\tatten;\n"
         "\tfloat3\tspotDirection;\n};\n"
         "struct MaterialParameters\n{\n\tfloat4\tdiffuse;\n\tfloat4\tspecular;\n\tfloat\tshininess;\n};\n\n";
    if (lighting)
    {
        o << "float3 direction(float4 from, float4 to);\n"
             "float3 computeLighting(LightSourceParameters light, float3 dirToLight, float3 eyeNormal, "
             "MaterialParameters mat);\n"
             "float3 computeDirLight(LightSourceParameters light, float3 eyeNormal, MaterialParameters mat);\n"
             "float3 computePointLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
             "MaterialParameters mat);\n"
             "float3 computeSpotLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
             "MaterialParameters mat);\n";
        // A homogeneous difference. With both w equal to 1 it is to - from; with to.w 0 and from.w
        // 1 it is to.xyz, so a light at infinity gives a direction that does not depend on the
        // vertex.
        o << "float3 direction(float4 from, float4 to)\n{\n\treturn (to.xyz * from.w - from.xyz * to.w);\n}\n\n";
        o << "float3 computeLighting(LightSourceParameters light, float3 dirToLight, float3 eyeNormal, "
             "MaterialParameters mat)\n{\n"
             "\tfloat NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n"
             "\tfloat3 color = NdotL * mat.diffuse.rgb * light.diffuse.rgb;\n";
        // The half vector uses the constant view direction (0, 0, 1) instead of the direction from
        // the vertex to the eye. The NdotL test keeps highlights off surfaces turned away from the
        // light.
        if (state.flags & kFfpSpecular)
            o << "\tif (NdotL > 0.0)\n\t{\n"
                 "\t\tfloat3 h = normalize(dirToLight + float3(0.0, 0.0, 1.0));\n"
                 "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
                 "\t\tcolor += pow(HdotN, mat.shininess) * mat.specular.rgb * light.diffuse.rgb;\n"
                 "    }\n";
        o << "\treturn color;\n}\n\n";
        // Takes the position as it stands, without normalising, so a directional light must supply
        // a unit vector that points towards the light.
        o << "float3 computeDirLight(LightSourceParameters light, float3 eyeNormal, MaterialParameters mat)\n{\n"
             "    float3 dirToLight = light.position.xyz;\n"
             "    return clamp(computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n}\n\n";
        // Shared by point and spot lights. distSqr is taken before dirToLight is normalised,
        // because the falloff needs the true distance: with atten.z 0.25 and distance 2, att is 1
        // / (1 + 0.25 * 4) = 0.5.
        const char* pointBody = "    float3 dirToLight = direction(eyePosition, light.position);\n"
                                "    float distSqr = dot(dirToLight, dirToLight);\n"
                                "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
                                "    dirToLight *= rsqrt(distSqr);\n";
        o << "float3 computePointLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
             "MaterialParameters mat)\n{\n"
          << pointBody << "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n}\n\n";
        // The cone factor is linear in the cosine rho: atten.x is where light begins and atten.y
        // the slope. With 0.5 and 4, a rho of 0.6 gives 0.4, and 0.75 or more gives 1.
        // spotDirection is compared with the direction to the light, so it must point against the
        // beam.
        o << "float3 computeSpotLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
             "MaterialParameters mat)\n{\n"
          << pointBody
          << "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
             "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
             "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
             "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n}\n";
    }
    o << "struct ffpMtlVProgUniform\n{\n";
    Members(o, VProgUniform());
    o << "};\n";
    // The uniforms occupy buffer index 0, so the vertex data behind stage_in must use other
    // indices.
    o << "vertex ffpMtlVProgOutput ffpMtlVProgMain(ffpMtlVProgInput mtl_i [[stage_in]], constant "
         "ffpMtlVProgUniform& mtl_u [[buffer(0)]])\n{\n"
         "\tffpMtlVProgOutput mtl_o;\n"
         "\tmtl_o.screen_pos = mtl_u.mvp * mtl_i.pos;\n"
         "\tmtl_o.point_sz = 1.0f;\n";
    for (int s = 0; s < stages; ++s)
        if (metal::IsTextureUsed(state, s))
        {
            // For 2D stages xy scales and zw shifts: with textureST (2, 2, 0.5, 0), a u of 0.25
            // becomes 1.0. Cube stages pass their direction on unchanged.
            o << "\tmtl_o.texcoord" << s << " = mtl_i.texcoord" << s;
            if (state.IsCubeStage(s))
                o << ";\n";
            else
                o << " * mtl_u.textureST" << s << ".xy + mtl_u.textureST" << s << ".zw;\n";
        }
    if (!noColor)
        o << ((state.flags & kFfpConstantColor) ? "\tfloat4 vertexColor = mtl_u.ff_color;\n"
                                                : "\tfloat4 vertexColor = mtl_i.color;\n");
    if (lighting)
    {
        // Emission plus ambient is the whole colour when there are no lights or no normals.
        o << "\tfloat3 color = " << emi << ".rgb + " << amb << ".rgb * mtl_u.lightmodel_ambient.rgb;\n";
        if (state.lightCount != 0 && normals)
        {
            o << "\tMaterialParameters mat;\n\tmat.diffuse = " << dif << ";\n"
              << "\tmat.specular = mtl_u.mat_specular;\n\tmat.shininess = mtl_u.mat_shininess.x;\n"
              << "\tfloat3 eyeNormal = normalize(mtl_u.normalMatrix * float4(mtl_i.normal, 0.0f)).xyz;\n";
            // The spot and point calls below name eyePosition, so kFfpDirectionalOnly may be set
            // only when each light has kind 1.
            if ((state.flags & kFfpDirectionalOnly) == 0)
                o << "    float4 eyePosition  = mtl_u.mv * mtl_i.pos;\n";
            // Needs a lightCount of at most 8, the number of lights in the uniform table.
            for (int i = 0; i < state.lightCount; ++i)
            {
                o << "\tLightSourceParameters light" << i << ";\n";
                o << "\tlight" << i << ".diffuse = mtl_u.light" << i << "Diffuse;\n";
                o << "\tlight" << i << ".position = mtl_u.light" << i << "Position;\n";
                o << "\tlight" << i << ".spotDirection = mtl_u.light" << i << "SpotDirection.xyz;\n";
                o << "\tlight" << i << ".atten = mtl_u.light" << i << "Atten;\n";
                const int kind = state.LightKind(i);
                if (kind == 0)
                    o << "\tcolor += computeSpotLight(light" << i << ", eyePosition, eyeNormal, mat);\n";
                else if (kind == 1)
                    o << "\tcolor += computeDirLight(light" << i << ", eyeNormal, mat);\n";
                else
                    o << "\tcolor += computePointLight(light" << i << ", eyePosition, eyeNormal, mat);\n";
            }
        }
        // Lights change only rgb; alpha is that of the diffuse colour, from the vertex or the
        // material.
        o << "    float alpha = " << dif << ".a;\n    mtl_o.v_color = float4(color, alpha);\n";
    }
    else
        o << "    mtl_o.v_color = vertexColor;\n";
    // Both modes fall off exponentially with base 2, and mode 3 squares the product first. With
    // factor 0.5, mode 2 at depth 2 gives exp2(-1) = 0.5, and mode 3 at depth 4 gives exp2(-4) =
    // 0.0625. screen_pos must already be written here.
    if (state.fogMode == 3 || state.fogMode == 2)
    {
        o << "\tfloat _patchFog = mtl_u.fogParams." << (state.fogMode == 3 ? "x" : "y") << " * mtl_o.screen_pos.z;\n";
        if (state.fogMode == 3)
            o << "\t_patchFog = _patchFog * _patchFog;\n";
        o << "\tmtl_o.fogVar = float4(clamp (exp2(-_patchFog), 0.0, 1.0));\n";
    }
    else if (state.fogMode == 1)
        o << "\tmtl_o.fogVar = float4(clamp (mtl_u.fogParams.z * mtl_o.screen_pos.z + mtl_u.fogParams.w, 0.0, 1.0));\n";
    // fogVar is the share of the surface colour that survives. Its alpha is set to 1 before the
    // multiplication, so fogColorPreMul.a becomes 0 and fog leaves the fragment's alpha unchanged.
    if (state.fogMode >= 1 && state.fogMode <= 3)
        o << "\tmtl_o.fogVar.a = 1.0;\n\tmtl_o.fogColorPreMul = mtl_u.fogColor * (float4(1.0)-mtl_o.fogVar);\n";
    o << "\treturn mtl_o;\n};\n";
    return o.str();
}

// Runs the combiners in stage order, then fog, then the alpha test, so the test sees the alpha
// that the last stage left.
std::string GenerateFShaderBody(const ffp::State& state)
{
    using namespace ffp;
    const int stages = Stages(state);
    std::ostringstream o;
    o << "struct ffpMtlFShaderInput\n{\n\tfloat4 v_color;\n";
    for (int s = 0; s < stages; ++s)
        if (metal::IsTextureUsed(state, s))
            o << "\t" << CoordType(state, s) << " texcoord" << s << ";\n";
    if (state.fogMode > 0)
        o << "    float4 fogColorPreMul;\n    float4 fogVar;\n";
    o << "};\n";
    o << "struct ffpMtlFShaderOutput\n{\n\tfloat4 fragData0 [[color(0)]];\n};\n";
    o << "struct ffpMtlFShaderUniform\n{\n";
    Members(o, FShaderUniform());
    o << "};\n";
    o << "fragment ffpMtlFShaderOutput ffpMtlFShaderMain(\n\tffpMtlFShaderInput mtl_i [[stage_in]],\n";
    // Texture and sampler are declared for each stage, sampled or not, with the stage number as
    // index, so bindings do not shift when a stage stops sampling. The trailing comma is valid
    // because the uniform parameter follows.
    for (int s = 0; s < stages; ++s)
        o << "\t" << (state.IsCubeStage(s) ? "texturecube<float>" : "texture2d<float>") << " tex" << s
          << " [[texture(" << s << ")]], sampler smp" << s << " [[sampler(" << s << ")]],\n";
    o << "\tconstant ffpMtlFShaderUniform& mtl_u [[buffer(0)]]\n)\n{\n"
         "\tffpMtlFShaderOutput mtl_o;\n"
         "    float4 color = mtl_i.v_color;\n";
    for (int s = 0; s < stages; ++s)
    {
        // The braces give each stage its own scope, so texture and prev can be declared again in
        // the next one.
        o << "    {\n        /* Combiner " << s << " */\n";
        if (metal::IsTextureUsed(state, s))
            o << "\t\tfloat4 texture = tex" << s << ".sample(smp" << s << ", mtl_i.texcoord" << s << ");\n";
        // Copied ahead of the combiner text, so prev still holds the incoming colour when RGB and
        // alpha are written one after the other. The void cast avoids an unused-variable warning
        // when no source reads it.
        o << "\t\tfloat4 prev = " << (s == 0 ? "mtl_i.v_color" : "color") << ";\n\t\t(void)prev;\n";
        if (state.colorCombiner[s] == state.alphaCombiner[s])
            o << AddTextureCombinerBody(s, state.colorCombiner[s], ffp::combiner::kRGBA, MetalDialect());
        else
            o << AddTextureCombinerBody(s, state.colorCombiner[s], ffp::combiner::kRGB, MetalDialect())
              << AddTextureCombinerBody(s, state.alphaCombiner[s], ffp::combiner::kAlpha, MetalDialect());
        o << "    }\n";
    }
    if (state.fogMode > 0)
        o << "\tcolor = color * mtl_i.fogVar + mtl_i.fogColorPreMul;\n";
    const int alpha = state.alphaFunc;
    // Values 0 and 8 write no test. Value 1 writes the discard without an if, so no fragment is
    // kept.
    if (alpha != 0 && alpha != 8)
    {
        if (alpha != 1)
            o << "    if(color.a" << (alpha >= 0 && alpha < 9 ? kCmpOps[alpha] : "") << "mtl_u.alphaTestReference.a)\n";
        o << "        discard_fragment();\n";
    }
    o << "\tmtl_o.fragData0 = color;\n\treturn mtl_o;\n};\n";
    return o.str();
}

const char* const kHeader = "#include <metal_stdlib>\nusing namespace metal;\n";
}  // namespace

namespace ffp
{
namespace metal
{
// A stage out of range yields false without touching the arrays. One of the two combiners is
// enough, since a single sample serves both.
bool IsTextureUsed(const State& state, int stage)
{
    if (stage < 0 || stage >= kMaxStages)
        return false;
    return DescriptorReadsTexture(state.colorCombiner[stage]) || DescriptorReadsTexture(state.alphaCombiner[stage]);
}

std::string BuildShaderSource(const State& state)
{
    // Appended, not concatenated: GCC 12's bounds warning at -O2 misreads
    // the temporaries of a chain of +.
    std::string source = kHeader;
    source += "\n\n/* Vertex Program */\n\n";
    source += GenerateVProgBody(state);
    source += "\n\n/* Fragment Shader */\n\n";
    source += GenerateFShaderBody(state);
    return source;
}

std::string BuildVProgSource(const State& state)
{
    return std::string(kHeader) + GenerateVProgBody(state);
}

std::string BuildFShaderSource(const State& state)
{
    return std::string(kHeader) + GenerateFShaderBody(state);
}

// Adds parameters at running offsets: mvp at 0, mv at 64, normalMatrix at 128, textureST0 at 192.
// Both buffers are declared with the full 912 bytes, though the fragment members fill only 80.
void FillProgramParams(GpuProgramParameters& vertex, GpuProgramParameters& fragment)
{
    const int vcb = vertex.AddConstantBuffer("ffpMtlVProgUniform", 0, kUniformBufferSize);
    int offset = 0;
    for (const Member& m : VProgUniform())
    {
        if (m.matrix)
            vertex.AddMatrixParam(offset, kShaderParamFloat, GetShaderInstanceMatrixParamName(m.builtin), 4, 4, vcb,
                                  nullptr);
        else
            vertex.AddVectorParam(offset, kShaderParamFloat, 4, GetBuiltinVectorParamName(m.builtin), vcb, nullptr);
        offset += m.size;
    }
    vertex.MakeReady();
    const int fcb = fragment.AddConstantBuffer("ffpMtlFShaderUniform", 0, kUniformBufferSize);
    offset = 0;
    for (const Member& m : FShaderUniform())
    {
        fragment.AddVectorParam(offset, kShaderParamFloat, 4, GetBuiltinVectorParamName(m.builtin), fcb, nullptr);
        offset += m.size;
    }
    fragment.MakeReady();
}
}  // namespace metal
}  // namespace ffp
