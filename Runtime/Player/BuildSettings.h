// What the build contains: the scenes in build order, the content version and
// the hashes asset bundles are compared with.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Serialize/SerializeHash128.h"
#include "Runtime/Utilities/Hash128.h"

// A Hash128 as the serialized files store it: its 16 bytes.
struct SerializedHash128
{
    Hash128 hash;
    static const char* GetTypeString() { return "Hash128"; }
    template <class T>
    void Transfer(T& transfer)
    {
        // Hands the transfer straight to the hash's own traits, so the wrapper adds no field of
        // its own.
        SerializeTraits<Hash128>::Transfer(hash, transfer);
    }
};

class BuildSettings final : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID_BuildSettings;
    using Super = GlobalGameManager;
    static const ObjectTransferRedirects<BuildSettings> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<BuildSettings>("BuildSettings", false); }

    BuildSettings(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::string GetLevelPathName(int index) const;
    std::string GetLevelName(int index) const;
    int GetLevelIndex(const char* name) const;
    // Counts the derived names, so it is 0 until AwakeFromLoad has run.
    int GetLevelCount() const { return int(m_RuntimeLevels.size()); }
    Hash128 GetHashOfClass(int32_t classID) const;
    Hash128 GetHashOfScript(const Hash128& script) const;
    uint32_t GetNumericVersion() const { return m_NumericVersion; }

    // Scene paths in build order; an index here means the same scene in m_RuntimeLevels.
    std::vector<std::string> levels;
    std::vector<std::string> preloadedPlugins;
    // Carried through the transfer so that the fields after them keep their places.
    uint8_t flags[7] = {};
    bool hasShadows = true;
    bool hasSoftShadows = true;
    bool hasLocalLightShadows = true;
    uint8_t flag13 = 0;
    bool enableDynamicBatching = true;
    bool isDebugBuild = true;
    bool usesOnMouseEvents = true;
    uint8_t flags17[2] = {};
    std::string m_Version = "1.6.0";
    std::string m_AuthToken;
    // Must be sorted by class ID, as GetHashOfClass searches by halves.
    std::vector<std::pair<int32_t, SerializedHash128>> runtimeClassHashes;
    // Script hash first, its associated hash second; sorted by the first for GetHashOfScript.
    std::vector<std::pair<SerializedHash128, SerializedHash128>> scriptHashes;

private:
    // Rebuilt from levels by AwakeFromLoad and not serialized; changing levels later does not
    // update it.
    std::vector<std::string> m_RuntimeLevels;
    // Derived from m_Version in the constructor and again in AwakeFromLoad; assigning m_Version
    // elsewhere leaves it stale.
    uint32_t m_NumericVersion = 0;
};

BuildSettings& GetBuildSettings();
BuildSettings* GetBuildSettingsPtr();
void RegisterClass_BuildSettings();
