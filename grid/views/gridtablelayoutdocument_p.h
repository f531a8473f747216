#pragma once

// Not installed: the pieces of the layout document that every view's reader and writer share.

#include <QString>

class QXmlStreamAttributes;
class QXmlStreamReader;

namespace Tavlon {
namespace GridLayoutDocument {

// The namespace the "Tavlon" prefix stands for; readers do not check it.
constexpr const char NamespaceUri[] = "urn:tavlon:grid-layout";

QString number(int value);

// An attribute read as a decimal int: absent, valid, or text that is no int (or out of range).
struct IntAttribute
{
    bool present = false;
    bool valid = true;
    int value = 0;
};
IntAttribute intAttribute(const QXmlStreamAttributes &attributes, const QString &name);

// The next token is the start of an element of that local name (prefix and namespace are not checked).
bool nextIsStart(QXmlStreamReader &reader, const QString &localName);
bool nextIsEnd(QXmlStreamReader &reader);

} // namespace GridLayoutDocument
} // namespace Tavlon
