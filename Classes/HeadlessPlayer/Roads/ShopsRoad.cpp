/*
 * Walks the sign-in, the shop, the treasure boxes and a totem battle as one chain of steps,
 * tapping what the screens show and logging what they read. Each call of Walk handles a single
 * step: it looks up the controllers that show, returns WALKING until they are ready, then taps or
 * writes a milestone and names the next step. ShopsRoadState carries what a later step needs after
 * the screen it came from has closed or redrawn. The helper functions turn a screen's rows into
 * one line of text, and an empty line tells Walk to wait. The walk ends with DONE once the battle
 * and its result are gone, or with FAILED on a script exception.
 */
#include <string>

#include "Classes/HeadlessPlayer/Roads/Road.h"
#include "Classes/HeadlessPlayer/Roads/RoadSteps.h"
#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "LudraEngine/GameObject.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/activity/Sign.h"
#include "vask/zuv/activity/ui/ActivitySceneClasses.h"
#include "vask/zuv/activity/ui/ActivityScreens.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/battlestage/BattleSceneControllers.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/TotemSecretResultScreen.h"
#include "vask/zuv/formation/FormationLineup.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/FormationSceneClasses.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/shop/ui/ShopSceneClasses.h"
#include "vask/zuv/shop/ui/ShopScreens.h"
#include "vask/zuv/totemsecret/TotemSecret.h"
#include "vask/zuv/totemsecret/ui/TotemSecretSceneClasses.h"
#include "vask/zuv/totemsecret/ui/TotemSecretScreens.h"
#include "vask/zuv/totemsecret/ZuvTotemsecretLiterals.h"
#include "vask/zuv/treasurebox/TreasureBox.h"
#include "vask/zuv/treasurebox/ui/TreasureBoxSceneClasses.h"
#include "vask/zuv/treasurebox/ui/TreasureBoxScreens.h"

