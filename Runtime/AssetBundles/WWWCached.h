// A bundle download answered from the download cache when the cache holds an
// item for its URL and version, and downloaded into the cache otherwise. The
// answer from the cache makes no request at all: the bundle is opened from
// the item's files at creation and handed out once the caller asks for it.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/WWW/WWW.h"

class AssetBundle;

class WWWCached final : public WWW
{
public:
    // The caller holds one reference; null when no download can be made.
    static WWWCached* Create(const std::string& url, const Hash128& versionHash, uint32_t expectedCRC);

    // Blocks until done. The downloaded bundle, or the one opened from the
    // cache; null when neither could be made.
    AssetBundle* GetAssetBundle();
    bool WasAnsweredFromCache() const { return m_Inner == nullptr; }

    const uint8_t* GetData() override;
    size_t GetSize() override;
    size_t GetPartialSize() override;
    double GetETA() override;
    void LockPartialData() override;
    void UnlockPartialData() override;
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override;
    const char* GetError() override;
    std::string GetUrl() override { return m_URL; }
    std::string GetResponseHeaders() override;
    bool HasDownloadedOrMayBlock() override;
    void BlockUntilDone() override;
    int GetType() const override { return kCachedDownload; }
    bool IsDownloadingDone() override;

private:
    WWWCached(const std::string& url, const Hash128& versionHash, uint32_t expectedCRC);
    ~WWWCached() override;

    std::string m_URL;
    WWW* m_Inner = nullptr;
    int32_t m_CachedBundleID = 0;
    bool m_HandedOut = false;
};

// The bundle of a finished download (null while it neither has finished nor
// may block): a cached download's own, else extracted from its web stream
// with the compatibility check on.
AssetBundle* ExtractAssetBundle(WWW& download);
