// The streamed-music player as the application object sees it.
#pragma once

namespace Veze
{

class MusicInterface
{
public:
    virtual ~MusicInterface() = default;

    virtual void Enable(bool enable) = 0;
    virtual void SetVolume(float volume) = 0;
    // Called once per update tick.
    virtual void Update() = 0;
};

class CoreAudioMusicInterface : public MusicInterface
{
public:
    CoreAudioMusicInterface();
    ~CoreAudioMusicInterface() override;

    void Enable(bool enable) override { mEnabled = enable; }
    void SetVolume(float volume) override { mVolume = volume; }
    void Update() override {}

    bool mEnabled = false;
    float mVolume = 1.0f;
};

} // namespace Veze
