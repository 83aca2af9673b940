// play_wave on a machine with no audio output at all: the engine is forced
// to PulseAudio with the server pointing nowhere, so every sound is skipped
// silently while waits, errors and the options still behave.
#include "audio/audio_engine.h"
#include "audio/play_wave.h"
#include "support/virtual_clock.h"
#include "core/game_state.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// What BoxCloser saw. Title, text, icon and buttons keep their defaults when something other than
// a message box appeared; shown is set either way.
struct SeenBox {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Watches for a modal message box while play_wave runs, notes what it says
// and presses its OK button (or closes whatever else appeared).
class BoxCloser : public QObject {
public:
    BoxCloser()
    {
        // A modal box runs its own event loop inside play_wave, and this timer keeps firing there
        // every 10 ms. Without it a box would block the test for good.
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this] { closeBox(); });
        timer.start();
    }
    SeenBox seen;

private:
    void closeBox()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            // The details are copied before the click, because the click ends the box's event loop
            // and the box may then be destroyed.
            seen = {true, box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
            if (QAbstractButton *ok = box->button(QMessageBox::Ok)) {
                ok->click();
                return;
            }
        }
        seen.shown = true;
        modal->close();
    }
    QTimer timer;
};

const QString kNoOutput = QStringLiteral(
    "No audio output could be opened (JACK, PulseAudio, ALSA or SDL), so notes and sounds will not be heard.");

} // namespace

// initTestCase starts the one shared engine for the whole run. The clock is renewed for each test,
// while the signal spy keeps counting from before the engine's start.
class PlayWaveTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Must be set before start(), since the PulseAudio client library takes its server from
        // this variable.
        qputenv("PULSE_SERVER", "unix:/nonexistent/clefstorm-test/native");
        AudioEngine &engine = AudioEngine::instance();
        AudioEngine::Options options;
        options.driver = QStringLiteral("pulseaudio");
        engine.setOptions(options);
        // Listening begins before start(), or a signal sent during it would be missed.
        unavailable = std::make_unique<QSignalSpy>(&engine, &AudioEngine::synthUnavailable);
        engine.start();
        // Sending before the engine has decided anything must be harmless.
        engine.sendShort(0xC1, 40, 0);
        engine.sendShort(0x91, 60, 80);
    }

    // Building a VirtualClock installs it, and destroying one installs nullptr. So cleanup has to
    // drop the old clock first: assigning over it would destroy it after the new one was installed
    // and leave none.
    void init() { clock = std::make_unique<VirtualClock>(); }
    void cleanup() { clock.reset(); }

    void withoutOutputTheEngineSaysSoOnceAndGoesOnSilent()
    {
        AudioEngine &engine = AudioEngine::instance();
        QVERIFY(!engine.waitReady(10000));
        QVERIFY(!engine.outputReady());
        QVERIFY(engine.driverName().isEmpty());
        // Runs the event loop until the signal arrives, as it may be delivered after waitReady has
        // returned.
        QTRY_COMPARE(unavailable->count(), 1);
        QCOMPARE(unavailable->at(0).at(0).toString(), kNoOutput);
        engine.start();
        engine.sendShort(0x91, 60, 0);
        // Gives a second signal time to arrive, so that the count below would show it.
        QTest::qWait(100);
        QCOMPARE(unavailable->count(), 1);
    }

    void soundOffPlaysAndLoadsNothing()
    {
        GameState state;
        state.USE_SOUND = false;
        BoxCloser closer;
        // The bank is shared by the whole process, so its counter is compared with its earlier
        // value, not with zero.
        const int before = WaveBank::instance().lookups();
        // 107 is an unknown id, so this also checks that switching sound off suppresses the error
        // box.
        for (qint16 id : {101, 102, 103, 104, 105, 106, 107}) {
            play_wave(state, id, true);
            play_wave(state, id, false);
        }
        QCOMPARE(WaveBank::instance().lookups(), before);
        QVERIFY(clock->sleeps.isEmpty());
        QVERIFY(!closer.seen.shown);
    }

    void aWaitingSoundBlocksForExactlyItsLength_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("wait");
        // The pauses expected, in milliseconds: a single one of the sound's full length when
        // waiting, none otherwise. The lengths equal the lengthMs values in wave_sound_test.cpp.
        QTest::addColumn<QList<int>>("sleeps");
        QTest::newRow("101 wrong answer, not waiting") << 101 << false << QList<int> {};
        QTest::newRow("102 right answer, waiting") << 102 << true << QList<int> {163};
        QTest::newRow("103 game over, not waiting") << 103 << false << QList<int> {};
        QTest::newRow("104 escape, waiting") << 104 << true << QList<int> {64};
        QTest::newRow("104 count-down tick, not waiting") << 104 << false << QList<int> {};
        QTest::newRow("105 no shots, waiting") << 105 << true << QList<int> {298};
        QTest::newRow("106 click, waiting") << 106 << true << QList<int> {31};
    }
    void aWaitingSoundBlocksForExactlyItsLength()
    {
        QFETCH(int, id);
        QFETCH(bool, wait);
        QFETCH(QList<int>, sleeps);
        GameState state;
        BoxCloser closer;
        play_wave(state, qint16(id), wait);
        QCOMPARE(clock->sleeps, sleeps);
        QVERIFY(!closer.seen.shown);
    }

    void anUnknownIdShowsItsErrorAndReturns_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("just past the last") << 107;
        QTest::newRow("just before the first") << 100;
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -1;
    }
    void anUnknownIdShowsItsErrorAndReturns()
    {
        QFETCH(int, id);
        GameState state;
        BoxCloser closer;
        play_wave(state, qint16(id), true);
        QVERIFY(closer.seen.shown);
        QCOMPARE(closer.seen.title, QStringLiteral("Clefstorm"));
        QCOMPARE(closer.seen.text, QStringLiteral("The sound resource %1 was not found.").arg(id));
        QCOMPARE(closer.seen.icon, QMessageBox::Information);
        QCOMPARE(closer.seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // No pause even though wait is true, as there is no sound to wait for.
        QVERIFY(clock->sleeps.isEmpty());
        // The game goes on: the next sound plays as usual.
        play_wave(state, 104, true);
        QCOMPARE(clock->sleeps, QList<int> {64});
    }

    void withoutOutputAWaitingCallStillReturnsOnTheRealClock()
    {
        // Destroying the virtual clock installs nullptr in its place; cleanup's later reset of the
        // empty pointer does nothing.
        clock.reset();   // real time for this one
        GameState state;
        BoxCloser closer;
        QElapsedTimer elapsed;
        elapsed.start();
        play_wave(state, 105, true);
        play_wave(state, 103, false);
        // It waited for the sound, which nobody could hear.
        QVERIFY(elapsed.elapsed() >= 298);
        QVERIFY(!closer.seen.shown);
    }

private:
    std::unique_ptr<VirtualClock> clock;
    std::unique_ptr<QSignalSpy> unavailable;
};

QTEST_MAIN(PlayWaveTest)
#include "play_wave_test.moc"
