/*
 * Builds a frameless window of fixed size with a picture, an icon and three labels, and centres it
 * whenever it is shown. A one-second timer starts in the constructor, not on showing, and closes
 * the dialog after several ticks unless it is stopped first.
 */
#include "about_frm.h"

#include "assets/pictures.h"
#include "colors.h"
#include "picture_box.h"
#include "twips.h"

#include <QLabel>
#include <QScreen>

namespace {

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, double points)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    QFont f(QStringLiteral("Comic Sans MS"));
    f.setPointSizeF(points);
    l->setFont(f);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

void setTextColor(QLabel *l, const QColor &c)
{
    // Works on a copy, because a widget's palette can only be changed by setting a whole new one.
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
}

} // namespace

aboutFrm::aboutFrm(QWidget *owner)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("aboutFrm"));
    setWindowTitle(QStringLiteral("Clefstorm"));
    setFixedSize(twips::size(6765, 4755));
    setCursor(Qt::WaitCursor);
    // Closing only hides the dialog, so pointers to it stay valid and it can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // Created first, because later siblings stack above earlier ones; otherwise it would cover the
    // icon and the labels.
    auto *background = new PictureBox(this, [](qreal dpr) { return art::splashBackground(dpr); });
    background->setObjectName(QStringLiteral("backgroundImg"));
    background->setGeometry(rect());

    iconImg = new PictureBox(this, [](qreal dpr) { return art::splashIcon(dpr); });
    iconImg->setObjectName(QStringLiteral("iconImg"));
    place(iconImg, 720, 400, 645, 645);

    titleLbl = makeLabel(this, "titleLbl", QStringLiteral("Clefstorm v1.0"), 15.75);
    place(titleLbl, 1320, 600, 4335, 375);
    titleLbl->setAlignment(Qt::AlignCenter);
    setTextColor(titleLbl, colors::toQColor(colors::highlight));

    dateLbl = makeLabel(this, "dateLbl", QStringLiteral("Last updated:  01/26/2001"), 9.75);
    dateLbl->move(twips::point(2130, 3000));
    // Sizes the label to its text, which works only because makeLabel() has already set the font.
    dateLbl->adjustSize();
    setTextColor(dateLbl, colors::toQColor(colors::darkBlue));

    userLb = makeLabel(this, "userLb", QString(), 8.25);
    place(userLb, 75, 3360, 6615, 255);
    userLb->setAlignment(Qt::AlignCenter);

    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &aboutFrm::Timer1_Timer);
    // The timer runs from the moment the window exists; start-up stops it.
    Timer1.start();
}

void aboutFrm::showEvent(QShowEvent *event)
{
    // Centred on its owner, or on the screen while the owner is still hidden.
    const QWidget *owner = parentWidget();
    // The dialog is a window of its own, so its position needs screen coordinates, which both of
    // these rectangles use.
    const QRect area = owner && owner->isVisible() ? owner->frameGeometry()
                                                   : screen()->availableGeometry();
    move(area.center() - rect().center());
    QDialog::showEvent(event);
}

void aboutFrm::Timer1_Timer()
{
    ++tickCount;
    // Counted from 0, the sixth tick closes the window, about six seconds after the timer started.
    // The timer is stopped first so that it does not keep firing for a hidden dialog.
    if (tickCount > 5) {
        Timer1.stop();
        unsetCursor();
        done(QDialog::Accepted);
    }
}
