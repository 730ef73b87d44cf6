// Starting and stopping the coroutines a script behaviour owns.
#include <cstdio>
#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/KeltoBridge/Coroutine.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingMethodFiltering.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Utilities/LogAssert.h"

Coroutine* NewCoroutineRecord();

// The list is linked both ways but has a head pointer alone, so adding walks to its end. Both
// links are overwritten, so the coroutine must not be in a list already.
void KeltoBehaviour::LinkCoroutine(Coroutine* coroutine)
{
    // Appended, so that stopping by name finds the oldest first.
    coroutine->next = nullptr;
    coroutine->prev = nullptr;
    if (m_FirstCoroutine == nullptr)
        m_FirstCoroutine = coroutine;
    else
    {
        Coroutine* last = m_FirstCoroutine;
        while (last->next != nullptr)
            last = last->next;
        last->next = coroutine;
        coroutine->prev = last;
    }
    coroutine->inList = true;
}

void KeltoBehaviour::UnlinkCoroutine(Coroutine* coroutine)
{
    // Without this check a coroutine that is in no list would look like the head, as its prev is
    // null, and the branch for the head would drop the whole list. With it, unlinking twice does
    // nothing.
    if (!coroutine->inList)
        return;
    if (coroutine->prev != nullptr)
        coroutine->prev->next = coroutine->next;
    else
        m_FirstCoroutine = coroutine->next;
    if (coroutine->next != nullptr)
        coroutine->next->prev = coroutine->prev;
    coroutine->next = coroutine->prev = nullptr;
    coroutine->inList = false;
}

int KeltoBehaviour::GetCoroutineCount() const
{
    int count = 0;
    for (Coroutine* c = m_FirstCoroutine; c != nullptr; c = c->next)
        ++count;
    return count;
}

// Makes a record for the enumerator, runs its first step and returns it while something still
// holds it. The method serves the failure message and the record; it is empty when a script hands
// over an enumerator directly. Null means that the start failed or that nothing kept the coroutine
// after Run.
Coroutine* KeltoBehaviour::CreateCoroutine(ScriptingObject* enumerator, ScriptingMethod method)
{
    const CommonScriptingClasses& c = GetCommonScriptingClasses();
    ScriptingMethod moveNext;
    ScriptingMethod current;
    // The runtime's own coroutine is stepped and read directly: its methods
    // are not looked up.
    const bool runtimeCoroutine = scripting_object_is_coroutine(enumerator);
    if (enumerator != nullptr && !runtimeCoroutine)
    {
        ScriptingClass* klass = scripting_object_get_class(enumerator);
        moveNext = scripting_class_get_method_from_name_filter(klass, "MoveNext", 0,
                                                               ScriptingMethodFiltering::InstanceMethods);
        current = scripting_class_get_method_from_name_filter(klass, "get_Current", 0,
                                                              ScriptingMethodFiltering::InstanceMethods);
    }
    (void)c;
    // An object without MoveNext or get_Current cannot be stepped. This is logged as a plain
    // message, not an error, and no record has been made yet that would need cleaning up.
    if (!runtimeCoroutine && (moveNext.IsNull() || current.IsNull()))
    {
        char text[512];
        if (!method.IsNull())
            std::snprintf(text, sizeof(text), "Coroutine '%s' couldn't be started!", scripting_method_get_name(method));
        else
            std::snprintf(text, sizeof(text), "Coroutine couldn't be started!");
        DebugStringToFile(text, 0, "", 0, LogMode::Log, GetInstanceID());
        return nullptr;
    }
    Coroutine* coroutine = NewCoroutineRecord();
    // The handle keeps the enumerator alive between steps, when no script variable need refer to
    // it.
    coroutine->enumeratorHandle = scripting_gchandle_new(enumerator);
    coroutine->method = method;
    coroutine->moveNext = moveNext;
    coroutine->current = current;
    coroutine->behaviour = this;
    coroutine->runtimeCoroutine = runtimeCoroutine;
    // Linked before the first step, so that a stop requested while Run is working finds it.
    LinkCoroutine(coroutine);
    coroutine->Run();
    // The count is read ahead of CleanupCoroutine, after which the record may no longer exist. A
    // count of 1 means that nothing but this call held the coroutine, so the caller gets null;
    // with 2 or more the pointer can still be returned.
    const int32_t count = coroutine->refCount;
    Coroutine::CleanupCoroutine(coroutine);
    return count >= 2 ? coroutine : nullptr;
}

Coroutine* KeltoBehaviour::HandleCoroutineReturnValue(ScriptingMethod method, ScriptingObject* result)
{
    ScriptingClass* returned = scripting_class_from_type(scripting_method_get_returntype(method));
    // The return type has to be the enumerator interface itself; a method declared to return a
    // class that implements it starts nothing. The null test also keeps an unresolved type from
    // equalling an unresolved iEnumerator.
    if (returned == nullptr || returned != GetCommonScriptingClasses().iEnumerator)
        return nullptr;
    return CreateCoroutine(result, method);
}

