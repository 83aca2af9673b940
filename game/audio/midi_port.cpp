/*
 * Opens the MIDI systems RtMidi offers on background threads, lists their ports as one numbered
 * device list, and moves short messages in and out through the selected device. A listing collects
 * the systems that have finished opening and rebuilds the entries; selecting stores a number into
 * that list, and OPEN then looks the port up again by name. Incoming messages go from RtMidi's
 * thread into a locked inbox, and a queued call raises one signal on the object's own thread,
 * whose handler reads the front message and releases it. Outgoing messages go to the open port or
 * to the built-in synthesizer. Failures reach callers as MidiError, including those RtMidi reports
 * only through its callback.
 */
#include "midi_port.h"

#include "audio_engine.h"
#include "jack_probe.h"
#include "midi_messages.h"

#include <rtmidi/RtMidi.h>

#include <QMetaObject>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

using namespace midi_port;

namespace {

using SteadyClock = std::chrono::steady_clock;

// How long the first listing waits for the JACK server to answer, counted
// from the ports' construction: a live server answers in about 30 ms, a
// frozen one never. Once it has answered, its ports are waited for up to
// CREATE_WAIT.
constexpr auto ANSWER_WAIT = std::chrono::milliseconds(150);
constexpr auto CREATE_WAIT = std::chrono::seconds(3);
// A system that failed to open is tried again at a listing at most this often.
constexpr auto RETRY_INTERVAL = std::chrono::seconds(1);
// The probe runs on an opening thread, never the UI thread, so it may wait
// long for a slow server; a frozen one only keeps that thread.
constexpr int JACK_PROBE_LIMIT_MS = 5000;
// Messages kept while nobody releases them; later ones are dropped.
constexpr std::size_t INBOX_LIMIT = 1000;

QString text_of(const std::string &s) { return QString::fromStdString(s); }

// RtMidi's base class can't be deleted through; its two kinds can.
struct RtMidiDeleter {
    void operator()(RtMidi *port) const
    {
        if (auto *in = dynamic_cast<RtMidiIn *>(port))
            delete in;
        else
            delete static_cast<RtMidiOut *>(port);
    }
};
using RtMidiPtr = std::unique_ptr<RtMidi, RtMidiDeleter>;

// One question to the JACK server at a time for the whole program; the
// answer serves every port for a while. Never freed: opening threads may
// still wait on it at exit.
struct JackAnswer {
    std::mutex lock;
    std::condition_variable given;
    bool asking = false;
    // Empty until the first question has been answered, which is different from an answer of
    // false.
    std::optional<bool> alive;
    SteadyClock::time_point at;
};

// Returns an answer less than a second old at once. Otherwise the first caller asks, and others
// arriving meanwhile wait for that same result.
bool jack_server_answers()
{
    static auto *state = new JackAnswer;
    std::unique_lock guard(state->lock);
    if (state->alive && SteadyClock::now() - state->at < RETRY_INTERVAL)
        return *state->alive;
    if (state->asking) {
        state->given.wait(guard, [] { return !state->asking; });
        return state->alive.value_or(false);
    }
    state->asking = true;
    // The lock is released for the probe, which may take seconds, so other threads can see that a
    // question is running and wait for it.
    guard.unlock();
    const bool alive = jack_probe::query(JACK_PROBE_LIMIT_MS).has_value();
    guard.lock();
    state->asking = false;
    state->alive = alive;
    // The age counts from the answer, not the question; after a five-second probe the result would
    // otherwise be out of date immediately.
    state->at = SteadyClock::now();
    state->given.notify_all();
    return alive;
}

// Without a server, RtMidi's JACK port would try to connect again at each
// call, so it is only made once a server has answered.
bool api_answers(RtMidi::Api api) { return api != RtMidi::UNIX_JACK || jack_server_answers(); }

RtMidiPtr create_rtmidi(bool input, RtMidi::Api api)
{
    const std::string client = CLIENT_NAME.toStdString();
    try {
        if (input)
            return RtMidiPtr(new RtMidiIn(api, client));
        return RtMidiPtr(new RtMidiOut(api, client));
    } catch (const RtMidiError &) {
        return nullptr;   // e.g. ALSA without a sequencer
    }
}

// One background attempt to open a MIDI system.
struct Attempt {
    // Guards the flags, the result and the end time, which the opening thread writes and the port
    // reads. The start time is set before the thread exists and does not change afterwards.
    std::mutex lock;
    std::condition_variable progressed;
    // Set once the probe is over, even if no server was found; done follows when the result is in
    // place, which may be null.
    bool answered = false;
    bool done = false;
    bool abandoned = false;
    RtMidiPtr result;
    SteadyClock::time_point started;
    SteadyClock::time_point ended;
};

// The thread shares ownership of the attempt, so the attempt stays valid even if the port that
// asked for it is destroyed first.
std::shared_ptr<Attempt> start_attempt(bool input, RtMidi::Api api)
{
    auto attempt = std::make_shared<Attempt>();
    attempt->started = SteadyClock::now();
    // Detached: against a frozen JACK server it never ends.
    std::thread([attempt, input, api] {
        const bool alive = api_answers(api);
        {
            std::lock_guard guard(attempt->lock);
            attempt->answered = true;
            attempt->progressed.notify_all();
        }
        // Made without the lock, so a listing that waits on this attempt can still time out while
        // RtMidi is busy.
        auto made = alive ? create_rtmidi(input, api) : nullptr;
        std::lock_guard guard(attempt->lock);
        // Nobody will collect the result any more. It is destroyed as this thread leaves, after
        // the guard declared below it has released the lock.
        if (attempt->abandoned)
            return;
        attempt->result = std::move(made);
        attempt->done = true;
        attempt->ended = SteadyClock::now();
        attempt->progressed.notify_all();
    }).detach();
    return attempt;
}

std::vector<RtMidi::Api> chosen_apis(MidiApis choice)
{
    std::vector<RtMidi::Api> compiled;
    RtMidi::getCompiledApi(compiled);
    std::vector<RtMidi::Api> chosen;
    for (RtMidi::Api api : compiled) {
        if (api == RtMidi::RTMIDI_DUMMY || api == RtMidi::UNSPECIFIED)
            continue;
        if (choice == MidiApis::JackOnly && api != RtMidi::UNIX_JACK)
            continue;
        chosen.push_back(api);
    }
    return chosen;
}

// Ports of this program ("Clefstorm:..." or, for a second JACK client,
// "Clefstorm-01:...") are left out, so the output can't feed the input.
bool is_own_port(const std::string &name)
{
    // The colon must follow the client name directly or after a hyphen and digits, so another
    // program whose name merely begins the same way is still listed.
    static const QRegularExpression own(
        QStringLiteral("^%1(-\\d+)?:").arg(QRegularExpression::escape(CLIENT_NAME)));
    return own.match(text_of(name)).hasMatch();
}

// Returns the first port with exactly this name, or -1. With duplicate names the later ones can't
// be reached.
int find_port(RtMidi &rt, const std::string &name)
{
    const unsigned count = rt.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        if (rt.getPortName(i) == name)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

QStringList midi_port::display_names(const QList<SeenPort> &ports)
{
    QStringList names;
    for (const SeenPort &port : ports) {
        // The count includes the port itself, so more than one means a clash. Two ports "Piano" in
        // systems A and B become "Piano (A)" and "Piano (B)"; a clash within one system still
        // shows equal names.
        const auto same = std::count_if(ports.begin(), ports.end(),
                                        [&](const SeenPort &other) { return other.name == port.name; });
        names.append(same > 1 ? QStringLiteral("%1 (%2)").arg(port.name, port.system) : port.name);
    }
    return names;
}

MidiError::MidiError(const QString &description)
    : text(description)
    , utf8(description.toUtf8())
{
}

// ---- the device list, shared by input and output ----

struct MidiPort::Api {
    RtMidi::Api id;
    // Held from the start of an attempt until its outcome is collected. After that either the
    // RtMidi object is set or the failure time is.
    std::shared_ptr<Attempt> attempt;
    RtMidiPtr rt;
    SteadyClock::time_point failed_at {};
    // The last attempt outlasted the wait (a frozen server): the next one is
    // not waited for, its outcome is taken at a later listing.
    bool failed_slowly = false;
    // The last error RtMidi reported through its callback.
    QString error;

    // With a callback installed RtMidi reports errors here instead of throwing, so the text is
    // kept for the calling code to check after an operation. A later error replaces an earlier
    // one.
    static void on_error(RtMidiError::Type type, const std::string &text, void *user)
    {
        if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING)
            return;
        static_cast<Api *>(user)->error = text_of(text);
    }
    // The JACK server may be started after the program; ALSA is tried once.
    bool retried() const { return id == RtMidi::UNIX_JACK; }
};

struct MidiPort::Entry {
    QString name;
    // Position in the port's list of systems, which is fixed after construction, so it stays valid
    // until the systems are dropped.
    std::size_t api;
    // The name exactly as RtMidi gave it. The displayed name may have the system added and would
    // not be found again.
    std::string raw;
};

// Starts one attempt per system at once, so they open side by side and a slow one does not delay
// the start of the others.
MidiPort::MidiPort(bool input, MidiApis apis, QObject *parent)
    : QObject(parent)
    , is_input(input)
    , index(input ? 0 : -1)
{
    for (RtMidi::Api id : chosen_apis(apis)) {
        auto api = std::make_unique<Api>();
        api->id = id;
        api->attempt = start_attempt(input, id);
        apis_.push_back(std::move(api));
    }
}

MidiPort::~MidiPort() { drop_apis(); }

// Marks pending attempts so that their threads discard what they make, then destroys the RtMidi
// objects. A second call finds the list empty and does nothing, which lets derived destructors
// call it before the base does.
void MidiPort::drop_apis()
{
    for (auto &api : apis_) {
        if (api->attempt) {
            std::lock_guard guard(api->attempt->lock);
            api->attempt->abandoned = true;
        }
    }
    apis_.clear();
    open_api = -1;
}

// Takes over finished attempts and starts new ones where a retry is due. With wait set it may
// block; both limits count from the start of the attempt, so a listing 100 ms after construction
// waits at most 50 ms more for the answer.
void MidiPort::collect_apis(bool wait)
{
    const auto now = SteadyClock::now();
    for (auto &api : apis_) {
        if (api->rt)
            continue;
        if (!api->attempt) {
            // Reached after a failed attempt whose outcome was collected. Only JACK is tried
            // again, and only once the retry interval has passed.
            if (!api->retried() || now - api->failed_at < RETRY_INTERVAL)
                continue;
            api->attempt = start_attempt(is_input, api->id);
        }
        Attempt &attempt = *api->attempt;
        std::unique_lock guard(attempt.lock);
        if (wait && !api->failed_slowly) {
            attempt.progressed.wait_until(guard, attempt.started + ANSWER_WAIT, [&] { return attempt.answered; });
            if (attempt.answered)
                attempt.progressed.wait_until(guard, attempt.started + CREATE_WAIT, [&] { return attempt.done; });
        }
        if (!attempt.done)
            continue;
        RtMidiPtr made = std::move(attempt.result);
        // Measured for successes too, but it only matters after a failure, because a system that
        // has opened is skipped at the top of the loop.
        api->failed_slowly = attempt.ended - attempt.started > ANSWER_WAIT;
        // The mutex lives inside the attempt, so it must be unlocked before the pointer to the
        // attempt is dropped.
        guard.unlock();
        api->attempt.reset();
        if (!made) {
            api->failed_at = SteadyClock::now();
            continue;
        }
        api->rt = std::move(made);
        // The callback keeps this raw pointer. It stays valid because each system is held by its
        // own unique_ptr and does not move when the list grows.
        api->rt->setErrorCallback(&Api::on_error, api.get());
        adopt(*api->rt);
    }
}

// All attempts share one deadline, so the wait does not add up per system. True means that nothing
// is pending, not that a system opened; collecting may also start a retry, which then gives false.
bool MidiPort::wait_for_apis(int ms)
{
    const auto until = SteadyClock::now() + std::chrono::milliseconds(ms);
    for (auto &api : apis_) {
        if (!api->attempt)
            continue;
        std::unique_lock guard(api->attempt->lock);
        api->attempt->progressed.wait_until(guard, until, [&] { return api->attempt->done; });
    }
    collect_apis(false);
    for (auto &api : apis_) {
        if (api->attempt)
            return false;
    }
    return true;
}

// Replaces the whole list, so device numbers can mean other ports afterwards. The selected index
// is left alone, and its users check its range again.
void MidiPort::refresh()
{
    collect_apis(true);
    std::vector<Entry> fresh;
    for (std::size_t a = 0; a < apis_.size(); ++a) {
        RtMidi *rt = apis_[a]->rt.get();
        if (!rt)
            continue;
        const unsigned count = rt->getPortCount();
        for (unsigned i = 0; i < count; ++i) {
            const std::string raw = rt->getPortName(i);
            if (!raw.empty() && !is_own_port(raw))
                fresh.push_back({text_of(raw), a, raw});
        }
    }
    // Names are worked out over the ports of all systems together, since a clash between two
    // systems only shows there.
    QList<midi_port::SeenPort> seen;
    for (const Entry &entry : fresh)
        seen.append({entry.name, text_of(RtMidi::getApiDisplayName(apis_[entry.api]->id))});
    const QStringList names = midi_port::display_names(seen);
    for (std::size_t i = 0; i < fresh.size(); ++i)
        fresh[i].name = names[static_cast<qsizetype>(i)];
    entries = std::move(fresh);
    listed = true;
}

void MidiPort::ensure_listed()
{
    if (!listed)
        refresh();
}

// Lists again at each call. The synthesizer is not counted: an output count of 2 means devices 0
// and 1 besides -1.
int MidiPort::device_count()
{
    refresh();
    return static_cast<int>(entries.size());
}

bool MidiPort::in_range(int device) const
{
    return device >= first_device() && device < static_cast<int>(entries.size());
}

// Only stores the number; an open port stays open until the next action. It uses the existing
// listing, so numbers from the last count keep their meaning.
void MidiPort::set_device_index(int device)
{
    ensure_listed();
    if (!in_range(device)) {
        throw MidiError(QStringLiteral("There is no MIDI %1 device number %2; the devices are numbered %3 to %4.")
                            .arg(is_input ? QStringLiteral("input") : QStringLiteral("output"))
                            .arg(device)
                            .arg(first_device())
                            .arg(static_cast<int>(entries.size()) - 1));
    }
    index = device;
}

QString MidiPort::device_name()
{
    ensure_listed();
    // The synthesizer is handled first, because its index of -1 has no entry in the list.
    if (synth_selected())
        return SYNTH_NAME;
    if (!in_range(index))
        throw MidiError(QStringLiteral("The MIDI device number %1 is no longer there.").arg(index));
    return entries[static_cast<std::size_t>(index)].name;
}

// Needs an index of 0 or more, so the output deals with the synthesizer before calling this. The
// entry's system has an RtMidi object, since only opened systems contribute entries.
void MidiPort::open_selected(const QString &portName)
{
    ensure_listed();
    if (!in_range(index))
        throw MidiError(QStringLiteral("The MIDI device number %1 is no longer there.").arg(index));
    const Entry &entry = entries[static_cast<std::size_t>(index)];
    Api &api = *apis_[entry.api];
    // Other ports may have come or gone since the listing: open by name.
    const int port = find_port(*api.rt, entry.raw);
    if (port < 0)
        throw MidiError(QStringLiteral("The MIDI device \"%1\" is no longer there.").arg(entry.name));
    // Drops the text of an earlier failure, which would otherwise make this opening look failed.
    api.error.clear();
    try {
        api.rt->openPort(static_cast<unsigned>(port), portName.toStdString());
    } catch (const RtMidiError &error) {
        throw MidiError(text_of(error.getMessage()));
    }
    // An error reported through the callback does not throw, so both the stored text and the port
    // state are checked.
    if (!api.error.isEmpty() || !api.rt->isPortOpen()) {
        api.rt->closePort();
        throw MidiError(api.error.isEmpty() ? QStringLiteral("The MIDI device \"%1\" could not be opened.").arg(entry.name)
                                            : api.error);
    }
    // Set only after success; since OPEN closes the old port first, a failed opening leaves no
    // port marked open.
    open_api = static_cast<int>(entry.api);
}

void MidiPort::close_port()
{
    if (open_api < 0)
        return;
    apis_[static_cast<std::size_t>(open_api)]->rt->closePort();
    open_api = -1;
}

RtMidi *MidiPort::open_rtmidi() const
{
    return open_api < 0 ? nullptr : apis_[static_cast<std::size_t>(open_api)]->rt.get();
}

// Takes the text out before throwing, so one failure is raised once and not again by the next
// message.
void MidiPort::raise_reported_error()
{
    if (open_api < 0)
        return;
    QString &error = apis_[static_cast<std::size_t>(open_api)]->error;
    if (error.isEmpty())
        return;
    const QString text = std::exchange(error, QString());
    throw MidiError(text);
}

// ---- input ----

// Filled on RtMidi's thread, emptied on the UI thread.
struct MIDIInput::Inbox {
    explicit Inbox(MIDIInput *port)
        : owner(port)
    {
    }

