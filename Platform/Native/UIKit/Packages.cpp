#include "Platform/Native/UIKit/Packages.h"

#include <algorithm>

#include "Platform/Native/UIKit/ScrollViews.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/CommonApple/StoreFiles.h"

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

// --- The disk cache ---

DiskCache& DiskCache::SharedCache()
{
    static DiskCache* cache = new DiskCache();
    return *cache;
}

void DiskCache::UseMemory()
{
    DiskCache& cache = SharedCache();
    cache.m_MemoryOnly = true;
    cache.m_Loaded = false;
}

void DiskCache::UseFile(const std::string& path)
{
    DiskCache& cache = SharedCache();
    cache.m_MemoryOnly = false;
    cache.m_Path = path;
    cache.m_Loaded = false;
}

void DiskCache::Load()
{
    if (m_Loaded)
        return;
    m_Loaded = true;
    m_Writable = true;
    m_Values.clear();
    if (m_MemoryOnly)
        return;
    if (m_Path.empty())
        m_Path = std::string(LudraLibraryDir()) + "/Caches/DiskCache";
    std::vector<userdefaults::Entry> entries;
    storefiles::LoadFile(m_Path, kMaxFileBytes, "DiskCache",
                         [&](const std::string& text) { return userdefaults::Decode(text, entries); }, m_Writable);
    for (userdefaults::Entry& entry : entries)
        m_Values[entry.key] = std::move(entry.value);
}

bool DiskCache::Write()
{
    if (m_MemoryOnly)
        return true;
    if (!m_Writable)
        return false;
    std::vector<userdefaults::Entry> entries;
    size_t bytes = 0;
    for (const auto& [key, value] : m_Values)
    {
        entries.push_back({key, value});
        bytes += userdefaults::EncodedSize(entries.back());
    }
    if (bytes > kMaxFileBytes)
        return false;
    return storefiles::WriteFileAtomically(m_Path, userdefaults::Encode(entries), 0644, "DiskCache");
}

std::optional<DefaultsValue> DiskCache::ObjectForKey(const std::string& key)
{
    Load();
    auto found = m_Values.find(key);
    return found != m_Values.end() ? std::optional<DefaultsValue>(found->second) : std::nullopt;
}

bool DiskCache::SetObject(const DefaultsValue& value, const std::string& key)
{
    Load();
    m_Values[key] = value;
    return Write();
}

void DiskCache::RemoveObjectForKey(const std::string& key)
{
    Load();
    if (m_Values.erase(key) != 0)
        Write();
}

// --- The page control ---

void UIPageControl::SetCurrentPage(int page)
{
    m_CurrentPage = std::clamp(page, 0, std::max(0, numberOfPages - 1));
}

// --- The pull-to-refresh view ---

PullToRefreshView::PullToRefreshView(const CGRect& frame, std::unique_ptr<LoadingIndicatorView> indicator)
    : UIView(frame),
      m_Indicator(indicator ? std::move(indicator) : std::make_unique<LoadingIndicatorView>(bounds)),
      m_Arrow(std::make_unique<UIImageView>(CGRect {0, 0, 20, 20}))
{
    m_Indicator->HideLoading();
    AddSubview(m_Indicator.get());
    AddSubview(m_Arrow.get());
}

PullToRefreshView::~PullToRefreshView()
{
    MainQueue::Get().Cancel(m_Start);
}

void PullToRefreshView::ScrollViewDidScroll(const UIScrollView& scrollView)
{
    m_Pull = std::max(0.0f, -(scrollView.ContentOffset().y + topInset));
}

void PullToRefreshView::ScrollViewDidEndDragging(const UIScrollView& scrollView)
{
    ScrollViewDidScroll(scrollView);
    if (m_Refreshing || m_Pull <= kRefreshDistance)
        return;
    m_Refreshing = true;
    ShowLoadingIndicator();
    std::weak_ptr<bool> alive = Liveness();
    m_Start = MainQueue::Get().PerformAfterDelay(
        [this, alive] {
            if (!alive.expired() && m_Refreshing && delegate != nullptr)
                delegate->PullToRefreshDidStartRefreshing(*this);
        },
        0);
}

void PullToRefreshView::EndRefreshing()
{
    MainQueue::Get().Cancel(m_Start);
    m_Refreshing = false;
    dropHidden = false;
    HideLoadingIndicator();
    m_Pull = 0;
    ++m_SpringBacks;
}
