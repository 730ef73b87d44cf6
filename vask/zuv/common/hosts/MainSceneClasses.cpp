/*
 * Calls ClassOf for a fixed list of host and widget classes and drops the results, so the calls
 * count only for the declaring they do.
 */
#include "vask/zuv/common/hosts/MainSceneClasses.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/tween/UITweens.h"
#include "vask/zuv/common/hosts/MessageBoxController.h"
#include "vask/zuv/common/hosts/PopBoxContainer.h"
#include "vask/zuv/common/hosts/ReconnectViews.h"
#include "vask/zuv/common/hosts/ZuvUI.h"

namespace vask::zuv::main
{
void DeclareMainSceneClasses()
{
    Kelto::ClassOf<MessageBoxController>();
    Kelto::ClassOf<PopBoxContainer>();
    Kelto::ClassOf<ConfirmBoxController>();
    Kelto::ClassOf<ReconnectingController>();
    Kelto::ClassOf<ReconnectController>();
    Kelto::ClassOf<UIRootController>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    // MessageBoxController looks for this component on its own object in Start and grows and
    // shrinks the host with it.
    Kelto::ClassOf<vask::widgets::TweenScale>();
}
}  // namespace vask::zuv::main
