/*
 * Turns view events and player events into interface changes along three routes. A view that opens
 * or loads its root is attached according to its key. An upgrade loads a box prefab from the asset
 * storage, and the pop-up request is raised only in the load's callback, once a box has arrived. A
 * change of power goes through the view manager, which closes and opens the power pop-up. The
 * handlers share no fields: each looks up the storage, managers and domains it needs when its
 * event comes.
 */
#include "vask/zuv/player/module/PlayerEventHandler.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/FighterConfig.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/PlayerConfig.h"
#include "vask/zuv/player/module/PlayerHeads.h"
#include "vask/zuv/player/module/PlayerSelectHeadPanelController.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"

namespace vask::zuv::player
{
namespace L = LudraLiterals;
using basal::ViewKeys;

void PlayerEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    basal::ViewEvents* views = basal::ViewEvents::get_Instance();
    views->onOpened->Add(basal::ViewEvents::ArgsEvent::Handler::Bind<&PlayerEventHandler::ViewOpenedHandler>(this));
    PlayerEvents* events = PlayerEventsEX::GetPlayerEvents(nullptr);
    events->onPlayerUpgraded->Add(
        PlayerEvents::E<PlayerUpgradedArgs*>::Handler::Bind<&PlayerEventHandler::OnPlayerUpgradedHandler>(this));
    events->onPlayerFightersPowerChanged->Add(
        PlayerEvents::E<vask::core::EventArgs*>::Handler::Bind<&PlayerEventHandler::OnPlayerFightersPowerChangedHandler>(this));
    // The power pop-up is attached when its root loads and not when it opens, so its key is absent
    // from the list in ViewOpenedHandler.
    views->onViewRootLoaded->Add(basal::ViewEvents::ArgsEvent::Handler::Bind<&PlayerEventHandler::ViewRootLoadedHandler>(this));
}

// Sees views of other modules too, so it acts only when the key is one of the six listed here; a
// view without a root is passed over.
void PlayerEventHandler::ViewOpenedHandler(ViewInfo* info)
{
    basal::View* view = Kelto::NotNull(info)->Sender;
    if (view == nullptr || view->get_ViewRoot() == nullptr)
        return;
    // As a std::string the key is compared with the ViewKeys literals by text; comparing two plain
    // char pointers would compare addresses.
    const std::string key = view->get_Key()->ToUTF8();
    for (const char* own : {ViewKeys::VIP_VIEW, ViewKeys::PLAYER_VIEW, ViewKeys::PLAYER_SELECT_HEAD_VIEW,
                            ViewKeys::PLAYER_SYE_SET_VIEW, ViewKeys::PLAYER_GILF_EXCHANGE_VIEW,
                            ViewKeys::PLAYER_CREATE_NAME_VIEW})
        if (key == own)
        {
            basal::ZuvLudraUtil::AddChildAndReset(view->get_ViewRoot(), nullptr);
            // The select-head panel rebuilds from the portraits' owner.
            if (key == ViewKeys::PLAYER_SELECT_HEAD_VIEW)
                if (auto* panel = view->get_ViewRoot()->GetComponent<PlayerSelectHeadPanelController>())
                    panel->set_RoleHeadOwner(basal::domain::DomainUtil::GD<RoleHeadOwner>());
            // The player screen and the naming panel lie above this module:
            // they take the player by message (the panel then draws a name
            // of its gender).
            if (key == ViewKeys::PLAYER_VIEW || key == ViewKeys::PLAYER_CREATE_NAME_VIEW)
                view->get_ViewRoot()->SendMessage(Kelto::Str(L::kNamingPanelPlayerMessage),
                                                  basal::domain::DomainUtil::GD<Player>(),
                                                  LudraEngine::SendMessageOptions::DontRequireReceiver);
            // A view has one key, so the first match ends the search.
            return;
        }
}

void PlayerEventHandler::ViewRootLoadedHandler(ViewInfo* info)
{
    basal::View* view = Kelto::NotNull(info)->Sender;
    // The null tests come first because the key is read through the view.
    if (view != nullptr && view->get_ViewRoot() != nullptr &&
        view->get_Key()->ToUTF8() == ViewKeys::PLAYER_FIGHTERS_POWER_VIEW)
        basal::ZuvLudraUtil::AddBoxPanel(view->get_ViewRoot());
}

