// Reads arbitrary bytes as what a member-centre page hands the web bridge:
// the first line a query key, the rest an address. The address splits into
// a lower-case scheme and host, a path from its first '/' and a query up to
// its fragment; a key's value is a piece of the address holding no '&'; a
// QQ redirect's open id and token are pieces holding neither '&' nor '='.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "TarnwelSDK/Controller/MemberCenter/EmbeddedWebpageViewController.h"

namespace
{
bool HasUpper(const std::string& text)
{
    for (unsigned char c : text)
        if (std::isupper(c))
            return true;
    return false;
}

void Check(bool holds)
{
    if (!holds)
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using tarnwel::EmbeddedWebpageViewController;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string key = newline == std::string::npos ? std::string("msg_code") : input.substr(0, newline);
    const std::string address = newline == std::string::npos ? input : input.substr(newline + 1);

    const EmbeddedWebpageViewController::PageAddress a = EmbeddedWebpageViewController::ParsePage(address);
    if (a.scheme.empty())
        Check(a.host.empty() && a.path.empty() && a.query.empty());
    else
    {
        Check(!HasUpper(a.scheme) && !HasUpper(a.host));
        Check(a.host.find_first_of("/?#") == std::string::npos);
        Check(a.path.empty() || (a.path[0] == '/' && a.path.find_first_of("?#") == std::string::npos));
        Check(a.query.find('#') == std::string::npos);
        Check(address.find(a.query) != std::string::npos);
    }

    const std::string value = EmbeddedWebpageViewController::jiexi(key, address);
    Check(value.find('&') == std::string::npos);
    Check(value.empty() || address.find(value) != std::string::npos);
    if (key.empty())
        Check(value.empty());

    std::string openId, token;
    if (EmbeddedWebpageViewController::QQRedirectValues(address, openId, token))
        for (const std::string* piece : {&openId, &token})
        {
            Check(piece->find_first_of("&=") == std::string::npos);
            Check(piece->empty() || address.find(*piece) != std::string::npos);
        }
    return 0;
}
