// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "spawn.h"

#include "log.h"
#include "report.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Spawns the processes the runner measures or needs beside them, and gathers what they report.
// runOnce builds the environment and arguments, spawns through SpawnSetup, then loops over the
// report pipe and the child's state until the child has ended or the deadline has passed; only
// then does it kill the group, reap the child and fill in the rest of the Run. Companion uses the
// same setup but reads just one line and leaves the process running until its destructor. Both
// depend on the child leading its own process group, because they kill by negative pid.
extern char **environ;

namespace bench {

namespace {

// Running totals, so only the difference between two readings means anything; runOnce takes one
// before the spawn and one after the reaping.
struct MachineTicks
{
    long long iowait = 0;
    long long steal = 0;
};

// The machine's totals from the first line of /proc/stat, in clock ticks.
MachineTicks machineTicks()
{
    MachineTicks ticks;
    std::ifstream in("/proc/stat");
    std::string cpu;
    // Placeholders for the columns around the two wanted ones, since the fields are read by
    // position. If the file cannot be read, both totals stay 0.
    long long user = 0, nice = 0, system = 0, idle = 0, irq = 0, softirq = 0;
    in >> cpu >> user >> nice >> system >> idle >> ticks.iowait >> irq >> softirq >> ticks.steal;
    return ticks;
}

// The runner's environment with `extra` laid over it. An inherited entry whose key appears in
// `extra` is dropped first, so the child never sees that key twice.
std::vector<std::string> environmentWith(const std::vector<std::string> &extra)
{
    std::vector<std::string> env;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string key = text.substr(0, text.find('='));
        const bool overridden = std::any_of(extra.begin(), extra.end(), [&](const std::string &e) {
            // The "=" is part of the comparison, so an extra "LANGUAGE=" does not drop an
            // inherited "LANG=...".
            return e.compare(0, key.size() + 1, key + "=") == 0;
        });
        if (!overridden)
            env.push_back(text);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// An argv or envp array for posix_spawn, ended by the null pointer it requires. The pointers lead
// into the strings' own buffers, so `strings` must outlive the result and stay unchanged.
std::vector<char *> pointers(std::vector<std::string> &strings)
{
    std::vector<char *> result;
    for (std::string &s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// The file actions and attributes of every spawn: no input, output to `log`, a process group
// of its own.
struct SpawnSetup
{
    // The child carries out the file actions in the order they are added: stdout has to be open on
    // the log before stderr is duplicated from it. O_APPEND makes each write land at the log's
    // current end, whoever wrote last.
    explicit SpawnSetup(const std::string &log)
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 means a new group numbered like the child's pid, which is what makes kill(-pid)
        // reach the child and its helpers.
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    // A copy would destroy the same actions and attributes twice.
    SpawnSetup(const SpawnSetup &) = delete;
    SpawnSetup &operator=(const SpawnSetup &) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

} // namespace

std::string usageText(const Run &run)
{
    const auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    char text[240];
    std::snprintf(text, sizeof text,
                  "cpu %.1f ms, %ld major faults, %ld voluntary and %ld involuntary switches; "
                  "machine: steal %.0f ms, iowait %.0f ms",
                  ms(run.usage.ru_utime) + ms(run.usage.ru_stime), run.usage.ru_majflt,
                  run.usage.ru_nvcsw, run.usage.ru_nivcsw, run.stealMs, run.iowaitMs);
    return text;
}

Run runOnce(const std::vector<std::string> &command, std::vector<std::string> extraEnv,
            const std::string &log, int timeoutSeconds)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        fail("pipe failed");
    // Asking for 10 or above keeps the number clear of descriptors 0 to 2, which the file actions
    // replace in the child.
    const int reportFd = fcntl(fds[1], F_DUPFD, 10); // the child's copy, without close-on-exec
    close(fds[1]);
    extraEnv.push_back("ROSEQUILL_BENCH_REPORT_FD=" + std::to_string(reportFd));
    std::vector<std::string> env = environmentWith(extraEnv);

    Run run;
    const MachineTicks before = machineTicks();
    pid_t pid = 0;
    std::vector<std::string> argv = command;
    std::vector<char *> args = pointers(argv);
    std::vector<char *> envp = pointers(env);
    const SpawnSetup setup(log);
    // Taken after the environment, arguments and setup are ready, so that preparing them does not
    // count towards the run.
    run.spawnedAt = monotonicNs();
    const int spawned =
        posix_spawn(&pid, args[0], &setup.actions, &setup.attributes, args.data(), envp.data());
    // The runner's last write end. While it stayed open, the pipe could never report its end.
    close(reportFd);
    if (spawned != 0)
        fail("cannot start " + argv[0] + ": " + std::strerror(spawned));

    std::string buffer;
    // The LL suffix matters: 30 s is 30,000,000,000 ns, more than a 32-bit int holds.
    const long long deadline = run.spawnedAt + timeoutSeconds * 1000000000LL;
    bool exited = false;
    bool endOfReports = false;
    bool timedOut = false;
    for (;;) {
        // Once the process has ended, what it wrote is all in the pipe: read it without waiting.
        pollfd p{endOfReports ? -1 : fds[0], POLLIN, 0};
        // poll ignores a descriptor of -1, so after the end of the reports this is just a 20 ms
        // pause between checks on the process.
        poll(&p, 1, exited ? 0 : 20);
        if (p.revents & (POLLIN | POLLHUP)) {
            char chunk[4096];
            const ssize_t n = read(fds[0], chunk, sizeof chunk);
            if (n > 0) {
                // Only the first chunk is stamped; startupRun rejects a frame stamped later than
                // this.
                if (!run.reportedAt)
                    run.reportedAt = monotonicNs();
                buffer.append(chunk, static_cast<size_t>(n));
                continue;
            }
            endOfReports = true;
        }
        // Helpers of the process (the web engine's) may keep the pipe open: the end of the
        // process itself ends the run.
        if (exited)
            break;
        // Seen ended but not yet reaped, so that its process group cannot be another's yet.
        siginfo_t info{};
        // With WNOHANG, waitid also returns 0 when nothing has ended yet, leaving si_pid at 0;
        // hence the check against pid.
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid) {
            exited = true;
            run.endedAt = monotonicNs();
            // Goes round again to drain reports written just before the end.
            continue;
        }
        if (monotonicNs() > deadline) {
            timedOut = true;
            run.endedAt = monotonicNs();
            break;
        }
    }
    kill(-pid, SIGKILL); // helpers it left behind, or the process itself when it took too long
    int status = 0;
    // Reaps the child, which frees its pid, so the group has to be killed before this. The usage
    // covers the child and those descendants it waited for itself.
    wait4(pid, &status, 0, &run.usage);
    close(fds[0]);
    const MachineTicks after = machineTicks();
    // At 100 ticks per second a tick is 10 ms, so a difference of 7 ticks gives 70 ms.
    const double msPerTick = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    run.stealMs = static_cast<double>(after.steal - before.steal) * msPerTick;
    run.iowaitMs = static_cast<double>(after.iowait - before.iowait) * msPerTick;
    std::istringstream lines(buffer);
    for (std::string line; std::getline(lines, line);)
        run.lines.push_back(line);
    // Tested first, because a run that timed out was killed above and would otherwise read as
    // "killed by signal".
    if (timedOut)
        run.failure = "did not end within " + std::to_string(timeoutSeconds) + " s";
    else if (WIFSIGNALED(status))
        run.failure = std::string("killed by signal ") + strsignal(WTERMSIG(status));
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.failure = "exited with status " + std::to_string(WEXITSTATUS(status));
    return run;
}

double lifetimeMs(const Run &run)
{
    return (run.endedAt - run.spawnedAt) / 1e6;
}

Companion::Companion(const std::vector<std::string> &command, const std::string &log,
                     int timeoutSeconds)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        fail("pipe failed");
    std::vector<std::string> argv = command;
    std::vector<char *> args = pointers(argv);
    std::vector<std::string> env = environmentWith({});
    std::vector<char *> envp = pointers(env);
    {
        SpawnSetup setup(log);
        // Its stdout is the pipe, where the line is; the rest of what it says goes to the log.
        posix_spawn_file_actions_adddup2(&setup.actions, fds[1], STDOUT_FILENO);
        const int spawned = posix_spawn(&m_pid, args[0], &setup.actions, &setup.attributes,
                                        args.data(), envp.data());
        close(fds[1]);
        if (spawned != 0)
            fail("cannot start " + command[0] + ": " + std::strerror(spawned));
    }
    const long long deadline = monotonicNs() + timeoutSeconds * 1000000000LL;
    std::string buffer;
    // The line may arrive in pieces, so reading goes on until a newline, the end of the pipe or
    // the deadline.
    while (buffer.find('\n') == std::string::npos && monotonicNs() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        poll(&p, 1, 20);
        if (!(p.revents & (POLLIN | POLLHUP)))
            continue;
        char chunk[256];
        const ssize_t n = read(fds[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        buffer.append(chunk, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (buffer.find('\n') == std::string::npos) {
        // Killed and reaped here because the destructor does not run for an object whose
        // constructor has not finished.
        kill(-m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        fail(command[0] + " said nothing within " + std::to_string(timeoutSeconds) + " s");
    }
    m_firstLine = buffer.substr(0, buffer.find('\n'));
}

Companion::~Companion()
{
    // The wait after the kill leaves no zombie, and the process has ended by the time the
    // destructor returns.
    kill(-m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
}

} // namespace bench
