// The expedition map's screens on the player's own frames, laid out in code
// as the prefab lays them out: the map's scroll after each refresh and under
// the finger's drags, for the current level at the start, the middle and the
// end of the chain; the panel's refresh (the finished chain's text, the
// guard panel hidden, the level items' looks and taps, the award box of a
// beaten level, the challenge levels' button popping in once); the guard
// panel with its fighters' frames and bars; and the reset's dialogue. Each
// scenario in a player of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/fighteritem/ZuvCampaignFighterItemLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/expedition/ExpeditionEvents.h"
#include "vask/zuv/expedition/ExpeditionMapScreen.h"
#include "vask/zuv/expedition/ExpeditionModels.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"
#include "vask/zuv/expedition/ExpeditionRightConController.h"
#include "vask/zuv/expedition/ExpeditionSceneClasses.h"
#include "vask/zuv/expedition/ZuvExpeditionLiterals.h"

KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "ExpeditionScreenFiberRoot")

namespace
{
namespace L = LudraLiterals;
using namespace vask::zuv;
using namespace vask::zuv::expedition;
using basal::domain::ResourcesType;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using S = LevelsState;

// The map's classes as the game declares them, and what the tests add.
void DeclareClasses()
{
    DeclareExpeditionSceneClasses();
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<TweenKit::TweenDriver>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
}

// The player, the context with its fibers and tweens, the fighters' world
// (its resources) and the level table of kRows rows, a node every 140 up.
constexpr int32_t kRows = 15;
constexpr float kDownPosY = 600;

struct Map
{
    Map() : harness(Launch())
    {
        std::string rows;
        for (int32_t i = 1; i <= kRows; ++i)
            rows += std::string(i > 1 ? "," : "") + R"({"ItemID":)" + std::to_string(1074000000 + i) + R"(,"Alias":"lv)" +
                    std::to_string(i) + R"(","Name":"Level )" + std::to_string(i) + R"(","PosX":0,"PosY":)" +
                    std::to_string(140 * (i - 1)) + "}";
        world.host.AddTable(L::kExpeditionLevelsTableName, R"({"ModelList":[)" + rows + "]}");
        world.Load<ExpeditionLevelsModel>(L::kExpeditionLevelsTableName);
        owner = world.host.Register(Kelto::New<ExpeditionOwner>());
        owner->set_MaxRevive(2);
    }
    static ScreenHarness& Launch()
    {
        ScreenHarnessOptions options;
        options.classes = &DeclareClasses;
        ScreenHarness& harness = ScreenHarness::Start(options);
        Zuv::Init();
        Zuv::SetupLudraRoot(Kelto::New<GameObject>(Kelto::Str("Root"))->AddComponent<assettest::FiberRoot>());
        return harness;
    }
    // The chain of the states, node by node, each guarded by its own team.
    void Chain(std::vector<S> states)
    {
        owner->ClearExpeditionLevelMap();
        int32_t node = 0;
        for (S state : states)
        {
            auto* level = Kelto::New<ExpeditionLevelInfo>();
            level->Node = ++node;
            level->TeamID = 100 + node;
            level->ID = 5000 + node;
            level->ItemID = 1074000000 + node;
            level->State = state;
            owner->UpdateExpeditionLevel(level);
        }
    }
    static std::vector<S> Current(int32_t node, S state = S::NORMAL, int32_t count = kRows)
    {
        std::vector<S> states;
        for (int32_t i = 1; i <= count; ++i)
            states.push_back(i < node ? S::AWARDED : i == node ? state : S::LOCK);
        return states;
    }

    ScreenHarness& harness;
    vask::zuv::testing::FeatureTestContext ctx;
    vask::zuv::testing::FighterWorld world;
    ExpeditionOwner* owner = nullptr;
};

using testtree::NewObject;

GameObject* NewLabel(const char* name, GameObject* parent)
{
    GameObject* go = NewObject(name, parent);
    go->AddComponent<vask::widgets::UILabel>();
    return go;
}

