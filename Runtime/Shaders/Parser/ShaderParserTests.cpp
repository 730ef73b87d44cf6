/*
 * Feeds short Vendra texts to the scanner and the grammar and checks the tokens, trees and
 * messages that come out, with two small tests for channel merging and the platform filter. Scan
 * gathers tokens through the probe's callback, while Parse builds a whole tree. Many grammar tests
 * wrap their commands with InPass and read them back with FirstPass. The pass it returns belongs
 * to the PreParseResult, so that result must stay alive while the pass is read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Shaders/Parser/ParseContext.h"
#include "Runtime/Shaders/Parser/ShaderParser.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Shaders/ShaderImpl/ShaderErrors.h"
#include "Runtime/Shaders/ShaderImpl/ShaderTags.h"
#include "VendraGrammar.hpp"

using namespace Vendra;

namespace
{
std::vector<ScannedToken> Scan(const std::string& text, ShaderErrors* errorsOut = nullptr)
{
    ShaderErrors errors;
    std::vector<ScannedToken> tokens;
    // The sink is a plain function pointer, so the lambda can't capture anything; the vector
    // travels through the user pointer instead. Each token is copied because the reference is
    // valid only during the call.
    ScanVendraTokens(text.data(), text.size(), errors,
                     [](const ScannedToken& t, void* user) { static_cast<std::vector<ScannedToken>*>(user)->push_back(t); },
                     &tokens);
    if (errorsOut)
        *errorsOut = errors;
    return tokens;
}

std::string FirstMessage(const ShaderErrors& errors)
{
    // With no messages this gives an empty string, so a comparison fails normally instead of
    // reading past the end of an empty list.
    return errors.GetErrors().empty() ? std::string() : errors.GetErrors().begin()->message;
}

// Matches the whole message, not a part of it. A negative line accepts the message on whichever
// line it was reported.
bool HasMessage(const ShaderErrors& errors, const std::string& message, int line = -1)
{
    for (const auto& e : errors.GetErrors())
        if (e.message == message && (line < 0 || e.line == line))
            return true;
    return false;
}

// The default renderer, 4, has no word in the subprogram filter, so tests that don't name a
// renderer keep all their subprograms.
PreParseResult Parse(const std::string& text, ShaderErrors& errors, int renderer = 4)
{
    return PreParseShader(text.data(), text.size(), renderer, errors);
}

// The state of the first pass of a shader whose one sub-shader holds `body`.
ParserPass* FirstPass(PreParseResult& r)
{
    // Null covers a failed parse, a shader without sub-shaders or passes, and, through the cast
    // below, a first pass of another kind such as a grab pass. Callers assert on the pointer
    // before they use it.
    if (!r.shader || r.shader->subShaders.empty() || r.shader->subShaders[0]->passes.empty())
        return nullptr;
    return dynamic_cast<ParserPass*>(r.shader->subShaders[0]->passes[0].get());
}

std::string InPass(const std::string& commands)
{
    return "Shader \"T\" { SubShader { Pass { " + commands + " } } }";
}
}  // namespace

TEST(VendraScanner, KeywordsIgnoreCaseAndLongerWordsAreIdentifiers)
{
    for (const char* word : {"subshader", "SubShader", "SUBSHADER"})
    {
        auto t = Scan(word);
        ASSERT_EQ(t.size(), 1u) << word;
        EXPECT_EQ(t[0].token, SUBSHADER) << word;
    }
    // The longest word wins: the keyword at the start must not be split off, leaving a lone X.
    auto t = Scan("SubShaderX");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].token, IDENTIFIER);
    EXPECT_EQ(t[0].text, "SubShaderX");
}

TEST(VendraScanner, NumbersHaveNoExponentOrPlus)
{
    // The six tokens are 1.5, e3, +, 1, -0.5 and 1. A minus sign belongs to the number, but a plus
    // is a token of its own, and digits may be absent on either side of the point.
    auto t = Scan("1.5e3 +1 -.5 1.");
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[0].token, NUMBER);
    EXPECT_FLOAT_EQ(t[0].fval, 1.5f);
    EXPECT_EQ(t[1].token, IDENTIFIER);
    EXPECT_EQ(t[1].text, "e3");
    EXPECT_EQ(t[2].token, '+');
    EXPECT_FLOAT_EQ(t[3].fval, 1.0f);
    EXPECT_FLOAT_EQ(t[4].fval, -0.5f);
    EXPECT_FLOAT_EQ(t[5].fval, 1.0f);
}

TEST(VendraScanner, StringsHaveNoEscape)
{
    // The scanned text is "a\"b" with a real backslash. The quote after the backslash closes the
    // string, which keeps the backslash; b is then an identifier, and the last quote has no
    // partner and comes out as a single character.
    auto t = Scan("\"a\\\"b\"");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].token, STRING);
    EXPECT_EQ(t[0].text, "a\\");
    EXPECT_EQ(t[1].token, IDENTIFIER);
    EXPECT_EQ(t[2].token, '"');
}

TEST(VendraScanner, BracketedReferences)
{
    struct Case { const char* text; bool reference; };
    // A reference is one token only if the whole bracket fits. A space after the opening bracket
    // or a minus inside it makes the scanner fall back to a bare '['.
    const Case cases[] = {{"[_Color]", true}, {"[_MainTex.a]", true}, {"[ _Color]", false}, {"[a-b]", false}};
    for (const Case& c : cases)
    {
        auto t = Scan(c.text);
        ASSERT_FALSE(t.empty());
        if (c.reference)
        {
            ASSERT_EQ(t.size(), 1u) << c.text;
            EXPECT_EQ(t[0].token, BRACKETED) << c.text;
        }
        else
            EXPECT_EQ(t[0].token, '[') << c.text;
    }
    EXPECT_EQ(Scan("[_MainTex.a]")[0].text, "_MainTex.a");
}

TEST(VendraScanner, ContextsChangeWhatWordsMean)
{
    // The mask reading lasts for one word: the first RGB is a MASK of 14, the second an ordinary
    // identifier.
    auto t = Scan("ColorMask RGB RGB");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1].token, MASK);
    EXPECT_EQ(t[1].ival, 14);
    EXPECT_EQ(t[2].token, IDENTIFIER);
    // Here 0 is a mask as well and not a NUMBER.
    t = Scan("ColorMask 0");
    EXPECT_EQ(t[1].token, MASK);
    EXPECT_EQ(t[1].ival, 0);

    // Inside the braces Pass and Color lose their keyword meaning. The closing brace ends that
    // context, so the last Pass is a keyword again.
    t = Scan("SetTexture [_T] { Pass Color } Pass");
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[3].token, IDENTIFIER);
    EXPECT_EQ(t[4].token, IDENTIFIER);
    EXPECT_EQ(t[5].token, '}');
    EXPECT_EQ(t[6].token, PASS);

    // "Previous Alpha" with exactly one space is a single token of value 4. With two spaces the
    // match fails, leaving Previous with value 0 and Alpha as an identifier.
    t = Scan("SetTexture Previous Alpha Previous  Alpha");
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[1].token, COMBSOURCE);
    EXPECT_EQ(t[1].ival, 4);
    EXPECT_EQ(t[2].ival, 0);
    EXPECT_EQ(t[3].token, IDENTIFIER);

    // Only the first word after Bind is read as a vertex component; the second Color is the
    // ordinary keyword.
    t = Scan("Bind Color Color");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1].token, VERTEXCOMPONENT);
    EXPECT_EQ(t[1].ival, 1);
    EXPECT_EQ(t[2].token, COLOR);
}

TEST(VendraScanner, LinesAndLineDirective)
{
    auto t = Scan("a\r\nb\n\rc\rd\ne");
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[4].line, 5);
    t = Scan("#LINE 40\nx");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].line, 40);
    t = Scan("#LINE 40\r\nx");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].line, 41);
    // 255 digits at most; the count saturates instead of overflowing.
    t = Scan("#line " + std::string(300, '9') + "\n\nx");
    // Of the 300 digits, the 45 past the limit come back as a NUMBER. The two line breaks after
    // them must leave the line at the largest int and not wrap it.
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].token, NUMBER);
    EXPECT_EQ(t[1].line, 2147483647);
}

TEST(VendraScanner, CommentsNestAndReportAnOpenEnd)
{
    auto t = Scan("/* a /* b */ c */ x // y\nz");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, "x");
    EXPECT_EQ(t[1].line, 2);
    ShaderErrors errors;
    // The depth goes to 2 and back to 1, and then the text ends. The token before the comment is
    // still delivered.
    t = Scan("a /* b /* c */", &errors);
    EXPECT_EQ(t.size(), 1u);
    EXPECT_EQ(FirstMessage(errors), "Parse error: Block comment not closed (EOF in comment)");

    // A closing mark followed by a star opens the next level at once.
    t = Scan("/* a /* b */* c */ d */ x");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text, "x");
    // No outer level is left here, so the closing mark ends the comment and the star after it is a
    // separate token.
    t = Scan("/* a */* x");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].token, '*');

    // Directives and comments that run into the end of the text end the scan.
    for (const char* text : {"Shader \"B\" { SubShader /* x */ #LINE 40", "a #LINE", "a #error x", "a /* b\r\n"})
    {
        ShaderErrors endErrors;
        // The tokens don't matter here; the call checks that the scan loop comes to an end. The
        // same text must then fail as a parse.
        Scan(text, &endErrors);
        ShaderErrors parseErrors;
        EXPECT_NE(PreParseShader(text, std::strlen(text), 4, parseErrors).status, 0) << text;
    }
}

