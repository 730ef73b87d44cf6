/*
 * Checks the generated GLSL against literal text, mostly whole shaders, so a changed blank or a
 * reordered declaration fails as surely as a changed formula. Each shader test starts from a blank
 * state, sets the fields it is about and builds one or both texts. Combiner words are packed by
 * two helpers and also tested line by line. The last test checks which differences each state
 * ordering sees.
 */
#include "Runtime/GfxDevice/ffp/FfpShaderGeneratorGLES.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/GfxDevice/ffp/FFPState.h"

namespace
{
// A combiner word: operation, two arguments (source, operand) and scale.
uint32_t Combine(int op, int source0, int operand0, int source1, int operand1, int scale)
{
    // Argument 0 sits in the upper half, with its source at bit 16 and operand at bit 18; argument
    // 1 has the same layout from bit 0. Combine(1, 1, 0, 0, 0, 2) packs to 0x02010100: scale 2,
    // source 1, operation 1.
    return uint32_t(scale) << 24 | uint32_t(operand0) << 18 | uint32_t(source0) << 16 | uint32_t(op) << 8 |
           uint32_t(operand1) << 2 | uint32_t(source1);
}
// The three-argument forms: interpolation, or multiply-add.
uint32_t Combine3(bool multiplyAdd, int source0, int operand0, int source1, int operand1, int source2,
                  int operand2, int scale)
{
    // Bit 15 marks the three-argument form and bit 13 picks multiply-add. Argument 2 has a single
    // operand bit, so the shift drops the low bit of operand2: 1 becomes 0 and 3 becomes 1.
    // Combine3(true, 1, 0, 0, 0, 3, 3, 4) packs to 0x0401AB00.
    return uint32_t(scale) << 24 | uint32_t(operand0) << 18 | uint32_t(source0) << 16 | 0x8000u |
           (multiplyAdd ? 0x2000u : 0u) | uint32_t(operand2 >> 1) << 11 | uint32_t(source2) << 8 |
           uint32_t(operand1) << 2 | uint32_t(source1);
}

ffp::State Blank()
{
    ffp::State s;
    // Filling with ones rather than zeros leaves conspicuous values in the combiner words and
    // light kinds, so a read beyond the zero counts below is likely to alter a text or an
    // ordering.
    std::memset(&s, 0xFF, sizeof(s));
    s.cubeStages = 0;
    s.stageCount = 0;
    s.lightCount = 0;
    s.fogMode = 0;
    s.alphaFunc = 0;
    // With this flag the vertex colour comes from the _glesFFColor uniform instead of a mesh
    // attribute.
    s.flags = ffp::kFfpConstantColor;
    return s;
}

// The smallest vertex text. The normal is declared even though nothing here reads it, and language
// version 200 means attribute and varying without a version line.
const char* const kNoStageVertex =
    "    uniform highp mat4 glstate_matrix_mvp;\n"
    "attribute highp vec4 _glesVertex;\n"
    "attribute mediump vec3 _glesNormal;\n"
    "uniform lowp vec4 _glesFFColor;\n"
    "varying lowp vec4 v_color;\n"
    "\n"
    "void main()\n"
    "{\n"
    "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "    gl_PointSize = 1.0;\n"
    "    vec4 vertexColor = _glesFFColor;\n"
    "    v_color = vertexColor;\n"
    "}\n";
// Also the expected text for alpha function 8, which must leave no trace in the shader.
const char* const kNoStageFragment =
    "varying lowp vec4 v_color;\n"
    "\n"
    "void main()\n"
    "{\n"
    "    lowp vec4 color = v_color;\n"
    "    gl_FragColor = color;\n"
    "}\n";
}  // namespace

TEST(FfpShaderGeneratorGLES, NoStage)
{
    const ffp::State s = Blank();
    // With no uniform block the matrix line keeps its own uniform qualifier after the four spaces
    // of indent.
    EXPECT_EQ(ffp::gles::BuildVProgSource(s, 200, false), kNoStageVertex);
    EXPECT_EQ(ffp::gles::BuildFShaderSource(s, 200), kNoStageFragment);
}

