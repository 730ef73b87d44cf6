#include "Runtime/KeltoBridge/ScriptingManager.h"

#include <cstring>

#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/KeltoBridge/KeltoScriptCache.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

void KeltoScriptManager::RegisterRuntimeScript(KeltoScript& script)
{
    m_Scripts.insert(PPtr<KeltoScript>(&script));
}

KeltoScript* KeltoScriptManager::FindRuntimeScript(const char* className)
{
    if (className == nullptr)
        return nullptr;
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
}

ScriptingObject* ScriptingManager::CreateInstance(ScriptingClass* klass)
{
    return klass != nullptr ? scripting_object_new(klass) : nullptr;
}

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
    drop->Release();
}

size_t ScriptingManager::GetScriptCacheCount()
{
    Mutex::AutoLock lock(m_CacheLock);
    return m_Caches.size();
}

ScriptingManager& GetScriptingManager()
{
    static ScriptingManager* manager = new ScriptingManager();
    return *manager;
}

const CommonScriptingClasses& GetCommonScriptingClasses()
{
    ScriptingManager& manager = GetScriptingManager();
    if (!manager.HasCommonClasses())
        manager.FillCommonClasses();
    return manager.GetCommonClasses();
}
