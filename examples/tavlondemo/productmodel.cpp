#include "productmodel.h"

#include <QBuffer>
#include <QPainter>
#include <QRandomGenerator>
#include <QStandardItemModel>

#include <iterator>

namespace {

const char *const Adjectives[] = {"Compact", "Deluxe", "Classic", "Rugged", "Silent", "Smart", "Portable", "Pro", "Eco",
    "Ultra", "Mini", "Heavy-duty"};
const char *const Nouns[] = {"Drill", "Kettle", "Lamp", "Router", "Blender", "Speaker", "Backpack", "Monitor",
    "Keyboard", "Chair", "Tent", "Toaster", "Camera", "Jacket", "Thermos", "Scale"};
// Some products carry a note; every fifth one a note of three lines.
const char *const SampleNotes[] = {"", "Ships in two days", "", "Fragile\nKeep dry\nAssembly required", "Bestseller"};

const char *const Categories[]
    = {"Tools", "Kitchen", "Lighting", "Networking", "Audio", "Outdoor", "Office", "Clothing", "Photo"};

const char *const TagNames[] = {"New", "Bestseller", "Clearance", "Seasonal", "Limited"};

// Keys as a database would hand them out: not the rows of the list.
const struct
{
    int key;
    const char *name;
} SupplierRows[] = {{3, "Northwind"}, {5, "Globex"}, {9, "Initech"}, {12, "Umbrella"}};

// A small picture of a category: its own colour and a shape.
QPixmap categoryPhoto(int category)
{
    QPixmap pixmap(32, 24);
    pixmap.fill(QColor::fromHsv(category * 40 % 360, 90, 235));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv(category * 40 % 360, 200, 150));
    if (category % 2)
        painter.drawEllipse(QRect(8, 4, 16, 16));
    else
        painter.drawRect(QRect(9, 5, 14, 14));
    return pixmap;
}

// A label strip whose bar grows with the number.
QByteArray labelBytes(int step)
{
    QPixmap pixmap(48, 16);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(2, 4, 8 + step * 9, 8), QColor::fromHsv(120 - step * 30, 180, 200));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    return bytes;
}

template <typename T, size_t N> const T &pick(const T (&list)[N], QRandomGenerator &random)
{
    return list[random.bounded(int(N))];
}

} // namespace

ProductModel::ProductModel(int rows, QObject *parent)
    : QAbstractTableModel(parent)
{
    // The same list on every start.
    QRandomGenerator random(20240501);
    const QDate first(2021, 1, 4);
    QVector<QPixmap> photos;
    for (int i = 0; i < int(std::size(Categories)); ++i)
        photos.append(categoryPhoto(i));
    QVector<QByteArray> labels;
    for (int i = 0; i < 4; ++i)
        labels.append(labelBytes(i));
    m_items.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        Item item;
        item.code = 10000 + i;
        item.product
            = QStringLiteral("%1 %2").arg(QLatin1String(pick(Adjectives, random)), QLatin1String(pick(Nouns, random)));
        item.category = QLatin1String(pick(Categories, random));
        item.price = random.bounded(5, 900) + (random.bounded(2) ? 0.99 : 0.49);
        item.quantity = random.bounded(0, 400);
        item.inStock = item.quantity > 0 && random.bounded(10) > 0;
        item.added = first.addDays(random.bounded(1200));
        // Not drawn from the generator, which keeps the other columns as they were.
        item.tag = i % int(std::size(TagNames));
        item.supplier = SupplierRows[(i / 3) % int(std::size(SupplierRows))].key;
        // Derived from the row, so the list above stays what it was.
        item.opens = QTime(7 + i % 4, (i % 4) * 15);
        item.updated = QDateTime(item.added.addDays(i % 30), QTime(9 + i % 8, (i * 7) % 60));
        item.notes = QLatin1String(SampleNotes[i % 5]);
        // One line, so that auto row height still follows the notes.
        item.description = QStringLiteral("%1 care leaflet").arg(item.product.section(QLatin1Char(' '), -1));
        // Derived from what is drawn above, so the generator's sequence stays.
        for (int c = 0; c < int(std::size(Categories)); ++c) {
            if (item.category == QLatin1String(Categories[c]))
                item.photo = photos.at(c);
        }
        item.label = labels.at(i % labels.size());
        item.rating = 1 + i % 5;
        m_items.append(item);
    }
    m_nextCode = 10000 + rows;
}

QStringList ProductModel::tagNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const char *tag : TagNames)
            list << QLatin1String(tag);
        return list;
    }();
    return names;
}