namespace roads
{
namespace
{
// The shops' road from the main city: the activity hub, opened by itself on
// its announcements at entry, its sign-in tab, the claimable day's claim
// button and the claim box's, until the calendar shows the day claimed, and
// its close button; then the shop building, dragged on the screen and tapped; the shop screen built by its reply (an
// auto-sell panel offered over it closed); the first offer with purchases left and the buy dialog's buy button, until
// the reply has changed the diamonds; the back button. Then the treasure-box building: the gold box's picture while it
// has a free draw, the award screen's reveal until its buttons show, its
// sure button and the box screen's back button. Then the totem building to
// the totem battle, its result screen's share risen and its button, until
// the battle has closed.
enum class ShopsStep
{
    // The enumerators stand in the order of the walk. Walk moves on by naming the next step and
    // never by counting up, so a step put in between needs the step before it to name it.
    HUB,
    HUB_SIGN_TAB,
    HUB_SIGN_CELL,
    HUB_CLAIM,
    HUB_SIGNED,
    HUB_CLOSE,
    HUB_CLOSED,
    CITY,
    SCREEN,
    OFFER,
    BUY,
    BOUGHT,
    BACK,
    CLOSED,
    // Reached with the shop closed, and left only by a tap on the box building, which waits for
    // two red dots to change.
    BOX_CITY,
    BOXES,
    REVEAL,
    REVEALED,
    BOX_BACK,
    BOXES_CLOSED,
    TOTEM_CITY,
    TOTEMS,
    TOTEM_CHALLENGE,
    TOTEM_FORMATION,
    TOTEM_BATTLE,
    TOTEM_RESULT,
    TOTEM_LEFT,
};
// Lives as long as the road and is never reset, so one road object makes one walk.
struct ShopsRoadState
{
    // The walk begins at the hub and not in the city, so it waits there until the hub shows
    // announcements.
    ShopsStep step = ShopsStep::HUB;
    int32_t signRow = 0;   // the sign-in row claimed
    std::string claimBox;  // the claim box's name line
    // A negative value means that the rise has not been seen yet; the first frame that shows it is
    // kept here and not overwritten.
    long risingFrom = -1;  // the frame the totem result's share began to rise
    int64_t offer = 0;     // the offer bought
    std::string name;      // its goods' name
    // The balance before the buy tap. The purchase counts as done only when the balance has fallen
    // below it.
    int32_t diamondsBefore = 0;
};
// These names serve twice, to find the building's object and to ask for its red dot, so each must
// match both.
constexpr const char* kShopBuildingName = "Shop";
constexpr const char* kBoxBuildingName = "TreasureBox";
constexpr const char* kTotemBuildingName = "TotemSecret";
// Frames past the start of the totem result's rise (0.3 s) before it is read.
constexpr long kTotemRiseFrames = 60;

// Asks the resource owner afresh at each call, so that two calls in different frames can be
// compared to see a purchase arrive.
int32_t Diamonds()
{
    return Kelto::NotNull(vask::zuv::basal::domain::DomainUtil::get_ResourceOwner())
        ->GetResourceNum(vask::zuv::basal::domain::ResourcesType::DIAMOND);
}

// The shown offers: each one's name, count and price, or "sold out"; empty
// while one of them has still to draw.
std::string ShownOffers(vask::zuv::shop::ShopPanelController* screen)
{
    // Built up in the order of the item list, with a comma before each offer but the first.
    std::string listed;
    for (int32_t i = 0; screen->itemList != nullptr && i < screen->itemList->get_Count(); ++i)
    {
        LudraEngine::GameObject* item = screen->itemList->get_Item(i);
        auto* offer = item->GetComponent<vask::zuv::shop::ShopGoodsItemController>();
        // List entries that are switched off or carry no goods are passed over and do not hold up
        // the list.
        if (offer == nullptr || !item->get_activeSelf() || offer->get_ShopGoods() == nullptr)
            continue;
        // One offer still to be drawn voids the whole line, even when others were already added.
        // Otherwise a milestone could mix new goods with labels of the old ones.
        if (offer->isChanged)
            return std::string();
        // The count is the one the offer's icon draws.
        auto* icon = offer->iconItem != nullptr
                         ? offer->iconItem->GetComponent<vask::zuv::package::PackageIconController>()
                         : nullptr;
        // Two offers read like "Potion x5 for 100, Ring x1 sold out". The price is left out once
        // no purchases are left. Without an icon the count stays blank, since LabelText gives
        // empty text for a null label.
        listed += (listed.empty() ? "" : ", ") + LabelText(offer->nameLabel) + " x" +
                  LabelText(icon != nullptr ? icon->numLabel : nullptr) +
                  (offer->get_ShopGoods()->Number <= 0 ? " sold out" : " for " + LabelText(offer->costLabel));
    }
    // A list without a usable offer gives the same empty text as one still drawing, so callers
    // wait in both cases.
    return listed;
}

// The shown totems: each one's name and whether the level opens it (else
// its level text), the selected one marked; empty while one has still to
// draw.
std::string ShownTotems(vask::zuv::totemsecret::TotemSecretPanelController* screen)
{
    using vask::zuv::totemsecret::TotemSecretItemController;
    // The result reads like "Bear open (selected), Wolf Level 20": the word "open" where the level
    // suffices, else the text of the item's own label.
    std::string listed;
    for (int32_t i = 0; screen->itemList != nullptr && i < screen->itemList->get_Count(); ++i)
    {
        LudraEngine::GameObject* item = screen->itemList->get_Item(i);
        auto* totem = item->GetComponent<TotemSecretItemController>();
        if (totem == nullptr || !item->get_activeSelf() || totem->get_TotemSecretInfo() == nullptr)
            continue;
        // As with the offers, a single totem waiting to be drawn makes the whole line empty, so
        // the caller tries again on a later call.
        if (totem->isChanged)
            return std::string();
        vask::zuv::totemsecret::TotemSecretInfo* info = totem->get_TotemSecretInfo();
        // The name and the level check come from the totem's data, while the level text and the
        // selection mark come from what the item shows.
        listed += (listed.empty() ? "" : ", ") + info->GetTotemName()->ToUTF8() +
                  (info->IsMatchLevel() ? std::string(" open") : " " + LabelText(totem->openLabel)) +
                  (totem->select->get_activeSelf() ? " (selected)" : "");
    }
    return listed;
}

// The shown announcements' titles; empty while the board has drawn none.
std::string ShownAnnouncements(vask::zuv::activity::AnnouncementController* board)
{
    std::string listed;
    // A null list skips the loop and gives empty text, which the hub step takes as a board that is
    // not filled yet.
    for (int32_t i = 0; board->itemList != nullptr && i < board->itemList->get_Count(); ++i)
    {
        LudraEngine::GameObject* row = board->itemList->get_Item(i);
        auto* item = row->GetComponent<vask::zuv::activity::AnnouncementItemController>();
        if (item != nullptr && row->get_activeSelf())
            listed += (listed.empty() ? "" : ", ") + LabelText(item->title);
    }
    return listed;
}

// The calendar's first claimable day, or null.
vask::zuv::activity::SignItemController* ClaimableDay(vask::zuv::activity::SignController* calendar)
{
    // A null calendar or list ends the loop at once, so the result of ShownOne can be passed in
    // without a check.
    for (int32_t i = 0; calendar != nullptr && calendar->itemList != nullptr && i < calendar->itemList->get_Count();
         ++i)
    {
        LudraEngine::GameObject* cell = calendar->itemList->get_Item(i);
        auto* day = cell->GetComponent<vask::zuv::activity::SignItemController>();
        // The order of the tests matters: the row is asked whether it can be claimed only after
        // the component and the row are known to exist. Days already claimed or not yet due fail
        // the last test.
        if (day != nullptr && cell->get_activeSelf() && day->get_Row() != nullptr && day->get_Row()->get_CanGetAward())
            return day;
    }
    return nullptr;
}

// Holds the finger and the log by reference through RoadSteps, which must outlive the road. All
// progress sits in m_State.
class ShopsRoad final : public Road
{
public:
    explicit ShopsRoad(RoadSteps& steps) : m_Steps(steps) {}
    RoadOutcome Walk(const RoadFrame& frame) override;

private:
    // Puts "Shops: " before the milestone. The tests read these lines, so a change to a
    // milestone's wording changes what they see.
    void Step(const std::string& milestone) { m_Steps.Writer().Step("Shops", milestone); }

