/*
 * Carries a rename from the cost request to the closed box. Open waits for a successful cost
 * reply, then loads the box, and LoadBoxCallback hands it the player before asking for the pop-up.
 * set_Player only raises isChanged; the next Update writes the cost line and a drawn name. The
 * sure button sends through RoleNaming, and a successful reply leaves by the cancel handler, so
 * both ways out share one closing path.
 */
#include "vask/zuv/role/PlayerChangedNamePanelController.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/PlayerConfig.h"
#include "vask/zuv/role/RoleNameProvider.h"
#include "vask/zuv/role/ZuvRoleLiterals.h"

namespace vask::zuv::role
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::ZuvColor;
using LudraEngine::GameObject;
using Click = vask::widgets::UIEventListener::VoidDelegate;
using Effect = vask::widgets::UILabel::Effect;

// The price line: the caption, the amount and the resource's name when the
// first resource demand asks for something, else the free-change text.
System::String* CostLine(player::Player* self)
{
    // A null player, a missing cost and a cost without a resource demand all end as a null demand,
    // which reads as free, just like an amount of 0 or less.
    basal::domain::ActionResult* cost = self != nullptr ? self->get_RenameCost() : nullptr;
    basal::domain::DemandResult* demand = cost != nullptr ? cost->GetFirstResourceDemandResult() : nullptr;
    if (demand == nullptr || demand->GetExpectValue() <= 0)
        return Kelto::Str(L::kRoleRenameFreeText);
    // Nothing is put between the parts: an amount of 50 gives the caption, "50" and the resource's
    // name in one run, so any space must come from the texts themselves.
    return System::String::Concat(Kelto::Str(std::string(L::kRoleRenameCostCaption) + std::to_string(demand->GetExpectValue())),
                                  demand->GetName());
}
}  // namespace

void PlayerChangedNamePanelController::Open(player::Player* player)
{
    RoleNaming::PlayClick();
    // Only the reply's success is looked at here. CostLine later takes the cost from the player,
    // so the same player must travel on to the box.
    Kelto::NotNull(Zuv::GetService<server::PlayerService>())
        ->GetRenameCost(basal::ZuvRequest::ResponseCallback::FromLambda([player](basal::ZuvResponse* response) {
            basal::AssetStorage* storage = Zuv::get_AS();
            if (response == nullptr || !response->get_Succeed() || storage == nullptr)
                return;
            System::String* bundle = player::PlayerAssetBundleName::get_PLAYER_CHANGE_NALE_PANEL();
            storage->Load<GameObject>(
                bundle, bundle,
                Kelto::Delegate<void(GameObject*, player::Player*)>::Bind<&PlayerChangedNamePanelController::LoadBoxCallback>(),
                player);
        }));
}

void PlayerChangedNamePanelController::LoadBoxCallback(GameObject* box, player::Player* player)
{
    if (box == nullptr)
        return;
    // The controller must sit on the loaded object itself. The player is set before the box is
    // shown, so isChanged is already up when it opens.
    Kelto::NotNull(box->GetComponent<PlayerChangedNamePanelController>())->set_Player(player);
    MainEventsEx::GetMainEvents(nullptr)->onRequestPopBoxOpen->Trigger(box, RequestPopBoxOpenArgs::Create(kBoxID, box));
}

void PlayerChangedNamePanelController::Start()
{
    ZuvLudraUtil::SetLabelText(inputLabel, Kelto::Str(L::kRoleChangeNamePrompt), ZuvColor::WHITE, Effect::Shadow);
    ZuvLudraUtil::SetInputPrompt(inputLabel, Kelto::Str(L::kRoleChangeNamePrompt));
    // Read once and kept for OnSulbMit; it is 0 when the properties lack the setting.
    maxLen = RoleNameProvider::GetMaxLength();
}

void PlayerChangedNamePanelController::OnEnable()
{
    // The handlers are assigned, not added, so enabling the box again does not make one click
    // count twice.
    vask::widgets::UIEventListener::Get(Kelto::NotNull(cancelBtn.Get()))->onClick =
        Click::Bind<&PlayerChangedNamePanelController::OnClickCancelBtnHandler>(this);
    vask::widgets::UIEventListener::Get(Kelto::NotNull(sureBtn.Get()))->onClick =
        Click::Bind<&PlayerChangedNamePanelController::OnClickSureBtnHandler>(this);
    vask::widgets::UIEventListener::Get(Kelto::NotNull(randomBtn.Get()))->onClick =
        Click::Bind<&PlayerChangedNamePanelController::OnClickRandomBtnHandler>(this);
}

void PlayerChangedNamePanelController::set_Player(player::Player* value)
{
    player = value;
    // Raised even for the same player, so setting it again renews the cost line and replaces the
    // text in the input.
    isChanged = true;
}

void PlayerChangedNamePanelController::Update()
{
    if (!isChanged)
        return;
    // Lowered before the work, so one set_Player gives one drawn name and typed text is not
    // overwritten on later frames.
    isChanged = false;
    ZuvLudraUtil::SetLabelText(changedNameDescLabel, CostLine(player), ZuvColor::GREEN, Effect::Shadow);
    RoleNaming::FillDrawnName(inputLabel, player);
}

void PlayerChangedNamePanelController::OnClickRandomBtnHandler(GameObject*)
{
    RoleNaming::PlayClick();
    RoleNaming::FillDrawnName(inputLabel, player);
}

void PlayerChangedNamePanelController::OnClickSureBtnHandler(GameObject*)
{
    RoleNaming::PlayClick();
    // When the name is blocked no request goes out, ChangeNameCallback is not called for it, and
    // the box stays open.
    RoleNaming::SendRename(
        ZuvLudraUtil::GetInputText(inputLabel),
        basal::ZuvRequest::ResponseCallback::Bind<&PlayerChangedNamePanelController::ChangeNameCallback>(this));
}

void PlayerChangedNamePanelController::ChangeNameCallback(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    ZuvLudraUtil::ShowLabelTip(Kelto::Str(L::kRoleRenameDoneTip));
    // Closing through the cancel handler also plays the return sound.
    OnClickCancelBtnHandler(cancelBtn);
}

void PlayerChangedNamePanelController::OnClickCancelBtnHandler(GameObject*)
{
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(main::ZuvAudioName::COMMON_RETURN(), false);
    // The id must match the one LoadBoxCallback opened with. The event goes out before the object
    // is given up, because this box is its sender.
    MainEventsEx::GetMainEvents(nullptr)->onRequestPopBoxClose->Trigger(this, RequestPopBoxCloseArgs::Create(kBoxID));
    if (basal::AssetStorage* storage = Zuv::get_AS())
        storage->Back(get_gameObject());
    else
        LudraEngine::Object::Destroy(get_gameObject());
}

void PlayerChangedNamePanelController::OnSulbMit()
{
    RoleNaming::SubmitInput(inputLabel, uiInput, maxLen);
}
}  // namespace vask::zuv::role

KELTO_DEFINE(vask::zuv::role::PlayerChangedNamePanelController)
