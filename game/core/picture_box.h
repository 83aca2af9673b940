#pragma once
// A widget that shows a picture drawn by the program. The picture is made at
// the widget's device pixel ratio the first time it is painted there, so
// hidden widgets cost nothing and every screen gets a crisp picture.
#include <QPixmap>
#include <QWidget>
#include <functional>

class PictureBox : public QWidget {
    Q_OBJECT
public:
    using Source = std::function<QPixmap(qreal dpr)>;

    explicit PictureBox(QWidget *parent = nullptr, Source source = {});
    void setSource(Source source);
    // The picture as painted at the widget's current device pixel ratio.
    QPixmap picture();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Source source;
    QPixmap cache;
};

// Places a widget by twips (left, top, width, height).
void place(QWidget *w, int left, int top, int width, int height);
