/*
 * Builds the source text of built-in shaders and applies description lines to Shader, Material,
 * ScriptMapper and GraphicsSettings objects. The text builders wrap GLSL ES programs, and for the
 * tinted texture shaders Metal ones too, in shader source; each finished text is a function-local
 * static, built at the first request and kept, so the pointers GetBuiltinShaderText takes from
 * them stay valid while the program runs. RegisterShaderDescriptionSetters ties the setters to
 * class and field names and has to run before a description that uses them is read. A setter that
 * refuses its value or target returns false and leaves the object unchanged. A script mapper entry
 * takes its name from the shader's text, so that text must be set before the mapper refers to the
 * shader.
 */
#include "tools/assetwriter/AssetWriter/ShaderDescription.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DeferredShaders.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"
#include "tools/assetwriter/AssetWriter/SampleShaders.h"
#include "tools/assetwriter/AssetWriter/WidgetShaders.h"
#include "Runtime/Shaders/ScriptMapper.h"

namespace
{
// One program for both halves, in the two OpenGL ES dialects. The vertex
// colour is what the pass writes: the error shader passes a constant, the
// clear shader the colour of the quad it is drawn with. The prefix runs
// straight into the text the device compiles, whose "#version" line must
// come first.
std::string GlesPrograms(const char* colourES2, const char* colourES3, bool vertexColour)
{
    // The vertex colour input is declared only when it is used. A caller whose colour expression
    // names _glesColor must therefore pass vertexColour as true, or the vertex half refers to an
    // undeclared name.
    const std::string colourIn2 = vertexColour ? "attribute lowp vec4 _glesColor;\n" : "";
    const std::string colourIn3 = vertexColour ? "in lowp vec4 _glesColor;\n" : "";
    // Both halves go into the one "vp" program, separated by the VERTEX and FRAGMENT conditionals,
    // so there is no "fp" program to keep in step with it.
    std::string text = "    Program \"vp\" {\n      SubProgram \"gles \" { \"!!GLES";
    // Adjacent literals are joined before any + is applied, and each + here has a std::string on
    // one side. Putting a + between two bare literals would not compile.
    text += "#ifdef VERTEX\nattribute highp vec4 _glesVertex;\n" + colourIn2 +
            "uniform highp mat4 glstate_matrix_mvp;\nvarying lowp vec4 xlv_COLOR;\n"
            "void main() { xlv_COLOR = " + colourES2 + "; gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
            "#endif\n#ifdef FRAGMENT\nvarying lowp vec4 xlv_COLOR;\nvoid main() { gl_FragColor = xlv_COLOR; }\n"
            "#endif\n\" }\n";
    // Each half carries its own "#version 300 es" line, since only one of the two conditionals is
    // compiled at a time and that half must still begin with its version.
    text += "      SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\n" +
            colourIn3 +
            "uniform highp mat4 glstate_matrix_mvp;\nout lowp vec4 xlv_COLOR;\n"
            "void main() { xlv_COLOR = " + colourES3 + "; gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
            "#endif\n#ifdef FRAGMENT\n#version 300 es\nin lowp vec4 xlv_COLOR;\n"
            "layout(location = 0) out lowp vec4 _glesFragData;\nvoid main() { _glesFragData = xlv_COLOR; }\n"
            "#endif\n\" }\n    }\n";
    return text;
}

// Draws everything in opaque magenta, (1, 0, 1, 1). The colour is a constant in the vertex
// program, so the shader needs no properties, no texture and no vertex colours from the mesh.
const std::string& ErrorShaderText()
{
    // The same expression serves both dialects because vec4(...) is spelled alike in them. Passing
    // false leaves the _glesColor input out, which this constant never reads.
    static const std::string text = "Shader \"Hidden/InternalErrorShader\" {\n  SubShader {\n    Pass {\n" +
                                     GlesPrograms("vec4(1.0, 0.0, 1.0, 1.0)", "vec4(1.0, 0.0, 1.0, 1.0)", false) +
                                     "    }\n  }\n  Fallback Off\n}\n";
    return text;
}

// Pass k clears the buffers of clear-flag combination k: bit 0 colour,
// bit 1 depth, bit 2 stencil.
const std::string& ClearShaderText()
{
    // The lambda runs once, when the static is initialised, so the loop that assembles the eight
    // passes is not repeated for later callers.
    static const std::string text = [] {
        std::string s = "Shader \"Hidden/Internal-Clear\" {\n  SubShader {\n";
        // The pass's position in the text is its flag combination, so passes must not be reordered
        // or skipped. For k = 5 (binary 101) the pass gets "ColorMask RGBA", "ZWrite Off" and the
        // stencil block: colour and stencil are cleared and depth is left alone. Pass 0 writes
        // nothing at all.
        for (int k = 0; k < 8; ++k)
        {
            s += "  Pass {\n    ";
            // The fragment program puts out a colour in every pass; ColorMask 0 is what keeps it
            // from the colour buffer when bit 0 is not set.
            s += (k & 1) != 0 ? "ColorMask RGBA " : "ColorMask 0 ";
            s += (k & 2) != 0 ? "ZWrite On " : "ZWrite Off ";
            // The depth test must always pass, or depth already in the buffer would keep parts of
            // the quad from being cleared. With culling off, the quad's winding does not matter.
            s += "ZTest Always Cull Off";
            // Replace writes the reference value, so this pass sets the stencil to 0 wherever the
            // quad is drawn. Without the block the stencil buffer keeps its contents.
            if ((k & 4) != 0)
                s += " Stencil { Ref 0 Comp Always Pass Replace }";
            // The clear colour arrives as the quad's vertex colour, so the caller chooses it
            // through the geometry and not through a material property.
            s += "\n" + GlesPrograms("_glesColor", "_glesColor", true) + "  }\n";
        }
        s += "  }\n  Fallback Off\n}\n";
        return s;
    }();
    return text;
}

// The texture times the vertex colour and the material's _Color, blended
// over what is drawn, both faces, no depth writes, in both OpenGL ES
// dialects and in Metal: the name, the properties, the sub-shader's tags,
// the pass's state and each dialect's output from `c` (vertex colour times
// _Color) and the texture's sample `t`. The Metal programs sit in a second
// sub-shader of the same state, as the sample shaders' do, so each device
// keeps the one whose programs it runs; the state's stencil and colour mask
// are the pass's, whichever device draws it.
std::string TintedTextureShaderText(const char* name, const char* properties, const char* tags, const char* state,
                                    const char* outputES2, const char* outputES3, const char* outputMetal)
{
    // The opening shared by both sub-shaders. It leaves the SubShader and Pass blocks open, and
    // the text after each use closes them, so a brace added here needs its partner in both places.
    // The tags argument is the inside of the Tags block, without braces of its own.
    const std::string head = std::string("  SubShader {\n"
                                         "    Tags { ") + tags + " }\n"
                             "    Pass {\n    " + state + "\n";
    // The output arguments are pasted as expressions into the fragment mains, where only c and t
    // are meant to be used, and each must be valid in its own dialect. In the Metal part the
    // numbers must agree with the structs: glstate_matrix_mvp takes 64 bytes at offset 0, _Color
    // 16 bytes at offset 64, together the 80 bytes declared for "$Globals". Likewise ATTR0 to
    // ATTR2 are the attribute(0) to attribute(2) inputs, and the constant buffer bound at 0 is
    // buffer(0). Reordering a struct member means changing the matching declaration.
    return std::string("Shader \"") + name + "\" {\n  Properties {\n" + properties +
           "  }\n" + head +
           "    Program \"vp\" {\n"
           "      SubProgram \"gles \" { \"!!GLES#ifdef VERTEX\n"
           "attribute highp vec4 _glesVertex;\nattribute lowp vec4 _glesColor;\n"
           "attribute mediump vec4 _glesMultiTexCoord0;\nuniform highp mat4 glstate_matrix_mvp;\n"
           "uniform lowp vec4 _Color;\nvarying lowp vec4 xlv_COLOR;\nvarying mediump vec2 xlv_TEXCOORD0;\n"
           "void main() { xlv_COLOR = _glesColor * _Color; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; "
           "gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
           "#endif\n#ifdef FRAGMENT\nuniform sampler2D _MainTex;\nvarying lowp vec4 xlv_COLOR;\n"
           "varying mediump vec2 xlv_TEXCOORD0;\n"
           "void main() { lowp vec4 c = xlv_COLOR; lowp vec4 t = texture2D(_MainTex, xlv_TEXCOORD0); gl_FragColor = " +
           outputES2 + "; }\n#endif\n\" }\n"
           "      SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n#version 300 es\n"
           "in highp vec4 _glesVertex;\nin lowp vec4 _glesColor;\nin mediump vec4 _glesMultiTexCoord0;\n"
           "uniform highp mat4 glstate_matrix_mvp;\nuniform lowp vec4 _Color;\nout lowp vec4 xlv_COLOR;\n"
           "out mediump vec2 xlv_TEXCOORD0;\n"
           "void main() { xlv_COLOR = _glesColor * _Color; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; "
           "gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
           "#endif\n#ifdef FRAGMENT\n#version 300 es\nuniform lowp sampler2D _MainTex;\nin lowp vec4 xlv_COLOR;\n"
           "in mediump vec2 xlv_TEXCOORD0;\nlayout(location = 0) out lowp vec4 _glesFragData;\n"
           "void main() { lowp vec4 c = xlv_COLOR; lowp vec4 t = texture(_MainTex, xlv_TEXCOORD0); _glesFragData = " +
           outputES3 + "; }\n#endif\n\" }\n"
           "    }\n"
           "    }\n"
           "  }\n" + head +
           "    Program \"vp\" {\n"
           "      SubProgram \"metal \" {\n"
           "        Bind \"vertex\" ATTR0\n        Bind \"color\" ATTR1\n        Bind \"texcoord\" ATTR2\n"
           "        ConstBuffer \"$Globals\" 80\n        Matrix 0 [glstate_matrix_mvp]\n        Vector 64 [_Color]\n"
           "        BindCB \"$Globals\" 0\n"
           "        \"metal_vs\n#include <metal_stdlib>\nusing namespace metal;\n"
           "struct xlatMtlShaderInput { float4 _glesVertex [[attribute(0)]]; float4 _glesColor [[attribute(1)]]; "
           "float4 _glesMultiTexCoord0 [[attribute(2)]]; };\n"
           "struct xlatMtlShaderOutput { float4 gl_Position [[position]]; half4 xlv_COLOR; float2 xlv_TEXCOORD0; };\n"
           "struct xlatMtlShaderUniform { float4x4 glstate_matrix_mvp; float4 _Color; };\n"
           "vertex xlatMtlShaderOutput xlatMtlMain(xlatMtlShaderInput _mtl_i [[stage_in]],\n"
           "                                       constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n"
           "{\n"
           "  xlatMtlShaderOutput _mtl_o;\n"
           "  _mtl_o.xlv_COLOR = half4(_mtl_i._glesColor * _mtl_u._Color);\n"
           "  _mtl_o.xlv_TEXCOORD0 = _mtl_i._glesMultiTexCoord0.xy;\n"
           "  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;\n"
           "  return _mtl_o;\n"
           "}\n\"\n"
           "      }\n"
           "    }\n"
           "    Program \"fp\" {\n"
           "      SubProgram \"metal \" {\n"
           "        SetTexture 0 [_MainTex] 2D 0\n"
           "        \"metal_fs\n#include <metal_stdlib>\nusing namespace metal;\n"
           "struct xlatMtlShaderInput { half4 xlv_COLOR; float2 xlv_TEXCOORD0; };\n"
           "fragment half4 xlatMtlMain(xlatMtlShaderInput _mtl_i [[stage_in]],\n"
           "                            texture2d<half> _MainTex [[texture(0)]], "
           "sampler _mtlsmp__MainTex [[sampler(0)]])\n"
           "{\n"
           "  half4 c = _mtl_i.xlv_COLOR;\n"
           "  half4 t = _MainTex.sample(_mtlsmp__MainTex, _mtl_i.xlv_TEXCOORD0);\n"
           "  return " + outputMetal + ";\n"
           "}\n\"\n"
           "      }\n"
           "    }\n"
           "    }\n"
           "  }\n"
           "  Fallback Off\n"
           "}\n";
}

// Sprites: the texture's colour times the vertex colour (the renderer's tint)
// and the material's colour.
const std::string& SpriteShaderText()
{
    // "t * c" is a plain product of four components, valid in GLSL ES and in Metal alike, so one
    // expression is given three times. Alpha is multiplied too: a texel alpha of 0.5 under a tint
    // alpha of 0.5 is blended at 0.25.
    static const std::string text = TintedTextureShaderText(
        "Sprites/Default",
        "    _MainTex (\"Sprite Texture\", 2D) = \"white\" {}\n    _Color (\"Tint\", Color) = (1, 1, 1, 1)\n",
        "\"Queue\" = \"Transparent\"", "Cull Off ZWrite Off Blend SrcAlpha OneMinusSrcAlpha", "t * c", "t * c", "t * c");
    return text;
}

// The canvas's elements: a sprite's colour with the stencil and colour mask
// that masks set per material (a mask writes its bits with _StencilOp 2,
// what it clips compares _Stencil "equal", 3), the depth test the canvas
// sets for overlays and world canvases (ludra_GUIZTestMode). Texts take
// only the alpha of their glyph atlas.
const char kCanvasShaderProperties[] =
    "    _MainTex (\"Sprite Texture\", 2D) = \"white\" {}\n"
    "    _Color (\"Tint\", Color) = (1, 1, 1, 1)\n"
    "    _StencilComp (\"Stencil Comparison\", Float) = 8\n"
    "    _Stencil (\"Stencil ID\", Float) = 0\n"
    "    _StencilOp (\"Stencil Operation\", Float) = 0\n"
    "    _StencilWriteMask (\"Stencil Write Mask\", Float) = 255\n"
    "    _StencilReadMask (\"Stencil Read Mask\", Float) = 255\n"
    "    _ColorMask (\"Color Mask\", Float) = 15\n";
// Two quoted pairs to a line, joined into one literal. They go inside the Tags braces that
// TintedTextureShaderText writes.
const char kCanvasShaderTags[] = "\"Queue\" = \"Transparent\" \"IgnoreProjector\" = \"True\" "
                                 "\"RenderType\" = \"Transparent\"";
// Names in square brackets are looked up when the pass is set up, so one shader text serves masks,
// masked elements and plain ones. All of them but ludra_GUIZTestMode are declared in
// kCanvasShaderProperties and can differ per material; that one has no property here and has to be
// supplied from outside the material's declared values. The default masks of 255 cover all eight
// stencil bits, and the colour mask of 15 has all four channel bits set.
const char kCanvasShaderState[] =
    "Stencil { Ref [_Stencil] Comp [_StencilComp] Pass [_StencilOp] ReadMask [_StencilReadMask] "
    "WriteMask [_StencilWriteMask] }\n    Cull Off ZWrite Off ZTest [ludra_GUIZTestMode] "
    "Blend SrcAlpha OneMinusSrcAlpha ColorMask [_ColorMask]";

// Puts out the same colour as the sprite shader; what differs is the properties, tags and state,
// which add stencil, depth test mode and colour mask.
const std::string& CanvasDefaultShaderText()
{
    static const std::string text = TintedTextureShaderText("UI/Default", kCanvasShaderProperties, kCanvasShaderTags,
                                                            kCanvasShaderState, "t * c", "t * c", "t * c");
    return text;
}

// Shares properties, tags and state with the other canvas shader, so masks treat texts and images
// alike. Only the output differs: the atlas's rgb is ignored and its alpha scales the text's own,
// for example c.a = 0.8 at a glyph edge with t.a = 0.5 gives 0.4.
const std::string& CanvasDefaultFontShaderText()
{
    // The Metal expression is separate because that language has no vec4; the program returns a
    // half4, so the colour is built as one.
    static const std::string text =
        TintedTextureShaderText("UI/Default Font", kCanvasShaderProperties, kCanvasShaderTags, kCanvasShaderState,
                                "vec4(c.rgb, c.a * t.a)", "vec4(c.rgb, c.a * t.a)", "half4(c.rgb, c.a * t.a)");
    return text;
}

// Blits: the source texture (_MainTex) as it is, over everything.
const std::string& BlitCopyShaderText()
{
    // No Blend is stated, so the source replaces what was there, its alpha included. The text has
    // a single sub-shader with programs for the two OpenGL ES dialects. The vertex program passes
    // the texture coordinates on without any scale or offset.
    static const std::string text =
        "Shader \"Hidden/BlitCopy\" {\n"
        "  Properties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n"
        "  SubShader {\n"
        "    Pass {\n"
        "    Cull Off ZWrite Off ZTest Always\n"
        "    Program \"vp\" {\n"
        "      SubProgram \"gles \" { \"!!GLES#ifdef VERTEX\n"
        "attribute highp vec4 _glesVertex;\nattribute mediump vec4 _glesMultiTexCoord0;\n"
        "uniform highp mat4 glstate_matrix_mvp;\nvarying mediump vec2 xlv_TEXCOORD0;\n"
        "void main() { xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
        "#endif\n#ifdef FRAGMENT\nuniform sampler2D _MainTex;\nvarying mediump vec2 xlv_TEXCOORD0;\n"
        "void main() { gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0); }\n#endif\n\" }\n"
        "      SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n#version 300 es\n"
        "in highp vec4 _glesVertex;\nin mediump vec4 _glesMultiTexCoord0;\n"
        "uniform highp mat4 glstate_matrix_mvp;\nout mediump vec2 xlv_TEXCOORD0;\n"
        "void main() { xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
        "#endif\n#ifdef FRAGMENT\n#version 300 es\nuniform lowp sampler2D _MainTex;\n"
        "in mediump vec2 xlv_TEXCOORD0;\nlayout(location = 0) out lowp vec4 _glesFragData;\n"
        "void main() { _glesFragData = texture(_MainTex, xlv_TEXCOORD0); }\n#endif\n\" }\n"
        "    }\n"
        "    }\n"
        "  }\n"
        "  Fallback Off\n"
        "}\n";
    return text;
}

// The legacy screen overlay's textures: the texture times twice the vertex
// colour (a tint of 0.5 shows the picture as it is), blended over the
// picture, with no depth test or writes, both faces.
const std::string& GUITextureShaderText()
{
    // The coordinates are scaled by _MainTex_ST.xy and then moved by .zw: with (0.5, 1, 0.25, 0)
    // the quad's x range of 0 to 1 reads 0.25 to 0.75 of the texture. The doubling is applied to
    // all four components in the fragment program, so alpha follows the same rule as colour: a
    // vertex alpha of 0.5 over an opaque texel gives 1, and 0.25 gives 0.5.
    static const std::string text =
        "Shader \"Hidden/Internal-GUITexture\" {\n"
        "  Properties {\n"
        "    _MainTex (\"Texture\", 2D) = \"white\" {}\n"
        "  }\n"
        "  SubShader {\n"
        "    Pass {\n"
        "    Cull Off ZWrite Off ZTest Always Blend SrcAlpha OneMinusSrcAlpha\n"
        "    Program \"vp\" {\n"
        "      SubProgram \"gles \" { \"!!GLES#ifdef VERTEX\n"
        "attribute highp vec4 _glesVertex;\nattribute lowp vec4 _glesColor;\n"
        "attribute mediump vec4 _glesMultiTexCoord0;\nuniform highp mat4 glstate_matrix_mvp;\n"
        "uniform highp vec4 _MainTex_ST;\nvarying lowp vec4 xlv_COLOR;\nvarying mediump vec2 xlv_TEXCOORD0;\n"
        "void main() { xlv_COLOR = _glesColor; "
        "xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw; "
        "gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
        "#endif\n#ifdef FRAGMENT\nuniform sampler2D _MainTex;\nvarying lowp vec4 xlv_COLOR;\n"
        "varying mediump vec2 xlv_TEXCOORD0;\n"
        "void main() { gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0) * xlv_COLOR * 2.0; }\n#endif\n\" }\n"
        "      SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n#version 300 es\n"
        "in highp vec4 _glesVertex;\nin lowp vec4 _glesColor;\nin mediump vec4 _glesMultiTexCoord0;\n"
        "uniform highp mat4 glstate_matrix_mvp;\nuniform highp vec4 _MainTex_ST;\nout lowp vec4 xlv_COLOR;\n"
        "out mediump vec2 xlv_TEXCOORD0;\n"
        "void main() { xlv_COLOR = _glesColor; "
        "xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw; "
        "gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
        "#endif\n#ifdef FRAGMENT\n#version 300 es\nuniform lowp sampler2D _MainTex;\nin lowp vec4 xlv_COLOR;\n"
        "in mediump vec2 xlv_TEXCOORD0;\nlayout(location = 0) out lowp vec4 _glesFragData;\n"
        "void main() { _glesFragData = texture(_MainTex, xlv_TEXCOORD0) * xlv_COLOR * 2.0; }\n#endif\n\" }\n"
        "    }\n"
        "    }\n"
        "  }\n"
        "  Fallback Off\n"
        "}\n";
    return text;
}

// The immediate-mode GUI's two shaders: what they draw, with the alpha of
// the GUI clip texture ("_GUIClipTexture", a global) where the clip texture
// matrix puts the point; blended, no depth, both faces.
std::string GUIClipShaderText(const char* name, const char* properties, const char* uniforms, const char* colour)
{
    // The caller's extra uniforms are declared in the vertex half as well as the fragment half.
    // Both come from the same string, which keeps their precision equal; GLSL ES requires that of
    // a uniform shared by the two stages. The string may be empty, but otherwise has to end its
    // last line, since further declarations follow directly.
    const std::string vertex = std::string("uniform highp mat4 glstate_matrix_mvp;\n"
                                           "uniform highp mat4 glstate_matrix_modelview0;\n"
                                           "uniform highp mat4 _GUIClipTextureMatrix;\n") +
                               uniforms;
    // Uses no attribute, varying, in or out keyword, so the same main serves both dialects and
    // only the declarations around it differ. The point is taken through the model-view matrix
    // first and the clip texture matrix second; its xy is used without a divide by w.
    const std::string body = "void main() { xlv_COLOR = _glesColor; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; "
                             "xlv_TEXCOORD1 = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * _glesVertex)).xy; "
                             "gl_Position = glstate_matrix_mvp * _glesVertex; }\n";
    // The colour argument is written once, in ES 2 spelling. The ES 3 fragment half defines
    // texture2D as texture so that the expression compiles there too, and that define has to stay
    // below the #version line. The clip alpha scales only c.a: a colour alpha of 0.8 where the
    // clip texture holds 0.5 is blended at 0.4, and where it holds 0 the picture is unchanged.
    return std::string("Shader \"") + name + "\" {\n  Properties {\n" + properties +
           "  }\n  SubShader {\n    Tags { \"Queue\" = \"Transparent\" }\n    Pass {\n"
           "    Cull Off ZWrite Off ZTest Always Blend SrcAlpha OneMinusSrcAlpha\n    Program \"vp\" {\n"
           "      SubProgram \"gles \" { \"!!GLES#ifdef VERTEX\n"
           "attribute highp vec4 _glesVertex;\nattribute lowp vec4 _glesColor;\n"
           "attribute mediump vec4 _glesMultiTexCoord0;\n" + vertex +
           "varying lowp vec4 xlv_COLOR;\nvarying mediump vec2 xlv_TEXCOORD0;\nvarying highp vec2 xlv_TEXCOORD1;\n" +
           body + "#endif\n#ifdef FRAGMENT\nuniform sampler2D _MainTex;\nuniform sampler2D _GUIClipTexture;\n" +
           uniforms + "varying lowp vec4 xlv_COLOR;\nvarying mediump vec2 xlv_TEXCOORD0;\nvarying highp vec2 xlv_TEXCOORD1;\n"
           "void main() { lowp vec4 c = " + colour + "; "
           "c.a *= texture2D(_GUIClipTexture, xlv_TEXCOORD1).a; gl_FragColor = c; }\n#endif\n\" }\n"
           "      SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n#version 300 es\n"
           "in highp vec4 _glesVertex;\nin lowp vec4 _glesColor;\nin mediump vec4 _glesMultiTexCoord0;\n" + vertex +
           "out lowp vec4 xlv_COLOR;\nout mediump vec2 xlv_TEXCOORD0;\nout highp vec2 xlv_TEXCOORD1;\n" + body +
           "#endif\n#ifdef FRAGMENT\n#version 300 es\n#define texture2D texture\nuniform lowp sampler2D _MainTex;\n"
           "uniform lowp sampler2D _GUIClipTexture;\n" + uniforms +
           "in lowp vec4 xlv_COLOR;\nin mediump vec2 xlv_TEXCOORD0;\nin highp vec2 xlv_TEXCOORD1;\n"
           "layout(location = 0) out lowp vec4 _glesFragData;\n"
           "void main() { lowp vec4 c = " + colour + "; "
           "c.a *= texture(_GUIClipTexture, xlv_TEXCOORD1).a; _glesFragData = c; }\n#endif\n\" }\n"
           "    }\n    }\n  }\n  Fallback Off\n}\n";
}

// Backgrounds and images: the texture times the vertex colour.
const std::string& GUITextureClipShaderText()
{
    // The colour needs nothing beyond _MainTex and the vertex colour, which GUIClipShaderText
    // declares itself, so no extra uniforms are passed.
    static const std::string text = GUIClipShaderText("Hidden/Internal-GUITextureClip",
                                                      "    _MainTex (\"Texture\", 2D) = \"white\" {}\n", "",
                                                      "texture2D(_MainTex, xlv_TEXCOORD0) * xlv_COLOR");
    return text;
}

// Text: the vertex colour (the text's) times _Color, as opaque as the
// glyph atlas's coverage.
const std::string& GUITextureClipTextShaderText()
{
    // _Color must be both a property, which gives it the default of opaque white, and a uniform,
    // without which the colour expression would not compile. The three alphas are multiplied and
    // then clipped: 1 for the vertex, 0.5 for _Color and 0.5 for the glyph make 0.25 before the
    // clip texture is applied.
    static const std::string text = GUIClipShaderText(
        "Hidden/Internal-GUITextureClipText",
        "    _MainTex (\"Font\", 2D) = \"white\" {}\n    _Color (\"Text Color\", Color) = (1, 1, 1, 1)\n",
        "uniform lowp vec4 _Color;\n",
        "vec4(xlv_COLOR.rgb * _Color.rgb, xlv_COLOR.a * _Color.a * texture2D(_MainTex, xlv_TEXCOORD0).a)");
    return text;
}

// The reflection probes' cube map filters: each draws one face of one level
// from the direction its quad's corners carry, reading one level of a cube
// map. OpenGL ES 2 has no level reads in fragment programs: the hardware's
// own choice while a face of level _DrawLevel is drawn from the base size is
// _DrawLevel for directions that cross the drawn face as the drawn one does,
// so the bias moves the read to the level asked for; ONFACE folds a face
// coordinate back inside the face (mirrored at its edges, which keeps that)
// where OpenGL ES 3, reading levels itself, takes it as it is. body computes
// "color" with SAMPLE(texture, direction, level).
std::string CubeShaderText(const char* name, const char* properties, const char* uniforms, const char* body)
{
    // Leaves main open on purpose: each dialect appends its own output assignment and the closing
    // brace. The body must therefore declare a vec4 called color at main's top level and end with
    // a complete statement. It is shared by both dialects, so it has to keep to what ES 2 compiles
    // as well, such as loops with constant bounds.
    const std::string fragment = std::string(uniforms) + "void main() { " + body;
    // FaceLod divides the two smaller components by the largest, giving face coordinates, and
    // takes log2 of their fastest change per pixel. In the ES 2 SAMPLE, reading level 2 along
    // xlv_DIR itself while level 3 is drawn gives a bias of 2 - 3 - 0 = -1. A direction that
    // changes twice as fast as xlv_DIR adds log2(2) = 1 to the hardware's choice, and the
    // bracketed difference takes it off again. The #extension line must stay ahead of the
    // declarations. ES 3 needs none of this and passes the level to textureLod.
    std::string text = std::string("Shader \"") + name + "\" {\n  Properties {\n" + properties +
                       "  }\n  SubShader {\n    Pass {\n    ZTest Always Cull Off ZWrite Off\n"
                       "    Program \"vp\" {\n      SubProgram \"gles \" { \"!!GLES#ifdef VERTEX\n"
                       "attribute highp vec4 _glesVertex;\nattribute highp vec4 _glesMultiTexCoord0;\n"
                       "uniform highp mat4 glstate_matrix_mvp;\nvarying highp vec3 xlv_DIR;\n"
                       "void main() { xlv_DIR = _glesMultiTexCoord0.xyz; gl_Position = glstate_matrix_mvp * "
                       "_glesVertex; }\n#endif\n#ifdef FRAGMENT\n"
                       "#extension GL_OES_standard_derivatives : enable\nprecision highp float;\n"
                       "varying highp vec3 xlv_DIR;\nuniform float _DrawLevel;\n"
                       "float FaceLod(vec3 d) { vec3 a = abs(d); vec2 st = a.x >= a.y && a.x >= a.z ? d.yz / a.x : "
                       "(a.y >= a.z ? d.xz / a.y : d.xy / a.z); "
                       "return log2(max(max(abs(dFdx(st).x), abs(dFdx(st).y)), max(abs(dFdy(st).x), abs(dFdy(st).y)))); }\n"
                       "#define SAMPLE(t, d, l) textureCube(t, d, (l) - _DrawLevel - (FaceLod(d) - FaceLod(xlv_DIR)))\n"

                       "#define ONFACE(x, m) (abs(mod((x) - 0.998 * (m), 3.992 * (m)) - 1.996 * (m)) - 0.998 * (m))\n" +
                       fragment +
                       " gl_FragColor = color; }\n#endif\n\" }\n"
                       "      SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n#version 300 es\n"
                       "in highp vec4 _glesVertex;\nin highp vec4 _glesMultiTexCoord0;\n"
                       "uniform highp mat4 glstate_matrix_mvp;\nout highp vec3 xlv_DIR;\n"
                       "void main() { xlv_DIR = _glesMultiTexCoord0.xyz; gl_Position = glstate_matrix_mvp * "
                       "_glesVertex; }\n#endif\n#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\n"
                       "in highp vec3 xlv_DIR;\nlayout(location = 0) out lowp vec4 _glesFragData;\n"
                       "#define SAMPLE(t, d, l) textureLod(t, d, l)\n#define ONFACE(x, m) (x)\n" +
                       fragment + " _glesFragData = color; }\n#endif\n\" }\n    }\n    }\n  }\n  Fallback Off\n}\n";
    return text;
}

// A level of _MainTex at the direction.
const std::string& CubeCopyShaderText()
{
    // _Level is the level read, not the one drawn. The drawn one is _DrawLevel, which is declared
    // by the ES 2 fragment program and is in none of the cube shaders' property blocks, so it has
    // to be set from outside the material's declared properties.
    static const std::string text = CubeShaderText(
        "Hidden/CubeCopy", "    _MainTex (\"Cube\", Cube) = \"\" {}\n    _Level (\"Level\", Float) = 0\n",
        "uniform highp samplerCube _MainTex;\nuniform float _Level;\n",
        "vec4 color = SAMPLE(_MainTex, xlv_DIR, _Level);");
    return text;
}

// The mean of 5 × 5 samples of a level of _MainTex on the face's plane around
// the direction, reaching _Radius texels of _Texel (times _Scale) each way.
// The samples move along the face's own axes, so that every sample's level
// is chosen as the centre's is.
const std::string& CubeBlurShaderText()
{
    // For d = (1, 0.2, -0.3) x is the largest, so m = 1, u is the y axis, v the z axis, su = 0.2,
    // sv = -0.3, and n = (1, 0, 0) stays fixed for every sample. With _Texel 0.01, _Radius 3 and
    // _Scale 1, reach is 0.03 and the samples lie at -0.06, -0.03, 0, 0.03 and 0.06 from su and
    // sv. In ES 2, ONFACE mirrors at 0.998 of m: a coordinate of 1.2 comes back as 0.796, and 0.5
    // stays 0.5. All 25 samples weigh the same, hence the division.
    static const std::string text = CubeShaderText(
        "Hidden/CubeBlur",
        "    _MainTex (\"Cube\", Cube) = \"\" {}\n    _Level (\"Level\", Float) = 0\n"
        "    _Texel (\"Texel\", Float) = 1\n    _Scale (\"Scale\", Float) = 1\n    _Radius (\"Radius\", Float) = 3\n",
        "uniform highp samplerCube _MainTex;\nuniform float _Level;\nuniform float _Texel;\nuniform float _Scale;\n"
        "uniform float _Radius;\n",
        "vec3 d = xlv_DIR; vec3 a = abs(d); float m = max(a.x, max(a.y, a.z)); "
        "vec3 u = a.x >= a.y && a.x >= a.z ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0); "
        "vec3 v = a.z >= a.x && a.z >= a.y ? vec3(0.0, 1.0, 0.0) : vec3(0.0, 0.0, 1.0); "
        "float su = dot(d, u); float sv = dot(d, v); vec3 n = d - u * su - v * sv; "
        "float reach = _Texel * _Radius * _Scale; vec4 color = vec4(0.0); "
        "for (int i = -2; i <= 2; ++i) { for (int j = -2; j <= 2; ++j) { "
        "color += SAMPLE(_MainTex, n + u * ONFACE(su + float(i) * reach, m) + v * ONFACE(sv + float(j) * reach, m), "
        "_Level); } } "
        "color /= 25.0;");
    return text;
}

// _TexA weighted by _value over _TexB, at a level.
const std::string& CubeBlendShaderText()
{
    // The order inside mix matters: its third argument is the weight of the second, so _TexB comes
    // first. A _value of 0 shows _TexB alone, 1 shows _TexA alone, and 0.25 takes a quarter of
    // _TexA and three quarters of _TexB. Both are read at the same _Level.
    static const std::string text = CubeShaderText(
        "Hidden/CubeBlend",
        "    _TexA (\"A\", Cube) = \"\" {}\n    _TexB (\"B\", Cube) = \"\" {}\n    _Level (\"Level\", Float) = 0\n"
        "    _value (\"Value\", Float) = 0\n",
        "uniform highp samplerCube _TexA;\nuniform highp samplerCube _TexB;\nuniform float _Level;\n"
        "uniform float _value;\n",
        "vec4 color = mix(SAMPLE(_TexB, xlv_DIR, _Level), SAMPLE(_TexA, xlv_DIR, _Level), _value);");
    return text;
}

// Fills a Shader from the built-in table. The cast relies on the setter being registered for the
// class "Shader" alone, as RegisterShaderDescriptionSetters does.
bool SetBuiltin(Object& object, const std::string& value)
{
    // An unknown resource name ends here, before the object is touched, so a misspelt name is
    // reported instead of leaving an empty shader.
    const char* text = GetBuiltinShaderText(value.c_str());
    if (text == nullptr)
        return false;
    auto& shader = static_cast<Shader&>(object);
    shader.SetScriptDontDirty(text);
    // The object is named after the resource, such as "Internal-Clear.shader", while the text
    // declares "Hidden/Internal-Clear". Both names are in use: AddMapperShader reads the declared
    // one. The qualified call picks TextAsset's own SetName whatever Shader may override.
    shader.TextAsset::SetName(value.c_str());
    return true;
}

// Works as SetBuiltin does, but looks in the sample table and puts "Sample " before the given
// value to form the object's name.
bool SetSample(Object& object, const std::string& value)
{
    const char* text = GetSampleShaderText(value.c_str());
    if (text == nullptr)
        return false;
    static_cast<Shader&>(object).SetScriptDontDirty(text);
    static_cast<Shader&>(object).TextAsset::SetName(("Sample " + value).c_str());
    return true;
}

// Takes the value as the whole shader text without looking at it, so an empty or malformed text is
// accepted here. It leaves the object's name alone, unlike the two setters above.
bool SetText(Object& object, const std::string& value)
{
    static_cast<Shader&>(object).SetScriptDontDirty(value);
    return true;
}

// The target may be any object the description refers to, so its class is checked before the cast;
// casting something else to Shader would be undefined behaviour.
bool SetMaterialShader(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Shader))
        return false;
    static_cast<Ludra::Material&>(object).SetShader(&static_cast<Shader&>(target));
    return true;
}

