/*
 * Ties an engine behaviour to an instance of a script class and calls the script's methods at the
 * right moments. Binding a script releases the old instance, retains a cache whose method table is
 * read by slot, and then creates or adopts a script object. Loading and entering or leaving the
 * managers run the awake, enable and disable methods, and two flags keep awake and start from
 * running twice. Script code may destroy its own object, so liveness is asked again between script
 * calls. Scriptable objects are built at the end through the same binding.
 */
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/AnimationBindingSupport.h"

#include <cstdio>
#include <cstring>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/KeltoBridge/DelayedInvoke.h"
#include "Runtime/IMGUI/Runtime/GUIManager.h"
#include "Runtime/Interfaces/IAudio.h"
#include "Runtime/KeltoBridge/AnimationEventCall.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/KeltoBridge/Coroutine.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/KeltoBridge/ScriptingManager.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/Backend/ScriptingMethodFiltering.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Utilities/LogAssert.h"

Coroutine* NewCoroutineRecord();

namespace
{
// The delayed start call runs in the first pass of the fixed step, the frame
// phase or the frame start, whichever comes first.
constexpr int kDelayedStartMode = DelayedCallManager::kDelayedCallFixedStep |
                                  DelayedCallManager::kDelayedCallFramePhase |
                                  DelayedCallManager::kDelayedCallFrameStart;

// Builds a message in a fixed buffer, where snprintf cuts the text at 1023 characters and still
// terminates it. Arguments the format does not use are ignored, so callers may leave out the last
// two.
std::string Formatted(const char* format, const char* a, const char* b = "", int n = 0)
{
    char text[1024];
    std::snprintf(text, sizeof(text), format, a, b, n);
    return text;
}
}  // namespace

// The nodes are only given their owner here; AddToManager links them into the manager lists. They
// are members, so they have to be out of those lists before the behaviour's memory goes.
KeltoBehaviour::KeltoBehaviour(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this),
      m_RenderObjectNode(this)
{
}

KeltoBehaviour::~KeltoBehaviour()
{
    // Coroutines still linked lose their owner; their pending calls only clean up.
    while (m_FirstCoroutine != nullptr)
    {
        // The loop ends because UnlinkCoroutine moves m_FirstCoroutine on to the next record.
        Coroutine* c = m_FirstCoroutine;
        UnlinkCoroutine(c);
        c->behaviour = nullptr;
    }
    // MainThreadCleanup clears this pointer when it releases the cache, so the test prevents a
    // second release.
    if (m_ScriptCache != nullptr)
    {
        m_ScriptCache->Release();
        m_ScriptCache = nullptr;
    }
}

// Routes game object messages to behaviours and installs the hooks through which other modules
// reach them. The casts rely on the receivers being of this class. CleanupClass takes the hooks
// out again, so a new one needs a line in both methods.
void KeltoBehaviour::InitializeClass()
{
    GameObject::RegisterAllMessagesHandler(
        kClassID,
        [](Object* receiver, int index, MessageData& data) {
            static_cast<KeltoBehaviour*>(receiver)->HandleNotification(index, data);
        },
        [](Object* receiver, int index, MessageData&) {
            return static_cast<KeltoBehaviour*>(receiver)->CanHandleNotification(index);
        });
    InstallAnimationEventCall();
    InstallAnimationBindingSupport();
    InstallKeltoBehaviourPropertyBinding();
    InstallScriptAudioFilters();
    RenderManager::SetRenderObjectInvoker(
        [](Object& behaviour) { static_cast<KeltoBehaviour&>(behaviour).InvokeOnRenderObject(); });
    InstallKeltoBehaviourGUI();
}

void KeltoBehaviour::CleanupClass()
{
    RenderManager::SetRenderObjectInvoker(nullptr);
    UninstallAnimationEventCall();
    UninstallAnimationBindingSupport();
    UninstallKeltoBehaviourPropertyBinding();
    UninstallScriptAudioFilters();
    UninstallKeltoBehaviourGUI();
}

// --- Script audio filter ---

