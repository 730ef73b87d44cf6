/*
 * Translates the engine's culling data into queries on the occlusion kit and brings the answers
 * back as the engine's index lists. A loaded tome sizes the visibility blocks; portal queries fill
 * them, one block per job, and the merge folds the others into the first. Local lights and dynamic
 * objects are then tested against an occlusion buffer, while shadow casters go through a shadow
 * culler. Gate states live in a byte buffer that SetupPortals builds and the queries read. The
 * initialise callback creates the module object and installs it as the engine's occlusion
 * interface, and the clean-up callback takes it away again.
 */
#include "Runtime/Umbra/UmbraModule.h"

#include <cstring>
#include <new>

#include "Platform/Native/Umbra/Umbra.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Culling/CullingParameters.h"
#include "Runtime/Culling/SceneNode.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The kit's shadow culler lives in a block of this size from the temporary allocator.
constexpr size_t kShadowCullerBlockSize = 40960;
// The culler is built by placement new in a block of fixed size, so a larger culler would write
// past its end; this stops the build instead.
static_assert(sizeof(Umbra::ShadowCuller) <= kShadowCullerBlockSize);
// Joined by OR to the flags a caller passes to a portal query, so caller flags of 1 reach the kit
// as 3.
constexpr uint32_t kPortalQueryFlag = 2;
// The one query result that QueryPortalVisibility reports as true.
constexpr int kQueryOutsideScene = 5;
constexpr int kFrustumPlaneCount = 6;

// A visibility and the lists and buffer it writes, allocated together.
struct VisibilityBlock
{
    // Must stay first, because BlockOf casts its address back to the block. It starts with null
    // pointers and is assigned once the lists and the buffer have their final addresses.
    Umbra::Visibility visibility{nullptr, nullptr};
    Umbra::IndexList objects;
    Umbra::IndexList clusters;
    Umbra::OcclusionBuffer buffer;
};

// Valid only for a visibility that AllocateVisibility returned; one built anywhere else has no
// block around it.
VisibilityBlock& BlockOf(Umbra::Visibility* visibility)
{
    // The visibility is the block's first member.
    return *reinterpret_cast<VisibilityBlock*>(visibility);
}

Umbra::Vector3 ToKit(const Vector3f& v)
{
    return {v.x, v.y, v.z};
}

// Indices appended once each: a bit per possible index.
class IndexListCombiner
{
public:
    // The target already holds count entries, which are added again in place, so repeats among
    // them go too. This cannot overwrite an unread entry, since each Add writes at most one. At
    // most range different indices fit the bit set, so a target with room for range entries cannot
    // overflow.
    IndexListCombiner(int range, int32_t* target, int count)
        : m_Range(range > 0 ? range : 0), m_Target(target), m_Count(0)
    {
        // Rounded up: a range of 33 needs (33 + 31) / 32 = 2 words. A range of 0 needs none, but
        // one word is still allocated and cleared.
        const size_t words = static_cast<size_t>(m_Range + 31) / 32;
        m_Bits = static_cast<uint32_t*>(
            malloc_internal((words > 0 ? words : 1) * sizeof(uint32_t), 4, kMemTempJobAlloc, 0, "", __LINE__));
        std::memset(m_Bits, 0, (words > 0 ? words : 1) * sizeof(uint32_t));
        for (int i = 0; i < count; ++i)
            Add(target[i]);
    }
    ~IndexListCombiner() { free_alloc_internal(m_Bits, kMemTempJobAlloc); }
    // The destructor frees the bit array, so a copy would free it a second time.
    IndexListCombiner(const IndexListCombiner&) = delete;
    IndexListCombiner& operator=(const IndexListCombiner&) = delete;

    // Index 37 is bit 5 of word 1. An index that is out of range or already marked is dropped
    // silently, which keeps the entries in first-seen order.
    void Add(int32_t index)
    {
        if (index < 0 || index >= m_Range)
            return;
        uint32_t& word = m_Bits[index >> 5];
        const uint32_t bit = 1u << (index & 31);
        if ((word & bit) != 0)
            return;
        word |= bit;
        m_Target[m_Count++] = index;
    }
    int GetCount() const { return m_Count; }

private:
    int m_Range;
    int32_t* m_Target;
    int m_Count;
    uint32_t* m_Bits;
};

