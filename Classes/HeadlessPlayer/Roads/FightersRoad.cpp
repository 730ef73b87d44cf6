/*
 * Drives the game's fighter screens by pressing their controls, as a state machine whose position
 * and remembered values sit in m_State. Each call of Walk runs the case named by m_State.step,
 * which either finds its condition unmet and returns WALKING with the step unchanged, so that the
 * next call tries it again, or acts and moves the step on. What is drawn is read from the screens'
 * own controllers, while the roster and the two upgrade managers tell what the game itself holds.
 * The order of the steps matters, as later ones use the general, level and skill recorded by
 * earlier ones. The road ends with DONE once the chip box has been read, or with FAILED when a
 * script exception reaches Walk.
 */
#include <string>

#include "Classes/HeadlessPlayer/Roads/Road.h"
#include "Classes/HeadlessPlayer/Roads/RoadSteps.h"
#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/battle/skill/SimpleSkill.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/module/FighterUpgradeManager.h"
#include "vask/zuv/fighter/screens/FighterChipBox.h"
#include "vask/zuv/fighter/screens/FighterCompositePanel.h"
#include "vask/zuv/fighter/screens/FighterItem.h"
#include "vask/zuv/fighter/screens/FighterPanels.h"
#include "vask/zuv/fighter/screens/FighterReceiveView.h"
#include "vask/zuv/fighter/screens/FighterSceneClasses.h"
#include "vask/zuv/fighter/screens/FighterScreens.h"
#include "vask/zuv/fighter/screens/FighterSkillPanel.h"
#include "vask/zuv/fighter/screens/FighterTotemPanel.h"
#include "vask/zuv/manor/ui/ManorUI.h"

