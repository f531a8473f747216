#pragma once

#include "grideditorrepositorybase.h"
#include "tvlexport.h"

#include <QAbstractItemDelegate>

namespace Tavlon {

class GridDelegateAdapterEditorRepositoryPrivate;

// Lets a Qt item delegate paint and edit a column's cells. The delegate is
// not owned; once it is deleted the cells paint as without one. Its
// closeEditor ends the edit (committing), its commitData marks the cell's
// editor modified.
class TVL_EXPORT GridDelegateAdapterEditorRepository : public GridEditorRepositoryBase
{
    Q_OBJECT

public:
    explicit GridDelegateAdapterEditorRepository(GridViewBase *view);
    ~GridDelegateAdapterEditorRepository() override;

    QAbstractItemDelegate *delegate() const;
    // A live edit of this column is cancelled and every widget of the old
    // delegate goes before the new one is set: a delegate only ever sees
    // the widgets it made.
    void setDelegate(QAbstractItemDelegate *delegate);

    GridEditor *createEditor(GridEditorSite *site) override;

private slots:
    void delegateCloseEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint);
    void delegateCloseEditor(QWidget *editor);
    void delegateCommitData(QWidget *editor);
    void delegateSizeHintChanged(const QModelIndex &index);

private:
    Q_DECLARE_PRIVATE(GridDelegateAdapterEditorRepository)
};

} // namespace Tavlon
