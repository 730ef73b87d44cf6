// Every call that takes its object from a wrapper goes through the checked
// reference first: a null or dead wrapper raises NullReferenceException
// before native memory is touched. The destroy calls and ToString accept
// null and dead wrappers silently.
#include "Runtime/Export/Objects/ObjectBindings.h"
#include "Runtime/Scripting/KeltoManager.h"

#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/GameCode/Cloning/CloneObject.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/KeltoBridge/ComponentSearch.h"
#include "Runtime/KeltoBridge/ScriptComponents.h"
#include "Runtime/KeltoBridge/ScriptingMessages.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
using Scripting::ScriptingWrapperFor;

// The ToString, name and tag getters hand their native text through here, so the conversion from
// UTF-8 to a script string sits in one place.
ScriptingString* NewString(const std::string& text)
{
    return System::String::FromUTF8(text);
}

// The fast component searches write their result just before the address
// given: a slot of the caller's, stored through as a Ref (the barrier's
// store) wherever the caller keeps it.
Kelto::Ref<ScriptingObject>* ResultBefore(void* oneFurther)
{
    // The cast comes before the subtraction, so the step back is one whole Ref and not one byte.
    // With a Ref of 8 bytes, an incoming address of 0x1008 gives the slot at 0x1000.
    return static_cast<Kelto::Ref<ScriptingObject>*>(oneFurther) - 1;
}

// ---- Object ------------------------------------------------------------------------------
ScriptingString* Object_CUSTOM_ToString(ScriptingObject* self)
{
    // The cached pointer is read directly instead of through the checked reference, because that
    // one would raise. A null self becomes a null object, and LudraObjectToString chooses the text
    // for it.
    auto* object = self != nullptr ? static_cast<Object*>(Scripting::GetCachedPtrFromScriptingWrapper(self)) : nullptr;
    return NewString(LudraObjectToString(object));
}
ScriptingString* Object_CUSTOM_get_name(ScriptingObject* self)
{
    return NewString(ReadOnlyScriptingObjectOfType<Object>(self)->GetName());
}
void Object_CUSTOM_set_name(ScriptingObject* self, ScriptingString* value)
{
    // The object is resolved before the string is converted, so a dead wrapper raises whatever the
    // value is.
    Object& object = *ReadOnlyScriptingObjectOfType<Object>(self);
    // The UTF-8 temporary lives until the end of this statement. The pointer from c_str() is
    // therefore good for the SetName call and not after it.
    object.SetName(ICallString(value).AsUTF8().c_str());
}
int32_t Object_CUSTOM_get_hideFlags(ScriptingObject* self)
{
    return ReadOnlyScriptingObjectOfType<Object>(self)->GetHideFlags();
}
void Object_CUSTOM_set_hideFlags(ScriptingObject* self, int32_t value)
{
    ReadOnlyScriptingObjectOfType<Object>(self)->SetHideFlags(value);
}
ScriptingObject* Object_CUSTOM_Internal_CloneSingle(ScriptingObject* data)
{
    // Dereferencing the checked reference raises before CloneObject can run. This form takes no
    // pose; the binding below is the one for a given position and rotation.
    return ScriptingWrapperFor(CloneObject(*ReadOnlyScriptingObjectOfType<Object>(data)));
}
ScriptingObject* Object_CUSTOM_INTERNAL_CALL_Internal_InstantiateSingle(ScriptingObject* data, const float* position,
                                                                        const float* rotation)
{
    Object& original = *ReadOnlyScriptingObjectOfType<Object>(data);
    // The script side passes its Vector3 and Quaternion by reference, so position must point at
    // three floats and rotation at four. They are copied in memory order before the native call.
    const Vector3f pos(position[0], position[1], position[2]);
    const Quaternionf rot(rotation[0], rotation[1], rotation[2], rotation[3]);
    return ScriptingWrapperFor(InstantiateObject(original, pos, rot));
}