Umbra::CameraTransform MakeCameraTransform(const SceneCullingParameters& parameters)
{
    Umbra::CameraTransform camera;
    // Copied as raw memory without transposing, so the matrix format and depth range declared
    // below have to match the engine's matrix.
    std::memcpy(camera.worldToClip.m, parameters.worldToClipMatrix.GetPtr(), sizeof camera.worldToClip.m);
    camera.position = ToKit(parameters.position);
    camera.depthRange = Umbra::CameraTransform::DEPTHRANGE_ZERO_TO_ONE;
    camera.matrixFormat = Umbra::CameraTransform::MF_COLUMN_MAJOR;
    // Planes after the first six are passed as user clip planes: with 8 planes, numbers 6 and 7 go
    // over. With six or fewer none are set.
    if (parameters.cullingPlaneCount > kFrustumPlaneCount)
    {
        Umbra::Vector4 planes[CullingParameters::kMaxCullingPlanes];
        const int count = parameters.cullingPlaneCount - kFrustumPlaneCount;
        for (int i = 0; i < count; ++i)
        {
            const Plane& plane = parameters.cullingPlanes[kFrustumPlaneCount + i];
            planes[i] = {plane.normal.x, plane.normal.y, plane.normal.z, plane.distance};
        }
        camera.setUserClipPlanes(planes, count);
    }
    return camera;
}

// The scene's gates as the queries read them; empty without a gate state.
Umbra::GateStateVector GatesOf(const SceneCullingParameters& parameters)
{
    const Umbra::Tome* tome = parameters.umbraTome;
    // The buffer carries no length of its own. Its size comes from the tome, so a gate state
    // without a tome also counts as empty.
    const size_t size = tome != nullptr && parameters.umbraGateState != nullptr ? tome->getGateStateSize() : 0;
    return Umbra::GateStateVector(parameters.umbraGateState, size);
}

// Set from InitializeModule_Umbra until CleanupModule_Umbra; both check it, so a repeated call of
// either does nothing.
UmbraModule* gModule = nullptr;

void RegisterModuleICalls_Umbra() {}
}  // namespace

// Null or empty data gives null quietly, without asking the kit. Data the kit refuses, or loads
// with a status other than OK, gives null with a warning. A tome that is returned has to be
// released with CleanupUmbraTomeData.
const Umbra::Tome* UmbraModule::LoadUmbraTome(const uint8_t* data, size_t size)
{
    if (data == nullptr || size == 0)
        return nullptr;
    const Umbra::Tome* tome = Umbra::TomeLoader::loadFromBuffer(data, size);
    if (tome != nullptr && tome->getStatus() == Umbra::Tome::STATUS_OK)
        return tome;
    WarningString("Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling data.");
    // Reached with a null tome as well as with one of bad status, so freeTome has to accept both.
    Umbra::TomeLoader::freeTome(tome);
    return nullptr;
}

void UmbraModule::CleanupUmbraTomeData(const Umbra::Tome* tome)
{
    Umbra::TomeLoader::freeTome(tome);
}

size_t UmbraModule::GetTomeSize(const Umbra::Tome* tome)
{
    return tome != nullptr ? tome->getSize() : 0;
}

int UmbraModule::GetUmbraObjectCount(const Umbra::Tome* tome)
{
    return tome != nullptr ? tome->getObjectCount() : 0;
}

// The index goes to the kit unchecked, so it must lie below GetUmbraObjectCount. Without a tome
// the answer is -1.
int UmbraModule::GetObjectUserID(const Umbra::Tome* tome, int objectIndex)
{
    return tome != nullptr ? tome->getObjectUserID(objectIndex) : -1;
}

// Raw memory plus placement new: the result must go back through DeleteShadowCuller, never through
// a plain delete.
Umbra::ShadowCuller* UmbraModule::CreateShadowCuller()
{
    void* memory = malloc_internal(kShadowCullerBlockSize, 16, kMemTempAlloc, 0, "", __LINE__);
    return new (memory) Umbra::ShadowCuller();
}

