/*
 * Asks Kelto for the class of each script component the arena's prefabs carry and drops the
 * results, as the calls matter only for making the classes known before the bundle loads.
 */
#include "vask/zuv/colosseo/ColosseoSceneClasses.h"

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/colosseo/ColosseoController.h"
#include "vask/zuv/colosseo/ColosseoRankHighController.h"
#include "vask/zuv/main/commonicon/AwardItemList.h"
#include "vask/zuv/player/module/PlayerHeadController.h"

namespace vask::zuv::colosseo
{
void DeclareColosseoSceneClasses()
{
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UIAtlas>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    // The list and its lines are separate components: the list's template object carries the item
    // controller, so both are needed.
    Kelto::ClassOf<main::AwardItemController>();
    Kelto::ClassOf<main::AwardItemListController>();
    Kelto::ClassOf<ColosseoController>();
    // Sits on the row template, not on the screen's root.
    Kelto::ClassOf<ColosseoPlayerController>();
    Kelto::ClassOf<player::PlayerHeadController>();
    // Belongs to the rank-rise box, which also uses the labels and award classes above.
    Kelto::ClassOf<ColosseoRankHighController>();
}
}  // namespace vask::zuv::colosseo
