/*
 * Gives the guild screens their shared steps: writing labels, converting text, raising tips and
 * boxes, opening views and reaching services. Label writers first check for a label component and
 * then pass the text on with a fixed effect. Tips and pop-up boxes go out as events, while confirm
 * boxes and views go through their managers. The getters for owners and services insist on a
 * result, so the screens use them without null tests. The functions keep no state of their own.
 */
#include "vask/zuv/union/ui/UnionScreenParts.h"

#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/union/UnionOwner.h"

namespace vask::zuv::union_::screenparts
{
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using basal::domain::ZuvColor;

namespace
{
// Pop-up box 1 carries every guild box.
constexpr int32_t kPopBoxID = 1;
}  // namespace

// Does nothing when the object has no UILabel, so a screen can write to a part that its prefab
// lacks.
void Write(LudraEngine::GameObject* label, System::String* text, ZuvColor color)
{
    if (ComponentOf<vask::widgets::UILabel>(label) != nullptr)
        ZuvLudraUtil::SetLabelText(label, text, color, vask::widgets::UILabel::Effect::Shadow);
}

void Write(LudraEngine::GameObject* label, const std::string& text, ZuvColor color)
{
    Write(label, Kelto::Str(text), color);
}

// The same check without a shadow, used for the longer lines such as a guild's leader, members and
// notice.
void WritePlain(LudraEngine::GameObject* label, const std::string& text, ZuvColor color)
{
    if (ComponentOf<vask::widgets::UILabel>(label) != nullptr)
        ZuvLudraUtil::SetLabelText(label, Kelto::Str(text), color, vask::widgets::UILabel::Effect::None);
}

void WriteOutlined(LudraEngine::GameObject* label, System::String* text, ZuvColor color)
{
    if (ComponentOf<vask::widgets::UILabel>(label) != nullptr)
        ZuvLudraUtil::SetLabelText(label, text, color, vask::widgets::UILabel::Effect::Outline8, ZuvColor::BLACK, 1.0f, 1.0f);
}

void WriteOutlined(LudraEngine::GameObject* label, const std::string& text, ZuvColor color)
{
    WriteOutlined(label, Kelto::Str(text), color);
}

std::string Text(System::String* text)
{
    return text != nullptr ? text->ToUTF8() : std::string();
}

// Names and notices typed by players pass through here before they are joined with fixed text, so
// their symbols are shown rather than read as markup. Null gives an empty string.
std::string Escaped(System::String* text)
{
    return text != nullptr ? Text(vask::widgets::WexoText::EscapeSymbols(text)) : std::string();
}

// Each part gets its own colour inside the text, so one label can show a yellow caption followed
// by a white value.
std::string Lead(const char* lead, const std::string& value)
{
    return Text(ZuvLudraUtil::GetAndSetColorStr(Kelto::Str(lead), ZuvColor::YELLOW)) +
           Text(ZuvLudraUtil::GetAndSetColorStr(Kelto::Str(value), ZuvColor::WHITE));
}

// No response at all counts as a failure, so callbacks need this one test.
bool Succeeded(basal::ZuvResponse* response)
{
    return response != nullptr && response->get_Succeed();
}

void Relayout(LudraEngine::GameObject* grid)
{
    if (auto* layout = ComponentOf<vask::widgets::UIGrid>(grid))
        layout->Reposition();
}

void Tip(const std::string& text)
{
    MainEvents::get_INS()->onRequestTipBoxOpen->Trigger(nullptr, TipBoxArgs::Create(Kelto::Str(text), ZuvLudraUtil::kTipSeconds));
}

void OpenPopBox(System::Object* sender, LudraEngine::GameObject* box)
{
    // Both tests are needed: the first covers a null pointer, the second an object that the engine
    // itself reports as no longer there.
    if (box == nullptr || !LudraEngine::Object::op_Implicit(box))
        return;
    MainEvents::get_INS()->onRequestPopBoxOpen->Trigger(sender, RequestPopBoxOpenArgs::Create(kPopBoxID, box));
}

void ClosePopBox(System::Object* sender)
{
    // The request names only the box ID, so the sender needs no reference to the box that is open.
    MainEvents::get_INS()->onRequestPopBoxClose->Trigger(sender, RequestPopBoxCloseArgs::Create(kPopBoxID));
}

void Confirm(const std::string& question, Kelto::Delegate<void()>* action)
{
    // The confirm box takes its parameters by position: the question at 0 and the action at 1.
    auto* params = Kelto::Array<System::Object*>::New(2);
    (*params)[0] = Kelto::Str(question);
    (*params)[1] = action;
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::DEFAULT_BOX, params);
}

void Sound(System::String* name)
{
    common::PlaySound(name);
}

void LoadBox(System::String* bundle, const char* prefab, Loaded* loaded)
{
    // Without an asset storage nothing is loaded and the callback is never called, so callers must
    // not count on it.
    if (basal::AssetStorage* storage = Zuv::get_AS())
        storage->Load<LudraEngine::GameObject>(bundle, Kelto::Str(prefab), Kelto::New<basal::CallbackNoState<LudraEngine::GameObject*>>(loaded));
}

void CloseView(const char* key)
{
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(key));
}

void OpenView(const char* key, System::Object* param)
{
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(key), param);
}

UnionOwner* Owner()
{
    // A missing owner is stopped here and not passed on as null. The three getters below follow
    // the same rule.
    return Kelto::NotNull(DomainUtil::GD<UnionOwner>());
}

player::Player* Me()
{
    return Kelto::NotNull(DomainUtil::GD<player::Player>());
}

server::UnionService* Guild()
{
    return Kelto::NotNull(Zuv::GetService<server::UnionService>());
}

server::UnionWarService* War()
{
    return Kelto::NotNull(Zuv::GetService<server::UnionWarService>());
}

int32_t Held(int32_t resource)
{
    basal::domain::ResourceOwner* resources = DomainUtil::get_ResourceOwner();
    // Gives 0 when there is no resource owner, which a caller can't tell from holding none of the
    // resource.
    return resources != nullptr ? resources->GetResourceNum(static_cast<basal::domain::ResourcesType>(resource)) : 0;
}
}  // namespace vask::zuv::union_::screenparts
