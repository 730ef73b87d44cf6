#include "vask/zuv/chat/ui/ChatScreenClasses.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/chat/ui/ChatMessageLayout.h"
#include "vask/zuv/chat/ui/ChatMessageRows.h"
#include "vask/zuv/chat/ui/ChatScreen.h"
#include "vask/zuv/chat/ui/ChatSendMessageController.h"
#include "vask/zuv/chat/ui/ChatUIController.h"

namespace vask::zuv::chat
{
void DeclareChatScreenClasses()
{
    Kelto::ClassOf<ChatController>();
    Kelto::ClassOf<ChatUIController>();
    Kelto::ClassOf<ChatMessageController>();
    Kelto::ClassOf<ChatMessageInfoController>();
    Kelto::ClassOf<ChatMessageTitleController>();
    Kelto::ClassOf<ChatSystemMessageInfoController>();
    Kelto::ClassOf<ChatMessageContentController>();
    Kelto::ClassOf<ChatSendMessageController>();
}
}  // namespace vask::zuv::chat
