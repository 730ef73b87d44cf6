/*
 * Builds the text of a sample shader and of three built-in shaders for deferred rendering by
 * joining GLSL ES 3 sources with the pass and shader blocks around them. Small helpers wrap the
 * sources from the inside out: sub-program, pass, shader. Each text is built at its first request
 * and then kept in a function-local static, so the pointers handed out stay valid until the
 * program ends. The shaders depend on each other through two encodings that must change together:
 * normals and depth packed into one texel, and light stored as exp2(-light), which is read back
 * with -log2.
 */
#include "tools/assetwriter/AssetWriter/DeferredShaders.h"

#include <cstring>
#include <string>

namespace
{
// One OpenGL ES 3 sub-program: both stages, each after its "#version" line,
// with `defines` in front of both (a light type's keyword as a macro).
std::string DeferredSubProgram(const char* keyword, const std::string& vertex, const std::string& fragment)
{
    // Both stay empty for a null keyword, which gives a sub-program without variants. "SPOT" gives
    // the Keywords entry that selects the variant and the line "#define SPOT 1" that its source
    // can test.
    std::string keywords, defines;
    if (keyword != nullptr)
    {
        keywords = std::string("Keywords { \"") + keyword + "\" } ";
        defines = std::string("#define ") + keyword + " 1\n";
    }
    // GLSL ES wants #version ahead of any other code, so the macro can only follow it. The
    // fragment stage has no default precision for floats, and the sources declare plain float and
    // vec3, so the precision line is needed. Each source has to end with a line break, because
    // #endif is joined straight onto it, and must not contain a double quote, because it stands
    // inside a quoted string.
    return "      SubProgram \"gles3\" { " + keywords + "\"!!GLES3#ifdef VERTEX\n#version 300 es\n" + defines + vertex +
           "#endif\n#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\n" + defines + fragment +
           "#endif\n\" }\n";
}

// A single "vp" block is enough, since each sub-program already carries both the vertex and the
// fragment stage.
std::string DeferredPass(const char* state, const std::string& subPrograms)
{
    return std::string("    Pass {\n    ") + state + "\n    Program \"vp\" {\n" + subPrograms + "    }\n    }\n";
}

// The light types' variants of one light pass.
std::string DeferredLightPass(const char* state, const std::string& vertex, const std::string& fragment)
{
    // The three variants have the same sources and differ only in the macro. In LightAtPixel,
    // DIRECTIONAL skips the distance fade and SPOT adds the cone to it, while POINT takes the
    // plain fade: with _LightPos.w at 1/100, a range of 10, a surface 5 away gets (1 - 25/100)
    // squared, about 0.56. The cone's edge factor is full up to 0.25 from the middle of the
    // light's projection, half at 0.375 and zero from 0.5 on.
    std::string variants;
    for (const char* keyword : {"POINT", "SPOT", "DIRECTIONAL"})
        variants += DeferredSubProgram(keyword, vertex, fragment);
    return DeferredPass(state, variants);
}

// The properties must not be null; an empty string leaves the whole Properties block out. The
// passes keep the order in which the caller joined them.
std::string DeferredShader(const char* name, const char* properties, const std::string& passes)
{
    std::string text = std::string("Shader \"") + name + "\" {\n";
    if (*properties != '\0')
        text += std::string("  Properties { ") + properties + " }\n";
    return text + "  SubShader {\n    Tags { \"RenderType\" = \"Opaque\" }\n" + passes + "  }\n  Fallback Off\n}\n";
}

// Objects: the camera-space normal and depth for the base passes.
const char kObjectVertex[] =
    "in highp vec4 _glesVertex;\n"
    "in highp vec3 _glesNormal;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Object2World;\n"
    "uniform highp mat4 _WorldToCamera;\n"
    "out highp vec3 xlv_NORMAL;\n"
    "out highp float xlv_DEPTH;\n"
    "void main() {\n"
    "  xlv_NORMAL = mat3(_WorldToCamera) * normalize(mat3(_Object2World) * _glesNormal);\n"
    "  xlv_DEPTH = (_WorldToCamera * (_Object2World * _glesVertex)).z;\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "}\n";