GameObject* NewSprite(const char* name, GameObject* parent)
{
    GameObject* go = NewObject(name, parent);
    go->AddComponent<vask::widgets::UISprite>();
    return go;
}

std::string TextOf(GameObject* label)
{
    System::String* text = basal::ZuvLudraUtil::GetLabelText(label);
    return text != nullptr ? text->ToUTF8() : std::string();
}

std::string SpriteOf(GameObject* go)
{
    System::String* name = go->GetComponent<vask::widgets::UISprite>()->get_spriteName();
    return name != nullptr ? name->ToUTF8() : std::string();
}

// One look of a level item: its state's sprite and its caption.
ExpeditionLevelStateController* NewLook(const char* name, GameObject* item)
{
    GameObject* look = NewSprite(name, item);
    auto* state = look->AddComponent<ExpeditionLevelStateController>();
    state->bg = look;
    state->label = NewLabel("Label", look);
    return state;
}

// The map half as its prefab lays it out, not yet started: the level layer
// at y 600, the item template with its two looks and collider, the buttons.
ExpeditionLeftConController* NewLeft(GameObject* parent)
{
    GameObject* root = NewObject("Left", parent);
    root->SetActive(false);
    auto* left = root->AddComponent<ExpeditionLeftConController>();
    left->levels = NewObject("Levels", root);
    left->levels->get_transform()->set_localPosition(Vector3(0, kDownPosY, 0));
    left->levelsContrainer = NewObject("Container", left->levels);
    GameObject* item = NewObject("Level", root);
    item->AddComponent<LudraEngine::BoxCollider>();
    auto* look = item->AddComponent<ExpeditionLevelsController>();
    look->bg = NewLook("Bg", item)->get_gameObject();
    look->normalBtn = NewLook("Normal", item)->get_gameObject();
    item->SetActive(false);
    left->levelItem = item;
    left->mysticalBtn = NewObject("Mystical", root);
    left->resetCountLabel = NewLabel("ResetCount", root);
    left->levelLabel = NewLabel("MysticalCount", root);
    left->resetBtn = NewObject("Reset", root);
    return left;
}

float LevelsY(ExpeditionLeftConController* left)
{
    return left->levels->get_transform()->get_localPosition().y;
}

