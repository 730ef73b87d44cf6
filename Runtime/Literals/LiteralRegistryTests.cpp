#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Literals/LiteralRegistry.h"
#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "Runtime/Literals/LudraContentLiterals.h"
#include "Runtime/Literals/LudraCoreLiterals.h"
#include "Runtime/Literals/LudraEngineApiLiterals.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "Runtime/Literals/LudraVaskSdkLiterals.h"
#include "Runtime/Literals/LudraWebstreamLiterals.h"
#include "Runtime/Literals/LudraWwwLiterals.h"
#include "Runtime/Literals/VaskWidgetsLiterals.h"
#include "Runtime/Literals/ZuvActivityLiterals.h"
#include "Runtime/Literals/ZuvActivityUiLiterals.h"
#include "Runtime/Literals/ZuvAssetLiterals.h"
#include "Runtime/Literals/ZuvBasalLiterals.h"
#include "Runtime/Literals/ZuvBattleLiterals.h"
#include "Runtime/Literals/ZuvBattlestageLiterals.h"
#include "Runtime/Literals/ZuvCampaignFighterItemLiterals.h"
#include "Runtime/Literals/ZuvCampaignLiterals.h"
#include "Runtime/Literals/ZuvCampaignUiLiterals.h"
#include "Runtime/Literals/ZuvColosseoLiterals.h"
#include "Runtime/Literals/ZuvColosseoUiLiterals.h"
#include "Runtime/Literals/ZuvChatLiterals.h"
#include "Runtime/Literals/ZuvHandbookLiterals.h"
#include "Runtime/Literals/ZuvHandbookScreensLiterals.h"
#include "Runtime/Literals/ZuvMailLiterals.h"
#include "Runtime/Literals/ZuvMailScreensLiterals.h"
#include "Runtime/Literals/ZuvContentTipLiterals.h"
#include "Runtime/Literals/ZuvContextLiterals.h"
#include "Runtime/Literals/ZuvDomainLiterals.h"
#include "Runtime/Literals/ZuvDramaLiterals.h"
#include "Runtime/Literals/ZuvExpeditionLiterals.h"
#include "Runtime/Literals/ZuvFighterLiterals.h"
#include "Runtime/Literals/ZuvFighterModelLiterals.h"
#include "Runtime/Literals/ZuvFighterScreensLiterals.h"
#include "Runtime/Literals/ZuvFormationLiterals.h"
#include "Runtime/Literals/ZuvGameEntryLiterals.h"
#include "Runtime/Literals/ZuvGuideLiterals.h"
#include "Runtime/Literals/ZuvLoginEntryLiterals.h"
#include "Runtime/Literals/ZuvLoginLiterals.h"
#include "Runtime/Literals/ZuvLuaLiterals.h"
#include "Runtime/Literals/ZuvMainAudioLiterals.h"
#include "Runtime/Literals/ZuvMainBoxesLiterals.h"
#include "Runtime/Literals/ZuvMainCommonIconLiterals.h"
#include "Runtime/Literals/ZuvMainConfigLiterals.h"
#include "Runtime/Literals/ZuvMainDemandLiterals.h"
#include "Runtime/Literals/ZuvMainFilterLiterals.h"
#include "Runtime/Literals/ZuvMainHandlerLiterals.h"
#include "Runtime/Literals/ZuvMainIconLiterals.h"
#include "Runtime/Literals/ZuvMainLiterals.h"
#include "Runtime/Literals/ZuvMainSharedLiterals.h"
#include "Runtime/Literals/ZuvMainTextLiterals.h"
#include "Runtime/Literals/ZuvMainUiLiterals.h"
#include "Runtime/Literals/ZuvManorHeaderLiterals.h"
#include "Runtime/Literals/ZuvManorSceneLiterals.h"
#include "Runtime/Literals/ZuvManorUiLiterals.h"
#include "Runtime/Literals/ZuvMissionLiterals.h"
#include "Runtime/Literals/ZuvMissionScreensLiterals.h"
#include "Runtime/Literals/ZuvPackageLiterals.h"
#include "Runtime/Literals/ZuvPackageScreensLiterals.h"
#include "Runtime/Literals/ZuvPlayerLiterals.h"
#include "Runtime/Literals/ZuvPlayerScreensLiterals.h"
#include "Runtime/Literals/ZuvRankingLiterals.h"
#include "Runtime/Literals/ZuvRankingScreensLiterals.h"
#include "Runtime/Literals/ZuvMainTipsLiterals.h"
#include "Runtime/Literals/ZuvPackageIconLiterals.h"
#include "Runtime/Literals/ZuvRoleLiterals.h"
#include "Runtime/Literals/ZuvShopLiterals.h"
#include "Runtime/Literals/ZuvShopUiLiterals.h"
#include "Runtime/Literals/ZuvTotemsecretLiterals.h"
#include "Runtime/Literals/ZuvTotemsecretUiLiterals.h"
#include "Runtime/Literals/ZuvTrialUiLiterals.h"
#include "Runtime/Literals/ZuvTreasureboxLiterals.h"
#include "Runtime/Literals/ZuvTreasureboxUiLiterals.h"
#include "Runtime/Literals/ZuvTrialLiterals.h"
#include "Runtime/Literals/ZuvUnionLiterals.h"
#include "Runtime/Literals/ZuvUnionUiLiterals.h"
#include "Runtime/Literals/ZuvWareLiterals.h"
#include "Runtime/Literals/ZuvWareModuleLiterals.h"
#include "Runtime/Literals/ZuvWareScreensLiterals.h"