// A null or dead wrapper resolves to no object: nothing is done.
void DestroyFromScript(ScriptingObject* obj, float t)
{
    // The object is looked up by instance ID and not by cached pointer. A null wrapper gives ID 0,
    // and the wrapper of a destroyed object keeps its old ID, for which the lookup finds nothing.
    const int32_t id = obj != nullptr ? Scripting::GetInstanceIDFromScriptingWrapper(obj) : 0;
    if (Object* object = Object::IDToPointer(id))
        Scripting::DestroyObjectFromScripting(object, t);
}
void Object_CUSTOM_Destroy(ScriptingObject* obj, float t)
{
    DestroyFromScript(obj, t);
}
// Destroy and DestroyObject are two script names for one operation. Both end in DestroyFromScript,
// so a change there affects the two alike.
void Object_CUSTOM_DestroyObject(ScriptingObject* obj, float t)
{
    DestroyFromScript(obj, t);
}
void Object_CUSTOM_DestroyImmediate(ScriptingObject* obj, bool allowDestroyingAssets)
{
    // Unlike DestroyFromScript, this makes the native call even when there is no object, so
    // DestroyObjectFromScriptingImmediate has to accept a null pointer. The flag for assets is
    // passed on unchanged.
    auto* object = obj != nullptr ? static_cast<Object*>(Scripting::GetCachedPtrFromScriptingWrapper(obj)) : nullptr;
    Scripting::DestroyObjectFromScriptingImmediate(object, allowDestroyingAssets);
}
void Object_CUSTOM_DontDestroyOnLoad(ScriptingObject* target)
{
    // A null or dead target is ignored here as well, so the pointer is read without the checked
    // reference.
    auto* object =
        target != nullptr ? static_cast<Object*>(Scripting::GetCachedPtrFromScriptingWrapper(target)) : nullptr;
    // The native DontDestroyOnLoad takes a reference, so a missing object has to stop here.
    if (object != nullptr)
        DontDestroyOnLoad(*object);
}
ScriptingArray* Object_CUSTOM_FindObjectsOfType(ScriptingObject* type)
{
    // Mode 1 leaves out inactive and persistent objects; the tests compare it with mode 2, which
    // returns both kinds.
    return Scripting::FindObjectsOfType(type, 1);
}

// ---- Component ---------------------------------------------------------------------------
ScriptingObject* FirstComponentWrapper(Ludra::GameObject& gameObject)
{
    // Relies on the transform being the first component: index 0 is returned without a look at its
    // class. The count check lets an object without components answer null instead of being
    // indexed past its end.
    return gameObject.GetComponentCount() > 0 ? ScriptingWrapperFor(gameObject.GetComponentPtrAtIndex(0)) : nullptr;
}
ScriptingObject* Component_CUSTOM_get_transform(ScriptingObject* self)
{
    Ludra::Component& component = *ReadOnlyScriptingObjectOfType<Ludra::Component>(self);
    Ludra::GameObject* gameObject = component.GetGameObjectPtr();
    // A detached component raises with its own text here, while get_gameObject answers null in the
    // same state. The dereference below relies on the raise not returning.
    if (gameObject == nullptr)
        Scripting::RaiseKeltoException("The component is not attached to any game object!");
    return FirstComponentWrapper(*gameObject);
}
ScriptingObject* Component_CUSTOM_get_gameObject(ScriptingObject* self)
{
    // GetGameObjectPtr may give null for a component that belongs to no game object. That null
    // goes through ScriptingWrapperFor and reaches the script as a null reference.
    return ScriptingWrapperFor(ReadOnlyScriptingObjectOfType<Ludra::Component>(self)->GetGameObjectPtr());
}
void Component_CUSTOM_GetComponentFastPath(ScriptingObject* self, ScriptingObject* type, void* oneFurther)
{
    // Null is stored in the slot before self is checked. A script that catches the exception from
    // a dead wrapper then finds null there and not a value left from an earlier search.
    Kelto::Ref<ScriptingObject>* result = ResultBefore(oneFurther);
    *result = nullptr;
    Ludra::Component& component = *ReadOnlyScriptingObjectOfType<Ludra::Component>(self);
    // The search works on game objects, so the component is only the way to its owner. Without an
    // owner the call raises a null reference on self, not the text that get_transform uses.
    Ludra::GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr)
        Scripting::RaiseNullExceptionObject(self);
    *result = Scripting::ScriptingGetComponentsOfTypeFromGameObjectFastPath(*gameObject, type);
}
void Component_CUSTOM_GetComponentsForListInternal(ScriptingObject* self, ScriptingObject* searchType,
                                                   ScriptingObject* resultList)
{
    // The receiver is checked in two steps, wrapper first and owner second, and both come before
    // the list is looked at. A dead component with a null list therefore reports the component.
    Ludra::Component& component = *ReadOnlyScriptingObjectOfType<Ludra::Component>(self);
    Ludra::GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr)
        Scripting::RaiseNullExceptionObject(self);
    // Fields not assigned below keep the defaults of the argument struct. The matches go into the
    // caller's list, so the return value of the search is dropped.
    Scripting::ScriptingGetComponentsArgs args;
    args.gameObject = gameObject;
    args.type = searchType;
    // This form has nowhere else to put its matches, so a null list is refused before the search
    // starts.
    args.resultList = Scripting::RaiseIfNull(resultList);
    // With inactive objects included, a component whose game object is inactive still gets its
    // list filled.
    args.includeInactive = true;
    Scripting::ScriptingGetComponentsOfTypeFromGameObject(args);
}

