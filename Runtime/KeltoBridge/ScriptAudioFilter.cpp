// What the audio service needs of script behaviours for their audio filters:
// the behaviour's filter and state, the script domain and float arrays, and
// the call of "OnAudioFilterRead" on the kit's mixer thread.
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
// Only the type changes here, not the address. The audio service sees arrays under its own type,
// and the allocating hook below casts the other way.
ScriptingArray* ToScript(AudioScriptArray* array)
{
    return reinterpret_cast<ScriptingArray*>(array);
}

// The entries fill the struct by position, so their order has to follow its members. Two hooks
// with the same signature could be swapped without a compile error.
const AudioScriptFilterHooks kScriptFilterHooks = {
    [](Ludra::Component& component, bool create) -> AudioCustomFilter* {
        // The class is checked first because the static_cast below is valid only for a
        // KeltoBehaviour.
        if (component.GetClassID() != ClassID_KeltoBehaviour)
            return nullptr;
        auto& behaviour = static_cast<KeltoBehaviour&>(component);
        // Without `create` the result is just the filter that exists already, and may be null.
        if (create)
            behaviour.GetOrCreateDSP();
        return behaviour.GetAudioCustomFilter();
    },
    [](KeltoBehaviour* behaviour) { return behaviour != nullptr && behaviour->GetEnabled(); },
    [](KeltoBehaviour* behaviour) { return behaviour != nullptr ? behaviour->GetInstanceID() : int32_t(0); },
    []() -> void* { return scripting_domain_get(); },
    // A thread the runtime knows already (the main thread mixing in its
    // update) stays as it is.
    [](void* domain) -> void* {
        // Null means that nothing was attached here. The detach hook skips null, so a thread the
        // runtime already knew is not detached by the service.
        if (domain == nullptr || scripting_thread_current() != nullptr)
            return nullptr;
        return scripting_thread_attach(static_cast<ScriptingDomain*>(domain));
    },
    [](void* thread) {
        if (thread != nullptr)
            scripting_thread_detach(static_cast<ScriptingThread*>(thread));
    },
    [](size_t count) -> AudioScriptArray* {
        ScriptingClass* single = GetCommonScriptingClasses().systemSingle;
        if (single == nullptr)
            return nullptr;
        return reinterpret_cast<AudioScriptArray*>(scripting_array_new(single, sizeof(float), count));
    },
    [](AudioScriptArray* array) {
        return static_cast<float*>(scripting_array_element_ptr(ToScript(array), 0, sizeof(float)));
    },
    [](AudioScriptArray* array) { return scripting_array_length(ToScript(array)); },
    [](AudioScriptArray* array) {
        // The handle keeps the array reachable for the garbage collector while native code alone
        // refers to it, until the next hook frees it.
        return scripting_gchandle_new(reinterpret_cast<ScriptingObject*>(ToScript(array)));
    },
    [](uint32_t handle) { scripting_gchandle_free(handle); },
    [](KeltoBehaviour* behaviour, AudioScriptArray* array, int channels) {
        ScriptingObject* instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
        ScriptingMethod method = behaviour != nullptr ? behaviour->GetMethod(kSlotAudioFilterRead) : ScriptingMethod{};
        if (instance == nullptr || method.IsNull())
            return false;
        // The array is a reference and is passed as it is; the channel count is a value and is
        // passed by its address.
        void* arguments[2] = {ToScript(array), &channels};
        ScriptingException* exception = nullptr;
        scripting_method_invoke(method, instance, arguments, &exception);
        if (exception == nullptr)
            return true;
        // The exception is logged against the behaviour and ends here instead of travelling on
        // into the mixer. The caller gets the same false as when there is no method to call.
        Scripting::LogException(exception, behaviour->GetInstanceID(), nullptr);
        return false;
    },
};
}  // namespace

void InstallScriptAudioFilters()
{
    // The table's address is passed; as a namespace-scope constant it outlives the call.
    SetAudioScriptFilterHooks(&kScriptFilterHooks);
}

void UninstallScriptAudioFilters()
{
    SetAudioScriptFilterHooks(nullptr);
}
