/*
 * Keeps the baked occlusion data of a scene, a tome plus its renderer and portal arrays, and
 * offers it to the culling scene. Loading turns the serialized bytes into a tome owned by the
 * settings object, and awakening then asks the culling scene to rebuild. The culling side gets at
 * the data through a callback installed at class initialization, which looks up the current
 * settings on each call. Replacing the data, main-thread cleanup and destruction share one release
 * path.
 */
#include "Runtime/Camera/SceneSettings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Culling/Scene.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Interfaces/IUmbra.h"

namespace
{
Ludra::SceneOcclusionData OcclusionDataOfTheScene()
{
    // With no settings manager, the default-constructed value is returned. Otherwise the tome and
    // the renderer pointer are borrowed from the settings object, so they hold only until its tome
    // is replaced or its array changes.
    Ludra::SceneOcclusionData data;
    if (const SceneSettings* settings = GetSceneSettingsPtr())
    {
        data.tome = settings->GetUmbraTome();
        data.staticRenderers = settings->GetPVSObjectsArray().begin();
        data.staticRendererCount = static_cast<int>(settings->GetPVSObjectsArray().size());
    }
    return data;
}
}  // namespace

template <class TransferFunction>
void OcclusionPortalReference::Transfer(TransferFunction& transfer)
{
    TransferPersistentReference<LocalSerializedObjectIdentifier>(instanceID, transfer);
}

SceneSettings::SceneSettings(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode), m_PVSObjectsArray(label), m_PVSPortalsArray(label)
{
}

SceneSettings::~SceneSettings()
{
    Cleanup();
}

// The stored bytes are the occlusion module's own format: they pass through
// unchanged, their count bounded by the bytes the object has.
template <class TransferFunction>
void SceneSettings::TransferPVSData(TransferFunction& transfer)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    if constexpr (TransferFunction::kIsWriting)
    {
        IUmbra* umbra = GetIUmbra();
        // Without a tome or an occlusion module the array stays empty, yet the field is still
        // transferred.
        if (m_Tome != nullptr && umbra != nullptr)
        {
            const auto* first = reinterpret_cast<const uint8_t*>(m_Tome);
            bytes.assign(first, first + umbra->GetTomeSize(m_Tome));
        }
    }
    transfer.Transfer(bytes, "m_PVSData");
    if constexpr (TransferFunction::kIsReading)
        SetPVSData(bytes.begin(), bytes.size());
}

template <class TransferFunction>
void SceneSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferPVSData(transfer);
    transfer.Transfer(m_PVSObjectsArray, "m_PVSObjectsArray");
    transfer.Transfer(m_PVSPortalsArray, "m_PVSPortalsArray");
}
const ObjectTransferRedirects<SceneSettings> SceneSettings::kTransferRedirects;

void SceneSettings::SetPVSData(const uint8_t* data, size_t size)
{
    // The old tome goes first, so empty input or an absent module leaves m_Tome null.
    Cleanup();
    IUmbra* umbra = GetIUmbra();
    if (size != 0 && umbra != nullptr)
        m_Tome = umbra->LoadUmbraTome(data, size);
}

void SceneSettings::Cleanup()
{
    if (m_Tome == nullptr)
        return;
    // The registry must never map a freed tome. Only a live object holds a
    // tome, and live objects are read again only on the main thread.
    Ludra::Scene* scene = Ludra::GetScenePtr();
    // A scene using some other tome is left alone.
    if (scene != nullptr && scene->GetUmbraTome() == m_Tome)
        scene->CleanupPVSAndRequestRebuild();
    if (IUmbra* umbra = GetIUmbra())
        umbra->CleanupUmbraTomeData(m_Tome);
    // Null makes a repeated call return early, as when the destructor follows MainThreadCleanup.
    m_Tome = nullptr;
}

void SceneSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // The request is made even if no tome was loaded, so the scene drops its previous occlusion
    // state.
    if (Ludra::Scene* scene = Ludra::GetScenePtr())
        scene->CleanupPVSAndRequestRebuild();
}

void SceneSettings::MainThreadCleanup()
{
    Cleanup();
    Super::MainThreadCleanup();
}

void SceneSettings::RegisterClass()
{
    RegisterObjectClass<SceneSettings>("SceneSettings", false);
}

void SceneSettings::InitializeClass()
{
    Ludra::SetSceneOcclusionDataSource(&OcclusionDataOfTheScene);
}

void SceneSettings::CleanupClass()
{
    Ludra::SetSceneOcclusionDataSource(nullptr);
}

SceneSettings& GetSceneSettings()
{
    // The manager must exist here; callers that may run without one need GetSceneSettingsPtr.
    return *GetSceneSettingsPtr();
}

SceneSettings* GetSceneSettingsPtr()
{
    return static_cast<SceneSettings*>(GetManagerPtrFromContext(ManagerContext::kSceneSettings));
}

void RegisterClass_SceneSettings()
{
    RegisterInitializeClassCallback(ClassID_SceneSettings, &SceneSettings::RegisterClass,
                                    &SceneSettings::InitializeClass, nullptr, &SceneSettings::CleanupClass);
}
