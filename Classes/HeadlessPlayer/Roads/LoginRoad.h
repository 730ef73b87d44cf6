// The road to the main city, as the login input's player walks it: the
// channel's announcements read, the account typed into the channel's login
// box each time it shows, then the login screen (a server picked from its
// list when the input names one, the enter button); for an account without
// a role the role screen and the name panel. With "dev-login=" the
// developer form takes the login screen's place. A new player's first
// minutes come on the way: each line of the opening story tapped once it
// has shown for a moment and the story's battle watched on the stage,
// "Story: <milestone>" lines (in the main city the guide road follows).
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

    // What the player hears and reads, each frame of the run: each tip the
    // game shows (a refused request, a shortage, a locked level) as a "Tip:
    // <text>" milestone; each message box the channel's screens show (a
    // failed login says so in one; every login shows its progress in some)
    // as a "Message box: <text>" note; the story's and the guides' events;
    // and each announcement the channel shows before the login, which a new
    // player reads and goes on with "知道了" (until then the login box never
    // comes).
    void HearAndRead();
    // The account goes into the login box each time it comes on the screen
    // until the login has authorised: a failed login brings it back, and the
    // player logs in again.
    void TypeTheAccount(bool authorised);
    // A frame of the screens before the city: the developer form until its
    // last step, and the story; once authorised the story, the role screen
    // and, once the role is created (or none is asked), the name panel;
    // before, the login screen.
    void Walk(const RoadFrame& frame, bool authorised);

private:
    void HearTheStoryAndTheGuide();
    void ReadTheAnnouncements();
    // With a server to pick, the entry box opens the list and the server's
    // item is tapped; then the enter button, once a second while it shows
    // and the login has not authorised (a failed step shows it again).
    void TapTheLoginScreen(const RoadFrame& frame);
    void TapTheRoleScreen(double now);
    void TapTheNamePanel(double now);
    void TapTheStory(double now);
    void WatchTheStoryBattle();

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
    // The story: its dialogue's lines, and its battle, which the stage's
    // handler (outliving the road) shares.
    struct StoryBattle
    {
        bool on = false;        // a battle shows on the stage
        bool finished = false;  // the battle shown played to its end
    };
    bool m_Heard = false;
    const void* m_Line = nullptr;  // the dialogue line shown last, only compared
    int m_Lines = 0;               // dialogue lines shown
    bool m_LineTapped = true;      // the line shown was tapped
    std::shared_ptr<StoryBattle> m_Battle = std::make_shared<StoryBattle>();
};
}  // namespace roads
