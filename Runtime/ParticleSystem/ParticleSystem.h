// The particle system component: one effect's settings, state, live and
// staging stores and modules, the list of systems updated each frame and the
// three-phase frame update (prepare on the main thread, simulate on a job per
// system, finish on the main thread).
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Jobs/JobTypes.h"
#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/Modules/ExternalForcesModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class ParticleSystem;

// Where the update reads the frame's delta time, the fixed step and the game
// time culling measures by. By default the time manager; none gives 0, so
// nothing runs.
struct ParticleSystemClock
{
    float (*deltaTime)() = nullptr;
    float (*fixedDeltaTime)() = nullptr;
    double (*currentTime)() = nullptr;
};
void SetParticleSystemClock(const ParticleSystemClock& clock);
void ResetParticleSystemClock();

struct ParticleSystemManager
{
    ParticleSystemManager() { activeSystems.reserve(32); }
    dynamic_array<ParticleSystem*> activeSystems;
    JobFence collisionJobFence;
    JobFence jobFence;
    bool jobsPending = false;
};
ParticleSystemManager& GetParticleSystemManager();

class ParticleSystem : public Component
{
public:
    static constexpr int32_t kClassID = ClassID_ParticleSystem;
    using Super = Component;
    static void RegisterClass() { RegisterObjectClass<ParticleSystem>("ParticleSystem", false); }
    static void InitializeClass();

    // Frames are cut into equal steps of at most this length.
    static constexpr float kMaxStep = 0.03f;
    // Below this a frame runs no phase.
    static constexpr float kMinFrameDelta = 0.0001f;
    // The store is sized by "maxNumParticles"; more than this is refused.
    static constexpr int kMaxParticleLimit = 1000000;
    // Steps one update runs at most (2,000 s at the 0.02 s fixed step); the
    // rest of a longer stretch is dropped, so a stored simulation speed can't
    // make a frame endless.
    static constexpr int kMaxStepsPerUpdate = 100000;
    // Particles a step takes through every module and its own pass before
    // moving on: their channels fit the first-level cache.
    static constexpr size_t kSimulationBlock = 1024;

    ParticleSystem(MemLabelId label, ObjectCreationMode mode);
    ~ParticleSystem() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;
    // A new system gets a renderer beside it.
    void SmartReset() override;
    void AddParticleSystemRenderer();
    void Deactivate(DeactivateOperation operation) override;

    void Play(bool autoPrewarm = true);
    void Clear(bool updateBounds = true);
    void KeepUpdating();
    // Advances by t at once (fixed steps) and pauses; with restart, from a
    // fresh start, simulating only the last stretch that can still show.
    void Simulate(float t, bool restart);
    bool ComputePrewarmStartParameters(float& simulateTime, float t);
    // The longest time from a parent particle's birth to the death of the
    // last particle its sub-emitters (and theirs) start.
    float CalculateSubEmitterMaximumLifeTime(float parentLifetime);
    void AutoPrewarm();
    // Drops the particles and stops updating until visible again.
    void Cull();
    void RendererBecameInvisible();
    // Catches up on the time spent culled.
    void RendererBecameVisible();
    void RemoveFromManager();
    bool IsListed() const { return m_ManagerIndex >= 0; }

    int GetParticleCount() const { return int(m_Particles.array_size()); }
    ParticleSystemParticles& GetParticles(int = 0) { return m_Particles; }
    const ParticleSystemParticles& GetParticles(int = 0) const { return m_Particles; }
    ParticleSystemParticles& GetStagingParticles() { return m_ParticlesStaging; }
    float GetStartLifeTime() const { return m_InitialModule.GetLifeTimeCurve().GetScalar(); }
    void SetEnableEmission(bool enabled);
    bool GetEnableEmission() const { return m_EmissionModule.GetEnabled(); }
    void GetNumTiles(int& x, int& y) const;
    void SetUsesRotationalSpeed();
    void SetUsesAxisOfRotation();

    ParticleSystemReadOnlyState& GetReadOnlyState() { return m_ReadOnlyState; }
    const ParticleSystemReadOnlyState& GetReadOnlyState() const { return m_ReadOnlyState; }
    ParticleSystemState& GetState() { return m_State; }
    const ParticleSystemState& GetState() const { return m_State; }

    InitialModule& GetInitialModule() { return m_InitialModule; }
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    SizeModule& GetSizeModule() { return m_SizeModule; }
    RotationModule& GetRotationModule() { return m_RotationModule; }
    ColorModule& GetColorModule() { return m_ColorModule; }
    UVModule& GetUVModule() { return m_UVModule; }
    VelocityModule& GetVelocityModule() { return m_VelocityModule; }
    ForceModule& GetForceModule() { return m_ForceModule; }
    ExternalForcesModule& GetExternalForcesModule() { return m_ExternalForcesModule; }
    ClampVelocityModule& GetClampVelocityModule() { return m_ClampVelocityModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return m_SizeBySpeedModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return m_RotationBySpeedModule; }
    ColorBySpeedModule& GetColorBySpeedModule() { return m_ColorBySpeedModule; }
    CollisionModule& GetCollisionModule() { return m_CollisionModule; }
    SubModule& GetSubModule() { return m_SubModule; }
    const SubModule& GetSubModule() const { return m_SubModule; }

    // Sets a sub-emitter slot; a target that is this system or already
    // leads back to it is refused (slot emptied, one warning).
    void SetSubEmitter(int slot, ParticleSystem* target);
    // Empties every slot whose target leads back to this system.
    void RefuseSubEmitterCycles();

