/*
 * Gathers the counters, timings and screen memory of a frame. Callers add to m_Draw and m_Block
 * while the frame runs, and ResetFrame zeroes both. A timing starts with BeginFrameStats and ends
 * with one of the two End methods, which share m_FrameStart and differ in the total they add to.
 * The Copy methods carry either the draw half or the client half from one object to another, so
 * the two halves can be passed on separately.
 */
#include "Runtime/GfxDevice/GfxDeviceStats.h"

#include <algorithm>
#include <chrono>
#include <cstring>

double GfxDeviceStats::GetTimeSinceStartup()
{
    // The start is set on the first call, so that call returns a value close to zero.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int64_t GfxDeviceStats::GetTicks()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void GfxDeviceStats::SetScreenParams(int width, int height, int perSampleBytesA, int onceBytes, int perSampleBytesB,
                                     int samples)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    if (perSampleBytesA >= 0)
        m_ScreenSampleBytesA = perSampleBytesA;
    if (onceBytes >= 0)
        m_ScreenOnceBytes = onceBytes;
    if (perSampleBytesB >= 0)
        m_ScreenSampleBytesB = perSampleBytesB;
    if (samples >= 0)
        m_ScreenSamples = samples;
    // Widening the width first keeps the product in 64 bits. A sample count of 0 is stored as it
    // is but weighs as 1. With 1024 x 768, 4 bytes once, 4 + 0 per sample and 4 samples, it is
    // 786432 * (4 + 4 * 4) = 15728640.
    m_ScreenBytes = int64_t(m_ScreenWidth) * m_ScreenHeight *
                    (m_ScreenOnceBytes + std::max(m_ScreenSamples, 1) * (m_ScreenSampleBytesA + m_ScreenSampleBytesB));
}

void GfxDeviceStats::ResetFrame()
{
    m_Draw = DrawStats();
    std::memset(m_Client, 0, sizeof(m_Client));
    std::memset(m_Block, 0, sizeof(m_Block));
}

void GfxDeviceStats::ResetClientStats()
{
    std::memset(m_Client, 0, sizeof(m_Client));
    m_ClientFrameTime = 0.0f;
}

void GfxDeviceStats::BeginFrameStats()
{
    m_InsideFrame = true;
    m_FrameStart = GetTimeSinceStartup();
}

void GfxDeviceStats::EndClientFrameStats()
{
    m_InsideFrame = false;
    // Adds to the total, so several begin and end pairs sum up until ResetClientStats.
    m_ClientFrameTime += float(GetTimeSinceStartup() - m_FrameStart);
}

void GfxDeviceStats::EndRenderFrameStats()
{
    m_InsideFrame = false;
    m_RenderFrameTime += float(GetTimeSinceStartup() - m_FrameStart);
}

void GfxDeviceStats::CopyAllDrawStats(const GfxDeviceStats& from)
{
    m_Draw = from.m_Draw;
    m_RenderFrameTime = from.m_RenderFrameTime;
    std::memcpy(m_Block, from.m_Block, sizeof(m_Block));
}

void GfxDeviceStats::CopyClientStats(const GfxDeviceStats& from)
{
    std::memcpy(m_Client, from.m_Client, sizeof(m_Client));
    m_ClientFrameTime = from.m_ClientFrameTime;
}

void GfxDeviceStats::AddDynamicBatch(uint32_t primitives, uint32_t vertices, uint32_t objects, int64_t ticks)
{
    AddDynamicBatching(primitives, vertices, objects);
    m_Draw.dynamicBatchingTicks += ticks;
}

void GfxDeviceStats::AddDynamicBatching(uint32_t primitives, uint32_t vertices, uint32_t objects)
{
    m_Draw.dynamicBatches++;
    m_Draw.dynamicBatchedObjects += int32_t(objects);
    m_Draw.dynamicBatchedTriangles += int32_t(primitives);
    m_Draw.dynamicBatchedVertices += int32_t(vertices);
}

void GfxDeviceStats::AddStaticBatch(uint32_t primitives, uint32_t vertices, uint32_t objects)
{
    m_Draw.staticBatches++;
    m_Draw.staticBatchedObjects += int32_t(objects);
    m_Draw.staticBatchedTriangles += int32_t(primitives);
    m_Draw.staticBatchedVertices += int32_t(vertices);
}
