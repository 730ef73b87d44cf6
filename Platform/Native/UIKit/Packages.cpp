#include "Platform/Native/UIKit/Packages.h"

#include <algorithm>

// --- Progress overlays ---

namespace
{
std::vector<std::unique_ptr<ProgressOverlay>>& Overlays()
{
    static std::vector<std::unique_ptr<ProgressOverlay>>* overlays = new std::vector<std::unique_ptr<ProgressOverlay>>();
    return *overlays;
}

void Release(ProgressOverlay* overlay)
{
    auto& overlays = Overlays();
    overlays.erase(std::remove_if(overlays.begin(), overlays.end(), [&](const auto& o) { return o.get() == overlay; }),
                   overlays.end());
}
}  // namespace

ProgressOverlay::ProgressOverlay(const CGRect& frame) : UIView(frame)
{
    SetHidden(true);
    backgroundColor = UIColor::Clear();
}

ProgressOverlay* ProgressOverlay::Create(UIView* host)
{
    if (host == nullptr)
        return nullptr;
    Overlays().push_back(std::make_unique<ProgressOverlay>(host->bounds));
    ProgressOverlay* overlay = Overlays().back().get();
    overlay->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    host->AddSubview(overlay);
    return overlay;
}

ProgressOverlay* ProgressOverlay::ShowOnView(UIView* host, bool animated)
{
    ProgressOverlay* overlay = Create(host);
    if (overlay != nullptr)
        overlay->Show(animated);
    return overlay;
}

std::vector<ProgressOverlay*> ProgressOverlay::OverlaysForView(const UIView* host)
{
    std::vector<ProgressOverlay*> found;
    if (host == nullptr)
        return found;
    for (UIView* child : host->Subviews())
    {
        if (auto* overlay = dynamic_cast<ProgressOverlay*>(child))
            found.push_back(overlay);
    }
    return found;
}

int ProgressOverlay::HideAllForView(UIView* host, bool animated)
{
    const std::vector<ProgressOverlay*> overlays = OverlaysForView(host);
    for (ProgressOverlay* overlay : overlays)
        overlay->Hide(animated);
    return int(overlays.size());
}

std::vector<ProgressOverlay::Shown>& ProgressOverlay::History()
{
    static std::vector<Shown>* history = new std::vector<Shown>();
    return *history;
}

void ProgressOverlay::ForgetAll()
{
    Overlays().clear();
    History().clear();
}

void ProgressOverlay::Show(bool)
{
    MainQueue::Get().Cancel(m_PendingHide);
    m_Shown = true;
    SetHidden(false);
    if (UIView* host = Superview())
        host->BringSubviewToFront(this);
    History().push_back({labelText, mode, tag, MainQueue::Get().Now()});
}

void ProgressOverlay::Hide(bool animated)
{
    MainQueue::Get().Cancel(m_PendingHide);
    m_Shown = false;
    SetHidden(true);
    if (!removeFromSuperviewOnHide)
        return;
    RemoveFromSuperview();
    // Whoever hid it may still hold it for the rest of this turn.
    std::weak_ptr<bool> alive = Liveness();
    ProgressOverlay* self = this;
    MainQueue::Get().PerformAfterDelay(
        [alive, self] {
            if (!alive.expired() && self->Superview() == nullptr && !self->m_Shown)
                Release(self);
        },
        animated ? kFadeSeconds : 0);
}

void ProgressOverlay::Hide(bool animated, double afterSeconds)
{
    MainQueue::Get().Cancel(m_PendingHide);
    std::weak_ptr<bool> alive = Liveness();
    m_PendingHide = MainQueue::Get().PerformAfterDelay(
        [this, alive, animated] {
            if (!alive.expired())
                Hide(animated);
        },
        afterSeconds);
}

// --- The image loader ---

ImageLoader& ImageLoader::Shared()
{
    static ImageLoader* loader = new ImageLoader();
    return *loader;
}

void ImageLoader::Ask(UIImageView* view, const std::string& url, bool highlighted)
{
    m_Requested.push_back(url);
    m_Waiting[url].push_back({view, view->Liveness(), highlighted});
}

void ImageLoader::SetImageWithURL(UIImageView* view, const std::string& url, std::shared_ptr<UIImage> placeholder)
{
    if (view == nullptr)
        return;
    if (std::shared_ptr<UIImage> cached = CachedImage(url))
    {
        view->image = cached;
        return;
    }
    view->image = std::move(placeholder);
    if (!url.empty())
        Ask(view, url, false);
}

void ImageLoader::SetHighlightedImageWithURL(UIImageView* view, const std::string& url)
{
    if (view == nullptr)
        return;
    if (std::shared_ptr<UIImage> cached = CachedImage(url))
    {
        view->highlightedImage = cached;
        return;
    }
    if (!url.empty())
        Ask(view, url, true);
}

std::shared_ptr<UIImage> ImageLoader::CachedImage(const std::string& url) const
{
    auto found = m_Cache.find(url);
    return found != m_Cache.end() ? found->second : nullptr;
}

void ImageLoader::Deliver(const std::string& url, std::shared_ptr<UIImage> image)
{
    if (image == nullptr)
    {
        Fail(url);
        return;
    }
    m_Cache[url] = image;
    auto found = m_Waiting.find(url);
    if (found == m_Waiting.end())
        return;
    const std::vector<Waiting> waiting = std::move(found->second);
    m_Waiting.erase(found);
    for (const Waiting& w : waiting)
    {
        if (w.alive.expired())
            continue;
        if (w.highlighted)
            w.view->highlightedImage = image;
        else
            w.view->image = image;
    }
}

void ImageLoader::Fail(const std::string& url)
{
    m_Waiting.erase(url);
}

void ImageLoader::Reset()
{
    m_Cache.clear();
    m_Waiting.clear();
    m_Requested.clear();
}

// --- Reachability ---

namespace
{
struct Reachability
{
    unsigned flags = kSCNetworkReachabilityFlagsReachable;
    int nextToken = 1;
    std::vector<std::pair<int, std::function<void(unsigned)>>> observers;
};

Reachability& State()
{
    static Reachability* state = new Reachability();
    return *state;
}
}  // namespace

unsigned NetworkReachability::Flags()
{
    return State().flags;
}

bool NetworkReachability::IsReachable()
{
    const unsigned flags = Flags();
    return (flags & kSCNetworkReachabilityFlagsReachable) != 0 && (flags & kSCNetworkReachabilityFlagsConnectionRequired) == 0;
}

void NetworkReachability::SetFlags(unsigned flags)
{
    Reachability& state = State();
    if (state.flags == flags)
        return;
    state.flags = flags;
    const auto observers = state.observers;
    for (const auto& [token, observer] : observers)
        observer(flags);
}

int NetworkReachability::AddObserver(std::function<void(unsigned flags)> observer)
{
    Reachability& state = State();
    state.observers.emplace_back(state.nextToken, std::move(observer));
    return state.nextToken++;
}

void NetworkReachability::RemoveObserver(int token)
{
    auto& observers = State().observers;
    observers.erase(std::remove_if(observers.begin(), observers.end(), [&](const auto& o) { return o.first == token; }),
                    observers.end());
}
