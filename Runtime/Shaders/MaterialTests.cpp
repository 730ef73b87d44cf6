/*
 * Tests materials from creation to storage, against a small shader that the fixture parses for
 * each test. One group sets properties, keywords and queues and checks the live sheet, the saved
 * sheet and the state hashes. The other writes a material to bytes, reads it into a freshly
 * produced object and compares the two, including swapped byte order and an older layout. The
 * colour space comes from a global that the fixture hooks in and resets.
 */
#include "Runtime/Shaders/Material.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"

using namespace Vendra;
using Ludra::Material;

namespace
{
int gColorSpace = kGammaColorSpace;
int ColorSpace()
{
    return gColorSpace;
}

// _Src feeds the blend state, so changing it alters the pass state, while _Color feeds no state.
// The queue tag is what the render queue test expects to see as 2005.
const char* const kShaderText =
    "Shader \"M\" { Properties { _Color (\"c\", Color) = (1, 1, 1, 1) _Src (\"s\", Float) = 1 "
    "_MainTex (\"t\", 2D) = \"white\" {} }\n"
    "SubShader { Tags { \"Queue\" = \"Geometry+5\" } Pass { Blend [_Src] Zero } } }";



// Gives each test a parsed shader and a material made from it. Class setup and the colour space
// source come before the shader is parsed, since building the material already works with
// properties.
class MaterialTest : public graphicstest::DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        Shader::InitializeClass();
        Material::InitializeClass();
        Texture::SetActiveColorSpaceSource(&ColorSpace);
        // Reset for each test because a test may leave the global set to linear.
        gColorSpace = kGammaColorSpace;
        shader = Make<Shader>();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // material.
        ASSERT_TRUE(shader->SetScript(kShaderText));
        material = Material::CreateMaterial(*shader, 0);
        m_Made.push_back(material);
    }
    // Unhooks the colour space source before the base class tears down, so tests elsewhere do not
    // go on reading this file's global.
    void TearDown() override
    {
        Texture::SetActiveColorSpaceSource(nullptr);
        DeviceTest::TearDown();
    }
    // Records the material in m_Made, the list SetUp also uses, and returns it so that the call
    // can wrap the creation expression.
    Material* Adopt(Material* m)
    {
        m_Made.push_back(m);
        return m;
    }
    Shader* shader = nullptr;
    Material* material = nullptr;
};
}  // namespace

