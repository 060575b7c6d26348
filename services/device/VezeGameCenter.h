// The score service: whether it can be used on this device, signing the local player in, loading
// the player's achievements and reporting achievements as complete. On this machine the service
// is a local one: sign-in succeeds at once, and the player's achievements are kept in the file
// "achievements.txt" in the documents folder, one line per achievement ("<identifier> <percent>"),
// replaced whole on every report. A file that cannot be read, or a damaged one that cannot be set
// aside, is kept as it is: the load says so once and no report writes over it. Each load sets the
// launch tracker's flag, so the game then reports every achievement it has earned, catching up on
// those earned while signed out.
#pragma once

#include <map>
#include <mutex>
#include <string>

namespace Veze
{

inline constexpr const char* kAchievementsFileName = "achievements.txt";
inline constexpr const char* kPlayerAuthenticationDidChangeNotification = "PlayerAuthenticationDidChange";

class VezeGameCenter
{
public:
    struct Achievement
    {
        std::string mIdentifier;
        double mPercentComplete = 0.0;
    };

    static VezeGameCenter& sharedInstance();
    // True when the local service exists, the system version is at least "4.1" and the device
    // model code at least 3; all three are checked on every call.
    static bool isGameCenterAvailable();
    // Whether version, compared number by number, is not lower than minimum ("4.1.1" against
    // "4.1": yes; "10.0" against "6.0": yes).
    static bool IsVersionAtLeast(const std::string& version, const std::string& minimum);

    void authenticateLocalPlayer();
    // Only while signed in: marks the achievement complete and writes the file (unless the last
    // load found a file that has to be kept).
    void reportAchievementWithIdentifier(const std::string& identifier);
    void loadAchievements();
    void registerForAuthenticationNotification();
    void authenticationChanged();
    bool isAuthenticated() const;
    Achievement getAchievementFromIdentifier(const std::string& identifier);
    bool isGameCenterAchievementAvailable(const std::string& identifier) const;
    bool isGameCenterAchievementAvailable() const;
    // Only while signed in: forgets every achievement of the player.
    void resetAchievements();

    // The achievements file ("achievements.txt" in the documents folder).
    static std::string AchievementsFilePath();
    // Signs the player out and forgets the loaded achievements (a new run of the service).
    void Reset();

private:
    VezeGameCenter() = default;
    bool WriteAchievements(const std::map<std::string, Achievement>& achievements) const;

    mutable std::mutex mMutex;
    std::map<std::string, Achievement> mAchievementsDictionary;
    bool mAuthenticated = false;
    // The last load found a file that no write may replace.
    bool mFileKept = false;
    uint64_t mAuthenticationObserver = 0;
};

} // namespace Veze
