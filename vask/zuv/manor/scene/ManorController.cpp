/*
 * Runs the city scene: it scrolls a near and a far layer with the pointer and turns taps on
 * buildings into click events or locked tips. ManorManager::Init finds the ManorController on the
 * scene's root and calls its Init, which reads the geometry, sets up the buildings and subscribes
 * to events; until that is done Update does nothing. After it, Update handles press, drag and
 * release and lets a released layer glide to a stop. The controller reaches its buildings through
 * buildingList, while each BuildingController judges from its own mouse callbacks whether a press
 * was a tap.
 */
#include "vask/zuv/manor/scene/ManorController.h"

#include <string>
#include <utility>

#include "LudraEngine/Camera.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Input.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/contentTip/ContentTip.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"
#include "vask/zuv/guide/GuideManager.h"
#include "vask/zuv/guide/GuideModel.h"
#include "vask/zuv/manor/scene/ZuvManorSceneLiterals.h"
#include "vask/zuv/modules/package/ZuvPackageLiterals.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/shop/ShopTypes.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::manor
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;
using basal::domain::ZuvFuncSys;

namespace
{
basal::Properties* Values()
{
    return Zuv::GetPValue();
}

// Gives 0 both for a missing property set and for a missing key. Init relies on this: a width of 0
// falls back to the default, and a building id of 0 skips that shop.
int32_t IntValue(const char* key)
{
    basal::Properties* values = Values();
    return values != nullptr ? values->GetInt(Kelto::Str(key), 0) : 0;
}

float FloatValue(const char* key)
{
    basal::Properties* values = Values();
    return values != nullptr ? values->GetFloat(Kelto::Str(key), 0) : 0;
}

// Locked while the player's level is not known: the unlock levels compare
// with it, and the player's domain installs it.
// The function table's row of a function: its name, its opening level.
basal::domain::FuncSysModel* FunctionRow(int32_t funcSysType)
{
    auto* owner = DomainUtil::get_FuncSysOwner();
    return owner != nullptr ? owner->GetFuncSysModel(static_cast<ZuvFuncSys>(funcSysType)) : nullptr;
}

// The order of the tests matters: IsOpen is reached only once both the function table and the
// player's level are there.
bool FunctionOpen(int32_t funcSysType)
{
    auto* owner = DomainUtil::get_FuncSysOwner();
    return owner != nullptr && basal::domain::DomainHost::playerLevel != nullptr &&
           owner->IsOpen(static_cast<ZuvFuncSys>(funcSysType));
}

// True while nothing should take the pointer from the city: no blocking view
// is open and no widget lies under the pointer.
bool PointerFree()
{
    // A missing view manager counts as no blocking view, and the widget test below then decides
    // alone.
    basal::ViewManager* views = Zuv::get_ViewManager();
    if (views != nullptr && views->IsBlocking())
        return false;
    return !vask::widgets::UICamera::Raycast(LudraEngine::Input::get_mousePosition());
}
}  // namespace

// A RANGE that is already set is kept. Without the key it stays 0, and a later Start tries again.
void BuildingController::Start()
{
    if (RANGE == 0)
        RANGE = IntValue(L::kManorTapRangeKey);
}

// Fills what is still null, so repeated calls are cheap. It has to run before building gets
// another sprite: if building is this object's own renderer, a later first read would take the
// scenery picture for the building's.
void BuildingController::LookUp()
{
    if (buildingSprite == nullptr)
        if (auto* own = get_gameObject()->GetComponent<LudraEngine::SpriteRenderer>())
            buildingSprite = own->get_sprite();
    if (scenerySprite == nullptr && scenery != nullptr)
        scenerySprite = scenery->get_sprite();
    if (gameObjBC == nullptr)
        gameObjBC = get_gameObject()->GetComponent<LudraEngine::BoxCollider>();
}

