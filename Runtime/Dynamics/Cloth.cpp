/*
 * Runs a kit cloth in place of plain skinning for the mesh of a SkinnedMeshRenderer. Create welds
 * the mesh into particles and builds fabric and cloth. LateUpdate sets the acceleration for the
 * frame, advances the blend and hands the renderer to the physics manager. SetUpSkinnedBuffers
 * then turns the skinned vertices into constraints before the simulation step, and
 * ReadBackSkinnedBuffers writes the simulated positions into the same buffers after it.
 * m_VertexMap links mesh vertices to particles throughout, and Cleanup ends the cloth and its link
 * to the renderer.
 */
#include "Runtime/Dynamics/Cloth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/KitConversions.h"
#include "Runtime/Dynamics/MeshCooking.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Utilities/LogAssert.h"

// Invariants: a kit cloth exists only with its fabric, in the clothing
// scene, with this component as its user data; its particles are the
// welded vertices of m_Mesh, m_Coefficients has one entry a particle, and
// every mesh vertex maps onto one of them. Particles, constraints and
// collision spheres are in the frame of the root bone without its scale.

namespace
{
// The largest finite float, used as a distance that sets no practical limit.
constexpr float kLargest = 3.4028235e38f;
// Particle numbers are stored in 16 bits, in the triangles as well as in the vertex map.
constexpr uint32_t kMaxParticles = 65535;

// The cloth's own generator, seeded 1 at start and by ClothRandomReset.
Rand gRandom(1);

float RandomUnit()
{
    return gRandom.GetFloat();
}

// The setters' clamps: messages as errors without an object.
float AtLeast(float value, float low, bool openLow)
{
    // The comparisons are negated so that a nan, which fails each of them, counts as too small and
    // is caught here.
    if (openLow ? !(value > low) : !(value >= low))
    {
        ErrorString(openLow ? "value must be greater than 0" : "value must be greater than or equal to 0");
        return low;
    }
    return value;
}
float AtMost(float value, float high)
{
    if (value > high)
    {
        ErrorString("value must be smaller than or equal to 1");
        return high;
    }
    return value;
}
float UnitRange(float value)
{
    // The lower check goes first, since AtMost would let a nan pass.
    return AtMost(AtLeast(value, 0, false), 1);
}

// Copies bytes because the vectors sit at a caller's stride inside a vertex buffer, possibly
// between other vertex data; Put is its counterpart for writing.
PxVec3 At(const uint8_t* base, size_t stride, size_t i)
{
    PxVec3 v;
    std::memcpy(&v, base + stride * i, sizeof(v));
    return v;
}
void Put(uint8_t* base, size_t stride, size_t i, const PxVec3& v)
{
    std::memcpy(base + stride * i, &v, sizeof(v));
}

float Length(const PxVec3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

bool FiniteVector(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

uint32_t ClothRandomNext()
{
    return gRandom.Get();
}

void ClothRandomReset()
{
    gRandom.SetSeed(1);
}

namespace Ludra
{
void Cloth::RegisterClass()
{
    RegisterObjectClass<Cloth>("Cloth", false);
}

Cloth::Cloth(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode), m_LateUpdateNode(this) {}

Cloth::~Cloth()
{
    Cleanup();
}

template <class TransferFunction>
void Cloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
    transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
    transfer.Transfer(m_UseTethers, "m_UseTethers");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    // Pads the stream after the two bools before the next float; the other Align calls do the same
    // after bools and after the array.
    transfer.Align();
    transfer.Transfer(m_Damping, "m_Damping");
    transfer.Transfer(m_ExternalAcceleration, "m_ExternalAcceleration");
    transfer.Transfer(m_RandomAcceleration, "m_RandomAcceleration");
    transfer.Transfer(m_WorldVelocityScale, "m_WorldVelocityScale");
    transfer.Transfer(m_WorldAccelerationScale, "m_WorldAccelerationScale");
    transfer.Transfer(m_Friction, "m_Friction");
    transfer.Transfer(m_CollisionMassScale, "m_CollisionMassScale");
    transfer.Transfer(m_UseContinuousCollision, "m_UseContinuousCollision");
    transfer.Transfer(m_UseVirtualParticles, "m_UseVirtualParticles");
    transfer.Align();
    transfer.Transfer(m_SolverFrequency, "m_SolverFrequency");
    transfer.Transfer(m_SleepThreshold, "m_SleepThreshold");
    transfer.Transfer(m_Coefficients, "m_Coefficients");
    transfer.Align();
    transfer.Transfer(m_CapsuleColliders, "m_CapsuleColliders");
    transfer.Transfer(m_SphereColliders, "m_SphereColliders");
}
const ObjectTransferRedirects<Cloth> Cloth::kTransferRedirects;

void Cloth::Reset()
{
    Super::Reset();
    m_StretchingStiffness = 1;
    m_BendingStiffness = 0;
    m_UseTethers = true;
    m_UseGravity = true;
    m_Damping = 0;
    m_ExternalAcceleration = m_RandomAcceleration = Vector3f(0, 0, 0);
    m_WorldVelocityScale = 0.5f;
    m_WorldAccelerationScale = 1;
    m_Friction = 0.5f;
    m_CollisionMassScale = 0;
    m_UseContinuousCollision = true;
    m_UseVirtualParticles = true;
    m_SolverFrequency = 120;
    m_SleepThreshold = 0.1f;
}

void Cloth::CheckConsistency()
{
    // Replaced before the range checks, which would turn a nan into the lower bound with an error:
    // a nan friction becomes 0.5 here, not 0.
    Super::CheckConsistency();
    // A file's nan would reach every particle of the cloth: the defaults.
    const std::pair<float*, float> fields[] = {
        {&m_StretchingStiffness, 1.0f}, {&m_BendingStiffness, 0.0f},     {&m_Damping, 0.0f},
        {&m_WorldVelocityScale, 0.5f},  {&m_WorldAccelerationScale, 1.0f}, {&m_Friction, 0.5f},
        {&m_CollisionMassScale, 0.0f},  {&m_SleepThreshold, 0.1f}};
    for (const auto& [field, fallback] : fields)
    {
        if (!std::isfinite(*field))
            *field = fallback;
    }
    // The setters' ranges, with their messages.
    m_StretchingStiffness = AtMost(AtLeast(m_StretchingStiffness, 0, true), 1);
    m_BendingStiffness = UnitRange(m_BendingStiffness);
    m_Damping = UnitRange(m_Damping);
    m_Friction = UnitRange(m_Friction);
    m_CollisionMassScale = AtLeast(m_CollisionMassScale, 0, false);
    m_SleepThreshold = AtLeast(m_SleepThreshold, 0, false);
    if (m_SolverFrequency == 0)
    {
        ErrorString("value must be greater than or equal to 1");
        m_SolverFrequency = 1;
    }
    if (!FiniteVector(m_ExternalAcceleration))
        m_ExternalAcceleration = Vector3f(0, 0, 0);
    if (!FiniteVector(m_RandomAcceleration))
        m_RandomAcceleration = Vector3f(0, 0, 0);
    for (ClothConstrainCoefficients& c : m_Coefficients)
    {
        // A nan limit becomes no practical limit. Left in place it would count as not pinned in
        // Create, because nan <= 0 is false, and then spoil the radius of the particle's
        // constraint.
        if (std::isnan(c.maxDistance))
            c.maxDistance = kLargest;
        if (std::isnan(c.collisionSphereDistance))
            c.collisionSphereDistance = kLargest;
    }
    if (m_SphereColliders.size() > kMaxColliderEntries)
        m_SphereColliders.resize(kMaxColliderEntries);
    if (m_CapsuleColliders.size() > kMaxColliderEntries)
        m_CapsuleColliders.resize(kMaxColliderEntries);
}

// --- Settings ---

void Cloth::SetStretchingStiffness(float value)
{
    m_StretchingStiffness = AtMost(AtLeast(value, 0, true), 1);
    if (m_Cloth == nullptr)
        return;
    // Stretching covers the fibres of both directions, so both phases take the same stiffness;
    // bending is a phase of its own.
    for (PxClothFabricPhaseType::Enum phase : {PxClothFabricPhaseType::eVERTICAL, PxClothFabricPhaseType::eHORIZONTAL})
    {
        PxClothStretchConfig config = m_Cloth->getStretchConfig(phase);
        config.stiffness = m_StretchingStiffness;
        m_Cloth->setStretchConfig(phase, config);
    }
}

void Cloth::SetBendingStiffness(float value)
{
    m_BendingStiffness = UnitRange(value);
    if (m_Cloth == nullptr)
        return;
    PxClothStretchConfig config = m_Cloth->getStretchConfig(PxClothFabricPhaseType::eBENDING);
    config.stiffness = m_BendingStiffness;
    m_Cloth->setStretchConfig(PxClothFabricPhaseType::eBENDING, config);
}

void Cloth::SetUseTethers(bool value)
{
    m_UseTethers = value;
    if (m_Cloth != nullptr)
    {
        PxClothTetherConfig config;
        // Tethers tie free particles to pinned ones, so without a pinned particle the stiffness
        // stays 0 even when they are switched on. Create must know m_HasPinnedParticles before it
        // applies the configuration.
        config.stiffness = value && m_HasPinnedParticles ? 1.0f : 0.0f;
        config.stretchLimit = 1;
        m_Cloth->setTetherConfig(config);
    }
}

void Cloth::SetUseGravity(bool value)
{
    m_UseGravity = value;
    if (m_Cloth != nullptr)
        m_Cloth->setActorFlag(PxActorFlag::eDISABLE_GRAVITY, !value);
}

void Cloth::SetDamping(float value)
{
    m_Damping = UnitRange(value);
    if (m_Cloth != nullptr)
        m_Cloth->setDampingCoefficient(PxVec3{m_Damping, m_Damping, m_Damping});
}

void Cloth::SetWorldAccelerationScale(float value)
{
    m_WorldAccelerationScale = value;
    if (m_Cloth != nullptr)
        m_Cloth->setInertiaScale(value);
}

void Cloth::SetFriction(float value)
{
    m_Friction = UnitRange(value);
    if (m_Cloth != nullptr)
        m_Cloth->setFrictionCoefficient(m_Friction);
}

void Cloth::SetCollisionMassScale(float value)
{
    m_CollisionMassScale = AtLeast(value, 0, false);
    if (m_Cloth != nullptr)
        m_Cloth->setCollisionMassScale(m_CollisionMassScale);
}

void Cloth::SetUseContinuousCollision(bool value)
{
    m_UseContinuousCollision = value;
    if (m_Cloth != nullptr)
        m_Cloth->setClothFlag(PxClothFlag::eSWEPT_CONTACT, value);
}

void Cloth::SetUseVirtualParticles(bool value)
{
    m_UseVirtualParticles = value;
    if (m_Cloth == nullptr)
        return;
    // One set of weights, a third for each corner, places a virtual particle at the centre of a
    // triangle.
    const PxVec3 weights[1] = {PxVec3{1.0f / 3, 1.0f / 3, 1.0f / 3}};
    if (!value)
    {
        m_Cloth->setVirtualParticles(0, nullptr, 1, weights);
        return;
    }
    const uint32_t triangles = uint32_t(m_Triangles.size() / 3);
    // Four numbers a triangle: its three corners and the index of the weight set, here 0. Triangle
    // 2 with corners 5, 6 and 7 fills entries 8 to 11 with 5, 6, 7, 0.
    std::vector<uint32_t> indices(size_t(triangles) * 4);
    for (uint32_t t = 0; t < triangles; ++t)
    {
        for (uint32_t c = 0; c < 3; ++c)
            indices[t * 4 + c] = m_Triangles[t * 3 + c];
        indices[t * 4 + 3] = 0;
    }
    m_Cloth->setVirtualParticles(triangles, indices.data(), 1, weights);
}

void Cloth::SetSolverFrequency(uint32_t value)
{
    if (value == 0)
    {
        ErrorString("value must be greater than or equal to 1");
        value = 1;
    }
    m_SolverFrequency = value;
    if (m_Cloth != nullptr)
        m_Cloth->setSolverFrequency(float(value));
}

void Cloth::SetSleepThreshold(float value)
{
    m_SleepThreshold = AtLeast(value, 0, false);
    if (m_Cloth != nullptr)
        m_Cloth->setSleepLinearVelocity(m_SleepThreshold);
}

void Cloth::SetCoefficients(const std::vector<ClothConstrainCoefficients>& coefficients)
{
    // Needs one entry a particle, since SetUpSkinnedBuffers indexes the list by particle without
    // checking. New distances reach a running cloth with its next skinned buffers, but which
    // particles have no inverse weight is settled only in Create.
    m_Coefficients = coefficients;
}

void Cloth::SetSphereColliders(const std::vector<ClothSphereColliderPair>& pairs)
{
    m_SphereColliders = pairs;
}

void Cloth::SetCapsuleColliders(const std::vector<PPtr<CapsuleCollider>>& capsules)
{
    m_CapsuleColliders = capsules;
}

// Sends every stored setting through the clamps and, if there is a cloth, to the kit. Without a
// cloth it only brings the fields into range, and Create calls it again once the cloth exists.
void Cloth::ApplyConfiguration()
{
    SetBendingStiffness(m_BendingStiffness);
    SetStretchingStiffness(m_StretchingStiffness);
    SetUseTethers(m_UseTethers);
    if (m_Cloth != nullptr)
        m_Cloth->setActorFlag(PxActorFlag::eDISABLE_GRAVITY, !m_UseGravity);
    SetDamping(m_Damping);
    if (m_Cloth != nullptr)
        m_Cloth->setInertiaScale(m_WorldAccelerationScale);
    SetFriction(m_Friction);
    SetCollisionMassScale(m_CollisionMassScale);
    if (m_Cloth != nullptr)
        m_Cloth->setClothFlag(PxClothFlag::eSWEPT_CONTACT, m_UseContinuousCollision);
    SetUseVirtualParticles(m_UseVirtualParticles);
    SetSolverFrequency(m_SolverFrequency);
    SetSleepThreshold(m_SleepThreshold);
}

// --- Life ---

void Cloth::LinkRenderer(SkinnedMeshRenderer& renderer)
{
    renderer.SetCloth(this);
    // Remembered apart from the game object so that Cleanup can undo the link when the renderer
    // can no longer be found through it.
    m_LinkedRenderer = &renderer;
}

SkinnedMeshRenderer* Cloth::FindRenderer() const
{
    if (GetGameObjectPtr() == nullptr)
        return nullptr;
    return static_cast<SkinnedMeshRenderer*>(
        GetGameObject().QueryComponentImplementation(ClassID_SkinnedMeshRenderer));
}

// The transform whose frame the particles live in: the renderer's root bone, or the object's own
// transform when it has no renderer. Null only when there is no game object or the renderer gives
// no bone.
Transform* Cloth::RootBone() const
{
    if (SkinnedMeshRenderer* renderer = FindRenderer())
        return renderer->GetActualRootBone();
    return GetGameObjectPtr() != nullptr ? GetGameObject().QueryComponentTransform() : nullptr;
}

void Cloth::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    ApplyConfiguration();
    // The game object's state decides whether a cloth exists; a disabled component on an active
    // object still gets one, which is suspended below.
    if (GetGameObjectPtr() != nullptr && IsActive())
    {
        if (m_Cloth != nullptr)
            m_WakeUpRequest = true;
        else
            Create();
    }
    else
        Cleanup();
    // Counting starts afresh with each awake, so suspensions from before cannot add up with the
    // one for a disabled component.
    m_SuspendCount = 0;
    if (!GetEnabled())
        SetSuspended(true);
}

void Cloth::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    Cleanup();
}

void Cloth::Cleanup()
{
    if (m_Cloth != nullptr)
    {
        // The fabric is fetched while the cloth still exists and released after it, because the
        // cloth uses the fabric. Once the SDK is gone neither is touched and only the pointers are
        // dropped.
        PxClothFabric* fabric = m_Cloth->getFabric();
        if (PhysicsManager::GetDynamicsSDK() != nullptr)
        {
            m_Cloth->release();
            fabric->release();
        }
        m_Cloth = nullptr;
        m_Fabric = nullptr;
    }
    m_MotionConstraints.clear();
    m_SeparationConstraints.clear();
    // The renderer linked last, if it still is an object: it may have gone
    // before this component while the game object is taken apart.
    if (SkinnedMeshRenderer* renderer = m_LinkedRenderer; renderer != nullptr && renderer->GetCloth() == this)
        renderer->SetCloth(nullptr);
    m_LinkedRenderer = PPtr<SkinnedMeshRenderer>();
    m_ParticleCount = 0;
    m_MeshVertexCount = 0;
}

void Cloth::SetEnabled(bool enabled)
{
    // Also keeps the suspend count balanced: a second call with the same value would count up or
    // down once more.
    if (enabled == GetEnabled())
        return;
    Super::SetEnabled(enabled);
    SetSuspended(!enabled);
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (enabled)
    {
        // Starts from the plain skinned pose and blends to the simulation over 0.1 seconds, while
        // the reset request puts the particles back on the skinned mesh.
        m_BlendWeight = 0;
        m_BlendTarget = 1;
        m_BlendTime = 0.1f;
        m_ResetRequest = true;
        if (renderer != nullptr)
            LinkRenderer(*renderer);
        // Without this the way the root went while the cloth was disabled would count as one
        // frame's motion and cause a huge drag.
        if (Transform* root = RootBone())
            m_PreviousRootPosition = root->GetPosition();
    }
    else if (renderer != nullptr && renderer->GetCloth() == this)
        renderer->SetCloth(nullptr);
}

void Cloth::SetSuspended(bool suspended)
{
    // Suspensions are counted, so the cloth may run only when each one has been taken back.
    m_SuspendCount += suspended ? 1 : -1;
    if (m_Cloth == nullptr)
        return;
    if (m_SuspendCount != 0 && !m_Cloth->isSleeping())
    {
        // Marks that the sleep came from here. A cloth that was already asleep is not marked, so
        // the end of the suspension does not wake it.
        m_AsleepBySuspension = true;
        m_Cloth->putToSleep();
    }
    else if (m_AsleepBySuspension)
    {
        m_AsleepBySuspension = false;
        m_Cloth->wakeUp();
    }
}

void Cloth::AddToManager()
{
    // Ahead of the scripts' late updates (default order 0).
    GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, -1);
}

