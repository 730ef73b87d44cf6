// The script record: names one script class (assembly, namespace, class).
// Behaviours and scriptable objects refer to their script through it, and it
// holds the class's shared method cache.
#pragma once

#include <string>

#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/Hash128.h"

struct KeltoScriptCache;

class KeltoScript : public TextAsset
{
public:
    static constexpr int32_t kClassID = ClassID_KeltoScript;
    static constexpr int kVersion = 4;
    using Super = TextAsset;
    static void RegisterClass() { RegisterObjectClass<KeltoScript>("KeltoScript", false); }

    KeltoScript(MemLabelId label, ObjectCreationMode mode) : TextAsset(label, mode) {}
    ~KeltoScript() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    std::string GetScriptClassName() const override { return m_ClassName; }
    std::string GetScriptFullClassName() const;
    const std::string& GetNameSpace() const { return m_Namespace; }
    const std::string& GetAssemblyName() const { return m_AssemblyName; }
    int32_t GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int32_t order) { m_ExecutionOrder = order; }
    bool IsEditorScript() const { return m_IsEditorScript; }

    ScriptingClass* GetClass() const;
    int32_t GetScriptType() const;
    KeltoScriptCache* GetScriptCache() const { return m_ScriptCache; }

    void Rebuild(ScriptingClass* klass);
    void RebuildFromAwake();
    void AwakeFromLoadThreaded() override { RebuildFromAwake(); }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;
    bool ShouldIgnoreInGarbageDependencyTracking() override { return true; }

    void InitializeAndRegisterScript(const std::string& text, const std::string& className,
                                     const std::string& nameSpace, const std::string& assemblyName,
                                     bool isEditorScript);
    void InitializeAndRegisterScript(ScriptingClass* klass);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<KeltoScript> kTransferRedirects;

private:
    void ReleaseCache();

    int32_t m_ExecutionOrder = 0;
    Hash128 m_PropertiesHash;
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_AssemblyName;
    bool m_IsEditorScript = false;
    KeltoScriptCache* m_ScriptCache = nullptr;
};

// A new record for the class (created from code, awoken with mode 4).
KeltoScript* CreateKeltoScriptFromScriptingType(ScriptingClass* klass);
// "assembly:namespace:class", the key text of the method caches.
std::string BuildScriptClassId(ScriptingClass* klass);
std::string BuildScriptClassId(const std::string& assemblyName, const std::string& nameSpace,
                               const std::string& className);
// What a record of version 1 or lower names by its assembly identifier.
void ConvertOldAssemblyIdentifier(const std::string& identifier, std::string& assemblyName, std::string& nameSpace);

void RegisterClass_KeltoScript();
