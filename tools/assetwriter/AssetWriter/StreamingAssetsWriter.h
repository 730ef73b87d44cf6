// Writes the streaming-assets folder the game reads its bundles from: each
// bundle as "<name>.assetbundle", one information file per bundle (its name,
// file size, digest and assets) and the manifest that names them all.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct StreamingBundle
{
    std::string name;
    std::vector<uint8_t> file;  // the bundle file's bytes (a web stream)
    // (instance identifier, asset name) per asset, in file order.
    std::vector<std::pair<int32_t, std::string>> assets;
};

// The hex MD5 digest of bytes, as the information files store it.
std::string StreamingAssetDigest(const std::vector<uint8_t>& bytes);

// The JSON texts, for tests and the writer.
std::string StreamingBundleInfoJson(const StreamingBundle& bundle);
std::string StreamingManifestJson(const std::vector<StreamingBundle>& bundles);

// Writes into folder, which must exist. Bundle names that would leave it are
// refused; nothing is written then.
bool WriteStreamingAssets(const std::string& folder, const std::vector<StreamingBundle>& bundles, std::string& error);