void Cloth::RemoveFromManager()
{
    BaseBehaviourManager::RemoveBehaviour(m_LateUpdateNode);
}

// Prepares the frame: acceleration, blend weight, a pending wake-up and the hand-over of the
// renderer. Without a time manager both time values are 0, so the drag vanishes and a timed blend
// stands still.
void Cloth::LateUpdate()
{
    const TimeManager* time = GetTimeManagerPtr();
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    const float inverseDt = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
    Transform* root = RootBone();
    if (m_Cloth != nullptr && root != nullptr)
    {
        // Drawn even when the random acceleration is zero, so each running cloth takes three
        // numbers a frame from the shared generator.
        const float u[3] = {RandomUnit(), RandomUnit(), RandomUnit()};
        Vector3f a = m_ExternalAcceleration;
        // Spreads the random part to both sides: a draw of 0.25 gives half of it, a draw of 0.75
        // minus half.
        a.x += m_RandomAcceleration.x * (1 - 2 * u[0]);
        a.y += m_RandomAcceleration.y * (1 - 2 * u[1]);
        a.z += m_RandomAcceleration.z * (1 - 2 * u[2]);
        const Vector3f position = root->GetPosition();
        if (m_HasPinnedParticles)
        {
            // A drag against the root's motion, growing with its square.
            const Vector3f v = (m_PreviousRootPosition - position) * inverseDt;
            // A root that moves 0.04 along x in a frame of 0.02 seconds gives v = -2; with a scale
            // of 0.5 the drag is -2 * 2 * 0.5 = -2, against the motion.
            a += v * Magnitude(v) * m_WorldVelocityScale;
        }
        m_PreviousRootPosition = position;
        m_AppliedAcceleration = a;
        m_Cloth->setExternalAcceleration(ToKit(a));
    }
    if (m_BlendWeight != m_BlendTarget)
    {
        if (m_BlendTime <= 0)
            m_BlendWeight = m_BlendTarget;
        else
        {
            // With 0.02 seconds a frame and a blend time of 0.1 the weight moves 0.2 a frame. The
            // min and max stop it exactly at the target, which lets the comparison above end the
            // blend.
            const float step = dt / m_BlendTime;
            m_BlendWeight = m_BlendWeight < m_BlendTarget ? std::min(m_BlendTarget, m_BlendWeight + step)
                                                          : std::max(m_BlendTarget, m_BlendWeight - step);
        }
        // A finished fade-out disables the component, which takes the cloth off the renderer, so
        // the hand-over below is then skipped.
        if (m_BlendWeight == 0 && m_BlendTarget == 0)
            SetEnabled(false);
    }
    if (m_Cloth != nullptr && m_WakeUpRequest && !m_AsleepBySuspension)
        m_Cloth->wakeUp();
    // Dropped even when it was not served, so a request made during a suspension does not wake the
    // cloth later.
    m_WakeUpRequest = false;
    // The renderer skins for the cloth before the clothing scene's step.
    if (SkinnedMeshRenderer* renderer = FindRenderer(); renderer != nullptr && renderer->GetCloth() == this)
    {
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
            manager->AddClothRenderer(*renderer);
    }
}