TEST(FfpShaderGeneratorGLES, TwoStagesWithACubeStage)
{
    ffp::State s = Blank();
    s.flags = 0;  // the mesh's colours
    s.stageCount = 2;
    // One bit per stage: the value 2 sets bit 1, so stage 0 samples a 2D texture and stage 1 a
    // cube.
    s.cubeStages = 2;
    // Texture times previous, doubled. Colour and alpha share the word, so this stage has to come
    // out as one line for all four channels.
    s.colorCombiner[0] = s.alphaCombiner[0] = Combine(1, 1, 0, 0, 0, 2);
    // Stage 1 replaces colour with the texture but keeps the previous alpha; the two words differ,
    // so two lines are expected.
    s.colorCombiner[1] = Combine(0, 1, 0, 0, 0, 1);
    s.alphaCombiner[1] = Combine(0, 0, 0, 0, 0, 1);
    // The version 300 text with the matrix in a block. Stage 0 scales and shifts its coordinate,
    // while the cube stage passes xyz on, yet both declare a scale-and-offset uniform.
    EXPECT_EQ(ffp::gles::BuildVProgSource(s, 300, true),
              "#version 300 es\n"
              "uniform _ffTransform {\n"
              "     highp mat4 glstate_matrix_mvp;\n"
              "};\n"
              "in highp vec4 _glesVertex;\n"
              "in mediump vec3 _glesNormal;\n"
              "in lowp vec4 _glesColor;\n"
              "out lowp vec4 v_color;\n"
              "in mediump vec4 _glesMultiTexCoord0;\n"
              "uniform highp vec4 _glesTextureST0;\n"
              "out mediump vec2 v_texCoord0;\n"
              "in mediump vec4 _glesMultiTexCoord1;\n"
              "uniform highp vec4 _glesTextureST1;\n"
              "out highp vec3 v_texCoord1;\n"
              "\n"
              "void main()\n"
              "{\n"
              "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
              "    gl_PointSize = 1.0;\n"
              "    vec4 vertexColor = _glesColor;\n"
              "    v_texCoord0 = _glesMultiTexCoord0.xy * _glesTextureST0.xy + _glesTextureST0.zw;\n"
              "    v_texCoord1 = _glesMultiTexCoord1.xyz;\n"
              "    v_color = vertexColor;\n"
              "}\n");
    // Stage 0 takes the interpolated colour as its previous value and stage 1 takes the running
    // color. The varyings repeat the types and precisions of the vertex outputs above.
    EXPECT_EQ(ffp::gles::BuildFShaderSource(s, 300),
              "#version 300 es\n"
              "in lowp vec4 v_color;\n"
              "in mediump vec2 v_texCoord0;\n"
              "uniform sampler2D u_sampler0;\n"
              "uniform lowp vec4 _glesTextureEnvColor0;\n"
              "in highp vec3 v_texCoord1;\n"
              "uniform samplerCube u_sampler1;\n"
              "uniform lowp vec4 _glesTextureEnvColor1;\n"
              "out lowp vec4 _glesFragColor;\n"
              "\n"
              "void main()\n"
              "{\n"
              "    lowp vec4 color = v_color;\n"
              "    {\n"
              "        /* Combiner 0 */\n"
              "        lowp vec4 texture = texture(u_sampler0, v_texCoord0);\n"
              "        lowp vec4 prev = v_color;\n"
              "        color = (texture).rgba * (prev).rgba * float(2.0);\n"
              "    }\n"
              "    {\n"
              "        /* Combiner 1 */\n"
              "        lowp vec4 texture = texture(u_sampler1, v_texCoord1);\n"
              "        lowp vec4 prev = color;\n"
              "        color.rgb = (texture).rgb;\n"
              "        color.a = (prev).a;\n"
              "    }\n"
              "    _glesFragColor = color;\n"
              "}\n");
    // The OpenGL ES 2 dialect samples each stage by its kind.
    const std::string es2 = ffp::gles::BuildFShaderSource(s, 200);
    // Searching for single lines is enough here: the sampling function depends on the stage's kind
    // below version 300, whereas version 300 uses texture for both.
    EXPECT_NE(es2.find("        lowp vec4 texture = texture2D(u_sampler0, v_texCoord0);\n"), std::string::npos);
    EXPECT_NE(es2.find("        lowp vec4 texture = textureCube(u_sampler1, v_texCoord1);\n"), std::string::npos);
    EXPECT_NE(es2.find("varying highp vec3 v_texCoord1;\n"), std::string::npos);
}

