/*
 * Runs particle systems through a frame. BeginUpdateAll prepares each active system with Update0
 * and schedules Update1 as jobs; SyncJobs waits for them and finishes with Update2; EndUpdateAll
 * then sends collision messages and drops systems that have run dry. Update does the three stages
 * at once for one system. Update1 cuts time into steps that age and move stored particles, or, in
 * procedural use, only age emit replays from which the store is rebuilt. All systems share one
 * manager list, where m_ManagerIndex is a system's slot. While jobs are pending they own the
 * particle stores, so code that touches those syncs first, as Deactivate does.
 */
#include "Runtime/ParticleSystem/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The start-speed curve's offset into a particle's random values.
constexpr uint32_t kStartSpeedRandomOffset = 0x96aa4de3u;
// Sub-emitter commands one system may record in a frame.
constexpr int kMaxSubEmitterCommands = 1024;
// The awake mode of a load that must not start playing.
constexpr AwakeFromLoadMode kAwakeFromLoadWithoutPlay = 16;

#if defined(__SSE2__)
// The four floats are not one particle's: the positions lie packed as xyzxyz, so a register may
// hold x, y, z of one particle and x of the next. That is why the step is a register too, with a
// value for each float.
inline void MoveFourFloats(float* position, const float* velocity, const float* moduleVelocity, __m128 step)
{
    const __m128 v = _mm_add_ps(_mm_loadu_ps(velocity), _mm_loadu_ps(moduleVelocity));
    _mm_storeu_ps(position, _mm_add_ps(_mm_loadu_ps(position), _mm_mul_ps(v, step)));
}

// The same with the module velocity given, which the channel already holds.
inline void MoveFourFloatsBy(float* position, const float* velocity, __m128 m, __m128 step)
{
    const __m128 v = _mm_add_ps(_mm_loadu_ps(velocity), m);
    _mm_storeu_ps(position, _mm_add_ps(_mm_loadu_ps(position), _mm_mul_ps(v, step)));
}

// The same, storing the module velocity too: after the position, so that no
// load of the turn waits behind a store to an address that only looks alike
// (the channels' arrays may sit at the same offset in their pages).
inline void MoveFourFloatsAndStore(float* position, const float* velocity, float* moduleVelocity, __m128 m,
                                   __m128 step)
{
    MoveFourFloatsBy(position, velocity, m, step);
    _mm_storeu_ps(moduleVelocity, m);
}

// Ages and moves the particles from `i` on four at a time while four are
// left, with the arithmetic of the scalar loop float for float; returns where
// it stopped. `move` takes the four particles' twelve position floats and the
// steps for them spread over three registers: the whole step for all, or,
// when one of the four died, each its own (0 for the dead).
template <class Move>
size_t AgeAndMoveByFours(float* lifetime, float* position, const float* velocity, float* moduleVelocity, size_t i,
                         size_t to, float dt, bool& anyDied, Move move)
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 step = _mm_set1_ps(dt);
    for (; i + 4 <= to; i += 4)
    {
        // The whole step is taken off before the test, and the test is strict: a particle left
        // with exactly 0 lives on through this step, as in the scalar loop.
        const __m128 left = _mm_sub_ps(_mm_loadu_ps(lifetime + i), step);
        _mm_storeu_ps(lifetime + i, left);
        const __m128 dies = _mm_cmplt_ps(left, zero);
        // Index of the first float of particle `i`, at three floats a particle.
        const size_t j = 3 * i;
        if (_mm_movemask_ps(dies) == 0) [[likely]]
        {
            move(position + j, velocity + j, moduleVelocity + j, step, step, step);
            continue;
        }
        anyDied = true;
        // Clears the step in the lanes of the dead and keeps dt in the others, so the dead stay
        // where they were without a branch for each particle.
        const __m128 s = _mm_andnot_ps(dies, step);
        // Spreads four steps over twelve floats as 0001, 1122, 2333. If particle 1 died with dt
        // 0.02, s is (0.02, 0, 0.02, 0.02) and the registers become (0.02, 0.02, 0.02, 0), (0, 0,
        // 0.02, 0.02) and four times 0.02: just the three floats of particle 1 stand still.
        move(position + j, velocity + j, moduleVelocity + j, _mm_shuffle_ps(s, s, _MM_SHUFFLE(1, 0, 0, 0)),
             _mm_shuffle_ps(s, s, _MM_SHUFFLE(2, 2, 1, 1)), _mm_shuffle_ps(s, s, _MM_SHUFFLE(3, 3, 3, 2)));
    }
    // Up to three particles before `to` may be left over; the caller has to finish them.
    return i;
}
#endif

// Without a time manager the three default clock functions give zero, which reads as a frame in
// which no time has passed.
float TimeManagerDelta()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}
float TimeManagerFixedDelta()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFixedDeltaTime() : 0.0f;
}
double TimeManagerCurrentTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}
// The source of time for every system here. A member may be null: the places that call one test it
// first and take zero instead.
ParticleSystemClock gClock{&TimeManagerDelta, &TimeManagerFixedDelta, &TimeManagerCurrentTime};

// A system without a game object counts as inactive.
bool HasActiveGameObject(const ParticleSystem& system)
{
    const GameObject* go = system.GetGameObjectPtr();
    return go != nullptr && go->IsActive();
}

// Refreshes the cached transform data. The matrices leave the scale out, which is kept apart in
// emitterScale, so code that wants it has to apply it itself. Without a Transform the earlier
// values stay.
void SetMatricesFromTransform(ParticleSystem& system)
{
    ParticleSystemState& state = system.GetState();
    const Transform* transform = system.QueryComponent<Transform>();
    if (transform == nullptr)
        return;
    state.localToWorld = transform->GetLocalToWorldMatrixNoScale();
    state.worldToLocal = transform->GetWorldToLocalMatrixNoScale();
    state.emitterScale = transform->GetWorldScaleLossy();
}
}  // namespace

// Takes effect for all systems at once. BeginUpdateAll and SyncJobs each ask the clock for the
// delta, so it should give both the same answer within a frame: SyncJobs skips Update2 when the
// delta it gets is too small.
void SetParticleSystemClock(const ParticleSystemClock& clock)
{
    gClock = clock;
}

void ResetParticleSystemClock()
{
    gClock = ParticleSystemClock{&TimeManagerDelta, &TimeManagerFixedDelta, &TimeManagerCurrentTime};
}

// The manager is built on the first call and shared from then on.
ParticleSystemManager& GetParticleSystemManager()
{
    static ParticleSystemManager manager;
    return manager;
}

ParticleSystem::ParticleSystem(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}

// The manager holds plain pointers, so a system must be off its list before its memory goes.
ParticleSystem::~ParticleSystem()
{
    RemoveFromManager();
}

// Passes mesh messages on to the shape module. The handlers are registered under this class's ID,
// which is what makes the cast from Object valid.
void ParticleSystem::InitializeClass()
{
    GameObject::RegisterMessageHandler(
        kClassID, kDidDeleteMesh,
        [](Object* receiver, int, MessageData&) { static_cast<ParticleSystem*>(receiver)->m_ShapeModule.DidDeleteMesh(); },
        0);
    GameObject::RegisterMessageHandler(
        kClassID, kDidModifyMesh,
        [](Object* receiver, int, MessageData&)
        { static_cast<ParticleSystem*>(receiver)->m_ShapeModule.DidModifyMeshData(); },
        0);
}

void RegisterClass_ParticleSystem()
{
    RegisterInitializeClassCallback(ClassID_ParticleSystem, &ParticleSystem::RegisterClass,
                                    &ParticleSystem::InitializeClass, nullptr, nullptr);
}

// ---------------------------------------------------------------- lifecycle

void ParticleSystem::AddToManager()
{
    // A negative index means the system is not on the list, so adding twice is harmless.
    if (m_ManagerIndex >= 0)
        return;
    ParticleSystemManager& manager = GetParticleSystemManager();
    // Taken before the push, when the list's size is still the slot this system is about to get.
    m_ManagerIndex = int32_t(manager.activeSystems.size());
    manager.activeSystems.push_back(this);
}

