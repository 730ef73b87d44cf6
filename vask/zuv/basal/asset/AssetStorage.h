// The one place game code takes assets from: the manifest and every
// bundle's information read at start, an asset of a type loaded out of a
// bundle (through the bundle cache) and handed over as the caller's own
// copy, by callback or as a result. A prefab is kept as a prototype on its
// first load; later loads clone it without the bundle, and the prototype
// goes when the last clone made from it is destroyed.
//
// Loads that end without an asset (a failed or empty bundle, a missing
// asset, a prefab that is no game object) call no callback; a result form
// finishes with its error flag. Two prefab loads of one key that overlap
// share the first one's read, so there is one prototype.
#pragma once

#include <cstdint>
#include <type_traits>

#include "LudraEngine/AssetBundle.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/Callbacks.h"
#include "vask/zuv/basal/asset/ABManager.h"
#include "vask/zuv/basal/asset/ABManifest.h"
#include "vask/zuv/basal/asset/AssetHost.h"

namespace vask::zuv::basal
{
// Marks a prefab clone and counts the live clones of each prefab key.
class PrefabToken : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using CountMap = System::Collections::Generic::Dictionary<System::String*, int32_t>;
    using KeyMap = System::Collections::Generic::Dictionary<int32_t, System::String*>;

    KELTO_METHOD_DECL(static void, AddRef, (System::String * key, int32_t objID));
    // Lowers the key's count and tells the context's storage.
    KELTO_METHOD_DECL(static void, RemoveRef, (System::String * key));
    KELTO_METHOD_DECL(static bool, HasRef, (System::String * key));
    KELTO_METHOD_DECL(void, OnDestroy, ());

    // The clone's instance identifier, kept for OnDestroy.
    KELTO_MEMBER(int32_t, objID, .Flags(Kelto::kFieldNotSerialized | Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(CountMap*, key_refCount_map);
    KELTO_STATIC_MEMBER(KeyMap*, objID_key_map);
};

// One kept prefab.
class PrefabPrototype : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    // ArgumentException for an absent prototype or one that is no game object.
    void Ctor(LudraEngine::Object* loaded, System::String* prefabKey);
    // A counted clone; InvalidOperationException once disposed.
    KELTO_METHOD_DECL(LudraEngine::GameObject*, Instantiate, ());
    KELTO_METHOD_DECL(bool, HasRef, ()) { return PrefabToken::HasRef(key); }
    KELTO_METHOD_DECL(void, Dispose, ()) override;

    KELTO_MEMBER(LudraEngine::GameObject*, prototype);
    KELTO_MEMBER(System::String*, key);
    KELTO_MEMBER(bool, disposed);
};

// The three states of the storage's reading of its files.
enum class AssetStorageInit : int32_t
{
    UNSET = 0,
    READING = 1,
    READ = 2,
};
KELTO_ENUM(AssetStorageInit)

class AssetStorage : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using PrototypeMap = System::Collections::Generic::Dictionary<System::String*, PrefabPrototype*>;
    using PendingMap = System::Collections::Generic::Dictionary<System::String*, SimpleCResult*>;
    using NameList = System::Collections::Generic::List<System::String*>;

    void Ctor();
    // Reads the manifest and every information file; a second call ends at
    // once. A manifest that cannot be read raises (the fiber ends with it).
    KELTO_METHOD_DECL(Kelto::Enumerator, Init, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, LoadAllABInfo, (NameList * abInfoNames));
    KELTO_METHOD_DECL(Kelto::Enumerator, LoadABInfo, (System::String * abInfoName));
    KELTO_PROPERTY_GET_DECL(ABManifest*, AbManifest, { return abManifest; })
    KELTO_PROPERTY_GET_DECL(bool, Inited, { return inited == AssetStorageInit::READ; })

    // The asset aName of type T out of bundle abName, as the caller's own
    // copy: to the callback (the fiber's identifier returned), to the
    // function with the state, or as a result.
    template <class T>
    uint32_t Load(System::String* abName, System::String* aName, Callback<T*>* callback)
    {
        return AssetHost::StartFiber(static_cast<StepSequence*>(DoLoad<T, SimpleCResultOf<T*>>(abName, aName, callback, nullptr)));
    }
    template <class T, class TState>
    uint32_t Load(System::String* abName, System::String* aName, Kelto::Delegate<void(T*, TState)>* callback,
                  TState state)
    {
        return Load<T>(abName, aName, Kelto::New<CallbackWithState<T*, TState>>(callback, state));
    }
    // A prefab whose prototype is kept is cloned at once: the result is
    // finished on return.
    template <class T>
    SimpleCResultOf<T*>* Load(System::String* abName, System::String* aName)
    {
        auto* result = Kelto::New<SimpleCResultOf<T*>>();
        if constexpr (std::is_same_v<T, LudraEngine::GameObject>)
            if (PrefabPrototype* kept = KeptPrototype(abName, aName))
            {
                result->SetResult(kept->Instantiate());
                result->SetSucceed();
                return result;
            }
        AssetHost::StartFiber(static_cast<StepSequence*>(DoLoad<T>(abName, aName, Kelto::New<CallbackWithCResult<T*>>(result), result)));
        return result;
    }
    // Every asset of type T in the bundle, the bundle's own objects.
    template <class T>
    uint32_t LoadAll(System::String* abName, Callback<T*>* callback)
    {
        return AssetHost::StartFiber(static_cast<StepSequence*>(DoLoadAll<T, SimpleCResultOf<Kelto::Array<T*>*>>(abName, callback, nullptr)));
    }
    template <class T, class TState>
    uint32_t LoadAll(System::String* abName, Kelto::Delegate<void(Kelto::Array<T*>*, TState)>* callback, TState state)
    {
        return LoadAll<T>(abName, Kelto::New<CallbackWithState<T*, TState>>(callback, state));
    }
    template <class T>
    SimpleCResultOf<Kelto::Array<T*>*>* LoadAll(System::String* abName)
    {
        auto* result = Kelto::New<SimpleCResultOf<Kelto::Array<T*>*>>();
        AssetHost::StartFiber(static_cast<StepSequence*>(DoLoadAll<T>(abName, Kelto::New<CallbackWithCResult<T*>>(result), result)));
        return result;
    }

