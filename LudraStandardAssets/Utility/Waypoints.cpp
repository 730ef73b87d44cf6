/*
 * Samples positions along a closed loop of waypoints and keeps a target transform ahead of a
 * moving object on it. The circuit caches waypoint positions with their running distances, and
 * GetRoutePosition turns a distance into a segment and a fraction, then blends along a curve or a
 * straight line. The tracker queries the circuit from Update with its own progress distance, so
 * the circuit's Awake must have run by then. The working indexes and the route length stay in
 * fields of the circuit, so trackers on one circuit share them.
 */
#include "LudraStandardAssets/Utility/Waypoints.h"

#include <string>

#include "LudraEngine/Application.h"
#include "LudraEngine/Color.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Gizmos.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Quaternion.h"
#include "LudraEngine/Time.h"
#include "Runtime/Kelto/Runtime/Kelto.h"

namespace LudraStandardAssets::Utility
{
using LudraEngine::Mathf;
using LudraEngine::Object;
using LudraEngine::Transform;
using LudraEngine::Vector3;

void WaypointCircuit::Ctor()
{
    KeltoBehaviour::Ctor();
    waypointList = Kelto::New<WaypointList>();
    smoothRoute = true;
    editorVisualisationSubsteps = 100;
}

void WaypointCircuit::Awake()
{
    if (WaypointCount() > 1)
        CachePositionsAndDistances();
    numPoints = WaypointCount();
}

// The direction is the unit vector towards a second sample 0.1 units further on, which follows
// either kind of route without a derivative.
WaypointCircuit::RoutePoint WaypointCircuit::GetRoutePoint(float dist)
{
    const Vector3 p1 = GetRoutePosition(dist);
    const Vector3 p2 = GetRoutePosition(dist + 0.1f);
    return RoutePoint(p1, (p2 - p1).get_normalized());
}

Vector3 WaypointCircuit::GetRoutePosition(float dist)
{
    // The length is taken once; only the gizmo drawing sets it again.
    if (length_ == 0)
        length_ = (*distances)[distances->m_Length - 1];
    // Wraps into one lap: on a 40-unit loop 45 becomes 5, so a caller may pass a distance that
    // keeps growing.
    dist = Mathf::Repeat(dist, length_);
    int32_t point = 0;
    // Stops at the first cached distance not below dist. With distances 0, 10, 20, 30, 40 and dist
    // 25, point is 3, p1n is 2 and i is 0.5.
    while (point < distances->m_Length - 1 && (*distances)[point] < dist)
        ++point;
    // Adding numPoints keeps the index from going negative: with four waypoints, point 0 gives 3.
    p1n = (point - 1 + numPoints) % numPoints;
    p2n = point;
    i = Mathf::InverseLerp((*distances)[p1n], (*distances)[p2n], dist);
    if (smoothRoute)
    {
        p0n = (point - 2 + numPoints) % numPoints;
        p3n = (point + 1) % numPoints;
        // On the closing segment point equals numPoints, the extra cache entry, and the modulo
        // brings it back to waypoint 0.
        p2n = p2n % numPoints;
        P0 = (*points)[p0n];
        P1 = (*points)[p1n];
        P2 = (*points)[p2n];
        P3 = (*points)[p3n];
        return CatmullRom(P0, P1, P2, P3, i);
    }
    p1n = (point - 1 + numPoints) % numPoints;
    p2n = point;
    return Vector3::Lerp((*points)[p1n], (*points)[p2n], i);
}

// At t = 0 this gives p1 and at t = 1 it gives p2; p0 and p3 only shape the bend, so neighbouring
// segments meet at their shared waypoint.
Vector3 WaypointCircuit::CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t)
{
    return 0.5f * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * (t * t) +
                   (-p0 + 3 * p1 - 3 * p2 + p3) * (t * t * t));
}

// Stores n + 1 entries, the last repeating waypoint 0 with the full lap as its distance. A square
// with sides of 10 gives distances 0, 10, 20, 30, 40. The count must not be zero, because the
// indexes are taken modulo n.
void WaypointCircuit::CachePositionsAndDistances()
{
    const int32_t n = WaypointCount();
    points = Kelto::Array<Vector3>::New(n + 1);
    distances = Kelto::Array<float>::New(n + 1);
    float accumulated = 0;
    for (int32_t k = 0; k <= n; ++k)
    {
        Transform* t1 = (*waypointList->items)[k % n];
        Transform* t2 = (*waypointList->items)[(k + 1) % n];
        if (Object::op_Implicit(t1) && Object::op_Implicit(t2))
        {
            const Vector3 p1 = t1->get_position();
            const Vector3 p2 = t2->get_position();
            (*points)[k] = p1;
            (*distances)[k] = accumulated;
            // Added after the entry is stored, so an entry holds the distance up to its own
            // waypoint.
            accumulated += (p1 - p2).get_magnitude();
        }
    }
}

void WaypointCircuit::DrawGizmos(bool selected)
{
    waypointList->circuit = this;
    if (WaypointCount() <= 1)
        return;
    // GetRoutePosition divides by numPoints, so it is set before the curve is sampled. Rebuilding
    // the cache here makes moved waypoints show at the next drawing.
    numPoints = WaypointCount();
    CachePositionsAndDistances();
    length_ = (*distances)[distances->m_Length - 1];
    LudraEngine::Gizmos::set_color(selected ? LudraEngine::Color(1, 0.92f, 0.016f, 1) : LudraEngine::Color(1, 1, 0, 0.5f));
    Vector3 previous = (*waypointList->items)[0]->get_position();
    if (smoothRoute)
    {
        // No steps at all for a count that is not positive.
        if (length_ > 0 && editorVisualisationSubsteps > 0)
            for (float d = 0; d < length_; d += length_ / editorVisualisationSubsteps)
            {
                const Vector3 next = GetRoutePosition(d + 1);
                LudraEngine::Gizmos::DrawLine(previous, next);
                previous = next;
            }
        LudraEngine::Gizmos::DrawLine(previous, (*waypointList->items)[0]->get_position());
        return;
    }
    for (int32_t n = 0; n < WaypointCount(); ++n)
    {
        // The modulo makes the last pass draw back to waypoint 0, closing the loop.
        const Vector3 next = (*waypointList->items)[(n + 1) % WaypointCount()]->get_position();
        LudraEngine::Gizmos::DrawLine(previous, next);
        previous = next;
    }
}

