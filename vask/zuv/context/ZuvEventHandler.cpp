/*
 * Holds the definition that goes with the script class declaration in the header.
 */
#include "vask/zuv/context/ZuvEventHandler.h"

KELTO_DEFINE(vask::zuv::ZuvEventHandler)
