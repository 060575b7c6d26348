// Child processes started with an argument vector, no shell between.
#include "framework/platform/host/DetachedProcess.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Starts programs with posix_spawnp, either letting them go or collecting their output. Both ways
// build argv from a private copy of the arguments, because the call takes writable char pointers;
// the copy has to stay alive and unchanged until the spawn returns. A started child is waited for
// in both cases so that it does not stay behind as a zombie: on a detached thread in
// SpawnDetached, on the caller's thread in RunForOutput.
extern char** environ;

namespace Veze
{
namespace
{

// The argument vector of the arguments, which it points into.
std::vector<char*> ArgumentVector(std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

pid_t WaitFor(pid_t pid, int* status)
{
    pid_t result = -1;
    while ((result = waitpid(pid, status, 0)) < 0 && errno == EINTR)
    {
    }
    return result;
}

} // namespace

bool SpawnDetached(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return false;
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv = ArgumentVector(copies);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (!started)
        return false;
    std::thread(
        [pid]
        {
            int status = 0;
            WaitFor(pid, &status);
        })
        .detach();
    return true;
}

bool RunForOutput(const std::vector<std::string>& arguments, std::string* output)
{
    output->clear();
    if (arguments.empty())
        return false;
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv = ArgumentVector(copies);
    int pipeEnds[2] = {-1, -1};
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The child's descriptor 1 made this way lacks the close-on-exec flag; the pipe's own two ends
    // carry it and close when the program starts.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The read loop sees the end only once every write end is closed, so the parent's copy has to
    // go first.
    close(pipeEnds[1]);
    if (started)
    {
        char buffer[4096];
        ssize_t got = 0;
        // Output is read to its end before the wait: a child with more output than the pipe holds
        // would otherwise block while the parent waits for its exit.
        while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
            if (got > 0)
                output->append(buffer, static_cast<size_t>(got));
    }
    close(pipeEnds[0]);
    if (!started)
        return false;
    int status = 0;
    // A child ended by a signal has no exit status, so WIFEXITED is tested first.
    return WaitFor(pid, &status) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace Veze
