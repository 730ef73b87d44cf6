/*
 * Simulates cloth by position-based steps: particles live in the cloth's local space and their
 * speed is the difference between current and previous positions. A fabric is built once from a
 * mesh into distance pairs sorted by phase, plus tethers to fixed particles, and several cloths
 * can share it through a reference count. Each cloth holds its own particles, settings and
 * collision shapes, and sits in one list shared by all scenes and physics objects. A scene step
 * walks that list and advances the cloths that belong to the scene. A target pose set beforehand
 * is taken over at the start of the next step that runs, and the fabric must outlive every cloth
 * made from it, which the count ensures.
 */
#include "Platform/Native/PhysicsKit/PhysicsKitCloth.h"

#include "Platform/Native/PhysicsKit/PhysicsKitInternal.h"
#include "Platform/Native/PhysicsKit/PhysicsKitMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <new>
#include <queue>
#include <utility>
#include <vector>

// Cloths and fabrics are made in the memory of their physics object; their
// arrays are the standard library's. Every cloth is listed once, with the
// scene it is in (none while outside one); the list changes only on the
// caller's thread between steps.

namespace
{
using pxmath::Add;
using pxmath::Apply;
using pxmath::Cross;
using pxmath::Dot;
using pxmath::Inverse;
using pxmath::Length;
using pxmath::Multiply;
using pxmath::Rotate;
using pxmath::RotateInverse;
using pxmath::Scale;
using pxmath::Sub;

// Sizes both the fabric's pair lists and the cloth's stretch settings, so one index picks a phase
// in either. PhaseIndex also returns it to mean "no such phase".
constexpr uint32_t kPhaseCount = 4;
constexpr uint32_t kMaxCollisionSpheres = 32;
// Caps the work of a long frame. Past the cap the substeps grow longer instead of more numerous.
constexpr uint32_t kMaxIterationsPerStep = 100;
// Steps in a row below the sleep speed before the cloth sleeps.
constexpr int kQuietStepsToSleep = 10;

PxVec3 Lerp(const PxVec3& a, const PxVec3& b, float t)
{
    return Add(a, Scale(Sub(b, a), t));
}

// A distance constraint: two particle indices and the length between them in the mesh the fabric
// was built from.
struct Pair
{
    uint32_t a, b;
    float rest;
};
struct Tether
{
    uint32_t anchor;
    float length;
};

// The one list behind every scene query and step. Creating a cloth appends to it and releasing one
// erases from it, so a loop over it must not release cloths on the way.
std::vector<PxCloth*>& AllCloths()
{
    static std::vector<PxCloth*> cloths;
    return cloths;
}
}  // namespace

// Data shared by all cloths of a fabric. Stepping only reads it, so what differs per cloth, such
// as stiffness, belongs in PxClothState.
struct PxClothFabricState
{
    PxPhysics* physics = nullptr;
    uint32_t particleCount = 0;
    // Starts at one for whoever created the fabric; each cloth adds one more.
    uint32_t references = 1;
    std::vector<Pair> phases[kPhaseCount];
    // One a particle; anchor UINT32_MAX: none.
    std::vector<Tether> tethers;
};

// Everything one cloth owns. The two particle arrays keep the length they get at creation, which
// is why raw pointers into them can be handed out by lockParticleData.
struct PxClothState
{
    PxPhysics* physics = nullptr;
    PxScene* scene = nullptr;
    PxClothFabric* fabric = nullptr;
    std::vector<PxClothParticle> current, previous;
    // The pose the particles are relative to now, and the one the next step moves to. They are
    // equal unless setTargetPose was called since.
    PxTransform pose, target;
    bool hasTarget = false;
    float inertiaScale = 1;
    // Either empty or one entry a particle; the step ignores them at any other size.
    std::vector<PxClothParticleMotionConstraint> motion, separation;
    std::vector<PxClothCollisionSphere> spheres;
    // Two sphere indices a capsule, each below spheres.size(). The setters keep that true, and
    // Collide indexes without checking.
    std::vector<uint32_t> capsules;
    // Four numbers a virtual particle: three particle indices, then an index into virtualWeights.
    std::vector<uint32_t> virtualIndices;
    std::vector<PxVec3> virtualWeights;
    PxClothStretchConfig stretch[kPhaseCount];
    PxClothTetherConfig tether;
    PxVec3 damping;
    float friction = 0;
    float collisionMassScale = 0;
    float frequency = 300;
    float sleepVelocity = 0;
    PxVec3 external;
    uint8_t actorFlags = 0;
    uint16_t clothFlags = 0;
    bool sleeping = false;
    int quietSteps = 0;
    bool locked = false;
    PxClothParticleData lock;
};

// Gives the free functions here a way to the objects' state pointers and constructors. Objects are
// built in memory from the physics object, so they end with an explicit destructor call and Free,
// not with delete. Their state is a separate allocation attached by the caller.
struct PxClothAccess
{
    static PxClothFabricState*& State(PxClothFabric& fabric) { return fabric.m_State; }
    static PxClothState*& State(PxCloth& cloth) { return cloth.m_State; }
    static PxCloth*& Owner(PxClothParticleData& data) { return data.m_Cloth; }
    static PxClothFabric* MakeFabric(PxPhysics& physics)
    {
        void* memory = physics.Allocate(sizeof(PxClothFabric));
        return memory != nullptr ? new (memory) PxClothFabric() : nullptr;
    }
    static PxCloth* MakeCloth(PxPhysics& physics)
    {
        void* memory = physics.Allocate(sizeof(PxCloth));
        return memory != nullptr ? new (memory) PxCloth() : nullptr;
    }
};

