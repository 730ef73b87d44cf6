// The login screen's pieces around the chosen game server: the current-entry
// box (its name, with a marker while the server is under maintenance), which
// opens the server list when clicked; the list with the recent servers and
// all servers, whose items choose the current entry; one item (its state or
// load icon and name); the enter
// button (which refuses an offline or maintained server with a tip and else
// asks the login flow to enter) and the account-state mark (whose taps the
// login flow hears).
#pragma once

#include "LudraEngine/Component.h"
#include "vask/zuv/basal/shared/AccessModels.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIGrid;
class UILabel;
class UIScrollView;
class UISprite;
class UITable;
}

namespace vask::zuv::login
{
using main::EntryList;
using main::GameEntry;

// The label's text, keeping its colour, with the shadow effect.
void SetLoginLabelText(LudraEngine::GameObject* labelObject, System::String* text);

class EntryListController;

class CurrEntryController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    // Stops a list request still under way and starts a new one.
    KELTO_METHOD_DECL(void, OnBtnClick, (LudraEngine::GameObject* go));
    // The whole list from the access server; a failure leaves the list closed.
    KELTO_METHOD_DECL(Kelto::Enumerator, DoGetAllEntry, ());
    // Makes the entry current and shows its name (and the maintenance marker).
    KELTO_METHOD_DECL(void, UpdateEntry, (GameEntry* value));
    KELTO_METHOD_DECL(GameEntry*, get_Entry, ()) { return entry; }

    KELTO_MEMBER(EntryListController*, listCtrl);
    KELTO_MEMBER(vask::widgets::UILabel*, entryNameLabel);
    KELTO_MEMBER(GameEntry*, entry);
    // The list-loading fiber of the last click, or 0.
    KELTO_MEMBER(uint32_t, fiberID);
};

// The server list: recent servers, then all servers, each in the order the
// server gave; offline servers keep their item but stay hidden. Items are
// pooled per section and never destroyed.
class EntryListController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ItemList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    void Ctor();
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, BGClickHandler, (LudraEngine::GameObject* go));
    KELTO_METHOD_DECL(void, ItemClickHandler, (LudraEngine::GameObject* item));
    KELTO_METHOD_DECL(void, UpdateEntryList, (EntryList* entryList));
    KELTO_METHOD_DECL(void, UpdateLateEntryList, (EntryList* entryList));

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(vask::widgets::UIScrollView*, srollView);
    KELTO_MEMBER(vask::widgets::UITable*, table);
    KELTO_MEMBER(vask::widgets::UIGrid*, lateEntrysGrid);
    KELTO_MEMBER(vask::widgets::UIGrid*, entrysGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, entryItem);
    KELTO_MEMBER(CurrEntryController*, currEntryContainer);
    KELTO_MEMBER(ItemList*, lateEntryItemList);
    KELTO_MEMBER(ItemList*, entryItemList);

private:
    void FillSection(EntryList* entryList, ItemList* pool, vask::widgets::UIGrid* grid);
};

class EntryItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The icon is the lower-case name of the load of an online entry (a full
    // server's busy, a new one's idle: the atlas draws three loads), of the
    // state otherwise; the label shows the name.
    KELTO_METHOD_DECL(void, UpdateByData, (GameEntry* value));
    KELTO_METHOD_DECL(GameEntry*, get_Entry, ()) { return entry; }
    // The sprite name UpdateByData gives an entry.
    KELTO_METHOD_DECL(static System::String*, IconOf, (GameEntry* value));

    KELTO_MEMBER(vask::widgets::UISprite*, stateIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, entryLabel);
    KELTO_MEMBER(GameEntry*, entry);
};

class EntryBtnController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr float TIP_SECONDS = 1.5f;
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnBtnClick, (LudraEngine::GameObject* go));

    KELTO_MEMBER(CurrEntryController*, currEntryController);
};

class LoginStateController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnBtnClick, (LudraEngine::GameObject* go));
};
}  // namespace vask::zuv::login
