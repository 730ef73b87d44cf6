/*
 * Turns the data of a notice or mail into the display texts that fill its format text. On the
 * table-driven route, GetShowParamStrList takes the paths, process types and record kinds of a
 * content row as parallel lists; for each path, GetRawParam walks to a raw value and
 * TextContentProcessTypes::GetContent converts it. On the fixed route, ExtractParamList picks the
 * parameters from one record by its kind and, for unions, by the content type. Both routes draw
 * names and descriptions from the shared text table and the model registries, and build a new list
 * on every call without keeping state here.
 */
#include "vask/zuv/main/text/RichText.h"

#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "vask/dto/PlayerRenameDTO.h"
#include "vask/dto/TextActionDTO.h"
#include "vask/dto/TextAttributeDTO.h"
#include "vask/dto/TextOSActivityDTO.h"
#include "vask/dto/TextPlayerDTO.h"
#include "vask/dto/TextUnionDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/ZuvActions.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/core/ZuvCoreLiterals.h"
#include "vask/zuv/main/text/ZuvMainTextLiterals.h"
#include "vask/zuv/mission/MissionTypes.h"
#include "vask/zuv/union/UnionOwner.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/util/ScriptMembers.h"

namespace vask::zuv::main
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;
using basal::domain::ZuvColor;
using util::Enums;
using util::mapping::FindField;
using util::mapping::FindProperty;
using util::mapping::IsList;
using Values = TextAttributeProcessor::Values;
template <class T>
using List = System::Collections::Generic::List<T>;

