/*
 * Drives the arena's rank view, its two lists, their rows and the ranked player's card. Choosing a
 * tab only swaps panels and sends a request with nullptr as its last argument; the lists do not
 * read a reply there but listen for change events, which raise IsChange. The next Update of a list
 * then fetches the entries from the domain object and hands one to each row. The row setters store
 * the entry and raise the row's own IsChange, so a row writes its labels in its own Update. The
 * card works without a flag: UpdateData draws it at once.
 */
#include "vask/zuv/colosseo/ui/ColosseoRankScreens.h"

#include <limits>
#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/colosseo/Colosseo.h"
#include "vask/zuv/colosseo/ui/ColosseoScreenParts.h"
#include "vask/zuv/colosseo/ui/ZuvColosseoUiLiterals.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/EventSets.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/PlayerHeadController.h"
#include "vask/zuv/ranking/ui/RankingModule.h"
#include "vask/zuv/union/ui/UnionScreenParts.h"
#include "vask/zuv/union/ui/UnionScreens.h"

namespace vask::zuv::colosseo
{
namespace
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using basal::domain::ZuvColor;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using LudraEngine::GameObject;
using main::ZuvAudioName;
using ranking::RankingFieldType;
using union_::screenparts::ComponentOf;
using union_::screenparts::Escaped;
using union_::screenparts::Lead;
using union_::screenparts::Relayout;
using union_::screenparts::Write;
using Click = common::ClickHandler;

// The tab's caption: the label under its button.
void TintCaption(GameObject* tab, ZuvColor color)
{
    // A tab must pass both the pointer test and the engine's own truth test for objects, or its
    // caption is left alone.
    if (tab == nullptr || !LudraEngine::Object::op_Implicit(tab))
        return;
    // Takes the first label found under the tab; a tab without one simply keeps its look.
    if (auto* label = tab->GetComponentInChildren<vask::widgets::UILabel>())
        label->set_color(basal::domain::ZuvColors::GetColor(color));
}

// A null tab, a tab without a toggle and a toggle that is off all give false, so a caller that
// must tell them apart has to look for the toggle itself, as GetRankInfo does.
bool IsOn(GameObject* tab)
{
    vask::widgets::UIToggle* toggle = tab != nullptr ? ZuvLudraUtil::GetUIToggle(tab) : nullptr;
    return toggle != nullptr && toggle->get_value();
}

// A rank stored in 64 bits, drawn within 32.
int64_t Bounded(int64_t rank)
{
    // Clamps to 0..2147483647: -5 becomes 0, 12 stays 12 and 3000000000 becomes 2147483647. The
    // fight row relies on this to get digits without a minus sign, ten at the most.
    constexpr int64_t top = std::numeric_limits<int32_t>::max();
    return rank < 0 ? 0 : rank > top ? top : rank;
}
}  // namespace

// --- The rank view.

void ColosseoRankPanelController::OnEnable()
{
    // Clearing the lock lets the fight ranking be asked for again in this showing. No data is
    // requested here; that is left to GetRankInfo.
    lockFightRank = false;
    SetOnClick(closeBtn, Click::Bind<&ColosseoRankPanelController::CloseHandler>(this));
    SetOnClick(clickBg, Click::Bind<&ColosseoRankPanelController::CloseHandler>(this));
    // Both tabs share one handler because the choice is read from the toggles, not from the object
    // clicked.
    SetOnClick(fightRankBtn, Click::Bind<&ColosseoRankPanelController::TabHandler>(this));
    SetOnClick(luckyRankBtn, Click::Bind<&ColosseoRankPanelController::TabHandler>(this));
}

void ColosseoRankPanelController::OnDisable()
{
    // These are the same four objects that OnEnable hooks; an object added there belongs in this
    // list too.
    for (GameObject* part : {closeBtn.Get(), clickBg.Get(), fightRankBtn.Get(), luckyRankBtn.Get()})
        Unhook(part);
}

void ColosseoRankPanelController::CloseHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLOSEUI());
    union_::screenparts::CloseView(ViewKeys::COLOSSEO_RANK_VIEW);
}

void ColosseoRankPanelController::TabHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_TABLE());
    // The toggles must already hold their new values when this runs, since GetRankInfo learns the
    // chosen tab from them alone.
    GetRankInfo();
}

