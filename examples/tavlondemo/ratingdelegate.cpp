/*
 * Draws a rating as a row of stars and edits it through a combo box whose entries carry the number
 * as item data. The view calls createEditor, then setEditorData to select the current rating, and
 * setModelData writes the pick back when commitData is emitted.
 */
#include "ratingdelegate.h"

#include <QComboBox>

RatingDelegate::RatingDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QString RatingDelegate::stars(int rating)
{
    // Keeps both counts below from going negative: 3 gives three filled and two hollow stars, 7 is
    // cut to five filled.
    rating = qBound(0, rating, MaximumRating);
    return QString(rating, QChar(0x2605)) + QString(MaximumRating - rating, QChar(0x2606));
}

QString RatingDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return stars(value.toInt());
}

QWidget *RatingDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *box = new QComboBox(parent);
    for (int rating = 1; rating <= MaximumRating; ++rating)
        box->addItem(stars(rating), rating);
    // The pick is the whole edit: commit it and close, from the box's own signal.
    connect(box, qOverload<int>(&QComboBox::activated), this, [this, box] {
        auto *self = const_cast<RatingDelegate *>(this);
        emit self->commitData(box);
        emit self->closeEditor(box, QAbstractItemDelegate::SubmitModelCache);
    });
    return box;
}

void RatingDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = static_cast<QComboBox *>(editor);
    // A rating outside 1 to 5 selects nothing (index -1), and setModelData then leaves the model
    // alone.
    box->setCurrentIndex(box->findData(index.data(Qt::EditRole).toInt()));
}

void RatingDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *box = static_cast<QComboBox *>(editor);
    if (box->currentIndex() >= 0)
        model->setData(index, box->currentData(), Qt::EditRole);
}
