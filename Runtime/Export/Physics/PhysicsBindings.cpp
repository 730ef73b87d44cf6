// Internal calls of the script-facing physics classes. Script vectors and hit
// records have the engine's layouts, so they are read and written in place.
#include "Runtime/Export/Physics/PhysicsBindings.h"

#include <cstring>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingStackTrace.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
// The hit's collider slot holds the native pointer until it is handed to
// scripts, then the collider's wrapper in the same bytes. The hit may be a
// script's own (a field, an array element): the wrapper is stored through
// the collector's write barrier.
void HandColliderToScripts(RaycastHit& hit)
{
    // Reads the native pointer and turns it into a wrapper before the store below reuses the slot.
    // The same hit must therefore not pass through here twice: the second time the slot would hold
    // a wrapper, and it would be taken for a native collider.
    ScriptingObject* wrapper = hit.collider != nullptr ? Scripting::ScriptingWrapperFor(hit.collider) : nullptr;
    Kelto::StorePointer(&hit.collider, wrapper);
}

// Gives the element class for hit arrays. The cached class is preferred, and the lookup by full
// name only runs when the cache has no entry.
ScriptingClass* ScriptRaycastHitClass()
{
    ScriptingClass* klass = GetCommonScriptingClasses().raycastHit;
    return klass != nullptr ? klass : scripting_class_from_fullname(kEngineAssemblyName, "LudraEngine", "RaycastHit");
}

// The ray of a script direction; false for one not longer than 1e-5.
bool ScriptRay(const Vector3f& origin, const Vector3f& direction, Ray& ray)
{
    // The length is measured once and serves both the test and the division. For (0, 0, 5) it is 5
    // and the ray gets (0, 0, 1), so query distances come out in world units rather than in
    // multiples of the direction.
    const float length = Magnitude(direction);
    // Written as a negated greater-than so that a NaN length is refused as well. It also keeps the
    // division below away from zero.
    if (!(length > Vector3f::epsilon))
        return false;
    ray = Ray(origin, direction / length);
    return true;
}

// Writes the nearest hit into the script's own record and returns whether there was one. A refused
// direction, a missing manager and a plain miss all look the same to the script: false, with a
// null collider.
bool Physics_CUSTOM_INTERNAL_CALL_Internal_Raycast(const Vector3f* origin, const Vector3f* direction, RaycastHit* hit,
                                                   float distance, int32_t layerMask)
{
    // Cleared before anything can return early, because the record may still hold the wrapper of
    // an earlier successful query. Without this a miss would leave that old collider readable.
    hit->collider = nullptr;
    Ray ray;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // The order of the tests matters. ScriptRay fills in the ray that the query uses, and the
    // manager is checked for null before it is called.
    if (!ScriptRay(*origin, *direction, ray) || manager == nullptr || !manager->Raycast(ray, distance, *hit, layerMask))
        return false;
    // Runs only after a hit, when the query has filled the record and its slot holds a native
    // collider.
    HandColliderToScripts(*hit);
    return true;
}

// Collects every hit along the ray. The script gets an array in all cases, so it can read the
// length without a null test.
ScriptingArray* Physics_CUSTOM_INTERNAL_CALL_RaycastAll(const Vector3f* origin, const Vector3f* direction,
                                                        float distance, int32_t layerMask)
{
    Ray ray;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // A direction too short for a ray, or no manager, goes through the same converter with no
    // hits, which yields a zero-length array of the right class.
    if (!ScriptRay(*origin, *direction, ray) || manager == nullptr)
        return ConvertNativeRaycastHitsToManaged(dynamic_array<RaycastHit>());
    // The temporary list of hits lives until the end of this full expression, long enough for the
    // converter to copy it.
    return ConvertNativeRaycastHitsToManaged(manager->RaycastAll(ray, distance, layerMask));
}

// The Collider accessors reach their native object through here. A wrapper whose collider has been
// destroyed raises NullReferenceException in the script instead of reaching the native call.
Collider& CheckedCollider(ScriptingObject* self)
{
    return *ReadOnlyScriptingObjectOfType<Collider>(self);
}
// The same check for the narrower type, needed because centre and size belong to the box and not
// to Collider.
BoxCollider& CheckedBox(ScriptingObject* self)
{
    return *ReadOnlyScriptingObjectOfType<BoxCollider>(self);
}

// Booleans cross as bytes: any non-zero byte is true.
bool Collider_CUSTOM_get_enabled(ScriptingObject* self)
{
    return CheckedCollider(self).GetEnabled();
}
void Collider_CUSTOM_set_enabled(ScriptingObject* self, uint8_t value)
{
    CheckedCollider(self).SetEnabled(value != 0);
}
ScriptingObject* Collider_CUSTOM_get_attachedRigidbody(ScriptingObject* self)
{
    Rigidbody* body = CheckedCollider(self).GetRigidbody();
    // A collider without a body is a normal case and reads as null in scripts.
    return body != nullptr ? Scripting::ScriptingWrapperFor(body) : nullptr;
}