TEST(FfpShaderGeneratorGLES, SpotAndPointLight)
{
    ffp::State s = Blank();
    // Without the colour-material flags the lighting reads the material uniforms, although
    // vertexColor is still set and passed along. No specular flag means no highlight block, and
    // without kFfpDirectionalOnly the modelview matrix must appear.
    s.flags = ffp::kFfpLighting | ffp::kFfpConstantColor;
    s.lightCount = 2;
    // Read from the lowest 4 bits up: light 0 has kind 0 and light 1 has kind 2, which counts as
    // point because it is neither 0 nor 1. The remaining kinds lie beyond lightCount and are not
    // read.
    s.lightKinds = 0xFFFFFF20u;  // light 0 spot, light 1 point
    std::string lightUniforms;
    // Eight sets of uniforms are expected although two lights are in use.
    for (int i = 0; i < 8; ++i)
    {
        const std::string n = std::to_string(i);
        lightUniforms += "uniform vec4 _glesLightColor" + n + ";\nuniform vec4 ludra_LightPosition" + n +
                         ";\nuniform vec4 ludra_SpotDirection" + n + ";\nuniform vec4 ludra_LightAtten" + n + ";\n";
    }
    // Held apart because the same four lines must appear in both the point and the spot function.
    const std::string pointBody = "    vec3 dirToLight = direction(eyePosition, light.position);\n"
                                  "    float distSqr = dot(dirToLight, dirToLight);\n"
                                  "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
                                  "    dirToLight *= inversesqrt(distSqr);\n";
    // All three light functions are expected even though no directional light is set; the kinds
    // affect just the calls in main. Each of the two lights gets its own local struct there,
    // filled from its numbered uniforms.
    const std::string expected =
        "    uniform highp mat4 glstate_matrix_mvp;\n"
        "    uniform highp mat4 glstate_matrix_modelview0;\n"
        "attribute highp vec4 _glesVertex;\n"
        "attribute mediump vec3 _glesNormal;\n"
        "uniform lowp vec4 _glesFFColor;\n"
        "varying lowp vec4 v_color;\n"
        "struct LightModelParameters {\n"
        "    vec4 ambient;\n"
        "};\n"
        "struct MaterialParameters {\n"
        "    vec4 emission;\n"
        "    vec4 ambient;\n"
        "    vec4 diffuse;\n"
        "    vec4 specular;\n"
        "    float shininess;\n"
        "};\n"
        "uniform LightModelParameters _glesLightModel;\n"
        "uniform MaterialParameters _glesFrontMaterial;\n"
        "struct LightSourceParameters {\n"
        "    vec4 diffuse;\n"
        "    vec4 position;\n"
        "    vec3 spotDirection;\n"
        "    vec4 atten;\n"
        "};\n"
        "uniform vec4 glstate_lightmodel_ambient;\n" +
        lightUniforms +
        "uniform mat3 _glesNormalMatrix;\n"
        "\n"
        "vec3 direction(vec4 from, vec4 to)\n"
        "{\n"
        "    return (to.xyz * from.w - from.xyz * to.w);\n"
        "}\n"
        "\n"
        "vec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 vertexColor)\n"
        "{\n"
        "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n"
        "    vec3 color = NdotL * _glesFrontMaterial.diffuse.rgb * light.diffuse.rgb;\n"
        "    return color;\n"
        "}\n"
        "\n"
        "vec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n"
        "{\n"
        "    vec3 dirToLight = light.position.xyz;\n"
        "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
        "}\n"
        "\n"
        "vec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n"
        "{\n" +
        pointBody +
        "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
        "}\n"
        "\n"
        "vec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n"
        "{\n" +
        pointBody +
        "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
        "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
        "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
        "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
        "}\n"
        "\n"
        "void main()\n"
        "{\n"
        "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
        "    gl_PointSize = 1.0;\n"
        "    vec4 vertexColor = _glesFFColor;\n"
        "    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n"
        "    vec3 color        = _glesFrontMaterial.emission.rgb + _glesFrontMaterial.ambient.rgb * "
        "_glesLightModel.ambient.rgb;\n"
        "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n"
        "    LightSourceParameters light0;\n"
        "    light0.diffuse = _glesLightColor0;\n"
        "    light0.position = ludra_LightPosition0;\n"
        "    light0.spotDirection = ludra_SpotDirection0.xyz;\n"
        "    light0.atten = ludra_LightAtten0;\n"
        "    color += computeSpotLight(light0, eyePosition, eyeNormal, vertexColor);\n"
        "    LightSourceParameters light1;\n"
        "    light1.diffuse = _glesLightColor1;\n"
        "    light1.position = ludra_LightPosition1;\n"
        "    light1.spotDirection = ludra_SpotDirection1.xyz;\n"
        "    light1.atten = ludra_LightAtten1;\n"
        "    color += computePointLight(light1, eyePosition, eyeNormal, vertexColor);\n"
        "    float alpha = _glesFrontMaterial.diffuse.a;\n"
        "    v_color = vec4(color, alpha);\n"
        "}\n";
    // Compared as one string, so the order of declarations, functions and main is checked as well.
    EXPECT_EQ(ffp::gles::BuildVProgSource(s, 200, false), expected);
}