void UmbraModule::DeleteShadowCuller(Umbra::ShadowCuller* culler)
{
    if (culler == nullptr)
        return;
    // Placement new leaves the destructor call to us, and it has to run before the block returns
    // to the allocator under the label it came from.
    culler->~ShadowCuller();
    free_alloc_internal(culler, kMemTempAlloc);
}

Umbra::OcclusionBuffer* UmbraModule::GetUmbraVisibilityOutputBuffer(Umbra::Visibility* visibility)
{
    return visibility != nullptr ? visibility->getOutputBuffer() : nullptr;
}

// With null objects the object array is allocated here, and FreeVisibility must later be told to
// free it. An array passed in stays the caller's and needs room for the tome's object count. The
// label covers the cluster array and the block, but not the object array, which has a fixed label.
Umbra::Visibility* UmbraModule::AllocateVisibility(const Umbra::Tome* tome, int32_t* objects, MemLabelId label)
{
    const int clusterCount = tome != nullptr ? tome->getClusterCount() : 0;
    const int objectCount = GetUmbraObjectCount(tome);
    if (objects == nullptr)
        objects = static_cast<int32_t*>(malloc_internal(sizeof(int32_t) * size_t(objectCount > 0 ? objectCount : 1),
                                                        4, kMemTempJobAlloc, 0, "", __LINE__));
    int32_t* clusters = static_cast<int32_t*>(
        malloc_internal(sizeof(int32_t) * size_t(clusterCount > 0 ? clusterCount : 1), 4, label, 0, "", __LINE__));
    void* memory = malloc_internal(sizeof(VisibilityBlock), alignof(VisibilityBlock), label, 0, "", __LINE__);
    VisibilityBlock* block = new (memory) VisibilityBlock();
    // The lists start empty, with the tome's counts as capacity. Without a tome the capacity is 0,
    // although one element is still allocated.
    block->objects = Umbra::IndexList(objects, objectCount, 0);
    block->clusters = Umbra::IndexList(clusters, clusterCount, 0);
    // The visibility points at its neighbours inside the block, so the block must not be moved or
    // copied afterwards.
    block->visibility = Umbra::Visibility(&block->objects, &block->buffer);
    block->visibility.setOutputClusters(&block->clusters);
    return &block->visibility;
}

// Takes the label given to AllocateVisibility. freeObjects belongs with a visibility that was
// allocated with null objects; otherwise it would free an array the caller owns.
void UmbraModule::FreeVisibility(Umbra::Visibility* visibility, bool freeObjects, MemLabelId label)
{
    if (visibility == nullptr)
        return;
    VisibilityBlock& block = BlockOf(visibility);
    if (freeObjects)
        free_alloc_internal(block.objects.getPtr(), kMemTempJobAlloc);
    free_alloc_internal(block.clusters.getPtr(), label);
    // Both array pointers are read from lists inside the block, so the arrays are released before
    // the block is destroyed.
    block.~VisibilityBlock();
    free_alloc_internal(&block, label);
}

void UmbraModule::SetOcclusionPortalEnabled(const Umbra::Tome* tome, uint8_t* gateState, int portalIndex, bool open)
{
    if (tome == nullptr)
        return;
    // With four gates, 0 to 3 are valid; 4 or -1 logs an error and leaves the gate state as it
    // was.
    if (portalIndex < 0 || portalIndex >= tome->getGateCount())
    {
        ErrorString("Invalid portal index");
        return;
    }
    Umbra::GateStateVector gates(gateState, tome->getGateStateSize());
    gates.setState(portalIndex, open);
}

