/*
 * Runs small shader texts through ParseShader and checks the runtime shader, the error list, the
 * log and the calls made to a recording device. The fixture replaces the shader lookup with a map,
 * so UsePass, Fallback and Dependency find only what a test has put there. Its Convert helper also
 * runs PostLoad, which many of the checks depend on, such as those on queues and active
 * sub-shaders. Capabilities, device, log handler and LOD limit are global, so the fixture sets
 * them up and puts them back around each test.
 */
#include "Runtime/Shaders/Parser/ShaderConversion.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderErrors.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/ShaderProgram.h"
#include "Tests/Runtime/Core/LogCapture.h"

using namespace Vendra;

namespace
{
// Shaders that other texts may refer to by name. The map owns them: tests hand them over with
// release() and TearDown deletes them. A null entry stands for a shader that is known but not
// built.
std::map<std::string, IntShader*>& Known()
{
    static std::map<std::string, IntShader*> known;
    return known;
}

// Tells two failures apart: an unknown name gives a default FoundShader, while a null entry gives
// "found" without a shader.
FoundShader FakeLookup(const std::string& name, ShaderDependencies&, bool)
{
    auto it = Known().find(name);
    if (it == Known().end())
        return FoundShader();
    return FoundShader{true, it->second};
}

class ConversionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the first change, since this method and several tests alter the global
        // capabilities.
        m_Caps = gGraphicsCaps;
        gGraphicsCaps.hasRenderToTexture = true;
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
        SetIntShaderLookup(&FakeLookup);
        device = InstallRecordingGfxDevice();
    }
    void TearDown() override
    {
        // The shaders are freed while the recording device is still installed, so what they
        // release can still reach it. Deleting a null entry does nothing.
        for (auto& [name, shader] : Known())
            delete shader;
        Known().clear();
        SetIntShaderLookup(nullptr);
        DestroyRealGfxDevice();
        SetLogEntryHandler(nullptr);
        gGraphicsCaps = m_Caps;
        // The largest int, which means no limit. The level of detail test lowers it, and later
        // tests would otherwise lose sub-shaders.
        g_GlobalMaximumShaderLOD = 2147483647;
    }
    // Converts and runs the asset's post-load step.
    std::unique_ptr<IntShader> Convert(const std::string& text, int renderer = 4)
    {
        // Each conversion starts with an empty list, so HasError and Size speak only of the latest
        // text.
        errors.Clear();
        std::unique_ptr<ParserShader> tree;
        ShaderDependencies deps;
        IntShader* shader = ParseShader(text.data(), text.size(), deps, false, tree, errors, renderer, nullptr);
        // A failed parse gives null, which the returned pointer carries on for tests to compare
        // with nullptr.
        if (shader != nullptr)
            shader->PostLoad();
        return std::unique_ptr<IntShader>(shader);
    }
    // Compares the whole message, so a change of wording in the parser or converter fails these
    // tests.
    bool HasError(const std::string& message) const
    {
        for (const auto& e : errors.GetErrors())
            if (e.message == message)
                return true;
        return false;
    }
    RecordingGfxDevice* device = nullptr;
    ShaderErrors errors;
    GraphicsCaps m_Caps;
};

// Wraps a pass body into a complete shader named "T". The second argument goes in front of the
// pass, where tags of the sub-shader belong.
std::string OnePass(const std::string& passBody, const std::string& subShaderCommands = std::string())
{
    return "Shader \"T\" { SubShader { " + subShaderCommands + " Pass { " + passBody + " } } }";
}
}  // namespace

