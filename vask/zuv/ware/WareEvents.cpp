/*
 * Makes the argument objects that carry a slot or a list entry to listeners, and the one event set
 * they are fired through. The set is built when get_INS is first called, and its constructor
 * creates every event, so no member has to be tested for null before use.
 */
#include "vask/zuv/ware/WareEvents.h"

#include "vask/zuv/ware/Ware.h"

namespace vask::zuv::ware
{
ClickWareEquipEventArgs* ClickWareEquipEventArgs::Create(ware::FighterWare* slot)
{
    auto* args = Kelto::New<ClickWareEquipEventArgs>();
    // Kept by pointer: a listener sees the slot as it is when it reads it, not as it was when the
    // event was made.
    args->FighterWare = slot;
    return args;
}

GetWareInfoEventArgs* GetWareInfoEventArgs::Create(ware::WareInfo* info)
{
    auto* args = Kelto::New<GetWareInfoEventArgs>();
    args->WareInfo = info;
    return args;
}

namespace
{
template <class TArgs>
WareEvents::E<TArgs>* Named(const char* name)
{
    return Kelto::New<WareEvents::E<TArgs>>(Kelto::Str(name));
}
}  // namespace

void WareEvents::Ctor()
{
    // The text repeats the member's own name, and the template argument has to agree with the type
    // the header declares for that member. A new event needs both a member there and a line here,
    // or it stays null.
    onChangedGoodsExp = Named<vask::core::EventArgs*>("WareEvents.onChangedGoodsExp");
    onUpdate = Named<vask::core::EventArgs*>("WareEvents.onUpdate");
    onChangedWareStrengthenResult = Named<vask::core::EventArgs*>("WareEvents.onChangedWareStrengthenResult");
    onOpendGetWay = Named<GetWareInfoEventArgs*>("WareEvents.onOpendGetWay");
    onClosedGetWay = Named<vask::core::EventArgs*>("WareEvents.onClosedGetWay");
    onWearWare = Named<GetWareInfoEventArgs*>("WareEvents.onWearWare");
    onWearWareSucc = Named<GetWareInfoEventArgs*>("WareEvents.onWearWareSucc");
    onClickWareEquip = Named<ClickWareEquipEventArgs*>("WareEvents.onClickWareEquip");
    onExpHasFull = Named<vask::core::EventArgs*>("WareEvents.onExpHasFull");
    onExpUnFull = Named<vask::core::EventArgs*>("WareEvents.onExpUnFull");
    onSureSelectMaterial = Named<vask::core::EventArgs*>("WareEvents.onSureSelectMaterial");
}

WareEvents* WareEvents::get_INS()
{
    // Later calls return the stored set, so a handler added through one call hears events fired
    // through another.
    if (INS == nullptr)
        INS = Kelto::New<WareEvents>();
    return INS;
}

WareEvents* WareEventsEX::GetWareEvents(System::Object*)
{
    return WareEvents::get_INS();
}
}  // namespace vask::zuv::ware

KELTO_DEFINE(vask::zuv::ware::ClickWareEquipEventArgs)
KELTO_DEFINE(vask::zuv::ware::GetWareInfoEventArgs)
KELTO_DEFINE(vask::zuv::ware::WareEvents)
KELTO_DEFINE(vask::zuv::ware::WareEventsEX)
