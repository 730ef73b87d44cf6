#include "Runtime/Physics2D/Physics2DSettings.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr int kLayerCount = 32;
// Each step runs the solver this often at most: a stored count makes every
// step that much slower, so a damaged file's is limited (as the 3D solver's).
constexpr int32_t kMaxIterations = 100;

float Clamped(float value, float fallback, float low, float high)
{
    if (!std::isfinite(value))
        return fallback;
    return value < low ? low : (value > high ? high : value);
}

void DidUnloadScene2D()
{
    RecreatePhysicsWorld2D();
}
}  // namespace

void Physics2DSettings::RegisterClass()
{
    RegisterObjectClass<Physics2DSettings>("Physics2DSettings", false);
}

void RegisterClass_Physics2DSettings()
{
    RegisterInitializeClassCallback(ClassID_Physics2DSettings, &Physics2DSettings::RegisterClass,
                                    &Physics2DSettings::InitializeClass, nullptr, &Physics2DSettings::CleanupClass);
}

void Physics2DSettings::InitializeClass()
{
    RegisterAllowNameConversion("Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks");
    static bool callbackRegistered = false;
    if (!callbackRegistered)
    {
        GlobalCallbacks::Get().didUnloadScene.Register(&DidUnloadScene2D);
        callbackRegistered = true;
    }
    InitializePhysicsManager2D();
}

void Physics2DSettings::CleanupClass()
{
    CleanupPhysicsManager2D();
}

Physics2DSettings::Physics2DSettings(MemLabelId label, ObjectCreationMode mode) : Super(label, mode)
{
    InitializeDefaults();
}

void Physics2DSettings::InitializeDefaults()
{
    m_Gravity = Vector2f(0, -9.81f);
    m_DefaultMaterial = PPtr<PhysicsMaterial2D>();
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = 1.0f;
    m_MaxLinearCorrection = 0.2f;
    m_MaxAngularCorrection = 8.0f;
    m_MaxTranslationSpeed = 100.0f;
    m_MaxRotationSpeed = 360.0f;
    m_MinPenetrationForPenalty = 0.01f;
    m_BaumgarteScale = 0.2f;
    m_BaumgarteTimeOfImpactScale = 0.75f;
    m_TimeToSleep = 0.5f;
    m_LinearSleepTolerance = 0.01f;
    m_AngularSleepTolerance = 2.0f;
    m_RaycastsHitTriggers = true;
    m_RaycastsStartInColliders = true;
    m_ChangeStopsCallbacks = false;
    UpdateBox2DProperties();
    m_LayerCollisionMatrix.assign(kLayerCount, 0xFFFFFFFFu);
}

void Physics2DSettings::Reset()
{
    Super::Reset();
    InitializeDefaults();
}

template <class TransferFunction>
void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
    transfer.Transfer(m_PositionIterations, "m_PositionIterations");
    transfer.Transfer(m_VelocityThreshold, "m_VelocityThreshold");
    transfer.Transfer(m_MaxLinearCorrection, "m_MaxLinearCorrection");
    transfer.Transfer(m_MaxAngularCorrection, "m_MaxAngularCorrection");
    transfer.Transfer(m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
    transfer.Transfer(m_MaxRotationSpeed, "m_MaxRotationSpeed");
    transfer.Transfer(m_MinPenetrationForPenalty, "m_MinPenetrationForPenalty");
    transfer.Transfer(m_BaumgarteScale, "m_BaumgarteScale");
    transfer.Transfer(m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
    transfer.Transfer(m_TimeToSleep, "m_TimeToSleep");
    transfer.Transfer(m_LinearSleepTolerance, "m_LinearSleepTolerance");
    transfer.Transfer(m_AngularSleepTolerance, "m_AngularSleepTolerance");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Transfer(m_RaycastsStartInColliders, "m_RaycastsStartInColliders");
    transfer.Transfer(m_ChangeStopsCallbacks, "m_ChangeStopsCallbacks");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", TransferMetaFlags(1));
}
const ObjectTransferRedirects<Physics2DSettings> Physics2DSettings::kTransferRedirects;

void Physics2DSettings::CheckConsistency()
{
    Super::CheckConsistency();
    constexpr float kLow = 0.0001f;
    constexpr float kHigh = 1000000.0f;
    m_Gravity = Vector2f(std::isfinite(m_Gravity.x) ? m_Gravity.x : 0.0f,
                         std::isfinite(m_Gravity.y) ? m_Gravity.y : -9.81f);
    m_VelocityIterations = m_VelocityIterations < 1 ? 1 : m_VelocityIterations;
    m_PositionIterations = m_PositionIterations < 1 ? 1 : m_PositionIterations;
    if (m_VelocityIterations > kMaxIterations || m_PositionIterations > kMaxIterations)
    {
        m_VelocityIterations = std::min(m_VelocityIterations, kMaxIterations);
        m_PositionIterations = std::min(m_PositionIterations, kMaxIterations);
        WarningStringObject("Physics2DSettings has iteration counts above " + std::to_string(kMaxIterations) +
                                "; they are limited to " + std::to_string(kMaxIterations) + ".",
                            GetInstanceID());
    }
    m_VelocityThreshold = Clamped(m_VelocityThreshold, 1.0f, kLow, kHigh);
    m_MaxLinearCorrection = Clamped(m_MaxLinearCorrection, 0.2f, kLow, kHigh);
    m_MaxAngularCorrection = Clamped(m_MaxAngularCorrection, 8.0f, kLow, kHigh);
    m_MaxTranslationSpeed = Clamped(m_MaxTranslationSpeed, 100.0f, kLow, kHigh);
    m_MaxRotationSpeed = Clamped(m_MaxRotationSpeed, 360.0f, kLow, kHigh);
    m_MinPenetrationForPenalty = Clamped(m_MinPenetrationForPenalty, 0.01f, kLow, 1.0f);
    m_BaumgarteScale = Clamped(m_BaumgarteScale, 0.2f, kLow, kHigh);
    m_BaumgarteTimeOfImpactScale = Clamped(m_BaumgarteTimeOfImpactScale, 0.75f, kLow, kHigh);
    m_TimeToSleep = Clamped(m_TimeToSleep, 0.5f, kLow, kHigh);
    m_LinearSleepTolerance = Clamped(m_LinearSleepTolerance, 0.01f, kLow, kHigh);
    m_AngularSleepTolerance = Clamped(m_AngularSleepTolerance, 2.0f, kLow, kHigh);
}

void Physics2DSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    UpdateBox2DGravity();
    UpdateBox2DProperties();
}

