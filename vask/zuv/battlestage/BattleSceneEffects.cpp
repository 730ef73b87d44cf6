/*
 * Builds the cut-in out of sprite objects and throws drop boxes that each run a coroutine of their
 * own. Show assembles up to four parts, slides the portrait by a tween and sets the showing flag,
 * which bars another Show until DoHide has destroyed the parts. GenerateBoxes starts a fiber that
 * clones one box a frame and gives it its award; from there the box goes by itself through Start,
 * set_MoveValue and OnMoveComplete. Callers wait on a SimpleCResult; the one for the boxes tells
 * that the last was made, not that it has landed.
 */
#include "vask/zuv/battlestage/BattleSceneEffects.h"

#include <string>

#include "LudraEngine/Animator.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/Random.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageLayers.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::battlestage
{
namespace sceneeffects
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using LudraEngine::Vector3;

// The screen the cut-in is laid out for, in pixels, and its pixels a unit.
constexpr float kScreenWidth = 1280;
constexpr float kScreenHeight = 720;
constexpr float kPixelsPerUnit = 100;

// The key a picture is looked up by: "figures/hero_a" gives "hero_a", a name without a slash is
// its own key, and a null name gives an empty one.
System::String* KeyOf(LudraEngine::Sprite* sprite)
{
    const std::string name = sprite->get_name() != nullptr ? sprite->get_name()->ToUTF8() : "";
    const size_t slash = name.rfind('/');
    return Kelto::Str(slash == std::string::npos ? name : name.substr(slash + 1));
}

// Maps 0..1 onto 0..1, slow at both ends: 0.25 gives about 0.016 and 0.75 about 0.984. The halves
// meet at 0.5, where each formula yields 0.5, so the motion has no jump.
float EaseInOutQuint(float t)
{
    if (t < 0.5f)
        return 16 * t * t * t * t * t;
    const float u = -2 * t + 2;
    return 1 - u * u * u * u * u / 2;
}
}  // namespace sceneeffects
using namespace sceneeffects;

// --- UniqueSkillController ---------------------------------------------------

void UniqueSkillController::FillMaps()
{
    // Fresh maps on each call, so a refill keeps nothing of the former lists. A null list leaves
    // its map empty, and of two pictures with the same key the later one wins.
    avatarIconMap = Kelto::New<SpriteMap>();
    skillNameMap = Kelto::New<SpriteMap>();
    for (auto [list, map] : {std::pair{AvatarIconList.Get(), avatarIconMap.Get()}, std::pair{SkillNameList.Get(), skillNameMap.Get()}})
        for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
            if (LudraEngine::Sprite* sprite = list->get_Item(i))
                map->set_Item(KeyOf(sprite), sprite);
}

void UniqueSkillController::Start()
{
    FillMaps();
    LudraEngine::Transform* t = get_transform();
    LudraEngine::Transform* parent = t->get_parent();
    Vector3 at = t->get_localPosition();
    // The layer's depth is turned into one relative to the parent: for a layer at 20 under a
    // parent at 5 the local z becomes 15. Only the direct parent is taken into account.
    at.z = StageLayers::GetZ(StageLayer::BEHIND_ALL_AVATAR) - (parent != nullptr ? parent->get_localPosition().z : 0);
    t->set_localPosition(at);
}

// Makes one sprite object under this controller. The caller must keep the returned object in its
// field, as DoHide destroys only what the four part fields hold.
GameObject* UniqueSkillController::Part(const char* name, LudraEngine::Sprite* sprite, Vector3 at)
{
    GameObject* part = basal::ZuvLudraUtil::CreateGameObject<LudraEngine::SpriteRenderer>(Kelto::Str(name));
    basal::ZuvLudraUtil::AddChild(get_gameObject(), part, at);
    part->GetComponent<LudraEngine::SpriteRenderer>()->set_sprite(sprite);
    return part;
}

