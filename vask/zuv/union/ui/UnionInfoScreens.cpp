// The guild's tabs, the information tab with its buttons and count-down, the
// applicants' red dot, the notice box, the member list with its rows, the
// member's card and its fighter slots.
#include <string>

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/filter/ShieldWordUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/common/ZuvTab.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/PlayerHeadController.h"
#include "vask/zuv/ranking/Ranking.h"
#include "vask/zuv/union/ui/UnionConfig.h"
#include "vask/zuv/union/ui/UnionScreenParts.h"
#include "vask/zuv/union/ui/UnionScreens.h"
#include "vask/zuv/union/ui/ZuvUnionUiLiterals.h"
#include "vask/zuv/union/ZuvUnionLiterals.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::union_
{
namespace
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using basal::domain::ZuvColor;
using common::SetOnClick;
using common::SetShown;
using LudraEngine::GameObject;
using main::ZuvAudioName;
using screenparts::ComponentOf;
using screenparts::Relayout;
using screenparts::Succeeded;
using screenparts::Escaped;
using screenparts::Lead;
using screenparts::Text;
using screenparts::Write;
using Click = common::ClickHandler;
using Callback = server::ResponseCallback;
using Loaded = screenparts::Loaded;

// A head without the controller is left as it is. The player is read only when the controller is
// found, and must not be null then.
void ShowHead(GameObject* head, basal::domain::BasePlayer* who)
{
    if (auto* portrait = ComponentOf<player::PlayerHeadController>(head))
        portrait->SetIcon(who->GetHeadID(), true);
}

// These indexes follow the order in which Tabs() adds its items and the order of the button and
// panel arrays below, so a change to one order has to be made in all of them. The activity tab is
// a plain 3, after these.
constexpr int32_t kInfoTab = 0;
constexpr int32_t kMemberTab = 1;
constexpr int32_t kBuildTab = 2;

// The registry's guild group, made with the four tabs' items when missing.
main::ZuvTabManager* Tabs()
{
    using common::ZuvTabItemType;
    main::ZuvTabManager* tabs = main::ZuvTabManager::Get();
    // The group is made on first use and then reused. The selection is kept in the manager rather
    // than only in the panel, so SelectedTab can read it back when the panel is enabled.
    if (!tabs->HasTab(common::ZuvTabType::UNION))
    {
        auto* items = Kelto::New<common::ZuvTab::ItemTypeList>();
        for (ZuvTabItemType item :
             {ZuvTabItemType::INFO, ZuvTabItemType::MEMBER, ZuvTabItemType::BUILD, ZuvTabItemType::ACTIVITY})
            items->Add(item);
        tabs->AddTab(common::ZuvTabType::UNION, items);
    }
    return tabs;
}

// The tab of the group's selected item.
int32_t SelectedTab()
{
    using common::ZuvTabItemType;
    switch (Tabs()->GetSelectedItemType(common::ZuvTabType::UNION))
    {
    case ZuvTabItemType::MEMBER:
        return kMemberTab;
    case ZuvTabItemType::BUILD:
        return kBuildTab;
    case ZuvTabItemType::ACTIVITY:
        return 3;
    default:
        return kInfoTab;
    }
}
}  // namespace

// --- The tabs.

void UnionInfoPanelController::Start()
{
    // SelectTab can run before this through OnEnable, so it calls this itself when infoController
    // is still empty. Running it twice only repeats the lookups.
    infoController = ComponentOf<UnionTotalInfoPanelController>(InfoPanel);
    memberController = ComponentOf<UnionMemberPanelController>(memberPanel);
    unionBuildInfoController = ComponentOf<UnionBuildInfoPanelController>(buildInfoPanel);
}

void UnionInfoPanelController::OnEnable()
{
    for (GameObject* tab : {infoBtn.Get(), memberBtn.Get(), buildBtn.Get(), activityBtn.Get()})
        SetOnClick(tab, Click::Bind<&UnionInfoPanelController::TabBtnHandler>(this));
    SelectTab(SelectedTab());
}

// Changes the stored selection without touching panels or toggles; the information tab shows the
// next time OnEnable reads that selection.
void UnionInfoPanelController::ResetTab()
{
    Tabs()->SelectTab(common::ZuvTabType::UNION, kInfoTab);
    selected = kInfoTab;
}

