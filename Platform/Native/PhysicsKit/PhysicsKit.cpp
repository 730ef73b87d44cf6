/*
 * Implements foundation, materials, actors, shapes and scenes on top of a Bullet dynamics world.
 * Actors made through PxPhysics stay out of the simulation until addActor puts their shapes and
 * bodies into a scene. simulate stores the step's inputs and hands StepTask to the dispatcher, or
 * runs it in place; the task prepares the bodies, steps Bullet, copies poses back and compares
 * touching pairs with the previous step's. fetchResults waits or polls for that step and delivers
 * the gathered events on the calling thread. The foundation is created first and released last,
 * because its allocator serves both the kit's objects and Bullet's.
 */
#include "Platform/Native/PhysicsKit/PhysicsKit.h"

#include "Platform/Native/PhysicsKit/PhysicsKitInternal.h"
#include "Platform/Native/PhysicsKit/PhysicsKitMath.h"
#include "Platform/Native/PhysicsKit/PhysicsKitState.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <LinearMath/btConvexHull.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

using namespace pxkit;

// Invariants: a shape's collision object is in its actor's scene's world
// exactly while the actor is in a scene; its world transform is the actor's
// pose times the shape's local pose, refreshed (with its broadphase bounds)
// by every pose or geometry change and after every step, so the next query
// sees it. A dynamic actor's Bullet body (in the world while the actor is)
// carries the simulation shapes as compound children; the shape objects of
// a dynamic actor serve queries and triggers only, and the pair filter keeps
// them out of the simulation. Bullet allocates through the foundation's
// allocator while the foundation lives.

namespace pxkit
{
// Null means recording is off. PxRigidActor::release also sets it to null for a moment to silence
// nested calls.
PxCallRecorder gRecorder = nullptr;
}  // namespace pxkit

namespace
{
// Handed back unchanged as the recorder's first argument.
void* gRecorderUser = nullptr;
}  // namespace

namespace pxkit
{
// Set by PxCreateFoundation and cleared by PxFoundation::release. Bullet's allocation hooks carry
// no user argument, so they find the allocator through this global.
PxFoundation* gFoundation = nullptr;
}  // namespace pxkit

namespace pxkit
{
// Formats one line and passes it to the recorder on the calling thread. The text lives in a stack
// buffer, so a recorder that keeps it must copy it. Output beyond 511 characters is cut, since
// vsnprintf keeps the last byte for the terminator.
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
}  // namespace pxkit

namespace
{

void* BulletAlignedAllocate(size_t size, int alignment)
{
    // The engine's allocator gives 16-byte alignment, all Bullet asks for.
    (void)alignment;
    return gFoundation->allocator().allocate(size, "Bullet", __FILE__, __LINE__);
}
// Frees blocks from both allocation hooks, which works because both take their memory from the
// same foundation allocator.
void BulletAlignedFree(void* pointer)
{
    if (pointer != nullptr)
        gFoundation->allocator().deallocate(pointer);
}
void* BulletAllocate(size_t size)
{
    return BulletAlignedAllocate(size, 16);
}

}  // namespace

