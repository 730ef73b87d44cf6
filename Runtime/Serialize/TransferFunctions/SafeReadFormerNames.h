// Fields stored under a former name: before the safe reader transfers a
// field that was renamed, its writer names the former name here, and the
// reader's next BeginTransfer on this thread that looks for the field and
// finds no child of its current name takes the child of the former name.
// One name is pending a thread; any BeginTransfer uses it up, so it never
// reaches a deeper or later field.
#pragma once

void SetSafeReadFormerName(const char* name, const char* formerName);