namespace
{
// Compares the class exactly, so an instance of a derived class does not match, and null matches
// no class.
bool IsA(System::Object* value, Kelto::ScriptClass* k)
{
    return value != nullptr && value->GetKeltoClass() == k;
}

// The text form of a raw value: numbers in decimal, a string itself,
// nothing as the empty text.
std::string TextOf(System::Object* value)
{
    if (value == nullptr)
        return "";
    // Boxed numbers and booleans are matched by class before they are unboxed, because Unbox has
    // to be given the type that is really in the box.
    if (IsA(value, Kelto::ClassOf<int32_t>()))
        return std::to_string(*Kelto::Unbox<int32_t>(value));
    if (IsA(value, Kelto::ClassOf<int64_t>()))
        return std::to_string(*Kelto::Unbox<int64_t>(value));
    if (IsA(value, Kelto::ClassOf<bool>()))
        return *Kelto::Unbox<bool>(value) ? "True" : "False";
    // Any other object, strings included, goes through its own ToString; a null result becomes the
    // empty text, so callers can join the result into a key without a check.
    System::String* text = value->ToString();
    return text != nullptr ? text->ToUTF8() : "";
}

// Accepts a boxed 32-bit integer and nothing else. A 64-bit integer, a numeric string or null
// raises InvalidCastException, even where TextOf would have produced digits from it.
int32_t IntOf(System::Object* value)
{
    if (!IsA(value, Kelto::ClassOf<int32_t>()))
        Kelto::Raise<System::InvalidCastException>("rich text: the value is no 32-bit integer");
    return *Kelto::Unbox<int32_t>(value);
}

// Looks a key up in the shared text table. With no table, or a null answer from it, the result is
// the empty text, so a parameter built from it comes out blank instead of stopping the whole
// notice.
std::string Tunable(const std::string& key)
{
    basal::Properties* values = Zuv::GetPValue();
    if (values == nullptr)
        return "";
    System::String* text = values->GetText(Kelto::Str(key), System::String::Empty());
    return text != nullptr ? text->ToUTF8() : "";
}

// Converts the member names of a table column into enum values, keeping order and duplicates so
// that index i still belongs to parameter i. A null column gives an empty list, not null.
template <class T>
List<T>* ConvertAll(List<System::String*>* names)
{
    auto* result = Kelto::New<List<T>>();
    for (int32_t i = 0, n = names != nullptr ? names->get_Count() : 0; i < n; ++i)
        result->Add(Enums::ToEnum<T>(names->get_Item(i)));
    return result;
}

// The one place where a process type is given its meaning. Most cases need a 32-bit id and go
// through IntOf; NONE and the two card cases go through TextOf and so also take a 64-bit number or
// a string.
System::String* Convert(TextContentProcessType type, System::Object* param)
{
    switch (type)
    {
    case TextContentProcessType::NONE:
        return Kelto::Str(TextOf(param));
    case TextContentProcessType::ITEM_NAME:
        return Kelto::NotNull(DomainUtil::GetModel<basal::domain::ItemModel>(IntOf(param)))->get_Name();
    case TextContentProcessType::UNION_POSITION:
        return union_::UnionPositions::GetDesc(IntOf(param));
    // An action that is not registered, or a registry that is not there, gives the empty text. The
    // HasModel test comes before GetModel so that an unknown id never reaches the lookup.
    case TextContentProcessType::ACTION_NAME:
    {
        const int32_t id = IntOf(param);
        basal::domain::ZuvActionModelOwner* actions = DomainUtil::get_ZuvActionModelOwner();
        if (actions == nullptr || !actions->HasModel(id))
            return System::String::Empty();
        System::String* desc = Kelto::NotNull(actions->GetModel(id))->get_Desc();
        return desc != nullptr ? desc : System::String::Empty();
    }
    // Casts the general item model to the fighter model, since the star count is read from the
    // latter; the id therefore has to be that of a fighter.
    case TextContentProcessType::FIGHTER_STAR:
    {
        auto* model = Kelto::Cast<fighter::FighterModel>(DomainUtil::GetModel<basal::domain::ItemModel>(IntOf(param)));
        return Kelto::Str(std::to_string(Kelto::NotNull(model)->get_InitStar()));
    }
    // The text key is the member name of the mission type followed by the name suffix, not the
    // number, so renaming a MissionType member also changes the key that is looked up here.
    case TextContentProcessType::ACTIVITY_NAME:
        return Kelto::Str(Tunable(Enums::GetName(static_cast<mission::MissionType>(IntOf(param)))->ToUTF8() + L::kTextNameSuffix));
    // The card's raw value stands in the middle of the key: a value of 7 gives the prefix, "7" and
    // the name suffix. CARD_AWARD_NUM differs only in its suffix, so both texts of a card share
    // one stem.
    case TextContentProcessType::CARD_NAME:
        return Kelto::Str(Tunable(std::string(L::kTextCardPrefix) + TextOf(param) + L::kTextNameSuffix));
    case TextContentProcessType::CARD_AWARD_NUM:
        return Kelto::Str(Tunable(std::string(L::kTextCardPrefix) + TextOf(param) + L::kTextAwardNumSuffix));
    // Here the raw value must be a string, because it is itself the middle part of the text key; a
    // number is not turned into text as it is for cards.
    case TextContentProcessType::UNION_WAR_RESULT_DESC:
    {
        auto* text = Kelto::Cast<System::String>(param);
        return Kelto::Str(Tunable(std::string(L::kTextDescPrefix) + Kelto::NotNull(text)->ToUTF8() + L::kTextDescSuffix));
    }
    // Goes from the level id to its model, then to the member name of its campaign type, and only
    // then to the text table, so all levels of one type show the same name.
    case TextContentProcessType::CAMPAIGN_TYPE_NAME:
    {
        auto* level = Kelto::NotNull(DomainUtil::GetModel<campaign::ZuvCampaignLevelsModel>(IntOf(param)));
        return Kelto::Str(Tunable(std::string(L::kTextCampaignTypePrefix) + Enums::GetName(level->GetCampaignType())->ToUTF8() +
                                  L::kTextNameSuffix));
    }
    case TextContentProcessType::CAMPAIGN_CHAPTER_NUM:
        return Kelto::Str(
            std::to_string(Kelto::NotNull(DomainUtil::GetModel<campaign::ZuvCampaignLevelsModel>(IntOf(param)))->get_Chapter()));
    }
    // Reached only by a number outside the cases above, since each of them returns; 11, for
    // example, raises with "no process type 11". The switch has no default, which lets a compiler
    // warn when a new enumerator lacks a case.
    Kelto::Raise<System::Collections::Generic::KeyNotFoundException>("rich text: no process type " +
                                                                      std::to_string(static_cast<int32_t>(type)));
}

// Replaces null with the empty string, so a name missing from a record still takes up its place in
// the parameter list and later parameters do not move forward.
System::Object* Str(System::String* text)
{
    return text != nullptr ? text : System::String::Empty();
}

// Chooses the union texts for a mail by its content type; the order of the Add calls is the order
// of the parameters. The record must carry union data even for a type that takes no parameters,
// because it is fetched before the switch.
Values* UnionParams(dto::TextAttributeDTO* dto, TextContentType type)
{
    auto* result = Kelto::New<Values>();
    dto::TextUnionDTO* guild = Kelto::NotNull(Kelto::NotNull(dto)->get_union());
    switch (static_cast<int32_t>(type))
    {
    // UNION_KICK_MEMBER in the header: the position description comes first, then the player's
    // name.
    case 1053005:
        result->Add(union_::UnionPositions::GetDesc(guild->get_playerPosition()));
        result->Add(Str(guild->get_playerName()));
        break;
    case 1053007:
        result->Add(Str(guild->get_chairmanName()));
        result->Add(Str(guild->get_unionName()));
        break;
    // UNION_RELIEVE and UNION_APPOINT both take just the chairman's name.
    case 1053009:
    case 1053010:
        result->Add(Str(guild->get_chairmanName()));
        break;
    case 1053011:
    case 1053012:
        result->Add(Str(guild->get_unionName()));
        break;
    // UNION_TRANSFER: the former chairman comes before the new one, so swapping these two lines
    // would reverse the meaning of the mail.
    case 1053013:
        result->Add(Str(guild->get_oldChairmanName()));
        result->Add(Str(guild->get_chairmanName()));
        break;
    // Content types without union parameters, such as UNION_DISM_ADVANCE_NOTICE (1053006), leave
    // the list empty.
    default:
        break;
    }
    return result;
}
}  // namespace

