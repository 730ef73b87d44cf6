// The select-head panel: the built-in portraits of the player's gender, then
// the generals' and the totems' portraits, each group in its own grid and
// section stacked from top to bottom. A general's or totem's portrait is
// paired with its row by position and shows locked (and cannot be chosen)
// until the roster opens it; choosing one asks the server for the new head
// and closes the panel once it answers.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIGrid;
class UISprite;
class UIWidget;
}  // namespace vask::widgets
namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::fighter
{
class FighterModel;
}

namespace vask::zuv::player
{
class RoleHeadOwner;

class PlayerSelectHeadPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using Ids = System::Collections::Generic::List<int32_t>;
    using Models = System::Collections::Generic::List<fighter::FighterModel*>;
    // Five portraits a row, 128 units a row.
    static constexpr int32_t kPerRow = 5;
    static constexpr int32_t kRowHeight = 128;

    void Ctor()
    {
        sysHeadList = Kelto::New<ObjectList>();
        heroHeadList = Kelto::New<ObjectList>();
        totemHeadList = Kelto::New<ObjectList>();
    }
    KELTO_METHOD_DECL(void, Start, ());
    // Rebuilds once after each opening (or a new owner).
    KELTO_METHOD_DECL(void, Update, ());
    // Without rows every portrait is open and can be chosen; with rows the
    // i-th portrait is open when the i-th row is (none past the rows).
    KELTO_METHOD_DECL(void, SetHead, (Ids * list, ObjectList* itemList, Models* fighterModelList));
    KELTO_METHOD_DECL(void, OnClickHeadHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, changeHeadCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, OnClickCloseBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(RoleHeadOwner*, get_RoleHeadOwner, ()) { return roleHeadOwner; }
    KELTO_METHOD_DECL(void, set_RoleHeadOwner, (RoleHeadOwner * value))
    {
        roleHeadOwner = value;
        isChanged = true;
    }
    // The height that n portraits take: whole rows of 128.
    static int32_t Rows(int32_t n) { return (n + kPerRow - 1) / kPerRow * kRowHeight; }

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, sysHeadGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, heroHeadGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, totemHeadGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, sysHead);
    KELTO_MEMBER(LudraEngine::GameObject*, heroHead);
    KELTO_MEMBER(LudraEngine::GameObject*, totemHead);
    KELTO_MEMBER(LudraEngine::GameObject*, sysHeadContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, heroHeadContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, totemHeadContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, sysHeadBg);
    KELTO_MEMBER(LudraEngine::GameObject*, heroHeadBg);
    KELTO_MEMBER(LudraEngine::GameObject*, totemHeadBg);
    KELTO_MEMBER(ObjectList*, sysHeadList);
    KELTO_MEMBER(ObjectList*, heroHeadList);
    KELTO_MEMBER(ObjectList*, totemHeadList);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(RoleHeadOwner*, roleHeadOwner);
    KELTO_MEMBER(vask::widgets::UIGrid*, sysHeadUIGrid);
    KELTO_MEMBER(vask::widgets::UIGrid*, heroHeadUIGrid);
    KELTO_MEMBER(vask::widgets::UIGrid*, totemHeadUIGrid);
    KELTO_MEMBER(vask::widgets::UIWidget*, sysHeadContainerUW);
    KELTO_MEMBER(vask::widgets::UIWidget*, heroHeadContainerUW);
    KELTO_MEMBER(vask::widgets::UIWidget*, totemHeadContainerUW);
    KELTO_MEMBER(vask::widgets::UISprite*, sysHeadBgUIS);
    KELTO_MEMBER(vask::widgets::UISprite*, heroHeadBgUIS);
    KELTO_MEMBER(vask::widgets::UISprite*, totemHeadBgUIS);

private:
    // Shows as many copies of the template as ids in the grid, lets it lay
    // them out, and fills them; the list of shown items.
    ObjectList* Fill(Ids* ids, LudraEngine::GameObject* templ, ObjectList* list, LudraEngine::GameObject* grid,
                     vask::widgets::UIGrid* layout, Models* models);
    void Layout(int32_t sysCount, int32_t heroCount, int32_t totemCount);
};
}  // namespace vask::zuv::player
