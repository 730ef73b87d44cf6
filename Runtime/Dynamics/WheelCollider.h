// A collider that is one wheel, with a suspension and tyre friction, of the
// kit vehicle built on its rigid body: it has no shape of its own. Every
// wheel collider on the same body is a wheel slot of that body's vehicle;
// each fixed step the vehicle registry casts the wheels' suspension rays and
// lets the kit push the body with their springs and tyres, the tyres' forces
// coming from this component's friction curves. Nothing drives, brakes or
// steers the wheels: they roll free.
#pragma once

#include <cstdint>

#include "Platform/Native/PhysicsKit/PhysicsKitVehicle.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/HingeJoint.h"

// A tyre's force against its slip: rising to the extremum, then easing to
// the asymptote, held beyond it; the stiffness scales the whole.
struct WheelFrictionCurve
{
    float m_ExtremumSlip = 0;
    float m_ExtremumValue = 0;
    float m_AsymptoteSlip = 0;
    float m_AsymptoteValue = 0;
    float m_Stiffness = 0;

    static const char* GetTypeString() { return "WheelFrictionCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ExtremumSlip, "m_ExtremumSlip");
        transfer.Transfer(m_ExtremumValue, "m_ExtremumValue");
        transfer.Transfer(m_AsymptoteSlip, "m_AsymptoteSlip");
        transfer.Transfer(m_AsymptoteValue, "m_AsymptoteValue");
        transfer.Transfer(m_Stiffness, "m_Stiffness");
    }
    // The signed curve value at a slip. An extremum slip of 0 or less has no
    // rising part, an asymptote slip not past the extremum no easing part.
    float Evaluate(float slip) const;
};

// The kit's tyre-force function over the two curves (forward, then
// sideways) its shader data points at.
void VehicleComputeTireForce(const void* shaderData, float tireFriction, float longSlip, float latSlip, float camber,
                             float wheelOmega, float wheelRadius, float recipWheelRadius, float restTireLoad,
                             float normalisedTireLoad, float tireLoad, float gravity, float recipGravity,
                             float& wheelTorque, float& tireLongForceMag, float& tireLatForceMag,
                             float& tireAlignMoment);

// A vehicle's wheel results: one allocation of the count, the kit's defaults.
PxWheelQueryResult* AllocateWheelQueryResults(uint32_t count);
void FreeWheelQueryResults(PxWheelQueryResult*& results);

class WheelCollider final : public Collider
{
public:
    static constexpr int32_t kClassID = ClassID_WheelCollider;
    using Super = Collider;
    static const ObjectTransferRedirects<WheelCollider> kTransferRedirects;
    static void RegisterClass();
    static void InitializeClass();

    static constexpr uint32_t kMaxWheelsPerActor = 20;

    WheelCollider(MemLabelId label, ObjectCreationMode mode);
    ~WheelCollider() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void SmartReset() override;
    void Deactivate(DeactivateOperation operation) override;
    bool SupportsMaterial() const override { return false; }
    Rigidbody* GetRigidbody() const override { return m_Body; }
    void Create(const Rigidbody* ignoreBody) override;
    void ScaleChanged() override {}
    void Cleanup() override;
    void CreatePhysXObjIfNeeded() override;
    void TransformChanged(int mask) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The wheel's slot in its body's vehicle, made when needed; -1: none.
    int CreateWheelIfNeeded();
    int GetWheelIndex() const { return m_WheelIndex; }
    // Word 0 of the wheel's ray data becomes the game object's layer.
    void SetupWheelLayer();

    void SetCenter(const Vector3f& centre);
    void SetRadius(float radius);
    void SetSuspensionSpring(const JointSpring& spring);
    void SetSuspensionDistance(float distance);
    void SetForceAppPointDistance(float distance);
    void SetMass(float mass);
    void SetWheelDampingRate(float rate);
    void SetForwardFriction(const WheelFrictionCurve& curve);
    void SetSidewaysFriction(const WheelFrictionCurve& curve);
    const Vector3f& GetCenter() const { return m_Center; }
    float GetRadius() const { return m_Radius; }
    const JointSpring& GetSuspensionSpring() const { return m_SuspensionSpring; }
    float GetSuspensionDistance() const { return m_SuspensionDistance; }
    float GetForceAppPointDistance() const { return m_ForceAppPointDistance; }
    float GetMass() const { return m_Mass; }
    float GetWheelDampingRate() const { return m_WheelDampingRate; }
    const WheelFrictionCurve& GetForwardFriction() const { return m_Friction[0]; }
    const WheelFrictionCurve& GetSidewaysFriction() const { return m_Friction[1]; }

    // max(1e-5, |value × the lossy world scale's y|).
    float GetGlobalRadius() const;
    float GetGlobalSuspensionDistance() const;
    float GetGlobalForceAppPointDistance() const;

    // Every enabled wheel's offsets again, and the sprung masses of the total.
    static void UpdateVehicleSpringCMOffsetsAndMasses(Rigidbody& body, PxVehicleWheels& vehicle, float mass);

private:
    void FinalizeCreate(const Rigidbody* ignoreBody);
    void AddWheelToRecreatedVehicle(Rigidbody& body);
    void AddWheelToExistingVehicle(Rigidbody& body, PxVehicleWheelsSimData& simData, PxVehicleWheelsDynData& dynData,
                                   int vehicleIndex, uint32_t wheel);
    static void UpdateSpringsAndMasses(Rigidbody& body, PxVehicleWheelsSimData& simData,
                                       const PxVehicleWheelsDynData& dynData, float mass);
    // The wheel centre and the force point as offsets from the body's centre of mass.
    void ComputeWheelCentreOfMassOffset(const Rigidbody& body, const PxVec3& direction, float target, float distance,
                                        float forcePoint, float radius, PxVec3& centreOffset,
                                        PxVec3& forceOffset) const;
    void ApplySuspension(PxVehicleWheelsSimData& simData) const;
    void ApplyForcePoints(PxVehicleWheelsSimData& simData) const;
    // The vehicle when the wheel, its body's actor and vehicle all exist.
    PxVehicleNoDrive* LiveVehicle() const;
    void WakeBody() const;
    void ApplyAll();

    Vector3f m_Center = Vector3f(0, 0, 0);
    float m_Radius = 0.5f;
    JointSpring m_SuspensionSpring;
    float m_SuspensionDistance = 0.3f;
    float m_ForceAppPointDistance = 0.0f;
    float m_Mass = 20.0f;
    float m_WheelDampingRate = 0.25f;
    // Forward, then sideways: the kit's tyre-force data points here.
    WheelFrictionCurve m_Friction[2];

    Rigidbody* m_Body = nullptr;
    int m_WheelIndex = -1;
};

void RegisterClass_WheelCollider();
