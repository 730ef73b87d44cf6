/*
 * Captures the window into a PNG file on request. QueueScreenshot stores a single pending request,
 * and UpdateCaptureScreenshot serves it: it reads the back buffer once, or renders the scene
 * several times with sub-pixel shifts and interleaves the results into a larger picture. The image
 * then passes to a writer thread, which converts, stores and frees it. FinishAllCaptureScreenshot
 * waits for that thread and drops a request still pending.
 */
#include "Runtime/Player/CaptureScreenshot.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageFiles/ImageConversion.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Runtime/Player/PlayerLoopSteps.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// There is room for one request: queuing again before the update replaces the path and the size.
bool gScreenshotQueued = false;
std::string gScreenshotPath;
int gScreenshotSuperSize = 0;

// Owns the image; WriteImageAsyncThread deletes both, whichever thread it runs on.
struct WriteJob
{
    std::string path;
    Image* image;
};

Thread& WriterThread()
{
    static Thread thread;
    return thread;
}

void* WriteImageAsyncThread(void* data)
{
    WriteJob* job = static_cast<WriteJob*>(data);
    // Drops the alpha channel before encoding. Done here so that the conversion, too, stays off
    // the capturing thread.
    job->image->ReformatImage(job->image->GetWidth(), job->image->GetHeight(), kTexFormatRGB24);
    if (!ConvertImageToPNGFile(*job->image, job->path.c_str()))
        ErrorString("Failed to store screen shot");
    delete job->image;
    delete job;
    return nullptr;
}

// Identifiers instead of pointers: cameras are looked up again for each tile and at the end, and
// one destroyed meanwhile is skipped.
struct SavedCameraData
{
    int32_t instanceID;
    Rectf viewport;
};

struct SavedTextureData
{
    int32_t instanceID;
    float mipBias;
};

// Every camera of the render manager's list that still exists.
void SaveCameras(dynamic_array<SavedCameraData>& saved)
{
    for (const PPtr<Camera>& reference : GetRenderManagerPtr()->GetOnscreenCameras())
        if (Camera* camera = reference)
            saved.push_back({camera->GetInstanceID(), camera->GetNormalizedViewportRect()});
}

Camera* FindCamera(int32_t instanceID)
{
    return dynamic_pptr_cast<Camera*>(Object::IDToPointer(instanceID));
}

Texture* FindTexture(int32_t instanceID)
{
    return dynamic_pptr_cast<Texture*>(Object::IDToPointer(instanceID));
}

// Sharper textures for the large picture: a lower mip bias, anisotropy 16.
void SharpenTextures(dynamic_array<SavedTextureData>& saved, int superSize)
{
    std::vector<Object*> textures;
    Object::FindObjectsOfType(ClassID_Texture, &textures);
    // A size of 2 shifts the bias by -2, a size of 4 by -3.
    const float shift = -1.0f - std::log2(float(superSize));
    for (Object* object : textures)
    {
        Texture& texture = static_cast<Texture&>(*object);
        saved.push_back({texture.GetInstanceID(), texture.GetSettings().m_MipBias});
    }
    // The limits change before the settings are applied below, which is done for all textures,
    // including those whose bias stays.
    TextureSettings::SetAnisoLimits(16, 16);
    for (Object* object : textures)
    {
        Texture& texture = static_cast<Texture&>(*object);
        if (texture.HasMipMap() && texture.GetDimension() == 2)
            texture.GetSettingsForLoad().m_MipBias += shift;
        texture.ApplySettings();
    }
}

// Shifts each camera's projection by the tile's sub-pixel offset.
void JitterCameras(const dynamic_array<SavedCameraData>& saved, int column, int row, int superSize)
{
    for (const SavedCameraData& s : saved)
    {
        Camera* camera = FindCamera(s.instanceID);
        if (camera == nullptr)
            continue;
        // Starts from the unshifted projection; otherwise the offsets of successive tiles would
        // add up.
        camera->ResetProjectionMatrix();
        const Rectf rect = camera->GetCameraRect(true);
        Matrix4x4f projection = camera->GetProjectionMatrix();
        // Clip space spans 2 units across the width, so one pixel is 2 / width. With size 2,
        // column 0 means -0.5 pixel and column 1 means 0; at a width of 800 the former is -0.5 /
        // 400 = -0.00125.
        const float dx = (float(column) / float(superSize) - 0.5f) / (rect.width * 0.5f);
        const float dy = (float(row) / float(superSize) - 0.5f) / (rect.height * 0.5f);
        // Both branches move the picture by -dx, -dy. The orthographic one changes the
        // translation; the perspective one changes the factors of z, and the division by w = -z
        // turns the sign around.
        if (camera->GetOrthographic())
        {
            projection[12] -= dx;
            projection[13] -= dy;
        }
        else
        {
            projection[8] += dx;
            projection[9] += dy;
        }
        camera->SetProjectionMatrix(projection);
    }
}

void RenderTile()
{
    GetRenderManager().RenderCameras();
    RunPlayerLoopStep(PlayerLoopStep::guiRepaint);
    RunPlayerLoopStep(PlayerLoopStep::CanvasManagerRenderOverlays);
}

