// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// Runs every benchmark of the program against its floor, in paired runs that alternate which of
// the two goes first, and prints one table. Each measured run is a fresh process.
#include "benchpaths.h"
#include "pairing.h"
#include "report.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

struct Options
{
    int pairs = 10;
    int warmup = 2;
    int walkRuns = 15;
    std::string log = "/dev/null";
    std::string program = bench::paths::kProgram;
    std::string floorWindow = bench::paths::kFloorWindow;
    std::vector<std::string> only;
    bool reference = true;
};

bool wanted(const Options &options, const std::string &benchmark)
{
    return options.only.empty() ||
           std::find(options.only.begin(), options.only.end(), benchmark) != options.only.end();
}

struct Run
{
    long long spawnedAt = 0;
    long long reportedAt = 0; // when the first report reached the runner; 0: none came
    long long endedAt = 0;    // when the runner saw the process end (or gave up on it)
    std::vector<std::string> lines;
    std::string failure; // empty: the process ended by itself with status 0
    rusage usage{};
    // Time the whole machine lost meanwhile (all cores, in ms): to the hypervisor (steal) and
    // waiting for the disk (iowait).
    double stealMs = 0;
    double iowaitMs = 0;
};

[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "bench: %s\n", what.c_str());
    std::exit(1);
}

// The runner's own lines in the log, beside what the measured programs print: one per run.
FILE *logFile = nullptr;

__attribute__((format(printf, 1, 2))) void logLine(const char *format, ...)
{
    if (!logFile)
        return;
    std::fputs("bench: ", logFile);
    va_list args;
    va_start(args, format);
    std::vfprintf(logFile, format, args);
    va_end(args);
    std::fputc('\n', logFile);
    std::fflush(logFile);
}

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
    long long user = 0, nice = 0, system = 0, idle = 0, irq = 0, softirq = 0;
    in >> cpu >> user >> nice >> system >> idle >> ticks.iowait >> irq >> softirq >> ticks.steal;
    return ticks;
}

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

