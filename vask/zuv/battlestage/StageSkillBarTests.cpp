// The lord's skill bar in the screen harness, its buttons built in code: a
// bar of four rests at its places and depths; the manual bar gathers onto a
// locked-in choice and the automatic one shows only the chosen skill; taps
// choose nothing in the arena or a guild war or once the lord has locked a
// choice in, and the guide's tap operation taps the button its parameter
// names; the battle screen swaps the bar's kind when automatic battle is
// switched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/battlestage/StageScreenSupport.h"
#include "Tests/vask/zuv/battlestage/StageTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "Tests/vask/zuv/MemoryLocalStore.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/battlestage/BattleSceneControllers.h"
#include "vask/zuv/battlestage/BattleSetting.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/StageElementManager.h"
#include "vask/zuv/battlestage/StageSkillBar.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/util/LocalData.h"

namespace skillbartest
{
using namespace vask::zuv;
using namespace vask::zuv::battlestage;
using LudraEngine::GameObject;
namespace L = LudraLiterals;
using stagescreen::NewObject;

void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UISlider>();
    Kelto::ClassOf<StageSkillItemController>();
    Kelto::ClassOf<BattleWidgetUIController>();
    Kelto::ClassOf<vask::zuv::testing::MemoryLocalStore>();
}

ScreenHarness& Launch()
{
    return stagescreen::Launch(&DeclareClasses);
}


// A button: its widget, background, icon, state mark and cost.
GameObject* NewButton(GameObject* parent)
{
    GameObject* button = NewObject("Skill", parent);
    button->AddComponent<vask::widgets::UISprite>();
    auto* item = button->AddComponent<StageSkillItemController>();
    item->bg = NewObject("Bg", button)->AddComponent<vask::widgets::UISprite>();
    item->icon = NewObject("Icon", button)->AddComponent<vask::widgets::UISprite>();
    item->stateMark = NewObject("Mark", button)->AddComponent<vask::widgets::UISprite>();
    item->costLabel = NewObject("Cost", button)->AddComponent<vask::widgets::UILabel>();
    item->Awake();
    return button;
}

void MakeSetting(bool automatic)
{
    Zuv::GetPValue()->SetText(Kelto::Str(L::kStageSpeedTableKey),
                              Kelto::Str(R"({"Levels": [{"PLevel": 0, "VIPLevel": 0, "Speed": 1.0, "Tips": "", "Index": 0}]})"));
    Zuv::LocalData = Kelto::New<util::LocalData>(Kelto::Str("p1"), Kelto::New<vask::zuv::testing::MemoryLocalStore>());
    BattleSetting::set_Current(BattleSetting::Create());
    BattleSetting::get_Current()->autoBattle = automatic;
}

// The lord of a stage of the type with both its skills learnt and energy
// for the blast.
StageBattler* LordOn(BattleStage* stage, int32_t type)
{
    using namespace stagetest;
    stage->CreateBattle(Field(1, {Team(1, {Formation({Battler(kLord, 1, 0, 1000, {{kStrike, 1}, {kBlast, 1}}, 80)})}),
                                  Team(0, {Formation({Battler(kImp, 4, 0, 500, {{kStrike, 1}})})})},
                              type));
    StageBattlefield* field = stage->get_Battlefield();
    field->NextWave();
    field->NextFormation(battle::Camp::ATTACK);
    return field->get_SelfLord();
}

std::vector<float> Xs(StageSkillInteraction::ObjectList* buttons)
{
    std::vector<float> xs;
    for (int32_t i = 0; i < buttons->get_Count(); ++i)
        xs.push_back(buttons->get_Item(i)->get_transform()->get_localPosition().x);
    return xs;
}

std::vector<float> Alphas(StageSkillInteraction::ObjectList* buttons)
{
    std::vector<float> alphas;
    for (int32_t i = 0; i < buttons->get_Count(); ++i)
        alphas.push_back(buttons->get_Item(i)->GetComponent<StageSkillItemController>()->get_Widget()->get_alpha());
    return alphas;
}

// Each button's x, tenths of alpha and depth, for a failure's message.
std::string Shown(StageSkillInteraction::ObjectList* buttons)
{
    std::string text;
    const std::vector<float> xs = Xs(buttons), alphas = Alphas(buttons);
    for (int32_t i = 0; i < buttons->get_Count(); ++i)
        text += " " + std::to_string(int(xs[i])) + "/" + std::to_string(int(alphas[i] * 10)) + "/" +
                std::to_string(buttons->get_Item(i)->GetComponent<StageSkillItemController>()->get_Depth());
    return text;
}

