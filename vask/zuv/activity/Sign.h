// The sign-in records: the daily sign-in (SIGN, 1077000000) and the opening
// gift (OPEN_SERVICE_SIGN_ACTIVITY, 1078000000), each a count of sign-ins
// and one reward row a step with its state as the server last sent it. The
// owner of a record is chosen by the kind the request asked for, never by
// the message; a reply replaces the record whole. The client decides no
// claim: it mirrors what the server marked claimable. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace dto
{
class SignRecordDTO;
class SignRewardItemDTO;
}  // namespace dto
namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::basal::domain
{
class AwardPack;
}

namespace vask::zuv::activity
{
enum class SignState : int32_t
{
    LOCK = 1,
    FINISHED = 2,
    REWARDED = 3,
};
KELTO_ENUM(SignState)

class Sign : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(int32_t, SignNum);
    KELTO_MEMBER(SignState, State);
    // From this VIP level on the reward is doubled; -1 never.
    KELTO_MEMBER(int32_t, DoubleAwardVipLevel);
    KELTO_MEMBER(basal::domain::AwardPack*, AwardPack);

    KELTO_PROPERTY_GET_DECL(bool, CanGetAward, { return State == SignState::FINISHED; })
    KELTO_PROPERTY_GET_DECL(bool, Rewarded, { return State == SignState::REWARDED; })
    // The player's VIP level reached the doubling level (equal counts).
    KELTO_PROPERTY_GET_DECL(bool, DoubleAward, ;)
};

class SignOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Signs = System::Collections::Generic::List<Sign*>;
    using SignMap = System::Collections::Generic::Dictionary<int32_t, Sign*>;

    // The kinds of record, as the requests name them.
    static constexpr int32_t kSignKind = 1077000000;
    static constexpr int32_t kOpenGiftKind = 1078000000;
    // A record is cut at this many rows (logged).
    static constexpr int32_t kMaxEntries = 10000;

    void Ctor();
    // Both lists emptied; the count kept.
    KELTO_METHOD_DECL(void, Clear, ());
    // A row of an id already held is left out (logged): the first counts.
    KELTO_METHOD_DECL(void, AddSign, (Sign * sign));
    // KeyNotFoundException for an id not held.
    KELTO_METHOD_DECL(Sign*, GetSign, (int32_t itemID)) { return signMap->get_Item(itemID); }
    KELTO_METHOD_DECL(bool, HasSign, (int32_t itemID)) { return signMap->ContainsKey(itemID); }
    // The owner's own list (callers may sort it in place).
    KELTO_METHOD_DECL(Signs*, GetSignList, ()) { return signList; }
    // Some row can be claimed (false for no rows).
    KELTO_METHOD_DECL(bool, HasFinished, ());
    // Every row claimed (false for no rows).
    KELTO_METHOD_DECL(bool, IsAllFinished, ());

    KELTO_MEMBER(Signs*, signList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(SignMap*, signMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, SignNum);
};

// The opening gift's record: a sign-in record of its own kind.
class OpenGiftOwner : public SignOwner
{
    KELTO_SCRIPT_CLASS(SignOwner)
};

// Claimable rows first, then locked, then claimed, each by ascending id.
class OpenGiftSignComparer : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static int32_t, Compare, (Sign * a, Sign* b));
};

// What the activity module does with the sign replies (installed as its
// operation handler's reply sinks by the configuration's domain phase).
class SignReplies : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The record into the owner of the kind asked for, then that owner's
    // change event. A failed reply changes nothing.
    KELTO_METHOD_DECL(static void, GetSignRecordHandler, (basal::ZuvResponse * response));
    // A claimed daily row: the daily record asked for again.
    KELTO_METHOD_DECL(static void, GetSignRewardHandler, (basal::ZuvResponse * response));
    // A claimed opening-gift row: its reward pop-up (nothing for a row no
    // longer held), then the opening gift's record asked for again.
    KELTO_METHOD_DECL(static void, GetOpenGiftRewardHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(static void, SetSignData, (SignOwner * owner, dto::SignRecordDTO* record));
    KELTO_METHOD_DECL(static Sign*, CreateSign, (dto::SignRewardItemDTO * item));
    // The sinks and the sign-in's and opening gift's open and red-dot tests.
    static void Install();
};
}  // namespace vask::zuv::activity
