/*
 * Runs property sheets through their own setters and the shaderprops getters, checking both the
 * value found and the PropertyLocation that tells where it came from. Each test starts with an
 * empty local sheet, while the global sheet is the one held by the shared pass context. That
 * sheet, the built-in slots and the device's built-in values are shared state which the fixture
 * does not reset itself, so several tests end by writing a neutral value back. Later tests cover
 * companion vectors, copying a sheet and packing its values for a GPU program.
 */
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/TexEnv.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

using namespace Vendra;

namespace
{
// The shader asset classes take part in every test of this program.
::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new graphicstest::Environment(&RegisterShaderClasses));

class SheetTest : public graphicstest::DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        InitVendra();
        sheet = new PropertySheet();
        // Borrowed from the shared context: the fixture neither creates nor releases this sheet.
        global = GetSharedPassContext().properties;
    }
    void TearDown() override
    {
        // Cleanup comes before Release so that the slots leave their textures' user lists first.
        // The sheet's destructor is protected, so dropping the reference is the way to end it, not
        // delete.
        sheet->MainThreadCleanup();
        sheet->Release();
        DeviceTest::TearDown();
    }
    Texture2D* Make2D(int w, int h)
    {
        // EXPECT is used because gtest's ASSERT macros need a function returning void. A failed
        // initialisation is recorded, and the texture is still returned.
        Texture2D* t = Make<Texture2D>();
        EXPECT_TRUE(t->InitTexture(w, h, kTexFormatRGBA32, 0, 1));
        return t;
    }
    PropertySheet* sheet = nullptr;
    PropertySheet* global = nullptr;
    // Output of the getters, overwritten from call to call, so each check of it must directly
    // follow the lookup it is about.
    shaderprops::PropertyLocation location = shaderprops::kDefaultValue;
};
}  // namespace

TEST_F(SheetTest, ValuesResolveMaterialThenGlobalThenDefault)
{
    const FastPropertyName name("_OnlyGlobal");
    const ShaderPassContext& context = GetSharedPassContext();
    global->SetFloat(name, 3.0f);
    EXPECT_EQ(shaderprops::GetFloat(*sheet, context, name, location), 3.0f);
    EXPECT_EQ(location, shaderprops::kGlobalProperty);
    sheet->SetFloat(name, 7.0f);
    EXPECT_EQ(shaderprops::GetFloat(*sheet, context, name, location), 7.0f);
    EXPECT_EQ(location, shaderprops::kLocalProperty);

    // A name set in neither sheet gives 0 for a float and the identity for a matrix.
    const FastPropertyName unset("_NobodySetThis");
    EXPECT_EQ(shaderprops::GetFloat(*sheet, context, unset, location), 0.0f);
    EXPECT_EQ(location, shaderprops::kDefaultValue);
    const Matrix4x4f m = shaderprops::GetMatrix(*sheet, context, unset, location);
    EXPECT_EQ(std::memcmp(m.GetPtr(), Matrix4x4f::identity.GetPtr(), 64), 0);
    // An empty name also gives 0, but its location is kUninitialized, which tells it apart from a
    // valid name that nobody set.
    EXPECT_EQ(shaderprops::GetFloat(*sheet, context, FastPropertyName(), location), 0.0f);
    EXPECT_EQ(location, shaderprops::kUninitialized);

    // This test puts _Time in neither sheet, so the lookup gets as far as the device's built-in
    // value.
    device->GetBuiltinParamValues().SetVectorParam(FastPropertyName("_Time").BuiltinIndex(), Vector4f(1, 2, 3, 4));
    EXPECT_EQ(shaderprops::GetVector(*sheet, context, FastPropertyName("_Time"), location), Vector4f(1, 2, 3, 4));
    EXPECT_EQ(location, shaderprops::kBuiltinProperty);
    // Resets the value but not the entry: the name stays in the global map, so a later lookup
    // would find 0 there rather than by default.
    global->SetFloat(name, 0.0f);
}

TEST_F(SheetTest, SetVectorIndexedCreatesAZeroVector)
{
    const FastPropertyName name("_Indexed");
    sheet->SetVectorIndexed(name, 2, 5.0f);
    EXPECT_EQ(sheet->GetVectorMap().at(name), Vector4f(0, 0, 5, 0));
}

