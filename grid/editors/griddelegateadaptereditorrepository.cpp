/*
 * Ties one Qt delegate to the editors of a column. setDelegate moves the signal connections from
 * the old delegate to the new one and clears out the old one's widgets in between. After that,
 * closeEditor ends the view's edit, and commitData is routed through editorWidgets to the editor
 * owning the widget.
 */
#include "griddelegateadaptereditorrepository.h"
#include "griddelegateadaptereditorrepository_p.h"

#include "griddelegateadaptereditor.h"
#include "gridviewbase.h"

namespace Tavlon {

GridDelegateAdapterEditorRepositoryPrivate::GridDelegateAdapterEditorRepositoryPrivate() = default;

GridDelegateAdapterEditorRepositoryPrivate::~GridDelegateAdapterEditorRepositoryPrivate() = default;

GridDelegateAdapterEditorRepository::GridDelegateAdapterEditorRepository(GridViewBase *view)
    : GridEditorRepositoryBase(*new GridDelegateAdapterEditorRepositoryPrivate, view)
{
    setTransparentBackground(false);
}

GridDelegateAdapterEditorRepository::~GridDelegateAdapterEditorRepository() = default;

QAbstractItemDelegate *GridDelegateAdapterEditorRepository::delegate() const
{
    return d_func()->delegate.data();
}

// Disconnecting comes first, so a closeEditor sent while the old widgets are dropped cannot reach
// stopEditing and commit the edit being cancelled. Passing the current delegate again runs the
// same steps and leaves it connected once, not twice.
void GridDelegateAdapterEditorRepository::setDelegate(QAbstractItemDelegate *delegate)
{
    Q_D(GridDelegateAdapterEditorRepository);
    if (QAbstractItemDelegate *old = d->delegate.data()) {
        disconnect(old, &QAbstractItemDelegate::closeEditor, this,
            qOverload<QWidget *, QAbstractItemDelegate::EndEditHint>(
                &GridDelegateAdapterEditorRepository::delegateCloseEditor));
        disconnect(
            old, &QAbstractItemDelegate::commitData, this, &GridDelegateAdapterEditorRepository::delegateCommitData);
        disconnect(old, &QAbstractItemDelegate::sizeHintChanged, this,
            &GridDelegateAdapterEditorRepository::delegateSizeHintChanged);
    }
    // The old delegate's widgets are not the new one's to read: an edit of
    // this column is dropped (no commit, so no message box from inside a
    // setter), and every widget goes, permanent ones too.
    const QList<GridEditor *> live = editors();
    // Asked of this column's editors because the view's own isEditing would also be true for an
    // edit in another column, which must not be cancelled here.
    bool editing = false;
    for (GridEditor *editor : live)
        editing = editing || static_cast<GridDelegateAdapterEditor *>(editor)->isEditing();
    if (editing && view() && view()->isEditing())
        view()->cancelEditing();
    // The list is fetched again rather than reusing the earlier one, since cancelEditing has run
    // in between and could have changed it.
    for (GridEditor *editor : editors())
        static_cast<GridDelegateAdapterEditor *>(editor)->dropWidget();

    d->delegate = delegate;
    if (!delegate)
        return;
    connect(delegate, &QAbstractItemDelegate::closeEditor, this,
        qOverload<QWidget *, QAbstractItemDelegate::EndEditHint>(
            &GridDelegateAdapterEditorRepository::delegateCloseEditor));
    connect(
        delegate, &QAbstractItemDelegate::commitData, this, &GridDelegateAdapterEditorRepository::delegateCommitData);
    connect(delegate, &QAbstractItemDelegate::sizeHintChanged, this,
        &GridDelegateAdapterEditorRepository::delegateSizeHintChanged);
    d->notifyEditors();
}

GridEditor *GridDelegateAdapterEditorRepository::createEditor(GridEditorSite *site)
{
    return new GridDelegateAdapterEditor(this, site);
}

// Both arguments are ignored: the view's current edit is ended whichever widget is named, and a
// hint such as EditNextItem does not move to another cell.
void GridDelegateAdapterEditorRepository::delegateCloseEditor(QWidget *, QAbstractItemDelegate::EndEditHint)
{
    if (GridViewBase *owner = view())
        owner->stopEditing();
}

void GridDelegateAdapterEditorRepository::delegateCloseEditor(QWidget *editor)
{
    delegateCloseEditor(editor, QAbstractItemDelegate::NoHint);
}

// Marks the editor and writes nothing to the model. A widget missing from the hash, for example
// one the same delegate made for another view, gives null and is ignored.
void GridDelegateAdapterEditorRepository::delegateCommitData(QWidget *editor)
{
    Q_D(GridDelegateAdapterEditorRepository);
    if (GridDelegateAdapterEditor *owner = d->editorWidgets.value(editor))
        owner->markWidgetModified();
}

void GridDelegateAdapterEditorRepository::delegateSizeHintChanged(const QModelIndex &) { }

} // namespace Tavlon
