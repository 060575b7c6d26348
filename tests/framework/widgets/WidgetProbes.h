// Widgets and listeners for the widget tests that write what reaches them into one shared log,
// and a helper that makes touch records.
#pragma once

#include "framework/util/Touch.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace Veze::Test
{

using EventLog = std::vector<std::string>;

// The previous location equals the current one, so a record made here carries no movement of its
// own. Tests that need a drag pass a second record with another point.
inline _Touch MakeTouch(float x, float y, double time = 0.0)
{
    _Touch touch;
    touch.mLocation = {x, y};
    touch.mPreviousLocation = {x, y};
    touch.mTimestamp = time;
    return touch;
}

// The log is borrowed and has to outlive the widget. Input hooks write an entry and do not call
// the base class, while Update() and the focus hooks run the base behaviour first.
class ProbeWidget : public Widget
{
public:
    ProbeWidget(EventLog* log, std::string name, int x = 0, int y = 0, int w = 100, int h = 100)
        : mLog(log), mName(std::move(name))
    {
        Resize(x, y, w, h);
    }

    // The entry is written before the callback runs, so an update is recorded even when the
    // callback takes the widget out of its tree. An empty std::function would throw if called,
    // hence the check.
    void Update() override
    {
        Widget::Update();
        Write("Update");
        if (mOnUpdate)
            mOnUpdate();
    }
    void Draw(Graphics* g) override { Write("Draw"); }
    void MouseEnter() override { Write("Enter"); }
    void MouseLeave() override { Write("Leave"); }
    void MouseMove(int x, int y) override { Write("Move " + std::to_string(x) + "," + std::to_string(y)); }
    using Widget::MouseDown;
    using Widget::MouseUp;
    // Overriding this overload would hide the shorter ones inherited from Widget, so the using
    // declarations bring them back for callers that pass a click count.
    void MouseDown(int x, int y, int button, int count) override
    {
        Write("Down " + std::to_string(x) + "," + std::to_string(y) + " b" + std::to_string(button) + " c" +
              std::to_string(count));
    }
    void MouseUp(int x, int y, int button, int count) override
    {
        Write("Up " + std::to_string(x) + "," + std::to_string(y) + " b" + std::to_string(button) + " c" +
              std::to_string(count));
    }
    void MouseDrag(int x, int y) override { Write("Drag " + std::to_string(x) + "," + std::to_string(y)); }
    void TouchesCanceled() override { Write("Canceled"); }
    void GotFocus() override
    {
        Widget::GotFocus();
        Write("GotFocus");
    }
    void LostFocus() override
    {
        Widget::LostFocus();
        Write("LostFocus");
    }

    // Entries read as the widget's name, a space and the event, which lets several probes share
    // one log and still be told apart.
    void Write(const std::string& event) { mLog->push_back(mName + " " + event); }

    EventLog* mLog;
    std::string mName;
    std::function<void()> mOnUpdate;
};

// Writes button callbacks as the event followed by the button's id, so presses can be compared in
// order with other entries in the same log. The log is borrowed.
class LoggingButtonListener : public ButtonListener
{
public:
    explicit LoggingButtonListener(EventLog* log) : mLog(log) {}

    void ButtonPress(int id, int count) override
    {
        mLog->push_back("Press " + std::to_string(id) + " " + std::to_string(count));
    }
    void ButtonDepress(int id) override { mLog->push_back("Depress " + std::to_string(id)); }
    void ButtonDownTick(int id) override { mLog->push_back("Tick " + std::to_string(id)); }
    void ButtonMouseEnter(int id) override { mLog->push_back("Enter " + std::to_string(id)); }
    void ButtonMouseLeave(int id) override { mLog->push_back("Leave " + std::to_string(id)); }
    void ButtonMouseMove(int id, int x, int y) override
    {
        mLog->push_back("Move " + std::to_string(id) + " " + std::to_string(x) + "," + std::to_string(y));
    }

    EventLog* mLog;
};

} // namespace Veze::Test
