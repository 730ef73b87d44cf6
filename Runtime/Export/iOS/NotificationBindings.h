// The internal calls of the script-facing LocalNotification and
// NotificationServices: the platform layer's notification wrapper and the
// application's schedule.
#pragma once

// Adds them to the runtime's internal-call table; call once the script
// runtime is initialised, beside the other internal-call registrations.
void RegisterNotificationInternalCalls();
