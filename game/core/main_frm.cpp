/*
 * Builds the main window with its staff field, note sprites, top bar, keyboard, gauge strip and
 * menus, and blinks the Start label. The constructor only assembles the controls; Form_Load then
 * reads the settings, opens the MIDI devices and shows the window. Positions are given in twips
 * and converted as controls are placed. The widgets belong to their Qt parents, while the timers
 * and MIDI ports are members of the window. Closing and destruction both go through Form_Unload.
 */
#include "main_frm.h"

#include "about_frm.h"
#include "assets/pictures.h"
#include "clock.h"
#include "colors.h"
#include "line_shape.h"
#include "note_sprite.h"
#include "picture_box.h"
#include "twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>

namespace {

// The client area holds everything down to the foot of the gauge strip.
constexpr int clientHeight = 8410;

QFont comic(double points)
{
    QFont f(QStringLiteral("Comic Sans MS"));
    f.setPointSizeF(points);
    return f;
}

// The label belongs to its parent. Its translucent background lets the picture behind it show
// through.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, double points,
                  std::uint32_t color)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(comic(points));
    l->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colors::toQColor(color));
    l->setPalette(pal);
    return l;
}

// Fills in just the functions the caller left empty, so a test can replace one and keep the
// others. With no primary screen the width is 0, which Form_Load refuses as too narrow.
StartupEnvironment withDefaults(StartupEnvironment env)
{
    if (!env.screenWidth)
        env.screenWidth = [] {
            const QScreen *s = QGuiApplication::primaryScreen();
            return s ? s->geometry().width() : 0;
        };
    const auto boxOf = [](QMessageBox::Icon icon) {
        // The icon is captured by value because the returned function is called long after boxOf
        // has ended.
        return [icon](QWidget *parent, const QString &text) {
            QMessageBox box(icon, QStringLiteral("Clefstorm"), text, QMessageBox::Ok, parent);
            box.exec();
        };
    };
    if (!env.showError)
        env.showError = boxOf(QMessageBox::Critical);
    if (!env.showInfo)
        env.showInfo = boxOf(QMessageBox::Information);
    return env;
}

} // namespace

// The header declares both MIDI ports ahead of midi, so they are already constructed when passed
// to it and are destroyed after it.
mainFrm::mainFrm(settings::Store &settingsStore, StartupEnvironment environment)
    : midi(settingsStore, MIDIInput1, MIDIOutput1, this)
    , store(settingsStore)
    , env(withDefaults(std::move(environment)))
{
    setObjectName(QStringLiteral("mainFrm"));
    setWindowTitle(QStringLiteral("Clefstorm"));
    setWindowIcon(art::appIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    // A borrowed pointer: the window owns both the state and the timer.
    state.myTimer = &myTimer;
    // A pause shows what was drawn before it, as the game's timing expects.
    set_pause_flush([] { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); });

    // The field must exist before the top bar, which is created as its child.
    build_field();
    build_top_bar();
    build_menus();

    idleTimer.setObjectName(QStringLiteral("idleTimer"));
    idleTimer.setInterval(800);
    connect(&idleTimer, &QTimer::timeout, this, &mainFrm::idleTimer_Timer);
    idleTimer.start();
    // The player and game timers are only prepared here, not started; myTimer gets its interval in
    // Form_Load.
    playerTimer.setObjectName(QStringLiteral("playerTimer"));
    playerTimer.setInterval(300);
    myTimer.setObjectName(QStringLiteral("myTimer"));
    MIDIInput1.setObjectName(QStringLiteral("MIDIInput1"));
    MIDIOutput1.setObjectName(QStringLiteral("MIDIOutput1"));
}

// Covers a window destroyed without being closed. After a close, the unloaded flag makes this
// second call return at once.
mainFrm::~mainFrm()
{
    Form_Unload();
}

