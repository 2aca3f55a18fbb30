/*
 * Sets a new date line's date to today and derives its index and display name from its place in
 * the owning collection.
 */
#include "ganttdatelines.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "ganttsuite.h"

// ---------------------------------------------------------------------------------------
// TGanttDateLine

TGanttDateLine::TGanttDateLine(TGanttDateLines* Collection)
    : FCollection(Collection), FDate(FromQDate(HelperNow().date()))
{
}

int TGanttDateLine::Index() const
{
    return FCollection ? FCollection->IndexOf(this) : -1;
}

QString TGanttDateLine::GetDisplayName() const
{
    // A line outside any collection reads "Dateline -1".
    return QStringLiteral("Dateline %1").arg(Index());
}
