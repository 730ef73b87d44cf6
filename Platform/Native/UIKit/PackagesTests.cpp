/*
 * These tests play the outside world by hand: they feed in web navigations, image deliveries,
 * network flags and a damaged file, then compare what the classes recorded with exact lists. Time
 * passes only through Run, so a delay can be checked just before and just after it ends. The image
 * loader, the reachability flags, the animation log and the disk cache are reached through static
 * functions, so their state is shared beyond one test. For that reason some tests end by taking
 * out an observer, clearing a log or switching the cache back to memory.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/Animation.h"
#include "Platform/Native/UIKit/Packages.h"
#include "Platform/Native/UIKit/WebView.h"
#include "Tests/Platform/Native/UIKit/UIKitTestSupport.h"

namespace
{
using PackagesTest = UIKitTest;

// Writes the callbacks into one log, so a single comparison checks their order as well as their
// arguments. It must outlive the loads the test simulates, as the view holds only a pointer to it.
class Page : public UIWebViewDelegate
{
public:
    std::vector<std::string> log;
    bool ShouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request, int type) override
    {
        log.push_back("should " + request.url + " " + std::to_string(type));
        return request.url.find("objc://") != 0;
    }
    void WebViewDidStartLoad(UIWebView&) override { log.push_back("start"); }
    void WebViewDidFinishLoad(UIWebView& web) override
    {
        // The title is read by running a script, so a finished load also adds one entry to
        // EvaluatedScripts. The height is cut to an int to log "640" and not "640.000000".
        log.push_back("finish " + web.StringByEvaluatingJavaScriptFromString("document.title") + " " +
                      std::to_string(int(web.ScrollView().contentSize.height)));
    }
    void DidFailLoadWithError(UIWebView&, const NSError& error) override { log.push_back("fail " + std::to_string(error.code)); }
};
}  // namespace

TEST_F(PackagesTest, TheWebViewRecordsItsLoadsAndTheTestPlaysTheWeb)
{
    UIWebView web(CGRect {0, 0, 280, 1});
    Page page;
    web.delegate = &page;
    // Loads the program starts itself are only recorded. The delegate is not asked about them, so
    // the expected log begins with the first simulated navigation.
    web.LoadRequest(NSURLRequest::WithURL("https://sdk.example/member"));
    web.LoadHTMLString("<p>hi</p>", "file:///app/");
    ASSERT_EQ(web.Loads().size(), 2u);
    EXPECT_FALSE(web.Loads()[0].html);
    EXPECT_EQ(web.Loads()[1].text, "<p>hi</p>");
    EXPECT_EQ(web.Loads()[1].baseURL, "file:///app/");

    EXPECT_FALSE(web.SimulateNavigation(NSURLRequest::WithURL("objc://AB%20CD")));
    // The refused navigation leaves the request as it was, at the base address of the HTML load.
    EXPECT_EQ(web.Request().url, "file:///app/");
    EXPECT_TRUE(web.SimulateNavigation(NSURLRequest::WithURL("https://sdk.example/next"), UIWebViewNavigationTypeOther));
    web.SimulateStartLoad();
    EXPECT_TRUE(web.IsLoading());
    web.SetJavaScriptAnswer("document.title", "Next");
    web.SetContentHeight(640);
    web.SimulateFinishLoad();
    web.SimulateFailLoad({"NSURLErrorDomain", NSURLErrorTimedOut, "timed out"});
    EXPECT_EQ(page.log, (std::vector<std::string> {"should objc://AB%20CD 0", "should https://sdk.example/next 5", "start",
                                                   "finish Next 640", "fail -1001"}));
    EXPECT_EQ(web.StringByEvaluatingJavaScriptFromString("unknown()"), "");
    // One script is the title read in the finish callback, the other is the unknown one, which is
    // recorded although no answer was set for it.
    EXPECT_EQ(web.EvaluatedScripts().size(), 2u);
    web.GoBack();
    web.Reload();
    EXPECT_EQ(web.Actions(), (std::vector<std::string> {"goBack", "reload"}));
}

TEST_F(PackagesTest, OverlaysShowOverTheirViewHideOnTimeAndLeave)
{
    UIView host(CGRect {0, 0, 320, 568});
    UIView other;
    host.AddSubview(&other);
    // This overlay gets no timed hide. It is there to show that the end of the other one's delay
    // takes away that one alone.
    ProgressOverlay* busy = ProgressOverlay::ShowOnView(&host, true);
    ProgressOverlay* box = ProgressOverlay::Create(&host);
    box->mode = ProgressOverlayModeText;
    box->labelText = "请求超时!";
    box->tag = 110;
    box->Show(true);
    // The delay counts from this call: after 1.9 seconds the box still shows, and the next 0.2
    // bring the clock to 2.1, past the 2 seconds.
    box->Hide(true, 2);
    EXPECT_EQ(host.Subviews().back(), box);
    EXPECT_EQ(box->Frame(), host.bounds);
    EXPECT_EQ(ProgressOverlay::OverlaysForView(&host), (std::vector<ProgressOverlay*> {busy, box}));
    Run(1.9);
    EXPECT_TRUE(box->IsShown());
    Run(0.2);
    EXPECT_EQ(ProgressOverlay::OverlaysForView(&host), (std::vector<ProgressOverlay*> {busy}));
    // The result is the number of overlays hidden: 1, because the box has already left.
    EXPECT_EQ(ProgressOverlay::HideAllForView(&host, false), 1);
    Run(1);
    EXPECT_EQ(host.Subviews(), (std::vector<UIView*> {&other}));
    // The history outlasts the overlays, so labels and tags can be checked after both have left
    // the view. Entry 1 is the box, the second one made.
    ASSERT_EQ(ProgressOverlay::History().size(), 2u);
    EXPECT_EQ(ProgressOverlay::History()[1].labelText, "请求超时!");
    EXPECT_EQ(ProgressOverlay::History()[1].tag, 110);
    EXPECT_EQ(ProgressOverlay::History()[1].mode, ProgressOverlayModeText);
}

TEST_F(PackagesTest, TheImageLoaderShowsThePlaceholderUntilTheImageArrives)
{
    UIImage::RegisterImage("tqx_menu_default.png", {24, 24});
    auto placeholder = UIImage::ImageNamed("tqx_menu_default.png");
    auto icon = UIImage::WithSize({30, 30});
    ImageLoader& loader = ImageLoader::Shared();
    UIImageView a, b;
    {
        // This view is destroyed while its request is still open. The delivery below for the same
        // address must pass over it and still reach the other view.
        UIImageView gone;
        loader.SetImageWithURL(&gone, "http://img/icon", placeholder);
    }
    loader.SetImageWithURL(&a, "http://img/icon", placeholder);
    // This address is never delivered, so the highlighted image stays null.
    loader.SetHighlightedImageWithURL(&a, "http://img/pressed");
    loader.SetImageWithURL(&b, "http://img/broken", placeholder);
    EXPECT_EQ(a.image, placeholder);
    loader.Deliver("http://img/icon", icon);
    loader.Fail("http://img/broken");
    EXPECT_EQ(a.image, icon);
    EXPECT_EQ(a.highlightedImage, nullptr);
    EXPECT_EQ(b.image, placeholder);
    EXPECT_EQ(loader.CachedImage("http://img/icon"), icon);
    // From the cache at once, with nothing asked.
    UIImageView c;
    loader.SetImageWithURL(&c, "http://img/icon", placeholder);
    EXPECT_EQ(c.image, icon);
    // Requests are counted per call and not per address: the icon twice, the pressed image and the
    // broken one make 4. The view served from the cache adds none.
    EXPECT_EQ(loader.Requested().size(), 4u);
}

TEST_F(PackagesTest, ReachabilityIsAFlagWithAChangeNotice)
{
    std::vector<unsigned> heard;
    const int token = NetworkReachability::AddObserver([&](unsigned flags) { heard.push_back(flags); });
    EXPECT_TRUE(NetworkReachability::IsReachable());
    // The reachable flag alone does not decide: with a connection still required, the network
    // counts as not reachable. The two flags together are the 6 that the observer hears.
    NetworkReachability::SetFlags(kSCNetworkReachabilityFlagsReachable | kSCNetworkReachabilityFlagsConnectionRequired);
    EXPECT_FALSE(NetworkReachability::IsReachable());
    // Setting the same flags again is no change, so the observer is not called a second time.
    NetworkReachability::SetFlags(kSCNetworkReachabilityFlagsReachable | kSCNetworkReachabilityFlagsConnectionRequired);
    NetworkReachability::SetFlags(0);
    EXPECT_EQ(heard, (std::vector<unsigned> {6, 0}));
    // The observer writes to a local vector, so it has to be removed before the test returns.
    NetworkReachability::RemoveObserver(token);
    NetworkReachability::SetFlags(kSCNetworkReachabilityFlagsReachable);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(PackagesTest, AnimationsSetTheirEndValuesAtOnceAndEndOnTheClock)
{
    UIView view(CGRect {0, 0, 35, 35});
    std::vector<std::string> log;
    // The block runs inside this call, so the centre has its end value before any time passes.
    // Only the completion waits for the 0.3 seconds.
    UIView::AnimateWithDuration(0.3, [&] { view.center = {17, 300}; }, [&](bool finished) { log.push_back(finished ? "done" : "cut"); });
    EXPECT_EQ(view.center, (CGPoint {17, 300}));
    Run(0.29);
    EXPECT_TRUE(log.empty());
    Run(0.02);
    EXPECT_EQ(log, (std::vector<std::string> {"done"}));
    ASSERT_EQ(ViewAnimationLog().size(), 1u);
    EXPECT_EQ(ViewAnimationLog()[0].duration, 0.3);

    UIView::BeginAnimations("kZQKeyBoardHelper");
    UIView::SetAnimationDuration(0.25);
    UIView::SetAnimationCurve(7);
    UIView::SetAnimationDidStop([&](const std::string& id, bool) { log.push_back("stop " + id); });
    // Between Begin and Commit the frame also changes at once. The duration, curve and identifier
    // go to the log entry, and the stop callback waits for the clock.
    view.SetFrame({285, 264, 35, 35});
    UIView::CommitAnimations();
    EXPECT_EQ(view.Frame().y, 264);
    EXPECT_EQ(ViewAnimationLog().back().curve, 7);
    EXPECT_EQ(ViewAnimationLog().back().identifier, "kZQKeyBoardHelper");
    Run(0.3);
    EXPECT_EQ(log.back(), "stop kZQKeyBoardHelper");

    // A spin without end stays on its layer; one that ends leaves it.
    auto spin = CABasicAnimation::AnimationWithKeyPath("transform.rotation.z");
    spin->toValue = 6.2831855;
    spin->duration = 2;
    spin->speed = 1.5f;
    spin->cumulative = true;
    spin->repeatCount = 3.4028235e38f;
    view.Layer().AddAnimation(spin, "rotationAnimation");
    auto once = CABasicAnimation::AnimationWithKeyPath("opacity");
    once->duration = 1;
    // The speed divides the duration: 1 second at speed 2 ends after 0.5, so the animation has
    // left its layer when 0.6 have run.
    once->speed = 2;
    once->didStop = [&](bool finished) { log.push_back(finished ? "faded" : "removed"); };
    view.Layer().AddAnimation(once, "fade");
    Run(0.6);
    EXPECT_EQ(view.Layer().AnimationForKey("rotationAnimation"), spin);
    EXPECT_EQ(view.Layer().AnimationForKey("fade"), nullptr);
    EXPECT_EQ(log.back(), "faded");
    view.Layer().RemoveAnimation("rotationAnimation");
    EXPECT_TRUE(view.Layer().animations.empty());
    // The log is shared, and a test that expects exactly one entry needs it empty at the start.
    ViewAnimationLog().clear();
}

TEST_F(PackagesTest, TheDiskCacheKeepsItsValuesInItsFileAndSetsADamagedOneAside)
{
    // The process id keeps test processes that run side by side out of each other's folder.
    const std::string folder = ::testing::TempDir() + "disk-cache-" + std::to_string(::getpid());
    const std::string path = folder + "/DiskCache";
    std::filesystem::create_directories(folder);
    DiskCache::UseFile(path);
    DiskCache& cache = DiskCache::SharedCache();
    EXPECT_FALSE(cache.ObjectForKey("k"));
    EXPECT_TRUE(cache.SetObject(DefaultsValue::TextList({"a", "b c"}), "k"));
    // A new process reads the file back.
    DiskCache::UseFile(path);
    EXPECT_EQ(cache.ObjectForKey("k"), DefaultsValue::TextList({"a", "b c"}));
    {
        // The inner scope closes the stream, so the damaged text is on disk before the cache reads
        // the file again.
        std::ofstream damaged(path, std::ios::trunc);
        damaged << "not a cache\n%zz";
    }
    DiskCache::UseFile(path);
    EXPECT_FALSE(cache.ObjectForKey("k"));
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
    // The cache lets go of the file before its folder is deleted, so later users of the shared
    // cache do not work on a removed path.
    DiskCache::UseMemory();
    std::filesystem::remove_all(folder);
}