// --- The simulation mesh ---

void Cloth::Create()
{
    // Ends any earlier cloth first, so the early returns below leave the component without a cloth
    // instead of with an outdated one.
    Cleanup();
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (renderer == nullptr)
    {
        ErrorStringObject("Cannot initialize Cloth: Missing SkinnedMeshRenderer component", GetInstanceID());
        return;
    }
    LinkRenderer(*renderer);
    Mesh* mesh = renderer->GetMesh();
    if (mesh == nullptr)
        return;
    Transform* root = RootBone();
    m_PreviousRootPosition = root->GetPosition();
    // Coefficients go by particle number and mean nothing for another mesh. On the first call
    // m_Mesh may still be null, and then the loaded coefficients are kept.
    if (m_Mesh != nullptr && m_Mesh != mesh)
        m_Coefficients.clear();
    m_Mesh = mesh;

    std::vector<Vector3f> vertices;
    std::vector<uint16_t> remap;
    m_Triangles.clear();
    // The vertex map is 16-bit: a mesh of more vertices cannot be mapped.
    if (mesh->GetVertexCount() > kMaxParticles || !ExtractDataFromMesh(*mesh, vertices, m_Triangles, remap) ||
        vertices.size() > kMaxParticles)
    {
        ErrorStringObject("Cannot initialize Cloth: Unable to extract collision mesh", GetInstanceID());
        return;
    }
    m_ParticleCount = uint32_t(vertices.size());
    m_VertexMap = remap;
    m_MeshVertexCount = uint32_t(m_VertexMap.size());
    for (size_t t = 0; t + 3 <= m_Triangles.size();)
    {
        const uint16_t a = m_Triangles[t], b = m_Triangles[t + 1], c = m_Triangles[t + 2];
        // Welding can bring two corners of a triangle onto one particle, which leaves it without
        // area. The last triangle is moved into its place and t stays put, so the moved one is
        // tested next. The order of the triangles may change.
        if (a == b || b == c || a == c)
        {
            std::copy(m_Triangles.end() - 3, m_Triangles.end(), m_Triangles.begin() + ptrdiff_t(t));
            m_Triangles.resize(m_Triangles.size() - 3);
        }
        else
            t += 3;
    }
    m_Positions.resize(m_ParticleCount);
    for (uint32_t i = 0; i < m_ParticleCount; ++i)
        m_Positions[i] = ToKit(vertices[i]);
    UpdateNormals();

    PxScene* scene = GetPhysicsManager().GetClothingScene();
    PxPhysics* physics = PhysicsManager::GetDynamicsSDK();
    if (scene == nullptr || physics == nullptr)
        return;
    // The fabric is built from particles in the root's frame, so world gravity is turned by the
    // inverse of the root's rotation.
    const PxVec3 gravity = ToKit(RotateVectorByQuat(Conjugate(root->GetRotation()), FromKit(scene->getGravity())));

    m_Coefficients.resize(m_ParticleCount);
    m_HasPinnedParticles = false;
    const Matrix3x3f scale = root->GetWorldScale();
    std::vector<PxClothParticle> particles(m_ParticleCount);
    bool anyFree = false;
    for (uint32_t i = 0; i < m_ParticleCount; ++i)
    {
        // The kit pose carries no scale, so the root's scale is worked into the positions
        // themselves.
        const Vector3f scaled = scale.MultiplyVector3(FromKit(m_Positions[i]));
        m_Positions[i] = ToKit(scaled);
        // A particle that may not leave its skinned position gets an inverse weight of 0, which
        // the solver does not move; the others all weigh the same.
        const bool pinned = m_Coefficients[i].maxDistance <= 0;
        particles[i] = PxClothParticle(m_Positions[i], pinned ? 0.0f : 1.0f);
        m_HasPinnedParticles = m_HasPinnedParticles || pinned;
        anyFree = anyFree || !pinned;
    }
    // Also true for a mesh without particles, so the addresses of particles[0] taken below exist.
    if (!anyFree)
    {
        LogString("All cloth particles are fixed so the Cloth component is not initialized");
        return;
    }
    PxClothMeshDesc desc;
    // Positions and inverse weights lie interleaved in one array; both streams step by the size of
    // a whole particle.
    desc.points = PxBoundedData{sizeof(PxClothParticle), m_ParticleCount, &particles[0].pos};
    desc.invMasses = PxBoundedData{sizeof(PxClothParticle), m_ParticleCount, &particles[0].invWeight};
    desc.triangles = PxBoundedData{3 * sizeof(uint16_t), uint32_t(m_Triangles.size() / 3),
                                   m_Triangles.empty() ? nullptr : m_Triangles.data()};
    desc.flags = PxMeshFlag::e16_BIT_INDICES;
    m_Fabric = PxClothFabricCreate(*physics, desc, gravity, true);
    if (m_Fabric == nullptr)
    {
        ErrorStringObject("Cannot initialize Cloth: Could not create PhysX PxClothFabric", GetInstanceID());
        return;
    }
    m_Cloth = physics->createCloth(PxTransform(), *m_Fabric, particles.data(), 0);
    if (m_Cloth == nullptr)
    {
        // The fabric is of no use without a cloth, and Cleanup frees it only by way of the cloth,
        // so it has to go here.
        m_Fabric->release();
        m_Fabric = nullptr;
        return;
    }
    SetupColliders();
    m_Cloth->userData = this;
    scene->addActor(*m_Cloth);
    // Buffers noted for an earlier cloth must not be written for this one; ReadBackSkinnedBuffers
    // does nothing until new ones are set.
    m_SkinnedPositions = m_SkinnedNormals = nullptr;
    m_SkinnedStride = 0;
    RefreshWorldBounds();
    // Comes last because the tethers need m_HasPinnedParticles and the virtual particles need the
    // final triangles.
    ApplyConfiguration();
}

