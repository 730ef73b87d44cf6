/*
 * Walks a newly founded guild from the main city to a repaired castle, one frame at a time. Walk
 * looks at the stored step, waits until the screens show what that step needs, records what they
 * show and presses the next button. A press that is taken moves the step on, and the next call
 * starts from there, so no call handles more than one step. The helpers turn shown rows and labels
 * into text, and several return an empty string to mean "not ready yet", which Walk answers by
 * waiting. The step and the last tip live in a state object that lasts as long as the road.
 */
#include <memory>
#include <string>

#include "Classes/HeadlessPlayer/Roads/Road.h"
#include "Classes/HeadlessPlayer/Roads/RoadSteps.h"
#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIButtonReactions.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/common/hosts/PopBoxContainer.h"
#include "vask/zuv/main/boxes/ConfirmBoxes.h"
#include "vask/zuv/main/commonicon/CommonIconController.h"
#include "vask/zuv/main/tips/ToolTips.h"
#include "vask/zuv/manor/ui/ManorUI.h"
#include "vask/zuv/mission/MissionGoodsReward.h"
#include "vask/zuv/player/screens/PlayerScreens.h"
#include "vask/zuv/union/ui/UnionSceneClasses.h"
#include "vask/zuv/union/ui/UnionScreens.h"
#include "vask/zuv/union/ui/UnionWarScreens.h"
#include "vask/zuv/union/UnionOwner.h"
#include "vask/zuv/union/UnionWar.h"

