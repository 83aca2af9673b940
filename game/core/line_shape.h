#pragma once
// A straight horizontal line given by its ends in twips, drawn a few pixels
// thick; the game shortens it by moving its right end.
#include <QColor>
#include <QWidget>

class LineShape : public QWidget {
    Q_OBJECT
public:
    LineShape(QWidget *parent, QColor color, int thicknessPx);
    void setLine(int x1, int y1, int x2, int y2);
    int x1() const { return ends[0]; }
    int y1() const { return ends[1]; }
    int x2() const { return ends[2]; }
    int y2() const { return ends[3]; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor color;
    int thickness;
    int ends[4] {};
};
