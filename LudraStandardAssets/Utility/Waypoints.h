// Closed routes of waypoints: WaypointCircuit turns its waypoints into a
// closed curve measured by distance (a Catmull-Rom curve through them, or
// straight segments), cached when it wakes; WaypointProgressTracker moves a
// target ahead of its own object along such a route, for a follower to
// steer at. A circuit with fewer than two waypoints has no cache, so a
// position query on it raises NullReferenceException; a destroyed waypoint
// leaves a zero point in the cache.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector3.h"
#include "LudraStandardAssets/Utility/UtilityAssembly.h"

namespace LudraStandardAssets::Utility
{
class WaypointCircuit;

// A position query writes the scratch fields below, so it changes the object even though it reads
// like a lookup.
class WaypointCircuit : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    class WaypointList : public System::Object
    {
        KELTO_SCRIPT_CLASS(System::Object)
        KELTO_CLASS_OPTIONS(.Serializable())
    public:
        // Set by DrawGizmos before it checks the count; the route queries do not use it.
        KELTO_MEMBER(WaypointCircuit*, circuit);
        // The order is the order of travel, and the last waypoint joins back to the first.
        KELTO_MEMBER(Kelto::Array<LudraEngine::Transform*>*, items);
        // Starting with an empty array instead of null lets WaypointCount return 0, so Awake skips
        // the cache.
        KELTO_METHOD_DECL(void, Ctor, ()) { items = Kelto::Array<LudraEngine::Transform*>::New(0); }
    };

    struct RoutePoint
    {
        KELTO_SCRIPT_VALUE()
        KELTO_CLASS_OPTIONS(.PointerFree())
    public:
        RoutePoint() = default;
        RoutePoint(LudraEngine::Vector3 atPosition, LudraEngine::Vector3 towards)
            : position(atPosition), direction(towards)
        {
        }
        KELTO_MEMBER(LudraEngine::Vector3, position);
        KELTO_MEMBER(LudraEngine::Vector3, direction);
    };

    KELTO_MEMBER(WaypointList*, waypointList);
    KELTO_MEMBER(bool, smoothRoute);
    // The number of distinct waypoints, one less than the length of the cache arrays. Awake and
    // DrawGizmos set it; CachePositionsAndDistances does not.
    KELTO_MEMBER(int32_t, numPoints, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // One entry longer than the waypoint list, with the first position repeated at the end.
    // Waypoints moved after caching do not affect it until the next rebuild.
    KELTO_MEMBER(Kelto::Array<LudraEngine::Vector3>*, points, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // Running sums of the straight gaps between waypoints, also when the route is smooth. Distance
    // on a curved route is therefore measured by its chords, not by the length of the curve.
    KELTO_MEMBER(Kelto::Array<float>*, distances, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // Divides the route length into drawing steps: 100 on a 40-unit route gives steps of 0.4.
    KELTO_MEMBER(float, editorVisualisationSubsteps);
    // Scratch of GetRoutePosition: p1n and p2n bound the segment, while p0n and p3n are their
    // outer neighbours and are set for a smooth route only.
    KELTO_MEMBER(int32_t, p0n, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, p1n, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, p2n, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, p3n, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // The fraction of the way from p1n to p2n, from 0 to 1.
    KELTO_MEMBER(float, i, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // The four control points of the last smooth query; a straight route leaves them alone.
    KELTO_MEMBER(LudraEngine::Vector3, P0, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Vector3, P1, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Vector3, P2, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Vector3, P3, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // Zero means not taken yet, and GetRoutePosition then fills it from the last cached distance.
    KELTO_MEMBER(float, length_, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_METHOD_DECL(void, Ctor, ());
    // Computes nothing, so it stays 0 until a position query or a gizmo drawing has set the
    // length.
    KELTO_PROPERTY_GET_DECL(float, Length, { return length_; })
    KELTO_PROPERTY_GET_DECL(Kelto::Array<LudraEngine::Transform*>*, Waypoints, { return waypointList->items; })
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(RoutePoint, GetRoutePoint, (float dist));
    KELTO_METHOD_DECL(LudraEngine::Vector3, GetRoutePosition, (float dist));
    KELTO_METHOD_DECL(LudraEngine::Vector3, CatmullRom,
                      (LudraEngine::Vector3 p0, LudraEngine::Vector3 p1, LudraEngine::Vector3 p2,
                       LudraEngine::Vector3 p3, float t));
    // Leaves numPoints and length_ alone, so a caller that changes the waypoints has to update
    // those too.
    KELTO_METHOD_DECL(void, CachePositionsAndDistances, ());
    KELTO_METHOD_DECL(void, OnDrawGizmos, ()) { DrawGizmos(false); }
    KELTO_METHOD_DECL(void, OnDrawGizmosSelected, ()) { DrawGizmos(true); }

private:
    KELTO_METHOD_DECL(void, DrawGizmos, (bool selected));
    int32_t WaypointCount() { return waypointList->items->m_Length; }
};

// Needs a circuit before Update runs, since it is used there without a null check.
class WaypointProgressTracker : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    enum class ProgressStyle : int32_t
    {
        // The target glides along the route, ahead by a distance that depends on speed.
        SmoothAlongRoute = 0,
        // The target sits on one waypoint until the object comes within the threshold, then jumps
        // to the next.
        PointToPoint = 1,
    };
    using RoutePoint = WaypointCircuit::RoutePoint;
    static constexpr const char* kTargetSuffix = " Target";

    KELTO_MEMBER(WaypointCircuit*, circuit);
    KELTO_MEMBER(float, lookAheadForTargetOffset);
    KELTO_MEMBER(float, lookAheadForTargetFactor);
    KELTO_MEMBER(float, lookAheadForSpeedOffset);
    KELTO_MEMBER(float, lookAheadForSpeedFactor);
    KELTO_MEMBER(ProgressStyle, progressStyle);
    // Measured from the object to the target in a straight line, not along the route.
    KELTO_MEMBER(float, pointToPointThreshold);
    KELTO_MEMBER(LudraEngine::Transform*, target);
    // Grows past one lap without being wrapped; the circuit wraps it at lookup.
    KELTO_MEMBER(float, progressDistance, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // Index of the waypoint the target sits on; only point-to-point style advances it.
    KELTO_MEMBER(int32_t, progressNum, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Vector3, lastPosition, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // A smoothed estimate from the change in position, updated in smooth style only. Reset does
    // not clear it.
    KELTO_MEMBER(float, speed, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(RoutePoint, progressPoint_, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(RoutePoint, targetPoint_, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(RoutePoint, speedPoint_, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_GET_DECL(RoutePoint, progressPoint, { return progressPoint_; })
    KELTO_PROPERTY_GET_DECL(RoutePoint, targetPoint, { return targetPoint_; })
    KELTO_PROPERTY_GET_DECL(RoutePoint, speedPoint, { return speedPoint_; })
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Reset, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnDrawGizmos, ());
};
KELTO_ENUM(WaypointProgressTracker::ProgressStyle)
}  // namespace LudraStandardAssets::Utility
