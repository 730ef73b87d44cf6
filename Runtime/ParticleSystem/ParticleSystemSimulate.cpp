// Advancing a system by a whole stretch of time at once: on request, to
// prewarm a looping system and to catch up after culling. Only the last
// stretch that can still show is simulated, from where the clock and the
// emission accumulator would stand at its start.
#include <algorithm>
#include <cmath>

#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
float MaxStartLifetime(ParticleSystem& system)
{
    return system.GetInitialModule().GetLifeTimeCurve().FindMinMax().y;
}

// `chain` holds the systems above this one, so a loop that slipped past the
// refusal at load still ends.
float SubEmitterMaximumLifeTime(ParticleSystem& system, float parentLifetime,
                                dynamic_array<const ParticleSystem*>& chain)
{
    float result = 0.0f;
    ParticleSystem* targets[SubModule::kSlotCount];
    const int count = system.GetSubModule().GetSubEmitterPtrs(targets);
    chain.push_back(&system);
    for (int i = 0; i < count; ++i)
    {
        ParticleSystem& target = *targets[i];
        if (std::find(chain.begin(), chain.end(), &target) != chain.end())
            continue;
        const float a = parentLifetime + MaxStartLifetime(target);
        result = std::max({result, a, SubEmitterMaximumLifeTime(target, a, chain)});
    }
    // Popping restores the chain for the caller. Only ancestors are skipped, so a system reached
    // through two separate branches is counted in both.
    chain.resize_uninitialized(chain.size() - 1);
    return result;
}
}  // namespace

float ParticleSystem::CalculateSubEmitterMaximumLifeTime(float parentLifetime)
{
    dynamic_array<const ParticleSystem*> chain(kMemTempAlloc);
    return SubEmitterMaximumLifeTime(*this, parentLifetime, chain);
}

// Picks the last stretch of t that matters and sets the clock and accumulator to its beginning;
// the caller then has to advance by simulateTime. On false, simulateTime may be meaningless and
// the caller must not simulate.
bool ParticleSystem::ComputePrewarmStartParameters(float& simulateTime, float t)
{
    const ParticleSystemReadOnlyState& ro = m_ReadOnlyState;
    const float f = GetFixedDeltaTime();
    const float maxLife = MaxStartLifetime(*this);
    const float length = ro.lengthInSec;
    // A one-shot system emits nothing after its length, so past that plus the longest lifetime its
    // own particles are all gone.
    if (!ro.looping && t > maxLife + length)
        return false;
    // Without a fixed step there are no steps to place the stretch on (and
    // fmod by 0 gives NaN).
    if (!(f > 0.0f))
        return false;
    const float L = std::max(maxLife, m_SubModule.GetEnabled() ? CalculateSubEmitterMaximumLifeTime(maxLife) : 0.0f);
    // The odd fraction of a step goes into simulateTime, so start + simulateTime still adds up to
    // t.
    const float rem = std::fmod(t, f);
    simulateTime = rem + L;
    float start = t - L - rem;
    float sign = 1.0f;
    float span = 0.0f;
    // Without prewarm nothing exists before time zero. For t = 1 and L = 3 the stretch shrinks to
    // 1 s and begins at 0.
    if (!ro.prewarm && start < 0.0f)
    {
        simulateTime = std::min(simulateTime, t);
        start = 0.0f;
    }
    else
    {
        if (!ro.prewarm)
            simulateTime = std::min(simulateTime, t);
        sign = start < 0.0f ? -1.0f : 1.0f;
        span = std::abs(start);
        // A prewarmed loop may begin before zero, so start moves into an equivalent loop. With t =
        // 0, L = 3 and a length of 5, start goes from -3 to 2, span is 3 and end is 5.
        if (start < 0.0f)
            start += length * std::ceil(-start / length);
        // Rounding in the division can leave start just below zero; this finishes the shift.
        while (start < 0.0f)
            start += length;
    }
    const float end = start + span;
    // At large values a float can no longer absorb one step: 1000000 + 0.02 is still 1000000, and
    // the loop below would never end. The negated form also rejects NaN.
    if (!(start + f > start && end + f > end))
    {
        ErrorStringObject("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is "
                          "likely a too large value.",
                          GetInstanceID());
        return false;
    }
    m_State.systemTime = std::fmod(start, length);
    float accumulator = 0.0f;
    if (start + 0.0001f < end)
    {
        ParticleSystemEmissionState emission;
        // Replays emission alone, without particles, to learn the fraction carried over. The
        // amounts are dropped at every step; only the emission state persists. The 0.0001
        // tolerance keeps rounding from adding an extra step.
        for (float s = start;; s += f)
        {
            if (m_EmissionModule.GetEnabled())
            {
                unsigned long amount = 0, continuous = 0;
                EmissionModule::Emit(emission, amount, continuous, m_EmissionModule.GetEmissionDataRef(),
                                     Vector3f::zero, std::fmod(s, length), std::fmod(s + f, length), f, length);
            }
            if (s + f + 0.0001f >= end)
                break;
        }
        accumulator = emission.accumulator;
    }
    // For a start before zero the replay ran from start up to zero, so its remainder is inverted.
    // If those steps leave 0.3, beginning at 0.7 brings the real run to a whole particle at time
    // zero.
    if (sign <= 0.0f)
        accumulator = 1.0f - accumulator;
    m_State.emissionState.accumulator = accumulator + 0.0001f;
    return true;
}

