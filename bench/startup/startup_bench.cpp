// Start-up cost of the game beyond its own pauses: from exec of the program to
// its main window, minus the progress and splash pauses it is asked to make
// (four of 100 ms and one of 1000 ms), and the resident memory of the idle
// main window. usage: startup_bench <path to clefstorm> [runs]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

constexpr double askedPausesMs = 4 * 100 + 1000;

long long monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

bool runOnce(const char *exe, double &costMs, long &rssKb)
{
    int out[2];
    if (pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    char *argv[] = {const_cast<char *>(exe), nullptr};
    const long long started = monotonicNs();
    pid_t pid = 0;
    if (posix_spawn(&pid, exe, &fa, nullptr, argv, environ) != 0)
        return false;
    close(out[1]);
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0)
        text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long shown = 0;
    rssKb = 0;
    const auto at = text.find("shown_ns=");
    if (at == std::string::npos)
        return false;
    std::sscanf(text.c_str() + at, "shown_ns=%lld rss_kb=%ld", &shown, &rssKb);
    costMs = double(shown - started) / 1e6 - askedPausesMs;
    return true;
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1) + 0.5)];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <clefstorm> [runs]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 10;
    setenv("CLEFSTORM_STARTUP_PROBE", "1", 1);
    std::vector<double> costs;
    std::vector<double> rss;
    for (int i = 0; i < runs + 1; ++i) {
        double cost = 0;
        long kb = 0;
        if (!runOnce(argv[1], cost, kb)) {
            std::fprintf(stderr, "run %d: the program reported no main window\n", i);
            return 1;
        }
        if (i == 0)
            continue;   // warm-up: fills the file cache
        costs.push_back(cost);
        rss.push_back(double(kb) / 1024.0);
    }
    std::printf("start-up cost beyond the asked pauses (ms): min %.1f median %.1f max %.1f over %d runs\n",
                percentile(costs, 0), percentile(costs, 0.5), percentile(costs, 1), runs);
    std::printf("resident memory of the idle main window (MB): median %.1f\n", percentile(rss, 0.5));
    return 0;
}