TEST(FfpShaderGeneratorGLES, ExponentialSquaredFog)
{
    ffp::State s = Blank();
    // Mode 3 reads the x parameter and squares the product before exp2; mode 2 would read y and
    // skip the squaring.
    s.fogMode = 3;
    EXPECT_EQ(ffp::gles::BuildVProgSource(s, 200, false),
              "    uniform highp mat4 glstate_matrix_mvp;\n"
              "attribute highp vec4 _glesVertex;\n"
              "attribute mediump vec3 _glesNormal;\n"
              "uniform lowp vec4 _glesFFColor;\n"
              "varying lowp vec4 v_color;\n"
              "uniform highp vec4 _glesFogParams;\n"
              "uniform lowp vec4 _glesFogColor;\n"
              "varying lowp vec4 _glesFogColorPreMul;\n"
              "varying lowp vec4 _glesFogVar;\n"
              "\n"
              "void main()\n"
              "{\n"
              "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
              "    gl_PointSize = 1.0;\n"
              "    vec4 vertexColor = _glesFFColor;\n"
              "    float _patchFog = _glesFogParams.x * gl_Position.z;\n"
              "    _patchFog = _patchFog * _patchFog;\n"
              "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n"
              "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n"
              "    v_color = vertexColor;\n"
              "}\n");
    // The fragment side does no fog arithmetic of its own beyond one multiply and one add with the
    // two varyings.
    EXPECT_EQ(ffp::gles::BuildFShaderSource(s, 200),
              "varying lowp vec4 v_color;\n"
              "varying lowp vec4 _glesFogColorPreMul;\n"
              "varying lowp vec4 _glesFogVar;\n"
              "\n"
              "void main()\n"
              "{\n"
              "    lowp vec4 color = v_color;\n"
              "    gl_FragColor = color * _glesFogVar + _glesFogColorPreMul;\n"
              "}\n");
}

TEST(FfpShaderGeneratorGLES, AlphaTests)
{
    ffp::State s = Blank();
    s.alphaFunc = 1;  // never: every fragment goes
    // The discard keeps the indent it has under a condition, but no if precedes it. The reference
    // uniform is still declared, as for the other tested functions.
    EXPECT_EQ(ffp::gles::BuildFShaderSource(s, 200),
              "varying lowp vec4 v_color;\n"
              "uniform lowp float _glesAlphaTestReference;\n"
              "\n"
              "void main()\n"
              "{\n"
              "    lowp vec4 color = v_color;\n"
              "    gl_FragColor = color;\n"
              "        discard;\n"
              "}\n");
    // The written comparison is the failing one, run into the reference.
    const char* const failing[] = {"", "", ">=", "!=", ">", "<=", "==", "<"};
    // Functions 2 to 7 are the ones that compare with the reference. Function 5, for example, has
    // to give <=, which drops alphas at or below it.
    for (int func = 2; func <= 7; ++func)
    {
        s.alphaFunc = int8_t(func);
        const std::string text = ffp::gles::BuildFShaderSource(s, 200);
        // The searched text runs from the colour output to the closing brace, which also proves
        // that the test comes last.
        EXPECT_NE(text.find(std::string("    gl_FragColor = color;\n    if (color.a ") + failing[func] +
                            "_glesAlphaTestReference)\n        discard;\n}\n"),
                  std::string::npos)
            << func;
    }
    s.alphaFunc = 8;  // always: no test at all
    // Equality with the whole text shows that the reference uniform is gone too, not just the
    // discard.
    EXPECT_EQ(ffp::gles::BuildFShaderSource(s, 200), kNoStageFragment);
}

