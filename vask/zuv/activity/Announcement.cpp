/*
 * Reads announcement rows from a configuration table, keeps those that the server clock makes
 * current, and compares them with the names stored on the device to decide whether the hub shows a
 * red dot. Construction reads the table, while validity is worked out again on every query, so
 * rows come and go as server time moves. The shown names stay in memory after the first query and
 * are written back whenever they are replaced. The test given to the hub finds the owner at each
 * call, so it copes with there being none yet.
 */
#include "vask/zuv/activity/Announcement.h"

#include <cstdio>
#include <string>

#include "LudraEngine/Debug.h"
#include "vask/zuv/activity/ActivityTypes.h"
#include "vask/zuv/activity/ZuvActivityLiterals.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/util/JsonUtil.h"
#include "vask/zuv/util/LocalData.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::activity
{
namespace L = LudraLiterals;

System::String* Announcement::get_AnnounceLocalName()
{
    // Row 7 gives "ANNOUNCEMENT7". These texts are what the device stores, so another format would
    // make every row already shown count as new.
    return Kelto::Str(util::Enums::GetName(ActivityType::ANNOUNCEMENT)->ToUTF8() + std::to_string(ID));
}

bool Announcement::ParseTime(System::String* text, System::DateTime& out)
{
    if (text == nullptr)
        return false;
    const std::string t = text->ToUTF8();
    // The %n conversion is not counted in the result of sscanf, so six means that every number was
    // read; used stays 0 if the scan stops early.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
    // The table's one format, "yyyy-MM-dd HH:mm:ss", all of it and nothing more.
    if (t.size() != 19 || std::sscanf(t.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &used) != 6 ||
        used != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return false;
    // A well-formed text can still name an impossible date, such as 2023-02-30. Create throws for
    // it, and the catch turns that into a plain false, so that one bad row does not end the walk
    // over the others.
    try
    {
        out = System::DateTime::Create(year, month, day, hour, minute, second, 0, System::DateTimeKind::Local);
        return true;
    }
    catch (const Kelto::ScriptThrow&)
    {
        return false;
    }
}

bool Announcement::get_IsValid()
{
    System::DateTime start{}, end{};
    if (!ParseTime(StartTime, start) || !ParseTime(EndTime, end))
    {
        // Validity is asked again on every red-dot query, so without this flag one bad row would
        // fill the log.
        if (!warned)
            LudraEngine::Debug::LogWarning(Kelto::Str("The announcement " + std::to_string(ID) +
                                                      " has a time that is not of the table's format; it is never shown"));
        warned = true;
        return false;
    }
    // Raw ticks are compared and no zone is converted, so the table's times must be on the same
    // wall clock as the server time. An end of 23:59:59 still holds at that exact tick and is over
    // one tick later.
    const int64_t now = ZuvClock::GetServerDateTime().get_Ticks();
    return start.get_Ticks() <= now && now <= end.get_Ticks();
}

void AnnouncementOwner::Ctor()
{
    // Init only appends, so the list has to exist before it runs.
    announceList = Kelto::New<Announcements>();
    Init();
}

void AnnouncementOwner::Init()
{
    try
    {
        vask::core::ArraySegment table = basal::domain::DomainHost::GetConfigBytes(Kelto::Str(L::kAnnouncementTableName));
        auto* package = util::JsonUtil::ToObject<basal::domain::ModelPackage<Announcement>>(table.array);
        auto* rows = Kelto::NotNull(Kelto::NotNull(package)->get_ModelList());
        const int32_t n = rows->get_Count();
        if (n > kMaxEntries)
            LudraEngine::Debug::LogError(Kelto::Str("The announcement table has " + std::to_string(n) + " rows; the rows past " +
                                                    std::to_string(kMaxEntries) + " are left out"));
        // Null rows are dropped here, which lets GetValidList use each row without a test.
        for (int32_t i = 0; i < n && i < kMaxEntries; ++i)
            if (Announcement* row = rows->get_Item(i))
                announceList->Add(row);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        LudraEngine::Debug::LogError(Kelto::Str("The announcement table could not be read; no announcement is shown"));
        LudraEngine::Debug::LogException(e.Get());
    }
}

AnnouncementOwner::Announcements* AnnouncementOwner::GetValidList()
{
    auto* valid = Kelto::New<Announcements>();
    for (int32_t i = 0, n = announceList->get_Count(); i < n; ++i)
    {
        Announcement* row = announceList->get_Item(i);
        if (!row->get_IsValid())
            continue;
        // A short list: an insertion by priority.
        int32_t at = valid->get_Count();
        // Only a strictly greater priority is passed, so equal ones keep the table's order: 5, 2,
        // 5 becomes 2, then the first 5, then the second.
        while (at > 0 && ComparePriority(valid->get_Item(at - 1), row) > 0)
            --at;
        valid->Insert(at, row);
    }
    return valid;
}

int32_t AnnouncementOwner::ComparePriority(Announcement* a, Announcement* b)
{
    return Kelto::NotNull(a)->Priority - Kelto::NotNull(b)->Priority;
}

void AnnouncementOwner::LoadShownNames()
{
    // Set before anything can return or fail: null means "not read yet", and an empty list means
    // "read, nothing shown".
    announceNameListInShow = Kelto::New<Names>();
    util::LocalData* local = Zuv::LocalData;
    System::String* stored = local != nullptr ? local->GetString(Kelto::Str(util::LocalDataKey::ANNOUNCE_LIST), Kelto::Str("")) : nullptr;
    if (stored == nullptr || stored->get_Length() == 0)
        return;
    try
    {
        // The stored text is a bare array, so ["ANNOUNCEMENT7"] is read as
        // {"Names":["ANNOUNCEMENT7"]}.
        auto* read = util::JsonUtil::ToObject<AnnouncementNames>(Kelto::Str("{\"Names\":" + stored->ToUTF8() + "}"));
        Names* names = read != nullptr ? read->Names.Get() : nullptr;
        for (int32_t i = 0, n = names != nullptr ? names->get_Count() : 0; i < n && i < kMaxNames; ++i)
            if (System::String* name = names->get_Item(i))
                announceNameListInShow->Add(name);
    }
    catch (const Kelto::ScriptThrow&)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("The stored shown announcements could not be read; none counts as shown"));
        // Drops the names added before the failure, so a half-read list is not used.
        announceNameListInShow->Clear();
    }
}

