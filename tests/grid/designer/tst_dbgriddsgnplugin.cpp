#include "dbgrid.h"
#include "dbgriddsgnplugin.h"
#include "dbgridtableview.h"
#include "testsupport.h"

#include <QBuffer>
#include <QDomDocument>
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
    QCOMPARE(plugin.name(), QStringLiteral("Tavlon::DBGrid"));
    QCOMPARE(plugin.group(), QStringLiteral("Tavlon DBGrid"));
    QCOMPARE(plugin.toolTip(), QStringLiteral("Advanced DBGrid for Nokia-Qt"));
    QCOMPARE(plugin.whatsThis(), QStringLiteral("Advanced DBGrid for Nokia-Qt"));
    QCOMPARE(plugin.includeFile(), QStringLiteral("TavlonDBGrid.h"));
    QVERIFY(!plugin.isContainer());
    QVERIFY(plugin.codeTemplate().isEmpty());
    QCOMPARE(plugin.icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
        QImage(QStringLiteral(":res/grid_icon.png")).convertToFormat(QImage::Format_ARGB32));
}

void tst_DBGridDsgnPlugin::domXmlIsADesignerForm()
{
    DBGridDsgnPlugin plugin;
    QDomDocument document;
    QVERIFY(document.setContent(plugin.domXml()));
    const QDomElement ui = document.documentElement();
    QCOMPARE(ui.tagName(), QStringLiteral("ui"));
    QCOMPARE(ui.attribute("language"), QStringLiteral("c++"));
    const QDomElement widget = ui.firstChildElement("widget");
    QCOMPARE(widget.attribute("class"), QStringLiteral("Tavlon::DBGrid"));
    QCOMPARE(widget.attribute("name"), QStringLiteral("grid"));
    QHash<QString, QDomElement> properties;
    for (QDomElement p = widget.firstChildElement("property"); !p.isNull(); p = p.nextSiblingElement("property"))
        properties.insert(p.attribute("name"), p);
    QCOMPARE(properties.size(), 3);
    const QDomElement rect = properties.value("geometry").firstChildElement("rect");
    QCOMPARE(rect.firstChildElement("x").text(), QStringLiteral("0"));
    QCOMPARE(rect.firstChildElement("y").text(), QStringLiteral("0"));
    QCOMPARE(rect.firstChildElement("width").text(), QStringLiteral("300"));
    QCOMPARE(rect.firstChildElement("height").text(), QStringLiteral("200"));
    QCOMPARE(
        properties.value("toolTip").firstChildElement("string").text(), QStringLiteral("Advanced DBGrid for Nokia-Qt"));
    QCOMPARE(properties.value("whatsThis").firstChildElement("string").text(),
        QStringLiteral("Advanced DBGrid for Nokia-Qt."));
}

void tst_DBGridDsgnPlugin::createWidgetMakesADatabaseGrid()
{
    DBGridDsgnPlugin plugin;
    QWidget parent;
    auto *grid = qobject_cast<DBGrid *>(plugin.createWidget(&parent));
    QVERIFY(grid);
    QCOMPARE(grid->parentWidget(), &parent);
    QCOMPARE(grid->viewType(), DBGrid::DBTableView);
    auto *view = grid->view<DBGridTableView>();
    QVERIFY(view);
    QVERIFY(view->tableName().isEmpty());
    QVERIFY(!view->model());
    QCOMPARE(view->columnCount(), 0);
}

void tst_DBGridDsgnPlugin::initializeCountsOnce()
{
    DBGridDsgnPlugin plugin;
    QVERIFY(!plugin.isInitialized());
    auto *first = reinterpret_cast<QDesignerFormEditorInterface *>(quintptr(0x1000));
    auto *second = reinterpret_cast<QDesignerFormEditorInterface *>(quintptr(0x2000));
    plugin.initialize(first);
    plugin.initialize(second);
    QVERIFY(plugin.isInitialized());
    QCOMPARE(plugin.formEditor(), first);
}

void tst_DBGridDsgnPlugin::uiLoaderBuildsADatabaseGridFromAForm()
{
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(TVL_DESIGNER_PLUGIN_DIR));
    QVERIFY(loader.availableWidgets().contains(QStringLiteral("Tavlon::DBGrid")));
    QByteArray form = "<ui version=\"4.0\"><class>Form</class>"
                      "<widget class=\"QWidget\" name=\"Form\">"
                      "<widget class=\"Tavlon::DBGrid\" name=\"orders\">"
                      "<property name=\"geometry\"><rect><x>5</x><y>6</y><width>300</width><height>200</height></rect>"
                      "</property></widget></widget></ui>";
    QBuffer buffer(&form);
    buffer.open(QIODevice::ReadOnly);
    QScopedPointer<QWidget> widget(loader.load(&buffer));
    QVERIFY2(widget, qPrintable(loader.errorString()));
    auto *grid = widget->findChild<DBGrid *>(QStringLiteral("orders"));
    QVERIFY(grid);
    QCOMPARE(grid->geometry(), QRect(5, 6, 300, 200));
    QCOMPARE(grid->viewType(), DBGrid::DBTableView);
    QVERIFY(grid->view<DBGridTableView>());
}

TVL_TEST_MAIN(tst_DBGridDsgnPlugin)
#include "tst_dbgriddsgnplugin.moc"