namespace
{
// Maps the four constraint types, whose values run from 1 to 4, to array indices 0 to 3. Any other
// type gives kPhaseCount, which callers test before indexing.
uint32_t PhaseIndex(PxClothFabricPhaseType::Enum type)
{
    return type >= PxClothFabricPhaseType::eVERTICAL && type <= PxClothFabricPhaseType::eSHEARING ? uint32_t(type) - 1
                                                                                                 : kPhaseCount;
}

// Steps by the stride, so positions may sit inside larger vertex records. The index is not
// checked; PxClothMeshDesc::isValid has to pass first.
const PxVec3& PointAt(const PxBoundedData& data, uint32_t i)
{
    return *reinterpret_cast<const PxVec3*>(static_cast<const uint8_t*>(data.data) + size_t(i) * data.stride);
}

// Without an array every particle weighs 1, so none is an anchor and the fabric gets no tethers.
float WeightAt(const PxBoundedData& data, uint32_t i)
{
    if (data.data == nullptr)
        return 1.0f;
    return *reinterpret_cast<const float*>(static_cast<const uint8_t*>(data.data) + size_t(i) * data.stride);
}

uint32_t IndexAt(const PxClothMeshDesc& desc, uint32_t triangle, uint32_t corner)
{
    const bool narrow = (desc.flags & PxMeshFlag::e16_BIT_INDICES) != 0;
    const uint8_t* base = static_cast<const uint8_t*>(desc.triangles.data) + size_t(triangle) * desc.triangles.stride;
    return narrow ? reinterpret_cast<const uint16_t*>(base)[corner] : reinterpret_cast<const uint32_t*>(base)[corner];
}

// From every particle to its nearest anchor, along the edges or straight.
std::vector<Tether> BuildTethers(const std::vector<PxVec3>& points, const std::vector<float>& weights,
                                 const std::vector<std::vector<std::pair<uint32_t, float>>>& neighbours,
                                 bool geodesic)
{
    const uint32_t n = uint32_t(points.size());
    std::vector<Tether> tethers(n, Tether{UINT32_MAX, 0});
    std::vector<uint32_t> anchors;
    for (uint32_t i = 0; i < n; ++i)
    {
        // A zero inverse weight means the particle is fixed, and only such particles can hold a
        // tether.
        if (weights[i] == 0)
            anchors.push_back(i);
    }
    if (anchors.empty())
        return tethers;
    if (!geodesic)
    {
        for (uint32_t i = 0; i < n; ++i)
        {
            for (uint32_t a : anchors)
            {
                const float d = Length(Sub(points[i], points[a]));
                // The comparison is strict, so of two anchors at the same distance the lower index
                // stays.
                if (tethers[i].anchor == UINT32_MAX || d < tethers[i].length)
                    tethers[i] = Tether{a, d};
            }
        }
        return tethers;
    }
    using Entry = std::pair<float, uint32_t>;
    // Dijkstra's search started from all anchors at once, smallest distance first. Each particle
    // ends with the anchor that has the shortest way to it along mesh edges. Particles with no
    // path to an anchor keep UINT32_MAX.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    for (uint32_t a : anchors)
    {
        tethers[a] = Tether{a, 0};
        open.push({0.0f, a});
    }
    while (!open.empty())
    {
        const auto [distance, i] = open.top();
        open.pop();
        // A particle is pushed again whenever a shorter way is found, and its older entries stay
        // in the queue. They are recognised here by being longer than the recorded length.
        if (distance > tethers[i].length)
            continue;
        for (const auto& [j, length] : neighbours[i])
        {
            const float through = distance + length;
            if (tethers[j].anchor == UINT32_MAX || through < tethers[j].length)
            {
                // The anchor is passed on from the neighbour. With edges of 1 and 1.5 from anchor
                // 0 through particle 4 to particle 7, particle 7 gets anchor 0 and length 2.5.
                tethers[j] = Tether{tethers[i].anchor, through};
                open.push({through, j});
            }
        }
    }
    return tethers;
}

// Moves both ends towards the rest length, shared out by inverse weight. At rest 1, distance 1.2,
// stiffness 1 and equal weights, each end moves 0.1; if one end is fixed, the other moves the full
// 0.2. Positions change in place, so later pairs see the result of earlier ones.
void SolvePair(std::vector<PxClothParticle>& p, const Pair& pair, float stiffness)
{
    PxClothParticle& a = p[pair.a];
    PxClothParticle& b = p[pair.b];
    const float weights = a.invWeight + b.invWeight;
    // Two fixed ends cannot move, and the sum is a divisor below.
    if (weights <= 0)
        return;
    const PxVec3 diff = Sub(b.pos, a.pos);
    const float d = Length(diff);
    // Coinciding points give no direction to push along, and the distance is a divisor below.
    if (d < 1e-9f)
        return;
    const PxVec3 correction = Scale(diff, (d - pair.rest) / d * stiffness / weights);
    a.pos = Add(a.pos, Scale(correction, a.invWeight));
    b.pos = Sub(b.pos, Scale(correction, b.invWeight));
}

// The particle out of a sphere (centre c, radius r); its sliding along the
// surface loses the friction's share. True when it was inside.
bool PushOut(PxVec3& x, PxVec3& previous, const PxVec3& c, float r, float friction)
{
    const PxVec3 offset = Sub(x, c);
    const float d = Length(offset);
    if (d >= r)
        return false;
    // A point at the very centre has no outward direction, so it leaves along local up.
    const PxVec3 normal = d > 1e-9f ? Scale(offset, 1.0f / d) : PxVec3{0, 1, 0};
    x = Add(c, Scale(normal, r));
    if (friction > 0)
    {
        const PxVec3 moved = Sub(x, previous);
        const PxVec3 tangent = Sub(moved, Scale(normal, Dot(moved, normal)));
        // Speed is read as current minus previous, so moving the previous position forward slows
        // the slide. With a tangential move of 0.2 and friction 0.25 it advances 0.05, and the
        // next substep sees 0.15.
        previous = Add(previous, Scale(tangent, friction));
    }
    return true;
}

// The closest sphere of a capsule to the point: centre and radius.
void CapsuleSphere(const PxClothCollisionSphere& a, const PxClothCollisionSphere& b, const PxVec3& x, PxVec3& centre,
                   float& radius)
{
    const PxVec3 axis = Sub(b.pos, a.pos);
    const float length2 = Dot(axis, axis);
    // The position along the axis is held between the two centres, which gives the round ends. If
    // the centres coincide, t is 0 and the first sphere is used alone.
    const float t = length2 > 1e-12f ? std::clamp(Dot(Sub(x, a.pos), axis) / length2, 0.0f, 1.0f) : 0.0f;
    centre = Add(a.pos, Scale(axis, t));
    // The radius changes linearly along the axis, so unequal spheres make a tapered shape: radii 1
    // and 2 give 1.5 halfway.
    radius = a.radius + (b.radius - a.radius) * t;
}

// Pushes the point out of every collision shape; the offset it moved.
PxVec3 Collide(const PxClothState& s, PxVec3& x, PxVec3& previous)
{
    const PxVec3 start = x;
    for (const PxClothCollisionSphere& sphere : s.spheres)
        PushOut(x, previous, sphere.pos, sphere.radius, s.friction);
    for (size_t i = 0; i + 1 < s.capsules.size(); i += 2)
    {
        PxVec3 centre;
        float radius;
        CapsuleSphere(s.spheres[s.capsules[i]], s.spheres[s.capsules[i + 1]], x, centre, radius);
        PushOut(x, previous, centre, radius, s.friction);
    }
    return Sub(x, start);
}

// Advances one cloth by a frame. It first carries the particles over to the new pose, then runs
// substeps of integration, phase pairs, tethers, motion and separation limits, and collision, and
// finally judges whether the cloth is at rest. Collision comes after the other limits, so it has
// the last word on real particles before the virtual ones are handled.
void StepCloth(PxClothState& s, float elapsed, const PxVec3& gravity)
{
    // The comparison is written in the negative so that a NaN time is refused along with zero and
    // negative ones. A sleeping cloth returns before its target pose is taken, which is why
    // setTargetPose wakes it.
    if (s.sleeping || !(elapsed > 0) || s.current.empty())
        return;
    const uint32_t n = uint32_t(s.current.size());
    std::vector<PxClothParticle>& x = s.current;
    std::vector<PxClothParticle>& prev = s.previous;
    // The frame's move: free particles keep their place in the world as far
    // as the inertia scale says.
    const PxTransform& to = s.target;
    const bool moved = to.p.x != s.pose.p.x || to.p.y != s.pose.p.y || to.p.z != s.pose.p.z ||
                       to.q.x != s.pose.q.x || to.q.y != s.pose.q.y || to.q.z != s.pose.q.z || to.q.w != s.pose.q.w;
    if (s.hasTarget && moved)
    {
        // Takes a local position under the old pose to the local position under the new one that
        // is the same place in the world.
        const PxTransform delta = PxTransformMultiply(Inverse(s.target), s.pose);
        for (uint32_t i = 0; i < n; ++i)
        {
            if (x[i].invWeight <= 0)
                continue;
            // For a move of 1 along x, a free particle at local 0 would have to go to -1 to stay
            // put in the world. Scale 1 does that, scale 0 carries it along rigidly, and 0.25
            // gives -0.25. The previous position gets the same treatment, so the shift itself does
            // not turn into speed.
            x[i].pos = Lerp(x[i].pos, Apply(delta, x[i].pos), s.inertiaScale);
            prev[i].pos = Lerp(prev[i].pos, Apply(delta, prev[i].pos), s.inertiaScale);
        }
    }
    // Taken over before the accelerations are computed, since those are turned into the local
    // space of the new pose.
    s.pose = s.target;
    s.hasTarget = false;
    // A frame of 1/60 second at a frequency of 300 gives 5 substeps of 1/300 second. A frame of
    // half a second would ask for 150 and gets 100, each 0.005 long. At least one always runs.
    const uint32_t iterations =
        std::clamp(uint32_t(std::lround(s.frequency * elapsed)), 1u, kMaxIterationsPerStep);
    const float h = elapsed / float(iterations);
    // External acceleration and gravity are given in world axes, while the particles are
    // integrated in local ones.
    PxVec3 acceleration = RotateInverse(s.pose.q, s.external);
    if ((s.actorFlags & PxActorFlag::eDISABLE_GRAVITY) == 0)
        acceleration = Add(acceleration, RotateInverse(s.pose.q, gravity));
    // Applied once a substep, so the loss over a frame depends on the solver frequency: damping
    // 0.1 over 5 substeps leaves about 0.59 of the speed.
    const PxVec3 keep{1 - s.damping.x, 1 - s.damping.y, 1 - s.damping.z};
    const PxClothFabricState& fabric = *PxClothAccess::State(*s.fabric);
    const bool motion = s.motion.size() == n;
    const bool separation = s.separation.size() == n;
    float fastest = 0;

    for (uint32_t it = 0; it < iterations; ++it)
    {
        for (uint32_t i = 0; i < n; ++i)
        {
            if (x[i].invWeight <= 0)
            {
                // Fixed particles get their previous position levelled, so a position written by
                // the caller never counts as speed and cannot hold off sleep.
                prev[i].pos = x[i].pos;
                continue;
            }
            const PxVec3 v = Sub(x[i].pos, prev[i].pos);
            prev[i].pos = x[i].pos;
            // Verlet integration: the damped last move plus acceleration times the substep
            // squared. Every later correction to the position therefore also changes the speed of
            // the next substep.
            x[i].pos = Add(x[i].pos, Add(PxVec3{v.x * keep.x, v.y * keep.y, v.z * keep.z}, Scale(acceleration, h * h)));
        }
        for (uint32_t phase = 0; phase < kPhaseCount; ++phase)
        {
            // Also applied once a substep, so the cloth gets stiffer with more of them. At 0.5 a
            // lone pair keeps half of its error each time, about 3% after 5.
            const float stiffness = std::clamp(s.stretch[phase].stiffness, 0.0f, 1.0f);
            if (stiffness <= 0)
                continue;
            for (const Pair& pair : fabric.phases[phase])
                SolvePair(x, pair, stiffness);
        }
        if (s.tether.stiffness > 0 && fabric.tethers.size() == n)
        {
            for (uint32_t i = 0; i < n; ++i)
            {
                const Tether& tether = fabric.tethers[i];
                if (x[i].invWeight <= 0 || tether.anchor == UINT32_MAX)
                    continue;
                const PxVec3 offset = Sub(x[i].pos, x[tether.anchor].pos);
                const float d = Length(offset);
                // A tether only limits distance and never pushes outwards. With length 2 and limit
                // 1.1 the reach is 2.2; a particle at 2.7 is pulled back by 0.5 at stiffness 1,
                // and the anchor does not move.
                const float reach = tether.length * s.tether.stretchLimit;
                if (d > reach && d > 1e-9f)
                    x[i].pos = Sub(x[i].pos, Scale(offset, (d - reach) / d * std::min(1.0f, s.tether.stiffness)));
            }
        }
        for (uint32_t i = 0; i < n; ++i)
        {
            if (x[i].invWeight <= 0)
                continue;
            if (motion)
            {
                const PxClothParticleMotionConstraint& m = s.motion[i];
                const PxVec3 offset = Sub(x[i].pos, m.pos);
                const float d = Length(offset);
                // A radius of zero pins the particle to the constraint's centre. Otherwise it may
                // move freely inside the sphere and is put back on the surface when outside.
                if (m.radius <= 0)
                    x[i].pos = m.pos;
                else if (d > m.radius)
                    x[i].pos = Add(m.pos, Scale(offset, m.radius / d));
            }
            // The opposite of a motion limit: the particle is kept outside its own sphere, without
            // friction.
            if (separation)
                PushOut(x[i].pos, prev[i].pos, s.separation[i].pos, s.separation[i].radius, 0);
            Collide(s, x[i].pos, prev[i].pos);
        }
        // Virtual particles are weighted points on a triangle that let collision catch shapes
        // slipping between real particles. Capsules are made from spheres, so without spheres
        // there is nothing to test.
        for (size_t v = 0; !s.spheres.empty() && v + 4 <= s.virtualIndices.size(); v += 4)
        {
            const uint32_t* index = &s.virtualIndices[v];
            // The indices are stored unchecked by setVirtualParticles, so a group that points
            // outside the arrays is skipped here.
            if (index[3] >= s.virtualWeights.size() || index[0] >= n || index[1] >= n || index[2] >= n)
                continue;
            const PxVec3& w = s.virtualWeights[index[3]];
            const float weights[3] = {w.x, w.y, w.z};
            PxVec3 point;
            float norm = 0;
            for (int k = 0; k < 3; ++k)
            {
                point = Add(point, Scale(x[index[k]].pos, weights[k]));
                norm += weights[k] * weights[k];
            }
            // Collide wants a previous position to apply friction to. A virtual point has none, so
            // a throwaway copy takes the change.
            PxVec3 ignored = point;
            const PxVec3 moved = Collide(s, point, ignored);
            if (norm <= 0 || Dot(moved, moved) == 0)
                continue;
            for (int k = 0; k < 3; ++k)
            {
                if (x[index[k]].invWeight > 0)
                    x[index[k]].pos = Add(x[index[k]].pos, Scale(moved, weights[k] / norm));
            }
        }
    }
    // Measured over the last substep only, after all corrections, and turned into units a second.
    for (uint32_t i = 0; i < n; ++i)
        fastest = std::max(fastest, Length(Sub(x[i].pos, prev[i].pos)) / h);
    // The comparison is strict, so with a sleep speed of 0 the cloth never falls asleep by itself.
    // One faster step starts the count again.
    if (fastest < s.sleepVelocity)
    {
        if (++s.quietSteps >= kQuietStepsToSleep)
            s.sleeping = true;
    }
    else
        s.quietSteps = 0;
}

// Drops one reference and destroys the fabric with the last. The physics object is read out before
// the state goes, because it is still needed to free the memory.
void ReleaseFabricReference(PxClothFabric& fabric)
{
    PxClothFabricState*& state = PxClothAccess::State(fabric);
    if (--state->references > 0)
        return;
    PxPhysics& physics = *state->physics;
    delete state;
    state = nullptr;
    fabric.~PxClothFabric();
    physics.Free(&fabric);
}
}  // namespace

