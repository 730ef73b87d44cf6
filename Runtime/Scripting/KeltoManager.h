// The script side of the assembly manager: the script assemblies opened by
// file name and the class lookups across them. The assembly manager itself
// (KeltoManager, class 116, which stores the names) is the script bridge's;
// it holds one of these, and tests below the bridge make their own.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Scripting/ScriptingTypes.h"

class ScriptingAssemblies
{
public:
    ScriptingAssemblies() = default;
    // Lookups go back to the core library alone when the set in use goes.
    ~ScriptingAssemblies();
    ScriptingAssemblies(const ScriptingAssemblies&) = delete;
    ScriptingAssemblies& operator=(const ScriptingAssemblies&) = delete;

    // Sizes the images to the names; opens each non-empty name (null when it
    // does not open); an empty name leaves its slot as it was. The set whose
    // assemblies were loaded last is the one the lookups below use.
    void LoadAssemblies();
    ScriptingClass* GetScriptingClass(const char* assemblyName, const char* nameSpace, const char* name);
    int GetAssemblyIndexFromImage(ScriptingImage* image) const;
    ScriptingImage* GetImageFromAssemblyIndex(int index) const { return m_AssemblyImages[static_cast<size_t>(index)]; }
    // The class of that name in namespace "LudraEngine" of the engine's assembly (index 0).
    ScriptingClass* GetBuiltinKeltoClass(const char* name, bool optional);

    std::vector<std::string>& GetAssemblyNames() { return m_AssemblyNames; }
    const std::vector<std::string>& GetAssemblyNames() const { return m_AssemblyNames; }
    size_t GetAssemblyCount() const { return m_AssemblyImages.size(); }

private:
    std::vector<std::string> m_AssemblyNames;
    std::vector<ScriptingImage*> m_AssemblyImages;
};

// The set in use; null before one exists.
ScriptingAssemblies* GetScriptingAssembliesPtr();
// The engine's class of that name (GetBuiltinKeltoClass of the set in use).
ScriptingClass* GetBuiltinScriptingClass(const char* name, bool optional);

// Start-up and shutdown of the runtime.
bool InitializeScriptRuntimeFromMain(const char* configDirectory, const char* dataDirectory, int argc,
                                     const char** argv);
void CleanupScriptRuntime();
void RegisterAllInternalCalls();
void RegisterAllStrippedInternalCalls();  // Runtime/Export
void kelto_add_internal_call(const char* name, const void* function);
// Enters an engine call under its name cut before any parameter list: the
// engine's names carry none, and the script side's full name resolves to it.
void AddEngineInternalCall(const char* fullName, const void* function);
// The function of the full name (with its parameter list), else of the name
// cut before its first '('; null otherwise.
const void* kelto_resolve_internal_call(const char* fullName);
