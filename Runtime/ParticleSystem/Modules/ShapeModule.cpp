/*
 * Places newly started particles on or in an emitter shape and turns their velocity to match.
 * Start picks one instance of StartTpl by shape type; its loop draws a local point and direction
 * per particle and hands them to EmitterStoreData, which applies scale and matrix. Position and
 * speed must already be in the store, because the point is added to the one and the other is kept.
 * Mesh shapes draw from vertex and triangle tables that DidModifyMeshData rebuilds from the
 * resolved mesh. All draws come from m_Random in sequence, so changing the number or order of
 * draws changes every later particle for a given seed.
 */
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Mesh/Stripify.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"

namespace
{
const float kPi = 3.1415927f;

inline float Frac(uint32_t r)
{
    return RandomToFloat(r);
}

// Mirrors Frac: a fraction of 0.25 gives 0.75. Swapping the two helpers changes the shapes a seed
// produces.
inline float U(uint32_t r)
{
    return 1.0f - RandomToFloat(r);
}

[[gnu::always_inline]] inline Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    // A vector too short to carry a direction becomes zero, which avoids dividing by almost
    // nothing.
    return length > 0.00001f ? v / length : Vector3f::zero;
}

inline void Normalize2D(float& x, float& y)
{
    const float length = std::sqrt(x * x + y * y);
    if (length > 0.00001f)
    {
        x /= length;
        y /= length;
    }
    else
    {
        x = y = 0.0f;
    }
}

// A point of the unit sphere's surface from two draws: z, then the angle.
inline Vector3f SpherePoint(Rand& random)
{
    // A z spread evenly over -1 to 1 covers the sphere's surface evenly, since slices of equal
    // height have equal area.
    const float z = 1.0f - 2.0f * Frac(random.Get());
    const float phi = 2.0f * kPi * U(random.Get());
    // Rounding can push z * z just above 1, and the max keeps the root from turning into NaN.
    const float rho = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3f(rho * std::cos(phi), rho * std::sin(phi), z);
}

inline void DiskPoint(Rand& random, float& dx, float& dy)
{
    const float phi = 2.0f * kPi * U(random.Get());
    // The root spreads points evenly over the disk's area: a draw of 0.25 gives radius 0.5, and
    // the inner half radius holds a quarter of the area.
    const float rho = std::sqrt(U(random.Get()));
    dx = rho * std::cos(phi);
    dy = rho * std::sin(phi);
}

// Inlined into each shape loop: the call would cost more than its work.
[[gnu::always_inline]] inline void EmitterStoreData(const Matrix4x4f& m, const Vector3f& scale, ParticleSystemParticles& ps, size_t i, Vector3f p,
                      Vector3f d, Rand& random, bool randomDirection)
{
    // Replaces the shape's own direction and takes two more draws, after those for the position.
    if (randomDirection)
        d = SpherePoint(random);
    const Vector3f dn = NormalizeOrZero(d);
    // The emitter scale stretches the point only; the direction was normalized before and keeps
    // its angle.
    p = Scale(p, scale);
    const Vector3f moved = m.MultiplyVector3(p);
    ps.position[i] += moved;
    // Only the length of the existing velocity is kept. A zero direction, as at a sphere's centre
    // or on a mesh without normals, therefore stops the particle.
    const float speed = Magnitude(ps.velocity[i]);
    ps.velocity[i] = m.MultiplyVector3(dn * speed);
    if (ps.usesAxisOfRotation)
    {
        const Vector3f z(0.0f, 0.0f, 1.0f);
        Vector3f axis = Cross(z, dn);
        // The cross product's length is the sine of the angle to z, so 0.01 squared means within
        // about 5.7 degrees of the axis. The offset from the emitter is tried next, then plain y,
        // so Normalize does not get a near-zero vector.
        if (SqrMagnitude(axis) <= 0.01f)
            axis = Cross(z, moved);
        if (SqrMagnitude(axis) <= 0.01f)
            axis = Vector3f(0.0f, 1.0f, 0.0f);
        ps.axisOfRotation[i] = Normalize(axis);
    }
}