// Packs a view-space normal and a depth into four channels, to be unpacked by LightAtPixel. Only x
// and y of the normal are kept; z is rebuilt from the unit length and taken as negative, towards
// the camera. Depth is divided by _ProjectionParams.z and split into 255 steps and a remainder:
// one half gives d = 127.5, stored as 127/255 and 0.5, and read back as 127/255 + 0.5/255 = 0.5.
// The clamp keeps d below 255. No output is declared here, so each shader using this can declare
// its own.
const char kEncodeNormals[] =
    "uniform highp vec4 _ProjectionParams;\n"
    "in highp vec3 xlv_NORMAL;\n"
    "in highp float xlv_DEPTH;\n"
    "vec4 EncodeNormalsDepth() {\n"
    "  vec3 n = normalize(xlv_NORMAL);\n"
    "  float d = clamp(xlv_DEPTH / _ProjectionParams.z, 0.0, 0.99999) * 255.0;\n"
    "  return vec4(n.xy * 0.5 + 0.5, floor(d) / 255.0, fract(d));\n"
    "}\n";

// The forward pass: the main directional light per vertex, as Lit draws.
const char kForwardVertex[] =
    "in highp vec4 _glesVertex;\n"
    "in highp vec3 _glesNormal;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Object2World;\n"
    "uniform highp vec4 _WorldSpaceLightPos0;\n"
    "uniform lowp vec4 _LightColor0;\n"
    "uniform lowp vec4 _Color;\n"
    "out lowp vec4 xlv_COLOR;\n"
    "void main() {\n"
    "  highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);\n"
    "  highp float d = max(0.0, dot(n, normalize(_WorldSpaceLightPos0.xyz)));\n"
    "  xlv_COLOR = vec4(_Color.rgb * _LightColor0.rgb * d, _Color.a);\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "}\n";

// The light is already in the interpolated colour, so nothing is left to compute per pixel.
const char kForwardFragment[] =
    "in lowp vec4 xlv_COLOR;\n"
    "layout(location = 0) out lowp vec4 _glesFragData;\n"
    "void main() { _glesFragData = xlv_COLOR; }\n";

