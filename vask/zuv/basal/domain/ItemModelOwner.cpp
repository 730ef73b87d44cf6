/*
 * Keeps three maps over the same models, by id, by alias and by kind. AddModel fills them, with
 * the id map as its gate, and the lookups either answer false or raise an error that names the
 * key. Ctor creates the maps and has to run before any other method.
 */
#include "vask/zuv/basal/domain/ItemModelOwner.h"

#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::basal::domain
{
void ItemModelOwner::Ctor()
{
    modelMap_ID = Kelto::New<IdMap>();
    modelMap_alias = Kelto::New<AliasMap>();
    modelMap_itemType = Kelto::New<KindMap>();
}

void ItemModelOwner::AddModel(ItemModel* model)
{
    if (model == nullptr)
        Kelto::Raise<System::ArgumentNullException>("No item model to register");
    const int32_t id = model->get_ItemID();
    // The id alone decides, before the alias is read, so a dropped row cannot take over an alias.
    if (modelMap_ID->ContainsKey(id))
        return;
    modelMap_ID->set_Item(id, model);
    System::String* alias = model->get_Alias();
    if (alias == nullptr)
        Kelto::Raise<System::ArgumentException>("The item model " + std::to_string(id) + " has no alias");
    // Overwrites on purpose: if 1037000001 and 1038000007 both use "key", the alias finds the
    // later one while both stay under their ids.
    modelMap_alias->set_Item(alias, model);
    const ZuvItemType kind = model->get_ItemType();
    ModelList* list = nullptr;
    // A list is created only when a model is ready to go into it, which keeps empty lists out of
    // the map.
    if (!modelMap_itemType->TryGetValue(kind, list))
    {
        list = Kelto::New<ModelList>();
        modelMap_itemType->set_Item(kind, list);
    }
    list->Add(model);
}

bool ItemModelOwner::HasModel(int32_t itemID)
{
    return modelMap_ID->ContainsKey(itemID);
}

bool ItemModelOwner::HasModel(System::String* alias)
{
    return alias != nullptr && modelMap_alias->ContainsKey(alias);
}

bool ItemModelOwner::TryGetModel(int32_t itemID, ItemModel*& model)
{
    return modelMap_ID->TryGetValue(itemID, model);
}

bool ItemModelOwner::TryGetModel(System::String* alias, ItemModel*& model)
{
    // Cleared first because a null alias skips the map, and the typed overload casts whatever is
    // left here.
    model = nullptr;
    return alias != nullptr && modelMap_alias->TryGetValue(alias, model);
}

ItemModel* ItemModelOwner::GetModel(int32_t itemID)
{
    ItemModel* model = nullptr;
    if (!modelMap_ID->TryGetValue(itemID, model))
    {
        // Raises by itself for an id of no kind, so the message below is built only for ids such
        // as 1037000002, which it reports as GOODS.
        const ZuvItemType kind = ZuvItemTypes::ForItemID(itemID);
        Kelto::Raise<System::ArgumentException>("No item model has the id " + std::to_string(itemID) + " of the kind " +
                                                util::Enums::GetName(kind)->ToUTF8());
    }
    return model;
}

ItemModel* ItemModelOwner::GetModel(System::String* alias)
{
    ItemModel* model = nullptr;
    // Going through TryGetModel makes a null alias an unknown one, reported as "(none)".
    if (!TryGetModel(alias, model))
        Kelto::Raise<System::ArgumentException>("No item model has the alias " +
                                                (alias != nullptr ? alias->ToUTF8() : std::string("(none)")));
    return model;
}

ItemModelOwner::ModelList* ItemModelOwner::getModelList(ZuvItemType type)
{
    return modelMap_itemType->get_Item(type);
}

bool ItemModelOwner::HasModelList(ZuvItemType type)
{
    return modelMap_itemType->ContainsKey(type);
}
}  // namespace vask::zuv::basal::domain

KELTO_DEFINE(vask::zuv::basal::domain::ItemModelOwner)