// Covers both ways to get null from ParseShader: an error during parsing, and a text that parses
// well but has nothing the device can run.
TEST_F(ConversionTest, BadBindingOrNoSubShaderGivesNoShader)
{
    EXPECT_EQ(Convert(OnePass("BindChannels { Bind \"COLOR\", Normal }")), nullptr);
    // The message gives channel and component as numbers; COLOR and Normal both happen to be 2 in
    // their own lists.
    EXPECT_TRUE(HasError("Invalid channel binding (2 to 2)"));

    // Nothing can run: a warning, unless the text said Fallback Off.
    gGraphicsCaps.hasFixedFunction = false;
    // The pass has no programs, so it depends on the fixed function support that was just switched
    // off.
    EXPECT_EQ(Convert(OnePass("Lighting On")), nullptr);
    EXPECT_TRUE(HasError("No subshaders can run on this graphics card"));
    EXPECT_EQ(Convert("Shader \"T\" { SubShader { Pass { Lighting On } } Fallback Off }"), nullptr);
    // Convert cleared the list before this parse, so zero shows that Fallback Off added no
    // message.
    EXPECT_EQ(errors.Size(), 0u);
}

TEST_F(ConversionTest, ByteOrderMarkChangesNothing)
{
    const std::string text = OnePass("ZWrite Off", "Tags { \"Queue\" = \"Overlay\" }");
    auto plain = Convert(text);
    // EF BB BF is the UTF-8 byte order mark. The marked text must give the same queue, depth write
    // and name as the plain one.
    auto marked = Convert("\xEF\xBB\xBF" + text);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->GetRenderQueue(), 4000);
    EXPECT_EQ(marked->GetSubShader(0).GetPass(0)->GetState().depth[0].value,
              plain->GetSubShader(0).GetPass(0)->GetState().depth[0].value);
    EXPECT_EQ(marked->name, "T");
}

// Each text has a sub-shader with a UsePass and a plain one that survives, so a count of 2 means
// the pass was found and 1 means its sub-shader was dropped.
TEST_F(ConversionTest, UsePassSharesUpperCasePassesAndDropsItsSubShaderOtherwise)
{
    Known()["X"] = Convert("Shader \"X\" { SubShader { Pass { Name \"Base\" } Pass { Name \"Other\" } } }").release();
    Pass* base = Known()["X"]->GetSubShader(0).GetPass(0);
    const std::string keep = "SubShader { Pass { } } ";
    // The pass was written as "Base" but is found only as "BASE": names are kept in upper case and
    // the UsePass text isn't converted. Unknown shaders drop the sub-shader quietly; only a
    // missing shader part gives the separation error.
    struct
    {
        const char* use;
        int subShaders;
        bool separateError;
    } cases[] = {{"X/BASE", 2, false}, {"X/Base", 1, false}, {"Y/BASE", 1, false}, {"XBASE", 1, true},
                 {"/BASE", 1, true}};
    for (const auto& c : cases)
    {
        auto shader = Convert("Shader \"U\" { SubShader { UsePass \"" + std::string(c.use) + "\" } " + keep + "}");
        ASSERT_NE(shader, nullptr) << c.use;
        EXPECT_EQ(shader->GetSubShaderCount(), c.subShaders) << c.use;
        EXPECT_EQ(HasError("UsePass: unable to separate shader/passname part in '" + std::string(c.use) + "'"),
                  c.separateError)
            << c.use;
        if (c.subShaders == 2)
        {
            // The same object, not a copy, which the count of 2 confirms while both shaders exist.
            EXPECT_EQ(shader->GetSubShader(0).GetPass(0), base);
            EXPECT_EQ(base->GetRefCount(), 2);
        }
    }
    // The shader of the successful case was destroyed at the end of its round and gave its
    // reference back.
    EXPECT_EQ(base->GetRefCount(), 1);

    // A shader part above 255 bytes names nothing.
    Known()[std::string(256, 'L')] = Convert("Shader \"L\" { SubShader { Pass { Name \"P\" } } }").release();
    // Both the shader and its pass "P" are there to be found, so only the length of the name can
    // cause the drop.
    auto shader = Convert("Shader \"U\" { SubShader { UsePass \"" + std::string(256, 'L') + "/P\" } " + keep + "}");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetSubShaderCount(), 1);
}

