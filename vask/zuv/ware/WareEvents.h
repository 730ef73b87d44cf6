// The ware module's one event set, which its screens share. Every member's
// sender is the object that fires it.
#pragma once

#include "vask/zuv/core/Event.h"

namespace vask::zuv::ware
{
class FighterWare;
class WareInfo;

class ClickWareEquipEventArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    KELTO_METHOD_DECL(static ClickWareEquipEventArgs*, Create, (ware::FighterWare * slot));
    // The clicked slot.
    KELTO_MEMBER(ware::FighterWare*, FighterWare);
};

class GetWareInfoEventArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    KELTO_METHOD_DECL(static GetWareInfoEventArgs*, Create, (ware::WareInfo * info));
    // The entry concerned.
    KELTO_MEMBER(ware::WareInfo*, WareInfo);
};

class WareEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    template <class TArgs>
    using E = vask::core::Event<TArgs, System::Object*>;

    void Ctor();
    // The one set, made on first use.
    static WareEvents* get_INS();
    KELTO_STATIC_MEMBER(WareEvents*, INS);

    KELTO_MEMBER(E<vask::core::EventArgs*>*, onChangedGoodsExp);
    KELTO_MEMBER(E<vask::core::EventArgs*>*, onUpdate);
    KELTO_MEMBER(E<vask::core::EventArgs*>*, onChangedWareStrengthenResult);
    KELTO_MEMBER(E<GetWareInfoEventArgs*>*, onOpendGetWay);
    KELTO_MEMBER(E<vask::core::EventArgs*>*, onClosedGetWay);
    KELTO_MEMBER(E<GetWareInfoEventArgs*>*, onWearWare);
    KELTO_MEMBER(E<GetWareInfoEventArgs*>*, onWearWareSucc);
    KELTO_MEMBER(E<ClickWareEquipEventArgs*>*, onClickWareEquip);
    KELTO_MEMBER(E<vask::core::EventArgs*>*, onExpHasFull);
    KELTO_MEMBER(E<vask::core::EventArgs*>*, onExpUnFull);
    KELTO_MEMBER(E<vask::core::EventArgs*>*, onSureSelectMaterial);
};

class WareEventsEX : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The one set, whatever context is passed.
    KELTO_METHOD_DECL(static WareEvents*, GetWareEvents, (System::Object* context));
};
}  // namespace vask::zuv::ware
