// The fighters' power overlay (PLAYER_FIGHTERS_POWER_VIEW): when the total
// power rose it slides in, shows the old power as digits (padded with
// zeros to the new power's length) and the increase under its last digits,
// then rolls each changed digit forward like an odometer, right to left
// 0.3 s apart, and closes itself. Every opening builds its digits afresh
// and hands them back when the overlay is disabled. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIGrid;
class UISprite;
}  // namespace vask::widgets

namespace vask::zuv::player
{
class PowerNumController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr float kStartY = -30.0f;
    static constexpr float kMiddleY = 0.0f;
    static constexpr float kEndY = 30.0f;

    void Ctor() { deltaTime = 0.3f; }
    // The steps forward from one digit to another; a target 0 counts as 10,
    // so a 0 that stays turns a full round.
    static int32_t Steps(int32_t from, int32_t to);

    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, InitValue, (System::String * value));
    KELTO_METHOD_DECL(void, UpdateValue, (System::String * value));
    KELTO_METHOD_DECL(void, ShowAnime, ());
    // A face that left the window waits below it.
    KELTO_METHOD_DECL(void, OnComplete, (LudraEngine::GameObject * face));
    KELTO_PROPERTY_DECL(System::String*, Prefix, { return prefix; }, { prefix = value; })
    Kelto::Enumerator DoAnime();

    KELTO_MEMBER(vask::widgets::UISprite*, numIcon1);
    KELTO_MEMBER(vask::widgets::UISprite*, numIcon2);
    KELTO_MEMBER(int32_t, oldValue, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, newValue, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, deltaTime);
    KELTO_MEMBER(uint32_t, animeID, .Flags(Kelto::kFieldNotSerialized));
    // The steps the running roll takes; 0 before the first.
    KELTO_MEMBER(int32_t, stepCount, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(System::String*, prefix, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

private:
    void Show(vask::widgets::UISprite* face, int32_t digit);
};

class PlayerFightersPowerController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    static constexpr float kStartY = -280.0f;
    static constexpr float kEndY = -200.0f;

    void Ctor() { index = -1; }
    KELTO_METHOD_DECL(void, OnEnable, ()) { changed = true; }
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_PROPERTY_DECL(float, PowerAlpha, { return powerAlpha; }, ;)
    KELTO_PROPERTY_DECL(float, AddAlpha, { return addAlpha; }, ;)
    Kelto::Enumerator DoAnime();

    KELTO_MEMBER(LudraEngine::GameObject*, powerContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, numContainer);
    KELTO_MEMBER(vask::widgets::UIGrid*, powerIconGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, powerIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, addContainer);
    KELTO_MEMBER(vask::widgets::UIGrid*, addGrid);
    KELTO_MEMBER(ObjectList*, addIconList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(ObjectList*, powerIconList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, changed, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, powerAlpha, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, addAlpha, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(uint32_t, animeID, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, index, .Flags(Kelto::kFieldNotSerialized));

private:
    LudraEngine::GameObject* AddDigit(vask::widgets::UIGrid* grid, ObjectList* list, const char* prefix, char from, char to);
    // Moves the alpha from one value to another over the duration, a frame at a time.
    Kelto::Enumerator Fade(bool power, float from, float to, float duration);
};
}  // namespace vask::zuv::player