TEST_F(MaterialTest, ColoursConvertIntoLinearSpaceAndBack)
{
    gColorSpace = kLinearColorSpace;
    const FastPropertyName color("_Color");
    material->SetColor(color, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    // Looks at the live sheet directly, because GetColor would convert back and hide what is
    // stored.
    const Vector4f stored = material->GetProperties()->GetVectorMap().at(color);
    EXPECT_NEAR(stored.x, 0.21404f, 1e-4f);
    EXPECT_EQ(stored.w, 0.5f);
    EXPECT_NEAR(material->GetColor(color).r, 0.5f, 1e-4f);
    // The saved colour keeps what was set, unconverted.
    EXPECT_EQ(material->GetSavedProperties().m_Colors.at(color).r, 0.5f);
}

TEST_F(MaterialTest, SavedPropertiesDecideWhatSurvivesARebuild)
{
    // _Src is declared by the shader and _Unsaved is not. Both can be set and read, but a rebuild
    // brings back only the declared one, and the other then reads as 0.
    const FastPropertyName src("_Src"), other("_Unsaved");
    material->SetFloat(src, 5.0f);
    material->SetFloat(other, 3.0f);
    EXPECT_EQ(material->GetFloat(other), 3.0f);
    material->BuildProperties();
    EXPECT_EQ(material->GetFloat(src), 5.0f);
    EXPECT_EQ(material->GetFloat(other), 0.0f);

    // The shader's defaults enter the saved sheet; texture companions never do.
    const LudraPropertySheet& saved = material->GetSavedProperties();
    // _Color was never set in this test, so its presence shows that the default was copied in.
    // _MainTex_ST is derived from the texture's scale and offset and so has no saved colour of its
    // own.
    EXPECT_EQ(saved.m_Colors.count(FastPropertyName("_Color")), 1u);
    EXPECT_EQ(saved.m_Colors.count(FastPropertyName("_MainTex_ST")), 0u);
    EXPECT_EQ(saved.m_TexEnvs.count(FastPropertyName("_MainTex")), 1u);
}

TEST_F(MaterialTest, KeywordsKeepSortedTextAndDirtyTheHashesOnce)
{
    // Enabled in reverse order, so the expected text shows sorting and not insertion order.
    material->EnableKeyword("KW_B");
    material->EnableKeyword("KW_A");
    EXPECT_EQ(material->GetShaderKeywordsText(), "KW_A KW_B");
    // Clears the dirty state first; otherwise the check after the repeated enable could not tell
    // whether that call had dirtied the hashes.
    material->UpdateHashes();
    material->EnableKeyword("KW_A");
    EXPECT_FALSE(material->AreHashesDirty());
    material->DisableKeyword("KW_B");
    EXPECT_EQ(material->GetShaderKeywordsText(), "KW_A");
    EXPECT_TRUE(material->AreHashesDirty());

    // The pass sees them; the context gets its own keywords back.
    ShaderPassContext& context = GetSharedPassContext();
    // A copy, not a reference, so it still holds the earlier keywords when compared after SetPass.
    const ShaderKeywordSet before = context.keywords;
    material->SetPass(0, context, 0);
    EXPECT_TRUE(context.keywords == before);
}

TEST_F(MaterialTest, AStateFloatDirtiesTheKeyAndTheNextPassBuildsItsStates)
{
    // The first pass settles the key, giving a baseline to compare with. Setting _Src then marks
    // the hashes dirty, and the second pass produces the new key.
    material->SetPass(0, GetSharedPassContext(), 0);
    const uint32_t key = material->GetStateKeyHash();
    material->SetFloat(FastPropertyName("_Src"), 5.0f);
    EXPECT_TRUE(material->AreHashesDirty());
    material->SetPass(0, GetSharedPassContext(), 0);
    EXPECT_NE(material->GetStateKeyHash(), key);
    const auto& records = shader->GetIntShader()->GetSubShader(0).GetPass(0)->GetState().GetDeviceStates();
    bool found = false;
    // Records for other keys may be in the list as well, so the search goes by the material's
    // current key. The blend factor in that record must be 5, the value given to _Src.
    for (const auto& record : records)
        if (record.key == material->GetStateKeyHash())
            found = record.blend != nullptr && record.blend->sourceState.srcBlend == 5;
    EXPECT_TRUE(found);
    // A name that feeds no state leaves the key alone.
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 0, 0, 1));
    EXPECT_FALSE(material->AreHashesDirty());
}

TEST_F(MaterialTest, InstancesQueuesAndNoSheet)
{
    Shader* ownerObject = Make<Shader>();
    // Instantiating the original gives a separate, renamed copy. Asking again with that copy and
    // the same owner must return it unchanged, not make a copy of a copy.
    Material* copy = Adopt(Material::GetInstantiatedMaterial(material, *ownerObject, false));
    ASSERT_NE(copy, material);
    EXPECT_STREQ(copy->NamedObject::GetName(), "M (Instance)");
    EXPECT_EQ(Material::GetInstantiatedMaterial(copy, *ownerObject, false), copy);

    // Geometry is 2000 and the tag adds 5. A custom queue then takes the place of the shader's
    // value.
    EXPECT_EQ(material->GetActualRenderQueue(), 2005);
    material->SetCustomRenderQueue(3100);
    EXPECT_EQ(material->GetActualRenderQueue(), 3100);

    // A shader without a runtime shader gives the material no sheet: nothing draws.
    Shader* empty = Make<Shader>();
    Shader::UnloadDefaultVendraShader();
    Material* bare = Adopt(Material::CreateMaterial(*empty, 0));
    EXPECT_EQ(bare->GetProperties(), nullptr);
    // With no sheet SetPass must return null, not fail. The lightmap flags do not depend on the
    // sheet and still read 5.
    EXPECT_EQ(bare->SetPass(0, GetSharedPassContext(), 0), nullptr);
    EXPECT_EQ(bare->GetLightmapFlags(), 5u);
}

