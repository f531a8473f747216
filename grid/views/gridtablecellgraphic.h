#pragma once

#include "effectsettings.h"
#include "gridcellstyleoption.h"
#include "grideditorsite.h"
#include "gridembedwidgetgraphic.h"
#include "tvlexport.h"

namespace Tavlon {

class GridEditor;
class GridTableColumn;
class GridTableDataRowGraphic;
class GridTableView;
class GridTableVirtualRow;
class ModelDataBinding;

// One cell of a data row. It owns the cell's editor, made by its column's
// repository, and is that editor's GridEditorSite. It paints the value
// through the editor (or the editor's embedded widget), fades changed
// values in through the site's effects, and turns presses, releases and
// double clicks into focus changes with edit triggers. A press keeps one
// update of the view and the controller open until its release, so that
// nothing is laid out again in between.
class TVL_EXPORT GridTableCellGraphic : public GridEmbedWidgetGraphic, public GridEditorSite
{
    Q_OBJECT

public:
    GridTableCellGraphic(GridTableView *view, GridTableDataRowGraphic *dataRow, GridTableVirtualRow *row,
        ModelDataBinding *binding, GridTableColumn *column);
    ~GridTableCellGraphic() override;

    GridTableView *view() const { return m_view; }
    GridTableVirtualRow *virtualRow() const { return m_row; }
    GridTableColumn *column() const { return m_column; }
    // The cell's editor, made on first use; null when the column has no repository.
    GridEditor *editor();
    GridEditor *currentEditor() const { return m_editor; }
    // The value is read again before the next paint.
    bool isDirty() const { return m_dirty; }
    void setDirty(bool dirty) { m_dirty = dirty; }
    // Updates of the view and the controller this cell's mouse handling holds open.
    int openUpdates() const { return m_openUpdates; }

    // Reads the value into the editor and embeds its widget.
    void loadEditor();
    // Takes the widget out, tells the view and deletes the editor.
    void destroyEditor();
    void initStyleOption(GridCellStyleOption *option);
    // The option the data row filled for this cell in the same paint, when there is one.
    void setPaintOption(const GridCellStyleOption &option);

    // GridEditorSite
    void repaint() override;
    void update(bool wholeView) override;
    QPoint globalPosition() const override;
    ModelDataBinding *dataBinding() const override { return m_binding; }
    int columnIndex() const override;

    using GridEmbedWidgetGraphic::update;
    void update(const QRect &rect) override;
    void paintEvent(QPainter *painter) override;
    void geometryChanged(const QRect &rect) override;
    void mouseMoveEvent(const QPoint &point, QMouseEvent *event) override;
    void mousePressEvent(const QPoint &point, QMouseEvent *event) override;
    void mouseReleaseEvent(const QPoint &point, QMouseEvent *event) override;
    void mouseDoubleClickEvent(const QPoint &point, QMouseEvent *event) override;
    void mouseOverEvent(const QPoint &point) override;
    void mouseOutEvent() override;
    void keyPressEvent(QKeyEvent *event) override;
    void windowBlocked(QEvent *event) override;
    void windowUnblocked(QEvent *event) override;
    // A selection drag, in the multiple selection modes while nothing is edited or added.
    bool checkDragStart(const QPoint &point) override;
    GridDragDropObject *createDragDropObject(const QPoint &point) override;

    // Applies the grid-line borders of the options.
    void applyBorders();

    static constexpr int FadeDuration = 200; // milliseconds

private:
    bool hasGridFocus() const;
    void openUpdate();
    void closeUpdate();
    void closeAllUpdates();
    bool isInNewRow() const;

    GridTableView *m_view; // not owned
    ModelDataBinding *m_binding; // not owned; the column's
    GridTableVirtualRow *m_row; // not owned
    bool m_dirty = true;
    bool m_reloadDeferred = false;
    GridTableColumn *m_column; // not owned; its cells go before it
    mutable int m_columnIndex = -1;
    GridEditor *m_editor = nullptr; // owned
    int m_pressedRow = -1;
    bool m_pressedOnFocus = false;
    bool m_pressSwallowed = false; // the press submitted the new row
    int m_openUpdates = 0;
    GridCellStyleOption m_paintOption;
    bool m_paintOptionValid = false;
    EffectSettings m_effectSettings; // the last painting that went through a cross-fade
};

} // namespace Tavlon
