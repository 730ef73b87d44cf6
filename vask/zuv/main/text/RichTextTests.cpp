// Rich text: value paths through records and lists with their failures, the
// display parameters of a record list by kind, the fixed extraction of mails
// and the conversions that need no table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/dto/ChatDTO.h"
#include "vask/dto/TextAttributeDTO.h"
#include "vask/dto/TextNumberDTO.h"
#include "vask/dto/TextPlayerDTO.h"
#include "vask/dto/TextUnionDTO.h"
#include "vask/zuv/main/text/RichText.h"

using namespace vask::zuv::main;
using Kelto::testing::RaisedClass;
using Kelto::testing::S;
template <class T>
using List = System::Collections::Generic::List<T>;

namespace
{
// The union name is "Oaks" in each record, so a case that expects "Oaks" can only have read
// unionName. The member goes into playerName, apart from the chairman, so a mix-up of the two
// names shows.
dto::TextAttributeDTO* GuildRecord(const char* chairman, const char* member, int32_t position)
{
    auto* guild = Kelto::New<dto::TextUnionDTO>();
    guild->set_chairmanName(S(chairman));
    guild->set_playerName(S(member));
    guild->set_unionName(S("Oaks"));
    guild->set_playerPosition(position);
    auto* record = Kelto::New<dto::TextAttributeDTO>();
    // The key states which payload the record carries, so it has to agree with the set_union
    // below.
    record->set_key(static_cast<int32_t>(TextParamAttribute::UNION_DTO));
    record->set_union(guild);
    return record;
}

// The value sits two steps down: the record's num is a TextNumberDTO whose own num is the integer,
// hence paths such as "num|num".
dto::TextAttributeDTO* NumberRecord(int32_t value)
{
    auto* number = Kelto::New<dto::TextNumberDTO>();
    number->set_num(value);
    auto* record = Kelto::New<dto::TextAttributeDTO>();
    record->set_key(static_cast<int32_t>(TextParamAttribute::NUMBER_DTO));
    record->set_num(number);
    return record;
}

std::string Text(System::Object* value)
{
    return value != nullptr ? TextContentProcessTypes::GetContent(TextContentProcessType::NONE, value)->ToUTF8() : "<none>";
}

// Order and duplicates are kept, so a comparison with the result checks the sequence as well as
// the contents.
std::vector<std::string> Texts(TextAttributeProcessor::Values* values)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < values->get_Count(); ++i)
        out.push_back(Text(values->get_Item(i)));
    return out;
}

// Items are added in the order written; the index paths and the parallel parameter lists below
// rely on that.
template <class T>
List<T>* ListOf(std::initializer_list<T> items)
{
    auto* list = Kelto::New<List<T>>();
    for (T item : items)
        list->Add(item);
    return list;
}
}  // namespace

class RichTextTest : public ::testing::Test
{
protected:
    // gtest builds a new fixture for each test, so the host is there before a body creates its
    // first script object and goes away after the body ends.
    vask::zuv::testing::DomainTestHost host;
};

// In a path, "|" separates the steps: a name reads a member, a number picks an entry of a list,
// counted from 0.
TEST_F(RichTextTest, PathsReadMembersAndIndexListsAndFailByKind)
{
    dto::TextAttributeDTO* guild = GuildRecord("Wu", "Ann", 3);
    auto* line = Kelto::New<dto::ChatDTO>();
    line->set_attributeList(ListOf<dto::TextAttributeDTO*>({NumberRecord(3), NumberRecord(7)}));
    EXPECT_EQ(Text(TextAttributeProcessor::GetRawParam(guild, S("union|chairmanName"))), "Wu");
    // Traced: attributeList gives the two records, 1 picks the second, the first num its
    // TextNumberDTO and the last num the integer 7.
    EXPECT_EQ(Text(TextAttributeProcessor::GetRawParam(line, S("attributeList|1|num|num"))), "7");
    // Each row breaks a different kind of step: a member name that doesn't exist, an index that is
    // no number, index 2 in a list of two (0 and 1 are valid), and a read of itemID through a
    // fighter the record was never given.
    const struct
    {
        System::Object* data;
        const char* path;
        const char* raised;
    } failures[] = {
        {guild, "union|noSuchName", "ArgumentException"},
        {line, "attributeList|x", "FormatException"},
        {line, "attributeList|2", "ArgumentOutOfRangeException"},
        {guild, "fighter|itemID", "NullReferenceException"},
    };
    // The path is printed on a failure, since the rows share one source line and could not be told
    // apart otherwise.
    for (const auto& f : failures)
        EXPECT_EQ(RaisedClass([&] { TextAttributeProcessor::GetRawParam(f.data, S(f.path)); }), f.raised) << f.path;
}