FMOD::DSP* KeltoBehaviour::GetOrCreateDSP()
{
    // Makes the filter on first demand, and only for a script with an audio read method on an
    // active game object. Once made it is kept, even if the object goes inactive, until
    // MainThreadCleanup deletes it. Null means there is no audio module or no filter.
    IAudio* audio = GetIAudio();
    if (audio == nullptr)
        return nullptr;
    if (m_AudioCustomFilter == nullptr && !GetMethod(kSlotAudioFilterRead).IsNull() && GetGameObjectPtr() != nullptr &&
        GetGameObject().IsActive())
        m_AudioCustomFilter = audio->CreateAudioCustomFilter(this);
    return m_AudioCustomFilter != nullptr ? audio->GetOrCreateDSPFromCustomFilter(m_AudioCustomFilter) : nullptr;
}

// Looks only at a filter that already exists and, unlike GetOrCreateDSP, does not make one.
FMOD::DSP* KeltoBehaviour::GetDSP() const
{
    IAudio* audio = GetIAudio();
    return audio != nullptr && m_AudioCustomFilter != nullptr ? audio->GetDSPFromAudioCustomFilter(m_AudioCustomFilter)
                                                              : nullptr;
}

void KeltoBehaviour::SetByPassOnDSP(bool bypass)
{
    // GetDSP answers non-null only when the audio module exists, which is why the module is used
    // without a test on the next line.
    if (FMOD::DSP* dsp = GetDSP())
        GetIAudio()->SetBypassOnDSP(dsp, bypass);
}

// --- State queries ---

bool KeltoBehaviour::IsSkippedAsSharedStateAsset() const
{
    // True for a state machine script stored as an asset and not shared between animators.
    // AddToManager, CallUpdateMethod and AwakeFromLoad make no script calls for such an object; a
    // non-persistent object with the same script gets them.
    return m_ScriptCache != nullptr && m_ScriptCache->isStateMachineBehaviour &&
           !m_ScriptCache->sharedBetweenAnimators && IsPersistent();
}

bool KeltoBehaviour::InstanceIsLive() const
{
    // Stronger than a null test on GetInstance(): the script object must also still point at a
    // native object. Callers ask again after running script code, since that code may have cut the
    // link.
    ScriptingObject* instance = GetInstance();
    return instance != nullptr && Scripting::GetCachedPtrFromScriptingWrapper(instance) != nullptr;
}

bool KeltoBehaviour::IsScriptableObjectKind() const
{
    const int32_t kind = GetScriptType();
    if (m_ScriptCache == nullptr)
        return false;
    // State machine scripts are judged by sharing and persistence rather than by script type: a
    // shared one counts in either case, an unshared one only while it is not a stored asset.
    if (m_ScriptCache->isStateMachineBehaviour)
        return m_ScriptCache->sharedBetweenAnimators || !IsPersistent();
    return kind == kScriptTypeScriptableObject || kind == kScriptTypeEditorScriptableObject;
}

ScriptingMethod KeltoBehaviour::GetMethod(int slot) const
{
    // The table belongs to the cache, so both pointers are tested. A slot past its end gives the
    // same null method as one the script does not define, which lets callers get by with a single
    // IsNull() test. The slot must not be negative.
    return m_Methods != nullptr && m_ScriptCache != nullptr && slot < m_ScriptCache->methodCount ? m_Methods[slot]
                                                                                                  : ScriptingMethod{};
}

const char* KeltoBehaviour::GetName() const
{
    // On a game object the behaviour goes by the object's name. m_Name serves free-standing ones
    // such as scriptable objects and is neither read nor written here while there is a game
    // object.
    return GetGameObjectPtr() != nullptr ? GetGameObject().GetName() : m_Name.c_str();
}

void KeltoBehaviour::SetName(const char* name)
{
    if (GetGameObjectPtr() != nullptr)
        GetGameObject().SetName(name);
    else
        m_Name = name != nullptr ? name : "";
}

KeltoScript* KeltoBehaviour::GetScript() const
{
    // Looks the script up by id, so the answer can be null although m_Script is set, for instance
    // while the script is not registered yet. Callers have to test it.
    return dynamic_pptr_cast<KeltoScript*>(Object::IDToPointer(m_Script.GetInstanceID()));
}

std::string KeltoBehaviour::GetScriptClassName() const
{
    // The lock is held while the script is looked up and its name copied out. After the unlock the
    // pointer is only compared with null and no longer followed.
    LockObjectCreation();
    KeltoScript* script = GetScript();
    std::string name = script != nullptr ? script->GetScriptClassName() : std::string();
    UnlockObjectCreation();
    if (script != nullptr)
        return name;
    return GetClass() != nullptr ? scripting_class_get_name(GetClass()) : std::string();
}