// The main texture ("ref texture <id>"), kept in the saved properties
// whether or not the shader names it yet.
bool SetMaterialTexture(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Texture))
        return false;
    auto& material = static_cast<Ludra::Material&>(object);
    Texture* texture = &static_cast<Texture&>(target);
    const Vendra::FastPropertyName mainTexture("_MainTex");
    // Only the entry's m_Texture is assigned here. The direct write puts the texture in the saved
    // properties by itself, and SetTexture then goes through the material's own path, so neither
    // "shader" nor "texture" has to come first in the description.
    material.GetSavedProperties().m_TexEnvs[mainTexture].m_Texture = texture;
    material.SetTexture(mainTexture, texture);
    return true;
}

// "<property> <value...>": a property's name, then its value's numbers.
bool SplitMaterialProperty(const std::string& value, size_t count, std::string& name, std::vector<float>& numbers)
{
    // The first blank ends the name, so a property name cannot contain one. For "_Color 1 0.5 0 1"
    // and a count of 4 the name is "_Color" and the rest is parsed as numbers. A value with no
    // blank, or one that begins with a blank and so has an empty name, is refused.
    const size_t blank = value.find(' ');
    if (blank == 0 || blank == std::string::npos)
        return false;
    // The name is filled in before the numbers are checked, so callers may use the outputs only
    // when the result is true.
    name = value.substr(0, blank);
    if (!ParseDescriptionFloats(value.substr(blank + 1), count, numbers))
        return false;
    // Infinities and NaN are turned away here, before a caller can store them in a material.
    for (float number : numbers)
        if (!std::isfinite(number))
            return false;
    return true;
}

