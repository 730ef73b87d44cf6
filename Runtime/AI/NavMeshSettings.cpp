/*
 * Holds the area table and ties loaded navigation data to the lifetime of a settings object. A
 * settings object that wakes passes its data to the NavMeshManager, which answers with a layer
 * number; m_Loaded keeps that number under the level name until UnloadNavMeshData hands it back.
 * The settings objects share s_LiveCount, which decides whether a waking one may load by itself.
 * The class callbacks set up and tear down the manager, and the methods here check for its absence
 * before using it.
 */
#include "Runtime/AI/NavMeshSettings.h"

#include <algorithm>
#include <set>

#include "Runtime/AI/NavMeshManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Serialize/TransferFunctions/TransferPPtr.h"
#include "Runtime/Utilities/LogAssert.h"

// Counts settings objects from construction until MainThreadCleanup or destruction, whichever
// comes first.
int NavMeshSettings::s_LiveCount = 0;

// --- Areas ---

template <class TransferFunction>
void NavMeshAreaData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    // A name can have any length, so the stream is aligned before the float. Reading and writing
    // both pass through here and so agree on the offset of the cost.
    transfer.Align();
    transfer.Transfer(cost, "cost");
}
// Written and described on their own by tools and tests; an optimised build
// inlines the forms the areas' own transfer uses, so these are kept here.
template void NavMeshAreaData::Transfer(StreamedBinaryWrite<false>&);
template void NavMeshAreaData::Transfer(StreamedBinaryRead<false>&);
template void NavMeshAreaData::Transfer(ProxyTransfer&);

void NavMeshAreas::RegisterClass()
{
    RegisterObjectClass<NavMeshAreas>("NavMeshAreas", false);
}

void RegisterClass_NavMeshAreas()
{
    RegisterInitializeClassCallback(ClassID_NavMeshAreas, &NavMeshAreas::RegisterClass, nullptr, nullptr, nullptr);
}

void NavMeshAreas::Reset()
{
    Super::Reset();
    // Every cost goes back to 1 before Jump gets its 2. Names are written for the first three
    // areas only, so areas 3 to 31 keep the names they had.
    for (NavMeshAreaData& area : m_Areas)
        area.cost = 1.0f;
    m_Areas[0].name = "Walkable";
    m_Areas[1].name = "Not Walkable";
    m_Areas[2].name = "Jump";
    m_Areas[2].cost = 2.0f;
}

template <class TransferFunction>
void NavMeshAreas::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // The fixed array travels as a vector, so the stored table may have a length other than 32.
    // When reading, the copy is what the transfer fills, and m_Areas changes only in the loop
    // below.
    std::vector<NavMeshAreaData> areas(m_Areas, m_Areas + kAreaCount);
    transfer.Transfer(areas, "areas");
    if (transfer.IsReading())
    {
        // A short table leaves the later areas as they are; extra entries have no area.
        const size_t n = std::min(areas.size(), size_t(kAreaCount));
        // With 2 stored entries n is 2 and areas 2 to 31 are untouched; with 40 entries n is 32
        // and the last 8 are dropped.
        for (size_t i = 0; i < n; ++i)
            m_Areas[i] = areas[i];
    }
    // Only the exact name "Default" on area 0 is replaced, by the name Reset gives it; a custom
    // name stays.
    if (m_Areas[0].name == "Default")
        m_Areas[0].name = "Walkable";
}
const ObjectTransferRedirects<NavMeshAreas> NavMeshAreas::kTransferRedirects;

float NavMeshAreas::GetAreaCost(unsigned area) const
{
    // The index is unsigned, so a caller's -1 arrives as a huge value and this one comparison
    // covers both ends of the range 0 to 31.
    if (area >= unsigned(kAreaCount))
    {
        ErrorString("Index out of bounds");
        return 0.0f;
    }
    return m_Areas[area].cost;
}

void NavMeshAreas::SetAreaCost(unsigned area, float cost)
{
    if (area >= unsigned(kAreaCount))
    {
        ErrorString("Index out of bounds");
        return;
    }
    m_Areas[area].cost = cost;
}

NavMeshAreas* GetNavMeshAreasPtr()
{
    Object* object = GetManagerPtrFromContext(ManagerContext::kNavMeshAreas);
    // The context slot yields a plain Object, so its class is checked before the downcast. An
    // empty slot or an object of another class gives null.
    return object != nullptr && object->IsDerivedFrom(ClassID_NavMeshAreas) ? static_cast<NavMeshAreas*>(object)
                                                                            : nullptr;
}

// --- The old format's stand-in ---

const ObjectTransferRedirects<NavMeshObsolete> NavMeshObsolete::kTransferRedirects;

