/*
 * Holds the non-template half of the helpers: ending pool calls, drawing random numbers, and
 * turning server times into text. InvokeAsync hands the pool the delegate made by Completion,
 * which leads back to AsyncCallback and from there to the call's own state. The time texts all go
 * through FormatTime, which numbers the parts in the order given; durations are split by
 * arithmetic, while moments first become local time. The class definitions at the end also cover
 * types declared in other headers.
 */
#include "vask/zuv/basal/CommonUtil.h"

#include <chrono>
#include <random>

#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "vask/zuv/basal/Service.h"
#include "vask/zuv/basal/Strings.h"
#include "vask/zuv/ZuvClock.h"
#include "vask/zuv/basal/Times.h"

namespace vask::zuv::basal
{
void CommonUtil::AsyncCallback(System::IAsyncResult* asyncResult)
{
    // The state is the ActionAsyncState or FuncAsyncState that InvokeAsync passed to the
    // begin-call. An object of another class casts to null, which NotNull then stops.
    auto* state = dynamic_cast<AsyncState*>(Kelto::NotNull(asyncResult)->get_AsyncState());
    Kelto::NotNull(state)->EndInvoke(asyncResult);
}

// Draws by rejection: a number that is already in the array is thrown away and drawn again. The
// closer count comes to max - min, the more draws are repeated.
Kelto::Array<int32_t>* CommonUtil::RandomIntArray(int32_t min, int32_t max, int32_t count)
{
    if (count <= 0)
        Kelto::Raise<System::ArgumentException>("The count of random numbers must be above 0");
    // Distinct draws need at least as many values as draws: more would never end.
    if (static_cast<int64_t>(count) > static_cast<int64_t>(max) - min)
        Kelto::Raise<System::ArgumentException>("More distinct random numbers than the range holds");
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::mt19937 random(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000));
    // The distribution includes both ends, hence max - 1: a min of 0 and a max of 3 give 0, 1 or
    // 2. The checks above guarantee that min is not above max - 1, which the distribution
    // requires.
    std::uniform_int_distribution<int32_t> draw(min, max - 1);
    auto* values = Kelto::Array<int32_t>::New(count);
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t v;
        bool taken;
        do
        {
            v = draw(random);
            taken = false;
            // Only the i places already filled are compared; the rest of the array holds no draws
            // yet.
            for (int32_t j = 0; j < i && !taken; ++j)
                taken = (*values)[j] == v;
        } while (taken);
        (*values)[i] = v;
    }
    return values;
}

namespace
{
System::String* FormatTime(System::String* format, std::initializer_list<int64_t> parts)
{
    auto* args = Kelto::New<System::Collections::Generic::List<System::Object*>>();
    for (int64_t p : parts)
        args->Add(Kelto::Box(p));
    return Strings::FormatByList(format, args);
}

// A moment in server milliseconds as the device's local time.
System::DateTime LocalTimeOf(int64_t time)
{
    return System::DateTime::FromUnixTimeMilliseconds(time, System::DateTimeKind::Utc).ToLocalTime();
}
}  // namespace

System::String* CommonUtil::GetTimeTextByFormat_1(int64_t time, System::String* format)
{
    const int64_t seconds = time / 1000;
    // For 3725000 ms, seconds is 3725 and the parts are 1, 2 and 5, shown by the default format as
    // 01:02:05. The hours are not wrapped at 24.
    return FormatTime(format, {seconds / 3600, seconds / 60 % 60, seconds % 60});
}

System::String* CommonUtil::GetTimeTextByFormat_1(int64_t time)
{
    return GetTimeTextByFormat_1(time, Kelto::Str("{0:00}:{1:00}:{2:00}"));
}

System::String* CommonUtil::GetTimeTextByFormat_2(int64_t time, System::String* format)
{
    const int64_t seconds = time / 1000;
    // The minutes wrap at 60, so 3725000 ms gives 2 and 5, the same text as 125000 ms.
    return FormatTime(format, {seconds / 60 % 60, seconds % 60});
}

System::String* CommonUtil::GetTimeTextByFormat_2(int64_t time)
{
    return GetTimeTextByFormat_2(time, Kelto::Str("{0:00}:{1:00}"));
}

System::String* CommonUtil::GetTimeTextByFormat_3(int64_t time)
{
    // The same default text as the minutes and seconds of a duration.
    return GetTimeTextByFormat_3(time, Kelto::Str("{0:00}:{1:00}"));
}

System::String* CommonUtil::GetTimeTextByFormat_4(int64_t time)
{
    // The date alone: the month, day and year are all the form gives.
    return GetTimeTextByFormat_4(time, Kelto::Str("{2}-{0:00}-{1:00}"));
}

System::String* CommonUtil::GetTimeTextByFormat_3(int64_t time, System::String* format)
{
    const System::DateTime local = LocalTimeOf(time);
    return FormatTime(format, {local.get_Hour(), local.get_Minute()});
}

System::String* CommonUtil::GetTimeTextByFormat_4(int64_t time, System::String* format)
{
    const System::DateTime local = LocalTimeOf(time);
    // The year comes last, as {2}, so a format that wants it first has to say so, as the default
    // one does.
    return FormatTime(format, {local.get_Month(), local.get_Day(), local.get_Year()});
}

System::DateTime CommonUtil::GetDateTimeFromServer(int64_t time)
{
    return LocalTimeOf(time);
}

System::String* CommonUtil::TextOf(System::Object* element)
{
    return Kelto::FormatComposite(Kelto::Str("{0}"), &element, 1);
}

// The positions for ShuffleList, drawn before it moves anything. Targets may repeat or equal their
// own index; the list stays complete because each step is a swap.
Kelto::Array<int32_t>* CommonUtil::DrawSwapTargets(int32_t n)
{
    auto* targets = Kelto::Array<int32_t>::New(n);
    // An empty list must leave here: the distribution below would get the range 0 to -1, which it
    // does not allow.
    if (n == 0)
        return targets;
    std::mt19937 random(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int32_t> draw(0, n - 1);
    for (int32_t i = 0; i < n; ++i)
        (*targets)[i] = draw(random);
    return targets;
}

int64_t CommonUtil::GetIntervalMilliseconds(int64_t time)
{
    return time - vask::zuv::ZuvClock::GetServerTime();
}

int64_t CommonUtil::GetIntervalSeconds(int64_t time)
{
    const int64_t left = GetIntervalMilliseconds(time);
    // The added one keeps a countdown from showing 0 before the time is reached: 1 ms left gives
    // 1, 2500 ms gives 3, and exactly 1000 ms gives 2.
    return left <= 0 ? 0 : left / 1000 + 1;
}

System::AsyncCallback* CommonUtil::Completion()
{
    return System::AsyncCallback::Bind<&CommonUtil::AsyncCallback>();
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::CResult)
KELTO_DEFINE(vask::zuv::basal::SimpleCResult)
KELTO_DEFINE(vask::zuv::basal::CommonUtil)
KELTO_DEFINE(vask::zuv::basal::AsyncState)
KELTO_DEFINE(vask::zuv::basal::Service)

System::DateTime vask::zuv::basal::Times::get_FROM_19700101()
{
    // Computed on the first call and kept, so a later change of the device's zone does not move
    // it.
    static const System::DateTime epoch =
        System::DateTime::Create(1970, 1, 1, 0, 0, 0, 0, System::DateTimeKind::Utc).ToLocalTime();
    return epoch;
}
KELTO_DEFINE(vask::zuv::basal::Times)
