// The legacy emitter that starts particles on a mesh: on its vertices (at
// random or walking them in order) or on its triangles' surfaces, pushed
// along the surface normal.
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/VertexData.h"
#include "Runtime/ParticlesLegacy/ParticleEmitter.h"

class Mesh;

class MeshParticleEmitter : public ParticleEmitter
{
public:
    static constexpr int32_t kClassID = ClassID_MeshParticleEmitter;
    using Super = ParticleEmitter;
    static void RegisterClass() { RegisterObjectClass<MeshParticleEmitter>("MeshParticleEmitter", false); }
    static void InitializeClass();
    static void CleanupClass();

    MeshParticleEmitter(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void Reset() override;

    // What every particle of one batch is started from. Without normals the
    // normal stream is null; vertices index 0 .. vertexCount - 1.
    struct Source
    {
        Vector3f velocityOffset;
        Matrix4x4f scale;
        Matrix3x3f localRotation;
        Matrix3x3f normalTransform;
        float dt = 0.0f;
        StrideIterator<Vector3f> vertices;
        StrideIterator<Vector3f> normals;
        uint32_t vertexCount = 0;
    };
    void SetupParticle(int vertexIndex, Particle& p, const Source& source) const;
    void SetupParticleStrip(Particle& p, const Source& source, const uint16_t* indices, int indexCount) const;
    void SetupParticleTri(Particle& p, const Source& source, const uint16_t* indices, int triangleCount) const;

    bool& InterpolateTriangles() { return m_InterpolateTriangles; }
    bool& Systematic() { return m_Systematic; }
    float& MinNormalVelocity() { return m_MinNormalVelocity; }
    float& MaxNormalVelocity() { return m_MaxNormalVelocity; }
    PPtr<Mesh>& MeshReference() { return m_Mesh; }
    int32_t GetVertexIndex() const { return m_VertexIndex; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<MeshParticleEmitter> kTransferRedirects;

protected:
    void SetupParticles(ParticleArray& particles, const Vector3f& velocityOffset, const Matrix3x3f& localRotation,
                        int firstIndex) override;

private:
    // Steps shared by every start: position along the frame's path, the
    // normal speed and the common tail. point is scaled, normal final.
    void StartAt(Particle& p, const Source& source, const Vector3f& point, const Vector3f& normal) const;
    // The barycentric pick on the triangle of three in-range vertex indices.
    void StartOnTriangle(Particle& p, const Source& source, uint32_t a, uint32_t b, uint32_t c) const;
    Vector3f TransformedNormal(const Source& source, const Vector3f& normal) const;

    bool m_InterpolateTriangles = false;
    bool m_Systematic = false;
    float m_MinNormalVelocity = 0.0f;
    float m_MaxNormalVelocity = 0.0f;
    int32_t m_VertexIndex = 0;
    PPtr<Mesh> m_Mesh;
};

void RegisterClass_MeshParticleEmitter();
