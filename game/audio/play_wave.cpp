/*
 * Plays a built-in sound by id through the audio engine. play_wave() asks the WaveBank for the
 * samples, which are read from the resources and decoded on the first request, then starts the
 * engine and hands them over. A failed lookup ends in a message box instead.
 */
#include "play_wave.h"

#include "assets/sounds/sound_resources.h"
#include "audio/audio_engine.h"
#include "core/clock.h"
#include "core/game_state.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

namespace {

void show_error(const QString &description)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Clefstorm"), description, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

} // namespace

WaveBank &WaveBank::instance()
{
    static WaveBank bank;
    return bank;
}

WaveBank::Result WaveBank::sound(qint16 id)
{
    // Counted before the cache is consulted, so repeated and failed requests count too.
    ++lookups_;
    if (const auto found = loaded_.constFind(id); found != loaded_.cend())
        return *found;
    sound_resources::ensureRegistered();
    QFile resource(sound_resources::path(id));
    if (!resource.open(QIODevice::ReadOnly))
        return WaveError {QStringLiteral("The sound resource %1 was not found.").arg(id)};
    WaveResult decoded = decode_wave(resource.readAll());
    if (auto *failure = std::get_if<WaveError>(&decoded))
        return *failure;
    auto pcm = std::make_shared<const Pcm>(std::move(std::get<Pcm>(decoded)));
    // Only decoded sounds are kept; a failed id is tried afresh on the next request.
    loaded_.insert(id, pcm);
    return pcm;
}

void play_wave(const GameState &state, qint16 id, bool wait)
{
    // Leaves before the bank is touched, so its lookup count stays unchanged.
    if (!state.USE_SOUND)
        return;
    const WaveBank::Result result = WaveBank::instance().sound(id);
    if (const auto *failure = std::get_if<WaveError>(&result)) {
        show_error(failure->description);
        return;
    }
    const auto &pcm = std::get<std::shared_ptr<const Pcm>>(result);
    AudioEngine &engine = AudioEngine::instance();
    engine.start();
    engine.playEffect(pcm);
    if (wait)
        clock_::current().sleep(pcm->lengthMs());
}
