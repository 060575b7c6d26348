// The checks a scripted run makes of a settled screen ("check NAME" steps with "--checks FILE"):
// what the player sees of its widgets and frame, the texts it asked for and the sound it mixed.
//
// On the top layer (the topmost screen or dialog and whatever lies in front of it):
//     outside-screen   a visible widget reaches past the 1024 x 768 screen
//     outside-parent   a visible widget reaches past the widget that holds it
//     caption          a button's caption, in its font, comes within 8 points of the ends of the
//                      face its picture draws (the button less the clear sides the bundle names
//                      for the picture) or reaches past a button without a picture, or is taller
//                      than the button
//     overlap          two pressable buttons overlap
//     picture-overlap  two pictures a screen lays out side by side draw into the same pixels
//                      (PlacedPictures: the main menu's sun or moon, characters, bubbles and
//                      ribbons)
//     picture-covered  a pressable button of such a screen, or a foreground it draws after one of
//                      its characters, lies over pixels the character draws (the main menu's
//                      mascot behind its buttons and the evening's hills)
//     not-drawn        a pressable button's rectangle shows the same pixels with the button hidden
//                      (also a control the board offers: its corners, the fire button)
//     no-way-on        a screen or dialog other than the main menu shows no drawn pressable button
// Over the whole run, reported at the next check:
//     text             a numbered text shown says "zid" (or "Ziv") where the player's word is
//                      "peg". What a text shows is the shipped table's wording, or its asker's
//                      default where the table has none: a text the table rewords for the
//                      desktop is shown as the table words it
//     touch-word       a numbered text shown speaks of a finger, a tap, a touch or a swipe (the
//                      game is played with a mouse: it says click or drag)
//     sound            mixed samples reached full scale (the mixer's limiter pins a sum louder
//                      than full scale there: our sounds and music leave headroom, so that at
//                      the default volumes it never has to)
//     silence          the mix was silent for more than 5 s (a screen waiting for the player
//                      plays music or sound all along)
//
// The allowances file lists what the checks may find, one entry a line,
//     KIND STATE WIDGET CHECK  # reason
// KIND "placed" for what is meant to be so, "open" for a known fault being mended; STATE the
// check's name or "*"; WIDGET the widget's name as the faults print it ("Class:Caption" with
// spaces as "_", "Class@id" without a caption, "text@11" for text 11, "sound") or "*".
#pragma once

