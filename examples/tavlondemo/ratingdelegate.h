#pragma once

#include <QStyledItemDelegate>

// Shows a rating of 1 to 5 as stars and edits it in a combo box; picking an
// entry ends the edit at once, as the delegate asks for itself.
class RatingDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit RatingDelegate(QObject *parent = nullptr);

    static constexpr int MaximumRating = 5;
    static QString stars(int rating);

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};