namespace roads
{
namespace
{
// The guild's road from the main city: the guild building, dragged on the
// screen and tapped; the guild list once its rows show; the found button,
// the name typed into the create box and its button; the information tab
// of the new guild; the members tab, the other member's action button and
// the action box's look button, the member's card and its close button;
// the buildings tab and the primary donation's button, until its tip; the
// activities tab and, once the feast's state came, the war row's button;
// the war's view once the opponent's castles show, the own side's button,
// the first own castle, its panel once its levels show, the repair of the
// destroyed level, until every level stands; the repair's reward pop-up
// once its icons are drawn, and its confirm button.
enum class GuildStep
{
    // The order is the order of the walk: CITY is the start, and each later value is set only by
    // the case of the value just above it. No case goes back or skips ahead, so a new step has to
    // be linked in from the one before it and has to set the one after it.
    CITY,
    LIST,
    CREATE,
    FOUNDED,
    MEMBERS_TAB,
    MEMBERS,
    LOOK,
    CARD,
    CARD_CLOSED,
    DONATION,
    DONATED,
    ACTIVITIES,
    WAR,
    OWN_SIDE,
    PANEL,
    REPAIRED,
    REWARD,
    REWARD_CLOSED,
};
// What has to survive from one Walk call to the next. Everything else, such as panels, rows and
// buttons, is looked up again on every frame and not kept, since a screen can close or redraw in
// between.
struct GuildRoadState
{
    // Changed only by Walk, and in most steps only after PressOn returned true, so a press that
    // was not taken is tried again on a later frame from the same step.
    GuildStep step = GuildStep::CITY;
    // The last tip the screens raised, shared with the tips' handler, which
    // outlives the road.
    std::shared_ptr<std::string> tip = std::make_shared<std::string>();
    // Keeps the tip handler from being added a second time, as Walk runs once per frame.
    bool listening = false;
    // Used twice: CREATE types it into the box, and FOUNDED compares the owner's guild name with
    // it. Both must use the same text, or the road would wait in FOUNDED for a name that never
    // comes.
    const char* name = "Lions";
};
// The scene object's name as GameObject::Find looks it up; it also serves as the label given to
// SeenLongEnough.
constexpr const char* kGuildBuildingName = "Union";

// A goods reward pop-up's shown icons, "name xcount" each; empty while one
// has no picture or count yet.
std::string ShownRewardIcons(vask::zuv::mission::MissionGoodsRewardController* reward)
{
    // A missing item list also gives the empty string, so the caller keeps waiting in that case
    // too.
    std::string shown;
    for (int32_t i = 0; reward->goodsItemList != nullptr && i < reward->goodsItemList->get_Count(); ++i)
    {
        LudraEngine::GameObject* item = reward->goodsItemList->get_Item(i);
        auto* icon = item->GetComponent<vask::zuv::main::CommonIconController>();
        // Items that are hidden or carry no icon component are passed over and do not hold the
        // result back. Only a shown icon that is still incomplete does that, in the check below.
        if (!item->get_activeInHierarchy() || icon == nullptr)
            continue;
        // One unfinished icon discards the text gathered so far, so the caller gets either the
        // whole reward or nothing and never records half a list.
        if (icon->award == nullptr || !LudraEngine::Object::op_Implicit(icon->uiIcon.Get()) ||
            LabelText(icon->numLabel).empty())
            return std::string();
        // The separator goes in only once something is there already. Awards named "Gold" and
        // "Wood" with number labels "50" and "2" give "Gold x50, Wood x2".
        shown += (shown.empty() ? "" : ", ") + icon->award->get_Name()->ToUTF8() + " x" + LabelText(icon->numLabel);
    }
    return shown;
}

// The text of the first label under a button, "" when it has none.
std::string CaptionOf(LudraEngine::GameObject* button)
{
    // A null button, a button without a label and a label without text all end as the empty
    // string, so callers need no check of their own.
    auto* label = button != nullptr ? button->GetComponentInChildren<vask::widgets::UILabel>() : nullptr;
    return label != nullptr && label->get_text() != nullptr ? label->get_text()->ToUTF8() : std::string();
}

// The shown guild rows: name, rank and the apply button's caption (or
// "full"); empty while one of them has still to draw.
std::string ShownGuilds(vask::zuv::union_::UnionListPanelController* list)
{
    using vask::zuv::union_::UnionListItemController;
    // Stays empty when no row is shown at all, so for the caller an empty list looks the same as
    // one that is still drawing.
    std::string shown;
    for (UnionListItemController* row : ShownRows<UnionListItemController>(list->itemList))
    {
        if (row->isChanged || row->rankingItem == nullptr)
            return std::string();
        // The rank is drawn as separate digit sprites, so it is read back from the names of the
        // active ones in list order: active sprites named "1" and "2" give "12". Inactive ones are
        // unused places and add nothing.
        std::string digits;
        for (int32_t i = 0; row->numList != nullptr && i < row->numList->get_Count(); ++i)
            if (row->numList->get_Item(i)->get_activeSelf())
                digits +=
                    row->numList->get_Item(i)->GetComponent<vask::widgets::UISprite>()->get_spriteName()->ToUTF8();
        // A row whose apply button is switched off reads "no apply button" in place of the
        // caption, for example "Bears (rank 12, no apply button)".
        shown +=
            (shown.empty() ? "" : ", ") + WithoutMarkup(LabelText(row->unionNameLabel)) + " (rank " + digits + ", " +
            (row->applyBtn->get_activeSelf() ? LabelText(row->applyBtnLabel) : std::string("no apply button")) + ")";
    }
    return shown;
}

// The information tab's header lines, without their markup.
std::string GuildHeader(vask::zuv::union_::UnionTotalInfoPanelController* tab)
{
    // Does not check whether the lines are drawn; FOUNDED calls it only after the tab's isChanged
    // has gone false. A blank line in the middle still keeps its place: "Lions", "", "5" and
    // "1/20" give "Lions, , 5, 1/20".
    std::string shown;
    for (LudraEngine::GameObject* line :
         {tab->unionName.Get(), tab->leaderName.Get(), tab->level.Get(), tab->member.Get()})
        shown += (shown.empty() ? "" : ", ") + WithoutMarkup(LabelText(line));
    return shown;
}

// The castle rows of the war's map: "<number. guard>" for each castle shown.
std::string ShownCastles(vask::zuv::union_::UnionWarController* war)
{
    // Castles without CastleInfo are left out, so the result is empty until at least one castle
    // has its data. WAR uses that as its sign that the map is filled.
    std::string shown;
    for (int32_t i = 0; war->castleList != nullptr && i < war->castleList->get_Count(); ++i)
    {
        auto* castle = war->castleList->get_Item(i)->GetComponent<vask::zuv::union_::UnionWarCastleController>();
        if (castle->CastleInfo != nullptr)
            shown += (shown.empty() ? "" : ", ") + LabelText(castle->nameLabel);
    }
    return shown;
}

// Each shown level as its level label, a space and its name label, so "2" and "Guard" give "2
// Guard". It is written before the repair and again after it, which lets the two records be
// compared.
std::string ShownLevels(vask::zuv::union_::UnionWarCastlePanelController* panel)
{
    using vask::zuv::union_::UnionWarCastleLevelController;
    std::string shown;
    for (UnionWarCastleLevelController* row : ShownRows<UnionWarCastleLevelController>(panel->levelList))
        shown += (shown.empty() ? "" : ", ") + LabelText(row->levelLabel) + " " + LabelText(row->nameLabel);
    return shown;
}

// Keeps a reference to the steps and does not own them, so the RoadSteps object must outlive the
// road.
class GuildRoad final : public Road
{
public:
    explicit GuildRoad(RoadSteps& steps) : m_Steps(steps) {}
    RoadOutcome Walk(const RoadFrame& frame) override;

private:
    // Puts every milestone under the same "Guild" heading.
    void Step(const std::string& milestone) { m_Steps.Writer().Step("Guild", milestone); }

