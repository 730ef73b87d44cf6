/*
 * Connects the ranking data to the server, the city menu and the views. RankingScreensConfig
 * installs the event handler, the reply handler and the view. A menu click then travels through
 * OpenRankView as a boxed rank type and comes back in ViewOpenedHandler, which passes it to the
 * screen; rank-list replies are stored first and announced second. Team fetches share a static
 * counter, which decides whether a reply may still open the player view.
 */
#include "vask/zuv/ranking/ui/RankingModule.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "vask/dto/RankDTO.h"
#include "vask/dto/RanklistDTO.h"
#include "vask/dto/TeamInfoDTO.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/rows/FormationRecords.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/colosseo/Colosseo.h"
#include "vask/zuv/colosseo/ColosseoSOHandler.h"
#include "vask/zuv/common/MenuController.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/modules/manor/ManorTypes.h"
#include "vask/zuv/ranking/RankingRecords.h"
#include "vask/zuv/ranking/ui/RankScreen.h"
#include "vask/zuv/ranking/ui/ZuvRankingScreensLiterals.h"

namespace vask::zuv::ranking
{
namespace L = LudraLiterals;
using basal::ViewKeys;

System::String* RankAssetBundleName::get_Rank()
{
    return Kelto::Str(L::kRankBundle);
}

void RankingUtil::HandleRankListDTO(dto::RanklistDTO* page)
{
    RankingRecords::HandleRankListDTO(page);
}

RankingItem* RankingUtil::CreateRankingItem(dto::RankDTO* record, ZuvRankType type)
{
    return RankingRecords::CreateRankingItem(record, type);
}

// The request number is captured by value together with the entry. After two calls numbered 1 and
// 2, reply 1 finds the counter at 2 and only fills its own entry, while reply 2 also opens the
// view.
void RankingUtil::GetPlayerFormation(RankingItem* entry)
{
    // The ID is read first, so a null entry is caught before the shared fetch state changes.
    const int64_t id = Kelto::NotNull(entry)->GetField<int64_t>(RankingFieldType::ID);
    requestFormationRankingItem = entry;
    const int32_t request = ++requestFormationCount;
    Kelto::NotNull(Zuv::GetService<server::FormationService>())
        ->GetColosseoTeamInfo(id, server::ResponseCallback::FromLambda([entry, request](basal::ZuvResponse* response) {
            GetPlayerFormationHandler(entry, request, response);
        }));
}

void RankingUtil::GetPlayerFormationHandler(RankingItem* entry, int32_t request, basal::ZuvResponse* response)
{
    // A failure does not turn the counter back. If the latest fetch fails, an earlier reply
    // arriving afterwards still counts as outdated and opens nothing.
    if (response == nullptr || !response->get_Succeed())
        return;
    fighter::FighterFormation* formation = fighter::FormationRecords::SetTeamFormation(response->GetDTO<dto::TeamInfoDTO>());
    // No formation in the reply: the view shows an empty lineup rather than
    // one left from an earlier fetch.
    Kelto::NotNull(entry)->AddField(RankingFieldType::Formation,
                                    formation != nullptr ? formation : Kelto::New<fighter::FighterFormation>());
    // This test comes after the entry is filled, so an outdated reply still leaves its formation
    // there.
    if (request != requestFormationCount)
        return;
    Kelto::NotNull(Zuv::get_ViewManager())
        ->OpenView(Kelto::Str(ViewKeys::COLOSSEO_RANK_PLAYER_VIEW), colosseo::ColosseoSOHandler::CreateColosseoPlayer(entry));
}

void RankingUtil::OpenRankView(ZuvRankType type)
{
    // The type is boxed as ZuvRankType itself because ViewOpenedHandler compares the exact class;
    // a boxed integer would open the screen without selecting a type.
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKeys::RANK_VIEW), Kelto::Box(type));
}

void RankingSOHandler::OnInit()
{
    AddListen(server::RankService::OPERATION_ID_GetRanklist, Callback::Bind<&RankingSOHandler::GetRankingHandler>(this),
              basal::SOListenType::SUCCEED);
}

void RankingSOHandler::GetRankingHandler(basal::ZuvResponse* response)
{
    // The listener asks for successful replies only, but the handler checks again, so a direct
    // call with a failed reply also stores and announces nothing.
    if (!Kelto::NotNull(response)->get_Succeed())
        return;
    auto* page = response->GetDTO<dto::RanklistDTO>();
    // Without a page there is neither a type to announce nor anything to store, so the reply ends
    // in a warning.
    if (page == nullptr)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("ranking: a rank-list reply carries no rank list"));
        return;
    }
    // Storing comes before the event so that listeners who read the ranking find the new page.
    RankingRecords::HandleRankListDTO(page);
    RankingEventsEx::GetOnRankingChange(nullptr)->Trigger(
        this, RankingEventArgs::Create(static_cast<ZuvRankType>(page->get_rankType())));
}

void RankingEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    // Both handlers are bound to this object and stay subscribed after the call, so running
    // AfterAdded twice on one handler would subscribe it twice.
    manor::ManorEvents::get_INS()->onManorMenuClick->Add(
        manor::ManorEvents::E<manor::ManorMenuArgs*>::Handler::Bind<&RankingEventHandler::ManorMenuHandler>(this));
    basal::ViewEvents::get_Instance()->onOpened->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&RankingEventHandler::ViewOpenedHandler>(this));
}

void RankingEventHandler::ManorMenuHandler(MenuInfo* info)
{
    manor::ManorMenuInfo* entry = Kelto::NotNull(Kelto::NotNull(Kelto::NotNull(info)->Args)->get_Info());
    // The menu event is raised for the city's other entries too, and those are ignored here.
    if (entry->GetManorMenuType() != manor::ManorMenuType::RANK)
        return;
    basal::Properties* values = Zuv::GetPValue();
    // Without properties, or without this key, the required level is 0, so the entry is open from
    // the start.
    const int32_t required = values != nullptr ? values->GetInt(Kelto::Str(L::kRankOpenLevelKey), 0) : 0;
    // The required level itself is enough: with 5 configured, level 4 gets the tip and level 5
    // opens the screen.
    if (basal::domain::DomainHost::GetPlayerLevel() >= required)
        return RankingUtil::OpenRankView(ZuvRankType::PLAYER_LEVEL_RANK);
    System::Object* args[1] = {Kelto::Box(required)};
    basal::ZuvLudraUtil::ShowLabelTip(Kelto::FormatComposite(Kelto::Str(L::kRankOpenLevelTip), args, 1));
}

void RankingEventHandler::ViewOpenedHandler(ViewInfo* info)
{
    basal::View* view = Kelto::NotNull(info)->Sender;
    // The opened event is shared by all views, so the key picks out the ranking screen. The key is
    // compared as text, after the null checks it needs.
    if (view == nullptr || view->get_Key() == nullptr || view->get_Key()->ToUTF8() != ViewKeys::RANK_VIEW)
        return;
    LudraEngine::GameObject* root = view->get_ViewRoot();
    if (root == nullptr)
        return;
    // The root is placed before the parameter is examined, so a screen opened without a rank type
    // is still put under the interface.
    basal::ZuvLudraUtil::AddChildAndReset(root, nullptr);
    System::Object* param = info->Args != nullptr ? info->Args->Param.Get() : nullptr;
    // Unbox below reads the value as a ZuvRankType, so any other class must be turned away first.
    if (param == nullptr || param->GetKeltoClass() != Kelto::ClassOf<ZuvRankType>())
        return;
    if (auto* screen = root->GetComponent<RankController>())
        screen->SelectType(*Kelto::Unbox<ZuvRankType>(param));
}

void RankingScreensConfig::ConfigEventHandler()
{
    // The base step runs first in each of the three overrides, and this module's part is added
    // after it.
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<RankingEventHandler>());
}

void RankingScreensConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    Kelto::NotNull(Zuv::get_Server())->AddSOHandler(Kelto::New<RankingSOHandler>());
}

void RankingScreensConfig::ConfigView()
{
    Config::ConfigView();
    // The view is registered under the same key that OpenRankView opens and ViewOpenedHandler
    // compares; the three must stay equal.
    auto* view = Kelto::New<basal::View>(
        Kelto::Str(ViewKeys::RANK_VIEW),
        Kelto::New<basal::PrefabViewRootLoader>(RankAssetBundleName::get_Rank(), Kelto::Str(L::kRankPanelPrefab)),
        basal::ViewType::PANEL);
    Kelto::NotNull(Zuv::get_ViewManager())->Register(view);
}

// Covers the widgets, the menu classes and the five ranking controllers. A component class newly
// used in the prefab needs its own line here. RankScreenTests calls this as well, for the screen
// it builds by hand.
void DeclareRankingSceneClasses()
{
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UIWidget>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
    Kelto::ClassOf<common::MenuController>();
    Kelto::ClassOf<common::MenuItemController>();
    Kelto::ClassOf<RankController>();
    Kelto::ClassOf<RankInfoController>();
    Kelto::ClassOf<RankTitleController>();
    Kelto::ClassOf<RankItemController>();
    Kelto::ClassOf<RankFieldController>();
}
}  // namespace vask::zuv::ranking

// One definition for each script class declared in the header; a class added there needs its line
// here too.
KELTO_DEFINE(vask::zuv::ranking::RankAssetBundleName)
KELTO_DEFINE(vask::zuv::ranking::RankingUtil)
KELTO_DEFINE(vask::zuv::ranking::RankingSOHandler)
KELTO_DEFINE(vask::zuv::ranking::RankingEventHandler)
KELTO_DEFINE(vask::zuv::ranking::RankingScreensConfig)