// --- Fabric ---

bool PxClothMeshDesc::isValid() const
{
    if (points.count == 0 || points.data == nullptr || points.stride < sizeof(PxVec3))
        return false;
    if (invMasses.data != nullptr && (invMasses.count != points.count || invMasses.stride < sizeof(float)))
        return false;
    const uint32_t indexSize = (flags & PxMeshFlag::e16_BIT_INDICES) != 0 ? 2 : 4;
    if (triangles.count > 0 && (triangles.data == nullptr || triangles.stride < 3 * indexSize))
        return false;
    for (uint32_t t = 0; t < triangles.count; ++t)
    {
        for (uint32_t c = 0; c < 3; ++c)
        {
            if (IndexAt(*this, t, c) >= points.count)
                return false;
        }
    }
    return true;
}

// Turns a mesh into pairs and tethers. Invalid input is reported and gives null; a failed
// allocation gives null as well. The caller holds the first reference and gives it back with
// PxClothFabric::release.
PxClothFabric* PxClothFabricCreate(PxPhysics& physics, const PxClothMeshDesc& desc, const PxVec3& gravity,
                                   bool useGeodesicTether)
{
    if (!desc.isValid())
    {
        physics.getFoundation().report(PxErrorCode::eINVALID_PARAMETER, "PxClothFabricCreate: invalid mesh description",
                                       __FILE__, __LINE__);
        return nullptr;
    }
    PxClothFabric* fabric = PxClothAccess::MakeFabric(physics);
    if (fabric == nullptr)
        return nullptr;
    auto* state = new PxClothFabricState();
    PxClothAccess::State(*fabric) = state;
    state->physics = &physics;
    const uint32_t n = desc.points.count;
    state->particleCount = n;
    std::vector<PxVec3> points(n);
    std::vector<float> weights(n);
    for (uint32_t i = 0; i < n; ++i)
    {
        points[i] = PointAt(desc.points, i);
        weights[i] = WeightAt(desc.invMasses, i);
    }

    // Each edge once, with the corners opposite it in its triangles.
    std::map<std::pair<uint32_t, uint32_t>, std::vector<uint32_t>> edges;
    for (uint32_t t = 0; t < desc.triangles.count; ++t)
    {
        const uint32_t v[3] = {IndexAt(desc, t, 0), IndexAt(desc, t, 1), IndexAt(desc, t, 2)};
        for (uint32_t c = 0; c < 3; ++c)
        {
            const uint32_t a = v[c], b = v[(c + 1) % 3];
            if (a == b)
                continue;
            // The smaller index goes first, so triangles that run along an edge in opposite
            // directions meet at one key. Triangles 0,1,2 and 2,1,3 share edge 1-2, which collects
            // corners 0 and 3.
            edges[{std::min(a, b), std::max(a, b)}].push_back(v[(c + 2) % 3]);
        }
    }
    const float g = Length(gravity);
    // Only the direction of gravity matters here, for sorting the edges. Without gravity, negative
    // y stands in.
    const PxVec3 down = g > 0 ? Scale(gravity, 1.0f / g) : PxVec3{0, -1, 0};
    std::vector<std::vector<std::pair<uint32_t, float>>> neighbours(n);
    for (const auto& [edge, opposite] : edges)
    {
        const PxVec3 along = Sub(points[edge.second], points[edge.first]);
        const float length = Length(along);
        neighbours[edge.first].push_back({edge.second, length});
        neighbours[edge.second].push_back({edge.first, length});
        // Along gravity vertical, across it horizontal, the diagonals between shear.
        const float slant = length > 0 ? std::fabs(Dot(along, down)) / length : 0.0f;
        // The slant is the cosine of the angle to gravity: above 0.8 is within about 37 degrees,
        // below 0.6 more than about 53. The diagonal of a square cell has about 0.71 and counts as
        // shearing. An edge of zero length has slant 0 and lands in the horizontal phase.
        const PxClothFabricPhaseType::Enum type = slant > 0.8f ? PxClothFabricPhaseType::eVERTICAL
                                                  : slant < 0.6f ? PxClothFabricPhaseType::eHORIZONTAL
                                                                 : PxClothFabricPhaseType::eSHEARING;
        state->phases[PhaseIndex(type)].push_back(Pair{edge.first, edge.second, length});
        for (size_t i = 0; i + 1 < opposite.size(); ++i)
        {
            // Bending is held by keeping the distance between the corners opposite a shared edge,
            // such as 0 and 3 above. A border edge has only one such corner and adds nothing; an
            // edge in three triangles can add three pairs.
            for (size_t j = i + 1; j < opposite.size(); ++j)
            {
                if (opposite[i] != opposite[j])
                    state->phases[PhaseIndex(PxClothFabricPhaseType::eBENDING)].push_back(
                        Pair{opposite[i], opposite[j], Length(Sub(points[opposite[j]], points[opposite[i]]))});
            }
        }
    }
    state->tethers = BuildTethers(points, weights, neighbours, useGeodesicTether);
    return fabric;
}

