// Layout elements overriding reported sizes, rectangles fitted to their
// content or to an aspect ratio, and canvases scaled with the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LudraUI/UI/Layout/AspectRatioFitter.h"
#include "LudraUI/UI/Layout/CanvasScaler.h"
#include "LudraUI/UI/Layout/ContentSizeFitter.h"
#include "LudraUI/UI/Layout/LayoutGroup.h"
#include "LudraUI/UI/Layout/LayoutUtility.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/Graphics/ScreenManagerIPhone.h"
#include "Runtime/UI/Canvas.h"
#include "Tests/LudraUI/CanvasLayoutTestSupport.h"

namespace LayoutFitterTests
{
using Kelto::Game::kKeltoAssembly;
using LudraEngine::UI::ILayoutElement;

// A priority-0 element with a width of its own, as a text or an image
// reports one.
class Reported : public LudraEngine::KeltoBehaviour, public ILayoutElement
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<ILayoutElement>()))
public:
    // Filled in by the fixture's Report, which is how each test chooses its widths.
    KELTO_MEMBER(float, m_MinWidth);
    KELTO_MEMBER(float, m_PreferredWidth);

    KELTO_METHOD_DECL(void, CalculateLayoutInputHorizontal, ()) override {}
    KELTO_METHOD_DECL(void, CalculateLayoutInputVertical, ()) override {}
    KELTO_METHOD_DECL(float, get_minWidth, ()) override { return m_MinWidth; }
    KELTO_METHOD_DECL(float, get_preferredWidth, ()) override { return m_PreferredWidth; }
    // The remaining sizes are -1, no opinion, so only the two widths can influence a result.
    KELTO_METHOD_DECL(float, get_flexibleWidth, ()) override { return -1; }
    KELTO_METHOD_DECL(float, get_minHeight, ()) override { return -1; }
    KELTO_METHOD_DECL(float, get_preferredHeight, ()) override { return -1; }
    KELTO_METHOD_DECL(float, get_flexibleHeight, ()) override { return -1; }
    KELTO_METHOD_DECL(int32_t, get_layoutPriority, ()) override { return 0; }
};
}  // namespace LayoutFitterTests

KELTO_DEFINE_NAMED(LayoutFitterTests::Reported, "Tests", "LayoutTestReported")