// Removes in constant time by moving the last system into the freed slot, so the order of the list
// is not kept: taking A out of [A, B, C] leaves [C, B] with C at index 0. A loop that removes
// while it walks the list must look at the same index again.
void ParticleSystem::RemoveFromManager()
{
    if (m_ManagerIndex < 0)
        return;
    dynamic_array<ParticleSystem*>& list = GetParticleSystemManager().activeSystems;
    const size_t index = size_t(m_ManagerIndex);
    ParticleSystem* last = list.back();
    list[index] = last;
    // Must come before this system's own index is reset: when it is itself the last one, both
    // lines write the same field and the -1 has to win.
    last->m_ManagerIndex = int32_t(index);
    list.resize_uninitialized(list.size() - 1);
    m_ManagerIndex = -1;
}

// Starts or resumes a system whose game object is active. If no restart is pending, a call merely
// lets emission go on, with time, loop count and particles as they are.
void ParticleSystem::Play(bool autoPrewarm)
{
    if (!HasActiveGameObject(*this))
        return;
    ParticleSystemState& state = m_State;
    // A sub-emitter is only marked as playing and put on the list; the start delay, the prewarm
    // and the reset of its time below are skipped.
    if (state.isSubEmitter)
    {
        if (state.isPlaying)
            return;
        state.isPlaying = true;
        state.restartPending = true;
        AddToManager();
        return;
    }
    state.emissionStopped = false;
    state.isPlaying = true;
    if (state.restartPending)
    {
        // A prewarmed system gets no start delay. It is run ahead only when the caller asks for
        // it, and before the fields below are reset, so time and emission start from zero whatever
        // the prewarm did to them.
        if (!m_ReadOnlyState.prewarm)
            state.delayRemaining = m_ReadOnlyState.startDelay;
        else if (autoPrewarm)
            AutoPrewarm();
        state.isPlaying = true;
        state.systemTime = 0.0f;
        state.loopCount = 0;
        // A fresh start wipes out what had ruled the closed form out, since no particles emitted
        // under other settings are carried in the replays from here on.
        state.proceduralInvalidated = false;
        state.pendingTime = 0.0f;
        state.emissionState.Clear();
    }
    // A culled system whose particles can be computed from their age needs no frame updates, so it
    // is handed to Cull and not added to the list here.
    if (state.isCulled && CheckSupportsProcedural(*this))
    {
        Cull();
        return;
    }
    AddToManager();
}

// Empties both stores. No job may be working on them, so a caller has to sync first if jobs could
// be pending.
void ParticleSystem::Clear(bool updateBounds)
{
    m_Particles.array_resize(0);
    m_ParticlesStaging.array_resize(0);
    // The replays must go as well, or the next procedural update would bring the cleared particles
    // back.
    m_State.emitReplays.clear();
    // With emission stopped and no particles left nothing more can happen, so the system stops
    // playing and leaves the list at once.
    if (m_State.emissionStopped)
    {
        m_State.isPlaying = false;
        RemoveFromManager();
    }
    // Update2 passes the new bounds on to the renderer. Deactivate leaves this out.
    if (updateBounds)
    {
        UpdateBounds(*this, m_Particles, m_State);
        Update2(*this);
    }
}

void ParticleSystem::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // This system's job may still be writing to the particles, so it has to finish before Clear
    // touches them.
    SyncJobs();
    m_State.restartPending = true;
    // Set before Clear, which then also stops the system and takes it off the list; the
    // RemoveFromManager below finds nothing left to do in that case.
    m_State.emissionStopped = true;
    Clear(false);
    RemoveFromManager();
}

// Lets the live particles finish without new ones: the system plays with emission stopped, and
// EndUpdateAll takes it off the list once the last particle is gone.
void ParticleSystem::KeepUpdating()
{
    if (!HasActiveGameObject(*this))
        return;
    m_State.isPlaying = true;
    m_State.emissionStopped = true;
    AddToManager();
}

// Brings the modules in line with the loaded data, then starts the system if it should play. The
// module part runs for inactive systems and for mode 0 too; the rest does not.
void ParticleSystem::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    m_InitialModule.AwakeFromLoad(m_ReadOnlyState);
    m_ShapeModule.AwakeFromLoad(this, m_ReadOnlyState);
    RefuseSubEmitterCycles();
    if (mode == 0 || !HasActiveGameObject(*this))
        return;
    // The matrices must be current before Play, since a prewarm may already emit with them.
    SetMatricesFromTransform(*this);
    m_State.proceduralInvalidated = false;
    // kAwakeFromLoadWithoutPlay exists for this test: it goes through the whole awake but leaves
    // the system unplayed.
    if (IsWorldPlaying() && m_ReadOnlyState.playOnAwake && mode != kAwakeFromLoadWithoutPlay)
        Play(true);
    // A system that already holds particles is updated even when it was not started here. If Play
    // has just added it, the second call does nothing.
    if (m_Particles.array_size() != 0 || m_State.isPlaying)
        AddToManager();
}

void ParticleSystem::SmartReset()
{
    Super::SmartReset();
    AddParticleSystemRenderer();
}

// Gives the game object a renderer unless it has one, so it can be called again freely. A failure
// is reported as a warning and leaves the object without a renderer.
void ParticleSystem::AddParticleSystemRenderer()
{
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || go->QueryComponent<ParticleSystemRenderer>() != nullptr)
        return;
    std::string error;
    Component* added = AddComponent(*go, ClassID_ParticleSystemRenderer, &error);
    if (!error.empty())
    {
        WarningStringObject(error, GetInstanceID());
        return;
    }
    // The new renderer starts with an empty material in slot 0.
    if (added != nullptr)
        static_cast<ParticleSystemRenderer*>(added)->SetMaterial(PPtr<Material>(), 0);
}

void ParticleSystem::MainThreadCleanup()
{
    m_ShapeModule.MainThreadCleanup();
    Super::MainThreadCleanup();
}

// The replays assume that the settings stay as they are, so a change from outside rules the closed
// form out until a restart in Play or an awake clears the flag.
void ParticleSystem::SetEnableEmission(bool enabled)
{
    m_State.proceduralInvalidated = true;
    m_EmissionModule.SetEnabled(enabled);
}

// Gives 1 by 1, the whole texture as a single tile, while the UV module is off.
void ParticleSystem::GetNumTiles(int& x, int& y) const
{
    x = y = 1;
    if (m_UVModule.GetEnabled())
        m_UVModule.GetNumTiles(x, y);
}

// Switches the channel on in both stores, because staged particles are merged into the live store
// and the two must have the same channels. A store that has it already is left alone.
void ParticleSystem::SetUsesRotationalSpeed()
{
    for (ParticleSystemParticles* ps : {&m_Particles, &m_ParticlesStaging})
        if (!ps->usesRotationalSpeed)
            ps->SetUsesRotationalSpeed();
}

void ParticleSystem::SetUsesAxisOfRotation()
{
    for (ParticleSystemParticles* ps : {&m_Particles, &m_ParticlesStaging})
        if (!ps->usesAxisOfRotation)
            ps->SetUsesAxisOfRotation();
}

// A negative setting becomes 0 and one above kMaxParticleLimit is cut to it, so callers may cast
// the result to an unsigned type.
int ParticleSystem::GetMaxNumParticles() const
{
    return std::clamp(m_InitialModule.GetMaxNumParticles(), 0, kMaxParticleLimit);
}

// ---------------------------------------------------------------- procedural and bounds

bool ParticleSystem::DetermineSupportsProcedural(const ParticleSystem& s)
{
    // The closed form works if a particle's state follows from its start, its seed and its age
    // alone. Whatever depends on the path it took or on other objects rules it out: external
    // forces, clamping, rotation by speed, sub-emitters, collision, emission by distance and
    // forces randomized per frame. The colour, size and UV modules are not tested, since they are
    // evaluated for display and leave the stored particles unchanged.
    auto curveOK = [](const MinMaxCurve& c) { return CurvesSupportProcedural(c.editorCurves, c.GetMinMaxState()); };
    auto xyzOK = [&](auto& module)
    { return curveOK(module.GetXCurve()) && curveOK(module.GetYCurve()) && curveOK(module.GetZCurve()); };
    // Some of the modules' curve getters are not const; nothing is written through this reference.
    ParticleSystem& m = const_cast<ParticleSystem&>(s);
    const short lifetimeState = s.m_InitialModule.GetLifeTimeCurve().GetMinMaxState();
    return s.m_ReadOnlyState.moveWithTransform && (lifetimeState == kMMCScalar || lifetimeState == kMMCCurve) &&
           s.m_EmissionModule.GetEmissionDataRef().type != ParticleSystemEmissionData::kEmissionTypeDistance &&
           !s.m_ExternalForcesModule.GetEnabled() && !s.m_ClampVelocityModule.GetEnabled() &&
           !s.m_RotationBySpeedModule.GetEnabled() && !s.m_SubModule.GetEnabled() &&
           !s.m_CollisionModule.GetEnabled() &&
           (!s.m_RotationModule.GetEnabled() || curveOK(m.m_RotationModule.GetCurve())) &&
           (!s.m_VelocityModule.GetEnabled() || xyzOK(m.m_VelocityModule)) &&
           (!s.m_ForceModule.GetEnabled() || (xyzOK(m.m_ForceModule) && !m.m_ForceModule.RandomizePerFrame()));
}

