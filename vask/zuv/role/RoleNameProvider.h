// Role names: the family-name and given-name tables (given names by gender)
// and the random name both naming panels offer, a family name followed by a
// given name that fits the maximum name length of the game's properties.
// Filled once by the module's configuration on a worker; read on the main
// thread afterwards.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIInput;
}
namespace vask::zuv::player
{
class Player;
}

namespace vask::zuv::role
{
class RoleLastName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::String*, LastName);
};

class RoleFirstName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::String*, Firstname);
    KELTO_MEMBER(int32_t, Gender);
    KELTO_METHOD_DECL(basal::domain::Gender, GetGender, ()) { return static_cast<basal::domain::Gender>(Gender); }
};

class RoleNameProvider : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using LastNames = System::Collections::Generic::List<RoleLastName*>;
    using FirstNames = System::Collections::Generic::List<RoleFirstName*>;
    using FirstNameMap = System::Collections::Generic::Dictionary<basal::domain::Gender, FirstNames*>;
    // Every row of the table appended; a table that cannot be read is an
    // error of the configuration (raised).
    KELTO_METHOD_DECL(static void, ProcessLastName, ());
    KELTO_METHOD_DECL(static void, ProcessFristname, ());
    KELTO_METHOD_DECL(static void, AddRoleFirstname, (RoleFirstName * row));
    // The gender's list, made empty on first use.
    KELTO_METHOD_DECL(static FirstNames*, GetFirstnameList, (basal::domain::Gender gender));
    // A family name and a given name of the gender, drawn again while longer
    // than the maximum length; "" when either list is empty, or (with one
    // warning) when no pair can fit or the properties have no maximum length.
    KELTO_METHOD_DECL(static System::String*, GetFullName, (basal::domain::Gender gender));
    // The maximum name length of the game's properties (0 without it).
    KELTO_METHOD_DECL(static int32_t, GetMaxLength, ());
    // Empties both lists (for a configuration run again).
    static void Clear();

    static LastNames* get_lastNameList();
    static FirstNameMap* get_firstnameListMap();
    KELTO_STATIC_MEMBER(LastNames*, lastNameList);
    KELTO_STATIC_MEMBER(FirstNameMap*, firstnameListMap);
};

// What both naming panels do with the typed name.
class RoleNaming : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The naming buttons' click sound.
    KELTO_METHOD_DECL(static void, PlayClick, ());
    // The input label shows a drawn name of the player's gender; nothing
    // changes without a player.
    KELTO_METHOD_DECL(static void, FillDrawnName, (LudraEngine::GameObject * inputLabel, player::Player* player));
    // The input loses the focus; a text longer than maxLength is cut to it,
    // the caret at its end.
    KELTO_METHOD_DECL(static void, SubmitInput,
                      (LudraEngine::GameObject * inputLabel, vask::widgets::UIInput* input, int32_t maxLength));
    // The text cut to its first `maxLength` characters when longer.
    KELTO_METHOD_DECL(static System::String*, CutToMaxLength, (System::String * text, int32_t maxLength));
    // A name holding a blocked word is not sent (the word filter shows its
    // tip); otherwise the rename request goes with the callback. Whether it went.
    KELTO_METHOD_DECL(static bool, SendRename, (System::String * name, basal::ZuvRequest::ResponseCallback* callback));
    // The create-name panel's reply: on success its view closes and
    // onCreateNameSucc tells the loading it may go on; a failure leaves the
    // panel for another try.
    KELTO_METHOD_DECL(static void, CreateNameCallback, (System::Object * sender, basal::ZuvResponse* response));
};

class RoleConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    // Both tables read on a worker while the pipeline waits.
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
};
}  // namespace vask::zuv::role
