/*
 * Runs WriteContentFromDescription on short descriptions in a temporary folder and checks the
 * files, the summary and the error text that come back. The fixture's root serves as the writer's
 * base folder, so "config config" finds the two small source files made in SetUp, while the output
 * goes to a subfolder of the same root. Write passes a text in and Read loads a written file as
 * raw bytes, which lets the tests compare digests, sizes and whole bundles. Two tests cover
 * successful writing and two cover refusals.
 */
#include "tools/assetwriter/Content/ContentDescription.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "tools/assetwriter/AssetWriter/AssetBundleWriter.h"
#include "tools/assetwriter/AssetWriter/StreamingAssetsWriter.h"
#include "vask/zuv/basal/config/ZuvMainLiterals.h"

namespace fs = std::filesystem;

// The engine's classes, with the player's (the bundle manifest is written
// through its own class), are registered once for this executable by the
// bridge environment that ConfigPrefabBundleTests.cpp opens.

namespace
{
class ContentDescriptionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test executables running at the same time apart, and the counter
        // keeps the tests within one process apart, so no test finds another's output.
        static int counter = 0;
        m_Root = fs::temp_directory_path() / ("ludra-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(m_Root / "out");
        fs::create_directories(m_Root / "config");
        // The stream is a temporary that closes at the end of the statement, so the table is on
        // disk before a test starts the writer.
        std::ofstream(m_Root / "config/ModelList.json") << "{\"ModelList\":[{\"ItemID\":1037000001}]}";
        std::ofstream(m_Root / "config/Growth.lua") << "Growth = {}\n";
    }
    void TearDown() override { fs::remove_all(m_Root); }

    // out is relative to the root and must already exist, since the writer expects its folder to
    // be there; SetUp makes only "out" and "config".
    bool Write(const std::string& text, ContentDescriptionResult& result, const std::string& out = "out")
    {
        std::istringstream input(text);
        return WriteContentFromDescription(input, (m_Root / out).string(), m_Root.string(), result);
    }
    // A file that cannot be opened gives an empty vector and no error, so a test has to check for
    // emptiness before it relies on the content.
    std::vector<uint8_t> Read(const std::string& name) const
    {
        std::ifstream in(m_Root / name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    fs::path m_Root;
};

// Line order matters here: "child" attaches to the prefab before it, the fields belong to the
// behaviour above them, and "ref gameobject" means Button, the last game object. The comment and
// the blank line check that both are skipped. "common" is described nowhere in this text, so a
// dependency may name a bundle from elsewhere.
const char* kDescription =
    "# the configuration bundle and a bundle of screens\n"
    "bundle zuvconfig\n"
    "config config\n"
    "\n"
    "bundle ui\n"
    "stream raw\n"
    "streamversion 2\n"
    "dependency common\n"
    "prefab Assets/UI/Login.prefab Login\n"
    "child Button\n"
    "behaviour Vask.dll vask.zuv LoginButton\n"
    "field clicks int 3\n"
    "field caption string Enter\n"
    "field target ref gameobject\n"
    "main Assets/UI/Login.prefab\n"
    "resource texture bytes\n";
}  // namespace

TEST_F(ContentDescriptionTest, WritesEveryBundleAsAWebStreamWithItsInformationFile)
{
    ContentDescriptionResult result;
    ASSERT_TRUE(Write(kDescription, result)) << result.error;
    // Only the prefab counts as an asset; its child Button does not, hence 1.
    EXPECT_NE(result.summary.find("ui.assetbundle: " + AssetBundleMainFileName("ui") + ", 1 assets"), std::string::npos)
        << result.summary;
    for (const char* name : {LudraLiterals::kConfigBundleName, "ui"})
    {
        const std::vector<uint8_t> bundle = Read(std::string("out/") + name + LudraLiterals::kBundleFileSuffix);
        ASSERT_FALSE(bundle.empty()) << name;
        std::ifstream info(m_Root / "out" / (std::string(name) + LudraLiterals::kBundleInfoSuffix));
        std::string text((std::istreambuf_iterator<char>(info)), {});
        // The comma closes the number: without it a size of 120 would also match a recorded 1203.
        EXPECT_NE(text.find("\"FS\":" + std::to_string(bundle.size()) + ","), std::string::npos) << text;
        EXPECT_NE(text.find("\"MD5\":\"" + StreamingAssetDigest(bundle) + "\""), std::string::npos) << text;
    }
    const std::vector<uint8_t> ui = Read("out/ui.assetbundle");
    // The first eight bytes tell the payload kind: ui asks for "stream raw", while zuvconfig keeps
    // the lzma default.
    EXPECT_EQ(std::string(ui.begin(), ui.begin() + 8), "LudraRaw");
    const std::vector<uint8_t> config = Read("out/zuvconfig.assetbundle");
    EXPECT_EQ(std::string(config.begin(), config.begin() + 8), "LudraWeb");
    std::ifstream manifest(m_Root / "out" / LudraLiterals::kBundleManifestFile);
    // The whole file is compared, so the bundles must be listed in description order and nothing,
    // not even a newline, may follow the brace.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(manifest)), {}), "{\"ABInfoNames\":[\"zuvconfig\",\"ui\"]}");

    // The same description gives the same bytes.
    fs::create_directories(m_Root / "again");
    ASSERT_TRUE(Write(kDescription, result, "again")) << result.error;
    EXPECT_EQ(Read("again/ui.assetbundle"), ui);
    EXPECT_EQ(Read("again/zuvconfig.assetbundle"), config);
}

TEST_F(ContentDescriptionTest, ABadLineStopsTheWriterWithItsNumber)
{
    struct Case
    {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"bundle ../up", "line 1: expected a bundle name inside the folder in \"bundle ../up\""},
        {"bundle /abs", "line 1: expected a bundle name inside the folder in \"bundle /abs\""},
        {"prefab a b", "line 1: expected a \"bundle\" line first in \"prefab a b\""},
        {"bundle a\nbundle a", "line 2: expected a bundle name not used before in \"bundle a\""},
        {"bundle a\n# fine\nstreamversion 4", "line 3: expected a known line in \"streamversion 4\""},
        {"bundle a\nchild x", "line 2: expected a name, after a \"prefab\" line in \"child x\""},
        {"bundle a\nprefab p.prefab P\nfield n int 1",
         "line 3: expected a field name, a kind and a value that fits it, after a \"behaviour\" line in \"field n int 1\""},
        {"bundle a\nprefab p.prefab P\nbehaviour A.dll - B\nfield n int 99999999999",
         "line 4: expected a field name, a kind and a value that fits it, after a \"behaviour\" line in \"field n int "
         "99999999999\""},
        {"bundle a\nprefab p.prefab P\nbehaviour A.dll - B\nfield n bytes +1ff",
         "line 4: expected a field name, a kind and a value that fits it, after a \"behaviour\" line in \"field n bytes "
         "+1ff\""},
        {"bundle a\nconfig ../config", "line 2: expected a folder inside the description's folder in \"config ../config\""},
        {"bundle a\ndictionary 12", "line 2: expected a known line in \"dictionary 12\""},
    };
    for (const Case& c : cases)
    {
        ContentDescriptionResult result;
        EXPECT_FALSE(Write(c.text, result)) << c.text;
        EXPECT_EQ(result.error, c.error);
    }
    // The cases share one output folder, so this single check shows that none of them left a
    // manifest behind.
    EXPECT_FALSE(fs::exists(m_Root / "out" / LudraLiterals::kBundleManifestFile));
}

