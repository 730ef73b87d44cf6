/*
 * Loads the shop table into a map by type and works out what its rows mean. Refresh hours and
 * costs come from Lua rules whose names are built from the row's type text, and the refresh count
 * comes from the live ShopOwner, so these calls need that owner and the rules class in place.
 * CallRule is the one gate to Lua here and checks an answer before arithmetic uses it. The goods
 * and shop keeper rows mostly turn their texts into other rows or enum members.
 */
#include "vask/zuv/shop/ShopModel.h"

#include <charconv>
#include <cmath>
#include <string>

#include "LudraEngine/Debug.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/basal/Strings.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/shop/ZuvShopLiterals.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/util/JsonUtil.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::shop
{
using basal::domain::DomainUtil;
using util::Enums;
namespace L = LudraLiterals;

shop::ShopType ShopModel::GetShopType()
{
    return Enums::ToEnum<shop::ShopType>(ShopType);
}

// The result is a number of refreshes, not a time, and it is read from the shop owner on each
// call, so it changes when a shop reply is applied.
int32_t ShopModel::GetRefreshTime()
{
    auto* owner = Kelto::NotNull(DomainUtil::GD<ShopOwner>());
    return owner->GetRefreshCount(GetShopType());
}

bool ShopModel::NeedToCheckFirstTime()
{
    return basal::Strings::ParseBooleanWord(CheckFirstTime);
}

bool ShopModel::NeedToShowFirstRefreshTime()
{
    // A count above 0 settles it before the flag word is parsed; otherwise the flag decides.
    if (GetRefreshTime() > 0)
        return false;
    return NeedToCheckFirstTime();
}

vask::core::LuaObject* ShopModel::GetLua()
{
    if (lua == nullptr)
        lua = vask::core::LuaObject::NewObject(vask::core::LuaClass::LoadClass(Kelto::Str(L::kShopRulesClass)));
    return lua;
}

// The answer is read as text so that a rule answering something other than
// a whole number (nil, a table, a fraction) is told from one answering 0.
int32_t ShopModel::CallRule(const char* prefix, int32_t argument, int32_t maxAnswer)
{
    // For a row whose type text is TOTEM the Lua function is the prefix followed by TOTEM, so
    // renaming a type in the table also needs its rule functions renamed.
    const std::string name = std::string(prefix) + Kelto::NotNull(ShopType)->ToUTF8();
    auto* args = Kelto::Array<System::Object*>::New(1);
    args->Elements()[0] = Kelto::Box(argument);
    System::String* answer = GetLua()->CallFunc<System::String*>(Kelto::Str(name), args);
    const std::string text = answer != nullptr ? answer->ToUTF8() : std::string();
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must parse, so "12" and "12.0" give 12 while "12h" and "3.5" raise. Writing
    // !(value >= 0) rather than value < 0 also turns away NaN, and the upper bound keeps the cast
    // to int32_t in range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !(value >= 0) ||
        value > maxAnswer || value != std::floor(value))
        Kelto::Raise<System::InvalidOperationException>("The shop rule " + name + " answered \"" + text +
                                                        "\", not a whole number from 0 to " + std::to_string(maxAnswer));
    return static_cast<int32_t>(value);
}

int32_t ShopModel::GetRefreshCostNum()
{
    int32_t done = GetRefreshTime();
    // A count of -3 is asked as 0 and one of 250000 as 100000, so an odd count still gets a price
    // instead of an error.
    done = done < 0 ? 0 : (done > kMaxRefreshCount ? kMaxRefreshCount : done);
    return CallRule(L::kShopRefreshCostPrefix, done, kMaxRefreshCost);
}

basal::domain::ResourcesType ShopModel::GetRefreshCostResourceType()
{
    auto* model = DomainUtil::GetModel<basal::domain::ItemModel>(RefreshCostAlias);
    auto* resources = Kelto::NotNull(DomainUtil::get_ResourceOwner());
    // The alias leads to an item row whose id doubles as the ResourcesType value.
    auto* resource = resources->GetResourceByType(static_cast<basal::domain::ResourcesType>(model->get_ItemID()));
    return Kelto::NotNull(resource)->GetResType();
}

int32_t ShopModel::GetRefreshTimePoint(int32_t hour)
{
    if (hour < 0 || hour > 24)
        Kelto::Raise<System::ArgumentOutOfRangeException>("An hour point is asked for an hour from 0 to 24, not " + std::to_string(hour));
    return CallRule(L::kShopRefreshTimePrefix, hour, kMaxHour);
}

