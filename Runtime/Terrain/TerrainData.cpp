#include "Runtime/Terrain/TerrainData.h"

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Graphics/Texture2D.h"

TerrainData::TerrainData(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode), m_SplatDatabase(this), m_TreeDatabase(this), m_DetailDatabase(this, &m_TreeDatabase),
      m_Heightmap(this)
{
}

TerrainData::~TerrainData() = default;

template <class TransferFunction>
void TerrainData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SplatDatabase, "m_SplatDatabase");
    transfer.Transfer(m_DetailDatabase, "m_DetailDatabase");
    transfer.Transfer(m_Heightmap, "m_Heightmap");
}
const ObjectTransferRedirects<TerrainData> TerrainData::kTransferRedirects;
// Terrain data also streams outside the object redirects (the tests check its
// stored form): an optimised build emits no copy of these to link to.
template void TerrainData::Transfer(StreamedBinaryWrite<false>&);
template void TerrainData::Transfer(StreamedBinaryRead<false>&);

void RegisterClass_TerrainData()
{
    RegisterInitializeClassCallback(ClassID_TerrainData, &TerrainData::RegisterClass, nullptr, nullptr, nullptr);
}

Texture2D* ProduceUnregisteredTexture2D()
{
    const Object::RTTI* rtti = Object::ClassIDToRTTI(ClassID_Texture2D);
    return rtti != nullptr && rtti->factory != nullptr
               ? static_cast<Texture2D*>(rtti->factory(kMemBaseObject, kCreateDeferRegistration))
               : nullptr;
}

void TerrainData::AwakeFromLoadThreaded()
{
    Super::AwakeFromLoadThreaded();
    m_SplatDatabase.AwakeFromLoadThreaded();
    m_DetailDatabase.AwakeFromLoadThreaded();
}

void TerrainData::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    m_SplatDatabase.AwakeFromLoad(int(mode));
    m_DetailDatabase.AwakeFromLoad(int(mode));
    m_TreeDatabase.RefreshPrototypes();
    NotifyUsers(kTerrainChangedFlushEverything);
    // Last: colliders rebuilt on the new field see everything else loaded.
    m_Heightmap.AwakeFromLoad();
}

void TerrainData::CheckConsistency()
{
    Super::CheckConsistency();
    m_TreeDatabase.ValidateTrees();
    m_DetailDatabase.ValidateDetails();
}

void TerrainData::MainThreadCleanup()
{
    NotifyUsers(kTerrainChangedWillBeDestroyed);
    m_SplatDatabase.MainThreadCleanup();
    m_DetailDatabase.MainThreadCleanup();
    m_TreeDatabase.MainThreadCleanup();
    Super::MainThreadCleanup();
}

void TerrainData::AddUser(Ludra::GameObject* user)
{
    m_Users.insert(PPtr<Ludra::GameObject>(user));
}

void TerrainData::RemoveUser(Ludra::GameObject* user)
{
    m_Users.erase(PPtr<Ludra::GameObject>(user));
}

bool TerrainData::HasUser(Ludra::GameObject* user) const
{
    return m_Users.count(PPtr<Ludra::GameObject>(user)) != 0;
}

// A user's handler may add or remove users: the next entry is looked up
// again after each one, from the one just handled.
void TerrainData::NotifyUsers(int32_t flags)
{
    auto it = m_Users.begin();
    while (it != m_Users.end())
    {
        const PPtr<Ludra::GameObject> current = *it;
        if (Ludra::GameObject* user = current)
            user->SendMessage(kTerrainChanged, flags, kMessageParameterInt);
        it = m_Users.upper_bound(current);
    }
}
