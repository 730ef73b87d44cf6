// The internal calls of the player's start-up against what the script-facing
// classes resolve: every name their sources name is registered, and every
// registered name has the registry's form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Classes/PlayerScripts/PlayerScripts.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Scripting/EngineInternalCallNames.h"

namespace
{
namespace fs = std::filesystem;

struct NamedCall
{
    std::string name;
    std::string file;
};

// The string literals of each LUDRA_ICALL(variable, type, "name") use,
// joined (a long name is split over adjacent literals).
std::vector<NamedCall> ScanInternalCallNames(const fs::path& folder)
{
    std::vector<NamedCall> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
    {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string macro = "LUDRA_ICALL(";
        for (size_t at = text.find(macro); at != std::string::npos; at = text.find(macro, at + 1))
        {
            // The macro's own definition and its usage comment are not uses.
            const size_t lineStart = text.rfind('\n', at) + 1;
            if (text.compare(lineStart, 7, "#define") == 0 || text.find("//", lineStart) < at)
                continue;
            std::string name;
            int depth = 1;
            for (size_t i = at + macro.size(); i < text.size() && depth > 0; ++i)
            {
                const char c = text[i];
                if (c == '"')
                {
                    const size_t end = text.find('"', i + 1);
                    if (end == std::string::npos)
                        break;
                    name += text.substr(i + 1, end - i - 1);
                    i = end;
                }
                else if (c == '(')
                    ++depth;
                else if (c == ')')
                    --depth;
            }
            found.push_back({name, entry.path().filename().string()});
        }
    }
    return found;
}

std::vector<std::string> RegisteredNames()
{
    std::vector<std::string> names;
    Kelto::ForEachInternalCall(
        [](const char* name, const void*, void* context) {
            static_cast<std::vector<std::string>*>(context)->push_back(name);
        },
        &names);
    return names;
}

std::string ClassOf(const std::string& name)
{
    return name.substr(0, name.find("::"));
}

// The player's own start: the runtime with the internal calls and the object
// bindings' calls, then the bridge's own once the engine's classes are up.
void StartThePlayersScripts()
{
    InstallPlayerScripts(nullptr);
    ASSERT_NE(GetPlayerScriptRuntime().initialize, nullptr);
    ASSERT_TRUE(GetPlayerScriptRuntime().initialize("/nonexistent/Managed"));
    GlobalCallbacks::Get().initializedPreloadedPlugins.Invoke();
}

TEST(PlayerInternalCalls, EveryCallTheScriptFacingClassesNameIsRegisteredInTheRegistrysForm)
{
    StartThePlayersScripts();
    const std::vector<NamedCall> used = ScanInternalCallNames(fs::path(LUDRA_SOURCE_ROOT) / "LudraEngine");
    // The script-facing classes name well over a hundred; an empty scan is a broken scan.
    ASSERT_GT(used.size(), 100u);
    for (const NamedCall& call : used)
    {
        EXPECT_NE(call.name.find("::"), std::string::npos) << call.file << ": " << call.name;
        EXPECT_NE(Kelto::ResolveInternalCall(call.name.c_str()), nullptr) << call.file << ": " << call.name;
    }

    const std::vector<std::string> registered = RegisteredNames();
    std::set<std::string> classes;
    for (const std::string& name : registered)
    {
        // "LudraEngine.<Class>::<member>" or with a nested namespace, never a parameter list.
        const size_t separator = name.find("::");
        EXPECT_EQ(name.rfind("LudraEngine.", 0), 0u) << name;
        ASSERT_NE(separator, std::string::npos) << name;
        EXPECT_GT(separator, std::string("LudraEngine.").size()) << name;
        EXPECT_LT(separator + 2, name.size()) << name;
        EXPECT_EQ(name.find('('), std::string::npos) << name;
        EXPECT_EQ(name.find("::", separator + 2), std::string::npos) << name;
        classes.insert(name.substr(0, separator));
    }
    // Each registered call is one the script-facing classes reach.
    std::set<std::string> usedShort;
    for (const NamedCall& call : used)
        usedShort.insert(call.name.substr(0, call.name.find('(')));
    for (const std::string& name : registered)
        EXPECT_EQ(usedShort.count(name), 1u) << name << " is registered but no script-facing class calls it";
    // 215 before the script-facing graphics; they add 122: resources, layers
    // and lights 10, materials, shaders and variant collections 21, textures 12, meshes, renderers
    // and quality settings 25, sprites 14, cameras 40. Physics adds 10:
    // Physics 2, Collider 4, BoxCollider 4 (the rigid body's and the joints'
    // 15 come with their native classes). Fonts add 7, and the GUI text its
    // setter. Audio adds 17, all AudioSource's. Particle
    // systems add 2. Animation curves add 4. Animators add 13: Animator 12,
    // AnimatorClipInfo 1. Legacy animation adds 19: Animation 7,
    // AnimationCurve 6 more, AnimationState 6. Local notifications add 14:
    // LocalNotification 10, NotificationServices 4. Collisions add 9, text
    // generators 14. 2D physics adds 8: Physics2D 4, Collider2D 3,
    // BoxCollider2D 1. Joints add 6: Joint 3, SpringJoint 3. The GUI layer
    // adds its hit test, and the GUI 76: GUIUtility 10, GUIClip 2, GUI 12,
    // Event 13, GUIStyle 21, GUIStyleState 5, RectOffset 11, GUILayoutUtility
    // 2. Game Center
    // adds 22: GameCenterPlatform 18, GcLeaderboard 4. The rect transform
    // utility adds its hit test, the canvas group its 3 getters. The light's
    // shadow bias and the shadow distance get their getters. Canvases add
    // 13, canvas renderers 8, the rect transform utility's snapping 2.
    // Gizmos add 7, which draw nothing.
    constexpr size_t kRegisteredCalls =
        215 + 122 + 10 + 7 + 1 + 17 + 2 + 4 + 13 + 19 + 14 + 9 + 14 + 8 + 6 + 1 + 76 + 22 + 1 + 3 + 2 + 13 + 8 + 2 + 7;
    EXPECT_EQ(registered.size(), kRegisteredCalls);
    std::printf("%zu internal calls registered over %zu classes\n", registered.size(), classes.size());
}
// The engine's table of internal-call names: each once, in the registry's
// form, over the classes that have internal calls; whatever the player's
// start-up registers is one of them. Names the bindings do not register yet
// are allowed and only counted.
TEST(PlayerInternalCalls, EveryRegisteredCallIsInTheEnginesTableOfNames)
{
    std::set<std::string> table;
    std::set<std::string> classes;
    for (size_t i = 0; i < kEngineInternalCallNameCount; ++i)
    {
        const std::string name = kEngineInternalCallNames[i];
        EXPECT_TRUE(table.insert(name).second) << name << " is in the table twice";
        EXPECT_EQ(name.rfind("LudraEngine.", 0), 0u) << name;
        EXPECT_EQ(name.find('('), std::string::npos) << name;
        const size_t separator = name.find("::");
        ASSERT_NE(separator, std::string::npos) << name;
        EXPECT_LT(separator + 2, name.size()) << name;
        classes.insert(ClassOf(name));
    }
    EXPECT_EQ(table.size(), 596u);
    EXPECT_EQ(classes.size(), 85u);

    StartThePlayersScripts();
    const std::vector<std::string> registered = RegisteredNames();
    ASSERT_FALSE(registered.empty());
    std::set<std::string> registeredSet(registered.begin(), registered.end());
    for (const std::string& name : registered)
        EXPECT_EQ(table.count(name), 1u) << name << " is registered but missing from the engine's table";
    size_t unregistered = 0;
    for (const std::string& name : table)
        unregistered += registeredSet.count(name) == 0 ? 1 : 0;
    std::printf("%zu of %zu table names registered; %zu not yet\n", table.size() - unregistered, table.size(),
                unregistered);
}
}  // namespace