TEST_F(MaterialTest, StoredFormKeepsUnknownNamesAndPlacement)
{
    const FastPropertyName gloss("_Glossiness"), tex("_MainTex");
    // Written straight into the saved sheet, since the shader has no _Glossiness. The value must
    // survive storage, yet HasProperty stays false for it after loading.
    material->GetSavedProperties().m_Floats[gloss] = 0.75f;
    material->GetSavedProperties().m_TexEnvs[tex].m_Scale = Vector2f(2, 2);
    material->GetSavedProperties().m_TexEnvs[tex].m_Offset = Vector2f(0.5f, 0);
    material->SetCustomRenderQueue(3001);
    material->EnableKeyword("KW_S");
    // A new object that has none of these values, so whatever matches later must have come from
    // the bytes.
    auto* read = Adopt(static_cast<Material*>(Object::Produce(Material::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
    transfertest::ReadVirtual(*read, transfertest::WriteVirtual(*material));
    // Called before the live sheet is checked. The expected _MainTex_ST packs the scale into x and
    // y and the offset into z and w: (2, 2) and (0.5, 0) become (2, 2, 0.5, 0).
    read->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(read->GetSavedProperties().m_Floats.at(gloss), 0.75f);
    EXPECT_EQ(read->GetCustomRenderQueue(), 3001);
    EXPECT_EQ(read->GetShaderKeywordsText(), "KW_S");
    const Vector4f st = read->GetProperties()->GetVectorMap().at(FastPropertyName("_MainTex_ST"));
    EXPECT_EQ(st, Vector4f(2, 2, 0.5f, 0));
    EXPECT_FALSE(read->HasProperty(gloss));
    EXPECT_EQ(read->ComputeCRC(), material->ComputeCRC());
}

namespace
{
// Reads an object from raw bytes, reversing multi-byte values when kSwap is true. The bytes are
// copied into a dynamic_array for the cache reader, and that array is declared first so that it
// outlives the readers. AwakeFromLoad is not called, so callers should check stored fields, not
// the live sheet.
template <bool kSwap>
void ReadObjectInOrder(Object& object, const std::vector<uint8_t>& bytes)
{
    dynamic_array<uint8_t> data;
    data.assign(bytes.data(), bytes.data() + bytes.size());
    MemoryCacheReader cacher(data);
    StreamedBinaryRead<kSwap> read;
    CachedReader& reader = read.Init(0);
    reader.InitRead(cacher, 0, data.size());
    object.VirtualRedirectTransfer(read);
    reader.End();
}

// A material's stored form before the lightmap flags were saved.
struct MaterialWithoutLightmapFlags
{
    std::string m_Name = "old";
    PPtr<Shader> m_Shader;
    std::string m_ShaderKeywords = "KW_A";
    int m_CustomRenderQueue = 3100;
    LudraPropertySheet m_SavedProperties;
    // Reports the name of the real class, so the generated tree describes the data as a Material.
    static const char* GetTypeString() { return "Material"; }
    template <class T>
    void Transfer(T& transfer)
    {
        // The version, the field names and their order define the old layout. Changing any of them
        // would make the test cover a different format.
        transfer.SetVersion(4);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Shader, "m_Shader");
        transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
        // The keyword text varies in length, so padding follows it before the integer is written.
        transfer.Align();
        transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
        transfer.Transfer(m_SavedProperties, "m_SavedProperties");
    }
};
}  // namespace

// Saved maps are ordered by interning order, so the bytes may differ from
// run to run: the test compares the values read back.
TEST_F(MaterialTest, WrittenInEitherByteOrderReadsBackToEqualValues)
{
    const FastPropertyName gloss("_Glossiness"), tex("_MainTex"), color("_Color");
    LudraPropertySheet& saved = material->GetSavedProperties();
    saved.m_Floats[gloss] = 0.75f;
    saved.m_Colors[color] = ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f);
    saved.m_TexEnvs[tex].m_Scale = Vector2f(2, 3);
    saved.m_TexEnvs[tex].m_Offset = Vector2f(0.5f, -1);
    material->SetCustomRenderQueue(3100);
    material->EnableKeyword("KW_S");
    // The raw bytes carry no field boundaries; the tree tells the swap how wide each value is and
    // which bytes to leave alone.
    TypeTree tree(kMemTypeTree);
    GenerateTypeTree(static_cast<Object&>(*material), tree, 0);
    const std::vector<uint8_t> little = transfertest::WriteVirtual(*material);
    std::vector<uint8_t> big = little;
    ASSERT_TRUE(SwapObjectBytesByTypeTree(tree, big.data(), big.size()));
    // If the swap changed nothing, the second round would read the same data again and prove
    // nothing.
    ASSERT_NE(big, little);
    for (bool swapped : {false, true})
    {
        // A new material for each byte order, so the second round cannot pass on values left by
        // the first.
        auto* read =
            Adopt(static_cast<Material*>(Object::Produce(Material::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
        if (swapped)
            ReadObjectInOrder<true>(*read, big);
        else
            ReadObjectInOrder<false>(*read, little);
        const LudraPropertySheet& got = read->GetSavedProperties();
        EXPECT_EQ(got.m_Floats, saved.m_Floats) << swapped;
        ASSERT_EQ(got.m_Colors.size(), saved.m_Colors.size()) << swapped;
        // Equal sizes together with every saved name found at an equal value mean that the two
        // maps match.
        for (const auto& [name, value] : saved.m_Colors)
            EXPECT_TRUE(got.m_Colors.count(name) != 0 && got.m_Colors.at(name) == value) << swapped;
        ASSERT_EQ(got.m_TexEnvs.size(), saved.m_TexEnvs.size()) << swapped;
        EXPECT_EQ(got.m_TexEnvs.at(tex).m_Scale, Vector2f(2, 3)) << swapped;
        EXPECT_EQ(got.m_TexEnvs.at(tex).m_Offset, Vector2f(0.5f, -1)) << swapped;
        EXPECT_EQ(read->GetCustomRenderQueue(), 3100) << swapped;
        EXPECT_EQ(read->GetShaderKeywordsText(), "KW_S") << swapped;
        // The shader reference must resolve to the very same object, not just to an equal one. The
        // streamed flag tells which byte order failed.
        EXPECT_EQ(read->GetShader(), shader) << swapped;
        EXPECT_STREQ(read->NamedObject::GetName(), material->NamedObject::GetName()) << swapped;
    }
}

TEST_F(MaterialTest, AnOlderFormWithoutLightmapFlagsKeepsFive)
{
    MaterialWithoutLightmapFlags old;
    old.m_SavedProperties.m_Floats[FastPropertyName("_Src")] = 2.0f;
    // Built from the old struct, so the tree describes data without lightmap flags, and the safe
    // read has to match fields against it.
    TypeTree tree(kMemTypeTree);
    GenerateTypeTree(old, tree, 0);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(old, bytes);
    auto* read = Adopt(static_cast<Material*>(Object::Produce(Material::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
    // Emptied right before the read, so any line found afterwards comes from this read. A missing
    // field must not be reported.
    testlog::Clear();
    SafeReadObjectFromVector(*read, tree, bytes);
    EXPECT_TRUE(testlog::Lines().empty()) << (testlog::Lines().empty() ? "" : testlog::Lines()[0]);
    // Nothing in the data supplies the flags, so the new object's own value of 5 must remain.
    EXPECT_EQ(read->GetLightmapFlags(), 5u);
    EXPECT_EQ(read->GetCustomRenderQueue(), 3100);
    EXPECT_EQ(read->GetShaderKeywordsText(), "KW_A");
    EXPECT_EQ(read->GetSavedProperties().m_Floats.at(FastPropertyName("_Src")), 2.0f);
}
