/*
 * Both methods skip dead objects but decide differently when to destroy: Destroy asks whether the
 * game is playing, DestroyImmediate whether this is the editor. In the editor during play, the
 * first therefore defers and the second acts at once.
 */
#include "LudraUI/UI/Core/Misc.h"

#include "LudraEngine/Application.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"

namespace LudraEngine::UI
{
void Misc::Destroy(LudraEngine::Object* obj)
{
    if (!LudraEngine::Object::op_Implicit(obj))
        return;
    if (!LudraEngine::Application::get_isPlaying())
    {
        LudraEngine::Object::DestroyImmediate(obj);
        return;
    }
    if (auto* go = dynamic_cast<LudraEngine::GameObject*>(obj))
        go->get_transform()->set_parent(nullptr);
    LudraEngine::Object::Destroy(obj);
}

void Misc::DestroyImmediate(LudraEngine::Object* obj)
{
    if (!LudraEngine::Object::op_Implicit(obj))
        return;
    if (LudraEngine::Application::get_isEditor())
        LudraEngine::Object::DestroyImmediate(obj);
    else
        LudraEngine::Object::Destroy(obj);
}
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::Misc)