std::string KeltoBehaviour::GetScriptFullClassName() const
{
    if (KeltoScript* script = GetScript())
        return script->GetScriptFullClassName();
    // With no script found, the name is put together from the class: namespace "Game" and class
    // "Door" give "Game.Door", an empty namespace gives "Door".
    ScriptingClass* klass = GetClass();
    if (klass == nullptr)
        return std::string();
    const std::string nameSpace = scripting_class_get_namespace(klass);
    return nameSpace.empty() ? scripting_class_get_name(klass) : nameSpace + "." + scripting_class_get_name(klass);
}

// --- Calling script methods ---

bool KeltoBehaviour::CallMethodInactive(ScriptingMethod method)
{
    // Runs the method without asking whether the game object is active. A null method, or one that
    // takes arguments, is skipped and counts as success, so the result of GetMethod can be passed
    // straight in. False means that the script raised an exception.
    if (method.IsNull() || scripting_method_get_argument_count(method) != 0)
        return true;
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = GetInstance();
    invocation.objectInstanceIDContextForException = ContextID();
    ScriptingException* exception = nullptr;
    invocation.Invoke(&exception);
    return exception == nullptr;
}

// The result has another meaning than in the overload above: it tells whether a method without
// arguments was found, even if the call then raised an exception.
bool KeltoBehaviour::CallMethodInactive(const char* name)
{
    ScriptingMethod method =
        Scripting::GetMethodWithSearchOptions(GetClass(), name, ScriptingMethodFiltering::NoArguments);
    if (method.IsNull())
        return false;
    CallMethodInactive(method);
    return true;
}

ScriptingMethod KeltoBehaviour::FindMethod(const char* name) const
{
    if (GetInstance() == nullptr)
        return ScriptingMethod{};
    return Scripting::GetMethodWithSearchOptions(GetClass(), name, ScriptingMethodFiltering::InstanceMethods);
}

// --- Starting and updating ---

void KeltoBehaviour::ApplyStartRule()
{
    if (m_DidStart)
        return;
    // Set before any script code runs, so that a start method which leads back here does not start
    // the script a second time.
    m_DidStart = true;
    if (ScriptingMethod main = GetMethod(kSlotCoroutineMain); !main.IsNull())
        InvokeMethodOrCoroutineChecked(main, nullptr);
    // Liveness is tested again because the main method has just run and may have destroyed the
    // object.
    if (ScriptingMethod start = GetMethod(kSlotCoroutineStart); !start.IsNull() && InstanceIsLive())
        InvokeMethodOrCoroutineChecked(start, nullptr);
}

// Scheduled by AddToManager so that a script without update methods is started as well. If an
// update or render call comes first, that one does the start and this finds m_DidStart set.
void KeltoBehaviour::DelayedStartCall(Object* object, void*)
{
    auto* behaviour = static_cast<KeltoBehaviour*>(object);
    if (behaviour->GetInstance() != nullptr)
        behaviour->ApplyStartRule();
}

void KeltoBehaviour::CallUpdateMethod(int slot)
{
    if (IsSkippedAsSharedStateAsset() || GetInstance() == nullptr)
        return;
    // Start goes first. It may destroy the object or deactivate its game object, so liveness and
    // activity are tested after it and not before.
    ApplyStartRule();
    if (!InstanceIsLive())
        return;
    ScriptingMethod method = GetMethod(slot);
    if (method.IsNull() || GetGameObjectPtr() == nullptr || !GetGameObject().IsActive())
        return;
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = GetInstance();
    invocation.objectInstanceIDContextForException = ContextID();
    invocation.Invoke();
}

namespace
{
ScriptImageEffectHooks gImageEffectHooks;
}  // namespace

void SetScriptImageEffectHooks(const ScriptImageEffectHooks& hooks)
{
    // The hooks are copied, so the caller's struct need not outlive the call. Either one may be
    // null and is then skipped.
    gImageEffectHooks = hooks;
}

