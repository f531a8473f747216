#pragma once

// The cell side of the editor tests: a site standing for a cell, and a grid
// with a recording view over a small model, whose view the repositories
// belong to. Shared by the editor framework's and the editors' tests.

#include "recordingview.h"

#include "countingtablemodel.h"
#include "gridcellstyleoption.h"
#include "grideditorsite.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace TavlonTest {

// Stands for a cell of a column of the view.
class TestEditorSite : public Tavlon::GridEditorSite
{
public:
    TestEditorSite(Tavlon::GridViewBase *view, int columnIndex)
        : view(view)
        , index(columnIndex)
    {
    }

    Tavlon::GridViewBase *view;
    int index;
    int updateTrueCount = 0; // update(true) calls: the whole view
    int updateFalseCount = 0; // update(false) calls: the cell alone

    void repaint() override { }
    void update(bool wholeView) override { ++(wholeView ? updateTrueCount : updateFalseCount); }
    QPoint globalPosition() const override { return QPoint(); }
    Tavlon::ModelDataBinding *dataBinding() const override
    {
        Tavlon::GridColumnBase *column = view->column(index);
        return column ? column->dataBinding() : nullptr;
    }
    int columnIndex() const override { return index; }
};

struct EditorFixture
{
    EditorFixture()
        : model(3, 2)
    {
        view = RecordingView::create(&grid);
        grid.setView(view);
        view->setModel(&model);
    }

    CountingTableModel model; // outlives the grid and its view
    Tavlon::Grid grid;
    RecordingView *view;
};

// A cell's style option: the state and palette of the grid, a given font and rectangle.
inline Tavlon::GridCellStyleOption cellOption(QWidget *grid, const QRect &rect, const QFont &font)
{
    Tavlon::GridCellStyleOption option(1, 0);
    option.initFrom(grid);
    option.rect = rect;
    option.font = font;
    return option;
}

// A font without antialiasing, so painted text has pixels of exactly the pen's colour.
inline QFont crispFont(int pixelSize = 12)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// What an editor paints, on a transparent image of the option's size.
template <typename Editor> QImage paintEditor(Editor *editor, const Tavlon::GridCellStyleOption &option)
{
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    editor->paint(&painter, option);
    painter.end();
    return image;
}

inline int inkedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                ++count;
    return count;
}

// The columns of the image that hold any painted pixel: first and last, or (-1, -1).
inline QPair<int, int> inkColumns(const QImage &image)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return qMakePair(first, last);
}

} // namespace TavlonTest
