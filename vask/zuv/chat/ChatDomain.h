// The chat store: one channel of messages per channel type, each bounded by
// the message limit and sorted by time when read, and the table of
// system-notice templates keyed by content type.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/BasePlayer.h"
#include "vask/zuv/main/text/RichText.h"

namespace vask::zuv::chat
{
// The numbers are the channels' identifiers on the wire.
enum class ChatChannelType : int32_t
{
    WORLD = 105301,
    UNION = 105302,
    PERSON = 105303,
    NOTICE = 105304,
};
KELTO_ENUM(ChatChannelType)

enum class ChatSpeakerType : int32_t
{
    PERSON = 1,
    WORLD = 2,
    UNION = 3,
    NOTICE = 4,
};
KELTO_ENUM(ChatSpeakerType)

class ChatPlayer : public basal::domain::BasePlayer
{
    KELTO_SCRIPT_CLASS(basal::domain::BasePlayer)
public:
    // A fixed label for the own player, else the name.
    KELTO_METHOD_DECL(System::String*, GetShowName, ());
};

class ChatSystemNoticeModel : public main::TextContentModelImpl
{
    KELTO_SCRIPT_CLASS(main::TextContentModelImpl)
};

class ChatMessage : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Params = System::Collections::Generic::List<System::Object*>;

    void Ctor() { ParamList = Kelto::New<Params>(); }
    // The stored content, else the template text of the notice row (the
    // empty text without one).
    KELTO_METHOD_DECL(System::String*, get_Content, ());
    // None for a content type the table lacks.
    KELTO_METHOD_DECL(ChatSystemNoticeModel*, GetNoticeModel, ());
    KELTO_METHOD_DECL(bool, IsPrivateChat, ()) { return ChannelType == ChatChannelType::PERSON; }
    KELTO_METHOD_DECL(bool, IsSystemChat, ()) { return ChannelType == ChatChannelType::NOTICE; }
    KELTO_METHOD_DECL(bool, IsMyMessage, ());

    KELTO_MEMBER(System::String*, content);
    KELTO_MEMBER(ChatPlayer*, Speaker);
    KELTO_MEMBER(ChatPlayer*, Target);
    KELTO_MEMBER(int64_t, Time);
    KELTO_MEMBER(ChatSpeakerType, SpeakerType);
    KELTO_MEMBER(ChatChannelType, ChannelType);
    KELTO_MEMBER(main::TextContentType, ContentType);
    KELTO_MEMBER(Params*, ParamList);
};

class ChatChannel : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Messages = System::Collections::Generic::List<ChatMessage*>;

    // Empty, created now (its time the current server time).
    void Ctor(ChatChannelType type);
    // Drops the earliest message when the channel is full. The earliest, not
    // the list's head: once shown, the list is sorted newest first by default,
    // and dropping its head would throw away the newest line on every append.
    KELTO_METHOD_DECL(void, AddMessage, (ChatMessage * message));
    // The channel's own list, sorted by time (ascending or descending as
    // the properties say); clears the new-message flag.
    KELTO_METHOD_DECL(Messages*, GetMessageList, ());
    KELTO_METHOD_DECL(bool, HasNewMessage, ()) { return Time < NewMessageTime || newMessage; }
    KELTO_METHOD_DECL(bool, HasMyNewMessage, ()) { return myNewMessage; }

    // The most messages a channel keeps: the property, or 50 when it is
    // missing or not positive.
    static int32_t MessageLimit();
    static bool Ascending();

    KELTO_MEMBER(Messages*, messageList);
    KELTO_MEMBER(bool, newMessage);
    KELTO_MEMBER(bool, myNewMessage);
    KELTO_MEMBER(ChatChannelType, ChannelType);
    KELTO_MEMBER(int64_t, Time);
    KELTO_MEMBER(int64_t, NewMessageTime);
};

class ChatChannelOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Map = System::Collections::Generic::Dictionary<ChatChannelType, ChatChannel*>;

    void Ctor() { channelMap = Kelto::New<Map>(); }
    // Created on first use.
    KELTO_METHOD_DECL(ChatChannel*, GetChannel, (ChatChannelType type));
    KELTO_METHOD_DECL(void, AddMessage, (ChatMessage * message));
    KELTO_METHOD_DECL(ChatChannel::Messages*, GetMessageList, (ChatChannelType type));
    KELTO_METHOD_DECL(void, UpdateChannelTime, (ChatChannelType type, int64_t time));
    KELTO_METHOD_DECL(void, UpdateChannelNewMessageTime, (ChatChannelType type, int64_t time));
    KELTO_METHOD_DECL(int64_t, GetChannelTime, (ChatChannelType type));
    KELTO_METHOD_DECL(bool, HasNewMessage, (ChatChannelType type));
    KELTO_METHOD_DECL(bool, HasMyNewMessage, (ChatChannelType type));

    KELTO_MEMBER(Map*, channelMap);
};

class ChatSystemNoticeModelOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Map = System::Collections::Generic::Dictionary<main::TextContentType, ChatSystemNoticeModel*>;

    // Reads the notice table of the configuration store: a missing or
    // malformed table, or a content type named twice, raises; a row whose
    // content type does not parse is logged and left out.
    void Ctor();
    // An owner of the given rows, for callers that hold them already.
    void Ctor(System::Collections::Generic::List<ChatSystemNoticeModel*>* rows);
    // None for a type without a row; such a type is logged once.
    KELTO_METHOD_DECL(ChatSystemNoticeModel*, GetModel, (main::TextContentType type));

    KELTO_MEMBER(Map*, modelMap);
    KELTO_MEMBER(System::Collections::Generic::List<main::TextContentType>*, missing);
};
}  // namespace vask::zuv::chat
