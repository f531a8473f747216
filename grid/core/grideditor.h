#pragma once

#include "tvlexport.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVariant>
#include <QWidget>

class QPainter;

namespace Tavlon {

class GridCellStyleOption;
class GridEditorRepository;
class GridEditorSite;

// The editor of one cell. It keeps the cell's display value and geometry,
// paints the value while the cell embeds no widget, and makes, loads, reads
// and destroys the input widget the cell embeds while editing. Settings come
// from its repository (applyRepository()); the cell is reached only through
// its GridEditorSite.
//
// An editor has no QObject parent; its cell deletes it. It is on its
// repository's list from construction to destruction.
//
// An editor that edits through a widget writes only createWidget(),
// loadValue(), editValue() and applyRepository(); the base makes the widget
// on the first setEditValue() and announces it, keeps the modified flag and
// deletes the widget (announced) when editing ends, unless the repository
// keeps permanent editors, and always when the editor goes.
class TVL_EXPORT GridEditor : public QObject
{
public:
    GridEditor(GridEditorRepository *repository, GridEditorSite *site);
    // Deletes a remaining widget after announcing the end of editing. The
    // kind's part is gone by then: a handler may ask the widget, not editValue().
    ~GridEditor() override;

    // Null once the repository is gone.
    GridEditorRepository *repository() const;
    GridEditorSite *site() const { return m_site; }

    virtual QRect geometry() const;
    virtual void setGeometry(const QRect &rect);
    // The widget the cell embeds while not editing; null when the editor
    // paints. Both answer widget() unless a kind embeds something else.
    virtual QWidget *viewWidget() const;
    // The widget the cell embeds while editing.
    virtual QWidget *editWidget() const;
    // Paints value() as text, cut on the right when it does not fit.
    virtual void paint(QPainter *painter, const GridCellStyleOption &option);

    // Pointer hooks the cell calls while it embeds no widget.
    virtual void mouseMoveEvent(const QPoint &point);
    virtual void mousePressEvent(const QPoint &point);
    virtual void mouseReleaseEvent(const QPoint &point);
    virtual void mouseDoubleClickEvent(const QPoint &point);
    // Shows the whole text of a cut value as the grid's tool tip.
    virtual void mouseOverEvent(const QPoint &point);
    virtual void mouseOutEvent();

    // The display value.
    virtual void setValue(const QVariant &value);
    virtual QVariant value() const;

    // The value in the widget; invalid without a widget.
    virtual QVariant editValue() const = 0;
    // Makes the widget on first use, applies the repository, loads the value
    // (loadValue(), with the widget's updates disabled) and takes the
    // modified flag from the argument.
    virtual void setEditValue(const QVariant &value, bool modified);
    // Ends editing: clears the modified flag; the widget goes, announced,
    // unless the repository keeps permanent editors.
    virtual void destroyWidget();
    virtual bool hasWidget() const;
    // The widget exists and the user changed its value.
    virtual bool isModified() const;
    // Copies the repository's settings to the widget where it differs.
    virtual void applyRepository();

    // The last paint had to cut the text.
    bool isTextElided() const { return m_textElided; }

    // Emit the view's editorEditingStarted and editorEditingStoping for this
    // editor and the column of its cell.
    void raiseEditingStarted();
    void raiseEditingStoping();

protected:
    // Paints a text the way paint() paints the value.
    void paintText(QPainter *painter, const GridCellStyleOption &option, const QString &text);
    // The pen of a painted value: the option's text colour, highlighted on a
    // selected cell, from the active or inactive group by the option's state.
    static QColor textColor(const GridCellStyleOption &option);

    // The editing widget, made by createWidget() and owned by the editor;
    // null while not editing. An editor casts it to the class it made.
    QWidget *widget() const { return m_widget; }
    // The kind's widget, made without parent, its change signal connected to
    // markModified(); null in the base, whose editor only paints.
    virtual QWidget *createWidget();
    // Puts the value into widget(). created is true on the load that follows
    // createWidget(), when the widget holds its own default.
    virtual void loadValue(const QVariant &value, bool created);
    // Makes the widget when there is none: kept off the screen (the cell
    // renders it), then editing is announced. True when it made one.
    bool ensureWidget();
    // Announces the end of editing and deletes the widget, permanent or not.
    void deleteWidget();

    // For the widget's change signal: the user changed the value.
    void markModified() { m_modified = true; }

    // Steps of applyRepository() that are the same for every widget.
    void applyTransparentBackground() const;
    void applyEnabled() const;

private:
    void raiseEditing(bool started);

    QPointer<GridEditorRepository> m_repository; // not owned; its column may delete it first
    GridEditorSite *m_site; // not owned; the cell, which owns this editor
    QRect m_geometry;
    QVariant m_value;
    bool m_textElided = false;
    QPointer<QWidget> m_widget; // owned; made on first load
    bool m_modified = false;
};

} // namespace Tavlon
