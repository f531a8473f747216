/*
 * Keeps the table view's settings as plain fields, whose initialisers give the starting values,
 * and hands the object out from a public options object through get(). Checks and change notices
 * are no part of it, so code that writes a field directly gets neither from here.
 */
#pragma once

// Not installed: the table view's settings, over those every view has.

#include "gridtableviewoptions.h"
#include "gridviewoptions_p.h"
#include "tvlexport.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QMap>
#include <QPalette>
#include <QString>

namespace Tavlon {

class TVL_EXPORT GridTableViewOptionsPrivate : public GridViewOptionsPrivate
{
    Q_DECLARE_PUBLIC(GridTableViewOptions)

public:
    GridTableViewOptionsPrivate();
    ~GridTableViewOptionsPrivate() override;

    // Works because Q_DECLARE_PRIVATE in the public class makes this class a friend of it, which
    // opens the private d_func().
    static GridTableViewOptionsPrivate *get(GridTableViewOptions *options) { return options->d_func(); }
    static const GridTableViewOptionsPrivate *get(const GridTableViewOptions *options) { return options->d_func(); }

    bool columnAutoWidth = false;
    bool columnHeaderVisible = true;
    bool quickCustomizationEnabled = true;
    bool columnToolTipEnabled = true;
    int quickCustomizationMaxRows = 0;
    QColor fixedSeparatorColor;
    int fixedSeparatorWidth = 2;
    bool columnRemovingEnabled = true;
    bool columnDraggingEnabled = true;
    bool hideGroupedColumns = true;
    bool columnSizingEnabled = true;
    bool columnGroupingEnabled = true;
    // Held as an int, like the other enumeration settings here, so a number outside the enum can
    // be stored and readers have to cope with it.
    int gridLines = GridTableViewOptions::BothGridLines;
    int gridLineWidth = 1;
    QBrush gridLineBrush;
    bool alternatingRows = true;
    int minimumHeaderHeight = -1;
    int minimumGroupRowHeight = 0;
    int appearanceStyle = GridTableViewOptions::StandardAppearance;
    int reservedStyle = 0;
    QPalette cellPalette;
    QFont cellFont;
    // Filled on first read of a level.
    mutable QMap<int, QPalette> groupPalettes;
    bool footerVisible = false;
    bool groupFootersVisible = false;
    int newRowPlace = GridTableViewOptions::NoNewRow;
    QString newRowText;
    int selectionMode = GridTableViewOptions::SingleRowSelection;
    bool focusedRowPanelVisible = false;
    bool rowAutoHeight = false;
    int newRowOpacityFixed = 0;
    // With the engine's step of 0.07, a rise from 0.3 past 0.8 takes 8 steps, about 560 ms.
    int newRowAnimationInterval = 70;
    // The steady opacity when fixed, otherwise the lower turning point of the pulse.
    double newRowOpacity = 0.3;
    bool headerMenuDisabled = false;
    bool summaryMenuDisabled = false;
    bool focusFollowsMouse = false;
    bool immediateScroll = false;
};

} // namespace Tavlon
