// What the tips and the handbook box write into their prefab parts: every
// part may be missing, and every text has the shadow.
#pragma once

#include "LudraEngine/GameObject.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"

namespace vask::zuv::main::tiplabels
{
inline bool Alive(LudraEngine::GameObject* obj)
{
    return LudraEngine::Object::op_Implicit(obj);
}

inline void Write(LudraEngine::GameObject* label, System::String* text, basal::domain::ZuvColor color)
{
    if (Alive(label))
        basal::ZuvLudraUtil::SetLabelText(label, text, color, vask::widgets::UILabel::Effect::Shadow);
}

// The label keeps its own colour.
inline void Write(LudraEngine::GameObject* label, System::String* text)
{
    if (Alive(label))
        basal::ZuvLudraUtil::SetLabelText(label, text, vask::widgets::UILabel::Effect::Shadow);
}

inline void Show(LudraEngine::GameObject* obj, bool shown)
{
    if (Alive(obj))
        obj->SetActive(shown);
}
}  // namespace vask::zuv::main::tiplabels
