// The level picker's details panel: the tapped thumbnail turns over into a large framed picture of
// the level with its title above, its ace score and ribbons below and beside it either the
// level's top five scores (quick play) or a line about the mode (duel and challenge). The picker
// fills the fields before each opening; the thumbnail dialog base runs the flip and the buttons.
#pragma once

#include "framework/util/StringUtil.h"
#include "game/data/HighScoreMgr.h"
#include "game/kit/DialogIds.h"
#include "game/kit/ThumbnailDialog.h"

namespace Veze
{

class AppServices;
struct GamePosition;

class LevelDetailsDialog : public ThumbnailDialog
{
public:
    static constexpr int kDialogId = DialogId::kLevelDetails;
    static constexpr int kTopFive = 5;

    LevelDetailsDialog(AppServices* app, const GamePosition& position, ThumbnailDialogListener* listener);
    ~LevelDetailsDialog() override;

    void DrawContent(Graphics* g) override;

    // Not owned; null leaves the score area empty.
    HighScoreList* mScoreList = nullptr;
    bool mCleared = false;
    bool mAced = false;
    VezeString mAceValue;
    VezeString mAceLabel;
    const GamePosition& mPosition;
    int mStage = 0;
    int mLevel = 0;

private:
    void DrawAceScore(Graphics* g);
    void DrawModeLine(Graphics* g, int textId, const wchar_t* text);
    void DrawTopFive(Graphics* g);
};

// The colour of score line RANK (1 to 5): hue 10 x RANK folded into 0..128, full saturation, mid
// lightness.
Color TopFiveColour(int rank);

} // namespace Veze
