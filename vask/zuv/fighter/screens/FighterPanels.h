// The panels of the fighter screens' tabs and their items: the attribute
// panel (the row's description and the fighter's abilities), the level panel
// (attributes, level, the experience bar that fills level by level, and the
// experience goods fed to the fighter one touch at a time), the promotion
// panel (the avatar, stars, soul stones, the four equipment slots, one-key
// put-on, quality and star upgrades), an equipment slot with its box and the
// module's box container, and an item of a fighter not yet recruited. Each
// takes its fighter or row with UpdateByData and redraws in the next frame;
// a null fighter leaves a panel as it was.
#pragma once

#include <cstdint>
#include <string>

#include "LudraEngine/Component.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/Generic/Queue.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/battle/skill/SkillEnums.h"
#include "vask/zuv/fighter/module/FighterEvents.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIGrid;
class UIScrollView;
class UISlider;
class UISprite;
class UITable;
class UIWidget;
}
namespace TweenKit
{
class KitTween;
}
namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::package
{
class Goods;
}

namespace vask::zuv::fighter
{
class Fighter;
class FighterEquip;
class FighterModel;

class ExpGoodsItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Another goods (by item id) also gets its icon; redrawn next frame.
    KELTO_METHOD_DECL(void, UpdateByData, (package::Goods * value));
    KELTO_METHOD_DECL(void, Update, ());
    // One piece fed to the selected fighter (batched by the upgrade manager).
    KELTO_METHOD_DECL(void, OnClick, ());
    KELTO_METHOD_DECL(package::Goods*, get_Goods, ()) { return goods; }

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(package::Goods*, goods);
    KELTO_MEMBER(bool, changed);
};

class UpgradeContainerController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using BarQueue = System::Collections::Generic::Queue<float>;
    using AbilityTypes = System::Collections::Generic::List<basal::domain::FightAbility>;
    using AbilityInfo = FighterEvents::E<FighterAbilityChangedArgs*>::Info;
    using PlainInfo = FighterEvents::E<vask::core::EventArgs*>::Info;

    // The attributes the panel lists: health, attack and both defences.
    KELTO_METHOD_DECL(static AbilityTypes*, get_ABILITY_TYPE_LIST, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, UpdateByData, (Fighter * value));
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, LeftBtnClickHandler, (LudraEngine::GameObject * button));
    KELTO_METHOD_DECL(void, RightBtnClickHandler, (LudraEngine::GameObject * button));
    KELTO_METHOD_DECL(void, UpgradeOneLevelHandler, (LudraEngine::GameObject * button));
    KELTO_METHOD_DECL(void, UpgradeFiveLevelHandler, (LudraEngine::GameObject * button));
    KELTO_METHOD_DECL(void, FighterAbilityChangedHandler, (AbilityInfo * info));
    KELTO_METHOD_DECL(void, FighterUpgradeHandler, (PlainInfo * info));
    // Queues the bar's targets: 1.1 for each level gained, then the new
    // fraction; older fractions are dropped, a level mark stops the drop.
    KELTO_METHOD_DECL(void, CountBarValue, ());
    KELTO_METHOD_DECL(void, PlayAnime, ());
    KELTO_METHOD_DECL(void, Complete, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, Disappear, ());

    KELTO_STATIC_MEMBER(AbilityTypes*, ABILITY_TYPE_LIST);
    KELTO_MEMBER(LudraEngine::GameObject*, abilityLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, extraLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, expBar);
    KELTO_MEMBER(LudraEngine::GameObject*, expLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, expGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, expItem);
    KELTO_MEMBER(LudraEngine::GameObject*, effect);
    KELTO_MEMBER(ObjectList*, expGoodsItemList);
    KELTO_MEMBER(Fighter*, fighter);
    KELTO_MEMBER(bool, changed);
    KELTO_MEMBER(uint32_t, id);
    KELTO_MEMBER(int32_t, level);
    KELTO_MEMBER(BarQueue*, barValues);
    KELTO_MEMBER(bool, played);

private:
    void Redraw();
    void DrawGoods();
};

class FighterEquipItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using GuideInfo = MainEvents::E<GuideOperateArgs*>::Info;

    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // The same equipment (by item id) keeps its icon; redrawn next frame.
    KELTO_METHOD_DECL(void, UpdateByData, (FighterEquip * value));
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, ShowEffect, ());
    // Opens the equipment box for the piece as pop-up box 10000.
    KELTO_METHOD_DECL(void, OnClick, ());
    KELTO_METHOD_DECL(void, LoadBoxCallback, (LudraEngine::GameObject * loaded));
    // The guide's equipment choice touches the slot of its piece.
    KELTO_METHOD_DECL(void, GuideOperateHandler, (GuideInfo * info));
    KELTO_METHOD_DECL(FighterEquip*, get_Equip, ()) { return equip; }

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, iconContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, infoIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, infoLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, effect);
    KELTO_MEMBER(LudraEngine::GameObject*, goodsIcon);
    KELTO_MEMBER(FighterEquip*, equip);
    KELTO_MEMBER(bool, changed);
};

class PromoteContainerController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using EquipedInfo = FighterEvents::E<FighterEquipedArgs*>::Info;
    using AbilityInfo = FighterEvents::E<FighterAbilityChangedArgs*>::Info;
    using PopBoxCloseInfo = MainEvents::E<RequestPopBoxCloseArgs*>::Info;
    using GuideInfo = MainEvents::E<GuideOperateArgs*>::Info;
    using AvatarStates = System::Collections::Generic::List<battlestage::AvatarState>;

    void Ctor();
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    // Also lets the avatar go, so that the next enable loads it again.
    KELTO_METHOD_DECL(void, OnDisable, ());
    // Another avatar than the one shown is loaded in the next frame.
    KELTO_METHOD_DECL(void, UpdateByData, (Fighter * value));
    KELTO_METHOD_DECL(void, Update, ());
    // Every slot of the fighter's set is filled (an empty set counts).
    KELTO_METHOD_DECL(bool, CanUpgradeQuality, ());
    // Some empty slot can be filled now: a piece held, the level reached.
    KELTO_METHOD_DECL(bool, CanOneKeyPutOn, ());
    KELTO_METHOD_DECL(bool, CanRise, ());
    KELTO_METHOD_DECL(void, ShowEffect, ());
    // Puts every wearable piece on at once, or raises the quality, as the
    // button's caption says.
    KELTO_METHOD_DECL(void, UpgradeBtnClickHandler, (LudraEngine::GameObject * button));
    KELTO_METHOD_DECL(void, RiseBtnClickHandler, (LudraEngine::GameObject * button));
    KELTO_METHOD_DECL(void, sureHandler, ());
    // The chip box for the next star's soul stones, with the fighter's stars.
    KELTO_METHOD_DECL(void, AddBtnClickHandler, (LudraEngine::GameObject * button));
    KELTO_METHOD_DECL(void, OneKeyPutOnCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, UpgradeQualityResponseCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, ResponseCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, FighterAbilityChangedHandler, (AbilityInfo * info));
    KELTO_METHOD_DECL(void, EquipedHandler, (EquipedInfo * info));
    KELTO_METHOD_DECL(void, GuideOperateHandler, (GuideInfo * info));
    KELTO_METHOD_DECL(void, RequestPopBoxCloseHandler, (PopBoxCloseInfo * info));
    // An attack or the celebration, never the ready pose.
    KELTO_METHOD_DECL(void, AvatarClickHandler, (LudraEngine::GameObject * clicked));
    // Plays the state at the index ten frames on; a celebration goes back
    // to the ready pose a second later. One animation at a time.
    KELTO_METHOD_DECL(void, ShowAnime, (int32_t index));
    KELTO_METHOD_DECL(Kelto::Enumerator, DoAnime, ());
    KELTO_METHOD_DECL(void, LoadAvatarCallback, (LudraEngine::GameObject * loaded));
    KELTO_METHOD_DECL(void, LoadShadowCallback, (LudraEngine::GameObject * shadow, LudraEngine::GameObject* loaded));

    KELTO_MEMBER(LudraEngine::GameObject*, avatarContainer);
    KELTO_MEMBER(vask::widgets::UIGrid*, starGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, starItem);
    KELTO_MEMBER(vask::widgets::UIGrid*, equipGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, equipItem);
    KELTO_MEMBER(LudraEngine::GameObject*, adeptIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, powerLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, expLabel);
    KELTO_MEMBER(vask::widgets::UISlider*, chipBar);
    KELTO_MEMBER(LudraEngine::GameObject*, chipLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, animeContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, effect);
    KELTO_MEMBER(LudraEngine::GameObject*, upgradeBtnLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, upgradeRedPoint);
    KELTO_MEMBER(LudraEngine::GameObject*, riseRedPoint);
    KELTO_MEMBER(ObjectList*, starItemList);
    KELTO_MEMBER(ObjectList*, equipItemList);
    KELTO_MEMBER(bool, changed);
    KELTO_MEMBER(Fighter*, fighter);
    KELTO_MEMBER(basal::domain::FighterQuality, oldQuality);
    KELTO_MEMBER(bool, hideLastStar);
    KELTO_MEMBER(LudraEngine::GameObject*, avatar);
    KELTO_MEMBER(System::String*, avatarID);
    KELTO_MEMBER(bool, needLoad);
    KELTO_MEMBER(AvatarStates*, avatarStateList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(uint32_t, animeID);
    KELTO_MEMBER(int32_t, curIndex);
    // The fighter whose surplus of equipment was logged, so once.
    KELTO_MEMBER(int64_t, warnedFighter);

private:
    void Redraw();
    void Listen(bool on);
    void LetTheAvatarGo();
    // The slot shows an empty piece that can be worn now.
    bool Wearable(FighterEquip* piece);
    bool ShowsOneKeyCaption();
};

