// The fighter handbook box over the fighters' test world: a fighter's skill
// lines owned and not, one way line per level and other way of its
// recruitment goods with the box's height, and what a line's tap does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/IconPictures.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/tips/HandBookBox.h"
#include "vask/zuv/main/tips/TipsTestSupport.h"
#include "vask/zuv/main/tips/ZuvMainTipsLiterals.h"
#include "vask/zuv/modules/package/GoodsModel.h"

namespace handbooktest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;
using namespace vask::zuv;
using LudraEngine::GameObject;
using vask::widgets::UISprite;
using vask::zuv::testing::FighterWorld;
using vask::zuv::testing::tips::NewLabel;
using vask::zuv::testing::tips::NewObject;
using vask::zuv::testing::tips::TextOf;
namespace fix = vask::zuv::testing::fighterfix;
namespace L = LudraLiterals;

// An icon manager that answers a skill icon with a sprite of its own, not
// the one it was asked to fill.
class AnswersWithItsOwn : public vask::zuv::testing::IconPictures
{
    KELTO_SCRIPT_CLASS(vask::zuv::testing::IconPictures)
public:
    using IconPictures::GetUIIcon;
    UISprite* GetUIIcon(UISprite*, int32_t) override { return answer; }
    KELTO_MEMBER(UISprite*, answer);
};

void DeclareClasses()
{
    vask::zuv::testing::tips::DeclareSharedWidgetClasses();
    Kelto::ClassOf<AnswersWithItsOwn>();
}

UISprite* NewSprite(const char* name, GameObject* parent)
{
    return NewObject(name, parent)->AddComponent<UISprite>();
}

// The box as its prefab lays it out: a skill grid and a two-column way grid
// of 160-high cells, each with its hidden line template.
main::FighterHandBookBoxController* NewBox()
{
    GameObject* root = NewObject("HandBook", nullptr);
    root->SetActive(false);
    auto* box = root->AddComponent<main::FighterHandBookBoxController>();
    box->introduceLabel = NewLabel("Intro", root);
    box->skillGrid = NewObject("Skills", root)->AddComponent<vask::widgets::UIGrid>();
    GameObject* skill = NewObject("SkillLine", root);
    auto* skillLine = skill->AddComponent<main::SkillInfoItemController>();
    skillLine->bg = NewSprite("Frame", skill);
    skillLine->icon = NewSprite("Icon", skill);
    skillLine->nameLabel = NewLabel("Name", skill);
    skillLine->infoLabel = NewLabel("Info", skill);
    skill->SetActive(false);
    box->skillInfoItem = skill;
    box->pathContainer = NewObject("Paths", root)->AddComponent<vask::widgets::UIWidget>();
    box->pathBg = NewSprite("PathsBg", root);
    box->pathGrid = NewObject("PathGrid", root)->AddComponent<vask::widgets::UIGrid>();
    box->pathGrid->cellHeight = 160;
    box->pathGrid->maxPerLine = 2;
    GameObject* path = NewObject("PathLine", root);
    auto* pathLine = path->AddComponent<main::PathItemController>();
    pathLine->icon = NewSprite("Level", path);
    pathLine->icon1 = NewSprite("Way", path);
    pathLine->nameLabel = NewLabel("Name", path);
    pathLine->descLabel = NewLabel("Desc", path);
    path->SetActive(false);
    box->pathItem = path;
    root->SetActive(true);
    return box;
}

// The shown lines of a list, as "<name>|<desc>" joined by commas.
std::string Lines(System::Collections::Generic::List<GameObject*>* lines)
{
    std::string text;
    for (int32_t i = 0; i < lines->get_Count(); ++i)
    {
        GameObject* line = lines->get_Item(i);
        if (!line->get_activeSelf())
            continue;
        auto* path = line->GetComponent<main::PathItemController>();
        auto* skill = line->GetComponent<main::SkillInfoItemController>();
        text += (text.empty() ? "" : ",") +
                (path != nullptr ? TextOf(path->nameLabel) + "|" + TextOf(path->descLabel) : TextOf(skill->nameLabel));
    }
    return text;
}

