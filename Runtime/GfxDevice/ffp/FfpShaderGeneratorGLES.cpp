/*
 * Writes the shader texts by appending lines to a stream, with the state's fields deciding which
 * lines appear. The vertex text lights the vertex, scales texture coordinates and computes fog;
 * the fragment text runs the combiner stages over the interpolated colour, then applies fog and
 * the alpha test. Both texts are built separately yet must declare the same varyings, so they test
 * the same stage, cube and fog fields. A combiner descriptor is decoded into an operation, sources
 * and operands, and each argument becomes a parenthesised expression with a swizzle.
 */
#include "Runtime/GfxDevice/ffp/FfpShaderGeneratorGLES.h"

#include <sstream>

#include "Runtime/Shaders/ShaderImpl/TexEnv.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* const kFfpTransformBlockName = "_ffTransform";

// Operands 1 and 3 read alpha, 0 and 2 read colour. An alpha destination is a scalar, so it takes
// .a whatever the operand; operand 3 for an RGB line gives .aaa, which repeats alpha to fill the
// width.
const char* Selection(int operand, ffp::combiner::Channels channels)
{
    if (channels == ffp::combiner::kAlpha)
        return ".a";
    const bool alpha = operand == 1 || operand == 3;
    if (channels == ffp::combiner::kRGB)
        return alpha ? ".aaa" : ".rgb";
    return alpha ? ".aaaa" : ".rgba";
}

std::string AddTexOperandSrc(int stage, int source, int operand, ffp::combiner::Channels channels,
                             const ffp::combiner::Dialect& d)
{
    // The parentheses make the swizzle apply to the inverted value as a whole: operand 3 on the
    // texture gives (vec4(1.0) - texture).aaa.
    std::string text = "(";
    if (operand == 2 || operand == 3)
        text += d.invert;
    switch (source)
    {
        case ::combiner::kSrcPrevious: text += "prev"; break;
        case ::combiner::kSrcTexture: text += "texture"; break;
        // The constant has one uniform per stage, so stage 1 reads _glesTextureEnvColor1.
        case ::combiner::kSrcConstant: text += d.constantColor + std::to_string(stage); break;
        case ::combiner::kSrcPrimaryColor: text += d.primaryColor; break;
        default:
            // An unknown source is logged and replaced by white, which leaves the line a complete
            // expression.
            printf_console("Error: Unsupported combiner source %d\n", source);
            text += d.vec4 + "(1.0)";
            break;
    }
    text += ")";
    // Operands above 3 get no swizzle and leave the full four-component value.
    if (operand <= 3)
        text += Selection(operand, channels);
    return text;
}
}  // namespace

