// The recycling list on the engine's frames: five items of 100 under a
// clipped panel 400 wide whose clip offset moves the list's window; what
// wraps, what it reports, the bounds, culling that spares a pressed item,
// a vertical list's indices and the edit hook (an item's name ends in "-"
// while culled).
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector4.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UIWrapContent.h"
#include "vask/widgets/render/UIPanel.h"

using namespace vask::widgets;
using LudraEngine::GameObject;
using LudraEngine::Vector2;
using LudraEngine::Vector3;

namespace wraptest
{
std::string gReported;

struct List
{
    UIPanel* panel;
    UIWrapContent* wrap;
    std::string Positions() const
    {
        std::string s;
        LudraEngine::Transform* t = wrap->get_transform();
        for (int32_t i = 0; i < t->get_childCount(); ++i)
        {
            const Vector3 p = t->GetChild(i)->get_localPosition();
            s += std::to_string(static_cast<int>(p.x + p.y)) + (t->GetChild(i)->get_gameObject()->get_activeSelf() ? " " : "- ");
        }
        return s;
    }
};

// The panel's window, 400 long around the panel's origin, is centred on
// 200 (-200 for a vertical list) in the list's space.
List NewList(const char* name, UIScrollView::Movement movement, int32_t minIndex = 0, int32_t maxIndex = 0)
{
    const bool horizontal = movement == UIScrollView::Movement::Horizontal;
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    UIPanel* panel = go->AddComponent<UIPanel>();
    panel->set_clipping(UIPanel::Clipping::SoftClip);
    panel->set_baseClipRegion(horizontal ? LudraEngine::Vector4(0, 0, 400, 100) : LudraEngine::Vector4(0, 0, 100, 400));
    UIScrollView* scroll = go->AddComponent<UIScrollView>();
    scroll->movement = movement;
    auto* content = Kelto::New<GameObject>(Kelto::Str("Content"));
    content->get_transform()->SetParent(go->get_transform(), false);
    content->get_transform()->set_localPosition(horizontal ? Vector3(-200, 0, 0) : Vector3(0, 200, 0));
    for (int i = 0; i < 5; ++i)
    {
        auto* item = Kelto::New<GameObject>(Kelto::Str(("Item" + std::to_string(i)).c_str()));
        item->get_transform()->SetParent(content->get_transform(), false);
        item->get_transform()->set_localPosition(horizontal ? Vector3(i * 100.0f, 0, 0) : Vector3(0, -i * 100.0f, 0));
    }
    UIWrapContent* wrap = content->AddComponent<UIWrapContent>();
    wrap->minIndex = minIndex;
    wrap->maxIndex = maxIndex;
    wrap->onInitializeItem = UIWrapContent::OnInitializeItem::FromLambda([](GameObject*, int32_t wrapIndex, int32_t real) {
        gReported += "(" + std::to_string(wrapIndex) + " " + std::to_string(real) + ")";
    });
    return {panel, wrap};
}

int Run()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<UICamera>();
        Kelto::ClassOf<UIPanel>();
        Kelto::ClassOf<UIScrollView>();
        Kelto::ClassOf<UIWrapContent>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();

    List list = NewList("Horizontal", UIScrollView::Movement::Horizontal);
    gReported.clear();
    harness.RunFrames(1);
    harness.Check(gReported.starts_with("(0 0)(1 1)(2 2)(3 3)(4 4)"), ("the first pass reports all: " + gReported).c_str());
    // The centre at 250: the item at 0 is exactly at -extents and stays.
    gReported.clear();
    list.panel->set_clipOffset(Vector2(50, 0));
    harness.Check(gReported.empty() && list.Positions() == "0 100 200 300 400 ", "an item at -extents does not wrap");
    list.panel->set_clipOffset(Vector2(100, 0));
    harness.Check(gReported == "(0 5)" && list.Positions() == "500 100 200 300 400 ",
                  ("centre 300: item 0 moves to 500 as 5: " + gReported + " at " + list.Positions()).c_str());
    UIScrollView* scroll = list.panel->GetComponent<UIScrollView>();
    harness.Check(!scroll->restrictWithinPanel, "an unbounded list scrolls freely");
    list.panel->get_gameObject()->SetActive(false);

    // Bounds 0..9: neither -1 nor 10 is taken, and the scroll view then
    // springs back.
    List bounded = NewList("Bounded", UIScrollView::Movement::Horizontal, 0, 9);
    harness.RunFrames(1);
    gReported.clear();
    bounded.panel->set_clipOffset(Vector2(-100, 0));
    UIScrollView* boundedScroll = bounded.panel->GetComponent<UIScrollView>();
    harness.Check(gReported.empty() && bounded.Positions() == "0 100 200 300 400 " && boundedScroll->restrictWithinPanel,
                  ("-1 is refused: " + bounded.Positions()).c_str());
    for (int x = 0; x <= 700; x += 100)
        bounded.panel->set_clipOffset(Vector2(static_cast<float>(x), 0));
    harness.Check(bounded.Positions() == "500 600 700 800 900 " && boundedScroll->restrictWithinPanel,
                  ("10 and 11 are refused: " + bounded.Positions()).c_str());
    bounded.panel->set_clipOffset(Vector2(500, 0));
    harness.Check(!boundedScroll->restrictWithinPanel && bounded.Positions() == "500 600 700 800 900 ",
                  ("within the bounds again it scrolls freely: " + bounded.Positions()).c_str());
    bounded.panel->get_gameObject()->SetActive(false);

    // Under a window of 200 the items at 0 and 400 lie outside it and an
    // item's length around it: culled, unless a touch presses one.
    List narrow = NewList("Narrow", UIScrollView::Movement::Horizontal);
    narrow.panel->set_baseClipRegion(LudraEngine::Vector4(0, 0, 200, 100));
    UICamera::IsPressed(nullptr);  // makes the camera's pointer state
    UICamera::controller->pressed = narrow.wrap->get_transform()->GetChild(4)->get_gameObject();
    harness.RunFrames(1);
    UICamera::controller->pressed = nullptr;
    harness.Check(narrow.Positions() == "0- 100 200 300 400 ", ("culled but the pressed item: " + narrow.Positions()).c_str());
    narrow.panel->get_gameObject()->SetActive(false);

    // A vertical list runs down: 0, -1, -2 ...
    NewList("Vertical", UIScrollView::Movement::Vertical);
    gReported.clear();
    harness.RunFrames(1);
    harness.Check(gReported.starts_with("(0 0)(1 -1)(2 -2)(3 -3)(4 -4)"), ("vertical: " + gReported).c_str());

    list.wrap->minIndex = 5;
    list.wrap->maxIndex = 2;
    list.wrap->OnValidate();
    harness.Check(list.wrap->maxIndex == 5, "OnValidate raises maxIndex to minIndex");
    return harness.Finish();
}
}  // namespace wraptest

TEST(UIWrapContent, WrapsItemsThatLeaveTheWindowReportsTheirIndicesAndKeepsItsBounds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(wraptest::Run()), ::testing::ExitedWithCode(0), "");
}