void Physics2DSettings::UpdateBox2DGravity()
{
    b2World* world = GetPhysicsWorld2D();
    if (world == nullptr)
        return;
    world->SetGravity(ToB2(m_Gravity));
    if (m_Gravity.x == 0 && m_Gravity.y == 0)
        return;
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        // Setting the awake flag also zeroes the sleep timer.
        if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0 && !body->IsAwake())
            body->SetAwake(true);
    }
}

void Physics2DSettings::UpdateBox2DProperties()
{
    Box2DTuning& tuning = MutableBox2DTuning();
    tuning.velocityThreshold = m_VelocityThreshold;
    tuning.maxLinearCorrection = m_MaxLinearCorrection;
    tuning.maxAngularCorrection = m_MaxAngularCorrection * kDegreesToRadians;
    tuning.maxTranslation = m_MaxTranslationSpeed;
    tuning.maxTranslationSquared = m_MaxTranslationSpeed * m_MaxTranslationSpeed;
    tuning.maxRotation = m_MaxRotationSpeed * kDegreesToRadians;
    tuning.maxRotationSquared = tuning.maxRotation * tuning.maxRotation;
    tuning.polygonRadius = m_MinPenetrationForPenalty;
    tuning.baumgarte = m_BaumgarteScale;
    tuning.toiBaumgarte = m_BaumgarteTimeOfImpactScale;
    tuning.timeToSleep = m_TimeToSleep;
    tuning.linearSleepTolerance = m_LinearSleepTolerance;
    tuning.angularSleepTolerance = m_AngularSleepTolerance * kDegreesToRadians;
}

bool Physics2DSettings::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    if (layer1 < 0 || layer1 >= kLayerCount || layer2 < 0 || layer2 >= kLayerCount)
    {
        ErrorString(std::string("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and ") +
                    std::to_string(kLayerCount - 1));
        return false;
    }
    // A short stored matrix: missing entries collide with every layer.
    const uint32_t entry = size_t(layer1) < m_LayerCollisionMatrix.size() ? m_LayerCollisionMatrix[layer1] : 0xFFFFFFFFu;
    return (entry & (1u << layer2)) == 0;
}

void Physics2DSettings::SetLayerCollisionMask(int layer, uint32_t mask)
{
    if (layer < 0 || layer >= kLayerCount)
        return;
    if (m_LayerCollisionMatrix.size() < size_t(kLayerCount))
        m_LayerCollisionMatrix.resize(kLayerCount, 0xFFFFFFFFu);
    m_LayerCollisionMatrix[size_t(layer)] = mask;
}

Physics2DSettings* GetPhysics2DSettingsPtr()
{
    return static_cast<Physics2DSettings*>(GetManagerPtrFromContext(ManagerContext::kPhysics2DSettings));
}

Physics2DSettings& GetPhysics2DSettings()
{
    return *GetPhysics2DSettingsPtr();
}
