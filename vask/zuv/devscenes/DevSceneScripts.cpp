/*
 * Small scene scripts that try out animation, asset loading, JSON and grid layout from the
 * engine's Start, Update, OnGUI and OnAnimatorMove calls, with Trace writing to the debug log.
 * AvatarTrigger turns button presses into animator triggers on its children. TextLoad goes from
 * Start through the Load fiber to LoadTest, which parses the loaded text. UIGridTest adds a sprite
 * to its grid at the press of a button.
 */
#include "vask/zuv/devscenes/DevSceneScripts.h"

#include <cmath>
#include <string>

#include "LudraEngine/Animator.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GUI.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UI2DSprite.h"
#include "LudraEngine/TextAsset.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battlestage/AvatarTriggers.h"
#include "vask/zuv/context/GameInitiator.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/devscenes/DevSceneSamples.h"
#include "vask/zuv/devscenes/TestController.h"
#include "vask/zuv/devscenes/TestController2.h"
#include "vask/zuv/devscenes/TestEntry.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::devscenes
{
namespace
{
void Trace(const std::string& line)
{
    LudraEngine::Debug::Log(Kelto::Str(line));
}
}  // namespace

void AvatarTrigger::Start()
{
    GameInitiator::Init(GameInitiator::Callback::FromLambda([] {}));
    a = get_gameObject()->GetComponent<LudraEngine::Animator>();
}

void AvatarTrigger::OnGUI()
{
    using battlestage::AvatarState;
    static constexpr AvatarState kStates[] = {AvatarState::READY,    AvatarState::ATTACK_1, AvatarState::ATTACK_2,
                                              AvatarState::ATTACK_3, AvatarState::ATTACK_4, AvatarState::RUN,
                                              AvatarState::HURT,     AvatarState::CELEBRATE, AvatarState::DRAMA_1};
    // Nine buttons share a strip 500 wide, about 55.6 each, so the third starts near 111. The 9
    // here and in the loop must follow the length of kStates.
    constexpr float kWidth = 500.0f / 9.0f;
    for (int32_t i = 0; i < 9; ++i)
    {
        System::String* trigger = battlestage::AvatarTriggers::GetTriggerName(kStates[i]);
        if (LudraEngine::GUI::Button(LudraEngine::Rect(i * kWidth, 0, kWidth, 50), trigger))
            SetChildrenTrigger(static_cast<int32_t>(kStates[i]));
    }
}

void AvatarTrigger::SetChildrenTrigger(int32_t state)
{
    System::String* trigger = battlestage::AvatarTriggers::GetTriggerName(static_cast<battlestage::AvatarState>(state));
    LudraEngine::Transform* t = get_transform();
    // Direct children only: neither this object's own animator nor those of deeper descendants get
    // the trigger.
    for (int32_t i = 0; i < t->get_childCount(); ++i)
    {
        auto* animator = t->GetChild(i)->get_gameObject()->GetComponent<LudraEngine::Animator>();
        if (animator == nullptr)
            continue;
        Trace("AvatarTrigger: animator of " + t->GetChild(i)->get_gameObject()->get_name()->ToUTF8());
        a = animator;
        animator->SetTrigger(trigger);
    }
}

void TextLoad::Start()
{
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(Load()));
}

Kelto::Enumerator TextLoad::Load()
{
    auto* loading = Kelto::NotNull(Zuv::get_AS())
                        ->Load<LudraEngine::TextAsset>(Kelto::Str(BUNDLE_NAME), Kelto::Str(ASSET_NAME));
    // Yielding the operation lets whatever drives the fiber wait on it; the lines below read its
    // outcome and count on the load being over.
    co_yield static_cast<System::Object*>(loading);
    if (!loading->get_IsSucceed() || loading->get_Result() == nullptr)
    {
        Trace("TextLoad: the sample did not load");
        co_return;
    }
    LoadTest(loading->get_Result()->get_text());
}

