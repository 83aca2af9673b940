/*
 * Drives the main window through startup, the exit dialog and sprite handling, and checks the
 * state, widgets and pixels that result. Each test gets a fresh settings store, builds a mainFrm
 * on it with a substitute StartupEnvironment, and calls Form_Load before looking at anything. A
 * VirtualClock has to be alive during that call, because it records the startup pauses. Dialogs
 * that block their caller are answered by a polling timer armed beforehand. Layout numbers are in
 * twips and are converted to pixels before they are compared with widget geometry.
 */
#include "audio/audio_engine.h"
#include "core/about_frm.h"
#include "core/game_timer.h"
#include "core/line_shape.h"
#include "core/main_frm.h"
#include "core/note_sprite.h"
#include "core/twips.h"
#include "assets/pictures.h"
#include "support/virtual_clock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Runs `answer` on the next modal window that opens.
void onNextModal(std::function<void(QWidget *)> answer)
{
    // A modal dialog blocks the call that opens it, so the answer comes from a timer that the
    // dialog's own event loop keeps firing. Arm it before making that call.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            // Stopped before answering, because the answer may itself run an event loop in which
            // this poll would fire again. Deletion is deferred since the timer is still emitting
            // its signal here.
            poll->stop();
            poll->deleteLater();
            answer(w);
        }
    });
    poll->start(5);
}

// Fifteen twips make one pixel, so a width of 12000 becomes 800.
QRect pxOf(int l, int t, int w, int h) { return twips::rect(l, t, w, h); }

} // namespace

class MainFrmTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    // Replaced for each test. The windows built on it are locals of the test functions, so they
    // are gone before cleanup() resets it.
    std::unique_ptr<settings::Store> store;
    int storeCount = 0;

    // Both message callbacks append here, so a test sees the text of a notice but not which
    // callback delivered it.
    QStringList notices;

    // Gives a fixed screen width and collects messages as text, so no message box opens and blocks
    // the test.
    StartupEnvironment testEnvironment(int screenWidth = 1024)
    {
        return StartupEnvironment{[screenWidth] { return screenWidth; },
                                  [this](QWidget *, const QString &t) { notices << t; },
                                  [this](QWidget *, const QString &t) { notices << t; }};
    }

    // The clock is not used here; the parameter makes the caller keep one alive while Form_Load
    // goes through its pauses. The result is null when Form_Load refuses to start, so check it
    // before use.
    std::unique_ptr<mainFrm> loaded(VirtualClock &)
    {
        auto w = std::make_unique<mainFrm>(*store, testEnvironment());
        if (!w->Form_Load())
            return nullptr;
        return w;
    }

