/*
 * Runs the arena's battle record view with its rows and share pop-up, and the rule view with the
 * award for the player's current rank. The record view asks for the log when enabled and, once
 * flagged by the change event, rebuilds its rows from the record owner in Update. Each row then
 * draws itself in its own Update, and its share button loads a pop-up that posts a message to a
 * chat channel. The rule view keeps no flag and redraws directly from its event.
 */
#include "vask/zuv/colosseo/ui/ColosseoRecordScreens.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/chat/ChatDomain.h"
#include "vask/zuv/colosseo/Colosseo.h"
#include "vask/zuv/colosseo/ColosseoConfig.h"
#include "vask/zuv/colosseo/ui/ColosseoScreenParts.h"
#include "vask/zuv/colosseo/ui/ZuvColosseoUiLiterals.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/commonicon/AwardItemList.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/union/ui/UnionScreenParts.h"
#include "vask/zuv/ZuvClock.h"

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
using union_::screenparts::ComponentOf;
using union_::screenparts::Escaped;
using union_::screenparts::Relayout;
using union_::screenparts::Write;
using Click = common::ClickHandler;

// Ages are counted in milliseconds, so a day is 86400000. Battle times and the server clock must
// use the same unit.
constexpr int64_t kMinute = 60'000;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;

void ResetScroll(GameObject* view)
{
    // Does nothing when the object has no scroll view.
    if (auto* scroll = ComponentOf<vask::widgets::UIScrollView>(view))
        scroll->ResetPosition();
}
}  // namespace

// --- The record view.

void ColosseoRecordPanelController::OnEnable()
{
    // Subscribes before sending the request below, so a change raised by the answer cannot come
    // before anyone listens.
    ColosseoEventsEx::GetOnColosseoRecordChange()->Add(
        ColosseoEventsEx::E::Handler::Bind<&ColosseoRecordPanelController::RecordChangeHandler>(this));
    SetOnClick(closeBtn, Click::Bind<&ColosseoRecordPanelController::CloseHandler>(this));
    SetOnClick(clickBg, Click::Bind<&ColosseoRecordPanelController::CloseHandler>(this));
    // Draws the records already held while the new log is on its way.
    IsChange = true;
    Kelto::NotNull(Zuv::GetService<server::ColosseoService>())->GetColosseoDynamicLog(nullptr);
}

void ColosseoRecordPanelController::OnDisable()
{
    // Changes are not heard while the view is disabled. Nothing is lost by that, as OnEnable
    // raises the flag and asks for the log again.
    ColosseoEventsEx::GetOnColosseoRecordChange()->Remove(
        ColosseoEventsEx::E::Handler::Bind<&ColosseoRecordPanelController::RecordChangeHandler>(this));
}

void ColosseoRecordPanelController::RecordChangeHandler(PlainInfo*)
{
    IsChange = true;
}

void ColosseoRecordPanelController::CloseHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLOSEUI());
    union_::screenparts::CloseView(ViewKeys::COLOSSEO_RECORD_VIEW);
}

void ColosseoRecordPanelController::Update()
{
    if (!IsChange)
        return;
    // Cleared first, so a change flagged during the rebuild is kept for the next frame; if the
    // owner, template or grid is absent, the redraw waits for the next flag.
    IsChange = false;
    auto* owner = DomainUtil::GD<ColosseoRecordOwner>();
    if (owner == nullptr || recordItem == nullptr || grid == nullptr)
        return;
    ColosseoRecordOwner::Records* records = owner->GetRecordList();
    // The kept list goes in and comes back fitted to the record count, so itemList can be indexed
    // by record below.
    itemList = ZuvLudraUtil::GetShowGameObjectList(recordItem, records->get_Count(), itemList, grid, false);
    Relayout(grid);
    for (int32_t i = 0; i < records->get_Count(); ++i)
        if (auto* row = ComponentOf<ColosseoRecordPlayerController>(itemList->get_Item(i)))
            row->set_Record(records->get_Item(i));
    // Comes after the rows are laid out, because their number sets the length of the content. It
    // runs on every rebuild, so a change event also takes the reader back to the start.
    ResetScroll(scrollView);
}

// --- A record row.

