// The audio output device of the host layer: a stereo stream of 32-bit float frames whose
// samples are produced by a render callback on the device's own thread.
#pragma once

namespace Veze
{

// Fills the device's buffers; called on the device's real-time thread, which must never block.
class AudioRenderCallback
{
public:
    virtual ~AudioRenderCallback() = default;
    // Writes frames interleaved stereo frames into out.
    virtual void RenderAudio(float* out, int frames) = 0;
};

class AudioDevice
{
public:
    virtual ~AudioDevice() = default;
    // Opens the device, stopped; false when there is no audio output.
    virtual bool Open(AudioRenderCallback* callback) = 0;
    virtual void Close() = 0;
    // Starts and stops the callbacks; once Stop returns, no callback is running.
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
    // Frames per second of the open device.
    virtual int SampleRate() const = 0;
    // True when the device has no real-time thread: the frames are rendered only as whoever
    // drives it asks for them, on that caller's thread and by its clock (a virtual one), so that
    // the work that feeds the stream is done in step with those renders too.
    virtual bool IsDrivenByCaller() const { return false; }
};

} // namespace Veze
