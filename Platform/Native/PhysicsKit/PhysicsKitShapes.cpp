// Shapes: their geometry, local pose, flags and filter data, and the Bullet
// collision objects that stand for them in a scene.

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

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <LinearMath/btConvexHull.h>

using namespace pxkit;

// --- Shapes ---

namespace
{

// Turns the geometry held in a PxShapeState into a Bullet collision shape and keeps the state's
// collision object in step with its actor, local pose and flags. StoreGeometry fills the state and
// takes the mesh reference, then MakeBulletShape builds from what was stored. In a scene the
// object lives either in the Bullet world or in a separate query tree; EnterScene picks the place,
// and LeaveScene and RefreshShape follow the flags it left in the state. PxShape's setters record
// the call and change the state; those that alter collision then update the object and finally
// rebuild the dynamic body, if there is one.
btVector3 MeshScaleOf(const PxMeshScale& scale)
{
    return btVector3(scale.scale.x, scale.scale.y, scale.scale.z);
}

// Bullet centres its height field on the middle of its bounds; the
// compound puts sample (0, 0) at height 0 on the shape's origin instead.
class HeightFieldShape final : public btCompoundShape
{
public:
    // The offset cancels Bullet's centring on each axis. With 5 rows at a rowScale of 2, Bullet
    // spans -4 to 4 in x and the offset of 0.5 * 4 * 2 = 4 moves that to 0 to 8. With heights 10
    // to 30 at a heightScale of 0.5, the offset is 10, so a sample of 10 lands at -5 + 10 = 5, its
    // own scaled height.
    HeightFieldShape(const PxHeightFieldGeometry& geometry)
        : btCompoundShape(false, 1), m_Field(MakeField(PxKitAccess::Field(*geometry.heightField)))
    {
        const PxHeightFieldState& state = PxKitAccess::Field(*geometry.heightField);
        // Scaling comes before addChildShape, which reads the child's bounds to work out those of
        // the compound.
        m_Field.setLocalScaling(btVector3(geometry.rowScale, geometry.heightScale, geometry.columnScale));
        btTransform offset;
        offset.setIdentity();
        offset.setOrigin(btVector3(0.5f * float(state.rows - 1) * geometry.rowScale,
                                   0.5f * (float(state.lowest) + float(Highest(state))) * geometry.heightScale,
                                   0.5f * float(state.columns - 1) * geometry.columnScale));
        // The compound keeps a plain pointer to the member and does not own it.
        addChildShape(offset, &m_Field);
        // Widens the bounds only, so that rays along the far borders are candidates.
        setMargin(0.01f);
    }
    // Runs before m_Field is destroyed, so the base class is never left holding a pointer to a
    // dead child.
    ~HeightFieldShape() override { removeChildShapeByIndex(0); }

private:
    // A flat field gets one unit of height so that its bounds are not empty.
    static float Highest(const PxHeightFieldState& state)
    {
        // The constructor's offset uses this same value, so a flat field stays in place: at height
        // 7 the range is 7 to 8, its middle 7.5, and the samples still end up at 7 times
        // heightScale.
        return state.highest > state.lowest ? float(state.highest) : float(state.lowest) + 1.0f;
    }
    static btHeightfieldTerrainShape MakeField(const PxHeightFieldState& state)
    {
        // Bullet reads the heights through this pointer rather than copying them, so the height
        // field has to stay alive while the shape is in use. Rows run along x and columns along z,
        // with y up; the scale stays 1 here because the constructor applies the real one as local
        // scaling.
        return btHeightfieldTerrainShape(int(state.rows), int(state.columns), state.heights.data(), 1.0f,
                                         float(state.lowest), Highest(state), 1, state.tessellated);
    }
    btHeightfieldTerrainShape m_Field;
};

}  // namespace

