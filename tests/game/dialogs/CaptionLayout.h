// The layout of the replays' caption dialogs (Save Replay and Edit Replay) as they open: the field
// lowered under the prompt by the caption dialogs' extra offset, the dialog as tall as HEIGHT, and
// OK and Cancel under the field's frame. The field, its frame and the buttons all lie in the
// screen's coordinates.
#pragma once

#include "framework/widgets/DialogButton.h"
#include "game/dialogs/EditDialog.h"
#include "game/kit/LayoutConstants.h"

#include <gtest/gtest.h>

namespace Veze::Test
{

inline void ExpectCaptionLayout(EditDialog& dialog, int height)
{
    const EditWidget& field = *dialog.mEditWidget;
    EXPECT_EQ(field.mX, dialog.GetLeft() + EDIT_DIALOG_OFFSET_X);
    EXPECT_EQ(field.mY, dialog.GetTop() + EDIT_DIALOG_OFFSET_Y + DIALOG_SAVE_REPLAY_EDIT_EXTRA_OFFSET_Y);
    EXPECT_EQ(field.mWidth, dialog.GetWidth() + EDIT_DIALOG_OFFSET_W);
    EXPECT_EQ(dialog.mHeight, height);
    const TRect<int> frame = dialog.FrameRect();
    for (const DialogButton* button : {dialog.mYesButton.get(), dialog.mNoButton.get()})
    {
        ASSERT_NE(button, nullptr);
        EXPECT_GE(button->mY, frame.mY + frame.mHeight) << (button == dialog.mYesButton.get() ? "OK" : "Cancel");
    }
}

} // namespace Veze::Test
