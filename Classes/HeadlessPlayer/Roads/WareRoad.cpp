/*
 * Plays the ware scenario through the game's own UI as a state machine that moves at most one step
 * per Walk call. Each call looks up the shown ware controllers afresh, tests what the present step
 * waits for, and returns WALKING until the last step gives DONE; a script exception gives FAILED.
 * Presses and dwell checks go through the RoadSteps handed in, and milestones through its writer.
 * The free helpers only read the scene and the lord's ware list, so a step that is not ready can
 * simply look again on the next call.
 */
#include <string>

#include "Classes/HeadlessPlayer/Roads/Road.h"
#include "Classes/HeadlessPlayer/Roads/RoadSteps.h"
#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "LudraEngine/Transform.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/manor/ui/ManorUI.h"
#include "vask/zuv/ware/ui/WareIcons.h"
#include "vask/zuv/ware/ui/WareMaterials.h"
#include "vask/zuv/ware/ui/WareScreen.h"
#include "vask/zuv/ware/ui/WareStrengthenPanel.h"
#include "vask/zuv/ware/ui/WareWearBox.h"
#include "vask/zuv/ware/ui/ZuvWareScreensLiterals.h"
#include "vask/zuv/ware/Ware.h"
#include "vask/zuv/ware/WareModel.h"
#include "vask/zuv/ware/WareStore.h"

namespace roads
{
namespace
{
// The ware road from the main city: the menu's WARE entry opens the ware
// screen on the lord and its wear tab; the empty crown slot opens the wear
// box, whose first candidate's wear button puts the crown on. The
// strengthen tab, the crown and one-key strengthen it five times (the
// pop-up of a step of several levels printed); the enchanting tab, the
// crown, auto-select and the enchant button enchant it with what was
// selected, until the reply has raised its enchantment.
enum class WareStep
{
    // The steps stand in the order Walk takes them. Each hands over only to the one after it, and
    // none goes back.
    MENU,
    ENTRY,
    SCREEN,
    SLOT,
    WEAR_BOX,
    // WORN, STRENGTHENED, ENCHANTED and DOT_GONE press nothing: they wait for the effect of an
    // earlier press to show.
    WORN,
    STRENGTHEN_TAB,
    STRENGTHEN_SLOT,
    ONE_KEY,
    STRENGTHENED,
    ENCHANT_TAB,
    ENCHANT_SLOT,
    AUTO_SELECT,
    ENCHANT,
    ENCHANTED,
    DOT_GONE,
};

// Climbs the parent chain from the object itself, so an object also counts as beneath itself. Both
// pointers are read without a test and must not be null.
bool Beneath(LudraEngine::GameObject* object, LudraEngine::GameObject* root)
{
    for (LudraEngine::Transform* at = object->get_transform(); at != nullptr; at = at->get_parent())
        if (at == root->get_transform())
            return true;
    return false;
}

// The shown slot icon of the lord's crown under a tab's panel, or null.
LudraEngine::GameObject* ShownCrownIcon(LudraEngine::GameObject* panel)
{
    using vask::zuv::ware::WareIconController;
    // This search is not limited to one tab, which is why the icons are narrowed to the panel with
    // Beneath below.
    Kelto::Array<WareIconController*>* all = LudraEngine::Object::FindObjectsOfType<WareIconController>();
    // A null panel keeps the loop from running at all, so Beneath is never given one and the
    // result is null.
    for (int32_t i = 0; panel != nullptr && all != nullptr && i < all->get_Length(); ++i)
    {
        WareIconController* icon = (*all)[i];
        // The order of the tests matters: the engine's truth test comes before the icon is asked
        // for its object, and the null test of FighterWare before its model is read below. An icon
        // with isChanged still set is passed over and can be found on a later call.
        if (!LudraEngine::Object::op_Implicit(icon) || !icon->get_gameObject()->get_activeInHierarchy() ||
            icon->isChanged || icon->get_FighterWare() == nullptr || !Beneath(icon->get_gameObject(), panel))
            continue;
        // The type is read from the slot's model, not from a worn ware, so an empty crown slot
        // matches too. The SLOT step depends on that.
        if (icon->get_FighterWare()->WareModel->GetWareType() == vask::zuv::ware::WareType::CROWN)
            return icon->get_gameObject();
    }
    return nullptr;
}

// Returns the crown entry of the selected fighter's ware list, or null when no fighter is selected
// or no entry is a crown. The loop does not stop at a match, so the last crown entry would win. A
// result that is not null may still be an empty slot: ask IsWear before reading Ware.
vask::zuv::ware::FighterWare* LordsCrown()
{
    using namespace vask::zuv;
    fighter::Fighter* lord =
        Kelto::NotNull(basal::domain::DomainUtil::GD<fighter::FighterOwner>())->get_SelectedFighter();
    ware::FighterWare* crown = nullptr;
    for (int32_t i = 0, n = lord != nullptr ? lord->GetWareList()->get_Count() : 0; i < n; ++i)
        if (lord->GetWareList()->get_Item(i)->WareModel->GetWareType() == ware::WareType::CROWN)
            crown = lord->GetWareList()->get_Item(i);
    return crown;
}

// The slots as the wear tab shows them: each worn ware's name, stars and
// strengthening, the empty ones by their row's name.
std::string ShownSlots(vask::zuv::fighter::Fighter* fighter)
{
    std::string shown;
    for (int32_t i = 0, n = fighter->GetWareList()->get_Count(); i < n; ++i)
    {
        vask::zuv::ware::FighterWare* slot = fighter->GetWareList()->get_Item(i);
        // Ware is read only when IsWear holds; an empty slot gives just its model's name. A worn
        // Crown with 2 stars at level 5, followed by an empty Boots slot, reads "Crown 2 stars +5,
        // Boots empty".
        shown +=
            (shown.empty() ? "" : ", ") + slot->WareModel->Name->ToUTF8() +
            (slot->IsWear() ? " " + std::to_string(slot->Ware->Star) + " stars +" + std::to_string(slot->Ware->StrLevel)
                            : " empty");
    }
    return shown;
}

class WareRoad final : public Road
{
public:
    explicit WareRoad(RoadSteps& steps) : m_Steps(steps) {}
    RoadOutcome Walk(const RoadFrame& frame) override;

private:
    void Step(const std::string& milestone) { m_Steps.Writer().Step("Ware", milestone); }

