/*
 * Turns a mission's operation type and text parameters into a jump to another screen. DoOperation
 * looks the type up in a lazily built map of handlers, and each handler parses its own parameters
 * and then opens a view, a box, a tab or a campaign level. MissionOperationManager keeps two keys,
 * the view that was opened and the mission panel that was hidden for it. Its close handler
 * compares the key of each closing view with the first and uses the second to find the panel
 * again. The keys are written from outside this class after the jump has succeeded.
 */
#include "vask/zuv/mission/ui/MissionOperationTypes.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/mission/ui/MissionPanel.h"
#include "vask/zuv/mission/ui/ZuvMissionScreensLiterals.h"
#include "vask/zuv/player/module/VIPOwner.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/shop/ShopTypes.h"
#include "vask/zuv/trial/Trial.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::mission
{
namespace
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::domain::DomainUtil;
using Params = MissionOperationTypes::Params;

// Reads the parameter at index as the name of a member of T, so the row's text must match a
// registered member name.
template <class T>
T Member(Params* params, int32_t index)
{
    return util::Enums::ToEnum<T>(Kelto::NotNull(params)->get_Item(index));
}

int32_t Decimal(Params* params, int32_t index)
{
    return System::Int32::Parse(Kelto::NotNull(params)->get_Item(index));
}

campaign::CampaignOwner* Campaigns()
{
    return Kelto::NotNull(DomainUtil::GD<campaign::CampaignOwner>());
}

// EMPTY needs a handler that does nothing, since a type without an entry would make the lookup in
// DoOperation raise.
void Nothing(Params*) {}

void OpenViewOperation(Params* params)
{
    Kelto::NotNull(params);
    MissionOperationTypes::OpenView(params->get_Item(0));
    // A tab needs both a group and an index, so the list must hold three entries: view key, group
    // name, tab number. With one or two entries the view opens on whatever tab it chooses.
    if (params->get_Count() >= 3)
        MissionOperationTypes::OpenTab(Member<common::ZuvTabType>(params, 1), Decimal(params, 2));
}

void BuyResource(Params* params)
{
    auto* args = main::ConfirmBoxManager::Params::New(1);
    args->Elements()[0] = Kelto::Box(Member<basal::domain::ResourcesType>(params, 0));
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::BUY_RES_BOX, args);
}

void OpenCampaign(Params* params)
{
    auto* row = DomainUtil::GetModel<campaign::ZuvCampaignLevelsModel>(Decimal(params, 0));
    Kelto::NotNull(row);
    // An open level goes through the shortcut event together with its row; a level that is not
    // open yet leads to the plain campaign view instead.
    if (Campaigns()->IsOpenCampaignLevel(row))
        campaign::CampaignEventsEx::GetCampaignEvents(nullptr)->onOpenCampaignByShortcut->Trigger(
            row, campaign::ShortcutOpenCampaignArgs::Create(row));
    else
        MissionOperationTypes::OpenView(Kelto::Str(ViewKeys::CAMPAIGN_VIEW));
}

void OpenCampaignByType(Params* params)
{
    const auto type = Member<campaign::CampaignType>(params, 0);
    campaign::CampaignOwner* owner = Campaigns();
    const int32_t chapters = owner->GetCampaignChapterList(type)->get_Count();
    // The count itself serves as the chapter number, so with 4 chapters chapter 4, the latest, is
    // asked for. With none, the lookup is skipped and chapter stays null.
    campaign::CampaignChapter* chapter = chapters > 0 ? owner->GetCampaignChapter(type, chapters) : nullptr;
    auto* levels = chapter != nullptr ? chapter->GetCampaignLevelInfoList() : nullptr;
    // With no chapter or no level there is nowhere to go, so the operation ends without opening a
    // view or showing a tip.
    if (levels == nullptr || levels->get_Count() == 0)
        return;
    campaign::CampaignLevelInfo* last = levels->get_Item(levels->get_Count() - 1);
    // Points the campaign at the last level in that chapter's list. It is set before OpenView so
    // that the choice is in place when the view opens.
    owner->CampaignParam = Kelto::New<campaign::CampaignParam>(last->get_ItemID(), chapters, type);
    MissionOperationTypes::OpenView(Kelto::Str(ViewKeys::CAMPAIGN_VIEW));
}

void OpenShop(Params* params)
{
    const auto type = Member<shop::ShopType>(params, 0);
    // The order decides the view: exchange shops have their own, and NORMAL opens without asking
    // the owner. Any other type must be open according to ShopOwner, or the player gets a tip and
    // no view.
    if (shop::ShopTypes::IsExchangeShopType(type))
        MissionOperationTypes::OpenView(Kelto::Str(ViewKeys::EXCHANGE_VIEW), Kelto::Box(type));
    else if (type == shop::ShopType::NORMAL)
        MissionOperationTypes::OpenView(Kelto::Str(ViewKeys::SHOP_VIEW), Kelto::Box(type));
    else if (Kelto::NotNull(DomainUtil::GD<shop::ShopOwner>())->IsOpen(type))
        MissionOperationTypes::OpenView(Kelto::Str(ViewKeys::SHOP_VIEW), Kelto::Box(type));
    else
        basal::ZuvLudraUtil::ShowLabelTip(Kelto::Str(L::kMissionShopClosedTip));
}