uint32_t PxClothFabric::getNbParticles() const
{
    return m_State->particleCount;
}
uint32_t PxClothFabric::getNbPhases() const
{
    return kPhaseCount;
}
PxClothFabricPhaseType::Enum PxClothFabric::getPhaseType(uint32_t phase) const
{
    // The inverse of PhaseIndex.
    return phase < kPhaseCount ? PxClothFabricPhaseType::Enum(phase + 1) : PxClothFabricPhaseType::eINVALID;
}
uint32_t PxClothFabric::getNbConstraints(uint32_t phase) const
{
    return phase < kPhaseCount ? uint32_t(m_State->phases[phase].size()) : 0;
}
// Counts the tethers that do something: particles without an anchor, and anchors tethered to
// themselves, are left out.
uint32_t PxClothFabric::getNbTethers() const
{
    uint32_t count = 0;
    for (uint32_t i = 0; i < m_State->tethers.size(); ++i)
        count += m_State->tethers[i].anchor != UINT32_MAX && m_State->tethers[i].anchor != i ? 1 : 0;
    return count;
}
uint32_t PxClothFabric::getReferenceCount() const
{
    return m_State->references;
}
// Gives up the creator's reference. Cloths still using the fabric keep it alive, and the last of
// them to go destroys it.
void PxClothFabric::release()
{
    ReleaseFabricReference(*this);
}