void UnionInfoPanelController::TabBtnHandler(GameObject* obj)
{
    screenparts::Sound(ZuvAudioName::COMMON_TABLE());
    GameObject* tabs[] = {infoBtn, memberBtn, buildBtn, activityBtn};
    // The tab is found by object identity, so an object that is none of the four selects nothing.
    for (int32_t i = 0; i < 4; ++i)
        if (tabs[i] == obj)
            SelectTab(i);
}

void UnionInfoPanelController::SelectTab(int32_t index)
{
    selected = index;
    Tabs()->SelectTab(common::ZuvTabType::UNION, index);
    GameObject* tabs[] = {infoBtn, memberBtn, buildBtn, activityBtn};
    GameObject* panels[] = {InfoPanel, memberPanel, buildInfoPanel, activityInfoPanel};
    // All four panels and toggles are set, not just the old and the new one, so the result does
    // not depend on what was showing. With index 1 the member panel is shown and its toggle is on,
    // while the other three are off.
    for (int32_t i = 0; i < 4; ++i)
    {
        const bool on = i == index;
        SetShown(panels[i], on);
        if (auto* toggle = ComponentOf<vask::widgets::UIToggle>(tabs[i]))
            toggle->set_value(on);
        // The tab's caption: the first child label.
        GameObject* caption = tabs[i] != nullptr && tabs[i]->get_transform()->get_childCount() > 0
                                  ? tabs[i]->get_transform()->GetChild(0)->get_gameObject()
                                  : nullptr;
        if (ComponentOf<vask::widgets::UILabel>(caption) != nullptr)
        {
            caption->GetComponent<vask::widgets::UILabel>()->set_color(
                basal::domain::ZuvColors::GetColor(on ? ZuvColor::PALE_WHITE : ZuvColor::WHITE));
            // This is a copy, so the change counts only once it is written back. The x is an
            // absolute 2 or 10, so selecting again does not push the caption further along, and y
            // and z keep their values.
            LudraEngine::Vector3 at = caption->get_transform()->get_localPosition();
            at.x = on ? 2.0f : 10.0f;
            caption->get_transform()->set_localPosition(at);
        }
    }
    if (infoController == nullptr)
        Start();
    // The information and build tabs take the owner already held. The member tab asks the server
    // on each selection and passes no callback, so its panel depends on its own ChangedHandler to
    // redraw. The activity tab needs nothing from here.
    switch (index)
    {
    case kInfoTab:
        if (infoController != nullptr)
            infoController->set_UnionOwner(screenparts::Owner());
        break;
    case kMemberTab:
        screenparts::Guild()->GetUnionMembers(nullptr);
        break;
    case kBuildTab:
        if (unionBuildInfoController != nullptr)
            unionBuildInfoController->set_UnionOwner(screenparts::Owner());
        break;
    default:
        break;
    }
}

// --- The information tab.

void UnionTotalInfoPanelController::Start()
{
    SetOnClick(changeAnnouncementBtn, Click::Bind<&UnionTotalInfoPanelController::ChangeAnnouncementHandler>(this));
    SetOnClick(unionListBtn, Click::Bind<&UnionTotalInfoPanelController::UnionListHandler>(this));
    SetOnClick(quitBtn, Click::Bind<&UnionTotalInfoPanelController::QuitHandler>(this));
    SetOnClick(dismissBtn, Click::Bind<&UnionTotalInfoPanelController::DismissHandler>(this));
    SetOnClick(cancelDismissBtn, Click::Bind<&UnionTotalInfoPanelController::CancelDismissHandler>(this));
    SetOnClick(unionShopBtn, Click::Bind<&UnionTotalInfoPanelController::ShopHandler>(this));
    SetOnClick(unionApplyBtn, Click::Bind<&UnionTotalInfoPanelController::ApplyListHandler>(this));
    Write(chairManDesc, Kelto::Str(L::kUnionChairmanCaption), ZuvColor::YELLOW);
}

// Within this class this member hides the Relayout imported from screenparts, so the grid calls in
// its methods come here. A missing UIGrid is skipped.
void UnionTotalInfoPanelController::Relayout(GameObject* grid)
{
    if (auto* layout = ComponentOf<vask::widgets::UIGrid>(grid))
        layout->Reposition();
}

