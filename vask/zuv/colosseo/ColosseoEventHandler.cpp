/*
 * Ties the arena to the rest of the game through event subscriptions made in AfterAdded. A tap on
 * the arena building opens the main screen, and the opened event that follows attaches the screen
 * and asks the server to enter. When a battle stage closes over an open arena, the handler enters
 * again and may show a box for a new highest rank. That box depends on shared state: the
 * rank-change handler stores the change in rankChangeEvent, and the stage-closed path reads it and
 * clears it once the box is shown.
 */
#include "vask/zuv/colosseo/ColosseoEventHandler.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/colosseo/Colosseo.h"
#include "vask/zuv/colosseo/ColosseoConfig.h"
#include "vask/zuv/colosseo/ColosseoRankHighController.h"
#include "vask/zuv/colosseo/ZuvColosseoLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/modules/manor/ManorTypes.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::colosseo
{
using basal::ViewKeys;
namespace L = LudraLiterals;

namespace
{
// Passes no callback, so no caller here waits for an answer or learns of a failure.
void Enter()
{
    Kelto::NotNull(Zuv::GetService<server::ColosseoService>())->Enter(nullptr);
}

// The key is a std::string, so == compares the text with each constant, not the pointers.
bool IsArenaView(const std::string& key)
{
    for (const char* arena : {ViewKeys::COLOSSEO_VIEW, ViewKeys::COLOSSEO_RANK_VIEW, ViewKeys::COLOSSEO_RECORD_VIEW,
                              ViewKeys::COLOSSEO_RULE_VIEW, ViewKeys::COLOSSEO_RANK_PLAYER_VIEW})
        if (key == arena)
            return true;
    return false;
}
}  // namespace

void ColosseoEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    manor::ManorEvents::get_INS()->onBuildingClick->Add(
        manor::ManorEvents::E<manor::BuildingClickArgs*>::Handler::Bind<&ColosseoEventHandler::BuildingClickHandler>(this));
    basal::ViewEvents::get_Instance()->onOpened->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&ColosseoEventHandler::ViewOpenedHandler>(this));
    battlestage::BattleStageEvents::get_Instance()->onStageClosed->Add(
        battlestage::BattleStageEvents::StageEvent::Handler::Bind<&ColosseoEventHandler::BattleStageClosedHandler>(this));
    ColosseoEventsEx::GetOnColosseoRankChange()->Add(
        ColosseoEventsEx::RankE::Handler::Bind<&ColosseoEventHandler::ColosseoRankChangeHandler>(this));
    ColosseoEventsEx::GetOnColosseoNewRecord()->Add(
        ColosseoEventsEx::E::Handler::Bind<&ColosseoEventHandler::ColosseoNewRecordHandler>(this));
    MainEvents::get_INS()->onSystemErrorCode->Add(
        MainEvents::E<SystemErrorCodeArgs*>::Handler::Bind<&ColosseoEventHandler::SystemErrorCodeHandler>(this));
}

// Sends no enter request itself: ViewOpenedHandler does that, so the arena is also entered when
// something else opens the screen.
void ColosseoEventHandler::BuildingClickHandler(BuildingEvent* info)
{
    manor::BuildingInfo* building = Kelto::NotNull(Kelto::NotNull(Kelto::NotNull(info)->Args)->get_Info());
    if (building->GetBuildingType() == manor::BuildingType::COLOSSEO)
        Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKeys::COLOSSEO_VIEW), nullptr);
}

// Views outside the arena raise this event too, hence the key test before anything is moved. The
// rank, rule and rank-player screens are only attached; they send no request.
void ColosseoEventHandler::ViewOpenedHandler(ViewInfo* info)
{
    basal::View* view = Kelto::NotNull(info)->Sender;
    if (view == nullptr)
        return;
    const std::string key = view->get_Key()->ToUTF8();
    if (!IsArenaView(key))
        return;
    if (LudraEngine::GameObject* root = view->get_ViewRoot())
        basal::ZuvLudraUtil::AddChildAndReset(root, basal::ZuvLudraUtil::GetDefaultUIContainer());
    if (key == ViewKeys::COLOSSEO_VIEW)
        Enter();
    else if (key == ViewKeys::COLOSSEO_RECORD_VIEW)
    {
        // The records already held are seen from now on.
        if (auto* records = basal::domain::DomainUtil::GD<ColosseoRecordOwner>())
            records->LastOpenTime = ZuvClock::GetServerTime();
    }
}

