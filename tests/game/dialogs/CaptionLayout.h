// The layout of the replays' caption dialogs (Save Replay and Edit Replay) as they open: the typed
// line sits in the middle of the field's frame, and OK and Cancel stand under the frame, clear of
// it by at least the room the prompt above the field takes. The field, its frame and the buttons
// all lie in the screen's coordinates.
#pragma once

#include "framework/widgets/DialogButton.h"
#include "game/dialogs/EditDialog.h"
#include "game/kit/LayoutConstants.h"

#include <gtest/gtest.h>

namespace Veze::Test
{

inline void ExpectCaptionLayout(const EditDialog& dialog)
{
    const TRect<int> frame = dialog.FrameRect();
    const EditWidget& field = *dialog.mEditWidget;
    EXPECT_NEAR(field.mY + field.mHeight / 2, frame.mY + frame.mHeight / 2, 1) << "the typed line's middle";
    for (const DialogButton* button : {dialog.mYesButton.get(), dialog.mNoButton.get()})
    {
        ASSERT_NE(button, nullptr);
        EXPECT_GE(button->mY - (frame.mY + frame.mHeight), DIALOG_SAVE_REPLAY_EDIT_EXTRA_OFFSET_Y)
            << (button == dialog.mYesButton.get() ? "OK" : "Cancel");
    }
}

} // namespace Veze::Test
