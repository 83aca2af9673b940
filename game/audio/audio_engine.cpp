#include "audio_engine.h"

#include "effect_player.h"
#include "jack_probe.h"
#include "sound_font_search.h"
#include "wave_sound.h"

#include <QFileInfo>
#include <QMetaObject>

#include <dlfcn.h>
#include <fluidsynth.h>
#include <jack/jack.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// The engine asks on its own thread, so it can give a busy JACK server time
// to answer; only a frozen one costs this long before another output is tried.
constexpr int kProbeTimeoutMs = 3000;
constexpr int kIdleCheckMs = 250;
constexpr int kShutdownWaitMs = 2000;

qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void quietLog(int, const char *, void *) {}

void silenceFluidLog()
{
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, quietLog, nullptr);
}

QString noSoundFontMessage()
{
    return QStringLiteral("No General MIDI sound font was found, so notes will not sound. "
                          "Install the package timgm6mb-soundfont to hear them.");
}

QString badSoundFontMessage(const QString &path)
{
    return QStringLiteral("The sound font %1 could not be loaded, so notes will not sound.").arg(path);
}

QString noOutputMessage()
{
    return QStringLiteral("No audio output could be opened (JACK, PulseAudio, ALSA or SDL), "
                          "so notes and sounds will not be heard.");
}

// A client name on the JACK server that no one else uses yet, so the
// synthesizer's port names are known exactly.
QString freeJackClientName(const QString &base)
{
    jack_status_t status {};
    jack_client_t *client = jack_client_open("clefstorm-names", JackNoStartServer, &status);
    if (!client)
        return base;
    QString name = base;
    for (int n = 2; jack_port_by_name(client, (name + QStringLiteral(":left")).toUtf8().constData()); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    jack_client_close(client);
    return name;
}

void quietAlsa(const char *, int, const char *, int, const char *, ...) {}

// alsa-lib prints its own complaints to stderr when there is no sound card;
// a failed output is reported once, in words, by the engine instead.
void silenceAlsaErrors()
{
    using Handler = void (*)(const char *, int, const char *, int, const char *, ...);
    using SetHandler = int (*)(Handler);
    if (const auto set = reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler")))
        set(quietAlsa);
}

// FluidSynth's SDL2 driver needs SDL's audio part started by the program.
// The library comes with FluidSynth, so it is looked up rather than linked.
bool startSdlAudio()
{
    using InitSubSystem = int (*)(quint32);
    constexpr quint32 kSdlInitAudio = 0x10;
    const auto init = reinterpret_cast<InitSubSystem>(dlsym(RTLD_DEFAULT, "SDL_InitSubSystem"));
    return init && init(kSdlInitAudio) == 0;
}

} // namespace

struct AudioEngine::Core {
    Options options;

    // Engine thread control.
    std::mutex lock;
    std::condition_variable changed;
    bool wakeRequested = false;
    bool stopping = false;
    bool finished = false;       // start-up done, whatever its outcome
    bool exited = false;         // the thread has freed everything

    // Read from any thread.
    std::atomic<bool> synthOk {false};
    std::atomic<bool> outputOk {false};
    std::atomic<bool> streamOpen {false};
    std::atomic<int> rate {0};
    std::atomic<qint64> lastSoundMs {0};

    // Guards the synth pointer against shutdown while another thread sends.
    std::mutex synthLock;
    fluid_synth_t *synth = nullptr;
    std::array<int, 16> pendingProgram {};

    // Hands effects to the audio thread, which only ever try-locks.
    std::mutex effectLock;
    std::shared_ptr<const Pcm> nextEffect;
    bool effectChanged = false;
    EffectPlayer effects;        // audio thread only

    // Engine thread only.
    fluid_settings_t *settings = nullptr;
    fluid_audio_driver_t *driver = nullptr;
    QString driverName;          // set during start-up, before finished
    QStringList jackPorts;
    bool closesWhenIdle = false;
    std::thread thread;

    void run(AudioEngine *engine);
    QString startUp();
    bool loadSoundFont(QString &problem);
    bool openFirstDriver(const QStringList &drivers);
    bool openDriver();
    void closeDriver();
    void serve();
    void tearDown();

    void markSound() { lastSoundMs.store(steadyMs(), std::memory_order_relaxed); }
    void requestWake();
    void takeNextEffect();
    static int render(void *data, int len, int nfx, float *fx[], int nout, float *out[]);
};

int AudioEngine::Core::render(void *data, int len, int, float *[], int nout, float *out[])
{
    auto *core = static_cast<Core *>(data);
    if (nout < 2)
        return FLUID_OK;
    // Reverb and chorus are mixed into the dry output.
    float *fx[4] = {out[0], out[1], out[0], out[1]};
    fluid_synth_process(core->synth, len, 4, fx, 2, out);
    core->takeNextEffect();
    core->effects.mixInto(out[0], out[1], len, core->rate.load(std::memory_order_relaxed));
    if (core->effects.active() || fluid_synth_get_active_voice_count(core->synth) > 0)
        core->markSound();
    return FLUID_OK;
}

void AudioEngine::Core::takeNextEffect()
{
    std::unique_lock guard(effectLock, std::try_to_lock);
    if (!guard.owns_lock() || !effectChanged)
        return;
    effects.start(std::move(nextEffect));
    nextEffect.reset();
    effectChanged = false;
}

void AudioEngine::Core::requestWake()
{
    std::lock_guard guard(lock);
    wakeRequested = true;
    changed.notify_all();
}

bool AudioEngine::Core::loadSoundFont(QString &problem)
{
    QString path = options.soundFont;
    if (path.isEmpty())
        path = find_sound_font(sound_font_folders());
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        problem = noSoundFontMessage();
        return false;
    }
    if (fluid_synth_sfload(synth, QFile::encodeName(path).constData(), 1) == FLUID_FAILED) {
        problem = badSoundFontMessage(path);
        return false;
    }
    return true;
}

