// Runs every benchmark of the program against its floor, in paired runs that alternate which of
// the two goes first, and prints one table. Each measured run is a fresh process.
#include "benchpaths.h"
#include "report.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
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
    std::vector<std::string> lines;
};

[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "bench: %s\n", what.c_str());
    std::exit(1);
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
Run runOnce(std::vector<std::string> argv, std::vector<std::string> extraEnv,
            const Options &options, int timeoutSeconds = 60)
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
    int status = 0;
    bool exited = false;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        poll(&p, 1, 20);
        char chunk[4096];
        ssize_t n = 0;
        if (p.revents & (POLLIN | POLLHUP)) {
            n = read(fds[0], chunk, sizeof chunk);
            if (n > 0)
                buffer.append(chunk, static_cast<size_t>(n));
        }
        if (!exited && waitpid(pid, &status, WNOHANG) == pid)
            exited = true;
        // Helpers of the process (the web engine's) may keep the pipe open: the end of the
        // process itself ends the run.
        if (exited && n <= 0)
            break;
        if (bench::monotonicNs() > deadline) {
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            close(fds[0]);
            fail(argv[0] + " did not finish within " + std::to_string(timeoutSeconds) +
                 " s (its output is in " + options.log + ")");
        }
    }
    kill(-pid, SIGKILL); // helpers it left behind
    close(fds[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(argv[0] + " failed (its output is in " + options.log + ")");
    std::istringstream lines(buffer);
    for (std::string line; std::getline(lines, line);)
        run.lines.push_back(line);
    return run;
}

// The fields of the first report line that starts with `key`.
std::vector<std::string> field(const Run &run, const std::string &key, const std::string &who)
{
    for (const std::string &line : run.lines) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first != key)
            continue;
        std::vector<std::string> rest;
        for (std::string word; words >> word;)
            rest.push_back(word);
        return rest;
    }
    fail(who + " reported no \"" + key + "\" line");
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    if (n == 0)
        return NAN;
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Row
{
    std::string name;
    std::string unit;
    std::vector<double> program;
    std::vector<double> floor; // empty: no floor
    double limit = 0;          // ratio limit, or for rows without a floor, the limit in `unit`
    bool reference = false;    // no target: read beside the others
};

std::vector<double> ratios(const Row &row)
{
    std::vector<double> result;
    for (size_t i = 0; i < row.program.size() && i < row.floor.size(); ++i)
        result.push_back(row.program[i] / row.floor[i]);
    return result;
}

// Runs `measure(program?)` in pairs, alternating which one goes first; warm-up pairs dropped.
void paired(const Options &options, const std::function<void(bool program, bool keep)> &measure)
{
    for (int i = 0; i < options.warmup + options.pairs; ++i) {
        const bool keep = i >= options.warmup;
        const bool programFirst = i % 2 == 0;
        measure(programFirst, keep);
        measure(!programFirst, keep);
        std::fprintf(stderr, "\r  pair %d/%d", i + 1, options.warmup + options.pairs);
    }
    std::fprintf(stderr, "\n");
}

// Process start until the first frame of a window titled "Rosequill", and the peak memory by then.
void startupPairs(const Options &options, const std::string &floor, Row &time, Row &memory)
{
    std::fprintf(stderr, "start-up: %s against %s\n", options.program.c_str(), floor.c_str());
    const std::vector<std::string> env = {std::string("LD_PRELOAD=") +
                                          bench::paths::kFirstFrameHook};
    paired(options, [&](bool program, bool keep) {
        const std::string &binary = program ? options.program : floor;
        const Run run = runOnce({binary}, env, options);
        const std::vector<std::string> frame = field(run, "frame", binary);
        if (frame.size() < 2)
            fail(binary + ": malformed frame report");
        const double ms = (std::stoll(frame[0]) - run.spawnedAt) / 1e6;
        const double mib = std::stod(frame[1]) / 1024.0;
        if (!keep)
            return;
        (program ? time.program : time.floor).push_back(ms);
        (program ? memory.program : memory.floor).push_back(mib);
    });
}

void startupBenchmarks(const Options &options, std::vector<Row> &rows)
{
    Row time{"start-up: process start to first frame", "ms", {}, {}, 1.10};
    Row memory{"start-up: peak resident memory", "MiB", {}, {}, 1.10};
    startupPairs(options, options.floorWindow, time, memory);
    rows.push_back(time);
    rows.push_back(memory);
    if (options.reference) {
        Row referenceTime{"  reference: vs its controls in bare Qt", "ms", {}, {}, 0, true};
        Row referenceMemory{"  reference: vs its controls in bare Qt", "MiB", {}, {}, 0, true};
        startupPairs(options, bench::paths::kFloorIntro, referenceTime, referenceMemory);
        rows.push_back(referenceTime);
        rows.push_back(referenceMemory);
    }
}

