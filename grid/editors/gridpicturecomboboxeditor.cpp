/*
 * Edits a picture in a combo box popup, while the cell itself shows just the repository's icon.
 * loadValue() turns the value into a pixmap and remembers which form it had; editValue() uses that
 * to convert the box's pixmap back. A change in the box reaches pictureChanged(), which marks the
 * editor modified and updates the site.
 */
#include "gridpicturecomboboxeditor.h"

#include "gridcellstyleoption.h"
#include "griddrawing.h"
#include "grideditorsite.h"
#include "gridpicturecomboboxeditorrepository.h"
#include "gridpictureeditor.h"
#include "picturecombobox.h"

#include <QPainter>

namespace Tavlon {

GridPictureComboBoxEditor::GridPictureComboBoxEditor(
    GridPictureComboBoxEditorRepository *repository, GridEditorSite *site)
    : GridEditor(repository, site)
{
}

GridPictureComboBoxEditor::~GridPictureComboBoxEditor() = default;

PictureComboBox *GridPictureComboBoxEditor::comboBox() const
{
    return static_cast<PictureComboBox *>(widget());
}

void GridPictureComboBoxEditor::paint(QPainter *painter, const GridCellStyleOption &option)
{
    if (!repository())
        return;
    const QIcon::Mode mode = (option.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled;
    repository()->icon().paint(painter, geometry(), Qt::AlignHCenter | Qt::AlignVCenter, mode, QIcon::Off);
}

// Deliberately empty, since paint() needs no value; the picture arrives through loadValue().
void GridPictureComboBoxEditor::setValue(const QVariant &) { }

QVariant GridPictureComboBoxEditor::editValue() const
{
    PictureComboBox *box = comboBox();
    if (!box)
        return QVariant();
    const QPixmap *pixmap = box->pixmap();
    // A box without a picture still goes through the conversion, as a null pixmap, so the result
    // follows the remembered form.
    return GridPictureEditor::pixmapToValue(m_valueType, pixmap ? *pixmap : QPixmap());
}

QWidget *GridPictureComboBoxEditor::createWidget()
{
    auto *box = new PictureComboBox;
    box->setOkVisible(true);
    box->setCancelVisible(true);
    box->setCloseVisible(false);
    connect(box, &CustomComboBox::dataChanged, this, &GridPictureComboBoxEditor::pictureChanged);
    return box;
}

void GridPictureComboBoxEditor::loadValue(const QVariant &value, bool)
{
    PictureComboBox *box = comboBox();
    QPixmap pixmap;
    // Has to be refreshed with each load, or editValue() would convert to the form of an earlier
    // value.
    m_valueType = variantToPixmap(value, pixmap);
    box->setPixmap(pixmap);
    // Set anew at each load, from the position the site reports at that time.
    if (site())
        box->setPopupPosition(site()->globalPosition());
}

void GridPictureComboBoxEditor::pictureChanged()
{
    // Only the first change gets past this; later ones neither mark the editor nor update the site
    // again.
    if (GridEditor::isModified())
        return;
    markModified();
    if (site())
        site()->update(true);
}

void GridPictureComboBoxEditor::applyRepository()
{
    applyTransparentBackground();
    applyEnabled();
}

} // namespace Tavlon
