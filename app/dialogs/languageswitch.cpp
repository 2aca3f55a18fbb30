#include "languageswitch.h"

#include <QGuiApplication>
#include <QLocale>

#include "ganttresources.h"

bool ApplyLanguage(int index)
{
    if (!SetLanguage(index))
        return false;
    // Qt passes the change on to every open window, and windows opened later take it at creation.
    QGuiApplication::setLayoutDirection(QLocale(LanguageCode(index)).textDirection());
    return true;
}
