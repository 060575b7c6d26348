// The challenge picker's details panel: the tapped challenge's picture framed large with the
// challenge's name above it and its description beside it, with "PLAY" and "BACK". The picker
// fills the fields before each opening; the thumbnail dialog base runs the flip and the buttons.
// A won challenge's master badge fades in over the picture once the flip has ended.
#pragma once

#include "framework/util/StringUtil.h"
#include "game/kit/DialogIds.h"
#include "game/kit/ThumbnailDialog.h"

namespace Veze
{

class LevelInfo;

class TrophyDetailsDialog : public ThumbnailDialog
{
public:
    static constexpr int kDialogId = DialogId::kTrophyDetails;
    // Ticks of the master badge's fade-in.
    static constexpr int kBadgeFadeTicks = 40;
    static constexpr int kMaxLevels = 3;

    TrophyDetailsDialog(AppServices* app, ThumbnailDialogListener* listener);
    ~TrophyDetailsDialog() override;

    void Update() override;
    void DrawContent(Graphics* g) override;

    VezeString mDescription;
    // Not owned; null where the challenge names fewer levels or a level the catalogue lacks.
    LevelInfo* mLevels[kMaxLevels] = {};
    int mNumLevels = 0;
    bool mRandom = false;
    bool mCompleted = false;
    // Updates to wait after the flip-in before the won badge shows.
    int mBadgeDelay = 0;
    // 0 to kBadgeFadeTicks once the delay has run out.
    int mBadgeFade = 0;

private:
    void DrawPicture(Graphics* g);
};

} // namespace Veze
