// mediatry: tries the framework's photo picker and movie player on this desktop, the offer the
// framework makes to applications (the game itself opens neither).
//
// mediatry pick OUT WIDTH HEIGHT
//   shows the desktop's picture chooser (the desktop portal's, or zenity's) and stores the chosen
//   picture as OUT.jpg, turned upright, cut from its centre and sized to WIDTH x HEIGHT.
// mediatry play FILE|URL
//   plays the movie full screen in a window until its end, Escape or a click, printing the
//   player's reports as they come.
#include "framework/platform/PhotoPickerManager.h"
#include "framework/platform/host/Host.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>

namespace
{

int Usage()
{
    std::fprintf(stderr, "usage: mediatry pick OUT WIDTH HEIGHT\n       mediatry play FILE|URL\n");
    return 2;
}

int Pick(Veze::Host& host, const std::string& out, int width, int height)
{
    std::promise<std::string> answer;
    host.PickPicture([&answer](const std::string& path) { answer.set_value(path); });
    const std::string path = answer.get_future().get();
    if (path.empty())
    {
        std::printf("cancelled\n");
        return 1;
    }
    std::string error;
    const std::unique_ptr<Veze::PhotoImage> photo = Veze::ReadPickedPhoto(path, &error);
    if (photo == nullptr)
    {
        std::fprintf(stderr, "mediatry: %s\n", error.c_str());
        return 1;
    }
    std::printf("picked %s (%d x %d, orientation %d)\n", path.c_str(), photo->mWidth, photo->mHeight,
                photo->mOrientation);
    Veze::PhotoPickerManager& manager = Veze::PhotoPickerManager::GetManager();
    manager.mDestinations = {{out, width, height}};
    manager.SelectionDone(photo.get(), nullptr);
    return 0;
}

int Play(Veze::Host& host, const std::string& content)
{
    if (!host.OpenWindow("mediatry"))
    {
        std::fprintf(stderr, "mediatry: no window could be opened\n");
        return 1;
    }
    std::mutex lock;
    std::atomic<int> preload{-1};
    std::atomic<bool> finished{false};
    Veze::MovieEvents events;
    events.mPreloadFinished = [&](bool ready)
    {
        std::lock_guard guard(lock);
        std::printf("preload finished: %s\n", ready ? "ready" : "failed");
        preload = ready ? 1 : 0;
    };
    events.mPlaybackFinished = [&]
    {
        std::lock_guard guard(lock);
        std::printf("playback finished\n");
        finished = true;
    };
    events.mScalingModeChanged = [&]
    {
        std::lock_guard guard(lock);
        std::printf("scaling mode changed\n");
    };
    std::unique_ptr<Veze::MoviePlayback> player = host.CreateMoviePlayback(content, events);
    if (player == nullptr)
    {
        std::fprintf(stderr, "mediatry: this machine has no movie player (GStreamer)\n");
        return 1;
    }
    bool playing = false;
    while (!finished && preload != 0)
    {
        Veze::HostEvent event;
        while (host.PollEvent(&event))
            if (event.mType == Veze::HostEvent::Terminate || event.mType == Veze::HostEvent::TouchBegan ||
                (event.mType == Veze::HostEvent::KeyDown && event.mKey == 27))
            {
                std::printf("dismissed\n");
                finished = true;
            }
        if (!playing && preload == 1)
        {
            player->Play();
            playing = true;
        }
        host.WaitForEvent(host.Uptime() + 0.05);
    }
    player.reset();
    return preload == 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string verb = argc > 1 ? argv[1] : "";
    if (!((verb == "pick" && argc == 5) || (verb == "play" && argc == 3)))
        return Usage();
    std::unique_ptr<Veze::Host> host = Veze::CreateDesktopHost();
    if (host == nullptr)
    {
        std::fprintf(stderr, "mediatry: this machine has no desktop to show them on\n");
        return 1;
    }
    if (verb == "pick")
    {
        const int width = std::atoi(argv[3]);
        const int height = std::atoi(argv[4]);
        if (width <= 0 || height <= 0)
            return Usage();
        return Pick(*host, argv[2], width, height);
    }
    return Play(*host, argv[2]);
}
