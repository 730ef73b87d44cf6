// The start values of new particles (lifetime, colour, size, rotation, seed)
// and gravity in every step. Always enabled; owns the generator the start
// values are drawn from.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemGradients.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class InitialModule : public ParticleSystemModule
{
public:
    InitialModule();

    // Seeds the generator with the settings' seed, or a fresh one for 0.
    void ResetSeed(const ParticleSystemReadOnlyState& roState);
    void AwakeFromLoad(const ParticleSystemReadOnlyState& roState) { ResetSeed(roState); }
    void CheckConsistency();

    // Physics gravity × "gravityModifier", in the emitter's space when the
    // particles live there; zero without a physics module.
    Vector3f GetGravity(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state) const;
    // Start values of particles [fromIndex, size) emitted at system time t.
    void Start(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
               ParticleSystemParticles& ps, const Matrix4x4f& startMatrix, size_t fromIndex, float t);
    // Gravity into the velocity; the module velocity back to zero unless
    // the caller's next writer of it sets every particle's (the velocity
    // module, told to assign).
    void Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex, float dt,
                bool clearModuleVelocity = true) const;
    // Appends the particles of one remembered emission that are still alive.
    void GenerateProcedural(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                            ParticleSystemParticles& ps, const ParticleSystemEmitReplay& replay);

    MinMaxCurve& GetLifeTimeCurve() { return m_Lifetime; }
    const MinMaxCurve& GetLifeTimeCurve() const { return m_Lifetime; }
    MinMaxCurve& GetSpeedCurve() { return m_Speed; }
    const MinMaxCurve& GetSpeedCurve() const { return m_Speed; }
    MinMaxGradient& GetColor() { return m_Color; }
    MinMaxCurve& GetSizeCurve() { return m_Size; }
    MinMaxCurve& GetRotationCurve() { return m_Rotation; }
    float GetGravityModifier() const { return m_GravityModifier; }
    void SetGravityModifier(float value) { m_GravityModifier = value; }
    float GetInheritVelocity() const { return m_InheritVelocity; }
    int GetMaxNumParticles() const { return m_MaxNumParticles; }
    void SetMaxNumParticles(int value) { m_MaxNumParticles = value; }
    const Rand& GetRandom() const { return m_Random; }

    static const char* GetTypeString() { return "InitialModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        m_Enabled = true;
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Lifetime, "startLifetime");
        transfer.Transfer(m_Speed, "startSpeed");
        transfer.Transfer(m_Color, "startColor");
        transfer.Transfer(m_Size, "startSize");
        transfer.Transfer(m_Rotation, "startRotation");
        transfer.Transfer(m_GravityModifier, "gravityModifier");
        transfer.Transfer(m_InheritVelocity, "inheritVelocity");
        transfer.Transfer(m_MaxNumParticles, "maxNumParticles");
    }

private:
    // One particle's colour, size, lifetime and rotation from one draw.
    struct StartValues
    {
        ColorRGBA32 color;
        float size, lifetime, rotation;
    };
    StartValues Draw(Rand& random, float u) const;
    static void Store(ParticleSystemParticles& ps, size_t i, const StartValues& v, float lifetime, float startLifetime,
                      const Vector3f& position, const Vector3f& direction);

    MinMaxCurve m_Lifetime;
    MinMaxCurve m_Speed;
    MinMaxGradient m_Color;
    MinMaxCurve m_Size;
    MinMaxCurve m_Rotation;
    float m_GravityModifier;
    float m_InheritVelocity;
    int32_t m_MaxNumParticles;
    Rand m_Random;
};

// The start point and direction of an emitter matrix.
void InitializeStartPositionAndDirection(const Matrix4x4f& startMatrix, Vector3f& position, Vector3f& direction);
// position, velocity, module velocity, optional channels and accumulators of
// particle i at rest at the start point.
void InitializeParticleMotion(ParticleSystemParticles& ps, size_t i, const Vector3f& position,
                              const Vector3f& direction);
