/*
 * Pins down the texts that ZuvDTOs builds and the tables of sound and bundle names. The first test
 * builds one message of nearly every kind and compares the texts in a table of cases. The second
 * shows that a battle's timeout flag leaves its text alone, and the third checks the size,
 * distinctness and bounds of the name tables. Expected texts are written out as whole strings, so
 * a change in field order, sign or separator placement shows up as a failure.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/dto/BattleFinishDTO.h"
#include "vask/dto/BattlerSettlementDTO.h"
#include "vask/dto/CostGoodsDTO.h"
#include "vask/dto/CostGoodsListDTO.h"
#include "vask/dto/DBKeyListDTO.h"
#include "vask/dto/DBPairDTO.h"
#include "vask/dto/DBPairListDTO.h"
#include "vask/dto/EmbattleDTO.h"
#include "vask/dto/EquipWearDTO.h"
#include "vask/dto/GoodsCompositeOrderDTO.h"
#include "vask/dto/GoodsCompositeOrderListDTO.h"
#include "vask/dto/GoodsSaleOrderDTO.h"
#include "vask/dto/GoodsSaleOrderListDTO.h"
#include "vask/dto/LoginDTO.h"
#include "vask/dto/SkillUpgradeRequestDTO.h"
#include "vask/dto/SkillUpgradeRequestListDTO.h"
#include "vask/zuv/basal/shared/MainAssetBundleName.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/shared/ZuvDTOs.h"
#include "vask/zuv/basal/shared/ZuvMainSharedLiterals.h"

// (Not "List": the engine has a class of that name, which a test batch may see.)
template <class T>
using DtoList = System::Collections::Generic::List<T>;
using vask::zuv::main::ZuvDTOs;

namespace
{
class ZuvDTOsTest : public ::testing::Test
{
protected:
    // Runs before each test body, so Kelto is initialised before a test makes its first object.
    void SetUp() override { Kelto::Initialize(); }
    // Goes through ToDTOString rather than a single formatter, so each case checks the choice of
    // formatter as well as the form.
    static std::string Text(System::Object* dto) { return ZuvDTOs::ToDTOString(dto)->ToUTF8(); }
};

dto::CostGoodsDTO* Cost(int32_t item, int32_t number)
{
    auto* d = Kelto::New<dto::CostGoodsDTO>();
    d->set_goodsItemID(item);
    d->set_number(number);
    return d;
}

// Takes lowestHP although the text leaves it out, so that cases can give it a value that would be
// noticed if it slipped in.
dto::BattlerSettlementDTO* Settlement(int32_t id, int32_t hp, int32_t mp, bool live, int32_t lowest)
{
    auto* d = Kelto::New<dto::BattlerSettlementDTO>();
    d->set_battlerID(id);
    d->set_HP(hp);
    d->set_MP(mp);
    d->set_live(live);
    d->set_lowestHP(lowest);
    return d;
}
}  // namespace

TEST_F(ZuvDTOsTest, EachMessageEntersTheKeyInItsFixedForm)
{
    auto* sale = Kelto::New<dto::GoodsSaleOrderDTO>();
    sale->set_goodsID(5);
    sale->set_saleNumber(40);
    auto* sales = Kelto::New<dto::GoodsSaleOrderListDTO>();
    sales->set_saleOrderList(Kelto::New<DtoList<dto::GoodsSaleOrderDTO*>>());
    sales->get_saleOrderList()->Add(sale);
    // The same object is added twice on purpose: the expected "540540" shows that repeated entries
    // are neither merged nor separated.
    sales->get_saleOrderList()->Add(sale);

    auto* costs = Kelto::New<dto::CostGoodsListDTO>();
    costs->set_goodsList(Kelto::New<DtoList<dto::CostGoodsDTO*>>());
    costs->get_goodsList()->Add(Cost(12, 3));
    // A negative item and a zero number check that the sign and the zero are both written: "-70"
    // directly after "123".
    costs->get_goodsList()->Add(Cost(-7, 0));

    auto* embattle = Kelto::New<dto::EmbattleDTO>();
    // This is 2 to the power 33, too large for 32 bits, so a formatter that narrowed the totem
    // would fail the case.
    embattle->set_totem(8589934592LL);
    embattle->set_fighterIndexs(Kelto::New<DtoList<int64_t>>());
    embattle->get_fighterIndexs()->Add(1);
    embattle->get_fighterIndexs()->Add(-2);

    auto* keys = Kelto::New<dto::DBKeyListDTO>();
    keys->set_keyList(Kelto::New<DtoList<int32_t>>());
    keys->get_keyList()->Add(4);
    keys->get_keyList()->Add(10);

    auto* pair = Kelto::New<dto::DBPairDTO>();
    pair->set_key(3);
    pair->set_value(Kelto::Str("on"));
    auto* pairs = Kelto::New<dto::DBPairListDTO>();
    pairs->set_pairList(Kelto::New<DtoList<dto::DBPairDTO*>>());
    pairs->get_pairList()->Add(pair);
    // Listing the pair twice shows that nothing is put between two pairs.
    pairs->get_pairList()->Add(pair);

    auto* skill = Kelto::New<dto::SkillUpgradeRequestDTO>();
    skill->set_itemID(1015);
    skill->set_upLevel(2);
    auto* skills = Kelto::New<dto::SkillUpgradeRequestListDTO>();
    skills->set_skillList(Kelto::New<DtoList<dto::SkillUpgradeRequestDTO*>>());
    skills->get_skillList()->Add(skill);

    // Its index list is left unset, which covers the null list in the one formatter that loops
    // over plain indexes by itself. The second message has one index and shows the trailing
    // separator.
    auto* wear = Kelto::New<dto::EquipWearDTO>();
    auto* wearOne = Kelto::New<dto::EquipWearDTO>();
    wearOne->set_indexList(Kelto::New<DtoList<int32_t>>());
    wearOne->get_indexList()->Add(6);

    auto* composite = Kelto::New<dto::GoodsCompositeOrderDTO>();
    composite->set_goodsID(77);
    composite->set_compositeNumber(9);
    auto* composites = Kelto::New<dto::GoodsCompositeOrderListDTO>();
    composites->set_goodsList(Kelto::New<DtoList<dto::GoodsCompositeOrderDTO*>>());
    composites->get_goodsList()->Add(composite);

    // Separators and prefixes are taken from the literal registry, so these cases check where they
    // stand, not how they are spelled.
    const std::string pairSep = LudraLiterals::kDtoPairSeparator, indexSep = LudraLiterals::kDtoIndexSeparator;
    const std::string goods = LudraLiterals::kDtoCompositeGoodsPrefix, count = LudraLiterals::kCountPrefix;
    // One row for each object and its expected text. A new formatter needs a row here, or its
    // branch in ToDTOString goes untested by this table.
    const struct
    {
        System::Object* dto;
        std::string text;
    } cases[] = {
        {Cost(12, 3), "123"},
        {sale, "540"},
        {sales, "540540"},
        {costs, "123-70"},
        {Kelto::New<dto::CostGoodsListDTO>(), ""},  // no list: the empty text
        {embattle, "85899345921-2"},
        {keys, "410"},
        {pairs, "3" + pairSep + "on3" + pairSep + "on"},
        {skills, "10152"},
        {skill, "10152"},
        {Settlement(101, 50, 20, false, 1), "10150200"},  // a dead battler ends in 0, lowestHP never shows
        {Settlement(102, 7, 0, true, 99), "102701"},
        {wear, ""},
        {wearOne, "6" + indexSep},
        {composite, goods + "77" + count + "9"},
        {composites, goods + "77" + count + "9"},
        {Kelto::New<dto::LoginDTO>(), "dto.LoginDTO"},  // no formatter: the class's full name
        {nullptr, ""},
    };
    // EXPECT_EQ carries on after a mismatch, so one run reports every wrong form.
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.dto), c.text);
}

TEST_F(ZuvDTOsTest, ABattleFinishIsTheSameTextWhetherItTimedOutOrNot)
{
    auto* finish = Kelto::New<dto::BattleFinishDTO>();
    // Larger than 32 bits can hold, so it also guards the width of the battlefield id.
    finish->set_battlefieldID(9000000001LL);
    finish->set_mark(4);
    finish->set_battlerSettlements(Kelto::New<DtoList<dto::BattlerSettlementDTO*>>());
    finish->get_battlerSettlements()->Add(Settlement(101, 50, 20, true, 3));
    finish->get_battlerSettlements()->Add(Settlement(102, 0, 0, false, 0));
    finish->set_timeout(false);
    const std::string before = Text(finish);
    // The same object is formatted again with just this flag changed, so any difference could come
    // from nothing else.
    finish->set_timeout(true);
    EXPECT_EQ(Text(finish), before);
    // Split by part: battlefield id, mark, then the two settlements. The first ends in 1 for a
    // live battler; the second is 102, 0, 0 and 0 for a dead one.
    EXPECT_EQ(before,
              "9000000001"
              "4"
              "10150201"
              "102000");
}

TEST_F(ZuvDTOsTest, TheSoundAndBundleNamesAreDistinctAndInDeclarationOrder)
{
    // A set drops duplicates, so the sizes below match the expected counts only when every name in
    // a table is different.
    std::set<std::string> sounds, bundles;
    for (int32_t i = 0; i < vask::zuv::main::ZuvAudioName::kCount; ++i)
        sounds.insert(vask::zuv::main::ZuvAudioName::Name(i)->ToUTF8());
    for (int32_t i = 0; i < vask::zuv::main::MainAssetBundleName::kCount; ++i)
        bundles.insert(vask::zuv::main::MainAssetBundleName::Name(i)->ToUTF8());
    EXPECT_EQ(sounds.size(), 34u);
    EXPECT_EQ(bundles.size(), 14u);
    // Compares pointers, so it requires the accessor and Name to return the same String object.
    EXPECT_EQ(vask::zuv::main::ZuvAudioName::COMMON_RETURN(), vask::zuv::main::ZuvAudioName::Name(0));
    // Checking the last entry against the registry catches an accessor index that has drifted from
    // the table; the bundle check below does the same with index 13.
    EXPECT_EQ(vask::zuv::main::ZuvAudioName::SILENCE()->ToUTF8(), LudraLiterals::kAudioNames[33]);
    EXPECT_EQ(vask::zuv::main::MainAssetBundleName::Reconnect()->ToUTF8(), LudraLiterals::kMainBundleNames[13]);
    // 34 is the first index past the end, so a bound that is off by one would be caught here.
    EXPECT_EQ(Kelto::testing::RaisedClass([] { vask::zuv::main::ZuvAudioName::Name(34); }),
              "ArgumentOutOfRangeException");
}