TEST_F(ContentDescriptionTest, AConfigurationTableTooLargeToPackNamesItself)
{
    // 5242880 spaces are 5 MiB, written as a .json table beside the small one from SetUp. The
    // error has to name both the "config" line and the table, since the folder holds several
    // sources.
    std::ofstream(m_Root / "config/Huge.json") << std::string(5242880, ' ');
    ContentDescriptionResult result;
    EXPECT_FALSE(Write("bundle zuvconfig\nconfig config\n", result));
    EXPECT_NE(result.error.find("line 2:"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("Huge"), std::string::npos) << result.error;
}

TEST_F(ContentDescriptionTest, SceneBundlesAndTheBundleManifest)
{
    ContentDescriptionResult result;
    // The battle bundle is raw so that the names in it can be searched for as plain bytes below.
    // "manifest" comes last because it covers the bundles described up to that point.
    ASSERT_TRUE(Write("bundle common\nprefab Assets/A.prefab A\n"
                      "bundle battle\nstream raw\ndependency common\nscene Assets/Scenes/Battle.level\n"
                      "manifest Bundles\n",
                      result))
        << result.error;
    EXPECT_NE(result.summary.find("battle.assetbundle: " + AssetBundleSceneFileName("Battle") + ", 1 assets"),
              std::string::npos)
        << result.summary;
    const std::vector<uint8_t> battle = Read("out/battle.assetbundle");
    const std::string text(battle.begin(), battle.end());
    // The stored payload holds the manifest's tree and its names.
    EXPECT_NE(text.find("AssetBundlesWithVariant"), std::string::npos);
    EXPECT_NE(text.find("Bundles"), std::string::npos);
    // The container key is the scene path in lower case, and the search is case-sensitive, so
    // "Assets/Scenes/Battle.level" would not satisfy it.
    EXPECT_NE(text.find("assets/scenes/battle.level"), std::string::npos);
}