bool AudioEngine::Core::openDriver()
{
    // FluidSynth's SDL2 driver has no callback mode: it carries the
    // synthesizer only, so effects are not heard through it.
    driver = driverName == QLatin1String("sdl2") ? new_fluid_audio_driver(settings, synth)
                                                 : new_fluid_audio_driver2(settings, &Core::render, this);
    streamOpen = driver != nullptr;
    if (driver)
        markSound();
    return driver != nullptr;
}

void AudioEngine::Core::closeDriver()
{
    if (!driver)
        return;
    delete_fluid_audio_driver(driver);
    driver = nullptr;
    streamOpen = false;
}

bool AudioEngine::Core::openFirstDriver(const QStringList &drivers)
{
    for (const QString &name : drivers) {
        driverName = name;
        fluid_settings_setstr(settings, "audio.driver", name.toUtf8().constData());
        if (name == QLatin1String("jack")) {
            const QString client = freeJackClientName(options.jackClientName);
            fluid_settings_setstr(settings, "audio.jack.id", client.toUtf8().constData());
            fluid_settings_setint(settings, "audio.jack.autoconnect", 1);
            fluid_settings_setstr(settings, "audio.jack.multi", "no");
            if (openDriver()) {
                jackPorts = {client + QStringLiteral(":left"), client + QStringLiteral(":right")};
                return true;
            }
            continue;
        }
        if (name == QLatin1String("sdl2") && !startSdlAudio())
            continue;
        fluid_settings_setint(settings, "audio.period-size", options.periodSize);
        fluid_settings_setint(settings, "audio.periods", 2);
        fluid_settings_setstr(settings, "audio.pulseaudio.media-role", "game");
        fluid_settings_setstr(settings, "audio.alsa.device", options.alsaDevice.toUtf8().constData());
        if (openDriver()) {
            // Without callbacks there is no telling when it falls silent.
            closesWhenIdle = name != QLatin1String("sdl2");
            return true;
        }
    }
    driverName.clear();
    return false;
}

