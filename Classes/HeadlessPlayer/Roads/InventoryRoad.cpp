/*
 * Drives a headless player through the inventory screen and then the daily missions, as a state
 * machine that takes at most one step per Walk call. Each call looks up the panels shown at that
 * moment and either waits or tries one press, and the step moves on only when the press reports
 * success or the awaited result is visible. Ids and counts that a later step needs are kept in the
 * road's state, recorded before the press that changes them. The helpers turn panels into text for
 * the milestones and find the icon or row to press. The road ends in DONE once the mission panel
 * has closed, or in FAILED when a script exception surfaces.
 */
#include <string>

#include "Classes/HeadlessPlayer/Roads/Road.h"
#include "Classes/HeadlessPlayer/Roads/RoadSteps.h"
#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "LudraEngine/GameObject.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/main/commonicon/AwardItemList.h"
#include "vask/zuv/manor/ui/ManorUI.h"
#include "vask/zuv/mission/Mission.h"
#include "vask/zuv/mission/ui/MissionPanel.h"
#include "vask/zuv/mission/ui/MissionRewardBox.h"
#include "vask/zuv/mission/ui/MissionSceneClasses.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/PackagesGoods.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/package/ui/GoodsPanes.h"
#include "vask/zuv/package/ui/PackageBoxes.h"
#include "vask/zuv/package/ui/PackagePanelController.h"
#include "vask/zuv/package/ui/PackageSceneClasses.h"
#include "vask/zuv/package/ui/PackageSell.h"

