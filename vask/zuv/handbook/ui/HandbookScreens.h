// The handbook view: three tabs (fighters, equipment, totems) over one
// list panel of cards, every configured entry of the tab's kind sorted,
// with the player's count out of the total. Entries the player lacks are
// grey; equipment above the player's level shows locked and ignores taps.
// A card's tap opens its fighter's handbook box or its equipment box.
// The fighter and totem tabs draw from the roster at once; the equipment
// tab asks for the handbook and draws on its reply (and again when goods
// change while it shows). Opening starts on the fighter tab; closing goes
// back to the player screen. Cards are pooled. Main thread.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/core/Event.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv::basal::domain
{
enum class FighterType : int32_t;
enum class ZuvItemType : int32_t;
}  // namespace vask::zuv::basal::domain
namespace vask::zuv::fighter
{
class FighterModel;
class FighterOwner;
}  // namespace vask::zuv::fighter
namespace vask::zuv::package
{
class GoodsModel;
class GoodsOwner;
}  // namespace vask::zuv::package

namespace vask::zuv::handbook
{
class HandBookOwner;

class HandbookListPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnClickPrevBtnHandler, (LudraEngine::GameObject*)) { PrevPage(); }
    KELTO_METHOD_DECL(void, OnClickNextBtnHandler, (LudraEngine::GameObject*)) { NextPage(); }
    KELTO_METHOD_DECL(void, PrevPage, ()) { ScrollPanel(-10); }
    KELTO_METHOD_DECL(void, NextPage, ()) { ScrollPanel(10); }
    KELTO_METHOD_DECL(void, ScrollPanel, (float delta));
    KELTO_METHOD_DECL(void, Reset, ());
    KELTO_METHOD_DECL(void, ResetScrollBar, ());
    KELTO_METHOD_DECL(void, HideAllItem, ());
    // The rows of the item kind by ascending id; the roster's count of the
    // fighter kind over them.
    KELTO_METHOD_DECL(void, SetFighterOrTotemData, (basal::domain::ZuvItemType itemType, basal::domain::FighterType fighterType));
    // The equipment goods rows by ascending use level; the handbook's
    // collected goods over them.
    KELTO_METHOD_DECL(void, SetEquipData, ());
    // 0 for a total of 0.
    KELTO_METHOD_DECL(void, SetProgressBar, (int32_t had, int32_t total));
    // The orders of the two lists: ascending item ids, ascending use levels.
    KELTO_METHOD_DECL(int32_t, CompareByID, (fighter::FighterModel * a, fighter::FighterModel* b));
    KELTO_METHOD_DECL(int32_t, CompareByLevel, (package::GoodsModel * a, package::GoodsModel* b));
    // The pages of the tab that is on (by fightBtn, equipBtn, else the
    // totems): its entries over OnePageNum, rounded up; none before Reset
    // has given a page size.
    KELTO_METHOD_DECL(int32_t, TotalPage, ());
    KELTO_METHOD_DECL(fighter::FighterOwner*, GetFighterOwner, ());
    KELTO_METHOD_DECL(package::GoodsOwner*, GetGoodsOwner, ());
    KELTO_METHOD_DECL(HandBookOwner*, GetHandBookOwner, ());

    KELTO_MEMBER(LudraEngine::GameObject*, valueLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, progressBar);
    KELTO_MEMBER(LudraEngine::GameObject*, prevBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, nextBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, fighterItem);
    KELTO_MEMBER(LudraEngine::GameObject*, euqipItem);
    // The view's three tab toggles.
    KELTO_MEMBER(LudraEngine::GameObject*, fightBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, equipBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, totemBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(ObjectList*, fighterItemList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(ObjectList*, equipItemList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, OnePageNum, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, Page, .Flags(Kelto::kFieldNotSerialized));
};

class HandbookPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ChangeInfo = vask::core::Event<vask::core::EventArgs*, System::Object*>::Info;

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    // Each showing opens on the fighter tab.
    KELTO_METHOD_DECL(void, OnEnable, ()) { Open(); }
    KELTO_METHOD_DECL(void, Open, ());
    KELTO_METHOD_DECL(void, ClickFighterBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickEquipBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickTotemBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickCloseBtnHandler, (LudraEngine::GameObject * obj));
    // A handbook reply draws the equipment cards.
    KELTO_METHOD_DECL(void, UpdateHandler, (ChangeInfo * info));
    // Asks for the handbook only while the view is open on the equipment tab.
    KELTO_METHOD_DECL(void, GoodsChangeHandler, (ChangeInfo * info));
    KELTO_METHOD_DECL(void, GetHandBookInfo, ());
    KELTO_METHOD_DECL(void, ResetData, ());
    KELTO_METHOD_DECL(void, UpdateFighterData, ());
    KELTO_METHOD_DECL(void, UpdateTotemData, ());
    KELTO_METHOD_DECL(void, UpdateEquipData, ());
    KELTO_METHOD_DECL(void, UpdateLabel, ());

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, fighterBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, equipBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, totemBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, listPanel);

private:
    HandbookListPanelController* List();
};

class HandbookFighterController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // Stores the row, then the icon, name, adept mark and grey.
    KELTO_METHOD_DECL(void, UpdateData, (fighter::FighterModel * model));
    KELTO_METHOD_DECL(void, UpdateIcon, ());
    KELTO_METHOD_DECL(void, UpdateName, ());
    // The roster's adept when it holds the fighter, else the row's.
    KELTO_METHOD_DECL(void, UpdateFightAdept, ());
    // Grey while the roster lacks the fighter.
    KELTO_METHOD_DECL(void, ChangeGrey, ());
    // Opens the fighter's handbook box (pop-up box 1).
    KELTO_METHOD_DECL(void, ClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, LoadFighterHandBookBoxCallback, (LudraEngine::GameObject * box));
    // The roster's fighter of the row's item id holds it.
    KELTO_METHOD_DECL(bool, HasFighter, ());

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, shields);
    KELTO_MEMBER(LudraEngine::GameObject*, aid);
    KELTO_MEMBER(LudraEngine::GameObject*, outPut);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, iconBg);
    KELTO_MEMBER(fighter::FighterModel*, fighterModel, .Flags(Kelto::kFieldNotSerialized));
};

class HandbookEquipController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, UpdateData, (package::GoodsModel * model));
    // Opens the equipment box (pop-up box 10000) of the first equipment row
    // whose goods the card shows, without operations; a locked card, or
    // goods no equipment row names, opens nothing.
    KELTO_METHOD_DECL(void, ClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, LoadEquipBoxCallback, (LudraEngine::GameObject * box));
    // The player's level reaches the row's use level.
    KELTO_METHOD_DECL(bool, CheckLevel, ());
    KELTO_METHOD_DECL(void, UpdateIcon, ());
    KELTO_METHOD_DECL(void, UpdateName, ());
    // Grey while collectable and not collected; a locked card never is.
    KELTO_METHOD_DECL(void, ChangeGrey, ());

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, iconBg);
    KELTO_MEMBER(LudraEngine::GameObject*, equipLockBg);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, typeIcon);
    KELTO_MEMBER(package::GoodsModel*, goodsModel, .Flags(Kelto::kFieldNotSerialized));
};

// The classes of the handbook bundle's prefab.
void DeclareHandbookSceneClasses();
}  // namespace vask::zuv::handbook