// Joins three sources that change at different times: the capability worked out when the data was
// read, the flag set by later changes, and the renderer's mode, which is asked on each call.
bool ParticleSystem::CheckSupportsProcedural(const ParticleSystem& system)
{
    // Stretched quads read each particle's velocity, which the closed form
    // does not keep.
    const ParticleSystemRenderer* renderer = system.QueryComponent<ParticleSystemRenderer>();
    if (renderer != nullptr && renderer->GetRenderMode() == kRenderStretchedBillboard)
        return false;
    return system.m_State.proceduralCapable && !system.m_State.proceduralInvalidated;
}

// Works out the displayed colour, size and sheet frame of a range into `temp`. The modules change
// copies of the stored values, so calling this again gives the same result and does not pile one
// effect on another. The by-speed modules run second and build on what the over-lifetime ones
// left.
void ParticleSystem::UpdateModulesNonIncremental(const ParticleSystem& system, const ParticleSystemParticles& ps,
                                                 ParticleSystemParticlesTempData& temp, size_t from, size_t to)
{
    std::copy(ps.color.begin() + from, ps.color.begin() + to, temp.color + from);
    std::copy(ps.size.begin() + from, ps.size.begin() + to, temp.size + from);
    if (system.m_ColorModule.GetEnabled())
        system.m_ColorModule.Update(ps, temp.color, from, to);
    if (system.m_ColorBySpeedModule.GetEnabled())
        system.m_ColorBySpeedModule.Update(ps, temp.color, from, to);
    if (system.m_SizeModule.GetEnabled())
        system.m_SizeModule.Update(ps, temp.size, from, to);
    if (system.m_SizeBySpeedModule.GetEnabled())
        system.m_SizeBySpeedModule.Update(ps, temp.size, from, to);
    if (system.m_UVModule.GetEnabled())
    {
        // The array is made by the first range that needs it but sized for all particles, because
        // later ranges use it too. Slots before `from` went by while there was no array, so they
        // are set to 0 here; a later range without the UV module zeroes its own slots below.
        if (temp.sheetIndex == nullptr)
        {
            temp.sheetIndex = static_cast<float*>(malloc_internal(sizeof(float) * std::max<size_t>(temp.particleCount, 1),
                                                                  16, kMemTempAlloc, 0, __FILE__, __LINE__));
            std::fill(temp.sheetIndex, temp.sheetIndex + from, 0.0f);
        }
        system.m_UVModule.Update(ps, temp.sheetIndex, from, to);
    }
    else if (temp.sheetIndex != nullptr)
        std::fill(temp.sheetIndex + from, temp.sheetIndex + to, 0.0f);
}

// Computes the system's box. For stepped systems it encloses the particles as they stand now; for
// procedural ones it is built from the curves' extremes and holds for the whole lifetime.
void ParticleSystem::UpdateBounds(const ParticleSystem& system, const ParticleSystemParticles& ps,
                                  ParticleSystemState& state)
{
    const size_t count = ps.array_size();
    // An empty system gets a box of no size at the origin, and not the inverted box that an
    // untouched MinMaxAABB may be.
    if (count == 0)
    {
        state.bounds = MinMaxAABB(Vector3f::zero, Vector3f::zero);
        return;
    }
    ParticleSystem& s = const_cast<ParticleSystem&>(system);
    MinMaxAABB box;
    if (!CheckSupportsProcedural(system))
    {
        for (size_t i = 0; i < count; ++i)
            box.Encapsulate(ps.position[i]);
        // A stretched particle is drawn back along its velocity from where
        // it is, as far as its tail.
        const ParticleSystemRenderer* renderer = system.QueryComponent<ParticleSystemRenderer>();
        if (renderer != nullptr && renderer->GetRenderMode() == kRenderStretchedBillboard)
        {
            const ParticleSystemRendererData& data = renderer->GetData();
            for (size_t i = 0; i < count; ++i)
            {
                const Vector3f v = ps.velocity[i] + ps.moduleVelocity[i];
                const float sqr = SqrMagnitude(v);
                // Skips nearly still particles, where the division by the speed would blow up.
                // Otherwise the tail lies speed * velocityScale + lengthScale * size behind: for
                // velocity (0, 0, 2), velocityScale 0.5, lengthScale 2 and size 1 the factor is
                // 0.5 + 2 / 2 = 1.5, so the tail is 3 units back.
                if (sqr > 0.00001f)
                    box.Encapsulate(ps.position[i] -
                                    v * (data.velocityScale + data.lengthScale * ps.size[i] / std::sqrt(sqr)));
            }
        }
    }
    else
    {
        // Without a shape, particles leave along z, so the longest lifetime and the range of
        // speeds bound them: lifetime 5 with speeds 1 to 3 gives z from 0 to 15. The origin is
        // included because that is where they start.
        const float lifetime = s.m_InitialModule.GetLifeTimeCurve().FindMinMax().y;
        const Vector2f speed = s.m_InitialModule.GetSpeedCurve().FindMinMax();
        box.Encapsulate(Vector3f::zero);
        box.Encapsulate(Vector3f(0, 0, lifetime * speed.x));
        box.Encapsulate(Vector3f(0, 0, lifetime * speed.y));
        if (s.m_ShapeModule.GetEnabled())
        {
            // The shape module supplies both the starting points and the directions, so the box
            // along z is thrown away first.
            box.Init();
            s.m_ShapeModule.CalculateProceduralBounds(box, state.emitterScale,
                                                      Vector2f(lifetime * speed.x, lifetime * speed.y));
        }
        // Gravity moves a particle by half of g times age squared, at most this far. Only the side
        // it pulls towards grows: with -10 along y and lifetime 2, d.y is -20, the minimum drops
        // by 20 and the maximum stays.
        const Vector3f d = s.m_InitialModule.GetGravity(system.m_ReadOnlyState, state) * (0.5f * lifetime * lifetime);
        box.m_Min += min(d, Vector3f::zero);
        box.m_Max += max(d, Vector3f::zero);
        auto addModuleBox = [&](auto& module)
        {
            if (!module.GetEnabled())
                return;
            // Each module reports how far it can push a particle from where it would be, starting
            // from no displacement. Adding minimum to minimum and maximum to maximum lets the
            // effects of several modules add up.
            MinMaxAABB extra(Vector3f::zero, Vector3f::zero);
            module.CalculateProceduralBounds(extra, state.localToWorld, lifetime);
            box.m_Min += extra.m_Min;
            box.m_Max += extra.m_Max;
        };
        addModuleBox(s.m_VelocityModule);
        addModuleBox(s.m_ForceModule);
    }
    // The positions bound just the centres, so the box grows by the largest drawn size. With start
    // size 2 and a size curve that peaks at 1.5 the margin is 2 * 0.71 * 1.5 = 2.13. A negative
    // result is raised to 0 below, so that it cannot shrink the box.
    float margin = s.m_InitialModule.GetSizeCurve().FindMinMax().y * 0.71f;
    if (s.m_SizeModule.GetEnabled())
        margin *= s.m_SizeModule.GetCurve().FindMinMax().y;
    if (s.m_SizeBySpeedModule.GetEnabled())
        margin *= s.m_SizeBySpeedModule.GetCurve().FindMinMax().y;
    margin = std::max(0.0f, margin);
    box.m_Min -= Vector3f(margin, margin, margin);
    box.m_Max += Vector3f(margin, margin, margin);
    state.bounds = box;
}

