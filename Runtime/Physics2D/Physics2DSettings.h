// The project's 2D physics settings: gravity, the default material, the
// solver's iterations and tuning, the query and callback switches and the
// layer collision matrix. Its class start-up creates the 2D world.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector2.h"

class PhysicsMaterial2D;

// The thirteen solver values the settings push, as the world's adapter
// holds them (radians where the settings hold degrees). Box2D reads only
// the velocity threshold (each later fixture's restitution threshold) and
// the polygon radius (each later box and polygon shape's skin); the rest are
// constants it was built with and are recorded for reporting.
struct Box2DTuning
{
    float velocityThreshold = 1.0f;
    float maxLinearCorrection = 0.2f;
    float maxAngularCorrection = 8.0f * 0.017453292f;
    float maxTranslation = 100.0f;
    float maxTranslationSquared = 10000.0f;
    float maxRotation = 360.0f * 0.017453292f;
    float maxRotationSquared = (360.0f * 0.017453292f) * (360.0f * 0.017453292f);
    float polygonRadius = 0.01f;
    float baumgarte = 0.2f;
    float toiBaumgarte = 0.75f;
    float timeToSleep = 0.5f;
    float linearSleepTolerance = 0.01f;
    float angularSleepTolerance = 2.0f * 0.017453292f;
};
const Box2DTuning& GetBox2DTuning();

class Physics2DSettings final : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID_Physics2DSettings;
    using Super = GlobalGameManager;
    static const ObjectTransferRedirects<Physics2DSettings> kTransferRedirects;
    static void RegisterClass();
    // Once a process: the 2D world and its player-loop steps; CleanupClass undoes it.
    static void InitializeClass();
    static void CleanupClass();

    Physics2DSettings(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Gravity into the world; a non-zero gravity wakes the sleeping bodies it pulls.
    void UpdateBox2DGravity();
    void UpdateBox2DProperties();

    // True when bit layer2 of entry layer1 is clear; layers outside 0..31 log and give false.
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    const Vector2f& GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector2f& gravity) { m_Gravity = gravity; }
    PPtr<PhysicsMaterial2D> GetDefaultMaterial() const { return m_DefaultMaterial; }
    void SetDefaultMaterial(PPtr<PhysicsMaterial2D> material) { m_DefaultMaterial = material; }
    int32_t GetVelocityIterations() const { return m_VelocityIterations; }
    int32_t GetPositionIterations() const { return m_PositionIterations; }
    float GetMinPenetrationForPenalty() const { return m_MinPenetrationForPenalty; }
    float GetTimeToSleep() const { return m_TimeToSleep; }
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool value) { m_RaycastsHitTriggers = value; }
    bool GetRaycastsStartInColliders() const { return m_RaycastsStartInColliders; }
    void SetRaycastsStartInColliders(bool value) { m_RaycastsStartInColliders = value; }
    bool GetChangeStopsCallbacks() const { return m_ChangeStopsCallbacks; }
    void SetChangeStopsCallbacks(bool value) { m_ChangeStopsCallbacks = value; }
    const std::vector<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }
    void SetLayerCollisionMatrix(const std::vector<uint32_t>& matrix) { m_LayerCollisionMatrix = matrix; }
    // Entry layer (0..31) of the matrix; a short matrix grows to 32 entries first.
    void SetLayerCollisionMask(int layer, uint32_t mask);

private:
    void InitializeDefaults();

    Vector2f m_Gravity;
    PPtr<PhysicsMaterial2D> m_DefaultMaterial;
    int32_t m_VelocityIterations;
    int32_t m_PositionIterations;
    float m_VelocityThreshold;
    float m_MaxLinearCorrection;
    float m_MaxAngularCorrection;
    float m_MaxTranslationSpeed;
    float m_MaxRotationSpeed;
    float m_MinPenetrationForPenalty;
    float m_BaumgarteScale;
    float m_BaumgarteTimeOfImpactScale;
    float m_TimeToSleep;
    float m_LinearSleepTolerance;
    float m_AngularSleepTolerance;
    bool m_RaycastsHitTriggers;
    bool m_RaycastsStartInColliders;
    bool m_ChangeStopsCallbacks;
    // Short stored matrices are kept as they are: missing entries collide with every layer.
    std::vector<uint32_t> m_LayerCollisionMatrix;
};

// The instance in its manager slot, or null before the project settings load.
Physics2DSettings* GetPhysics2DSettingsPtr();
Physics2DSettings& GetPhysics2DSettings();

void RegisterClass_Physics2DSettings();
