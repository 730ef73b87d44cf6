#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/HeadlessPlayer/Roads/BattleFrame.h"
#include "Classes/HeadlessPlayer/Roads/Road.h"
#include "Classes/HeadlessPlayer/Roads/RoadSteps.h"
#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battlestage/AvatarUIController.h"
#include "vask/zuv/battlestage/battle/BattleResult.h"
#include "vask/zuv/battlestage/BattlefieldRoot.h"
#include "vask/zuv/battlestage/BattleResultScreens.h"
#include "vask/zuv/battlestage/BattleSceneControllers.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/StageSkillBar.h"
#include "vask/zuv/campaign/fighteritem/CampaignFighterItemController.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/ui/CampaignBoxPanel.h"
#include "vask/zuv/campaign/ui/CampaignDetailsPanel.h"
#include "vask/zuv/campaign/ui/CampaignMapScreen.h"
#include "vask/zuv/campaign/ui/CampaignMopUpPanel.h"
#include "vask/zuv/campaign/ui/CampaignRankingPanel.h"
#include "vask/zuv/campaign/ui/CampaignSceneClasses.h"
#include "vask/zuv/campaign/ui/CampaignUIBtnController.h"
#include "vask/zuv/campaign/ui/ChallengePanelController.h"
#include "vask/zuv/colosseo/Colosseo.h"
#include "vask/zuv/colosseo/ColosseoController.h"
#include "vask/zuv/colosseo/ColosseoRankHighController.h"
#include "vask/zuv/common/hosts/PopBoxContainer.h"
#include "vask/zuv/expedition/ExpeditionMapScreen.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"
#include "vask/zuv/expedition/ExpeditionRightConController.h"
#include "vask/zuv/formation/Formation.h"
#include "vask/zuv/formation/FormationLineup.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/main/tips/ToolTips.h"
#include "vask/zuv/mission/MissionGoodsReward.h"
#include "vask/zuv/package/icon/PackageIconController.h"

