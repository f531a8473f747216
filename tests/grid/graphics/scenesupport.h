#pragma once

// Small pieces for the tests of scrolling, buffering, effects and embedding:
// a primitive that fills itself, a site that deletes its tree with itself, and
// mouse and wheel events sent straight to a widget.

#include "gridgraphicprimitive.h"
#include "gridgraphicsite.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace TavlonTest {

class FillPrimitive : public Tavlon::GridGraphicPrimitive
{
public:
    FillPrimitive(Tavlon::GridGraphicSite *site, Tavlon::GridGraphicPrimitive *parent, const QRect &rect,
        const QColor &fill = QColor())
        : GridGraphicPrimitive(site, parent, rect)
        , fill(fill)
    {
    }

    QColor fill; // painted over the whole primitive when valid
    int paints = 0;
    int wheels = 0;
    int presses = 0;

    void paintEvent(QPainter *painter) override
    {
        ++paints;
        if (fill.isValid())
            painter->fillRect(QRect(0, 0, width(), height()), fill);
    }
    void wheelEvent(const QPoint &, QWheelEvent *) override { ++wheels; }
    void mousePressEvent(const QPoint &, QMouseEvent *) override { ++presses; }
};

// The tree goes before the site, as a grid deletes its view first.
class TestSite : public Tavlon::GridGraphicSite
{
public:
    ~TestSite() override { setRootPrimitive(nullptr); }
};

inline void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton,
    Qt::MouseButtons buttons = Qt::NoButton)
{
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        buttons |= button;
    if (type == QEvent::MouseMove)
        button = Qt::NoButton;
    const QPoint global = widget->mapToGlobal(pos);
    QMouseEvent event(type, pos, widget->window()->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A wheel turn of one notch; a negative delta scrolls down. Answers whether some widget accepted it.
inline bool sendWheel(QWidget *widget, const QPoint &pos, int delta)
{
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

} // namespace TavlonTest
