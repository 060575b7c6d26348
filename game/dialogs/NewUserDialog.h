// The player-name dialog: for a new player a certificate with the name field written on it,
// today's date and, once the profile exists, an approval stamp that lands with a sound before the
// form leaves; for a rename a plain game dialog with a framed text box. It only collects and
// cleans the name: its OK and Cancel go to the player questions, which decide what it is used for.
#pragma once

#include "framework/widgets/EditWidget.h"
#include "game/kit/DialogIds.h"
#include "game/kit/ZozuvaDialog.h"

#include <ctime>
#include <string>

namespace Veze
{

class Achievements;
class Image;
class PlayerQuestions;
class ScreenFlow;
class VezeApp;
struct GameSettings;

// The date of LOCAL written by PATTERN: y, m and d (either case) become the year, month and day
// without leading zeros; any other character is copied.
VezeString FormatCertificateDate(const VezeString& pattern, const std::tm& local);

class NewUserDialog : public ZozuvaDialog, public EditListener
{
public:
    static constexpr int kCreateDialogId = DialogId::kCreateUser;
    static constexpr int kRenameDialogId = DialogId::kRenameUser;
    static constexpr int kMaxNameChars = 7;
    // Updates from the approval to the closing, the stamp's first included.
    static constexpr int kStampCloseCount = 130;

    NewUserDialog(VezeApp& app, const GameSettings& settings, ScreenFlow& flow, PlayerQuestions& questions,
                  Achievements& achievements, bool rename, bool certificate, bool unused);
    ~NewUserDialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void KeyboardDidHide(TRect<int>& rect) override;
    using ZozuvaDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    using ZozuvaDialog::DrawOverlay;
    void DrawOverlay(Graphics* g) override;
    int GetPreferredHeight(int width) override;
    // OK and Cancel: the player questions finish the new player or the rename.
    void ButtonDepress(int id) override;

    void EditWidgetText(int id, const VezeString& text) override;
    bool AllowChar(int id, wchar_t c) override;

    // The name without leading, trailing or repeated spaces, narrowed byte by byte.
    std::string GetName();
    void SetName(const VezeString& name);
    // Starts the approval stamp; the form closes 129 updates later.
    void DoApproved();

    VezeApp& mApp;
    const GameSettings& mSettings;
    ScreenFlow& mFlow;
    PlayerQuestions& mQuestions;
    Achievements& mAchievements;
    EditWidget* mNameWidget;
    bool mCertificate;
    VezeString mDateText;
    int mStampCount = 0;
    bool mFocusPending = false;
    bool mApproved = false;
    int mFocusDelay = 2;

private:
    void Answer(bool ok);
    void CloseAfterStamp();
    // The approval stamp of the skin in play, or the other when that one is not loaded.
    Image* StampImage() const;
};

} // namespace Veze
