// The list of saved replays: reading the files' heads, drawing the rows, selecting, and the
// play, caption, delete and leave buttons.
#include "game/screens/ReplayFileDialog.h"

#include "framework/app/VezeAppBase.h"
#include "framework/data/Buffer.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"
#include "framework/util/Win32Emulation.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/GameManagers.h"
#include "game/data/PageResources.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerQuestions.h"
#include "game/data/Replays.h"
#include "game/data/ScreenFlow.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/dialogs/EditDialog.h"
#include "game/effects/LocalizedFormat.h"
#include "game/kit/AppBoard.h"
#include "game/kit/Edition.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/TextIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/kit/ZozuvaScrollWidget.h"
#include "game/rules/ReplayFile.h"
#include "game/rules/ReplayFileHeader.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <cwchar>

namespace Veze
{

namespace
{

// A row's height, from the scaled layout constants; computed by every browser.
int ROW_HEIGHT = 155;

// wcsftime counts the terminating zero within this limit, so a date text holds at most 79
// characters.
constexpr int kMaxDateChars = 80;
// The first stage of the second edition, and the last of the first.
constexpr int kLastFirstEditionStage = 10;

// The distance from one row's top to the next. GetRowRect multiplies by it and MouseUp divides by
// it, so both must use the same value or a click would select a different row from the one drawn
// there.
int RowStride()
{
    return ROW_HEIGHT + REPLAY_FILE_ROW_GAP_W;
}

// Gives the local time as text in the player's language. When the time cannot be converted, or the
// result does not fit the buffer (wcsftime then returns 0), the date is an empty string and the
// row simply shows none.
VezeString FormatDate(const AppServices* app, int32_t time)
{
    const std::time_t when = time;
    std::tm local = {};
    if (localtime_r(&when, &local) == nullptr)
        return VezeString();
    const VezeString format = Localized(app, 349, L"%A %B %d, %Y %I:%M%p");
    wchar_t text[kMaxDateChars + 1] = {};
    if (std::wcsftime(text, kMaxDateChars, format.c_str(), &local) == 0)
        return VezeString();
    return text;
}

// Turns the zero-based stage number into the one shown to the player, with the second edition
// counting from 1 again: stage 0 gives 1, stage 10 gives 11, and stage 11 gives 1.
int DisplayedStage(int stage)
{
    return stage <= kLastFirstEditionStage ? stage + 1 : stage - 10;
}

} // namespace

// Measures again after each dropped character, because widths differ from letter to letter. The
// three extra characters make room for the dots but are not measured against them. A null font
// returns the caption uncut.
VezeString FitCaption(Font* font, const VezeString& caption, int maxWidth)
{
    if (font == nullptr || font->StringWidth(caption) <= maxWidth)
        return caption;
    VezeString text = caption;
    while (!text.empty() && font->StringWidth(text) > maxWidth)
        text.pop_back();
    // Three more go for the dots; a caption shorter than that keeps only the dots.
    text.resize(text.size() > 3 ? text.size() - 3 : 0);
    return text + L"...";
}

// Puts the kind and number of the level on the first line and its name on the second. "Stage 1-2:
// Name" has its only colon at 9 and splits at 11; "Duel: Stage 1-2: Name" has its second colon at
// 15 and splits at 17, so both leave "Name" for the second line.
std::pair<VezeString, VezeString> SplitDetails(const VezeString& details)
{
    const size_t first = details.find(L':');
    if (first == VezeString::npos)
        return {details, VezeString()};
    const size_t second = details.find(L':', first + 1);
    // The + 2 steps over the colon and the space after it. The min keeps the split inside the text
    // when the colon is its last character; substr throws when it starts beyond the end.
    const size_t split = std::min(details.size(), (second != VezeString::npos ? second : first) + 2);
    return {details.substr(0, split), details.substr(split)};
}

// ---- the list

ReplayThumbnailsWidget::ReplayThumbnailsWidget(const AppServices* app, GameManagers& managers)
    : mApp(app), mManagers(managers)
{
}

// Rebuilds the rows from the files on disk. A row is added even when GetReplayDetails fails, with
// whatever it managed to fill in. The selection is kept as an index, not as a file, so after a
// second load it may stand on another replay.
void ReplayThumbnailsWidget::LoadReplayInfo()
{
    mFiles.clear();
    // The list shows the replays kept so far, the one just saved among them.
    WaitForPlayerFiles();
    // The folder and the name are joined without a separator here and in GetReplayDetails, so the
    // folder text has to end in one.
    const std::string pattern = GetReplayFolder() + "*.gvr*";
    Win32Emulation::_WIN32_FIND_DATAA found = {};
    Win32Emulation::HANDLE search = Win32Emulation::FindFirstFileA(pattern.c_str(), &found);
    if (search != Win32Emulation::INVALID_HANDLE_VALUE)
    {
        // A continue in a do-while jumps to the condition, so a skipped name still moves the
        // search on to the next file.
        do
        {
            // A write killed half way leaves its temporary file, which the pattern matches too.
            if (!IsListedReplayName(found.cFileName))
                continue;
            FileInfo info;
            // The caption is empty here if the file could not be read at all, since
            // GetReplayDetails then returns before setting one. A failure further on usually
            // leaves a caption already, and that one is kept.
            if (!GetReplayDetails(found.cFileName, info) && info.mCaption.empty())
                info.mCaption = StringToWString(GetFileName(found.cFileName, true));
            mFiles.push_back(std::move(info));
        } while (Win32Emulation::FindNextFileA(search, &found));
        Win32Emulation::FindClose(search);
    }
    // Files with the same time may come out in either order, as std::sort does not keep equal
    // elements in place. A file that could not be opened keeps time 0 and so sinks below the dated
    // ones.
    std::sort(mFiles.begin(), mFiles.end());
    if (mSelIndex == -1 && !mFiles.empty())
        mSelIndex = 0;
}

// Fills the record in steps, from the path to the details, and stops at the first one that fails,
// leaving the later fields at their defaults. The path comes first because deleting needs it even
// for a file that cannot be read.
bool ReplayThumbnailsWidget::GetReplayDetails(const char* fileName, FileInfo& info)
{
    info.mPath = GetReplayFolder() + fileName;
    Buffer buffer;
    if (!VezeAppBase::ReadBufferFromFile(info.mPath, &buffer, false))
        return false;
    ReplayFileHeader header;
    const bool whole = ReadReplayFileHeader(buffer.GetDataPtr(), size_t(buffer.GetDataLen()), header);
    // Heads older than kCaptionVersion give no caption or time to use, so the file's name and its
    // modification time stand in. If stat fails too, the time stays 0.
    if (header.mVersion < ReplayFileHeader::kCaptionVersion)
    {
        info.mCaption = StringToWString(GetFileName(fileName, true));
        struct stat status = {};
        if (stat(info.mPath.c_str(), &status) == 0)
            info.mTime = static_cast<int>(status.st_mtime);
    }
    else
    {
        info.mCaption = header.mCaption;
        info.mTime = header.mTime;
    }
    // Set before the check on the whole head, so a file with a damaged head still shows its
    // caption and date.
    info.mDate = FormatDate(mApp, info.mTime);
    if (!whole)
        return false;

    // The level is looked up by name and its numbers are taken from the current stage data. A name
    // that is no longer known leaves the stage and level at 0 and the details empty.
    LevelInfo* level = mManagers.Stages().GetLevelInfoByName(header.mLevelName);
    if (level == nullptr)
        return false;
    info.mStage = level->mStageNum;
    info.mLevel = level->mLevelNum;
    if (header.mChallengeId == 0)
    {
        // Both numbers are shown counting from 1: stage 2, level 0 reads "Stage 3-1", and stage
        // 11, level 0 reads "Stage 1-1".
        const std::vector<FormatArg> args = {DisplayedStage(info.mStage), info.mLevel + 1,
                                             level->mDisplayName};
        info.mDetails = header.mDuel ? FormatLocalized(mApp, 351, L"Duel: Stage %d-%d: %S", args)
                                     : FormatLocalized(mApp, 352, L"Stage %d-%d: %S", args);
        return true;
    }
    TrophyInfo* challenge = mManagers.Trophies().GetTrophyInfoById(header.mChallengeId);
    if (challenge == nullptr)
        return false;
    info.mDetails = Localized(mApp, 350, L"Challenge: ") + challenge->mName;
    return true;
}

// There is a gap between rows but none after the last, so one gap is taken off: three rows make
// three heights and two gaps. An empty list returns early, as the formula would give a negative
// height.
int ReplayThumbnailsWidget::GetPreferredHeight() const
{
    if (mFiles.empty())
        return 0;
    return int(mFiles.size()) * RowStride() - REPLAY_FILE_ROW_GAP_W;
}

// The rectangle is in the list's own coordinates and leaves out the gap below the row.
TRect<int> ReplayThumbnailsWidget::GetRowRect(int row) const
{
    return TRect<int>(0, row * RowStride(), mWidth, ROW_HEIGHT);
}

// Takes the row out of the list only; the file is FinishDeleteFile's business. The list is resized
// before the scroller is told, so that the scroller measures the new height.
void ReplayThumbnailsWidget::RemoveSelectedItem()
{
    if (mSelIndex < 0 || mSelIndex >= int(mFiles.size()))
        return;
    mFiles.erase(mFiles.begin() + mSelIndex);
    Resize(mX, mY, mWidth, GetPreferredHeight());
    if (mScroller != nullptr)
        mScroller->ClientSizeChanged();
    // The index stays put, which selects the row that followed the removed one. Removing the last
    // of three gives min(2, 1) = 1, and removing the only row gives -1, the value for no
    // selection.
    mSelIndex = std::min(mSelIndex, int(mFiles.size()) - 1);
}

// Selects the row under the mouse and scrolls it fully into view. A click in the gap counts for
// the row above it, because the division is by the whole stride.
void ReplayThumbnailsWidget::MouseUp(int x, int y, int)
{
    // Negative heights must be turned away before the division: it rounds towards zero, so a click
    // slightly above the list would otherwise land on row 0.
    if (x <= REPLAY_FILE_THUMB_INSET_W || y < 0)
        return;
    const int row = y / RowStride();
    if (row >= int(mFiles.size()))
        return;
    mSelIndex = row;
    if (mScroller != nullptr)
        mScroller->ScrollRectIntoView(GetRowRect(row), true);
}

void ReplayThumbnailsWidget::Draw(Graphics* g)
{
    // The thumbnails come back when a board made for playing a file let their pictures go.
    if (mResources != nullptr)
        mResources->LoadQuickplayResources();
    const int viewHeight = mScroller != nullptr ? mScroller->mHeight : mHeight;
    // The scroller moves the list up by making mY negative, so -mY is the first visible line in
    // list coordinates. With mY = -300 and a view 600 high, only rows touching 300 to 900 are
    // drawn.
    const TRect<int> visible(0, -mY, mWidth, viewHeight);
    for (int row = 0; row < int(mFiles.size()); ++row)
    {
        if (GetRowRect(row).Intersects(visible))
            DrawRow(g, row);
    }
}

void ReplayThumbnailsWidget::DrawRow(Graphics* g, int row)
{
    const FileInfo& info = mFiles[size_t(row)];
    const bool selected = row == mSelIndex;
    const TRect<int> rect = GetRowRect(row);
    const bool second = info.mStage > kLastFirstEditionStage;
    // The second edition's stages are counted from that edition's first stage here, with the
    // second argument telling the editions apart.
    const int colour = GetColorForStage(second ? info.mStage - kFirstSecondEditionStage : info.mStage,
                                        second ? 1 : 0, false);

    TRect<int> inner = rect;
    inner.Inflate(-3, -3);
    if (IMAGE_DLG_GROUPRECT != nullptr)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(colour, 127));
        MyDrawImageBox(g, rect, IMAGE_DLG_GROUPRECT);
        // The selected row gets a second, more opaque box laid over the first, three units smaller
        // on each side. Colourizing is switched off afterwards so that the logo and thumbnail keep
        // their own colours.
        if (selected)
        {
            g->SetColor(Color(colour, 200));
            MyDrawImageBox(g, inner, IMAGE_DLG_GROUPRECT);
        }
        g->SetColorizeImages(false);
    }
    Image* logo = second ? IMAGE_DLG_REPLAY_LOGO_VOVOZE : IMAGE_DLG_REPLAY_LOGO_GORVEL;
    if (logo != nullptr)
        g->DrawImage(logo, inner.mX + inner.mWidth - logo->GetWidth(),
                     inner.mY + (inner.mHeight - logo->GetHeight()) / 2);

    const TRect<int> thumb(REPLAY_FILE_THUMB_INSET_W, rect.mY + REPLAY_THUMB_Y_OFFSET, REPLAY_FILE_THUMB_W,
                           REPLAY_FILE_THUMB_H);
    DrawLevelThumbnail(g, info.mStage, info.mLevel, thumb);
    if (selected)
    {
        g->SetColor(Color(0xFFFF00));
        // Two outlines, the second one unit further out on each side, give the selected thumbnail
        // a thicker frame than the single grey one.
        g->DrawRect(thumb.mX, thumb.mY, thumb.mWidth - 1, thumb.mHeight - 1);
        g->DrawRect(thumb.mX - 1, thumb.mY - 1, thumb.mWidth + 1, thumb.mHeight + 1);
    }
    else
    {
        g->SetColor(Color(0x808080));
        g->DrawRect(thumb.mX, thumb.mY, thumb.mWidth - 1, thumb.mHeight - 1);
    }

    const int textX =
        thumb.mX + REPLAY_FILE_THUMB_W + REPLAY_FILE_THUMBNAIL_GAP_EXTRA_W + REPLAY_FILE_THUMB_GAP_W;
    const int textY = thumb.mY + DIALOG_REPLAY_FILE_DETAILS_OFFSET_Y;
    if (Font* font = FONT_OVERLOAD16OUTLINE)
    {
        g->SetFont(font);
        g->SetColor(Color(0xFFFFFF));
        // The caption is shortened for drawing only; info.mCaption stays whole, because the
        // caption dialog starts from it.
        g->DrawString(FitCaption(font, info.mCaption, REPLAY_FILE_THUMBNAIL_MAX_STR_W), textX,
                      textY + font->GetLineSpacing() / 2);
    }
    if (Font* font = FONT_BUTTON)
    {
        SetButtonFontColor(3, 1.0f);
        g->SetFont(font);
        g->SetColor(Color(0xFFFFFF));
        const auto [line1, line2] = SplitDetails(info.mDetails);
        g->DrawString(line1, textX, textY + REPLAY_FILE_THUMB_H / 3 + font->GetAscent() / 2);
        g->DrawString(line2, textX, textY + (2 * REPLAY_FILE_THUMB_H) / 3 + font->GetAscent() / 2 - 5);
    }
    if (Font* font = FONT_SMALL)
    {
        g->SetFont(font);
        g->SetColor(Color(selected ? 0x000000 : 0xFFFFFF));
        g->DrawString(info.mDate, textX, inner.mY + inner.mHeight - font->GetDescent());
    }
}

