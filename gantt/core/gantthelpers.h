#pragma once

// Free helpers outside the drawing routines: the tolerant date reader and the fixed
// date-time text of project files, numbers for new projects, the leading number of duration
// texts, Chinese weekday names and the simplified-Chinese interface test.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>

#include "datetime.h"

// A text that cannot be converted to the value asked for.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& message);
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

// Reads a date written in one of the common forms ("2025-03-07", "7.3.2025", "07/03/2025",
// "20250307", "7 March 2025", "2025年3月7日" ...; month names in the locale of the date
// helpers), or the "yyyy-mm-dd hh:nn:ss" form with its time. Throws EConvertError
// "Unrecognized date format: <text>" when no form matches.
TDateTime ParseDateAnyFormat(const QString& AText);

// "2025-03-07 14:30:00", or "2025-03-07" at exactly midnight, whatever the locale.
QString DateTimeToSortableText(TDateTime ADateTime);

// A number derived from the current local date and time (HelperNow), for naming new
// projects; a hash, not unique.
int64_t NewTimeStampID();

// Running processes whose executable file name equals this program's, ignoring case; the
// program itself counts. 0 when the process list cannot be read.
int CountRunningInstances();
// The same over a process folder laid out as /proc, for an executable file name.
int CountRunningInstances(const QString& procRoot, const QString& exeFileName);

// The number formed by the leading ASCII digits; 0 when there is none or it exceeds 32 bits.
int LeadingDigitsToInt(const QString& AText);

// "一" .. "六" for Monday to Saturday, "日" for Sunday.
QString ChineseWeekdayName(TDateTime ADate);

// The interface languages of the user as the platform reports them.
struct TUILanguages {
    // Locale names of the system, user and message languages ("zh_CN.UTF-8", "de_DE").
    QStringList LanguageIds;
    // The user's preferred interface languages, most preferred first ("zh-CN", "en-US").
    QStringList PreferredLanguages;
};
// From LC_ALL, LC_MESSAGES, LANG and the system locale's name, and from LANGUAGE followed
// by the system locale's interface languages.
TUILanguages SystemUILanguages();

// True when one of the language ids is simplified Chinese of China, else the answer of
// PreferredUILanguagesContainZhCN.
bool IsChineseSimplifiedUI();
bool IsChineseSimplifiedUI(const TUILanguages& languages);
// True when the first preferred language is simplified Chinese of China ("zh-CN").
bool PreferredUILanguagesContainZhCN();
bool PreferredUILanguagesContainZhCN(const TUILanguages& languages);
