#pragma once

// Not installed: the repository's state and what only the grid's own classes call.

#include "gridcolumnbase.h"
#include "grideditorrepository.h"
#include "tvlexport.h"

#include <QIcon>
#include <QList>
#include <QPointer>

class GridEditorValidator;

namespace Tavlon {

class TVL_EXPORT GridEditorRepositoryPrivate
{
    Q_DECLARE_PUBLIC(GridEditorRepository)

public:
    GridEditorRepositoryPrivate();
    virtual ~GridEditorRepositoryPrivate();

    static GridEditorRepositoryPrivate *get(GridEditorRepository *repository) { return repository->d_func(); }
    static const GridEditorRepositoryPrivate *get(const GridEditorRepository *repository)
    {
        return repository->d_func();
    }

    // The validator a line edit installs: the application's when set;
    // otherwise none while validation runs on commit, else the repository's own.
    QValidator *editValidator() const;

    // Has every live editor apply the settings, in creation order.
    void notifyEditors();
    // Called by the editors' constructor and destructor.
    void addEditor(GridEditor *editor);
    void removeEditor(GridEditor *editor);

    GridEditorRepository *q_ptr = nullptr;
    GridViewBase *view = nullptr; // not owned
    QList<GridEditor *> editors; // not owned; the cells own them
    Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter;
    QIcon icon;
    int iconApperance = GridColumnBase::IconBeforeText;
    bool enabled = true;
    bool editable = true;
    bool transparentBackground = true;
    int activationPolicy = GridEditorRepository::DefaultActivation;
    bool permanentEditor = false;
    bool autoSelect = false;
    bool toolTipOnElidedText = true;
    bool validateOnPost = true;
    GridEditorValidator *builtInValidator = nullptr; // a child object of the repository
    QPointer<QValidator> validator; // not owned; the application's
};

} // namespace Tavlon
