// One named, typed way to every registered domain, the item registry's
// shorthands and the table loaders. Nothing is cached: each accessor asks the
// central context again, so it returns whatever is registered at that moment
// (none for a type that is not registered).
//
// The owners of this library are script properties of the class; the feature
// libraries' owners are declared here with their types forward-declared and
// defined by the library that owns each.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/CorlibClasses.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/domain/ZuvActions.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::player
{
class LevelRightOwner;
class VIPOwner;
class Player;
class RoleHeadOwner;
}  // namespace vask::zuv::player
namespace vask::zuv::battle
{
class BattleResultOwner;
}  // namespace vask::zuv::battle
namespace vask::zuv::treasurebox
{
class TreasureBoxOwner;
}  // namespace vask::zuv::treasurebox
namespace vask::zuv::formation
{
class FormationOwner;
}  // namespace vask::zuv::formation
namespace vask::zuv::fighter
{
class FighterOwner;
}  // namespace vask::zuv::fighter
namespace vask::zuv::shop
{
class ShopOwner;
class ShopModelOwner;
}  // namespace vask::zuv::shop
namespace vask::zuv::package
{
class GoodsOwner;
class SellGoodsOwner;
}  // namespace vask::zuv::package
namespace vask::zuv::mission
{
class MissionOwner;
}  // namespace vask::zuv::mission
namespace vask::zuv::skill
{
class EffectModelOwner;
}  // namespace vask::zuv::skill
namespace vask::zuv::colosseo
{
class Colosseo;
class ColosseoRecordOwner;
}  // namespace vask::zuv::colosseo
namespace vask::zuv::ranking
{
class RankingOwner;
class RankingTypeUIModelOwner;
}  // namespace vask::zuv::ranking
namespace vask::zuv::chat
{
class ChatChannelOwner;
class ChatSystemNoticeModelOwner;
}  // namespace vask::zuv::chat
namespace vask::zuv::campaign
{
class CampaignOwner;
class CampaignZuvAward;
class CampaignMopUpAwardInfo;
}  // namespace vask::zuv::campaign
namespace vask::zuv::expedition
{
class ExpeditionOwner;
}  // namespace vask::zuv::expedition
namespace vask::zuv::trial
{
class TrialOwner;
}  // namespace vask::zuv::trial
namespace vask::zuv::union_
{
class UnionOwner;
class UnionWar;
class UnionWarModelOwner;
}  // namespace vask::zuv::union_
namespace vask::zuv::activity
{
class SignOwner;
class FundOwner;
class OpenGiftOwner;
class AnnouncementOwner;
class ActivitySwitchOwner;
}  // namespace vask::zuv::activity
namespace vask::zuv::ware
{
class WareMaterialStore;
}  // namespace vask::zuv::ware
namespace vask::zuv::mail
{
class MailOwner;
}  // namespace vask::zuv::mail
namespace vask::zuv::main
{
class DemandTypeModelOwner;
}  // namespace vask::zuv::main
namespace vask::zuv::totemsecret
{
class TotemSecretOwner;
}  // namespace vask::zuv::totemsecret
namespace vask::zuv::contentTip
{
class ContentTipOwner;
}  // namespace vask::zuv::contentTip
namespace vask::zuv::manor
{
class ManorActivityOwner;
}  // namespace vask::zuv::manor

namespace vask::zuv::basal::domain
{
class DomainUtil : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The domain registered under type T, or none; a domain of another type
    // under that key is InvalidCastException.
    template <class T>
    static T* GD()
    {
        return Kelto::Cast<T>(DomainHost::GetDomain(System::TypeOfClass(Kelto::ClassOf<T>())));
    }

    KELTO_STATIC_PROPERTY_GET_DECL(domain::ItemModelOwner*, ItemModelOwner, { return GD<domain::ItemModelOwner>(); })
    KELTO_STATIC_PROPERTY_GET_DECL(domain::ResourceOwner*, ResourceOwner, { return GD<domain::ResourceOwner>(); })
    KELTO_STATIC_PROPERTY_GET_DECL(domain::FuncSysOwner*, FuncSysOwner, { return GD<domain::FuncSysOwner>(); })
    KELTO_STATIC_PROPERTY_GET_DECL(domain::ZuvActionModelOwner*, ZuvActionModelOwner, { return GD<domain::ZuvActionModelOwner>(); })