namespace pxkit
{
// Builds from the geometry already stored in the state, so StoreGeometry must have succeeded
// first; the mesh pointers are followed without a check. The caller owns the returned shape and
// has to set its user pointer, which is left null.
btCollisionShape* MakeBulletShape(const PxShapeState& state)
{
    btCollisionShape* shape = nullptr;
    switch (state.type)
    {
    case PxGeometryType::eSPHERE:
        shape = new btSphereShape(state.sphere.radius);
        break;
    case PxGeometryType::eCAPSULE:
        // Bullet's capsule height is the distance between the centres of its two end spheres,
        // hence the doubling. Radius 0.5 with halfHeight 1 gives a height of 2 and a total length
        // of 3 along x.
        shape = new btCapsuleShapeX(state.capsule.radius, 2.0f * state.capsule.halfHeight);
        break;
    case PxGeometryType::eCONVEXMESH:
    {
        const PxConvexMesh& mesh = *state.convex.convexMesh;
        // Bullet copies the points into the hull, stepping by sizeof(PxVec3), so the hull does not
        // point into the mesh afterwards.
        auto* hull = new btConvexHullShape(&mesh.getVertices()[0].x, int(mesh.getNbVertices()), sizeof(PxVec3));
        hull->setLocalScaling(MeshScaleOf(state.convex.scale));
        hull->setMargin(0.01f);
        shape = hull;
        break;
    }
    case PxGeometryType::eTRIANGLEMESH:
        // Wraps the mesh's own tree and adds a scale, so shapes of different scale can share one
        // tree. The wrapper does not own it, and the mesh must outlive its use.
        shape = new btScaledBvhTriangleMeshShape(PxKitAccess::Mesh(*state.triangles.triangleMesh).bvh,
                                                 MeshScaleOf(state.triangles.scale));
        break;
    case PxGeometryType::eHEIGHTFIELD:
        shape = new HeightFieldShape(state.heightField);
        break;
    // Boxes come here, as would a type without a case above, so the box member is what gets read.
    default:
    {
        const PxVec3& h = state.box.halfExtents;
        shape = new btBoxShape(btVector3(h.x, h.y, h.z));
        // Exact faces: Bullet's margin would round the box's edges.
        shape->setMargin(0);
        break;
    }
    }
    shape->setUserPointer(nullptr);
    return shape;
}
}  // namespace pxkit

namespace pxkit
{
// Gives back the reference for the kind named by state.type, so it must run before the type or the
// geometry is overwritten. The pointer is left as it was; the caller has to replace it or drop the
// state, or a second call would release the same mesh again.
void ReleaseMeshes(PxShapeState& state)
{
    if (state.type == PxGeometryType::eCONVEXMESH && state.convex.convexMesh != nullptr)
        state.convex.convexMesh->release();
    if (state.type == PxGeometryType::eTRIANGLEMESH && state.triangles.triangleMesh != nullptr)
        state.triangles.triangleMesh->release();
    if (state.type == PxGeometryType::eHEIGHTFIELD && state.heightField.heightField != nullptr)
        state.heightField.heightField->release();
}
}  // namespace pxkit

namespace pxkit
{
// Returns false for a null mesh or an unhandled type, before anything in the state has changed. It
// leaves the Bullet shape alone; the caller builds a new one.
bool StoreGeometry(PxShapeState& state, const PxGeometry& geometry)
{
    switch (geometry.getType())
    {
    case PxGeometryType::eBOX:
        ReleaseMeshes(state);
        state.box = static_cast<const PxBoxGeometry&>(geometry);
        break;
    case PxGeometryType::eSPHERE:
        ReleaseMeshes(state);
        state.sphere = static_cast<const PxSphereGeometry&>(geometry);
        break;
    case PxGeometryType::eCAPSULE:
        ReleaseMeshes(state);
        state.capsule = static_cast<const PxCapsuleGeometry&>(geometry);
        break;
    case PxGeometryType::eCONVEXMESH:
    {
        const auto& convex = static_cast<const PxConvexMeshGeometry&>(geometry);
        if (convex.convexMesh == nullptr)
            return false;
        // Acquire comes before release because the new mesh may be the one already stored. If this
        // shape held the last reference, the count goes 1, 2, 1 instead of touching 0. The other
        // two mesh kinds follow the same order.
        PxKitAccess::Acquire(*convex.convexMesh);
        ReleaseMeshes(state);
        state.convex = convex;
        break;
    }
    case PxGeometryType::eTRIANGLEMESH:
    {
        const auto& mesh = static_cast<const PxTriangleMeshGeometry&>(geometry);
        if (mesh.triangleMesh == nullptr)
            return false;
        PxKitAccess::Acquire(*mesh.triangleMesh);
        ReleaseMeshes(state);
        state.triangles = mesh;
        break;
    }
    case PxGeometryType::eHEIGHTFIELD:
    {
        const auto& field = static_cast<const PxHeightFieldGeometry&>(geometry);
        if (field.heightField == nullptr)
            return false;
        PxKitAccess::Acquire(*field.heightField);
        ReleaseMeshes(state);
        state.heightField = field;
        break;
    }
    default:
        return false;
    }
    // Set last, since ReleaseMeshes needs the old type to know which member holds a reference.
    state.type = geometry.getType();
    return true;
}
}  // namespace pxkit