// The options of the string forms change nothing: a message nobody
// receives is dropped without a word.
using MessageFunction = bool (*)(Ludra::GameObject&, const char*, ScriptingObject*);
// Shared body of the five message bindings; the function pointer picks plain, upward or broadcast
// delivery. Callers resolve the game object while building the arguments, so a dead receiver
// raises before a null method name does.
void SendMessageFrom(Ludra::GameObject& gameObject, ScriptingString* methodName, ScriptingObject* value,
                     MessageFunction send)
{
    // The name is copied into a native string that lives until the send has returned. The
    // receivers run script code in between, and the character pointer stays valid throughout.
    const std::string name = ICallString(Scripting::RaiseIfNull(methodName)).AsUTF8();
    // The bool result is dropped, so the script gets no sign of whether a receiver was found.
    send(gameObject, name.c_str(), value);
}
// Returns a reference, so both ways of having no game object, a dead wrapper and a detached
// component, must raise here and not reach the caller.
Ludra::GameObject& GameObjectOfComponent(ScriptingObject* self)
{
    Ludra::GameObject* gameObject = ReadOnlyScriptingObjectOfType<Ludra::Component>(self)->GetGameObjectPtr();
    if (gameObject == nullptr)
        Scripting::RaiseNullExceptionObject(self);
    return *gameObject;
}
// The unnamed last parameter has to stay although it is unused: the registered signature passes
// SendMessageOptions in that position.
void Component_CUSTOM_SendMessage(ScriptingObject* self, ScriptingString* methodName, ScriptingObject* value, int32_t)
{
    SendMessageFrom(GameObjectOfComponent(self), methodName, value, &Scripting::SendScriptingMessage);
}
void Component_CUSTOM_BroadcastMessage(ScriptingObject* self, ScriptingString* methodName, ScriptingObject* parameter,
                                       int32_t)
{
    SendMessageFrom(GameObjectOfComponent(self), methodName, parameter, &Scripting::BroadcastScriptingMessage);
}

