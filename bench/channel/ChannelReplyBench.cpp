// The channel SDK's reply path (the body decoded by its charset, percent
// escapes removed, parsed into reply values) for 64 KiB bodies in GBK and
// UTF-8. Anchor: ICU's own conversion of the same bytes to UTF-8 followed by
// a RapidJSON Document parse, the fastest plain form of the same work (both
// sides read every byte, convert it and build a tree the caller could
// walk); the two run on identical bytes, one after the other, in one run.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <unicode/ucnv.h>

#include <string>

#include "TarnwelSDK/TarnwelAPI/ZQConnectionManager.h"

namespace
{
// A list reply of about 64 KiB: the message-list shape, Chinese texts.
std::string Utf8Body()
{
    std::string body = "{\"msg_code\":2000,\"msg_desc\":\"成功\",\"msgs\":[";
    for (int i = 0; body.size() < 64 * 1024; ++i)
    {
        if (i > 0)
            body += ',';
        body += "{\"id\":" + std::to_string(1000 + i) +
                ",\"sender_nickname\":\"系统消息\",\"title\":\"活动公告第" + std::to_string(i) +
                "期\",\"url\":\"http://example.invalid/m/" + std::to_string(i) +
                "\",\"content_type\":1,\"content\":\"亲爱的玩家，欢迎参加本周的活动，奖励丰厚。\",\"read\":0}";
    }
    body += "]}";
    return body;
}

std::string Convert(const char* to, const char* from, const std::string& text)
{
    std::string out(text.size() * 3 + 16, '\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_convert(to, from, out.data(), static_cast<int32_t>(out.size()), text.data(),
                             static_cast<int32_t>(text.size()), &status);
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(n) : 0);
    return out;
}

void ReplyPath(benchmark::State& state, const char* charset)
{
    std::string utf8 = Utf8Body();
    std::string body = std::string(charset) == "GBK" ? Convert("GBK", "UTF-8", utf8) : utf8;
    tarnwel::NSURLResponse response {200, charset};
    for (auto _ : state)
    {
        tarnwel::ReplyOutcome outcome = tarnwel::CompleteReply(response, body, std::nullopt);
        if (!outcome.object)
            state.SkipWithError("the reply did not parse");
        benchmark::DoNotOptimize(outcome);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

void Anchor(benchmark::State& state, const char* charset)
{
    std::string utf8 = Utf8Body();
    std::string body = std::string(charset) == "GBK" ? Convert("GBK", "UTF-8", utf8) : utf8;
    for (auto _ : state)
    {
        std::string text = Convert("UTF-8", charset, body);
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        if (document.HasParseError())
            state.SkipWithError("the anchor did not parse");
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

void BM_ReplyGBK(benchmark::State& s) { ReplyPath(s, "GBK"); }
void BM_AnchorGBK(benchmark::State& s) { Anchor(s, "GBK"); }
void BM_ReplyUTF8(benchmark::State& s) { ReplyPath(s, "UTF-8"); }
void BM_AnchorUTF8(benchmark::State& s) { Anchor(s, "UTF-8"); }
}  // namespace

BENCHMARK(BM_ReplyGBK);
BENCHMARK(BM_AnchorGBK);
BENCHMARK(BM_ReplyUTF8);
BENCHMARK(BM_AnchorUTF8);
