/*
 * Starts legacy particles on a mesh: on its vertices in turn, on random vertices, or at random
 * points of its triangles. SetupParticles gathers the frame's transforms and mesh pointers into a
 * Source, then picks one of the setup methods for each new particle. All of them draw the energy
 * first and end in StartAt, which sets position and velocity. A mesh that can't be used is
 * replaced by a single vertex at the emitter, so particles still appear.
 */
#include "Runtime/ParticlesLegacy/MeshParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

namespace
{
// A strip whose draws keep landing past its last whole triangle takes the
// first whole one after this many: the walk never runs unbounded.
constexpr int kMaxStripRedraws = 64;

// Tests the strip triangle that ends at last, which must be at least 2. Strips repeat an index to
// join pieces, so 4, 4, 5 has no area; a corner beyond the vertex count is rejected too, which
// lets callers read the vertices unchecked.
bool Degenerate(const uint16_t* indices, int last, uint32_t vertexCount)
{
    const uint16_t a = indices[last - 2], b = indices[last - 1], c = indices[last];
    return a == b || b == c || a == c || a >= vertexCount || b >= vertexCount || c >= vertexCount;
}

// Lets the mesh filter reach the emitter's mesh through a plain function pointer. The cast is
// unchecked, so the component must be a MeshParticleEmitter.
PPtr<Mesh>& EmitterMeshReference(Component& emitter)
{
    return static_cast<MeshParticleEmitter&>(emitter).MeshReference();
}
}  // namespace

MeshParticleEmitter::MeshParticleEmitter(MemLabelId label, ObjectCreationMode mode) : ParticleEmitter(label, mode) {}

void MeshParticleEmitter::Reset()
{
    Super::Reset();
    m_InterpolateTriangles = false;
    m_Systematic = false;
    m_MinNormalVelocity = 0.0f;
    m_MaxNormalVelocity = 0.0f;
}

void MeshParticleEmitter::InitializeClass()
{
    GlobalCallbacks::Get().levelLoadRandomReset.Register(&ResetRandSeedForMeshParticleEmitter);
    SetMeshFilterEmitterMesh(&EmitterMeshReference);
}

// Undoes both hooks of InitializeClass, so neither the callback list nor the mesh filter keeps a
// pointer to this class's functions.
void MeshParticleEmitter::CleanupClass()
{
    GlobalCallbacks::Get().levelLoadRandomReset.Unregister(&ResetRandSeedForMeshParticleEmitter);
    SetMeshFilterEmitterMesh(nullptr);
}

void RegisterClass_MeshParticleEmitter()
{
    RegisterInitializeClassCallback(ClassID_MeshParticleEmitter, &MeshParticleEmitter::RegisterClass,
                                    &MeshParticleEmitter::InitializeClass, nullptr, &MeshParticleEmitter::CleanupClass);
}