// Picks the tab, then shows its panel, asks for its data and colours the captions. The fight tab
// wins if its toggle is on, or if it has no toggle and the lucky tab is not on. With both toggles
// present and both off, the lucky tab is chosen.
void ColosseoRankPanelController::GetRankInfo()
{
    // Without toggles the view shows its first tab.
    const bool fight = IsOn(fightRankBtn) || (ZuvLudraUtil::GetUIToggle(fightRankBtn) == nullptr && !IsOn(luckyRankBtn));
    SetShown(fightRankPanel, fight);
    SetShown(luckyRankPanel, !fight);
    if (fight)
    {
        // The scroll bar goes back to its start on each choice of the fight tab, even when the
        // lock below keeps a new request from being sent.
        if (auto* bar = ComponentOf<vask::widgets::UIProgressBar>(fightRankScrollBar))
            bar->set_value(0.0f);
        if (!lockFightRank)
        {
            // Set before the call, so choosing the tab again in the same showing sends nothing
            // more. Only OnEnable clears it.
            lockFightRank = true;
            Kelto::NotNull(Zuv::GetService<server::RankService>())
                ->GetRanklist(static_cast<int32_t>(ranking::ZuvRankType::COLOSSEO_RANK), pageNum, pageSize, nullptr);
        }
        TintCaption(fightRankBtn, ZuvColor::WHITE);
        TintCaption(luckyRankBtn, ZuvColor::PALE_WHITE);
        return;
    }
    Kelto::NotNull(Zuv::GetService<server::ColosseoService>())->GetLuckyRank(nullptr);
    TintCaption(luckyRankBtn, ZuvColor::WHITE);
    TintCaption(fightRankBtn, ZuvColor::PALE_WHITE);
}

// --- The fight ranking.

void ColosseoFightRankController::Start()
{
    // Listening lasts from Start to OnDestroy and does not follow enabling and disabling, so a
    // change that comes while the list is hidden can still raise the flag for a later Update.
    ranking::RankingEvents::get_INS()->OnRankingChange->Add(
        ranking::RankingEvents::E::Handler::Bind<&ColosseoFightRankController::RankingChangeHandler>(this));
    // Makes the first Update draw the entries already held, without waiting for an event.
    IsChange = true;
}

void ColosseoFightRankController::OnDestroy()
{
    // The handler is not kept in a field, so it is bound anew; method and object must be the same
    // as in Start for the removal to match.
    ranking::RankingEvents::get_INS()->OnRankingChange->Remove(
        ranking::RankingEvents::E::Handler::Bind<&ColosseoFightRankController::RankingChangeHandler>(this));
}

void ColosseoFightRankController::RankingChangeHandler(RankingInfo* info)
{
    // The event serves other ranking types as well, so only arguments naming the arena ranking
    // cause a redraw. Null info or null arguments are ignored.
    ranking::RankingEventArgs* args = info != nullptr ? info->Args : nullptr;
    if (args != nullptr && args->RankingType == ranking::ZuvRankType::COLOSSEO_RANK)
        IsChange = true;
}

void ColosseoFightRankController::Update()
{
    if (!IsChange)
        return;
    // Cleared before the work, so a change flagged during the rebuild survives for the next frame.
    // If the owner, the template or the grid is absent, nothing is drawn until the flag is raised
    // again.
    IsChange = false;
    auto* rankings = DomainUtil::GD<ranking::RankingOwner>();
    if (rankings == nullptr || ins == nullptr || grid == nullptr)
        return;
    ranking::Ranking::Items* entries =
        rankings->GetRankingItemList(ranking::ZuvRankType::COLOSSEO_RANK,
                                     Kelto::New<ranking::RankingItemComparer<int32_t>>(RankingFieldType::Rank, true));
    // The previous list goes in and the result is stored back, so the helper can work from the
    // rows already made. Afterwards index i must be valid for each entry.
    itemList = ZuvLudraUtil::GetShowGameObjectList(ins, entries->get_Count(), itemList, grid, false);
    Relayout(grid);
    // Row i gets entry i of the order by Rank. The setter only stores and flags, so no label text
    // is written in this loop.
    for (int32_t i = 0; i < entries->get_Count(); ++i)
        if (auto* row = ComponentOf<ColosseoFightRankPlayerController>(itemList->get_Item(i)))
            row->set_RankingItem(entries->get_Item(i));
}

// --- A fight ranking row.

void ColosseoFightRankPlayerController::Awake()
{
    // The whole row is the click target. The handler reads rankingItem at the time of the click,
    // so a reused row asks for the player it shows now, and a row with no entry yet does nothing.
    SetOnClick(get_gameObject(), Click::Bind<&ColosseoFightRankPlayerController::ClickHandler>(this));
}

void ColosseoFightRankPlayerController::ClickHandler(GameObject*)
{
    if (ranking::RankingItem* entry = rankingItem)
        ranking::RankingUtil::GetPlayerFormation(entry);
}