// Composes two poses so that b applies first and a second, giving b's pose in a's parent frame.
// With a at (1,0,0) turned 90 degrees about z and b at (2,0,0), b.p rotates to (0,2,0) and the
// result sits at (1,2,0). The order matters: swapping the arguments gives another pose.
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
    // One foundation at a time: the global and Bullet's hooks are process-wide, so a second one
    // would redirect frees of memory that the first had allocated.
    if (gFoundation != nullptr)
    {
        errors.reportError(PxErrorCode::eINVALID_OPERATION, "Foundation object exists already. Only one is allowed.",
                           __FILE__, __LINE__);
        return nullptr;
    }
    void* memory = allocator.allocate(sizeof(PxFoundation), "PxFoundation", __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    // The global is set before the hooks are installed, because the hooks dereference it on their
    // first allocation.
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

// Passes a message on when its code shares at least one bit with the mask, so a mask of 0 silences
// this path. The errors in PxCreateFoundation go straight to the callback and do not depend on the
// mask.
void PxFoundation::report(int32_t code, const char* message, const char* file, int line) const
{
    if ((code & m_ErrorLevel) != 0)
        m_Errors->reportError(code, message, file, line);
}

void PxFoundation::release()
{
    Record("PxFoundation::release");
    // Copied out because the allocator is still needed to free this object after its destructor
    // has run.
    PxAllocatorCallback* allocator = m_Allocator;
    // Null puts Bullet back on its default allocator. Bullet objects made through the hooks must
    // be gone by now, or their memory would later reach the wrong free function.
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
    // A version mismatch yields null without an error report.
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

// Accepts null, which lets callers free arrays that were never allocated and clean up after partly
// failed allocations.
void PxPhysics::Free(void* pointer) const
{
    if (pointer != nullptr)
        m_Foundation->allocator().deallocate(pointer);
}

void PxPhysics::release()
{
    Record("PxPhysics::release");
    // Joints and cloths are told while the physics object and its materials are still intact.
    PxJointsPhysicsReleased(*this);
    PxClothsPhysicsReleased(*this);
    // Each release takes its material off the list through ForgetMaterial, which is what ends the
    // loop. Going from the back means no entries have to be shifted.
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
        // Capacity runs 8, 16, 32 and so on. The old array is replaced only after the new one has
        // been allocated, so a failure here leaves the list as it was.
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

// Copies at most size pointers in creation order and returns how many were written, not how many
// exist: with 10 materials and room for 4, it writes the first 4 and returns 4.
uint32_t PxPhysics::getMaterials(PxMaterial** buffer, uint32_t size) const
{
    const uint32_t count = std::min(size, m_MaterialCount);
    std::copy(m_Materials, m_Materials + count, buffer);
    return count;
}

// Closes the gap by moving later entries down one place, which keeps getMaterials in creation
// order. It does not free the material, and one that is not listed is ignored.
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
    // Sets or clears the given bits and leaves the others alone: flags 3 with flag 2 turned off
    // become 1.
    m_Flags = value ? uint16_t(m_Flags | flag) : uint16_t(m_Flags & ~flag);
}
// Shapes hold a plain pointer to their material and no count of users is kept here, so the caller
// releases a material after the shapes that use it.
void PxMaterial::release()
{
    Record("PxMaterial::release");
    // Fetched before the destructor runs, as the memory goes back through it afterwards.
    PxPhysics& physics = *m_Physics;
    physics.ForgetMaterial(*this);
    this->~PxMaterial();
    physics.Free(this);
}

// --- Actors ---

PxRigidStatic* PxPhysics::createRigidStatic(const PxTransform& pose)
{
    Record("createRigidStatic %.9g %.9g %.9g", pose.p.x, pose.p.y, pose.p.z);
    void* memory = Allocate(sizeof(PxRigidActor));
    return memory != nullptr ? new (memory) PxRigidActor(*this, PxActorType::eRIGID_STATIC, pose) : nullptr;
}

// Builds a shape owned by this actor: it stores the geometry, makes the Bullet shape from it,
// places the collision object and joins the scene if the actor is in one. Returns null when memory
// runs out or StoreGeometry refuses the geometry; the actor's shape count is then unchanged.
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
    // Both blocks are requested before the check, so this one branch covers either failing; Free
    // ignores the null one.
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
    // The shape refers to the material without owning it.
    state.material = const_cast<PxMaterial*>(&material);
    // Needs the geometry already stored in the state. The shape state owns the result, and
    // detachShape deletes it.
    state.bulletShape = MakeBulletShape(state);
    // The user pointers lead from Bullet back to the PxShape, and the user index tells shape
    // objects from rigid bodies. PxScene::release relies on that index to know what type the
    // pointer has.
    state.bulletShape->setUserPointer(shape);
    state.object.setCollisionShape(state.bulletShape);
    state.object.setUserPointer(shape);
    state.object.setUserIndex(kShapeObject);
    SetObjectFlags(state);
    m_Shapes[m_ShapeCount++] = shape;
    // Placed before entering the scene, so that the object joins at its real position rather than
    // at the origin.
    state.object.setWorldTransform(ToBullet(WorldPose(state)));
    if (m_Scene != nullptr)
        EnterScene(*m_Scene->m_State, state);
    // The body's compound carries the simulation shapes, so a changed shape list means rebuilding
    // it. This comes after the shape has been added to m_Shapes.
    if (PxRigidDynamic* body = isRigidDynamic())
        RebuildBody(*body);
    return shape;
}

// Destroys the shape as well as detaching it, so the caller's reference is dead afterwards. A
// shape that does not belong to this actor is left untouched.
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
    // Touch records point at the shape, so they are dropped while it and its state still exist.
    if (m_Scene != nullptr)
        ForgetTouches(*m_Scene, shape);
    if (PxRigidDynamic* body = isRigidDynamic())
        RebuildBody(*body);
    if (m_Scene != nullptr)
        LeaveScene(*m_Scene->m_State, *state);
    // Deleted only after the body has been rebuilt without it and its collision object has left
    // the scene, since both referred to it. ReleaseMeshes follows, so the Bullet shape does not
    // outlive the mesh data.
    delete state->bulletShape;
    ReleaseMeshes(*state);
    state->~PxShapeState();
    m_Physics->Free(state);
    shape.~PxShape();
    m_Physics->Free(&shape);
}

