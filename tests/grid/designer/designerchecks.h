/*
 * Shared checks for Qt Designer plug-ins: the description they report, the form XML they supply,
 * their initialization and whether QUiLoader can build their widget. The check functions use
 * QCOMPARE and QVERIFY, which on failure return from the helper alone, so the calling test runs
 * on. loadFormWith returns a widget and so cannot use those macros; it reports through its error
 * argument instead.
 */
#pragma once

#include <QBuffer>
#include <QUiLoader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <QDomDocument>
#include <QHash>
#include <QImage>
#include <QTest>

// What both widget plug-ins report, checked value by value.
struct PluginDescription
{
    QString name;
    QString group;
    QString toolTip;
    QString includeFile;
};

inline void checkPluginDescription(const QDesignerCustomWidgetInterface &plugin, const PluginDescription &expected)
{
    QCOMPARE(plugin.name(), expected.name);
    QCOMPARE(plugin.group(), expected.group);
    QCOMPARE(plugin.toolTip(), expected.toolTip);
    // The plug-in's what's-this text equals the tool tip exactly; only the form XML adds a full
    // stop.
    QCOMPARE(plugin.whatsThis(), expected.toolTip);
    QCOMPARE(plugin.includeFile(), expected.includeFile);
    QVERIFY(!plugin.isContainer());
    QVERIFY(plugin.codeTemplate().isEmpty());
    QVERIFY(!plugin.icon().isNull());
    // QImage equality includes the pixel format, so both sides are converted to the same one
    // first.
    QCOMPARE(plugin.icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
        QImage(QStringLiteral(":res/grid_icon.png")).convertToFormat(QImage::Format_ARGB32));
}

// The form Designer drops: one widget of the class at 0,0 300 x 200 with the
// tool tip, and the what's-this text ending in a full stop.
inline void checkDesignerForm(const QString &domXml, const QString &className, const QString &toolTip)
{
    QDomDocument document;
    QVERIFY(document.setContent(domXml));
    const QDomElement ui = document.documentElement();
    QCOMPARE(ui.tagName(), QStringLiteral("ui"));
    QCOMPARE(ui.attribute("language"), QStringLiteral("c++"));
    const QDomElement widget = ui.firstChildElement("widget");
    QCOMPARE(widget.attribute("class"), className);
    QCOMPARE(widget.attribute("name"), QStringLiteral("grid"));
    // Keyed by name, so the order of the properties in the XML does not matter.
    QHash<QString, QDomElement> properties;
    for (QDomElement p = widget.firstChildElement("property"); !p.isNull(); p = p.nextSiblingElement("property"))
        properties.insert(p.attribute("name"), p);
    QCOMPARE(properties.size(), 3);
    // A missing property yields a null element with empty text, so the comparison fails without a
    // crash.
    const QDomElement rect = properties.value("geometry").firstChildElement("rect");
    QCOMPARE(rect.firstChildElement("x").text(), QStringLiteral("0"));
    QCOMPARE(rect.firstChildElement("y").text(), QStringLiteral("0"));
    QCOMPARE(rect.firstChildElement("width").text(), QStringLiteral("300"));
    QCOMPARE(rect.firstChildElement("height").text(), QStringLiteral("200"));
    QCOMPARE(properties.value("toolTip").firstChildElement("string").text(), toolTip);
    QCOMPARE(properties.value("whatsThis").firstChildElement("string").text(), toolTip + '.');
}

// initialize() keeps the first form editor it is given.
template <typename Plugin> void checkInitializeCountsOnce()
{
    Plugin plugin;
    QVERIFY(!plugin.isInitialized());
    // Made-up addresses serve only to tell two editors apart. This works only while initialize()
    // stores the pointer without calling through it.
    auto *first = reinterpret_cast<QDesignerFormEditorInterface *>(quintptr(0x1000));
    auto *second = reinterpret_cast<QDesignerFormEditorInterface *>(quintptr(0x2000));
    plugin.initialize(first);
    plugin.initialize(second);
    QVERIFY(plugin.isInitialized());
    QCOMPARE(plugin.formEditor(), first);
}

// A form holding one widget of the class named "orders" at 5,6 300 x 200,
// built by QUiLoader from the plug-in folder; null with the reason otherwise.
inline QWidget *loadFormWith(const QString &className, QString *error)
{
    QUiLoader loader;
    // Drops the default paths so that a plug-in installed elsewhere cannot provide the class.
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(TVL_DESIGNER_PLUGIN_DIR));
    if (!loader.availableWidgets().contains(className)) {
        *error = className + QStringLiteral(" is not offered");
        return nullptr;
    }
    QByteArray form = "<ui version=\"4.0\"><class>Form</class>"
                      "<widget class=\"QWidget\" name=\"Form\">"
                      "<widget class=\""
        + className.toLatin1()
        + "\" name=\"orders\">"
          "<property name=\"geometry\"><rect><x>5</x><y>6</y><width>300</width><height>200</height></rect>"
          "</property></widget></widget></ui>";
    // QBuffer reads from form without copying it, so form must outlive the load.
    QBuffer buffer(&form);
    buffer.open(QIODevice::ReadOnly);
    // Loaded without a parent, so the caller owns the result. It is the outer "Form" widget; the
    // tested one is its child "orders".
    QWidget *widget = loader.load(&buffer);
    if (!widget)
        *error = loader.errorString();
    return widget;
}