TEST(VendraScanner, DirectivesAreWholeWords)
{
    struct
    {
        const char* text;
        const char* first;
        int lineOfX;
    } cases[] = {{"#LINE5 x", "#LINE5", 1}, {"#lineX\nx", "#lineX", 2}, {"#errors x\n", "#errors", 1},
                 {"#warning_off x\n", "#warning_off", 1}};
    // The longer word comes back whole, with its number sign, as an identifier. None of the
    // directive's effects may happen: x keeps its natural line, and no message is recorded.
    for (const auto& c : cases)
    {
        ShaderErrors errors;
        auto t = Scan(c.text, &errors);
        ASSERT_EQ(t.size(), 2u) << c.text;
        EXPECT_EQ(t[0].token, IDENTIFIER) << c.text;
        EXPECT_EQ(t[0].text, c.first);
        EXPECT_EQ(t[1].text, "x") << c.text;
        EXPECT_EQ(t[1].line, c.lineOfX) << c.text;
        EXPECT_EQ(errors.Size(), 0u) << c.text;
    }
}

TEST(VendraScanner, ErrorAndWarningDirectives)
{
    ShaderErrors errors;
    auto t = Scan("#error broken here\r\n#warning mild\nx", &errors);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].line, 3);
    EXPECT_TRUE(HasMessage(errors, "broken here", 1));
    EXPECT_TRUE(HasMessage(errors, "mild", 2));
    ShaderErrors unterminated;
    // The directive needs a line break to end it. Without one its own text is not the first
    // message; a parse error is.
    Scan("#warning no end", &unterminated);
    EXPECT_EQ(FirstMessage(unterminated), "Parse error: #warning not terminated");
}

