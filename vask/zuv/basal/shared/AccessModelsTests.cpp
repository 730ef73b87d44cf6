/*
 * Checks entry lists, remembered ids and reply envelopes against literal texts. GameZone reads and
 * writes the player preferences, which are global state, so the fixture points them at a fresh
 * temporary folder for each test. Stored texts are planted with StoreIDs and come back through the
 * same Load path that the client code uses. The helpers turn script strings and lists into
 * standard C++ values that gtest can compare and print.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LudraEngine/PlayerPrefs.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/GameHostTestSupport.h"
#include "tools/fakeservers/FakeServers/ClientDownloads.h"
#include "vask/zuv/basal/shared/AccessModels.h"
#include "vask/zuv/basal/shared/AccessTokens.h"

KELTO_DEFINE_IN(gamehost::Host, ::Kelto::kGameAssembly, "Tests", "GameHost")
void gamehost::DeclareHostClasses()
{
    Kelto::ClassOf<gamehost::Host>();
}

namespace
{
using namespace vask::zuv::main;
using Kelto::Str;

// A null string gets a visible form, so a failed comparison prints it instead of crashing.
std::string Text(System::String* s)
{
    return s == nullptr ? "<null>" : s->ToUTF8();
}

TextList* Texts(std::initializer_list<const char*> texts)
{
    auto* list = Kelto::New<TextList>();
    // A null pointer becomes a null text in the list, which the missing-name case of IsEntryList
    // needs.
    for (const char* t : texts)
        list->Add(t != nullptr ? Str(t).Get() : nullptr);
    return list;
}

std::vector<int32_t> IDs(EntryList* entries)
{
    std::vector<int32_t> ids;
    for (GameEntry* e : *entries)
        ids.push_back(e->ID);
    return ids;
}

// The player preferences in a folder of the test's own.
class AccessModelsTest : public gamehost::GameHostTest
{
protected:
    void SetUp() override
    {
        GameHostTest::SetUp();
        std::string pattern = ::testing::TempDir() + "ludra-access-models-XXXXXX";
        // mkdtemp replaces the six X characters in place, so pattern names the real folder only
        // after this call. On failure ASSERT_NE leaves SetUp before the preferences are moved.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        fakeservers::UseClientPreferences(m_Root);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the preferences first, then the folder they were in, and the
        // base class last.
        fakeservers::UseClientPreferences(std::string());
        std::error_code error;
        // With an error_code a failed removal does not throw, so the base TearDown still runs.
        std::filesystem::remove_all(m_Root, error);
        GameHostTest::TearDown();
    }
    // Writes the raw text, so a test can plant damaged JSON that LastEntryIDList::Store would not
    // produce.
    void StoreIDs(const char* json) { LudraEngine::PlayerPrefs::SetString(Str(GameZone::LAST_ENTRIES_KEY), Str(json)); }

    std::string m_Root;
};
}  // namespace

TEST_F(AccessModelsTest, AZoneListsTheLastGroupFirstAndFindsTheRememberedEntriesInOrder)
{
    // 8 texts: two entries, the second first; names trimmed.
    GameZone* zone = GameZone::ForValues(Texts({"1", " First ", "1", "2", "2", "Second", "2", "3"}));
    EXPECT_EQ(IDs(zone->get_Entries()), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(Text(zone->get_Entries()->get_Item(1)->Name), "First");
    // Item 0 is the second group, whose state "2" is MAINTAIN and whose load "3" is BUSY.
    EXPECT_EQ(zone->get_Entries()->get_Item(0)->State, EntryState::MAINTAIN);
    EXPECT_EQ(zone->get_Entries()->get_Item(0)->Online, OnlineType::BUSY);
    EXPECT_EQ(zone->get_LastEntries()->get_Count(), 0);

    // Remembered 7, 3, 9 in a zone of 3 and 7: entry 7, then 3. Of two
    // groups with one id both are listed, and the later is remembered.
    StoreIDs("{\"IDList\":[7,3,9]}");
    zone = GameZone::ForValues(Texts({"3", "Old", "1", "1", "7", "Seven", "1", "1", "3", "New", "1", "1"}));
    // The ids 3, 7, 3 read the same in both directions, so this line does not prove the reversal;
    // the first zone's 2, 1 does.
    EXPECT_EQ(IDs(zone->get_Entries()), (std::vector<int32_t>{3, 7, 3}));
    EXPECT_EQ(IDs(zone->get_LastEntries()), (std::vector<int32_t>{7, 3}));
    EXPECT_EQ(Text(zone->get_LastEntries()->get_Item(1)->Name), "New");

    // A damaged remembered list reads as none.
    StoreIDs("{\"IDList\":");
    zone = GameZone::ForValues(Texts({"7", "Seven", "1", "1"}));
    EXPECT_EQ(zone->get_LastEntries()->get_Count(), 0);
}

TEST_F(AccessModelsTest, AnEnteredEntryGoesFirstAndOnceIntoTheRememberedList)
{
    const struct
    {
        const char* stored;  // null: no key
        int32_t id;
        std::vector<int32_t> expected;
    } cases[] = {
        {"{\"IDList\":[7,3,9]}", 3, {3, 7, 9}},
        {nullptr, 3, {3}},
        {"{\"IDList\":[7,3,9]}", 5, {5, 7, 3, 9}},
        {"not json", 4, {4}},
    };
    for (const auto& c : cases)
    {
        // The key outlives a case. Without the delete, the case with no key would load the 3, 7, 9
        // left by the first one and not end with 3 alone.
        LudraEngine::PlayerPrefs::DeleteKey(Str(GameZone::LAST_ENTRIES_KEY));
        if (c.stored != nullptr)
            StoreIDs(c.stored);
        GameZone::AddLastEntry(c.id);
        // The key is spelt out and rfind at position 0 tests how the text starts. Changing the
        // constant or the JSON form fails here, as either would lose the lists players have
        // already stored.
        EXPECT_EQ(Text(LudraEngine::PlayerPrefs::GetString(Str("LAST_ENTRIES_KEY_2"))).rfind("{\"IDList\":[", 0), 0u);
        std::vector<int32_t> stored;
        for (int32_t id : *LastEntryIDList::Load()->IDList)
            stored.push_back(id);
        EXPECT_EQ(stored, c.expected) << (c.stored ? c.stored : "<none>");
    }
}

TEST_F(AccessModelsTest, OnlyWholeDecimalGroupsAreEntryLists)
{
    // A negative id and an empty name are accepted. The refused lists each break one rule: the
    // count, the number form, the 32-bit range, a null name or a null list.
    const struct
    {
        TextList* values;
        bool whole;
    } cases[] = {
        {Texts({"1", "A", "1", "2"}), true},
        {Texts({"-4", "", "0", "5"}), true},
        {Texts({}), false},
        {Texts({"1", "A", "1"}), false},
        {Texts({"1", "A", "1", "2", "3"}), false},
        {Texts({"x", "A", "1", "2"}), false},
        {Texts({"1", "A", "1.5", "2"}), false},
        {Texts({"1", "A", "1", "99999999999"}), false},
        {Texts({"1", nullptr, "1", "2"}), false},
        {nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameEntry::IsEntryList(c.values), c.whole) << (c.values != nullptr ? c.values->get_Count() : -1);

    // Starts with 1001 groups, 4004 texts, one group too many. Removing the first four texts
    // leaves 1000 groups, the largest list allowed.
    auto* most = Kelto::New<TextList>();
    for (int32_t i = 0; i < GameEntry::MAX_ENTRIES + 1; ++i)
        for (const char* t : {"1", "A", "1", "1"})
            most->Add(Str(t));
    EXPECT_FALSE(GameEntry::IsEntryList(most));
    most->RemoveAt(0);
    most->RemoveAt(0);
    most->RemoveAt(0);
    most->RemoveAt(0);
    EXPECT_TRUE(GameEntry::IsEntryList(most));
    EXPECT_EQ(Kelto::testing::RaisedClass([] {
                  GameEntry::ForValues(Texts({"1", "A", "one", "1"}), 0);
              }),
              "FormatException");
    // Id and name are read, then DecimalAt finds index 2 past the end of the two texts and raises.
    EXPECT_EQ(Kelto::testing::RaisedClass([] { GameEntry::ForValues(Texts({"1", "A"}), 0); }), "FormatException");
}

TEST_F(AccessModelsTest, RepliesAreReadOnlyAsTheirEnvelopesWithWholeEntryLists)
{
    // With code 203 the body is not held to the group rule, so even a single text is read. With
    // code 100 three texts are no whole group and the result is null.
    const struct
    {
        const char* reply;
        bool read;
    } lists[] = {
        {"{\"result\":100,\"body\":[\"1\",\"A\",\"1\",\"1\"]}", true},
        {"{\"result\":203,\"body\":null}", true},
        {"{\"result\":203,\"body\":[\"1\"]}", true},
        {"{\"result\":100,\"body\":[\"1\",\"A\",\"1\"]}", false},
        {"{\"result\":100,\"body\":{\"a\":1}}", false},
        {"{\"result\":\"x\"}", false},
        {"[1,2]", false},
        {"", false},
    };
    for (const auto& c : lists)
        EXPECT_EQ(ReadWebResult<TextList*>(Str(c.reply)) != nullptr, c.read) << c.reply;
    // The unknown member extra is ignored, and the missing ticket and openKey do not make the
    // reply unreadable.
    WebResult<GamesTokenDTO*>* games =
        ReadWebResult<GamesTokenDTO*>(Str("{\"result\":100,\"body\":{\"ip\":\"h\",\"port\":7,\"extra\":1}}"));
    // An ASSERT, because the lines after it dereference games.
    ASSERT_NE(games, nullptr);
    EXPECT_TRUE(games->get_IsSucceed());
    EXPECT_EQ(games->body->port, 7);
    // A wrong type inside the body fails the whole envelope; it does not leave a token with a
    // default port.
    EXPECT_EQ(ReadWebResult<GamesTokenDTO*>(Str("{\"result\":100,\"body\":{\"port\":\"seven\"}}")), nullptr);
}