// Checks that the offset is cleared only for a shadow caster whose factor and units are both the
// constant 1. The second case has a named unit, so the factor stays 1 and the unit reads 0 with a
// valid name. The third has no caster tag and stays as written.
TEST_F(ConversionTest, ShadowCasterOffsetOneOneBecomesZero)
{
    struct
    {
        const char* commands;
        float factor, units;
        bool unitsNamed;
    } cases[] = {{"Tags { \"LightMode\" = \"ShadowCaster\" } Offset 1, 1", 0, 0, false},
                 {"Tags { \"LightMode\" = \"ShadowCaster\" } Offset 1, [_U]", 1, 0, true},
                 {"Offset 1, 1", 1, 1, false}};
    for (const auto& c : cases)
    {
        auto shader = Convert(OnePass(c.commands));
        ASSERT_NE(shader, nullptr) << c.commands;
        const ShaderState& state = shader->GetSubShader(0).GetPass(0)->GetState();
        // Slot 2 holds the factor and slot 1 the units, the reverse of their order in the text.
        EXPECT_EQ(state.raster[2].value, c.factor) << c.commands;
        EXPECT_EQ(state.raster[1].value, c.units) << c.commands;
        EXPECT_EQ(state.raster[1].name.IsValid(), c.unitsNamed) << c.commands;
    }
}

// Converts one text for two devices and expects one vertex variant to be left for each.
TEST_F(ConversionTest, SubProgramsForTheRunningDevice)
{
    const std::string text = OnePass("Program \"vp\" { SubProgram \"gles \" { \"!!GLES vs2\" } "
                                     "SubProgram \"gles3\" { \"!!GLES3 vs3\" } } "
                                     "Program \"fp\" { SubProgram \"gles \" { \"!!GLES fs2\" } "
                                     "SubProgram \"gles3\" { \"!!GLES3 fs3\" } }");
    for (GfxDeviceRenderer renderer : {kGfxRendererOpenGLES20, kGfxRendererOpenGLES3x})
    {
        // Replaces the fixture's device. The shader of the round before has already been
        // destroyed, so it doesn't outlive its device.
        DestroyRealGfxDevice();
        device = InstallRecordingGfxDevice(renderer);
        // The renderer given to the parser has to match the installed device, since the parser and
        // the converter each filter the variants.
        auto shader = Convert(text, renderer);
        ASSERT_NE(shader, nullptr);
        Program* vp = shader->GetSubShader(0).GetPass(0)->GetState().GetProgram(kShaderVertex);
        ASSERT_NE(vp, nullptr);
        ASSERT_EQ(vp->GetSubProgramCount(), 1);
        SubProgram* sub = vp->GetSubProgram(0);
        // The first variant is compiled at once: its text is dropped then.
        EXPECT_NE(sub->GetGpuProgram(), nullptr);
        EXPECT_TRUE(sub->GetSource().empty());
    }
    // On ES2 the "gles3" sub-programs never reach the tree; on ES3 the "!!GLES"
    // texts are not usable: each device keeps one of each kind.
    bool sawES2 = false;
    // `device` is the ES3 one from the last round. rfind with position 0 tests for a prefix, and
    // the space after "!!GLES" keeps "!!GLES3" from matching.
    for (const RecordedCall& call : device->GetCalls())
        sawES2 = sawES2 || (call.name == "CreateGpuProgram" && call.detail.rfind("!!GLES ", 0) == 0);
    EXPECT_FALSE(sawES2);
}

// The clamp comes before the rounding. 20 gives (20 + 15) & ~15 = 32, -5 is raised to 0 and stays
// 0, and 2147483647 is cut to 65536 first, so adding 15 can't overflow.
TEST_F(ConversionTest, AConstantBufferSizeIsBoundedAndRoundedToVectors)
{
    // A stored size past what any device takes, or below nothing, is held to
    // the bounds; any other is rounded up to whole vectors.
    const struct
    {
        const char* stored;
        int32_t size;
    } cases[] = {{"99999999999", 65536}, {"2147483647", 65536}, {"-5", 0}, {"20", 32}};
    // An empty program text makes no device program, so the sub-program keeps
    // the parameters the conversion gave it.
    for (const auto& c : cases)
    {
        auto shader = Convert(OnePass(std::string("Program \"vp\" { SubProgram { \"\" ConstBuffer \"$Globals\" ") + c.stored +
                                      " Vector 0 [_X] 4 } }"));
        ASSERT_NE(shader, nullptr) << c.stored;
        Program* vp = shader->GetSubShader(0).GetPass(0)->GetState().GetProgram(kShaderVertex);
        ASSERT_NE(vp, nullptr) << c.stored;
        const auto& buffers = vp->GetSubProgram(0)->GetParams().GetConstantBuffers();
        // Checked with ASSERT because the next line reads element 0.
        ASSERT_EQ(buffers.size(), 1u) << c.stored;
        EXPECT_EQ(buffers[0].size, c.size) << c.stored;
    }
}

