// Fields stored under a former name: before the safe reader transfers a
// field that was renamed, its writer names the former name here, and the
// reader's next BeginTransfer on this thread that looks for the field and
// finds no child of its current name takes the child of a former name (a
// null-terminated list that outlives the read; a field may have been
// renamed more than once). One list is pending a thread; any BeginTransfer
// uses it up, so it never reaches a deeper or later field.
#pragma once

void SetSafeReadFormerNames(const char* name, const char* const* formerNames);
