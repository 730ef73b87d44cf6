// The chip box on the player's own frames over the fighters' test world
// with a small campaign: at 5 stars no count but every way, three levels
// before two gain ways, a second opening with one level hiding the other
// two and the old ways, an elite level's spent attempts in red and a normal
// level's none, a locked level's touch doing nothing and an open one's
// opening the campaign there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/fighter/screens/FighterChipBox.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/GoodsTypes.h"

namespace fighter_chip_box_tests
{
using LudraEngine::GameObject;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::campaign::CampaignChapter;
using vask::zuv::campaign::CampaignLevelInfo;
using vask::zuv::campaign::CampaignOwner;
using vask::zuv::campaign::CampaignType;
using vask::zuv::campaign::LevelsState;
using vask::zuv::campaign::ZuvCampaignLevelsModel;
using vask::zuv::fighter::ChipBoxController;
using vask::zuv::fighter::ChipGainWayItemController;
using vask::zuv::fighter::ChipPathItemController;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::FighterWorld;
namespace fx = vask::zuv::testing::fighterfix;

// The three ids differ only in the last digit, which id % 10 turns into the row names, so
// 1004000002 is "Level 2". One id joins a level's row, the player's state of it and the goods'
// list of drop levels, so the three must agree.
constexpr int32_t kOpenLevel = 1004000001;
constexpr int32_t kEliteLevel = 1004000002;
constexpr int32_t kLockedLevel = 1004000003;

// Given to the harness as options.classes. It names each component class that NewBox puts on an
// object, so a component newly added to the box belongs here too.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIProgressBar>();
    Kelto::ClassOf<ChipBoxController>();
    Kelto::ClassOf<ChipPathItemController>();
    Kelto::ClassOf<ChipGainWayItemController>();
}

using testtree::NewObject;
using testtree::NewWith;

// Builds the box by hand, filling the fields the controllers read. Some fields take the component
// itself (iconBg, icon, pathGrid) and others the object that carries it (nameLabel, numBar), so a
// new part must be wired in the form its field has. The two item templates are children of the
// grid, the level's before the way's, and PlaceOf counts them among the places as well.
ChipBoxController* NewBox()
{
    GameObject* root = NewObject("StonesBox", nullptr);
    auto* box = root->AddComponent<ChipBoxController>();
    box->iconBg = NewWith<vask::widgets::UISprite>("Frame", root)->GetComponent<vask::widgets::UISprite>();
    box->icon = NewWith<vask::widgets::UISprite>("Icon", root)->GetComponent<vask::widgets::UISprite>();
    box->nameLabel = NewWith<vask::widgets::UILabel>("Name", root);
    box->numContainer = NewObject("Count", root);
    box->numBar = NewWith<vask::widgets::UIProgressBar>("Bar", box->numContainer);
    box->numLabel = NewWith<vask::widgets::UILabel>("Numbers", box->numContainer);
    GameObject* grid = NewWith<vask::widgets::UIGrid>("Ways", root);
    box->pathGrid = grid->GetComponent<vask::widgets::UIGrid>();
    GameObject* path = NewObject("Level", grid);
    auto* level = path->AddComponent<ChipPathItemController>();
    level->bg = NewObject("Open", path);
    level->bg1 = NewObject("Locked", path);
    level->icon = NewWith<vask::widgets::UISprite>("Picture", path);
    // Pointers to members let one loop make and wire the three labels. Only the first element has
    // to name std::pair: it fixes the element type, with the text held as const char*, and the
    // bare braces after it convert to that.
    for (auto [field, name] : {std::pair{&ChipPathItemController::infoLabel, "Chapter"},
                               {&ChipPathItemController::nameLabel, "LevelName"},
                               {&ChipPathItemController::numLabel, "Attempts"}})
        level->*field = NewWith<vask::widgets::UILabel>(name, path);
    level->unOpenIcon = NewObject("Lock", path);
    box->pathItem = path;
    GameObject* way = NewObject("Way", grid);
    auto* gain = way->AddComponent<ChipGainWayItemController>();
    gain->icon = NewWith<vask::widgets::UISprite>("WayIcon", way)->GetComponent<vask::widgets::UISprite>();
    gain->nameLabel = NewWith<vask::widgets::UILabel>("WayName", way);
    gain->descLabel = NewWith<vask::widgets::UILabel>("WayDesc", way);
    box->gainWayItem = way;
    return box;
}

// Keeps the items whose own active flag is set, in list order. Comparing this with the list's full
// count tells an item that was hidden from one that was dropped. A list not made yet counts as
// empty.
std::vector<Kelto::Handle<GameObject>> ShownOf(System::Collections::Generic::List<GameObject*>* list)
{
    std::vector<Kelto::Handle<GameObject>> out;
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
        if (list->get_Item(i)->get_activeSelf())
            out.emplace_back(list->get_Item(i));
    return out;
}