void UnionTotalInfoPanelController::OnEnable()
{
    // Which buttons belong here depends on the player's position, and that is worked out only in
    // the Update redraw. Hiding them first keeps buttons from an earlier position from showing
    // until then.
    for (GameObject* button : {unionShopBtn.Get(), unionApplyBtn.Get(), unionListBtn.Get(), cancelDismissBtn.Get(), dismissBtn.Get(),
                               quitBtn.Get()})
        SetShown(button, false);
    Relayout(btnGrid);
    set_UnionOwner(screenparts::Owner());
    Listen(true);
}

void UnionTotalInfoPanelController::OnDisable()
{
    Listen(false);
}

// Both branches bind the same two methods on this object, so the Add made by OnEnable is matched
// by the Remove made by OnDisable. The calls have to stay paired, as nothing here remembers
// whether the panel is already listening.
void UnionTotalInfoPanelController::Listen(bool on)
{
    UnionEvents* events = UnionEvents::get_INS();
    auto* changed = UnionEvents::E::Handler::Bind<&UnionTotalInfoPanelController::ChangedHandler>(this);
    auto* finished = UnionEvents::E::Handler::Bind<&UnionTotalInfoPanelController::FinishCountDownHandler>(this);
    if (on)
    {
        events->onChangedUnionInfoDomain->Add(changed);
        events->onFinishCountDown->Add(finished);
        return;
    }
    events->onChangedUnionInfoDomain->Remove(changed);
    events->onFinishCountDown->Remove(finished);
}

void UnionTotalInfoPanelController::ChangedHandler(PlainInfo*)
{
    set_UnionOwner(screenparts::Owner());
}

void UnionTotalInfoPanelController::Update()
{
    UnionOwner* owner = unionOwner;
    // The count-down comes before the isChanged test because the remaining time can move without a
    // change event, so this label is written on each pass. With no owner, or a time of 0 or less,
    // it is blanked.
    if (owner != nullptr && owner->GetDismissTime() > 0)
        Write(dimissTimeLabel, Text(ZuvLudraUtil::GetAndSetColorStr(Kelto::Str(L::kUnionDismissLead), ZuvColor::LIGHT_GOLD)) +
                                   Text(basal::CommonUtil::GetTimeTextByFormat_1(owner->GetDismissTime())),
              ZuvColor::LIGHT_GOLD);
    else
        Write(dimissTimeLabel, std::string(), ZuvColor::LIGHT_GOLD);
    // Everything below runs once per change. A missing owner returns with the flag still set, so
    // the redraw waits for the owner instead of being lost.
    if (!isChanged || owner == nullptr)
        return;
    isChanged = false;
    Relayout(leftGrid);
    Write(unionName, Lead(L::kUnionNameLead, Escaped(owner->UnionName)), ZuvColor::WHITE);
    Write(leaderName, Lead(L::kUnionLeaderLead, Escaped(owner->ChairmanName)), ZuvColor::WHITE);
    Write(level, Lead(L::kUnionLevelLead, std::to_string(owner->Level) + L::kUnionLevelSuffix), ZuvColor::WHITE);
    Write(ranking, Lead(L::kUnionRankLead, std::to_string(owner->Rank)), ZuvColor::WHITE);
    Write(member, Lead(L::kUnionMemberLead, std::to_string(owner->MemberNum) + L::kUnionCountSeparator + std::to_string(owner->MaxMemberNum)),
          ZuvColor::WHITE);
    Write(build, Lead(L::kUnionBuildLead, std::to_string(owner->BuildExp)), ZuvColor::WHITE);
    Write(upgradeNeed, Lead(L::kUnionUpgradeLead, std::to_string(owner->MaxBuildExp)), ZuvColor::WHITE);
    // A chairman with 3600 left on the dismissal sees cancel but neither dismiss nor quit; with 0
    // left, dismiss takes the place of cancel. A vice chairman gets the notice and applicant
    // buttons plus quit, and an ordinary member gets quit without those two. The shop and the
    // guild list are open to all.
    const bool chairman = owner->UnionPosition == UnionPosition::CHAIRMAN;
    const bool leader = chairman || owner->UnionPosition == UnionPosition::VICE_CHAIRMAN;
    SetShown(changeAnnouncementBtn, leader);
    SetShown(unionApplyBtn, leader);
    SetShown(unionShopBtn, true);
    SetShown(unionListBtn, true);
    SetShown(cancelDismissBtn, chairman && owner->GetDismissTime() > 0);
    SetShown(dismissBtn, chairman && owner->GetDismissTime() <= 0);
    SetShown(quitBtn, !chairman);
    Relayout(btnGrid);
    Write(announcementLabel, Escaped(owner->Notice), ZuvColor::WHITE);
}