// Turns on collider, name card and sprite before the object itself, so it appears complete. The
// name turns yellow here whatever the function's lock says; Tap still asks FunctionOpen.
void BuildingController::ShowBuilding()
{
    LookUp();
    if (gameObjBC != nullptr)
        gameObjBC->set_enabled(true);
    if (nameCard != nullptr)
        nameCard->SetActive(true);
    OpenBuilding(true);
    if (building != nullptr)
        building->set_sprite(buildingSprite);
    get_gameObject()->SetActive(true);
}

// The reverse of ShowBuilding. The object is deactivated but stays in the controller's
// buildingList, so ShowBuilding can find it again by id.
void BuildingController::UnShowBuilding()
{
    LookUp();
    if (gameObjBC != nullptr)
        gameObjBC->set_enabled(false);
    if (nameCard != nullptr)
        nameCard->SetActive(false);
    OpenBuilding(false);
    if (building != nullptr)
        building->set_sprite(scenerySprite);
    get_gameObject()->SetActive(false);
}

// Changes the colour of the name and nothing else: yellow for open, light grey for locked. Whether
// a tap is accepted is decided in Tap, not by this state.
void BuildingController::OpenBuilding(bool open)
{
    if (nameSR == nullptr && name != nullptr)
        nameSR = name->GetComponent<LudraEngine::SpriteRenderer>();
    if (nameSR != nullptr)
        nameSR->set_color(basal::domain::ZuvColors::GetColor(open ? basal::domain::ZuvColor::YELLOW
                                                                  : basal::domain::ZuvColor::LIGHT_GREY));
}

// Without a table row or a description the label keeps the text it has.
void BuildingController::ShowName()
{
    basal::domain::FuncSysModel* rule = FunctionRow(funcSysType);
    if (rule != nullptr && rule->get_Desc() != nullptr && LudraEngine::Object::op_Implicit(nameLabel))
        nameLabel->set_text(rule->get_Desc());
}

void BuildingController::CheckShowRedPoint(bool show)
{
    if (redPoint != nullptr)
        redPoint->SetActive(show);
}

// Begins a possible tap. OnMouseDrag can withdraw it, and OnMouseUp carries it out if it still
// stands.
void BuildingController::OnMouseDown()
{
    pressed = true;
    downPos = LudraEngine::Input::get_mousePosition();
}

// Compares horizontal movement alone, the direction in which the city scrolls. Once withdrawn, the
// tap does not come back when the pointer returns to where it started.
void BuildingController::OnMouseDrag()
{
    if (pressed && !StaysTap(downPos.x, LudraEngine::Input::get_mousePosition().x))
        pressed = false;
}

void BuildingController::OnMouseUp()
{
    // Tested at the release, so a blocking view that opened during the press stops the tap as
    // well.
    if (pressed && PointerFree())
        Tap();
    pressed = false;
}

// The sound plays for open and locked buildings alike; the lock then chooses between the click
// event and the tip.
void BuildingController::Tap()
{
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(main::ZuvAudioName::COMMON_OPENUI(), false);
    if (FunctionOpen(funcSysType))
        AnnounceTap();
    else
        ManorController::TipLocked(this, funcSysType);
}

// Tells an answered tap by the view manager's request count: 7 before the event and 8 after it
// means that a listener asked for a view. The listener must do so while Trigger runs, as a later
// request is not seen here. Without a view manager the tap counts as unanswered and the warning is
// logged.
bool BuildingController::AnnounceTap()
{
    basal::ViewManager* views = Zuv::get_ViewManager();
    const int32_t asked = views != nullptr ? views->get_OpenRequests() : 0;
    ManorEvents::get_INS()->onBuildingClick->Trigger(this, BuildingClickArgs::Create(BuildingInfo::Create(id)));
    if (views != nullptr && views->get_OpenRequests() != asked)
        return true;
    // Every building's module answers its tap with a screen: a tap nothing
    // answers is a module missing from this run's configuration.
    basal::domain::FuncSysModel* rule = FunctionRow(funcSysType);
    std::string warning = "A tap on the ";
    warning += get_gameObject()->get_name()->ToUTF8();
    warning += " building (";
    warning += rule != nullptr && rule->get_Desc() != nullptr ? rule->get_Desc()->ToUTF8() + ", " : std::string();
    warning += "function " + std::to_string(funcSysType) + ") opened nothing: no module answers it";
    LudraEngine::Debug::LogWarning(Kelto::Str(warning));
    return false;
}