// A queue is a known name with an optional signed offset: Transparent+1 is 3000 + 1 and
// Geometry-100 is 2000 - 100. Letter case doesn't matter. An unknown name, or a known one with
// letters after it, falls back to 2000 and is logged.
TEST_F(ConversionTest, QueuesFromTags)
{
    struct
    {
        const char* queue;
        int value;
        bool undefined;
    } cases[] = {{"Transparent+1", 3001, false}, {"Overlay", 4000, false}, {"Geometry-100", 1900, false},
                 {"transparent", 3000, false}, {"Foo", 2000, true}, {"Geometryx", 2000, true}};
    for (const auto& c : cases)
    {
        // Cleared each round, or a message from an earlier case could satisfy the check.
        testlog::Clear();
        auto shader = Convert(OnePass("", "Tags { \"Queue\" = \"" + std::string(c.queue) + "\" }"));
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(shader->GetRenderQueue(), c.value) << c.queue;
        EXPECT_EQ(testlog::Contains("Undefined Queue: '" + std::string(c.queue) + "'"), c.undefined) << c.queue;
    }
}

TEST_F(ConversionTest, LevelOfDetailPicksTheActiveSubShader)
{
    // Must be set before Convert, because PostLoad inside it picks the active sub-shader. 300 is
    // above the limit of 200, so the sub-shader with LOD 100 at index 1 is taken.
    g_GlobalMaximumShaderLOD = 200;
    auto shader = Convert("Shader \"T\" { SubShader { LOD 300 Pass { } } SubShader { LOD 100 Pass { } } }");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetActiveSubShaderIndex(), 1);
    // The shader's own limit takes the place of the global one: 300 now fits under 400 and index 0
    // wins. PostLoad has to run again for the choice to change.
    shader->maximumLOD = 400;
    shader->PostLoad();
    EXPECT_EQ(shader->GetActiveSubShaderIndex(), 0);
}

// Path 0 is served by vertex-lit passes and path 2 by forward ones; -1 means that no sub-shader is
// given for the path.
TEST_F(ConversionTest, RenderingPathsTakeTheEarliestSubShader)
{
    const std::string forward = "SubShader { Pass { Tags { \"LightMode\" = \"ForwardBase\" } } } ";
    const std::string vertex = "SubShader { Pass { Tags { \"LightMode\" = \"Vertex\" } } } ";
    auto a = Convert("Shader \"T\" { " + forward + vertex + "}");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetPathSubShader(0), 1);
    EXPECT_EQ(a->GetPathSubShader(2), 0);
    // The same two sub-shaders in the other order: the vertex-lit one now comes first, and path 2
    // reports -1 although a forward sub-shader follows.
    auto b = Convert("Shader \"T\" { " + vertex + forward + "}");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetPathSubShader(0), 0);
    EXPECT_EQ(b->GetPathSubShader(2), -1);
    // Forward without any vertex-lit pass keeps its path.
    auto c = Convert("Shader \"T\" { " + forward + "}");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetPathSubShader(0), -1);
    EXPECT_EQ(c->GetPathSubShader(2), 0);
    // An ALWAYS pass alone serves paths 0 and 2.
    auto d = Convert(OnePass(""));
    ASSERT_NE(d, nullptr);
    // One bit per path: 1 << 0 for path 0 plus 1 << 2 for path 2 makes 5.
    EXPECT_EQ(d->GetSubShader(0).GetRenderPathMask(), 5u);
}