// The refresh's scroll and the drag's bounds (DownPosY 600, UpPosY -630):
// the current level at node 5 tweens the map to 600 + 420 - 700; the first
// three nodes leave it where it starts; from node 13 on, and for the final
// level, the map's lowest place bounds it. A drag moves it from its last
// place by the finger's whole movement within the bounds; while the
// current level is among the first three nodes only a drag past the top
// moves it, and there it is pinned.
int RunScroll()
{
    Map map;
    ExpeditionLeftConController* left = NewLeft(nullptr);
    left->get_gameObject()->SetActive(true);
    map.harness.RunFrames(1);
    int shown = 0;
    for (int32_t i = 0; i < left->itemList->get_Count(); ++i)
        shown += left->itemList->get_Item(i)->get_activeSelf() ? 1 : 0;
    map.harness.Check(left->DownPosY == kDownPosY && left->UpPosY == -630 && shown == kRows &&
                          left->itemList->get_Item(4)->get_transform()->get_localPosition().y == 560,
                      "one item a row, at the row's place; the map's bounds");
    auto* touch = Kelto::New<vask::widgets::UICamera::MouseOrTouch>();
    const struct
    {
        const char* what;
        std::vector<S> chain;
        float scrolled;                     // the map's place after the refresh
        std::vector<std::pair<float, float>> drags;  // the finger's movement, the map's place after it
    } cases[] = {
        {"node 5 open", Map::Current(5), 320, {{-50, 320}, {100, 420}, {400, 600}}},
        {"node 2 open", Map::Current(2), 600, {{-100, 600}, {50, 600}}},
        {"node 3, its box waiting", Map::Current(3, S::PASS), 600, {{-300, 600}}},
        {"node 13 open", Map::Current(13), -630, {{100, -530}, {-100, -630}}},
        {"the final level open", Map::Current(15), -630, {{200, -430}, {-10, -630}, {2000, 600}}},
        {"every level awarded", Map::Current(16, S::LOCK), -630, {{200, -430}}},
    };
    for (const auto& c : cases)
    {
        map.Chain(c.chain);
        left->owner = map.owner;
        left->isChanged = true;
        map.harness.RunFrames(15);
        map.harness.Check(std::abs(LevelsY(left) - c.scrolled) < 0.01f && left->LevelsPosition.y == c.scrolled,
                          (std::string(c.what) + ": scrolled to " + std::to_string(LevelsY(left))).c_str());
        for (auto [finger, placed] : c.drags)
        {
            // The interface root's input camera ends each frame's touch: the
            // drag's touch is the current one while its handler runs.
            vask::widgets::UICamera::currentTouch = touch;
            touch->totalDelta = LudraEngine::Vector2(0, finger);
            left->OnDragLevelsHandler(nullptr, LudraEngine::Vector2(0, 0));
            map.harness.Check(LevelsY(left) == placed, (std::string(c.what) + ": dragged by " + std::to_string(finger) +
                                                        " to " + std::to_string(LevelsY(left)))
                                                           .c_str());
        }
        // The release keeps the place: the next drag starts there.
        left->OnPressLevelsHandler(nullptr, false);
        map.harness.Check(left->LevelsPosition.y == LevelsY(left), "the release keeps the place");
    }

    // No current level: the refresh leaves the map and a drag does nothing.
    left->LevelsPosition = Vector3(0, 100, 0);
    map.Chain({});
    left->isChanged = true;
    map.harness.RunFrames(1);
    vask::widgets::UICamera::currentTouch = touch;
    touch->totalDelta = LudraEngine::Vector2(0, -300);
    left->OnDragLevelsHandler(nullptr, LudraEngine::Vector2(0, 0));
    map.harness.Check(LevelsY(left) == 100 && left->LevelsPosition.y == 100, "an empty chain scrolls nothing");
    vask::widgets::UICamera::currentTouch = nullptr;
    return map.harness.Finish();
}

