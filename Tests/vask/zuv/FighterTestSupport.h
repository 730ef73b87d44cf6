// The fighters' world for tests: the fixture tables of Tests/fixtures/fighter
// (a lord, three generals, a totem, their growth, skills, equipment, wares,
// goods and resources, with their Lua rules) in the registry of a
// DomainTestHost, the inventory, the resources and the roster registered,
// the player at level 60, the roster's limits 5 stars and GOLD; and the
// messages the server sends about fighters.
#pragma once

#include <cstdint>
#include <string>

#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/EquipDTO.h"
#include "vask/dto/FightAbilitysDTO.h"
#include "vask/dto/FighterDTO.h"
#include "vask/dto/GoodsAlterDTO.h"
#include "vask/dto/ResourcesDTO.h"
#include "vask/dto/ResourcesListDTO.h"
#include "vask/dto/SkillDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/rows/GrowthModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/ZuvBasalLiterals.h"
#include "vask/zuv/battle/BattleTables.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterEvents.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/module/FighterUpgradeManager.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/modules/package/Equip.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/ZuvPackageLiterals.h"
#include "vask/zuv/ware/WareModel.h"
#include "vask/zuv/ware/WareSetModels.h"

namespace vask::zuv::testing
{
namespace fighterfix
{
// Builds a small game world for fighter tests, and the messages a test feeds into it. Constructing
// the world loads the tables, registers the inventory, resource and roster owners on one domain
// host, and sets the static game state the fighter code reads. A test then makes messages with the
// static builders and passes them to the owners through Own, Hold and SetResource. Much of the
// state is static and shared by the whole process, so the destructor resets it for the next test.
// The ids below name the fixture rows to use in those calls.
inline constexpr int32_t kLord = 1021000001;
inline constexpr int32_t kAda = 1013000001;  // two equipment groups, two skills, two ware slots
inline constexpr int32_t kBo = 1013000002;
inline constexpr int32_t kCy = 1013000003;
inline constexpr int32_t kTotem = 1058000001;
inline constexpr int32_t kPill30 = 1037000001;
inline constexpr int32_t kTotemPill = 1037000002;
inline constexpr int32_t kHelmGoods = 1037000010;   // use level 10, composed of 3 chips
inline constexpr int32_t kArmorGoods = 1037000011;  // use level 1
inline constexpr int32_t kHelmChip = 1037000012;
inline constexpr int32_t kSoulA = 1037000020;
inline constexpr int32_t kSoulB = 1037000021;
inline constexpr int32_t kSoulT = 1037000023;
inline constexpr int32_t kEmber = 1037000030;
// Equipment ids are separate from the ids of the goods with similar names: kHelm is 1038000001
// while kHelmGoods is 1037000010, so one cannot be passed in place of the other.
inline constexpr int32_t kHelm = 1038000001;
inline constexpr int32_t kArmor = 1038000002;
inline constexpr int32_t kCut = 1015000001;
inline constexpr int32_t kWave = 1015000002;
inline constexpr int32_t kGuard = 1015000003;
inline constexpr int32_t kCrown = 1052000001;
inline constexpr int32_t kRing = 1052000002;
}  // namespace fighterfix

// Keep one world alive at a time. Two would share the static pointers, and the first one destroyed
// would null them under the other.
class FighterWorld
{
public:
    // The order matters: the item registry is registered before any table is loaded, and the
    // owners come after the tables. The host is a member, so it already exists when this body
    // starts.
    FighterWorld()
    {
        using namespace vask::zuv::basal::domain;
        namespace L = LudraLiterals;
        TestClock::Install();
        registry = host.Register(Kelto::New<ItemModelOwner>());
        LoadBattleConfig(host, std::string(LUDRA_TEST_FIXTURES) + "/fighter/config");
        // An empty sink drops what the Lua tables log from here on, until the destructor takes it
        // away.
        vask::core::LuaTable::SetLogSink(vask::core::LuaTable::LogSink::FromLambda([](int32_t, System::String*) {}));
        Load<fighter::GrowthModel>(L::kGrowthTableName);
        Load<fighter::LordModel>(L::kLordTableName);
        Load<fighter::GeneralModel>(L::kGeneralTableName);
        Load<fighter::TotemModel>(L::kTotemTableName);
        Load<skill::ZuvSkillModel>(battle::tables::Skill());
        Load<ResourceModelImpl>("Resources");
        Load<package::GoodsModel>(L::kGoodsTableName);
        Load<package::EquipModel>(L::kEquipTableName);
        Load<package::EquipGroupModel>(L::kEquipGroupTableName);
        Load<ware::WareModel>("Wares");
        Load<ware::WareArmStoreModel>("WareArmStores");
        goods = host.Register(Kelto::New<package::GoodsOwner>());
        package::GoodsOwner::InstallGoodsCount();
        resources = host.Register(Kelto::New<ResourceOwner>());
        // The properties are given as text, one key, separator and value per line, each line ended
        // by a newline. They are in place before the roster is registered.
        Zuv::valueProperties = Kelto::New<basal::Properties>(
            Kelto::Str(std::string(L::kFighterMaxStarKey) + L::kPropertiesSeparator + "5\n" + L::kFighterMaxQualityKey +
                       L::kPropertiesSeparator + "15\n"));
        roster = host.Register(Kelto::New<fighter::FighterOwner>());
        // A starting value only; a test may set host.level to another one afterwards.
        host.level = 60;
        Zuv::IsInBattle = false;
    }
    // This body runs before the members are destroyed, so the static pointers are cleared while
    // the host and its owners still exist.
    ~FighterWorld()
    {
        // Each test starts with fresh sets and managers.
        fighter::FighterEvents::INS = nullptr;
        // These instances are static and would outlive the world, carrying handlers or state from
        // one test into the next.
        player::PlayerEvents::INS = nullptr;
        MainEvents::INS = nullptr;
        fighter::FighterUpgradeManager::INS = nullptr;
        fighter::UpgradeSkillManager::INS = nullptr;
        Zuv::valueProperties = nullptr;
        // Reset here as well as in the constructor, so a test that switched it on does not leave
        // it on for tests that build no world.
        Zuv::IsInBattle = false;
        basal::domain::DomainHost::SetGoods(nullptr);
        vask::core::LuaTable::SetLogSink(nullptr);
    }
    // A copy would run the destructor a second time and clear the static state while the other
    // world is still in use.
    FighterWorld(const FighterWorld&) = delete;
    FighterWorld& operator=(const FighterWorld&) = delete;

