/*
 * Connects the ware views to the view system: configuration adds an event handler, which
 * subscribes to the view-opened event and passes each opened ware view its data. The view's key
 * picks the controller to look for under its root, and the opening parameter is cast to the type
 * that controller takes. The main screen differs in needing no parameter, as a flag makes it load
 * its own data. A separate function asks for the class of each script and widget in its list.
 */
#include "vask/zuv/ware/ui/WareScreensConfig.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/tween/UITweens.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/ware/ui/WareEnchanting.h"
#include "vask/zuv/ware/ui/WareFetters.h"
#include "vask/zuv/ware/ui/WareFighterView.h"
#include "vask/zuv/ware/ui/WareGrids.h"
#include "vask/zuv/ware/ui/WareIcons.h"
#include "vask/zuv/ware/ui/WareMaterials.h"
#include "vask/zuv/ware/ui/WareScreen.h"
#include "vask/zuv/ware/ui/WareStrengthenPanel.h"
#include "vask/zuv/ware/ui/WareWearBox.h"
#include "vask/zuv/ware/Ware.h"
#include "vask/zuv/ware/WareStore.h"

namespace vask::zuv::ware
{
using basal::ViewKeys;

// The base configuration runs first, then the handler is added; its subscription is made in
// AfterAdded and not here.
void WareScreensConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<WareScreensEventHandler>());
}

void WareScreensEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    basal::ViewEvents::get_Instance()->onOpened->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&WareScreensEventHandler::ViewOpenedHandler>(this));
}

// Runs for every view that opens, so a key that matches none of the branches is simply ignored.
// Where a parameter is expected, the controller is touched just when both it and the parameter are
// there; otherwise the view stays as its prefab and own scripts leave it.
void WareScreensEventHandler::ViewOpenedHandler(ViewInfo* info)
{
    // A null event is an error here, while a view without a root is quietly passed over.
    basal::View* view = Kelto::NotNull(info)->Sender;
    LudraEngine::GameObject* root = view != nullptr ? view->get_ViewRoot() : nullptr;
    if (root == nullptr)
        return;
    const std::string key = view->get_Key()->ToUTF8();
    // Stays null when the view was opened without arguments; the branches that need it then do
    // nothing.
    System::Object* param = info->Args != nullptr ? info->Args->Param.Get() : nullptr;
    if (key == ViewKeys::WARE_VIEW)
    {
        if (auto* screen = root->GetComponentInChildren<WarePanelController>())
            screen->IsChanged = true;
    }
    else if (key == ViewKeys::WEARWAREBOX_VIEW)
    {
        auto* slot = Kelto::ObjectCast<FighterWare>(param);
        if (auto* box = root->GetComponentInChildren<WearWareBoxPanelController>(); box != nullptr && slot != nullptr)
            box->set_FighterWare(slot);
    }
    else if (key == ViewKeys::WARE_ENCHANTING_VIEW || key == ViewKeys::WARE_UPGRADE_STAR_VIEW)
    {
        // Both views are reached through the same controller type, so one branch serves them. The
        // batch view below takes the same kind of parameter but has a panel of its own.
        auto* select = Kelto::ObjectCast<WareBatchSelectInfo>(param);
        if (auto* action = root->GetComponentInChildren<WareActionController>(); action != nullptr && select != nullptr)
            action->set_Info(select);
    }
    else if (key == ViewKeys::WARE_BATCH_ADD_VIEW)
    {
        auto* select = Kelto::ObjectCast<WareBatchSelectInfo>(param);
        if (auto* batch = root->GetComponentInChildren<WareBatchMaterialPanelController>(); batch != nullptr && select != nullptr)
            batch->set_Info(select);
    }
    else if (key == ViewKeys::WARE_FETTER_VIEW)
    {
        // The fighter comes from the opening parameter and not from the roster's selection, so the
        // fetter view shows the one its opener chose.
        auto* shown = Kelto::ObjectCast<fighter::Fighter>(param);
        if (auto* panel = root->GetComponentInChildren<WareFetterPanelController>(); panel != nullptr && shown != nullptr)
            panel->set_Fighter(shown);
    }
}

// The results are dropped: the calls matter for asking for each class, not for a value. The list
// covers the shared widgets, the ware controllers and the package icon, and has to be kept by
// hand.
void DeclareWareSceneClasses()
{
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
    Kelto::ClassOf<vask::widgets::UISlider>();
    Kelto::ClassOf<vask::widgets::UIToggle>();
    Kelto::ClassOf<main::ZuvTabController>();
    Kelto::ClassOf<WareIconController>();
    Kelto::ClassOf<SelectWareController>();
    Kelto::ClassOf<WareEquipController>();
    Kelto::ClassOf<WareGroupController>();
    Kelto::ClassOf<WareInfoPanelController>();
    Kelto::ClassOf<WareStrengthenPanelController>();
    Kelto::ClassOf<WareFighterItemController>();
    Kelto::ClassOf<WareLeftPanelController>();
    Kelto::ClassOf<WareWearInfoPanelController>();
    Kelto::ClassOf<WareRightPanelController>();
    Kelto::ClassOf<WarePanelController>();
    Kelto::ClassOf<WareFighterController>();
    Kelto::ClassOf<WareAttributeController>();
    Kelto::ClassOf<WareFetterIconController>();
    Kelto::ClassOf<WareFetterItemController>();
    Kelto::ClassOf<WareFetterPanelController>();
    Kelto::ClassOf<WareEnchantingPanelController>();
    Kelto::ClassOf<WareUpgradeStarPanelController>();
    Kelto::ClassOf<MaterialIconController>();
    Kelto::ClassOf<WareBatchMaterialPanelController>();
    Kelto::ClassOf<WareEnchantingActionController>();
    Kelto::ClassOf<WareUpgradeStarActionController>();
    Kelto::ClassOf<WareGetWayItemController>();
    Kelto::ClassOf<WareGetWayPanelController>();
    Kelto::ClassOf<WearWareItemController>();
    Kelto::ClassOf<WearWarePanelController>();
    Kelto::ClassOf<WearWareBoxPanelController>();
    Kelto::ClassOf<vask::widgets::TweenPosition>();
    Kelto::ClassOf<package::PackageIconController>();
}
}  // namespace vask::zuv::ware

KELTO_DEFINE(vask::zuv::ware::WareScreensConfig)
KELTO_DEFINE(vask::zuv::ware::WareScreensEventHandler)