// The body accessors convert their script object here, with the same exception for a destroyed
// body as CheckedCollider gives for a destroyed collider.
Rigidbody& CheckedBody(ScriptingObject* self)
{
    return *ReadOnlyScriptingObjectOfType<Rigidbody>(self);
}
void Rigidbody_CUSTOM_INTERNAL_set_velocity(ScriptingObject* self, const Vector3f* value)
{
    CheckedBody(self).SetVelocity(*value);
}
void Rigidbody_CUSTOM_INTERNAL_set_angularVelocity(ScriptingObject* self, const Vector3f* value)
{
    CheckedBody(self).SetAngularVelocity(*value);
}
float Rigidbody_CUSTOM_get_drag(ScriptingObject* self)
{
    return CheckedBody(self).GetDrag();
}
void Rigidbody_CUSTOM_set_drag(ScriptingObject* self, float value)
{
    CheckedBody(self).SetDrag(value);
}
float Rigidbody_CUSTOM_get_angularDrag(ScriptingObject* self)
{
    return CheckedBody(self).GetAngularDrag();
}
void Rigidbody_CUSTOM_set_angularDrag(ScriptingObject* self, float value)
{
    CheckedBody(self).SetAngularDrag(value);
}
bool Rigidbody_CUSTOM_get_isKinematic(ScriptingObject* self)
{
    return CheckedBody(self).GetIsKinematic();
}
void Rigidbody_CUSTOM_set_isKinematic(ScriptingObject* self, uint8_t value)
{
    CheckedBody(self).SetIsKinematic(value != 0);
}
void Rigidbody_CUSTOM_set_useGravity(ScriptingObject* self, uint8_t value)
{
    CheckedBody(self).SetUseGravity(value != 0);
}
void Collider_CUSTOM_set_isTrigger(ScriptingObject* self, uint8_t value)
{
    CheckedCollider(self).SetIsTrigger(value != 0);
}

// The vector goes back through a pointer to the script's variable, matching the by-reference
// argument in the registered signature. The size getter below works the same way.
void BoxCollider_CUSTOM_INTERNAL_get_center(ScriptingObject* self, Vector3f* value)
{
    *value = CheckedBox(self).GetCenter();
}
void BoxCollider_CUSTOM_INTERNAL_set_center(ScriptingObject* self, const Vector3f* value)
{
    CheckedBox(self).SetCenter(*value);
}
void BoxCollider_CUSTOM_INTERNAL_get_size(ScriptingObject* self, Vector3f* value)
{
    *value = CheckedBox(self).GetSize();
}
void BoxCollider_CUSTOM_INTERNAL_set_size(ScriptingObject* self, const Vector3f* value)
{
    CheckedBox(self).SetSize(*value);
}

Joint& CheckedJoint(ScriptingObject* self)
{
    return *ReadOnlyScriptingObjectOfType<Joint>(self);
}
SpringJoint& CheckedSpring(ScriptingObject* self)
{
    return *ReadOnlyScriptingObjectOfType<SpringJoint>(self);
}
ScriptingObject* Joint_CUSTOM_get_connectedBody(ScriptingObject* self)
{
    Rigidbody* body = CheckedJoint(self).GetConnectedBody();
    return body != nullptr ? Scripting::ScriptingWrapperFor(body) : nullptr;
}
// A null wrapper, or one whose body is gone, connects to the world.
void Joint_CUSTOM_set_connectedBody(ScriptingObject* self, ScriptingObject* value)
{
    // The joint is converted first, so a destroyed joint raises its exception before the new body
    // is looked at.
    Joint& joint = CheckedJoint(self);
    // GetPtr is used here rather than the dereference of the Checked helpers, so a wrapper whose
    // body is gone gives a null pointer and no exception.
    Rigidbody* body = value != nullptr ? ReadOnlyScriptingObjectOfType<Rigidbody>(value).GetPtr() : nullptr;
    joint.SetConnectedBody(body);
}
void Joint_CUSTOM_INTERNAL_set_anchor(ScriptingObject* self, const Vector3f* value)
{
    CheckedJoint(self).SetAnchor(*value);
}
void SpringJoint_CUSTOM_set_spring(ScriptingObject* self, float value)
{
    CheckedSpring(self).SetSpring(value);
}
void SpringJoint_CUSTOM_set_damper(ScriptingObject* self, float value)
{
    CheckedSpring(self).SetDamper(value);
}
void SpringJoint_CUSTOM_set_maxDistance(ScriptingObject* self, float value)
{
    CheckedSpring(self).SetMaxDistance(value);
}

