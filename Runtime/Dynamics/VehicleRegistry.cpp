/*
 * Runs the wheel vehicles of a scene from one global registry that all functions here share.
 * Adding or removing a vehicle changes parallel lists and marks an index dirty; the next update
 * writes the new identifiers into the filter data, before any ray is cast, so that the pre-filter
 * can tell a wheel's own vehicle from others. The update then enlarges the ray buffers if needed,
 * casts, and advances the vehicles. The friction pairs come only from the setup call, and without
 * them the update stops after marking and buffer growth.
 */
#include "Runtime/Dynamics/VehicleRegistry.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsFlags.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"

// Invariant: entry i of the vehicles and of the query results belong to the
// same vehicle; bit i of the dirty bits is set exactly while i is in the
// dirty list.

namespace
{
// Holds pointers to vehicles that bodies also refer to by index, so a change of place in the list
// must reach the body too. The wheel total counts each vehicle rounded up to a multiple of four.
struct VehicleRegistry
{
    std::vector<PxVehicleWheels*> vehicles;
    std::vector<PxVehicleWheelQueryResult> queryResults;
    std::vector<uint32_t> dirtyIndices;
    std::vector<bool> dirtyBits;
    uint32_t wheelTotal = 0;
    VehicleSceneQueryData* queryData = nullptr;
    PxBatchQuery* batchQuery = nullptr;
    PxVehicleDrivableSurfaceToTireFrictionPairs* frictionPairs = nullptr;
};
VehicleRegistry gRegistry;

// Clears the two lowest bits: 7 becomes 4 and 8 stays 8. Adding 3 first turns it into rounding up.
uint32_t RoundDownToFour(uint32_t value)
{
    return value & ~3u;
}

// The query keeps raw pointers into the data block, so the two are replaced together. Each ray has
// one result and one touch slot, which is why both sizes are the same capacity.
PxBatchQuery* CreateBatchQuery(PxScene& scene, VehicleSceneQueryData& data)
{
    PxBatchQueryDesc desc;
    desc.queryMemory.userRaycastResultBuffer = data.results;
    desc.queryMemory.userRaycastTouchBuffer = data.hits;
    desc.queryMemory.raycastResultBufferSize = data.capacity;
    desc.queryMemory.raycastTouchBufferSize = data.capacity;
    desc.preFilterShader = data.preFilter;
    desc.postFilterShader = data.postFilter;
    return scene.createBatchQuery(desc);
}

void MarkDirty(uint32_t index)
{
    // Grows at least to the index and otherwise doubles: with 256 bits, index 256 gives max(257,
    // 512) = 512. After a cleanup the size is 0, and index 0 gives 1.
    if (gRegistry.dirtyBits.size() <= index)
        gRegistry.dirtyBits.resize(std::max<size_t>(index + 1, gRegistry.dirtyBits.size() * 2), false);
    if (!gRegistry.dirtyBits[index])
    {
        gRegistry.dirtyIndices.push_back(index);
        gRegistry.dirtyBits[index] = true;
    }
}

// The vehicle identifier into its actor's shapes and its wheels' ray data.
void MarkVehicle(PxVehicleWheels& vehicle, uint32_t index)
{
    if (PxRigidDynamic* actor = vehicle.getRigidDynamicActor())
    {
        // Shapes are handled in groups of up to eight, so a fixed array is enough: 19 shapes go as
        // 8, 8 and 3.
        for (uint32_t first = 0; first < actor->getNbShapes(); first += 8)
        {
            PxShape* shapes[8];
            const uint32_t count = std::min(8u, actor->getNbShapes() - first);
            for (uint32_t i = 0; i < count; ++i)
                shapes[i] = actor->getShape(first + i);
            for (uint32_t i = 0; i < count; ++i)
            {
                PxFilterData data = shapes[i]->getQueryFilterData();
                // Only the upper half changes, and the collider's low 16 bits survive. Index 0
                // writes 1 there, since 0 means no vehicle.
                data.word2 = VehicleIdentifierWord(data.word2, int(index));
                shapes[i]->setQueryFilterData(data);
            }
        }
    }
    // The wheels get the same identifier as the shapes; the pre-filter compares the two to let a
    // ray pass its own vehicle.
    PxVehicleWheelsSimData& wheels = vehicle.mWheelsSimData;
    for (uint32_t w = 0; w < wheels.getNbWheels(); ++w)
    {
        PxFilterData data = wheels.getSceneQueryFilterData(w);
        data.word2 = VehicleIdentifierWord(data.word2, int(index));
        wheels.setSceneQueryFilterData(w, data);
    }
}
}  // namespace

