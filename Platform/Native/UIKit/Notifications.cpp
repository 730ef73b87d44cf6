#include "Platform/Native/UIKit/Notifications.h"

#include <algorithm>

// --- User information values ---

UserInfoValue UserInfoValue::Number(double number)
{
    UserInfoValue value;
    value.m_Kind = Kind::Number;
    value.m_Number = number;
    return value;
}

UserInfoValue UserInfoValue::Rect(const CGRect& rect)
{
    UserInfoValue value;
    value.m_Kind = Kind::Rect;
    value.m_Rect = rect;
    return value;
}

const std::string& UserInfoValue::Text() const
{
    static const std::string empty;
    return m_Kind == Kind::Text ? m_Text : empty;
}

bool UserInfoValue::operator==(const UserInfoValue& other) const
{
    if (m_Kind != other.m_Kind)
        return false;
    switch (m_Kind)
    {
        case Kind::Text: return m_Text == other.m_Text;
        case Kind::Number: return m_Number == other.m_Number;
        case Kind::Rect: return m_Rect == other.m_Rect;
        case Kind::Object: return m_Object == other.m_Object;
    }
    return false;
}

// --- Centres ---

// Never destroyed: used until the process ends, after the engine's memory
// manager (which serves operator new) has been taken down.
NotificationCenter& NotificationCenter::DefaultCenter()
{
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

int NotificationCenter::AddObserver(const std::string& name, Handler block)
{
    auto observation = std::make_shared<Observation>();
    observation->name = name;
    observation->handler = std::move(block);
    std::lock_guard<std::mutex> lock(m_Mutex);
    observation->token = m_NextToken++;
    m_Observations.push_back(std::move(observation));
    return m_Observations.back()->token;
}

void NotificationCenter::AddObserver(const void* observer, Handler handler, const std::string& name, const void* sender)
{
    auto observation = std::make_shared<Observation>();
    observation->observer = observer;
    observation->name = name;
    observation->sender = sender;
    observation->handler = std::move(handler);
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Observations.push_back(std::move(observation));
}

template <class Match>
void NotificationCenter::RemoveWhere(Match match)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto kept = std::remove_if(m_Observations.begin(), m_Observations.end(), [&](const std::shared_ptr<Observation>& o) {
        if (!match(*o))
            return false;
        o->removed = true;
        return true;
    });
    m_Observations.erase(kept, m_Observations.end());
}

void NotificationCenter::RemoveObserver(int token)
{
    RemoveWhere([token](const Observation& o) { return o.observer == nullptr && o.token == token; });
}

void NotificationCenter::RemoveObserver(const void* observer)
{
    if (observer == nullptr)
        return;
    RemoveWhere([observer](const Observation& o) { return o.observer == observer; });
}

void NotificationCenter::RemoveObserver(const void* observer, const std::string& name, const void* sender)
{
    if (observer == nullptr)
        return;
    RemoveWhere([&](const Observation& o) {
        return o.observer == observer && (name.empty() || o.name == name) && (sender == nullptr || o.sender == sender);
    });
}

void NotificationCenter::Post(const std::string& name, const void* object, const NotificationInfo& userInfo)
{
    const Notification notification {name, object, userInfo};
    std::vector<std::shared_ptr<Observation>> present;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (const auto& o : m_Observations)
        {
            if ((o->name.empty() || o->name == name) && (o->sender == nullptr || o->sender == object))
                present.push_back(o);
        }
    }
    for (const auto& o : present)
    {
        if (!o->removed)
            o->handler(notification);
    }
}

size_t NotificationCenter::ObservationCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Observations.size();
}