// The whole guild view closes, not just this tab, and the check skips the close when the view is
// no longer open.
void UnionTotalInfoPanelController::FinishCountDownHandler(PlainInfo*)
{
    if (Kelto::NotNull(Zuv::get_ViewManager())->IsOpened(Kelto::Str(ViewKeys::UNION_VIEW)))
        screenparts::CloseView(ViewKeys::UNION_VIEW);
}

void UnionTotalInfoPanelController::ChangeAnnouncementHandler(GameObject*)
{
    screenparts::Sound(ZuvAudioName::COMMON_CLICK());
    screenparts::LoadBox(UnionAssetBundleName::get_UNION_PANEL(), L::kUnionAnnouncementPrefab,
                         Loaded::Bind<&UnionTotalInfoPanelController::AnnouncementLoaded>(this));
}

void UnionTotalInfoPanelController::AnnouncementLoaded(GameObject* box)
{
    if (auto* dialog = ComponentOf<UnionChangeAnnoincementController>(box))
        dialog->SetAnnoincement(screenparts::Owner()->Notice);
    screenparts::OpenPopBox(this, box);
}

void UnionTotalInfoPanelController::UnionListHandler(GameObject*)
{
    screenparts::Sound(ZuvAudioName::COMMON_CLICK());
    constexpr int32_t kPageSize = 50;
    // The reply only marks the moment to go on. UnionListLoaded reads the entries from
    // UnionPanelController::get_RankingItemList, not from the response, so the box is loaded after
    // the request comes back.
    Kelto::NotNull(Zuv::GetService<server::RankService>())
        ->GetRanklist(static_cast<int32_t>(ranking::ZuvRankType::UNION_RANK), 1, kPageSize,
                      Callback::Bind<&UnionTotalInfoPanelController::RanklistCallback>(this));
}

void UnionTotalInfoPanelController::RanklistCallback(basal::ZuvResponse*)
{
    // Whatever the guild ranking holds shows, the reply's flag aside.
    screenparts::LoadBox(UnionAssetBundleName::get_UNION_PANEL(), L::kUnionListPrefab,
                         Loaded::Bind<&UnionTotalInfoPanelController::UnionListLoaded>(this));
}

void UnionTotalInfoPanelController::UnionListLoaded(GameObject* box)
{
    screenparts::OpenPopBox(this, box);
    if (auto* list = ComponentOf<UnionListPanelController>(box))
        list->SetItemList(UnionPanelController::get_RankingItemList());
}

void UnionTotalInfoPanelController::ApplyListHandler(GameObject*)
{
    screenparts::Sound(ZuvAudioName::COMMON_CLICK());
    // The applicants are fetched before the box is loaded, so a failed reply opens nothing.
    // ApplyListLoaded then reads them from the owner, not from the reply.
    screenparts::Guild()->GetApplicationList(Callback::Bind<&UnionTotalInfoPanelController::ApplyListCallback>(this));
}

void UnionTotalInfoPanelController::ApplyListCallback(basal::ZuvResponse* response)
{
    if (Succeeded(response))
        screenparts::LoadBox(UnionAssetBundleName::get_UNION_PANEL(), L::kUnionApplyPrefab,
                             Loaded::Bind<&UnionTotalInfoPanelController::ApplyListLoaded>(this));
}

void UnionTotalInfoPanelController::ApplyListLoaded(GameObject* box)
{
    if (auto* panel = ComponentOf<UnionApplyPanelController>(box))
        panel->set_UnionApplicantPlayerList(screenparts::Owner()->GetUnionApplicantPlayerList());
    screenparts::OpenPopBox(this, box);
}

void UnionTotalInfoPanelController::ShopHandler(GameObject*)
{
    screenparts::Sound(ZuvAudioName::COMMON_CLICK());
    constexpr int32_t kUnionShop = 6;
    screenparts::OpenView(ViewKeys::EXCHANGE_VIEW, Kelto::Box(kUnionShop));
}

