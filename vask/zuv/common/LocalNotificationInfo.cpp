/*
 * Defines the two script classes that hold the reminder schedule.
 */
#include "vask/zuv/common/LocalNotificationInfo.h"

KELTO_DEFINE(vask::zuv::common::LocalNotificationInfo)
KELTO_DEFINE(vask::zuv::common::LocalNotificationInfoList)
