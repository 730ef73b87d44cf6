// The shared platform object the host configures and drives. Here: the
// identifiers the host sets and the logged-in user, which the SDK's
// settings read; holding a user means someone is logged in.
#pragma once

#include <optional>
#include <string>

#include "TarnwelSDK/Model/Models.h"

namespace tarnwel
{
class ZQPlatform
{
public:
    static ZQPlatform& shared();

    std::string appId;
    std::string appKey;
    std::string serverId;
    std::string appScheme;
    // The collection server's base address ("http://host/"), a host setting.
    std::string collectionBaseURLString;
    std::optional<UserInfomation> userInfomation;

    void setUserInformation(const std::optional<UserInfomation>& user) { userInfomation = user; }
};
}  // namespace tarnwel