uint8_t* UmbraModule::SetupPortals()
{
    SceneSettings* settings = GetSceneSettingsPtr();
    const Umbra::Tome* tome = settings != nullptr ? settings->GetUmbraTome() : nullptr;
    const int gateCount = tome != nullptr ? tome->getGateCount() : 0;
    // Without settings there is no tome and the gate count is 0, so the first test also keeps the
    // null settings from being dereferenced.
    if (gateCount == 0 || settings->GetPVSPortalsArray().empty())
        return nullptr;
    const size_t size = tome->getGateStateSize();
    // Under the scene registry's label: the registry owns the buffer and frees it with that label.
    uint8_t* state = static_cast<uint8_t*>(malloc_internal(size > 0 ? size : 1, 16, kMemRenderer, 0, "", __LINE__));
    // Gates skipped in the loop below keep the state they have after this constructor.
    Umbra::GateStateVector gates(state, size, true);
    const int objectCount = static_cast<int>(settings->GetPVSObjectsArray().size());
    const dynamic_array<OcclusionPortalReference>& portals = settings->GetPVSPortalsArray();
    for (int gate = 0; gate < gateCount; ++gate)
    {
        // Gate user identifiers count on from the objects: with two objects, 3 means portal entry
        // 1. An identifier of 9 with three portals gives 7, past the list, and the gate is
        // skipped.
        const int k = tome->getGateUserID(gate) - objectCount;
        if (k < 0 || k >= static_cast<int>(portals.size()))
            continue;
        // The stored identifier may no longer lead to an object, or may lead to one of another
        // class, so both are checked before the cast.
        Object* object = Object::IDToPointer(portals[k].instanceID);
        if (object == nullptr || !object->IsDerivedFrom(ClassID_OcclusionPortal))
            continue;
        OcclusionPortal& portal = *static_cast<OcclusionPortal*>(object);
        // The portal is told its gate number, so that opening or closing it later can address the
        // same gate.
        portal.SetPortalIndex(gate);
        gates.setState(gate, portal.CalculatePortalEnabled());
    }
    return state;
}

// Filters the light list in place, first by box against the occlusion buffer, then by cluster
// through the kit, and shortens the range to the survivors. Lights that skip the cluster query end
// up last, so the order can change. The early return leaves list and range as they were.
void UmbraModule::OcclusionCullLocalLights(const UmbraLocalLightJob& job, BlockRange& range)
{
    const CullingOutput* output = job.output;
    if (output == nullptr || !output->useOcclusionCulling || output->occlusionVisibility == nullptr ||
        range.rangeSize <= 0)
        return;
    auto* visibility = static_cast<Umbra::Visibility*>(output->occlusionVisibility);
    const Umbra::OcclusionBuffer& buffer = *visibility->getOutputBuffer();
    const int count = range.rangeSize;
    int32_t* lights = job.visible;
    // Lights the cluster query may not drop wait here and go after its survivors.
    int32_t* unqueried = static_cast<int32_t*>(
        malloc_internal(sizeof(int32_t) * size_t(count), 4, kMemTempJobAlloc, 0, "", __LINE__));
    int unqueriedCount = 0;
    int kept = 0;
    for (int i = 0; i < count; ++i)
    {
        const int32_t light = lights[i];
        const Vector4f& sphere = job.spheres[light];
        // The sphere's w is its radius: a light at x = 10 with radius 1 is tested as a box from 9
        // to 11.
        const Umbra::Vector3 minimum{sphere.x - sphere.w, sphere.y - sphere.w, sphere.z - sphere.w};
        const Umbra::Vector3 maximum{sphere.x + sphere.w, sphere.y + sphere.w, sphere.z + sphere.w};
        if (!buffer.testAABBVisibility(minimum, maximum, 0))
            continue;
        // Without flags every light left goes to the cluster query. Writing at kept is harmless to
        // unread entries, because kept never passes i.
        if (job.lightFlags != nullptr && job.lightFlags[light] == 0)
            unqueried[unqueriedCount++] = light;
        else
            lights[kept++] = light;
    }
    if (kept > 0)
    {
        // The list holds light numbers that index the spheres, so all spheres are handed over, not
        // just those of the lights left.
        dynamic_array<Umbra::Vector4> spheres(kMemTempJobAlloc);
        spheres.resize_uninitialized(static_cast<size_t>(job.sphereCount));
        for (int i = 0; i < job.sphereCount; ++i)
            spheres[i] = {job.spheres[i].x, job.spheres[i].y, job.spheres[i].z, job.spheres[i].w};
        // Wraps the light array itself: the query edits the first kept entries in place, and the
        // new length is read back from the list.
        Umbra::IndexList list(lights, count, kept);
        const Umbra::IndexList* clusters = visibility->getOutputClusters();
        Umbra::QueryExt(job.tome).queryLocalLights(list, 0, spheres.data(), job.sphereCount,
                              clusters != nullptr ? *clusters : Umbra::IndexList());
        kept = list.getSize();
    }
    // The set-aside lights fit, since the two groups together never exceed count. For example, if
    // lights 0 and 1 are queried, 1 is dropped and 3 was set aside, the result is 0, 3.
    std::memcpy(lights + kept, unqueried, sizeof(int32_t) * size_t(unqueriedCount));
    free_alloc_internal(unqueried, kMemTempJobAlloc);
    range.rangeSize = kept + unqueriedCount;
}

