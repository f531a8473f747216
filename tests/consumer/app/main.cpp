// Shows a grid over a model through the installed library alone; exits with 0 when the rows are there.
#include <TavlonGrid.h>

#include <QApplication>
#include <QStandardItemModel>

#include <cstdio>

// Returns the exit code, so that main() can report and leave in one statement.
static int fail(const char *what)
{
    std::fprintf(stderr, "consumer: %s\n", what);
    return 1;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStandardItemModel model(3, 2);
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            model.setItem(row, column, new QStandardItem(QStringLiteral("r%1c%2").arg(row).arg(column)));

    // Declared after the model, so the grid is destroyed first and its view does not outlive the
    // model it shows.
    Tavlon::Grid grid;
    grid.setViewType(Tavlon::Grid::TableView);
    auto *view = grid.view<Tavlon::GridTableView>();
    if (!view)
        return fail("setViewType(TableView) gave no table view");
    view->setModel(&model);
    grid.resize(400, 300);
    grid.show();
    // Handles the events that show() and setModel() left pending before the counts are read.
    QApplication::processEvents();

    if (view->columnCount() != 2)
        return fail("the view has not one column per model column");
    if (view->rowCount() != 3)
        return fail("the view does not show the model's rows");
    // One row of two items takes the model from 3 rows to 4, the count tested below; the model
    // takes ownership of the items.
    model.appendRow({new QStandardItem(QStringLiteral("r3c0")), new QStandardItem(QStringLiteral("r3c1"))});
    QApplication::processEvents();
    if (view->rowCount() != 4)
        return fail("a row added to the model does not reach the view");
    // grab() renders the widget into a pixmap, which would be null for an empty size, hence the
    // resize() above.
    if (grid.grab().isNull())
        return fail("the grid does not paint");
    std::printf("consumer: %d rows\n", view->rowCount());
    return 0;
}
