// What asset loading and the views need of the central context above them,
// installed once by Zuv::Init: the fibers they run on, the address of the
// streaming-assets folder and the context's asset storage. Tests install
// their own.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace vask::zuv::basal
{
class AssetStorage;
using StepSequence = System::Collections::IEnumerator;

class AssetHost : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Starts a fiber over the step sequence and gives its identifier.
    using RunFiber = Kelto::Delegate<uint32_t(System::Collections::IEnumerator*)>;

    // InvalidOperationException while nothing runs fibers.
    static uint32_t StartFiber(System::Collections::IEnumerator* steps);
    // The folder's address, ending in a separator; InvalidOperationException
    // before it is installed.
    static System::String* GetAssetRoot();

    KELTO_STATIC_MEMBER(RunFiber*, runFiber);
    KELTO_STATIC_MEMBER(System::String*, assetRoot);
    // The context's storage, or none.
    KELTO_STATIC_MEMBER(AssetStorage*, storage);
};
}  // namespace vask::zuv::basal
