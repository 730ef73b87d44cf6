// The one registry of item models: every row of every item table, found by
// item id, by alias and by kind.
//
// Invariants: a model is in modelMap_ID under its own id, and the first model
// registered under an id is the one kept (a later row with that id changes
// nothing); the alias map holds the last model registered under each alias;
// modelMap_itemType lists each kind's models in registration order and holds
// no empty list.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/ItemModel.h"

namespace vask::zuv::basal::domain
{
class ItemModelOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using ModelList = System::Collections::Generic::List<ItemModel*>;
    using IdMap = System::Collections::Generic::Dictionary<int32_t, ItemModel*>;
    using AliasMap = System::Collections::Generic::Dictionary<System::String*, ItemModel*>;
    using KindMap = System::Collections::Generic::Dictionary<ZuvItemType, ModelList*>;

    void Ctor();

    // ArgumentNullException for no model. The id and alias maps are written
    // before the model's kind is read: a row whose kind cannot be derived (or
    // that has no alias) raises there and stays reachable by what was written.
    KELTO_METHOD_DECL(void, AddModel, (ItemModel* model));

    // Whether a model is registered; no alias (null) is never registered.
    KELTO_OVERLOAD_DECL(bool, HasModel, (int32_t itemID));
    KELTO_OVERLOAD_DECL(bool, HasModel, (System::String* alias));
    // ArgumentException for an unknown id (naming the id and its kind; an id
    // of no kind raises ForItemID's error instead) or alias (naming it).
    KELTO_OVERLOAD_DECL(ItemModel*, GetModel, (int32_t itemID));
    KELTO_OVERLOAD_DECL(ItemModel*, GetModel, (System::String* alias));
    // False, and nothing logged or raised, when no model is registered.
    bool TryGetModel(int32_t itemID, ItemModel*& model);
    bool TryGetModel(System::String* alias, ItemModel*& model);

    // The same cast to T; a model of another class is InvalidCastException.
    template <class T>
    T* GetModel(int32_t itemID)
    {
        return Convert<T>(GetModel(itemID));
    }
    template <class T>
    T* GetModel(System::String* alias)
    {
        return Convert<T>(GetModel(alias));
    }
    template <class T>
    bool TryGetModel(int32_t itemID, T*& model)
    {
        ItemModel* found = nullptr;
        const bool has = TryGetModel(itemID, found);
        model = Convert<T>(found);
        return has;
    }
    template <class T>
    bool TryGetModel(System::String* alias, T*& model)
    {
        ItemModel* found = nullptr;
        const bool has = TryGetModel(alias, found);
        model = Convert<T>(found);
        return has;
    }

    // The registry's own list of the kind; KeyNotFoundException for a kind
    // without models.
    KELTO_OVERLOAD_DECL(ModelList*, getModelList, (ZuvItemType type));
    // A new list of the kind's models cast to T, in registration order.
    template <class T>
    System::Collections::Generic::List<T*>* getModelList(ZuvItemType type)
    {
        ModelList* own = getModelList(type);
        auto* result = Kelto::New<System::Collections::Generic::List<T*>>();
        for (int32_t i = 0, n = own->get_Count(); i < n; ++i)
            result->Add(Convert<T>(own->get_Item(i)));
        return result;
    }
    // Whether the kind has models (getModelList raises for one without).
    KELTO_METHOD_DECL(bool, HasModelList, (ZuvItemType type));

    template <class T>
    static T* Convert(ItemModel* source)
    {
        return Kelto::Cast<T>(source);
    }

    KELTO_MEMBER(IdMap*, modelMap_ID);
    KELTO_MEMBER(AliasMap*, modelMap_alias);
    KELTO_MEMBER(KindMap*, modelMap_itemType);
};
}  // namespace vask::zuv::basal::domain