TEST(VendraGrammar, SubShaderNeedsAPass)
{
    ShaderErrors errors;
    auto r = Parse("Shader \"A\" {\nSubShader {\n}\n}", errors);
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.shader);
    EXPECT_EQ(r.lastParsedName, "A");
    EXPECT_TRUE(HasMessage(errors, "Parse error: syntax error", 3));

    ShaderErrors none;
    // Leaving out sub-shaders altogether is accepted, unlike an empty one.
    auto ok = Parse("Shader \"B\" { Fallback \"X\", 2 }", none);
    ASSERT_TRUE(ok.shader);
    EXPECT_EQ(ok.shader->fallbackName, "X");
    EXPECT_TRUE(ok.shader->subShaders.empty());
}

TEST(VendraGrammar, RenderStateCommands)
{
    struct Case
    {
        const char* commands;
        float ParserShaderState::*unused;
    };
    ShaderErrors errors;
    // Two blend factors also fill the alpha pair, so 5 and 10 appear twice. On gives the value 4
    // for both ZTest and AlphaTest.
    auto r = Parse(InPass("Blend SrcAlpha OneMinusSrcAlpha ZTest On AlphaTest On 0.5 Cull Off"), errors);
    ParserPass* pass = FirstPass(r);
    ASSERT_TRUE(pass);
    const ParserShaderState& s = pass->state;
    EXPECT_EQ(s.srcBlend.val, 5);
    EXPECT_EQ(s.destBlend.val, 10);
    EXPECT_EQ(s.srcBlendAlpha.val, 5);
    EXPECT_EQ(s.destBlendAlpha.val, 10);
    EXPECT_EQ(s.zTest.val, 4);
    EXPECT_EQ(s.alphaTest.val, 4);
    EXPECT_FLOAT_EQ(s.alphaRef.val, 0.5f);
    EXPECT_EQ(s.culling.val, 0);

    // Blend Off must undo the earlier Blend completely, setting both pairs to 1 and 0. A bracketed
    // value is stored as the index of the property name in id, not as a number in val.
    auto off = Parse(InPass("Blend SrcAlpha One Blend Off ZWrite [_ZW] ColorMask RGB"), errors);
    ParserPass* p2 = FirstPass(off);
    ASSERT_TRUE(p2);
    EXPECT_EQ(p2->state.srcBlend.val, 1);
    EXPECT_EQ(p2->state.destBlend.val, 0);
    EXPECT_EQ(p2->state.srcBlendAlpha.val, 1);
    EXPECT_EQ(p2->state.destBlendAlpha.val, 0);
    EXPECT_EQ(p2->state.zWrite.id, FastPropertyName("_ZW").index);
    EXPECT_EQ(p2->state.colMask.val, 14);
    // Both parses above wrote to the same list, so this covers the two of them.
    EXPECT_FALSE(errors.HasErrors());
}

