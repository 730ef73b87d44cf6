/*
 * Exercises SplatMaterials against small terrains and shaders registered from text in the test
 * itself. A typical test registers its shaders, builds terrain data with Flat(), may add layers or
 * alpha maps, then calls Make() and reads back the properties of the resulting materials. Shaders
 * and layers have to be in place before Make(), since the assertions right after it expect
 * finished materials; later edits are followed by UpdateMaterials(). The fixture holds one
 * SplatMaterials at a time and tracks the textures it creates, and TearDown releases these in a
 * fixed order.
 */
#include "Runtime/Terrain/SplatMaterials.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Terrain/TreeTestSupport.h"

namespace
{
using terraintest::TreeFixture;

// The diffuse set as the asset writer's terrain shaders declare it.
constexpr const char* kDiffuseSet[3] = {
    "Shader \"Nature/Terrain/Diffuse\" { Properties { _Control (\"C\", 2D) = \"red\" {} _MainTex (\"B\", 2D) = "
    "\"white\" {} _Splat0 (\"L\", 2D) = \"white\" {} _Splat1 (\"L\", 2D) = \"white\" {} _Splat2 (\"L\", 2D) = "
    "\"white\" {} _Splat3 (\"L\", 2D) = \"white\" {} _Normal0 (\"N\", 2D) = \"bump\" {} _Normal1 (\"N\", 2D) = "
    "\"bump\" {} } SubShader { Tags { \"SplatCount\" = \"4\" } Pass { } } "
    "Dependency \"AddPassShader\" = \"Hidden/TerrainEngine/Splatmap/Diffuse-AddPass\" "
    "Dependency \"BaseMapShader\" = \"Diffuse\" }",
    "Shader \"Hidden/TerrainEngine/Splatmap/Diffuse-AddPass\" { Properties { _Control (\"C\", 2D) = \"red\" {} } "
    "SubShader { Tags { \"SplatCount\" = \"4\" } Pass { } } }",
    "Shader \"Diffuse\" { Properties { _MainTex (\"T\", 2D) = \"white\" {} } SubShader { Pass { } } }"};

// Names the Nature/Terrain/Diffuse shader even when another set was asked for: the fallback test
// requests the specular names and still counts this exact text.
constexpr const char* kMissingShaders =
    "Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in Graphics "
    "settings.";

// A first pass that declares "_Metallic0" (the standard set's) and one that
// does not (the specular set's); the base-map shader declares both maps.
std::string FirstPass(bool metallic)
{
    return std::string("Shader \"") + (metallic ? "Nature/Terrain/Standard" : "Nature/Terrain/Specular") +
           "\" { Properties { _Control (\"C\", 2D) = \"red\" {} " + (metallic ? "_Metallic0 (\"M\", Float) = 0 " : "") +
           "} SubShader { Tags { \"SplatCount\" = \"4\" } Pass { } } "
           "Dependency \"AddPassShader\" = \"Test/SplatAdd\" Dependency \"BaseMapShader\" = \"Test/SplatBase\" }";
}
// Carries the "SplatCount" = "4" tag like the first passes but declares no properties, because the
// base-map test checks nothing on the add-pass material.
constexpr const char* kSplatAdd = "Shader \"Test/SplatAdd\" { SubShader { Tags { \"SplatCount\" = \"4\" } Pass { } } }";
constexpr const char* kSplatBase =
    "Shader \"Test/SplatBase\" { Properties { _MainTex (\"B\", 2D) = \"white\" {} _MetallicTex (\"M\", 2D) = \"black\" "
    "{} _SpecularTex (\"S\", 2D) = \"black\" {} } SubShader { Pass { } } }";

// Owns the SplatMaterials under test and the textures, while the terrain data and registered
// shaders come through the base fixture. m_Data, m_Assets, Terrain() and RegisterShader() are
// inherited.
class SplatMaterialsTest : public TreeFixture
{
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        // Runs after the base setup and before any test constructs a SplatMaterials, so the class
        // initializer has been called by the time Make() is used.
        SplatMaterials::InitializeClass();
    }
    void TearDown() override
    {
        // The materials go first, while the terrain data and textures they were built from still
        // exist. It also covers a test that left early through a failed ASSERT, which skips its
        // own DeleteMaterials().
        DeleteMaterials();
        // m_Data belongs to the base fixture, so the splat databases are cleaned up before
        // TreeFixture::TearDown() runs.
        for (TerrainData* data : m_Data)
            data->GetSplatDatabase().MainThreadCleanup();
        TreeFixture::TearDown();
        // Textures go last because splat prototypes and alpha texture lists refer to them until
        // the terrain data has been torn down.
        for (Texture2D* texture : m_Textures)
            DestroySingleObject(texture);
        m_Textures.clear();
    }
    // Registration order matters when a test has already registered a shader under one of these
    // names: the smoothness test relies on its own "Nature/Terrain/Diffuse" being found ahead of
    // the one added here.
    void RegisterDiffuseSet()
    {
        for (const char* text : kDiffuseSet)
            RegisterShader(text);
    }
    // Makes a 16 x 16 texture of one colour, with only the format varying. The format is what
    // decides whether a layer counts as having alpha: texel alpha is 255 in both cases, so the
    // smoothness test tells RGBA32 from RGB24 by format and not by content.
    Texture2D& Solid(int format)
    {
        auto* t = static_cast<Texture2D*>(Object::Produce(ClassID_Texture2D, 0, kMemBaseObject, kCreateAndRegister));
        t->Reset();
        t->InitTexture(16, 16, format, Texture2D::kMipmapMask, 1);
        // 256 texels is 16 x 16, exactly mip level 0; a change of the texture size has to change
        // this count too.
        std::vector<ColorRGBA32> texels(256, ColorRGBA32(200, 100, 50, 255));
        t->SetPixels32(0, texels.data(), int(texels.size()));
        // Recording the texture here makes TearDown destroy it, so tests can call Solid() freely
        // and never release the result.
        m_Textures.push_back(t);
        return *t;
    }
    // 32 x 32, with small derived maps already made.
    TerrainData& Flat()
    {
        TerrainData& data = Terrain("flat", 0, Vector3f(2, 10, 2));
        data.GetSplatDatabase().SetAlphamapResolution(16);
        data.GetSplatDatabase().SetBaseMapResolution(16);
        // Bakes the base map up front, since several tests compare the base-map material's
        // textures with the maps held by the database and need these to be non-null.
        data.GetSplatDatabase().RecalculateBasemap();
        return data;
    }
    // Layer 0 on a texture with alpha (tiled 8 x 4 from (2, 1), smoothness
    // 0.25, specular-metallic (0.1, 0.2, 0.3, 0.4)), layer 1 on one without
    // (smoothness 0.5), and their alpha map.
    SplatDatabase& TwoLayers(TerrainData& data)
    {
        SplatDatabase& database = data.GetSplatDatabase();
        SplatPrototype withAlpha;
        withAlpha.texture = &Solid(kTexFormatRGBA32);
        withAlpha.tileSize = Vector2f(8, 4);
        withAlpha.tileOffset = Vector2f(2, 1);
        withAlpha.smoothness = 0.25f;
        withAlpha.specularMetallic = Vector4f(0.1f, 0.2f, 0.3f, 0.4f);
        SplatPrototype opaque;
        opaque.texture = &Solid(kTexFormatRGB24);
        opaque.smoothness = 0.5f;
        // Replaces the whole prototype list, so references into it must be taken after this call.
        // CheckConsistency() follows once both layers are in place, and the tests then read alpha
        // texture 0 from the database.
        database.GetSplatPrototypes() = {withAlpha, opaque};
        database.CheckConsistency();
        return database;
    }
    // Overwrites m_Materials without deleting the previous object, so a test that calls this twice
    // must call DeleteMaterials() in between. The legacy colour bytes 255, 0, 51 are chosen to
    // convert to the round values 1, 0 and 0.2, and 0.5 is the legacy shininess.
    SplatMaterials& Make(TerrainData* data, Ludra::Material* material = nullptr,
                         SplatMaterials::ShaderNames names = SplatMaterials::kDiffuseShaders)
    {
        m_Materials = new SplatMaterials(PPtr<TerrainData>(data), PPtr<Ludra::Material>(material), names,
                                         ColorRGBA32(255, 0, 51, 255), 0.5f);
        return *m_Materials;
    }
    void DeleteMaterials()
    {
        delete m_Materials;
        // Clearing the pointer lets TearDown call this again after a test has already done so, as
        // deleting a null pointer does nothing.
        m_Materials = nullptr;
    }
    static Vendra::FastPropertyName Name(const std::string& text) { return Vendra::FastPropertyName(text.c_str()); }

