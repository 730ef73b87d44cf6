// The HTTP/1.1 server of the download tests under the names they use: a
// handler's replies on 127.0.0.1 (tools/fakeservers/HttpServer).
#pragma once

#include "tools/fakeservers/HttpServer/HttpServer.h"

namespace httptest
{
using Request = fakehttp::Request;
using Reply = fakehttp::Reply;
using HttpTestServer = fakehttp::HttpServer;
}  // namespace httptest