// The panel's refresh on OnChangedExpeditionInfo: each level item shows its
// level's look (the open level's, or its state's sprite) and caption, takes
// taps unless awarded; a finished chain shows its text and hides the guard
// panel; a beaten level whose box waits opens the award box; two reports of
// new challenge levels pop their button in once.
int RunPanel()
{
    Map map;
    map.ctx.AddView(basal::ViewKeys::EXPEDITION_AWARD_BOX_VIEW);
    GameObject* root = NewObject("Expedition", nullptr);
    root->SetActive(false);
    auto* panel = root->AddComponent<ExpeditionPanelController>();
    panel->allPassLabel = NewLabel("AllPass", root);
    ExpeditionLeftConController* left = NewLeft(root);
    left->get_gameObject()->SetActive(true);
    panel->expeditionLeftCon = left->get_gameObject();
    GameObject* right = NewObject("Right", root);
    right->AddComponent<ExpeditionRightConController>();
    panel->expeditionRightCon = right;
    root->SetActive(true);
    map.harness.RunFrames(1);
    auto changed = [&] {
        ExpeditionEvents::get_INS()->OnChangedExpeditionInfo->Trigger(nullptr, nullptr);
        map.harness.RunFrames(2);
    };
    auto look = [&](int32_t i, bool open) {
        auto* item = left->itemList->get_Item(i)->GetComponent<ExpeditionLevelsController>();
        GameObject* shown = open ? item->normalBtn.Get() : item->bg.Get();
        GameObject* hidden = open ? item->bg.Get() : item->normalBtn.Get();
        auto* state = shown->GetComponent<ExpeditionLevelStateController>();
        return std::string(shown->get_activeSelf() && !hidden->get_activeSelf() ? "" : "both ") + SpriteOf(shown) + " " +
               TextOf(state->label) +
               (left->itemList->get_Item(i)->GetComponent<LudraEngine::Collider>()->get_enabled() ? " taps" : "");
    };
    map.Chain({S::AWARDED, S::NORMAL, S::LOCK});
    changed();
    const std::string caption = std::string(L::kExpeditionLevelLabelPrefix);
    map.harness.Check(look(0, false) == "awarded " + caption + "1" &&
                          look(1, true) == "normal " + caption + "2" + " taps" &&
                          look(2, false) == "lock " + caption + "3" + " taps",
                      (look(0, false) + " | " + look(1, true) + " | " + look(2, false)).c_str());
    map.harness.Check(TextOf(panel->allPassLabel).empty() && right->get_activeSelf() && map.ctx.OpenedKeys().empty(),
                      "an unfinished chain: no text, the guard panel shown, no box");

    // A beaten level with its box waiting opens the award box for the chain's levels.
    map.Chain({S::AWARDED, S::PASS, S::LOCK});
    map.owner->GetExpeditionLevelInfo(102)->PassAward = Kelto::New<basal::domain::AwardList>();
    map.owner->Type = basal::domain::ZuvItemType::EXPEDITION_CHALLANGE_LEVELS;
    changed();
    map.harness.Check(map.ctx.OpenedKeys() == std::vector<std::string>{basal::ViewKeys::EXPEDITION_AWARD_BOX_VIEW} &&
                          map.owner->Type == basal::domain::ZuvItemType::EXPEDITION_LEVELS,
                      "the waiting box opens for a chain level");

    // Finished: the text, no guard panel, no item takes taps.
    map.Chain({S::AWARDED, S::AWARDED, S::AWARDED});
    changed();
    bool taps = false;
    for (int32_t i = 0; i < 3; ++i)
        taps = taps || left->itemList->get_Item(i)->GetComponent<LudraEngine::Collider>()->get_enabled();
    map.harness.Check(TextOf(panel->allPassLabel).find(L::kExpeditionAllPassText) != std::string::npos &&
                          !right->get_activeSelf() && !taps,
                      "the finished chain");

    // Two reports of new challenge levels, then a refresh: one pop.
    auto* mystical = Kelto::New<ExpeditionChallangeLevelInfo>();
    mystical->TeamID = 900;
    mystical->State = S::NORMAL;
    map.owner->UpdateExpeditionChallangeLevel(mystical);
    ExpeditionEvents::get_INS()->OnHasNewMystical->Trigger(nullptr, nullptr);
    ExpeditionEvents::get_INS()->OnHasNewMystical->Trigger(nullptr, nullptr);
    const int32_t before = TweenKit::Tweens::Count();
    changed();
    LudraEngine::Transform* button = left->mysticalBtn->get_transform();
    map.harness.Check(left->mysticalBtn->get_activeSelf() && button->get_localScale().x == 1.5f &&
                          button->get_localPosition().x == 510 && TextOf(left->levelLabel) == "1",
                      "the challenge levels' button, grown, at its pop's start, and their count");
    map.harness.RunUntil([&] { return TweenKit::Tweens::Count() > before; }, "the pop starts", 60);
    map.harness.Check(TweenKit::Tweens::Count() == before + 2, "one pop: its scale and its place");
    map.harness.RunUntil([&] { return TweenKit::Tweens::Count() == before; }, "the pop ends", 60);
    map.harness.Check(button->get_localScale().x == 1 && button->get_localPosition().x == 0, "the button back in place");
    return map.harness.Finish();
}

// The guard panel: the current level's guard (its power, its name escaped
// and level, a fighter item each) and the revives left; a fighter item's
// frame by its quality, its stars, and its bars, empty for a maximum of 0
// and the energy bar empty for a fallen fighter.
fighter::FighterInfo* Guard(int32_t hp, int32_t maxHP, int32_t mp, int32_t maxMP, basal::domain::FighterQuality quality)
{
    auto* info = Kelto::New<fighter::FighterInfo>();
    info->ItemID = vask::zuv::testing::fighterfix::kAda;
    info->Level = 21;
    info->Star = 2;
    info->HP = hp;
    info->MaxHP = maxHP;
    info->MP = mp;
    info->MaxMP = maxMP;
    info->FighterQuality = quality;
    return info;
}

