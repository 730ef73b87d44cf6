/*
 * Evaluates three velocity curves per particle and writes the result in the space the particles
 * live in. Update handles stepped simulation, picking one evaluation mode for all three axes and
 * then a loop compiled for that mode. UpdateProcedural instead derives displacement and velocity
 * directly from the age, using integrated curves. Both use the same random offset, and both rotate
 * the vector only when GetTransformationMatrix reports that a change of axes is needed.
 */
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "Runtime/ParticleSystem/ParticleSystemModuleParams.h"

namespace
{
// Sets (or adds) v to every vector of [from, to).
template <bool assign>
void SetOrAddToEach(Vector3f* vectors, size_t from, size_t to, const Vector3f& v)
{
    // The code below treats the vectors as one packed float array, so padding in Vector3f would
    // put components on the wrong axes.
    static_assert(sizeof(Vector3f) == 3 * sizeof(float));
    float* f = &vectors->x;
    size_t i = from;
#if defined(__SSE2__)
    // Four vectors are twelve floats: v's components in three rotations.
    const __m128 a = _mm_setr_ps(v.x, v.y, v.z, v.x);
    const __m128 b = _mm_setr_ps(v.y, v.z, v.x, v.y);
    const __m128 c = _mm_setr_ps(v.z, v.x, v.y, v.z);
    // Vector i starts at float 3 * i, which need not be 16-byte aligned, hence the unaligned loads
    // and stores. For the range [1, 8) this loop covers 1 to 4 and leaves 5 to 7 for the loop
    // after it.
    for (; i + 4 <= to; i += 4)
    {
        float* q = f + 3 * i;
        if constexpr (assign)
        {
            _mm_storeu_ps(q, a);
            _mm_storeu_ps(q + 4, b);
            _mm_storeu_ps(q + 8, c);
        }
        else
        {
            _mm_storeu_ps(q, _mm_add_ps(_mm_loadu_ps(q), a));
            _mm_storeu_ps(q + 4, _mm_add_ps(_mm_loadu_ps(q + 4), b));
            _mm_storeu_ps(q + 8, _mm_add_ps(_mm_loadu_ps(q + 8), c));
        }
    }
#endif
    // Finishes the last zero to three vectors, or does the whole range when SSE2 is not available.
    for (; i < to; ++i)
    {
        if constexpr (assign)
            vectors[i] = v;
        else
            vectors[i] += v;
    }
}
} // namespace

VelocityModule::VelocityModule() : ParticleSystemModule(false), m_InWorldSpace(false)
{
}

// Mode and assign are template parameters so that neither is tested per particle; only the
// transform flag stays a run-time check.
template <ParticleSystemCurveEvalMode mode, bool assign>
void VelocityModule::UpdateTpl(ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex, const Matrix4x4f& m,
                               bool transform) const
{
    ps.ModuleVelocitiesWrittenFrom(fromIndex);
    Vector3f* moduleVelocity = ps.moduleVelocity.data();
    if constexpr (mode == kEMScalar)
    {
        // Every particle gets the same value, worked out once.
        Vector3f v = EvaluateXYZInMode<mode>(m_X, m_Y, m_Z, ps, fromIndex, kRandomOffset);
        if (transform)
            v = m.MultiplyVector3(v);
        SetOrAddToEach<assign>(moduleVelocity, fromIndex, toIndex, v);
    }
    else
    {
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
}

void VelocityModule::Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                            ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex, bool assign) const
{
    // An empty range must stop here: the constant path passes fromIndex to the evaluator as a
    // particle index, and it may lie one past the last particle.
    if (fromIndex >= toIndex)
        return;
    Matrix4x4f m;
    const bool transform = GetTransformationMatrix(m, !roState.moveWithTransform, m_InWorldSpace, state.localToWorld);
    // The lambda receives the mode as a type, so its value can serve as a template argument.
    DispatchCurveEvalMode(GetCurveEvalMode(m_X, m_Y, m_Z), [&](auto mode) {
        if (assign)
            UpdateTpl<decltype(mode)::value, true>(ps, fromIndex, toIndex, m, transform);
        else
            UpdateTpl<decltype(mode)::value, false>(ps, fromIndex, toIndex, m, transform);
    });
}

// Has to give the same vector as the constant path of UpdateTpl, since a caller may use it in
// place of the stored velocities. When it returns false, `v` is left untouched.
bool VelocityModule::GetUniformVelocity(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                                        Vector3f& v) const
{
    if (GetCurveEvalMode(m_X, m_Y, m_Z) != kEMScalar)
        return false;
    Matrix4x4f m;
    v = Vector3f(m_X.GetScalar(), m_Y.GetScalar(), m_Z.GetScalar());
    if (GetTransformationMatrix(m, !roState.moveWithTransform, m_InWorldSpace, state.localToWorld))
        v = m.MultiplyVector3(v);
    return true;
}

void VelocityModule::UpdateProcedural(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                                      ParticleSystemParticles& ps) const
{
    Matrix4x4f m;
    const bool transform = GetTransformationMatrix(m, !roState.moveWithTransform, m_InWorldSpace, state.localToWorld);
    // One curve without the optimized form makes all three use the general one, as the flag is
    // shared.
    const bool optimized = m_X.IsOptimized() && m_Y.IsOptimized() && m_Z.IsOptimized();
    IntegratedMinMaxCurve ix, iy, iz;
    ix.Build(m_X, optimized, false);
    iy.Build(m_Y, optimized, false);
    iz.Build(m_Z, optimized, false);
    // The integral runs over normalized age, so multiplying by the lifetime L turns it into
    // distance: a constant 1 unit/s with L = 2 at t = 0.5 gives 2 * 0.5 = 1 unit. The same r per
    // axis feeds both results, so that the velocity is the one the displacement was built from.
    ForEachProceduralParticle(ps, kRandomOffset, m, transform, ps.moduleVelocity,
                              [&](float L, float t, const float* r, Vector3f& displacement, Vector3f& velocity) {
                                  displacement = Vector3f(L * ix.EvaluateIntegrated(t, r[0]),
                                                          L * iy.EvaluateIntegrated(t, r[1]),
                                                          L * iz.EvaluateIntegrated(t, r[2]));
                                  velocity = Vector3f(m_X.Evaluate(t, r[0]), m_Y.Evaluate(t, r[1]),
                                                      m_Z.Evaluate(t, r[2]));
                              });
}

// Uses the range of the running integral, not its final value: a curve of +1 for the first half of
// life and -1 for the second ends at 0 but reaches 0.5 times the lifetime on the way.
void VelocityModule::CalculateProceduralBounds(MinMaxAABB& bounds, const Matrix4x4f& localToWorld,
                                               float maxLifetime) const
{
    SetProceduralBounds(bounds, m_X.FindMinMaxIntegrated(), m_Y.FindMinMaxIntegrated(), m_Z.FindMinMaxIntegrated(),
                        maxLifetime, m_InWorldSpace, localToWorld);
}