namespace roads
{
namespace
{
// The fighters' road from the main city: the menu button, the menu's
// GENERAL entry, the generals' screen with its fighters listed, the first
// general's item, the level tab, one experience goods, then, once the
// reply's level shows on the level panel, the promotion tab and its one-key
// put-on; after the pieces are on, the skill tab and the upgrade of the
// general's first shown skill, sent in its batch; once its reply is in, the
// recruitable fighter's item, sent as a recruit, and the received view its
// reply brings, closed by its sure button; the promotion tab again and the
// slot of a piece the bag lacks, its box's compose button once the box has
// grown and the composite panel's recipe; the screen's close button and
// the menu's TOTEM entry, the totems' screen with its totems listed, the
// promotion panel of the first, and its stones' add button with the chip
// box it opens.
enum class FighterStep
{
    MENU,
    GENERAL_ENTRY,
    SCREEN,
    GENERAL_ITEM,
    LEVEL_TAB,
    // Both upgrades, this one and the skill's further down, take three steps: the press, a wait
    // for the manager's lock to be set, and a wait for the outcome to be drawn.
    PILL,
    SENT,
    SHOWN,
    PROMOTE_TAB,
    ONE_KEY,
    WORN,
    SKILL_TAB,
    SKILL_UPGRADE,
    SKILL_SENT,
    SKILL_SHOWN,
    RECRUIT,
    RECEIVED,
    RECEIVED_CLOSED,
    // A step of its own although it presses the same tab as PROMOTE_TAB, because the road goes on
    // to PIECE_SLOT from here and not to ONE_KEY.
    PROMOTE_AGAIN,
    PIECE_SLOT,
    PIECE_BOX,
    COMPOSITE,
    CLOSE,
    TOTEM_ENTRY,
    TOTEM_SCREEN,
    TOTEM_PROMOTION,
    CHIP_BOX,
};
// What has to last from one call of Walk to the next. Screens, items and fighters are looked up
// afresh in each call, so no pointer is kept to an object the game may have replaced in between.
struct FightersRoadState
{
    FighterStep step = FighterStep::MENU;
    int64_t general = 0;  // the general fed and equipped
    // The general's level before any goods is used; SHOWN knows the reply by the roster's level
    // being different from it.
    int32_t levelBefore = 0;
    int32_t skill = 0;       // the skill raised
    int32_t skillLevel = 0;  // its level before
    // Also set when the generals' screen is closed, as the second visit to the menu, for TOTEM,
    // starts from there without the menu button.
    long menuAt = -1;        // the frame the menu was opened
};
constexpr const char* kExpTabName = "ExpTabBtn";
// Pressed twice on this road: first to reach the one-key put-on, then after the recruit to look
// for a slot with a missing piece.
constexpr const char* kPromoteTabName = "PromoteTabBtn";
constexpr const char* kOneKeyEquipName = "OneKeyEquipBtn";
constexpr const char* kGeneralCloseName = "GeneralCloseBtn";
constexpr const char* kSkillTabName = "SkillTabBtn";
// This name goes to GameObject::Find and not to PressNamed, because its step needs the button
// object itself for the checks and the milestone that come before the press.
constexpr const char* kTotemAddName = "TotemAddBtn";

// A screen's list as it shows: each owned item's name and level.
std::string ListedFighters(vask::zuv::fighter::FighterScreenController* screen)
{
    // Two shown items give "A (Lv.3), B (Lv.1)". The text stays empty when no item is shown, which
    // the totems' step reports as "no totem".
    std::string listed;
    // Neither the screen nor its list is checked here: the callers run ListDrawn first, which
    // turns away a null of either.
    for (int32_t i = 0, n = screen->fighterItemList->get_Count(); i < n; ++i)
    {
        LudraEngine::GameObject* item = screen->fighterItemList->get_Item(i);
        auto* controller = item->GetComponent<vask::zuv::fighter::FighterItemController>();
        // Hidden items are passed over, so the text can name fewer fighters than the list has
        // items.
        if (controller == nullptr || !item->get_activeInHierarchy())
            continue;
        listed += (listed.empty() ? "" : ", ") + LabelText(controller->nameLabel) + " (Lv." +
                  LabelText(controller->levelLabel) + ")";
    }
    return listed;
}

// Every owned item drawn once the roster's fighters of the screen have theirs.
bool ListDrawn(vask::zuv::fighter::FighterScreenController* screen, int32_t owned)
{
    // A list longer than the owned count is accepted: with 5 owned and 7 items, the first 5 are
    // examined. With 0 owned, a list that exists passes at once.
    if (screen == nullptr || screen->fighterItemList == nullptr || screen->fighterItemList->get_Count() < owned)
        return false;
    for (int32_t i = 0; i < owned; ++i)
    {
        auto* controller =
            screen->fighterItemList->get_Item(i)->GetComponent<vask::zuv::fighter::FighterItemController>();
        // One item with its changed flag still set or its level label still empty makes the whole
        // list count as not drawn, and the caller waits for another call.
        if (controller == nullptr || controller->changed || LabelText(controller->levelLabel).empty())
            return false;
    }
    return true;
}

// The first skill item that shows a skill, or null.
vask::zuv::fighter::SkillItemController* ShownSkillItem()
{
    using vask::zuv::fighter::SkillItemController;
    // First means first in the array that FindObjectsOfType returns, which need not be the topmost
    // on the screen. SKILL_SHOWN therefore compares the skill's ID before it trusts the item to be
    // the same one.
    Kelto::Array<SkillItemController*>* all = LudraEngine::Object::FindObjectsOfType<SkillItemController>();
    for (int32_t i = 0; all != nullptr && i < all->get_Length(); ++i)
        if (SkillItemController* item = (*all)[i]; LudraEngine::Object::op_Implicit(item) &&
                                                   item->get_gameObject()->get_activeInHierarchy() &&
                                                   item->get_Skill() != nullptr)
            return item;
    return nullptr;
}

// Holds the RoadSteps by reference, so that object must outlive the road. The state is a plain
// member: each new road starts again at MENU.
class FightersRoad final : public Road
{
public:
    explicit FightersRoad(RoadSteps& steps) : m_Steps(steps) {}
    RoadOutcome Walk(const RoadFrame& frame) override;

private:
    void Step(const std::string& milestone) { m_Steps.Writer().Step("Fighters", milestone); }