    // Borrowed, not owned: it must outlive the road.
    RoadSteps& m_Steps;
    WareStep m_Step = WareStep::MENU;
    // Number of the frame on which the menu button was pressed, handed to PressMenuEntry in the
    // next step.
    long m_MenuAt = 0;
    // Keeps the pop-up to one line, since STRENGTHENED may be polled over many calls.
    bool m_PopUpSaid = false;
    // The crown's QltyExp just before the enchant press, against which ENCHANTED looks for a
    // change.
    int64_t m_ExpBefore = 0;
};

RoadOutcome WareRoad::Walk(const RoadFrame& frame)
{
    using namespace vask::zuv;
    const double now = frame.now;
    // The lookups and the whole switch stand inside the try, so a ScriptThrow from any step ends
    // the road. Other exceptions pass through to the caller.
    try
    {
        auto* screen = ShownOne<ware::WarePanelController>();
        // Null while the ware screen is not shown, so the steps test it before they reach for one
        // of its tab panels.
        ware::WareRightPanelController* right = screen != nullptr ? screen->wareRightPanelController.Get() : nullptr;
        switch (m_Step)
        {
        case WareStep::MENU:
            // The ware dot (an empty slot the crown fits) shows on the
            // smelter before the player goes to fill it.
            if (m_Steps.RedDotShows(kSmelterBuildingName) &&
                m_Steps.PressNamed(kMenuButtonName, "the menu button", now))
            {
                m_MenuAt = frame.number;
                m_Step = WareStep::ENTRY;
            }
            return RoadOutcome::WALKING;
        case WareStep::ENTRY:
            if (m_Steps.PressMenuEntry(manor::ManorMenuType::WARE, "WARE", m_MenuAt, now))
                m_Step = WareStep::SCREEN;
            return RoadOutcome::WALKING;
        case WareStep::SCREEN:
        {
            fighter::Fighter* lord = screen != nullptr ? screen->get_Fighter() : nullptr;
            // The shown screen alone is not enough: the crown icon of the wear tab must be up as
            // well, because the next step presses it.
            if (right == nullptr || lord == nullptr || ShownCrownIcon(right->wareWearPanel) == nullptr)
                return RoadOutcome::WALKING;
            Step("the ware screen: " + lord->get_Name()->ToUTF8() + "; " + ShownSlots(lord));
            m_Step = WareStep::SLOT;
            return RoadOutcome::WALKING;
        }
        case WareStep::SLOT:
        {
            LudraEngine::GameObject* crown = right != nullptr ? ShownCrownIcon(right->wareWearPanel) : nullptr;
            // The dwell check comes first, so no press is tried before it agrees. If the press is
            // refused the step stays, and the icon is looked up again on the next call.
            if (m_Steps.SeenLongEnough(crown, "the crown slot") && m_Steps.PressOn(crown, "the empty crown slot", now))
                m_Step = WareStep::WEAR_BOX;
            return RoadOutcome::WALKING;
        }
        case WareStep::WEAR_BOX:
        {
            auto* box = ShownOne<ware::WearWarePanelController>();
            // The box must have settled and hold at least one candidate before item 0 is taken.
            if (box == nullptr || box->IsChanged || box->itemList == nullptr || box->itemList->get_Count() == 0)
                return RoadOutcome::WALKING;
            auto* first = box->itemList->get_Item(0)->GetComponent<ware::WearWareItemController>();
            if (first == nullptr || !first->wearBtn->get_activeInHierarchy() ||
                !m_Steps.SeenLongEnough(first->wearBtn, "the wear button"))
                return RoadOutcome::WALKING;
            Step("the wear box: " + WithoutMarkup(LabelText(first->nameLabel)));
            if (m_Steps.PressOn(first->wearBtn, "the candidate's wear button", now))
                m_Step = WareStep::WORN;
            return RoadOutcome::WALKING;
        }
        case WareStep::WORN:
        {
            ware::FighterWare* crown = LordsCrown();
            // Waits for the model and the UI together: the crown is worn and the wear box has
            // gone, so the strengthen tab is not pressed while the box is still up.
            if (crown == nullptr || !crown->IsWear() || ShownOne<ware::WearWarePanelController>() != nullptr)
                return RoadOutcome::WALKING;
            Step("put on " + crown->WareModel->Name->ToUTF8() + ": " + ShownSlots(screen->get_Fighter()));
            m_Step = WareStep::STRENGTHEN_TAB;
            return RoadOutcome::WALKING;
        }
        case WareStep::STRENGTHEN_TAB:
            if (m_Steps.PressNamed("WareStrengthenTab", "the strengthen tab", now))
                m_Step = WareStep::STRENGTHEN_SLOT;
            return RoadOutcome::WALKING;
        case WareStep::STRENGTHEN_SLOT:
        {
            LudraEngine::GameObject* crown = right != nullptr ? ShownCrownIcon(right->wareStrengthPanel) : nullptr;
            if (m_Steps.SeenLongEnough(crown, "the crown to strengthen") &&
                m_Steps.PressOn(crown, "the crown to strengthen", now))
                m_Step = WareStep::ONE_KEY;
            return RoadOutcome::WALKING;
        }
        case WareStep::ONE_KEY:
        {
            auto* panel = ShownOne<ware::WareStrengthenPanelController>();
            // Pressing the slot takes effect when the panel holds the crown as its FighterWare.
            // Until then, and until its buttons are enabled, one-key is not pressed, so that it
            // cannot go to another ware.
            if (panel == nullptr || panel->FighterWare == nullptr ||
                panel->FighterWare->WareModel->GetWareType() != ware::WareType::CROWN || !panel->ButtonsEnabled)
                return RoadOutcome::WALKING;
            if (m_Steps.PressNamed("WareOneKeyBtn", "the one-key button", now))
                m_Step = WareStep::STRENGTHENED;
            return RoadOutcome::WALKING;
        }
        case WareStep::STRENGTHENED:
        {
            auto* panel = ShownOne<ware::WareStrengthenPanelController>();
            // The scan stands before the waiting tests below, so the pop-up is looked for on each
            // call even while the level is not ready. The road goes on without a pop-up if none is
            // seen.
            for (int32_t i = 0;
                 !m_PopUpSaid && panel != nullptr && panel->moveList != nullptr && i < panel->moveList->get_Count();
                 ++i)
                if (LudraEngine::GameObject* label = panel->moveList->get_Item(i); label->get_activeInHierarchy())
                {
                    const std::string text = LabelText(label);
                    const std::string prefix = LudraLiterals::kWarePopupPrefix;
                    // With position 0, rfind can match only at the very start, so this passes over
                    // shown labels that do not begin with the prefix.
                    if (text.rfind(prefix, 0) != 0)
                        continue;
                    Step("pop-up rate " + text.substr(prefix.size()));
                    m_PopUpSaid = true;
                }
            // The panel shows the new level once the ware module has let a
            // second pass after the reply.
            ware::FighterWare* crown = LordsCrown();
            // Level 0 is taken as not strengthened yet. IsWear is tested before Ware is read.
            if (crown == nullptr || !crown->IsWear() || crown->Ware->StrLevel == 0 || panel == nullptr ||
                !panel->ButtonsEnabled)
                return RoadOutcome::WALKING;
            const std::string level = WithoutMarkup(LabelText(panel->levelLabel));
            // Inside this case the name now means the expected level text and hides the time of
            // the same name.
            const std::string now = std::to_string(crown->Ware->StrLevel) + LudraLiterals::kWareLevelSuffix;
            // An ends-with test: at level 5 the label must end in 5 and the suffix, and one still
            // ending in 0 and the suffix keeps the step waiting. The size test must come first, as
            // the unsigned subtraction would wrap for a shorter label.
            if (level.size() < now.size() || level.compare(level.size() - now.size(), now.size(), now) != 0)
                return RoadOutcome::WALKING;
            Step("strengthened: " + level + ", costs " + WithoutMarkup(LabelText(panel->costLabel)) + " next");
            m_Step = WareStep::ENCHANT_TAB;
            return RoadOutcome::WALKING;
        }
        case WareStep::ENCHANT_TAB:
            if (m_Steps.PressNamed("WareEnchantingTab", "the enchanting tab", now))
                m_Step = WareStep::ENCHANT_SLOT;
            return RoadOutcome::WALKING;
        case WareStep::ENCHANT_SLOT:
        {
            // Same lookup as in the strengthen step but under the enchanting panel, so a crown
            // icon of another tab is not taken.
            LudraEngine::GameObject* crown = right != nullptr ? ShownCrownIcon(right->wareEnchantingPanel) : nullptr;
            if (m_Steps.SeenLongEnough(crown, "the crown to enchant") &&
                m_Steps.PressOn(crown, "the crown to enchant", now))
                m_Step = WareStep::AUTO_SELECT;
            return RoadOutcome::WALKING;
        }
        case WareStep::AUTO_SELECT:
        {
            auto* action = ShownOne<ware::WareEnchantingActionController>();
            if (action == nullptr || action->isChanged ||
                !m_Steps.SeenLongEnough(action->autoSelectBtn, "the auto-select button"))
                return RoadOutcome::WALKING;
            if (m_Steps.PressOn(action->autoSelectBtn, "the auto-select button", now))
                m_Step = WareStep::ENCHANT;
            return RoadOutcome::WALKING;
        }
        case WareStep::ENCHANT:
        {
            auto* action = ShownOne<ware::WareEnchantingActionController>();
            auto* store = basal::domain::DomainUtil::GD<ware::WareMaterialStore>();
            // The effect of auto-select is read from the material store: while the selected
            // materials give 0 experience, the enchant button is left alone.
            if (action == nullptr || action->isChanged || store == nullptr || store->GetMaterialEnchantingExp() == 0)
                return RoadOutcome::WALKING;
            // Taken before each press attempt. Read after the press, it might already hold the
            // raised value, and ENCHANTED would then wait for a change that had passed.
            m_ExpBefore = LordsCrown()->Ware->QltyExp;
            if (!m_Steps.SeenLongEnough(action->advanceBtn, "the enchant button") ||
                !m_Steps.PressOn(action->advanceBtn, "the enchant button", now))
                return RoadOutcome::WALKING;
            Step("the enchanting preview: " + WithoutMarkup(LabelText(action->expValue)) + ", costs " +
                 WithoutMarkup(LabelText(action->coinCostLabel)));
            m_Step = WareStep::ENCHANTED;
            return RoadOutcome::WALKING;
        }
        case WareStep::ENCHANTED:
        {
            ware::FighterWare* crown = LordsCrown();
            // Any difference ends the wait. With 40 before, a reading of 40 waits and a reading of
            // 65 is reported as "40 -> 65".
            if (crown->Ware->QltyExp == m_ExpBefore)
                return RoadOutcome::WALKING;
            Step("enchanted: " + std::to_string(m_ExpBefore) + " -> " + std::to_string(crown->Ware->QltyExp) + " of " +
                 std::to_string(crown->Ware->MaxQltyExp));
            m_Step = WareStep::DOT_GONE;
            return RoadOutcome::WALKING;
        }
        case WareStep::DOT_GONE:
            // The crown worn, the dot goes at the red dots' next check.
            if (m_Steps.RedDotShows(kSmelterBuildingName))
                return RoadOutcome::WALKING;
            return RoadOutcome::DONE;
        }
    }
    catch (const Kelto::ScriptThrow&)
    {
        // Neither the step nor the exception's text is printed; the last milestone written shows
        // how far the road came.
        m_Steps.Writer().Say("The ware road could not be walked");
        return RoadOutcome::FAILED;
    }
    // Each case returns by itself, so this is reached only if m_Step holds no listed value.
    return RoadOutcome::WALKING;
}
}  // namespace

// WareRoad is local to this source, so callers get one only here. The caller owns the road, which
// keeps a reference to steps.
std::unique_ptr<Road> MakeWareRoad(RoadSteps& steps)
{
    return std::make_unique<WareRoad>(steps);
}
}  // namespace roads
