// The channel SDK's request building: one request of ten parameters of 64
// bytes each made ready for the transport (the common query with its two
// scrambled device values and its application signature, the parameter
// signature over the common values and the ten values, and the URL with
// every value percent-encoded). The client keeps the common values while
// what they are made of stays the same, as from one request to the next in
// the application; BM_SdkRequestBuiltEachTimeAnew changes the screen's size
// before every request, so that they are worked out again each time. Anchor: the same ten pairs joined with
// snprintf into one text followed by one EVP MD5 of that text, the plainest
// form of "a query and a digest" (both sides write every byte of the
// parameters and digest them); both run over identical values in one run.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/UIKit.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/CommonApple/Keychain.h"
#include "PlatformDependent/CommonApple/UserDefaults.h"
#include "TarnwelSDK/External/FlatPlist.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelBuildSettings.h"
#include "TarnwelSDK/TarnwelAPI/ZQConnectionManager.h"

using namespace tarnwel;

namespace
{
constexpr int kPairs = 10;
constexpr size_t kValueBytes = 64;

struct Pairs
{
    std::vector<std::string> keys;
    std::vector<std::string> values;
};

const Pairs& TenPairs()
{
    static const Pairs pairs = [] {
        Pairs p;
        for (int i = 0; i < kPairs; ++i)
        {
            p.keys.push_back("key" + std::to_string(i));
            std::string value;
            for (size_t j = 0; value.size() < kValueBytes; ++j)
                value += static_cast<char>("abc DEF&=/?%xyz0123"[(i + j) % 19]);
            p.values.push_back(value);
        }
        return p;
    }();
    return pairs;
}

void SetUpSdk()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    NSUserDefaults::UseMemory();
    Keychain::UseMemory();
    UIScreen::SetMainScreen(320, 568, 2);
    std::string root = (std::filesystem::temp_directory_path() / "tarnwel-bench-XXXXXX").string();
    if (mkdtemp(root.data()) != nullptr)
    {
        SetApplicationDirOverride(root);
        std::filesystem::create_directories(root + "/TarnwelSDK.bundle");
        flatplist::WriteFile(root + "/TarnwelSDK.bundle/ChannelID.plist", {{"ChannelID", "1201"}});
    }
    TarnwelBuildSettings s;
    s.signatureSalt = "bench-42";
    s.scramblerKey = "k3y-8byt";
    s.scramblerAlphabet = "_-9876543210zyxwvutsrqponmlkjihgfedcbaZYXWVUTSRQPONMLKJIHGFEDCBA";
    s.appKey = "bench-app-key";
    s.baseURLString = "http://127.0.0.1:9/";
    s.httpsBaseURLString = "https://127.0.0.1:9/";
    TarnwelBuildSettings::Install(s);
    ZQPlatform::shared().appId = "a77";
    ZQPlatform::shared().appKey = "app-key";
    ZQPlatform::shared().serverId = "s9";
}

void BuildRequest(const Pairs& pairs, ZQConnectionManager* manager)
{
        JsonValue params = JsonValue::Object();
        for (int i = 0; i < kPairs; ++i)
            params.Set(pairs.keys[static_cast<size_t>(i)], JsonValue::String(pairs.values[static_cast<size_t>(i)]));
        params.Set("par_sig", JsonValue::String(TarnwelAPI::ParameterSignature(pairs.values)));
        std::string url = manager->httpsURLWithMethod(TarnwelAPI::urlStringWithMethod("api/user/remark"), params);
        benchmark::DoNotOptimize(url.data());
        benchmark::ClobberMemory();
}

void BM_SdkRequestBuilt(benchmark::State& state)
{
    SetUpSdk();
    const Pairs& pairs = TenPairs();
    ZQConnectionManager* manager = ZQConnectionManager::manager();
    for (auto _ : state)
    {
        BuildRequest(pairs, manager);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SdkRequestBuilt)->Iterations(10000);

void BM_SdkRequestBuiltEachTimeAnew(benchmark::State& state)
{
    SetUpSdk();
    const Pairs& pairs = TenPairs();
    ZQConnectionManager* manager = ZQConnectionManager::manager();
    bool wide = false;
    for (auto _ : state)
    {
        wide = !wide;
        UIScreen::SetMainScreen(wide ? 321 : 320, 568, 2);
        BuildRequest(pairs, manager);
    }
    UIScreen::SetMainScreen(320, 568, 2);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SdkRequestBuiltEachTimeAnew)->Iterations(10000);

void BM_SnprintfAndOneMd5(benchmark::State& state)
{
    const Pairs& pairs = TenPairs();
    std::vector<char> text(kPairs * (kValueBytes + 16) + 64);
    unsigned char digest[EVP_MAX_MD_SIZE];
    for (auto _ : state)
    {
        size_t used = 0;
        for (int i = 0; i < kPairs; ++i)
        {
            int n = std::snprintf(text.data() + used, text.size() - used, "%s%s=%s", i == 0 ? "" : "&",
                                  pairs.keys[static_cast<size_t>(i)].c_str(), pairs.values[static_cast<size_t>(i)].c_str());
            used += static_cast<size_t>(n);
        }
        unsigned int size = 0;
        EVP_Digest(text.data(), used, digest, &size, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SnprintfAndOneMd5)->Iterations(10000);
}  // namespace
