// The engine component that hosts one script object. It turns engine events
// (awake, enabling, the frame's updates, messages, destruction) into calls of
// the script methods held in its class's shared method cache, and owns the
// coroutines its script starts. A free-standing one (no game object) backs a
// scriptable object.
#pragma once

#include <memory>
#include <string>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/KeltoBridge/KeltoScriptCache.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class KeltoScript;
class AudioCustomFilter;
class GUIScriptNode;
struct ObjectGUIState;
namespace FMOD
{
class DSP;
}
struct Coroutine;
struct MessageData;

class KeltoBehaviour final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_KeltoBehaviour;
    using Super = Behaviour;
    static void RegisterClass() { RegisterObjectClass<KeltoBehaviour>("KeltoBehaviour", false); }
    static void InitializeClass();
    static void CleanupClass();

    KeltoBehaviour(MemLabelId label, ObjectCreationMode mode);
    ~KeltoBehaviour() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    bool GetNeedsPerObjectTypeTree() const override { return true; }

    // --- Life cycle ---
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;
    void SmartReset() override;
    void Deactivate(DeactivateOperation operation) override;
    void WillDestroyComponent() override;
    void Update() override { CallUpdateMethod(kSlotUpdate); }
    void LateUpdate() override { CallUpdateMethod(kSlotLateUpdate); }
    void FixedUpdate() override { CallUpdateMethod(kSlotFixedUpdate); }
    void AddToManager() override;
    void RemoveFromManager() override;
    uint32_t CalculateSupportedMessages() override;
    // For scriptable objects being unloaded: their disable callbacks; false
    // when the script destroyed the instance meanwhile.
    bool WillUnloadScriptableObject();
    void InvokeOnRenderObject();
    // The script's "OnRenderImage" (source, destination); a script exception
    // is logged here and the chain goes on.
    void InvokeOnRenderImage(Object* source, Object* destination);

    // --- Immediate-mode GUI ---
    // One OnGUI call for the GUI state's current event, bracketed by the
    // clip and GUI states and the script side's begin and end; true when the
    // event came back used. A throwing OnGUI leaves both states balanced.
    bool DoGUI(int layoutType, int skinMode);
    // The behaviour's control-ID lists, made on first use.
    ObjectGUIState& GetObjectGUIState();
    bool GetUseGUILayout() const { return m_UseGUILayout; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use; }
    // Whether the behaviour is in the GUI manager's list.
    bool IsInGUIList() const;

    const char* GetName() const override;
    void SetName(const char* name) override;

    // --- Script binding ---
    void SetScript(KeltoScript* script, ScriptingObject* instance = nullptr);
    void SetClass(ScriptingClass* klass, ScriptingObject* instance = nullptr);
    void SetScriptingDataFrom(KeltoBehaviour& other);
    // A behaviour just produced for a file, before it is read: binds the
    // script record the file names for it (read already, registered or not),
    // so that a reference read before the behaviour finds its instance. Its
    // own read then names the same record and keeps that instance.
    void BindScriptBeforeRead(KeltoScript& script);
    KeltoScript* GetScript() const;
    ScriptingObject* GetInstance() const { return GetCachedScriptingObject(); }
    ScriptingClass* GetClass() const { return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr; }
    int32_t GetScriptType() const { return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : -1; }
    const KeltoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    std::string GetScriptClassName() const;
    std::string GetScriptFullClassName() const;
    ScriptingMethod GetMethod(int slot) const;

    // --- Calling script methods ---
    // Without arguments, whether or not enabled or active; false only when it threw.
    bool CallMethodInactive(ScriptingMethod method);
    // The method without parameters of that name (bases searched); false when none.
    bool CallMethodInactive(const char* name);
    ScriptingMethod FindMethod(const char* name) const;
    // A method with one optional argument; an enumerator result runs as a coroutine.
    Coroutine* InvokeMethodOrCoroutineChecked(ScriptingMethod method, ScriptingObject* argument);
    ScriptingObject* InvokeMethodOrCoroutineChecked(ScriptingMethod method, ScriptingObject* argument,
                                                    ScriptingException** exception);

    // --- Game-object messages (the handler registered for every message) ---
    bool CanHandleNotification(int messageIndex) const;
    void HandleNotification(int messageIndex, MessageData& data);

    // --- Coroutines ---
    Coroutine* CreateCoroutine(ScriptingObject* enumerator, ScriptingMethod method);
    Coroutine* HandleCoroutineReturnValue(ScriptingMethod method, ScriptingObject* result);
    Coroutine* StartCoroutine(const char* name, ScriptingObject* argument);
    ScriptingObject* StartCoroutineManaged(const char* name, ScriptingObject* argument);
    ScriptingObject* StartCoroutineManaged2(ScriptingObject* enumerator);
    void StopCoroutine(const char* name);
    void StopCoroutineFromEnumeratorManaged(ScriptingObject* enumerator);
    void StopCoroutineManaged(Coroutine* coroutine);
    void StopAllCoroutines();
    Coroutine* GetFirstCoroutine() const { return m_FirstCoroutine; }
    int GetCoroutineCount() const;

    // --- Script audio filter ---
    // The unit of its "OnAudioFilterRead", made when the script has one and
    // its game object is active; GetDSP makes nothing.
    FMOD::DSP* GetOrCreateDSP();
    FMOD::DSP* GetDSP() const;
    void SetByPassOnDSP(bool bypass);
    AudioCustomFilter* GetAudioCustomFilter() const { return m_AudioCustomFilter; }

    bool DidAwake() const { return m_DidAwake; }
    bool DidStart() const { return m_DidStart; }
    bool IsDestroying() const { return m_IsDestroying; }
    bool IsSkippedAsSharedStateAsset() const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<KeltoBehaviour> kTransferRedirects;

