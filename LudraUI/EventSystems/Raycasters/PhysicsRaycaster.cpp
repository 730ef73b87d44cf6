/*
 * Turns a pointer position into a ray through a camera, asks the physics engine for the hits along
 * it and appends them to the caller's result list. Both Raycast methods take the camera from
 * get_eventCamera and the layers from get_finalEventMask, so a subclass that overrides the camera
 * changes both. The 3D path sorts its hits before appending; the 2D path keeps the order it
 * receives and adds sprite sorting data. Each also writes the first appended hit's world point and
 * normal into the event.
 */
#include "LudraUI/EventSystems/Raycasters/PhysicsRaycaster.h"

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/Transform.h"

namespace LudraEngine::EventSystems
{
System::Object* PhysicsRaycaster::RequiresCamera()
{
    return Kelto::New<LudraEngine::RequireComponent>(LudraEngine::TypeOfClass<LudraEngine::Camera>());
}

System::Object* PhysicsRaycaster::MenuEntry()
{
    return Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("Event/Physics Raycaster"));
}

// The mask starts at -1, whose bits are all set, so at first the camera's culling mask alone
// decides which layers are hit.
void PhysicsRaycaster::Ctor()
{
    BaseRaycaster::Ctor();
    m_EventMask = kNoEventMaskSet;
}

LudraEngine::Camera* PhysicsRaycaster::get_eventCamera()
{
    // The lookup repeats on each call while the field is empty, so a camera added later is found.
    // The main camera is returned but not stored, so the object's own camera takes over once it
    // exists.
    if (LudraEngine::Object::op_Equality(m_EventCamera, nullptr))
        m_EventCamera = GetComponent<LudraEngine::Camera>();
    if (m_EventCamera != nullptr)
        return m_EventCamera;
    return LudraEngine::Camera::get_main();
}

int32_t PhysicsRaycaster::get_depth()
{
    LudraEngine::Camera* camera = get_eventCamera();
    if (LudraEngine::Object::op_Equality(camera, nullptr))
        return kNoCameraDepth;
    return static_cast<int32_t>(camera->get_depth());
}

int32_t PhysicsRaycaster::get_finalEventMask()
{
    LudraEngine::Camera* camera = get_eventCamera();
    // Without a camera the answer is -1, whatever event mask is set.
    if (LudraEngine::Object::op_Equality(camera, nullptr))
        return kNoEventMaskSet;
    return camera->get_cullingMask() & m_EventMask;
}

void PhysicsRaycaster::Raycast(PointerEventData* eventData, ResultList* resultAppendList)
{
    LudraEngine::Camera* camera = get_eventCamera();
    // Leaves before either argument is checked or touched, so the event keeps its old world point
    // and normal.
    if (LudraEngine::Object::op_Equality(camera, nullptr))
        return;
    const LudraEngine::Vector2 position = Kelto::NotNull(eventData)->get_position();
    LudraEngine::Ray ray = camera->ScreenPointToRay(LudraEngine::Vector3(position.x, position.y, 0.0f));
    // The ray starts on the near plane, so the search length is the gap between the planes: near
    // 0.5 and far 100 give 99.5.
    const float distance = camera->get_farClipPlane() - camera->get_nearClipPlane();
    AppendHitsNearestFirst(LudraEngine::Physics::RaycastAll(ray, distance, get_finalEventMask()), eventData,
                           resultAppendList);
}

// An insertion sort in place: the hit lists are short, it needs no scratch
// storage, and equal distances keep the engine's order so two runs agree.
void PhysicsRaycaster::AppendHitsNearestFirst(Kelto::Array<LudraEngine::RaycastHit>* hits,
                                              PointerEventData* eventData, ResultList* resultAppendList)
{
    Kelto::NotNull(hits);
    Kelto::NotNull(resultAppendList);
    const int32_t count = hits->m_Length;
    for (int32_t i = 1; i < count; ++i)
    {
        // A copy, because the shifting below overwrites slot i. Distances 4, 2, 3 become 2, 4, 3
        // and then 2, 3, 4, in the caller's own array.
        LudraEngine::RaycastHit hit = (*hits)[i];
        int32_t j = i - 1;
        // The strict comparison stops at an equal distance, which keeps ties in order; testing j
        // first keeps the index from going below zero.
        while (j >= 0 && static_cast<LudraEngine::RaycastHit>((*hits)[j]).get_distance() > hit.get_distance())
        {
            (*hits)[j + 1] = static_cast<LudraEngine::RaycastHit>((*hits)[j]);
            --j;
        }
        (*hits)[j + 1] = hit;
    }
    if (count > 0)
    {
        LudraEngine::RaycastHit nearest = (*hits)[0];
        Kelto::NotNull(eventData)->set_worldPosition(nearest.get_point());
        eventData->set_worldNormal(nearest.get_normal());
    }
    for (int32_t i = 0; i < count; ++i)
    {
        LudraEngine::RaycastHit hit = (*hits)[i];
        RaycastResult result{};
        LudraEngine::Collider* collider = hit.get_collider();
        result.set_gameObject(collider != nullptr ? collider->get_gameObject() : nullptr);
        result.module = this;
        result.distance = hit.get_distance();
        // Read before Add, so numbering continues from what other raycasters appended: a list of
        // two gives 2, 3, 4.
        result.index = static_cast<float>(resultAppendList->get_Count());
        resultAppendList->Add(result);
    }
}

