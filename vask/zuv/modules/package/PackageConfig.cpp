/*
 * Plugs the inventory into the program: its tables and owners, its event and shared-object
 * handlers, and its views. Each Config step runs the base class's step first and then adds its own
 * part. At run time PackageEventHandler links menu and screens, opening the inventory on a click
 * on the backpack entry and finishing the module's views once they are open.
 */
#include "vask/zuv/modules/package/PackageConfig.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/modules/package/Equip.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/PackagesGoods.h"
#include "vask/zuv/modules/package/ZuvPackageLiterals.h"

namespace vask::zuv::package
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;

System::String* PackageAssetBundleName::get_PACKAGE_PANEL()
{
    return Kelto::Str(L::kPackagePanelBundle);
}

System::String* PackageAssetBundleName::get_PACKAGE_ICON()
{
    return Kelto::Str(L::kPackageIconBundle);
}

namespace
{
// Gives the loading steps a common prefix in the log, so the last line shown tells how far loading
// came.
void Progress(const char* step)
{
    LudraEngine::Debug::Log(Kelto::Str(std::string("inventory: ") + step));
}

}  // namespace

// Rows are loaded before the owners are registered, so an owner never exists ahead of the tables
// its goods refer to. Keep that order when adding a table.
void PackageConfig::LoadDomains(DomainRegistration* registration)
{
    Kelto::NotNull(registration);
    // A null result skips the check and loading goes on with the next table. The check belongs
    // directly after the load, as it empties unequal cost lists and marks cycles that later
    // readers of the rows rely on.
    if (auto* goods = DomainUtil::AddItemModelsByText<GoodsModel>(Kelto::Str(L::kGoodsTableName)))
        GoodsModel::CheckRows(goods->get_ModelList());
    Progress("goods rows loaded");
    DomainUtil::AddItemModelsByText<EquipModel>(Kelto::Str(L::kEquipTableName));
    Progress("equipment rows loaded");
    DomainUtil::AddItemModelsByText<EquipGroupModel>(Kelto::Str(L::kEquipGroupTableName));
    Progress("equipment group rows loaded");
    DomainPhase::Register(registration, Kelto::New<PackagesGoods>());
    Progress("selection registered");
    DomainPhase::Register(registration, Kelto::New<GoodsOwner>());
    Progress("inventory registered");
    DomainPhase::Register(registration, Kelto::New<SellGoodsOwner>());
    Progress("sale copy registered");
    // Comes last, when both the inventory and the sale copy are registered.
    GoodsOwner::InstallGoodsCount();
}

void PackageConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<PackageEventHandler>());
}

// Hands LoadDomains to DomainPhase as a delegate and returns the steps from Run, which the caller
// has to carry out.
basal::Config::Steps* PackageConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}

void PackageConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    Kelto::NotNull(Zuv::get_Server())->AddSOHandler(Kelto::New<PackageSOHandler>());
}

void PackageConfig::ConfigView()
{
    Config::ConfigView();
    RegisterViews(Zuv::get_ViewManager());
}

// Takes the manager as a parameter instead of fetching it, so the views can be registered with any
// manager. Null is refused before anything is registered.
void PackageConfig::RegisterViews(basal::ViewManager* views)
{
    using basal::View;
    using basal::ViewKeys;
    using basal::ViewType;
    Kelto::NotNull(views);
    System::String* bundle = PackageAssetBundleName::get_PACKAGE_PANEL();
    // All prefabs come from the one panel bundle, and only the prefab's name varies. The main
    // view's prefab shares the bundle's name, hence the same constant in both places.
    const auto loader = [bundle](const char* prefab) {
        return Kelto::New<basal::PrefabViewRootLoader>(bundle, Kelto::Str(prefab));
    };
    views->Register(Kelto::New<View>(Kelto::Str(ViewKeys::PACKAGE_VIEW), loader(L::kPackagePanelBundle)));
    struct Box
    {
        const char* key;
        const char* prefab;
    };
    // These four differ only in key and prefab. Each is a box and gets NO_BG, while the main view
    // above is registered with neither.
    for (const Box& box : {Box{ViewKeys::PROP_UESD_VIEW, L::kPackageUseBoxPrefab},
                           Box{ViewKeys::COMPOUND_VIEW, L::kPackageComposeBoxPrefab},
                           Box{ViewKeys::BATCH_SELL_VIEW, L::kPackageBatchSellBoxPrefab},
                           Box{ViewKeys::DETAILS_VIEW, L::kPackageDetailsPrefab}})
        views->Register(Kelto::New<View>(Kelto::Str(box.key), loader(box.prefab), ViewType::BOX)
                            ->SetAttr(Kelto::Str(basal::ViewAttrKeys::NO_BG), Kelto::Box(true)));
}

// Both handlers are bound to this instance, so adding a second PackageEventHandler would make each
// click and each opened view be handled twice.
void PackageEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    manor::ManorEvents::get_INS()->onManorMenuClick->Add(
        manor::ManorEvents::E<manor::ManorMenuArgs*>::Handler::Bind<&PackageEventHandler::ManorMenuClickHandler>(this));
    basal::ViewEvents::get_Instance()->onOpened->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&PackageEventHandler::ViewOpenedHandler>(this));
}

void PackageEventHandler::ManorMenuClickHandler(MenuEvent* info)
{
    // A click without info, arguments or entry counts as an error and raises. An entry with
    // another id is simply ignored.
    manor::ManorMenuInfo* entry = Kelto::NotNull(Kelto::NotNull(Kelto::NotNull(info)->Args)->get_Info());
    if (entry->GetID() == kBackpackMenu)
        Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(basal::ViewKeys::PACKAGE_VIEW), nullptr);
}

void PackageEventHandler::ViewOpenedHandler(ViewInfo* info)
{
    using basal::ViewKeys;
    basal::View* view = Kelto::NotNull(info)->Sender;
    // The event fires for other modules' views as well, so a missing sender or root is passed over
    // quietly instead of raising.
    LudraEngine::GameObject* root = view != nullptr ? view->get_ViewRoot() : nullptr;
    if (root == nullptr)
        return;
    // The details and compose boxes are not marked changed here: their
    // controllers (in the screens library, which this one does not reach)
    // mark themselves on enable, as every reopened screen refreshes there,
    // and both are modal boxes, so an open one is never opened again.
    const std::string key = view->get_Key()->ToUTF8();
    // The same five keys that RegisterViews registers, so a view added there belongs here too.
    // Since `key` is a std::string, the comparison is by content, not by address.
    for (const char* own : {ViewKeys::PACKAGE_VIEW, ViewKeys::DETAILS_VIEW, ViewKeys::PROP_UESD_VIEW,
                            ViewKeys::BATCH_SELL_VIEW, ViewKeys::COMPOUND_VIEW})
        if (key == own)
            basal::ZuvLudraUtil::AddChildAndReset(root, nullptr);
}
}  // namespace vask::zuv::package

KELTO_DEFINE(vask::zuv::package::PackageAssetBundleName)
KELTO_DEFINE(vask::zuv::package::PackageConfig)
KELTO_DEFINE(vask::zuv::package::PackageEventHandler)
