// The game's file writer: one queue of disk jobs and the thread that empties it.
#include "framework/util/FileWriter.h"

#include "framework/util/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace Veze
{

FileWriter::~FileWriter()
{
    Flush();
}

FileWriter& FileWriter::Shared()
{
    // Never destroyed: the application waits for it at its end, and jobs may still be asked for
    // while other static objects go.
    static FileWriter* const writer = new FileWriter();
    return *writer;
}

void FileWriter::SetBackground(bool background)
{
    {
        const std::lock_guard<std::mutex> hold(mMutex);
        mBackground = background;
    }
    // Turned off first, then emptied: a job asked for meanwhile runs at once after the queue
    // instead of joining a queue that nobody waits for any more.
    if (!background)
        Flush();
}

bool FileWriter::IsBackground() const
{
    const std::lock_guard<std::mutex> hold(mMutex);
    return mBackground;
}

bool FileWriter::Write(const std::string& path, std::vector<unsigned char> bytes, unsigned mode, Done done)
{
    Job job;
    job.mKind = Job::Kind::Write;
    job.mPath = path;
    job.mBytes = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
    job.mMode = mode;
    job.mDone = std::move(done);
    return Queue(std::move(job));
}

bool FileWriter::Erase(const std::string& path, std::function<bool()> unless, Done done)
{
    Job job;
    job.mKind = Job::Kind::Erase;
    job.mPath = path;
    job.mUnless = std::move(unless);
    job.mDone = std::move(done);
    return Queue(std::move(job));
}

void FileWriter::Run(std::function<void()> work)
{
    Job job;
    job.mWork = std::move(work);
    Queue(std::move(job));
}

FileWriter::Pending FileWriter::Find(const std::string& path, std::vector<unsigned char>* bytes) const
{
    const std::lock_guard<std::mutex> hold(mMutex);
    const Job* newest = nullptr;
    for (auto it = mQueue.rbegin(); it != mQueue.rend() && newest == nullptr; ++it)
        if (it->mKind != Job::Kind::Work && it->mPath == path)
            newest = &*it;
    if (newest == nullptr && mCurrent != nullptr && mCurrent->mKind != Job::Kind::Work &&
        mCurrent->mPath == path)
        newest = mCurrent.get();
    if (newest == nullptr)
        return Pending::None;
    if (newest->mKind == Job::Kind::Erase)
        return Pending::Erased;
    if (bytes != nullptr)
        *bytes = *newest->mBytes;
    return Pending::Written;
}

void FileWriter::Flush()
{
    std::unique_lock<std::mutex> hold(mMutex);
    // A job that flushes from the writer's own thread would wait for itself.
    if (mThread.get_id() == std::this_thread::get_id())
        return;
    ++mFlushWaiters;
    mIdle.wait(hold, [this] { return !mRunning; });
    --mFlushWaiters;
    std::thread ended = std::move(mThread);
    hold.unlock();
    if (ended.joinable())
        ended.join();
}

int FileWriter::GetFlushWaiters() const
{
    const std::lock_guard<std::mutex> hold(mMutex);
    return mFlushWaiters;
}

void FileWriter::SetAfterEachJob(std::function<void()> hook)
{
    const std::lock_guard<std::mutex> hold(mMutex);
    mAfterEachJob = std::move(hook);
}

bool FileWriter::Queue(Job job)
{
    std::unique_lock<std::mutex> hold(mMutex);
    if (!mBackground)
    {
        // Jobs still queued from before the thread was turned off go first, so that no file is
        // written ahead of one asked for before it (the thread's own jobs cannot wait for it).
        if (mThread.get_id() != std::this_thread::get_id())
            mIdle.wait(hold, [this] { return !mRunning; });
        const std::function<void()> after = mAfterEachJob;
        hold.unlock();
        const int error = Perform(job);
        if (job.mDone)
            job.mDone(error == 0, error);
        if (after)
            after();
        return error == 0;
    }
    // A queued write of the same file is not needed any more: the newer one takes its turn at
    // the end, so no file is written ahead of one that was asked for before it.
    if (job.mKind == Job::Kind::Write)
        for (auto it = mQueue.begin(); it != mQueue.end(); ++it)
            if (it->mKind == Job::Kind::Write && it->mPath == job.mPath)
            {
                mQueue.erase(it);
                break;
            }
    mQueue.push_back(std::move(job));
    if (mRunning)
        return true;
    mRunning = true;
    std::thread ended = std::move(mThread);
    mThread = std::thread(&FileWriter::Loop, this);
    hold.unlock();
    // The thread that ran dry before has left its loop; it is only waited for here.
    if (ended.joinable())
        ended.join();
    return true;
}

void FileWriter::Loop()
{
    std::unique_lock<std::mutex> hold(mMutex);
    while (!mQueue.empty())
    {
        mCurrent = std::make_unique<Job>(std::move(mQueue.front()));
        mQueue.pop_front();
        const std::function<void()> after = mAfterEachJob;
        hold.unlock();
        const int error = Perform(*mCurrent);
        if (mCurrent->mDone)
            mCurrent->mDone(error == 0, error);
        if (after)
            after();
        hold.lock();
        mCurrent.reset();
    }
    mRunning = false;
    mIdle.notify_all();
}

int FileWriter::Perform(const Job& job)
{
    switch (job.mKind)
    {
    case Job::Kind::Write:
    {
        const std::filesystem::path target(job.mPath);
        std::error_code ec;
        if (target.has_parent_path())
            std::filesystem::create_directories(target.parent_path(), ec);
        errno = 0;
        if (WriteFileAtomically(job.mPath, job.mBytes->data(), job.mBytes->size(), job.mMode))
            return 0;
        return errno != 0 ? errno : EIO;
    }
    case Job::Kind::Erase:
        if (job.mUnless && job.mUnless())
            return 0;
        return std::remove(job.mPath.c_str()) == 0 || errno == ENOENT ? 0 : errno;
    case Job::Kind::Work:
        job.mWork();
        return 0;
    }
    return 0;
}

} // namespace Veze