void KeltoBehaviour::InvokeOnRenderImage(Object* source, Object* destination)
{
    ScriptingMethod method = GetMethod(kSlotRenderImage);
    // The method has to take exactly the two arguments added below, source and then destination;
    // one with another parameter count is not called.
    if (method.IsNull() || !InstanceIsLive() || scripting_method_get_argument_count(method) != 2)
        return;
    ScriptingInvocation invocation(method);
    invocation.object = GetInstance();
    invocation.objectInstanceIDContextForException = ContextID();
    invocation.arguments.AddObject(Scripting::ScriptingWrapperFor(source));
    invocation.arguments.AddObject(Scripting::ScriptingWrapperFor(destination));
    invocation.Invoke();
}

void KeltoBehaviour::InvokeOnRenderObject()
{
    if (GetInstance() == nullptr)
        return;
    // Rendering may reach the script before its first update, so the start rule applies here too.
    ApplyStartRule();
    ScriptingMethod method = GetMethod(kSlotRenderObject);
    if (!method.IsNull() && GetGameObjectPtr() != nullptr && GetGameObject().IsActive() && InstanceIsLive())
        CallMethodInactive(method);
}

// --- Entering and leaving the managers ---

void KeltoBehaviour::CallAwake()
{
    // Set before the call, so that script code which leads back to AddToManager or AwakeFromLoad
    // does not wake the object twice. An exception in the awake method disables the behaviour.
    m_DidAwake = true;
    if (ScriptingMethod awake = GetMethod(kSlotAwake); !awake.IsNull())
        if (!CallMethodInactive(awake))
            SetEnabled(false);
}

void KeltoBehaviour::AddToManager()
{
    if (GetInstance() == nullptr || IsSkippedAsSharedStateAsset())
        return;
    // This is scheduled on each entry, even for a script that has already started;
    // DelayedStartCall then does nothing.
    if (!GetMethod(kSlotCoroutineStart).IsNull() || !GetMethod(kSlotCoroutineMain).IsNull())
        CallDelayed(&DelayedStartCall, PPtr<Object>(this), -10.0f, nullptr, 0.0f, nullptr, kDelayedStartMode);
    KeltoScript* script = GetScript();
    // Without a script asset the order is 0. It goes to the three update managers, but not to the
    // render or GUI lists.
    const int32_t order = script != nullptr ? script->GetExecutionOrder() : 0;
    // Only methods the script defines get an entry, so a script without an update method takes no
    // time in that manager's pass.
    if (!GetMethod(kSlotUpdate).IsNull())
        GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
    if (!GetMethod(kSlotFixedUpdate).IsNull())
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
    if (!GetMethod(kSlotLateUpdate).IsNull())
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    if (!GetMethod(kSlotRenderObject).IsNull())
        if (RenderManager* renders = GetRenderManagerPtr())
            renders->AddOnRenderObject(m_RenderObjectNode);
    if (!GetMethod(kSlotOnGUI).IsNull())
        if (GUIManager* gui = GetGUIManagerPtr())
        {
            // Created on first need and kept when it leaves the list, so that enabling the
            // behaviour again reuses it. MainThreadCleanup frees it.
            if (m_GUINode == nullptr)
                m_GUINode = std::make_unique<GUIScriptNode>(this);
            gui->AddGUIScript(*m_GUINode);
        }
    // The nodes are already linked when the awake and enable methods run. Either may disable or
    // destroy the behaviour, so both conditions are tested after each call, and the rest of the
    // entry is given up if one fails.
    if (!m_DidAwake)
    {
        CallAwake();
        if (!InstanceIsLive() || !GetEnabled())
            return;
    }
    if (ScriptingMethod onEnable = GetMethod(kSlotOnEnable);
        !onEnable.IsNull() && GetGameObjectPtr() != nullptr && GetGameObject().IsActive())
    {
        CallMethodInactive(onEnable);
        if (!InstanceIsLive() || !GetEnabled())
            return;
    }
    // Comes after the enable method, so a script that has just turned itself off does not get an
    // image effect entry.
    if (ScriptingMethod renderImage = GetMethod(kSlotRenderImage);
        !renderImage.IsNull() && gImageEffectHooks.add != nullptr)
    {
        const CommonScriptingClasses& classes = GetCommonScriptingClasses();
        gImageEffectHooks.add(*this, scripting_method_has_attribute(renderImage, classes.imageEffectOpaque),
                              scripting_method_has_attribute(renderImage, classes.imageEffectTransformsToLDR));
    }
    // Counterpart of the bypass set in RemoveFromManager; it has no effect while there is no
    // filter.
    SetByPassOnDSP(false);
}

