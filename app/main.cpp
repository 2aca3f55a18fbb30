#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include "ganttchart.h"
#include "languagesetup.h"
#include "networkpainters.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvatel"));
    ApplyStoredLanguage();
    RegisterNetworkPainters();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Quorvatel"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* chart = new TGanttChart(&window);
    layout->addWidget(chart);
    window.resize(1024, 640);
    window.show();
    return app.exec();
}
