// Scripted runs: the script's reading and stepping, and the screens' pictures.
#include "game/app/ScriptedRun.h"

#include "framework/app/PictureReadAhead.h"
#include "framework/graphics/GLDispatch.h"
#include "framework/graphics/PngWriter.h"
#include "framework/platform/AppController.h"
#include "framework/platform/VezeAppBridge.h"
#include "framework/platform/host/PresentPass.h"
#include "framework/platform/host/ProcessHeap.h"
#include "framework/platform/host/headless/HeadlessAudioDevice.h"
#include "framework/platform/host/headless/HeadlessHost.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/AppMain.h"
#include "game/app/DaraduvovApp.h"
#include "game/kit/AppBoard.h"
#include "game/kit/WidgetMover.h"
#include "game/kit/ZozuvaDialog.h"

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <cxxabi.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <typeinfo>

namespace Veze
{
namespace
{

// Used by an until step that gives no seconds of its own.
constexpr double kDefaultUntilSeconds = 60.0;
// The limit for autoplay, and also for fire and playdown, when the step gives no seconds.
constexpr double kDefaultAutoplaySeconds = 600.0;
// How long a key step holds its key: the wait put between its KeyDown and its KeyUp.
constexpr double kDefaultKeySeconds = 0.1;
// The spacing of a drag's moves. The default drag of 0.5 s makes 0.5 / (1 / 30) = 15 of them.
constexpr double kDragStepSeconds = 1.0 / 30.0;
// Script points are given in this landscape picture, while the view itself is portrait; ToWindow
// therefore hands the two sizes over swapped.
constexpr int kLandscapeWidth = 1024;
constexpr int kLandscapeHeight = 768;
// A point of the script must lie on the screen; a duration or count must be sane.
constexpr double kMaxSeconds = 24.0 * 3600.0;
constexpr int kMaxRepeat = 1000000;

// Reads two numbers and leaves the rest of the line to the caller, who follows with another read
// or AtEnd. The far edges lie outside: an x of 1023.5 passes, 1024 does not. On false the outputs
// may already hold what was read.
bool ReadPoint(std::istringstream& in, float* x, float* y)
{
    if (!(in >> *x >> *y))
        return false;
    return std::isfinite(*x) && std::isfinite(*y) && *x >= 0 && *y >= 0 && *x < kLandscapeWidth &&
           *y < kLandscapeHeight;
}

// An optional duration: absent keeps the default; present must be a number within the bounds.
bool ReadSeconds(std::istringstream& in, double* seconds)
{
    std::string word;
    if (!(in >> word))
        return true;
    // strtod stops at the first character it cannot use, so *end shows whether the whole word was
    // a number: "1.5s" stops at the "s" and is refused. It also accepts "inf" and "nan", which is
    // why the value must be finite as well.
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0' || !std::isfinite(value) || value < 0 || value > kMaxSeconds)
        return false;
    *seconds = value;
    return true;
}

// The rest of the line after the verb and one space, without the blanks that end it: text as
// typed, or a path that may hold spaces.
std::string RestOfLine(const std::string& content, const std::string& verb)
{
    // The verb is the first word of the line, so the first place it is found is the verb itself.
    // One character after it is skipped; a second space would stay as part of the text. A line
    // that ends right after the verb gives an empty string, which pick and type refuse.
    const size_t start = content.find(verb) + verb.size();
    std::string rest = start < content.size() ? content.substr(start + 1) : std::string();
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r' || rest.back() == '\t'))
        rest.pop_back();
    return rest;
}

// True when no further word follows. A stream that already ran dry while ReadSeconds looked for
// its optional word fails here too and so counts as at its end, which lets the two be called one
// after the other.
bool AtEnd(std::istringstream& in)
{
    std::string rest;
    return !(in >> rest);
}

// The time of the event is left open here: ScriptPlayer::Advance stamps it with the frame's time
// when the step's turn comes. Keys and text pass 0, 0 for the point.
ScriptStep EventStep(HostEvent::Type type, float x, float y, int line)
{
    ScriptStep step;
    step.mKind = ScriptStep::Event;
    step.mEvent.mType = type;
    step.mEvent.mX = x;
    step.mEvent.mY = y;
    step.mEvent.mTapCount = 1;
    step.mLine = line;
    return step;
}

// Besides the wait verb, drag and key use this to spread their events over time.
ScriptStep WaitStep(double seconds, int line)
{
    ScriptStep step;
    step.mKind = ScriptStep::Wait;
    step.mSeconds = seconds;
    step.mLine = line;
    return step;
}

// Real time from a clock that does not jump when the system's time is set. The frame timings use
// it; the script's waits go by the host's Uptime instead, which may run faster than real time.
double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The resident set of the process in KB; 0 when it cannot be read.
long ResidentKB()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return 0;
    // The first two figures of statm are the total and the resident size in pages. With pages of
    // 4096 bytes, 2500 resident pages give 2500 * 4 = 10000 KB.
    long pages = 0;
    long resident = 0;
    const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    std::fclose(statm);
    return read ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

} // namespace

// The class the object really has, not the one of the reference, without its namespaces:
// "Veze::ZozuvaDialog" reads "ZozuvaDialog". Script steps name screens by this, so renaming a
// screen's class changes what until and if must say.
std::string WidgetClassName(const Widget& widget)
{
    const char* mangled = typeid(widget).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    // The demangler allocates its result with malloc, so it is freed here, after name has taken
    // its copy. Freeing null, as after a failed demangling, does nothing.
    std::free(demangled);
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

namespace
{

// Whether SCREEN is one of the names between "|" in NAMES.
bool ScreenIsOneOf(const std::string& screen, const std::string& names)
{
    // The bars put round both strings make only whole names match: "|Main|" is not found in
    // "|MainMenu|Results|". An empty screen, which stands for nothing settled on top, matches no
    // list.
    return !screen.empty() && ("|" + names + "|").find("|" + screen + "|") != std::string::npos;
}

} // namespace

// Turns the text into a flat list of steps. Verbs such as tap, drag and key become several events
// and waits, so the player needs no knowledge of them. Blocks are linked by indexes into the list,
// so nothing may be inserted into it or removed from it afterwards. On failure the list is left
// empty and *error names the line; on success *error is not touched.
bool ParseRunScript(const std::string& text, std::vector<ScriptStep>* steps, std::string* error)
{
    steps->clear();
    // The open repeat and if blocks, innermost last.
    std::vector<size_t> openBlocks;
    std::istringstream lines(text);
    std::string raw;
    int line = 0;
    // Takes line by reference, so the message names whatever line holds at the time of the call;
    // the check for unclosed blocks at the end relies on that. It returns false so that callers
    // can return its result directly.
    auto fail = [&](const std::string& why)
    {
        *error = "line " + std::to_string(line) + ": " + why;
        steps->clear();
        return false;
    };
    while (std::getline(lines, raw))
    {
        ++line;
        // A "#" starts a comment anywhere in the line, also within the text of type or the path of
        // pick.
        const size_t hash = raw.find('#');
        const std::string content = hash == std::string::npos ? raw : raw.substr(0, hash);
        std::istringstream in(content);
        std::string verb;
        if (!(in >> verb))
            continue;
        if (verb == "wait")
        {
            // ReadSeconds leaves its value alone when the word is absent. Starting from -1
            // therefore tells a missing number from a given one: wait is the verb whose seconds
            // are required.
            double seconds = -1;
            if (!ReadSeconds(in, &seconds) || seconds < 0 || !AtEnd(in))
                return fail("wait takes a number of seconds");
            steps->push_back(WaitStep(seconds, line));
        }
        else if (verb == "until")
        {
            ScriptStep step;
            step.mKind = ScriptStep::Until;
            step.mSeconds = kDefaultUntilSeconds;
            step.mLine = line;
            // The name may be several joined by "|" without spaces, as ScreenIsOneOf reads them;
            // the step is done when one of them is on top.
            if (!(in >> step.mText) || !ReadSeconds(in, &step.mSeconds) || !AtEnd(in))
                return fail("until takes a screen name and at most a number of seconds");
            steps->push_back(step);
        }
        else if (verb == "tap" && content.find("green") != std::string::npos)
        {
            // The count starts as "1" and keeps that when the line ends after "green", since a
            // read that finds no word leaves the string as it was.
            std::string word, count = "1";
            ScriptStep step;
            step.mKind = ScriptStep::TapGreen;
            step.mLine = line;
            in >> word >> count;
            // stoi accepts a number with other characters behind it, so the characters it used are
            // compared with the word's length: "2x" uses 1 of 2 and is refused. A word that is no
            // number at all throws and leaves used at 0, which no word's length equals.
            size_t used = 0;
            try
            {
                step.mCount = std::stoi(count, &used);
            }
            catch (const std::exception&)
            {
                used = 0;
            }
            if (word != "green" || used != count.size() || step.mCount < 1 || step.mCount > 1000 ||
                !AtEnd(in))
                return fail("tap green takes at most the number of a green zid, from 1");
            steps->push_back(step);
        }
        else if (verb == "tap")
        {
            float x = 0, y = 0;
            if (!ReadPoint(in, &x, &y) || !AtEnd(in))
                return fail("tap takes a point of the 1024 x 768 screen");
            // No wait lies between the two events, so both normally go out in the same frame.
            steps->push_back(EventStep(HostEvent::TouchBegan, x, y, line));
            steps->push_back(EventStep(HostEvent::TouchEnded, x, y, line));
        }
        else if (verb == "doubletap")
        {
            float x = 0, y = 0;
            if (!ReadPoint(in, &x, &y) || !AtEnd(in))
                return fail("doubletap takes a point of the 1024 x 768 screen");
            // The second tap counts two, as the window's second click of a double click does.
            for (int taps = 1; taps <= 2; ++taps)
                for (const HostEvent::Type type : {HostEvent::TouchBegan, HostEvent::TouchEnded})
                {
                    // Gives four events: began and ended with a tap count of 1, then began and
                    // ended with 2. EventStep sets the count to 1, so it is overwritten after the
                    // step is in the list.
                    steps->push_back(EventStep(type, x, y, line));
                    steps->back().mEvent.mTapCount = taps;
                }
        }
        else if (verb == "press")
        {
            ScriptStep step;
            step.mKind = ScriptStep::Press;
            step.mLine = line;
            if (!(in >> step.mText) || !AtEnd(in))
                return fail("press takes a button's name");
            steps->push_back(step);
        }
        else if (verb == "drag")
        {
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            double seconds = 0.5;
            if (!ReadPoint(in, &x1, &y1) || !ReadPoint(in, &x2, &y2) || !ReadSeconds(in, &seconds) ||
                !AtEnd(in))
                return fail("drag takes two points of the 1024 x 768 screen and at most a number of seconds");
            steps->push_back(EventStep(HostEvent::TouchBegan, x1, y1, line));
            // At least one move, which also keeps the divisions below from dividing by zero for a
            // drag of 0 seconds. The moves count from 1 to moves, so the last one arrives at the
            // end point before the touch ends there.
            const int moves = std::max(1, static_cast<int>(seconds / kDragStepSeconds));
            for (int i = 1; i <= moves; ++i)
            {
                steps->push_back(WaitStep(seconds / moves, line));
                steps->push_back(EventStep(HostEvent::TouchMoved, x1 + (x2 - x1) * i / moves,
                                           y1 + (y2 - y1) * i / moves, line));
            }
            steps->push_back(EventStep(HostEvent::TouchEnded, x2, y2, line));
        }
        else if (verb == "key")
        {
            int code = -1;
            double seconds = kDefaultKeySeconds;
            if (!(in >> code) || code < 0 || code > 0xFFFF || !ReadSeconds(in, &seconds) || !AtEnd(in))
                return fail("key takes a key code and at most a number of seconds");
            // The release is copied from the press after the key code is set, so that both carry
            // the same key. The seconds are how long it is held.
            ScriptStep down = EventStep(HostEvent::KeyDown, 0, 0, line);
            down.mEvent.mKey = code;
            ScriptStep up = down;
            up.mEvent.mType = HostEvent::KeyUp;
            steps->push_back(down);
            steps->push_back(WaitStep(seconds, line));
            steps->push_back(up);
        }
        else if (verb == "pick")
        {
            const std::string file = RestOfLine(content, verb);
            if (file.empty())
                return fail("pick takes a picture file or \"cancel\"");
            ScriptStep step;
            step.mKind = ScriptStep::Pick;
            step.mLine = line;
            // An empty text stands for a cancelled picker from here on, which is why a pick step
            // without a file is refused above instead of being read as a cancel.
            step.mText = file == "cancel" ? std::string() : file;
            steps->push_back(step);
        }
        else if (verb == "type")
        {
            const std::string typed = RestOfLine(content, verb);
            if (typed.empty())
                return fail("type takes the text to type");
            ScriptStep step = EventStep(HostEvent::TextInput, 0, 0, line);
            step.mEvent.mText = typed;
            steps->push_back(step);
        }
        else if (verb == "return")
        {
            if (!AtEnd(in))
                return fail("return takes nothing");
            steps->push_back(EventStep(HostEvent::TextReturn, 0, 0, line));
        }
        else if (verb == "shot" || verb == "check")
        {
            ScriptStep step;
            step.mKind = verb == "shot" ? ScriptStep::Shot : ScriptStep::Check;
            step.mLine = line;
            // A plain name: the picture stays inside the screenshot folder.
            if (!(in >> step.mText) || !AtEnd(in) ||
                step.mText.find_first_not_of(
                    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") != std::string::npos)
                return fail(verb + " takes a name of letters, digits, '-' and '_'");
            steps->push_back(step);
        }
        else if (verb == "autoplay" || verb == "fire")
        {
            // autoplay [SECONDS] [pegs N]; fire BALLS [SECONDS]
            ScriptStep step;
            step.mKind = verb == "autoplay" ? ScriptStep::Autoplay : ScriptStep::Fire;
            step.mSeconds = kDefaultAutoplaySeconds;
            // -1 means that no number of goal pegs was given: autoplay then plays on until the
            // finale. For fire the count is the number of balls left at which the firing stops,
            // not the number to fire.
            step.mCount = -1;
            step.mLine = line;
            std::vector<std::string> words;
            for (std::string word; in >> word;)
                words.push_back(word);
            // Takes a whole word as a number from 0 to 1000; zero is allowed, unlike in tap green.
            auto count = [](const std::string& word, int* value)
            {
                char* end = nullptr;
                const long read = std::strtol(word.c_str(), &end, 10);
                if (end == word.c_str() || *end != '\0' || read < 0 || read > 1000)
                    return false;
                *value = static_cast<int>(read);
                return true;
            };
            // A word that is not there counts as good and leaves the default seconds in place.
            auto seconds = [&](size_t at)
            {
                if (at >= words.size())
                    return true;
                std::istringstream word(words[at]);
                return ReadSeconds(word, &step.mSeconds);
            };
            bool good = false;
            if (step.mKind == ScriptStep::Fire)
                good = !words.empty() && words.size() <= 2 && count(words[0], &step.mCount) && seconds(1);
            else
            {
                // The words before "pegs N" (or all of them): at most the seconds.
                const bool hasPegs = words.size() >= 2 && words[words.size() - 2] == "pegs";
                // For "autoplay 30 pegs 5" there are 3 words, so 1 comes before "pegs": 30 s and a
                // count of 5. For "autoplay pegs 5" none does, and seconds(0) must not be asked,
                // as it would try to read "pegs" as a number. "autoplay pegs" alone has no number
                // behind it, so "pegs" is read as the seconds and refused.
                const size_t before = hasPegs ? words.size() - 2 : words.size();
                good = before <= 1 && (before == 0 || seconds(0)) &&
                       (!hasPegs || count(words.back(), &step.mCount));
            }
            if (!good)
                return fail(verb == "fire" ? "fire takes a number of balls and at most a number of seconds"
                                           : "autoplay takes at most a number of seconds and \"pegs\" with a "
                                             "number of goal pegs");
            steps->push_back(step);
        }
        else if (verb == "playdown")
        {
            ScriptStep step;
            step.mKind = ScriptStep::Playdown;
            step.mSeconds = kDefaultAutoplaySeconds;
            step.mLine = line;
            // A whole count of balls: "1.5" is not one ball and half a second.
            std::string balls;
            if (!(in >> balls) || balls.size() > 2 || balls.find_first_not_of("0123456789") != std::string::npos ||
                !ReadSeconds(in, &step.mSeconds) || !AtEnd(in))
                return fail("playdown takes a number of balls from 0 to 99 and at most a number of seconds");
            // Cannot throw: the word was just found to be one or two digits.
            step.mCount = std::stoi(balls);
            steps->push_back(step);
        }
        else if (verb == "report")
        {
            ScriptStep step;
            step.mKind = ScriptStep::Report;
            step.mLine = line;
            if (!(in >> step.mText) || !AtEnd(in))
                return fail("report takes a label");
            steps->push_back(step);
        }
        else if (verb == "repeat")
        {
            ScriptStep step;
            step.mKind = ScriptStep::Repeat;
            step.mLine = line;
            if (!(in >> step.mCount) || step.mCount < 1 || step.mCount > kMaxRepeat || !AtEnd(in))
                return fail("repeat takes a count from 1 to 1000000");
            // The index the step is about to get, taken before it is pushed. The matching end uses
            // it to link the two.
            openBlocks.push_back(steps->size());
            steps->push_back(step);
        }
        else if (verb == "if")
        {
            ScriptStep step;
            step.mKind = ScriptStep::If;
            step.mLine = line;
            if (!(in >> step.mText) || !AtEnd(in))
                return fail("if takes a screen name");
            openBlocks.push_back(steps->size());
            steps->push_back(step);
        }
        else if (verb == "end")
        {
            // One end closes either kind of block, the innermost open one. Without the check for
            // an open block, back() below would read an empty vector.
            if (openBlocks.empty() || !AtEnd(in))
                return fail("end without repeat or if");
            ScriptStep step;
            step.mKind = ScriptStep::End;
            step.mLine = line;
            // The two steps of a block point at each other. For repeat, wait, end at indexes 0, 1
            // and 2, the end's target is 0 and the repeat's is 2. The player jumps to the step
            // after a target, back to 1 for another pass or on to 3 to skip an if.
            step.mTarget = static_cast<int>(openBlocks.back());
            (*steps)[openBlocks.back()].mTarget = static_cast<int>(steps->size());
            openBlocks.pop_back();
            steps->push_back(step);
        }
        else if (verb == "quit")
        {
            if (!AtEnd(in))
                return fail("quit takes nothing");
            ScriptStep step;
            step.mKind = ScriptStep::Quit;
            step.mLine = line;
            steps->push_back(step);
        }
        else
            return fail("unknown step \"" + verb + "\"");
    }
    // Only the innermost open block is reported, by the line it was opened on, not the last line
    // of the script.
    if (!openBlocks.empty())
    {
        const ScriptStep& open = (*steps)[openBlocks.back()];
        line = open.mLine;
        return fail(open.mKind == ScriptStep::If ? "if without end" : "repeat without end");
    }
    return true;
}

// One counter for each step, although just those at repeat steps are used: nested loops so keep
// their counts apart by index. The size comes from mSteps, as the argument has been moved from, so
// mSteps has to be declared before mRunsLeft in the class.
ScriptPlayer::ScriptPlayer(std::vector<ScriptStep> steps)
    : mSteps(std::move(steps)), mRunsLeft(mSteps.size(), 0)
{
}

bool ScriptPlayer::Has(ScriptStep::Kind kind) const
{
    return std::any_of(mSteps.begin(), mSteps.end(),
                       [kind](const ScriptStep& step) { return step.mKind == kind; });
}

// Gives the actions due at this frame and remembers in mNext where to go on. NOW is in the host's
// time; SCREEN is the top screen's name, or empty while nothing there has settled. Steps run one
// after another within a call until one has to wait, a play starts, a loop begins another pass or
// the script ends.
std::vector<ScriptAction> ScriptPlayer::Advance(double now, const std::string& screen)
{
    std::vector<ScriptAction> actions;
    // A step that waits on nothing goes at once; a loop of such steps still yields each frame.
    int budget = 10000;
    // When the 10000 steps of the budget are used up, the rest goes on at the next frame from the
    // same place.
    while (mNext < mSteps.size() && budget-- > 0)
    {
        const ScriptStep& step = mSteps[mNext];
        switch (step.mKind)
        {
        case ScriptStep::Event:
        {
            ScriptAction action;
            action.mEvent = step.mEvent;
            action.mEvent.mTime = now;
            actions.push_back(action);
            ++mNext;
            break;
        }
        case ScriptStep::Press:
        {
            ScriptAction action;
            action.mKind = ScriptAction::PressButton;
            action.mText = step.mText;
            // The script line travels in mSeconds, which a press does not need otherwise; OnFrame
            // turns it back into a whole number for the message.
            action.mSeconds = step.mLine;
            actions.push_back(action);
            ++mNext;
            break;
        }
        case ScriptStep::TapGreen:
        {
            ScriptAction action;
            action.mKind = ScriptAction::TapGreen;
            action.mCount = step.mCount;
            action.mText = "line " + std::to_string(step.mLine);
            actions.push_back(action);
            ++mNext;
            break;
        }
        case ScriptStep::Wait:
            // The time runs from the frame that first reaches the step, not from the step before
            // it. Reached at 10.0, a wait of 0.1 is due at 10.1 and ends at the first frame at or
            // after that; the steps behind it then run in the same call. A wait of 0 does not hold
            // the script up at all.
            if (!mWaiting)
            {
                mWaiting = true;
                mDue = now + step.mSeconds;
            }
            if (now < mDue)
                return actions;
            mWaiting = false;
            ++mNext;
            break;
        case ScriptStep::Until:
            // Shares mWaiting and mDue with the wait step. That works because just one step is
            // current at a time and each clears mWaiting before it moves on.
            if (!mWaiting)
            {
                mWaiting = true;
                mDue = now + step.mSeconds;
            }
            // Looked at before the deadline, so a screen that arrives on the very frame the time
            // runs out still counts.
            if (ScreenIsOneOf(screen, step.mText))
            {
                mWaiting = false;
                ++mNext;
                break;
            }
            if (now >= mDue)
            {
                ScriptAction action;
                action.mKind = ScriptAction::Fail;
                action.mText = "line " + std::to_string(step.mLine) + ": " + step.mText +
                               " did not come on top (" + (screen.empty() ? "nothing" : screen) + " is)";
                actions.push_back(action);
                // Leaves no steps to run, and mEnded keeps a later call from adding a QuitRun
                // behind the failure.
                mNext = mSteps.size();
                mEnded = true;
            }
            return actions;
        case ScriptStep::Shot:
        case ScriptStep::Check:
        case ScriptStep::Report:
        {
            ScriptAction action;
            action.mKind = step.mKind == ScriptStep::Shot    ? ScriptAction::TakeShot
                           : step.mKind == ScriptStep::Check ? ScriptAction::CheckScreen
                                                             : ScriptAction::PrintReport;
            action.mText = step.mText;
            actions.push_back(action);
            ++mNext;
            break;
        }
        case ScriptStep::Autoplay:
        case ScriptStep::Playdown:
        case ScriptStep::Fire:
        {
            // The steps after it wait for the play to end.
            ScriptAction action;
            // Playdown and autoplay share one action and differ in where the count goes: into
            // mBalls for playdown, into mCount otherwise. ScriptedRun::Autoplay takes a ball count
            // of 0 or more as the sign of a playdown.
            action.mKind = step.mKind == ScriptStep::Fire ? ScriptAction::Fire : ScriptAction::Autoplay;
            action.mSeconds = step.mSeconds;
            (step.mKind == ScriptStep::Playdown ? action.mBalls : action.mCount) = step.mCount;
            action.mText = "line " + std::to_string(step.mLine);
            actions.push_back(action);
            ++mNext;
            return actions;
        }
        case ScriptStep::Pick:
        {
            ScriptAction action;
            action.mKind = ScriptAction::AnswerPicker;
            action.mText = step.mText;
            actions.push_back(action);
            ++mNext;
            break;
        }
        case ScriptStep::Quit:
        {
            ScriptAction action;
            action.mKind = ScriptAction::QuitRun;
            actions.push_back(action);
            mNext = mSteps.size();
            mEnded = true;
            return actions;
        }
        case ScriptStep::Repeat:
            // Set each time the step is reached, so a loop within another starts with its full
            // count on every pass of the outer one.
            mRunsLeft[mNext] = step.mCount;
            ++mNext;
            break;
        case ScriptStep::If:
            // Decided once, at the frame that reaches it, without waiting. An empty screen matches
            // nothing, so an if reached while the top screen is still moving skips its block; the
            // jump lands behind the matching end.
            mNext = ScreenIsOneOf(screen, step.mText) ? mNext + 1 : static_cast<size_t>(step.mTarget) + 1;
            break;
        case ScriptStep::End:
        {
            // The end of an if has nothing to count: its block ran once and the script goes on.
            if (mSteps[static_cast<size_t>(step.mTarget)].mKind == ScriptStep::If)
            {
                ++mNext;
                break;
            }
            // Counted down after each pass. A repeat of 3 goes 3 to 2 and 2 to 1, each with a jump
            // back, then 1 to 0 and on: the body ran three times.
            int& left = mRunsLeft[static_cast<size_t>(step.mTarget)];
            if (--left > 0)
            {
                mNext = static_cast<size_t>(step.mTarget) + 1;
                // One pass of a loop per frame at most, so that a loop without waits cannot hang.
                return actions;
            }
            ++mNext;
            break;
        }
        }
    }
    // The run ends with its script, as at a quit step.
    if (mNext >= mSteps.size() && !mEnded && !mSteps.empty())
    {
        // An empty script does not get here, so a run without steps is not ended by the player. A
        // script whose last step starts a play returns earlier and ends at the first call after
        // that play.
        mEnded = true;
        ScriptAction action;
        action.mKind = ScriptAction::QuitRun;
        actions.push_back(action);
    }
    return actions;
}

// True on a single frame of each stay: the one on which the same name has been on top for
// mSettleFrames frames in a row. The picture of a screen is so taken once, and again when the
// screen comes back later. An empty name restarts the count.
bool ScreenSettle::OnFrame(const std::string& screen)
{
    if (screen != mScreen)
    {
        // Screens are told apart by class name, so one replaced directly by another of the same
        // class goes on with the old count.
        mScreen = screen;
        mFrames = 0;
    }
    if (screen.empty())
        return false;
    ++mFrames;
    return mFrames == mSettleFrames;
}

Widget* TopScreenWidget()
{
    DaraduvovApp* app = GetAppObject();
    if (app == nullptr || !app->mWidgetManager)
        return nullptr;
    // Screens and dialogs cover a good part of the screen; the buttons and bars some screens put
    // straight into the manager do not count.
    const int area = app->mWidth * app->mHeight / 8;
    // Walked from the back, as the last widget of the list lies in front. On an app of 1024 x 768
    // the least area is 98304: a dialog of 400 x 300 counts with 120000, a button of 200 x 100
    // does not with 20000.
    const auto& widgets = app->mWidgetManager->mWidgets;
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if (*it != nullptr && (*it)->mVisible && (*it)->mWidth * (*it)->mHeight >= area)
            return *it;
    return nullptr;
}

std::string TopScreenName()
{
    Widget* screen = TopScreenWidget();
    return screen != nullptr ? WidgetClassName(*screen) : std::string();
}

// False while the mover holds data for the top screen, while a dialog scrolls, or when nothing is
// on top. OnFrame passes an empty name to mAwaited for as long as that lasts, so the script does
// not act on a screen in motion.
bool TopScreenAtRest()
{
    Widget* screen = TopScreenWidget();
    if (screen == nullptr)
        return false;
    // Not null here: TopScreenWidget found a screen, which it cannot do without the app.
    DaraduvovApp* app = GetAppObject();
    if (app->Mover().GetWidgetData(screen, false) != nullptr)
        return false;
    auto* dialog = dynamic_cast<ZozuvaDialog*>(screen);
    return dialog == nullptr || !dialog->IsScrolling();
}

// The view's frame as rows of red, green and blue bytes from the top left of the landscape
// picture. Without a view, or with an empty one, the result is empty and both sizes are 0.
std::vector<uint8_t> ReadFramePixels(AppController& shell, int* width, int* height)
{
    *width = 0;
    *height = 0;
    GameView* view = shell.eaglView();
    if (view == nullptr)
        return {};
    const ViewRect bounds = view->bounds();
    const int viewWidth = static_cast<int>(bounds.width);
    const int viewHeight = static_cast<int>(bounds.height);
    if (viewWidth <= 0 || viewHeight <= 0)
        return {};
    std::vector<uint32_t> portrait(static_cast<size_t>(viewWidth) * static_cast<size_t>(viewHeight));
    GLDispatch& gl = GL();
    // The frame buffer bound before is put back after the read, so that the game's next drawing
    // goes where it would have gone.
    int previous = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previous);
    gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, view->framebuffer());
    // Each pixel takes 4 bytes, so with this alignment the rows follow each other without gaps, as
    // the index into portrait below assumes.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.ReadPixels(0, 0, viewWidth, viewHeight, GL_RGBA, GL_UNSIGNED_BYTE, portrait.data());
    gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<unsigned>(previous));

    // The portrait frame turned as the player holds the display: the landscape orientations
    // (3 and 4) show it turned a quarter either way; GL's rows start at the bottom.
    const int orientation = shell.host().GetDisplayOrientation();
    const bool turned = orientation == 3 || orientation == 4;
    *width = turned ? viewHeight : viewWidth;
    *height = turned ? viewWidth : viewHeight;
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(viewWidth) * static_cast<size_t>(viewHeight) * 3);
    for (int y = 0; y < *height; ++y)
        for (int x = 0; x < *width; ++x)
        {
            int px = x;
            int py = y;
            if (orientation == 3)
            {
                // With a view of 768 x 1024, the picture's top left pixel comes from the
                // portrait's top right, 767, 0; going right in the picture goes down in the view.
                px = viewWidth - 1 - y;
                py = x;
            }
            else if (orientation == 4)
            {
                // The opposite turn: the picture's top left pixel comes from the portrait's bottom
                // left, 0, 1023, and going right in the picture goes up in the view.
                px = y;
                py = viewHeight - 1 - x;
            }
            const uint32_t pixel =
                portrait[static_cast<size_t>(viewHeight - 1 - py) * static_cast<size_t>(viewWidth) +
                         static_cast<size_t>(px)];
            // 0xAABBGGRR: red is the low byte; the picture needs no alpha.
            pixels.push_back(static_cast<uint8_t>(pixel));
            pixels.push_back(static_cast<uint8_t>(pixel >> 8));
            pixels.push_back(static_cast<uint8_t>(pixel >> 16));
        }
    return pixels;
}

