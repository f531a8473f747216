/*
 * Keeps one picture at full resolution in the private data and shows it through a label whose size
 * alone carries the zoom, so zooming loses no detail. New pictures enter through setPixmap(),
 * whether they come from the owner, a file or the clipboard, and its modified argument decides
 * whether pictureChanged() goes out. The zoom commands end in setScale(), which resizes the label
 * and switches the two zoom actions. Load, save and print hold a guard over their dialogs that
 * keeps a surrounding popup marked busy.
 */
#include "pictureeditorwidget.h"

#include "customcomboboxpopup.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>

namespace Tavlon {

namespace {

// The two zoom factors are reciprocal, 1.25 x 0.8 = 1, so a step in followed by a step out returns
// to the same size.
constexpr double ZoomInFactor = 1.25;
constexpr double ZoomOutFactor = 0.8;
// The limits switch the zoom actions and do not clamp the scale: from 1.0 the fifth step in gives
// about 3.05, and only then is Zoom In disabled.
constexpr double MaximumZoomScale = 3.0;
// Five steps out from 1.0 give about 0.328, the first value below this limit, which disables Zoom
// Out.
constexpr double MinimumZoomScale = 0.333;

} // namespace

class PictureEditorWidgetPrivate
{
public:
    QLabel *imageLabel = nullptr;
    // Indexed by PictureEditorWidget::Action; the context menu owns the actions.
    QAction *actions[PictureEditorWidget::ActionCount] = {};
    QMenu *contextMenu = nullptr;
    double scale = 1.0;
    bool modified = false;
    QPixmap picture;
    // Needed beside the picture because a null pixmap may be set on purpose: pixmap() then returns
    // a pointer to it, not a null pointer.
    bool hasPicture = false;
    QScopedPointer<QPrinter> printer;
};

PictureEditorWidget::PictureEditorWidget(QWidget *parent)
    : QScrollArea(parent)
    , d_ptr(new PictureEditorWidgetPrivate)
{
    // Inside the constructor the virtual call runs this class's setupWidget(), even when a
    // subclass overrides it.
    setupWidget();
}

// Defaulted here, where the private class is complete, because QScopedPointer needs the full type
// to delete it.
PictureEditorWidget::~PictureEditorWidget() = default;

void PictureEditorWidget::setupWidget()
{
    Q_D(PictureEditorWidget);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setBackgroundRole(QPalette::Light);
    d->imageLabel = new QLabel(this);
    // The label stretches its pixmap to its own size, so setScale() zooms by resizing the label
    // alone.
    d->imageLabel->setScaledContents(true);
    d->imageLabel->adjustSize();
    setWidget(d->imageLabel);
    createContextMenu();
}

void PictureEditorWidget::createContextMenu()
{
    Q_D(PictureEditorWidget);
    struct Row
    {
        const char *text;
        QKeySequence::StandardKey key;
        void (PictureEditorWidget::*slot)();
        bool separatorAfter;
    };
    // The rows must stay in the order of the Action enum: the loop stores each action under its
    // row index, and setScale() and action() look it up by enum value.
    const Row rows[ActionCount] = {
        {QT_TR_NOOP("Load"), QKeySequence::Open, &PictureEditorWidget::load, false},
        {QT_TR_NOOP("Save"), QKeySequence::Save, &PictureEditorWidget::save, true},
        {QT_TR_NOOP("Copy"), QKeySequence::Copy, &PictureEditorWidget::copy, false},
        {QT_TR_NOOP("Paste"), QKeySequence::Paste, &PictureEditorWidget::paste, false},
        {QT_TR_NOOP("Zoom In"), QKeySequence::ZoomIn, &PictureEditorWidget::zoomIn, false},
        {QT_TR_NOOP("Zoom Out"), QKeySequence::ZoomOut, &PictureEditorWidget::zoomOut, true},
        {QT_TR_NOOP("A&djust Size"), QKeySequence::UnknownKey, &PictureEditorWidget::adjustSize, false},
        {QT_TR_NOOP("&Actual Size"), QKeySequence::UnknownKey, &PictureEditorWidget::actualSize, true},
        {QT_TR_NOOP("&Print"), QKeySequence::UnknownKey, &PictureEditorWidget::print, false},
    };
    d->contextMenu = new QMenu(this);
    for (int i = 0; i < ActionCount; ++i) {
        QAction *action = d->contextMenu->addAction(tr(rows[i].text));
        if (rows[i].key != QKeySequence::UnknownKey)
            action->setShortcuts(rows[i].key);
        connect(action, &QAction::triggered, this, rows[i].slot);
        d->actions[i] = action;
        if (rows[i].separatorAfter)
            d->contextMenu->addSeparator();
        // Print only from the menu: the keys work while the widget has the focus.
        if (i != PrintAction)
            addAction(action);
    }
}

bool PictureEditorWidget::isModified() const
{
    return d_func()->modified;
}

void PictureEditorWidget::setModified(bool modified)
{
    d_func()->modified = modified;
}

const QPixmap *PictureEditorWidget::pixmap() const
{
    Q_D(const PictureEditorWidget);
    return d->hasPicture ? &d->picture : nullptr;
}

void PictureEditorWidget::setPixmap(const QPixmap &pixmap, bool modified)
{
    Q_D(PictureEditorWidget);
    d->picture = pixmap;
    d->hasPicture = true;
    d->imageLabel->setPixmap(pixmap);
    // Calls the QWidget version to bring the label to the pixmap's natural size. The stored scale
    // is untouched: after a zoom to 2.0, a new picture appears at 1:1 and the next Zoom In goes to
    // 2.5.
    d->imageLabel->QWidget::adjustSize();
    d->modified = modified;
    // Pictures loaded by the owner stay silent; the signal goes out last, so receivers already see
    // the new picture and flag.
    if (modified)
        emit pictureChanged();
}

void PictureEditorWidget::loadPixmap(const QPixmap &pixmap)
{
    setPixmap(pixmap, false);
}

void PictureEditorWidget::loadFile(const QString &fileName)
{
    // A file that Qt can't read gives a null pixmap; the old picture and its modified flag then
    // remain.
    const QPixmap pixmap(fileName);
    if (!pixmap.isNull())
        setPixmap(pixmap, true);
}

bool PictureEditorWidget::saveToFile(const QString &fileName, const QString &format)
{
    Q_D(PictureEditorWidget);
    if (!d->hasPicture || d->picture.isNull())
        return false;
    const QByteArray formatName = format.toLatin1();
    // A null format lets Qt choose one from the file name's suffix, and -1 is Qt's default
    // quality.
    return d->picture.save(fileName, formatName.isEmpty() ? nullptr : formatName.constData(), -1);
}

double PictureEditorWidget::scale() const
{
    return d_func()->scale;
}

void PictureEditorWidget::setScale(double scale)
{
    Q_D(PictureEditorWidget);
    if (!d->hasPicture)
        return;
    d->scale = scale;
    // Sizes are computed from the original picture, not from the label, so rounding doesn't add up
    // over several zooms. A 50 x 30 picture at 1.25 is 62.5 x 37.5 and becomes 63 x 38.
    const QSize size = d->picture.size();
    // Halves up: the sizes are never negative.
    d->imageLabel->resize(int(std::floor(size.width() * scale + 0.5)), int(std::floor(size.height() * scale + 0.5)));
    d->actions[ZoomInAction]->setEnabled(scale < MaximumZoomScale);
    d->actions[ZoomOutAction]->setEnabled(scale > MinimumZoomScale);
}

QLabel *PictureEditorWidget::imageLabel() const
{
    return d_func()->imageLabel;
}

QMenu *PictureEditorWidget::contextMenu() const
{
    return d_func()->contextMenu;
}

QAction *PictureEditorWidget::action(Action action) const
{
    Q_D(const PictureEditorWidget);
    // ActionCount itself is out of range and gives null.
    return action >= 0 && action < ActionCount ? d->actions[action] : nullptr;
}

QPrinter *PictureEditorWidget::printer()
{
    Q_D(PictureEditorWidget);
    if (!d->printer)
        d->printer.reset(new QPrinter);
    return d->printer.data();
}

void PictureEditorWidget::paintPicture(QPainter *painter) const
{
    Q_D(const PictureEditorWidget);
    if (!d->hasPicture || d->picture.isNull())
        return;
    const QRect viewport = painter->viewport();
    // A 400 x 200 picture in a 1000 x 1000 viewport gets 1000 x 500. The window set below maps
    // picture pixels onto that area, so the picture is drawn at 0, 0 unscaled. The painter keeps
    // the changed viewport and window afterwards.
    const QSize size = d->picture.size().scaled(viewport.size(), Qt::KeepAspectRatio);
    painter->setViewport(viewport.x(), viewport.y(), size.width(), size.height());
    painter->setWindow(d->picture.rect());
    painter->drawPixmap(0, 0, d->picture);
}

QString PictureEditorWidget::saveFilter()
{
    QStringList formats;
    const QList<QByteArray> supported = QImageWriter::supportedImageFormats();
    // Each filter is a bare format name such as PNG, which lets save() use the chosen filter both
    // as suffix and as format.
    for (const QByteArray &format : supported)
        formats << QString::fromLatin1(format).toUpper();
    return formats.join(QStringLiteral(";;"));
}

void PictureEditorWidget::contextMenuEvent(QContextMenuEvent *event)
{
    Q_D(PictureEditorWidget);
    d->contextMenu->move(event->globalPos());
    // show() returns at once, unlike exec(); the chosen action reaches its slot later through
    // triggered().
    d->contextMenu->show();
}

QString PictureEditorWidget::openFileName(QWidget *parent, const QString &caption, const QString &directory)
{
    return QFileDialog::getOpenFileName(parent, caption, directory);
}

QString PictureEditorWidget::saveFileName(
    QWidget *parent, const QString &caption, const QString &startName, const QString &filter, QString *selectedFilter)
{
    return QFileDialog::getSaveFileName(parent, caption, startName, filter, selectedFilter);
}

bool PictureEditorWidget::execPrintDialog(QPrinter *printer, QWidget *parent)
{
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void PictureEditorWidget::zoomIn()
{
    setScale(scale() * ZoomInFactor);
}

void PictureEditorWidget::zoomOut()
{
    setScale(scale() * ZoomOutFactor);
}

void PictureEditorWidget::actualSize()
{
    setScale(1.0);
}

void PictureEditorWidget::adjustSize()
{
    Q_D(PictureEditorWidget);
    // An empty picture has no ratio: the scale stays.
    if (!d->hasPicture || d->picture.width() <= 0 || d->picture.height() <= 0)
        return;
    const QRect r = contentsRect();
    // The smaller ratio makes both sides fit: 600 x 300 in a 300 x 200 area gives min(0.5, 0.667)
    // = 0.5, so 300 x 150. Small pictures are enlarged the same way.
    setScale(qMin(double(r.width()) / d->picture.width(), double(r.height()) / d->picture.height()));
}

void PictureEditorWidget::copy()
{
    Q_D(PictureEditorWidget);
    QClipboard *clipboard = QApplication::clipboard();
    if (clipboard && d->hasPicture && !d->picture.isNull())
        clipboard->setPixmap(d->picture, QClipboard::Clipboard);
}

void PictureEditorWidget::paste()
{
    QClipboard *clipboard = QApplication::clipboard();
    if (!clipboard)
        return;
    const QMimeData *data = clipboard->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasImage())
        return;
    setPixmap(clipboard->pixmap(QClipboard::Clipboard), true);
}

void PictureEditorWidget::load()
{
    PictureEditorWidgetAutoDisableHide guard(this);
    const QString fileName = openFileName(parentWidget(), tr("Open File"), QDir::currentPath());
    if (!fileName.isEmpty())
        loadFile(fileName);
}

void PictureEditorWidget::save()
{
    // Lives until the method returns, so it covers the error box below as well as the file dialog.
    PictureEditorWidgetAutoDisableHide guard(this);
    const QString startName = QDir::currentPath() + QStringLiteral("/image");
    QString selectedFilter;
    QString fileName = saveFileName(this, tr("Save As"), startName, saveFilter(), &selectedFilter);
    if (fileName.isEmpty())
        return;
    // The name the user confirmed is kept; only a name without a suffix gets the format's.
    if (QFileInfo(fileName).suffix().isEmpty() && !selectedFilter.isEmpty())
        fileName += QLatin1Char('.') + selectedFilter;
    if (!saveToFile(fileName, selectedFilter)) {
        QMessageBox::critical(
            this, tr("Save As"), tr("Can't save the picture to %1.").arg(QDir::toNativeSeparators(fileName)));
    }
}

void PictureEditorWidget::print()
{
    Q_D(PictureEditorWidget);
    PictureEditorWidgetAutoDisableHide guard(this);
    if (!d->hasPicture || d->picture.isNull())
        return;
    if (!execPrintDialog(printer(), this))
        return;
    // The printer exists by now because printer() made it for the dialog. The painter is destroyed
    // before the guard, which ends the print job while the popup is still busy.
    QPainter painter(d->printer.data());
    paintPicture(&painter);
}

PictureEditorWidgetAutoDisableHide::PictureEditorWidgetAutoDisableHide(PictureEditorWidget *widget)
    : m_widget(widget)
{
    // The cast gives null for a parent of another class, and then nothing is marked.
    if (auto *popup = m_widget ? qobject_cast<CustomComboBoxPopup *>(m_widget->parentWidget()) : nullptr)
        popup->setBusy(true);
}

PictureEditorWidgetAutoDisableHide::~PictureEditorWidgetAutoDisableHide()
{
    // The parent is looked up afresh, so the widget must outlive the guard.
    if (auto *popup = m_widget ? qobject_cast<CustomComboBoxPopup *>(m_widget->parentWidget()) : nullptr)
        popup->setBusy(false);
}

} // namespace Tavlon
