// What a feature screen's test reads and does on the parts it built: a
// label's text (empty for none) and a button's click, as the toolkit's
// listener would deliver it.
#pragma once

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"

namespace vask::zuv::testing
{
inline std::string TextOf(LudraEngine::GameObject* label)
{
    System::String* text = vask::zuv::basal::ZuvLudraUtil::GetLabelText(label);
    return text != nullptr ? text->ToUTF8() : std::string();
}

inline void Click(LudraEngine::GameObject* button)
{
    Kelto::NotNull(vask::widgets::UIEventListener::Get(button)->onClick.Get())->Invoke(button);
}
}  // namespace vask::zuv::testing