// One material that can be drawn by each path: forward, pre-pass lighting (a base and a final
// pass) and full deferred. The LightMode tag tells the passes apart.
const std::string& SampleText()
{
    static const std::string text = [] {
        // The base pass puts out normal and depth alone; colour comes in with the final pass, once
        // the light is known.
        const std::string base = std::string(kEncodeNormals) +
                                 "layout(location = 0) out lowp vec4 _glesFragData;\n"
                                 "void main() { _glesFragData = EncodeNormalsDepth(); }\n";
        // Reads the accumulated light back from its exp2(-light) form: a stored 0.25 is a light of
        // 2, and 1.0 is no light. The lower bound of 1/256 keeps log2 away from zero and limits
        // the light to 8. Ambient is added only after decoding, since it is a plain amount and not
        // an exponent.
        const std::string final =
            "uniform highp vec4 _ScreenParams;\n"
            "uniform lowp vec4 _Color;\n"
            "uniform highp vec4 ludra_Ambient;\n"
            "uniform highp sampler2D _LightBuffer;\n"
            "layout(location = 0) out lowp vec4 _glesFragData;\n"
            "void main() {\n"
            "  vec3 light = -log2(max(texture(_LightBuffer, gl_FragCoord.xy / _ScreenParams.xy).rgb, 1.0 / 256.0));\n"
            "  _glesFragData = vec4(_Color.rgb * (light + ludra_Ambient.rgb), _Color.a);\n"
            "}\n";
        // Fills four targets in a single draw. The normals target has the same packing as the
        // pre-pass one, so LightAtPixel can read either. The light target starts out with the
        // ambient part in exp2(-light) form, already multiplied by the surface colour; lights
        // multiplied onto it later add up in the exponent, as exp2(-a) * exp2(-b) = exp2(-(a +
        // b)).
        const std::string gbuffer = std::string(kEncodeNormals) +
                                    "uniform lowp vec4 _Color;\n"
                                    "uniform highp vec4 ludra_Ambient;\n"
                                    "layout(location = 0) out lowp vec4 albedo;\n"
                                    "layout(location = 1) out lowp vec4 specular;\n"
                                    "layout(location = 2) out lowp vec4 normals;\n"
                                    "layout(location = 3) out lowp vec4 light;\n"
                                    "void main() {\n"
                                    "  albedo = vec4(_Color.rgb, 1.0);\n"
                                    "  specular = vec4(0.0);\n"
                                    "  normals = EncodeNormalsDepth();\n"
                                    "  light = vec4(exp2(-_Color.rgb * ludra_Ambient.rgb), 1.0);\n"
                                    "}\n";
        // The final pass shares kObjectVertex with the base pass, so both put the same geometry at
        // the same positions, and it leaves the depth buffer unwritten.
        return DeferredShader("Ludra/Sample Deferred", "_Color (\"Colour\", Color) = (1, 1, 1, 1)",
                      DeferredPass("Tags { \"LightMode\" = \"ForwardBase\" } Cull Off",
                           DeferredSubProgram(nullptr, kForwardVertex, kForwardFragment)) +
                          DeferredPass("Tags { \"LightMode\" = \"PrePassBase\" } Cull Off",
                               DeferredSubProgram(nullptr, kObjectVertex, base)) +
                          DeferredPass("Tags { \"LightMode\" = \"PrePassFinal\" } Cull Off ZWrite Off",
                               DeferredSubProgram(nullptr, kObjectVertex, final)) +
                          DeferredPass("Tags { \"LightMode\" = \"Deferred\" } Cull Off",
                               DeferredSubProgram(nullptr, kObjectVertex, gbuffer)));
    }();
    return text;
}

// Lights: each pixel's camera-space ray, from the volume's points or, for a
// screen quad, from the normals the loop gives its corners.
const char kLightVertex[] =
    "in highp vec4 _glesVertex;\n"
    "in highp vec3 _glesNormal;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Object2World;\n"
    "uniform highp mat4 _WorldToCamera;\n"
    "uniform highp float _LightAsQuad;\n"
    "out highp vec3 xlv_RAY;\n"
    "void main() {\n"
    "  highp vec3 volume = (_WorldToCamera * (_Object2World * _glesVertex)).xyz;\n"
    "  xlv_RAY = _LightAsQuad > 0.5 ? _glesNormal : volume;\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "}\n";

