// The formation screen's right side: the lineup's power, its four position
// cells with the placed fighters' avatars, the totem's cell and the button
// that starts the battle (or saves a defence lineup). A tap on a cell takes
// its fighter off; dragging one avatar onto another cell swaps the two
// places, the avatars moving between the cells without being loaded again.
// Avatars are borrowed from the asset storage and given back when replaced,
// when the cell is disabled, and through the avatar manager when the screen
// closes. Main thread only.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/formation/FormationEvents.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::fighter
{
class Fighter;
}

namespace vask::zuv::formation
{
class FormationOwner;

class FormationRightPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    // The cells by place: 0 output, 2 the lord's, 3 shields, 4 aid; 1 and 5 none.
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // Redraws once after any number of lineup changes.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(int64_t, get_FormationID, ());
    KELTO_METHOD_DECL(void, FormationOwnerChangedHandler, (FormationEvents::E::Info * info));
    // One request at a time: a press while one is on its way does nothing.
    KELTO_METHOD_DECL(void, OperationBtnClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, RequestBattleCallback, (basal::ZuvResponse * response));

    KELTO_MEMBER(LudraEngine::GameObject*, powerLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, totemItem);
    KELTO_MEMBER(LudraEngine::GameObject*, playerItem);
    KELTO_MEMBER(LudraEngine::GameObject*, outputItem);
    KELTO_MEMBER(LudraEngine::GameObject*, shieldsItem);
    KELTO_MEMBER(LudraEngine::GameObject*, aidItem);
    KELTO_MEMBER(LudraEngine::GameObject*, operationLabel);
    KELTO_MEMBER(ObjectList*, fighterItemList);
    KELTO_MEMBER(bool, changed);
    KELTO_MEMBER(bool, locked);

private:
    void Listen(bool on);
};

class FormationItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    // While dragged an avatar stands in front of every cell.
    static constexpr float kDragDepth = -8;

    void Ctor() { avatarList = Kelto::New<ObjectList>(); }
    KELTO_METHOD_DECL(void, Start, ());
    // The drag, from the primary button and the pointer.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnClick, ());
    // Loads an avatar only when the fighter shown changes.
    KELTO_METHOD_DECL(void, UpdateByData, (fighter::Fighter * value));
    KELTO_METHOD_DECL(Kelto::Enumerator, DoLoad, (fighter::Fighter * value));
    KELTO_METHOD_DECL(void, LoadAvatarCallback, (LudraEngine::GameObject * loaded));
    KELTO_METHOD_DECL(void, AddAvatar, (LudraEngine::GameObject * value));
    KELTO_METHOD_DECL(void, MoveOver, (bool on));
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(fighter::Fighter*, get_Fighter, ()) { return Fighter; }
    KELTO_METHOD_DECL(void, set_Fighter, (fighter::Fighter * value)) { Fighter = value; }

    // The drag's three moments, world points from the interface camera:
    // the press on this cell, the move, and the release over the object
    // under the pointer (none outside every cell).
    KELTO_METHOD_DECL(void, BeginDrag, (LudraEngine::Vector3 point));
    KELTO_METHOD_DECL(void, DragTo, (LudraEngine::Vector3 point, LudraEngine::GameObject* over));
    KELTO_METHOD_DECL(void, Drop, (LudraEngine::GameObject * over));

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, bg1);
    KELTO_MEMBER(LudraEngine::GameObject*, rightPanel);
    KELTO_MEMBER(int32_t, index);
    KELTO_MEMBER(LudraEngine::GameObject*, avatar);
    KELTO_MEMBER(LudraEngine::GameObject*, lastItem);
    KELTO_MEMBER(LudraEngine::GameObject*, dragContainer);
    KELTO_MEMBER(ObjectList*, avatarList);
    KELTO_MEMBER(LudraEngine::Vector3, offset);
    KELTO_MEMBER(bool, draged);
    KELTO_MEMBER(uint32_t, doLoadID);
    KELTO_MEMBER(FormationOwner*, formationOwner);
    KELTO_MEMBER(fighter::Fighter*, Fighter);
};

class TotemItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    void Ctor() { avatarList = Kelto::New<ObjectList>(); }
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, UpdateByData, (fighter::Fighter * value));
    KELTO_METHOD_DECL(Kelto::Enumerator, DoLoad, (fighter::Fighter * value));
    KELTO_METHOD_DECL(void, LoadAvatarCallback, (LudraEngine::GameObject * loaded));
    // Takes the totem off.
    KELTO_METHOD_DECL(void, OnClick, ());
    KELTO_METHOD_DECL(void, OnDisable, ());

    KELTO_MEMBER(LudraEngine::GameObject*, rightPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, avatar);
    KELTO_MEMBER(fighter::Fighter*, fighter);
    KELTO_MEMBER(uint32_t, doLoadID);
    KELTO_MEMBER(ObjectList*, avatarList);
};
}  // namespace vask::zuv::formation