std::vector<std::string> environmentWith(const std::vector<std::string> &extra)
{
    std::vector<std::string> env;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string key = text.substr(0, text.find('='));
        const bool overridden = std::any_of(extra.begin(), extra.end(), [&](const std::string &e) {
            return e.compare(0, key.size() + 1, key + "=") == 0;
        });
        if (!overridden)
            env.push_back(text);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

std::vector<char *> pointers(std::vector<std::string> &strings)
{
    std::vector<char *> result;
    for (std::string &s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// Starts argv in a process group of its own with a pipe it reports on, timestamps right before
// the spawn, and collects the report lines until the process ends. Its output goes to the log.
// A process that fails or does not end in time makes a run with a failure, not the runner's end.
Run runOnce(std::vector<std::string> argv, std::vector<std::string> extraEnv,
            const Options &options, int timeoutSeconds)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        fail("pipe failed");
    const int reportFd = fcntl(fds[1], F_DUPFD, 10); // the child's copy, without close-on-exec
    close(fds[1]);
    extraEnv.push_back("ROSEQUILL_BENCH_REPORT_FD=" + std::to_string(reportFd));
    std::vector<std::string> env = environmentWith(extraEnv);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    Run run;
    const MachineTicks before = machineTicks();
    pid_t pid = 0;
    std::vector<char *> args = pointers(argv);
    std::vector<char *> envp = pointers(env);
    run.spawnedAt = bench::monotonicNs();
    const int spawned = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(reportFd);
    if (spawned != 0)
        fail("cannot start " + argv[0] + ": " + std::strerror(spawned));

    std::string buffer;
    const long long deadline = run.spawnedAt + timeoutSeconds * 1000000000LL;
    bool exited = false;
    bool endOfReports = false;
    bool timedOut = false;
    for (;;) {
        // Once the process has ended, what it wrote is all in the pipe: read it without waiting.
        pollfd p{endOfReports ? -1 : fds[0], POLLIN, 0};
        poll(&p, 1, exited ? 0 : 20);
        if (p.revents & (POLLIN | POLLHUP)) {
            char chunk[4096];
            const ssize_t n = read(fds[0], chunk, sizeof chunk);
            if (n > 0) {
                if (!run.reportedAt)
                    run.reportedAt = bench::monotonicNs();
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
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid) {
            exited = true;
            run.endedAt = bench::monotonicNs();
            continue;
        }
        if (bench::monotonicNs() > deadline) {
            timedOut = true;
            run.endedAt = bench::monotonicNs();
            break;
        }
    }
    kill(-pid, SIGKILL); // helpers it left behind, or the process itself when it took too long
    int status = 0;
    wait4(pid, &status, 0, &run.usage);
    close(fds[0]);
    const MachineTicks after = machineTicks();
    const double msPerTick = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    run.stealMs = static_cast<double>(after.steal - before.steal) * msPerTick;
    run.iowaitMs = static_cast<double>(after.iowait - before.iowait) * msPerTick;
    std::istringstream lines(buffer);
    for (std::string line; std::getline(lines, line);)
        run.lines.push_back(line);
    if (timedOut)
        run.failure = "did not end within " + std::to_string(timeoutSeconds) + " s";
    else if (WIFSIGNALED(status))
        run.failure = std::string("killed by signal ") + strsignal(WTERMSIG(status));
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.failure = "exited with status " + std::to_string(WEXITSTATUS(status));
    return run;
}

// A figure for the log and the notes: two decimals.
std::string fixed(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// What a run measured, as its log line gives it: its values with their units, or why it failed.
std::string outcome(const bench::Measured &measured)
{
    if (!measured.failure.empty())
        return measured.failure;
    std::string text;
    for (const auto &[unit, value] : measured.values)
        text += (text.empty() ? "" : ", ") + fixed(value) + " " + unit;
    return text;
}

// How long the process ran, from its spawn until the runner saw it end, in ms.
double lifetimeMs(const Run &run)
{
    return (run.endedAt - run.spawnedAt) / 1e6;
}

struct Row
{
    std::string name;
    std::string unit;
    double limit = 0;       // ratio limit, or for rows without a floor, the limit in `unit`
    bool reference = false; // no target: read beside the others
    bool hasFloor = true;
    bool valid = true; // false: too many of its trials were rejected
    std::vector<double> program{};
    std::vector<double> floor{};
    std::vector<double> ratio{}; // pair by pair, program / floor
};

// What each benchmark's rejected trials were, for the notes under the table.
struct Notes
{
    std::vector<std::string> lines;
    bool valid = true;
};

// Collects the trials of one benchmark: warm-up first, then `wanted` kept trials, each rejected
// one measured again up to as many again as wanted. Pairs are judged by their ratios, runs
// without a floor by their values. Says in the notes what was rejected.
bench::Collected collectTrials(const Options &options, const std::string &benchmark, int wanted,
                               const char *unit, Notes &notes,
                               const std::function<bench::Trial(int)> &measure, bool paired)
{
    const bench::Collected collected = bench::collect(
        options.warmup, wanted, wanted,
        [&](int i) {
            std::fprintf(stderr, "\r  %s %d (%d wanted after %d warm-up)", unit, i + 1, wanted,
                         options.warmup);
            return measure(i);
        },
        [paired](const std::string &column) { return !paired || bench::isRatio(column); });
    std::fprintf(stderr, "\n");
    for (const bench::Rejection &r : collected.rejected) {
        std::fprintf(stderr, "  rejected %s %d: %s\n", unit, r.trial, r.why.c_str());
        logLine("%s: rejected %s %d: %s", benchmark.c_str(), unit, r.trial, r.why.c_str());
    }
    const size_t rejected = collected.rejected.size();
    if (rejected) {
        std::string line = benchmark + ": " + std::to_string(rejected) + " " + unit +
                           (rejected == 1 ? "" : "s") + " rejected";
        for (const bench::Rejection &r : collected.rejected)
            line += "; " + std::string(unit) + " " + std::to_string(r.trial) + ": " + r.why;
        notes.lines.push_back(line);
    }
    if (!collected.complete) {
        notes.valid = false;
        notes.lines.push_back(benchmark + ": INVALID, only " +
                              std::to_string(collected.kept.size()) + " of " +
                              std::to_string(wanted) + " " + unit + "s measured validly");
    }
    return collected;
}

// Both runs of pair i, in the order the pair's number gives, as one trial with `ratios`.
bench::Trial pairTrial(int i, const std::function<bench::Measured(bool program)> &run,
                       const std::vector<std::pair<std::string, std::string>> &ratios)
{
    const bool programFirst = i % 2 == 0;
    const bench::Measured first = run(programFirst);
    const bench::Measured second = run(!programFirst);
    return bench::pairTrial(programFirst ? first : second, programFirst ? second : first, ratios);
}

// Process start until the first frame of a window titled "Rosequill", and the peak memory by then.
bench::Measured startupRun(const Options &options, const std::string &binary)
{
    const std::vector<std::string> env = {std::string("LD_PRELOAD=") +
                                          bench::paths::kFirstFrameHook};
    const Run run = runOnce({binary}, env, options, 30);
    bench::Measured measured;
    std::string why;
    const auto frame = bench::reportedNumbers(run.lines, "frame", 2, &why);
    if (!run.failure.empty())
        measured.failure = run.failure;
    else if (!frame)
        measured.failure = why;
    else if ((*frame)[0] < run.spawnedAt || (*frame)[0] > run.reportedAt)
        // Both clocks are CLOCK_MONOTONIC: a frame outside the run is not this run's frame.
        measured.failure = "first frame stamped " + fixed(((*frame)[0] - run.spawnedAt) / 1e6) +
                           " ms after the spawn, its report came " +
                           fixed((run.reportedAt - run.spawnedAt) / 1e6) + " ms after it";
    else
        measured.values = {{"ms", ((*frame)[0] - run.spawnedAt) / 1e6},
                           {"MiB", (*frame)[1] / 1024.0}};
    logLine("start-up %s: %s; %s", binary.c_str(), outcome(measured).c_str(),
            usageText(run).c_str());
    return measured;
}

void startupPairs(const Options &options, const std::string &floor, Row &time, Row &memory,
                  Notes &notes)
{
    std::fprintf(stderr, "start-up: %s against %s\n", options.program.c_str(), floor.c_str());
    const bench::Collected pairs = collectTrials(
        options, "start-up against " + floor, options.pairs, "pair", notes,
        [&](int i) {
            return pairTrial(i,
                             [&](bool program) {
                                 return startupRun(options, program ? options.program : floor);
                             },
                             {{"ms", "ms"}, {"MiB", "MiB"}});
        },
        true);
    time.program = pairs.column("program ms");
    time.floor = pairs.column("floor ms");
    time.ratio = pairs.column("program ms / floor ms");
    memory.program = pairs.column("program MiB");
    memory.floor = pairs.column("floor MiB");
    memory.ratio = pairs.column("program MiB / floor MiB");
    time.valid = memory.valid = pairs.complete;
}

void startupBenchmarks(const Options &options, std::vector<Row> &rows, Notes &notes)
{
    Row time{"start-up: process start to first frame", "ms", 1.10};
    Row memory{"start-up: peak resident memory", "MiB", 1.10};
    startupPairs(options, options.floorWindow, time, memory, notes);
    rows.push_back(time);
    rows.push_back(memory);
    if (options.reference) {
        Row referenceTime{"  reference: vs its controls in bare Qt", "ms", 0, true};
        Row referenceMemory{"  reference: vs its controls in bare Qt", "MiB", 0, true};
        startupPairs(options, bench::paths::kFloorIntro, referenceTime, referenceMemory, notes);
        rows.push_back(referenceTime);
        rows.push_back(referenceMemory);
    }
}

// One walk: "step <ns> <button>" lines, each step named by its button.
bench::Trial walkRun(const Options &options)
{
    const Run run = runOnce({bench::paths::kWalk}, {}, options, 60);
    bench::Trial trial;
    trial.failure = run.failure;
    const double wallMs = lifetimeMs(run);
    for (const std::string &line : run.lines) {
        if (!trial.failure.empty())
            break;
        if (line.rfind("step ", 0) != 0)
            continue;
        const size_t afterNs = line.find(' ', 5);
        char *end = nullptr;
        const std::string ns = line.substr(5, afterNs == std::string::npos ? afterNs : afterNs - 5);
        const double ms = std::strtod(ns.c_str(), &end) / 1e6;
        if (afterNs == std::string::npos || end == ns.c_str() || *end)
            trial.failure = "malformed step report: " + line;
        else if (ms > wallMs)
            trial.failure = "a step of " + fixed(ms) + " ms in a run of " + fixed(wallMs) + " ms";
        else
            trial.values.emplace_back(line.substr(afterNs + 1), ms);
    }
    if (trial.failure.empty() && trial.values.empty())
        trial.failure = "the walk reported no step";
    std::string text = trial.failure;
    for (const auto &[button, ms] : trial.values)
        text += (text.empty() ? "" : ", ") + ("\"" + button + "\" " + fixed(ms) + " ms");
    logLine("walk: %s; %s", text.c_str(), usageText(run).c_str());
    if (!trial.failure.empty())
        trial.values.clear();
    return trial;
}

void walkBenchmarks(const Options &options, std::vector<Row> &rows, Notes &notes)
{
    std::fprintf(stderr, "walk: %s, %d runs\n", bench::paths::kWalk, options.walkRuns);
    const bench::Collected runs = collectTrials(
        options, "walk", options.walkRuns, "run", notes, [&](int) { return walkRun(options); },
        false);
    for (const std::string &button : runs.columns) {
        Row row{
            "walk: \"" + button + "\" to next frame", "ms", kFrameMs, false, false, runs.complete};
        row.program = runs.column(button);
        rows.push_back(row);
    }
    if (runs.columns.empty())
        rows.push_back({"walk", "ms", kFrameMs, false, false, false});
}

// The store the pages come from: one small page on 127.0.0.1, from a thread of the runner, so
// neither measured process serves it. Lives as long as the store benchmark.
class PageServer
{
public:
    PageServer()
    {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 ||
            bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            listen(m_listener, 16) != 0 ||
            getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            fail("cannot serve the store page on 127.0.0.1");
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }

    ~PageServer()
    {
        m_stop = true;
        m_thread.join();
        close(m_listener);
    }

    std::string address() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    struct Client
    {
        int fd;
        std::string request;
        long long since;
    };

    static std::string response(const std::string &request)
    {
        static const std::string page =
            "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
            "<title>Hollowbrook Gift Store</title><style>"
            "body{font-family:sans-serif;margin:2em;color:#333}h1{color:#b0103a}"
            "li{margin:.3em 0}</style></head><body><h1>Hollowbrook Gift Store</h1>"
            "<p>Your family's discount online superstore.</p><h2>Valentine's gifts</h2><ul>"
            "<li>Roses, a dozen, long-stemmed</li><li>Chocolate hearts</li>"
            "<li>Scented candles</li><li>A card that says it for you</li></ul>"
            "<p><a href=\"/\">Back to the start page</a></p></body></html>\n";
        const bool root = request.rfind("GET / ", 0) == 0;
        const std::string body = root ? page : std::string("not here\n");
        return std::string(root ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
               "Content-Type: " + (root ? "text/html; charset=utf-8" : "text/plain") +
               "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n" + body;
    }

    void serve()
    {
        std::vector<Client> clients;
        while (!m_stop) {
            std::vector<pollfd> fds{{m_listener, POLLIN, 0}};
            for (const Client &c : clients)
                fds.push_back({c.fd, POLLIN, 0});
            poll(fds.data(), fds.size(), 100);
            if (fds[0].revents & POLLIN) {
                const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0)
                    clients.push_back({fd, {}, bench::monotonicNs()});
            }
            for (size_t i = 0; i < clients.size(); ++i) {
                Client &c = clients[i];
                bool finished = false;
                if (i + 1 < fds.size() && (fds[i + 1].revents & (POLLIN | POLLHUP))) {
                    char chunk[2048];
                    const ssize_t n = read(c.fd, chunk, sizeof chunk);
                    if (n <= 0) {
                        finished = true;
                    } else {
                        c.request.append(chunk, static_cast<size_t>(n));
                        if (c.request.find("\r\n\r\n") != std::string::npos) {
                            const std::string reply = response(c.request);
                            [[maybe_unused]] ssize_t sent = write(c.fd, reply.data(), reply.size());
                            finished = true;
                        }
                    }
                }
                // Connections opened ahead of a request that never comes.
                if (bench::monotonicNs() - c.since > 10000000000LL)
                    finished = true;
                if (finished) {
                    close(c.fd);
                    c.fd = -1;
                }
            }
            clients.erase(std::remove_if(clients.begin(), clients.end(),
                                         [](const Client &c) { return c.fd < 0; }),
                          clients.end());
        }
        for (const Client &c : clients)
            close(c.fd);
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The load time (ms) and peak memory (MiB) a store run reported, or why it has none.
bench::Measured loadAndPeak(const Run &run, const std::string &who)
{
    bench::Measured measured;
    std::string why;
    const auto load = bench::reportedNumbers(run.lines, "load", 2, &why);
    const auto peak = load ? bench::reportedNumbers(run.lines, "memory", 1, &why) : std::nullopt;
    const auto tree = peak ? bench::reportedNumbers(run.lines, "tree", 1, &why) : std::nullopt;
    // The program's own: the click's frame, and its tree's memory on the result window.
    const bool program = who.rfind("program", 0) == 0;
    const auto click =
        tree && program ? bench::reportedNumbers(run.lines, "click", 1, &why) : std::nullopt;
    const auto resultTree =
        click ? bench::reportedNumbers(run.lines, "tree-result", 1, &why) : std::nullopt;
    if (!run.failure.empty())
        measured.failure = run.failure;
    else if (!load || !peak || !tree || (program && (!click || !resultTree)))
        measured.failure = why;
    else if ((*load)[1] != 1)
        measured.failure = "the page did not load";
    else if ((*load)[0] / 1e6 > lifetimeMs(run))
        measured.failure = "a load of " + fixed((*load)[0] / 1e6) + " ms in a run of " +
                           fixed(lifetimeMs(run)) + " ms";
    else
        measured.values = {{"ms", (*load)[0] / 1e6},
                           {"MiB", (*peak)[0] / 1024.0},
                           {"tree MiB", (*tree)[0] / 1024.0}};
    if (measured.failure.empty() && program) {
        measured.values.emplace_back("click ms", (*click)[0] / 1e6);
        measured.values.emplace_back("result tree MiB", (*resultTree)[0] / 1024.0);
    }
    logLine("store page %s: %s; %s", who.c_str(), outcome(measured).c_str(),
            usageText(run).c_str());
    return measured;
}

void storeBenchmarks(const Options &options, std::vector<Row> &rows, Notes &notes)
{
    if (!*bench::paths::kStore) {
        std::fprintf(stderr, "store page: not built (no web engine plugin in this tree)\n");
        return;
    }
    PageServer server;
    const std::string program = options.program;
    const std::string programDirectory = program.substr(0, program.rfind('/'));
    std::fprintf(stderr, "store page: %s against %s, page %s\n", bench::paths::kStore,
                 bench::paths::kFloorWebView, server.address().c_str());
    Row time{"store page: click (floor: view) to page loaded", "ms", 0.40};
    Row memory{"store page: peak resident memory, page shown", "MiB", 1.05};
    // The whole process tree, the engine's helpers included: with the page shown, and on the
    // result window, where the engine's processes already run (no floor there).
    Row tree{"store page: process tree PSS, page shown", "MiB", 1.05};
    Row resultTree{"  result window: process tree PSS", "MiB", 0, true, false};
    Row click{"walk: \"Emergency Valentine Help\" to next frame", "ms", kFrameMs, false, false};
    // The click the moment the result window is on screen, before the engine has been readied.
    Row hurried{"  reference: click at the result's first frame", "ms", 0, true};
    // The engine refuses to run as root with its sandbox; the program turns it off there too.
    std::vector<std::string> env;
    if (geteuid() == 0)
        env.push_back("QTWEBENGINE_DISABLE_SANDBOX=1");
    // The program's load time and peak memory, after `readingMs` on the result window.
    const auto runProgram = [&](int readingMs) {
        const Run run = runOnce(
            {bench::paths::kStore, server.address(), programDirectory, std::to_string(readingMs)},
            env, options, 120);
        return loadAndPeak(run, readingMs ? "program" : "program, hurried");
    };
    const bench::Collected pairs = collectTrials(
        options, "store page", options.pairs, "pair", notes,
        [&](int i) {
            const auto run = [&](bool isProgram) {
                if (!isProgram)
                    return loadAndPeak(
                        runOnce({bench::paths::kFloorWebView, server.address()}, env, options, 120),
                        "floor");
                bench::Measured measured = runProgram(bench::kReadingMs);
                if (measured.failure.empty() && options.reference) {
                    const bench::Measured early = runProgram(0);
                    if (!early.failure.empty())
                        measured = {{}, "at the result's first frame: " + early.failure};
                    else
                        measured.values.emplace_back("hurried ms", early.values[0].second);
                    if (early.failure.empty())
                        measured.values.emplace_back("hurried click ms", early.values[3].second);
                }
                return measured;
            };
            // The hurried run is judged by its ratio too, against the same floor run.
            if (options.reference)
                return pairTrial(
                    i, run,
                    {{"ms", "ms"}, {"MiB", "MiB"}, {"tree MiB", "tree MiB"}, {"hurried ms", "ms"}});
            return pairTrial(i, run, {{"ms", "ms"}, {"MiB", "MiB"}, {"tree MiB", "tree MiB"}});
        },
        true);
    time.program = pairs.column("program ms");
    time.floor = pairs.column("floor ms");
    time.ratio = pairs.column("program ms / floor ms");
    memory.program = pairs.column("program MiB");
    memory.floor = pairs.column("floor MiB");
    memory.ratio = pairs.column("program MiB / floor MiB");
    hurried.program = pairs.column("program hurried ms");
    hurried.floor = time.floor; // the same floor runs
    hurried.ratio = pairs.column("program hurried ms / floor ms");
    tree.program = pairs.column("program tree MiB");
    tree.floor = pairs.column("floor tree MiB");
    tree.ratio = pairs.column("program tree MiB / floor tree MiB");
    resultTree.program = pairs.column("program result tree MiB");
    click.program = pairs.column("program click ms");
    // The click at the result's first frame, before anything has been readied.
    Row hurriedClick{"  reference: that click to next frame", "ms", kFrameMs, true, false};
    hurriedClick.program = pairs.column("program hurried click ms");
    time.valid = memory.valid = hurried.valid = tree.valid = resultTree.valid = click.valid =
        hurriedClick.valid = pairs.complete;
    rows.push_back(click);
    if (options.reference)
        rows.push_back(hurriedClick);
    rows.push_back(time);
    if (options.reference)
        rows.push_back(hurried);
    rows.push_back(memory);
    rows.push_back(tree);
    rows.push_back(resultTree);
}

std::string firstLineWith(const char *path, const char *key)
{
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) == 0) {
            const size_t colon = line.find(':');
            std::string value = colon == std::string::npos ? line : line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(" \t"));
            return value;
        }
    }
    return "?";
}

std::string format(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, value >= 100 ? "%.1f" : "%.2f", value);
    return text;
}

std::string range(const std::vector<double> &values)
{
    if (values.empty())
        return "-";
    return format(*std::min_element(values.begin(), values.end())) + ".." +
           format(*std::max_element(values.begin(), values.end()));
}

void printTable(const Options &options, const std::vector<Row> &rows, const Notes &notes)
{
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("Machine: %ld cores, %s, %s memory; platform %s; %d pairs after %d warm-up\n\n",
                sysconf(_SC_NPROCESSORS_ONLN), firstLineWith("/proc/cpuinfo", "model name").c_str(),
                firstLineWith("/proc/meminfo", "MemTotal").c_str(), platform ? platform : "default",
                options.pairs, options.warmup);
    std::printf("| %-46s | %-8s | %9s | %9s | %-30s | %-12s | %-4s |\n", "benchmark", "unit",
                "program", "floor", "ratio: median (min..max)", "target", "met");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|\n", std::string(48, '-').c_str(),
                std::string(10, '-').c_str(), std::string(11, '-').c_str(),
                std::string(11, '-').c_str(), std::string(32, '-').c_str(),
                std::string(14, '-').c_str(), std::string(6, '-').c_str());
    for (const Row &row : rows) {
        const double program = bench::median(row.program);
        std::string floor = "-";
        std::string ratio;
        std::string target;
        bool met = false;
        if (row.hasFloor) {
            const std::vector<double> &r = row.ratio;
            const double m = bench::median(r);
            floor = format(bench::median(row.floor));
            ratio = format(m) + " (" + range(r) + ")";
            target = row.reference ? "-" : "<= " + format(row.limit) + " x";
            met = m <= row.limit;
        } else if (row.unit == "ms") {
            ratio = format(program / kFrameMs) + " frames (" + range(row.program) + " ms)";
            target = row.reference ? "-" : "< " + format(row.limit) + " ms";
            met = program < row.limit;
        } else {
            // A figure of the program's own, beside the others.
            ratio = "(" + range(row.program) + ")";
            target = "-";
        }
        std::printf("| %-46s | %-8s | %9s | %9s | %-30s | %-12s | %-4s |\n", row.name.c_str(),
                    row.unit.c_str(), format(program).c_str(), floor.c_str(), ratio.c_str(),
                    target.c_str(),
                    !row.valid      ? "VOID"
                    : row.reference ? "-"
                    : met           ? "yes"
                                    : "NO");
    }
    std::printf("\nNot used, and measured again: a pair with a run that failed, a pair whose ratio "
                "is more than %.0f x above or below the median ratio, a walk more than %.0f x "
                "off the median of the walks.\n",
                bench::kOutlierFactor, bench::kOutlierFactor);
    if (notes.lines.empty())
        std::printf("No run was rejected.\n");
    for (const std::string &line : notes.lines)
        std::printf("- %s\n", line.c_str());
}

