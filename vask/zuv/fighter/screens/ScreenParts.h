// Small steps the fighter screens' files share: a component of a part the
// prefab may leave out, an enumeration member's lower-case name (the sprites
// are named by them), a coloured text, the roster and a short tip.
#pragma once

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/main/shared/MainEvents.h"

namespace vask::zuv::fighter::screenparts
{
inline constexpr float kTipSeconds = 1.5f;

template <class T>
T* ComponentOf(LudraEngine::GameObject* go)
{
    return go != nullptr ? go->GetComponent<T>() : nullptr;
}

inline std::string LowerName(System::String* member)
{
    return member->ToLowerInvariant()->ToUTF8();
}

// The text in the palette colour's markup.
inline std::string Colored(const std::string& text, basal::domain::ZuvColor color)
{
    return basal::ZuvLudraUtil::GetAndSetColorStr(Kelto::Str(text), color)->ToUTF8();
}

inline FighterOwner* Roster()
{
    return Kelto::NotNull(basal::domain::DomainUtil::GD<FighterOwner>());
}

inline void Tip(System::Object* sender, const char* text)
{
    MainEvents::get_INS()->onRequestTipBoxOpen->Trigger(sender, TipBoxArgs::Create(Kelto::Str(text), kTipSeconds));
}
}  // namespace vask::zuv::fighter::screenparts
