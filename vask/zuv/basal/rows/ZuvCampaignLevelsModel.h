// One level of the story campaign, a row of the level table: chapter and map
// place, enemy team, challenge allowance and levels, and its chapter's star
// boxes (read from the chapter's first level). Its fields are the table's
// keys and, with their tags, its binary form (contract 50000013); State and
// PosID are keys without a tag.
#pragma once

#include <cstdint>

#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/rows/CampaignLevelsModel.h"

namespace vask::zuv::campaign
{
// ItemModel gives the row its registry identity, XSerializable its binary form, and
// CampaignLevelsModel the view that screens read. Most accessors return a field unchanged; the
// rest convert a text, a state number or coordinates.
class ZuvCampaignLevelsModel : public basal::domain::ItemModel,
                               public basal::domain::XSerializable,
                               public CampaignLevelsModel
{
    // The Implements entries repeat the two interface bases of the C++ list, so an interface added
    // to or removed from one must change in the other too.
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<basal::domain::XSerializable>())
                            .Implements(Kelto::ClassOf<CampaignLevelsModel>())
                            .Attribute(vask::core::ProtoExContract(50000013)))
public:
    // The tag, not the position in the class, identifies a field in the binary form. Lines may be
    // reordered freely, but a changed tag no longer matches data already written.
    KELTO_MEMBER(System::String*, ChapterName, .Attribute(vask::core::ProtoExField(1)));
    KELTO_MEMBER(int32_t, Chapter, .Attribute(vask::core::ProtoExField(2)));
    KELTO_MEMBER(int32_t, Section, .Attribute(vask::core::ProtoExField(3)));
    // Tag 4 belongs to no field here, and neither does 24 below; the numbering is not continuous.
    KELTO_MEMBER(int32_t, MapID, .Attribute(vask::core::ProtoExField(5)));
    // Holds the member name as text, for example "ELITE"; GetCampaignType converts it. Inside this
    // class the plain name means this field, so the enum is written campaign::CampaignType.
    KELTO_MEMBER(System::String*, CampaignType, .Attribute(vask::core::ProtoExField(6)));
    // Text as well, "BOSS" or "NORMAL", and it hides the enum LevelsType in the same way.
    KELTO_MEMBER(System::String*, LevelsType, .Attribute(vask::core::ProtoExField(7)));
    KELTO_MEMBER(int32_t, TotalTimes, .Attribute(vask::core::ProtoExField(8)));
    KELTO_MEMBER(System::String*, MonsterTeam, .Attribute(vask::core::ProtoExField(9)));
    KELTO_MEMBER(Numbers*, BoxStarNumList, .Attribute(vask::core::ProtoExField(10)));
    KELTO_MEMBER(Texts*, NormalBoxAwardList, .Attribute(vask::core::ProtoExField(11)));
    KELTO_MEMBER(Numbers*, NormalBoxAwardNumList, .Attribute(vask::core::ProtoExField(12)));
    KELTO_MEMBER(Texts*, MiddleBoxAwardList, .Attribute(vask::core::ProtoExField(13)));
    KELTO_MEMBER(Numbers*, MiddleBoxAwardNumList, .Attribute(vask::core::ProtoExField(14)));
    KELTO_MEMBER(Texts*, HighBoxAwardList, .Attribute(vask::core::ProtoExField(15)));
    KELTO_MEMBER(Numbers*, HighBoxAwardNumList, .Attribute(vask::core::ProtoExField(16)));
    KELTO_MEMBER(Texts*, PassAwardAlias, .Attribute(vask::core::ProtoExField(17)));
    // The spelling is part of the table's key, so correcting it here alone would stop the field
    // from matching the table.
    KELTO_MEMBER(Texts*, ChallangeCostAlias, .Attribute(vask::core::ProtoExField(18)));
    KELTO_MEMBER(Numbers*, ChallangeCostNum, .Attribute(vask::core::ProtoExField(19)));
    KELTO_MEMBER(int32_t, MopUpCostDiamondNum, .Attribute(vask::core::ProtoExField(20)));
    KELTO_MEMBER(int32_t, LimitLevel, .Attribute(vask::core::ProtoExField(21)));
    KELTO_MEMBER(int32_t, MopUpLimitLevel, .Attribute(vask::core::ProtoExField(22)));
    KELTO_MEMBER(int32_t, VipMopLevel, .Attribute(vask::core::ProtoExField(23)));
    // The registry id, which get_ItemID returns; unlike in GrowthModel, the field itself is not
    // called ItemID.
    KELTO_MEMBER(int32_t, ID, .Attribute(vask::core::ProtoExField(25)));
    KELTO_MEMBER(System::String*, Alias, .Attribute(vask::core::ProtoExField(26)));
    KELTO_MEMBER(System::String*, Name, .Attribute(vask::core::ProtoExField(27)));
    KELTO_MEMBER(System::String*, Desc, .Attribute(vask::core::ProtoExField(28)));
    // The three coordinate pairs from here on are whole numbers; GetNodePos, GetSignPos and
    // GetStarBarPos turn them into vectors with z 0.
    KELTO_MEMBER(int32_t, PosX, .Attribute(vask::core::ProtoExField(29)));
    KELTO_MEMBER(int32_t, PosY, .Attribute(vask::core::ProtoExField(30)));
    KELTO_MEMBER(int32_t, SignX, .Attribute(vask::core::ProtoExField(31)));
    KELTO_MEMBER(int32_t, SignY, .Attribute(vask::core::ProtoExField(32)));
    KELTO_MEMBER(int32_t, StarBarX, .Attribute(vask::core::ProtoExField(33)));
    KELTO_MEMBER(int32_t, StarBarY, .Attribute(vask::core::ProtoExField(34)));
    // A LevelsState value: the table writes it as a number.
    KELTO_MEMBER(int32_t, State);
    // With no tag, PosID and State stay out of the binary form: a row restored from bytes does not
    // get them from there, and its State is the LOCK that Ctor sets.
    KELTO_MEMBER(int32_t, PosID);

    // A new row's state is LOCK, also when the table's reader makes it.
    void Ctor() { State = static_cast<int32_t>(LevelsState::LOCK); }

    // The identity that ItemModel asks of every row.
    int32_t get_ItemID() override { return ID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::LEVELS; }
    System::String* get_Name() override { return Name; }
    System::String* get_Desc() override { return Desc; }

    // Covers the tagged fields only, so a state set through SetState is not written.
    vask::core::BytesList* Serialize() override;
    void Deserialize(vask::core::ArraySegment& window) override;

    // A plain cast: 2 gives PASS, and a number outside 1 to 4 comes back as a value that equals no
    // member.
    LevelsState get_State() override { return static_cast<LevelsState>(State); }
    System::String* get_ChapterName() override { return ChapterName; }
    int32_t get_Chapter() override { return Chapter; }
    int32_t get_Section() override { return Section; }
    int32_t get_PosID() override { return PosID; }
    int32_t get_MapID() override { return MapID; }
    // Returns the raw text; code that needs to tell boss levels apart should call IsBoss, which
    // converts it.
    System::String* get_LevelsType() override { return LevelsType; }
    int32_t get_TotalTimes() override { return TotalTimes; }
    System::String* get_MonsterTeam() override { return MonsterTeam; }
    // This and the other list accessors hand out the row's own list, so a caller that changes it
    // changes the row. A list the row was never given comes back as null, not empty.
    Numbers* get_BoxStarNumList() override { return BoxStarNumList; }
    Texts* get_NormalBoxAwardList() override { return NormalBoxAwardList; }
    Numbers* get_NormalBoxAwardNumList() override { return NormalBoxAwardNumList; }
    Texts* get_MiddleBoxAwardList() override { return MiddleBoxAwardList; }
    Numbers* get_MiddleBoxAwardNumList() override { return MiddleBoxAwardNumList; }
    Texts* get_HighBoxAwardList() override { return HighBoxAwardList; }
    Numbers* get_HighBoxAwardNumList() override { return HighBoxAwardNumList; }
    Texts* get_PassAwardAlias() override { return PassAwardAlias; }
    Texts* get_ChallangeCostAlias() override { return ChallangeCostAlias; }
    Numbers* get_ChallangeCostNum() override { return ChallangeCostNum; }
    int32_t get_MopUpCostDiamondNum() override { return MopUpCostDiamondNum; }
    int32_t get_LimitLevel() override { return LimitLevel; }
    int32_t get_MopUpLimitLevel() override { return MopUpLimitLevel; }
    int32_t get_VipMopLevel() override { return VipMopLevel; }
    // Converts the text on each call, so a bad LevelsType shows up here and not when the row is
    // loaded.
    bool IsBoss() override;
    // An exact match on 2: a level moved on to AWARDED, 4, gives false, so a test for any finished
    // level must look at both states.
    bool IsPass() override { return get_State() == LevelsState::PASS; }
    campaign::CampaignType GetCampaignType() override;
    // Stores the number without checking the step from the old state, and tells nobody: a screen
    // that already read the state must ask again.
    void SetState(LevelsState state) override { State = static_cast<int32_t>(state); }
    LudraEngine::Vector3 GetNodePos() override;
    LudraEngine::Vector3 GetSignPos() override;
    LudraEngine::Vector3 GetStarBarPos() override;
};
}  // namespace vask::zuv::campaign