// Records an emission as one replay instead of creating particles. The count is cut to what the
// particle limit leaves: with a limit of 100 and 95 already held by replays, an amount of 10
// becomes 5.
void ParticleSystem::StartParticlesProcedural(ParticleSystem& system, float t, float dt, size_t continuous,
                                              size_t amount)
{
    ParticleSystemState& state = system.m_State;
    size_t total = 0;
    for (const ParticleSystemEmitReplay& replay : state.emitReplays)
        total += replay.particleCount;
    const size_t newTotal = std::min(size_t(system.GetMaxNumParticles()), total + amount);
    // A capacity lowered below what the replays hold would make the count
    // wrap below zero.
    if (newTotal <= total)
        return;
    // The replay starts at age 0 and keeps the accumulator and the gap in seconds between two
    // particles, which is what UpdateProcedural needs to spread their ages later.
    state.emitReplays.push_back(ParticleSystemEmitReplay{t, 0.0f, state.emissionState.accumulator,
                                                         state.emissionState.spacing * dt, uint32_t(newTotal - total),
                                                         uint32_t(continuous)});
}

// Throws the store away and rebuilds it from the replays, so nothing written to the particles
// themselves survives from one procedural update to the next.
void ParticleSystem::UpdateProcedural(ParticleSystem& system, ParticleSystemParticles& ps)
{
    const ParticleSystemReadOnlyState& ro = system.m_ReadOnlyState;
    ParticleSystemState& state = system.m_State;
    ps.array_resize(0);
    const Matrix4x4f startMatrix = ro.moveWithTransform ? Matrix4x4f::identity : state.localToWorld;
    const MinMaxCurve& speed = system.m_InitialModule.GetSpeedCurve();
    for (size_t r = 0; r < state.emitReplays.size();)
    {
        const ParticleSystemEmitReplay replay = state.emitReplays[r];
        const size_t from = ps.array_size();
        system.m_InitialModule.GenerateProcedural(ro, state, ps, replay);
        if (system.m_ShapeModule.GetEnabled())
            system.m_ShapeModule.Start(ro, state, ps, startMatrix, from, replay.time);
        const Vector3f g = system.m_InitialModule.GetGravity(ro, state);
        // Curves are read at the time of emission, not the current one, so a particle gets the
        // same start speed each time it is rebuilt.
        const float normalizedT = replay.time / ro.lengthInSec;
        for (size_t i = from, k = 0; i < ps.array_size(); ++i, ++k)
        {
            // The same formula and random offset as in StartModules, so a given seed and emission
            // time yield the same speed in either mode.
            ps.velocity[i] *= speed.Evaluate(normalizedT, GenerateRandom(ps.randomSeed[i] + kStartSpeedRandomOffset));
            // Particles emitted continuously were born one gap apart, burst particles all at once.
            // With aliveTime 1, accumulator 0.5 and gap 0.01, particle 2 has age 1 + 2.5 * 0.01 =
            // 1.025.
            const float age =
                k < replay.continuousCount ? replay.aliveTime + (float(k) + replay.accumulator) * replay.gap
                                           : replay.aliveTime;
            // The position must be computed first: it takes the start velocity, and the line after
            // it adds gravity to that velocity.
            ps.position[i] += ps.velocity[i] * age + g * (0.5f * age * age);
            ps.velocity[i] += g * age;
        }
        // A replay that yields no more particles is dropped. The last one takes its place, so `r`
        // stays and is looked at again.
        if (ps.array_size() == from)
        {
            state.emitReplays[r] = state.emitReplays.back();
            state.emitReplays.resize_uninitialized(state.emitReplays.size() - 1);
            continue;
        }
        ++r;
    }
    // These modules go over all particles at once and add to what the loop has computed, so they
    // come after the last replay.
    if (system.m_RotationModule.GetEnabled())
        system.m_RotationModule.UpdateProcedural(state, ps);
    if (system.m_VelocityModule.GetEnabled())
        system.m_VelocityModule.UpdateProcedural(ro, state, ps);
    if (system.m_ForceModule.GetEnabled())
        system.m_ForceModule.UpdateProcedural(ro, state, ps);
}

// ---------------------------------------------------------------- frame update

float ParticleSystem::GetFixedDeltaTime()
{
    return gClock.fixedDeltaTime != nullptr ? gClock.fixedDeltaTime() : 0.0f;
}

double ParticleSystem::GetCurrentTime()
{
    return gClock.currentTime != nullptr ? gClock.currentTime() : 0.0;
}

// Cuts a long dt into equal steps no longer than kMaxStep, so that no remainder is left over. If
// kMaxStep were 0.03, a dt of 0.1 would take ceil(3.33) = 4 steps of 0.025. With a fixed step dt
// is ignored.
float ParticleSystem::GetTimeStep(float dt, bool fixedTimeStep)
{
    if (fixedTimeStep)
        return GetFixedDeltaTime();
    if (dt > kMaxStep)
        return dt / std::ceil(dt / kMaxStep);
    return dt;
}

// Appends the staged particles to the live ones. The live store is grown first because the merge
// writes into existing slots from `at` on.
void ParticleSystem::AddStagingBuffer(ParticleSystem& system)
{
    ParticleSystemParticles& staging = system.m_ParticlesStaging;
    const size_t count = staging.array_size();
    if (count == 0)
        return;
    ParticleSystemParticles& live = system.m_Particles;
    const size_t at = live.array_size();
    live.array_resize(at + count);
    live.array_merge_preallocated(staging, at, live.usesAxisOfRotation, live.numEmitAccumulators > 0);
    staging.array_resize(0);
}

// Does the part of an update that touches other components and allocates, so that Update1 can run
// in a job. Channels, the command buffer and the caches must all be in place before it starts.
void ParticleSystem::Update0(ParticleSystem& system, float dt, bool fixedTimeStep)
{
    ParticleSystemState& state = system.m_State;
    // Read before the matrices are refreshed: the emitter's velocity is the distance between the
    // old and the new position divided by dt.
    const Vector3f previous = state.localToWorld.GetPosition();
    SetMatricesFromTransform(system);
    if (state.isPlaying && dt > kMinFrameDelta)
    {
        // When particles move with the transform the emitter's motion already carries them, so
        // they must not receive it a second time as velocity.
        state.emitterVelocity = system.m_ReadOnlyState.moveWithTransform
                                    ? Vector3f::zero
                                    : (state.localToWorld.GetPosition() - previous) / dt;
    }
    AddStagingBuffer(system);
    const ParticleSystemRenderer* renderer = system.QueryComponent<ParticleSystemRenderer>();
    if (renderer != nullptr && renderer->GetRenderMode() == kRenderMeshParticle)
        ParticleSystemRenderer::SetUsesAxisOfRotationRec(system, true);
    // Both modules write rotational speed, so its channel has to exist before the first of them
    // runs.
    if (system.m_RotationModule.GetEnabled() || system.m_RotationBySpeedModule.GetEnabled())
        system.SetUsesRotationalSpeed();
    if (system.m_SubModule.GetEnabled())
    {
        const int births = system.m_SubModule.GetSubEmitterTypeCount(kParticleSystemSubTypeBirth);
        if (births > 0)
        {
            system.m_Particles.SetUsesEmitAccumulator(births);
            system.m_ParticlesStaging.SetUsesEmitAccumulator(births);
        }
    }
    const int subEmitters = SetupSubEmitters(system, state);
    if (state.recordsSubEmitterCommands)
    {
        const int perEmitter = CalculateMaximumSubEmitterEmitCount(system, state, dt, fixedTimeStep);
        // Multiplied in 64 bits, so that large counts cannot overflow before the cap applies: 3
        // sub-emitters at 500 commands each would be 1500 and are cut to 1024.
        const int capacity = int(std::min<int64_t>(int64_t(subEmitters) * perEmitter, kMaxSubEmitterCommands));
        auto& buffer = state.subEmitterCommands;
        // A buffer left from an earlier frame is released before its pointer is overwritten.
        if (buffer.data != nullptr)
            free_alloc_internal(buffer.data, kMemTempAlloc);
        buffer.data = capacity > 0 ? static_cast<SubEmitterEmitCommand*>(malloc_internal(
                                         sizeof(SubEmitterEmitCommand) * size_t(capacity), 16, kMemTempAlloc, 0,
                                         __FILE__, __LINE__))
                                   : nullptr;
        // The capacity follows the pointer, so a failed allocation leaves a buffer of capacity 0
        // and not one that claims room it lacks.
        buffer.capacity = buffer.data != nullptr ? capacity : 0;
        buffer.count = 0;
    }
    if (system.m_ExternalForcesModule.GetEnabled())
    {
        // The cache is made here and released in Update2, so the two have to be called in pairs.
        const TimeManager* time = GetTimeManagerPtr();
        system.m_ExternalForcesModule.AllocateAndCache(system.m_ReadOnlyState, state,
                                                       time != nullptr ? float(time->GetTimeSinceLevelLoad()) : 0.0f);
    }
    if (system.m_CollisionModule.GetEnabled())
        system.m_CollisionModule.AllocateAndCache(system.m_ReadOnlyState, state);
}