// Everything that is the same for the whole batch is worked out once before the loops.
void MeshParticleEmitter::SetupParticles(ParticleArray& particles, const Vector3f& velocityOffset,
                                         const Matrix3x3f& localRotation, int firstIndex)
{
    Source source;
    source.velocityOffset = velocityOffset;
    source.localRotation = localRotation;
    // Stays the identity when the emitter has no transform.
    source.scale = Matrix4x4f::identity;
    if (const Transform* transform = QueryComponent<Transform>())
        transform->CalculateTransformMatrixScaleDelta(source.scale);
    source.normalTransform = localRotation;
    source.normalTransform *= Matrix3x3f(source.scale);
    // Normals need the inverse transpose to stay perpendicular under uneven scale. With x doubled,
    // the surface direction (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1, 0) becomes (0.5,
    // 1, 0): their product is still 0. The length changes, which is why TransformedNormal
    // normalises.
    source.normalTransform.InvertTranspose();
    source.dt = FrameDelta();

    const Mesh* mesh = m_Mesh;
    const SubMesh* subMesh = mesh != nullptr && mesh->GetSubMeshCount() != 0 ? &mesh->GetSubMesh(0) : nullptr;
    const uint16_t* indices = subMesh != nullptr ? mesh->GetSubMeshBuffer16(0) : nullptr;
    uint32_t indexCount = 0;
    if (indices != nullptr)
    {
        // Never past the index buffer, whatever the sub-mesh claims.
        const size_t bytes = mesh->GetIndexBuffer().size() - subMesh->firstByte;
        // Two bytes an index: with 10 bytes left, a claimed count of 12 is cut to 5.
        indexCount = uint32_t(std::min<size_t>(subMesh->indexCount, bytes / 2));
    }
    if (mesh != nullptr && mesh->HasVertexData())
    {
        source.vertices = mesh->GetChannelBegin<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
        source.normals = mesh->GetChannelBegin<Vector3f>(kShaderChannelNormal, kChannelFormatFloat, 3);
        // A mesh without positions counts as having no vertices, which leads to the fallback
        // below.
        source.vertexCount = source.vertices.IsNull() ? 0 : mesh->GetVertexCount();
    }
    // Systematic emission wins when both options are set.
    const bool interpolate = m_InterpolateTriangles && !m_Systematic;
    // Triangles need three indices: fewer starts particles as no mesh would.
    if (subMesh == nullptr || indexCount == 0 || source.vertexCount == 0 || (interpolate && indexCount < 3))
    {
        const Vector3f origin = Vector3f::zero;
        // A stride of 0 over one local point poses as a mesh of one vertex, so the usual
        // SetupParticle serves here too. The null normals leave out the normal velocity. The point
        // must outlive the loop, as the iterator only refers to it.
        source.vertices = StrideIterator<Vector3f>(const_cast<Vector3f*>(&origin), 0);
        source.normals = StrideIterator<Vector3f>();
        source.vertexCount = 1;
        for (size_t i = size_t(firstIndex); i < particles.size(); ++i)
        {
            SetupParticle(0, particles[i], source);
            m_PrivateInfo.bounds.Encapsulate(particles[i].position);
        }
        return;
    }

    for (size_t i = size_t(firstIndex); i < particles.size(); ++i)
    {
        Particle& p = particles[i];
        if (m_Systematic)
        {
            // The index carries over from earlier calls, and the mesh may have fewer vertices by
            // now, so it is checked before use.
            if (m_VertexIndex < 0 || uint32_t(m_VertexIndex) >= source.vertexCount)
                m_VertexIndex = 0;
            SetupParticle(m_VertexIndex, p, source);
            // Three vertices give 0, 1, 2, 0 and so on, across frames as well.
            m_VertexIndex = uint32_t(m_VertexIndex + 1) >= source.vertexCount ? 0 : m_VertexIndex + 1;
        }
        else if (interpolate)
        {
            // A strip is passed with its index count, a list with its triangle count; 8 list
            // indices make 2 triangles and the last 2 are ignored.
            if (subMesh->topology == kPrimitiveTriangleStrip)
                SetupParticleStrip(p, source, indices, int(indexCount));
            else if (subMesh->topology == kPrimitiveTriangles)
                SetupParticleTri(p, source, indices, int(indexCount / 3));
            else
                continue;  // stays a zero record: dead at the animator's first look
        }
        else
            SetupParticle(int(MeshEmitterRand().Get() % source.vertexCount), p, source);
        m_PrivateInfo.bounds.Encapsulate(p.position);
    }
}

Vector3f MeshParticleEmitter::TransformedNormal(const Source& source, const Vector3f& normal) const
{
    // The matrix already holds the rotation, so the result must not be rotated again. A zero
    // normal stays zero instead of being divided by its length.
    const Vector3f n = source.normalTransform.MultiplyVector3(normal);
    const float length = Magnitude(n);
    return length > 0.0f ? n / length : Vector3f::zero;
}

// The shared end of each setup path. The point must come scaled but not rotated, since the
// rotation is applied here; the normal must come fully transformed. InitParticleEnergy has to run
// before this.
void MeshParticleEmitter::StartAt(Particle& p, const Source& source, const Vector3f& point,
                                  const Vector3f& normal) const
{
    Rand& rand = MeshEmitterRand();
    const float s = RandomRange(rand, 0.0f, source.dt);
    const float b = rand.GetFloat();
    p.position = m_PrevEmitterPos + source.velocityOffset * s + (m_EmitterPos - m_PrevEmitterPos) * b +
                 source.localRotation.MultiplyVector3(point);
    // This assigns the velocity, so the random part can only be added afterwards.
    p.velocity = source.velocityOffset + normal * RandomRange(rand, m_MinNormalVelocity, m_MaxNormalVelocity);
    AddRandomVelocity(rand, p, source.localRotation);
    FinishParticle(rand, p);
}

// The caller keeps vertexIndex below source.vertexCount; nothing checks it here.
void MeshParticleEmitter::SetupParticle(int vertexIndex, Particle& p, const Source& source) const
{
    InitParticleEnergy(MeshEmitterRand(), p, source.dt);
    const Vector3f point = source.scale.MultiplyPoint3(*(source.vertices + uint32_t(vertexIndex)));
    const Vector3f normal =
        source.normals.IsNull() ? Vector3f::zero : TransformedNormal(source, *(source.normals + uint32_t(vertexIndex)));
    StartAt(p, source, point, normal);
}

