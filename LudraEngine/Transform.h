// Script side of transforms: the place of a game object and its children.
#pragma once

#include "LudraEngine/Component.h"
#include "LudraEngine/Matrix4x4.h"

namespace LudraEngine
{
enum class Space : int32_t
{
    World = 0,
    Self = 1,
};
KELTO_ENUM(Space)

class Transform : public Component, public System::Collections::IEnumerable
{
    KELTO_CLASS(Transform, Component)
public:
    // Walks the children by index, reading the count at every step, so
    // children added on the way are seen. (Public to C++ only so that its
    // class can be declared; scripts reach it through GetEnumerator.)
    class Enumerator : public System::Object, public System::Collections::IEnumerator
    {
        KELTO_CLASS(Enumerator, System::Object)
    public:
        KELTO_MEMBER(Transform*, outer, .Flags(Kelto::kFieldPrivate));
        KELTO_MEMBER(int32_t, currentIndex, .Flags(Kelto::kFieldPrivate));
        void Ctor(Transform* outer_)
        {
            outer = outer_;
            currentIndex = -1;
        }
        bool MoveNext() override { return ++currentIndex < outer->get_childCount(); }
        System::Object* get_Current() override { return outer->GetChild(currentIndex); }
        void Reset() override { currentIndex = -1; }
    };
    System::Collections::IEnumerator* GetEnumerator() override;

    Vector3 get_position();
    void set_position(Vector3 value);
    Vector3 get_localPosition();
    void set_localPosition(Vector3 value);
    void set_localEulerAngles(Vector3 value);
    Vector3 get_eulerAngles() { return get_rotation().get_eulerAngles(); }
    Vector3 get_up() { return get_rotation() * Vector3{0.0f, 1.0f, 0.0f}; }
    Vector3 get_forward() { return get_rotation() * Vector3{0.0f, 0.0f, 1.0f}; }
    Quaternion get_rotation();
    void set_rotation(Quaternion value);
    Quaternion get_localRotation();
    void set_localRotation(Quaternion value);
    Vector3 get_localScale();
    void set_localScale(Vector3 value);
    Vector3 get_lossyScale();
    Matrix4x4 get_worldToLocalMatrix();
    Matrix4x4 get_localToWorldMatrix();

    Transform* get_parent() { return get_parentInternal(); }
    // Keeps the world pose; a null or dead parent makes this a root. A
    // rectangle transform is warned that it keeps its world pose too.
    void set_parent(Transform* value);
    void SetParent(Transform* parent) { SetParent(parent, true); }
    void SetParent(Transform* parent, bool worldPositionStays);

    void Translate(Vector3 translation, Space relativeTo);
    void Translate(Vector3 translation) { Translate(translation, Space::Self); }
    void Rotate(Vector3 eulerAngles, Space relativeTo);
    void Rotate(Vector3 eulerAngles) { Rotate(eulerAngles, Space::Self); }
    void Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo)
    {
        Rotate(Vector3{xAngle, yAngle, zAngle}, relativeTo);
    }
    void Rotate(float xAngle, float yAngle, float zAngle) { Rotate(xAngle, yAngle, zAngle, Space::Self); }

    // A destroyed or null target changes nothing.
    void LookAt(Transform* target, Vector3 worldUp);
    void LookAt(Transform* target) { LookAt(target, Vector3{0.0f, 1.0f, 0.0f}); }
    // Looking at its own position changes nothing.
    void LookAt(Vector3 worldPosition, Vector3 worldUp) { INTERNAL_CALL_LookAt(this, worldPosition, worldUp); }
    void LookAt(Vector3 worldPosition) { LookAt(worldPosition, Vector3{0.0f, 1.0f, 0.0f}); }

    Vector3 TransformDirection(Vector3 direction) { return INTERNAL_CALL_TransformDirection(this, direction); }
    Vector3 InverseTransformDirection(Vector3 direction)
    {
        return INTERNAL_CALL_InverseTransformDirection(this, direction);
    }
    Vector3 TransformPoint(Vector3 position) { return INTERNAL_CALL_TransformPoint(this, position); }
    Vector3 TransformPoint(float x, float y, float z) { return TransformPoint(Vector3{x, y, z}); }
    Vector3 InverseTransformPoint(Vector3 position) { return INTERNAL_CALL_InverseTransformPoint(this, position); }

    int32_t get_childCount();
    // Raises LudraException "Transform child out of bounds" outside 0..childCount-1.
    Transform* GetChild(int32_t index);
    // The children become roots in their old world poses.
    void DetachChildren();
    void SetAsFirstSibling();
    bool get_hasChanged();
    void set_hasChanged(bool value);

private:
    Transform* get_parentInternal();
    void set_parentInternal(Transform* value);
    void INTERNAL_get_position(Vector3& value);
    void INTERNAL_set_position(Vector3& value);
    void INTERNAL_get_localPosition(Vector3& value);
    void INTERNAL_set_localPosition(Vector3& value);
    void INTERNAL_set_localEulerAngles(Vector3& value);
    void INTERNAL_get_rotation(Quaternion& value);
    void INTERNAL_set_rotation(Quaternion& value);
    void INTERNAL_get_localRotation(Quaternion& value);
    void INTERNAL_set_localRotation(Quaternion& value);
    void INTERNAL_get_localScale(Vector3& value);
    void INTERNAL_set_localScale(Vector3& value);
    void INTERNAL_get_lossyScale(Vector3& value);
    void INTERNAL_get_worldToLocalMatrix(Matrix4x4& value);
    void INTERNAL_get_localToWorldMatrix(Matrix4x4& value);
    static Vector3 INTERNAL_CALL_TransformDirection(Transform* self, Vector3& direction);
    static Vector3 INTERNAL_CALL_InverseTransformDirection(Transform* self, Vector3& direction);
    static Vector3 INTERNAL_CALL_TransformPoint(Transform* self, Vector3& position);
    static Vector3 INTERNAL_CALL_InverseTransformPoint(Transform* self, Vector3& position);
    static void INTERNAL_CALL_LookAt(Transform* self, Vector3& worldPosition, Vector3& worldUp);
};
}  // namespace LudraEngine
