// The bundle cache: each bundle of the streaming assets read once and handed
// to every request for it, requests made during a read joining that read,
// and bundles nobody asked for during AB_LIFETIME seconds unloaded again,
// one per pass of the cleaner, oldest load first.
//
// Invariants: a name is in abWrapCache_map exactly when its wrap is in
// abWrapCache_list (in the order the loads completed); at most one loader
// exists per name; a name leaves loadingMap before its wrap is cached.
//
// A bundle is read only when its name is a plain file name and the
// manifest's information vouches for it: the bytes read must have the
// information's size and MD5. Otherwise, and when the file gives no bundle,
// the load fails: nothing is cached and every waiting result finishes with
// its error flag.
//
// An asset loaded out of a cached bundle through LoadAssetAsync holds the
// bundle while the load runs and for AB_LIFETIME after the cleaner sees it
// end: its asset is read out of the bundle once it reports done.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/CResult.h"

namespace LudraEngine
{
class AssetBundle;
class AssetBundleRequest;
class AsyncOperation;
}  // namespace LudraEngine
namespace System
{
class Type;
}
namespace vask::zuv::basal
{
class ABInfo;
class ABManifest;
using ABResult = SimpleCResultOf<LudraEngine::AssetBundle*>;

// One loaded bundle.
class ABWrap : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using LoadList = System::Collections::Generic::List<LudraEngine::AsyncOperation*>;

    KELTO_METHOD_DECL(static ABWrap*, Create, (System::String * name, LudraEngine::AssetBundle* ab, int32_t totalBytes));
    KELTO_PROPERTY_GET_DECL(LudraEngine::AssetBundle*, AB, { return ab; })
    KELTO_PROPERTY_GET_DECL(System::String*, Name, { return name; })
    KELTO_PROPERTY_GET_DECL(int32_t, TotalBytes, { return totalBytes; })
    // Real seconds since the load or the last hand-out.
    KELTO_PROPERTY_GET_DECL(float, IdleTime, ;)
    KELTO_METHOD_DECL(void, Renewal, ());
    // Unloads the bundle; what was loaded out of it stays.
    KELTO_METHOD_DECL(void, Dispose, ()) override;
    // An asset load out of the bundle, which holds it until it ends.
    void AddLoad(LudraEngine::AsyncOperation* load);
    // Whether a load holds the bundle: one under way, or one that ended
    // since the last ask (the idle time restarts then).
    bool HeldByLoads();

    KELTO_MEMBER(LudraEngine::AssetBundle*, ab);
    KELTO_MEMBER(System::String*, name);
    KELTO_MEMBER(float, lastActiveTime);
    KELTO_MEMBER(int32_t, totalBytes);
    // Asset loads out of the bundle not yet seen ended.
    KELTO_MEMBER(LoadList*, loads);
};

// One read under way, with every result waiting for it.
class ABLoader : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using Callback = Kelto::Delegate<void(ABLoader*, ABWrap*, bool)>;
    using ResultList = System::Collections::Generic::List<ABResult*>;

    // info vouches for the file; none fails the load.
    static ABLoader* Create(System::String* name, ABResult* loadResult, ABInfo* info);
    KELTO_METHOD_DECL(void, AddLoadResult, (ABResult * loadResult)) { loadResultList->Add(loadResult); }
    KELTO_PROPERTY_GET_DECL(System::String*, Name, { return name; })
    KELTO_PROPERTY_GET_DECL(ResultList*, LoadResultList, { return loadResultList; })
    // Starts the read as a fiber; its identifier.
    KELTO_METHOD_DECL(uint32_t, Load, (Callback * callback));
    KELTO_METHOD_DECL(void, Dispose, ()) override {}

    // A plain file name: not empty, no separator, no "..".
    static bool IsPlainName(System::String* name);

    KELTO_MEMBER(System::String*, name);
    KELTO_MEMBER(ResultList*, loadResultList);
    KELTO_MEMBER(ABInfo*, info);

private:
    Kelto::Enumerator DoLoad(Callback* callback);
};

class ABManager : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    static constexpr float AB_LIFETIME = 3.0f;
    // The cleaner's waits: with nothing cached, and between passes.
    static constexpr float kEmptyWait = 2.0f;
    static constexpr float kPassWait = 1.0f;
    using WrapMap = System::Collections::Generic::Dictionary<System::String*, ABWrap*>;
    using WrapList = System::Collections::Generic::List<ABWrap*>;
    using LoaderMap = System::Collections::Generic::Dictionary<System::String*, ABLoader*>;

    void Ctor();
    // At once: finished for a cached bundle (its idle time renewed), else
    // finishing when the read under way, or a new one, ends.
    KELTO_METHOD_DECL(ABResult*, LoadAB, (System::String * name));
    // Unloads and forgets every cached bundle; reads under way go on.
    KELTO_METHOD_DECL(void, Dispose, ()) override;
    // Starts loading the asset aName of the type out of the cached bundle
    // name, which the load holds; none when the bundle is not cached or
    // holds nothing.
    LudraEngine::AssetBundleRequest* LoadAssetAsync(System::String* name, System::String* aName, System::Type* type);

    KELTO_METHOD_DECL(void, LoadCallback, (ABLoader * loader, ABWrap* abWrap, bool succeed));
    KELTO_METHOD_DECL(Kelto::Enumerator, AutoClean, ());
    // One pass of the cleaner: unloads the oldest wrap idle past
    // AB_LIFETIME that no asset load holds, if any; whether one went.
    bool CleanOnce();

    // What vouches for the bundles (the asset storage's manifest), or none.
    KELTO_MEMBER(ABManifest*, manifest);
    KELTO_MEMBER(WrapMap*, abWrapCache_map);
    KELTO_MEMBER(WrapList*, abWrapCache_list);
    KELTO_MEMBER(LoaderMap*, loadingMap);
    KELTO_MEMBER(bool, cleanRunning);
    // The cleaner's passes so far, to watch it.
    KELTO_MEMBER(int32_t, cleanerWakes);
};
}  // namespace vask::zuv::basal