std::string ColosseoRecordPlayerController::AgeText(int64_t battleTime, int64_t now)
{
    // Only the largest whole unit is named and the rest is dropped: 25 hours read as 1 day, 90
    // minutes as 1 hour. A battle time equal to or ahead of the clock counts as just now, so no
    // negative age is shown.
    const int64_t age = now - battleTime;
    if (age <= 0)
        return L::kColosseoRecordJustNow;
    const int64_t days = age / kDay;
    // From 31 full days on, a fixed text replaces the number. An age of 30 days and 23 hours still
    // gives 30.
    if (days >= 31)
        return L::kColosseoRecordOld;
    if (days >= 1)
        return std::to_string(days) + L::kColosseoRecordDays;
    // Days are 0 by now, so the remainder is the whole age: 5400000 / 3600000 gives 1 hour.
    if (const int64_t hours = age % kDay / kHour; hours >= 1)
        return std::to_string(hours) + L::kColosseoRecordHours;
    // Reached only under one hour; 3599999 gives 59 minutes.
    if (const int64_t minutes = age % kHour / kMinute; minutes >= 1)
        return std::to_string(minutes) + L::kColosseoRecordMinutes;
    // Less than a full minute, up to 59999, reads the same as no age at all.
    return L::kColosseoRecordJustNow;
}

void ColosseoRecordPlayerController::Awake()
{
    SetOnClick(tranBtn, Click::Bind<&ColosseoRecordPlayerController::ShareHandler>(this));
    SetOnClick(replayBtn, Click::Bind<&ColosseoRecordPlayerController::ReplayHandler>(this));
}

void ColosseoRecordPlayerController::Update()
{
    if (!IsChange)
        return;
    IsChange = false;
    ColosseoRecord* shown = Kelto::NotNull(record.Get());
    Write(name, Escaped(shown->get_Name()), ZuvColor::WHITE);
    // The age is worked out only when the row redraws, so it does not advance while the view stays
    // open.
    Write(time, AgeText(shown->Time, ZuvClock::GetServerTime()), ZuvColor::GREEN);
    SetShown(win, shown->Win);
    // Exactly one of the two marks is shown; a record knows no draw.
    SetShown(lost, !shown->Win);
    SetShown(up, shown->get_IsUpRank());
    SetShown(down, shown->get_IsDownRank());
    SetShown(rankNum, shown->get_IsRankChange());
    // The number is written only for a changed rank and is hidden otherwise, so a reused row does
    // not show an old one. A change that is not upwards is coloured as a fall.
    if (shown->get_IsRankChange())
        Write(rankNum, std::to_string(shown->get_RankChangeNum()), shown->get_IsUpRank() ? ZuvColor::GREEN : ZuvColor::RED);
    ShowHeadIcon(headIcon, shown->GetHeadID());
}

void ColosseoRecordPlayerController::ShareHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    // Both ways of loading end in the same callback. The record travels with the request, so
    // ShareLoaded gets the one that was clicked even if the row has since been given another.
    Loaded* loaded = Loaded::Bind<&ColosseoRecordPlayerController::ShareLoaded>(this);
    // A loader that has been set takes the place of the asset storage entirely.
    if (boxLoader != nullptr)
        return boxLoader->Invoke(record.Get(), loaded);
    // Without a storage the click has no effect beyond its sound.
    if (basal::AssetStorage* storage = Zuv::get_AS())
        storage->Load<GameObject, ColosseoRecord*>(ColosseoAssetBundleName::get_COLOSSEO(), Kelto::Str(L::kColosseoRecordSharePrefab),
                                                  loaded, record.Get());
}

void ColosseoRecordPlayerController::ShareLoaded(GameObject* box, ColosseoRecord* shared)
{
    // A load that brings no object opens no pop-up.
    if (box == nullptr)
        return;
    // The record is handed over before the pop-up opens, so the box already has it when shown.
    if (auto* share = box->GetComponent<ColosseoRecordTranController>())
        share->Record = shared;
    union_::screenparts::OpenPopBox(this, box);
}

void ColosseoRecordPlayerController::ReplayHandler(GameObject*)
{
    // Records keep no battle to play again.
    PlaySound(ZuvAudioName::COMMON_CLICK());
}

// --- The share pop-up.

