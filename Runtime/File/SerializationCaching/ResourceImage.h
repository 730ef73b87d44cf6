// Companion files of bulk data beside a serialized file.
#pragma once

#include <cstdint>

#include "Runtime/Containers/LudraStr.h"

class ResourceImage
{
public:
    // Streamed images only keep the path; others read the whole file.
    ResourceImage(const char* path, bool streamed);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    uint8_t* GetData() const { return m_Data; }
    uint32_t GetSize() const { return m_Size; }
    const LudraStr& GetPath() const { return m_Path; }

private:
    uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    LudraStr m_Path;
};

enum ResourceImageIndex
{
    kResourceImageGPU = 0,     // "resG"
    kResourceImage = 1,        // "res"
    kStreamingResourceImage = 2,  // "resS"
    kResourceImageCount = 3,
};

struct ResourceImageGroup
{
    ResourceImage* resourceImages[kResourceImageCount] = {};
};