// ---- the dialog

ReplayFileDialog::ReplayFileDialog(VezeApp& app, ScreenFlow& flow, PlayerQuestions& questions,
                                   PageResources& resources, GameManagers& managers, Replays& replays)
    : ZozuvaDialog(&app, kDialogId, true, Localized(&app, 353, L"Show Replay"), VezeString(), VezeString(), 2),
      mApp(app), mFlow(flow), mQuestions(questions), mResources(resources), mReplays(replays),
      mBoard(flow.CurrentBoard())
{
    // Has to be set before the list is measured, since every row position and the list's height
    // are worked out from it.
    ROW_HEIGHT = REPLAY_FILE_THUMB_H + REPLAY_FILE_CAPTION_H + 2 * REPLAY_FILE_THUMB_GAP_W +
                 REPLAY_FILE_THUMB_H_IPAD_OFFSET;
    resources.UnloadMainMenuResources();
    resources.LoadQuickplayResources();
    mScroller = new ZozuvaScrollWidget();
    mThumbnails = new ReplayThumbnailsWidget(&app, managers);
    mThumbnails->mScroller = mScroller;
    mThumbnails->mResources = &resources;
    mScroller->AddWidget(mThumbnails);
    mEditButton = MakeButton(&mApp, kEditId, this, Localized(&mApp, 354, L"Edit"), nullptr);
    mDeleteButton = MakeButton(&mApp, kDeleteId, this, Localized(&mApp, 355, L"Delete"), nullptr);
    // The rows must be loaded before the first Resize, which takes the list's height from their
    // number.
    mThumbnails->LoadReplayInfo();
    if (mYesButton)
        mYesButton->mLabel = Localized(&mApp, 356, L"Play");
    if (mNoButton)
        mNoButton->mLabel = Localized(&mApp, 357, L"Main Menu");
    AddWidget(mScroller);
    AddWidget(mDeleteButton);
    AddWidget(mEditButton);
}