    // Runs on RtMidi's thread. Ignored kinds are dropped before the lock is taken; the rest are
    // dropped when reception is off or 1000 messages already wait.
    void receive(const std::vector<unsigned char> &bytes)
    {
        if (bytes.empty() || midi::is_ignored_input(bytes.front()))
            return;
        std::lock_guard guard(lock);
        if (!receiving || queue.size() >= INBOX_LIMIT)
            return;
        queue.push_back(midi::ShortMessage::from_bytes(bytes.data(), bytes.size()));
        ++arrivals;
        // One posted call covers a burst: five messages before the delivery runs cause one pass
        // with five queued. Posting under the lock can't deadlock, because the queued call runs
        // later from the event loop.
        if (!posted) {
            posted = true;
            owner->post_delivery();
        }
    }

    MIDIInput *const owner;
    mutable std::mutex lock;
    std::deque<midi::ShortMessage> queue;
    bool receiving = false;
    bool posted = false;
    // Counts accepted messages and does not go down on release, so new arrivals show even if the
    // queue is as long as before.
    quint64 arrivals = 0;
};

MIDIInput::MIDIInput(QObject *parent, MidiApis apis)
    : MidiPort(true, apis, parent)
    , inbox(std::make_shared<Inbox>(this))
{
}

// RtMidi's callback holds a raw pointer to the inbox, so the ports must be gone before the inbox
// member is destroyed.
MIDIInput::~MIDIInput() { drop_apis(); }

// The cast holds because input attempts create only RtMidiIn. The callback is installed before a
// port is opened, so the first messages already reach the inbox.
void MIDIInput::adopt(RtMidi &port)
{
    auto &in = static_cast<RtMidiIn &>(port);
    in.ignoreTypes(true, true, true);
    in.setCallback([](double, std::vector<unsigned char> *bytes, void *user) {
        static_cast<Inbox *>(user)->receive(*bytes);
    }, inbox.get());
}

// Called from RtMidi's thread as well; the queued connection moves the delivery to the thread this
// object lives in.
void MIDIInput::post_delivery()
{
    QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
}

// Raises the signal once per pass, not once per message; the handler decides how many messages to
// read and release.
void MIDIInput::deliver()
{
    quint64 arrivalsBefore = 0;
    {
        std::lock_guard guard(inbox->lock);
        // Cleared before the signal, so a message that arrives while the handler runs can post
        // again.
        inbox->posted = false;
        // A handler that runs its own event loop can cause a nested delivery. It returns here, and
        // the check after the outer pass picks up what arrived.
        if (in_pass || inbox->queue.empty())
            return;
        arrivalsBefore = inbox->arrivals;
    }
    in_pass = true;
    // Emitted without the lock, because the handler's reads and releases take the same
    // non-recursive mutex.
    emit MIDI_message();
    in_pass = false;
    // Messages that came during the pass, and were not taken by it, get a
    // pass of their own; messages the handler chose to leave do not.
    std::lock_guard guard(inbox->lock);
    // If the count was 7 before and is still 7, the handler left those messages on purpose and no
    // pass is posted. At 8 with messages waiting, one is.
    if (!inbox->queue.empty() && inbox->arrivals != arrivalsBefore && !inbox->posted) {
        inbox->posted = true;
        post_delivery();
    }
}

void MIDIInput::action(int code)
{
    switch (code) {
    case OPEN:
        // Opening closes the current port first and does not switch reception on; START does that.
        close_port();
        open_selected(INPUT_PORT_NAME);
        break;
    case CLOSE: {
        // The inner block ends the lock before the port closes, so a callback waiting for the lock
        // can finish while RtMidi shuts its input down.
        std::lock_guard guard(inbox->lock);
        inbox->receiving = false;
        inbox->queue.clear();
    }
        close_port();
        break;
    case START:
        if (handle()) {
            std::lock_guard guard(inbox->lock);
            inbox->receiving = true;
        }
        break;
    // Messages already queued stay readable after STOP; CLOSE discards them.
    case STOP: {
        std::lock_guard guard(inbox->lock);
        inbox->receiving = false;
        break;
    }
    // Removes the front message so the getters show the next one. On an empty queue it does
    // nothing.
    case RELEASE: {
        std::lock_guard guard(inbox->lock);
        if (!inbox->queue.empty())
            inbox->queue.pop_front();
        break;
    }
    default:
        throw MidiError(QStringLiteral("The MIDI input has no action %1.").arg(code));
    }
}

int MIDIInput::pending() const
{
    std::lock_guard guard(inbox->lock);
    return static_cast<int>(inbox->queue.size());
}

// Reads the front message without removing it. 0 clearly means empty, because bytes below 128 are
// not queued as a status; for the data getters 0 may also be a real value.
int MIDIInput::status() const
{
    std::lock_guard guard(inbox->lock);
    return inbox->queue.empty() ? 0 : inbox->queue.front().status;
}

int MIDIInput::data1() const
{
    std::lock_guard guard(inbox->lock);
    return inbox->queue.empty() ? 0 : inbox->queue.front().data1;
}

int MIDIInput::data2() const
{
    std::lock_guard guard(inbox->lock);
    return inbox->queue.empty() ? 0 : inbox->queue.front().data2;
}

// ---- output ----

MIDIOutput::MIDIOutput(QObject *parent, MidiApis apis)
    : MidiPort(false, apis, parent)
{
}

MIDIOutput::~MIDIOutput() { drop_apis(); }

void MIDIOutput::action(int code)
{
    switch (code) {
    case OPEN:
        // Both kinds of output are marked closed before the new one opens, so a failure below
        // leaves neither open.
        synth_open = false;
        close_port();
        if (synth_selected()) {
            AudioEngine::instance().start();
            synth_open = true;
        } else {
            open_selected(OUTPUT_PORT_NAME);
        }
        break;
    // Closing the synthesizer only stops messages from going to it; the audio engine itself is not
    // stopped here.
    case CLOSE:
        synth_open = false;
        close_port();
        break;
    case SEND:
        send();
        break;
    default:
        throw MidiError(QStringLiteral("The MIDI output has no action %1.").arg(code));
    }
}

// Does nothing without an open output, so callers need not check first.
void MIDIOutput::send()
{
    if (!handle())
        return;
    // Checked on the full int before it is narrowed: 400 would become 144, a note on, if it were
    // cast first.
    if (midi::message_length(status_) == 0)
        throw MidiError(QStringLiteral("%1 is not the status of a short MIDI message.").arg(status_));
    const midi::ShortMessage message {static_cast<quint8>(status_), static_cast<quint8>(data1_),
                                      static_cast<quint8>(data2_)};
    // Data bytes are cut to 7 bits rather than limited, so 200 goes out as 72.
    const auto wire = message.wire();
    if (synth_open) {
        // The synthesizer takes three values each time, so bytes the message kind does not have
        // are passed as 0.
        AudioEngine::instance().sendShort(wire.bytes[0], wire.size > 1 ? wire.bytes[1] : 0,
                                          wire.size > 2 ? wire.bytes[2] : 0);
        return;
    }
    try {
        static_cast<RtMidiOut *>(open_rtmidi())->sendMessage(wire.bytes.data(), wire.size);
    } catch (const RtMidiError &error) {
        throw MidiError(text_of(error.getMessage()));
    }
    // Sending can fail without an exception, leaving only the text stored by the callback, so it
    // is raised here.
    raise_reported_error();
}