// Writes renderer indices from the range's start in the output and returns how many; entries of
// the range beyond that number are not results.
int UmbraModule::CullShadowCastersWithUmbraThreaded(const UmbraShadowCasterJob& job, const BlockRange& range,
                                                    int jobIndex, int jobCount)
{
    const SceneCullingParameters& parameters = *job.parameters;
    Umbra::IndexList list(job.output + range.startIndex, range.rangeSize, 0);
    // For the static list the kit divides the work by job number, so the range only supplies
    // output space. The other lists test exactly the renderers of the range.
    if (job.rendererListIndex == kStaticRenderers)
    {
        const Umbra::GateStateVector gates = GatesOf(parameters);
        Umbra::QueryExt query(parameters.umbraTome);
        query.setGateStates(&gates);
        if (job.culler != nullptr)
            query.queryStaticShadowCasters(*job.culler, list, nullptr, jobIndex, jobCount);
        return list.getSize();
    }
    const AABB* bounds = parameters.renderers[job.rendererListIndex].bounds;
    for (int i = range.startIndex; i < range.startIndex + range.rangeSize; ++i)
    {
        const Vector3f center = bounds[i].GetCenter();
        const Vector3f extent = bounds[i].GetExtent();
        // Without a culler the renderers of the range are all kept, whereas the static branch then
        // yields none.
        if (job.culler == nullptr || job.culler->isAABBActive(ToKit(center - extent), ToKit(center + extent)) == 1)
            list.pushBack(i);
    }
    return list.getSize();
}

// Expects the first visibility to have been allocated on the static list's own index array; that
// is why only its size is copied below. The later visibilities are read and left unchanged.
void UmbraModule::RemoveDuplicatesFromMultipleIndexLists(CullingOutput& output, const Umbra::Tome* tome,
                                                         Umbra::Visibility* const* visibilities, int count)
{
    if (count <= 0 || visibilities[0] == nullptr)
        return;
    IndexList& staticList = output.visible[kStaticRenderers];
    Umbra::Visibility& first = *visibilities[0];
    staticList.size = first.getOutputObjects()->getSize();
    if (count > 1)
    {
        // Lists 3, 1 and 1, 4, 3 become 3, 1, 4. The reserved size is the range, so the merged
        // list cannot outgrow its array.
        IndexListCombiner objects(staticList.reservedSize, staticList.indices, staticList.size);
        for (int v = 1; v < count; ++v)
        {
            const Umbra::IndexList& other = *visibilities[v]->getOutputObjects();
            for (int i = 0; i < other.getSize(); ++i)
                objects.Add(other.getPtr()[i]);
        }
        staticList.size = objects.GetCount();
        // The static list and the first visibility share the array, so both must carry the same
        // length.
        first.getOutputObjects()->setSize(objects.GetCount());
    }
    Umbra::IndexList* clusters = first.getOutputClusters();
    if (clusters != nullptr && count > 1)
    {
        // Without a tome the range is 0, which empties the cluster list.
        IndexListCombiner combined(tome != nullptr ? tome->getClusterCount() : 0, clusters->getPtr(),
                                   clusters->getSize());
        for (int v = 1; v < count; ++v)
            if (const Umbra::IndexList* other = visibilities[v]->getOutputClusters())
                for (int i = 0; i < other->getSize(); ++i)
                    combined.Add(other->getPtr()[i]);
        clusters->setSize(combined.GetCount());
    }
    for (int v = 1; v < count; ++v)
        first.getOutputBuffer()->combine(*visibilities[v]->getOutputBuffer());
}

