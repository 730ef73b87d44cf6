/*
 * Supplies the KELTO_DEFINE definitions for attribute classes whose members are inline.
 */
#include "Runtime/Kelto/System/Attribute.h"

KELTO_DEFINE(System::Attribute)
KELTO_DEFINE(System::ObsoleteAttribute)
