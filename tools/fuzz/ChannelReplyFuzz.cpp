// Reads arbitrary bytes as what the channel's servers send the SDK: the
// first byte picks the charset the reply names (or a settings file), the
// rest is the body. A reply parsed into a value builds every reply model
// from it and from each of its members, and writes back as JSON that parses
// to the same value (the platform's version compare and advertisement list,
// and the picture code's picture and keys, read from it as well); a
// settings file or a property list that parses formats and parses again to
// the same values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "TarnwelSDK/Controller/Login/VerifiCodeView.h"
#include "TarnwelSDK/External/Encodings.h"
#include "TarnwelSDK/External/FlatPlist.h"
#include "TarnwelSDK/Model/Models.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelBuildSettings.h"
#include "TarnwelSDK/TarnwelAPI/ZQConnectionManager.h"

namespace
{
// The same tree, numbers within a few units of their last place: the
// reader's quick number conversion may land one step away from the written
// shortest form.
bool Alike(const tarnwel::JsonValue& a, const tarnwel::JsonValue& b)
{
    using T = tarnwel::JsonValue::Type;
    if (a.type() != b.type())
        return false;
    switch (a.type())
    {
        case T::Number:
            if (a.IsIntegral() && b.IsIntegral())
                return a.integer() == b.integer();
            return a.number() == b.number() || std::fabs(a.number() - b.number()) <= 1e-14 * std::fabs(a.number());
        case T::Array:
            if (a.items().size() != b.items().size())
                return false;
            for (size_t i = 0; i < a.items().size(); ++i)
                if (!Alike(a.items()[i], b.items()[i]))
                    return false;
            return true;
        case T::Object:
            if (a.members().size() != b.members().size())
                return false;
            for (size_t i = 0; i < a.members().size(); ++i)
                if (a.members()[i].first != b.members()[i].first || !Alike(a.members()[i].second, b.members()[i].second))
                    return false;
            return true;
        default: return a == b;
    }
}

void BuildModels(const tarnwel::JsonValue& v)
{
    using namespace tarnwel;
    // What the platform object reads of them: the advertisements, and the
    // offered version against the application's, both ways round.
    if (std::optional<ZQInitInfo> info = ZQInitInfo::InitInfoWithDictionary(&v))
        if (AdvertisementsOf(info->advs).size() > kMaxReplyItems)
            __builtin_trap();
    UserInfomation::userInfomationWithDictionary(&v);
    if (std::optional<ZQNewVersionIPA> update = ZQNewVersionIPA::newVersionWithDictionary(&v))
    {
        const std::string& offered = update->version_code;
        if (CompareNumeric(offered, offered) != 0 || CompareNumeric(offered, "1.9") != -CompareNumeric("1.9", offered))
            __builtin_trap();
        IsNewerVersion(offered, "1.9");
    }
    ZQEvenUsersInfo::evenUsersInfoWithDictionary(&v);
    ZQSystemMsgInfo::systemMsgInfoFromDictionary(&v);
    ZQMenuInfo::zqMenuInfoFromDictionary(&v);
    frequency_limit::frequencylimitWithDictionary(&v);
    adv::advWithDictionary(&v);
    third_login::thirdloginWithDictionary(&v);
    // The picture code's reply as its panel reads it.
    if (std::optional<ZQVcodeInfo> code = ZQVcodeInfo::vcoeInfoWithDictionary(&v))
    {
        std::shared_ptr<UIImage> picture = CaptchaPictureFromBase64(code->imageString.value_or(""));
        if (picture && (picture->Size().width <= 0 || picture->Size().height <= 0))
            __builtin_trap();
        for (const std::string& key : CaptchaKeyCharacters(code->selectionCode.value_or("")))
            if (key.empty() || !IsValidUtf8(key) || key == "[" || key == "]" || key == "," || key == " ")
                __builtin_trap();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char* const kCharsets[] = {"", "UTF-8", "GBK", "ISO-8859-1", "x-unknown", "UTF-16"};
    std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    uint8_t pick = data[0] % 8;
    if (pick == 7)
    {
        auto plist = tarnwel::flatplist::Parse(body);
        if (plist)
        {
            auto again = tarnwel::flatplist::Parse(tarnwel::flatplist::Format(*plist));
            if (!again || *again != *plist)
                __builtin_trap();
        }
        return 0;
    }
    if (pick == 6)
    {
        auto settings = tarnwel::TarnwelBuildSettings::Parse(body);
        if (settings)
        {
            auto again = tarnwel::TarnwelBuildSettings::Parse(settings->Format());
            if (!again || again->Format() != settings->Format())
                __builtin_trap();
        }
        return 0;
    }
    tarnwel::NSURLResponse response {200, kCharsets[pick]};
    tarnwel::ZQConnectionManager::stringWithResponse(response, body);
    tarnwel::ReplyOutcome outcome = tarnwel::CompleteReply(response, body, std::nullopt);
    if (!outcome.object)
        return 0;
    const tarnwel::JsonValue& v = *outcome.object;
    BuildModels(v);
    for (const auto& member : v.members())
        BuildModels(member.second);
    for (const auto& item : v.items())
        BuildModels(item);
    auto back = tarnwel::ParseJson(v.ToJson());
    if (!back.value || !Alike(*back.value, v))
        __builtin_trap();
    return 0;
}
