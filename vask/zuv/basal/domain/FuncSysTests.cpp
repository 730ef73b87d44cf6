// Feature unlocks: rules from the feature table joined with the server's
// open flags and the player's level, and the rows' texts.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/FuncSys.h"

using namespace vask::zuv::basal::domain;
using Kelto::testing::RaisedClass;
using vask::zuv::testing::DomainTestHost;

namespace
{
// Each test starts with three rule rows loaded and joined. Two of them name SHOP, at levels 20 and
// 30, and COLOSSEO opens at level 5.
class FuncSysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the loader puts its rows into the registered registry, and
        // AddRegisteredRules then reads them from there. Joining before the table is loaded would
        // find no rules.
        registry = host.Register(Kelto::New<ItemModelOwner>());
        owner = host.Register(Kelto::New<FuncSysOwner>());
        host.AddTable("Features", R"({"ModelList":[)"
                                  R"({"ItemID":1080000001,"Alias":"shop","Desc":"Shop","FuncSys":"SHOP","OpenLevel":20,"Effect":"TRUE"},)"
                                  R"({"ItemID":1080000002,"Alias":"arena","Desc":"Arena","FuncSys":"COLOSSEO","OpenLevel":5},)"
                                  R"({"ItemID":1080000003,"Alias":"shop2","Desc":"Shop again","FuncSys":"SHOP","OpenLevel":30}]})");
        ASSERT_NE(DomainUtil::AddItemModelsByText<FuncSysModel>(Kelto::Str("Features")), nullptr);
        owner->AddRegisteredRules();
    }
    // Passes the features as plain numbers, the form in which OpenFuncSyses takes the server's
    // list.
    void Open(std::initializer_list<ZuvFuncSys> types)
    {
        auto* ids = Kelto::New<FuncSysOwner::Ids>();
        for (ZuvFuncSys type : types)
            ids->Add(static_cast<int32_t>(type));
        owner->OpenFuncSyses(ids);
    }

    DomainTestHost host;
    ItemModelOwner* registry = nullptr;
    FuncSysOwner* owner = nullptr;
};
}  // namespace

TEST_F(FuncSysTest, AFeatureOpensOnlyOnceTheServerOpensItAndThePlayerReachesItsLevel)
{
    // Configured features start closed; a second rule of a feature replaces the first.
    EXPECT_TRUE(owner->HasSys(ZuvFuncSys::SHOP));
    EXPECT_TRUE(owner->HasModel(ZuvFuncSys::COLOSSEO));
    EXPECT_EQ(owner->GetFuncSysModel(ZuvFuncSys::SHOP)->get_Alias()->ToUTF8(), "shop2");
    // Puts the first SHOP row back as the rule, so the cases below turn on its level 20 and not on
    // the 30 of "shop2".
    owner->SetFuncSysModelMap(ZuvFuncSys::SHOP, registry->GetModel<FuncSysModel>(1080000001));
    // Level 100 is above both SHOP levels, so only the closed flag can make IsOpen answer false
    // here.
    host.level = 100;
    EXPECT_FALSE(owner->IsOpen(ZuvFuncSys::SHOP));

    Open({ZuvFuncSys::SHOP});
    struct Case
    {
        ZuvFuncSys type;
        int32_t level;
        bool open;
    };
    // SHOP is tried on both sides of its level: 19 is below 20, and 20 itself is enough. COLOSSEO
    // at 99 is far past its 5 but was not opened by the server, and MAIL has neither a flag nor a
    // rule.
    const Case cases[] = {
        {ZuvFuncSys::SHOP, 19, false},     {ZuvFuncSys::SHOP, 20, true},   {ZuvFuncSys::COLOSSEO, 99, false},
        {ZuvFuncSys::MAIL, 99, false},     {ZuvFuncSys::COLOSSEO, 1, false},
    };
    for (const Case& c : cases)
    {
        // Only the host's level changes between cases, so IsOpen has to read it at the call and
        // not when the flags arrive.
        host.level = c.level;
        EXPECT_EQ(owner->IsOpen(c.type), c.open) << static_cast<int32_t>(c.type) << " at " << c.level;
    }
    // The server's word on a feature without a rule leaves no level to wait for.
    Open({ZuvFuncSys::MAIL, static_cast<ZuvFuncSys>(4242)});
    EXPECT_TRUE(owner->IsOpen(ZuvFuncSys::MAIL));
    // 4242 is no member of the enum, yet its flag is stored under that number like any other.
    EXPECT_TRUE(owner->HasSys(static_cast<ZuvFuncSys>(4242)));
    owner->OpenFuncSyses(nullptr);
    // SHOP has had a flag since SetUp, so adding a second one raises. CHAT has no row and was not
    // opened, so its first flag is accepted.
    EXPECT_EQ(RaisedClass([this] { owner->SetFuncSysMap(ZuvFuncSys::SHOP, true); }), "ArgumentException");
    owner->SetFuncSysMap(ZuvFuncSys::CHAT, true);
    EXPECT_TRUE(owner->HasSys(ZuvFuncSys::CHAT));
    EXPECT_EQ(DomainUtil::get_FuncSysOwner(), owner);
}

