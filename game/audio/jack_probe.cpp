#include "jack_probe.h"

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace jack_probe {

namespace {

struct Answer {
    std::mutex lock;
    std::condition_variable ready;
    bool done = false;
    std::optional<ServerInfo> info;
};

// The first client that reaches a server stays open for the life of the
// program: the JACK library tears down its shared state when a process closes
// its last client, and that races with the other threads opening theirs.
std::atomic<jack_client_t *> keeper {nullptr};

void ask(const std::shared_ptr<Answer> &answer)
{
    std::optional<ServerInfo> info;
    jack_status_t status {};
    if (jack_client_t *client = jack_client_open("clefstorm-probe", JackNoStartServer, &status)) {
        info = ServerInfo {jack_get_sample_rate(client), jack_get_buffer_size(client)};
        jack_client_t *none = nullptr;
        if (!keeper.compare_exchange_strong(none, client))
            jack_client_close(client);
    }
    std::lock_guard guard(answer->lock);
    answer->info = info;
    answer->done = true;
    answer->ready.notify_all();
}

void silentErrors(const char *) {}

} // namespace

void forbidServerStart()
{
    // Changing the environment races with threads reading it, so only the
    // first call (from main, before any thread) ever writes.
    if (!std::getenv("JACK_NO_START_SERVER"))
        setenv("JACK_NO_START_SERVER", "1", 1);
}

std::optional<ServerInfo> query(int timeoutMs)
{
    forbidServerStart();
    // Without a server the library prints its attempts; they are expected here.
    jack_set_error_function(silentErrors);
    jack_set_info_function(silentErrors);
    auto answer = std::make_shared<Answer>();
    // Detached: a frozen server never returns, and the thread must not hold
    // the program up at exit either.
    std::thread([answer] { ask(answer); }).detach();
    std::unique_lock guard(answer->lock);
    answer->ready.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return answer->done; });
    return answer->done ? answer->info : std::nullopt;
}

} // namespace jack_probe
