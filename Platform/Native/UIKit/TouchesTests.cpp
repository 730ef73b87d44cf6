/*
 * Drives the process-wide touch tracker through a scripted run of pointer reports and checks what
 * reaches the target view. The recording view funnels all four touch callbacks into one ordered
 * log, which is then compared with the expected phases, identities and tap counts. Order matters,
 * since each tap count depends on earlier reports.
 */
#include <gtest/gtest.h>

#include "Platform/Native/UIKit/Touches.h"

namespace
{
struct Recorded
{
    int phase;
    uint64_t identity;
    int tapCount;
    size_t all;
};

class RecordingView : public UIView
{
public:
    std::vector<Recorded> seen;
    void TouchesBegan(const std::vector<UITouch*>& t, const UIEvent& e) override { Record(t, e); }
    void TouchesMoved(const std::vector<UITouch*>& t, const UIEvent& e) override { Record(t, e); }
    void TouchesEnded(const std::vector<UITouch*>& t, const UIEvent& e) override { Record(t, e); }
    void TouchesCancelled(const std::vector<UITouch*>& t, const UIEvent& e) override { Record(t, e); }

private:
    void Record(const std::vector<UITouch*>& touches, const UIEvent& event)
    {
        // Saves the values during the callback, since a touch's phase changes over its life.
        for (const UITouch* t : touches)
            seen.push_back({t->phase, t->identity, t->tapCount, event.allTouches.size()});
    }
};
}  // namespace

TEST(TouchTracker, PointersBecomeTouchesWithPhasesIdentitiesAndTapSeries)
{
    TouchTracker& tracker = TouchTracker::Get();
    RecordingView view;
    tracker.Reset();
    tracker.SetTarget(&view);
    tracker.PointerDown(5, 10, 10, 1.0);
    tracker.PointerDown(6, 200, 10, 1.0);
    tracker.PointerMoved(5, 12, 10, 1.1);
    tracker.PointerMoved(99, 0, 0, 1.1);  // an unknown pointer is ignored
    tracker.PointerUp(5, 12, 10, 1.2);
    tracker.PointerDown(5, 14, 12, 1.3);  // close and soon: the second tap
    tracker.PointerDown(5, 14, 12, 1.4);  // down again without up: the first ends
    tracker.CancelAll(2.0);
    EXPECT_EQ(tracker.LiveCount(), 0);
    // Pointer 5 begins, moves, ends, begins, ends and begins; pointer 6 supplies the second 0, and
    // the two still down are cancelled last.
    const std::vector<int> phases = {0, 0, 1, 3, 0, 3, 0, 4, 4};
    // A length mismatch stops the test here, before the loop indexes past the log.
    ASSERT_EQ(view.seen.size(), phases.size());
    for (size_t i = 0; i < phases.size(); ++i)
        EXPECT_EQ(view.seen[i].phase, phases[i]) << i;
    EXPECT_EQ(view.seen[1].all, 2u);
    EXPECT_NE(view.seen[0].identity, view.seen[1].identity);
    EXPECT_NE(view.seen[4].identity, view.seen[0].identity);
    EXPECT_EQ(view.seen[4].tapCount, 2);
    EXPECT_EQ(view.seen[6].tapCount, 3);
    tracker.Reset();
}
