// The login's four steps, always in this order: the platform token (who the
// player is), the game entry (which server), the games token (its address
// and ticket, from the access server) and entering the game (connect and
// authorise). A controller of the AuthController family, chosen by the
// build's channel, does each step; the step machine AuthFlow runs them and
// retries until all four have succeeded.
//
// Retries: a failed platform token is asked for again after 1, 2, 4 ... s, at
// most 30 s, the wait starting again at 1 s once a token came (the server is
// not asked in a loop); a failed entry step waits 1.0 s; a failed games token
// or enter-game step goes back to the entry step at once, which waits for the
// player's enter button again.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/shared/AccessModels.h"
#include "vask/zuv/basal/shared/AccessTokens.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UILabel;
}

namespace vask::zuv::login
{
using main::GameEntry;
using main::GamesToken;
using main::PFToken;
class CurrEntryController;

// What the login scene hands its controller: the panels and the account label.
class AuthSundryData : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    void Ctor(LudraEngine::GameObject* currEntryContainer, LudraEngine::GameObject* entryBtn,
              LudraEngine::GameObject* entryListContainer, LudraEngine::GameObject* loginStateContainer,
              vask::widgets::UILabel* loginStateLabel);
    KELTO_METHOD_DECL(LudraEngine::GameObject*, get_CurrEntryContainer, ()) { return currEntryContainer; }
    KELTO_METHOD_DECL(LudraEngine::GameObject*, get_EntryBtn, ()) { return entryBtn; }
    KELTO_METHOD_DECL(LudraEngine::GameObject*, get_EntryListContainer, ()) { return entryListContainer; }
    KELTO_METHOD_DECL(LudraEngine::GameObject*, get_LoginStateContainer, ()) { return loginStateContainer; }
    KELTO_METHOD_DECL(vask::widgets::UILabel*, get_LoginStateLabel, ()) { return loginStateLabel; }
    // The current-entry panel's controller, looked up on each call.
    KELTO_METHOD_DECL(CurrEntryController*, get_CurrEntryController, ());
    KELTO_METHOD_DECL(void, Dispose, ()) override;

    KELTO_MEMBER(LudraEngine::GameObject*, currEntryContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, entryBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, entryListContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, loginStateContainer);
    KELTO_MEMBER(vask::widgets::UILabel*, loginStateLabel);
};

class AuthController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The waits between attempts, in seconds of game time.
    static constexpr float ENTRY_RETRY_WAIT = 1.0f;
    static constexpr float TOKEN_RETRY_FIRST_WAIT = 1.0f;
    static constexpr float TOKEN_RETRY_MOST_WAIT = 30.0f;

    KELTO_METHOD_DECL(virtual PFToken*, get_PFToken, ()) = 0;
    KELTO_METHOD_DECL(virtual GameEntry*, get_GameEntry, ()) = 0;
    // The player-preferences key of the last entered entry's id.
    KELTO_METHOD_DECL(virtual System::String*, get_LastEntryIDKey, ()) = 0;
    KELTO_METHOD_DECL(virtual GamesToken*, get_GamesToken, ()) = 0;
    KELTO_METHOD_DECL(virtual Kelto::Enumerator, SubInit, ()) = 0;
    KELTO_METHOD_DECL(virtual basal::CResult*, GetPFToken, ()) = 0;
    KELTO_METHOD_DECL(virtual basal::CResult*, GetGameEntry, (int32_t lastID)) = 0;
    KELTO_METHOD_DECL(virtual basal::CResult*, GetGamesToken, ()) = 0;
    // Connects the game server's client and authorises there.
    KELTO_METHOD_DECL(virtual basal::CResult*, EnterGame, ());
    KELTO_METHOD_DECL(virtual void, OnGetPFTokenSucceed, ()) {}
    KELTO_METHOD_DECL(virtual void, OnGetGamesTokenSucceed, ()) {}
    KELTO_METHOD_DECL(virtual void, OnEnterGameSucceed, ()) {}

    KELTO_METHOD_DECL(AuthSundryData*, get_SundryData, ()) { return sundryData; }
    KELTO_METHOD_DECL(void, set_SundryData, (AuthSundryData* value)) { sundryData = value; }

    // Keeps the data, runs SubInit, then waits one frame.
    KELTO_METHOD_DECL(Kelto::Enumerator, Init, (AuthSundryData* data));
    // Runs the step machine as a fiber; the result succeeds once all four
    // steps have (it never ends with an error).
    KELTO_METHOD_DECL(basal::SimpleCResult*, StartAuth, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, AuthFlow, (basal::SimpleCResult* result));
    KELTO_METHOD_DECL(Kelto::Enumerator, DoEnterGame, (basal::SimpleCResult* result));
    // Makes the token Zuv::GamesToken and points the game server's client
    // and its check keys at it (the open id is Zuv::OpenID's).
    KELTO_METHOD_DECL(static void, UseGamesToken, (GamesToken* token));

    KELTO_MEMBER(AuthSundryData*, sundryData);

private:
    // The id under LastEntryIDKey, or -1.
    int32_t LastEntryID();
};

// The channel controllers' entry and games-token steps, at the access server.
class ChannelAuthController : public AuthController
{
    KELTO_SCRIPT_CLASS(AuthController)
public:
    GameEntry* get_GameEntry() override { return entry; }
    GamesToken* get_GamesToken() override { return gamesToken; }
    basal::CResult* GetGameEntry(int32_t lastID) override;
    basal::CResult* GetGamesToken() override;
    KELTO_METHOD_DECL(Kelto::Enumerator, DoGetGameEntry, (basal::SimpleCResult* result, int32_t lastID));
    KELTO_METHOD_DECL(Kelto::Enumerator, DoGetGamesToken, (basal::SimpleCResult* result));

    // Null until the entry step first succeeds.
    KELTO_MEMBER(GameEntry*, entry);
    KELTO_MEMBER(GamesToken*, gamesToken);
};
}  // namespace vask::zuv::login