    RoadSteps& m_Steps;
    GuildRoadState m_State;
};

RoadOutcome GuildRoad::Walk(const RoadFrame& frame)
{
    const double now = frame.now;
    using namespace vask::zuv;
    using namespace vask::zuv::union_;
    try
    {
        // Done on the first Walk and not in the constructor, so a ScriptThrow raised while adding
        // the handler reaches the catch below and ends the road as FAILED. The handler captures
        // the shared string and not the road itself, so it stays valid after the road is gone.
        if (!m_State.listening)
        {
            using Tip = MainEvents::E<TipBoxArgs*>;
            MainEvents::get_INS()->onRequestTipBoxOpen->Add(
                Tip::Handler::FromLambda([tip = m_State.tip](Tip::Info* info) {
                    // An event without text leaves the earlier tip in place.
                    if (info != nullptr && info->Args != nullptr && info->Args->get_Tip() != nullptr)
                        *tip = info->Args->get_Tip()->ToUTF8();
                }));
            m_State.listening = true;
        }
        switch (m_State.step)
        {
        case GuildStep::CITY:
        {
            LudraEngine::GameObject* building = LudraEngine::GameObject::Find(Kelto::Str(kGuildBuildingName));
            // The order of the two tests matters: the drag is asked for only once the building has
            // been seen long enough. While the drag call returns true the road stays here, so the
            // press below happens only on a frame that needed no dragging.
            if (!m_Steps.SeenLongEnough(building, kGuildBuildingName) || m_Steps.DragTheCityTowards(building, now))
                return RoadOutcome::WALKING;
            if (m_Steps.PressOn(building, "the guild building", now))
                m_State.step = GuildStep::LIST;
            return RoadOutcome::WALKING;
        }
        case GuildStep::LIST:
        {
            auto* list = ShownOne<UnionListPanelController>();
            if (list == nullptr || list->itemList == nullptr)
                return RoadOutcome::WALKING;
            // Read before the button is checked, so the milestone can name the guilds as they
            // stood just before the press. At least one guild has to be listed for the road to go
            // on.
            const std::string guilds = ShownGuilds(list);
            if (guilds.empty() || !m_Steps.SeenLongEnough(list->createBtn, "the found button"))
                return RoadOutcome::WALKING;
            Step("the guild list: " + guilds);
            if (m_Steps.PressOn(list->createBtn, "the found button", now))
                m_State.step = GuildStep::CREATE;
            return RoadOutcome::WALKING;
        }
        case GuildStep::CREATE:
        {
            auto* box = ShownOne<CreateUnionPanelController>();
            if (box == nullptr || box->inputUII == nullptr ||
                !m_Steps.SeenLongEnough(box->diamondCreateBtn, "the create button"))
                return RoadOutcome::WALKING;
            // Typed as the player types it, into the input's own text.
            box->inputUII->set_value(Kelto::Str(m_State.name));
            // The name is set again on each frame that gets this far, so the box holds it at the
            // press, whichever frame that succeeds on.
            if (m_Steps.PressOn(box->diamondCreateBtn, "the create box's found button", now))
                m_State.step = GuildStep::FOUNDED;
            return RoadOutcome::WALKING;
        }
        case GuildStep::FOUNDED:
        {
            auto* tab = ShownOne<UnionTotalInfoPanelController>();
            auto* owner = basal::domain::DomainUtil::GD<UnionOwner>();
            // Founding counts as done only when several things agree: the tab is shown and drawn,
            // the player's own guild data carries the typed name, and the create box has gone. The
            // tab alone would not prove that the new name has arrived.
            if (tab == nullptr || tab->isChanged || owner == nullptr || owner->UnionName == nullptr ||
                owner->UnionName->ToUTF8() != m_State.name || ShownOne<CreateUnionPanelController>() != nullptr)
                return RoadOutcome::WALKING;
            Step("founded " + std::string(m_State.name) + ", the information tab: " + GuildHeader(tab));
            m_State.step = GuildStep::MEMBERS_TAB;
            return RoadOutcome::WALKING;
        }
        case GuildStep::MEMBERS_TAB:
            if (m_Steps.PressNamed("UnionTabMembers", "the members tab", now))
                m_State.step = GuildStep::MEMBERS;
            return RoadOutcome::WALKING;
        case GuildStep::MEMBERS:
        {
            auto* members = ShownOne<UnionMemberPanelController>();
            if (members == nullptr || members->isChanged)
                return RoadOutcome::WALKING;
            Kelto::TracedVector<UnionMemberItemController*> rows =
                ShownRows<UnionMemberItemController>(members->itemList);
            // With fewer than two rows there is nobody besides the player to act on, so the road
            // waits for a second member to be listed.
            if (rows.size() < 2)
                return RoadOutcome::WALKING;
            std::string shown;
            UnionMemberItemController* other = nullptr;
            for (UnionMemberItemController* row : rows)
            {
                // One undrawn row abandons the whole pass; the text and the chosen row are built
                // afresh on the next frame.
                if (row->isChanged)
                    return RoadOutcome::WALKING;
                shown += (shown.empty() ? "" : ", ") + LabelText(row->nameLabel) + " (" +
                         LabelText(row->positionLabel) + ", " + LabelText(row->buildDescLabel) + ")";
                // Takes the first row whose action button is active and ignores later ones. The
                // loop still runs on, because the milestone lists all the members.
                if (row->actionBtn->get_activeSelf() && other == nullptr)
                    other = row;
            }
            if (other == nullptr || !m_Steps.SeenLongEnough(other->actionBtn, "a member's action button"))
                return RoadOutcome::WALKING;
            Step("the members: " + shown);
            if (m_Steps.PressOn(other->actionBtn, "a member's action button", now))
                m_State.step = GuildStep::LOOK;
            return RoadOutcome::WALKING;
        }
        case GuildStep::LOOK:
        {
            auto* box = ShownOne<UnionActionBoxController>();
            if (box == nullptr || box->isChanged)
                return RoadOutcome::WALKING;
            // The button is picked by its action type, not by its place or caption, so the order
            // of the box's entries does not matter.
            for (UnionActionBoxBtnController* button : ShownRows<UnionActionBoxBtnController>(box->itemList))
                if (button->get_UnionActionType() == UnionActionType::CHECK)
                {
                    if (m_Steps.SeenLongEnough(button->get_gameObject(), "the look button") &&
                        m_Steps.PressOn(button->get_gameObject(), "the action box's look button", now))
                        m_State.step = GuildStep::CARD;
                    return RoadOutcome::WALKING;
                }
            return RoadOutcome::WALKING;
        }
        case GuildStep::CARD:
        {
            auto* card = ShownOne<UnionCheckMemberInfoPanelController>();
            if (card == nullptr || card->isChanged || card->unionMemberInfo == nullptr ||
                !m_Steps.SeenLongEnough(card->closeBtn, "the card"))
                return RoadOutcome::WALKING;
            // Only counted, not waited for: a card without fighter rows is recorded as "0
            // fighter(s)".
            const size_t slots = ShownRows<UnionFighterItemController>(card->itemList).size();
            Step("the member's card: " + LabelText(card->nameLabel) + ", " +
                 WithoutMarkup(LabelText(card->levelLabel)) + ", " + WithoutMarkup(LabelText(card->powerLabel)) + ", " +
                 std::to_string(slots) + " fighter(s)");
            if (m_Steps.PressOn(card->closeBtn, "the card's close button", now))
                m_State.step = GuildStep::CARD_CLOSED;
            return RoadOutcome::WALKING;
        }
        case GuildStep::CARD_CLOSED:
            // The tab is pressed only after the card has left the screen.
            if (ShownOne<UnionCheckMemberInfoPanelController>() != nullptr)
                return RoadOutcome::WALKING;
            if (m_Steps.PressNamed("UnionTabBuild", "the buildings tab", now))
                m_State.step = GuildStep::DONATION;
            return RoadOutcome::WALKING;
        case GuildStep::DONATION:
        {
            auto* panel = ShownOne<UnionBuildInfoPanelController>();
            if (panel == nullptr || panel->isChanged)
                return RoadOutcome::WALKING;
            for (UnionBuildItemController* row : ShownRows<UnionBuildItemController>(panel->itemList))
                if (!row->isChanged && row->coinBuildBtn->get_activeSelf())
                {
                    // Cleared before the press so that DONATED cannot take an older tip for the
                    // donation's answer. The string is emptied in place, because the handler holds
                    // the same object; a new string here would never receive a tip.
                    m_State.tip->clear();
                    if (m_Steps.SeenLongEnough(row->coinBuildBtn, "the donation button") &&
                        m_Steps.PressOn(row->coinBuildBtn, "the primary donation's button", now))
                        m_State.step = GuildStep::DONATED;
                    return RoadOutcome::WALKING;
                }
            return RoadOutcome::WALKING;
        }
        case GuildStep::DONATED:
            if (m_State.tip->empty())
                return RoadOutcome::WALKING;
            Step("donated: " + *m_State.tip);
            m_State.step = GuildStep::ACTIVITIES;
            return RoadOutcome::WALKING;
        case GuildStep::ACTIVITIES:
        {
            // Whether the activity rows are showing decides if the tab has been opened. The result
            // of the press is therefore not needed: the tab is tried again on later frames until a
            // row appears.
            if (LudraEngine::GameObject* tab = LudraEngine::GameObject::Find(Kelto::Str("UnionTabActivity"));
                ShownOne<UnionActivityItemController>() == nullptr)
            {
                if (m_Steps.SeenLongEnough(tab, "UnionTabActivity"))
                    m_Steps.PressOn(tab, "the activities tab", now);
                return RoadOutcome::WALKING;
            }
            Kelto::Array<UnionActivityItemController*>* rows =
                LudraEngine::Object::FindObjectsOfType<UnionActivityItemController>();
            UnionActivityItemController* war = nullptr;
            bool feastShown = false;
            for (int32_t i = 0; rows != nullptr && i < rows->get_Length(); ++i)
            {
                UnionActivityItemController* row = (*rows)[i];
                if (!row->get_gameObject()->get_activeInHierarchy())
                    continue;
                if (row->type == UnionActivityType::UNION_WAR)
                    war = row;
                else
                    feastShown = !LabelText(row->openLabel).empty();
            }
            // Both rows must be ready although only the war row is pressed, since the milestone
            // speaks of the feast as well.
            if (war == nullptr || !feastShown || !m_Steps.SeenLongEnough(war->openBtn, "the war row's button"))
                return RoadOutcome::WALKING;
            Step("the activities: the feast offers \"Hold\", the war row opens the war");
            if (m_Steps.PressOn(war->openBtn, "the war row's button", now))
                m_State.step = GuildStep::WAR;
            return RoadOutcome::WALKING;
        }
        case GuildStep::WAR:
        {
            auto* war = ShownOne<UnionWarController>();
            auto* state = basal::domain::DomainUtil::GD<UnionWar>();
            // Needs the view and the war's data together; an ID of 0 is taken as no war received
            // yet.
            if (war == nullptr || state == nullptr || state->ID == 0)
                return RoadOutcome::WALKING;
            const std::string castles = ShownCastles(war);
            if (castles.empty() || !m_Steps.SeenLongEnough(war->ownBtn, "the own side's button"))
                return RoadOutcome::WALKING;
            Step("the war: " + LabelText(war->ownUnionName) + " " + LabelText(war->ownUnionProgressValue) +
                 " against " + LabelText(war->opponentUnionName) + " " + LabelText(war->opponentUnionProgressValue) +
                 "; their castles: " + castles);
            if (m_Steps.PressOn(war->ownBtn, "the own side's button", now))
                m_State.step = GuildStep::OWN_SIDE;
            return RoadOutcome::WALKING;
        }
        case GuildStep::OWN_SIDE:
        {
            auto* war = ShownOne<UnionWarController>();
            if (war == nullptr || war->CampType != UnionWarCampType::OWN_SIDE)
                return RoadOutcome::WALKING;
            // Reading item 0 relies on WAR having passed, which needed at least one filled castle
            // in this list. The view's CampType can already say own side while the castle still
            // holds the opponent's data, so the castle's own CampType is checked too before it is
            // pressed.
            auto* first = war->castleList->get_Item(0)->GetComponent<UnionWarCastleController>();
            if (first->CastleInfo == nullptr || first->CastleInfo->CampType != UnionWarCampType::OWN_SIDE ||
                !m_Steps.SeenLongEnough(first->bg, "the first castle"))
                return RoadOutcome::WALKING;
            Step("our castles: " + ShownCastles(war));
            if (m_Steps.PressOn(first->bg, "the first own castle", now))
                m_State.step = GuildStep::PANEL;
            return RoadOutcome::WALKING;
        }
        case GuildStep::PANEL:
        {
            auto* panel = ShownOne<UnionWarCastlePanelController>();
            if (panel == nullptr || panel->CastleInfo == nullptr || panel->CastleInfo->Formation == nullptr)
                return RoadOutcome::WALKING;
            for (UnionWarCastleLevelController* row : ShownRows<UnionWarCastleLevelController>(panel->levelList))
                if (row->LevelInfo != nullptr && row->LevelInfo->Destroyed)
                {
                    if (!m_Steps.SeenLongEnough(row->repairBtn, "the repair button"))
                        return RoadOutcome::WALKING;
                    // Index counts from 0, so 1 is added for the text: Index 0 is written as
                    // "castle 1".
                    Step("castle " + std::to_string(panel->CastleInfo->Index + 1) + ": " + ShownLevels(panel));
                    if (m_Steps.PressOn(row->repairBtn, "the destroyed level's repair button", now))
                        m_State.step = GuildStep::REPAIRED;
                    return RoadOutcome::WALKING;
                }
            return RoadOutcome::WALKING;
        }
        case GuildStep::REPAIRED:
        {
            auto* panel = ShownOne<UnionWarCastlePanelController>();
            if (panel == nullptr || panel->CastleInfo == nullptr)
                return RoadOutcome::WALKING;
            // The levels are read again on each frame until the repair shows in them. A row
            // without LevelInfo counts as not repaired, so a panel that is being refilled does not
            // pass for a finished one.
            for (UnionWarCastleLevelController* row : ShownRows<UnionWarCastleLevelController>(panel->levelList))
                if (row->LevelInfo == nullptr || row->LevelInfo->Destroyed)
                    return RoadOutcome::WALKING;
            Step("repaired castle " + std::to_string(panel->CastleInfo->Index + 1) + ": " + ShownLevels(panel));
            m_State.step = GuildStep::REWARD;
            return RoadOutcome::WALKING;
        }
        case GuildStep::REWARD:
        {
            auto* reward = ShownOne<mission::MissionGoodsRewardController>();
            LudraEngine::GameObject* confirm = reward != nullptr ? Showing(reward->confirmBtn) : nullptr;
            const std::string awards = reward != nullptr ? ShownRewardIcons(reward) : std::string();
            // Awards can be non-empty only when the pop-up was found, so reward is not null in the
            // lines below this check.
            if (awards.empty() || !m_Steps.SeenLongEnough(confirm, "the reward's confirm button"))
                return RoadOutcome::WALKING;
            Step("the repair's reward: " + LabelText(reward->title) + " " + awards + ", " + CaptionOf(confirm));
            if (m_Steps.PressOn(confirm, "the reward's confirm button", now))
                m_State.step = GuildStep::REWARD_CLOSED;
            return RoadOutcome::WALKING;
        }
        case GuildStep::REWARD_CLOSED:
            // The road is DONE only when the pop-up has really gone, not as soon as its button was
            // pressed.
            if (ShownOne<mission::MissionGoodsRewardController>() != nullptr)
                return RoadOutcome::WALKING;
            Step("the reward closed over the castle's panel");
            return RoadOutcome::DONE;
        }
    }
    catch (const Kelto::ScriptThrow&)
    {
        // A script exception from any step ends up here. The step is not retried: the road reports
        // FAILED, whatever step it had reached.
        m_Steps.Writer().Say("The guild's road could not be walked");
        return RoadOutcome::FAILED;
    }
    // Every case above returns by itself, so this is reached only if step held none of the listed
    // values.
    return RoadOutcome::WALKING;
}
}  // namespace

// The class is local to this source file, so other code gets the road through this function and
// owns what it returns.
std::unique_ptr<Road> MakeGuildRoad(RoadSteps& steps)
{
    return std::make_unique<GuildRoad>(steps);
}
}  // namespace roads
