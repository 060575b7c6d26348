// The scrolling content of the level picker: every level of both editions as a thumbnail, five to
// a row and one row per stage, the first edition's stages in a column on the left, the second
// edition's on the right and the stage labels in a strip between them, under a "RANDOM LEVEL" row
// that spans the top. Thumbnails carry the player's cleared and aced ribbons; a locked one is
// darkened and a tap on it flashes a lock icon. A tap on a selectable level or on the random row
// selects it and tells the listener.
//
// The scroll area that holds the grid is one column narrower than the grid, so it shows one column
// with the middle strip: the first edition with the grid at x 0, the second at x = -THUMB_STAGE_WIDTH.
#pragma once

#include "framework/graphics/TRect.h"
#include "framework/widgets/Widget.h"
#include "game/kit/Edition.h"

#include <string>
#include <vector>

namespace Veze
{

class AppServices;
class GameManagers;
struct GamePosition;
class LevelInfo;
class MemoryImage;
class PageResources;
class ScrollWidget;

// The level picker's grid metrics, computed from the scaled layout constants by the picker
// (ComputeLevelGridMetrics) before it builds its grid.
namespace LevelGrid
{
inline int THUMB_STAGE_WIDTH = 607;
inline int RANDOM_BUTTON_HEIGHT = 102;
inline int ROW_HEIGHT = 102;
} // namespace LevelGrid

void ComputeLevelGridMetrics();

class LevelThumbnailsWidgetListener
{
public:
    virtual ~LevelThumbnailsWidgetListener() = default;
    virtual void SelectionChanged() {}
};

class LevelThumbnailsWidget : public Widget
{
public:
    // Thumbnails of the two editions: the first edition's stages, then the second edition's.
    static constexpr int kNumItems = kStages * kLevelsPerStage;
    static constexpr int kFirstEditionItems = kFirstEditionStages * kLevelsPerStage;
    static constexpr int kLeftRows = kFirstEditionStages;
    static constexpr int kRightRows = kSecondEditionStages;
    // The lock icon's opacity lost per update tick.
    static constexpr int kLockFade = 8;

    struct LevelDisplayInfo
    {
        bool mCleared = false;
        bool mAced = false;
        bool mLocked = false;
        int mLockFlash = 0;
        const wchar_t* mTitle = L"";
        // Null for a level the catalogue lacks: drawn as an empty locked cell.
        LevelInfo* mLevel = nullptr;
    };

    // APP gives the texts in the player's language (English without one).
    LevelThumbnailsWidget(const AppServices* app, GamePosition& position, GameManagers& managers,
                          PageResources& resources, LevelThumbnailsWidgetListener* listener);
    ~LevelThumbnailsWidget() override;

    void LoadDisplayInfo();
    bool CanSelectLevel(int stage, int level) const;
    bool CanSelectItem(int index) const;
    int GetRandomLevelIndex() const;
    // The selected level's title, "Random Level" for the random entry, empty with no selection.
    const wchar_t* GetSelectedLevelName() const;
    // The selected level's big picture, redrawn only after the selection changed.
    Image* GetSelectedThumbnail();
    // The selected thumbnail inside the scroll area while it shows the level's column; y in the
    // grid's coordinates.
    void GetSelectedRect(TRect<int>* rect) const;

    void Update() override;
    void Draw(Graphics* g) override;
    using Widget::MouseUp;
    void MouseUp(int x, int y, int clickCount) override;

    int mSelectedIndex = -1;
    const AppServices* mApp; // not owned; may be null
    GamePosition& mPosition;
    GameManagers& mManagers;
    PageResources& mResources;
    LevelThumbnailsWidgetListener* mListener;
    std::vector<LevelDisplayInfo> mDisplayInfo;
    bool mPictureStale = true;
    MemoryImage* mSelectedPicture = nullptr; // owned

private:
    // The scroll area's width: the grid is one column wider.
    int ViewWidth() const;
    int RowPitch() const;
    ScrollWidget* ScrollArea() const;
    void DrawRandomRow(Graphics* g, int viewWidth);
    void DrawThumbnailRow(Graphics* g, int row, int stage, int x0, int outlineColour);
    void DrawStageLabel(Graphics* g, int rowY, int textId, int number, int labelWidth, int viewWidth);

    std::wstring mRandomName;
};

// The cleared and aced ribbons at their own sizes in the bottom right corner of RECT: the aced
// ribbon left of the blue one when both show.
void DrawLevelRibbons(Graphics* g, const TRect<int>& rect, bool cleared, bool aced);

} // namespace Veze
