// The helper packages the channel SDK uses, by kind, as recording fakes: a
// progress overlay shown over a view (busy, or text only for a while), an
// image loader that fills image views from addresses (the test delivers the
// images), the network's reachability (a flag the test sets), a disk cache
// of values by key, a page control and a pull-to-refresh view.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/Controls.h"
#include "PlatformDependent/CommonApple/UserDefaults.h"

class UIScrollView;

enum : int
{
    ProgressOverlayModeIndeterminate = 0,
    ProgressOverlayModeText = 1,
};

// An overlay covers its host view's bounds as the host's front-most
// subview. The overlays are kept here: one that is hidden with
// removeFromSuperviewOnHide leaves its host and goes at the next turn.
class ProgressOverlay : public UIView
{
public:
    static constexpr double kFadeSeconds = 0.3;

    // A new overlay over the view (hidden until Show).
    static ProgressOverlay* Create(UIView* host);
    static ProgressOverlay* ShowOnView(UIView* host, bool animated);
    // The host's overlays, back to front.
    static std::vector<ProgressOverlay*> OverlaysForView(const UIView* host);
    // Hides every overlay of the host; how many there were.
    static int HideAllForView(UIView* host, bool animated);
    // Every overlay shown so far, as it was when shown (tests).
    struct Shown
    {
        std::string labelText;
        int mode = ProgressOverlayModeIndeterminate;
        int tag = 0;
        double time = 0;
    };
    static std::vector<Shown>& History();
    // Drops every overlay (tests).
    static void ForgetAll();

    int mode = ProgressOverlayModeIndeterminate;
    std::string labelText;
    std::string detailsText;
    bool removeFromSuperviewOnHide = true;
    void Show(bool animated);
    void Hide(bool animated);
    void Hide(bool animated, double afterSeconds);
    bool IsShown() const { return m_Shown; }

    // Use Create.
    explicit ProgressOverlay(const CGRect& frame);

private:
    bool m_Shown = false;
    PerformRequest m_PendingHide;
};

// Fills image views from addresses: at once from its cache, else with the
// placeholder until the test delivers the address's image.
class ImageLoader
{
public:
    static ImageLoader& Shared();
    void SetImageWithURL(UIImageView* view, const std::string& url, std::shared_ptr<UIImage> placeholder);
    void SetHighlightedImageWithURL(UIImageView* view, const std::string& url);
    // The cached image of the address, or none.
    std::shared_ptr<UIImage> CachedImage(const std::string& url) const;

    // The fake's side. Addresses asked for, in order; a delivered image is
    // cached and set on the views that wait for it (those still alive); a
    // failure leaves them as they are.
    const std::vector<std::string>& Requested() const { return m_Requested; }
    void Deliver(const std::string& url, std::shared_ptr<UIImage> image);
    void Fail(const std::string& url);
    void Reset();

private:
    struct Waiting
    {
        UIImageView* view;
        std::weak_ptr<bool> alive;
        bool highlighted;
    };
    void Ask(UIImageView* view, const std::string& url, bool highlighted);

    std::map<std::string, std::shared_ptr<UIImage>> m_Cache;
    std::map<std::string, std::vector<Waiting>> m_Waiting;
    std::vector<std::string> m_Requested;
};

enum : unsigned
{
    kSCNetworkReachabilityFlagsTransientConnection = 1u << 0,
    kSCNetworkReachabilityFlagsReachable = 1u << 1,
    kSCNetworkReachabilityFlagsConnectionRequired = 1u << 2,
};

// The network's reachability: reachable unless a test says otherwise.
class NetworkReachability
{
public:
    static unsigned Flags();
    // Reachable, and no connection needs to be made first.
    static bool IsReachable();
    // Observers hear a change of the flags.
    static void SetFlags(unsigned flags);
    static int AddObserver(std::function<void(unsigned flags)> observer);
    static void RemoveObserver(int token);
};

