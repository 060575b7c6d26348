// The SDK core: configuration, the life-cycle state machine, the component registry and stage
// order, and the life-cycle component's forwarding.
#include "tests/sdk/core/SdkFixture.h"

#include "framework/platform/NotificationCenter.h"
#include "sdk/core/DudezaApplicationLifeCycle.h"

namespace Dudeza::Test
{
namespace
{

// Records every stage and observer call into a shared journal.
class Probe final : public DudezaComponent, public DudezaApplicationLifecycleObserver
{
public:
    // The journal is borrowed and shared: several probes write into one vector, so it shows the
    // order between components as well as within one. It has to outlive the calls made to the
    // probes.
    Probe(std::string id, std::vector<std::string>* journal) : mId(std::move(id)), mJournal(journal) {}

    // The probe's own id may differ from the one it is registered under, and journal entries carry
    // this one.
    std::string getComponentId() const override { return mId; }
    void setup() override { Note("setup"); }
    void restore() override { Note("restore"); }
    void suspend() override { Note("suspend"); }
    void resume() override { Note("resume"); }
    void cleanup() override { Note("cleanup"); }
    void teardown() override { Note("teardown"); }

    void onApplicationLaunchWithOptions(const InfoMap&) override { Note("observer launch"); }
    void onApplicationBackground() override { Note("observer background"); }
    void onApplicationForeground() override { Note("observer foreground"); }
    // Keeps the latest map instead of writing to the journal, so a test can look at the keys that
    // were added.
    void onPushNotificationReceivedWithUserInfo(const InfoMap& info) override { mPush = info; }

    InfoMap mPush;

private:
    void Note(const std::string& what) { mJournal->push_back(mId + " " + what); }

    std::string mId;
    std::vector<std::string>* mJournal;
};

class DudezaBaseTest : public SdkFixture
{
protected:
    // Needs a core to register into, so tests call NewCore first. The shared pointer is returned
    // for identity checks and for use as an observer.
    std::shared_ptr<Probe> AddProbe(const std::string& id)
    {
        auto probe = std::make_shared<Probe>(id, &mJournal);
        DudezaBase::registerComponent(probe, id);
        return probe;
    }

    static void Post(const char* name) { Veze::NotificationCenter::Default().Post(name); }