void ColosseoFightRankPlayerController::Update()
{
    if (!IsChange)
        return;
    IsChange = false;
    // A row flagged for redraw must hold an entry, so set_RankingItem should not be given null.
    ranking::RankingItem* entry = Kelto::NotNull(rankingItem.Get());
    const int64_t rankNumber = Bounded(entry->GetFieldNumber(RankingFieldType::Rank));
    // With highRankNum at 3, rank 3 takes its single sprite, while rank 12 is built from two digit
    // sprites, "1" and "2". A rank of 0, which is also what a negative one becomes, falls on the
    // single sprite side.
    if (rankNumber > highRankNum)
    {
        const std::string digits = std::to_string(rankNumber);
        if (rankItem != nullptr && rankGrid != nullptr)
        {
            // One object a digit, in reading order, each with a sprite named by that one
            // character. When a row goes from rank 100 to rank 12, the count asked for drops from
            // three to two.
            rankItemList = ZuvLudraUtil::GetShowGameObjectList(rankItem, static_cast<int32_t>(digits.size()), rankItemList, rankGrid, false);
            for (size_t i = 0; i < digits.size(); ++i)
                common::SetSprite(rankItemList->get_Item(static_cast<int32_t>(i)), std::string(1, digits[i]));
        }
        Relayout(rankGrid);
        // Rows are reused for other entries, so each branch must both show its own form of the
        // rank and hide the other one.
        SetShown(rankGrid, true);
        SetShown(highRank, false);
    }
    else
    {
        common::SetSprite(highRank, std::string(L::kColosseoTopRankPrefix) + std::to_string(rankNumber));
        SetShown(highRank, true);
        SetShown(rankGrid, false);
    }
    // The field is looked up first, so an entry without a name hands nullptr to Escaped instead of
    // reading a field that is not there.
    Write(name, Escaped(entry->FindField(RankingFieldType::PlayerName) != nullptr ? entry->GetFieldStr(RankingFieldType::PlayerName)
                                                                                : nullptr),
          ZuvColor::WHITE);
    Write(power, std::to_string(entry->GetFieldNumber(RankingFieldType::PlayerPower)), ZuvColor::WHITE);
    auto headID = static_cast<int32_t>(entry->GetFieldNumber(RankingFieldType::PlayerHead));
    // Both 0 and -1 stand for no head of the player's own; the first system head for the player's
    // gender is drawn instead.
    if (headID == 0 || headID == -1)
        headID = basal::domain::DomainHost::GetFirstSysHead(
            static_cast<basal::domain::Gender>(entry->GetFieldNumber(RankingFieldType::PlayerGender)));
    if (auto* portrait = ComponentOf<player::PlayerHeadController>(head))
        portrait->SetIcon(headID, true);
}

// --- The lucky rankings.

void ColosseoLuckyRankController::Start()
{
    ColosseoEventsEx::GetOnColosseoRankPanelChange()->Add(
        ColosseoEventsEx::E::Handler::Bind<&ColosseoLuckyRankController::RankPanelChangeHandler>(this));
    IsChange = true;
}

void ColosseoLuckyRankController::OnDestroy()
{
    ColosseoEventsEx::GetOnColosseoRankPanelChange()->Remove(
        ColosseoEventsEx::E::Handler::Bind<&ColosseoLuckyRankController::RankPanelChangeHandler>(this));
}

void ColosseoLuckyRankController::RankPanelChangeHandler(PlainInfo*)
{
    // One flag covers both lucky lists, so any event rebuilds the last and the current one
    // together.
    IsChange = true;
}

namespace
{
// Fits the rows under one grid to the players and returns the list the caller must keep for the
// next call. Without a template or a grid it returns the list it was given, so the caller can
// assign the result in every case.
Objects* FillLucky(ColosseoRankInfo::Players* players, GameObject* item, GameObject* under, Objects* rows)
{
    if (item == nullptr || under == nullptr)
        return rows;
    rows = ZuvLudraUtil::GetShowGameObjectList(item, players->get_Count(), rows, under, false);
    for (int32_t i = 0; i < players->get_Count(); ++i)
        if (auto* row = ComponentOf<ColosseoLuckyRankPlayerController>(rows->get_Item(i)))
            row->set_Player(players->get_Item(i));
    Relayout(under);
    return rows;
}
}  // namespace

void ColosseoLuckyRankController::Update()
{
    if (!IsChange)
        return;
    IsChange = false;
    auto* info = DomainUtil::GD<ColosseoRankInfo>();
    if (info == nullptr)
        return;
    // Each list has its own template, grid and kept rows; these must stay paired, or one list
    // would take over the other's rows.
    lastLuckyItemList = FillLucky(info->GetLastLuckyPlayerList(), lastItem, lastGrid, lastLuckyItemList);
    nowLuckyItemList = FillLucky(info->GetNowLuckyPlayerList(), nowItem, nowGrid, nowLuckyItemList);
}

