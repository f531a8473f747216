/*
 * Tests the built Designer plugin library through QPluginLoader, and the plain grid's plugin by
 * itself. The loader slot goes from the library's root object to the collection interface and on
 * to its two widget plugins. The other slots work on GridDsgnPlugin directly or load a form that
 * names the grid class.
 */
#include "grid.h"
#include "griddsgnplugin.h"
#include "designerchecks.h"
#include "testsupport.h"

#include <QBuffer>
#include <QPluginLoader>
#include <QPointer>
#include <QUiLoader>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

using namespace Tavlon;

class tst_GridDsgnPlugin : public QObject
{
    Q_OBJECT

private slots:
    void loaderGivesOneCollection();
    void gridPluginDescribesTheGrid();
    void domXmlIsADesignerForm();
    void createWidgetMakesATableGrid();
    void initializeCountsOnce();
    void uiLoaderBuildsAGridFromAForm();
};

// Gives null both for a null instance and for an object without the interface, so one QVERIFY
// covers either failure.
static QDesignerCustomWidgetCollectionInterface *collection(QObject *instance)
{
    return qobject_cast<QDesignerCustomWidgetCollectionInterface *>(instance);
}

void tst_GridDsgnPlugin::loaderGivesOneCollection()
{
    QPluginLoader loader(QStringLiteral(TVL_DESIGNER_PLUGIN_FILE));
    QVERIFY2(loader.load(), qPrintable(loader.errorString()));
    QObject *first = loader.instance();
    QVERIFY(collection(first));
    // While the root object lives, asking again gives the same object.
    QCOMPARE(loader.instance(), first);
    QCOMPARE(loader.metaData().value("IID").toString(),
        QStringLiteral("org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface"));

    const QList<QDesignerCustomWidgetInterface *> widgets = collection(first)->customWidgets();
    // The order counts as well as the number: the plain grid's plugin comes at 0, the database
    // grid's at 1.
    QCOMPARE(widgets.size(), 2);
    QCOMPARE(widgets.at(0)->name(), QStringLiteral("Tavlon::Grid"));
    QCOMPARE(widgets.at(1)->name(), QStringLiteral("Tavlon::DBGrid"));

    // After the host deletes it, the next call makes a new one.
    QPointer<QObject> guard(first);
    // The guard turns null when the object dies. From here on first dangles, so the later checks
    // use second.
    delete first;
    QVERIFY(guard.isNull());
    QObject *second = loader.instance();
    QVERIFY(collection(second));
}

void tst_GridDsgnPlugin::gridPluginDescribesTheGrid()
{
    GridDsgnPlugin plugin;
    checkPluginDescription(plugin, {"Tavlon::Grid", "Tavlon Grid", "Advanced Grid for Nokia-Qt", "TavlonGrid.h"});
}

void tst_GridDsgnPlugin::domXmlIsADesignerForm()
{
    GridDsgnPlugin plugin;
    checkDesignerForm(plugin.domXml(), "Tavlon::Grid", "Advanced Grid for Nokia-Qt");
}

void tst_GridDsgnPlugin::createWidgetMakesATableGrid()
{
    GridDsgnPlugin plugin;
    QWidget parent;
    QWidget *widget = plugin.createWidget(&parent);
    auto *grid = qobject_cast<Grid *>(widget);
    // A widget of another class stops the slot here, before the grid is dereferenced.
    QVERIFY(grid);
    QCOMPARE(grid->parentWidget(), &parent);
    QCOMPARE(grid->viewType(), Grid::TableView);
}

void tst_GridDsgnPlugin::initializeCountsOnce()
{
    checkInitializeCountsOnce<GridDsgnPlugin>();
}

void tst_GridDsgnPlugin::uiLoaderBuildsAGridFromAForm()
{
    QString error;
    // The scoped pointer deletes the form, and with it the grid inside, however the slot ends.
    QScopedPointer<QWidget> widget(loadFormWith(QStringLiteral("Tavlon::Grid"), &error));
    QVERIFY2(widget, qPrintable(error));
    auto *grid = widget->findChild<Grid *>(QStringLiteral("orders"));
    QVERIFY(grid);
    QCOMPARE(grid->geometry(), QRect(5, 6, 300, 200));
    QCOMPARE(grid->viewType(), Grid::TableView);
}

TVL_TEST_MAIN(tst_GridDsgnPlugin)
#include "tst_griddsgnplugin.moc"
