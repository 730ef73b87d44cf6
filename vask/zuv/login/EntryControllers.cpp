/*
 * Lets the player choose a game server and ask to enter it. A click on the current-entry box runs
 * a fiber that fetches the entries, opens the list and fills its two sections; a click on an item
 * hands its entry back to the box and closes the list. The box thus holds the shared choice, which
 * the enter button reads when clicked to raise either a tip or an enter-game event. Requests to
 * the rest of the game leave as MainEvents triggers, so the entering itself is not done here.
 */
#include "vask/zuv/login/EntryControllers.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/login/AccessService.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::login
{
using namespace vask::zuv::main;

namespace
{
// The screen's own texts.
constexpr const char* kOfflineTip = "该服务器尚未开放";
constexpr const char* kMaintainTip = "该服务器正在维护";
constexpr const char* kMaintainSeparator = " ";
// The marker in the palette's red (the toolkit's colour markup).
constexpr const char* kMaintainMarker = "[ff0000]维护[-]";
constexpr const char* kMaintainClosing = "";

MainEvents* Events()
{
    // Looked up on each call rather than kept, so a handler uses the events of the context current
    // at the click.
    return MainEventsEx::GetMainEvents(dynamic_cast<System::Object*>(Zuv::get_Context()));
}

Kelto::Ref<vask::zuv::InnerLogger> ListLog()
{
    return vask::zuv::LogContext::GetLogger(Kelto::Str("EntryList"));
}

std::string NameOf(GameEntry* entry)
{
    // A null name becomes an empty string, so UpdateEntry can still append the marker to it.
    return entry->Name != nullptr ? entry->Name->ToUTF8() : std::string();
}
}  // namespace

void SetLoginLabelText(LudraEngine::GameObject* labelObject, System::String* text)
{
    basal::ZuvLudraUtil::SetLabelText(Kelto::NotNull(labelObject), text, vask::widgets::UILabel::Effect::Shadow);
}

void CurrEntryController::Start()
{
    vask::widgets::UIEventListener::Get(get_gameObject())->onClick =
        vask::widgets::UIEventListener::VoidDelegate::Bind<&CurrEntryController::OnBtnClick>(this);
}

void CurrEntryController::OnBtnClick(LudraEngine::GameObject*)
{
    // Stopping the earlier fiber keeps two quick clicks from both filling the list. Zero stands
    // for no fiber, so StopFiber is never given it.
    if (fiberID != 0)
    {
        Zuv::StopFiber(fiberID);
        fiberID = 0;
    }
    fiberID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DoGetAllEntry()));
}

Kelto::Enumerator CurrEntryController::DoGetAllEntry()
{
    AccessService* service = Zuv::GetService<AccessService>();
    PFToken* token = Zuv::PFToken;
    if (service == nullptr || token == nullptr)
    {
        ListLog()->Warn(Kelto::Str("No access service or platform token for the server list"), nullptr);
        co_return;
    }
    EntriesResult* result = service->GetAllEntries(token->Token, token->PF);
    // The request's flags and body are read only after the fiber resumes from this yield.
    co_yield Kelto::ToObject(result);
    // The order matters: when the outer flag reports failure, the short circuit skips get_Result.
    if (!result->get_IsSucceed() || !result->get_Result()->get_IsSucceed())
    {
        ListLog()->Warn(Kelto::Str("The server list could not be had"), nullptr);
        co_return;
    }
    // The list is activated before it is filled, so both sections are laid out while it is open.
    listCtrl->get_gameObject()->SetActive(true);
    GameZone* zone = GameZone::ForValues(result->get_Result()->body);
    listCtrl->UpdateEntryList(zone->get_Entries());
    listCtrl->UpdateLateEntryList(zone->get_LastEntries());
}

void CurrEntryController::UpdateEntry(GameEntry* value)
{
    entry = value;
    std::string text = NameOf(value);
    // A maintained entry shows its name, a space and the red marker. The marker goes into a local
    // copy, so the entry's own Name stays as the server gave it.
    if (value->State == EntryState::MAINTAIN)
    {
        text.append(kMaintainSeparator);
        text.append(kMaintainMarker);
        text.append(kMaintainClosing);
    }
    SetLoginLabelText(entryNameLabel->get_gameObject(), Kelto::Str(text));
}

void EntryListController::Ctor()
{
    // Each section needs its own pool because an item is added to one section's grid when created
    // and stays there. Both lists must exist before the first fill, which walks the pool at once.
    lateEntryItemList = Kelto::New<ItemList>();
    entryItemList = Kelto::New<ItemList>();
}

void EntryListController::Start()
{
    vask::widgets::UIEventListener::Get(bg)->onClick =
        vask::widgets::UIEventListener::VoidDelegate::Bind<&EntryListController::BGClickHandler>(this);
}

void EntryListController::OnEnable()
{
    srollView->ResetPosition();
}

void EntryListController::BGClickHandler(LudraEngine::GameObject*)
{
    get_gameObject()->SetActive(false);
}