void RedrawFrame(AppController& shell)
{
    GameView* view = shell.eaglView();
    if (view == nullptr)
        return;
    // Drawing outside the frame loop takes the same lock and needs the view's context current. A
    // return added before the unlock would leave the lock held.
    VezeAppBridge_GraphicsLock();
    view->setCurrentContext();
    VezeAppBridge_Draw();
    VezeAppBridge_GraphicsUnlock();
}

bool WriteFramePicture(AppController& shell, const std::string& path)
{
    PngSpec png;
    png.mPixels = ReadFramePixels(shell, &png.mWidth, &png.mHeight);
    if (png.mPixels.empty())
        return false;
    // PNG's colour type 2 is red, green and blue without alpha, which fits the three bytes a pixel
    // that ReadFramePixels gives.
    png.mColorType = 2;
    try
    {
        WritePNG(path, png);
    }
    catch (const std::exception&)
    {
        return false;
    }
    return true;
}

ScriptedRun::ScriptedRun(AppController& shell, std::vector<ScriptStep> steps, std::string shotDir,
                         bool waitForLoading, std::unique_ptr<ScreenChecker> checker)
    : mShell(shell), mPlayer(std::move(steps)), mHasScript(!mPlayer.Finished()), mShotDir(std::move(shotDir)),
      mWaitForLoading(waitForLoading), mChecker(std::move(checker))
{
    // A script that names its pictures with checks wants those alone.
    mPicturesOfScreens = !mPlayer.Has(ScriptStep::Check);
    // A run that waits for loading leaves the frames undrawn to go faster, and DrawFrameOnce draws
    // the ones it needs. A script with a report step has all its frames drawn, as their times are
    // what it reports.
    mShell.mDrawFrames = !mWaitForLoading || mPlayer.Has(ScriptStep::Report);
    // The hook holds this object's address, so the object must stay where it is until the
    // destructor takes the hook out again.
    mShell.mFrameDone = [this] { OnFrame(); };
    // Given in milliseconds: "50" logs the frames longer than 0.05 s. A value that is no number
    // reads as 0 and logs every frame that took any time.
    if (const char* log = std::getenv("DARADUVOV_FRAME_LOG"))
        mFrameLogSeconds = std::atof(log) / 1000.0;
}

