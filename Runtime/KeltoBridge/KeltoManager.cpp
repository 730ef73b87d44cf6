/*
 * Brings up the script assemblies, the class tables built from them and the stack-trace hooks of
 * the log, and gives access to the manager kept in the context slot.
 */
#include "Runtime/KeltoBridge/KeltoManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/Scripting/Backend/ScriptingStackTrace.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMap.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogWriter.h"

const ObjectTransferRedirects<KeltoManager> KeltoManager::kTransferRedirects;

// The log hooks are global, so a manager that was never awoken must leave them alone; the flag
// tells the two apart.
KeltoManager::~KeltoManager()
{
    if (m_InstalledPreprocessor)
    {
        RegisterLogTraceCapturer(nullptr);
        RegisterLogPreprocessor(nullptr);
    }
}

void KeltoManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    m_Assemblies.LoadAssemblies();
    FillCommonClasses();
    RebuildClassIDToScriptingClass();
    // Main-thread log messages carry the script stack from now on, made text
    // by the log writer.
    RegisterLogPreprocessor(&ExtractStacktrace);
    // Installed last and removed first, so while the capturer is in place the preprocessor is too.
    RegisterLogTraceCapturer(&CaptureStacktrace);
    m_InstalledPreprocessor = true;
}

KeltoManager* GetKeltoManagerPtr()
{
    // Checked cast, unlike GetKeltoManager, which relies on the slot holding a KeltoManager.
    return dynamic_pptr_cast<KeltoManager*>(GetManagerPtrFromContext(ManagerContext::kKeltoManager));
}

KeltoManager& GetKeltoManager()
{
    return static_cast<KeltoManager&>(GetScriptingManager());
}

void RegisterClass_KeltoManager()
{
    RegisterInitializeClassCallback(ClassID_KeltoManager, &KeltoManager::RegisterClass, nullptr, nullptr, nullptr);
}

KeltoManager& MakeKeltoManager(const std::vector<std::string>& assemblyNames)
{
    auto* manager = static_cast<KeltoManager*>(
        Object::Produce(ClassID_KeltoManager, 0, kMemBaseObject, kCreateAndRegister));
    // The names must be in place before the awake, which opens the assemblies.
    manager->GetAssemblyNames() = assemblyNames;
    SetManagerPtrInContext(ManagerContext::kKeltoManager, manager);
    manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    return *manager;
}