// Advances the system by dt scaled with its speed. It runs in a job during the frame update, so it
// works on this system's own data and on what Update0 prepared.
void ParticleSystem::Update1(ParticleSystem& system, ParticleSystemParticles& ps, float dt, bool fixedTimeStep,
                             bool useProcedural, int rayBudget)
{
    const ParticleSystemReadOnlyState& ro = system.m_ReadOnlyState;
    ParticleSystemState& state = system.m_State;
    state.rayBudget = rayBudget;
    // A negative speed counts as 0: a system can stand still but not run backwards.
    const float scaledDt = std::max(0.0f, ro.speed) * dt;
    const float step = GetTimeStep(scaledDt, fixedTimeStep);
    // Written as a negated comparison so that a NaN step leaves here as well. The bounds keep
    // their old value in that case.
    if (!(step >= 0.00001f))
        return;
    if (state.isPlaying)
    {
        // Adds to the time left over from the last update, since only whole steps are taken below.
        state.pendingTime += scaledDt;
        const ParticleSystemEmissionData& emission = system.m_EmissionModule.GetEmissionDataRef();
        // Emission by distance depends on how far the emitter moved in the frame, so it happens
        // once for the whole frame, before the steps, and Update1Incremental skips it.
        if (emission.type == ParticleSystemEmissionData::kEmissionTypeDistance && !state.emissionStopped)
        {
            float toT = state.systemTime + state.pendingTime;
            // A looping system wraps: with length 5, time 4.9 and 0.3 pending, toT is 0.2. One
            // that does not loop stops at 5.
            toT = ro.looping ? std::fmod(toT, ro.lengthInSec) : std::min(toT, ro.lengthInSec);
            unsigned long amount = 0, continuous = 0;
            if (system.m_EmissionModule.GetEnabled())
                EmissionModule::Emit(state.emissionState, amount, continuous, emission, state.emitterVelocity,
                                     state.systemTime, toT, scaledDt, ro.lengthInSec);
            StartParticles(system, ps, toT, scaledDt, continuous, amount, 0.0f);
        }
        // The steps must come first: in procedural use they age the replays, from which the store
        // is then built once for the whole update.
        Update1Incremental(system, ps, step, useProcedural);
        if (useProcedural)
            UpdateProcedural(system, ps);
    }
    UpdateBounds(system, ps, state);
}

// Takes as many whole steps as the pending time allows and leaves the remainder for the next
// update. Each step moves the existing particles first and emits afterwards, so that new ones are
// not moved twice.
void ParticleSystem::Update1Incremental(ParticleSystem& system, ParticleSystemParticles& ps, float step,
                                        bool useProcedural)
{
    const ParticleSystemReadOnlyState& ro = system.m_ReadOnlyState;
    ParticleSystemState& state = system.m_State;
    // The start delay uses up pending time first. A delay of 0.5 with 0.2 pending leaves 0.3 and
    // nothing to simulate; a delay of 0.1 with 0.3 pending ends and leaves 0.2.
    if (state.delayRemaining > 0.0f)
    {
        const float r = state.delayRemaining - state.pendingTime;
        state.delayRemaining = std::max(0.0f, r);
        state.pendingTime = std::max(0.0f, -r);
    }
    if (state.pendingTime < step)
        return;
    // Subtracting `k` from this gives the whole steps still to come after step `k`. With 0.07
    // pending and a step of 0.02 it is trunc(3.5) - 1 = 2, and the three steps pass on 2, 1 and 0.
    const float stepsAfterFirst = std::trunc(state.pendingTime / step) - 1.0f;
    const ParticleSystemEmissionData& emission = system.m_EmissionModule.GetEmissionDataRef();
    for (float k = 0.0f; state.pendingTime >= step; k += 1.0f)
    {
        // Also ends a stretch so much longer than the step that taking a
        // step off leaves it as it was.
        if (k >= float(kMaxStepsPerUpdate))
        {
            if (!system.m_WarnedStepLimit)
            {
                system.m_WarnedStepLimit = true;
                WarningString("A particle system's update was cut at 100000 steps; the rest of its time is dropped");
            }
            state.pendingTime = 0.0f;
            break;
        }
        const float fromT = state.systemTime;
        state.Tick(ro, step);
        const float toT = state.systemTime;
        // A system that does not loop has reached its end: from this step on it emits nothing, its
        // particles live on, and the next Play begins from the start.
        if (!ro.looping && toT >= ro.lengthInSec)
        {
            state.restartPending = true;
            state.emissionStopped = true;
        }
        if (useProcedural)
        {
            // Ages the earlier replays before this step's own is recorded, which therefore starts
            // at age 0.
            for (ParticleSystemEmitReplay& replay : state.emitReplays)
                replay.aliveTime += step;
        }
        else
        {
            UpdateModulesIncremental(system, ps, 0, step);
        }
        // Emission covers the stretch from fromT to toT that Tick has just moved through.
        if (emission.type != ParticleSystemEmissionData::kEmissionTypeDistance && !state.emissionStopped)
        {
            unsigned long amount = 0, continuous = 0;
            if (system.m_EmissionModule.GetEnabled())
                EmissionModule::Emit(state.emissionState, amount, continuous, emission, state.emitterVelocity, fromT,
                                     toT, step, ro.lengthInSec);
            if (useProcedural)
                StartParticlesProcedural(system, toT, step, continuous, amount);
            else
                StartParticles(system, ps, toT, step, continuous, amount, stepsAfterFirst - k);
        }
        state.pendingTime -= step;
        AddStagingBuffer(system);
        // Bounds are refreshed between steps only if another step follows, because Update1
        // refreshes them after the last one anyway.
        if (!useProcedural && system.m_ExternalForcesModule.GetEnabled() && state.pendingTime >= step)
            UpdateBounds(system, ps, state);
    }
}

// Lets the modules set velocities and rotational speeds for a range of particles without moving
// them; SimulateParticles or StartModules does that afterwards. The order of the calls matters,
// since later modules read what earlier ones wrote.
void ParticleSystem::UpdateModulesPreSimulationIncremental(ParticleSystem& system, ParticleSystemParticles& ps,
                                                           size_t fromIndex, size_t toIndex, float dt,
                                                           bool velocityInStep)
{
    const ParticleSystemReadOnlyState& ro = system.m_ReadOnlyState;
    const ParticleSystemState& state = system.m_State;
    // The velocity module is the first to write the module velocity after the
    // initial module clears it (rotation touches only rotational speed), so
    // it sets it and the clearing pass is left out.
    const bool velocitySets = system.m_VelocityModule.GetEnabled();
    system.m_InitialModule.Update(ro, state, ps, fromIndex, toIndex, dt, !velocitySets);
    if (system.m_RotationModule.GetEnabled())
        system.m_RotationModule.Update(ro, state, ps, fromIndex, toIndex);
    // Left out when the step itself stores the uniform velocity, which would otherwise be written
    // twice.
    if (velocitySets && !velocityInStep)
        system.m_VelocityModule.Update(ro, state, ps, fromIndex, toIndex, true);
    if (system.m_ForceModule.GetEnabled())
        system.m_ForceModule.Update(ro, state, ps, fromIndex, toIndex, dt);
    if (system.m_ExternalForcesModule.GetEnabled())
        system.m_ExternalForcesModule.Update(ro, state, ps, fromIndex, toIndex, dt);
    // Clamping and rotation by speed read the summed velocity, so they must follow the modules
    // that contribute to it.
    if (system.m_ClampVelocityModule.GetEnabled())
        system.m_ClampVelocityModule.Update(ro, state, ps, fromIndex, toIndex);
    if (system.m_RotationBySpeedModule.GetEnabled())
        system.m_RotationBySpeedModule.Update(ro, state, ps, fromIndex, toIndex);
}

