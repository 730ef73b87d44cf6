/*
 * Converts a collision record into the script's view of it, with reportFirstPair choosing the
 * side.
 */
#include "Runtime/BaseClasses/MessageParameters.h"

#include "Runtime/BaseClasses/BaseObject.h"

static int32_t InstanceIDOf(const Object* object)
{
    // An identifier of 0 stands for no object.
    return object != nullptr ? object->GetInstanceID() : 0;
}

ScriptCollisionData ConvertContactToKelto(const CollisionRecord& collision)
{
    ScriptCollisionData result;
    const bool flag = collision.reportFirstPair;
    // With the flag set, entry 0 is taken and the velocity kept; otherwise entry 1, and (2, 0, 0)
    // becomes (-2, 0, 0).
    const int pair = flag ? 0 : 1;
    result.rigidbody = collision.rigidbody[pair];
    result.collider = collision.collider[pair];
    for (int i = 0; i < 3; ++i)
        result.relativeVelocity[i] = flag ? collision.relativeVelocity[i] : -collision.relativeVelocity[i];

    result.contacts.reserve(collision.contacts.size());
    for (const CollisionContactRecord& contact : collision.contacts)
    {
        ScriptContactPoint point;
        for (int i = 0; i < 3; ++i)
        {
            point.point[i] = contact.point[i];
            // Normals flip in the opposite case to the velocity: only when the flag is set,
            // together with the swapped collider identifiers below.
            point.normal[i] = flag ? -contact.normal[i] : contact.normal[i];
        }
        const int32_t first = InstanceIDOf(contact.thisCollider);
        const int32_t second = InstanceIDOf(contact.otherCollider);
        point.thisColliderInstanceID = flag ? second : first;
        point.otherColliderInstanceID = flag ? first : second;
        result.contacts.push_back(point);
    }
    return result;
}
