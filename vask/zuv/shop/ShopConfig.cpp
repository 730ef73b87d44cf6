/*
 * Connects the shops to the game's configuration pipeline. Each overridden step runs the base step
 * first and then adds the shop's part: event handler, domains, operation handler or views. The
 * domain step hands LoadDomains to DomainPhase, and the ShopOwner made there is filled with the
 * shop keeper's lines at the end. The event step also installs callbacks through which goods rows
 * and building changes reach the shop types and the manor events.
 */
#include "vask/zuv/shop/ShopConfig.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/modules/manor/ManorEvents.h"
#include "vask/zuv/modules/package/GoodsTypes.h"
#include "vask/zuv/shop/ShopEventHandler.h"
#include "vask/zuv/shop/ShopModel.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/shop/ShopSOHandler.h"
#include "vask/zuv/shop/ShopTypes.h"
#include "vask/zuv/shop/ShopUtil.h"
#include "vask/zuv/shop/ZuvShopLiterals.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::shop
{
using basal::domain::DomainUtil;
namespace L = LudraLiterals;

System::String* ShopAssetBundleName::get_SHOP_PANEL()
{
    return Kelto::Str(L::kShopPanelBundle);
}

System::String* ShopAssetBundleName::get_SHOP_AUTO_SELL_PANEL()
{
    return Kelto::Str(L::kShopAutoSellBundle);
}

System::String* ExchangeAssetBundleName::get_EXCHANGE()
{
    return Kelto::Str(L::kExchangeBundle);
}

namespace
{
// Written after a step has finished, so when loading stops, the failure lies in the step after the
// last one logged.
void Progress(const char* step)
{
    LudraEngine::Debug::Log(Kelto::Str(std::string("shops: ") + step));
}

// The shop keeper's lines into the owner; a table that cannot be read, or a
// row that names no shop type, is logged and the rest still load.
void LoadLines(ShopOwner* owner)
{
    // The outer try covers reading and parsing the table. A package or list that is null raises
    // through NotNull and ends up in the same catch, so the owner merely stays without lines.
    try
    {
        vask::core::ArraySegment table =
            basal::domain::DomainHost::GetConfigBytes(Kelto::Str(L::kShopNPCSayTableName));
        auto* package = util::JsonUtil::ToObject<basal::domain::ModelPackage<ShopNPCSayModel>>(table.array);
        auto* rows = Kelto::NotNull(Kelto::NotNull(package)->get_ModelList());
        // At most kMaxEntries rows are taken; those beyond it are left out without a message.
        const int32_t n = rows->get_Count() < ShopOwner::kMaxEntries ? rows->get_Count() : ShopOwner::kMaxEntries;
        for (int32_t i = 0; i < n; ++i)
        {
            // Each row has its own try: if the third of ten raises, the fourth to the tenth are
            // still added.
            try
            {
                owner->AddShopNPCSayModel(rows->get_Item(i));
            }
            catch (const Kelto::ScriptThrow& e)
            {
                LudraEngine::Debug::LogException(e.Get());
            }
        }
    }
    catch (const Kelto::ScriptThrow& e)
    {
        LudraEngine::Debug::LogException(e.Get());
    }
}
}  // namespace

// The owner is kept in a local because LoadLines fills it last. Nothing is caught here outside
// LoadLines, so an exception in an earlier step ends the loading.
void ShopConfig::LoadDomains(DomainPhase::Registration* registration)
{
    auto* owner = Kelto::New<ShopOwner>();
    DomainPhase::Register(registration, owner);
    Progress("shop owner registered");
    DomainPhase::Register(registration, Kelto::New<ShopModelOwner>());
    Progress("shop rows loaded");
    DomainUtil::AddItemModelsByText<ShopGoodsModelImpl>(Kelto::Str(L::kShopGoodsTableName));
    Progress("shop goods rows loaded");
    LoadLines(owner);
    Progress("shop keeper's lines loaded");
}

void ShopConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<ShopEventHandler>());
    InstallGainWays();
    InstallBuildings();
}

void ShopConfig::InstallBuildings()
{
    // The shop code calls the sink and needs no knowledge of the manor events. A call with shown
    // false triggers onUnShowBuilding with the same building ID. The events object is fetched at
    // each call, not held by the lambda.
    ShopUtil::SetBuildingSink(ShopUtil::BuildingSink::FromLambda([](System::Object* sender, int32_t id, bool shown) {
        manor::ManorEvents* events = manor::ManorEvents::get_INS();
        (shown ? events->onShowBuilding : events->onUnShowBuilding)->Trigger(sender, manor::ShowBuildingArgs::Create(id));
    }));
}

// Both readers turn the same text into a ShopType by ToEnum, so the caption and the opened screen
// cannot name different shops. The second boxes the value because a view parameter is an Object.
void ShopConfig::InstallGainWays()
{
    package::GainWay::SetShopReader(
        package::GainWay::ShopCaption::FromLambda(
            [](System::String* param) { return ShopTypes::GetTabDesc(util::Enums::ToEnum<ShopType>(param)); }),
        package::GainWay::ShopParam::FromLambda(
            [](System::String* param) -> System::Object* { return Kelto::Box(util::Enums::ToEnum<ShopType>(param)); }));
}

basal::Config::Steps* ShopConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    // The caller gets the steps of DomainPhase, which run LoadDomains.
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}

void ShopConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    // The server has to exist before this step; NotNull raises otherwise, and the alter steps are
    // then not installed.
    Kelto::NotNull(Zuv::get_Server())->AddSOHandler(Kelto::New<ShopSOHandler>());
    ShopOwner::InstallAlterSteps();
}

void ShopConfig::ConfigView()
{
    Config::ConfigView();
    RegisterViews(Zuv::get_ViewManager());
}

void ShopConfig::RegisterViews(basal::ViewManager* views)
{
    using basal::ViewKeys;
    // Checked first, so a null manager raises before any view is made.
    Kelto::NotNull(views);
    System::String* shop = ShopAssetBundleName::get_SHOP_PANEL();
    // The bundle's name is passed twice because the prefab is named alike. The exchange view below
    // has a separate prefab name.
    views->Register(Kelto::New<basal::View>(Kelto::Str(ViewKeys::SHOP_VIEW), Kelto::New<basal::PrefabViewRootLoader>(shop, shop)));
    views->Register(Kelto::New<basal::View>(
        Kelto::Str(ViewKeys::EXCHANGE_VIEW),
        Kelto::New<basal::PrefabViewRootLoader>(ExchangeAssetBundleName::get_EXCHANGE(), Kelto::Str(L::kExchangePrefab))));
}
}  // namespace vask::zuv::shop

KELTO_DEFINE(vask::zuv::shop::ShopAssetBundleName)
KELTO_DEFINE(vask::zuv::shop::ExchangeAssetBundleName)
KELTO_DEFINE(vask::zuv::shop::ShopConfig)
