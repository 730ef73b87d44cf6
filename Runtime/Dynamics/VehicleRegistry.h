// The wheel vehicles of the main scene: every body with wheel colliders is
// one kit vehicle here, its place in the list its index. Each fixed step,
// before the simulation, the shapes of added or moved vehicles are marked
// with their vehicle identifier, all wheels cast their suspension rays in one
// batch query, and the kit advances every vehicle. Set up and torn down with
// the scene.
#pragma once

#include <cstdint>

#include "Platform/Native/PhysicsKit/PhysicsKitVehicle.h"

// One block: this header, then the ray results, then the hits.
struct VehicleSceneQueryData
{
    PxRaycastQueryResult* results;
    PxRaycastHit* hits;
    PxBatchQueryPreFilterShader preFilter;
    PxBatchQueryPostFilterShader postFilter;
    uint32_t capacity;

    static VehicleSceneQueryData* allocate(uint32_t wheelCount);
    static void free(VehicleSceneQueryData* data);
};

// Word 2 of a shape's or wheel's query filter data: bits 16 and up hold the
// vehicle's index + 1 (0: no vehicle); bits 0 to 15 are the collider's own.
inline uint32_t VehicleIdentifierWord(uint32_t word2, int vehicleIndex)
{
    return (word2 & 0xFFFFu) | (uint32_t(vehicleIndex + 1) << 16);
}

// With the scene: room for 256 vehicles, query data for 128 wheels, and the
// one tyre type on one surface. Release frees every vehicle still listed,
// and the bodies forget theirs.
void CreateVehicleSupport(PxScene& scene);
void CleanupVehicleSupport();

int AddVehicle(PxVehicleWheels& vehicle, uint32_t wheelCount, PxWheelQueryResult* results);
// The last vehicle takes the freed place (and its body learns its new index).
void RemoveVehicle(PxVehicleWheels& vehicle, int index);
// The step's vehicle work: identifiers, rays, the kit's update.
void UpdateVehicleRegistry(PxScene& scene, float dt);

// A wheel's ray passes its own vehicle, triggers, ignored layers and
// colliders, and shapes with collision off.
PxQueryHitType::Enum VehicleWheelRaycastPreFilter(PxFilterData wheelData, PxFilterData shapeData,
                                                  const void* constantBlock, uint32_t constantBlockSize,
                                                  uint16_t& hitFlags);

// What the registry holds now.
uint32_t GetVehicleCount();
PxVehicleWheels* GetRegisteredVehicle(int index);
uint32_t GetVehicleWheelTotal();
uint32_t GetVehicleSceneQueryCapacity();
