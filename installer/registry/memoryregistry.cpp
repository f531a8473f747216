#include "memoryregistry.h"

#include <QHash>
#include <QList>
#include <QPair>

namespace Tavlon {

// Up to this many names a key finds one by a scan; beyond it, through a hash by case-folded name. A hash in every
// key would cost more than the scan it saves, and its memory than the key itself.
static const int ScannedNames = 8;

struct MemoryRegistry::Key
{
    explicit Key(const QString &keyName)
        : name(keyName)
    {
    }
    ~Key() { qDeleteAll(children); }

    Key *child(const QString &childName) const
    {
        if (!childIndex.isEmpty())
            return childIndex.value(childName.toCaseFolded());
        for (Key *key : children) {
            if (key->name.compare(childName, Qt::CaseInsensitive) == 0)
                return key;
        }
        return nullptr;
    }

    Key *addChild(const QString &childName)
    {
        Key *key = new Key(childName);
        children.append(key);
        if (!childIndex.isEmpty()) {
            childIndex.insert(childName.toCaseFolded(), key);
        } else if (children.size() > ScannedNames) {
            for (Key *known : qAsConst(children))
                childIndex.insert(known->name.toCaseFolded(), known);
        }
        return key;
    }

    QVariant *value(const QString &valueName)
    {
        if (!valueIndex.isEmpty()) {
            const auto it = valueIndex.constFind(valueName.toCaseFolded());
            return it == valueIndex.constEnd() ? nullptr : &values[*it].second;
        }
        for (QPair<QString, QVariant> &entry : values) {
            if (entry.first.compare(valueName, Qt::CaseInsensitive) == 0)
                return &entry.second;
        }
        return nullptr;
    }

    void addValue(const QString &valueName, const QVariant &value)
    {
        values.append(qMakePair(valueName, value));
        if (!valueIndex.isEmpty()) {
            valueIndex.insert(valueName.toCaseFolded(), values.size() - 1);
        } else if (values.size() > ScannedNames) {
            for (int i = 0; i < values.size(); ++i)
                valueIndex.insert(values.at(i).first.toCaseFolded(), i);
        }
    }

    void clear()
    {
        qDeleteAll(children);
        children.clear();
        childIndex.clear();
        values.clear();
        valueIndex.clear();
    }

    QString name;
    // The lists keep the order made, which enumeration shows; the indexes, once a key has many names, find one
    // without a scan, so that a file of many siblings reads in linear time.
    QList<Key *> children; // owned
    QHash<QString, Key *> childIndex; // by case-folded name; not owned
    QList<QPair<QString, QVariant>> values;
    QHash<QString, int> valueIndex; // by case-folded name, the position in values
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
    makeKey(root, path);
}

MemoryRegistry::Key *MemoryRegistry::makeKey(Root root, const QString &path)
{
    // A file's values follow their section: the key just made is the one asked for next.
    if (m_lastKey && root == m_lastRoot && path == m_lastPath)
        return m_lastKey;
    Key *key = m_roots[root];
    for (const QString &name : splitPath(path)) {
        Key *next = key->child(name);
        key = next ? next : key->addChild(name);
    }
    m_lastRoot = root;
    m_lastPath = path;
    m_lastKey = key;
    return key;
}

void MemoryRegistry::setValue(Root root, const QString &path, const QString &name, const QVariant &value)
{
    Key *key = makeKey(root, path);
    if (QVariant *existing = key->value(name)) {
        *existing = value;
        return;
    }
    key->addValue(name, value);
}

void MemoryRegistry::clear()
{
    for (Key *root : m_roots)
        root->clear();
    m_lastKey = nullptr;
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
    if (Key *key = findKey(root, path)) {
        if (const QVariant *value = key->value(name))
            return *value;
    }
    return QVariant();
}

} // namespace Tavlon