TEST_F(SheetTest, ACubeRequestSkipsA2DSlotThenFallsToGlobalThenDefault)
{
    const FastPropertyName name("_EnvTex");
    const ShaderPassContext& context = GetSharedPassContext();
    sheet->SetTexture(name, Make2D(4, 4));
    // The local slot holds a 2D texture, so a cube request passes over it instead of returning a
    // slot of the wrong dimension.
    TexEnv* found = shaderprops::GetTexEnv(*sheet, context, name, kTexDimCUBE, location);
    EXPECT_EQ(found, &GetDefaultTexEnv(kTexDimCUBE));
    EXPECT_EQ(location, shaderprops::kDefaultValue);

    PropertySheet::TexEnvs::const_iterator it = sheet->GetTexEnvsMap().find(name);
    EXPECT_EQ(shaderprops::GetTexEnv(*sheet, context, name, kTexDim2D, location), it->second.env);
    EXPECT_EQ(location, shaderprops::kLocalProperty);
    EXPECT_EQ(GetTexEnvForBinding(name, *sheet, context), it->second.env);

    // A cube of that name in the global sheet comes before the default.
    Cubemap* cube = Make<Cubemap>();
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, 0, 6));
    global->SetTexture(name, cube);
    TexEnv* globalSlot = global->GetTexEnvsMap().at(name).env;
    EXPECT_EQ(shaderprops::GetTexEnv(*sheet, context, name, kTexDimCUBE, location), globalSlot);
    EXPECT_EQ(location, shaderprops::kGlobalProperty);
    // This query takes no wanted dimension, so the local 2D slot answers even though the global
    // sheet holds a cube.
    EXPECT_EQ(shaderprops::GetTexEnvInfo(*sheet, context, name), kTexDim2D);
    // The global sheet outlasts the test body, so its slot must let go of the cube made here.
    global->SetTexture(name, nullptr);
}

TEST_F(SheetTest, AnEmptyBuiltinSlotHasNoTextureAndAnyDimension)
{
    FastPropertyName name;
    name.Init("_PlanarReflectionTex2");
    ASSERT_TRUE(name.IsBuiltinTexEnv());
    const TexEnv* slot = GetBuiltinTexEnv(name.BuiltinIndex());
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetTextureID(), 0u);
    // An empty built-in slot reports any dimension, not none, and its uv scale of 1 leaves
    // coordinates unchanged.
    EXPECT_EQ(shaderprops::GetTexEnvInfo(*sheet, GetSharedPassContext(), name), kTexDimAny);
    EXPECT_EQ(slot->GetUVScaleX(), 1.0f);
    EXPECT_EQ(slot->GetUVScaleY(), 1.0f);
}

TEST_F(SheetTest, ADefaultNameWithoutTextureBindsTheDevicesWhiteSlot)
{
    const FastPropertyName name("_MainTexWhite");
    TextureProperty& prop = sheet->GetOrCreateTextureProperty(name);
    prop.env->SetDefaultTextureName(FastPropertyName("white"));
    Texture2D* white = Make2D(4, 4);
    TexEnv* builtin = GetBuiltinTexEnv(FastPropertyName("white").BuiltinIndex());
    // Null and -1 are the values TextureProperty starts with, meaning no companion vector and no
    // built-in index.
    builtin->InitFromTexture(white, nullptr, -1, nullptr, -1);
    // The sheet owns the property, but its slot has only a default name, so the lookup returns the
    // built-in slot of that name and reports a built-in location.
    EXPECT_EQ(shaderprops::GetTexEnv(*sheet, GetSharedPassContext(), name, kTexDim2D, location), builtin);
    EXPECT_EQ(location, shaderprops::kBuiltinProperty);
    builtin->InitFromTexture(nullptr, nullptr, -1, nullptr, -1);
}

TEST_F(SheetTest, AnEmptyBuiltinSlotGivesWayToTheSheetsPropertyOfThatName)
{
    const FastPropertyName lightmap("lightmap");
    ASSERT_TRUE(lightmap.IsBuiltinTexEnv());
    const ShaderPassContext& context = GetSharedPassContext();
    // The built-in name alone is not enough: with no texture in its slot and none in a sheet, the
    // default slot is returned.
    EXPECT_EQ(shaderprops::GetTexEnv(*sheet, context, lightmap, kTexDim2D, location), &GetDefaultTexEnv(kTexDim2D));
    EXPECT_EQ(location, shaderprops::kDefaultValue);
    sheet->SetTexture(lightmap, Make2D(4, 4));
    EXPECT_EQ(shaderprops::GetTexEnv(*sheet, context, lightmap, kTexDim2D, location),
              sheet->GetTexEnvsMap().at(lightmap).env);
    EXPECT_EQ(location, shaderprops::kLocalProperty);
}

