// Selling goods in bulk from the inventory screen's sell mode: the sale pane
// (the sale list with its count of goods and total price, each entry's icon
// taking it back off, one bulk-sale request for the whole list) and the
// batch-sell box (BATCH_SELL_VIEW: how many pieces of the picked goods go
// on the list, within 1 and what the working copy still has).
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/modules/package/PackageEvents.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIWidget;
}
namespace vask::zuv::basal
{
class ZuvResponse;
}

namespace vask::zuv::package
{
class PackageSellPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using SelectInfo = PackageEvents::E<SelectGoodsEventArgs*>::Info;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, OnClickSellBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickCancelBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickIconItemHandler, (LudraEngine::GameObject * obj));
    // Also the pane's refresh, whatever the arguments.
    KELTO_METHOD_DECL(void, OnBatchSellGoodsHandler, (SelectInfo * info));
    KELTO_METHOD_DECL(void, OnRemoveSellGoodsHandler, (SelectInfo * info));
    KELTO_METHOD_DECL(void, BulkSaleGoodsSuccessCallback, (basal::ZuvResponse * response));
    // The working copy gets the held counts back and the list is emptied.
    KELTO_METHOD_DECL(void, ResetSellGoods, ());
    KELTO_METHOD_DECL(void, RemoveGoodsByItemID, (int32_t itemID));

    KELTO_MEMBER(LudraEngine::GameObject*, sellBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, iconItem);
    KELTO_MEMBER(LudraEngine::GameObject*, selectDescLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, totalSellDescLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, totalPriceLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, goodsSellGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, cancelBtn);
    KELTO_MEMBER(Objects*, iconItemList);

private:
    void Listen(bool on);
    void Refresh();
};

class BatchSellPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The name's background is this much wider than the name.
    static constexpr int32_t kNameBgPadding = 8;

    void Ctor() { isChanged = true; }
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnClickCloseBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickSureBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickAddTenBtnhandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickSubTenBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickSubBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickAddBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickMaxBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, SetNumAndPrice, ());
    KELTO_METHOD_DECL(void, CloseView, ());

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, sureBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, addTenBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, subTenBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, subBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, addBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, maxBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, priceDescLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, priceLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, totalDescLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, totalPriceLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, iconItem);
    KELTO_MEMBER(LudraEngine::GameObject*, ownLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, nameBg);
    KELTO_MEMBER(int32_t, minNum);
    KELTO_MEMBER(int32_t, maxNum);
    KELTO_MEMBER(int32_t, price);
    KELTO_MEMBER(int32_t, itemID);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(vask::widgets::UIWidget*, nameBgUIW);
    KELTO_MEMBER(vask::widgets::UIWidget*, nameLabelUIW);

private:
    void Choose(int32_t count);
};
}  // namespace vask::zuv::package
