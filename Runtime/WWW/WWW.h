// The engine's download object: one request (GET, or POST with a body) whose
// received bytes become available while they arrive. A download that turns
// out to be a web stream hands its bytes to a LudraWebStream, which decodes
// them on its own thread; such a download is done when the stream is.
// The transfer itself is the platform kind's (WWWConnection.h).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Hash128.h"

class AudioClip;
class LudraWebStream;

class WWW
{
public:
    using HeaderMap = std::map<std::string, std::string>;
    enum Type
    {
        kPlatformDownload = 1,
        kCachedDownload = 2,
    };

    // Sets the engine's version header for http and https URLs; a body of
    // length 0 makes a GET. The caller holds one reference.
    static WWW* Create(const std::string& url, const void* postData, size_t postLength, const HeaderMap& headers,
                       bool cached = false, const Hash128& versionHash = Hash128(), uint32_t expectedCRC = 0);

    void Retain() { m_RefCount.fetch_add(1); }
    void Release();

    // With a web stream: the stream is finished; else the transfer ended.
    bool IsDone();
    // A run that must count the same frames however loaded the machine is
    // (a road on the headless player's virtual clock) has a finished
    // download's decompression waited for when it asks whether it is done,
    // rather than seeing it finish some frames later.
    static void SetDecompressionWaitedFor(bool wait);

    virtual const uint8_t* GetData() = 0;
    virtual size_t GetSize() = 0;
    virtual size_t GetPartialSize() = 0;
    virtual double GetETA() = 0;
    virtual void LockPartialData() {}
    virtual void UnlockPartialData() {}
    virtual void Cancel() = 0;
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    // Null without an error. The base reports a failed web stream's text
    // followed by " URL: " and the URL, built once.
    virtual const char* GetError();
    void SetError(const std::string& error) { m_Error = error; }
    virtual std::string GetUrl() = 0;
    virtual std::string GetResponseHeaders() { return m_ResponseHeaders; }
    virtual bool HasDownloadedOrMayBlock() = 0;
    virtual void BlockUntilDone() = 0;
    int GetSecurityPolicy() const { return 1; }
    virtual int GetType() const = 0;
    LudraWebStream* GetLudraWebStream() const { return m_WebStream; }
    bool IsCached() const;
    void SetThreadPriority(ThreadPriority priority);
    virtual bool IsDownloadingDone() = 0;
    // Called after each arrival of data (false) and once at the end (true).
    void FeedLudraWebStream(bool downloadDone);
    virtual uint32_t GetEstimatedDownloadSize();
    // The clip streaming from this download, if any; the clip sets it and
    // clears it when it lets the download go.
    AudioClip* GetAudioClip() const { return m_AudioClip; }
    void SetAudioClip(AudioClip* clip) { m_AudioClip = clip; }

    // The download that creates the platform kind; installed by it.
    using Factory = WWW* (*)(const std::string& url, const void* postData, size_t postLength,
                             const HeaderMap& headers, bool cached, const Hash128& versionHash,
                             uint32_t expectedCRC);
    static void SetFactory(Factory factory);

protected:
    WWW(bool cached, const Hash128& versionHash, uint32_t expectedCRC);
    virtual ~WWW();
    // A feeder must not wait: false while the stream holds as many buffers
    // as one more run of bytes could overfill.
    bool WebStreamCanTakeMore() const;
    bool IsOnlyHeldOnce() const { return m_RefCount.load() == 1; }

    std::string m_Error;
    std::string m_ResponseHeaders;

private:
    LudraWebStream* m_WebStream = nullptr;
    AudioClip* m_AudioClip = nullptr;
    size_t m_BytesFed = 0;
    Hash128 m_VersionHash;
    uint32_t m_ExpectedCRC;
    ThreadPriority m_ThreadPriority = ThreadPriority_Normal;
    std::atomic<int32_t> m_RefCount{1};
    bool m_StreamDecided = false;
    bool m_Cached;
};

// Estimated seconds left from what arrived since the start (seconds since start-up).
double CalculateEta(size_t received, size_t expected, double startTime, double now);