    std::vector<std::string> mJournal;
};

TEST_F(DudezaBaseTest, ConfigurationFromTheInfoFile)
{
    struct Case
    {
        const char* json;
        int32_t configuration;
        int warnings;
    };
    // A name has to match exactly: Live with a capital, an unknown name, a number and a missing
    // entry fall back to live, each with one warning.
    const Case cases[] = {
        {R"({"DudezaConfiguration": "stage"})", DudezaConfigurationStage, 0},
        {R"({"DudezaConfiguration": "int"})", DudezaConfigurationInt, 0},
        {R"({"DudezaConfiguration": "custom"})", DudezaConfigurationLive, 1},
        {R"({"DudezaConfiguration": "Live"})", DudezaConfigurationLive, 1},
        {R"({"DudezaConfiguration": 2})", DudezaConfigurationLive, 1},
        {R"({})", DudezaConfigurationLive, 1},
    };
    for (const Case& c : cases)
    {
        // The core takes its configuration from this file when it is created, so the file is
        // written before NewCore. The console is cleared so that warnings are counted per row.
        Veze::Test::WriteFile(mBundle.File("Info.json"), c.json);
        mConsole.clear();
        Log().setThresholdLevel(0);
        EXPECT_EQ(NewCore().configuration(), c.configuration) << c.json;
        EXPECT_EQ(CountConsole("Cannot find valid DudezaConfiguration from main info plist"), c.warnings) << c.json;
    }
    EXPECT_EQ(DudezaBase::configurationToName(9), "unknown");
    EXPECT_EQ(DudezaBase::configurationFromName("Stage"), 0);
}

TEST_F(DudezaBaseTest, ComponentsAreReachableOnlyWhileSetUp)
{
    NewCore();
    auto probe = AddProbe("probe");
    // Registered but not yet set up, the probe cannot be had through DudezaBase; the attempt gives
    // null and one log line.
    EXPECT_EQ(DudezaBase::getComponent("probe"), nullptr);
    EXPECT_EQ(CountConsole("Accessing component before setup"), 1);

    Post(Veze::kAppDidFinishLaunchingNotification);
    EXPECT_EQ(DudezaBase::getComponent("probe"), probe);
    EXPECT_EQ(DudezaBaseCore::getInstance()->state(), BaseCoreState::AppLaunched);

    // Termination tears everything down and the core is gone until it is revived.
    Post(Veze::kAppWillTerminateNotification);
    EXPECT_EQ(DudezaBaseCore::getInstance(), nullptr);
    EXPECT_EQ(DudezaBase::getComponent("probe"), nullptr);
    EXPECT_EQ(mJournal.back(), "probe teardown");
    QaBase::reviveApp();
    ASSERT_NE(DudezaBaseCore::getInstance(), nullptr);
    EXPECT_EQ(DudezaBaseCore::getInstance()->state(), BaseCoreState::Initial);
    // The revived core has fresh built-ins and nothing registered into the one before.
    DudezaComponentManager& revived = DudezaBaseCore::getInstance()->componentManager();
    // The manager is asked directly, because DudezaBase::getComponent gives null until the revived
    // core is set up.
    EXPECT_NE(revived.getComponent(DUDEZA_APPLICATION_LIFECYCLE_COMPONENT_ID), nullptr);
    EXPECT_EQ(revived.getComponent("probe"), nullptr);
}

TEST_F(DudezaBaseTest, ACallMadeBeforeTheLaunchWaitsForTheSetUp)
{
    NewCore();
    AddProbe("probe");
    // The application is built before its shell's launch reaches the SDK: the call waits.
    DudezaBase::performWhenSetUp([this] { mJournal.push_back("call"); });
    EXPECT_FALSE(DudezaBase::isSetUp());
    EXPECT_TRUE(mJournal.empty());

    Post(Veze::kAppDidFinishLaunchingNotification);
    // The waiting call runs after both set-up and restore, so it can rely on restored components.
    EXPECT_EQ(mJournal, (std::vector<std::string>{"probe setup", "probe restore", "call"}));
    EXPECT_TRUE(DudezaBase::isSetUp());
    DudezaBase::performWhenSetUp([this] { mJournal.push_back("at once"); });
    EXPECT_EQ(mJournal.back(), "at once");
    EXPECT_EQ(CountConsole("before setup"), 0);
}

TEST_F(DudezaBaseTest, StagesRunForwardAndBackward)
{
    NewCore();
    AddProbe("a");
    AddProbe("b");
    Post(Veze::kAppDidFinishLaunchingNotification);
    Post(Veze::kAppDidEnterBackgroundNotification);
    Post(Veze::kAppWillEnterForegroundNotification);
    Post(Veze::kAppWillTerminateNotification);
    // Set-up, restore and resume go in registration order; suspend, cleanup and tear-down go in
    // reverse, so a component can count on earlier ones until its own turn is over. Each stage
    // finishes for both probes before the next begins: a setup, b setup, then a restore.
    const std::vector<std::string> expected = {
        "a setup",   "b setup",   "a restore", "b restore", "b suspend", "a suspend",
        "a resume",  "b resume",  "b cleanup", "a cleanup", "b teardown", "a teardown",
    };
    EXPECT_EQ(mJournal, expected);
}

TEST_F(DudezaBaseTest, LateRegistrationsCatchUpWithTheStage)
{
    NewCore();
    AddProbe("first");
    Post(Veze::kAppDidFinishLaunchingNotification);
    Post(Veze::kAppDidEnterBackgroundNotification);
    mJournal.clear();
    AddProbe("late");
    // The core is in the background, so the newcomer is taken at once through the stages it
    // missed, up to suspend.
    EXPECT_EQ(mJournal, (std::vector<std::string>{"late setup", "late restore", "late suspend"}));

    Post(Veze::kAppWillEnterForegroundNotification);
    mJournal.clear();
    // The probe calls itself first' but is registered as first, which lets the journal tell the
    // new object from the old under one key.
    auto replacement = std::make_shared<Probe>("first'", &mJournal);
    DudezaBase::registerComponent(replacement, "first");
    // The old component is closed completely before the new one starts. The app is in the
    // foreground again, so catching up ends at restore.
    EXPECT_EQ(mJournal, (std::vector<std::string>{"first cleanup", "first teardown", "first' setup", "first' restore"}));

    // The replacement keeps the id's place in the stage order.
    mJournal.clear();
    Post(Veze::kAppDidEnterBackgroundNotification);
    // Suspend runs backward, so the replacement comes last because it holds the leading place of
    // first; appended at the end, it would have come before late.
    EXPECT_EQ(mJournal, (std::vector<std::string>{"late suspend", "first' suspend"}));
    EXPECT_EQ(DudezaBase::getComponentList("fi").size(), 1u);
}

TEST_F(DudezaBaseTest, InvalidRegistrationsChangeNothing)
{
    DudezaBaseCore& core = NewCore();
    // An empty prefix filters nothing out, so this counts the whole registry.
    const size_t before = core.componentManager().getComponentList("").size();
    DudezaBase::registerComponent(nullptr, "x");
    DudezaBase::registerComponent(std::make_shared<Probe>("y", &mJournal), "");
    core.componentManager().registerComponentClass("NoSuchClass", "z");
    EXPECT_EQ(core.componentManager().getComponentList("").size(), before);
    EXPECT_EQ(CountConsole("Try to register invalid component with id: x"), 1);
    EXPECT_EQ(CountConsole("Cannot register component without valid componentId"), 1);
    EXPECT_EQ(CountConsole("Cannot find class with name NoSuchClass"), 1);

    // With a factory registered under the name, the kind of call refused above succeeds. The
    // manager can be asked for the result before set-up.
    DudezaClassTable::Register("ProbeClass", [this] { return std::make_shared<Probe>("made", &mJournal); });
    core.componentManager().registerComponentClass("ProbeClass", "made");
    EXPECT_NE(core.componentManager().getComponent("made"), nullptr);
}

TEST_F(DudezaBaseTest, ExplicitSetUpAndTearDown)
{
    NewCore();
    AddProbe("p");
    DudezaBase::setupDudeza();
    EXPECT_EQ(DudezaBaseCore::getInstance()->state(), BaseCoreState::ExplicitSetUp);
    DudezaBase::setupDudeza();
    EXPECT_EQ(CountConsole("Multiple setupDudeza() calls without teardownDudeza()."), 1);
    EXPECT_EQ(mJournal, (std::vector<std::string>{"p setup", "p restore"}));

    // A launch after an explicit set-up runs nothing more; termination only marks quitting, and
    // the tear-down then destroys the core without running the stages.
    Post(Veze::kAppDidFinishLaunchingNotification);
    Post(Veze::kAppWillTerminateNotification);
    EXPECT_EQ(DudezaBaseCore::getInstance()->state(), BaseCoreState::Quitting);
    DudezaBase::teardownDudeza();
    EXPECT_EQ(DudezaBaseCore::getInstance(), nullptr);
    // Still the two entries from set-up: a core set up by the launch notification would have added
    // cleanup and teardown at termination.
    EXPECT_EQ(mJournal.size(), 2u);
}

TEST_F(DudezaBaseTest, RestartRunsTheStagesAgainUnderTheNewConfiguration)
{
    NewCore();
    AddProbe("p");
    Post(Veze::kAppDidFinishLaunchingNotification);
    mJournal.clear();
    // 7 names no configuration: no stage runs, though the QA notice is still logged, which makes
    // two notices in all.
    DudezaBase::restartWithConfiguration(7);
    EXPECT_TRUE(mJournal.empty());
    DudezaBase::restartWithConfiguration(DudezaConfigurationStage);
    // The same probe goes down and up again, so a restart keeps the registrations, unlike reviving
    // the app after termination.
    EXPECT_EQ(mJournal, (std::vector<std::string>{"p cleanup", "p teardown", "p setup", "p restore"}));
    EXPECT_EQ(DudezaBase::getConfiguration(), DudezaConfigurationStage);
    EXPECT_EQ(CountConsole("This function is for QA testing purposes."), 2);
}

TEST_F(DudezaBaseTest, ObserversHearTheLaunchAfterTheComponentsAndTheBackgroundBefore)
{
    NewCore();
    auto probe = AddProbe("p");
    DudezaApplicationLifeCycle* lifecycle = DudezaApplicationLifeCycle::getComponent();
    ASSERT_NE(lifecycle, nullptr);
    // Registered before the launch, or the launch call would be missed. The list is given a plain
    // pointer, so the observer is unregistered while probe still holds the object.
    lifecycle->registerApplicationLifecycleObserver(probe.get());
    Post(Veze::kAppDidFinishLaunchingNotification);
    Post(Veze::kAppDidEnterBackgroundNotification);
    Post(Veze::kAppWillEnterForegroundNotification);
    // Observers are called while the components are ready: after restore and resume, and before
    // suspend.
    const std::vector<std::string> expected = {
        "p setup", "p restore", "p observer launch", "p observer background", "p suspend",
        "p resume", "p observer foreground",
    };
    EXPECT_EQ(mJournal, expected);
    lifecycle->unregisterApplicationLifecycleObserver(probe.get());
}

TEST_F(DudezaBaseTest, PushNotificationsSayWhetherTheyBroughtTheAppBack)
{
    NewCore();
    auto probe = AddProbe("p");
    DudezaApplicationLifeCycle* lifecycle = DudezaApplicationLifeCycle::getComponent();
    lifecycle->registerApplicationLifecycleObserver(probe.get());
    const InfoMap info = {{"alert", "hi"}};

    Post(Veze::kAppDidBecomeActiveNotification);
    lifecycle->notifyPushNotificationReceived(info);
    EXPECT_EQ(probe->mPush.at(DUDEZA_DICTIONARY_KEY_APPRESUME_FROM_PN), "FALSE");
    EXPECT_EQ(probe->mPush.at("alert"), "hi");
    // The extra key went into a copy; the caller's map still has its one entry.
    EXPECT_EQ(info.size(), 1u);

    // Once the app has resigned active, a push counts as bringing it back.
    Post(Veze::kAppWillResignActiveNotification);
    lifecycle->notifyPushNotificationReceived(info);
    EXPECT_EQ(probe->mPush.at(DUDEZA_DICTIONARY_KEY_APPRESUME_FROM_PN), "TRUE");

    // Probe handles no URLs, so nobody claims this one and the answer is false.
    EXPECT_FALSE(lifecycle->notifyApplicationOpenedByUrl("x://y", "src", ""));
    lifecycle->unregisterApplicationLifecycleObserver(probe.get());
}

} // namespace
} // namespace Dudeza::Test
