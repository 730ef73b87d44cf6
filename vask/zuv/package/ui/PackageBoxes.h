// The inventory's two request boxes on the selected goods: the use box
// (PROP_UESD_VIEW: how many pieces to use, sent as one use; a used box shows
// its awards in the goods pop-up) and the compose box (COMPOUND_VIEW: the
// goods' composition targets, the first target's costs, one composition of
// it a tap; the box stays open while the first goods cost is still held).
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIGrid;
class UILabel;
class UISprite;
}  // namespace vask::widgets
namespace vask::zuv::basal
{
class ZuvResponse;
}

namespace vask::zuv::package
{
class PackageIconController;

class PropUsedPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Every use of goods from the inventory is this action.
    static constexpr int32_t kUseActionID = 1002001000;

    void Ctor() { isChange = true; }
    KELTO_METHOD_DECL(void, Start, ());
    // A box the view manager kept draws the goods selected now.
    KELTO_METHOD_DECL(void, OnEnable, ()) { isChange = true; }
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnClickCloseBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickSureBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickSubBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickAddBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickMaxBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, UsedSuccessCallback, (basal::ZuvResponse * response));

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, sureBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, subBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, addBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, maxBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, ownNumLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, iconItem);
    KELTO_MEMBER(bool, isChange);
    KELTO_MEMBER(int32_t, selectNum);
    KELTO_MEMBER(int32_t, ownNum);
    // The goods the box was drawn for, which the reply's pop-up is about.
    KELTO_MEMBER(int32_t, usedItemID);

private:
    void DrawCount();
};

class CompoundPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    // The name's background is this much wider than the name.
    static constexpr int32_t kNameBgPadding = 15;

    void Ctor() { IsChanged = true; }
    KELTO_METHOD_DECL(void, Start, ());
    // Each opening draws the goods selected now, a kept box too.
    KELTO_METHOD_DECL(void, OnEnable, ()) { IsChanged = true; }
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, AddHandler, ());
    KELTO_METHOD_DECL(void, OnClickCloseBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickCompoundBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, CompositeSuccessCallBack, (basal::ZuvResponse * response));
    // Whether the first goods cost of the first target is still held (its
    // count redrawn); false without a goods target or goods costs.
    KELTO_METHOD_DECL(bool, CheckSatisfy, ());

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, compoundBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabelBg);
    KELTO_MEMBER(LudraEngine::GameObject*, costDescLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, costLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, canCompoundIconGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, canCompoundIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, lineGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, line);
    KELTO_MEMBER(LudraEngine::GameObject*, equipIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, compoundIconGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, compoundIcon);
    KELTO_MEMBER(Objects*, canCompoundIconList);
    KELTO_MEMBER(Objects*, lineGridList);
    KELTO_MEMBER(Objects*, compoundIconList);
    KELTO_MEMBER(int32_t, selectItemID);
    KELTO_MEMBER(vask::widgets::UIGrid*, canCompoundIconUIG);
    KELTO_MEMBER(vask::widgets::UIGrid*, lineUIG);
    KELTO_MEMBER(vask::widgets::UIGrid*, compoundIconUIG);
    KELTO_MEMBER(PackageIconController*, equipIconController);
    KELTO_MEMBER(vask::widgets::UILabel*, nameLabelUIL);
    KELTO_MEMBER(vask::widgets::UISprite*, nameLabelBgUIS);
    KELTO_MEMBER(bool, IsChanged);
    // 0 while the first target is not a goods row: the button sends nothing.
    KELTO_MEMBER(int32_t, CompoundGoodsID);
};
}  // namespace vask::zuv::package
