// The inventory module's one event set. Every member's sender is any object;
// onGoodsChanged follows each reply's goods alterations, once, with the
// inventory as sender.
#pragma once

#include <cstdint>

#include "vask/zuv/core/Event.h"

namespace vask::zuv::package
{
class SelectGoodsEventArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    KELTO_METHOD_DECL(static SelectGoodsEventArgs*, Create, (int32_t itemID));
    // The goods concerned.
    KELTO_MEMBER(int32_t, ItemID);
};

class PackageEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    template <class TArgs>
    using E = vask::core::Event<TArgs, System::Object*>;

    void Ctor();
    // The one set, made on first use.
    static PackageEvents* get_INS();
    KELTO_STATIC_MEMBER(PackageEvents*, INS);

    KELTO_MEMBER(E<vask::core::EventArgs*>*, onGoodsChanged);
    KELTO_MEMBER(E<vask::core::EventArgs*>*, onUsedGoodsSuccess);
    KELTO_MEMBER(E<SelectGoodsEventArgs*>*, onRemoveSellGoods);
    KELTO_MEMBER(E<SelectGoodsEventArgs*>*, onBatchSellGoods);
    KELTO_MEMBER(E<SelectGoodsEventArgs*>*, onIconAdd);
    KELTO_MEMBER(E<vask::core::EventArgs*>*, onCancelSell);
};

class PackageEventsEX : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The one set, whatever context is passed.
    KELTO_METHOD_DECL(static PackageEvents*, GetPackageEvents, (System::Object * context));
};
}  // namespace vask::zuv::package
