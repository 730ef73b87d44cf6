/*
 * Loads asset bundles by name, shares each among those who ask for it, and unloads it once it has
 * idled. LoadAB returns an ABResult at once: filled from the cache, joined to a load under way, or
 * left to a new ABLoader, whose fiber reads the bundle, checks it against its ABInfo and reports
 * to LoadCallback. The cache is a map and a list of the same wraps, so both must change together.
 * The first LoadAB also starts the cleaning fiber, which drops at most one idle bundle in each
 * pass.
 */
#include "vask/zuv/basal/asset/ABManager.h"

#include <string>

#include "LudraEngine/AssetBundle.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/WWW.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "vask/zuv/basal/asset/ABManifest.h"
#include "vask/zuv/basal/asset/AssetHost.h"
#include "vask/zuv/util/LocalData.h"

namespace vask::zuv::basal
{
namespace
{
void Log(const std::string& text)
{
    LudraEngine::Debug::Log(Kelto::Str(text));
}

// Why the downloaded bytes are not the bundle the information describes,
// or empty when they are.
std::string Mismatch(LudraEngine::WWW* www, ABInfo* info)
{
    // The checks run in order of need: after a read error the bytes mean nothing, and a wrong size
    // saves computing the digest.
    if (System::String* error = www->get_error())
        return error->ToUTF8();
    if (www->get_bytesDownloaded() != info->get_FileSize())
        return "its size " + std::to_string(www->get_bytesDownloaded()) + " is not " +
               std::to_string(info->get_FileSize());
    System::String* expected = info->get_MD5();
    System::String* digest = util::SecurityUtil::MD5(www->get_bytes());
    // Information without an MD5 counts as a mismatch. The texts are compared exactly, letter case
    // included.
    if (expected == nullptr || digest->ToUTF8() != expected->ToUTF8())
        return "its MD5 differs from its information's";
    return {};
}
}  // namespace

ABWrap* ABWrap::Create(System::String* name, LudraEngine::AssetBundle* ab, int32_t totalBytes)
{
    ABWrap* wrap = Kelto::New<ABWrap>();
    wrap->name = name;
    wrap->ab = ab;
    wrap->totalBytes = totalBytes;
    // Starts the idle time at zero; otherwise it would count from the start of the program and a
    // new bundle could look long unused.
    wrap->Renewal();
    return wrap;
}

float ABWrap::get_IdleTime()
{
    return LudraEngine::Time::get_realtimeSinceStartup() - lastActiveTime;
}

void ABWrap::Renewal()
{
    lastActiveTime = LudraEngine::Time::get_realtimeSinceStartup();
}

// Records a load so that HeldByLoads can keep the bundle while it runs. The ended ones are removed
// from the back, because RemoveAt shifts only entries the loop has already passed.
void ABWrap::AddLoad(LudraEngine::AsyncOperation* load)
{
    if (loads == nullptr)
        loads = Kelto::New<LoadList>();
    // A bundle asked for again and again never idles: its ended loads go here.
    for (int32_t i = loads->get_Count() - 1; i >= 0; --i)
        if (loads->get_Item(i)->get_isDone())
            loads->RemoveAt(i);
    loads->Add(load);
}

// A question with an effect. While a load runs the answer is true. The first call after the last
// load has ended empties the list, renews the wrap and still answers true, so the bundle stays for
// another full lifetime. Only a later call, finding the list empty, answers false.
bool ABWrap::HeldByLoads()
{
    if (loads == nullptr || loads->get_Count() == 0)
        return false;
    for (int32_t i = 0; i < loads->get_Count(); ++i)
        if (!loads->get_Item(i)->get_isDone())
            return true;
    // All ended; their assets may not be read out of the bundle yet.
    loads->Clear();
    Renewal();
    return true;
}

void ABWrap::Dispose()
{
    // Skips a bundle the engine has already destroyed. Passing false unloads the bundle but leaves
    // the assets loaded from it in use.
    if (LudraEngine::AssetBundle* bundle = ab; LudraEngine::Object::op_Implicit(bundle))
        bundle->Unload(false);
}

ABLoader* ABLoader::Create(System::String* name, ABResult* loadResult, ABInfo* info)
{
    ABLoader* loader = Kelto::New<ABLoader>();
    loader->name = name;
    loader->loadResultList = Kelto::New<ResultList>();
    // The first asker's result; later ones for the same name join through AddLoadResult while the
    // load runs.
    loader->loadResultList->Add(loadResult);
    loader->info = info;
    return loader;
}

// The name is joined to the asset root to form an address, so it must not be able to lead to
// another folder. "ui_main" passes; "a/b", "..", "a..b" and an empty name do not.
bool ABLoader::IsPlainName(System::String* name)
{
    if (name == nullptr)
        return false;
    const std::string text = name->ToUTF8();
    return !text.empty() && text.find('/') == std::string::npos && text.find('\\') == std::string::npos &&
           text.find("..") == std::string::npos && text.find('\0') == std::string::npos;
}

uint32_t ABLoader::Load(Callback* callback)
{
    return AssetHost::StartFiber(static_cast<System::Collections::IEnumerator*>(DoLoad(callback)));
}

// Each way out calls the callback once, with a wrap on success and null on refusal or failure.
// LoadCallback depends on this to clear the loading entry and answer those waiting.
Kelto::Enumerator ABLoader::DoLoad(Callback* callback)
{
    // Held in the coroutine's own frame, since the callback is needed again after the yield.
    Kelto::Ref<Callback> done = callback;
    if (!IsPlainName(name) || info == nullptr)
    {
        Log("Asset bundle refused (not a plain name, or no information vouches for it): " +
            (name != nullptr ? name->ToUTF8() : std::string("(none)")));
        done->Invoke(this, nullptr, false);
        co_return;
    }
    const std::string address =
        AssetHost::GetAssetRoot()->ToUTF8() + name->ToUTF8() + LudraLiterals::kBundleFileSuffix;
    Log("Asset bundle loading: " + address);
    Kelto::Ref<LudraEngine::WWW> www = Kelto::New<LudraEngine::WWW>(Kelto::Str(address));
    // Suspends the fiber until the read is over; what follows runs in a later turn.
    co_yield www.Get();
    LudraEngine::AssetBundle* bundle = nullptr;
    std::string problem = www->get_isDone() ? Mismatch(www, info) : "the read did not finish";
    // The bundle is asked for only once the bytes have matched, so a file that fails the check is
    // never opened as one.
    if (problem.empty() && (bundle = www->get_assetBundle()) == nullptr)
        problem = "the file holds no bundle";
    // Read before the request is disposed, as the wrap below needs it.
    const int32_t bytes = www->get_bytesDownloaded();
    www->Dispose();
    if (!problem.empty())
    {
        Log("Asset bundle failed: " + address + ": " + problem);
        done->Invoke(this, nullptr, false);
        co_return;
    }
    Log("Asset bundle loaded: " + address);
    done->Invoke(this, ABWrap::Create(name, bundle, bytes), true);
}

void ABManager::Ctor()
{
    abWrapCache_map = Kelto::New<WrapMap>();
    abWrapCache_list = Kelto::New<WrapList>();
    loadingMap = Kelto::New<LoaderMap>();
}

ABResult* ABManager::LoadAB(System::String* name)
{
    ABResult* result = Kelto::New<ABResult>();
    ABWrap* wrap = nullptr;
    ABLoader* loader = nullptr;
    if (name != nullptr && abWrapCache_map->TryGetValue(name, wrap))
    {
        // Asking again counts as use and restarts the idle time.
        wrap->Renewal();
        result->SetResult(wrap->ab);
        result->SetSucceed();
    }
    else if (name != nullptr && loadingMap->TryGetValue(name, loader))
        loader->AddLoadResult(result);
    else
    {
        // Without a manifest, or with a name it does not list, info stays null. The loader then
        // refuses the name, and the error reaches the caller through the same result as any other
        // failure.
        ABManifest* vouching = manifest;
        ABInfo* info = vouching != nullptr && vouching->HasABInfo(name) ? vouching->GetABInfo(name) : nullptr;
        loader = ABLoader::Create(name, result, info);
        if (name != nullptr)
            loadingMap->set_Item(name, loader);
        // Loading starts after the entry in loadingMap is set, because LoadCallback removes that
        // entry. Set afterwards, it could stay behind and later calls would join a loader that has
        // already ended.
        loader->Load(ABLoader::Callback::Bind<&ABManager::LoadCallback>(this));
    }
    // The flag keeps repeated calls from starting a second cleaner.
    if (!cleanRunning)
    {
        cleanRunning = true;
        AssetHost::StartFiber(static_cast<System::Collections::IEnumerator*>(AutoClean()));
    }
    return result;
}

void ABManager::LoadCallback(ABLoader* loader, ABWrap* abWrap, bool succeed)
{
    // Removed on failure as well, so the next LoadAB for the name starts a new load.
    if (loader->name != nullptr)
        loadingMap->Remove(loader->name);
    ABLoader::ResultList* waiting = loader->loadResultList;
    if (!succeed || abWrap == nullptr)
    {
        for (int32_t i = 0; i < waiting->get_Count(); ++i)
            waiting->get_Item(i)->SetError();
        return;
    }
    // A wrap already cached under this name leaves the list before the new one takes its place in
    // the map; otherwise the list would hold two wraps for one name.
    ABWrap* earlier = nullptr;
    if (abWrapCache_map->TryGetValue(abWrap->name, earlier))
        abWrapCache_list->Remove(earlier);
    abWrapCache_map->set_Item(abWrap->name, abWrap);
    abWrapCache_list->Add(abWrap);
    for (int32_t i = 0; i < waiting->get_Count(); ++i)
    {
        waiting->get_Item(i)->SetResult(abWrap->ab);
        waiting->get_Item(i)->SetSucceed();
    }
}

// Works only on a bundle already in the cache and starts no bundle load: null means it is not
// there or the engine has destroyed it. The request is recorded on the wrap, so the cleaner does
// not unload the bundle under it.
LudraEngine::AssetBundleRequest* ABManager::LoadAssetAsync(System::String* name, System::String* aName,
                                                           System::Type* type)
{
    ABWrap* wrap = nullptr;
    if (name == nullptr || !abWrapCache_map->TryGetValue(name, wrap))
        return nullptr;
    LudraEngine::AssetBundle* bundle = wrap->ab;
    if (!LudraEngine::Object::op_Implicit(bundle))
        return nullptr;
    LudraEngine::AssetBundleRequest* request = bundle->LoadAssetAsync(aName, type);
    wrap->AddLoad(request);
    return request;
}

bool ABManager::CleanOnce()
{
    for (int32_t i = 0; i < abWrapCache_list->get_Count(); ++i)
    {
        ABWrap* wrap = abWrapCache_list->get_Item(i);
        // The idle time is tested first because HeldByLoads may renew the wrap; it should be asked
        // only when the bundle is otherwise due to go.
        if (wrap->get_IdleTime() > AB_LIFETIME && !wrap->HeldByLoads())
        {
            abWrapCache_list->RemoveAt(i);
            abWrapCache_map->Remove(wrap->name);
            wrap->Dispose();
            // Returning here ends the walk right after RemoveAt, so the shifted indices are not
            // used, and a pass unloads one bundle at most.
            return true;
        }
    }
    return false;
}

Kelto::Enumerator ABManager::AutoClean()
{
    // Puts the first pass off to a later turn, so cleaning does not begin inside the LoadAB call
    // that started it.
    co_yield nullptr;
    for (;;)
    {
        ++cleanerWakes;
        // An empty cache has nothing to check, so the fiber sleeps by its own wait time and looks
        // again.
        if (abWrapCache_list->get_Count() == 0)
        {
            co_yield Kelto::New<LudraEngine::WaitForSeconds>(kEmptyWait);
            continue;
        }
        CleanOnce();
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(kPassWait);
    }
}

void ABManager::Dispose()
{
    // Going through the map alone is enough, since the list holds the same wraps.
    abWrapCache_map->ForEach([](System::String*, ABWrap* wrap) { wrap->Dispose(); });
    abWrapCache_map->Clear();
    abWrapCache_list->Clear();
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::ABWrap)
KELTO_DEFINE(vask::zuv::basal::ABLoader)
KELTO_DEFINE(vask::zuv::basal::ABManager)
