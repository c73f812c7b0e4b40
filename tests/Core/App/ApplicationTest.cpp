#include "Core/App/Application.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Ends itself after a given number of updates.
class CountdownTask : public base::Task {
public:
    CountdownTask(int frames, bool blocking = true) : Task(true, false, blocking, false), mLeft(frames) {}
    KVResultEnum OnUpdate(float dt) override
    {
        ++updates;
        lastDt = dt;
        if (--mLeft == 0) SetDone(true);
        return KV_OK;
    }
    std::atomic<int> updates{0};
    float lastDt = -1.0f;

private:
    int mLeft;
};

class TestApplication : public app::Application {
public:
    std::function<KVResultEnum(TestApplication&)> init;
    int pumped = 0;

    KVResultEnum Init() override { return init ? init(*this) : KV_OK; }
    void PumpOneMessage() override { ++pumped; }
};

TEST(ApplicationTest, ExecuteRunsTheLoopUntilTheTaskTreeIsDone)
{
    auto application = std::make_unique<TestApplication>();
    CountdownTask* window = nullptr;
    application->init = [&](TestApplication& self) {
        window = new CountdownTask(3);
        self.AddChild(window);
        return KV_FAIL; // not acted on: the loop still runs
    };
    int frames = 0;
    struct Counter : base::Task {
        explicit Counter(int& frames) : Task(true, false, false, false), mFrames(frames) {}
        KVResultEnum OnUpdate(float) override { ++mFrames; return KV_OK; }
        int& mFrames;
    };
    application->AddChild(new Counter(frames)); // non-blocking, never ends by itself

    application->Execute();
    // Frame 1 only brings both children into the tree; the window counts down
    // over frames 2-4 and leaves in frame 4, when the application, no longer
    // blocked, finishes the rest; frame 5 removes the finished counter.
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(application->pumped, 5); // one message per frame
    EXPECT_TRUE(application->IsFinished());
    EXPECT_TRUE(application->IsDone());
    EXPECT_TRUE(application->GetChildren().empty());
}

TEST(ApplicationTest, ExecuteSkipsTheLoopWhenInitFinishedTheApplication)
{
    auto application = std::make_unique<TestApplication>();
    application->init = [](TestApplication& self) {
        self.SetQuitWithoutSaving(true); // a second instance
        self.Finish();
        return KV_OK;
    };
    application->Execute();
    EXPECT_FALSE(application->IsStarted());
    EXPECT_EQ(application->pumped, 0);
}

TEST(ApplicationTest, DefaultsAndArgumentsFromMain)
{
    auto application = std::make_unique<TestApplication>();
    EXPECT_EQ(&app::Application::Instance(), application.get());
    EXPECT_FLOAT_EQ(application->GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(application->GetFontScale(), 1.0f);
    EXPECT_EQ(application->GetExitCode(), 0);
    EXPECT_FALSE(application->GetFinishWhenThreadsEnd());
    EXPECT_FALSE(application->GetQuitWithoutSaving());
    EXPECT_FALSE(application->GetRenderInitFailed());
    EXPECT_TRUE(application->IsAutoFinish());
    EXPECT_TRUE(application->IsBlocking());
    EXPECT_FALSE(application->IsOwned());

    char program[] = "/opt/game/fennimar";
    char first[] = "--data_path";
    char second[] = "/d\xc3\xa9mo";
    char* argv[] = {program, first, second};
    EXPECT_EQ(app::Application::ArgumentsFromMain(3, argv), (std::vector<std::u16string>{u"--data_path", u"/d\u00e9mo"}));
}

TEST(ApplicationTest, WorkerThreadRunsItsOwnLoopAndEndsTheApplication)
{
    auto application = std::make_unique<TestApplication>();
    application->SetFinishWhenThreadsEnd(true);
    // A job that completes its 50 steps even when asked to finish early.
    struct Job : base::Task {
        Job() : Task(/*owned*/ false, false, true, false) {}
        KVResultEnum OnUpdate(float) override
        {
            if (std::this_thread::get_id() == mainThread) ranOnMainThread = true;
            if (++updates == 50) SetDone(true);
            return KV_OK;
        }
        void OnFinish() override {}
        std::thread::id mainThread = std::this_thread::get_id();
        std::atomic<bool> ranOnMainThread{false};
        std::atomic<int> updates{0};
    };
    auto* worker = new app::Thread(/*owned*/ false, /*autoFinish*/ true, /*blocking*/ true, /*threadSafe*/ true);
    auto* job = new Job();
    worker->AddChild(job);

    ASSERT_TRUE(worker->Start(app::ThreadPriority::Normal));
    EXPECT_FALSE(worker->Start(app::ThreadPriority::Normal)); // already running
    EXPECT_EQ(application->GetThreadCount(), 1u);

    // The application has nothing to wait for and finishes in its first
    // frame, which finishes the worker; the worker keeps updating its job
    // until the job is done, then its loop ends and the application follows.
    application->Execute();
    EXPECT_EQ(application->GetThreadCount(), 0u);
    EXPECT_TRUE(worker->HasEnded());
    EXPECT_EQ(job->updates, 50);
    EXPECT_FALSE(job->ranOnMainThread);
    EXPECT_TRUE(application->IsDone());
    delete worker; // not owned: the registry left it to us
    delete job;
}

TEST(ApplicationTest, FinishingTheApplicationFinishesWorkerThreads)
{
    auto application = std::make_unique<TestApplication>();
    // An endless worker: its task ends only when finished.
    auto* worker = new app::Thread(/*owned*/ true, /*autoFinish*/ false, /*blocking*/ true, /*threadSafe*/ true);
    ASSERT_TRUE(worker->Start(app::ThreadPriority::Low));
    application->AddChild(new CountdownTask(2));

    application->Execute(); // the window ends, the application finishes, the worker follows
    EXPECT_EQ(application->GetThreadCount(), 0u); // removed and deleted (owned)
    EXPECT_TRUE(application->IsDone());
}

TEST(ApplicationTest, RunApplicationIsTheWholeProcessEntry)
{
    static std::vector<std::u16string> seenArguments;
    app::Application::SetFactory([]() -> app::Application* {
        auto* application = new TestApplication();
        application->init = [](TestApplication& self) {
            seenArguments = self.GetArguments();
            self.SetExitCode(3);
            self.AddChild(new CountdownTask(2));
            return KV_OK;
        };
        return application;
    });
    char program[] = "fennimar";
    char first[] = "--pack";
    char second[] = "out";
    char* argv[] = {program, first, second};
    const int code = app::RunApplication(3, argv);
    app::Application::SetFactory(nullptr);

    EXPECT_EQ(code, 3);
    EXPECT_EQ(seenArguments, (std::vector<std::u16string>{u"--pack", u"out"}));
    EXPECT_FALSE(app::Application::HasInstance()); // singletons destroyed on the way out
}

} // namespace
