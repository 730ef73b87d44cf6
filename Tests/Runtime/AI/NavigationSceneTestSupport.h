// The navigation classes started as the engine starts them (the manager from
// the settings' class start-up, the areas in their manager slot, a job
// system for each test and a manual clock), flat quad-grid data sets to load, and game
// objects with transforms that each test destroys at its end.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/AI/Internal/Components/NavMeshAgent.h"
#include "Runtime/AI/Internal/Components/NavMeshObstacle.h"
#include "Runtime/AI/Internal/Components/OffMeshLink.h"
#include "Runtime/AI/Internal/Crowd/Crowd.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshTileBuilder.h"
#include "Runtime/AI/NavMeshData.h"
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
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace navtest
{
template <class T>
T* MakeObject()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

inline double& Clock()
{
    static double now = 0;
    return now;
}
inline double ManualClock()
{
    return Clock();
}
inline TimeManager*& Time()
{
    static TimeManager* time = nullptr;
    return time;
}

class NavigationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        SetLogEntryHandler(&testlog::Record<false>);
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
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
        SetTimeSinceStartupSource(&ManualClock);
        Time() = MakeObject<TimeManager>();
        SetManagerPtrInContext(ManagerContext::kTimeManager, Time());
        NavMeshAreas* areas = MakeObject<NavMeshAreas>();
        areas->Reset();
        SetManagerPtrInContext(ManagerContext::kNavMeshAreas, areas);
    }
};

inline ::testing::Environment* const gNavigationEnvironment =
    ::testing::AddGlobalTestEnvironment(new NavigationEnvironment);

// A data set of tiles x tiles flat tiles of cells x cells unit cells, baked
// for agents 2 high and 0.5 wide; unlinked tiles join no neighbour.
inline NavMeshData& GridData(int tiles = 1, int cells = 4, uint8_t area = 0, float y = 0.0f, bool linked = true)
{
    NavMeshData* data = MakeObject<NavMeshData>();
    NavMeshParams params;
    params.walkableHeight = 2.0f;
    params.walkableRadius = 0.5f;
    params.walkableClimb = 0.4f;
    data->SetNavMeshParams(params);
    static float height = 0.0f;
    height = y;
    dtQuadGridTile desc;
    desc.cells = cells;
    desc.area = area;
    desc.height = [](float, float) { return height; };
    desc.borderLinks = linked;
    SetQuadGridTiles(*data, tiles, desc);
    return *data;
}

class NavigationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        // Each test captures the log again: a test of the binary that takes
        // the handler for itself puts none back, and later tests read the lines.
        SetLogEntryHandler(&testlog::Record<false>);
        // Other tests of the binary make and end job systems of their own.
        CreateJobSystem(4);
        Manager().Cleanup();
        // Frames of 1/50 s.
        Clock() = 0;
        Time()->ResetTime(true);
        Frame();
        Frame();
    }
    void TearDown() override
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObjectHighLevel(*it);
        m_Objects.clear();
        Manager().Cleanup();
        for (NavMeshData* data : m_Data)
            DestroyObjectHighLevel(data);
        m_Data.clear();
        DestroyJobSystem();
    }
    static NavMeshManager& Manager() { return GetNavMeshManager(); }
    // Advances the clock by one frame and updates the time manager.
    static void Frame(double dt = 0.02)
    {
        Clock() += dt;
        Time()->Update();
    }
    // One frame through both navigation steps, as the player loop runs them.
    static void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            Frame();
            Manager().Update();
            Manager().UpdateNavMeshObstacles();
            Manager().UpdateCarving();
        }
    }
    NavMeshData& Data(int tiles = 1, int cells = 4, uint8_t area = 0, float y = 0.0f, bool linked = true)
    {
        NavMeshData& data = GridData(tiles, cells, area, y, linked);
        m_Data.push_back(&data);
        return data;
    }
    int Load(NavMeshData& data) { return Manager().LoadData(data); }
    GameObject& Object(const Vector3f& position = Vector3f(0, 0, 0), Transform* parent = nullptr)
    {
        GameObject* go = MakeObject<GameObject>();
        Transform* transform = MakeObject<Transform>();
        GameObject::AddComponentInternal(*go, *transform);
        transform->Reset();
        if (parent != nullptr)
            transform->SetParent(parent);
        transform->SetPosition(position);
        go->Activate();
        m_Objects.push_back(go);
        return *go;
    }
    template <class T>
    T& Add(GameObject& go)
    {
        T* component = MakeObject<T>();
        component->Reset();
        GameObject::AddComponentInternal(go, *component);
        go.SetSupportedMessagesDirty();
        component->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return *component;
    }
    static Transform& TransformOf(Ludra::Component& c) { return *c.GetGameObject().QueryComponentTransform(); }
    static const dtCrowdAgent& CrowdAgent(const NavMeshAgent& agent)
    {
        return *Manager().GetCrowdSystem()->getAgent(agent.GetCrowdHandle());
    }

    std::vector<GameObject*> m_Objects;
    std::vector<NavMeshData*> m_Data;
};
}  // namespace navtest
