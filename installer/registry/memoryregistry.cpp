#include "memoryregistry.h"

#include <QList>
#include <QPair>

namespace Tavlon {

struct MemoryRegistry::Key
{
    explicit Key(const QString &keyName)
        : name(keyName)
    {
    }
    ~Key() { qDeleteAll(children); }

    Key *child(const QString &childName) const
    {
        for (Key *key : children) {
            if (key->name.compare(childName, Qt::CaseInsensitive) == 0)
                return key;
        }
        return nullptr;
    }

    QString name;
    QList<Key *> children; // owned, in the order made
    QList<QPair<QString, QVariant>> values;
};

static QStringList splitPath(const QString &path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

MemoryRegistry::MemoryRegistry()
    : m_roots {new Key(QString()), new Key(QString())}
{
}

MemoryRegistry::~MemoryRegistry()
{
    delete m_roots[LocalMachine];
    delete m_roots[CurrentUser];
}

void MemoryRegistry::createKey(Root root, const QString &path)
{
    Key *key = m_roots[root];
    for (const QString &name : splitPath(path)) {
        Key *next = key->child(name);
        if (!next) {
            next = new Key(name);
            key->children.append(next);
        }
        key = next;
    }
}

void MemoryRegistry::setValue(Root root, const QString &path, const QString &name, const QVariant &value)
{
    createKey(root, path);
    Key *key = findKey(root, path);
    for (QPair<QString, QVariant> &entry : key->values) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    key->values.append(qMakePair(name, value));
}

void MemoryRegistry::clear()
{
    for (Key *root : m_roots) {
        qDeleteAll(root->children);
        root->children.clear();
        root->values.clear();
    }
}

MemoryRegistry::Key *MemoryRegistry::findKey(Root root, const QString &path) const
{
    Key *key = m_roots[root];
    for (const QString &name : splitPath(path)) {
        key = key->child(name);
        if (!key)
            return nullptr;
    }
    return key;
}

bool MemoryRegistry::hasKey(Root root, const QString &path) const
{
    return findKey(root, path) != nullptr;
}

QStringList MemoryRegistry::subKeys(Root root, const QString &path) const
{
    QStringList names;
    if (const Key *key = findKey(root, path)) {
        for (const Key *child : key->children)
            names.append(child->name);
    }
    return names;
}

QVariant MemoryRegistry::value(Root root, const QString &path, const QString &name) const
{
    if (const Key *key = findKey(root, path)) {
        for (const QPair<QString, QVariant> &entry : key->values) {
            if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
                return entry.second;
        }
    }
    return QVariant();
}

} // namespace Tavlon
