/*
 * Applies an acceleration given by three curves over a particle's normalized age, in one of two
 * ways. Update adds acceleration times dt to the velocity step by step, while UpdateProcedural
 * gets displacement and velocity for any age directly from the integrals of the same curves.
 * CalculateProceduralBounds uses the double integrals too, so its box matches the procedural path.
 */
#include "Runtime/ParticleSystem/Modules/ForceModule.h"

#include "Runtime/ParticleSystem/ParticleSystemModuleParams.h"

ForceModule::ForceModule() : ParticleSystemModule(false), m_InWorldSpace(false), m_RandomizePerFrame(false), m_Random(0)
{
}

// The evaluation mode is a template parameter, so it is chosen once per call and not again for
// each particle.
template <ParticleSystemCurveEvalMode mode>
void ForceModule::UpdateTpl(ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex, float dt,
                            const Matrix4x4f& m, bool transform) const
{
    for (size_t i = fromIndex; i < toIndex; ++i)
    {
        Vector3f f = EvaluateXYZInMode<mode>(m_X, m_Y, m_Z, ps, i, kRandomOffset);
        if (transform)
            f = m.MultiplyVector3(f);
        ps.velocity[i] += f * dt;
    }
}

void ForceModule::Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                         ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex, float dt)
{
    if (fromIndex >= toIndex)
        return;
    Matrix4x4f m;
    // The matrix is used only when this returns true, that is when the force and the particles are
    // in different spaces.
    const bool transform = GetTransformationMatrix(m, !roState.moveWithTransform, m_InWorldSpace, state.localToWorld);
    if (m_RandomizePerFrame)
    {
        for (size_t i = fromIndex; i < toIndex; ++i)
        {
            const float t = NormalizedAge(ps.startLifetime[i], ps.lifetime[i]);
            // Three separate statements fix the order of the draws as x, y, z; inside one argument
            // list the order would be unspecified. The draws advance m_Random, which is why Update
            // is not const and why the result depends on how many particles came before.
            const float rx = RandomToFloat(m_Random.Get());
            const float ry = RandomToFloat(m_Random.Get());
            const float rz = RandomToFloat(m_Random.Get());
            Vector3f f(m_X.Evaluate(t, rx), m_Y.Evaluate(t, ry), m_Z.Evaluate(t, rz));
            if (transform)
                f = m.MultiplyVector3(f);
            ps.velocity[i] += f * dt;
        }
        return;
    }
    DispatchCurveEvalMode(GetCurveEvalMode(m_X, m_Y, m_Z), [&](auto mode) {
        UpdateTpl<decltype(mode)::value>(ps, fromIndex, toIndex, dt, m, transform);
    });
}

void ForceModule::UpdateProcedural(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                                   ParticleSystemParticles& ps) const
{
    Matrix4x4f m;
    const bool transform = GetTransformationMatrix(m, !roState.moveWithTransform, m_InWorldSpace, state.localToWorld);
    // One flag serves the three axes: a single curve without the optimized form switches them all
    // to the general one.
    const bool optimized = m_X.IsOptimized() && m_Y.IsOptimized() && m_Z.IsOptimized();
    // Two sets are built from the same curves: dx, dy and dz for the double integral, vx, vy and
    // vz for the single one.
    IntegratedMinMaxCurve dx, dy, dz, vx, vy, vz;
    dx.Build(m_X, optimized, true);
    dy.Build(m_Y, optimized, true);
    dz.Build(m_Z, optimized, true);
    vx.Build(m_X, optimized, false);
    vy.Build(m_Y, optimized, false);
    vz.Build(m_Z, optimized, false);
    ForEachProceduralParticle(ps, kRandomOffset, m, transform, ps.velocity,
                              [&](float L, float t, const float* r, Vector3f& displacement, Vector3f& velocity) {
                                  // The curves run over normalized age, so each integration over
                                  // real time brings in one factor of L. With a constant
                                  // acceleration of 2, L = 3 and t = 0.5 the age is 1.5: the
                                  // velocity is 3 * 1 = 3 and the displacement 9 * 0.25 = 2.25,
                                  // the same as 0.5 * 2 * 1.5^2.
                                  const float L2 = L * L;
                                  displacement = Vector3f(L2 * dx.EvaluateDoubleIntegrated(t, r[0]),
                                                          L2 * dy.EvaluateDoubleIntegrated(t, r[1]),
                                                          L2 * dz.EvaluateDoubleIntegrated(t, r[2]));
                                  velocity = Vector3f(L * vx.EvaluateIntegrated(t, r[0]),
                                                      L * vy.EvaluateIntegrated(t, r[1]),
                                                      L * vz.EvaluateIntegrated(t, r[2]));
                              });
}

void ForceModule::CalculateProceduralBounds(MinMaxAABB& bounds, const Matrix4x4f& localToWorld,
                                            float maxLifetime) const
{
    // The extremes of the double integral are scaled by the square of the longest lifetime, the
    // same L * L factor as in UpdateProcedural.
    SetProceduralBounds(bounds, m_X.FindMinMaxDoubleIntegrated(), m_Y.FindMinMaxDoubleIntegrated(),
                        m_Z.FindMinMaxDoubleIntegrated(), maxLifetime * maxLifetime, m_InWorldSpace, localToWorld);
}