    // Destroys an object the storage gave out (a clone's reference goes with it).
    KELTO_METHOD_DECL(void, Back, (LudraEngine::Object * obj));
    KELTO_METHOD_DECL(static System::String*, GetPrefabKey, (System::String * abName, System::String* aName));
    // Drops the key's prototype once it has no clone left.
    KELTO_METHOD_DECL(void, OnPrefabDestroy, (System::String * key));
    KELTO_METHOD_DECL(void, Dispose, ()) override;

    KELTO_MEMBER(ABManager*, abManager);
    KELTO_MEMBER(PrototypeMap*, prefabPrototypeMap);
    // Prefab reads under way, by key: their results finish when the
    // prototype is stored (or the read failed).
    KELTO_MEMBER(PendingMap*, prefabLoadingMap);
    KELTO_MEMBER(AssetStorageInit, inited);
    KELTO_MEMBER(ABManifestImpl*, abManifest);

private:
    // The key's prototype when it is kept, or none.
    PrefabPrototype* KeptPrototype(System::String* abName, System::String* aName);
    // The loaded asset of type, or none.
    Kelto::Enumerator LoadAsset(System::String* abName, System::String* aName, System::Type* type,
                                Kelto::Array<System::Object*>* into);
    // The key's prototype once any read of it ends: a read of its own, or
    // the one already under way; none when it failed.
    Kelto::Enumerator LoadPrototype(System::String* abName, System::String* aName,
                                    Kelto::Array<System::Object*>* into);
    // The whole bundle's assets of the type, or none.
    Kelto::Enumerator LoadAllAssets(System::String* abName, System::Type* type,
                                    Kelto::Array<System::Object*>* into);
    void StorePrototype(System::String* key, LudraEngine::Object* loaded);

    template <class T, class R>
    Kelto::Enumerator DoLoad(System::String* abName, System::String* aName, Callback<T*>* callback, R* failing)
    {
        Kelto::Ref<Callback<T*>> done = callback;
        Kelto::Ref<R> failure = failing;
        auto* slot = Kelto::Array<System::Object*>::New(1);
        if constexpr (std::is_same_v<T, LudraEngine::GameObject>)
            co_yield static_cast<StepSequence*>(LoadPrototype(abName, aName, slot));
        else
            co_yield static_cast<StepSequence*>(LoadAsset(abName, aName, LudraEngine::TypeOfClass<T>(), slot));
        T* asset = nullptr;
        if constexpr (std::is_same_v<T, LudraEngine::GameObject>)
        {
            if (auto* kept = dynamic_cast<PrefabPrototype*>(static_cast<System::Object*>((*slot)[0])))
                asset = kept->Instantiate();
        }
        else if (auto* loaded = dynamic_cast<LudraEngine::Object*>(static_cast<System::Object*>((*slot)[0]));
                 LudraEngine::Object::op_Implicit(loaded))
            asset = dynamic_cast<T*>(LudraEngine::Object::Instantiate(loaded));
        if (asset == nullptr)
        {
            if (failure != nullptr)
                failure->SetError();
            co_return;
        }
        done->Invoke(asset);
    }
    template <class T, class R>
    Kelto::Enumerator DoLoadAll(System::String* abName, Callback<T*>* callback, R* failing)
    {
        Kelto::Ref<Callback<T*>> done = callback;
        Kelto::Ref<R> failure = failing;
        auto* slot = Kelto::Array<System::Object*>::New(1);
        co_yield static_cast<StepSequence*>(LoadAllAssets(abName, LudraEngine::TypeOfClass<T>(), slot));
        auto* loaded = dynamic_cast<Kelto::Array<LudraEngine::Object*>*>(static_cast<System::Object*>((*slot)[0]));
        if (loaded == nullptr)
        {
            if (failure != nullptr)
                failure->SetError();
            co_return;
        }
        auto* assets = Kelto::Array<T*>::New(loaded->m_Length);
        for (int32_t i = 0; i < loaded->m_Length; ++i)
            (*assets)[i] = dynamic_cast<T*>(static_cast<LudraEngine::Object*>((*loaded)[i]));
        done->Invoke(assets);
    }
};
}  // namespace vask::zuv::basal
