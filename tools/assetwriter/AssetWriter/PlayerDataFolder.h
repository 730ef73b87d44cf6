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
#include <iterator>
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
#include "Runtime/UI/UIClasses.h"
#include "tools/assetwriter/AssetWriter/AnimationDescription.h"
#include "tools/assetwriter/AssetWriter/AudioDescription.h"
#include "tools/assetwriter/AssetWriter/BillboardDescription.h"
#include "tools/assetwriter/AssetWriter/CanvasDescription.h"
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
#include "tools/assetwriter/AssetWriter/NetworkDescription.h"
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
    RegisterNetworkDescriptionSetters();
    RegisterTerrainDescriptionSetters();
    RegisterCanvasDescriptionSetters();
}

// The classes a description may make, registered and initialised: `first`
// before the player's (the script bridge's, whose assembly manager the
// player's stand-in gives way to), then physics, navigation and the
// multiplayer layer (whose managers' stored forms the player reads), the
// player's, textures, meshes and their renderers,
// then `more`.
inline void RegisterDescriptionClasses(void (*first)() = nullptr, void (*more)() = nullptr)
{
    if (first != nullptr)
        first();
    InstallPhysicsModule();
    InstallPhysics2DModule();
    // Navigation's managers too: the player reads their stored forms.
    RegisterNavMeshDescriptionClass();
    RegisterNetworkDescriptionClass();
    RegisterPlayerClasses();
    RegisterGraphicsClasses();
    RegisterMeshClasses();
    RegisterRendererClasses();
    RegisterCameraFacingClasses();
    RegisterProceduralClasses();
    RegisterUIClasses();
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
// And the canvas's shaders, after them.
inline constexpr long long kCanvasShaderOffset = 900100;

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
                    "set assembly LudraEngine.UI.dll\n"
                    "set assembly Vask.dll\n";
        if (std::string(manager) == "ScriptMapper")
        {
            int count = 0;
            WidgetShaderNames(count);
            for (int k = 0; k < count; ++k)
                text += "ref shader " + std::to_string(firstID + kWidgetShaderOffset + k) + "\n";
            for (size_t k = 0; k < std::size(kCanvasShaderResources); ++k)
                text += "ref shader " + std::to_string(firstID + kCanvasShaderOffset + static_cast<long long>(k)) +
                        "\n";
        }
    }
    // The widget toolkit's shaders, which scripts find by name through the
    // script mapper.
    int count = 0;
    const WidgetShaderName* names = WidgetShaderNames(count);
    for (int k = 0; k < count; ++k)
        text += "object " + std::to_string(firstID + kWidgetShaderOffset + k) + " Shader\nset builtin " +
                names[k].resource + "\n";
    // The canvas's, which its default materials find there too.
    for (size_t k = 0; k < std::size(kCanvasShaderResources); ++k)
        text += "object " + std::to_string(firstID + kCanvasShaderOffset + static_cast<long long>(k)) +
                " Shader\nset builtin " + kCanvasShaderResources[k] + "\n";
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
                "object 1 GameObject\n"
                "ref component 2\n"
                "object 2 Transform\n";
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

