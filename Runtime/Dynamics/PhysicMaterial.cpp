/*
 * Keeps a kit material in step with the stored friction and bounciness of a material object.
 * Loading fills the fields through Transfer, and AwakeFromLoad then creates the kit material if
 * there is none and writes the values into it. The material that the physics manager names as its
 * default is also copied into the kit's shared default material. The kit material is released at
 * cleanup or destruction, and the manager releases and awakens materials again when it rebuilds
 * its scene.
 */
#include "Runtime/Dynamics/PhysicMaterial.h"

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Dynamics/PhysicsFlags.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Utilities/LogAssert.h"

float ClampedRestitution(float bounciness)
{
    // Stored values may lie outside the range; they are limited on the way to the kit, not in the
    // field. A bounciness of 1.5 gives 1, and -0.2 gives 0.
    return bounciness < 0 ? 0.0f : (bounciness > 1 ? 1.0f : bounciness);
}

void PhysicMaterial::RegisterClass()
{
    RegisterObjectClass<PhysicMaterial>("PhysicMaterial", false);
}

void PhysicMaterial::InitializeClass()
{
    // Lets data that names the field "bouncyness" load into the one Transfer calls "bounciness".
    RegisterAllowNameConversion("PhysicMaterial", "bouncyness", "bounciness");
}

void RegisterClass_PhysicMaterial()
{
    RegisterInitializeClassCallback(ClassID_PhysicMaterial, &PhysicMaterial::RegisterClass,
                                    &PhysicMaterial::InitializeClass, nullptr, nullptr);
}

PhysicMaterial::PhysicMaterial(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}

PhysicMaterial::~PhysicMaterial()
{
    ReleasePxMaterial();
}

template <class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    // The field names are the stored format, so renaming one needs a name conversion like the one
    // above. Reading changes the fields alone; the kit material follows in AwakeFromLoad.
    Super::Transfer(transfer);
    transfer.Transfer(m_DynamicFriction, "dynamicFriction", kSimpleEditorMask);
    transfer.Transfer(m_StaticFriction, "staticFriction", kSimpleEditorMask);
    transfer.Transfer(m_Bounciness, "bounciness", kSimpleEditorMask);
    transfer.Transfer(m_FrictionCombine, "frictionCombine");
    transfer.Transfer(m_BounceCombine, "bounceCombine");
    transfer.Transfer(m_FrictionDirection2, "frictionDirection2");
    transfer.Transfer(m_DynamicFriction2, "dynamicFriction2");
    transfer.Transfer(m_StaticFriction2, "staticFriction2");
}
const ObjectTransferRedirects<PhysicMaterial> PhysicMaterial::kTransferRedirects;

void PhysicMaterial::Reset()
{
    // Leaves m_Material as it is: the kit material keeps its former values until the next
    // InitPxMaterial.
    Super::Reset();
    m_DynamicFriction = 0.6f;
    m_StaticFriction = 0.6f;
    m_Bounciness = 0;
    m_FrictionCombine = 0;
    m_BounceCombine = 0;
    m_FrictionDirection2 = Vector3f(0, 0, 0);
    m_DynamicFriction2 = 0;
    m_StaticFriction2 = 0;
}

void PhysicMaterial::InitPxMaterial(PxMaterial* material) const
{
    // With neither a given material nor an own one there is nothing to write to, which is the case
    // after a failed creation or while the kit is not running.
    PxMaterial* target = material != nullptr ? material : m_Material;
    if (target == nullptr)
        return;
    target->setDynamicFriction(m_DynamicFriction);
    target->setStaticFriction(m_StaticFriction);
    target->setRestitution(ClampedRestitution(m_Bounciness));
    // Stored combine modes outside the kit's four read as the average.
    auto mode = [](int32_t value) {
        // The range test comes before the cast, so a stored 7 becomes the average instead of an
        // invalid enum value.
        return value >= 0 && value <= 3 ? PxCombineMode::Enum(value) : PxCombineMode::eAVERAGE;
    };
    target->setFrictionCombineMode(mode(m_FrictionCombine));
    target->setRestitutionCombineMode(mode(m_BounceCombine));
}

void PhysicMaterial::CopyMaterialToDefault() const
{
    InitPxMaterial(PhysicsManager::GetDefaultPxMaterial());
}

void PhysicMaterial::ReleasePxMaterial()
{
    // Once the SDK pointer is null the kit has been shut down and its materials with it, so the
    // pointer is just dropped. Clearing it lets the destructor follow MainThreadCleanup without a
    // second release.
    if (m_Material != nullptr && PhysicsManager::GetDynamicsSDK() != nullptr)
        m_Material->release();
    m_Material = nullptr;
}

void PhysicMaterial::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    PxPhysics* physics = PhysicsManager::GetDynamicsSDK();
    if (physics == nullptr)
        return;
    if (m_Material == nullptr)
    {
        // The kit takes static friction first, then dynamic.
        m_Material = physics->createMaterial(m_StaticFriction, m_DynamicFriction, ClampedRestitution(m_Bounciness));
        if (m_Material == nullptr)
            ErrorStringObject("Could not create Material. Maybe you have too many materials in your scene. Only 65535 "
                              "are allowed.",
                              GetInstanceID());
    }
    // Needed after creation too, since createMaterial takes no combine modes. For a material that
    // already exists this is the step that applies changed values.
    InitPxMaterial(nullptr);
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // Compared by instance ID. Without this, edits to the project's default material would not
    // reach shapes that use the kit's default.
    if (manager != nullptr && manager->GetDefaultMaterial().GetInstanceID() == GetInstanceID())
        InitPxMaterial(PhysicsManager::GetDefaultPxMaterial());
}

void PhysicMaterial::MainThreadCleanup()
{
    ReleasePxMaterial();
    Super::MainThreadCleanup();
}