void PxRigidActor::setGlobalPose(const PxTransform& pose, bool autowake)
{
    Record("setGlobalPose %.9g %.9g %.9g", pose.p.x, pose.p.y, pose.p.z);
    m_Pose = pose;
    if (PxRigidDynamic* dynamic = isRigidDynamic())
    {
        PxBodyState& body = *dynamic->m_Body;
        // Bullet's body frame sits at the centre of mass, so the actor pose is combined with
        // cmass. An unrotated actor at (0,5,0) with cmass at (0,1,0) puts the body at (0,6,0).
        // FinishBodies undoes this after a step.
        const btTransform frame = ToBullet(PxTransformMultiply(pose, body.cmass));
        body.body->setWorldTransform(frame);
        // Bullet derives motion from the difference between this transform and the world
        // transform; left at the old place, a teleport could read as velocity.
        body.body->setInterpolationWorldTransform(frame);
        if (m_Scene != nullptr)
            m_Scene->m_State->world.updateSingleAabb(body.body);
        // Kinematic bodies are not woken here, and neither are bodies outside a scene.
        if (autowake && m_Scene != nullptr && !body.Kinematic())
            body.body->activate(true);
    }
    RefreshShapes();
}

// The cast rests on m_Type alone, so that type may be given only to objects really constructed as
// PxRigidDynamic.
PxRigidDynamic* PxRigidActor::isRigidDynamic() const
{
    return m_Type == PxActorType::eRIGID_DYNAMIC ? static_cast<PxRigidDynamic*>(const_cast<PxRigidActor*>(this))
                                                 : nullptr;
}

void PxRigidActor::RefreshShapes()
{
    for (uint32_t i = 0; i < m_ShapeCount; ++i)
        RefreshShape(*m_Shapes[i]->m_State, m_Scene);
}

// Takes the actor apart from the outside in: joints, scene, shapes, then Bullet body and memory.
// Leaving the scene first sets m_Scene to null, so the detachShape calls below skip their scene
// work.
void PxRigidActor::release()
{
    Record("PxRigidActor::release");
    PxJointsActorReleased(*this);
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
    // Kept in a local because the actor's own members are gone once its destructor has run.
    PxPhysics& physics = *m_Physics;
    if (PxRigidDynamic* dynamic = isRigidDynamic())
    {
        PxBodyState* body = dynamic->m_Body;
        // The rigid body refers to the compound as its collision shape, so the body goes first.
        delete body->body;
        delete body->compound;
        body->~PxBodyState();
        physics.Free(body);
        dynamic->~PxRigidDynamic();
    }
    else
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
    scene->m_State->physics = this;
    scene->m_State->bounceThreshold = desc.bounceThresholdVelocity;
    scene->m_State->flags = desc.flags;
    scene->m_State->filterShader = desc.filterShader;
    // The pair filter, and the step task below, need a way back to the scene before the first step
    // can run.
    scene->m_State->filter.scene = scene->m_State;
    scene->m_State->taskManager.m_Dispatcher = desc.cpuDispatcher;
    scene->m_State->stepTask.scene = scene;
    scene->m_State->world.setGravity(ToBullet(desc.gravity));
    // No margin of our own on the solver's side; sleeping as the kit's
    // actors do: a short while below the threshold.
    scene->m_State->world.getSolverInfo().m_splitImpulse = 1;
    // A Bullet global rather than a world setting, so it applies to every Bullet world in the
    // process.
    gDeactivationTime = 0.4f;
    return scene;
}

