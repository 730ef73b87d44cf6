/*
 * Puts together the text of the toolkit's shaders, GLSL included, from a region count, a mask flag
 * and a Look that supplies the colour expression. ShaderText wraps two runs of Program, one for
 * OpenGL ES 2 and one for ES 3, and the clip helpers feed both stages of each, so the names they
 * write must agree. The six toolkit variants are built together on first use and stay in static
 * storage, which the two lookups read; the clipped text shader is built anew on each call.
 */
#include "tools/assetwriter/AssetWriter/WidgetShaders.h"

#include <cstring>

#include "Runtime/Literals/LudraAssetwriterLiterals.h"

namespace
{
namespace Lit = LudraLiterals;

// Region i's position is the vertex's in the draw call's space, turned by the
// region's rotation (sin, cos in _ClipArgs.zw) for the outer regions, scaled
// and offset into -1..1 inside the region; its coverage fades over the soft
// edge at the region's sharpness (_ClipArgs.xy).
std::string VertexClip(int regions)
{
    // For a region centred at x 100 and reaching 50 to each side, zw.x is 0.02 and xy.x is -2, so
    // x 50 maps to -1 and x 150 to 1. Region 0 is not turned. For the others, sine 0 and cosine 1
    // leave the point where it is, and the braces let each region declare its own v and r.
    std::string text;
    for (int i = 0; i < regions; ++i)
    {
        const std::string n = std::to_string(i);
        if (i == 0)
            text += "  xlv_CLIP0 = _glesVertex.xy * _ClipRange0.zw + _ClipRange0.xy;\n";
        else
            text.append("  { vec2 v = _glesVertex.xy; vec2 r = vec2(v.x * _ClipArgs").append(n)
                .append(".w - v.y * _ClipArgs").append(n).append(".z, v.x * _ClipArgs").append(n)
                .append(".z + v.y * _ClipArgs").append(n).append(".w);\n    xlv_CLIP").append(n)
                .append(" = r * _ClipRange").append(n).append(".zw + _ClipRange").append(n).append(".xy; }\n");
    }
    return text;
}

// The distance to an edge, times the sharpness, becomes a factor from 0 to 1, and the smaller of
// the two axes counts. With sharpness 10, a coordinate of 0.95 gives 0.5 and anything beyond 1
// gives 0. The factors multiply, so a fragment shows only where all regions overlap.
std::string FragmentClip(int regions)
{
    std::string text;
    for (int i = 0; i < regions; ++i)
    {
        const std::string n = std::to_string(i);
        text.append("  { highp vec2 f = (vec2(1.0) - abs(xlv_CLIP").append(n).append(")) * _ClipArgs").append(n);
        text.append(".xy; c.a *= clamp(min(f.x, f.y), 0.0, 1.0); }\n");
    }
    return text;
}

// Both stages declare the uniforms with the same highp, as GLSL ES requires of a uniform the two
// share.
std::string Declarations(int regions, bool es3, bool vertex)
{
    std::string text;
    const char* io = es3 ? (vertex ? "out" : "in") : "varying";
    for (int i = 0; i < regions; ++i)
    {
        const std::string n = std::to_string(i);
        text.append("uniform highp vec4 _ClipRange").append(n).append(";\nuniform highp vec4 _ClipArgs").append(n);
        text.append(";\n").append(io).append(" highp vec2 xlv_CLIP").append(n).append(";\n");
    }
    return text;
}

// Appends each piece to one named text: chains of temporaries trip GCC's
// bounds warning in the standard library.
template <class... P>
void Append(std::string& text, const P&... pieces)
{
    (text.append(pieces), ...);
}

// A fragment's colour before clipping, from the texel of _MainTex at the
// vertex's coordinate (a GLSL expression) and the fragment stage's own
// uniforms it reads.
struct Look
{
    const char* properties;
    // Needs an explicit precision on float types, since a GLSL ES fragment stage has no default
    // for them.
    const char* uniforms;
    std::string (*colour)(const std::string& texel);
};

std::string TintedTexel(const std::string& texel)
{
    return texel + " * xlv_COLOR";
}

// A glyph atlas holds coverage alone: the tint's colour, its alpha times the
// coverage.
std::string TintedCoverage(const std::string& texel)
{
    return "vec4((_Color * xlv_COLOR).rgb, (_Color * xlv_COLOR).a * " + texel + ".a)";
}

const Look kWidgetLook = {"    _MainTex (\"Base\", 2D) = \"white\" {}\n", "", &TintedTexel};

std::string Program(int regions, bool mask, bool es3, const Look& look)
{
    const std::string attribute = es3 ? "in" : "attribute";
    const std::string outVar = es3 ? "out" : "varying";
    const std::string inVar = es3 ? "in" : "varying";
    const std::string sample = es3 ? "texture" : "texture2D";
    const std::string sampler = es3 ? "uniform lowp sampler2D " : "uniform sampler2D ";
    const std::string clipTexture = Lit::kWidgetClipTexture;
    // GLSL ES 3 wants the version directive at the head of a stage, so it is written before
    // anything else.
    std::string vertex = es3 ? "#version 300 es\n" : "";
    Append(vertex, attribute, " highp vec4 _glesVertex;\n", attribute, " lowp vec4 _glesColor;\n", attribute,
           " mediump vec4 _glesMultiTexCoord0;\nuniform highp mat4 glstate_matrix_mvp;\n", outVar,
           " lowp vec4 xlv_COLOR;\n", outVar, " mediump vec2 xlv_TEXCOORD0;\n", Declarations(regions, es3, true));
    // The mask declares _ClipRange0 itself because it is used with no regions; together with a
    // region the name would be declared twice.
    if (mask)
        Append(vertex, outVar, " highp vec2 xlv_MASK;\nuniform highp vec4 _ClipRange0;\n");
    Append(vertex, "void main() {\n  xlv_COLOR = _glesColor;\n  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;\n",
           VertexClip(regions));
    // Moves -1..1 to the 0..1 of texture coordinates: -1 becomes 0, and 0 becomes 0.5.
    if (mask)
        Append(vertex, "  xlv_MASK = (_glesVertex.xy * _ClipRange0.zw + _ClipRange0.xy) * 0.5 + vec2(0.5);\n");
    Append(vertex, "  gl_Position = glstate_matrix_mvp * _glesVertex;\n}\n");

    std::string fragment = es3 ? "#version 300 es\n" : "";
    Append(fragment, sampler, "_MainTex;\n", inVar, " lowp vec4 xlv_COLOR;\n", inVar, " mediump vec2 xlv_TEXCOORD0;\n",
           look.uniforms, Declarations(regions, es3, false));
    if (mask)
        Append(fragment, sampler, clipTexture, ";\n", inVar, " highp vec2 xlv_MASK;\n");
    // ES 3 has no gl_FragColor, so the stage declares its own output.
    if (es3)
        Append(fragment, "layout(location = 0) out lowp vec4 _glesFragData;\n");
    // Clipping only scales the alpha of c, so the colour must be in place first.
    Append(fragment, "void main() {\n  lowp vec4 c = ", look.colour(sample + "(_MainTex, xlv_TEXCOORD0)"), ";\n",
           FragmentClip(regions));
    if (mask)
        Append(fragment, "  c.a *= ", sample, "(", clipTexture, ", xlv_MASK).a;\n");
    Append(fragment, es3 ? "  _glesFragData = c;\n}\n" : "  gl_FragColor = c;\n}\n");

    std::string text = "      SubProgram \"";
    // "gles " is padded to the five characters of "gles3". One text carries both stages, told
    // apart by VERTEX and FRAGMENT.
    Append(text, es3 ? "gles3" : "gles ", "\" { \"", es3 ? "!!GLES3" : "!!GLES", "#ifdef VERTEX\n", vertex,
           "#endif\n#ifdef FRAGMENT\n", fragment, "#endif\n\" }\n");
    return text;
}

std::string ShaderText(const std::string& name, int regions, bool mask, const Look& look = kWidgetLook)
{
    std::string text = "Shader \"";
    Append(text, name, "\" {\n  Properties {\n", look.properties);
    if (mask)
        Append(text, "    ", Lit::kWidgetClipTexture, " (\"Clip\", 2D) = \"white\" {}\n");
    Append(text,
           "  }\n  SubShader {\n    Tags { \"Queue\" = \"Transparent\" }\n    Pass {\n"
           "    Cull Off ZWrite Off Blend SrcAlpha OneMinusSrcAlpha\n    Program \"vp\" {\n",
           Program(regions, mask, false, look), Program(regions, mask, true, look),
           "    }\n    }\n  }\n  Fallback Off\n}\n");
    return text;
}

struct Variant
{
    WidgetShaderName name;
    int regions;
    bool mask;
    std::string text;
};

const Variant* Variants(int& count)
{
    static const Variant* all = [] {
        // Indexes 0 to 4 are the region count and 5 is the mask. The size 6 is repeated in `count`
        // below and in WidgetShaderNames, so a new variant changes all three.
        static Variant v[6];
        const std::string base = Lit::kWidgetDefaultShader;
        const std::string hidden = Lit::kWidgetHiddenShaderPrefix;
        v[0] = {{"Wexo-Transparent-Colored.shader", base}, 0, false, {}};
        static const char* clipped[4] = {"Wexo-Transparent-Colored-1.shader", "Wexo-Transparent-Colored-2.shader",
                                         "Wexo-Transparent-Colored-3.shader", "Wexo-Transparent-Colored-4.shader"};
        for (int i = 1; i <= 4; ++i)
        {
            std::string name = hidden;
            Append(name, base, Lit::kWidgetClipCountSeparator, std::to_string(i));
            v[i] = {{clipped[i - 1], name}, i, false, {}};
        }
        std::string mask = hidden;
        Append(mask, base, Lit::kWidgetTextureMaskSuffix);
        v[5] = {{"Wexo-Transparent-Colored-TextureClip.shader", mask}, 0, true, {}};
        for (Variant& each : v)
            each.text = ShaderText(each.name.shader, each.regions, each.mask);
        return v;
    }();
    count = 6;
    return all;
}
}  // namespace

// Matches the resource name, not the shader's name. The result points into the static table, so it
// stays valid and the caller must not free it.
const char* GetWidgetShaderText(const char* resourceName)
{
    int count = 0;
    const Variant* v = Variants(count);
    for (int i = 0; i < count; ++i)
        if (std::strcmp(v[i].name.resource, resourceName) == 0)
            return v[i].text.c_str();
    return nullptr;
}

std::string ClippedTextShaderText(const std::string& name)
{
    static const Look text = {
        "    _MainTex (\"Glyph Atlas\", 2D) = \"white\" {}\n    _Color (\"Colour\", Color) = (1, 1, 1, 1)\n",
        "uniform lowp vec4 _Color;\n", &TintedCoverage};
    return ShaderText(name, 1, false, text);
}

const WidgetShaderName* WidgetShaderNames(int& count)
{
    // Filled from the table again on each call; the array belongs to this function.
    static WidgetShaderName names[6];
    const Variant* v = Variants(count);
    for (int i = 0; i < count; ++i)
        names[i] = v[i].name;
    return names;
}