void mainFrm::build_field()
{
    field = new PictureBox(this, [](qreal dpr) { return art::staffBackground(dpr); });
    field->setObjectName(QStringLiteral("field"));
    field->setFixedSize(twips::size(notes::staff::width, clientHeight) + QSize(0, 1));
    field->setAutoFillBackground(true);
    QPalette pal = field->palette();
    pal.setColor(QPalette::Window, Qt::white);
    field->setPalette(pal);
    setCentralWidget(field);

    // The array has 88 places, so the table must not hold more. The sprites belong to the field,
    // and the array keeps plain pointers to them.
    for (std::size_t i = 0; i < notes::spriteTable().size(); ++i) {
        noteSprites[i] = new NoteSprite(field, notes::spriteTable()[i]);
        noteSprites[i]->hide();
    }
    // sprite() searches the array by object name, so this has to follow the loop that fills it.
    state.the_note = sprite(QStringLiteral("t60"));

    msgLbl = makeLabel(field, "msgLbl", QStringLiteral("Click Start..."), 14.25, colors::darkRed);
    msgLbl->move(twips::point(480, 3405));
    msgLbl->adjustSize();

    countOffLbl = makeLabel(field, "countOffLbl", QString(), 24, colors::darkBlue);
    place(countOffLbl, 5468, 3240, 945, 675);
    countOffLbl->setAlignment(Qt::AlignCenter);
    countOffLbl->hide();

    pianoPict = new PictureBox(field, [](qreal dpr) { return art::keyboard(dpr); });
    pianoPict->setObjectName(QStringLiteral("pianoPict"));
    pianoPict->setAutoFillBackground(true);
    QPalette red = pianoPict->palette();
    red.setColor(QPalette::Window, colors::toQColor(colors::red));
    pianoPict->setPalette(red);
    place(pianoPict, 0, 6490, 12000, 1710);

    Shape1 = new QWidget(field);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    QPalette grey = Shape1->palette();
    grey.setColor(QPalette::Window, colors::toQColor(colors::grey));
    Shape1->setPalette(grey);
    place(Shape1, 0, 8210, 12000, 200);

    // Both gauges start at the full width of 12000 and lie inside the grey strip, which runs from
    // 8210 to 8410. Later siblings are stacked on top, so the lines must be created after Shape1.
    shotsLine = new LineShape(field, colors::toQColor(colors::red), 3);
    shotsLine->setObjectName(QStringLiteral("shotsLine"));
    shotsLine->setLine(0, 8230, 12000, 8230);
    gasLine = new LineShape(field, colors::toQColor(colors::blue), 3);
    gasLine->setObjectName(QStringLiteral("gasLine"));
    gasLine->setLine(0, 8300, 12000, 8300);

    // Created last so that it lies above both lines; it reaches from 8230 to 8325 and its tool tip
    // covers the two.
    shotsTip = new QLabel(field);
    shotsTip->setObjectName(QStringLiteral("shotsTip"));
    shotsTip->setAttribute(Qt::WA_TranslucentBackground);
    shotsTip->setToolTip(QStringLiteral(
        "The Red Line indicates how many notes left to play.  The Blue line indicates how many "
        "shots are left.  Click here to change setup..."));
    place(shotsTip, 0, 8230, 12000, 95);
}

void mainFrm::build_top_bar()
{
    scoreImg = new PictureBox(field, [](qreal dpr) { return art::topBar(dpr); });
    scoreImg->setObjectName(QStringLiteral("scoreImg"));
    place(scoreImg, 0, 0, 12000, 510);

    nameLbl = makeLabel(scoreImg, "nameLbl", state.player_name, 12, colors::green);
    place(nameLbl, 1080, 90, 2040, 330);
    nameLbl->setCursor(Qt::UpArrowCursor);

    // Each row holds the address of a member pointer, so the loop creates the label and stores it
    // in its member in one pass.
    const struct { QLabel **label; const char *name; const char *text; int left; } commands[] = {
        {&startLbl, "startLbl", "Start", 3520},
        {&notesLbl, "notesLbl", "Notes", 4260},
        {&setupLbl, "setupLbl", "Setup", 4970},
    };
    for (const auto &c : commands) {
        QLabel *l = makeLabel(scoreImg, c.name, QLatin1String(c.text), 9, colors::white);
        place(l, c.left, 120, 600, 315);
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::UpArrowCursor);
        *c.label = l;
    }

    const struct { QLabel **label; const char *name; int left; int width; } values[] = {
        {&yesLbl, "yesLbl", 6580, 540},
        {&noLbl, "noLbl", 8110, 615},
        {&scoreLbl, "scoreLbl", 9630, 690},
        {&shotsLbl, "shotsLbl", 11280, 555},
    };
    for (const auto &v : values) {
        QLabel *l = makeLabel(scoreImg, v.name, QStringLiteral("000"), 12, colors::green);
        place(l, v.left, 90, v.width, 330);
        l->setAlignment(Qt::AlignCenter);
        *v.label = l;
    }
}

