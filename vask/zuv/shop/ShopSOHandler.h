// The shop module's operation handler: a successful reply to any of the
// three shop operations replaces its shop's state in the registered owner
// and announces it with onChangedShopDomain.
#pragma once

#include "vask/zuv/basal/server/SOHandler.h"

namespace vask::zuv::shop
{
class ShopSOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    void OnInit() override;
    // A failed reply, one without a shop body, one of a shop type outside the
    // seven or one that arrives before the owner is registered changes nothing.
    KELTO_METHOD_DECL(void, ShopInfoHandler, (basal::ZuvResponse* response));
};
}  // namespace vask::zuv::shop
