/*
 * Loads assets out of bundles as step sequences and keeps prefab prototypes for reuse. Init has to
 * finish first, since the manager reads a bundle only when the manifest has its information. A
 * load writes its answer into slot 0 of the caller's array and leaves the slot alone when nothing
 * came. Each clone carries a PrefabToken, whose end lowers the key's count and lets the storage
 * drop a prototype without references.
 */
#include "vask/zuv/basal/asset/AssetStorage.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/RoadWork.h"
#include "LudraEngine/WWW.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "vask/zuv/basal/fiber/Fiber.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::basal
{
namespace
{
// Between the bundle name and the asset name of a prefab key.
constexpr const char* kPrefabKeySeparator = "::";

std::string Text(System::String* s)
{
    return s != nullptr ? s->ToUTF8() : std::string("(none)");
}
}  // namespace

// The tables are static and made on the first reference. Two clones of one prefab give the key the
// count 2 and leave two entries in objID_key_map, both naming that key.
void PrefabToken::AddRef(System::String* key, int32_t objID)
{
    if (key_refCount_map == nullptr)
    {
        key_refCount_map = Kelto::New<CountMap>();
        objID_key_map = Kelto::New<KeyMap>();
    }
    int32_t count = 0;
    key_refCount_map->TryGetValue(Kelto::NotNull(key), count);
    key_refCount_map->set_Item(key, count + 1);
    objID_key_map->set_Item(objID, key);
}

// The count stops at 0 and its entry stays. The storage is told last, because OnPrefabDestroy
// decides by the references left.
void PrefabToken::RemoveRef(System::String* key)
{
    int32_t count = 0;
    if (key != nullptr && key_refCount_map != nullptr && key_refCount_map->TryGetValue(key, count) && count > 0)
        key_refCount_map->set_Item(key, count - 1);
    if (AssetStorage* storage = AssetHost::storage)
        storage->OnPrefabDestroy(key);
}

bool PrefabToken::HasRef(System::String* key)
{
    int32_t count = 0;
    return key != nullptr && key_refCount_map != nullptr && key_refCount_map->TryGetValue(key, count) && count > 0;
}

// The identifier's entry goes before RemoveRef runs, so a second call for the same identifier
// finds nothing and cannot lower the count twice.
void PrefabToken::OnDestroy()
{
    System::String* key = nullptr;
    if (objID_key_map == nullptr || !objID_key_map->TryGetValue(objID, key))
        return;
    objID_key_map->Remove(objID);
    RemoveRef(key);
}

void PrefabPrototype::Ctor(LudraEngine::Object* loaded, System::String* prefabKey)
{
    // The cast gives null for an asset of another type as well as for none, so both end in the
    // exception.
    auto* go = dynamic_cast<LudraEngine::GameObject*>(loaded);
    if (!LudraEngine::Object::op_Implicit(go))
        Kelto::Raise<System::ArgumentException>("No prefab game object was loaded for " + Text(prefabKey));
    prototype = go;
    key = prefabKey;
}

LudraEngine::GameObject* PrefabPrototype::Instantiate()
{
    if (disposed)
        Kelto::Raise<System::InvalidOperationException>("The prototype is disposed: " + Text(key));
    LudraEngine::RoadWorkSpan load(LudraEngine::RoadWork::SceneLoad);
    auto* clone = Kelto::Cast<LudraEngine::GameObject>(LudraEngine::Object::Instantiate(prototype.Get()));
    PrefabToken* token = clone->AddComponent<PrefabToken>();
    // OnDestroy finds the key by this identifier, so it must be the one that AddRef enters.
    token->objID = clone->GetInstanceID();
    PrefabToken::AddRef(key, token->objID);
    return clone;
}

void PrefabPrototype::Dispose()
{
    prototype = nullptr;
    disposed = true;
}

void AssetStorage::Ctor()
{
    abManager = Kelto::New<ABManager>();
    prefabPrototypeMap = Kelto::New<PrototypeMap>();
    prefabLoadingMap = Kelto::New<PendingMap>();
    inited = AssetStorageInit::UNSET;
}

Kelto::Enumerator AssetStorage::Init()
{
    if (inited != AssetStorageInit::UNSET)
        co_return;
    // Set before the first yield, so that an Init started meanwhile does not read again. That
    // second call ends at once without waiting; only READ tells that the information is in.
    inited = AssetStorageInit::READING;
    const std::string address = AssetHost::GetAssetRoot()->ToUTF8() + LudraLiterals::kBundleManifestFile;
    Kelto::Ref<LudraEngine::WWW> www = Kelto::New<LudraEngine::WWW>(Kelto::Str(address));
    co_yield www.Get();
    if (!www->get_isDone() || www->get_error() != nullptr)
    {
        const std::string problem = www->get_error() != nullptr ? www->get_error()->ToUTF8() : "not finished";
        www->Dispose();
        Kelto::Raise<System::InvalidOperationException>("The asset-bundle manifest could not be read (" + address +
                                                        "): " + problem);
    }
    System::String* text = www->get_text();
    www->Dispose();
    ABManifestImpl* manifest = ABManifestImpl::FromJson(text);
    abManifest = manifest;
    // The manager shares this one object, so information that LoadABInfo puts into it later counts
    // there at once.
    abManager->manifest = manifest;
    co_yield static_cast<StepSequence*>(LoadAllABInfo(manifest->abInfoNames));
    inited = AssetStorageInit::READ;
}

Kelto::Enumerator AssetStorage::LoadAllABInfo(NameList* abInfoNames)
{
    const int32_t count = abInfoNames != nullptr ? abInfoNames->get_Count() : 0;
    for (int32_t i = 0; i < count; ++i)
        co_yield FiberJoin::Create(static_cast<StepSequence*>(LoadABInfo(abInfoNames->get_Item(i))));
}

Kelto::Enumerator AssetStorage::LoadABInfo(System::String* abInfoName)
{
    // The names come from the manifest, a file of the bundle folder.
    if (!ABLoader::IsPlainName(abInfoName))
    {
        // A refused name only leaves its bundle without information; the remaining names are still
        // read.
        LudraEngine::Debug::Log(Kelto::Str("Asset-bundle information refused (not a plain name): " + Text(abInfoName)));
        co_return;
    }
    const std::string address =
        AssetHost::GetAssetRoot()->ToUTF8() + abInfoName->ToUTF8() + LudraLiterals::kBundleInfoSuffix;
    Kelto::Ref<LudraEngine::WWW> www = Kelto::New<LudraEngine::WWW>(Kelto::Str(address));
    co_yield www.Get();
    System::String* text = www->get_text();
    www->Dispose();
    abManifest->PutABInfo(ABInfoImpl::FromJson(text));
}

System::String* AssetStorage::GetPrefabKey(System::String* abName, System::String* aName)
{
    // The names "ui" and "Panel" give "ui::Panel".
    return Kelto::Str(Text(abName) + kPrefabKeySeparator + Text(aName));
}

Kelto::Enumerator AssetStorage::LoadAsset(System::String* abName, System::String* aName, System::Type* type,
                                          Kelto::Array<System::Object*>* into)
{
    Kelto::Ref<ABResult> bundle = abManager->LoadAB(abName);
    co_yield static_cast<CResult*>(bundle.Get());
    LudraEngine::AssetBundle* ab = bundle->get_IsSucceed() ? bundle->get_Result() : nullptr;
    if (!LudraEngine::Object::op_Implicit(ab) || aName == nullptr)
        co_return;
    // Asked through the manager, not the bundle itself, so that the bundle is held while the
    // request runs; otherwise the cleaner could unload it once it was idle for AB_LIFETIME.
    Kelto::Ref<LudraEngine::AssetBundleRequest> request = abManager->LoadAssetAsync(abName, aName, type);
    if (request == nullptr)
        co_return;
    co_yield request.Get();
    if (request->get_isDone())
        (*into)[0] = request->get_asset();
}

PrefabPrototype* AssetStorage::KeptPrototype(System::String* abName, System::String* aName)
{
    PrefabPrototype* kept = nullptr;
    if (!prefabPrototypeMap->TryGetValue(GetPrefabKey(abName, aName), kept) || kept->disposed)
        return nullptr;
    return kept;
}

// A kept prototype answers at once, a load under way is waited for, and otherwise this call loads
// while later ones wait on mine. No yield lies between the lookups and the entry in
// prefabLoadingMap, so two calls for one key cannot both start a load.
Kelto::Enumerator AssetStorage::LoadPrototype(System::String* abName, System::String* aName,
                                              Kelto::Array<System::Object*>* into)
{
    Kelto::Ref<System::String> key = GetPrefabKey(abName, aName);
    PrefabPrototype* kept = nullptr;
    if (prefabPrototypeMap->TryGetValue(key, kept))
    {
        (*into)[0] = kept;
        co_return;
    }
    SimpleCResult* pending = nullptr;
    if (prefabLoadingMap->TryGetValue(key, pending))
    {
        co_yield static_cast<CResult*>(pending);
        if (prefabPrototypeMap->TryGetValue(key, kept))
            (*into)[0] = kept;
        co_return;
    }
    Kelto::Ref<SimpleCResult> mine = Kelto::New<SimpleCResult>();
    prefabLoadingMap->set_Item(key, mine);
    auto* slot = Kelto::Array<System::Object*>::New(1);
    co_yield static_cast<StepSequence*>(
        LoadAsset(abName, aName, LudraEngine::TypeOfClass<LudraEngine::GameObject>(), slot));
    // Removed whatever the outcome, so a request after a failed load starts a new one instead of
    // joining a finished result.
    prefabLoadingMap->Remove(key);
    auto* loaded = dynamic_cast<LudraEngine::Object*>(static_cast<System::Object*>((*slot)[0]));
    if (!LudraEngine::Object::op_Implicit(loaded))
    {
        mine->SetError();
        co_return;
    }
    try
    {
        StorePrototype(key, loaded);
    }
    catch (...)
    {
        // StorePrototype raises for an asset that is no game object; the waiting calls must be
        // released before the exception goes on.
        mine->SetError();
        throw;
    }
    // Comes after the store, because a waiter that resumes looks the key up in prefabPrototypeMap.
    mine->SetSucceed();
    if (prefabPrototypeMap->TryGetValue(key, kept))
        (*into)[0] = kept;
}

void AssetStorage::StorePrototype(System::String* key, LudraEngine::Object* loaded)
{
    prefabPrototypeMap->set_Item(key, Kelto::New<PrefabPrototype>(loaded, key));
}

Kelto::Enumerator AssetStorage::LoadAllAssets(System::String* abName, System::Type* type,
                                              Kelto::Array<System::Object*>* into)
{
    Kelto::Ref<ABResult> bundle = abManager->LoadAB(abName);
    co_yield static_cast<CResult*>(bundle.Get());
    LudraEngine::AssetBundle* ab = bundle->get_IsSucceed() ? bundle->get_Result() : nullptr;
    // Runs in the same step as the check, with no yield between, so the bundle needs no hold as in
    // LoadAsset.
    if (LudraEngine::Object::op_Implicit(ab))
        (*into)[0] = ab->LoadAllAssets(type);
}

void AssetStorage::Back(LudraEngine::Object* obj)
{
    LudraEngine::Object::Destroy(obj);
}

void AssetStorage::OnPrefabDestroy(System::String* key)
{
    PrefabPrototype* kept = nullptr;
    if (key == nullptr || !prefabPrototypeMap->TryGetValue(key, kept) || kept->HasRef())
        return;
    // Marks the prototype, so code still holding it gets an exception from Instantiate; with the
    // key gone, the next LoadPrototype loads the prefab again.
    kept->Dispose();
    prefabPrototypeMap->Remove(key);
}

void AssetStorage::Dispose()
{
    abManager->Dispose();
    prefabPrototypeMap->Clear();
}

KELTO_DEFINE_ENUM(AssetStorageInit, ::Kelto::kGameAssembly, "vask.zuv.basal", "AssetStorageInit")
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::PrefabToken)
KELTO_DEFINE(vask::zuv::basal::PrefabPrototype)
KELTO_DEFINE(vask::zuv::basal::AssetStorage)
