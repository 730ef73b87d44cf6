// What the shop screens and the alteration block share: the refresh
// confirmation's text, the next-refresh line, and the time-limited shops'
// tips and main-city buildings. The main city shows and hides buildings
// through the sink it installs (none installed: no building changes).
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/shop/ShopTypes.h"

namespace vask::zuv::shop
{
class ShopUtil : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Shows (true) or hides the main-city building of the id, for the sender.
    using BuildingSink = Kelto::Delegate<void(System::Object*, int32_t, bool)>;

    // The confirmation of a paid refresh: the server's price of the next
    // refresh, the refreshes done, the first-refresh note when the row asks
    // for it, and the name of the currency. A shop whose price is not known
    // yet (no reply so far) quotes 0.
    KELTO_METHOD_DECL(static System::String*, GetRefreshConfirmText, (ShopType type));
    // Asks with that text in the default confirm box; sure runs when the
    // player confirms.
    KELTO_METHOD_DECL(static void, Refresh, (ShopType type, Kelto::Delegate<void()>* sure));
    // When the goods refresh next: the first wording for a rule answer below
    // 25, the second otherwise, with the answer modulo 24 as the hour.
    KELTO_METHOD_DECL(static System::String*, GetNextRefreshDesc, (ShopType type));
    // The text of an hour point (the rule's answer), for GetNextRefreshDesc.
    static System::String* NextRefreshText(int32_t point);

    // Opens the tip view with the shop type as parameter and shows the
    // building that the game property of buildingKey names, sender showing it.
    static void ShowShopTip(System::Object* sender, System::String* viewKey, ShopType type, System::String* buildingKey);
    // The building of a time-limited shop (its game property), 0 for others.
    KELTO_METHOD_DECL(static int32_t, GetBuildingID, (ShopType type));
    static void SetBuildingSink(BuildingSink* sink) { buildingSink = sink; }
    static void ShowBuilding(System::Object* sender, int32_t buildingID, bool shown);

    KELTO_STATIC_MEMBER(BuildingSink*, buildingSink);
};
}  // namespace vask::zuv::shop
