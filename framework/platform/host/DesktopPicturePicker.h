// The desktop's own chooser of a picture file: the XDG desktop portal's file chooser where a
// portal runs on the session bus, "zenity --file-selection" otherwise. It is up on a thread of its
// own, so the frame loop's thread never waits for the user.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Veze
{

class DesktopPicturePicker
{
public:
    DesktopPicturePicker() = default;
    // Waits for a chooser still up to close.
    ~DesktopPicturePicker();
    DesktopPicturePicker(const DesktopPicturePicker&) = delete;
    DesktopPicturePicker& operator=(const DesktopPicturePicker&) = delete;

    // Shows the chooser; DONE gets the chosen file's path, or an empty one for a cancel (or when
    // no chooser can be shown, or one is up already), on the chooser's thread.
    void Pick(std::function<void(const std::string& path)> done);

private:
    std::mutex mLock;
    std::thread mThread;
    bool mUp = false;
};

} // namespace Veze