// The built-in GUI skin for the built-in resource file ("GameSkin/GameSkin.guiskin",
// a GUISkin behaviour at 11000) and its 26 textures (11001 to 11026): 16 ×
// 16 frames that the box, button, toggle, text field, slider and thumb
// styles draw as nine-slices with 4-pixel borders. Append it after
// BuiltinResourcesData; the file then holds a script behaviour (so type
// trees), and the writer needs the script bridge's classes.
inline std::string BuiltinSkinData()
{
    struct Frame
    {
        const char* name;
        const char* colours;  // fill, then edge
    };
    // In the order of their identifiers.
    static const Frame kFrames[] = {
        {"box", "48 52 64 200 96 104 128 255"},
        {"button active", "40 56 96 255 128 160 224 255"},
        {"button hover", "80 96 136 255 160 176 224 255"},
        {"button on hover", "72 112 176 255 176 200 255 255"},
        {"button on", "56 96 160 255 160 184 240 255"},
        {"button", "64 72 96 255 136 144 176 255"},
        {"horizontal scrollbar thumb", "96 104 128 255 160 168 192 255"},
        {"horizontal scrollbar", "32 36 44 255 72 76 88 255"},
        {"horizontalslider", "32 36 44 255 88 92 108 255"},
        {"slider thumb active", "200 208 232 255 96 104 128 255"},
        {"slider thumb", "160 168 192 255 80 88 112 255"},
        {"slidert humb hover", "184 192 216 255 96 104 128 255"},
        {"toggle active", "40 56 96 255 128 160 224 255"},
        {"toggle hover", "80 96 136 255 160 176 224 255"},
        {"toggle on hover", "96 160 96 255 176 232 176 255"},
        {"toggle on", "72 136 72 255 160 216 160 255"},
        {"toggle on active", "56 112 56 255 144 200 144 255"},
        {"toggle", "64 72 96 255 136 144 176 255"},
        {"vertical scrollbar thumb", "96 104 128 255 160 168 192 255"},
        {"vertical scrollbar", "32 36 44 255 72 76 88 255"},
        {"verticalslider", "32 36 44 255 88 92 108 255"},
        {"window on", "40 44 56 240 120 128 160 255"},
        {"window", "36 40 48 240 96 104 128 255"},
        {"textfield", "24 26 32 255 96 104 128 255"},
        {"textfield on", "24 26 32 255 160 184 240 255"},
        {"textfield hover", "28 30 38 255 128 136 168 255"},
    };
    std::string text;
    int id = 11001;
    for (const Frame& frame : kFrames)
        text += "object " + std::to_string(id++) + " Texture2D\nset frame 16 " + frame.colours + "\nset name " +
                frame.name + "\n";
    const std::string light = ":0.9,0.9,0.9,1";
    const std::string white = ":1,1,1,1";
    const std::string framed = " border=4,4,4,4 padding=6,6,4,4 margin=4,4,4,4";
    // The script record where the engine's table of built-in resources has it.
    text += "script 12001 LudraEngine.dll LudraEngine GUISkin\n"
            "behaviour 11000 LudraEngine.dll LudraEngine GUISkin\n"
            "field m_Font ref 0 Font\n"
            "field m_box style name=box normal=11001" + light + framed + " alignment=1\n"
            "field m_button style name=button normal=11006" + light + " hover=11003" + white + " active=11002" +
            light + " onNormal=11005" + light + " onHover=11004" + white + framed + " alignment=4\n"
            "field m_toggle style name=toggle normal=11018" + light + " hover=11014" + white + " active=11013" +
            light + " onNormal=11016" + light + " onHover=11015" + white + " onActive=11017" + light + framed +
            " alignment=3\n"
            "field m_label style name=label normal=0" + light + " padding=2,2,3,3 wordWrap=1\n"
            "field m_textField style name=textField normal=11024" + light + " hover=11026" + white + " focused=11025" +
            white + framed + " textClipping=1\n"
            "field m_textArea style name=textArea normal=11024" + light + " hover=11026" + white + " focused=11025" +
            white + framed + " wordWrap=1 textClipping=1\n"
            "field m_window style name=window normal=11023" + white + " onNormal=11022" + white +
            " border=8,8,18,8 padding=8,8,18,8 alignment=1\n"
            "field m_horizontalSlider style name=horizontalSlider normal=11009" + light +
            " border=4,4,4,4 margin=4,4,4,4 fixedHeight=12\n"
            "field m_horizontalSliderThumb style name=horizontalSliderThumb normal=11011" + light + " hover=11012" +
            light + " active=11010" + light + " border=4,4,4,4 padding=6,6,0,0 fixedWidth=12 fixedHeight=12\n"
            "field m_verticalSlider style name=verticalSlider normal=11021" + light +
            " border=4,4,4,4 margin=4,4,4,4 fixedWidth=12\n"
            "field m_verticalSliderThumb style name=verticalSliderThumb normal=11011" + light + " hover=11012" +
            light + " active=11010" + light + " border=4,4,4,4 padding=0,0,6,6 fixedWidth=12 fixedHeight=12\n"
            "field m_horizontalScrollbar style name=horizontalScrollbar normal=11008" + light +
            " border=4,4,4,4 fixedHeight=12\n"
            "field m_horizontalScrollbarThumb style name=horizontalScrollbarThumb normal=11007" + light +
            " border=4,4,4,4 padding=6,6,0,0 fixedHeight=12\n"
            "field m_horizontalScrollbarLeftButton style name=horizontalScrollbarLeftButton\n"
            "field m_horizontalScrollbarRightButton style name=horizontalScrollbarRightButton\n"
            "field m_verticalScrollbar style name=verticalScrollbar normal=11020" + light +
            " border=4,4,4,4 fixedWidth=12\n"
            "field m_verticalScrollbarThumb style name=verticalScrollbarThumb normal=11019" + light +
            " border=4,4,4,4 padding=0,0,6,6 fixedWidth=12\n"
            "field m_verticalScrollbarUpButton style name=verticalScrollbarUpButton\n"
            "field m_verticalScrollbarDownButton style name=verticalScrollbarDownButton\n"
            "field m_ScrollView style name=ScrollView\n"
            "field m_CustomStyles styles\n"
            "field m_Settings object GUISettings\n"
            "field m_DoubleClickSelectsWord bool true\n"
            "field m_TripleClickSelectsLine bool true\n"
            "field m_CursorColor color 1 1 1 1\n"
            "field m_CursorFlashSpeed float -1\n"
            "field m_SelectionColor color 0.5 0.5 1 1\n"
            "end\n";
    return text;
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