uint8_t MulByte(uint8_t c, uint8_t p)
{
    // The + 1 lets 255 act as exactly one: (256 * p) >> 8 = p. With c = 127 and p = 200 the result
    // is 100, and c = 0 gives 0.
    return uint8_t(((c + 1) * p) >> 8);
}
}  // namespace

ShapeModule::ShapeModule()
    : ParticleSystemModule(true), m_Type(kCone), m_Radius(1.0f), m_Angle(25.0f), m_Length(5.0f), m_BoxX(1.0f),
      m_BoxY(1.0f), m_BoxZ(1.0f), m_Arc(360.0f), m_PlacementMode(kVertex), m_RandomDirection(false),
      m_ResolvedMesh(nullptr), m_MeshArea(0.0f), m_Seed(0), m_Random(0)
{
}

void ShapeModule::AwakeFromLoad(Object* system, const ParticleSystemReadOnlyState& roState)
{
    // The node may still hang in the user list of an earlier mesh, so it is unlinked before it
    // joins another.
    m_MeshNode.RemoveFromList();
    m_MeshNode.SetData(system);
    m_ResolvedMesh = m_Mesh;
    if (m_ResolvedMesh != nullptr)
        m_ResolvedMesh->AddObjectUser(m_MeshNode);
    // Reads m_ResolvedMesh, so it has to come after the assignment above.
    DidModifyMeshData();
    ResetSeed(roState);
}

void ShapeModule::ResetSeed(const ParticleSystemReadOnlyState& roState)
{
    // A seed of 0 means none was chosen, and a global one is taken instead.
    m_Seed = roState.randomSeed != 0 ? roState.randomSeed : GetGlobalRandomSeed();
    m_Random.SetSeed(m_Seed);
}

void ShapeModule::CheckConsistency()
{
    m_Type = std::clamp<int32_t>(m_Type, 0, kMaxType);
    m_PlacementMode = std::clamp<int32_t>(m_PlacementMode, kVertex, kTriangle);
    // Written so that NaN lands on the lower bound.
    m_Angle = m_Angle > 0.0f ? std::min(m_Angle, 90.0f) : 0.0f;
    // The radius keeps a small positive floor, while lengths, box sides and angles may go down to
    // 0.
    m_Radius = m_Radius > 0.01f ? m_Radius : 0.01f;
    for (float* v : {&m_Length, &m_BoxX, &m_BoxY, &m_BoxZ})
        *v = *v > 0.0f ? *v : 0.0f;
    m_Arc = m_Arc > 0.0f ? std::min(m_Arc, 360.0f) : 0.0f;
}

void ShapeModule::SetMeshData(const ShapeMeshSource* source)
{
    // The tables and the area are emptied first, so the early return leaves a module with no mesh
    // rather than a stale one.
    m_Vertices.clear();
    m_Triangles.clear();
    m_MeshArea = 0.0f;
    if (source == nullptr || source->positions == nullptr || (source->topology != 0 && source->topology != 1))
        return;
    const size_t vertexCount = source->vertexCount;
    m_Vertices.resize_uninitialized(vertexCount);
    for (size_t v = 0; v < vertexCount; ++v)
    {
        m_Vertices[v].position = source->positions[v];
        // A missing normal becomes zero, and EmitterStoreData then gives the particle no velocity.
        m_Vertices[v].normal = source->normals != nullptr ? source->normals[v] : Vector3f::zero;
        // White leaves the particle's colour as it is when MulByte combines the two.
        m_Vertices[v].color = source->colors != nullptr ? source->colors[v] : ColorRGBA32(255, 255, 255, 255);
    }
    auto add = [&](uint16_t a, uint16_t b, uint16_t c) {
        // Indices from stored data are not trusted to name a vertex.
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
            return;
        const Vector3f& pa = m_Vertices[a].position;
        MeshTriangleData& t = m_Triangles.push_back();
        // Half the cross product's length is the triangle's area, which later serves as its weight
        // in the random choice.
        t.area = 0.5f * Magnitude(Cross(m_Vertices[b].position - pa, m_Vertices[c].position - pa));
        t.indices[0] = a;
        t.indices[1] = b;
        t.indices[2] = c;
        m_MeshArea += t.area;
    };
    const uint16_t* idx = source->indices;
    size_t indexCount = idx != nullptr ? source->indexCount : 0;
    std::vector<uint16_t> destripped;
    if (source->topology == 1 && indexCount != 0)
    {
        // Destripify takes a signed 32-bit count, so a larger one is capped before the cast. The
        // result is an ordinary triangle list for the loop below.
        Destripify(idx, int32_t(std::min<size_t>(indexCount, INT32_MAX)), destripped);
        idx = destripped.data();
        indexCount = destripped.size();
    }
    // Indices left over after the last full triple are dropped: 7 indices give two triangles.
    for (size_t k = 0; k + 3 <= indexCount; k += 3)
        add(idx[k], idx[k + 1], idx[k + 2]);
    // With the largest triangles first, the linear scan in StoreMeshPosition tends to stop early.
    // The stable sort keeps equal areas in index order, so a seed picks the same triangles again.
    std::stable_sort(m_Triangles.begin(), m_Triangles.end(),
                     [](const MeshTriangleData& a, const MeshTriangleData& b) { return a.area > b.area; });
}

