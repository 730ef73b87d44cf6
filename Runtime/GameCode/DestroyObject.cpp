/*
 * Destroys objects immediately, refusing requests that arrive at a moment or in a form the object
 * model cannot take. DestroyObjectHighLevel picks the route by class: components are detached from
 * their game object and deleted singly, game objects go as a whole hierarchy, asset bundles are
 * refused, and other objects are deleted directly. A hierarchy is deactivated, walked once to
 * notify and count, cut from its parent, then walked again to fill a DestroyBatch. Full batches
 * are committed during that second walk and the remainder after it.
 */
#include "Runtime/GameCode/DestroyObject.h"

#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/BaseClasses/ScriptingObjectBridge.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Utilities/BatchDeleteObjects.h"
#include "Runtime/BaseClasses/ComponentRequirement.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char kDestroyMultipleTimes[] =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char kDestroyWhileActivating[] = "Cannot destroy GameObject while it is being activated or deactivated.";

// The leading :: in the forwarding calls is required: inside a member, the bare name would find
// the member itself and recurse without end.
class RegistryDeletionSteps final : public ObjectDeletionSteps
{
public:
    Object* FindObject(int32_t instanceID) override { return Object::IDToPointer(instanceID); }
    void LockObjectCreation() override { ::LockObjectCreation(); }
    void UnlockObjectCreation() override { ::UnlockObjectCreation(); }
    void delete_object_internal_step1(Object* object) override { ::delete_object_internal_step1(object); }
    void delete_object_internal_step2(Object* object) override { ::delete_object_internal_step2(object); }
};

// Static storage, because InstallObjectDeletionSteps hands out its address.
RegistryDeletionSteps gRegistryDeletionSteps;

// Looks one level up only. A missing transform, parent or parent game object counts as not
// activating.
bool IsParentActivating(GameObject& gameObject)
{
    Transform* transform = gameObject.QueryComponentTransform();
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    GameObject* parentObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    return parentObject != nullptr && parentObject->IsActivating();
}

// Without the batch thread (tools, early start-up) the objects go at once.
struct DestroyBatch
{
    // Set up only when batched is true; on the direct route nothing may read it.
    BatchDelete batch;
    bool batched = false;
};

void CreateDestroyBatch(DestroyBatch& batch, int count)
{
    // Read once per hierarchy, so that its objects all take one route and the final commit matches
    // the creation.
    batch.batched = IsBatchDeleteRunning();
    if (batch.batched)
        CreateBatchDelete(batch.batch, count);
}

// Treat the object as gone after this call: it may already be freed on the direct route, and on
// the batched route a later commit can come while the hierarchy is still being walked.
void AddToBatchDeleteAndMakeUnpersistent(Object& object, DestroyBatch& batch)
{
    // Has to come before the object is released, since the instance ID is read from it.
    if (object.IsPersistent())
    {
        if (PersistentManagerInterface* manager = GetPersistentManagerInterface())
            manager->MakeObjectUnpersistent(object.GetInstanceID(), 1);
    }
    if (!batch.batched)
    {
        UnloadObject(&object);
        return;
    }
    // Tested before the write, so the index stays below maxCount. With room for n objects, slots 0
    // to n-1 are filled, and the next object first commits those and then enters the new batch.
    if (batch.batch.count == batch.batch.maxCount)
    {
        CommitBatchDelete(batch.batch);
        CreateBatchDelete(batch.batch, kMaxBatchDeleteObjects);
    }
    batch.batch.objects[batch.batch.count++] = &object;
}

// Notifies a parent before its children and adds to the caller's running count. An activating
// object is logged and left out together with its subtree.
void PreDestroyRecursive(GameObject& gameObject, int& count)
{
    if (gameObject.IsActivating())
    {
        ErrorStringObject(kDestroyWhileActivating, gameObject.GetInstanceID());
        return;
    }
    // The game object's being-destroyed event goes out once, when the commit
    // takes it out of the registry (still inside this call); sending it here
    // as well would tell its listeners twice.
    gameObject.WillDestroyGameObject();
    // The extra one is the game object itself: with three components it adds 4. Taken after the
    // notification, so it reflects the component list as that call leaves it.
    count += gameObject.GetComponentCount() + 1;
    if (Transform* transform = gameObject.QueryComponentTransform())
    {
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
        {
            if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                PreDestroyRecursive(*child, count);
        }
    }
}

// Works from the bottom up: descendants first, then the components, then the game object. The
// children are reached through the transform, which is itself one of the components, so they must
// be handled before it is released.
void DestroyGameObjectRecursive(GameObject& gameObject, DestroyBatch& batch)
{
    if (Transform* transform = gameObject.QueryComponentTransform())
    {
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
        {
            if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                DestroyGameObjectRecursive(*child, batch);
        }
    }
    if (gameObject.IsActivating())
    {
        if (Transform* transform = gameObject.QueryComponentTransform())
            transform->RemoveFromParent(true);
        ErrorStringObject(kDestroyWhileActivating, gameObject.GetInstanceID());
        return;
    }
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (Component* component = gameObject.GetComponentPtrAtIndex(i))
            AddToBatchDeleteAndMakeUnpersistent(*component, batch);
    }
    // Last, because the loop above reads the component list from the game object, and the direct
    // route frees it here.
    AddToBatchDeleteAndMakeUnpersistent(gameObject, batch);
}

