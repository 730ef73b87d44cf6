// The chapter star box screen: the stars the player has in the chapter the
// map shows, and its three boxes, each with its threshold in digit sprites,
// its picture, its awards and the claim button of a box that is due. A claim
// asks the server; its success shows the awards as a goods reward, marks the
// box claimed at once (the reply's alterations may replace the chapter
// later) and keeps the box button's red dot in the local data. Main thread
// only.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv::basal
{
class ZuvResponse;
}

namespace vask::zuv::campaign
{
class CampaignChapter;
class CampaignChapterBoxInfo;
class CampaignOwner;
enum class CampaignType : int32_t;

class CampaignBoxPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(CampaignChapter*, get_CampaignChapter, ()) { return campaignChapter; }
    // Fills the screen; none leaves it empty.
    KELTO_METHOD_DECL(void, set_CampaignChapter, (CampaignChapter * value));
    KELTO_METHOD_DECL(void, OnClickCloseBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, starNumLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, itemGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, item);
    KELTO_MEMBER(ObjectList*, itemList);
    KELTO_MEMBER(CampaignChapter*, campaignChapter);
};

class CampaignBoxItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(CampaignChapterBoxInfo*, get_CampaignChapterBoxInfo, ()) { return campaignChapterBoxInfo; }
    // Draws the box; Index, CurStarNum and CurBoxStarNum are set first.
    KELTO_METHOD_DECL(void, set_CampaignChapterBoxInfo, (CampaignChapterBoxInfo * value));
    KELTO_METHOD_DECL(bool, IsMatch, ()) { return CurStarNum >= CurBoxStarNum; }
    KELTO_METHOD_DECL(CampaignOwner*, GetOwner, ());
    KELTO_METHOD_DECL(void, OnClickGainBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, GainAwardBoxCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, OnClickItemHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, descImg);
    KELTO_MEMBER(LudraEngine::GameObject*, gain);
    KELTO_MEMBER(LudraEngine::GameObject*, unGain);
    KELTO_MEMBER(LudraEngine::GameObject*, gainBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, awardGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, awardItem);
    KELTO_MEMBER(LudraEngine::GameObject*, numImg);
    KELTO_MEMBER(LudraEngine::GameObject*, numGrid);
    KELTO_MEMBER(ObjectList*, itemList);
    KELTO_MEMBER(ObjectList*, numItemList);
    KELTO_MEMBER(CampaignChapterBoxInfo*, campaignChapterBoxInfo);
    KELTO_MEMBER(CampaignType, CampaignType);
    KELTO_MEMBER(int32_t, CurStarNum);
    KELTO_MEMBER(int32_t, CurBoxStarNum);
    KELTO_MEMBER(CampaignChapter*, CampaignChapter);
    KELTO_MEMBER(int32_t, Index);

private:
    void ShowMarks();
};
}  // namespace vask::zuv::campaign