void Cloth::UpdateNormals()
{
    m_Normals.assign(m_ParticleCount, PxVec3{0, 0, 0});
    const PxVec3* p = m_Positions.data();
    PxVec3* normals = m_Normals.data();
    for (size_t t = 0; t + 3 <= m_Triangles.size(); t += 3)
    {
        const uint16_t a = m_Triangles[t], b = m_Triangles[t + 1], c = m_Triangles[t + 2];
        const float ux = p[b].x - p[a].x, uy = p[b].y - p[a].y, uz = p[b].z - p[a].z;
        const float vx = p[c].x - p[a].x, vy = p[c].y - p[a].y, vz = p[c].z - p[a].z;
        // The cross product is left at its own length, twice the triangle's area, so larger
        // triangles weigh more in the normal of a shared particle: legs of 1 give 1, legs of 2
        // give 4.
        const float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        for (uint16_t k : {a, b, c})
        {
            normals[k].x += nx;
            normals[k].y += ny;
            normals[k].z += nz;
        }
    }
    for (PxVec3& n : m_Normals)
    {
        const float length = Length(n);
        // Particles without a triangle, or with only tiny ones, get a zero normal instead of a
        // division by almost nothing. A single right triangle with legs of 0.001 sums to 1e-6 and
        // falls under the limit.
        n = length > 1e-5f ? PxVec3{n.x / length, n.y / length, n.z / length} : PxVec3{0, 0, 0};
    }
}