void ShapeModule::DidModifyMeshData()
{
    const Mesh* mesh = m_ResolvedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
    {
        SetMeshData(nullptr);
        return;
    }
    const int topology = mesh->GetSubMesh(0).topology;
    // Only lists and strips have triangles to place particles on. For other topologies the
    // resolved mesh is dropped too, which makes the procedural bounds those of a point.
    if (topology != kPrimitiveTriangles && topology != kPrimitiveTriangleStrip)
    {
        m_ResolvedMesh = nullptr;
        SetMeshData(nullptr);
        return;
    }
    const uint32_t vertexCount = mesh->GetVertexCount();
    dynamic_array<Vector3f> positions(kMemTempAlloc), normals(kMemTempAlloc);
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    StrideIterator<Vector3f> p = mesh->GetChannelBegin<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    if (p.IsNull())
    {
        // Without positions there is nothing to emit from, so the old tables are cleared.
        SetMeshData(nullptr);
        return;
    }
    // Holds bare pointers into the temporary arrays above. SetMeshData copies the vertices and
    // reads the indices before it returns, so the arrays need to live only until then.
    ShapeMeshSource source;
    positions.resize_uninitialized(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v, ++p)
        positions[v] = *p;
    source.positions = positions.data();
    StrideIterator<Vector3f> n = mesh->GetChannelBegin<Vector3f>(kShaderChannelNormal, kChannelFormatFloat, 3);
    if (!n.IsNull())
    {
        normals.resize_uninitialized(vertexCount);
        for (uint32_t v = 0; v < vertexCount; ++v, ++n)
            normals[v] = *n;
        source.normals = normals.data();
    }
    StrideIterator<ColorRGBA32> c = mesh->GetChannelBegin<ColorRGBA32>(kShaderChannelColor, kChannelFormatColor, 4);
    if (!c.IsNull())
    {
        colors.resize_uninitialized(vertexCount);
        for (uint32_t v = 0; v < vertexCount; ++v, ++c)
            colors[v] = *c;
        source.colors = colors.data();
    }
    source.vertexCount = vertexCount;
    source.indices = mesh->GetSubMeshBuffer16(0);
    source.indexCount = source.indices != nullptr ? mesh->GetSubMesh(0).indexCount : 0;
    // ShapeMeshSource has its own numbering: 0 is a list and 1 a strip.
    source.topology = topology == kPrimitiveTriangles ? 0 : 1;
    SetMeshData(&source);
}