// The scroller, with the list inside it, and the Edit and Delete buttons were created with new in
// the constructor. This class deletes none of them by name, so they depend on this call.
ReplayFileDialog::~ReplayFileDialog()
{
    RemoveAllWidgets(true, true);
}

int ReplayFileDialog::GetPreferredHeight(int)
{
    return SCREEN_HEIGHT;
}

// The base class goes first because the rest builds on the places it gives the dialog and its Play
// button. Edit and Delete are then placed by subtracting the dialog's origin: with the dialog at y
// 100 and Play at y 900, 80 high, Play is at 800 inside the dialog and Edit at 720.
void ReplayFileDialog::Resize(int x, int y, int width, int height)
{
    ZozuvaDialog::Resize(x, y, width, height);
    // Edit and Delete stand over Play and Main Menu, the size of those. The dialog's own buttons
    // live in the manager's coordinates, the children in the dialog's.
    if (mYesButton && mNoButton)
    {
        // Main Menu the size of Play, right beside it.
        mNoButton->Resize(mYesButton->mX + mYesButton->mWidth, mYesButton->mY, mYesButton->mWidth,
                          mYesButton->mHeight);
        const TRect<int> play(mYesButton->mX - mX, mYesButton->mY - mY, mYesButton->mWidth,
                              mYesButton->mHeight);
        const TRect<int> menu(mNoButton->mX - mX, mNoButton->mY - mY, mNoButton->mWidth, mNoButton->mHeight);
        mEditButton->Resize(play.mX, play.mY - play.mHeight, play.mWidth, play.mHeight);
        mDeleteButton->Resize(menu.mX, menu.mY - menu.mHeight, menu.mWidth, menu.mHeight);
    }
    const int listWidth = mWidth - REPLAY_FILE_DIALOG_OFFSET_W;
    // The list takes its full height, however tall, and the scroller shows a fixed window onto it.
    // ClientSizeChanged comes last, when both sizes are known.
    mThumbnails->Resize(0, 0, listWidth, mThumbnails->GetPreferredHeight());
    mScroller->Resize(REPLAY_FILE_DIALOG_X, REPLAY_FILE_DIALOG_Y, listWidth, REPLAY_FILE_SCROLL_H);
    mScroller->ClientSizeChanged();
}