    RoadSteps& m_Steps;
    ShopsRoadState m_State;
};

// Every case returns, so a step named in one call is first looked at in the next. A tap that is
// not made leaves the step as it is, and the same step tries again on the next call.
RoadOutcome ShopsRoad::Walk(const RoadFrame& frame)
{
    const double now = frame.now;
    using namespace vask::zuv;
    using shop::ShopPanelController;
    // The try block spans all the steps, so a script exception raised while a screen is read ends
    // this road with FAILED and does not reach the caller.
    try
    {
        // Looked up anew at each call, because the shop screen comes and goes during the walk. It
        // is null while no shop shows, which CLOSED uses as its sign.
        auto* screen = ShownOne<ShopPanelController>();
        switch (m_State.step)
        {
        case ShopsStep::HUB:
        {
            // Entering the city with a new announcement opens the hub on it.
            auto* board = ShownOne<activity::AnnouncementController>();
            // The hub alone is not enough: it must also be showing the announcement board, as
            // another tab would have no titles to read.
            if (ShownOne<activity::ActivityController>() == nullptr || board == nullptr)
                return RoadOutcome::WALKING;
            const std::string shown = ShownAnnouncements(board);
            if (shown.empty())
                return RoadOutcome::WALKING;
            Step("the activity hub on its announcements: " + shown);
            m_State.step = ShopsStep::HUB_SIGN_TAB;
            return RoadOutcome::WALKING;
        }
        case ShopsStep::HUB_SIGN_TAB:
            // PressNamed returns false until the tab has shown for a moment, so this step repeats
            // until the finger is really down.
            if (m_Steps.PressNamed("ActivityTabSign", "the hub's sign-in tab", now))
                m_State.step = ShopsStep::HUB_SIGN_CELL;
            return RoadOutcome::WALKING;
        case ShopsStep::HUB_SIGN_CELL:
        {
            auto* calendar = ShownOne<activity::SignController>();
            activity::SignItemController* day = ClaimableDay(calendar);
            // Covers both a calendar that has not appeared and one without a claimable day. Only
            // then is the button watched for its moment on the screen.
            if (day == nullptr || !m_Steps.SeenLongEnough(day->getBtn, "the claimable day"))
                return RoadOutcome::WALKING;
            // The calendar's line is read before the claim. HUB_SIGNED writes the same label again
            // afterwards, so the log holds the text from both sides of the claim.
            Step("the sign-in: " + LabelText(calendar->descLabel));
            if (m_Steps.PressOn(day->getBtn, "the day's claim button", now))
            {
                // The row's number is kept, not the cell, because the calendar redraws after the
                // claim. HUB_SIGNED looks up the record by this number.
                m_State.signRow = day->get_Row()->ItemID;
                m_State.step = ShopsStep::HUB_CLAIM;
            }
            return RoadOutcome::WALKING;
        }
        case ShopsStep::HUB_CLAIM:
        {
            auto* box = ShownOne<activity::SignAwardController>();
            // The box must have its sign data as well as be on the screen before its name is read
            // or its button tapped.
            if (box == nullptr || box->sign == nullptr || !m_Steps.SeenLongEnough(box->getBtn, "SignAwardClaimBtn"))
                return RoadOutcome::WALKING;
            // Read while the box still stands: the milestone that quotes it is written only after
            // the box has closed.
            m_State.claimBox = LabelText(box->nameLabel);
            if (m_Steps.PressOn(box->getBtn, "the claim box's claim button", now))
                m_State.step = ShopsStep::HUB_SIGNED;
            return RoadOutcome::WALKING;
        }
        case ShopsStep::HUB_SIGNED:
        {
            // The claim box closes at once; the calendar redraws on the
            // record that follows the claim.
            auto* calendar = ShownOne<activity::SignController>();
            auto* signs = basal::domain::DomainUtil::GD<activity::SignOwner>();
            // Waits for the box to be gone, the calendar to show and the owner's record to be
            // rewarded. HasSign comes before GetSign so that only a row the owner knows is
            // fetched.
            if (ShownOne<activity::SignAwardController>() != nullptr || calendar == nullptr || signs == nullptr ||
                !signs->HasSign(m_State.signRow) || !signs->GetSign(m_State.signRow)->get_Rewarded())
                return RoadOutcome::WALKING;
            Step("the claim box's \"" + m_State.claimBox + "\": day " + std::to_string(m_State.signRow) + " claimed, " +
                 LabelText(calendar->descLabel));
            m_State.step = ShopsStep::HUB_CLOSE;
            return RoadOutcome::WALKING;
        }
        case ShopsStep::HUB_CLOSE:
            if (m_Steps.PressNamed("ActivityCloseBtn", "the hub's close button", now))
                m_State.step = ShopsStep::HUB_CLOSED;
            return RoadOutcome::WALKING;
        case ShopsStep::HUB_CLOSED:
            // The buildings of the city are tapped only after the hub has left the screen.
            if (ShownOne<activity::ActivityController>() != nullptr)
                return RoadOutcome::WALKING;
            Step("the hub closed");
            m_State.step = ShopsStep::CITY;
            return RoadOutcome::WALKING;
        case ShopsStep::CITY:
        {
            // The shop's refreshed goods show its dot before the player goes in.
            if (!m_Steps.RedDotShows(kShopBuildingName))
                return RoadOutcome::WALKING;
            LudraEngine::GameObject* building = LudraEngine::GameObject::Find(Kelto::Str(kShopBuildingName));
            // The building must first have shown for a moment; only then is the city dragged.
            // While DragTheCityTowards returns true a drag is under way or settling, and a tap now
            // would disturb it, so the call ends here.
            if (!m_Steps.SeenLongEnough(building, kShopBuildingName) || m_Steps.DragTheCityTowards(building, now))
                return RoadOutcome::WALKING;
            if (m_Steps.PressOn(building, "the shop building", now))
                m_State.step = ShopsStep::SCREEN;
            return RoadOutcome::WALKING;
        }
        case ShopsStep::SCREEN:
        {
            // A changed flag still set means the screen has yet to draw its goods, and the labels
            // cannot be trusted to match them.
            if (screen == nullptr || screen->isChanged || screen->itemList == nullptr)
                return RoadOutcome::WALKING;
            // An auto-sell panel offered on opening is turned down first.
            if (ShownOne<shop::ShopAutoSellPanelController>() != nullptr)
            {
                // The result is not needed: the step stays SCREEN, and the next call looks for the
                // panel again. The offers are read only when it no longer shows.
                m_Steps.PressNamed("ShopAutoSellCloseBtn", "the auto-sell panel's close button", now);
                return RoadOutcome::WALKING;
            }
            const std::string offers = ShownOffers(screen);
            if (offers.empty())
                return RoadOutcome::WALKING;
            Step("the shop: " + offers);
            m_State.step = ShopsStep::OFFER;
            return RoadOutcome::WALKING;
        }
        case ShopsStep::OFFER:
            // Takes the first offer in list order that has purchases left. With 0, 3 and 5 left,
            // the first is skipped and the second is tapped.
            for (int32_t i = 0; screen != nullptr && i < screen->itemList->get_Count(); ++i)
            {
                LudraEngine::GameObject* item = screen->itemList->get_Item(i);
                auto* offer = item->GetComponent<shop::ShopGoodsItemController>();
                if (!item->get_activeSelf() || offer->get_ShopGoods() == nullptr || offer->get_ShopGoods()->Number <= 0)
                    continue;
                // The offer must have shown for a moment before the finger goes down, and the
                // state changes only if it did.
                if (m_Steps.SeenLongEnough(item, "an offer") && m_Steps.PressOn(item, "an offer", now))
                {
                    // Taken at the tap, because the shop redraws its items after the purchase and
                    // the milestone in BOUGHT still has to name what was bought.
                    m_State.offer = offer->get_ShopGoods()->IndexID;
                    m_State.name = LabelText(offer->nameLabel);
                    m_State.step = ShopsStep::BUY;
                }
                // Returns whether or not the tap was made, so the finger keeps waiting for this
                // same offer and does not stray to the next one.
                return RoadOutcome::WALKING;
            }
            return RoadOutcome::WALKING;
        case ShopsStep::BUY:
        {
            auto* box = ShownOne<shop::ShopBuyGoodsController>();
            // The dialog must be drawn and have its goods, as its labels go into the milestone
            // below.
            if (box == nullptr || box->isChanged || box->get_ShopGoodsInfo() == nullptr)
                return RoadOutcome::WALKING;
            // Taken again on each call until the tap is made, so the value kept is the balance
            // right before the purchase.
            m_State.diamondsBefore = Diamonds();
            if (m_Steps.PressNamed("ShopBuySureBtn", "the buy dialog's buy button", now))
            {
                // The labels can still be read after the press, because the finger is lifted only
                // in the next frame and the dialog stands until then. WithoutMarkup takes the
                // colour codes out of the two labels that go through it.
                Step("the buy dialog: " + LabelText(box->nameLabel) + ", " + WithoutMarkup(LabelText(box->buyLabel)) +
                     ", " + WithoutMarkup(LabelText(box->ownNumLabel)) + ", costs " + LabelText(box->costLabel));
                m_State.step = ShopsStep::BOUGHT;
            }
            return RoadOutcome::WALKING;
        }
        case ShopsStep::BOUGHT:
            // The purchase has three visible effects, and all must be there: fewer diamonds, the
            // dialog closed and the shop drawn anew. With 500 diamonds before, a balance of 500
            // keeps waiting and 440 lets the step go on.
            if (Diamonds() >= m_State.diamondsBefore || ShownOne<shop::ShopBuyGoodsController>() != nullptr ||
                screen == nullptr || screen->isChanged || ShownOffers(screen).empty())
                return RoadOutcome::WALKING;
            Step("bought " + m_State.name + ", diamonds " + std::to_string(m_State.diamondsBefore) + " -> " +
                 std::to_string(Diamonds()) + ", the keeper says \"" + LabelText(screen->desc) + "\"; now " +
                 ShownOffers(screen));
            m_State.step = ShopsStep::BACK;
            return RoadOutcome::WALKING;
        case ShopsStep::BACK:
            if (m_Steps.PressNamed("ShopBackBtn", "the shop's back button", now))
                m_State.step = ShopsStep::CLOSED;
            return RoadOutcome::WALKING;
        case ShopsStep::CLOSED:
            // Any shop screen still showing means that the tap on the back button has not taken
            // effect yet.
            if (screen != nullptr)
                return RoadOutcome::WALKING;
            Step("back in the city");
            m_State.step = ShopsStep::BOX_CITY;
            return RoadOutcome::WALKING;
        case ShopsStep::BOX_CITY:
        {
            // The shop looked at, its dot goes; the free draw shows the boxes'.
            if (m_Steps.RedDotShows(kShopBuildingName) || !m_Steps.RedDotShows(kBoxBuildingName))
                return RoadOutcome::WALKING;
            LudraEngine::GameObject* building = LudraEngine::GameObject::Find(Kelto::Str(kBoxBuildingName));
            if (!m_Steps.SeenLongEnough(building, kBoxBuildingName) || m_Steps.DragTheCityTowards(building, now))
                return RoadOutcome::WALKING;
            if (m_Steps.PressOn(building, "the treasure-box building", now))
                m_State.step = ShopsStep::BOXES;
            return RoadOutcome::WALKING;
        }
        case ShopsStep::BOXES:
        {
            using treasurebox::TreasureBoxItemController;
            auto* boxes = ShownOne<treasurebox::TreasureBoxUIController>();
            auto* owner = basal::domain::DomainUtil::GD<treasurebox::TreasureBoxOwner>();
            // The screen can be drawn before the box data is in, so the owner must have its gold
            // box as well.
            if (boxes == nullptr || boxes->changed || boxes->boxItemList == nullptr || owner == nullptr ||
                !owner->HasBox(treasurebox::TreasureBoxType::GOLD))
                return RoadOutcome::WALKING;
            // The gold box is taken to be the first in the list. A change in the order of the list
            // would send the finger to another box.
            auto* gold = boxes->boxItemList->get_Item(0)->GetComponent<TreasureBoxItemController>();
            // Without its red point the box is not tapped, so the draw is made only while the
            // screen marks it as free.
            if (gold->changed || !gold->redPoint->get_activeSelf())
                return RoadOutcome::WALKING;
            if (!m_Steps.SeenLongEnough(gold->boxIcon, "the gold box"))
                return RoadOutcome::WALKING;
            // The time and price are read before the tap, as they stand for the free draw.
            Step("the boxes: gold " + WithoutMarkup(LabelText(gold->timeLabel)) + ", price " +
                 LabelText(gold->costLabel));
            if (m_Steps.PressOn(gold->boxIcon, "the gold box", now))
                m_State.step = ShopsStep::REVEAL;
            return RoadOutcome::WALKING;
        }
        case ShopsStep::REVEAL:
        {
            auto* award = ShownOne<treasurebox::TreasureBoxAwardUIController>();
            // The container of the buttons becomes active at the end of the reveal. Waiting for it
            // keeps half-revealed awards out of the milestone.
            if (award == nullptr || award->operationContainer == nullptr ||
                !award->operationContainer->get_activeInHierarchy())
                return RoadOutcome::WALKING;
            std::string shown;
            auto* item = award->oneAwardItem != nullptr
                             ? award->oneAwardItem->GetComponent<treasurebox::BoxAwardItemController>()
                             : nullptr;
            // A single draw and a draw of ten use different items, so both places are read and
            // only what is active counts.
            if (item != nullptr && award->oneAwardItem->get_activeSelf())
                shown = LabelText(item->nameLabel) + " x" + LabelText(item->numLabel);
            // The if statement fetches the component first but tests whether the item is active,
            // so items left switched off are not listed. Several awards read like "Sword x1, Coin
            // x500".
            for (int32_t i = 0; award->tenAwardItemList != nullptr && i < award->tenAwardItemList->get_Count(); ++i)
                if (auto* one =
                        award->tenAwardItemList->get_Item(i)->GetComponent<treasurebox::BoxAwardItemController>();
                    award->tenAwardItemList->get_Item(i)->get_activeSelf())
                    shown += (shown.empty() ? "" : ", ") + LabelText(one->nameLabel) + " x" + LabelText(one->numLabel);
            Step("the gold box opened: " + shown);
            m_State.step = ShopsStep::REVEALED;
            return RoadOutcome::WALKING;
        }
        case ShopsStep::REVEALED:
            if (m_Steps.PressNamed("TreasureAwardSureBtn", "the award screen's done button", now))
                m_State.step = ShopsStep::BOX_BACK;
            return RoadOutcome::WALKING;
        case ShopsStep::BOX_BACK:
            // The award screen has to be gone before the finger goes to the back button of the box
            // screen.
            if (ShownOne<treasurebox::TreasureBoxAwardUIController>() != nullptr)
                return RoadOutcome::WALKING;
            if (m_Steps.PressNamed("TreasureBoxCloseBtn", "the box screen's back button", now))
                m_State.step = ShopsStep::BOXES_CLOSED;
            return RoadOutcome::WALKING;
        case ShopsStep::BOXES_CLOSED:
            if (ShownOne<treasurebox::TreasureBoxUIController>() != nullptr)
                return RoadOutcome::WALKING;
            Step("back in the city again");
            m_State.step = ShopsStep::TOTEM_CITY;
            return RoadOutcome::WALKING;
        case ShopsStep::TOTEM_CITY:
        {
            // The free draw taken, the boxes' dot goes.
            if (m_Steps.RedDotShows(kBoxBuildingName))
                return RoadOutcome::WALKING;
            LudraEngine::GameObject* building = LudraEngine::GameObject::Find(Kelto::Str(kTotemBuildingName));
            if (!m_Steps.SeenLongEnough(building, kTotemBuildingName) || m_Steps.DragTheCityTowards(building, now))
                return RoadOutcome::WALKING;
            if (m_Steps.PressOn(building, "the totem building", now))
                m_State.step = ShopsStep::TOTEMS;
            return RoadOutcome::WALKING;
        }
        case ShopsStep::TOTEMS:
        {
            auto* totems = ShownOne<totemsecret::TotemSecretPanelController>();
            // Beyond being drawn, the screen must have a totem selected, since the challenge
            // button tapped next belongs to that one.
            if (totems == nullptr || totems->IsChanged || totems->get_TotemSecretInfo() == nullptr)
                return RoadOutcome::WALKING;
            const std::string row = ShownTotems(totems);
            if (row.empty())
                return RoadOutcome::WALKING;
            Step("the totems: " + row + "; " + LabelText(totems->countLabel));
            m_State.step = ShopsStep::TOTEM_CHALLENGE;
            return RoadOutcome::WALKING;
        }
        case ShopsStep::TOTEM_CHALLENGE:
        {
            auto* totems = ShownOne<totemsecret::TotemSecretPanelController>();
            // Without the panel the button is null too. The press stands behind the && so that the
            // finger moves only when the button has shown for a moment.
            LudraEngine::GameObject* button = totems != nullptr ? totems->challangeBtn.Get() : nullptr;
            if (m_Steps.SeenLongEnough(button, "the totem challenge button") &&
                m_Steps.PressOn(button, "the totem challenge button", now))
                m_State.step = ShopsStep::TOTEM_FORMATION;
            return RoadOutcome::WALKING;
        }
        case ShopsStep::TOTEM_FORMATION:
        {
            auto* panel = ShownOne<formation::FormationRightPanelController>();
            auto* lineups = basal::domain::DomainUtil::GD<formation::FormationOwner>();
            // The totem's number and the formation's kind are read from this parameter bag, so the
            // milestone tells which battle is about to start and not just that a formation screen
            // is open.
            basal::Attr* bag = lineups != nullptr ? lineups->GetParam() : nullptr;
            if (panel == nullptr || bag == nullptr)
                return RoadOutcome::WALKING;
            LudraEngine::GameObject* button = LudraEngine::GameObject::Find(Kelto::Str(kOperationButtonName));
            if (!m_Steps.SeenLongEnough(button, kOperationButtonName))
                return RoadOutcome::WALKING;
            Step("the formation screen for totem " +
                 std::to_string(bag->Get<int32_t>(Kelto::Str(LudraLiterals::kTotemSecretIDKey), 0)) + ", kind " +
                 std::to_string(bag->Get<int32_t>(Kelto::Str(LudraLiterals::kFormationKindKey), 0)));
            // The seeding has to come before the tap, since the tap starts the battle and a later
            // seed could not make it replay.
            m_Steps.SeedTheBattles();
            if (m_Steps.PressOn(button, "the formation's operation button", now))
                m_State.step = ShopsStep::TOTEM_BATTLE;
            return RoadOutcome::WALKING;
        }
        case ShopsStep::TOTEM_BATTLE:
            // The stage can exist before its controls show, so both are required before the battle
            // counts as begun.
            if (battlestage::BattleStage::GetCurrent() == nullptr ||
                ShownOne<battlestage::BattleWidgetUIController>() == nullptr)
                return RoadOutcome::WALKING;
            Step("the totem battle on the stage");
            m_State.step = ShopsStep::TOTEM_RESULT;
            return RoadOutcome::WALKING;
        case ShopsStep::TOTEM_RESULT:
        {
            // Once the share has risen to the guard team's after the fight.
            m_Steps.PrintSettlement();
            auto* result = ShownOne<battlestage::TotemSecretResultUIController>();
            auto* totems = basal::domain::DomainUtil::GD<totemsecret::TotemSecretOwner>();
            totemsecret::TotemSecretInfo* totem = totems != nullptr ? totems->CurrTotemSecretInfo.Get() : nullptr;
            // The line's icon must be active in the scene: its first appearance is taken as the
            // start of the share's rise.
            if (result == nullptr || totem == nullptr || result->lineIcon == nullptr ||
                !result->lineIcon->get_activeInHierarchy())
                return RoadOutcome::WALKING;
            if (m_State.risingFrom < 0)
                m_State.risingFrom = frame.number;
            // If the rise is first seen in frame 1000, the label is read in frame 1060 at the
            // earliest. The button's own wait is looked at only after that, because the || stops
            // at the first test.
            if (frame.number - m_State.risingFrom < kTotemRiseFrames ||
                !m_Steps.SeenLongEnough(result->sureBtn, "the totem result's button"))
                return RoadOutcome::WALKING;
            // Writes the share of the guard destroyed so far and what this fight added, both as
            // the labels show them after the rise.
            Step("the totem result: guard destroyed " + LabelText(result->numLabel) + ", " +
                 LabelText(result->addLabel) + " in this fight");
            if (m_Steps.PressOn(result->sureBtn, "the totem result's button", now))
                m_State.step = ShopsStep::TOTEM_LEFT;
            return RoadOutcome::WALKING;
        }
        case ShopsStep::TOTEM_LEFT:
            // The result's button closes the battle; the road ends once the
            // stage is gone.
            if (battlestage::BattleStage::GetCurrent() != nullptr ||
                ShownOne<battlestage::TotemSecretResultUIController>() != nullptr)
                return RoadOutcome::WALKING;
            // The only place that ends the walk with success.
            return RoadOutcome::DONE;
        }
    }
    catch (const Kelto::ScriptThrow&)
    {
        // The message does not name the step; the milestones written before it show how far the
        // walk came.
        m_Steps.Writer().Say("The shops' road could not be walked");
        return RoadOutcome::FAILED;
    }
    // Reached only if the step holds a value outside the enum, since each case returns by itself.
    return RoadOutcome::WALKING;
}
}  // namespace

// Stands outside the unnamed namespace so that the table of roads can link to it, while the class
// itself stays private to these steps. The caller owns the road.
std::unique_ptr<Road> MakeShopsRoad(RoadSteps& steps)
{
    return std::make_unique<ShopsRoad>(steps);
}
}  // namespace roads
