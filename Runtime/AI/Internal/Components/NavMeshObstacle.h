// A box or capsule that navigation works around: the crowd steers agents
// around it while it moves, and carving cuts it out of the mesh while it
// stands still. The component only keeps its shape, watches its transform,
// decides moving or stationary, counts every change carving must pick up in
// a version, and hands out its world shape; the manager polls it each frame.
#pragma once

#include "Runtime/AI/Internal/Obstacles/NavMeshCarveData.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class NavMeshObstacle final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_NavMeshObstacle;
    using Super = Behaviour;
    static const ObjectTransferRedirects<NavMeshObstacle> kTransferRedirects;
    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass() {}

    enum ChangeFlags
    {
        kChangedPosition = 1,
        kChangedRotation = 2,
        kChangedScale = 4,
        kForceUpdate = 8,
    };

    NavMeshObstacle(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void SmartReset() override { FitExtents(); }
    uint32_t CalculateSupportedMessages() override { return 32; }
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnNavMeshInitialize() {}
    void OnNavMeshCleanup() {}
    void FitExtents();
    void UpdateState();
    bool HasMoved(float threshold) const;
    void SnapshotTransform();
    Vector3f GetWorldExtents() const;
    void GetWorldCenterAndAxes(Vector3f& center, Vector3f& xAxis, Vector3f& yAxis, Vector3f& zAxis) const;
    // False (nothing filled) while the transform gives no finite shape.
    bool GetCarveData(NavMeshCarveData& carve) const;
    void OnTransformChanged(int mask);
    void SetVelocity(const Vector3f& velocity) { m_Velocity = velocity; }

    int GetShape() const { return m_Shape; }
    void SetShape(int shape) { m_Shape = shape; CheckConsistency(); m_Flags |= kForceUpdate; }
    const Vector3f& GetExtents() const { return m_Extents; }
    void SetExtents(const Vector3f& e) { m_Extents = e; CheckConsistency(); m_Flags |= kForceUpdate; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& c) { m_Center = c; m_Flags |= kForceUpdate; }
    bool GetCarving() const { return m_Carve; }
    void SetCarving(bool carve) { m_Carve = carve; }
    bool GetCarveOnlyStationary() const { return m_CarveOnlyStationary; }
    void SetCarveOnlyStationary(bool v) { m_CarveOnlyStationary = v; }
    float GetMoveThreshold() const { return m_MoveThreshold; }
    void SetMoveThreshold(float v) { m_MoveThreshold = v; CheckConsistency(); }
    float GetTimeToStationary() const { return m_TimeToStationary; }
    void SetTimeToStationary(float v) { m_TimeToStationary = v; CheckConsistency(); }
    bool IsMoving() const { return m_Moving != 0; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    int GetVersion() const { return m_Version; }
    int& GetManagerHandle() { return m_ManagerHandle; }
    int GetManagerHandle() const { return m_ManagerHandle; }

    static const Vector3f s_DefaultBoxExtents;
    static const Vector3f s_DefaultCylinderExtents;

private:
    int m_Shape;
    Vector3f m_Extents;
    float m_MoveThreshold;
    bool m_Carve;
    bool m_CarveOnlyStationary;
    Vector3f m_Center;
    float m_TimeToStationary;

    int m_ManagerHandle = -1;
    Vector3f m_Velocity = Vector3f::zero;
    Vector3f m_SnapshotPosition = Vector3f::zero;
    Quaternionf m_SnapshotRotation = Quaternionf::identity();
    Vector3f m_SnapshotScale = Vector3f::one;
    float m_SnapshotExtentsLength = 0.0f;
    uint32_t m_Flags = kForceUpdate;
    int m_Moving = 0;
    float m_StationaryTime = 0.0f;
    int m_Version = 0;
};

void RegisterClass_NavMeshObstacle();