void KeltoBehaviour::RemoveFromManager()
{
    if (gImageEffectHooks.remove != nullptr && !GetMethod(kSlotRenderImage).IsNull())
        gImageEffectHooks.remove(*this);
    // The nodes are unlinked whether or not they were added, and before the disable methods run,
    // so the managers no longer call a script that is being disabled.
    BaseBehaviourManager::RemoveBehaviour(m_UpdateNode);
    BaseBehaviourManager::RemoveBehaviour(m_FixedUpdateNode);
    BaseBehaviourManager::RemoveBehaviour(m_LateUpdateNode);
    m_RenderObjectNode.RemoveFromList();
    if (m_GUINode != nullptr)
        m_GUINode->RemoveFromList();
    SetByPassOnDSP(true);
    if (IsSkippedAsSharedStateAsset())
        return;
    // A script that was not woken gets no disable call. The second method is called only if the
    // first left the object alive.
    if (InstanceIsLive() && m_DidAwake)
    {
        CallMethodInactive(GetMethod(kSlotOnDisable));
        if (InstanceIsLive())
            CallMethodInactive(GetMethod(kSlotOnDisableInternal));
    }
    // The same condition under which AddToManager schedules the start. Withdrawing the call keeps
    // a disabled behaviour from being started; if it had not started yet, the next entry schedules
    // it again.
    if (InstanceIsLive() && (!GetMethod(kSlotCoroutineStart).IsNull() || !GetMethod(kSlotCoroutineMain).IsNull()))
        if (DelayedCallManager* delayed = GetDelayedCallManagerPtr())
            delayed->CancelCallDelayed(PPtr<Object>(this), &DelayedStartCall, nullptr, nullptr);
}

void KeltoBehaviour::Deactivate(DeactivateOperation operation)
{
    // Coroutines stop when the behaviour is deactivated. RemoveFromManager does not stop them, so
    // disabling alone does not pass through here.
    StopAllCoroutines();
    Super::Deactivate(operation);
}

// --- Destruction ---

void KeltoBehaviour::WillDestroyComponent()
{
    // The script methods called below may try to destroy the same object again. That second entry
    // is reported and makes no script calls.
    if (m_IsDestroying)
    {
        ErrorStringObject("DestroyImmediate should not be called on the same game object when destroying a "
                          "KeltoBehaviour",
                          GetInstanceID());
        return;
    }
    m_IsDestroying = true;
    if (GetInstance() == nullptr || !m_DidAwake)
        return;
    const int32_t kind = GetScriptType();
    // Scriptable objects get their disable calls here, because they do not leave a manager; for
    // other kinds RemoveFromManager makes those calls.
    if (kind == kScriptTypeScriptableObject || kind == kScriptTypeEditorScriptableObject)
    {
        CallMethodInactive(GetMethod(kSlotOnDisable));
        if (InstanceIsLive())
            CallMethodInactive(GetMethod(kSlotOnDisableInternal));
    }
    if (InstanceIsLive())
        CallMethodInactive(GetMethod(kSlotOnDestroy));
}

bool KeltoBehaviour::WillUnloadScriptableObject()
{
    // Without an instance or a script asset the answer is true and no script code runs. Otherwise
    // it tells whether the object is still alive after its disable methods.
    if (GetInstance() == nullptr || m_Script.IsNull())
        return true;
    if (IsScriptableObjectKind())
    {
        CallMethodInactive(GetMethod(kSlotOnDisable));
        if (InstanceIsLive())
            CallMethodInactive(GetMethod(kSlotOnDisableInternal));
    }
    return InstanceIsLive();
}