// --- Cloth life ---

PxCloth* PxPhysics::createCloth(const PxTransform& pose, PxClothFabric& fabric, const PxClothParticle* particles,
                                uint16_t flags)
{
    if (particles == nullptr)
    {
        getFoundation().report(PxErrorCode::eINVALID_PARAMETER, "createCloth: no particles", __FILE__, __LINE__);
        return nullptr;
    }
    PxCloth* cloth = PxClothAccess::MakeCloth(*this);
    if (cloth == nullptr)
        return nullptr;
    auto* state = new PxClothState();
    PxClothAccess::State(*cloth) = state;
    state->physics = this;
    state->fabric = &fabric;
    ++PxClothAccess::State(fabric)->references;
    state->pose = state->target = pose;
    state->clothFlags = flags;
    const uint32_t n = fabric.getNbParticles();
    state->current.assign(particles, particles + n);
    // Equal positions mean the cloth starts without speed.
    state->previous = state->current;
    state->lock.particles = nullptr;
    // Lets PxClothParticleData::unlock find its way back to the cloth.
    PxClothAccess::Owner(state->lock) = cloth;
    AllCloths().push_back(cloth);
    return cloth;
}

// Takes the cloth out of its scene and the list before anything is destroyed, so no later step
// meets it. The fabric reference and the physics object are both read from the state and must be
// used or saved before it is deleted.
void PxCloth::release()
{
    if (m_State->scene != nullptr)
        m_State->scene->removeActor(*this);
    std::vector<PxCloth*>& all = AllCloths();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    ReleaseFabricReference(*m_State->fabric);
    PxPhysics& physics = *m_State->physics;
    delete m_State;
    m_State = nullptr;
    this->~PxCloth();
    physics.Free(this);
}

