/*
 * Logs calls from a view, its columns and its graphics as short strings in one list. RecordingView
 * owns that list and passes its address to the columns, root and header it makes, so entries from
 * different objects fall into one sequence. create() constructs the view first and calls
 * createGraphics() second, which a test must do by hand for a subclass. Public fields such as
 * visible, rowHeight and the column limits let a test choose the answers that the overrides give.
 */
#pragma once

// A view for the view framework's tests: every pure operation of the view
// base is answered plainly and logged, so tests can see what the base calls
// and in which order.

#include "grid.h"
#include "gridcolumnbase.h"
#include "gridfooterpanelgraphic.h"
#include "gridheaderpanelgraphic.h"
#include "gridrowsgraphic.h"
#include "gridviewbase.h"
#include "gridviewbase_p.h"
#include "gridviewgraphic.h"
#include "gridviewoptions.h"
#include "modeldatabinding.h"

#include <QHash>
#include <QMouseEvent>
#include <QStringList>
#include <QStyleOptionHeader>

namespace TavlonTest {

class RecordingColumn : public Tavlon::GridColumnBase
{
public:
    RecordingColumn(Tavlon::GridViewBase *view, const QString &caption, QStringList *log)
        : GridColumnBase(view, caption)
        , log(log)
    {
    }

    // Borrowed, so the list must outlive the column. createColumn() passes the view's own log; a
    // test may pass a separate list to keep the column's entries apart.
    QStringList *log;
    // Public so that a test can set the limits after construction, even a minimum above the
    // maximum.
    int minimum = 20;
    int maximum = 10000;

    int minWidth() const override { return minimum; }
    int maxWidth() const override { return maximum; }
    bool isFirstVisible() const override { return false; }
    bool isLastVisible() const override { return false; }
    // Sets only these three fields; the rest of the option stays as the caller filled it. The
    // state is fixed, so it does not depend on whether a window is really active.
    void initStyleOption(QStyleOptionHeader *option) override
    {
        option->text = caption();
        option->textAlignment = textAlignment();
        option->state = QStyle::State_Enabled | QStyle::State_Horizontal | QStyle::State_Active;
    }
    void headerClicked(QMouseEvent *) override { log->append(QStringLiteral("headerClicked:") + caption()); }
};

class RecordingViewGraphic : public Tavlon::GridViewGraphic
{
public:
    RecordingViewGraphic(Tavlon::GridViewBase *view, QStringList *log)
        : GridViewGraphic(view)
        , log(log)
    {
    }
    QStringList *log;
    // Does not call the base, so a test sees the request and its argument but no layout work from
    // here.
    void relayout(bool invalidate) override
    {
        log->append(QStringLiteral("relayout(%1)").arg(invalidate ? "true" : "false"));
    }
};

class RecordingHeader : public Tavlon::GridHeaderPanelGraphic
{
public:
    RecordingHeader(Tavlon::GridGraphicPrimitive *parent, QStringList *log)
        : GridHeaderPanelGraphic(parent)
        , log(log)
    {
    }
    QStringList *log;
    bool groupPanel = true;
    bool isGroupPanelVisible() const override { return groupPanel; }
    // Stores and logs without comparing: setting true twice gives two entries.
    void setGroupPanelVisible(bool visible) override
    {
        groupPanel = visible;
        log->append(QStringLiteral("setGroupPanelVisible(%1)").arg(visible ? "true" : "false"));
    }
};

class RecordingFooter : public Tavlon::GridFooterPanelGraphic
{
public:
    using GridFooterPanelGraphic::GridFooterPanelGraphic;
    // Leaves no trace in the log, unlike the header's setter.
    void applyOptions() override { }
};

class RecordingView : public Tavlon::GridViewBase
{
public:
    explicit RecordingView(Tavlon::Grid *grid)
        : GridViewBase(grid)
    {
    }
    // The columns must go here, while log and visible still exist and the overrides of this class
    // are still in force. In the base destructor both would be gone.
    ~RecordingView() override { removeColumns(); }

