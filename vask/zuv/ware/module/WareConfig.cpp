/*
 * Hooks the ware module into the game's configuration steps and answers two events. The
 * configuration adds the event handler and the reply handler, loads the rows and owners, and
 * registers the six screens. Once added, the event handler turns a menu click into opening the
 * ware screen and places a ware screen's root when the view events report it opened. The view keys
 * tie both halves together: RegisterViews registers under the keys that ViewOpenedHandler
 * compares.
 */
#include "vask/zuv/ware/module/WareConfig.h"

#include <string>

#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/ware/module/WareSOHandler.h"
#include "vask/zuv/ware/module/WareStrengthenResult.h"
#include "vask/zuv/ware/module/ZuvWareModuleLiterals.h"
#include "vask/zuv/ware/WareModel.h"
#include "vask/zuv/ware/WareSetModels.h"
#include "vask/zuv/ware/WareStore.h"

namespace vask::zuv::ware
{
using basal::ViewKeys;
using basal::domain::DomainUtil;
namespace L = LudraLiterals;

System::String* WareAssetBundleName::get_WARE()
{
    return Kelto::Str(L::kWareBundle);
}

void WareConfig::LoadDomains(DomainPhase::Registration* registration)
{
    // The index of each table name must stay paired with its model type: 0 for wares, 1 for
    // fetters, 2 for ware sets.
    DomainUtil::AddItemModelsByText<WareModel>(Kelto::Str(L::kWareTableNames[0]));
    DomainUtil::AddItemModelsByText<FetterModel>(Kelto::Str(L::kWareTableNames[1]));
    DomainUtil::AddItemModelsByText<WareArmStoreModel>(Kelto::Str(L::kWareTableNames[2]));
    // WareSOHandler fetches this owner through DomainUtil::GD and insists on it, so without the
    // registration a successful strengthening reply would throw.
    DomainPhase::Register(registration, Kelto::New<WareOneKeyStrengthenResult>());
    DomainPhase::Register(registration, Kelto::New<WareMaterialStore>());
}

void WareConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<WareEventHandler>());
}

void WareConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    Kelto::NotNull(Zuv::get_Server())->AddSOHandler(Kelto::New<WareSOHandler>());
}

basal::Config::Steps* WareConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    // LoadDomains is handed over as a loader, not called here; the caller receives the steps that
    // run it.
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}

void WareConfig::ConfigView()
{
    Config::ConfigView();
    RegisterViews(Zuv::get_ViewManager());
}

void WareConfig::RegisterViews(basal::ViewManager* views)
{
    Kelto::NotNull(views);
    System::String* bundle = WareAssetBundleName::get_WARE();
    // Row 0 must stay the ware screen, as its position alone decides the view type below. A new
    // pop-up goes after it and needs its key in ViewOpenedHandler's list too, or its root is not
    // placed when it opens.
    const struct
    {
        const char* key;
        const char* prefab;
        bool noBackground;
    } screens[] = {
        {ViewKeys::WARE_VIEW, L::kWareBundle, false},
        {ViewKeys::WARE_FETTER_VIEW, L::kWarePrefabs[0], true},
        {ViewKeys::WEARWAREBOX_VIEW, L::kWarePrefabs[1], true},
        {ViewKeys::WARE_ENCHANTING_VIEW, L::kWarePrefabs[2], false},
        {ViewKeys::WARE_BATCH_ADD_VIEW, L::kWarePrefabs[3], false},
        {ViewKeys::WARE_UPGRADE_STAR_VIEW, L::kWarePrefabs[4], false},
    };
    // The five pop-ups open over the ware screen (or over each other: the
    // batch panel over an action view) on the box layer. As panels they would
    // put the screen beneath them to sleep, and a sleeping screen has dropped
    // its listeners: the wear box's wear button would reach no one, and the
    // batch panel's confirmation no material icon.
    for (const auto& screen : screens)
    {
        // This compares addresses, so the loop variable has to remain a reference: a copy would
        // never be screens[0], and the ware screen would become a box.
        const bool popUp = &screen != &screens[0];
        auto* view = Kelto::New<basal::View>(Kelto::Str(screen.key),
                                             Kelto::New<basal::PrefabViewRootLoader>(bundle, Kelto::Str(screen.prefab)),
                                             popUp ? basal::ViewType::BOX : basal::ViewType::PANEL);
        // Set only where true; elsewhere the attribute stays absent and a reader gets the default
        // it passes.
        if (screen.noBackground)
            view->SetAttr(Kelto::Str(basal::ViewAttrKeys::NO_BG), Kelto::Box(true));
        views->Register(view);
    }
}

void WareEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    basal::ViewEvents::get_Instance()->onOpened->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&WareEventHandler::ViewOpenedHandler>(this));
    manor::ManorEvents::get_INS()->onManorMenuClick->Add(
        manor::ManorEvents::E<manor::ManorMenuArgs*>::Handler::Bind<&WareEventHandler::OnManorMenuEvent>(this));
}

void WareEventHandler::OnManorMenuEvent(MenuEvent* info)
{
    ManorMenuClickHandler(Kelto::NotNull(Kelto::NotNull(Kelto::NotNull(info)->Args)->get_Info())->GetID());
}

// Other menu entries, such as 5, are ignored.
void WareEventHandler::ManorMenuClickHandler(int32_t menuType)
{
    if (menuType == kWareMenu)
        Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKeys::WARE_VIEW), nullptr);
}

void WareEventHandler::ViewOpenedHandler(ViewInfo* info)
{
    // A null event throws, but a view without a root, or no view at all, just leaves nothing to
    // place.
    basal::View* view = Kelto::NotNull(info)->Sender;
    LudraEngine::GameObject* root = view != nullptr ? view->get_ViewRoot() : nullptr;
    if (root == nullptr)
        return;
    // As a std::string the key is compared by its text; two C strings would be compared by
    // address.
    const std::string key = view->get_Key()->ToUTF8();
    if (key == ViewKeys::WARE_VIEW)
        basal::ZuvLudraUtil::AddChildAndReset(root, nullptr);
    for (const char* box : {ViewKeys::WARE_FETTER_VIEW, ViewKeys::WEARWAREBOX_VIEW, ViewKeys::WARE_ENCHANTING_VIEW,
                            ViewKeys::WARE_BATCH_ADD_VIEW, ViewKeys::WARE_UPGRADE_STAR_VIEW})
        if (key == box)
            basal::ZuvLudraUtil::AddBoxPanel(root);
}
}  // namespace vask::zuv::ware

KELTO_DEFINE(vask::zuv::ware::WareAssetBundleName)
KELTO_DEFINE(vask::zuv::ware::WareConfig)
KELTO_DEFINE(vask::zuv::ware::WareEventHandler)
