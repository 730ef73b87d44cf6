/*
 * Drives ShaderState against a recording device and checks the device records it builds, how many
 * it keeps, and what reaches the device when it is applied. Values come from constants or from
 * properties in `sheet`, while `defaults` plays the shader's own defaults. Some tests pick the
 * record key themselves through Build; others let ApplyShaderState work it out from the property
 * values. Capabilities are process-wide, so the fixture saves and restores them around each test.
 */
#include "Runtime/Shaders/ShaderImpl/ShaderState.h"

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"

using namespace Vendra;

namespace
{
// Needs both sheets and the recording device alive for the whole test, since the helpers pass them
// by reference or pointer.
class StateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before anything else runs, so that TearDown can undo both the device
        // installation's effects and a test's own edits to the capabilities.
        m_Caps = gGraphicsCaps;
        device = InstallRecordingGfxDevice();
        sheet = new PropertySheet();
        defaults = new PropertySheet();
    }
    void TearDown() override
    {
        // Sheets are given back through Release, not delete, and while the device still exists.
        // The capabilities come last, so nothing done during teardown can overwrite the restored
        // copy.
        sheet->Release();
        defaults->Release();
        DestroyRealGfxDevice();
        gGraphicsCaps = m_Caps;
    }
    // Makes a property-driven value: once the name is valid, FloatVal::Get reads the property and
    // ignores the constant, which stays 0 here.
    static FloatVal Named(const char* name)
    {
        FloatVal v;
        v.name.Init(name);
        return v;
    }
    // The caller chooses the key, so the test decides whether a call asks for a new record or one
    // already built.
    const ShaderState::DeviceStates& Build(ShaderState& state, uint32_t key)
    {
        return state.BuildDeviceStates(key, *sheet, GetSharedPassContext());
    }
    RecordingGfxDevice* device = nullptr;
    PropertySheet* sheet = nullptr;
    PropertySheet* defaults = nullptr;
    GraphicsCaps m_Caps;
};
}  // namespace

// Property floats can hold anything, but the record must hold a factor from 0 to 10: 5.7 is cut to
// 5, 12 is held at 10, and -1 is raised to 0.
TEST_F(StateTest, BlendFactorsFromPropertiesAreTruncatedAndClamped)
{
    const struct
    {
        float value;
        int factor;
    } cases[] = {{5.7f, 5}, {12.0f, 10}, {-1.0f, 0}, {10.0f, 10}};
    for (const auto& c : cases)
    {
        // A new state for each case lets key 1 be used every time; a shared state could answer
        // with the record of the previous value.
        ShaderState state;
        state.blend[0] = Named("_Src");
        state.blend[1] = Named("_Dst");
        sheet->SetFloat(FastPropertyName("_Src"), c.value);
        sheet->SetFloat(FastPropertyName("_Dst"), 10.0f);
        const ShaderState::DeviceStates& record = Build(state, 1);
        EXPECT_EQ(record.blend->sourceState.srcBlend, c.factor) << c.value;
        EXPECT_EQ(record.blend->sourceState.dstBlend, 10);
    }
}

// Follows one property through 1, 5 and 1 again: the record count goes 1, 2, 2, because the third
// value leads back to the first record.
TEST_F(StateTest, ChangedValuesAddARecordAndChangingBackReusesIt)
{
    ShaderState state;
    state.blend[0] = Named("_Src");
    std::vector<int> shaderList;
    // With no default for _Src in the shader, the property may come from the global sheet, so the
    // state reports that dependence and lists the name.
    state.FindPropsAffectingStateBlocks(*defaults, shaderList);
    EXPECT_TRUE(state.DependsOnGlobalProperties());
    ASSERT_EQ(shaderList.size(), 1u);

    const ShaderPassContext& context = GetSharedPassContext();
    sheet->SetFloat(FastPropertyName("_Src"), 1.0f);
    state.ApplyShaderState(0, *sheet, context, nullptr, nullptr);
    EXPECT_EQ(state.GetDeviceStates().size(), 1u);
    sheet->SetFloat(FastPropertyName("_Src"), 5.0f);
    state.ApplyShaderState(0, *sheet, context, nullptr, nullptr);
    EXPECT_EQ(state.GetDeviceStates().size(), 2u);
    sheet->SetFloat(FastPropertyName("_Src"), 1.0f);
    state.ApplyShaderState(0, *sheet, context, nullptr, nullptr);
    EXPECT_EQ(state.GetDeviceStates().size(), 2u);

    // A default for the name in the shader: the key no longer depends on the global sheet.
    defaults->SetFloat(FastPropertyName("_Src"), 1.0f);
    // The same list is passed again already holding _Src, and still ends with one entry, so
    // repeated searches do not pile up duplicates.
    state.FindPropsAffectingStateBlocks(*defaults, shaderList);
    EXPECT_FALSE(state.DependsOnGlobalProperties());
    EXPECT_EQ(shaderList.size(), 1u);
}

