// The SDK's web page screen as its openers use it: the page it was asked to
// load and the block an advertisement page calls when it closes. Loading
// and the pages' own actions come with the member centre.
#pragma once

#include <functional>
#include <string>

#include "TarnwelSDK/TarnwelUIBase/ZQBaseViewController.h"

namespace tarnwel
{
class EmbeddedWebpageViewController : public ZQBaseViewController
{
public:
    // An advertisement page: its title and address.
    void setAdRequest(const std::string& url, const std::string& title)
    {
        isAdPage = true;
        requestURL = url;
        this->title = title;
    }
    void setRequestWithURL(const std::string& url, const std::string& title)
    {
        requestURL = url;
        this->title = title;
    }
    void setMemberCenterRequest() { memberCenterRequested = true; }
    // The login box's pages: the forgotten-password page, and the two
    // external logins with the address their exchange starts from.
    void setForgetPsdRequest() { pageKind = "forgetPassword"; }
    void setQQLoginRequest(const std::string& url)
    {
        pageKind = "qq";
        requestURL = url;
    }
    void setWeiboLoginRequest(const std::string& url)
    {
        pageKind = "weibo";
        requestURL = url;
    }
    void setCloseBlock(std::function<void()> block) { closeBlock = std::move(block); }

    bool isAdPage = false;
    bool memberCenterRequested = false;
    std::string pageKind;
    std::string requestURL;
    std::function<void()> closeBlock;
    const char* ClassName() const override { return "EmbeddedWebpageViewController"; }
};
}  // namespace tarnwel
