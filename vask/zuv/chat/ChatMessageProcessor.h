// The texts a chat message shows: its time stamp, its speaker line and its
// body. Other players' texts are escaped first (the link and colour markers
// and the close mark removed, the toolkit's tag opener escaped), so nothing
// they type becomes a link or a colour. A notice's parameters become link
// spans of the chat's own markup, which AnalyseString reads back; the
// ticker's form uses the toolkit's colour tags instead.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace vask::zuv::chat
{
class ChatMessage;

class ChatMessageProcessor : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Texts = System::Collections::Generic::List<System::String*>;

    KELTO_METHOD_DECL(static System::String*, GetMessageTime, (ChatMessage * message));
    KELTO_METHOD_DECL(static System::String*, GetMessageSpeakerInfo, (ChatMessage * message));
    KELTO_METHOD_DECL(static basal::domain::ZuvColor, GetMessageColor, (ChatMessage * message));
    // A player's text word-filtered; a notice's template with each
    // parameter a link span.
    KELTO_METHOD_DECL(static System::String*, GetMessageContent, (ChatMessage * message));
    // The ticker's one line: parameters in colour tags, no links, no filter.
    KELTO_METHOD_DECL(static System::String*, GetPromptMessageContent, (ChatMessage * message));
    KELTO_METHOD_DECL(static System::String*, FormatString, (System::String * text, Texts* params, basal::domain::ZuvColor color));
    // The shown text of one span. Never raises: a span without its close
    // marks or suffix, or naming no colour, is its text plain in WHITE.
    KELTO_METHOD_DECL(static System::String*, AnalyseString,
                      (System::String * s, bool& isLink, Texts*& params, basal::domain::ZuvColor& color));
    // Someone else's text with the markup removed and escaped.
    KELTO_METHOD_DECL(static System::String*, Escape, (System::String * text));
    KELTO_METHOD_DECL(static System::String*, GetLinkPrefix, ());
    KELTO_METHOD_DECL(static System::String*, GetLinkSuffix, ());
    KELTO_METHOD_DECL(static System::String*, GetColorPrefix, ());
    KELTO_METHOD_DECL(static System::String*, GetColorSuffix, ());
};
}  // namespace vask::zuv::chat