// The column holds the member name, not the number: "RENAME" gives 1053002.
TextContentType TextContentModelImpl::GetTextContentType()
{
    return Enums::ToEnum<TextContentType>(ContentType);
}

// The result is a fresh copy, so a caller may change it without touching the row; one that needs
// it repeatedly should hold on to it, as each call converts every name again.
List<TextContentProcessType>* TextContentModelImpl::GetTextProcessTypeList()
{
    return ConvertAll<TextContentProcessType>(ProcessTypes);
}

List<ZuvColor>* TextContentModelImpl::GetColorList()
{
    return ConvertAll<ZuvColor>(ColorList);
}

// Gives the typed form that GetShowParamStrList takes. The similarly named get_AttributeTypeList
// returns the raw names and is the one the TextContentModel interface offers.
List<TextParamAttribute>* TextContentModelImpl::GetAttributeTypeList()
{
    return ConvertAll<TextParamAttribute>(AttributeTypeList);
}

System::String* TextContentProcessTypes::GetContent(TextContentProcessType self, System::Object* param)
{
    return Convert(self, param);
}

// Reads one member by name in three tries: a property, a field named with double underscores
// around it, then a field of the plain name. For "key" that means the property key, the field
// __key__, the field key. The property wins where several exist.
System::Object* TextAttributeProcessor::GetValueByString(System::Object* obj, System::String* propertyName)
{
    // Checked first because the class is read from the object itself on the way to the lookup.
    Kelto::NotNull(obj);
    const std::string name = Kelto::NotNull(propertyName)->ToUTF8();
    Kelto::ScriptClass* k = obj->GetKeltoClass();
    if (const Kelto::ScriptProperty* property = FindProperty(k, name, false))
        return Kelto::GetPropertyValue(obj, property);
    // The message classes keep each tagged member in a field of its name
    // between double underscores.
    const Kelto::ScriptField* field = FindField(k, "__" + name + "__");
    if (field == nullptr)
        field = FindField(k, name);
    if (field == nullptr)
        Kelto::Raise<System::ArgumentException>("rich text: " + std::string(k->name.c_str()) + " has no member " + name);
    return Kelto::GetFieldValue(obj, field);
}