void ParticleSystem::UpdateModulesIncremental(ParticleSystem& system, ParticleSystemParticles& ps, size_t fromIndex,
                                              float dt)
{
    // The modules and the step go over the store a block at a time, so what
    // one pass writes (the module velocity above all) is still in the
    // first-level cache when the next reads it. Each module keeps its own
    // order over the particles, so the results are those of whole passes.
    //
    // A velocity module that gives every particle the same module velocity,
    // with no module after it reading that (clamping and rotation by speed
    // do), leaves it to the step to store, which moves the particles by it
    // on the way.
    //
    // The particles that already hold that module velocity from the last
    // such step are not written again: for a constant module, the step then
    // goes over the same channels as a bare move.
    Vector3f uniform;
    // GetUniformVelocity comes last, so it is asked only when its answer can be used, and
    // `uniform` is read only when this is true.
    const bool velocityInStep =
        system.m_VelocityModule.GetEnabled() && !system.m_ClampVelocityModule.GetEnabled() &&
        !system.m_RotationBySpeedModule.GetEnabled() &&
        system.m_VelocityModule.GetUniformVelocity(system.m_ReadOnlyState, system.m_State, uniform);
    const size_t n = ps.array_size();
    // Compares the bytes, not the values: 0 and -0 count as different, which costs no more than a
    // rewrite. The result is how many particles from the start of the store already hold this
    // velocity.
    const size_t holding =
        velocityInStep && std::memcmp(&uniform, &ps.uniformModuleVelocity, sizeof(Vector3f)) == 0
            ? ps.uniformModuleVelocityCount
            : 0;
    bool anyDied = false;
    for (size_t from = fromIndex; from < n; from += kSimulationBlock)
    {
        const size_t to = std::min(n, from + kSimulationBlock);
        UpdateModulesPreSimulationIncremental(system, ps, from, to, dt, velocityInStep);
        anyDied |= SimulateParticles(ps, from, to, dt, velocityInStep ? &uniform : nullptr, holding);
    }
    // The count stands for an unbroken run from slot 0, so it may grow only when the particles
    // just written join on to that run. With 100 holding, a pass from 0 or 100 to 120 makes it
    // 120; a pass from 110 would leave ten slots unproven.
    if (velocityInStep && fromIndex <= holding)
    {
        ps.uniformModuleVelocity = uniform;
        ps.uniformModuleVelocityCount = n;
    }
    // A removed slot takes the last particle, already aged and moved, and
    // is looked at again, so every survivor moves once, as when the dead go
    // first.
    if (anyDied)
    {
        for (size_t i = fromIndex; i < ps.array_size();)
        {
            if (ps.lifetime[i] < 0.0f)
                KillParticle(system, ps, i);
            else
                ++i;
        }
    }
    // Runs after the dead are gone, over the shrunken store, so the survivors alone are handled
    // here.
    if (system.m_SubModule.GetEnabled())
        SubModule::Update(system.m_ReadOnlyState, system.m_State, ps, fromIndex, ps.array_size(), dt);
    // Comes last because it works on the positions the particles have reached in this step.
    if (system.m_CollisionModule.GetEnabled())
        system.m_CollisionModule.Update(system.m_ReadOnlyState, system.m_State, ps, fromIndex, dt);
}

// With sub-emitters the sub module takes over the removal, so that it gets to see the death.
// Either way another particle may now sit at `index`, and callers look at that slot again before
// moving on.
void ParticleSystem::KillParticle(ParticleSystem& system, ParticleSystemParticles& ps, size_t index)
{
    if (system.m_SubModule.GetEnabled())
        SubModule::KillParticle(system.m_ReadOnlyState, system.m_State, ps, index);
    else
        ps.KillParticle(index);
}

bool ParticleSystem::SimulateParticles(ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex, float dt,
                                       const Vector3f* uniformModuleVelocity, size_t holdingModuleVelocity)
{
    // One pass ages and moves the particles; one that dies keeps the
    // position it died at and is removed by the caller.
    static_assert(sizeof(Vector3f) == 3 * sizeof(float));
    // Views the vector arrays as plain floats, three a particle; the assertion above makes sure
    // there is no padding between them.
    float* lifetime = ps.lifetime.data();
    float* position = &ps.position.data()->x;
    const float* velocity = &ps.velocity.data()->x;
    float* moduleVelocity = &ps.moduleVelocity.data()->x;
    size_t i = fromIndex;
    bool anyDied = false;
#if defined(__SSE2__)
    if (uniformModuleVelocity != nullptr)
    {
        // The same module velocity for all: twelve floats of it are its
        // components in three rotations.
        const Vector3f& u = *uniformModuleVelocity;
        const __m128 m0 = _mm_setr_ps(u.x, u.y, u.z, u.x);
        const __m128 m1 = _mm_setr_ps(u.y, u.z, u.x, u.y);
        const __m128 m2 = _mm_setr_ps(u.z, u.x, u.y, u.z);
        // Splits the block in two: below this the velocity is already stored and only read, above
        // it it is written. The first pass moves whole fours, so with a block from 256 and 302
        // holding it stops at 300, and the second rewrites particles 300 and 301 with the value
        // they have.
        const size_t holding = std::clamp(holdingModuleVelocity, fromIndex, toIndex);
        i = AgeAndMoveByFours(lifetime, position, velocity, moduleVelocity, i, holding, dt, anyDied,
                              [&](float* p, const float* v, float*, __m128 s0, __m128 s1, __m128 s2) {
                                  MoveFourFloatsBy(p, v, m0, s0);
                                  MoveFourFloatsBy(p + 4, v + 4, m1, s1);
                                  MoveFourFloatsBy(p + 8, v + 8, m2, s2);
                              });
        i = AgeAndMoveByFours(lifetime, position, velocity, moduleVelocity, i, toIndex, dt, anyDied,
                              [&](float* p, const float* v, float* m, __m128 s0, __m128 s1, __m128 s2) {
                                  MoveFourFloatsAndStore(p, v, m, m0, s0);
                                  MoveFourFloatsAndStore(p + 4, v + 4, m + 4, m1, s1);
                                  MoveFourFloatsAndStore(p + 8, v + 8, m + 8, m2, s2);
                              });
    }
    else
    {
        i = AgeAndMoveByFours(lifetime, position, velocity, moduleVelocity, i, toIndex, dt, anyDied,
                              [](float* p, const float* v, const float* m, __m128 s0, __m128 s1, __m128 s2) {
                                  MoveFourFloats(p, v, m, s0);
                                  MoveFourFloats(p + 4, v + 4, m + 4, s1);
                                  MoveFourFloats(p + 8, v + 8, m + 8, s2);
                              });
    }
#endif
    // Finishes what the groups of four left over, or does the whole range where SSE2 is not
    // available.
    for (; i < toIndex; ++i)
    {
        const float left = lifetime[i] - dt;
        lifetime[i] = left;
        const bool dies = left < 0.0f;
        anyDied |= dies;
        const float s = dies ? 0.0f : dt;
        // Stored before the move here, because the loop below reads the velocity back from the
        // array.
        if (uniformModuleVelocity != nullptr)
            ps.moduleVelocity[i] = *uniformModuleVelocity;
        for (size_t k = 3 * i; k < 3 * i + 3; ++k)
            position[k] += (velocity[k] + moduleVelocity[k]) * s;
    }
    // The lifetimes have been aged by now, so a negative one marks a particle that died in this
    // step; its rotation stays as it was, like its position.
    if (ps.usesRotationalSpeed)
    {
        float* rotation = ps.rotation.data();
        const float* rotationalSpeed = ps.rotationalSpeed.data();
        for (size_t k = fromIndex; k < toIndex; ++k)
            rotation[k] += rotationalSpeed[k] * (lifetime[k] < 0.0f ? 0.0f : dt);
    }
    return anyDied;
}