void ShapeModule::StoreMeshPosition(Rand& random, bool edge, Vector3f& p, Vector3f& n, ColorRGBA32& c) const
{
    // Picks a triangle by area: with areas 3 and 1, an x up to 3 takes the first and anything
    // above takes the second.
    const float x = U(random.Get()) * m_MeshArea;
    // If rounding leaves the running sum just short of x, the choice stays at 0, the largest
    // triangle.
    size_t chosen = 0;
    float sum = 0.0f;
    for (size_t k = 0; k < m_Triangles.size(); ++k)
    {
        sum += m_Triangles[k].area;
        if (sum >= x)
        {
            chosen = k;
            break;
        }
    }
    const float b0 = Frac(random.Get());  // draw 2
    const float a0 = Frac(random.Get());  // draw 3
    float a = a0, b = b0;
    // Folds the far half of the unit square back onto the triangle, so no weight is negative. For
    // a = 0.7 and b = 0.6 this gives 0.3 and 0.4, hence weights 0.3, 0.3 and 0.4.
    if (a + b > 1.0f)
    {
        a = 1.0f - a;
        b = 1.0f - b;
    }
    float w[3] = {1.0f - a - b, a, b};
    // Moves the point onto one of two sides by sharing one weight equally between the other two
    // vertices, so the sum stays 1. With a = 0.2 and b = 0.5, the first branch gives 0.4, 0 and
    // 0.6.
    if (edge)
    {
        if (random.Get() & 1)
        {
            w[0] = 1.0f - b - a / 2.0f;
            w[1] = 0.0f;
            w[2] = b + a / 2.0f;
        }
        else
        {
            w[0] = 1.0f - a - b / 2.0f;
            w[1] = a + b / 2.0f;
            w[2] = 0.0f;
        }
    }
    const MeshTriangleData& t = m_Triangles[chosen];
    p = n = Vector3f::zero;
    float rgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int k = 0; k < 3; ++k)
    {
        const ParticleSystemEmitterMeshVertex& v = m_Vertices[t.indices[k]];
        p += v.position * w[k];
        n += v.normal * w[k];
        rgba[0] += w[k] * float(v.color.r) / 255.0f;
        rgba[1] += w[k] * float(v.color.g) / 255.0f;
        rgba[2] += w[k] * float(v.color.b) / 255.0f;
        rgba[3] += w[k] * float(v.color.a) / 255.0f;
    }
    // Clamps before scaling, since rounding in the weights can leave the sum slightly outside 0 to
    // 1; adding 0.5 rounds to the nearest byte.
    auto toByte = [](float f) { return uint8_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    c = ColorRGBA32(toByte(rgba[0]), toByte(rgba[1]), toByte(rgba[2]), toByte(rgba[3]));
}