// The refusals all come before the first change, so a refused component stays attached and active.
// After them the order is deactivate, notify, detach, delete, with a check after each callback
// that the component still exists.
void DestroyComponent(Component& component, bool forceDestroy)
{
    // Destroyed again from its own destroy callbacks, a script behaviour
    // would be freed under the call that is still running.
    if (component.IsDerivedFrom(ClassID_KeltoBehaviour))
    {
        ScriptingObjectBridge* bridge = GetScriptingObjectBridge();
        if (bridge != nullptr && bridge->IsScriptBehaviourBeingDestroyed(component))
        {
            ErrorString(kDestroyMultipleTimes);
            return;
        }
    }
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr)
    {
        // With no game object there is no activation state, dependency or component list to
        // respect, so the checks below do not apply.
        component.WillDestroyComponent();
        DestroySingleObject(&component);
        return;
    }
    if (GetDisableImmediateDestruction())
    {
        ErrorStringObject("Destroying components immediately is not permitted during physics trigger/contact, "
                          "animation event callbacks or OnValidate. You must use Destroy instead.",
                          component.GetInstanceID());
        return;
    }
    if (gameObject->IsDestroying())
    {
        ErrorString(kDestroyMultipleTimes);
        return;
    }
    if (gameObject->IsActivating())
    {
        ErrorStringObject("Cannot destroy Component while GameObject is being activated or deactivated.",
                          gameObject->GetInstanceID());
        return;
    }
    if (!forceDestroy)
    {
        std::string error;
        if (!CanReplaceComponent(component, &error))
        {
            ErrorStringObject(error, component.GetInstanceID());
            return;
        }
    }
    // Outside the forceDestroy test on purpose of order: a forced call skips the dependency check
    // but is still refused here.
    if (component.GetClassID() == ClassID_RectTransform)
    {
        ErrorStringObject(std::string("Can't destroy RectTransform component of '") + gameObject->GetName() +
                              "'. If you want to destroy the game object, please call 'Destroy' on the game object "
                              "instead. Destroying the RectTransform component is not allowed.",
                          component.GetInstanceID());
        return;
    }
    // Copied now because the callbacks below may destroy the component. Looking up the ID then
    // tells whether it survived without touching freed memory.
    const int32_t instanceID = component.GetInstanceID();
    if (gameObject->IsActive())
    {
        component.Deactivate(kWillDestroySingleComponentDeactivate);
        if (Object::IDToPointer(instanceID) == nullptr)
            return;
    }
    component.WillDestroyComponent();
    if (Object::IDToPointer(instanceID) == nullptr)
        return;
    // The game object may have changed meanwhile; look it up again.
    gameObject = component.GetGameObjectPtr();
    // -1 covers both a lost game object and a component no longer in its list. Either is logged,
    // and the component is deleted all the same.
    const int index = gameObject != nullptr ? gameObject->GetComponentIndex(&component) : -1;
    if (index < 0)
        ErrorString("Component Removing internal failure");
    else
        gameObject->RemoveComponentAtIndex(index);
    DestroySingleObject(&component);
}
}  // namespace

void InstallObjectDeletionSteps()
{
    SetObjectDeletionSteps(&gRegistryDeletionSteps);
}

// Makes none of the refusal checks of DestroyObjectHighLevel, so a caller coming here directly
// must have ruled those cases out.
void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    gameObject.Deactivate(kWillDestroyGameObjectDeactivate);
    int count = 0;
    PreDestroyRecursive(gameObject, count);
    // Detached before anything is freed, so the parent's child list keeps no pointer to a dead
    // transform.
    if (Transform* transform = gameObject.QueryComponentTransform())
        transform->RemoveFromParent(true);
    // Zero means the root itself was activating, since otherwise it adds at least 1 for itself.
    if (count == 0)
        return;
    DestroyBatch batch;
    CreateDestroyBatch(batch, count);
    DestroyGameObjectRecursive(gameObject, batch);
    // Sends off the last, usually partly filled batch; without this its objects would stay queued
    // and alive.
    if (batch.batched)
        CommitBatchDelete(batch.batch);
}

void DestroyObjectHighLevel(Object* object, bool forceDestroy)
{
    if (object == nullptr)
        return;
    if (object->IsDerivedFrom(ClassID_Component))
    {
        DestroyComponent(*static_cast<Component*>(object), forceDestroy);
        return;
    }
    if (object->GetClassID() == ClassID_GameObject)
    {
        GameObject& gameObject = *static_cast<GameObject*>(object);
        if (GetDisableImmediateDestruction())
        {
            ErrorStringObject("Destroying GameObjects immediately is not permitted during physics trigger/contact, "
                              "animation event callbacks or OnValidate. You must use Destroy instead.",
                              gameObject.GetInstanceID());
            return;
        }
        if (gameObject.IsDestroying())
        {
            ErrorString(kDestroyMultipleTimes);
            return;
        }
        // The parent counts too, because destroying this object removes it from the parent's child
        // list in the middle of the parent's own state change.
        if (gameObject.IsActivating() || IsParentActivating(gameObject))
        {
            ErrorStringObject(kDestroyWhileActivating, gameObject.GetInstanceID());
            return;
        }
        DestroyGameObjectHierarchy(gameObject);
        return;
    }
    if (object->IsDerivedFrom(ClassID_AssetBundle))
    {
        ErrorStringObject("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to "
                          "destroy an AssetBundle.",
                          object->GetInstanceID());
        return;
    }
    DestroySingleObject(object);
}
