#include "tools/assetwriter/AssetWriter/SampleShaders.h"

#include <cstring>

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
}  // namespace

const char* GetSampleShaderText(const char* name)
{
    return std::strcmp(name, "Lit") == 0 ? kLitShader : nullptr;
}
