// The output stream closes after some silence and opens again for the next
// sound; without a soundfont the effects still play. Runs on ALSA's "null"
// device, which needs no sound card.
#include "audio/audio_engine.h"
#include "audio/wave_sound.h"

#include <QSignalSpy>
#include <QTemporaryFile>
#include <QtTest>

namespace {

// 2205 frames at 22050 Hz last 100 ms. Every sample is 0.3, so the sound stays well away from
// silence for its whole length.
std::shared_ptr<const Pcm> shortTone()
{
    auto tone = std::make_shared<Pcm>();
    tone->sampleRate = 22050;
    tone->channels = 1;
    tone->samples = QList<float>(2205, 0.3f);
    return tone;
}

} // namespace

// The tests share the one AudioEngine instance and run in the order declared. Each waits for the
// stream to be closed before it makes a sound, so that an open stream afterwards can only come
// from that sound.
class AudioEngineIdleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        AudioEngine &engine = AudioEngine::instance();
        AudioEngine::Options options;
        options.driver = QStringLiteral("alsa");
        options.alsaDevice = QStringLiteral("null");
        // Short enough for the stream to close well within the 5000 ms that the tests allow for
        // it.
        options.idleCloseMs = 300;
        engine.setOptions(options);
        engine.start();
        QVERIFY(engine.waitReady(15000));
        QCOMPARE(engine.driverName(), QStringLiteral("alsa"));
        QVERIFY(junk.open());
        // The length is passed because the bytes contain zeros, at which a plain C string would
        // end. The sizes are consistent: 16 bytes follow the first size field and 4 follow the
        // second, 24 in all. So the file is a proper RIFF container with no sounds in it.
        junk.write(QByteArray("RIFF\x10\0\0\0sfbkLIST\x04\0\0\0INFO", 24));
        // The engine opens the file by name, so the bytes must have left this object's write
        // buffer.
        junk.flush();
    }

    void cleanupTestCase() { AudioEngine::instance().shutdown(); }

    void closesWhenSilentAndReopensForANote()
    {
        AudioEngine &engine = AudioEngine::instance();
        QTRY_VERIFY_WITH_TIMEOUT(!engine.streamOpen(), 5000);
        engine.sendShort(0x90, 60, 100);
        QTRY_VERIFY_WITH_TIMEOUT(engine.streamOpen(), 2000);
        // In MIDI a note-on with velocity 0 is a note-off.
        engine.sendShort(0x90, 60, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!engine.streamOpen(), 5000);
    }

    void aHeldNoteKeepsItOpen()
    {
        AudioEngine &engine = AudioEngine::instance();
        QTRY_VERIFY_WITH_TIMEOUT(!engine.streamOpen(), 5000);
        engine.sendShort(0xC4, 19, 0);   // church organ: sounds as long as it is held
        engine.sendShort(0x94, 60, 100);
        QTRY_VERIFY_WITH_TIMEOUT(engine.streamOpen(), 2000);
        // Over three times idleCloseMs: if a held note counted as silence, the stream would be
        // closed by now.
        QTest::qWait(1000);
        QVERIFY(engine.streamOpen());
        engine.sendShort(0x94, 60, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!engine.streamOpen(), 5000);
    }

    void reopensForAnEffect()
    {
        AudioEngine &engine = AudioEngine::instance();
        QTRY_VERIFY_WITH_TIMEOUT(!engine.streamOpen(), 5000);
        engine.playEffect(shortTone());
        QTRY_VERIFY_WITH_TIMEOUT(engine.streamOpen(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!engine.streamOpen(), 5000);
    }

    // Last: it leaves the engine without its soundfont.
    void withoutASoundFontTheUserIsToldAndEffectsStillPlay_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such file")
            << "/nonexistent/Missing.sf2"
            << "No General MIDI sound font was found, so notes will not sound. "
               "Install the package timgm6mb-soundfont to hear them.";
        // The name exists by now, since initTestCase, which opens the file, runs before any data
        // function.
        QTest::newRow("not a sound font") << junk.fileName()
                                          << QString("The sound font %1 could not be loaded, so notes will not sound.")
                                                 .arg(junk.fileName());
    }
    void withoutASoundFontTheUserIsToldAndEffectsStillPlay()
    {
        QFETCH(QString, font);
        QFETCH(QString, message);
        AudioEngine &engine = AudioEngine::instance();
        engine.shutdown();
        // Starting from the current options keeps the null device and the short idle time; only
        // the font changes.
        AudioEngine::Options options = engine.options();
        options.soundFont = font;
        engine.setOptions(options);
        // The spy is attached before start() so that a signal sent during startup is counted too.
        QSignalSpy unavailable(&engine, &AudioEngine::synthUnavailable);
        engine.start();
        // The two checks differ on purpose: without a font the engine never becomes ready, yet its
        // output works.
        QVERIFY(!engine.waitReady(15000));
        QVERIFY(engine.outputReady());
        QTRY_COMPARE(unavailable.count(), 1);
        QCOMPARE(unavailable.at(0).at(0).toString(), message);
        engine.sendShort(0x90, 60, 100);
        QTRY_VERIFY_WITH_TIMEOUT(!engine.streamOpen(), 5000);
        engine.playEffect(shortTone());
        QTRY_VERIFY_WITH_TIMEOUT(engine.streamOpen(), 2000);
        // Neither the note nor the effect may repeat the message.
        QCOMPARE(unavailable.count(), 1);
    }

private:
    QTemporaryFile junk {QDir::tempPath() + "/clefstorm-XXXXXX.sf2"};
};

QTEST_GUILESS_MAIN(AudioEngineIdleTest)
#include "audio_engine_idle_test.moc"
