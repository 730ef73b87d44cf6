/*
 * Implements the script side of components, behaviours, game objects and transforms, mostly as
 * thin calls into the engine. A component passes searches and its tag to its game object, which
 * does the searching by walking transforms up or down. Transform values cross the boundary by
 * reference through the INTERNAL_ methods, with by-value wrappers on top. Some logic does live
 * here: the child and parent searches, Translate, Rotate, LookAt to a target and the warning in
 * set_parent.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Component.h"

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/InternalCall.h"
#include "LudraEngine/RectTransform.h"
#include "LudraEngine/Transform.h"

namespace LudraEngine
{
Transform* Component::get_transform()
{
    // The text is the full script signature: class, method, then the parameter types in brackets.
    // For an instance method the object itself is not listed there, though the function pointer
    // type has it first. The two are written separately, so a changed parameter must be changed in
    // both.
    LUDRA_ICALL(fn, Transform* (*)(Component*), "LudraEngine.Component::get_transform()");
    return fn(this);
}
GameObject* Component::get_gameObject()
{
    LUDRA_ICALL(fn, GameObject* (*)(Component*), "LudraEngine.Component::get_gameObject()");
    return fn(this);
}
// Returns nothing itself; the pointer is handed to the engine unchanged, so its meaning is a
// matter between the caller and the engine.
void Component::GetComponentFastPath(System::Type* type, void* oneFurtherThanResultValue)
{
    LUDRA_ICALL(fn, void (*)(Component*, System::Type*, void*),
                "LudraEngine.Component::GetComponentFastPath(System.Type,System.IntPtr)");
    fn(this, type, oneFurtherThanResultValue);
}
// The caller supplies the list, typed only as System::Object, so the compiler does not check that
// its element type suits searchType.
void Component::GetComponentsForListInternal(System::Type* searchType, System::Object* resultList)
{
    LUDRA_ICALL(fn, void (*)(Component*, System::Type*, System::Object*),
                "LudraEngine.Component::GetComponentsForListInternal(System.Type,System.Object)");
    fn(this, searchType, resultList);
}
// Goes to the component's own engine function and not through get_gameObject, so the null check
// used by the forwards below does not apply.
void Component::SendMessage(System::String* methodName, System::Object* value, SendMessageOptions options)
{
    LUDRA_ICALL(fn, void (*)(Component*, System::String*, System::Object*, SendMessageOptions),
                "LudraEngine.Component::SendMessage(System.String,System.Object,LudraEngine.SendMessageOptions)");
    fn(this, methodName, value, options);
}
void Component::BroadcastMessage(System::String* methodName, System::Object* parameter, SendMessageOptions options)
{
    LUDRA_ICALL(fn, void (*)(Component*, System::String*, System::Object*, SendMessageOptions),
                "LudraEngine.Component::BroadcastMessage(System.String,System.Object,LudraEngine.SendMessageOptions)");
    fn(this, methodName, parameter, options);
}
// Turns a missing game object into a raised NullReferenceException, so callers can use the result
// without testing it. The forwards below make the same check inline.
GameObject* Component::GameObjectOrRaise()
{
    return Kelto::NotNull(get_gameObject());
}
// A component on no game object raises NullReferenceException here.
Component* Component::GetComponent(System::Type* type)
{
    return Kelto::NotNull(get_gameObject())->GetComponent(type);
}
// The search begins at this component's own game object, so it can return a component beside this
// one, or this one itself, before any child is looked at.
Component* Component::GetComponentInChildren(System::Type* t)
{
    return Kelto::NotNull(get_gameObject())->GetComponentInChildren(t);
}
// Also starts at the component's own game object and only then climbs.
Component* Component::GetComponentInParent(System::Type* t)
{
    return Kelto::NotNull(get_gameObject())->GetComponentInParent(t);
}
System::String* Component::get_tag()
{
    return Kelto::NotNull(get_gameObject())->get_tag();
}
// The tag belongs to the game object, so setting it through one component changes what get_tag
// gives for its sibling components too.
void Component::set_tag(System::String* value)
{
    Kelto::NotNull(get_gameObject())->set_tag(value);
}

// ---- Behaviour and KeltoBehaviour ---------------------------------------------------------
bool Behaviour::get_enabled()
{
    LUDRA_ICALL(fn, bool (*)(Behaviour*), "LudraEngine.Behaviour::get_enabled()");
    return fn(this);
}
void Behaviour::set_enabled(bool value)
{
    LUDRA_ICALL(fn, void (*)(Behaviour*, bool), "LudraEngine.Behaviour::set_enabled(System.Boolean)");
    fn(this, value);
}
// Asked of the engine as a single question, not put together here from get_enabled and the game
// object's state.
bool Behaviour::get_isActiveAndEnabled()
{
    LUDRA_ICALL(fn, bool (*)(Behaviour*), "LudraEngine.Behaviour::get_isActiveAndEnabled()");
    return fn(this);
}

// The method is named by text, so the compiler will not notice when a method is renamed and the
// string is not.
void KeltoBehaviour::Invoke(System::String* methodName, float time)
{
    LUDRA_ICALL(fn, void (*)(KeltoBehaviour*, System::String*, float),
                "LudraEngine.KeltoBehaviour::Invoke(System.String,System.Single)");
    fn(this, methodName, time);
}
// The engine takes enumerators as the script objects they are.
Coroutine* KeltoBehaviour::StartCoroutine_Auto(System::Collections::IEnumerator* routine)
{
    LUDRA_ICALL(fn, Coroutine* (*)(KeltoBehaviour*, System::Object*),
                "LudraEngine.KeltoBehaviour::StartCoroutine_Auto(System.Collections.IEnumerator)");
    // The interface pointer is converted to its object, because the engine function is typed to
    // take a System::Object*. Null skips the conversion and is passed on as null.
    return fn(this, routine != nullptr ? Kelto::ToObject(routine) : nullptr);
}
// Starts a routine by method name with one argument; the Coroutine returned is the kind of handle
// that StopCoroutine_Auto takes.
Coroutine* KeltoBehaviour::StartCoroutine(System::String* methodName, System::Object* value)
{
    LUDRA_ICALL(fn, Coroutine* (*)(KeltoBehaviour*, System::String*, System::Object*),
                "LudraEngine.KeltoBehaviour::StartCoroutine(System.String,System.Object)");
    return fn(this, methodName, value);
}
void KeltoBehaviour::StopCoroutine(System::String* methodName)
{
    LUDRA_ICALL(fn, void (*)(KeltoBehaviour*, System::String*), "LudraEngine.KeltoBehaviour::StopCoroutine(System.String)");
    fn(this, methodName);
}
void KeltoBehaviour::StopCoroutineViaEnumerator_Auto(System::Collections::IEnumerator* routine)
{
    LUDRA_ICALL(fn, void (*)(KeltoBehaviour*, System::Object*),
                "LudraEngine.KeltoBehaviour::StopCoroutineViaEnumerator_Auto(System.Collections.IEnumerator)");
    // The same conversion as in StartCoroutine_Auto, so that starting and stopping with one
    // enumerator give the engine the same kind of pointer.
    fn(this, routine != nullptr ? Kelto::ToObject(routine) : nullptr);
}
// Stops by the handle a start method returned, where the two methods above go by name and by
// enumerator.
void KeltoBehaviour::StopCoroutine_Auto(Coroutine* routine)
{
    LUDRA_ICALL(fn, void (*)(KeltoBehaviour*, Coroutine*),
                "LudraEngine.KeltoBehaviour::StopCoroutine_Auto(LudraEngine.Coroutine)");
    fn(this, routine);
}
void KeltoBehaviour::StopAllCoroutines()
{
    LUDRA_ICALL(fn, void (*)(KeltoBehaviour*), "LudraEngine.KeltoBehaviour::StopAllCoroutines()");
    fn(this);
}

// ---- GameObject ----------------------------------------------------------------------------
void GameObject::Ctor(System::String* name)
{
    // The base constructor runs before the engine is given this object in the next call.
    Object::Ctor();
    Internal_CreateGameObject(this, name);
}
void GameObject::Ctor(System::String* name, Kelto::Array<System::Type*>* components)
{
    // The game object must exist in the engine before components can be added, so the name
    // constructor comes first.
    Ctor(name);
    // A null array means no extra components, the same result as the constructor that takes only a
    // name.
    if (components == nullptr)
        return;
    // Components are added in array order, with one engine call per entry: a type listed twice is
    // asked for twice. The returned components are not kept.
    for (System::Type* type : *components)
        Internal_AddComponentWithType(type);
}
// Static, with the script object passed as mono, so the engine receives the object under
// construction as an ordinary argument.
void GameObject::Internal_CreateGameObject(GameObject* mono, System::String* name)
{
    LUDRA_ICALL(fn, void (*)(GameObject*, System::String*),
                "LudraEngine.GameObject::Internal_CreateGameObject(LudraEngine.GameObject,System.String)");
    fn(mono, name);
}
Component* GameObject::Internal_AddComponentWithType(System::Type* componentType)
{
    LUDRA_ICALL(fn, Component* (*)(GameObject*, System::Type*),
                "LudraEngine.GameObject::Internal_AddComponentWithType(System.Type)");
    return fn(this, componentType);
}
Component* GameObject::GetComponent(System::Type* type)
{
    LUDRA_ICALL(fn, Component* (*)(GameObject*, System::Type*), "LudraEngine.GameObject::GetComponent(System.Type)");
    return fn(this, type);
}
void GameObject::GetComponentFastPath(System::Type* type, void* oneFurtherThanResultValue)
{
    LUDRA_ICALL(fn, void (*)(GameObject*, System::Type*, void*),
                "LudraEngine.GameObject::GetComponentFastPath(System.Type,System.IntPtr)");
    fn(this, type, oneFurtherThanResultValue);
}

// Searches depth first, each object before its children. With children B and C under A, and D
// under B, the order is A, B, D, C, so a match on D wins over one on C. Returns null when nothing
// matches.
Component* GameObject::GetComponentInChildren(System::Type* type)
{
    // An inactive object is not tested itself, but the search still goes on to its children.
    if (get_activeInHierarchy())
    {
        Component* c = GetComponent(type);
        // op_Implicit is the engine object's own truth test, used in these searches in place of a
        // plain null comparison.
        if (op_Implicit(c))
            return c;
    }
    Transform* t = get_transform();
    // Without a transform there are no children to visit, so the search ends here.
    if (!op_Implicit(t))
        return nullptr;
    // By index, read afresh each round: children added on the way are seen.
    for (int32_t i = 0; i < t->get_childCount(); ++i)
    {
        // The recursion repeats the active test for each child, so depth is bounded only by the
        // hierarchy.
        Component* r = t->GetChild(i)->get_gameObject()->GetComponentInChildren(type);
        if (op_Implicit(r))
            return r;
    }
    return nullptr;
}

// Tests this object and then each ancestor in turn, so the nearest match wins: with a match on
// both the parent and the grandparent, the parent's is returned.
Component* GameObject::GetComponentInParent(System::Type* type)
{
    if (get_activeInHierarchy())
    {
        Component* c = GetComponent(type);
        if (op_Implicit(c))
            return c;
    }
    Transform* p = get_transform()->get_parent();
    // Ends above the root, where the parent no longer passes the truth test.
    while (op_Implicit(p))
    {
        GameObject* go = p->get_gameObject();
        // An inactive ancestor is passed over, but the climb continues beyond it.
        if (go->get_activeInHierarchy())
        {
            Component* c = go->GetComponent(type);
            if (op_Implicit(c))
                return c;
        }
        p = p->get_parent();
    }
    return nullptr;
}

Transform* GameObject::get_transform()
{
    LUDRA_ICALL(fn, Transform* (*)(GameObject*), "LudraEngine.GameObject::get_transform()");
    return fn(this);
}
int32_t GameObject::get_layer()
{
    LUDRA_ICALL(fn, int32_t (*)(GameObject*), "LudraEngine.GameObject::get_layer()");
    return fn(this);
}
void GameObject::set_layer(int32_t value)
{
    LUDRA_ICALL(fn, void (*)(GameObject*, int32_t), "LudraEngine.GameObject::set_layer(System.Int32)");
    fn(this, value);
}
bool GameObject::get_active()
{
    LUDRA_ICALL(fn, bool (*)(GameObject*), "LudraEngine.GameObject::get_active()");
    return fn(this);
}
void GameObject::set_active(bool value)
{
    LUDRA_ICALL(fn, void (*)(GameObject*, bool), "LudraEngine.GameObject::set_active(System.Boolean)");
    fn(this, value);
}
// Uses an engine function of its own, separate from the one behind set_active.
void GameObject::SetActive(bool value)
{
    LUDRA_ICALL(fn, void (*)(GameObject*, bool), "LudraEngine.GameObject::SetActive(System.Boolean)");
    fn(this, value);
}
bool GameObject::get_activeSelf()
{
    LUDRA_ICALL(fn, bool (*)(GameObject*), "LudraEngine.GameObject::get_activeSelf()");
    return fn(this);
}
// This is the test the two component searches use, not get_activeSelf.
bool GameObject::get_activeInHierarchy()
{
    LUDRA_ICALL(fn, bool (*)(GameObject*), "LudraEngine.GameObject::get_activeInHierarchy()");
    return fn(this);
}
System::String* GameObject::get_tag()
{
    LUDRA_ICALL(fn, System::String* (*)(GameObject*), "LudraEngine.GameObject::get_tag()");
    return fn(this);
}
void GameObject::set_tag(System::String* value)
{
    LUDRA_ICALL(fn, void (*)(GameObject*, System::String*), "LudraEngine.GameObject::set_tag(System.String)");
    fn(this, value);
}
// Four bools stand side by side, so swapped arguments still compile; keep their order the same
// here, in the pointer type and at the callers. The result is an untyped object that the caller
// must cast.
System::Object* GameObject::GetComponentsInternal(System::Type* type, bool useSearchTypeAsArrayReturnType,
                                                  bool recursive, bool includeInactive, bool reverse,
                                                  System::Object* resultList)
{
    // The signature is split over adjacent literals that the compiler joins, so no space may slip
    // in at the breaks.
    LUDRA_ICALL(fn, System::Object* (*)(GameObject*, System::Type*, bool, bool, bool, bool, System::Object*),
                "LudraEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,System.Boolean,"
                "System.Boolean,System.Boolean,System.Object)");
    return fn(this, type, useSearchTypeAsArrayReturnType, recursive, includeInactive, reverse, resultList);
}
void GameObject::SendMessageUpwards(System::String* methodName, System::Object* value, SendMessageOptions options)
{
    LUDRA_ICALL(fn, void (*)(GameObject*, System::String*, System::Object*, SendMessageOptions),
                "LudraEngine.GameObject::SendMessageUpwards(System.String,System.Object,LudraEngine.SendMessageOptions)");
    fn(this, methodName, value, options);
}
void GameObject::SendMessage(System::String* methodName, System::Object* value, SendMessageOptions options)
{
    LUDRA_ICALL(fn, void (*)(GameObject*, System::String*, System::Object*, SendMessageOptions),
                "LudraEngine.GameObject::SendMessage(System.String,System.Object,LudraEngine.SendMessageOptions)");
    fn(this, methodName, value, options);
}
void GameObject::BroadcastMessage(System::String* methodName, System::Object* parameter, SendMessageOptions options)
{
    LUDRA_ICALL(fn, void (*)(GameObject*, System::String*, System::Object*, SendMessageOptions),
                "LudraEngine.GameObject::BroadcastMessage(System.String,System.Object,LudraEngine.SendMessageOptions)");
    fn(this, methodName, parameter, options);
}
GameObject* GameObject::Find(System::String* name)
{
    LUDRA_ICALL(fn, GameObject* (*)(System::String*), "LudraEngine.GameObject::Find(System.String)");
    return fn(name);
}

// ---- Transform -----------------------------------------------------------------------------
Vector3 Transform::get_position()
{
    // The pattern of the transform getters: an initialized local is passed by reference, the
    // engine fills it in, and it is returned by value.
    Vector3 value{};
    INTERNAL_get_position(value);
    return value;
}
void Transform::INTERNAL_get_position(Vector3& value)
{
    LUDRA_ICALL(fn, void (*)(Transform*, Vector3&), "LudraEngine.Transform::INTERNAL_get_position(LudraEngine.Vector3&)");
    fn(this, value);
}
void Transform::set_position(Vector3 value)
{
    // value is this method's own copy, so passing it on by reference cannot change the caller's
    // vector.
    INTERNAL_set_position(value);
}
void Transform::INTERNAL_set_position(Vector3& value)
{
    LUDRA_ICALL(fn, void (*)(Transform*, Vector3&), "LudraEngine.Transform::INTERNAL_set_position(LudraEngine.Vector3&)");
    fn(this, value);
}
Vector3 Transform::get_localPosition()
{
    Vector3 value{};
    INTERNAL_get_localPosition(value);
    return value;
}
void Transform::INTERNAL_get_localPosition(Vector3& value)
{
    LUDRA_ICALL(fn, void (*)(Transform*, Vector3&), "LudraEngine.Transform::INTERNAL_get_localPosition(LudraEngine.Vector3&)");
    fn(this, value);
}
void Transform::set_localPosition(Vector3 value)
{
    INTERNAL_set_localPosition(value);
}
void Transform::INTERNAL_set_localPosition(Vector3& value)
{
    LUDRA_ICALL(fn, void (*)(Transform*, Vector3&), "LudraEngine.Transform::INTERNAL_set_localPosition(LudraEngine.Vector3&)");
    fn(this, value);
}
void Transform::set_localEulerAngles(Vector3 value)
{
    INTERNAL_set_localEulerAngles(value);
}
void Transform::INTERNAL_set_localEulerAngles(Vector3& value)
{
    LUDRA_ICALL(fn, void (*)(Transform*, Vector3&), "LudraEngine.Transform::INTERNAL_set_localEulerAngles(LudraEngine.Vector3&)");
    fn(this, value);
}
Quaternion Transform::get_rotation()
{
    Quaternion value{};
    INTERNAL_get_rotation(value);
    return value;
}
void Transform::INTERNAL_get_rotation(Quaternion& value)
{
    LUDRA_ICALL(fn, void (*)(Transform*, Quaternion&), "LudraEngine.Transform::INTERNAL_get_rotation(LudraEngine.Quaternion&)");
    fn(this, value);
}
void Transform::set_rotation(Quaternion value)
{
    INTERNAL_set_rotation(value);
}
void Transform::INTERNAL_set_rotation(Quaternion& value)
{
    LUDRA_ICALL(fn, void (*)(Transform*, Quaternion&), "LudraEngine.Transform::INTERNAL_set_rotation(LudraEngine.Quaternion&)");
    fn(this, value);
}
Quaternion Transform::get_localRotation()
{
    Quaternion value{};
    INTERNAL_get_localRotation(value);
    return value;
}
void Transform::INTERNAL_get_localRotation(Quaternion& value)
{
    LUDRA_ICALL(fn, void (*)(Transform*, Quaternion&), "LudraEngine.Transform::INTERNAL_get_localRotation(LudraEngine.Quaternion&)");
    fn(this, value);
}
void Transform::set_localRotation(Quaternion value)
{
    INTERNAL_set_localRotation(value);
}
void Transform::INTERNAL_set_localRotation(Quaternion& value)
{
    LUDRA_ICALL(fn, void (*)(Transform*, Quaternion&), "LudraEngine.Transform::INTERNAL_set_localRotation(LudraEngine.Quaternion&)");
    fn(this, value);
}
Vector3 Transform::get_localScale()
{
    Vector3 value{};
    INTERNAL_get_localScale(value);
    return value;
}
void Transform::INTERNAL_get_localScale(Vector3& value)
{
    LUDRA_ICALL(fn, void (*)(Transform*, Vector3&), "LudraEngine.Transform::INTERNAL_get_localScale(LudraEngine.Vector3&)");
    fn(this, value);
}
void Transform::set_localScale(Vector3 value)
{
    INTERNAL_set_localScale(value);
}
void Transform::INTERNAL_set_localScale(Vector3& value)
{
    LUDRA_ICALL(fn, void (*)(Transform*, Vector3&), "LudraEngine.Transform::INTERNAL_set_localScale(LudraEngine.Vector3&)");
    fn(this, value);
}
Vector3 Transform::get_lossyScale()
{
    Vector3 value{};
    INTERNAL_get_lossyScale(value);
    return value;
}
void Transform::INTERNAL_get_lossyScale(Vector3& value)
{
    LUDRA_ICALL(fn, void (*)(Transform*, Vector3&), "LudraEngine.Transform::INTERNAL_get_lossyScale(LudraEngine.Vector3&)");
    fn(this, value);
}
Matrix4x4 Transform::get_worldToLocalMatrix()
{
    Matrix4x4 value{};
    INTERNAL_get_worldToLocalMatrix(value);
    return value;
}
void Transform::INTERNAL_get_worldToLocalMatrix(Matrix4x4& value)
{
    LUDRA_ICALL(fn, void (*)(Transform*, Matrix4x4&), "LudraEngine.Transform::INTERNAL_get_worldToLocalMatrix(LudraEngine.Matrix4x4&)");
    fn(this, value);
}
Matrix4x4 Transform::get_localToWorldMatrix()
{
    Matrix4x4 value{};
    INTERNAL_get_localToWorldMatrix(value);
    return value;
}
void Transform::INTERNAL_get_localToWorldMatrix(Matrix4x4& value)
{
    LUDRA_ICALL(fn, void (*)(Transform*, Matrix4x4&), "LudraEngine.Transform::INTERNAL_get_localToWorldMatrix(LudraEngine.Matrix4x4&)");
    fn(this, value);
}
// Static with an explicit self. The input goes by reference, but the result is returned by value,
// unlike the INTERNAL_get_ methods, which write through their reference.
Vector3 Transform::INTERNAL_CALL_TransformDirection(Transform* self, Vector3& value)
{
    LUDRA_ICALL(fn, Vector3 (*)(Transform*, Vector3&),
                "LudraEngine.Transform::INTERNAL_CALL_TransformDirection(LudraEngine.Transform,LudraEngine.Vector3&)");
    return fn(self, value);
}
Vector3 Transform::INTERNAL_CALL_InverseTransformDirection(Transform* self, Vector3& value)
{
    LUDRA_ICALL(fn, Vector3 (*)(Transform*, Vector3&),
                "LudraEngine.Transform::INTERNAL_CALL_InverseTransformDirection(LudraEngine.Transform,LudraEngine.Vector3&)");
    return fn(self, value);
}
Vector3 Transform::INTERNAL_CALL_TransformPoint(Transform* self, Vector3& value)
{
    LUDRA_ICALL(fn, Vector3 (*)(Transform*, Vector3&),
                "LudraEngine.Transform::INTERNAL_CALL_TransformPoint(LudraEngine.Transform,LudraEngine.Vector3&)");
    return fn(self, value);
}
Vector3 Transform::INTERNAL_CALL_InverseTransformPoint(Transform* self, Vector3& value)
{
    LUDRA_ICALL(fn, Vector3 (*)(Transform*, Vector3&),
                "LudraEngine.Transform::INTERNAL_CALL_InverseTransformPoint(LudraEngine.Transform,LudraEngine.Vector3&)");
    return fn(self, value);
}
void Transform::INTERNAL_CALL_LookAt(Transform* self, Vector3& worldPosition, Vector3& worldUp)
{
    LUDRA_ICALL(fn, void (*)(Transform*, Vector3&, Vector3&),
                "LudraEngine.Transform::INTERNAL_CALL_LookAt(LudraEngine.Transform,LudraEngine.Vector3&,"
                "LudraEngine.Vector3&)");
    fn(self, worldPosition, worldUp);
}
// Aims once at where the target is now; it does not follow later movement. A target that fails the
// truth test, null included, leaves the rotation as it was.
void Transform::LookAt(Transform* target, Vector3 worldUp)
{
    if (op_Implicit(target))
        LookAt(target->get_position(), worldUp);
}

void Transform::Translate(Vector3 translation, Space relativeTo)
{
    // For Space::World the offset is added as it stands: from (1, 0, 0), a translation of (0, 0,
    // 2) ends at (1, 0, 2). Any other value first turns the offset by this transform's own
    // directions. Both work on the world position, so the result goes to set_position and not to
    // the local setter.
    const Vector3 moved = relativeTo == Space::World ? get_position() + translation
                                                      : get_position() + TransformDirection(translation);
    set_position(moved);
}

void Transform::Rotate(Vector3 eulerAngles, Space relativeTo)
{
    const Quaternion q = Quaternion::Euler(eulerAngles.x, eulerAngles.y, eulerAngles.z);
    // For Self, q is multiplied on the right of the local rotation, which turns about the object's
    // own axes. For the other case, with R the world rotation, R * (inverse(R) * q * R) reduces to
    // q * R, a turn about the world axes. Quaternion order matters, so the factors must not be
    // swapped.
    if (relativeTo == Space::Self)
        set_localRotation(get_localRotation() * q);
    else
        set_rotation(get_rotation() * (Quaternion::Inverse(get_rotation()) * q * get_rotation()));
}

Transform* Transform::get_parentInternal()
{
    LUDRA_ICALL(fn, Transform* (*)(Transform*), "LudraEngine.Transform::get_parentInternal()");
    return fn(this);
}
// The bare engine setter; set_parent comes through here after its warning.
void Transform::set_parentInternal(Transform* value)
{
    LUDRA_ICALL(fn, void (*)(Transform*, Transform*), "LudraEngine.Transform::set_parentInternal(LudraEngine.Transform)");
    fn(this, value);
}
// The caller decides through worldPositionStays whether the world pose is kept. This path gives no
// warning, even for a RectTransform.
void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    LUDRA_ICALL(fn, void (*)(Transform*, Transform*, bool),
                "LudraEngine.Transform::SetParent(LudraEngine.Transform,System.Boolean)");
    fn(this, parent, worldPositionStays);
}
// Each call makes a new enumerator over this transform, so nested loops over the same children do
// not share a position.
System::Collections::IEnumerator* Transform::GetEnumerator()
{
    return Kelto::New<Enumerator>(this);
}
void Transform::set_parent(Transform* value)
{
    // The cast checks the actual type at run time, so a RectTransform held through a Transform
    // pointer is caught as well. It only warns; the parent is still set below.
    if (dynamic_cast<RectTransform*>(this) != nullptr)
        Debug::LogWarning(Kelto::Str("Setting the parent of a RectTransform through the parent property keeps its "
                                     "world pose; SetParent(parent, false) keeps its local layout instead."),
                          this);
    set_parentInternal(value);
}
int32_t Transform::get_childCount()
{
    LUDRA_ICALL(fn, int32_t (*)(Transform*), "LudraEngine.Transform::get_childCount()");
    return fn(this);
}
// The index is passed on without a check here; GetComponentInChildren keeps it from 0 up to, but
// not including, get_childCount.
Transform* Transform::GetChild(int32_t index)
{
    LUDRA_ICALL(fn, Transform* (*)(Transform*, int32_t), "LudraEngine.Transform::GetChild(System.Int32)");
    return fn(this, index);
}
void Transform::DetachChildren()
{
    LUDRA_ICALL(fn, void (*)(Transform*), "LudraEngine.Transform::DetachChildren()");
    fn(this);
}
void Transform::SetAsFirstSibling()
{
    LUDRA_ICALL(fn, void (*)(Transform*), "LudraEngine.Transform::SetAsFirstSibling()");
    fn(this);
}
bool Transform::get_hasChanged()
{
    LUDRA_ICALL(fn, bool (*)(Transform*), "LudraEngine.Transform::get_hasChanged()");
    return fn(this);
}
// Scripts can write the flag as well as read it, so the engine is not its only source.
void Transform::set_hasChanged(bool value)
{
    LUDRA_ICALL(fn, void (*)(Transform*, bool), "LudraEngine.Transform::set_hasChanged(System.Boolean)");
    fn(this, value);
}
}  // namespace LudraEngine

namespace LudraEngine
{
// Placed inside the namespace because the macro is given the bare enum name; assembly, namespace
// and script name follow as text.
KELTO_DEFINE_ENUM(SendMessageOptions, "LudraEngine.dll", "LudraEngine", "SendMessageOptions")
}

KELTO_DEFINE(LudraEngine::Component)

KELTO_DEFINE(LudraEngine::Behaviour)

KELTO_DEFINE(LudraEngine::KeltoBehaviour)

KELTO_DEFINE(LudraEngine::GameObject)

namespace LudraEngine
{
KELTO_DEFINE_ENUM(Space, "LudraEngine.dll", "LudraEngine", "Space")
}

// A nested class is registered with its names spelled out, with a slash between the outer and the
// inner class in the script name.
KELTO_DEFINE_IN(LudraEngine::Transform::Enumerator, "LudraEngine.dll", "LudraEngine", "Transform/Enumerator")

KELTO_DEFINE(LudraEngine::Transform)