QString AudioEngine::Core::startUp()
{
    silenceFluidLog();
    silenceAlsaErrors();
    QStringList drivers;
    int streamRate = options.sampleRate;
    const bool mayUseJack = options.driver.isEmpty() || options.driver == QLatin1String("jack");
    if (mayUseJack) {
        if (const auto server = jack_probe::query(kProbeTimeoutMs)) {
            drivers << QStringLiteral("jack");
            streamRate = static_cast<int>(server->sampleRate);
        }
    }
    if (options.driver.isEmpty())
        drivers << QStringLiteral("pulseaudio") << QStringLiteral("alsa") << QStringLiteral("sdl2");
    else if (!mayUseJack)
        drivers << options.driver;

    settings = new_fluid_settings();
    // The JACK driver runs at the server's rate; the synth must know it
    // before it is made, or effects and notes come out at the wrong pitch.
    fluid_settings_setnum(settings, "synth.sample-rate", streamRate);
    fluid_settings_setnum(settings, "synth.gain", options.gain);
    rate = streamRate;
    synth = new_fluid_synth(settings);
    if (!synth)
        return noOutputMessage();

    QString problem;
    const bool fontLoaded = loadSoundFont(problem);
    if (!openFirstDriver(drivers))
        return noOutputMessage();
    outputOk = true;
    if (!fontLoaded)
        return problem;

    std::lock_guard guard(synthLock);
    for (int channel = 0; channel < 16; ++channel) {
        if (pendingProgram[channel] >= 0)
            fluid_synth_program_change(synth, channel, pendingProgram[channel]);
    }
    synthOk = true;
    return {};
}

// Every sound request wakes this thread, so a stream closed for silence just
// as a sound arrived opens again for it.
void AudioEngine::Core::serve()
{
    for (;;) {
        std::unique_lock guard(lock);
        const bool watchIdle = driver && closesWhenIdle;
        const auto woken = [&] { return wakeRequested || stopping; };
        if (watchIdle)
            changed.wait_for(guard, std::chrono::milliseconds(kIdleCheckMs), woken);
        else
            changed.wait(guard, woken);
        if (stopping)
            return;
        const bool wake = std::exchange(wakeRequested, false);
        guard.unlock();

        if (wake && !driver && outputOk)
            openDriver();
        else if (driver && closesWhenIdle && steadyMs() - lastSoundMs.load() > options.idleCloseMs)
            closeDriver();
    }
}

void AudioEngine::Core::tearDown()
{
    closeDriver();
    {
        std::lock_guard guard(synthLock);
        synthOk = false;
        outputOk = false;
        if (synth)
            delete_fluid_synth(synth);
        synth = nullptr;
    }
    if (settings)
        delete_fluid_settings(settings);
    settings = nullptr;
}

void AudioEngine::Core::run(AudioEngine *engine)
{
    const QString problem = startUp();
    {
        std::lock_guard guard(lock);
        finished = true;
        changed.notify_all();
    }
    if (!problem.isEmpty()) {
        std::lock_guard guard(lock);
        if (!stopping)
            engine->reportUnavailable(problem);
    }
    serve();
    tearDown();
    std::lock_guard guard(lock);
    exited = true;
    changed.notify_all();
}