    RoadSteps& m_Steps;
    FightersRoadState m_State;
};

// At most one step is taken in a call. Each case returns instead of falling into the next, so the
// condition that follows a press is tested on a later call, when the game has had a chance to
// answer.
RoadOutcome FightersRoad::Walk(const RoadFrame& frame)
{
    const double now = frame.now;
    using namespace vask::zuv;
    using basal::domain::FighterType;
    // Covers the roster lookup as well as the steps, so a ScriptThrow from either ends the road
    // instead of leaving Walk. Exceptions of other types pass through.
    try
    {
        fighter::FighterOwner* roster = basal::domain::DomainUtil::GD<fighter::FighterOwner>();
        switch (m_State.step)
        {
        case FighterStep::MENU:
            if (m_Steps.PressNamed(kMenuButtonName, "the menu button", now))
            {
                m_State.menuAt = frame.number;
                m_State.step = FighterStep::GENERAL_ENTRY;
            }
            return RoadOutcome::WALKING;
        // Both visits to the menu share this case. The step itself decides which entry is pressed
        // and whether the road goes on to SCREEN or TOTEM_SCREEN, so it must be read before it is
        // overwritten.
        case FighterStep::GENERAL_ENTRY:
        case FighterStep::TOTEM_ENTRY:
        {
            const bool general = m_State.step == FighterStep::GENERAL_ENTRY;
            if (m_Steps.PressMenuEntry(general ? manor::ManorMenuType::GENERAL : manor::ManorMenuType::TOTEM,
                                       general ? "GENERAL" : "TOTEM", m_State.menuAt, now))
                m_State.step = general ? FighterStep::SCREEN : FighterStep::TOTEM_SCREEN;
            return RoadOutcome::WALKING;
        }
        case FighterStep::SCREEN:
        {
            auto* screen = ShownOne<fighter::GeneralUIController>();
            // The screen lists the lord together with the generals, so both types are counted.
            // With 1 lord and 4 generals, 5 items have to be drawn; counting the generals alone
            // would let the list pass one item short.
            auto* types = Kelto::New<System::Collections::Generic::List<FighterType>>();
            types->Add(FighterType::LORD);
            types->Add(FighterType::GENERAL);
            fighter::FighterOwner::FighterList* owned = roster->GetFighterList(types);
            if (screen == nullptr || screen->upgradeContainer == nullptr || screen->promoteContainer == nullptr ||
                !ListDrawn(screen, owned->get_Count()))
                return RoadOutcome::WALKING;
            Step("the generals' screen");
            Step("fighters listed: " + ListedFighters(screen));
            m_State.step = FighterStep::GENERAL_ITEM;
            return RoadOutcome::WALKING;
        }
        case FighterStep::GENERAL_ITEM:
        {
            auto* screen = ShownOne<fighter::GeneralUIController>();
            // While the screen is not shown the count is 0, the loop is skipped and the step
            // waits.
            for (int32_t i = 0, n = screen != nullptr ? screen->fighterItemList->get_Count() : 0; i < n; ++i)
            {
                LudraEngine::GameObject* item = screen->fighterItemList->get_Item(i);
                fighter::Fighter* shown = item->GetComponent<fighter::FighterItemController>()->get_Fighter();
                // The lord stands in the same list but is passed over, as the road feeds and
                // equips a general.
                if (shown == nullptr || shown->IsLord())
                    continue;
                // Returns instead of trying the next item, so the same general is taken up again
                // in the next call until the press goes through. Going on with the loop could pick
                // a different fighter whenever this one is not ready.
                if (!m_Steps.SeenLongEnough(item, "the general's item") ||
                    !m_Steps.PressOn(item, "the general's item", now))
                    return RoadOutcome::WALKING;
                // Recorded only after the press was accepted. LEVEL_TAB, SHOWN and WORN find the
                // general again by this ID.
                m_State.general = shown->get_ID();
                m_State.levelBefore = shown->get_Level();
                m_State.step = FighterStep::LEVEL_TAB;
                return RoadOutcome::WALKING;
            }
            return RoadOutcome::WALKING;
        }
        case FighterStep::LEVEL_TAB:
        {
            fighter::Fighter* selected = roster->get_SelectedFighter();
            // The item's press has worked once the roster's selected fighter is the recorded
            // general. Going on earlier could spend the goods on whoever was selected before.
            if (selected == nullptr || selected->get_ID() != m_State.general)
                return RoadOutcome::WALKING;
            if (m_Steps.PressNamed(kExpTabName, "the level tab", now))
                m_State.step = FighterStep::PILL;
            return RoadOutcome::WALKING;
        }
        case FighterStep::PILL:
        {
            auto* pill = ShownOne<fighter::ExpGoodsItemController>();
            LudraEngine::GameObject* item = pill != nullptr ? pill->get_gameObject() : nullptr;
            // The order matters: PressOn is reached only after SeenLongEnough has answered true,
            // and the step moves on only if PressOn does so too.
            if (!m_Steps.SeenLongEnough(item, "the experience goods") ||
                !m_Steps.PressOn(item, "an experience goods", now))
                return RoadOutcome::WALKING;
            m_State.step = FighterStep::SENT;
            return RoadOutcome::WALKING;
        }
        case FighterStep::SENT:
            // Here the lock is waited for, not waited out: its being set is taken as the sign that
            // the press has led to a request.
            if (!fighter::FighterUpgradeManager::GetInstance()->locked)
                return RoadOutcome::WALKING;
            Step("level sent");
            m_State.step = FighterStep::SHOWN;
            return RoadOutcome::WALKING;
        case FighterStep::SHOWN:
        {
            auto* panel = ShownOne<fighter::UpgradeContainerController>();
            // HasFighter is asked first, so that GetFighter is not called for an ID the roster
            // does not hold.
            fighter::Fighter* shown =
                roster->HasFighter(m_State.general) ? roster->GetFighter(m_State.general) : nullptr;
            // The reply's level once the panel has been handed it and drawn it.
            if (panel == nullptr || shown == nullptr || shown->get_Level() == m_State.levelBefore || panel->changed ||
                panel->level != shown->get_Level())
                return RoadOutcome::WALKING;
            // Roster and panel agree by now. With levelBefore 12, a roster at 13 and a panel still
            // at 12 keeps waiting; 13 in both, with changed cleared, gets here. Goods that add
            // experience without a new level do not get past the check.
            Step("level shown: " + LabelText(panel->levelLabel) + ", " + LabelText(panel->expLabel));
            m_State.step = FighterStep::PROMOTE_TAB;
            return RoadOutcome::WALKING;
        }
        case FighterStep::PROMOTE_TAB:
            if (m_Steps.PressNamed(kPromoteTabName, "the promotion tab", now))
                m_State.step = FighterStep::ONE_KEY;
            return RoadOutcome::WALKING;
        case FighterStep::ONE_KEY:
        {
            auto* panel = ShownOne<fighter::PromoteContainerController>();
            // The button is left alone while the panel's changed flag is set, as the panel may not
            // yet show the general's pieces.
            if (panel == nullptr || panel->changed)
                return RoadOutcome::WALKING;
            if (m_Steps.PressNamed(kOneKeyEquipName, "the one-key put-on button", now))
                m_State.step = FighterStep::WORN;
            return RoadOutcome::WALKING;
        }
        case FighterStep::WORN:
        {
            fighter::Fighter* shown = roster->GetFighter(m_State.general);
            fighter::Fighter::Equips* pieces = shown->get_EquipList();
            std::string worn;
            // Slots are named by their index in the list, counted from 0: pieces worn at 0 and 3
            // give "slot 0, slot 3". One worn piece is enough to move on.
            for (int32_t i = 0, n = pieces->get_Count(); i < n; ++i)
                if (pieces->get_Item(i)->get_Equiped())
                    worn += (worn.empty() ? "slot " : ", slot ") + std::to_string(i);
            if (worn.empty())
                return RoadOutcome::WALKING;
            Step("equipment put on: " + worn);
            m_State.step = FighterStep::SKILL_TAB;
            return RoadOutcome::WALKING;
        }
        case FighterStep::SKILL_TAB:
            if (m_Steps.PressNamed(kSkillTabName, "the skill tab", now))
                m_State.step = FighterStep::SKILL_UPGRADE;
            return RoadOutcome::WALKING;
        case FighterStep::SKILL_UPGRADE:
        {
            // The first item drawn with a skill of the general.
            auto* item = ShownSkillItem();
            skill::SimpleSkill* shown = item != nullptr ? item->get_Skill() : nullptr;
            // Each test guards the ones after it: the item is known to exist once it has a skill,
            // and the button is asked whether it is active only when it is not null.
            if (shown == nullptr || item->changed || item->upgradeBtn == nullptr ||
                !item->upgradeBtn->get_activeInHierarchy() ||
                !m_Steps.SeenLongEnough(item->upgradeBtn, "the skill's upgrade button") ||
                !m_Steps.PressOn(item->upgradeBtn, "the skill's upgrade button", now))
                return RoadOutcome::WALKING;
            // Noted now because the skill is looked up again after the reply, when its old level
            // can no longer be read from it.
            m_State.skill = shown->ItemID;
            m_State.skillLevel = shown->Level;
            m_State.step = FighterStep::SKILL_SENT;
            return RoadOutcome::WALKING;
        }
        case FighterStep::SKILL_SENT:
            // The same wait as in SENT, on the skill manager's own lock. It also prepares the next
            // step: without it, a lock not yet set would look there like a reply already in.
            if (!fighter::UpgradeSkillManager::GetInstance()->locked)
                return RoadOutcome::WALKING;
            Step("skill sent");
            m_State.step = FighterStep::SKILL_SHOWN;
            return RoadOutcome::WALKING;
        case FighterStep::SKILL_SHOWN:
        {
            // The reply in: the batch is free again and the skill stands
            // one level up on its item.
            auto* item = ShownSkillItem();
            skill::SimpleSkill* shown = item != nullptr ? item->get_Skill() : nullptr;
            // The lock must be clear again, and the first shown item must still carry the skill
            // that was raised. If another skill has come first, the step waits rather than report
            // the wrong one.
            if (fighter::UpgradeSkillManager::GetInstance()->locked || shown == nullptr ||
                shown->ItemID != m_State.skill || item->changed)
                return RoadOutcome::WALKING;
            Step("skill raised: " + LabelText(item->nameLabel) + " from level " + std::to_string(m_State.skillLevel) +
                 " to " + std::to_string(shown->Level));
            m_State.step = FighterStep::RECRUIT;
            return RoadOutcome::WALKING;
        }
        // The cases from here to COMPOSITE stand before RECRUIT in the switch but run after it:
        // SKILL_SHOWN leads to RECRUIT, and RECEIVED_CLOSED leads back here.
        case FighterStep::PROMOTE_AGAIN:
            if (m_Steps.PressNamed(kPromoteTabName, "the promotion tab", now))
                m_State.step = FighterStep::PIECE_SLOT;
            return RoadOutcome::WALKING;
        case FighterStep::PIECE_SLOT:
        {
            // The first slot whose piece the bag does not hold.
            auto* panel = ShownOne<fighter::PromoteContainerController>();
            // A panel that is absent or has its changed flag set gives a count of 0, so its slots
            // are not read until it has settled.
            for (int32_t i = 0, n = panel != nullptr && !panel->changed ? panel->equipItemList->get_Count() : 0; i < n;
                 ++i)
            {
                LudraEngine::GameObject* slot = panel->equipItemList->get_Item(i);
                auto* shown = slot->GetComponent<fighter::FighterEquipItemController>();
                fighter::FighterEquip* piece = shown != nullptr ? shown->get_Equip() : nullptr;
                // A piece is missing when it is neither worn nor in the bag: a worn one is
                // skipped, an unworn one with number 2 is skipped, and an unworn one with number 0
                // is taken.
                if (piece == nullptr || piece->get_Equiped() || piece->get_Number() > 0 ||
                    !slot->get_activeInHierarchy())
                    continue;
                if (m_Steps.SeenLongEnough(slot, "the missing piece's slot") &&
                    m_Steps.PressOn(slot, "the missing piece's slot", now))
                    m_State.step = FighterStep::PIECE_BOX;
                // The search stops at the first match even when the press did not go through, so
                // the next call comes back to the same slot.
                return RoadOutcome::WALKING;
            }
            return RoadOutcome::WALKING;
        }
        case FighterStep::PIECE_BOX:
        {
            // Tapped once the box has grown to its size: a button that grows
            // under the finger is left before the finger lifts.
            auto* box = ShownOne<fighter::EquipBoxController>();
            // At a scale of 0.8 the step still waits; from 1.0 on the button may be pressed. The
            // null tests come first because the scale is read from the box itself.
            if (box == nullptr || box->changed || box->letfBtn == nullptr ||
                box->get_transform()->get_localScale().x < 1.0f ||
                !m_Steps.SeenLongEnough(box->letfBtn, "the box's button"))
                return RoadOutcome::WALKING;
            Step("the piece's box: " + LabelText(box->nameLabel) + ", " + WithoutMarkup(LabelText(box->numLabel)) +
                 ", button " + LabelText(box->leftBtnLabel));
            if (m_Steps.PressOn(box->letfBtn, "the piece box's compose button", now))
                m_State.step = FighterStep::COMPOSITE;
            return RoadOutcome::WALKING;
        }
        case FighterStep::COMPOSITE:
        {
            auto* panel = ShownOne<fighter::EquipBoxRightController>();
            if (panel == nullptr || panel->changed || panel->curEquip == nullptr ||
                panel->materialItemList == nullptr ||
                !m_Steps.SeenLongEnough(panel->get_gameObject(), "the composite panel"))
                return RoadOutcome::WALKING;
            std::string materials;
            for (int32_t i = 0, n = panel->materialItemList->get_Count(); i < n; ++i)
            {
                LudraEngine::GameObject* item = panel->materialItemList->get_Item(i);
                auto* icon = item->GetComponent<fighter::ShowEquipItemController>();
                // Only an icon whose data is a DemandResult counts as a material. The cast gives
                // null for other data and for none at all, and such an item is left out of the
                // recipe.
                auto* cost =
                    icon != nullptr ? dynamic_cast<vask::zuv::basal::domain::DemandResult*>(icon->data.Get()) : nullptr;
                if (cost == nullptr || !item->get_activeInHierarchy())
                    continue;
                materials += (materials.empty() ? "" : ", ") + cost->GetName()->ToUTF8() + " " +
                             WithoutMarkup(LabelText(icon->numLabel));
            }
            Step("the composite panel: " + LabelText(panel->nameLabel) + " from " + materials + ", " +
                 LabelText(panel->costInfoLabel) + " " + LabelText(panel->costLabel) + ", button " +
                 LabelText(panel->rightBtnLabel));
            // The recipe is only read. Nothing on this panel is pressed, and the road's next press
            // is the generals' close button.
            m_State.step = FighterStep::CLOSE;
            return RoadOutcome::WALKING;
        }
        case FighterStep::RECRUIT:
        {
            auto* screen = ShownOne<fighter::GeneralUIController>();
            for (int32_t i = 0, n = screen != nullptr ? screen->uncallFighterItemList->get_Count() : 0; i < n; ++i)
            {
                LudraEngine::GameObject* item = screen->uncallFighterItemList->get_Item(i);
                auto* shown = item->GetComponent<fighter::UnCallFighterItemController>();
                fighter::FighterModel* model = shown != nullptr ? shown->model.Get() : nullptr;
                vask::zuv::basal::domain::DemandResult* cost =
                    model != nullptr ? model->GetFirstRecruitGoodsCost() : nullptr;
                // A fighter can be recruited when it has a goods cost and that cost is met. The
                // others are passed over, and if none qualifies the step goes on waiting.
                if (cost == nullptr || !cost->IsSatisfy() || shown->changed || !item->get_activeInHierarchy())
                    continue;
                // As with the general's item, returning keeps the road on this fighter until the
                // press is accepted, so the one reported below is the one pressed.
                if (!m_Steps.SeenLongEnough(item, "the recruitable fighter") ||
                    !m_Steps.PressOn(item, "the recruitable fighter", now))
                    return RoadOutcome::WALKING;
                Step("recruiting " + LabelText(shown->nameLabel) + ": " + LabelText(shown->numLabel));
                m_State.step = FighterStep::RECEIVED;
                return RoadOutcome::WALKING;
            }
            return RoadOutcome::WALKING;
        }
        case FighterStep::RECEIVED:
        {
            auto* view = ShownOne<fighter::FighterCallTipsUIController>();
            if (view == nullptr || view->changed || view->sureBtn == nullptr ||
                !view->sureBtn->get_activeInHierarchy() ||
                !m_Steps.SeenLongEnough(view->sureBtn, "the received view's sure button"))
                return RoadOutcome::WALKING;
            // Only the icons active in the hierarchy count as stars: a list of 5 with 3 active
            // gives 3. A missing list gives 0.
            int32_t stars = 0;
            for (int32_t i = 0, n = view->starIconList != nullptr ? view->starIconList->get_Count() : 0; i < n; ++i)
                stars += view->starIconList->get_Item(i)->get_activeInHierarchy() ? 1 : 0;
            // Cleaned of markup before the test for emptiness, so a label holding nothing but tags
            // adds no trailing comma to the milestone.
            const std::string info = WithoutMarkup(LabelText(view->infoLabel));
            Step("the received view: " + LabelText(view->nameLabel) + ", " + std::to_string(stars) + " star(s)" +
                 (info.empty() ? "" : ", " + info));
            if (m_Steps.PressOn(view->sureBtn, "the received view's sure button", now))
                m_State.step = FighterStep::RECEIVED_CLOSED;
            return RoadOutcome::WALKING;
        }
        case FighterStep::RECEIVED_CLOSED:
        {
            auto* screen = ShownOne<fighter::GeneralUIController>();
            // The received view must be gone and the generals' screen shown before the list is
            // read again.
            if (ShownOne<fighter::FighterCallTipsUIController>() != nullptr || screen == nullptr)
                return RoadOutcome::WALKING;
            auto* types = Kelto::New<System::Collections::Generic::List<FighterType>>();
            types->Add(FighterType::LORD);
            types->Add(FighterType::GENERAL);
            // The count is taken from the roster anew. Once it includes the recruit, 5 owned
            // become 6, and a list still drawn with 5 items no longer passes.
            if (!ListDrawn(screen, roster->GetFighterList(types)->get_Count()))
                return RoadOutcome::WALKING;
            Step("fighters listed: " + ListedFighters(screen));
            m_State.step = FighterStep::PROMOTE_AGAIN;
            return RoadOutcome::WALKING;
        }
        case FighterStep::CLOSE:
            if (m_Steps.PressNamed(kGeneralCloseName, "the generals' close button", now))
            {
                // The menu button is not pressed a second time, so the close press gives the frame
                // that TOTEM_ENTRY hands to PressMenuEntry.
                m_State.menuAt = frame.number;
                m_State.step = FighterStep::TOTEM_ENTRY;
            }
            return RoadOutcome::WALKING;
        case FighterStep::TOTEM_SCREEN:
        {
            auto* screen = ShownOne<fighter::TotemUIController>();
            fighter::FighterOwner::FighterList* owned = roster->GetFighterList(FighterType::TOTEM);
            if (screen == nullptr || screen->upgradeContainer == nullptr || !ListDrawn(screen, owned->get_Count()))
                return RoadOutcome::WALKING;
            // A roster without totems gets this far too, as ListDrawn accepts an existing list for
            // a count of 0.
            const std::string listed = ListedFighters(screen);
            Step("the totems' screen: " + (listed.empty() ? std::string("no totem") : listed));
            m_State.step = FighterStep::TOTEM_PROMOTION;
            return RoadOutcome::WALKING;
        }
        case FighterStep::TOTEM_PROMOTION:
        {
            // The promotion tab is the screen's first.
            auto* panel = ShownOne<fighter::TotemPromoteContainerController>();
            LudraEngine::GameObject* add = LudraEngine::GameObject::Find(Kelto::Str(kTotemAddName));
            // The panel must have a fighter and a cleared changed flag before its labels are put
            // into the milestone, or they could be those of an earlier state.
            if (panel == nullptr || panel->changed || panel->fighter == nullptr ||
                !m_Steps.SeenLongEnough(add, "the stones' add button"))
                return RoadOutcome::WALKING;
            Step("the totem's promotion: " + LabelText(panel->nameLabel) + ", stones " +
                 WithoutMarkup(LabelText(panel->chipLabel)) + ", quality cost " +
                 WithoutMarkup(LabelText(panel->costLabel)));
            if (m_Steps.PressOn(add, "the stones' add button", now))
                m_State.step = FighterStep::CHIP_BOX;
            return RoadOutcome::WALKING;
        }
        case FighterStep::CHIP_BOX:
        {
            auto* box = ShownOne<fighter::ChipBoxController>();
            if (box == nullptr || box->changed || box->chip == nullptr ||
                !m_Steps.SeenLongEnough(box->get_gameObject(), "the chip box"))
                return RoadOutcome::WALKING;
            std::string levels;
            // Only active rows with a path controller are named, so two of them give "dropped at
            // A, B". A missing list or one without such rows gives "dropped nowhere".
            for (int32_t i = 0, n = box->pathItemList != nullptr ? box->pathItemList->get_Count() : 0; i < n; ++i)
                if (auto* level = box->pathItemList->get_Item(i)->GetComponent<fighter::ChipPathItemController>();
                    level != nullptr && level->get_gameObject()->get_activeInHierarchy())
                    levels += (levels.empty() ? "" : ", ") + LabelText(level->nameLabel);
            Step("the chip box: " + LabelText(box->nameLabel) + " " + WithoutMarkup(LabelText(box->numLabel)) +
                 ", dropped " + (levels.empty() ? std::string("nowhere") : "at " + levels));
            // The chip box is left open, as the road presses nothing more after reading it.
            return RoadOutcome::DONE;
        }
        }
    }
    catch (const Kelto::ScriptThrow&)
    {
        // The exception's own text is not passed on; the milestones written before it show how far
        // the road came.
        m_Steps.Writer().Say("The fighters' road could not be walked");
        return RoadOutcome::FAILED;
    }
    // Each case returns by itself, so this is reached only by a step value that has no case.
    return RoadOutcome::WALKING;
}
}  // namespace

// The class is local to this file, so callers get it only as a Road, which they own. The steps
// passed in must stay alive as long as that Road.
std::unique_ptr<Road> MakeFightersRoad(RoadSteps& steps)
{
    return std::make_unique<FightersRoad>(steps);
}
}  // namespace roads
