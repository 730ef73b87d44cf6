#include "vask/widgets/core/NameOrder.h"

#include <string_view>

namespace vask::widgets
{
// Where a character sorts in the culture-aware order, before letter case is
// looked at: punctuation and symbols first, then digits, then letters (upper
// and lower case alike), then the rest by code.
namespace
{
int32_t PrimaryWeight(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return 0x1000 + (c - u'0');
    if (c >= u'a' && c <= u'z')
        return 0x2000 + (c - u'a');
    if (c >= u'A' && c <= u'Z')
        return 0x2000 + (c - u'A');
    return c < 0x80 ? c : 0x3000 + c;
}
}  // namespace

// By weights first; then, at the first place where the names differ only in
// letter case, lower before upper.
int32_t CompareNames(const System::String* a, const System::String* b)
{
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    const std::u16string_view x = a->View();
    const std::u16string_view y = b->View();
    const size_t n = x.size() < y.size() ? x.size() : y.size();
    for (size_t i = 0; i < n; ++i)
        if (const int32_t d = PrimaryWeight(x[i]) - PrimaryWeight(y[i]); d != 0)
            return d;
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    for (size_t i = 0; i < n; ++i)
        if (x[i] != y[i])
        {
            const bool lowerX = x[i] >= u'a' && x[i] <= u'z';
            const bool lowerY = y[i] >= u'a' && y[i] <= u'z';
            if (lowerX != lowerY)
                return lowerX ? -1 : 1;
            return x[i] < y[i] ? -1 : 1;
        }
    return 0;
}
}  // namespace vask::widgets
