/*
 * Edits a text in the popup of a combo box, while the cell itself is painted as an icon.
 * createWidget() makes the box, loadValue() fills it, applyRepository() carries the column's
 * settings to the popup's text edit, and editValue() reads the text back. A change in the box
 * arrives in textChanged(), which marks the edit as modified.
 */
#include "gridblobeditor.h"

#include "gridblobeditorrepository.h"
#include "gridcellstyleoption.h"
#include "grideditorsite.h"
#include "textcombobox.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QTextEdit>

namespace Tavlon {

GridBlobEditor::GridBlobEditor(GridBlobEditorRepository *repository, GridEditorSite *site)
    : GridEditor(repository, site)
{
}

TextComboBox *GridBlobEditor::comboBox() const
{
    return static_cast<TextComboBox *>(widget());
}

void GridBlobEditor::paint(QPainter *painter, const GridCellStyleOption &option)
{
    if (!repository())
        return;
    const QIcon::Mode mode = (option.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled;
    repository()->icon().paint(painter, geometry(), Qt::AlignHCenter | Qt::AlignVCenter, mode, QIcon::Off);
}

QVariant GridBlobEditor::editValue() const
{
    TextComboBox *box = comboBox();
    // Without a widget the result is an invalid QVariant, which is not the same as the empty
    // string of an emptied box.
    return box ? QVariant(box->text()) : QVariant();
}

QWidget *GridBlobEditor::createWidget()
{
    auto *box = new TextComboBox;
    box->setOkVisible(true);
    box->setCancelVisible(true);
    box->setCloseVisible(false);
    connect(box, &CustomComboBox::dataChanged, this, &GridBlobEditor::textChanged);
    return box;
}

void GridBlobEditor::loadValue(const QVariant &value, bool)
{
    TextComboBox *box = comboBox();
    // The popup gets its place from the site on every load; without a site the box keeps the
    // position it has.
    if (site())
        box->setPopupPosition(site()->globalPosition());
    box->setText(value.toString());
}

void GridBlobEditor::textChanged()
{
    // Only the first change of an edit goes on to the site; later ones find the flag already set
    // and stop here.
    if (GridEditor::isModified())
        return;
    markModified();
    if (site())
        site()->update(true);
}

void GridBlobEditor::applyRepository()
{
    auto *settings = static_cast<GridBlobEditorRepository *>(repository());
    TextComboBox *box = comboBox();
    if (!box || !settings)
        return;
    applyTransparentBackground();
    applyEnabled();
    // The text edit is used below without a null check, so the popup has to be made before it is
    // fetched.
    box->createPopup();
    QTextEdit *edit = box->textEdit();
    // Reformatting the document is no change of the user's.
    const QSignalBlocker blocker(edit);
    // A paragraph has a horizontal alignment only, left when none is given.
    Qt::Alignment horizontal = settings->alignment() & Qt::AlignHorizontal_Mask;
    // Qt::AlignVCenter alone leaves 0 after the mask and becomes Qt::AlignLeft, while
    // Qt::AlignRight with Qt::AlignVCenter becomes plain Qt::AlignRight.
    if (!horizontal)
        horizontal = Qt::AlignLeft;
    if ((edit->alignment() & Qt::AlignHorizontal_Mask) != horizontal)
        edit->setAlignment(horizontal);
    if (box->isHtml() != settings->isHtml())
        box->setHtml(settings->isHtml());
    settings->applyToTextEdit(edit);
}

} // namespace Tavlon
