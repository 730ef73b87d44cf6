/*
 * Keeps one process-wide copy of the bridge's function table; each install replaces it whole.
 */
#include "vask/zuv/login/VaskBridge.h"

namespace vask::zuv::login
{
namespace
{
VaskBridgeFunctions gBridge = {};
}  // namespace

void InstallVaskBridge(const VaskBridgeFunctions& functions)
{
    gBridge = functions;
}

const VaskBridgeFunctions& VaskBridge()
{
    return gBridge;
}
}  // namespace vask::zuv::login
