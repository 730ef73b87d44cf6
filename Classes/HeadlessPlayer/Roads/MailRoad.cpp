/*
 * Walks one fixed route through the city's mail, energy counter, handbook and ranking, and prints
 * what each screen shows. MailRoad::Walk is a state machine: each frame looks up the shown screens
 * afresh, runs the case of the current step and returns WALKING until the last step gives DONE, or
 * FAILED if a script exception comes up. Typically one step presses something and a later one
 * waits for the screen that it opens or closes. The helper functions turn lists of game objects
 * into one line of text, and for the mails and the handbook cards an empty text also tells Walk
 * that the list has not filled yet. MakeMailRoad is the way in.
 */
#include <string>

#include "Classes/HeadlessPlayer/Roads/Road.h"
#include "Classes/HeadlessPlayer/Roads/RoadSteps.h"
#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIButtonReactions.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/common/hosts/PopBoxContainer.h"
#include "vask/zuv/handbook/Handbook.h"
#include "vask/zuv/handbook/ui/HandbookScreens.h"
#include "vask/zuv/mail/ui/MailScreens.h"
#include "vask/zuv/main/boxes/CoinBox.h"
#include "vask/zuv/main/boxes/ConfirmBoxes.h"
#include "vask/zuv/main/commonicon/CommonIconController.h"
#include "vask/zuv/main/tips/HandBookBox.h"
#include "vask/zuv/main/tips/ToolTips.h"
#include "vask/zuv/manor/header/RoleInfoUIController.h"
#include "vask/zuv/manor/ui/ManorUI.h"
#include "vask/zuv/mission/MissionGoodsReward.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/player/screens/PlayerScreens.h"
#include "vask/zuv/ranking/ui/RankingModule.h"
#include "vask/zuv/ranking/ui/RankScreen.h"