basal::SimpleCResult* UniqueSkillController::Show(System::String* avatarID, int64_t skillID, battle::Camp camp)
{
    if (showing)
        return nullptr;
    // Show may come before Start has run, so the maps are filled on demand.
    if (avatarIconMap == nullptr)
        FillMaps();
    showing = true;
    auto* result = Kelto::New<basal::SimpleCResult>();
    bgObj = Part(L::kCutInBgName, Bg, Vector3(0, 0, 0));
    const bool attacking = camp == battle::Camp::ATTACK;
    LudraEngine::Sprite* portrait = nullptr;
    if (avatarID != nullptr && avatarIconMap->TryGetValue(avatarID, portrait) && portrait != nullptr)
    {
        // Places the portrait by its centre so that its outer and top edges touch the screen's:
        // one of 4 by 4 pixels rests at x 6.38, or -6.38 for the attacker, and y 3.58.
        const LudraEngine::Rect r = portrait->get_rect();
        const float s = attacking ? -1.0f : 1.0f;
        const Vector3 at((kScreenWidth - r.get_width()) / kPixelsPerUnit * 0.5f * s,
                         (kScreenHeight - r.get_height()) / kPixelsPerUnit * 0.5f, -0.3f);
        avatarIconObj = Part(L::kCutInPortraitName, portrait, at);
        avatarIconObj->get_transform()->set_localScale(attacking ? Vector3(1, 1, 1) : Vector3(-1, 1, 1));
    }
    // The name's backing lies at -100 and the name at -100.5: the smaller z is nearer the camera,
    // so the name stays readable on it.
    nameBgObj = Part(L::kCutInNameBgName, NameBg, Vector3(-0.7f, 1, -100));
    LudraEngine::Sprite* name = nullptr;
    if (skillNameMap->TryGetValue(Kelto::Str(std::to_string(skillID)), name) && name != nullptr)
        nameObj = Part(L::kCutInNameName, name, Vector3(0, 0.9f, -100.5f));
    GameObject* slid = avatarIconObj;
    if (slid == nullptr)
    {
        // Without a portrait nothing slides in.
        result->SetSucceed();
        return result;
    }
    LudraEngine::Transform* t = slid->get_transform();
    // The resting place is read before the portrait is moved one unit outwards, and the tween
    // brings it back there: the attacker's goes from -7.38 to -6.38.
    const Vector3 rest = t->get_localPosition();
    t->set_localPosition(Vector3(rest.x + (attacking ? -1.0f : 1.0f), rest.y, rest.z));
    // The lambda runs after this call has returned, so it captures a reference of its own to the
    // result.
    Kelto::Ref<basal::SimpleCResult> done = result;
    TweenKit::Tweens::Start(slid, kSlideSeconds,
                            TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitPosition), rest)
                                ->SetEase(TweenKit::TweenEase::EaseOutQuint)
                                ->SetTimeScale(LudraEngine::Time::get_timeScale())
                                ->SetOnComplete(TweenKit::TweenArgs::Complete::FromLambda(
                                    [done](TweenKit::TweenEvent*) { done->SetSucceed(); })));
    return result;
}

basal::SimpleCResult* UniqueSkillController::Hide()
{
    if (!showing)
        return nullptr;
    auto* result = Kelto::New<basal::SimpleCResult>();
    DoHide();
    result->SetSucceed();
    return result;
}

// The teardown behind Hide, which can also be called directly and so checks the flag for itself.
void UniqueSkillController::DoHide()
{
    if (!showing)
        return;
    for (GameObject* part : {bgObj.Get(), avatarIconObj.Get(), nameBgObj.Get(), nameObj.Get()})
        if (part != nullptr)
            LudraEngine::Object::Destroy(part);
    showing = false;
    // The fields must be emptied, since Show sets the portrait and name only when their pictures
    // are found, and takes a portrait field that isn't null for one to slide in.
    bgObj = nullptr;
    avatarIconObj = nullptr;
    nameBgObj = nullptr;
    nameObj = nullptr;
}

// --- DropAwardBoxContainerController -----------------------------------------

basal::SimpleCResult* DropAwardBoxContainerController::GenerateBoxes(Vector3 origin, AwardList* awardList)
{
    auto* result = Kelto::New<basal::SimpleCResult>();
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DoGenerateBoxes(origin, awardList, result)));
    return result;
}

Kelto::Enumerator DropAwardBoxContainerController::DoGenerateBoxes(Vector3 origin, AwardList* awardList,
                                                                  basal::SimpleCResult* result)
{
    // The fiber goes on over many frames after GenerateBoxes has returned, so it holds its own
    // references to the result and the list.
    Kelto::Ref<basal::SimpleCResult> done = result;
    Kelto::Ref<AwardList> awards = awardList;
    for (int32_t a = 0; awards != nullptr && a < awards->get_Count(); ++a)
    {
        basal::domain::Award* award = awards->get_Item(a);
        if (award == nullptr || !award->IsGoods())
        {
            LudraEngine::Debug::LogWarning(Kelto::Str("A drop box carries goods only; an award of item " +
                                                      std::to_string(award != nullptr ? award->get_ItemID() : 0) +
                                                      " is skipped"));
            continue;
        }
        int32_t boxes = award->get_Num();
        if (boxes > kMaxBoxes)
        {
            LudraEngine::Debug::LogWarning(Kelto::Str("A drop of " + std::to_string(boxes) + " boxes shows " +
                                                      std::to_string(kMaxBoxes)));
            boxes = kMaxBoxes;
        }
        // A count of zero or less makes no box and takes no frame.
        for (int32_t i = 0; i < boxes; ++i)
        {
            const float r = LudraEngine::Random::Range(-1.0f, 2.0f);
            // Each box of an award lies 0.01 nearer the camera than the one before, so overlapping
            // boxes have a fixed order: the third is at origin.z - 0.02. The steps begin anew with
            // the next award.
            const Vector3 at(origin.x + r, origin.y, origin.z - float(i) / 100.0f);
            GameObject* box = basal::ZuvLudraUtil::CloneTo(Kelto::NotNull(dropAwardBoxPrototype.Get()), get_gameObject());
            box->get_transform()->set_position(at);
            // The award is set before the box is activated, because the box's Start reads it to
            // choose the icon.
            Kelto::NotNull(box->GetComponent<DropAwardBoxController>())->award = award;
            box->SetActive(true);
            // The pause also follows the last box, so the result succeeds one frame after it. With
            // a null list, or when no award makes a box, it succeeds without any pause.
            co_yield nullptr;
        }
    }
    done->SetSucceed();
}