// A cloth already in a scene stays there; it has to be removed before it can join another.
void PxScene::addActor(PxCloth& cloth)
{
    PxClothState& state = *PxClothAccess::State(cloth);
    if (state.scene == nullptr)
        state.scene = this;
}

void PxScene::removeActor(PxCloth& cloth)
{
    PxClothState& state = *PxClothAccess::State(cloth);
    if (state.scene == this)
        state.scene = nullptr;
}

// Fills the buffer in order of creation and stops at its size, returning the number written.
// PxKitClothCount gives the full number.
uint32_t PxScene::getCloths(PxCloth** buffer, uint32_t size) const
{
    uint32_t count = 0;
    for (PxCloth* cloth : AllCloths())
    {
        if (PxClothAccess::State(*cloth)->scene == this && count < size)
            buffer[count++] = cloth;
    }
    return count;
}

uint32_t PxKitClothCount(const PxScene& scene)
{
    uint32_t count = 0;
    for (PxCloth* cloth : AllCloths())
        count += PxClothAccess::State(*cloth)->scene == &scene ? 1 : 0;
    return count;
}

// Gravity is read once, so all cloths of the scene get the same value for this step.
void PxClothsStep(PxScene& scene, float elapsed)
{
    const PxVec3 gravity = scene.getGravity();
    for (PxCloth* cloth : AllCloths())
    {
        PxClothState& state = *PxClothAccess::State(*cloth);
        if (state.scene == &scene)
            StepCloth(state, elapsed, gravity);
    }
}

// Unlinks the cloths without releasing them. removeActor ignores those in other scenes, so no test
// is needed here.
void PxClothsSceneReleased(PxScene& scene)
{
    for (PxCloth* cloth : AllCloths())
        scene.removeActor(*cloth);
}

void PxClothsPhysicsReleased(PxPhysics& physics)
{
    // Collected first because release erases from the shared list, which would break a loop
    // running over it.
    std::vector<PxCloth*> mine;
    for (PxCloth* cloth : AllCloths())
    {
        if (PxClothAccess::State(*cloth)->physics == &physics)
            mine.push_back(cloth);
    }
    for (PxCloth* cloth : mine)
        cloth->release();
}

// --- Cloth settings ---

