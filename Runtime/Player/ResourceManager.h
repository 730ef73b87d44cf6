// Finding assets by name: the game's resources by lower-case path, and the
// engine's built-in resources by name and class.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ObjectDefines.h"

class ResourceManager final : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID_ResourceManager;
    using Super = GlobalGameManager;
    static const ObjectTransferRedirects<ResourceManager> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<ResourceManager>("ResourceManager", false); }

    // A reference kept as a bare instance ID, so the manager can hold its tables without holding
    // pointers to the objects they name.
    struct Ref
    {
        int32_t instanceID = 0;
        static const char* GetTypeString() { return "PPtr<Object>"; }
        template <class T>
        void Transfer(T& transfer);
    };
    // One object and what it needs directly; deeper levels are found through the dependencies' own
    // entries.
    struct Dependency
    {
        Ref m_Object;
        std::vector<Ref> m_Dependencies;
        static const char* GetTypeString() { return "ResourceManager_Dependency"; }
        template <class T>
        void Transfer(T& transfer);
    };

    ResourceManager(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    bool ShouldIgnoreInGarbageDependencyTracking() override { return true; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Entries whose key equals the lower-cased path, in stored order.
    std::vector<int32_t> GetPathRange(const std::string& path) const;
    // Loads the object's dependency closure: scripts first, then everything.
    void PreloadDependencies(int32_t instanceID);
    void SortDependencies();

    std::multimap<std::string, Ref> m_Container;  // lower-case path; equal keys in stored order
    // Must be sorted by m_Object's instance ID whenever Walk runs. Reading sees to that; code that
    // changes the list in another way has to call SortDependencies afterwards.
    std::vector<Dependency> m_DependentAssets;

private:
    // visited is shared by the whole recursion and must be empty when a pass starts.
    void Walk(int32_t instanceID, bool scriptsOnly, std::vector<int32_t>& visited);
};

ResourceManager& GetResourceManager();
void RegisterClass_ResourceManager();

// Its rows come from a table compiled into the program, while the objects behind them are fetched
// by instance ID on request.
class BuiltinResourceManager
{
public:
    struct Resource
    {
        // Not owned: it points at a string literal of the built-in table, which outlives the row.
        const char* name;
        int32_t classID;
        int64_t fileID;
        int32_t instanceID;
    };
    void InitializeAllResources();
    int32_t GetResourceInstanceID(int32_t classID, const char* name) const;
    Object* GetResource(int32_t classID, const char* name);
    // Turns true as InitializeAllResources begins, before the list is filled, and also lifts
    // GetResource's limit to the early names.
    bool IsInitialized() const { return m_AllResources; }
    // Counts rows, including those whose instance ID is 0, so it does not tell how many resources
    // can be loaded.
    size_t GetResourceCount() const { return m_Resources.size(); }

private:
    std::vector<Resource> m_Resources;
    std::string m_ResourcePath;
    bool m_AllResources = false;
};

BuiltinResourceManager& GetBuiltinResourceManager();
