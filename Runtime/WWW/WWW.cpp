/*
 * Keeps the part of a download that does not depend on how its bytes are fetched: creation through
 * an installed factory, the reference count and the hand-over to a web stream. The concrete kind
 * calls FeedLudraWebStream as bytes arrive, and the first bytes decide whether a stream is made.
 * From then on IsDone, IsCached and the estimated size answer from the stream instead of the
 * transfer. A factory must be set before Create, which otherwise returns null.
 */
#include "Runtime/WWW/WWW.h"

#include <algorithm>

#include "Runtime/Literals/LudraCoreLiterals.h"
#include "Runtime/Literals/LudraWwwLiterals.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/WebStream/LudraWebStream.h"
#include "Runtime/WebStream/LudraWebStreamHeader.h"

namespace
{
std::atomic<WWW::Factory> gWWWFactory{nullptr};
std::atomic<bool> gDecompressionWaitedFor{false};
}

void WWW::SetFactory(Factory factory)
{
    gWWWFactory.store(factory);
}

WWW* WWW::Create(const std::string& url, const void* postData, size_t postLength, const HeaderMap& headers,
                 bool cached, const Hash128& versionHash, uint32_t expectedCRC)
{
    // The caller's map stays untouched; in the copy, a version header the caller gave is
    // overwritten.
    HeaderMap copy = headers;
    if (url.size() > 3 && url.compare(0, 4, "http") == 0)
        copy[LudraLiterals::kVersionHeader] = LudraLiterals::kEngineReleaseVersion;
    Factory factory = gWWWFactory.load();
    if (factory == nullptr)
        return nullptr;
    // Pointer and length are made to agree: a length without data becomes 0, and data of length 0
    // becomes null.
    return factory(url, postLength > 0 ? postData : nullptr, postData != nullptr ? postLength : 0, copy, cached,
                   versionHash, expectedCRC);
}

WWW::WWW(bool cached, const Hash128& versionHash, uint32_t expectedCRC)
    : m_VersionHash(versionHash), m_ExpectedCRC(expectedCRC), m_Cached(cached)
{
}

WWW::~WWW()
{
    if (m_WebStream != nullptr)
        m_WebStream->Release();
}

void WWW::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means the last reference has gone.
    if (m_RefCount.fetch_sub(1) == 1)
        delete this;
}

void WWW::SetDecompressionWaitedFor(bool wait)
{
    gDecompressionWaitedFor.store(wait);
}

bool WWW::IsDone()
{
    if (m_WebStream == nullptr)
        return IsDownloadingDone();
    if (gDecompressionWaitedFor.load() && IsDownloadingDone() && !m_WebStream->IsFinished())
        m_WebStream->WaitForThreadDecompression();
    return m_WebStream->IsFinished();
}

const char* WWW::GetError()
{
    if (m_Error.empty() && m_WebStream != nullptr && m_WebStream->IsFailed())
        m_Error = m_WebStream->GetError() + " URL: " + URLForMessages(GetUrl());
    return m_Error.empty() ? nullptr : m_Error.c_str();
}

bool WWW::IsCached() const
{
    return m_WebStream != nullptr ? m_WebStream->HasCacheURL() : m_Cached;
}

void WWW::SetThreadPriority(ThreadPriority priority)
{
    m_ThreadPriority = priority;
    if (m_WebStream != nullptr)
        m_WebStream->SetThreadPriority(priority);
}

uint32_t WWW::GetEstimatedDownloadSize()
{
    return m_WebStream != nullptr ? m_WebStream->GetCompleteFileSize() : 0;
}

bool WWW::WebStreamCanTakeMore() const
{
    // One run may span two buffers: keep room for both.
    return m_WebStream == nullptr ||
           m_WebStream->GetBuffersInFlight() < LudraWebStream::kMaxBuffersInFlight - 1;
}

void WWW::FeedLudraWebStream(bool downloadDone)
{
    if (!m_StreamDecided)
    {
        LockPartialData();
        LudraWebStreamHeader header;
        const uint8_t* data = GetData();
        const int result = data != nullptr ? ParseStreamHeader(header, data, data + GetPartialSize())
                                           : kStreamHeaderNeedMore;
        UnlockPartialData();
        if (result == kStreamHeaderInvalid)
            m_StreamDecided = true;
        else if (result == kStreamHeaderComplete)
        {
            // Only a cached download gives the stream its URL and version hash; the CRC goes along
            // either way.
            m_WebStream = m_Cached ? new LudraWebStream(GetUrl(), m_VersionHash, m_ExpectedCRC)
                                   : new LudraWebStream(std::string(), Hash128(), m_ExpectedCRC);
            m_WebStream->SetThreadPriority(m_ThreadPriority);
            m_WebStream->Retain();
            m_StreamDecided = true;
        }
    }
    // Until a stream exists m_BytesFed stays 0, so the first feed hands over all that was
    // collected: if 10 bytes were too few for the header and 4000 more complete it, the stream
    // gets 4010.
    if (m_WebStream == nullptr)
        return;
    LockPartialData();
    const size_t size = GetPartialSize();
    const uint8_t* data = GetData();
    if (size > m_BytesFed || downloadDone)
        m_WebStream->FeedDownloadData(data + m_BytesFed, size - m_BytesFed, downloadDone);
    m_BytesFed = size;
    UnlockPartialData();
}

double CalculateEta(size_t received, size_t expected, double startTime, double now)
{
    // The floor of 0.1 seconds keeps the division finite right after the start. With 500 of 2000
    // bytes after 5 seconds the speed is 100, so 15 seconds are left.
    const double elapsed = std::max(0.1, now - startTime);
    const double speed = double(received) / elapsed;
    if (speed <= 0)
        return 0;
    return double(expected > received ? expected - received : 0) / speed;
}
