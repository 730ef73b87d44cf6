/*
 * Stores chat messages by channel and supplies template text for messages that carry none of their
 * own. A message enters through the channel owner, which finds or makes the channel by the
 * message's type; the channel drops its earliest entries to stay within the limit and sorts only
 * when its list is read. Notice templates go into a map when their owner is constructed, and
 * messages look that owner up through the domain store. The limit and the sort order are read from
 * the properties at each use, not kept.
 */
#include "vask/zuv/chat/ChatDomain.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/chat/ZuvChatLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/util/JsonUtil.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::chat
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;

namespace
{
constexpr int32_t kDefaultMessageLimit = 50;
constexpr const char* kMyselfLabel = "Me";

// Can be none, so the result needs a check before use.
ChatSystemNoticeModelOwner* Notices()
{
    return DomainUtil::GD<ChatSystemNoticeModelOwner>();
}

// Later (or, descending, earlier) messages after earlier ones; a stable
// insertion sort, as a channel holds a few dozen at most.
void SortByTime(ChatChannel::Messages* list, bool ascending)
{
    for (int32_t i = 1; i < list->get_Count(); ++i)
    {
        ChatMessage* moving = list->get_Item(i);
        int32_t j = i - 1;
        while (j >= 0)
        {
            const int64_t other = list->get_Item(j)->Time;
            // Equal times stop the shift too, which keeps messages of one time in their present
            // order. Ascending, the times 5, 9, 7 become 5, 7, 9: 7 passes 9 and stops at 5.
            if (ascending ? other <= moving->Time : other >= moving->Time)
                break;
            list->set_Item(j + 1, list->get_Item(j));
            --j;
        }
        list->set_Item(j + 1, moving);
    }
}
}  // namespace

System::String* ChatPlayer::GetShowName()
{
    if (IsMyself())
        return Kelto::Str(kMyselfLabel);
    return name != nullptr ? name.Get() : System::String::Empty();
}

System::String* ChatMessage::get_Content()
{
    if (!System::String::IsNullOrEmpty(content))
        return content;
    // Reached only without stored text, so a message with text of its own logs no missing row
    // here.
    ChatSystemNoticeModel* model = GetNoticeModel();
    if (model == nullptr || model->Content == nullptr)
        return System::String::Empty();
    return model->Content;
}

ChatSystemNoticeModel* ChatMessage::GetNoticeModel()
{
    ChatSystemNoticeModelOwner* owner = Notices();
    return owner != nullptr ? owner->GetModel(ContentType) : nullptr;
}

bool ChatMessage::IsMyMessage()
{
    return Speaker != nullptr && Speaker->IsMyself();
}

void ChatChannel::Ctor(ChatChannelType type)
{
    messageList = Kelto::New<Messages>();
    ChannelType = type;
    // HasNewMessage compares this with NewMessageTime: going by the times alone, a channel made at
    // 100 counts a report of 101 as new, but not one of 100.
    Time = ZuvClock::GetServerTime();
}

int32_t ChatChannel::MessageLimit()
{
    basal::Properties* values = Zuv::GetPValue();
    System::String* text = values != nullptr ? values->GetText(Kelto::Str(L::kChatMessageLimitKey), nullptr) : nullptr;
    const std::string digits = text != nullptr ? text->ToUTF8() : "";
    // Anything but a positive number of a few digits is the default.
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
        return kDefaultMessageLimit;
    // At most six digits get here, so the value is 999999 at most and stoi cannot overflow. "007"
    // gives 7; "0" passes the digit check and becomes the default below; "-5" was already refused.
    const int32_t limit = std::stoi(digits);
    return limit > 0 ? limit : kDefaultMessageLimit;
}

bool ChatChannel::Ascending()
{
    basal::Properties* values = Zuv::GetPValue();
    return values != nullptr && values->GetBool(Kelto::Str(L::kChatAscendingKey), false);
}

void ChatChannel::AddMessage(ChatMessage* message)
{
    Kelto::NotNull(message);
    const int32_t limit = MessageLimit();
    // Room is made before the add, so the list ends within the limit read for this call; the loop
    // drops several entries if the limit has shrunk. The limit is at least 1, so the list is not
    // empty while the loop runs. With a limit of 3 and times 9, 7, 5, the 5 goes, whatever the
    // arriving message's time.
    while (messageList->get_Count() >= limit)
    {
        int32_t earliest = 0;
        for (int32_t i = 1; i < messageList->get_Count(); ++i)
            if (messageList->get_Item(i)->Time < messageList->get_Item(earliest)->Time)
                earliest = i;
        messageList->RemoveAt(earliest);
    }
    messageList->Add(message);
    newMessage = true;
    if (message->IsMyMessage())
        myNewMessage = true;
}

ChatChannel::Messages* ChatChannel::GetMessageList()
{
    // Only the flag is cleared: HasNewMessage stays true while Time is below NewMessageTime, until
    // UpdateChannelTime catches up. The sort works on the list handed out, so a list a caller
    // still holds is reordered too.
    newMessage = false;
    SortByTime(messageList, Ascending());
    return messageList;
}

// Merely asking about a channel, such as for its time, creates it as well. set_Item also replaces
// an entry that holds none, where Add would refuse the existing key.
ChatChannel* ChatChannelOwner::GetChannel(ChatChannelType type)
{
    ChatChannel* channel = nullptr;
    if (channelMap->TryGetValue(type, channel) && channel != nullptr)
        return channel;
    channel = Kelto::New<ChatChannel>(type);
    channelMap->set_Item(type, channel);
    return channel;
}

void ChatChannelOwner::AddMessage(ChatMessage* message)
{
    // The message's ChannelType picks the channel, so it has to be set before this call.
    GetChannel(Kelto::NotNull(message)->ChannelType)->AddMessage(message);
}

