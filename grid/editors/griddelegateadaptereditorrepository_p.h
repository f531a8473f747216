#pragma once

// Not installed: the delegate adapter repository's state.

#include "griddelegateadaptereditorrepository.h"
#include "grideditorrepositorybase_p.h"
#include "tvlexport.h"

#include <QHash>
#include <QPointer>

namespace Tavlon {

class GridDelegateAdapterEditor;

class TVL_EXPORT GridDelegateAdapterEditorRepositoryPrivate : public GridEditorRepositoryBasePrivate
{
    Q_DECLARE_PUBLIC(GridDelegateAdapterEditorRepository)

public:
    GridDelegateAdapterEditorRepositoryPrivate();
    ~GridDelegateAdapterEditorRepositoryPrivate() override;

    static GridDelegateAdapterEditorRepositoryPrivate *get(GridDelegateAdapterEditorRepository *repository)
    {
        return repository->d_func();
    }

    QPointer<QAbstractItemDelegate> delegate; // not owned; the application may delete it
    // Each live widget of the delegate, to the cell editor that owns it.
    QHash<QWidget *, GridDelegateAdapterEditor *> editorWidgets;
};

} // namespace Tavlon
