// A feature module's surroundings for its tests, without a player: the
// domain host of DomainTestHost, the central context holding a server
// object with every request service (nothing connects, so requests stay
// queued where the test reads them), a view manager whose views never load
// a root, and the game properties. Opened and closed views are recorded from
// the view events, with their parameters. Installed for the object's life.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "Tests/vask/zuv/ServerTestSupport.h"
#include "vask/zuv/basal/asset/AssetHost.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::testing
{
// A root that never arrives: the view stays OPENING after its open event.
class NeverLoadedRoot : public System::Object, public vask::zuv::basal::ViewRootLoader
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::basal::ViewRootLoader>()))
public:
    vask::zuv::basal::RootResult* Load() override { return Kelto::New<vask::zuv::basal::RootResult>(); }
    void Unload(LudraEngine::GameObject*) override {}
};

// A root that is there at once, so that the view opens (and closes) at once.
class ReadyRoot : public System::Object, public vask::zuv::basal::ViewRootLoader
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::basal::ViewRootLoader>()))
public:
    vask::zuv::basal::RootResult* Load() override
    {
        auto* result = Kelto::New<vask::zuv::basal::RootResult>();
        result->SetResult(Kelto::New<LudraEngine::GameObject>(Kelto::Str("ReadyRoot")));
        result->SetSucceed();
        return result;
    }
    void Unload(LudraEngine::GameObject*) override {}
};

class FeatureTestContext
{
public:
    struct Sent
    {
        int32_t handlerID;
        std::vector<int64_t> params;  // numbers and booleans; other kinds read as 0
    };
    struct Opened
    {
        std::string key;
        Kelto::Handle<System::Object> param;
    };

    // port and authorizer: the server object's (ServerContext); by default
    // nothing connects.
    explicit FeatureTestContext(int32_t port = 0, System::Object* authorizer = nullptr) : server(port, authorizer)
    {
        vask::zuv::Zuv::context = server.context.Get();
        views = Kelto::Handle<vask::zuv::basal::ViewManager>(Kelto::New<vask::zuv::basal::ViewManager>());
        server.context->AddElement(System::TypeOfClass(Kelto::ClassOf<vask::zuv::basal::ViewManager>()), views.Get());
        vask::zuv::basal::AssetHost::runFiber = vask::zuv::basal::AssetHost::RunFiber::FromLambda(
            [this](System::Collections::IEnumerator* steps) { return RunViewSteps(steps); });
        properties = Kelto::Handle<vask::zuv::basal::Properties>(Kelto::New<vask::zuv::basal::Properties>());
        vask::zuv::Zuv::valueProperties = properties.Get();
        using Event = vask::zuv::basal::ViewEvents::ArgsEvent;
        auto* events = vask::zuv::basal::ViewEvents::get_Instance();
        onOpen = Kelto::Handle<Event::Handler>(Event::Handler::FromLambda([this](Event::Info* info) {
            opened.push_back(
                {info->Sender->get_Key()->ToUTF8(),
                 Kelto::Handle<System::Object>(info->Args != nullptr ? info->Args->Param.Get() : nullptr)});
        }));
        onClose = Kelto::Handle<Event::Handler>(Event::Handler::FromLambda(
            [this](Event::Info* info) { closed.push_back(info->Sender->get_Key()->ToUTF8()); }));
        events->onOpen->Add(onOpen.Get());
        events->onClose->Add(onClose.Get());
    }
    ~FeatureTestContext()
    {
        auto* events = vask::zuv::basal::ViewEvents::get_Instance();
        events->onOpen->Remove(onOpen.Get());
        events->onClose->Remove(onClose.Get());
        server.context->RemoveElement(System::TypeOfClass(Kelto::ClassOf<vask::zuv::basal::ViewManager>()));
        vask::zuv::basal::AssetHost::runFiber = nullptr;
        vask::zuv::Zuv::valueProperties = nullptr;
        vask::zuv::Zuv::context = nullptr;
    }
    FeatureTestContext(const FeatureTestContext&) = delete;
    FeatureTestContext& operator=(const FeatureTestContext&) = delete;