    // The owners of the feature libraries, which sit above this one: each is
    // declared here and defined (as GD of its type) by the library that owns
    // the type.
    static ::vask::zuv::player::LevelRightOwner* get_LevelRightOwner();
    static ::vask::zuv::battle::BattleResultOwner* get_BattleResultOwner();
    static ::vask::zuv::treasurebox::TreasureBoxOwner* get_TreasureBoxOwner();
    static ::vask::zuv::player::VIPOwner* get_VIPOwner();
    static ::vask::zuv::formation::FormationOwner* get_FormationOwner();
    static ::vask::zuv::fighter::FighterOwner* get_FighterOwner();
    static ::vask::zuv::shop::ShopOwner* get_ShopOwner();
    static ::vask::zuv::shop::ShopModelOwner* get_ShopModelOwner();
    static ::vask::zuv::package::GoodsOwner* get_GoodsOwner();
    static ::vask::zuv::mission::MissionOwner* get_MissionOwner();
    static ::vask::zuv::skill::EffectModelOwner* get_EffectModelOwner();
    static ::vask::zuv::colosseo::Colosseo* get_Colosseo();
    static ::vask::zuv::colosseo::ColosseoRecordOwner* get_ColosseoRecordOwner();
    static ::vask::zuv::ranking::RankingOwner* get_RankingOwner();
    static ::vask::zuv::chat::ChatChannelOwner* get_ChatChannelOwner();
    static ::vask::zuv::chat::ChatSystemNoticeModelOwner* get_ChatSystemNoticeModelOwner();
    static ::vask::zuv::campaign::CampaignOwner* get_CampaignOwner();
    static ::vask::zuv::player::Player* get_Player();
    static ::vask::zuv::expedition::ExpeditionOwner* get_ExpeditionOwner();
    static ::vask::zuv::player::RoleHeadOwner* get_RoleHeadOwner();
    static ::vask::zuv::campaign::CampaignZuvAward* get_CampaignZuvAward();
    static ::vask::zuv::trial::TrialOwner* get_TrialOwner();
    static ::vask::zuv::package::SellGoodsOwner* get_SellGoodsOwner();
    static ::vask::zuv::union_::UnionOwner* get_UnionOwner();
    static ::vask::zuv::campaign::CampaignMopUpAwardInfo* get_CampaignMopUpAwardInfo();
    static ::vask::zuv::activity::SignOwner* get_SignOwner();
    static ::vask::zuv::activity::FundOwner* get_FundOwner();
    static ::vask::zuv::activity::OpenGiftOwner* get_OpenGiftOwner();
    static ::vask::zuv::ware::WareMaterialStore* get_WareMaterialStore();
    static ::vask::zuv::mail::MailOwner* get_MailOwner();
    static ::vask::zuv::main::DemandTypeModelOwner* get_DemandTypeModelOwner();
    static ::vask::zuv::activity::AnnouncementOwner* get_AnnouncementOwner();
    static ::vask::zuv::totemsecret::TotemSecretOwner* get_TotemSecretOwner();
    static ::vask::zuv::contentTip::ContentTipOwner* get_ContentTipOwner();
    static ::vask::zuv::ranking::RankingTypeUIModelOwner* get_RankingTypeUIModelOwner();
    static ::vask::zuv::manor::ManorActivityOwner* get_ManorActivityOwner();
    static ::vask::zuv::union_::UnionWar* get_UnionWar();
    static ::vask::zuv::union_::UnionWarModelOwner* get_UnionWarModelOwner();
    static ::vask::zuv::activity::ActivitySwitchOwner* get_ActivitySwitchOwner();

    // The registry's answers (NullReferenceException while no registry is
    // registered).
    KELTO_STATIC_OVERLOAD_DECL(bool, HasModel, (int32_t itemID));
    KELTO_STATIC_OVERLOAD_DECL(bool, HasModel, (System::String* alias));
    template <class T>
    static T* GetModel(int32_t itemID)
    {
        return Registry()->GetModel<T>(itemID);
    }
    template <class T>
    static T* GetModel(System::String* alias)
    {
        return Registry()->GetModel<T>(alias);
    }

    // The table's rows mapped from its JSON text ({"ModelList": [rows]}) and
    // registered in order. Never raises: a missing or malformed text, a value
    // that does not fit its column, a missing row list or a row that cannot
    // be registered is logged as an exception and gives none; the rows
    // registered before the failure stay.
    template <class T>
    // With most, at most that many rows are registered (the rest logged
    // and left out).
    static ModelPackage<T>* AddItemModelsByText(System::String* fileName, int32_t most = INT32_MAX)
    {
        try
        {
            auto* package = util::JsonUtil::ToObject<ModelPackage<T>>(TableBytes(fileName));
            // A text of JSON null maps to no package.
            AddRows(Kelto::NotNull(package)->get_ModelList(), fileName, most);
            return package;
        }
        catch (const Kelto::ScriptThrow& e)
        {
            LogLoadFailure(e);
            return nullptr;
        }
    }
    // The same from the table's binary form; none registered unless all rows read.
    template <class T>
    static SerializableModelPackage<T>* AddItemModelsByBin(System::String* fileName)
    {
        try
        {
            auto* package = Kelto::New<SerializableModelPackage<T>>();
            vask::core::ArraySegment window = DomainHost::GetConfigBytes(fileName);
            package->Deserialize(window);
            AddRows(package->get_ModelList(), fileName, INT32_MAX);
            return package;
        }
        catch (const Kelto::ScriptThrow& e)
        {
            LogLoadFailure(e);
            return nullptr;
        }
    }

private:
    static ItemModelOwner* Registry() { return Kelto::NotNull(get_ItemModelOwner()); }
    // The table's UTF-8 bytes; ArgumentException naming a table the store lacks.
    static vask::core::ByteArray* TableBytes(System::String* fileName);
    static void LogLoadFailure(const Kelto::ScriptThrow& e);
    static void LogRowsLeftOut(System::String* fileName, int32_t count, int32_t most);
    template <class L>
    static void AddRows(L* rows, System::String* fileName, int32_t most)
    {
        ItemModelOwner* owner = Registry();
        const int32_t count = Kelto::NotNull(rows)->get_Count();
        if (count > most)
            LogRowsLeftOut(fileName, count, most);
        for (int32_t i = 0; i < count && i < most; ++i)
            owner->AddModel(rows->get_Item(i));
    }
};
}  // namespace vask::zuv::basal::domain
