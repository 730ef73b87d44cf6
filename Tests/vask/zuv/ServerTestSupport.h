// A server object as start-up makes it, for tests: the socket client with one
// frame decoder and one frame encoder, the check-key creator, an authorizer,
// the server in an application context under its class with fibers the test
// steps, and every request service of the list beside it.
#pragma once

#include <chrono>
#include <thread>

#include "Runtime/Kelto/System/CorlibClasses.h"
#include "Tests/vask/zuv/FiberTestRunner.h"
#include "Tests/vask/zuv/FrameTestServer.h"
#include "vask/zuv/basal/netx/DefaultCheckKeyCreater.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/netx/ZuvCodec.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/core/AppContext.h"

namespace vask::zuv::testing
{
struct ServerContext
{
    // authorizer: an Authorizer, or none.
    explicit ServerContext(int32_t port = 0, System::Object* authorizer = nullptr)
    {
        RegisterEnvelopes();
        client = vask::zuv::basal::netx::NetClient::Create(Kelto::Str("127.0.0.1"), port);
        client->AddInHandler(Kelto::New<vask::zuv::basal::ZuvDecoder>())
            ->AddOutHandler(Kelto::New<vask::zuv::basal::ZuvEncoder>());
        creater = Kelto::New<vask::zuv::basal::DefaultCheckKeyCreater>();
        server = Kelto::New<vask::zuv::basal::ZuvServer>(client.Get(), static_cast<System::Object*>(creater.Get()),
                                                         authorizer);
        server->SetFibers(runner.RunDelegate(), runner.StopDelegate());
        context = Kelto::New<vask::core::AppContextImpl>();
        context->AddElement(vask::zuv::basal::ZuvServer::ContextKey(), server.Get());
        auto* services = vask::zuv::server::ServiceImporter::get_SERVICES();
        for (int32_t i = 0; i < services->get_Count(); ++i)
            context->AddElement(services->get_Item(i)->GetType(), services->get_Item(i));
    }
    ~ServerContext()
    {
        context->RemoveElement(vask::zuv::basal::ZuvServer::ContextKey());
        auto* services = vask::zuv::server::ServiceImporter::get_SERVICES();
        for (int32_t i = 0; i < services->get_Count(); ++i)
            context->RemoveElement(services->get_Item(i)->GetType());
        client->Disconnect();
    }

    // Frames until the condition holds; false after a generous bound, so a
    // broken server cannot hang the run.
    template <class F>
    bool RunUntil(F&& condition)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            runner.Frame();
            std::this_thread::yield();
        }
        return true;
    }

    template <class S>
    S* Get()
    {
        return context->GetElement<S>(System::TypeOfClass(Kelto::ClassOf<S>()));
    }
    // The pending request queued last (the highest identifier of its priority).
    vask::zuv::basal::ZuvRequest* Newest()
    {
        auto* queue = static_cast<System::Collections::Generic::SortedList<int32_t, vask::zuv::basal::ZuvRequest*>*>(
            server->sendQueue);
        return queue->get_Count() > 0 ? queue->GetByIndex(queue->get_Count() - 1) : nullptr;
    }

    FiberTestRunner runner;
    Kelto::Ref<vask::zuv::basal::netx::NetClient> client;
    Kelto::Ref<vask::zuv::basal::DefaultCheckKeyCreater> creater;
    Kelto::Ref<vask::zuv::basal::ZuvServer> server;
    Kelto::Ref<vask::core::AppContextImpl> context;
};
}  // namespace vask::zuv::testing