namespace fs = std::filesystem;

namespace
{
// Every literals header of the folder and what the scan reads of it.
struct Table
{
    const char* header;
    std::span<const LudraLiterals::Literal> literals;
};
const Table kTables[] = {
    {"LiteralRegistry.h", LudraLiterals::kLiteralRegistryLiterals},
    {"LudraAssetwriterLiterals.h", LudraLiterals::kLudraAssetwriterLiterals},
    {"LudraContentLiterals.h", LudraLiterals::kLudraContentLiterals},
    {"LudraCoreLiterals.h", LudraLiterals::kLudraCoreLiterals},
    {"LudraEngineApiLiterals.h", LudraLiterals::kLudraEngineApiLiterals},
    {"LudraTweenkitLiterals.h", LudraLiterals::kLudraTweenkitLiterals},
    {"LudraVaskSdkLiterals.h", LudraLiterals::kLudraVaskSdkLiterals},
    {"LudraWebstreamLiterals.h", LudraLiterals::kLudraWebstreamLiterals},
    {"LudraWwwLiterals.h", LudraLiterals::kLudraWwwLiterals},
    {"VaskWidgetsLiterals.h", LudraLiterals::kVaskWidgetsLiterals},
    {"ZuvActivityLiterals.h", LudraLiterals::kZuvActivityLiterals},
    {"ZuvActivityUiLiterals.h", LudraLiterals::kZuvActivityUiLiterals},
    {"ZuvAssetLiterals.h", LudraLiterals::kZuvAssetLiterals},
    {"ZuvBasalLiterals.h", LudraLiterals::kZuvBasalLiterals},
    {"ZuvBattleLiterals.h", LudraLiterals::kZuvBattleLiterals},
    {"ZuvBattlestageLiterals.h", LudraLiterals::kZuvBattlestageLiterals},
    {"ZuvCampaignFighterItemLiterals.h", LudraLiterals::kZuvCampaignFighterItemLiterals},
    {"ZuvCampaignLiterals.h", LudraLiterals::kZuvCampaignLiterals},
    {"ZuvCampaignUiLiterals.h", LudraLiterals::kZuvCampaignUiLiterals},
    {"ZuvColosseoLiterals.h", LudraLiterals::kZuvColosseoLiterals},
    {"ZuvColosseoUiLiterals.h", LudraLiterals::kZuvColosseoUiLiterals},
    {"ZuvContentTipLiterals.h", LudraLiterals::kZuvContentTipLiterals},
    {"ZuvContextLiterals.h", LudraLiterals::kZuvContextLiterals},
    {"ZuvDomainLiterals.h", LudraLiterals::kZuvDomainLiterals},
    {"ZuvDramaLiterals.h", LudraLiterals::kZuvDramaLiterals},
    {"ZuvExpeditionLiterals.h", LudraLiterals::kZuvExpeditionLiterals},
    {"ZuvFighterLiterals.h", LudraLiterals::kZuvFighterLiterals},
    {"ZuvFighterModelLiterals.h", LudraLiterals::kZuvFighterModelLiterals},
    {"ZuvFighterScreensLiterals.h", LudraLiterals::kZuvFighterScreensLiterals},
    {"ZuvFormationLiterals.h", LudraLiterals::kZuvFormationLiterals},
    {"ZuvGameEntryLiterals.h", LudraLiterals::kZuvGameEntryLiterals},
    {"ZuvGuideLiterals.h", LudraLiterals::kZuvGuideLiterals},
    {"ZuvLoginEntryLiterals.h", LudraLiterals::kZuvLoginEntryLiterals},
    {"ZuvLoginLiterals.h", LudraLiterals::kZuvLoginLiterals},
    {"ZuvLuaLiterals.h", LudraLiterals::kZuvLuaLiterals},
    {"ZuvMainAudioLiterals.h", LudraLiterals::kZuvMainAudioLiterals},
    {"ZuvMainBoxesLiterals.h", LudraLiterals::kZuvMainBoxesLiterals},
    {"ZuvMainCommonIconLiterals.h", LudraLiterals::kZuvMainCommonIconLiterals},
    {"ZuvMainConfigLiterals.h", LudraLiterals::kZuvMainConfigLiterals},
    {"ZuvMainDemandLiterals.h", LudraLiterals::kZuvMainDemandLiterals},
    {"ZuvMainFilterLiterals.h", LudraLiterals::kZuvMainFilterLiterals},
    {"ZuvMainHandlerLiterals.h", LudraLiterals::kZuvMainHandlerLiterals},
    {"ZuvMainIconLiterals.h", LudraLiterals::kZuvMainIconLiterals},
    {"ZuvMainLiterals.h", LudraLiterals::kZuvMainLiterals},
    {"ZuvMainSharedLiterals.h", LudraLiterals::kZuvMainSharedLiterals},
    {"ZuvMainTipsLiterals.h", LudraLiterals::kZuvMainTipsLiterals},
    {"ZuvMainUiLiterals.h", LudraLiterals::kZuvMainUiLiterals},
    {"ZuvManorHeaderLiterals.h", LudraLiterals::kZuvManorHeaderLiterals},
    {"ZuvManorSceneLiterals.h", LudraLiterals::kZuvManorSceneLiterals},
    {"ZuvManorUiLiterals.h", LudraLiterals::kZuvManorUiLiterals},
    {"ZuvMissionLiterals.h", LudraLiterals::kZuvMissionLiterals},
    {"ZuvMissionScreensLiterals.h", LudraLiterals::kZuvMissionScreensLiterals},
    {"ZuvPackageIconLiterals.h", LudraLiterals::kZuvPackageIconLiterals},
    {"ZuvPackageLiterals.h", LudraLiterals::kZuvPackageLiterals},
    {"ZuvPackageScreensLiterals.h", LudraLiterals::kZuvPackageScreensLiterals},
    {"ZuvPlayerLiterals.h", LudraLiterals::kZuvPlayerLiterals},
    {"ZuvPlayerScreensLiterals.h", LudraLiterals::kZuvPlayerScreensLiterals},
    {"ZuvRankingLiterals.h", LudraLiterals::kZuvRankingLiterals},
    {"ZuvRankingScreensLiterals.h", LudraLiterals::kZuvRankingScreensLiterals},
    {"ZuvRoleLiterals.h", LudraLiterals::kZuvRoleLiterals},
    {"ZuvShopLiterals.h", LudraLiterals::kZuvShopLiterals},
    {"ZuvShopUiLiterals.h", LudraLiterals::kZuvShopUiLiterals},
    {"ZuvTotemsecretLiterals.h", LudraLiterals::kZuvTotemsecretLiterals},
    {"ZuvTotemsecretUiLiterals.h", LudraLiterals::kZuvTotemsecretUiLiterals},
    {"ZuvTrialUiLiterals.h", LudraLiterals::kZuvTrialUiLiterals},
    {"ZuvTreasureboxLiterals.h", LudraLiterals::kZuvTreasureboxLiterals},
    {"ZuvTreasureboxUiLiterals.h", LudraLiterals::kZuvTreasureboxUiLiterals},
    {"ZuvTrialLiterals.h", LudraLiterals::kZuvTrialLiterals},
    {"ZuvUnionLiterals.h", LudraLiterals::kZuvUnionLiterals},
    {"ZuvUnionUiLiterals.h", LudraLiterals::kZuvUnionUiLiterals},
    {"ZuvChatLiterals.h", LudraLiterals::kZuvChatLiterals},
    {"ZuvMailLiterals.h", LudraLiterals::kZuvMailLiterals},
    {"ZuvMailScreensLiterals.h", LudraLiterals::kZuvMailScreensLiterals},
    {"ZuvHandbookLiterals.h", LudraLiterals::kZuvHandbookLiterals},
    {"ZuvHandbookScreensLiterals.h", LudraLiterals::kZuvHandbookScreensLiterals},
    {"ZuvMainTextLiterals.h", LudraLiterals::kZuvMainTextLiterals},
    {"ZuvWareLiterals.h", LudraLiterals::kZuvWareLiterals},
    {"ZuvWareModuleLiterals.h", LudraLiterals::kZuvWareModuleLiterals},
    {"ZuvWareScreensLiterals.h", LudraLiterals::kZuvWareScreensLiterals},
};

struct Hit
{
    int line;
    std::string name;
};

// The string literals of a C++ source (comments, character literals and raw
// strings are stepped over; raw strings are taken as they stand), each
// compared whole with the scanned registry values.
std::vector<Hit> RegistryLiteralsIn(const std::string& text)
{
    std::vector<Hit> hits;
    int line = 1;
    auto check = [&](const std::string& literal, int at) {
        for (const Table& table : kTables)
            for (const LudraLiterals::Literal& entry : table.literals)
                if (entry.scanned && literal == entry.value)
                    hits.push_back({at, entry.name});
    };
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\n')
            ++line;
        else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/')
        {
            while (i < text.size() && text[i] != '\n')
                ++i;
            --i;
        }
        else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*')
        {
            for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i)
                line += text[i] == '\n';
            ++i;
        }
        else if (c == 'R' && i + 1 < text.size() && text[i + 1] == '"')
        {
            const size_t open = text.find('(', i + 2);
            if (open == std::string::npos)
                break;
            const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            const size_t end = text.find(close, open);
            if (end == std::string::npos)
                break;
            const std::string body = text.substr(open + 1, end - open - 1);
            check(body, line);
            for (char b : body)
                line += b == '\n';
            i = end + close.size() - 1;
        }
        else if (c == '"' || c == '\'')
        {
            const int at = line;
            std::string literal;
            for (++i; i < text.size() && text[i] != c && text[i] != '\n'; ++i)
            {
                if (text[i] == '\\' && i + 1 < text.size())
                    literal += text[i++];
                literal += text[i];
            }
            if (c == '"')
                check(literal, at);
        }
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
        {
            // The rest of a word, so that a prefix R or u8 is not taken for a raw string.
            while (i + 1 < text.size() &&
                   ((text[i + 1] >= 'A' && text[i + 1] <= 'Z') || (text[i + 1] >= 'a' && text[i + 1] <= 'z') ||
                    (text[i + 1] >= '0' && text[i + 1] <= '9') || text[i + 1] == '_'))
                ++i;
            if (i + 1 < text.size() && text[i + 1] == '"' && text[i] == 'R')
                continue;
        }
    }
    return hits;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

