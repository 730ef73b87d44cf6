/*
 * Asks Kelto for the class of five widgets, the tween driver and the four treasure-box
 * controllers, and drops each answer, so the calls are made for their effect alone.
 */
#include "vask/zuv/treasurebox/ui/TreasureBoxSceneClasses.h"

#include "LudraEngine/GameObject.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/treasurebox/ui/TreasureBoxScreens.h"

namespace vask::zuv::treasurebox
{
void DeclareTreasureBoxSceneClasses()
{
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<TweenKit::TweenDriver>();
    // Nothing here finds classes by itself: a controller added to the bundle needs a line of its
    // own.
    Kelto::ClassOf<TreasureBoxItemController>();
    Kelto::ClassOf<TreasureBoxUIController>();
    Kelto::ClassOf<BoxAwardItemController>();
    Kelto::ClassOf<TreasureBoxAwardUIController>();
}
}  // namespace vask::zuv::treasurebox
