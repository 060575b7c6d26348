// Where the main menu draws what its mascot's pictures are made to stand clear of: the two rows
// of bottom buttons and the evening skin's strip of hills in front (which the loading screen
// draws at the same place). The content generator paints the mascot from these numbers.
#pragma once

namespace Veze::MenuLayout
{

// The bottom buttons' two rows end this far above the screen's bottom edge.
constexpr int kBottomButtonsMargin = 10;
// The evening's hill strip (IMAGE_LOAD_VOVOZE_FRONT) is drawn from the screen's left edge at this
// height, over the mascot.
constexpr int kFrontY = 515;

} // namespace Veze::MenuLayout
