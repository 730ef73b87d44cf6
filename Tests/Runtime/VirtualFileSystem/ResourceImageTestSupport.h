// Resource images for reader tests: one made from bytes (written to a
// temporary file that the image reads whole, then removed) and a reader
// told to take its next arrays from it.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/File/SerializationCaching/CachedReader.h"
#include "Runtime/File/SerializationCaching/ResourceImage.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"

namespace imagetest
{
inline std::unique_ptr<ResourceImage> ImageOf(const void* bytes, size_t size)
{
    std::string path = ::testing::TempDir() + "ludra-resource-image-XXXXXX";
    const int fd = mkstemp(path.data());
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, bytes, size), ssize_t(size));
    close(fd);
    const bool started = GetFileSystemPtr() != nullptr;
    if (!started)
        FileSystem::Start();
    auto image = std::make_unique<ResourceImage>(path.c_str(), false);
    if (!started)
        FileSystem::Shutdown();
    std::remove(path.c_str());
    return image;
}

// The image as the reader's "res" image, set active.
inline void SetActiveImage(CachedReader& reader, ResourceImage& image)
{
    ResourceImageGroup group;
    group.resourceImages[kResourceImage] = &image;
    reader.InitResourceImages(group);
    reader.SetActiveResourceImage(kResourceImage);
}
}  // namespace imagetest
