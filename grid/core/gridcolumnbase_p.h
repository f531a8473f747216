#pragma once

// Not installed: the column's state and what only the grid's own classes call.

#include "gridcolumnbase.h"
#include "tvlexport.h"

#include <QIcon>
#include <QString>

namespace Tavlon {

class TVL_EXPORT GridColumnBasePrivate
{
    Q_DECLARE_PUBLIC(GridColumnBase)

public:
    GridColumnBasePrivate();
    virtual ~GridColumnBasePrivate();

    static GridColumnBasePrivate *get(GridColumnBase *column) { return column->d_func(); }
    static const GridColumnBasePrivate *get(const GridColumnBase *column) { return column->d_func(); }

    GridColumnBase *q_ptr = nullptr;
    // The flag last set; a view may answer isVisible() from it.
    bool visible = false;
    GridColumnGraphic *columnGraphic = nullptr; // not owned; the header's child, which sets it
    GridViewBase *view = nullptr; // not owned
    ModelDataBinding *dataBinding = nullptr; // owned
    QString caption;
    QIcon icon;
    int iconApperance = GridColumnBase::IconBeforeText;
    Qt::Alignment textAlignment = Qt::AlignRight | Qt::AlignVCenter;
    Qt::TextElideMode textElideMode = Qt::ElideRight;
};

} // namespace Tavlon
