// Equipment rows read their goods row, groups list their pieces once, and a
// worn piece answers its attributes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/core/BytesList.h"
#include "vask/dto/EquipDTO.h"
#include "vask/dto/FightAbilitysDTO.h"
#include "vask/dto/GoodsAlterDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/modules/package/Equip.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"

using namespace vask::zuv::package;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::FightAbility;
using vask::zuv::basal::domain::FighterQuality;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::basal::domain::Quality;
using vask::zuv::testing::DomainTestHost;

namespace
{
// Loads one goods row, two pieces that both stand for it and one group of the two. The inventory
// is left out on purpose, so a test can ask for counts before one is registered.
class EquipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.Register(Kelto::New<ItemModelOwner>());
        host.AddTable("Goods", R"({"ModelList":[{"ItemID":1037000100,"Alias":"helm","Name":"Helm","Desc":"A helm",)"
                               R"("UsedDesc":"Worn","GoodsType":"EQUIP","Quality":"PURPLE","UseLevel":30}]})");
        host.AddTable("Equips", R"({"ModelList":[{"ItemID":1038000001,"Alias":"helm_a","RelateEquipID":1037000100},)"
                                R"({"ItemID":1038000002,"Alias":"helm_b","RelateEquipID":1037000100}]})");
        // The group lists helm_b before helm_a, against the order of their ids, so a list sorted
        // by id would be noticed.
        host.AddTable("Groups", R"({"ModelList":[{"ItemID":1036000001,"Alias":"blue","Desc":"Blue set",)"
                                R"("Quality":"BLUE_1","Equips":["helm_b","helm_a"]}]})");
        ASSERT_NE(DomainUtil::AddItemModelsByText<GoodsModel>(Kelto::Str("Goods")), nullptr);
        ASSERT_NE(DomainUtil::AddItemModelsByText<EquipModel>(Kelto::Str("Equips")), nullptr);
        ASSERT_NE(DomainUtil::AddItemModelsByText<EquipGroupModel>(Kelto::Str("Groups")), nullptr);
    }
    // Sets the count of the shared goods row. The test must have registered owner first, as it is
    // null after SetUp.
    void Hold(int32_t number)
    {
        auto* alteration = Kelto::New<dto::GoodsAlterDTO>();
        alteration->set_itemID(1037000100);
        alteration->set_current(number);
        owner->updateGoods(alteration);
    }

    DomainTestHost host;
    GoodsOwner* owner = nullptr;
};
}  // namespace

TEST_F(EquipTest, TwoPiecesOfOneGoodsRowShowAndCountTheSameGoods)
{
    auto* a = DomainUtil::GetModel<EquipModel>(1038000001);
    auto* b = DomainUtil::GetModel<EquipModel>(1038000002);
    for (EquipModel* piece : {a, b})
    {
        EXPECT_EQ(piece->get_Name()->ToUTF8(), "Helm");
        EXPECT_EQ(piece->get_Desc()->ToUTF8(), "A helm");
        EXPECT_EQ(piece->get_UsedDesc()->ToUTF8(), "Worn");
        EXPECT_EQ(piece->GetQuality(), Quality::PURPLE);
        EXPECT_EQ(piece->GetUseLevel(), 30);
        // The goods row names nothing it can be composed into.
        EXPECT_FALSE(piece->CanCompsite());
        EXPECT_EQ(piece->GetPackageNum(), 0);  // no inventory registered
    }
    // Registered only now, so that the counts of 0 above come from the branch without an
    // inventory, and the next one from an inventory that has no such stack.
    owner = host.Register(Kelto::New<GoodsOwner>());
    EXPECT_EQ(a->GetPackageNum(), 0);  // never held
    Hold(3);
    EXPECT_EQ(a->GetPackageNum(), 3);
    EXPECT_EQ(b->GetPackageNum(), 3);
    // The stack stays in the inventory with the number 0, so this passes through HasGoods and not
    // through a missing entry.
    Hold(0);
    EXPECT_EQ(b->GetPackageNum(), 0);  // an empty stack

    // A piece whose goods row is missing raises the registry's error.
    auto* orphan = Kelto::New<EquipModel>();
    // Built by hand and never loaded; no goods row has this id, so the first lookup of the related
    // row fails.
    orphan->RelateEquipID = 1037000999;
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { orphan->get_Name(); }), "ArgumentException");
}

TEST_F(EquipTest, AGroupNamesItselfByItsTextAndListsItsPiecesOnce)
{
    auto* group = DomainUtil::GetModel<EquipGroupModel>(1036000001);
    EXPECT_EQ(group->get_Name()->ToUTF8(), "Blue set");
    EXPECT_EQ(group->GetFighterQuality(), FighterQuality::BLUE_1);
    auto* pieces = group->GetEquipModelList();
    ASSERT_EQ(pieces->get_Count(), 2);
    // Slot 0 is helm_b, as the table lists it.
    EXPECT_EQ(pieces->get_Item(0)->ItemID, 1038000002);
    EXPECT_EQ(group->GetEquipModelList(), pieces);

    vask::core::ByteArray* bytes = group->Serialize()->ToByteArray();
    vask::core::ArraySegment window{bytes, 0, bytes->m_Length};
    auto* copy = Kelto::New<EquipGroupModel>();
    copy->Deserialize(window);
    // A count of 0 left in the window shows that reading used up every byte that was written.
    EXPECT_EQ(window.count, 0);
    EXPECT_EQ(copy->Equips->get_Count(), 2);
    EXPECT_EQ(copy->Quality->ToUTF8(), "BLUE_1");
}

TEST_F(EquipTest, AWornPieceAnswersItsAttributesAndZeroForOthers)
{
    auto* record = Kelto::New<dto::EquipDTO>();
    // An id beyond 32 bits: cut to 32 bits, 1 << 40 would become 0.
    record->set_id(int64_t{1} << 40);
    record->set_itemID(1038000001);
    record->set_index(4);
    // Made before the record gets its attributes, so it covers the constructor's replacement for a
    // missing attribute record.
    auto* bare = Kelto::New<Equip>(record);  // no attributes carried
    EXPECT_EQ(bare->GetAbilityValue(FightAbility::ATTACK), 0);
    auto* abilities = Kelto::New<dto::FightAbilitysDTO>();
    abilities->set_attack(120);
    record->set_abilitys(abilities);
    auto* piece = Kelto::New<Equip>(record);
    EXPECT_EQ(piece->get_ID(), int64_t{1} << 40);
    // The record's index is 4, yet the piece keeps 0: the constructor does not copy it.
    EXPECT_EQ(piece->Index, 0);
    EXPECT_EQ(piece->GetAbilityValue(FightAbility::ATTACK), 120);
    EXPECT_EQ(piece->GetAbilityValue(FightAbility::MAX_HP), 0);
    EXPECT_EQ(piece->GetModel()->Alias->ToUTF8(), "helm_a");
}
