// Script side of transforms: the place of a game object and its children.
#pragma once

#include "LudraEngine/Component.h"
#include "LudraEngine/Matrix4x4.h"

namespace LudraEngine
{
// Chooses the axes for Translate and Rotate; their shorter forms pass Self.
enum class Space : int32_t
{
    World = 0,
    Self = 1,
};
KELTO_ENUM(Space)

class Transform : public Component, public System::Collections::IEnumerable
{
    KELTO_SCRIPT_CLASS(Component)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::Collections::IEnumerable>()))
public:
    // Walks the children by index, reading the count at every step, so
    // children added on the way are seen. (Public to C++ only so that its
    // class can be declared; scripts reach it through GetEnumerator.)
    class Enumerator : public System::Object, public System::Collections::IEnumerator
    {
        KELTO_SCRIPT_CLASS(System::Object)
        KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::Collections::IEnumerator>()).Sealed())
    public:
        KELTO_MEMBER(Transform*, outer, .Flags(Kelto::kFieldPrivate));
        // Index of the current child; -1 means before the first, so MoveNext has to be called
        // before get_Current.
        KELTO_MEMBER(int32_t, currentIndex, .Flags(Kelto::kFieldPrivate));
        KELTO_METHOD_DECL(void, Ctor, (Transform* outer_))
        {
            outer = outer_;
            currentIndex = -1;
        }
        // Steps first and tests afterwards. With two children the index goes 0, 1, 2 and the
        // results are true, true, false. A child taken out during the walk moves the later ones
        // down, so the one that follows it is passed over.
        KELTO_METHOD_DECL(bool, MoveNext, ()) override { return ++currentIndex < outer->get_childCount(); }
        // Fetches the child anew at each call. Before the first MoveNext, or after one that
        // returned false, the index is out of range and GetChild raises.
        KELTO_METHOD_DECL(System::Object*, get_Current, ()) override { return outer->GetChild(currentIndex); }
        KELTO_METHOD_DECL(void, Reset, ()) override { currentIndex = -1; }
    };
    KELTO_METHOD_DECL(System::Collections::IEnumerator*, GetEnumerator, ()) override;

    KELTO_PROPERTY_DECL(Vector3, position, ;, ;)
    KELTO_PROPERTY_DECL(Vector3, localPosition, ;, ;)
    KELTO_METHOD_DECL(void, set_localEulerAngles, (Vector3 value));
    // This and the two directions below are worked out from the world rotation at each read, so
    // scale does not lengthen them. A quarter turn of 90 degrees about y takes forward from (0, 0,
    // 1) to (1, 0, 0).
    KELTO_PROPERTY_GET_DECL(Vector3, eulerAngles, { return get_rotation().get_eulerAngles(); })
    KELTO_PROPERTY_GET_DECL(Vector3, up, { return get_rotation() * Vector3{0.0f, 1.0f, 0.0f}; })
    KELTO_PROPERTY_GET_DECL(Vector3, forward, { return get_rotation() * Vector3{0.0f, 0.0f, 1.0f}; })
    KELTO_PROPERTY_DECL(Quaternion, rotation, ;, ;)
    KELTO_PROPERTY_DECL(Quaternion, localRotation, ;, ;)
    KELTO_PROPERTY_DECL(Vector3, localScale, ;, ;)
    KELTO_PROPERTY_GET_DECL(Vector3, lossyScale, ;)
    KELTO_PROPERTY_GET_DECL(Matrix4x4, worldToLocalMatrix, ;)
    KELTO_PROPERTY_GET_DECL(Matrix4x4, localToWorldMatrix, ;)

    KELTO_PROPERTY_DECL(Transform*, parent, { return get_parentInternal(); }, ;)
    // Keeps the world pose; a null or dead parent makes this a root. A
    // rectangle transform is warned that it keeps its world pose too.
    KELTO_OVERLOAD_DECL(void, SetParent, (Transform* parent)) { SetParent(parent, true); }
    // The form above passes true for worldPositionStays; a caller who does not want the world pose
    // kept has to use this one with false.
    KELTO_OVERLOAD_DECL(void, SetParent, (Transform* parent, bool worldPositionStays));

    KELTO_OVERLOAD_DECL(void, Translate, (Vector3 translation, Space relativeTo));
    // Self is the default space, so movement along the world axes has to be asked for with
    // Space::World.
    KELTO_OVERLOAD_DECL(void, Translate, (Vector3 translation)) { Translate(translation, Space::Self); }
    KELTO_OVERLOAD_DECL(void, Rotate, (Vector3 eulerAngles, Space relativeTo));
    KELTO_OVERLOAD_DECL(void, Rotate, (Vector3 eulerAngles)) { Rotate(eulerAngles, Space::Self); }
    KELTO_OVERLOAD_DECL(void, Rotate, (float xAngle, float yAngle, float zAngle, Space relativeTo))
    {
        // The three angles become x, y and z of one vector, so both ways of calling share a single
        // implementation.
        Rotate(Vector3{xAngle, yAngle, zAngle}, relativeTo);
    }
    // Passes through the four-argument form and from there to the vector form, with Self as the
    // space.
    KELTO_OVERLOAD_DECL(void, Rotate, (float xAngle, float yAngle, float zAngle)) { Rotate(xAngle, yAngle, zAngle, Space::Self); }

    // A destroyed or null target changes nothing.
    KELTO_OVERLOAD_DECL(void, LookAt, (Transform* target, Vector3 worldUp));
    // World up, (0, 1, 0), is the default; the form that takes a position uses the same one.
    KELTO_OVERLOAD_DECL(void, LookAt, (Transform* target)) { LookAt(target, Vector3{0.0f, 1.0f, 0.0f}); }
    // Looking at its own position changes nothing.
    KELTO_OVERLOAD_DECL(void, LookAt, (Vector3 worldPosition, Vector3 worldUp)) { INTERNAL_CALL_LookAt(this, worldPosition, worldUp); }
    KELTO_OVERLOAD_DECL(void, LookAt, (Vector3 worldPosition)) { LookAt(worldPosition, Vector3{0.0f, 1.0f, 0.0f}); }

    // The parameter is a copy with a name, which lets it bind to the non-const reference of the
    // internal call and keeps the caller's vector out of its reach. The other conversions below
    // work the same way.
    KELTO_METHOD_DECL(Vector3, TransformDirection, (Vector3 direction)) { return INTERNAL_CALL_TransformDirection(this, direction); }
    KELTO_METHOD_DECL(Vector3, InverseTransformDirection, (Vector3 direction))
    {
        return INTERNAL_CALL_InverseTransformDirection(this, direction);
    }
    KELTO_OVERLOAD_DECL(Vector3, TransformPoint, (Vector3 position)) { return INTERNAL_CALL_TransformPoint(this, position); }
    // Only gathers the three numbers into a vector for the form above.
    KELTO_OVERLOAD_DECL(Vector3, TransformPoint, (float x, float y, float z)) { return TransformPoint(Vector3{x, y, z}); }
    KELTO_METHOD_DECL(Vector3, InverseTransformPoint, (Vector3 position)) { return INTERNAL_CALL_InverseTransformPoint(this, position); }

    // Bounds GetChild and ends the enumerator's walk, which reads it again at each step.
    KELTO_PROPERTY_GET_DECL(int32_t, childCount, ;)
    // Raises LudraException "Transform child out of bounds" outside 0..childCount-1.
    KELTO_METHOD_DECL(Transform*, GetChild, (int32_t index));
    // The children become roots in their old world poses.
    KELTO_METHOD_DECL(void, DetachChildren, ());
    KELTO_METHOD_DECL(void, SetAsFirstSibling, ());
    KELTO_PROPERTY_DECL(bool, hasChanged, ;, ;)

