/*
 * Hands class registration a callback that registers the three network classes; a function-local
 * flag lets just the first install call through, so repeated calls enrol nothing twice.
 */
#include "Runtime/Network/NetworkModule.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"

namespace
{
void RegisterNetworkClassesWithContext(ClassRegistrationContext&)
{
    RegisterClass_NetworkView();
    RegisterClass_NetworkManager();
    RegisterClass_MasterServerInterface();
}
}  // namespace

void InstallNetworkModule()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    RegisterModuleClassRegistration(&RegisterNetworkClassesWithContext);
}