namespace pxkit
{
// Needs a non-null actor. The local pose is relative to the actor, so the result changes when
// either of them does.
PxTransform WorldPose(const PxShapeState& state)
{
    return PxTransformMultiply(state.actor->getGlobalPose(), state.localPose);
}
}  // namespace pxkit

namespace
{

// Picks the query tree for non-trigger shapes of dynamic actors; their triggers, and the shapes of
// other actors, go into the world. The answer follows the current flags, so it can change while
// the shape is in a scene; code that removes or moves an object goes by inQueryTree instead.
bool QueryOnly(const PxShapeState& state)
{
    return state.actor->getType() == PxActorType::eRIGID_DYNAMIC && !state.IsTrigger();
}

// Measures at the object's stored transform, so that must be brought up to date first.
void ShapeBounds(const PxShapeState& state, btVector3& low, btVector3& high)
{
    state.object.getCollisionShape()->getAabb(state.object.getWorldTransform(), low, high);
}

}  // namespace

namespace pxkit
{
void EnterScene(PxSceneState& scene, PxShapeState& state)
{
    // The pose is set first because both branches derive the broadphase bounds from it.
    state.object.setWorldTransform(ToBullet(WorldPose(state)));
    if (QueryOnly(state))
    {
        btVector3 low, high;
        ShapeBounds(state, low, high);
        // The proxy carries a pointer to the collision object, so a hit in the tree leads back to
        // the shape.
        state.object.setBroadphaseHandle(scene.queryTree.createProxy(
            low, high, state.object.getCollisionShape()->getShapeType(), &state.object, 1, -1, &scene.dispatcher));
        state.inQueryTree = true;
    }
    else
        scene.world.addCollisionObject(&state.object);
    // Set for both places: inWorld means the shape is in the scene, and inQueryTree tells which of
    // the two structures holds it.
    state.inWorld = true;
}
}  // namespace pxkit

namespace pxkit
{
void LeaveScene(PxSceneState& scene, PxShapeState& state)
{
    // Goes by where the object was put, not by QueryOnly, because the flags may have changed
    // since. A shape that is in neither place passes through with nothing to remove.
    if (state.inQueryTree)
    {
        scene.queryTree.destroyProxy(state.object.getBroadphaseHandle(), &scene.dispatcher);
        // The proxy is gone after destroyProxy, so the handle must not be kept. In the other
        // branch Bullet clears it itself.
        state.object.setBroadphaseHandle(nullptr);
    }
    else if (state.inWorld)
        scene.world.removeCollisionObject(&state.object);
    state.inQueryTree = false;
    state.inWorld = false;
}
}  // namespace pxkit

namespace pxkit
{
void RefreshShape(PxShapeState& state, PxScene* scene)
{
    // Done even outside a scene, so the object's transform is current whether or not there are
    // bounds to update.
    state.object.setWorldTransform(ToBullet(WorldPose(state)));
    if (scene == nullptr || !state.inWorld)
        return;
    PxSceneState& sceneState = PxKitAccess::Scene(*scene);
    if (state.inQueryTree)
    {
        btVector3 low, high;
        ShapeBounds(state, low, high);
        sceneState.queryTree.setAabb(state.object.getBroadphaseHandle(), low, high, &sceneState.dispatcher);
    }
    else
        sceneState.world.updateSingleAabb(&state.object);
}
}  // namespace pxkit