namespace roads
{
namespace
{
// The city's energy counter, its add button, and what the buy box's cancel
// button sends.
constexpr const char* kEnergyCounterName = "Energy";
constexpr const char* kEnergyAddName = "EnergyAdd";
constexpr const char* kBuyBoxCancelHandler = "CancelBtnClickHandler";

// --- The mail, handbook and ranking road ("road=mail"): the mail building,
// --- the unread mail read and claimed, the reward pop-up confirmed, the
// --- view closed; the energy counter's information box opened and closed,
// --- its add button's buy box opened and cancelled; the header's player
// --- screen, its handbook on the fighter
// --- tab with the first fighter card's box opened and closed, then the
// --- equipment tab, closed; then the city's RANK icon, the ranking's rows
// --- and the own lines, closed.

enum class MailStep
{
    // The steps are walked in this order, one after the other, with no way back. A step named
    // CLOSED waits for a screen or box to go before the next press, as a press made too early
    // would meet the old screen.
    CITY,
    LIST,
    READ,
    CLAIM,
    CONFIRM,
    CLOSE,
    CLOSED,
    ENERGY,
    ENERGY_BOX,
    ENERGY_BOX_CLOSED,
    ENERGY_ADD,
    ENERGY_BUY,
    ENERGY_BUY_CLOSED,
    HEADER,
    PLAYER,
    HANDBOOK,
    FIGHTER_BOX,
    FIGHTER_BOX_CLOSED,
    EQUIPMENT,
    HANDBOOK_CLOSED,
    PLAYER_CLOSED,
    RANK_ENTRY,
    RANKS,
    RANK_CLOSED,
};
// What has to last from one frame to the next. No game object is kept here, since a screen may be
// gone by the next frame.
struct MailRoadState
{
    MailStep step = MailStep::CITY;
    std::string title;  // the mail read
    // Kept because the line about it is printed only after the box has closed, when its label can
    // no longer be read.
    std::string offer;  // the energy's buy box as it showed
};
constexpr const char* kMailBuildingName = "Mail";

// The listed mails: each row's title and whether it is unread, in order;
// empty while the list has still to fill.
std::string ListedMails(vask::zuv::mail::MailPanelController* list)
{
    std::string listed;
    for (int32_t i = 0; list->itemList != nullptr && i < list->itemList->get_Count(); ++i)
    {
        LudraEngine::GameObject* item = list->itemList->get_Item(i);
        auto* row = item->GetComponent<vask::zuv::mail::MailMessageController>();
        // Passes over rows that are hidden or have no mail set yet; if that leaves none, the
        // result is empty and the LIST step goes on waiting.
        if (row == nullptr || !item->get_activeSelf() || row->get_Mail() == nullptr)
            continue;
        // Two rows give for example "Gift (unread), News (read)"; the state is taken from whether
        // the unread background shows, not from the mail's data.
        listed +=
            (listed.empty() ? "" : ", ") + LabelText(row->title) + (Showing(row->unreadBg) ? " (unread)" : " (read)");
    }
    return listed;
}

// The shown handbook cards' names, grey ones marked; empty while none shows.
std::string HandbookCards(vask::zuv::handbook::HandbookListPanelController::ObjectList* list)
{
    // Stays empty for a null list as well as for one with only hidden cards, which lets callers
    // test both cases at once.
    std::string names;
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
    {
        LudraEngine::GameObject* card = list->get_Item(i);
        if (!card->get_activeSelf())
            continue;
        LudraEngine::GameObject* name = nullptr;
        bool grey = false;
        // The same function serves both tabs: the component found on the card decides which label
        // and which rule for grey apply.
        if (auto* fighter = card->GetComponent<vask::zuv::handbook::HandbookFighterController>())
        {
            name = fighter->nameLabel;
            // A fighter's card is marked grey when the player does not have that fighter.
            grey = !fighter->HasFighter();
        }
        else if (auto* equip = card->GetComponent<vask::zuv::handbook::HandbookEquipController>())
        {
            name = equip->nameLabel;
            auto* collected = vask::zuv::handbook::HandbookSOHandler::GetHandBookOwner();
            // Equipment is marked grey only if its level check passes and the item was never
            // collected; a card that fails the level check is listed without the mark.
            grey = equip->CheckLevel() && !collected->CheckHadGeted(equip->goodsModel->get_ItemID());
        }
        names += (names.empty() ? "" : ", ") + WithoutMarkup(LabelText(name)) + (grey ? " (grey)" : "");
    }
    return names;
}

// A ranking row's cells as they show, " | " between them.
std::string RankRow(LudraEngine::GameObject* row)
{
    auto* item = row->GetComponent<vask::zuv::ranking::RankItemController>();
    std::string cells;
    // A row without the item component, or without a field list, gives an empty text and not an
    // error.
    for (int32_t i = 0; item != nullptr && item->fieldList != nullptr && i < item->fieldList->get_Count(); ++i)
    {
        LudraEngine::GameObject* cell = item->fieldList->get_Item(i);
        auto* field = cell->GetComponent<vask::zuv::ranking::RankFieldController>();
        if (field == nullptr || !cell->get_activeSelf())
            continue;
        // A cell shows as its label if that is visible, else as "#" and the sprite's name, else as
        // nothing. A rank, a picture and a level could read "1 | #medal | 50".
        const std::string shown =
            Showing(field->labelField) ? LabelText(field->labelField)
            : Showing(field->spriteField)
                ? "#" + field->spriteField->GetComponent<vask::widgets::UISprite>()->get_spriteName()->ToUTF8()
                : std::string();
        // An empty cell in the middle keeps its separator, so the columns after it stay in place;
        // an empty first cell adds none, because the text is still empty when the next one comes.
        cells += (cells.empty() ? "" : " | ") + shown;
    }
    return cells;
}

class MailRoad final : public Road
{
public:
    // Only a reference is kept, so the steps object has to outlive the road.
    explicit MailRoad(RoadSteps& steps) : m_Steps(steps) {}
    RoadOutcome Walk(const RoadFrame& frame) override;

private:
    void Step(const std::string& milestone) { m_Steps.Writer().Step("Mail", milestone); }

