/*
 * Adds one event handler to the context, which then listens for opened views. When a view opens,
 * the handler compares its key and turns to the controller on the view's root: the ranking panel
 * is told to ask for its data, the player card is given the player carried in the view's
 * arguments. Views with other keys pass without effect. A separate function names the component
 * classes these screens use.
 */
#include "vask/zuv/colosseo/ui/ColosseoScreensConfig.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/colosseo/Colosseo.h"
#include "vask/zuv/colosseo/ui/ColosseoRankScreens.h"
#include "vask/zuv/colosseo/ui/ColosseoRecordScreens.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/PlayerHeadController.h"
#include "vask/zuv/union/ui/UnionScreens.h"

namespace vask::zuv::colosseo
{
using basal::ViewKeys;

void ColosseoScreensEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    basal::ViewEvents::get_Instance()->onOpened->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&ColosseoScreensEventHandler::ViewOpenedHandler>(this));
}

void ColosseoScreensEventHandler::ViewOpenedHandler(ViewInfo* info)
{
    basal::View* view = Kelto::NotNull(info)->Sender;
    LudraEngine::GameObject* root = view != nullptr ? view->get_ViewRoot() : nullptr;
    if (root == nullptr || view->get_Key() == nullptr)
        return;
    const std::string key = view->get_Key()->ToUTF8();
    if (key == ViewKeys::COLOSSEO_RANK_VIEW)
    {
        if (auto* panel = root->GetComponent<ColosseoRankPanelController>())
            panel->GetRankInfo();
    }
    else if (key == ViewKeys::COLOSSEO_RANK_PLAYER_VIEW)
    {
        // The argument is untyped, so the cast gives null when there is none or when it holds
        // another type; the card then keeps what it shows.
        auto* shown = dynamic_cast<ColosseoPlayer*>(info->Args != nullptr ? info->Args->Param.Get() : nullptr);
        auto* card = root->GetComponent<ColosseoRankPlayerInfoController>();
        if (card != nullptr && shown != nullptr)
            card->UpdateData(shown);
    }
}

void ColosseoScreensConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<ColosseoScreensEventHandler>());
}

void DeclareColosseoScreenClasses()
{
    // Beside the arena's own controllers the list names widgets and the player and guild parts
    // used on the same prefabs, such as the fighter controller on the card's team slot.
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIToggle>();
    Kelto::ClassOf<player::PlayerHeadController>();
    Kelto::ClassOf<union_::UnionFighterItemController>();
    Kelto::ClassOf<ColosseoRankPanelController>();
    Kelto::ClassOf<ColosseoFightRankController>();
    Kelto::ClassOf<ColosseoFightRankPlayerController>();
    Kelto::ClassOf<ColosseoLuckyRankController>();
    Kelto::ClassOf<ColosseoLuckyRankPlayerController>();
    Kelto::ClassOf<ColosseoRankPlayerInfoController>();
    Kelto::ClassOf<ColosseoRecordPanelController>();
    Kelto::ClassOf<ColosseoRecordPlayerController>();
    Kelto::ClassOf<ColosseoRecordTranController>();
    Kelto::ClassOf<ColosseoRulePanelController>();
}
}  // namespace vask::zuv::colosseo

KELTO_DEFINE(vask::zuv::colosseo::ColosseoScreensEventHandler)
KELTO_DEFINE(vask::zuv::colosseo::ColosseoScreensConfig)