// Asks for a single number, so numbers[0] may be read once the split has succeeded. The value goes
// into the saved properties as well as through SetFloat, the same pairing SetMaterialTexture uses.
bool SetMaterialFloat(Object& object, const std::string& value)
{
    std::string name;
    std::vector<float> numbers;
    if (!SplitMaterialProperty(value, 1, name, numbers))
        return false;
    auto& material = static_cast<Ludra::Material&>(object);
    const Vendra::FastPropertyName property(name.c_str());
    material.GetSavedProperties().m_Floats[property] = numbers[0];
    material.SetFloat(property, numbers[0]);
    return true;
}

// The four numbers are red, green, blue and alpha in that order, as in "_Color 1 0.5 0 1". They
// are checked for being finite but not limited to the range 0 to 1.
bool SetMaterialColor(Object& object, const std::string& value)
{
    std::string name;
    std::vector<float> numbers;
    if (!SplitMaterialProperty(value, 4, name, numbers))
        return false;
    auto& material = static_cast<Ludra::Material&>(object);
    const Vendra::FastPropertyName property(name.c_str());
    const ColorRGBAf colour(numbers[0], numbers[1], numbers[2], numbers[3]);
    material.GetSavedProperties().m_Colors[property] = colour;
    material.SetColor(property, colour);
    return true;
}

