#include "Platform/Native/PhysicsKit/PhysicsKit.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <new>

#include <btBulletCollisionCommon.h>

// Invariants: a shape's collision object is in its actor's scene's world
// exactly while the actor is in a scene; its world transform is the actor's
// pose times the shape's local pose, refreshed (with its broadphase bounds)
// by every pose or geometry change, so the next query sees it. Bullet
// allocates through the foundation's allocator while the foundation lives.

namespace
{
PxCallRecorder gRecorder = nullptr;
void* gRecorderUser = nullptr;
PxFoundation* gFoundation = nullptr;

void Record(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Record(const char* format, ...)
{
    if (gRecorder == nullptr)
        return;
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    gRecorder(gRecorderUser, line);
}

void* BulletAlignedAllocate(size_t size, int alignment)
{
    // The engine's allocator gives 16-byte alignment, all Bullet asks for.
    (void)alignment;
    return gFoundation->allocator().allocate(size, "Bullet", __FILE__, __LINE__);
}
void BulletAlignedFree(void* pointer)
{
    if (pointer != nullptr)
        gFoundation->allocator().deallocate(pointer);
}
void* BulletAllocate(size_t size)
{
    return BulletAlignedAllocate(size, 16);
}

PxVec3 Add(const PxVec3& a, const PxVec3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
PxVec3 Sub(const PxVec3& a, const PxVec3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
PxVec3 Scale(const PxVec3& a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
float Dot(const PxVec3& a, const PxVec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
PxVec3 Cross(const PxVec3& a, const PxVec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Component(const PxVec3& v, int i)
{
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
PxVec3 Rotate(const PxQuat& q, const PxVec3& v)
{
    const PxVec3 u{q.x, q.y, q.z};
    const PxVec3 t = Scale(Cross(u, v), 2.0f);
    return Add(Add(v, Scale(t, q.w)), Cross(u, t));
}
PxVec3 RotateInverse(const PxQuat& q, const PxVec3& v)
{
    return Rotate(PxQuat{-q.x, -q.y, -q.z, q.w}, v);
}
PxQuat Multiply(const PxQuat& a, const PxQuat& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

btTransform ToBullet(const PxTransform& t)
{
    return btTransform(btQuaternion(t.q.x, t.q.y, t.q.z, t.q.w), btVector3(t.p.x, t.p.y, t.p.z));
}

const char* GeometryName(PxGeometryType::Enum type)
{
    switch (type)
    {
        case PxGeometryType::eBOX: return "box";
        case PxGeometryType::eSPHERE: return "sphere";
        case PxGeometryType::eCAPSULE: return "capsule";
        default: return "other";
    }
}
}  // namespace

PxTransform PxTransformMultiply(const PxTransform& a, const PxTransform& b)
{
    return {Multiply(a.q, b.q), Add(Rotate(a.q, b.p), a.p)};
}

void PxSetCallRecorder(PxCallRecorder recorder, void* user)
{
    gRecorder = recorder;
    gRecorderUser = user;
}

// --- Foundation ---

PxFoundation* PxCreateFoundation(uint32_t version, PxAllocatorCallback& allocator, PxErrorCallback& errors)
{
    Record("PxCreateFoundation 0x%08x", version);
    if (version != kPxKitVersion)
    {
        errors.reportError(PxErrorCode::eINVALID_PARAMETER, "Wrong version: the kit is 3.3.1", __FILE__, __LINE__);
        return nullptr;
    }
    if (gFoundation != nullptr)
    {
        errors.reportError(PxErrorCode::eINVALID_OPERATION, "Foundation object exists already. Only one is allowed.",
                           __FILE__, __LINE__);
        return nullptr;
    }
    void* memory = allocator.allocate(sizeof(PxFoundation), "PxFoundation", __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    gFoundation = new (memory) PxFoundation(allocator, errors);
    btAlignedAllocSetCustomAligned(&BulletAlignedAllocate, &BulletAlignedFree);
    btAlignedAllocSetCustom(&BulletAllocate, &BulletAlignedFree);
    return gFoundation;
}

void PxFoundation::setErrorLevel(int32_t mask)
{
    Record("setErrorLevel 0x%x", unsigned(mask));
    m_ErrorLevel = mask;
}

void PxFoundation::report(int32_t code, const char* message, const char* file, int line) const
{
    if ((code & m_ErrorLevel) != 0)
        m_Errors->reportError(code, message, file, line);
}

void PxFoundation::release()
{
    Record("PxFoundation::release");
    PxAllocatorCallback* allocator = m_Allocator;
    btAlignedAllocSetCustomAligned(nullptr, nullptr);
    btAlignedAllocSetCustom(nullptr, nullptr);
    gFoundation = nullptr;
    this->~PxFoundation();
    allocator->deallocate(this);
}

// --- Physics object and materials ---

PxPhysics* PxCreateBasePhysics(uint32_t version, PxFoundation& foundation, const PxTolerancesScale& scale, bool,
                               void*)
{
    Record("PxCreateBasePhysics 0x%08x length %g mass %g speed %g", version, scale.length, scale.mass, scale.speed);
    if (version != kPxKitVersion)
        return nullptr;
    void* memory = foundation.allocator().allocate(sizeof(PxPhysics), "PxPhysics", __FILE__, __LINE__);
    return memory != nullptr ? new (memory) PxPhysics(foundation, scale) : nullptr;
}

bool PxInitExtensions(PxPhysics&)
{
    Record("PxInitExtensions");
    return true;
}

void PxCloseExtensions()
{
    Record("PxCloseExtensions");
}

void* PxPhysics::Allocate(size_t size) const
{
    return m_Foundation->allocator().allocate(size, "PxKit", __FILE__, __LINE__);
}

void PxPhysics::Free(void* pointer) const
{
    if (pointer != nullptr)
        m_Foundation->allocator().deallocate(pointer);
}

void PxPhysics::release()
{
    Record("PxPhysics::release");
    while (m_MaterialCount > 0)
        m_Materials[m_MaterialCount - 1]->release();
    Free(m_Materials);
    PxFoundation& foundation = *m_Foundation;
    this->~PxPhysics();
    foundation.allocator().deallocate(this);
}

PxMaterial* PxPhysics::createMaterial(float staticFriction, float dynamicFriction, float restitution)
{
    Record("createMaterial %g %g %g", staticFriction, dynamicFriction, restitution);
    // Material indices are 16 bits wide.
    if (m_MaterialCount >= 0xFFFF)
        return nullptr;
    if (m_MaterialCount == m_MaterialCapacity)
    {
        const uint32_t capacity = m_MaterialCapacity == 0 ? 8 : m_MaterialCapacity * 2;
        auto** grown = static_cast<PxMaterial**>(Allocate(capacity * sizeof(PxMaterial*)));
        if (grown == nullptr)
            return nullptr;
        std::copy(m_Materials, m_Materials + m_MaterialCount, grown);
        Free(m_Materials);
        m_Materials = grown;
        m_MaterialCapacity = capacity;
    }
    void* memory = Allocate(sizeof(PxMaterial));
    if (memory == nullptr)
        return nullptr;
    auto* material = new (memory) PxMaterial(*this);
    material->m_StaticFriction = staticFriction;
    material->m_DynamicFriction = dynamicFriction;
    material->m_Restitution = restitution;
    m_Materials[m_MaterialCount++] = material;
    return material;
}

uint32_t PxPhysics::getMaterials(PxMaterial** buffer, uint32_t size) const
{
    const uint32_t count = std::min(size, m_MaterialCount);
    std::copy(m_Materials, m_Materials + count, buffer);
    return count;
}

void PxPhysics::ForgetMaterial(PxMaterial& material)
{
    PxMaterial** end = m_Materials + m_MaterialCount;
    PxMaterial** found = std::find(m_Materials, end, &material);
    if (found != end)
    {
        std::copy(found + 1, end, found);
        --m_MaterialCount;
    }
}

void PxMaterial::setStaticFriction(float value)
{
    Record("setStaticFriction %g", value);
    m_StaticFriction = value;
}
void PxMaterial::setDynamicFriction(float value)
{
    Record("setDynamicFriction %g", value);
    m_DynamicFriction = value;
}
void PxMaterial::setRestitution(float value)
{
    Record("setRestitution %g", value);
    m_Restitution = value;
}
void PxMaterial::setFrictionCombineMode(PxCombineMode::Enum mode)
{
    Record("setFrictionCombineMode %d", int(mode));
    m_FrictionCombine = mode;
}
void PxMaterial::setRestitutionCombineMode(PxCombineMode::Enum mode)
{
    Record("setRestitutionCombineMode %d", int(mode));
    m_RestitutionCombine = mode;
}
void PxMaterial::setFlag(PxMaterialFlag::Enum flag, bool value)
{
    Record("setFlag 0x%x %d", unsigned(flag), value ? 1 : 0);
    m_Flags = value ? uint16_t(m_Flags | flag) : uint16_t(m_Flags & ~flag);
}
void PxMaterial::release()
{
    Record("PxMaterial::release");
    PxPhysics& physics = *m_Physics;
    physics.ForgetMaterial(*this);
    this->~PxMaterial();
    physics.Free(this);
}

// --- Shapes ---

struct PxShapeState
{
    PxRigidActor* actor = nullptr;
    PxGeometryType::Enum type = PxGeometryType::eINVALID;
    PxBoxGeometry box;
    PxSphereGeometry sphere;
    PxCapsuleGeometry capsule;
    uint8_t flags = 0;
    PxFilterData simulation;
    PxFilterData query;
    float restOffset = 0;
    float contactOffset = 0.02f;
    PxMaterial* material = nullptr;
    PxTransform localPose;
    btCollisionObject object;
    btCollisionShape* bulletShape = nullptr;
    bool inWorld = false;

    const PxGeometry& Geometry() const
    {
        if (type == PxGeometryType::eSPHERE)
            return sphere;
        if (type == PxGeometryType::eCAPSULE)
            return capsule;
        return box;
    }
};

struct PxSceneState
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    PxVec3 gravity;
    float bounceThreshold = 2.0f;
    uint32_t flags = 0;
    PxSimulationFilterShader filterShader = nullptr;
    PxSimulationEventCallback* callback = nullptr;
    uint32_t staticActors = 0;
    uint32_t dynamicActors = 0;
};

namespace
{
btCollisionShape* MakeBulletShape(const PxShapeState& state)
{
    btCollisionShape* shape = nullptr;
    switch (state.type)
    {
        case PxGeometryType::eSPHERE: shape = new btSphereShape(state.sphere.radius); break;
        case PxGeometryType::eCAPSULE:
            shape = new btCapsuleShapeX(state.capsule.radius, 2.0f * state.capsule.halfHeight);
            break;
        default:
        {
            const PxVec3& h = state.box.halfExtents;
            shape = new btBoxShape(btVector3(h.x, h.y, h.z));
            // Exact faces: Bullet's margin would round the box's edges.
            shape->setMargin(0);
            break;
        }
    }
    return shape;
}

bool StoreGeometry(PxShapeState& state, const PxGeometry& geometry)
{
    switch (geometry.getType())
    {
        case PxGeometryType::eBOX: state.box = static_cast<const PxBoxGeometry&>(geometry); break;
        case PxGeometryType::eSPHERE: state.sphere = static_cast<const PxSphereGeometry&>(geometry); break;
        case PxGeometryType::eCAPSULE: state.capsule = static_cast<const PxCapsuleGeometry&>(geometry); break;
        default: return false;
    }
    state.type = geometry.getType();
    return true;
}

PxTransform WorldPose(const PxShapeState& state)
{
    return PxTransformMultiply(state.actor->getGlobalPose(), state.localPose);
}

void RefreshShape(PxShapeState& state, PxScene* scene, btCollisionWorld* world)
{
    state.object.setWorldTransform(ToBullet(WorldPose(state)));
    if (scene != nullptr && state.inWorld)
        world->updateSingleAabb(&state.object);
}

void GeometryText(const PxGeometry& geometry, char* text, size_t size)
{
    switch (geometry.getType())
    {
        case PxGeometryType::eBOX:
        {
            const PxVec3& h = static_cast<const PxBoxGeometry&>(geometry).halfExtents;
            std::snprintf(text, size, "box %.9g %.9g %.9g", h.x, h.y, h.z);
            break;
        }
        case PxGeometryType::eSPHERE:
            std::snprintf(text, size, "sphere %.9g", static_cast<const PxSphereGeometry&>(geometry).radius);
            break;
        case PxGeometryType::eCAPSULE:
        {
            const auto& c = static_cast<const PxCapsuleGeometry&>(geometry);
            std::snprintf(text, size, "capsule %.9g %.9g", c.radius, c.halfHeight);
            break;
        }
        default: std::snprintf(text, size, "%s", GeometryName(geometry.getType())); break;
    }
}
}  // namespace

void PxShape::setFlags(uint8_t flags)
{
    Record("setFlags 0x%x", unsigned(flags));
    m_State->flags = flags;
}
uint8_t PxShape::getFlags() const
{
    return m_State->flags;
}
void PxShape::setSimulationFilterData(const PxFilterData& data)
{
    Record("setSimulationFilterData 0x%x 0x%x 0x%x 0x%x", data.word0, data.word1, data.word2, data.word3);
    m_State->simulation = data;
}
PxFilterData PxShape::getSimulationFilterData() const
{
    return m_State->simulation;
}
void PxShape::setQueryFilterData(const PxFilterData& data)
{
    Record("setQueryFilterData 0x%x 0x%x 0x%x 0x%x", data.word0, data.word1, data.word2, data.word3);
    m_State->query = data;
}
PxFilterData PxShape::getQueryFilterData() const
{
    return m_State->query;
}
void PxShape::setRestOffset(float offset)
{
    Record("setRestOffset %g", offset);
    m_State->restOffset = offset;
}
void PxShape::setContactOffset(float offset)
{
    Record("setContactOffset %g", offset);
    m_State->contactOffset = offset;
}
float PxShape::getContactOffset() const
{
    return m_State->contactOffset;
}
void PxShape::setMaterials(PxMaterial* const* materials, uint16_t count)
{
    Record("setMaterials %u", unsigned(count));
    m_State->material = count > 0 ? materials[0] : nullptr;
}
PxMaterial* PxShape::getMaterial() const
{
    return m_State->material;
}
void PxShape::setGeometry(const PxGeometry& geometry)
{
    char text[160];
    GeometryText(geometry, text, sizeof(text));
    Record("setGeometry %s", text);
    // A shape keeps its kind of geometry.
    if (geometry.getType() != m_State->type)
        return;
    StoreGeometry(*m_State, geometry);
    btCollisionShape* old = m_State->bulletShape;
    m_State->bulletShape = MakeBulletShape(*m_State);
    m_State->object.setCollisionShape(m_State->bulletShape);
    PxScene* scene = m_State->actor->getScene();
    RefreshShape(*m_State, scene, scene != nullptr ? &scene->m_State->world : nullptr);
    delete old;
}
PxGeometryType::Enum PxShape::getGeometryType() const
{
    return m_State->type;
}
bool PxShape::getBoxGeometry(PxBoxGeometry& out) const
{
    if (m_State->type != PxGeometryType::eBOX)
        return false;
    out = m_State->box;
    return true;
}
bool PxShape::getSphereGeometry(PxSphereGeometry& out) const
{
    if (m_State->type != PxGeometryType::eSPHERE)
        return false;
    out = m_State->sphere;
    return true;
}
bool PxShape::getCapsuleGeometry(PxCapsuleGeometry& out) const
{
    if (m_State->type != PxGeometryType::eCAPSULE)
        return false;
    out = m_State->capsule;
    return true;
}
void PxShape::setLocalPose(const PxTransform& pose)
{
    Record("setLocalPose %.9g %.9g %.9g", pose.p.x, pose.p.y, pose.p.z);
    m_State->localPose = pose;
    PxScene* scene = m_State->actor->getScene();
    RefreshShape(*m_State, scene, scene != nullptr ? &scene->m_State->world : nullptr);
}
PxTransform PxShape::getLocalPose() const
{
    return m_State->localPose;
}
PxRigidActor* PxShape::getActor() const
{
    return m_State->actor;
}

// --- Actors ---

PxRigidStatic* PxPhysics::createRigidStatic(const PxTransform& pose)
{
    Record("createRigidStatic %.9g %.9g %.9g", pose.p.x, pose.p.y, pose.p.z);
    void* memory = Allocate(sizeof(PxRigidActor));
    return memory != nullptr ? new (memory) PxRigidActor(*this, PxActorType::eRIGID_STATIC, pose) : nullptr;
}

PxShape* PxRigidActor::createShape(const PxGeometry& geometry, const PxMaterial& material, uint8_t flags)
{
    char text[160];
    GeometryText(geometry, text, sizeof(text));
    Record("createShape %s flags 0x%x", text, unsigned(flags));
    if (m_ShapeCount == m_ShapeCapacity)
    {
        const uint32_t capacity = m_ShapeCapacity == 0 ? 1 : m_ShapeCapacity * 2;
        auto** grown = static_cast<PxShape**>(m_Physics->Allocate(capacity * sizeof(PxShape*)));
        if (grown == nullptr)
            return nullptr;
        std::copy(m_Shapes, m_Shapes + m_ShapeCount, grown);
        m_Physics->Free(m_Shapes);
        m_Shapes = grown;
        m_ShapeCapacity = capacity;
    }
    void* shapeMemory = m_Physics->Allocate(sizeof(PxShape));
    void* stateMemory = m_Physics->Allocate(sizeof(PxShapeState));
    if (shapeMemory == nullptr || stateMemory == nullptr)
    {
        m_Physics->Free(shapeMemory);
        m_Physics->Free(stateMemory);
        return nullptr;
    }
    auto* shape = new (shapeMemory) PxShape();
    shape->m_State = new (stateMemory) PxShapeState();
    PxShapeState& state = *shape->m_State;
    if (!StoreGeometry(state, geometry))
    {
        state.~PxShapeState();
        m_Physics->Free(stateMemory);
        m_Physics->Free(shapeMemory);
        return nullptr;
    }
    state.actor = this;
    state.flags = flags;
    state.material = const_cast<PxMaterial*>(&material);
    state.bulletShape = MakeBulletShape(state);
    state.object.setCollisionShape(state.bulletShape);
    state.object.setUserPointer(shape);
    if (m_Type == PxActorType::eRIGID_STATIC)
        state.object.setCollisionFlags(state.object.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    m_Shapes[m_ShapeCount++] = shape;
    state.object.setWorldTransform(ToBullet(WorldPose(state)));
    if (m_Scene != nullptr)
    {
        m_Scene->m_State->world.addCollisionObject(&state.object);
        state.inWorld = true;
    }
    return shape;
}

void PxRigidActor::detachShape(PxShape& shape, bool)
{
    Record("detachShape");
    PxShape** end = m_Shapes + m_ShapeCount;
    PxShape** found = std::find(m_Shapes, end, &shape);
    if (found == end)
        return;
    std::copy(found + 1, end, found);
    --m_ShapeCount;
    PxShapeState* state = shape.m_State;
    if (state->inWorld)
        m_Scene->m_State->world.removeCollisionObject(&state->object);
    delete state->bulletShape;
    state->~PxShapeState();
    m_Physics->Free(state);
    shape.~PxShape();
    m_Physics->Free(&shape);
}

void PxRigidActor::setGlobalPose(const PxTransform& pose, bool)
{
    Record("setGlobalPose %.9g %.9g %.9g", pose.p.x, pose.p.y, pose.p.z);
    m_Pose = pose;
    RefreshShapes();
}

void PxRigidActor::RefreshShapes()
{
    btCollisionWorld* world = m_Scene != nullptr ? &m_Scene->m_State->world : nullptr;
    for (uint32_t i = 0; i < m_ShapeCount; ++i)
        RefreshShape(*m_Shapes[i]->m_State, m_Scene, world);
}

void PxRigidActor::release()
{
    Record("PxRigidActor::release");
    if (m_Scene != nullptr)
        m_Scene->removeActor(*this);
    while (m_ShapeCount > 0)
    {
        const bool recording = gRecorder != nullptr;
        PxCallRecorder recorder = gRecorder;
        // The shapes go with the actor: one line for the release, not one a shape.
        if (recording)
            gRecorder = nullptr;
        detachShape(*m_Shapes[m_ShapeCount - 1]);
        gRecorder = recorder;
    }
    m_Physics->Free(m_Shapes);
    PxPhysics& physics = *m_Physics;
    this->~PxRigidActor();
    physics.Free(this);
}

// --- Scenes ---

PxSceneDesc::PxSceneDesc(const PxTolerancesScale& scale)
    : bounceThresholdVelocity(0.2f * scale.speed),
      meshContactMargin(0.01f * scale.length),
      contactCorrelationDistance(0.025f * scale.length),
      frictionOffsetThreshold(0.04f * scale.length)
{
}

PxScene* PxPhysics::createScene(const PxSceneDesc& desc)
{
    Record("createScene flags 0x%x", desc.flags);
    void* sceneMemory = Allocate(sizeof(PxScene));
    if (sceneMemory == nullptr)
        return nullptr;
    auto* scene = new (sceneMemory) PxScene();
    // Bullet's own objects come from the foundation's allocator through its hooks.
    scene->m_State = new PxSceneState();
    scene->m_State->gravity = desc.gravity;
    scene->m_State->bounceThreshold = desc.bounceThresholdVelocity;
    scene->m_State->flags = desc.flags;
    scene->m_State->filterShader = desc.filterShader;
    return scene;
}

void PxScene::release()
{
    Record("PxScene::release");
    // Actors outlive the scene only in the caller's hands; take their shapes out.
    btCollisionObjectArray& objects = m_State->world.getCollisionObjectArray();
    while (objects.size() > 0)
    {
        btCollisionObject* object = objects[objects.size() - 1];
        auto* shape = static_cast<PxShape*>(object->getUserPointer());
        shape->m_State->inWorld = false;
        shape->m_State->actor->m_Scene = nullptr;
        m_State->world.removeCollisionObject(object);
    }
    delete m_State;
    this->~PxScene();
    gFoundation->allocator().deallocate(this);
}

void PxScene::addActor(PxRigidActor& actor)
{
    Record("addActor");
    if (actor.m_Scene != nullptr)
        return;
    actor.m_Scene = this;
    (actor.getType() == PxActorType::eRIGID_STATIC ? m_State->staticActors : m_State->dynamicActors) += 1;
    for (uint32_t i = 0; i < actor.m_ShapeCount; ++i)
    {
        PxShapeState& state = *actor.m_Shapes[i]->m_State;
        state.object.setWorldTransform(ToBullet(WorldPose(state)));
        m_State->world.addCollisionObject(&state.object);
        state.inWorld = true;
    }
}

void PxScene::removeActor(PxRigidActor& actor)
{
    Record("removeActor");
    if (actor.m_Scene != this)
        return;
    for (uint32_t i = 0; i < actor.m_ShapeCount; ++i)
    {
        PxShapeState& state = *actor.m_Shapes[i]->m_State;
        if (state.inWorld)
            m_State->world.removeCollisionObject(&state.object);
        state.inWorld = false;
    }
    (actor.getType() == PxActorType::eRIGID_STATIC ? m_State->staticActors : m_State->dynamicActors) -= 1;
    actor.m_Scene = nullptr;
}

uint32_t PxScene::getNbActors(uint16_t selection) const
{
    uint32_t count = 0;
    if ((selection & PxActorTypeSelection::eRIGID_STATIC) != 0)
        count += m_State->staticActors;
    if ((selection & PxActorTypeSelection::eRIGID_DYNAMIC) != 0)
        count += m_State->dynamicActors;
    return count;
}

void PxScene::setGravity(const PxVec3& gravity)
{
    Record("setGravity %g %g %g", gravity.x, gravity.y, gravity.z);
    m_State->gravity = gravity;
}
PxVec3 PxScene::getGravity() const
{
    return m_State->gravity;
}
void PxScene::setBounceThresholdVelocity(float velocity)
{
    Record("setBounceThresholdVelocity %g", velocity);
    m_State->bounceThreshold = velocity;
}
float PxScene::getBounceThresholdVelocity() const
{
    return m_State->bounceThreshold;
}
uint32_t PxScene::getFlags() const
{
    return m_State->flags;
}
PxSimulationFilterShader PxScene::getFilterShader() const
{
    return m_State->filterShader;
}
void PxScene::setSimulationEventCallback(PxSimulationEventCallback* callback)
{
    Record("setSimulationEventCallback %s", callback != nullptr ? "set" : "null");
    m_State->callback = callback;
}
PxSimulationEventCallback* PxScene::getSimulationEventCallback() const
{
    return m_State->callback;
}
bool PxScene::fetchResults(bool block)
{
    Record("fetchResults %d", block ? 1 : 0);
    return true;
}
void* PxScene::getBulletWorld() const
{
    return &m_State->world;
}

// --- Queries ---

namespace
{
// Whether the candidate shape takes part in a query of these flags, and as what.
PxQueryHitType::Enum PreFilter(const PxShape& shape, const PxQueryFilterData& filterData,
                               PxQueryFilterCallback* filter)
{
    if ((shape.getFlags() & PxShapeFlag::eSCENE_QUERY_SHAPE) == 0)
        return PxQueryHitType::eNONE;
    const PxRigidActor* actor = shape.getActor();
    const uint16_t kind = actor->getType() == PxActorType::eRIGID_STATIC ? PxQueryFlag::eSTATIC : PxQueryFlag::eDYNAMIC;
    if ((filterData.flags & kind) == 0)
        return PxQueryHitType::eNONE;
    if (filter == nullptr || (filterData.flags & PxQueryFlag::ePREFILTER) == 0)
        return PxQueryHitType::eBLOCK;
    uint16_t flags = filterData.flags;
    return filter->preFilter(filterData.data, &shape, actor, flags);
}

template <class Hit>
class HitGatherer
{
public:
    HitGatherer(PxHitCallback<Hit>& callback) : m_Callback(callback)
    {
        m_Callback.hasBlock = false;
        m_Callback.nbTouches = 0;
    }
    // False once the receiver ended the query.
    bool Add(const Hit& hit, PxQueryHitType::Enum type, float distance)
    {
        if (type == PxQueryHitType::eBLOCK)
        {
            if (!m_Callback.hasBlock || distance < m_BlockDistance)
            {
                m_Callback.block = hit;
                m_Callback.hasBlock = true;
                m_BlockDistance = distance;
            }
            return true;
        }
        if (type != PxQueryHitType::eTOUCH || m_Callback.maxNbTouches == 0)
            return true;
        if (m_Callback.nbTouches == m_Callback.maxNbTouches)
        {
            DropTouchesBeyondBlock();
            if (m_Callback.nbTouches == m_Callback.maxNbTouches)
            {
                if (!m_Callback.processTouches(m_Callback.touches, m_Callback.nbTouches))
                {
                    m_Done = true;
                    return false;
                }
                m_Callback.nbTouches = 0;
            }
        }
        m_Callback.touches[m_Callback.nbTouches++] = hit;
        return true;
    }
    // Touches behind the closest blocking hit are not reported.
    void DropTouchesBeyondBlock()
    {
        if (!m_Callback.hasBlock)
            return;
        uint32_t kept = 0;
        for (uint32_t i = 0; i < m_Callback.nbTouches; ++i)
        {
            if (TouchDistance(m_Callback.touches[i]) <= m_BlockDistance)
                m_Callback.touches[kept++] = m_Callback.touches[i];
        }
        m_Callback.nbTouches = kept;
    }
    bool Finish()
    {
        if (!m_Done)
        {
            DropTouchesBeyondBlock();
            if (m_Callback.nbTouches > 0)
                m_Callback.processTouches(m_Callback.touches, m_Callback.nbTouches);
        }
        m_Callback.finalizeQuery();
        return m_Callback.hasBlock || m_Callback.nbTouches > 0;
    }
    bool Done() const { return m_Done; }
    float BlockDistance() const { return m_Callback.hasBlock ? m_BlockDistance : std::numeric_limits<float>::max(); }

private:
    static float TouchDistance(const PxRaycastHit& hit) { return hit.distance; }
    static float TouchDistance(const PxOverlapHit&) { return 0.0f; }
    PxHitCallback<Hit>& m_Callback;
    float m_BlockDistance = 0;
    bool m_Done = false;
};

struct SceneRayCallback : btBroadphaseRayCallback
{
    SceneRayCallback(const PxVec3& from, const PxVec3& direction, const btVector3& segment, float maxDistance,
                     uint16_t flags, const PxQueryFilterData& data, PxQueryFilterCallback* callback,
                     HitGatherer<PxRaycastHit>& hitGatherer)
        : origin(from), unitDirection(direction), distance(maxDistance), hitFlags(flags), filterData(data),
          filter(callback), gatherer(hitGatherer)
    {
        const btVector3 rayDirection = segment.normalized();
        for (int i = 0; i < 3; ++i)
        {
            m_rayDirectionInverse[i] = rayDirection[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / rayDirection[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0 ? 1 : 0;
        }
        m_lambda_max = rayDirection.dot(segment);
    }
    bool process(const btBroadphaseProxy* proxy) override
    {
        if (gatherer.Done())
            return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* shape = static_cast<const PxShape*>(object->getUserPointer());
        PxQueryHitType::Enum type = PreFilter(*shape, filterData, filter);
        if (type == PxQueryHitType::eNONE)
            return true;
        PxRaycastHit hit;
        const PxTransform pose = PxTransformMultiply(shape->getActor()->getGlobalPose(), shape->getLocalPose());
        const float reach = std::min(distance, gatherer.BlockDistance());
        if (PxGeometryQuery::raycast(origin, unitDirection, *shape, pose, reach, hitFlags, 1, &hit) == 0)
            return true;
        hit.shape = const_cast<PxShape*>(shape);
        hit.actor = shape->getActor();
        if (filter != nullptr && (filterData.flags & PxQueryFlag::ePOSTFILTER) != 0)
        {
            const PxQueryHitType::Enum post = filter->postFilter(filterData.data, hit);
            if (post == PxQueryHitType::eNONE)
                return true;
            type = post;
        }
        return gatherer.Add(hit, type, hit.distance);
    }
    PxVec3 origin;
    PxVec3 unitDirection;
    float distance;
    uint16_t hitFlags;
    const PxQueryFilterData& filterData;
    PxQueryFilterCallback* filter;
    HitGatherer<PxRaycastHit>& gatherer;
};

struct OverlapContact : btCollisionWorld::ContactResultCallback
{
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        touching = touching || point.getDistance() <= 0;
        return 0;
    }
    bool touching = false;
};

struct SceneOverlapCallback : btBroadphaseAabbCallback
{
    bool process(const btBroadphaseProxy* proxy) override
    {
        if (gatherer->Done())
            return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const auto* shape = static_cast<const PxShape*>(object->getUserPointer());
        PxQueryHitType::Enum type = PreFilter(*shape, *filterData, filter);
        if (type == PxQueryHitType::eNONE)
            return true;
        OverlapContact contact;
        world->contactPairTest(query, object, contact);
        if (!contact.touching)
            return true;
        PxOverlapHit hit;
        hit.shape = const_cast<PxShape*>(shape);
        hit.actor = shape->getActor();
        if (filter != nullptr && (filterData->flags & PxQueryFlag::ePOSTFILTER) != 0)
        {
            type = filter->postFilter(filterData->data, hit);
            if (type == PxQueryHitType::eNONE)
                return true;
        }
        return gatherer->Add(hit, type, 0.0f);
    }
    btCollisionWorld* world = nullptr;
    btCollisionObject* query = nullptr;
    const PxQueryFilterData* filterData = nullptr;
    PxQueryFilterCallback* filter = nullptr;
    HitGatherer<PxOverlapHit>* gatherer = nullptr;
};

// Rays further than this are cut for the broadphase walk only: Bullet
// squares the segment's length, which must stay a finite float.
constexpr float kLongestBroadphaseRay = 1e18f;
}  // namespace

bool PxScene::raycast(const PxVec3& origin, const PxVec3& unitDirection, float distance, PxRaycastCallback& hits,
                      uint16_t hitFlags, const PxQueryFilterData& filterData, PxQueryFilterCallback* filter)
{
    Record("raycast %g %g %g dir %g %g %g distance %g hitFlags 0x%x queryFlags 0x%x", origin.x, origin.y, origin.z,
           unitDirection.x, unitDirection.y, unitDirection.z, distance, unsigned(hitFlags), unsigned(filterData.flags));
    HitGatherer<PxRaycastHit> gatherer(hits);
    if (!(distance >= 0.0f))
        return gatherer.Finish();
    const float reach = std::min(distance, kLongestBroadphaseRay);
    const btVector3 from(origin.x, origin.y, origin.z);
    const btVector3 segment = btVector3(unitDirection.x, unitDirection.y, unitDirection.z) * reach;
    if (segment.length2() > 0)
    {
        SceneRayCallback callback(origin, unitDirection, segment, distance, hitFlags, filterData, filter, gatherer);
        m_State->broadphase.rayTest(from, from + segment, callback);
    }
    return gatherer.Finish();
}

bool PxScene::overlap(const PxGeometry& geometry, const PxTransform& pose, PxOverlapCallback& hits,
                      const PxQueryFilterData& filterData, PxQueryFilterCallback* filter)
{
    char text[160];
    GeometryText(geometry, text, sizeof(text));
    Record("overlap %s at %g %g %g queryFlags 0x%x", text, pose.p.x, pose.p.y, pose.p.z, unsigned(filterData.flags));
    HitGatherer<PxOverlapHit> gatherer(hits);
    if (geometry.getType() != PxGeometryType::eBOX)
        return gatherer.Finish();
    const PxVec3& half = static_cast<const PxBoxGeometry&>(geometry).halfExtents;
    btBoxShape box(btVector3(half.x, half.y, half.z));
    box.setMargin(0);
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(ToBullet(pose));
    const PxBounds3 bounds = PxGeometryQuery::getWorldBounds(geometry, pose, 1.0f);
    SceneOverlapCallback callback;
    callback.world = &m_State->world;
    callback.query = &query;
    callback.filterData = &filterData;
    callback.filter = filter;
    callback.gatherer = &gatherer;
    m_State->broadphase.aabbTest(btVector3(bounds.minimum.x, bounds.minimum.y, bounds.minimum.z),
                                 btVector3(bounds.maximum.x, bounds.maximum.y, bounds.maximum.z), callback);
    return gatherer.Finish();
}

// --- Geometry queries ---

namespace
{
// The entering distance of the ray into the local box, 0 from inside; false for a miss.
bool RayBox(const PxVec3& o, const PxVec3& d, const PxVec3& e, float& t, PxVec3& normal)
{
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i)
    {
        const float oi = Component(o, i), di = Component(d, i), ei = Component(e, i);
        if (std::fabs(di) < 1e-20f)
        {
            if (oi < -ei || oi > ei)
                return false;
            continue;
        }
        float t1 = (-ei - oi) / di;
        float t2 = (ei - oi) / di;
        if (t1 > t2)
            std::swap(t1, t2);
        if (t1 > enter)
        {
            enter = t1;
            axis = i;
            sign = di > 0 ? -1.0f : 1.0f;
        }
        leave = std::min(leave, t2);
        if (enter > leave)
            return false;
    }
    if (leave < 0)
        return false;
    if (enter <= 0 || axis < 0)
    {
        t = 0;
        normal = Scale(d, -1.0f);
        return true;
    }
    t = enter;
    normal = PxVec3{axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f};
    return true;
}

bool RaySphere(const PxVec3& o, const PxVec3& d, const PxVec3& centre, float r, float& t, PxVec3& normal)
{
    const PxVec3 oc = Sub(o, centre);
    const float c = Dot(oc, oc) - r * r;
    if (c <= 0)
    {
        t = 0;
        normal = Scale(d, -1.0f);
        return true;
    }
    const float b = Dot(oc, d);
    const float discriminant = b * b - c;
    if (b > 0 || discriminant < 0)
        return false;
    t = -b - std::sqrt(discriminant);
    normal = Scale(Sub(Add(o, Scale(d, t)), centre), 1.0f / r);
    return true;
}

// Along local X, straight part from -h to h.
bool RayCapsule(const PxVec3& o, const PxVec3& d, float r, float h, float& t, PxVec3& normal)
{
    const float along = std::clamp(o.x, -h, h);
    const PxVec3 nearest = Sub(o, PxVec3{along, 0, 0});
    if (Dot(nearest, nearest) <= r * r)
    {
        t = 0;
        normal = Scale(d, -1.0f);
        return true;
    }
    bool found = false;
    const float a = d.y * d.y + d.z * d.z;
    if (a > 1e-12f)
    {
        const float b = o.y * d.y + o.z * d.z;
        const float c = o.y * o.y + o.z * o.z - r * r;
        const float discriminant = b * b - a * c;
        if (discriminant >= 0)
        {
            const float tc = (-b - std::sqrt(discriminant)) / a;
            const float x = o.x + tc * d.x;
            if (tc >= 0 && x >= -h && x <= h)
            {
                t = tc;
                normal = Scale(PxVec3{0, o.y + tc * d.y, o.z + tc * d.z}, 1.0f / r);
                found = true;
            }
        }
    }
    for (float end : {-h, h})
    {
        float te;
        PxVec3 ne;
        if (RaySphere(o, d, PxVec3{end, 0, 0}, r, te, ne) && (!found || te < t))
        {
            t = te;
            normal = ne;
            found = true;
        }
    }
    return found;
}

struct HeldGeometry
{
    PxGeometryType::Enum type;
    PxVec3 halfExtents;
    float radius;
    float halfHeight;
};

HeldGeometry Hold(const PxGeometry& geometry)
{
    HeldGeometry held{geometry.getType(), {}, 0, 0};
    if (held.type == PxGeometryType::eBOX)
        held.halfExtents = static_cast<const PxBoxGeometry&>(geometry).halfExtents;
    else if (held.type == PxGeometryType::eSPHERE)
        held.radius = static_cast<const PxSphereGeometry&>(geometry).radius;
    else if (held.type == PxGeometryType::eCAPSULE)
    {
        held.radius = static_cast<const PxCapsuleGeometry&>(geometry).radius;
        held.halfHeight = static_cast<const PxCapsuleGeometry&>(geometry).halfHeight;
    }
    return held;
}

PxBounds3 Bounds(const HeldGeometry& g, const PxTransform& pose, float inflation)
{
    PxVec3 extents;
    if (g.type == PxGeometryType::eBOX)
    {
        const PxVec3 columns[3] = {Rotate(pose.q, {1, 0, 0}), Rotate(pose.q, {0, 1, 0}), Rotate(pose.q, {0, 0, 1})};
        for (int i = 0; i < 3; ++i)
        {
            const float e = std::fabs(Component(columns[0], i)) * g.halfExtents.x +
                            std::fabs(Component(columns[1], i)) * g.halfExtents.y +
                            std::fabs(Component(columns[2], i)) * g.halfExtents.z;
            (i == 0 ? extents.x : (i == 1 ? extents.y : extents.z)) = e;
        }
    }
    else if (g.type == PxGeometryType::eSPHERE)
        extents = {g.radius, g.radius, g.radius};
    else if (g.type == PxGeometryType::eCAPSULE)
    {
        const PxVec3 axis = Rotate(pose.q, {1, 0, 0});
        extents = {std::fabs(axis.x) * g.halfHeight + g.radius, std::fabs(axis.y) * g.halfHeight + g.radius,
                   std::fabs(axis.z) * g.halfHeight + g.radius};
    }
    extents = Scale(extents, inflation);
    return {Sub(pose.p, extents), Add(pose.p, extents)};
}

uint32_t Raycast(const PxVec3& origin, const PxVec3& direction, const HeldGeometry& g, const PxTransform& pose,
                 float maxDistance, uint16_t hitFlags, uint32_t maxHits, PxRaycastHit* hit)
{
    if (maxHits == 0 || hit == nullptr)
        return 0;
    const PxVec3 o = RotateInverse(pose.q, Sub(origin, pose.p));
    const PxVec3 d = RotateInverse(pose.q, direction);
    float t = 0;
    PxVec3 normal;
    bool found = false;
    if (g.type == PxGeometryType::eBOX)
        found = RayBox(o, d, g.halfExtents, t, normal);
    else if (g.type == PxGeometryType::eSPHERE)
        found = RaySphere(o, d, PxVec3{}, g.radius, t, normal);
    else if (g.type == PxGeometryType::eCAPSULE)
        found = RayCapsule(o, d, g.radius, g.halfHeight, t, normal);
    if (!found || t > maxDistance)
        return 0;
    hit->distance = t;
    hit->position = Add(origin, Scale(direction, t));
    hit->normal = Rotate(pose.q, normal);
    hit->faceIndex = 0xFFFFFFFFu;
    hit->u = hit->v = 0;
    hit->flags = hitFlags;
    return 1;
}
}  // namespace

PxBounds3 PxGeometryQuery::getWorldBounds(const PxGeometry& geometry, const PxTransform& pose, float inflation)
{
    return Bounds(Hold(geometry), pose, inflation);
}

PxBounds3 PxGeometryQuery::getWorldBounds(const PxShape& shape, const PxTransform& pose, float inflation)
{
    return Bounds(Hold(shape.m_State->Geometry()), pose, inflation);
}

uint32_t PxGeometryQuery::raycast(const PxVec3& origin, const PxVec3& unitDirection, const PxGeometry& geometry,
                                  const PxTransform& pose, float maxDistance, uint16_t hitFlags, uint32_t maxHits,
                                  PxRaycastHit* hit)
{
    return Raycast(origin, unitDirection, Hold(geometry), pose, maxDistance, hitFlags, maxHits, hit);
}

uint32_t PxGeometryQuery::raycast(const PxVec3& origin, const PxVec3& unitDirection, const PxShape& shape,
                                  const PxTransform& pose, float maxDistance, uint16_t hitFlags, uint32_t maxHits,
                                  PxRaycastHit* hit)
{
    return Raycast(origin, unitDirection, Hold(shape.m_State->Geometry()), pose, maxDistance, hitFlags, maxHits,
                   hit);
}