const fs::path kRoot = LUDRA_SOURCE_ROOT;
}  // namespace

TEST(LiteralRegistryTest, TheScanFindsARegistryLiteralSpelledOutInTheFixture)
{
    const std::vector<Hit> hits = RegistryLiteralsIn(ReadAll(kRoot / "Tests/fixtures/literals/SpellsARegistryLiteral.cpp"));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].line, 6);
    EXPECT_EQ(hits[0].name, "kLuaCreateList");
    // A raw string is a string too.
    EXPECT_EQ(hits[1].line, 10);
    EXPECT_EQ(hits[1].name, "kLuaListGet");
}

TEST(LiteralRegistryTest, NoSourceOfTheProjectSpellsARegistryLiteral)
{
    const fs::path literals = kRoot / "Runtime/Literals";
    const fs::path fixtures = kRoot / "Tests/fixtures";
    std::string found;
    int files = 0;
    for (const char* top : {"Runtime", "LudraEngine", "vask", "Classes", "Platform", "tools", "Tests", "bench"})
    {
        if (!fs::is_directory(kRoot / top))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kRoot / top))
        {
            const fs::path& path = entry.path();
            const std::string ext = path.extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".inl"))
                continue;
            if ((path.parent_path() == literals && ext == ".h") || path.string().rfind(fixtures.string() + "/", 0) == 0)
                continue;
            ++files;
            for (const Hit& hit : RegistryLiteralsIn(ReadAll(path)))
                found += fs::relative(path, kRoot).string() + ":" + std::to_string(hit.line) + ": spells " +
                         hit.name + "; name it from its header in Runtime/Literals\n";
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_EQ(found, "");
}

TEST(LiteralRegistryTest, EachTextIsNamedOnceAndEveryExemptionSaysWhy)
{
    std::set<std::string> values;
    std::set<std::string> names;
    for (const Table& table : kTables)
        for (const LudraLiterals::Literal& entry : table.literals)
        {
            EXPECT_TRUE(values.insert(entry.value).second) << entry.name << " repeats \"" << entry.value << "\"";
            EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
            EXPECT_NE(std::string(entry.value), "") << entry.name;
            // An entry left out of the scan gives its reason after the use.
            const std::string use = entry.use;
            EXPECT_EQ(use.find(';') != std::string::npos, !entry.scanned) << entry.name << ": " << use;
        }
}

TEST(LiteralRegistryTest, EveryLiteralsHeaderOfTheFolderIsScanned)
{
    std::set<std::string> listed;
    for (const Table& table : kTables)
        listed.insert(table.header);
    std::string missing;
    for (const fs::directory_entry& entry : fs::directory_iterator(kRoot / "Runtime/Literals"))
    {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".h" && name != "Literal.h" && !listed.count(name))
            missing += name + " ";
    }
    EXPECT_EQ(missing, "") << "add each to kTables of this file";
}
