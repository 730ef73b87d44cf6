// Notification centres: the application's default centre and any number of
// private ones. An observation belongs to an observer identity (an object's
// address, or the token the block form hands out), names one notification
// (or every one, with an empty name) and optionally one sender; observations
// are never merged, so an observer subscribed twice runs twice per post.
//
// A post walks the observations that exist when it starts, in the order they
// were added: one removed meanwhile (by an earlier observer of the same post)
// is skipped, one added meanwhile is called from the next post on.
// Observers run on the posting thread; adding, removing and posting may
// happen on any thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/UserInfo.h"

struct Notification
{
    std::string name;
    const void* object = nullptr;
    NotificationInfo userInfo;
};

class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification&)>;

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;
    static NotificationCenter& DefaultCenter();

    // Block form: returns the observation's token, its own identity.
    int AddObserver(const std::string& name, Handler block);
    void RemoveObserver(int token);

    // Observer form. An empty name observes every notification, a null
    // sender every sender. The centre does not keep the observer alive: it
    // removes itself before it goes.
    void AddObserver(const void* observer, Handler handler, const std::string& name, const void* sender = nullptr);
    template <class T>
    void AddObserver(T* observer, void (T::*selector)(const Notification&), const std::string& name,
                     const void* sender = nullptr)
    {
        AddObserver(static_cast<const void*>(observer), [observer, selector](const Notification& n) { (observer->*selector)(n); },
                    name, sender);
    }
    // Every observation of the observer.
    void RemoveObserver(const void* observer);
    // The observer's observations of that name (every name when empty) and,
    // with a sender, only those restricted to that sender.
    void RemoveObserver(const void* observer, const std::string& name, const void* sender = nullptr);

    void Post(const std::string& name, const void* object, const NotificationInfo& userInfo = {});
    // Observations in place, for tests.
    size_t ObservationCount() const;

private:
    struct Observation
    {
        const void* observer = nullptr;
        int token = 0;
        std::string name;
        const void* sender = nullptr;
        Handler handler;
        std::atomic<bool> removed {false};
    };
    template <class Match>
    void RemoveWhere(Match match);

    mutable std::mutex m_Mutex;
    std::vector<std::shared_ptr<Observation>> m_Observations;
    int m_NextToken = 1;
};