void walkBenchmarks(const Options &options, std::vector<Row> &rows)
{
    std::fprintf(stderr, "walk: %s, %d runs\n", bench::paths::kWalk, options.walkRuns);
    std::map<std::string, std::vector<double>> steps;
    std::vector<std::string> order;
    for (int i = 0; i < options.warmup + options.walkRuns; ++i) {
        const Run run = runOnce({bench::paths::kWalk}, {}, options);
        std::fprintf(stderr, "\r  run %d/%d", i + 1, options.warmup + options.walkRuns);
        if (i < options.warmup)
            continue;
        for (const std::string &line : run.lines) {
            if (line.rfind("step ", 0) != 0)
                continue;
            const size_t afterNs = line.find(' ', 5);
            const std::string button = line.substr(afterNs + 1);
            if (!steps.count(button))
                order.push_back(button);
            steps[button].push_back(std::stoll(line.substr(5, afterNs - 5)) / 1e6);
        }
    }
    std::fprintf(stderr, "\n");
    if (order.empty())
        fail("the walk reported no step");
    for (const std::string &button : order)
        rows.push_back(
            {"walk: \"" + button + "\" to next frame", "ms", steps[button], {}, kFrameMs});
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

// The load time (ms) and peak memory (MiB) a store run reported.
std::pair<double, double> loadAndPeak(const Run &run, const char *who)
{
    const std::vector<std::string> load = field(run, "load", who);
    const std::vector<std::string> peak = field(run, "memory", who);
    if (load.size() < 2 || load[1] != "1" || peak.empty())
        fail(std::string(who) + ": the page did not load");
    return {std::stoll(load[0]) / 1e6, std::stod(peak[0]) / 1024.0};
}

void storeBenchmarks(const Options &options, std::vector<Row> &rows)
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
    Row time{"store page: click (floor: view) to page loaded", "ms", {}, {}, 1.10};
    Row memory{"store page: peak resident memory, page shown", "MiB", {}, {}, 1.15};
    // The click the moment the result window is on screen, before the engine has been readied.
    Row hurried{"  reference: click at the result's first frame", "ms", {}, {}, 0, true};
    // The engine refuses to run as root with its sandbox; the program turns it off there too.
    std::vector<std::string> env;
    if (geteuid() == 0)
        env.push_back("QTWEBENGINE_DISABLE_SANDBOX=1");
    // The program's load time and peak memory, after `readingMs` on the result window.
    const auto runProgram = [&](int readingMs) {
        const Run run = runOnce(
            {bench::paths::kStore, server.address(), programDirectory, std::to_string(readingMs)},
            env, options, 120);
        return loadAndPeak(run, bench::paths::kStore);
    };
    paired(options, [&](bool isProgram, bool keep) {
        const auto [load, peak] =
            isProgram ? runProgram(bench::kReadingMs)
                      : loadAndPeak(runOnce({bench::paths::kFloorWebView, server.address()}, env,
                                            options, 120),
                                    bench::paths::kFloorWebView);
        if (isProgram && options.reference) {
            const double hurriedLoad = runProgram(0).first;
            if (keep)
                hurried.program.push_back(hurriedLoad);
        }
        if (!keep)
            return;
        (isProgram ? time.program : time.floor).push_back(load);
        (isProgram ? memory.program : memory.floor).push_back(peak);
    });
    hurried.floor = time.floor; // the same floor runs
    rows.push_back(time);
    if (options.reference)
        rows.push_back(hurried);
    rows.push_back(memory);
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

void printTable(const Options &options, const std::vector<Row> &rows)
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
        const double program = median(row.program);
        std::string floor = "-";
        std::string ratio;
        std::string target;
        bool met = false;
        if (!row.floor.empty()) {
            const std::vector<double> r = ratios(row);
            const double m = median(r);
            floor = format(median(row.floor));
            ratio = format(m) + " (" + format(*std::min_element(r.begin(), r.end())) + ".." +
                    format(*std::max_element(r.begin(), r.end())) + ")";
            target = row.reference ? "-" : "<= " + format(row.limit) + " x";
            met = m <= row.limit;
        } else {
            const double frames = program / kFrameMs;
            ratio = format(frames) + " frames (" +
                    format(*std::min_element(row.program.begin(), row.program.end())) + ".." +
                    format(*std::max_element(row.program.begin(), row.program.end())) + " ms)";
            target = "< " + format(row.limit) + " ms";
            met = program < row.limit;
        }
        std::printf("| %-46s | %-8s | %9s | %9s | %-30s | %-12s | %-4s |\n", row.name.c_str(),
                    row.unit.c_str(), format(program).c_str(), floor.c_str(), ratio.c_str(),
                    target.c_str(),
                    row.reference ? "-"
                    : met         ? "yes"
                                  : "NO");
    }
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
    std::vector<Row> rows;
    if (wanted(options, "startup"))
        startupBenchmarks(options, rows);
    if (wanted(options, "walk"))
        walkBenchmarks(options, rows);
    if (wanted(options, "store"))
        storeBenchmarks(options, rows);
    printTable(options, rows);
    return 0;
}
