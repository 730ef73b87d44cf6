// The values of a notification's user information: a text, a number, a
// rectangle or a shared object of any type. Texts convert implicitly, so a
// dictionary of texts is written as before ({{"url", url}}).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "Platform/Native/UIKit/Geometry.h"

class UserInfoValue
{
public:
    enum class Kind
    {
        Text,
        Number,
        Rect,
        Object,
    };

    UserInfoValue() = default;
    UserInfoValue(std::string text) : m_Text(std::move(text)) {}
    UserInfoValue(const char* text) : m_Text(text != nullptr ? text : "") {}
    static UserInfoValue Number(double number);
    static UserInfoValue Rect(const CGRect& rect);
    // Shares the object; readers get it back only as its own type.
    template <class T>
    static UserInfoValue Object(std::shared_ptr<T> object)
    {
        UserInfoValue value;
        value.m_Kind = Kind::Object;
        value.m_Type = &typeid(T);
        value.m_Object = std::const_pointer_cast<void>(std::static_pointer_cast<const void>(std::move(object)));
        return value;
    }

    Kind GetKind() const { return m_Kind; }
    // Each reader answers its kind's value, or empty, zero or null for another kind.
    const std::string& Text() const;
    double NumberValue() const { return m_Kind == Kind::Number ? m_Number : 0; }
    CGRect RectValue() const { return m_Kind == Kind::Rect ? m_Rect : CGRect(); }
    template <class T>
    std::shared_ptr<T> ObjectValue() const
    {
        if (m_Kind != Kind::Object || m_Type == nullptr || *m_Type != typeid(T))
            return nullptr;
        return std::static_pointer_cast<T>(m_Object);
    }

    // Objects compare by identity.
    bool operator==(const UserInfoValue& other) const;

private:
    Kind m_Kind = Kind::Text;
    std::string m_Text;
    double m_Number = 0;
    CGRect m_Rect;
    std::shared_ptr<void> m_Object;
    const std::type_info* m_Type = nullptr;
};

using NotificationInfo = std::map<std::string, UserInfoValue>;