bool ManorController::IsFunctionOpen(int32_t funcSysType)
{
    return FunctionOpen(funcSysType);
}

// Fills the first {0} with the opening level and the first {1} with the description; the 3 is the
// length of such a mark. For level 12 and "Market" the marks become 12 and Market. The level goes
// in first, so a {0} inside a description is left alone. Without a table row the level reads "?"
// and the description is empty.
void ManorController::TipLocked(System::Object* sender, int32_t funcSysType)
{
    basal::domain::FuncSysModel* rule = FunctionRow(funcSysType);
    std::string tip = L::kManorLockedTipFormat;
    const std::string level = rule != nullptr ? std::to_string(rule->get_OpenLevel()) : "?";
    const std::string desc = rule != nullptr && rule->get_Desc() != nullptr ? rule->get_Desc()->ToUTF8() : "";
    for (auto [mark, text] : {std::pair<const char*, const std::string*>{"{0}", &level}, {"{1}", &desc}})
        if (const size_t at = tip.find(mark); at != std::string::npos)
            tip.replace(at, 3, *text);
    MainEvents::get_INS()->onRequestTipBoxOpen->Trigger(sender, TipBoxArgs::Create(Kelto::Str(tip), 1.5f));
}

void ManorController::Ctor()
{
    buildingList = Kelto::New<Buildings>();
    nearWidth = DEFAULT_WIDTH_NEAR;
    farWidth = DEFAULT_WIDTH_FAR;
    leftLimitX = 7.38f;
    rightLimitX = -7.38f;
    ratio = 1;
}

// Limits are half the surplus over DESIGN_WIDTH, less the margin, divided by 100. With near 600
// wider, a left margin of 20 and a right one of 50, half is 300 and the limits are 2.8 and -2.5.
// With far 300 wider the ratio is 300 / 600 = 0.5. When near equals DESIGN_WIDTH the old ratio
// stays, which avoids a division by zero.
void ManorController::SetGeometry(int32_t near, int32_t far, float leftMargin, float rightMargin)
{
    nearWidth = near;
    farWidth = far;
    const int32_t half = (near - DESIGN_WIDTH) / 2;
    leftLimitX = (static_cast<float>(half) - leftMargin) / 100;
    rightLimitX = (static_cast<float>(half) - rightMargin) / -100;
    if (near != DESIGN_WIDTH)
        ratio = static_cast<float>(far - DESIGN_WIDTH) / static_cast<float>(near - DESIGN_WIDTH);
}

