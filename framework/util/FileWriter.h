// The writer of the game's files: whole-file writes (AtomicFile: temporary file, flush, sync,
// rename), removals and other disk work, done one at a time in the order they were asked for, on
// a thread of its own while background writing is on, so that the main thread never waits for
// the disk. With background writing off (the default) each job runs at once on the caller's
// thread.
//
// Order: jobs run in the order they were queued. A write of a file whose earlier write is still
// queued (not yet started) replaces it: the older bytes are dropped and the new write joins the
// end of the queue, so the disk only ever holds a prefix of the latest versions in the order they
// were asked for. A reader asks Find first: the newest queued or running job of a file tells what
// the file is about to hold.
//
// The thread is started when a job is queued and ends when the queue runs dry; Flush waits for
// every job queued so far (quitting and the end of a test's application call it).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Veze
{

class FileWriter
{
public:
    // What a job came to: ok, or the error number of the step that failed. Called on the thread
    // that did the job, after it.
    using Done = std::function<void(bool ok, int error)>;

    // What the file of a path is about to hold.
    enum class Pending
    {
        None,    // no job of this path is queued or running: the disk tells
        Written, // a write is queued or running: its bytes
        Erased   // a removal is queued or running: the file will be gone
    };

    FileWriter() = default;
    // Waits for the jobs still queued.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // The process's writer: the game's files go through it.
    static FileWriter& Shared();

    // Turns the thread on or off. Off takes effect at once and waits for the queued jobs; a job
    // asked for meanwhile runs on its caller's thread once they are done.
    void SetBackground(bool background);
    bool IsBackground() const;

    // Replaces the file at path (its folder is made when missing) with the bytes, with the mode
    // given. Returns false only when the job ran at once and failed.
    bool Write(const std::string& path, std::vector<unsigned char> bytes, unsigned mode, Done done = {});
    // Removes the file (done reports ok also when there was none). When `unless` is given it is
    // asked on the writer's thread just before: true keeps the file.
    bool Erase(const std::string& path, std::function<bool()> unless = {}, Done done = {});
    // Any other disk work, in its turn.
    void Run(std::function<void()> work);

    // The newest queued or running job of path; for Written, its bytes are copied into *bytes.
    Pending Find(const std::string& path, std::vector<unsigned char>* bytes) const;
    // Waits until every job queued so far has been done.
    void Flush();
    // How many threads wait in Flush now: a test holds a job back until the caller it watches
    // waits for the writer, rather than for a while.
    int GetFlushWaiters() const;
    // Called after each job, on the thread that did it, before the next one starts (null, the
    // default, calls nothing): a test takes the disk there as a kill between two jobs leaves it.
    void SetAfterEachJob(std::function<void()> hook);

private:
    struct Job
    {
        enum class Kind
        {
            Write,
            Erase,
            Work
        };
        Kind mKind = Kind::Work;
        std::string mPath;
        std::shared_ptr<const std::vector<unsigned char>> mBytes;
        unsigned mMode = 0;
        std::function<bool()> mUnless;
        std::function<void()> mWork;
        Done mDone;
    };

    bool Queue(Job job);
    void Loop();
    // 0, or the error number of the step that failed.
    static int Perform(const Job& job);

    mutable std::mutex mMutex;
    std::condition_variable mIdle;
    std::deque<Job> mQueue;
    // The job the thread is doing, kept visible to Find until it is done.
    std::unique_ptr<Job> mCurrent;
    std::function<void()> mAfterEachJob;
    bool mBackground = false;
    bool mRunning = false;
    int mFlushWaiters = 0;
    std::thread mThread;
};

} // namespace Veze
