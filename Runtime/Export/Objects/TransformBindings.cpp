// Internal calls of the script-facing Transform. Script vectors, rotations
// and matrices have the engine's layouts, so they are read and written in
// place.
#include "Runtime/Export/Objects/ObjectBindings.h"
#include "Runtime/Scripting/KeltoManager.h"

#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
// Turns the script wrapper into the native transform for one call. It hands back a reference, so
// it suits the object a call is made on, while an argument that may be null is resolved with
// GetPtr instead.
Transform& Checked(ScriptingObject* self)
{
    return *ReadOnlyScriptingObjectOfType<Transform>(self);
}

void Transform_CUSTOM_INTERNAL_get_position(ScriptingObject* self, Vector3f* value)
{
    *value = Checked(self).GetPosition();
}
void Transform_CUSTOM_INTERNAL_set_position(ScriptingObject* self, const Vector3f* value)
{
    Checked(self).SetPosition(*value);
}
void Transform_CUSTOM_INTERNAL_get_localPosition(ScriptingObject* self, Vector3f* value)
{
    *value = Checked(self).GetLocalPosition();
}
void Transform_CUSTOM_INTERNAL_set_localPosition(ScriptingObject* self, const Vector3f* value)
{
    Checked(self).SetLocalPosition(*value);
}
void Transform_CUSTOM_INTERNAL_set_localEulerAngles(ScriptingObject* self, const Vector3f* value)
{
    Checked(self).SetLocalEulerAngles(*value);
}
void Transform_CUSTOM_INTERNAL_get_rotation(ScriptingObject* self, Quaternionf* value)
{
    *value = Checked(self).GetRotation();
}
void Transform_CUSTOM_INTERNAL_set_rotation(ScriptingObject* self, const Quaternionf* value)
{
    // A script can pass any four floats, of unit length or not. This call, set_localRotation and
    // LookAt all write through the Safe setters.
    Checked(self).SetRotationSafe(*value);
}
void Transform_CUSTOM_INTERNAL_get_localRotation(ScriptingObject* self, Quaternionf* value)
{
    *value = Checked(self).GetLocalRotation();
}
void Transform_CUSTOM_INTERNAL_set_localRotation(ScriptingObject* self, const Quaternionf* value)
{
    Checked(self).SetLocalRotationSafe(*value);
}
void Transform_CUSTOM_INTERNAL_get_localScale(ScriptingObject* self, Vector3f* value)
{
    *value = Checked(self).GetLocalScale();
}
void Transform_CUSTOM_INTERNAL_set_localScale(ScriptingObject* self, const Vector3f* value)
{
    Checked(self).SetLocalScale(*value);
}
// Read only, and lossy because three numbers cannot hold the exact world scale once a rotated
// child sits below an unevenly scaled parent.
void Transform_CUSTOM_INTERNAL_get_lossyScale(ScriptingObject* self, Vector3f* value)
{
    *value = Checked(self).GetWorldScaleLossy();
}
void Transform_CUSTOM_INTERNAL_get_worldToLocalMatrix(ScriptingObject* self, Matrix4x4f* value)
{
    *value = Checked(self).GetWorldToLocalMatrix();
}
void Transform_CUSTOM_INTERNAL_get_localToWorldMatrix(ScriptingObject* self, Matrix4x4f* value)
{
    *value = Checked(self).GetLocalToWorldMatrix();
}

ScriptingObject* Transform_CUSTOM_get_parentInternal(ScriptingObject* self)
{
    return Scripting::ScriptingWrapperFor(Checked(self).GetParent());
}
// The property form of SetParent with the world position kept. A refusal by the engine is not
// reported to the script, because the result of SetParent is dropped.
void Transform_CUSTOM_set_parentInternal(ScriptingObject* self, ScriptingObject* value)
{
    Transform& transform = Checked(self);
    // A null or dead parent is none.
    Transform* parent = ReadOnlyScriptingObjectOfType<Transform>(value).GetPtr();
    transform.SetParent(parent, Transform::kWorldPositionStays);
}
// The flag picks which position survives. Take a root at (1,0,0) moved under an unrotated,
// unscaled parent at (10,0,0): with true it stays at world (1,0,0) and its local position becomes
// (-9,0,0), with false it keeps local (1,0,0) and lands at world (11,0,0).
void Transform_CUSTOM_SetParent(ScriptingObject* self, ScriptingObject* parent, bool worldPositionStays)
{
    Transform& transform = Checked(self);
    Transform* newParent = ReadOnlyScriptingObjectOfType<Transform>(parent).GetPtr();
    transform.SetParent(newParent, worldPositionStays ? Transform::kWorldPositionStays : Transform::kLocalPositionStays);
}