ScriptedRun::~ScriptedRun()
{
    // The shell outlives the run's object as far as this code goes, so it must not keep a hook
    // that points into it.
    mShell.mFrameDone = nullptr;
    mShell.mDrawFrames = true;
}

void ScriptedRun::DrawFrameOnce()
{
    // Nothing to do when the loop draws its frames itself or this frame has been drawn already:
    // the picture of a check and the reading of its pixels share one drawing.
    if (mShell.mDrawFrames || mDrawnFrame == mShell.mFrameCount)
        return;
    // Drawn twice: some drawing goes on from what the frame before left (a button without label
    // colours of its own takes the button font as the last button drawn left it).
    RedrawFrame(mShell);
    RedrawFrame(mShell);
    mDrawnFrame = mShell.mFrameCount;
}

void ScriptedRun::WritePicture(const std::string& path)
{
    // Without this, a run that skips drawing would save whatever an earlier frame left. A picture
    // that cannot be written is reported and the run goes on.
    DrawFrameOnce();
    if (!WriteFramePicture(mShell, path))
        std::fprintf(stderr, "daraduvov: could not write %s\n", path.c_str());
}

// From a point of the 1024 x 768 picture to the window's own coordinates, which the host's touch
// events use. With the picture at 100 and a scale of 0.5, an x of 300 becomes 100 + 300 * 0.5 =
// 250.
void ScriptedRun::ToWindow(float x, float y, float* wx, float* wy) const
{
    int width = 0;
    int height = 0;
    mShell.host().GetWindowSize(&width, &height);
    // The landscape picture sits in the window scaled and letterboxed, whichever way the portrait
    // view is turned to show it.
    const PresentGeometry geometry = ComputePresentGeometry(width, height, kLandscapeHeight, kLandscapeWidth,
                                                            mShell.host().GetDisplayOrientation());
    *wx = geometry.mX + x * geometry.mScale;
    *wy = geometry.mY + y * geometry.mScale;
}

