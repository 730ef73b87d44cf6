/*
 * Keeps the tables that link script records, script classes and engine classes, and gives access
 * to the one manager that owns them. Records are found by walking a set of identifiers; engine
 * classes map to script classes through an indexed table and back through a sorted vector, both
 * filled by the same rebuild. Remembered engine class answers are keyed by class pointer and
 * dropped when the common classes or the tables are refilled. They and the method caches have a
 * mutex each, while the record set and the class tables are used without one.
 */
#include "Runtime/KeltoBridge/ScriptingManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/KeltoBridge/KeltoScriptCache.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingStackTrace.h"
#include "Runtime/Utilities/LogAssert.h"

// Held by identifier in a set, so registering a script again changes nothing.
void KeltoScriptManager::RegisterRuntimeScript(KeltoScript& script)
{
    m_Scripts.insert(PPtr<KeltoScript>(&script));
}

KeltoScript* KeltoScriptManager::FindRuntimeScript(const char* className)
{
    if (className == nullptr)
        return nullptr;
    // The walk ends at the first match, so dead entries beyond it remain until a later walk gets
    // there. erase returns the next entry, which is why the iterator moves on just for live ones.
    for (auto it = m_Scripts.begin(); it != m_Scripts.end();)
    {
        KeltoScript* script = dynamic_pptr_cast<KeltoScript*>(Object::IDToPointer(it->GetInstanceID()));
        if (script == nullptr)
        {
            it = m_Scripts.erase(it);
            continue;
        }
        if (std::strcmp(script->GetScriptClassName().c_str(), className) == 0)
            return script;
        ++it;
    }
    return nullptr;
}

KeltoScript* KeltoScriptManager::FindRuntimeScript(ScriptingClass* klass)
{
    if (klass == nullptr)
        return nullptr;
    for (auto it = m_Scripts.begin(); it != m_Scripts.end();)
    {
        KeltoScript* script = dynamic_pptr_cast<KeltoScript*>(Object::IDToPointer(it->GetInstanceID()));
        if (script == nullptr)
        {
            it = m_Scripts.erase(it);
            continue;
        }
        // Same class by pointer; a record of a derived class does not match.
        if (script->GetClass() == klass)
            return script;
        ++it;
    }
    return nullptr;
}

void ScriptingManager::FillCommonClasses()
{
    FillCommonScriptingClasses(m_CommonClasses);
    m_CommonClassesFilled = true;
    ForgetEngineClasses();
}

// True means an answer is stored, even a negative one; on false `classID` is unchanged.
bool ScriptingManager::FindEngineClassOf(ScriptingClass* klass, int32_t& classID)
{
    Mutex::AutoLock lock(m_EngineClassLock);
    auto it = m_EngineClassOf.find(klass);
    if (it == m_EngineClassOf.end())
        return false;
    classID = it->second;
    return true;
}

void ScriptingManager::RememberEngineClassOf(ScriptingClass* klass, int32_t classID)
{
    Mutex::AutoLock lock(m_EngineClassLock);
    m_EngineClassOf[klass] = classID;
}

void ScriptingManager::ForgetEngineClasses()
{
    Mutex::AutoLock lock(m_EngineClassLock);
    m_EngineClassOf.clear();
}

ScriptingObject* ScriptingManager::CreateInstance(ScriptingClass* klass)
{
    return klass != nullptr ? scripting_object_new(klass) : nullptr;
}

