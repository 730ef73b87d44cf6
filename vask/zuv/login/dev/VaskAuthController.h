// The login controller of the channels without an account SDK (the game's
// own, the internal one, the Android channels): no account system and no
// access server. Its entry step shows a small form in which the tester types
// an open id, a game-server host and a port and picks how to enter (with or
// without automatic role creation, with or without the story scenes and the
// guide); the games token is made from the form, and the enter step, once
// authorised, remembers the form and creates a role when asked. The steps'
// order and retries are AuthController's.
#pragma once

#include "vask/zuv/login/AuthController.h"
#include "vask/zuv/login/dev/DevLoginValues.h"

namespace vask::zuv::login
{
class VaskAuthController : public AuthController
{
    KELTO_SCRIPT_CLASS(AuthController)
public:
    static constexpr const char* OPEN_ID_KEY = DevLoginValues::OPEN_ID_KEY;
    static constexpr const char* HOST_KEY = DevLoginValues::HOST_KEY;
    static constexpr const char* PORT_KEY = DevLoginValues::PORT_KEY;
    static constexpr const char* LAST_ENTRY_ID_KEY = "LAST_DEV_ENTRY_ID_KEY";

    // Makes ChannelTypes::AddAuthController add this controller for the
    // channels outside the SDK ones.
    static void Install();

    void Ctor();
    PFToken* get_PFToken() override { return pfToken; }
    GameEntry* get_GameEntry() override { return entry; }
    System::String* get_LastEntryIDKey() override;
    GamesToken* get_GamesToken() override { return gamesToken; }
    Kelto::Enumerator SubInit() override { co_return; }
    basal::CResult* GetPFToken() override;
    // Fills the form from the remembered values and waits for a button;
    // lastID is not used (the entry is always id 0).
    basal::CResult* GetGameEntry(int32_t lastID) override;
    basal::CResult* GetGamesToken() override;
    basal::CResult* EnterGame() override;

    // Draws the form while gettingEntry holds.
    KELTO_METHOD_DECL(void, OnGUI, ());
    // The form's enter buttons.
    KELTO_METHOD_DECL(void, OnClickEntry, (bool autoCreateRole, bool dramaEnable));
    // The button beside the open id.
    KELTO_METHOD_DECL(void, OnClickNewOpenID, ());
    // The port field's text: a text that is not a number gives port 0.
    KELTO_METHOD_DECL(void, SetPortText, (System::String* text));
    // Connects and authorises as AuthController does, then remembers the
    // form and, for a player without a role when asked, creates one.
    KELTO_METHOD_DECL(Kelto::Enumerator, DoEnterGame, (basal::SimpleCResult* result));

    KELTO_MEMBER(bool, gettingEntry);
    KELTO_MEMBER(PFToken*, pfToken);
    KELTO_MEMBER(GameEntry*, entry);
    KELTO_MEMBER(GamesToken*, gamesToken);
    // The entry step's pending result; null when none is pending.
    KELTO_MEMBER(basal::SimpleCResult*, getEntryResult);
};
}  // namespace vask::zuv::login