// Sets the scene up once; later calls return at the guard. The layers come first because
// UpdatePositionX needs their transforms, and the building list is filled before the loops that
// read it. inited is set last, so Update does not touch a half-prepared scene.
void ManorController::Init()
{
    if (inited)
        return;
    farLayerTrans = Kelto::NotNull(farLayer)->get_transform();
    nearLayerTrans = Kelto::NotNull(nearLayer)->get_transform();
    padValue = static_cast<float>(IntValue(L::kManorPadKey));
    // Missing widths keep the pictures' own: a width of 0 would put both
    // limits past the screen's half and the ratio below zero.
    const int32_t near = IntValue(L::kManorNearWidthKey);
    const int32_t far = IntValue(L::kManorFarWidthKey);
    SetGeometry(near > 0 ? near : DEFAULT_WIDTH_NEAR, far > 0 ? far : DEFAULT_WIDTH_FAR, FloatValue(L::kManorLeftMarginKey),
                FloatValue(L::kManorRightMarginKey));
    // A layout that lists no building has those of the near layer, in
    // hierarchy order: a layout written without the list still taps.
    if (buildingList->get_Count() == 0)
    {
        // The true asks for inactive children too, so buildings that start hidden are listed and
        // can be shown later.
        Kelto::Array<BuildingController*>* found = nearLayer->GetComponentsInChildren<BuildingController>(true);
        for (int32_t i = 0; i < found->m_Length; ++i)
            buildingList->Add((*found)[i]->get_gameObject());
    }
    if (basal::domain::DomainHost::playerLevel == nullptr)
        LudraEngine::Debug::LogWarning(
            Kelto::Str("The city's buildings show locked: the player's level is not known (the player domain is not registered)"));
    for (int32_t i = 0, n = buildingList->get_Count(); i < n; ++i)
        if (BuildingController* b = BuildingAt(i))
        {
            b->OpenBuilding(FunctionOpen(b->funcSysType));
            b->ShowName();
            b->CheckShowRedPoint(contentTip::ZuvContentTipTypes::IsShowTip(static_cast<contentTip::ContentTipType>(b->contentTipType)));
        }
    // The timed shops' buildings stand while their shop is open; without a
    // shop owner they stay hidden.
    auto* shops = basal::domain::DomainUtil::GD<shop::ShopOwner>();
    if (shops == nullptr)
        LudraEngine::Debug::LogWarning(Kelto::Str("The city shows no timed shops: the shop owner is not registered"));
    // Runs after the loop that colours names by lock, so a shop that is showing ends up with the
    // yellow name from ShowBuilding.
    for (auto [key, type] : {std::pair{L::kManorMysticalBuildingKey, shop::ShopType::MYSTICAL},
                             std::pair{L::kManorBlackMarketBuildingKey, shop::ShopType::BLACK}})
    {
        const int32_t building = IntValue(key);
        if (building == 0)
            continue;
        if (shops != nullptr && shops->IsAppear(type))
            ShowBuilding(building);
        else
            UnShowBuilding(building);
    }
    Listen();
    // The starting position, which passes through ClampX like any other and so respects a narrow
    // layout.
    UpdatePositionX(2.01f);
    LudraEngine::Debug::Log(Kelto::Str("The city scene is ready"));
    inited = true;
}

// Called once, behind Init's guard, so the handlers are not added twice. The content tip handler
// passes a tip type and the show and hide handlers an id, which picks the matching FindBuilding;
// an argument that matches no building is ignored.
void ManorController::Listen()
{
    ManorEvents* events = ManorEvents::get_INS();
    events->onOpenModule->Add(ManorEvents::E<FuncSycArgs*>::Handler::FromLambda([this](auto* info) {
        if (info->Args != nullptr)
            Zuv::RunFiber(DelayOpenBuilding(info->Args->FuncSysList).Get());
    }));
    events->onShowBuilding->Add(ManorEvents::E<ShowBuildingArgs*>::Handler::FromLambda([this](auto* info) {
        if (info->Args != nullptr)
            ShowBuilding(info->Args->ID);
    }));
    contentTip::ContentTipEvents::get_INS()->onContentTip->Add(contentTip::ContentTipEvents::E::Handler::FromLambda([this](auto* info) {
        if (info->Args == nullptr)
            return;
        if (BuildingController* b = FindBuilding(info->Args->Type))
            b->CheckShowRedPoint(info->Args->IsShow);
    }));
    events->onUnShowBuilding->Add(ManorEvents::E<ShowBuildingArgs*>::Handler::FromLambda([this](auto* info) {
        if (info->Args != nullptr)
            UnShowBuilding(info->Args->ID);
    }));
    basal::GuideEvents::get_INS()->onBuildingShowed->Add(basal::GuideEvents::E::Handler::FromLambda([this](auto* info) {
        if (info->Args != nullptr)
            ShowGuideBuilding(info->Args->get_GuideStepID());
    }));
}

