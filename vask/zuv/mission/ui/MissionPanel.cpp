/*
 * Shows the list of missions for one panel and lets the player claim a reward or jump to where the
 * work is done. The panel controller gathers, sorts and hands missions to row objects it reuses;
 * each row controller draws one mission and answers its clicks. Both hold an IsChange flag and do
 * their drawing from Update, so setting data and drawing it are separate steps. A claim goes to
 * the mission service and blocks further claims from that row until the answer. A jump that opens
 * a view hides the panel and leaves its key with MissionOperationManager, which shows it again.
 */
#include "vask/zuv/mission/ui/MissionPanel.h"

#include <string>

#include "LudraEngine/Bounds.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/commonicon/AwardItemList.h"
#include "vask/zuv/main/commonicon/CommonIconController.h"
#include "vask/zuv/mission/Mission.h"
#include "vask/zuv/mission/ui/MissionOperationTypes.h"
#include "vask/zuv/mission/ui/ZuvMissionScreensLiterals.h"

namespace vask::zuv::mission
{
namespace
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::ZuvLudraUtil;
using basal::domain::ZuvColor;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using LudraEngine::GameObject;
using Effect = vask::widgets::UILabel::Effect;
using GuideEvent = MainEvents::E<GuideOperateArgs*>;

// Tests the pointer first and then the engine's own conversion to bool, so a reference that is set
// but no longer counts as a live object is treated as absent.
bool Present(GameObject* obj)
{
    return obj != nullptr && LudraEngine::Object::op_Implicit(obj);
}

// Returns null both for an absent object and for a missing component, so callers can skip an
// optional part with a single if.
template <class T>
T* PartOf(GameObject* obj)
{
    return Present(obj) ? obj->GetComponent<T>() : nullptr;
}

// Must name the same types as the DAILY list in MissionTypes::Build. A type added there but not
// here would appear in the daily panel with its reward drawn in the goods grid.
bool DailyPanelType(MissionType type)
{
    return type == MissionType::DAILY || type == MissionType::CARD || type == MissionType::MEAL;
}
}  // namespace

// ----- MissionPanelController

void MissionPanelController::Ctor()
{
    // Starts as an empty list because UpdateMissionList passes it on and ClearItem loops over it
    // without a null check.
    itemList = Kelto::New<Objects>();
    missionType = MissionType::DAILY;
}

void MissionPanelController::Awake()
{
    // missionItem is the pattern for the rows and is not a mission itself, so it stays hidden.
    SetShown(missionItem, false);
    ResetScrollBar();
}

void MissionPanelController::Start()
{
    SetOnClick(closeBtn, common::ClickHandler::Bind<&MissionPanelController::CloseHandler>(this));
    SetOnClick(clickBg, common::ClickHandler::Bind<&MissionPanelController::CloseHandler>(this));
    Listen(true);
}

void MissionPanelController::OnDestroy()
{
    Listen(false);
}

// Adds or removes both mission event handlers. The delegates are bound anew on each call, so
// removal relies on delegates with the same target and method being equal. Start and OnDestroy
// must stay paired, or a destroyed panel would still be called.
void MissionPanelController::Listen(bool on)
{
    auto* owner = MissionEventsEx::OwnerChange::Handler::Bind<&MissionPanelController::MissionOwnerChangeHandler>(this);
    auto* state = MissionEventsEx::StateChange::Handler::Bind<&MissionPanelController::MissionStateChangeHandler>(this);
    MissionEventsEx::OwnerChange* ownerChange = MissionEventsEx::GetOnMissionOwnerChange(nullptr);
    MissionEventsEx::StateChange* stateChange = MissionEventsEx::GetOnMissionStateChange(nullptr);
    if (on)
    {
        ownerChange->Add(owner);
        stateChange->Add(state);
        return;
    }
    ownerChange->Remove(owner);
    stateChange->Remove(state);
}

// Every type but DAILY gives the goal view's key. HidePanelFor stores this key, so it must be the
// one under which the view manager knows the panel.
const char* MissionPanelController::ViewKey()
{
    return missionType == MissionType::DAILY ? ViewKeys::DAILY_MISSION_VIEW : ViewKeys::GOAL_MISSION_VIEW;
}

void MissionPanelController::CloseHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLOSEUI());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKey()));
}

void MissionPanelController::Update()
{
    if (!IsChange)
        return;
    // Cleared before the rebuild, so a change flagged while the list is being built causes another
    // one next frame. Several changes within one frame cost a single rebuild.
    IsChange = false;
    UpdateMissionList();
}

// Stores the type and returns the scroll bar to 0; the rows follow at the next rebuild, when
// IsChange is set.
void MissionPanelController::set_MissionType(mission::MissionType value)
{
    missionType = value;
    ResetScrollBar();
}