VehicleSceneQueryData* VehicleSceneQueryData::allocate(uint32_t wheelCount)
{
    // Adding 15 and clearing the low four bits rounds up to a multiple of 16, so 40 becomes 48.
    // With the block itself aligned to 16, the results and the hits both start on such a boundary.
    const size_t header = (sizeof(VehicleSceneQueryData) + 15) & ~size_t(15);
    const size_t results = (sizeof(PxRaycastQueryResult) * wheelCount + 15) & ~size_t(15);
    const size_t size = header + results + sizeof(PxRaycastHit) * wheelCount;
    auto* memory = static_cast<uint8_t*>(malloc_internal(size, 16, kMemPhysics, 0, __FILE__, __LINE__));
    if (memory == nullptr)
        return nullptr;
    auto* data = new (memory) VehicleSceneQueryData();
    data->results = reinterpret_cast<PxRaycastQueryResult*>(memory + header);
    data->hits = reinterpret_cast<PxRaycastHit*>(memory + header + results);
    // The block is raw memory, so each result and hit is constructed in place before use.
    for (uint32_t i = 0; i < wheelCount; ++i)
    {
        new (data->results + i) PxRaycastQueryResult();
        new (data->hits + i) PxRaycastHit();
    }
    data->preFilter = &VehicleWheelRaycastPreFilter;
    data->postFilter = nullptr;
    data->capacity = wheelCount;
    return data;
}

void VehicleSceneQueryData::free(VehicleSceneQueryData* data)
{
    // The header sits at the start of the block, so this one call also gives back the results and
    // hits.
    if (data != nullptr)
        free_alloc_internal(data, kMemPhysics);
}

void CreateVehicleSupport(PxScene& scene)
{
    gRegistry.vehicles.reserve(256);
    gRegistry.queryResults.reserve(256);
    gRegistry.dirtyIndices.reserve(256);
    gRegistry.dirtyBits.assign(256, false);
    gRegistry.wheelTotal = 0;
    gRegistry.queryData = VehicleSceneQueryData::allocate(128);
    if (gRegistry.queryData != nullptr)
        gRegistry.batchQuery = CreateBatchQuery(scene, *gRegistry.queryData);
    gRegistry.frictionPairs = PxVehicleDrivableSurfaceToTireFrictionPairs::allocate(1, 1);
    if (gRegistry.frictionPairs != nullptr)
    {
        const PxMaterial* materials[1] = {nullptr};
        PxVehicleDrivableSurfaceType types[1];
        types[0].mType = 0;
        gRegistry.frictionPairs->setup(1, 1, materials, types);
    }
}

void CleanupVehicleSupport()
{
    VehicleSceneQueryData::free(gRegistry.queryData);
    gRegistry.queryData = nullptr;
    if (gRegistry.batchQuery != nullptr)
        gRegistry.batchQuery->release();
    gRegistry.batchQuery = nullptr;
    if (gRegistry.frictionPairs != nullptr)
        gRegistry.frictionPairs->release();
    gRegistry.frictionPairs = nullptr;
    // The registry frees the vehicles itself here. Each body drops its pointer first, so none is
    // left referring to a freed vehicle.
    for (PxVehicleWheels* vehicle : gRegistry.vehicles)
    {
        PxRigidDynamic* actor = vehicle->getRigidDynamicActor();
        if (actor != nullptr && actor->userData != nullptr)
            static_cast<Rigidbody*>(actor->userData)->ForgetVehicle();
        static_cast<PxVehicleNoDrive*>(vehicle)->free();
    }
    gRegistry.vehicles.clear();
    gRegistry.queryResults.clear();
    gRegistry.dirtyIndices.clear();
    gRegistry.dirtyBits.clear();
    gRegistry.wheelTotal = 0;
}

int AddVehicle(PxVehicleWheels& vehicle, uint32_t wheelCount, PxWheelQueryResult* results)
{
    // The total is already a multiple of four, so this adds the wheel count rounded up: from 4,
    // six more wheels give 13, rounded down to 12.
    gRegistry.wheelTotal = RoundDownToFour(gRegistry.wheelTotal + wheelCount + 3);
    const uint32_t index = uint32_t(gRegistry.vehicles.size());
    gRegistry.vehicles.push_back(&vehicle);
    // Holds the caller's results pointer without copying the array, so that array must live as
    // long as the vehicle is listed.
    gRegistry.queryResults.push_back(PxVehicleWheelQueryResult{results, wheelCount});
    MarkDirty(index);
    return int(index);
}

void RemoveVehicle(PxVehicleWheels& vehicle, int index)
{
    // A bad index, or one that now belongs to another vehicle, changes nothing.
    if (index < 0 || size_t(index) >= gRegistry.vehicles.size() || gRegistry.vehicles[size_t(index)] != &vehicle)
        return;
    // Undoes the rounded addition: 12 less six wheels is 6, rounded down to 4. The minimum keeps
    // the unsigned subtraction from wrapping below zero.
    gRegistry.wheelTotal =
        RoundDownToFour(gRegistry.wheelTotal - std::min(gRegistry.wheelTotal, vehicle.mWheelsSimData.getNbWheels()));
    const uint32_t last = uint32_t(gRegistry.vehicles.size() - 1);
    if (uint32_t(index) != last)
    {
        PxVehicleWheels* moved = gRegistry.vehicles[last];
        gRegistry.vehicles[size_t(index)] = moved;
        // The moved vehicle's shapes and wheels still carry its old identifier, so its new place
        // must be marked again at the next update.
        MarkDirty(uint32_t(index));
        PxRigidDynamic* actor = moved->getRigidDynamicActor();
        if (actor != nullptr && actor->userData != nullptr)
            static_cast<Rigidbody*>(actor->userData)->SetVehicleIndex(index);
        gRegistry.queryResults[size_t(index)] = gRegistry.queryResults[last];
    }
    // The last place disappears, so its pending mark is dropped; an entry left in the dirty list
    // is skipped by the update.
    if (last < gRegistry.dirtyBits.size())
        gRegistry.dirtyBits[last] = false;
    gRegistry.vehicles.pop_back();
    gRegistry.queryResults.pop_back();
}