void OpenTrial(Params* params)
{
    MissionOperationTypes::OpenView(Kelto::Str(ViewKeys::TRIAL_VIEW), Kelto::Box(Member<trial::TrialClassify>(params, 0)));
}

void OpenVip(Params* params)
{
    const auto page = Member<player::VIPViewType>(params, 0);
    Kelto::NotNull(DomainUtil::GD<player::VIPOwner>())->OpenVIPView(page);
}
}  // namespace

MissionOperationTypes::OperationMap* MissionOperationTypes::Operations()
{
    if (OperationMap* map = operationMap)
        return map;
    // The map is filled through a local and stored at the end, so operationMap is either null or
    // complete. Add raises on a repeated key, so each operation type can have one handler; a new
    // enum member needs a line here.
    auto* map = Kelto::New<OperationMap>();
    map->Add(MissionOperationType::EMPTY, Operation::Bind<&Nothing>());
    map->Add(MissionOperationType::OPEN_VIEW, Operation::Bind<&OpenViewOperation>());
    map->Add(MissionOperationType::BUY_RESOURCE, Operation::Bind<&BuyResource>());
    map->Add(MissionOperationType::OPEN_CAMPAIGN, Operation::Bind<&OpenCampaign>());
    map->Add(MissionOperationType::OPEN_CAMPAIGN_BY_TYPE, Operation::Bind<&OpenCampaignByType>());
    map->Add(MissionOperationType::OPEN_SHOP, Operation::Bind<&OpenShop>());
    map->Add(MissionOperationType::OPEN_TRIAL, Operation::Bind<&OpenTrial>());
    map->Add(MissionOperationType::OPEN_VIP, Operation::Bind<&OpenVip>());
    operationMap = map;
    return map;
}

void MissionOperationTypes::DoOperation(MissionOperationType type, Params* params)
{
    // Runs the handler synchronously, so an exception from parsing reaches the caller. A type with
    // no entry raises from get_Item.
    Operations()->get_Item(type)->Invoke(params);
}

void MissionOperationTypes::OpenView(System::String* key)
{
    OpenView(key, nullptr);
}

void MissionOperationTypes::OpenView(System::String* key, System::Object* param)
{
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::NotNull(key), param);
}

void MissionOperationTypes::OpenTab(common::ZuvTabType group, int32_t index)
{
    // The registry is asked now, not after the wait: a group already known gives a delay of 0, an
    // unknown one gets time for its view to register it.
    const float delay = main::ZuvTabManager::Get()->HasTab(group) ? 0.0f : kUnregisteredTabDelay;
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(SelectTab(group, index)), delay);
}

Kelto::Enumerator MissionOperationTypes::SelectTab(common::ZuvTabType group, int32_t index)
{
    // Gives up one frame before selecting, which adds to the delay passed to RunFiber.
    co_yield nullptr;
    main::ZuvTabManager::Get()->SelectTab(group, index);
}

// Every instance adds its own subscription, so a second one would handle each closing twice;
// callers should take the shared instance from Get.
void MissionOperationManager::Ctor()
{
    basal::ViewEvents::get_Instance()->onClose->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&MissionOperationManager::CloseViewHandler>(this));
}

MissionOperationManager* MissionOperationManager::Get()
{
    if (MissionOperationManager* ins = INS)
        return ins;
    auto* ins = Kelto::New<MissionOperationManager>();
    INS = ins;
    return ins;
}

void MissionOperationManager::CloseViewHandler(ViewInfo* info)
{
    basal::View* closing = Kelto::NotNull(info)->Sender;
    if (closing == nullptr || closing->get_Key() == nullptr)
        return;
    const std::string key = closing->get_Key()->ToUTF8();
    // An empty OpenViewKey means no jump is waiting for its return, so it must not match a closing
    // view.
    if (OpenViewKey != nullptr && OpenViewKey->get_Length() > 0 && key == OpenViewKey->ToUTF8())
    {
        // The panel is looked up by key at this moment rather than held, because it may have been
        // closed or destroyed while it was hidden.
        basal::View* panel = OpenMissionViewKey != nullptr ? Kelto::NotNull(Zuv::get_ViewManager())->GetView(OpenMissionViewKey) : nullptr;
        LudraEngine::GameObject* root = panel != nullptr ? panel->get_ViewRoot() : nullptr;
        if (root != nullptr && LudraEngine::Object::op_Implicit(root))
        {
            root->SetActive(true);
            // The panel rebuilds its list in its next Update, so progress made in the other view
            // shows up when it returns.
            if (auto* controller = root->GetComponent<MissionPanelController>())
                controller->IsChange = true;
        }
        // Cleared even when no panel was found, so that closing the same view again later does not
        // bring a panel back.
        OpenViewKey = Kelto::Str("");
    }
    else if (key == ViewKeys::GOAL_MISSION_VIEW || key == ViewKeys::DAILY_MISSION_VIEW)
        OpenViewKey = Kelto::Str("");
}
}  // namespace vask::zuv::mission

KELTO_DEFINE(vask::zuv::mission::MissionOperationTypes)
KELTO_DEFINE(vask::zuv::mission::MissionOperationManager)
