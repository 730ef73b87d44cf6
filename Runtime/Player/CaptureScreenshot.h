// Screenshots: a queued request names a PNG file and a super-sampling factor
// S. The shell asks during its frame whether one is pending and lets the
// engine capture it: S below 2 reads the back buffer once; S of 2 or more
// renders the frame S x S times with the cameras' projections shifted by
// sub-pixel amounts and interleaves the tiles into one picture S times as
// wide and high. The picture is written as 24-bit RGB PNG on a writer thread
// of its own, one file at a time, in request order.
#pragma once

// At most one request is pending; a later one replaces it.
void QueueScreenshot(const char* path, int superSize);
bool IsScreenshotQueued();
// Captures the pending request and hands it to the writer; main thread, with
// the graphics device current.
void UpdateCaptureScreenshot();
// Waits for the writer to finish its file and drops a request not captured
// (called when every object is cleaned up).
void FinishAllCaptureScreenshot();