void Cloth::RefreshWorldBounds()
{
    if (m_Cloth == nullptr)
        return;
    const PxBounds3 b = m_Cloth->getWorldBounds(1.0f);
    const Vector3f min = FromKit(b.minimum), max = FromKit(b.maximum);
    m_WorldBounds = AABB((min + max) * 0.5f, (max - min) * 0.5f);
}

// --- Collision shapes ---

void Cloth::SetupColliders()
{
    m_Spheres.clear();
    m_CapsulePairs.clear();
    // The place of a sphere in m_Spheres, or the size of the list when it is not there yet.
    auto indexOf = [&](const PPtr<SphereCollider>& sphere) {
        return uint32_t(std::find_if(m_Spheres.begin(), m_Spheres.end(),
                                     [&](const PPtr<SphereCollider>& listed) {
                                         return listed.GetInstanceID() == sphere.GetInstanceID();
                                     }) -
                        m_Spheres.begin());
    };
    // Lists each sphere once even if several pairs share it; a shared sphere joins the capsules of
    // its pairs. All spheres must be listed before the numbering of the capsule ends starts below.
    for (const ClothSphereColliderPair& pair : m_SphereColliders)
    {
        for (const PPtr<SphereCollider>* sphere : {&pair.first, &pair.second})
        {
            if (static_cast<SphereCollider*>(*sphere) != nullptr && indexOf(*sphere) == m_Spheres.size())
                m_Spheres.push_back(*sphere);
        }
    }
    for (const ClothSphereColliderPair& pair : m_SphereColliders)
    {
        // Only two different spheres span a capsule; a pair with one sphere, or the same one
        // twice, collides as a plain sphere.
        if (static_cast<SphereCollider*>(pair.first) != nullptr && static_cast<SphereCollider*>(pair.second) != nullptr &&
            pair.first.GetInstanceID() != pair.second.GetInstanceID())
            m_CapsulePairs.push_back({indexOf(pair.first), indexOf(pair.second)});
    }
    uint32_t next = uint32_t(m_Spheres.size());
    for (const PPtr<CapsuleCollider>& capsule : m_CapsuleColliders)
    {
        if (static_cast<CapsuleCollider*>(capsule) == nullptr)
            continue;
        // The two end spheres of each capsule collider follow after all listed spheres: with 3
        // spheres and 2 capsules the pairs are 3, 4 and 5, 6. UpdateColliders fills the buffer in
        // this same order, so a change to one needs a change to the other.
        m_CapsulePairs.push_back({next, next + 1});
        next += 2;
    }
    UpdateColliders();
    if (m_Cloth == nullptr)
        return;
    m_Cloth->setCollisionSpheres(m_SphereBuffer.empty() ? nullptr : m_SphereBuffer.data(),
                                 uint32_t(m_SphereBuffer.size()));
    for (const auto& [first, second] : m_CapsulePairs)
        m_Cloth->addCollisionCapsule(first, second);
}

