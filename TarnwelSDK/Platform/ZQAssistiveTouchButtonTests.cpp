#include <gtest/gtest.h>

#include "Platform/Native/UIKit/Touches.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouchButton.h"
#include "Tests/TarnwelSDK/TarnwelSdkTestSupport.h"

using namespace tarnwel;

// The button alone on a key window of the main screen's size.
class ZQAssistiveTouchButtonTest : public TarnwelSdkTest
{
protected:
    void Make(float width = 320, float height = 568, int idiom = UIUserInterfaceIdiomPhone)
    {
        UseDevice("8.0", idiom, width, height);
        m_Window = std::make_unique<UIWindow>(UIScreen::MainScreen()->bounds);
        m_Window->MakeKeyAndVisible();
        m_Button = std::make_unique<ZQAssistiveTouchButton>(CGRect {100, 200, 35, 35});
        m_Window->AddSubview(m_Button.get());
    }
    void TearDown() override
    {
        m_Button.reset();
        m_Window.reset();
        TarnwelSdkTest::TearDown();
    }
    // A drag from the button's centre through the points, released at the last.
    void Drag(const std::vector<CGPoint>& points)
    {
        m_Window->SendTouch(1, UITouchPhaseBegan, m_Button->center);
        for (const CGPoint& p : points)
            m_Window->SendTouch(1, UITouchPhaseMoved, p);
        m_Window->SendTouch(1, UITouchPhaseEnded, points.back());
    }
    CGRect Frame() const { return m_Button->Frame(); }

    std::unique_ptr<UIWindow> m_Window;
    std::unique_ptr<ZQAssistiveTouchButton> m_Button;
};

TEST_F(ZQAssistiveTouchButtonTest, IdleStepsTuckItIntoItsEdgeAndATouchBringsItBack)
{
    Make();
    const float W = 320;
    m_Button->SetFrame({W - 35, 300, 35, 35});
    m_Button->setAssistiveTouchHiden(false);
    Run(4.9);
    EXPECT_EQ(Frame(), (CGRect {W - 35, 300, 35, 35}));
    Run(0.2);
    EXPECT_EQ(Frame(), (CGRect {W - 21, 300, 21, 35}));
    EXPECT_EQ(m_Button->enlargedRect(), (CGRect {-5, -5, 31, 45}));
    Run(3.0);
    EXPECT_EQ(Frame(), (CGRect {W - 14, 300, 14, 35}));
    EXPECT_EQ(m_Button->enlargedRect(), (CGRect {-20, -20, 54, 75}));
    EXPECT_EQ(m_Button->HideAllTimer(), nullptr);

    // A touch at the tab (inside the enlarged area) restores the full width
    // and stops the countdown; the tap then slides it back to its edge.
    m_Window->SendTouch(1, UITouchPhaseBegan, {W - 20, 310});
    EXPECT_EQ(Frame().width, 35);
    EXPECT_EQ(m_Button->HideHalfTimer(), nullptr);
    m_Window->SendTouch(1, UITouchPhaseEnded, {W - 20, 310});
    EXPECT_EQ(m_Button->center, (CGPoint {W - 17, 310}));
    Run(10);
    EXPECT_EQ(Frame().width, 35);

    // On the left half it shrinks toward the left edge.
    m_Button->SetFrame({0, 100, 35, 35});
    m_Button->scheduledTimer();
    Run(5.0);
    EXPECT_EQ(Frame(), (CGRect {0, 100, 21, 35}));
    Run(3.0);
    EXPECT_EQ(Frame(), (CGRect {0, 100, 14, 35}));

    // Landscape before 8.0: the portrait screen's coordinates; the button
    // keeps its width and moves along the long side toward its edge.
    UseDevice("7.1", UIUserInterfaceIdiomPhone, 320, 568);
    UIApplication::Shared().SetStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    m_Button = std::make_unique<ZQAssistiveTouchButton>(CGRect {142.5f, 482.5f, 35, 35});
    m_Window->AddSubview(m_Button.get());
    m_Button->hideHalfRightImage = UIImage::WithSize({21, 35});
    m_Button->scheduledTimer();
    Run(5.0);
    EXPECT_EQ(m_Button->center, (CGPoint {160, 507}));
    EXPECT_EQ(Frame().width, 35);
    EXPECT_EQ(m_Button->ImageForState(UIControlStateNormal), m_Button->hideHalfRightImage);
    Run(3.0);
    EXPECT_EQ(m_Button->center, (CGPoint {160, 510}));
}