// --- DropAwardBoxController --------------------------------------------------

void DropAwardBoxController::Ctor()
{
    // What the flight ends at: the box shrinks from 0.5 to 0.3 of its size and the icon turns grey
    // at a tenth of its opacity.
    scaleTo = Vector3(0.3f, 0.3f, 1);
    colorTo = LudraEngine::Color(0.5f, 0.5f, 0.5f, 0.1f);
}

// The box's whole life, 3 to 3.2 seconds: 1.5 of wobble, 0.5 to 0.7 of rest, 1 of flight.
Kelto::Enumerator DropAwardBoxController::Start()
{
    LudraEngine::Animator* wobble = animator;
    // With an animator its object is the one that flies and shrinks, otherwise this object itself.
    boxTransform = wobble != nullptr ? wobble->get_gameObject()->get_transform() : get_transform();
    moveDestTransform = moveDest != nullptr ? moveDest->get_transform() : nullptr;
    if (main::IconManager* icons = Zuv::IconManager)
        if (basal::domain::Award* carried = award)
            if (GameObject* icon = icons->GetIcon(carried->GetModel()))
            {
                iconTransform = icon->get_transform();
                basal::ZuvLudraUtil::AddChild(boxTransform->get_gameObject(), icon, Vector3(0, 0, 0));
            }
    boxTransform->set_localScale(Vector3(0.5f, 0.5f, 1));
    if (wobble != nullptr)
        wobble->set_enabled(true);
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(kWobbleSeconds);
    if (wobble != nullptr)
        wobble->set_enabled(false);
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(LudraEngine::Random::Range(0.5f, 0.7f));
    // Take-off is recorded after the rest, with the animator off, and before the first
    // set_MoveValue, which interpolates from these two values.
    moveFrom = boxTransform->get_position();
    scaleFrom = boxTransform->get_localScale();
    // The flight eases in and out over a second of game time.
    for (float t = 0;;)
    {
        t += LudraEngine::Time::get_deltaTime() / kFlightSeconds;
        if (t >= 1)
            break;
        set_MoveValue(EaseInOutQuint(t));
        co_yield nullptr;
    }
    // The loop leaves before it uses a progress of 1 or more, so the end is set here exactly,
    // whatever the length of the last frame.
    set_MoveValue(1);
    OnMoveComplete();
}

void DropAwardBoxController::set_MoveValue(float value)
{
    v = value;
    LudraEngine::Transform* box = boxTransform;
    if (box == nullptr)
        return;
    // The destination is read anew on each step, so the box follows one that moves. Without a
    // destination it shrinks where it is.
    const Vector3 to = moveDestTransform != nullptr ? moveDestTransform->get_position() : moveFrom;
    box->set_position(Vector3::Lerp(moveFrom, to, value));
    box->set_localScale(Vector3::Lerp(scaleFrom, scaleTo, value));
    if (value > 0.7f && iconTransform != nullptr)
    {
        auto* renderers = iconTransform->get_gameObject()->GetComponentsInChildren<LudraEngine::SpriteRenderer>();
        for (int32_t i = 0; renderers != nullptr && i < renderers->get_Length(); ++i)
        {
            LudraEngine::SpriteRenderer* r = (*renderers)[i];
            // Each step starts from the colour the last one left, so the fade builds up: an
            // opacity of 1 falls to 0.28 at value 0.8 and to about 0.12 at a following 0.9. At 1
            // the colour is exactly colorTo.
            r->set_color(LudraEngine::Color::Lerp(r->get_color(), colorTo, value));
        }
    }
}

// With no current stage or battlefield nothing is counted, but the box is still destroyed.
void DropAwardBoxController::OnMoveComplete()
{
    BattleStage* stage = BattleStage::GetCurrent();
    if (StageBattlefield* field = stage != nullptr ? stage->get_Battlefield() : nullptr)
        field->AddDropAward(award);
    LudraEngine::Object::Destroy(get_gameObject());
}

void DropAwardBoxController::OnDisable()
{
    tweener = nullptr;
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::UniqueSkillController)
KELTO_DEFINE(vask::zuv::battlestage::DropAwardBoxContainerController)
KELTO_DEFINE(vask::zuv::battlestage::DropAwardBoxController)
