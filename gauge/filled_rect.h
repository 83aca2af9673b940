#pragma once
// An opaque rectangle without a border, filled with one 0x00BBGGRR colour.
// System colours are looked up in the widget's palette when it is painted, so
// they follow palette changes.
#include <QWidget>

class FilledRect : public QWidget {
public:
    FilledRect(quint32 color, QWidget *parent);

    quint32 color() const { return fill; }
    void setColor(quint32 bgr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    quint32 fill;
};