GameObject* NewFighterItem(GameObject* parent)
{
    GameObject* item = NewObject("Fighter", parent);
    auto* fighter = item->AddComponent<ExpeditionFighterItemController>();
    fighter->bg = NewSprite("Bg", item);
    fighter->icon = NewSprite("Icon", item);
    fighter->qualityIcon = NewSprite("Quality", item);
    fighter->levelCon = NewObject("LevelCon", item);
    fighter->levelLabel = NewLabel("Level", fighter->levelCon);
    fighter->starContainer = NewObject("Stars", item);
    fighter->starContainer->AddComponent<vask::widgets::UIGrid>();
    fighter->star = NewSprite("Star", fighter->starContainer);
    fighter->hpbar = NewObject("HP", item);
    fighter->hpbar->AddComponent<vask::widgets::UISlider>();
    fighter->mpbar = NewObject("MP", item);
    fighter->mpbar->AddComponent<vask::widgets::UISlider>();
    item->SetActive(false);
    return item;
}

int RunGuard()
{
    using basal::domain::FighterQuality;
    Map map;
    map.Chain({S::AWARDED, S::NORMAL, S::LOCK});
    ExpeditionLevelInfo* guarded = map.owner->GetExpeditionLevelInfo(102);
    guarded->GuadeName = Kelto::Str("[ff0000]Fen");
    guarded->GuadeLevel = 22;
    guarded->Formation = Kelto::New<fighter::FighterFormation>();
    guarded->Formation->Power = 3500;
    for (fighter::FighterInfo* f : {Guard(0, 1000, 50, 100, FighterQuality::PURPLE_2), Guard(600, 1000, 30, 0, FighterQuality::GOLD),
                                    Guard(10, 0, 40, 100, FighterQuality::GREEN)})
        guarded->Formation->GetFighterList()->Add(f);

    GameObject* root = NewObject("Right", nullptr);
    root->SetActive(false);
    auto* right = root->AddComponent<ExpeditionRightConController>();
    right->powerLabel = NewLabel("Power", root);
    right->nameLabel = NewLabel("Name", root);
    right->reviveTime = NewLabel("Revives", root);
    right->grid = NewObject("Grid", root);
    right->grid->AddComponent<vask::widgets::UIGrid>();
    right->formationerItem = NewFighterItem(root);
    root->SetActive(true);
    right->owner = map.owner;
    right->isChanged = true;
    map.harness.RunFrames(2);
    map.harness.Check(TextOf(right->powerLabel).find("3500") != std::string::npos &&
                          TextOf(right->nameLabel).find("Fen" + std::string(L::kExpeditionGuardSeparator) + "22") !=
                              std::string::npos &&
                          TextOf(right->nameLabel).find("[ff0000]Fen") == std::string::npos &&
                          TextOf(right->reviveTime).find(L::kExpeditionRevivePrefix + std::string("2")) != std::string::npos,
                      (TextOf(right->powerLabel) + " | " + TextOf(right->nameLabel) + " | " + TextOf(right->reviveTime)).c_str());
    map.harness.Check(right->itemList != nullptr && right->itemList->get_Count() == 3, "a fighter item a guard fighter");
    if (right->itemList == nullptr || right->itemList->get_Count() != 3)
        return map.harness.Finish();
    auto* fallen = right->itemList->get_Item(0)->GetComponent<ExpeditionFighterItemController>();
    auto* gold = right->itemList->get_Item(1)->GetComponent<ExpeditionFighterItemController>();
    auto* green = right->itemList->get_Item(2)->GetComponent<ExpeditionFighterItemController>();
    const std::string frame = L::kFighterItemFramePrefix;
    map.harness.Check(SpriteOf(fallen->bg) == frame + "purple" && fallen->qualityIcon->get_activeSelf() &&
                          SpriteOf(fallen->qualityIcon) == frame + "purple_2" && SpriteOf(gold->bg) == frame + "gold" &&
                          !gold->qualityIcon->get_activeSelf(),
                      "a step's frame is its base colour's with the step's badge");
    auto bars = [](ExpeditionFighterItemController* f) {
        return std::to_string(f->hpBarUS->get_value()) + "/" + std::to_string(f->mpBarUS->get_value());
    };
    map.harness.Check(fallen->hpBarUS->get_value() == 0 && fallen->mpBarUS->get_value() == 0 &&
                          std::abs(gold->hpBarUS->get_value() - 0.6f) < 1e-6f && gold->mpBarUS->get_value() == 0 &&
                          green->hpBarUS->get_value() == 0 && std::abs(green->mpBarUS->get_value() - 0.4f) < 1e-6f,
                      (bars(fallen) + " " + bars(gold) + " " + bars(green)).c_str());
    int stars = 0;
    for (int32_t i = 0; i < fallen->starList->get_Count(); ++i)
        stars += fallen->starList->get_Item(i)->get_activeSelf() ? 1 : 0;
    map.harness.Check(stars == 2 && TextOf(fallen->levelLabel).find("21") != std::string::npos, "its stars and level");

    // The chain finished: the last level's guard; none at all: the revives only.
    map.Chain({S::AWARDED, S::AWARDED});
    map.owner->set_MaxRevive(1);
    right->isChanged = true;
    map.harness.RunFrames(1);
    map.harness.Check(TextOf(right->reviveTime).find(L::kExpeditionRevivePrefix + std::string("1")) != std::string::npos,
                      "the revives without a guard team");
    return map.harness.Finish();
}

