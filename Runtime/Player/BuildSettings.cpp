/*
 * Loads the build's settings and answers questions about its scenes, version and hashes. Transfer
 * reads or writes the stored fields, and AwakeFromLoad then derives the runtime level names and
 * the numeric version from them, so level paths and counts are meaningful only after it. The
 * stored scene paths and the derived names share one index. The hash lookups are binary searches
 * and depend on the order of the stored tables.
 */
#include "Runtime/Player/BuildSettings.h"

#include <algorithm>
#include <cstdio>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerTransfer.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Keeps what lies between the last slash and the last dot: "Assets/Scenes/Main.unity" gives
// "Main", and "a.b.unity" gives "a.b". Backslashes do not count as separators.
std::string LevelNameFromPath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

void InitializePreloadedPlugins()
{
    PluginsInitializePreloadedPlugins();
}
}  // namespace

BuildSettings::BuildSettings(MemLabelId label, ObjectCreationMode mode) : Super(label, mode)
{
    m_NumericVersion = ::GetNumericVersion(m_Version);
    CallbackArray<>& callbacks = GlobalCallbacks::Get().initializedPreloadedPlugins;
    // The callback list is global, so a second BuildSettings object must not add the same function
    // again.
    if (!callbacks.IsRegistered(&InitializePreloadedPlugins))
        callbacks.Register(&InitializePreloadedPlugins);
}

template <class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(levels, "levels");
    transfer.Transfer(preloadedPlugins, "preloadedPlugins");
    // The bytes this player neither reads nor names are stored in their
    // places, named by their position in the record.
    static const char* const kFlagNames[7] = {"unusedFlag3", "unusedFlag4", "unusedFlag5", "unusedFlag6",
                                              "unusedFlag7", "unusedFlag8", "unusedFlag9"};
    for (int i = 0; i < 7; ++i)
        transfer.Transfer(flags[i], kFlagNames[i]);
    transfer.Transfer(hasShadows, "hasShadows");
    transfer.Transfer(hasSoftShadows, "hasSoftShadows");
    transfer.Transfer(hasLocalLightShadows, "hasLocalLightShadows");
    transfer.Transfer(flag13, "unusedFlag13");
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    transfer.Transfer(flags17[0], "unusedFlag17");
    transfer.Transfer(flags17[1], "unusedFlag18");
    // Closes the run of sixteen single flags before the strings begin; a flag added or removed
    // above shifts all that follows.
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
    transfer.Transfer(m_AuthToken, "m_AuthToken");
    transfer.Transfer(runtimeClassHashes, "runtimeClassHashes");
    transfer.Transfer(scriptHashes, "scriptHashes");
}

void BuildSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // The first scene becomes kMainData and the others are numbered from zero: three scenes give
    // kMainData, "level0" and "level1".
    m_RuntimeLevels = levels;
    if (levels.empty())
    {
        m_RuntimeLevels.assign(1, kMainData);
        // One unnamed scene stands in for an empty list, so both lists keep the same length and
        // the level count is at least 1.
        levels.assign(1, std::string());
    }
    else
    {
        for (size_t i = 0; i < m_RuntimeLevels.size(); ++i)
        {
            if (i == 0)
            {
                m_RuntimeLevels[i] = kMainData;
                continue;
            }
            char name[32];
            std::snprintf(name, sizeof(name), "level%d", int(i) - 1);
            m_RuntimeLevels[i] = name;
        }
    }
    // The constructor computed this from the default version; the transfer may have replaced the
    // string since.
    m_NumericVersion = ::GetNumericVersion(m_Version);
}

std::string BuildSettings::GetLevelPathName(int index) const
{
    // Looks in the derived names, while GetLevelName looks in the stored scene paths; a bad index
    // gives an empty string in both.
    if (index < 0 || index >= int(m_RuntimeLevels.size()))
        return std::string();
    return m_RuntimeLevels[size_t(index)];
}

std::string BuildSettings::GetLevelName(int index) const
{
    if (index < 0 || index >= int(levels.size()))
        return std::string();
    return LevelNameFromPath(levels[size_t(index)]);
}

int BuildSettings::GetLevelIndex(const char* name) const
{
    // The name is compared without folder or extension and regardless of case. Of two scenes with
    // the same file name in different folders, the lower index wins.
    for (size_t i = 0; i < levels.size(); ++i)
    {
        if (StrICmp(LevelNameFromPath(levels[i]).c_str(), name) == 0)
            return int(i);
    }
    return -1;
}

Hash128 BuildSettings::GetHashOfClass(int32_t classID) const
{
    // Needs the table in ascending class ID order. lower_bound stops at the first entry not below
    // the ID, so equality is checked separately, and an absent class gives a default Hash128.
    auto it = std::lower_bound(runtimeClassHashes.begin(), runtimeClassHashes.end(), classID,
                               [](const auto& entry, int32_t id) { return entry.first < id; });
    return it != runtimeClassHashes.end() && it->first == classID ? it->second.hash : Hash128();
}

Hash128 BuildSettings::GetHashOfScript(const Hash128& script) const
{
    // Same search, keyed by the script's hash; the table must be sorted by its first member.
    auto it = std::lower_bound(scriptHashes.begin(), scriptHashes.end(), script,
                               [](const auto& entry, const Hash128& key) { return entry.first.hash < key; });
    return it != scriptHashes.end() && it->first.hash == script ? it->second.hash : Hash128();
}

BuildSettings* GetBuildSettingsPtr()
{
    return static_cast<BuildSettings*>(GetManagerPtrFromContext(ManagerContext::kBuildSettings));
}

BuildSettings& GetBuildSettings()
{
    // Dereferences without a check; where the manager may not exist yet, use GetBuildSettingsPtr.
    return *GetBuildSettingsPtr();
}

void RegisterClass_BuildSettings()
{
    RegisterInitializeClassCallback(ClassID_BuildSettings, &BuildSettings::RegisterClass, nullptr, nullptr, nullptr);
}

const ObjectTransferRedirects<BuildSettings> BuildSettings::kTransferRedirects;