// ---- GameObject --------------------------------------------------------------------------
void GameObject_CUSTOM_Internal_CreateGameObject(ScriptingObject* wrapper, ScriptingString* name)
{
    // The conversion runs for a null name too, and its result is then not used. Null goes on as a
    // null pointer, which keeps it apart from an empty name; the tests expect "New Game Object"
    // for it.
    const std::string utf8 = ICallString(name).AsUTF8();
    Ludra::GameObject& gameObject = KeltoCreateGameObject(name != nullptr ? utf8.c_str() : nullptr);
    // The wrapper exists before its native object here, because the script's constructor made it.
    // Until this line it is bound to nothing; afterwards the two are found from each other.
    Scripting::ConnectScriptingWrapperToObject(wrapper, &gameObject);
}
ScriptingObject* GameObject_CUSTOM_GetComponent(ScriptingObject* self, ScriptingObject* type)
{
    // The receiver is checked before the type is used. A null type is passed on, and the tests
    // expect the search to raise ArgumentException for it.
    Ludra::GameObject& gameObject = *ReadOnlyScriptingObjectOfType<Ludra::GameObject>(self);
    return Scripting::ScriptingGetComponentsOfTypeFromGameObjectFastPath(gameObject, type);
}
ScriptingObject* GameObject_CUSTOM_GetComponentsInternal(ScriptingObject* self, ScriptingObject* type,
                                                         bool useSearchTypeAsArrayReturnType, bool recursive,
                                                         bool includeInactive, bool reverse,
                                                         ScriptingObject* resultList)
{
    Scripting::ScriptingGetComponentsArgs args;
    // Dereferencing raises for a null or dead self, and taking the address again turns the checked
    // reference into the plain pointer that the struct holds.
    args.gameObject = &*ReadOnlyScriptingObjectOfType<Ludra::GameObject>(self);
    args.type = type;
    // A null list is passed on here, unlike in GetComponentsForListInternal, because this call can
    // also answer through its return value.
    args.resultList = resultList;
    args.recursive = recursive;
    args.includeInactive = includeInactive;
    // The script's reverse flag becomes the search direction: 1 goes to the parents, 0 does not.
    args.searchUpwards = reverse ? 1 : 0;
    args.useSearchTypeAsArrayReturnType = useSearchTypeAsArrayReturnType;
    return Scripting::ScriptingGetComponentsOfTypeFromGameObject(args);
}
void GameObject_CUSTOM_SendMessage(ScriptingObject* self, ScriptingString* methodName, ScriptingObject* value, int32_t)
{
    SendMessageFrom(*ReadOnlyScriptingObjectOfType<Ludra::GameObject>(self), methodName, value,
                    &Scripting::SendScriptingMessage);
}
// The table below has an upward form for GameObject and none for Component; a component has to go
// through its game object.
void GameObject_CUSTOM_SendMessageUpwards(ScriptingObject* self, ScriptingString* methodName, ScriptingObject* value,
                                          int32_t)
{
    SendMessageFrom(*ReadOnlyScriptingObjectOfType<Ludra::GameObject>(self), methodName, value,
                    &Scripting::SendScriptingMessageUpwards);
}
void GameObject_CUSTOM_BroadcastMessage(ScriptingObject* self, ScriptingString* methodName, ScriptingObject* parameter,
                                        int32_t)
{
    SendMessageFrom(*ReadOnlyScriptingObjectOfType<Ludra::GameObject>(self), methodName, parameter,
                    &Scripting::BroadcastScriptingMessage);
}
void GameObject_CUSTOM_GetComponentFastPath(ScriptingObject* self, ScriptingObject* type, void* oneFurther)
{
    // As in the Component form, the slot holds null before GetComponent gets a chance to raise for
    // self or type.
    Kelto::Ref<ScriptingObject>* result = ResultBefore(oneFurther);
    *result = nullptr;
    *result = GameObject_CUSTOM_GetComponent(self, type);
}
ScriptingObject* GameObject_CUSTOM_get_transform(ScriptingObject* self)
{
    // Goes through the same index 0 rule as Component's get_transform, so both give the same
    // wrapper for one object.
    return FirstComponentWrapper(*ReadOnlyScriptingObjectOfType<Ludra::GameObject>(self));
}
int32_t GameObject_CUSTOM_get_layer(ScriptingObject* self)
{
    return static_cast<int32_t>(ReadOnlyScriptingObjectOfType<Ludra::GameObject>(self)->GetLayer());
}
// 32 is the first value outside 0 to 31, so -1 is passed as 32 and meets the same refusal as 32
// itself: SetLayer logs it and the old layer stays. A plain cast would turn -1 into 4294967295.
void GameObject_CUSTOM_set_layer(ScriptingObject* self, int32_t value)
{
    // A negative layer is out of range too, not a large one.
    ReadOnlyScriptingObjectOfType<Ludra::GameObject>(self)->SetLayer(value < 0 ? 32u : static_cast<uint32_t>(value));
}
// Registered under get_active as well, so the two script properties give the same answer.
bool GameObject_CUSTOM_get_activeInHierarchy(ScriptingObject* self)
{
    return ReadOnlyScriptingObjectOfType<Ludra::GameObject>(self)->IsActive();
}
bool GameObject_CUSTOM_get_activeSelf(ScriptingObject* self)
{
    return ReadOnlyScriptingObjectOfType<Ludra::GameObject>(self)->IsSelfActive();
}
// Registered as both set_active and SetActive. It writes through SetSelfActive while get_active
// reads IsActive, so the property's getter and setter use different native calls.
void GameObject_CUSTOM_SetActive(ScriptingObject* self, bool value)
{
    ReadOnlyScriptingObjectOfType<Ludra::GameObject>(self)->SetSelfActive(value);
}
ScriptingString* GameObject_CUSTOM_get_tag(ScriptingObject* self)
{
    // The object stores a number, and the tag manager turns it into a name. A missing manager and
    // a number without a name both end as an empty string, so one check below covers the two.
    const uint32_t tag = ReadOnlyScriptingObjectOfType<Ludra::GameObject>(self)->GetTag();
    TagManager* tags = GetTagManagerPtr();
    const std::string name = tags != nullptr ? tags->TagToString(tag) : std::string();
    if (name.empty())
        Scripting::RaiseKeltoException("GameObject has undefined tag!");
    return NewString(name);
}
// Turns a tag name into its number or raises, so a caller can use the result without a check of
// its own.
uint32_t ExtractTagThrowing(ScriptingString* name)
{
    // Null is tested before the conversion so that it gets its own message and exception class.
    if (name == nullptr)
        Scripting::RaiseNullException("Tag: tag name is null.");
    const std::string utf8 = ICallString(name).AsUTF8();
    TagManager* tags = GetTagManagerPtr();
    // 0xFFFFFFFF is the answer for an unknown name. A missing tag manager is given the same value,
    // and both raise the "not defined" text with the name in it.
    const uint32_t tag = tags != nullptr ? tags->StringToTag(utf8) : 0xFFFFFFFFu;
    if (tag == 0xFFFFFFFFu)
        Scripting::RaiseKeltoException("Tag: %s is not defined.", utf8.c_str());
    return tag;
}
void GameObject_CUSTOM_set_tag(ScriptingObject* self, ScriptingString* value)
{
    Ludra::GameObject& gameObject = *ReadOnlyScriptingObjectOfType<Ludra::GameObject>(self);
    // The name is resolved before SetTag is entered. An undefined tag raises first, and the object
    // keeps the tag it had.
    gameObject.SetTag(ExtractTagThrowing(value));
}
ScriptingObject* GameObject_CUSTOM_Internal_AddComponentWithType(ScriptingObject* self, ScriptingObject* type)
{
    Ludra::GameObject& gameObject = *ReadOnlyScriptingObjectOfType<Ludra::GameObject>(self);
    // A null type is logged as an invalid one, not raised.
    ScriptingClass* klass = type != nullptr ? scripting_class_from_systemtypeinstance(type) : nullptr;
    // A refused component comes back to the script as null, with the reason in the log and not in
    // an exception.
    return ScriptingWrapperFor(KeltoAddComponentWithType(gameObject, klass));
}
ScriptingObject* GameObject_CUSTOM_Find(ScriptingString* name)
{
    // A null name is converted to an empty path, and an empty path gives null without a search.
    // The search finds a transform, and the script gets the game object that owns it.
    const std::string path = ICallString(name).AsUTF8();
    Transform* transform = path.empty() ? nullptr : FindActiveTransformWithPath(path.c_str());
    return transform != nullptr ? ScriptingWrapperFor(transform->GetGameObjectPtr()) : nullptr;
}