void MissionPanelController::ResetScrollBar()
{
    if (auto* bar = PartOf<vask::widgets::UIScrollBar>(scrollBar))
        bar->set_value(0);
}

MissionOwner* MissionPanelController::GetMissionOwner()
{
    return Kelto::NotNull(basal::domain::DomainUtil::GD<MissionOwner>());
}

// Rebuilds the list from the owner's current data. missionType has to be DAILY or GOAL here, since
// GetRelateTypeList raises for other types.
void MissionPanelController::UpdateMissionList()
{
    MissionOwner* owner = GetMissionOwner();
    auto* missions = Kelto::New<MissionOwner::Missions>();
    MissionTypes::Types* types = MissionTypes::GetRelateTypeList(missionType);
    for (int32_t t = 0; t < types->get_Count(); ++t)
    {
        MissionOwner::Missions* ofType = owner->GetMissionList(types->get_Item(t));
        for (int32_t i = 0; i < ofType->get_Count(); ++i)
            missions->Add(ofType->get_Item(i));
    }
    // Sorting waits until all types are merged, so DAILY, CARD and MEAL missions are ordered among
    // each other and not type by type.
    Kelto::New<CommonMissionComparer>()->Sort(missions);
    const int32_t count = missions->get_Count();
    // The old rows go in and the list to use from now on comes back, so rows are reused across
    // rebuilds. Row i then belongs to mission i of the sorted list.
    itemList = ZuvLudraUtil::GetShowGameObjectList(missionItem, count, itemList, grid, false);
    bool anyFinished = false;
    for (int32_t i = 0; i < count; ++i)
    {
        Mission* shown = missions->get_Item(i);
        // This just stores the mission and flags the row, which redraws in its own Update.
        Kelto::NotNull(itemList->get_Item(i)->GetComponent<MissionItemController>())->set_Mission(shown);
        anyFinished = anyFinished || shown->get_Finished();
    }
    if (auto* layout = PartOf<vask::widgets::UIGrid>(grid))
        layout->Reposition();
    // A finished mission anywhere in the list sends the scroll bar back to 0; otherwise the
    // player's position is kept.
    if (anyFinished)
        ResetScrollBar();
}

// Gives the rows back to the asset storage. The fresh list matters: with the old one, the next
// rebuild would reuse objects the storage already holds.
void MissionPanelController::ClearItem()
{
    basal::AssetStorage* storage = Kelto::NotNull(Zuv::get_AS());
    for (int32_t i = 0; i < itemList->get_Count(); ++i)
        storage->Back(itemList->get_Item(i));
    itemList = Kelto::New<Objects>();
}

// ----- MissionItemController

void MissionItemController::set_Mission(mission::Mission* value)
{
    mission = value;
    // Flagged even when the same mission is set again, because its state may have changed while
    // the object stayed the same.
    IsChange = true;
}

void MissionItemController::Awake()
{
    // The look of an unfinished mission, held until the first Redraw knows the real state.
    SetShown(unfinishBg, true);
    SetShown(finishBg, false);
    SetShown(rewardBtn, false);
    SetShown(linkBtn, false);
}

void MissionItemController::Start()
{
    using Listener = vask::widgets::UIEventListener;
    Listener* own = Listener::Get(get_gameObject());
    // The whole row and the reward button share ClickHandler, so tapping anywhere on a finished
    // row claims its reward.
    own->onClick = Listener::VoidDelegate::Bind<&MissionItemController::ClickHandler>(this);
    own->onPress = Listener::BoolDelegate::Bind<&MissionItemController::PressHandler>(this);
    SetOnClick(rewardBtn, common::ClickHandler::Bind<&MissionItemController::ClickHandler>(this));
    SetOnClick(linkBtn, common::ClickHandler::Bind<&MissionItemController::LinkHandler>(this));
}

// Tied to enabling rather than to Start, so rows of a panel hidden by HidePanelFor stop answering
// guide events until the panel is shown again.
void MissionItemController::OnEnable()
{
    MainEventsEx::GetMainEvents(nullptr)->onGuideOperate->Add(
        GuideEvent::Handler::Bind<&MissionItemController::GuideOperateHandler>(this));
}

void MissionItemController::OnDisable()
{
    MainEventsEx::GetMainEvents(nullptr)->onGuideOperate->Remove(
        GuideEvent::Handler::Bind<&MissionItemController::GuideOperateHandler>(this));
}

void MissionItemController::Update()
{
    // The flag stays set while there is no mission, so nothing is lost before one arrives.
    if (!IsChange || mission == nullptr)
        return;
    IsChange = false;
    Redraw();
}