bool AnnouncementOwner::HasNewAnnounce()
{
    if (announceNameListInShow == nullptr)
        LoadShownNames();
    Announcements* valid = GetValidList();
    for (int32_t i = 0, n = valid->get_Count(); i < n; ++i)
    {
        System::String* name = valid->get_Item(i)->get_AnnounceLocalName();
        bool shown = false;
        for (int32_t j = 0, m = announceNameListInShow->get_Count(); j < m && !shown; ++j)
            shown = System::String::Equals(announceNameListInShow->get_Item(j), name);
        if (!shown)
            return true;
    }
    return false;
}

// Replaces the names and does not merge them: a valid row whose name is left out lights the dot
// again. Null clears the list.
void AnnouncementOwner::UpdateShowedNameList(Names* names)
{
    announceNameListInShow = Kelto::New<Names>();
    for (int32_t i = 0, n = names != nullptr ? names->get_Count() : 0; i < n && i < kMaxNames; ++i)
        announceNameListInShow->Add(names->get_Item(i));
    // Without local data the names hold only as long as this owner does.
    if (util::LocalData* local = Zuv::LocalData)
        local->SetString(Kelto::Str(util::LocalDataKey::ANNOUNCE_LIST), util::JsonUtil::ToJson(announceNameListInShow));
}

namespace
{
bool AnyNewAnnouncement()
{
    auto* owner = basal::domain::DomainUtil::GD<AnnouncementOwner>();
    return owner != nullptr && owner->HasNewAnnounce();
}
}  // namespace

void AnnouncementOwner::Install()
{
    // A null open test leaves the kind offered, as is the default; only the red dot is supplied
    // here.
    ActivityTypes::SetChecks(ActivityType::ANNOUNCEMENT, nullptr, ActivityTypes::Check::FromLambda(&AnyNewAnnouncement));
}
}  // namespace vask::zuv::activity

KELTO_DEFINE(vask::zuv::activity::Announcement)
KELTO_DEFINE(vask::zuv::activity::AnnouncementOwner)
KELTO_DEFINE(vask::zuv::activity::AnnouncementNames)

::vask::zuv::activity::AnnouncementOwner* vask::zuv::basal::domain::DomainUtil::get_AnnouncementOwner()
{
    return GD<::vask::zuv::activity::AnnouncementOwner>();
}
