// Internal calls of the script-facing 2D physics classes. Script vectors and
// hit records have the engine's layouts, so they are read and written in place.
#include "Runtime/Export/Physics2D/Physics2DBindings.h"

#include <cstring>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Physics2D/Collision2D.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingStackTrace.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Scripting/ScriptingObjectModel.h"

namespace
{
// Takes any engine object, so colliders and bodies share one null test. Null stays null on the
// script side.
ScriptingObject* WrapperOrNull(Object* object)
{
    return object != nullptr ? Scripting::ScriptingWrapperFor(object) : nullptr;
}

// The hit's collider slot holds the native pointer until it is handed to
// scripts, then the collider's wrapper in the same bytes. The hit may be a
// script's own (a local, an array element): the wrapper is stored through
// the collector's write barrier.
void HandColliderToScripts(RaycastHit2D& hit)
{
    // The wrapper is worked out from the native pointer before the store overwrites it. A hit can
    // go through here only once, since afterwards the slot no longer holds a native collider.
    Kelto::StorePointer(&hit.collider, WrapperOrNull(hit.collider));
}

// Looks a class up by its short name in the engine assembly.
ScriptingClass* ScriptClass(const char* name)
{
    return scripting_class_from_fullname(kEngineAssemblyName, "LudraEngine", name);
}

// Gives the element class for arrays of colliders: the object model's class for the type if there
// is one, otherwise the class found by name.
ScriptingClass* ColliderArrayClass()
{
    ScriptingObjectModel* model = GetScriptingObjectModel();
    ScriptingClass* klass = model != nullptr ? model->ClassIDToScriptingClass(ClassID_Collider2D) : nullptr;
    return klass != nullptr ? klass : ScriptClass("Collider2D");
}

// Has no return value; the script learns of a hit only through the record. The direction is passed
// on as it came, without the length test or normalising that the 3D bindings do.
void Physics2D_CUSTOM_INTERNAL_CALL_Internal_Raycast(const Vector2f* origin, const Vector2f* direction, float distance,
                                                     int32_t layerMask, float minDepth, float maxDepth,
                                                     RaycastHit2D* hit)
{
    Physics2DManager* manager = GetPhysicsManager2D();
    // With no manager the script's record keeps whatever the caller had put in it, and a miss
    // below has the same effect.
    if (manager == nullptr)
        return;
    // The query fills a local record with room for one hit, and the script's record is written
    // only when exactly one came back.
    RaycastHit2D found;
    if (manager->Raycast(*origin, *direction, distance, layerMask, minDepth, maxDepth, &found, 1) != 1)
        return;
    *hit = found;
    // Converts the script's copy, so the wrapper is stored through the barrier at its final place.
    HandColliderToScripts(*hit);
}

ScriptingArray* Physics2D_CUSTOM_INTERNAL_CALL_RaycastAll(const Vector2f* origin, const Vector2f* direction,
                                                          float distance, int32_t layerMask, float minDepth,
                                                          float maxDepth)
{
    // A temporary list that ends with this call; the script array receives its own copy of the
    // hits.
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    // Without a manager the list stays empty and the script gets a zero-length array, not null.
    if (Physics2DManager* manager = GetPhysicsManager2D())
        manager->RaycastAll(*origin, *direction, distance, layerMask, minDepth, maxDepth, hits);
    ScriptingArray* array = scripting_array_new(ScriptClass("RaycastHit2D"), sizeof(RaycastHit2D), hits.size());
    // Leaves before element 0 is addressed, because an empty array has none.
    if (hits.empty())
        return array;
    auto* elements = static_cast<RaycastHit2D*>(scripting_array_element_ptr(array, 0, sizeof(RaycastHit2D)));
    // Copies the hits as one block, native collider pointers included. The loop below has to
    // replace each of them before scripts see the array.
    std::memcpy(static_cast<void*>(elements), hits.begin(), hits.size() * sizeof(RaycastHit2D));
    for (size_t i = 0; i < hits.size(); ++i)
        HandColliderToScripts(elements[i]);
    return array;
}

// Returns the wrapper of one collider under the point. No collider and no manager both read as
// null.
ScriptingObject* Physics2D_CUSTOM_INTERNAL_CALL_OverlapPoint(const Vector2f* point, int32_t layerMask, float minDepth,
                                                             float maxDepth)
{
    Physics2DManager* manager = GetPhysicsManager2D();
    return manager != nullptr ? WrapperOrNull(manager->OverlapPoint(*point, layerMask, minDepth, maxDepth)) : nullptr;
}

ScriptingArray* Physics2D_CUSTOM_INTERNAL_CALL_OverlapPointAll(const Vector2f* point, int32_t layerMask,
                                                               float minDepth, float maxDepth)
{
    dynamic_array<Collider2D*> found(kMemTempAlloc);
    if (Physics2DManager* manager = GetPhysicsManager2D())
        manager->OverlapPointAll(*point, layerMask, minDepth, maxDepth, found);
    // Elements are references, so their size is that of a pointer and not that of a collider.
    ScriptingArray* array = scripting_array_new(ColliderArrayClass(), sizeof(ScriptingObject*), found.size());
    // Each collider needs its own wrapper, so the slots are set one at a time instead of being
    // copied as a block.
    for (size_t i = 0; i < found.size(); ++i)
        Scripting::SetScriptingArrayObjectElementImpl(array, int(i), WrapperOrNull(found[i]));
    return array;
}

// Converts the script object for the Collider2D accessors, so that they share one checked way to
// the native collider.
Collider2D& CheckedCollider(ScriptingObject* self)
{
    return *ReadOnlyScriptingObjectOfType<Collider2D>(self);
}

// Booleans cross as bytes: any non-zero byte is true.
void Collider2D_CUSTOM_set_isTrigger(ScriptingObject* self, uint8_t value)
{
    CheckedCollider(self).SetIsTrigger(value != 0);
}
void Collider2D_CUSTOM_INTERNAL_set_offset(ScriptingObject* self, const Vector2f* value)
{
    CheckedCollider(self).SetOffset(*value);
}
ScriptingObject* Collider2D_CUSTOM_get_attachedRigidbody(ScriptingObject* self)
{
    // A collider with no body gives null.
    return WrapperOrNull(CheckedCollider(self).GetRigidbody());
}
void BoxCollider2D_CUSTOM_INTERNAL_set_size(ScriptingObject* self, const Vector2f* value)
{
    // Size belongs to the box, so the conversion asks for that type directly instead of going
    // through CheckedCollider.
    ReadOnlyScriptingObjectOfType<BoxCollider2D>(self)->SetSize(*value);
}

// The script ContactPoint2D's layout (checked on the script side).
struct ScriptContactPoint2D
{
    // Field order is part of the layout: ConvertCollision2D writes array elements through this
    // struct, so a change here must be matched in the script type.
    Vector2f point;
    Vector2f normal;
    ScriptingObject* collider;
    ScriptingObject* otherCollider;
};
// Two vectors of 8 bytes and two pointers of 8 bytes make 32. The check therefore also pins the
// build to 64-bit pointers.
static_assert(sizeof(ScriptContactPoint2D) == 32);

// Copies raw bytes into a field, with no word to the collector, so it is meant for plain values. T
// must have the size of the script field, as sizeof(T) bytes are written.
template <class T>
void StoreField(ScriptingObject* object, ScriptingField* field, const T& value)
{
    std::memcpy(reinterpret_cast<char*>(object) + scripting_field_get_offset(field), &value, sizeof(T));
}

// The counterpart for references: the store goes through the write barrier, which lets the
// collector see the new link.
void StoreReference(ScriptingObject* object, ScriptingField* field, const void* value)
{
    Kelto::StorePointer(reinterpret_cast<char*>(object) + scripting_field_get_offset(field), value);
}

// The record from the receiver's side: when flipped, A receives and B is the
// other; velocity and normals then turn round.
ScriptingObject* ConvertCollision2D(const Collision2D& record)
{
    const CommonScriptingClasses& c = GetCommonScriptingClasses();
    if (c.collision2D == nullptr || c.contactPoint2D == nullptr)
        return nullptr;
    // All fields are found before anything is allocated. If the script class lacks one of them,
    // the result is null rather than a collision with gaps.
    ScriptingField* body = scripting_class_get_field_from_name(c.collision2D, "rigidbody");
    ScriptingField* collider = scripting_class_get_field_from_name(c.collision2D, "collider");
    ScriptingField* contacts = scripting_class_get_field_from_name(c.collision2D, "contacts");
    ScriptingField* velocity = scripting_class_get_field_from_name(c.collision2D, "relativeVelocity");
    ScriptingField* enabled = scripting_class_get_field_from_name(c.collision2D, "enabled");
    if (body == nullptr || collider == nullptr || contacts == nullptr || velocity == nullptr || enabled == nullptr)
        return nullptr;
    const bool flipped = record.flipped;
    // One factor turns both the normals and the velocity. A normal of (0, 1) stays as it is for B
    // and becomes (0, -1) when A receives.
    const float sign = flipped ? -1.0f : 1.0f;
    // Both wrappers are fetched once and shared by the collision and all its contact points.
    ScriptingObject* other = WrapperOrNull(flipped ? record.colliderB : record.colliderA);
    ScriptingObject* own = WrapperOrNull(flipped ? record.colliderA : record.colliderB);
    ScriptingObject* object = scripting_object_new(c.collision2D);
    StoreReference(object, body, WrapperOrNull(flipped ? record.rigidbodyB : record.rigidbodyA));
    StoreReference(object, collider, other);
    // Limits the count to 0 to 2 before it is used as an array length and as an index into the
    // manifold's points: -1 becomes 0 and 5 becomes 2.
    const int count = record.contactCount < 0 ? 0 : (record.contactCount > 2 ? 2 : record.contactCount);
    ScriptingArray* points = scripting_array_new(c.contactPoint2D, sizeof(ScriptContactPoint2D), count);
    for (int i = 0; i < count; ++i)
    {
        // Points straight into the script array, so the writes below fill the element in place.
        // The two references still need the barrier.
        auto* point = static_cast<ScriptContactPoint2D*>(scripting_array_element_ptr(points, i, sizeof(ScriptContactPoint2D)));
        point->point = record.manifold.points[i];
        point->normal = record.manifold.normal * sign;
        Kelto::StorePointer(&point->collider, other);
        Kelto::StorePointer(&point->otherCollider, own);
    }
    // The array is attached once its points are filled in. With no contacts it is an empty array,
    // not null.
    StoreReference(object, contacts, points);
    StoreField(object, velocity, record.relativeVelocity * sign);
    // The flag is narrowed to one byte of 0 or 1, so that StoreField writes a single byte.
    StoreField(object, enabled, uint8_t(record.enabled ? 1 : 0));
    return object;
}

// One row of the table below: the script method's signature and the native function that serves
// it.
struct Physics2DCall
{
    const char* name;
    // Held without its type, so nothing checks that the parameters fit the signature; the two have
    // to be kept in step by hand.
    const void* function;
};
// The text must agree with the script declaration in names, argument types and order. A type with
// & is received as a pointer, and the object of an instance method comes first without being
// listed.
const Physics2DCall kPhysics2DInternalCalls[] = {
    {"LudraEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(LudraEngine.Vector2&,LudraEngine.Vector2&,System.Single,"
     "System.Int32,System.Single,System.Single,LudraEngine.RaycastHit2D&)",
     reinterpret_cast<const void*>(&Physics2D_CUSTOM_INTERNAL_CALL_Internal_Raycast)},
    {"LudraEngine.Physics2D::INTERNAL_CALL_RaycastAll(LudraEngine.Vector2&,LudraEngine.Vector2&,System.Single,"
     "System.Int32,System.Single,System.Single)",
     reinterpret_cast<const void*>(&Physics2D_CUSTOM_INTERNAL_CALL_RaycastAll)},
    {"LudraEngine.Physics2D::INTERNAL_CALL_OverlapPoint(LudraEngine.Vector2&,System.Int32,System.Single,"
     "System.Single)",
     reinterpret_cast<const void*>(&Physics2D_CUSTOM_INTERNAL_CALL_OverlapPoint)},
    {"LudraEngine.Physics2D::INTERNAL_CALL_OverlapPointAll(LudraEngine.Vector2&,System.Int32,System.Single,"
     "System.Single)",
     reinterpret_cast<const void*>(&Physics2D_CUSTOM_INTERNAL_CALL_OverlapPointAll)},
    {"LudraEngine.Collider2D::set_isTrigger(System.Boolean)",
     reinterpret_cast<const void*>(&Collider2D_CUSTOM_set_isTrigger)},
    {"LudraEngine.Collider2D::INTERNAL_set_offset(LudraEngine.Vector2&)",
     reinterpret_cast<const void*>(&Collider2D_CUSTOM_INTERNAL_set_offset)},
    {"LudraEngine.Collider2D::get_attachedRigidbody()",
     reinterpret_cast<const void*>(&Collider2D_CUSTOM_get_attachedRigidbody)},
    {"LudraEngine.BoxCollider2D::INTERNAL_set_size(LudraEngine.Vector2&)",
     reinterpret_cast<const void*>(&BoxCollider2D_CUSTOM_INTERNAL_set_size)},
};
}  // namespace

// Adds the whole table to the runtime's internal calls and then installs the collision converter.
void RegisterPhysics2DInternalCalls()
{
    for (const Physics2DCall& call : kPhysics2DInternalCalls)
        AddEngineInternalCall(call.name, call.function);
    // Collisions are not asked for by a script call, so the converter is handed over as a function
    // pointer instead of getting a row in the table.
    SetCollision2DScriptConverter(&ConvertCollision2D);
}