void KeltoBehaviour::MainThreadCleanup()
{
    // The filter can only be deleted through the audio module; the pointer is cleared even when
    // that module is absent.
    if (m_AudioCustomFilter != nullptr)
    {
        if (IAudio* audio = GetIAudio())
            audio->DeleteAudioCustomFilter(m_AudioCustomFilter);
        m_AudioCustomFilter = nullptr;
    }
    // Repeats the unlinking done by RemoveFromManager, so that no list keeps a node of an object
    // cleaned up by another path.
    BaseBehaviourManager::RemoveBehaviour(m_UpdateNode);
    BaseBehaviourManager::RemoveBehaviour(m_FixedUpdateNode);
    BaseBehaviourManager::RemoveBehaviour(m_LateUpdateNode);
    m_RenderObjectNode.RemoveFromList();
    m_GUINode.reset();
    m_GUIState.reset();
    if (m_ScriptCache != nullptr)
    {
        m_ScriptCache->Release();
        m_ScriptCache = nullptr;
        // The table lies in the cache, so this pointer must not outlive the reference. GetMethod
        // answers null from here on.
        m_Methods = nullptr;
    }
    Super::MainThreadCleanup();
}

void KeltoBehaviour::SmartReset()
{
    Super::SmartReset();
    // The player always plays, so scripts' Reset never runs here.
    if (GetInstance() == nullptr || IsWorldPlaying())
        return;
    CallMethodInactive("Reset");
}

// --- Loading ---

void KeltoBehaviour::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GameObject* gameObject = GetGameObjectPtr();
    // Which messages a game object handles depends on its scripts, so the set has to be worked out
    // again.
    if (gameObject != nullptr)
        gameObject->SetSupportedMessagesDirty();
    if (GetInstance() != nullptr)
    {
        const bool skipped = IsSkippedAsSharedStateAsset();
        const bool active = gameObject != nullptr && gameObject->IsActive();
        // Bit 0x10: the animation system has just written properties.
        if ((mode & 0x10) != 0 && active && !skipped)
            CallMethodInactive(GetMethod(kSlotAnimatorPropertiesApplied));
        // An enabled behaviour on an active object is not woken here, because AddToManager does
        // that as part of entering the managers.
        if (!skipped && GetEnabled() && active)
        {
            Super::AwakeFromLoad(mode);
            return;
        }
        // Two cases are left that need waking here: a disabled behaviour on an active object, and
        // a scriptable object, which needs no game object. A behaviour on an inactive object is
        // not woken yet.
        const bool dueAsBehaviour = !skipped && !m_DidAwake && active;
        const bool dueAsScriptableObject = !m_DidAwake && IsScriptableObjectKind();
        if (dueAsBehaviour || dueAsScriptableObject)
        {
            CallAwake();
            if (!InstanceIsLive())
                return;
            // The enable method otherwise runs from AddToManager, which a scriptable object does
            // not go through. A disabled behaviour is woken but not enabled.
            if (dueAsScriptableObject)
            {
                CallMethodInactive(GetMethod(kSlotOnEnable));
                if (!InstanceIsLive())
                    return;
            }
        }
    }
    Super::AwakeFromLoad(mode);
}

// --- Script binding ---

void KeltoBehaviour::DoScriptRebuildWarning()
{
    if (IsWorldPlaying() && GetClass() == nullptr)
        WarningStringObject("The referenced script on this Behaviour is missing!", GetInstanceID());
}

void KeltoBehaviour::SetScript(KeltoScript* script, ScriptingObject* instance)
{
    // Setting the script the behaviour already has keeps the present instance; at most a warning
    // about a missing class is logged.
    if (PPtr<KeltoScript>(script) == m_Script)
    {
        DoScriptRebuildWarning();
        return;
    }
    // Has to be stored first, because the rebuild reads the script back through GetScript().
    m_Script = PPtr<KeltoScript>(script);
    RebuildKeltoInstanceFromScriptChange(script != nullptr ? script->GetClass() : nullptr, instance);
}

void KeltoBehaviour::SetClass(ScriptingClass* klass, ScriptingObject* instance)
{
    if (klass == nullptr)
    {
        DoScriptRebuildWarning();
        return;
    }
    // A script asset that has a class and a valid type is preferred and goes through SetScript.
    // The other cases bind the class directly: with no asset that is the normal road, with an
    // unusable one an error is logged first.
    KeltoScript* script = GetScriptingManager().GetKeltoScriptManager().FindRuntimeScript(klass);
    const char* name = scripting_class_get_name(klass);
    if (script != nullptr && !IsValidScriptType(script->GetScriptType()))
        ErrorString(Formatted("Instance of %s couldn't be created. The the script class needs to derive from "
                              "ScriptableObject.",
                              name));
    else if (script != nullptr && script->GetClass() != nullptr)
    {
        SetScript(script, instance);
        return;
    }
    else if (script != nullptr)
        ErrorString(Formatted("Instance of %s couldn't be created. All script needs to successfully compile first!",
                              name));
    RebuildKeltoInstanceFromScriptChange(klass, instance);
}