void mainFrm::build_menus()
{
    fileMnu = menuBar()->addMenu(QStringLiteral("&File"));
    fileMnu->setObjectName(QStringLiteral("fileMnu"));
    exitItem = fileMnu->addAction(QStringLiteral("E&xit"));
    exitItem->setObjectName(QStringLiteral("exitItem"));
    exitItem->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    connect(exitItem, &QAction::triggered, this, &mainFrm::exit_program);

    helpMnu = menuBar()->addMenu(QStringLiteral("&Help"));
    helpMnu->setObjectName(QStringLiteral("helpMnu"));
    aboutItem = helpMnu->addAction(QStringLiteral("&About This Program..."));
    aboutItem->setObjectName(QStringLiteral("aboutItem"));
    connect(aboutItem, &QAction::triggered, this, &mainFrm::show_about);

    // Its command arrives with the clue; start-up already sets whether it may run.
    clueItem = new QAction(QStringLiteral("Show Clue"), this);
    clueItem->setObjectName(QStringLiteral("clueItem"));
    clueItem->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
}

void mainFrm::do_menus()
{
    // A theme may lack an icon; the About entry then falls back to the program's own.
    exitItem->setIcon(QIcon::fromTheme(QStringLiteral("application-exit")));
    aboutItem->setIcon(QIcon::fromTheme(QStringLiteral("help-about"), art::appIcon()));
}

// Returns nullptr for an id that no sprite carries, so check the result unless the id is known to
// be in the table.
NoteSprite *mainFrm::sprite(const QString &noteId) const
{
    for (NoteSprite *s : noteSprites)
        if (s->objectName() == noteId)
            return s;
    return nullptr;
}

// Puts the sprites back at their starting place, hidden: the height comes from each one's own
// spec, the left edge is common to them.
void mainFrm::set_notes()
{
    for (NoteSprite *s : noteSprites) {
        s->setTopTw(s->spec().top);
        s->setLeftTw(notes::staff::spriteLeft);
        s->setVisible(false);
    }
    // The result is used unchecked, so the sprite table must contain t60.
    sprite(QStringLiteral("t60"))->setToolTip(QStringLiteral("This is Middle C"));
}

void mainFrm::idleTimer_Timer()
{
    const QColor white = colors::toQColor(colors::white);
    // The label's present colour serves as the blink state: white turns red, and any other colour
    // turns white.
    const bool isWhite = startLbl->palette().color(QPalette::WindowText) == white;
    QPalette pal = startLbl->palette();
    pal.setColor(QPalette::WindowText, isWhite ? colors::toQColor(colors::red) : white);
    startLbl->setPalette(pal);
}

void mainFrm::show_about()
{
    // exec() returns only when the dialog is closed, so it can live on the stack.
    aboutFrm about(this);
    about.exec();
}

void mainFrm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!shownOnce) {
        // Set before the signal goes out, so a slot that shows the window again cannot cause a
        // second one.
        shownOnce = true;
        emit revealed();
    }
}

void mainFrm::closeEvent(QCloseEvent *event)
{
    // Releases the MIDI devices while the window still exists, then lets the close go ahead.
    Form_Unload();
    event->accept();
}