PxClothFabric* PxCloth::getFabric() const
{
    return m_State->fabric;
}
uint32_t PxCloth::getNbParticles() const
{
    return uint32_t(m_State->current.size());
}
// Hands out pointers straight into the cloth's arrays, so writes take effect without a copy back.
// A second lock before unlock gets null.
PxClothParticleData* PxCloth::lockParticleData()
{
    if (m_State->locked)
        return nullptr;
    m_State->locked = true;
    m_State->lock.particles = m_State->current.data();
    m_State->lock.previousParticles = m_State->previous.data();
    return &m_State->lock;
}
// Clears the pointers too, so they have to be fetched again with a new lock.
void PxClothParticleData::unlock()
{
    if (m_Cloth != nullptr)
        PxClothAccess::State(*m_Cloth)->locked = false;
    particles = previousParticles = nullptr;
}
// Giving only current positions also sets the previous ones, which stops the cloth; giving both
// sets its speed as well. Each array must hold one entry a particle. The quiet count restarts, but
// a sleeping cloth stays asleep until wakeUp.
void PxCloth::setParticles(const PxClothParticle* current, const PxClothParticle* previous)
{
    const size_t n = m_State->current.size();
    if (current != nullptr)
        std::copy(current, current + n, m_State->current.begin());
    if (previous != nullptr)
        std::copy(previous, previous + n, m_State->previous.begin());
    else if (current != nullptr)
        std::copy(current, current + n, m_State->previous.begin());
    m_State->quietSteps = 0;
}
// A jump: the local positions stay as they are, so the cloth goes along rigidly and feels no
// inertia. Any pending target is dropped.
void PxCloth::setGlobalPose(const PxTransform& pose)
{
    m_State->pose = m_State->target = pose;
    m_State->hasTarget = false;
}
PxTransform PxCloth::getGlobalPose() const
{
    return m_State->pose;
}
// The move is left to the next step, which applies the inertia scale. Only a pose that differs
// from the present one wakes the cloth, so repeating the same target each frame lets it sleep.
void PxCloth::setTargetPose(const PxTransform& pose)
{
    const PxTransform& from = m_State->pose;
    if (pose.p.x != from.p.x || pose.p.y != from.p.y || pose.p.z != from.p.z || pose.q.x != from.q.x ||
        pose.q.y != from.q.y || pose.q.z != from.q.z || pose.q.w != from.q.w)
        wakeUp();
    m_State->target = pose;
    m_State->hasTarget = true;
}
void PxCloth::clearInterpolation()
{
    m_State->target = m_State->pose;
    m_State->hasTarget = false;
}
void PxCloth::setInertiaScale(float scale)
{
    m_State->inertiaScale = scale;
}
float PxCloth::getInertiaScale() const
{
    return m_State->inertiaScale;
}
// Null removes the constraints; otherwise one entry a particle is read.
void PxCloth::setMotionConstraints(const PxClothParticleMotionConstraint* constraints)
{
    if (constraints == nullptr)
        m_State->motion.clear();
    else
        m_State->motion.assign(constraints, constraints + m_State->current.size());
}
// The caller's array must hold getNbMotionConstraints entries. Without constraints it is left
// untouched and the result is false.
bool PxCloth::getMotionConstraints(PxClothParticleMotionConstraint* constraints) const
{
    if (m_State->motion.empty())
        return false;
    std::copy(m_State->motion.begin(), m_State->motion.end(), constraints);
    return true;
}
uint32_t PxCloth::getNbMotionConstraints() const
{
    return uint32_t(m_State->motion.size());
}
void PxCloth::setSeparationConstraints(const PxClothParticleSeparationConstraint* constraints)
{
    if (constraints == nullptr)
        m_State->separation.clear();
    else
        m_State->separation.assign(constraints, constraints + m_State->current.size());
}
uint32_t PxCloth::getNbSeparationConstraints() const
{
    return uint32_t(m_State->separation.size());
}
// Replaces all spheres. Too many are reported, and the first 32 are still used.
void PxCloth::setCollisionSpheres(const PxClothCollisionSphere* spheres, uint32_t count)
{
    if (count > kMaxCollisionSpheres)
    {
        m_State->physics->getFoundation().report(PxErrorCode::eINVALID_PARAMETER,
                                                 "PxCloth::setCollisionSpheres: at most 32 spheres", __FILE__,
                                                 __LINE__);
        count = kMaxCollisionSpheres;
    }
    m_State->spheres.assign(spheres, spheres + count);
    // Capsules past the new spheres go.
    std::vector<uint32_t>& capsules = m_State->capsules;
    std::vector<uint32_t> kept;
    for (size_t i = 0; i + 1 < capsules.size(); i += 2)
    {
        // Both ends must survive. Going from four spheres to two keeps capsule 0-1 and drops 1-3.
        if (capsules[i] < count && capsules[i + 1] < count)
        {
            kept.push_back(capsules[i]);
            kept.push_back(capsules[i + 1]);
        }
    }
    capsules.swap(kept);
}
// The spheres must be set first, since the capsule refers to them by index and follows them when
// they are replaced. An index out of range is reported and nothing is added.
void PxCloth::addCollisionCapsule(uint32_t first, uint32_t second)
{
    if (first >= m_State->spheres.size() || second >= m_State->spheres.size())
    {
        m_State->physics->getFoundation().report(PxErrorCode::eINVALID_PARAMETER,
                                                 "PxCloth::addCollisionCapsule: no such sphere", __FILE__, __LINE__);
        return;
    }
    m_State->capsules.push_back(first);
    m_State->capsules.push_back(second);
}
uint32_t PxCloth::getNbCollisionSpheres() const
{
    return uint32_t(m_State->spheres.size());
}
uint32_t PxCloth::getNbCollisionCapsules() const
{
    return uint32_t(m_State->capsules.size() / 2);
}
// Either pointer may be null to skip that part. The capsule array needs two entries for each
// capsule counted by getNbCollisionCapsules.
void PxCloth::getCollisionData(PxClothCollisionSphere* spheres, uint32_t* capsules) const
{
    if (spheres != nullptr)
        std::copy(m_State->spheres.begin(), m_State->spheres.end(), spheres);
    if (capsules != nullptr)
        std::copy(m_State->capsules.begin(), m_State->capsules.end(), capsules);
}
// Takes four indices a virtual particle. A null array counts as empty whatever its count says.
void PxCloth::setVirtualParticles(uint32_t count, const uint32_t* indices, uint32_t weightCount, const PxVec3* weights)
{
    m_State->virtualIndices.assign(indices, indices + (indices != nullptr ? size_t(count) * 4 : 0));
    m_State->virtualWeights.assign(weights, weights + (weights != nullptr ? weightCount : 0));
}
uint32_t PxCloth::getNbVirtualParticles() const
{
    return uint32_t(m_State->virtualIndices.size() / 4);
}
void PxCloth::setStretchConfig(PxClothFabricPhaseType::Enum type, const PxClothStretchConfig& config)
{
    const uint32_t phase = PhaseIndex(type);
    if (phase < kPhaseCount)
        m_State->stretch[phase] = config;
}
PxClothStretchConfig PxCloth::getStretchConfig(PxClothFabricPhaseType::Enum type) const
{
    const uint32_t phase = PhaseIndex(type);
    return phase < kPhaseCount ? m_State->stretch[phase] : PxClothStretchConfig();
}
void PxCloth::setTetherConfig(const PxClothTetherConfig& config)
{
    m_State->tether = config;
}
PxClothTetherConfig PxCloth::getTetherConfig() const
{
    return m_State->tether;
}
void PxCloth::setDampingCoefficient(const PxVec3& damping)
{
    // Held between 0 and 1 so that the share of speed kept in StepCloth is never negative or above
    // one.
    m_State->damping = {std::clamp(damping.x, 0.0f, 1.0f), std::clamp(damping.y, 0.0f, 1.0f),
                        std::clamp(damping.z, 0.0f, 1.0f)};
}
PxVec3 PxCloth::getDampingCoefficient() const
{
    return m_State->damping;
}
void PxCloth::setFrictionCoefficient(float friction)
{
    m_State->friction = std::clamp(friction, 0.0f, 1.0f);
}
float PxCloth::getFrictionCoefficient() const
{
    return m_State->friction;
}
void PxCloth::setCollisionMassScale(float scale)
{
    m_State->collisionMassScale = std::max(0.0f, scale);
}
float PxCloth::getCollisionMassScale() const
{
    return m_State->collisionMassScale;
}
void PxCloth::setSolverFrequency(float frequency)
{
    // The lower bound keeps the substep count worked out from it positive and meaningful.
    m_State->frequency = std::max(1.0f, frequency);
}
float PxCloth::getSolverFrequency() const
{
    return m_State->frequency;
}
void PxCloth::setSleepLinearVelocity(float velocity)
{
    m_State->sleepVelocity = std::max(0.0f, velocity);
}
float PxCloth::getSleepLinearVelocity() const
{
    return m_State->sleepVelocity;
}
void PxCloth::setExternalAcceleration(const PxVec3& acceleration)
{
    m_State->external = acceleration;
}
PxVec3 PxCloth::getExternalAcceleration() const
{
    return m_State->external;
}
void PxCloth::setActorFlag(PxActorFlag::Enum flag, bool value)
{
    // The operators work on int, so the result is cast back to the stored width.
    m_State->actorFlags = value ? uint8_t(m_State->actorFlags | flag) : uint8_t(m_State->actorFlags & ~flag);
}
uint8_t PxCloth::getActorFlags() const
{
    return m_State->actorFlags;
}
void PxCloth::setClothFlag(PxClothFlag::Enum flag, bool value)
{
    m_State->clothFlags = value ? uint16_t(m_State->clothFlags | flag) : uint16_t(m_State->clothFlags & ~flag);
}
uint16_t PxCloth::getClothFlags() const
{
    return m_State->clothFlags;
}
bool PxCloth::isSleeping() const
{
    return m_State->sleeping;
}
void PxCloth::putToSleep()
{
    m_State->sleeping = true;
}
void PxCloth::wakeUp()
{
    m_State->sleeping = false;
    m_State->quietSteps = 0;
}
// Bounds in world space, worked out afresh from the current particles on each call. The inflation
// is a factor about the centre, not a margin: a range of 0 to 2 with factor 1.5 becomes -0.5 to
// 2.5, and 1 gives the exact box.
PxBounds3 PxCloth::getWorldBounds(float inflation) const
{
    PxBounds3 bounds;
    if (m_State->current.empty())
    {
        // Without particles the box shrinks to the cloth's position.
        bounds.minimum = bounds.maximum = m_State->pose.p;
        return bounds;
    }
    const float big = std::numeric_limits<float>::max();
    // Starts inside out, so the first particle sets both corners.
    PxVec3 lo{big, big, big}, hi{-big, -big, -big};
    for (const PxClothParticle& particle : m_State->current)
    {
        const PxVec3 p = Apply(m_State->pose, particle.pos);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const PxVec3 centre = Scale(Add(lo, hi), 0.5f);
    const PxVec3 half = Scale(Sub(hi, lo), 0.5f * inflation);
    bounds.minimum = Sub(centre, half);
    bounds.maximum = Add(centre, half);
    return bounds;
}
PxScene* PxCloth::getScene() const
{
    return m_State->scene;
}
