// The wear tab's fighter (WareFighterController): the fighter's avatar over
// its shadow with power, stars, fighting-style badge and name. A tap plays
// a random action; a change of abilities makes it cheer while the gains
// float up. The avatar is cached under the ware screen's key and let go
// when another fighter is shown or the view is disabled.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/fighter/module/FighterEvents.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv::fighter
{
class Fighter;
}

namespace vask::zuv::ware
{
class WareFighterController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using States = System::Collections::Generic::List<int32_t>;
    using AbilityInfo = fighter::FighterEvents::E<fighter::FighterAbilityChangedArgs*>::Info;
    static constexpr int32_t kGreyStars = 5;

    void Ctor();
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(fighter::Fighter*, get_Fighter, ()) { return fighter; }
    KELTO_METHOD_DECL(void, set_Fighter, (fighter::Fighter * value));
    KELTO_METHOD_DECL(void, OnClickAvatarHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, FighterAbilityChangedHandler, (AbilityInfo * info));
    KELTO_METHOD_DECL(Kelto::Enumerator, DoLoad, (fighter::Fighter * shown));
    KELTO_METHOD_DECL(Kelto::Enumerator, DoAnime, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, DoFighterAbilityAnime, ());
    KELTO_METHOD_DECL(void, LoadAvatarCallback, (LudraEngine::GameObject * loaded));
    KELTO_METHOD_DECL(void, LoadShadowCallback, (LudraEngine::GameObject * shadow, LudraEngine::GameObject* loaded));

    KELTO_MEMBER(LudraEngine::GameObject*, powerLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, greyStarGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, lightStarGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, greyStar);
    KELTO_MEMBER(LudraEngine::GameObject*, lightStar);
    KELTO_MEMBER(LudraEngine::GameObject*, avatarContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, fightAdept);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, animeContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, avatar);
    KELTO_MEMBER(fighter::Fighter*, fighter);
    KELTO_MEMBER(Objects*, greyStarList);
    KELTO_MEMBER(Objects*, lightStarList);
    KELTO_MEMBER(States*, avatarStateList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(uint32_t, animeID);
    KELTO_MEMBER(int32_t, curIndex);
    KELTO_MEMBER(uint32_t, coroutineID);
    KELTO_MEMBER(bool, isChanged);
    // Avatars asked of the asset storage, and let go, so far.
    KELTO_MEMBER(int32_t, AvatarLoads);
    KELTO_MEMBER(int32_t, AvatarReleases);

private:
    void Trigger(int32_t state);
    void Release();
};
}  // namespace vask::zuv::ware