void ScriptedRun::Report(const std::string& label)
{
    const double* phases = mLongestFramePhases;
    HeapFigures heap;
    ReadHeapFigures(&heap);
    std::printf(
        "report %s: resident %ld KB (heap: %ld KB in use, %ld KB free), %d frames, longest frame %.2f ms "
        "(frame %d, %s: input %.2f, update %.2f, draw %.2f, present %.2f ms), next %.2f ms (frame %d, %s) "
        "and %.2f ms (frame %d, %s), mean %.2f ms\n",
        label.c_str(), ResidentKB(), heap.mInUseKB, heap.mFreeKB, mFrames, mLongestFrame * 1000.0,
        mLongestFrameNumber, mLongestFrameScreen.empty() ? "-" : mLongestFrameScreen.c_str(),
        phases[0] * 1000.0, phases[1] * 1000.0, phases[2] * 1000.0, phases[3] * 1000.0,
        mNextLongest[0].mSeconds * 1000.0, mNextLongest[0].mNumber,
        mNextLongest[0].mScreen.empty() ? "-" : mNextLongest[0].mScreen.c_str(),
        mNextLongest[1].mSeconds * 1000.0, mNextLongest[1].mNumber,
        mNextLongest[1].mScreen.empty() ? "-" : mNextLongest[1].mScreen.c_str(),
        mFrames > 0 ? mFrameTotal / mFrames * 1000.0 : 0.0);
    std::fflush(stdout);
    // Each report covers the frames since the one before, so the counts and the three longest
    // frames start anew after it is printed.
    mNextLongest[0] = mNextLongest[1] = LongFrame();
    mFrames = 0;
    mFrameTotal = 0.0;
    mLongestFrame = 0.0;
    mLongestFrameNumber = 0;
    mLongestFrameScreen.clear();
}

