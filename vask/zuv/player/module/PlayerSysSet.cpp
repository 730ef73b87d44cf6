/*
 * Applies the player's switches through one table that maps each kind to a storage key, a default
 * and an action. DoSysSet looks the kind up and runs its action: the mutes go to the audio
 * manager, or straight to the local data while there is none, and the reminder action stores its
 * state and rebuilds the local notifications. ApplyStoredStates sends the stored or default state
 * of each kind through the same path, so it needs the account's local data in place to keep what
 * it applies. The table is built on first use and then shared.
 */
#include "vask/zuv/player/module/PlayerSysSet.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/LocalNotificationInfo.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"
#include "vask/zuv/util/JsonUtil.h"
#include "vask/zuv/util/LocalData.h"

namespace vask::zuv::player
{
namespace
{
// The audio manager keeps its mutes under these keys itself; without one
// (before the kernel has it) the choice is still kept for it to read.
void Store(const char* key, bool state)
{
    // Without local data the choice is dropped silently; the action that called this still goes
    // on.
    if (util::LocalData* local = Zuv::LocalData)
        local->SetString(Kelto::Str(key), Kelto::Str(state ? "True" : "False"));
}

void MuteAudio(bool state)
{
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->MuteAudio(state);
    else
        Store(util::LocalDataKey::IS_MUTE_AUDIO, state);
}

void MuteMusic(bool state)
{
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->MuteMusic(state);
    else
        Store(util::LocalDataKey::IS_MUTE_MUSIC, state);
}

void Warn(const std::string& text)
{
    LudraEngine::Debug::LogWarning(Kelto::Str(text));
}

// "H:M" with decimal digits only; false for anything else.
bool ReadTime(System::String* text, int32_t& hour, int32_t& minute)
{
    if (text == nullptr)
        return false;
    const std::string time = text->ToUTF8();
    const size_t colon = time.find(':');
    // One or two characters are needed on each side of the first colon: "7:05" passes, while
    // ":30", "7:" and "123:00" are refused.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= time.size() || colon > 2 || time.size() - colon - 1 > 2)
        return false;
    // Signs, spaces and a second colon are refused here, so std::stoi below gets one or two digits
    // and can neither throw nor overflow. The range is left to the caller: "24:00" reads as 24 and
    // 0.
    for (size_t i = 0; i < time.size(); ++i)
        if (i != colon && (time[i] < '0' || time[i] > '9'))
            return false;
    hour = std::stoi(time.substr(0, colon));
    minute = std::stoi(time.substr(colon + 1));
    return true;
}
}  // namespace

ZuvPlayerSysSetTypes::Table* ZuvPlayerSysSetTypes::get_DATA()
{
    if (DATA == nullptr)
    {
        // The table is filled in a local first and put into DATA only when complete, so a later
        // call finds either no table or all three kinds.
        auto* table = Kelto::New<Table>();
        table->Add(PlayerSysSetType::MUTE_AUDIO,
                   Entry::N(Kelto::Str(util::LocalDataKey::IS_MUTE_AUDIO), false, Action::FromLambda(&MuteAudio)));
        table->Add(PlayerSysSetType::MUTE_MUSIC,
                   Entry::N(Kelto::Str(util::LocalDataKey::IS_MUTE_MUSIC), false, Action::FromLambda(&MuteMusic)));
        table->Add(PlayerSysSetType::PUSH_ENERGY, Entry::N(Kelto::Str(util::LocalDataKey::IS_PUSH_ENERGY), true,
                                                           Action::FromLambda(&ZuvPlayerSysSetTypes::SetEnergyReminders)));
        DATA = table;
    }
    return DATA;
}

System::String* ZuvPlayerSysSetTypes::GetLocalDataKey(PlayerSysSetType type)
{
    Entry* entry = nullptr;
    if (!get_DATA()->TryGetValue(type, entry))
        return Kelto::Str("");
    return entry->V1;
}

bool ZuvPlayerSysSetTypes::IsPush(PlayerSysSetType type)
{
    Entry* entry = nullptr;
    return get_DATA()->TryGetValue(type, entry) && entry->V2;
}

void ZuvPlayerSysSetTypes::DoSysSet(PlayerSysSetType type, bool state)
{
    Entry* entry = nullptr;
    if (get_DATA()->TryGetValue(type, entry))
        Kelto::NotNull(static_cast<Action*>(entry->V3))->Invoke(state);
}

void ZuvPlayerSysSetTypes::ApplyStoredStates()
{
    util::LocalData* local = Zuv::LocalData;
    // Applying a state also leads to storing it, so after a first login the reminders' key holds
    // "True" even though the player never touched the switch. Without local data each kind gets
    // its default.
    for (PlayerSysSetType type : {PlayerSysSetType::MUTE_MUSIC, PlayerSysSetType::MUTE_AUDIO, PlayerSysSetType::PUSH_ENERGY})
    {
        const std::string stored =
            local != nullptr ? Kelto::NotNull(local->GetString(GetLocalDataKey(type), Kelto::Str("")))->ToUTF8() : "";
        // A text that is no boolean word counts as never written.
        const bool state = stored == "True" ? true : stored == "False" ? false : IsPush(type);
        DoSysSet(type, state);
    }
}

void ZuvPlayerSysSetTypes::SetEnergyReminders(bool state)
{
    // The choice is stored before the schedule is looked at, so it holds even when the schedule is
    // missing or unreadable.
    Store(util::LocalDataKey::IS_PUSH_ENERGY, state);
    // Cancelling comes before both the early return and the scheduling: switching off leaves no
    // reminder behind, and repeated calls do not pile up duplicates.
    basal::ZuvLudraUtil::CleanNotification();
    if (!state)
        return;
    basal::Properties* values = Zuv::valueProperties;
    System::String* text =
        values != nullptr ? values->GetText(Kelto::Str(LudraLiterals::kEnergyReminderScheduleKey), nullptr) : nullptr;
    // No properties, no entry and an empty entry all mean that nothing is scheduled, and none of
    // them is worth a warning.
    if (text == nullptr || text->get_Length() == 0)
        return;
    common::LocalNotificationInfoList* schedule = nullptr;
    try
    {
        schedule = util::JsonUtil::ToObject<common::LocalNotificationInfoList>(text);
    }
    catch (const Kelto::ScriptThrow&)
    {
        // A parse failure is folded into the null case below, so malformed text and text without
        // an Items list give the same single warning.
        schedule = nullptr;
    }
    if (schedule == nullptr || schedule->Items == nullptr)
        return Warn("The energy reminders' schedule is no list of reminders; none is scheduled");
    for (int32_t i = 0, n = schedule->Items->get_Count(); i < n; ++i)
    {
        common::LocalNotificationInfo* item = schedule->Items->get_Item(i);
        int32_t hour = 0, minute = 0;
        if (item == nullptr || !ReadTime(item->Time, hour, minute))
        {
            Warn("An energy reminder's time is not hour:minute; it is skipped");
            // A bad entry costs only itself; the entries after it are still scheduled.
            continue;
        }
        // Two digits can still name no time of day, as in "24:00" or "16:60". Such an entry is
        // dropped without a warning.
        if (hour > 23 || minute > 59)
            continue;
        // A time already past today schedules nothing: it waits for the next
        // pass (a login or the switch turned on again).
        System::String* message = item->Msg;
        // A reminder without a text is still scheduled, with an empty message. The last argument
        // asks for daily repetition.
        basal::ZuvLudraUtil::NotificationMessage(
            message != nullptr ? message : static_cast<System::String*>(Kelto::Str("")), hour, minute, true);
    }
}

KELTO_DEFINE_ENUM(PlayerSysSetType, ::Kelto::kGameAssembly, "vask.zuv.player", "PlayerSysSetType")
}  // namespace vask::zuv::player

KELTO_DEFINE(vask::zuv::player::ZuvPlayerSysSetTypes)
