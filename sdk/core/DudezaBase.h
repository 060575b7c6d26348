// The services SDK's core: one process-wide object, created before `main` by the first
// component registrar, that holds the component registry and drives every component through
// the life-cycle stages as the application launches, goes to the background and comes back,
// and terminates. Clients reach components only through the facade `DudezaBase` by id.
//
// Components are staged in the order of their first registration (forward for set-up, restore
// and resume; reverse for suspend, clean-up and tear-down): a component may rely on those
// registered before it while it starts and stops.
#pragma once

#include "sdk/core/DudezaComponent.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Dudeza
{

class DudezaApplicationLifeCycleImpl;
class DudezaApplicationEnvironmentImpl;
class DudezaPersistenceServiceImpl;
class DudezaNetworkImpl;

inline constexpr const char* DUDEZA_RELEASE_VERSION = "1.9.5.0620";
inline constexpr const char* DUDEZA_SDK_VERSION = "1.9.5.0620";
inline constexpr const char* DUDEZA_NOTIFICATION_COMPONENT_INDEPENDENT_SETUP_FINISHED =
    "dudeza.notification.componentIndependentSetupFinished";
inline constexpr const char* DUDEZA_INFO_KEY_CONFIGURATION = "DudezaConfiguration";

// Configurations: the back-end environment and the folders the SDK uses.
enum DudezaConfiguration : int32_t
{
    DudezaConfigurationUnknown = 0,
    DudezaConfigurationInt = 1,
    DudezaConfigurationStage = 2,
    DudezaConfigurationLive = 3,
    DudezaConfigurationCustom = 4,
};

enum class BaseCoreState : int32_t
{
    Initial = 0,
    AppLaunched = 1,
    ExplicitSetUp = 2,
    TornDown = 3,
    Quitting = 4,
    Destroyed = 5,
};

enum class ComponentStage : int32_t
{
    None = 0,
    SetUp = 1,
    Running = 2,
    Suspended = 3,
};

using DudezaComponentPtr = std::shared_ptr<DudezaComponent>;

// The registry of components and the runner of their stages.
class DudezaComponentManager final : public DudezaLogSource
{
public:
    std::string getLogSourceTitle() const override { return "Component"; }

    void registerComponent(DudezaComponentPtr component, const std::string& componentId);
    // Creates the component from the class table and registers it.
    void registerComponentClass(const std::string& className, const std::string& componentId);
    DudezaComponentPtr getComponent(const std::string& componentId) const;
    // With "" every component; otherwise those whose id begins with the prefix, in
    // registration order.
    std::vector<DudezaComponentPtr> getComponentList(const std::string& prefix) const;

    void setup();
    void restore();
    void suspend();
    void resume();
    void cleanup();
    void teardown();
    // Brings the components down from whatever stage they reached: their data written, their
    // timers stopped.
    void bringDown();
    // Tells every component that its core is retired (see DudezaComponent::retire).
    void retire();

    ComponentStage stage() const { return m_stage; }

private:
    using StageOperation = void (DudezaComponent::*)();
    void run(StageOperation operation);
    void reverseRun(StageOperation operation);

    std::map<std::string, DudezaComponentPtr> m_componentMap;
    std::vector<std::string> m_components;
    ComponentStage m_stage = ComponentStage::None;
};

// The table of component classes by name, filled by the registrars.
class DudezaClassTable
{
public:
    using Factory = std::function<DudezaComponentPtr()>;
    static void Register(const std::string& className, Factory factory);
    static Factory Find(const std::string& className);
};

class DudezaBaseCore final : public DudezaApplicationLifecycleObserver
{
public:
    ~DudezaBaseCore() override;

    // The process-wide core, created on the first call; nothing once it was destroyed, until
    // `revive`.
    static DudezaBaseCore* getInstance();
    // Makes `core` the process-wide core (null empties it) and clears the destroyed flag; the
    // core held before is brought down and retired.
    static void injectMock(std::unique_ptr<DudezaBaseCore> core);
    static void revive();
    // A core that is not (yet) the process-wide one, for `injectMock`: the built-ins and the
    // components the registrars entered, as the program's first core holds them.
    static std::unique_ptr<DudezaBaseCore> create();

    void setup();
    void teardown();
    void restartWithConfiguration(int32_t configuration);
    // The core when components may be reached; nothing (with a fatal log line) otherwise.
    DudezaBaseCore* activeValidate();
    // Runs `call` at once when the components are set up and restored; otherwise keeps it and
    // runs it on the thread that sets them up, right after their restore.
    void performWhenSetUp(std::function<void()> call);
    bool isSetUp() const;

    void onApplicationLaunchWithOptions(const InfoMap& launchOptions) override;
    void onApplicationBackground() override;
    void onApplicationForeground() override;
    void onApplicationTerminate() override;

    DudezaComponentManager& componentManager() { return *m_componentManager; }
    int32_t configuration() const { return m_configuration; }
    BaseCoreState state() const { return m_state; }
    DudezaApplicationLifeCycleImpl& applicationLifecycle() { return *m_applicationLifecycle; }
    DudezaApplicationEnvironmentImpl* applicationEnvironment() { return m_applicationEnvironment.get(); }
    DudezaPersistenceServiceImpl* persistenceService() { return m_persistenceService.get(); }
    // Ends the network worker and its transfers (a core that is retired or replaced).
    void stopNetwork();
    // Stops what the components of a retired core still have armed.
    void retireComponents();
    // Brings the components of a core that is replaced down, so that nothing of theirs (a post
    // or a save on a timer) runs on into the next core.
    void bringComponentsDown();

private:
    DudezaBaseCore();
    // WITHREGISTRATIONS: also the classes the registrars entered.
    void initialize(bool withRegistrations);
    void loadConfiguration();
    void SetUpComponents(BaseCoreState newState);
    void MarkComponentsDown();
    void destroy();
    void Fatal(const char* message);

    BaseCoreState m_state = BaseCoreState::Initial;
    int32_t m_configuration = DudezaConfigurationLive;
    std::unique_ptr<DudezaComponentManager> m_componentManager;
    std::shared_ptr<DudezaApplicationEnvironmentImpl> m_applicationEnvironment;
    std::shared_ptr<DudezaApplicationLifeCycleImpl> m_applicationLifecycle;
    std::shared_ptr<DudezaPersistenceServiceImpl> m_persistenceService;
    std::shared_ptr<DudezaNetworkImpl> m_network;
    // Whether the components are set up and restored, and the calls waiting for that; the
    // application may ask from its start-up thread while the launch runs on the main thread.
    mutable std::mutex mSetUpLock;
    bool mComponentsUp = false;
    std::vector<std::function<void()>> mWhenSetUp;
};

// The static facade of the SDK.
class DudezaBase
{
public:
    static void setupDudeza();
    static void teardownDudeza();
    static void registerComponent(DudezaComponentPtr component, const std::string& componentId);
    static DudezaComponentPtr getComponent(const std::string& componentId);
    static std::vector<DudezaComponentPtr> getComponentList(const std::string& prefix);
    // Whether components can be reached now; unlike `getComponent` it logs nothing.
    static bool isSetUp();
    // For a caller that may come before the launch has reached the SDK (an application built
    // before its shell posted the launch): runs `call` once the components are set up and
    // restored, at once when they already are. Without a core it is dropped.
    static void performWhenSetUp(std::function<void()> call);
    // The configuration; unknown (0) without a core.
    static int32_t getConfiguration();
    // For QA only: tears the components down and sets them up again under another
    // configuration.
    static void restartWithConfiguration(int32_t configuration);
    static std::string configurationToName(int32_t configuration);
    static int32_t configurationFromName(const std::string& name);
};

// Hooks for QA builds.
class QaBase
{
public:
    static void reviveApp();
};

namespace BaseInternal
{

// Defined with static storage duration beside a component class: its construction (before
// `main`) makes sure the core exists, enters the class in the class table and registers one
// component of it under the id.
class ComponentRegistrar
{
public:
    ComponentRegistrar(const char* componentId, const char* className, DudezaClassTable::Factory factory);
};

// The registrars' (component id, class name) pairs in the order they ran; every new core
// registers them after its built-in components.
std::vector<std::pair<std::string, std::string>>& Registrations();

} // namespace BaseInternal

} // namespace Dudeza