    // Phase 0: fills the state's tables from the sub-emitter targets and marks
    // them; returns how many there are.
    static int SetupSubEmitters(ParticleSystem& system, ParticleSystemState& state);
    // Commands one sub-emitter may need in a frame of dt.
    static int CalculateMaximumSubEmitterEmitCount(ParticleSystem& system, ParticleSystemState& state, float dt,
                                                   bool fixedTimeStep);
    static void PlaybackSubEmitterCommandBuffer(const ParticleSystem& system, ParticleSystemState& state);
    // Starts a recorded emission's particles in `target`.
    static void Emit(ParticleSystem& target, const SubEmitterEmitCommand& command, ParticleSystemEmitMode mode);

    // The frame update the player loop drives.
    static void BeginUpdateAll();
    static void SyncJobs();
    static void EndUpdateAll();
    // Shares the frame's rays between the listed systems with world collision.
    static void AssignRayBudgets();
    int32_t GetRayBudget() const { return m_RayBudget; }
    // All three phases on the caller's thread.
    static void Update(ParticleSystem& system, float dt, bool fixedTimeStep, bool useProcedural, int rayBudget = 0);
    static float GetTimeStep(float dt, bool fixedTimeStep);
    // The clock's fixed step.
    static float GetFixedDeltaTime();
    // The clock's game time.
    static double GetCurrentTime();

    // Every particle's state is a closed-form function of its start and age.
    static bool DetermineSupportsProcedural(const ParticleSystem& system);
    static bool CheckSupportsProcedural(const ParticleSystem& system);
    static void UpdateBounds(const ParticleSystem& system, const ParticleSystemParticles& ps,
                             ParticleSystemState& state);
    // The drawing-time colours, sizes and sheet frames of particles
    // [from, to) of ps; a sheet-index array is made from the temporary
    // allocator when the texture sheet needs one and temp has none.
    static void UpdateModulesNonIncremental(const ParticleSystem& system, const ParticleSystemParticles& ps,
                                            ParticleSystemParticlesTempData& temp, size_t from, size_t to);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<ParticleSystem> kTransferRedirects;

private:
    static void UpdateFunction(void* system);
    static void Update0(ParticleSystem& system, float dt, bool fixedTimeStep);
    static void Update1(ParticleSystem& system, ParticleSystemParticles& ps, float dt, bool fixedTimeStep,
                        bool useProcedural, int rayBudget);
    static void Update2(ParticleSystem& system);
    static void Update1Incremental(ParticleSystem& system, ParticleSystemParticles& ps, float step,
                                   bool useProcedural);
    static void UpdateModulesPreSimulationIncremental(ParticleSystem& system, ParticleSystemParticles& ps,
                                                      size_t fromIndex, size_t toIndex, float dt,
                                                      bool velocityInStep = false);
    static void UpdateModulesIncremental(ParticleSystem& system, ParticleSystemParticles& ps, size_t fromIndex,
                                         float dt);
    // Ages and moves the particles [fromIndex, toIndex); true if one died.
    // With `uniformModuleVelocity`, it is every particle's module velocity,
    // stored for those from `holdingModuleVelocity` on (the ones below
    // already hold it).
    static bool SimulateParticles(ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex, float dt,
                                  const Vector3f* uniformModuleVelocity, size_t holdingModuleVelocity = 0);
    static void KillParticle(ParticleSystem& system, ParticleSystemParticles& ps, size_t index);
    static void StartParticles(ParticleSystem& system, ParticleSystemParticles& ps, float t, float dt,
                               size_t continuous, size_t amount, float frameOffset);
    static void StartModules(ParticleSystem& system, ParticleSystemParticles& ps,
                             const ParticleSystemEmissionState& emission, const Vector3f& emitterVelocity,
                             const Matrix4x4f& matrix, size_t fromIndex, float dt, float t, size_t continuous,
                             float frameOffset);
    static void StartParticlesProcedural(ParticleSystem& system, float t, float dt, size_t continuous,
                                         size_t amount);
    static void UpdateProcedural(ParticleSystem& system, ParticleSystemParticles& ps);
    static void AddStagingBuffer(ParticleSystem& system);
    void AddToManager();
    int GetMaxNumParticles() const;

    ParticleSystemParticles m_Particles;
    ParticleSystemParticles m_ParticlesStaging;
    ParticleSystemReadOnlyState m_ReadOnlyState;
    ParticleSystemState m_State;
    InitialModule m_InitialModule;
    ShapeModule m_ShapeModule;
    EmissionModule m_EmissionModule;
    SizeModule m_SizeModule;
    RotationModule m_RotationModule;
    ColorModule m_ColorModule;
    UVModule m_UVModule;
    VelocityModule m_VelocityModule;
    ForceModule m_ForceModule;
    ExternalForcesModule m_ExternalForcesModule;
    ClampVelocityModule m_ClampVelocityModule;
    SizeBySpeedModule m_SizeBySpeedModule;
    RotationBySpeedModule m_RotationBySpeedModule;
    ColorBySpeedModule m_ColorBySpeedModule;
    CollisionModule m_CollisionModule;
    SubModule m_SubModule;
    float m_FrameDelta = 1.0f;
    int32_t m_RayBudget = 0;
    int32_t m_LastCollisionQuality = -1;
    int32_t m_RaySkipInterval = 0;
    int32_t m_RaySkipCountdown = 0;
    int32_t m_ManagerIndex = -1;
    bool m_WarnedParticleLimit = false;
    bool m_WarnedStepLimit = false;
};

void RegisterClass_ParticleSystem();
// Makes the particle module part of this program: its classes, and at module
// registration its interface and player-loop steps.
void InstallParticleSystemModule();