namespace LayoutFitterTests
{
using LudraEngine::Vector2;
using LudraEngine::UI::AspectRatioFitter;
using LudraEngine::UI::CanvasScaler;
using LudraEngine::UI::ContentSizeFitter;
using LudraEngine::UI::HorizontalLayoutGroup;
using LudraEngine::UI::LayoutElement;
using LudraEngine::UI::LayoutUtility;

// Adds a helper that puts a built-in style size source on a rectangle, for layout elements and
// fitters to override or measure.
class LayoutFitterTest : public canvasuitest::CanvasLayoutTest
{
protected:
    Reported* Report(LudraEngine::RectTransform* rect, float min, float preferred)
    {
        Reported* reported = AddScript<Reported>(rect);
        reported->m_MinWidth = min;
        reported->m_PreferredWidth = preferred;
        return reported;
    }
};

// Checks that priority decides the preferred width, not the larger value.
TEST_F(LayoutFitterTest, ALayoutElementWithAnOpinionOverridesTheBuiltInSizesOutright)
{
    struct Case
    {
        float preferredWidth;
        float expected;
    };
    // The reported width is 150. With -1 it stands, 200 replaces it from above and 100 from below;
    // the last case would fail if the sizes were merged by taking the maximum.
    const Case cases[] = {{-1, 150}, {200, 200}, {100, 100}};
    for (const Case& c : cases)
    {
        LudraEngine::RectTransform* rect = NewRect("Element");
        Report(rect, 0, 150);
        auto* element = AddScript<LayoutElement>(rect);
        element->set_preferredWidth(c.preferredWidth);
        EXPECT_EQ(LayoutUtility::GetPreferredWidth(rect), c.expected) << c.preferredWidth;
        // The element's minimum is still -1, so the reported 0 comes through: an opinion on one
        // size does not silence the others.
        EXPECT_EQ(LayoutUtility::GetMinWidth(rect), 0) << "no opinion on the minimum";
        EXPECT_EQ(element->get_layoutPriority(), 1);
    }
}

TEST_F(LayoutFitterTest, AContentSizeFitterSizesItsAxisToItsContentAndLeavesTheAnchors)
{
    struct Case
    {
        ContentSizeFitter::FitMode fit;
        float width;
    };
    using F = ContentSizeFitter::FitMode;
    // The content reports a minimum of 30 and a preferred width of 120. The rectangle starts at
    // 50, different from both, so each mode gives its own result and Unconstrained visibly keeps
    // the start width.
    const Case cases[] = {{F::PreferredSize, 120}, {F::MinSize, 30}, {F::Unconstrained, 50}};
    for (const Case& c : cases)
    {
        LudraEngine::RectTransform* rect = SizedRect("Text", 50, 20);
        const Vector2 anchorMin = rect->get_anchorMin();
        Report(rect, 30, 120);
        auto* fitter = AddScript<ContentSizeFitter>(rect);
        fitter->set_horizontalFit(c.fit);
        // Setting the fit only marks the rectangle; the resize happens in the layout rebuild that
        // rendering brings on.
        RenderCanvases();
        EXPECT_FLOAT_EQ(rect->get_rect().get_width(), c.width) << static_cast<int>(c.fit);
        EXPECT_FLOAT_EQ(rect->get_rect().get_height(), 20) << "the vertical fit is unconstrained";
        EXPECT_EQ(rect->get_anchorMin(), anchorMin);
    }
}

// The fitter runs before the group on its rectangle, so the group places
// its children in the size of its own totals.
TEST_F(LayoutFitterTest, AContentSizeFitterOnAGroupSizesItToTheGroupsTotals)
{
    // Starts far wider than its content, so the fitter has to shrink it. If the group were placed
    // first, the children would share the width of 500.
    LudraEngine::RectTransform* rect = SizedRect("Row", 500, 40);
    auto* group = AddScript<HorizontalLayoutGroup>(rect);
    group->get_padding()->set_left(10);
    group->get_padding()->set_right(10);
    group->set_spacing(5);
    LayoutElement* first = Child(rect, 50, 100, 1);
    LayoutElement* second = Child(rect, 50, 100, 1);
    AddScript<ContentSizeFitter>(rect)->set_horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    RenderCanvases();
    // Padding 10 + 100 + gap 5 + 100 + padding 10 = 225.
    EXPECT_FLOAT_EQ(rect->get_rect().get_width(), 225);
    EXPECT_FLOAT_EQ(PlacedOf(first).width, 100) << "no room beyond the preferred total to share";
    // Left padding 10, the first child's 100 and the gap of 5 put the second child at 115.
    EXPECT_FLOAT_EQ(PlacedOf(second).left, 115);
}

TEST_F(LayoutFitterTest, AnAspectRatioFitterResizesAtOnceFromItsOwnSizeOrItsParents)
{
    struct Case
    {
        const char* what;
        AspectRatioFitter::AspectMode mode;
        float ratio;
        Vector2 sizeDelta;
        Vector2 size;
    };
    using M = AspectRatioFitter::AspectMode;
    // The rectangle starts at 300 by 80 in a parent of 400 by 300. At ratio 2, width 300 gives
    // height 150, and height 80 gives width 160. At ratio 1, fitting takes the parent's smaller
    // side, 300 by 300, and enveloping the larger, 400 by 400. Those two modes stretch the anchors
    // over the parent, so the size delta is the difference from the parent's size: 300 - 400 =
    // -100, and 400 - 300 = 100.
    const Case cases[] = {
        {"width controls height", M::WidthControlsHeight, 2, Vector2(300, 150), Vector2(300, 150)},
        {"height controls width", M::HeightControlsWidth, 2, Vector2(160, 80), Vector2(160, 80)},
        {"fit in parent", M::FitInParent, 1, Vector2(-100, 0), Vector2(300, 300)},
        {"envelope parent", M::EnvelopeParent, 1, Vector2(0, 100), Vector2(400, 400)},
        {"none", M::None, 2, Vector2(300, 80), Vector2(300, 80)},
    };
    for (const Case& c : cases)
    {
        LudraEngine::RectTransform* parent = SizedRect(c.what, 400, 300);
        LudraEngine::RectTransform* rect = SizedRect("Fitted", 300, 80, parent);
        auto* fitter = AddScript<AspectRatioFitter>(rect);
        fitter->set_aspectRatio(c.ratio);
        fitter->set_aspectMode(c.mode);
        // Checked with no canvas rendered in between, since this fitter acts from its setters.
        EXPECT_EQ(rect->get_sizeDelta(), c.sizeDelta) << c.what << ": without a layout rebuild";
        EXPECT_EQ(rect->get_rect().get_size(), c.size) << c.what;
        if (c.mode == M::FitInParent || c.mode == M::EnvelopeParent)
        {
            EXPECT_EQ(rect->get_anchorMin(), Vector2(0, 0)) << c.what;
            EXPECT_EQ(rect->get_anchorMax(), Vector2(1, 1)) << c.what;
        }
    }
    // Valid ratios must log nothing, in any mode.
    EXPECT_EQ(bridgetest::Entries().size(), 0u);
}

TEST_F(LayoutFitterTest, AnAspectRatioThatIsNotAFiniteNumberAboveZeroLeavesTheRectangleWithOneWarning)
{
    // Zero, a negative number, NaN and infinity fail in different ways, so a plain comparison with
    // zero would not reject them all.
    const float ratios[] = {0, -2, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (float ratio : ratios)
    {
        LudraEngine::RectTransform* parent = SizedRect("Parent", 400, 300);
        LudraEngine::RectTransform* rect = SizedRect("Fitted", 300, 80, parent);
        auto* fitter = AddScript<AspectRatioFitter>(rect);
        // The mode is set while the ratio is still the initial one, and the log is cleared after
        // it, so the count below covers only what the bad ratio causes.
        fitter->set_aspectMode(AspectRatioFitter::AspectMode::FitInParent);
        bridgetest::Entries().clear();
        fitter->set_aspectRatio(ratio);
        // A size the fitter would not choose in a parent of 400 by 300; if it still drove the
        // rectangle, this value would be overwritten.
        rect->set_sizeDelta(Vector2(250, 80));
        const Vector2 anchorMax = rect->get_anchorMax();
        // Gives the fitter another chance to act on the same bad ratio, so the single entry
        // expected below also shows that the warning is not repeated.
        fitter->OnRectTransformDimensionsChange();
        EXPECT_EQ(rect->get_sizeDelta(), Vector2(250, 80)) << ratio;
        EXPECT_EQ(rect->get_anchorMax(), anchorMax) << ratio;
        EXPECT_EQ(bridgetest::CountEntries(AspectRatioFitter::kBadRatioText), 1) << ratio;
    }
}

// Runs the scaler against the engine's real screen state, which is global: SetUp saves the view
// record and TearDown restores it, so sizes set by one test do not reach the next.
class CanvasScalerTest : public LayoutFitterTest
{
protected:
    void SetUp() override
    {
        LayoutFitterTest::SetUp();
        // The engine's own screen state: the view record for the size, the
        // device profile for the density.
        InitScreenManager();
        // Saved after the screen manager is initialised and before the first SetScreen, so the
        // restored record is the initialised one.
        m_HeldView = g_ViewInfo;
        SetScreen(800, 600);
    }
    void TearDown() override
    {
        g_ViewInfo = m_HeldView;
        // Drops the device model a test chose, so its density does not carry over.
        SetDeviceProfile(nullptr);
        LayoutFitterTest::TearDown();
    }
    static void SetScreen(uint32_t width, uint32_t height)
    {
        g_ViewInfo.screenWidth = width;
        g_ViewInfo.screenHeight = height;
    }
    // The screen's density is the device model's.
    static void UseDevice(const char* model)
    {
        DeviceProfile profile;
        profile.model = model;
        SetDeviceProfile(&profile);
    }
    ViewInfo m_HeldView{};
    static constexpr const char* kPhone = "iPhone7,2";  // 326 dpi
    // Sets the render mode before any scaler is added, so a scaler meets the canvas already in its
    // final mode.
    LudraEngine::Canvas* MakeCanvas(UI::RenderMode mode = UI::kRenderModeScreenSpaceOverlay)
    {
        LudraEngine::RectTransform* rect = NewRect("Canvas");
        static_cast<UI::Canvas*>(AddNative(rect->get_gameObject(), ClassID_Canvas))->SetRenderMode(mode);
        return rect->GetComponent<LudraEngine::Canvas>();
    }
};

TEST_F(CanvasScalerTest, TheScaleFactorFollowsTheModeTheScreenAndTheReferenceResolution)
{
    struct Case
    {
        const char* what;
        CanvasScaler::ScaleMode mode;
        CanvasScaler::ScreenMatchMode match;
        float weight;
        const char* device;
        bool world;
        float scaleFactor;
        float referencePixelsPerUnit;
    };
    using S = CanvasScaler::ScaleMode;
    using M = CanvasScaler::ScreenMatchMode;
    // The screen is 1600 by 600 and the reference resolution is left at its initial value, giving
    // a width ratio of 2 and a height ratio of 1. Matching halfway gives the square root of 2 × 1,
    // about 1.414; Expand takes the smaller ratio and Shrink the larger. In points the factor is
    // dpi / 72, so 326 gives about 4.53 and the unknown density falls back to 96 / 72, about 1.33.
    // The reference pixels per unit stay at 75 at each density, so they do not depend on the
    // screen.
    const Case cases[] = {
        {"match the width", S::ScaleWithScreenSize, M::MatchWidthOrHeight, 0, kPhone, false, 2, 100},
        {"match the height", S::ScaleWithScreenSize, M::MatchWidthOrHeight, 1, kPhone, false, 1, 100},
        {"match halfway", S::ScaleWithScreenSize, M::MatchWidthOrHeight, 0.5f, kPhone, false, std::sqrt(2.0f), 100},
        {"expand", S::ScaleWithScreenSize, M::Expand, 0, kPhone, false, 1, 100},
        {"shrink", S::ScaleWithScreenSize, M::Shrink, 0, kPhone, false, 2, 100},
        {"points at 326 dpi", S::ConstantPhysicalSize, M::MatchWidthOrHeight, 0, kPhone, false, 326.0f / 72, 75},
        {"points at 163 dpi", S::ConstantPhysicalSize, M::MatchWidthOrHeight, 0, "iPhone2,1", false, 163.0f / 72, 75},
        // The device layer reports an unknown density as -1.
        {"points at an unknown dpi", S::ConstantPhysicalSize, M::MatchWidthOrHeight, 0, "Unknown", false, 96.0f / 72,
         75},
        {"constant pixel size", S::ConstantPixelSize, M::MatchWidthOrHeight, 0, kPhone, false, 3, 100},
        {"a world canvas", S::ScaleWithScreenSize, M::Shrink, 0, kPhone, true, 4, 100},
    };
    SetScreen(1600, 600);
    for (const Case& c : cases)
    {
        UseDevice(c.device);
        LudraEngine::Canvas* canvas =
            MakeCanvas(c.world ? UI::kRenderModeWorldSpace : UI::kRenderModeScreenSpaceOverlay);
        auto* scaler = AddScript<CanvasScaler>(canvas, false);
        scaler->set_uiScaleMode(c.mode);
        scaler->set_screenMatchMode(c.match);
        scaler->set_matchWidthOrHeight(c.weight);
        // Values of 3 and 4 match no other expected factor, so a result of 3 can only come from
        // the constant mode and 4 only from the world canvas.
        scaler->set_scaleFactor(3);
        scaler->set_dynamicPixelsPerUnit(4);
        // Enabled once all settings are in place, with no Update afterwards: enabling alone has to
        // bring the canvas up to date.
        scaler->set_enabled(true);
        EXPECT_NEAR(canvas->get_scaleFactor(), c.scaleFactor, 1e-5f) << c.what;
        EXPECT_NEAR(canvas->get_referencePixelsPerUnit(), c.referencePixelsPerUnit, 1e-4f) << c.what;
    }
}

TEST_F(CanvasScalerTest, ABadReferenceResolutionOrAnEmptyScreenKeepsTheScaleFactorWithOneWarning)
{
    struct Case
    {
        const char* what;
        Vector2 reference;
        uint32_t screenWidth;
    };
    // The first three cases spoil the reference resolution and keep the screen; the last keeps a
    // good reference and empties the screen. Both kinds share one warning text.
    const Case cases[] = {
        {"a zero width", Vector2(0, 600), 1600},
        {"a negative height", Vector2(800, -600), 1600},
        {"not a number", Vector2(std::numeric_limits<float>::quiet_NaN(), 600), 1600},
        {"an empty screen", Vector2(800, 600), 0},
    };
    for (const Case& c : cases)
    {
        // Restores a good screen on each turn, as the case before may have changed its width.
        SetScreen(1600, 600);
        LudraEngine::Canvas* canvas = MakeCanvas();
        auto* scaler = AddScript<CanvasScaler>(canvas);
        scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->Update();
        // Brings the factor to 1600 / 800 = 2 first, so that keeping it can be told apart from a
        // reset to 1.
        ASSERT_FLOAT_EQ(canvas->get_scaleFactor(), 2) << c.what;

        bridgetest::Entries().clear();
        scaler->set_referenceResolution(c.reference);
        SetScreen(c.screenWidth, 600);
        // Updates twice, as two frames would, to show that the warning is given once and not per
        // frame.
        scaler->Update();
        scaler->Update();
        EXPECT_FLOAT_EQ(canvas->get_scaleFactor(), 2) << c.what;
        EXPECT_EQ(bridgetest::CountEntries(CanvasScaler::kBadResolutionText), 1) << c.what;
        // Takes this scaler out of play before the next case changes the screen again.
        scaler->set_enabled(false);
    }
}

TEST_F(CanvasScalerTest, ADisabledScalerLeavesItsCanvasAtOneAndAHundred)
{
    LudraEngine::Canvas* canvas = MakeCanvas();
    auto* scaler = AddScript<CanvasScaler>(canvas);
    // Both values differ from 1 and 100, so the reset on disabling is visible in each.
    scaler->set_scaleFactor(2.5f);
    scaler->set_referencePixelsPerUnit(50);
    scaler->Update();
    EXPECT_FLOAT_EQ(canvas->get_scaleFactor(), 2.5f);
    EXPECT_FLOAT_EQ(canvas->get_referencePixelsPerUnit(), 50);
    scaler->set_enabled(false);
    EXPECT_FLOAT_EQ(canvas->get_scaleFactor(), 1);
    EXPECT_FLOAT_EQ(canvas->get_referencePixelsPerUnit(), 100);

    // A scaler on a nested canvas leaves the root's values alone.
    LudraEngine::RectTransform* nested = NewRect("Nested", canvas->get_transform());
    AddNative(nested->get_gameObject(), ClassID_Canvas);
    auto* inner = AddScript<CanvasScaler>(nested->GetComponent<LudraEngine::Canvas>());
    // If the nested scaler reached the root canvas, the factor would become 7; it must stay at the
    // 1 that disabling the outer scaler left.
    inner->set_scaleFactor(7);
    inner->Update();
    EXPECT_FLOAT_EQ(canvas->get_scaleFactor(), 1);
}
}  // namespace LayoutFitterTests
