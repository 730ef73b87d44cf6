/*
 * Checks the streaming-assets writer by what it leaves in a temporary folder. One test writes two
 * bundles and reads back their bytes, information files and manifest. The other passes names that
 * are empty or hold a path separator and expects a refusal.
 */
#include "tools/assetwriter/AssetWriter/StreamingAssetsWriter.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "Tests/Runtime/Serialize/Persistent/PersistentTestSupport.h"

using namespace persistenttest;

namespace
{
std::string ReadText(const std::string& path)
{
    // Binary mode keeps line endings as written, so the exact comparisons below hold on each
    // platform. A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
}  // namespace

TEST(StreamingAssetsWriterTest, InformationFilesGiveTheBundlesSizeDigestAndAssets)
{
    TempFolder folder;
    // Two assets share the name "login" on purpose: both must stay listed, told apart by
    // identifier.
    StreamingBundle ui{"ui", std::vector<uint8_t>{'a', 'b', 'c'}, {{2, "login"}, {6, "login"}, {9, "button"}}};
    StreamingBundle common{"common", std::vector<uint8_t>(1000, 7), {}};
    std::string error;
    ASSERT_TRUE(WriteStreamingAssets(folder.Path(""), {ui, common}, error)) << error;

    EXPECT_EQ(std::filesystem::file_size(folder.Path("ui.assetbundle")), 3u);
    EXPECT_EQ(std::filesystem::file_size(folder.Path("common.assetbundle")), 1000u);
    // The digest of "abc" is a well-known one.
    EXPECT_EQ(ReadText(folder.Path("ui.abinfo.json")),
              "{\"ABN\":\"ui\",\"FS\":3,\"MD5\":\"900150983cd24fb0d6963f7d28e17f72\",\"AssetInfoList\":"
              "[{\"IID\":2,\"N\":\"login\"},{\"IID\":6,\"N\":\"login\"},{\"IID\":9,\"N\":\"button\"}]}");
    rapidjson::Document info;
    info.Parse(ReadText(folder.Path("common.abinfo.json")).c_str());
    ASSERT_FALSE(info.HasParseError());
    EXPECT_EQ(info["FS"].GetInt(), 1000);
    EXPECT_EQ(std::string(info["MD5"].GetString()), StreamingAssetDigest(common.file));
    // A bundle without assets still gets the key, with an empty array.
    EXPECT_EQ(info[LudraLiterals::kInfoAssetListKey].Size(), 0u);
    // The manifest keeps the order of the bundles passed in.
    EXPECT_EQ(ReadText(folder.Path(LudraLiterals::kBundleManifestFile)), "{\"ABInfoNames\":[\"ui\",\"common\"]}");
}

TEST(StreamingAssetsWriterTest, BundleNamesStayInsideTheFolder)
{
    TempFolder folder;
    for (const char* name : {"../ui", "/etc/ui", "a/b", "", "a\\b"})
    {
        std::string error;
        EXPECT_FALSE(WriteStreamingAssets(folder.Path(""), {StreamingBundle{name, {}, {}}}, error)) << name;
        EXPECT_NE(error, "") << name;
    }
    // One check after the loop covers all five refusals.
    EXPECT_FALSE(std::filesystem::exists(folder.Path(LudraLiterals::kBundleManifestFile)));
}
