/*
 * Checks how ZuvIconManager turns an item model into a sprite name and a marker. A table pairs
 * hand-built models with the expected results, and one loop sends each row through the manager's
 * static methods. The marker's own sprite name is then checked for a three-star ware and for no
 * marker.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/zuv/basal/demand/DemandTypes.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/main/commonicon/ZuvMainCommonIconLiterals.h"
#include "vask/zuv/main/icon/ZuvIconManager.h"
#include "vask/zuv/main/icon/ZuvMainIconLiterals.h"
#include "vask/zuv/modules/package/GoodsModel.h"

namespace
{
using vask::zuv::main::IconDecoration;
using vask::zuv::main::ZuvIconManager;
namespace L = LudraLiterals;

// Only type and stars vary between the goods rows, since those two decide the marker; the id ends
// up in the sprite name.
vask::zuv::package::GoodsModel* Goods(int32_t id, const char* type, int32_t stars)
{
    auto* goods = Kelto::New<vask::zuv::package::GoodsModel>();
    goods->ItemID = id;
    goods->GoodsType = Kelto::Str(type);
    goods->WareStar = stars;
    return goods;
}

std::string Name(System::String* text)
{
    // A null text becomes "(none)" so that it can't pass for the empty name, which the last row of
    // the table expects.
    return text != nullptr ? text->ToUTF8() : "(none)";
}
}  // namespace

// Goods wear the chip, soul-stone or star marker in front; a ware of six
// stars and other goods wear none; an item of a kind without icons is named
// by the empty text.
TEST(ZuvIconManagerTest, AnItemIsNamedByItsKindAndGoodsWearTheirMarker)
{
    vask::zuv::testing::DomainTestHost host;
    // The rows share the base type ItemModel, so the lambdas cast their models to it. The
    // three-star row expects WARE_STAR_1 + 2, as the star constants count up from one star.
    const struct
    {
        vask::zuv::basal::domain::ItemModel* model;
        std::string sprite;
        IconDecoration decoration;
    } cases[] = {
        {Goods(1037000101, "EQUIP_CHIP", 0), std::string(L::kIconGoodsPrefix) + "1037000101", IconDecoration::CHIP},
        {Goods(1037000102, "SOUL_STONE", 0), std::string(L::kIconGoodsPrefix) + "1037000102", IconDecoration::SOUL_STONE},
        {Goods(1037000103, "WARE", 3), std::string(L::kIconGoodsPrefix) + "1037000103",
         static_cast<IconDecoration>(static_cast<int32_t>(IconDecoration::WARE_STAR_1) + 2)},
        {Goods(1037000104, "WARE", 6), std::string(L::kIconGoodsPrefix) + "1037000104", IconDecoration::NONE},
        {Goods(1037000105, "PROP", 0), std::string(L::kIconGoodsPrefix) + "1037000105", IconDecoration::NONE},
        {[] {
             auto* coin = Kelto::New<vask::zuv::basal::domain::ResourceModelImpl>();
             coin->ItemID = 1010000002;
             return static_cast<vask::zuv::basal::domain::ItemModel*>(coin);
         }(),
         std::string(L::kIconResourcePrefix) + "1010000002", IconDecoration::NONE},
        {[] {
             auto* error = Kelto::New<vask::zuv::main::SystemErrorModel>();
             error->set_ItemID(501);
             return static_cast<vask::zuv::basal::domain::ItemModel*>(error);
         }(),
         "", IconDecoration::NONE},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Name(ZuvIconManager::GetSpriteName(c.model)), c.sprite);
        // The expected sprite name goes into the failure message to tell which row failed.
        EXPECT_EQ(ZuvIconManager::GetDecoration(c.model), c.decoration) << c.sprite;
    }
    // In the names table chip is 0 and soul stone 1, so stars begin at 2: three stars are 2 + (3 -
    // 1) = 4.
    EXPECT_EQ(Name(ZuvIconManager::GetDecorationName(
                  static_cast<IconDecoration>(static_cast<int32_t>(IconDecoration::WARE_STAR_1) + 2))),
              L::kIconDecorationNames[4]);
    // No marker is a null pointer here, not an empty text.
    EXPECT_EQ(ZuvIconManager::GetDecorationName(IconDecoration::NONE), nullptr);
}