void UnionTotalInfoPanelController::DismissHandler(GameObject*)
{
    screenparts::Sound(ZuvAudioName::COMMON_CLICK());
    // The request itself sits in SendDismiss, which is handed to the confirm box, so the click
    // alone sends nothing. The buttons change only in DismissCallback, after the server has
    // accepted.
    screenparts::Confirm(L::kUnionDismissQuestion, Kelto::Delegate<void()>::Bind<&UnionTotalInfoPanelController::SendDismiss>(this));
}

void UnionTotalInfoPanelController::SendDismiss()
{
    screenparts::Guild()->Dismiss(Callback::Bind<&UnionTotalInfoPanelController::DismissCallback>(this));
}

void UnionTotalInfoPanelController::DismissCallback(basal::ZuvResponse* response)
{
    if (!Succeeded(response))
        return;
    // Swaps the two buttons at once instead of waiting for a redraw. Cancel is moved onto the
    // position of dismiss because no grid layout runs here.
    SetShown(dismissBtn, false);
    if (cancelDismissBtn != nullptr && dismissBtn != nullptr)
        cancelDismissBtn->get_transform()->set_localPosition(dismissBtn->get_transform()->get_localPosition());
    SetShown(cancelDismissBtn, true);
    // Update takes its count-down from this same time on the owner, so setting it here lets the
    // label follow without asking for the guild again.
    screenparts::Owner()->SetDismissTime(UnionOwner::GetModelDismissTime());
}

void UnionTotalInfoPanelController::CancelDismissHandler(GameObject*)
{
    screenparts::Sound(ZuvAudioName::COMMON_CLICK());
    screenparts::Guild()->CancelDismiss(Callback::Bind<&UnionTotalInfoPanelController::CancelDismissCallback>(this));
}

void UnionTotalInfoPanelController::CancelDismissCallback(basal::ZuvResponse* response)
{
    if (!Succeeded(response))
        return;
    SetShown(cancelDismissBtn, false);
    SetShown(dismissBtn, true);
    Relayout(btnGrid);
    // A time of 0 makes Update blank the count-down label. It also makes a later redraw pick the
    // dismiss button for the chairman, which agrees with the swap made above.
    screenparts::Owner()->SetDismissTime(0);
}

void UnionTotalInfoPanelController::QuitHandler(GameObject*)
{
    screenparts::Sound(ZuvAudioName::COMMON_CLICK());
    screenparts::Confirm(L::kUnionQuitQuestion, Kelto::Delegate<void()>::Bind<&UnionTotalInfoPanelController::SendQuit>(this));
}

void UnionTotalInfoPanelController::SendQuit()
{
    screenparts::Guild()->Quit(Callback::Bind<&UnionTotalInfoPanelController::QuitCallback>(this));
}

void UnionTotalInfoPanelController::QuitCallback(basal::ZuvResponse* response)
{
    // After leaving there is no guild for the tabs to show, so the whole view closes; a failed
    // reply leaves it open.
    if (Succeeded(response))
        screenparts::CloseView(ViewKeys::UNION_VIEW);
}

// --- The applicants' red dot.

void UnionInfoActionBtnController::OnEnable()
{
    UnionEvents::get_INS()->onRefreshUnionApplicantList->Add(UnionEvents::E::Handler::Bind<&UnionInfoActionBtnController::RefreshHandler>(this));
    // Applicants may have changed while this was disabled and not subscribed, so the dot is
    // brought up to date by hand. The handler ignores its argument, which is why null will do.
    RefreshHandler(nullptr);
}

void UnionInfoActionBtnController::OnDisable()
{
    UnionEvents::get_INS()->onRefreshUnionApplicantList->Remove(
        UnionEvents::E::Handler::Bind<&UnionInfoActionBtnController::RefreshHandler>(this));
}

void UnionInfoActionBtnController::RefreshHandler(PlainInfo*)
{
    SetShown(redPoint, screenparts::Owner()->HasApplicant());
}

// --- The notice box.

void UnionChangeAnnoincementController::Start()
{
    Write(title, Kelto::Str(L::kUnionAnnouncementTitle), ZuvColor::BROWN);
    Write(descLabel, Kelto::Str(L::kUnionAnnouncementDesc), ZuvColor::WHITE);
    SetOnClick(sureBtn, Click::Bind<&UnionChangeAnnoincementController::SureBtnHandler>(this));
    inputUII = ComponentOf<vask::widgets::UIInput>(input);
    if (inputUII != nullptr)
        inputUII->characterLimit = CreateUnionPanelController::kNoticeCap;
}

