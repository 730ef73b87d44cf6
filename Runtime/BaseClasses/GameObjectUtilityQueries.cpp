/*
 * Answers questions about live game objects: which ones get a broadcast, which components lie
 * below or above one, how a transform is written as a path and found again, and what box its
 * renderer fills. Tag and active-path lookups start from the game object manager's lists, while
 * the other hierarchy queries walk transforms from a given object. Relative and active path
 * searches call each other, so they share one nesting counter that ends runaway recursion. Script
 * class names and renderer boxes come from functions installed at run time.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ScriptingObjectBridge.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"

namespace
{
constexpr int kMaxPathNesting = 2000;
constexpr uint32_t kMainCameraTag = 5;

int gPathNesting = 0;
RendererLocalBoundsFunction gRendererLocalBounds = nullptr;

// Counts one level for as long as it lives, so each early return in the path search gives its
// level back. A copy would count down without having counted up, hence the deleted copy
// operations.
struct NestingScope
{
    NestingScope() { ++gPathNesting; }
    ~NestingScope() { --gPathNesting; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
};

GameObject* GameObjectOf(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (object->GetClassID() == ClassID_GameObject)
        return static_cast<GameObject*>(object);
    if (object->IsDerivedFrom(ClassID_Component))
        return static_cast<Ludra::Component*>(object)->GetGameObjectPtr();
    return nullptr;
}

// Appends depth first, an object's own components before those of its children, and does not clear
// out. An inactive object is only left out itself; its children are still visited and tested on
// their own. A child transform without a game object ends that branch.
template <class Match>
void CollectInChildren(GameObject& gameObject, bool includeInactive, Match match,
                       dynamic_array<Ludra::Component*>& out)
{
    if (includeInactive || gameObject.IsActive())
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (match(gameObject.GetComponentClassIDAtIndex(i)))
                out.push_back(gameObject.GetComponentPtrAtIndex(i));
        }
    }
    Transform* transform = gameObject.QueryComponentTransform();
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
    {
        if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
            CollectInChildren(*child, includeInactive, match, out);
    }
}

// Matches the object's whole name, then leaves the rest to the relative search. For "Crate/Lid"
// and an object named "Crate", length is 5 and rest becomes "Lid". An object named "Cr" passes the
// first comparison but then meets "a" and is refused. "Crate/" finds the crate itself. With
// absolute set, only an object without a parent can match.
Transform* FindActiveTransformWithPathImpl(const char* path, GameObject& gameObject, bool absolute)
{
    const char* name = gameObject.GetName();
    const size_t length = std::strlen(name);
    if (std::strncmp(path, name, length) != 0)
        return nullptr;
    Transform* transform = gameObject.QueryComponentTransform();
    if (transform == nullptr || (absolute && transform->GetParent() != nullptr))
        return nullptr;
    const char* rest = path + length;
    if (*rest == '/')
        ++rest;
    else if (*rest != '\0')
        return nullptr;  // the name is only a prefix of the first segment
    if (*rest == '\0')
        return gameObject.IsActive() ? transform : nullptr;
    return FindRelativeTransformWithPath(*transform, rest, true);
}
}  // namespace

void SendMessageToEveryone(const MessageIdentifier& message, MessageData& data)
{
    // Receivers are kept as IDs because a handler may destroy or deactivate others: each ID is
    // looked up and tested again right before sending. Sorting gives a fixed ascending order.
    // Objects created during the broadcast are not in the list and get nothing.
    std::vector<int32_t> ids;
    std::vector<Object*> objects;
    Object::FindObjectsOfType(ClassID_GameObject, &objects);
    for (Object* object : objects)
    {
        if (static_cast<GameObject*>(object)->IsActive())
            ids.push_back(object->GetInstanceID());
    }
    std::sort(ids.begin(), ids.end());
    for (int32_t id : ids)
    {
        Object* object = Object::IDToPointer(id);
        if (object == nullptr || object->GetClassID() != ClassID_GameObject)
            continue;
        GameObject& gameObject = *static_cast<GameObject*>(object);
        if (gameObject.IsActive())
            gameObject.SendMessageAny(message, data);
    }
}

void FindGameObjectsWithTag(uint32_t tag, dynamic_array<GameObject*>& out)
{
    // Objects without a tag sit in the manager's other list, so they are not found here even when
    // asked for by their own tag value.
    List<ListNode<GameObject>>& tagged = Ludra::GetGameObjectManager().taggedNodes;
    for (auto it = tagged.begin(); it != tagged.end(); ++it)
    {
        GameObject* gameObject = it->GetData();
        if (gameObject->GetTag() == tag)
            out.push_back(gameObject);
    }
}

Ludra::Component* FindMainCamera()
{
    dynamic_array<GameObject*> found(kMemTempAlloc);
    FindGameObjectsWithTag(kMainCameraTag, found);
    for (GameObject* gameObject : found)
    {
        Ludra::Component* camera = gameObject->QueryComponentExactTypeImplementation(ClassID_Camera);
        // A disabled camera does not end the search; the next tagged object is tried. The
        // Behaviour test has to come before the cast that reads the enabled flag.
        if (camera != nullptr && camera->IsDerivedFrom(ClassID_Behaviour) &&
            static_cast<Behaviour*>(camera)->GetEnabled())
            return camera;
    }
    return nullptr;
}

Ludra::Component* GetComponentWithScript(GameObject& gameObject, int32_t classID, Object* script)
{
    if (classID != ClassID_KeltoBehaviour)
        return gameObject.QueryComponentImplementation(classID);
    // Script behaviours are told apart by their script's class, which only
    // the script runtime knows.
    ScriptingObjectBridge* bridge = GetScriptingObjectBridge();
    if (script == nullptr || bridge == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!Object::IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), ClassID_KeltoBehaviour))
            continue;
        Ludra::Component* behaviour = gameObject.GetComponentPtrAtIndex(i);
        // An entry can carry a class ID with a null pointer when its component could not be
        // loaded, so the pointer is tested first.
        if (behaviour != nullptr && bridge->BehaviourRunsScript(*behaviour, *script))
            return behaviour;
    }
    return nullptr;
}

void GetComponentsInChildren(GameObject& gameObject, bool includeInactive, int32_t classID,
                             dynamic_array<Ludra::Component*>& out)
{
    CollectInChildren(
        gameObject, includeInactive, [&](int32_t c) { return Object::IsDerivedFromClassID(c, classID); }, out);
}

void GetComponentsInChildrenImpl(GameObject& gameObject, int32_t classID, dynamic_array<Ludra::Component*>& out)
{
    CollectInChildren(
        gameObject, true, [&](int32_t c) { return Object::IsDerivedFromClassID(c, classID); }, out);
}

void GetComponentsInChildrenExactTypeImpl(GameObject& gameObject, int32_t classID,
                                          dynamic_array<Ludra::Component*>& out)
{
    CollectInChildren(
        gameObject, true, [&](int32_t c) { return c == classID; }, out);
}

// Starts at the object itself, so its own component wins over an ancestor's. Without a transform
// the result is null, even if the object has such a component.
Ludra::Component* FindAncestorComponentExactTypeImpl(GameObject& gameObject, int32_t classID)
{
    for (Transform* walk = gameObject.QueryComponentTransform(); walk != nullptr; walk = walk->GetParent())
    {
        GameObject* owner = walk->GetGameObjectPtr();
        if (owner == nullptr)
            continue;
        if (Ludra::Component* found = owner->QueryComponentExactTypeImplementation(classID))
            return found;
    }
    return nullptr;
}

// Collects names upwards and joins them in reverse. For Root, Body and Hand with root set to Root
// the result is "Body/Hand"; for the root itself it is empty. If root is null or no ancestor, the
// path starts at the very top.
std::string CalculateTransformPath(const Transform* transform, const Transform* root)
{
    std::vector<const char*> names;
    for (const Transform* walk = transform; walk != nullptr && walk != root; walk = walk->GetParent())
        names.push_back(walk->GetName());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it)
    {
        if (!path.empty())
            path += '/';
        path += *it;
    }
    return path;
}

std::string GetSceneHierarchyPath(Object* object)
{
    GameObject* gameObject = GameObjectOf(object);
    if (gameObject == nullptr)
        return std::string();
    Transform* transform = gameObject->QueryComponentTransform();
    if (transform == nullptr)
        return std::string();
    return CalculateTransformPath(transform, nullptr);
}

std::string GetSceneHierarchyPathDescriptive(Object* object)
{
    const std::string path = GetSceneHierarchyPath(object);
    if (path.empty())
        return path;
    return "Scene hierarchy path \"" + path + "\"";
}

namespace
{
ScriptFullClassNameFunction gScriptFullClassName = nullptr;
}

void SetScriptFullClassNameFunction(ScriptFullClassNameFunction function)
{
    gScriptFullClassName = function;
}

std::string LudraObjectToString(Object* object)
{
    if (object == nullptr)
        return "null";
    // A script behaviour is named by its script class (the bridge supplies it).
    if (object->GetClassID() == ClassID_KeltoBehaviour && gScriptFullClassName != nullptr)
        return std::string(object->GetName()) + " (" + gScriptFullClassName(*object) + ")";
    // Script behaviours also end up here while no naming function is installed.
    return std::string(object->GetName()) + " (LudraEngine." + object->GetClassName() + ")";
}

// Resolves one segment per call: an empty path is the transform itself, ".." its parent, a leading
// slash restarts from the manager's lists, and anything else names a direct child. "../Lid" moves
// to the parent and then looks for "Lid" among its children. ".." on a transform without a parent
// gives null.
Transform* FindRelativeTransformWithPath(Transform& transform, const char* path, bool activeOnly)
{
    NestingScope scope;
    if (gPathNesting > kMaxPathNesting)
        return nullptr;
    if (*path == '\0')
        return &transform;
    if (path[0] == '.' && path[1] == '.' && (path[2] == '\0' || path[2] == '/'))
    {
        Transform* parent = transform.GetParent();
        if (parent == nullptr)
            return nullptr;
        if (path[2] == '\0')
            return parent;
        return FindRelativeTransformWithPath(*parent, path + 3, activeOnly);
    }
    if (path[0] == '/')
        return FindActiveTransformWithPath(path);

    const char* slash = std::strchr(path, '/');
    const size_t segment = slash != nullptr ? static_cast<size_t>(slash - path) : std::strlen(path);
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform& child = transform.GetChild(i);
        GameObject* owner = child.GetGameObjectPtr();
        if (activeOnly && (owner == nullptr || !owner->IsActive()))
            continue;
        const char* name = child.GetName();
        // path does not end after the segment, so the lengths must agree as well; comparing three
        // characters alone would let "Arm" match a child named "Armor".
        if (std::strlen(name) != segment || std::strncmp(name, path, segment) != 0)
            continue;
        if (slash == nullptr)
            return &child;
        // Siblings may share a name: when this child has no match for the rest, the loop goes on
        // to the next one.
        if (Transform* found = FindRelativeTransformWithPath(child, slash + 1, false))
            return found;
    }
    return nullptr;
}

Transform* FindActiveTransformWithPath(const char* path)
{
    bool absolute = false;
    if (*path == '/')
    {
        ++path;
        absolute = true;
    }
    // Without this check an empty path would match an active object whose name is empty.
    if (*path == '\0')
        return nullptr;
    Ludra::GameObjectManager& manager = Ludra::GetGameObjectManager();
    // Tagged objects are searched first, so of two objects that match equally the tagged one wins.
    for (List<ListNode<GameObject>>* list : {&manager.taggedNodes, &manager.activeNodes})
    {
        for (auto it = list->begin(); it != list->end(); ++it)
        {
            if (Transform* found = FindActiveTransformWithPathImpl(path, *it->GetData(), absolute))
                return found;
        }
    }
    return nullptr;
}

void SetRendererLocalBoundsFunction(RendererLocalBoundsFunction function)
{
    gRendererLocalBounds = function;
}

bool CalculateLocalAABB(GameObject& gameObject, AABB& out)
{
    const AABB zero(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    Ludra::Component* renderer = gameObject.QueryComponentImplementation(ClassID_Renderer);
    AABB localBox;
    Matrix4x4f worldMatrix;
    // The order matters: the function is called only with a renderer at hand, and the box and
    // matrix are used only after it succeeded.
    if (renderer == nullptr || gRendererLocalBounds == nullptr || !gRendererLocalBounds(*renderer, localBox, worldMatrix))
    {
        out = zero;
        return false;
    }
    // Only a box without size in all three directions is refused; a flat one with extent (1, 0, 1)
    // is kept.
    if (localBox.GetExtent() == Vector3f(0.0f, 0.0f, 0.0f))
    {
        out = zero;
        return false;
    }
    Transform* transform = gameObject.QueryComponentTransform();
    Matrix4x4f toLocal;
    if (transform != nullptr)
    {
        const Matrix4x4f worldToLocal = transform->GetWorldToLocalMatrix();
        // Takes the box from the renderer's space to world space and then into the object's. If
        // the renderer's matrix equals the object's own local-to-world matrix, the two cancel out
        // and the box stays as it was.
        MultiplyMatrices3x4(worldToLocal, worldMatrix, toLocal);
    }
    else
    {
        toLocal = worldMatrix;
    }
    TransformAABB(localBox, toLocal, out);
    return true;
}
