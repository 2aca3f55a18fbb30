#include <QApplication>

#include "main_frm.h"
#include "splashscreen_frm.h"
#include "stylemanager.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvatel"));
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    // The light default style first; the main window applies the stored one while it is made.
    TStyleManager::TrySetStyle(QStringLiteral("Windows10"));
    // The splash window applies the stored language while it is made.
    auto splash = std::make_unique<TfrmSplashScreen>();
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    TfrmMain window(arguments);
    splash.reset();
    window.showMaximized();
    return app.exec();
}
