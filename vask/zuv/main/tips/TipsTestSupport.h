// Tip and handbook objects built in code for the tips' tests, and what the
// tests read back of their labels.
#pragma once

#include <string>

#include "LudraEngine/Color.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"

namespace vask::zuv::testing::tips
{
inline LudraEngine::GameObject* NewObject(const char* name, LudraEngine::GameObject* parent)
{
    auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    return go;
}

inline LudraEngine::GameObject* NewLabel(const char* name, LudraEngine::GameObject* parent)
{
    LudraEngine::GameObject* go = NewObject(name, parent);
    go->AddComponent<vask::widgets::UILabel>();
    return go;
}

inline std::string TextOf(LudraEngine::GameObject* label)
{
    System::String* text = basal::ZuvLudraUtil::GetLabelText(label);
    return text != nullptr ? text->ToUTF8() : std::string();
}

inline bool ColourIs(LudraEngine::GameObject* label, basal::domain::ZuvColor expected)
{
    const LudraEngine::Color seen = label->GetComponent<vask::widgets::UILabel>()->get_color();
    const LudraEngine::Color want = basal::domain::ZuvColors::GetColor(expected);
    return seen.r == want.r && seen.g == want.g && seen.b == want.b;
}
}  // namespace vask::zuv::testing::tips