#include "framework/graphics/TRect.h"
#include "framework/platform/host/Host.h"
#include "framework/util/StringUtil.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Veze
{

class AppController;
class ButtonWidget;
class Widget;
struct PlacedPicture;

struct ScreenFault
{
    std::string mState;
    std::string mWidget;
    std::string mCheck;
    std::string mWhat;
};

struct ScreenAllowance
{
    bool mOpen = false;
    std::string mState;
    std::string mWidget;
    std::string mCheck;
    std::string mReason;
    int mLine = 0;
    bool Matches(const ScreenFault& fault) const;
};

// Parses an allowances file; false with "line N: ..." in *error.
bool ParseScreenAllowances(const std::string& text, std::vector<ScreenAllowance>* allowances,
                           std::string* error);

// The name of a widget in the faults: its class, and its caption or id.
std::string ScreenWidgetName(Widget& widget);
// The picture-overlap faults of OWNER's pictures (placed on the screen): each pair that draws into
// the same pixels (in squares of 4 that neither leaves fully clear); a foreground is in no pair.
std::vector<ScreenFault> PictureOverlaps(const std::string& state, const std::string& owner,
                                         const std::vector<PlacedPicture>& pictures);
// TEXT as the shipped table words it: every "zid" or "zids" as a whole word (not within a name of
// letters, digits and "_"), in any case, reads "peg" or "pegs" in the same case letter by letter,
// and "Ziv" or "Zivs" reads "Peg" or "Pegs".
// The game's own defaults say "zid" (and "Ziv" at a capital) for the pieces the player calls
// pegs; the table gives them the player's word.
VezeString PegWording(const VezeString& text);
// The first word of TEXT that speaks of a touch screen ("finger", "tap", "touch", "swipe" and
// their forms, "double-tap" by its "tap"), as a whole word in lower case; empty when there is
// none. The game is played with a mouse: the shipped table words such a text for it.
std::string TouchWord(const VezeString& text);
// A button as the checks see it: its name (ScreenWidgetName) and its rectangle on the screen.
struct PlacedButton
{
    std::string mName;
    TRect<int> mRect;
};
// The picture-covered faults of OWNER's characters among its pictures (in the order drawn): each
// of its buttons, and each foreground after the character, that lies over pixels the character
// draws (a button counts as drawn all over its rectangle).
std::vector<ScreenFault> CoveredCharacters(const std::string& state, const std::string& owner,
                                           const std::vector<PlacedPicture>& pictures,
                                           const std::vector<PlacedButton>& buttons);
// The columns of a button's rectangle, from its left, between which its picture draws its face:
// the picture drawn as a 3 x 3 box leaves clear the columns the bundle names through the integer
// properties ButtonClearSideProperty (INTEGER looks them up; 0 when missing). A button without a
// picture, or with one the bundle says nothing of, is face all over.
struct ButtonFace
{
    int mLeft = 0;
    int mRight = 0;
};
ButtonFace ButtonFaceOf(const ButtonWidget& button, const std::function<int(const std::string&)>& integer);
// A button's caption in its font, where the button draws it, against its face (8 points inside
// the ends of a picture's face) and its height: empty when it fits, else what reaches past.
std::string CaptionFault(Widget& widget, const std::function<int(const std::string&)>& integer);
// The pressable buttons and check boxes of the top layer that lie on the screen, back to front.
std::vector<Widget*> PressableWidgets();
// The last of them whose name (ScreenWidgetName) or caption (with "_" for spaces) is NAME.
Widget* FindPressable(const std::string& name);

// Collects the texts and sound between checks and checks each settled screen.
class ScreenChecker
{
public:
    // Starts watching the text lookups.
    explicit ScreenChecker(std::vector<ScreenAllowance> allowances);
    ~ScreenChecker();
    ScreenChecker(const ScreenChecker&) = delete;
    ScreenChecker& operator=(const ScreenChecker&) = delete;

    // Mixed stereo samples of the run's sound since the last call, SAMPLERATE frames a second.
    void AddSound(const float* samples, size_t count, int sampleRate);
    // Checks the frame just drawn of the top layer and what came since the last check; the faults
    // that no allowance names are returned and kept.
    std::vector<ScreenFault> Check(const std::string& state, AppController& shell);
    // The sound and texts after the last check, as a last check of STATE.
    std::vector<ScreenFault> Finish(const std::string& state);

    const std::vector<ScreenFault>& Unexpected() const { return mUnexpected; }
    // The allowances no check has matched so far.
    std::vector<ScreenAllowance> Unused() const;
    int States() const { return mStates; }
    float SoundPeak() const { return mSoundPeak; }
    // Samples of the whole run at full scale.
    long FullScaleSamples() const { return mFullScaleSamples; }

private:
    void CollectRunFaults(const std::string& state, std::vector<ScreenFault>* faults);
    std::vector<ScreenFault> Keep(const std::vector<ScreenFault>& faults);

    std::vector<ScreenAllowance> mAllowances;
    std::vector<bool> mUsed;
    std::vector<ScreenFault> mUnexpected;
    int mStates = 0;
    // Texts asked for since the last check that say "zid": id to (shown, in the player's words).
    std::mutex mTextLock;
    std::map<int32_t, std::pair<std::string, std::string>> mTexts;
    // Texts asked for since the last check that speak of touching: id to (word, shown).
    std::map<int32_t, std::pair<std::string, std::string>> mTouchTexts;
    // Samples at full scale since the last check, and in the whole run.
    long mLoudSamples = 0;
    long mFullScaleSamples = 0;
    // Silent stereo frames: those up to the last sample, and the longest stretch since the last
    // check.
    long mSilentFrames = 0;
    long mLongestSilence = 0;
    int mSampleRate = 0;
    float mSoundPeak = 0.0f;
};

} // namespace Veze
