#include "tools/assetwriter/AssetWriter/ShaderDescription.h"

#include <cstring>
#include <string>

#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/SampleShaders.h"

namespace
{
// One program for both halves, in the two OpenGL ES dialects. The vertex
// colour is what the pass writes: the error shader passes a constant, the
// clear shader the colour of the quad it is drawn with. The prefix runs
// straight into the text the device compiles, whose "#version" line must
// come first.
std::string GlesPrograms(const char* colourES2, const char* colourES3, bool vertexColour)
{
    const std::string colourIn2 = vertexColour ? "attribute lowp vec4 _glesColor;\n" : "";
    const std::string colourIn3 = vertexColour ? "in lowp vec4 _glesColor;\n" : "";
    std::string text = "    Program \"vp\" {\n      SubProgram \"gles \" { \"!!GLES";
    text += "#ifdef VERTEX\nattribute highp vec4 _glesVertex;\n" + colourIn2 +
            "uniform highp mat4 glstate_matrix_mvp;\nvarying lowp vec4 xlv_COLOR;\n"
            "void main() { xlv_COLOR = " + colourES2 + "; gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
            "#endif\n#ifdef FRAGMENT\nvarying lowp vec4 xlv_COLOR;\nvoid main() { gl_FragColor = xlv_COLOR; }\n"
            "#endif\n\" }\n";
    text += "      SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\n" +
            colourIn3 +
            "uniform highp mat4 glstate_matrix_mvp;\nout lowp vec4 xlv_COLOR;\n"
            "void main() { xlv_COLOR = " + colourES3 + "; gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
            "#endif\n#ifdef FRAGMENT\n#version 300 es\nin lowp vec4 xlv_COLOR;\n"
            "layout(location = 0) out lowp vec4 _glesFragData;\nvoid main() { _glesFragData = xlv_COLOR; }\n"
            "#endif\n\" }\n    }\n";
    return text;
}

const std::string& ErrorShaderText()
{
    static const std::string text = "Shader \"Hidden/InternalErrorShader\" {\n  SubShader {\n    Pass {\n" +
                                     GlesPrograms("vec4(1.0, 0.0, 1.0, 1.0)", "vec4(1.0, 0.0, 1.0, 1.0)", false) +
                                     "    }\n  }\n  Fallback Off\n}\n";
    return text;
}

// Pass k clears the buffers of clear-flag combination k: bit 0 colour,
// bit 1 depth, bit 2 stencil.
const std::string& ClearShaderText()
{
    static const std::string text = [] {
        std::string s = "Shader \"Hidden/Internal-Clear\" {\n  SubShader {\n";
        for (int k = 0; k < 8; ++k)
        {
            s += "  Pass {\n    ";
            s += (k & 1) != 0 ? "ColorMask RGBA " : "ColorMask 0 ";
            s += (k & 2) != 0 ? "ZWrite On " : "ZWrite Off ";
            s += "ZTest Always Cull Off";
            if ((k & 4) != 0)
                s += " Stencil { Ref 0 Comp Always Pass Replace }";
            s += "\n" + GlesPrograms("_glesColor", "_glesColor", true) + "  }\n";
        }
        s += "  }\n  Fallback Off\n}\n";
        return s;
    }();
    return text;
}

// Sprites: the texture's colour times the vertex colour (the renderer's tint)
// and the material's colour, blended over what is drawn, both faces, no
// depth writes.
const std::string& SpriteShaderText()
{
    static const std::string text =
        "Shader \"Sprites/Default\" {\n"
        "  Properties {\n"
        "    _MainTex (\"Sprite Texture\", 2D) = \"white\" {}\n"
        "    _Color (\"Tint\", Color) = (1, 1, 1, 1)\n"
        "  }\n"
        "  SubShader {\n"
        "    Tags { \"Queue\" = \"Transparent\" }\n"
        "    Pass {\n"
        "    Cull Off ZWrite Off Blend SrcAlpha OneMinusSrcAlpha\n"
        "    Program \"vp\" {\n"
        "      SubProgram \"gles \" { \"!!GLES#ifdef VERTEX\n"
        "attribute highp vec4 _glesVertex;\nattribute lowp vec4 _glesColor;\n"
        "attribute mediump vec4 _glesMultiTexCoord0;\nuniform highp mat4 glstate_matrix_mvp;\n"
        "uniform lowp vec4 _Color;\nvarying lowp vec4 xlv_COLOR;\nvarying mediump vec2 xlv_TEXCOORD0;\n"
        "void main() { xlv_COLOR = _glesColor * _Color; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; "
        "gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
        "#endif\n#ifdef FRAGMENT\nuniform sampler2D _MainTex;\nvarying lowp vec4 xlv_COLOR;\n"
        "varying mediump vec2 xlv_TEXCOORD0;\n"
        "void main() { gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0) * xlv_COLOR; }\n#endif\n\" }\n"
        "      SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n#version 300 es\n"
        "in highp vec4 _glesVertex;\nin lowp vec4 _glesColor;\nin mediump vec4 _glesMultiTexCoord0;\n"
        "uniform highp mat4 glstate_matrix_mvp;\nuniform lowp vec4 _Color;\nout lowp vec4 xlv_COLOR;\n"
        "out mediump vec2 xlv_TEXCOORD0;\n"
        "void main() { xlv_COLOR = _glesColor * _Color; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; "
        "gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
        "#endif\n#ifdef FRAGMENT\n#version 300 es\nuniform lowp sampler2D _MainTex;\nin lowp vec4 xlv_COLOR;\n"
        "in mediump vec2 xlv_TEXCOORD0;\nlayout(location = 0) out lowp vec4 _glesFragData;\n"
        "void main() { _glesFragData = texture(_MainTex, xlv_TEXCOORD0) * xlv_COLOR; }\n#endif\n\" }\n"
        "    }\n"
        "    }\n"
        "  }\n"
        "  Fallback Off\n"
        "}\n";
    return text;
}

bool SetBuiltin(Object& object, const std::string& value)
{
    const char* text = GetBuiltinShaderText(value.c_str());
    if (text == nullptr)
        return false;
    auto& shader = static_cast<Shader&>(object);
    shader.SetScriptDontDirty(text);
    shader.TextAsset::SetName(value.c_str());
    return true;
}

bool SetSample(Object& object, const std::string& value)
{
    const char* text = GetSampleShaderText(value.c_str());
    if (text == nullptr)
        return false;
    static_cast<Shader&>(object).SetScriptDontDirty(text);
    static_cast<Shader&>(object).TextAsset::SetName(("Sample " + value).c_str());
    return true;
}

bool SetText(Object& object, const std::string& value)
{
    static_cast<Shader&>(object).SetScriptDontDirty(value);
    return true;
}

bool SetMaterialShader(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Shader))
        return false;
    static_cast<Ludra::Material&>(object).SetShader(&static_cast<Shader&>(target));
    return true;
}

bool SetMaterialName(Object& object, const std::string& value)
{
    if (value.empty())
        return false;
    object.SetName(value.c_str());
    return true;
}
}  // namespace

const char* GetBuiltinShaderText(const char* resourceName)
{
    if (std::strcmp(resourceName, "Internal-ErrorShader.shader") == 0)
        return ErrorShaderText().c_str();
    if (std::strcmp(resourceName, "Internal-Clear.shader") == 0)
        return ClearShaderText().c_str();
    if (std::strcmp(resourceName, "Sprites-Default.shader") == 0)
        return SpriteShaderText().c_str();
    return nullptr;
}

void RegisterShaderDescriptionSetters()
{
    SetDescriptionFieldSetter("Shader", "builtin", &SetBuiltin);
    SetDescriptionFieldSetter("Shader", "text", &SetText);
    SetDescriptionFieldSetter("Shader", "sample", &SetSample);
    SetDescriptionFieldSetter("Material", "name", &SetMaterialName);
    SetDescriptionReferenceSetter("Material", "shader", &SetMaterialShader);
}