TEST(VendraGrammar, SecondProgramOfAKindWins)
{
    ShaderErrors errors;
    // The second block replaces the first instead of adding to it, leaving one subprogram with the
    // text "two". The duplicate is reported, yet the parse still yields a shader.
    auto r = Parse(InPass("Program \"vp\" { SubProgram { \"one\" } } Program \"vp\" { SubProgram { \"two\" } }"), errors);
    ParserPass* pass = FirstPass(r);
    ASSERT_TRUE(pass);
    ASSERT_TRUE(pass->programs[1]);
    ASSERT_EQ(pass->programs[1]->subPrograms.size(), 1u);
    EXPECT_EQ(pass->programs[1]->subPrograms[0]->programText, "two");
    EXPECT_TRUE(HasMessage(errors, "Shader program of type 'vp' already exists"));
}

TEST(VendraGrammar, CombinerWords)
{
    ShaderErrors errors;
    // The part before the comma ends up in combColor and the part after it in combAlpha, each
    // compared as one whole word. The texture is held as the index of its property name.
    auto r = Parse(InPass("SetTexture [_MainTex] { Combine texture * primary Double, texture }"), errors);
    ParserPass* pass = FirstPass(r);
    ASSERT_TRUE(pass);
    ASSERT_EQ(pass->textureSetup.size(), 1u);
    EXPECT_EQ(pass->textureSetup[0].combColor, 0x02010103u);
    EXPECT_EQ(pass->textureSetup[0].combAlpha, 0x01050004u);
    EXPECT_EQ(pass->textureSetup[0].texturePropertyID, FastPropertyName("_MainTex").index);
}

TEST(VendraGrammar, DeepNestingExhaustsTheStack)
{
    std::string text = "Shader \"Deep\" { ";
    // None of the blocks is closed. The parser stack must run out before the end of the text is
    // reached, or the status would be 1 for a syntax error.
    for (int i = 0; i < 5000; ++i)
        text += "Category { ";
    ShaderErrors errors;
    auto r = Parse(text, errors);
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(r.shader);
    EXPECT_TRUE(HasMessage(errors, "Parse error: memory exhausted"));
}