// Runs at the end of every frame, and the order matters: the frame is timed before any work of the
// hook, the sound is mixed before a check can ask for it, and a running play holds back the steps
// behind it. It can be entered again from within SendInput, when the game draws a frame while it
// handles the event.
void ScriptedRun::OnFrame()
{
    DaraduvovApp* app = GetAppObject();
    if (mWaitForLoading && !mLoadingWaited && app != nullptr && app->mLoadingThreadStarted)
    {
        // The run's virtual clock waits for the loading thread instead of racing past it.
        app->WaitForLoadingThread();
        mLoadingWaited = true;
        // A negative mLastFrame means there is no frame to measure from, so the time spent waiting
        // for the loading thread is not counted as a frame.
        mLastFrame = -1.0;
        mFrames = 0;
    }
    // A frame's time ends when the rasteriser has finished it. The virtual clock sends frames
    // back to back, faster than the 30-a-second loop would: unfinished frames would queue up, and
    // the wait for the queue would fall on whichever later frame found it full.
    mShell.host().FinishGL();
    // A frame drawn while the hook's input is handled (a change of the life cycle draws one at once).
    const bool nested = mInFrame;
    // Puts the flag back on every way out. It restores the earlier value instead of false, so that
    // the end of a nested frame leaves the flag set for the outer hook still running.
    struct InFrame
    {
        bool& mFlag;
        const bool mWas;
        ~InFrame() { mFlag = mWas; }
    } inFrame{mInFrame, mInFrame};
    mInFrame = true;
    // The frames are counted from the loading's end: the start-up's frames wait on it.
    const double wall = WallSeconds();
    const std::string screen = TopScreenName();
    if (mLastFrame >= 0.0 && app != nullptr && app->mLoadingCompletedHandled)
    {
        const double seconds = wall - mLastFrame;
        ++mFrames;
        mFrameTotal += seconds;
        // The longest moves down to second, the second to third.
        LongFrame frame{seconds, mShell.mFrameCount, screen};
        if (seconds > mLongestFrame)
            frame = LongFrame{mLongestFrame, mLongestFrameNumber, mLongestFrameScreen};
        // Reads the longest frame before it is replaced below, so this has to come first. With 40,
        // 30 and 20 ms kept, a frame of 50 pushes 40 into this step: it swaps with 30, and 30
        // takes the place of 20. A frame of 25 would just replace the 20.
        if (frame.mSeconds > mNextLongest[1].mSeconds)
        {
            if (frame.mSeconds > mNextLongest[0].mSeconds)
                std::swap(frame, mNextLongest[0]);
            mNextLongest[1] = std::move(frame);
        }
        const AppController::PassTimes& pass = mShell.mPassTimes;
        // A nested frame's time before its update went to the input that drew it.
        const double input =
            nested ? seconds - pass.mUpdate - pass.mDraw - pass.mPresent : mScriptInput + pass.mInput;
        if (seconds > mLongestFrame)
        {
            mLongestFrame = seconds;
            mLongestFrameNumber = mShell.mFrameCount;
            mLongestFrameScreen = screen;
            mLongestFramePhases[0] = input;
            mLongestFramePhases[1] = pass.mUpdate;
            mLongestFramePhases[2] = pass.mDraw;
            mLongestFramePhases[3] = pass.mPresent;
        }
        // Negative when no log was asked for. The start time printed is on the steady clock, in
        // seconds.
        if (mFrameLogSeconds >= 0.0 && seconds > mFrameLogSeconds)
            std::fprintf(
                stderr,
                "frame %d, %s: %.2f ms (input %.2f, update %.2f, draw %.2f, present %.2f ms) from %.6f\n",
                mShell.mFrameCount, screen.empty() ? "-" : screen.c_str(), seconds * 1000.0, input * 1000.0,
                pass.mUpdate * 1000.0, pass.mDraw * 1000.0, pass.mPresent * 1000.0, mLastFrame);
    }
    // The hook's own work (pictures, reading the screen) is not the game's, but the input it sends
    // is: the game handles it as it would the host's, so the next frame counts it.
    mScriptInput = 0.0;
    // Sets the start of the next frame on every return of the hook, holding a reference so that it
    // sees the input time as it is by then. If the hook ends at 10.50 having spent 0.02 s on
    // input, the start is 10.48: a frame ending at 10.51 then counts 0.03 s, with the input but
    // without the hook's pictures.
    struct Stamp
    {
        double& mLast;
        const double& mInput;
        ~Stamp() { mLast = WallSeconds() - mInput; }
    } stamp{mLastFrame, mScriptInput};
    // Frames that are not drawn race ahead of the worker reading the pictures that a page waits
    // for: the virtual clock waits for it as for the loading thread. Timed frames go on meanwhile.
    if (mWaitForLoading && !mShell.mDrawFrames && app != nullptr && app->mLevelScreenWaiting)
        app->mPictureReadAhead->Wait();
    // The settle count is kept up before mPicturesOfScreens is asked, and each settled screen
    // gives one picture. The running number keeps the files in order and apart when a screen comes
    // back: "001-", "002-" and so on.
    if (!mShotDir.empty() && mSettle.OnFrame(screen) && mPicturesOfScreens)
    {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%03d-", ++mShots);
        WritePicture(mShotDir + "/" + prefix + screen + ".png");
    }
    if (!mHasScript)
        return;
    MixSound(mShell.host().Uptime());
    // The script sees a screen's name only after it has been at rest for a while; any movement in
    // between starts the count again.
    mAwaited.OnFrame(TopScreenAtRest() ? screen : std::string());
    const double now = mShell.host().Uptime();
    // mAutoplayDue is 0 or more while a play runs, and the script does not advance then. When the
    // play reaches its goal, the steps behind it go on in this same frame.
    if (mAutoplayDue >= 0.0 && !Autoplay(now))
        return;
    // A return from within the loop, after a step that failed or a quit, drops the actions that
    // were to follow in this frame.
    for (ScriptAction& action : mPlayer.Advance(now, mAwaited.Settled() ? screen : std::string()))
    {
        switch (action.mKind)
        {
        case ScriptAction::SendEvent:
        {
            // Only touches carry a point of the picture to convert; keys and text go out as they
            // are.
            if (action.mEvent.mType == HostEvent::TouchBegan ||
                action.mEvent.mType == HostEvent::TouchMoved || action.mEvent.mType == HostEvent::TouchEnded)
                ToWindow(action.mEvent.mX, action.mEvent.mY, &action.mEvent.mX, &action.mEvent.mY);
            SendInput(action.mEvent);
            break;
        }
        case ScriptAction::TakeShot:
        {
            WritePicture((mShotDir.empty() ? std::string(".") : mShotDir) + "/" + action.mText + ".png");
            break;
        }
        case ScriptAction::PressButton:
            if (!Press(action.mText, "line " + std::to_string(static_cast<int>(action.mSeconds))))
                return;
            break;
        case ScriptAction::TapGreen:
            if (!TapGreen(action.mCount, action.mText))
                return;
            break;
        case ScriptAction::CheckScreen:
            CheckScreen(action.mText);
            break;
        case ScriptAction::PrintReport:
            Report(action.mText);
            break;
        case ScriptAction::Autoplay:
        case ScriptAction::Fire:
            // Starts the play, which makes its first move at the next frame. The deadline is in
            // the host's time, like the script's waits.
            mAutoplayDue = now + action.mSeconds;
            mAutoplayLine = action.mText;
            mFiring = action.mKind == ScriptAction::Fire;
            mAutoplayStop = action.mCount;
            mAutoplayBalls = action.mBalls;
            break;
        case ScriptAction::Fail:
            std::fprintf(stderr, "daraduvov: script %s\n", action.mText.c_str());
            End(3);
            return;
        case ScriptAction::QuitRun:
            End(mStatus);
            return;
        case ScriptAction::AnswerPicker:
            // Answering a picker is a thing of the headless host; with another host the step
            // prints a message and the script goes on.
            if (auto* host = dynamic_cast<HeadlessHost*>(&mShell.host()))
                host->AnswerPicturePicker(action.mText);
            else
                std::fprintf(stderr, "daraduvov: script: pick answers only the headless host's picker\n");
            break;
        }
    }
}

