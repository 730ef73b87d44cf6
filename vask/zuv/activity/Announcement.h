// The announcement board's rows and owner. Announcements come from a
// configuration table, each valid between two times of the table's one
// fixed format (never the device's culture), and the owner remembers on the
// device which of them the player has been shown, so that only an unseen
// valid one lights the hub's red dot. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/DateTime.h"

namespace vask::zuv::activity
{
class Announcement : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, ID);
    KELTO_MEMBER(System::String*, Title);
    KELTO_MEMBER(System::String*, Content);
    KELTO_MEMBER(System::String*, StartTime);
    KELTO_MEMBER(System::String*, EndTime);
    KELTO_MEMBER(int32_t, Priority);

    // "ANNOUNCEMENT" and the id: the key under which the row counts as shown.
    KELTO_PROPERTY_GET_DECL(System::String*, AnnounceLocalName, ;)
    // Start <= the server's now <= end, both inclusive. A time that does not
    // parse makes the row never valid (said once a row).
    KELTO_PROPERTY_GET_DECL(bool, IsValid, ;)
    // A text of the table's time format as a local time; false when it is not one.
    static bool ParseTime(System::String* text, System::DateTime& out);

    KELTO_MEMBER(bool, warned, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
};

class AnnouncementOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Announcements = System::Collections::Generic::List<Announcement*>;
    using Names = System::Collections::Generic::List<System::String*>;

    // The table is cut at this many rows, the stored names at this many
    // (logged).
    static constexpr int32_t kMaxEntries = 10000;
    static constexpr int32_t kMaxNames = 1000;

    // Reads the table (Init).
    void Ctor();
    // The table's rows appended in order; a table that cannot be read adds
    // none (logged).
    KELTO_METHOD_DECL(void, Init, ());
    KELTO_METHOD_DECL(Announcements*, GetAllList, ()) { return announceList; }
    // A new list of the valid rows by ascending priority.
    KELTO_METHOD_DECL(Announcements*, GetValidList, ());
    KELTO_METHOD_DECL(static int32_t, ComparePriority, (Announcement * a, Announcement* b));
    // Some valid row not yet shown. The shown names are read from the device
    // on the first ask: none or a damaged text reads as no name.
    KELTO_METHOD_DECL(bool, HasNewAnnounce, ());
    // The shown names replaced and stored on the device.
    KELTO_METHOD_DECL(void, UpdateShowedNameList, (Names * names));
    // The announcement kind's red dot: an unseen valid row.
    static void Install();

    KELTO_MEMBER(Announcements*, announceList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Names*, announceNameListInShow, .Flags(Kelto::kFieldPrivate));

private:
    void LoadShownNames();
};

// How the stored names are read: the JSON array inside an object.
class AnnouncementNames : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(AnnouncementOwner::Names*, Names);
};
}  // namespace vask::zuv::activity