// Walks the path one segment at a time, each result being the object the next segment is applied
// to. With "a|2|b", the first bar at 1 gives "a" and start 2, the bar at 3 gives "2" and start 4,
// and no further bar makes "b" the last segment, whose value is returned.
System::Object* TextAttributeProcessor::GetRawParam(System::Object* data, System::String* formatStr)
{
    const std::string path = Kelto::NotNull(formatStr)->ToUTF8();
    System::Object* value = data;
    size_t start = 0;
    while (true)
    {
        const size_t bar = path.find('|', start);
        const std::string segment = path.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        // Only a value that still has a segment to apply must exist. Null at the end of the path
        // is returned as it is, and process type NONE shows it as the empty text.
        Kelto::NotNull(value);
        Kelto::ScriptClass* k = value->GetKeltoClass();
        if (IsList(k))
        {
            // Digits only, which rules out signs and spaces, and at most nine of them: 999999999
            // still fits a 32-bit integer, while a ten-digit number might not and would make
            // std::stoi throw a C++ exception instead of a script one.
            if (segment.empty() || segment.find_first_not_of("0123456789") != std::string::npos || segment.size() > 9)
                Kelto::Raise<System::FormatException>("rich text: the list index " + segment + " is no number");
            // Must come before the cast below, which treats every element as an object pointer; a
            // list of value types stores the values themselves, and reading those as pointers
            // would be invalid.
            if (k->genericArguments[0]->isValueType)
                Kelto::Raise<System::ArgumentException>("rich text: a path does not index a list of values");
            auto* list = static_cast<System::Collections::Generic::ListBase<System::Object*>*>(value);
            value = list->get_Item(std::stoi(segment));
        }
        else
        {
            value = GetValueByString(value, Kelto::Str(segment));
        }
        if (bar == std::string::npos)
            return value;
        start = bar + 1;
    }
}

System::String* TextAttributeProcessor::GetShowParamStr(System::Object* data, System::String* formatStr,
                                                        TextContentProcessType processType)
{
    return TextContentProcessTypes::GetContent(processType, GetRawParam(data, formatStr));
}

// Accepts either one record or a list of records and tells them apart by type. The format and
// process lists run in parallel, so the process list must be at least as long as the format list.
Values* TextAttributeProcessor::GetShowParamStrList(System::Object* obj, Texts* dataFormatList,
                                                     List<TextContentProcessType>* processTypeList,
                                                     List<TextParamAttribute>* attributeTypeList)
{
    auto* result = Kelto::New<Values>();
    auto* single = dynamic_cast<dto::TextAttributeDTO*>(obj);
    auto* records = dynamic_cast<List<dto::TextAttributeDTO*>*>(obj);
    for (int32_t i = 0, n = Kelto::NotNull(dataFormatList)->get_Count(); i < n; ++i)
    {
        // With one record every path applies to it, whatever its key, and attributeTypeList is not
        // read; ExtractParamList relies on this when it passes an empty one.
        if (single != nullptr)
        {
            result->Add(GetShowParamStr(single, dataFormatList->get_Item(i), Kelto::NotNull(processTypeList)->get_Item(i)));
            continue;
        }
        // An object of neither type, null included, adds nothing for any path, so the result is an
        // empty list.
        if (records == nullptr)
            continue;
        // The path decides the outer order. For kinds 1 and 4 and records keyed 4, 1, 1, the
        // result holds the two texts of kind 1 and then the one of kind 4. A kind without a record
        // adds no entry, so result positions need not equal path positions.
        const TextParamAttribute kind = Kelto::NotNull(attributeTypeList)->get_Item(i);
        for (int32_t r = 0; r < records->get_Count(); ++r)
        {
            dto::TextAttributeDTO* record = records->get_Item(r);
            if (record != nullptr && record->get_key() == static_cast<int32_t>(kind))
                result->Add(GetShowParamStr(record, dataFormatList->get_Item(i), Kelto::NotNull(processTypeList)->get_Item(i)));
        }
    }
    return result;
}