void UnionChangeAnnoincementController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    if (inputUII == nullptr)
        inputUII = ComponentOf<vask::widgets::UIInput>(input);
    if (inputUII != nullptr)
        inputUII->set_defaultText(content != nullptr ? content.Get() : System::String::Empty());
}

void UnionChangeAnnoincementController::SureBtnHandler(GameObject*)
{
    System::String* value = inputUII != nullptr ? inputUII->get_value() : nullptr;
    // An empty notice is refused with a tip before any request is made, and a missing input counts
    // as empty too.
    if (value == nullptr || value->get_Length() == 0)
    {
        screenparts::Tip(L::kUnionAnnouncementEmptyTip);
        return;
    }
    screenparts::Sound(ZuvAudioName::COMMON_CLICK());
    // The input's own limit is set in Start, and the length is enforced again here before sending.
    // If the cap were 100, a text of 130 characters would go out as its first 100.
    if (value->get_Length() > CreateUnionPanelController::kNoticeCap)
        value = value->Substring(0, CreateUnionPanelController::kNoticeCap);
    // The word check runs on the shortened text, the same text that is sent, and a hit ends here
    // without a request.
    if (main::ShieldWordUtil::CheckContainShieldWord(value, true))
        return;
    // The reply handler needs the text: AnnounceCallback writes it to the owner once the server
    // accepts, and until then the owner keeps the old notice.
    sent = value;
    screenparts::Guild()->Announce(value, Callback::Bind<&UnionChangeAnnoincementController::AnnounceCallback>(this));
}

void UnionChangeAnnoincementController::AnnounceCallback(basal::ZuvResponse* response)
{
    if (!Succeeded(response))
        return;
    // The owner must have the new notice before the event is raised, because the information tab's
    // ChangedHandler takes the owner again and its redraw reads the notice from there.
    screenparts::Owner()->Notice = sent;
    screenparts::ClosePopBox(this);
    UnionEvents::get_INS()->onChangedUnionInfoDomain->Trigger(this, nullptr);
}

// --- The member list.

void UnionMemberPanelController::Start()
{
    // An owner that was set before Start still gets drawn; without one, the first draw waits.
    isChanged = unionOwner != nullptr;
}

void UnionMemberPanelController::OnEnable()
{
    if (auto* view = ComponentOf<vask::widgets::UIScrollView>(scrollView))
        view->ResetPosition();
    UnionEvents::get_INS()->onChangedUnionInfoDomain->Add(UnionEvents::E::Handler::Bind<&UnionMemberPanelController::ChangedHandler>(this));
}

void UnionMemberPanelController::OnDisable()
{
    UnionEvents::get_INS()->onChangedUnionInfoDomain->Remove(
        UnionEvents::E::Handler::Bind<&UnionMemberPanelController::ChangedHandler>(this));
}

void UnionMemberPanelController::ChangedHandler(PlainInfo*)
{
    set_UnionOwner(screenparts::Owner());
}

void UnionMemberPanelController::Update()
{
    if (!isChanged || unionOwner == nullptr)
        return;
    isChanged = false;
    UnionOwner::Members* members = unionOwner->GetUnionMemberInfoList();
    if (memberItem == nullptr || memberListGrid == nullptr)
        return;
    // The previous list goes in and the result is stored back, so row objects can carry over
    // between redraws. The loop below indexes this list by member position, so it has to hold an
    // object for each member.
    itemList = ZuvLudraUtil::GetShowGameObjectList(memberItem, members->get_Count(), itemList, memberListGrid, false);
    Relayout(memberListGrid);
    for (int32_t i = 0; i < members->get_Count(); ++i)
        if (auto* row = ComponentOf<UnionMemberItemController>(itemList->get_Item(i)))
        {
            row->UnionOwner = unionOwner.Get();
            row->set_UnionMemberInfo(members->get_Item(i));
        }
    if (auto* view = ComponentOf<vask::widgets::UIScrollView>(scrollView))
        view->ResetPosition();
}

// --- A member row.

