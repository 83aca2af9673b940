// The output stream closes after some silence and opens again for the next
// sound. Runs on ALSA's "null" device, which needs no sound card.
#include "audio/audio_engine.h"
#include "audio/wave_sound.h"

#include <QtTest>

class AudioEngineIdleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        AudioEngine &engine = AudioEngine::instance();
        AudioEngine::Options options;
        options.driver = QStringLiteral("alsa");
        options.alsaDevice = QStringLiteral("null");
        options.idleCloseMs = 300;
        engine.setOptions(options);
        engine.start();
        QVERIFY(engine.waitReady(15000));
        QCOMPARE(engine.driverName(), QStringLiteral("alsa"));
    }

    void cleanupTestCase() { AudioEngine::instance().shutdown(); }

    void closesWhenSilentAndReopensForANote()
    {
        AudioEngine &engine = AudioEngine::instance();
        QTRY_VERIFY_WITH_TIMEOUT(!engine.streamOpen(), 5000);
        engine.sendShort(0x90, 60, 100);
        QTRY_VERIFY_WITH_TIMEOUT(engine.streamOpen(), 2000);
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
        QTest::qWait(1000);
        QVERIFY(engine.streamOpen());
        engine.sendShort(0x94, 60, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!engine.streamOpen(), 5000);
    }

    void reopensForAnEffect()
    {
        AudioEngine &engine = AudioEngine::instance();
        QTRY_VERIFY_WITH_TIMEOUT(!engine.streamOpen(), 5000);
        auto tick = std::make_shared<Pcm>();
        tick->sampleRate = 22050;
        tick->channels = 1;
        tick->samples = QList<float>(2205, 0.3f);
        engine.playEffect(tick);
        QTRY_VERIFY_WITH_TIMEOUT(engine.streamOpen(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!engine.streamOpen(), 5000);
    }
};

QTEST_GUILESS_MAIN(AudioEngineIdleTest)
#include "audio_engine_idle_test.moc"
