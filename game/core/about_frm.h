#pragma once
// The splash window: shown during start-up with progress texts, at Exit, and
// from the Help menu. With its timer running it closes itself after six
// seconds.
#include <QDialog>
#include <QTimer>

class QLabel;
class PictureBox;

class aboutFrm : public QDialog {
    Q_OBJECT
public:
    explicit aboutFrm(QWidget *owner = nullptr);

    QLabel *titleLbl;
    QLabel *dateLbl;
    QLabel *userLb;
    PictureBox *iconImg;
    QTimer Timer1;

    // One second of the self-closing count; the window unloads after six.
    void Timer1_Timer();
    int ticks() const { return tickCount; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    int tickCount = 0;
};
