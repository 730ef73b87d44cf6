/*
 * Keeps the books for layer and view animations and schedules their endings on the main queue,
 * without interpolating any values. A layer holds its animations by key, and a delayed step ends
 * each finite one. View animations, whether from a block or a begin/commit pair, pass through
 * Commit, which stamps and logs them and schedules the completion. Begin, the setters and commit
 * share one open record, so the setters belong between the other two.
 */
#include "Platform/Native/UIKit/Animation.h"

#include <algorithm>
#include <cmath>

// --- Layer animations ---

std::shared_ptr<CABasicAnimation> CABasicAnimation::AnimationWithKeyPath(const std::string& keyPath)
{
    auto animation = std::make_shared<CABasicAnimation>();
    animation->keyPath = keyPath;
    return animation;
}

bool CABasicAnimation::IsEndless() const
{
    return !std::isfinite(repeatCount) || repeatCount >= 1e30f || speed <= 0;
}

// A repeat count below 1 still means one play: 0.25 s with count 0 lasts 0.25 s, and 0.5 s with
// count 3 at speed 2 lasts 0.75 s. Call it only when IsEndless is false, as a speed of 0 would
// divide by zero.
double CABasicAnimation::ActiveSeconds() const
{
    return duration * std::max(1.0, double(repeatCount)) / double(speed);
}

void CALayer::AddAnimation(std::shared_ptr<CABasicAnimation> animation, const std::string& key)
{
    if (animation == nullptr)
        return;
    // An animation already under this key is told it stopped unfinished before the new one takes
    // its place.
    RemoveAnimation(key);
    animations.emplace_back(key, animation);
    if (animation->IsEndless())
        return;
    // The queued step holds weak references, so it keeps neither the animation nor the layer
    // alive; the raw layer pointer is used only once alive has been checked.
    std::weak_ptr<CABasicAnimation> weak = animation;
    std::weak_ptr<bool> alive = m_Alive;
    CALayer* layer = this;
    MainQueue::Get().PerformAfterDelay(
        [weak, alive, layer] {
            std::shared_ptr<CABasicAnimation> ended = weak.lock();
            // Gone with its layer, or removed from it already.
            if (ended == nullptr || alive.expired())
                return;
            auto& list = layer->animations;
            // Matched by object, not by key: if the key was reused meanwhile, the old step must
            // not end the newer animation.
            auto found = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.second == ended; });
            if (found == list.end())
                return;
            // An animation that stays on the layer still gets its stop block.
            if (ended->removedOnCompletion)
                list.erase(found);
            // Runs last, since the block may change the layer's list; ended keeps the animation
            // alive after the erase.
            if (ended->didStop)
                ended->didStop(true);
        },
        animation->ActiveSeconds());
}

void CALayer::RemoveAnimation(const std::string& key)
{
    auto found = std::find_if(animations.begin(), animations.end(), [&](const auto& entry) { return entry.first == key; });
    if (found == animations.end())
        return;
    // Holds the animation past the erase, so its block can run with the entry already gone and may
    // add a new one under the same key.
    std::shared_ptr<CABasicAnimation> removed = found->second;
    animations.erase(found);
    if (removed->didStop)
        removed->didStop(false);
}

std::shared_ptr<CABasicAnimation> CALayer::AnimationForKey(const std::string& key) const
{
    auto found = std::find_if(animations.begin(), animations.end(), [&](const auto& entry) { return entry.first == key; });
    return found != animations.end() ? found->second : nullptr;
}

// --- View animations ---

std::vector<ViewAnimationRecord>& ViewAnimationLog()
{
    // Allocated once and never destroyed, so it stays usable while other statics are torn down at
    // exit.
    static std::vector<ViewAnimationRecord>* log = new std::vector<ViewAnimationRecord>();
    return *log;
}

namespace
{
// The platform's default duration of a begin/commit animation.
constexpr double kDefaultAnimationSeconds = 0.2;

// State of the begin/commit pair in progress; depth counts nested begins.
struct OpenAnimation
{
    int depth = 0;
    ViewAnimationRecord record;
    std::function<void(const std::string&, bool)> didStop;
};

OpenAnimation& Open()
{
    static OpenAnimation* open = new OpenAnimation();
    return *open;
}

void Commit(const ViewAnimationRecord& record, std::function<void(bool)> completion)
{
    ViewAnimationRecord committed = record;
    committed.startTime = MainQueue::Get().Now();
    ViewAnimationLog().push_back(committed);
    if (!completion)
        return;
    // Delay 0.5, duration 0.2 and count 3 give 0.5 + 0.6 = 1.1 s. With animations disabled the
    // completion still goes through the queue, with no delay.
    const double seconds = UIApplication::AreAnimationsEnabled() ? record.delay + record.duration * std::max(1.0f, record.repeatCount) : 0;
    MainQueue::Get().PerformAfterDelay([completion = std::move(completion)] { completion(true); }, seconds);
}
}  // namespace

void UIView::AnimateWithDuration(double duration, const std::function<void()>& animations, std::function<void(bool)> completion)
{
    AnimateWithDuration(duration, 0, 0, animations, std::move(completion));
}

void UIView::AnimateWithDuration(double duration, double delay, int options, const std::function<void()>& animations,
                                 std::function<void(bool)> completion)
{
    if (animations)
        animations();
    ViewAnimationRecord record;
    record.duration = duration;
    record.delay = delay;
    record.options = options;
    Commit(record, std::move(completion));
}

void UIView::BeginAnimations(const std::string& identifier)
{
    OpenAnimation& open = Open();
    // A nested begin only deepens the count: its identifier is dropped, and setters called inside
    // it change the outer record.
    if (open.depth++ > 0)
        return;
    open.record = ViewAnimationRecord();
    open.record.identifier = identifier;
    open.record.duration = kDefaultAnimationSeconds;
    open.didStop = nullptr;
}

void UIView::SetAnimationDuration(double seconds)
{
    Open().record.duration = seconds;
}

void UIView::SetAnimationDelay(double seconds)
{
    Open().record.delay = seconds;
}

void UIView::SetAnimationCurve(int curve)
{
    Open().record.curve = curve;
}

void UIView::SetAnimationRepeatCount(float count)
{
    Open().record.repeatCount = count;
}

void UIView::SetAnimationDidStop(std::function<void(const std::string& identifier, bool finished)> didStop)
{
    Open().didStop = std::move(didStop);
}

void UIView::CommitAnimations()
{
    OpenAnimation& open = Open();
    // A commit without a begin is ignored, and an inner commit only lowers the depth; the
    // outermost one records.
    if (open.depth == 0 || --open.depth > 0)
        return;
    std::function<void(bool)> completion;
    if (open.didStop)
    {
        completion = [didStop = std::move(open.didStop), identifier = open.record.identifier](bool finished) {
            didStop(identifier, finished);
        };
    }
    // A moved-from function has no specified content, so it is cleared explicitly.
    open.didStop = nullptr;
    // An endless repeat never stops.
    if (open.record.repeatCount >= 1e30f)
        completion = nullptr;
    Commit(open.record, std::move(completion));
}
