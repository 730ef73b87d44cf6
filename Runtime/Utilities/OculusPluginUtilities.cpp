/*
 * Answers the platform query with a constant false.
 */
#include "Runtime/Utilities/OculusPluginUtilities.h"

bool IsGearVRApplication()
{
    return false;
}