// An empty name is refused, so a description cannot blank out a material's name.
bool SetMaterialName(Object& object, const std::string& value)
{
    if (value.empty())
        return false;
    object.SetName(value.c_str());
    return true;
}
}  // namespace

// Finds a shader's text by its resource name, or returns null, which SetBuiltin turns into a
// refusal. The comparisons are exact: "Internal-Clear.shader" is found, but "Internal-Clear" and
// "internal-clear.shader" match none of the names listed here. resourceName must not be null,
// since strcmp reads it.
const char* GetBuiltinShaderText(const char* resourceName)
{
    // The widget and deferred tables are asked first, so a name either of them knows takes
    // precedence over the same name in the list below.
    if (const char* widget = GetWidgetShaderText(resourceName); widget != nullptr)
        return widget;
    if (const char* deferred = GetDeferredBuiltinShaderText(resourceName); deferred != nullptr)
        return deferred;
    // A text is built only when its name is asked for. The c_str() pointer remains usable after
    // the return because it belongs to a static string that is not modified once built.
    if (std::strcmp(resourceName, "Internal-ErrorShader.shader") == 0)
        return ErrorShaderText().c_str();
    if (std::strcmp(resourceName, "Internal-Clear.shader") == 0)
        return ClearShaderText().c_str();
    if (std::strcmp(resourceName, "Sprites-Default.shader") == 0)
        return SpriteShaderText().c_str();
    if (std::strcmp(resourceName, "Internal-BlitCopy.shader") == 0)
        return BlitCopyShaderText().c_str();
    if (std::strcmp(resourceName, "UI-Default.shader") == 0)
        return CanvasDefaultShaderText().c_str();
    if (std::strcmp(resourceName, "UI-DefaultFont.shader") == 0)
        return CanvasDefaultFontShaderText().c_str();
    if (std::strcmp(resourceName, "Internal-GUITexture.shader") == 0)
        return GUITextureShaderText().c_str();
    if (std::strcmp(resourceName, "Internal-GUITextureClip.shader") == 0)
        return GUITextureClipShaderText().c_str();
    if (std::strcmp(resourceName, "Internal-GUITextureClipText.shader") == 0)
        return GUITextureClipTextShaderText().c_str();
    if (std::strcmp(resourceName, "Internal-CubeCopy.shader") == 0)
        return CubeCopyShaderText().c_str();
    if (std::strcmp(resourceName, "Internal-CubeBlur.shader") == 0)
        return CubeBlurShaderText().c_str();
    if (std::strcmp(resourceName, "Internal-CubeBlend.shader") == 0)
        return CubeBlendShaderText().c_str();
    return nullptr;
}