// One row of the registration table. The name is the whole script signature with its parameter
// types and must match the script declaration; the function is held without its C++ type, so the
// two have to be kept in step by hand.
struct Entry
{
    const char* name;
    const void* function;
};
// A function pointer does not convert to const void* by itself, hence the reinterpret_cast. The
// macro is undefined again right after the table.
#define LUDRA_OBJECT_ICALL(Name_, Function_) {Name_, reinterpret_cast<const void*>(&Function_)}
// A binding becomes reachable from scripts by its row here. One function may stand in several
// rows, as the getter and setter of the active state do.
const Entry kObjectInternalCalls[] = {
    LUDRA_OBJECT_ICALL("LudraEngine.Object::ToString()", Object_CUSTOM_ToString),
    LUDRA_OBJECT_ICALL("LudraEngine.Object::get_name()", Object_CUSTOM_get_name),
    LUDRA_OBJECT_ICALL("LudraEngine.Object::set_name(System.String)", Object_CUSTOM_set_name),
    LUDRA_OBJECT_ICALL("LudraEngine.Object::get_hideFlags()", Object_CUSTOM_get_hideFlags),
    LUDRA_OBJECT_ICALL("LudraEngine.Object::set_hideFlags(LudraEngine.HideFlags)", Object_CUSTOM_set_hideFlags),
    LUDRA_OBJECT_ICALL("LudraEngine.Object::Internal_CloneSingle(LudraEngine.Object)", Object_CUSTOM_Internal_CloneSingle),
    LUDRA_OBJECT_ICALL("LudraEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle(LudraEngine.Object,"
                       "LudraEngine.Vector3&,LudraEngine.Quaternion&)",
                       Object_CUSTOM_INTERNAL_CALL_Internal_InstantiateSingle),
    LUDRA_OBJECT_ICALL("LudraEngine.Object::Destroy(LudraEngine.Object,System.Single)", Object_CUSTOM_Destroy),
    LUDRA_OBJECT_ICALL("LudraEngine.Object::DestroyObject(LudraEngine.Object,System.Single)",
                       Object_CUSTOM_DestroyObject),
    LUDRA_OBJECT_ICALL("LudraEngine.Object::DestroyImmediate(LudraEngine.Object,System.Boolean)",
                       Object_CUSTOM_DestroyImmediate),
    LUDRA_OBJECT_ICALL("LudraEngine.Object::DontDestroyOnLoad(LudraEngine.Object)", Object_CUSTOM_DontDestroyOnLoad),
    LUDRA_OBJECT_ICALL("LudraEngine.Object::FindObjectsOfType(System.Type)", Object_CUSTOM_FindObjectsOfType),
    LUDRA_OBJECT_ICALL("LudraEngine.Component::get_transform()", Component_CUSTOM_get_transform),
    LUDRA_OBJECT_ICALL("LudraEngine.Component::get_gameObject()", Component_CUSTOM_get_gameObject),
    LUDRA_OBJECT_ICALL("LudraEngine.Component::GetComponentFastPath(System.Type,System.IntPtr)",
                       Component_CUSTOM_GetComponentFastPath),
    LUDRA_OBJECT_ICALL("LudraEngine.Component::GetComponentsForListInternal(System.Type,System.Object)",
                       Component_CUSTOM_GetComponentsForListInternal),
    LUDRA_OBJECT_ICALL("LudraEngine.Component::SendMessage(System.String,System.Object,"
                       "LudraEngine.SendMessageOptions)",
                       Component_CUSTOM_SendMessage),
    LUDRA_OBJECT_ICALL("LudraEngine.Component::BroadcastMessage(System.String,System.Object,"
                       "LudraEngine.SendMessageOptions)",
                       Component_CUSTOM_BroadcastMessage),
    LUDRA_OBJECT_ICALL("LudraEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,System.Boolean,"
                       "System.Boolean,System.Boolean,System.Object)",
                       GameObject_CUSTOM_GetComponentsInternal),
    LUDRA_OBJECT_ICALL("LudraEngine.GameObject::SendMessage(System.String,System.Object,"
                       "LudraEngine.SendMessageOptions)",
                       GameObject_CUSTOM_SendMessage),
    LUDRA_OBJECT_ICALL("LudraEngine.GameObject::SendMessageUpwards(System.String,System.Object,"
                       "LudraEngine.SendMessageOptions)",
                       GameObject_CUSTOM_SendMessageUpwards),
    LUDRA_OBJECT_ICALL("LudraEngine.GameObject::BroadcastMessage(System.String,System.Object,"
                       "LudraEngine.SendMessageOptions)",
                       GameObject_CUSTOM_BroadcastMessage),
    LUDRA_OBJECT_ICALL("LudraEngine.GameObject::Internal_CreateGameObject(LudraEngine.GameObject,System.String)",
                       GameObject_CUSTOM_Internal_CreateGameObject),
    LUDRA_OBJECT_ICALL("LudraEngine.GameObject::GetComponent(System.Type)", GameObject_CUSTOM_GetComponent),
    LUDRA_OBJECT_ICALL("LudraEngine.GameObject::GetComponentFastPath(System.Type,System.IntPtr)",
                       GameObject_CUSTOM_GetComponentFastPath),
    LUDRA_OBJECT_ICALL("LudraEngine.GameObject::get_transform()", GameObject_CUSTOM_get_transform),
    LUDRA_OBJECT_ICALL("LudraEngine.GameObject::get_layer()", GameObject_CUSTOM_get_layer),
    LUDRA_OBJECT_ICALL("LudraEngine.GameObject::set_layer(System.Int32)", GameObject_CUSTOM_set_layer),
    LUDRA_OBJECT_ICALL("LudraEngine.GameObject::get_active()", GameObject_CUSTOM_get_activeInHierarchy),
    LUDRA_OBJECT_ICALL("LudraEngine.GameObject::set_active(System.Boolean)", GameObject_CUSTOM_SetActive),
    LUDRA_OBJECT_ICALL("LudraEngine.GameObject::SetActive(System.Boolean)", GameObject_CUSTOM_SetActive),
    LUDRA_OBJECT_ICALL("LudraEngine.GameObject::get_activeSelf()", GameObject_CUSTOM_get_activeSelf),
    LUDRA_OBJECT_ICALL("LudraEngine.GameObject::get_activeInHierarchy()", GameObject_CUSTOM_get_activeInHierarchy),
    LUDRA_OBJECT_ICALL("LudraEngine.GameObject::get_tag()", GameObject_CUSTOM_get_tag),
    LUDRA_OBJECT_ICALL("LudraEngine.GameObject::set_tag(System.String)", GameObject_CUSTOM_set_tag),
    LUDRA_OBJECT_ICALL("LudraEngine.GameObject::Internal_AddComponentWithType(System.Type)",
                       GameObject_CUSTOM_Internal_AddComponentWithType),
    LUDRA_OBJECT_ICALL("LudraEngine.GameObject::Find(System.String)", GameObject_CUSTOM_Find),
};
#undef LUDRA_OBJECT_ICALL
}  // namespace

void RegisterObjectInternalCalls()
{
    // Registers the rows in table order, each under its signature text.
    for (const Entry& entry : kObjectInternalCalls)
        AddEngineInternalCall(entry.name, entry.function);
    // One call of this function covers these four sets too, so its caller does not have to name
    // them.
    RegisterBehaviourInternalCalls();
    RegisterTransformInternalCalls();
    RegisterRectTransformInternalCalls();
    RegisterTextAssetInternalCalls();
}
