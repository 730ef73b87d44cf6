// The collision record that the physics module hands to scripts, turned into
// the layout of the script-side collision object. The script bridge copies
// the result into a script object and its array of contact points.
#pragma once

#include <cstdint>
#include <vector>

class Object;

struct CollisionContactRecord
{
    float point[3];
    float normal[3];
    Object* thisCollider;
    Object* otherCollider;
};

struct CollisionRecord
{
    Object* rigidbody[2];
    Object* collider[2];
    bool reportFirstPair;  // the script sees the collision from the first body's side
    float relativeVelocity[3];
    std::vector<CollisionContactRecord> contacts;
};

// The script contact point: 32 bytes.
struct ScriptContactPoint
{
    float point[3];
    float normal[3];
    int32_t thisColliderInstanceID;
    int32_t otherColliderInstanceID;
};
static_assert(sizeof(ScriptContactPoint) == 32, "the script contact point is 32 bytes");

struct ScriptCollisionData
{
    float relativeVelocity[3];
    Object* rigidbody;
    Object* collider;
    std::vector<ScriptContactPoint> contacts;
};

ScriptCollisionData ConvertContactToKelto(const CollisionRecord& collision);