namespace pxkit
{
// The query-only shapes of the scene's bodies after their actors, once a
// step has moved them.
void FlushQueryShapes(PxSceneState& scene)
{
    // The first call after the flag is raised does the work; later ones return at once until it is
    // raised again.
    if (!scene.queryShapesStale)
        return;
    scene.queryShapesStale = false;
    for (PxRigidDynamic* actor : scene.bodies)
        for (uint32_t i = 0; i < actor->getNbShapes(); ++i)
        {
            PxShapeState& shape = PxKitAccess::State(*actor->getShape(i));
            // Triggers on these actors sit in the world, not the tree, and are passed over here.
            if (shape.inQueryTree)
                RefreshShape(shape, actor->getScene());
        }
}
}  // namespace pxkit

namespace pxkit
{
// Shape objects of dynamic actors and triggers never push; static
// simulation shapes do.
void SetObjectFlags(PxShapeState& state)
{
    // Clears just the two bits decided below and keeps the rest. A static simulating shape ends
    // with CF_STATIC_OBJECT alone, a static one that does not simulate with both bits, and a
    // dynamic actor's shape with CF_NO_CONTACT_RESPONSE alone.
    int flags = state.object.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (state.actor->getType() == PxActorType::eRIGID_STATIC)
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (state.actor->getType() != PxActorType::eRIGID_STATIC || !state.Simulates())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    state.object.setCollisionFlags(flags);
}
}  // namespace pxkit

namespace pxkit
{
// Writes the text that setGeometry records, cut to fit size. Nine significant digits are enough to
// read a float back exactly, so 0.1f appears as 0.100000001. For meshes and height fields just the
// scale is written, not which mesh it was.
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
    case PxGeometryType::eCONVEXMESH:
    {
        const PxVec3& k = static_cast<const PxConvexMeshGeometry&>(geometry).scale.scale;
        std::snprintf(text, size, "convex scale %.9g %.9g %.9g", k.x, k.y, k.z);
        break;
    }
    case PxGeometryType::eTRIANGLEMESH:
    {
        const PxVec3& k = static_cast<const PxTriangleMeshGeometry&>(geometry).scale.scale;
        std::snprintf(text, size, "trianglemesh scale %.9g %.9g %.9g", k.x, k.y, k.z);
        break;
    }
    case PxGeometryType::eHEIGHTFIELD:
    {
        const auto& f = static_cast<const PxHeightFieldGeometry&>(geometry);
        std::snprintf(text, size, "heightfield scale %.9g %.9g %.9g", f.rowScale, f.heightScale, f.columnScale);
        break;
    }
    default:
        std::snprintf(text, size, "%s", GeometryName(geometry.getType()));
        break;
    }
}
}  // namespace pxkit