    RoadSteps& m_Steps;
    MailRoadState m_State;
};

RoadOutcome MailRoad::Walk(const RoadFrame& frame)
{
    const double now = frame.now;
    using namespace vask::zuv;
    try
    {
        // The three mail screens are looked up before the switch because several steps share them.
        // The pointers are good for this frame only and are null while their screen is not shown.
        auto* view = ShownOne<mail::MailController>();
        auto* list = ShownOne<mail::MailPanelController>();
        auto* read = ShownOne<mail::MailReadController>();
        switch (m_State.step)
        {
        case MailStep::CITY:
        {
            LudraEngine::GameObject* building = LudraEngine::GameObject::Find(Kelto::Str(kMailBuildingName));
            // The city is dragged only after the building has been seen for long enough. While the
            // drag call returns true the press is put off to a later frame.
            if (!m_Steps.SeenLongEnough(building, kMailBuildingName) || m_Steps.DragTheCityTowards(building, now))
                return RoadOutcome::WALKING;
            if (m_Steps.PressOn(building, "the mail building", now))
                m_State.step = MailStep::LIST;
            return RoadOutcome::WALKING;
        }
        case MailStep::LIST:
        {
            // While IsChange is set the list is not read, so that no half-changed rows are printed
            // or tapped.
            if (list == nullptr || list->IsChange)
                return RoadOutcome::WALKING;
            const std::string listed = ListedMails(list);
            // Item 0 is fetched only when the text is not empty, which proves that the list exists
            // and holds at least one row.
            LudraEngine::GameObject* first = listed.empty() ? nullptr : list->itemList->get_Item(0);
            if (first == nullptr || !m_Steps.SeenLongEnough(first, "the first mail"))
                return RoadOutcome::WALKING;
            m_Steps.Writer().Say("Mail: the list: %s", listed.c_str());
            // Remembered before the press so that the next step can tell whether the reading panel
            // shows this mail.
            m_State.title = LabelText(first->GetComponent<mail::MailMessageController>()->title);
            if (m_Steps.PressOn(first, "the unread mail", now))
                m_State.step = MailStep::READ;
            return RoadOutcome::WALKING;
        }
        // Waits until the panel's title is the one remembered from the list; otherwise a panel
        // still filled with another mail could be claimed. The claim button must show too.
        case MailStep::READ:
            if (read == nullptr || read->get_Mail() == nullptr || LabelText(read->title) != m_State.title ||
                !Showing(read->getRewardBtn) || !m_Steps.SeenLongEnough(read->getRewardBtn, "the claim button"))
                return RoadOutcome::WALKING;
            {
                std::string text = WithoutMarkup(LabelText(read->content));
                // Drops leading spaces. For a text that is empty or all spaces the search finds
                // nothing and the erase takes the whole string.
                text.erase(0, text.find_first_not_of(' '));
                m_Steps.Writer().Say("Mail: reading \"%s\": %s %s", LabelText(read->title).c_str(), text.c_str(),
                                     LabelText(read->name).c_str());
            }
            if (m_Steps.PressOn(read->getRewardBtn, "the mail's claim button", now))
                m_State.step = MailStep::CLAIM;
            return RoadOutcome::WALKING;
        case MailStep::CLAIM:
        {
            auto* reward = ShownOne<mission::MissionGoodsRewardController>();
            // Null without a shown pop-up, so reward is used further down only when a confirm
            // button was really seen.
            LudraEngine::GameObject* confirm = reward != nullptr ? Showing(reward->confirmBtn) : nullptr;
            if (!m_Steps.SeenLongEnough(confirm, "reward confirm"))
                return RoadOutcome::WALKING;
            int icons = 0;
            // Counts only icons that are visible: a list of 5 items with 3 active ones reports 3
            // awards.
            for (int32_t i = 0; reward->goodsItemList != nullptr && i < reward->goodsItemList->get_Count(); ++i)
                icons += reward->goodsItemList->get_Item(i)->get_activeInHierarchy() ? 1 : 0;
            // The reading panel was looked up at the start of this frame, so the line tells
            // whether it is still open behind the pop-up.
            m_Steps.Writer().Say("Mail: claimed \"%s\", the pop-up shows %d awards; the reading panel %s",
                                 m_State.title.c_str(), icons, read != nullptr ? "still open" : "closed");
            if (m_Steps.PressOn(confirm, "the reward's confirm button", now))
                m_State.step = MailStep::CONFIRM;
            return RoadOutcome::WALKING;
        }
        case MailStep::CONFIRM:
            // Both conditions matter: the pop-up has to be gone and the list settled, or the
            // printed rows could still be those from before the claim.
            if (ShownOne<mission::MissionGoodsRewardController>() != nullptr || list == nullptr || list->IsChange)
                return RoadOutcome::WALKING;
            m_Steps.Writer().Say("Mail: the list after the claim: %s", ListedMails(list).c_str());
            m_State.step = MailStep::CLOSE;
            return RoadOutcome::WALKING;
        // The press is repeated each frame until it goes through; only then does the walk start to
        // wait for the view to go.
        case MailStep::CLOSE:
            if (m_Steps.PressNamed("MailCloseBtn", "the mail view's close button", now))
                m_State.step = MailStep::CLOSED;
            return RoadOutcome::WALKING;
        case MailStep::CLOSED:
            // The energy counter belongs to the city's own screen, so it is not pressed before the
            // mail view has gone.
            if (view != nullptr)
                return RoadOutcome::WALKING;
            m_Steps.Writer().Say("Mail: back in the city");
            m_State.step = MailStep::ENERGY;
            return RoadOutcome::WALKING;
        case MailStep::ENERGY:
            if (m_Steps.PressNamed(kEnergyCounterName, "the energy counter", now))
                m_State.step = MailStep::ENERGY_BOX;
            return RoadOutcome::WALKING;
        case MailStep::ENERGY_BOX:
        {
            // The counter's information box beside it, its lines after the
            // server time's (which follows the clock).
            auto* tips = ShownOne<main::EnergyTipsBoxController>();
            // Without a shown box the text is empty and the step returns before the tips pointer
            // is used.
            std::string text = tips != nullptr ? LabelText(tips->tipsLabel) : std::string();
            if (text.empty() || !m_Steps.SeenLongEnough(tips->tipsLabel, "the energy's information"))
                return RoadOutcome::WALKING;
            // Cuts off the first line and the line breaks after it: "Time 10:00\n\nNext 5" becomes
            // "Next 5". A text of one line has no break and stays whole.
            text.erase(0, text.find('\n') == std::string::npos ? 0 : text.find_first_not_of('\n', text.find('\n')));
            // Turns each run of line breaks into one "; ", so "a\n\nb" becomes "a; b". The search
            // goes on from the replaced place, which holds no break any more, so the loop ends.
            for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
                text.replace(at, text.find_first_not_of('\n', at) - at, "; ");
            m_Steps.Writer().Say("Header: the energy's box: %s", WithoutMarkup(text).c_str());
            UIScreen* screen = UIScreen::MainScreen();
            if (screen == nullptr)
                return RoadOutcome::WALKING;
            // The point lies a tenth of the width from the left at half height: (100, 250) on a
            // screen of 1000 by 500. It is worked out from the bounds so that it fits other screen
            // sizes.
            m_Steps.PressAt({screen->bounds.width * 0.1f, screen->bounds.height * 0.5f}, "beside the energy's box",
                            now);
            // Set without looking at a result of the press; the next step waits until the box no
            // longer shows.
            m_State.step = MailStep::ENERGY_BOX_CLOSED;
            return RoadOutcome::WALKING;
        }
        case MailStep::ENERGY_BOX_CLOSED:
            // The add button is pressed only after the information box has gone.
            if (ShownOne<main::EnergyTipsBoxController>() != nullptr)
                return RoadOutcome::WALKING;
            m_State.step = MailStep::ENERGY_ADD;
            return RoadOutcome::WALKING;
        case MailStep::ENERGY_ADD:
            if (m_Steps.PressNamed(kEnergyAddName, "the energy counter's add button", now))
                m_State.step = MailStep::ENERGY_BUY;
            return RoadOutcome::WALKING;
        case MailStep::ENERGY_BUY:
        {
            // The buy box once the price has come: the offer, then cancelled.
            auto* offer = ShownOne<main::BuyResBoxController>();
            LudraEngine::GameObject* cancel = nullptr;
            auto* buttons = offer != nullptr
                                ? offer->get_transform()->GetComponentsInChildren<vask::widgets::UIButtonMessage>(false)
                                : nullptr;
            // The cancel button is found by the handler name that its message component sends, not
            // by its object's name. If several buttons send it, the last one is taken.
            for (int32_t i = 0; buttons != nullptr && i < buttons->m_Length; ++i)
                if ((*buttons)[i]->functionName != nullptr &&
                    (*buttons)[i]->functionName->ToUTF8() == kBuyBoxCancelHandler)
                    cancel = (*buttons)[i]->get_gameObject();
            // A cancel button can only come from a shown buy box, so offer is not null from here
            // on.
            if (cancel == nullptr || !m_Steps.SeenLongEnough(cancel, "the buy box's cancel button"))
                return RoadOutcome::WALKING;
            std::string offered = WithoutMarkup(LabelText(offer->infoLabel));
            // Line breaks become spaces, so the offer fits on one printed line.
            std::replace(offered.begin(), offered.end(), '\n', ' ');
            m_State.offer = offered;
            if (m_Steps.PressOn(cancel, "the buy box's cancel button", now))
                m_State.step = MailStep::ENERGY_BUY_CLOSED;
            return RoadOutcome::WALKING;
        }
        case MailStep::ENERGY_BUY_CLOSED:
            // The offer is reported only when the box has gone, so the word "cancelled" in the
            // line stands for something seen.
            if (ShownOne<main::BuyResBoxController>() != nullptr)
                return RoadOutcome::WALKING;
            m_Steps.Writer().Say("Header: the energy's box closed; the add button's buy box: %s; cancelled",
                                 m_State.offer.c_str());
            m_State.step = MailStep::HEADER;
            return RoadOutcome::WALKING;
        case MailStep::HEADER:
        {
            LudraEngine::GameObject* header = LudraEngine::GameObject::Find(Kelto::Str(kHeaderButtonName));
            // The order of the two calls matters: the press is not tried until the header has
            // shown for long enough.
            if (m_Steps.SeenLongEnough(header, kHeaderButtonName) && m_Steps.PressOn(header, "the header", now))
                m_State.step = MailStep::PLAYER;
            return RoadOutcome::WALKING;
        }
        case MailStep::PLAYER:
        {
            auto* info = ShownOne<player::PlayerInfoContainerController>();
            // Null while the player screen or its button does not show, so the step simply stays
            // where it is.
            LudraEngine::GameObject* button = info != nullptr ? Showing(info->handbookBtn) : nullptr;
            if (m_Steps.SeenLongEnough(button, "the handbook button") &&
                m_Steps.PressOn(button, "the player screen's handbook button", now))
                m_State.step = MailStep::HANDBOOK;
            return RoadOutcome::WALKING;
        }
        case MailStep::HANDBOOK:
        {
            auto* book = ShownOne<handbook::HandbookPanelController>();
            auto* cards =
                book != nullptr ? book->listPanel->GetComponent<handbook::HandbookListPanelController>() : nullptr;
            // The card text is asked for first: if it is not empty there is at least one card, and
            // only then is item 0 fetched.
            if (cards == nullptr || HandbookCards(cards->fighterItemList).empty() ||
                !m_Steps.SeenLongEnough(cards->fighterItemList->get_Item(0), "the first fighter card"))
                return RoadOutcome::WALKING;
            LudraEngine::GameObject* card = cards->fighterItemList->get_Item(0);
            m_Steps.Writer().Say("Handbook: fighters %s: %s", LabelText(cards->valueLabel).c_str(),
                                 HandbookCards(cards->fighterItemList).c_str());
            if (m_Steps.PressOn(card, "the handbook's first fighter card", now))
                m_State.step = MailStep::FIGHTER_BOX;
            return RoadOutcome::WALKING;
        }
        case MailStep::FIGHTER_BOX:
        {
            // The card's box as the pop-up container shows it: the
            // fighter's text, its skill lines and its way lines.
            auto* box = ShownOne<main::FighterHandBookBoxController>();
            auto* boxes = ShownOne<main::PopBoxContainer>();
            LudraEngine::GameObject* dimmed = boxes != nullptr ? Showing(boxes->bg) : nullptr;
            // The box and the dimmed background behind it must both show; the time is measured on
            // the background, which the pop-up container owns.
            if (box == nullptr || !m_Steps.SeenLongEnough(dimmed, "the boxes' background"))
                return RoadOutcome::WALKING;
            // Joins the visible lines of a list and gives "none" if there are none, so the printed
            // line has no blank part. The text function is a parameter because skill lines and way
            // lines keep their labels in different components.
            auto shownLines = [](main::FighterHandBookBoxController::Objects* lines, auto text) {
                std::string shown;
                for (int32_t i = 0; lines != nullptr && i < lines->get_Count(); ++i)
                    if (lines->get_Item(i)->get_activeSelf())
                        shown += (shown.empty() ? "" : ", ") + text(lines->get_Item(i));
                return shown.empty() ? std::string("none") : shown;
            };
            const std::string skills = shownLines(box->skillInfoItemList, [](LudraEngine::GameObject* line) {
                return WithoutMarkup(LabelText(line->GetComponent<main::SkillInfoItemController>()->nameLabel));
            });
            // Used for two lists, the ways and the ways to gain the fighter, whose lines carry the
            // same component.
            auto way = [](LudraEngine::GameObject* line) {
                return WithoutMarkup(LabelText(line->GetComponent<main::PathItemController>()->nameLabel));
            };
            m_Steps.Writer().Say("Handbook: the fighter's box: %s; skills: %s; ways: %s, %s",
                                 LabelText(box->introduceLabel).c_str(), skills.c_str(),
                                 shownLines(box->pathItemList, way).c_str(),
                                 shownLines(box->gainWayItemList, way).c_str());
            // If the press does not go through the step is kept, and the box is looked up again in
            // the next frame.
            if (!m_Steps.PressBesideTheBox("beside the fighter's box", now))
                return RoadOutcome::WALKING;
            m_State.step = MailStep::FIGHTER_BOX_CLOSED;
            return RoadOutcome::WALKING;
        }
        case MailStep::FIGHTER_BOX_CLOSED:
        {
            auto* book = ShownOne<handbook::HandbookPanelController>();
            // The tab lies on the handbook under the box, so the box has to be gone first; the
            // book is also tested for null before its tab button is used.
            if (ShownOne<main::FighterHandBookBoxController>() != nullptr || book == nullptr ||
                !m_Steps.SeenLongEnough(book->equipBtn, "the equipment tab"))
                return RoadOutcome::WALKING;
            m_Steps.Writer().Say("Handbook: the fighter's box closed");
            if (m_Steps.PressOn(book->equipBtn, "the handbook's equipment tab", now))
                m_State.step = MailStep::EQUIPMENT;
            return RoadOutcome::WALKING;
        }
        case MailStep::EQUIPMENT:
        {
            auto* book = ShownOne<handbook::HandbookPanelController>();
            auto* cards =
                book != nullptr ? book->listPanel->GetComponent<handbook::HandbookListPanelController>() : nullptr;
            // The same list panel holds both tabs' cards. Waiting for visible equipment cards
            // makes sure that the tab has really changed before its count is printed.
            if (cards == nullptr || HandbookCards(cards->equipItemList).empty() ||
                !m_Steps.SeenLongEnough(book->closeBtn, "the handbook's close button"))
                return RoadOutcome::WALKING;
            m_Steps.Writer().Say("Handbook: equipment %s: %s", LabelText(cards->valueLabel).c_str(),
                                 HandbookCards(cards->equipItemList).c_str());
            if (m_Steps.PressOn(book->closeBtn, "the handbook's close button", now))
                m_State.step = MailStep::HANDBOOK_CLOSED;
            return RoadOutcome::WALKING;
        }
        case MailStep::HANDBOOK_CLOSED:
        {
            LudraEngine::GameObject* close = LudraEngine::GameObject::Find(Kelto::Str(kPlayerCloseButtonName));
            // Two things are awaited: the handbook gone, and the player screen's own close button
            // shown for long enough.
            if (ShownOne<handbook::HandbookPanelController>() != nullptr ||
                !m_Steps.SeenLongEnough(close, kPlayerCloseButtonName))
                return RoadOutcome::WALKING;
            m_Steps.Writer().Say("Handbook: back on the player screen");
            if (m_Steps.PressOn(close, "the player screen's close button", now))
                m_State.step = MailStep::PLAYER_CLOSED;
            return RoadOutcome::WALKING;
        }
        case MailStep::PLAYER_CLOSED:
            // The ranking's icon is in the city, so the player screen has to leave first.
            if (ShownOne<player::PlayerPanelController>() != nullptr)
                return RoadOutcome::WALKING;
            m_State.step = MailStep::RANK_ENTRY;
            return RoadOutcome::WALKING;
        case MailStep::RANK_ENTRY:
        {
            auto* icons = ShownOne<manor::ActivityUIController>();
            LudraEngine::GameObject* entry = nullptr;
            // The lookup fills entry only if the map has a RANK icon. An icon that is in the map
            // but hidden is not pressed either, and the walk waits for it.
            if (icons == nullptr || !icons->btnMap->TryGetValue(manor::ManorMenuType::RANK, entry) ||
                Showing(entry) == nullptr || !m_Steps.SeenLongEnough(entry, "the RANK icon"))
                return RoadOutcome::WALKING;
            if (m_Steps.PressOn(entry, "the city's RANK icon", now))
                m_State.step = MailStep::RANKS;
            return RoadOutcome::WALKING;
        }
        case MailStep::RANKS:
        {
            auto* screen = ShownOne<ranking::RankController>();
            auto* info = screen != nullptr && screen->rankInfo != nullptr
                             ? screen->rankInfo->GetComponent<ranking::RankInfoController>()
                             : nullptr;
            // The tests run from the outside in, so that no null is followed: the screen, its
            // lock, its info and the list. The player level ranking must also have been requested,
            // as the rows are not read before that.
            if (screen == nullptr || screen->locked || info == nullptr || info->itemList == nullptr ||
                !info->HadRequestRankType(ranking::ZuvRankType::PLAYER_LEVEL_RANK))
                return RoadOutcome::WALKING;
            LudraEngine::GameObject* close = Showing(screen->closeBtn);
            if (!m_Steps.SeenLongEnough(close, "the ranking's close button"))
                return RoadOutcome::WALKING;
            // The number is the place in the list, with hidden rows counted too: if only items 0
            // and 2 show, rows 1 and 3 are printed.
            for (int32_t i = 0; i < info->itemList->get_Count(); ++i)
                if (info->itemList->get_Item(i)->get_activeSelf())
                    m_Steps.Writer().Say("Rank: row %d: %s", i + 1, RankRow(info->itemList->get_Item(i)).c_str());
            m_Steps.Writer().Say("Rank: %s; %s", LabelText(screen->infoLabel).c_str(),
                                 LabelText(screen->rankLabel).c_str());
            if (m_Steps.PressOn(close, "the ranking's close button", now))
                m_State.step = MailStep::RANK_CLOSED;
            return RoadOutcome::WALKING;
        }
        case MailStep::RANK_CLOSED:
            if (ShownOne<ranking::RankController>() != nullptr)
                return RoadOutcome::WALKING;
            m_Steps.Writer().Say("Rank: back in the city");
            // The only place that returns DONE, reached once the ranking screen has closed.
            return RoadOutcome::DONE;
        }
    }
    catch (const Kelto::ScriptThrow&)
    {
        m_Steps.Writer().Say("The mail road could not be walked");
        // An exception from the game's scripts ends the road as failed; the step reached is left
        // as it was.
        return RoadOutcome::FAILED;
    }
    // Each case returns by itself, so this is reached only for a step value that the switch does
    // not name.
    return RoadOutcome::WALKING;
}
}  // namespace

// The class is private to this source file, so callers get it as a Road that they own. The steps
// passed in must live longer than the road.
std::unique_ptr<Road> MakeMailRoad(RoadSteps& steps)
{
    return std::make_unique<MailRoad>(steps);
}
}  // namespace roads