// Empties the world and frees the scene but does not free the actors. It uses gFoundation for the
// memory, so the foundation must still be alive.
void PxScene::release()
{
    Record("PxScene::release");
    // Actors outlive the scene only in the caller's hands; take their shapes out.
    if (m_State->simulating)
        fetchResults(true);
    PxJointsSceneReleased(*this);
    PxClothsSceneReleased(*this);
    // Shapes held in the query tree leave through LeaveScene while the list of bodies is still
    // whole.
    for (PxRigidDynamic* body : m_State->bodies)
    {
        for (uint32_t i = 0; i < body->getNbShapes(); ++i)
        {
            PxShapeState& state = *body->getShape(i)->m_State;
            if (state.inQueryTree)
                LeaveScene(*m_State, state);
        }
    }
    btCollisionObjectArray& objects = m_State->world.getCollisionObjectArray();
    // Removes from the back until the array is empty. The user index decides whether the user
    // pointer is an actor or a shape; either way the actor's m_Scene is cleared so that it does
    // not point at a deleted scene.
    while (objects.size() > 0)
    {
        btCollisionObject* object = objects[objects.size() - 1];
        if (object->getUserIndex() == kBodyObject)
            static_cast<PxRigidActor*>(object->getUserPointer())->m_Scene = nullptr;
        else
        {
            auto* shape = static_cast<PxShape*>(object->getUserPointer());
            // The object is taken out of the world directly here, without LeaveScene, so the flag
            // has to be updated by hand.
            shape->m_State->inWorld = false;
            shape->m_State->actor->m_Scene = nullptr;
        }
        m_State->world.removeCollisionObject(object);
    }
    delete m_State;
    this->~PxScene();
    gFoundation->allocator().deallocate(this);
}

// An actor that is already in a scene, this one or another, is left where it is; moving it takes a
// removeActor first.
void PxScene::addActor(PxRigidActor& actor)
{
    Record("addActor");
    if (actor.m_Scene != nullptr)
        return;
    actor.m_Scene = this;
    (actor.getType() == PxActorType::eRIGID_STATIC ? m_State->staticActors : m_State->dynamicActors) += 1;
    for (uint32_t i = 0; i < actor.m_ShapeCount; ++i)
    {
        EnterScene(*m_State, *actor.m_Shapes[i]->m_State);
    }
    if (PxRigidDynamic* dynamic = actor.isRigidDynamic())
    {
        m_State->bodies.push_back(dynamic);
        m_State->world.addRigidBody(dynamic->m_Body->body);
        // Must follow addRigidBody, which gives the body the world's gravity and would overwrite
        // the zero.
        if ((dynamic->m_Body->actorFlags & PxActorFlag::eDISABLE_GRAVITY) != 0)
            dynamic->m_Body->body->setGravity(btVector3(0, 0, 0));
    }
}

// Undoes addActor, and ignores an actor that is not in this scene.
void PxScene::removeActor(PxRigidActor& actor)
{
    Record("removeActor");
    if (actor.m_Scene != this)
        return;
    for (uint32_t i = 0; i < actor.m_ShapeCount; ++i)
    {
        // Touches are forgotten before the shape leaves, while the scene's records can still be
        // matched to it.
        ForgetTouches(*this, *actor.m_Shapes[i]);
        LeaveScene(*m_State, *actor.m_Shapes[i]->m_State);
    }
    if (PxRigidDynamic* dynamic = actor.isRigidDynamic())
    {
        auto& bodies = m_State->bodies;
        // The check on m_Scene above means addActor has put this body in the list, so the search
        // finds it.
        bodies.erase(std::find(bodies.begin(), bodies.end(), dynamic));
        m_State->world.removeRigidBody(dynamic->m_Body->body);
    }
    (actor.getType() == PxActorType::eRIGID_STATIC ? m_State->staticActors : m_State->dynamicActors) -= 1;
    actor.m_Scene = nullptr;
}

// Adds up the kinds whose bits are set in the selection: 3 static and 2 dynamic actors with both
// bits set give 5, and a selection of 0 gives 0.
uint32_t PxScene::getNbActors(uint16_t selection) const
{
    uint32_t count = 0;
    if ((selection & PxActorTypeSelection::eRIGID_STATIC) != 0)
        count += m_State->staticActors;
    if ((selection & PxActorTypeSelection::eRIGID_DYNAMIC) != 0)
        count += m_State->dynamicActors;
    if ((selection & PxActorTypeSelection::eCLOTH) != 0)
        count += PxKitClothCount(*this);
    return count;
}