void Restore(const dynamic_array<SavedCameraData>& cameras, const dynamic_array<SavedTextureData>& textures,
             int anisoMinimum, int anisoMaximum)
{
    TextureSettings::SetAnisoLimits(anisoMinimum, anisoMaximum);
    for (const SavedTextureData& s : textures)
        if (Texture* texture = FindTexture(s.instanceID))
        {
            texture->GetSettingsForLoad().m_MipBias = s.mipBias;
            texture->ApplySettings();
        }
    for (const SavedCameraData& s : cameras)
        if (Camera* camera = FindCamera(s.instanceID))
        {
            camera->SetNormalizedViewportRect(s.viewport);
            camera->ResetProjectionMatrix();
        }
}

Image* CaptureBackBuffer(int x, int y, int width, int height)
{
    Image* image = new Image(width, height, kTexFormatRGBA32);
    // On success the caller owns the image; a failed allocation or read gives null.
    if (image->GetImageData() == nullptr || !GetGfxDevice().CaptureScreenshot(x, y, width, height, image->GetImageData()))
    {
        delete image;
        return nullptr;
    }
    return image;
}

Image* CaptureSuperSampled(int x, int y, int width, int height, int superSize)
{
    const int64_t wide = int64_t(width) * superSize;
    const int64_t high = int64_t(height) * superSize;
    // Keeps the byte count of four per pixel within a signed 32-bit integer, by division so the
    // test itself cannot overflow. A 1920 by 1080 window passes with size 16 and is refused with
    // 17. The caller has ensured a positive height.
    if (wide > 0x7FFFFFFF / 4 / high)
        return nullptr;
    Image* result = new Image(int(wide), int(high), kTexFormatRGBA32);
    Image tile(width, height, kTexFormatRGBA32);
    if (result->GetImageData() == nullptr || tile.GetImageData() == nullptr)
    {
        delete result;
        return nullptr;
    }
    dynamic_array<SavedCameraData> cameras;
    dynamic_array<SavedTextureData> textures;
    SaveCameras(cameras);
    int anisoMinimum = 0, anisoMaximum = 0;
    TextureSettings::GetAnisoLimits(anisoMinimum, anisoMaximum);
    SharpenTextures(textures, superSize);
    bool read = true;
    for (int p = 0; p < superSize; ++p)
        for (int i = 0; i < superSize; ++i)
        {
            JitterCameras(cameras, i, p, superSize);
            RenderTile();
            // The capture stands before the && so it runs for each tile, and one failure keeps
            // read false to the end.
            read = GetGfxDevice().CaptureScreenshot(x, y, width, height, tile.GetImageData()) && read;
            for (int r = 0; r < height; ++r)
            {
                const uint32_t* from = reinterpret_cast<const uint32_t*>(tile.GetRowPtr(r));
                // Tile (i, p) supplies one pixel of each superSize by superSize cell. With size 2,
                // i = 1 and p = 0, tile pixel (3, 5) lands at (7, 10).
                uint32_t* to = reinterpret_cast<uint32_t*>(result->GetRowPtr(r * superSize + p));
                for (int c = 0; c < width; ++c)
                    to[c * superSize + i] = from[c];
            }
        }
    // Comes before the check of read, so a failed capture also puts biases, limits and cameras
    // back.
    Restore(cameras, textures, anisoMinimum, anisoMaximum);
    if (!read)
    {
        delete result;
        return nullptr;
    }
    return result;
}
}  // namespace

void QueueScreenshot(const char* path, int superSize)
{
    gScreenshotPath = path != nullptr ? path : "";
    gScreenshotSuperSize = superSize;
    // A null or empty path cancels a pending request.
    gScreenshotQueued = path != nullptr && path[0] != '\0';
}

bool IsScreenshotQueued()
{
    return gScreenshotQueued;
}

void UpdateCaptureScreenshot()
{
    if (!gScreenshotQueued)
        return;
    RenderManager* renderManager = GetRenderManagerPtr();
    const Rectf window = renderManager != nullptr ? renderManager->GetWindowRect() : Rectf();
    const int width = int(window.width);
    const int height = int(window.height);
    const int x = int(window.x);
    const int y = int(window.y);
    Image* image = nullptr;
    // Sizes below 2, zero and negative included, take the plain path.
    if (IsGfxDevice() && width > 0 && height > 0)
        image = gScreenshotSuperSize < 2 ? CaptureBackBuffer(x, y, width, height)
                                         : CaptureSuperSampled(x, y, width, height, gScreenshotSuperSize);
    if (image != nullptr)
    {
        WriteJob* job = new WriteJob{gScreenshotPath, image};
        Thread& writer = WriterThread();
        // The one thread object is reused, so the previous picture must be finished first; the
        // caller blocks until then.
        writer.WaitForExit(false);
        writer.SetName("LudraScreenshotWriter");
        // If the thread cannot start, the picture is written here instead, which also frees the
        // job.
        if (!writer.Run(&WriteImageAsyncThread, job))
            WriteImageAsyncThread(job);
    }
    else
    {
        ErrorString("Failed to capture screen shot");
    }
    // Cleared after a failure as well, so a failed request is not repeated on the next update.
    gScreenshotPath.clear();
    gScreenshotQueued = false;
}

void FinishAllCaptureScreenshot()
{
    // Lets a picture that is still being written reach its file.
    WriterThread().WaitForExit(false);
    // Called as every object goes: a request not captured by now never can be.
    gScreenshotPath.clear();
    gScreenshotQueued = false;
}
