// The login screens' tests: the platform's fixture with the game's window,
// a login screen opened as the platform opens it, and the texts the
// screens showed to the player.
#pragma once

#include <string>
#include <vector>

#include "TarnwelSDK/Controller/Login/LoginScreens.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "Tests/TarnwelSDK/TarnwelPlatformTestSupport.h"

class TarnwelLoginTest : public TarnwelPlatformTest
{
protected:
    void SetUp() override
    {
        TarnwelPlatformTest::SetUp();
        tarnwel::LoginBoxView::ForgetLastUsernameForTesting();
        MakeGameWindow();
    }
    void TearDown() override
    {
        // The keyboard goes with the field that brought it, for the next test.
        if (UIResponder* responder = UIResponder::FirstResponder())
            responder->ResignFirstResponder();
        tarnwel::LoginBoxView::ForgetLastUsernameForTesting();
        TarnwelPlatformTest::TearDown();
    }
    // The platform's login screen, presented (announcements skipped).
    tarnwel::ZQLoginViewController* OpenLoginScreen()
    {
        tarnwel::ZQPlatform& platform = tarnwel::ZQPlatform::shared();
        platform.isRequestedNotice = true;
        tarnwel::ZQUtil::setIsAutoLogin(false);
        platform.ZQLogin();
        Run(0.1);
        return Presented<tarnwel::ZQLoginViewController>();
    }
    // The texts of the overlays shown since the last call.
    std::vector<std::string> NewTexts()
    {
        std::vector<std::string> texts;
        const auto& history = ProgressOverlay::History();
        for (size_t i = m_SeenOverlays; i < history.size(); ++i)
            if (!history[i].labelText.empty())
                texts.push_back(history[i].labelText);
        m_SeenOverlays = history.size();
        return texts;
    }
    // The requests sent since the last call, as (tag, method without its query).
    std::vector<std::pair<int, std::string>> NewRequests()
    {
        std::vector<std::pair<int, std::string>> sent;
        for (size_t i = m_SeenRequests; i < m_Sent.size(); ++i)
            sent.push_back({m_Sent[i].tag, m_Sent[i].method.substr(0, m_Sent[i].method.find('?'))});
        m_SeenRequests = m_Sent.size();
        return sent;
    }
    static std::string Parameter(const tarnwel::SentRequest& request, const char* key)
    {
        const tarnwel::JsonValue* value = request.parameters.Find(key);
        return value != nullptr && value->IsString() ? value->string() : std::string("<none>");
    }
    // Types into the field as the keyboard does (the delegate may refuse).
    static void Type(UITextField& field, const std::string& text)
    {
        field.BecomeFirstResponder();
        field.InsertText(text);
    }

    size_t m_SeenOverlays = 0;
    size_t m_SeenRequests = 0;
};
