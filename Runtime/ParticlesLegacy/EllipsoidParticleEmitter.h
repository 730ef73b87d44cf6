// The legacy emitter that starts particles inside an ellipsoid shell around
// the emitter, spread along the emitter's path of the frame.
#pragma once

#include "Runtime/ParticlesLegacy/ParticleEmitter.h"

// Adds only a shape to the base emitter: the base calls the SetupParticles override for new
// particles, and the shape's two values are read afresh for each one.
class EllipsoidParticleEmitter : public ParticleEmitter
{
public:
    static constexpr int32_t kClassID = ClassID_EllipsoidParticleEmitter;
    using Super = ParticleEmitter;
    static void RegisterClass() { RegisterObjectClass<EllipsoidParticleEmitter>("EllipsoidParticleEmitter", false); }
    static void InitializeClass();
    static void CleanupClass();

    EllipsoidParticleEmitter(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    // Hands out the field itself, so a write takes effect with the next particle and nothing
    // clamps it.
    Vector3f& Ellipsoid() { return m_Ellipsoid; }
    float& MinEmitterRange() { return m_MinEmitterRange; }

    void SetupParticle(Particle& p, const Vector3f& velocityOffset, const Matrix3x3f& localRotation, float dt) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<EllipsoidParticleEmitter> kTransferRedirects;

protected:
    void SetupParticles(ParticleArray& particles, const Vector3f& velocityOffset, const Matrix3x3f& localRotation,
                        int firstIndex) override;

private:
    // Half-lengths of the axes in the emitter's local space, applied before rotation.
    Vector3f m_Ellipsoid = Vector3f::one;
    // Lower end of a draw up to 1 whose cube root scales the radius: 0 fills the whole ellipsoid,
    // 1 leaves just its surface.
    float m_MinEmitterRange = 0.0f;
};

void RegisterClass_EllipsoidParticleEmitter();