// Without restart, this advances the present state by t. With restart, it rebuilds the state at
// time t from fresh seeds. After a successful run the system is paused and out of the manager, so
// a caller that wants it running must call Play.
void ParticleSystem::Simulate(float t, bool restart)
{
    if (!restart)
    {
        m_State.isPlaying = true;
        Update(*this, t, true, false, 0);
        m_State.isPlaying = false;
        m_State.restartPending = false;
        RemoveFromManager();
        return;
    }
    m_InitialModule.ResetSeed(m_ReadOnlyState);
    m_ShapeModule.ResetSeed(m_ReadOnlyState);
    m_State.restartPending = true;
    m_State.emissionStopped = true;
    Clear(true);
    Play(false);
    // The start delay uses up time first. A delay of 2 with t = 5 leaves 3 s to simulate; with t =
    // 1 it leaves a delay of 1 and nothing to simulate.
    if (m_State.delayRemaining > 0.0f)
    {
        const float r = m_State.delayRemaining - t;
        m_State.delayRemaining = std::max(0.0f, r);
        t = std::max(0.0f, -r);
    }
    float simulateTime = 0.0f;
    if (ComputePrewarmStartParameters(simulateTime, t))
    {
        Update(*this, simulateTime, true, CheckSupportsProcedural(*this), 0);
        m_State.isPlaying = false;
        m_State.restartPending = false;
        RemoveFromManager();
        return;
    }
    // Nothing could be simulated, so the system is left empty, stopped and due for a restart.
    m_State.restartPending = true;
    m_State.emissionStopped = true;
    Clear(true);
}

void ParticleSystem::AutoPrewarm()
{
    // Time zero is enough here, because the prewarm path places the simulated stretch before zero.
    if (m_ReadOnlyState.prewarm && m_ReadOnlyState.looping)
        Simulate(0.0f, true);
}

void ParticleSystem::Cull()
{
    if (!IsWorldPlaying())
        return;
    m_State.isCulled = true;
    Clear(false);
    // RendererBecameVisible measures the time away from this stamp.
    m_State.cullTime = GetCurrentTime();
    RemoveFromManager();
}

void ParticleSystem::RendererBecameInvisible()
{
    const ParticleSystemRenderer* renderer = QueryComponent<ParticleSystemRenderer>();
    // Catching up rebuilds the particles dropped by Cull, so only systems that pass the procedural
    // check are culled.
    if (renderer == nullptr || !renderer->IsInScene() || m_State.isCulled || !CheckSupportsProcedural(*this))
        return;
    Cull();
}

void ParticleSystem::RendererBecameVisible()
{
    ParticleSystemState& state = m_State;
    if (!state.isCulled)
        return;
    state.isCulled = false;
    if (state.emissionStopped || !state.isPlaying || !IsWorldPlaying() || !CheckSupportsProcedural(*this))
        return;
    const double elapsed = GetCurrentTime() - state.cullTime;
    // A one-shot system may have ended while hidden. With a length of 5, a lifetime of 2, the
    // clock at 4 and 4 s away, 8 exceeds 7 and it is cleared instead of simulated.
    if (!m_ReadOnlyState.looping &&
        elapsed + double(state.systemTime) > double(m_ReadOnlyState.lengthInSec) + double(GetStartLifeTime()))
    {
        state.restartPending = true;
        state.emissionStopped = true;
        Clear(true);
        return;
    }
    // Total time played, completed loops included: three loops of 5 s, a clock at 2 and 4 s away
    // give 21.
    Simulate(float(elapsed + double(state.systemTime) + double(state.loopCount) * double(m_ReadOnlyState.lengthInSec)),
             true);
    Play(true);
}
