// The recording fakes of the application's roles.
#include "tests/support/FakeRoles.h"

#include "framework/app/VezeAppBase.h"
#include "game/data/HighScoreMgr.h"
#include "game/data/ProfileMgr.h"
#include "game/data/StageMgr.h"
#include "game/data/StatsMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/kit/ImageMgr.h"
#include "game/kit/WidgetMover.h"
#include "game/rules/CharacterMgr.h"

namespace Veze::Test
{

namespace
{

// Flags are written as bare digits with nothing between them, so several in a row read as one
// group in the order of the arguments.
const char* Bit(bool b)
{
    return b ? "1" : "0";
}

} // namespace

// The widget is left out of the log. The remove flag follows the direction's number directly:
// direction 2 with remove true gives "check scroll off 21".
void RecordingScreenFlow::CheckScrollOff(Widget*, WidgetScroll dir, bool remove)
{
    mLog.push_back("check scroll off " + std::to_string(dir) + Bit(remove));
}

void RecordingScreenFlow::ShowMainMenu()
{
    mLog.push_back("main menu");
}

// Each set flag adds its own word, reset first: both give "board reset resumed", neither gives
// plain "board".
void RecordingScreenFlow::ShowBoard(BoardStart start)
{
    mLog.push_back(std::string("board") + (start.mReset ? " reset" : "") +
                   (start.mResumed ? " resumed" : ""));
}

void RecordingScreenFlow::ShowDemo()
{
    mLog.push_back("demo");
}

// Only the ending has a text of its own; every other opening is logged as "story".
void RecordingScreenFlow::ShowStoryScreen(StoryOpening opening)
{
    mLog.push_back(opening == StoryOpening::Ending ? "story ending" : "story");
}

// The answer is logged with the call. mNewTrophy is not cleared here, so repeated calls give the
// same answer until the test changes it.
bool RecordingScreenFlow::TryShowNewTrophy()
{
    mLog.push_back(std::string("new trophy ") + Bit(mNewTrophy));
    return mNewTrophy;
}

// No screen is made, so the caller gets null and has to manage without a widget.
Widget* RecordingScreenFlow::ShowProgressScreen(int closeTo)
{
    mLog.push_back("progress " + std::to_string(closeTo));
    return nullptr;
}

void RecordingScreenFlow::EndProgressScreen()
{
    mLog.push_back("end progress");
}

// The first digit is fromBoard and the second is variant: "help 10" means opened from the board
// without the variant.
void RecordingScreenFlow::ShowHelpScreen(bool fromBoard, bool variant)
{
    mLog.push_back(std::string("help ") + Bit(fromBoard) + Bit(variant));
}

void RecordingScreenFlow::EndHelpScreen()
{
    mLog.push_back("end help");
}

void RecordingScreenFlow::ShowAdventureScreen(Edition edition)
{
    mLog.push_back(edition == Edition::Second ? "adventure second" : "adventure first");
}

void RecordingScreenFlow::ShowTrophyRoom(int destination)
{
    mLog.push_back("trophy room " + std::to_string(destination));
}

void RecordingScreenFlow::ShowCreditsScreen()
{
    mLog.push_back("credits");
}

void RecordingScreenFlow::DoToMenu()
{
    mLog.push_back("to menu");
}

void RecordingScreenFlow::ShowReplay(bool fromBrowser)
{
    mLog.push_back(std::string("replay ") + Bit(fromBrowser));
}

// Three digits in the order of the arguments: after a game, not from the main menu, as a challenge
// gives "level screen 101".
void RecordingScreenFlow::ShowLevelScreen(bool afterGame, bool fromMainMenu, bool challenge)
{
    mLog.push_back(std::string("level screen ") + Bit(afterGame) + Bit(fromMainMenu) + Bit(challenge));
}

// This text also begins with "level screen", so a search for those words alone matches both ways
// of opening it.
void RecordingScreenFlow::OpenLevelScreenFromMenu()
{
    mLog.push_back("level screen from menu");
}

void RecordingScreenFlow::ShowTrophyScreen(bool fromMainMenu)
{
    mLog.push_back(std::string("trophy screen ") + Bit(fromMainMenu));
}

void RecordingScreenFlow::ShowMoreGamesScreen()
{
    mLog.push_back("more games");
}

void RecordingScreenFlow::ShowUpdateAvailibleScreen()
{
    mLog.push_back("update available");
}

// The type appears as its number, so reordering the enumeration changes the expected text.
void RecordingScreenFlow::ShowGameSelectDialog(GameSelectDialogType type)
{
    mLog.push_back("game select " + std::to_string(type));
}

void RecordingScreenFlow::FinishGameSelectDialog()
{
    mLog.push_back("finish game select");
}

void RecordingScreenFlow::FocusMainMenu()
{
    mLog.push_back("focus main menu");
}

// Only the id and the button mode are logged; the texts and the flag are ignored, so a test cannot
// check the wording here. The null result means that no dialog exists afterwards.
Dialog* RecordingPlayerQuestions::DoDialogScroll(int id, bool, const VezeString&, const VezeString&,
                                                 const VezeString&, int buttonMode)
{
    mLog.push_back("dialog " + std::to_string(id) + " " + std::to_string(buttonMode));
    return nullptr;
}

void RecordingPlayerQuestions::DoScrollOff(int id)
{
    mLog.push_back("scroll off " + std::to_string(id));
}

void RecordingPlayerQuestions::DoOptionsDialog()
{
    mLog.push_back("options");
}

// Commit comes first, then slide: "finish options 10" keeps the changes and does not slide.
void RecordingPlayerQuestions::FinishOptionsDialog(bool commit, bool slide)
{
    mLog.push_back(std::string("finish options ") + Bit(commit) + Bit(slide));
}

void RecordingPlayerQuestions::DoUserDialog()
{
    mLog.push_back("users");
}

void RecordingPlayerQuestions::FinishUserDialog(bool ok)
{
    mLog.push_back(std::string("finish users ") + Bit(ok));
}

void RecordingPlayerQuestions::DoCreateUserDialog()
{
    mLog.push_back("create user");
}

// The name follows unquoted, so an empty one leaves "rename user " with a space at the end.
void RecordingPlayerQuestions::DoRenameUserDialog(const std::string& name)
{
    mLog.push_back("rename user " + name);
}

void RecordingPlayerQuestions::DoConfirmDeleteUserDialog(const std::string& name)
{
    mLog.push_back("confirm delete user " + name);
}

void RecordingPlayerQuestions::DoConfirmRestartAdventureDialog()
{
    mLog.push_back("confirm restart adventure");
}

void RecordingPlayerQuestions::DoConfirmMainMenuDialog()
{
    mLog.push_back("confirm main menu");
}

void RecordingPlayerQuestions::DoConfirmRestartLevelDialog(int restY)
{
    mLog.push_back("confirm restart " + std::to_string(restY));
}

void RecordingPlayerQuestions::DoConfirmNewChallengeDialog()
{
    mLog.push_back("confirm new challenge");
}

// The answer is logged as "new challenge 1" or "new challenge 0", while the question above is
// "confirm new challenge". Both contain "new challenge", so an exact comparison tells them apart
// best.
void RecordingPlayerQuestions::FinishConfirmNewChallengeDialog(bool yes)
{
    mLog.push_back(std::string("new challenge ") + Bit(yes));
}

void RecordingPlayerQuestions::FinishContinueDialog(bool continueGame)
{
    mLog.push_back(std::string("continue ") + Bit(continueGame));
}

void RecordingPlayerQuestions::FinishCreateUserDialog(bool ok)
{
    mLog.push_back(std::string("finish create user ") + Bit(ok));
}

void RecordingPlayerQuestions::FinishRenameUserDialog(bool ok)
{
    mLog.push_back(std::string("finish rename user ") + Bit(ok));
}

// The argument is not logged, so both ways of opening the dialog leave the same entry.
void RecordingReplays::DoReplayFileDialog(bool)
{
    mLog.push_back("replays");
}

void RecordingReplays::ViewReplaysWithTip()
{
    mLog.push_back("replays with tip");
}

// The attempt is logged even when it fails. A path loads when it contains mPlayable: "good"
// accepts "replays/good.dat" and refuses "replays/bad.dat". The check for empty is needed because
// an empty string is found in every path, which would make everything playable.
bool RecordingReplayBoard::LoadReplayFile(const std::string& path)
{
    mLog.push_back("load " + path);
    return !mPlayable.empty() && path.find(mPlayable) != std::string::npos;
}

// Every call hands out the same board, and the caller must not delete it. What one replay leaves
// in it is still there for the next.
AppBoard* RecordingReplays::AddReplayBoard()
{
    mLog.push_back("add board");
    return &mBoard;
}

void RecordingReplays::ShowReplayFromList(AppBoard&)
{
    mLog.push_back("show replay board");
}

void RecordingAchievements::SyncGameCenterAchievements()
{
    mLog.push_back("sync achievements");
}

void RecordingAchievements::ShowGameCenterLogin(bool force)
{
    mLog.push_back(std::string("login ") + Bit(force));
}

void RecordingAchievements::ShowRateView()
{
    mLog.push_back("rate view");
}

void RecordingAchievements::CheckConditionsToRate()
{
    mLog.push_back("check rate");
}

// The loop flag follows the id without a space, so the last digit is always the flag: track 12
// looped gives "music 121".
void RecordingGameMusic::PlayMusic(int id, bool loop)
{
    mLog.push_back("music " + std::to_string(id) + Bit(loop));
}

void RecordingGameMusic::PlayMenuMusic()
{
    mLog.push_back("menu music");
}

void RecordingGameMusic::StopMusic()
{
    mLog.push_back("stop music");
}

void RecordingGameMusic::PlayLevelMusicTrack()
{
    mLog.push_back("level music");
}

void RecordingGameMusic::PlayChallengeTrack()
{
    mLog.push_back("challenge music");
}

void RecordingGameMusic::PlayVictoryTrack()
{
    mLog.push_back("victory music");
}

// Only the requested intensity is noted. Nothing is kept pending, so a later music call is logged
// just as it would be without it.
void RecordingGameMusic::SetMusicIntensityIncreasePending(int intensity)
{
    mLog.push_back("intensity " + std::to_string(intensity));
}

void RecordingGameMusic::ResumeAudioSFX()
{
    mLog.push_back("resume sounds");
}

void RecordingGameMusic::PauseBoard(bool pause)
{
    mLog.push_back(std::string("pause board ") + Bit(pause));
}

// Nothing is loaded by any of these page calls. Each load and unload has its own text, so a test
// can check from the log that pages are released and loaded in the right order.
void RecordingPageResources::LoadMainMenuResources()
{
    mLog.push_back("load main menu");
}

void RecordingPageResources::UnloadMainMenuResources()
{
    mLog.push_back("unload main menu");
}

void RecordingPageResources::LoadQuickplayResources()
{
    mLog.push_back("load quickplay");
}

void RecordingPageResources::UnloadQuickplayResources()
{
    mLog.push_back("unload quickplay");
}

void RecordingPageResources::LoadGameResources()
{
    mLog.push_back("load game");
}

void RecordingPageResources::UnloadGameResources()
{
    mLog.push_back("unload game");
}

void RecordingPageResources::LoadCharSelectResources()
{
    mLog.push_back("load char select");
}

void RecordingPageResources::UnloadCharSelectResources()
{
    mLog.push_back("unload char select");
}

// Builds real managers, not recording ones. The trophy manager gets null where the character,
// image and mover objects get the application's address, so the application has to exist before
// this object is made.
FakeGameManagers::FakeGameManagers(VezeAppBase& app)
    : mStages(std::make_unique<StageMgr>()), mStats(std::make_unique<StatsMgr>()),
      mProfiles(std::make_unique<ProfileMgr>()), mTrophies(std::make_unique<TrophyMgr>(nullptr)),
      mHighScores(std::make_unique<HighScoreMgr>()), mCharacters(std::make_unique<CharacterMgr>(&app)),
      mImages(std::make_unique<ImageMgr>(&app)), mMover(std::make_unique<WidgetMover>(&app))
{
}

// Defined here because the includes above make the manager types complete, which unique_ptr needs
// in order to delete them.
FakeGameManagers::~FakeGameManagers() = default;

} // namespace Veze::Test