template <int kType>
void ShapeModule::StartTpl(const ParticleSystemState& state, ParticleSystemParticles& ps, const Matrix4x4f& matrix,
                           size_t fromIndex)
{
    const float aRad = m_Angle / 360.0f * 2.0f * 3.1415927f;
    const float sa = std::sin(aRad), ca = std::cos(aRad);
    const float arcRad = m_Arc / 360.0f * 2.0f * 3.1415927f;
    const float R = m_Radius;
    // A local copy stays in registers; it is stored back at the end.
    Rand random = m_Random;
    const size_t count = ps.array_size();
    for (size_t i = fromIndex; i < count; ++i)
    {
        Vector3f p, d;
        bool randomDirection = m_RandomDirection;
        // kType is a template constant, so the branch is fixed for the whole loop and is not a
        // per-particle decision.
        switch (kType)
        {
            case kSphere:
            case kHemiSphere:
            {
                const Vector3f s = SpherePoint(random);
                // The cube root fills the volume evenly: a draw of 0.125 gives half the radius,
                // which encloses an eighth of the volume.
                const float t = std::pow(Frac(random.Get()), 0.33333334f);
                p = s * (R * t);
                // Two shapes share this case, and m_Type equals kType here because Start
                // dispatches on it. Mirroring z folds the lower half up without another draw.
                if (m_Type == kHemiSphere)
                    p.z = std::fabs(p.z);
                d = p;
                break;
            }
            case kSphereShell:
            case kHemiSphereShell:
                p = SpherePoint(random) * R;
                if (m_Type == kHemiSphereShell)
                    p.z = std::fabs(p.z);
                d = p;
                break;
            case kCone:
            {
                float dx, dy;
                DiskPoint(random, dx, dy);
                p = Vector3f(R * dx, R * dy, 0.0f);
                // A random direction for a cone is a second disk point, so the particle still
                // leaves within the cone's angle.
                if (m_RandomDirection)
                    DiskPoint(random, dx, dy);
                // The lean grows with the distance from the centre: the middle goes straight along
                // z, and the rim leans by the full angle.
                d = Vector3f(sa * dx, sa * dy, ca);
                // The direction is settled already; leaving the flag set would let
                // EmitterStoreData replace it with one from the whole sphere.
                randomDirection = false;
                break;
            }
            case kBox:
            {
                const float x = m_BoxX / 2.0f * (1.0f - 2.0f * Frac(random.Get()));
                const float y = m_BoxY / 2.0f * (1.0f - 2.0f * Frac(random.Get()));
                const float z = m_BoxZ / 2.0f * (1.0f - 2.0f * Frac(random.Get()));
                p = Vector3f(x, y, z);
                d = Vector3f(0.0f, 0.0f, 1.0f);
                break;
            }
            case kConeShell:
            {
                const float phi = 2.0f * kPi * U(random.Get());
                float c = std::cos(phi), s = std::sin(phi);
                Normalize2D(c, s);
                p = Vector3f(R * c, R * s, 0.0f);
                float dx = c, dy = s;
                if (m_RandomDirection)
                    DiskPoint(random, dx, dy);
                d = Vector3f(sa * dx, sa * dy, ca);
                randomDirection = false;
                break;
            }
            case kConeVolume:
            {
                float dx, dy;
                DiskPoint(random, dx, dy);
                d = Vector3f(sa * dx, sa * dy, ca);
                const float l = m_Length * Frac(random.Get());
                // Moves the base point up along its own direction by up to m_Length. A random
                // direction, if asked for, replaces d later and does not affect this position.
                p = Vector3f(R * dx, R * dy, 0.0f) + NormalizeOrZero(d) * l;
                break;
            }
            case kConeVolumeShell:
            {
                const float phi = 2.0f * kPi * U(random.Get());
                float c = std::cos(phi), s = std::sin(phi);
                Normalize2D(c, s);
                d = Vector3f(sa * c, sa * s, ca);
                const float l = m_Length * Frac(random.Get());
                p = Vector3f(R * c, R * s, 0.0f) + NormalizeOrZero(d) * l;
                break;
            }
            case kCircle:
            {
                const float phi = arcRad * U(random.Get());
                // The radius is drawn without a root, so points lie denser near the centre than
                // those of DiskPoint.
                const float r = R * U(random.Get());
                p = Vector3f(r * std::cos(phi), r * std::sin(phi), 0.0f);
                d = p;
                break;
            }
            case kCircleEdge:
            {
                const float phi = arcRad * U(random.Get());
                p = Vector3f(R * std::cos(phi), R * std::sin(phi), 0.0f);
                d = p;
                break;
            }
            case kSingleSidedEdge:
                p = Vector3f(R * (1.0f - 2.0f * Frac(random.Get())), 0.0f, 0.0f);
                d = Vector3f(0.0f, 1.0f, 0.0f);
                break;
            case kMesh:
            {
                // Skips the particle before any draw, leaving its position, velocity and colour as
                // they were. The check also protects the modulo below from a zero size.
                if (m_Vertices.empty() || m_Triangles.empty())
                    continue;
                ColorRGBA32 c;
                if (m_PlacementMode == kVertex)
                {
                    const ParticleSystemEmitterMeshVertex& v = m_Vertices[random.Get() % uint32_t(m_Vertices.size())];
                    p = v.position;
                    d = v.normal;
                    c = v.color;
                }
                else
                {
                    StoreMeshPosition(random, m_PlacementMode == kEdge, p, d, c);
                }
                EmitterStoreData(matrix, state.emitterScale, ps, i, p, d, random, randomDirection);
                ColorRGBA32& pc = ps.color[i];
                // Tints the particle's existing colour, so that must be set before the shape
                // module starts it.
                pc = ColorRGBA32(MulByte(c.r, pc.r), MulByte(c.g, pc.g), MulByte(c.b, pc.b), MulByte(c.a, pc.a));
                continue;
            }
            default:
                continue;
        }
        EmitterStoreData(matrix, state.emitterScale, ps, i, p, d, random, randomDirection);
    }
    // Without this the next call would repeat the same draws.
    m_Random = random;
}

