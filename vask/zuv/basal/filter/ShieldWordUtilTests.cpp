/*
 * Tests loading, finding, masking and the tip against a domain host that serves tables from JSON
 * strings. Some tests load words through ProcessConfig, others set them directly, which bypasses
 * the removal of repeats and null entries. Expected texts are built from the mask constant, so
 * they do not depend on its spelling. The matcher is also compared, over several lists and texts,
 * with a plain reference that replaces every word in turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/zuv/basal/filter/ShieldWordUtil.h"
#include "vask/zuv/basal/filter/WordMatcher.h"
#include "vask/zuv/basal/filter/ZuvMainFilterLiterals.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/Logging.h"

using Kelto::testing::RaisedClass;
using vask::zuv::main::ShieldWordUtil;
using vask::zuv::main::WordMatcher;

namespace
{
Kelto::Array<System::String*>* Words(std::initializer_list<const char*> words)
{
    auto* a = Kelto::Array<System::String*>::New(static_cast<int32_t>(words.size()));
    int32_t i = 0;
    // A null entry stays null in the array, so tests can tell it from an empty word.
    for (const char* w : words)
        (*a)[i++] = w != nullptr ? Kelto::Str(w) : nullptr;
    return a;
}

std::string Mask(const std::string& rest)
{
    // Nesting builds runs: Mask(Mask("c")) is two masks followed by c.
    return LudraLiterals::kShieldWordMask + rest;
}

// The masking as written: every word in list order, replaced in the text
// the earlier ones left.
std::string Sequential(const std::vector<std::u16string>& words, std::u16string text, const std::u16string& mask)
{
    for (const std::u16string& w : words)
    {
        // An empty word would match at every position without moving pos, and the inner loop would
        // never end.
        if (w.empty())
            continue;
        std::u16string out;
        size_t pos = 0;
        // pos moves past the whole hit, so hits do not overlap and an inserted mask is not
        // searched again for the same word: "aa" in "aaaa" gives two masks.
        for (size_t hit; (hit = text.find(w, pos)) != std::u16string::npos; pos = hit + w.size())
            out += text.substr(pos, hit - pos) + mask;
        text = out + text.substr(pos);
    }
    return System::String::FromUTF16(text.data(), static_cast<int32_t>(text.size()))->ToUTF8();
}

class ShieldWordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vask::zuv::LogContext::Reset();
        vask::zuv::LogContext::set_DefaultLogTarget(nullptr);
    }
    void TearDown() override
    {
        vask::zuv::LogContext::Reset();
        // The word list and matcher are static and would otherwise carry over into the next test.
        ShieldWordUtil::SetWordList(nullptr);
    }
    void StoreTable(const std::string& json) { host.AddTable(LudraLiterals::kShieldWordTableName, json); }
    vask::zuv::testing::DomainTestHost host;
};
}  // namespace

TEST_F(ShieldWordTest, TheTableKeepsFirstOccurrencesAndMaskingFollowsTheListOrder)
{
    StoreTable(R"({"WordList": ["bad", "badword", "bad", "", "word"]})");
    Kelto::Array<System::String*>* words = ShieldWordUtil::ProcessConfig();
    // Five entries become four: the second "bad" goes, the empty word stays.
    ASSERT_EQ(words->m_Length, 4);
    EXPECT_EQ((*words)[0]->ToUTF8(), "bad");
    EXPECT_EQ((*words)[1]->ToUTF8(), "badword");
    EXPECT_EQ((*words)[2]->ToUTF8(), "");
    EXPECT_EQ((*words)[3]->ToUTF8(), "word");
    EXPECT_EQ(ShieldWordUtil::wordList.Get(), words);

    ShieldWordUtil::SetWordList(Words({"bad", "badword"}));
    struct Case
    {
        const char* text;
        bool contains;
        std::string masked;
    };
    // In "badbad" one replacement pass for "bad" masks both occurrences, hence two masks.
    const Case cases[] = {
        {"a badword b", true, "a " + Mask("word b")},  // bad goes first, badword no longer matches
        {"a BADWORD b", false, "a BADWORD b"},         // another letter case is another word
        {"badbad", true, Mask(Mask(""))},
        {"clean text", false, "clean text"},
        {"", false, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ShieldWordUtil::ContainShieldWord(Kelto::Str(c.text)), c.contains) << c.text;
        EXPECT_EQ(ShieldWordUtil::ShieldWord(Kelto::Str(c.text))->ToUTF8(), c.masked) << c.text;
    }
    EXPECT_FALSE(ShieldWordUtil::ContainShieldWord(nullptr));
    EXPECT_EQ(RaisedClass([] { ShieldWordUtil::ShieldWord(nullptr); }), "NullReferenceException");

    // No words, or only empty ones, find nothing, white space included.
    for (auto* list : {static_cast<Kelto::Array<System::String*>*>(nullptr), Words({}), Words({"", nullptr})})
    {
        ShieldWordUtil::SetWordList(list);
        EXPECT_FALSE(ShieldWordUtil::ContainShieldWord(Kelto::Str("a b\tc")));
        EXPECT_EQ(ShieldWordUtil::ShieldWord(Kelto::Str("a b"))->ToUTF8(), "a b");
    }

    // Cut off in the middle of the array, so parsing fails before any word is stored.
    StoreTable("{\"WordList\": [1, ");
    EXPECT_EQ(RaisedClass([] { ShieldWordUtil::ProcessConfig(); }), "FormatException");
    // Valid JSON that yields no object, so the failure comes from the model check, not from the
    // parser.
    StoreTable("null");
    EXPECT_EQ(RaisedClass([] { ShieldWordUtil::ProcessConfig(); }), "ArgumentException");
    // Without a store the configuration text is null, which raises before any parsing.
    vask::zuv::basal::domain::DomainHost::SetTables(nullptr);  // no store
    EXPECT_EQ(RaisedClass([] { ShieldWordUtil::ProcessConfig(); }), "ArgumentException");
}

TEST_F(ShieldWordTest, TheTipIsAskedForOncePerFindingCallWithTheWordsAsSender)
{
    ShieldWordUtil::SetWordList(Words({"bad"}));
    auto* events = vask::zuv::MainEventsEx::GetMainEvents(nullptr);
    std::vector<std::string> tips;
    System::Object* sender = nullptr;
    auto* handler = vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Handler::FromLambda(
        [&](vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Info* info) {
            tips.push_back(info->Args->get_Tip()->ToUTF8());
            EXPECT_FLOAT_EQ(info->Args->get_Time(), 1.5f);
            sender = info->Sender;
        });
    events->onRequestTipBoxOpen->Add(handler);
    EXPECT_TRUE(ShieldWordUtil::CheckContainShieldWord(Kelto::Str("so bad"), false));
    EXPECT_TRUE(tips.empty());
    EXPECT_TRUE(ShieldWordUtil::CheckContainShieldWord(Kelto::Str("so bad"), true));
    EXPECT_TRUE(ShieldWordUtil::CheckContainShieldWord(Kelto::Str("bad again"), true));
    EXPECT_FALSE(ShieldWordUtil::CheckContainShieldWord(Kelto::Str("fine"), true));
    // Four calls give two tips: the first has showTip off and the last finds nothing.
    EXPECT_EQ(tips, (std::vector<std::string>(2, LudraLiterals::kShieldWordTip)));
    EXPECT_EQ(sender, static_cast<System::Object*>(ShieldWordUtil::wordList.Get()));
    // The event set is shared by the process and the handler refers to locals of this test, so it
    // must be removed before they go.
    events->onRequestTipBoxOpen->Remove(handler);
}

TEST_F(ShieldWordTest, TheMatcherAgreesWithReplacingEveryWordInTurn)
{
    // Overlapping words, suffixes of others, repeats, and a mask that makes
    // a later word: the single pass must find what the replaces in turn do.
    const std::string mask = LudraLiterals::kShieldWordMask;
    // In the first list, masking "he" in "ushers" destroys both "she" and "hers". In the fourth,
    // "xy" becomes the mask plus "y", which is the third word and is masked again.
    const std::vector<std::vector<std::string>> lists = {
        {"he", "she", "his", "hers"},
        {"abc", "bc", "c", "abcd"},
        {"aa", "a", "aa"},
        {"x", mask + mask, mask + "y"},
        {"\xe5\x9d\x8f", "\xe5\x9d\x8f\xe4\xba\xba", "b"},
    };
    const std::vector<std::string> texts = {
        "ushers", "his hershey", "abcdabc", "aaaa", "xxyx", "xy", "\xe5\x9d\x8f\xe4\xba\xba b", ""};
    for (const auto& list : lists)
    {
        auto* words = Kelto::Array<System::String*>::New(static_cast<int32_t>(list.size()));
        std::vector<std::u16string> units;
        for (size_t i = 0; i < list.size(); ++i)
        {
            (*words)[static_cast<int32_t>(i)] = Kelto::Str(list[i]);
            units.emplace_back((*words)[static_cast<int32_t>(i)]->View());
        }
        // Set directly, a list keeps its repeats, so the third one hands the matcher "aa" twice.
        ShieldWordUtil::SetWordList(words);
        const std::u16string maskUnits(Kelto::Str(mask)->View());
        for (const std::string& text : texts)
        {
            System::String* t = Kelto::Str(text);
            // Tested on the unchanged text: if no word occurs there, no mask is inserted that
            // could form one, and the text must come back as it was.
            bool naive = false;
            for (const auto& w : units)
                naive = naive || (!w.empty() && t->View().find(w) != std::u16string_view::npos);
            EXPECT_EQ(ShieldWordUtil::ContainShieldWord(t), naive) << text;
            EXPECT_EQ(ShieldWordUtil::ShieldWord(t)->ToUTF8(),
                      naive ? Sequential(units, std::u16string(t->View()), maskUnits) : text)
                << text << " / " << list[0];
        }
    }
}

TEST_F(ShieldWordTest, OneStretchIsMaskedCharacterByCharacterWhereverItOccurs)
{
    // "ab" occurs at 0 and 3; each is replaced by two masks, with "c" kept between.
    EXPECT_EQ(ShieldWordUtil::ReplaceSingleWord(Kelto::Str("abcab"), 0, 2)->ToUTF8(), Mask(Mask("c")) + Mask(Mask("")));
    // The end, 5, lies beyond the length of 3.
    EXPECT_EQ(RaisedClass([] { ShieldWordUtil::ReplaceSingleWord(Kelto::Str("abc"), 2, 5); }),
              "ArgumentOutOfRangeException");
    // Start and end lie within the text, so the range check passes and the empty search text
    // raises instead.
    EXPECT_EQ(RaisedClass([] { ShieldWordUtil::ReplaceSingleWord(Kelto::Str("abc"), 1, 1); }), "ArgumentException");
    ShieldWordUtil::SetWordList(Words({"sample"}));
    // The last sample contains "sample", so the returned text has gone through a replacement.
    EXPECT_NE(ShieldWordUtil::Test(), nullptr);
}
