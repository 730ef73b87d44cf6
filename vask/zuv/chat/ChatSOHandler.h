// The chat replies: every channel answer (fetch, post, private post) moves
// the channel's times, adds its new lines as messages (a notice's parameters
// built from its attribute records by its template row) and raises
// OnChannelChange; the reminder's chat part sets the private channel's
// newest time and fetches the notices when a newer one exists. Failed
// replies change nothing.
#pragma once

#include "vask/zuv/basal/server/SOHandler.h"

namespace dto
{
class ChannelDTO;
class ChatDTO;
}  // namespace dto

namespace vask::zuv::chat
{
class ChatMessage;

class ChatSOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    void OnInit() override;
    KELTO_METHOD_DECL(void, ChannelDTOHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, RemindHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, ApplyChannel, (dto::ChannelDTO * channel));
    KELTO_METHOD_DECL(static ChatMessage*, ToMessage, (int32_t channelType, dto::ChatDTO* line));
};
}  // namespace vask::zuv::chat
