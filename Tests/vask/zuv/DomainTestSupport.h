// The domain models' host for tests: domains registered under their types in
// a map the test holds, configuration tables by name, fibers stepped by a
// FiberTestRunner and the player's level a settable value, all installed for
// the test's lifetime (the object's). Log lines of the engine are recorded, and a
// skill's rule formula that failed fails the test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "Tests/LudraEngine/EngineApiTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/vask/zuv/FiberTestRunner.h"
#include "vask/zuv/basal/domain/DomainHost.h"

namespace vask::zuv::testing
{
class DomainTestHost
{
public:
    using Map = System::Collections::Generic::Dictionary<System::Object*, System::Object*>;
    using Tables = System::Collections::Generic::Dictionary<System::String*, vask::core::ByteArray*>;
    using Host = vask::zuv::basal::domain::DomainHost;

    DomainTestHost()
    {
        LudraEngine::testing::StartScripting();
        m_Domains = Kelto::Handle<Map>(Kelto::New<Map>());
        m_Tables = Kelto::Handle<Tables>(Kelto::New<Tables>());
        Host::SetDomains(Host::DomainLookup::FromLambda([this](System::Object* key) -> System::Object* {
            System::Object* found = nullptr;
            return key != nullptr && m_Domains.Get()->TryGetValue(key, found) ? found : nullptr;
        }));
        Host::SetTables(Host::TableBytes::FromLambda([this](System::String* name) -> vask::core::ByteArray* {
            vask::core::ByteArray* found = nullptr;
            return name != nullptr && m_Tables.Get()->TryGetValue(name, found) ? found : nullptr;
        }));
        Host::SetFibers(runner.RunDelegate(), runner.StopDelegate());
        Host::SetPlayerLevel(Host::PlayerLevel::FromLambda([this] { return level; }));
        Host::SetPlayerName(Host::PlayerName::FromLambda([this] { return Kelto::Str(playerName); }));
        Host::SetPlayerID(Host::PlayerID::FromLambda([this] { return playerID; }));
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
    }
    ~DomainTestHost()
    {
        // The game counts a rule formula that fails as 0 and logs it; in a
        // test it is a fault of the fixture, not a line to read past.
        for (const std::string& line : testlog::Lines())
            if (line.find(" formula of skill row ") != std::string::npos)
                ADD_FAILURE() << line;
        SetLogEntryHandler(nullptr);
        Host::SetDomains(nullptr);
        Host::SetTables(nullptr);
        Host::SetFibers(nullptr, nullptr);
        Host::SetPlayerLevel(nullptr);
        Host::SetPlayerName(nullptr);
        Host::SetPlayerID(nullptr);
        Host::SetGoods(nullptr);
        Host::SetGoodsOverlap(nullptr);
        Host::SetFirstSysHead(nullptr);
    }
    DomainTestHost(const DomainTestHost&) = delete;
    DomainTestHost& operator=(const DomainTestHost&) = delete;

    template <class T>
    static System::Object* KeyOf()
    {
        return System::TypeOfClass(Kelto::ClassOf<T>());
    }
    // Under its type, replacing an earlier one; returns it.
    template <class T>
    T* Register(T* domain)
    {
        m_Domains.Get()->set_Item(KeyOf<T>(), domain);
        return domain;
    }
    // Under the key a configuration's domain phase names it by.
    System::Object* RegisterAs(System::Object* key, System::Object* domain)
    {
        m_Domains.Get()->set_Item(key, domain);
        return domain;
    }
    template <class T>
    void Unregister()
    {
        m_Domains.Get()->Remove(KeyOf<T>());
    }
    void AddTable(const std::string& name, const std::string& bytes)
    {
        auto* array = vask::core::ByteArray::New(static_cast<int32_t>(bytes.size()));
        if (!bytes.empty())
            std::memcpy(array->Elements(), bytes.data(), bytes.size());
        m_Tables.Get()->set_Item(Kelto::Str(name), array);
    }
    void AddTable(const std::string& name, vask::core::ByteArray* bytes)
    {
        m_Tables.Get()->set_Item(Kelto::Str(name), bytes);
    }

    FiberTestRunner runner;
    int32_t level = 1;
    std::string playerName = "Player";
    int64_t playerID = 1;

private:
    Kelto::Handle<Map> m_Domains;
    Kelto::Handle<Tables> m_Tables;
};
}  // namespace vask::zuv::testing
