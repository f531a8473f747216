#pragma once

#include "grideditor.h"

#include <QLineEdit>
#include <QPointer>

namespace Tavlon {

class GridStringEditorRepository;

// Edits a value as one line of text in a QLineEdit. While not editing it
// paints the value, masked when the repository's echo mode is not Normal.
class GridStringEditor : public GridEditor
{
    Q_OBJECT

public:
    GridStringEditor(GridStringEditorRepository *repository, GridEditorSite *site);
    ~GridStringEditor() override;

    QWidget *viewWidget() const override;
    QWidget *editWidget() const override;
    void paint(QPainter *painter, const GridCellStyleOption &option) override;
    void mouseOverEvent(const QPoint &point) override;
    // The text, as a string.
    QVariant editValue() const override;
    // Loads only a text that differs from the line edit's, so the user's
    // cursor and selection survive a reload of the same value.
    void setEditValue(const QVariant &value, bool modified) override;
    void destroyWidget() override;
    bool hasWidget() const override;
    bool isModified() const override;
    void applyRepository() override;

private slots:
    void textChanged(const QString &text);

private:
    int echoMode() const;

    QPointer<QLineEdit> m_lineEdit; // owned; made on first edit
    bool m_modified = false;
};

} // namespace Tavlon
