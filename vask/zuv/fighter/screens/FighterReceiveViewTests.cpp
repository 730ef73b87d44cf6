// The received-fighter view on the player's own frames (a thirtieth of a
// second each), opened by the receive queue through the view manager: the
// view's depth, the avatar drawn above it on the interface's layer, hiding
// the avatar of the screen below; three initial stars landing at -45, 0 and
// 45 half a second, 0.7 and 0.9 s after the avatar has grown, the sure
// button with the third; the chip line for a fighter owned before and none
// for a new one; the guide's close selecting the fighter and closing the
// view; after it, the screen below's avatar back at its queue.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/fighter/module/FighterAvatarManager.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/module/FighterReceiveManager.h"
#include "vask/zuv/fighter/screens/FighterReceiveView.h"

namespace fighter_receive_view_tests
{
using LudraEngine::GameObject;
using vask::zuv::GuideOperateArgs;
using vask::zuv::MainEvents;
using vask::zuv::Zuv;
using vask::zuv::basal::ViewKeys;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::fighter::FighterAvatarManager;
using vask::zuv::fighter::FighterCallTipsUIController;
using vask::zuv::fighter::FighterReceiveInfo;
using vask::zuv::fighter::FighterReceiveManager;
using vask::zuv::testing::FighterWorld;
namespace fx = vask::zuv::testing::fighterfix;

void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<FighterCallTipsUIController>();
    Kelto::ClassOf<assettest::FiberRoot>();
}

using testtree::NewObject;
using testtree::NewWith;

// An avatar: a mesh renderer whose own material draws at `queue`.
GameObject* Avatar(const char* name, int32_t queue)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    auto* renderer = go->AddComponent<LudraEngine::MeshRenderer>();
    auto* material = Kelto::New<LudraEngine::Material>(
        LudraEngine::Shader::Find(Kelto::Str(LudraLiterals::kWidgetDefaultShader)));
    material->set_renderQueue(queue);
    auto* materials = Kelto::Array<LudraEngine::Material*>::New(1);
    (*materials)[0] = material;
    renderer->set_sharedMaterials(materials);
    return go;
}

int32_t QueueOf(GameObject* avatar)
{
    return avatar->GetComponent<LudraEngine::Renderer>()->get_sharedMaterial()->get_renderQueue();
}

FighterCallTipsUIController* NewView()
{
    GameObject* root = NewObject("FighterReceive", nullptr);
    root->SetActive(false);
    root->AddComponent<vask::widgets::UIPanel>();
    auto* view = root->AddComponent<FighterCallTipsUIController>();
    view->titleIcon = NewWith<vask::widgets::UISprite>("Title", root);
    view->nameContainer = NewObject("NameGroup", root);
    view->nameLabel = NewWith<vask::widgets::UILabel>("Name", view->nameContainer);
    view->nameContainer->SetActive(false);
    view->starIcon = NewWith<vask::widgets::UISprite>("Star", root);
    view->starIcon->SetActive(false);
    view->infoLabel = NewWith<vask::widgets::UILabel>("Chips", root);
    view->sureBtn = NewObject("Sure", root);
    view->sureBtn->SetActive(false);
    for (auto field : {&FighterCallTipsUIController::bg1_TopLeft, &FighterCallTipsUIController::bg1_TopRight,
                       &FighterCallTipsUIController::bg1_ButtomLeft, &FighterCallTipsUIController::bg1_ButtomRight,
                       &FighterCallTipsUIController::bg2})
        view->*field = NewWith<vask::widgets::UISprite>("Corner", root);
    return view;
}

FighterReceiveInfo* Received(int32_t itemID, bool called)
{
    auto* info = Kelto::New<FighterReceiveInfo>();
    info->set_ItemID(itemID);
    info->set_Star(3);
    info->set_Called(called);
    return info;
}

