/*
 * Builds a tab group from a list of item types and keeps its single selection. The list and the
 * map share the same item objects: the list gives order and index, the map finds an item by its
 * type. Selecting by index looks up the type there and then follows the path by type.
 */
#include "vask/zuv/common/ZuvTab.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"

namespace vask::zuv::common
{
ZuvTabItem* ZuvTabItem::Create(common::ZuvTabType type, common::ZuvTabItemType itemType)
{
    return Kelto::New<ZuvTabItem>(type, itemType);
}

void ZuvTab::Ctor(common::ZuvTabType type, ItemTypeList* itemTypeList)
{
    itemlist = Kelto::New<ItemList>();
    itemMap = Kelto::New<ItemMap>();
    tabType = type;
    for (int32_t i = 0; itemTypeList != nullptr && i < itemTypeList->get_Count(); ++i)
    {
        ZuvTabItem* item = ZuvTabItem::Create(type, itemTypeList->get_Item(i));
        itemlist->Add(item);
        // A type listed twice gives two list items but one map entry, the later one: with SIGN,
        // FUND, SIGN, selecting index 0 marks the item at index 2.
        itemMap->set_Item(static_cast<int32_t>(item->tabItemType), item);
    }
}

ZuvTab* ZuvTab::Create(common::ZuvTabType type, ItemTypeList* itemTypeList)
{
    return Kelto::New<ZuvTab>(type, itemTypeList);
}

common::ZuvTabItemType ZuvTab::get_SelectedItemType()
{
    for (int32_t i = 0; i < itemlist->get_Count(); ++i)
        if (itemlist->get_Item(i)->selected)
            return itemlist->get_Item(i)->tabItemType;
    // This fallback only reports the first item; its selected flag stays false.
    return itemlist->get_Count() > 0 ? itemlist->get_Item(0)->tabItemType : common::ZuvTabItemType::NULL_;
}

void ZuvTab::set_SelectedItemType(common::ZuvTabItemType value)
{
    ZuvTabItem* chosen = nullptr;
    // Looked up before the flags are cleared, so an unknown type leaves the earlier selection
    // standing.
    if (!itemMap->TryGetValue(static_cast<int32_t>(value), chosen))
        return;
    for (int32_t i = 0; i < itemlist->get_Count(); ++i)
        itemlist->get_Item(i)->selected = false;
    chosen->selected = true;
}

void ZuvTab::SelectTab(int32_t index)
{
    if (index >= 0 && index < itemlist->get_Count())
        set_SelectedItemType(itemlist->get_Item(index)->tabItemType);
}

// Rows name a group by its member name (the battle-failure tips do).
KELTO_DEFINE_ENUM_MEMBERS(ZuvTabType, ::Kelto::kGameAssembly, "vask.zuv.common", "ZuvTabType",
                          Kelto::Member("GENERAL", ZuvTabType::GENERAL), Kelto::Member("UNION", ZuvTabType::UNION),
                          Kelto::Member("WARE", ZuvTabType::WARE), Kelto::Member("ACTIVITY", ZuvTabType::ACTIVITY),
                          Kelto::Member("TOTEM", ZuvTabType::TOTEM), Kelto::Member("FORMATION", ZuvTabType::FORMATION),
                          Kelto::Member("RANK", ZuvTabType::RANK), Kelto::Member("NULL", ZuvTabType::NULL_))
KELTO_DEFINE_ENUM(ZuvTabItemType, ::Kelto::kGameAssembly, "vask.zuv.common", "ZuvTabItemType")
}  // namespace vask::zuv::common

KELTO_DEFINE(vask::zuv::common::ZuvTabItem)
KELTO_DEFINE(vask::zuv::common::ZuvTab)