private slots:
    void initTestCase()
    {
        art::installFontSubstitutions();
        // Set before the first store exists, so that settings files land in the temporary
        // directory instead of the user's own configuration.
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        // A sound font that is not there: the synthesizer cannot start, and
        // the player is told so once.
        AudioEngine::Options o = AudioEngine::instance().options();
        o.soundFont = home.filePath(QStringLiteral("missing.sf2"));
        AudioEngine::instance().setOptions(o);
    }
    // Qt Test calls this before each test function and each data row. The growing number gives
    // every store an unused name, so nothing written by one test is read by the next, although all
    // share one home directory.
    void init() { store = std::make_unique<settings::Store>(QStringLiteral("mainfrm-%1").arg(++storeCount)); }
    void cleanup() { store.reset(); }

    void startupShowsProgressInOrderWithItsPauses()
    {
        VirtualClock clock;
        QStringList seen;
        QList<bool> mainVisible;
        mainFrm w(*store, testEnvironment());
        // The hook runs inside each pause, which samples the windows while Form_Load is still at
        // work. Four pauses of 100 ms each show their own splash text; by the fifth, of 1000 ms,
        // the splash is gone, and the main window appears only after that.
        clock.onSleep = [&](int) {
            seen << (w.splash() ? w.splash()->userLb->text() : QStringLiteral("<no splash>"));
            mainVisible << w.isVisible();
        };
        QVERIFY(w.Form_Load());
        QCOMPARE(seen, QStringList({"Checking User Info...", "Setting up menus....",
                                    "Setting up preferences...", "Setting up notes...",
                                    "<no splash>"}));
        QCOMPARE(clock.sleeps, QList<int>({100, 100, 100, 100, 1000}));
        QCOMPARE(mainVisible, QList<bool>({false, false, false, false, false}));
        QVERIFY(w.isVisible());
    }

    void firstRunStateAfterStartup()
    {
        VirtualClock clock;
        auto w = loaded(clock);
        QVERIFY(w);
        const GameState &s = w->state;
        QCOMPARE(s.the_note, w->sprite(QStringLiteral("t60")));
        QCOMPARE(s.note_max, 100);
        QCOMPARE(s.shots_max, 200);
        QCOMPARE(s.Frequency, 25);
        QVERIFY(s.USE_SOUND && s.HIT_SOUND && s.MISS_SOUND && s.OVER_SOUND && s.AUTO_START
                && s.USE_LAZER && s.PLAY_PIANO_KEYS && s.PLAY_NOTES && s.AUTO_SAVE && s.USE_CLUES);
        QVERIFY(!s.IS_GAME && !s.start_up);
        QCOMPARE(s.YES + s.NO + s.trys + s.score + s.shots + s.note_count + s.last_note, 0);
        QVERIFY(s.LESSON_NAME.isEmpty() && s.notes.isEmpty());
        QCOMPARE(w->nameLbl->text(), QStringLiteral("Quillmark"));
        QCOMPARE(w->myTimer.interval(), 25);
        // Startup gives the game timer its interval from Frequency but leaves it stopped. Of the
        // three timers only the idle one is running.
        QVERIFY(!w->myTimer.running());
        QVERIFY(w->idleTimer.isActive());
        QCOMPARE(w->idleTimer.interval(), 800);
        QVERIFY(!w->playerTimer.isActive());
        QCOMPARE(w->playerTimer.interval(), 300);
        QVERIFY(w->clueItem->isEnabled());
        QCOMPARE(w->msgLbl->text(), QStringLiteral("Click Start..."));
        // A first run only reads settings. Writing the defaults back would create the file.
        QVERIFY(!QFile::exists(store->fileName()));
    }

    void storedOptionsReachTheState()
    {
        // Stored before the window is built, since Form_Load is what copies them into the state,
        // the timer and the widgets.
        store->writeInt(settings::keys::FREQUENCY, 40);
        store->writeBool(settings::keys::USE_CLUES, false);
        store->write(settings::keys::PLAYER_NAME, QStringLiteral("Ada"));
        VirtualClock clock;
        auto w = loaded(clock);
        QCOMPARE(w->myTimer.interval(), 40);
        QVERIFY(!w->clueItem->isEnabled());
        QCOMPARE(w->nameLbl->text(), QStringLiteral("Ada"));
    }

    void aMissingSoundFontIsToldOnceAndTheGameGoesOn()
    {
        VirtualClock clock;
        // The list lives as long as the test object, so notices from windows of earlier tests must
        // be dropped first.
        notices.clear();
        auto w = loaded(clock);
        QVERIFY(w);
        // The notice may come after Form_Load has returned, so it is waited for. The 50 ms that
        // follow would let a second one show up.
        QTRY_COMPARE(notices.size(), 1);
        QVERIFY2(notices[0].contains(QStringLiteral("will not")), qPrintable(notices[0]));
        QTest::qWait(50);
        QCOMPARE(notices.size(), 1);
        QVERIFY(w->isVisible());
        QVERIFY(!w->midi.midi_out_failed);
    }

    void aNarrowScreenEndsAtOnce()
    {
        // Differs from the default of 25, so a Frequency that is still 25 at the end shows that
        // the width was checked before any setting was read.
        store->writeInt(settings::keys::FREQUENCY, 40);
        VirtualClock clock;
        // One pixel below the minimum of 800.
        mainFrm w(*store, testEnvironment(799));
        notices.clear();
        QVERIFY(!w.Form_Load());
        QCOMPARE(notices.size(), 1);
        const QString shown = notices.value(0);
        QCOMPARE(shown, QStringLiteral(
            "Your computer's screen resolution must be set to a minimum of 800 * 600  to use this "
            "program.  Please change this settings before using this program!"));
        QVERIFY(clock.sleeps.isEmpty());
        QVERIFY(!w.splash());
        QCOMPARE(w.state.Frequency, 25);   // nothing read
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY2(!top->isVisible(), qPrintable(top->objectName()));
    }

    void elementsSitAtTheirPlaces_data()
    {
        // Each row holds left, top, width and height in twips. The score image, 12000 by 510, must
        // come out as 800 by 34 pixels. Values that are no multiple of 15, such as the left of
        // 3520, are rounded by twips::rect on the expected side.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("px");
        QTest::newRow("scoreImg") << "scoreImg" << pxOf(0, 0, 12000, 510);
        QTest::newRow("nameLbl") << "nameLbl" << pxOf(1080, 90, 2040, 330);
        QTest::newRow("startLbl") << "startLbl" << pxOf(3520, 120, 600, 315);
        QTest::newRow("notesLbl") << "notesLbl" << pxOf(4260, 120, 600, 315);
        QTest::newRow("setupLbl") << "setupLbl" << pxOf(4970, 120, 600, 315);
        QTest::newRow("yesLbl") << "yesLbl" << pxOf(6580, 90, 540, 330);
        QTest::newRow("noLbl") << "noLbl" << pxOf(8110, 90, 615, 330);
        QTest::newRow("scoreLbl") << "scoreLbl" << pxOf(9630, 90, 690, 330);
        QTest::newRow("shotsLbl") << "shotsLbl" << pxOf(11280, 90, 555, 330);
        QTest::newRow("countOffLbl") << "countOffLbl" << pxOf(5468, 3240, 945, 675);
        QTest::newRow("pianoPict") << "pianoPict" << pxOf(0, 6490, 12000, 1710);
        QTest::newRow("Shape1") << "Shape1" << pxOf(0, 8210, 12000, 200);
        QTest::newRow("shotsTip") << "shotsTip" << pxOf(0, 8230, 12000, 95);
    }
    void elementsSitAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, px);
        VirtualClock clock;
        auto w = loaded(clock);
        // Widgets are found by object name, so renaming one in the window fails its row here.
        QWidget *e = w->findChild<QWidget *>(name);
        QVERIFY2(e, qPrintable(name));
        QCOMPARE(e->geometry(), px);
    }

    void labelsLookAsGiven()
    {
        VirtualClock clock;
        auto w = loaded(clock);
        const auto color = [](QLabel *l) { return l->palette().color(QPalette::WindowText); };
        QCOMPARE(color(w->nameLbl), QColor(0, 255, 0));
        QCOMPARE(color(w->yesLbl), QColor(0, 255, 0));
        QCOMPARE(color(w->msgLbl), QColor(128, 0, 0));
        QCOMPARE(color(w->countOffLbl), QColor(0, 0, 128));
        QCOMPARE(w->startLbl->text(), QStringLiteral("Start"));
        QCOMPARE(w->notesLbl->text(), QStringLiteral("Notes"));
        QCOMPARE(w->setupLbl->text(), QStringLiteral("Setup"));
        for (QLabel *l : {w->yesLbl, w->noLbl, w->scoreLbl, w->shotsLbl})
            QCOMPARE(l->text(), QStringLiteral("000"));
        QCOMPARE(w->msgLbl->pos(), twips::point(480, 3405));
        QCOMPARE(w->msgLbl->font().pointSizeF(), 14.25);
        QCOMPARE(w->countOffLbl->font().pointSizeF(), 24.0);
        QCOMPARE(w->startLbl->font().pointSizeF(), 9.0);
        // QFont::family() returns the name that was asked for, so this holds even where a
        // substitute font is drawn.
        QCOMPARE(w->nameLbl->font().family(), QStringLiteral("Comic Sans MS"));
        QVERIFY(!w->countOffLbl->isVisible());
        // The two gauge lines keep their coordinates in twips, unlike widget geometry, which is in
        // pixels.
        QCOMPARE(w->shotsLine->y1(), 8230);
        QCOMPARE(w->shotsLine->x2(), 12000);
        QCOMPARE(w->gasLine->y1(), 8300);
        QCOMPARE(w->gasLine->x2(), 12000);
        QCOMPARE(w->nameLbl->cursor().shape(), Qt::UpArrowCursor);
        QCOMPARE(w->windowTitle(), QStringLiteral("Clefstorm"));
        // The client area holds everything placed in it, down to the gauge strip.
        QVERIFY(w->centralWidget()->height() >= twips::toPx(8410));
        QCOMPARE(w->centralWidget()->width(), 800);
    }

    void setNotesPutsEverySpriteBack()
    {
        VirtualClock clock;
        auto w = loaded(clock);
        // What a game leaves behind: sprites moved, shown and shifted.
        int i = 0;
        // Lefts start at the home column of 1150 and grow by 80 per sprite, each sprite drops by
        // 45 twips, and every third one is shown. That way position and visibility both need
        // undoing.
        for (NoteSprite *s : w->sprites()) {
            s->setLeftTw(1150 + 80 * (i++ % 130));
            s->setTopTw(s->topTw() + 45);
            s->setVisible(i % 3 == 0);
        }
        w->set_notes();
        for (NoteSprite *s : w->sprites()) {
            QVERIFY2(!s->isVisible(), qPrintable(s->objectName()));
            QCOMPARE(s->leftTw(), 1150);
            // The home height differs per sprite and comes from its spec, while the home column of
            // 1150 is common to all.
            QCOMPARE(s->topTw(), s->spec().top);
            QCOMPARE(s->geometry(), twips::rect(1150, s->spec().top, s->spec().width, s->spec().height));
            // Compares two booleans: the tool tip must be empty exactly when the sprite is not
            // t60.
            QCOMPARE(s->toolTip().isEmpty(), s->objectName() != QLatin1String("t60"));
        }
        QCOMPARE(w->sprite(QStringLiteral("t60"))->toolTip(), QStringLiteral("This is Middle C"));
        QCOMPARE(w->sprite(QStringLiteral("t60"))->note_number(), 60);
        // Middle C has two sprites, one per staff, that share the note number 60.
        QCOMPARE(w->sprite(QStringLiteral("b60"))->note_number(), 60);
        QVERIFY(!w->sprite(QStringLiteral("t51")));
    }

    void exitAnsweredNoLeavesEverything()
    {
        VirtualClock clock;
        auto w = loaded(clock);
        // Sets up a running game, so that answering No can be seen to leave both the flag and the
        // timer as they were.
        w->state.IS_GAME = true;
        w->myTimer.start();
        QString question;
        onNextModal([&](QWidget *m) {
            auto *box = qobject_cast<QMessageBox *>(m);
            question = box->text();
            box->button(QMessageBox::No)->click();
        });
        w->exit_program();
        QCOMPARE(question, QStringLiteral("Are you sure you want to quit this program?"));
        QVERIFY(w->isVisible());
        QVERIFY(w->state.IS_GAME);
        QVERIFY(w->myTimer.running());
    }

    void exitAnsweredYesShowsTheSplashUntilItClosesItself()
    {
        VirtualClock clock;
        auto w = loaded(clock);
        // The callbacks only collect values, which are compared after exit_program() returns. A
        // failed QVERIFY inside a lambda would leave just the lambda, not the test.
        int interval = 0;
        bool running = false;
        int ticksWhileOpen = -1;
        onNextModal([&](QWidget *m) {
            // Clicking comes before the second poll is armed, so the message box has already
            // closed and the poll finds the splash instead.
            qobject_cast<QMessageBox *>(m)->button(QMessageBox::Yes)->click();
            onNextModal([&](QWidget *splash) {
                auto *about = qobject_cast<aboutFrm *>(splash);
                interval = about->Timer1.interval();
                running = about->Timer1.isActive();
                // Ticks are made by hand instead of waiting a second for each. Five leave the
                // splash open; the sixth closes it, which lets the blocked exit_program() call
                // return.
                for (int t = 0; t < 5; ++t)
                    about->Timer1_Timer();
                // The value -1 marks a splash that closed too early, and it is also the starting
                // value if no splash was reached.
                ticksWhileOpen = about->isVisible() ? about->ticks() : -1;
                about->Timer1_Timer();
            });
        });
        w->exit_program();
        QCOMPARE(interval, 1000);
        QVERIFY(running);
        QCOMPARE(ticksWhileOpen, 5);
        QVERIFY(!w->isVisible());
    }

    void theSplashClosesAfterSixTicksEveryTime()
    {
        // The second round shows that counting starts again with each form; a tick count carried
        // over would close it early.
        for (int showing = 0; showing < 2; ++showing) {
            aboutFrm about;
            about.show();
            QVERIFY(about.Timer1.isActive());
            QCOMPARE(about.cursor().shape(), Qt::WaitCursor);
            for (int t = 1; t <= 5; ++t) {
                about.Timer1_Timer();
                QVERIFY(about.isVisible());
            }
            about.Timer1_Timer();
            QVERIFY(!about.isVisible());
            QCOMPARE(about.titleLbl->text(), QStringLiteral("Clefstorm v1.0"));
            QCOMPARE(about.dateLbl->text(), QStringLiteral("Last updated:  01/26/2001"));
            QCOMPARE(about.size(), twips::size(6765, 4755));
            QCOMPARE(about.userLb->geometry(), pxOf(75, 3360, 6615, 255));
        }
    }

    // A staff line stays unbroken where a sprite covers it, in the window as
    // composed; the picture of it is kept for a look.
    void spritesOnTheFieldKeepTheStaffUnbroken()
    {
        VirtualClock clock;
        auto w = loaded(clock);
        const QStringList shown = {"t60", "t54", "t90", "t75", "b27", "b43", "b61", "b69", "t94"};
        // Nine sprites stand 1100 twips apart, from 1600 to 10400, so that none hides its
        // neighbour's edge.
        int left = 1600;
        for (const QString &id : shown) {
            NoteSprite *s = w->sprite(id);
            s->setLeftTw(left);
            s->show();
            left += 1100;
        }
        const QImage img = w->field->grab().toImage();
        // The picture goes to the directory named by the environment variable, or to the system's
        // temporary one when that is unset.
        const QString out = qEnvironmentVariable("CLEFSTORM_TEST_OUTPUT", QDir::tempPath());
        QDir().mkpath(out);
        QVERIFY(img.save(out + QStringLiteral("/main_window_sprites.png")));

        // Five treble lines and then five bass lines, in twips from the top down, 240 apart within
        // each staff.
        const int lines[] = {1965, 2205, 2445, 2685, 2925, 4185, 4425, 4665, 4905, 5145};
        for (const QString &id : shown) {
            NoteSprite *s = w->sprite(id);
            const QRect r = s->geometry();
            for (int tw : lines) {
                const int y = twips::toPx(tw);
                // Only lines that cross the sprite can be broken by it. QRect::bottom() is the
                // last row inside the rectangle, so both ends count.
                if (y < r.top() || y > r.bottom())
                    continue;
                // Darkest pixel within a pixel of the line row, just inside the sprite's edge.
                int darkest = 255;
                for (int dy = -1; dy <= 1; ++dy)
                    darkest = std::min(darkest, qGray(img.pixel(r.left() + 1, y + dy)));
                // qGray gives 0 for black and 255 for white, so a value under 128 means the dark
                // line can still be seen.
                QVERIFY2(darkest < 128, qPrintable(QStringLiteral("%1 breaks line %2").arg(id).arg(tw)));
            }
        }
    }
};

QTEST_MAIN(MainFrmTest)
#include "main_frm_test.moc"