// Values (those the user defaults hold) by key, kept across runs: in memory
// (tests), or one file in the data folder (the product, "Caches/DiskCache"),
// rewritten whole on every change through a temporary file renamed over the
// old one. A damaged file, or one above kMaxFileBytes, is set aside as the
// other stores do and the cache starts empty. Main thread.
class DiskCache
{
public:
    static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;

    static DiskCache& SharedCache();
    static void UseMemory();
    static void UseFile(const std::string& path = {});

    std::optional<DefaultsValue> ObjectForKey(const std::string& key);
    // False when the file could not take it (the value stays in memory).
    bool SetObject(const DefaultsValue& value, const std::string& key);
    void RemoveObjectForKey(const std::string& key);

private:
    void Load();
    bool Write();

    std::map<std::string, DefaultsValue> m_Values;
    bool m_MemoryOnly = false;
    std::string m_Path;
    bool m_Loaded = false;
    bool m_Writable = true;
};

// Dots, one per page, the current one in its own tint.
class UIPageControl : public UIView
{
public:
    using UIView::UIView;
    int numberOfPages = 0;
    UIColor pageIndicatorTintColor = UIColor::FromWhite(1, 0.3f);
    UIColor currentPageIndicatorTintColor = UIColor::White();
    int CurrentPage() const { return m_CurrentPage; }
    // Kept within the pages.
    void SetCurrentPage(int page);

private:
    int m_CurrentPage = 0;
};

// What a pull-to-refresh view shows while its refresh runs: a plain view
// unless its creator hands it one that animates.
class LoadingIndicatorView : public UIView
{
public:
    using UIView::UIView;
    virtual void ShowLoading() { SetHidden(false); }
    virtual void HideLoading() { SetHidden(true); }
};

class PullToRefreshView;
class PullToRefreshDelegate
{
public:
    virtual ~PullToRefreshDelegate() = default;
    virtual void PullToRefreshDidStartRefreshing(PullToRefreshView& view) = 0;
};

// The elastic drop above a scroll view's first row. Its owner tells it of
// every scroll and the end of every drag; a drag released farther than
// kRefreshDistance above the top starts a refresh: the loading indicator
// shows and the delegate hears of it in the next run-loop turn. The owner
// ends the refresh, and the view springs back.
class PullToRefreshView : public UIView
{
public:
    static constexpr float kRefreshDistance = 65;

    // The indicator fills the view and starts hidden; none: a plain one.
    explicit PullToRefreshView(const CGRect& frame, std::unique_ptr<LoadingIndicatorView> indicator = nullptr);
    ~PullToRefreshView() override;

    PullToRefreshDelegate* delegate = nullptr;
    float topInset = 0;
    bool dropVanishesOnPullBack = false;
    UIColor dropBodyColor;
    UIColor dropSkinColor;
    float dropOutlineWidth = 0;
    float dropShadowBlur = 0;
    UIColor dropShadowColor;
    bool dropHidden = false;

    LoadingIndicatorView& LoadingIndicator() { return *m_Indicator; }
    UIImageView& ArrowImageView() { return *m_Arrow; }
    void ShowLoadingIndicator() { m_Indicator->ShowLoading(); }
    void HideLoadingIndicator() { m_Indicator->HideLoading(); }

    void ScrollViewDidScroll(const UIScrollView& scrollView);
    void ScrollViewDidEndDragging(const UIScrollView& scrollView);
    void EndRefreshing();
    bool IsRefreshing() const { return m_Refreshing; }
    // How far the content is pulled below its top, and how many times the
    // view sprang back.
    float PullDistance() const { return m_Pull; }
    int SpringBacks() const { return m_SpringBacks; }

private:
    std::unique_ptr<LoadingIndicatorView> m_Indicator;
    std::unique_ptr<UIImageView> m_Arrow;
    float m_Pull = 0;
    bool m_Refreshing = false;
    int m_SpringBacks = 0;
    PerformRequest m_Start;
};
