/*
 * Plugs the player module into the application's configuration steps: domain objects and their
 * tables, the event handler, the server-side SO handler and the views. Each step runs the base
 * Config step first and then adds the module's own part. The domain step installs the player
 * callbacks and then runs LoadDomains, which registers the owners and fills them from the config
 * tables. RegisterViews ties each view key to the bundle its prefab is loaded from.
 */
#include "vask/zuv/player/module/PlayerConfig.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/PlayerEventHandler.h"
#include "vask/zuv/player/module/PlayerHeads.h"
#include "vask/zuv/player/module/PlayerSOHandler.h"
#include "vask/zuv/player/module/VIPOwner.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::player
{
namespace L = LudraLiterals;

System::String* PlayerAssetBundleName::get_VIP_UI() { return Kelto::Str(L::kPlayerVipBundle); }
System::String* PlayerAssetBundleName::get_PLAYER_PANEL() { return Kelto::Str(L::kPlayerPanelBundle); }
System::String* PlayerAssetBundleName::get_PLAYER_CREATE_NAME_PANEL() { return Kelto::Str(L::kPlayerCreateNameBundle); }
System::String* PlayerAssetBundleName::get_PLAYER_CHANGE_NALE_PANEL() { return Kelto::Str(L::kPlayerChangeNameBundle); }
System::String* PlayerAssetBundleName::get_PLAYER_FIGHTERS_POWER_PANEL() { return Kelto::Str(L::kPlayerFightersPowerBundle); }
System::String* PlayerAssetBundleName::get_PLAYER_GILF_EXCHANGE_PANEL() { return Kelto::Str(L::kPlayerGiftExchangeBundle); }
System::String* PlayerAssetBundleName::get_PLAYER_SELECT_HEAD_PANEL() { return Kelto::Str(L::kPlayerSelectHeadBundle); }
System::String* PlayerAssetBundleName::get_PLAYER_SYS_SET_PANEL() { return Kelto::Str(L::kPlayerSysSetBundle); }

namespace
{
// Every row of the table to its owner, in table order; a table that cannot
// be read is logged and adds nothing.
template <class Row, class Add>
void ReadRows(const char* name, Add add)
{
    // The call to add is inside the try as well, so a script exception from it ends the table
    // there, with the earlier rows already added. Other kinds of exception pass through to the
    // caller.
    try
    {
        System::String* text = basal::domain::DomainHost::GetConfigText(Kelto::Str(name));
        // Raised inside the try, so that a missing table takes the same logged path as one that
        // cannot be parsed, and loading goes on with the next table.
        if (text == nullptr)
            Kelto::Raise<System::ArgumentException>((std::string("The table ") + name + " is missing").c_str());
        auto* package = Kelto::NotNull(util::JsonUtil::ToObject<basal::domain::ModelPackage<Row>>(text));
        auto* rows = Kelto::NotNull(package->get_ModelList());
        for (int32_t i = 0, n = rows->get_Count(); i < n; ++i)
            if (Row* row = rows->get_Item(i))
                add(row);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        LudraEngine::Debug::LogException(e.Get());
    }
}
}  // namespace

void PlayerConfig::LoadDomains(DomainPhase::Registration* registration)
{
    // A new Player starts with an empty list of applied guilds from its Ctor; its other data comes
    // later through UpdateByData.
    DomainPhase::Register(registration, Kelto::New<Player>());
    // The head table before the owner, whose rows' portraits name its rows.
    basal::domain::DomainUtil::AddItemModelsByText<HeadModel>(Kelto::Str(L::kHeadTableName));
    DomainPhase::Register(registration, Kelto::New<RoleHeadOwner>());
    auto* vip = Kelto::New<VIPOwner>();
    // Registered before its rows are read: if the table fails, ReadRows logs it and the owner is
    // still there to be found, only without those rows. The rights owner below follows the same
    // order.
    DomainPhase::Register(registration, vip);
    // The lambda holds the owner's pointer by value and is used only during this call, so the rows
    // land in the very object just registered.
    ReadRows<VIPLevelModel>(L::kVIPLevelTableName, [vip](VIPLevelModel* row) { vip->AddVipLevelModel(row); });
    auto* rights = Kelto::New<LevelRightOwner>();
    DomainPhase::Register(registration, rights);
    ReadRows<LevelRightModel>(L::kLevelRightTableName, [rights](LevelRightModel* row) { rights->AddModel(row); });
    basal::domain::DomainUtil::AddItemModelsByText<VIPExpModel>(Kelto::Str(L::kVIPExpTableName));
}

void PlayerConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<PlayerEventHandler>());
}

basal::Config::Steps* PlayerConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    // Comes before the owners are loaded, which works because the callbacks look the player up
    // only when called and answer null or 0 until then.
    Player::InstallDomainHost();
    // The returned steps belong to the domain phase, which is given LoadDomains as its loader; the
    // registration it works with is handed in from there.
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}

void PlayerConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    Kelto::NotNull(Zuv::get_Server())->AddSOHandler(Kelto::New<PlayerSOHandler>());
}

void PlayerConfig::ConfigView()
{
    Config::ConfigView();
    RegisterViews(Zuv::get_ViewManager());
}

// Takes the manager as a parameter, so the views can be registered with one other than the
// application's own; it must not be null.
void PlayerConfig::RegisterViews(basal::ViewManager* views)
{
    using basal::ViewKeys;
    using basal::ViewType;
    Kelto::NotNull(views);
    // Builds a view, registers it and returns the same object, so attributes can still be set on
    // it afterwards, as the player view does. The bundle name is passed twice because the loader
    // takes two names and both are alike here.
    auto add = [views](const char* key, System::String* bundle, ViewType type) {
        auto* view = Kelto::New<basal::View>(Kelto::Str(key), Kelto::New<basal::PrefabViewRootLoader>(bundle, bundle), type);
        views->Register(view);
        return view;
    };
    add(ViewKeys::VIP_VIEW, PlayerAssetBundleName::get_VIP_UI(), ViewType::PANEL);
    // The city stays behind the player's information: its camera stays on.
    add(ViewKeys::PLAYER_VIEW, PlayerAssetBundleName::get_PLAYER_PANEL(), ViewType::PANEL)
        ->SetAttr(Kelto::Str(L::kMainKeepCameraAttr), Kelto::Box(true));
    // The type given here is part of each view's registration: the boxes follow the two panels,
    // and the fighters' power view is the one tooltip.
    add(ViewKeys::PLAYER_SELECT_HEAD_VIEW, PlayerAssetBundleName::get_PLAYER_SELECT_HEAD_PANEL(), ViewType::BOX);
    add(ViewKeys::PLAYER_SYE_SET_VIEW, PlayerAssetBundleName::get_PLAYER_SYS_SET_PANEL(), ViewType::BOX);
    add(ViewKeys::PLAYER_GILF_EXCHANGE_VIEW, PlayerAssetBundleName::get_PLAYER_GILF_EXCHANGE_PANEL(), ViewType::BOX);
    add(ViewKeys::PLAYER_CREATE_NAME_VIEW, PlayerAssetBundleName::get_PLAYER_CREATE_NAME_PANEL(), ViewType::BOX);
    add(ViewKeys::PLAYER_FIGHTERS_POWER_VIEW, PlayerAssetBundleName::get_PLAYER_FIGHTERS_POWER_PANEL(), ViewType::TOOLTIP);
}
}  // namespace vask::zuv::player

KELTO_DEFINE(vask::zuv::player::PlayerAssetBundleName)
KELTO_DEFINE(vask::zuv::player::PlayerConfig)