// True for the DAILY type alone, unlike DailyPanelType, which also takes CARD and MEAL. Raises
// when no mission is set.
bool MissionItemController::IsDailyMission()
{
    return Kelto::NotNull(mission.Get())->get_MissionType() == MissionType::DAILY;
}

bool MissionItemController::IsCardMission()
{
    return Kelto::NotNull(mission.Get())->get_MissionType() == MissionType::CARD;
}

bool MissionItemController::IsMealMission()
{
    return Kelto::NotNull(mission.Get())->get_MissionType() == MissionType::MEAL;
}

// Called from Update, which has already ruled out a null mission. Rows are reused, so each part is
// set for both outcomes, shown or hidden, and nothing of the former mission remains.
void MissionItemController::Redraw()
{
    Mission* shown = mission;
    if (auto* sprite = PartOf<vask::widgets::UISprite>(icon))
        if (main::IconManager* icons = Zuv::IconManager)
            icons->GetUIIcon(sprite, shown->ItemID);
    if (Present(missionName))
        ZuvLudraUtil::SetLabelText(missionName, shown->get_Name(), ZuvColor::YELLOW, Effect::Shadow);
    if (Present(missionDesc))
        ZuvLudraUtil::SetLabelText(missionDesc, shown->get_Desc(), ZuvColor::WHITE, Effect::Shadow);
    const bool finished = shown->get_Finished();
    SetShown(rewardBtn, finished);
    SetShown(linkBtn, shown->get_Accepted() && shown->get_HasLink());
    ShowBackgrounds(false);
    DrawReward();
    if (Present(timeWord))
        SetShown(timeWord, shown->get_MissionSpecialType() == MissionSpecialType::TIME && !finished);
    // Fits the background to the name and so must follow the SetLabelText call above. The measured
    // width is cut to a whole number before 10 is added: 120.7 gives 130.
    if (DailyPanelType(shown->get_MissionType()) && Present(missionName))
        if (auto* back = PartOf<vask::widgets::UIWidget>(nameBg))
            back->set_width(static_cast<int32_t>(Kelto::NotNull(missionName->GetComponent<vask::widgets::UIWidget>())
                                                     ->CalculateBounds()
                                                     .get_size()
                                                     .x) +
                            10);
    DrawProgress();
}

void MissionItemController::DrawReward()
{
    basal::domain::AwardPack* pack = mission->get_AwardPack();
    // Daily panel types hand the whole pack to one award list; the others get one icon per award
    // in the goods grid.
    if (DailyPanelType(mission->get_MissionType()))
    {
        if (auto* list = PartOf<main::AwardItemListController>(awardItemList))
            list->set_AwardPack(pack);
        return;
    }
    basal::domain::AwardPack::List* awards = pack->GetAwardList();
    const int32_t count = awards->get_Count();
    // Reuses the icons of the last drawing in the same way the panel reuses its rows, so goodsList
    // must be replaced by the returned list.
    goodsList = ZuvLudraUtil::GetShowGameObjectList(goodsItem, count, goodsList, goodsGrid, false);
    for (int32_t i = 0; i < count; ++i)
    {
        auto* item = Kelto::NotNull(goodsList->get_Item(i)->GetComponent<main::CommonIconController>());
        item->set_ShowNum(true);
        item->SetListener(true);
        item->UpdateData(awards->get_Item(i));
    }
    if (auto* layout = PartOf<vask::widgets::UIGrid>(goodsGrid))
        layout->Reposition();
}

void MissionItemController::DrawProgress()
{
    if (!Present(missionCondition))
        return;
    auto* label = Kelto::NotNull(missionCondition->GetComponent<vask::widgets::UILabel>());
    label->set_applyGradient(false);
    SetShown(missionCondition, mission->get_Accepted());
    // Emptied first because MEAL, GOAL and the activity types write no text below and would
    // otherwise keep that of the row's former mission.
    label->set_text(Kelto::Str(""));
    const MissionType type = mission->get_MissionType();
    if (type == MissionType::DAILY)
    {
        MissionCondition* first = mission->GetFirstCondition();
        // Shows the first condition as current count, separator, expected count, so 3 of 5 puts 3
        // before the separator and 5 after it. A mission without conditions gets an empty text.
        const std::string text = first != nullptr ? std::to_string(first->CurrentNum) + L::kBoxCountSeparator +
                                                        std::to_string(first->ExpectNum)
                                                  : std::string();
        ZuvLudraUtil::SetLabelText(missionCondition, Kelto::Str(text), ZuvColor::WHITE, Effect::Shadow);
    }
    else if (type == MissionType::CARD)
        ZuvLudraUtil::SetLabelText(missionCondition, Kelto::Str(L::kMissionCardProgress), ZuvColor::YELLOW, Effect::Shadow);
}

