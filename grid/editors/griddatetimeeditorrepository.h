#pragma once

#include "grideditorrepositorybase.h"
#include "tvlexport.h"

#include <QDateTime>
#include <QString>

namespace Tavlon {

class GridDateTimeEditorRepositoryPrivate;

// Settings of a date-time column, edited in a QDateTimeEdit that opens as
// soon as its cell has the focus. The allowed range is held three ways, as
// date-times, dates and times; the pairs are independent, and a date or a
// time bound narrows the date-time range once it is moved off its default.
// Every setter notifies the editors on every call, changed or not; a range
// setter notifies after the minimum and again after the maximum.
class TVL_EXPORT GridDateTimeEditorRepository : public GridEditorRepositoryBase
{
public:
    explicit GridDateTimeEditorRepository(GridViewBase *view);
    ~GridDateTimeEditorRepository() override;

    GridEditor *createEditor(GridEditorSite *site) override;

    bool isCalendarPopup() const;
    void setCalendarPopup(bool enable);

    // 1752-09-14 00:00:00.000 to 7999-12-31 23:59:59.999, local time, by default.
    QDateTime minimumDateTime() const;
    void setMinimumDateTime(const QDateTime &dateTime);
    QDateTime maximumDateTime() const;
    void setMaximumDateTime(const QDateTime &dateTime);
    void dateTimeRange(QDateTime &minimum, QDateTime &maximum) const;
    void setDateTimeRange(const QDateTime &minimum, const QDateTime &maximum);

    // 1752-09-14 to 7999-12-31 by default.
    QDate minimumDate() const;
    void setMinimumDate(const QDate &date);
    QDate maximumDate() const;
    void setMaximumDate(const QDate &date);
    void dateRange(QDate &minimum, QDate &maximum) const;
    void setDateRange(const QDate &minimum, const QDate &maximum);

    // 00:00:00.000 to 23:59:59.999 by default. The time editor applies them
    // on the date its widget shows.
    QTime minimumTime() const;
    void setMinimumTime(const QTime &time);
    QTime maximumTime() const;
    void setMaximumTime(const QTime &time);
    void timeRange(QTime &minimum, QTime &maximum) const;
    void setTimeRange(const QTime &minimum, const QTime &maximum);

    // A Qt::TimeSpec; Qt::LocalTime by default.
    int timeSpec() const;
    void setTimeSpec(int spec);
    // Empty by default, which leaves the widget's own format.
    QString displayFormat() const;
    void setDisplayFormat(const QString &format);

protected:
    GridDateTimeEditorRepository(GridDateTimeEditorRepositoryPrivate &dd, GridViewBase *view);

private:
    Q_DECLARE_PRIVATE(GridDateTimeEditorRepository)
};

// The settings of a date column, edited in a QDateEdit.
class TVL_EXPORT GridDateEditorRepository : public GridDateTimeEditorRepository
{
public:
    explicit GridDateEditorRepository(GridViewBase *view);
    ~GridDateEditorRepository() override;

    GridEditor *createEditor(GridEditorSite *site) override;
};

// The settings of a time column, edited in a QTimeEdit.
class TVL_EXPORT GridTimeEditorRepository : public GridDateTimeEditorRepository
{
public:
    explicit GridTimeEditorRepository(GridViewBase *view);
    ~GridTimeEditorRepository() override;

    GridEditor *createEditor(GridEditorSite *site) override;
};

} // namespace Tavlon