void ColosseoEventHandler::BattleStageClosedHandler(StageInfo*)
{
    basal::ViewManager* views = Kelto::NotNull(Zuv::get_ViewManager());
    basal::View* arena = views->GetView(Kelto::Str(ViewKeys::COLOSSEO_VIEW));
    // Leaving here keeps a stored rank change, which can still be shown when a later stage closes
    // with the arena open.
    if (arena == nullptr || arena->get_State() != basal::ViewState::OPENED)
        return;
    // Comes before the rank test because the arena is entered again after a stage even when there
    // is no new highest rank.
    Enter();
    if (rankChangeEvent == nullptr || !rankChangeEvent->HighRank)
        return;
    Loaded* loaded = Loaded::Bind<&ColosseoEventHandler::LoadRankHighCallback>(this);
    // A boxLoader, when set, takes the place of the asset store and gets the same change and
    // callback.
    if (boxLoader != nullptr)
        return boxLoader->Invoke(rankChangeEvent.Get(), loaded);
    Kelto::NotNull(Zuv::get_AS())
        ->Load<LudraEngine::GameObject, ColosseoRankChangeEvent*>(
            ColosseoAssetBundleName::get_COLOSSEO(), Kelto::Str(L::kColosseoRankHighPrefab), loaded, rankChangeEvent.Get());
}

// The change comes back with the box because rankChangeEvent may have been replaced during the
// load. If no box arrives, the early return leaves the stored change in place, so the next closed
// stage can try again.
void ColosseoEventHandler::LoadRankHighCallback(LudraEngine::GameObject* box, ColosseoRankChangeEvent* change)
{
    if (box == nullptr || change == nullptr)
        return;
    if (auto* controller = box->GetComponent<ColosseoRankHighController>())
        controller->UpdateData(change->OldHighestRank, change->HighestRank, change->AwardPack);
    // The box is filled before it is handed over for opening.
    MainEvents::get_INS()->onRequestPopBoxOpen->Trigger(this, RequestPopBoxOpenArgs::Create(1, box));
    // Shown once; a change reported meanwhile waits for the next stage.
    if (rankChangeEvent == change)
        rankChangeEvent = nullptr;
}

// Only stores the change, as the box waits for the stage to close. One change is held at a time:
// of two reports before that, the later one is shown.
void ColosseoEventHandler::ColosseoRankChangeHandler(RankInfo* info)
{
    rankChangeEvent = Kelto::NotNull(info)->GetArgs<ColosseoRankChangeEvent>();
}

void ColosseoEventHandler::ColosseoNewRecordHandler(PlainInfo*)
{
    Kelto::NotNull(Zuv::GetService<server::ColosseoService>())->GetColosseoDynamicLog(nullptr);
}

void ColosseoEventHandler::SystemErrorCodeHandler(ErrorInfo* info)
{
    SystemErrorCodeArgs* args = Kelto::NotNull(Kelto::NotNull(info)->Args);
    basal::Properties* properties = Zuv::GetPValue();
    // Read anew for each error, so a changed property counts at once. If it holds 1203, only an
    // error with Code 1203 enters the arena; missing properties and a missing key both give 0.
    const int32_t code = properties != nullptr ? properties->GetInt(Kelto::Str(L::kColosseoReenterErrorKey), 0) : 0;
    // Without the key there is no arena code: a code of 0 reports no fault
    // and must not send the player back into the arena.
    if (code != 0 && args->Code == code)
        Enter();
}
}  // namespace vask::zuv::colosseo

KELTO_DEFINE(vask::zuv::colosseo::ColosseoEventHandler)
