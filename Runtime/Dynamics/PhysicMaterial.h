// Friction and bounciness for colliders: each material owns one kit material
// that every collider naming it shares.
#pragma once

#include <cstdint>

#include "Platform/Native/PhysicsKit/PhysicsKit.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Math/Vector3.h"

class PhysicMaterial final : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_PhysicMaterial;
    using Super = NamedObject;
    static const ObjectTransferRedirects<PhysicMaterial> kTransferRedirects;
    static void RegisterClass();
    static void InitializeClass();

    PhysicMaterial(MemLabelId label, ObjectCreationMode mode);
    ~PhysicMaterial() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void MainThreadCleanup() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Writes the values into the given kit material, or into its own for null.
    void InitPxMaterial(PxMaterial* material) const;
    void CopyMaterialToDefault() const;
    void ReleasePxMaterial();
    PxMaterial* GetPxMaterial() const { return m_Material; }

    float GetDynamicFriction() const { return m_DynamicFriction; }
    float GetStaticFriction() const { return m_StaticFriction; }
    float GetBounciness() const { return m_Bounciness; }
    int32_t GetFrictionCombine() const { return m_FrictionCombine; }
    int32_t GetBounceCombine() const { return m_BounceCombine; }
    // Stored only; the kit material takes them at the next awake.
    void SetBounciness(float value) { m_Bounciness = value; }
    void SetDynamicFriction(float value) { m_DynamicFriction = value; }
    void SetStaticFriction(float value) { m_StaticFriction = value; }
    void SetFrictionCombine(int32_t mode) { m_FrictionCombine = mode; }
    void SetBounceCombine(int32_t mode) { m_BounceCombine = mode; }

private:
    Vector3f m_FrictionDirection2 = Vector3f(0, 0, 0);
    int32_t m_FrictionCombine = 0;
    int32_t m_BounceCombine = 0;
    float m_DynamicFriction = 0.6f;
    float m_StaticFriction = 0.6f;
    float m_Bounciness = 0;
    float m_DynamicFriction2 = 0;
    float m_StaticFriction2 = 0;
    PxMaterial* m_Material = nullptr;
};

// The bounciness as the kit's restitution: 0..1.
float ClampedRestitution(float bounciness);

void RegisterClass_PhysicMaterial();
