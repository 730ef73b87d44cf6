/*
 * Tests shader assets from text to drawing: parsing and its failures, the hand-over to the default
 * error shader, lookup by name, fallbacks, serialization, shadow caster passes, deletion and
 * clearing with a quad. The fixture stands in for the built-in resources with a map of shaders and
 * installs a fresh ScriptMapper as the manager, so names resolve against what a test registers.
 * Support depends on the global graphics capabilities, which tests change before parsing or before
 * the frame step, Shader::HandleShadersWithErrors.
 */
#include "Runtime/Shaders/Shader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Shaders/GraphicsHelper.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/ShaderProgram.h"
#include "Runtime/Shaders/ShaderImpl/ShaderTags.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

using namespace Vendra;

namespace
{
// Serves as the built-in default shader, which broken or unsupported shaders draw with.
const char* const kErrorText = "Shader \"Hidden/Error\" { SubShader { Pass { Name \"E\" "
                               "Program \"vp\" { SubProgram { \"error program\" } } } } Fallback Off }";

// Maps a resource file name to the shader returned for it. It holds plain pointers, and tests
// replace entries to change what the next load finds.
std::map<std::string, Shader*>& Builtins()
{
    static std::map<std::string, Shader*> builtins;
    return builtins;
}

// Looks at the name alone and gives null for one not in the map, like a resource that does not
// exist.
Object* FakeBuiltin(int32_t, const char* name)
{
    auto it = Builtins().find(name);
    return it == Builtins().end() ? nullptr : it->second;
}

// Serializes an object to bytes in memory. The writer caches, so the bytes are copied out after
// CompleteWriting.
std::vector<uint8_t> WriteObject(Object& object, uint32_t flags = 0)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite<false> write;
    CachedWriter& writer = write.Init(flags);
    writer.InitWrite(cacher);
    object.VirtualRedirectTransfer(write);
    writer.CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Fills an existing object from bytes made by WriteObject; pass the flags used for writing, as
// they can change what is stored.
void ReadObject(Object& object, const std::vector<uint8_t>& bytes, uint32_t flags = 0)
{
    dynamic_array<uint8_t> data;
    data.assign(bytes.data(), bytes.data() + bytes.size());
    MemoryCacheReader cacher(data);
    StreamedBinaryRead<false> read;
    CachedReader& reader = read.Init(flags);
    reader.InitRead(cacher, 0, data.size());
    object.VirtualRedirectTransfer(read);
    reader.End();
}

// Keeps the services, the built-in shader and the manager slot set up for one test, and puts the
// previous mapper back afterwards.
class ShaderAssetTest : public graphicstest::DeviceTest
{
protected:
    // The order matters: the service must be in place and the map filled before GetDefault is
    // first called, since that call loads the error shader by name.
    void SetUp() override
    {
        DeviceTest::SetUp();
        gGraphicsCaps.hasRenderToTexture = true;
        Shader::InitializeClass();
        ShaderAssetServices services;
        services.getBuiltinResource = &FakeBuiltin;
        SetShaderAssetServices(services);
        Shader* error = MakeShader(kErrorText);
        Builtins()["Internal-ErrorShader.shader"] = error;
        ASSERT_EQ(Shader::GetDefault(), error);
        mapper = Make<ScriptMapper>();
        // The earlier manager is kept so that TearDown can restore it.
        m_PreviousMapper = GetManagerPtrFromContext(ManagerContext::kScriptMapper);
        SetManagerPtrInContext(ManagerContext::kScriptMapper, mapper);
    }
    // Shaders still waiting for the hand-over are dealt with while the default exists; then the
    // default is unloaded, and after that the map it came from is cleared.
    void TearDown() override
    {
        SetManagerPtrInContext(ManagerContext::kScriptMapper, m_PreviousMapper);
        Shader::HandleShadersWithErrors();
        Shader::UnloadDefaultVendraShader();
        Builtins().clear();
        DeviceTest::TearDown();
        SetShaderAssetServices(ShaderAssetServices());
    }
    // The result of SetScript is not checked, so a test can also get a shader whose text failed to
    // parse.
    Shader* MakeShader(const std::string& text)
    {
        auto* shader = Make<Shader>();
        shader->SetScript(text);
        return shader;
    }
    // Registered under the name its text gives.
    Shader* Register(const std::string& text)
    {
        Shader* shader = MakeShader(text);
        mapper->AddShader(shader, shader->GetName());
        return shader;
    }
    ScriptMapper* mapper = nullptr;
    Object* m_PreviousMapper = nullptr;
};
}  // namespace

