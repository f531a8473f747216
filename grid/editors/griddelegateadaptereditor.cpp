/*
 * Hands a cell's painting and editing to a Qt item delegate by way of a one-cell model.
 * setEditValue fills the model and has the delegate make and load a widget, editValue has the
 * delegate write the widget's data back into the model, and destroyWidget ends the edit but leaves
 * a permanent editor its widget. A live widget is also entered in the repository's editorWidgets,
 * so that a delegate signal carrying just the widget finds its editor; dropWidget and the
 * destructor take it out again.
 */
#include "griddelegateadaptereditor.h"

#include "fakedelegatemodel.h"
#include "gridcellstyleoption.h"
#include "griddelegateadaptereditorrepository.h"
#include "griddelegateadaptereditorrepository_p.h"
#include "griddrawing.h"
#include "grideditorsite.h"

#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QMetaProperty>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace Tavlon {

GridDelegateAdapterEditor::GridDelegateAdapterEditor(
    GridDelegateAdapterEditorRepository *repository, GridEditorSite *site)
    : GridEditor(repository, site)
    , m_model(new FakeDelegateModel(this))
{
}

GridDelegateAdapterEditor::~GridDelegateAdapterEditor()
{
    // Taken out of the hash first, so a commitData arriving during the rest of the teardown no
    // longer finds this half-destroyed editor.
    if (auto *settings = static_cast<GridDelegateAdapterEditorRepository *>(repository()))
        GridDelegateAdapterEditorRepositoryPrivate::get(settings)->editorWidgets.remove(m_widget.data());
    if (m_widget) {
        disconnect(m_widget, nullptr, this, nullptr);
        // Raised while the widget still exists. If a handler deletes it, the QPointer turns null
        // and the delete below does nothing.
        raiseEditingStoping();
        delete m_widget.data();
    }
    delete m_model;
    m_model = nullptr;
}

QAbstractItemDelegate *GridDelegateAdapterEditor::delegate() const
{
    auto *settings = static_cast<GridDelegateAdapterEditorRepository *>(repository());
    return settings ? settings->delegate() : nullptr;
}

FakeDelegateModel *GridDelegateAdapterEditor::model() const
{
    return m_model;
}

QWidget *GridDelegateAdapterEditor::viewWidget() const
{
    return m_widget;
}

// One widget serves for both viewing and editing, so this and viewWidget return the same pointer,
// null when there is none.
QWidget *GridDelegateAdapterEditor::editWidget() const
{
    return m_widget;
}

void GridDelegateAdapterEditor::paint(QPainter *painter, const GridCellStyleOption &option)
{
    if (QAbstractItemDelegate *itemDelegate = delegate()) {
        QStyleOptionViewItem viewOption;
        viewOption.state = option.state;
        viewOption.direction = option.direction;
        viewOption.rect = option.rect;
        viewOption.fontMetrics = option.fontMetrics;
        // The font too: a cell font from the model would otherwise be measured but not drawn.
        viewOption.font = option.font;
        viewOption.palette = option.palette;
        // Numbers as the grid shows them elsewhere, without group separators.
        QLocale locale = viewOption.locale;
        // Added to the options already set rather than replacing them; 1234567 is then drawn as
        // 1234567, not as 1,234,567.
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
        viewOption.locale = locale;
        itemDelegate->paint(painter, viewOption, m_model->index(0, 0));
        return;
    }
    const QString text
        = option.fontMetrics.elidedText(tr("Qt delegate is not set"), Qt::ElideRight, option.rect.width());
    painter->save();
    painter->setPen(textColor(option));
    painter->setFont(option.font);
    // Without a repository the message falls back to left-aligned and vertically centred.
    const Qt::Alignment alignment = repository() ? repository()->alignment() : Qt::AlignLeft | Qt::AlignVCenter;
    gridDrawText(painter, text, option.rect, int(alignment), true);
    painter->restore();
}

void GridDelegateAdapterEditor::setValue(const QVariant &value)
{
    m_model->setDisplayValue(value);
}

QVariant GridDelegateAdapterEditor::value() const
{
    return m_model->displayValue();
}

// Although const, each call makes the delegate write into the model before the result is read from
// it. Without a widget or a delegate the result is an invalid QVariant.
QVariant GridDelegateAdapterEditor::editValue() const
{
    QAbstractItemDelegate *itemDelegate = delegate();
    if (!m_widget || !itemDelegate)
        return QVariant();
    itemDelegate->setModelData(m_widget, m_model, m_model->index(0, 0));
    return m_model->editValue();
}

