#pragma once
// A JACK client with two input ports that records what reaches them, with
// the JACK frame time of every recorded frame, so tests and benchmarks can
// hear the program's audio output sample-accurately.
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <vector>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

class JackCapture {
public:
    explicit JackCapture(const QString &clientName, int seconds = 60);
    ~JackCapture();
    JackCapture(const JackCapture &) = delete;
    JackCapture &operator=(const JackCapture &) = delete;

    bool isOpen() const { return client_ != nullptr; }
    // Connects source[0] to the left input and source[1] to the right.
    bool connectFrom(const QStringList &sources);
    int sampleRate() const;
    // Whether port (any client's) is connected to other.
    bool connected(const QString &port, const QString &other) const;

    // Frames recorded so far; index of the next frame to arrive.
    qint64 frames() const { return written_.load(std::memory_order_acquire); }
    // The JACK frame time now, and that of recorded frame 0.
    qint64 frameTimeNow() const;
    qint64 firstFrameTime() const { return firstFrameTime_.load(std::memory_order_acquire); }
    // The recorded frame index that belongs to JACK frame time t, counted
    // from the start of the cycle that holds t (frame times may jump when
    // the server falls behind).
    qint64 indexAt(qint64 frameTime) const;

    // Root mean square and peak of both channels over frames [from, to).
    double rms(qint64 from, qint64 to) const;
    double peak(qint64 from, qint64 to) const;
    // First frame at or after from whose level exceeds threshold, or -1.
    qint64 firstAbove(double threshold, qint64 from, qint64 to) const;
    qint64 lastAbove(double threshold, qint64 from, qint64 to) const;
    // Mono mix (left + right) / 2 of [from, to).
    std::vector<float> mono(qint64 from, qint64 to) const;
    // Waits (real time) until at least frame index has been recorded.
    bool waitFor(qint64 index, int timeoutMs = 5000) const;

private:
    static int process(uint32_t frames, void *self);
    float level(qint64 frame) const;

    jack_client_t *client_ = nullptr;
    jack_port_t *ports_[2] = {nullptr, nullptr};
    std::vector<float> channels_[2];
    struct Cycle {
        qint64 frameTime;
        qint64 index;
    };
    std::vector<Cycle> cycles_;
    std::atomic<std::size_t> cycleCount_ {0};
    std::atomic<qint64> written_ {0};
    std::atomic<qint64> firstFrameTime_ {-1};
};