    // Null between DeleteMaterials() and the next Make(); tests that need to update later go
    // through it instead of keeping the returned reference.
    SplatMaterials* m_Materials = nullptr;
    std::vector<Texture2D*> m_Textures;
};

// Checks both ends of the range: no alpha map still gives one material, and nine alpha maps give
// eight. The case with three maps also shrinks the list afterwards to see surplus materials
// disappear.
TEST_F(SplatMaterialsTest, OneMaterialPerAlphaMapUpToEightEachQueuedAfterTheLast)
{
    RegisterDiffuseSet();
    struct Case
    {
        int alphaMaps;
        int materials;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{9, 8}})
    {
        SCOPED_TRACE(c.alphaMaps);
        TerrainData& data = Flat();
        // A reference to the database's own list, so the pushes below change what Make() sees.
        // They have to come before it.
        std::vector<PPtr<Texture2D>>& alphas = data.GetSplatDatabase().GetAlphaTextures();
        for (int i = 0; i < c.alphaMaps; ++i)
            alphas.push_back(PPtr<Texture2D>(&Solid(kTexFormatRGBA32)));
        SplatMaterials& splats = Make(&data);
        std::vector<Ludra::Material*> materials;
        splats.GetMaterials(materials);
        ASSERT_EQ(int(materials.size()), c.materials);
        for (int i = 0; i < c.materials; ++i)
        {
            EXPECT_EQ(materials[size_t(i)]->GetShader(), i == 0 ? splats.GetFirstPassShader() : splats.GetAddPassShader());
            // Queues are consecutive: if the first material draws at queue 2000, the third must be
            // at 2002. For i = 0 this also requires the first material to have its queue set
            // explicitly, because the custom queue is compared with its own actual queue.
            EXPECT_EQ(materials[size_t(i)]->GetCustomRenderQueue(), materials[0]->GetActualRenderQueue() + i);
            // With no alpha maps the single material exists but its _Control is null; otherwise
            // material i takes alpha map i.
            EXPECT_EQ(materials[size_t(i)]->GetTexture(Name("_Control")),
                      i < c.alphaMaps ? static_cast<Texture*>(alphas[size_t(i)]) : nullptr);
        }
        EXPECT_STREQ(splats.GetFirstPassShader()->GetName(), "Nature/Terrain/Diffuse");
        EXPECT_STREQ(splats.GetAddPassShader()->GetName(), "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass");
        ASSERT_NE(splats.GetSplatBaseMaterial(), nullptr);
        ASSERT_NE(data.GetSplatDatabase().GetBasemap(), nullptr);
        EXPECT_EQ(splats.GetSplatBaseMaterial()->GetTexture(SplatMaterials::kSLPropMainTex),
                  data.GetSplatDatabase().GetBasemap());
        if (c.alphaMaps == 3)
        {
            // Going from three alpha maps to one must clear slots 1 and 2 on the next update, and
            // GetMaterials() must then return just the first material.
            alphas.resize(1);
            splats.UpdateMaterials();
            EXPECT_EQ(splats.GetSplatMaterial(1), nullptr);
            EXPECT_EQ(splats.GetSplatMaterial(2), nullptr);
            materials.clear();
            splats.GetMaterials(materials);
            EXPECT_EQ(materials.size(), 1u);
        }
        // Needed at the end of each pass, since the next Make() would otherwise lose the pointer
        // to these materials.
        DeleteMaterials();
    }
}

