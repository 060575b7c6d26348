// Achievements and the rate prompt: which achievements the current player has earned, worked out
// from the progress the player record keeps and reported to the score service; the marker file
// that tells whether the player has met the score service's sign-in before; and the prompt that
// asks for a rating, counted in the settings.
#include "game/app/DaraduvovApp.h"

#include "framework/platform/DeviceServices.h"
#include "framework/util/AtomicFile.h"
#include "framework/util/FileWriter.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/AchievementInfo.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/dialogs/RateViewController.h"
#include "game/kit/LayoutConstants.h"

#include <algorithm>
#include <climits>

namespace Veze
{
namespace
{

constexpr const char* kGameCenterMarker = "game_center.dat";
constexpr const char* kRateCountKey = "ShowedAppRaterCount";
// Rows of the catalogue the sync reads by their meaning: the badges come first.
constexpr int kBadgeRows = 13;
constexpr int kFirstRankRow = 10;
constexpr int kAceRow = 13;
constexpr int kFirstVovozeStage = 12;
constexpr int kVovozeStageRowOffset = 2;
constexpr int kFirstVovozeTrophyRow = 25;

void ReportRow(int row)
{
    const std::string identifier = DaraduvovApp::GetAchievementGameCenterID(row);
    if (!identifier.empty())
        GameCenter_ReportAchievementIdentifier(identifier);
}

} // namespace

std::string DaraduvovApp::GetAchievementGameCenterID(int row)
{
    if (row < 0 || row >= kNumAchievementInfos)
        return std::string();
    return GetAchievementInfos()[row].mGameCenterId;
}

bool DaraduvovApp::IsGameCenterAchievementsLoaded() const
{
    return Veze::IsGameCenterAchievementsLoaded();
}

void DaraduvovApp::SyncGameCenterAchievements()
{
    // Without a player the loaded flag stays, so the main menu tries again later.
    if (mCurPlayer == nullptr)
        return;
    const PlayerInfo& player = *mCurPlayer;
    // The bounds keep damaged records inside the catalogue.
    for (int row = 0; row < std::min(player.mBadgeCount, kBadgeRows); ++row)
        ReportRow(row);
    for (int row = kFirstRankRow; row < std::min(player.mStoryRank + kFirstRankRow, kAceRow); ++row)
        ReportRow(row);
    if (player.mAcedAwardShown)
        ReportRow(kAceRow);
    const int lastStage = std::min(player.mMaxStage[1], kFirstVovozeTrophyRow - kVovozeStageRowOffset);
    for (int stage = kFirstVovozeStage; stage <= lastStage; ++stage)
        ReportRow(stage + kVovozeStageRowOffset);
    for (int row = kFirstVovozeTrophyRow; row < kNumAchievementInfos; ++row)
    {
        const size_t trophy = static_cast<size_t>(row - kFirstVovozeTrophyRow);
        if (trophy < player.mTrophyDisplayed.size() && player.mTrophyDisplayed[trophy] != 0)
            ReportRow(row);
    }
    AppDidSyncWithGameCenterAchievements();
}

bool DaraduvovApp::IsGameCenterUserNotifed()
{
    const std::string marker = GetPlayerDocumentsDir() + kGameCenterMarker;
    // Only the file's existence counts; a failed write answers false again next time. It is
    // written by the writer thread, as the other files: the question comes as the menu appears.
    FileWriter& writer = FileWriter::Shared();
    if (writer.Find(marker, nullptr) == FileWriter::Pending::Written)
        return true;
    Buffer contents;
    if (ReadBufferFromFile(marker, &contents, false))
        return true;
    writer.Write(marker, {}, kDocumentFileMode);
    return false;
}

void DaraduvovApp::ShowRateView()
{
    CleanupScreens(true, false);
    // A prompt declined before (taken off the screen, kept until now) goes first.
    CleanupScreen(mRateView);
    auto* rate = new RateViewController(this, *this);
    mRateView = rate;
    rate->Resize(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    mWidgetManager->AddWidget(rate);
    // Modal first: making it the modal base takes the focus from whatever it covers.
    mWidgetManager->SetBaseModal(rate, mWidgetManager->mDefaultBelowModalFlagsMod);
    mWidgetManager->SetFocus(rate);
    ScrollOn(rate);
    int shown = 0;
    RegistryReadInteger(kRateCountKey, &shown);
    // The count read back is the player's preferences file: any number may stand there.
    RegistryWriteInteger(kRateCountKey, std::clamp(shown, 0, INT_MAX - 1) + 1);
}

} // namespace Veze