class AbilityContainerController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, UpdateByData, (Fighter * value));
    // The row's description and every fight ability the fighter has: the
    // four growth values' names in green, the others' in yellow, the values
    // in white (cure and critical damage in hundredths, with the suffix).
    KELTO_METHOD_DECL(void, Update, ());

    KELTO_MEMBER(vask::widgets::UIScrollView*, scrollView);
    KELTO_MEMBER(vask::widgets::UITable*, table);
    KELTO_MEMBER(LudraEngine::GameObject*, DescLabel);
    KELTO_MEMBER(vask::widgets::UIWidget*, abilityContainer);
    KELTO_MEMBER(vask::widgets::UISprite*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, abilityLabel);
    KELTO_MEMBER(Fighter*, fighter);
    KELTO_MEMBER(bool, changed);
};

// The promotion panel's effects: one rising text a raised ability, 16
// frames apart, and the icons of the pieces a quality upgrade consumes,
// placed in four slots and flying into the fighter.
class FighterAnimeConroller : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Positions = System::Collections::Generic::List<LudraEngine::Vector3>;
    using Abilities = System::Collections::Generic::List<basal::domain::Ability*>;
    using IconQueue = System::Collections::Generic::Queue<LudraEngine::GameObject*>;
    using TextQueue = System::Collections::Generic::Queue<System::String*>;

    // The four icon slots, left to right and top to bottom.
    KELTO_METHOD_DECL(static Positions*, get_positionList, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, ShowAnime, (Abilities * abilityList, float initPosX, float initPosY, float movePosY));
    KELTO_METHOD_DECL(void, AddIcon, (LudraEngine::GameObject * icon));
    KELTO_METHOD_DECL(float, get_InitPosX, ()) { return InitPosX; }
    KELTO_METHOD_DECL(void, set_InitPosX, (float value)) { InitPosX = value; }
    KELTO_METHOD_DECL(float, get_InitPosY, ()) { return InitPosY; }
    KELTO_METHOD_DECL(void, set_InitPosY, (float value)) { InitPosY = value; }
    KELTO_METHOD_DECL(float, get_MovePosY, ()) { return MovePosY; }
    KELTO_METHOD_DECL(void, set_MovePosY, (float value)) { MovePosY = value; }

    KELTO_STATIC_MEMBER(Positions*, positionList);
    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(IconQueue*, iconQueue);
    KELTO_MEMBER(TextQueue*, bubbleInfoQueue);
    KELTO_MEMBER(int32_t, iconCount);
    KELTO_MEMBER(int32_t, bubbleTime);
    KELTO_MEMBER(bool, showed);
    KELTO_MEMBER(float, MovePosY);
    KELTO_MEMBER(float, InitPosX);
    KELTO_MEMBER(float, InitPosY);

