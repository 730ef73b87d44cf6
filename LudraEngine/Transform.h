// Script side of transforms: the place of a game object and its children.
#pragma once

#include "LudraEngine/Component.h"

namespace LudraEngine
{
class Transform : public Component
{
    KELTO_CLASS(Transform, Component)
public:
    Vector3 get_position();
    void set_position(Vector3 value);
    Vector3 get_localPosition();
    void set_localPosition(Vector3 value);
    Transform* get_parent() { return get_parentInternal(); }
    int32_t get_childCount();
    // Raises LudraException "Transform child out of bounds" outside 0..childCount-1.
    Transform* GetChild(int32_t index);

private:
    Transform* get_parentInternal();
    void INTERNAL_get_position(Vector3& value);
    void INTERNAL_set_position(Vector3& value);
    void INTERNAL_get_localPosition(Vector3& value);
    void INTERNAL_set_localPosition(Vector3& value);
};
}  // namespace LudraEngine
