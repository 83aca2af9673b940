// MIDI input latency: a message sent by an outside JACK client, from its
// arrival to the game's message event handler on the UI thread, against a
// bare RtMidi callback on a second port connected to the same source.
#include "audio/midi_port.h"

#include <QCoreApplication>
#include <QTimer>
#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr int MESSAGES = 400;
constexpr int SPACING_US = 4700;   // not a multiple of the 5.33 ms period

// One slot per message, indexed by its send number. The atomics can be neither copied nor moved,
// so both vectors get their full size here and must not grow later.
struct Times {
    std::vector<SteadyClock::time_point> at = std::vector<SteadyClock::time_point>(MESSAGES);
    std::vector<std::atomic<bool>> seen = std::vector<std::atomic<bool>>(MESSAGES);
};

// Undoes the numbering the sender puts into the two data bytes. Message 300 goes out as data1 = 44
// and data2 = 3, and (3 - 1) * 128 + 44 gives 300 again.
int index_of(int data1, int data2) { return (data2 - 1) * 128 + data1; }

// Keeps the first arrival only: exchange() returns the old flag, so a duplicate leaves the stored
// time alone. Indexes outside the run, such as the negative ones that data2 = 0 gives, are
// dropped.
void record(Times &times, int index)
{
    if (index >= 0 && index < MESSAGES && !times.seen[index].exchange(true))
        times.at[index] = SteadyClock::now();
}

// Nearest rank on a sorted copy: for 400 values and p = 0.99, 0.99 * 399 + 0.5 is 395.51, so
// element 395 is returned. The list must not be empty, because size() - 1 would wrap around.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[i];
}

void report(const char *what, const std::vector<double> &ms)
{
    std::printf("%-44s median %7.3f ms   p99 %7.3f ms   max %7.3f ms   (n=%zu)\n", what, percentile(ms, 0.5),
                percentile(ms, 0.99), *std::max_element(ms.begin(), ms.end()), ms.size());
}

double ms_between(SteadyClock::time_point from, SteadyClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

int port_named(RtMidi &rt, const std::string &name)
{
    for (unsigned i = 0; i < rt.getPortCount(); ++i) {
        if (rt.getPortName(i) == name)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Times sent, bare, handler;

    // The source port has to exist before the lookups below, since both receivers find it by name
    // in their port lists.
    RtMidiOut source(RtMidi::UNIX_JACK, "bench-source");
    source.openVirtualPort("out");
    const std::string sourceName = "bench-source:out";

    RtMidiIn plain(RtMidi::UNIX_JACK, "bench-bare");
    plain.setCallback([](double, std::vector<unsigned char> *bytes, void *user) {
        record(*static_cast<Times *>(user), index_of((*bytes)[1], (*bytes)[2]));
    }, &bare);
    const int plainPort = port_named(plain, sourceName);
    if (plainPort < 0) {
        std::fprintf(stderr, "the source port is not listed\n");
        return 1;
    }
    plain.openPort(static_cast<unsigned>(plainPort), "in");

    MIDIInput input(nullptr, MidiApis::JackOnly);
    input.wait_for_apis(5000);
    int device = -1;
    // The name is read for the selected device, so the search selects each one in turn. It ends
    // with the last device selected, which is why the match is selected again afterwards.
    for (int d = 0; d < input.device_count(); ++d) {
        input.set_device_index(d);
        if (input.device_name().toStdString() == sourceName)
            device = d;
    }
    if (device < 0) {
        std::fprintf(stderr, "MIDIInput does not list the source port\n");
        return 1;
    }
    input.set_device_index(device);
    input.action(midi_port::OPEN);
    input.action(midi_port::START);
    QObject::connect(&input, &MIDIInput::MIDI_message, [&] {
        // One signal may find several messages waiting, so the queue is drained. Both data bytes
        // are read before RELEASE, and the loop relies on RELEASE to bring pending() down.
        while (input.pending() > 0) {
            record(handler, index_of(input.data1(), input.data2()));
            input.action(midi_port::RELEASE);
        }
    });

    std::thread sender([&] {
        // Gives app.exec() time to get going before the first message.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (int i = 0; i < MESSAGES; ++i) {
            // The second data byte starts at 1 because a note-on with velocity 0 counts as a
            // note-off in MIDI.
            const std::vector<unsigned char> note {144, static_cast<unsigned char>(i % 128),
                                                   static_cast<unsigned char>(i / 128 + 1)};
            // Stamped before the send, so the cost of sendMessage() is part of the measured
            // latency.
            record(sent, i);
            source.sendMessage(&note);
            std::this_thread::sleep_for(std::chrono::microseconds(SPACING_US));
        }
        // Late messages get 300 ms to arrive. Quitting is queued because this thread is not the
        // one running the event loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    app.exec();
    sender.join();

    std::vector<double> toBare, toHandler, overBare;
    int lostBare = 0, lostHandler = 0;
    for (int i = 0; i < MESSAGES; ++i) {
        lostBare += bare.seen[i] ? 0 : 1;
        lostHandler += handler.seen[i] ? 0 : 1;
        // Only messages seen at both ports are compared, so the three lists stay equally long and
        // cover the same messages.
        if (!bare.seen[i] || !handler.seen[i])
            continue;
        toBare.push_back(ms_between(sent.at[i], bare.at[i]));
        toHandler.push_back(ms_between(sent.at[i], handler.at[i]));
        overBare.push_back(ms_between(bare.at[i], handler.at[i]));
    }
    // report() needs at least one value for its percentiles and maximum.
    if (toBare.empty()) {
        std::fprintf(stderr, "no message arrived at both ports\n");
        return 1;
    }
    std::printf("MIDI input latency, %d messages %d us apart; missing: %d at the bare port, %d at MIDIInput\n",
                MESSAGES, SPACING_US, lostBare, lostHandler);
    report("send -> bare RtMidi callback", toBare);
    report("send -> message event handler (UI thread)", toHandler);
    report("handler after bare callback", overBare);
    // Exit status 2 means the figures were printed but some messages went missing; 1 means there
    // was nothing to measure.
    return lostBare + lostHandler == 0 ? 0 : 2;
}