private:
    void Queues();
};

// The equipment box (pop-up box 10000) a slot's touch opens: the piece's
// frame, icon, name, count held, abilities, use and required level, and one
// button that closes the box (worn), puts the piece on (held; disabled
// below its level) or parts the box to show its right half.
class EquipBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using GuideInfo = MainEvents::E<GuideOperateArgs*>::Info;
    using PlainInfo = vask::core::Event<vask::core::EventArgs*, System::Object*>::Info;

    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_OVERLOAD_DECL(void, UpdateByData, (FighterEquip * value, bool operate));
    KELTO_OVERLOAD_DECL(void, UpdateByData, (FighterEquip * value)) { UpdateByData(value, false); }
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, LeftOperationBtnClickHandler, (LudraEngine::GameObject * button));
    KELTO_METHOD_DECL(void, RightOperationBtnClickHandler, (LudraEngine::GameObject * button));
    KELTO_METHOD_DECL(void, OpenRightPanel, ());
    // The right half's back button with one entry left (a message, no argument).
    KELTO_METHOD_DECL(void, CloseRightPanel, ()) { RightOperationBtnClickHandler(nullptr); }
    KELTO_METHOD_DECL(void, PutOnCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, GuideOperateHandler, (GuideInfo * info));
    KELTO_METHOD_DECL(void, GoodsChangeHandler, (PlainInfo * info));

    KELTO_MEMBER(LudraEngine::GameObject*, leftContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, letfBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, leftBtnLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, iconBg);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, abilityLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, rightContainer);
    KELTO_MEMBER(FighterEquip*, equip);
    KELTO_MEMBER(bool, changed);
    KELTO_MEMBER(bool, canOperate);

private:
    void Listen(bool on);
    std::string Caption();
};

// The container of the fighter module's pop-up boxes (id 10000): a box
// shown zooms in from a tenth of its size; a touch, a drag or a close
// request zooms the container out and gives the box back.
class FighterBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using OpenInfo = MainEvents::E<RequestPopBoxOpenArgs*>::Info;
    using CloseInfo = MainEvents::E<RequestPopBoxCloseArgs*>::Info;

    void Ctor() { animeTime = 0.2f; }
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, OnClick, ());
    KELTO_METHOD_DECL(void, OnDrag, (LudraEngine::Vector2 delta));
    KELTO_METHOD_DECL(void, RequestPopBoxOpenHandler, (OpenInfo * info));
    KELTO_METHOD_DECL(void, RequestPopBoxCloseHandler, (CloseInfo * info));
    KELTO_METHOD_DECL(void, CloseContainer, ());
    KELTO_METHOD_DECL(void, OnCloseComplete, ());

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, box);
    KELTO_MEMBER(float, animeTime);
    // The container's closing, while it runs.
    KELTO_MEMBER(TweenKit::KitTween*, closingTween);

private:
    void Listen(bool on);
};

class UnCallFighterItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, UpdateByData, (FighterModel * value));
    KELTO_METHOD_DECL(void, Update, ());
    // Grey 0.5 while the soul stones suffice, black while they do not.
    KELTO_METHOD_DECL(void, ChangeGrey, (bool satisfied));
    // Recruits when the soul stones suffice, one request a click; otherwise
    // opens the chip box for the recruit's soul stones (star 0).
    KELTO_METHOD_DECL(void, OnClick, ());
    KELTO_METHOD_DECL(FighterModel*, get_Model, ()) { return model; }

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, starContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, star);
    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, redPoint);
    KELTO_MEMBER(LudraEngine::GameObject*, fightAdept);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(ObjectList*, starList);
    KELTO_MEMBER(FighterModel*, model);
    KELTO_MEMBER(bool, changed);
};
}  // namespace vask::zuv::fighter