namespace roads
{
namespace
{
// The inventory's road from the main city: the menu button and the menu's
// BACKPACK entry, the screen with its props listed; a pill, the prop
// pane's use button and the use box's sure, until the reply lowers the
// pill's count; the chip tab, the chip pane's compose button and the
// compose box's, until the reply has made the target; the prop tab, sell,
// the pill, the batch-sell box's +10 and its sure, the sale pane's sell,
// until the reply raises the coins; the back button.
enum class InventoryStep
{
    // The values stand in walking order, and Walk only ever moves forward through them. Nothing
    // compares them by size, so a new step needs its own case and the step before it redirected.
    MENU,
    ENTRY,
    SCREEN,
    PILL,
    USE,
    USE_SURE,
    USED,
    CHIP_TAB,
    COMPOSE,
    COMPOSE_SURE,
    COMPOSED,
    PROP_TAB,
    SELL,
    SELL_GOODS,
    ADD_TEN,
    PUT_ON_LIST,
    SALE,
    SOLD,
    BACK,
    CLOSED,
    // The missions, from the city the inventory's back button left for.
    DAILY_ENTRY,
    DAILY_PANEL,
    CLAIM,
    REWARD_BOX,
    BOX_CLOSED,
    PANEL_CLOSED,
};
// What must survive between Walk calls. Pointers to panels, icons and rows are left out on
// purpose: they are looked up anew on each call, since a panel can close or redraw its list
// between frames.
struct InventoryRoadState
{
    InventoryStep step = InventoryStep::MENU;
    // Frame number of the latest successful press on the menu button. Both menu entries measure
    // the menu's unfolding from it, so the second menu press overwrites it.
    long menuAt = -1;
    bool menuPressed = false;  // the menu button pressed again for the missions
    int32_t claimed = 0;       // the finished mission claimed
    int32_t pill = 0;          // the goods used and then sold: the first usable prop listed
    int32_t chip = 0;          // the chip composed
    int32_t target = 0;        // what it composes into
    // Shared by three steps in turn: the pill's count before use, the chip's count before
    // composing, and the number on the sale list before selling. Each step overwrites it just
    // before its press, so it is only meaningful until the matching result step has reported.
    int32_t heldBefore = 0;
    // Coins before the sale, and later before the mission claim.
    int32_t coinsBefore = 0;
};

vask::zuv::package::GoodsOwner* Bag()
{
    return Kelto::NotNull(vask::zuv::basal::domain::DomainUtil::GD<vask::zuv::package::GoodsOwner>());
}

// Falls back to the id as text when the row carries no name. The row itself is read straight away,
// so the id must belong to a goods in the table.
std::string GoodsName(int32_t id)
{
    vask::zuv::package::GoodsModel* row = vask::zuv::package::PackagesGoods::GetGoodsModel(id);
    return row->Name != nullptr ? row->Name->ToUTF8() : std::to_string(id);
}

// The screen's shown icons: each goods' name and drawn count.
std::string ListedGoods(vask::zuv::package::PackagePanelController* screen)
{
    // The separator goes in front of each entry but the first, so skipped icons leave no stray
    // comma: two shown icons around a hidden one give "A x3, B x1". A null list gives an empty
    // string.
    std::string listed;
    for (int32_t i = 0; screen->itemList != nullptr && i < screen->itemList->get_Count(); ++i)
    {
        LudraEngine::GameObject* item = screen->itemList->get_Item(i);
        auto* icon = item->GetComponent<vask::zuv::package::PackageIconController>();
        if (icon == nullptr || !item->get_activeSelf())
            continue;
        listed += (listed.empty() ? "" : ", ") + GoodsName(icon->get_ItemID()) + " x" + LabelText(icon->numLabel);
    }
    return listed;
}

// The shown icon of the goods on the screen, or null.
LudraEngine::GameObject* ShownGoodsIcon(vask::zuv::package::PackagePanelController* screen, int32_t id)
{
    // The null checks on the screen let callers pass the result of ShownOne directly. Unlike
    // ListedGoods, this asks for activeInHierarchy, so an icon under a hidden parent does not
    // count; the result is meant to be pressed, not just listed.
    for (int32_t i = 0; screen != nullptr && screen->itemList != nullptr && i < screen->itemList->get_Count(); ++i)
    {
        LudraEngine::GameObject* item = screen->itemList->get_Item(i);
        auto* icon = item->GetComponent<vask::zuv::package::PackageIconController>();
        if (icon != nullptr && item->get_activeInHierarchy() && icon->get_ItemID() == id)
            return item;
    }
    return nullptr;
}

// Reads the balance afresh on each call, which lets a step compare it with the value it stored
// before a press.
int32_t Coins()
{
    return Kelto::NotNull(vask::zuv::basal::domain::DomainUtil::get_ResourceOwner())
        ->GetResourceNum(vask::zuv::basal::domain::ResourcesType::COIN);
}

// The panel's shown rows, drawn: each mission's name with its progress, or
// "finished" for one to claim; empty while a row is still to draw.
std::string ListedMissions(vask::zuv::mission::MissionPanelController* panel)
{
    // One undrawn row discards the whole text, including rows already added, so a caller never
    // reports half a panel. Hidden rows are skipped before that test and cannot hold the list
    // back. No shown rows also gives an empty string.
    std::string listed;
    for (int32_t i = 0; panel->itemList != nullptr && i < panel->itemList->get_Count(); ++i)
    {
        LudraEngine::GameObject* item = panel->itemList->get_Item(i);
        auto* row = item->GetComponent<vask::zuv::mission::MissionItemController>();
        if (!item->get_activeSelf())
            continue;
        if (row == nullptr || row->IsChange || row->mission == nullptr)
            return std::string();
        const std::string state = row->mission->get_Finished() ? "finished" : LabelText(row->missionCondition);
        listed += (listed.empty() ? "" : ", ") + LabelText(row->missionName) + " (" + state + ")";
    }
    return listed;
}

// The shown row of a finished mission, or null.
vask::zuv::mission::MissionItemController* FinishedRow(vask::zuv::mission::MissionPanelController* panel)
{
    // The first match in list order wins, so with several finished missions only the topmost is
    // claimed. A null panel gives null.
    for (int32_t i = 0; panel != nullptr && panel->itemList != nullptr && i < panel->itemList->get_Count(); ++i)
    {
        LudraEngine::GameObject* item = panel->itemList->get_Item(i);
        auto* row = item->GetComponent<vask::zuv::mission::MissionItemController>();
        if (item->get_activeInHierarchy() && row != nullptr && row->mission != nullptr && row->mission->get_Finished())
            return row;
    }
    return nullptr;
}

// The reward box's awards as its list shows them: name and amount each;
// empty while the list has none.
std::string RewardBoxAwards(vask::zuv::mission::MissionRewardController* box)
{
    // The list component sits on the box's awardList object, so either may be missing; both cases
    // end in an empty string, which REWARD_BOX takes as a reason to wait.
    auto* list =
        box->awardList != nullptr ? box->awardList->GetComponent<vask::zuv::main::AwardItemListController>() : nullptr;
    std::string shown;
    for (int32_t i = 0; list != nullptr && list->awardItemList != nullptr && i < list->awardItemList->get_Count(); ++i)
    {
        LudraEngine::GameObject* item = list->awardItemList->get_Item(i);
        auto* award = item->GetComponent<vask::zuv::main::AwardItemController>();
        if (!item->get_activeSelf() || award == nullptr || award->get_Award() == nullptr)
            continue;
        System::String* name = award->get_Award()->get_Name();
        // An award without a name is written as "?", so it still appears and the result does not
        // look like an empty list.
        shown += (shown.empty() ? "" : ", ") + (name != nullptr ? name->ToUTF8() : std::string("?")) + " " +
                 WithoutMarkup(LabelText(award->awardNum));
    }
    return shown;
}

// One instance walks the road once: its state starts at MENU and is never reset. It keeps only a
// reference to the steps, which must outlive it.
class InventoryRoad final : public Road
{
public:
    explicit InventoryRoad(RoadSteps& steps) : m_Steps(steps) {}
    RoadOutcome Walk(const RoadFrame& frame) override;

private:
    // Milestones go to the same writer under two headings: "Inventory" up to the return to the
    // city, "Missions" from there on.
    void Step(const std::string& milestone) { m_Steps.Writer().Step("Inventory", milestone); }
    void MissionsStep(const std::string& milestone) { m_Steps.Writer().Step("Missions", milestone); }