namespace roads
{
namespace
{
constexpr const char* kCampaignBuildingName = "Campaign";

// A battle road after the entry into the main city, walked as a new player
// would. The first battle's: the city's campaign building, the open level's
// node on the map, the challenge panel's challenge button, the formation
// screen's operation button; then the battle and its result back on the
// map. The arena's: its building, the first opponent row's challenge, the
// formation, the battle and its result, then the rank-rise box over the
// arena. The expedition's: the smelter, the guard panel's challenge, the
// formation, the battle and its result, then the award box asked for.
// The campaign screens' road shares the way in: the campaign building once
// its red dot shows (a star box due).
enum class BattleKind
{
    FIRST_BATTLE,
    ARENA,
    EXPEDITION,
    CAMPAIGN_SCREENS,
};
enum class BattleStep
{
    CITY,          // to tap the road's building
    MAP,           // waiting for the map, then the open level's node
    CHALLENGE,     // the challenge panel's button
    ARENA,         // waiting for the arena's opponents, then the first one's challenge
    EXPEDITION,    // waiting for the expedition's map, then the guard's challenge
    FORMATION,     // the formation screen's operation button
    BATTLE,        // waiting for the battle on the stage
    BARS,          // the battle screen's bar-hiding button, so that every bar stays
    SKILLS,        // the first battle: a skill button of the lord's bar, spread for the choice
    SKILL_CHOSEN,  // waiting for the bar to gather on the tapped skill
    RESULT,        // the victory screen's button
    BACK,          // waiting for the map with the level passed
    RANK_BOX,      // waiting for the rank-rise box over the arena
    AWARD_BOX,     // waiting for the expedition's award box to be asked for
    SCREENS,       // the campaign's screens, screen by screen (BattleRoadState::screen)
};
struct BattleRoadState
{
    BattleStep step = BattleStep::CITY;
    int32_t level = 0;    // the level the node opened
    long backFrom = -1;   // the frame the map came back with the level passed
    long rankBoxAt = -1;  // the frame the rank-rise box showed
    // The expedition's award box view was opened: shared with the views'
    // handler, which outlives the road.
    std::shared_ptr<bool> awardBoxAsked = std::make_shared<bool>(false);
    bool watchingAwardBox = false;
    int screen = 0;           // the campaign screens' step
    bool namesSaid = false;   // the figures' name plates were read
    int32_t tappedSkill = 0;  // the item id of the skill button tapped
};
constexpr long kStarsRedrawFrames = 120;

// The name plates over the figures on the stage, in alphabetical order;
// empty while one has still to be given its name.
std::string ShownNamePlates()
{
    using vask::zuv::battlestage::AvatarUIController;
    Kelto::Array<AvatarUIController*>* all = LudraEngine::Object::FindObjectsOfType<AvatarUIController>();
    std::vector<std::string> names;
    for (int32_t i = 0; all != nullptr && i < all->get_Length(); ++i)
    {
        AvatarUIController* bar = (*all)[i];
        if (bar == nullptr || !bar->get_gameObject()->get_activeInHierarchy())
            continue;
        System::String* name = bar->inited && bar->nameLabel != nullptr ? bar->nameLabel->get_text() : nullptr;
        if (name == nullptr || name->ToUTF8().empty())
            return std::string();
        names.push_back(name->ToUTF8());
    }
    std::sort(names.begin(), names.end());
    std::string shown;
    for (const std::string& name : names)
        shown += (shown.empty() ? "" : ", ") + name;
    return shown;
}

// The node of the map's open level (one to play, taking taps), or null.
vask::zuv::campaign::CampaignNodeController* OpenLevelNode()
{
    using vask::zuv::campaign::CampaignNodeController;
    Kelto::Array<CampaignNodeController*>* nodes = LudraEngine::Object::FindObjectsOfType<CampaignNodeController>();
    for (int32_t i = 0; nodes != nullptr && i < nodes->get_Length(); ++i)
    {
        CampaignNodeController* node = (*nodes)[i];
        vask::zuv::campaign::CampaignLevelInfo* level = node != nullptr ? node->get_CampaignLevelInfo() : nullptr;
        auto* collider = node != nullptr ? node->get_gameObject()->GetComponent<LudraEngine::BoxCollider>() : nullptr;
        if (level != nullptr && level->IsNormal() && collider != nullptr && collider->get_enabled() &&
            node->get_gameObject()->get_activeInHierarchy())
            return node;
    }
    return nullptr;
}

// The victory screen's line: the grade, its stars and the drops.
std::string ResultLine(vask::zuv::battle::BattleResult* result)
{
    using vask::zuv::basal::domain::BattleMark;
    if (result == nullptr)
        return "result unknown";
    const BattleMark mark = result->Mark;
    const int stars = mark == BattleMark::A ? 3 : mark == BattleMark::B ? 2 : mark == BattleMark::C ? 1 : 0;
    std::string line = std::string(result->IsWin() ? "victory" : "defeat") + ", grade " +
                       (mark == BattleMark::A   ? "A"
                        : mark == BattleMark::B ? "B"
                        : mark == BattleMark::C ? "C"
                                                : "none") +
                       ", " + std::to_string(stars) + " stars, drops";
    auto* awards = result->get_OtherAwardList();
    if (awards == nullptr || awards->get_Count() == 0)
        return line + " none";
    for (int32_t i = 0; i < awards->get_Count(); ++i)
    {
        vask::zuv::basal::domain::Award* award = awards->get_Item(i);
        System::String* alias = award->get_Alias();
        line += std::string(i > 0 ? "," : "") + " " +
                (alias != nullptr ? alias->ToUTF8() : std::to_string(award->get_ItemID())) + " x" +
                std::to_string(award->get_Num());
    }
    return line;
}

// The stars the level's node on the map lights; -1 while it shows no node
// of the level.
int LitStarsOnTheMap(int32_t id)
{
    using namespace vask::zuv::campaign;
    Kelto::Array<CampaignNodeController*>* nodes = LudraEngine::Object::FindObjectsOfType<CampaignNodeController>();
    for (int32_t i = 0; nodes != nullptr && i < nodes->get_Length(); ++i)
    {
        CampaignNodeController* node = (*nodes)[i];
        CampaignLevelInfo* level = node != nullptr ? node->get_CampaignLevelInfo() : nullptr;
        if (level == nullptr || level->get_ItemID() != id || !node->get_gameObject()->get_activeInHierarchy())
            continue;
        CampaignStarController* bar = node->campaignStarController;
        StarBarController* stars = bar != nullptr ? bar->starBarController.Get() : nullptr;
        int lit = 0;
        for (int32_t j = 0; stars != nullptr && j < stars->lightStarList->get_Count(); ++j)
            lit += stars->lightStarList->get_Item(j)->get_activeInHierarchy() ? 1 : 0;
        return lit;
    }
    return -1;
}

// The level's state as the campaign holds it and the stars its node
// lights, for the road's last line.
std::string LevelOutcome(int32_t id)
{
    using namespace vask::zuv::campaign;
    auto* owner = vask::zuv::basal::domain::DomainUtil::GD<CampaignOwner>();
    CampaignLevelInfo* level = owner != nullptr ? owner->GetCampaignLevelInfo(CampaignType::NORMAL, 1, id) : nullptr;
    if (level == nullptr)
        return "the map holds no level " + std::to_string(id);
    return "the map shows level " + std::to_string(id) + (level->IsPass() ? " passed" : " not passed") + " with " +
           std::to_string(level->GetStarNum()) + " stars, its node lighting " + std::to_string(LitStarsOnTheMap(id));
}

std::string SkillName(vask::zuv::battlestage::StageSkill* skill)
{
    System::String* name = skill->get_Model() != nullptr ? skill->get_Model()->get_Name() : nullptr;
    return name != nullptr && !name->ToUTF8().empty() ? name->ToUTF8() : "skill " + std::to_string(skill->get_ItemID());
}

const char* SkillStateName(vask::zuv::battlestage::StageSkillState state)
{
    using State = vask::zuv::battlestage::StageSkillState;
    switch (state)
    {
    case State::LOCKED:
        return "locked";
    case State::SELECTABLE:
        return "selectable";
    case State::SELECTED:
        return "selected";
    case State::NOT_SELECTABLE:
        return "not selectable";
    case State::LACK_OF_MP:
        return "lacking energy";
    }
    return "?";
}

// The shown battle screen and the player's lord on its battlefield; either
// null while there is none.
vask::zuv::battlestage::StageBattler* ShownLord(vask::zuv::battlestage::BattleWidgetUIController*& screen)
{
    screen = ShownOne<vask::zuv::battlestage::BattleWidgetUIController>();
    vask::zuv::battlestage::StageBattlefield* field = screen != nullptr ? screen->battleField.Get() : nullptr;
    return field != nullptr ? field->get_SelfLord() : nullptr;
}

// Whether the battle screen's skill bar stands spread for the lord's choice:
// the lord not locked in, the energy shown, every button shown whole at its
// place. `bar` lists the buttons ("<skill> <cost label> (<state>)"), `pick`
// is the first selectable one.
bool SkillBarSpread(vask::zuv::battlestage::BattleWidgetUIController* screen,
                    vask::zuv::battlestage::StageBattler* lord, std::string& bar,
                    vask::zuv::battlestage::StageSkillItemController*& pick)
{
    using vask::zuv::battlestage::StageSkillItemController;
    auto* items = screen != nullptr ? screen->skillItemList.Get() : nullptr;
    if (lord == nullptr || lord->get_LockedSkill() || items == nullptr || items->get_Count() == 0 ||
        screen->energyBar == nullptr || !screen->energyBar->get_activeInHierarchy())
        return false;
    for (int32_t i = 0; i < items->get_Count(); ++i)
    {
        LudraEngine::GameObject* item = items->get_Item(i);
        auto* button = item != nullptr ? item->GetComponent<StageSkillItemController>() : nullptr;
        if (button == nullptr || button->get_Skill() == nullptr || !item->get_activeInHierarchy() ||
            button->get_Widget()->get_alpha() < 1.0f ||
            item->get_transform()->get_localPosition().x != button->get_DestX())
            return false;
        const auto state = button->get_Skill()->get_State();
        bar += (i == 0 ? "" : ", ") + SkillName(button->get_Skill()) + " " +
               TextOf(button->costLabel != nullptr ? button->costLabel->get_gameObject() : nullptr) + " (" +
               SkillStateName(state) + ")";
        if (pick == nullptr && state == vask::zuv::battlestage::StageSkillState::SELECTABLE)
            pick = button;
    }
    return true;
}

// Whether the skill bar stands gathered on the lord's chosen skill: every
// button at the bar's end, only the selected one seen; `shown` names it.
bool SkillBarGathered(vask::zuv::battlestage::BattleWidgetUIController* screen, std::string& shown)
{
    using vask::zuv::battlestage::StageSkillItemController;
    auto* items = screen != nullptr ? screen->skillItemList.Get() : nullptr;
    shown.clear();
    for (int32_t i = 0; items != nullptr && i < items->get_Count(); ++i)
    {
        LudraEngine::GameObject* item = items->get_Item(i);
        auto* button = item != nullptr ? item->GetComponent<StageSkillItemController>() : nullptr;
        if (button == nullptr || button->get_Skill() == nullptr || item->get_transform()->get_localPosition().x != 0.0f)
            return false;
        const bool selected = button->get_Skill()->get_State() == vask::zuv::battlestage::StageSkillState::SELECTED;
        if (button->get_Widget()->get_alpha() != (selected ? 1.0f : 0.0f))
            return false;
        if (selected)
            shown += (shown.empty() ? "" : ", ") + SkillName(button->get_Skill()) + " alone";
    }
    return !shown.empty();
}

LudraEngine::GameObject* FirstChallengeButton(vask::zuv::colosseo::ColosseoController* arena)
{
    auto* list = arena->playerList.Get();
    LudraEngine::GameObject* row = list != nullptr && list->get_Count() > 0 ? list->get_Item(0) : nullptr;
    auto* opponent = row != nullptr ? row->GetComponent<vask::zuv::colosseo::ColosseoPlayerController>() : nullptr;
    return opponent != nullptr ? opponent->challengeBtn.Get() : nullptr;
}

// The expedition map's line: the current level, the guard as its panel
// shows it with what its team has left, and the revives left.
std::string ExpeditionLine(vask::zuv::expedition::ExpeditionRightConController* guard)
{
    auto* owner = vask::zuv::basal::domain::DomainUtil::GD<vask::zuv::expedition::ExpeditionOwner>();
    vask::zuv::expedition::ExpeditionLevelInfo* current =
        owner != nullptr ? owner->GetCurrentChallangeLevelsInfo() : nullptr;
    if (current == nullptr)
        return "expedition map without a current level";
    return "expedition map, level " + std::to_string(current->Node) + " of " +
           std::to_string(owner->GetExpeditionCount()) + " current, guard " + TextOf(guard->nameLabel) + ", " +
           TextOf(guard->powerLabel) + " power, health " + std::to_string(current->GetCurrFighterFormationHP()) +
           " of " + std::to_string(current->GetFighterFormationMaxHP()) + ", " + TextOf(guard->reviveTime);
}

// The campaign screens' road: the city's campaign building has opened the
// map; its box button opens the star boxes, whose due box is claimed and its
// reward pop-up confirmed; the boss level's node opens its challenge view,
// whose details button slides out the level's details and enemies and whose
// single mop-up opens the mop-up view, watched until its buttons show
// and closed; the challenge view closed, the ranking button opens the star
// ranking, closed again, and the back button leaves for the city. One step
// a frame, each tap once its target has shown for a moment.
constexpr int32_t kCampaignScreensBoss = 1004000101;

// The boss level's node, taking taps, or null.
LudraEngine::GameObject* BossLevelNode()
{
    using vask::zuv::campaign::CampaignNodeController;
    Kelto::Array<CampaignNodeController*>* nodes = LudraEngine::Object::FindObjectsOfType<CampaignNodeController>();
    for (int32_t i = 0; nodes != nullptr && i < nodes->get_Length(); ++i)
    {
        CampaignNodeController* node = (*nodes)[i];
        if (!LudraEngine::Object::op_Implicit(node))
            continue;
        auto* collider = node->get_gameObject()->GetComponent<LudraEngine::BoxCollider>();
        vask::zuv::campaign::CampaignLevelInfo* level = node->get_CampaignLevelInfo();
        if (level != nullptr && level->ItemID == kCampaignScreensBoss && collider != nullptr &&
            collider->get_enabled() && node->get_gameObject()->get_activeInHierarchy())
            return node->get_gameObject();
    }
    return nullptr;
}

// "due 5, due 10, not reached 15": each shown box's state and threshold.
std::string BoxStates(vask::zuv::campaign::CampaignBoxPanelController* panel)
{
    std::string states;
    for (int32_t i = 0; panel->itemList != nullptr && i < panel->itemList->get_Count(); ++i)
    {
        LudraEngine::GameObject* item = panel->itemList->get_Item(i);
        auto* box = item->GetComponent<vask::zuv::campaign::CampaignBoxItemController>();
        if (!item->get_activeInHierarchy() || box == nullptr)
            continue;
        const char* state = Showing(box->gainBtn) ? "due" : Showing(box->gain) ? "claimed" : "not reached";
        states += (states.empty() ? "" : ", ") + std::string(state) + " " + std::to_string(box->CurBoxStarNum);
    }
    return states;
}

// The first due box's claim button, or null.
LudraEngine::GameObject* DueClaimButton(vask::zuv::campaign::CampaignBoxPanelController* panel)
{
    for (int32_t i = 0; panel->itemList != nullptr && i < panel->itemList->get_Count(); ++i)
    {
        auto* box = panel->itemList->get_Item(i)->GetComponent<vask::zuv::campaign::CampaignBoxItemController>();
        if (box != nullptr && Showing(box->gainBtn))
            return box->gainBtn;
    }
    return nullptr;
}

// "2 blocks: challenge 1 with 1 item, extra awards with 1 item".
std::string MopUpBlocks(vask::zuv::campaign::CampaignMopUpPanelController* panel)
{
    using vask::zuv::campaign::CampaignMopUpAwardController;
    std::string blocks;
    int shown = 0;
    for (int32_t i = 0; panel->itemList != nullptr && i < panel->itemList->get_Count(); ++i)
    {
        LudraEngine::GameObject* block = panel->itemList->get_Item(i);
        auto* awards = block->GetComponent<CampaignMopUpAwardController>();
        if (!block->get_activeInHierarchy() || awards == nullptr)
            continue;
        ++shown;
        int icons = 0;
        for (int32_t j = 0; awards->awardObjList != nullptr && j < awards->awardObjList->get_Count(); ++j)
            icons += awards->awardObjList->get_Item(j)->get_activeInHierarchy() ? 1 : 0;
        const std::string header =
            Showing(awards->extendAwardInfo) ? "extra awards" : "challenge " + TextOf(awards->countLabel);
        blocks += ", " + header + " with " + std::to_string(icons) + (icons == 1 ? " item" : " items");
    }
    return std::to_string(shown) + " blocks" + (blocks.empty() ? std::string() : ":" + blocks.substr(1));
}

// "item 0 Crow": each filled enemy item, in the grid's order; "none".
std::string ShownEnemies(vask::zuv::campaign::CampaignDetailsPanelController* details)
{
    std::string enemies;
    for (int32_t i = 0; details->fighterList != nullptr && i < details->fighterList->get_Count(); ++i)
    {
        LudraEngine::GameObject* go = details->fighterList->get_Item(i);
        auto* item = go->GetComponent<vask::zuv::campaign::CampaignFighterItemController>();
        if (!go->get_activeInHierarchy() || item == nullptr || item->get_Model() == nullptr)
            continue;
        System::String* name = item->get_Model()->get_Name();
        enemies += (enemies.empty() ? "" : ", ") + std::string("item ") + std::to_string(i) + " " +
                   (name != nullptr ? name->ToUTF8() : std::string());
    }
    return enemies.empty() ? "none" : enemies;
}

// The first shown enemy of the level details, or null.
LudraEngine::GameObject* FirstEnemy(vask::zuv::campaign::CampaignDetailsPanelController* details)
{
    for (int32_t i = 0; details->fighterList != nullptr && i < details->fighterList->get_Count(); ++i)
    {
        LudraEngine::GameObject* go = details->fighterList->get_Item(i);
        auto* item = go->GetComponent<vask::zuv::campaign::CampaignFighterItemController>();
        if (go->get_activeInHierarchy() && item != nullptr && item->get_Model() != nullptr)
            return go;
    }
    return nullptr;
}

// The first shown object of a list, or null.
LudraEngine::GameObject* FirstShown(System::Collections::Generic::List<LudraEngine::GameObject*>* list)
{
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
        if (LudraEngine::GameObject* shown = Showing(list->get_Item(i)))
            return shown;
    return nullptr;
}

// The challenge panel's preview awards by their items' names, in order.
std::string PreviewAwards(vask::zuv::campaign::ChallengePanelController* challenge)
{
    std::string names;
    for (int32_t i = 0; challenge->itemList != nullptr && i < challenge->itemList->get_Count(); ++i)
    {
        LudraEngine::GameObject* go = challenge->itemList->get_Item(i);
        auto* icon = go->GetComponent<vask::zuv::package::PackageIconController>();
        if (!go->get_activeInHierarchy() || icon == nullptr)
            continue;
        vask::zuv::basal::domain::ItemModel* row = nullptr;  // none for an item without a row
        auto* rows = vask::zuv::basal::domain::DomainUtil::get_ItemModelOwner();
        System::String* name =
            rows != nullptr && rows->TryGetModel(icon->get_ItemID(), row) ? row->get_Name() : nullptr;
        names += (names.empty() ? "" : ", ") + (name != nullptr ? name->ToUTF8() : std::string("?"));
    }
    return names.empty() ? "none" : names;
}

// The pop-up boxes' dimmed background while a box shows, or null.
LudraEngine::GameObject* TipBackground()
{
    auto* boxes = ShownOne<vask::zuv::main::PopBoxContainer>();
    return boxes != nullptr ? Showing(boxes->bg) : nullptr;
}

class BattleRoad final : public Road
{
public:
    BattleRoad(RoadSteps& steps, BattleKind kind, const char* name) : m_Steps(steps), m_Kind(kind), m_Name(name) {}
    RoadOutcome Walk(const RoadFrame& frame) override;

private:
    void Step(const std::string& milestone) { m_Steps.Writer().Step(m_Name, milestone); }
    RoadOutcome WalkTheCampaignScreens(double now);
    void WatchTheAwardBox();