TEST_F(SheetTest, AVolumeTextureInA2DPropertyIsKeptWithAnError)
{
    gGraphicsCaps.has3DTexture = true;
    const FastPropertyName name("_Declared2D");
    // The reference stays usable after SetTexture because map nodes do not move.
    TextureProperty& prop = sheet->GetOrCreateTextureProperty(name);
    prop.env->SetDeclaredDimension(kTexDim2D);
    Texture3D* volume = Make<Texture3D>();
    ASSERT_TRUE(volume->InitTexture(4, 4, 4, kTexFormatARGB32, false));
    sheet->SetTexture(name, volume);
    EXPECT_TRUE(testlog::Contains(
        "Error assigning 3D texture to 2D texture property '_Declared2D': Dimensions must match"));
    // The mismatch is only reported: the slot takes the volume's identifier and dimension, not the
    // declared one.
    EXPECT_EQ(prop.env->GetTextureID(), volume->GetTextureID());
    EXPECT_EQ(prop.env->GetDimension(), kTexDim3D);
}

TEST_F(SheetTest, CompanionsFollowTheTextureAndItsPlacement)
{
    const FastPropertyName name("_Placed");
    Texture2D* texture = Make2D(8, 4);
    texture->SetUVScale(0.5f, 1.0f);
    sheet->SetTexture(name, texture);
    sheet->SetTextureScale(name, 2.0f, 3.0f);
    const TextureProperty& prop = sheet->GetTexEnvsMap().at(name);
    // The stored scale is the requested one times the texture's uv scale: 2 * 0.5 = 1 and 3 * 1 =
    // 3.
    EXPECT_EQ(prop.scaleOffset->x, 1.0f);
    EXPECT_EQ(prop.scaleOffset->y, 3.0f);
    // Holds 1/width, 1/height, width, height: 1/8, 1/4, 8, 4.
    EXPECT_EQ(*prop.texelSize, Vector4f(0.125f, 0.25f, 8.0f, 4.0f));
    EXPECT_EQ(sheet->GetVectorMap().at(FastPropertyName("_Placed_ST")).x, 1.0f);

    PropertySheet* copy = new PropertySheet(*sheet);
    const TextureProperty& copied = copy->GetTexEnvsMap().at(name);
    EXPECT_NE(copied.env, prop.env);
    EXPECT_NE(copied.scaleOffset, prop.scaleOffset);
    EXPECT_EQ(copied.env->GetScaleOffsetVector(), copied.scaleOffset);
    EXPECT_EQ(*copied.scaleOffset, *prop.scaleOffset);
    EXPECT_EQ(copied.env->GetTexture(), texture);
    // One user per slot: the original's and the copy's.
    EXPECT_EQ(texture->GetTexEnvUserCount(), 2u);

    // Both sheets' slots follow a later change of the texture's uv scale.
    texture->SetUVScale(0.5f, 0.25f);
    sheet->SetTextureScale(name, 2.0f, 2.0f);
    copy->SetTextureScale(name, 2.0f, 2.0f);
    texture->SetUVScale(0.5f, 0.25f);
    EXPECT_EQ(prop.scaleOffset->x, 1.0f);
    // With the new uv scale, y is 2 * 0.25 = 0.5 in both sheets.
    EXPECT_EQ(prop.scaleOffset->y, 0.5f);
    EXPECT_EQ(copied.scaleOffset->y, 0.5f);
    copy->MainThreadCleanup();
    copy->Release();
    EXPECT_EQ(texture->GetTexEnvUserCount(), 1u);
}