void PxScene::setGravity(const PxVec3& gravity)
{
    Record("setGravity %g %g %g", gravity.x, gravity.y, gravity.z);
    // Kept beside Bullet's copy so that getGravity can answer without a conversion.
    m_State->gravity = gravity;
    m_State->world.setGravity(ToBullet(gravity));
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
void* PxScene::getBulletWorld() const
{
    // Converted to the base class before it becomes a void pointer, so the receiver must cast back
    // to btCollisionWorld and not to a derived world type.
    return static_cast<btCollisionWorld*>(&m_State->world);
}

// --- Tasks ---

void PxLightCpuTask::setContinuation(PxTaskManager& manager, PxBaseTask*)
{
    m_Manager = &manager;
    // The count starts at 1, held by the caller. The task cannot be submitted until that reference
    // is dropped as well.
    __atomic_store_n(&m_References, 1, __ATOMIC_SEQ_CST);
}
void PxLightCpuTask::addReference()
{
    __atomic_add_fetch(&m_References, 1, __ATOMIC_SEQ_CST);
}
// Dropping the last reference starts the task. With the caller's reference plus the one simulate
// takes, the count goes 2, 1, 0 and the task is submitted on the second drop. The atomic result
// decides, so a single thread sees zero. Without a dispatcher the task runs right here, on the
// thread that dropped it.
void PxLightCpuTask::removeReference()
{
    if (__atomic_sub_fetch(&m_References, 1, __ATOMIC_SEQ_CST) != 0)
        return;
    PxCpuDispatcher* dispatcher = m_Manager != nullptr ? m_Manager->getCpuDispatcher() : nullptr;
    if (dispatcher != nullptr)
        dispatcher->submitTask(*this);
    else
    {
        run();
        release();
    }
}
int32_t PxLightCpuTask::getReference() const
{
    return __atomic_load_n(&m_References, __ATOMIC_SEQ_CST);
}

// --- The step ---

btRigidBody& PxKitBulletBody(const PxRigidDynamic& actor)
{
    return *PxKitAccess::Body(actor).body;
}
btDiscreteDynamicsWorld& PxKitBulletWorld(const PxScene& scene)
{
    return PxKitAccess::Scene(scene).world;
}
// Stays true from simulate until fetchResults collects the step, even if the step itself has
// already finished.
bool PxKitIsSimulating(const PxScene& scene)
{
    return PxKitAccess::Scene(scene).simulating;
}

PxPhysics& PxScene::getPhysics() const
{
    return *m_State->physics;
}

PxTaskManager* PxScene::getTaskManager() const
{
    return &m_State->taskManager;
}

// Starts one step; a call made before the previous step was fetched does nothing beyond recording.
// Without a dispatcher the whole step runs inside this call, but fetchResults is still needed to
// deliver events and allow the next step.
void PxScene::simulate(float elapsed, PxBaseTask* completion, void*, uint32_t, bool)
{
    Record("simulate %.9g", elapsed);
    if (m_State->simulating)
        return;
    PxJointsBeforeStep(*this, elapsed);
    m_State->simulating = true;
    // Cleared before the task is submitted, or checkResults could take the previous step's true
    // for this one.
    m_State->stepDone.store(false);
    m_State->elapsed = elapsed;
    // The cast is unchecked: a completion task has to be a PxLightCpuTask.
    m_State->completion = static_cast<PxLightCpuTask*>(completion);
    // Holds the completion task back until StepTask::release drops this reference, even if the
    // caller drops its own earlier.
    if (m_State->completion != nullptr)
        m_State->completion->addReference();
    PxCpuDispatcher* dispatcher = m_State->taskManager.getCpuDispatcher();
    if (dispatcher != nullptr)
        dispatcher->submitTask(m_State->stepTask);
    else
    {
        m_State->stepTask.run();
        m_State->stepTask.release();
    }
}

namespace
{
// Before the step: damping, kinematic targets as velocities, the solver's
// iterations (Bullet has one count for the world: the largest asked for).
void PrepareBodies(PxSceneState& scene, float elapsed)
{
    // Starts at 1, so an empty scene still gives the solver one iteration. Bodies asking for 4, 8
    // and 4 give the whole world 8.
    uint32_t iterations = 1;
    for (PxRigidDynamic* actor : scene.bodies)
    {
        PxBodyState& body = PxKitAccess::Body(*actor);
        btRigidBody& bullet = *body.body;
        iterations = std::max(iterations, body.positionIterations);
        if (body.Kinematic())
        {
            // The velocity is distance over time, so a zero step cannot use it. A target 0.5 units
            // ahead with a step of 0.02 gives 25 units per second, which lets contacts feel the
            // motion instead of a jump.
            if (body.hasTarget && elapsed > 0)
            {
                const btTransform from = bullet.getWorldTransform();
                const btTransform to = ToBullet(PxTransformMultiply(body.target, body.cmass));
                btVector3 linear, angular;
                btTransformUtil::calculateVelocity(from, to, elapsed, linear, angular);
                bullet.setLinearVelocity(linear);
                bullet.setAngularVelocity(angular);
            }
            else
            {
                // Without a target the body must stand still; otherwise it would keep the velocity
                // from its last one.
                bullet.setLinearVelocity(btVector3(0, 0, 0));
                bullet.setAngularVelocity(btVector3(0, 0, 0));
            }
            continue;
        }
        if (!bullet.isActive())
            continue;
        // For non-negative damping the factor lies between 0 and 1, so a long step slows the body
        // but cannot reverse it. Damping 0.5 with a step of 0.02 gives 1/1.01, about 0.990.
        bullet.setLinearVelocity(bullet.getLinearVelocity() * (1.0f / (1.0f + elapsed * body.linearDamping)));
        bullet.setAngularVelocity(bullet.getAngularVelocity() * (1.0f / (1.0f + elapsed * body.angularDamping)));
    }
    scene.world.getSolverInfo().m_numIterations = int(iterations);
}

// After the step: kinematic actors at their targets, actor poses from the
// bodies, shape objects after their actors, sleeping bodies at rest.
void FinishBodies(PxSceneState& scene)
{
    for (PxRigidDynamic* actor : scene.bodies)
    {
        PxBodyState& body = PxKitAccess::Body(*actor);
        btRigidBody& bullet = *body.body;
        if (body.Kinematic() && body.hasTarget)
        {
            // Sets the exact target, as integrating the velocity may land slightly off. Clearing
            // hasTarget makes a target last for one step; PrepareBodies then stops the body unless
            // a new one is set.
            const btTransform frame = ToBullet(PxTransformMultiply(body.target, body.cmass));
            bullet.setWorldTransform(frame);
            bullet.setInterpolationWorldTransform(frame);
            body.hasTarget = false;
        }
        if (bullet.getActivationState() == ISLAND_SLEEPING)
        {
            bullet.setLinearVelocity(btVector3(0, 0, 0));
            bullet.setAngularVelocity(btVector3(0, 0, 0));
        }
        // Turns the centre-of-mass frame back into the actor pose, the reverse of setGlobalPose: a
        // body at (0,6,0) with cmass (0,1,0) gives an actor at (0,5,0). The flag cmassAtActor
        // skips the multiplication.
        const PxTransform frame = FromBullet(bullet.getWorldTransform());
        PxKitAccess::SetPose(*actor, body.cmassAtActor ? frame : PxTransformMultiply(frame, Inverse(body.cmass)));
        // The simulation's own shapes (triggers) now; query-only ones when a
        // query comes.
        for (uint32_t i = 0; i < actor->getNbShapes(); ++i)
        {
            PxShapeState& shape = PxKitAccess::State(*actor->getShape(i));
            if (shape.inQueryTree)
                scene.queryShapesStale = true;
            else
                RefreshShape(shape, actor->getScene());
        }
    }
}

// Builds the list of pairs touching now from Bullet's manifolds, compares it with the previous
// step's list to get found, persisting and lost events, and then makes the new list the current
// one. The events wait in the scene until fetchResults delivers them.
void ComparePairs(PxSceneState& scene)
{
    // After the swap at the end of the last step these hold older data, so they are emptied before
    // being filled again.
    scene.nextTouching.clear();
    scene.nextPoints.clear();
    auto& found = scene.nextIndex;
    found.Clear();
    const int manifolds = scene.dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m)
    {
        btPersistentManifold* manifold = scene.dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject& a = *manifold->getBody0();
        const btCollisionObject& b = *manifold->getBody1();
        for (int c = 0; c < manifold->getNumContacts(); ++c)
        {
            const btManifoldPoint& point = manifold->getContactPoint(c);
            // A body's collision shape is a compound, so the contact's index is needed to find the
            // shape it belongs to. Points that lead to no shape are skipped.
            PxShape* shapeA = ShapeOfContact(a, point.m_index0);
            PxShape* shapeB = ShapeOfContact(b, point.m_index1);
            if (shapeA == nullptr || shapeB == nullptr)
                continue;
            const PxShapeState& sa = PxKitAccess::State(*shapeA);
            const PxShapeState& sb = PxKitAccess::State(*shapeB);
            const bool trigger = sa.IsTrigger() || sb.IsTrigger();
            // Solid pairs count as touching once their gap is within the sum of both contact
            // offsets: with 0.02 each, a gap of 0.03 counts and 0.05 does not. With a trigger, the
            // surfaces must meet or overlap.
            const float reach = trigger ? 0.0f : sa.contactOffset + sb.contactOffset;
            if (point.getDistance() > reach)
                continue;
            // Pairs in the order of their actors' joining would not be
            // stable across removals; the manifold's order is.
            uint32_t index = found.Find(shapeA, shapeB);
            if (index == ShapePairIndex::kNone)
            {
                uint16_t pairFlags = 0;
                // A refused pair gets no record and no index entry, so it produces no events.
                if (!PairFlagsOf(scene, sa, sb, pairFlags))
                    continue;
                TouchRecord record{{shapeA, shapeB}, {sa.actor, sb.actor}, pairFlags, trigger,
                                   uint32_t(scene.nextPoints.size()), 0};
                index = uint32_t(scene.nextTouching.size());
                found.Add(shapeA, shapeB, index);
                scene.nextTouching.push_back(record);
            }
            // A record's points are the range from firstPoint for pointCount entries. With
            // firstPoint 5 and pointCount 2, a point is added only while the list has 7 entries;
            // once another pair's points have followed, later ones are left out, though the pair
            // still counts as touching.
            TouchRecord& record = scene.nextTouching[index];
            // A pair's points are together: manifolds of one pair follow each other.
            if (record.firstPoint + record.pointCount != scene.nextPoints.size())
                continue;
            PxContactPairPoint contact;
            contact.position = FromBullet(point.getPositionWorldOnB());
            // Negative when the shapes overlap.
            contact.separation = float(point.getDistance());
            contact.normal = FromBullet(point.m_normalWorldOnB);
            // Only a triangle mesh has a meaningful face index; the other types get 0xFFFFFFFF.
            contact.internalFaceIndex0 = sa.type == PxGeometryType::eTRIANGLEMESH ? uint32_t(point.m_index0) : 0xFFFFFFFFu;
            contact.internalFaceIndex1 = sb.type == PxGeometryType::eTRIANGLEMESH ? uint32_t(point.m_index1) : 0xFFFFFFFFu;
            // Bullet stores the impulse as a length along the normal, so multiplying the two gives
            // the vector.
            contact.impulse = FromBullet(point.m_normalWorldOnB * point.getAppliedImpulse());
            scene.nextPoints.push_back(contact);
            ++record.pointCount;
        }
    }

    // Pairs set aside in removedTriggers go out ahead of this step's trigger events, and the list
    // is emptied so that they are reported once.
    scene.triggerEvents.assign(scene.removedTriggers.begin(), scene.removedTriggers.end());
    scene.removedTriggers.clear();
    scene.contactEvents.clear();
    scene.eventPoints.clear();
    // Turns one touch into an event if its pair flags ask for it. The points argument must be the
    // list that the record's firstPoint refers to: the new list for current touches, the old one
    // for lost touches.
    auto report = [&](const TouchRecord& touch, uint16_t event, const std::vector<PxContactPairPoint>& points) {
        if (touch.trigger)
        {
            if ((touch.pairFlags & event) == 0)
                return;
            PxTriggerPair pair;
            // The trigger goes first in the report whichever side it was on. If both shapes are
            // triggers, the first one takes that place.
            const bool firstIsTrigger = PxKitAccess::State(*touch.shapes[0]).IsTrigger();
            pair.triggerShape = firstIsTrigger ? touch.shapes[0] : touch.shapes[1];
            pair.otherShape = firstIsTrigger ? touch.shapes[1] : touch.shapes[0];
            pair.status = event;
            scene.triggerEvents.push_back(pair);
            return;
        }
        const uint16_t events = uint16_t(touch.pairFlags & event);
        if (events == 0)
            return;
        PxSceneState::ContactEvent contact;
        contact.header.actors[0] = touch.actors[0];
        contact.header.actors[1] = touch.actors[1];
        contact.pair.shapes[0] = touch.shapes[0];
        contact.pair.shapes[1] = touch.shapes[1];
        contact.pair.events = events;
        contact.pair.flags = PxContactPairFlag::eINTERNAL_HAS_IMPULSES;
        // An offset rather than a pointer, since eventPoints may move in memory while it grows.
        // fetchResults makes the pointer once the list is complete.
        contact.firstPoint = uint32_t(scene.eventPoints.size());
        if ((touch.pairFlags & PxPairFlag::eNOTIFY_CONTACT_POINTS) != 0 && event != PxPairFlag::eNOTIFY_TOUCH_LOST)
        {
            scene.eventPoints.insert(scene.eventPoints.end(), points.begin() + touch.firstPoint,
                                     points.begin() + touch.firstPoint + touch.pointCount);
            contact.pair.contactCount = uint16_t(std::min<uint32_t>(touch.pointCount, 0xFFFF));
        }
        scene.contactEvents.push_back(contact);
    };
    for (const TouchRecord& touch : scene.nextTouching)
    {
        // touchingIndex still describes the previous step here: a pair found in it persists, and
        // one missing from it is new.
        const bool persists = scene.touchingIndex.Contains(touch.shapes[0], touch.shapes[1]);
        report(touch, persists ? PxPairFlag::eNOTIFY_TOUCH_PERSISTS : PxPairFlag::eNOTIFY_TOUCH_FOUND,
               scene.nextPoints);
    }
    for (const TouchRecord& touch : scene.touching)
    {
        // A pair from the previous step that is missing now has separated.
        if (!found.Contains(touch.shapes[0], touch.shapes[1]))
            report(touch, PxPairFlag::eNOTIFY_TOUCH_LOST, scene.points);
    }
    // The three are swapped together, because the index refers to places in the touch list and the
    // touch records refer to places in the point list.
    scene.touching.swap(scene.nextTouching);
    scene.points.swap(scene.nextPoints);
    scene.touchingIndex.Swap(found);
}
}  // namespace

