// One bundle's part of a content builder description in tools/assetwriter
// (main-bundles.txt and its siblings), for tests that load what the running
// game loads. The including test target defines LUDRA_SOURCE_ROOT.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace vask::zuv::testing
{
// From the bundle's line up to the next bundle; empty when the file or the
// bundle is missing.
inline std::string ContentBuilderBundle(const char* file, const char* bundle)
{
    std::ifstream in(std::string(LUDRA_SOURCE_ROOT) + "/tools/assetwriter/" + file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    const size_t start = all.find(std::string("bundle ") + bundle + "\n");
    if (start == std::string::npos)
        return "";
    const size_t end = all.find("\nbundle ", start + 1);
    return all.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
}
}  // namespace vask::zuv::testing