void UpdateVehicleRegistry(PxScene& scene, float dt)
{
    for (uint32_t index : gRegistry.dirtyIndices)
    {
        // Cleared when its vehicle left as the last entry.
        if (index >= gRegistry.dirtyBits.size() || !gRegistry.dirtyBits[index])
            continue;
        gRegistry.dirtyBits[index] = false;
        if (index < gRegistry.vehicles.size())
            MarkVehicle(*gRegistry.vehicles[index], index);
    }
    gRegistry.dirtyIndices.clear();
    std::fill(gRegistry.dirtyBits.begin(), gRegistry.dirtyBits.end(), false);

    // Grows when the wheels outnumber the slots: a total of 132 against 128 allocates 164. The
    // extra 32 spare a new allocation for the next few vehicles, and the buffers do not shrink on
    // removal.
    if (gRegistry.queryData == nullptr || gRegistry.queryData->capacity < gRegistry.wheelTotal)
    {
        VehicleSceneQueryData::free(gRegistry.queryData);
        if (gRegistry.batchQuery != nullptr)
            gRegistry.batchQuery->release();
        gRegistry.batchQuery = nullptr;
        gRegistry.queryData = VehicleSceneQueryData::allocate(gRegistry.wheelTotal + 32);
        if (gRegistry.queryData != nullptr)
            gRegistry.batchQuery = CreateBatchQuery(scene, *gRegistry.queryData);
    }
    if (gRegistry.vehicles.empty() || gRegistry.batchQuery == nullptr || gRegistry.frictionPairs == nullptr)
        return;
    const uint32_t count = uint32_t(gRegistry.vehicles.size());
    // The rays come first because the vehicle update works from the suspension hits they find.
    PxVehicleSuspensionRaycasts(gRegistry.batchQuery, count, gRegistry.vehicles.data(), gRegistry.queryData->capacity,
                                gRegistry.queryData->results, nullptr);
    PxVehicleUpdates(dt, scene.getGravity(), *gRegistry.frictionPairs, count, gRegistry.vehicles.data(),
                     gRegistry.queryResults.data(), nullptr);
}

PxQueryHitType::Enum VehicleWheelRaycastPreFilter(PxFilterData wheelData, PxFilterData shapeData, const void*,
                                                  uint32_t, uint16_t&)
{
    // The upper half is the vehicle's index plus one. Zero on the wheel's side skips the
    // comparison, so unmarked wheels do not pass through every shape that has no vehicle.
    const uint32_t wheelVehicle = wheelData.word2 >> 16;
    if (wheelVehicle != 0 && wheelVehicle == (shapeData.word2 >> 16))
        return PxQueryHitType::eNONE;
    // Words 1 and 3 of the shape's filter data together hold its collider pointer.
    const Collider* collider = WordsToPointer(shapeData.word1, shapeData.word3);
    if (collider != nullptr && collider->SupportsTrigger() && collider->GetIsTrigger())
        return PxQueryHitType::eNONE;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // Two separate exclusions: one for the pair of layers, taken from the low byte of word 0, and
    // one for this particular pair of colliders.
    if (manager != nullptr && (manager->GetIgnoreCollision(int(wheelData.word0 & 0xFF), int(shapeData.word0 & 0xFF)) ||
                               manager->GetIgnoreCollision(wheelData, shapeData)))
        return PxQueryHitType::eNONE;
    // The bit on either side is enough, hence the OR of both words.
    if (((wheelData.word2 | shapeData.word2) & kCollisionDisabledBit) != 0)
        return PxQueryHitType::eNONE;
    return PxQueryHitType::eBLOCK;
}

uint32_t GetVehicleCount()
{
    return uint32_t(gRegistry.vehicles.size());
}

PxVehicleWheels* GetRegisteredVehicle(int index)
{
    // An index outside the list gives null.
    return index >= 0 && size_t(index) < gRegistry.vehicles.size() ? gRegistry.vehicles[size_t(index)] : nullptr;
}

uint32_t GetVehicleWheelTotal()
{
    return gRegistry.wheelTotal;
}

uint32_t GetVehicleSceneQueryCapacity()
{
    return gRegistry.queryData != nullptr ? gRegistry.queryData->capacity : 0;
}
