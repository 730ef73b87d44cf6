// Small steps the fighter screens' files share: a component of a part the
// prefab may leave out, an enumeration member's lower-case name (the sprites
// are named by them), a coloured text, the roster and a short tip; and, in
// ScreenParts.cpp, a row made from its template, an object given back, a
// quality's frame and badge, a gain's text, and the soul stones and the star
// rise that the promotion panels share.
#pragma once

#include <cstdint>
#include <string>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/fighter/module/FighterOwner.h"

namespace vask::widgets
{
class UIGrid;
class UISlider;
}

namespace vask::zuv::fighter
{
class Fighter;
}

namespace vask::zuv::fighter::screenparts
{
inline constexpr float kTipSeconds = 1.5f;

using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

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

// part / whole; 0 for no whole.
inline float Ratio(int64_t part, int64_t whole)
{
    return whole != 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0.0f;
}

// The text with the shadow; nothing without a label.
void SetShadowed(LudraEngine::GameObject* label, const std::string& text);

inline void Tip(System::Object* sender, const char* text)
{
    MainEvents::get_INS()->onRequestTipBoxOpen->Trigger(sender, TipBoxArgs::Create(Kelto::Str(text), kTipSeconds));
}

// The template and its copies, each added to the grid at scale one, until
// the list holds count objects; then the grid is laid out.
void FillTemplateRow(ObjectList* list, LudraEngine::GameObject* first, vask::widgets::UIGrid* grid, int32_t count);

// Hidden and handed back to the asset storage (destroyed without one); a
// destroyed object is left alone.
void GiveBack(LudraEngine::GameObject* go);

// A copy of the template, under the parent at `from`, showing the text
// with the shadow: it rises to `to` while it fades out over the seconds and
// is given back at the end.
void FloatBubble(LudraEngine::GameObject* bubbleTemplate, LudraEngine::GameObject* parent, System::String* text,
                 LudraEngine::Vector3 from, LudraEngine::Vector3 to, float seconds);

// A main grade draws its own frame and hides the badge; a sub-grade, whose
// member name is its base colour's, an underscore and the step, draws its
// base colour's frame with the grade's badge.
void DrawQualityFrame(LudraEngine::GameObject* frame, LudraEngine::GameObject* badge, const char* prefix,
                      basal::domain::FighterQuality quality);

// Cure and critical damage come in hundredths: shown whole, with the suffix.
std::string AbilityValue(basal::domain::FightAbility type, int32_t value);
// A rising gain: the ability's name, the gain prefix and its value.
std::string GainText(basal::domain::Ability* gain);

// The soul stones toward the next star (held/needed and the bar), or at the
// top star its caption and a full bar.
void DrawChips(LudraEngine::GameObject* label, vask::widgets::UISlider* bar, Fighter* fighter);
// Below the top star with the next star's soul stones held.
bool CanRiseStar(Fighter* fighter);
// The star button: a tip at the top star or short of soul stones, else the
// confirm box with the coin cost, whose yes calls sure.
void ConfirmStarRise(System::Object* sender, Fighter* fighter, Kelto::Delegate<void()>* sure);
// The result box of a star rise closed: the newest star shows at 2.5 times
// its size and shrinks to it in 0.1 s after 0.2 s.
void RevealNewestStar(ObjectList* stars, Fighter* fighter);
}  // namespace vask::zuv::fighter::screenparts