// One frame's move of a running autoplay, playdown or fire. True when its goal is reached, with
// mAutoplayDue set back to -1, so that the script goes on; false while it still plays and also
// when it has failed, in which case End has been called.
bool ScriptedRun::Autoplay(double now)
{
    DaraduvovApp* app = GetAppObject();
    AppBoard* board = app != nullptr ? app->mBoard : nullptr;
    const bool playdown = mAutoplayBalls >= 0;
    const char* failure = nullptr;
    if (board == nullptr)
        failure = "no board is in play";
    else if (playdown)
    {
        const int left = board->BallsLeftToShoot();
        // Asked before the finale and the level's end, so reaching the count wins when both happen
        // at once. A negative number of balls does not count as few.
        if (left >= 0 && left <= mAutoplayBalls)
        {
            mAutoplayDue = -1.0;
            return true;
        }
        if (board->IsFeverOn() || board->LevelDone())
            failure = "the level ended before its last balls";
    }
    else if (mFiring ? board->LevelDone() || (board->AwaitsPlayerAim() && board->BallsLeft() <= mAutoplayStop)
                     : board->IsFeverOn() ||
                           (mAutoplayStop >= 0 && board->AwaitsPlayerAim() && board->GoalPegsLeft() <= mAutoplayStop))
    {
        // Fire is done at the level's end or when it waits to aim with few enough balls. Autoplay
        // without a number is done at the finale. With "pegs 5" it is done when it waits to aim
        // with 5 or fewer goal pegs left; if the finale is already on instead, that falls through
        // to the failure.
        if (mFiring || mAutoplayStop < 0 || !board->IsFeverOn())
        {
            mAutoplayDue = -1.0;
            return true;
        }
        failure = "the finale came before the goal pegs were down to the number";
    }
    // The deadline is looked at last, so a goal reached on the final frame still counts and a more
    // exact failure is not replaced.
    if (failure == nullptr && now >= mAutoplayDue)
        failure = mFiring     ? "the balls did not run down in time"
                  : playdown ? "the last balls did not come in time"
                             : "the finale did not come in time";
    if (failure == nullptr)
    {
        if (mFiring)
        {
            // Presses the button only when the board waits for a shot, and otherwise lets the
            // frame pass. When the button is missing, Press has already ended the run, so the play
            // just stops.
            if (board->AwaitsPlayerAim() && !Press("ZozuvaButton@2", mAutoplayLine)) // FIRE
                mAutoplayDue = -1.0;
            return false;
        }
        // A lost level's results: their own button plays on (the level again, a challenge's next
        // life or its new start), as the player would press it.
        if (Widget* onward = board->LostLevelOnwardButton(); onward != nullptr && mAwaited.Settled())
        {
            Tap(*onward);
            return false;
        }
        // A level played again from its results begins, in quick play, a duel or a challenge, with
        // the choice of characters: the computer keeps them as they are.
        if (mAwaited.Settled() && TopScreenName() == "CharacterDialog")
        {
            const char* onward = FindPressable("DONE") != nullptr ? "DONE" : "NEXT";
            // Looked for before pressing, because Press ends the run when it finds no such button;
            // here a dialog without one just gets another look at the next frame.
            if (FindPressable(onward) != nullptr)
                Press(onward, mAutoplayLine);
            return false;
        }
        board->PlayComputerTurn();
        return false;
    }
    const std::string top = TopScreenName();
    std::fprintf(stderr, "daraduvov: script %s: %s: %s (%s is on top)\n", mAutoplayLine.c_str(),
                 mFiring ? "fire" : "autoplay", failure, top.empty() ? "nothing" : top.c_str());
    mAutoplayDue = -1.0;
    // Keeps later frames from going on with the script while the run is shutting down.
    mHasScript = false;
    End(3);
    return false;
}