TEST(VendraGrammar, PropertiesAndTheTextureContext)
{
    ShaderErrors errors;
    auto r = Parse("Shader \"P\" { Properties {\n"
                   " [HideInInspector] [hideininspector] [MyDrawer] _A (\"a\", Float) = (1, 2, 3)\n"
                   " _R (\"r\", Range(0, 2)) = 1\n"
                   " _T (\"t\", 2D) = \"white\" {}\n"
                   " _C (\"c\", Color) = (1, 1, 1, 1)\n"
                   "} }",
                   errors);
    ASSERT_TRUE(r.shader) << FirstMessage(errors);
    const auto& props = r.shader->properties;
    ASSERT_EQ(props.size(), 4u);
    // The default decides the type: _A is declared Float, but its value in parentheses turns it
    // into a vector. The missing fourth component is filled with 1.
    EXPECT_EQ(props[0].type, ParserProperty::kVector);
    // Both spellings of HideInInspector set the one flag and stay out of the attribute list, which
    // keeps only MyDrawer.
    EXPECT_EQ(props[0].flags, uint32_t(ParserProperty::kHideInInspector));
    ASSERT_EQ(props[0].attributes.size(), 1u);
    EXPECT_EQ(props[0].attributes[0], "MyDrawer");
    EXPECT_FLOAT_EQ(props[0].defValue[3], 1.0f);
    EXPECT_EQ(props[1].type, ParserProperty::kRange);
    // A range keeps its default in slot 0 and its upper limit in slot 2.
    EXPECT_FLOAT_EQ(props[1].defValue[0], 1.0f);
    EXPECT_FLOAT_EQ(props[1].defValue[2], 2.0f);
    EXPECT_EQ(props[2].texDim, 2);
    EXPECT_EQ(props[2].defTexture, "white");

    // Without its brace block the texture default leaves the scanner in the
    // texture-stage context, where Color is no keyword.
    ShaderErrors bad;
    auto b = Parse("Shader \"P\" { Properties { _T (\"t\", 2D) = \"white\" _C (\"c\", Color) = (1,1,1,1) } }", bad);
    EXPECT_EQ(b.status, 1);
}

TEST(VendraGrammar, CategoryTagsWinAndSubProgramsFilter)
{
    ShaderErrors errors;
    auto r = Parse("Shader \"C\" { Category { Tags { \"Queue\" = \"Geometry\" } SubShader { Tags { \"Queue\" = \"X\" \"RenderType\" = \"O\" } "
                   "Pass { Program \"fp\" { SubProgram \"gles3\" { Vector 0 [_A] \"t3\" } SubProgram \"gles \" { \"t2\" } } } } } }",
                   errors, 8);
    ASSERT_TRUE(r.shader) << FirstMessage(errors);
    ASSERT_EQ(r.shader->subShaders.size(), 1u);
    const ParserSubShader& sub = *r.shader->subShaders[0];
    // Both levels set Queue, and the category's Geometry beats the sub-shader's X. RenderType is
    // set only by the sub-shader and is kept beside it.
    EXPECT_EQ(sub.tags.at(GetShaderTagID("Queue")), GetShaderTagID("Geometry"));
    EXPECT_EQ(sub.tags.count(GetShaderTagID("RenderType")), 1u);
    ParserPass* pass = FirstPass(r);
    ASSERT_TRUE(pass && pass->programs[2]);
    // Renderer 8 drops "gles3" and keeps "gles ". The Vector line of the dropped one must not leak
    // into the next subprogram, hence the check for empty parameters.
    ASSERT_EQ(pass->programs[2]->subPrograms.size(), 1u);
    EXPECT_EQ(pass->programs[2]->subPrograms[0]->programText, "t2");
    EXPECT_TRUE(pass->programs[2]->subPrograms[0]->vectorParams.empty());
}

TEST(VendraGrammar, BindChannelsAreChecked)
{
    ShaderErrors errors;
    // Names are matched without regard to case: COLOR and color both give 2. The first binding is
    // refused and leaves its channel at -1, while the second puts 2 into channel 15. A refused
    // binding doesn't fail the parse.
    auto r = Parse(InPass("BindChannels { Bind \"COLOR\", Normal Bind \"color\", Attr3 }"), errors);
    ParserPass* pass = FirstPass(r);
    ASSERT_TRUE(pass);
    EXPECT_TRUE(HasMessage(errors, "Invalid channel binding (2 to 2)"));
    EXPECT_EQ(pass->state.channels.channels[2], -1);
    EXPECT_EQ(pass->state.channels.channels[15], 2);
}

