#pragma once
// The gauge control: a horizontal bar whose length shows `value` against
// `max`, with a caption set by the host drawn centred over it. Hosts drive it
// by property name and call set_indicator through the meta-object system; it
// raises no events.
#include "fillgauge_export.h"

#include <QVariant>
#include <QWidget>

class FilledRect;
class QLabel;

class FILLGAUGE_EXPORT myProgress : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint16 value READ value WRITE set_value STORED false)
    Q_PROPERTY(qint16 max READ max WRITE set_max STORED false)
    Q_PROPERTY(QVariant caption READ caption WRITE set_caption STORED false)
    Q_PROPERTY(uint bar_color READ bar_color WRITE set_bar_color STORED false)

public:
    explicit myProgress(QWidget *parent = nullptr);

    qint16 value() const { return value_; }
    void set_value(qint16 vNewValue);

    qint16 max() const { return max_; }
    void set_max(qint16 vNewValue);

    // The caption's text; any value the host passes is shown as text.
    QVariant caption() const;
    void set_caption(const QVariant &vNewValue);

    // The bar's fill colour, 0x00BBGGRR or a system colour.
    uint bar_color() const;
    void set_bar_color(uint vNewValue);

    // Redraws the bar from value, max and the current width. A value above
    // max leaves the bar as it is; a max of 0 or less, or a negative value,
    // empties it.
    Q_INVOKABLE void set_indicator();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void lay_out();

    FilledRect *indictor;
    QLabel *indiLbl;
    qint16 value_ = 0;
    qint16 max_ = 0;
};
