// The scrolling content of the how-to-play screen: one of thirteen pages at a time, each a
// summary across the top and below it a column of rows, a framed picture on the left and a text
// panel on the right. Pages 9 to 13 list style shots in slightly taller rows. Page 5 shows the
// main menu's four game-mode buttons instead of help icons; they are composed once, when the
// widget is built, into images of their own. The help screen sets the page and the size; the
// widget only draws.
#pragma once

#include "framework/graphics/TRect.h"
#include "framework/widgets/Widget.h"

#include <array>

namespace Veze
{

class AppServices;
class MemoryImage;

class HelpWidget : public Widget
{
public:
    // The texts come from APP's string table (the defaults without one).
    explicit HelpWidget(const AppServices* app);
    ~HelpWidget() override;

    void Draw(Graphics* g) override;

    // Clamped to 1..13.
    void SetCurPage(int page);
    int GetCurPage() const { return mCurPage; }

    // The layout follows the summary's height, so it takes the application whose text is shown.
    static VezeString GetSummaryText(const AppServices* app, int page);
    // The summary's wrapped height in the plain outline font plus one line.
    static int GetSummaryHeight(const AppServices* app, int page);
    // Distance from one row's top to the next.
    static int GetRowPitch(int page);
    static int GetRowTop(const AppServices* app, int page, int row);
    static void DrawSummaryText(Graphics* g, VezeString text);
    static TRect<int> GetPanelRect2(const AppServices* app, int row, int page, bool styleShot);
    static void DrawPanelRect2(const AppServices* app, Graphics* g, int row, int page, VezeString text);
    static void DrawStyleShotText(const AppServices* app, Graphics* g, int row, int page, VezeString name,
                                  VezeString points, VezeString description);

    // The game-mode images: adventure, quick play, duel, challenge.
    std::array<MemoryImage*, 4> mModeImages{};

private:
    void MakeModeImages();
    void DrawPageTexts(Graphics* g, int page);
    void DrawModePictures(Graphics* g);
    void DrawIcons(Graphics* g, int page);

    const AppServices* mApp; // not owned
    int mCurPage = -1;
};

} // namespace Veze