void ReplayFileDialog::Draw(Graphics* g)
{
    ZozuvaDialog::Draw(g);
    if (IMAGE_DLG_TEXTRECT == nullptr)
        return;
    TRect<int> frame(mScroller->mX, mScroller->mY, mScroller->mWidth, mScroller->mHeight);
    frame.Inflate(6, 6);
    g->SetColorizeImages(true);
    g->SetColor(Color(0x000000, 127));
    MyDrawImageBox(g, frame, IMAGE_DLG_TEXTRECT);
    g->SetColorizeImages(false);
}

// Gives null when nothing is selected or the index is out of range, so callers must check. The
// pointer leads into mFiles and is no longer valid once a row is removed or the list is reloaded.
ReplayThumbnailsWidget::FileInfo* ReplayFileDialog::Selected()
{
    const int index = mThumbnails->mSelIndex;
    if (index < 0 || index >= int(mThumbnails->mFiles.size()))
        return nullptr;
    return &mThumbnails->mFiles[size_t(index)];
}

void ReplayFileDialog::ButtonDepress(int id)
{
    switch (id)
    {
    case kEditId:
        OpenCaptionDialog();
        break;
    case kDeleteId:
        OpenDeleteDialog();
        break;
    case ID_YES:
        // The list closes only if the replay has really started; with no selection or an
        // unreadable file it stays open.
        if (HandleYes(false))
            KillDialog();
        break;
    case ID_NO:
        // mFlow is read after KillDialog, so this dialog object has to outlive that call.
        KillDialog();
        mFlow.ShowMainMenu();
        break;
    default:
        break;
    }
}