void ScriptedRun::SendInput(const HostEvent& event)
{
    // A frame that the game draws while it handles the input counts from here, with the input
    // sent before; the next frame then counts what the handling took after that frame's hook.
    const double sent = WallSeconds();
    // Moves the start of the frame back by the input already sent, so that a frame drawn during
    // the handling counts that input too.
    mLastFrame = sent - mScriptInput;
    const int frame = mShell.mFrameCount;
    mShell.DispatchEvent(event);
    const double handled = WallSeconds();
    // An unchanged frame count means the handling drew nothing, and its time is added: 0.02 s so
    // far and 0.01 s now make 0.03. If a frame was drawn, its hook has set mLastFrame anew and
    // counted the earlier input, so just the time since then is left for the next frame.
    mScriptInput = mShell.mFrameCount == frame ? mScriptInput + (handled - sent) : handled - mLastFrame;
}

// Renders the sound that belongs to the time passed since the last call and gives it to the
// checker. Without a checker, or with a host that is not headless, nothing is mixed here.
void ScriptedRun::MixSound(double now)
{
    auto* host = dynamic_cast<HeadlessHost*>(&mShell.host());
    HeadlessAudioDevice* device = host != nullptr ? host->GetAudioDevice() : nullptr;
    if (mChecker == nullptr || device == nullptr)
        return;
    if (mMixedUntil < 0.0)
        mMixedUntil = now;
    const int frames = static_cast<int>((now - mMixedUntil) * device->SampleRate());
    if (frames <= 0)
        return;
    // Advances by the whole frames rendered, not to now, so that the cut-off part is not lost. At
    // 44100 a second, 0.01001 s gives 441.441: 441 frames are rendered and the 0.441 is carried
    // into the next call. Setting it to now would let the sound fall behind the clock.
    mMixedUntil += static_cast<double>(frames) / device->SampleRate();
    mMix.assign(static_cast<size_t>(frames) * 2, 0.0f);
    if (device->Render(mMix.data(), frames))
        mChecker->AddSound(mMix.data(), mMix.size(), device->SampleRate());
}