// Covers both directions: a failed text switches the asset to the shared default, and a later
// valid text switches it back.
TEST_F(ShaderAssetTest, AFailedTextKeepsTheNameItReachedAndDrawsWithTheErrorShader)
{
    Shader* broken = MakeShader("Shader \"Broken\" {\n SubShader { } }");
    EXPECT_FALSE(broken->IsSupported());
    EXPECT_STREQ(broken->GetName(), "Broken");
    EXPECT_EQ(broken->GetIntShader(), Shader::GetSharedDefault());
    EXPECT_TRUE(testlog::Contains("Shader error in 'Broken': Parse error: syntax error at line 2"));
    EXPECT_TRUE(testlog::Contains("Unsupported: 'Broken' - Setting to default shader."));

    // A valid text gives it a runtime shader of its own again.
    EXPECT_TRUE(broken->SetScript("Shader \"Fixed\" { SubShader { Pass { } } }"));
    EXPECT_TRUE(broken->IsSupported());
    EXPECT_STREQ(broken->GetName(), "Fixed");
    // The default itself reports as unsupported although its text parses.
    EXPECT_FALSE(Shader::GetDefault()->IsSupported());
}

// Marking only queues a shader; the switch to the default happens in HandleShadersWithErrors,
// which looks again at whether a sub-shader can run.
TEST_F(ShaderAssetTest, AStateThatCannotRunMovesToTheDefaultNextFrame)
{
    gGraphicsCaps.hasGrabPass = true;
    Shader* shader = MakeShader("Shader \"G\" { SubShader { GrabPass { } } }");
    ASSERT_TRUE(shader->IsSupported());
    Shader::MarkShaderStateNotSupported(shader);
    // Null must be accepted and must not disturb the shader already queued.
    Shader::MarkShaderStateNotSupported(nullptr);
    // Taking the capability away after parsing leaves the one sub-shader unable to run, so the
    // hand-over finds nothing to keep.
    gGraphicsCaps.hasGrabPass = false;
    Shader::HandleShadersWithErrors();
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_EQ(shader->GetIntShader(), Shader::GetSharedDefault());

    // A state whose sub-shaders still run keeps them.
    gGraphicsCaps.hasGrabPass = true;
    Shader* kept = MakeShader("Shader \"K\" { SubShader { GrabPass { } } }");
    // Marked just like the first, but the capability is present at the hand-over, so the shader
    // stays supported.
    Shader::MarkShaderStateNotSupported(kept);
    Shader::HandleShadersWithErrors();
    EXPECT_TRUE(kept->IsSupported());
}

// Follows a program that fails at first use: SetPass draws with the error shader's programs, and
// the asset changes at the next hand-over.
TEST_F(ShaderAssetTest, ErrorProgramsStandInForAStateThatCannotRun)
{
    // An OpenGL ES 3 device makes no program of a text it does not know.
    DestroyRealGfxDevice();
    device = InstallRecordingGfxDevice(kGfxRendererOpenGLES3x);
    Shader* shader = MakeShader("Shader \"S\" { SubShader { Pass { Program \"vp\" { SubProgram { \"unknown program\" } } } } }");
    // Parsing alone does not reveal the bad program, so the shader still counts as supported until
    // a pass is set.
    ASSERT_TRUE(shader->IsSupported());
    PropertySheet* sheet = shader->MakeProperties();
    shader->SetPass(0, 0, 0, *sheet, GetSharedPassContext());
    sheet->Release();
    // The error programs drew; the shader waits for the frame's hand-over.
    Shader::HandleShadersWithErrors();
    EXPECT_FALSE(shader->IsSupported());
}

// Checks exact names, old names, and which of two shaders with one name is found.
TEST_F(ShaderAssetTest, RegistryFindsByNameAndOldName)
{
    Shader* legacy = Register("Shader \"Legacy Shaders/Diffuse\" { SubShader { Pass { } } }");
    EXPECT_EQ(mapper->FindShader("Legacy Shaders/Diffuse"), legacy);
    // The "Legacy Shaders/" prefix may be left out, and the next lookup shows that a leading space
    // does not matter.
    EXPECT_EQ(mapper->FindShader("Diffuse"), legacy);
    EXPECT_EQ(mapper->FindShader(" Diffuse"), legacy);
    EXPECT_EQ(mapper->FindShader("Nothing"), nullptr);
    EXPECT_STREQ(GetNonLegacyShaderName("RenderFX/Skybox"), "Skybox/6 Sided");
    // The mapping runs from old to new, so a name that is already new has no entry and gives null.
    EXPECT_EQ(GetNonLegacyShaderName("Skybox/6 Sided"), nullptr);

    // Of two shaders of one name the later wins, unless it is hidden.
    Shader* first = Register("Shader \"Twin\" { SubShader { Pass { } } }");
    Shader* second = Register("Shader \"Twin\" { SubShader { Pass { } } }");
    // Later means a higher instance id.
    if (second->GetInstanceID() < first->GetInstanceID())
        std::swap(first, second);
    EXPECT_EQ(mapper->FindShader("Twin"), second);
    // Hiding the preferred twin makes the lookup settle for the other one.
    second->SetHideFlags(61);
    EXPECT_EQ(mapper->FindShader("Twin"), first);
}