void KeltoBehaviour::BindScriptBeforeRead(KeltoScript& script)
{
    // Does nothing once a script or an instance is set, or while the script has no class, so a
    // repeated call cannot replace an instance.
    if (m_Script.GetInstanceID() != 0 || GetInstance() != nullptr || script.GetClass() == nullptr)
        return;
    m_Script = PPtr<KeltoScript>(&script);
    // The record itself, not GetScript(): it may still wait in the loading
    // queue, unregistered.
    RebuildKeltoInstance(script.GetClass(), nullptr, &script);
}

void KeltoBehaviour::SetScriptingDataFrom(KeltoBehaviour& other)
{
    // Copies the binding and not the state: a new instance of the same script is made, and no
    // field values are carried over here.
    if (KeltoScript* script = other.GetScript())
        SetScript(script, nullptr);
    else
        SetClass(other.GetClass(), nullptr);
}

void KeltoBehaviour::RebuildKeltoInstanceFromScriptChange(ScriptingClass* klass, ScriptingObject* instance)
{
    // Which nodes are linked depends on the methods the script defines, so the behaviour leaves
    // with the old table and enters again with the new one. The state is read beforehand, as it
    // decides both steps.
    const bool wasAdded = IsActiveAndEnabled();
    if (wasAdded)
        RemoveFromManager();
    RebuildKeltoInstance(klass, instance, GetScript());
    if (wasAdded)
        AddToManager();
}

void KeltoBehaviour::SetupScriptingCache(ScriptingClass* klass, KeltoScript* script)
{
    // An existing cache is kept whatever class is asked for, so ReleaseKeltoInstance has to come
    // first when the script changes.
    if (m_ScriptCache != nullptr)
        return;
    int kind = 2;
    if (script != nullptr)
    {
        // The class of the script asset takes the place of the one passed in. The kind is 1 for an
        // editor script, 0 for another script and 2 when there is no asset.
        klass = script->GetClass();
        kind = script->IsEditorScript() ? 1 : 0;
    }
    m_ScriptCache = RetainKeltoScriptCache(klass, kind, GetInstanceID());
}

void KeltoBehaviour::ReleaseKeltoInstance()
{
    if (GetInstance() != nullptr)
        SetCachedScriptingObject(nullptr);
    // Cleared before the release, as the table may go away with the last reference to the cache.
    m_Methods = nullptr;
    if (m_ScriptCache != nullptr)
    {
        m_ScriptCache->Release();
        m_ScriptCache = nullptr;
    }
}

void KeltoBehaviour::RebuildKeltoInstance(ScriptingClass* klass, ScriptingObject* instance, KeltoScript* script)
{
    ReleaseKeltoInstance();
    SetupScriptingCache(klass, script);
    // For an invalid type the cache stays but m_Methods remains null, so no script method can be
    // found by slot.
    const int32_t kind = m_ScriptCache->scriptType;
    if (!IsValidScriptType(kind))
    {
        if (IsWorldPlaying())
            WarningStringObject(FormatScriptTypeError(kind, GetScriptFullClassName().c_str()), GetInstanceID());
        return;
    }
    m_Methods = m_ScriptCache->methods;
    // An object handed in by the caller is only connected; its constructor is not run here.
    if (instance != nullptr)
    {
        Scripting::ConnectScriptingWrapperToObject(instance, this);
        return;
    }
    // Only threads the collector knows may allocate script objects: one it
    // does not know aborts the process when its allocation starts a
    // collection.
    if (scripting_thread_current() == nullptr)
        ErrorString(Formatted("The script behaviour '%s' was made on a thread unknown to the script runtime",
                              GetScriptFullClassName().c_str()));
    ScriptingObject* created = GetScriptingManager().CreateInstance(m_ScriptCache->klass);
    if (created == nullptr)
    {
        if (IsWorldPlaying())
            WarningStringObject(Formatted("The script behaviour '%s' could not be instantiated!",
                                          GetScriptFullClassName().c_str()),
                                GetInstanceID());
        return;
    }
    // Connected before the constructor runs, so that script code in the constructor can already
    // reach its native object.
    Scripting::ConnectScriptingWrapperToObject(created, this);
    ScriptingException* exception = nullptr;
    scripting_object_invoke_default_constructor(created, &exception);
    // The exception is logged and the instance stays bound; the rebuild is not undone.
    if (exception != nullptr)
        Scripting::LogException(exception, Scripting::GetInstanceIDFromScriptingWrapper(created), "");
}