    template <class T>
    void Load(const char* table)
    {
        // A failed load is recorded with the table's name and the logged lines, but does not stop
        // the constructor, so the remaining tables are still tried and one run can report several
        // bad ones.
        EXPECT_NE(basal::domain::DomainUtil::AddItemModelsByText<T>(Kelto::Str(table)), nullptr)
            << table << ": " << ::testing::PrintToString(testlog::Lines());
    }

    // A fighter message: its id is its item id, as the server sends them.
    static dto::FighterDTO* Message(int32_t itemID, basal::domain::FighterType type, int32_t level, int32_t power = 100,
                                    basal::domain::FighterQuality quality = basal::domain::FighterQuality::WHITE,
                                    int32_t star = 1)
    {
        auto* dto = Kelto::New<dto::FighterDTO>();
        dto->set_id(itemID);
        dto->set_itemID(itemID);
        dto->set_fighterType(static_cast<int32_t>(type));
        dto->set_level(level);
        dto->set_power(power);
        dto->set_qualityID(static_cast<int32_t>(quality));
        dto->set_star(star);
        // The abilities are the same whatever the level, power, quality or star: a level 1 and a
        // level 60 message both carry 1000, 100, 50 and 40. A test that needs others replaces them
        // on the returned message.
        dto->set_fightAbilitys(Abilities(1000, 100, 50, 40));
        return dto;
    }
    static dto::FightAbilitysDTO* Abilities(int32_t hp, int32_t attack, int32_t phyDef, int32_t magDef)
    {
        auto* record = Kelto::New<dto::FightAbilitysDTO>();
        record->set_maxHP(hp);
        record->set_attack(attack);
        record->set_phyDefend(phyDef);
        record->set_magDefend(magDef);
        return record;
    }
    static dto::EquipDTO* Piece(int32_t itemID, int32_t index)
    {
        auto* record = Kelto::New<dto::EquipDTO>();
        // The id is derived from item and index, so the same pair gives the same id: item
        // 1038000001 at index 2 gives 10380000012. That exceeds 32 bits, hence the widening before
        // the multiplication. Keep the index within 0 to 9, since index 10 of kHelm would equal
        // index 0 of kArmor.
        record->set_id(int64_t{itemID} * 10 + index);
        record->set_itemID(itemID);
        record->set_index(index);
        return record;
    }
    static dto::SkillDTO* SkillLevel(int32_t itemID, int32_t level)
    {
        auto* record = Kelto::New<dto::SkillDTO>();
        record->set_itemID(itemID);
        record->set_level(level);
        return record;
    }
    // A roster fighter made from the message and added.
    fighter::FighterImpl* Own(dto::FighterDTO* dto)
    {
        // The same object is added to the roster and returned, so what a test changes through the
        // pointer is changed on the roster's fighter too.
        fighter::FighterImpl* made = fighter::FighterImpl::Create(dto);
        roster->AddFighter(made);
        return made;
    }
    // Changes the inventory through an alteration message, with the number as its current value,
    // instead of writing to a stack directly.
    void Hold(int32_t goodsID, int32_t number)
    {
        auto* alteration = Kelto::New<dto::GoodsAlterDTO>();
        alteration->set_itemID(goodsID);
        alteration->set_current(number);
        goods->updateGoods(alteration);
    }
    package::Goods* Stack(int32_t goodsID) { return goods->GetGoodsByID(goodsID); }
    void SetResource(basal::domain::ResourcesType type, int32_t number)
    {
        auto* list = Kelto::New<dto::ResourcesListDTO>();
        // The list is attached to the message first, because the record is added through the
        // message's getter below.
        list->set_resourcesList(Kelto::New<System::Collections::Generic::List<dto::ResourcesDTO*>>());
        auto* record = Kelto::New<dto::ResourcesDTO>();
        record->set_resType(static_cast<int32_t>(type));
        record->set_number(number);
        list->get_resourcesList()->Add(record);
        resources->UpdateResources(list);
    }

    // Declared first, so it is built before the other members and destroyed after them. The
    // pointers below stay null until the constructor registers their objects on it.
    DomainTestHost host;
    basal::domain::ItemModelOwner* registry = nullptr;
    package::GoodsOwner* goods = nullptr;
    basal::domain::ResourceOwner* resources = nullptr;
    fighter::FighterOwner* roster = nullptr;
};
}  // namespace vask::zuv::testing