void ReplayFileDialog::OpenCaptionDialog()
{
    const ReplayThumbnailsWidget::FileInfo* row = Selected();
    if (row == nullptr)
        return;
    auto* dialog = new EditDialog(&mApp, kCaptionDialogId, Localized(&mApp, 366, L"Edit Replay"),
                                  Localized(&mApp, 367, L"Enter a description for this replay."), false);
    if (dialog->mYesButton)
        dialog->mYesButton->mLabel = Localized(&mApp, 573, L"OK");
    if (dialog->mNoButton)
        dialog->mNoButton->mLabel = Localized(&mApp, 574, L"Cancel");
    // With this dialog as listener, the answer comes back through DialogButtonDepress under
    // kCaptionDialogId.
    dialog->mListener = this;
    dialog->SetString(row->mCaption);
    dialog->mExtraEditOffsetY = DIALOG_SAVE_REPLAY_EDIT_EXTRA_OFFSET_Y;
    dialog->mContentInsets.mBottom /= 2;
    PositionDialog(&mApp, dialog, SCREEN_WIDTH, false, -1);
    mApp.AddDialog(kCaptionDialogId, dialog);
}

void ReplayFileDialog::OpenDeleteDialog()
{
    if (Selected() == nullptr)
        return;
    Dialog* dialog =
        mApp.DoDialog(kDeleteDialogId, true, Localized(&mApp, 362, L"Delete Replay?"),
                      Localized(&mApp, 363, L"Are you sure you want to delete the replay?"), VezeString(), 1);
    if (dialog == nullptr)
        return;
    if (dialog->mYesButton)
        dialog->mYesButton->mLabel = Localized(&mApp, 364, L"Delete");
    if (dialog->mNoButton)
        dialog->mNoButton->mLabel = Localized(&mApp, 365, L"Cancel");
    dialog->mListener = this;
    RepositionDialog(dialog);
}