    // Made the way a view factory makes its view.
    static RecordingView *create(Tavlon::Grid *grid)
    {
        // The factories below are virtual, so they can be reached only once the constructor has
        // finished.
        auto *view = new RecordingView(grid);
        view->createGraphics();
        return view;
    }

    QStringList log;
    // Keyed by column address. A column without an entry counts as hidden, since value() then
    // returns false.
    QHash<Tavlon::GridColumnBase *, bool> visible;
    int rowHeight = 22;

    void defer(int work) { deferWork(work); }
    using GridViewBase::ColumnsWork;
    using GridViewBase::ControllerWork;
    using GridViewBase::LayoutWork;

    bool isColumnShown(Tavlon::GridColumnBase *column) override { return visible.value(column); }
    void startEditing() override { log << "startEditing"; }
    bool stopEditing() override { return true; }
    void cancelEditing() override { }
    bool isEditing() override { return false; }
    void columnsChanged() override { log << "columnsChanged"; }
    void columnAlignmentChanged(Tavlon::GridColumnBase *column) override
    {
        log << "columnAlignmentChanged:" + column->caption();
    }
    // Stays -1 even after setColumnGroupIndex(), so it does not tell whether an index was applied.
    int groupIndex(Tavlon::GridColumnBase *) const override { return -1; }
    void setColumnGroupIndex(Tavlon::GridColumnBase *column, int index, bool flagA, bool flagB) override
    {
        // Taken first and released on return, so the whole index change happens under one update
        // lock.
        Tavlon::GridViewUpdateLocker lock(this);
        Tavlon::GridViewBasePrivate::get(this)->applyColumnGroupIndex(column, index, flagA, flagB);
    }
    bool isColumnVisible(Tavlon::GridColumnBase *column) const override { return visible.value(column); }
    void setColumnVisible(Tavlon::GridColumnBase *column, bool shown) override
    {
        // Stored before logging, and logged even when nothing changes; the column test counts on
        // the repeated entry.
        visible[column] = shown;
        log << QStringLiteral("setColumnVisible:%1:%2").arg(column->caption()).arg(shown ? "true" : "false");
    }
    bool saveLayout(QXmlStreamWriter &) override { return true; }
    bool loadLayout(QXmlStreamReader &) override { return true; }
    int columnRowHeight(Tavlon::GridColumnBase *) override { return rowHeight; }
    void controllerChanged() override { log << "controllerChanged"; }

protected:
    Tavlon::GridColumnBase *createColumn(int modelColumn, const QString &caption) override
    {
        // The binding must be created before dataBinding() is used. It starts at column -1, so
        // createColumn(3, "Name") moves it from -1 to 3.
        auto *column = new RecordingColumn(this, caption, &log);
        column->createDataBinding();
        column->dataBinding()->setColumn(modelColumn);
        return column;
    }
    Tavlon::GridViewOptions *createOptions() override
    {
        log << "createOptions";
        return new Tavlon::GridViewOptions(this);
    }
    Tavlon::GridViewGraphic *createViewGraphic() override
    {
        // Each factory logs before it constructs, so the log gives the order in which the parts
        // were asked for.
        log << "createViewGraphic";
        return new RecordingViewGraphic(this, &log);
    }
    Tavlon::GridHeaderPanelGraphic *createHeaderGraphic() override
    {
        log << "createHeaderGraphic";
        // The header's parent is the root graphic, so createViewGraphic() has to have run before
        // this.
        return new RecordingHeader(viewGraphic(), &log);
    }
    Tavlon::GridFooterPanelGraphic *createFooterGraphic() override
    {
        log << "createFooterGraphic";
        return new RecordingFooter(this, QRect());
    }
    Tavlon::GridRowsGraphic *createRowsGraphic() override
    {
        log << "createRowsGraphic";
        return new Tavlon::GridRowsGraphic(this);
    }
    void columnAdded(Tavlon::GridColumnBase *column) override { log << "columnAdded:" + column->caption(); }
};

} // namespace TavlonTest
