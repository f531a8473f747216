#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVariant>

class QPainter;
class QWidget;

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
class GridEditor : public QObject
{
public:
    GridEditor(GridEditorRepository *repository, GridEditorSite *site);
    ~GridEditor() override;

    // Null once the repository is gone.
    GridEditorRepository *repository() const;
    GridEditorSite *site() const { return m_site; }

    virtual QRect geometry() const;
    virtual void setGeometry(const QRect &rect);
    // The widget the cell embeds while not editing; null when the editor paints.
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
    // and takes the modified flag from the argument.
    virtual void setEditValue(const QVariant &value, bool modified) = 0;
    // Ends editing: the widget goes unless the repository keeps permanent editors.
    virtual void destroyWidget() = 0;
    virtual bool hasWidget() const = 0;
    // The widget exists and the user changed its value.
    virtual bool isModified() const = 0;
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

    // Steps shared by the editors that edit through a widget of their own,
    // made without parent and owned by the editor.

    // A new widget is kept off the screen (the cell renders it) and editing is announced.
    void initWidget(QWidget *widget);
    // The end of destroyWidget(): unless the repository keeps permanent
    // editors, announces the end of editing and deletes the widget.
    void releaseWidget(QWidget *widget);
    // Announces the end of editing and deletes the widget, permanent or not.
    void deleteWidget(QWidget *widget);
    void applyTransparentBackground(QWidget *widget) const;
    void applyEnabled(QWidget *widget) const;

private:
    void raiseEditing(bool started);

    QPointer<GridEditorRepository> m_repository; // not owned; its column may delete it first
    GridEditorSite *m_site; // not owned; the cell, which owns this editor
    QRect m_geometry;
    QVariant m_value;
    bool m_textElided = false;
};

} // namespace Tavlon