TEST_F(SplatMaterialsTest, LayersGiveTheirTexturesTilingColoursAndNormalMapKeyword)
{
    RegisterDiffuseSet();
    TerrainData& data = Flat();
    SplatDatabase& database = TwoLayers(data);
    // These references stay valid because the test edits prototypes in place and never resizes the
    // list afterwards.
    const SplatPrototype& withAlpha = database.GetSplatPrototypes()[0];
    const SplatPrototype& opaque = database.GetSplatPrototypes()[1];
    Ludra::Material& material = *Make(&data).GetSplatMaterial(0);

    // Reads the saved property sheet directly, because scale and offset are stored beside the
    // texture there and GetTexture() returns only the texture.
    const LudraPropertySheet::TexEnvMap& saved = material.GetSavedProperties().m_TexEnvs;
    const LudraPropertySheet::LudraTexEnv& splat0 = saved.at(Name("_Splat0"));
    EXPECT_EQ(static_cast<Texture*>(splat0.m_Texture), static_cast<Texture*>(withAlpha.texture));
    EXPECT_EQ(splat0.m_Scale, Vector2f(4, 8));            // 32 / 8, 32 / 4
    EXPECT_EQ(splat0.m_Offset, Vector2f(0.25f, 0.25f));   // 2 / 32 x 4, 1 / 32 x 8
    EXPECT_EQ(material.GetTexture(Name("_Splat1")), static_cast<Texture*>(opaque.texture));
    EXPECT_EQ(material.GetTexture(Name("_Splat2")), nullptr);
    EXPECT_EQ(material.GetTexture(Name("_Control")), database.GetAlphaTexture(0));

    // The keyword must follow the layers, not the shader: the shader declares _Normal0 and
    // _Normal1 throughout, yet the keyword starts off, turns on when layer 1 gets a normal map and
    // turns off when that is removed. The same material reference is read after both updates, so
    // an update has to change the material in place.
    const int keyword = keywords::Create("_TERRAIN_NORMAL_MAP");
    EXPECT_FALSE(material.GetShaderKeywordSet().IsEnabled(keyword));
    database.GetSplatPrototypes()[1].normalMap = &Solid(kTexFormatRGBA32);
    m_Materials->UpdateMaterials();
    EXPECT_TRUE(material.GetShaderKeywordSet().IsEnabled(keyword));
    EXPECT_EQ(material.GetTexture(Name("_Normal1")), static_cast<Texture*>(database.GetSplatPrototypes()[1].normalMap));
    database.GetSplatPrototypes()[1].normalMap = PPtr<Texture2D>();
    m_Materials->UpdateMaterials();
    EXPECT_FALSE(material.GetShaderKeywordSet().IsEnabled(keyword));
}

