// The scripting manager: the global manager (slot 5, its one concrete class
// KeltoManager) holding the runtime script records (KeltoScriptManager), the
// well-known classes, the class tables and the shared method caches.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/Threads/Mutex.h"

class KeltoScript;
struct KeltoScriptCache;

// The set of runtime script records, in instance-identifier order.
class KeltoScriptManager
{
public:
    void RegisterRuntimeScript(KeltoScript& script);
    // The first live record of that class name (namespace not considered);
    // dead entries are dropped on the way.
    KeltoScript* FindRuntimeScript(const char* className);
    KeltoScript* FindRuntimeScript(ScriptingClass* klass);
    size_t GetCount() const { return m_Scripts.size(); }
    // The stored set (the assembly manager's "m_Scripts").
    std::set<PPtr<KeltoScript>>& GetScripts() { return m_Scripts; }

private:
    std::set<PPtr<KeltoScript>> m_Scripts;
};

class ScriptingManager : public GlobalGameManager
{
public:
    ScriptingManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    KeltoScriptManager& GetKeltoScriptManager() { return m_ScriptManager; }
    CommonScriptingClasses& GetCommonClasses() { return m_CommonClasses; }
    // Fills the well-known table (the manager's awake does this).
    void FillCommonClasses();
    bool HasCommonClasses() const { return m_CommonClassesFilled; }
    // A new object of the class without its constructor; null for null.
    ScriptingObject* CreateInstance(ScriptingClass* klass);

    // The script class of each engine class (its own, else its nearest
    // ancestor's; null where none), rebuilt when the manager awakes.
    virtual void RebuildClassIDToScriptingClass();
    ScriptingClass* ClassIDToScriptingClass(int32_t classID) const;
    // Only classes that match an engine class by name; -1 otherwise.
    int32_t ClassIDForScriptingClass(ScriptingClass* klass) const;
    // No token is trusted.
    virtual bool IsTrustedToken(const char* token) const;

    // The answers of Scripting::GetClassIDFromScriptingClass per script
    // class, which walks names; dropped whenever the engine's classes are
    // filled or the class tables rebuilt (the engine assembly was opened
    // again). Guarded by its own leaf lock: the loading thread asks too.
    bool FindEngineClassOf(ScriptingClass* klass, int32_t& classID);
    void RememberEngineClassOf(ScriptingClass* klass, int32_t classID);
    void ForgetEngineClasses();

    // The cache map. The loading thread builds caches too, so every access
    // holds the cache lock (a leaf lock: nothing else is taken under it but
    // the script runtime's own).
    KeltoScriptCache* GetKeltoScriptCache(uint32_t key);
    void RegisterScriptCache(KeltoScriptCache* cache);
    void NotifyScriptCacheRelease(uint32_t key);
    size_t GetScriptCacheCount();
    Mutex& GetCacheLock() { return m_CacheLock; }

private:
    KeltoScriptManager m_ScriptManager;
    CommonScriptingClasses m_CommonClasses;
    bool m_CommonClassesFilled = false;
    std::vector<ScriptingClass*> m_ClassIDToClass;  // registry records, not collected objects
    std::vector<std::pair<ScriptingClass*, int32_t>> m_ClassToClassID;  // sorted by class
    std::map<uint32_t, KeltoScriptCache*> m_Caches;
    Mutex m_CacheLock;
    std::unordered_map<ScriptingClass*, int32_t> m_EngineClassOf;  // registry records, not collected objects
    Mutex m_EngineClassLock;
};

// The manager of slot 5; it must exist. The Ptr form is null before it does.
ScriptingManager& GetScriptingManager();
ScriptingManager* GetScriptingManagerPtr();
