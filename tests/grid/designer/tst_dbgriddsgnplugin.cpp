/*
 * Checks the database grid's Designer plugin from two sides: directly, through a plugin object
 * that describes itself and makes a grid, and indirectly, through a form that names the grid
 * class. Helper functions common to the plugin tests do the general checks, so the slots here
 * mainly pass in the expected strings or the plugin type.
 */
#include "dbgrid.h"
#include "dbgriddsgnplugin.h"
#include "dbgridtableview.h"
#include "designerchecks.h"
#include "testsupport.h"

#include <QBuffer>
#include <QUiLoader>

using namespace Tavlon;

class tst_DBGridDsgnPlugin : public QObject
{
    Q_OBJECT

private slots:
    void describesTheDatabaseGrid();
    void domXmlIsADesignerForm();
    void createWidgetMakesADatabaseGrid();
    void initializeCountsOnce();
    void uiLoaderBuildsADatabaseGridFromAForm();
};

void tst_DBGridDsgnPlugin::describesTheDatabaseGrid()
{
    DBGridDsgnPlugin plugin;
    checkPluginDescription(plugin, {"Tavlon::DBGrid", "Tavlon DBGrid", "Advanced DBGrid for Nokia-Qt", "TavlonDBGrid.h"});
}

void tst_DBGridDsgnPlugin::domXmlIsADesignerForm()
{
    DBGridDsgnPlugin plugin;
    checkDesignerForm(plugin.domXml(), "Tavlon::DBGrid", "Advanced DBGrid for Nokia-Qt");
}

void tst_DBGridDsgnPlugin::createWidgetMakesADatabaseGrid()
{
    DBGridDsgnPlugin plugin;
    QWidget parent;
    auto *grid = qobject_cast<DBGrid *>(plugin.createWidget(&parent));
    // The cast gives null for a widget of another class, and QVERIFY then leaves the slot before
    // grid is dereferenced.
    QVERIFY(grid);
    QCOMPARE(grid->parentWidget(), &parent);
    QCOMPARE(grid->viewType(), DBGrid::DBTableView);
    auto *view = grid->view<DBGridTableView>();
    QVERIFY(view);
    // A fresh grid already has its table view, but no table name, no model and no columns.
    QVERIFY(view->tableName().isEmpty());
    QVERIFY(!view->model());
    QCOMPARE(view->columnCount(), 0);
}

void tst_DBGridDsgnPlugin::initializeCountsOnce()
{
    checkInitializeCountsOnce<DBGridDsgnPlugin>();
}

void tst_DBGridDsgnPlugin::uiLoaderBuildsADatabaseGridFromAForm()
{
    QString error;
    QScopedPointer<QWidget> widget(loadFormWith(QStringLiteral("Tavlon::DBGrid"), &error));
    QVERIFY2(widget, qPrintable(error));
    // The grid is looked up by class and object name together, so a placeholder widget of another
    // class would not be found.
    auto *grid = widget->findChild<DBGrid *>(QStringLiteral("orders"));
    QVERIFY(grid);
    QCOMPARE(grid->geometry(), QRect(5, 6, 300, 200));
    QCOMPARE(grid->viewType(), DBGrid::DBTableView);
    QVERIFY(grid->view<DBGridTableView>());
}

TVL_TEST_MAIN(tst_DBGridDsgnPlugin)
#include "tst_dbgriddsgnplugin.moc"