// The reset: without resets left, the message that there are none; with
// one, the question with the free reset's text while the count is 0, else
// with the diamonds it costs; confirming sends the reset, whose successful
// reply puts the map back at its top and hides the items until the new
// chain's refresh.
int RunReset()
{
    Map map;
    map.world.host.AddTable("MapResources",
                            R"({"ModelList":[{"ItemID":1010000001,"Alias":"diamond","Name":"Diamond","Quality":"WHITE"},)"
                            R"({"ItemID":1010000010,"Alias":"reset","Name":"Reset","Quality":"WHITE"}]})");
    map.world.Load<basal::domain::ResourceModelImpl>("MapResources");
    std::vector<std::pair<main::ConfirmBoxType, std::string>> boxes;
    Kelto::Handle<Kelto::Delegate<void()>> confirm;
    main::ConfirmBoxManager::SetOpener(main::ConfirmBoxManager::Opener::FromLambda([&](main::ConfirmBoxType type, auto* params) {
        System::Object* first = params->get_Length() > 0 ? (*params)[0] : nullptr;
        auto* text = first != nullptr ? Kelto::Cast<System::String>(first) : nullptr;
        boxes.emplace_back(type, text != nullptr ? text->ToUTF8() : std::string());
        if (params->get_Length() > 1)
        {
            System::Object* action = (*params)[1];
            confirm = Kelto::Handle<Kelto::Delegate<void()>>(Kelto::Cast<Kelto::Delegate<void()>>(action));
        }
    }));
    ExpeditionLeftConController* left = NewLeft(nullptr);
    left->get_gameObject()->SetActive(true);
    map.harness.RunFrames(1);

    map.world.SetResource(ResourcesType::EXPEDITION_RESET_TIMES, 0);
    left->OnClickResetBtnHandler(nullptr);
    map.world.SetResource(ResourcesType::EXPEDITION_RESET_TIMES, 1);
    map.owner->ResetTimes = 0;
    left->OnClickResetBtnHandler(nullptr);
    map.owner->ResetTimes = 2;
    map.owner->ResetCost = basal::domain::ActionResult::Create(Kelto::New<dto::ActionResultDTO>());
    map.owner->ResetCost->GetDemandResultList()->Add(
        Kelto::New<basal::domain::DemandResult>(static_cast<int32_t>(ResourcesType::DIAMOND), 50));
    left->OnClickResetBtnHandler(nullptr);
    map.harness.Check(boxes.size() == 3, "three boxes");
    if (boxes.size() != 3)
        return map.harness.Finish();
    map.harness.Check(boxes[0] == std::pair{main::ConfirmBoxType::EXPEDITION_REST_BOX, std::string(L::kExpeditionNoResetMessage)},
                      "no resets left: the message");
    map.harness.Check(boxes[1].first == main::ConfirmBoxType::DEFAULT_BOX &&
                          boxes[1].second.find(L::kExpeditionFreeResetText) != std::string::npos,
                      boxes[1].second.c_str());
    map.harness.Check(boxes[2].first == main::ConfirmBoxType::DEFAULT_BOX && boxes[2].second.find("50 Diamond") != std::string::npos &&
                          boxes[2].second.find(L::kExpeditionFreeResetText) == std::string::npos,
                      boxes[2].second.c_str());
    confirm->Invoke();
    const std::vector<int32_t> sent = map.ctx.RequestIDs();
    map.harness.Check(sent == std::vector<int32_t>{server::ExpeditionService::OPERATION_ID_ResetExpedition},
                      "confirming sends the reset");

    left->LevelsPosition = Vector3(0, -200, 0);
    auto* refused = Kelto::New<basal::ZuvResponse>();
    refused->result = 101;
    left->ResetCallback(refused);
    map.harness.Check(left->LevelsPosition.y == -200 && left->itemList->get_Item(0)->get_activeSelf(),
                      "a refused reset changes nothing");
    auto* done = Kelto::New<basal::ZuvResponse>();
    done->result = 100;
    left->ResetCallback(done);
    bool hidden = true;
    for (int32_t i = 0; i < left->itemList->get_Count(); ++i)
        hidden = hidden && !left->itemList->get_Item(i)->get_activeSelf();
    map.harness.Check(LevelsY(left) == kDownPosY && left->LevelsPosition.y == kDownPosY && hidden,
                      "after a reset the map starts at its top, the items hidden");
    main::ConfirmBoxManager::SetOpener(nullptr);
    return map.harness.Finish();
}
}  // namespace