// Makes room for `amount` new particles at the end of the store and starts them. What goes beyond
// the limit is dropped: with 95 particles and a limit of 100, 10 become 5.
void ParticleSystem::StartParticles(ParticleSystem& system, ParticleSystemParticles& ps, float t, float dt,
                                    size_t continuous, size_t amount, float frameOffset)
{
    if (amount == 0)
        return;
    const int limit = system.GetMaxNumParticles();
    // Warned about once per system, and only when the setting itself is above the limit.
    if (system.m_InitialModule.GetMaxNumParticles() > limit && !system.m_WarnedParticleLimit)
    {
        system.m_WarnedParticleLimit = true;
        WarningString("Particle system limited to 1000000 particles");
    }
    const size_t oldSize = ps.array_size();
    const size_t newSize = std::min(size_t(limit), oldSize + amount);
    if (newSize <= oldSize)
        return;
    ps.array_resize(newSize);
    // Particles that move with the transform are kept in its local space, so they start from the
    // identity matrix and not from the emitter's place in the world.
    const Matrix4x4f matrix =
        system.m_ReadOnlyState.moveWithTransform ? Matrix4x4f::identity : system.m_State.localToWorld;
    StartModules(system, ps, system.m_State.emissionState, system.m_State.emitterVelocity, matrix, oldSize, dt, t,
                 continuous, frameOffset);
}

// Starts the particles from `fromIndex` to the end of the store and brings each to the age it has
// at the end of the step, as if it had been born at its own moment within it.
void ParticleSystem::StartModules(ParticleSystem& system, ParticleSystemParticles& ps,
                                  const ParticleSystemEmissionState& emission, const Vector3f& emitterVelocity,
                                  const Matrix4x4f& matrix, size_t fromIndex, float dt, float t, size_t continuous,
                                  float frameOffset)
{
    const ParticleSystemReadOnlyState& ro = system.m_ReadOnlyState;
    ParticleSystemState& state = system.m_State;
    // The initial module goes first and the shape module then works on what it set. The velocities
    // they leave are scaled by the start speed below.
    system.m_InitialModule.Start(ro, state, ps, matrix, fromIndex, t);
    if (system.m_ShapeModule.GetEnabled())
        system.m_ShapeModule.Start(ro, state, ps, matrix, fromIndex, t);
    const MinMaxCurve& speed = system.m_InitialModule.GetSpeedCurve();
    const float normalizedT = t / ro.lengthInSec;
    // Added after the scaling, so the start speed does not multiply what is inherited from the
    // emitter.
    const Vector3f inherited = emitterVelocity * system.m_InitialModule.GetInheritVelocity();
    for (size_t i = fromIndex; i < ps.array_size(); ++i)
    {
        ps.velocity[i] *= speed.Evaluate(normalizedT, GenerateRandom(ps.randomSeed[i] + kStartSpeedRandomOffset));
        ps.velocity[i] += inherited;
    }
    // A particle that dies within its own step gives its slot to the last
    // one, which is then spread as the particle it replaced.
    for (size_t i = fromIndex; i < ps.array_size();)
    {
        const size_t j = i - fromIndex;
        // The share of the step the particle has already lived. With accumulator 0.25 and spacing
        // 0.4 the first three get 0.1, 0.5 and 0.9. Burst particles get 0 and start at the end of
        // the step.
        const float f =
            j < continuous ? std::clamp((float(j) + emission.accumulator) * emission.spacing, 0.0f, 1.0f) : 0.0f;
        // Handles one particle at a time, since each has lived a different part of the step.
        UpdateModulesPreSimulationIncremental(system, ps, i, i + 1, dt * f);
        // The matrix is that of the frame's end, so the start is moved back to where the emitter
        // was at birth: its share of this step plus the whole steps still to come. With f 0.5,
        // frameOffset 2, dt 0.02 and a speed of 10 that is 2.5 * 0.02 * 10 = 0.5 units.
        ps.position[i] -= emitterVelocity * ((f + frameOffset) * dt);
        ps.lifetime[i] -= f * dt;
        if (ps.lifetime[i] < 0.0f)
        {
            KillParticle(system, ps, i);
            continue;
        }
        // Moves the particle along by the time it has lived; the modules above have set just the
        // velocities.
        ps.position[i] += (ps.velocity[i] + ps.moduleVelocity[i]) * (f * dt);
        if (ps.usesRotationalSpeed)
            ps.rotation[i] += ps.rotationalSpeed[i] * (f * dt);
        if (system.m_SubModule.GetEnabled())
            SubModule::Update(ro, state, ps, i, i + 1, f * dt);
        ++i;
    }
}

// Closes an update: plays back the sub-emitter commands recorded in Update1, frees what Update0
// allocated, merges staged particles and gives the renderer its new bounds. Update1 must have
// finished.
void ParticleSystem::Update2(ParticleSystem& system)
{
    // Has to come before the buffer is cleared on the next line.
    if (system.m_State.subEmitterCommands.count > 0)
        PlaybackSubEmitterCommandBuffer(system, system.m_State);
    system.m_State.ClearSubEmitterCommandBuffer();
    CollisionModule::FreeCache(system.m_State);
    ExternalForcesModule::FreeCache(system.m_State);
    AddStagingBuffer(system);
    if (ParticleSystemRenderer* renderer = system.QueryComponent<ParticleSystemRenderer>())
    {
        MinMaxAABB box;
        ParticleSystemRenderer::CombineBoundsRec(system, box, true);
        renderer->Update(AABB(box));
    }
}

// Entry point of a job. It takes its arguments from m_FrameDelta and m_RayBudget, which
// BeginUpdateAll sets before scheduling, and runs with variable steps and stored particles.
void ParticleSystem::UpdateFunction(void* data)
{
    ParticleSystem& system = *static_cast<ParticleSystem*>(data);
    Update1(system, system.m_Particles, system.m_FrameDelta, false, false, system.m_RayBudget);
}

void ParticleSystem::Update(ParticleSystem& system, float dt, bool fixedTimeStep, bool useProcedural, int rayBudget)
{
    // The stages run one after another on the calling thread, so commands need not be recorded for
    // later.
    system.m_State.recordsSubEmitterCommands = false;
    Update0(system, dt, fixedTimeStep);
    Update1(system, system.m_Particles, dt, fixedTimeStep, useProcedural, rayBudget);
    Update2(system);
}

// Starts the frame's update and returns while the ordinary jobs may still run. Until SyncJobs has
// been called, the particles of the listed systems belong to those jobs.
void ParticleSystem::BeginUpdateAll()
{
    const float dt = gClock.deltaTime != nullptr ? gClock.deltaTime() : 0.0f;
    // Negated so that a NaN delta skips the frame as well.
    if (!(dt >= kMinFrameDelta))
        return;
    ParticleSystemManager& manager = GetParticleSystemManager();
    dynamic_array<ParticleSystem*>& list = manager.activeSystems;
    for (size_t i = 0; i < list.size();)
    {
        ParticleSystem& system = *list[i];
        if (!HasActiveGameObject(system))
        {
            // Another system takes slot `i`, so the index is not advanced.
            system.RemoveFromManager();
            continue;
        }
        // Update1 will run in a job, where sub-emitters cannot be emitted into directly; the
        // commands wait for Update2.
        system.m_State.recordsSubEmitterCommands = true;
        Update0(system, dt, false);
        ++i;
    }
    manager.jobsPending = true;
    // Needs the particle counts as they stand before the jobs change them.
    AssignRayBudgets();
    // Systems with collision cast rays: they run in a group of their own that
    // is done before this returns, so no ray overlaps the rest of the frame.
    dynamic_array<Job> collisionJobs(kMemTempAlloc), jobs(kMemTempAlloc);
    collisionJobs.reserve(list.size());
    jobs.reserve(list.size());
    for (ParticleSystem* system : list)
    {
        system->m_FrameDelta = dt;
        (system->m_CollisionModule.GetEnabled() ? collisionJobs : jobs).push_back(Job{&UpdateFunction, system});
    }
    if (!collisionJobs.empty())
    {
        // Scheduled together and waited for on the next line, so these systems are through Update1
        // before the ordinary jobs are even scheduled.
        ScheduleDifferentJobsConcurrent(manager.collisionJobFence, collisionJobs.data(), int(collisionJobs.size()),
                                        JobPriority_High);
        CompleteFenceInternal(manager.collisionJobFence);
    }
    ScheduleDifferentJobsConcurrent(manager.jobFence, jobs.data(), int(jobs.size()), JobPriority_Normal);
}