void WaypointProgressTracker::Ctor()
{
    KeltoBehaviour::Ctor();
    // The look-ahead grows with speed: at speed 20 the position is taken 5 + 0.1 * 20 = 7 units
    // ahead and the heading 10 + 0.2 * 20 = 14.
    lookAheadForTargetOffset = 5;
    lookAheadForTargetFactor = 0.1f;
    lookAheadForSpeedOffset = 10;
    lookAheadForSpeedFactor = 0.2f;
    progressStyle = ProgressStyle::SmoothAlongRoute;
    pointToPointThreshold = 4;
}

void WaypointProgressTracker::Start()
{
    // Runs before Reset, which writes to the target in point-to-point style.
    if (!Object::op_Implicit(target))
        target = Kelto::New<LudraEngine::GameObject>(Kelto::Str(get_name()->ToUTF8() + kTargetSuffix))->get_transform();
    Reset();
}

void WaypointProgressTracker::Reset()
{
    progressDistance = 0;
    progressNum = 0;
    if (progressStyle == ProgressStyle::PointToPoint)
    {
        Transform* first = (*circuit->get_Waypoints())[progressNum];
        target->set_position(first->get_position());
        target->set_rotation(first->get_rotation());
    }
}

void WaypointProgressTracker::Update()
{
    const Vector3 own = get_transform()->get_position();
    if (progressStyle == ProgressStyle::SmoothAlongRoute)
    {
        const float dt = LudraEngine::Time::get_deltaTime();
        // A zero time step would divide by zero. The step is also the blend weight: at 0.02 s, a
        // speed of 10 and a measured 20 give 10.2.
        if (dt > 0)
            speed = Mathf::Lerp(speed, (lastPosition - own).get_magnitude() / dt, dt);
        target->set_position(
            circuit->GetRoutePoint(progressDistance + lookAheadForTargetOffset + lookAheadForTargetFactor * speed).position);
        target->set_rotation(LudraEngine::Quaternion::LookRotation(
            circuit->GetRoutePoint(progressDistance + lookAheadForSpeedOffset + lookAheadForSpeedFactor * speed).direction));
        progressPoint_ = circuit->GetRoutePoint(progressDistance);
        const Vector3 delta = progressPoint_.position - own;
        // A negative dot product means the object has passed the progress point. Progress then
        // advances by half the gap, 2 units for a gap of 4, and does not move back when the object
        // does.
        if (Vector3::Dot(delta, progressPoint_.direction) < 0)
            progressDistance += delta.get_magnitude() * 0.5f;
        lastPosition = own;
        return;
    }
    // Tested before the waypoint is read, so the target jumps on in the same frame; the modulo
    // returns to the first waypoint after the last.
    if ((target->get_position() - own).get_magnitude() < pointToPointThreshold)
        progressNum = (progressNum + 1) % circuit->get_Waypoints()->m_Length;
    Transform* next = (*circuit->get_Waypoints())[progressNum];
    target->set_position(next->get_position());
    target->set_rotation(next->get_rotation());
    // Progress along the route is still kept in this style, though the target's placement does not
    // use it.
    progressPoint_ = circuit->GetRoutePoint(progressDistance);
    const Vector3 delta = progressPoint_.position - own;
    if (Vector3::Dot(delta, progressPoint_.direction) < 0)
        progressDistance += delta.get_magnitude();
    lastPosition = own;
}

void WaypointProgressTracker::OnDrawGizmos()
{
    // The target may not exist until Start has created it.
    if (!LudraEngine::Application::get_isPlaying())
        return;
    LudraEngine::Gizmos::set_color(LudraEngine::Color(0, 1, 0, 1));
    LudraEngine::Gizmos::DrawLine(get_transform()->get_position(), target->get_position());
    LudraEngine::Gizmos::DrawWireSphere(circuit->GetRoutePosition(progressDistance), 1);
    LudraEngine::Gizmos::set_color(LudraEngine::Color(1, 0.92f, 0.016f, 1));
    LudraEngine::Gizmos::DrawLine(target->get_position(), target->get_position() + target->get_forward());
}

KELTO_DEFINE_ENUM(WaypointProgressTracker::ProgressStyle, ::Kelto::kGameAssembly, "LudraStandardAssets.Utility",
                  "WaypointProgressTracker/ProgressStyle")
}  // namespace LudraStandardAssets::Utility

// These stand outside the namespace, so the types are written with their full names.
KELTO_DEFINE_IN(LudraStandardAssets::Utility::WaypointCircuit::WaypointList, ::Kelto::kGameAssembly,
                "LudraStandardAssets.Utility", "WaypointCircuit/WaypointList")
KELTO_DEFINE_IN(LudraStandardAssets::Utility::WaypointCircuit::RoutePoint, ::Kelto::kGameAssembly,
                "LudraStandardAssets.Utility", "WaypointCircuit/RoutePoint")
KELTO_DEFINE(LudraStandardAssets::Utility::WaypointCircuit)
KELTO_DEFINE(LudraStandardAssets::Utility::WaypointProgressTracker)