// --- Scriptable objects made by scripts ---

namespace
{
KeltoBehaviour* NewFreeStandingBehaviour()
{
    return static_cast<KeltoBehaviour*>(
        Object::Produce(ClassID_KeltoBehaviour, 0, kMemBaseObject, kCreateAndRegister));
}
}  // namespace

// The script has to be bound before this is called: AwakeFromLoad, the last step, runs the awake
// and enable methods and needs the instance for that.
void ResetAndApplyDefaultReferencesOnNewKeltoBehaviour(KeltoBehaviour& behaviour)
{
    behaviour.Reset();
    behaviour.SmartReset();
    behaviour.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

ScriptingObject* CreateScriptableObject(const char* className)
{
    KeltoScript* script = GetScriptingManager().GetKeltoScriptManager().FindRuntimeScript(className);
    const char* name = className != nullptr ? className : "";
    if (script == nullptr)
    {
        ErrorString(Formatted("Instance of %s couldn't be created because there is no script with that name.", name));
        return nullptr;
    }
    // Type and class are checked before the behaviour is produced, so a refused name leaves no
    // unused object behind.
    if (script->GetScriptType() == kScriptTypeScriptableObject && script->GetClass() != nullptr)
    {
        KeltoBehaviour* behaviour = NewFreeStandingBehaviour();
        behaviour->SetScript(script, nullptr);
        ResetAndApplyDefaultReferencesOnNewKeltoBehaviour(*behaviour);
        // This is null if no instance could be made, even though the script passed the checks
        // above.
        return behaviour->GetInstance();
    }
    if (script->GetScriptType() == kScriptTypeScriptableObject)
        ErrorString(Formatted("Instance of %s couldn't be created. All script needs to successfully compile first!",
                              name));
    else
        ErrorString(Formatted("Instance of %s couldn't be created. The the script class needs to derive from "
                              "ScriptableObject.",
                              name));
    return nullptr;
}

ScriptingObject* CreateScriptableObjectWithType(ScriptingClass* klass)
{
    if (klass == nullptr)
        return nullptr;
    KeltoBehaviour* behaviour = NewFreeStandingBehaviour();
    // Unlike creation by name, the behaviour exists before the class is checked. SetClass logs
    // what is wrong with it, and the result is null if no instance was bound.
    behaviour->SetClass(klass, nullptr);
    ResetAndApplyDefaultReferencesOnNewKeltoBehaviour(*behaviour);
    return behaviour->GetInstance();
}

void CreateEngineScriptableObject(ScriptingObject* instance)
{
    // An id other than 0 means that the script object already has its native half, so a second one
    // is not made.
    if (instance == nullptr || Scripting::GetInstanceIDFromScriptingWrapper(instance) != 0)
        return;
    ScriptingClass* klass = scripting_object_get_class(instance);
    const std::string nameSpace = scripting_class_get_namespace(klass);
    const char* name = scripting_class_get_name(klass);
    char text[1024];
    // For namespace "Game" and class "Door" the text begins with "Game.Door must be" and ends with
    // "new Door."; without a namespace the dot is left out too.
    std::snprintf(text, sizeof(text), "%s%s%s must be instantiated using the ScriptableObject.CreateInstance method "
                  "instead of new %s.", nameSpace.c_str(), nameSpace.empty() ? "" : ".", name, name);
    WarningString(text);
    KeltoBehaviour* behaviour = NewFreeStandingBehaviour();
    // The script object that already exists is adopted, so this road creates no second one.
    behaviour->SetClass(klass, instance);
    ResetAndApplyDefaultReferencesOnNewKeltoBehaviour(*behaviour);
}

void RegisterClass_KeltoBehaviour()
{
    RegisterInitializeClassCallback(ClassID_KeltoBehaviour, &KeltoBehaviour::RegisterClass,
                                    &KeltoBehaviour::InitializeClass, nullptr, &KeltoBehaviour::CleanupClass);
}
