/*
 * Plays the outside world for the MIDI tests: virtual JACK ports act as foreign devices, and
 * timers and hooks observe the program under test. A test calls wait_for_jack_server before
 * creating peers, then finds a peer's device number with device_of and exchanges bytes with it.
 * Incoming bytes arrive through an RtMidi callback, so PeerIn guards its list with a mutex.
 * BoxWatcher depends on a running event loop, which a modal message box supplies itself.
 */
#include "midi_peers.h"

#include "audio/midi_port.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

namespace {

// Counts up for the whole process, so peers of different tests do not share a name.
QString next_peer_name()
{
    static int count = 0;
    return QStringLiteral("peer%1").arg(++count);
}

} // namespace

PeerIn::PeerIn()
    : name(next_peer_name())
    , port(std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, name.toStdString()))
{
    // RtMidi drops exclusive, timing and active sensing messages by default. Turning that off lets
    // a test see everything that was sent.
    port->ignoreTypes(false, false, false);
    // Set before the port opens, so that the first message already goes to the callback.
    port->setCallback(&PeerIn::on_message, this);
    port->openVirtualPort("in");
    name += QStringLiteral(":in");
}

// Defined here because the header only declares RtMidiIn, and the unique_ptr needs the full type
// to delete it.
PeerIn::~PeerIn() = default;

void PeerIn::on_message(double, std::vector<unsigned char> *bytes, void *self)
{
    auto *peer = static_cast<PeerIn *>(self);
    std::lock_guard guard(peer->lock);
    peer->messages.push_back(*bytes);
}

std::vector<Bytes> PeerIn::received() const
{
    // Returns a copy made under the lock, so the caller can inspect it while more messages come
    // in.
    std::lock_guard guard(lock);
    return messages;
}

PeerOut::PeerOut()
    : name(next_peer_name())
    , port(std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, name.toStdString()))
{
    port->openVirtualPort("out");
    name += QStringLiteral(":out");
}

PeerOut::~PeerOut() = default;

void PeerOut::send(const Bytes &bytes) { port->sendMessage(&bytes); }

bool wait_for_jack_server(int timeoutMs)
{
    // Asked from another process first: a client that connects while the
    // server is still starting can wait forever, and with it every later
    // client of the same process.
    const QString server = qEnvironmentVariable("JACK_DEFAULT_SERVER");
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QProcess ask;
        ask.start(QStringLiteral("jack_wait"), {QStringLiteral("-c"), QStringLiteral("-s"), server});
        // Gives each query two seconds; one that hangs or answers otherwise is killed below and
        // asked again until timeoutMs has passed.
        if (ask.waitForFinished(2000) && ask.readAllStandardOutput().trimmed() == "running")
            break;
        ask.kill();
        ask.waitForFinished(500);
        if (waited.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    // Kept across calls and never closed here, so repeated calls add no further client.
    static jack_client_t *anchor = nullptr;
    if (!anchor)
        anchor = jack_client_open("midi-test-anchor", JackNoStartServer, nullptr);
    return anchor != nullptr;
}

void isolate_settings()
{
    // Static, so the folder lasts until the process ends and is then removed.
    static QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
}

// Finds the name by selecting each device in turn, so the port is left on the device that matched,
// or on the last one it accepted.
int device_of(MidiPort &port, const QString &name)
{
    const int count = port.device_count();
    for (int device = -1; device < count; ++device) {
        try {
            port.set_device_index(device);
        } catch (const MidiError &) {
            continue;   // the input has no device -1
        }
        if (port.device_name() == name)
            return device;
    }
    return -2;
}

BoxWatcher::BoxWatcher()
{
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [this] {
        // A modal box blocks its caller but runs its own event loop, so this timer still fires.
        // The details are copied before accept, which lets the caller continue and destroy the
        // box.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxes.append({box->windowTitle(), box->text(), box->icon(), box->parentWidget()});
            box->accept();
        }
    });
    timer.start();
}

PauseRecorder::PauseRecorder()
{
    clock.onSleep = [this](int ms) {
        // Null when no override cursor is set, which is recorded as -1.
        const QCursor *cursor = QApplication::overrideCursor();
        pauses.append({ms, cursor ? int(cursor->shape()) : -1});
    };
}
