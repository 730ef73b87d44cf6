// The daily reminders' schedule as the game properties hold it in JSON:
// {"Items": [{"Time": "H:M", "Msg": "..."}, ...]}, mapped by property name.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace vask::zuv::common
{
// One reminder: "H:M" of the day and its text.
class LocalNotificationInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::String*, Time);
    KELTO_MEMBER(System::String*, Msg);
};

class LocalNotificationInfoList : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using InfoList = System::Collections::Generic::List<LocalNotificationInfo*>;
    KELTO_MEMBER(InfoList*, Items);
};
}  // namespace vask::zuv::common