// An empty name list hashes to 0, so building with the computed key finds the record made for key
// 0 and the count stays at 1.
TEST_F(StateTest, AStateNoPropertyFeedsKeepsTheRecordOfKeyZero)
{
    ShaderState state;
    Build(state, 0);
    const ShaderPassContext& context = GetSharedPassContext();
    const uint32_t key = ComputeStateBlockValuesHash({}, *sheet, context);
    EXPECT_EQ(key, 0u);
    Build(state, key);
    EXPECT_EQ(state.GetDeviceStates().size(), 1u);

    const std::vector<int> names = {FastPropertyName("_Src").index};
    sheet->SetFloat(FastPropertyName("_Src"), 2.0f);
    // Only repeatability is checked: equal names and values must give equal keys, or each apply
    // would add a record. No particular key value is relied on.
    EXPECT_EQ(ComputeStateBlockValuesHash(names, *sheet, context), ComputeStateBlockValuesHash(names, *sheet, context));
}

// The shared stencil settings land on the faces that survive culling. With raster[0] at 2, the
// front gets comparison 3 and pass 2 while the back is left at kFuncAlways and 0; with raster[0]
// at 0, both faces get comparison 3.
TEST_F(StateTest, BothFacesStencilGoesToTheFrontFacesWithBackCulling)
{
    ShaderState state;
    state.stencilOps[0].comparison.value = 3.0f;
    state.stencilOps[0].pass.value = 2.0f;
    state.raster[0].value = 2.0f;
    const GfxStencilState& s = Build(state, 0).stencil->sourceState;
    EXPECT_EQ(s.stencilEnable, 1);
    EXPECT_EQ(s.stencilFuncFront, 3);
    EXPECT_EQ(s.stencilPassOpFront, 2);
    EXPECT_EQ(s.stencilFuncBack, kFuncAlways);
    EXPECT_EQ(s.stencilPassOpBack, 0);

    ShaderState off;
    off.stencilOps[0].comparison.value = 3.0f;
    off.raster[0].value = 0.0f;
    const GfxStencilState& both = Build(off, 0).stencil->sourceState;
    EXPECT_EQ(both.stencilFuncFront, 3);
    EXPECT_EQ(both.stencilFuncBack, 3);

    // With the stencil values left at their defaults, the record has the stencil test switched
    // off.
    ShaderState none;
    EXPECT_EQ(Build(none, 0).stencil->sourceState.stencilEnable, 0);
}

// Each case names a blend slot, a constant for it and the one capability that constant needs.
TEST_F(StateTest, BlendFeaturesTheDeviceLacksMakeTheStateUnsupported)
{
    const struct
    {
        int index;
        float value;
        bool GraphicsCaps::*capability;
    } cases[] = {
        {4, 3.0f, &GraphicsCaps::hasBlendMinMax},      // Min
        {4, 1.0f, &GraphicsCaps::hasBlendSub},         // Sub
        {4, 6.0f, &GraphicsCaps::hasBlendLogicOps},    // a logical operation
        {0, 3.0f, &GraphicsCaps::hasBlendSrcColor},    // source SrcColor
    };
    for (const auto& c : cases)
    {
        // All the listed capabilities are switched on first, so the one cleared next is the only
        // one among them that can make the state unsupported.
        gGraphicsCaps.hasSeparateAlphaBlend = true;
        gGraphicsCaps.hasBlendMinMax = gGraphicsCaps.hasBlendSub = gGraphicsCaps.hasBlendLogicOps =
            gGraphicsCaps.hasBlendSrcColor = true;
        gGraphicsCaps.*c.capability = false;
        ShaderState state;
        state.blend[c.index].value = c.value;
        Build(state, 0);
        EXPECT_FALSE(state.IsShaderStateSupported()) << c.index << " " << c.value;
        // The flag is turned back on without building again, so support has to be judged from the
        // capabilities at the time of the question, not remembered from the build.
        gGraphicsCaps.*c.capability = true;
        EXPECT_TRUE(state.IsShaderStateSupported()) << c.index << " " << c.value;
    }
}

// One apply must set each of the four states once; a second apply with stencil disallowed must
// leave the stencil count at 1.
TEST_F(StateTest, ApplyingSetsTheStatesAndTheStencilReference)
{
    ShaderState state;
    state.stencilRef.value = 7.0f;
    state.alphaTestRef.value = 0.5f;
    // Drops calls logged earlier, so that the counts below cover only the applies in this test.
    device->ClearLog();
    state.ApplyShaderState(0, *sheet, GetSharedPassContext(), nullptr, nullptr);
    EXPECT_EQ(device->CountCalls("SetBlendState"), 1u);
    EXPECT_EQ(device->CountCalls("SetDepthState"), 1u);
    EXPECT_EQ(device->CountCalls("SetRasterState"), 1u);
    EXPECT_EQ(device->CountCalls("SetStencilState"), 1u);
    g_GlobalAllowShaderStencil = false;
    state.ApplyShaderState(0, *sheet, GetSharedPassContext(), nullptr, nullptr);
    // The switch is a global that TearDown does not restore, so it is set back before the checks.
    g_GlobalAllowShaderStencil = true;
    EXPECT_EQ(device->CountCalls("SetStencilState"), 1u);
    // The reference value 7 still reaches the device although the stencil state itself was not
    // set.
    EXPECT_EQ(device->GetStencilRefWhenStencilWasSkipped(), 7);
}
