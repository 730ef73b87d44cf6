// What every configuration row that names something the player can hold,
// spend, receive or unlock answers (ItemModel), what a held thing answers
// (Item), and the binary form of a row (XSerializable).
//
// ItemModel is the base class of such rows rather than an interface beside
// System::Object, so that the registry keeps and hands out its models without
// a cross cast on every lookup; a row class derives from it and implements
// its further interfaces (ResourceModel, XSerializable, ...) beside it.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"
#include "vask/core/ArraySegment.h"
#include "vask/zuv/basal/domain/ItemTypes.h"

namespace vask::core
{
class BytesList;
}

namespace vask::zuv::basal::domain
{
class ItemModel : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(virtual int32_t, get_ItemID, ()) = 0;
    // The symbolic name by which costs, formulas and other tables name the item.
    KELTO_METHOD_DECL(virtual System::String*, get_Alias, ()) = 0;
    KELTO_METHOD_DECL(virtual ZuvItemType, get_ItemType, ()) = 0;
    KELTO_METHOD_DECL(virtual System::String*, get_Name, ()) = 0;
    KELTO_METHOD_DECL(virtual System::String*, get_Desc, ()) = 0;
};

class Item
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual int32_t get_ItemID() = 0;
    virtual int64_t get_ID() = 0;
    virtual ZuvItemType get_ItemType() = 0;

protected:
    ~Item() = default;
};

// A row with a binary form. Deserialize decodes one object from the start of
// the window and moves the window past what it consumed (the offset grows and
// the count shrinks by that length). An object that would run past the
// window's end is an error (ArgumentOutOfRangeException), and the window
// stays where it was.
class XSerializable
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual vask::core::BytesList* Serialize() = 0;
    virtual void Deserialize(vask::core::ArraySegment& window) = 0;

protected:
    ~XSerializable() = default;
};
}  // namespace vask::zuv::basal::domain
