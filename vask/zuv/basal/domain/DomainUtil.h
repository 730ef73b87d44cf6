// One named, typed way to every registered domain, the item registry's
// shorthands and the table loaders. Nothing is cached: each accessor asks the
// central context again, so it returns whatever is registered at that moment
// (none for a type that is not registered).
//
// An owner's accessor is declared here by the library that owns it, once it
// lands: a forward declaration and a KELTO static property over GD<T>.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/CorlibClasses.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/domain/ZuvActions.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::basal::domain
{
class DomainUtil : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The domain registered under type T, or none; a domain of another type
    // under that key is InvalidCastException.
    template <class T>
    static T* GD()
    {
        return Kelto::Cast<T>(DomainHost::GetDomain(System::TypeOfClass(Kelto::ClassOf<T>())));
    }

    KELTO_STATIC_PROPERTY_GET_DECL(domain::ItemModelOwner*, ItemModelOwner, { return GD<domain::ItemModelOwner>(); })
    KELTO_STATIC_PROPERTY_GET_DECL(domain::ResourceOwner*, ResourceOwner, { return GD<domain::ResourceOwner>(); })
    KELTO_STATIC_PROPERTY_GET_DECL(domain::FuncSysOwner*, FuncSysOwner, { return GD<domain::FuncSysOwner>(); })
    KELTO_STATIC_PROPERTY_GET_DECL(domain::ZuvActionModelOwner*, ZuvActionModelOwner, { return GD<domain::ZuvActionModelOwner>(); })

    // The registry's answers (NullReferenceException while no registry is
    // registered).
    KELTO_STATIC_OVERLOAD_DECL(bool, HasModel, (int32_t itemID));
    KELTO_STATIC_OVERLOAD_DECL(bool, HasModel, (System::String* alias));
    template <class T>
    static T* GetModel(int32_t itemID)
    {
        return Registry()->GetModel<T>(itemID);
    }
    template <class T>
    static T* GetModel(System::String* alias)
    {
        return Registry()->GetModel<T>(alias);
    }

    // The table's rows mapped from its JSON text ({"ModelList": [rows]}) and
    // registered in order. Never raises: a missing or malformed text, a value
    // that does not fit its column, a missing row list or a row that cannot
    // be registered is logged as an exception and gives none; the rows
    // registered before the failure stay.
    template <class T>
    // With most, at most that many rows are registered (the rest logged
    // and left out).
    static ModelPackage<T>* AddItemModelsByText(System::String* fileName, int32_t most = INT32_MAX)
    {
        try
        {
            auto* package = util::JsonUtil::ToObject<ModelPackage<T>>(TableBytes(fileName));
            // A text of JSON null maps to no package.
            AddRows(Kelto::NotNull(package)->get_ModelList(), fileName, most);
            return package;
        }
        catch (const Kelto::ScriptThrow& e)
        {
            LogLoadFailure(e);
            return nullptr;
        }
    }
    // The same from the table's binary form; none registered unless all rows read.
    template <class T>
    static SerializableModelPackage<T>* AddItemModelsByBin(System::String* fileName)
    {
        try
        {
            auto* package = Kelto::New<SerializableModelPackage<T>>();
            vask::core::ArraySegment window = DomainHost::GetConfigBytes(fileName);
            package->Deserialize(window);
            AddRows(package->get_ModelList(), fileName, INT32_MAX);
            return package;
        }
        catch (const Kelto::ScriptThrow& e)
        {
            LogLoadFailure(e);
            return nullptr;
        }
    }

private:
    static ItemModelOwner* Registry() { return Kelto::NotNull(get_ItemModelOwner()); }
    // The table's UTF-8 bytes; ArgumentException naming a table the store lacks.
    static vask::core::ByteArray* TableBytes(System::String* fileName);
    static void LogLoadFailure(const Kelto::ScriptThrow& e);
    static void LogRowsLeftOut(System::String* fileName, int32_t count, int32_t most);
    template <class L>
    static void AddRows(L* rows, System::String* fileName, int32_t most)
    {
        ItemModelOwner* owner = Registry();
        const int32_t count = Kelto::NotNull(rows)->get_Count();
        if (count > most)
            LogRowsLeftOut(fileName, count, most);
        for (int32_t i = 0; i < count && i < most; ++i)
            owner->AddModel(rows->get_Item(i));
    }
};
}  // namespace vask::zuv::basal::domain
