#include "vask/zuv/login/AccessService.h"

KELTO_DEFINE_NAMED(vask::zuv::login::AccessService, "vask.zuv.login", "AccessService")