private:
    friend struct Coroutine;
    static void DelayedStartCall(Object* object, void* userData);

    void ApplyStartRule();
    void CallUpdateMethod(int slot);
    void CallAwake();
    bool InstanceIsLive() const;
    bool IsScriptableObjectKind() const;
    int32_t ContextID() const { return GetInstanceID(); }
    void RebuildKeltoInstanceFromScriptChange(ScriptingClass* klass, ScriptingObject* instance);
    void RebuildKeltoInstance(ScriptingClass* klass, ScriptingObject* instance, KeltoScript* script);
    void ReleaseKeltoInstance();
    void SetupScriptingCache(ScriptingClass* klass, KeltoScript* script);
    void DoScriptRebuildWarning();
    void DoStopCoroutine(Coroutine* coroutine);
    void LinkCoroutine(Coroutine* coroutine);
    void UnlinkCoroutine(Coroutine* coroutine);

    PPtr<KeltoScript> m_Script;
    std::string m_Name;
    KeltoScriptCache* m_ScriptCache = nullptr;
    const ScriptingMethod* m_Methods = nullptr;
    Coroutine* m_FirstCoroutine = nullptr;
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    // In the render manager's "OnRenderObject" list while in the managers.
    ListNode<Object> m_RenderObjectNode;
    bool m_DidAwake = false;
    bool m_DidStart = false;
    bool m_IsDestroying = false;
    AudioCustomFilter* m_AudioCustomFilter = nullptr;
    std::unique_ptr<GUIScriptNode> m_GUINode;
    std::unique_ptr<ObjectGUIState> m_GUIState;
    bool m_UseGUILayout = true;
};

// The GUI manager's operations on script behaviours (installed with the class).
void InstallKeltoBehaviourGUI();
void UninstallKeltoBehaviourGUI();

// The audio service's view of script filters (installed with the class).
void InstallScriptAudioFilters();
void UninstallScriptAudioFilters();

// Free-standing behaviours backing scriptable objects made by scripts; each
// gets Awake and OnEnable. Null (with the error logged) when refused.
ScriptingObject* CreateScriptableObject(const char* className);
ScriptingObject* CreateScriptableObjectWithType(ScriptingClass* klass);
void CreateEngineScriptableObject(ScriptingObject* instance);
void ResetAndApplyDefaultReferencesOnNewKeltoBehaviour(KeltoBehaviour& behaviour);

void RegisterClass_KeltoBehaviour();

// What becomes of a behaviour whose script has "OnRenderImage" when it enters
// or leaves its managers: the cameras' script bindings, which sit above this
// library, install them and turn the behaviour into its camera's image filter.
struct ScriptImageEffectHooks
{
    void (*add)(KeltoBehaviour& behaviour, bool opaque, bool transformsToLDR) = nullptr;
    void (*remove)(KeltoBehaviour& behaviour) = nullptr;
};
void SetScriptImageEffectHooks(const ScriptImageEffectHooks& hooks);