// The light reaching the pixel's surface: a point light fades to nothing at
// its range, a spot light also towards its cone's edge.
const char kLightAtPixel[] =
    "uniform highp vec4 _ProjectionParams;\n"
    "uniform highp vec4 _ScreenParams;\n"
    "uniform highp mat4 _CameraToWorld;\n"
    "uniform highp mat4 _LightMatrix0;\n"
    "uniform highp vec4 _LightPos;\n"
    "uniform highp vec4 _LightDir;\n"
    "uniform highp vec4 _LightColor;\n"
    "uniform highp sampler2D _CameraNormalsTexture;\n"
    "in highp vec3 xlv_RAY;\n"
    "vec2 ScreenUV() { return gl_FragCoord.xy / _ScreenParams.xy; }\n"
    "vec3 LightAtPixel() {\n"
    "  vec4 t = texture(_CameraNormalsTexture, ScreenUV());\n"
    "  float depth = (t.z + t.w / 255.0) * _ProjectionParams.z;\n"
    "  vec2 nxy = t.xy * 2.0 - 1.0;\n"
    "  vec3 n = normalize(mat3(_CameraToWorld) * vec3(nxy, -sqrt(max(0.0, 1.0 - dot(nxy, nxy)))));\n"
    "  vec3 world = (_CameraToWorld * vec4(xlv_RAY * (depth / xlv_RAY.z), 1.0)).xyz;\n"
    "#if defined(DIRECTIONAL)\n"
    "  vec3 l = -_LightDir.xyz;\n"
    "  float atten = 1.0;\n"
    "#else\n"
    "  vec3 toLight = _LightPos.xyz - world;\n"
    "  float atten = clamp(1.0 - dot(toLight, toLight) * _LightPos.w, 0.0, 1.0);\n"
    "  atten *= atten;\n"
    "  vec3 l = normalize(toLight);\n"
    "#if defined(SPOT)\n"
    "  vec4 s = _LightMatrix0 * vec4(world, 1.0);\n"
    "  float edge = clamp((0.5 - length(s.xy / s.w - 0.5)) * 4.0, 0.0, 1.0);\n"
    "  atten *= dot(-l, _LightDir.xyz) > 0.0 ? edge : 0.0;\n"
    "#endif\n"
    "#endif\n"
    "  return _LightColor.rgb * max(0.0, dot(n, l)) * atten;\n"
    "}\n";

// Accumulates the light of each lamp without the surface colour, which the material's final pass
// multiplies in. The two passes carry no name or tag, so only their position tells them apart:
// first the one for exp2(-light) targets, then the one for plain sums.
const std::string& PrePassLightingText()
{
    static const std::string text = [] {
        // For a target limited to 0..1: light is never negative, so exp2(-light) stays within it.
        // "Blend DstColor Zero" multiplies source and target, so lights of 1 and 2 give 0.5 * 0.25
        // = 0.125, which decodes to 3. An unlit pixel must therefore start at 1, not 0. The alpha
        // of 1 leaves the target's alpha as it is.
        const std::string ldr = std::string(kLightAtPixel) +
                                "layout(location = 0) out highp vec4 _glesFragData;\n"
                                "void main() { _glesFragData = vec4(exp2(-LightAtPixel()), 1.0); }\n";
        // For a target that can hold larger values: "Blend One One" adds the light as it is, and
        // the alpha of 0 adds nothing to the target's alpha.
        const std::string hdr = std::string(kLightAtPixel) +
                                "layout(location = 0) out highp vec4 _glesFragData;\n"
                                "void main() { _glesFragData = vec4(LightAtPixel(), 0.0); }\n";
        // Both passes share kLightVertex, whose ray LightAtPixel stretches until its z equals the
        // stored depth: a ray (1, 2, 4) at depth 8 gives the camera-space point (2, 4, 8). Depth
        // writes are off because light volumes are not surfaces of the scene.
        return DeferredShader("Hidden/Internal-PrePassLighting", "",
                      DeferredLightPass("ZWrite Off Blend DstColor Zero", kLightVertex, ldr) +
                          DeferredLightPass("ZWrite Off Blend One One", kLightVertex, hdr));
    }();
    return text;
}

// Passes no coordinates on; the fragment sources used with it find their texel from gl_FragCoord
// divided by the screen size.
const char kScreenVertex[] =
    "in highp vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n";