namespace
{
// Lists the shader with the script mapper under the name its text declares,
// so that scripts find it by that name.
bool AddMapperShader(Object& object, Object& target)
{
    // Besides being a shader, the target must already have its text: the name is read from it now
    // and not looked up again later by this function.
    if (!target.IsDerivedFrom(ClassID_Shader))
        return false;
    auto& shader = static_cast<Shader&>(target);
    const std::string& text = shader.GetScript();
    // The name is whatever lies between the text's first two quotation marks, so the declaration
    // has to hold the first of them. In a text starting Shader "Sprites/Default" the quotes are at
    // 7 and 23, and the 23 - 7 - 1 = 15 characters between them are the name.
    const size_t open = text.find('"');
    const size_t close = open == std::string::npos ? std::string::npos : text.find('"', open + 1);
    // One test covers both failures, because close is npos when there is no opening quote as well
    // as when the closing one is absent.
    if (close == std::string::npos)
        return false;
    static_cast<ScriptMapper&>(object).AddShader(&shader, text.substr(open + 1, close - open - 1));
    return true;
}
// Adds a shader to the list of those this one depends on. A shader cannot be listed as its own
// dependency.
bool AddShaderDependency(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Shader) || &target == &object)
        return false;
    Vendra::ShaderDependencies& dependencies = static_cast<Shader&>(object).GetDependencies();
    const PPtr<Shader> dependency(&static_cast<Shader&>(target));
    // Naming the same dependency twice counts as success but stores it once. New entries go to the
    // end, so the list keeps the order of the description.
    if (std::find(dependencies.begin(), dependencies.end(), dependency) == dependencies.end())
        dependencies.push_back(dependency);
    return true;
}
// The getter is a template argument, so each instance is an ordinary function with the plain
// setter signature that registration takes, and one body serves several settings blocks. The
// getter returns a reference, which makes the assignment reach the settings object itself; only
// m_Shader is changed.
template <BuiltinShaderSettings& (GraphicsSettings::*Settings)()>
bool SetLightingShader(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Shader))
        return false;
    (static_cast<GraphicsSettings&>(object).*Settings)().m_Shader = &static_cast<Shader&>(target);
    return true;
}
}  // namespace