void ColosseoLuckyRankPlayerController::Update()
{
    if (!IsChange)
        return;
    IsChange = false;
    ColosseoRankPlayer* shown = Kelto::NotNull(player.Get());
    // Unlike in the fight row, the rank here is plain label text, neither clamped nor turned into
    // sprites.
    Write(rank, std::to_string(shown->Rank), ZuvColor::WHITE);
    Write(name, Escaped(shown->get_Name()), ZuvColor::WHITE);
    Write(diamond, std::to_string(shown->get_DiamondAward()), ZuvColor::WHITE);
}

// --- The ranked player's card.

void ColosseoRankPlayerInfoController::Awake()
{
    SetOnClick(closeBtn, Click::Bind<&ColosseoRankPlayerInfoController::CloseHandler>(this));
    SetOnClick(clickBg, Click::Bind<&ColosseoRankPlayerInfoController::CloseHandler>(this));
    SetOnClick(chatBtn, Click::Bind<&ColosseoRankPlayerInfoController::ChatHandler>(this));
}

void ColosseoRankPlayerInfoController::UpdateData(ColosseoPlayer* shown)
{
    // Kept for ChatHandler, which needs the name after the card is drawn. The player must not be
    // null.
    colosseoPlayer = Kelto::NotNull(shown);
    Write(level, Lead(L::kColosseoCardLevelLead, std::to_string(shown->get_Level())), ZuvColor::WHITE);
    Write(rank, Lead(L::kColosseoCardRankLead, std::to_string(shown->Rank)), ZuvColor::WHITE);
    Write(unionName, Lead(L::kColosseoCardUnionLead, Escaped(shown->UnionName)), ZuvColor::WHITE);
    if (auto* label = ComponentOf<vask::widgets::UILabel>(unionName))
        label->set_alignment(vask::widgets::WexoText::Alignment::Left);
    Write(power, Lead(L::kColosseoCardPowerLead, std::to_string(shown->get_Power())), ZuvColor::WHITE);
    Write(name, Escaped(shown->get_Name()), ZuvColor::WHITE);
    ShowHeadIcon(head, shown->GetHeadID());
    fighter::FighterFormation* team = shown->Formation;
    // A player without a formation counts as a team of 0. The slot list is still updated with that
    // count, so slots from a player shown earlier are not simply left as they were.
    const int32_t count = team != nullptr ? team->GetFighterList()->get_Count() : 0;
    if (formationItem == nullptr || grid == nullptr)
        return;
    formationItemList = ZuvLudraUtil::GetShowGameObjectList(formationItem, count, formationItemList, grid, false);
    // The loop body runs only for a count above 0, which is why team can be used there without
    // another null test.
    for (int32_t i = 0; i < count; ++i)
        if (auto* slot = ComponentOf<union_::UnionFighterItemController>(formationItemList->get_Item(i)))
            slot->UpdateByData(team->GetFighterList()->get_Item(i));
    Relayout(grid);
}

void ColosseoRankPlayerInfoController::CloseHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLOSEUI());
    union_::screenparts::CloseView(ViewKeys::COLOSSEO_RANK_PLAYER_VIEW);
}

void ColosseoRankPlayerInfoController::ChatHandler(GameObject* obj)
{
    // Reuses the close handler for its sound and its closing. The player is read after that, so
    // closing must not clear colosseoPlayer.
    CloseHandler(obj);
    if (ColosseoPlayer* shown = colosseoPlayer)
        MenuTypes::DoOperation(MenuType::SECRET_CHAT, shown->get_Name());
}
}  // namespace vask::zuv::colosseo

KELTO_DEFINE_NAMED(vask::zuv::colosseo::ColosseoRankPanelController, "", "ColosseoRankPanelController")
KELTO_DEFINE_NAMED(vask::zuv::colosseo::ColosseoFightRankController, "", "ColosseoFightRankController")
KELTO_DEFINE_NAMED(vask::zuv::colosseo::ColosseoFightRankPlayerController, "", "ColosseoFightRankPlayerController")
KELTO_DEFINE_NAMED(vask::zuv::colosseo::ColosseoLuckyRankController, "", "ColosseoLuckyRankController")
KELTO_DEFINE_NAMED(vask::zuv::colosseo::ColosseoLuckyRankPlayerController, "", "ColosseoLuckyRankPlayerController")
KELTO_DEFINE_NAMED(vask::zuv::colosseo::ColosseoRankPlayerInfoController, "", "ColosseoRankPlayerInfoController")