// Compares the two ways a name in a text is resolved: an editable shader asks the registry and
// records what it found, a baked one relies on its stored dependencies.
TEST_F(ShaderAssetTest, NamesInTextsResolveThroughTheRegistryOrTheBakedList)
{
    Shader* base = Register("Shader \"Base\" { SubShader { Pass { Name \"P\" } } }");
    Shader* user = MakeShader("Shader \"User\" { SubShader { UsePass \"Base/P\" } Fallback \"Base\" }");
    ASSERT_TRUE(user->IsSupported());
    // The text names "Base" twice, in UsePass and in Fallback, yet it is recorded once.
    ASSERT_EQ(user->GetDependencies().size(), 1u);
    EXPECT_EQ(static_cast<Shader*>(user->GetDependencies()[0]), base);
    // UsePass sub-shader, then the fallback's copy.
    EXPECT_EQ(user->GetIntShader()->GetSubShaderCount(), 2);

    // Baked: only the stored list counts, even though the registry has the shader.
    Shader* baked = Make<Shader>();
    baked->SetBaked(true);
    baked->SetScript("Shader \"Baked\" { SubShader { Pass { } } Fallback \"Base\" }");
    // With an empty stored list the fallback is dropped, leaving the shader's own sub-shader.
    EXPECT_EQ(baked->GetIntShader()->GetSubShaderCount(), 1);
    EXPECT_TRUE(testlog::Contains("Shader 'Baked': fallback shader 'Base' not found"));
    // Once the list holds the base, parsing the same text again gives 1 + 1 sub-shaders.
    baked->GetDependencies().push_back(PPtr<Shader>(base));
    baked->SetScript("Shader \"Baked\" { SubShader { Pass { } } Fallback \"Base\" }");
    EXPECT_EQ(baked->GetIntShader()->GetSubShaderCount(), 2);

    // A lookup that parses a shader on the way keeps the current name.
    std::vector<int32_t> ids;
    // Drops the parsed state so that the lookup below has to parse "Base" again.
    Shader::DeleteAllShaders(ids);
    ASSERT_TRUE(base->NeedsParsing());
    SetParsingShaderName("Outer");
    ShaderDependencies deps;
    EXPECT_EQ(FindVendraShader("Base", deps, false), base);
    EXPECT_TRUE(base->IsSupported());
    // Parsing "Base" uses the same global name, which must be put back or later errors of the
    // outer shader would name the wrong one.
    EXPECT_EQ(GetParsingShaderName(), "Outer");
}

// Two shaders that fall back to each other must still finish parsing.
TEST_F(ShaderAssetTest, FallbackCycleMeetsAShaderUnderParseAsNotUsable)
{
    Shader* a = Register("Shader \"A\" { SubShader { Pass { } } }");
    Register("Shader \"B\" { SubShader { Pass { } } Fallback \"A\" }");
    // A now falls back to B, whose own fallback is A again while A converts.
    EXPECT_TRUE(a->SetScript("Shader \"A\" { SubShader { Pass { } } Fallback \"B\" }"));
    // One sub-shader is A's own and two come from B, which has its own and the one from its
    // fallback.
    EXPECT_EQ(a->GetIntShader()->GetSubShaderCount(), 3);
}

// Round trips for a shader and for the registry, the latter with and without the flag that leaves
// its list out.
TEST_F(ShaderAssetTest, StoredFormWritesBakedAndTheRegistrySkipsUnpreloadedShaders)
{
    Shader* shader = MakeShader("Shader \"W\" { SubShader { Pass { } } }");
    EXPECT_FALSE(shader->IsBaked());
    Shader* copy = Make<Shader>();
    ReadObject(*copy, WriteObject(*shader));
    // The source is not baked but its copy is, so the stored form differs from the object in
    // memory.
    EXPECT_TRUE(copy->IsBaked());
    EXPECT_EQ(copy->GetScript(), shader->GetScript());

    mapper->AddShader(shader, "W");
    const std::vector<uint8_t> full = WriteObject(*mapper);
    auto* read = Make<ScriptMapper>();
    ReadObject(*read, full);
    EXPECT_EQ(read->GetShaders().GetObjectToName().size(), 1u);
    // The registry stores references, so the copy finds the same shader object.
    EXPECT_EQ(read->FindShader("W"), shader);

    const uint32_t skip = 0x02000000u;
    auto* empty = Make<ScriptMapper>();
    // Writing and reading get the same flag, and the list must come back empty although the mapper
    // holds "W".
    ReadObject(*empty, WriteObject(*mapper, skip), skip);
    EXPECT_TRUE(empty->GetShaders().GetObjectToName().empty());
}