// Handles the answers to the caption and delete questions. A caption that could not be written
// keeps its dialog open with the typed text; the delete question closes whatever happens to the
// file.
void ReplayFileDialog::DialogButtonDepress(int dialogId, int buttonId)
{
    if (dialogId == kCaptionDialogId)
    {
        if (buttonId != ID_YES || FinishRenameFile())
            mQuestions.DoScrollOff(kCaptionDialogId);
    }
    else if (dialogId == kDeleteDialogId)
    {
        if (buttonId == ID_YES)
            FinishDeleteFile();
        mQuestions.DoScrollOff(kDeleteDialogId);
    }
}

// True means that the caption dialog may close, not that something was changed: it is also the
// answer for an empty or unchanged caption. The comparison ignores case, so an edit that alters
// only capitals counts as unchanged.
bool ReplayFileDialog::FinishRenameFile()
{
    auto* dialog = dynamic_cast<EditDialog*>(mApp.GetDialog(kCaptionDialogId));
    ReplayThumbnailsWidget::FileInfo* row = Selected();
    if (dialog == nullptr || row == nullptr)
        return true;
    const VezeString caption = dialog->GetString();
    if (caption.empty() || wcsicmp(caption.c_str(), row->mCaption.c_str()) == 0)
        return true;
    if (!ChangeReplayCaption(row->mPath, caption))
        return false;
    // The row follows the file, so the list never shows a caption that was not saved. Its time is
    // left alone and the row keeps its place.
    row->mCaption = caption;
    return true;
}

