/*
 * Plugs the city into the configuration run: one step adds its event handler, the other returns
 * the steps through which LoadDomains registers a new ManorActivityOwner.
 */
#include "vask/zuv/modules/manor/ManorConfig.h"

#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/modules/manor/ManorActivityOwner.h"
#include "vask/zuv/modules/manor/ZuvManorLiterals.h"

namespace vask::zuv::manor
{
System::String* ManorAssetBundleName::get_BASIC()
{
    return Kelto::Str(LudraLiterals::kManorBundleBasic);
}

System::String* ManorAssetBundleName::get_UI()
{
    return Kelto::Str(LudraLiterals::kManorBundleUI);
}

void ManorConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<ManorEventHandler>());
}

// Runs off the configuring thread and gets no ManorConfig instance, so whatever it needs has to
// come through the registration.
void ManorConfig::LoadDomains(DomainPhase::Registration* registration)
{
    DomainPhase::Register(registration, Kelto::New<ManorActivityOwner>());
}

basal::Config::Steps* ManorConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}
}  // namespace vask::zuv::manor

KELTO_DEFINE(vask::zuv::manor::ManorAssetBundleName)
KELTO_DEFINE(vask::zuv::manor::ManorEventHandler)
KELTO_DEFINE(vask::zuv::manor::ManorConfig)
