// The assembly manager (class 116, "KeltoManager"): the scripting manager of
// slot 5 that the global managers load from "mainData". Its stored form names
// the script assemblies and the runtime script records; its awake opens the
// assemblies, fills the well-known classes, builds the class tables and
// installs the stack-trace log preprocessor.
#pragma once

#include <string>
#include <vector>

#include "Runtime/KeltoBridge/ScriptingManager.h"
#include "Runtime/Scripting/KeltoManager.h"

class KeltoManager final : public ScriptingManager
{
public:
    static constexpr int32_t kClassID = ClassID_KeltoManager;
    static constexpr int kVersion = 2;
    using Super = ScriptingManager;
    static const ObjectTransferRedirects<KeltoManager> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<KeltoManager>("KeltoManager", false); }

    KeltoManager(MemLabelId label, ObjectCreationMode mode) : ScriptingManager(label, mode) {}
    // Removes the log preprocessor its awake installed before the assemblies go.
    ~KeltoManager() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    ScriptingAssemblies& GetAssemblies() { return m_Assemblies; }
    std::vector<std::string>& GetAssemblyNames() { return m_Assemblies.GetAssemblyNames(); }

private:
    ScriptingAssemblies m_Assemblies;
    bool m_InstalledPreprocessor = false;
};

template <class TransferFunction>
void KeltoManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kVersion);
    // Reading replaces the whole set.
    transfer.Transfer(GetKeltoScriptManager().GetScripts(), "m_Scripts");
    transfer.Transfer(m_Assemblies.GetAssemblyNames(), "m_AssemblyNames");
}

// The manager of slot 5 (the object GetScriptingManager returns).
KeltoManager& GetKeltoManager();
KeltoManager* GetKeltoManagerPtr();
void RegisterClass_KeltoManager();
// A manager made from code (tests, tools and benchmarks without a data
// folder): produced into slot 5 with the assembly names and awoken.
KeltoManager& MakeKeltoManager(const std::vector<std::string>& assemblyNames);
