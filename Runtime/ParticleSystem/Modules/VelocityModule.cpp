#include "Runtime/ParticleSystem/Modules/VelocityModule.h"

#include "Runtime/ParticleSystem/ParticleSystemModuleParams.h"

VelocityModule::VelocityModule() : ParticleSystemModule(false), m_InWorldSpace(false)
{
}

template <ParticleSystemCurveEvalMode mode, bool assign>
void VelocityModule::UpdateTpl(ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex, const Matrix4x4f& m,
                               bool transform) const
{
    Vector3f* moduleVelocity = ps.moduleVelocity.data();
    for (size_t i = fromIndex; i < toIndex; ++i)
    {
        Vector3f v = EvaluateXYZInMode<mode>(m_X, m_Y, m_Z, ps, i, kRandomOffset);
        if (transform)
            v = m.MultiplyVector3(v);
        if constexpr (assign)
            moduleVelocity[i] = v;
        else
            moduleVelocity[i] += v;
    }
}

void VelocityModule::Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                            ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex, bool assign) const
{
    if (fromIndex >= toIndex)
        return;
    Matrix4x4f m;
    const bool transform = GetTransformationMatrix(m, !roState.moveWithTransform, m_InWorldSpace, state.localToWorld);
    DispatchCurveEvalMode(GetCurveEvalMode(m_X, m_Y, m_Z), [&](auto mode) {
        if (assign)
            UpdateTpl<decltype(mode)::value, true>(ps, fromIndex, toIndex, m, transform);
        else
            UpdateTpl<decltype(mode)::value, false>(ps, fromIndex, toIndex, m, transform);
    });
}

void VelocityModule::UpdateProcedural(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                                      ParticleSystemParticles& ps) const
{
    Matrix4x4f m;
    const bool transform = GetTransformationMatrix(m, !roState.moveWithTransform, m_InWorldSpace, state.localToWorld);
    const bool optimized = m_X.IsOptimized() && m_Y.IsOptimized() && m_Z.IsOptimized();
    IntegratedMinMaxCurve ix, iy, iz;
    ix.Build(m_X, optimized, false);
    iy.Build(m_Y, optimized, false);
    iz.Build(m_Z, optimized, false);
    ForEachProceduralParticle(ps, kRandomOffset, m, transform, ps.moduleVelocity,
                              [&](float L, float t, const float* r, Vector3f& displacement, Vector3f& velocity) {
                                  displacement = Vector3f(L * ix.EvaluateIntegrated(t, r[0]),
                                                          L * iy.EvaluateIntegrated(t, r[1]),
                                                          L * iz.EvaluateIntegrated(t, r[2]));
                                  velocity = Vector3f(m_X.Evaluate(t, r[0]), m_Y.Evaluate(t, r[1]),
                                                      m_Z.Evaluate(t, r[2]));
                              });
}

void VelocityModule::CalculateProceduralBounds(MinMaxAABB& bounds, const Matrix4x4f& localToWorld,
                                               float maxLifetime) const
{
    SetProceduralBounds(bounds, m_X.FindMinMaxIntegrated(), m_Y.FindMinMaxIntegrated(), m_Z.FindMinMaxIntegrated(),
                        maxLifetime, m_InWorldSpace, localToWorld);
}