void ShapeModule::Start(const ParticleSystemReadOnlyState&, const ParticleSystemState& state,
                        ParticleSystemParticles& ps, const Matrix4x4f& matrix, size_t fromIndex, float)
{
    switch (m_Type)
    {
        case kSphere: StartTpl<kSphere>(state, ps, matrix, fromIndex); break;
        case kSphereShell: StartTpl<kSphereShell>(state, ps, matrix, fromIndex); break;
        case kHemiSphere: StartTpl<kHemiSphere>(state, ps, matrix, fromIndex); break;
        case kHemiSphereShell: StartTpl<kHemiSphereShell>(state, ps, matrix, fromIndex); break;
        case kCone: StartTpl<kCone>(state, ps, matrix, fromIndex); break;
        case kBox: StartTpl<kBox>(state, ps, matrix, fromIndex); break;
        case kMesh: StartTpl<kMesh>(state, ps, matrix, fromIndex); break;
        case kConeShell: StartTpl<kConeShell>(state, ps, matrix, fromIndex); break;
        case kConeVolume: StartTpl<kConeVolume>(state, ps, matrix, fromIndex); break;
        case kConeVolumeShell: StartTpl<kConeVolumeShell>(state, ps, matrix, fromIndex); break;
        case kCircle: StartTpl<kCircle>(state, ps, matrix, fromIndex); break;
        case kCircleEdge: StartTpl<kCircleEdge>(state, ps, matrix, fromIndex); break;
        case kSingleSidedEdge: StartTpl<kSingleSidedEdge>(state, ps, matrix, fromIndex); break;
        default: break;  // types past the last are ignored
    }
}

