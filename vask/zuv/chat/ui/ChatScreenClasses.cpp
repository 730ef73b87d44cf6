/*
 * Asks the runtime for the class object of every behaviour the chat screen's prefab refers to and
 * drops the results, as the calls are made only for their effect of declaring the class.
 */
#include "vask/zuv/chat/ui/ChatScreenClasses.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/zuv/chat/ui/ChatMessageLayout.h"
#include "vask/zuv/chat/ui/ChatMessageRows.h"
#include "vask/zuv/chat/ui/ChatScreen.h"
#include "vask/zuv/chat/ui/ChatSendMessageController.h"
#include "vask/zuv/chat/ui/ChatUIController.h"
#include "vask/zuv/common/MenuController.h"
#include "vask/zuv/player/module/PlayerHeadController.h"

namespace vask::zuv::chat
{
// Call this before the chat prefab is loaded, as the bundle test does through its class list. A
// behaviour newly added to the prefab needs its own line here, or the load has no class to match
// its name with.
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
    // What the chat bundle's screen is made of besides.
    Kelto::ClassOf<vask::widgets::UIInput>();
    Kelto::ClassOf<vask::widgets::UIButton>();
    Kelto::ClassOf<vask::widgets::UIProgressBar>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
    Kelto::ClassOf<vask::widgets::UITable>();
    Kelto::ClassOf<vask::widgets::UIToggle>();
    Kelto::ClassOf<common::MenuItemController>();
    Kelto::ClassOf<player::PlayerHeadController>();
}
}  // namespace vask::zuv::chat
