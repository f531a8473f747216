/*
 * Builds layout XML as plain text, so that a test can change, add or drop single attributes before
 * a view loads it. Each LayoutColumn keeps two ordered attribute lists, one for the column element
 * and one for its nested TabularData; layoutDocument writes them out in that order and returns
 * UTF-8 bytes.
 */
#pragma once

// Layout documents for the tests, built the way the view writes them, with any attribute changed.

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

namespace TavlonTest {

struct LayoutColumn
{
    using Attributes = QVector<QPair<QString, QString>>;

    // Only id and visual vary; LayoutColumn(2, 0) is column 2 shown first, and the rest are fixed
    // defaults.
    explicit LayoutColumn(int id, int visual)
        : attributes {{"id", QString::number(id)}, {"iconApperance", "2"}, {"textAlignment", "130"},
            {"textElideMode", "1"}, {"visible", "1"}}
        , tabular {{"visual", QString::number(visual)}, {"width", "65"}, {"sortOrder", "0"}, {"group", "-1"}}
    {
    }

    // Sets an attribute of the column or of its TabularData, wherever it is; an unknown name is appended.
    LayoutColumn &set(const QString &name, const QString &value)
    {
        // The column's own list is searched first and the first match wins.
        for (Attributes *list : {&attributes, &tabular}) {
            for (auto &attribute : *list) {
                if (attribute.first == name) {
                    attribute.second = value;
                    return *this;
                }
            }
        }
        // Appending goes to the column element, never to TabularData: after remove("width"),
        // set("width", "80") puts width on the column.
        attributes.append({name, value});
        return *this;
    }
    LayoutColumn &remove(const QString &name)
    {
        for (Attributes *list : {&attributes, &tabular}) {
            for (int i = 0; i < list->size(); ++i) {
                // Removal shifts the later entries down, so the index steps back to avoid skipping
                // the next one.
                if (list->at(i).first == name)
                    list->removeAt(i--);
            }
        }
        return *this;
    }

    Attributes attributes;
    Attributes tabular;
};

inline QString layoutAttributes(const LayoutColumn::Attributes &attributes)
{
    QString text;
    // Each attribute brings its own leading space, so an empty list adds nothing after the element
    // name. Names and values go in as they are, without XML escaping.
    for (const auto &attribute : attributes)
        text += QStringLiteral(" %1=\"%2\"").arg(attribute.first, attribute.second);
    return text;
}

inline const char *layoutUri()
{
    return "urn:tavlon:grid-layout";
}

inline QByteArray layoutDocument(const QVector<LayoutColumn> &columns,
    const QString &rootAttributes = QStringLiteral(" type=\"layout\" version=\"1.1\""),
    const QString &prefix = "Tavlon")
{
    // The root attributes follow the closing quote of the namespace directly, so a caller's own
    // string must begin with a space. The prefix is both declared and used here, so any valid one
    // yields matching names.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><%1:GridStorage xmlns:%1=\"%2\"%3>"
                                  "<%1:Columns>")
                       .arg(prefix, layoutUri(), rootAttributes);
    for (const LayoutColumn &column : columns) {
        text += QStringLiteral("<%1:Column%2><%1:TabularData%3/></%1:Column>")
                    .arg(prefix, layoutAttributes(column.attributes), layoutAttributes(column.tabular));
    }
    text += QStringLiteral("</%1:Columns></%1:GridStorage>\n").arg(prefix);
    return text.toUtf8();
}

// The default document of a view of that many columns in creation order.
inline QVector<LayoutColumn> defaultLayoutColumns(int count)
{
    QVector<LayoutColumn> columns;
    for (int i = 0; i < count; ++i)
        columns.append(LayoutColumn(i, i));
    return columns;
}

} // namespace TavlonTest