// Scrolls the city so that the step's building comes to x = 0. A building at local x 3 in a layer
// scaled by 2 asks for -6, which UpdatePositionX then clamps. A step without a building type
// leaves the city where it is, and so does an unknown type name, which is logged.
void ManorController::ShowGuideBuilding(int32_t stepID)
{
    basal::GuideManager* guide = basal::GuideManager::get_Current();
    basal::GuideStep* step = guide != nullptr ? guide->GetGuideStep(stepID) : nullptr;
    if (step == nullptr || System::String::IsNullOrEmpty(step->BuildingType))
        return;
    BuildingType type{};
    try
    {
        type = util::Enums::ToEnum<BuildingType>(step->BuildingType);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        LudraEngine::Debug::LogError(Kelto::Str("city: guide step " + std::to_string(stepID) + " names no building: " + e.what()));
        return;
    }
    const float scale = Kelto::NotNull(nearLayer.Get())->get_transform()->get_localScale().x;
    for (int32_t i = 0, n = buildingList->get_Count(); i < n; ++i)
        if (BuildingController* b = BuildingAt(i); b != nullptr && b->id == type)
            UpdatePositionX(-(b->get_transform()->get_localPosition().x * scale));
}

// leftLimitX is the upper bound and rightLimitX the lower one. With 7.38 and -7.38, an x of 9
// becomes 7.38, -9 becomes -7.38 and 2 stays.
float ManorController::ClampX(float x)
{
    float a = leftLimitX < x ? leftLimitX : x;
    if (a < rightLimitX)
        a = rightLimitX;
    return a;
}

// Clamps first, so callers may pass any x, and moves the far layer by the clamped value times
// ratio: at 4 with a ratio of 0.5 it stands at 2, which gives the impression of depth.
void ManorController::UpdatePositionX(float x)
{
    const float a = ClampX(x);
    LudraEngine::Vector3 nearAt = Kelto::NotNull(nearLayerTrans)->get_localPosition();
    nearAt.x = a;
    nearLayerTrans->set_localPosition(nearAt);
    LudraEngine::Vector3 farAt = Kelto::NotNull(farLayerTrans)->get_localPosition();
    farAt.x = a * ratio;
    farLayerTrans->set_localPosition(farAt);
}

// Moves by speed times frame time, then takes padValue off the speed, once a call and not by time.
// With padValue 1 a speed of 3.5 gives steps at 3.5, 2.5 and 1.5, and the remaining 0.5 is too
// slow to move anything. As the speed exceeds padValue before the subtraction, it cannot change
// sign.
float ManorController::FlingStep(float x, float deltaTime)
{
    if (!(speedX > padValue || speedX < -padValue))
        return x;
    const float next = ClampX(x + speedX * deltaTime);
    speedX += speedX > 0 ? -padValue : padValue;
    return next;
}

// A downX of 0 means that no press was recorded, as after one on a widget, and then the speed is
// left alone. From 1 to 3 in half a second gives a speed of 4.
void ManorController::Release(float x, float time)
{
    // A release in the press's own instant would divide by zero: no fling.
    if (downX != 0 && time != downTime)
        speedX = (x - downX) / (time - downTime);
    downX = 0;
}

void ManorController::Update()
{
    if (!inited)
        return;
    // Comes before the glide, so the position read below includes this frame's drag, and a release
    // starts gliding in the same frame.
    PointerFrame();
    const float x = Kelto::NotNull(nearLayerTrans)->get_localPosition().x;
    if (const float next = FlingStep(x, LudraEngine::Time::get_deltaTime()); next != x)
        UpdatePositionX(next);
}

