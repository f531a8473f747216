/*
 * Holds the values behind GridViewOptions; defaults that are plain constants stand beside the
 * fields, while the pen, border colour and group panel look are set in the constructor, and font
 * and background colour by GridViewOptions.
 */
#pragma once

// Not installed: the settings' state, shared with the table view's options.

#include "gridviewoptions.h"
#include "tvlexport.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QString>

namespace Tavlon {

class TVL_EXPORT GridViewOptionsPrivate
{
    Q_DECLARE_PUBLIC(GridViewOptions)

public:
    GridViewOptionsPrivate();
    // Virtual because GridViewOptions deletes derived private classes through this type.
    virtual ~GridViewOptionsPrivate();

    static GridViewOptionsPrivate *get(GridViewOptions *options) { return options->d_func(); }
    static const GridViewOptionsPrivate *get(const GridViewOptions *options) { return options->d_func(); }

    GridViewOptions *q_ptr = nullptr;
    GridViewBase *view = nullptr; // not owned
    int scrollBars = GridViewOptions::ScrollBarsAsNeeded;
    bool groupPanelVisible = true;
    int scrollRowMode = GridViewOptions::ScrollByRows;
    bool dragScrollEnabled = true;
    QFont font;
    QPen pen;
    bool sortingEnabled = true;
    bool groupingEnabled = true;
    bool modelDecoration = true;
    bool rubberBandEnabled = true;
    int borderWidth = 1;
    QColor borderColor;
    QBrush groupPanelBackground;
    QColor groupPanelTextColor;
    QString groupPanelText;
    QColor backgroundColor;
    // While this is true backgroundColor is not painted, so a new colour shows only after it is
    // switched off.
    bool transparentBackground = true;
};

} // namespace Tavlon
