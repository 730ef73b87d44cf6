/*
 * Holds the runtime definitions of four types declared in headers, without further logic.
 */
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/ZuvProtoExIDs.h"

KELTO_DEFINE(vask::zuv::basal::domain::ItemModel)
KELTO_DEFINE(vask::zuv::basal::domain::Item)
KELTO_DEFINE(vask::zuv::basal::domain::XSerializable)
KELTO_DEFINE(vask::zuv::basal::domain::ZuvProtoExIDs)
