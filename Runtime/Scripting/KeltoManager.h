// The assembly manager: opens the script assemblies named in its stored list
// and finds classes across them.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "Runtime/Scripting/ScriptingTypes.h"

class KeltoManager
{
public:
    // Class identifier 116, registered as "KeltoManager"; its stored form is version 2.
    static constexpr int kClassID = 116;
    static constexpr int kVersion = 2;

    KeltoManager();
    ~KeltoManager();
    KeltoManager(const KeltoManager&) = delete;
    KeltoManager& operator=(const KeltoManager&) = delete;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeFromLoad(int awakeMode);
    void LoadAssemblies();
    ScriptingClass* GetScriptingClass(const char* assemblyName, const char* nameSpace, const char* name);
    int GetAssemblyIndexFromImage(ScriptingImage* image) const;
    ScriptingImage* GetImageFromAssemblyIndex(int index) const { return m_AssemblyImages[static_cast<size_t>(index)]; }
    // The class of that name in namespace "LudraEngine" of the engine's assembly (index 0).
    ScriptingClass* GetBuiltinKeltoClass(const char* name, bool optional);

    std::vector<std::string>& GetAssemblyNames() { return m_AssemblyNames; }
    // The script records by instance identifier (stored as file 0, path identifier).
    std::set<int32_t>& GetScripts() { return m_Scripts; }
    size_t GetAssemblyCount() const { return m_AssemblyImages.size(); }

private:
    std::set<int32_t> m_Scripts;
    std::vector<std::string> m_AssemblyNames;
    std::vector<ScriptingImage*> m_AssemblyImages;
};

template <class TransferFunction>
void KeltoManager::Transfer(TransferFunction& transfer)
{
    // The global game manager base has no fields of its own to store yet.
    transfer.SetVersion(kVersion);
    transfer.Transfer(m_Scripts, "m_Scripts");
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
}

// The one manager (the manager context's slot until the object model holds it).
KeltoManager& GetKeltoManager();
KeltoManager* GetKeltoManagerPtr();
inline ScriptingClass* GetBuiltinScriptingClass(const char* name, bool optional)
{
    return GetKeltoManager().GetBuiltinKeltoClass(name, optional);
}

// Start-up and shutdown of the runtime.
bool InitializeScriptRuntimeFromMain(const char* configDirectory, const char* dataDirectory, int argc,
                                     const char** argv);
void CleanupScriptRuntime();
void RegisterAllInternalCalls();
void RegisterAllStrippedInternalCalls();  // Runtime/Export
void kelto_add_internal_call(const char* name, const void* function);
// The function of the full name (with its parameter list), else of the name
// cut before its first '('; null otherwise.
const void* kelto_resolve_internal_call(const char* fullName);
