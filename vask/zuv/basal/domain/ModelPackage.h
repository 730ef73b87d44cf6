// A configuration table as rows: ModelPackage<T> is what a JSON table maps
// onto ({"ModelList": [rows]}); SerializableModelPackage<T> is the same with
// the binary form, a row count (unsigned variable-length integer) followed by
// the rows back to back in their own binary form. ModelBinary holds the parts
// that are the same for every row class: the count, and a row's binary form
// in the tag-based message format, the class registered with the message
// mapping on its first use.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/core/ProtoEx.h"
#include "vask/core/BytesList.h"
#include "vask/zuv/basal/domain/ItemModel.h"

namespace vask::zuv::basal::domain
{
class ModelBinary
{
public:
    // The count's four scratch bytes hold counts below 2^28.
    static constexpr int32_t kMaxRows = (1 << 28) - 1;

    // ArgumentOutOfRangeException for a negative count or one past kMaxRows.
    static void AddCount(int32_t count, vask::core::BytesList* data);
    // Reads the count at the window's start and moves the window past it.
    // Every row takes at least one byte, so a count past the bytes left is
    // refused (ArgumentOutOfRangeException) before anything is made for it;
    // so are a count past kMaxRows and a window that does not lie inside its
    // array. The window stays where it was on a refusal.
    static int32_t ReadCount(vask::core::ArraySegment& window);
    // A row in the message format (its class's contract and tagged members).
    static vask::core::BytesList* Serialize(System::Object* row);
    // Decodes into the row from the window's start and moves the window past
    // the bytes consumed; a row that runs past the window raises
    // ArgumentOutOfRangeException and leaves the window where it was.
    static void Deserialize(System::Object* row, vask::core::ArraySegment& window);
    // The same in the form of the row's base class T, for the kinds of one
    // table that share their base's contract (fighter rows). The classes of
    // rows nested in it are named in `nested` to be registered first.
    template <class T>
    static vask::core::BytesList* SerializeAs(T* row, std::initializer_list<Kelto::ScriptClass*> nested = {})
    {
        Register(Kelto::ClassOf<T>(), nested);
        vask::core::BytesList* data = nullptr;
        vask::core::ProtoEx::Serialize<T>(Kelto::NotNull(row), data);
        return data;
    }
    template <class T>
    static void DeserializeAs(T* row, vask::core::ArraySegment& window,
                              std::initializer_list<Kelto::ScriptClass*> nested = {})
    {
        Register(Kelto::ClassOf<T>(), nested);
        StartRow(window);
        T* read = nullptr;
        FinishRow(vask::core::ProtoEx::Deserialize<T>(window.array, window.offset, Kelto::NotNull(row), read), window);
    }
    // Throws unless the window lies inside its array.
    static void CheckWindow(const vask::core::ArraySegment& window);

private:
    static void Register(Kelto::ScriptClass* klass, std::initializer_list<Kelto::ScriptClass*> nested);
    // Refuses a window outside its array or without a byte.
    static void StartRow(const vask::core::ArraySegment& window);
    // Moves the window past a row of `used` bytes, or refuses one past it.
    static void FinishRow(int32_t used, vask::core::ArraySegment& window);
};

template <class T>
class ModelPackage : public System::Object
{
    KELTO_GENERIC_CLASS(ModelPackage, System::Object, "vask.zuv.basal.domain", "ModelPackage`1")
    {
        c.template GenericArgument<T>();
    }

public:
    using Rows = System::Collections::Generic::List<T*>;
    KELTO_PROPERTY_DECL(Rows*, ModelList, { return modelList; }, { modelList = value; })
    KELTO_MEMBER(Rows*, modelList);
};

// T implements XSerializable and has a constructor without arguments.
template <class T>
class SerializableModelPackage : public ModelPackage<T>, public XSerializable
{
    KELTO_GENERIC_CLASS(SerializableModelPackage, ModelPackage<T>, "vask.zuv.basal.domain", "SerializableModelPackage`1")
    {
        c.template GenericArgument<T>();
        c.template Implements<XSerializable>();
    }

public:
    using Rows = typename ModelPackage<T>::Rows;

    // A missing list is written as no rows.
    vask::core::BytesList* Serialize() override
    {
        auto* data = Kelto::New<vask::core::BytesList>();
        Rows* rows = this->get_ModelList();
        const int32_t count = rows != nullptr ? rows->get_Count() : 0;
        ModelBinary::AddCount(count, data);
        for (int32_t i = 0; i < count; ++i)
            data->AddAll(Kelto::NotNull(rows->get_Item(i))->Serialize());
        return data;
    }
    // The list holds the rows read before a failure.
    void Deserialize(vask::core::ArraySegment& window) override
    {
        this->set_ModelList(Kelto::New<Rows>());
        const int32_t count = ModelBinary::ReadCount(window);
        for (int32_t i = 0; i < count; ++i)
        {
            T* row = Kelto::New<T>();
            row->Deserialize(window);
            this->get_ModelList()->Add(row);
        }
    }
};
}  // namespace vask::zuv::basal::domain