// The content type matters only for UNION_DTO; the other kinds give the same parameters for every
// mail. A kind that reads a nested object requires the record to carry it.
Values* TextParamAttributes::ExtractParamList(TextParamAttribute self, dto::TextAttributeDTO* dto, TextContentType type)
{
    switch (self)
    {
    case TextParamAttribute::TARGET_PLAYER:
    {
        auto* result = Kelto::New<Values>();
        result->Add(Str(Kelto::NotNull(Kelto::NotNull(dto)->get_player())->get_playerName()));
        return result;
    }
    // The old name comes first, then the new one.
    case TextParamAttribute::PLAYER_RENAME:
    {
        auto* result = Kelto::New<Values>();
        dto::PlayerRenameDTO* rename = Kelto::NotNull(Kelto::NotNull(dto)->get_playerRenameDTO());
        result->Add(Str(rename->get_oldPlayerName()));
        result->Add(Str(rename->get_playerName()));
        return result;
    }
    // Reuses the table-driven route with one fixed path and no conversion beyond plain text. The
    // empty kind list is enough because a single record is passed.
    case TextParamAttribute::COLOSSEO_RANK_AWARD_DTO:
    {
        auto* paths = Kelto::New<List<System::String*>>();
        paths->Add(Kelto::Str(L::kTextColosseoAwardPath));
        auto* processes = Kelto::New<List<TextContentProcessType>>();
        processes->Add(TextContentProcessType::NONE);
        return TextAttributeProcessor::GetShowParamStrList(dto, paths, processes, Kelto::New<List<TextParamAttribute>>());
    }
    case TextParamAttribute::UNION_DTO:
        return UnionParams(dto, type);
    // Looks the description up in the text table under the action's id, whereas process type
    // ACTION_NAME takes it from the action's model.
    case TextParamAttribute::ACTION_DTO:
    {
        auto* result = Kelto::New<Values>();
        const int32_t id = Kelto::NotNull(Kelto::NotNull(dto)->get_action())->get_actionID();
        result->Add(Kelto::Str(Tunable(std::string(L::kTextDescPrefix) + std::to_string(id) + L::kTextDescSuffix)));
        return result;
    }
    // Builds the same key as process type ACTIVITY_NAME, so a mail and a notice show one name for
    // an activity. The local type hides the content type parameter inside this block.
    case TextParamAttribute::OS_ACTIVITY_DTO:
    {
        auto* result = Kelto::New<Values>();
        const int32_t type = Kelto::NotNull(Kelto::NotNull(dto)->get_osActivity())->get_missionType();
        result->Add(Kelto::Str(Tunable(Enums::GetName(static_cast<mission::MissionType>(type))->ToUTF8() + L::kTextNameSuffix)));
        return result;
    }
    // Covers FIGHTER_DTO, CARD_DTO, ITEM_DTO, NUMBER_DTO and unknown numbers. These give an empty
    // list, unlike an unknown process type or operation, which raises.
    default:
        return Kelto::New<Values>();
    }
}

// The parameter list is left unnamed because neither operation reads it; the call serves only to
// reject unknown operations.
void TextOperationTypes::DoOperation(TextOperationType self, System::Object*)
{
    switch (self)
    {
    case TextOperationType::NONE:
    case TextOperationType::SHOW:
        return;
    }
    Kelto::Raise<System::Collections::Generic::KeyNotFoundException>("rich text: no operation " +
                                                                      std::to_string(static_cast<int32_t>(self)));
}

// These four tables pair each script-side member name with its value. They are kept by hand, so an
// enumerator added in the header needs its entry here too, spelled as the content tables spell it.
KELTO_DEFINE_ENUM_MEMBERS(TextContentType, ::Kelto::kGameAssembly, L::kConfigManagerNamespace, "TextContentType",
                          Kelto::Member("NORMAL", TextContentType::NORMAL),
                          Kelto::Member("RENAME", TextContentType::RENAME),
                          Kelto::Member("COLOSSEO_RANK_AWARD", TextContentType::COLOSSEO_RANK_AWARD),
                          Kelto::Member("COLOSSEO_LUCKY_AWARD", TextContentType::COLOSSEO_LUCKY_AWARD),
                          Kelto::Member("UNION_KICK_MEMBER", TextContentType::UNION_KICK_MEMBER),
                          Kelto::Member("UNION_DISM_ADVANCE_NOTICE", TextContentType::UNION_DISM_ADVANCE_NOTICE),
                          Kelto::Member("UNION_DISM_NOTICE", TextContentType::UNION_DISM_NOTICE),
                          Kelto::Member("COLOSSEO_HIGHEST_RANK_AWARD", TextContentType::COLOSSEO_HIGHEST_RANK_AWARD),
                          Kelto::Member("UNION_RELIEVE", TextContentType::UNION_RELIEVE),
                          Kelto::Member("UNION_APPOINT", TextContentType::UNION_APPOINT),
                          Kelto::Member("UNION_TRANSFER", TextContentType::UNION_TRANSFER),
                          Kelto::Member("UNION_REJECT_APPLICATION", TextContentType::UNION_REJECT_APPLICATION),
                          Kelto::Member("UNION_JOIN", TextContentType::UNION_JOIN),
                          Kelto::Member("GAIN_THREE_STAR_FIGHTER_FORM_BOX", TextContentType::GAIN_THREE_STAR_FIGHTER_FORM_BOX),
                          Kelto::Member("COLOSSEO_FIRST_RANK", TextContentType::COLOSSEO_FIRST_RANK),
                          Kelto::Member("OS_ACTIVITY_AWARD", TextContentType::OS_ACTIVITY_AWARD),
                          Kelto::Member("UNION_WAR_RESULT", TextContentType::UNION_WAR_RESULT),
                          Kelto::Member("FINISH_CAMPAIGN_LEVELS", TextContentType::FINISH_CAMPAIGN_LEVELS),
                          Kelto::Member("VIP_LEVEL", TextContentType::VIP_LEVEL),
                          Kelto::Member("GAIN_WARE", TextContentType::GAIN_WARE),
                          Kelto::Member("WARE_UPGRADE_STAR", TextContentType::WARE_UPGRADE_STAR),
                          Kelto::Member("TOTEM_UPGRADE_STAR", TextContentType::TOTEM_UPGRADE_STAR),
                          Kelto::Member("GENERAL_UPGRADE_STAR", TextContentType::GENERAL_UPGRADE_STAR),
                          Kelto::Member("LORD_UPGRADE_STAR", TextContentType::LORD_UPGRADE_STAR))
