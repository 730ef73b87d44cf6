// The helper packages the channel SDK uses, by kind, as recording fakes: a
// progress overlay shown over a view (busy, or text only for a while), an
// image loader that fills image views from addresses (the test delivers the
// images), and the network's reachability (a flag the test sets).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/Controls.h"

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
