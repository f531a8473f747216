#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace Tavlon {

// Read access to a registry of keys and values under two roots, the machine's
// and the user's. Key and value names are matched without regard to case;
// key paths use "\" between names. Values are a QString for text and any
// other type for values that are not text.
class Registry
{
public:
    enum Root { LocalMachine, CurrentUser };

    virtual ~Registry();

    virtual bool hasKey(Root root, const QString &path) const = 0;
    // The names of the key's direct sub-keys, in the order they were made;
    // empty when the key does not exist.
    virtual QStringList subKeys(Root root, const QString &path) const = 0;
    // The value, or an invalid QVariant when the key or the value does not
    // exist. An empty name reads the key's default value.
    virtual QVariant value(Root root, const QString &path, const QString &name) const = 0;
};

} // namespace Tavlon
