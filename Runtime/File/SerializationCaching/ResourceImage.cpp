/*
 * Loads a whole companion file into one owned buffer at construction, or keeps just its path when
 * streamed.
 */
#include "Runtime/File/SerializationCaching/ResourceImage.h"

#include "Runtime/File/FileVFS.h"

ResourceImage::ResourceImage(const char* path, bool streamed) : m_Path(path)
{
    if (streamed)
        return;
    const int length = GetFileLength(path);
    // Data stays null and size zero in this case.
    if (length <= 0)
        return;
    m_Data = static_cast<uint8_t*>(malloc_internal(static_cast<size_t>(length), 16, kMemResource, 0, "", __LINE__));
    m_Size = static_cast<uint32_t>(length);
    ReadFromFile(path, m_Data, 0, length);
}

ResourceImage::~ResourceImage()
{
    free_alloc_internal(m_Data, kMemResource);
}