    RoadSteps& m_Steps;
    const BattleKind m_Kind;
    const char* const m_Name;
    BattleRoadState m_State;
};

// From the guard's challenge on, an opening of the expedition's award box
// is noted for the road's last step.
void BattleRoad::WatchTheAwardBox()
{
    using Opened = vask::zuv::basal::ViewEvents::ArgsEvent;
    if (m_State.watchingAwardBox)
        return;
    m_State.watchingAwardBox = true;
    vask::zuv::basal::ViewEvents::get_Instance()->onOpen->Add(
        Opened::Handler::FromLambda([asked = m_State.awardBoxAsked](Opened::Info* info) {
            vask::zuv::basal::View* view = info != nullptr ? info->Sender.Get() : nullptr;
            if (view != nullptr && view->get_Key()->ToUTF8() == vask::zuv::basal::ViewKeys::EXPEDITION_AWARD_BOX_VIEW)
                *asked = true;
        }));
}

RoadOutcome BattleRoad::WalkTheCampaignScreens(double now)
{
    using namespace vask::zuv::campaign;
    auto* bar = ShownOne<CampaignUIBtnController>();
    auto* map = ShownOne<CampaignPanelController>();
    auto step = [this](const std::string& milestone) {
        Step(milestone);
        ++m_State.screen;
        return RoadOutcome::WALKING;
    };
    switch (m_State.screen)
    {
    case 0:
    {
        LudraEngine::GameObject* boxes =
            bar != nullptr && map != nullptr && !map->isLoadingMap ? Showing(bar->boxBtn) : nullptr;
        if (!m_Steps.SeenLongEnough(boxes, "box button") || !m_Steps.PressOn(boxes, "the star boxes' button", now))
            return RoadOutcome::WALKING;
        return step("campaign map, chapter " + std::to_string(map->get_CurrChapter()) + " " + TextOf(bar->titleName) +
                    ", stars " + TextOf(bar->starNumLabel) + (Showing(bar->redPoint) ? ", a box due" : ""));
    }
    case 1:
    {
        auto* panel = ShownOne<CampaignBoxPanelController>();
        LudraEngine::GameObject* claim = panel != nullptr ? DueClaimButton(panel) : nullptr;
        if (!m_Steps.SeenLongEnough(claim, "claim button") ||
            !m_Steps.PressOn(claim, "the due box's claim button", now))
            return RoadOutcome::WALKING;
        return step("star boxes, stars " + TextOf(panel->starNumLabel) + ", " + BoxStates(panel));
    }
    case 2:
    {
        auto* reward = ShownOne<vask::zuv::mission::MissionGoodsRewardController>();
        LudraEngine::GameObject* confirm = reward != nullptr ? Showing(reward->confirmBtn) : nullptr;
        if (!m_Steps.SeenLongEnough(confirm, "reward confirm") ||
            !m_Steps.PressOn(confirm, "the reward's confirm button", now))
            return RoadOutcome::WALKING;
        int icons = 0;
        for (int32_t i = 0; reward->goodsItemList != nullptr && i < reward->goodsItemList->get_Count(); ++i)
            icons += reward->goodsItemList->get_Item(i)->get_activeInHierarchy() ? 1 : 0;
        return step("the box claimed, its reward shows " + std::to_string(icons) + " awards");
    }
    case 3:
    {
        auto* panel = ShownOne<CampaignBoxPanelController>();
        LudraEngine::GameObject* close =
            panel != nullptr && ShownOne<vask::zuv::mission::MissionGoodsRewardController>() == nullptr
                ? Showing(panel->closeBtn)
                : nullptr;
        if (!m_Steps.SeenLongEnough(close, "box close") || !m_Steps.PressOn(close, "the star boxes' close button", now))
            return RoadOutcome::WALKING;
        return step("star boxes closed, " + BoxStates(panel));
    }
    case 4:
    {
        LudraEngine::GameObject* node =
            ShownOne<CampaignBoxPanelController>() == nullptr && map != nullptr ? BossLevelNode() : nullptr;
        if (!m_Steps.SeenLongEnough(node, "boss node") || !m_Steps.PressOn(node, "the boss level's node", now))
            return RoadOutcome::WALKING;
        return step("the boss level " + std::to_string(kCampaignScreensBoss) + "'s node");
    }
    case 5:
    {
        auto* challenge = ShownOne<ChallengePanelController>();
        LudraEngine::GameObject* details = challenge != nullptr ? Showing(challenge->detailsBtn) : nullptr;
        if (!m_Steps.SeenLongEnough(details, "details button") || !m_Steps.PressOn(details, "the details button", now))
            return RoadOutcome::WALKING;
        return step("challenge view of " + TextOf(challenge->titleNameLabel) + ", " +
                    TextOf(challenge->sweepCostLabel));
    }
    case 6:
    {
        // Once the two panels have slid apart.
        auto* box = ShownOne<ChallengeBoxPanelController>();
        auto* details = ShownOne<CampaignDetailsPanelController>();
        auto* challenge = ShownOne<ChallengePanelController>();
        const bool apart =
            box != nullptr && details != nullptr && challenge != nullptr &&
            box->challengePanel->get_transform()->get_localPosition().x == ChallengeBoxPanelController::kChallengeX;
        LudraEngine::GameObject* enemy = apart ? FirstEnemy(details) : nullptr;
        if (!m_Steps.SeenLongEnough(enemy, "first enemy") || !m_Steps.PressOn(enemy, "the first enemy", now))
            return RoadOutcome::WALKING;
        return step("level details, " + TextOf(details->descLabel) + ", enemies " + ShownEnemies(details));
    }
    case 7:
    {
        auto* tip = ShownOne<vask::zuv::main::CommonFighterTipController>();
        if (!m_Steps.SeenLongEnough(tip != nullptr ? TipBackground() : nullptr, "the fighter tip") ||
            !m_Steps.PressBesideTheBox("the background beside the enemy's tip", now))
            return RoadOutcome::WALKING;
        return step("the enemy's tip, " + TextOf(tip->nameLabel) + ", " + TextOf(tip->levelLabel));
    }
    case 8:
    {
        auto* challenge = ShownOne<vask::zuv::main::CommonFighterTipController>() == nullptr
                              ? ShownOne<ChallengePanelController>()
                              : nullptr;
        LudraEngine::GameObject* award =
            challenge != nullptr && TipBackground() == nullptr ? FirstShown(challenge->itemList) : nullptr;
        if (!m_Steps.SeenLongEnough(award, "first preview award") ||
            !m_Steps.PressOn(award, "the first preview award", now))
            return RoadOutcome::WALKING;
        return step("the enemy's tip closed, preview awards " + PreviewAwards(challenge));
    }
    case 9:
    {
        auto* tip = ShownOne<vask::zuv::main::CommonGoodsTipController>();
        if (!m_Steps.SeenLongEnough(tip != nullptr ? TipBackground() : nullptr, "the item tip") ||
            !m_Steps.PressBesideTheBox("the background beside the award's tip", now))
            return RoadOutcome::WALKING;
        return step("the award's tip, " + TextOf(tip->nameLabel));
    }
    case 10:
    {
        auto* challenge = ShownOne<vask::zuv::main::CommonGoodsTipController>() == nullptr
                              ? ShownOne<ChallengePanelController>()
                              : nullptr;
        LudraEngine::GameObject* sweep =
            challenge != nullptr && TipBackground() == nullptr ? Showing(challenge->singleSweepBtn) : nullptr;
        if (!m_Steps.SeenLongEnough(sweep, "single mop-up") || !m_Steps.PressOn(sweep, "the single mop-up button", now))
            return RoadOutcome::WALKING;
        return step("the award's tip closed");
    }
    case 11:
    {
        auto* mopUp = ShownOne<CampaignMopUpPanelController>();
        LudraEngine::GameObject* close = mopUp != nullptr ? Showing(mopUp->closeBtn) : nullptr;
        if (!m_Steps.SeenLongEnough(close, "mop-up close") ||
            !m_Steps.PressOn(close, "the mop-up view's close button", now))
            return RoadOutcome::WALKING;
        return step("mop-up view, " + MopUpBlocks(mopUp) + ", its buttons shown");
    }
    case 12:
    {
        auto* challenge =
            ShownOne<CampaignMopUpPanelController>() == nullptr ? ShownOne<ChallengePanelController>() : nullptr;
        LudraEngine::GameObject* close = challenge != nullptr ? Showing(challenge->closeBtn) : nullptr;
        if (!m_Steps.SeenLongEnough(close, "challenge close") ||
            !m_Steps.PressOn(close, "the challenge view's close button", now))
            return RoadOutcome::WALKING;
        return step("challenge view closed, " + TextOf(challenge->sweepCostLabel));
    }
    case 13:
    {
        LudraEngine::GameObject* ranking =
            bar != nullptr && ShownOne<ChallengePanelController>() == nullptr ? Showing(bar->rankingBtn) : nullptr;
        if (!m_Steps.SeenLongEnough(ranking, "ranking button") || !m_Steps.PressOn(ranking, "the ranking button", now))
            return RoadOutcome::WALKING;
        return step("campaign map again, stars " + TextOf(bar->starNumLabel));
    }
    case 14:
    {
        auto* ranking = ShownOne<CampaignRankingPanelController>();
        LudraEngine::GameObject* close = ranking != nullptr ? Showing(ranking->closeBtn) : nullptr;
        if (!m_Steps.SeenLongEnough(close, "ranking close") ||
            !m_Steps.PressOn(close, "the ranking's close button", now))
            return RoadOutcome::WALKING;
        return step("star ranking opened");
    }
    case 15:
    {
        LudraEngine::GameObject* back =
            bar != nullptr && ShownOne<CampaignRankingPanelController>() == nullptr ? Showing(bar->backBtn) : nullptr;
        if (!m_Steps.SeenLongEnough(back, "back button") || !m_Steps.PressOn(back, "the campaign's back button", now))
            return RoadOutcome::WALKING;
        return step("star ranking closed");
    }
    case 16:
        if (map != nullptr)
            return RoadOutcome::WALKING;
        return step("back in the city");
    default:
        // The claimed box's dot goes at the red dots' next check.
        if (m_Steps.RedDotShows(kCampaignBuildingName))
            return RoadOutcome::WALKING;
        return RoadOutcome::DONE;
    }
}

// One step of the road a frame, each tap once what it taps has shown for a
// moment.
RoadOutcome BattleRoad::Walk(const RoadFrame& frame)
{
    const double now = frame.now;
    using namespace vask::zuv;
    try
    {
        switch (m_State.step)
        {
        case BattleStep::CITY:
        {
            m_Steps.SeedTheBattles();
            const char* name = m_Kind == BattleKind::ARENA        ? kArenaBuildingName
                               : m_Kind == BattleKind::EXPEDITION ? kSmelterBuildingName
                                                                  : kCampaignBuildingName;
            const std::string what = std::string("the ") +
                                     (m_Kind == BattleKind::ARENA        ? "arena"
                                      : m_Kind == BattleKind::EXPEDITION ? "smelter"
                                                                         : "campaign") +
                                     " building";
            const BattleStep next = m_Kind == BattleKind::ARENA              ? BattleStep::ARENA
                                    : m_Kind == BattleKind::EXPEDITION       ? BattleStep::EXPEDITION
                                    : m_Kind == BattleKind::CAMPAIGN_SCREENS ? BattleStep::SCREENS
                                                                             : BattleStep::MAP;
            // The campaign screens' player sees the campaign's red dot (a
            // star box due) before going in to claim it.
            if (m_Kind == BattleKind::CAMPAIGN_SCREENS && !m_Steps.RedDotShows(name))
                return RoadOutcome::WALKING;
            LudraEngine::GameObject* building = LudraEngine::GameObject::Find(Kelto::Str(name));
            if (!m_Steps.SeenLongEnough(building, name) || m_Steps.DragTheCityTowards(building, now))
                return RoadOutcome::WALKING;
            if (OffTheScreenBy(building) != 0)
            {
                m_Steps.Writer().Say("%s cannot be dragged on the screen", what.c_str());
                return RoadOutcome::FAILED;
            }
            else if (m_Steps.PressOn(building, what.c_str(), now))
                m_State.step = next;
            return RoadOutcome::WALKING;
        }
        case BattleStep::SCREENS:
            return WalkTheCampaignScreens(now);
        case BattleStep::ARENA:
        {
            auto* arena = ShownOne<colosseo::ColosseoController>();
            std::string opponents = arena != nullptr ? ShownOpponents(arena) : std::string();
            LudraEngine::GameObject* button = opponents.empty() ? nullptr : FirstChallengeButton(arena);
            if (!m_Steps.SeenLongEnough(button, "first opponent's challenge"))
                return RoadOutcome::WALKING;
            Step("arena, " + TextOf(arena->myRank) + ", " + TextOf(arena->highRank) + ", award " +
                 ShownAwards(arena->awardList) + ", opponents " + opponents);
            if (m_Steps.PressOn(button, "the first opponent's challenge button", now))
                m_State.step = BattleStep::FORMATION;
            return RoadOutcome::WALKING;
        }
        case BattleStep::EXPEDITION:
        {
            auto* guard = ShownOne<expedition::ExpeditionRightConController>();
            LudraEngine::GameObject* button =
                guard != nullptr && !TextOf(guard->nameLabel).empty() ? guard->challengeBtn.Get() : nullptr;
            if (!m_Steps.SeenLongEnough(button, "guard's challenge"))
                return RoadOutcome::WALKING;
            Step(ExpeditionLine(guard));
            WatchTheAwardBox();
            if (m_Steps.PressOn(button, "the guard's challenge button", now))
                m_State.step = BattleStep::FORMATION;
            return RoadOutcome::WALKING;
        }
        case BattleStep::MAP:
        {
            auto* panel = ShownOne<campaign::CampaignPanelController>();
            campaign::CampaignNodeController* node =
                panel != nullptr && !panel->isLoadingMap ? OpenLevelNode() : nullptr;
            if (!m_Steps.SeenLongEnough(node != nullptr ? node->get_gameObject() : nullptr, "open level node"))
                return RoadOutcome::WALKING;
            m_State.level = node->get_ItemID();
            Step("campaign map, chapter " + std::to_string(panel->get_CurrChapter()) + ", level " +
                 std::to_string(m_State.level) + " open");
            if (m_Steps.PressOn(node->get_gameObject(), "the open level's node", now))
                m_State.step = BattleStep::CHALLENGE;
            return RoadOutcome::WALKING;
        }
        case BattleStep::CHALLENGE:
        {
            auto* panel = ShownOne<campaign::ChallengePanelController>();
            LudraEngine::GameObject* button = panel != nullptr ? panel->changeBtn.Get() : nullptr;
            if (m_Steps.SeenLongEnough(button, "challenge button") &&
                m_Steps.PressOn(button, "the challenge button", now))
                m_State.step = BattleStep::FORMATION;
            return RoadOutcome::WALKING;
        }
        case BattleStep::FORMATION:
        {
            auto* panel = ShownOne<formation::FormationRightPanelController>();
            LudraEngine::GameObject* button =
                panel != nullptr ? LudraEngine::GameObject::Find(Kelto::Str(kOperationButtonName)) : nullptr;
            if (!m_Steps.SeenLongEnough(button, kOperationButtonName))
                return RoadOutcome::WALKING;
            auto* lineups = basal::domain::DomainUtil::GD<formation::FormationOwner>();
            formation::FormationImpl* lineup = lineups != nullptr ? lineups->GetCurFormation() : nullptr;
            Step("formation, power " + std::to_string(lineup != nullptr ? lineup->Power() : 0));
            if (m_Steps.PressOn(button, "the formation's operation button", now))
                m_State.step = BattleStep::BATTLE;
            return RoadOutcome::WALKING;
        }
        case BattleStep::BATTLE:
        {
            battlestage::BattleStage* stage = battlestage::BattleStage::GetCurrent();
            auto* screen = ShownOne<battlestage::BattleWidgetUIController>();
            if (stage == nullptr || screen == nullptr)
                return RoadOutcome::WALKING;
            Step("battle on the stage");
            m_Steps.TheBattleFrame().BattleShown(frame.number);
            m_State.step = BattleStep::BARS;
            return RoadOutcome::WALKING;
        }
        case BattleStep::BARS:
        {
            // A new player's bars hide and flash up on a change; the player
            // switches that off, as one who wants to watch the battle would.
            m_Steps.WriteBattleFrame();
            // Once the first wave stands on the stage and the formation
            // screen has gone: until then it covers the stage and takes the taps.
            battlestage::BattleStage* stage = battlestage::BattleStage::GetCurrent();
            battlestage::StageBattlefield* field = stage != nullptr ? stage->get_Battlefield() : nullptr;
            const bool clear = field != nullptr && field->get_WaveReady() &&
                               ShownOne<formation::FormationRightPanelController>() == nullptr;
            auto* screen = clear ? ShownOne<battlestage::BattleWidgetUIController>() : nullptr;
            vask::widgets::UIButton* bars = screen != nullptr ? screen->autoHideHPBarBtn.Get() : nullptr;
            LudraEngine::GameObject* button =
                bars != nullptr && bars->get_gameObject()->get_activeInHierarchy() ? bars->get_gameObject() : nullptr;
            if (!m_Steps.SeenLongEnough(button, "bars button"))
                return RoadOutcome::WALKING;
            if (!m_State.namesSaid)
            {
                const std::string names = ShownNamePlates();
                if (names.empty())
                    return RoadOutcome::WALKING;
                Step("the figures' names: " + names);
                m_State.namesSaid = true;
            }
            if (m_Steps.PressOn(button, "the battle screen's bars button", now))
                m_State.step = m_Kind == BattleKind::FIRST_BATTLE ? BattleStep::SKILLS : BattleStep::RESULT;
            return RoadOutcome::WALKING;
        }
        case BattleStep::SKILLS:
        {
            // While the lord waits for the player's choice the bar stands
            // spread, each button at its place; the first selectable skill
            // is tapped.
            m_Steps.WriteBattleFrame();
            battlestage::BattleWidgetUIController* screen = nullptr;
            battlestage::StageBattler* lord = ShownLord(screen);
            std::string bar;
            battlestage::StageSkillItemController* pick = nullptr;
            if (!SkillBarSpread(screen, lord, bar, pick) || pick == nullptr ||
                !m_Steps.SeenLongEnough(pick->get_gameObject(), "skill button"))
                return RoadOutcome::WALKING;
            Step("the skill bar: " + bar + "; energy " + TextOf(screen->energyLabel->get_gameObject()));
            m_State.tappedSkill = pick->get_Skill()->get_ItemID();
            if (m_Steps.PressOn(pick->get_gameObject(), "the skill bar's button", now))
                m_State.step = BattleStep::SKILL_CHOSEN;
            return RoadOutcome::WALKING;
        }
        case BattleStep::SKILL_CHOSEN:
        {
            // The choice locks the lord's skill; the bar gathers on it and
            // the energy hides until the next round's choice.
            m_Steps.WriteBattleFrame();
            battlestage::BattleWidgetUIController* screen = nullptr;
            battlestage::StageBattler* lord = ShownLord(screen);
            battlestage::StageSkill* chosen =
                lord != nullptr && lord->get_LockedSkill() ? lord->get_SelectedSkill() : nullptr;
            std::string shown;
            if (chosen == nullptr || !SkillBarGathered(screen, shown))
                return RoadOutcome::WALKING;
            const bool tapped = chosen->get_ItemID() == m_State.tappedSkill;
            const bool energy = screen->energyBar->get_activeSelf();
            Step("the tap chose " + SkillName(chosen) + (tapped ? "" : " (not the tapped skill)") + "; the bar shows " +
                 shown + (energy ? " with the energy" : ", the energy hidden"));
            m_State.step = BattleStep::RESULT;
            return RoadOutcome::WALKING;
        }
        case BattleStep::RESULT:
        {
            m_Steps.WriteBattleFrame();
            m_Steps.PrintSettlement();
            auto* won = ShownOne<battlestage::BattleResultWinUIController>();
            LudraEngine::GameObject* button = won != nullptr ? won->sureBtn.Get() : nullptr;
            if (!m_Steps.SeenLongEnough(button != nullptr && button->get_activeInHierarchy() ? button : nullptr,
                                        "victory button"))
                return RoadOutcome::WALKING;
            // The result the stage's root shows on its result screen.
            battlestage::BattleStage* stage = battlestage::BattleStage::GetCurrent();
            battlestage::StageBattlefield* field = stage != nullptr ? stage->get_Battlefield() : nullptr;
            battlestage::BattlefieldRoot* root = field != nullptr ? field->get_Root() : nullptr;
            Step(ResultLine(root != nullptr ? root->result.Get() : nullptr));
            if (m_Steps.PressOn(button, "the victory screen's button", now))
                m_State.step = m_Kind == BattleKind::ARENA        ? BattleStep::RANK_BOX
                               : m_Kind == BattleKind::EXPEDITION ? BattleStep::AWARD_BOX
                                                                  : BattleStep::BACK;
            return RoadOutcome::WALKING;
        }
        case BattleStep::RANK_BOX:
        {
            // The box shows once the stage has closed over the open arena;
            // the frames of a second more show that no second box follows
            // and that the arena was entered again.
            int32_t boxes = 0;
            colosseo::ColosseoRankHighController* box = nullptr;
            Kelto::Array<colosseo::ColosseoRankHighController*>* all =
                LudraEngine::Object::FindObjectsOfType<colosseo::ColosseoRankHighController>();
            for (int32_t i = 0; all != nullptr && i < all->get_Length(); ++i)
                if ((*all)[i] != nullptr && (*all)[i]->get_gameObject()->get_activeInHierarchy())
                {
                    ++boxes;
                    box = (*all)[i];
                }
            if (box == nullptr || battlestage::BattleStage::GetCurrent() != nullptr)
                return RoadOutcome::WALKING;
            if (m_State.rankBoxAt < 0)
                m_State.rankBoxAt = frame.number;
            auto* arena = ShownOne<colosseo::ColosseoController>();
            if (frame.number - m_State.rankBoxAt < 60 || arena == nullptr)
                return RoadOutcome::WALKING;
            Step(std::to_string(boxes) + " rank-rise box, best rank " + TextOf(box->lastRankLabel) + " to " +
                 TextOf(box->nowRankLabel) + ", award " + ShownAwards(box->awardItemList));
            Step("arena again, " + TextOf(arena->myRank) + ", " + TextOf(arena->highRank) + ", award " +
                 ShownAwards(arena->awardList) + ", opponents " + ShownOpponents(arena));
            return RoadOutcome::DONE;
        }
        case BattleStep::AWARD_BOX:
        {
            if (!*m_State.awardBoxAsked || battlestage::BattleStage::GetCurrent() != nullptr)
                return RoadOutcome::WALKING;
            Step("the stage closed on a win: the level's award box asked for");
            return RoadOutcome::DONE;
        }
        case BattleStep::BACK:
        {
            m_Steps.WriteBattleFrame();
            auto* owner = basal::domain::DomainUtil::GD<campaign::CampaignOwner>();
            campaign::CampaignLevelInfo* level =
                owner != nullptr ? owner->GetCampaignLevelInfo(campaign::CampaignType::NORMAL, 1, m_State.level)
                                 : nullptr;
            auto* map = ShownOne<campaign::CampaignPanelController>();
            const bool back = level != nullptr && level->IsPass() &&
                              battlestage::BattleStage::GetCurrent() == nullptr && map != nullptr;
            if (!back)
            {
                m_State.backFrom = -1;
                return RoadOutcome::WALKING;
            }
            // The node redraws its stars in the frames after the map shows the
            // level's new state; what it lights after a while is the outcome.
            if (m_State.backFrom < 0)
                m_State.backFrom = frame.number;
            if (LitStarsOnTheMap(m_State.level) != level->GetStarNum() &&
                frame.number - m_State.backFrom < kStarsRedrawFrames)
                return RoadOutcome::WALKING;
            Step(LevelOutcome(m_State.level));
            return RoadOutcome::DONE;
        }
        default:
            return RoadOutcome::WALKING;
        }
    }
    catch (const Kelto::ScriptThrow&)
    {
        m_Steps.Writer().Say("The %s road could not be walked",
                             m_Kind == BattleKind::CAMPAIGN_SCREENS ? "campaign screens'" : "first battle");
        return RoadOutcome::FAILED;
    }
    return RoadOutcome::WALKING;
}
}  // namespace

std::unique_ptr<Road> MakeFirstBattleRoad(RoadSteps& steps)
{
    return std::make_unique<BattleRoad>(steps, BattleKind::FIRST_BATTLE, "First battle");
}

std::unique_ptr<Road> MakeArenaRoad(RoadSteps& steps)
{
    return std::make_unique<BattleRoad>(steps, BattleKind::ARENA, "Arena");
}

std::unique_ptr<Road> MakeExpeditionRoad(RoadSteps& steps)
{
    return std::make_unique<BattleRoad>(steps, BattleKind::EXPEDITION, "Expedition");
}

std::unique_ptr<Road> MakeCampaignScreensRoad(RoadSteps& steps)
{
    return std::make_unique<BattleRoad>(steps, BattleKind::CAMPAIGN_SCREENS, "Campaign");
}
}  // namespace roads