TEST_F(ZQAssistiveTouchButtonTest, AFastLastStepPicksTheSideAndTheReleasePointTheZone)
{
    // The last step's larger component against the threshold, on a phone and a pad.
    struct Fling
    {
        int idiom;
        float step;
        int direction;
    };
    for (const Fling& f : {Fling {UIUserInterfaceIdiomPhone, 15, 0}, Fling {UIUserInterfaceIdiomPhone, 16, 2},
                           Fling {UIUserInterfaceIdiomPad, 45, 0}, Fling {UIUserInterfaceIdiomPad, 46, 2}})
    {
        Make(768, 1024, f.idiom);
        Drag({{150, 150}, {150 + f.step, 150}});
        EXPECT_EQ(m_Button->direction, f.direction) << f.step;
    }
    EXPECT_EQ(ZQAssistiveTouchButton::velocityByPoint({10, 10}, {0, 0}), 10);
    EXPECT_EQ(ZQAssistiveTouchButton::velocityByPoint({0, 0}, {10, 10}), -10);
    EXPECT_EQ(ZQAssistiveTouchButton::velocityByPoint({3.9f, 0}, {0, 3}), -3);

    Make();
    // A quick flick to the left released in the right half goes left...
    Drag({{250, 300}, {270, 300}, {240, 300}});
    EXPECT_EQ(m_Button->direction, 1);
    EXPECT_EQ(m_Button->center, (CGPoint {17, 300}));
    // ...a slow release there goes right, and a release at W / 2 counts as right.
    Drag({{250, 300}, {255, 302}});
    EXPECT_EQ(m_Button->center, (CGPoint {303, 302}));
    Drag({{160, 100}, {160, 101}});
    EXPECT_EQ(m_Button->center, (CGPoint {303, 101}));
    EXPECT_EQ(ZQAssistiveTouchButton::zoneFromRect({160, 284}, {0, 0, 320, 568}), 4);
    EXPECT_EQ(ZQAssistiveTouchButton::zoneFromRect({159, 283}, {0, 0, 320, 568}), 1);
}

TEST_F(ZQAssistiveTouchButtonTest, TheReleaseKeepsClearOfTheStatusBarAndTheBottom)
{
    Make();
    struct Release
    {
        std::vector<CGPoint> path;
        CGPoint landed;
    };
    const Release cases[] = {
        {{{100, 100}, {100, 17}}, {17, 37}},       // upper half at 17: below the status bar
        {{{100, 100}, {100, 18}}, {17, 18}},       // at 18 it stays
        {{{100, 400}, {100, 558}}, {17, 551}},     // within 17 of the bottom
        {{{100, 400}, {100, 578}, {100, 558}}, {17, 558}},  // an upward flick there keeps its y
    };
    for (const Release& r : cases)
    {
        m_Button->center = {100, 300};
        Drag(r.path);
        EXPECT_EQ(m_Button->center, r.landed) << r.path.back().y;
    }
    // The button lands where the finger ends, not where its centre was: a
    // drag held 10 points below the centre ends 10 points lower.
    m_Button->center = {100, 300};
    m_Window->SendTouch(1, UITouchPhaseBegan, {100, 310});
    m_Window->SendTouch(1, UITouchPhaseMoved, {100, 200});
    EXPECT_EQ(m_Button->center, (CGPoint {100, 190}));
    m_Window->SendTouch(1, UITouchPhaseEnded, {100, 200});
    EXPECT_EQ(m_Button->center, (CGPoint {17, 200}));
    EXPECT_FALSE(m_Button->moving);
}

TEST_F(ZQAssistiveTouchButtonTest, OutsideCodeNeitherHidesNorDetachesItAndTimersPauseAndResume)
{
    Make();
    m_Button->SetHidden(true);
    EXPECT_FALSE(m_Button->IsHidden());
    m_Button->RemoveFromSuperview();
    EXPECT_EQ(m_Button->Superview(), m_Window.get());
    m_Button->setAssistiveTouchHiden(true);
    EXPECT_TRUE(m_Button->IsHidden());

    // One margin missing: the plain bounds.
    m_Button->setEnlargeEdge(20);
    m_Button->forgetEnlargeEdge();
    EXPECT_EQ(m_Button->enlargedRect(), m_Button->bounds);

    int fired = 0;
    std::shared_ptr<NSTimer> timer = NSTimer::ScheduledTimer(60, false, [&](NSTimer&) { ++fired; });
    pauseTimer(timer.get());
    Run(120);
    EXPECT_EQ(fired, 0);
    resumeTimer(timer.get());
    Run(0.01);
    EXPECT_EQ(fired, 1);
    // An invalidated timer is left alone.
    resumeTimer(timer.get());
    EXPECT_FALSE(timer->IsValid());
}
