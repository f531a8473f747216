#pragma once

// Not installed: the table column's settings and its editor repository.

#include "gridtablecolumn.h"
#include "gridtablecolumnbase_p.h"
#include "tvlexport.h"

class QPoint;

namespace Tavlon {

class GridGraphicPrimitive;

class TVL_EXPORT GridTableColumnPrivate : public GridTableColumnBasePrivate
{
    Q_DECLARE_PUBLIC(GridTableColumn)

public:
    GridTableColumnPrivate();
    ~GridTableColumnPrivate() override;

    bool sortEntryFlagA = false;
    bool sortEntryFlagB = false;
    bool sortingEnabled = true;
    bool clickSortingEnabled = true;
    bool groupingEnabled = true;
    bool hideWhenGrouped = true;
    int bandRowIndex = 0;
    GridEditorRepositoryBase *editorRepository = nullptr; // owned
    int editorType = 0;
    // The repository was chosen while the model had no first row.
    bool repositoryWithoutRow = false;
};

// Where a point falls in a header section: before or after its middle, or,
// when vertical drops count, in its upper or lower fifth (a GridTableColumn::DropZone).
TVL_EXPORT int sectionDropZone(const GridGraphicPrimitive *section, const QPoint &point, bool vertical);

} // namespace Tavlon