// Runs in two passes: direct matches by name first, then inheritance for classes without one. The
// second needs the first complete, as an ancestor may come later in `ids`.
void ScriptingManager::RebuildClassIDToScriptingClass()
{
    ForgetEngineClasses();
    std::vector<int32_t> ids;
    Object::FindAllDerivedClasses(ClassID_Object, ids, false);
    int32_t largest = 0;
    for (int32_t id : ids)
        largest = std::max(largest, id);
    // Indexed directly by identifier: a largest of 114 gives 115 slots, and identifiers not in use
    // stay null.
    m_ClassIDToClass.assign(size_t(largest) + 1, nullptr);
    m_ClassToClassID.clear();
    // Its own table: while mainData loads, the manager is not yet the context's,
    // so the context's classes would be none and no engine class would map.
    if (!m_CommonClassesFilled)
        FillCommonClasses();
    ScriptingClass* engineObject = m_CommonClasses.engineObject;
    std::vector<ScriptingClass*> own(m_ClassIDToClass.size(), nullptr);
    for (int32_t id : ids)
    {
        const char* name = Object::ClassIDToString(id);
        if (name == nullptr)
            continue;
        ScriptingClass* klass = scripting_class_from_fullname(kEngineAssemblyName, kEngineNameSpace, name);
        if (klass == nullptr)
            klass = scripting_class_from_fullname(kEngineAssemblyName, "LudraEngine.Audio", name);
        // A matching name is not enough; the script class must also derive from the engine's
        // object class.
        if (klass != nullptr && engineObject != nullptr && scripting_class_is_subclass_of(klass, engineObject))
        {
            own[size_t(id)] = klass;
            // Direct matches alone go into the reverse table, so a script class is not answered
            // with an engine class that merely inherited it.
            m_ClassToClassID.emplace_back(klass, id);
        }
    }
    for (int32_t id : ids)
    {
        // The own class, else the nearest ancestor's; the depth bound guards a broken chain.
        int32_t at = id;
        for (int depth = 0; depth < 64 && at >= 0 && size_t(at) < own.size(); ++depth)
        {
            if (own[size_t(at)] != nullptr)
            {
                m_ClassIDToClass[size_t(id)] = own[size_t(at)];
                break;
            }
            const int32_t super = Object::GetSuperClassID(at);
            // A class that is its own parent ends the walk; a negative parent ends it through the
            // loop's condition.
            if (super == at)
                break;
            at = super;
        }
    }
    // The reverse lookup's binary search needs this order. Pairs sort by class, then identifier,
    // so if one class matched 5 and 9, unique keeps 5.
    std::sort(m_ClassToClassID.begin(), m_ClassToClassID.end());
    m_ClassToClassID.erase(std::unique(m_ClassToClassID.begin(), m_ClassToClassID.end(),
                                       [](const auto& a, const auto& b) { return a.first == b.first; }),
                           m_ClassToClassID.end());
}

// Null for a negative or too large identifier, and for all of them before the first rebuild, when
// the table is empty.
ScriptingClass* ScriptingManager::ClassIDToScriptingClass(int32_t classID) const
{
    return classID >= 0 && size_t(classID) < m_ClassIDToClass.size() ? m_ClassIDToClass[size_t(classID)] : nullptr;
}

int32_t ScriptingManager::ClassIDForScriptingClass(ScriptingClass* klass) const
{
    auto it = std::lower_bound(m_ClassToClassID.begin(), m_ClassToClassID.end(), klass,
                               [](const auto& pair, ScriptingClass* k) { return pair.first < k; });
    return it != m_ClassToClassID.end() && it->first == klass ? it->second : -1;
}

// Hands out the map's pointer without taking a reference for the caller.
KeltoScriptCache* ScriptingManager::GetKeltoScriptCache(uint32_t key)
{
    Mutex::AutoLock lock(m_CacheLock);
    auto it = m_Caches.find(key);
    return it != m_Caches.end() ? it->second : nullptr;
}

void ScriptingManager::RegisterScriptCache(KeltoScriptCache* cache)
{
    Mutex::AutoLock lock(m_CacheLock);
    // A cache is created holding one reference, the map's own.
    m_Caches.emplace(cache->key, cache);
}

// Drops the map's own reference once it is the last. A count above 1 means someone else still
// holds the cache, so it stays findable.
void ScriptingManager::NotifyScriptCacheRelease(uint32_t key)
{
    KeltoScriptCache* drop = nullptr;
    {
        Mutex::AutoLock lock(m_CacheLock);
        auto it = m_Caches.find(key);
        if (it == m_Caches.end() || it->second->RefCount() > 1)
            return;
        drop = it->second;
        m_Caches.erase(it);
    }
    // Released after the lock is dropped, so the cache's teardown does not run under it; it has
    // already left the map, so no lookup can return it.
    drop->Release();
}

size_t ScriptingManager::GetScriptCacheCount()
{
    Mutex::AutoLock lock(m_CacheLock);
    return m_Caches.size();
}

bool ScriptingManager::IsTrustedToken(const char*) const
{
    return false;
}

ScriptingManager* GetScriptingManagerPtr()
{
    return static_cast<ScriptingManager*>(GetManagerPtrFromContext(ManagerContext::kKeltoManager));
}

// Aborts instead of returning when there is no manager, so callers need no check. Code that may
// run earlier uses the pointer form.
ScriptingManager& GetScriptingManager()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr)
    {
        // A start-up fault, not a data one: the bridge runs only once the
        // global managers are loaded.
        AssertString("The scripting manager is used before the global managers are loaded");
        std::abort();
    }
    return *manager;
}

const CommonScriptingClasses& GetCommonScriptingClasses()
{
    // Before the manager exists no well-known class is known yet.
    static const CommonScriptingClasses kNone {};
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr)
        return kNone;
    // Filled on first use if the manager has not done so yet.
    if (!manager->HasCommonClasses())
        manager->FillCommonClasses();
    return manager->GetCommonClasses();
}
