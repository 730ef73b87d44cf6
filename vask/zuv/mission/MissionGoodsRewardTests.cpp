// The goods reward pop-up's layout for its icon count, and its confirm
// button and the guide closing pop-up box 1.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/mission/MissionGoodsReward.h"

namespace goodsrewardtest
{
using LudraEngine::GameObject;
using vask::zuv::mission::MissionGoodsRewardController;

// Handed to the harness through its options. The classes returned are dropped; the calls are made
// for their effect.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
    Kelto::ClassOf<MissionGoodsRewardController>();
}

GameObject* NewObject(const char* name, GameObject* parent)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    return go;
}

// Sets the width alone, since the heights are what the layout has to work out.
GameObject* NewSprite(const char* name, GameObject* parent, int32_t width)
{
    GameObject* go = NewObject(name, parent);
    go->AddComponent<vask::widgets::UISprite>()->set_width(width);
    return go;
}

// Builds the pop-up by hand, checks the layout for several counts and then the ways to close it.
// The icon template and the effect stay unset: UpdatePosition uses neither, and OnEnable skips a
// missing effect.
int RunLayout()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    GameObject* root = NewObject("RewardPopUp", nullptr);
    // Inactive while it is put together, so that the controller wakes at SetActive(true) with its
    // fields filled in. Awake binds the click only if confirmBtn is already there, and the click
    // check further down depends on that.
    root->SetActive(false);
    root->AddComponent<vask::widgets::UISprite>();
    auto* box = root->AddComponent<MissionGoodsRewardController>();
    box->bg = NewSprite("Bg", root, 600);
    box->title = NewObject("Title", root);
    box->goodsBg = NewSprite("GoodsBg", root, 560);
    box->scrollView = NewObject("Scroll", root);
    box->scrollView->AddComponent<vask::widgets::UIPanel>();
    box->goodsGrid = NewObject("Grid", box->scrollView);
    auto* grid = box->goodsGrid->AddComponent<vask::widgets::UIGrid>();
    grid->maxPerLine = 5;
    grid->cellWidth = 100;
    grid->cellHeight = 100;
    box->confirmBtn = NewObject("Confirm", root);
    // An x other than 0, to show that the layout keeps the button's own x.
    box->confirmBtn->get_transform()->set_localPosition(LudraEngine::Vector3(12, 0, 0));
    root->SetActive(true);

    // With 5 a row and cells of 100: rows (at most 3), the icons' background
    // height, the grid's x, the whole height.
    struct Case
    {
        // The rows expected after the cap, and with x below the expected left start of the grid.
        int32_t count, rows;
        float x;
    };
    // The cases are a part of a row (-0.5 * 100 * 3 + 5 = -145), exactly one row, one icon over,
    // more than three rows, and none. They run on the same box without a reset, so each layout has
    // to replace all that the one before it set.
    for (const Case& c : {Case{3, 1, -145}, Case{5, 1, -245}, Case{6, 2, -245}, Case{16, 3, -245}, Case{0, 0, 5}})
    {
        box->UpdatePosition(c.count);
        // A cell of 100 plus 10 for a row: 3 rows give 330, and the frame 520.
        const int32_t back = c.rows * 110;
        const int32_t height = back + 190;
        const LudraEngine::Vector4 clip = box->scrollView->GetComponent<vask::widgets::UIPanel>()->get_baseClipRegion();
        const LudraEngine::Vector3 at = box->goodsGrid->get_transform()->get_localPosition();
        // Gathers the measured values as the check's message, starting with the count to name the
        // case.
        const std::string seen = std::to_string(c.count) + ": back " +
                                 std::to_string(box->goodsBg->GetComponent<vask::widgets::UISprite>()->get_height()) +
                                 " clip " + std::to_string(clip.w) + " grid " + std::to_string(at.x) + "," +
                                 std::to_string(at.y) + " bg " +
                                 std::to_string(box->bg->GetComponent<vask::widgets::UISprite>()->get_height());
        // A widget is never less than 2 high: the empty pack's background
        // keeps that, the layout goes on from 0.
        const int32_t shownBack = back > 2 ? back : 2;
        // The floats can be compared exactly because these inputs give whole numbers. For 6 icons:
        // clip 560 by 210, grid at (-245, 108), frame 410, title at 155, button at -145. The
        // clip's 560 is the width given to GoodsBg.
        harness.Check(box->goodsBg->GetComponent<vask::widgets::UISprite>()->get_height() == shownBack &&
                          clip.z == 560 && clip.w == static_cast<float>(back - 10) && at.x == c.x &&
                          at.y == static_cast<float>(back / 2 - 2) &&
                          box->bg->GetComponent<vask::widgets::UISprite>()->get_height() == height &&
                          root->GetComponent<vask::widgets::UISprite>()->get_height() == height &&
                          box->title->get_transform()->get_localPosition().y == static_cast<float>(height / 2 - 50) &&
                          box->confirmBtn->get_transform()->get_localPosition().y == static_cast<float>(60 - height / 2) &&
                          box->confirmBtn->get_transform()->get_localPosition().x == 12.0f,
                      seen.c_str());
    }

    // The confirm button and the guide's closing operation close pop-up 1.
    std::string closed;
    using CloseEvent = vask::zuv::MainEvents::E<vask::zuv::RequestPopBoxCloseArgs*>;
    // Kept in a handle because the same handler is needed again for the removal at the end. It
    // writes to the local string by reference, so it must be off the event before this function
    // returns.
    Kelto::Handle<CloseEvent::Handler> onClose(CloseEvent::Handler::FromLambda(
        [&closed](CloseEvent::Info* info) { closed += std::to_string(info->Args->get_ID()) + ";"; }));
    vask::zuv::MainEvents* events = vask::zuv::MainEvents::get_INS();
    events->onRequestPopBoxClose->Add(onClose.Get());
    // Invokes the delegate that Awake stored on the button, without going through any input.
    Kelto::NotNull(vask::widgets::UIEventListener::Get(box->confirmBtn)->onClick.Get())->Invoke(box->confirmBtn);
    events->onGuideOperate->Trigger(nullptr, vask::zuv::GuideOperateArgs::Create(
                                                 vask::zuv::basal::ZuvOperationType::CLOSE_MISSION_AWARD_UI, nullptr));
    // One close request from the button and one from the guide, both for box 1.
    harness.Check(closed == "1;1;", closed.c_str());
    // Disabling the root runs OnDisable, which takes the controller off the guide's event; the
    // unchanged string below proves it.
    root->SetActive(false);
    events->onGuideOperate->Trigger(nullptr, vask::zuv::GuideOperateArgs::Create(
                                                 vask::zuv::basal::ZuvOperationType::CLOSE_MISSION_AWARD_UI, nullptr));
    harness.Check(closed == "1;1;", "a hidden pop-up no longer follows the guide");
    events->onRequestPopBoxClose->Remove(onClose.Get());
    return harness.Finish();
}
}  // namespace goodsrewardtest

TEST(MissionGoodsRewardController, LaysOutUpToThreeRowsAndClosesAsPopUpOne)
{
    // In this style the child process runs the test binary anew up to the EXPECT_EXIT, so the
    // harness starts in a process of its own. The flag must be set before that statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The value RunLayout returns becomes the child's exit code, and 0 is the pass.
    EXPECT_EXIT(std::exit(goodsrewardtest::RunLayout()), ::testing::ExitedWithCode(0), "");
}
