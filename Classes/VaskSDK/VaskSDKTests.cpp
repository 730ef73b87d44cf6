/*
 * Checks the account bridge from the C functions down to the message that reaches the hub. A
 * recording delegate plays the channel and a message sink plays the script side, so the tests can
 * compare both the requests and the words in order. The text conversion and the function table are
 * tested on their own, without the fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "Classes/VaskSDK/VaskLudraAPI.h"
#include "Runtime/Literals/LudraVaskSdkLiterals.h"
#include "Classes/VaskSDK/VaskSDK.h"
#include "Classes/VaskSDK/VaskUtil.h"
#include "Runtime/Export/Web/WebScripting.h"

using namespace vask;

namespace
{
// The channel side as the bridge sees it: what it was asked, and whether it
// reports its initialisation at once.
class RecordingDelegate : public VaskSDKDelegate
{
public:
    // When false, the channel stays silent and the test reports the initialisation itself, which
    // separates the two stages of _isInited.
    bool answerInit = true;
    std::vector<std::string> asked;
    void channelInit() override
    {
        // Recorded before answering, because the answer runs the bridge again from inside this
        // call.
        asked.push_back("init");
        if (answerInit)
            VaskSDK::onChannelInitSucceed();
    }
    void channelLogin() override { asked.push_back("login"); }
    void channelLogout() override { asked.push_back("logout"); }
    void showToolBar() override { asked.push_back("show"); }
    void hideToolBar() override { asked.push_back("hide"); }
    void onGameGetPFTokenSucceed() override { asked.push_back("pf"); }
    void onGameGetGamesTokenSucceed() override { asked.push_back("games"); }
    void onGameEnterGameSucceed() override { asked.push_back("enter"); }
};

// A C text the bridge handed out, taken as the scripts take it: copied,
// then freed with the platform's free.
std::string Take(char* text)
{
    // A marker instead of an empty string, so that a missing text and an empty one compare
    // differently.
    if (text == nullptr)
        return "<null>";
    std::string copy = text;
    std::free(text);
    return copy;
}
}  // namespace

// Gives each test a fresh state, a delegate that answers at once and a list of the messages sent
// as object, method and word. The state is shared by the process, so both ends of a test reset it.
class VaskSDKTest : public ::testing::Test
{
protected:
    using Message = std::tuple<std::string, std::string, std::string>;
    void SetUp() override
    {
        // The reset comes first because it would also clear the delegate set on the next line.
        VaskSDK::ResetForTesting();
        VaskSDK::setDelegate(&m_Delegate);
        VaskUtil::SetMessageSinkForTesting([this](const char* o, const char* m, const char* w) {
            m_Messages.emplace_back(o, m, w);
        });
    }
    void TearDown() override
    {
        // The sink captures this fixture, so it must be gone before the fixture is destroyed.
        VaskUtil::SetMessageSinkForTesting(nullptr);
        VaskSDK::ResetForTesting();
    }
    RecordingDelegate m_Delegate;
    std::vector<Message> m_Messages;
};

// Initialised only once the channel reported it; the word goes to the
// hub's receiving method.
TEST_F(VaskSDKTest, InitialisedOnlyAfterTheChannelReportsIt)
{
    EXPECT_FALSE(_isInited());
    EXPECT_EQ(Take(_getUserID()), "<null>");
    m_Delegate.answerInit = false;
    _init(LudraLiterals::kVaskHubName, LudraLiterals::kVaskMessageName);
    // The two checks differ on purpose: the facade is ready once it has the names, while the C
    // function also waits for the channel.
    EXPECT_TRUE(VaskSDK::isInited());
    EXPECT_FALSE(_isInited());
    EXPECT_TRUE(m_Messages.empty());
    VaskSDK::onChannelInitSucceed();
    EXPECT_TRUE(_isInited());
    EXPECT_EQ(m_Messages, (std::vector<Message> {{LudraLiterals::kVaskHubName, LudraLiterals::kVaskMessageName, LudraLiterals::kVaskInitSucceed}}));
    EXPECT_TRUE(_isDramaAndGuideEnable());
}

// Before the channel is initialised the requests reach nobody; after, each
// reaches the delegate, the game's texts kept.
TEST_F(VaskSDKTest, RequestsNeedTheChannelInitialised)
{
    auto everyRequest = [] {
        _login();
        _logout();
        _showToolBar();
        _hideToolBar();
        _onGetPFTokenSucceed();
        _onGetGamesTokenSucceed("7", "Jade");
        _onEnterGameSucceed("p-1");
    };
    // The first round runs before _init, and the second repeats the same calls after it, so only
    // the gate can explain the difference.
    everyRequest();
    EXPECT_TRUE(m_Delegate.asked.empty());
    // The game's texts are held back by the same gate, not only the delegate's call.
    EXPECT_FALSE(VaskSDK::serverID().has_value());
    _init("Hub", "On");
    everyRequest();
    // One "init" from _init, then seven requests in call order; a leak from the first round would
    // show up as extra entries.
    EXPECT_EQ(m_Delegate.asked,
              (std::vector<std::string> {"init", "login", "logout", "show", "hide", "pf", "games", "enter"}));
    EXPECT_EQ(VaskSDK::serverID(), std::optional<std::string>("7"));
    EXPECT_EQ(VaskSDK::serverName(), std::optional<std::string>("Jade"));
    EXPECT_EQ(VaskSDK::playerID(), std::optional<std::string>("p-1"));
}

// Each login overwrites the account and says so; a logout clears it all.
TEST_F(VaskSDKTest, LoginsOverwriteTheAccountAndALogoutClearsIt)
{
    VaskSDK::onChannelLoginSucceed("s-0", "u-0", "a-0");
    EXPECT_TRUE(m_Messages.empty()) << "no hub yet: the word is dropped";
    // The login did store "a-0", but the getters give null until the hub names are set.
    EXPECT_EQ(Take(_getAccount()), "<null>");
    _init("Hub", "On");
    VaskSDK::onChannelLoginSucceed("s-1", "u-1", "ann");
    VaskSDK::onChannelLoginSucceed("s-2", "u-2", "bob");
    EXPECT_TRUE(_isLogined());
    EXPECT_EQ(Take(_getSessionID()), "s-2");
    EXPECT_EQ(Take(_getUserID()), "u-2");
    EXPECT_EQ(Take(_getAccount()), "bob");
    _onGetGamesTokenSucceed("3", "Jade");
    VaskSDK::onChannelLogoutSucceed();
    EXPECT_FALSE(_isLogined());
    // The braces call all three getters before the loop body runs, and each result must be null,
    // not an empty copy.
    for (char* text : {_getSessionID(), _getUserID(), _getAccount()})
        EXPECT_EQ(Take(text), "<null>");
    EXPECT_FALSE(VaskSDK::serverID().has_value());
    // Four words for five reports: the login made before _init is missing, and two logins in a row
    // give two words.
    EXPECT_EQ(m_Messages, (std::vector<Message> {{"Hub", "On", LudraLiterals::kVaskInitSucceed},
                                                {"Hub", "On", LudraLiterals::kVaskLoginSucceed},
                                                {"Hub", "On", LudraLiterals::kVaskLoginSucceed},
                                                {"Hub", "On", LudraLiterals::kVaskLogoutSucceed}}));
}

// Without a test sink the word goes to the engine's message queue.
TEST_F(VaskSDKTest, TheWordGoesToTheEnginesQueue)
{
    // Takes away the sink from SetUp, so that sending falls through to the engine.
    VaskUtil::SetMessageSinkForTesting(nullptr);
    _init("Hub", "On");
    // Counted after _init, which has already sent its own word; the difference is then the
    // logout's word alone.
    const size_t before = WebScripting::Get().GetQueuedCount();
    VaskSDK::onChannelLogoutSucceed();
    EXPECT_EQ(WebScripting::Get().GetQueuedCount(), before + 1);
}

// C texts in: at most 4 KiB, never a cut character, stray bytes replaced.
TEST(VaskUtilTest, TextsFromCAreBoundedAndMadeValid)
{
    const std::string r = "\xEF\xBF\xBD";
    // One byte short of the 4096 limit, so whatever follows starts on the last byte that is read.
    std::string long4k(4095, 'a');
    struct Case
    {
        std::string in;
        std::string out;
    };
    // Bytes are replaced one by one: the surrogate ED A0 80 gives three marks and the unfinished
    // E5 A4 gives two. After 4095 letters, "天" is whole in the source but cut by the limit, so it
    // is left out. A stray FF in that place is replaced, and the result grows to 4098 bytes.
    const Case cases[] = {
        {"plain", "plain"},
        {"天地", "天地"},
        {"a\xff" "b", "a" + r + "b"},
        {"\xc0\xaf", r + r},
        {"\xed\xa0\x80", r + r + r},
        {"\xe5\xa4", r + r},
        {std::string(5000, 'x'), std::string(4096, 'x')},
        {long4k + "天", long4k},
        {long4k + "\xff" "zz", long4k + r},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VaskUtil::cStr2NStr(c.in.c_str()), c.out) << c.in.size();
    EXPECT_EQ(VaskUtil::cStr2NStr(nullptr), "");
    EXPECT_EQ(VaskUtil::makeCStrCopy(nullptr), nullptr);
    char* copy = VaskUtil::nStr2CStr("bob");
    EXPECT_STREQ(copy, "bob");
    std::free(copy);
}

TEST(VaskLudraAPITest, TheTableHoldsEveryFunction)
{
    const VaskLudraFunctions& table = VaskLudraFunctionTable();
    EXPECT_EQ(table._init, &_init);
    EXPECT_EQ(table._getAccount, &_getAccount);
    EXPECT_EQ(table._onEnterGameSucceed, &_onEnterGameSucceed);
    // Reads the struct as a row of pointers. An entry left out at the end of the table's
    // initialiser would be null and fail here, even if no line above names it.
    const void* const* slots = reinterpret_cast<const void* const*>(&table);
    for (size_t i = 0; i < sizeof(VaskLudraFunctions) / sizeof(void*); ++i)
        EXPECT_NE(slots[i], nullptr) << i;
}
