/*
 * Writes bundles into a streaming-assets folder: for each one its bytes and a JSON information
 * file, then a single manifest of the names. WriteStreamingAssets checks all names and sizes
 * before it opens a file, so a refused bundle leaves the folder untouched. Size and digest are
 * taken from the same bytes in memory that are written out. The manifest comes last and is written
 * only once the files it refers to are there. The folder must already exist, as nothing here
 * creates it.
 */
#include "tools/assetwriter/AssetWriter/StreamingAssetsWriter.h"

#include <openssl/evp.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <limits>

#include "Runtime/Literals/LudraAssetwriterLiterals.h"

namespace
{
// The name becomes part of a path, so separators and ".." are refused, the latter anywhere, as in
// "a..b". A NUL would cut the path short at c_str().
bool SafeName(const std::string& name)
{
    return !name.empty() && name.find('\0') == std::string::npos && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

bool WriteFile(const std::string& path, const void* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    // An empty file skips fwrite, since data() of an empty vector may be null.
    const bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may only fail to reach the disk at that point.
    return std::fclose(file) == 0 && ok;
}
}  // namespace

std::string StreamingAssetDigest(const std::vector<uint8_t>& bytes)
{
    // The buffer fits the largest digest EVP knows; size receives the real length, 16 bytes for
    // MD5, which makes 32 hex digits.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < size; ++i)
    {
        // High half first, so the byte 0xA7 becomes "a7".
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

std::string StreamingBundleInfoJson(const StreamingBundle& bundle)
{
    namespace L = LudraLiterals;
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
    json.StartObject();
    json.Key(L::kInfoNameKey);
    // Passing the length keeps the name whole whatever characters it holds, and the writer escapes
    // quotes and control characters.
    json.String(bundle.name.c_str(), rapidjson::SizeType(bundle.name.size()));
    json.Key(L::kInfoFileSizeKey);
    // The narrowing relies on the limit WriteStreamingAssets checks beforehand; a direct caller
    // has to keep to it as well.
    json.Int(int32_t(bundle.file.size()));
    json.Key(L::kInfoDigestKey);
    json.String(StreamingAssetDigest(bundle.file).c_str());
    json.Key(L::kInfoAssetListKey);
    json.StartArray();
    for (const auto& [instanceID, name] : bundle.assets)
    {
        json.StartObject();
        json.Key(L::kAssetInstanceIDKey);
        json.Int(instanceID);
        json.Key(L::kAssetNameKey);
        json.String(name.c_str(), rapidjson::SizeType(name.size()));
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return buffer.GetString();
}

// Names are listed without their file suffixes, in the order of the vector; no bundles give an
// empty array.
std::string StreamingManifestJson(const std::vector<StreamingBundle>& bundles)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
    json.StartObject();
    json.Key(LudraLiterals::kManifestNamesKey);
    json.StartArray();
    for (const StreamingBundle& bundle : bundles)
        json.String(bundle.name.c_str(), rapidjson::SizeType(bundle.name.size()));
    json.EndArray();
    json.EndObject();
    return buffer.GetString();
}

bool WriteStreamingAssets(const std::string& folder, const std::vector<StreamingBundle>& bundles, std::string& error)
{
    // A separate pass over all bundles, so that a bad last one is found before the first is
    // written.
    for (const StreamingBundle& bundle : bundles)
    {
        if (!SafeName(bundle.name))
        {
            error = "a bundle name inside the streaming-assets folder, not \"" + bundle.name + "\"";
            return false;
        }
        // The information file stores the size as a signed 32-bit number.
        if (bundle.file.size() > size_t(std::numeric_limits<int32_t>::max()))
        {
            error = "the bundle \"" + bundle.name + "\" is too large for its information file";
            return false;
        }
    }
    for (const StreamingBundle& bundle : bundles)
    {
        const std::string base = folder + "/" + bundle.name;
        const std::string info = StreamingBundleInfoJson(bundle);
        // The information file is attempted only after the bundle's own file succeeded. On a
        // failure the files written so far stay in the folder, and the manifest is not rewritten.
        if (!WriteFile(base + LudraLiterals::kBundleFileSuffix, bundle.file.data(), bundle.file.size()) ||
            !WriteFile(base + LudraLiterals::kBundleInfoSuffix, info.data(), info.size()))
        {
            error = "cannot write the bundle \"" + bundle.name + "\" into " + folder;
            return false;
        }
    }
    const std::string manifest = StreamingManifestJson(bundles);
    if (!WriteFile(folder + "/" + LudraLiterals::kBundleManifestFile, manifest.data(), manifest.size()))
    {
        error = "cannot write the bundle manifest into " + folder;
        return false;
    }
    return true;
}