ChatChannel::Messages* ChatChannelOwner::GetMessageList(ChatChannelType type)
{
    return GetChannel(type)->GetMessageList();
}

void ChatChannelOwner::UpdateChannelTime(ChatChannelType type, int64_t time)
{
    GetChannel(type)->Time = time;
}

void ChatChannelOwner::UpdateChannelNewMessageTime(ChatChannelType type, int64_t time)
{
    GetChannel(type)->NewMessageTime = time;
}

int64_t ChatChannelOwner::GetChannelTime(ChatChannelType type)
{
    return GetChannel(type)->Time;
}

bool ChatChannelOwner::HasNewMessage(ChatChannelType type)
{
    return GetChannel(type)->HasNewMessage();
}

bool ChatChannelOwner::HasMyNewMessage(ChatChannelType type)
{
    return GetChannel(type)->HasMyNewMessage();
}

void ChatSystemNoticeModelOwner::Ctor()
{
    vask::core::ArraySegment bytes = basal::domain::DomainHost::GetConfigBytes(Kelto::Str(L::kChatNoticeTableName));
    auto* package = util::JsonUtil::ToObject<basal::domain::ModelPackage<ChatSystemNoticeModel>>(bytes.array);
    auto* rows = package != nullptr ? package->get_ModelList() : nullptr;
    // No package and a package without a list both end here; a list of zero rows goes on and makes
    // an empty map.
    if (rows == nullptr)
        Kelto::Raise<System::ArgumentException>(std::string("chat: the table ") + L::kChatNoticeTableName + " holds no rows");
    Ctor(rows);
}

void ChatSystemNoticeModelOwner::Ctor(System::Collections::Generic::List<ChatSystemNoticeModel*>* rows)
{
    modelMap = Kelto::New<Map>();
    missing = Kelto::New<System::Collections::Generic::List<main::TextContentType>>();
    for (int32_t i = 0, n = Kelto::NotNull(rows)->get_Count(); i < n; ++i)
    {
        ChatSystemNoticeModel* row = rows->get_Item(i);
        if (row == nullptr)
            continue;
        main::TextContentType type;
        try
        {
            type = row->GetTextContentType();
        }
        catch (const Kelto::ScriptThrow& e)
        {
            // One malformed row costs only the notices of its type.
            LudraEngine::Debug::LogWarning(Kelto::Str("chat: a notice row names no content type and is left out"));
            continue;
        }
        // A duplicate fails the whole table, while a malformed row is only skipped.
        if (modelMap->ContainsKey(type))
            Kelto::Raise<System::ArgumentException>("chat: the notice table names the content type " +
                                                    std::to_string(static_cast<int32_t>(type)) + " twice");
        modelMap->Add(type, row);
    }
}

ChatSystemNoticeModel* ChatSystemNoticeModelOwner::GetModel(main::TextContentType type)
{
    ChatSystemNoticeModel* model = nullptr;
    if (modelMap->TryGetValue(type, model))
        return model;
    // The type is noted along with its first warning, so later lookups of it return none silently.
    if (!missing->Contains(type))
    {
        missing->Add(type);
        LudraEngine::Debug::LogWarning(Kelto::Str("chat: no notice row for the content type " +
                                                  std::to_string(static_cast<int32_t>(type))));
    }
    return nullptr;
}

// The two enums share their names but not their numbers: WORLD is 105301 as a channel and 2 as a
// speaker, so a value cannot be cast from one to the other.
KELTO_DEFINE_ENUM_MEMBERS(ChatChannelType, ::Kelto::kGameAssembly, "vask.zuv.chat", "ChatChannelType",
                          Kelto::Member("WORLD", ChatChannelType::WORLD), Kelto::Member("UNION", ChatChannelType::UNION),
                          Kelto::Member("PERSON", ChatChannelType::PERSON), Kelto::Member("NOTICE", ChatChannelType::NOTICE))
KELTO_DEFINE_ENUM_MEMBERS(ChatSpeakerType, ::Kelto::kGameAssembly, "vask.zuv.chat", "ChatSpeakerType",
                          Kelto::Member("PERSON", ChatSpeakerType::PERSON), Kelto::Member("WORLD", ChatSpeakerType::WORLD),
                          Kelto::Member("UNION", ChatSpeakerType::UNION), Kelto::Member("NOTICE", ChatSpeakerType::NOTICE))
}  // namespace vask::zuv::chat

KELTO_DEFINE_NAMED(vask::zuv::chat::ChatPlayer, "vask.zuv.chat", "ChatPlayer")
KELTO_DEFINE_NAMED(vask::zuv::chat::ChatSystemNoticeModel, "vask.zuv.chat", "ChatSystemNoticeModel")
KELTO_DEFINE_NAMED(vask::zuv::chat::ChatMessage, "vask.zuv.chat", "ChatMessage")
KELTO_DEFINE_NAMED(vask::zuv::chat::ChatChannel, "vask.zuv.chat", "ChatChannel")
KELTO_DEFINE_NAMED(vask::zuv::chat::ChatChannelOwner, "vask.zuv.chat", "ChatChannelOwner")
KELTO_DEFINE_NAMED(vask::zuv::chat::ChatSystemNoticeModelOwner, "vask.zuv.chat", "ChatSystemNoticeModelOwner")

::vask::zuv::chat::ChatChannelOwner* vask::zuv::basal::domain::DomainUtil::get_ChatChannelOwner()
{
    return GD<::vask::zuv::chat::ChatChannelOwner>();
}
::vask::zuv::chat::ChatSystemNoticeModelOwner* vask::zuv::basal::domain::DomainUtil::get_ChatSystemNoticeModelOwner()
{
    return GD<::vask::zuv::chat::ChatSystemNoticeModelOwner>();
}
