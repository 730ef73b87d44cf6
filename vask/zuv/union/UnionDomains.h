// The guild's domains made on a worker while the pipeline waits: the guild
// owner, the war and the war's table owner registered, the guild-level and
// castle-level tables read into the item-model registry, the donation
// options into the owner, the castles into the war's table owner. A table
// that cannot be read raises naming it.
#pragma once

#include "vask/zuv/context/DomainPhase.h"

namespace vask::zuv::union_
{
class UnionDomains
{
public:
    static void Load(DomainPhase::Registration* registration);
};
}  // namespace vask::zuv::union_