// Checks how a caster pass is chosen and reported through index, and how sub-shaders are found by
// tag.
TEST_F(ShaderAssetTest, ShadowCasterPassAndTags)
{
    Shader* shader = MakeShader("Shader \"C\" { SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { } "
                                "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } } SubShader { Pass { } } }");
    int index = -1;
    Pass* caster = shader->GetShadowCasterPassToUse(0, index);
    ASSERT_NE(caster, nullptr);
    // Pass 0 carries no LightMode tag, so the caster is the second pass.
    EXPECT_EQ(index, 1);
    // A sub-shader without a caster of its own casts with the shader's first.
    index = -1;
    EXPECT_EQ(shader->GetShadowCasterPassToUse(1, index), caster);
    EXPECT_EQ(index, 1);

    // One that forbids shadow casting gives none, its own caster pass or not;
    // a shader without any caster pass gives none either.
    Shader* forbidding = MakeShader("Shader \"F\" { SubShader { Tags { \"ForceNoShadowCasting\" = \"True\" } "
                                    "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } } }");
    EXPECT_EQ(forbidding->GetShadowCasterPassToUse(0, index), nullptr);
    EXPECT_EQ(index, 0);
    Shader* none = MakeShader("Shader \"N\" { SubShader { Pass { } } }");
    // Starting from -1 shows that index is written, as 0, even when there is no pass to return.
    index = -1;
    EXPECT_EQ(none->GetShadowCasterPassToUse(0, index), nullptr);
    EXPECT_EQ(index, 0);
    // The text says "Opaque" and the query "opaque": tag values match whatever their case.
    EXPECT_EQ(shader->GetSubShaderWithTagValue(GetShaderTagID("RenderType"), GetShaderTagID("opaque")), 0);
    EXPECT_EQ(shader->GetSubShaderWithTagValue(GetShaderTagID("RenderType"), GetShaderTagID("Other")), -1);
}

// Batch deletion runs the destructor on its own thread while the main thread
// asks for the default: the main thread's step of the deletion forgets the
// built-in shader, so the next ask loads it again and the destructor has
// nothing of the main thread's to touch.
TEST_F(ShaderAssetTest, TheMainThreadStepOfADeletionForgetsTheBuiltinShader)
{
    Shader* error = Shader::GetDefault();
    // The test deletes this shader itself, so it must leave the list of made objects that the
    // fixture looks after.
    m_Made.erase(std::find(m_Made.begin(), m_Made.end(), error));
    Shader* reloaded = MakeShader(kErrorText);
    // The replacement goes into the map before the deletion starts, so the next GetDefault loads
    // it and not the dying shader.
    Builtins()["Internal-ErrorShader.shader"] = reloaded;
    delete_object_internal_step1(error);
    EXPECT_EQ(Shader::GetDefault(), reloaded);
    // The second step comes after the new default is loaded and must not clear it.
    delete_object_internal_step2(error);
    EXPECT_EQ(Shader::GetDefault(), reloaded);
}

// Clears through a shader when the device cannot clear part of a target, and finds the chosen pass
// in the recorded calls.
TEST_F(ShaderAssetTest, QuadClearDrawsThePassOfTheClearFlags)
{
    std::string text = "Shader \"Hidden/Clear\" { SubShader {";
    // Builds one pass for each number from 0 to 7. Odd ones write colour, so pass 3 reads
    // "AlphaTest On 0.3 ColorMask RGBA".
    for (int k = 0; k < 8; ++k)
        text += " Pass { AlphaTest On 0." + std::to_string(k) + " ColorMask " + ((k & 1) != 0 ? "RGBA" : "0") + " }";
    text += " } }";
    Builtins()["Internal-Clear.shader"] = MakeShader(text);
    gGraphicsCaps.hasNativePartialClear = false;
    // A 32 by 64 viewport in a 64 by 64 target makes this a partial clear, which needs the quad.
    device->SetViewport(RectT<int>(0, 0, 32, 64));
    device->SetCurrentTargetSize(64, 64);
    // Calls recorded so far are skipped, so setup cannot satisfy the checks.
    const size_t before = device->GetCalls().size();
    GraphicsHelper::Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(1, 0, 0, 1), 1.0f, 0, GetSharedPassContext());
    bool blended = false, drew = false;
    for (size_t i = before; i < device->GetCalls().size(); ++i)
    {
        // Each pass tests alpha against a reference of its own number.
        blended = blended || (device->GetCalls()[i].name == "SetBlendState" && device->GetCalls()[i].detail == "0.3");
        drew = drew || device->GetCalls()[i].name == "DrawBuffers";
    }
    // Colour and depth together must select pass 3, seen as the reference 0.3 in its blend state.
    EXPECT_TRUE(blended);
    EXPECT_TRUE(drew);
}
