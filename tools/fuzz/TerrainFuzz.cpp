// Feeds arbitrary bytes to the terrain data's stored form (first byte: bit 0
// reads with the byte-swapping reader), then awakes it (its heightmap's
// checks, the physics height field, the tree prototypes) and asks what a
// terrain offers: heights and normals across and beyond it, every patch's
// bounds and error, and rays down onto a terrain collider with its trees. A
// heightmap that fails its checks is empty, so nothing may read past its
// arrays; after the checks every tree stands inside the terrain on a
// prototype of the list, and there is one prepared prototype for each. Seeds:
// TerrainDataTest.DISABLED_WriteFuzzSeeds.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/TerrainPhysics/TerrainCollider.h"
#include "Runtime/TerrainPhysics/TerrainPhysicsModule.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "tools/fuzz/Support/FuzzObjects.h"

namespace
{
PhysicsManager* gManager = nullptr;

void Ask(TerrainData& data)
{
    const Heightmap& h = data.GetHeightmap();
    float sum = 0;
    for (int i = -2; i <= 12; ++i)
    {
        const float u = float(i) / 10.0f;
        sum += h.GetInterpolatedHeight(u, 1 - u) + h.GetInterpolatedNormal(u, u).y + h.GetHeight(i * 7, -i);
    }
    for (int level = 0; level <= h.GetLevels() && !h.IsEmpty(); ++level)
    {
        const int count = 1 << (h.GetLevels() - level);
        for (int y = 0; y < count && y < 64; ++y)
        {
            for (int x = 0; x < count && x < 64; ++x)
                sum += h.GetBounds(x, y, level).GetExtent().y + h.GetMaximumHeightError(x, y, level);
        }
    }
    float height;
    GetITerrainManager()->GetInterpolatedHeight(&data, Vector3f(0, 0, 0), Vector3f(1, 0, 1), height);
    volatile float sink = sum;
    (void)sink;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterModuleClasses_Physics();
    RegisterModuleClasses_Terrain();
    RegisterModuleClasses_TerrainPhysics();
    RegisterClass_Texture2D();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    Object::CallPostInitializeClass();
    GameObject::InitializeMessageHandlers();
    ManagerContextInitializeClasses();
    InitializePhysicsModule();
    InitializeModule_Terrain();
    gManager = fuzz::Make<PhysicsManager>();
    SetManagerPtrInContext(ManagerContext::kPhysicsManager, gManager);
    gManager->AwakeFromLoad(kDefaultAwakeFromLoad);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    const bool swap = (data[0] & 1) != 0;
    TerrainData* terrain = fuzz::Make<TerrainData>();
    if (swap)
        ReadStreamedFromMemory<true>(data + 1, size - 1, [&](auto& read) { terrain->VirtualRedirectTransfer(read); });
    else
        ReadStreamedFromMemory<false>(data + 1, size - 1, [&](auto& read) { terrain->VirtualRedirectTransfer(read); });
    terrain->CheckConsistency();
    terrain->AwakeFromLoad(kDidLoadFromDisk);
    const TreeDatabase& trees = terrain->GetTreeDatabase();
    if (trees.GetPrototypes().size() != trees.GetTreePrototypes().size())
        __builtin_trap();
    for (const TreeInstance& tree : trees.GetInstances())
    {
        const Vector3f& p = tree.position;
        const bool inside = p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1 && p.z >= 0 && p.z <= 1;
        if (!inside || tree.index < 0 || size_t(tree.index) >= trees.GetTreePrototypes().size())
            __builtin_trap();
    }
    Ask(*terrain);

    GameObject* go = fuzz::Make<GameObject>();
    Transform* transform = fuzz::Make<Transform>();
    GameObject::AddComponentInternal(*go, *transform);
    transform->Reset();
    go->Activate();
    auto* collider = fuzz::Make<TerrainCollider>();
    collider->Reset();
    GameObject::AddComponentInternal(*go, *collider);
    collider->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    collider->SetTerrainData(terrain);
    const Vector3f size3 = terrain->GetHeightmap().GetSize();
    for (int i = 0; i <= 4; ++i)
    {
        RaycastHit hit{};
        const float f = float(i) / 4.0f;
        gManager->Raycast(Ray(Vector3f(f * size3.x, 1e4f, (1 - f) * size3.z), Vector3f(0, -1, 0)), 2e4f, hit, -1);
    }
    terrain->NotifyUsers(TerrainData::kTerrainChangedWillBeDestroyed);
    DestroyObjectHighLevel(go);
    // Alpha maps the awake made are assets of their own.
    SplatDatabase& splats = terrain->GetSplatDatabase();
    std::vector<Texture2D*> made;
    for (int i = 0; i < int(splats.GetAlphaTextures().size()); ++i)
        made.push_back(splats.GetAlphaTexture(i));
    DestroySingleObject(terrain);
    for (Texture2D* map : made)
        DestroySingleObject(map);
    return 0;
}