TEST(VendraGrammar, HugeIndicesSaturate)
{
    ShaderErrors errors;
    auto r = Parse(InPass("LOD 99999999999999999999 Program \"vp\" { SubProgram { Vector -99999999999999999999 [_A] 99999999999999999999 } }"),
                   errors);
    ParserPass* pass = FirstPass(r);
    ASSERT_TRUE(pass && pass->programs[1]);
    // Twenty digits don't fit an int, so the value stops at the largest one; the negative index
    // below stops at the smallest in the same way.
    EXPECT_EQ(pass->state.lod, 2147483647);
    const auto& v = pass->programs[1]->subPrograms[0]->vectorParams;
    ASSERT_EQ(v.size(), 1u);
    // The smallest int is written as a subtraction because 2147483648 doesn't fit an int, so
    // negating it would give a wider type.
    EXPECT_EQ(v[0].index, -2147483647 - 1);
    EXPECT_EQ(v[0].dim, 2147483647);
}

TEST(VendraGrammar, PassKindsAndProgramPlacement)
{
    ShaderErrors errors;
    // A Program in the sub-shader's commands is cleared when the pass opens.
    auto r = Parse("Shader \"K\" { SubShader { Program \"vp\" { SubProgram { \"x\" } } Pass { } "
                   "GrabPass { Name \"grab\" \"_Tex\" } UsePass \"Other/BASE\" } Fallback Off }",
                   errors);
    ASSERT_TRUE(r.shader) << FirstMessage(errors);
    EXPECT_TRUE(r.shader->fallbackOff);
    const auto& passes = r.shader->subShaders[0]->passes;
    ASSERT_EQ(passes.size(), 3u);
    ParserPass* pass = FirstPass(r);
    ASSERT_TRUE(pass);
    EXPECT_FALSE(pass->programs[1]);
    auto* grab = dynamic_cast<ParserGrabPass*>(passes[1].get());
    ASSERT_TRUE(grab);
    // The name of a grab pass is stored in upper case, while the use pass below keeps "Other/BASE"
    // as written.
    EXPECT_EQ(grab->name, "GRAB");
    EXPECT_EQ(grab->textureName, "_Tex");
    auto* use = dynamic_cast<ParserUsePass*>(passes[2].get());
    ASSERT_TRUE(use);
    EXPECT_EQ(use->name, "Other/BASE");

    // After a SetTexture item the scanner stays in the texture-stage
    // context, where a vertex component word is unknown.
    ShaderErrors bad;
    auto b = Parse(InPass("Program \"vp\" { SubProgram { SetTexture 0 [_T] 2D Bind \"vertex\" Vertex } }"), bad);
    EXPECT_EQ(b.status, 1);
    ShaderErrors kind;
    // An unknown program kind is reported, but the pass around it is still built.
    auto k = Parse(InPass("Program \"xp\" { }"), kind);
    ASSERT_TRUE(FirstPass(k));
    EXPECT_TRUE(HasMessage(kind, "Shader program had errors"));
}

TEST(VendraGrammar, ByteOrderMarkIsSkipped)
{
    ShaderErrors errors;
    // The S ends the last hex escape because it is no hex digit. A text starting with a letter
    // from A to F would be drawn into the escape and would need a split literal.
    auto r = Parse("\xEF\xBB\xBFShader \"M\" { }", errors);
    ASSERT_TRUE(r.shader);
    EXPECT_EQ(r.shader->name, "M");
}

TEST(ParserBindChannels, MergeReplacesTheComponent)
{
    ParserBindChannels a, b;
    a.Bind(3, 4, true, nullptr);
    b.Bind(4, 4, true, nullptr);
    // Both sides bind component 4, and the merged-in source 4 replaces source 3. The map still
    // holds the bits of both sources, 8 and 16, so it equals 24.
    a.MergeWith(b);
    EXPECT_EQ(a.channels[4], 4);
    EXPECT_EQ(a.channelMap, (1u << 3) | (1u << 4));
}

TEST(SubProgramFilter, PlatformWords)
{
    // True means the subprogram is ignored. Renderer 16 has no word, and an empty name matches
    // everywhere, so both are kept.
    EXPECT_TRUE(ComputeIgnoreCurrentSubProgram(8, "gles3"));
    EXPECT_FALSE(ComputeIgnoreCurrentSubProgram(8, "gles "));
    EXPECT_FALSE(ComputeIgnoreCurrentSubProgram(16, "gles3"));
    EXPECT_FALSE(ComputeIgnoreCurrentSubProgram(8, ""));
}
