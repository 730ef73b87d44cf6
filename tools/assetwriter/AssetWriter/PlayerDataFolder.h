// Writing data folders that the player reads: the description setters for the
// player's settings classes (shared by tools/assetwriter, the player's tests
// and its benchmark), and a writer that runs in a forked child so that the
// calling process keeps a class registry the engine has not seen yet.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Graphics/CameraFacing/CameraFacingClasses.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralModule.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStandIns.h"
#include "tools/assetwriter/AssetWriter/AnimationDescription.h"
#include "tools/assetwriter/AssetWriter/AudioDescription.h"
#include "tools/assetwriter/AssetWriter/BillboardDescription.h"
#include "tools/assetwriter/AssetWriter/GpuProgramDescription.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"
#include "tools/assetwriter/AssetWriter/FontDescription.h"
#include "tools/assetwriter/AssetWriter/WidgetShaders.h"
#include "tools/assetwriter/AssetWriter/LightingDescription.h"
#include "tools/assetwriter/AssetWriter/RenderLayersDescription.h"
#include "tools/assetwriter/AssetWriter/TerrainDescription.h"
#include "tools/assetwriter/AssetWriter/LineDescription.h"
#include "tools/assetwriter/AssetWriter/NavMeshDescription.h"
#include "tools/assetwriter/AssetWriter/MeshDescription.h"
#include "tools/assetwriter/AssetWriter/LegacyParticleDescription.h"
#include "tools/assetwriter/AssetWriter/ParticleDescription.h"
#include "tools/assetwriter/AssetWriter/Physics2DDescription.h"
#include "tools/assetwriter/AssetWriter/PhysicsDescription.h"
#include "tools/assetwriter/AssetWriter/ProceduralDescription.h"
#include "tools/assetwriter/AssetWriter/ShaderDescription.h"
#include "tools/assetwriter/AssetWriter/SpriteDescription.h"
#include "tools/assetwriter/AssetWriter/TextureDescription.h"