QAbstractItemModel *ProductModel::createSupplierModel(QObject *parent)
{
    auto *model = new QStandardItemModel(0, 2, parent);
    model->setHorizontalHeaderLabels({tr("Key"), tr("Supplier")});
    for (const auto &supplier : SupplierRows) {
        auto *key = new QStandardItem;
        key->setData(supplier.key, Qt::DisplayRole);
        model->appendRow({key, new QStandardItem(QLatin1String(supplier.name))});
    }
    return model;
}

int ProductModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

int ProductModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProductModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const Item &item = m_items.at(index.row());
    switch (index.column()) {
    case Code:
        return item.code;
    case Product:
        return item.product;
    case Category:
        return item.category;
    case Price:
        return item.price;
    case Quantity:
        return item.quantity;
    case InStock:
        return item.inStock;
    case Added:
        return item.added;
    case Tags:
        // The cell shows the tag; its editor lists them all.
        if (role == Qt::EditRole)
            return tagNames();
        return tagNames().value(item.tag);
    case Supplier:
        return item.supplier;
    case Opens:
        return item.opens;
    case Updated:
        return item.updated;
    case Notes:
        return item.notes;
    case Description:
        return item.description;
    case Photo:
        return item.photo;
    case Label:
        return item.label;
    case Rating:
        return item.rating;
    default:
        return QVariant();
    }
}

bool ProductModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() == Code)
        return false;
    Item &item = m_items[index.row()];
    switch (index.column()) {
    case Product:
        item.product = value.toString();
        break;
    case Category:
        item.category = value.toString();
        break;
    case Price:
        item.price = value.toDouble();
        break;
    case Quantity:
        item.quantity = value.toInt();
        break;
    case InStock:
        item.inStock = value.toBool();
        break;
    case Added: {
        const QDate date = value.toDate();
        if (!date.isValid())
            return false;
        item.added = date;
        break;
    }
    case Tags: {
        // The index of the picked tag.
        bool ok = false;
        const int tag = value.toInt(&ok);
        if (!ok || tag < 0 || tag >= tagNames().size())
            return false;
        item.tag = tag;
        break;
    }
    case Supplier: {
        bool ok = false;
        const int key = value.toInt(&ok);
        if (!ok)
            return false;
        item.supplier = key;
        break;
    }
    case Opens: {
        const QTime time = value.toTime();
        if (!time.isValid())
            return false;
        item.opens = time;
        break;
    }
    case Updated: {
        const QDateTime dateTime = value.toDateTime();
        if (!dateTime.isValid())
            return false;
        item.updated = dateTime;
        break;
    }
    case Notes:
        item.notes = value.toString();
        break;
    case Description:
        item.description = value.toString();
        break;
    case Photo:
        if (value.userType() != QMetaType::QPixmap)
            return false;
        item.photo = value.value<QPixmap>();
        break;
    case Label:
        if (value.userType() != QMetaType::QByteArray)
            return false;
        item.label = value.toByteArray();
        break;
    case Rating: {
        bool ok = false;
        const int rating = value.toInt(&ok);
        if (!ok || rating < 1 || rating > 5)
            return false;
        item.rating = rating;
        break;
    }
    default:
        return false;
    }
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags ProductModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() != Code)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant ProductModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Code:
        return tr("Code");
    case Product:
        return tr("Product");
    case Category:
        return tr("Category");
    case Price:
        return tr("Price");
    case Quantity:
        return tr("Quantity");
    case InStock:
        return tr("In stock");
    case Added:
        return tr("Added");
    case Tags:
        return tr("Tag");
    case Supplier:
        return tr("Supplier");
    case Opens:
        return tr("Opens");
    case Updated:
        return tr("Updated");
    case Notes:
        return tr("Notes");
    case Description:
        return tr("Description");
    case Photo:
        return tr("Photo");
    case Label:
        return tr("Label");
    case Rating:
        return tr("Rating");
    default:
        return QVariant();
    }
}

bool ProductModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row > m_items.size() || count <= 0)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i) {
        Item item;
        item.code = m_nextCode++;
        item.price = 0;
        item.quantity = 0;
        item.inStock = false;
        item.added = QDate::currentDate();
        item.tag = 0;
        item.supplier = SupplierRows[0].key;
        item.opens = QTime(9, 0);
        item.updated = QDateTime::currentDateTime();
        item.rating = 3;
        m_items.insert(row + i, item);
    }
    endInsertRows();
    return true;
}

bool ProductModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_items.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_items.remove(row, count);
    endRemoveRows();
    return true;
}
