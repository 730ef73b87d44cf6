// The role-creation screen of an account without a role on the server: a
// male and a female figure, a toggle each and a create button. The role is
// created under the account's open id; the name comes later.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace LudraEngine
{
class GameObject;
}
namespace TweenKit
{
class KitTween;
class TweenEvent;
}
namespace vask::zuv::basal
{
class ZuvResponse;
}

namespace vask::zuv::main
{
using basal::domain::Gender;

class CreateRoleController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(LudraEngine::GameObject*, maleRoleBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, femaleRoleBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, createRoleBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, male);
    KELTO_MEMBER(LudraEngine::GameObject*, female);
    KELTO_MEMBER(TweenKit::KitTween*, tw);
    KELTO_MEMBER(bool, selected);
    KELTO_MEMBER(LudraEngine::GameObject*, selectObj);
    KELTO_MEMBER(bool, createSucceed);
    KELTO_PROPERTY_DECL(LudraEngine::GameObject*, SelectObj, { return selectObj; }, { selectObj = value; })
    KELTO_PROPERTY_DECL(bool, CreateSucceed, { return createSucceed; }, { createSucceed = value; })

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, AddHandler, ());
    // The first frame picks a figure: a draw of 6 to 9 out of 0 to 9 the male.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(static bool, FirstChoiceIsMale, (int32_t draw)) { return draw >= 6; }
    KELTO_METHOD_DECL(void, SelectMaleHandler, (LudraEngine::GameObject * clicked));
    KELTO_METHOD_DECL(void, SelectFemaleHandler, (LudraEngine::GameObject * clicked));
    // The figure grows to 1.4 in 0.1 s, then shrinks to 1 in 0.2 s.
    KELTO_METHOD_DECL(void, DoLocalScale, (LudraEngine::GameObject * figure));
    KELTO_METHOD_DECL(void, FinishCallback, (TweenKit::TweenEvent * e));
    KELTO_METHOD_DECL(Gender, GetGender, ());
    KELTO_METHOD_DECL(void, EnterGameHandler, (LudraEngine::GameObject * clicked));
    KELTO_METHOD_DECL(void, CreateCallback, (basal::ZuvResponse * response));

private:
    void Select(LudraEngine::GameObject* button, LudraEngine::GameObject* figure, System::String* sound);
    void KillTween();
};
}  // namespace vask::zuv::main