private:
    // The parent property reads through this one, so scripts and C++ see the same answer.
    KELTO_METHOD_DECL(Transform*, get_parentInternal, ());
    KELTO_METHOD_DECL(void, set_parentInternal, (Transform* value));
    // In this group values cross by reference in both directions: a getter fills the variable it
    // is given and a setter reads from it. Either way the caller needs a named variable, since a
    // temporary cannot bind.
    KELTO_METHOD_DECL(void, INTERNAL_get_position, (Vector3& value));
    KELTO_METHOD_DECL(void, INTERNAL_set_position, (Vector3& value));
    KELTO_METHOD_DECL(void, INTERNAL_get_localPosition, (Vector3& value));
    KELTO_METHOD_DECL(void, INTERNAL_set_localPosition, (Vector3& value));
    KELTO_METHOD_DECL(void, INTERNAL_set_localEulerAngles, (Vector3& value));
    KELTO_METHOD_DECL(void, INTERNAL_get_rotation, (Quaternion& value));
    KELTO_METHOD_DECL(void, INTERNAL_set_rotation, (Quaternion& value));
    KELTO_METHOD_DECL(void, INTERNAL_get_localRotation, (Quaternion& value));
    KELTO_METHOD_DECL(void, INTERNAL_set_localRotation, (Quaternion& value));
    KELTO_METHOD_DECL(void, INTERNAL_get_localScale, (Vector3& value));
    KELTO_METHOD_DECL(void, INTERNAL_set_localScale, (Vector3& value));
    KELTO_METHOD_DECL(void, INTERNAL_get_lossyScale, (Vector3& value));
    KELTO_METHOD_DECL(void, INTERNAL_get_worldToLocalMatrix, (Matrix4x4& value));
    KELTO_METHOD_DECL(void, INTERNAL_get_localToWorldMatrix, (Matrix4x4& value));
    // Unlike the accessors above, these are static, take the transform as an explicit first
    // argument and return their vector by value.
    KELTO_METHOD_DECL(static Vector3, INTERNAL_CALL_TransformDirection, (Transform* self, Vector3& direction));
    KELTO_METHOD_DECL(static Vector3, INTERNAL_CALL_InverseTransformDirection, (Transform* self, Vector3& direction));
    KELTO_METHOD_DECL(static Vector3, INTERNAL_CALL_TransformPoint, (Transform* self, Vector3& position));
    KELTO_METHOD_DECL(static Vector3, INTERNAL_CALL_InverseTransformPoint, (Transform* self, Vector3& position));
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_LookAt, (Transform* self, Vector3& worldPosition, Vector3& worldUp));
};
}  // namespace LudraEngine
