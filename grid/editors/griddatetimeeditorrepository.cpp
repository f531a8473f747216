/*
 * Stores the settings of date-time, date and time columns and makes the cell editor that reads
 * them. Getters read the private object; a setter for one value stores it there and then calls
 * notifyEditors, and the range setters go through two such setters. The date and time repositories
 * inherit all of this state and differ from the date-time one in which editor createEditor makes.
 */
#include "griddatetimeeditorrepository.h"
#include "griddatetimeeditorrepository_p.h"

#include "griddatetimeeditor.h"

namespace Tavlon {

// Builds the date-time bounds from the same default functions that initialise the separate date
// and time bounds, so the three pairs start out in agreement. The isMinimumDateSet family compares
// against these functions too, so a changed default moves the starting value and the test for it
// together.
GridDateTimeEditorRepositoryPrivate::GridDateTimeEditorRepositoryPrivate()
    : maximumDateTime(QDateTime(defaultMaximumDate(), defaultMaximumTime(), Qt::LocalTime))
    , minimumDateTime(QDateTime(defaultMinimumDate(), defaultMinimumTime(), Qt::LocalTime))
{
}

GridDateTimeEditorRepositoryPrivate::~GridDateTimeEditorRepositoryPrivate() = default;

// The date and time repositories come through here as well, so they share this private class and
// its defaults.
GridDateTimeEditorRepository::GridDateTimeEditorRepository(GridViewBase *view)
    : GridDateTimeEditorRepository(*new GridDateTimeEditorRepositoryPrivate, view)
{
}

GridDateTimeEditorRepository::GridDateTimeEditorRepository(GridDateTimeEditorRepositoryPrivate &dd, GridViewBase *view)
    : GridEditorRepositoryBase(dd, view)
{
    // Set in the constructor that the others delegate to, so date and time columns get the same
    // policy.
    setEditorActivationPolicy(AlwaysActive);
}

GridDateTimeEditorRepository::~GridDateTimeEditorRepository() = default;

GridEditor *GridDateTimeEditorRepository::createEditor(GridEditorSite *site)
{
    return new GridDateTimeEditor(this, site);
}

bool GridDateTimeEditorRepository::isCalendarPopup() const
{
    Q_D(const GridDateTimeEditorRepository);
    return d->calendarPopup;
}

void GridDateTimeEditorRepository::setCalendarPopup(bool enable)
{
    Q_D(GridDateTimeEditorRepository);
    d->calendarPopup = enable;
    d->notifyEditors();
}

QDateTime GridDateTimeEditorRepository::minimumDateTime() const
{
    Q_D(const GridDateTimeEditorRepository);
    return d->minimumDateTime;
}

// The value is stored as given: it is not compared with the maximum, and the separate date and
// time bounds stay as they are.
void GridDateTimeEditorRepository::setMinimumDateTime(const QDateTime &dateTime)
{
    Q_D(GridDateTimeEditorRepository);
    d->minimumDateTime = dateTime;
    d->notifyEditors();
}

QDateTime GridDateTimeEditorRepository::maximumDateTime() const
{
    Q_D(const GridDateTimeEditorRepository);
    return d->maximumDateTime;
}

void GridDateTimeEditorRepository::setMaximumDateTime(const QDateTime &dateTime)
{
    Q_D(GridDateTimeEditorRepository);
    d->maximumDateTime = dateTime;
    d->notifyEditors();
}

void GridDateTimeEditorRepository::dateTimeRange(QDateTime &minimum, QDateTime &maximum) const
{
    Q_D(const GridDateTimeEditorRepository);
    minimum = d->minimumDateTime;
    maximum = d->maximumDateTime;
}

// Between the two calls the editors are notified with the new minimum and the old maximum. Moving
// 2020 to 2021 on to 2030 to 2031 passes through a minimum of 2030 with a maximum of 2021.
void GridDateTimeEditorRepository::setDateTimeRange(const QDateTime &minimum, const QDateTime &maximum)
{
    setMinimumDateTime(minimum);
    setMaximumDateTime(maximum);
}

QDate GridDateTimeEditorRepository::minimumDate() const
{
    Q_D(const GridDateTimeEditorRepository);
    return d->minimumDate;
}

// Passing 1752-09-14 switches this bound off again, since isMinimumDateSet compares values and
// keeps no flag of its own. An invalid QDate differs from that default and so counts as set.
void GridDateTimeEditorRepository::setMinimumDate(const QDate &date)
{
    Q_D(GridDateTimeEditorRepository);
    d->minimumDate = date;
    d->notifyEditors();
}

QDate GridDateTimeEditorRepository::maximumDate() const
{
    Q_D(const GridDateTimeEditorRepository);
    return d->maximumDate;
}

void GridDateTimeEditorRepository::setMaximumDate(const QDate &date)
{
    Q_D(GridDateTimeEditorRepository);
    d->maximumDate = date;
    d->notifyEditors();
}

void GridDateTimeEditorRepository::dateRange(QDate &minimum, QDate &maximum) const
{
    Q_D(const GridDateTimeEditorRepository);
    minimum = d->minimumDate;
    maximum = d->maximumDate;
}

void GridDateTimeEditorRepository::setDateRange(const QDate &minimum, const QDate &maximum)
{
    setMinimumDate(minimum);
    setMaximumDate(maximum);
}

QTime GridDateTimeEditorRepository::minimumTime() const
{
    Q_D(const GridDateTimeEditorRepository);
    return d->minimumTime;
}

// Midnight is the default, so setting 00:00 reads as no bound, while 00:00:00.001 counts as one.
void GridDateTimeEditorRepository::setMinimumTime(const QTime &time)
{
    Q_D(GridDateTimeEditorRepository);
    d->minimumTime = time;
    d->notifyEditors();
}

QTime GridDateTimeEditorRepository::maximumTime() const
{
    Q_D(const GridDateTimeEditorRepository);
    return d->maximumTime;
}

// The default includes the milliseconds: 23:59:59 differs from 23:59:59.999 and therefore counts
// as a bound that was set.
void GridDateTimeEditorRepository::setMaximumTime(const QTime &time)
{
    Q_D(GridDateTimeEditorRepository);
    d->maximumTime = time;
    d->notifyEditors();
}

void GridDateTimeEditorRepository::timeRange(QTime &minimum, QTime &maximum) const
{
    Q_D(const GridDateTimeEditorRepository);
    minimum = d->minimumTime;
    maximum = d->maximumTime;
}

void GridDateTimeEditorRepository::setTimeRange(const QTime &minimum, const QTime &maximum)
{
    setMinimumTime(minimum);
    setMaximumTime(maximum);
}

int GridDateTimeEditorRepository::timeSpec() const
{
    Q_D(const GridDateTimeEditorRepository);
    return d->timeSpec;
}

// Stored as a plain int without a range check. The bounds held here are not converted: the default
// ones stay in local time whatever spec is set.
void GridDateTimeEditorRepository::setTimeSpec(int spec)
{
    Q_D(GridDateTimeEditorRepository);
    d->timeSpec = spec;
    d->notifyEditors();
}

QString GridDateTimeEditorRepository::displayFormat() const
{
    Q_D(const GridDateTimeEditorRepository);
    return d->displayFormat;
}

void GridDateTimeEditorRepository::setDisplayFormat(const QString &format)
{
    Q_D(GridDateTimeEditorRepository);
    d->displayFormat = format;
    d->notifyEditors();
}

GridDateEditorRepository::GridDateEditorRepository(GridViewBase *view)
    : GridDateTimeEditorRepository(view)
{
}

GridDateEditorRepository::~GridDateEditorRepository() = default;

// Passes itself as the date-time repository that the inherited editor constructor expects, so a
// date editor reads its bounds and format from the same settings.
GridEditor *GridDateEditorRepository::createEditor(GridEditorSite *site)
{
    return new GridDateEditor(this, site);
}

GridTimeEditorRepository::GridTimeEditorRepository(GridViewBase *view)
    : GridDateTimeEditorRepository(view)
{
}

GridTimeEditorRepository::~GridTimeEditorRepository() = default;

GridEditor *GridTimeEditorRepository::createEditor(GridEditorSite *site)
{
    return new GridTimeEditor(this, site);
}

} // namespace Tavlon