TEST_F(SheetTest, BuiltinCompanionsAreWrittenToTheDevice)
{
    // "white_TexelSize" is a built-in vector: a sheet property named "white" writes it there.
    const FastPropertyName white("white");
    sheet->SetTexture(white, Make2D(16, 8));
    const TextureProperty& prop = sheet->GetTexEnvsMap().at(white);
    // A null pointer shows that the value went to the device and not into the sheet's vector map.
    EXPECT_EQ(prop.texelSize, nullptr);
    int index = -1;
    ASSERT_TRUE(IsVectorBuiltinParam("white_TexelSize", &index));
    EXPECT_EQ(device->GetBuiltinParamValues().GetVectorParam(index), Vector4f(1.0f / 16, 1.0f / 8, 16, 8));
}

TEST_F(SheetTest, MemoryUsageEstimateAndHasProperty)
{
    sheet->SetFloat(FastPropertyName("_F"), 1.0f);
    sheet->SetMatrix(FastPropertyName("_M"), Matrix4x4f::identity);
    sheet->SetGammaTag(FastPropertyName("_G"));
    // The sum is 168 for one float, one matrix and one gamma tag. The match is exact, so a change
    // to the estimate has to be made here too.
    EXPECT_EQ(sheet->GetMemoryUsage(), 84 + 8 * 2 + 68);
    EXPECT_TRUE(sheet->HasProperty(FastPropertyName("_F")));
    // Gamma tags live in their own set, and a tag alone does not make a property exist.
    EXPECT_FALSE(sheet->HasProperty(FastPropertyName("_G")));
}

TEST_F(SheetTest, TheDevicePreparesSheetValuesInLookupOrder)
{
    GpuProgramParameters params;
    params.AddVectorParam(0, kShaderParamFloat, 4, "_Tint", -1, nullptr);
    params.AddVectorParam(1, kShaderParamFloat, 1, "_Glossy", -1, nullptr);
    params.AddTextureParam(0, 0, "_MainTexPrepared", kTexDim2D, nullptr);
    params.MakeReady();
    sheet->SetVector(FastPropertyName("_Tint"), Vector4f(1, 2, 3, 4));
    global->SetFloat(FastPropertyName("_Glossy"), 0.5f);
    // No sheet sets _MainTexPrepared, so it resolves to the default 2D texture; 77 makes that
    // fallback recognisable in the output.
    SetDefaultTextureID(kTexDim2D, 77);
    std::vector<uint8_t> values(params.GetValuesSize());
    params.PrepareValues(sheet, &GetSharedPassContext(), values.data());
    float v[5];
    // Twenty bytes are five floats: the four of _Tint, then _Glossy directly after them with no
    // padding.
    std::memcpy(v, values.data(), 20);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[3], 4.0f);
    EXPECT_EQ(v[4], 0.5f);
    TexEnvData texture;
    // The texture record is the last thing in the buffer. Copying it out avoids relying on the
    // buffer's alignment.
    std::memcpy(&texture, values.data() + values.size() - sizeof(TexEnvData), sizeof(TexEnvData));
    EXPECT_EQ(texture.textureID, 77u);
    // The mask keeps the low four bits, where the dimension is stored.
    EXPECT_EQ(texture.dimension & 0xFu, uint32_t(kTexDim2D));
    SetDefaultTextureID(kTexDim2D, 0);
    global->SetFloat(FastPropertyName("_Glossy"), 0.0f);
}

TEST_F(SheetTest, RenderTextureBindingsByIdentifier)
{
    const FastPropertyName name("_GrabbedTex");
    // Binds by identifier, without a Texture object. The uv scale becomes the scale part of the
    // companion, with a zero offset.
    sheet->SetRectTextureID(name, 42, 128, 64, 1.0f / 128, 1.0f / 64, 0.5f, 0.25f);
    const TextureProperty& prop = sheet->GetTexEnvsMap().at(name);
    EXPECT_EQ(prop.env->GetBindTextureID(), 42u);
    EXPECT_EQ(prop.env->GetDimension(), kTexDim2D);
    EXPECT_EQ(*prop.texelSize, Vector4f(1.0f / 128, 1.0f / 64, 128, 64));
    EXPECT_EQ(*prop.scaleOffset, Vector4f(0.5f, 0.25f, 0, 0));
    // Identifier 0 empties the slot: its dimension becomes none and the texel size turns to all
    // ones, although zeros are passed in.
    sheet->SetRectTextureID(name, 0, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(prop.env->GetDimension(), kTexDimNone);
    EXPECT_EQ(*prop.texelSize, Vector4f(1, 1, 1, 1));
}
