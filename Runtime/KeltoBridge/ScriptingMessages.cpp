/*
 * Sends a named message to the script behaviours of one game object, up through its ancestors or
 * down through its descendants. The wider forms call the single-object send for each object they
 * reach. A receiver may destroy objects, so these are kept by identifier across calls and looked
 * up again before use. The result tells whether a behaviour had the method, not what it returned.
 */
#include "Runtime/KeltoBridge/ScriptingMessages.h"

#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"

namespace Scripting
{
bool SendScriptingMessage(Ludra::GameObject& gameObject, const char* methodName, ScriptingObject* argument)
{
    // Stops the message for this object alone: the upward and downward walks still go on past an
    // inactive one.
    if (!gameObject.IsActive())
        return false;
    const int32_t id = gameObject.GetInstanceID();
    bool sent = false;
    // By index, re-checked each round: a receiver may add or remove components.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Ludra::Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component == nullptr || component->GetClassID() != ClassID_KeltoBehaviour)
            continue;
        auto& behaviour = static_cast<KeltoBehaviour&>(*component);
        if (behaviour.GetInstance() == nullptr)
            continue;
        ScriptingMethod method = behaviour.FindMethod(methodName);
        if (method.IsNull())
            continue;
        // Set before the call, so a receiver counts whatever comes of the invocation.
        sent = true;
        behaviour.InvokeMethodOrCoroutineChecked(method, argument);
        // With the game object gone, neither its reference nor the loop's index may be used again.
        if (Object::IDToPointer(id) == nullptr)
            return true;
    }
    return sent;
}

bool SendScriptingMessageUpwards(Ludra::GameObject& gameObject, const char* methodName, ScriptingObject* argument)
{
    // Each step starts from the identifier: a receiver may destroy an ancestor.
    bool sent = false;
    for (int32_t id = gameObject.GetInstanceID(); id != 0;)
    {
        auto* at = dynamic_pptr_cast<Ludra::GameObject*>(Object::IDToPointer(id));
        if (at == nullptr)
            break;
        sent |= SendScriptingMessage(*at, methodName, argument);
        // Looked up again because a receiver may have destroyed it, which ends the climb. The
        // parent is read after the send, so a receiver that moves the object changes where the
        // message goes next.
        at = dynamic_pptr_cast<Ludra::GameObject*>(Object::IDToPointer(id));
        Transform* transform = at != nullptr ? at->QueryComponentTransform() : nullptr;
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        // 0 at the root, which ends the loop.
        id = parent != nullptr && parent->GetGameObjectPtr() != nullptr ? parent->GetGameObjectPtr()->GetInstanceID() : 0;
    }
    return sent;
}

bool BroadcastScriptingMessage(Ludra::GameObject& gameObject, const char* methodName, ScriptingObject* argument)
{
    const int32_t id = gameObject.GetInstanceID();
    // The object itself comes before its children, and a child added by its receivers is still
    // included below.
    bool sent = SendScriptingMessage(gameObject, methodName, argument);
    auto* self = dynamic_pptr_cast<Ludra::GameObject*>(Object::IDToPointer(id));
    Transform* transform = self != nullptr ? self->QueryComponentTransform() : nullptr;
    if (transform == nullptr)
        return sent;
    // The children as they were before any of them ran: a receiver that
    // destroys a sibling's subtree stops the message reaching it.
    std::vector<PPtr<Ludra::GameObject>> children;
    children.reserve(size_t(transform->GetChildrenCount()));
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
        children.emplace_back(transform->GetChild(i).GetGameObjectPtr());
    for (const PPtr<Ludra::GameObject>& child : children)
    {
        auto* live = dynamic_pptr_cast<Ludra::GameObject*>(Object::IDToPointer(child.GetInstanceID()));
        if (live != nullptr)
            sent |= BroadcastScriptingMessage(*live, methodName, argument);
    }
    return sent;
}
}  // namespace Scripting
