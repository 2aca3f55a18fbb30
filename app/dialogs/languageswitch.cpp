#include "languageswitch.h"

#include <memory>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ganttresources.h"

namespace {

// Qt's own texts (the buttons of message boxes, the standard dialogs) in the language shown;
// none installed means Qt's English.
QTranslator*& QtTranslator()
{
    static QTranslator* translator = nullptr;
    return translator;
}

void ApplyQtTranslation(int index)
{
    QTranslator*& current = QtTranslator();
    if (current) {
        QCoreApplication::removeTranslator(current);
        delete current;
        current = nullptr;
    }
    if (index == EnglishLanguageIndex)
        return;
    auto translator = std::make_unique<QTranslator>();
    // A language that Qt does not translate keeps Qt's English.
    if (!translator->load(QtTranslationLocale(index), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QtTranslationsPath()))
        return;
    current = translator.release();
    QCoreApplication::installTranslator(current);
}

} // namespace

QString QtTranslationsPath()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QLocale QtTranslationLocale(int index)
{
    return QLocale(LanguageCode(index));
}

bool QtTranslationLoaded()
{
    return QtTranslator() != nullptr;
}

bool ApplyLanguage(int index)
{
    if (!SetLanguage(index))
        return false;
    ApplyQtTranslation(index);
    // Qt passes the change on to every open window, and windows opened later take it at creation.
    QGuiApplication::setLayoutDirection(QLocale(LanguageCode(index)).textDirection());
    return true;
}