void RegisterClass_NavMeshObsolete()
{
    RegisterInitializeClassCallback(ClassID_NavMeshObsolete, &NavMeshObsolete::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

// --- Settings ---

void NavMeshSettings::RegisterClass()
{
    RegisterObjectClass<NavMeshSettings>("NavMeshSettings", false);
}

void NavMeshSettings::InitializeClass()
{
    InitializeNavMeshManager();
}

void NavMeshSettings::CleanupClass()
{
    CleanupNavMeshManager();
}

void RegisterClass_NavMeshSettings()
{
    // Unlike the other classes registered here, this one passes initialize and cleanup callbacks,
    // because the manager lives and ends with it.
    RegisterInitializeClassCallback(ClassID_NavMeshSettings, &NavMeshSettings::RegisterClass,
                                    &NavMeshSettings::InitializeClass, nullptr, &NavMeshSettings::CleanupClass);
}

NavMeshSettings::NavMeshSettings(MemLabelId label, ObjectCreationMode mode) : LevelGameManager(label, mode)
{
    ++s_LiveCount;
}

NavMeshSettings::~NavMeshSettings()
{
    // An object that went through MainThreadCleanup has already given back its count, so it must
    // not be subtracted again.
    if (m_Live)
        --s_LiveCount;
}

NavMeshSettings* GetNavMeshSettingsPtr()
{
    Object* object = GetManagerPtrFromContext(ManagerContext::kNavMeshSettings);
    return object != nullptr && object->IsDerivedFrom(ClassID_NavMeshSettings)
               ? static_cast<NavMeshSettings*>(object)
               : nullptr;
}

// Tries the settings in the manager context first. That slot may be empty, hold the object passed
// as other, or hold one already cleaned up, so the fallback searches all settings objects for a
// live one. Gives null if there is none.
NavMeshSettings* NavMeshSettings::GetSceneSettings(const NavMeshSettings* other)
{
    NavMeshSettings* context = GetNavMeshSettingsPtr();
    if (context != nullptr && context != other && context->m_Live)
        return context;
    std::vector<Object*> all;
    Object::FindObjectsOfType(ClassID_NavMeshSettings, &all, true);
    for (Object* object : all)
    {
        auto* settings = static_cast<NavMeshSettings*>(object);
        if (settings != other && settings->m_Live)
            return settings;
    }
    return nullptr;
}

template <class TransferFunction>
void NavMeshSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // The version query is compiled for the safe reader alone; the other transfer types skip the
    // old layout altogether.
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        if (transfer.IsVersionSmallerOrEqual(1))
        {
            // The old reference is read only to find out whether one was set. It is not converted,
            // so m_NavMeshData gets nothing from it.
            PPtr<NavMeshObsolete> old;
            transfer.Transfer(old, "m_NavMesh");
            if (!old.IsNull())
                ErrorString("NavMesh asset format has changed. Please rebake the NavMesh data.");
        }
    }
    transfer.Transfer(m_NavMeshData, "m_NavMeshData");
    // These extra references appear only while dependencies are scanned, so they add nothing to
    // the stored layout. The set yields each id once.
    if ((transfer.GetFlags() & kTransferDependencyScan) != 0)
    {
        // The data sets the manager keeps loaded travel with the settings.
        std::set<int32_t> ids;
        if (const NavMeshManager* manager = GetNavMeshManagerPtr())
            manager->GetReferencedInstanceIDs(ids);
        for (int32_t id : ids)
        {
            PPtr<Object> loaded = PPtr<Object>::FromInstanceID(id);
            transfer.Transfer(loaded, "");
        }
    }
}
const ObjectTransferRedirects<NavMeshSettings> NavMeshSettings::kTransferRedirects;

bool NavMeshSettings::ShouldWriteForBuild() const
{
    return static_cast<NavMeshData*>(m_NavMeshData) != nullptr;
}

void NavMeshSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // The constructor has already counted this object, so 1 means it is alone. When an additive
    // level's settings wake beside the scene's, the count is 2 and the manager is left as it is.
    if (s_LiveCount != 1)
        return;
    NavMeshManager* manager = GetNavMeshManagerPtr();
    if (manager == nullptr)
        return;
    NavMeshData* data = m_NavMeshData;
    // A lone settings object without data clears the manager, so that navigation loaded earlier
    // does not carry over into this scene.
    if (data != nullptr)
        LoadNavMeshData(PlayerGetLoadedLevelName(), *data);
    else
        manager->Cleanup();
}

void NavMeshSettings::LoadNavMeshData(const std::string& levelName, NavMeshData& data)
{
    // A level name holds one layer at most: a second call with the same name returns here, even if
    // it brings different data.
    if (m_Loaded.count(levelName) != 0)
        return;
    NavMeshManager* manager = GetNavMeshManagerPtr();
    if (manager == nullptr)
        return;
    const int layer = manager->LoadData(data);
    // Layer 0 means nothing was loaded. It is not recorded, so a later call for this level can try
    // again.
    if (layer != 0)
        m_Loaded[levelName] = layer;
}

// Takes over the data of another settings object. The layer is recorded in this object's m_Loaded,
// so it is released when this object unloads, however long the other one lives.
void NavMeshSettings::AcquireNavMeshData(const std::string& levelName, NavMeshSettings& other)
{
    NavMeshData* data = other.m_NavMeshData;
    if (data == nullptr)
        return;
    LoadNavMeshData(levelName, *data);
    other.m_NavMeshData = nullptr;
}

void NavMeshSettings::UnloadNavMeshData()
{
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        for (const auto& entry : m_Loaded)
            manager->UnloadData(entry.second);
    // The layer numbers are kept only in this map, so it is cleared after the manager has had them
    // all.
    m_Loaded.clear();
}

void NavMeshSettings::MainThreadCleanup()
{
    UnloadNavMeshData();
    if (m_Live)
    {
        // Also hides the object from GetSceneSettings, which must not return settings that have
        // been cleaned up.
        m_Live = false;
        --s_LiveCount;
    }
    Super::MainThreadCleanup();
}