// The three lists run in parallel: entry n of the paths, of the conversions and of the kinds
// together describe parameter n.
TEST_F(RichTextTest, AParameterTakesEveryRecordOfItsKindInOrderAndNoneWithout)
{
    auto* records = ListOf<dto::TextAttributeDTO*>({GuildRecord("Wu", "Ann", 3), NumberRecord(5), GuildRecord("Li", "Bo", 2)});
    auto* values = TextAttributeProcessor::GetShowParamStrList(
        records, ListOf<System::String*>({S("union|chairmanName"), S("fighter|itemID"), S("num|num")}),
        ListOf<TextContentProcessType>({TextContentProcessType::NONE, TextContentProcessType::NONE, TextContentProcessType::NONE}),
        ListOf<TextParamAttribute>({TextParamAttribute::UNION_DTO, TextParamAttribute::FIGHTER_DTO, TextParamAttribute::NUMBER_DTO}));
    // The result is grouped by parameter, not by record: the first path gathers "Wu" and "Li" past
    // the number record between them, the fighter path finds no record and leaves no placeholder,
    // and the number path adds "5".
    EXPECT_EQ(Texts(values), (std::vector<std::string>{"Wu", "Li", "5"}));
    // A single record gives one entry a path; anything else none.
    auto* single = TextAttributeProcessor::GetShowParamStrList(GuildRecord("Wu", "Ann", 3), ListOf<System::String*>({S("union|unionName")}),
                                                               ListOf<TextContentProcessType>({TextContentProcessType::NONE}), nullptr);
    EXPECT_EQ(Texts(single), (std::vector<std::string>{"Oaks"}));
    // A plain string is neither a record nor a list of them. The answer is an empty list and not
    // null, as get_Count is called on it directly.
    EXPECT_EQ(TextAttributeProcessor::GetShowParamStrList(S("x"), ListOf<System::String*>({S("a")}), nullptr, nullptr)->get_Count(), 0);
}

