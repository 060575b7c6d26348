// What the game's lower pieces (the kit's sounds, texts and image cache, the board's objects, the
// effects and the rules' managers) ask of the application: its update count, sound effects and
// the audio players, the localized texts and the string properties, the image loader, and the
// display's orientation and logical size. VezeAppBase implements it; an owner hands its
// application to what it makes. A piece given none does without: its clock stands at 0, it plays
// nothing and it reads the default texts.
#pragma once

#include "framework/util/StringUtil.h"
#include "framework/util/Touch.h"
#include "framework/util/UpdateClock.h"

#include <string>

namespace Veze
{

class DDImage;
class MusicInterface;
class SoundManager;

class AppServices : public UpdateClock
{
public:
    // Sound effects and the audio players (null until made).
    virtual void PlaySample(int id) = 0;
    virtual SoundManager* GetSoundManager() = 0;
    virtual MusicInterface* GetMusicInterface() = 0;
    virtual double GetMusicVolume() = 0;
    virtual double GetSfxVolume() = 0;
    virtual bool IsMuted() = 0;

    // The localized text ID of the string table, or TEXT when the table has none.
    virtual VezeString GetLocalizedString(int id, const VezeString& text) const = 0;
    // The string property NAME; null when there is none.
    virtual const VezeString* FindStringProperty(const std::string& name) const = 0;
    // The string property NAME, or DEFAULTVALUE when there is none.
    virtual VezeString GetString(const std::string& name, const VezeString& defaultValue) const = 0;

    // A new image from the texture or image file, owned by the caller, or null.
    virtual DDImage* GetImage(const std::string& path, bool flag) = 0;

    // The interface orientation and the logical screen size it gives.
    virtual UI_ORIENTATION GetOrientation() const = 0;
    virtual int GetLogicalWidth() const = 0;
    virtual int GetLogicalHeight() const = 0;

protected:
    ~AppServices() = default;
};

} // namespace Veze
