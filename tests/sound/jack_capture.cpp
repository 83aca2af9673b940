/*
 * Records two JACK input ports into buffers of fixed size, so that tests can measure what another
 * client puts out. JACK's own thread runs process(), which appends each cycle and publishes its
 * progress through atomic counters; the test thread reads the recording through the other methods.
 * A caller connects the sources first, then waits for a frame index, then measures up to it.
 * Positions are frame indices since the recording began, and indexAt() converts JACK's frame times
 * into them.
 */
#include "jack_capture.h"

#include <jack/jack.h>

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cmath>

JackCapture::JackCapture(const QString &clientName, int seconds)
{
    jack_status_t status {};
    // With JackNoStartServer the call fails when no server is running instead of launching one.
    // client_ then stays null, which the methods that call JACK check for.
    client_ = jack_client_open(clientName.toUtf8().constData(), JackNoStartServer, &status);
    if (!client_)
        return;
    const auto capacity = std::size_t(jack_get_sample_rate(client_)) * std::size_t(seconds);
    // Everything process() writes to gets its full size before jack_activate(), so the callback
    // never has to allocate memory.
    for (auto &channel : channels_)
        channel.assign(capacity, 0.0f);
    // One record per 32 frames: with periods of 32 frames or more the records last as long as the
    // audio buffer.
    cycles_.resize(capacity / 32);
    ports_[0] = jack_port_register(client_, "in_l", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    ports_[1] = jack_port_register(client_, "in_r", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(client_, &JackCapture::process, this);
    if (!ports_[0] || !ports_[1] || jack_activate(client_) != 0) {
        jack_client_close(client_);
        client_ = nullptr;
    }
}

JackCapture::~JackCapture()
{
    if (client_) {
        // Ends the callbacks before the buffers they write to are destroyed.
        jack_deactivate(client_);
        jack_client_close(client_);
    }
}

// Runs on JACK's real-time thread, so it takes no locks and allocates nothing.
int JackCapture::process(uint32_t frames, void *self)
{
    auto *capture = static_cast<JackCapture *>(self);
    const qint64 cycleStart = jack_last_frame_time(capture->client_);
    // A negative value means that no cycle has been recorded yet.
    if (capture->firstFrameTime_.load(std::memory_order_relaxed) < 0)
        capture->firstFrameTime_.store(cycleStart, std::memory_order_release);
    const qint64 at = capture->written_.load(std::memory_order_relaxed);
    const std::size_t cycle = capture->cycleCount_.load(std::memory_order_relaxed);
    if (cycle < capture->cycles_.size()) {
        // The record is written before the count is released, so a reader that sees the new count
        // also sees the complete record.
        capture->cycles_[cycle] = {cycleStart, at};
        capture->cycleCount_.store(cycle + 1, std::memory_order_release);
    }
    // The copy stops at the end of the buffer: with 1000 frames of capacity and 960 written, a
    // period of 64 copies 40 and counts 64.
    const auto room = qint64(capture->channels_[0].size()) - at;
    const auto n = std::min<qint64>(frames, std::max<qint64>(room, 0));
    for (int c = 0; c < 2; ++c) {
        const auto *in = static_cast<const float *>(jack_port_get_buffer(capture->ports_[c], frames));
        std::copy(in, in + n, capture->channels_[c].begin() + at);
    }
    // Frames beyond the buffer are counted, so frame times stay aligned.
    capture->written_.store(at + frames, std::memory_order_release);
    return 0;
}

// The first source goes to the left input, the second to the right. JACK also reports an error for
// a connection that already exists, so a repeated call returns false.
bool JackCapture::connectFrom(const QStringList &sources)
{
    if (!client_ || sources.size() < 2)
        return false;
    for (int c = 0; c < 2; ++c) {
        if (jack_connect(client_, sources[c].toUtf8().constData(), jack_port_name(ports_[c])) != 0)
            return false;
    }
    return true;
}

int JackCapture::sampleRate() const
{
    return client_ ? int(jack_get_sample_rate(client_)) : 0;
}

bool JackCapture::connected(const QString &port, const QString &other) const
{
    if (!client_)
        return false;
    jack_port_t *handle = jack_port_by_name(client_, port.toUtf8().constData());
    if (!handle)
        return false;
    // This variant also works for ports of other clients. It returns null for a port without
    // connections, hence the check of links in the loop, and the list must be released with
    // jack_free().
    const char **links = jack_port_get_all_connections(client_, handle);
    bool found = false;
    for (const char **link = links; link && *link; ++link)
        found = found || other == QString::fromUtf8(*link);
    jack_free(links);
    return found;
}

// Cycles that JACK skipped advance the frame time but add nothing to the recording, so a plain
// subtraction would drift. With cycles at times 1000, 1256 and 1768 stored at indices 0, 256 and
// 512, time 1800 belongs to the last one and gives 512 + 32 = 544, not 800.
qint64 JackCapture::indexAt(qint64 frameTime) const
{
    const std::size_t count = cycleCount_.load(std::memory_order_acquire);
    const auto end = cycles_.begin() + std::ptrdiff_t(count);
    auto after = std::upper_bound(cycles_.begin(), end, frameTime,
                                  [](qint64 t, const Cycle &c) { return t < c.frameTime; });
    // The time lies before the first record, so the result is negative.
    if (after == cycles_.begin())
        return frameTime - firstFrameTime();
    const Cycle &holder = *(after - 1);
    return holder.index + (frameTime - holder.frameTime);
}

qint64 JackCapture::frameTimeNow() const
{
    return client_ ? qint64(jack_frame_time(client_)) : 0;
}

// The louder channel decides. The index is not checked here; callers limit it first.
float JackCapture::level(qint64 frame) const
{
    const auto i = std::size_t(frame);
    return std::max(std::abs(channels_[0][i]), std::abs(channels_[1][i]));
}

double JackCapture::rms(qint64 from, qint64 to) const
{
    // Both limits are needed, as frames() goes on counting after the buffer is full. from must not
    // be negative.
    to = std::min(to, std::min(frames(), qint64(channels_[0].size())));
    double sum = 0;
    for (qint64 i = from; i < to; ++i) {
        for (const auto &channel : channels_)
            sum += double(channel[std::size_t(i)]) * channel[std::size_t(i)];
    }
    // Both channels share one mean, so a signal on only one side reads about 0.71 times its own
    // level. An empty range gives 0.
    return to > from ? std::sqrt(sum / double(2 * (to - from))) : 0.0;
}

// A range not yet recorded also gives 0, the same as silence, so wait for its end with waitFor()
// first.
double JackCapture::peak(qint64 from, qint64 to) const
{
    to = std::min(to, std::min(frames(), qint64(channels_[0].size())));
    double highest = 0;
    for (qint64 i = from; i < to; ++i)
        highest = std::max<double>(highest, level(i));
    return highest;
}

// Returns -1 if no frame is louder than the threshold; a frame exactly at it does not count.
qint64 JackCapture::firstAbove(double threshold, qint64 from, qint64 to) const
{
    to = std::min(to, std::min(frames(), qint64(channels_[0].size())));
    for (qint64 i = std::max<qint64>(from, 0); i < to; ++i) {
        if (level(i) > threshold)
            return i;
    }
    return -1;
}

// Returns the index of the last loud frame itself, not the one after it.
qint64 JackCapture::lastAbove(double threshold, qint64 from, qint64 to) const
{
    to = std::min(to, std::min(frames(), qint64(channels_[0].size())));
    for (qint64 i = to - 1; i >= std::max<qint64>(from, 0); --i) {
        if (level(i) > threshold)
            return i;
    }
    return -1;
}

// Averages the two sides. The result is shorter than asked for if the range is not fully recorded.
std::vector<float> JackCapture::mono(qint64 from, qint64 to) const
{
    to = std::min(to, std::min(frames(), qint64(channels_[0].size())));
    std::vector<float> out;
    for (qint64 i = from; i < to; ++i)
        out.push_back(0.5f * (channels_[0][std::size_t(i)] + channels_[1][std::size_t(i)]));
    return out;
}

// Polls, since the recording grows on JACK's thread, and blocks the caller without running Qt
// events. On success every frame before index has been counted; false means that the time ran out.
bool JackCapture::waitFor(qint64 index, int timeoutMs) const
{
    QElapsedTimer waited;
    waited.start();
    while (frames() < index) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QThread::msleep(2);
    }
    return true;
}
