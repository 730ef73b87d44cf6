/*
 * Shows a guide step on screen as a pointer, a shrinking ring and a text bubble, and moves the
 * guide on when the pointer is tapped. No step is passed in: the code asks the guide manager for
 * the current one when it needs it, so the manager must be on its step before a screen is enabled.
 * For the pointer and the bubble, enabling only raises a flag and a later Update does the layout,
 * while the ring starts at once. Other screens are opened and closed by key through the view
 * manager.
 */
#include "vask/zuv/guide/GuideScreens.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/guide/GuideManager.h"
#include "vask/zuv/guide/GuideModel.h"
#include "vask/zuv/guide/ZuvGuideLiterals.h"

namespace vask::zuv::basal
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using LudraEngine::Vector3;

namespace
{
LudraEngine::Transform* TransformOf(GameObject* obj)
{
    return Kelto::NotNull(Kelto::NotNull(obj)->get_transform());
}

// At (x, y) keeping its z.
void PlaceAt(GameObject* obj, float x, float y)
{
    const Vector3 at = TransformOf(obj)->get_localPosition();
    TransformOf(obj)->set_localPosition(Vector3(x, y, at.z));
}

// Null both without a manager and with a manager that has no step, so callers need just one check.
GuideStep* CurrentStep()
{
    GuideManager* manager = GuideManager::get_Current();
    return manager != nullptr ? manager->get_CurStep() : nullptr;
}

ViewManager* ScreenViews()
{
    return Kelto::NotNull(Zuv::get_ViewManager());
}

void CloseIfOpen(const char* key)
{
    if (ScreenViews()->IsOpened(Kelto::Str(key)))
        ScreenViews()->CloseView(Kelto::Str(key));
}

// Gone already when the whole scene is torn down, children first.
bool Alive(GameObject* obj)
{
    return LudraEngine::Object::op_Implicit(obj);
}

// Checks Alive first, so the OnDisable handlers can call it while the scene is being torn down.
void Hide(GameObject* obj)
{
    if (Alive(obj))
        obj->SetActive(false);
}
}  // namespace

// --- the pointer screen

void GuideUIController::Start()
{
    using Click = vask::widgets::UIEventListener::VoidDelegate;
    // The containers share one handler because at most one is shown per layout; the handler takes
    // the step from the manager, not from the object tapped.
    for (GameObject* pointer : {funOpenContainer.Get(), emptyContainer.Get(), identifyContainer.Get()})
        vask::widgets::UIEventListener::Get(Kelto::NotNull(pointer))->onClick =
            Click::Bind<&GuideUIController::GuideContainerClickHandler>(this);
    vask::widgets::UIEventListener::Get(Kelto::NotNull(bg.Get()))->onClick = Click::Bind<&GuideUIController::BgClickHandler>(this);
}

void GuideUIController::Update()
{
    if (!changed)
        return;
    // Cleared before the step is looked up. An enabling that finds no step has used up its layout,
    // and nothing is drawn until the screen is enabled again.
    changed = false;
    step = CurrentStep();
    if (step == nullptr)
        return;
    GameObject* pointer = nullptr;
    switch (step->GetDisplayType())
    {
    case GuideDisplayType::FUN_OPEN_GUIDE:
        pointer = funOpenContainer;
        break;
    case GuideDisplayType::EMPTY:
        pointer = emptyContainer;
        break;
    case GuideDisplayType::IDENTIFY_GUIDE:
        pointer = identifyContainer;
        break;
    // Other display types have no container here, so every pointer stays hidden.
    default:
        return;
    }
    Kelto::NotNull(pointer)->SetActive(true);
    PlaceAt(pointer, step->DisplayX, step->DisplayY);
    // With DisplayScale 1 the size is 1.3. Reversal negates x alone, giving (-1.3, 1.3, 1.3),
    // which mirrors the pointer left to right without turning it upside down.
    const float size = kPointerScale * step->DisplayScale;
    TransformOf(pointer)->set_localScale(Vector3(step->Reversal ? -size : size, size, size));
}

void GuideUIController::OnDisable()
{
    // Hides all the containers, not just the one in use, since the next enabling may show a step
    // of another display type.
    for (GameObject* pointer : {funOpenContainer.Get(), emptyContainer.Get(), identifyContainer.Get()})
        Hide(pointer);
}

void GuideUIController::GuideContainerClickHandler(GameObject*)
{
    // Fetched once and kept, because it is needed again after the views are closed.
    GuideManager* manager = Kelto::NotNull(GuideManager::get_Current());
    if (GuideStep* shown = manager->get_CurStep())
        shown->DoStep();
    ScreenViews()->CloseView(Kelto::Str(ViewKeys::GUIDE_MASK_VIEW));
    ScreenViews()->CloseView(Kelto::Str(ViewKeys::GUIDE_VIEW));
    CloseIfOpen(ViewKeys::INTRODUCE_BOX);
    CloseIfOpen(ViewKeys::GUIDE_ANIME_VIEW);
    // Last on purpose: the closing above belongs to the finished step, and must not hit views that
    // the next step may open.
    manager->DoNextStep();
}