void MeshParticleEmitter::StartOnTriangle(Particle& p, const Source& source, uint32_t a, uint32_t b,
                                          uint32_t c) const
{
    Rand& rand = MeshEmitterRand();
    float u = rand.GetFloat();
    float w = rand.GetFloat();
    // Folds the half of the unit square outside the triangle back into it, which keeps the spread
    // even. Draws of 0.75 and 0.5 become 0.25 and 0.5, leaving v = 0.25; unfolded, v would be
    // -0.25 and the point would lie outside.
    if (u + w > 1.0f)
    {
        u = 1.0f - u;
        w = 1.0f - w;
    }
    const float v = 1.0f - u - w;
    const Vector3f point = *(source.vertices + a) * u + *(source.vertices + b) * w + *(source.vertices + c) * v;
    Vector3f normal = Vector3f::zero;
    // The corner normals are blended with the point's own weights first, then transformed and
    // normalised once.
    if (!source.normals.IsNull())
        normal = TransformedNormal(
            source, *(source.normals + a) * u + *(source.normals + b) * w + *(source.normals + c) * v);
    StartAt(p, source, source.scale.MultiplyPoint3(point), normal);
}

void MeshParticleEmitter::SetupParticleTri(Particle& p, const Source& source, const uint16_t* indices,
                                           int triangleCount) const
{
    Rand& rand = MeshEmitterRand();
    InitParticleEnergy(rand, p, source.dt);
    const uint32_t draw = rand.Get();
    // The draw is taken before the count is tested, so the generator advances equally either way.
    // Triangle 2 reads indices 6, 7 and 8.
    const uint32_t t = triangleCount > 0 ? draw % uint32_t(triangleCount) : 0;
    const uint32_t a = indices[3 * t], b = indices[3 * t + 1], c = indices[3 * t + 2];
    // A corner the mesh lacks starts the particle as no mesh would.
    if (a >= source.vertexCount || b >= source.vertexCount || c >= source.vertexCount)
        StartAt(p, source, Vector3f::zero, Vector3f::zero);
    else
        StartOnTriangle(p, source, a, b, c);
}

// Picks a triangle by its last index. At least three indices are needed, as the draw divides by
// indexCount - 2; SetupParticles sends shorter strips to the fallback.
void MeshParticleEmitter::SetupParticleStrip(Particle& p, const Source& source, const uint16_t* indices,
                                             int indexCount) const
{
    Rand& rand = MeshEmitterRand();
    InitParticleEnergy(rand, p, source.dt);
    // Six indices give a last index from 2 to 5, one for each of the strip's four triangles.
    const auto drawLast = [&] { return 2 + int(rand.Get() % uint32_t(indexCount - 2)); };
    int last = drawLast();
    if (Degenerate(indices, last, source.vertexCount))
    {
        // The scan runs only after a bad first draw. It proves that a whole triangle exists,
        // without which the redraw loop could not end, and keeps that triangle as the final
        // choice.
        int firstWhole = -1;
        for (int j = 2; j < indexCount && firstWhole < 0; ++j)
            if (!Degenerate(indices, j, source.vertexCount))
                firstWhole = j;
        if (firstWhole < 0)
        {
            // No whole triangle at all: the particle starts on the drawn
            // vertex, or at the emitter when the mesh lacks it.
            const uint32_t vertex = indices[last];
            if (vertex < source.vertexCount)
            {
                const Vector3f point = source.scale.MultiplyPoint3(*(source.vertices + vertex));
                StartAt(p, source, point,
                        source.normals.IsNull() ? Vector3f::zero
                                                : TransformedNormal(source, *(source.normals + vertex)));
            }
            else
                StartAt(p, source, Vector3f::zero, Vector3f::zero);
            return;
        }
        for (int redraws = 0;; ++redraws)
        {
            last = redraws < kMaxStripRedraws ? drawLast() : firstWhole;
            if (!Degenerate(indices, last, source.vertexCount))
                break;
            // Walks on from a bad draw to the next whole triangle; running off the end means
            // another draw. Once the redraws are used up, last is firstWhole and the test above
            // ends the loop.
            while (last < indexCount && Degenerate(indices, last, source.vertexCount))
                ++last;
            if (last < indexCount)
                break;
        }
    }
    // The alternating winding of a strip doesn't matter, because normals come from the vertices
    // and not from the corner order.
    StartOnTriangle(p, source, indices[last - 2], indices[last - 1], indices[last]);
}

template <class TransferFunction>
void MeshParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_InterpolateTriangles, "m_InterpolateTriangles");
    transfer.Transfer(m_Systematic, "m_Systematic");
    // Pads after the two flags so that the floats start aligned; new flags belong before this
    // call.
    transfer.Align();
    transfer.Transfer(m_MinNormalVelocity, "m_MinNormalVelocity");
    transfer.Transfer(m_MaxNormalVelocity, "m_MaxNormalVelocity");
    transfer.Transfer(m_Mesh, "m_Mesh");
}
const ObjectTransferRedirects<MeshParticleEmitter> MeshParticleEmitter::kTransferRedirects;
// The tests stream this class straight (a round trip through its stored
// form): an optimised build inlines the redirects' uses and emits no copy of
// these to link to.
template void MeshParticleEmitter::Transfer(StreamedBinaryWrite<false>&);
template void MeshParticleEmitter::Transfer(StreamedBinaryRead<false>&);
