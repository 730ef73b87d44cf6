/*
 * Passes the widget classes and the ticker to Kelto::ClassOf, which declares them; this has to
 * happen before a chat bundle that names them is loaded.
 */
#include "vask/zuv/chat/ChatSceneClasses.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/chat/ChatPromptsController.h"

namespace vask::zuv::chat
{
void DeclareChatSceneClasses()
{
    Kelto::ClassOf<vask::widgets::UIWidget>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<ChatPromptsController>();
}
}  // namespace vask::zuv::chat
