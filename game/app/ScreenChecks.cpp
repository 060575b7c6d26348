// The checks of a settled screen: its widget tree, its frame drawn with and without each button,
// and the texts and sound of the run.
#include "game/app/ScreenChecks.h"

#include "framework/data/DuzuLoc.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Image.h"
#include "framework/platform/AppController.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/ScrollWidget.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/AppMain.h"
#include "game/app/DaraduvovApp.h"
#include "game/app/ScriptedRun.h"
#include "game/kit/AppBoard.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/PlacedPictures.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/screens/MainMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace Veze
{
namespace
{

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// A pixel counts as changed when its channels move this much together; a button counts as drawn
// when this share of its rectangle changes with it.
constexpr int kPixelDifference = 24;
constexpr double kDrawnShare = 0.01;
// The interface may touch this share of the play area (its edges meet the field's).
constexpr double kCoveredShare = 0.002;
// How far inside the ends of the face its picture draws a button's caption keeps.
constexpr int kCaptionMargin = 8;
// Sound below this level is silence; a screen that waits for the player plays something at least
// this often (music, or a loop).
constexpr float kSilentLevel = 1.0f / 4096.0f;
constexpr double kLongestSilenceSeconds = 5.0;
// A sample at full scale: within a 16-bit step of 1, where the output plays its largest value.
// The mixer's limiter brings a louder sum down to 1 (give or take the rounding of its gain), so a
// mix that would clip shows here.
constexpr float kFullScale = 1.0f - 1.0f / 32768.0f;

std::string Utf8(const VezeString& text)
{
    std::string out;
    for (wchar_t c : text)
        AppendUTF8(out, static_cast<uint32_t>(c));
    return out;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

struct Rect
{
    int mX = 0;
    int mY = 0;
    int mW = 0;
    int mH = 0;
    int Right() const { return mX + mW; }
    int Bottom() const { return mY + mH; }
    bool Inside(const Rect& outer) const
    {
        return mX >= outer.mX && mY >= outer.mY && Right() <= outer.Right() && Bottom() <= outer.Bottom();
    }
    bool Overlaps(const Rect& other) const
    {
        return mX < other.Right() && other.mX < Right() && mY < other.Bottom() && other.mY < Bottom();
    }
    std::string Text() const
    {
        return "(" + std::to_string(mX) + ", " + std::to_string(mY) + ", " + std::to_string(mW) + " x " +
               std::to_string(mH) + ")";
    }
};

Rect ScreenRect(Widget& widget)
{
    const TPoint<int> at = widget.GetAbsPos();
    return Rect{at.mX, at.mY, widget.mWidth, widget.mHeight};
}

// The main menu lays its two columns of bottom buttons MAINMENU_BUTTON_W -
// MAINMENU_HORIZONTAL_BUTTONS_GAP points into each other: Stats beside Trophies, Replays beside
// Options. Their picture leaves that much of its sides clear, so the buttons drawn stand apart and
// a click on what the left one draws never lands in the right one.
bool MenuColumnsOverlap(const Widget& a, const Widget& b)
{
    const auto* first = dynamic_cast<const ButtonWidget*>(&a);
    const auto* second = dynamic_cast<const ButtonWidget*>(&b);
    if (first == nullptr || second == nullptr || a.mParent != b.mParent ||
        dynamic_cast<const MainMenu*>(a.mParent) == nullptr)
        return false;
    auto pair = [&](int left, int right)
    {
        return (first->mId == left && second->mId == right) || (first->mId == right && second->mId == left);
    };
    return pair(MAINMENU_STATS, MAINMENU_TROPHIES) || pair(MAINMENU_REPLAYS, MAINMENU_OPTIONS);
}

bool Pressable(Widget& widget)
{
    if (widget.mDisabled || !widget.mMouseVisible)
        return false;
    if (auto* button = dynamic_cast<ButtonWidget*>(&widget))
        return button->mListener != nullptr;
    if (auto* box = dynamic_cast<Checkbox*>(&widget))
        return box->mListener != nullptr;
    return false;
}

struct Shown
{
    Widget* mWidget;
    // The widget that holds it (null for the manager's own); none for the client that a scroll
    // view moves under its window.
    Widget* mParent;
    // Inside a scroll view, which shows only what its window lets through.
    bool mScrolled;
};

// The widgets the player sees of the top layer.
void VisibleWidgets(Widget& widget, Widget* parent, bool scrolled, std::vector<Shown>* out)
{
    if (!widget.mVisible)
        return;
    const bool scroller = dynamic_cast<ScrollWidget*>(parent) != nullptr;
    out->push_back({&widget, scroller ? nullptr : parent, scrolled});
    const bool inside = scrolled || dynamic_cast<ScrollWidget*>(&widget) != nullptr;
    for (Widget* child : widget.mWidgets)
        if (child != nullptr)
            VisibleWidgets(*child, &widget, inside, out);
}

} // namespace

ButtonFace ButtonFaceOf(const ButtonWidget& button, const std::function<int(const std::string&)>& integer)
{
    ButtonFace face{0, button.mWidth};
    const auto* dialogButton = dynamic_cast<const DialogButton*>(&button);
    const Image* picture = dialogButton != nullptr ? dialogButton->mComponentImage : nullptr;
    if (picture == nullptr)
        return face;
    std::string id;
    for (int n = FIRST_IMAGE_ID; n <= LAST_IMAGE_ID && id.empty(); ++n)
        if (GetImageById(n) == picture)
            id = GetStringIdById(n);
    if (id.empty())
        return face;
    // The picture is drawn as a 3 x 3 box of one state's slice: its clear sides stay whole within
    // the box's corner columns, however wide the button.
    const int slice = dialogButton->mNormalRect.mWidth > 0 ? dialogButton->mNormalRect.mWidth : picture->mWidth;
    const int corner = slice / 3;
    face.mLeft = std::clamp(integer(ButtonClearSideProperty(id, false)), 0, corner);
    face.mRight = button.mWidth - std::clamp(integer(ButtonClearSideProperty(id, true)), 0, corner);
    return face;
}

std::string CaptionFault(Widget& widget, const std::function<int(const std::string&)>& integer)
{
    auto* button = dynamic_cast<ButtonWidget*>(&widget);
    if (button == nullptr || button->mLabel.empty() || !button->mFont)
        return {};
    Font& font = *button->mFont;
    const int width = font.StringWidth(button->mLabel);
    // Where the button draws its label (DialogButton::Draw; a plain button centres it too).
    int left = (button->mWidth - width) / 2;
    if (auto* dialogButton = dynamic_cast<DialogButton*>(button))
        left += dialogButton->mTextOffsetX;
    const int height = font.GetAscent() - font.GetAscentPadding();
    ButtonFace face = ButtonFaceOf(*button, integer);
    // On a picture the caption keeps off the face's rim and the turn of its ends.
    if (const auto* dialogButton = dynamic_cast<const DialogButton*>(button);
        dialogButton != nullptr && dialogButton->mComponentImage != nullptr)
    {
        face.mLeft += kCaptionMargin;
        face.mRight -= kCaptionMargin;
    }
    if (left >= face.mLeft && left + width <= face.mRight && height <= button->mHeight)
        return {};
    return "caption " + std::to_string(width) + " x " + std::to_string(height) + " at x " + std::to_string(left) +
           " where the face leaves it x " + std::to_string(face.mLeft) + " to " + std::to_string(face.mRight) +
           " of a button of " + std::to_string(button->mWidth) + " x " + std::to_string(button->mHeight);
}

namespace
{

// How many pixels of RECT differ between two landscape frames, and the box around them.
int ChangedPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, const Rect& rect,
                  Rect* around = nullptr)
{
    int changed = 0;
    int left = kScreenWidth, top = kScreenHeight, right = 0, bottom = 0;
    for (int y = std::max(0, rect.mY); y < std::min(kScreenHeight, rect.Bottom()); ++y)
        for (int x = std::max(0, rect.mX); x < std::min(kScreenWidth, rect.Right()); ++x)
        {
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
            if (at + 2 >= a.size() || at + 2 >= b.size())
                continue;
            const int difference =
                std::abs(a[at] - b[at]) + std::abs(a[at + 1] - b[at + 1]) + std::abs(a[at + 2] - b[at + 2]);
            if (difference >= kPixelDifference)
            {
                ++changed;
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
    if (around != nullptr && changed > 0)
        *around = Rect{left, top, right - left, bottom - top};
    return changed;
}

int VisibleArea(const Rect& rect)
{
    const int w = std::min(kScreenWidth, rect.Right()) - std::max(0, rect.mX);
    const int h = std::min(kScreenHeight, rect.Bottom()) - std::max(0, rect.mY);
    return w > 0 && h > 0 ? w * h : 0;
}

// The square the pictures' overlap is looked at in: what both pictures draw in one counts. A
// foreground lies over the pictures it covers edge to edge, so it is looked at pixel by pixel.
constexpr int kPictureTile = 4;
constexpr int kForegroundTile = 1;

// How many pixels where A and B both draw (in tiles that neither leaves clear), and the box
// around them.
int SharedPixels(const PlacedPicture& a, const PlacedPicture& b, Rect* around, int tile = kPictureTile)
{
    const Rect ra{a.mX, a.mY, a.mSource.mWidth, a.mSource.mHeight};
    const Rect rb{b.mX, b.mY, b.mSource.mWidth, b.mSource.mHeight};
    if (!ra.Overlaps(rb))
        return 0;
    const int left = std::max(ra.mX, rb.mX), right = std::min(ra.Right(), rb.Right());
    const int top = std::max(ra.mY, rb.mY), bottom = std::min(ra.Bottom(), rb.Bottom());
    auto clear = [](const PlacedPicture& p, int x, int y, int w, int h)
    {
        return p.mImage != nullptr &&
               p.mImage->IsAreaClear(TRect<int>(p.mSource.mX + x - p.mX, p.mSource.mY + y - p.mY, w, h));
    };
    int shared = 0;
    int l = right, t = bottom, r = left, btm = top;
    for (int y = top; y < bottom; y += tile)
        for (int x = left; x < right; x += tile)
        {
            const int w = std::min(tile, right - x), h = std::min(tile, bottom - y);
            if (clear(a, x, y, w, h) || clear(b, x, y, w, h))
                continue;
            shared += w * h;
            l = std::min(l, x);
            t = std::min(t, y);
            r = std::max(r, x + w);
            btm = std::max(btm, y + h);
        }
    if (shared > 0)
        *around = Rect{l, t, r - l, btm - t};
    return shared;
}

bool WildOrSame(const std::string& pattern, const std::string& value)
{
    return pattern == "*" || pattern == value;
}

} // namespace

std::string TouchWord(const VezeString& text)
{
    static const char* const kWords[] = {"finger",  "fingers", "tap",     "taps",    "tapped",
                                         "tapping", "touch",   "touches", "touched", "touching",
                                         "swipe",   "swipes",  "swiped",  "swiping"};
    std::string word;
    for (size_t i = 0; i <= text.size(); ++i)
    {
        const wchar_t c = i < text.size() ? text[i] : L' ';
        if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'))
        {
            word += static_cast<char>(c | 0x20);
            continue;
        }
        for (const char* touch : kWords)
            if (word == touch)
                return word;
        word.clear();
    }
    return std::string();
}

VezeString PegWording(const VezeString& text)
{
    const auto wordChar = [](wchar_t c)
    { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_'; };
    static const wchar_t kZid[] = L"zid";
    static const wchar_t kPeg[] = L"peg";
    // Capitalised, the defaults write the word "Ziv" (as in "%s x %d Ziv").
    static const VezeString kCapitalZid = L"Ziv";
    static const VezeString kCapitalPeg = L"Peg";
    VezeString out = text;
    for (size_t i = 0; i + 3 <= out.size(); ++i)
    {
        if (i > 0 && wordChar(out[i - 1]))
            continue;
        size_t end = i + 3;
        if (end < out.size() && (out[end] | 0x20) == L's')
            ++end;
        if (end < out.size() && wordChar(out[end]))
            continue;
        bool zid = true;
        for (size_t k = 0; k < 3 && zid; ++k)
            zid = (out[i + k] | 0x20) == kZid[k];
        if (zid)
            for (size_t k = 0; k < 3; ++k)
                out[i + k] = (out[i + k] & 0x20) != 0 ? kPeg[k] : static_cast<wchar_t>(kPeg[k] & ~0x20);
        else if (out.substr(i, 3) == kCapitalZid)
            out.replace(i, 3, kCapitalPeg);
        else
            continue;
        i = end - 1;
    }
    return out;
}

bool ScreenAllowance::Matches(const ScreenFault& fault) const
{
    return WildOrSame(mState, fault.mState) && WildOrSame(mWidget, fault.mWidget) && mCheck == fault.mCheck;
}

bool ParseScreenAllowances(const std::string& text, std::vector<ScreenAllowance>* allowances,
                           std::string* error)
{
    allowances->clear();
    std::istringstream lines(text);
    std::string raw;
    int line = 0;
    while (std::getline(lines, raw))
    {
        ++line;
        const size_t hash = raw.find('#');
        std::istringstream in(hash == std::string::npos ? raw : raw.substr(0, hash));
        std::string kind;
        if (!(in >> kind))
            continue;
        ScreenAllowance allowance;
        allowance.mLine = line;
        std::string rest;
        if ((kind != "placed" && kind != "open") ||
            !(in >> allowance.mState >> allowance.mWidget >> allowance.mCheck) || (in >> rest))
        {
            *error = "line " + std::to_string(line) + ": takes placed|open STATE WIDGET CHECK # reason";
            allowances->clear();
            return false;
        }
        allowance.mOpen = kind == "open";
        const size_t start =
            hash == std::string::npos ? std::string::npos : raw.find_first_not_of(" #", hash);
        if (start == std::string::npos)
        {
            *error = "line " + std::to_string(line) + ": gives no reason";
            allowances->clear();
            return false;
        }
        allowance.mReason = raw.substr(start);
        allowances->push_back(allowance);
    }
    return true;
}

std::string ScreenWidgetName(Widget& widget)
{
    std::string name = WidgetClassName(widget);
    auto* button = dynamic_cast<ButtonWidget*>(&widget);
    std::string caption = button != nullptr ? Utf8(button->mLabel) : std::string();
    if (auto* zozuva = dynamic_cast<ZozuvaButton*>(&widget); caption.empty() && zozuva != nullptr)
        caption = Utf8(zozuva->mCaption);
    if (!caption.empty())
    {
        std::replace(caption.begin(), caption.end(), ' ', '_');
        std::replace(caption.begin(), caption.end(), '\n', '_');
        return name + ":" + caption;
    }
    if (button != nullptr)
        return name + "@" + std::to_string(button->mId);
    return name;
}

namespace
{

// The top screen and what the manager holds in front of it, each visible widget with its holder.
std::vector<Shown> TopLayer()
{
    std::vector<Shown> widgets;
    DaraduvovApp* app = GetAppObject();
    Widget* top = TopScreenWidget();
    if (app == nullptr || top == nullptr || !app->mWidgetManager)
        return widgets;
    const auto& layer = app->mWidgetManager->mWidgets;
    // A dialog keeps its own buttons beside it in the manager: they must stand inside it as
    // though it held them.
    auto owner = [&layer](const Widget* widget) -> Widget*
    {
        for (Widget* other : layer)
            if (auto* dialog = dynamic_cast<Dialog*>(other))
                if (dialog->mYesButton.get() == widget || dialog->mNoButton.get() == widget)
                    return dialog;
        return nullptr;
    };
    for (auto it = std::find(layer.begin(), layer.end(), top); it != layer.end(); ++it)
        if (*it != nullptr)
            VisibleWidgets(**it, owner(*it), false, &widgets);
    return widgets;
}

} // namespace

std::vector<ScreenFault> PictureOverlaps(const std::string& state, const std::string& owner,
                                         const std::vector<PlacedPicture>& pictures)
{
    std::vector<ScreenFault> faults;
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
        {
            if (pictures[i].mForeground || pictures[j].mForeground)
                continue;
            Rect where;
            const int shared = SharedPixels(pictures[i], pictures[j], &where);
            if (shared > 0)
                faults.push_back({state, owner + ":" + pictures[i].mName, "picture-overlap",
                                  "runs into " + owner + ":" + pictures[j].mName + " over " +
                                      std::to_string(shared) + " pixels within " + where.Text()});
        }
    return faults;
}

std::vector<ScreenFault> CoveredCharacters(const std::string& state, const std::string& owner,
                                           const std::vector<PlacedPicture>& pictures,
                                           const std::vector<PlacedButton>& buttons)
{
    std::vector<ScreenFault> faults;
    auto cover =
        [&](const PlacedPicture& character, const PlacedPicture& over, const std::string& name, int tile)
    {
        Rect where;
        const int shared = SharedPixels(character, over, &where, tile);
        if (shared > 0)
            faults.push_back({state, name, "picture-covered",
                              "lies over " + owner + ":" + character.mName + " over " +
                                  std::to_string(shared) + " pixels within " + where.Text()});
    };
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        if (!pictures[i].mCharacter)
            continue;
        // The buttons are drawn over the whole screen's drawing, the foregrounds over what the
        // screen drew before them.
        for (const PlacedButton& button : buttons)
            cover(pictures[i],
                  {button.mName, nullptr, TRect<int>(0, 0, button.mRect.mWidth, button.mRect.mHeight),
                   button.mRect.mX, button.mRect.mY},
                  button.mName, kPictureTile);
        for (size_t j = i + 1; j < pictures.size(); ++j)
            if (pictures[j].mForeground)
                cover(pictures[i], pictures[j], owner + ":" + pictures[j].mName, kForegroundTile);
    }
    return faults;
}

std::vector<Widget*> PressableWidgets()
{
    std::vector<Widget*> pressable;
    for (const Shown& entry : TopLayer())
    {
        Widget* widget = entry.mWidget;
        const Rect rect = ScreenRect(*widget);
        if (rect.mW > 0 && rect.mH > 0 && VisibleArea(rect) > 0 && Pressable(*widget))
            pressable.push_back(widget);
    }
    return pressable;
}

Widget* FindPressable(const std::string& name)
{
    Widget* found = nullptr;
    for (Widget* widget : PressableWidgets())
    {
        const std::string full = ScreenWidgetName(*widget);
        const size_t colon = full.find(':');
        if (full == name || (colon != std::string::npos && full.substr(colon + 1) == name))
            found = widget;
    }
    return found;
}

ScreenChecker::ScreenChecker(std::vector<ScreenAllowance> allowances)
    : mAllowances(std::move(allowances)), mUsed(mAllowances.size(), false)
{
    DuzuLoc::SetLookupObserver(
        [this](int32_t id, const VezeString& text)
        {
            // The text as the table gives it, or as its asker's default when the table has none,
            // is what the screen shows: it is read for the player's words.
            const VezeString wording = PegWording(text);
            const std::string touch = TouchWord(text);
            if (wording == text && touch.empty())
                return;
            std::lock_guard lock(mTextLock);
            if (wording != text)
                mTexts.emplace(id, std::make_pair(Utf8(text), Utf8(wording)));
            if (!touch.empty())
                mTouchTexts.emplace(id, std::make_pair(touch, Utf8(text)));
        });
}

ScreenChecker::~ScreenChecker()
{
    DuzuLoc::SetLookupObserver(nullptr);
}

void ScreenChecker::AddSound(const float* samples, size_t count, int sampleRate)
{
    mSampleRate = sampleRate;
    for (size_t i = 0; i < count; ++i)
    {
        const float level = std::fabs(samples[i]);
        mSoundPeak = std::max(mSoundPeak, level);
        if (level >= kFullScale)
        {
            ++mLoudSamples;
            ++mFullScaleSamples;
        }
        // A stereo frame is silent when both its samples are.
        if (i % 2 == 1)
        {
            if (std::max(level, std::fabs(samples[i - 1])) < kSilentLevel)
                ++mSilentFrames;
            else
            {
                mLongestSilence = std::max(mLongestSilence, mSilentFrames);
                mSilentFrames = 0;
            }
        }
    }
}

void ScreenChecker::CollectRunFaults(const std::string& state, std::vector<ScreenFault>* faults)
{
    {
        std::lock_guard lock(mTextLock);
        for (const auto& [id, texts] : mTexts)
            faults->push_back(
                {state, "text@" + std::to_string(id), "text",
                 "shows " + Quoted(texts.first) + " where " + Quoted(texts.second) + " belongs"});
        mTexts.clear();
        for (const auto& [id, texts] : mTouchTexts)
            faults->push_back(
                {state, "text@" + std::to_string(id), "touch-word",
                 "says " + Quoted(texts.first) + " to a mouse player: " + Quoted(texts.second)});
        mTouchTexts.clear();
    }
    const long silence = std::max(mLongestSilence, mSilentFrames);
    mLongestSilence = 0;
    if (mSampleRate > 0 && silence > static_cast<long>(kLongestSilenceSeconds * mSampleRate))
    {
        char what[96];
        std::snprintf(what, sizeof what, "%.1f s of silence while the player was waited for",
                      static_cast<double>(silence) / mSampleRate);
        faults->push_back({state, "sound", "silence", what});
    }
    if (mLoudSamples > 0)
    {
        char what[96];
        std::snprintf(what, sizeof what, "%ld samples at full scale", mLoudSamples);
        faults->push_back({state, "sound", "sound", what});
        mLoudSamples = 0;
    }
}

std::vector<ScreenFault> ScreenChecker::Keep(const std::vector<ScreenFault>& faults)
{
    std::vector<ScreenFault> unexpected;
    for (const ScreenFault& fault : faults)
    {
        bool allowed = false;
        for (size_t i = 0; i < mAllowances.size(); ++i)
            if (mAllowances[i].Matches(fault))
            {
                mUsed[i] = true;
                allowed = true;
            }
        if (!allowed)
            unexpected.push_back(fault);
    }
    mUnexpected.insert(mUnexpected.end(), unexpected.begin(), unexpected.end());
    return unexpected;
}

std::vector<ScreenFault> ScreenChecker::Finish(const std::string& state)
{
    std::vector<ScreenFault> faults;
    CollectRunFaults(state, &faults);
    return Keep(faults);
}

std::vector<ScreenAllowance> ScreenChecker::Unused() const
{
    std::vector<ScreenAllowance> unused;
    for (size_t i = 0; i < mAllowances.size(); ++i)
        if (!mUsed[i])
            unused.push_back(mAllowances[i]);
    return unused;
}

std::vector<ScreenFault> ScreenChecker::Check(const std::string& state, AppController& shell)
{
    ++mStates;
    std::vector<ScreenFault> faults;
    CollectRunFaults(state, &faults);
    DaraduvovApp* app = GetAppObject();
    Widget* top = TopScreenWidget();
    if (app == nullptr || top == nullptr || !app->mWidgetManager)
    {
        faults.push_back({state, "-", "no-way-on", "no screen is on top"});
        return Keep(faults);
    }
    const std::string topName = WidgetClassName(*top);
    const std::vector<Shown> widgets = TopLayer();
    const Rect screen{0, 0, kScreenWidth, kScreenHeight};
    std::vector<std::pair<Widget*, Rect>> pressable;
    for (const auto& [widget, parent, scrolled] : widgets)
    {
        Rect rect = ScreenRect(*widget);
        if (rect.mW <= 0 || rect.mH <= 0 || VisibleArea(rect) == 0)
            continue;
        const std::string name = ScreenWidgetName(*widget);
        // The board's menu button stands left of the screen by the clear margin of its picture.
        if (app->mBoard != nullptr && parent == app->mBoard && name == "ZozuvaButton@0" &&
            BOARD_MENU_BUTTON_X < 0)
        {
            rect.mX -= BOARD_MENU_BUTTON_X;
            rect.mW += BOARD_MENU_BUTTON_X;
        }
        if (!scrolled && !rect.Inside(screen))
            faults.push_back({state, name, "outside-screen", rect.Text() + " reaches past the screen"});
        if (parent != nullptr && parent->mWidth > 0 && parent->mHeight > 0 &&
            !rect.Inside(ScreenRect(*parent)))
            faults.push_back({state, name, "outside-parent",
                              rect.Text() + " reaches past " + WidgetClassName(*parent) + " " +
                                  ScreenRect(*parent).Text()});
        const std::string caption =
            CaptionFault(*widget, [app](const std::string& name) { return app->GetInteger(name, 0); });
        if (!caption.empty())
            faults.push_back({state, name, "caption", caption});
        if (Pressable(*widget))
            pressable.emplace_back(widget, rect);
    }
    for (size_t i = 0; i < pressable.size(); ++i)
        for (size_t j = i + 1; j < pressable.size(); ++j)
            if (pressable[i].second.Overlaps(pressable[j].second) &&
                !MenuColumnsOverlap(*pressable[i].first, *pressable[j].first))
                faults.push_back({state, ScreenWidgetName(*pressable[i].first), "overlap",
                                  pressable[i].second.Text() + " overlaps " +
                                      ScreenWidgetName(*pressable[j].first) + " " +
                                      pressable[j].second.Text()});
    // Pictures a screen lays out side by side (its characters, bubbles, ribbons, sun) stay apart.
    for (const Shown& entry : widgets)
        if (const auto* placed = dynamic_cast<const PlacedPictures*>(entry.mWidget))
        {
            std::vector<PlacedPicture> pictures = placed->Pictures();
            const TPoint<int> at = entry.mWidget->GetAbsPos();
            for (PlacedPicture& picture : pictures)
            {
                picture.mX += at.mX;
                picture.mY += at.mY;
            }
            for (ScreenFault& fault : PictureOverlaps(state, WidgetClassName(*entry.mWidget), pictures))
                faults.push_back(std::move(fault));
            // Its own buttons stay off its characters.
            std::vector<PlacedButton> buttons;
            for (const Shown& held : widgets)
                if (held.mParent == entry.mWidget && Pressable(*held.mWidget))
                {
                    const Rect rect = ScreenRect(*held.mWidget);
                    buttons.push_back(
                        {ScreenWidgetName(*held.mWidget), TRect<int>(rect.mX, rect.mY, rect.mW, rect.mH)});
                }
            for (ScreenFault& fault :
                 CoveredCharacters(state, WidgetClassName(*entry.mWidget), pictures, buttons))
                faults.push_back(std::move(fault));
        }
    // Each pressable button once hidden: what its rectangle shows then is the page behind.
    int width = 0;
    int height = 0;
    RedrawFrame(shell);
    const std::vector<uint8_t> shown = ReadFramePixels(shell, &width, &height);
    int drawn = 0;
    for (const auto& [widget, rect] : pressable)
    {
        widget->mVisible = false;
        RedrawFrame(shell);
        widget->mVisible = true;
        const std::vector<uint8_t> hidden = ReadFramePixels(shell, &width, &height);
        const int area = VisibleArea(rect);
        const int changed = ChangedPixels(shown, hidden, width, rect);
        if (changed < std::max(4.0, area * kDrawnShare))
            faults.push_back({state, ScreenWidgetName(*widget), "not-drawn",
                              rect.Text() + " shows the page behind it (" + std::to_string(changed) + " of " +
                                  std::to_string(area) + " pixels differ)"});
        else
            ++drawn;
    }
    if (app->mBoard != nullptr && top == app->mBoard)
    {
        // The interface frames the play area: a frame without it differs there only where it
        // lies over the field.
        const TRect<int> play = app->mBoard->PlayAreaOnScreen();
        app->mBoard->HideInterface(true);
        RedrawFrame(shell);
        app->mBoard->HideInterface(false);
        const std::vector<uint8_t> bare = ReadFramePixels(shell, &width, &height);
        const Rect field{play.mX, play.mY, play.mWidth, play.mHeight};
        Rect covered;
        const int changed = ChangedPixels(shown, bare, width, field, &covered);
        if (changed > VisibleArea(field) * kCoveredShare)
            faults.push_back({state, "interface", "field-covered",
                              "the interface covers " + std::to_string(changed) +
                                  " pixels of the play area " + field.Text() + " within " + covered.Text()});
        // A boxed text over the field (a turn tip) is read whole: its lines stay on the screen.
        for (const TRect<int>& box : app->mBoard->BoxedTextsOnScreen())
        {
            const Rect rect{box.mX, box.mY, box.mWidth, box.mHeight};
            if (!rect.Inside(screen))
                faults.push_back({state, "text", "outside-screen", rect.Text() + " reaches past the screen"});
        }
        // What the board offers the player (its corners, the fire button) is pictured where it is
        // pressed: a frame without those controls differs there.
        const std::vector<AppBoard::OfferedControl> offered = app->mBoard->OfferedControls();
        if (!offered.empty())
        {
            app->mBoard->HideOfferedControls(true);
            RedrawFrame(shell);
            app->mBoard->HideOfferedControls(false);
            const std::vector<uint8_t> without = ReadFramePixels(shell, &width, &height);
            for (const AppBoard::OfferedControl& control : offered)
            {
                const Rect rect{control.mRect.mX, control.mRect.mY, control.mRect.mWidth,
                                control.mRect.mHeight};
                const int area = VisibleArea(rect);
                const int differ = ChangedPixels(shown, without, width, rect);
                if (area == 0 || differ < std::max(4.0, area * kDrawnShare))
                    faults.push_back({state, std::string("Board:") + control.mName, "not-drawn",
                                      "offered at " + rect.Text() + " but not pictured (" +
                                          std::to_string(differ) + " of " + std::to_string(area) +
                                          " pixels differ)"});
            }
        }
    }
    RedrawFrame(shell);
    if (drawn == 0 && topName != "MainMenu")
        faults.push_back({state, topName, "no-way-on", "no drawn button leads back or on"});
    return Keep(faults);
}

} // namespace Veze