void UnionMemberItemController::Start()
{
    SetOnClick(actionBtn, Click::Bind<&UnionMemberItemController::ActionBtnHandler>(this));
    controller = ComponentOf<player::PlayerHeadController>(head);
    vipController = ComponentOf<UnionVipInfoController>(vip);
}

void UnionMemberItemController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    UnionMemberInfo* who = Kelto::NotNull(unionMemberInfo.Get());
    ShowHead(head, who);
    Write(nameLabel, Escaped(who->get_Name()), ZuvColor::GOLD);
    Write(levelLabel, std::to_string(who->get_Level()), ZuvColor::WHITE);
    Write(positionLabel, who->GetUnionPositionName(), ZuvColor::WHITE);
    Write(totalContribution, std::string(L::kUnionContributionLead) + std::to_string(who->UnionContribution), ZuvColor::WHITE);
    Write(ranking, std::string(L::kUnionArenaRankPrefix) + std::to_string(who->ColoseoRank), ZuvColor::GOLD);
    // Start may have found no controller or not have run yet, so the lookup is tried again;
    // without one the row simply shows no VIP level.
    if (vipController == nullptr)
        vipController = ComponentOf<UnionVipInfoController>(vip);
    if (vipController != nullptr)
        vipController->set_VipLevel(who->vipLevel);
    Write(buildDescLabel, who->GetBuildDesc(), ZuvColor::WHITE);
    // The player's own row gets no action button, since the box offers what one member may do to
    // another.
    SetShown(actionBtn, !who->IsMyself());
}

void UnionMemberItemController::ActionBtnHandler(GameObject*)
{
    screenparts::Sound(ZuvAudioName::COMMON_CLICK());
    screenparts::LoadBox(UnionAssetBundleName::get_UNION_PANEL(), L::kUnionActionBoxPrefab,
                         Loaded::Bind<&UnionMemberItemController::ActionBoxLoaded>(this));
}

void UnionMemberItemController::ActionBoxLoaded(GameObject* obj)
{
    auto* box = ComponentOf<UnionActionBoxController>(obj);
    UnionMemberInfo* who = unionMemberInfo;
    // The member is read when the box has loaded, not at the click. A box without its controller,
    // or a row without a member, is not opened.
    if (box == nullptr || who == nullptr)
        return;
    box->PlayerID = who->PlayerID;
    // Both positions count, the player's own first and the other member's second. Swapping them
    // would ask what that member may do to the player.
    box->set_UnionActionTypeList(UnionActionTypes::Allowed(screenparts::Owner()->UnionPosition, who->UnionPositionID));
    box->UnionMemberInfo = who;
    screenparts::OpenPopBox(this, obj);
}

// --- The member's card.

void UnionCheckMemberInfoPanelController::Start()
{
    SetOnClick(closeBtn, Click::Bind<&UnionCheckMemberInfoPanelController::CloseBtnHandler>(this));
}

void UnionCheckMemberInfoPanelController::CloseBtnHandler(GameObject*)
{
    screenparts::CloseView(ViewKeys::UNION_MEMBER_CHECK_VIEW);
}

void UnionCheckMemberInfoPanelController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    UnionMemberInfo* who = Kelto::NotNull(unionMemberInfo.Get());
    ShowHead(head, who);
    Write(levelLabel, Lead(L::kUnionLevelLead, std::to_string(who->get_Level())), ZuvColor::WHITE);
    Write(nameLabel, Escaped(who->get_Name()), ZuvColor::WHITE);
    Write(rankingLabel, Lead(L::kUnionRankLead, std::to_string(who->ColoseoRank)), ZuvColor::WHITE);
    // The guild name is taken from the player's own guild, not from the member's record, so the
    // card assumes that the member shown belongs to it.
    Write(unionNameLabel, Lead(L::kUnionOwnGuildLead, Escaped(screenparts::Owner()->UnionName)), ZuvColor::WHITE);
    // Power has two sources. Without a formation the member's own figure is shown and no slots are
    // built; with one, the formation's figure is shown and its fighters get slots.
    if (!who->HasFormation())
    {
        Write(powerLabel, Lead(L::kUnionPowerLead, std::to_string(who->get_Power())), ZuvColor::WHITE);
        return;
    }
    fighter::FighterFormation* team = who->Formation;
    Write(powerLabel, Lead(L::kUnionPowerLead, std::to_string(team->Power)), ZuvColor::WHITE);
    fighter::FighterFormation::Fighters* fighters = team->GetFighterList();
    if (formationItem == nullptr || grid == nullptr)
        return;
    // The list is reused as in the member list, with one slot per fighter, but the slots are
    // filled right here through UpdateByData instead of waiting for their own Update.
    itemList = ZuvLudraUtil::GetShowGameObjectList(formationItem, fighters->get_Count(), itemList, grid, false);
    Relayout(grid);
    for (int32_t i = 0; i < fighters->get_Count(); ++i)
        if (auto* slot = ComponentOf<UnionFighterItemController>(itemList->get_Item(i)))
            slot->UpdateByData(fighters->get_Item(i));
}