void StepTask::run()
{
    PxSceneState& state = PxKitAccess::Scene(*scene);
    PrepareBodies(state, state.elapsed);
    // Zero substeps make Bullet take a single step of the full elapsed time. For a zero step the
    // dynamics are skipped, but the calls below still run, so kinematic actors reach their targets
    // and pairs are compared.
    if (state.elapsed > 0)
        state.world.stepSimulation(state.elapsed, 0, state.elapsed);
    PxJointsAfterStep(*scene, state.elapsed);
    PxClothsStep(*scene, state.elapsed);
    // Comes after the joints and cloths, so actor poses are read from the bodies' final state.
    FinishBodies(state);
    ComparePairs(state);
}

void StepTask::release()
{
    PxSceneState& state = PxKitAccess::Scene(*scene);
    PxLightCpuTask* completion = state.completion;
    // Taken out and cleared before stepDone is set: from then on another thread may fetch the
    // results and start a new step, which stores its own completion.
    state.completion = nullptr;
    // Set before the completion's reference is dropped, so a completion task that calls
    // fetchResults finds the step finished.
    state.stepDone.store(true);
    if (completion != nullptr)
        completion->removeReference();
}

// True when no step is pending or the pending one has finished. Blocking means yielding in a loop
// until the worker sets stepDone; otherwise it answers at once.
bool PxScene::checkResults(bool block) const
{
    if (!m_State->simulating)
        return true;
    while (block && !m_State->stepDone.load())
        std::this_thread::yield();
    return m_State->stepDone.load();
}