namespace playerdata
{
inline bool AddScene(Object& object, const std::string& value)
{
    if (value.empty())
        return false;
    static_cast<BuildSettings&>(object).levels.push_back(value);
    return true;
}

inline bool SetContentVersion(Object& object, const std::string& value)
{
    if (value.empty())
        return false;
    static_cast<BuildSettings&>(object).m_Version = value;
    return true;
}

inline bool SetProductName(Object& object, const std::string& value)
{
    static_cast<PlayerSettings&>(object).productName = value;
    return true;
}

// The newest rendering interface the player may choose: 2 for OpenGL ES 2,
// 3 for 3, -1 for any.
inline bool SetTargetGraphics(Object& object, const std::string& value)
{
    long long target = 0;
    if (!ParseDescriptionInt(value, target) || (target != -1 && target != 2 && target != 3))
        return false;
    static_cast<PlayerSettings&>(object).targetIOSGraphics = int32_t(target);
    return true;
}

inline bool SetCompanyName(Object& object, const std::string& value)
{
    static_cast<PlayerSettings&>(object).companyName = value;
    return true;
}

inline bool AddAssembly(Object& object, const std::string& value)
{
    if (value.empty())
        return false;
    static_cast<AssemblyManagerStandIn&>(object).assemblyNames.push_back(value);
    return true;
}

// "set" lines a description may use on the player's settings ("targetGraphics"
// 2 keeps the player on OpenGL ES 2) and on the stand-in assembly manager
// ("assembly", its script assemblies in load order).
inline void RegisterPlayerDescriptionSetters()
{
    SetDescriptionFieldSetter("BuildSettings", "scene", &AddScene);
    SetDescriptionFieldSetter("BuildSettings", "m_Version", &SetContentVersion);
    SetDescriptionFieldSetter("PlayerSettings", "productName", &SetProductName);
    SetDescriptionFieldSetter("PlayerSettings", "companyName", &SetCompanyName);
    SetDescriptionFieldSetter("PlayerSettings", "targetGraphics", &SetTargetGraphics);
    SetDescriptionFieldSetter("KeltoManager", "assembly", &AddAssembly);
}

// Every "set" and "ref" line the asset writer knows, for the classes that
// are registered.
inline void RegisterAllDescriptionSetters()
{
    RegisterPlayerDescriptionSetters();
    RegisterMeshDescriptionSetters();
    RegisterLightingDescriptionSetters();
    RegisterPhysicsDescriptionSetters();
    RegisterPhysics2DDescriptionSetters();
    RegisterAudioDescriptionSetters();
    RegisterShaderDescriptionSetters();
    RegisterSpriteDescriptionSetters();
    RegisterTextureDescriptionSetters();
    RegisterFontDescriptionSetters();
    RegisterAnimationDescriptionSetters();
    RegisterParticleDescriptionSetters();
    RegisterLegacyParticleDescriptionSetters();
    RegisterLineDescriptionSetters();
    RegisterBillboardDescriptionSetters();
    RegisterRenderLayersDescriptionSetters();
    RegisterGpuProgramDescriptionSetters();
    RegisterProceduralDescriptionSetters();
    RegisterNavMeshDescriptionSetters();
    RegisterTerrainDescriptionSetters();
}

// The classes a description may make, registered and initialised: `first`
// before the player's (the script bridge's, whose assembly manager the
// player's stand-in gives way to), then physics and navigation (whose
// managers' stored forms the player reads), the player's, textures, meshes and their renderers,
// then `more`.
inline void RegisterDescriptionClasses(void (*first)() = nullptr, void (*more)() = nullptr)
{
    if (first != nullptr)
        first();
    InstallPhysicsModule();
    InstallPhysics2DModule();
    // Navigation's managers too: the player reads their stored forms.
    RegisterNavMeshDescriptionClass();
    RegisterPlayerClasses();
    RegisterGraphicsClasses();
    RegisterMeshClasses();
    RegisterRendererClasses();
    RegisterCameraFacingClasses();
    RegisterProceduralClasses();
    RegisterTerrainDescriptionClasses();
    if (more != nullptr)
        more();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
}

// The engine's built-in resource file with the shaders the player loads at
// graphics start-up (the GUI textures' among them), the render settings'
// default spot cookie, the sprite renderers' default material, and the
// deferred paths' shaders and light volumes.
inline std::string BuiltinResourcesData()
{
    return "file ludra default resources\n"
           "object 17 Shader\n"
           "set builtin Internal-ErrorShader.shader\n"
           "object 65 Shader\n"
           "set builtin Internal-CombineDepthNormals.shader\n"
           "object 66 Shader\n"
           "set builtin Internal-BlitCopy.shader\n"
           "object 69 Shader\n"
           "set builtin Internal-PrePassLighting.shader\n"
           "object 70 Shader\n"
           "set builtin Internal-DeferredShading.shader\n"
           "object 10211 Mesh\n"
           "set builtin icosphere.fbx\n"
           "object 10212 Mesh\n"
           "set builtin icosahedron.fbx\n"
           "object 10213 Mesh\n"
           "set builtin pyramid.fbx\n"
           "object 68 Shader\n"
           "set builtin Internal-Clear.shader\n"
           "object 9000 Shader\n"
           "set builtin Internal-GUITextureClip.shader\n"
           "object 9001 Shader\n"
           "set builtin Internal-GUITextureClipText.shader\n"
           "object 9002 Shader\n"
           "set builtin Internal-GUITexture.shader\n"
           "object 10001 Texture2D\n"
           "set builtin Soft.psd\n"
           "object 10753 Shader\n"
           "set builtin Sprites-Default.shader\n"
           "object 10754 Material\n"
           "set name Sprites-Default\n"
           "ref shader 10753\n"
           "object 10760 Shader\n"
           "set builtin Internal-CubeCopy.shader\n"
           "object 10761 Shader\n"
           "set builtin Internal-CubeBlur.shader\n"
           "object 10762 Shader\n"
           "set builtin Internal-CubeBlend.shader\n";
}

// Where the toolkit's shaders sit among the settings' identifiers, far above
// any a description's own objects take.
inline constexpr long long kWidgetShaderOffset = 900000;

// The "object" lines of mainData's settings managers, numbered from firstID,
// with the build settings naming scenes (the first one the scene in mainData).
inline std::string PlayerSettingsObjects(long long firstID, const std::vector<std::string>& scenes)
{
    std::string text;
    long long id = firstID;
    for (const char* manager :
         {"PlayerSettings", "InputManager", "TagManager", "TimeManager", "DelayedCallManager", "BuildSettings",
          "QualitySettings", "ResourceManager", "RuntimeInitializeOnLoadManager", "GraphicsSettings", "AudioManager",
          "ScriptMapper", "KeltoManager", "PhysicsManager", "NetworkManager", "MasterServerInterface", "NavMeshAreas",
          "Physics2DSettings"})
    {
        text += "object " + std::to_string(id++) + " " + manager + "\n";
        if (std::string(manager) == "BuildSettings")
            for (const std::string& scene : scenes)
                text += "set scene " + scene + "\n";
        if (std::string(manager) == "KeltoManager")
            text += "set assembly LudraEngine.dll\n"
                    "set assembly Vask.dll\n";
        if (std::string(manager) == "ScriptMapper")
        {
            int count = 0;
            WidgetShaderNames(count);
            for (int k = 0; k < count; ++k)
                text += "ref shader " + std::to_string(firstID + kWidgetShaderOffset + k) + "\n";
        }
    }
    // The widget toolkit's shaders, which scripts find by name through the
    // script mapper.
    int count = 0;
    const WidgetShaderName* names = WidgetShaderNames(count);
    for (int k = 0; k < count; ++k)
        text += "object " + std::to_string(firstID + kWidgetShaderOffset + k) + " Shader\nset builtin " +
                names[k].resource + "\n";
    return text;
}

// The smallest description the player starts from: mainData with every
// settings manager and the scene Assets/Main.level, then moreScenes, and (with
// sharedAssets) the file sharedassets0.assets that mainData names, and the
// built-in resources. Callers append files of their own.
inline std::string MinimalPlayerData(std::initializer_list<const char*> moreScenes = {}, bool sharedAssets = true)
{
    std::string text = "\nfile mainData\n";
    if (sharedAssets)
        text += "external sharedassets0.assets\n";
    std::vector<std::string> scenes{"Assets/Main.level"};
    scenes.insert(scenes.end(), moreScenes.begin(), moreScenes.end());
    text += PlayerSettingsObjects(1, scenes);
    if (sharedAssets)
        text += "file sharedassets0.assets\n"
                "object 1 GameObject\n";
    text += BuiltinResourcesData();
    return text;
}

// The built-in dynamic font and its atlas texture, for the built-in resource
// file: append right after BuiltinResourcesData (MinimalPlayerData ends with
// it). The writer then needs the font class and its setters: pass
// WritePlayerDataFolder a registration that installs the text-rendering
// module and calls RegisterFontDescriptionSetters (programs that link the
// module initialise it with the engine).
inline std::string BuiltinFontData()
{
    return "object 10102 Font\n"
           "set builtin Arial.ttf\n"
           "ref texture 10103\n"
           "object 10103 Texture2D\n"
           "set builtin Arial.ttf\n";
}

// Writes the description into "<new temporary folder>/Data" and returns that
// path, or the empty text when anything failed (the reason goes to stderr).
// registerMoreClasses, when given, registers the caller's own classes in the
// writer beside the player's.
inline std::string WritePlayerDataFolder(const char* description, const char* tempPattern,
                                         void (*registerMoreClasses)() = nullptr)
{
    std::string pattern = tempPattern;
    if (mkdtemp(pattern.data()) == nullptr)
        return std::string();
    const std::string folder = pattern + "/Data";
    mkdir(folder.c_str(), 0755);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0)
    {
        RuntimeInitialize();
        RegisterDescriptionClasses(nullptr, registerMoreClasses);
        RegisterAllDescriptionSetters();
        std::istringstream input(description);
        DataDescriptionResult result;
        const bool written = WriteDataFolderFromDescription(input, folder, result);
        if (!written)
            std::fprintf(stderr, "%s\n", result.error.c_str());
        _exit(written ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::string();
    return folder;
}
}  // namespace playerdata
