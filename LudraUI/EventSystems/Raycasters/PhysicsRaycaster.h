// Raycasters of the physics worlds: 3D colliders seen through the camera on
// the raycaster's own object, and (below) 2D colliders the same way. Without
// a camera of their own they use the main camera; without any camera they
// find nothing.
#pragma once

#include <cstdint>

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Physics2D.h"
#include "LudraUI/EventSystems/Raycasters/BaseRaycaster.h"

namespace LudraEngine::EventSystems
{
class PhysicsRaycaster : public BaseRaycaster
{
    KELTO_SCRIPT_CLASS(BaseRaycaster)
    KELTO_CLASS_OPTIONS(.Attribute(RequiresCamera()).Attribute(MenuEntry()))
public:
    // The event mask that lets every layer through.
    static constexpr int32_t kNoEventMaskSet = -1;
    // The depth of a raycaster without a camera: behind every camera's.
    static constexpr int32_t kNoCameraDepth = 16777215;

    KELTO_MEMBER(LudraEngine::Camera*, m_EventCamera, .Flags(Kelto::kFieldFamily | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, m_EventMask,
                 .Flags(Kelto::kFieldFamily).Attribute(Kelto::ClassOf<LudraEngine::SerializeField>()));

    KELTO_METHOD_DECL(void, Ctor, ());
    // This object's camera, else the main camera, else null.
    KELTO_METHOD_DECL(LudraEngine::Camera*, get_eventCamera, ()) override;
    // The camera's depth truncated toward zero.
    KELTO_METHOD_DECL(virtual int32_t, get_depth, ());
    // The camera's culling mask and the event mask together.
    KELTO_PROPERTY_GET_DECL(int32_t, finalEventMask, ;)
    KELTO_PROPERTY_DECL(int32_t, eventMask, const { return m_EventMask; }, { m_EventMask = value; })
    // Nearest first; the record's world point and normal are the nearest hit's.
    KELTO_METHOD_DECL(void, Raycast, (PointerEventData * eventData, ResultList* resultAppendList)) override;

    // Appends the hits nearest first (equal distances keep the engine's
    // order), each numbered by the list's count before it.
    KELTO_METHOD_DECL(void, AppendHitsNearestFirst,
                      (Kelto::Array<LudraEngine::RaycastHit> * hits, PointerEventData* eventData,
                       ResultList* resultAppendList));

private:
    static System::Object* RequiresCamera();
    static System::Object* MenuEntry();
};

class Physics2DRaycaster : public PhysicsRaycaster
{
    KELTO_SCRIPT_CLASS(PhysicsRaycaster)
    KELTO_CLASS_OPTIONS(.Attribute(RequiresCamera2D()).Attribute(MenuEntry2D()))
public:
    // In the engine's order; the record's world point and normal are the first hit's.
    KELTO_METHOD_DECL(void, Raycast, (PointerEventData * eventData, ResultList* resultAppendList)) override;

private:
    static System::Object* RequiresCamera2D();
    static System::Object* MenuEntry2D();
};
}  // namespace LudraEngine::EventSystems