// Returns false only when the step is still running and block is false; the caller may then try
// again.
bool PxScene::fetchResults(bool block)
{
    Record("fetchResults %d", block ? 1 : 0);
    if (!m_State->simulating)
        return true;
    if (!checkResults(block))
        return false;
    // Cleared before the callbacks, so PxKitIsSimulating is already false inside them.
    m_State->simulating = false;
    PxSimulationEventCallback* callback = m_State->callback;
    if (callback == nullptr)
        return true;
    PxJointsReportBreaks(*this, *callback);
    if (!m_State->triggerEvents.empty())
        callback->onTrigger(m_State->triggerEvents.data(), uint32_t(m_State->triggerEvents.size()));
    for (PxSceneState::ContactEvent& event : m_State->contactEvents)
    {
        // The point list is complete now, so the offset can become a pointer. An event with
        // firstPoint 3 and 2 contacts streams the fourth and fifth points. The pointer holds until
        // the next step refills eventPoints, so a callback that needs the points later must copy
        // them.
        event.pair.contactStream = reinterpret_cast<const uint8_t*>(m_State->eventPoints.data() + event.firstPoint);
        event.pair.contactStreamSize = uint32_t(event.pair.contactCount * sizeof(PxContactPairPoint));
        callback->onContact(event.header, &event.pair, 1);
    }
    // Emptied so that these events are not delivered again. With no callback set they stay until
    // the next step's ComparePairs replaces them.
    m_State->triggerEvents.clear();
    m_State->contactEvents.clear();
    return true;
}

// Copies as many points as fit and returns that number: 4 contacts with room for 2 give 2. With
// nothing to copy, neither the buffer nor the stream is touched, so both may be null then.
uint32_t PxContactPair::extractContacts(PxContactPairPoint* buffer, uint32_t bufferSize) const
{
    const uint32_t count = std::min<uint32_t>(contactCount, bufferSize);
    if (count > 0)
        std::memcpy(buffer, contactStream, count * sizeof(PxContactPairPoint));
    return count;
}
