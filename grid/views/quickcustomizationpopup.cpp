#include "quickcustomizationpopup.h"

#include "grid.h"
#include "gridcolumnbase.h"
#include "gridfieldchooserprovider.h"
#include "gridtableview.h"
#include "gridviewgraphic.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace Tavlon {

GridColumnCheckBox::GridColumnCheckBox(const QString &text, GridColumnBase *column, QWidget *parent)
    : QCheckBox(text, parent)
    , m_column(column)
{
}

namespace {

QWidget *gridOf(GridFieldChooserProvider *provider)
{
    GridViewBase *view = provider ? provider->view() : nullptr;
    return view ? view->grid() : nullptr;
}

} // namespace

QuickCustomizationPopup::QuickCustomizationPopup(GridFieldChooserProvider *provider)
    : QWidget(gridOf(provider), Qt::Popup | Qt::FramelessWindowHint)
    , m_provider(provider)
    , m_scrollArea(new QScrollArea(this))
    , m_inner(new QWidget)
{
    m_scrollArea->setFrameStyle(QFrame::Panel | QFrame::Plain);
    m_scrollArea->setLineWidth(1);
    // The popup is made as wide as its widest box; styles that keep the scroll bar
    // outside the frame would otherwise show a horizontal bar for a pixel or two.
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = m_inner->palette();
    palette.setBrush(QPalette::All, QPalette::Window, Qt::white);
    m_inner->setPalette(palette);
    m_inner->setAutoFillBackground(true);
    m_scrollArea->setWidget(m_inner);
}

QuickCustomizationPopup::~QuickCustomizationPopup() = default;

void QuickCustomizationPopup::updateItems()
{
    // The keyboard stays on the same column across the rebuild.
    QPointer<GridColumnBase> focusedColumn;
    const QWidget *focused = focusWidget();
    // The box that changed may be the one emitting: the old boxes go once control is back in the event loop.
    for (GridColumnCheckBox *box : qAsConst(m_boxes)) {
        if (box == focused)
            focusedColumn = box->column();
        box->disconnect(this);
        box->hide();
        box->deleteLater();
    }
    m_boxes.clear();

    int widest = 0;
    int y = 0;
    if (m_provider) {
        auto *view = qobject_cast<GridTableView *>(m_provider->view());
        const QList<QObject *> items = m_provider->items();
        for (QObject *item : items) {
            auto *column = dynamic_cast<GridColumnBase *>(item);
            if (!column || (view && !view->isParentVisible(column)))
                continue;
            auto *box = new GridColumnCheckBox(column->caption(), column, m_inner);
            box->setChecked(column->isVisible());
            connect(box, &QCheckBox::stateChanged, this, &QuickCustomizationPopup::columnStateChanged);
            box->adjustSize();
            box->move(2, y);
            box->show();
            m_boxes.append(box);
            if (focusedColumn && column == focusedColumn)
                box->setFocus();
            widest = std::max(widest, box->width());
            y += box->height();
        }
    }
    m_inner->setGeometry(0, 0, widest, y);

    int visibleHeight = y;
    int width = widest;
    bool scrolls = false;
    if (m_maxVisibleRows > 0 && !m_boxes.isEmpty()) {
        const int limited = m_boxes.last()->height() * m_maxVisibleRows;
        if (limited < y) {
            visibleHeight = limited;
            width += m_scrollArea->verticalScrollBar()->sizeHint().width();
            scrolls = true;
        }
    }
    // Decided here rather than by the scroll area, which would show or hide the bar only after the next events.
    m_scrollArea->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    resize(width + 3, visibleHeight + 3);
    m_scrollArea->setGeometry(0, 0, width + 3, visibleHeight + 3);
}

void QuickCustomizationPopup::showEvent(QShowEvent *event)
{
    updateItems();
    QWidget::showEvent(event);
}

void QuickCustomizationPopup::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The button paints raised again.
    if (GridViewBase *view = m_provider ? m_provider->view() : nullptr)
        if (GridViewGraphic *root = view->viewGraphic())
            root->update();
}

void QuickCustomizationPopup::columnStateChanged(int state)
{
    auto *box = qobject_cast<GridColumnCheckBox *>(sender());
    if (!box || !box->column())
        return;
    box->column()->setVisible(state == Qt::Checked);
    updateItems();
}

} // namespace Tavlon
