#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QDateTime>
#include <QPixmap>
#include <QStringList>
#include <QVector>

// A product list for the demo: a few thousand rows of text, numbers, dates,
// times, flags, notes, descriptions, pictures and ratings, editable in place. A product's tag is
// edited as a pick from the tag list (its edit value), and its supplier is a
// key into the suppliers model, which the grid shows by name.
class ProductModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        Code,
        Product,
        Category,
        Price,
        Quantity,
        InStock,
        Added,
        Tags,
        Supplier,
        Opens,
        Updated,
        Notes,
        Description,
        Photo,
        Label,
        Rating,
        ColumnCount
    };

    explicit ProductModel(int rows, QObject *parent = nullptr);

    // The tags a product can have; the Tags column's edit value, and setData()
    // takes an index into it.
    static QStringList tagNames();
    // The suppliers, key in column 0 and name in column 1: the lookup model
    // of the Supplier column, whose cells hold a key.
    static QAbstractItemModel *createSupplierModel(QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // New products get the next free code and today's date.
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

private:
    struct Item
    {
        int code;
        QString product;
        QString category;
        double price;
        int quantity;
        bool inStock;
        QDate added;
        int tag;
        int supplier; // a key of the supplier model
        QTime opens; // when the product's counter opens
        QDateTime updated;
        QString notes; // may span several lines
        QString description; // a long text, edited in a popup
        QPixmap photo; // shared by the products of a category until one is changed
        QByteArray label; // PNG bytes, as a database would keep a picture
        int rating; // 1 to 5
    };
    QVector<Item> m_items;
    int m_nextCode = 10000;
};