void PxShape::setFlags(uint8_t flags)
{
    Record("setFlags 0x%x", unsigned(flags));
    // Both answers are taken before the flags are overwritten, so that old and new can be
    // compared. A change that alters neither is simply stored, with no re-entry and no rebuild.
    const bool wasSimulating = m_State->Simulates();
    const bool wasTrigger = m_State->IsTrigger();
    m_State->flags = flags;
    if (wasSimulating == m_State->Simulates() && wasTrigger == m_State->IsTrigger())
        return;
    SetObjectFlags(*m_State);
    PxScene* scene = m_State->actor->getScene();
    if (scene != nullptr)
    {
        // The pairs the shape was in were made for its old kind.
        ForgetTouches(*scene, *this);
        if (m_State->inWorld)
        {
            // Leaving and entering again moves the object if its place has changed: when a dynamic
            // actor's shape becomes a trigger, LeaveScene takes it from the query tree and
            // EnterScene adds it to the world.
            LeaveScene(*scene->m_State, *m_State);
            EnterScene(*scene->m_State, *m_State);
        }
    }
    if (PxRigidDynamic* body = m_State->actor->isRigidDynamic())
        RebuildBody(*body);
}
uint8_t PxShape::getFlags() const
{
    return m_State->flags;
}
void PxShape::setSimulationFilterData(const PxFilterData& data)
{
    Record("setSimulationFilterData 0x%x 0x%x 0x%x 0x%x", data.word0, data.word1, data.word2, data.word3);
    // Stored without re-entering the scene or forgetting touches, unlike a change of kind in
    // setFlags.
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
float PxShape::getRestOffset() const
{
    return m_State->restOffset;
}
void PxShape::setContactOffset(float offset)
{
    Record("setContactOffset %g", offset);
    // Kept in the state alone, like the rest offset; neither is applied to the Bullet shape's
    // margin here.
    m_State->contactOffset = offset;
}
float PxShape::getContactOffset() const
{
    return m_State->contactOffset;
}
void PxShape::setMaterials(PxMaterial* const* materials, uint16_t count)
{
    Record("setMaterials %u", unsigned(count));
    // One material per shape: with a count of 3 the first is kept and the others ignored, and a
    // count of 0 clears it.
    m_State->material = count > 0 ? materials[0] : nullptr;
}
PxMaterial* PxShape::getMaterial() const
{
    return m_State->material;
}
void PxShape::setGeometry(const PxGeometry& geometry)
{
    char text[160];
    // Recorded ahead of the checks, so calls that are then ignored show up too.
    GeometryText(geometry, text, sizeof(text));
    Record("setGeometry %s", text);
    // A shape keeps its kind of geometry.
    if (geometry.getType() != m_State->type)
        return;
    if (!StoreGeometry(*m_State, geometry))
        return;
    // The old shape is deleted last, once the object points to the new one and the body has been
    // rebuilt, so neither is left using freed memory on the way.
    btCollisionShape* old = m_State->bulletShape;
    m_State->bulletShape = MakeBulletShape(*m_State);
    m_State->bulletShape->setUserPointer(this);
    m_State->object.setCollisionShape(m_State->bulletShape);
    PxScene* scene = m_State->actor->getScene();
    // The pose is unchanged, but the new shape may have another size, so the broadphase bounds
    // have to be renewed.
    RefreshShape(*m_State, scene);
    if (PxRigidDynamic* body = m_State->actor->isRigidDynamic())
        RebuildBody(*body);
    delete old;
}
PxGeometryType::Enum PxShape::getGeometryType() const
{
    return m_State->type;
}
// As in the getters for the other kinds, out is left untouched when the shape holds a different
// geometry.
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
bool PxShape::getConvexMeshGeometry(PxConvexMeshGeometry& out) const
{
    if (m_State->type != PxGeometryType::eCONVEXMESH)
        return false;
    // No Acquire is made here; the mesh stays held by the shape's own reference.
    out = m_State->convex;
    return true;
}
bool PxShape::getTriangleMeshGeometry(PxTriangleMeshGeometry& out) const
{
    if (m_State->type != PxGeometryType::eTRIANGLEMESH)
        return false;
    out = m_State->triangles;
    return true;
}
bool PxShape::getHeightFieldGeometry(PxHeightFieldGeometry& out) const
{
    if (m_State->type != PxGeometryType::eHEIGHTFIELD)
        return false;
    out = m_State->heightField;
    return true;
}
void PxShape::setLocalPose(const PxTransform& pose)
{
    Record("setLocalPose %.9g %.9g %.9g", pose.p.x, pose.p.y, pose.p.z);
    const PxTransform& old = m_State->localPose;
    // A body's compound is rebuilt only for a pose that moved.
    if (std::memcmp(&old, &pose, sizeof(PxTransform)) == 0)
        return;
    m_State->localPose = pose;
    PxScene* scene = m_State->actor->getScene();
    // The shape's own object is moved first, then the body is rebuilt from the updated state.
    RefreshShape(*m_State, scene);
    if (PxRigidDynamic* body = m_State->actor->isRigidDynamic())
        RebuildBody(*body);
}
PxTransform PxShape::getLocalPose() const
{
    return m_State->localPose;
}
PxRigidActor* PxShape::getActor() const
{
    return m_State->actor;
}