// The script object of a controller's touch: wrappers of the controller and
// the collider, then the numbers as the record has them; push is false.
ScriptingObject* NewScriptControllerHit(const ControllerColliderHitRecord& hit)
{
    ScriptingClass* klass = scripting_class_from_fullname(kEngineAssemblyName, "LudraEngine", "ControllerColliderHit");
    if (klass == nullptr)
        return nullptr;
    // The order is the contract with the code below, which addresses the fields by index: 0 and 1
    // are references, 2 to 4 vectors, 5 a float and 6 an integer. A new name also needs the array
    // size and the loop bound raised.
    const char* names[] = {"m_Controller", "m_Collider", "m_Point", "m_Normal", "m_MoveDirection", "m_MoveLength",
                           "m_Push"};
    ScriptingField* fields[7];
    for (int i = 0; i < 7; ++i)
    {
        // Every field is resolved before the object is allocated, so a script class that lacks one
        // gives null and never a partly filled object.
        fields[i] = scripting_class_get_field_from_name(klass, names[i]);
        if (fields[i] == nullptr)
            return nullptr;
    }
    ScriptingObject* object = scripting_object_new(klass);
    // Field offsets are added to the start of the object itself, hence the byte pointer.
    char* base = reinterpret_cast<char*>(object);
    // Stores of references go through the collector's barrier.
    *reinterpret_cast<Kelto::Ref<ScriptingObject>*>(base + scripting_field_get_offset(fields[0])) =
        Scripting::ScriptingWrapperFor(hit.controller);
    *reinterpret_cast<Kelto::Ref<ScriptingObject>*>(base + scripting_field_get_offset(fields[1])) =
        Scripting::ScriptingWrapperFor(hit.collider);
    // Plain byte copies are enough from here on, since vectors and numbers hold no references the
    // collector has to know about.
    std::memcpy(base + scripting_field_get_offset(fields[2]), &hit.point, sizeof(Vector3f));
    std::memcpy(base + scripting_field_get_offset(fields[3]), &hit.normal, sizeof(Vector3f));
    std::memcpy(base + scripting_field_get_offset(fields[4]), &hit.moveDirection, sizeof(Vector3f));
    std::memcpy(base + scripting_field_get_offset(fields[5]), &hit.moveLength, sizeof(float));
    // Copied as a four-byte integer, so the script field must be that wide; zero stands for false.
    const int32_t push = 0;
    std::memcpy(base + scripting_field_get_offset(fields[6]), &push, sizeof(push));
    return object;
}