// The base's RequiresCamera is private and cannot be named in this class's options, hence a
// separate function.
System::Object* Physics2DRaycaster::RequiresCamera2D()
{
    return Kelto::New<LudraEngine::RequireComponent>(LudraEngine::TypeOfClass<LudraEngine::Camera>());
}

System::Object* Physics2DRaycaster::MenuEntry2D()
{
    return Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("Event/Physics 2D Raycaster"));
}

void Physics2DRaycaster::Raycast(PointerEventData* eventData, ResultList* resultAppendList)
{
    LudraEngine::Camera* camera = get_eventCamera();
    if (LudraEngine::Object::op_Equality(camera, nullptr))
        return;
    Kelto::NotNull(resultAppendList);
    const LudraEngine::Vector2 position = Kelto::NotNull(eventData)->get_position();
    LudraEngine::Ray ray = camera->ScreenPointToRay(LudraEngine::Vector3(position.x, position.y, 0.0f));
    const float distance = camera->get_farClipPlane() - camera->get_nearClipPlane();
    const LudraEngine::Vector3 origin = ray.get_origin();
    const LudraEngine::Vector3 direction = ray.get_direction();
    Kelto::Array<LudraEngine::RaycastHit2D>* hits =
        LudraEngine::Physics2D::RaycastAll(LudraEngine::Vector2(origin.x, origin.y),
                                           LudraEngine::Vector2(direction.x, direction.y), distance,
                                           get_finalEventMask());
    const int32_t count = hits->m_Length;
    if (count > 0)
    {
        // No sorting here: the first hit is whichever the engine lists first. The 2D point and
        // normal get a z of 0.
        LudraEngine::RaycastHit2D first = (*hits)[0];
        eventData->set_worldPosition(LudraEngine::Vector3(first.get_point().x, first.get_point().y, 0.0f));
        eventData->set_worldNormal(LudraEngine::Vector3(first.get_normal().x, first.get_normal().y, 0.0f));
    }
    const LudraEngine::Vector3 cameraPosition = camera->get_transform()->get_position();
    for (int32_t i = 0; i < count; ++i)
    {
        LudraEngine::RaycastHit2D hit = (*hits)[i];
        LudraEngine::Collider2D* collider = hit.get_collider();
        LudraEngine::GameObject* go = collider != nullptr ? collider->get_gameObject() : nullptr;
        LudraEngine::SpriteRenderer* sprite =
            go != nullptr ? go->GetComponent<LudraEngine::SpriteRenderer>() : nullptr;
        const bool hasSprite = LudraEngine::Object::op_Inequality(sprite, nullptr);
        LudraEngine::Transform* hitTransform = hit.get_transform();
        RaycastResult result{};
        result.set_gameObject(go);
        result.module = this;
        // Measured from the camera to the hit object's position, not to the hit point or along the
        // ray as in 3D. A hit without a transform counts as distance 0.
        result.distance = hitTransform != nullptr
                              ? LudraEngine::Vector3::Distance(cameraPosition, hitTransform->get_position())
                              : 0.0f;
        result.index = static_cast<float>(resultAppendList->get_Count());
        // Sorting comes from a SpriteRenderer on the collider's own object; without one, both
        // values are 0.
        result.sortingLayer = hasSprite ? sprite->get_sortingLayerID() : 0;
        result.sortingOrder = hasSprite ? sprite->get_sortingOrder() : 0;
        resultAppendList->Add(result);
    }
}
}  // namespace LudraEngine::EventSystems

KELTO_DEFINE(LudraEngine::EventSystems::PhysicsRaycaster)
KELTO_DEFINE(LudraEngine::EventSystems::Physics2DRaycaster)