void EntryListController::ItemClickHandler(LudraEngine::GameObject* item)
{
    // The entry is read from the item at click time, so a reused item yields the one UpdateByData
    // last gave it.
    currEntryContainer->UpdateEntry(item->GetComponent<EntryItemController>()->get_Entry());
    get_gameObject()->SetActive(false);
}

void EntryListController::UpdateEntryList(EntryList* entryList)
{
    FillSection(entryList, entryItemList, entrysGrid);
}

void EntryListController::UpdateLateEntryList(EntryList* entryList)
{
    FillSection(entryList, lateEntryItemList, lateEntrysGrid);
}

void EntryListController::FillSection(EntryList* entryList, ItemList* pool, vask::widgets::UIGrid* grid)
{
    // Hiding everything first covers a shrinking list: going from 5 entries to 3, items 3 and 4
    // are not reached by the loop below and stay hidden.
    for (LudraEngine::GameObject* item : *pool)
        item->SetActive(false);
    for (int32_t i = 0; i < entryList->get_Count(); ++i)
    {
        GameEntry* entry = entryList->get_Item(i);
        LudraEngine::GameObject* item = nullptr;
        // Item i serves entry i. With 3 pooled items and 5 entries, items 0 to 2 are reused and
        // two more are created. Offline entries take an item as well, which keeps the two indexes
        // aligned.
        if (i < pool->get_Count())
            item = pool->get_Item(i);
        else
        {
            item = LudraEngine::Object::Instantiate(static_cast<LudraEngine::GameObject*>(entryItem));
            pool->Add(item);
            grid->AddChild(item->get_transform());
            item->get_transform()->set_localScale(LudraEngine::Vector3{1, 1, 1});
            // Bound once at creation; reused items keep this handler.
            vask::widgets::UIEventListener::Get(item)->onClick =
                vask::widgets::UIEventListener::VoidDelegate::Bind<&EntryListController::ItemClickHandler>(this);
        }
        if (entry->State != EntryState::OFFLINE)
            item->SetActive(true);
        item->GetComponent<EntryItemController>()->UpdateByData(entry);
    }
    // The table is shared by both sections, so it is laid out again after either one's grid has
    // been.
    grid->Reposition();
    table->Reposition();
}

System::String* EntryItemController::IconOf(GameEntry* value)
{
    // State outranks load: a MAINTAIN entry gives "maintain" whatever its Online value is.
    if (value->State != EntryState::ONLINE)
        return util::Enums::GetName(value->State)->ToLowerInvariant();
    // The atlas draws three loads: a full server looks busy, a new one idle.
    OnlineType load = value->Online;
    // FULL thus gives "busy" and NEW gives "idle"; the entry's own Online value is untouched. The
    // sprite names follow the enum member names, so renaming a member means renaming its sprite.
    if (load == OnlineType::FULL)
        load = OnlineType::BUSY;
    else if (load == OnlineType::NEW)
        load = OnlineType::IDLE;
    return util::Enums::GetName(load)->ToLowerInvariant();
}

void EntryItemController::UpdateByData(GameEntry* value)
{
    entry = value;
    stateIcon->set_spriteName(IconOf(value));
    SetLoginLabelText(entryLabel, value->Name);
}

void EntryBtnController::Start()
{
    vask::widgets::UIEventListener::Get(get_gameObject())->onClick =
        vask::widgets::UIEventListener::VoidDelegate::Bind<&EntryBtnController::OnBtnClick>(this);
}

void EntryBtnController::OnBtnClick(LudraEngine::GameObject*)
{
    // Asked of the box on each click, so the latest choice counts. An entry must have been made
    // current by then.
    GameEntry* current = currEntryController->get_Entry();
    switch (current->State)
    {
    case EntryState::OFFLINE:
        Events()->onRequestTipBoxOpen->Trigger(this, TipBoxArgs::Create(Kelto::Str(kOfflineTip), TIP_SECONDS));
        break;
    case EntryState::MAINTAIN:
        Events()->onRequestTipBoxOpen->Trigger(this, TipBoxArgs::Create(Kelto::Str(kMaintainTip), TIP_SECONDS));
        break;
    case EntryState::ONLINE:
        // Only an online entry gets this far. The event carries no entry, just this button as
        // sender.
        Events()->onRequestEnterGame->Trigger(this, nullptr);
        break;
    }
}

void LoginStateController::Start()
{
    vask::widgets::UIEventListener::Get(get_gameObject())->onClick =
        vask::widgets::UIEventListener::VoidDelegate::Bind<&LoginStateController::OnBtnClick>(this);
}

void LoginStateController::OnBtnClick(LudraEngine::GameObject*)
{
    // Only announces the click; what follows is up to the event's listeners.
    Events()->onClickLoginStateMark->Trigger(this, nullptr);
}
}  // namespace vask::zuv::login

KELTO_DEFINE(vask::zuv::login::CurrEntryController)
KELTO_DEFINE(vask::zuv::login::EntryListController)
KELTO_DEFINE(vask::zuv::login::EntryItemController)
KELTO_DEFINE(vask::zuv::login::EntryBtnController)
KELTO_DEFINE(vask::zuv::login::LoginStateController)
