/*
 * Loads the name tables into static lists, draws random names from them and holds the steps both
 * naming panels share. RoleConfig passes LoadNames to DomainPhase, which fills the lists;
 * GetFullName then pairs a random family name with a random given name until one fits. The lists
 * have no lock, so loading must be over before a panel draws. RoleNaming takes the text from
 * there: it fills the input, cuts it, filters it and sends it.
 */
#include "vask/zuv/role/RoleNameProvider.h"

#include <algorithm>
#include <climits>
#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Random.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/basal/filter/ShieldWordUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/DomainPhase.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/role/ZuvRoleLiterals.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::role
{
namespace L = LudraLiterals;
using basal::domain::Gender;

namespace
{
// Row chooses the type the table's JSON is read into. A missing table raises an error with its
// name, so the configuration stops instead of going on with empty lists.
template <class Row>
System::Collections::Generic::List<Row*>* ReadRows(const char* table)
{
    System::String* text = basal::domain::DomainHost::GetConfigText(Kelto::Str(table));
    if (text == nullptr)
        Kelto::Raise<System::ArgumentException>(std::string("The table ") + table + " is missing");
    auto* package = Kelto::NotNull(util::JsonUtil::ToObject<basal::domain::ModelPackage<Row>>(text));
    return Kelto::NotNull(package->get_ModelList());
}
}  // namespace

namespace
{
// A row without a text counts as "". Both the length check and the draw go through here, so they
// measure the same thing.
System::String* TextOf(System::String* text)
{
    return text != nullptr ? text : static_cast<System::String*>(Kelto::Str(""));
}

template <class Row, class Text>
int32_t ShortestLength(System::Collections::Generic::List<Row*>* rows, Text text)
{
    // Half the maximum, so that two such results can be added without overflow: 1073741823 twice
    // is 2147483646, still within int32_t.
    int32_t shortest = INT32_MAX / 2;
    for (int32_t i = 0, n = rows->get_Count(); i < n; ++i)
        shortest = std::min(shortest, TextOf(text(rows->get_Item(i)))->get_Length());
    return shortest;
}
}  // namespace

RoleNameProvider::LastNames* RoleNameProvider::get_lastNameList()
{
    if (lastNameList == nullptr)
        lastNameList = Kelto::New<LastNames>();
    return lastNameList;
}

RoleNameProvider::FirstNameMap* RoleNameProvider::get_firstnameListMap()
{
    if (firstnameListMap == nullptr)
        firstnameListMap = Kelto::New<FirstNameMap>();
    return firstnameListMap;
}

void RoleNameProvider::Clear()
{
    get_lastNameList()->Clear();
    // This drops the gender lists themselves, not just their rows. A FirstNames pointer kept from
    // before is no longer the one in the map.
    get_firstnameListMap()->Clear();
}

void RoleNameProvider::ProcessLastName()
{
    auto* rows = ReadRows<RoleLastName>(L::kRoleLastNameTableName);
    // Null rows are left out here and in ProcessFristname, because the draw and the length check
    // read each row's field without a test.
    for (int32_t i = 0, n = rows->get_Count(); i < n; ++i)
        if (RoleLastName* row = rows->get_Item(i))
            get_lastNameList()->Add(row);
}

void RoleNameProvider::ProcessFristname()
{
    auto* rows = ReadRows<RoleFirstName>(L::kRoleFirstNameTableName);
    for (int32_t i = 0, n = rows->get_Count(); i < n; ++i)
        if (RoleFirstName* row = rows->get_Item(i))
            AddRoleFirstname(row);
}

void RoleNameProvider::AddRoleFirstname(RoleFirstName* row)
{
    // The gender is the table's number cast as it stands, so a number used by no other row simply
    // gets a list of its own.
    GetFirstnameList(Kelto::NotNull(row)->GetGender())->Add(row);
}

RoleNameProvider::FirstNames* RoleNameProvider::GetFirstnameList(Gender gender)
{
    FirstNames* list = nullptr;
    // Asking for a gender without rows adds an empty list, so even a draw can change the map.
    if (!get_firstnameListMap()->TryGetValue(gender, list))
    {
        list = Kelto::New<FirstNames>();
        get_firstnameListMap()->Add(gender, list);
    }
    return list;
}

int32_t RoleNameProvider::GetMaxLength()
{
    basal::Properties* values = Zuv::valueProperties;
    // 0 stands both for a missing setting and for a setting of 0; GetFullName looks for the key
    // itself to tell them apart.
    return values != nullptr ? values->GetInt(Kelto::Str(L::kRoleNameMaxLengthKey), 0) : 0;
}

System::String* RoleNameProvider::GetFullName(Gender gender)
{
    FirstNames* givenNames = GetFirstnameList(gender);
    LastNames* familyNames = get_lastNameList();
    // Must come before the draw, which needs at least one row in each list to pick from.
    if (givenNames->get_Count() == 0 || familyNames->get_Count() == 0)
        return Kelto::Str("");
    // Without the setting no name fits (its default is 0): that says more
    // than a limit of 0 would.
    basal::Properties* values = Zuv::valueProperties;
    if (values == nullptr || !values->HasKey(Kelto::Str(L::kRoleNameMaxLengthKey)))
    {
        // Appended step by step: GCC 12 at -O2 reports a false -Warray-bounds
        // on the chained operator+ here.
        std::string warning("No name is drawn: the game's properties have no ");
        warning += L::kRoleNameMaxLengthKey;
        warning += ", the maximum name length";
        LudraEngine::Debug::LogWarning(Kelto::Str(warning));
        return Kelto::Str("");
    }
    const int32_t maxLength = GetMaxLength();
    // Drawing goes on until a name fits, however rare such a pair is; only
    // when not even the shortest family and given names fit together would
    // it never end.
    const int32_t shortest = ShortestLength(familyNames, [](RoleLastName* row) { return row->LastName.Get(); }) +
                             ShortestLength(givenNames, [](RoleFirstName* row) { return row->Firstname.Get(); });
    // With a shortest family name of 1 and a shortest given name of 2, a limit of 2 stops here,
    // while a limit of 3 leaves at least one pair for the loop to find.
    if (shortest > maxLength)
    {
        LudraEngine::Debug::LogWarning(
            Kelto::Str("No family and given name fits the maximum name length of " + std::to_string(maxLength)));
        return Kelto::Str("");
    }
    for (;;)
    {
        // Relies on Range leaving out its upper bound: 3 rows must give the indexes 0 to 2.
        RoleLastName* last = familyNames->get_Item(LudraEngine::Random::Range(0, familyNames->get_Count()));
        RoleFirstName* first = givenNames->get_Item(LudraEngine::Random::Range(0, givenNames->get_Count()));
        System::String* name = System::String::Concat(TextOf(last->LastName), TextOf(first->Firstname));
        // Both parts are drawn afresh after a miss. With a limit of 6, a pair of 2 and 5
        // characters makes 7 and is thrown away.
        if (name->get_Length() <= maxLength)
            return name;
    }
}

void RoleNaming::PlayClick()
{
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(main::ZuvAudioName::COMMON_CLICK(), false);
}

void RoleNaming::FillDrawnName(LudraEngine::GameObject* inputLabel, player::Player* player)
{
    if (player == nullptr)
        return;
    // When no name can be drawn this writes "", which replaces whatever the input held.
    basal::ZuvLudraUtil::SetInputText(inputLabel, RoleNameProvider::GetFullName(player->get_Gender()));
}

void RoleNaming::SubmitInput(LudraEngine::GameObject* inputLabel, vask::widgets::UIInput* input, int32_t maxLength)
{
    // Read before the focus goes and written back at the end, so the input ends up with this text
    // or its cut form.
    System::String* text = basal::ZuvLudraUtil::GetInputText(inputLabel);
    if (input != nullptr)
        input->RemoveFocus();
    if (text != nullptr && text->get_Length() > maxLength)
    {
        // For 12 characters and a limit of 8 the caret goes to 8, the end of the text that
        // remains.
        if (input != nullptr)
            input->set_cursorPosition(maxLength);
        text = CutToMaxLength(text, maxLength);
    }
    basal::ZuvLudraUtil::SetInputText(inputLabel, text);
}

System::String* RoleNaming::CutToMaxLength(System::String* text, int32_t maxLength)
{
    Kelto::NotNull(text);
    // A negative limit means no cut; it must not reach Substring, which takes no negative length.
    if (maxLength < 0 || text->get_Length() <= maxLength)
        return text;
    return text->Substring(0, maxLength);
}

bool RoleNaming::SendRename(System::String* name, basal::ZuvRequest::ResponseCallback* callback)
{
    // The filter comes before the request. On false the callback is dropped, so a caller must not
    // wait for a reply.
    if (main::ShieldWordUtil::CheckContainShieldWord(name, true))
        return false;
    Kelto::NotNull(Zuv::GetService<server::PlayerService>())->Rename(name, callback);
    return true;
}

void RoleNaming::CreateNameCallback(System::Object* sender, basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    if (basal::ViewManager* views = Zuv::get_ViewManager())
        views->CloseView(Kelto::Str(basal::ViewKeys::PLAYER_CREATE_NAME_VIEW));
    // Sent after the close, and also when there is no view manager, since the loading waits for
    // this event.
    player::PlayerEventsEX::GetPlayerEvents(nullptr)->onCreateNameSucc->Trigger(sender, nullptr);
}

namespace
{
void LoadNames(DomainPhase::Registration*)
{
    // The lists outlive the context: a logout's restart runs the module's
    // configuration again, which must not add the tables a second time.
    RoleNameProvider::Clear();
    RoleNameProvider::ProcessLastName();
    RoleNameProvider::ProcessFristname();
}
}  // namespace

basal::Config::Steps* RoleConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    // The steps returned are those of the table load, so the pipeline waits on them.
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadNames));
}
}  // namespace vask::zuv::role

KELTO_DEFINE(vask::zuv::role::RoleLastName)
KELTO_DEFINE(vask::zuv::role::RoleFirstName)
KELTO_DEFINE(vask::zuv::role::RoleNameProvider)
KELTO_DEFINE(vask::zuv::role::RoleNaming)
KELTO_DEFINE(vask::zuv::role::RoleConfig)