void ColosseoRecordTranController::Awake()
{
    SetOnClick(unionBtn, Click::Bind<&ColosseoRecordTranController::UnionHandler>(this));
    SetOnClick(worldBtn, Click::Bind<&ColosseoRecordTranController::WorldHandler>(this));
}

void ColosseoRecordTranController::WorldHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    // The world channel has no condition, unlike the union channel below.
    Post(static_cast<int32_t>(chat::ChatChannelType::WORLD));
}

void ColosseoRecordTranController::UnionHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    auto* me = DomainUtil::GD<player::Player>();
    // With no player data or no union, nothing is posted and the pop-up stays open, since only
    // Post closes it.
    if (me == nullptr || !me->HasUnion())
        return;
    Post(static_cast<int32_t>(chat::ChatChannelType::UNION));
}

void ColosseoRecordTranController::Post(int32_t channel)
{
    auto* channels = DomainUtil::GD<chat::ChatChannelOwner>();
    // Speak is given the channel's own time as held on this side, or 0 when there is no channel
    // owner.
    const int64_t newest = channels != nullptr ? channels->GetChannelTime(static_cast<chat::ChatChannelType>(channel)) : 0;
    Kelto::NotNull(Zuv::GetService<server::ChatService>())->Speak(channel, Kelto::Str(L::kColosseoShareMessage), newest, nullptr);
    // Closes right after sending, without waiting for an answer.
    union_::screenparts::ClosePopBox(this);
}

// --- The rule view.

void ColosseoRulePanelController::OnEnable()
{
    SetOnClick(closeBtn, Click::Bind<&ColosseoRulePanelController::CloseHandler>(this));
    SetOnClick(clickBg, Click::Bind<&ColosseoRulePanelController::CloseHandler>(this));
    ColosseoEventsEx::GetOnColosseoChange()->Add(
        ColosseoEventsEx::E::Handler::Bind<&ColosseoRulePanelController::ColosseoChangeHandler>(this));
    // Shows the award from the data already held; later changes come through the event.
    ShowAward();
    // Done on opening only, so an award redrawn by the event leaves the reader's place in the text
    // alone.
    ResetScroll(scrollView);
}

void ColosseoRulePanelController::OnDisable()
{
    Unhook(closeBtn);
    ColosseoEventsEx::GetOnColosseoChange()->Remove(
        ColosseoEventsEx::E::Handler::Bind<&ColosseoRulePanelController::ColosseoChangeHandler>(this));
}

void ColosseoRulePanelController::ColosseoChangeHandler(PlainInfo*)
{
    ShowAward();
}

void ColosseoRulePanelController::ShowAward()
{
    auto* arena = DomainUtil::GD<Colosseo>();
    auto* table = DomainUtil::GD<ColosseoRankAwardModelOwner>();
    // The table is consulted only when both it and the arena are present. If either is absent, or
    // no row fits the rank, the label and the awards stay as they are.
    ColosseoRankAwardModel* row = arena != nullptr && table != nullptr ? table->GetModelByRank(arena->MyRank) : nullptr;
    if (row == nullptr)
        return;
    // The row's description is set between a fixed lead and trail to make one sentence in the
    // label.
    Write(rankLabel, std::string(L::kColosseoRuleLead) + union_::screenparts::Text(row->Desc) + L::kColosseoRuleTrail, ZuvColor::WHITE);
    if (auto* list = ComponentOf<main::AwardItemListController>(awardList))
        list->set_AwardPack(row->GetAwardPack());
}

void ColosseoRulePanelController::CloseHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLOSEUI());
    union_::screenparts::CloseView(ViewKeys::COLOSSEO_RULE_VIEW);
}
}  // namespace vask::zuv::colosseo

KELTO_DEFINE_NAMED(vask::zuv::colosseo::ColosseoRecordPanelController, "", "ColosseoRecordPanelController")
KELTO_DEFINE_NAMED(vask::zuv::colosseo::ColosseoRecordPlayerController, "", "ColosseoRecordPlayerController")
KELTO_DEFINE_NAMED(vask::zuv::colosseo::ColosseoRecordTranController, "", "ColosseoRecordTranController")
KELTO_DEFINE_NAMED(vask::zuv::colosseo::ColosseoRulePanelController, "", "ColosseoRulePanelController")
