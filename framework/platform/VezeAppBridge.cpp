// The bridge entry points: each forwards to the application object through gVezeAppBase.
#include "framework/platform/VezeAppBridge.h"

#include "framework/app/VezeAppBase.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/platform/EditManager.h"
#include "framework/platform/PhotoPickerManager.h"

#include <algorithm>

namespace Veze
{
namespace
{

// Passes the platform shell's events, frame steps and queries on to the application object, the
// graphics calls and the edit and photo picker managers. Nothing is queued or kept here, and
// results go straight back to the caller. Calls that go through gVezeAppBase need the object to
// exist, apart from the orientation queries, which have answers of their own until then. Keyboard
// rectangles are cut to whole numbers towards zero, each field by itself, so x 10.6 with width
// 20.6 becomes 10 and 20; the rectangle must not be null.
TRect<int> TruncatedRect(const BridgeRect* rect)
{
    return TRect<int>(static_cast<int>(rect->x), static_cast<int>(rect->y), static_cast<int>(rect->width),
                      static_cast<int>(rect->height));
}

} // namespace

void VezeAppBridge_Init() {}

void VezeAppBridge_Terminated() {}

void VezeAppBridge_MemoryWarning() {}

void VezeAppBridge_AppWillEnterForeground() {}

void VezeAppBridge_AppBecameActive()
{
    gVezeAppBase->GotFocus();
}

void VezeAppBridge_AppResignedActive()
{
    gVezeAppBase->LostFocus();
}

void VezeAppBridge_AppDidEnterBackground()
{
    gVezeAppBase->AppEnteredBackground();
}

void VezeAppBridge_Update()
{
    gVezeAppBase->UpdateApp();
    SwitchToMainContext();
}

void VezeAppBridge_Draw()
{
    // BeginFrame and EndFrame bracket the drawing, and the draw states are prepared inside that
    // bracket before the application draws.
    BeginFrame();
    PrepareDrawStates();
    gVezeAppBase->DrawDirtyStuff();
    EndFrame();
}

void VezeAppBridge_GraphicsLock()
{
    // Still locked on return, so each call needs its VezeAppBridge_GraphicsUnlock; the pair lets
    // the shell keep one lock over several bridge calls.
    GraphicsCritSect.Lock();
}

void VezeAppBridge_GraphicsUnlock()
{
    GraphicsCritSect.Unlock();
}

void VezeAppBridge_GraphicsSetWorldRotation(float degrees)
{
    SetWorldRotation(degrees);
}

float VezeAppBridge_GetAppScaleFactor()
{
    // The cast comes before the division, so the fraction is kept: 1024 by 768 gives 768 / 320 =
    // 2.4, and 480 by 320 gives 1.
    return static_cast<float>(std::min(gVezeAppBase->mWidth, gVezeAppBase->mHeight)) / 320.0f;
}

bool VezeAppBridge_UpdateAllowInputTimeStamp()
{
    // A static call, so it does not go through gVezeAppBase and needs no application object.
    return VezeAppBase::UpdateAllowInputTimeStamp();
}

void VezeAppBridge_TouchBegan(_Touch* touch)
{
    gVezeAppBase->TouchBegan(touch);
}

void VezeAppBridge_TouchMoved(_Touch* touch)
{
    gVezeAppBase->TouchMoved(touch);
}

void VezeAppBridge_TouchEnded(_Touch* touch)
{
    gVezeAppBase->TouchEnded(touch);
}

void VezeAppBridge_TouchesCancelled()
{
    gVezeAppBase->TouchesCanceled();
}

void VezeAppBridge_KeyDown(int key)
{
    // The number is cast, not translated, so the shell has to send values that already are KeyCode
    // values.
    gVezeAppBase->KeyDown(static_cast<KeyCode>(key));
}

void VezeAppBridge_KeyChar(wchar_t c)
{
    gVezeAppBase->KeyChar(c);
}

void VezeAppBridge_KeyUp(int key)
{
    gVezeAppBase->KeyUp(static_cast<KeyCode>(key));
}

void VezeAppBridge_MouseWheel(int delta)
{
    gVezeAppBase->MouseWheel(delta);
}

void VezeAppBridge_ShakeBegan(double time)
{
    gVezeAppBase->ShakeBegan(time);
}

void VezeAppBridge_ShakeEnded(double time)
{
    gVezeAppBase->ShakeEnded(time);
}

void VezeAppBridge_ShakeCancelled(double time)
{
    gVezeAppBase->ShakeCancelled(time);
}

bool VezeAppBridge_ShouldAutorotate()
{
    // The null test comes first and stops the call, so the answer is false until the application
    // object exists.
    return gVezeAppBase != nullptr && gVezeAppBase->ShouldAutorotate();
}

int VezeAppBridge_SupportedInterfaceOrientations()
{
    return gVezeAppBase != nullptr ? gVezeAppBase->SupportedInterfaceOrientations()
                                   : kLandscapeOrientationMask;
}

bool VezeAppBridge_ShouldAutorotateToInterfaceOrientation(int orientation)
{
    // Until the object exists the two landscape orientations are accepted, in line with the mask
    // VezeAppBridge_SupportedInterfaceOrientations returns then.
    if (gVezeAppBase == nullptr)
        return orientation == UI_ORIENTATION_LANDSCAPE_LEFT || orientation == UI_ORIENTATION_LANDSCAPE_RIGHT;
    return gVezeAppBase->ShouldAutorotateToInterfaceOrientation(static_cast<UI_ORIENTATION>(orientation));
}

void VezeAppBridge_InterfaceOrientationChanged(int orientation)
{
    gVezeAppBase->InterfaceOrientationChanged(static_cast<UI_ORIENTATION>(orientation));
}

void VezeAppBridge_DeviceOrientationChanged(int orientation)
{
    gVezeAppBase->DeviceOrientationChanged(static_cast<UI_ORIENTATION>(orientation));
}

void VezeAppBridge_AccelerometerDidAccelerate(double time, double x, double y, double z)
{
    gVezeAppBase->AccelerometerDidAccelerate(time, x, y, z);
}

void VezeAppBridge_KeyboardWillShow(const BridgeRect* rect)
{
    // The application gets a converted copy, so the bridge needs the shell's rectangle only for
    // this conversion.
    TRect<int> r = TruncatedRect(rect);
    gVezeAppBase->KeyboardWillShow(r);
}

void VezeAppBridge_KeyboardDidShow(const BridgeRect* rect)
{
    TRect<int> r = TruncatedRect(rect);
    gVezeAppBase->KeyboardDidShow(r);
}

void VezeAppBridge_KeyboardWillHide(const BridgeRect* rect)
{
    TRect<int> r = TruncatedRect(rect);
    gVezeAppBase->KeyboardWillHide(r);
}

void VezeAppBridge_KeyboardDidHide(const BridgeRect* rect)
{
    TRect<int> r = TruncatedRect(rect);
    gVezeAppBase->KeyboardDidHide(r);
}

void VezeAppBridge_MoviePreloadDidFinish(bool ok)
{
    gVezeAppBase->MoviePlayerContentPreloadDidFinish(ok);
}

void VezeAppBridge_MoviePlaybackDidFinish()
{
    gVezeAppBase->MoviePlayerPlaybackDidFinish();
}

void VezeAppBridge_MovieScalingModeDidChange()
{
    gVezeAppBase->MoviePlayerScalingModeDidChange();
}

void VezeAppBridge_EditingEnded()
{
    EditManager::GetManager().EditingEnded();
}

bool VezeAppBridge_ShouldChangeCharacters(int location, int length, const wchar_t* text)
{
    return EditManager::GetManager().ShouldChangeCharacters(location, length, text);
}

bool VezeAppBridge_EditShouldClear()
{
    return EditManager::GetManager().ShouldClear();
}

void VezeAppBridge_DidFinishPickingImage(void* image, void* editingInfo)
{
    // Both pointers pass through as they came; the bridge neither reads nor frees them.
    PhotoPickerManager::GetManager().SelectionDone(image, editingInfo);
}

void VezeAppBridge_ImagePickerControllerDidCancel()
{
    PhotoPickerManager::GetManager().SelectionCancelled();
}

} // namespace Veze
