// The box button's red dot (the content-tip kind CAMPAIGN_BOX_NORMAL): a
// claim stores whether the current chapter still has a due box in the
// account's local data and announces it; the red-dot module reads the
// stored flag back through the check installed here.
#pragma once

namespace System
{
class Object;
}

namespace vask::zuv::campaign::CampaignBoxRedDot
{
// Once: the kind's check answers the stored flag.
void Install();
// Stores due when it differs from what the check answers, then fires
// onContentTip with it, sender as the sender.
void Store(System::Object* sender, bool due);
}  // namespace vask::zuv::campaign::CampaignBoxRedDot