namespace ffp
{
const combiner::Dialect& combiner::GLSLDialect()
{
    // The values follow the field order of Dialect: invert, constantColor, primaryColor, vec4,
    // vec3. The object is built on the first call and kept, so the returned reference stays valid.
    static const Dialect dialect {"vec4(1.0) - ", "_glesTextureEnvColor", "v_color", "vec4", "vec3"};
    return dialect;
}

std::string AddTextureCombinerBody(int stage, uint32_t descriptor, combiner::Channels channels)
{
    return AddTextureCombinerBody(stage, descriptor, channels, combiner::GLSLDialect());
}

std::string AddTextureCombinerBody(int stage, uint32_t descriptor, combiner::Channels channels,
                                   const combiner::Dialect& dialect)
{
    ::combiner::Operation op;
    ::combiner::Source source[3];
    ::combiner::Operand operand[3];
    int scale = 1;
    ::combiner::DecodeTextureCombinerDescriptor(descriptor, op, source, operand, scale);
    std::string line = "        color";
    line += channels == combiner::kRGB ? ".rgb" : (channels == combiner::kAlpha ? ".a" : "");
    line += " = ";
    // The channel choice is a parameter because interpolation asks for a scalar weight even while
    // it writes colour.
    auto arg = [&](int i, combiner::Channels c) { return AddTexOperandSrc(stage, source[i], operand[i], c, dialect); };
    // The leading :: selects the global combiner namespace with the decoded enums; plain combiner
    // here means ffp::combiner, which holds Channels and Dialect.
    switch (op)
    {
        case ::combiner::kOpReplace: line += arg(0, channels); break;
        case ::combiner::kOpMultiply: line += arg(0, channels) + " * " + arg(1, channels); break;
        // Sums and differences are wrapped so that a scale appended later multiplies the whole
        // result; a product needs no wrapping.
        case ::combiner::kOpAdd: line += "(" + arg(0, channels) + " + " + arg(1, channels) + ")"; break;
        case ::combiner::kOpSubtract: line += "(" + arg(0, channels) + " - " + arg(1, channels) + ")"; break;
        case ::combiner::kOpLerp:
            // GLSL mix returns its first argument at weight 0 and its second at weight 1, so the
            // arguments are swapped: argument 0 is the result when the alpha of argument 2 is 1.
            line += "mix(" + arg(1, channels) + ", " + arg(0, channels) + ", " + arg(2, combiner::kAlpha) + ")";
            break;
        case ::combiner::kOpMultiplyAdd:
            // Argument 2 is the second factor and argument 1 the addend, not the other way round.
            line += "(" + arg(0, channels) + " * " + arg(2, channels) + " + " + arg(1, channels) + ")";
            break;
        default:
            ErrorString("Error: Unknown combiner operation " + std::to_string(int(op)) + "\n");
            // The fallback constant must match the width of the destination: vec3 for colour,
            // float for alpha, vec4 for both.
            line += channels == combiner::kRGB ? dialect.vec3 : (channels == combiner::kAlpha ? "float" : dialect.vec4);
            line += "(1.0)";
            break;
    }
    // A scale of 2 is written as float(2.0), since GLSL ES does not convert integers to floats
    // implicitly.
    if (scale != 1)
        line += " * float(" + std::to_string(scale) + ".0)";
    line += ";\n";
    return line;
}

namespace gles
{
// The text is laid out as declarations, then lighting functions, then main, because GLSL needs a
// name declared before its use. The conditions that guard a declaration are repeated where main
// uses the name and have to change together.
std::string BuildVProgSource(const State& state, int glslVersion, bool transformInUniformBlock)
{
    const bool es3 = glslVersion >= 300;
    const char* in = es3 ? "in " : "attribute ";
    const char* out = es3 ? "out " : "varying ";
    // Inside the block the qualifier gives way to a blank, so the matrix lines there start with
    // five spaces.
    const char* u = transformInUniformBlock ? " " : "uniform ";
    const bool lighting = (state.flags & kFfpLighting) != 0;
    // Spot and point lights need the eye-space position; directional ones do not.
    // kFfpDirectionalOnly must agree with lightKinds, because a spot or point call names
    // eyePosition, which the flag leaves undeclared.
    const bool eye = lighting && state.lightCount != 0 && (state.flags & kFfpDirectionalOnly) == 0;
    // These hold GLSL text, not values. The vertexColor they may name is a local of main and also
    // a parameter of the lighting functions, so the same text works in both places.
    const char* emission = (state.flags & kFfpColorMaterialEmission) ? "vertexColor" : "_glesFrontMaterial.emission";
    const char* ambient =
        (state.flags & kFfpColorMaterialAmbientDiffuse) ? "vertexColor" : "_glesFrontMaterial.ambient";
    const char* diffuse =
        (state.flags & kFfpColorMaterialAmbientDiffuse) ? "vertexColor" : "_glesFrontMaterial.diffuse";
    const int stages = state.stageCount < kMaxStages ? state.stageCount : kMaxStages;
    std::ostringstream s;

    // GLSL ES requires the version directive before everything else, and a text without one is
    // taken as version 100.
    if (es3)
        s << "#version " << glslVersion << " es\n";
    if (transformInUniformBlock)
        s << "uniform " << kFfpTransformBlockName << " {\n";
    s << "    " << u << "highp mat4 " << "glstate_matrix_mvp" << ";\n";
    if (eye)
        s << "    " << u << "highp mat4 " << "glstate_matrix_modelview0" << ";\n";
    if (transformInUniformBlock)
        s << "};\n";
    s << in << "highp vec4 _glesVertex;\n" << in << "mediump vec3 _glesNormal;\n";
    if (state.flags & kFfpConstantColor)
        s << "uniform lowp vec4 _glesFFColor;\n";
    else
        s << in << "lowp vec4 _glesColor;\n";
    s << out << "lowp vec4 v_color;\n";
    if (state.fogMode > 0)
        s << "uniform highp vec4 _glesFogParams;\n"
          << "uniform lowp vec4 _glesFogColor;\n"
          << out << "lowp vec4 _glesFogColorPreMul;\n"
          << out << "lowp vec4 _glesFogVar;\n";
    for (int i = 0; i < stages; ++i)
    {
        s << in << "mediump vec4 _glesMultiTexCoord" << i << ";\n";
        s << "uniform highp vec4 _glesTextureST" << i << ";\n";
        // Type and precision here are repeated in the fragment text; a vec2 on one side and a vec3
        // on the other would fail to link.
        s << out << (state.IsCubeStage(i) ? "highp vec3 v_texCoord" : "mediump vec2 v_texCoord") << i << ";\n";
    }
    if (lighting)
    {
        s << "struct LightModelParameters {\n"
          << "    vec4 ambient;\n"
          << "};\n"
          << "struct MaterialParameters {\n"
          << "    vec4 emission;\n"
          << "    vec4 ambient;\n"
          << "    vec4 diffuse;\n"
          << "    vec4 specular;\n"
          << "    float shininess;\n"
          << "};\n"
          << "uniform LightModelParameters _glesLightModel;\n"
          << "uniform MaterialParameters _glesFrontMaterial;\n";
        // With lighting on but no lights, the colour is just emission plus ambient, so the
        // functions and light uniforms are dropped.
        if (state.lightCount != 0)
        {
            s << "struct LightSourceParameters {\n"
              << "    vec4 diffuse;\n"
              << "    vec4 position;\n"
              << "    vec3 spotDirection;\n"
              << "    vec4 atten;\n"
              << "};\n";
            s << "uniform vec4 " << "glstate_lightmodel_ambient" << ";\n";
            // Uniforms for all eight lights are declared whatever the count; main reads those
            // below lightCount.
            for (int i = 0; i < kMaxLights; ++i)
            {
                s << "uniform vec4 " << "_glesLightColor" << i << ";\n";
                s << "uniform vec4 " << "ludra_LightPosition" << i << ";\n";
                s << "uniform vec4 " << "ludra_SpotDirection" << i << ";\n";
                s << "uniform vec4 " << "ludra_LightAtten" << i << ";\n";
            }
            s << "uniform mat3 _glesNormalMatrix;\n";
            // The difference is taken in homogeneous coordinates. With both w at 1 it is to minus
            // from: (1,2,3) to (4,6,3) gives (3,4,0).
            s << "\nvec3 direction(vec4 from, vec4 to)\n"
              << "{\n"
              << "    return (to.xyz * from.w - from.xyz * to.w);\n"
              << "}\n";
            s << "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 vertexColor)\n"
              << "{\n"
              << "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n"
              << "    vec3 color = NdotL * " << diffuse << ".rgb * light.diffuse.rgb;\n";
            // The half vector assumes a viewer along +z, so highlights need no eye position and
            // work for directional lights too. The NdotL test keeps them off surfaces facing away.
            if (state.flags & kFfpSpecular)
                s << "    if (NdotL > 0.0)\n"
                  << "    {\n"
                  << "        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n"
                  << "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
                  << "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * "
                     "light.diffuse.rgb;\n"
                  << "    }\n";
            s << "    return color;\n"
              << "}\n";
            // position.xyz serves directly as the direction to the light and is not normalised
            // here, so it has to arrive with unit length.
            s << "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n"
              << "{\n"
              << "    vec3 dirToLight = light.position.xyz;\n"
              << "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
              << "}\n";
            // Shared by point and spot lights. The squared distance must be taken before the
            // vector is normalised: for (3,4,0) it is 25, an atten.z of 0.04 gives att = 1 / (1 +
            // 1) = 0.5, and the direction becomes (0.6,0.8,0).
            const char* pointBody = "    vec3 dirToLight = direction(eyePosition, light.position);\n"
                                    "    float distSqr = dot(dirToLight, dirToLight);\n"
                                    "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
                                    "    dirToLight *= inversesqrt(distSqr);\n";
            s << "\nvec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 "
                 "vertexColor)\n"
              << "{\n"
              << pointBody
              << "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
              << "}\n";
            // rho is the cosine between the direction to the light and spotDirection, which
            // therefore points back towards the light. With atten.x = 0.8 and atten.y = 10, rho
            // 0.85 gives 0.5, 0.9 and above give 1, and 0.8 and below give 0.
            s << "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 "
                 "vertexColor)\n"
              << "{\n"
              << pointBody
              << "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
              << "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
              << "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
              << "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, "
                 "1.0);\n"
              << "}\n";
        }
    }
    // gl_Position is written first because the fog lines read its z.
    s << "\nvoid main()\n"
      << "{\n"
      << "    gl_Position = " << "glstate_matrix_mvp" << " * _glesVertex;\n"
      << "    gl_PointSize = 1.0;\n";
    s << ((state.flags & kFfpConstantColor) ? "    vec4 vertexColor = _glesFFColor;\n"
                                             : "    vec4 vertexColor = _glesColor;\n");
    if (eye)
        s << "    highp vec4 eyePosition  = " << "glstate_matrix_modelview0" << " * _glesVertex;\n";
    for (int i = 0; i < stages; ++i)
    {
        // Cube directions pass through unscaled. A 2D coordinate is scaled by xy and shifted by
        // zw: (0.25,0.5) with (2,2,0.5,0) becomes (1,1).
        if (state.IsCubeStage(i))
            s << "    v_texCoord" << i << " = _glesMultiTexCoord" << i << ".xyz;\n";
        else
            s << "    v_texCoord" << i << " = _glesMultiTexCoord" << i << ".xy * _glesTextureST" << i
              << ".xy + _glesTextureST" << i << ".zw;\n";
    }
    // _glesFogVar is the share of surface colour that remains. Its alpha is set to 1 before the
    // fog colour is weighted, which makes the weighted alpha 0, so fog leaves the fragment's alpha
    // unchanged.
    const char* fogClosing = "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n"
                             "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
    switch (state.fogMode)
    {
        case 3:
            s << "    float _patchFog = _glesFogParams.x * gl_Position.z;\n"
              << "    _patchFog = _patchFog * _patchFog;\n"
              << fogClosing;
            break;
        case 2: s << "    float _patchFog = _glesFogParams.y * gl_Position.z;\n" << fogClosing; break;
        case 1:
            s << "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); "
                 "_glesFogVar.a = 1.0;\n"
              << "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
            break;
        default: break;
    }
    if (lighting)
    {
        s << "    vec3 color        = " << emission << ".rgb + " << ambient << ".rgb * _glesLightModel.ambient.rgb;\n";
        if (state.lightCount != 0)
        {
            s << "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
            // Eight is also the number of 4-bit kinds that fit in lightKinds.
            const int lights = state.lightCount < kMaxLights ? state.lightCount : kMaxLights;
            for (int i = 0; i < lights; ++i)
            {
                s << "    LightSourceParameters light" << i << ";\n";
                s << "    light" << i << ".diffuse = " << "_glesLightColor" << i << ";\n";
                s << "    light" << i << ".position = " << "ludra_LightPosition" << i << ";\n";
                s << "    light" << i << ".spotDirection = " << "ludra_SpotDirection" << i << ".xyz;\n";
                s << "    light" << i << ".atten = " << "ludra_LightAtten" << i << ";\n";
                const int kind = state.LightKind(i);
                if (kind == 0)
                    s << "    color += computeSpotLight(light" << i << ", eyePosition, eyeNormal, vertexColor);\n";
                else if (kind == 1)
                    s << "    color += computeDirLight(light" << i << ", eyeNormal, vertexColor);\n";
                else
                    s << "    color += computePointLight(light" << i << ", eyePosition, eyeNormal, vertexColor);\n";
            }
        }
        // Alpha comes from the diffuse source alone; lights add to colour but not to alpha.
        s << "    float alpha = " << diffuse << ".a;\n"
          << "    v_color = vec4(color, alpha);\n";
    }
    else
        s << "    v_color = vertexColor;\n";
    s << "}\n";
    return s.str();
}

std::string BuildFShaderSource(const State& state, int glslVersion)
{
    // Indexed by alphaFunc, these are the comparisons that discard, the opposite of the ones that
    // pass: entry 5 is <=, so a fragment stays when its alpha is greater than the reference.
    static const char* const kCmpOps[] = {"", "", ">=", "!=", ">", "<=", "==", "<", ""};
    const bool es3 = glslVersion >= 300;
    const char* in = es3 ? "in " : "varying ";
    const char* output = es3 ? "_glesFragColor" : "gl_FragColor";
    // Functions 0 and 8 discard nothing, so neither the test nor its reference uniform is written.
    const bool test = state.alphaFunc != 0 && state.alphaFunc != 8;
    const int stages = state.stageCount < kMaxStages ? state.stageCount : kMaxStages;
    std::ostringstream s;
    if (es3)
        s << "#version " << glslVersion << " es\n";
    s << in << "lowp vec4 v_color;\n";
    if (test)
        s << "uniform lowp float _glesAlphaTestReference;\n";
    if (state.fogMode > 0)
        s << in << "lowp vec4 _glesFogColorPreMul;\n" << in << "lowp vec4 _glesFogVar;\n";
    for (int i = 0; i < stages; ++i)
    {
        if (state.IsCubeStage(i))
            s << in << "highp vec3 v_texCoord" << i << ";\n" << "uniform samplerCube u_sampler" << i << ";\n";
        else
            s << in << "mediump vec2 v_texCoord" << i << ";\n" << "uniform sampler2D u_sampler" << i << ";\n";
        s << "uniform lowp vec4 _glesTextureEnvColor" << i << ";\n";
    }
    // OpenGL ES 3 shaders have no gl_FragColor and must declare an output of their own.
    if (es3)
        s << "out lowp vec4 _glesFragColor;\n";
    s << "\nvoid main()\n"
      << "{\n"
      << "    lowp vec4 color = v_color;\n";
    // Braces give each stage its own scope, so texture and prev can be declared again, while color
    // lives outside and carries the result on.
    for (int i = 0; i < stages; ++i)
    {
        // In the ES 3 text the local texture is initialised by a call to texture(); that works
        // because a GLSL variable comes into scope after its initialiser.
        const char* sample = es3 ? "texture" : (state.IsCubeStage(i) ? "textureCube" : "texture2D");
        s << "    {\n        /* Combiner " << i << " */\n";
        s << "        lowp vec4 texture = " << sample << "(u_sampler" << i << ", v_texCoord" << i << ");\n";
        s << "        lowp vec4 prev = " << (i == 0 ? "v_color" : "color") << ";\n";
        // Equal descriptors fit in one line that writes all four channels; otherwise colour and
        // alpha each get their own.
        if (state.colorCombiner[i] == state.alphaCombiner[i])
            s << AddTextureCombinerBody(i, state.colorCombiner[i], combiner::kRGBA);
        else
            s << AddTextureCombinerBody(i, state.colorCombiner[i], combiner::kRGB)
              << AddTextureCombinerBody(i, state.alphaCombiner[i], combiner::kAlpha);
        s << "    }\n";
    }
    // Fog comes after the last stage. The test below reads color.a, which equals the output's
    // alpha because fog does not change it.
    s << "    " << output << (state.fogMode > 0 ? " = color * _glesFogVar + _glesFogColorPreMul;\n" : " = color;\n");
    if (test)
    {
        const int func = state.alphaFunc >= 0 && state.alphaFunc <= 8 ? state.alphaFunc : 0;
        // Function 1 writes the discard without a condition, so no fragment survives.
        if (func != 1)
            s << "    if (color.a " << kCmpOps[func] << "_glesAlphaTestReference)\n";
        s << "        discard;\n";
    }
    s << "}\n";
    return s.str();
}
}  // namespace gles
}  // namespace ffp
