// The bridge: flat entry points through which the platform shell reaches the one application
// object with plain arguments, keeping the shell free of the application's classes.
#pragma once

#include "framework/util/Touch.h"

namespace Veze
{

// A rectangle as the platform reports it: x, y, width, height.
struct BridgeRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

void VezeAppBridge_Init();
void VezeAppBridge_Terminated();
void VezeAppBridge_MemoryWarning();
void VezeAppBridge_AppWillEnterForeground();
void VezeAppBridge_AppBecameActive();
void VezeAppBridge_AppResignedActive();
void VezeAppBridge_AppDidEnterBackground();
// One frame's update, outside the graphics lock.
void VezeAppBridge_Update();
// One frame's drawing; the shell holds the graphics lock around it and the buffer swap.
void VezeAppBridge_Draw();
void VezeAppBridge_GraphicsLock();
void VezeAppBridge_GraphicsUnlock();
void VezeAppBridge_GraphicsSetWorldRotation(float degrees);
// The shorter logical side over 320.
float VezeAppBridge_GetAppScaleFactor();
bool VezeAppBridge_UpdateAllowInputTimeStamp();
void VezeAppBridge_TouchBegan(_Touch* touch);
void VezeAppBridge_TouchMoved(_Touch* touch);
void VezeAppBridge_TouchEnded(_Touch* touch);
void VezeAppBridge_TouchesCancelled();
// A key code (32 space, 37 to 40 the arrows) going down or up.
void VezeAppBridge_KeyDown(int key);
void VezeAppBridge_KeyUp(int key);
// A character typed while no text field is being edited.
void VezeAppBridge_KeyChar(wchar_t c);
// The mouse wheel turned: DELTA notches, positive away from the user.
void VezeAppBridge_MouseWheel(int delta);
void VezeAppBridge_ShakeBegan(double time);
void VezeAppBridge_ShakeEnded(double time);
void VezeAppBridge_ShakeCancelled(double time);
// The three orientation queries also answer before the application object exists.
bool VezeAppBridge_ShouldAutorotate();
int VezeAppBridge_SupportedInterfaceOrientations();
bool VezeAppBridge_ShouldAutorotateToInterfaceOrientation(int orientation);
void VezeAppBridge_InterfaceOrientationChanged(int orientation);
void VezeAppBridge_DeviceOrientationChanged(int orientation);
void VezeAppBridge_AccelerometerDidAccelerate(double time, double x, double y, double z);
void VezeAppBridge_KeyboardWillShow(const BridgeRect* rect);
void VezeAppBridge_KeyboardDidShow(const BridgeRect* rect);
void VezeAppBridge_KeyboardWillHide(const BridgeRect* rect);
void VezeAppBridge_KeyboardDidHide(const BridgeRect* rect);
void VezeAppBridge_MoviePreloadDidFinish(bool ok);
void VezeAppBridge_MoviePlaybackDidFinish();
void VezeAppBridge_MovieScalingModeDidChange();
// The shared text field's callbacks, to the text-field manager.
void VezeAppBridge_EditingEnded();
bool VezeAppBridge_ShouldChangeCharacters(int location, int length, const wchar_t* text);
bool VezeAppBridge_EditShouldClear();
// The photo picker's outcome, to the photo picker manager.
void VezeAppBridge_DidFinishPickingImage(void* image, void* editingInfo);
void VezeAppBridge_ImagePickerControllerDidCancel();

} // namespace Veze
