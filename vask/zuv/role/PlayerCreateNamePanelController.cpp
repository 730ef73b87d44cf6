/*
 * Runs the panel where a new player picks a name. set_Player raises isChanged and the next Update
 * puts a drawn name in the input; the random button repeats the draw and the sure button sends the
 * text. The naming steps are those of RoleNaming, shared with the rename box, but this panel shows
 * no cost and is closed as a view, not as a pop-up box.
 */
#include "vask/zuv/role/PlayerCreateNamePanelController.h"

#include "LudraEngine/GameObject.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/role/RoleNameProvider.h"
#include "vask/zuv/role/ZuvRoleLiterals.h"

namespace vask::zuv::role
{
namespace
{
using basal::ZuvLudraUtil;
using LudraEngine::GameObject;
using Click = vask::widgets::UIEventListener::VoidDelegate;
using Effect = vask::widgets::UILabel::Effect;
}  // namespace

void PlayerCreateNamePanelController::Start()
{
    ZuvLudraUtil::SetLabelText(title, Kelto::Str(LudraLiterals::kRoleCreateNameTitle), basal::domain::ZuvColor::YELLOW,
                               Effect::Shadow);
    ZuvLudraUtil::SetLabelText(descLabel, Kelto::Str(LudraLiterals::kRoleCreateNameDesc),
                               basal::domain::ZuvColor::GREEN, Effect::Shadow);
    // OnSulbMit cuts to this copy, so a later change of the property is not seen here.
    maxLen = RoleNameProvider::GetMaxLength();
}

void PlayerCreateNamePanelController::OnEnable()
{
    vask::widgets::UIEventListener::Get(Kelto::NotNull(sureBtn.Get()))->onClick =
        Click::Bind<&PlayerCreateNamePanelController::OnClickSureBtnHandler>(this);
    vask::widgets::UIEventListener::Get(Kelto::NotNull(randomBtn.Get()))->onClick =
        Click::Bind<&PlayerCreateNamePanelController::OnClickRandomBtnHandler>(this);
}

void PlayerCreateNamePanelController::set_Player(player::Player* value)
{
    // A null player is accepted: Update then lowers the flag and leaves the input as it is.
    player = value;
    isChanged = true;
}

void PlayerCreateNamePanelController::Update()
{
    if (!isChanged)
        return;
    // Lowered first so that the draw happens once and does not replace typed text on every frame.
    isChanged = false;
    RoleNaming::FillDrawnName(inputLabel, player);
}

void PlayerCreateNamePanelController::OnClickRandomBtnHandler(GameObject*)
{
    RoleNaming::PlayClick();
    RoleNaming::FillDrawnName(inputLabel, player);
}

void PlayerCreateNamePanelController::OnClickSureBtnHandler(GameObject*)
{
    RoleNaming::PlayClick();
    RoleNaming::SendRename(
        ZuvLudraUtil::GetInputText(inputLabel),
        basal::ZuvRequest::ResponseCallback::Bind<&PlayerCreateNamePanelController::ChangeNameCallback>(this));
}

void PlayerCreateNamePanelController::ChangeNameCallback(basal::ZuvResponse* response)
{
    // The panel passes itself on as the sender of onCreateNameSucc.
    RoleNaming::CreateNameCallback(this, response);
}

void PlayerCreateNamePanelController::OnSulbMit()
{
    RoleNaming::SubmitInput(inputLabel, uiInput, maxLen);
}
}  // namespace vask::zuv::role

KELTO_DEFINE(vask::zuv::role::PlayerCreateNamePanelController)
