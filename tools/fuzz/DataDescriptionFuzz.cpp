// Reads arbitrary text as an asset-writer data description (files, bundles,
// objects of the player's classes and particle systems, script behaviours and
// their fields, references, hierarchies) and lays out every file and bundle it
// describes, writing none (the writing itself is the file system's and the
// JSON writer's): a description is refused with a reason or laid out without
// one.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/PlayerDataFolder.h"
#include "tools/fuzz/Support/FuzzLog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    // As the asset writer registers them: script behaviours need the bridge's
    // classes, particle systems their module's.
    playerdata::RegisterDescriptionClasses(&RegisterKeltoBridgeClasses, &InstallParticleSystemModule);
    playerdata::RegisterAllDescriptionSetters();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Bundles are compressed as they are laid out: a few reach every line.
    if (size > (16u << 10))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t bundles = 0;
    for (size_t at = text.find("bundle"); at != std::string::npos; at = text.find("bundle", at + 1))
        ++bundles;
    if (bundles > 2)
        return 0;
    std::istringstream input(text);
    DataDescriptionResult result;
    if (CheckDataDescription(input, result) != result.error.empty())
        std::abort();
    return 0;
}