// Taps the button of that name in the top layer. If there is none, it prints the names that are
// there, so that the script can be corrected, and ends the run with status 3; the caller must then
// stop its own work on false.
bool ScriptedRun::Press(const std::string& name, const std::string& line)
{
    Widget* button = FindPressable(name);
    if (button == nullptr)
    {
        std::string there;
        for (Widget* widget : PressableWidgets())
            there += " " + ScreenWidgetName(*widget);
        const std::string screen = TopScreenName();
        std::fprintf(stderr, "daraduvov: script %s: no button %s on %s (there are:%s)\n", line.c_str(),
                     name.c_str(), screen.empty() ? "nothing" : screen.c_str(),
                     there.empty() ? " none" : there.c_str());
        End(3);
        return false;
    }
    Tap(*button);
    return true;
}

void ScriptedRun::Tap(Widget& button)
{
    // Position, size and time are all read before the first event goes out; the button is not
    // touched again afterwards, as handling the touch may change the screen. The tap goes to its
    // middle: a button of 120 x 60 at 400, 300 is tapped at 460, 330.
    const TPoint<int> at = button.GetAbsPos();
    HostEvent touch;
    touch.mTapCount = 1;
    touch.mTime = mShell.host().Uptime();
    ToWindow(static_cast<float>(at.mX + button.mWidth / 2), static_cast<float>(at.mY + button.mHeight / 2),
             &touch.mX, &touch.mY);
    touch.mType = HostEvent::TouchBegan;
    SendInput(touch);
    touch.mType = HostEvent::TouchEnded;
    SendInput(touch);
}

bool ScriptedRun::TapGreen(int count, const std::string& line)
{
    DaraduvovApp* app = GetAppObject();
    AppBoard* board = app != nullptr ? app->mBoard : nullptr;
    const std::vector<TPoint<int>> zids =
        board != nullptr ? board->PowerZidsOnScreen() : std::vector<TPoint<int>>();
    // Without a board the list is empty, so this also covers that case. COUNT starts from 1, as
    // the parser demands, which keeps the index below from going under zero.
    if (static_cast<int>(zids.size()) < count)
    {
        std::fprintf(stderr, "daraduvov: script %s: no green zid %d on the board (there are %d)\n",
                     line.c_str(), count, static_cast<int>(zids.size()));
        End(3);
        return false;
    }
    const TPoint<int>& at = zids[static_cast<size_t>(count - 1)];
    HostEvent touch;
    touch.mTapCount = 1;
    touch.mTime = mShell.host().Uptime();
    ToWindow(static_cast<float>(at.mX), static_cast<float>(at.mY), &touch.mX, &touch.mY);
    touch.mType = HostEvent::TouchBegan;
    SendInput(touch);
    touch.mType = HostEvent::TouchEnded;
    SendInput(touch);
    return true;
}

void ScriptedRun::CheckScreen(const std::string& name)
{
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02d-", ++mChecks);
    // Remembered for End, which reports the sound and texts that came after the last check under
    // this name.
    mLastCheck = name;
    if (!mShotDir.empty())
        WritePicture(mShotDir + "/" + prefix + name + ".png");
    if (mChecker == nullptr)
        return;
    // The checks read the frame's pixels: a run without pictures draws it for them.
    DrawFrameOnce();
    // What is found here is printed and the script goes on; End turns it into the run's status.
    for (const ScreenFault& fault : mChecker->Check(name, mShell))
        std::fprintf(stderr, "daraduvov: check %s: %s: %s: %s\n", fault.mState.c_str(), fault.mWidget.c_str(),
                     fault.mCheck.c_str(), fault.mWhat.c_str());
}

// Makes the checker's last check, prints its summary and asks the game to terminate. It returns to
// its caller like any other call, so callers must stop by themselves.
void ScriptedRun::End(int status)
{
    if (mChecker != nullptr)
    {
        for (const ScreenFault& fault : mChecker->Finish(mLastCheck.empty() ? "-" : mLastCheck))
            std::fprintf(stderr, "daraduvov: check %s: %s: %s: %s\n", fault.mState.c_str(),
                         fault.mWidget.c_str(), fault.mCheck.c_str(), fault.mWhat.c_str());
        for (const ScreenAllowance& unused : mChecker->Unused())
            std::printf("checks: line %d of the allowances was not needed: %s %s %s\n", unused.mLine,
                        unused.mState.c_str(), unused.mWidget.c_str(), unused.mCheck.c_str());
        std::printf(
            "checks: %d states, %zu faults outside the allowances, loudest sample %.4f, %ld samples at "
            "full scale\n",
            mChecker->States(), mChecker->Unexpected().size(), mChecker->SoundPeak(),
            mChecker->FullScaleSamples());
        std::fflush(stdout);
        // Read after Finish, so that what it found counts too. Status 4 replaces only a 0: a
        // script that failed keeps its 3.
        if (status == 0 && !mChecker->Unexpected().empty())
            status = 4;
    }
    // Set before the event goes out, so that it already holds when the game handles the
    // termination.
    mStatus = status;
    HostEvent quit;
    quit.mType = HostEvent::Terminate;
    quit.mTime = mShell.host().Uptime();
    SendInput(quit);
}

} // namespace Veze
