// How the services SDK learns what the application does: the life-cycle component listens to
// the platform's six application notifications and forwards each to the SDK core (which stages
// the components) and to the observers that components register with it. Components hear of
// the launch and the foreground before the observers; observers hear of the background and of
// termination while the components are still running.
#pragma once

#include "sdk/core/DudezaComponent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Dudeza
{

class DudezaBaseCore;

inline constexpr const char* DUDEZA_APPLICATION_LIFECYCLE_COMPONENT_ID =
    "com.daraduvov.dudeza.applicationlifecycle";
inline constexpr const char* DUDEZA_DICTIONARY_KEY_APPRESUME_FROM_PN = "app.resume.pn";

class DudezaApplicationLifeCycle : public DudezaComponent
{
public:
    // The core's life-cycle component; null when there is no core.
    static DudezaApplicationLifeCycle* getComponent();

    // True when an observer handled the URL.
    virtual bool notifyApplicationOpenedByUrl(const std::string& url, const std::string& sourceApplication,
                                              const std::string& annotation) = 0;
    virtual void notifyPushNotificationReceived(const InfoMap& userInfo) = 0;
    // The list does not own its observers: an observer unregisters before it goes. One
    // registered twice is called twice.
    virtual void registerApplicationLifecycleObserver(DudezaApplicationLifecycleObserver* observer) = 0;
    virtual void unregisterApplicationLifecycleObserver(DudezaApplicationLifecycleObserver* observer) = 0;
};

class DudezaApplicationLifeCycleImpl final : public DudezaApplicationLifeCycle, public DudezaLogSource
{
public:
    // Starts listening at once.
    explicit DudezaApplicationLifeCycleImpl(DudezaBaseCore* core);
    ~DudezaApplicationLifeCycleImpl() override;

    std::string getComponentId() const override { return DUDEZA_APPLICATION_LIFECYCLE_COMPONENT_ID; }
    std::string getLogSourceTitle() const override { return "AppLifecycle"; }
    void setup() override;
    void teardown() override;

    bool notifyApplicationOpenedByUrl(const std::string& url, const std::string& sourceApplication,
                                      const std::string& annotation) override;
    void notifyPushNotificationReceived(const InfoMap& userInfo) override;
    void registerApplicationLifecycleObserver(DudezaApplicationLifecycleObserver* observer) override;
    void unregisterApplicationLifecycleObserver(DudezaApplicationLifecycleObserver* observer) override;

    bool useOSNotification() const { return m_useOSNotification; }
    // Starts or stops listening when the flag changes.
    void useOSNotification(bool use);
    // Stores the flag only.
    void setUseOSNotification(bool use) { m_useOSNotification = use; }

    void notifyApplicationLaunch(const InfoMap& launchOptions);
    void notifyApplicationBackground();
    void notifyApplicationForeground();
    void notifyApplicationInactive();
    void notifyApplicationActive();
    void notifyApplicationTerminate();

    // The core goes before its components are released: nothing is forwarded to it afterwards.
    void detachCore() { m_core = nullptr; }

private:
    void hookNotification();
    void unhookNotification();
    template <typename Call>
    void performOnObservers(Call call);

    DudezaBaseCore* m_core = nullptr;
    std::vector<DudezaApplicationLifecycleObserver*> m_observers;
    bool m_useOSNotification = false;
    // Whether the application is in front, as the notifications last said.
    bool mAppActive = false;
    std::vector<uint64_t> mHooks;
};

} // namespace Dudeza