AudioEngine &AudioEngine::instance()
{
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() = default;

AudioEngine::~AudioEngine()
{
    shutdown();
}

void AudioEngine::setOptions(const Options &options)
{
    options_ = options;
}

AudioEngine::Options AudioEngine::options() const
{
    return options_;
}

void AudioEngine::start()
{
    if (core_)
        return;
    // Here rather than on the engine thread: the environment is changed
    // before any other thread may read it.
    jack_probe::forbidServerStart();
    core_ = std::make_shared<Core>();
    core_->options = options_;
    core_->pendingProgram.fill(-1);
    // The thread holds the core too, so a thread stuck on a frozen server
    // never touches freed memory.
    core_->thread = std::thread([core = core_, this] { core->run(this); });
}

void AudioEngine::reportUnavailable(const QString &message)
{
    QMetaObject::invokeMethod(this, [this, message] { emit synthUnavailable(message); },
                              Qt::QueuedConnection);
}

bool AudioEngine::waitReady(int ms)
{
    if (!core_)
        return false;
    std::unique_lock guard(core_->lock);
    core_->changed.wait_for(guard, std::chrono::milliseconds(ms), [&] { return core_->finished; });
    return core_->synthOk;
}

bool AudioEngine::synthReady() const
{
    return core_ && core_->synthOk;
}

bool AudioEngine::outputReady() const
{
    return core_ && core_->outputOk;
}

void AudioEngine::sendShort(quint8 status, quint8 data1, quint8 data2)
{
    if (!core_)
        return;
    const int channel = status & 0x0F;
    const int kind = status & 0xF0;
    {
        std::lock_guard guard(core_->synthLock);
        if (!core_->synthOk) {
            if (kind == 0xC0)
                core_->pendingProgram[channel] = data1 & 0x7F;
            return;
        }
        fluid_synth_t *synth = core_->synth;
        switch (kind) {
        case 0x90:
            if (data2 > 0)
                fluid_synth_noteon(synth, channel, data1 & 0x7F, data2 & 0x7F);
            else
                fluid_synth_noteoff(synth, channel, data1 & 0x7F);
            break;
        case 0x80:
            fluid_synth_noteoff(synth, channel, data1 & 0x7F);
            break;
        case 0xB0:
            fluid_synth_cc(synth, channel, data1 & 0x7F, data2 & 0x7F);
            break;
        case 0xC0:
            fluid_synth_program_change(synth, channel, data1 & 0x7F);
            break;
        default:
            return;
        }
    }
    core_->markSound();
    core_->requestWake();
}

void AudioEngine::playEffect(std::shared_ptr<const Pcm> pcm)
{
    if (!core_ || !core_->outputOk || !pcm)
        return;
    {
        std::lock_guard guard(core_->effectLock);
        core_->nextEffect = std::move(pcm);
        core_->effectChanged = true;
    }
    core_->markSound();
    core_->requestWake();
}

void AudioEngine::stopEffect()
{
    if (!core_)
        return;
    std::lock_guard guard(core_->effectLock);
    core_->nextEffect.reset();
    core_->effectChanged = true;
}

QString AudioEngine::driverName() const
{
    if (!core_)
        return {};
    std::lock_guard guard(core_->lock);
    return core_->finished && core_->outputOk ? core_->driverName : QString();
}

int AudioEngine::sampleRate() const
{
    return core_ ? core_->rate.load() : 0;
}

QStringList AudioEngine::jackOutputPorts() const
{
    if (!core_)
        return {};
    std::lock_guard guard(core_->lock);
    return core_->finished ? core_->jackPorts : QStringList();
}

bool AudioEngine::streamOpen() const
{
    return core_ && core_->streamOpen;
}

void AudioEngine::shutdown()
{
    if (!core_)
        return;
    std::shared_ptr<Core> core = std::move(core_);
    {
        std::lock_guard guard(core->lock);
        core->stopping = true;
        core->changed.notify_all();
    }
    // A thread stuck on a frozen audio server is left behind rather than
    // holding the program up; it owns its share of the core.
    std::unique_lock guard(core->lock);
    const bool done = core->changed.wait_for(guard, std::chrono::milliseconds(kShutdownWaitMs),
                                             [&] { return core->exited; });
    guard.unlock();
    if (done)
        core->thread.join();
    else
        core->thread.detach();
}
