// The interfaces every part of the services SDK is built from: a component (a long-lived object
// known by a text id, driven through the life-cycle stages), a log source (an object that names
// itself in log lines) and an observer of the application's life cycle. Stage and observer
// operations are optional: the defaults do nothing, which is how a component that does not
// provide an operation is skipped.
#pragma once

#include <map>
#include <string>

namespace Dudeza
{

// Launch options and push-notification information: texts by key.
using InfoMap = std::map<std::string, std::string>;

class DudezaComponent
{
public:
    virtual ~DudezaComponent() = default;

    virtual std::string getComponentId() const = 0;

    virtual void setup() {}
    virtual void restore() {}
    virtual void suspend() {}
    virtual void resume() {}
    virtual void cleanup() {}
    virtual void teardown() {}
    // The core that holds the component is no longer the process-wide one: `injectMock` put
    // another core in its place, or it was destroyed and, after `revive`, `getInstance` makes a
    // fresh one. The old core is kept only for late callbacks: whatever the component still has
    // armed (a timer) stops, so that nothing of it runs on into the next core. No stage of its
    // own.
    virtual void retire() {}
};

class DudezaLogSource
{
public:
    virtual ~DudezaLogSource() = default;
    virtual std::string getLogSourceTitle() const = 0;
};

class DudezaApplicationLifecycleObserver
{
public:
    virtual ~DudezaApplicationLifecycleObserver() = default;

    virtual void onApplicationLaunchWithOptions(const InfoMap& launchOptions) {}
    virtual void onApplicationTerminate() {}
    virtual void onApplicationForeground() {}
    virtual void onApplicationBackground() {}
    virtual void onApplicationActive() {}
    virtual void onApplicationInactive() {}
    virtual void onApplicationOpenedByUrl(const std::string& url,
                                          const std::string& sourceApplication,
                                          const std::string& annotation)
    {
    }
    // True when the observer handled the URL; the first that does ends the walk.
    virtual bool handleApplicationOpenedByUrl(const std::string& url,
                                              const std::string& sourceApplication,
                                              const std::string& annotation)
    {
        return false;
    }
    virtual void onPushNotificationReceivedWithUserInfo(const InfoMap& userInfo) {}
};

} // namespace Dudeza