TEST(ExpeditionMapScreenTest, TheMapScrollsToTheCurrentLevelAndADragMovesItWithinItsBounds)
{
    EXPECT_EXIT(std::exit(RunScroll()), ::testing::ExitedWithCode(0), "");
}

TEST(ExpeditionMapScreenTest, ThePanelsRefreshDrawsTheLevelsTheFinishedChainTheWaitingBoxAndOnePop)
{
    EXPECT_EXIT(std::exit(RunPanel()), ::testing::ExitedWithCode(0), "");
}

TEST(ExpeditionMapScreenTest, TheGuardPanelShowsTheGuardsFightersWithTheirFramesAndWhatTheyHaveLeft)
{
    EXPECT_EXIT(std::exit(RunGuard()), ::testing::ExitedWithCode(0), "");
}

TEST(ExpeditionMapScreenTest, TheResetAsksWithItsCostOrSaysNoneAreLeftAndASuccessfulResetPutsTheMapBack)
{
    EXPECT_EXIT(std::exit(RunReset()), ::testing::ExitedWithCode(0), "");
}

// The map's controllers are classes of no script namespace, as the content
// names them.
TEST(ExpeditionMapScreenTest, TheMapsControllersHaveNoNamespace)
{
    for (Kelto::ScriptClass* klass :
         {Kelto::ClassOf<ExpeditionPanelController>(), Kelto::ClassOf<ExpeditionLeftConController>(),
          Kelto::ClassOf<ExpeditionLevelsController>(), Kelto::ClassOf<ExpeditionLevelStateController>(),
          Kelto::ClassOf<ExpeditionRightConController>(), Kelto::ClassOf<ExpeditionFighterItemController>(),
          Kelto::ClassOf<ExpeditionExplainPanelController>()})
        EXPECT_EQ(std::string(klass->nameSpace.c_str()), "") << klass->name.c_str();
}
