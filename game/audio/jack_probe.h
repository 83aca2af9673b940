#pragma once
// Asks whether a JACK server answers, without ever blocking the caller for
// longer than the time limit: a stopped (frozen) server makes the JACK client
// library wait forever, so the question is put on a worker thread.
#include <QString>
#include <optional>

namespace jack_probe {

struct ServerInfo {
    quint32 sampleRate = 0;
    quint32 bufferSize = 0;
};

// The running server's rate and period, or nothing when no server answered
// within timeoutMs. Never starts a server.
std::optional<ServerInfo> query(int timeoutMs = 150);

// Makes sure nothing in this process starts a JACK server by surprise
// (the client library would otherwise try, and stall start-up for seconds).
void forbidServerStart();

} // namespace jack_probe
