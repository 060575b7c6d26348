// Audio focus and volumes: the audio session follows the application's activation, music is
// enabled only when no other audio was playing, and a mute count silences both players.
#include "framework/app/VezeAppBase.h"

#include "framework/platform/host/HostServices.h"
#include "framework/sound/AudioOutput.h"
#include "framework/sound/CoreAudioMusicInterface.h"
#include "framework/sound/CoreAudioSoundManager.h"
#include "framework/sound/SoundInstance.h"
#include "framework/sound/StatusCheckedCall.h"

namespace Veze
{
namespace
{

// Keeps the audio session, the two players and the stored volumes in step with focus and muting.
// GotFocus activates the session first, because that step decides mMusicEnabled, which then
// switches the music player; LostFocus silences both players before the session goes inactive. The
// volume setters store the wanted value and send the player zero while the mute count is above
// zero, so Mute and Unmute need no saved copy. Both players are optional, and calls made before
// Init creates them are harmless.
void SetSessionCategory(uint32_t category)
{
    StatusCheckedCall(GetAudioSession().SetCategory(category),
                      "AudioSessionSetProperty( kAudioSessionProperty_AudioCategory, sizeof sessionCategory, "
                      "&sessionCategory )");
}

void SetSessionActive()
{
    StatusCheckedCall(GetAudioSession().SetActive(true), "AudioSessionSetActive( true )");
}

void SetSessionInactive()
{
    StatusCheckedCall(GetAudioSession().SetActive(false), "AudioSessionSetActive( false )");
}

} // namespace

// Made on the first request and then shared, so the effects and the music play through the same
// device and mixer.
std::shared_ptr<AudioOutput> VezeAppBase::GetAudioOutput()
{
    if (!mAudioOutput)
        mAudioOutput = AudioOutput::CreateDefault();
    return mAudioOutput;
}

// The caller owns the returned object; Init puts it into mMusicInterface.
MusicInterface* VezeAppBase::CreateMusicInterface()
{
    return new CoreAudioMusicInterface(GetAudioOutput());
}

void VezeAppBase::GotFocus()
{
    ActivateAudioSession();
    if (mSoundManager)
        mSoundManager->Enable(true);
    if (mMusicInterface)
        mMusicInterface->Enable(mMusicEnabled);
}

void VezeAppBase::LostFocus()
{
    if (mMusicInterface)
        mMusicInterface->Enable(false);
    if (mSoundManager)
        mSoundManager->Enable(false);
    DeactivateAudioSession();
}

void VezeAppBase::ActivateAudioSession()
{
    // A second activation must not query again, or mMusicEnabled, perhaps changed by EnableMusic
    // since, would be overwritten.
    if (mAudioSessionActive)
        return;
    // Starts at zero, so if the query leaves it unwritten the session is set up as if no other
    // audio were playing.
    uint32_t otherAudioIsPlaying = 0;
    StatusCheckedCall(GetAudioSession().GetOtherAudioIsPlaying(&otherAudioIsPlaying),
                      "AudioSessionGetProperty( kAudioSessionProperty_OtherAudioIsPlaying, &propertySize, "
                      "&otherAudioIsPlaying )");
    if (otherAudioIsPlaying == 0)
    {
        // MediaPlayback is in force while the session becomes active, and SoloAmbientSound
        // replaces it afterwards; the order of the three calls matters.
        SetSessionCategory(kAudioSessionCategory_MediaPlayback);
        SetSessionActive();
        SetSessionCategory(kAudioSessionCategory_SoloAmbientSound);
        mMusicEnabled = true;
    }
    else
    {
        SetSessionCategory(kAudioSessionCategory_UserInterfaceSoundEffects);
        SetSessionActive();
        mMusicEnabled = false;
    }
    mAudioSessionActive = true;
}

// Leaves mMusicEnabled as it is; the next activation decides it afresh.
void VezeAppBase::DeactivateAudioSession()
{
    SetSessionInactive();
    mAudioSessionActive = false;
}

// Switches music on or off by request, whatever ActivateAudioSession decided; asking for the
// current state does nothing. Switching on restarts the session with the music categories, while
// switching off just stops the player and leaves the session alone.
void VezeAppBase::EnableMusic(bool on)
{
    if (on && !mMusicEnabled)
    {
        // Effects are stopped while the session is taken down and brought up again, then resumed
        // before the music starts.
        if (mSoundManager)
            mSoundManager->Enable(false);
        SetSessionInactive();
        SetSessionCategory(kAudioSessionCategory_MediaPlayback);
        SetSessionActive();
        SetSessionCategory(kAudioSessionCategory_SoloAmbientSound);
        if (mSoundManager)
            mSoundManager->Enable(true);
        mMusicEnabled = true;
        if (mMusicInterface)
            mMusicInterface->Enable(true);
    }
    else if (!on && mMusicEnabled)
    {
        mMusicEnabled = false;
        if (mMusicInterface)
            mMusicInterface->Enable(false);
    }
}

void VezeAppBase::PlaySample(int id)
{
    if (!mSoundManager)
        return;
    SoundInstance* instance = mSoundManager->GetSoundInstance(static_cast<unsigned int>(id));
    // An id without an instance is passed over silently.
    if (instance != nullptr)
        instance->Play(false, true);
}

void VezeAppBase::PlaySample(int id, int pan)
{
    if (!mSoundManager)
        return;
    SoundInstance* instance = mSoundManager->GetSoundInstance(static_cast<unsigned int>(id));
    if (instance == nullptr)
        return;
    // The pan is set before Play, so the sample is already placed when it starts.
    instance->SetPan(pan);
    instance->Play(false, true);
}

bool VezeAppBase::IsMuted()
{
    return mMuteCount > 0;
}

void VezeAppBase::Mute(bool unused)
{
    ++mMuteCount;
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

void VezeAppBase::Unmute(bool unused)
{
    // A surplus Unmute must not take the count below zero, or the next Mute would just bring it
    // back to 0 and silence nothing.
    if (mMuteCount > 0)
        --mMuteCount;
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

SoundManager* VezeAppBase::GetSoundManager()
{
    return mSoundManager.get();
}

// Gives the wanted volume, which is unchanged while muted; IsMuted tells whether it is heard.
double VezeAppBase::GetMusicVolume()
{
    return mMusicVolume;
}

double VezeAppBase::GetSfxVolume()
{
    return mSfxVolume;
}

void VezeAppBase::SetMusicVolume(double volume)
{
    mMusicVolume = volume;
    if (mMusicInterface)
        mMusicInterface->SetVolume(IsMuted() ? 0.0f : static_cast<float>(volume));
}

void VezeAppBase::SetSfxVolume(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager)
        mSoundManager->SetVolume(IsMuted() ? 0.0 : volume);
}

// Before Init there is no mixer: the master volume reads as 0 and setting it only keeps the
// effect volume.
double VezeAppBase::GetMasterVolume()
{
    return mSoundManager ? mSoundManager->GetMasterVolume() : 0.0;
}

void VezeAppBase::SetMasterVolume(double volume)
{
    mSfxVolume = volume;
    if (mSoundManager)
        mSoundManager->SetMasterVolume(volume);
}

} // namespace Veze
