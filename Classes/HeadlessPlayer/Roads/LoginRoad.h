// The road to the main city, as the login input's player walks it: the
// channel's announcements read, the account typed into the channel's login
// box each time it shows, then the login screen (a server picked from its
// list when the input names one, the enter button); for an account without
// a role the role screen and the name panel. With "dev-login=" the
// developer form takes the login screen's place.
#pragma once

#include <memory>
#include <string>

#include "Classes/HeadlessPlayer/Roads/Road.h"

namespace roads
{
class LoginRoad
{
public:
    // The account, its password, the server, the role and the name are the
    // login input's ("account=", "password=", "entry=", "role=", "name=").
    explicit LoginRoad(RoadSteps& steps);
    LoginRoad(const LoginRoad&) = delete;
    LoginRoad& operator=(const LoginRoad&) = delete;

    bool HasAccount() const { return !m_Account.empty(); }
    bool OnTheDeveloperForm() const { return m_DevForm != nullptr; }
    // Whether the login's screens take the finger: once the account went
    // into the login box, on the developer form, or without an account.
    bool TakesTheFinger() const { return m_Typed || m_Account.empty() || OnTheDeveloperForm(); }

    // What the player sees on the way, each frame of the run: each tip the
    // game shows (a refused request, a shortage, a locked level) as a "Tip:
    // <text>" milestone; each message box the channel's screens show (a
    // failed login says so in one; every login shows its progress in some)
    // as a "Message box: <text>" note.
    void WatchTheTipsAndBoxes();
    // A new player reads each announcement the channel shows before the
    // login and goes on with "知道了"; until then the login box never comes.
    void ReadTheAnnouncements();
    // The account goes into the login box each time it comes on the screen
    // until the login has authorised: a failed login brings it back, and the
    // player logs in again.
    void TypeTheAccount(bool authorised);
    // A frame of the developer form, until its last step is taken.
    void WalkTheDeveloperForm(const RoadFrame& frame);
    // A frame of the screens after the authorisation: the role screen, and
    // once the role is created (or none is asked) the name panel.
    void TapTheNewRole(const RoadFrame& frame);
    // A frame of the login screen: with a server to pick, the entry box opens
    // the list and the server's item is tapped; then the enter button, once a
    // second while it shows and the login has not authorised (a failed step
    // shows it again).
    void TapTheLoginScreen(const RoadFrame& frame);

private:
    void TapTheRoleScreen(double now);
    void TapTheNamePanel(double now);

    RoadSteps& m_Steps;
    std::string m_Account;
    std::string m_Password;
    bool m_Typed = false;
    bool m_BoxShown = false;    // the channel's login box showed in the last frame
    long m_LastPress = -1000;   // the frame of the last tap on the enter button
    std::string m_EntryName;    // the server to pick from the list first; empty: the one shown
    bool m_ListOpened = false;  // the entry box was tapped, the list asked for
    bool m_EntryPicked = false;
    std::string m_Role;  // the gender to create a role of ("MALE", "FEMALE"); empty: none
    bool m_RoleGenderTapped = false;
    bool m_RoleCreateTapped = false;
    std::string m_Name;  // the name to type into the name panel; empty: none asked
    bool m_NameTaken = false;
    bool m_TipsHeard = false;
    size_t m_BoxesSeen = 0;  // of the message boxes shown
    // The last announcement read: a dialog that is leaving still shows it a turn.
    const void* m_Read = nullptr;
    std::unique_ptr<Road> m_DevForm;
    bool m_DevFormDone = false;
};
}  // namespace roads
