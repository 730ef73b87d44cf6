// The envelopes declare every reference field they hold, so the precise walk
// that finds references to engine objects sees all of them.
#include <gtest/gtest.h>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"

using System::Collections::Generic::List;
using vask::zuv::basal::ZuvRequest;
using vask::zuv::basal::ZuvResponse;

TEST(ZuvEnvelopesLayout, EveryReferenceFieldIsDeclared)
{
    Kelto::Initialize();
    Kelto::Ref<ZuvRequest> request = Kelto::New<ZuvRequest>();
    request->get_ParamList()->Add(Kelto::Str("parameter"));
    request->set_CheckKey(Kelto::Str("key"));
    request->checkKeyCreater = Kelto::New<ZuvResponse>();  // any object: only the layout is under test
    Kelto::Ref<ZuvResponse> response = Kelto::New<ZuvResponse>();
    response->set_Body(request);
    Kelto::testing::ExpectDeclaredLayouts();
    EXPECT_EQ(response->get_Body(), request.Get());
}