void PlayerEventHandler::OnPlayerUpgradedHandler(UpgradedInfo* info)
{
    PlayerUpgradedArgs* args = Kelto::NotNull(info)->Args;
    basal::AssetStorage* storage = Zuv::get_AS();
    if (args == nullptr || storage == nullptr)
        return;
    // The args travel with the load as its state and come back as the callback's second parameter.
    // Two level-ups whose loads overlap therefore each keep their own pair of levels, which a
    // field on this handler would not give.
    storage->Load<LudraEngine::GameObject>(
        fighter::FighterAssetBundleName::get_BASIC(), Kelto::Str(L::kPlayerUpgradeBoxPrefab),
        Kelto::Delegate<void(LudraEngine::GameObject*, PlayerUpgradedArgs*)>::Bind<&PlayerEventHandler::LoadUpgradeBoxCallback>(
            this),
        args);
}

void PlayerEventHandler::LoadUpgradeBoxCallback(LudraEngine::GameObject* box, PlayerUpgradedArgs* args)
{
    // A load that yields no box ends here, and no pop-up is requested.
    if (box == nullptr)
        return;
    // The box's controller belongs to the shared boxes; it takes the two
    // levels by message so that this module names none of their classes.
    box->SendMessage(Kelto::Str(L::kBoxDataMessage), args, LudraEngine::SendMessageOptions::DontRequireReceiver);
    // Requested after the message, so the box has been sent its levels before a listener is asked
    // to open it.
    MainEventsEx::GetMainEvents(nullptr)->onRequestPopBoxOpen->Trigger(
        this, RequestPopBoxOpenArgs::Create(kPlayerUpgradeBoxID, box));
}

void PlayerEventHandler::VIPLevelUpgradedHandler(PowerInfo*)
{
    // No state goes with this load, so LoadBoxCallback receives the box alone and sends it no data
    // before requesting the pop-up.
    if (basal::AssetStorage* storage = Zuv::get_AS())
        storage->Load<LudraEngine::GameObject>(
            PlayerAssetBundleName::get_VIP_UI(), Kelto::Str(L::kVIPUpgradeBoxPrefab),
            Kelto::New<basal::CallbackNoState<LudraEngine::GameObject*>>(
                Kelto::Delegate<void(LudraEngine::GameObject*)>::Bind<&PlayerEventHandler::LoadBoxCallback>(this)));
}

void PlayerEventHandler::LoadBoxCallback(LudraEngine::GameObject* box)
{
    if (box != nullptr)
        MainEventsEx::GetMainEvents(nullptr)->onRequestPopBoxOpen->Trigger(
            this, RequestPopBoxOpenArgs::Create(kVIPUpgradeBoxID, box));
}

void PlayerEventHandler::OnPlayerFightersPowerChangedHandler(PowerInfo*)
{
    auto* roster = basal::domain::DomainUtil::GD<fighter::FighterOwner>();
    basal::ViewManager* views = Zuv::get_ViewManager();
    if (roster == nullptr || views == nullptr)
        return;
    // The gain is signed: powers of 1250 after 1200 give 50 and may open the pop-up, while 1200
    // after 1250 gives -50 and is dropped below, as is an unchanged total.
    const int32_t gain = roster->get_Powers() - roster->get_OldPowers();
    bool improving = false;
    // One open screen of the three is enough; after the first hit the || no longer asks the view
    // manager.
    for (const char* key : {ViewKeys::TOTEM_VIEW, ViewKeys::GENERAL_VIEW, ViewKeys::WARE_VIEW})
        improving = improving || views->IsOpened(Kelto::Str(key));
    if (gain < 1 || !improving || Zuv::IsInBattle)
        return;
    System::String* popUp = Kelto::Str(ViewKeys::PLAYER_FIGHTERS_POWER_VIEW);
    // A pop-up left open by an earlier gain is closed first, so that each gain that passes the
    // tests opens it anew.
    if (views->IsOpened(popUp))
        views->CloseView(popUp);
    views->OpenView(popUp, nullptr);
}
}  // namespace vask::zuv::player

KELTO_DEFINE(vask::zuv::player::PlayerEventHandler)
