#include "griddatetimeeditor.h"

#include "griddatetimeeditorrepository.h"
#include "griddatetimeeditorrepository_p.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>

namespace Tavlon {

GridDateTimeEditor::GridDateTimeEditor(GridDateTimeEditorRepository *repository, GridEditorSite *site)
    : GridEditor(repository, site)
{
}

QVariant GridDateTimeEditor::editValue() const
{
    return dateTimeEdit() ? QVariant(dateTimeEdit()->dateTime()) : QVariant();
}

QDateTimeEdit *GridDateTimeEditor::createDateTimeWidget()
{
    return new QDateTimeEdit;
}

QWidget *GridDateTimeEditor::createWidget()
{
    QDateTimeEdit *edit = createDateTimeWidget();
    // Return makes the widget emit its change even when nothing changed: only
    // another value, or text the user typed, is an edit.
    connect(edit, &QDateTimeEdit::dateTimeChanged, this, &GridDateTimeEditor::widgetValueChanged);
    if (QLineEdit *lineEdit = edit->findChild<QLineEdit *>())
        connect(lineEdit, &QLineEdit::textEdited, this, &GridDateTimeEditor::markModified);
    return edit;
}

void GridDateTimeEditor::widgetValueChanged(const QDateTime &value)
{
    if (value != m_loadedValue)
        markModified();
}

void GridDateTimeEditor::loadValue(const QVariant &value, bool)
{
    QDateTimeEdit *edit = dateTimeEdit();
    switch (value.type()) {
    case QVariant::Date:
        edit->setDate(value.toDate());
        break;
    case QVariant::Time:
        edit->setTime(value.toTime());
        break;
    default:
        edit->setDateTime(value.toDateTime());
        break;
    }
    m_loadedValue = edit->dateTime();
}

void GridDateTimeEditor::destroyWidget()
{
    if (QDateTimeEdit *edit = dateTimeEdit())
        edit->setSelectedSection(QDateTimeEdit::NoSection);
    GridEditor::destroyWidget();
}

void GridDateTimeEditor::applyRepository()
{
    auto *settings = static_cast<GridDateTimeEditorRepository *>(repository());
    QDateTimeEdit *edit = dateTimeEdit();
    if (!edit || !settings)
        return;
    const GridDateTimeEditorRepositoryPrivate *d = GridDateTimeEditorRepositoryPrivate::get(settings);
    applyTransparentBackground();
    if (edit->calendarPopup() != d->calendarPopup)
        edit->setCalendarPopup(d->calendarPopup);

    // The widget keeps one minimum and one maximum: the date-time bounds go
    // first, then the date and the time bounds the application moved narrow
    // them. A time edit's date is not the user's to change, so its time
    // bounds hold on the date it shows.
    const bool timeOnly = qobject_cast<QTimeEdit *>(edit);
    if (edit->maximumDateTime() != d->maximumDateTime)
        edit->setMaximumDateTime(d->maximumDateTime);
    if (d->isMaximumDateSet() && edit->maximumDate() != d->maximumDate)
        edit->setMaximumDate(d->maximumDate);
    if (d->isMaximumTimeSet()) {
        if (timeOnly) {
            const QDateTime maximum(edit->date(), d->maximumTime, edit->timeSpec());
            if (edit->maximumDateTime() != maximum)
                edit->setMaximumDateTime(maximum);
        } else if (edit->maximumTime() != d->maximumTime) {
            edit->setMaximumTime(d->maximumTime);
        }
    }
    if (edit->minimumDateTime() != d->minimumDateTime)
        edit->setMinimumDateTime(d->minimumDateTime);
    if (d->isMinimumDateSet() && edit->minimumDate() != d->minimumDate)
        edit->setMinimumDate(d->minimumDate);
    if (d->isMinimumTimeSet()) {
        if (timeOnly) {
            const QDateTime minimum(edit->date(), d->minimumTime, edit->timeSpec());
            if (edit->minimumDateTime() != minimum)
                edit->setMinimumDateTime(minimum);
        } else if (edit->minimumTime() != d->minimumTime) {
            edit->setMinimumTime(d->minimumTime);
        }
    }

    if (edit->timeSpec() != d->timeSpec)
        edit->setTimeSpec(Qt::TimeSpec(d->timeSpec));
    // An empty format leaves the widget's own; Qt ignores it.
    if (edit->displayFormat() != d->displayFormat)
        edit->setDisplayFormat(d->displayFormat);
    applyEnabled();
    if (edit->alignment() != settings->alignment())
        edit->setAlignment(settings->alignment());
}

QDateTimeEdit *GridDateEditor::createDateTimeWidget()
{
    return new QDateEdit;
}

QDateTimeEdit *GridTimeEditor::createDateTimeWidget()
{
    return new QTimeEdit;
}

} // namespace Tavlon
