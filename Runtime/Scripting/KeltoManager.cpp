/*
 * Keeps the set of opened script assemblies, finds classes in them, and starts and stops the
 * script runtime. Loading a set makes it the current one, which the free lookup functions use
 * through a global pointer until that set is destroyed or another is loaded. Start-up registers
 * the engine's internal calls before initializing the runtime; shutdown detaches the log hooks
 * first.
 */
#include "Runtime/Scripting/KeltoManager.h"

#include <cstdio>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingStackTrace.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogWriter.h"

namespace
{
// Does not own the set: LoadAssemblies stores it and the destructor takes it out.
ScriptingAssemblies* g_Assemblies = nullptr;

struct RuntimeSettings
{
    int unhandledExceptionPolicy = -1;
    std::vector<std::string> arguments;
    std::string configDirectory;
    std::string dataDirectory;
};
RuntimeSettings g_RuntimeSettings;
}  // namespace

ScriptingAssemblies::~ScriptingAssemblies()
{
    // A set that has been replaced by a newer one must not clear the pointer when it is destroyed,
    // or the newer set would be lost.
    if (g_Assemblies == this)
        g_Assemblies = nullptr;
}

ScriptingAssemblies* GetScriptingAssembliesPtr()
{
    return g_Assemblies;
}

ScriptingClass* GetBuiltinScriptingClass(const char* name, bool optional)
{
    if (g_Assemblies != nullptr)
        return g_Assemblies->GetBuiltinKeltoClass(name, optional);
    if (!optional)
    {
        char message[1024];
        // The output is bounded by the buffer, so an overlong class name is cut rather than
        // written past the end.
        std::snprintf(message, sizeof(message),
                      "Kelto Class %s couldn't be found! This might lead to random crashes later on!", name);
        ErrorString(message);
    }
    return nullptr;
}

void ScriptingAssemblies::LoadAssemblies()
{
    g_Assemblies = this;
    // Slot i belongs to name i, which keeps assembly indices stable even when an assembly does not
    // open. Resizing keeps existing images and fills just the added slots with null.
    m_AssemblyImages.resize(m_AssemblyNames.size(), nullptr);
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        const std::string& name = m_AssemblyNames[i];
        if (name.empty())
            continue;
        m_AssemblyImages[i] = Kelto::OpenAssembly(name.c_str());
    }
}

// The assembly name is ignored. The core library is searched first and then the images in index
// order, so with equal full names the earliest match hides the others.
ScriptingClass* ScriptingAssemblies::GetScriptingClass(const char*, const char* nameSpace, const char* name)
{
    if (ScriptingClass* k = scripting_class_from_name(scripting_get_corlib(), nameSpace, name))
        return k;
    for (ScriptingImage* image : m_AssemblyImages)
        if (image != nullptr)
            if (ScriptingClass* k = scripting_class_from_name(image, nameSpace, name))
                return k;
    return nullptr;
}

int ScriptingAssemblies::GetAssemblyIndexFromImage(ScriptingImage* image) const
{
    // Slots may be null, so a null image is refused explicitly; otherwise it would match the first
    // unopened assembly.
    for (size_t i = 0; i < m_AssemblyImages.size(); ++i)
        if (m_AssemblyImages[i] == image && image != nullptr)
            return static_cast<int>(i);
    return -1;
}

ScriptingClass* ScriptingAssemblies::GetBuiltinKeltoClass(const char* name, bool optional)
{
    ScriptingClass* k = nullptr;
    if (!m_AssemblyImages.empty())
        k = scripting_class_from_name(m_AssemblyImages[0], "LudraEngine", name);
    if (k == nullptr && !optional)
    {
        char message[1024];
        std::snprintf(message, sizeof(message),
                      "Kelto Class %s couldn't be found! This might lead to random crashes later on!", name);
        ErrorString(message);
    }
    return k;
}

// ---- Start-up ------------------------------------------------------------------------------
void kelto_add_internal_call(const char* name, const void* function)
{
    Kelto::AddInternalCall(name, function);
}

void AddEngineInternalCall(const char* fullName, const void* function)
{
    const std::string name(fullName);
    // "A.B::C(int)" is entered as "A.B::C". Without a parenthesis find returns npos, and substr
    // then keeps the whole name.
    Kelto::AddInternalCall(name.substr(0, name.find('(')).c_str(), function);
}

const void* kelto_resolve_internal_call(const char* fullName)
{
    return Kelto::ResolveInternalCall(fullName);
}

void RegisterAllInternalCalls()
{
    RegisterAllStrippedInternalCalls();
}

bool InitializeScriptRuntimeFromMain(const char* configDirectory, const char* dataDirectory, int argc,
                                     const char** argv)
{
    // The calls are registered before Kelto::Initialize, so the registry is already filled when
    // the runtime starts.
    RegisterAllInternalCalls();
    // Policy 0: an exception that reaches no handler is logged at the boundary
    // that returned it, never allowed to end the process.
    g_RuntimeSettings.unhandledExceptionPolicy = 0;
    // A zero or negative argc gives an empty range, so argv is not read in that case.
    g_RuntimeSettings.arguments.assign(argv, argv + (argc > 0 ? argc : 0));
    // A std::string must not be assigned from a null pointer, so a missing directory is stored as
    // an empty string.
    g_RuntimeSettings.configDirectory = configDirectory ? configDirectory : "";
    g_RuntimeSettings.dataDirectory = dataDirectory ? dataDirectory : "";
    Kelto::Initialize();
    return true;
}

void CleanupScriptRuntime()
{
    // Both log hooks can run script code, so they are detached before the runtime goes down; a
    // message logged during or after Shutdown then no longer calls into it.
    RegisterLogTraceCapturer(nullptr);
    RegisterLogPreprocessor(nullptr);
    Kelto::Shutdown();
}
