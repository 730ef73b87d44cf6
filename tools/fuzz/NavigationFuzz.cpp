// Feeds arbitrary bytes to the navigation stored forms and the tile carver:
// the settings, the areas, an agent, an off-mesh link and an obstacle (each
// bounded by its consistency check; the three components join game objects
// over a loaded 2 x 2 tile grid and the manager runs a few frames), then a
// damaged tile blob carved under records taken from the bytes. A carved tile
// must pass the mesh's own checks. Input: a selector byte (bit 0: byte-
// swapping readers), then seven parts, each a 16-bit little-endian length and
// its bytes: the five stored forms, the blob, and the records (raw carve
// records, at most 8). Seeds: NavigationFuzzSeeds.DISABLED_WriteFuzzSeeds.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/AI/Internal/Components/NavMeshAgent.h"
#include "Runtime/AI/Internal/Components/NavMeshObstacle.h"
#include "Runtime/AI/Internal/Components/OffMeshLink.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshAlloc.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshTile.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshTileBuilder.h"
#include "Runtime/AI/Internal/Obstacles/NavMeshTileCarving.h"
#include "Runtime/AI/NavMeshManager.h"
#include "Runtime/AI/NavMeshModule.h"
#include "Runtime/AI/NavMeshSettings.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "tools/fuzz/Support/FuzzScene.h"

namespace
{
NavMeshData* gGrid = nullptr;

void Carve(const fuzz::Part& blobPart, const fuzz::Part& records)
{
    // Tiles are read as 32-bit values: aligned storage, as the assets' arrays have.
    std::vector<uint32_t> storage(blobPart.size / 4 + 1);
    if (blobPart.size > 0)
        std::memcpy(storage.data(), blobPart.data, blobPart.size);
    const int count = int(std::min<size_t>(records.size / sizeof(NavMeshCarveData), 8));
    std::vector<NavMeshCarveData> carves(static_cast<size_t>(count));
    if (count > 0)
        std::memcpy(static_cast<void*>(carves.data()), records.data, sizeof(NavMeshCarveData) * size_t(count));
    unsigned char* out = nullptr;
    int outSize = 0;
    const int code = CarveNavMeshTile(&out, &outSize, reinterpret_cast<unsigned char*>(storage.data()),
                                      int(blobPart.size), count, carves.data(), 2.0f, 0.5f, 4.0f);
    if (code == kCarveCarved && out != nullptr && dtStatusFailed(dtValidateTileData(out, outSize)))
        __builtin_trap();
    dtFree(out);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    CreateJobSystem(2);
    RegisterModuleClasses_AI();
    RegisterClass_TimeManager();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    InitializeModule_AI();
    Object::CallInitializeClass();
    Object::CallPostInitializeClass();
    GameObject::InitializeMessageHandlers();
    ManagerContextInitializeClasses();
    SetManagerPtrInContext(ManagerContext::kTimeManager, fuzz::Make<TimeManager>());
    NavMeshAreas* areas = fuzz::Make<NavMeshAreas>();
    areas->Reset();
    SetManagerPtrInContext(ManagerContext::kNavMeshAreas, areas);
    gGrid = fuzz::Make<NavMeshData>();
    NavMeshParams params;
    params.walkableHeight = 2.0f;
    params.walkableRadius = 0.5f;
    params.walkableClimb = 0.4f;
    gGrid->SetNavMeshParams(params);
    dtQuadGridTile desc;
    desc.cells = 4;
    SetQuadGridTiles(*gGrid, 2, desc);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    const bool swap = (data[0] & 1) != 0;
    const uint8_t* cursor = data + 1;
    const uint8_t* end = data + size;
    fuzz::Part parts[7];
    for (fuzz::Part& part : parts)
        part = fuzz::NextPart(cursor, end);

    NavMeshSettings* settings = fuzz::Make<NavMeshSettings>();
    fuzz::ReadPart(*settings, parts[0], swap);
    NavMeshAreas* areas = fuzz::Make<NavMeshAreas>();
    areas->Reset();
    fuzz::ReadPart(*areas, parts[1], swap);
    for (unsigned i = 0; i < 33; ++i)
        areas->GetAreaCost(i);

    NavMeshManager& manager = GetNavMeshManager();
    manager.LoadData(*gGrid);
    GameObject& agentObject = fuzz::NewObject(Vector3f(2, 0, 2));
    fuzz::Attach<NavMeshAgent>(agentObject, parts[2], swap);
    GameObject& start = fuzz::NewObject(Vector3f(1, 0, 1));
    GameObject& finish = fuzz::NewObject(Vector3f(6, 0, 6));
    GameObject& linkObject = fuzz::NewObject(Vector3f(0, 0, 0));
    OffMeshLink& link = fuzz::Attach<OffMeshLink>(linkObject, parts[3], swap);
    link.SetStartTransform(start.QueryComponentTransform());
    link.SetEndTransform(finish.QueryComponentTransform());
    GameObject& obstacleObject = fuzz::NewObject(Vector3f(4, 0.5f, 4));
    fuzz::Attach<NavMeshObstacle>(obstacleObject, parts[4], swap);
    for (int frame = 0; frame < 3; ++frame)
    {
        manager.Update();
        manager.UpdateNavMeshObstacles();
        manager.UpdateCarving();
    }
    for (GameObject* go : {&agentObject, &start, &finish, &linkObject, &obstacleObject})
        DestroyObjectHighLevel(go);
    manager.Cleanup();
    DestroyObjectHighLevel(settings);
    DestroyObjectHighLevel(areas);

    Carve(parts[5], parts[6]);
    return 0;
}