// One record serves all the cases of the table, so the content type alone decides which of its
// members come out and in what order.
TEST_F(RichTextTest, MailExtractionFollowsTheKindAndTheContentType)
{
    // Position 2 is what the first case expects to read as "Vice chairman", ahead of the member's
    // name.
    dto::TextAttributeDTO* guild = GuildRecord("Wu", "Ann", 2);
    const struct
    {
        int32_t type;
        std::vector<std::string> expected;
    } cases[] = {
        {1053005, {"Vice chairman", "Ann"}},
        {1053009, {"Wu"}},
        {1053012, {"Oaks"}},
        {1053001, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Texts(TextParamAttributes::ExtractParamList(TextParamAttribute::UNION_DTO, guild, static_cast<TextContentType>(c.type))),
                  c.expected)
            << c.type;
    EXPECT_TRUE(Texts(TextParamAttributes::ExtractParamList(TextParamAttribute::FIGHTER_DTO, guild, TextContentType::NORMAL)).empty());
    // The record's key still says UNION_DTO. The player's name comes out all the same, so the kind
    // passed in selects the member, not the key.
    auto* player = Kelto::New<dto::TextPlayerDTO>();
    player->set_playerName(S("Cai"));
    guild->set_player(player);
    EXPECT_EQ(Texts(TextParamAttributes::ExtractParamList(TextParamAttribute::TARGET_PLAYER, guild, TextContentType::NORMAL)),
              (std::vector<std::string>{"Cai"}));
}

TEST_F(RichTextTest, ConversionsWithoutTablesAndTheRowsTypedLists)
{
    EXPECT_EQ(TextContentProcessTypes::GetContent(TextContentProcessType::NONE, Kelto::Box(int32_t(7)))->ToUTF8(), "7");
    // An action number without a name gives an empty text instead of an exception.
    EXPECT_EQ(TextContentProcessTypes::GetContent(TextContentProcessType::ACTION_NAME, Kelto::Box(int32_t(999)))->ToUTF8(), "");
    EXPECT_EQ(TextContentProcessTypes::GetContent(TextContentProcessType::UNION_POSITION, Kelto::Box(int32_t(1)))->ToUTF8(), "Chairman");
    // The position has to arrive as a boxed integer; the string "1" is not parsed.
    EXPECT_EQ(RaisedClass([] { TextContentProcessTypes::GetContent(TextContentProcessType::UNION_POSITION, S("1")); }),
              "InvalidCastException");
    // Values outside the tables.
    EXPECT_EQ(RaisedClass([] { TextContentProcessTypes::GetContent(static_cast<TextContentProcessType>(11), S("x")); }),
              "KeyNotFoundException");
    EXPECT_EQ(RaisedClass([] { TextOperationTypes::DoOperation(static_cast<TextOperationType>(2), nullptr); }),
              "KeyNotFoundException");
    // The bare call is the check: SHOW is in the table and has to accept a null argument, and an
    // exception here would fail the test.
    TextOperationTypes::DoOperation(TextOperationType::SHOW, nullptr);
    // The row holds its enum values as names. The typed getters turn each into the value of the
    // same spelling and keep its place, so entry 1 of ColorList becomes PALE_BLUE.
    auto* row = Kelto::New<TextContentModelImpl>();
    row->ContentType = S("UNION_JOIN");
    row->ColorList = ListOf<System::String*>({S("RED"), S("PALE_BLUE")});
    row->ProcessTypes = ListOf<System::String*>({S("UNION_POSITION")});
    row->AttributeTypeList = ListOf<System::String*>({S("UNION_DTO")});
    EXPECT_EQ(row->GetTextContentType(), TextContentType::UNION_JOIN);
    EXPECT_EQ(row->GetColorList()->get_Item(1), vask::zuv::basal::domain::ZuvColor::PALE_BLUE);
    EXPECT_EQ(row->GetTextProcessTypeList()->get_Item(0), TextContentProcessType::UNION_POSITION);
    EXPECT_EQ(row->GetAttributeTypeList()->get_Item(0), TextParamAttribute::UNION_DTO);
    // What the modules read, through the row's interface.
    row->Content = S("{0} joined");
    row->DataFormatList = ListOf<System::String*>({S("union|unionName")});
    // Going through Object first leaves the interface to be found at run time, as for a caller
    // that holds no more than an object.
    TextContentModel* model = Kelto::Cast<TextContentModel>(static_cast<System::Object*>(row));
    EXPECT_EQ(model->get_Content()->ToUTF8(), "{0} joined");
    EXPECT_EQ(model->get_DataFormatList()->get_Item(0)->ToUTF8(), "union|unionName");
    EXPECT_EQ(model->get_AttributeTypeList()->get_Item(0)->ToUTF8(), "UNION_DTO");
    EXPECT_EQ(model->GetTextContentType(), TextContentType::UNION_JOIN);
    EXPECT_EQ(model->GetColorList()->get_Item(0), vask::zuv::basal::domain::ZuvColor::RED);
}