// Hands out this frame's collision rays. Systems of quality 0 or below get one for each particle;
// the others divide the budget of the quality settings in two rounds, an equal share first and
// then what is left.
void ParticleSystem::AssignRayBudgets()
{
    dynamic_array<ParticleSystem*>& list = GetParticleSystemManager().activeSystems;
    int limited = 0;
    // A system takes part only while its skip countdown is 0.
    auto wantsRays = [](const ParticleSystem& s)
    {
        const CollisionModule& c = s.m_CollisionModule;
        return HasActiveGameObject(s) && c.GetEnabled() && c.GetType() == CollisionModule::kWorldCollision &&
               s.m_RaySkipCountdown == 0;
    };
    for (ParticleSystem* system : list)
    {
        ParticleSystem& s = *system;
        const int32_t q = s.m_CollisionModule.GetQuality();
        if (q != s.m_LastCollisionQuality)
        {
            // Quality 2 casts in one frame out of five: the countdown starts at 4, is lowered once
            // a frame, and the frame that finds it at 0 casts and sets it back to 4. Other
            // qualities cast each frame.
            s.m_RaySkipInterval = s.m_RaySkipCountdown = q == 2 ? 4 : 0;
            s.m_LastCollisionQuality = q;
        }
        s.m_RayBudget = 0;
        if (!wantsRays(s))
            continue;
        if (q <= 0)
            s.m_RayBudget = s.GetParticleCount();
        else
            ++limited;
    }
    if (limited > 0)
    {
        const QualitySettings* quality = GetQualitySettingsPtr();
        // Without quality settings the budget is 0, and the limited systems cast no rays.
        int64_t budget = quality != nullptr ? quality->GetCurrent().particleRaycastBudget : 0;
        // With a budget of 100 and systems of 10, 50 and 60 particles the share is 33, and the
        // first round gives 10, 33 and 33. Of the 24 left, the second round gives 17 to the second
        // system and 7 to the third: 10, 50 and 40.
        const int64_t share = std::max<int64_t>(budget / limited, 0);
        for (ParticleSystem* system : list)
        {
            ParticleSystem& s = *system;
            if (s.m_CollisionModule.GetQuality() <= 0 || !wantsRays(s))
                continue;
            s.m_RayBudget = int32_t(std::min<int64_t>(share, s.GetParticleCount()));
            budget = std::max<int64_t>(budget - s.m_RayBudget, 0);
        }
        for (ParticleSystem* system : list)
        {
            ParticleSystem& s = *system;
            if (s.m_CollisionModule.GetQuality() <= 0 || !wantsRays(s))
                continue;
            // Systems earlier in the list are filled up first, to one ray for each particle, until
            // nothing is left.
            const int64_t more = std::min<int64_t>(s.GetParticleCount() - s.m_RayBudget, budget);
            s.m_RayBudget += int32_t(more);
            budget -= more;
        }
    }
    // The countdowns change only now, because wantsRays reads them and must give the same answer
    // in each of the loops above.
    for (ParticleSystem* system : list)
    {
        ParticleSystem& s = *system;
        if (s.m_RaySkipCountdown != 0)
            --s.m_RaySkipCountdown;
        else
            s.m_RaySkipCountdown = s.m_RaySkipInterval;
    }
}

// Waits for the frame's jobs and runs Update2 for the listed systems. Without pending jobs it
// returns at once, so it can be called wherever particles are about to be touched.
void ParticleSystem::SyncJobs()
{
    ParticleSystemManager& manager = GetParticleSystemManager();
    if (!manager.jobsPending)
        return;
    CompleteFenceInternal(manager.jobFence);
    // Cleared before Update2 runs, so a call that comes back here from within it returns straight
    // away.
    manager.jobsPending = false;
    const float dt = gClock.deltaTime != nullptr ? gClock.deltaTime() : 0.0f;
    // The same threshold as in BeginUpdateAll.
    if (!(dt >= kMinFrameDelta))
        return;
    for (ParticleSystem* system : manager.activeSystems)
        Update2(*system);
}

// Ends the frame: finishes the jobs, sends the collision messages and retires systems that have
// nothing left to do.
void ParticleSystem::EndUpdateAll()
{
    SyncJobs();
    dynamic_array<ParticleSystem*>& list = GetParticleSystemManager().activeSystems;
    // A handler may destroy systems, which leave the list: each is looked up
    // again by its ID before its turn.
    if (!list.empty())
    {
        dynamic_array<int32_t> withMessages(kMemTempAlloc);
        for (ParticleSystem* system : list)
        {
            // IDs are collected first and nothing is sent yet, so that the list does not change
            // while it is being walked.
            if (HasActiveGameObject(*system) && system->m_CollisionModule.GetCollisionMessages())
                withMessages.push_back(system->GetInstanceID());
        }
        for (int32_t id : withMessages)
        {
            ParticleSystem* system = dynamic_pptr_cast<ParticleSystem*>(Object::IDToPointer(id));
            // An earlier handler may have destroyed this system or made its object inactive;
            // either way it gets no messages.
            if (system == nullptr || !HasActiveGameObject(*system))
                continue;
            CollisionEvents& events = system->m_Particles.collisionEvents;
            events.SwapCollisionEventArrays();
            events.SendCollisionEvents(*system);
        }
    }
    for (size_t i = 0; i < list.size();)
    {
        ParticleSystem& system = *list[i];
        ParticleSystemState& state = system.m_State;
        // Both conditions are needed: an empty system that still emits may have particles again in
        // the next step. Removal puts another system into slot `i`, so the index stays.
        if (system.m_Particles.array_size() == 0 && state.isPlaying && state.emissionStopped)
        {
            state.isPlaying = false;
            system.RemoveFromManager();
            continue;
        }
        ++i;
    }
}

// ---------------------------------------------------------------- stored form

template <class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    // Reads or writes the stored form, depending on the transfer type. The names and the order of
    // the calls make up that form, so changing either affects data already stored. Modules with a
    // CheckConsistency are checked right after their transfer, before anything uses their values.
    Super::Transfer(transfer);
    m_ReadOnlyState.Transfer(transfer);
    m_State.Transfer(transfer);
    transfer.Transfer(m_InitialModule, "InitialModule");
    m_InitialModule.CheckConsistency();
    transfer.Transfer(m_ShapeModule, "ShapeModule");
    m_ShapeModule.CheckConsistency();
    transfer.Transfer(m_EmissionModule, "EmissionModule");
    m_EmissionModule.CheckConsistency();
    transfer.Transfer(m_SizeModule, "SizeModule");
    transfer.Transfer(m_RotationModule, "RotationModule");
    transfer.Transfer(m_ColorModule, "ColorModule");
    transfer.Transfer(m_UVModule, "UVModule");
    m_UVModule.CheckConsistency();
    transfer.Transfer(m_VelocityModule, "VelocityModule");
    transfer.Transfer(m_ForceModule, "ForceModule");
    transfer.Transfer(m_ExternalForcesModule, "ExternalForcesModule");
    transfer.Transfer(m_ClampVelocityModule, "ClampVelocityModule");
    m_ClampVelocityModule.CheckConsistency();
    transfer.Transfer(m_SizeBySpeedModule, "SizeBySpeedModule");
    m_SizeBySpeedModule.CheckConsistency();
    transfer.Transfer(m_RotationBySpeedModule, "RotationBySpeedModule");
    m_RotationBySpeedModule.CheckConsistency();
    transfer.Transfer(m_ColorBySpeedModule, "ColorBySpeedModule");
    m_ColorBySpeedModule.CheckConsistency();
    transfer.Transfer(m_CollisionModule, "CollisionModule");
    m_CollisionModule.CheckConsistency();
    transfer.Transfer(m_SubModule, "SubModule");
    // Looks at nearly all the modules, so it must come after the last of them is read. The closed
    // form stays ruled out until AwakeFromLoad, for an active object, or a restart in Play clears
    // the flag.
    if (transfer.IsReading())
    {
        m_State.proceduralCapable = DetermineSupportsProcedural(*this);
        m_State.proceduralInvalidated = true;
    }
}
const ObjectTransferRedirects<ParticleSystem> ParticleSystem::kTransferRedirects;
// Called directly as well as through the redirects, which may inline it.
template void ParticleSystem::Transfer(StreamedBinaryWrite<false>&);
template void ParticleSystem::Transfer(StreamedBinaryRead<false>&);
template void ParticleSystem::Transfer(RemapPPtrTransfer&);
template void ParticleSystem::Transfer(ProxyTransfer&);
template void ParticleSystem::Transfer(StreamedBinaryRead<true>&);
template void ParticleSystem::Transfer(SafeBinaryRead&);