// Unlike the pre-pass shader, this one multiplies the surface colour in while lighting, reading it
// from the first G-buffer texture. One light pass serves both kinds of target, because its blend
// factors are properties.
const std::string& DeferredShadingText()
{
    // The test against 1.5 separates the two source factors in use, 1 (one) and 2, without
    // comparing floats for equality. The blend properties and the output form have to agree: the
    // defaults of 1 and 1 add up plain light, while exp2(-light) needs a source factor of 2 with a
    // destination factor of 0.
    static const std::string text = [] {
        // _SrcBlend 2 (destination colour) is an LDR target, which holds exp2(-light).
        const std::string lighting = std::string(kLightAtPixel) +
                                     "uniform highp float _SrcBlend;\n"
                                     "uniform highp sampler2D _CameraGBufferTexture0;\n"
                                     "layout(location = 0) out highp vec4 _glesFragData;\n"
                                     "void main() {\n"
                                     "  vec3 lit = texture(_CameraGBufferTexture0, ScreenUV()).rgb * LightAtPixel();\n"
                                     "  _glesFragData = _SrcBlend > 1.5 ? vec4(exp2(-lit), 1.0) : vec4(lit, 0.0);\n"
                                     "}\n";
        // Turns an exp2(-light) buffer into plain colour for the whole screen, with the same bound
        // of 1/256 as the sample's final pass, so a channel comes out at 8 at most.
        const std::string combine =
            "uniform highp vec4 _ScreenParams;\n"
            "uniform highp sampler2D _LightBuffer;\n"
            "layout(location = 0) out lowp vec4 _glesFragData;\n"
            "void main() {\n"
            "  vec4 c = texture(_LightBuffer, gl_FragCoord.xy / _ScreenParams.xy);\n"
            "  _glesFragData = vec4(-log2(max(c.rgb, 1.0 / 256.0)), 1.0);\n"
            "}\n";
        // The light pass comes first and the decoding pass second. The stencil test uses one value
        // as reference and as mask, so it passes where all of that value's bits are set: with 128,
        // a stencil of 192 passes and 64 does not. Pixels without the mark keep what they held.
        // _StencilNonBackground is not among the properties here and has to be supplied from
        // outside.
        return DeferredShader("Hidden/Internal-DeferredShading",
                      "_SrcBlend (\"Source blend\", Float) = 1 _DstBlend (\"Destination blend\", Float) = 1",
                      DeferredLightPass("ZWrite Off Blend [_SrcBlend] [_DstBlend]", kLightVertex, lighting) +
                          DeferredPass("Cull Off ZWrite Off ZTest Always Stencil { Ref [_StencilNonBackground] "
                               "ReadMask [_StencilNonBackground] Comp Equal }",
                               DeferredSubProgram(nullptr, kScreenVertex, combine)));
    }();
    return text;
}

// Copies the normals texture texel by texel without decoding it, so the result keeps the packing
// of EncodeNormalsDepth and can be read in the same way.
const std::string& CombineDepthNormalsText()
{
    static const std::string text = DeferredShader(
        "Hidden/Internal-CombineDepthNormals", "",
        DeferredPass("Cull Off ZWrite Off ZTest Always",
             DeferredSubProgram(nullptr, kScreenVertex,
                        "uniform highp vec4 _ScreenParams;\n"
                        "uniform highp sampler2D _CameraNormalsTexture;\n"
                        "layout(location = 0) out highp vec4 _glesFragData;\n"
                        "void main() { _glesFragData = texture(_CameraNormalsTexture, gl_FragCoord.xy / "
                        "_ScreenParams.xy); }\n")));
    return text;
}
}  // namespace

// The text belongs to the static string behind it: callers must not free it, and later calls
// return the same pointer.
const char* GetDeferredSampleShaderText()
{
    return SampleText().c_str();
}

// Matches the resource's file name exactly, with case and the ".shader" ending, and not the name
// inside the text: "Internal-DeferredShading.shader" is found, "Hidden/Internal-DeferredShading"
// is not. Any other name gives null, which callers have to check for; the argument itself must not
// be null, as strcmp reads it at once. Only the text asked for is built.
const char* GetDeferredBuiltinShaderText(const char* resourceName)
{
    if (std::strcmp(resourceName, "Internal-PrePassLighting.shader") == 0)
        return PrePassLightingText().c_str();
    if (std::strcmp(resourceName, "Internal-DeferredShading.shader") == 0)
        return DeferredShadingText().c_str();
    if (std::strcmp(resourceName, "Internal-CombineDepthNormals.shader") == 0)
        return CombineDepthNormalsText().c_str();
    return nullptr;
}
