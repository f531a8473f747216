/*
 * Keeps a child check box aligned inside the widget and hands it the widget's key events. The box
 * is placed again after each resize or new alignment.
 */
#include "checkedit.h"

#include <QCheckBox>
#include <QEvent>
#include <QStyle>

namespace Tavlon {

CheckEdit::CheckEdit(QWidget *parent)
    : QWidget(parent)
    , m_checkBox(new QCheckBox(this))
{
    placeCheckBox();
}

CheckEdit::~CheckEdit() = default;

void CheckEdit::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    placeCheckBox();
}

bool CheckEdit::event(QEvent *event)
{
    // QCheckBox::event() is protected but QObject::event() is public, hence the cast; the virtual
    // call still reaches the check box.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        return static_cast<QObject *>(m_checkBox)->event(event);
    return QWidget::event(event);
}

void CheckEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCheckBox();
}

void CheckEdit::placeCheckBox()
{
    // alignedRect() swaps left and right in a right-to-left layout.
    m_checkBox->setGeometry(
        QStyle::alignedRect(layoutDirection(), m_alignment, m_checkBox->sizeHint(), QRect(QPoint(0, 0), size())));
}

} // namespace Tavlon
