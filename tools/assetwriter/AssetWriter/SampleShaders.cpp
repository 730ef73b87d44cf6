#include "tools/assetwriter/AssetWriter/SampleShaders.h"

#include <cstring>
#include <string>

namespace
{
// The vertex stage lights, the fragment stage writes what it was given; the
// ES2 and ES3 texts differ only in their dialect.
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
    "  Fallback Off\n"
    "}\n";

// Text: the material's colour with the coverage a glyph atlas (an alpha-only
// texture) holds, blended over what is drawn, both faces, no depth writes.
const char kTextShader[] =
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
    "attribute mediump vec4 _glesMultiTexCoord0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "varying mediump vec2 xlv_TEXCOORD0;\n"
    "void main() { xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform sampler2D _MainTex;\n"
    "uniform lowp vec4 _Color;\n"
    "varying mediump vec2 xlv_TEXCOORD0;\n"
    "void main() { gl_FragColor = vec4(_Color.rgb, _Color.a * texture2D(_MainTex, xlv_TEXCOORD0).a); }\n"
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
    "uniform lowp vec4 _Color;\n"
    "in mediump vec2 xlv_TEXCOORD0;\n"
    "layout(location = 0) out lowp vec4 _glesFragData;\n"
    "void main() { _glesFragData = vec4(_Color.rgb, _Color.a * texture(_MainTex, xlv_TEXCOORD0).a); }\n"
    "#endif\n"
    "\" }\n"
    "      }\n"
    "    }\n"
    "  }\n"
    "  Fallback Off\n"
    "}\n";
// Texture: _MainTex's colour as it is, opaque, both faces.
const char kTextureShader[] =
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
}  // namespace

const char* GetSampleShaderText(const char* name)
{
    if (std::strcmp(name, "Texture") == 0)
        return kTextureShader;
    if (std::strcmp(name, "Lit") == 0)
        return kLitShader;
    if (std::strcmp(name, "Line") == 0)
        return kLineShader;
    if (std::strcmp(name, "Billboard") == 0)
    {
        static const std::string billboard = BillboardShaderText();
        return billboard.c_str();
    }
    return std::strcmp(name, "Text") == 0 ? kTextShader : nullptr;
}
