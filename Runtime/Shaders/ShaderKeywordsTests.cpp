/*
 * Checks the keyword registry through its public functions: fixed built-in ids, splitting and
 * joining of text, the word count, the limit of 128 and the scoped merge into the pass context.
 * The fixture empties the registry before and after each test, so the first new keyword gets id 28
 * whatever ran earlier. Log lines are captured to count the report of an exceeded limit.
 */
#include "Runtime/Shaders/ShaderKeywords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogUtility.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
class KeywordsTest : public ::testing::Test
{
protected:
    // The registry is process-wide, so it is dropped first; otherwise ids would depend on the
    // tests run before.
    void SetUp() override
    {
        keywords::Cleanup();
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
        InitializeRepeatingLogMessages();
    }
    void TearDown() override
    {
        DestroyRepeatingLogMessages();
        SetLogEntryHandler(nullptr);
        keywords::Cleanup();
    }
};
}  // namespace

TEST_F(KeywordsTest, BuiltinsComeFirstWithTheirIds)
{
    EXPECT_EQ(keywords::Create("SPOT"), kKeywordSpot);
    EXPECT_EQ(keywords::Create("LIGHTMAP_ON"), kKeywordLightmapOn);
    EXPECT_EQ(keywords::Create("LOD_FADE_CROSSFADE"), kKeywordLODFadeCrossfade);
    EXPECT_EQ(keywords::Create("MY_FIRST"), kBuiltinKeywordCount);
    EXPECT_STREQ(keywords::GetKeywordName(kKeywordFogExp2), "FOG_EXP2");
    // Ids 0 to 28 are taken at this point, so 127 has no name.
    EXPECT_STREQ(keywords::GetKeywordName(127), "");
}

TEST_F(KeywordsTest, SplittingAtSingleSpacesOnly)
{
    ShaderKeywordSet set;
    // A bit set beforehand shows that StringToKeywordSet replaces the set rather than adding to
    // it.
    set.Enable(3);
    keywords::StringToKeywordSet("A  B", set);
    const int a = keywords::Create("A");
    const int b = keywords::Create("B");
    ShaderKeywordSet expected;
    expected.Enable(a);
    expected.Enable(b);
    EXPECT_EQ(set, expected);

    // A tab does not split, so the three characters form one keyword.
    keywords::StringToKeywordSet("A\tB", set);
    const int tabbed = keywords::Create("A\tB");
    EXPECT_NE(tabbed, a);
    ShaderKeywordSet one;
    one.Enable(tabbed);
    EXPECT_EQ(set, one);
}

TEST_F(KeywordsTest, NamesComeBackSortedWhateverTheirIds)
{
    ShaderKeywordSet set;
    // "ZZZ" gets id 28 and "AAA" 29, so id order and name order differ.
    set.Enable(keywords::Create("ZZZ"));
    set.Enable(keywords::Create("AAA"));
    std::string text;
    keywords::KeywordSetToString(set, text);
    EXPECT_EQ(text, "AAA ZZZ");
    keywords::KeywordSetToStringDontSort({"ZZZ", "AAA"}, text);
    EXPECT_EQ(text, "ZZZ AAA");
}

TEST_F(KeywordsTest, WordCountFollowsTheRegistry)
{
    // The context is asked for before Initialize so that registration finds it and writes its
    // count there.
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    keywords::Initialize();
    EXPECT_EQ(context.keywordWordCount, 1);
    // Adds ids 28 to 31, which fill the first word; the next keyword, id 32, opens the second.
    for (int i = kBuiltinKeywordCount; i < 32; ++i)
        keywords::Create(("WORD_" + std::to_string(i)).c_str());
    EXPECT_EQ(context.keywordWordCount, 1);
    EXPECT_EQ(keywords::Create("THE_33RD"), 32);
    EXPECT_EQ(context.keywordWordCount, 2);
    EXPECT_EQ(keywords::GetKeywordWordCount(), 2);
}

TEST_F(KeywordsTest, The129thIsIgnoredAndReportedOnce)
{
    // One hundred keywords join the 28 built-ins and take the last free id, 127.
    for (int i = kBuiltinKeywordCount; i < 128; ++i)
        ASSERT_EQ(keywords::Create(("K" + std::to_string(i)).c_str()), i);
    ShaderKeywordSet set;
    set.Enable(5);
    const ShaderKeywordSet before = set;
    // Create gives -1 here, which must leave the set as it was. The second call below repeats the
    // failure to show that it is not reported again.
    set.Enable(keywords::Create("ONE_TOO_MANY"));
    EXPECT_EQ(set, before);
    EXPECT_EQ(keywords::Create("ONE_TOO_MANY"), -1);
    const std::vector<std::string> lines = testlog::Lines();
    int reports = 0;
    for (const std::string& line : lines)
        if (line.find("Maximum number (128) of shader keywords exceeded, keyword ONE_TOO_MANY will be ignored.\n"
                      "You will have to delete some shaders or make them use less keywords.\n"
                      "Keywords used in project now: DIRECTIONAL DIRECTIONAL_COOKIE") != std::string::npos)
        {
            ++reports;
            EXPECT_NE(line.find(" K99 "), std::string::npos);
            // The list is in byte order and this name sorts last, so no space is expected after
            // it, unlike " K99 ".
            EXPECT_NE(line.find(" VERTEXLIGHT_ON"), std::string::npos);
        }
    EXPECT_EQ(reports, 1);
}

TEST_F(KeywordsTest, ApplyKeywordsUnitesForOneScope)
{
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    keywords::Initialize();
    context.keywords.Reset();
    context.keywords.Enable(kKeywordShadowsOff);
    ShaderKeywordSet material;
    material.Enable(kKeywordLightmapOn);
    {
        Ludra::ApplyKeywords apply(material, context);
        EXPECT_TRUE(context.keywords.IsEnabled(kKeywordShadowsOff));
        EXPECT_TRUE(context.keywords.IsEnabled(kKeywordLightmapOn));
    }
    EXPECT_TRUE(context.keywords.IsEnabled(kKeywordShadowsOff));
    // The material's bit must go with the scope, while the context's own bit stays.
    EXPECT_FALSE(context.keywords.IsEnabled(kKeywordLightmapOn));
    // The context is shared with other tests, so its keywords are cleared again.
    context.keywords.Reset();
}
