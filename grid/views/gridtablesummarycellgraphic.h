#pragma once

#include "gridgraphicprimitive.h"
#include "gridsummaryvalue.h"
#include "tvlexport.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace Tavlon {

class GridTableView;
class ModelDataBinding;

// One summary cell of a footer or group footer, laid out under its column's
// header section. It reads its value and text from the controller's summary
// at every paint, lets the application rewrite the text through the view's
// signals, and offers the summary menu on a right click.
class TVL_EXPORT GridTableSummaryCellGraphic : public GridGraphicPrimitive
{
public:
    GridTableSummaryCellGraphic(GridTableView *view, GridGraphicPrimitive *parent, ModelDataBinding *binding);
    ~GridTableSummaryCellGraphic() override;

    GridTableView *view() const { return m_view; }
    ModelDataBinding *dataBinding() const { return m_binding; }
    void setDataBinding(ModelDataBinding *binding) { m_binding = binding; }
    // The text is made again at the next paint.
    bool isTextDirty() const { return m_textDirty; }
    void markTextDirty() { m_textDirty = true; }

    // Gives the column's summary where this cell shows it the kind (GridSummary::SummaryKind).
    virtual void setSummaryKind(int kind) = 0;
    // What the last updateText read.
    virtual GridSummaryValue summaryValue() const { return m_value; }
    virtual QString text() const { return m_text; }
    // Reads the value and text again and passes the text through the view's signal.
    virtual void updateText() = 0;

    void paintEvent(QPainter *painter) override;
    void contextMenuEvent(const QPoint &point, QContextMenuEvent *event) override;

    // The frame leaves this much of the cell free on the left, top and right.
    static constexpr int FrameInset = 4;

protected:
    void setSummary(const GridSummaryValue &value, const QString &text);
    // What setSummaryKind would change; a menu whose cell shows another one
    // when it closes changes nothing.
    virtual QVariant summaryTarget() const { return QVariant(); }

private:
    GridTableView *m_view; // not owned
    ModelDataBinding *m_binding; // not owned; the column's
    GridSummaryValue m_value;
    QString m_text;
    bool m_textDirty = true;
    // Expires with the cell, so the menu's nested loop can tell it is gone.
    std::shared_ptr<char> m_alive = std::make_shared<char>(0);
};

} // namespace Tavlon
