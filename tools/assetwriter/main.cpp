// Writes a data folder from a text description (the format is described in
// tools/assetwriter/AssetWriter/DataDescription.h). Knows the player's classes, so a
// description can hold the settings and managers of "mainData" and fill the
// fields the player starts with (the assembly manager's script assemblies
// with "set assembly <file name>").
//   assetwriter <description> <output folder>
//   assetwriter --content <description> <output folder>
//   assetwriter --bank <output bank> <sound file>...
// The second form writes test content (bundles in a streaming-assets folder,
// tools/assetwriter/Content/ContentDescription.h), the third our sub-sound
// bank of the sound files, in their order.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticlesLegacy/ParticlesLegacyModule.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "tools/assetwriter/AssetWriter/AudioDescription.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/FontDescription.h"
#include "tools/assetwriter/AssetWriter/LightingDescription.h"
#include "tools/assetwriter/AssetWriter/MeshDescription.h"
#include "tools/assetwriter/AssetWriter/PhysicsDescription.h"
#include "tools/assetwriter/AssetWriter/PlayerDataFolder.h"
#include "tools/assetwriter/AssetWriter/ShaderDescription.h"
#include "tools/assetwriter/AssetWriter/SpriteDescription.h"
#include "tools/assetwriter/AssetWriter/TextureDescription.h"
#include "tools/assetwriter/Content/ContentDescription.h"

namespace
{
// "set assembly <file name>" on the assembly manager: the next script
// assembly, in load order (the engine's first).
bool AddAssembly(Object& object, const std::string& value)
{
    if (value.empty())
        return false;
    static_cast<KeltoManager&>(object).GetAssemblyNames().push_back(value);
    return true;
}

// The modules whose classes a description may make beyond the player's own.
void InstallDescribedModules()
{
    InstallTextRenderingModule();
    InstallParticleSystemModule();
    InstallParticlesLegacyModule();
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[1]) == "--bank")
    {
        if (argc < 4)
        {
            std::fprintf(stderr, "usage: assetwriter --bank <output bank> <sound file>...\n");
            return 2;
        }
        std::string error;
        if (!WriteSoundBankFile(argv[2], std::vector<std::string>(argv + 3, argv + argc), error))
        {
            std::fprintf(stderr, "assetwriter: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    // The built-in GUI skin's objects, for a description whose immediate-mode
    // GUI draws with the built-in skin (the developer level's form).
    if (argc == 2 && std::string(argv[1]) == "--builtin-skin")
    {
        std::fputs(playerdata::BuiltinSkinData().c_str(), stdout);
        return 0;
    }
    const bool content = argc == 4 && std::string(argv[1]) == "--content";
    if (content)
    {
        ++argv;
        --argc;
    }
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: assetwriter [--content] <description> <output folder>\n");
        return 2;
    }
    std::ifstream input(argv[1]);
    if (!input)
    {
        std::fprintf(stderr, "assetwriter: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string folder = argv[2];
    mkdir(folder.c_str(), 0755);
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    {
        std::fprintf(stderr, "assetwriter: cannot make the folder %s\n", folder.c_str());
        return 1;
    }

    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    // The bridge's classes first; fonts too: the built-in resources hold the
    // built-in dynamic font.
    playerdata::RegisterDescriptionClasses(&RegisterKeltoBridgeClasses, &InstallDescribedModules);
    Object::CallPostInitializeClass();
    playerdata::RegisterAllDescriptionSetters();
    SetDescriptionFieldSetter("KeltoManager", "assembly", &AddAssembly);
    if (content)
    {
        const std::string description = argv[1];
        const size_t slash = description.find_last_of('/');
        ContentDescriptionResult result;
        const bool written = WriteContentFromDescription(
            input, folder, slash == std::string::npos ? "." : description.substr(0, slash), result);
        std::fputs(result.summary.c_str(), stdout);
        if (!written)
        {
            std::fprintf(stderr, "assetwriter: %s: %s\n", argv[1], result.error.c_str());
            return 1;
        }
        return 0;
    }

    DataDescriptionResult result;
    const bool written = WriteDataFolderFromDescription(input, folder, result);
    std::fputs(result.summary.c_str(), stdout);
    if (!written)
    {
        std::fprintf(stderr, "assetwriter: %s: %s\n", argv[1], result.error.c_str());
        return 1;
    }
    return 0;
}