void ReplayFileDialog::FinishDeleteFile()
{
    const ReplayThumbnailsWidget::FileInfo* row = Selected();
    // The row goes only once the file is gone: a removal that fails leaves it, and says nothing.
    if (row == nullptr || !ErasePlayerFileAndWait(row->mPath))
        return;
    // This must come last, as it erases the record that row points to.
    mThumbnails->RemoveSelectedItem();
}

bool ReplayFileDialog::LoadFile(const std::string& path)
{
    return mBoard != nullptr && mBoard->LoadReplayFile(path);
}

// Starts the selected replay and returns true once it is playing. A board made here is kept in
// mBoard, so a second try after a failure uses the same one, and KillDialog finds it there to hand
// over the focus.
bool ReplayFileDialog::HandleYes(bool)
{
    const ReplayThumbnailsWidget::FileInfo* row = Selected();
    if (row == nullptr)
        return false;
    if (mBoard == nullptr)
        mBoard = mReplays.AddReplayBoard();
    // A file that is gone or damaged leaves the list up, with its selection, under the message.
    if (!VezeAppBase::FileExists(row->mPath) || !LoadFile(row->mPath))
    {
        Dialog* dialog =
            mApp.DoDialog(kOpenErrorDialogId, true, Localized(&mApp, TextId::kFileError, L"File Error"),
                          Localized(&mApp, 360, L"Unable to open replay file."),
                          Localized(&mApp, TextId::kFileErrorOk, L"Ok"), 3);
        if (dialog != nullptr)
            RepositionDialog(dialog);
        return false;
    }
    // The level image cache stays: the board that plays the file draws with its pictures.
    mBoard->PlayReplayFromList();
    mReplays.ShowReplayFromList(*mBoard);
    return true;
}

// Closes the list and wakes the board behind it, if there is one. The board pointer is copied
// first so that no member is needed after the application has been told to drop this dialog.
void ReplayFileDialog::KillDialog()
{
    AppBoard* board = mBoard;
    // Released here rather than on deletion, which may come while the application itself is
    // going away.
    mResources.UnloadQuickplayResources();
    mApp.KillDialog(kDialogId);
    if (board == nullptr)
        return;
    // Play has already cleaned the screens away, this list with them: the board's own manager
    // gives it the keys and the wheel.
    if (WidgetManager* manager = board->mWidgetManager)
        manager->SetFocus(board);
    board->Pause(false);
}

// Places a question just above the Edit button, whose mY is relative to this dialog and so needs
// mY added. It goes no higher than 10 or this dialog's top: with Edit at 720 and the dialog at 0,
// a question 300 high stands at 420, and one 750 high at 10 instead of -30.
void ReplayFileDialog::RepositionDialog(Dialog* dialog)
{
    const int y = std::max({mEditButton->mY + mY - dialog->mHeight, 10, mY});
    dialog->Move(dialog->mX, y);
    if (auto* game = dynamic_cast<ZozuvaDialog*>(dialog))
        game->DoScroll(1);
}

// The dialog is made by Replays and then looked up by its id, so the result is null if none is
// open under it.
ReplayFileDialog* DoReplayFileDialog(VezeApp& app, Replays& replays)
{
    replays.DoReplayFileDialog(false);
    return dynamic_cast<ReplayFileDialog*>(app.GetDialog(ReplayFileDialog::kDialogId));
}

} // namespace Veze