// This and the next three return the vector by value, where the property getters write through a
// pointer. The registered name lists parameters only, so a change of return type here would not
// show up in the table.
Vector3f Transform_CUSTOM_INTERNAL_CALL_TransformDirection(ScriptingObject* self, const Vector3f* direction)
{
    return Checked(self).TransformDirection(*direction);
}
Vector3f Transform_CUSTOM_INTERNAL_CALL_InverseTransformDirection(ScriptingObject* self, const Vector3f* direction)
{
    return Checked(self).InverseTransformDirection(*direction);
}
Vector3f Transform_CUSTOM_INTERNAL_CALL_TransformPoint(ScriptingObject* self, const Vector3f* position)
{
    return Checked(self).TransformPoint(*position);
}
Vector3f Transform_CUSTOM_INTERNAL_CALL_InverseTransformPoint(ScriptingObject* self, const Vector3f* position)
{
    return Checked(self).InverseTransformPoint(*position);
}

// Turns the transform so that its +Z axis points at a world position. The usual route builds the
// rotation from the forward and up vectors, and when that fails the up vector is ignored and +Z is
// simply rotated onto the forward direction.
void Transform_CUSTOM_INTERNAL_CALL_LookAt(ScriptingObject* self, const Vector3f* worldPosition,
                                           const Vector3f* worldUp)
{
    Transform& transform = Checked(self);
    // Both points are in world space, so the result is a world rotation and is written with the
    // world setter at the end.
    const Vector3f forward = *worldPosition - transform.GetPosition();
    Quaternionf q(0.0f, 0.0f, 0.0f, 1.0f);
    if (!LookRotationToQuaternion(forward, *worldUp, &q))
    {
        const float length = Magnitude(forward);
        // Looking at its own place has no direction: nothing changes.
        if (length <= 0.00001f)
            return;
        // The length test above must come first, since this divides by it. For a transform at the
        // origin and a target at (0,5,0), the length is 5 and the direction is (0,1,0), so +Z is
        // turned onto +Y.
        Matrix3x3f m;
        m.SetFromToRotation(Vector3f(0.0f, 0.0f, 1.0f), forward / length);
        MatrixToQuaternion(m, q);
    }
    transform.SetRotationSafe(q);
}

int32_t Transform_CUSTOM_get_childCount(ScriptingObject* self)
{
    return Checked(self).GetChildrenCount();
}
ScriptingObject* Transform_CUSTOM_GetChild(ScriptingObject* self, int32_t index)
{
    Transform& transform = Checked(self);
    // Valid indexes run from 0 to one less than the count: with three children, 0 to 2 pass while
    // -1 and 3 raise. The raise has to leave the function, because GetChild below would otherwise
    // get the bad index.
    if (index < 0 || index >= transform.GetChildrenCount())
        Scripting::RaiseKeltoException("Transform child out of bounds");
    return Scripting::ScriptingWrapperFor(&transform.GetChild(index));
}
// Child 0 is taken each time because the list shrinks as children leave: three children go 3, 2,
// 1, 0. A rising index would skip some of them. The children become roots and keep their world
// positions.
void Transform_CUSTOM_DetachChildren(ScriptingObject* self)
{
    Transform& transform = Checked(self);
    // Each refusal would leave the child in place: stop instead of spinning.
    while (transform.GetChildrenCount() > 0)
        if (!transform.GetChild(0).SetParent(nullptr, Transform::kWorldPositionStays))
            break;
}
void Transform_CUSTOM_SetAsFirstSibling(ScriptingObject* self)
{
    Checked(self).SetSiblingIndexInternal(0, true);
}
bool Transform_CUSTOM_get_hasChanged(ScriptingObject* self)
{
    return Checked(self).GetHasChanged();
}
void Transform_CUSTOM_set_hasChanged(ScriptingObject* self, bool value)
{
    Checked(self).SetHasChanged(value);
}

