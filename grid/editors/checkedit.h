#pragma once

#include "tvlexport.h"

#include <QWidget>

class QCheckBox;

namespace Tavlon {

// A check box placed inside a cell-sized widget by an alignment. Keys sent to
// the widget go to the box, so the box toggles with the space key whichever
// of the two has the focus.
class TVL_EXPORT CheckEdit : public QWidget
{
public:
    explicit CheckEdit(QWidget *parent = nullptr);
    ~CheckEdit() override;

    QCheckBox *checkBox() const { return m_checkBox; }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeCheckBox();

    QCheckBox *m_checkBox; // a child widget
    Qt::Alignment m_alignment = Qt::AlignHCenter | Qt::AlignVCenter;
};

} // namespace Tavlon
