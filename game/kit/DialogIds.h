// The ids of the application's dialogs, in one list: the application finds an open dialog by its
// id, and the dialog listener hears its answers under it. Two dialogs that never show at once
// may share an id.
#pragma once

namespace Veze::DialogId
{

constexpr int kCharacter = 1;
constexpr int kConfirmDeleteUser = 2;
constexpr int kConfirmMainMenu = 4;
constexpr int kConfirmRestartLevel = 6;
constexpr int kConfirmNewChallenge = 7;
constexpr int kConfirmRestartAdventure = 8;
constexpr int kCreateUser = 10;
constexpr int kNameError = 11;
constexpr int kEndLevel = 12;
// The game tip over the board, also the duel rules and the notice of a duel ended by the trophy room.
constexpr int kGameTip = 13;
constexpr int kTip = 14;
// The level list or the challenge list.
constexpr int kLevelList = 15;
constexpr int kHighScoreEntry = 16;
constexpr int kLevelLoadError = 17;
constexpr int kOptions = 19;
constexpr int kRenameUser = 20;
constexpr int kRenameError = 21;
constexpr int kReplayBar = 22;
constexpr int kLuckySpin = 23;
constexpr int kUserRoster = 24;
constexpr int kContinue = 25;
constexpr int kSaveGameError = 26;
constexpr int kReplayBrowser = 28;
constexpr int kDeleteReplay = 29;
constexpr int kSaveReplay = 30;
constexpr int kReplayCaption = 31;
constexpr int kReplayError = 32;
constexpr int kReplayLoadError = 34;
constexpr int kStage = 35;
constexpr int kLocked = 38;
constexpr int kLevelDetails = 39;
constexpr int kTrophyDetails = 40;
constexpr int kTrophyRoom = 41;
constexpr int kHelp = 42;
// Every front-end page registers under this one id.
constexpr int kFrontEndPage = 44;
constexpr int kGameSelect = 45;
// Told once a run when a player file could not be written.
constexpr int kFilesNotSaved = 46;
// Told once when the list of players was damaged and set aside.
constexpr int kPlayersSetAside = 47;
constexpr int kRateView = 57;

} // namespace Veze::DialogId
