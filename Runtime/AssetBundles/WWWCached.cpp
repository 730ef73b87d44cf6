/*
 * Stands for a bundle download that is served either by the cache or by an inner download, a
 * choice made once in Create. The overrides forward to the inner download when there is one, and
 * otherwise report a finished download with no data and no error. The bundle from the cache is
 * remembered by instance ID, because it can be unloaded while the download lives on.
 * GetAssetBundle marks it as handed out, and the destructor unloads it only if that never
 * happened.
 */
#include "Runtime/AssetBundles/WWWCached.h"

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoading.h"
#include "Runtime/BaseClasses/BaseObject.h"

WWWCached::WWWCached(const std::string& url, const Hash128& versionHash, uint32_t expectedCRC)
    : WWW(true, versionHash, expectedCRC), m_URL(url)
{
}

WWWCached::~WWWCached()
{
    if (m_Inner != nullptr)
        m_Inner->Release();
    // Nobody asked for the bundle opened from the cache: it must not stay
    // loaded, holding its item, after its download is gone.
    else if (!m_HandedOut && Object::IDToPointer(m_CachedBundleID) != nullptr)
        UnloadAssetBundleByInstanceID(m_CachedBundleID, false);
}

WWWCached* WWWCached::Create(const std::string& url, const Hash128& versionHash, uint32_t expectedCRC)
{
    auto* cached = new WWWCached(url, versionHash, expectedCRC);
    if (AssetBundle* bundle = LoadAssetBundleFromCache(url, versionHash, true))
    {
        cached->m_CachedBundleID = bundle->GetInstanceID();
        return cached;
    }
    // The cache was asked by URL and version alone; the expected CRC goes to the inner download.
    cached->m_Inner = WWW::Create(url, nullptr, 0, HeaderMap(), true, versionHash, expectedCRC);
    if (cached->m_Inner == nullptr)
    {
        // The destructor is private and the object is counted, so a failed creation gives up its
        // reference instead of deleting.
        cached->Release();
        return nullptr;
    }
    return cached;
}

AssetBundle* WWWCached::GetAssetBundle()
{
    BlockUntilDone();
    if (m_Inner != nullptr)
        return ExtractAssetBundle(m_Inner->GetLudraWebStream(), m_URL, true);
    // The bundle may have been unloaded since: then there is none.
    Object* object = m_CachedBundleID != 0 ? Object::IDToPointer(m_CachedBundleID) : nullptr;
    // The cast below relies on this type check, since the ID is looked up afresh on each call.
    if (object == nullptr || !object->IsDerivedFrom(ClassID_AssetBundle))
        return nullptr;
    // From here on unloading the bundle is the caller's business, and the destructor leaves it
    // alone.
    m_HandedOut = true;
    return static_cast<AssetBundle*>(object);
}

const uint8_t* WWWCached::GetData()
{
    return m_Inner != nullptr ? m_Inner->GetData() : nullptr;
}

size_t WWWCached::GetSize()
{
    return m_Inner != nullptr ? m_Inner->GetSize() : 0;
}

size_t WWWCached::GetPartialSize()
{
    return m_Inner != nullptr ? m_Inner->GetPartialSize() : 0;
}

double WWWCached::GetETA()
{
    return m_Inner != nullptr ? m_Inner->GetETA() : 0.0;
}

void WWWCached::LockPartialData()
{
    if (m_Inner != nullptr)
        m_Inner->LockPartialData();
}

void WWWCached::UnlockPartialData()
{
    if (m_Inner != nullptr)
        m_Inner->UnlockPartialData();
}

void WWWCached::Cancel()
{
    if (m_Inner != nullptr)
        m_Inner->Cancel();
}

float WWWCached::GetProgress()
{
    // An answer from the cache counts as complete, so callers that wait for 1 go on at once.
    return m_Inner != nullptr ? m_Inner->GetProgress() : 1.0f;
}

float WWWCached::GetUploadProgress()
{
    return m_Inner != nullptr ? m_Inner->GetUploadProgress() : 1.0f;
}

const char* WWWCached::GetError()
{
    return m_Inner != nullptr ? m_Inner->GetError() : nullptr;
}

std::string WWWCached::GetResponseHeaders()
{
    return m_Inner != nullptr ? m_Inner->GetResponseHeaders() : std::string();
}

bool WWWCached::HasDownloadedOrMayBlock()
{
    return m_Inner == nullptr || m_Inner->HasDownloadedOrMayBlock();
}

void WWWCached::BlockUntilDone()
{
    if (m_Inner != nullptr)
        m_Inner->BlockUntilDone();
}

bool WWWCached::IsDownloadingDone()
{
    // The inner download's stream decides, as for any download.
    return m_Inner == nullptr || m_Inner->IsDone();
}

AssetBundle* ExtractAssetBundle(WWW& download)
{
    // Asked first so that BlockUntilDone is not entered for a download that is unfinished and may
    // not block.
    if (!download.HasDownloadedOrMayBlock())
        return nullptr;
    download.BlockUntilDone();
    // A cached download must use its own method, because one answered from the cache has no inner
    // download to extract from.
    if (download.GetType() == WWW::kCachedDownload)
        return static_cast<WWWCached&>(download).GetAssetBundle();
    return ExtractAssetBundle(download.GetLudraWebStream(), download.GetUrl(), true);
}