// The place of an item among the grid's children.
int32_t PlaceOf(GameObject* item)
{
    // Searches by transform identity, so clones that share a name are still told apart. An item
    // without a parent gives -1.
    LudraEngine::Transform* parent = item->get_transform()->get_parent();
    for (int32_t i = 0; parent != nullptr && i < parent->get_childCount(); ++i)
        if (parent->GetChild(i) == item->get_transform())
            return i;
    return -1;
}

// A label without text reads as an empty string, so a check on it fails with its message rather
// than on a null pointer.
std::string TextOf(GameObject* label)
{
    System::String* text = vask::zuv::basal::ZuvLudraUtil::GetLabelText(label);
    return text != nullptr ? text->ToUTF8() : std::string();
}

vask::zuv::package::GainWay* Way(const char* type)
{
    auto* way = Kelto::New<vask::zuv::package::GainWay>();
    way->TypeName = Kelto::Str(type);
    way->Param = Kelto::Str("");
    return way;
}

// Runs the whole scenario and returns the harness's result, which the test turns into the process
// exit code. The campaign and the goods' drop lists are completed before the box is first filled,
// since they are what it is to show.
int RunChipBox()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld world;
    // Three levels of chapter 1: a normal one passed, an elite one with no
    // attempt left, a locked one.
    auto* chapters = world.host.Register(Kelto::New<CampaignOwner>());
    // Both chapters have number 1 but are registered under different campaign types, so the elite
    // level sits apart from the two normal ones.
    auto* normal = Kelto::New<CampaignChapter>();
    normal->ChapterNum = 1;
    auto* elite = Kelto::New<CampaignChapter>();
    elite->ChapterNum = 1;
    // Each tuple yields two objects with the same id: the fixed row, put in the registry, and the
    // player's own state, put in the chapter of its type.
    for (auto [id, type, state] : {std::tuple{kOpenLevel, "NORMAL", LevelsState::PASS},
                                   {kEliteLevel, "ELITE", LevelsState::NORMAL},
                                   {kLockedLevel, "NORMAL", LevelsState::LOCK}})
    {
        auto* row = Kelto::New<ZuvCampaignLevelsModel>();
        row->ID = id;
        row->Alias = Kelto::Str("level_" + std::to_string(id));
        row->Name = Kelto::Str("Level " + std::to_string(id % 10));
        row->ChapterName = Kelto::Str("Chapter 1");
        row->Chapter = 1;
        row->CampaignType = Kelto::Str(type);
        row->TotalTimes = 3;
        row->LimitLevel = 1;
        world.registry->AddModel(row);
        auto* level = Kelto::New<CampaignLevelInfo>();
        level->ItemID = id;
        level->set_State(state);
        // All three levels have no attempts left, the normal ones too. The check that a normal
        // level shows no count therefore rests on its type, not on attempts remaining. With
        // TotalTimes 3 the elite level must read "0/3".
        level->RemainTimers = 0;
        (std::string(type) == "ELITE" ? elite : normal)->SetCampaignLevel(level);
    }
    chapters->SetCampaginChapter(CampaignType::NORMAL, normal);
    chapters->SetCampaginChapter(CampaignType::ELITE, elite);
    // The goods' row is changed in place in the registry. The order of the ids added here is the
    // order in which the checks below index the items: 0 open, 1 elite, 2 locked.
    auto* soulA = Kelto::Cast<vask::zuv::package::GoodsModel>(world.registry->GetModel(fx::kSoulA));
    soulA->OutputCampaignID = Kelto::New<vask::zuv::package::GoodsModel::Numbers>();
    for (int32_t id : {kOpenLevel, kEliteLevel, kLockedLevel})
        soulA->OutputCampaignID->Add(id);
    soulA->GainWayList = Kelto::New<vask::zuv::package::GoodsModel::Ways>();
    soulA->GainWayList->Add(Way("EXCHANGE"));
    soulA->GainWayList->Add(Way("TREASURE_BOX"));
    auto* soulB = Kelto::Cast<vask::zuv::package::GoodsModel>(world.registry->GetModel(fx::kSoulB));
    soulB->OutputCampaignID = Kelto::New<vask::zuv::package::GoodsModel::Numbers>();
    soulB->OutputCampaignID->Add(kOpenLevel);
    // Records the level id of each request to open the campaign, so the checks can tell no request
    // from one and see which level was asked for. The handler holds it by reference, so it has to
    // outlive the touches below.
    std::vector<int32_t> opened;
    vask::zuv::campaign::CampaignEvents::get_INS()->onOpenCampaignByShortcut->Add(
        vask::zuv::campaign::CampaignEvents::E<vask::zuv::campaign::ShortcutOpenCampaignArgs*>::Handler::FromLambda(
            [&](auto* info) { opened.push_back(info->Args->GetItemID()); }));

    ChipBoxController* box = NewBox();
    harness.RunFrames(1);
    world.Hold(fx::kSoulA, 4);
    box->UpdateByData(world.roster->GetFighterModel(fx::kAda)->GetFirstRecruitGoodsCost(), 5);
    // The box fills its items, which draw themselves in the next frame.
    harness.RunFrames(2);

    // At 5 stars: no count, every way; the levels before the ways.
    const std::vector<Kelto::Handle<GameObject>> levels = ShownOf(box->pathItemList);
    const std::vector<Kelto::Handle<GameObject>> ways = ShownOf(box->gainWayItemList);
    harness.Check(!box->numContainer->get_activeSelf(), "at 5 stars the count and bar are hidden");
    // The sizes are tested first, so back() and front() are not reached on an empty list. The last
    // level standing before the first way is the boundary between the two groups.
    harness.Check(levels.size() == 3 && ways.size() == 2 && PlaceOf(levels.back().Get()) < PlaceOf(ways.front().Get()),
                  "three levels, then the two ways");
    // Indexes the snapshot taken at this first opening, not the box's current list.
    const auto item = [&](size_t i) { return levels[i].Get()->GetComponent<ChipPathItemController>(); };
    harness.Check(!item(0)->numLabel->get_activeSelf() && item(0)->bg->get_activeSelf() && !item(0)->unOpenIcon->get_activeSelf(),
                  "a normal level shows no attempts");
    // The expected red comes from the game's own colour table, so a change of its shade does not
    // break the check. Only the three colour channels are compared; alpha is left out.
    const LudraEngine::Color red = vask::zuv::basal::domain::ZuvColors::GetColor(vask::zuv::basal::domain::ZuvColor::RED);
    const LudraEngine::Color shown = item(1)->numLabel->GetComponent<vask::widgets::UILabel>()->get_color();
    harness.Check(item(1)->numLabel->get_activeSelf() && TextOf(item(1)->numLabel) == "0/3" && shown.r == red.r &&
                      shown.g == red.g && shown.b == red.b,
                  "an elite level with no attempt left shows its count in red");
    harness.Check(item(2)->unOpenIcon->get_activeSelf() && item(2)->bg1->get_activeSelf() && !item(2)->bg->get_activeSelf(),
                  "a locked level shows its mark");
    // The locked level goes first, while the record is still empty. The comparison after the open
    // level's touch then expects exactly one id, so a repeated request would fail it as well.
    item(2)->OnClick();
    harness.Check(opened.empty(), "a locked level's touch does nothing");
    item(0)->OnClick();
    harness.Check(opened == std::vector<int32_t>{kOpenLevel}, "an open level's touch opens the campaign there");

    // Another chip with one level and no way: the count shows, two levels
    // and both ways hide, none destroyed.
    world.Hold(fx::kSoulB, 4);
    // The same box is filled again, so this goes through its reuse of items. With 4 chips held of
    // the 10 needed, the label reads "4/10" and the bar stands at 0.4, compared with a small
    // tolerance because it is a float.
    box->UpdateByData(world.roster->GetFighterModel(fx::kBo)->GetFirstRecruitGoodsCost(), 2);
    harness.RunFrames(2);
    harness.Check(box->numContainer->get_activeSelf() && TextOf(box->numLabel) == "4/10" &&
                      std::abs(box->numBar->GetComponent<vask::widgets::UIProgressBar>()->get_value() - 0.4f) < 1e-4f,
                  "below 5 stars the count and its bar");
    // The list counts stay at 3 and 2 from the first opening while only 1 and 0 items are active,
    // so two levels and two ways are hidden but still there for a later filling.
    harness.Check(ShownOf(box->pathItemList).size() == 1 && box->pathItemList->get_Count() == 3 &&
                      ShownOf(box->gainWayItemList).empty() && box->gainWayItemList->get_Count() == 2,
                  "one level shown, the rest hidden and kept");
    return harness.Finish();
}
}  // namespace fighter_chip_box_tests

TEST(FighterChipBox, ListsLevelsBeforeWaysAndOpensTheCampaignAtAnOpenLevel)
{
    // In this style googletest starts the test binary anew for the child instead of carrying on in
    // a forked copy, so the harness comes up in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario runs inside the child, and its result reaches this process only as the exit
    // code, where 0 means success.
    EXPECT_EXIT(std::exit(fighter_chip_box_tests::RunChipBox()), ::testing::ExitedWithCode(0), "");
}
