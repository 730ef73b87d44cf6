/*
 * Ties a stored script record, which names an assembly, namespace and class, to the live script
 * class. Awake looks the class up by those names and retains a cache entry, from which the class
 * and script type are answered until it is released. Records can also be made from a script class
 * at run time: they are filled, registered and then awoken like loaded ones. The transfer code
 * also reads an older stored form that named the assembly by an identifier.
 */
#include "Runtime/KeltoBridge/KeltoScript.h"

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/KeltoBridge/KeltoScriptCache.h"
#include "Runtime/KeltoBridge/ScriptingManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

KeltoScript::~KeltoScript()
{
    ReleaseCache();
}

std::string KeltoScript::GetScriptFullClassName() const
{
    // "Tests" and "Recorder" give "Tests.Recorder"; with an empty namespace the class name stands
    // alone, without a leading dot.
    return m_Namespace.empty() ? m_ClassName : m_Namespace + "." + m_ClassName;
}

ScriptingClass* KeltoScript::GetClass() const
{
    // Null until a rebuild has retained a cache and again after cleanup, so callers must test the
    // result.
    return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr;
}

int32_t KeltoScript::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : -1;
}

void KeltoScript::ReleaseCache()
{
    if (m_ScriptCache == nullptr)
        return;
    KeltoScriptCache* cache = m_ScriptCache;
    // Cleared before Release, so code reached from there sees no cache and cannot release it
    // twice. It also lets the destructor run after MainThreadCleanup without a second release.
    m_ScriptCache = nullptr;
    cache->Release();
}

void KeltoScript::Rebuild(ScriptingClass* klass)
{
    // The old reference must go first; overwriting the pointer would lose it and leave it
    // unreleased.
    ReleaseCache();
    m_ScriptCache = RetainKeltoScriptCache(klass, m_IsEditorScript ? 1 : 0, GetInstanceID());
}

void KeltoScript::RebuildFromAwake()
{
    Rebuild(scripting_class_from_fullname(m_AssemblyName.c_str(), m_Namespace.c_str(), m_ClassName.c_str()));
}

void KeltoScript::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // After a threaded load the class lookup is skipped here, and GetClass keeps its former answer
    // until RebuildFromAwake or Rebuild is called.
    if ((mode & kDidLoadThreaded) == 0)
        RebuildFromAwake();
}

void KeltoScript::MainThreadCleanup()
{
    ReleaseCache();
    Super::MainThreadCleanup();
}

void KeltoScript::InitializeAndRegisterScript(const std::string& text, const std::string& className,
                                              const std::string& nameSpace, const std::string& assemblyName,
                                              bool isEditorScript)
{
    SetScript(text);
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
    m_IsEditorScript = isEditorScript;
    m_PropertiesHash.Reset();
    // Registers the record with its names already set. The class is not looked up here, so the
    // caller still has to awake the record.
    GetScriptingManager().GetKeltoScriptManager().RegisterRuntimeScript(*this);
}

void KeltoScript::InitializeAndRegisterScript(ScriptingClass* klass)
{
    // The backend's assembly name gets ".dll" added, so "Vask" is stored as "Vask.dll", the form
    // that RebuildFromAwake passes to the class lookup.
    InitializeAndRegisterScript(std::string(), scripting_class_get_name(klass), scripting_class_get_namespace(klass),
                                scripting_class_get_assemblyname(klass) + ".dll", false);
}

KeltoScript* CreateKeltoScriptFromScriptingType(ScriptingClass* klass)
{
    auto* script =
        static_cast<KeltoScript*>(Object::Produce(ClassID_KeltoScript, 0, kMemBaseObject, kCreateAndRegister));
    script->Reset();
    // Must come before the awake, which finds the class by the names set here.
    script->InitializeAndRegisterScript(klass);
    script->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return script;
}

std::string BuildScriptClassId(const std::string& assemblyName, const std::string& nameSpace,
                               const std::string& className)
{
    // An empty namespace keeps both colons, as in "Vask::Recorder".
    return assemblyName + ":" + nameSpace + ":" + className;
}

std::string BuildScriptClassId(ScriptingClass* klass)
{
    // The assembly name goes in without ".dll" here, so IDs built from strings match these only if
    // they leave it out too.
    return BuildScriptClassId(scripting_class_get_assemblyname(klass), scripting_class_get_namespace(klass),
                              scripting_class_get_name(klass));
}

void ConvertOldAssemblyIdentifier(const std::string& identifier, std::string& assemblyName, std::string& nameSpace)
{
    if (identifier == "Ludra Engine Special")
    {
        assemblyName = "LudraEngine.dll";
        nameSpace = "LudraEngine";
    }
    else if (identifier == "Ludra Editor Special")
    {
        assemblyName = "LudraEditor.dll";
        nameSpace = "LudraEditor";
    }
    else
    {
        // "Scripts" becomes "Assembly - Scripts.dll". The namespace is left as the caller passed
        // it, unlike in the two special cases.
        assemblyName = "Assembly - " + identifier + ".dll";
    }
}

template <class TransferFunction>
void KeltoScript::Transfer(TransferFunction& transfer)
{
    // The text of the text-asset base is not stored for a script record.
    NamedObject::Transfer(transfer);
    transfer.SetVersion(kVersion);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder");
    static const char* const kHashBytes[16] = {"bytes[0]",  "bytes[1]",  "bytes[2]",  "bytes[3]",
                                               "bytes[4]",  "bytes[5]",  "bytes[6]",  "bytes[7]",
                                               "bytes[8]",  "bytes[9]",  "bytes[10]", "bytes[11]",
                                               "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
    // Each byte is transferred as a separate named field, so no array count is stored.
    for (int i = 0; i < 16; ++i)
        transfer.Transfer(m_PropertiesHash.bytes[i], kHashBytes[i]);
    transfer.Transfer(m_ClassName, "m_ClassName");
    // Strings vary in length, so padding follows each one; reading and writing must align at the
    // same points.
    transfer.Align();
    transfer.Transfer(m_Namespace, "m_Namespace");
    transfer.Align();
    transfer.Transfer(m_AssemblyName, "m_AssemblyName");
    transfer.Align();
    // For version 1 and below, the converted identifier replaces the assembly name just
    // transferred. It has to be read here, ahead of m_IsEditorScript, to keep a sequential read in
    // step.
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        std::string identifier;
        transfer.Transfer(identifier, "m_AssemblyIdentifier");
        ConvertOldAssemblyIdentifier(identifier, m_AssemblyName, m_Namespace);
    }
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript");
}
const ObjectTransferRedirects<KeltoScript> KeltoScript::kTransferRedirects;

void RegisterClass_KeltoScript()
{
    RegisterInitializeClassCallback(ClassID_KeltoScript, &KeltoScript::RegisterClass, nullptr, nullptr, nullptr);
}
