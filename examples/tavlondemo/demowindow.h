#pragma once

#include <QMainWindow>

class ProductModel;
class QSqlTableModel;
class QTabWidget;
class RatingDelegate;

namespace Tavlon {
class DBGrid;
class Grid;
}

// The demo's main window: a database grid over a table of an SQLite file,
// which the first run creates and fills, and a grid over a product list.
class DemoWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The database file is created when it does not exist; later runs show what it holds.
    explicit DemoWindow(const QString &databaseFile, QWidget *parent = nullptr);
    ~DemoWindow() override;

    // The plain-model grid, on the second tab.
    Tavlon::Grid *grid() const { return m_grid; }
    // Shows the products in a banded view with a two-level band tree, or in the table view.
    void setBanded(bool banded);
    bool isBanded() const;

    // The database grid, on the first tab.
    Tavlon::DBGrid *dbGrid() const { return m_dbGrid; }
    QTabWidget *tabs() const { return m_tabs; }
    enum Tab { DatabaseTab = 0, ProductsTab = 1 };

    // The table the database grid shows, and the suppliers its supplier column looks up.
    static QString tableName();
    static QString supplierTableName();
    // The database columns beyond the table's first four.
    enum DatabaseColumn { SupplierColumn = 4, PictureColumn = 5 };

private:
    void setUpView();
    void setUpDatabaseGrid(const QString &databaseFile);
    void setUpColumns();
    void setUpBands();
    void showAbout();
    void showFocusedRow();
    // The status line speaks of the grid on the tab shown.
    void showStatus();

    ProductModel *m_model; // child object
    QTabWidget *m_tabs; // child widget
    Tavlon::DBGrid *m_dbGrid; // child widget
    Tavlon::Grid *m_grid; // child widget
    QAction *m_bandedAction; // child object
    QString m_connection; // the database grid's, removed after the grid
    QString m_databaseName; // the file's name, for the status line
    QSqlTableModel *m_suppliers; // owned; on m_connection, so deleted before it goes
    RatingDelegate *m_ratingDelegate; // child object; the grid holds it weakly
};
