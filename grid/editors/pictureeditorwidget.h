#pragma once

#include "tvlexport.h"

#include <QScopedPointer>
#include <QScrollArea>

class QAction;
class QLabel;
class QMenu;
class QPrinter;

namespace Tavlon {

class PictureEditorWidgetPrivate;

// Shows one picture in a scroll area; a context menu and the standard keys
// load, save, copy, paste, zoom and print it. A load or paste by the user
// emits pictureChanged() and sets the modified flag; the owner clears it.
class TVL_EXPORT PictureEditorWidget : public QScrollArea
{
    Q_OBJECT

public:
    // The context menu's actions, in menu order.
    enum Action {
        LoadAction,
        SaveAction,
        CopyAction,
        PasteAction,
        ZoomInAction,
        ZoomOutAction,
        AdjustSizeAction,
        ActualSizeAction,
        PrintAction,
        ActionCount
    };

    explicit PictureEditorWidget(QWidget *parent = nullptr);
    ~PictureEditorWidget() override;

    bool isModified() const;
    void setModified(bool modified);

    // Null until a picture was set; a null picture may be set.
    const QPixmap *pixmap() const;
    // Shown at its natural size; the scale is kept for the next zoom.
    void setPixmap(const QPixmap &pixmap, bool modified);
    // Shows a value's picture, not modified.
    void loadPixmap(const QPixmap &pixmap);
    // A readable picture file replaces the picture (modified).
    void loadFile(const QString &fileName);
    // Answers whether the picture was written.
    bool saveToFile(const QString &fileName, const QString &format);

    double scale() const;
    // Zoom in is enabled below 3.0, zoom out above 0.333. Nothing happens
    // without a picture.
    void setScale(double scale);

    QLabel *imageLabel() const;
    QMenu *contextMenu() const;
    QAction *action(Action action) const;
    // The printer of every print of this widget, made on first use, so the
    // print dialog keeps its settings from one print to the next.
    QPrinter *printer();
    // Paints the picture into the painter's viewport as print() does: as
    // large as its proportions allow, at the top-left.
    void paintPicture(QPainter *painter) const;

    // The upper-case names of the writable formats in Qt's order, joined by ";;".
    static QString saveFilter();

public slots:
    void load();
    void save();
    void copy();
    void paste();
    void zoomIn();
    void zoomOut();
    void adjustSize();
    void actualSize();
    void print();

signals:
    void pictureChanged();

protected:
    virtual void setupWidget();
    void contextMenuEvent(QContextMenuEvent *event) override;

    // The dialogs, for subclasses that answer them otherwise. An empty name
    // means none was chosen.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &directory);
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &startName,
        const QString &filter, QString *selectedFilter);
    // True when the user accepted printing on the printer.
    virtual bool execPrintDialog(QPrinter *printer, QWidget *parent);

private:
    void createContextMenu();

    QScopedPointer<PictureEditorWidgetPrivate> d_ptr;
    Q_DECLARE_PRIVATE(PictureEditorWidget)
};

// Marks the widget's parent popup busy for the guard's life, so a modal
// dialog of the widget does not hide the popup. Any other parent is left alone.
class TVL_EXPORT PictureEditorWidgetAutoDisableHide
{
public:
    explicit PictureEditorWidgetAutoDisableHide(PictureEditorWidget *widget);
    virtual ~PictureEditorWidgetAutoDisableHide();

private:
    Q_DISABLE_COPY(PictureEditorWidgetAutoDisableHide)
    PictureEditorWidget *m_widget;
};

} // namespace Tavlon