// Computes a local box around start points and travel. Each shape gives a box of points and a
// range of directions, which are then combined with the emitter scale and the speeds.
void ShapeModule::CalculateProceduralBounds(MinMaxAABB& bounds, const Vector3f& emitterScale,
                                            Vector2f minMaxSpeed) const
{
    const float R = m_Radius;
    const float aRad = m_Angle / 360.0f * 2.0f * 3.1415927f;
    const float sa = std::sin(aRad), ca = std::cos(aRad);
    Vector3f pMin, pMax, dMin(-1.0f, -1.0f, -1.0f), dMax(1.0f, 1.0f, 1.0f);
    switch (m_Type)
    {
        case kSphere:
        case kSphereShell:
            pMin = Vector3f(-R, -R, -R);
            pMax = Vector3f(R, R, R);
            break;
        case kHemiSphere:
        case kHemiSphereShell:
            pMin = Vector3f(-R, -R, 0.0f);
            pMax = Vector3f(R, R, R);
            // Directions equal the mirrored points, so none goes below the base plane.
            dMin.z = 0.0f;
            break;
        case kCone:
        case kConeShell:
            pMin = Vector3f(-R, -R, 0.0f);
            pMax = Vector3f(R, R, 0.0f);
            dMin = Vector3f(-sa, -sa, 0.0f);
            dMax = Vector3f(sa, sa, 1.0f);
            break;
        case kBox:
            pMin = Vector3f(-m_BoxX, -m_BoxY, -m_BoxZ) * 0.5f;
            pMax = Vector3f(m_BoxX, m_BoxY, m_BoxZ) * 0.5f;
            dMin = Vector3f::zero;
            dMax = Vector3f(0.0f, 0.0f, 1.0f);
            break;
        case kMesh:
        {
            // Particles start on sub-mesh 0 alone.
            const Mesh* mesh = m_ResolvedMesh;
            if (mesh != nullptr && mesh->GetSubMeshCount() != 0)
            {
                const AABB& box = mesh->GetSubMesh(0).localAABB;
                pMin = box.GetMin();
                pMax = box.GetMax();
            }
            else
            {
                pMin = pMax = Vector3f::zero;
            }
            break;
        }
        case kConeVolume:
        case kConeVolumeShell:
        {
            // The far rim is the widest part. With radius 1, length 5 and 25 degrees it reaches 1
            // + 5 × 0.423 = 3.11 sideways and 5 × 0.906 = 4.53 along z.
            const float w = R + m_Length * sa;
            pMin = Vector3f(-w, -w, 0.0f);
            pMax = Vector3f(w, w, m_Length * ca);
            dMin = Vector3f(-sa, -sa, 0.0f);
            dMax = Vector3f(sa, sa, 1.0f);
            break;
        }
        case kCircle:
        case kCircleEdge:
            // The circle is flat, and a thickness of 0.1 each way keeps its box from having no
            // depth.
            pMin = Vector3f(-R, -R, -0.1f);
            pMax = Vector3f(R, R, 0.1f);
            break;
        default:
            pMin = Vector3f(-R, -0.1f, -0.1f);
            pMax = Vector3f(R, 0.1f, 0.1f);
            dMin = Vector3f::zero;
            dMax = Vector3f(0.0f, 1.0f, 0.0f);
            break;
    }
    pMin = Scale(pMin, emitterScale);
    pMax = Scale(pMax, emitterScale);
    const bool coneBase = m_Type == kCone || m_Type == kConeShell;
    // Flat cones are left out because their random directions stay within the cone angle, which
    // dMin and dMax already cover. The other shapes may send particles anywhere.
    if (m_RandomDirection && !coneBase)
    {
        dMin = Vector3f(-1.0f, -1.0f, -1.0f);
        dMax = Vector3f(1.0f, 1.0f, 1.0f);
        minMaxSpeed = Vector2f(std::fabs(minMaxSpeed.x), std::fabs(minMaxSpeed.y));
    }
    const float a = minMaxSpeed.x, b = minMaxSpeed.y;
    for (int k = 0; k < 3; ++k)
    {
        bounds.m_Min[k] = std::min({pMin[k], pMin[k] + b * dMin[k], a * dMin[k], a * dMax[k]});
        bounds.m_Max[k] = std::max({pMax[k], pMax[k] + b * dMax[k], a * dMin[k], a * dMax[k]});
    }
}

template <class TransferFunction>
void ShapeModule::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(m_Type, "type");
    transfer.Transfer(m_Radius, "radius");
    transfer.Transfer(m_Angle, "angle");
    transfer.Transfer(m_Length, "length");
    transfer.Transfer(m_BoxX, "boxX");
    transfer.Transfer(m_BoxY, "boxY");
    transfer.Transfer(m_BoxZ, "boxZ");
    transfer.Transfer(m_Arc, "arc");
    transfer.Transfer(m_PlacementMode, "placementMode");
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_RandomDirection, "randomDirection");
    // The bool before this may end off a boundary, so the stream is padded before whatever
    // follows.
    transfer.Align();
    // Cones of the first version always drew random directions.
    if (transfer.IsOldVersion(1) && m_Type == kCone)
        m_RandomDirection = true;
}

// The template's body is in this source file, so each transfer type used elsewhere has to be
// instantiated here; one left out shows up as a link error.
template void ShapeModule::Transfer(StreamedBinaryWrite<false>&);
template void ShapeModule::Transfer(StreamedBinaryRead<false>&);
template void ShapeModule::Transfer(StreamedBinaryRead<true>&);
template void ShapeModule::Transfer(SafeBinaryRead&);
template void ShapeModule::Transfer(ProxyTransfer&);
template void ShapeModule::Transfer(RemapPPtrTransfer&);
