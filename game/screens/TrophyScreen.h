// The challenge picker ("MASTER CHALLENGES"): the challenge catalogue of the edition in play as a
// vertically scrolling grid, one row per catalogue page with the page's title over five challenge
// thumbnails. A tap opens the challenge details panel, whose "PLAY" starts the challenge (or
// opens the level picker for a challenge that lets the player pick its level). The grid's
// position is kept in the application when a challenge starts, so that the picker opened after
// that game shows the same place.
#pragma once

#include "framework/graphics/TRect.h"
#include "framework/widgets/Widget.h"
#include "game/kit/DialogIds.h"
#include "game/kit/ThumbnailDialog.h"
#include "game/kit/ZozuvaDialog.h"

#include <vector>

namespace Veze
{

class GameManagers;
struct GamePosition;
class MemoryImage;
class PageResources;
class ScreenFlow;
class TrophyDetailsDialog;
class TrophyInfo;
class VezeApp;
class ZozuvaScrollWidget;
struct TrophyPage;

// The challenge picker's row metrics, computed from the scaled layout constants by every picker.
namespace ChallengeGrid
{
inline int ROW_HEIGHT = 175;
inline int ROW_WIDTH = 845;
} // namespace ChallengeGrid

void ComputeChallengeGridMetrics();

// A challenge whose first level is drawn at random or picked by the player: its first entry
// begins with "rand" or is "pick", either without regard to case.
bool IsRandomChallenge(const TrophyInfo& trophy);
// A challenge played on the level the player picks: its only entry is "pick".
bool IsPickChallenge(const TrophyInfo& trophy);

class TrophyThumbnailsWidgetListener
{
public:
    virtual ~TrophyThumbnailsWidgetListener() = default;
    virtual void SelectionChanged() {}
};

class TrophyThumbnailsWidget : public Widget
{
public:
    static constexpr int kPerPage = 5;
    // The first edition's pages come first in the catalogue.
    static constexpr int kFirstEditionPages = 8;

    struct TrophyDisplayInfo
    {
        bool mCompleted = false;
        // Null where the catalogue breaks five challenges a page: an empty cell.
        TrophyInfo* mTrophy = nullptr;
        TrophyPage* mPage = nullptr;
        bool mRandom = false;
    };

    TrophyThumbnailsWidget(GamePosition& position, GameManagers& managers, PageResources& resources,
                           TrophyThumbnailsWidgetListener* listener);
    ~TrophyThumbnailsWidget() override;

    int GetPreferredWidth() const;
    Image* GetSelectedThumbnail();
    void GetSelectedRect(TRect<int>* rect) const;

    void Draw(Graphics* g) override;
    using Widget::MouseUp;
    void MouseUp(int x, int y, int clickCount) override;

    int mSelectedIndex = -1;
    GamePosition& mPosition;
    GameManagers& mManagers;
    PageResources& mResources;
    TrophyThumbnailsWidgetListener* mListener;
    std::vector<TrophyDisplayInfo> mDisplayInfo;
    MemoryImage* mSelectedPicture = nullptr; // owned
    bool mPictureStale = true;

private:
    int RowPitch() const;
    int FirstPage() const;
    void DrawThumbnail(Graphics* g, const TrophyDisplayInfo& entry, int x, int y);
    // The challenge's picture into RECT: its first level's thumbnail, or the question mark for a
    // random challenge or a level the stage catalogue lacks.
    void DrawPicture(Graphics* g, const TrophyDisplayInfo& entry, const TRect<int>& rect);
};

class TrophyScreen : public ZozuvaDialog,
                     public ThumbnailDialogListener,
                     public TrophyThumbnailsWidgetListener
{
public:
    static constexpr int kDialogId = DialogId::kLevelList;
    static constexpr int kBadgeDelay = 50;

    TrophyScreen(VezeApp& app, ScreenFlow& flow, PageResources& resources, GameManagers& managers,
                 GamePosition& position, bool fromMainMenu);
    ~TrophyScreen() override;

    void Draw(Graphics* g) override;
    using ZozuvaDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    int GetPreferredHeight(int width) override;
    void ButtonDepress(int id) override;

    void PlayPressed() override;
    void Closed() override;
    void SelectionChanged() override;
    void GetThumbnailInfo(Image** image, TRect<int>* rect) override;

    void DoPlay();
    bool IsPanelShown() const;

    VezeApp& mApp;
    ScreenFlow& mFlow;
    PageResources& mResources;
    GameManagers& mManagers;
    GamePosition& mPosition;
    TrophyDetailsDialog* mDetailsDialog; // owned
    TrophyThumbnailsWidget* mThumbnails; // the scroll area's client
    ZozuvaScrollWidget* mScrollWidget;   // a child

private:
    void RemovePanel();
};

} // namespace Veze