void Cloth::UpdateColliders()
{
    m_SphereBuffer.clear();
    Transform* root = RootBone();
    if (root == nullptr)
        return;
    const Matrix4x4f w = root->GetWorldToLocalMatrixNoScale();
    for (const PPtr<SphereCollider>& reference : m_Spheres)
    {
        // A collider destroyed since the set-up no longer resolves.
        SphereCollider* sphere = reference;
        if (sphere == nullptr || sphere->GetGameObjectPtr() == nullptr)
            continue;
        PxClothCollisionSphere s;
        s.pos = ToKit(w.MultiplyPoint3(sphere->GetGlobalCenter()));
        s.radius = sphere->GetScaledRadius(Vector3f(1, 1, 1));
        m_SphereBuffer.push_back(s);
    }
    for (const PPtr<CapsuleCollider>& reference : m_CapsuleColliders)
    {
        CapsuleCollider* capsule = reference;
        if (capsule == nullptr || capsule->GetGameObjectPtr() == nullptr)
            continue;
        const Vector2f extents = capsule->GetGlobalExtents(Vector3f(1, 1, 1));
        Matrix4x4f m;
        // Takes points from the capsule's own frame straight to the root's frame.
        MultiplyMatrices3x4(w, capsule->CalculateTransform(), m);
        for (float side : {0.5f, -0.5f})
        {
            PxClothCollisionSphere s;
            // The capsule lies along its x axis, with extents.x as radius and extents.y as the
            // length between its end centres: 0.5 and 2 give spheres of radius 0.5 at x 1 and -1.
            s.pos = ToKit(m.MultiplyPoint3(Vector3f(side * extents.y, 0, 0)));
            s.radius = extents.x;
            m_SphereBuffer.push_back(s);
        }
    }
}

