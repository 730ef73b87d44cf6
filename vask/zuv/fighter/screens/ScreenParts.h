// Small steps the fighter screens' files share: a component of a part the
// prefab may leave out, an enumeration member's lower-case name (the sprites
// are named by them), the roster and a short tip.
#pragma once

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/main/shared/MainEvents.h"

namespace vask::zuv::fighter::screenparts
{
inline constexpr float kTipSeconds = 1.5f;
// The panels' own separators and prefixes.
inline constexpr const char* kLevelPrefix = "Lv.";
inline constexpr const char* kValueSeparator = ": ";
inline constexpr const char* kCountSeparator = "/";
inline constexpr const char* kLineEnd = "\n";
inline constexpr const char* kGainPrefix = "+";
// After a value kept in hundredths (cure, critical damage).
inline constexpr const char* kPercentSuffix = "%";

template <class T>
T* ComponentOf(LudraEngine::GameObject* go)
{
    return go != nullptr ? go->GetComponent<T>() : nullptr;
}

inline std::string LowerName(System::String* member)
{
    return member->ToLowerInvariant()->ToUTF8();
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