Coroutine* KeltoBehaviour::StartCoroutine(const char* name, ScriptingObject* argument)
{
    if (GetGameObjectPtr() == nullptr || !GetGameObject().IsActive())
    {
        char text[1024];
        std::snprintf(text, sizeof(text),
                      "Coroutine '%s' couldn't be started because the the game object '%s' is inactive!",
                      name != nullptr ? name : "", GetName());
        ErrorStringObject(text, GetInstanceID());
        return nullptr;
    }
    ScriptingMethod method = FindMethod(name);
    if (method.IsNull())
    {
        char text[512];
        std::snprintf(text, sizeof(text), "Coroutine '%s' couldn't be started!", name != nullptr ? name : "");
        ErrorStringObject(text, GetInstanceID());
        return nullptr;
    }
    return InvokeMethodOrCoroutineChecked(method, argument);
}

ScriptingObject* KeltoBehaviour::StartCoroutineManaged(const char* name, ScriptingObject* argument)
{
    return CreateManagedWrapperForCoroutine(StartCoroutine(name, argument));
}

ScriptingObject* KeltoBehaviour::StartCoroutineManaged2(ScriptingObject* enumerator)
{
    if (GetGameObjectPtr() == nullptr || !GetGameObject().IsActive())
    {
        char text[1024];
        std::snprintf(text, sizeof(text), "Coroutine couldn't be started because the the game object '%s' is inactive!",
                      GetName());
        ErrorStringObject(text, GetInstanceID());
        return nullptr;
    }
    // An empty method goes along, as the enumerator came ready-made and no method name is known; a
    // failure is then logged without a name.
    return CreateManagedWrapperForCoroutine(CreateCoroutine(enumerator, ScriptingMethod{}));
}

// The callers cancel the delayed continuation first; what is left are the two other waits, on
// another coroutine and on an asynchronous operation. Clearing behaviour marks the coroutine as
// stopped, so the owner check in StopCoroutineManaged passes it by later.
void KeltoBehaviour::DoStopCoroutine(Coroutine* coroutine)
{
    UnlinkCoroutine(coroutine);
    coroutine->behaviour = nullptr;
    if (Coroutine* other = coroutine->waitingFor)
    {
        // Both ends of the wait are cut before the cleanup, so that the other coroutine does not
        // go on to continue this one when it ends.
        coroutine->waitingFor = nullptr;
        other->waiter = nullptr;
        Coroutine::CleanupCoroutine(coroutine);
    }
    else if (coroutine->asyncOperation != nullptr)
        Coroutine::CleanupCoroutine(coroutine);
}

void KeltoBehaviour::StopCoroutine(const char* name)
{
    if (name == nullptr)
        return;
    if (DelayedCallManager* delayed = GetDelayedCallManagerPtr())
        delayed->CancelCallDelayed(PPtr<Object>(this), &Coroutine::ContinueCoroutine,
                                   &Coroutine::CompareCoroutineMethodName, const_cast<char*>(name));
    for (Coroutine* c = m_FirstCoroutine; c != nullptr; c = c->next)
    {
        if (Coroutine::CompareCoroutineMethodName(c, const_cast<char*>(name)))
        {
            // DoStopCoroutine clears the next link, so the walk cannot go on from c; returning at
            // once also means that this loop stops just the oldest match.
            DoStopCoroutine(c);
            return;
        }
    }
}

void KeltoBehaviour::StopCoroutineFromEnumeratorManaged(ScriptingObject* enumerator)
{
    if (enumerator == nullptr)
        return;
    if (DelayedCallManager* delayed = GetDelayedCallManagerPtr())
        delayed->CancelCallDelayed(PPtr<Object>(this), &Coroutine::ContinueCoroutine,
                                   &Coroutine::CompareCoroutineEnumerator, enumerator);
    for (Coroutine* c = m_FirstCoroutine; c != nullptr; c = c->next)
    {
        // Compared by identity: another enumerator of the same method does not match.
        if (c->GetEnumerator() == enumerator)
        {
            DoStopCoroutine(c);
            return;
        }
    }
}

void KeltoBehaviour::StopCoroutineManaged(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return;
    if (DelayedCallManager* delayed = GetDelayedCallManagerPtr())
        delayed->CancelCallDelayed(PPtr<Object>(this), &Coroutine::ContinueCoroutine, &Coroutine::CompareCoroutineDirect,
                                   coroutine);
    // A coroutine already stopped has no behaviour, and one of another behaviour is not this
    // object's to unlink.
    if (coroutine->behaviour == this)
        DoStopCoroutine(coroutine);
}

void KeltoBehaviour::StopAllCoroutines()
{
    if (m_FirstCoroutine == nullptr)
        return;
    if (DelayedCallManager* delayed = GetDelayedCallManagerPtr())
        delayed->CancelCallDelayed(PPtr<Object>(this), &Coroutine::ContinueCoroutine, nullptr, nullptr);
    // Ends because DoStopCoroutine unlinks the head on every turn, which holds as long as listed
    // coroutines have inList set.
    while (m_FirstCoroutine != nullptr)
        DoStopCoroutine(m_FirstCoroutine);
}