int32_t ShopModel::GetNextRefreshTimePoint()
{
    const System::DateTime now = ZuvClock::GetServerDateTime();
    // Hours run from 0 to 23, so the argument is 1 to 24 and stays inside GetRefreshTimePoint's
    // check, which has to admit 24 for this call.
    return GetRefreshTimePoint(now.get_Hour() + 1);
}

System::String* ShopGoodsModelImpl::get_Desc()
{
    return DomainUtil::GetModel<basal::domain::ItemModel>(goodsAlias)->get_Desc();
}

vask::core::BytesList* ShopGoodsModelImpl::Serialize()
{
    return basal::domain::ModelBinary::Serialize(this);
}

void ShopGoodsModelImpl::Deserialize(vask::core::ArraySegment& window)
{
    basal::domain::ModelBinary::Deserialize(this, window);
}

System::String* ShopNPCSayModel::get_Alias()
{
    return Kelto::Str("");
}

basal::domain::ZuvItemType ShopNPCSayModel::get_ItemType()
{
    Kelto::Raise<System::NotImplementedException>("The shop keeper's lines have no item kind");
}

ShopNPCSayType ShopNPCSayModel::GetShopNPCSayType()
{
    return Enums::ToEnum<ShopNPCSayType>(sayType);
}

shop::ShopType ShopNPCSayModel::GetShopType()
{
    return Enums::ToEnum<shop::ShopType>(shopType);
}

vask::core::BytesList* ShopNPCSayModel::Serialize()
{
    return basal::domain::ModelBinary::Serialize(this);
}

void ShopNPCSayModel::Deserialize(vask::core::ArraySegment& window)
{
    basal::domain::ModelBinary::Deserialize(this, window);
}

void ShopModelOwner::Ctor()
{
    modelMap = Kelto::New<ModelMap>();
    vask::core::ArraySegment table = basal::domain::DomainHost::GetConfigBytes(Kelto::Str(L::kShopTableName));
    auto* package = util::JsonUtil::ToObject<basal::domain::ModelPackage<ShopModel>>(table.array);
    auto* rows = Kelto::NotNull(Kelto::NotNull(package)->get_ModelList());
    auto* registry = Kelto::NotNull(DomainUtil::get_ItemModelOwner());
    const int32_t count = rows->get_Count() < ShopOwner::kMaxEntries ? rows->get_Count() : ShopOwner::kMaxEntries;
    if (count < rows->get_Count())
        LudraEngine::Debug::LogError(Kelto::Str("The shop table has " + std::to_string(rows->get_Count()) +
                                                " rows; the rows past " + std::to_string(count) + " are left out"));
    for (int32_t i = 0; i < count; ++i)
    {
        ShopModel* row = Kelto::NotNull(rows->get_Item(i));
        // Each row has its own try, so one with a bad type text is logged and the loop goes on to
        // the next.
        try
        {
            // The type is resolved before anything is stored, so a row that raises here leaves no
            // trace in the map or the registry.
            const shop::ShopType type = row->GetShopType();
            if (modelMap->ContainsKey(type))
            {
                LudraEngine::Debug::LogError(Kelto::Str("The shop table has a second row for the shop type " +
                                                        Enums::GetName(type)->ToUTF8() + " (row " +
                                                        std::to_string(row->ItemID) + "); the first stays"));
                continue;
            }
            modelMap->set_Item(type, row);
            registry->AddModel(row);
        }
        catch (const Kelto::ScriptThrow& e)
        {
            LudraEngine::Debug::LogException(e.Get());
        }
    }
}
}  // namespace vask::zuv::shop

KELTO_DEFINE(vask::zuv::shop::ShopModel)
KELTO_DEFINE(vask::zuv::shop::ShopGoodsModel)
KELTO_DEFINE(vask::zuv::shop::ShopGoodsModelImpl)
KELTO_DEFINE(vask::zuv::shop::ShopNPCSayModel)
KELTO_DEFINE(vask::zuv::shop::ShopModelOwner)

::vask::zuv::shop::ShopModelOwner* vask::zuv::basal::domain::DomainUtil::get_ShopModelOwner()
{
    return GD<::vask::zuv::shop::ShopModelOwner>();
}