int RunReceiveView()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    Zuv::Init();
    Zuv::SetupLudraRoot(NewObject("Root", nullptr)->AddComponent<assettest::FiberRoot>());
    FighterWorld world;
    auto* views = Kelto::New<vask::zuv::basal::ViewManager>();
    Zuv::AddElement(Zuv::KeyOf<vask::zuv::basal::ViewManager>(), views);
    FighterCallTipsUIController* view = NewView();
    views->Register(Kelto::New<vask::zuv::basal::View>(Kelto::Str(ViewKeys::FIGHTER_RECEIVE_VIEW),
                                                       Kelto::New<vask::zuv::basal::GameObjectViewRootLoader>(view->get_gameObject()),
                                                       vask::zuv::basal::ViewType::BOX));
    auto* below = Avatar("Below", 3003);
    FighterAvatarManager::GetIns()->AddAvatar(Kelto::Str("screen_below"), below);
    // Bo: three initial stars, no avatar of his own (the test hands one in).
    world.Own(FighterWorld::Message(fx::kBo, FighterType::GENERAL, 10));
    FighterReceiveManager* receive = FighterReceiveManager::Create();

    // A new fighter: the depth, the avatar drawn above the view.
    receive->AddInfo(Received(fx::kBo, false));
    harness.RunUntil([&] { return view->get_gameObject()->get_activeSelf() && view->info != nullptr; }, "the view opens", 120);
    auto* panel = view->GetComponent<vask::widgets::UIPanel>();
    harness.Check(panel->get_depth() == 27400, "the view's panel at depth 27400");
    auto* figure = Avatar("Figure", 3000);
    view->LoadAvatarCallback(figure);
    harness.Check(QueueOf(figure) == panel->startingRenderQueue + 30 && figure->get_layer() == 5 && !below->get_activeSelf(),
                  "the avatar draws 30 above the view's queue on layer 5, the screen below's hidden");

    // The stars after the 0.3 s growth: each lands 0.5 s after its start,
    // 0.2 s apart; the sure button with the third.
    harness.RunUntil([&] { return view->nameContainer->get_activeSelf(); }, "the avatar grows", 60);
    std::vector<int> landed;
    for (int frame = 1; frame <= 40 && landed.size() < 3; ++frame)
    {
        harness.RunFrames(1);
        while (static_cast<int32_t>(landed.size()) < view->starIconList->get_Count())
            landed.push_back(frame);
        if (landed.size() < 3)
            harness.Check(!view->sureBtn->get_activeSelf(), "no sure button before the third star");
    }
    const auto near = [](int frame, float seconds) { return std::abs(frame - seconds * 30.0f) <= 1.5f; };
    harness.Check(landed.size() == 3 && near(landed[0], 0.5f) && near(landed[1], 0.7f) && near(landed[2], 0.9f),
                  "the stars land 0.5, 0.7 and 0.9 s after the growth");
    bool placed = view->starIconList->get_Count() == 3;
    for (int32_t i = 0; placed && i < 3; ++i)
    {
        const LudraEngine::Vector3 at = view->starIconList->get_Item(i)->get_transform()->get_localPosition();
        placed = std::abs(at.x - (i - 1) * 45.0f) < 1e-3f && std::abs(at.y + 65) < 1e-3f;
    }
    harness.Check(placed, "at x -45, 0 and 45");
    harness.Check(view->sureBtn->get_activeSelf() && !view->infoLabel->get_activeSelf(), "the sure button; a new fighter, no chip line");

    // The guide's close: Bo selected, the view closed, the screen below's
    // avatar back at its queue.
    MainEvents::get_INS()->onGuideOperate->Trigger(
        nullptr, GuideOperateArgs::Create(vask::zuv::basal::ZuvOperationType::CLOSE_CALL_FIGHTER_VIEW,
                                          Kelto::New<GuideOperateArgs::ParamList>()));
    harness.RunUntil([&] { return !view->get_gameObject()->get_activeSelf(); }, "the view closes", 120);
    harness.Check(world.roster->get_SelectedFighter() != nullptr && world.roster->get_SelectedFighter()->get_ItemID() == fx::kBo,
                  "the guide's close selects the fighter like the button");
    harness.Check(below->get_activeSelf() && QueueOf(below) == 3003 && view->starIconList->get_Count() == 0 &&
                      !view->sureBtn->get_activeSelf(),
                  "after closing, the avatar below shows at its queue and the stars are gone");

    // A fighter owned before: the chip line.
    receive->AddInfo(Received(fx::kBo, true));
    harness.RunUntil([&] { return view->get_gameObject()->get_activeSelf() && view->info != nullptr; }, "the view opens again", 120);
    view->LoadAvatarCallback(Avatar("Figure2", 3000));
    harness.RunUntil([&] { return view->sureBtn->get_activeSelf(); }, "the stars land again", 90);
    const std::string line = vask::zuv::basal::ZuvLudraUtil::GetLabelText(view->infoLabel)->ToUTF8();
    harness.Check(view->infoLabel->get_activeSelf() &&
                      line.find(std::to_string(vask::zuv::fighter::FighterOwner::GetFighter2ChipNum(3))) != std::string::npos,
                  "a fighter owned before shows the chip line");
    FighterAvatarManager::ins = nullptr;
    FighterReceiveManager::INS = nullptr;
    return harness.Finish();
}
}  // namespace fighter_receive_view_tests

TEST(FighterReceiveView, TheAvatarGrowsTheStarsLandOneByOneAndTheSureButtonSelectsTheFighter)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(fighter_receive_view_tests::RunReceiveView()), ::testing::ExitedWithCode(0), "");
}

