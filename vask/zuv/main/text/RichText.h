// Rich text: a server notice or mail names a content type and sends
// attribute records; a row of a content table gives the format text and,
// per parameter, the record kind that supplies it, the value path into that
// record and how the value becomes display text. Mails take fixed
// parameters per record kind instead.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Object.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace dto
{
class TextAttributeDTO;
}

namespace vask::zuv::main
{
// The content types of notices and mails; the numbers are the server's.
enum class TextContentType : int32_t
{
    NORMAL = 1053001,
    RENAME = 1053002,
    COLOSSEO_RANK_AWARD = 1053003,
    COLOSSEO_LUCKY_AWARD = 1053004,
    UNION_KICK_MEMBER = 1053005,
    UNION_DISM_ADVANCE_NOTICE = 1053006,
    UNION_DISM_NOTICE = 1053007,
    COLOSSEO_HIGHEST_RANK_AWARD = 1053008,
    UNION_RELIEVE = 1053009,
    UNION_APPOINT = 1053010,
    UNION_TRANSFER = 1053013,
    UNION_REJECT_APPLICATION = 1053011,
    UNION_JOIN = 1053012,
    GAIN_THREE_STAR_FIGHTER_FORM_BOX = 1053014,
    COLOSSEO_FIRST_RANK = 1053015,
    OS_ACTIVITY_AWARD = 1053016,
    UNION_WAR_RESULT = 1053020,
    FINISH_CAMPAIGN_LEVELS = 1053021,
    VIP_LEVEL = 1053022,
    GAIN_WARE = 1053023,
    WARE_UPGRADE_STAR = 1053024,
    TOTEM_UPGRADE_STAR = 1053025,
    GENERAL_UPGRADE_STAR = 1053026,
    LORD_UPGRADE_STAR = 1053027,
};
KELTO_ENUM(TextContentType)

// How a raw value becomes display text.
enum class TextContentProcessType : int32_t
{
    NONE = 0,
    ITEM_NAME = 1,
    UNION_POSITION = 2,
    ACTION_NAME = 3,
    FIGHTER_STAR = 4,
    ACTIVITY_NAME = 5,
    CARD_NAME = 6,
    CARD_AWARD_NUM = 7,
    UNION_WAR_RESULT_DESC = 8,
    CAMPAIGN_TYPE_NAME = 9,
    CAMPAIGN_CHAPTER_NUM = 10,
};
KELTO_ENUM(TextContentProcessType)

// The kind of data an attribute record carries (its `key`).
enum class TextParamAttribute : int32_t
{
    TARGET_PLAYER = 1,
    PLAYER_RENAME = 2,
    COLOSSEO_RANK_AWARD_DTO = 3,
    UNION_DTO = 4,
    FIGHTER_DTO = 5,
    ACTION_DTO = 6,
    OS_ACTIVITY_DTO = 7,
    CARD_DTO = 9,
    ITEM_DTO = 11,
    NUMBER_DTO = 12,
};
KELTO_ENUM(TextParamAttribute)

enum class TextOperationType : int32_t
{
    NONE = 0,
    SHOW = 1,
};
KELTO_ENUM(TextOperationType)

// What the chat and mail modules read of a content row.
class TextContentModel
{
    KELTO_SCRIPT_INTERFACE()
public:
    template <class T>
    using List = System::Collections::Generic::List<T>;

    virtual TextContentType GetTextContentType() = 0;
    // The format text.
    virtual System::String* get_Content() = 0;
    // One a parameter, new on every call.
    virtual List<TextContentProcessType>* GetTextProcessTypeList() = 0;
    // The value path of each parameter.
    virtual List<System::String*>* get_DataFormatList() = 0;
    virtual List<System::String*>* get_OperationParamList() = 0;
    // One a parameter, new on every call.
    virtual List<basal::domain::ZuvColor>* GetColorList() = 0;
    // The member name of the record kind that supplies each parameter.
    virtual List<System::String*>* get_AttributeTypeList() = 0;

protected:
    ~TextContentModel() = default;
};

// One row of a content table; the columns are its fields, the typed lists
// converted from their member names on every call.
class TextContentModelImpl : public System::Object, public TextContentModel
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<TextContentModel>()))
public:
    template <class T>
    using List = System::Collections::Generic::List<T>;

    // ArgumentException for a name the vocabulary lacks.
    KELTO_METHOD_DECL(TextContentType, GetTextContentType, ()) override;
    KELTO_METHOD_DECL(List<TextContentProcessType>*, GetTextProcessTypeList, ()) override;
    KELTO_METHOD_DECL(List<basal::domain::ZuvColor>*, GetColorList, ()) override;
    KELTO_METHOD_DECL(List<TextParamAttribute>*, GetAttributeTypeList, ());
    System::String* get_Content() override { return Content; }
    List<System::String*>* get_DataFormatList() override { return DataFormatList; }
    List<System::String*>* get_OperationParamList() override { return OperationParamList; }
    List<System::String*>* get_AttributeTypeList() override { return AttributeTypeList; }

    KELTO_MEMBER(System::String*, ContentType);
    KELTO_MEMBER(System::String*, Content);
    KELTO_MEMBER(List<System::String*>*, OperationParamList);
    KELTO_MEMBER(List<System::String*>*, DataFormatList);
    KELTO_MEMBER(List<System::String*>*, ColorList);
    KELTO_MEMBER(List<System::String*>*, ProcessTypes);
    KELTO_MEMBER(List<System::String*>*, AttributeTypeList);
};

class TextContentProcessTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // InvalidCastException for a raw value of the wrong kind; the item
    // registry's error for an item without a model; KeyNotFoundException
    // for a process type the table lacks.
    KELTO_METHOD_DECL(static System::String*, GetContent, (TextContentProcessType self, System::Object* param));
};

class TextAttributeProcessor : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Values = System::Collections::Generic::List<System::Object*>;
    using Texts = System::Collections::Generic::List<System::String*>;

    // The value at a path of segments separated by '|': a list is indexed
    // by the segment's decimal number, anything else gives its member of the
    // segment's name. NullReferenceException through a missing value,
    // ArgumentException for a name that is no member, FormatException for a
    // segment that is no number, ArgumentOutOfRangeException past a list.
    KELTO_METHOD_DECL(static System::Object*, GetRawParam, (System::Object * data, System::String* formatStr));
    KELTO_METHOD_DECL(static System::Object*, GetValueByString, (System::Object * obj, System::String* propertyName));
    KELTO_METHOD_DECL(static System::String*, GetShowParamStr,
                      (System::Object * data, System::String* formatStr, TextContentProcessType processType));
    // A single record gives one entry a path; a list of records one entry a
    // record whose kind is the path's, in list order; anything else none.
    KELTO_METHOD_DECL(static Values*, GetShowParamStrList,
                      (System::Object * obj, Texts* dataFormatList,
                       System::Collections::Generic::List<TextContentProcessType>* processTypeList,
                       System::Collections::Generic::List<TextParamAttribute>* attributeTypeList));
};

class TextParamAttributes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The fixed parameters of one record for a mail of the content type;
    // an empty list for a kind without extraction.
    KELTO_METHOD_DECL(static TextAttributeProcessor::Values*, ExtractParamList,
                      (TextParamAttribute self, dto::TextAttributeDTO* dto, TextContentType type));
};

class TextOperationTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Both registered operations do nothing; an unregistered one raises
    // KeyNotFoundException.
    KELTO_METHOD_DECL(static void, DoOperation, (TextOperationType self, System::Object* paramList));
};
}  // namespace vask::zuv::main