TEST_F(FuncSysTest, RowsReadTheirWordsAndNamesAndRoundTrip)
{
    auto* row = Kelto::New<FuncSysModel>();
    struct Case
    {
        const char* effect;  // none: absent
        const char* result;  // "true", "false" or the raise
    };
    // " false " and "True\t" cover blanks on either side of the word. "yes" is refused rather than
    // read as false.
    const Case cases[] = {{"TRUE", "true"}, {" false ", "false"}, {nullptr, "false"}, {"True\t", "true"}, {"yes", "FormatException"}, {"", "FormatException"}};
    for (const Case& c : cases)
    {
        row->set_Effect(c.effect != nullptr ? Kelto::Str(c.effect).Get() : nullptr);
        std::string got;
        // RaisedClass gives an empty text when nothing was raised, so one expected column can hold
        // either the answer or the class of the error.
        const std::string raised = RaisedClass([&] { got = row->HasEffect() ? "true" : "false"; });
        EXPECT_EQ(raised.empty() ? got : raised, c.result) << (c.effect ? c.effect : "(absent)");
    }
    auto* shop = registry->GetModel<FuncSysModel>(1080000001);
    EXPECT_EQ(shop->get_Name()->ToUTF8(), "Shop");
    EXPECT_EQ(shop->get_ItemType(), ZuvItemType::FUNC_SYS);
    EXPECT_EQ(shop->GetZuvFuncSys(), ZuvFuncSys::SHOP);
    // "SHOPS" differs from a member name by one letter, which shows that the whole text has to
    // match.
    row->set_FuncSys(Kelto::Str("SHOPS"));
    EXPECT_EQ(RaisedClass([row] { row->GetZuvFuncSys(); }), "ArgumentException");

    auto* exp = Kelto::New<ExpModel>();
    exp->set_ItemID(1008000002);
    exp->set_Desc(Kelto::Str("Star experience"));
    exp->set_ExpType(Kelto::Str("WARE_STAR"));
    EXPECT_EQ(exp->GetExpType(), ExpType::WARE_STAR);
    EXPECT_EQ(static_cast<int32_t>(exp->GetExpType()), 2);
    EXPECT_EQ(exp->get_Name()->ToUTF8(), "Star experience");
    EXPECT_EQ(exp->get_ItemType(), ZuvItemType::EXP);
    vask::core::ByteArray* bytes = exp->Serialize()->ToByteArray();
    // The window spans the whole array, so the count of 0 checked at the end shows that reading
    // consumed exactly the bytes that writing produced.
    vask::core::ArraySegment window{bytes, 0, bytes->m_Length};
    auto* read = Kelto::New<ExpModel>();
    read->Deserialize(window);
    EXPECT_EQ(read->get_ItemID(), 1008000002);
    EXPECT_EQ(read->get_ExpType()->ToUTF8(), "WARE_STAR");
    EXPECT_EQ(window.count, 0);
}