void TextLoad::LoadTest(System::String* json)
{
    TestInfoList* list = Kelto::NotNull(util::JsonUtil::ToObject<TestInfoList>(json));
    // A missing list skips the loop, yet the object is still written back as JSON below, so the
    // log shows the round trip either way.
    for (int32_t i = 0; list->testInfoList != nullptr && i < list->testInfoList->get_Count(); ++i)
    {
        TestInfo* info = list->testInfoList->get_Item(i);
        Trace("TextLoad: name " + (info->Name != nullptr ? info->Name->ToUTF8() : std::string()) + ", age " +
              std::to_string(info->Age));
    }
    Trace("TextLoad: " + util::JsonUtil::ToJson(list)->ToUTF8());
}

void TestAnime::Update()
{
    LudraEngine::Animator* animator = Kelto::NotNull(static_cast<LudraEngine::Animator*>(controller));
    const float time = animator->GetCurrentAnimatorStateInfo(0).get_normalizedTime();
    Trace("TestAnime: normalized time " + std::to_string(time));
    // Rounding to hundredths lets the restart come just short of the end: 0.996 gives 100 and
    // restarts, 0.994 gives 99 and does not. Play then puts the state back to time 0 on layer 0,
    // the layer read above.
    if (std::lround(time * 100.0f) >= 100)
        animator->Play(Kelto::Str(STATE_NAME), 0, 0.0f);
}

void TestS::OnAnimatorMove()
{
    Trace("TestS: delta time " + std::to_string(LudraEngine::Time::get_deltaTime()));
    LudraEngine::Transform* t = get_transform();
    LudraEngine::Vector3 position = t->get_position();
    // The step is fixed per call and does not use the delta time logged above, so 100 calls move
    // the object one unit along x. The position is a local copy and has to be set back.
    position.x += 0.01f;
    t->set_position(position);
}

void UIGridTest::OnGUI()
{
    if (LudraEngine::GUI::Button(LudraEngine::Rect(0, 0, 100, 20), Kelto::Str("Add sprite")))
        AddSprite();
}

void UIGridTest::AddSprite()
{
    LudraEngine::GameObject* go = basal::ZuvLudraUtil::CreateGameObject<vask::widgets::UI2DSprite>(Kelto::Str("GridSprite"));
    basal::ZuvLudraUtil::AddChild(get_gameObject(), go);
    auto* sprite = go->GetComponent<vask::widgets::UI2DSprite>();
    sprite->set_sprite2D(mySprite);
    sprite->MakePixelPerfect();
    // The grid is told to lay out again once the new child is attached. It must sit on this same
    // object, the parent given to AddChild.
    Kelto::NotNull(get_gameObject()->GetComponent<vask::widgets::UIGrid>())->set_repositionNow(true);
}

void TestTweenController::AnimationEnd(System::String* what)
{
    Trace("TestTweenController: animation end " + (what != nullptr ? what->ToUTF8() : std::string()));
}

void DeclareDevSceneClasses()
{
    // The results are dropped, so the calls count for their effect alone. The list is kept by
    // hand: a new scene script needs its own line here.
    Kelto::ClassOf<TestEntry>();
    Kelto::ClassOf<TestController>();
    Kelto::ClassOf<TestController2>();
    Kelto::ClassOf<AvatarTrigger>();
    Kelto::ClassOf<TestAnime>();
    Kelto::ClassOf<TestS>();
    Kelto::ClassOf<TextLoad>();
    Kelto::ClassOf<UIGridTest>();
    Kelto::ClassOf<TestButtonController>();
    Kelto::ClassOf<TestTweenController>();
}
}  // namespace vask::zuv::devscenes

KELTO_DEFINE(vask::zuv::devscenes::AvatarTrigger)
KELTO_DEFINE(vask::zuv::devscenes::TextLoad)
KELTO_DEFINE(vask::zuv::devscenes::TestAnime)
KELTO_DEFINE(vask::zuv::devscenes::TestS)
KELTO_DEFINE(vask::zuv::devscenes::UIGridTest)
KELTO_DEFINE(vask::zuv::devscenes::TestButtonController)
KELTO_DEFINE(vask::zuv::devscenes::TestTweenController)