// Light mode names ignore case. The unknown "Forward" is reported and its pass counts as an always
// lit one, yet the shader is still returned.
TEST_F(ConversionTest, LightModesFromTags)
{
    struct
    {
        const char* tag;
        int mode;
        bool invalid;
    } cases[] = {{"ForwardBase", kLightModeForwardBase, false},
                 {"forwardbase", kLightModeForwardBase, false},
                 {"Forward", kLightModeAlways, true},
                 {"SHADOWCOLLECTOR", kLightModeShadowCollector, false}};
    for (const auto& c : cases)
    {
        testlog::Clear();
        auto shader = Convert(OnePass("Tags { \"LightMode\" = \"" + std::string(c.tag) + "\" }"));
        ASSERT_NE(shader, nullptr) << c.tag;
        EXPECT_EQ(shader->GetSubShader(0).GetPass(0)->GetLightMode(), c.mode) << c.tag;
        // An unknown light mode is the shader's error, so the file holding it counts as failed.
        EXPECT_EQ(HasError("Invalid lightMode: " + std::string(c.tag)), c.invalid) << c.tag;
        EXPECT_EQ(errors.HasErrors(), c.invalid) << c.tag;
    }
    // Without a LightMode tag, fixed function lighting alone makes the pass a vertex-lit one.
    auto lit = Convert(OnePass("Lighting On"));
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->GetSubShader(0).GetPass(0)->GetLightMode(), kLightModeVertex);
}

TEST_F(ConversionTest, TooManyTextureStagesMakeThePassUnsupported)
{
    std::string stages;
    // One stage more than the maximum of 4 in the message below. The shader has only this pass, so
    // losing it leaves no sub-shader and the result is null.
    for (int i = 0; i < 5; ++i)
        stages += "SetTexture [_T" + std::to_string(i) + "] { Combine texture } ";
    auto shader = Convert(OnePass(stages) + " ");
    EXPECT_EQ(shader, nullptr);
    EXPECT_TRUE(testlog::Contains("Unsupported: 'T' - Too many SetTexture combiners used (maximum is 4)"));

    // Four stages get device combiners once.
    stages.clear();
    for (int i = 0; i < 4; ++i)
        stages += "SetTexture [_T" + std::to_string(i) + "] { Combine texture } ";
    shader = Convert(OnePass(stages));
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetSubShader(0).GetPass(0)->GetTextureStages().size(), 4u);
    int created = 0;
    // The device has recorded both conversions, so a total of 1 also shows that the rejected five
    // stages created no combiners.
    for (const RecordedCall& call : device->GetCalls())
        created += call.name == "CreateTextureCombiners" ? 1 : 0;
    EXPECT_EQ(created, 1);
}

TEST_F(ConversionTest, UnsupportedPassesLeaveTheirSubShader)
{
    // With fixed function, an unsupported untagged pass takes its sub-shader.
    gGraphicsCaps.hasFixedFunction = false;
    // The first pass has no programs and fails without fixed function. The other two have both a
    // vertex and a fragment program, so ForwardAdd is removed only because its ForwardBase is
    // gone.
    auto shader = Convert("Shader \"T\" { SubShader { Pass { Tags { \"LightMode\" = \"ForwardBase\" } } "
                          "Pass { Tags { \"LightMode\" = \"ForwardAdd\" } Program \"vp\" { SubProgram { \"x\" } } "
                          "Program \"fp\" { SubProgram { \"y\" } } } Pass { Program \"vp\" { SubProgram { \"x\" } } "
                          "Program \"fp\" { SubProgram { \"y\" } } } } }");
    ASSERT_NE(shader, nullptr);
    // The failed FORWARDBASE took its FORWARDADD along; the ALWAYS pass stays.
    ASSERT_EQ(shader->GetSubShader(0).GetPassCount(), 1);
    EXPECT_EQ(shader->GetSubShader(0).GetPass(0)->GetLightMode(), kLightModeAlways);

    // Two sub-shaders with unsupported casters: the last keeps its caster
    // (not usable), the first is removed.
    const std::string caster = "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } ";
    // Has both programs, so this pass works without fixed function, while the caster above has
    // none and can't run.
    const std::string always = "Pass { Program \"vp\" { SubProgram { \"x\" } } Program \"fp\" { SubProgram { \"y\" } } } ";
    auto two = Convert("Shader \"T\" { SubShader { " + always + caster + "} SubShader { " + always + caster + "} }");
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(two->GetSubShaderCount(), 1);
    EXPECT_EQ(two->GetSubShader(0).GetPassCount(), 2);
    // Both passes are still in the list, but only the one with programs counts as usable.
    EXPECT_EQ(two->GetSubShader(0).GetUsablePassCount(), 1);
}

