// The 2D physics manager: the one Box2D world of the process, its fixed
// step (pose write-back parents first, then the step's messages), the
// interpolation between steps, the contact filter's rules and the 2D scene
// queries. Code outside the module reaches it through IPhysics2D.
#pragma once

#include <cstdint>

#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Physics2D/Collision2D.h"

class b2Body;
class b2World;
class Collider2D;
class Effector2D;
class Rigidbody2D;
struct RigidbodyMovementState2D;

class Physics2DManager final : public IPhysics2D
{
public:
    Physics2DManager();
    ~Physics2DManager() override;

    void FixedUpdate() override;
    void DynamicUpdate() override;
    // Through the converter the script bridge installs; null without one.
    ScriptingObject* ConvertCollision2DToScripting(Collision2D* collision) override;
    bool Raycast(const Ray& ray, float distance, int layerMask, RaycastHit2D& hit) override;
    Ludra::GameObject* GetGameObjectForRaycastHit(const RaycastHit2D& hit) override;

    // Step parts with an explicit time, as FixedUpdate and DynamicUpdate run them.
    void Step(float dt);
    void Interpolate(double frameTime, double fixedTime, float dt);

    // A body's place in the write-back order: depths above 62 share the last list.
    void AddRigidbodyUpdates(Rigidbody2D& body);
    void RemoveRigidbodyUpdates(Rigidbody2D& body);
    // Effectors that take one contact update a step, in the order they came.
    void AddEffectorUpdates(Effector2D& effector);
    void RemoveEffectorUpdates(Effector2D& effector);

    // The contact listener's bookkeeping.
    void SetColliderCollisions(Collider2D& collider, Collision2D::ContactMode mode);
    void DestroyColliderCollisions(Collider2D& collider);
    void DestroyRigidbodyCollisions(Rigidbody2D& rigidbody);

    // False for null or identical colliders; pairs are never added, only consulted and purged.
    bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const;
    void DestroyColliderIgnoreCollisions(const Collider2D& collider);

    // Off while poses are written: colliders ignore transform changes then.
    void SetTransformMessageEnabled(bool enabled) { m_TransformMessageEnabled = enabled; }
    bool GetTransformMessageEnabled() const { return m_TransformMessageEnabled; }
    // TransformMessagesOff (BaseClasses) turns them off for a scope.
    // Off while interpolated poses are written: bodies ignore them then.
    bool GetBodyTransformMessageEnabled() const { return m_BodyTransformMessageEnabled; }

    // The queries; depth bounds of ±infinity mean all depths. A non-finite
    // origin, direction or point finds nothing.
    int Raycast(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask, float minDepth,
                float maxDepth, RaycastHit2D* hits, int maxHits);
    void RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask,
                    float minDepth, float maxDepth, dynamic_array<RaycastHit2D>& hits);
    int LinecastAll(const Vector2f& start, const Vector2f& end, int layerMask, float minDepth, float maxDepth,
                    dynamic_array<RaycastHit2D>& hits);
    Collider2D* OverlapPoint(const Vector2f& point, int layerMask, float minDepth, float maxDepth);
    int OverlapPointAll(const Vector2f& point, int layerMask, float minDepth, float maxDepth,
                        dynamic_array<Collider2D*>& results);
    int GetRayIntersectionAll(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask,
                              dynamic_array<RaycastHit2D>& hits);
    int GetRayIntersection(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask,
                           RaycastHit2D* hits, int maxHits);

    static constexpr int kDepthListCount = 64;

private:
    // The dense map of ordered collider pairs, kept out of this header.
    struct IgnoredPairs;
    IgnoredPairs* m_IgnoredPairs;
    List<ListNode<Rigidbody2D>> m_DepthLists[kDepthListCount];
    List<ListNode<RigidbodyMovementState2D>> m_Interpolated;
    List<ListNode<Effector2D>> m_Effectors;
    bool m_TransformMessageEnabled = true;
    bool m_BodyTransformMessageEnabled = true;
    bool m_InterpolationDirty = true;
};

Physics2DManager* GetPhysicsManager2D();
b2World* GetPhysicsWorld2D();
b2Body* GetPhysicsGroundBody2D();

// Called by the settings' class start-up and clean-up and after scene unloads.
void InitializePhysicsManager2D();
// The state takes the manager in the IPhysics2D slot: the module calls it
// when it installs or removes the manager after the world exists.
void UpdatePhysicsManager2D();
void CleanupPhysicsManager2D();
void RecreatePhysicsWorld2D();