// --- The exchange ---

void Cloth::SetUpSkinnedBuffers(void* positions, void* normals, void*, size_t stride)
{
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (renderer == nullptr || positions == nullptr)
        return;
    Mesh* mesh = renderer->GetMesh();
    // The renderer's mesh may have been swapped or rebuilt since Create; the vertex map and the
    // particles would then no longer fit the buffers.
    if (mesh != m_Mesh || mesh == nullptr || mesh->GetVertexCount() != m_MeshVertexCount)
        Create();
    if (m_Cloth == nullptr)
        return;
    Transform* root = RootBone();
    PxTransform pose;
    pose.p = ToKit(root->GetPosition());
    pose.q = ToKit(root->GetRotation());
    // The root's motion reaches the kit as a target, so the cloth feels it as inertia; only the
    // reset below jumps to the pose.
    m_Cloth->setTargetPose(pose);
    auto* p = static_cast<uint8_t*>(positions);
    auto* n = static_cast<uint8_t*>(normals);
    const uint32_t m = m_MeshVertexCount;
    if (m_ResetRequest)
    {
        m_ResetRequest = false;
        PxClothParticleData* data = m_Cloth->lockParticleData();
        if (data != nullptr)
        {
            // Works on a copy so that the lock is released before the particles are set, and so
            // that the inverse weights stay as they are while the positions change.
            std::vector<PxClothParticle> particles(data->particles, data->particles + m_ParticleCount);
            data->unlock();
            for (uint32_t i = 0; i < m; ++i)
                particles[m_VertexMap[i]].pos = At(p, stride, i);
            // The same array as present and previous state leaves the particles without velocity.
            m_Cloth->setParticles(particles.data(), particles.data());
        }
        m_Cloth->setGlobalPose(pose);
        m_Cloth->clearInterpolation();
    }
    const Vector3f lossy = root->GetWorldScaleLossy();
    // Constraint radii take one number, so an uneven scale is averaged: 1, 2 and 3 give 2.
    const float s = (lossy.x + lossy.y + lossy.z) / 3;
    std::vector<PxClothParticleMotionConstraint>& constraints = m_MotionConstraints;
    constraints.resize(m_ParticleCount);
    for (uint32_t i = 0; i < m; ++i)
    {
        const uint16_t k = m_VertexMap[i];
        // Where several mesh vertices share a particle the last one written counts.
        // ReadBackSkinnedBuffers also uses these positions as the skinned side of its blend.
        constraints[k].pos = At(p, stride, i);
        constraints[k].radius = s * m_Coefficients[k].maxDistance;
    }
    m_Cloth->setMotionConstraints(constraints.data());
    if (n != nullptr)
    {
        const float e = Magnitude(mesh->GetLocalAABB().GetExtent());
        std::vector<PxClothParticleSeparationConstraint>& separation = m_SeparationConstraints;
        separation.resize(m_ParticleCount);
        for (uint32_t i = 0; i < m; ++i)
        {
            const uint16_t k = m_VertexMap[i];
            // Caps the sphere at the size of the mesh bounds. An unlimited maxDistance overflows
            // to infinity when doubled, and the min then picks e.
            const float d = std::min(2 * m_Coefficients[k].maxDistance, e);
            const Vector3f normal = FromKit(At(n, stride, i));
            const float behind = m_Coefficients[k].collisionSphereDistance + d;
            // The particle must stay outside a sphere behind the surface. With maxDistance 0.1,
            // collisionSphereDistance 0.05, a large mesh and scale 1, d is 0.2 and the centre lies
            // 0.25 behind the vertex, so the particle can sink 0.05 along the normal.
            separation[k].pos = ToKit(FromKit(At(p, stride, i)) - normal * behind);
            separation[k].radius = s * d;
        }
        m_Cloth->setSeparationConstraints(separation.data());
    }
    else
        m_Cloth->setSeparationConstraints(nullptr);
    // The buffers stay the caller's and must remain valid until ReadBackSkinnedBuffers has written
    // the result through them.
    m_SkinnedPositions = p;
    m_SkinnedNormals = n;
    m_SkinnedStride = stride;
    UpdateColliders();
    if (!m_SphereBuffer.empty())
        m_Cloth->setCollisionSpheres(m_SphereBuffer.data(), uint32_t(m_SphereBuffer.size()));
}

