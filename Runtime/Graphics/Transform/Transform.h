// The transform component: for now only the parent and child links that
// activation and the consistency repair of game objects walk. Positions,
// rotations, scales and change notification join it with the hierarchy work.
#pragma once

#include "Runtime/BaseClasses/GameObject.h"

class Transform : public Ludra::Component
{
public:
    static constexpr int32_t kClassID = ClassID_Transform;
    using Super = Ludra::Component;
    static void RegisterClass() { RegisterObjectClass<Transform>("Transform", false); }

    using TransformComList = dynamic_array<ImmediatePtr<Transform>>;

    Transform(MemLabelId label, ObjectCreationMode mode);
    ~Transform() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    Transform* GetParent() const { return m_Father; }
    int GetChildrenCount() const { return static_cast<int>(m_Children.size()); }
    Transform& GetChild(int index) const { return *m_Children[index]; }
    TransformComList& GetChildrenInternal() { return m_Children; }
    void SetParentInternal(Transform* parent) { m_Father = parent; }

    // Moves this transform under the parent (null: to the root), appended
    // after its siblings; the game object re-evaluates its activation.
    bool SetParent(Transform* parent);
    // Removes a child link without touching the child.
    void ClearChild(Transform* child);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    ImmediatePtr<Transform> m_Father;
    TransformComList m_Children;
};

class RectTransform : public Transform
{
public:
    static constexpr int32_t kClassID = ClassID_RectTransform;
    using Super = Transform;
    static void RegisterClass() { RegisterObjectClass<RectTransform>("RectTransform", false); }

    RectTransform(MemLabelId label, ObjectCreationMode mode) : Transform(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
};

// The target takes the source's place in the hierarchy and its children.
void MergeTransformComponents(Transform& source, Transform& target, bool copyValues);

void RegisterClass_Transform();
void RegisterClass_RectTransform();
