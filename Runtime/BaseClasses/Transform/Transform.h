// The transform component: local rotation, position and scale relative to the
// parent, the parent link and the ordered children. World values are derived
// by walking up the parents; the local-to-world matrix is cached and
// invalidated by the change notifications that run down the hierarchy.
#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// Bits of a transform change.
enum TransformChangeMask : uint8_t
{
    kPositionChanged = 1,
    kRotationChanged = 2,
    kScaleChanged = 8,
    kParentingChanged = 32,
    kAwakeDefaultChanged = 64,
    kSiblingOrderChanged = 128,
};

class Transform : public Ludra::Component
{
public:
    static constexpr int32_t kClassID = ClassID_Transform;
    using Super = Ludra::Component;
    static void RegisterClass() { RegisterObjectClass<Transform>("Transform", false); }

    using TransformComList = dynamic_array<ImmediatePtr<Transform>>;

    enum SetParentOption
    {
        kWorldPositionStays = 1,
        kLocalPositionStays = 2,
    };

    Transform(MemLabelId label, ObjectCreationMode mode);
    ~Transform() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    uint32_t CalculateSupportedMessages() override;
    void SupportedMessagesDidChange(int32_t mask) override;

    // --- Local values ---
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalRotationSafe(const Quaternionf& rotation);
    void SetLocalEulerAngles(const Vector3f& degrees);
    void SetLocalScale(const Vector3f& scale);
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    void CopyTRSNoNotification(const Transform& source);
    // For writers that update many transforms at once: changes are recorded
    // in the pending mask and sent by SendTransformChangedToModifiedTransforms.
    void SetLocalPositionOnCompareWithoutNotification(const Vector3f& position);
    void SetLocalRotationOnCompareWithoutNotification(const Quaternionf& rotation);
    void SetLocalScaleOnCompareWithoutNotification(const Vector3f& scale);
    void SendTransformChangedToModifiedTransforms();
    // The part of SendTransformChangedToModifiedTransforms that needs no
    // message, for writers off the main thread: a changed subtree in which no
    // transform listens for changes is marked changed and its pending mask
    // cleared. False when a change is left for the main thread's pass, which
    // may then be skipped only after a true.
    bool SettleChangesWithoutListeners();
    // Stored at once with the change held back for
    // SendTransformChangedToModifiedTransforms: for writers that run where
    // messages may not be sent.
    void SetLocalPositionWithoutNotification(const Vector3f& position);
    void SetLocalRotationWithoutNotification(const Quaternionf& rotation);
    void SetLocalScaleWithoutNotification(const Vector3f& scale);
    void AddPendingChange(uint8_t mask) { m_PendingChangeMask |= mask; }

    // --- World values ---
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    int GetPositionAndRotationWithTransformType(Vector3f& position, Quaternionf& rotation) const;
    Matrix3x3f GetWorldRotationAndScale() const;
    Matrix3x3f GetWorldScale() const;
    Vector3f GetWorldScaleLossy() const;
    Vector3f TransformPoint(const Vector3f& point) const;
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;
    Vector3f TransformPointWithLocalOffset(const Vector3f& point, const Vector3f& localOffset) const;
    void SetPositionWithLocalOffset(const Vector3f& point, const Vector3f& localOffset);
    Matrix4x4f GetLocalToWorldMatrix() const;
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    int CalculateTransformMatrix(Matrix4x4f& out) const;
    int CalculateTransformMatrixScaleDelta(Matrix4x4f& out) const;

    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetRotationSafe(const Quaternionf& rotation);
    void SetPositionAndRotationSafe(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationSafeWithoutNotification(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionWithoutNotification(const Vector3f& position);
    void SetRotationWithoutNotification(const Quaternionf& rotation);
    void SetWorldRotationAndScaleWithoutNotification(const Matrix3x3f& worldRotationAndScale);

    // --- Hierarchy ---
    Transform* GetParent() const { return m_Father; }
    int GetChildrenCount() const { return static_cast<int>(m_Children.size()); }
    Transform& GetChild(int index) const { return *m_Children[index]; }
    TransformComList& GetChildrenInternal() { return m_Children; }
    const TransformComList& GetChildrenInternal() const { return m_Children; }

    bool SetParent(Transform* parent, SetParentOption option = kWorldPositionStays);
    // Relinks without checks or notification.
    void SetParentInternal(Transform* parent);
    // Only destruction uses this; the parent link stays.
    void RemoveFromParent(bool notify);
    void SetSiblingIndexInternal(unsigned index, bool notify);
    int GetSiblingIndex() const;
    TransformComList::iterator Find(const Transform* child);
    // Removes one child entry without notification.
    void ClearChild(Transform* child);
    void SendBeforeParentingChanged();
    void BroadcastMessageAny(const MessageIdentifier& message, MessageData& data);

    void SendTransformChanged(int mask);
    void SetCacheDirty();

    bool GetHasChanged() const { return m_HasChanged; }
    void SetHasChanged(bool changed) { m_HasChanged = changed; }
    int GetLocalTransformType() const { return m_LocalTransformType; }

    // Only the consistency repair of game objects uses this: the parent link
    // alone.
    void SetFatherInternal(Transform* parent) { m_Father = parent; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<Transform> kTransferRedirects;

protected:
    friend void MergeTransformComponents(Transform& source, Transform& target, bool copyValues);

    // For a derived transform that keeps the local position in step with
    // values of its own and sends the change itself.
    void SetLocalPositionNoNotification(const Vector3f& position) { m_LocalPosition = position; }
    void SetHandlesTransformChanged(bool handles) { m_HandlesTransformChanged = handles; }

private:
    void RecalculateTransformType();
    void GetLocalMatrix(Matrix4x4f& out) const;
    int CalculateTransformMatrixIterative(Matrix4x4f& out) const;
    void SetCacheDirtyRecursive();
    bool SubtreeHasListener(int mask) const;
    void MarkSubtreeChanged();
    int TakeChangeFlags();

    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    mutable Matrix4x4f m_CachedMatrix;
    mutable uint8_t m_CachedTransformType = 0;
    mutable bool m_CacheValid = false;
    bool m_HasChanged = true;
    uint8_t m_PendingChangeMask = kPositionChanged | kRotationChanged | kScaleChanged;
    uint8_t m_LocalTransformType = 0;
    bool m_HandlesTransformChanged = false;
    ImmediatePtr<Transform> m_Father;
    TransformComList m_Children;
};

// The type bits of a local scale (tolerance 0.0001).
int ComputeLocalTransformType(const Vector3f& scale);
// The world type of a child under a parent of the given world type.
int CombineTransformTypes(int parentType, int localType);

bool IsChildOrSameTransform(const Transform& transform, const Transform& ancestor);
int GetTransformDepth(const Transform& transform);

// The target takes the source's place in the hierarchy and its children.
void MergeTransformComponents(Transform& source, Transform& target, bool copyValues);

void RegisterClass_Transform();