void GridDelegateAdapterEditor::setEditValue(const QVariant &value, bool modified)
{
    QAbstractItemDelegate *itemDelegate = delegate();
    if (!itemDelegate)
        return;
    // Set before the widget is asked for, so the cell counts as being edited even if the delegate
    // returns none; the repository's setDelegate relies on this to find an edit to cancel.
    m_editing = true;
    m_model->setDisplayValue(value);
    m_model->setEditValue(value);
    const QModelIndex cell = m_model->index(0, 0);
    // An existing widget, such as a permanent editor's, is reused: it is neither made nor
    // registered again, just loaded with the new value below.
    if (!m_widget) {
        QWidget *widget = itemDelegate->createEditor(nullptr, QStyleOptionViewItem(), cell);
        if (widget) {
            m_widget = widget;
            auto *settings = static_cast<GridDelegateAdapterEditorRepository *>(repository());
            GridDelegateAdapterEditorRepositoryPrivate::get(settings)->editorWidgets.insert(widget, this);
            // A stock delegate emits commitData only from the event filter of
            // Qt's views, which is not installed here.
            const QMetaProperty user = widget->metaObject()->userProperty();
            if (user.isValid() && user.hasNotifySignal()) {
                // The notify signal is known only at run time, so the slot is looked up by its
                // text. userPropertyChanged must stay a declared slot with this exact signature,
                // or the lookup gives -1.
                const int slot = metaObject()->indexOfSlot("userPropertyChanged()");
                connect(widget, user.notifySignal(), this, metaObject()->method(slot));
            }
            // The widget is made without a parent and would otherwise appear as a window of its
            // own when shown.
            widget->setAttribute(Qt::WA_DontShowOnScreen);
            raiseEditingStarted();
        }
    }
    applyRepository();
    if (m_widget)
        itemDelegate->setEditorData(m_widget, cell);
    // Must come last: setEditorData can change the user property and so set m_modified through
    // userPropertyChanged. Loading "abc" into an empty line edit does so, and the caller's false
    // then overwrites it.
    m_modified = modified;
}

void GridDelegateAdapterEditor::userPropertyChanged()
{
    m_modified = true;
}

// For a permanent editor just the flags are reset; the widget and its hash entry stay for the next
// setEditValue.
void GridDelegateAdapterEditor::destroyWidget()
{
    m_modified = false;
    m_editing = false;
    if (repository() && repository()->isPermanentEditor())
        return;
    dropWidget();
}

void GridDelegateAdapterEditor::dropWidget()
{
    m_modified = false;
    m_editing = false;
    if (auto *settings = static_cast<GridDelegateAdapterEditorRepository *>(repository()))
        GridDelegateAdapterEditorRepositoryPrivate::get(settings)->editorWidgets.remove(m_widget.data());
    if (!m_widget)
        return;
    // Kept as a raw pointer because m_widget is cleared before the widget is hidden and scheduled
    // for deletion.
    QWidget *widget = m_widget.data();
    disconnect(widget, nullptr, this, nullptr);
    raiseEditingStoping();
    // A handler may have deleted it.
    if (!m_widget)
        return;
    // From here hasWidget is false and a new edit makes a fresh widget, even while the old one
    // still waits for its deferred deletion.
    m_widget = nullptr;
    // Out of the cell now; deleted later, as Qt's views do: the delegate may
    // have asked for the end of the edit from a signal of this very widget.
    widget->hide();
    widget->deleteLater();
    if (site())
        site()->update(false);
}

bool GridDelegateAdapterEditor::hasWidget() const
{
    return m_widget;
}

// Without a widget this is false, even when setEditValue was called with modified true.
bool GridDelegateAdapterEditor::isModified() const
{
    return m_widget && m_modified;
}

void GridDelegateAdapterEditor::applyRepository()
{
    if (!m_widget || !repository())
        return;
    const bool transparent = repository()->isTransparentBackground();
    // The two attributes are switched as a pair, so testing one is enough. With both on, Qt does
    // not fill the background before the widget paints.
    if (m_widget->testAttribute(Qt::WA_NoSystemBackground) != transparent) {
        m_widget->setAttribute(Qt::WA_NoSystemBackground, transparent);
        m_widget->setAttribute(Qt::WA_OpaquePaintEvent, transparent);
    }
    if (m_widget->isEnabled() != repository()->isEnabled())
        m_widget->setEnabled(repository()->isEnabled());
}

} // namespace Tavlon
