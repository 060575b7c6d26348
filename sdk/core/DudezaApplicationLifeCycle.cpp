// The services SDK's application life-cycle component.
#include "sdk/core/DudezaApplicationLifeCycle.h"

#include "framework/platform/NotificationCenter.h"
#include "sdk/core/DudezaBase.h"
#include "sdk/core/DudezaLog.h"

#include <algorithm>

namespace Dudeza
{

namespace
{

// Turns the application's life-cycle notifications into calls on the core and on the registered
// observers. hookNotification subscribes a handler per notification, each handler runs a notify
// method, and performOnObservers passes the event on in the order of registration. Launch and
// foreground reach the core before the observers, background and terminate after them; inactive
// and active go to the observers alone. The ids in mHooks and the m_useOSNotification flag have to
// agree, or a notification is handled twice or not at all. Launch data is first reduced to its
// std::string values, and entries of other types are dropped.
InfoMap ToInfoMap(const Veze::UserInfo& userInfo)
{
    InfoMap map;
    for (const auto& [key, value] : userInfo)
        if (const auto* text = std::any_cast<std::string>(&value))
            map[key] = *text;
    return map;
}

} // namespace

DudezaApplicationLifeCycle* DudezaApplicationLifeCycle::getComponent()
{
    DudezaBaseCore* core = DudezaBaseCore::getInstance();
    return core != nullptr ? &core->applicationLifecycle() : nullptr;
}

DudezaApplicationLifeCycleImpl::DudezaApplicationLifeCycleImpl(DudezaBaseCore* core) : m_core(core)
{
    // Hooks directly, because useOSNotification does nothing when the flag already has the wanted
    // value. The flag is then set to match.
    hookNotification();
    m_useOSNotification = true;
}

DudezaApplicationLifeCycleImpl::~DudezaApplicationLifeCycleImpl()
{
    // The handlers hold this object's address, so they have to be removed before it goes.
    unhookNotification();
}

void DudezaApplicationLifeCycleImpl::hookNotification()
{
    Veze::NotificationCenter& center = Veze::NotificationCenter::Default();
    mHooks.push_back(center.AddObserver(Veze::kAppDidFinishLaunchingNotification, [this](const Veze::Notification& n) {
        notifyApplicationLaunch(ToInfoMap(n.mUserInfo));
    }));
    mHooks.push_back(center.AddObserver(Veze::kAppDidEnterBackgroundNotification,
                                        [this](const Veze::Notification&) { notifyApplicationBackground(); }));
    mHooks.push_back(center.AddObserver(Veze::kAppWillEnterForegroundNotification,
                                        [this](const Veze::Notification&) { notifyApplicationForeground(); }));
    mHooks.push_back(center.AddObserver(Veze::kAppWillResignActiveNotification,
                                        [this](const Veze::Notification&) { notifyApplicationInactive(); }));
    mHooks.push_back(center.AddObserver(Veze::kAppDidBecomeActiveNotification,
                                        [this](const Veze::Notification&) { notifyApplicationActive(); }));
    mHooks.push_back(center.AddObserver(Veze::kAppWillTerminateNotification,
                                        [this](const Veze::Notification&) { notifyApplicationTerminate(); }));
}

void DudezaApplicationLifeCycleImpl::unhookNotification()
{
    Veze::NotificationCenter& center = Veze::NotificationCenter::Default();
    for (uint64_t hook : mHooks)
        center.RemoveObserver(hook);
    // With the ids cleared, a second unhook finds nothing to remove; setup, teardown and the
    // destructor rely on that.
    mHooks.clear();
}

void DudezaApplicationLifeCycleImpl::useOSNotification(bool use)
{
    // Without this test a second call with true would subscribe the handlers again, and each event
    // would be reported twice.
    if (use == m_useOSNotification)
        return;
    m_useOSNotification = use;
    if (use)
        hookNotification();
    else
        unhookNotification();
}

void DudezaApplicationLifeCycleImpl::setup()
{
    // Listen once to each notification, however often the stages ran before.
    if (m_useOSNotification)
    {
        unhookNotification();
        hookNotification();
    }
}

void DudezaApplicationLifeCycleImpl::teardown()
{
    // The observers are forgotten and have to register again, but the flag keeps its value, so a
    // later setup hooks the notifications again if it was on.
    m_observers.clear();
    if (m_useOSNotification)
        unhookNotification();
}

template <typename Call>
void DudezaApplicationLifeCycleImpl::performOnObservers(Call call)
{
    // A copy: an observer may unregister itself while it is called.
    const std::vector<DudezaApplicationLifecycleObserver*> observers = m_observers;
    // The copy holds plain pointers: an observer that another one unregisters during the round is
    // still called, so it must stay alive until the round ends. One registered during the round is
    // first called at the next event.
    for (DudezaApplicationLifecycleObserver* observer : observers)
        call(*observer);
}

void DudezaApplicationLifeCycleImpl::notifyApplicationLaunch(const InfoMap& launchOptions)
{
    // The core comes first, so it has handled the launch by the time the observers hear of it.
    if (m_core != nullptr)
        m_core->onApplicationLaunchWithOptions(launchOptions);
    performOnObservers([&](DudezaApplicationLifecycleObserver& o) { o.onApplicationLaunchWithOptions(launchOptions); });
}

void DudezaApplicationLifeCycleImpl::notifyApplicationBackground()
{
    // The reverse of the foreground order: observers finish their work before the core goes to the
    // background.
    performOnObservers([](DudezaApplicationLifecycleObserver& o) { o.onApplicationBackground(); });
    if (m_core != nullptr)
        m_core->onApplicationBackground();
}

void DudezaApplicationLifeCycleImpl::notifyApplicationForeground()
{
    if (m_core != nullptr)
        m_core->onApplicationForeground();
    performOnObservers([](DudezaApplicationLifecycleObserver& o) { o.onApplicationForeground(); });
}

void DudezaApplicationLifeCycleImpl::notifyApplicationInactive()
{
    // The flag changes before the observers run, so a push notification reported from one of them
    // already sees the new state.
    mAppActive = false;
    performOnObservers([](DudezaApplicationLifecycleObserver& o) { o.onApplicationInactive(); });
}

void DudezaApplicationLifeCycleImpl::notifyApplicationActive()
{
    mAppActive = true;
    performOnObservers([](DudezaApplicationLifecycleObserver& o) { o.onApplicationActive(); });
}

void DudezaApplicationLifeCycleImpl::notifyApplicationTerminate()
{
    performOnObservers([](DudezaApplicationLifecycleObserver& o) { o.onApplicationTerminate(); });
    // The core may destroy itself (and this component with it) here: nothing follows.
    if (m_core != nullptr)
        m_core->onApplicationTerminate();
}

bool DudezaApplicationLifeCycleImpl::notifyApplicationOpenedByUrl(const std::string& url,
                                                                  const std::string& sourceApplication,
                                                                  const std::string& annotation)
{
    DudezaLog::getComponent().writeSource(
        DUDEZA_LOG_DEBUG, this, "notifyApplicationOpenedByUrlWithApplication(%s) url(%s) sourceApp(%s) annotation(%s)",
        "application", url.c_str(), sourceApplication.c_str(), annotation.c_str());
    // Two rounds: every observer is told of the URL, then they are asked in turn whether they
    // handle it. If the second of three says yes, the third is not asked and the result is true.
    performOnObservers([&](DudezaApplicationLifecycleObserver& o) {
        o.onApplicationOpenedByUrl(url, sourceApplication, annotation);
    });
    // Copied anew, so registrations changed during the first round count in this one.
    const std::vector<DudezaApplicationLifecycleObserver*> observers = m_observers;
    for (DudezaApplicationLifecycleObserver* observer : observers)
        if (observer->handleApplicationOpenedByUrl(url, sourceApplication, annotation))
            return true;
    return false;
}

void DudezaApplicationLifeCycleImpl::notifyPushNotificationReceived(const InfoMap& userInfo)
{
    // Joins the entries for the log only, as in "a = 1, b = 2".
    std::string described;
    for (const auto& [key, value] : userInfo)
        described += (described.empty() ? "" : ", ") + key + " = " + value;
    DudezaLog::getComponent().writeSource(DUDEZA_LOG_DEBUG, this,
                                          "notifyPushNotificationReceivedWithApplication(%s) userInfo({%s})",
                                          "application", described.c_str());
    InfoMap info = userInfo;
    // An active application gives "FALSE", an inactive one "TRUE". An entry already received under
    // this key is overwritten, in the copy and not in the caller's map.
    info[DUDEZA_DICTIONARY_KEY_APPRESUME_FROM_PN] = mAppActive ? "FALSE" : "TRUE";
    performOnObservers([&](DudezaApplicationLifecycleObserver& o) { o.onPushNotificationReceivedWithUserInfo(info); });
}

void DudezaApplicationLifeCycleImpl::registerApplicationLifecycleObserver(DudezaApplicationLifecycleObserver* observer)
{
    // The pointer is not owned, and null is ignored. An observer registered twice is called twice
    // for each event.
    if (observer != nullptr)
        m_observers.push_back(observer);
}

void DudezaApplicationLifeCycleImpl::unregisterApplicationLifecycleObserver(DudezaApplicationLifecycleObserver* observer)
{
    // Removes every entry for this observer, so one call undoes repeated registrations. It has to
    // happen before the observer is destroyed, since the list would keep a dangling pointer.
    std::erase(m_observers, observer);
}

} // namespace Dudeza