// --- A fighter slot.

void UnionFighterItemController::UpdateByData(fighter::FighterInfo* info)
{
    Kelto::NotNull(info);
    fighter::FighterInfo* shown = fighterInfo;
    auto* sprite = ComponentOf<vask::widgets::UISprite>(icon);
    // The icon is asked for again only when the avatar's text differs from the one shown, so a new
    // level or star count for the same avatar leaves the picture alone. A slot that holds no
    // fighter counts as different.
    if (shown == nullptr || Text(shown->GetAvatarID()) != Text(info->GetAvatarID()))
    {
        // Counts the times an icon was due, even when the manager or the sprite is missing and
        // nothing is loaded.
        ++IconLoads;
        if (main::IconManager* icons = Zuv::IconManager; icons != nullptr && sprite != nullptr)
            icons->GetUIIcon(sprite, info->ItemID);
    }
    SetShown(icon, true);
    // A graded quality ("purple_2") frames as its base grade with the grade's icon.
    const std::string quality = Text(util::Enums::GetName(info->FighterQuality)->ToLowerInvariant());
    // In "purple_2" the underscore is at 6, so substr(0, 6) gives "purple" for the frame, while
    // the grade icon uses the full name. A name with no underscore gives npos: substr then takes
    // the whole word and the grade icon is hidden.
    const size_t grade = quality.find('_');
    common::SetSprite(bg, std::string(L::kUnionFighterFramePrefix) + quality.substr(0, grade));
    SetShown(qualityIcon, grade != std::string::npos);
    common::SetSprite(qualityIcon, std::string(L::kUnionFighterFramePrefix) + quality);
    // Stored only now, because the avatar test above compares against the fighter shown before.
    fighterInfo = info;
    // A negative star count is taken as 0, so the list is not asked for a count below zero.
    if (star != nullptr && starGrid != nullptr)
        starList = ZuvLudraUtil::GetShowGameObjectList(star, info->Star > 0 ? info->Star : 0, starList, starGrid, false);
    Relayout(starGrid);
    Write(levelLabel, std::to_string(info->Level), ZuvColor::WHITE);
    SetShown(levelCon, true);
}

void UnionFighterItemController::Reset()
{
    // Forgetting the fighter makes the next UpdateByData ask for the icon again, even for the same
    // avatar.
    fighterInfo = nullptr;
    SetShown(icon, false);
    common::SetSprite(bg, L::kUnionFighterEmptyFrame);
    common::SetSprite(qualityIcon, L::kUnionFighterEmptyFrame);
    // A count of 0 asks for no stars, while the list is stored back for the next fighter.
    if (star != nullptr && starGrid != nullptr)
        starList = ZuvLudraUtil::GetShowGameObjectList(star, 0, starList, starGrid, false);
    Relayout(starGrid);
    SetShown(levelCon, false);
}

void UnionFighterItemController::Update()
{
    // Runs on each pass with no changed flag, so the stars are laid out again even when no fighter
    // was set.
    Relayout(starGrid);
}
}  // namespace vask::zuv::union_

KELTO_DEFINE_NAMED(vask::zuv::union_::UnionInfoPanelController, "", "UnionInfoPanelController")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionTotalInfoPanelController, "", "UnionTotalInfoPanelController")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionInfoActionBtnController, "", "UnionInfoActionBtnController")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionChangeAnnoincementController, "", "UnionChangeAnnoincementController")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionMemberPanelController, "", "UnionMemberPanelController")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionMemberItemController, "", "UnionMemberItemController")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionCheckMemberInfoPanelController, "", "UnionCheckMemberInfoPanelController")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionFighterItemController, "", "UnionFighterItemController")