void GuideUIController::BgClickHandler(GameObject*)
{
    vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Trigger(
        this, vask::zuv::TipBoxArgs::Create(Kelto::Str(L::kGuideBgTapHint), kHintSeconds));
    // A repeated tap gives another hint but leaves a ring that is already playing alone.
    if (!ScreenViews()->IsOpened(Kelto::Str(ViewKeys::GUIDE_ANIME_VIEW)))
        ScreenViews()->OpenView(Kelto::Str(ViewKeys::GUIDE_ANIME_VIEW), nullptr);
}

// --- the focus screen

void GuideAnimeUIController::OnEnable()
{
    GuideStep* shown = CurrentStep();
    GameObject* ring = Kelto::NotNull(anime.Get());
    // The manager opens the focus only while a step is shown.
    if (shown == nullptr)
        return;
    PlaceAt(ring, shown->DisplayX, shown->DisplayY);
    // The tween runs from the scale the ring has now to 0, so the start scale must be set first. A
    // second showing would otherwise begin at the 0 where the last one ended.
    TransformOf(ring)->set_localScale(Vector3(kStartScale, kStartScale, kStartScale));
    TweenKit::Tweens::Start(ring, kSeconds,
                            TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitScale), 0.0f)
                                ->SetOnComplete(TweenKit::TweenArgs::Complete::Bind<&GuideAnimeUIController::OnComplete>(this)));
}

void GuideAnimeUIController::OnComplete(TweenKit::TweenEvent*)
{
    // Reached from the end of the tween and from OnDisable, which passes null, so the event is not
    // read. The manager is tested here because CloseIfOpen insists on having one.
    if (Zuv::get_ViewManager() != nullptr)
        CloseIfOpen(ViewKeys::GUIDE_ANIME_VIEW);
}

// --- the introduction bubble

GuideIntroduceContent* GuideIntroduceContent::Create(IntroduceParam* param)
{
    auto* content = Kelto::New<GuideIntroduceContent>();
    // Keeps the record itself and copies no fields. The check here lets the getters use it
    // unchecked.
    content->param = Kelto::NotNull(param);
    return content;
}

float GuideIntroduceContent::get_X()
{
    return param->X;
}

float GuideIntroduceContent::get_Y()
{
    return param->Y;
}

bool GuideIntroduceContent::get_Reversal()
{
    return param->Reversal;
}

System::String* GuideIntroduceContent::get_Content()
{
    return param->Content;
}

void IntroduceBoxController::Update()
{
    if (!changed)
        return;
    // Counting from 0, the first three frames give 1, 2 and 3 and return; the fourth gives 4 and
    // goes on.
    rate += 1;
    if (rate <= kWaitFrames)
        return;
    rate = 0;
    changed = false;
    GuideStep* shown = CurrentStep();
    // Any missing link, from the manager down to the introduction, ends in null and leaves the
    // bubble hidden.
    GuideStepParam* extra = shown != nullptr ? shown->GuideStepParam.Get() : nullptr;
    IntroduceParam* introduce = extra != nullptr ? extra->Introduce.Get() : nullptr;
    if (introduce != nullptr)
        UpdateContent(GuideIntroduceContent::Create(introduce));

}

void IntroduceBoxController::UpdateContent(GuideIntroduceContent* content)
{
    Kelto::NotNull(content);
    LudraEngine::Transform* box = TransformOf(get_gameObject());
    box->set_localScale(Vector3(1, 1, 1));
    box->set_localPosition(Vector3(content->get_X(), content->get_Y(), 0));
    ZuvLudraUtil::SetLabelText(infoLabel, content->get_Content(), ZuvLudraUtil::Effect::Shadow);
    const bool mirrored = content->get_Reversal();
    const Vector3 scale = TransformOf(bg)->get_localScale();
    // Only the background is flipped. The label keeps its scale, so its text stays readable, and
    // moves to the other side instead: with infoX 90 it goes to x -90.
    TransformOf(bg)->set_localScale(Vector3(mirrored ? -1.0f : 1.0f, scale.y, scale.z));
    const Vector3 at = TransformOf(infoLabel)->get_localPosition();
    TransformOf(infoLabel)->set_localPosition(Vector3(mirrored ? -infoX : infoX, at.y, at.z));
    // Shown last, when place, text and side are settled.
    bg->SetActive(true);
}

void IntroduceBoxController::OnDisable()
{
    Hide(bg);
    // Emptied so that the old text does not show during the waiting frames of the next enabling.
    if (Alive(infoLabel))
        ZuvLudraUtil::SetLabelText(infoLabel, System::String::Empty(), ZuvLudraUtil::Effect::Shadow);
}

}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::GuideUIController)
KELTO_DEFINE(vask::zuv::basal::GuideAnimeUIController)
KELTO_DEFINE(vask::zuv::basal::GuideIntroduceContent)
KELTO_DEFINE(vask::zuv::basal::IntroduceBoxController)