    RoadSteps& m_Steps;
    InventoryRoadState m_State;
};

// Handles the current step and returns. A press that reports false leaves the step unchanged, so
// the next call checks the same conditions again and retries.
RoadOutcome InventoryRoad::Walk(const RoadFrame& frame)
{
    const double now = frame.now;
    using namespace vask::zuv;
    using package::PackagePanelController;
    try
    {
        package::PackagesGoods* selection = basal::domain::DomainUtil::GD<package::PackagesGoods>();
        // Null whenever the inventory is not shown, as in the menu and mission steps. CLOSED
        // relies on that null to know the screen has gone.
        auto* screen = ShownOne<PackagePanelController>();
        switch (m_State.step)
        {
        case InventoryStep::MENU:
            if (m_Steps.PressNamed(kMenuButtonName, "the menu button", now))
            {
                m_State.menuAt = frame.number;
                m_State.step = InventoryStep::ENTRY;
            }
            return RoadOutcome::WALKING;
        case InventoryStep::ENTRY:
            if (m_Steps.PressMenuEntry(manor::ManorMenuType::BACKPACK, "BACKPACK", m_State.menuAt, now))
                m_State.step = InventoryStep::SCREEN;
            return RoadOutcome::WALKING;
        case InventoryStep::SCREEN:
        {
            // The screen can be up before it is filled. Waiting for a selected item and for the
            // prop pane to finish its pending change keeps the report from describing a half-built
            // list.
            if (screen == nullptr || screen->goodsType == nullptr || selection->SelectItemID <= 0 ||
                screen->propController == nullptr || screen->propController->IsChanged)
                return RoadOutcome::WALKING;
            Step("the backpack: " + ListedGoods(screen));
            // Takes the first shown goods that is usable and not of type BOX, then stops because
            // pill is no longer 0. With goods 101 not usable, 102 a usable box, 103 and 104
            // usable, the pill becomes 103.
            for (int32_t i = 0; i < screen->itemList->get_Count() && m_State.pill == 0; ++i)
            {
                const int32_t id =
                    screen->itemList->get_Item(i)->GetComponent<package::PackageIconController>()->get_ItemID();
                if (screen->itemList->get_Item(i)->get_activeSelf() &&
                    package::PackagesGoods::GetGoodsModel(id)->IsUsable() &&
                    package::PackagesGoods::GetGoodsModel(id)->GetGoodsType() != package::GoodsType::BOX)
                    m_State.pill = id;
            }
            m_State.step = InventoryStep::PILL;
            return RoadOutcome::WALKING;
        }
        case InventoryStep::PILL:
        {
            LudraEngine::GameObject* item = ShownGoodsIcon(screen, m_State.pill);
            // The wait and the press both take the icon found in this same call, so the press
            // lands on the object just checked.
            if (m_Steps.SeenLongEnough(item, "the pill") && m_Steps.PressOn(item, "a pill", now))
                m_State.step = InventoryStep::USE;
            return RoadOutcome::WALKING;
        }
        case InventoryStep::USE:
            // The icon press must first have moved the selection to the pill and the pane must
            // have redrawn. Pressing use earlier could act on the goods selected before.
            if (selection->SelectItemID != m_State.pill || screen->propController->IsChanged)
                return RoadOutcome::WALKING;
            if (m_Steps.PressNamed("PackageUseBtn", "the use button", now))
                m_State.step = InventoryStep::USE_SURE;
            return RoadOutcome::WALKING;
        case InventoryStep::USE_SURE:
        {
            auto* box = ShownOne<package::PropUsedPanelController>();
            if (box == nullptr || box->isChange || box->usedItemID != m_State.pill)
                return RoadOutcome::WALKING;
            // Read before the press, as USED recognises the reply by a fall below this number. If
            // the press does not succeed, the next call reads it again.
            m_State.heldBefore = Bag()->GetGoodsNum(int64_t{m_State.pill});
            if (m_Steps.PressNamed("PackageUseSureBtn", "the use box's sure button", now))
                m_State.step = InventoryStep::USED;
            return RoadOutcome::WALKING;
        }
        case InventoryStep::USED:
        {
            const int32_t held = Bag()->GetGoodsNum(int64_t{m_State.pill});
            // Three things must hold: the count has fallen, the use box is gone and the pane has
            // redrawn. With 12 held before, 12 still waits and 11 passes; the redraw matters
            // because the pane's own number is reported next to it.
            if (held >= m_State.heldBefore || ShownOne<package::PropUsedPanelController>() != nullptr ||
                screen->propController->IsChanged)
                return RoadOutcome::WALKING;
            Step(GoodsName(m_State.pill) + " used: " + std::to_string(m_State.heldBefore) + " -> " +
                 std::to_string(held) + ", the pane shows " +
                 WithoutMarkup(LabelText(screen->propController->numLabel)));
            m_State.step = InventoryStep::CHIP_TAB;
            return RoadOutcome::WALKING;
        }
        case InventoryStep::CHIP_TAB:
            if (m_Steps.PressNamed("PackageChipTab", "the chip tab", now))
                m_State.step = InventoryStep::COMPOSE;
            return RoadOutcome::WALKING;
        case InventoryStep::COMPOSE:
        {
            package::ChipAndSoulPanelController* pane = screen->chipSoulController;
            // Right after the tab press the selection may still be the pill, so the IsChip test
            // holds the road until a chip is selected. The road presses no chip icon itself; it
            // composes whichever chip the screen has selected.
            if (pane == nullptr || pane->IsChanged || selection->SelectItemID <= 0 ||
                !package::PackagesGoods::IsChip(selection->SelectItemID))
                return RoadOutcome::WALKING;
            m_State.chip = selection->SelectItemID;
            if (m_Steps.PressNamed("PackageChipComposeBtn", "the chip pane's compose button", now))
                m_State.step = InventoryStep::COMPOSE_SURE;
            return RoadOutcome::WALKING;
        }
        case InventoryStep::COMPOSE_SURE:
        {
            auto* box = ShownOne<package::CompoundPanelController>();
            if (box == nullptr || box->IsChanged || box->CompoundGoodsID <= 0)
                return RoadOutcome::WALKING;
            // Kept now because the box that knows the target must be closed before COMPOSED
            // reports it.
            m_State.target = box->CompoundGoodsID;
            m_State.heldBefore = Bag()->GetGoodsNum(int64_t{m_State.chip});
            if (m_Steps.PressNamed("PackageComposeSureBtn", "the compose box's compose button", now))
                m_State.step = InventoryStep::COMPOSED;
            return RoadOutcome::WALKING;
        }
        case InventoryStep::COMPOSED:
        {
            const int32_t left = Bag()->GetGoodsNum(int64_t{m_State.chip});
            // The fall in the chip's count is the sign of success, for example 30 before and 20
            // left. The target's count is only reported, not compared.
            if (left >= m_State.heldBefore || ShownOne<package::CompoundPanelController>() != nullptr)
                return RoadOutcome::WALKING;
            Step("chips composed: " + GoodsName(m_State.chip) + " " + std::to_string(m_State.heldBefore) + " -> " +
                 std::to_string(left) + ", " + GoodsName(m_State.target) + " " +
                 std::to_string(Bag()->GetGoodsNum(int64_t{m_State.target})) + " held");
            m_State.step = InventoryStep::PROP_TAB;
            return RoadOutcome::WALKING;
        }
        case InventoryStep::PROP_TAB:
            if (m_Steps.PressNamed("PackagePropTab", "the prop tab", now))
                m_State.step = InventoryStep::SELL;
            return RoadOutcome::WALKING;
        case InventoryStep::SELL:
            // The prop list has to be back after the chip tab; the pill's icon being shown is the
            // proof.
            if (ShownGoodsIcon(screen, m_State.pill) == nullptr)
                return RoadOutcome::WALKING;
            if (m_Steps.PressNamed("PackageSellBtn", "the sell button", now))
                m_State.step = InventoryStep::SELL_GOODS;
            return RoadOutcome::WALKING;
        case InventoryStep::SELL_GOODS:
        {
            // The same icon was pressed earlier to select the pill. Only with isSell set does the
            // road treat it as an item for sale, so until then the lookup is skipped and the item
            // is null.
            LudraEngine::GameObject* item = screen->isSell ? ShownGoodsIcon(screen, m_State.pill) : nullptr;
            if (m_Steps.SeenLongEnough(item, "the pill for sale") && m_Steps.PressOn(item, "a goods for sale", now))
                m_State.step = InventoryStep::ADD_TEN;
            return RoadOutcome::WALKING;
        }
        case InventoryStep::ADD_TEN:
        {
            auto* box = ShownOne<package::BatchSellPanelController>();
            // The itemID check ties the box to the pill, so the amount is not raised for another
            // goods.
            if (box == nullptr || box->isChanged || box->itemID != m_State.pill)
                return RoadOutcome::WALKING;
            if (m_Steps.PressNamed("PackageBatchAddTenBtn", "the batch-sell box's +10", now))
                m_State.step = InventoryStep::PUT_ON_LIST;
            return RoadOutcome::WALKING;
        }
        case InventoryStep::PUT_ON_LIST:
        {
            auto* box = ShownOne<package::BatchSellPanelController>();
            // The sure button waits until minNum equals maxNum. The +10 button is not pressed
            // again from here, so the single press in ADD_TEN has to bring the two together.
            if (box == nullptr || box->minNum != box->maxNum)
                return RoadOutcome::WALKING;
            if (m_Steps.PressNamed("PackageBatchSureBtn", "the batch-sell box's sure button", now))
                m_State.step = InventoryStep::SALE;
            return RoadOutcome::WALKING;
        }
        case InventoryStep::SALE:
        {
            auto* sale = Kelto::NotNull(basal::domain::DomainUtil::GD<package::SellGoodsOwner>());
            // The goods must be on the sale list and the batch-sell box closed before selling.
            // HasGoods also guards the GetGoods call below, whose result is read directly.
            if (!sale->HasGoods(m_State.pill) || ShownOne<package::BatchSellPanelController>() != nullptr)
                return RoadOutcome::WALKING;
            m_State.coinsBefore = Coins();
            // From here the field holds the number on the sale list, not in the bag. It is taken
            // before the press, so the report does not depend on what the list holds afterwards.
            m_State.heldBefore = sale->GetGoods(m_State.pill)->Number;
            if (m_Steps.PressNamed("PackageSaleSellBtn", "the sale pane's sell button", now))
                m_State.step = InventoryStep::SOLD;
            return RoadOutcome::WALKING;
        }
        case InventoryStep::SOLD:
            // Any rise in coins counts as the reply. With 8 on the list and coins going from 500
            // to 620, the milestone reads "sold 8", the goods' name and "coins 500 -> 620".
            if (Coins() <= m_State.coinsBefore)
                return RoadOutcome::WALKING;
            Step("sold " + std::to_string(m_State.heldBefore) + " " + GoodsName(m_State.pill) + ", coins " +
                 std::to_string(m_State.coinsBefore) + " -> " + std::to_string(Coins()));
            m_State.step = InventoryStep::BACK;
            return RoadOutcome::WALKING;
        case InventoryStep::BACK:
            if (m_Steps.PressNamed("PackageBackBtn", "the inventory's back button", now))
                m_State.step = InventoryStep::CLOSED;
            return RoadOutcome::WALKING;
        case InventoryStep::CLOSED:
            if (screen != nullptr)
                return RoadOutcome::WALKING;
            Step("back in the city");
            m_State.step = InventoryStep::DAILY_ENTRY;
            return RoadOutcome::WALKING;
        case InventoryStep::DAILY_ENTRY:
        {
            // The menu may have folded while the inventory was open.
            LudraEngine::GameObject* entry = ShownMenuEntry(manor::ManorMenuType::LIVELY);
            // The menu button is pressed only when the entry is not shown, and at most once, since
            // repeating it while the menu unfolds could fold it again. After that press a missing
            // entry falls through to the waits below.
            if (entry == nullptr && !m_State.menuPressed)
            {
                if (m_Steps.PressNamed(kMenuButtonName, "the menu button", now))
                {
                    m_State.menuPressed = true;
                    m_State.menuAt = frame.number;
                }
                return RoadOutcome::WALKING;
            }
            // Frames are counted from the last menu press. Were the unfold time 30 frames and
            // menuAt 400, frame 429 would wait and 430 could go on. If the menu had stayed open,
            // menuAt is still the press from the road's start and this part passes long since.
            if (frame.number - m_State.menuAt < kMenuUnfoldFrames || !m_Steps.SeenLongEnough(entry, "the LIVELY entry"))
                return RoadOutcome::WALKING;
            if (m_Steps.PressOn(entry, "the menu's LIVELY entry", now))
                m_State.step = InventoryStep::DAILY_PANEL;
            return RoadOutcome::WALKING;
        }
        case InventoryStep::DAILY_PANEL:
        {
            auto* panel = ShownOne<mission::MissionPanelController>();
            if (panel == nullptr || panel->IsChange || panel->itemList == nullptr || panel->itemList->get_Count() == 0)
                return RoadOutcome::WALKING;
            const std::string listed = ListedMissions(panel);
            // Empty means a row is still being drawn or none is shown, so the panel is read again
            // on the next call.
            if (listed.empty())
                return RoadOutcome::WALKING;
            MissionsStep("the daily panel: " + listed);
            m_State.step = InventoryStep::CLAIM;
            return RoadOutcome::WALKING;
        }
        case InventoryStep::CLAIM:
        {
            mission::MissionItemController* row = FinishedRow(ShownOne<mission::MissionPanelController>());
            if (row == nullptr || !m_Steps.SeenLongEnough(row->get_gameObject(), "the finished row"))
                return RoadOutcome::WALKING;
            // The id and the coins are stored before the press, because the claim can remove the
            // row and change the balance before the reward box is seen.
            m_State.claimed = row->mission->ItemID;
            m_State.coinsBefore = Coins();
            if (m_Steps.PressOn(row->get_gameObject(), "the finished mission's row", now))
                m_State.step = InventoryStep::REWARD_BOX;
            return RoadOutcome::WALKING;
        }
        case InventoryStep::REWARD_BOX:
        {
            auto* box = ShownOne<mission::MissionRewardController>();
            // A missing box gives an empty text too, so the test below stops at awards.empty() and
            // never reaches box->confirmBtn through a null box.
            const std::string awards = box != nullptr ? RewardBoxAwards(box) : std::string();
            if (awards.empty() || !m_Steps.SeenLongEnough(box->confirmBtn, "the reward box's confirm button"))
                return RoadOutcome::WALKING;
            auto* missions = Kelto::NotNull(basal::domain::DomainUtil::GD<mission::MissionOwner>());
            // Reports whether the mission owner still holds the claimed mission and how the coins
            // moved. Neither is a condition for going on: the shown awards are what the step waits
            // for. Both milestones come before the confirm press, while the box's texts can still
            // be read.
            MissionsStep("claimed " + std::to_string(m_State.claimed) + ": " +
                         (missions->HasMission(m_State.claimed) ? "still held" : "gone from the panel") + ", coins " +
                         std::to_string(m_State.coinsBefore) + " -> " + std::to_string(Coins()));
            MissionsStep("the reward box: " + WithoutMarkup(LabelText(box->missionName)) + " " + awards);
            if (m_Steps.PressOn(box->confirmBtn, "the reward box's confirm button", now))
                m_State.step = InventoryStep::BOX_CLOSED;
            return RoadOutcome::WALKING;
        }
        case InventoryStep::BOX_CLOSED:
            // The reward box has to be gone before the panel's close button is pressed.
            if (ShownOne<mission::MissionRewardController>() != nullptr)
                return RoadOutcome::WALKING;
            if (m_Steps.PressNamed("MissionCloseBtn", "the daily panel's close button", now))
                m_State.step = InventoryStep::PANEL_CLOSED;
            return RoadOutcome::WALKING;
        case InventoryStep::PANEL_CLOSED:
            if (ShownOne<mission::MissionPanelController>() != nullptr)
                return RoadOutcome::WALKING;
            MissionsStep("back in the city");
            // The only way to DONE. The step stays at PANEL_CLOSED, so a further call with the
            // panel still closed would report the return again.
            return RoadOutcome::DONE;
        }
    }
    catch (const Kelto::ScriptThrow&)
    {
        // A script exception from any step ends up here and turns into FAILED instead of leaving
        // Walk. Other exception types are not caught.
        m_Steps.Writer().Say("The inventory's road could not be walked");
        return RoadOutcome::FAILED;
    }
    // Each case returns by itself, so this is reached only if the step holds a value outside the
    // enum.
    return RoadOutcome::WALKING;
}
}  // namespace

std::unique_ptr<Road> MakeInventoryRoad(RoadSteps& steps)
{
    // The caller owns the road but must keep the steps alive for as long as it is walked.
    return std::make_unique<InventoryRoad>(steps);
}
}  // namespace roads