// Pairs a script method's full signature with the native function behind it.
struct PhysicsCall
{
    const char* name;
    // The function's type is erased here, so the compiler cannot compare its parameters with the
    // signature text. Change both together.
    const void* function;
};
// In these signatures a type with & arrives as a pointer, System.Single as float, System.Int32 as
// int32_t and System.Boolean as uint8_t. Instance methods also receive their object as a first
// argument, self, which the text does not mention.
const PhysicsCall kPhysicsInternalCalls[] = {
    {"LudraEngine.Physics::INTERNAL_CALL_Internal_Raycast(LudraEngine.Vector3&,LudraEngine.Vector3&,"
     "LudraEngine.RaycastHit&,System.Single,System.Int32)",
     reinterpret_cast<const void*>(&Physics_CUSTOM_INTERNAL_CALL_Internal_Raycast)},
    {"LudraEngine.Physics::INTERNAL_CALL_RaycastAll(LudraEngine.Vector3&,LudraEngine.Vector3&,System.Single,"
     "System.Int32)",
     reinterpret_cast<const void*>(&Physics_CUSTOM_INTERNAL_CALL_RaycastAll)},
    {"LudraEngine.Collider::get_enabled()", reinterpret_cast<const void*>(&Collider_CUSTOM_get_enabled)},
    {"LudraEngine.Collider::set_enabled(System.Boolean)", reinterpret_cast<const void*>(&Collider_CUSTOM_set_enabled)},
    {"LudraEngine.Collider::get_attachedRigidbody()",
     reinterpret_cast<const void*>(&Collider_CUSTOM_get_attachedRigidbody)},
    {"LudraEngine.Collider::set_isTrigger(System.Boolean)",
     reinterpret_cast<const void*>(&Collider_CUSTOM_set_isTrigger)},
    {"LudraEngine.Rigidbody::INTERNAL_set_velocity(LudraEngine.Vector3&)",
     reinterpret_cast<const void*>(&Rigidbody_CUSTOM_INTERNAL_set_velocity)},
    {"LudraEngine.Rigidbody::INTERNAL_set_angularVelocity(LudraEngine.Vector3&)",
     reinterpret_cast<const void*>(&Rigidbody_CUSTOM_INTERNAL_set_angularVelocity)},
    {"LudraEngine.Rigidbody::get_drag()", reinterpret_cast<const void*>(&Rigidbody_CUSTOM_get_drag)},
    {"LudraEngine.Rigidbody::set_drag(System.Single)", reinterpret_cast<const void*>(&Rigidbody_CUSTOM_set_drag)},
    {"LudraEngine.Rigidbody::get_angularDrag()", reinterpret_cast<const void*>(&Rigidbody_CUSTOM_get_angularDrag)},
    {"LudraEngine.Rigidbody::set_angularDrag(System.Single)",
     reinterpret_cast<const void*>(&Rigidbody_CUSTOM_set_angularDrag)},
    {"LudraEngine.Rigidbody::get_isKinematic()", reinterpret_cast<const void*>(&Rigidbody_CUSTOM_get_isKinematic)},
    {"LudraEngine.Rigidbody::set_isKinematic(System.Boolean)",
     reinterpret_cast<const void*>(&Rigidbody_CUSTOM_set_isKinematic)},
    {"LudraEngine.Rigidbody::set_useGravity(System.Boolean)",
     reinterpret_cast<const void*>(&Rigidbody_CUSTOM_set_useGravity)},
    {"LudraEngine.Joint::get_connectedBody()", reinterpret_cast<const void*>(&Joint_CUSTOM_get_connectedBody)},
    {"LudraEngine.Joint::set_connectedBody(LudraEngine.Rigidbody)",
     reinterpret_cast<const void*>(&Joint_CUSTOM_set_connectedBody)},
    {"LudraEngine.Joint::INTERNAL_set_anchor(LudraEngine.Vector3&)",
     reinterpret_cast<const void*>(&Joint_CUSTOM_INTERNAL_set_anchor)},
    {"LudraEngine.SpringJoint::set_spring(System.Single)", reinterpret_cast<const void*>(&SpringJoint_CUSTOM_set_spring)},
    {"LudraEngine.SpringJoint::set_damper(System.Single)", reinterpret_cast<const void*>(&SpringJoint_CUSTOM_set_damper)},
    {"LudraEngine.SpringJoint::set_maxDistance(System.Single)",
     reinterpret_cast<const void*>(&SpringJoint_CUSTOM_set_maxDistance)},
    {"LudraEngine.BoxCollider::INTERNAL_get_center(LudraEngine.Vector3&)",
     reinterpret_cast<const void*>(&BoxCollider_CUSTOM_INTERNAL_get_center)},
    {"LudraEngine.BoxCollider::INTERNAL_set_center(LudraEngine.Vector3&)",
     reinterpret_cast<const void*>(&BoxCollider_CUSTOM_INTERNAL_set_center)},
    {"LudraEngine.BoxCollider::INTERNAL_get_size(LudraEngine.Vector3&)",
     reinterpret_cast<const void*>(&BoxCollider_CUSTOM_INTERNAL_get_size)},
    {"LudraEngine.BoxCollider::INTERNAL_set_size(LudraEngine.Vector3&)",
     reinterpret_cast<const void*>(&BoxCollider_CUSTOM_INTERNAL_set_size)},
};
}  // namespace

ScriptingArray* ConvertNativeRaycastHitsToManaged(const dynamic_array<RaycastHit>& hits)
{
    // The element size is that of the native hit, which is what allows the block copy below.
    ScriptingArray* array = scripting_array_new(ScriptRaycastHitClass(), sizeof(RaycastHit), hits.size());
    // Returns before the address of element 0 is asked for, as a zero-length array has no such
    // element.
    if (hits.empty())
        return array;
    auto* elements = static_cast<RaycastHit*>(scripting_array_element_ptr(array, 0, sizeof(RaycastHit)));
    // After this copy the collider slots still hold native pointers. The loop has to visit each
    // element before the array reaches a script.
    std::memcpy(elements, hits.data(), hits.size() * sizeof(RaycastHit));
    for (size_t i = 0; i < hits.size(); ++i)
        HandColliderToScripts(elements[i]);
    return array;
}

void RegisterPhysicsInternalCalls()
{
    for (const PhysicsCall& call : kPhysicsInternalCalls)
        AddEngineInternalCall(call.name, call.function);
    // Hands the controller code a pointer to the maker, which is otherwise out of reach in the
    // unnamed namespace.
    SetControllerColliderHitMaker(&NewScriptControllerHit);
}