    // A view under the key that never loads its root, of the type.
    vask::zuv::basal::View* AddView(const char* key,
                                    vask::zuv::basal::ViewType type = vask::zuv::basal::ViewType::PANEL)
    {
        auto* view = Kelto::New<vask::zuv::basal::View>(Kelto::Str(key), Kelto::New<NeverLoadedRoot>(), type);
        views->Register(view);
        return view;
    }
    void SetProperty(const char* key, const std::string& value)
    {
        properties->SetText(Kelto::Str(key), Kelto::Str(value));
    }
    // The requests queued so far, oldest first.
    std::vector<Sent> Requests()
    {
        std::vector<Sent> out;
        auto* queue = static_cast<System::Collections::Generic::SortedList<int32_t, vask::zuv::basal::ZuvRequest*>*>(
            server.server->sendQueue);
        for (int32_t i = 0; i < queue->get_Count(); ++i)
        {
            vask::zuv::basal::ZuvRequest* request = queue->GetByIndex(i);
            Sent sent{request->handlerID, {}};
            auto* params = request->paramList.Get();
            for (int32_t p = 0; params != nullptr && p < params->get_Count(); ++p)
                sent.params.push_back(Number(params->get_Item(p)));
            out.push_back(sent);
        }
        return out;
    }
    // The requests queued after the first `from`, oldest first.
    std::vector<Sent> RequestsSince(size_t from)
    {
        std::vector<Sent> all = Requests();
        return std::vector<Sent>(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
    }
    std::vector<int32_t> RequestIDs()
    {
        std::vector<int32_t> ids;
        for (const Sent& s : Requests())
            ids.push_back(s.handlerID);
        return ids;
    }
    std::vector<std::string> OpenedKeys() const
    {
        std::vector<std::string> keys;
        for (const Opened& o : opened)
            keys.push_back(o.key);
        return keys;
    }

    // The view manager's steps run at once, nested sequences included, for
    // at most kViewSteps steps (a root that never loads waits no further).
    static constexpr int kViewSteps = 200;
    uint32_t RunViewSteps(System::Collections::IEnumerator* steps)
    {
        std::vector<Kelto::Handle<System::Object>> stack;
        stack.emplace_back(Kelto::ToObject(steps));
        for (int i = 0; i < kViewSteps && !stack.empty(); ++i)
        {
            auto* top = dynamic_cast<System::Collections::IEnumerator*>(stack.back().Get());
            if (!top->MoveNext())
            {
                stack.pop_back();
                continue;
            }
            if (auto* nested = dynamic_cast<System::Collections::IEnumerator*>(top->get_Current()))
                stack.emplace_back(Kelto::ToObject(nested));
        }
        return ++viewFiberCount;
    }

    DomainTestHost host;
    ServerContext server;
    uint32_t viewFiberCount = 0;
    Kelto::Handle<vask::zuv::basal::ViewManager> views;
    Kelto::Handle<vask::zuv::basal::Properties> properties;
    std::vector<Opened> opened;
    std::vector<std::string> closed;

private:
    static int64_t Number(System::Object* value)
    {
        if (value == nullptr)
            return 0;
        Kelto::ScriptClass* k = value->GetKeltoClass();
        if (k == Kelto::ClassOf<int32_t>())
            return *Kelto::Unbox<int32_t>(value);
        if (k == Kelto::ClassOf<int64_t>())
            return *Kelto::Unbox<int64_t>(value);
        if (k == Kelto::ClassOf<bool>())
            return *Kelto::Unbox<bool>(value) ? 1 : 0;
        return 0;
    }
    using Handler = vask::zuv::basal::ViewEvents::ArgsEvent::Handler;
    Kelto::Handle<Handler> onOpen;
    Kelto::Handle<Handler> onClose;
};
}  // namespace vask::zuv::testing
