// The totems' promotion tab: the totem's picture, its power as a row of
// digit sprites, its stars and soul stones, and the quality block with the
// current and next quality frames and the goods the next quality costs.
// The star upgrade and the soul-stone box are the promotion panel's; the
// quality upgrade needs the level the rules script sets for leaving the
// current quality; gains rise as bubbles one every 16 frames.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/Generic/Queue.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/fighter/module/FighterEvents.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv::basal
{
class ZuvResponse;
}

namespace vask::zuv::fighter
{
class Fighter;

class TotemPromoteContainerController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using TextQueue = System::Collections::Generic::Queue<System::String*>;
    using AbilityInfo = FighterEvents::E<FighterAbilityChangedArgs*>::Info;
    using PopBoxCloseInfo = MainEvents::E<RequestPopBoxCloseArgs*>::Info;

    void Ctor() { oldQuality = basal::domain::FighterQuality::WHITE; }
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, UpdateByData, (Fighter * value));
    KELTO_METHOD_DECL(void, Update, ());
    // The goods are held, the quality is below the top and the totem has
    // the level for leaving its quality.
    KELTO_METHOD_DECL(bool, CanUpgrade, ());
    KELTO_METHOD_DECL(bool, CanRise, ());
    KELTO_METHOD_DECL(void, ShowEffect, ());
    // Tips at the top quality or below the level; otherwise sends, leaving
    // the goods to the server (the red dot says whether they suffice).
    KELTO_METHOD_DECL(void, UpgradeBtnClickHandler, (LudraEngine::GameObject * button));
    KELTO_METHOD_DECL(void, RiseBtnClickHandler, (LudraEngine::GameObject * button));
    KELTO_METHOD_DECL(void, sureHandler, ());
    KELTO_METHOD_DECL(void, ResponseCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, AddBtnClickHandler, (LudraEngine::GameObject * button));
    KELTO_METHOD_DECL(void, UpgradeQualityResponseCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, FighterAbilityChangedHandler, (AbilityInfo * info));
    KELTO_METHOD_DECL(void, OnComplete, (LudraEngine::GameObject * bubble));
    KELTO_METHOD_DECL(void, RequestPopBoxCloseHandler, (PopBoxCloseInfo * info));

    KELTO_MEMBER(LudraEngine::GameObject*, powerNumContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, powerNumIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, starContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, starItem);
    KELTO_MEMBER(LudraEngine::GameObject*, curBg);
    KELTO_MEMBER(LudraEngine::GameObject*, curIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, curQualityIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, nextQualityIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, nextBg);
    KELTO_MEMBER(LudraEngine::GameObject*, nextIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, costIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, costLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, chipBar);
    KELTO_MEMBER(LudraEngine::GameObject*, chipLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, qualityContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, maxQualityContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, bubbleLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, upgradeRedPoint);
    KELTO_MEMBER(LudraEngine::GameObject*, riseUpgradePoint);
    KELTO_MEMBER(LudraEngine::GameObject*, effect);
    KELTO_MEMBER(ObjectList*, powerNumIconList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(ObjectList*, starItemList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(TextQueue*, bubbleInfoQueue, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(basal::domain::FighterQuality, oldQuality);
    KELTO_MEMBER(int32_t, bubbleTime);
    KELTO_MEMBER(Fighter*, fighter);
    KELTO_MEMBER(bool, changed);
    KELTO_MEMBER(bool, hideLastStar);

private:
    void Redraw();
    void DrawPower();
    void FloatBubble();
    void Listen(bool on);
};
}  // namespace vask::zuv::fighter
