/*
 * Guards the statics that Zuv::Init installs: each getter or starter checks its static first and
 * raises when it is null, so callers need no null check of their own.
 */
#include "vask/zuv/basal/asset/AssetHost.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "vask/zuv/basal/asset/AssetStorage.h"

namespace vask::zuv::basal
{
uint32_t AssetHost::StartFiber(System::Collections::IEnumerator* steps)
{
    RunFiber* run = runFiber;
    // Raised before steps is run at all.
    if (run == nullptr)
        Kelto::Raise<System::InvalidOperationException>("Nothing runs the game's fibers yet");
    return run->Invoke(steps);
}

System::String* AssetHost::GetAssetRoot()
{
    System::String* root = assetRoot;
    if (root == nullptr)
        Kelto::Raise<System::InvalidOperationException>("The streaming-assets address is not known yet");
    return root;
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::AssetHost)