// Shows exactly one of the two backgrounds. A finished row looks unfinished while pressed, which
// is its press effect; an unfinished row does not change. A row without a mission counts as
// unfinished.
void MissionItemController::ShowBackgrounds(bool pressed)
{
    const bool finished = mission != nullptr && mission->get_Finished();
    const bool pressedFinished = pressed && finished;
    SetShown(unfinishBg, pressedFinished || !finished);
    SetShown(finishBg, !pressedFinished && finished);
}

void MissionItemController::ClickHandler(GameObject*)
{
    // requestRewarded drops further clicks while a claim is on its way, so one row does not send
    // the same claim twice.
    if (mission == nullptr || !mission->get_Finished() || requestRewarded)
        return;
    PlaySound(main::ZuvAudioName::COMMON_RECEIVE());
    basal::domain::AwardPack::List* awards = mission->get_AwardPack()->GetAwardList();
    // Checked before anything is sent: if the goods would pass their limit, the player gets a tip,
    // and the flag stays false so a later click can try again.
    if (ZuvLudraUtil::CheckGoodsUpperBound(awards))
    {
        ZuvLudraUtil::ShowGoodsUpperBoundTip(awards);
        return;
    }
    // Set before the call, so that an answer arriving during it clears the flag instead of being
    // overwritten.
    requestRewarded = true;
    Kelto::NotNull(Zuv::GetService<server::MissionService>())
        ->ReceiveMissionReward(mission->ItemID,
                               server::ResponseCallback::Bind<&MissionItemController::ReceiveMissionRewardHandler>(this));
}

void MissionItemController::ReceiveMissionRewardHandler(basal::ZuvResponse*)
{
    // Releases the row whatever the response says, so a refused claim can be tried again.
    requestRewarded = false;
}

void MissionItemController::PressHandler(GameObject*, bool pressed)
{
    ShowBackgrounds(pressed);
}

void MissionItemController::LinkHandler(GameObject*)
{
    if (mission == nullptr)
        return;
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    const MissionOperationType type = mission->get_MissionOperationType();
    Mission::Texts* params = mission->get_MissionOperationParam();
    // A badly written row parameter raises inside the operation. It is caught here and logged with
    // the mission's id, and the return keeps the panel visible, since no jump can be relied on.
    try
    {
        MissionOperationTypes::DoOperation(type, params);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("The go-to of the mission " + std::to_string(mission->ItemID) +
                                                  " has parameters that do not parse: " + e.what()));
        return;
    }
    // Other operations leave the panel active, even those that open a view themselves. Reading
    // entry 0 is fine here because the operation has just used it as the view key.
    if (type == MissionOperationType::OPEN_VIEW)
        HidePanelFor(Kelto::NotNull(params)->get_Item(0));
}

// Records which view was opened and which panel to bring back, then hides the panel. A row that
// sits outside a mission panel has nothing to hide.
void MissionItemController::HidePanelFor(System::String* openedKey)
{
    auto* panel = get_gameObject()->GetComponentInParent<MissionPanelController>();
    if (panel == nullptr)
        return;
    MissionOperationManager* manager = MissionOperationManager::Get();
    manager->OpenMissionViewKey = Kelto::Str(panel->ViewKey());
    manager->OpenViewKey = openedKey;
    // Deactivated, not closed: closing the mission view would make CloseViewHandler forget
    // OpenViewKey, and the panel would not come back.
    panel->get_gameObject()->SetActive(false);
}

// Lets the guide start a mission's jump as if its link had been clicked. All active rows receive
// the event, and the id in the first parameter picks the one that acts.
void MissionItemController::GuideOperateHandler(GuideInfo* info)
{
    GuideOperateArgs* args = Kelto::NotNull(info)->Args;
    if (args == nullptr || args->get_Type() != basal::ZuvOperationType::DO_MISSION || mission == nullptr)
        return;
    GuideOperateArgs::ParamList* params = args->get_Param();
    if (params == nullptr || params->get_Count() == 0 || params->get_Item(0) == nullptr)
        return;
    int32_t itemID = 0;
    // With the parameter "1203", the row showing mission 1203 jumps and the others ignore it. Text
    // that is no number fails TryParse and is ignored without raising. LinkHandler does not use
    // its argument, so null will do.
    if (System::Int32::TryParse(params->get_Item(0), itemID) && itemID == mission->ItemID)
        LinkHandler(nullptr);
}
}  // namespace vask::zuv::mission

KELTO_DEFINE(vask::zuv::mission::MissionPanelController)
KELTO_DEFINE(vask::zuv::mission::MissionItemController)
