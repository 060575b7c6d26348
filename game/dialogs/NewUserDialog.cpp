// The player-name dialog: the certificate and the rename form, the name filter and the stamp.
#include "game/dialogs/NewUserDialog.h"
#include "framework/util/Log.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/Transform.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/Achievements.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerQuestions.h"
#include "game/data/ScreenFlow.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/WallClock.h"
#include "game/kit/ZozuvaCommon.h"

#include <cstdio>
#include <cwctype>

namespace Veze
{
namespace
{

constexpr int kNameButtonMode = 2;
// Counts below this draw the stamp enlarged and shrinking; from this count on it stands at its own
// size.
constexpr int kStampGrowCount = 20;

} // namespace

VezeString FormatCertificateDate(const VezeString& pattern, const std::tm& local)
{
    VezeString text;
    // Each pattern letter is replaced by itself, so a pattern needs one letter per part: "m/d/y"
    // on 5 March 2011 gives "3/5/2011", while "yy" would write the year twice. tm_year counts from
    // 1900 and tm_mon from 0, hence the two additions.
    for (const wchar_t c : pattern)
    {
        const wchar_t lower = static_cast<wchar_t>(std::towlower(c));
        if (lower == L'y')
            text += std::to_wstring(local.tm_year + 1900);
        else if (lower == L'm')
            text += std::to_wstring(local.tm_mon + 1);
        else if (lower == L'd')
            text += std::to_wstring(local.tm_mday);
        else
            text += c;
    }
    return text;
}

// RENAME picks the dialog id, and Answer later reads that id to tell a rename from a new player.
// CERTIFICATE only chooses the look, so the two flags are independent here.
NewUserDialog::NewUserDialog(VezeApp& app, const GameSettings& settings, ScreenFlow& flow,
                             PlayerQuestions& questions, Achievements& achievements, bool rename,
                             bool certificate, bool unused)
    : ZozuvaDialog(&app, rename ? kRenameDialogId : kCreateDialogId, true,
                   rename ? Localized(&app, 324, L"Rename User") : Localized(&app, 325, L"New User"),
                   Localized(&app, 326, L"Please enter your name."), L"", kNameButtonMode),
      mApp(app), mSettings(settings), mFlow(flow), mQuestions(questions), mAchievements(achievements),
      mCertificate(certificate)
{
    // Without the certificate image the width falls back to the plain form's, so mWidth is usable
    // either way.
    mWidth = mCertificate && IMAGE_CERTIFICATE != nullptr ? IMAGE_CERTIFICATE->GetWidth()
                                                          : NEWUSER_NOCERTIFICATE_W;
    mNameWidget = CreateEditWidget(0, this, false);
    mNameWidget->SetFont(FONT_PLAIN);
    mNameWidget->mMaxChars = kMaxNameChars;
    mNameWidget->mAutoCapitalizationType = AUTO_CAPITALIZATION_TYPE(1);
    mNameWidget->mReturnKeyAlwaysEnabled = true;
    if (mCertificate)
    {
        mNameWidget->SetColor(2, Color(0x00, 0x00, 0x60));
        mNameWidget->SetColor(3, Color(0x00, 0x00, 0x80));
        mNameWidget->SetColor(4, Color(0xFF, 0xFF, 0xFF));
        // The date is taken once, here; a form left open past midnight keeps the day it was
        // opened.
        mDateText = FormatCertificateDate(Localized(&mApp, 10001, L"m/d/y"), GetLocalWallTime());
    }
    // Both buttons start hidden; finishing the text in the field answers the dialog through
    // EditWidgetText instead.
    if (mNoButton)
        mNoButton->SetVisible(false);
    if (mYesButton)
        mYesButton->SetVisible(false);
}

NewUserDialog::~NewUserDialog()
{
    // The name field was added to the manager and not to this dialog, so removing the dialog's
    // children does not cover it and it is deleted separately.
    RemoveAllWidgets(true, false);
    delete mNameWidget;
}

void NewUserDialog::AddedToManager(WidgetManager* manager)
{
    ZozuvaDialog::AddedToManager(manager);
    // The field is the dialog's sibling in the manager, not its child. It therefore has to be
    // added, removed, placed and moved by hand alongside the dialog.
    manager->AddWidget(mNameWidget);
    mFocusPending = true;
}

void NewUserDialog::RemovedFromManager(WidgetManager* manager)
{
    ZozuvaDialog::RemovedFromManager(manager);
    manager->RemoveWidget(mNameWidget);
}

void NewUserDialog::Resize(int x, int y, int width, int height)
{
    ZozuvaDialog::Resize(x, y, width, height);
    // The field's place is in the manager's coordinates, so the dialog's own offset is added; on
    // the certificate only y follows the dialog and x is fixed. In the plain form the W constant
    // is a margin taken off the dialog's width, not the field's width.
    if (mCertificate)
        mNameWidget->Resize(NEWUSER_CERTIFICATE_NAME_EDIT_X, mY + NEWUSER_CERTIFICATE_NAME_EDIT_Y,
                            NEWUSER_CERTIFICATE_NAME_EDIT_W, NEWUSER_CERTIFICATE_NAME_EDIT_H);
    else
        mNameWidget->Resize(mX + NEWUSER_NOCERTIFICATE_NAME_EDIT_X, mY + NEWUSER_NOCERTIFICATE_NAME_EDIT_Y,
                            mWidth - NEWUSER_NOCERTIFICATE_NAME_EDIT_W, NEWUSER_NOCERTIFICATE_NAME_EDIT_H);
}

int NewUserDialog::GetPreferredHeight(int width)
{
    if (mCertificate)
        return IMAGE_CERTIFICATE != nullptr ? IMAGE_CERTIFICATE->GetHeight() : 0;
    return ZozuvaDialog::GetPreferredHeight(width) + NEWUSER_NOCERTIFICATE_PADDING_H;
}

void NewUserDialog::Update()
{
    // The field does not move with the dialog by itself, so each update puts it back on the
    // certificate at the current mY.
    if (mCertificate)
        mNameWidget->Move(mNameWidget->mX, mY + NEWUSER_CERTIFICATE_NAME_EDIT_Y);
    // Focus waits until the dialog has stopped scrolling and then for two more updates:
    // mFocusDelay goes 2, 1, 0 and the third resting update gives the field the focus.
    if (mFocusPending && !IsScrolling())
    {
        if (mFocusDelay == 0)
        {
            if (mWidgetManager != nullptr)
                mWidgetManager->SetFocus(mNameWidget);
            mFocusPending = false;
        }
        else
        {
            --mFocusDelay;
        }
    }
    ZozuvaDialog::Update();
    // DoApproved only raises the flag; the count and the sound start here. The count test keeps
    // the sound from repeating while the stamp is showing.
    if (mApproved && mStampCount < 1)
    {
        mStampCount = 1;
        mApp.PlaySample(SOUND_STAMP);
    }
    // Zero means no stamp is running. The update that sets the count to 1 also raises it to 2
    // here, so update n ends at n + 1 and the 129th reaches 130 and closes.
    if (mStampCount != 0 && ++mStampCount >= kStampCloseCount)
        CloseAfterStamp();
}

void NewUserDialog::CloseAfterStamp()
{
    // Both are cleared before the scroll-off; with mApproved still set and the count at 0, the
    // next Update would stamp the form again.
    mStampCount = 0;
    mApproved = false;
    mApp.KillDialog(DialogId::kUserRoster);
    DoScrollOff(true);
    mFlow.FocusMainMenu();
    if (mAchievements.IsGameCenterAvailable())
        mAchievements.ShowGameCenterLogin(true);
}

void NewUserDialog::Draw(Graphics* g)
{
    if (!mCertificate)
    {
        ZozuvaDialog::Draw(g);
        DrawEditBox(g, mNameWidget, mY - 10);
        return;
    }
    if (IMAGE_CERTIFICATE != nullptr)
        g->DrawImage(IMAGE_CERTIFICATE, 0, 0);
    g->SetColor(Color(0x00, 0x00, 0x80));
    g->SetFont(FONT_PLAIN);
    if (FONT_PLAIN != nullptr)
        g->DrawString(mDateText, NEWUSER_CERTIFICATE_DATE_X - FONT_PLAIN->StringWidth(mDateText) / 2,
                      NEWUSER_CERTIFICATE_DATE_Y);
    // The stamp is left to DrawOverlay, because the name field is a separate widget that this
    // method does not draw.
    if (mStampCount > 0)
        DeferOverlay(0);
}

Image* NewUserDialog::StampImage() const
{
    // Each edition's main menu brings its own stamp; a first start shows the first edition's.
    Image* second = IMAGE_MM_VOVOZE_APPROVEDSTAMP;
    Image* first = IMAGE_MM_APPROVEDSTAMP;
    if (mSettings.mVovozeSkin)
        return second != nullptr ? second : first;
    // Null when neither stamp is loaded, which DrawOverlay checks for.
    return first != nullptr ? first : second;
}

void NewUserDialog::DrawOverlay(Graphics* g)
{
    Image* stamp = StampImage();
    if (mStampCount <= 0 || stamp == nullptr)
        return;
    Transform transform;
    if (mStampCount < kStampGrowCount)
    {
        // Falls in a straight line towards 1: count 2 gives 2.8, count 10 gives 2.0 and count 19
        // gives 1.1. The cast keeps the division from being done in integers, which would give 0
        // for all these counts.
        const float scale = 1.0f + 2.0f * (1.0f - static_cast<float>(mStampCount) / kStampGrowCount);
        transform.Scale(scale, scale);
    }
    g->DrawImageTransform(stamp, transform, static_cast<float>(NEWUSER_APPROVED_STAMP_X),
                          static_cast<float>(NEWUSER_APPROVED_STAMP_Y));
}

void NewUserDialog::KeyboardDidHide(TRect<int>& rect)
{
    LogFormat(LogLevel::Debug, "game", "keyboard hidden!");
}

void NewUserDialog::ButtonDepress(int id)
{
    if (id != ID_YES && id != ID_NO)
        return;
    mResult = id;
    Answer(id == ID_YES);
}

void NewUserDialog::EditWidgetText(int id, const VezeString& text)
{
    // The text passed in is not used; GetName reads the field itself.
    Answer(true);
}

void NewUserDialog::Answer(bool ok)
{
    if (mId == kRenameDialogId)
        mQuestions.FinishRenameUserDialog(ok);
    else
        mQuestions.FinishCreateUserDialog(ok);
}

bool NewUserDialog::AllowChar(int id, wchar_t c)
{
    // The caret encloses colour codes in the game's texts, so it may not be part of a name.
    if (c == L'^')
        return false;
    // The game's own letter test, never the C library's (undefined past 255): a name is kept a
    // byte a letter, so letters past Latin-1 and every emoji are refused.
    return Veze::isalnum(c) || c == L' ';
}

std::string NewUserDialog::GetName()
{
    const VezeString& text = mNameWidget->mString;
    VezeString name;
    // Starting as if after a space drops leading spaces, and a run of spaces keeps only its first:
    // "  Al  Bo " becomes "Al Bo ", and the check after the loop takes off the last one.
    bool afterSpace = true;
    for (const wchar_t c : text)
    {
        if (c == L' ')
        {
            if (!afterSpace)
                name += c;
            afterSpace = true;
        }
        else
        {
            name += c;
            afterSpace = false;
        }
    }
    // Runs are already collapsed, so at most one space can be left at the end. A field of spaces
    // alone gives an empty name.
    if (!name.empty() && name.back() == L' ')
        name.pop_back();
    return WStringToBytes(name);
}

void NewUserDialog::SetName(const VezeString& name)
{
    mNameWidget->SetText(name);
}

void NewUserDialog::DoApproved()
{
    mApproved = true;
}

} // namespace Veze