int RunBar()
{
    ScreenHarness& harness = Launch();
    vask::zuv::testing::DomainTestHost host;
    stagetest::LoadStageConfig(host);
    MakeSetting(false);
    std::vector<std::string> tips;
    MainEvents::get_INS()->onRequestTipBoxOpen->Add(MainEvents::E<TipBoxArgs*>::Handler::FromLambda(
        [&tips](MainEvents::E<TipBoxArgs*>::Info* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));

    Kelto::Handle<BattleStage> stage(BattleStage::Create());
    StageBattler* lord = LordOn(stage.Get(), 1);
    StageSkill* strike = lord->GetSkill(stagetest::kStrike);
    StageSkill* blast = lord->GetSkill(stagetest::kBlast);
    GameObject* bar = NewObject("Bar", nullptr);
    auto* buttons = Kelto::New<StageSkillInteraction::ObjectList>();
    for (int32_t i = 0; i < 4; ++i)
    {
        GameObject* button = NewButton(bar);
        button->GetComponent<StageSkillItemController>()->Init(i == 2 ? blast : strike, i, 4);
        buttons->Add(button);
    }
    lord->RoundEnd();  // the lord waits for the player's choice
    lord->UpdateSkillState();

    // Spread: the last at 0, each 98 left of the next, drawn above it.
    Kelto::Handle<StageSkillInteraction> manual(StageSkillInteraction::Create(
        nullptr, lord, buttons, nullptr, nullptr, StageSkillInteraction::Type::MANUAL_BATTLE));
    manual->Start();
    manual->Start();
    harness.RunFrames(20);
    std::vector<int32_t> depths;
    for (int32_t i = 0; i < buttons->get_Count(); ++i)
        depths.push_back(buttons->get_Item(i)->GetComponent<StageSkillItemController>()->get_Depth());
    harness.Check(Xs(buttons) == std::vector<float>({-294, -196, -98, 0}) && depths == std::vector<int32_t>({0, 10, 20, 30}),
                  "four buttons rest at -294, -196, -98 and 0 with depths 0, 10, 20 and 30");
    harness.Check(Alphas(buttons) == std::vector<float>({1, 1, 1, 1}), "and show while the player may choose");

    // The guide's tap of button 2 chooses its skill; the bar gathers onto it.
    auto* param = Kelto::New<GuideOperateArgs::ParamList>();
    param->Add(Kelto::Str("2"));
    MainEvents::get_INS()->onGuideOperate->Trigger(nullptr, GuideOperateArgs::Create(basal::ZuvOperationType::SWITCH_BATTLE_SPEED, param));
    harness.Check(lord->get_SelectedSkill() == nullptr, "another operation taps nothing");
    MainEvents::get_INS()->onGuideOperate->Trigger(nullptr, GuideOperateArgs::Create(basal::ZuvOperationType::USE_SKILL, param));
    harness.Check(lord->get_SelectedSkill() == blast && lord->get_LockedSkill(), "the guide's tap of 2 chooses button 2's skill");
    harness.RunFrames(20);
    harness.Check(Xs(buttons) == std::vector<float>({0, 0, 0, 0}) && Alphas(buttons) == std::vector<float>({0, 0, 1, 0}) &&
                      buttons->get_Item(2)->GetComponent<StageSkillItemController>()->get_Depth() == 100,
                  ("a locked-in choice gathers the bar onto the chosen button, on top:" + Shown(buttons)).c_str());
    tips.clear();
    buttons->get_Item(0)->GetComponent<StageSkillItemController>()->OnClick();
    harness.Check(lord->get_SelectedSkill() == blast, "after the lock a tap changes nothing");
    harness.Check(tips.size() == 1, "a tap on a skill that cannot be chosen says why");

    // The automatic bar shows only the chosen skill.
    manual->Dispose();
    manual->Dispose();
    Kelto::Handle<StageSkillInteraction> automatic(
        StageSkillInteraction::CreateByOld(manual.Get(), StageSkillInteraction::Type::AUTO_BATTLE));
    automatic->Start();
    harness.RunFrames(3);
    harness.Check(Alphas(buttons) == std::vector<float>({0, 0, 1, 0}), "the automatic bar shows only the chosen skill");
    automatic->Dispose();
    stage->CloseBattle();

    // The arena and the guild war choose nothing by a tap.
    for (int32_t type : {4, 10})
    {
        Kelto::Handle<BattleStage> arena(BattleStage::Create());
        StageBattler* arenaLord = LordOn(arena.Get(), type);
        arenaLord->RoundEnd();
        GameObject* button = NewButton(bar);
        auto* item = button->GetComponent<StageSkillItemController>();
        item->Init(arenaLord->GetSkill(stagetest::kStrike), 0, 1);
        tips.clear();
        item->OnClick();
        harness.Check(arenaLord->get_SelectedSkill() == nullptr && tips.size() == 1,
                      ("a tap in battle type " + std::to_string(type) + " chooses nothing").c_str());
        arena->CloseBattle();
    }
    MainEvents::get_INS()->onRequestTipBoxOpen->RemoveAll();
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

TEST(SkillBar, RestsSpreadGathersOnAChoiceTapsByGuideAndNeverChoosesInTheArena)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunBar()), ::testing::ExitedWithCode(0), "");
}
}  // namespace skillbartest