TEST(FfpShaderGeneratorGLES, CombinerLines)
{
    // One descriptor word with the line it must give. The stage matters just where the constant
    // colour is read, because its uniform carries the stage number.
    struct Case
    {
        uint32_t word;
        int stage;
        ffp::combiner::Channels channels;
        const char* line;
    };
    // Besides the ordinary operations, the table pins the order of arguments in subtraction, mix
    // and multiply-add, and the forms for odd input: operand 4 gives no swizzle, and operations 3
    // and 9 give constants of the destination's width, still scaled in the case of 9.
    const Case cases[] = {
        {Combine(0, 1, 0, 0, 0, 1), 0, ffp::combiner::kRGBA, "        color = (texture).rgba;\n"},
        {Combine(1, 1, 0, 0, 0, 2), 0, ffp::combiner::kRGBA, "        color = (texture).rgba * (prev).rgba * float(2.0);\n"},
        {Combine(2, 2, 0, 3, 0, 1), 1, ffp::combiner::kRGB,
         "        color.rgb = ((_glesTextureEnvColor1).rgb + (v_color).rgb);\n"},
        {Combine(4, 1, 3, 0, 1, 1), 0, ffp::combiner::kAlpha, "        color.a = ((vec4(1.0) - texture).a - (prev).a);\n"},
        {Combine(1, 1, 1, 0, 2, 1), 0, ffp::combiner::kRGB,
         "        color.rgb = (texture).aaa * (vec4(1.0) - prev).rgb;\n"},
        {Combine3(false, 1, 0, 0, 0, 2, 1, 1), 0, ffp::combiner::kRGBA,
         "        color = mix((prev).rgba, (texture).rgba, (_glesTextureEnvColor0).a);\n"},
        {Combine3(true, 1, 0, 0, 0, 3, 3, 4), 2, ffp::combiner::kRGBA,
         "        color = ((texture).rgba * (vec4(1.0) - v_color).aaaa + (prev).rgba) * float(4.0);\n"},
        {Combine(0, 1, 4, 0, 0, 1), 0, ffp::combiner::kRGBA, "        color = (texture);\n"},
        {Combine(3, 1, 0, 0, 0, 1), 0, ffp::combiner::kRGB, "        color.rgb = vec3(1.0);\n"},
        {Combine(9, 1, 0, 0, 0, 2), 0, ffp::combiner::kAlpha, "        color.a = float(1.0) * float(2.0);\n"},
    };
    // On failure the word is printed in hexadecimal, where source, operation and scale can be read
    // off by position.
    for (const Case& c : cases)
        EXPECT_EQ(ffp::AddTextureCombinerBody(c.stage, c.word, c.channels), c.line) << std::hex << c.word;
}

TEST(FfpStateOrderings, HalvesShareWhatTheirTextsDependOn)
{
    ffp::State a = Blank();
    a.stageCount = 1;
    // Replace with the texture; the word is 0x01010000, which matters for the comparison with 7
    // further down.
    a.colorCombiner[0] = a.alphaCombiner[0] = Combine(0, 1, 0, 0, 0, 1);
    ffp::State b = a;
    // A change in the alpha function alone affects the fragment text but not the vertex text, so
    // the vertex half can be reused.
    b.alphaFunc = 5;
    ffp::FullStateCompare full;
    ffp::VertexStateCompare vertex;
    ffp::FragmentStateCompare fragment;
    // The equality an ordered map uses: two keys are the same when neither is less than the other.
    auto equal = [](auto less, const ffp::State& x, const ffp::State& y) { return !less(x, y) && !less(y, x); };
    EXPECT_FALSE(equal(full, a, b));
    EXPECT_TRUE(equal(vertex, a, b));
    EXPECT_FALSE(equal(fragment, a, b));
    ffp::State c = a;
    // The reverse case: lighting runs in the vertex program, so the fragment halves stay equal
    // while the vertex halves differ.
    c.flags |= ffp::kFfpLighting;
    c.lightCount = 3;
    EXPECT_TRUE(equal(fragment, a, c));
    EXPECT_FALSE(equal(vertex, a, c));
    // Descriptors of stages beyond the count never take part.
    ffp::State d = a;
    // Stage 2 lies beyond the count of 1, so the new word must not split the key.
    d.colorCombiner[2] = 12345;
    EXPECT_TRUE(equal(full, a, d));
    // Stage 0 is in use, so this difference counts: 7 is below 0x01010000 and d sorts before a.
    d.colorCombiner[0] = 7;
    EXPECT_FALSE(equal(full, a, d));
    // A strict ordering must hold in exactly one direction for keys that differ; if both
    // directions agreed, a map could not place them.
    EXPECT_NE(full(a, d), full(d, a));
}