Options parse(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                fail(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--pairs")
            options.pairs = std::max(1, std::stoi(value()));
        else if (arg == "--warmup")
            options.warmup = std::max(0, std::stoi(value()));
        else if (arg == "--walk-runs")
            options.walkRuns = std::max(1, std::stoi(value()));
        else if (arg == "--log")
            options.log = value();
        else if (arg == "--program")
            options.program = value();
        else if (arg == "--floor-window")
            options.floorWindow = value();
        else if (arg == "--no-reference")
            options.reference = false;
        else if (arg == "--only")
            options.only.push_back(value());
        else
            fail("usage: bench_runner [--pairs N] [--warmup N] [--walk-runs N] [--log FILE] "
                 "[--program PATH] [--floor-window PATH] [--no-reference] [--only "
                 "startup|walk|store]...");
    }
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = parse(argc, argv);
    logFile = std::fopen(options.log.c_str(), "a");
    std::vector<Row> rows;
    Notes notes;
    if (wanted(options, "startup"))
        startupBenchmarks(options, rows, notes);
    if (wanted(options, "walk"))
        walkBenchmarks(options, rows, notes);
    if (wanted(options, "store"))
        storeBenchmarks(options, rows, notes);
    printTable(options, rows, notes);
    if (!notes.valid) {
        std::fprintf(stderr,
                     "bench: too many rejected runs, the rows marked VOID are no "
                     "measurement (see %s)\n",
                     options.log.c_str());
        return 3;
    }
    return 0;
}