KELTO_DEFINE_ENUM_MEMBERS(TextContentProcessType, ::Kelto::kGameAssembly, L::kConfigManagerNamespace, "TextContentProcessType",
                          Kelto::Member("NONE", TextContentProcessType::NONE),
                          Kelto::Member("ITEM_NAME", TextContentProcessType::ITEM_NAME),
                          Kelto::Member("UNION_POSITION", TextContentProcessType::UNION_POSITION),
                          Kelto::Member("ACTION_NAME", TextContentProcessType::ACTION_NAME),
                          Kelto::Member("FIGHTER_STAR", TextContentProcessType::FIGHTER_STAR),
                          Kelto::Member("ACTIVITY_NAME", TextContentProcessType::ACTIVITY_NAME),
                          Kelto::Member("CARD_NAME", TextContentProcessType::CARD_NAME),
                          Kelto::Member("CARD_AWARD_NUM", TextContentProcessType::CARD_AWARD_NUM),
                          Kelto::Member("UNION_WAR_RESULT_DESC", TextContentProcessType::UNION_WAR_RESULT_DESC),
                          Kelto::Member("CAMPAIGN_TYPE_NAME", TextContentProcessType::CAMPAIGN_TYPE_NAME),
                          Kelto::Member("CAMPAIGN_CHAPTER_NUM", TextContentProcessType::CAMPAIGN_CHAPTER_NUM))
KELTO_DEFINE_ENUM_MEMBERS(TextParamAttribute, ::Kelto::kGameAssembly, L::kConfigManagerNamespace, "TextParamAttribute",
                          Kelto::Member("TARGET_PLAYER", TextParamAttribute::TARGET_PLAYER),
                          Kelto::Member("PLAYER_RENAME", TextParamAttribute::PLAYER_RENAME),
                          Kelto::Member("COLOSSEO_RANK_AWARD_DTO", TextParamAttribute::COLOSSEO_RANK_AWARD_DTO),
                          Kelto::Member("UNION_DTO", TextParamAttribute::UNION_DTO),
                          Kelto::Member("FIGHTER_DTO", TextParamAttribute::FIGHTER_DTO),
                          Kelto::Member("ACTION_DTO", TextParamAttribute::ACTION_DTO),
                          Kelto::Member("OS_ACTIVITY_DTO", TextParamAttribute::OS_ACTIVITY_DTO),
                          Kelto::Member("CARD_DTO", TextParamAttribute::CARD_DTO),
                          Kelto::Member("ITEM_DTO", TextParamAttribute::ITEM_DTO),
                          Kelto::Member("NUMBER_DTO", TextParamAttribute::NUMBER_DTO))
KELTO_DEFINE_ENUM_MEMBERS(TextOperationType, ::Kelto::kGameAssembly, L::kConfigManagerNamespace, "TextOperationType",
                          Kelto::Member("NONE", TextOperationType::NONE),
                          Kelto::Member("SHOW", TextOperationType::SHOW))
}  // namespace vask::zuv::main

// One definition for each type declared with a script macro in the header, the interface included.
// They stand outside the namespace and therefore use full names.
KELTO_DEFINE(vask::zuv::main::TextContentModel)
KELTO_DEFINE(vask::zuv::main::TextContentModelImpl)
KELTO_DEFINE(vask::zuv::main::TextContentProcessTypes)
KELTO_DEFINE(vask::zuv::main::TextAttributeProcessor)
KELTO_DEFINE(vask::zuv::main::TextParamAttributes)
KELTO_DEFINE(vask::zuv::main::TextOperationTypes)