void Cloth::ReadBackSkinnedBuffers()
{
    if (m_SkinnedPositions == nullptr || m_Cloth == nullptr)
        return;
    PxClothParticleData* data = m_Cloth->lockParticleData();
    if (data == nullptr || data->particles == nullptr)
        return;
    const uint32_t m = m_MeshVertexCount;
    // Blending needs the skinned positions, and the size check makes sure that they were gathered
    // for the present particles.
    const bool blended = m_BlendWeight != 1 && m_MotionConstraints.size() == m_ParticleCount;
    const std::vector<PxClothParticleMotionConstraint>& skinned = m_MotionConstraints;
    const float w = m_BlendWeight;
    for (uint32_t i = 0; i < m; ++i)
    {
        const uint16_t k = m_VertexMap[i];
        const PxVec3 simulated = data->particles[k].pos;
        // Kept for UpdateNormals, which therefore works from the simulated positions even while
        // the written ones are blended.
        m_Positions[k] = simulated;
        if (blended)
        {
            const PxVec3& c = skinned[k].pos;
            // With a weight of 0.25, a simulated 2 and a skinned 4 give 0.5 + 3 = 3.5.
            Put(m_SkinnedPositions, m_SkinnedStride, i,
                PxVec3{w * simulated.x + (1 - w) * c.x, w * simulated.y + (1 - w) * c.y,
                       w * simulated.z + (1 - w) * c.z});
        }
        else
            Put(m_SkinnedPositions, m_SkinnedStride, i, simulated);
    }
    if (m_SkinnedNormals != nullptr)
    {
        UpdateNormals();
        // Vertices that were welded into one particle all receive its normal.
        for (uint32_t i = 0; i < m; ++i)
            Put(m_SkinnedNormals, m_SkinnedStride, i, m_Normals[m_VertexMap[i]]);
    }
    data->unlock();
    RefreshWorldBounds();
    // The simulated cloth can leave the bounds of the skinned mesh, so the renderer is given the
    // bounds after each step.
    if (SkinnedMeshRenderer* renderer = FindRenderer(); renderer != nullptr && renderer->GetCloth() == this)
        renderer->SetClothWorldBounds(m_WorldBounds);
}
}  // namespace Ludra

void RegisterClass_Cloth()
{
    RegisterInitializeClassCallback(ClassID_Cloth, &Ludra::Cloth::RegisterClass, nullptr, nullptr, nullptr);
}