TEST_F(SplatMaterialsTest, SmoothnessOfATextureWithAlphaIsOneAndMissingLayersAreEmpty)
{
    // The third set of properties has non-zero defaults on purpose: with two layers, _Specular2
    // and _Metallic2 must be overwritten with zero while _Smoothness2 keeps its 0.75.
    RegisterShader("Shader \"Nature/Terrain/Diffuse\" { Properties { _Smoothness0 (\"S\", Float) = 0 "
                   "_Smoothness1 (\"S\", Float) = 0 _Smoothness2 (\"S\", Float) = 0.75 _Specular0 (\"C\", Color) = "
                   "(1,1,1,1) _Specular2 (\"C\", Color) = (1,1,1,1) _Metallic0 (\"M\", Float) = 0 _Metallic2 (\"M\", "
                   "Float) = 1 } SubShader { Tags { \"SplatCount\" = \"4\" } Pass { } } }");
    RegisterDiffuseSet();  // the add pass and "Diffuse"; the first pass above is found first
    TerrainData& data = Flat();
    SplatDatabase& database = TwoLayers(data);
    Ludra::Material& material = *Make(&data).GetSplatMaterial(0);
    // Layer 0 asks for 0.25, but its RGBA32 texture has an alpha channel, so the material gets 1.
    // Layer 1 has no alpha and passes its own 0.5 through.
    EXPECT_FLOAT_EQ(material.GetFloat(Name("_Smoothness0")), 1.0f);
    EXPECT_FLOAT_EQ(material.GetFloat(Name("_Smoothness1")), 0.5f);
    EXPECT_FLOAT_EQ(material.GetFloat(Name("_Smoothness2")), 0.75f);  // no layer: left alone
    // The prototype's four-component value is split: x, y, z become the colour with alpha 0, and w
    // = 0.4 becomes _Metallic0.
    EXPECT_EQ(material.GetColor(Name("_Specular0")), ColorRGBAf(0.1f, 0.2f, 0.3f, 0.0f));
    EXPECT_FLOAT_EQ(material.GetFloat(Name("_Metallic0")), 0.4f);
    EXPECT_EQ(material.GetColor(Name("_Specular2")), ColorRGBAf(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(material.GetFloat(Name("_Metallic2")), 0.0f);
    EXPECT_TRUE(database.GetMaterialRequiresSmoothness());
    EXPECT_TRUE(database.GetMaterialRequiresMetallic());
}

// Runs the same terrain setup with both kinds of first pass. The base-map shader accepts either
// map, so the one left null shows which choice was made.
TEST_F(SplatMaterialsTest, TheBaseMapTakesTheMetallicOrSpecularMapAsTheSplatShadersAsk)
{
    RegisterShader(kSplatAdd);
    RegisterShader(kSplatBase);
    for (bool metallic : {false, true})
    {
        SCOPED_TRACE(metallic);
        RegisterShader(FirstPass(metallic).c_str());
        TerrainData& data = Flat();
        testlog::Clear();
        SplatMaterials& splats =
            Make(&data, nullptr, metallic ? SplatMaterials::kStandardShaders : SplatMaterials::kSpecularShaders);
        // Guards the test itself: a fallback to "Diffuse" would log this message, and the checks
        // below would then be looking at the wrong shaders.
        EXPECT_EQ(testlog::Count(kMissingShaders), 0);
        Ludra::Material* base = splats.GetSplatBaseMaterial();
        ASSERT_NE(base, nullptr);
        EXPECT_STREQ(base->GetShader()->GetName(), "Test/SplatBase");
        Texture* specular = data.GetSplatDatabase().GetSpecularMetallicMap();
        ASSERT_NE(specular, nullptr);
        // The database has a single specular-metallic map; it must land in exactly one of the two
        // slots, with the other left null.
        EXPECT_EQ(base->GetTexture(Name("_MetallicTex")), metallic ? specular : nullptr);
        EXPECT_EQ(base->GetTexture(Name("_SpecularTex")), metallic ? nullptr : specular);
        EXPECT_EQ(data.GetSplatDatabase().GetMaterialRequiresMetallic(), metallic);
        DeleteMaterials();
    }
}

TEST_F(SplatMaterialsTest, TheTemplateIsCopiedOncePerChangeAndTheLegacyValuesOnlyWithoutIt)
{
    RegisterDiffuseSet();
    // Names itself as the base-map shader, so the base-map material also has _Shininess and
    // _SpecColor and can be checked for copied values.
    Shader* shininessShader = RegisterShader(
        "Shader \"Test/Shiny\" { Properties { _Shininess (\"S\", Float) = 0.1 _SpecColor (\"C\", Color) = (1,1,1,1) } "
        "SubShader { Tags { \"SplatCount\" = \"4\" } Pass { } } "
        "Dependency \"AddPassShader\" = \"Hidden/TerrainEngine/Splatmap/Diffuse-AddPass\" "
        "Dependency \"BaseMapShader\" = \"Test/Shiny\" }");
    TerrainData& data = Flat();
    Ludra::Material* templateMaterial = Ludra::Material::CreateMaterial(*shininessShader, 0);
    m_Assets.push_back(templateMaterial);

    const Vendra::FastPropertyName shininess = Name("_Shininess");
    templateMaterial->SetFloat(shininess, 0.3f);
    // Make() still passes the diffuse names here, but the first material must use the template's
    // shader.
    SplatMaterials& copied = Make(&data, templateMaterial);
    Ludra::Material& first = *copied.GetSplatMaterial(0);
    EXPECT_EQ(first.GetShader(), shininessShader);
    EXPECT_FLOAT_EQ(first.GetFloat(shininess), 0.3f);
    EXPECT_EQ(copied.GetTemplateChecksum(), int32_t(templateMaterial->ComputeCRC()));
    EXPECT_FLOAT_EQ(copied.GetSplatBaseMaterial()->GetFloat(shininess), 0.3f);

    // A value written by hand acts as a marker. It survives the first update because the
    // template's checksum is the same, and is replaced by 0.7 once the template's value, and with
    // it the checksum, changes.
    first.SetFloat(shininess, 0.9f);
    copied.UpdateMaterials();  // unchanged template: not copied again
    EXPECT_FLOAT_EQ(first.GetFloat(shininess), 0.9f);
    templateMaterial->SetFloat(shininess, 0.7f);
    copied.UpdateMaterials();
    EXPECT_FLOAT_EQ(first.GetFloat(shininess), 0.7f);
    DeleteMaterials();

    // No template: the legacy specular values, each byte over 255.
    static const char* const shiny[3] = {"Test/Shiny", "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass", "Test/Shiny"};
    SplatMaterials& noTemplate = Make(&data, nullptr, shiny);
    EXPECT_EQ(noTemplate.GetTemplateChecksum(), 0);
    for (Ludra::Material* material : {noTemplate.GetSplatMaterial(0), noTemplate.GetSplatBaseMaterial()})
    {
        EXPECT_FLOAT_EQ(material->GetFloat(shininess), 0.5f);
        EXPECT_EQ(material->GetColor(Name("_SpecColor")), ColorRGBAf(1.0f, 0.0f, 0.2f, 1.0f));
    }
}

TEST_F(SplatMaterialsTest, MissingShadersFallBackToDiffuseWithOneError)
{
    // Registers just "Diffuse", so none of the three specular-set names can be resolved and first
    // pass, add pass and base map must all fall back to it, with a single logged error for the
    // three.
    RegisterShader(kDiffuseSet[2]);
    TerrainData& data = Flat();
    testlog::Clear();
    SplatMaterials& splats = Make(&data, nullptr, SplatMaterials::kSpecularShaders);
    EXPECT_EQ(testlog::Count(kMissingShaders), 1);
    for (Shader* shader : {splats.GetFirstPassShader(), splats.GetAddPassShader(), splats.GetBaseMapShader()})
    {
        ASSERT_NE(shader, nullptr);
        EXPECT_STREQ(shader->GetName(), "Diffuse");
    }
    // "Diffuse" is no splat shader (no "SplatCount" 4): its first material
    // still shows the base map; no terrain data clears it and drops the
    // base-map material.
    Ludra::Material& first = *splats.GetSplatMaterial(0);
    EXPECT_EQ(first.GetTexture(SplatMaterials::kSLPropMainTex), data.GetSplatDatabase().GetBasemap());
    splats.SetTerrainData(PPtr<TerrainData>());
    EXPECT_EQ(first.GetTexture(SplatMaterials::kSLPropMainTex), nullptr);
    EXPECT_EQ(splats.GetSplatBaseMaterial(), nullptr);
}
}  // namespace