void ManorController::PointerFrame()
{
    LudraEngine::Camera* camera = LudraEngine::Camera::get_main();
    if (camera == nullptr)
        return;
    const LudraEngine::Vector3 pointer = LudraEngine::Input::get_mousePosition();
    System::String* button = Kelto::Str(L::kManorPointerButton);
    if (!draged && LudraEngine::Input::GetButtonDown(button) && !Zuv::IsInBattle && PointerFree())
    {
        LudraEngine::RaycastHit hit{};
        if (LudraEngine::Physics::Raycast(camera->ScreenPointToRay(pointer), hit))
        {
            draged = true;
            const LudraEngine::Vector3 origin = camera->WorldToScreenPoint(nearLayerTrans->get_position());
            // The distance on screen from the layer's origin to the pointer, kept for the whole
            // drag so the layer does not jump to the pointer. Pressed at 500 with the origin at
            // 420, the offset is 80, and a pointer at 530 puts the origin at 450. The z part gives
            // the layer's depth back to ScreenToWorldPoint.
            offset = LudraEngine::Vector3(pointer.x - origin.x, pointer.y - origin.y, pointer.z - origin.z);
        }
        // Recorded even when the ray hits nothing: such a press does not drag, but its release can
        // still set a fling speed.
        downX = camera->ScreenToWorldPoint(pointer).x;
        downTime = LudraEngine::Time::get_time();
    }
    if (draged)
        UpdatePositionX(camera->ScreenToWorldPoint(LudraEngine::Vector3(pointer.x - offset.x, pointer.y - offset.y,
                                                                        pointer.z - offset.z)).x);
    if (LudraEngine::Input::GetButtonUp(button))
        Release(camera->ScreenToWorldPoint(pointer).x, LudraEngine::Time::get_time());
    // Cleared after the last drag position and the release were handled, so the frame of the
    // release still counts as dragging.
    draged = draged && !LudraEngine::Input::GetButtonUp(button);
}

// Null for an empty slot or an object without the component, so callers check the result.
BuildingController* ManorController::BuildingAt(int32_t index)
{
    LudraEngine::GameObject* go = buildingList->get_Item(index);
    return go != nullptr ? go->GetComponent<BuildingController>() : nullptr;
}

// The first match in list order wins, hidden buildings included.
BuildingController* ManorController::FindBuilding(int32_t id)
{
    for (int32_t i = 0, n = buildingList->get_Count(); i < n; ++i)
        if (BuildingController* b = BuildingAt(i); b != nullptr && static_cast<int32_t>(b->id) == id)
            return b;
    return nullptr;
}

BuildingController* ManorController::FindBuilding(contentTip::ContentTipType kind)
{
    for (int32_t i = 0, n = buildingList->get_Count(); i < n; ++i)
        if (BuildingController* b = BuildingAt(i); b != nullptr && b->contentTipType == static_cast<int32_t>(kind))
            return b;
    return nullptr;
}

void ManorController::ShowBuilding(int32_t id)
{
    if (BuildingController* b = FindBuilding(id))
        b->ShowBuilding();
}

void ManorController::UnShowBuilding(int32_t id)
{
    if (BuildingController* b = FindBuilding(id))
        b->UnShowBuilding();
}

void ManorController::CheckShowRedPoint(BuildingController* building, bool show)
{
    Kelto::NotNull(building)->CheckShowRedPoint(show);
}

// Waits 0.2 s, then turns the names of all buildings with one of the opened functions yellow. The
// Ref is taken before the wait because the event's list is needed after it. A null list opens
// nothing.
Kelto::Enumerator ManorController::DelayOpenBuilding(FuncSycArgs::Ids* opened)
{
    Kelto::Ref<FuncSycArgs::Ids> ids = opened;
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(0.2f);
    for (int32_t k = 0, m = ids != nullptr ? ids->get_Count() : 0; k < m; ++k)
        for (int32_t i = 0, n = buildingList->get_Count(); i < n; ++i)
            if (BuildingController* b = BuildingAt(i); b != nullptr && b->funcSysType == ids->get_Item(k))
                b->OpenBuilding(true);
}

ManorManager* ManorManager::Create()
{
    return Kelto::New<ManorManager>();
}

// The root must carry a ManorController; the scene takes no pointer input before this call has
// finished.
void ManorManager::Init(LudraEngine::GameObject* root)
{
    manorGO = root;
    controller = Kelto::NotNull(root)->GetComponent<ManorController>();
    Kelto::NotNull(static_cast<ManorController*>(controller))->Init();
}
}  // namespace vask::zuv::manor

KELTO_DEFINE(vask::zuv::manor::BuildingController)
KELTO_DEFINE(vask::zuv::manor::ManorController)
KELTO_DEFINE(vask::zuv::manor::ManorManager)
