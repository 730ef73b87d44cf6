// The mail module over the fake game server: the mailbox asked for on a
// new-mail signal, its reply applied by the module's handler.
#include <gtest/gtest.h>

#include "Tests/vask/zuv/FakeGameTestSupport.h"
#include "vask/zuv/core/Event.h"
#include "vask/zuv/mail/MailDomain.h"
#include "vask/zuv/mail/MailModule.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::FakeGameIdentity, "Tests", "MailEndToEndIdentity")

using namespace vask::zuv::mail;

// A screen that raises on the new mailbox does not leave the mailbox's
// request waiting for good: the next new-mail signal asks again.
TEST(MailEndToEnd, ANewMailSignalAsksAgainAfterAMailboxListenerRaised)
{
    vask::zuv::testing::FakeGameSession session{"mail-listener-raises.txt"};
    ASSERT_TRUE(session.Listening()) << session.game.Error();
    session.ctx.host.Register(Kelto::New<MailOwner>());
    session.ctx.server.server->AddSOHandler(Kelto::New<MailSOHandler>());
    auto* events = Kelto::New<MailEventHandler>();
    Kelto::Handle<MailEventHandler> keep(events);
    events->AfterAdded();
    using Plain = MailEvents::E<vask::core::EventArgs*>;
    int raised = 0;
    Kelto::Handle<Plain::Handler> raising(Plain::Handler::FromLambda([&](Plain::Info*) {
        ++raised;
        Kelto::Raise<System::InvalidOperationException>("a screen's fault");
    }));
    MailEvents* mail = MailEvents::get_INS();
    mail->OnMailOwnerChange->Add(raising.Get());
    ASSERT_TRUE(session.LogIn()) << session.Faults();

    for (int fetch = 1; fetch <= 2; ++fetch)
    {
        mail->OnNewMail->Trigger(nullptr, Kelto::New<vask::core::EventArgs>());
        EXPECT_TRUE(session.RunUntil([&] { return raised == fetch; })) << "fetch " << fetch << "\n" << session.Faults();
    }
    EXPECT_EQ(session.Faults(), "");
    mail->OnMailOwnerChange->RemoveAll();
    mail->OnNewMail->RemoveAll();
    vask::zuv::manor::ManorEvents::get_INS()->onBuildingClick->RemoveAll();
    vask::zuv::basal::ViewEvents::get_Instance()->onViewRootLoaded->RemoveAll();
}
