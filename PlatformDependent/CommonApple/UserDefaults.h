// The standard user defaults: typed values (texts, integers, reals,
// booleans, lists of texts) by key. They live in memory (tests) or in one
// file in the data folder (the product), written at Synchronize through a
// temporary file renamed over the old one. A file that is damaged or larger
// than kMaxFileBytes is set aside with a warning and the defaults start
// empty; a setter that would take the file past that size is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DefaultsValue
{
    enum class Kind
    {
        Text,
        Integer,
        Real,
        Boolean,
        TextList,
    };
    Kind kind = Kind::Text;
    std::string text;
    int64_t integer = 0;
    double real = 0;
    bool boolean = false;
    std::vector<std::string> list;

    static DefaultsValue Text(std::string text);
    static DefaultsValue Integer(int64_t value);
    static DefaultsValue Real(double value);
    static DefaultsValue Boolean(bool value);
    static DefaultsValue TextList(std::vector<std::string> list);
    // The same kind and value; reals compare by their bits, so a stored NaN
    // reads back equal.
    bool operator==(const DefaultsValue& other) const;
};

class NSUserDefaults
{
public:
    static constexpr size_t kMaxFileBytes = 1024 * 1024;
    static constexpr size_t kMaxKeyBytes = 1024;

    static NSUserDefaults& StandardUserDefaults();
    // Where the values live: in memory only, or the file (empty: the data
    // folder's "Preferences/UserDefaults"). Changing it forgets what was not
    // synchronised.
    static void UseMemory();
    static void UseFile(const std::string& path = {});
    static std::string FilePath();

    std::optional<DefaultsValue> ObjectForKey(const std::string& key) const;
    // Readers convert as the platform does: a number reads as its text, a
    // numeric text as its number, "YES", "true" or a non-zero number as true.
    // A missing key or a value of another kind reads empty, zero or false.
    std::string StringForKey(const std::string& key) const;
    int64_t IntegerForKey(const std::string& key) const;
    double DoubleForKey(const std::string& key) const;
    bool BoolForKey(const std::string& key) const;
    std::vector<std::string> StringArrayForKey(const std::string& key) const;

    // False when the key or the value is too large for the file.
    bool SetObject(const DefaultsValue& value, const std::string& key);
    bool SetString(const std::string& value, const std::string& key) { return SetObject(DefaultsValue::Text(value), key); }
    bool SetInteger(int64_t value, const std::string& key) { return SetObject(DefaultsValue::Integer(value), key); }
    bool SetDouble(double value, const std::string& key) { return SetObject(DefaultsValue::Real(value), key); }
    bool SetBool(bool value, const std::string& key) { return SetObject(DefaultsValue::Boolean(value), key); }
    bool SetStringArray(const std::vector<std::string>& value, const std::string& key)
    {
        return SetObject(DefaultsValue::TextList(value), key);
    }
    void RemoveObjectForKey(const std::string& key);
    // Writes the file (nothing in memory); false when it could not.
    bool Synchronize();
    // Forgets the values in memory; the next use reads the file again, as a
    // new process would.
    void DiscardMemory();
    size_t Count() const;
};

// The file's text of a set of values and back (the readers of the fuzz
// target and the tests); false, with nothing decoded, for a damaged text.
namespace userdefaults
{
struct Entry
{
    std::string key;
    DefaultsValue value;
};
std::string Encode(const std::vector<Entry>& entries);
bool Decode(const std::string& text, std::vector<Entry>& entries);
// The bytes an entry takes in the file.
size_t EncodedSize(const Entry& entry);
}  // namespace userdefaults
