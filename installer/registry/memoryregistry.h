#pragma once

#include "registry.h"

namespace Tavlon {

// A registry held in memory; the file registry reads into one, and tests fill
// one directly.
class MemoryRegistry : public Registry
{
public:
    MemoryRegistry();
    ~MemoryRegistry() override;

    // Makes the key and any missing parents. Existing keys keep their place,
    // so sub-keys enumerate in the order first made.
    void createKey(Root root, const QString &path);
    // Makes the key when needed and sets the value, replacing one of the same
    // name. A QString is a text value; any other type is not text.
    void setValue(Root root, const QString &path, const QString &name, const QVariant &value);
    void clear();

    bool hasKey(Root root, const QString &path) const override;
    QStringList subKeys(Root root, const QString &path) const override;
    QVariant value(Root root, const QString &path, const QString &name) const override;

private:
    Q_DISABLE_COPY(MemoryRegistry)
    struct Key;
    Key *findKey(Root root, const QString &path) const;
    Key *makeKey(Root root, const QString &path);

    Key *m_roots[2]; // owned
    Root m_lastRoot = LocalMachine;
    QString m_lastPath;
    Key *m_lastKey = nullptr; // not owned; the key makeKey() gave last, or null after clear()
};

} // namespace Tavlon
