// The services SDK's core, component registry, facade and registrars.
#include "sdk/core/DudezaBase.h"

#include "framework/platform/NotificationCenter.h"
#include "sdk/core/DudezaApplicationEnvironment.h"
#include "sdk/core/DudezaApplicationLifeCycle.h"
#include "sdk/core/DudezaInfo.h"
#include "sdk/core/DudezaLog.h"
#include "sdk/network/DudezaNetwork.h"
#include "sdk/storage/DudezaPersistence.h"
#include "sdk/velquin/DudezaVelquinEnvironmentImpl.h"
#include "sdk/velquin/DudezaVelquinIdManagerImpl.h"
#include "sdk/velquin/DudezaVelquinNetwork.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <mutex>

namespace Dudeza
{

namespace
{

// The process-wide core and the one retired last. Plain pointers, never destroyed at exit: the
// core lives as long as the process unless it is destroyed, and a destroyed core is kept until
// the next one is retired, because its own life-cycle component is still on the call stack when
// it destroys itself.
DudezaBaseCore* gCore = nullptr;
// This pointer and the flags beside it have constant initial values, so they are already valid
// when a registrar in another source file runs during static initialisation. At most two cores are
// held here at a time: the current one and the last retired one.
DudezaBaseCore* gRetiredCore = nullptr;
// Set by `destroy` and cleared by `revive` and `injectMock`. It keeps a late `getInstance` call,
// such as one through the facade, from quietly building a new core after termination.
bool gDestroyed = false;
// Whether `getInstance` has made a core: the registrars run once, for the first.
bool gInstanceMade = false;

// Takes the core out of service without freeing it. The caller still has to change `gCore` itself,
// and must not pass the core that is already in `gRetiredCore`, because that one is deleted first.
void Retire(DudezaBaseCore* core)
{
    delete gRetiredCore;
    gRetiredCore = core;
    // A retired core hears nothing more of the application, and its transfers end.
    core->applicationLifecycle().useOSNotification(false);
    // The life-cycle component holds a plain pointer to the core. It is cleared here so that a
    // notification method called directly on the component no longer reaches the retired core.
    core->applicationLifecycle().detachCore();
    core->stopNetwork();
    core->retireComponents();
}

std::map<std::string, DudezaClassTable::Factory>& ClassTable()
{
    // Built on first use, because registrars in other source files fill the table during static
    // initialisation, when the order between source files is not fixed. A namespace-level map
    // might not be constructed yet.
    static std::map<std::string, DudezaClassTable::Factory> table;
    return table;
}

} // namespace

std::vector<std::pair<std::string, std::string>>& BaseInternal::Registrations()
{
    // Local to the function for the same reason as the class table: the first registrar may run
    // before this file's own statics are initialised.
    static std::vector<std::pair<std::string, std::string>> registrations;
    return registrations;
}

// ---- Class table ----

void DudezaClassTable::Register(const std::string& className, Factory factory)
{
    // A second registration under the same name replaces the factory. Components already created
    // from the old one are unaffected.
    ClassTable()[className] = std::move(factory);
}

DudezaClassTable::Factory DudezaClassTable::Find(const std::string& className)
{
    const auto found = ClassTable().find(className);
    // An unknown name yields an empty function, so a caller must test the result before calling
    // it; calling an empty one throws.
    return found == ClassTable().end() ? Factory() : found->second;
}

// ---- Component manager ----

void DudezaComponentManager::registerComponent(DudezaComponentPtr component, const std::string& componentId)
{
    if (componentId.empty())
    {
        Log().writeSource(DUDEZA_LOG_FATAL, this, "Cannot register component without valid componentId");
        return;
    }
    if (!component)
    {
        Log().writeSource(DUDEZA_LOG_FATAL, this, "Try to register invalid component with id: %s", componentId.c_str());
        return;
    }
    // Keeps the replaced component alive after its map entry is overwritten, so that it can still
    // be taken through its closing stages below.
    DudezaComponentPtr previous;
    const auto found = m_componentMap.find(componentId);
    // Only a new id is appended to the order. A replacement keeps the place of the component it
    // replaces, so those that rely on that position are still staged after it.
    if (found == m_componentMap.end())
    {
        Log().writeSource(DUDEZA_LOG_INFO, this, "Register module: %s", componentId.c_str());
        m_components.push_back(componentId);
    }
    else
    {
        Log().writeSource(DUDEZA_LOG_INFO, this, "Register module(overwrite): %s", componentId.c_str());
        previous = found->second;
    }
    m_componentMap[componentId] = component;

    // Before the first set-up and after a tear-down there is nothing to catch up with: the next
    // `setup` stages the component along with the others. This is the usual path while the core is
    // being initialised.
    if (m_stage == ComponentStage::None)
        return;
    // Bring the replaced component down and the new one up to the stage the others are in.
    if (previous)
    {
        // The old component leaves by way of the stages it has been through. When the manager is
        // suspended it gets resume, cleanup and teardown; when running, cleanup and teardown; when
        // only set up, teardown alone.
        if (m_stage == ComponentStage::Suspended)
            previous->resume();
        if (m_stage == ComponentStage::Running || m_stage == ComponentStage::Suspended)
            previous->cleanup();
        previous->teardown();
    }
    // The new component is then brought level with the rest: with the manager suspended it goes
    // through setup, restore and suspend in turn. Registering the same object again under its id
    // therefore stops it and starts it afresh.
    component->setup();
    if (m_stage == ComponentStage::Running || m_stage == ComponentStage::Suspended)
        component->restore();
    if (m_stage == ComponentStage::Suspended)
        component->suspend();
}

void DudezaComponentManager::registerComponentClass(const std::string& className, const std::string& componentId)
{
    if (componentId.empty())
    {
        Log().writeSource(DUDEZA_LOG_FATAL, this, "Cannot register component without valid componentId");
        return;
    }
    const DudezaClassTable::Factory factory = DudezaClassTable::Find(className);
    if (!factory)
    {
        Log().writeSource(DUDEZA_LOG_FATAL, this, "Cannot find class with name %s", className.c_str());
        return;
    }
    // Each call makes a new object from the factory. If the factory returns null,
    // `registerComponent` refuses it and the registry stays as it was.
    registerComponent(factory(), componentId);
}

DudezaComponentPtr DudezaComponentManager::getComponent(const std::string& componentId) const
{
    const auto found = m_componentMap.find(componentId);
    return found == m_componentMap.end() ? nullptr : found->second;
}

std::vector<DudezaComponentPtr> DudezaComponentManager::getComponentList(const std::string& prefix) const
{
    std::vector<DudezaComponentPtr> list;
    // An id shorter than the prefix compares unequal, and an empty prefix matches every id. `at`
    // finds an entry for each listed id because `registerComponent` fills the list and the map
    // together and nothing here removes from either.
    for (const std::string& id : m_components)
        if (id.compare(0, prefix.size(), prefix) == 0)
            list.push_back(m_componentMap.at(id));
    return list;
}

void DudezaComponentManager::run(StageOperation operation)
{
    // A copy of the order: a stage may register further components.
    const std::vector<std::string> ids = m_components;
    // Components are looked up by id at their turn instead of being copied in advance. The local
    // shared pointer keeps the component alive through its own stage even if that stage replaces
    // it in the registry.
    for (const std::string& id : ids)
        if (const DudezaComponentPtr component = getComponent(id))
            ((*component).*operation)();
}

void DudezaComponentManager::reverseRun(StageOperation operation)
{
    const std::vector<std::string> ids = m_components;
    for (auto id = ids.rbegin(); id != ids.rend(); ++id)
        if (const DudezaComponentPtr component = getComponent(*id))
            ((*component).*operation)();
}

void DudezaComponentManager::setup()
{
    run(&DudezaComponent::setup);
    m_stage = ComponentStage::SetUp;
}

void DudezaComponentManager::restore()
{
    run(&DudezaComponent::restore);
    m_stage = ComponentStage::Running;
}

void DudezaComponentManager::suspend()
{
    reverseRun(&DudezaComponent::suspend);
    m_stage = ComponentStage::Suspended;
}

void DudezaComponentManager::resume()
{
    run(&DudezaComponent::resume);
    m_stage = ComponentStage::Running;
}

void DudezaComponentManager::cleanup()
{
    reverseRun(&DudezaComponent::cleanup);
    // Clean-up goes back to the set-up stage, not to none: the components still exist as set up
    // and are owed a teardown.
    m_stage = ComponentStage::SetUp;
}

void DudezaComponentManager::teardown()
{
    reverseRun(&DudezaComponent::teardown);
    m_stage = ComponentStage::None;
}

void DudezaComponentManager::retire()
{
    reverseRun(&DudezaComponent::retire);
}

void DudezaComponentManager::bringDown()
{
    // The stage is read again after the clean-up. From Running, `cleanup` leaves SetUp, the second
    // test then holds and `teardown` leaves None; from SetUp only the teardown runs. Calling this
    // again at None does nothing.
    if (m_stage == ComponentStage::Running || m_stage == ComponentStage::Suspended)
        cleanup();
    if (m_stage != ComponentStage::None)
        teardown();
}

// ---- Core ----

void DudezaBaseCore::stopNetwork()
{
    // Calls the network component directly, whatever stage the manager is in. On termination the
    // manager has already cleaned it up once before the core is retired, so its `cleanup` has to
    // tolerate a second call.
    if (m_network)
        m_network->cleanup();
}

void DudezaBaseCore::retireComponents()
{
    if (m_componentManager)
        m_componentManager->retire();
}

void DudezaBaseCore::bringComponentsDown()
{
    // The flag goes down first, so that a `performWhenSetUp` call arriving during the clean-up is
    // queued instead of being run against components that are stopping.
    MarkComponentsDown();
    if (m_componentManager)
        m_componentManager->bringDown();
}

DudezaBaseCore::DudezaBaseCore() = default;

DudezaBaseCore::~DudezaBaseCore()
{
    // Both components are held by shared pointers that may be copied outside the core, so either
    // can outlive it. Clearing their pointers back to the core keeps them from using a freed
    // object.
    if (m_applicationLifecycle)
        m_applicationLifecycle->detachCore();
    if (m_applicationEnvironment)
        m_applicationEnvironment->detachCore();
}

std::unique_ptr<DudezaBaseCore> DudezaBaseCore::create()
{
    // The constructor is private, so `make_unique` cannot be used here. The new core is not stored
    // in `gCore`; the caller owns it until it is handed to `injectMock`.
    std::unique_ptr<DudezaBaseCore> core(new DudezaBaseCore());
    core->initialize(true);
    return core;
}

DudezaBaseCore* DudezaBaseCore::getInstance()
{
    if (gCore != nullptr)
        return gCore;
    if (gDestroyed)
        return nullptr;
    Log().writeTitle(DUDEZA_LOG_INFO, "DUDEZA", "VERSION %s (Build %s)", DUDEZA_RELEASE_VERSION, DUDEZA_SDK_VERSION);
    Log().writeTitle(DUDEZA_LOG_INFO, "DUDEZA", "BUILD DATE: %s, %s", __DATE__, __TIME__);
    // A core made after a revival holds the built-ins alone: the registrars ran for the first.
    std::unique_ptr<DudezaBaseCore> core(new DudezaBaseCore());
    core->initialize(!gInstanceMade);
    gInstanceMade = true;
    // The pointer is published only after initialisation. Code that runs inside `initialize`,
    // including component constructors and registered factories, must therefore not call
    // `getInstance`: it would find no core and start building another.
    gCore = core.release();
    return gCore;
}

void DudezaBaseCore::injectMock(std::unique_ptr<DudezaBaseCore> core)
{
    if (gCore != nullptr)
    {
        // Its components end as at the application's end.
        gCore->bringComponentsDown();
        Retire(gCore);
    }
    // With a null argument no core remains, and since the destroyed flag is cleared too, the next
    // `getInstance` builds a fresh one.
    gCore = core.release();
    gDestroyed = false;
}

void DudezaBaseCore::revive()
{
    // Builds nothing itself; the next `getInstance` does that if no core is held. While a core
    // exists the call changes nothing that `getInstance` returns.
    gDestroyed = false;
}

void DudezaBaseCore::initialize(bool withRegistrations)
{
    m_state = BaseCoreState::Initial;
    // The configuration is settled before any component is constructed, because some of them
    // receive a pointer to this core.
    loadConfiguration();
    m_componentManager = std::make_unique<DudezaComponentManager>();
    static_cast<DudezaLogImpl&>(Log()).connectToCore(this);
    // Nothing here touches the file system or starts a thread: the core is made before `main`.
    // The components prepare their folders, files and worker when they are set up.
    m_applicationLifecycle = std::make_shared<DudezaApplicationLifeCycleImpl>(this);
    m_applicationEnvironment = std::make_shared<DudezaApplicationEnvironmentImpl>(this);
    m_persistenceService = std::make_shared<DudezaPersistenceServiceImpl>();
    m_network = std::make_shared<DudezaNetworkImpl>();
    // The built-in components, in the order every forward stage runs them.
    m_componentManager->registerComponent(m_applicationEnvironment, DUDEZA_APPLICATION_ENVIRONMENT_COMPONENT_ID);
    // The log is not owned by the registry. The empty deleter lets it sit among the shared
    // components without being deleted when the registry lets go of it.
    m_componentManager->registerComponent(
        std::shared_ptr<DudezaComponent>(&Log(), [](DudezaComponent*) {}), DUDEZA_LOG_COMPONENT_ID);
    m_componentManager->registerComponent(m_applicationLifecycle, DUDEZA_APPLICATION_LIFECYCLE_COMPONENT_ID);
    m_componentManager->registerComponent(m_persistenceService, DUDEZA_PERSISTENCE_COMPONENT_ID);
    m_componentManager->registerComponent(m_network, DUDEZA_NETWORK_COMPONENT_ID);
    // Unlike the components above, this one and the next two have no member in the core. The
    // manager holds them, and they are reached through the registry by id.
    m_componentManager->registerComponent(std::make_shared<DudezaVelquinIdManagerImpl>(),
                                          DUDEZA_VELQUIN_ID_MANAGER_COMPONENT_ID);
    m_componentManager->registerComponent(std::make_shared<DudezaVelquinEnvironmentImpl>(),
                                          DUDEZA_VELQUIN_ENVIRONMENT_COMPONENT_ID);
    m_componentManager->registerComponent(std::make_shared<DudezaVelquinNetworkImpl>(),
                                          DUDEZA_VELQUIN_NETWORK_COMPONENT_ID);
    // Then the classes that registrars entered, in the order they did.
    if (withRegistrations)
        for (const auto& [componentId, className] : BaseInternal::Registrations())
            m_componentManager->registerComponentClass(className, componentId);
}

void DudezaBaseCore::loadConfiguration()
{
    const std::optional<nlohmann::json> entry = InfoDictionaryValue(DUDEZA_INFO_KEY_CONFIGURATION);
    int32_t configuration = DudezaConfigurationUnknown;
    // The type is tested first because `get_ref` throws when the JSON value is not a string. A
    // missing, non-string or empty entry leaves the configuration unknown.
    if (entry && entry->is_string() && !entry->get_ref<const std::string&>().empty())
        configuration = DudezaBase::configurationFromName(entry->get<std::string>());
    // Only int, stage and live are accepted from the application's info. For example, "stage"
    // gives 2 and is kept; "custom" gives 4, which is above live, and a misspelt name gives 0, so
    // both fall back to live (3).
    if (configuration < DudezaConfigurationInt || configuration > DudezaConfigurationLive)
    {
        Log().writeObject(DUDEZA_LOG_WARN, "DudezaBaseCore", "Cannot find valid DudezaConfiguration from main info plist");
        configuration = DudezaConfigurationLive;
    }
    m_configuration = configuration;
}

void DudezaBaseCore::Fatal(const char* message)
{
    Log().writeObject(DUDEZA_LOG_FATAL, "DudezaBaseCore", "%s", message);
}

void DudezaBaseCore::SetUpComponents(BaseCoreState newState)
{
    // The state still has its old value while the components are set up. On a first launch it is
    // Initial, so `DudezaBase::getComponent` returns null inside a component's `setup`. The state
    // changes before the notification and the restore, so from then on components can reach one
    // another.
    m_componentManager->setup();
    m_state = newState;
    Veze::NotificationCenter::Default().Post(DUDEZA_NOTIFICATION_COMPONENT_INDEPENDENT_SETUP_FINISHED);
    m_componentManager->restore();
    std::vector<std::function<void()>> waiting;
    {
        // Raising the flag and taking the queue happen under one lock, so no call is lost: a
        // caller on another thread either gets into the queue before the swap or sees the flag and
        // runs at once.
        std::lock_guard lock(mSetUpLock);
        mComponentsUp = true;
        waiting.swap(mWhenSetUp);
    }
    // Run without the lock, because a waiting call may itself use `performWhenSetUp` or `isSetUp`,
    // and locking a `std::mutex` twice on one thread is not allowed.
    for (const std::function<void()>& call : waiting)
        call();
}

void DudezaBaseCore::MarkComponentsDown()
{
    std::lock_guard lock(mSetUpLock);
    mComponentsUp = false;
}

void DudezaBaseCore::performWhenSetUp(std::function<void()> call)
{
    {
        // The test and the push share one lock. If they were separate, the set-up could empty the
        // queue between them and the call would be left waiting for the next set-up.
        std::lock_guard lock(mSetUpLock);
        if (!mComponentsUp)
        {
            mWhenSetUp.push_back(std::move(call));
            return;
        }
    }
    // Reached only with the components up; the call then runs on the caller's own thread, with the
    // lock already released.
    call();
}

bool DudezaBaseCore::isSetUp() const
{
    std::lock_guard lock(mSetUpLock);
    // Stays false until the restore has ended, although `activeValidate` already admits callers
    // while the restore is running.
    return mComponentsUp;
}

void DudezaBaseCore::onApplicationLaunchWithOptions(const InfoMap& launchOptions)
{
    // When the application called `setupDudeza` before the launch notification, the components are
    // already up and the launch changes nothing. The core then stays in the explicit state, which
    // decides how termination is handled.
    if (m_state == BaseCoreState::Initial)
        SetUpComponents(BaseCoreState::AppLaunched);
}

void DudezaBaseCore::onApplicationBackground()
{
    // In the other states the notification is ignored: the components are not up, or the
    // application is already quitting.
    if (m_state == BaseCoreState::AppLaunched || m_state == BaseCoreState::ExplicitSetUp)
        m_componentManager->suspend();
}

void DudezaBaseCore::onApplicationForeground()
{
    if (m_state == BaseCoreState::AppLaunched || m_state == BaseCoreState::ExplicitSetUp)
        m_componentManager->resume();
}

void DudezaBaseCore::onApplicationTerminate()
{
    switch (m_state)
    {
    case BaseCoreState::Initial:
        Fatal("No app start before app quit, something must be wrong.");
        break;
    // Nobody claimed the SDK explicitly, so it ends itself here. The state changes between the two
    // stages: a component can still look up others in its `cleanup`, but no longer in its
    // `teardown`.
    case BaseCoreState::AppLaunched:
        MarkComponentsDown();
        m_componentManager->cleanup();
        m_state = BaseCoreState::Destroyed;
        m_componentManager->teardown();
        destroy();
        break;
    // After an explicit set-up the application decides when the SDK ends. The core stays reachable
    // in Quitting until `teardownDudeza` is called.
    case BaseCoreState::ExplicitSetUp:
        m_state = BaseCoreState::Quitting;
        break;
    case BaseCoreState::TornDown:
        break;
    case BaseCoreState::Quitting:
    case BaseCoreState::Destroyed:
        Fatal("Double app quit, something must be wrong.");
        break;
    }
}

void DudezaBaseCore::setup()
{
    switch (m_state)
    {
    case BaseCoreState::Initial:
    case BaseCoreState::TornDown:
        SetUpComponents(BaseCoreState::ExplicitSetUp);
        break;
    // The launch has already brought the components up, so nothing is staged twice. Only the
    // ownership changes: from now on termination waits for an explicit teardown.
    case BaseCoreState::AppLaunched:
        m_state = BaseCoreState::ExplicitSetUp;
        break;
    case BaseCoreState::ExplicitSetUp:
    case BaseCoreState::Quitting:
    case BaseCoreState::Destroyed:
        Fatal("Multiple setupDudeza() calls without teardownDudeza().");
        break;
    }
}

void DudezaBaseCore::teardown()
{
    switch (m_state)
    {
    case BaseCoreState::Initial:
    case BaseCoreState::AppLaunched:
        Fatal("Cannot teardownDudeza() before setupDudeza().");
        break;
    // The core itself survives and stays the process-wide one, so a later `setupDudeza` can bring
    // the same components up again from TornDown. The state changes between the stages for the
    // same reason as on termination.
    case BaseCoreState::ExplicitSetUp:
        MarkComponentsDown();
        m_componentManager->cleanup();
        m_state = BaseCoreState::TornDown;
        m_componentManager->teardown();
        break;
    case BaseCoreState::TornDown:
    case BaseCoreState::Destroyed:
        Fatal("Multiple teardownDudeza() calls without setupDudeza().");
        break;
    case BaseCoreState::Quitting:
        m_state = BaseCoreState::Destroyed;
        destroy();
        break;
    }
}

void DudezaBaseCore::restartWithConfiguration(int32_t configuration)
{
    // Custom is allowed here, unlike in the application's info. A value outside 1 to 4 is ignored
    // and the components keep running.
    if (configuration < DudezaConfigurationInt || configuration > DudezaConfigurationCustom)
        return;
    switch (m_state)
    {
    case BaseCoreState::AppLaunched:
    case BaseCoreState::ExplicitSetUp:
        MarkComponentsDown();
        m_componentManager->cleanup();
        m_componentManager->teardown();
        // Changed while everything is down, so that the components read the new value as they are
        // set up again. Passing the current state on keeps a launched core launched and an
        // explicitly set-up one explicit. Calls that arrive meanwhile are queued and run at the
        // end.
        m_configuration = configuration;
        SetUpComponents(m_state);
        break;
    case BaseCoreState::Quitting:
        Fatal("Cannot restart Dudeza when app is quiting");
        break;
    default:
        Fatal("Should not happen, getInstance should ensure active instance");
        break;
    }
}

DudezaBaseCore* DudezaBaseCore::activeValidate()
{
    switch (m_state)
    {
    case BaseCoreState::Initial:
        Fatal("Accessing component before setup, call setupDudeza() explicitly to activate it.");
        return nullptr;
    case BaseCoreState::TornDown:
        Fatal("Accessing comopnent after tear down, call setupDudeza() explicitly again to activate it.");
        return nullptr;
    case BaseCoreState::Destroyed:
        Fatal("Accessing component when it is being tore down,uninitialization code need reference other "
              "component should be in cleanup instead of teardown.");
        return nullptr;
    // AppLaunched, ExplicitSetUp and Quitting pass. Quitting is included so that components remain
    // reachable until the application's own teardown.
    default:
        return this;
    }
}

void DudezaBaseCore::destroy()
{
    Log().writeObject(DUDEZA_LOG_INFO, "DudezaBaseCore", "DUDEZA DESTROY");
    // A core that is not the process-wide one belongs to whoever created it and is not retired
    // here.
    if (gCore == this)
    {
        // Retired while `gCore` is still set. If the pointer were cleared first, a component
        // calling `getInstance` from its `retire` would find neither a core nor the destroyed flag
        // and would start a new core.
        Retire(gCore);
        gCore = nullptr;
    }
    gDestroyed = true;
    // The log outlives the core, so its link has to be cut; this comes last so that the lines
    // above are logged while it is still connected.
    static_cast<DudezaLogImpl&>(Log()).disconnectFromCore();
}

// ---- Facade ----

void DudezaBase::setupDudeza()
{
    if (DudezaBaseCore* core = DudezaBaseCore::getInstance())
        core->setup();
}

void DudezaBase::teardownDudeza()
{
    if (DudezaBaseCore* core = DudezaBaseCore::getInstance())
        core->teardown();
}

void DudezaBase::registerComponent(DudezaComponentPtr component, const std::string& componentId)
{
    // The state is not validated, so a component can be registered before the set-up; the manager
    // then stages it with the others or brings it level at once.
    if (DudezaBaseCore* core = DudezaBaseCore::getInstance())
        core->componentManager().registerComponent(std::move(component), componentId);
}

DudezaComponentPtr DudezaBase::getComponent(const std::string& componentId)
{
    DudezaBaseCore* core = DudezaBaseCore::getInstance();
    // Validation logs a fatal line outside the active states, so code that is merely probing
    // should ask `isSetUp` first.
    if (core == nullptr || core->activeValidate() == nullptr)
        return nullptr;
    return core->componentManager().getComponent(componentId);
}

bool DudezaBase::isSetUp()
{
    DudezaBaseCore* core = DudezaBaseCore::getInstance();
    return core != nullptr && core->isSetUp();
}

void DudezaBase::performWhenSetUp(std::function<void()> call)
{
    if (DudezaBaseCore* core = DudezaBaseCore::getInstance())
        core->performWhenSetUp(std::move(call));
}

std::vector<DudezaComponentPtr> DudezaBase::getComponentList(const std::string& prefix)
{
    DudezaBaseCore* core = DudezaBaseCore::getInstance();
    if (core == nullptr || core->activeValidate() == nullptr)
        return {};
    return core->componentManager().getComponentList(prefix);
}

int32_t DudezaBase::getConfiguration()
{
    DudezaBaseCore* core = DudezaBaseCore::getInstance();
    return core != nullptr ? core->configuration() : DudezaConfigurationUnknown;
}

void DudezaBase::restartWithConfiguration(int32_t configuration)
{
    const std::string arrows(70, '>');
    DudezaLog& log = Log();
    log.writeObject(DUDEZA_LOG_ERROR, "DudezaBase", "%s", arrows.c_str());
    log.writeObject(DUDEZA_LOG_ERROR, "DudezaBase", "%s", " ");
    log.writeObject(DUDEZA_LOG_ERROR, "DudezaBase", "%s", " ");
    log.writeObject(DUDEZA_LOG_ERROR, "DudezaBase", "%s",
                    "restartWithConfiguration should not be used in an integration. This function is for QA testing "
                    "purposes.");
    log.writeObject(DUDEZA_LOG_ERROR, "DudezaBase", "%s", " ");
    log.writeObject(DUDEZA_LOG_ERROR, "DudezaBase", "%s", " ");
    log.writeObject(DUDEZA_LOG_ERROR, "DudezaBase", "%s", arrows.c_str());
    DudezaBaseCore* core = DudezaBaseCore::getInstance();
    // Validation turns away a core that was never set up, is torn down or is destroyed, so such a
    // core is not restarted from here.
    if (core != nullptr && core->activeValidate() != nullptr)
        core->restartWithConfiguration(configuration);
}

std::string DudezaBase::configurationToName(int32_t configuration)
{
    switch (configuration)
    {
    case DudezaConfigurationInt: return "int";
    case DudezaConfigurationStage: return "stage";
    case DudezaConfigurationLive: return "live";
    case DudezaConfigurationCustom: return "custom";
    default: return "unknown";
    }
}

int32_t DudezaBase::configurationFromName(const std::string& name)
{
    // Tries each name in turn, so the names are defined in one place only: "live" fails against
    // int and stage and matches at 3. The comparison is exact, so "Live" gives unknown (0).
    for (int32_t configuration = DudezaConfigurationInt; configuration <= DudezaConfigurationCustom; ++configuration)
        if (name == configurationToName(configuration))
            return configuration;
    return DudezaConfigurationUnknown;
}

void QaBase::reviveApp()
{
    DudezaBaseCore::revive();
}

// ---- Registrars ----

namespace BaseInternal
{

ComponentRegistrar::ComponentRegistrar(const char* componentId, const char* className, DudezaClassTable::Factory factory)
{
    // The class must be in the table and the pair recorded before the core is asked for, because a
    // core created by that request builds its components from both.
    DudezaClassTable::Register(className, std::move(factory));
    Registrations().emplace_back(componentId, className);
    // The first registrar's call creates the core, which registers the recorded pair itself, so
    // the test below finds the component and skips it. A later registrar finds an existing core
    // and adds its component there. An id that is already taken is left alone on this core, but
    // the pair stays recorded and replaces the earlier component in a core made by `create`.
    DudezaBaseCore* core = DudezaBaseCore::getInstance();
    // A core made by this very call has already registered every recorded class.
    if (core != nullptr && !core->componentManager().getComponent(componentId))
        core->componentManager().registerComponentClass(className, componentId);
}

} // namespace BaseInternal

namespace
{

// The core must exist before the application posts its launch notification, so that its
// life-cycle component already listens: it is created during static initialisation, as the
// first registrar would.
[[maybe_unused]] const bool gCoreCreatedBeforeMain = DudezaBaseCore::getInstance() != nullptr;

} // namespace

} // namespace Dudeza
