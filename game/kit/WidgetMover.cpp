// The widget mover.
#include "game/kit/WidgetMover.h"

#include "framework/app/VezeAppBase.h"
#include "framework/widgets/ModalFlags.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

namespace Veze
{
namespace
{

// Slides widgets along straight lines, keeping one record per widget in mMovingWidgets. ScrollOn
// and ScrollOff fill in the start and end points and reuse a record that already exists, so a new
// slide replaces the one in progress. WidgetMover::Update steps the records and erases those whose
// slide has ended. A record with mRemoveWhenDone also has its widget removed from the manager and
// deleted, at the end of the slide or in Clear.
VezeVector2 Position(const Widget* widget)
{
    return VezeVector2(static_cast<float>(widget->mX), static_cast<float>(widget->mY));
}

void RemoveAndDelete(VezeAppBase* app, Widget* widget)
{
    // Removal comes first because the manager needs the widget to be alive while it is taken out.
    app->mWidgetManager->RemoveWidget(widget);
    delete widget;
}

} // namespace

bool MovingWidget::Update(VezeAppBase* app)
{
    --mStepsLeft;
    // The share of mFrom falls from 6/7 on the first step to 0 on the seventh, so the last step
    // lands exactly on mTo.
    const float t = static_cast<float>(mStepsLeft) / static_cast<float>(kSteps);
    const VezeVector2 at = mFrom * t + mTo * (1.0f - t);
    mWidget->Move(static_cast<int>(at.x), static_cast<int>(at.y));
    if (mStepsLeft > 0)
        return true;
    if (mRemoveWhenDone)
        RemoveAndDelete(app, mWidget);
    return false;
}

void WidgetMover::ScrollOn(Widget* widget, WidgetScroll scroll)
{
    MovingWidget* record = GetWidgetData(widget, true);
    record->mStepsLeft = MovingWidget::kSteps;
    // The widget has to stand at its final place before the call, since that place becomes the end
    // of the slide.
    record->mTo = Position(widget);
    // A reused record may still ask for deletion from an earlier ScrollOff; clearing this keeps a
    // widget that is brought back alive.
    record->mRemoveWhenDone = false;
    record->mScroll = scroll;
    const float width = static_cast<float>(widget->mWidth);
    const float height = static_cast<float>(widget->mHeight);
    record->mFrom = record->mTo;
    switch (scroll)
    {
    case SCROLL_LEFT:
        record->mFrom.x = static_cast<float>(mApp->mWidth);
        break;
    case SCROLL_RIGHT:
        record->mFrom.x = -width;
        break;
    case SCROLL_DOWN:
        record->mFrom.y = -height;
        break;
    case SCROLL_UP:
        record->mFrom.y = static_cast<float>(mApp->mHeight);
        break;
    case SCROLL_NONE:
        break;
    }
    // Lifts the block on updates, touches and focus that ScrollOff puts on a widget.
    widget->mFlagsMod.mRemoveFlags = 0;
    widget->mMouseVisible = true;
}

void WidgetMover::ScrollOff(Widget* widget, WidgetScroll scroll, bool removeWhenDone)
{
    MovingWidget* record = GetWidgetData(widget, true);
    record->mStepsLeft = MovingWidget::kSteps;
    record->mFrom = Position(widget);
    record->mRemoveWhenDone = removeWhenDone;
    record->mScroll = scroll;
    record->mTo = record->mFrom;
    switch (scroll)
    {
    case SCROLL_LEFT:
        record->mTo.x = -static_cast<float>(widget->mWidth);
        break;
    case SCROLL_RIGHT:
        record->mTo.x = static_cast<float>(mApp->mWidth);
        break;
    case SCROLL_DOWN:
        record->mTo.y = static_cast<float>(mApp->mHeight);
        break;
    case SCROLL_UP:
        record->mTo.y = -static_cast<float>(widget->mHeight);
        break;
    case SCROLL_NONE:
        break;
    }
    widget->mFlagsMod.mRemoveFlags |= WIDGET_UPDATE | WIDGET_ALLOW_MOUSE | WIDGET_ALLOW_FOCUS;
    widget->mMouseVisible = false;
}

void WidgetMover::Update()
{
    for (auto record = mMovingWidgets.begin(); record != mMovingWidgets.end();)
    {
        if (record->Update(mApp))
            ++record;
        else
            record = mMovingWidgets.erase(record);
    }
}

void WidgetMover::Clear()
{
    for (MovingWidget& record : mMovingWidgets)
    {
        // Its slide is over: a widget being deleted finds itself no longer on its way.
        record.mStepsLeft = 0;
        if (record.mRemoveWhenDone)
            RemoveAndDelete(mApp, record.mWidget);
    }
    mMovingWidgets.clear();
}

bool WidgetMover::WillRemove(Widget* widget)
{
    const MovingWidget* record = GetWidgetData(widget, false);
    return record != nullptr && record->mRemoveWhenDone;
}

void WidgetMover::RemoveWidget(Widget* widget)
{
    for (auto record = mMovingWidgets.begin(); record != mMovingWidgets.end(); ++record)
    {
        if (record->mWidget == widget)
        {
            // Erasing invalidates the iterator, so the loop must not go on; GetWidgetData adds no
            // second record for a widget, so none is missed.
            mMovingWidgets.erase(record);
            return;
        }
    }
}

MovingWidget* WidgetMover::GetWidgetData(Widget* widget, bool create)
{
    for (MovingWidget& record : mMovingWidgets)
    {
        if (record.mWidget == widget)
            return &record;
    }
    if (!create)
        return nullptr;
    // A list keeps its elements in place, so the returned pointer stays valid while other records
    // come and go.
    MovingWidget& record = mMovingWidgets.emplace_back();
    record.mWidget = widget;
    return &record;
}

} // namespace Veze