// The class name in each call must be the class its setter casts to, since the setters cast the
// object without checking it. Field setters receive the rest of the line as text, while reference
// setters receive another object and check its class themselves.
void RegisterShaderDescriptionSetters()
{
    SetDescriptionReferenceSetter("ScriptMapper", "shader", &AddMapperShader);
    SetDescriptionFieldSetter("Shader", "builtin", &SetBuiltin);
    // The two lighting fields differ only in the getter given to the template. A further settings
    // block of the same type needs just another line of this kind.
    SetDescriptionReferenceSetter("GraphicsSettings", "deferredShader", &SetLightingShader<&GraphicsSettings::GetDeferred>);
    SetDescriptionReferenceSetter("GraphicsSettings", "legacyDeferredShader",
                                  &SetLightingShader<&GraphicsSettings::GetLegacyDeferred>);
    SetDescriptionFieldSetter("Shader", "text", &SetText);
    SetDescriptionFieldSetter("Shader", "sample", &SetSample);
    SetDescriptionReferenceSetter("Shader", "dependency", &AddShaderDependency);
    SetDescriptionFieldSetter("Material", "name", &SetMaterialName);
    SetDescriptionFieldSetter("Material", "float", &SetMaterialFloat);
    SetDescriptionFieldSetter("Material", "color", &SetMaterialColor);
    SetDescriptionReferenceSetter("Material", "shader", &SetMaterialShader);
    SetDescriptionReferenceSetter("Material", "texture", &SetMaterialTexture);
}
