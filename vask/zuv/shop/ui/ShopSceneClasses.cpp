/*
 * Runs Kelto::ClassOf for the widgets and controllers that the shop prefabs are built from and
 * drops the results, so the calls themselves are the whole effect; it takes no input and keeps no
 * state of its own.
 */
#include "vask/zuv/shop/ui/ShopSceneClasses.h"

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/shop/ui/ExchangeController.h"
#include "vask/zuv/shop/ui/ShopScreens.h"

namespace vask::zuv::shop
{
void DeclareShopSceneClasses()
{
    // Shared widgets come first, then the package icon, then the shop's controllers. The list is
    // kept by hand: a component class newly used in a shop bundle needs its own line.
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
    Kelto::ClassOf<vask::widgets::UIToggle>();
    Kelto::ClassOf<package::PackageIconController>();
    Kelto::ClassOf<ShopPanelController>();
    Kelto::ClassOf<ShopGoodsItemController>();
    Kelto::ClassOf<ShopGoodsPanelController>();
    Kelto::ClassOf<ShopBuyGoodsController>();
    Kelto::ClassOf<ShopAutoSellPanelController>();
    Kelto::ClassOf<ExchangeController>();
}
}  // namespace vask::zuv::shop