// Pairs a script method's full name with its native function. The pointer is untyped, so a
// mismatch between the two compiles without complaint and shows only when a script makes the call.
struct TransformCall
{
    const char* name;
    const void* function;
};
// Pastes the member into both halves, so GetChild with "(System.Int32)" becomes
// "LudraEngine.Transform::GetChild(System.Int32)" paired with &Transform_CUSTOM_GetChild. A
// misspelt member fails to compile, but a wrong signature string does not.
#define LUDRA_TRANSFORM_ICALL(Member_, Signature_) \
    {"LudraEngine.Transform::" #Member_ Signature_, reinterpret_cast<const void*>(&Transform_CUSTOM_##Member_)}
// A new call needs both its function above and a row here. Rows named INTERNAL_CALL list the
// transform as their first parameter, while the other rows leave it out, although their functions
// receive it as self all the same.
const TransformCall kTransformInternalCalls[] = {
    LUDRA_TRANSFORM_ICALL(INTERNAL_get_position, "(LudraEngine.Vector3&)"),
    LUDRA_TRANSFORM_ICALL(INTERNAL_set_position, "(LudraEngine.Vector3&)"),
    LUDRA_TRANSFORM_ICALL(INTERNAL_get_localPosition, "(LudraEngine.Vector3&)"),
    LUDRA_TRANSFORM_ICALL(INTERNAL_set_localPosition, "(LudraEngine.Vector3&)"),
    LUDRA_TRANSFORM_ICALL(INTERNAL_set_localEulerAngles, "(LudraEngine.Vector3&)"),
    LUDRA_TRANSFORM_ICALL(INTERNAL_get_rotation, "(LudraEngine.Quaternion&)"),
    LUDRA_TRANSFORM_ICALL(INTERNAL_set_rotation, "(LudraEngine.Quaternion&)"),
    LUDRA_TRANSFORM_ICALL(INTERNAL_get_localRotation, "(LudraEngine.Quaternion&)"),
    LUDRA_TRANSFORM_ICALL(INTERNAL_set_localRotation, "(LudraEngine.Quaternion&)"),
    LUDRA_TRANSFORM_ICALL(INTERNAL_get_localScale, "(LudraEngine.Vector3&)"),
    LUDRA_TRANSFORM_ICALL(INTERNAL_set_localScale, "(LudraEngine.Vector3&)"),
    LUDRA_TRANSFORM_ICALL(INTERNAL_get_lossyScale, "(LudraEngine.Vector3&)"),
    LUDRA_TRANSFORM_ICALL(INTERNAL_get_worldToLocalMatrix, "(LudraEngine.Matrix4x4&)"),
    LUDRA_TRANSFORM_ICALL(INTERNAL_get_localToWorldMatrix, "(LudraEngine.Matrix4x4&)"),
    LUDRA_TRANSFORM_ICALL(get_parentInternal, "()"),
    LUDRA_TRANSFORM_ICALL(set_parentInternal, "(LudraEngine.Transform)"),
    LUDRA_TRANSFORM_ICALL(SetParent, "(LudraEngine.Transform,System.Boolean)"),
    LUDRA_TRANSFORM_ICALL(INTERNAL_CALL_TransformDirection, "(LudraEngine.Transform,LudraEngine.Vector3&)"),
    LUDRA_TRANSFORM_ICALL(INTERNAL_CALL_InverseTransformDirection, "(LudraEngine.Transform,LudraEngine.Vector3&)"),
    LUDRA_TRANSFORM_ICALL(INTERNAL_CALL_TransformPoint, "(LudraEngine.Transform,LudraEngine.Vector3&)"),
    LUDRA_TRANSFORM_ICALL(INTERNAL_CALL_InverseTransformPoint, "(LudraEngine.Transform,LudraEngine.Vector3&)"),
    LUDRA_TRANSFORM_ICALL(INTERNAL_CALL_LookAt, "(LudraEngine.Transform,LudraEngine.Vector3&,LudraEngine.Vector3&)"),
    LUDRA_TRANSFORM_ICALL(get_childCount, "()"),
    LUDRA_TRANSFORM_ICALL(GetChild, "(System.Int32)"),
    LUDRA_TRANSFORM_ICALL(DetachChildren, "()"),
    LUDRA_TRANSFORM_ICALL(SetAsFirstSibling, "()"),
    LUDRA_TRANSFORM_ICALL(get_hasChanged, "()"),
    LUDRA_TRANSFORM_ICALL(set_hasChanged, "(System.Boolean)"),
};
#undef LUDRA_TRANSFORM_ICALL
}  // namespace

// Has to run before scripts use these calls, since the names are bound to their functions only
// here.
void RegisterTransformInternalCalls()
{
    for (const TransformCall& call : kTransformInternalCalls)
        AddEngineInternalCall(call.name, call.function);
}
