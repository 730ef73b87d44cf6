/*
 * Builds the inventory's events and hands out the one shared set of them. The first get_INS
 * creates the set and its Ctor fills in every event, so subscribers and senders that go through
 * get_INS or GetPackageEvents meet on the same objects.
 */
#include "vask/zuv/modules/package/PackageEvents.h"

#include <string>

namespace vask::zuv::package
{
SelectGoodsEventArgs* SelectGoodsEventArgs::Create(int32_t itemID)
{
    auto* args = Kelto::New<SelectGoodsEventArgs>();
    args->ItemID = itemID;
    return args;
}

namespace
{
// Prefixes the event's name with its set, so onIconAdd is created as PackageEvents.onIconAdd.
template <class TArgs>
PackageEvents::E<TArgs>* Named(const char* name)
{
    return Kelto::New<PackageEvents::E<TArgs>>(Kelto::Str(std::string("PackageEvents.") + name));
}
}  // namespace

void PackageEvents::Ctor()
{
    onGoodsChanged = Named<vask::core::EventArgs*>("onGoodsChanged");
    onUsedGoodsSuccess = Named<vask::core::EventArgs*>("onUsedGoodsSuccess");
    onRemoveSellGoods = Named<SelectGoodsEventArgs*>("onRemoveSellGoods");
    onBatchSellGoods = Named<SelectGoodsEventArgs*>("onBatchSellGoods");
    onIconAdd = Named<SelectGoodsEventArgs*>("onIconAdd");
    onCancelSell = Named<vask::core::EventArgs*>("onCancelSell");
}

PackageEvents* PackageEvents::get_INS()
{
    if (INS == nullptr)
        INS = Kelto::New<PackageEvents>();
    return INS;
}

PackageEvents* PackageEventsEX::GetPackageEvents(System::Object*)
{
    return PackageEvents::get_INS();
}
}  // namespace vask::zuv::package

KELTO_DEFINE(vask::zuv::package::SelectGoodsEventArgs)
KELTO_DEFINE(vask::zuv::package::PackageEvents)
KELTO_DEFINE(vask::zuv::package::PackageEventsEX)