package::GainWay* Way(const char* type)
{
    auto* way = Kelto::New<package::GainWay>();
    way->TypeName = Kelto::Str(type);
    return way;
}

int RunHandBook()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FighterWorld world;
    Zuv::IconManager = Kelto::New<vask::zuv::testing::IconPictures>();
    world.host.Register(Kelto::New<basal::domain::FuncSysOwner>());
    for (int32_t n = 1; n <= 3; ++n)
    {
        auto* level = Kelto::New<campaign::ZuvCampaignLevelsModel>();
        level->ID = 1004000000 + n;
        level->Alias = Kelto::Str("level_" + std::to_string(n));
        level->Name = Kelto::Str("Level " + std::to_string(n));
        level->ChapterName = Kelto::Str("Chapter 1");
        world.registry->AddModel(level);
    }
    auto* cut = world.registry->GetModel<skill::ZuvSkillModel>(fix::kCut);
    cut->set_Category(Kelto::Str("SKILL"));
    cut->UnlockDesc = Kelto::Str("green quality");
    // A normal attack is no listed skill.
    world.registry->GetModel<skill::ZuvSkillModel>(fix::kWave)->set_Category(Kelto::Str("NORMAL"));
    auto* ada = world.registry->GetModel<fighter::FighterModel>(fix::kAda);
    auto* soul = Kelto::Cast<package::GoodsModel>(world.registry->GetModel(fix::kSoulA));
    auto fill = [&](main::FighterHandBookBoxController* box, std::vector<int32_t> levels, std::vector<const char*> ways) {
        soul->OutputCampaignID = Kelto::New<package::GoodsModel::Numbers>();
        for (int32_t id : levels)
            soul->OutputCampaignID->Add(id);
        soul->GainWayList = Kelto::New<package::GoodsModel::Ways>();
        for (const char* type : ways)
            soul->GainWayList->Add(Way(type));
        box->UpdateByData(ada);
    };

    // Three levels and two ways: five lines, levels first; height counts
    // two lines a row; a level the registry lacks makes no line.
    struct Case
    {
        std::vector<int32_t> levels;
        std::vector<const char*> ways;
        int32_t height;
    };
    for (const Case& c : {Case{{1004000001, 1004000002, 1004000003}, {"EXCHANGE", "TREASURE_BOX"}, 500},
                          Case{{1004000001, 1004000002, 1004000009}, {"TREASURE_BOX"}, 340},
                          Case{{}, {}, 20}})
    {
        main::FighterHandBookBoxController* box = NewBox();
        fill(box, c.levels, c.ways);
        const std::string what = Lines(box->pathItemList) + " / " + Lines(box->gainWayItemList) + " height " +
                                 std::to_string(box->pathContainer->get_height());
        harness.Check(box->pathContainer->get_height() == c.height && box->pathBg->get_height() == c.height &&
                          box->pathGrid->get_transform()->get_localPosition().y == (c.height - 160) * 0.5f,
                      what.c_str());
    }
    main::FighterHandBookBoxController* box = NewBox();
    fill(box, {1004000001, 1004000002, 1004000003}, {"EXCHANGE", "TREASURE_BOX"});
    harness.Check(Lines(box->pathItemList) == "Level 1|Chapter 1,Level 2|Chapter 1,Level 3|Chapter 1" &&
                      Lines(box->gainWayItemList) == "|Shop,Draw from the treasure boxes|Treasure box",
                  (Lines(box->pathItemList) + " / " + Lines(box->gainWayItemList)).c_str());

    // A fighter not owned: each shown skill with its unlock condition.
    harness.Check(TextOf(box->introduceLabel) == (ada->get_Desc() != nullptr ? ada->get_Desc()->ToUTF8() : "") &&
                      Lines(box->skillInfoItemList) == "Cut" + std::string(L::kHandBookUnlockOpen) + "green quality" +
                                                           L::kHandBookUnlockClose,
                  Lines(box->skillInfoItemList).c_str());

    // A line's tap: a way runs and closes box 1; a locked level only tips.
    std::vector<std::string> seen;
    using CloseEvent = MainEvents::E<RequestPopBoxCloseArgs*>;
    using TipEvent = MainEvents::E<TipBoxArgs*>;
    Kelto::Handle<CloseEvent::Handler> onClose(CloseEvent::Handler::FromLambda(
        [&](CloseEvent::Info* info) { seen.push_back("close " + std::to_string(info->Args->get_ID())); }));
    Kelto::Handle<TipEvent::Handler> onTip(TipEvent::Handler::FromLambda(
        [&](TipEvent::Info* info) { seen.push_back("tip " + info->Args->get_Tip()->ToUTF8()); }));
    MainEvents::get_INS()->onRequestPopBoxClose->Add(onClose.Get());
    MainEvents::get_INS()->onRequestTipBoxOpen->Add(onTip.Get());
    box->gainWayItemList->get_Item(1)->GetComponent<main::PathItemController>()->OnClick();
    box->pathItemList->get_Item(0)->GetComponent<main::PathItemController>()->OnClick();
    harness.Check(seen == std::vector<std::string>({"close 1", std::string("tip ") + L::kHandBookLevelLockedTip}),
                  "the way closes the box, the locked level tips and keeps it");

    // Filled again with fewer: the surplus hidden (a hidden way line deaf
    // to taps), the height still counting every line made.
    seen.clear();
    fill(box, {1004000002}, {});
    harness.Check(Lines(box->pathItemList) == "Level 2|Chapter 1" && Lines(box->gainWayItemList).empty() &&
                      box->pathContainer->get_height() == 500,
                  "one line shown of five made");
    box->gainWayItemList->get_Item(1)->GetComponent<main::PathItemController>()->OnClick();
    harness.Check(seen.empty(), "a hidden way line does nothing");

    // Each skill line keeps the sprite the icon manager answers with, the
    // row's entry and the owned fighter's skill alike.
    auto* answers = Kelto::New<AnswersWithItsOwn>();
    answers->answer = NewSprite("Answer", nullptr);
    Zuv::IconManager = answers;
    auto keptAnswer = [&] {
        return box->skillInfoItemList->get_Item(0)->GetComponent<main::SkillInfoItemController>()->icon == answers->answer;
    };
    box->UpdateByData(ada);
    harness.Check(keptAnswer(), "a row's skill line keeps the icon manager's sprite");

    // An owned fighter: its skills with their current levels.
    auto* message = FighterWorld::Message(fix::kAda, basal::domain::FighterType::GENERAL, 10);
    message->set_skillList(Kelto::New<System::Collections::Generic::List<dto::SkillDTO*>>());
    message->get_skillList()->Add(FighterWorld::SkillLevel(fix::kCut, 3));
    message->get_skillList()->Add(FighterWorld::SkillLevel(fix::kWave, 2));
    world.Own(message);
    box->UpdateByData(ada);
    harness.Check(Lines(box->skillInfoItemList) == "Cut" + std::string(L::kHandBookLevelPrefix) + "3",
                  Lines(box->skillInfoItemList).c_str());
    harness.Check(keptAnswer(), "an owned skill's line keeps the icon manager's sprite");
    MainEvents::get_INS()->onRequestPopBoxClose->Remove(onClose.Get());
    MainEvents::get_INS()->onRequestTipBoxOpen->Remove(onTip.Get());
    return harness.Finish();
}
}  // namespace handbooktest

KELTO_DEFINE_NAMED(handbooktest::AnswersWithItsOwn, "Tests", "HandBookAnswersWithItsOwn")

TEST(FighterHandBookBoxController, ListsSkillsAndWaysSizesTheWayLinesAndAnswersTheirTaps)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(handbooktest::RunHandBook()), ::testing::ExitedWithCode(0), "");
}
