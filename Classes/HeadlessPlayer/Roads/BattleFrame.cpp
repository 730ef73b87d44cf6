#include "Classes/HeadlessPlayer/Roads/BattleFrame.h"

#include <algorithm>
#include <string>

#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "Classes/Ludra/FrameImageFile.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector3.h"
#include "Platform/Native/UIKit/Host.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "Runtime/Graphics/Sprite.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battlestage/Avatar.h"
#include "vask/zuv/battlestage/BattlefieldRoot.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"

namespace roads
{
namespace
{
// The battle's frame reads the one presented before it: the store is on
// for a few frames up to it.
constexpr long kBattleFrameLead = 4;

// Where the battle's frame shows each fighter: its name, figure, camp and
// formation place, and its figure's rectangle in the frame's pixels (from
// the top left), which the frame's test looks for.
void NoteTheFighters(int frameHeight, RoadWriter& writer)
{
    using namespace vask::zuv;
    battlestage::BattleStage* stage = battlestage::BattleStage::GetCurrent();
    battlestage::StageBattlefield* field = stage != nullptr ? stage->get_Battlefield() : nullptr;
    battlestage::BattlefieldRoot* root = field != nullptr ? field->get_Root() : nullptr;
    LudraEngine::Camera* camera = root != nullptr ? root->get_Camera() : nullptr;
    if (camera == nullptr)
        return;
    auto* battlers = field->get_BattlerList();
    for (int32_t i = 0; i < battlers->get_Count(); ++i)
    {
        battlestage::StageBattler* battler = battlers->get_Item(i);
        battlestage::Avatar* avatar = battler->get_Avatar();
        LudraEngine::SpriteRenderer* figure = avatar != nullptr ? avatar->render.Get() : nullptr;
        if (figure == nullptr || !figure->get_gameObject()->get_activeInHierarchy())
            continue;
        LudraEngine::Sprite* picture = figure->get_sprite();
        const auto* sprite = picture != nullptr ? static_cast<const ::Sprite*>(picture->m_CachedPtr) : nullptr;
        if (sprite == nullptr)
            continue;
        // The sprite's box through the figure's transform, onto the screen.
        const AABB box = sprite->GetBounds();
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (float dx : {-1.0f, 1.0f})
            for (float dy : {-1.0f, 1.0f})
            {
                const LudraEngine::Vector3 corner(box.m_Center.x + dx * box.m_Extent.x,
                                                  box.m_Center.y + dy * box.m_Extent.y, 0);
                const LudraEngine::Vector3 on =
                    camera->WorldToScreenPoint(figure->get_transform()->TransformPoint(corner));
                left = std::min(left, on.x);
                right = std::max(right, on.x);
                top = std::min(top, float(frameHeight) - on.y);
                bottom = std::max(bottom, float(frameHeight) - on.y);
            }
        const basal::Position at = battler->get_Position();
        writer.Noted("Battle frame: %s, %s, %s camp, row %d, column %d, figure at (%.0f, %.0f) to (%.0f, %.0f)",
                     battler->get_Name()->ToUTF8().c_str(), battler->get_AvatarID()->ToUTF8().c_str(),
                     battler->get_Camp() == battle::Camp::ATTACK ? "attack" : "defend", at.row, at.col, left, top,
                     right, bottom);
    }
}
}  // namespace

bool BattleFrame::Keeps(long number) const
{
    const long intoBattle = m_From >= 0 ? number - m_From : -1;
    return !file.empty() && intoBattle >= 0 && intoBattle + kBattleFrameLead >= at && intoBattle <= at;
}

// The battle's frame the road was asked for, once, when the battle has
// shown that many frames (the file name is the command line's).
void BattleFrame::Write(long number, const HeadlessHost* store, RoadWriter& writer)
{
    if (file.empty() || m_From < 0 || number - m_From != at)
        return;
    m_Said = true;
    if (store == nullptr)
    {
        writer.Say("The battle's frame is kept only in a headless run; %s was not written", file.c_str());
        return;
    }
    const HeadlessHost::Frame* frame = store->GetCurrentFrame(UIScreen::MainScreen());
    std::string problem;
    if (frame != nullptr && WriteFramePNG(file, frame->rgba.data(), frame->width, frame->height, problem))
    {
        writer.Say("Wrote the battle's frame %ld (%dx%d) to %s", at, frame->width, frame->height, file.c_str());
        NoteTheFighters(frame->height, writer);
    }
    else
    {
        writer.Say("The battle's frame was not written to %s: %s", file.c_str(),
                   frame != nullptr ? problem.c_str() : "no frame was presented");
        m_Unwritten = true;
    }
}

// A battle's frame asked for that the run never came to: said at its end.
void BattleFrame::ReportNotReached(long number, RoadWriter& writer)
{
    if (file.empty() || m_Said)
        return;
    if (m_From < 0)
        writer.Say("The battle's frame %ld was not written to %s: no battle came on the screen", at, file.c_str());
    else
        writer.Say("The battle's frame %ld was not written to %s: the run ended at the battle's frame %ld", at,
                   file.c_str(), number - m_From);
    m_Unwritten = true;
}
}  // namespace roads