// Covers a fallback that is found, one that is missing, one still being parsed and one naming the
// shader itself. In all four cases the shader is made; what can't be resolved is only reported.
TEST_F(ConversionTest, FallbackAppendsCopiesSharingPasses)
{
    Known()["F"] = Convert("Shader \"F\" { SubShader { Pass { Name \"FB\" } } }").release();
    auto shader = Convert("Shader \"T\" { SubShader { Pass { } } Fallback \"F\" }");
    ASSERT_NE(shader, nullptr);
    // The shader's own sub-shader stays at index 0 and the one from the fallback follows it.
    ASSERT_EQ(shader->GetSubShaderCount(), 2);
    EXPECT_EQ(shader->GetSubShader(1).GetPass(0), Known()["F"]->GetSubShader(0).GetPass(0));

    // Both names are absent from the map, and each gives its own message.
    auto missing = Convert("Shader \"T\" { SubShader { Pass { } } Fallback \"Nope\" Dependency \"D\" = \"Gone\" }");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(testlog::Contains("Shader 'T': fallback shader 'Nope' not found"));
    EXPECT_TRUE(testlog::Contains("Shader 'T': dependency 'D' shader 'Gone' not found"));

    // A shader whose parse is under way is found without a runtime shader.
    Known()["Busy"] = nullptr;
    // The null entry is "found" without a shader, so nothing is appended and the message differs
    // from the one for an unknown name.
    auto busy = Convert("Shader \"T\" { SubShader { Pass { } } Fallback \"Busy\" }");
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(busy->GetSubShaderCount(), 1);
    EXPECT_TRUE(testlog::Contains("Shader 'T': failed to set fallback shader 'Busy'"));

    auto self = Convert("Shader \"T\" { SubShader { Pass { } } Fallback \"T\" }");
    ASSERT_NE(self, nullptr);
    // The converter leaves the name empty instead of letting the shader fall back to itself.
    EXPECT_TRUE(self->fallbackName.empty());
}

TEST_F(ConversionTest, DefaultPropertiesAndPassNames)
{
    auto shader = Convert("Shader \"T\" { Properties { _Color (\"c\", Color) = (1, 0.5, 0, 1) "
                          "_F (\"f\", Range(0, 2)) = 1.5 _Tex (\"t\", 2D) = \"white\" {} } "
                          "SubShader { Pass { Blend [_Src] [_Dst] Color [_Color] } } }");
    ASSERT_NE(shader, nullptr);
    const PropertySheet& defaults = *shader->GetDefaultProperties();
    // The default is stored as a plain float; the limits 0 and 2 don't alter it.
    EXPECT_EQ(defaults.GetFloatsMap().at(FastPropertyName("_F")), 1.5f);
    EXPECT_EQ(defaults.GetVectorMap().at(FastPropertyName("_Color")).y, 0.5f);
    EXPECT_TRUE(defaults.GetGammaTag(FastPropertyName("_Color")));
    EXPECT_EQ(defaults.GetTexEnvsMap().count(FastPropertyName("_Tex")), 1u);
    // Blend names only the global sheet can give feed the state key.
    EXPECT_EQ(shader->GetPropsAffectingStateBlocks().size(), 2u);
    Pass& pass = *shader->GetSubShader(0).GetPass(0);
    EXPECT_TRUE(pass.GetPropertyNames().Contains(FastPropertyName("_Color").index));
    // The two blend factors add 4 bytes each, and the colour, bound as a whole vector, adds 16.
    EXPECT_EQ(pass.GetPropertyNames().GetByteSize(), 4u + 4u + 16u);
}
