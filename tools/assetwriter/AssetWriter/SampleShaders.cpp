#include "tools/assetwriter/AssetWriter/SampleShaders.h"

#include <array>
#include <cstring>
#include <string>

#include "tools/assetwriter/AssetWriter/DeferredShaders.h"
#include "tools/assetwriter/AssetWriter/WidgetShaders.h"

namespace
{
// The vertex stage lights, the fragment stage writes what it was given; the
// ES2 and ES3 texts differ only in their dialect. Each sample shader's Metal
// programs sit in a second SubShader of the same state: the first has no
// program a Metal device can run, and the second none an OpenGL ES one can,
// so each device keeps the one it draws with.
const char kLitShader[] =
    "Shader \"Ludra/Sample Lit\" {\n"
    "  Properties { _Color (\"Colour\", Color) = (1, 1, 1, 1) }\n"
    "  SubShader {\n"
    "    Tags { \"RenderType\" = \"Opaque\" }\n"
    "    Pass {\n"
    "      Tags { \"LightMode\" = \"ForwardBase\" }\n"
    "      Cull Off\n"
    "      Program \"vp\" {\n"
    "        SubProgram \"gles \" { \"!!GLES#ifdef VERTEX\n"
    "attribute highp vec4 _glesVertex;\n"
    "attribute highp vec3 _glesNormal;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Object2World;\n"
    "uniform highp vec4 _WorldSpaceLightPos0;\n"
    "uniform lowp vec4 _LightColor0;\n"
    "uniform lowp vec4 _Color;\n"
    "varying lowp vec4 xlv_COLOR;\n"
    "void main() {\n"
    "  highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);\n"
    "  highp float d = max(0.0, dot(n, normalize(_WorldSpaceLightPos0.xyz)));\n"
    "  xlv_COLOR = vec4(_Color.rgb * _LightColor0.rgb * d, _Color.a);\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "varying lowp vec4 xlv_COLOR;\n"
    "void main() { gl_FragColor = xlv_COLOR; }\n"
    "#endif\n"
    "\" }\n"
    "        SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n"
    "#version 300 es\n"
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
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "#version 300 es\n"
    "in lowp vec4 xlv_COLOR;\n"
    "layout(location = 0) out lowp vec4 _glesFragData;\n"
    "void main() { _glesFragData = xlv_COLOR; }\n"
    "#endif\n"
    "\" }\n"
    "      }\n"
    "    }\n"
    "  }\n"
    "  SubShader {\n"
    "    Tags { \"RenderType\" = \"Opaque\" }\n"
    "    Pass {\n"
    "      Tags { \"LightMode\" = \"ForwardBase\" }\n"
    "      Cull Off\n"
    "      Program \"vp\" {\n"
    "        SubProgram \"metal \" {\n"
    "          Bind \"vertex\" ATTR0\n"
    "          Bind \"normal\" ATTR1\n"
    "          ConstBuffer \"$Globals\" 176\n"
    "          Matrix 0 [glstate_matrix_mvp]\n"
    "          Matrix 64 [_Object2World]\n"
    "          Vector 128 [_WorldSpaceLightPos0]\n"
    "          Vector 144 [_LightColor0]\n"
    "          Vector 160 [_Color]\n"
    "          BindCB \"$Globals\" 0\n"
    "          \"metal_vs\n"
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct xlatMtlShaderInput { float4 _glesVertex [[attribute(0)]]; float3 _glesNormal [[attribute(1)]]; };\n"
    "struct xlatMtlShaderOutput { float4 gl_Position [[position]]; half4 xlv_COLOR; };\n"
    "struct xlatMtlShaderUniform {\n"
    "  float4x4 glstate_matrix_mvp;\n"
    "  float4x4 _Object2World;\n"
    "  float4 _WorldSpaceLightPos0;\n"
    "  float4 _LightColor0;\n"
    "  float4 _Color;\n"
    "};\n"
    "vertex xlatMtlShaderOutput xlatMtlMain(xlatMtlShaderInput _mtl_i [[stage_in]],\n"
    "                                       constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n"
    "{\n"
    "  xlatMtlShaderOutput _mtl_o;\n"
    "  float3 n = normalize((_mtl_u._Object2World * float4(_mtl_i._glesNormal, 0.0)).xyz);\n"
    "  float d = max(0.0, dot(n, normalize(_mtl_u._WorldSpaceLightPos0.xyz)));\n"
    "  _mtl_o.xlv_COLOR = half4(float4(_mtl_u._Color.rgb * _mtl_u._LightColor0.rgb * d, _mtl_u._Color.a));\n"
    "  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;\n"
    "  return _mtl_o;\n"
    "}\n"
    "\"\n"
    "        }\n"
    "      }\n"
    "      Program \"fp\" {\n"
    "        SubProgram \"metal \" { \"metal_fs\n"
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct xlatMtlShaderInput { half4 xlv_COLOR; };\n"
    "fragment half4 xlatMtlMain(xlatMtlShaderInput _mtl_i [[stage_in]])\n"
    "{\n"
    "  return _mtl_i.xlv_COLOR;\n"
    "}\n"
    "\" }\n"
    "      }\n"
    "    }\n"
    "  }\n"
    "  Fallback Off\n"
    "}\n";

// Shadowed: Lit's OpenGL ES programs for the unshadowed passes, and with
// the main light's shadow map (OpenGL ES 3, depth comparison) the direct
// light times 0.2 + 0.8 s, s the comparison; a caster pass pushes its depth
// back by the light's bias. No Metal programs.
const char kShadowedProgram[] =
    "        SubProgram \"gles3\" { Keywords { \"SHADOWS_DEPTH\" \"SHADOWS_NATIVE\" } \"!!GLES3#ifdef VERTEX\n"
    "#version 300 es\n"
    "in highp vec4 _glesVertex;\n"
    "in highp vec3 _glesNormal;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Object2World;\n"
    "uniform highp mat4 _World2Shadow;\n"
    "uniform highp vec4 _WorldSpaceLightPos0;\n"
    "uniform lowp vec4 _LightColor0;\n"
    "uniform lowp vec4 _Color;\n"
    "out lowp vec4 xlv_COLOR;\n"
    "out highp vec4 xlv_SHADOW;\n"
    "void main() {\n"
    "  highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);\n"
    "  highp float d = max(0.0, dot(n, normalize(_WorldSpaceLightPos0.xyz)));\n"
    "  xlv_COLOR = vec4(_Color.rgb * _LightColor0.rgb * d, _Color.a);\n"
    "  xlv_SHADOW = _World2Shadow * (_Object2World * _glesVertex);\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "#version 300 es\n"
    "uniform highp sampler2DShadow _ShadowMapTexture;\n"
    "in lowp vec4 xlv_COLOR;\n"
    "in highp vec4 xlv_SHADOW;\n"
    "layout(location = 0) out lowp vec4 _glesFragData;\n"
    "void main() {\n"
    "  highp float lit = texture(_ShadowMapTexture, xlv_SHADOW.xyz / xlv_SHADOW.w);\n"
    "  _glesFragData = vec4(xlv_COLOR.rgb * (0.2 + 0.8 * lit), xlv_COLOR.a);\n"
    "}\n"
    "#endif\n"
    "\" }\n";

// The casters push their depth away by the light's shadow bias over clip w.
// A directional map's w is 1, so its bias (already in clip depth) stands; a
// spot's map is a perspective one, where a bias added as it stands would be
// most of the depth range (casters past mid-range clipped off the map), and
// over w it is about the same distance behind every caster.
const char kCasterDepthBias[] = "gl_Position.z += ludra_LightShadowBias.x / gl_Position.w;";

// Shadowed's caster pass, in both OpenGL ES dialects.
std::string ShadowCasterPass()
{
    return std::string("    Pass {\n"
                       "      Tags { \"LightMode\" = \"ShadowCaster\" }\n"
                       "      Cull Off\n"
                       "      Program \"vp\" {\n"
                       "        SubProgram \"gles \" { \"!!GLES#ifdef VERTEX\n"
                       "attribute highp vec4 _glesVertex;\n"
                       "uniform highp mat4 glstate_matrix_mvp;\n"
                       "uniform highp vec4 ludra_LightShadowBias;\n"
                       "void main() {\n"
                       "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                       "  ") +
           kCasterDepthBias +
           "\n"
           "}\n"
           "#endif\n"
           "#ifdef FRAGMENT\n"
           "void main() { gl_FragColor = vec4(0.0); }\n"
           "#endif\n"
           "\" }\n"
           "        SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n"
           "#version 300 es\n"
           "in highp vec4 _glesVertex;\n"
           "uniform highp mat4 glstate_matrix_mvp;\n"
           "uniform highp vec4 ludra_LightShadowBias;\n"
           "void main() {\n"
           "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
           "  " +
           kCasterDepthBias +
           "\n"
           "}\n"
           "#endif\n"
           "#ifdef FRAGMENT\n"
           "#version 300 es\n"
           "layout(location = 0) out lowp vec4 _glesFragData;\n"
           "void main() { _glesFragData = vec4(0.0); }\n"
           "#endif\n"
           "\" }\n"
           "      }\n"
           "    }\n";
}

// Lit's first sub-shader (its OpenGL ES one), its ES3 program keyed to
// unshadowed passes, the shadowed program beside it and the caster pass.
std::string ShadowedShaderText()
{
    std::string text = kLitShader;
    const size_t first = text.find("  SubShader {");
    const size_t second = text.find("  SubShader {", first + 1);
    const std::string tail = "      }\n    }\n  }\n";
    const size_t programEnd = text.rfind(tail, second);
    text = text.substr(0, programEnd) + kShadowedProgram + "      }\n    }\n" + ShadowCasterPass() +
           "  }\n  Fallback Off\n}\n";
    auto replace = [&text](const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    };
    replace("\"Ludra/Sample Lit\"", "\"Ludra/Sample Shadowed\"");
    replace("SubProgram \"gles3\" { \"", "SubProgram \"gles3\" { Keywords { \"SHADOWS_OFF\" } \"");
    return text;
}

// The Metal vertex program of Text and Texture: the position through the
// model-view-projection matrix, the first texture coordinate passed on;
// it goes between a shader's head and tail (WithTexturedVertex).
const char kMetalTexturedVertex[] =
    "        SubProgram \"metal \" {\n"
    "          Bind \"vertex\" ATTR0\n"
    "          Bind \"texcoord\" ATTR1\n"
    "          ConstBuffer \"$Globals\" 64\n"
    "          Matrix 0 [glstate_matrix_mvp]\n"
    "          BindCB \"$Globals\" 0\n"
    "          \"metal_vs\n"
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct xlatMtlShaderInput { float4 _glesVertex [[attribute(0)]]; float4 _glesMultiTexCoord0 [[attribute(1)]]; };\n"
    "struct xlatMtlShaderOutput { float4 gl_Position [[position]]; float2 xlv_TEXCOORD0; };\n"
    "struct xlatMtlShaderUniform { float4x4 glstate_matrix_mvp; };\n"
    "vertex xlatMtlShaderOutput xlatMtlMain(xlatMtlShaderInput _mtl_i [[stage_in]],\n"
    "                                       constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n"
    "{\n"
    "  xlatMtlShaderOutput _mtl_o;\n"
    "  _mtl_o.xlv_TEXCOORD0 = _mtl_i._glesMultiTexCoord0.xy;\n"
    "  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;\n"
    "  return _mtl_o;\n"
    "}\n"
    "\"\n"
    "        }\n";

std::string WithTexturedVertex(const char* head, const char* tail)
{
    return std::string(head) + kMetalTexturedVertex + tail;
}

// Text: the material's colour times the vertex colour (a label's own, white
// for a mesh that has none), with the coverage a glyph atlas (an
// alpha-only texture) holds, blended over what is drawn, both faces, no
// depth writes.
const char kTextShaderHead[] =
    "Shader \"Ludra/Sample Text\" {\n"
    "  Properties {\n"
    "    _MainTex (\"Glyph Atlas\", 2D) = \"white\" {}\n"
    "    _Color (\"Colour\", Color) = (1, 1, 1, 1)\n"
    "  }\n"
    "  SubShader {\n"
    "    Tags { \"Queue\" = \"Transparent\" }\n"
    "    Pass {\n"
    "      Cull Off ZWrite Off Blend SrcAlpha OneMinusSrcAlpha\n"
    "      Program \"vp\" {\n"
    "        SubProgram \"gles \" { \"!!GLES#ifdef VERTEX\n"
    "attribute highp vec4 _glesVertex;\n"
    "attribute lowp vec4 _glesColor;\n"
    "attribute mediump vec4 _glesMultiTexCoord0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "varying lowp vec4 xlv_COLOR;\n"
    "varying mediump vec2 xlv_TEXCOORD0;\n"
    "void main() {\n"
    "  xlv_COLOR = _glesColor;\n"
    "  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform sampler2D _MainTex;\n"
    "uniform lowp vec4 _Color;\n"
    "varying lowp vec4 xlv_COLOR;\n"
    "varying mediump vec2 xlv_TEXCOORD0;\n"
    "void main() {\n"
    "  lowp vec4 tint = _Color * xlv_COLOR;\n"
    "  gl_FragColor = vec4(tint.rgb, tint.a * texture2D(_MainTex, xlv_TEXCOORD0).a);\n"
    "}\n"
    "#endif\n"
    "\" }\n"
    "        SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n"
    "#version 300 es\n"
    "in highp vec4 _glesVertex;\n"
    "in lowp vec4 _glesColor;\n"
    "in mediump vec4 _glesMultiTexCoord0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "out lowp vec4 xlv_COLOR;\n"
    "out mediump vec2 xlv_TEXCOORD0;\n"
    "void main() {\n"
    "  xlv_COLOR = _glesColor;\n"
    "  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "#version 300 es\n"
    "uniform lowp sampler2D _MainTex;\n"
    "uniform lowp vec4 _Color;\n"
    "in lowp vec4 xlv_COLOR;\n"
    "in mediump vec2 xlv_TEXCOORD0;\n"
    "layout(location = 0) out lowp vec4 _glesFragData;\n"
    "void main() {\n"
    "  lowp vec4 tint = _Color * xlv_COLOR;\n"
    "  _glesFragData = vec4(tint.rgb, tint.a * texture(_MainTex, xlv_TEXCOORD0).a);\n"
    "}\n"
    "#endif\n"
    "\" }\n"
    "      }\n"
    "    }\n"
    "  }\n"
    "  SubShader {\n"
    "    Tags { \"Queue\" = \"Transparent\" }\n"
    "    Pass {\n"
    "      Cull Off ZWrite Off Blend SrcAlpha OneMinusSrcAlpha\n"
    "      Program \"vp\" {\n";
const char kTextShaderTail[] =
    "      }\n"
    "      Program \"fp\" {\n"
    "        SubProgram \"metal \" {\n"
    "          ConstBuffer \"$Globals\" 16\n"
    "          Vector 0 [_Color]\n"
    "          BindCB \"$Globals\" 0\n"
    "          SetTexture 0 [_MainTex] 2D 0\n"
    "          \"metal_fs\n"
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct xlatMtlShaderInput { float2 xlv_TEXCOORD0; };\n"
    "struct xlatMtlShaderUniform { float4 _Color; };\n"
    "fragment half4 xlatMtlMain(xlatMtlShaderInput _mtl_i [[stage_in]],\n"
    "                            texture2d<half> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]],\n"
    "                            constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n"
    "{\n"
    "  half4 t = _MainTex.sample(_mtlsmp__MainTex, _mtl_i.xlv_TEXCOORD0);\n"
    "  return half4(half3(_mtl_u._Color.rgb), half(_mtl_u._Color.a) * t.a);\n"
    "}\n"
    "\"\n"
    "        }\n"
    "      }\n"
    "    }\n"
    "  }\n"
    "  Fallback Off\n"
    "}\n";
// Texture: _MainTex's colour as it is, opaque, both faces.
const char kTextureShaderHead[] =
    "Shader \"Ludra/Sample Texture\" {\n"
    "  Properties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n"
    "  SubShader {\n"
    "    Tags { \"RenderType\" = \"Opaque\" }\n"
    "    Pass {\n"
    "      Cull Off\n"
    "      Program \"vp\" {\n"
    "        SubProgram \"gles \" { \"!!GLES#ifdef VERTEX\n"
    "attribute highp vec4 _glesVertex;\n"
    "attribute mediump vec4 _glesMultiTexCoord0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "varying mediump vec2 xlv_TEXCOORD0;\n"
    "void main() { xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform sampler2D _MainTex;\n"
    "varying mediump vec2 xlv_TEXCOORD0;\n"
    "void main() { gl_FragColor = vec4(texture2D(_MainTex, xlv_TEXCOORD0).rgb, 1.0); }\n"
    "#endif\n"
    "\" }\n"
    "        SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n"
    "#version 300 es\n"
    "in highp vec4 _glesVertex;\n"
    "in mediump vec4 _glesMultiTexCoord0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "out mediump vec2 xlv_TEXCOORD0;\n"
    "void main() { xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "#version 300 es\n"
    "uniform lowp sampler2D _MainTex;\n"
    "in mediump vec2 xlv_TEXCOORD0;\n"
    "layout(location = 0) out lowp vec4 _glesFragData;\n"
    "void main() { _glesFragData = vec4(texture(_MainTex, xlv_TEXCOORD0).rgb, 1.0); }\n"
    "#endif\n"
    "\" }\n"
    "      }\n"
    "    }\n"
    "  }\n"
    "  SubShader {\n"
    "    Tags { \"RenderType\" = \"Opaque\" }\n"
    "    Pass {\n"
    "      Cull Off\n"
    "      Program \"vp\" {\n";
const char kTextureShaderTail[] =
    "      }\n"
    "      Program \"fp\" {\n"
    "        SubProgram \"metal \" {\n"
    "          SetTexture 0 [_MainTex] 2D 0\n"
    "          \"metal_fs\n"
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct xlatMtlShaderInput { float2 xlv_TEXCOORD0; };\n"
    "fragment half4 xlatMtlMain(xlatMtlShaderInput _mtl_i [[stage_in]],\n"
    "                            texture2d<half> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]])\n"
    "{\n"
    "  half4 t = _MainTex.sample(_mtlsmp__MainTex, _mtl_i.xlv_TEXCOORD0);\n"
    "  return half4(t.rgb, 1.0h);\n"
    "}\n"
    "\"\n"
    "        }\n"
    "      }\n"
    "    }\n"
    "  }\n"
    "  Fallback Off\n"
    "}\n";
// Line: the vertex colour times _MainTex at the first texture coordinate,
// blended over the frame, both faces, no depth writes (ribbons that fade).
const char kLineShader[] =
    "Shader \"Ludra/Sample Line\" {\n"
    "  Properties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n"
    "  SubShader {\n"
    "    Tags { \"Queue\" = \"Transparent\" }\n"
    "    Pass {\n"
    "      Cull Off ZWrite Off Blend SrcAlpha OneMinusSrcAlpha\n"
    "      Program \"vp\" {\n"
    "        SubProgram \"gles \" { \"!!GLES#ifdef VERTEX\n"
    "attribute highp vec4 _glesVertex;\n"
    "attribute lowp vec4 _glesColor;\n"
    "attribute mediump vec4 _glesMultiTexCoord0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "varying lowp vec4 xlv_COLOR;\n"
    "varying mediump vec2 xlv_TEXCOORD0;\n"
    "void main() {\n"
    "  xlv_COLOR = _glesColor;\n"
    "  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform sampler2D _MainTex;\n"
    "varying lowp vec4 xlv_COLOR;\n"
    "varying mediump vec2 xlv_TEXCOORD0;\n"
    "void main() { gl_FragColor = xlv_COLOR * texture2D(_MainTex, xlv_TEXCOORD0); }\n"
    "#endif\n"
    "\" }\n"
    "        SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n"
    "#version 300 es\n"
    "in highp vec4 _glesVertex;\n"
    "in lowp vec4 _glesColor;\n"
    "in mediump vec4 _glesMultiTexCoord0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "out lowp vec4 xlv_COLOR;\n"
    "out mediump vec2 xlv_TEXCOORD0;\n"
    "void main() {\n"
    "  xlv_COLOR = _glesColor;\n"
    "  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "#version 300 es\n"
    "uniform lowp sampler2D _MainTex;\n"
    "in lowp vec4 xlv_COLOR;\n"
    "in mediump vec2 xlv_TEXCOORD0;\n"
    "layout(location = 0) out lowp vec4 _glesFragData;\n"
    "void main() { _glesFragData = xlv_COLOR * texture(_MainTex, xlv_TEXCOORD0); }\n"
    "#endif\n"
    "\" }\n"
    "      }\n"
    "    }\n"
    "  }\n"
    "  Fallback Off\n"
    "}\n";
// Billboard: turned to the camera by _BillboardTangent, sized and lifted by
// its slot's _TreeSize, scaled by the instance values (the batched second
// texture coordinate, else _InstanceData and the object's scale); the
// colour is _Color times _MainTex over the slot's first image
// (_TreeInfo.z indexes _ImageTexCoords), blended over the frame.
std::string BillboardShaderText()
{
    std::string properties = "    _MainTex (\"Texture\", 2D) = \"white\" {}\n"
                             "    _Color (\"Colour\", Color) = (1, 1, 1, 1)\n"
                             "    _InstanceData (\"Instance\", Vector) = (0, 0, 0, 0)\n";
    std::string uniforms = "uniform highp mat4 glstate_matrix_mvp;\n"
                           "uniform highp mat4 _Object2World;\n"
                           "uniform highp mat4 _World2Object;\n"
                           "uniform highp vec4 _BillboardTangent;\n"
                           "uniform highp vec4 _InstanceData;\n";
    std::string slotInfo = "  highp vec4 info = _TreeInfo3;\n  highp vec4 size = _TreeSize3;\n";
    for (int i = 0; i < 4; ++i)
    {
        const std::string n = std::to_string(i);
        properties += "    _TreeInfo" + n + " (\"Info\", Vector) = (0, 0, 0, 0)\n";
        properties += "    _TreeSize" + n + " (\"Size\", Vector) = (0, 0, 0, 0)\n";
        uniforms += "uniform highp vec4 _TreeInfo" + n + ";\nuniform highp vec4 _TreeSize" + n + ";\n";
        if (i < 3)
            slotInfo += "  if (slot == " + n + ") { info = _TreeInfo" + n + "; size = _TreeSize" + n + "; }\n";
    }
    std::string image = "  highp vec4 image = _ImageTexCoords0;\n";
    for (int i = 0; i < 32; ++i)
    {
        const std::string n = std::to_string(i);
        properties += "    _ImageTexCoords" + n + " (\"Image\", Vector) = (0, 0, 1, 1)\n";
        uniforms += "uniform highp vec4 _ImageTexCoords" + n + ";\n";
        if (i > 0)
            image += "  if (k == " + n + ") image = _ImageTexCoords" + n + ";\n";
    }
    auto vertex = [&](bool es3)
    {
        const std::string in = es3 ? "in " : "attribute ";
        const std::string out = es3 ? "out " : "varying ";
        return std::string(es3 ? "#version 300 es\n" : "") + in + "highp vec4 _glesVertex;\n" + in +
               "lowp vec4 _glesColor;\n" + in + "highp vec4 _glesMultiTexCoord0;\n" + in +
               "highp vec4 _glesMultiTexCoord1;\n" + uniforms + out + "mediump vec2 xlv_TEXCOORD0;\n" +
               "void main() {\n"
               "  int slot = int(_glesColor.a * 255.0 + 0.5);\n" +
               slotInfo +
               "  highp vec4 inst = _glesMultiTexCoord1.x > 0.0 ? _glesMultiTexCoord1 : _InstanceData;\n"
               "  highp vec3 centre = (_Object2World * vec4(_glesVertex.xyz, 1.0)).xyz;\n"
               "  highp float sx = inst.x * length(_Object2World[0].xyz);\n"
               "  highp float sy = inst.y * length(_Object2World[1].xyz);\n"
               "  highp vec2 c = _glesMultiTexCoord0.xy;\n"
               "  highp vec3 world = centre + _BillboardTangent.xyz * ((c.x - 0.5) * size.x * sx)\n"
               "      + vec3(0.0, (size.z + c.y * size.y) * sy, 0.0);\n"
               "  int k = int(info.z + 0.5);\n" +
               image +
               "  xlv_TEXCOORD0 = image.xy + c * abs(image.zw);\n"
               "  gl_Position = glstate_matrix_mvp * (_World2Object * vec4(world, 1.0));\n"
               "}\n";
    };
    const std::string fragment2 = "uniform sampler2D _MainTex;\n"
                                  "uniform lowp vec4 _Color;\n"
                                  "varying mediump vec2 xlv_TEXCOORD0;\n"
                                  "void main() { gl_FragColor = _Color * texture2D(_MainTex, xlv_TEXCOORD0); }\n";
    const std::string fragment3 = "#version 300 es\n"
                                  "uniform lowp sampler2D _MainTex;\n"
                                  "uniform lowp vec4 _Color;\n"
                                  "in mediump vec2 xlv_TEXCOORD0;\n"
                                  "layout(location = 0) out lowp vec4 _glesFragData;\n"
                                  "void main() { _glesFragData = _Color * texture(_MainTex, xlv_TEXCOORD0); }\n";
    return "Shader \"Ludra/Sample Billboard\" {\n"
           "  Properties {\n" +
           properties +
           "  }\n"
           "  SubShader {\n"
           "    Tags { \"Queue\" = \"Transparent\" }\n"
           "    Pass {\n"
           "      Cull Off ZWrite Off Blend SrcAlpha OneMinusSrcAlpha\n"
           "      Program \"vp\" {\n"
           "        SubProgram \"gles \" { \"!!GLES#ifdef VERTEX\n" +
           vertex(false) + "#endif\n#ifdef FRAGMENT\n" + fragment2 +
           "#endif\n\" }\n"
           "        SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n" +
           vertex(true) + "#endif\n#ifdef FRAGMENT\n" + fragment3 +
           "#endif\n\" }\n"
           "      }\n"
           "    }\n"
           "  }\n"
           "  Fallback Off\n"
           "}\n";
}
// Fixed function: no programs, so each device makes its own from the pass's
// state: per-vertex lighting of _Color, then two combiner stages, _MainTex
// times the lit colour, doubled, then that colour with a constant alpha.
const char kFixedShader[] =
    "Shader \"Ludra/Sample Fixed Function\" {\n"
    "  Properties {\n"
    "    _Color (\"Colour\", Color) = (1, 1, 1, 1)\n"
    "    _MainTex (\"Texture\", 2D) = \"white\" {}\n"
    "  }\n"
    "  SubShader {\n"
    "    Pass {\n"
    "      Cull Off\n"
    "      Lighting On\n"
    "      Material { Diffuse [_Color] Ambient [_Color] }\n"
    "      SetTexture [_MainTex] { Combine texture * primary Double, texture * primary }\n"
    "      SetTexture [_MainTex] { ConstantColor (1, 1, 1, 0.75) Combine previous, constant }\n"
    "    }\n"
    "  }\n"
    "  Fallback Off\n"
    "}\n";
// Global Texture: the texture the frame's globals name "_CommandTexture"
// (no property of its own, so a material never hides it), drawn in the
// transparent queue, after the opaque objects' events.
std::string GlobalTextureShaderText()
{
    std::string text = WithTexturedVertex(kTextureShaderHead, kTextureShaderTail);
    auto replace = [&text](const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    replace("  Properties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n", "");
    replace("\"Ludra/Sample Texture\"", "\"Ludra/Sample Global Texture\"");
    replace("\"RenderType\" = \"Opaque\"", "\"Queue\" = \"Transparent\"");
    replace("_MainTex", "_CommandTexture");
    return text;
}
// Shaders of the camera's layers and effects, OpenGL ES 3 only (the screen
// harness draws them on Mesa's ES3): name, render state, the vertex stage's
// and the fragment stage's declarations and bodies. Every one takes position,
// colour and the first texture coordinate.
std::string LayerShaderText(const char* name, const char* properties, const char* state, const char* uniforms,
                            const char* vertexBody, const char* fragmentBody)
{
    std::string text = std::string("Shader \"") + name + "\" {\n";
    if (*properties != '\0')
        text += std::string("  Properties { ") + properties + " }\n";
    text += std::string("  SubShader {\n    Pass {\n    ") + state +
            "\n    Program \"vp\" {\n      SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n#version 300 es\n"
            "in highp vec4 _glesVertex;\nin lowp vec4 _glesColor;\nin highp vec4 _glesMultiTexCoord0;\n"
            "uniform highp mat4 glstate_matrix_mvp;\n" +
            uniforms + "out lowp vec4 xlv_COLOR;\nout highp vec4 xlv_TEXCOORD0;\nvoid main() { " + vertexBody +
            " }\n#endif\n#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\n" + uniforms +
            "in lowp vec4 xlv_COLOR;\nin highp vec4 xlv_TEXCOORD0;\n"
            "layout(location = 0) out lowp vec4 _glesFragData;\nvoid main() { " +
            fragmentBody + " }\n#endif\n\" }\n    }\n    }\n  }\n  Fallback Off\n}\n";
    return text;
}

constexpr const char* kPlainVertex =
    "xlv_COLOR = _glesColor; xlv_TEXCOORD0 = _glesMultiTexCoord0; gl_Position = glstate_matrix_mvp * _glesVertex;";

// Halos: the vertex colour with a round falloff of its own, added to the picture.
const std::string& HaloShaderText()
{
    static const std::string text = LayerShaderText(
        "Hidden/Internal-Halo", "", "Cull Off ZWrite Off Blend One One", "", kPlainVertex,
        "float r = clamp(1.0 - 2.0 * length(xlv_TEXCOORD0.xy - vec2(0.5)), 0.0, 1.0); "
        "_glesFragData = xlv_COLOR * (r * r);");
    return text;
}

// Flares: the flare texture times the vertex colour, added over everything.
const std::string& FlareShaderText()
{
    static const std::string text = LayerShaderText(
        "Hidden/Internal-Flare", "", "Cull Off ZWrite Off ZTest Always Blend One One",
        "uniform lowp sampler2D _FlareTexture;\n", kPlainVertex,
        "_glesFragData = texture(_FlareTexture, xlv_TEXCOORD0.xy) * xlv_COLOR;");
    return text;
}

// A projector's decal: _Color where the receiver's point falls inside the
// projector's frustum, fading towards its edges, blended over the receiver.
const std::string& ProjectorShaderText()
{
    static const std::string text = LayerShaderText(
        "Ludra/Sample Projector", "_Color (\"Colour\", Color) = (1, 1, 1, 1)",
        "ZWrite Off Offset -1, -1 Blend SrcAlpha OneMinusSrcAlpha",
        "uniform highp mat4 _Projector;\nuniform highp mat4 _ProjectorClip;\nuniform lowp vec4 _Color;\n",
        "xlv_COLOR = _Color; xlv_TEXCOORD0 = _Projector * _glesVertex; "
        "xlv_COLOR.a *= step(0.0, (_ProjectorClip * _glesVertex).x); gl_Position = glstate_matrix_mvp * _glesVertex;",
        "vec2 uv = xlv_TEXCOORD0.xy / xlv_TEXCOORD0.w; "
        "if (xlv_TEXCOORD0.w <= 0.0 || uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) discard; "
        "float edge = clamp(1.0 - 2.0 * length(uv - vec2(0.5)), 0.0, 1.0); "
        "_glesFragData = vec4(xlv_COLOR.rgb, xlv_COLOR.a * edge);");
    return text;
}

// Text meshes: the vertex colour (rich text's colour tags) times _Color,
// with the glyph atlas's coverage, blended over the frame.
const std::string& TextMeshShaderText()
{
    static const std::string text = LayerShaderText(
        "Ludra/Sample Text Mesh", "_MainTex (\"Glyph Atlas\", 2D) = \"white\" {} _Color (\"Colour\", Color) = (1, 1, 1, 1)",
        "Cull Off ZWrite Off Blend SrcAlpha OneMinusSrcAlpha", "uniform lowp sampler2D _MainTex;\nuniform lowp vec4 _Color;\n",
        kPlainVertex,
        "vec4 c = xlv_COLOR * _Color; _glesFragData = vec4(c.rgb, c.a * texture(_MainTex, xlv_TEXCOORD0.xy).a);");
    return text;
}

// The terrain's detail shaders: the first texture (the detail atlas) times
// the vertex colour, cut out below _Cutoff; the billboard one spreads each
// point by its corner offset (the tangent) along the camera's axes, the
// waving ones leave the mesh as built.
const std::string& DetailShaderText(int mode)
{
    static const char* const names[3] = {"Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
                                         "Hidden/TerrainEngine/Details/Vertexlit",
                                         "Hidden/TerrainEngine/Details/WavingDoublePass"};
    static const std::array<std::string, 3> texts = [] {
        const char* uniforms = "uniform lowp sampler2D _MainTex;\nuniform lowp float _Cutoff;\n"
                               "uniform highp vec4 _CameraRight;\nuniform highp vec4 _CameraUp;\n";
        const char* fragment = "vec4 c = texture(_MainTex, xlv_TEXCOORD0.xy) * xlv_COLOR; if (c.a < _Cutoff) discard; "
                               "_glesFragData = c;";
        std::string made[3];
        for (int i = 0; i < 3; ++i)
        {
            made[i] = LayerShaderText(names[i], "_MainTex (\"Atlas\", 2D) = \"white\" {} _Cutoff (\"Cutoff\", Float) = 0.375",
                                      "Cull Off", uniforms, kPlainVertex, fragment);
        }
        return std::array<std::string, 3>{made[0], made[1], made[2]};
    }();
    return texts[mode];
}

// The terrain's splat shaders: each pass blends its four layers by its
// control map's channels, every layer tiled by its own scale and offset, and
// unlit; the first pass writes the picture, the add pass adds its layers over
// it. "Diffuse" (the base map's and the fall-back) draws _MainTex times
// _Color. All OpenGL ES 3 only.
std::string SplatShaderText(const char* name, const char* state, const char* tail)
{
    std::string properties = "_Control (\"Control\", 2D) = \"red\" {} _MainTex (\"Base Map\", 2D) = \"white\" {} ";
    std::string uniforms = "uniform lowp sampler2D _Control;\n";
    std::string blend = "vec4 w = texture(_Control, xlv_TEXCOORD0.xy); vec3 c = vec3(0.0);";
    static const char* const channels = "rgba";
    for (int i = 0; i < 4; ++i)
    {
        const std::string n = std::to_string(i);
        properties += "_Splat" + n + " (\"Layer " + n + "\", 2D) = \"white\" {} _Normal" + n + " (\"Normal " + n +
                      "\", 2D) = \"bump\" {} ";
        uniforms += "uniform lowp sampler2D _Splat" + n + ";\nuniform highp vec4 _Splat" + n + "_ST;\n";
        blend += std::string(" c += w.") + channels[i] + " * texture(_Splat" + n + ", xlv_TEXCOORD0.xy * _Splat" + n +
                 "_ST.xy + _Splat" + n + "_ST.zw).rgb;";
    }
    blend += " _glesFragData = vec4(c, 1.0);";
    return std::string("Shader \"") + name + "\" {\n  Properties { " + properties +
           "}\n  SubShader {\n    Tags { \"SplatCount\" = \"4\" \"Queue\" = \"Geometry-100\" }\n    Pass {\n    " +
           state +
           "\n    Program \"vp\" {\n      SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n#version 300 es\n"
           "in highp vec4 _glesVertex;\nin highp vec4 _glesMultiTexCoord0;\nuniform highp mat4 glstate_matrix_mvp;\n"
           "out highp vec4 xlv_TEXCOORD0;\nvoid main() { xlv_TEXCOORD0 = _glesMultiTexCoord0; "
           "gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n#ifdef FRAGMENT\n#version 300 es\n"
           "precision highp float;\n" +
           uniforms + "in highp vec4 xlv_TEXCOORD0;\nlayout(location = 0) out lowp vec4 _glesFragData;\nvoid main() { " +
           blend + " }\n#endif\n\" }\n    }\n    }\n  }\n" + tail + "  Fallback Off\n}\n";
}

const std::string& TerrainDiffuseShaderText()
{
    static const std::string text = SplatShaderText(
        "Nature/Terrain/Diffuse", "",
        "  Dependency \"AddPassShader\" = \"Hidden/TerrainEngine/Splatmap/Diffuse-AddPass\"\n"
        "  Dependency \"BaseMapShader\" = \"Diffuse\"\n");
    return text;
}

const std::string& TerrainDiffuseAddPassShaderText()
{
    static const std::string text = SplatShaderText("Hidden/TerrainEngine/Splatmap/Diffuse-AddPass",
                                                    "ZWrite Off ZTest LEqual Blend One One", "");
    return text;
}

const std::string& DiffuseShaderText()
{
    static const std::string text = LayerShaderText(
        "Diffuse", "_Color (\"Colour\", Color) = (1, 1, 1, 1) _MainTex (\"Texture\", 2D) = \"white\" {}", "",
        "uniform lowp sampler2D _MainTex;\nuniform highp vec4 _MainTex_ST;\nuniform lowp vec4 _Color;\n",
        "xlv_COLOR = _glesColor; xlv_TEXCOORD0 = vec4(_glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw, 0.0, 0.0); "
        "gl_Position = glstate_matrix_mvp * _glesVertex;",
        "_glesFragData = vec4(texture(_MainTex, xlv_TEXCOORD0.xy).rgb * _Color.rgb, 1.0);");
    return text;
}

// Realtime GI: _Color times the light the realtime lightmap holds at the
// first texture coordinate (placed by ludra_DynamicLightmapST, RGBM decoded
// by ludra_DynamicLightmap_HDR); the "META" pass draws _Color into the GI
// albedo at the same coordinate in the system's space.
const std::string& RealtimeGIShaderText()
{
    static const std::string text = [] {
        auto pass = [](const char* tags, const char* uniforms, const char* position, const char* fragment) {
            return std::string("    Pass {\n      ") + tags +
                   "\n      Cull Off\n      Program \"vp\" {\n        SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n"
                   "#version 300 es\nin highp vec4 _glesVertex;\nin highp vec4 _glesMultiTexCoord0;\n"
                   "uniform highp mat4 glstate_matrix_mvp;\nuniform highp vec4 ludra_DynamicLightmapST;\n"
                   "out highp vec2 xlv_TEXCOORD0;\nvoid main() { xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * "
                   "ludra_DynamicLightmapST.xy + ludra_DynamicLightmapST.zw; gl_Position = " +
                   position + "; }\n#endif\n#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\n"
                   "uniform lowp vec4 _Color;\n" + uniforms +
                   "in highp vec2 xlv_TEXCOORD0;\nlayout(location = 0) out lowp vec4 _glesFragData;\nvoid main() { " +
                   fragment + " }\n#endif\n\" }\n      }\n    }\n";
        };
        return std::string("Shader \"Ludra/Sample Realtime GI\" {\n"
                           "  Properties { _Color (\"Colour\", Color) = (1, 1, 1, 1) }\n"
                           "  SubShader {\n    Tags { \"RenderType\" = \"Opaque\" }\n") +
               pass("Tags { \"LightMode\" = \"ForwardBase\" }",
                    "uniform lowp sampler2D ludra_DynamicLightmap;\nuniform highp vec4 ludra_DynamicLightmap_HDR;\n",
                    "glstate_matrix_mvp * _glesVertex",
                    "vec4 m = texture(ludra_DynamicLightmap, xlv_TEXCOORD0); "
                    "_glesFragData = vec4(_Color.rgb * m.rgb * (m.a * ludra_DynamicLightmap_HDR.x), 1.0);") +
               pass("Name \"META\"\n      Tags { \"LightMode\" = \"Meta\" }", "uniform highp vec4 ludra_MetaFragmentControl;\n",
                    "glstate_matrix_mvp * vec4(xlv_TEXCOORD0, 0.0, 1.0)",
                    "_glesFragData = vec4(_Color.rgb * ludra_MetaFragmentControl.x, 1.0);") +
               "  }\n  Fallback Off\n}\n";
    }();
    return text;
}

// The terrain's trees: a tree is _Color, darker towards its foot (the
// model's height over 4 units), drawn on both faces; its imposter pass (the
// "BillboardShader" the imposter camera pictures trees with) is the same
// colour, opaque. The billboard trees' shader spreads each tree's four points
// (all at its foot) along the camera's right and up axes by the second
// texture coordinate and shows the imposter picture: the first coordinate's
// x across, its y's sign choosing the top or the bottom; empty texels are cut
// out. All OpenGL ES 3 only.
constexpr const char* kTreeFragment = "_glesFragData = vec4(_Color.rgb * (0.55 + 0.45 * clamp(xlv_TEXCOORD0.x, 0.0, "
                                      "1.0)), 1.0);";
constexpr const char* kTreeVertex =
    "xlv_COLOR = _glesColor; xlv_TEXCOORD0 = vec4(_glesVertex.y * 0.25); gl_Position = glstate_matrix_mvp * _glesVertex;";

const std::string& TreeShaderText()
{
    static const std::string text = [] {
        std::string made = LayerShaderText(
            "Ludra/Sample Tree",
            "_Color (\"Colour\", Color) = (1, 1, 1, 1) _Cutoff (\"Cutoff\", Float) = 0.3 "
            "_WindQuality (\"Wind Quality\", Float) = 0",
            "Cull Off", "uniform lowp vec4 _Color;\n", kTreeVertex, kTreeFragment);
        const std::string tail = "  Fallback Off\n}\n";
        made.insert(made.size() - tail.size(), "  Dependency \"BillboardShader\" = \"Ludra/Sample Tree Imposter\"\n");
        return made;
    }();
    return text;
}

const std::string& TreeImposterShaderText()
{
    static const std::string text =
        LayerShaderText("Ludra/Sample Tree Imposter",
                        "_Color (\"Colour\", Color) = (1, 1, 1, 1) _HalfOverCutoff (\"Half Over Cutoff\", Float) = 1",
                        "Cull Off", "uniform lowp vec4 _Color;\n", kTreeVertex, kTreeFragment);
    return text;
}

const std::string& BillboardTreeShaderText()
{
    static const std::string text = [] {
        std::string made = LayerShaderText(
            "Hidden/TerrainEngine/BillboardTree", "_MainTex (\"Imposters\", 2D) = \"white\" {}", "Cull Off",
            "uniform lowp sampler2D _MainTex;\nuniform highp vec4 _TreeBillboardCameraRight;\n"
            "uniform highp vec4 _TreeBillboardCameraUp;\n",
            "vec3 p = _glesVertex.xyz + _TreeBillboardCameraRight.xyz * _glesMultiTexCoord1.x + "
            "_TreeBillboardCameraUp.xyz * _glesMultiTexCoord1.y; xlv_COLOR = _glesColor; "
            "xlv_TEXCOORD0 = vec4(_glesMultiTexCoord0.x, _glesMultiTexCoord0.y > 0.0 ? 1.0 : 0.0, 0.0, 0.0); "
            "gl_Position = glstate_matrix_mvp * vec4(p, 1.0);",
            "vec4 c = texture(_MainTex, xlv_TEXCOORD0.xy); if (c.a < 0.5) discard; _glesFragData = vec4(c.rgb, 1.0);");
        // The corner offsets come in the second coordinate, which the vertex stage alone reads.
        const std::string first = "in highp vec4 _glesMultiTexCoord0;\n";
        made.insert(made.find(first) + first.size(), "in highp vec4 _glesMultiTexCoord1;\n");
        return made;
    }();
    return text;
}

// Shadowed Lights: _Color lit by the main directional light and by each
// additive spot or point light, every light with its shadow: the main light's
// screen-space shadow (SHADOWS_SCREEN) or its own map (SHADOWS_DEPTH), a
// spot's map (SHADOWS_DEPTH) and a point's distance cube (SHADOWS_CUBE,
// which its caster variant writes as distance over range); a little ambient
// under all. OpenGL ES 3 only.
std::string ShadowedLightsProgram(const char* keywords, const char* uniforms, const char* fragment)
{
    return std::string("        SubProgram \"gles3\" { Keywords { ") + keywords +
           " } \"!!GLES3#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nin highp vec3 _glesNormal;\n"
           "uniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Object2World;\n"
           "out highp vec3 xlv_WORLD;\nout highp vec3 xlv_NORMAL;\nout highp vec4 xlv_SCREEN;\n"
           "void main() { highp vec4 clip = glstate_matrix_mvp * _glesVertex; gl_Position = clip; "
           "xlv_WORLD = (_Object2World * _glesVertex).xyz; "
           "xlv_NORMAL = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz); "
           "xlv_SCREEN = vec4((clip.xy + clip.w) * 0.5, 0.0, clip.w); }\n#endif\n#ifdef FRAGMENT\n#version 300 es\n"
           "precision highp float;\nuniform lowp vec4 _Color;\nuniform lowp vec4 _LightColor0;\n"
           "uniform highp vec4 _WorldSpaceLightPos0;\nuniform highp mat4 _LightMatrix0;\n"
           "uniform highp mat4 _World2Shadow;\nuniform highp vec4 _LightShadowData;\n"
           "uniform highp vec4 _LightPositionRange;\n" +
           uniforms +
           "in highp vec3 xlv_WORLD;\nin highp vec3 xlv_NORMAL;\nin highp vec4 xlv_SCREEN;\n"
           "layout(location = 0) out lowp vec4 _glesFragData;\nvoid main() { " +
           fragment + " }\n#endif\n\" }\n";
}

const std::string& ShadowedLightsShaderText()
{
    static const std::string text = [] {
        const char* base = "float s = SHADOW; vec3 n = normalize(xlv_NORMAL); "
                           "float d = max(0.0, dot(n, normalize(_WorldSpaceLightPos0.xyz))); "
                           "_glesFragData = vec4(_Color.rgb * (0.15 + _LightColor0.rgb * d * s), 1.0);";
        const char* add = "vec4 lc = _LightMatrix0 * vec4(xlv_WORLD, 1.0); "
                          "float atten = clamp(1.0 - dot(lc.xyz, lc.xyz), 0.0, 1.0); CONE "
                          "vec3 l = _WorldSpaceLightPos0.xyz - xlv_WORLD; "
                          "float d = max(0.0, dot(normalize(xlv_NORMAL), normalize(l))); float s = SHADOW; "
                          "_glesFragData = vec4(_Color.rgb * _LightColor0.rgb * (d * atten * s), 1.0);";
        const char* cone = "vec2 uv = lc.xy / lc.w; atten *= lc.w > 0.0 ? clamp(8.0 * (0.5 - length(uv)), 0.0, 1.0) : 0.0;";
        const char* depth = "mix(_LightShadowData.r, 1.0, textureProj(_ShadowMapTexture, _World2Shadow * vec4(xlv_WORLD, 1.0)))";
        const char* cube = "mix(_LightShadowData.r, 1.0, step(length(xlv_WORLD - _LightPositionRange.xyz) * "
                           "_LightPositionRange.w - 0.02, texture(_ShadowMapTexture, xlv_WORLD - _LightPositionRange.xyz).r))";
        auto with = [](std::string body, const char* shadow, const char* coneCode) {
            body.replace(body.find("SHADOW"), 6, shadow);
            const size_t at = body.find("CONE");
            if (at != std::string::npos)
                body.replace(at, 4, coneCode);
            return body;
        };
        const char* depthMap = "uniform highp sampler2DShadow _ShadowMapTexture;\n";
        const std::string basePass =
            "    Pass {\n      Tags { \"LightMode\" = \"ForwardBase\" }\n      Program \"vp\" {\n" +
            ShadowedLightsProgram("\"SHADOWS_OFF\"", "", with(base, "1.0", "").c_str()) +
            ShadowedLightsProgram("\"SHADOWS_SCREEN\"", "uniform highp sampler2D _ShadowMapTexture;\n",
                                  with(base, "texture(_ShadowMapTexture, xlv_SCREEN.xy / xlv_SCREEN.w).r", "").c_str()) +
            ShadowedLightsProgram("\"SHADOWS_DEPTH\"", depthMap, with(base, depth, "").c_str()) + "      }\n    }\n";
        const std::string addPass =
            "    Pass {\n      Tags { \"LightMode\" = \"ForwardAdd\" }\n      ZWrite Off Blend One One\n"
            "      Program \"vp\" {\n" +
            ShadowedLightsProgram("\"SPOT\" \"SHADOWS_OFF\"", "", with(add, "1.0", cone).c_str()) +
            ShadowedLightsProgram("\"SPOT\" \"SHADOWS_DEPTH\"", depthMap, with(add, depth, cone).c_str()) +
            ShadowedLightsProgram("\"POINT\" \"SHADOWS_OFF\"", "", with(add, "1.0", "").c_str()) +
            ShadowedLightsProgram("\"POINT\" \"SHADOWS_CUBE\"", "uniform highp samplerCube _ShadowMapTexture;\n",
                                  with(add, cube, "").c_str()) +
            "      }\n    }\n";
        // The caster: depth, or under SHADOWS_CUBE the distance over the range;
        // the bias as every caster adds it. A depth caster also moves in
        // along its normal by the light's normal bias (a directional map's,
        // in world units; larger for soft shadows), so that a filter's
        // comparisons a few texels aside on a slope stay behind the surface.
        auto caster = [](const char* keywords, const char* inset, const char* fragment) {
            return std::string("        SubProgram \"gles3\" { Keywords { ") + keywords +
                   " } \"!!GLES3#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nin highp vec3 _glesNormal;\n"
                   "uniform highp mat4 ludra_MatrixVP;\nuniform highp mat4 _Object2World;\n"
                   "uniform highp vec4 ludra_LightShadowBias;\nout highp vec3 xlv_WORLD;\n"
                   "void main() { highp vec4 world = _Object2World * _glesVertex; " +
                   inset +
                   "gl_Position = ludra_MatrixVP * world; " + kCasterDepthBias +
                   " xlv_WORLD = world.xyz; }\n#endif\n#ifdef FRAGMENT\n#version 300 es\n"
                   "precision highp float;\nuniform highp vec4 _LightPositionRange;\nin highp vec3 xlv_WORLD;\n"
                   "layout(location = 0) out highp vec4 _glesFragData;\nvoid main() { " +
                   fragment + " }\n#endif\n\" }\n";
        };
        const std::string casterPass =
            "    Pass {\n      Tags { \"LightMode\" = \"ShadowCaster\" }\n      Program \"vp\" {\n" +
            caster("\"SHADOWS_DEPTH\"",
                   "world.xyz -= normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz) * ludra_LightShadowBias.z; ",
                   "_glesFragData = vec4(0.0);") +
            caster("\"SHADOWS_CUBE\"", "",
                   "_glesFragData = vec4(length(xlv_WORLD - _LightPositionRange.xyz) * _LightPositionRange.w);") +
            "      }\n    }\n";
        return std::string("Shader \"Ludra/Sample Shadowed Lights\" {\n"
                           "  Properties { _Color (\"Colour\", Color) = (1, 1, 1, 1) }\n"
                           "  SubShader {\n    Tags { \"RenderType\" = \"Opaque\" }\n") +
               basePass + addPass + casterPass + "  }\n  Fallback Off\n}\n";
    }();
    return text;
}

// The screen-space collection of a directional light's cascades: the camera's
// depth at the pixel, along the view ray (the normal) to a view point, to the
// world, the cascade whose split range holds its view depth, and that
// cascade's map compared (0.002 nearer, against acne where a far cascade's
// texels are large); white where lit, the shadow strength where not. The
// second sub-shader, for soft lights, averages 5 x 5 comparisons a texel
// apart around the point (each bilinear where the map is), so the shadow's
// edge fades over about five of the map's texels.
// One collection program: `keywords` its Keywords block (or empty), `cascade`
// the code that weighs the four cascades into w for the view point `view`
// and the world point `world`.
std::string CollectShadowsProgram(const char* keywords, const char* cascade, const char* functions, const char* lit)
{
    return std::string("        SubProgram \"gles3\" { ") + keywords +
           "\"!!GLES3#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\n"
           "in highp vec3 _glesNormal;\nin highp vec4 _glesMultiTexCoord0;\nuniform highp mat4 glstate_matrix_mvp;\n"
           "out highp vec2 xlv_TEXCOORD0;\nout highp vec3 xlv_RAY;\n"
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; "
           "xlv_RAY = _glesNormal; }\n#endif\n#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\n"
           "uniform highp sampler2D _CameraDepthTexture;\nuniform highp sampler2DShadow _ShadowMapTexture;\n"
           "uniform highp vec4 _ZBufferParams;\nuniform highp mat4 _CameraToWorld;\n"
           "uniform highp mat4 _World2Shadow;\nuniform highp mat4 _World2Shadow1;\nuniform highp mat4 _World2Shadow2;\n"
           "uniform highp mat4 _World2Shadow3;\nuniform highp vec4 _LightSplitsNear;\nuniform highp vec4 _LightSplitsFar;\n"
           "uniform highp vec4 ludra_ShadowSplitSpheres0;\nuniform highp vec4 ludra_ShadowSplitSpheres1;\n"
           "uniform highp vec4 ludra_ShadowSplitSpheres2;\nuniform highp vec4 ludra_ShadowSplitSpheres3;\n"
           "uniform highp vec4 ludra_ShadowSplitSqRadii;\n"
           "uniform highp vec4 _LightShadowData;\nin highp vec2 xlv_TEXCOORD0;\nin highp vec3 xlv_RAY;\n"
           "layout(location = 0) out lowp vec4 _glesFragData;\n" +
           functions +
           "void main() { float depth = texture(_CameraDepthTexture, xlv_TEXCOORD0).r; "
           "float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y); "
           "vec3 view = xlv_RAY * linear01; vec4 world = _CameraToWorld * vec4(view.xy, view.z, 1.0); " +
           cascade +
           " vec4 c = (_World2Shadow * world) * w.x + (_World2Shadow1 * world) * w.y + (_World2Shadow2 * world) * w.z + "
           "(_World2Shadow3 * world) * w.w; "
           "float s = dot(w, vec4(1.0)) > 0.0 ? " +
           lit +
           " : 1.0; "
           "_glesFragData = vec4(mix(_LightShadowData.r, 1.0, s)); }\n#endif\n\" }\n";
}

// A collection sub-shader: the cascade whose split range holds the view
// depth, or, under SHADOWS_SPLIT_SPHERES (the stable fit), the first whose
// split sphere holds the world point: the stable fit sizes each cascade
// to its sphere, whose reach at the view's edges differs from the split
// depths (a point past the sphere lies outside its cascade's part of the
// atlas).
std::string CollectShadowsSubShader(const char* tags, const char* functions, const char* lit)
{
    const char* depths =
        "vec4 w = vec4(greaterThanEqual(vec4(view.z), _LightSplitsNear)) * vec4(lessThan(vec4(view.z), _LightSplitsFar));";
    const char* spheres =
        "vec3 d0 = world.xyz - ludra_ShadowSplitSpheres0.xyz; vec3 d1 = world.xyz - ludra_ShadowSplitSpheres1.xyz; "
        "vec3 d2 = world.xyz - ludra_ShadowSplitSpheres2.xyz; vec3 d3 = world.xyz - ludra_ShadowSplitSpheres3.xyz; "
        "vec4 inside = vec4(lessThan(vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)), ludra_ShadowSplitSqRadii)); "
        "vec4 w = inside * vec4(1.0, 1.0 - inside.x, (1.0 - inside.x) * (1.0 - inside.y), "
        "(1.0 - inside.x) * (1.0 - inside.y) * (1.0 - inside.z));";
    return std::string("  SubShader {\n") + tags +
           "    Pass {\n      ZWrite Off ZTest Always Cull Off\n      Program \"vp\" {\n" +
           CollectShadowsProgram("", depths, functions, lit) +
           CollectShadowsProgram("Keywords { \"SHADOWS_SPLIT_SPHERES\" } ", spheres, functions, lit) +
           "      }\n    }\n  }\n";
}

const std::string& CollectShadowsShaderText()
{
    static const std::string text =
        std::string("Shader \"Hidden/Internal-PrePassCollectShadows\" {\n"
                    "  Properties { _ShadowMapTexture (\"\", any) = \"\" {} }\n") +
        CollectShadowsSubShader("", "", "texture(_ShadowMapTexture, vec3(c.xy, c.z - 0.002))") +
        CollectShadowsSubShader("    Tags { \"ShadowmapFilter\" = \"PCF_5x5\" }\n",
                                "float Filtered(vec3 c) { vec2 texel = 1.0 / vec2(textureSize(_ShadowMapTexture, 0)); "
                                "float sum = 0.0; for (int y = -2; y <= 2; ++y) for (int x = -2; x <= 2; ++x) "
                                "sum += texture(_ShadowMapTexture, vec3(c.xy + vec2(x, y) * texel, c.z - 0.002)); "
                                "return sum / 25.0; }\n",
                                "Filtered(c.xyz)") +
        "  Fallback Off\n}\n";
    return text;
}

// The image effect: the picture's colours turned over.
const std::string& InvertShaderText()
{
    static const std::string text = LayerShaderText(
        "Ludra/Sample Invert", "_MainTex (\"Picture\", 2D) = \"white\" {}", "Cull Off ZWrite Off ZTest Always",
        "uniform lowp sampler2D _MainTex;\n", kPlainVertex,
        "vec4 c = texture(_MainTex, xlv_TEXCOORD0.xy); _glesFragData = vec4(1.0 - c.rgb, 1.0);");
    return text;
}
}  // namespace

const char* GetSampleShaderText(const char* name)
{
    if (std::strcmp(name, "Deferred") == 0)
        return GetDeferredSampleShaderText();
    if (std::strcmp(name, "Halo") == 0)
        return HaloShaderText().c_str();
    if (std::strcmp(name, "Flare") == 0)
        return FlareShaderText().c_str();
    if (std::strcmp(name, "Projector") == 0)
        return ProjectorShaderText().c_str();
    if (std::strcmp(name, "Invert") == 0)
        return InvertShaderText().c_str();
    if (std::strcmp(name, "Text Mesh") == 0)
        return TextMeshShaderText().c_str();
    if (std::strcmp(name, "Global Texture") == 0)
    {
        static const std::string global = GlobalTextureShaderText();
        return global.c_str();
    }
    if (std::strcmp(name, "Detail Billboard") == 0)
        return DetailShaderText(0).c_str();
    if (std::strcmp(name, "Detail Vertexlit") == 0)
        return DetailShaderText(1).c_str();
    if (std::strcmp(name, "Detail Waving") == 0)
        return DetailShaderText(2).c_str();
    if (std::strcmp(name, "Terrain Diffuse") == 0)
        return TerrainDiffuseShaderText().c_str();
    if (std::strcmp(name, "Terrain Diffuse AddPass") == 0)
        return TerrainDiffuseAddPassShaderText().c_str();
    if (std::strcmp(name, "Diffuse") == 0)
        return DiffuseShaderText().c_str();
    if (std::strcmp(name, "Realtime GI") == 0)
        return RealtimeGIShaderText().c_str();
    if (std::strcmp(name, "Shadowed Lights") == 0)
        return ShadowedLightsShaderText().c_str();
    if (std::strcmp(name, "Collect Shadows") == 0)
        return CollectShadowsShaderText().c_str();
    if (std::strcmp(name, "Tree") == 0)
        return TreeShaderText().c_str();
    if (std::strcmp(name, "Tree Imposter") == 0)
        return TreeImposterShaderText().c_str();
    if (std::strcmp(name, "Billboard Tree") == 0)
        return BillboardTreeShaderText().c_str();
    if (std::strcmp(name, "Fixed") == 0)
        return kFixedShader;
    if (std::strcmp(name, "Texture") == 0)
    {
        static const std::string texture = WithTexturedVertex(kTextureShaderHead, kTextureShaderTail);
        return texture.c_str();
    }
    if (std::strcmp(name, "Lit") == 0)
        return kLitShader;
    if (std::strcmp(name, "Shadowed") == 0)
    {
        static const std::string shadowed = ShadowedShaderText();
        return shadowed.c_str();
    }
    if (std::strcmp(name, "Line") == 0)
        return kLineShader;
    if (std::strcmp(name, "Billboard") == 0)
    {
        static const std::string billboard = BillboardShaderText();
        return billboard.c_str();
    }
    if (std::strcmp(name, "Text") == 0)
    {
        static const std::string text = WithTexturedVertex(kTextShaderHead, kTextShaderTail);
        return text.c_str();
    }
    if (std::strcmp(name, "Text 1") == 0)
    {
        static const std::string text = ClippedTextShaderText("Ludra/Sample Text 1");
        return text.c_str();
    }
    return nullptr;
}