// True means the query failed as outside the scene, not that it succeeded. Parallel jobs need a
// visibility each, because the query writes into it; RemoveDuplicatesFromMultipleIndexLists joins
// them afterwards.
bool UmbraModule::QueryPortalVisibility(Umbra::Visibility* visibility, const SceneCullingParameters& parameters,
                                        uint32_t flags, int jobIndex, int jobCount)
{
    const Umbra::CameraTransform camera = MakeCameraTransform(parameters);
    const Umbra::GateStateVector gates = GatesOf(parameters);
    Umbra::Query query(parameters.umbraTome);
    query.setGateStates(&gates);
    const Umbra::Query::ErrorCode result = query.queryPortalVisibility(flags | kPortalQueryFlag, *visibility, camera,
                                                                       0.0f, -1.0f, nullptr, jobIndex, jobCount);
    return result == kQueryOutsideScene;
}

// The corners come two per unit of count: a count of 3 reads six points. Without a culler or a
// visibility nothing is built.
void UmbraModule::BuildMaskShadowCuller(Umbra::ShadowCuller* culler, Umbra::Visibility* visibility,
                                        const SceneCullingParameters& parameters, const Vector3f& lightDirection,
                                        const Vector3f* corners, int count)
{
    if (culler == nullptr || visibility == nullptr)
        return;
    dynamic_array<Umbra::Vector3> kitCorners(kMemTempJobAlloc);
    kitCorners.resize_uninitialized(static_cast<size_t>(count > 0 ? 2 * count : 0));
    for (int i = 0; i < 2 * count; ++i)
        kitCorners[i] = ToKit(corners[i]);
    const Umbra::GateStateVector gates = GatesOf(parameters);
    Umbra::QueryExt query(parameters.umbraTome);
    query.setGateStates(&gates);
    query.buildMaskShadowCuller(*culler, *visibility, ToKit(lightDirection), kitCorners.data(), count, nullptr);
}

void UmbraModule::CullDynamicObjectsUmbra(const AABB* bounds, const Umbra::OcclusionBuffer* buffer, IndexList& list)
{
    // Without an occlusion buffer the list stays whole, so nothing is hidden by mistake.
    if (buffer == nullptr)
        return;
    CompactIndexList(list, [&](int32_t index) {
        const Vector3f center = bounds[index].GetCenter();
        const Vector3f extent = bounds[index].GetExtent();
        return buffer->testAABBVisibility(ToKit(center - extent), ToKit(center + extent), 0);
    });
}

// Only queues the callbacks; there is no module object until the manager runs the initialise list.
void RegisterModule_Umbra()
{
    ModuleManager& modules = ModuleManager::Get();
    modules.registerBindings.Register(&RegisterModuleICalls_Umbra);
    modules.initialize.Register(&InitializeModule_Umbra);
    modules.cleanup.Register(&CleanupModule_Umbra);
}

void InitializeModule_Umbra()
{
    if (gModule != nullptr)
        return;
    gModule = NewWithLabel<UmbraModule>(kMemCulling);
    SetIUmbra(gModule);
}

void CleanupModule_Umbra()
{
    if (gModule == nullptr)
        return;
    // Something else may have been installed meanwhile, and that stays. Our own pointer is
    // withdrawn before the object is deleted, so the interface never refers to freed memory.
    if (GetIUmbra() == gModule)
        SetIUmbra(nullptr);
    DeleteWithLabel(gModule, kMemCulling);
    gModule = nullptr;
}

void InstallUmbraModule()
{
    // Nothing to do: calling it is what makes the linker keep this file's
    // module registration over the stand-in's.
}
