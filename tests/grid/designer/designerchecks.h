#pragma once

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
    QCOMPARE(plugin.whatsThis(), expected.toolTip);
    QCOMPARE(plugin.includeFile(), expected.includeFile);
    QVERIFY(!plugin.isContainer());
    QVERIFY(plugin.codeTemplate().isEmpty());
    QVERIFY(!plugin.icon().isNull());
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
    QHash<QString, QDomElement> properties;
    for (QDomElement p = widget.firstChildElement("property"); !p.isNull(); p = p.nextSiblingElement("property"))
        properties.insert(p.attribute("name"), p);
    QCOMPARE(properties.size(), 3);
    const QDomElement rect = properties.value("geometry").firstChildElement("rect");
    QCOMPARE(rect.firstChildElement("x").text(), QStringLiteral("0"));
    QCOMPARE(rect.firstChildElement("y").text(), QStringLiteral("0"));
    QCOMPARE(rect.firstChildElement("width").text(), QStringLiteral("300"));
    QCOMPARE(rect.firstChildElement("height").text(), QStringLiteral("200"));
    QCOMPARE(properties.value("toolTip").firstChildElement("string").text(), toolTip);
    QCOMPARE(properties.value("whatsThis").firstChildElement("string").text(), toolTip + '.');
}
